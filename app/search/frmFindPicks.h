#pragma once

#include "app/screenkit/GridPrint.h"
#include "app/screenkit/PermissionCheck.h"
#include "app/screenkit/GridFileCommands.h"
#include "app/search/IWagerEntry.h"
#include "app/search/frmWagerInfo.h"
#include "business/wagerbook/CWagers.h"
#include "common/CorbaltError.h"
#include "platform/recordset/Connection.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;
class QTextEdit;

namespace Corbalt {
class CAnchor;
class CPlayer;
class CSchedules;
class CSeason;
} // namespace Corbalt
namespace Corbalt::Controls {
class DatePicker;
class Lookup;
} // namespace Corbalt::Controls
namespace Corbalt::Platform {
class DataGrid;
}
namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::Search {

// What the search screen takes from the program.
struct SearchContext
{
    Platform::Connection connection;
    std::function<void(int contextID)> showHelp;
    std::function<void()> showAbout;           // modal; returns when the about box closes
    bool *suppressEvents = nullptr;            // the program's bSuppressEvents; not owned (own when null)
    ScreenKit::PermissionCheck permissions;    // none: every right
    bool multiUser = false;                    // the installation's mode
    bool fullAccess = false;                   // bFullAccess
    // The access-denied message with its extra text; none: the standard message box.
    std::function<void(const QString &extraText)> showAccessDenied;
    // Whether this login may handle the player's wagers (CheckUserMatchesPlayer); none: always.
    std::function<bool(qint32 playerID, qint32 origPlayerID)> userMatchesPlayer;
    std::function<QString()> userName;         // the login, for the alias refusal
    std::function<void()> onRecordsDeleted;    // rows were deleted (the database is packed at exit)
};

// "Search For Existing Wagers": the clerk looks up wagers by player, season, game date or week,
// bet type, period, result and the day they were entered; the grid shows them with totals under
// the money columns, and a row opens on the wager entry screen. The screen belongs to the wager
// entry screen, which shows it from its Find command and hides itself meanwhile; the search only
// hides itself when it goes back, and keeps its criteria, rows, filter and sort for the next Find.
// The screen runs no SQL: searches and totals are CWagers members.
class frmFindPicks final : public QWidget, public WagerResultCaller
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 150;
    static constexpr int kDesignWidth = 12810; // twips, the client area
    static constexpr int kDesignHeight = 8490;
    // The result box's extra entry and the season box's parlay card entry.
    static constexpr qint32 kWonLostOrNoAction = -99;
    static constexpr qint32 kAnyPeriod = -99;
    // Positions of the search result's columns that the layout addresses.
    enum Column {
        colWagerID = 6,
        colWagerDate = 9,
        colWagerResult = 10,
        colPlayer = 11,
        colBetType = 12,
        colWagerAmt = 13,
        colWagerPayout = 14,
        colTotalPayout = 15,
        colBalanceDue = 20,
        colOrigWagerAmt = 21,
    };
    // The command buttons, by their fixed index in the row of buttons.
    enum Button {
        btnSearch = 0,
        btnClear = 1,
        btnNew = 2,
        btnDelete = 3,
        btnPrint = 4,
        btnHelp = 5,
        btnExit = 6,
        btnEdit = 7,
        btnResult = 8,
        ButtonCount = 9,
    };

    explicit frmFindPicks(SearchContext context, QWidget *parent = nullptr);
    ~frmFindPicks() override;

    // The wager entry screen (not owned; null: New, Edit and opening a wager do nothing).
    void SetWagerEntry(IWagerEntry *entry) { m_entry = entry; }
    void SetOnAbout(std::function<void()> about) { m_context.showAbout = std::move(about); }
    // The wager result window of a wager, named by the calling screen (modal).
    using ResultWindow = std::function<void(qint32 lWagerID, const QString &sCallingScreen)>;
    void SetResultWindow(ResultWindow window) { m_resultWindow = std::move(window); }
    // The exports' save dialog and the print's page setup (by default the platform's).
    void SetExportFileDialog(ScreenKit::ExportFileDialog dialog) { m_exportDialog = std::move(dialog); }
    void SetPageSetup(ScreenKit::PageSetup pageSetup) { m_pageSetup = std::move(pageSetup); }

    // Fills the lists, keeps the size at load as the least, and clears. Raises a failure to read
    // the lists.
    void Form_Load();
    // Each time the window becomes active.
    void Form_Activate();

    // ---- What other screens call --------------------------------------------------------------
    // Set by the wager entry screen just before it shows this screen; cleared on the way back.
    bool bFromPicks = false;
    // The wager entry screen's Find: bFromPicks set, the screen shown and raised.
    void ShowFromPicks();
    // True: the screen no longer keeps its size limits; false: they apply again.
    void AnchorControls(bool bRelease);
    // The four totals panels for the criteria shown and the result and date filters of the last
    // search.
    void GetTotals();
    // Nothing: the filter handling calls it before the totals.
    void GetProfitLossInfo() {}
    // Lays the grid out (captions, widths, formats, hidden columns, cell colours) and lines up
    // the totals panels under their columns.
    void SetColumnWidths();
    // After the wager entry screen saved a wager: while the grid has rows, the search is read
    // again, laid out, put back on the wager it stood on and totalled.
    void RefreshAfterSave();
    // WagerResultCaller: after a payment in the result window, the same as after a save.
    void RefreshAfterPayment() override { RefreshAfterSave(); }
    CWagers &oWager() { return *m_oWager; }

    // ---- Criteria -----------------------------------------------------------------------------
    void cboData_Click(int Index); // 0 the season box, 1 the date box
    void LoadPeriodList();
    void cboCustomBet_Click();
    void cboWagerResult_Click();
    void cboPeriod_Click();

    // ---- Commands -----------------------------------------------------------------------------
    void mnuSearch();
    void mnuQSToday(int Index);     // 1 all, 2 pending, 3 won, 4 lost, 5 no action, 6 graded
    void mnuQSYesterday(int Index);
    void mnuClear();
    void mnuNewWager();
    void mnuEdit();
    void mnuResult();
    void mnuOnlineHelp();
    void mnuAbout();
    void mnuExit();
    void EnableCommands();

    // ---- Deleting wagers ------------------------------------------------------------------------
    void mnuDelete();
    void mnuDeleteAllInGrid();
    void mnuDeleteAll();
    // After a single deletion: clears the entry screen when it shows that wager, searches again.
    void oWager_RecordDeleteComplete();
    bool DeletingWagers() const { return bDeletingWagers; }

    // ---- Exports and printing ---------------------------------------------------------------------
    void mnuExcel();
    void mnuTabDelimitted();
    void mnuCommaDelimitted();
    void mnuHTML();
    void mnuPrint();

    // ---- The grid ------------------------------------------------------------------------------
    void grdSearch_DblClick();
    void grdSearch_HeadClick(int ColIndex);
    void grdSearch_FilterChange();
    void grdSearch_RowColChange();
    void ShowStatusPrompt(const QString &sPrompt);

    // ---- For tests and the gallery --------------------------------------------------------------
    qint32 SeasonID() const { return m_lSeasonID; }
    QString DateOrWeek() const { return m_sDateOrWeek; }
    bool Weeks() const { return m_bWeeks; }
    qint32 CustomBetID() const { return m_lCustomBetID; }
    qint16 Period() const { return m_iPeriod; }
    qint32 WagerResultID() const { return m_lWagerResultID; }
    Controls::Lookup *luPlayer() const { return m_luPlayer; }
    QComboBox *cboData(int index) const { return m_cboData[index]; }
    QComboBox *cboCustomBet() const { return m_cboCustomBet; }
    QComboBox *cboPeriod() const { return m_cboPeriod; }
    QComboBox *cboWagerResult() const { return m_cboWagerResult; }
    Controls::DatePicker *dtpWagerDate(int index) const { return m_dtpWagerDate[index]; }
    QToolButton *cmdButton(int index) const { return m_cmdButton[index]; }
    QAction *MenuItem(const QString &name) const { return m_menuItems.value(name); }
    Platform::DataGrid *grdSearch() const { return m_grdSearch; }
    QLabel *Panel(const QString &name) const; // panWagerAmt, panPayout, panTotalPayout, panBalance
    QTextEdit *txtMessage() const { return m_txtMessage; }
    QString StatusText(const QString &key) const;
    bool StatusPanelVisible(const QString &key) const;
    bool SuppressEvents() const { return suppressFlag(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildCriteria(QWidget *frame);
    void buildResults(QWidget *frame);
    void buildMenus(QMenuBar *bar);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, void (frmFindPicks::*handler)());
    void runButton(int index);
    void quickSearch(int Index, int daysBack);
    qint32 playerValue() const;
    void setComboToText(QComboBox *combo, const QString &text);
    void clearComboChoice(QComboBox *combo);
    void placeTotalsPanels();
    void emptyTotals(bool hide);
    void ReturnToPicks();
    void showResultPreview();
    void noWagersFound();
    bool &suppressFlag() const;
    bool hasRows() const;
    bool hasPermission(const QString &functions) const;
    void accessDenied(const QString &extraText);
    void showDeleteError(const CorbaltError &e);
    bool entryShowsWager(qint32 wagerID) const;
    void exportGrid(ScreenKit::ExportKind kind);

    SearchContext m_context;
    IWagerEntry *m_entry = nullptr; // not owned
    ResultWindow m_resultWindow;
    ScreenKit::ExportFileDialog m_exportDialog;
    ScreenKit::PageSetup m_pageSetup;
    // While the wagers in the grid are deleted: no refresh per deletion.
    bool bDeletingWagers = false;

    std::unique_ptr<CWagers> m_oWager;
    std::unique_ptr<CPlayer> m_oPlayer;
    std::unique_ptr<CSeason> m_oSeason;
    std::unique_ptr<CSchedules> m_oSchedules;
    std::unique_ptr<CAnchor> m_oAnchor;

    // Criteria kept between events.
    qint32 m_lSeasonID = 0;
    QString m_sDateOrWeek;
    bool m_bWeeks = false;
    qint32 m_lCustomBetID = 0;
    qint16 m_iPeriod = kAnyPeriod;
    qint32 m_lWagerResultID = 0;
    qint32 m_lMinWidth = 0; // twips, at load
    qint32 m_lMinHeight = 0;
    mutable bool m_ownSuppress = false;
    bool m_loaded = false;
    bool m_unloaded = false;

    // Widgets, owned by the window.
    QMenuBar *m_menuBar = nullptr;
    QHash<QString, QAction *> m_menuItems;
    QGroupBox *m_fraCriteria = nullptr;
    QGroupBox *m_fraResults = nullptr;
    Controls::Lookup *m_luPlayer = nullptr;
    QComboBox *m_cboData[2] = {};
    QLabel *m_lblGameDate = nullptr;
    QComboBox *m_cboCustomBet = nullptr;
    QComboBox *m_cboPeriod = nullptr;
    QComboBox *m_cboWagerResult = nullptr;
    Controls::DatePicker *m_dtpWagerDate[2] = {};
    QToolButton *m_cmdButton[ButtonCount] = {};
    Platform::DataGrid *m_grdSearch = nullptr;
    QWidget *m_totals = nullptr; // the strip under the grid that holds the panels
    QLabel *m_panWagerAmt = nullptr;
    QLabel *m_panPayout = nullptr;
    QLabel *m_panTotalPayout = nullptr;
    QLabel *m_panBalance = nullptr;
    QTextEdit *m_txtMessage = nullptr;
    ScreenKit::KeyedStatusBar *m_stbStatus = nullptr;
};

} // namespace Corbalt::Search
