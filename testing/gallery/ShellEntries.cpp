// The windows of app/shell: the menus, the login, the about box, the manager's settings, a
// user's settings and the database maintenance wizard.

#include "testing/gallery/Gallery.h"

#include "app/shell/Application.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmCorbalt.h"
#include "app/shell/frmDBMaint.h"
#include "app/shell/frmLogin.h"
#include "app/shell/frmMaintenance.h"
#include "app/shell/frmManager.h"
#include "app/shell/frmUserMaint.h"
#include "business/datacore/CCorbalt.h"
#include "productinfo/CQZV.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace Corbalt::Gallery {

namespace {

std::unique_ptr<QWidget> mainMenu(Shell::Application &application, ScreenKit::Navigation &navigation)
{
    auto menu = std::make_unique<Shell::frmCorbalt>(application, navigation);
    menu->SetProgramStarter([](const QString &, const QStringList &) { return true; });
    menu->SetupMainMenu();
    return menu;
}

std::unique_ptr<QWidget> manager(Demo &demo, bool multiUser)
{
    auto window = std::make_unique<Shell::frmManager>(
        demo.connection(), demo.application().oQZV().Product()->Name(), multiUser);
    window->GetManager();
    return window;
}

// The wizard on one of its three pages; the restore and delete pages list a restore point.
std::unique_ptr<QWidget> maintenance(Demo &demo, Shell::frmDBMaint::Action action)
{
    std::unique_ptr<Shell::frmDBMaint> window(Shell::frmDBMaint::Create(demo.application(), nullptr, {}));
    window->setAttribute(Qt::WA_DeleteOnClose, false); // the gallery owns it
    if (action != Shell::frmDBMaint::BackupAction) {
        window->optAction_Click(Shell::frmDBMaint::DeleteAction);
        if (window->Points().isEmpty()) {
            window->optAction_Click(Shell::frmDBMaint::BackupAction);
            window->findChild<QPlainTextEdit *>(QStringLiteral("txtBackupComment"))
                ->setPlainText(QStringLiteral("Before the playoffs"));
            window->cmdButton_Click(Shell::frmDBMaint::RunButton);
        }
        window->optAction_Click(action);
        auto *points = window->findChild<QListWidget *>(QStringLiteral("lstRestore"));
        points->setCurrentRow(0);
        window->lstRestore_Click();
    } else {
        window->optAction_Click(action);
    }
    return window;
}

} // namespace

void AddShellEntries(Table &table)
{
    table.Add(QStringLiteral("frmCorbalt"),
              [](Demo &demo) { return mainMenu(demo.application(), demo.navigation()); });
    // A clerk whose role grants taking wagers and the reports.
    table.Add(QStringLiteral("frmCorbalt-MultiUser"),
              [](Demo &demo) { return mainMenu(demo.multiUserApplication(), demo.navigation()); });
    table.Add(QStringLiteral("frmMaintenance"), [](Demo &demo) {
        auto window = std::make_unique<Shell::frmMaintenance>(demo.application(), demo.navigation());
        window->Load();
        return std::unique_ptr<QWidget>(std::move(window));
    });
    // The manager's alias and password (single-user).
    table.Add(QStringLiteral("frmLogin"), [](Demo &demo) {
        return std::make_unique<Shell::frmLogin>(demo.application(), demo.navigation());
    });
    // The user's password, his login name filled in.
    table.Add(QStringLiteral("frmLogin-MultiUser"), [](Demo &demo) {
        return std::make_unique<Shell::frmLogin>(demo.multiUserApplication(), demo.navigation());
    });
    table.Add(QStringLiteral("frmAbout"), [](Demo &demo) {
        return std::make_unique<Shell::frmAbout>(Shell::AboutInfoOf(demo.application()));
    });
    table.Add(QStringLiteral("frmManager"), [](Demo &demo) { return manager(demo, false); });
    table.Add(QStringLiteral("frmManager-MultiUser"), [](Demo &demo) { return manager(demo, true); });
    table.Add(QStringLiteral("frmUserMaint"), [](Demo &demo) {
        auto window = std::make_unique<Shell::frmUserMaint>(demo.connection());
        window->GetUser(QStringLiteral("jdoe"));
        return std::unique_ptr<QWidget>(std::move(window));
    });
    table.Add(QStringLiteral("frmUserMaint-New"), [](Demo &demo) {
        auto window = std::make_unique<Shell::frmUserMaint>(demo.connection());
        window->AddUser();
        return std::unique_ptr<QWidget>(std::move(window));
    });
    table.Add(QStringLiteral("frmDBMaint"),
              [](Demo &demo) { return maintenance(demo, Shell::frmDBMaint::BackupAction); });
    table.Add(QStringLiteral("frmDBMaint-Restore"),
              [](Demo &demo) { return maintenance(demo, Shell::frmDBMaint::RestoreAction); });
    table.Add(QStringLiteral("frmDBMaint-Delete"),
              [](Demo &demo) { return maintenance(demo, Shell::frmDBMaint::DeleteAction); });
}

} // namespace Corbalt::Gallery
