// The windows of app/shell: the menus, the login, the about box, the manager's settings, the
// users and roles with their maintenance, the shared settings, the time-zone question and the
// database maintenance wizard.

#include "testing/gallery/Gallery.h"

#include "app/shell/Application.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmCorbalt.h"
#include "app/shell/frmDBMaint.h"
#include "app/shell/frmLogin.h"
#include "app/shell/frmMaintenance.h"
#include "app/shell/frmManager.h"
#include "app/shell/frmINISettings.h"
#include "app/shell/frmRoleMaint.h"
#include "app/shell/frmTimeZone.h"
#include "app/shell/frmUserMaint.h"
#include "app/shell/frmUsers.h"
#include "app/screenkit/QtPromptService.h"
#include "business/datacore/CCorbalt.h"
#include "platform/recordset/Command.h"
#include "productinfo/CQZV.h"
#include "testing/SmallBook.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>

namespace Corbalt::Gallery {

namespace {

// Builds each window of the application's shell in a fixed, presentable state and registers it in
// the gallery's table under a name. AddShellEntries pairs a name with a builder that takes the
// Demo, and some entries add an opener that runs the window as a dialog. The builders above it
// share the demo's connection and book, so one that needs special rows writes them before the
// window reads them. users() and maintenance() first look whether their data is already there,
// while settings() takes its row away again. Windows are driven through their own handlers and
// widgets, as a user would drive them.
std::unique_ptr<QWidget> mainMenu(Shell::Application &application, ScreenKit::Navigation &navigation)
{
    auto menu = std::make_unique<Shell::frmCorbalt>(application, navigation);
    // The starter given here reports success without launching anything, so a menu entry that goes
    // through it starts no other program from the gallery. It is set before the menu is built.
    menu->SetProgramStarter([](const QString &, const QStringList &) { return true; });
    menu->SetupMainMenu();
    return menu;
}

// Both manager entries come through here and differ only in the multiUser flag given to the
// constructor. GetManager then fills the window from the demo book.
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
    // Restore and delete need a point to select, so they share this branch; the backup page needs
    // none and is simply chosen below.
    if (action != Shell::frmDBMaint::BackupAction) {
        window->optAction_Click(Shell::frmDBMaint::DeleteAction);
        // With no restore point in the list, one is made the way a user makes it: switch to the
        // backup page, type a comment, press Run. When a point already exists this is skipped, so
        // building the restore entry and then the delete entry on the same data does not add a
        // second one.
        if (window->Points().isEmpty()) {
            window->optAction_Click(Shell::frmDBMaint::BackupAction);
            window->findChild<QPlainTextEdit *>(QStringLiteral("txtBackupComment"))
                ->setPlainText(QStringLiteral("Before the playoffs"));
            window->cmdButton_Click(Shell::frmDBMaint::RunButton);
        }
        // The page asked for is chosen only now, because the check above went to the delete page
        // and a backup run would have left the wizard on the backup page.
        window->optAction_Click(action);
        auto *points = window->findChild<QListWidget *>(QStringLiteral("lstRestore"));
        points->setCurrentRow(0);
        // Setting the current row in code is not a mouse click, so the click handler is called by
        // hand after it.
        window->lstRestore_Click();
    } else {
        window->optAction_Click(action);
    }
    return window;
}

// The demo book's clerk with a retired colleague, whose row shows in red.
std::unique_ptr<QWidget> users(Demo &demo, int tab)
{
    const Platform::Command command(demo.connection());
    // The login stands for the whole set: if it is missing, both roles and the user are added,
    // otherwise none of them. That keeps the second users entry from adding duplicates to the same
    // book. The table name is quoted because user is a reserved word in SQL.
    if (command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM \"user\" WHERE UserID = ?"),
                              QVariantList{QStringLiteral("rmoss")})
            .toInt() == 0) {
        // The role comes first, since the user below is stored with its ID.
        const int retired = demo.book().Role().Name("Retired").Description("Former staff, kept for the record").Inactive().Add();
        demo.book().User().Login("rmoss").Name("Ray Moss").Role(retired).Inactive().Add();
        demo.book().Role().Name("Manager").Description("Everything, the maintenance screens included")
            .Grants({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}).Add();
    }
    auto window = std::make_unique<Shell::frmUsers>(demo.connection());
    window->Load();
    window->tabSecurity()->setCurrentIndex(tab);
    return window;
}

// An existing role is opened by its ID, with the first available item selected; otherwise the
// window opens as it does for adding a role.
std::unique_ptr<QWidget> role(Demo &demo, bool existing)
{
    auto window = std::make_unique<Shell::frmRoleMaint>(demo.connection());
    if (existing) {
        // The window takes an ID, so the role is looked up by name rather than relying on the
        // order in which the demo book was filled.
        const int clerk = Platform::Command(demo.connection())
                              .ExecuteScalar(QStringLiteral("SELECT RoleID FROM Role WHERE Role = ?"),
                                             QVariantList{QStringLiteral("Clerk")})
                              .toInt();
        window->GetRole(clerk);
        window->lstAvailable()->setCurrentRow(0);
    } else {
        window->AddRole();
    }
    return window;
}

// The shared settings; for the book code KT with the in-progress games row.
std::unique_ptr<QWidget> settings(Demo &demo, bool kt)
{
    const Platform::Command command(demo.connection());
    // Any earlier row for this key is removed first, so the insert leaves exactly one. The row has
    // to be in place before the window is constructed.
    command.Execute(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" = ?"), QVariantList{QStringLiteral("CorbaltCode")});
    command.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                    QVariantList{QStringLiteral("CorbaltCode"), kt ? QStringLiteral("KT") : QString()});
    auto window = std::make_unique<Shell::frmINISettings>(demo.connection());
    if (kt) {
        // These values go straight into the widgets, and no save is called here.
        window->chkAutoInactivate->setChecked(true);
        window->txtAutoInactivateDelay->setText(QStringLiteral("15"));
    }
    // Removed once the window is built, so windows built later from the same book do not find this
    // entry's code.
    command.Execute(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" = ?"), QVariantList{QStringLiteral("CorbaltCode")});
    return window;
}

// Opens an entry as a modal dialog, returning only when it is closed. The cast is unchecked, so
// give this opener only to entries whose window derives from QDialog.
void modal(QWidget &window)
{
    static_cast<QDialog &>(window).exec();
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
    // Debits/credits turned off: the save's question names each player and amount, and what each
    // amount is made of (answered No, so the demo book stays as it is).
    table.Add(QStringLiteral("frmManager-ClearDebitsCredits"), [](Demo &demo) {
        // Declared first, so it is destroyed last, after the command and the window that use the
        // same connection. Nothing in this builder commits it.
        Platform::TransactionGuard undone(demo.connection());
        const Platform::Command command(demo.connection());
        // Stored as on before GetManager reads it, so that the click further down turns it off.
        command.Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
        // The lowest PlayerID other than the demo player's, which gives the question a second name
        // to list.
        const qint32 second = command.ExecuteScalar(QStringLiteral("SELECT MIN(PlayerID) FROM Player WHERE PlayerID <> ?"),
                                                    QVariantList{demo.ann}).toInt();
        command.Execute(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"),
                        QVariantList{QVariant::fromValue(Currency::FromUnits(52)), demo.ann});
        command.Execute(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"),
                        QVariantList{QVariant::fromValue(Currency::FromDouble(-125.5)), second});
        // What each amount is made of, as the book keeps it: a moved payment and an adjustment; a
        // delete's balance partly set against open wagers.
        command.Execute(QStringLiteral("DELETE FROM DebitCreditPart WHERE PlayerID IN (?, ?)"), QVariantList{demo.ann, second});
        // The parts must add up to the OverPayment values set above: 40 + 12 = 52 for the demo
        // player, and -150.50 + 25 = -125.50 for the second. Change an amount in one place and the
        // other has to follow.
        command.Execute(QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) VALUES (?, 'M', ?), (?, 'A', ?), "
                                       "(?, 'D', ?), (?, 'N', ?)"),
                        QVariantList{demo.ann, QVariant::fromValue(Currency::FromUnits(40)), demo.ann,
                                     QVariant::fromValue(Currency::FromUnits(12)), second,
                                     QVariant::fromValue(Currency::FromDouble(-150.5)), second,
                                     QVariant::fromValue(Currency::FromUnits(25))});
        auto window = std::make_unique<Shell::frmManager>(demo.connection(),
                                                          demo.application().oQZV().Product()->Name(), false);
        window->GetManager();
        // The action holds the window by reference, and the window dies when this builder returns,
        // so AskedBox has to run it before returning.
        return AskedBox([&window] {
            window->chkData(5)->click();
            window->ToolButton(QStringLiteral("Save"))->click();
        }, 1, {MsgBox::OK, MsgBox::No});
    });
    table.Add(QStringLiteral("frmUserMaint"), [](Demo &demo) {
        auto window = std::make_unique<Shell::frmUserMaint>(demo.connection());
        // Relies on the demo book having a user with this login.
        window->GetUser(QStringLiteral("jdoe"));
        return std::unique_ptr<QWidget>(std::move(window));
    });
    table.Add(QStringLiteral("frmUserMaint-New"), [](Demo &demo) {
        auto window = std::make_unique<Shell::frmUserMaint>(demo.connection());
        window->AddUser();
        return std::unique_ptr<QWidget>(std::move(window));
    });
    table.Add(QStringLiteral("frmUsers"), [](Demo &demo) { return users(demo, Shell::frmUsers::UsersTab); });
    table.Add(QStringLiteral("frmUsers-Roles"), [](Demo &demo) { return users(demo, Shell::frmUsers::RolesTab); });
    table.Add(QStringLiteral("frmRoleMaint"), [](Demo &demo) { return role(demo, true); });
    table.Add(QStringLiteral("frmRoleMaint-New"), [](Demo &demo) { return role(demo, false); });
    table.Add(QStringLiteral("frmINISettings"), [](Demo &demo) { return settings(demo, false); }, modal);
    table.Add(QStringLiteral("frmINISettings-KT"), [](Demo &demo) { return settings(demo, true); }, modal);
    table.Add(QStringLiteral("frmTimeZone"), [](Demo &demo) {
        return std::make_unique<Shell::frmTimeZone>(demo.application().oQZV().Product()->Name());
    }, modal);
    table.Add(QStringLiteral("frmDBMaint"),
              [](Demo &demo) { return maintenance(demo, Shell::frmDBMaint::BackupAction); });
    table.Add(QStringLiteral("frmDBMaint-Restore"),
              [](Demo &demo) { return maintenance(demo, Shell::frmDBMaint::RestoreAction); });
    // The question before a restore on a shared book: two other computers connected, and the work
    // since the point; No is the default.
    table.Add(QStringLiteral("frmDBMaint-RestoreQuestion"), [](Demo &) {
        // The figures are filled in by hand, so this entry needs no restore point, no other
        // connections and nothing from the demo, whose parameter is left unnamed.
        Backup::RestoreOutlook outlook;
        outlook.computers = {QStringLiteral("clerk1 on desk-2"), QStringLiteral("postgres from 192.168.1.20 (psql)")};
        outlook.wagersSince = 12;
        outlook.paymentsSince = 3;
        outlook.cashToPlayer = Currency::FromUnits(1250);
        outlook.cashToManager = Currency::FromUnits(40);
        outlook.playersSince = 1;
        outlook.scoresSince = 6;
        outlook.linesSince = 28;
        // Text and style both come from frmDBMaint, so a change to the wizard's own warning shows
        // here without touching this entry.
        return std::unique_ptr<QWidget>(ScreenKit::PromptBox(Shell::frmDBMaint::RestoreWarning(outlook),
                                                             Shell::frmDBMaint::kRestoreQuestionStyle,
                                                             QStringLiteral("Warning")));
    });
    table.Add(QStringLiteral("frmDBMaint-Delete"),
              [](Demo &demo) { return maintenance(demo, Shell::frmDBMaint::DeleteAction); });
}

} // namespace Corbalt::Gallery
