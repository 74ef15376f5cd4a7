#pragma once

#include "app/screenkit/GridPrint.h"
#include "app/screenkit/PermissionCheck.h"
#include "business/accounts/CCustomBets.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CReverse.h"
#include "business/datacore/CEnum.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace Corbalt::Platform {
class DataGrid;
}
namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::CustomBets {

class IfWagerSettings;
class ReverseSettings;
class TieOptions;

// The book's custom wager types on five tabs: the custom parlays, teasers and round robins in
// read-only lists (changed only through the custom bet dialog), and the reverse and if-wager
// settings. The maintenance menu opens it modeless and is shown again when it closes.
class frmCustomBets final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 120;
    enum Tab { ParlayTab = 0, TeaserTab = 1, ReverseTab = 2, IfWagerTab = 3, RoundRobinTab = 4 };

    explicit frmCustomBets(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmCustomBets() override;

    void SetOnAbout(std::function<void()> about) { m_onAbout = std::move(about); }
    void SetOnHelp(std::function<void(int)> help) { m_onHelp = std::move(help); }
    // What New and Edit open: id 0 adds a custom bet of the kind, else edits that one. By
    // default the custom bet dialog, modal.
    using CustomBetEditor = std::function<void(frmCustomBets &screen, GetDataType kind, qint32 id)>;
    void SetCustomBetEditor(CustomBetEditor editor) { m_editor = std::move(editor); }
    // The page setup before a print (by default the dialog) and the preview's opening (by
    // default modal).
    void SetPageSetup(ScreenKit::PageSetup pageSetup) { m_pageSetup = std::move(pageSetup); }
    void SetPreviewOpener(ScreenKit::PreviewOpener open) { m_previewOpener = std::move(open); }

    // The Reverse and If Wager tabs' fields: each check writes its field into its record. They
    // all run before a save, a close or leaving either tab, whatever tab is current.
    void AddFieldValidation(std::function<void()> validate) { m_fieldValidations.append(std::move(validate)); }
    // Ctrl+S on the Reverse or If Wager tab, after the fields were written.
    void SetTabSave(Tab tab, std::function<void()> save) { m_tabSaves.insert(tab, std::move(save)); }

    // The user's rights: changing the tie and vig rules needs the manager settings right. Without
    // a check they show the stored rules only.
    void SetPermissionCheck(ScreenKit::PermissionCheck permissions);
    // The product's name, which the If Wager tab's explanation begins with.
    void SetProductName(const QString &name);

    // Reads the business objects' rows and fills the three lists, the tie and vig rules and the
    // Reverse and If Wager tabs; ends on the Parlay tab.
    void Form_Load();

    // Read one list again and make its tab current.
    void LoadParlayGrid() { LoadGrid(Parlay); }
    void LoadTeaserGrid() { LoadGrid(Teaser); }
    void LoadRoundRobinGrid() { LoadGrid(RoundRobin); }
    void LoadGrid(GetDataType kind);
    // The list of the kind on the row of that custom bet (after the dialog saved it).
    void ShowCustomBet(GetDataType kind, qint32 customBetID);

    void NewCustomBet();
    void EditCustomBet();
    void DeleteCustomBet();
    void ValidateAllControls();
    void SetToolbarForTab();
    void ShowStatusPrompt(const QString &prompt);
    // The print settings of the active tab's list.
    ScreenKit::GridPrintInfo PrintSettings() const;
    void PrintGridData(Platform::DataGrid &grid);
    void PreviewGridData(Platform::DataGrid &grid);

    QTabWidget *tabCustomBet() const { return m_tabCustomBet; }
    // The page of a tab, for the tabs' own controls.
    QWidget *TabPage(Tab tab) const;
    Platform::DataGrid *Grid(GetDataType kind) const;
    QLabel *NoRowsLabel(GetDataType kind) const;
    QToolButton *ToolButton(const QString &key) const { return m_tools.value(key); }
    QString PanelText(const QString &key) const;
    CCustomBets &oCustomBets() { return *m_oCustomBets; }
    TieOptions &tieOptions() const { return *m_tieOptions; }
    ReverseSettings &reverseSettings() const { return *m_reverseTab; }
    IfWagerSettings &ifWagerSettings() const { return *m_ifWagerTab; }
    // The custom bet of the current row of the kind's list; 0 when there is none.
    qint32 CurrentCustomBetID(GetDataType kind) const;
    // The kind of the current tab's list; 0 on the Reverse and If Wager tabs.
    GetDataType CurrentKind() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct GridTab
    {
        Tab tab;
        Platform::DataGrid *grid = nullptr;
        QLabel *noRows = nullptr;
        // The rows the grid shows: kept when a later read replaces oCustomBets' rows.
        Platform::Recordset rows;
    };

    QToolButton *addToolButton(const QString &key, const QString &toolTip, const QString &icon);
    void ToolbarClick(const QString &key);
    void TabChanged(int index);
    void SetupGrid(GetDataType kind);
    void OpenEditor(GetDataType kind, qint32 id);
    GridTab *gridTab(GetDataType kind);
    const GridTab *gridTab(GetDataType kind) const;

    Platform::Connection m_connection;
    std::unique_ptr<CCustomBets> m_oCustomBets;
    std::unique_ptr<CCustomBets> m_oARCustomBet;
    std::unique_ptr<CManager> m_oManager;
    std::unique_ptr<CReverse> m_oReverse;
    std::unique_ptr<CCustomBets> m_oIfWagerCustomBet;
    // The tabs' own parts, children of this screen.
    TieOptions *m_tieOptions = nullptr;
    ReverseSettings *m_reverseTab = nullptr;
    IfWagerSettings *m_ifWagerTab = nullptr;

    std::function<void()> m_onAbout;
    std::function<void(int)> m_onHelp;
    CustomBetEditor m_editor;
    ScreenKit::PageSetup m_pageSetup;
    ScreenKit::PreviewOpener m_previewOpener;
    QList<std::function<void()>> m_fieldValidations;
    QHash<int, std::function<void()>> m_tabSaves;

    bool m_escape = false;
    bool m_keysOn = true;
    bool m_sized = false;
    int m_previousTab = ParlayTab;

    QToolBar *m_tlbSearch = nullptr;
    QHash<QString, QToolButton *> m_tools;
    QTabWidget *m_tabCustomBet = nullptr;
    QList<QWidget *> m_pages;
    QHash<int, GridTab> m_grids; // by kind
    ScreenKit::KeyedStatusBar *m_stbStatus = nullptr;
};

} // namespace Corbalt::CustomBets
