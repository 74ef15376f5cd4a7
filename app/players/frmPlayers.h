#pragma once

#include "app/screenkit/GridPrint.h"
#include "app/screenkit/Navigation.h"
#include "app/screenkit/PermissionCheck.h"
#include "business/accounts/CPlayer.h"
#include "platform/recordset/Connection.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace Corbalt::Platform {
class DataGrid;
}
namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::Players {

// The book's players in a grid (filter row, heading sorts, inactive players in red): the door to
// adding, editing and deleting a player, deleting his wagers and his payment history. The
// maintenance menu opens it and is shown again when it closes.
class frmPlayers final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 20;

    explicit frmPlayers(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmPlayers() override;

    void SetOnAbout(std::function<void()> about) { m_onAbout = std::move(about); }
    void SetOnHelp(std::function<void(int)> help) { m_onHelp = std::move(help); }
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }
    // Runs once when the window closes (the maintenance menu's resume).
    void SetOnUnload(std::function<void()> unload) { m_onUnload = std::move(unload); }
    // Deleting a player who has wagers, or a player's wagers, needs "Delete Wagers".
    void SetPermissions(ScreenKit::PermissionCheck permissions) { m_permissions = std::move(permissions); }
    // The payment history screen, shown through the program's screens when it is registered.
    void SetNavigation(ScreenKit::Navigation *navigation);
    // What New and Edit open: 0 adds a player, else edits that one. By default the player
    // maintenance window, modal; New and Edit stay disabled when an empty editor is set.
    using PlayerEditor = std::function<void(frmPlayers &list, qint32 playerID)>;
    void SetPlayerEditor(PlayerEditor editor);
    // The page setup before a print (by default the dialog on the default printer), the print
    // preview's opening (by default modal) and the export's choice of a file (by default the
    // save dialog; an empty path cancels).
    void SetPageSetup(ScreenKit::PageSetup pageSetup) { m_pageSetup = std::move(pageSetup); }
    void SetPreviewOpener(ScreenKit::PreviewOpener open) { m_previewOpener = std::move(open); }
    using ExportFileChooser = std::function<QString(QWidget *parent)>;
    void SetExportFileChooser(ExportFileChooser choose) { m_exportFileChooser = std::move(choose); }

    // Reads the players again (every player by alias) and shows them; a filter or sort given is
    // set on the new rows, so a reload can keep what was in force.
    void LoadGrid(const QVariant &vFilter = QVariant(), const QVariant &vSort = QVariant());
    // The list on that player's row (after the maintenance window saved him).
    void ShowPlayer(qint32 playerID);

    void NewPlayer();
    void grdSearch_DblClick();
    void DeleteSelectedPlayer();
    void DeleteSelectedPlayerWagers();
    void ClearFilters();
    void ShowPaymentHistory();
    // The grid's print settings for this list.
    ScreenKit::GridPrintInfo SetPrintInfo() const;
    void PrintPlayers();
    void PreviewPlayers();
    // The players shown, as an HTML table (.htm, .html), comma-delimited (.csv) or tab-delimited
    // text (any other name).
    void ExportPlayers();
    void HeadClick(int column);
    void FilterChange();
    void UpdateStatusBar();

    Platform::DataGrid *grdSearch() const { return m_grdSearch; }
    QLabel *lblNoPlayers() const { return m_lblNoPlayers; }
    QToolButton *ToolButton(const QString &key) const { return m_tools.value(key); }
    QMenu *DeleteMenu() const { return m_deleteMenu; }
    QString PanelText(const QString &key) const;
    CPlayer &Player() { return *m_player; }
    // The current row's player; 0 when no row is current.
    qint32 CurrentPlayerID() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QToolButton *addToolButton(const QString &key, const QString &toolTip, const QString &icon);
    void ToolbarClick(const QString &key);
    void FormatPlayerGrid();
    void EditPlayer(qint32 playerID);
    void OpenPlayerMaint(qint32 playerID);
    void recordsDeleted();

    Platform::Connection m_connection;
    std::unique_ptr<CPlayer> m_player;
    std::function<void()> m_onAbout;
    std::function<void(int)> m_onHelp;
    std::function<void()> m_onRecordsDeleted;
    std::function<void()> m_onUnload;
    ScreenKit::PermissionCheck m_permissions;
    ScreenKit::Navigation *m_navigation = nullptr;
    PlayerEditor m_editor;
    ScreenKit::PageSetup m_pageSetup;
    ScreenKit::PreviewOpener m_previewOpener;
    ExportFileChooser m_exportFileChooser;
    bool m_keysOn = true;
    bool m_unloaded = false;

    QToolBar *m_tlbSearch = nullptr;
    QHash<QString, QToolButton *> m_tools;
    QMenu *m_deleteMenu = nullptr;
    Platform::DataGrid *m_grdSearch = nullptr;
    QLabel *m_lblNoPlayers = nullptr;
    QWidget *m_fraNoPlayers = nullptr;
    QWidget *m_legend = nullptr;
    ScreenKit::KeyedStatusBar *m_stbStatus = nullptr;
};

} // namespace Corbalt::Players
