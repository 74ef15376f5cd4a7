#pragma once

#include "app/lines/LinesExport.h"
#include "app/screenkit/BoardScreen.h"
#include "app/screenkit/CloseQuestion.h"
#include "app/screenkit/Navigation.h"
#include "app/screenkit/PermissionCheck.h"
#include "business/accounts/CManager.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "platform/recordset/Connection.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;
class QLineEdit;
class QMenu;
class QPrinter;

namespace Corbalt {
class CField;
class CQZV;
class CWebLines;
} // namespace Corbalt
namespace Corbalt::Platform {
class EntryRow;
class XBLines;
class XBOdds;
} // namespace Corbalt::Platform
namespace Corbalt::Reference {
class frmImport;
class frmSchedule;
} // namespace Corbalt::Reference
namespace Corbalt::Reports {
class ReportPresenter;
class SaveFileDialog;
} // namespace Corbalt::Reports
namespace Corbalt::ScreenKit {
class BusyCursor;
} // namespace Corbalt::ScreenKit

namespace Corbalt::Lines {

// The wager entry screen that opened the lines screen, as far as a save tells it of new lines.
struct PicksScreenLink
{
    std::function<QString()> seasonText;     // the text of its season list
    std::function<QString()> dateOrWeekText; // the text of its date or week list
    std::function<bool()> periodListEmpty;
    std::function<int()> periodChosen;       // the item data of its chosen period
    std::function<void()> reloadPicks;       // sets its bReloadPicks
};

// What the lines screen gets from the program that opens it.
struct LinesContext
{
    Platform::Connection connection;
    ScreenKit::PermissionCheck permissions;
    std::function<void(int contextID)> showHelp;
    std::function<void(QWidget *over)> showAbout;
    QString applicationTitle = QStringLiteral("Corbalt");
    bool *loading = nullptr; // the program's bLoading; not owned (a flag of the screen's own when null)
    // Shows a dialog modally and gives its result (exec when null; tests answer it).
    std::function<int(QDialog &dialog)> runDialog;
    // The list of problems in the shared message window (frmMessage when null).
    std::function<void(const QString &caption, const QString &text)> showMessage;
    // Opens a popup menu at a place on the desktop (QMenu::exec when null; tests look at it).
    std::function<void(QMenu &menu, const QPoint &at)> popupMenu;
    PicksScreenLink picks; // set when the wager entry screen opens this one
    // The printer dialog: true when a printer was chosen (QPrintDialog when null).
    std::function<bool(QPrinter &printer)> choosePrinter;
    // The save dialog of the exports: the file chosen, or "" when cancelled (QFileDialog, which
    // asks before replacing a file, when null).
    std::function<QString(const QString &title, const QString &filter, const QString &proposed)> chooseSaveFile;
    // The HTML page's "Powered By" link (none when null).
    std::function<PoweredByLink()> poweredBy;
    // "Access Denied" with an extra text (the screen's own message when null).
    std::function<void(const QString &extraText)> showAccessDenied;
    // The lines download: CWebLines::GetLines unless given (tests raise its events themselves).
    std::function<bool(CWebLines &web, CLinesOdds &lines, qint16 period, bool autoInactive, bool skipQZV)> getLines;
    // The copy of a date's first-half lines to the full game (CLinesOdds::Copy1HLinesToFull unless
    // given; tests watch the calls).
    std::function<bool(CLinesOdds &lines, qint32 seasonID, const QString &gameDate)> copyFirstHalf;
    // Prepares the schedule import dialog before its set-up (tests hand it a download of their own).
    std::function<void(Reference::frmImport &dialog)> importSetUp;
    // The schedule screen, set up and loaded as the maintenance menu opens it (a bare one when null).
    std::function<std::unique_ptr<Reference::frmSchedule>()> makeSchedule;
    // Shows a window modally until it closes (tests act on it instead).
    std::function<void(QWidget &window)> runWindow;
    // The maker's database, whose report catalogue names the pick sheet's control.
    std::shared_ptr<CQZV> qzv;
    // The pick sheet's save dialog and presenter (the program's when null; not owned).
    Reports::SaveFileDialog *reportDialog = nullptr;
    Reports::ReportPresenter *reportPresenter = nullptr;
};

// A game date as the rows show it, "mm/dd/yyyy"; a text that is no date stays as it is.
QString GameDateText(const CField *field);

// Whether a game of that date and time text ("1:00 PM ET") is in progress for the Off entries, by
// "now" in Eastern time: a game of an earlier day whatever the period; a game of today while the
// full game or the first period is shown, from the minute after its start. A time without "ET" or
// a blank one never is; a time or date that cannot be read raises type mismatch (13).
bool GameInProgress(const QString &gameDate, const QString &gameTime, qint16 period, const QDateTime &now);

// "Lines And Odds Maintenance": the lines of one season's games on a date or in a week, for one
// period, on the lines page, or a futures season's odds on the odds page. The three lists choose
// what loads; the rows come in pages of 25 that scroll by bar and wheel under their column
// headers. Every command that writes checks "Modify Lines/Odds" itself.
class frmLinesOdds final : public ScreenKit::BoardScreen
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 13400; // twips
    static constexpr int kDesignHeight = 9600;
    static inline const QString &kModifyLines = WriteGuard::kModifyLinesRight;

    explicit frmLinesOdds(LinesContext context, QWidget *parent = nullptr);
    ~frmLinesOdds() override;

    // Public to the wager entry screen, which opens this one over itself.
    bool bFromPicksForm = false;
    bool bGetGameDate = true;
    bool bPeriodWagering = false;
    // The wager entry screen that opens this one tells it how to reach back.
    void SetPicksLink(PicksScreenLink link) { m_context.picks = std::move(link); }

    // Form state, named as every part of the screen names it.
    bool bExiting = false;
    bool bRowsLoaded = false;
    bool bCheckChanges = false;
    bool bKeepChoice = false;
    bool bWeeks = false;
    bool bApplyVig = false;
    bool bAllowTies = false;
    bool bInactivateGames = false;
    bool bSortByRot = false;
    int iVisibleRows = 5;
    int iRowHeight = 810;
    int iOddsRowHeight = 570;
    int iRowsOnPage = 0;
    QString sBetStyle;
    QString sDateOrWeek;
    qint32 lSeasonID = 0;
    qint16 iPeriod = 0;
    int iPageKind = -99;
    QString sBookCode;
    QString sBookName;
    int iFirstRow = 1;
    int iLastRow = 25;
    int iRowsPerPage = 25;

    int PageKind() const override { return iPageKind; }

    void Form_Load();
    void Form_Click();
    void Form_Activate();
    void LoadLinesSettings();
    void LayoutPages();
    void SetColumnLayout(int iMode);
    void ValidatePendingEntries();

    void cboData_Click(int Index) override;
    void cboPeriod_Click() override;
    void LoadPeriodComboBox();
    void CheckForChanges();
    // The change check before another choice loads: false when a save asked for failed, so that
    // the shown lines stay; otherwise the loaded lines are given up.
    bool GiveUpChanges();
    void RestoreSelection();
    void ResetEntryPage();

    void ShowStatusPrompt(const QString &sPrompt);

    int SetPageLinks(int nTotal);
    void ShowPageLinks(bool bHide);
    void hlPrev_Click(int Index) override;
    void hlNext_Click(int Index) override;

    void ShowLinesFrame();
    void ShowOddsFrame();
    void ResetScrollArea();
    void ShowLoadingSchedule();
    void ShowNoSchedule();
    void HideLoadingSchedule();
    void HideNoSchedule();

    void SetWebImportButtons();

    void cmdGameDate_Click() override;
    void mvGameDate_DateClick(const QDate &DateClicked) override;
    void mvGameDate_Validate();

    // The page loads: the rows of the row page from iFirstRow, bound to their line records.
    void LoadLinesPage();
    void FillLinesPage();
    void LoadOddsPage();
    void FillOddsPage();
    // Saving and undoing, and the save offered before another choice loads or the screen closes.
    void SaveLines();
    void UndoLines();
    void oLinesOdds_BeforeRecordSave(short &Cancel);
    void oLinesOdds_RecordInvalid();
    void oLinesOdds_RecordSaveComplete();
    void oLinesOdds_RecordChanged();
    // The commands.
    void tlbSearch_ButtonClick(const QString &key);
    void tlbSearch_ButtonMenuClick(const QString &key);
    // The Ctrl shortcuts: true when the key was one of them.
    bool Form_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);
    void ShowOffMenu();
    void ShowExportMenu();
    void xbLines_HistoryClick(int Index);
    void xbOdds_HistoryClick(int Index);
    void ChangeVig();
    void LocateTeam();
    // Print and the exports (LinesCommands.cpp).
    void PrintLinesOdds();
    void ExportLinesText();
    void ExportLinesHTML();
    void mnuTextExport_Click();
    void mnuHTMLExport_Click();
    // The pick sheet of the shown season and date ("TXT" or "HTML"), and the push of the first
    // half's lines to the full game.
    void ExportPickSheet(const QString &kind);
    void mnuPushToFullGame_Click();
    // Import and web download (LinesWeb.cpp).
    void ImportSchedule();
    void DownloadWebLines();
    void DownloadWebLinesAndVig();
    void oWeb_LinesDownloadComplete();
    void oWeb_DownloadErrors();
    // The schedule shortcut, the Off entries and games in progress (LinesOff.cpp).
    void OpenSchedule();
    void mnuMoneyLineOff_Click();
    void mnuLineOff_Click();
    void mnuOverUnderOff_Click();
    void mnuInProgressOff_Click();
    void mnuInactivateInProgress_Click();
    // What the screen shows, as the print and the exports read it.
    LinesOutput Output();

    // What the screen shows, for its tests and the gallery.
    CLinesOdds &oLinesOdds() { return *m_oLinesOdds; }
    CSchedules &oSchedules() { return *m_oSchedules; }
    QAction *MenuEntry(const QString &key) const { return m_webEntries.value(key); }
    QMenu *OffMenu() const { return m_mnuOffOptions; }
    QMenu *ExportMenu() const { return m_mnuExportOptions; }
    QAction *PopupEntry(const QString &name) const { return m_popupEntries.value(name); }
    // Where the last popup opened (global pixels), and whether its button was drawn pressed.
    QPoint PopupPlace() const { return m_popupPlace; }
    bool PopupButtonPressed() const { return m_popupPressed; }
    Platform::XBLines *LinesRow(int index) const;
    Platform::XBOdds *OddsRow(int index) const;
    int LinesRowCount() const { return int(m_linesRows.size()); }
    int OddsRowCount() const { return int(m_oddsRows.size()); }
    // Twips as the column layout leaves them.
    int MoneyHeaderWidth() const { return m_moneyHeaderWidth; }
    int ScrollLeft() const { return m_scrollLeft; }
    // The download while it runs; null otherwise.
    CWebLines *oWeb() const { return m_oWeb.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPage(int i);
    void runTool(const QString &key) override { tlbSearch_ButtonClick(key); }
    void placePageExtras(int i) override;
    void resizeWindow(int i);
    bool mayModify() const;
    void choiceFailed(const CorbaltError &e);
    // A save's failure: a refusal over lines another computer changed in the problems window,
    // any other error in the error box.
    void saveFailed(const CorbaltError &e);
    Platform::XBLines *linesRow(int index);
    Platform::XBOdds *oddsRow(int index);
    void placeRows(int i) override;
    // An entry typed or ticked in a row, into its line record.
    void writeEntry(const Platform::EntryRow &row, const QString &field, const QString &text, bool checkBox);
    void showProblems(const QString &caption, const QString &text, int widthTwips = 0);
    int runDialog(QDialog &dialog);
    bool sportWordIn(const QStringList &words) const;
    void showPopup(const QString &key, QMenu &menu);
    void refillPage();
    QString managerVig(); // the book's vig; a Null one raises 94
    void sizeRows(int page);
    void endBusy();
    bool queryUnload(bool fromCloseBox);
    // The save question, when the user may save lines (for any other the edits are dropped).
    ScreenKit::ChangesOutcome askToSaveLines(const std::function<bool()> &changed);
    void exportLines(bool html);
    QString chooseSaveFile(const QString &title, const QString &filter, const QString &proposed);
    void unload();
    void accessDenied();
    void downloadLines(bool vigs);
    // Sets fields of every loaded line (of those in progress when inProgressOnly) and redisplays.
    void setLinesOff(const QStringList &fields, bool inProgressOnly);
    void offFailed(const CorbaltError &e);

    LinesContext m_context;
    std::unique_ptr<CLinesOdds> m_oLinesOdds;
    std::unique_ptr<CSeason> m_oSeason;
    std::unique_ptr<CSchedules> m_oSchedules;
    std::unique_ptr<CManager> m_oManager;
    std::unique_ptr<CWebLines> m_oWeb; // only while a download runs

    QHash<QString, QAction *> m_webEntries;
    QMenu *m_webMenu;
    QMenu *m_mnuOffOptions;
    QMenu *m_mnuExportOptions;
    QHash<QString, QAction *> m_popupEntries;
    QPoint m_popupPlace;
    bool m_popupPressed = false;
    std::unique_ptr<ScreenKit::BusyCursor> m_busy; // from a page load or a save until it ends
    QList<Platform::XBLines *> m_linesRows; // element 0 is row 1
    QList<Platform::XBOdds *> m_oddsRows;

    int m_moneyHeaderWidth = 1080;
    int m_formWidth = kDesignWidth;
    bool m_unloaded = false;
};

} // namespace Corbalt::Lines
