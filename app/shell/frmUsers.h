#pragma once

#include "business/accounts/CRole.h"
#include "business/accounts/CUser.h"
#include "platform/recordset/Connection.h"

#include <QHash>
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
class RecordScreen;
} // namespace Corbalt::ScreenKit

namespace Corbalt::Shell {

class Application;

// The users and roles of multi-user mode, each on a tab with a grid (filter row, heading sorts,
// inactive rows in red): the door to user and role maintenance and to deleting either. A role's
// deletion takes its users with it. The manager's screen opens it; closing it brings that
// screen back and reads the logged-in user's rights again, as a role may have changed.
class frmUsers final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1850;
    enum Tab { UsersTab = 0, RolesTab = 1 };

    explicit frmUsers(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmUsers() override;

    // The program's window, modeless and deleted when it closes; closing refreshes the user's
    // rights and shows `back` (the manager's screen) again.
    static frmUsers *Show(Application &application, QWidget *back);

    void SetOnAbout(std::function<void()> about) { m_onAbout = std::move(about); }
    void SetOnHelp(std::function<void(int)> help) { m_onHelp = std::move(help); }
    // Rows were deleted here or in a maintenance window (the book is packed at exit).
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }
    // Runs once when the window closes.
    void SetOnUnload(std::function<void()> unload) { m_onUnload = std::move(unload); }
    // How a maintenance window is shown: modal until it closes. Tests act on it here.
    using MaintenanceOpener = std::function<void(ScreenKit::RecordScreen &window)>;
    void SetMaintenanceOpener(MaintenanceOpener opener) { m_opener = std::move(opener); }

    // Both grids, then the users tab.
    void Load();
    // Each reads its list again: a new recordset, without filter or sort.
    void LoadUserGrid();
    void LoadRoleGrid();
    // The roles grid on this role (after role maintenance saved it).
    void ShowRole(qint32 roleID);

    // The commands of the tab shown.
    void NewCommand();
    void EditCommand();
    void DeleteCommand();
    void grdUsers_DblClick();
    void grdRoles_DblClick();
    // A heading click: the column sorted, the direction turning with every click.
    void HeadClick(Platform::DataGrid *grid, int column);
    // A filter cell changed.
    void FilterChange(Platform::DataGrid *grid);

    QTabWidget *tabSecurity() const { return m_tabSecurity; }
    Platform::DataGrid *grdUsers() const { return m_grdUsers; }
    Platform::DataGrid *grdRoles() const { return m_grdRoles; }
    QLabel *lblNoUsers() const { return m_lblNoUsers; }
    QLabel *lblNoRoles() const { return m_lblNoRoles; }
    QToolButton *ToolButton(const QString &key) const { return m_tools.value(key); }
    QString StatusPrompt() const;
    CUser &Users() { return *m_user; }
    CRole &Roles() { return *m_role; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QToolButton *addToolButton(const QString &key, const QString &toolTip);
    void ToolbarClick(const QString &key);
    void SetToolbarForTab();
    void ShowStatusPrompt(const QString &prompt = QString());
    void showGrid(Platform::DataGrid *grid, const Platform::Recordset &rows, QLabel *none,
                  const std::function<void()> &format);
    void FormatUserGrid();
    void FormatRoleGrid();
    void NewUser();
    void NewRole();
    void EditUser(const QString &userID);
    void EditRole(qint32 roleID);
    void DeleteUser();
    void DeleteRole();
    void openMaintenance(ScreenKit::RecordScreen &window);
    void recordsDeleted();
    Platform::Recordset &recordsetOf(const Platform::DataGrid *grid);

    Platform::Connection m_connection;
    std::unique_ptr<CUser> m_user;
    std::unique_ptr<CRole> m_role;
    std::function<void()> m_onAbout;
    std::function<void(int)> m_onHelp;
    std::function<void()> m_onRecordsDeleted;
    std::function<void()> m_onUnload;
    MaintenanceOpener m_opener;
    bool m_keysOn = true;
    bool m_unloaded = false;

    QToolBar *m_tlbSearch = nullptr;
    QHash<QString, QToolButton *> m_tools;
    QTabWidget *m_tabSecurity = nullptr;
    Platform::DataGrid *m_grdUsers = nullptr;
    Platform::DataGrid *m_grdRoles = nullptr;
    QLabel *m_lblNoUsers = nullptr;
    QLabel *m_lblNoRoles = nullptr;
    ScreenKit::KeyedStatusBar *m_stbStatus = nullptr;
};

} // namespace Corbalt::Shell
