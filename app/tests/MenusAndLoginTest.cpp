/*
 * Runs the login, the main menu and the maintenance menu against a test database on each backend.
 * The navigation is a recorder: it notes the screen asked for and keeps the function to call on
 * closing, so a test plays the closing of a screen by calling closeLast. A test first writes
 * users, roles or the manager's settings with SQL, then calls start(), which runs
 * Application::Main and keeps its result, and after that makes a menu or login window over that
 * application. The order matters, since the windows refer to the application and the start looks
 * at what the database holds.
 */
#include "app/screenkit/frmMessage.h"
#include "app/screenkit/tests/WindowChecks.h"
#include "app/shell/Application.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmCorbalt.h"
#include "app/shell/frmLogin.h"
#include "app/shell/frmMaintenance.h"
#include "app/tests/ShellTestSupport.h"
#include "business/accounts/PasswordHash.h"
#include "testing/QuickHashes.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "platform/recordset/Command.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Shell::Application;
using Screen = ScreenKit::Navigation::Screen;

namespace {

// Records what the windows ask of the navigation; every screen counts as built unless a test
// says otherwise, so that a permission that lets a user through shows as a screen opened.
class MenuNavigation final : public ScreenKit::Navigation
{
public:
    void ShowLogin() override { calls << QStringLiteral("Login"); }
    void ShowMainMenu() override { calls << QStringLiteral("MainMenu"); }
    void ShowTimeZoneSetup() override {}
    void StartUpFailed(const CorbaltError &e) override { calls << QStringLiteral("Failed: ") + e.Description(); }
    void ShowPackingNotice(const QString &) override {}
    void SetBusy(bool) override {}
    // An empty list stands for every screen; once a test names some, only those count as built.
    bool CanShowScreen(Screen screen) const override { return built.isEmpty() || built.contains(screen); }
    bool ShowScreen(Screen screen, std::function<void()> onClosed) override
    {
        shown << screen;
        // Holds only the latest screen's function: opening another replaces it, so a test must
        // call closeLast before it goes on to the next screen if it wants that return.
        closeLast = std::move(onClosed);
        return true;
    }

    QStringList calls;
    QList<Screen> shown;
    QList<Screen> built;
    std::function<void()> closeLast;
};

// Ids as they are stored in RoleAppFunction.AppFunctionID; the tests write the others as plain
// numbers.
constexpr int kModifyLinesOnTheFly = 9;
constexpr int kDisplayInactiveGames = 10;
constexpr int kFullMaintenance = 15;
constexpr int kLimitedMaintenance = 16;

// Holds an application, its database and its windows for one backend. Nothing is started in SetUp,
// because a test has to prepare its users first; start() and then menu() do the rest.
class MenuTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the lines
        // below would go on without a database.
        if (IsSkipped())
            return;
        m_maker = std::make_unique<MakerTestDatabase>(backend());
        // The application opens its book through this object, which leads it to the same test
        // database that exec() writes to, on either backend.
        m_opener = std::make_unique<TestOpener>(*m_maker, [this] {
            if (backend() == Platform::Backend::SQLite)
                return Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue());
            return Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
        });
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the windows refer to the application, the
        // application uses the opener, and the opener refers to the maker database. Leaving it to
        // the base class or changing the order would leave one of them pointing at something gone.
        m_menu.reset();
        m_login.reset();
        // There is no application if the test was skipped or never called start().
        if (m_app)
            m_app->ExitSequence();
        m_app.reset();
        m_opener.reset();
        m_maker.reset();
        BackendTest::TearDown();
    }

    // May be called again within a test: the windows and application of the earlier start are
    // closed first. The recorded calls are cleared, but the list of built screens is kept, so a
    // test can set it beforehand.
    Application &start(const QString &login = QStringLiteral("clerk"))
    {
        m_menu.reset();
        m_login.reset();
        if (m_app)
            m_app->ExitSequence();
        m_navigation.calls.clear();
        m_app = std::make_unique<Application>(m_root.filePath(QStringLiteral("Corbalt")), m_navigation, m_opener.get());
        // Replaces the name of whoever runs the tests, and must be set before Main runs.
        m_app->SetLoginNameSource([login] { return login; });
        m_started = m_app->Main();
        return *m_app;
    }
    // Needs start() first. A second call replaces the earlier menu, while the count of unloads
    // carries on across both.
    Shell::frmCorbalt &menu()
    {
        m_menu = std::make_unique<Shell::frmCorbalt>(*m_app, m_navigation);
        m_menu->SetOnUnload([this] { ++m_unloads; });
        // Nothing is really run: the command line is noted as "program arguments" and reported as
        // started.
        m_menu->SetProgramStarter([this](const QString &program, const QStringList &arguments) {
            m_started_programs << program + u' ' + arguments.join(u' ');
            return true;
        });
        m_menu->SetupMainMenu();
        m_menu->show();
        return *m_menu;
    }

    void exec(const QString &sql, const QVariantList &params = {}) { Platform::Command(db()).Execute(sql, params); }
    // Leaves the book in multi-user mode with one role and one user, "clerk", who has just the
    // functions given. Everything is deleted and written again, so it can be called for each row
    // of a table. By default no password is required, and the start goes straight to the main
    // menu.
    void multiUser(const QList<int> &functions, int passwordRequired = 0, const QVariant &password = QVariant())
    {
        // Users go before roles, because they refer to them by RoleID.
        exec(QStringLiteral("DELETE FROM \"user\""));
        exec(QStringLiteral("DELETE FROM Role"));
        // Deleting first makes the insert work whether or not the setting was there.
        exec(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" = ?"), {Shell::kInstallationModeKey});
        exec(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
             {Shell::kInstallationModeKey, Shell::kMultiUserMode});
        exec(QStringLiteral("INSERT INTO Role (Role, Active) VALUES (?, ?)"), {QStringLiteral("Clerks"), 1});
        // Only one role is left at this point, so the query needs no condition.
        const QVariant role = Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT RoleID FROM Role"));
        for (int function : functions)
            exec(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"), {role, function});
        exec(QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID, Active, PasswordRequired, Password) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("clerk"), QStringLiteral("A Clerk"), role, 1, passwordRequired, password});
    }
    // Wagers of one player until the book holds count of them, in one statement.
    void fillWagers(int count)
    {
        // A wager needs a player, so one is added if the book has none.
        if (Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player")).toInt() == 0)
            exec(QStringLiteral("INSERT INTO Player (Alias, Active) VALUES (?, ?)"), {QStringLiteral("Ann"), 1});
        const int have = Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager")).toInt();
        // The recursive part counts from 1 to the number still wanted and adds a wager for each:
        // with none in the book 15000 rows are added, and a later call for 15001 adds one. The
        // series starts with a row in any case, so count must be greater than what the book
        // already holds.
        exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                            "INSERT INTO Wager (PlayerID) SELECT (SELECT MIN(PlayerID) FROM Player) FROM n"),
             {count - have});
    }

    QTemporaryDir m_root;
    MenuNavigation m_navigation;
    std::unique_ptr<MakerTestDatabase> m_maker;
    std::unique_ptr<TestOpener> m_opener;
    std::unique_ptr<Application> m_app;
    std::unique_ptr<Shell::frmCorbalt> m_menu;
    std::unique_ptr<Shell::frmLogin> m_login;
    // Stays Failed until start() has run, so a test that forgets it doesn't see a good start.
    Application::Start m_started = Application::Start::Failed;
    int m_unloads = 0;
    QStringList m_started_programs;
};

// Looks only at the last prompt, so the tests clear the recorder before each press; an old refusal
// would otherwise count for the next button.
bool Denied(const PromptRecorder &prompts)
{
    return !prompts.empty() && prompts.last().title == QStringLiteral("Access Denied");
}

} // namespace

// Each application function against every button that asks for a permission.
TEST_P(MenuTest, EachButtonOpensForItsOwnPermissionsOnly)
{
    PromptRecorder prompts;
    // The reporting program is found in the tree's Reports folder.
    WriteText(m_root.filePath(QStringLiteral("Reports/QZVReporting")), "#!/bin/sh\n");
    QFile::setPermissions(m_root.filePath(QStringLiteral("Reports/QZVReporting")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // One set of functions and the buttons it opens. The button lists are in the order the buttons
    // are pressed, as they are compared place by place.
    struct Row
    {
        QList<int> functions;
        QList<int> mainButtons;        // opened of 1, 2, 3, 4, 5, 8
        QList<int> maintenanceButtons; // opened of 0, 1, 2, 3, 4, 8
    };
    // Where several rows open the same button, any one of those functions is enough: 1 to 6 each
    // open button 2 alone. Full maintenance opens all six maintenance buttons tried, limited
    // maintenance only 1 to 4, so 0 and 8 tell the two apart. Functions 9 and 10 open none of
    // these buttons, even together.
    const Row rows[] = {
        {{1}, {2}, {}},
        {{2}, {2}, {}},
        {{3}, {2}, {}},
        {{4}, {2}, {}},
        {{5}, {2}, {}},
        {{6}, {2}, {}},
        {{7}, {1}, {}},
        {{8}, {1}, {}},
        {{kModifyLinesOnTheFly, kDisplayInactiveGames}, {}, {}},
        {{11}, {3}, {}},
        {{12}, {3}, {}},
        {{13}, {8}, {}},
        {{14}, {8}, {}},
        {{kFullMaintenance}, {5}, {0, 1, 2, 3, 4, 8}},
        {{kLimitedMaintenance}, {5}, {1, 2, 3, 4}},
        {{17}, {4}, {}},
    };
    const QList<int> mainButtons{1, 2, 3, 4, 5, 8};
    // The clerk starts with no rights at all. The application and the main menu are made once, and
    // each row only changes the role's functions under them.
    multiUser({});
    start();
    ASSERT_EQ(m_started, Application::Start::MainMenu);
    Shell::frmCorbalt &main = menu();
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "function " << row.functions.first());
        // The role's functions change; the user's rights are read again as at start-up.
        exec(QStringLiteral("DELETE FROM RoleAppFunction"));
        const QVariant role = Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT RoleID FROM Role"));
        for (int function : row.functions)
            exec(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"), {role, function});
        ASSERT_TRUE(m_app->oUser().GetAppFunctions(QStringLiteral("clerk")));
        // A maintenance menu from the row before would still be found below, and would be tested
        // for a row that never opened one. Deleting it makes its presence depend on this row's
        // press of button 5.
        if (Shell::frmMaintenance *maintenance = main.MaintenanceMenu())
            delete maintenance;
        QList<int> opened;
        for (int button : mainButtons) {
            prompts.clear();
            m_navigation.shown.clear();
            m_started_programs.clear();
            // An opened screen hides the menu, so it is shown again before each press.
            main.show();
            main.cmdButton_Click(button);
            if (Denied(prompts)) {
                EXPECT_TRUE(main.isVisible()) << "a refusal leaves the menu as it was";
                continue;
            }
            opened << button;
            // Button 4 starts the reporting program instead of a screen, so the menu stays visible
            // and the command line is checked.
            if (button == 4) {
                EXPECT_EQ(m_started_programs,
                          QStringList{m_root.filePath(QStringLiteral("Reports/QZVReporting")) + " /Code=XQB"});
                EXPECT_TRUE(main.isVisible());
            } else {
                EXPECT_FALSE(main.isVisible()) << "button " << button;
            }
        }
        EXPECT_EQ(opened, row.mainButtons);

        QList<int> maintenanceOpened;
        // Absent when button 5 was refused; the list then stays empty, as the row expects.
        if (Shell::frmMaintenance *maintenance = main.MaintenanceMenu()) {
            for (int button : {0, 1, 2, 3, 4, 8}) {
                prompts.clear();
                m_navigation.shown.clear();
                maintenance->show();
                maintenance->cmdButton_Click(button);
                // Counted as opened only if a screen was really asked for: a press that did
                // nothing and gave no refusal would be left out and fail the comparison.
                if (!Denied(prompts) && !m_navigation.shown.isEmpty())
                    maintenanceOpened << button;
            }
        }
        EXPECT_EQ(maintenanceOpened, row.maintenanceButtons);
    }
}

// Limited maintenance opens button 5 and function 6 opens button 2, which is all this test presses
// on the main menu.
TEST_P(MenuTest, ScreensComeBackToTheirMenuOrEndTheProgram)
{
    multiUser({kLimitedMaintenance, 6});
    start();
    Shell::frmCorbalt &main = menu();
    main.cmdButton_Click(2);
    ASSERT_EQ(m_navigation.shown, QList<Screen>{Screen::Picks});
    EXPECT_FALSE(main.isVisible());
    // Plays the closing of the screen: the menu comes back, and nothing has ended the program.
    m_navigation.closeLast();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(m_unloads, 0);

    // Maintenance menu: a screen returns to it; Ctrl+Q on it returns to the main menu only.
    main.cmdButton_Click(5);
    Shell::frmMaintenance *maintenance = main.MaintenanceMenu();
    ASSERT_NE(maintenance, nullptr);
    EXPECT_TRUE(maintenance->isVisible());
    EXPECT_EQ(maintenance->findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Corbalt Maintenance"));
    maintenance->cmdButton_Click(1);
    EXPECT_FALSE(maintenance->isVisible());
    m_navigation.closeLast();
    EXPECT_TRUE(maintenance->isVisible());
    // The same keys end the program on the main menu; here they only go back one level, so the
    // unload count stays at 0.
    QTest::keyClick(maintenance, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(maintenance->isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(m_unloads, 0);

    // With the exit flag set, a closing screen takes both menus with it.
    main.cmdButton_Click(5);
    // The pointer taken above is used again, so the main menu must keep one maintenance window
    // between visits.
    maintenance->cmdButton_Click(2);
    // Has to be set before the screen closes, because that is when the menus decide whether to
    // come back or go. The unload is reported once, though two menus close.
    m_app->bExitApplication = true;
    m_navigation.closeLast();
    EXPECT_FALSE(maintenance->isVisible());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(m_unloads, 1);
}

// Shift with Ctrl, or Alt alone, must leave the menu open: only Ctrl by itself with Q counts.
TEST_P(MenuTest, CtrlQAloneOrEscEndsTheProgramFromTheMainMenu)
{
    start();
    Shell::frmCorbalt &main = menu();
    QTest::keyClick(&main, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&main, Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(m_unloads, 0);
    QTest::keyClick(&main, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(m_unloads, 1);

    // The menu just ended is replaced by a new one; the count goes on from 1 to 2.
    Shell::frmCorbalt &again = menu();
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(m_unloads, 2);
}

TEST_P(MenuTest, UnbuiltScreensAreDisabledAndTheMenuShowsProductDateAndLinks)
{
    // Only Scores is built, and that is the screen of button 3. Buttons 1, 2 and 8 lose theirs,
    // while 4 to 7 stay enabled whatever is built.
    m_navigation.built = {Screen::Scores};
    start();
    Shell::frmCorbalt &main = menu();
    EXPECT_TRUE(main.Button(3)->isEnabled());
    for (int button : {1, 2, 8})
        EXPECT_FALSE(main.Button(button)->isEnabled()) << button;
    for (int button : {4, 5, 6, 7})
        EXPECT_TRUE(main.Button(button)->isEnabled()) << button;
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Corbalt - Version ") + QStringLiteral(CORBALT_VERSION));
    EXPECT_EQ(main.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Welcome To\nCorbalt"));
    EXPECT_EQ(main.DateText(), Shell::MenuDate());
    // An empty links address hides the label.
    m_app->sLinksURL.clear();
    // The links address is read during set-up, so a change to it shows only after this call.
    main.SetupMainMenu();
    EXPECT_FALSE(main.Links()->isVisible());
    m_app->sLinksURL = QStringLiteral("https://www.example.com/links");
    main.SetupMainMenu();
    EXPECT_TRUE(main.Links()->isVisible());
    EXPECT_EQ(main.Links()->Hyperlink(), QStringLiteral("https://www.example.com/links"));
}

TEST_P(MenuTest, AdviceOnlyAboveFifteenThousandWagers)
{
    start();
    Shell::frmCorbalt &main = menu();
    // Returns the title and text of the advice, or an empty string if none came up.
    const auto adviceShown = [&main] {
        QString seen;
        // Queued before the check, because the message is modal and holds the call until it is
        // closed. The timer fires inside the message's own event loop, reads the text and presses
        // OK; without it the test would wait for ever.
        QTimer::singleShot(0, [&seen] {
            if (auto *window = qobject_cast<ScreenKit::frmMessage *>(QApplication::activeModalWidget())) {
                seen = window->windowTitle() + u'|' + window->Text();
                window->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            }
        });
        main.CheckWagerCount();
        // When no message came up the timer is still waiting. It is run here, while the local
        // string it writes to still exists.
        QApplication::processEvents();
        return seen;
    };
    // Exactly 15,000 wagers give no advice; one more does.
    fillWagers(15000);
    EXPECT_EQ(adviceShown(), QString());
    fillWagers(15001);
    EXPECT_EQ(adviceShown(), QStringLiteral("Corbalt|\r\n You have more than 15,000 wagers in your sportsbook.\r\n"
                                            " To keep Corbalt running efficiently,\r\n consider deleting old seasons.\r\n"
                                            "\r\n A season can be deleted from the Seasons & Schedules\r\n"
                                            " Maintenance screen."));
    EXPECT_EQ(ScreenKit::frmMessage::Shared().ShownIcon(), 48);
}

TEST_P(MenuTest, LoginInMultiUserModeChecksTheUsersStoredPassword)
{
    QuickHashes quick;
    PromptRecorder prompts;
    struct Row
    {
        const char *name;
        QVariant stored;
        QString entry;
        bool valid;
    };
    // The entry is compared without regard to case or outer blanks, so "  sECRET " matches
    // "Secret", but an extra letter does not. An empty stored password accepts an empty entry and
    // nothing else.
    const Row rows[] = {
        {"other case and blanks", PasswordHash::Make(QStringLiteral("Secret")), QStringLiteral("  sECRET "), true},
        {"wrong", PasswordHash::Make(QStringLiteral("Secret")), QStringLiteral("Secrets"), false},
        {"empty stored, empty entry", QStringLiteral(""), QString(), true},
        {"empty stored, an entry", QStringLiteral(""), QStringLiteral("x"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        multiUser({6}, 1, row.stored);
        // The user is stored as "clerk" and signs in as "Clerk": the login name is found in either
        // case.
        start(QStringLiteral("Clerk"));
        ASSERT_EQ(m_started, Application::Start::Login);
        m_navigation.calls.clear();
        prompts.clear();
        m_login = std::make_unique<Shell::frmLogin>(*m_app, m_navigation);
        m_login->show();
        auto *alias = m_login->findChild<QLineEdit *>(QStringLiteral("txtAlias"));
        EXPECT_EQ(alias->text(), QStringLiteral("Clerk"));
        // In this mode the name comes from the computer's login and cannot be changed, so only the
        // password is asked for.
        EXPECT_FALSE(alias->isEnabled());
        EXPECT_EQ(m_login->windowTitle(), QStringLiteral("Corbalt Login"));
        auto *password = m_login->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        // Three wrong tries leave the window open for a fourth.
        for (int i = 0; i < 3; ++i) {
            password->setText(QStringLiteral("nope"));
            m_login->cmdButton_Click(0);
        }
        password->setText(row.entry);
        // Return in the password box must do the same as pressing button 0.
        QTest::keyClick(password, Qt::Key_Return);
        EXPECT_EQ(m_navigation.calls.contains(QStringLiteral("MainMenu")), row.valid);
        EXPECT_EQ(m_login->isVisible(), !row.valid);
        // The three wrong tries give one prompt each. A right fourth entry adds none, leaving 3; a
        // wrong one makes 4. Either way the last prompt is the "Invalid password." checked next.
        EXPECT_EQ(prompts.prompts().size(), row.valid ? 3 : 4);
        EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid password."));
        EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid Password"));
        EXPECT_FALSE(m_app->bExitApplication);
        if (row.valid) {
            EXPECT_TRUE(password->text().isEmpty()) << "no password kept once checked";
        }
    }
}

// multiUser() is not called, so the book stays in single-user mode, where the manager's alias and
// password are what is checked.
TEST_P(MenuTest, LoginInSingleUserModeChecksTheManagersAliasAndPassword)
{
    QuickHashes quick;
    PromptRecorder prompts;
    exec(QStringLiteral("UPDATE Manager SET Alias = ?, PasswordRequired = ?, PasswordHash = ?"),
         {QStringLiteral("Boss"), 1, PasswordHash::Make(QStringLiteral("Vault"))});
    struct Row
    {
        const char *name;
        QString alias;
        QString password;
        bool valid;
    };
    // Blanks and case are ignored in both fields: " boss " and "VAULT " get in. The alias must
    // match as a whole, so "Bossy" is refused even with the right password.
    const Row rows[] = {
        {"case and blanks", QStringLiteral(" boss "), QStringLiteral("VAULT "), true},
        {"empty alias", QString(), QStringLiteral("Vault"), false},
        {"empty password", QStringLiteral("Boss"), QString(), false},
        {"another alias", QStringLiteral("Bossy"), QStringLiteral("Vault"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new application and login window, so nothing typed in one row is there
        // for the next.
        start();
        ASSERT_EQ(m_started, Application::Start::Login);
        m_navigation.calls.clear();
        prompts.clear();
        m_login = std::make_unique<Shell::frmLogin>(*m_app, m_navigation);
        m_login->show();
        auto *alias = m_login->findChild<QLineEdit *>(QStringLiteral("txtAlias"));
        // Unlike in multi-user mode, the alias is open for typing and starts empty.
        EXPECT_TRUE(alias->isEnabled());
        EXPECT_TRUE(alias->text().isEmpty());
        alias->setText(row.alias);
        m_login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(row.password);
        m_login->cmdButton_Click(0);
        EXPECT_EQ(m_navigation.calls.contains(QStringLiteral("MainMenu")), row.valid);
        if (!row.valid) {
            ASSERT_EQ(prompts.prompts().size(), 1);
            // The wording is the same for a wrong alias and a wrong password, so it doesn't tell
            // the user which of them failed.
            EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid alias and/or password."));
        }
    }
}

TEST_P(MenuTest, CancelEscOrTheCloseBoxEndTheLogin)
{
    // A required password is enough to make the start stop at the login.
    exec(QStringLiteral("UPDATE Manager SET PasswordRequired = ?"), {1});
    for (const char *how : {"cancel", "esc", "close box"}) {
        SCOPED_TRACE(how);
        start();
        ASSERT_EQ(m_started, Application::Start::Login);
        m_login = std::make_unique<Shell::frmLogin>(*m_app, m_navigation);
        m_login->show();
        // Made into a std::string so that the text is compared and not the pointers.
        if (std::string(how) == "cancel")
            m_login->cmdButton_Click(1);
        else if (std::string(how) == "esc")
            QTest::keyClick(m_login.get(), Qt::Key_Escape);
        else
            m_login->close();
        EXPECT_FALSE(m_login->isVisible());
        // Leaving the login in any of the three ways must set the exit flag, and must not open the
        // main menu.
        EXPECT_TRUE(m_app->bExitApplication);
        EXPECT_FALSE(m_navigation.calls.contains(QStringLiteral("MainMenu")));
    }
}

namespace {

// The colour a label's text is drawn in now.
QColor ShownColour(const QLabel *label)
{
    // Disabled is tested first: a disabled label in the active window is still drawn in the
    // disabled colour.
    const QPalette::ColorGroup group = !label->isEnabled()      ? QPalette::Disabled
                                       : label->isActiveWindow() ? QPalette::Active
                                                                 : QPalette::Inactive;
    return label->palette().color(group, label->foregroundRole());
}

} // namespace

// Compares the colours as drawn, as well as the enabled state, since a caption could be disabled
// and still look like the others.
TEST_P(MenuTest, AButtonThatCannotBeUsedHasAGreyedCaption)
{
    m_navigation.built = {Screen::Scores, Screen::Players};
    start();
    Shell::frmCorbalt &main = menu();
    ASSERT_FALSE(main.Button(1)->isEnabled());
    ASSERT_TRUE(main.Button(3)->isEnabled());
    EXPECT_FALSE(main.Caption(1)->isEnabled());
    EXPECT_NE(ShownColour(main.Caption(1)), ShownColour(main.Caption(3)));
    // Two usable buttons must have captions of the same colour, so the difference found above
    // comes from the disabled state.
    EXPECT_EQ(ShownColour(main.Caption(3)), ShownColour(main.Caption(4)));
    // The caption follows its button both ways.
    main.Button(1)->setEnabled(true);
    EXPECT_EQ(ShownColour(main.Caption(1)), ShownColour(main.Caption(3)));

    // Made directly, without going through the main menu, so Load() is called here before it is
    // shown.
    Shell::frmMaintenance maintenance(*m_app, m_navigation);
    maintenance.Load();
    maintenance.show();
    EXPECT_FALSE(maintenance.Caption(0)->isEnabled()); // the manager's screen is not built here
    // Players is built, so caption 1 is drawn as usable and serves as the comparison for caption
    // 0.
    EXPECT_NE(ShownColour(maintenance.Caption(0)), ShownColour(maintenance.Caption(1)));
}

// Each window is shown before it is measured, so that its layout has been applied. The windows
// made here are local and are destroyed before TearDown ends the application they refer to.
TEST_P(MenuTest, TheMenusLoginAndAboutBoxFitTheirLayouts)
{
    start();
    Shell::frmCorbalt &main = menu();
    EXPECT_TRUE(FitsItsLayout(main));
    Shell::frmMaintenance maintenance(*m_app, m_navigation);
    maintenance.Load();
    maintenance.show();
    EXPECT_TRUE(FitsItsLayout(maintenance));
    Shell::frmLogin login(*m_app, m_navigation);
    login.show();
    EXPECT_TRUE(FitsItsLayout(login));
    // The box is filled from the running application here, so the layout is checked with the texts
    // it really shows.
    Shell::frmAbout about(Shell::AboutInfoOf(*m_app));
    about.show();
    EXPECT_TRUE(FitsItsLayout(about));
}

// The TEST_P bodies above run only through this line, which names the backends they are run for.
CORBALT_INSTANTIATE_BACKENDS(MenuTest);
