/*
 * Starts Application against a temporary program folder and test databases, then checks what it
 * opened, showed, refused and put back. A test first sets up rows and INI text, then start()
 * builds the application and runs Main(), whose result lands in m_started. The opener records how
 * the databases were asked for, RecordingNavigation records the windows and progress texts, and
 * PromptRecorder records the message boxes. Set-up must come before start(), while later changes
 * through exec() reach the running program from outside. The plain TEST cases further down need no
 * database.
 */
#include "app/shell/Application.h"
#include "app/shell/Permissions.h"
#include "app/tests/ShellTestSupport.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/WriteGuard.h"
#include "common/CCommon.h"
#include "common/Variant.h"
#include "dbtools/backup/tests/MaintainedBook.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Shell::Application;
namespace Permissions = Shell::Permissions;

namespace {

// Ids as they go into RoleAppFunction.AppFunctionID. A role with 12 passes Permissions::kScores,
// and one with 17 passes Permissions::kReports; the tests below rest on that pairing.
constexpr int kViewOnlyScores = 12;
constexpr int kReportingFunction = 17;

// A test installation (program folder <root>/Corbalt) on the test's two databases.
class ApplicationTest : public BackendTest
{
protected:
    // Builds the maker's database and the opener over it once the base has prepared the product
    // database.
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip in the base class returns here as usual, so without this check the rest would go
        // on with a backend that was not set up.
        if (IsSkipped())
            return;
        m_maker = std::make_unique<MakerTestDatabase>(backend());
        // The opener gets a function, not a connection, so that a product session is made when it
        // asks for one. A test that starts the program several times can thus have a fresh session
        // after the last was closed.
        m_opener = std::make_unique<TestOpener>(*m_maker, [this] { return productSession(); });
    }
    // Takes things down in reverse order of their use: the application holds a plain pointer to
    // the opener, and the opener was built on the maker's database. After a skipped SetUp the
    // pointers are null and the resets do nothing.
    void TearDown() override
    {
        m_app.reset();
        m_opener.reset();
        m_maker.reset();
        BackendTest::TearDown();
    }

    // A session of its own on the test's product database, apart from db(), so the program can
    // close it on exit while the test goes on reading and writing.
    Platform::Connection productSession()
    {
        if (backend() == Platform::Backend::SQLite)
            return Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue());
        return Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    }

    QString program() const { return m_root.filePath(QStringLiteral("Corbalt")); }

    // Starts the program anew as this login and leaves Main()'s result in m_started. The new
    // Application is built before the assignment destroys the one before it, so a reference from
    // an earlier start() is dead after this call. The login source must be set before Main(),
    // which decides on access.
    Application &start(const QString &login = QStringLiteral("clerk"))
    {
        m_navigation.calls.clear();
        m_app = std::make_unique<Application>(program(), m_navigation, m_opener.get());
        m_app->SetLoginNameSource([login] { return login; });
        m_started = m_app->Main();
        return *m_app;
    }

    // Runs on the test's own connection, so to a running Application the change looks like one
    // made elsewhere.
    void exec(const QString &sql, const QVariantList &params = {}) { Platform::Command(db()).Execute(sql, params); }
    // The old row goes first, so repeated calls never leave two modes. An empty mode leaves no row
    // at all, which is how a book without the setting is tested.
    void setMode(const QString &mode)
    {
        exec(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" = ?"), {Shell::kInstallationModeKey});
        if (!mode.isEmpty())
            exec(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                 {Shell::kInstallationModeKey, mode});
    }
    // Adds a role with its granted functions and returns its id. The id is read back by name, so a
    // name must be used once per test; a second role of the same name could give back the first
    // one's id.
    qint32 addRole(const QString &name, int active, const QList<int> &functions)
    {
        exec(QStringLiteral("INSERT INTO Role (Role, Active) VALUES (?, ?)"), {name, active});
        const qint32 id =
            Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT RoleID FROM Role WHERE Role = ?"), QVariantList{name}).toInt();
        for (int function : functions)
            exec(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"), {id, function});
        return id;
    }
    // By default the user is active, needs no password and is tied to no player. The table name is
    // quoted because user is a reserved word in PostgreSQL.
    void addUser(const QString &id, qint32 role, int active = 1, int passwordRequired = 0, int tied = 0)
    {
        exec(QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID, Active, PasswordRequired, "
                            "UserIDMatchAlias) VALUES (?, ?, ?, ?, ?, ?)"),
             {id, QStringLiteral("Name of ") + id, role, active, passwordRequired, tied});
    }
    // The file stays in the program folder until it is written again, so it also applies to later
    // starts in the same test.
    void writeProductIni(const QByteArray &text)
    {
        WriteText(QDir(program()).filePath(QStringLiteral("Corbalt.ini")), text);
    }

    // Declared ahead of m_app, as is m_navigation, so both outlive the application that was given
    // them.
    QTemporaryDir m_root;
    RecordingNavigation m_navigation;
    std::unique_ptr<MakerTestDatabase> m_maker;
    std::unique_ptr<TestOpener> m_opener;
    std::unique_ptr<Application> m_app;
    // Failed until start() has run, so a test that forgets to start cannot pass a check for an
    // opened window.
    Application::Start m_started = Application::Start::Failed;
};

} // namespace

// Runs the start through installation mode, users, passwords and the FullAccess switch. The
// outcome is one of three: the main menu, the login window, or a refusal with a message and no
// window.
TEST_P(ApplicationTest, StartsInEitherInstallationMode)
{
    PromptRecorder prompts;
    const qint32 clerks = addRole(QStringLiteral("Clerks"), 1, {kViewOnlyScores});
    const qint32 retired = addRole(QStringLiteral("Retired"), 0, {kViewOnlyScores});
    struct Row
    {
        const char *name;
        // Empty means that no mode row is stored; the first row shows that this starts as
        // single-user.
        QString mode;
        QList<std::tuple<QString, qint32, int>> users; // id, role, password required
        QByteArray productIni;
        int managerPassword;
        QString login;
        Application::Start expected;
        bool fullAccess;
    };
    // The mode is read without regard to case ("multiuser"). FullAccess counts when its value is 1
    // after trimming, so "= 1 " opens everything while "yes" does not, and neither
    // ";FullAccessNote=1" nor "OldFullAccess=1" is taken for the key. With no users at all,
    // multi-user mode gives full access even though the manager has a password. The login
    // "O'Brien" finds the user "o'brien", so case is ignored and the apostrophe does not break the
    // look-up.
    const Row rows[] = {
        {"single-user, no password", {}, {}, {}, 0, "clerk", Application::Start::MainMenu, false},
        {"single-user, manager's password", "SingleUser", {}, {}, 1, "clerk", Application::Start::Login, false},
        {"multi-user without users", "MultiUser", {}, {}, 1, "clerk", Application::Start::MainMenu, true},
        {"multi-user, FullAccess 1", "multiuser", {{"boss", clerks, 1}}, "[Manager]\r\nFullAccess= 1 \r\n", 0,
         "stranger", Application::Start::MainMenu, true},
        {"multi-user, FullAccess yes", "MultiUser", {{"boss", clerks, 1}}, "[Manager]\r\nFullAccess=yes\r\n", 0,
         "stranger", Application::Start::AccessDenied, false},
        {"multi-user, a comment naming FullAccess", "MultiUser", {{"boss", clerks, 1}},
         "[Manager]\r\n;FullAccessNote=1\r\nFullAccess=0\r\n", 0, "stranger", Application::Start::AccessDenied, false},
        {"multi-user, a longer key name", "MultiUser", {{"boss", clerks, 1}}, "[Manager]\r\nOldFullAccess=1\r\n", 0,
         "stranger", Application::Start::AccessDenied, false},
        {"login name with an apostrophe", "MultiUser", {{"o'brien", clerks, 0}}, {}, 1, "O'Brien",
         Application::Start::MainMenu, false},
        {"user's password", "MultiUser", {{"clerk", clerks, 1}}, {}, 0, "clerk", Application::Start::Login, false},
        {"inactive role", "MultiUser", {{"clerk", retired, 0}}, {}, 0, "clerk", Application::Start::AccessDenied,
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Users are cleared for every row, but the roles stay, because the table already holds
        // their ids.
        exec(QStringLiteral("DELETE FROM \"user\""));
        for (const auto &[id, role, password] : row.users)
            addUser(id, role, 1, password);
        setMode(row.mode);
        exec(QStringLiteral("UPDATE Manager SET PasswordRequired = ?"), {row.managerPassword});
        writeProductIni(row.productIni);
        prompts.clear();

        Application &app = start(row.login);
        EXPECT_EQ(m_started, row.expected);
        EXPECT_EQ(app.bFullAccess, row.fullAccess);
        // A refusal is told by one message that names the login as given, for example "Access
        // Denied - stranger". No window may have been opened before it.
        if (row.expected == Application::Start::AccessDenied) {
            EXPECT_TRUE(m_navigation.calls.isEmpty());
            ASSERT_EQ(prompts.prompts().size(), 1);
            EXPECT_EQ(prompts.last().title, QStringLiteral("Access Denied - ") + row.login);
            EXPECT_FALSE(m_opener->connection.IsOpen()) << "a refused start closes its databases";
        } else {
            // Exactly one window is expected, so a start that needs a password must not show the
            // main menu as well.
            EXPECT_EQ(m_navigation.calls,
                      QStringList{row.expected == Application::Start::Login ? QStringLiteral("Login")
                                                                             : QStringLiteral("MainMenu")});
            EXPECT_TRUE(prompts.empty());
            // Closes the databases before the next row starts; a refused start has already closed
            // its own.
            app.ExitSequence();
        }
    }
}

// The maker's and the product's data paths come from separate sections of the company INI file,
// and one may be on a server while the other is local. The opener records the sources asked for
// but supplies test databases, so host names such as "qzv-host" need not exist.
TEST_P(ApplicationTest, EachDatabaseTakesItsOwnSwitchFromTheCompanyIniFile)
{
    struct Row
    {
        const char *name;
        QByteArray companyIni;
        QString makerSource;
        bool makerServer;
        QString productSource;
        bool productServer;
    };
    // The local defaults lie in different places: the maker's Data folder is beside the program
    // folder, the product's is inside it. The closing slash is part of the expected text.
    const QString makerLocal = m_root.filePath(QStringLiteral("Data/"));
    const QString productLocal = m_root.filePath(QStringLiteral("Corbalt/Data/"));
    // Blanks around a host are trimmed (" qzv-host " gives "qzv-host"), and a value of blanks
    // alone counts as empty and falls back to the local folder. A port stays in the source:
    // "book:5433" is passed on whole.
    const Row rows[] = {
        {"no company INI file", {}, makerLocal, false, productLocal, false},
        {"maker's database on a server", "[QZV Systems]\r\nDataPath=qzv-host\r\n[Corbalt]\r\nDataPath=\r\n",
         "qzv-host", true, productLocal, false},
        {"both on servers", "[QZV Systems]\r\nDataPath= qzv-host \r\n[Corbalt]\r\nDataPath=book:5433\r\n", "qzv-host",
         true, "book:5433", true},
        {"blanks only", "[QZV Systems]\r\nDataPath=   \r\n[Corbalt]\r\nDataPath=  \r\n", makerLocal, false,
         productLocal, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString ini = m_root.filePath(QStringLiteral("QZVSystems.ini"));
        // The folder is shared by all rows, so the file of the row before must go; the first row
        // needs it to be absent, not empty.
        QFile::remove(ini);
        if (!row.companyIni.isEmpty())
            WriteText(ini, row.companyIni);
        // The opener lives through the whole test and would otherwise add this start's calls to
        // those of the last.
        m_opener->order.clear();
        Application &app = start();
        ASSERT_EQ(m_started, Application::Start::MainMenu) << m_navigation.calls.join(u'\n').toStdString();
        // The product database is announced before the maker's opens, so that it can open meanwhile.
        EXPECT_EQ(m_opener->order, (QStringList{QStringLiteral("begin product"), QStringLiteral("maker"),
                                                QStringLiteral("product")}));
        // What was announced must equal what is opened later, or the work begun early would be for
        // another database.
        EXPECT_EQ(m_opener->begun.dataSource, row.productSource);
        EXPECT_EQ(m_opener->begun.clientServer, row.productServer);
        EXPECT_EQ(m_opener->maker.dataSource, row.makerSource);
        EXPECT_EQ(m_opener->maker.clientServer, row.makerServer);
        EXPECT_EQ(m_opener->product.dataSource, row.productSource);
        EXPECT_EQ(m_opener->product.clientServer, row.productServer);
        EXPECT_EQ(app.bClientServer, row.productServer);
        EXPECT_EQ(app.oQZV().Product()->Code(), QStringLiteral("XQB"));
        app.bClientServer = false; // the product session is the test's local one: nothing to pack
        app.ExitSequence();
    }
}

// A server book is packed at every exit, a local one just when records were deleted. Local without
// deletions gives the main menu alone; local with deletions, or a server without any, adds the
// packing text.
TEST_P(ApplicationTest, TheExitPacksOnlyWhenItShould)
{
    struct Row
    {
        bool clientServer;
        bool recordsDeleted;
        bool packs;
    };
    for (const Row &row : {Row{false, false, false}, Row{false, true, true}, Row{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "server " << row.clientServer << ", deleted " << row.recordsDeleted);
        Application &app = start();
        ASSERT_EQ(m_started, Application::Start::MainMenu);
        // Read now, while the databases are open; the exit closes them.
        const QString name = app.oQZV().Product()->Name();
        // Both flags are set by hand after the start, so the three cases run alike whichever
        // backend holds the test's data.
        app.bClientServer = row.clientServer;
        app.bRecordsDeleted = row.recordsDeleted;
        app.ExitSequence();
        const QStringList expected = row.packs ? QStringList{QStringLiteral("MainMenu"), "Packing " + name + "..."}
                                               : QStringList{QStringLiteral("MainMenu")};
        EXPECT_EQ(m_navigation.calls, expected);
        EXPECT_FALSE(m_opener->connection.IsOpen());
        app.ExitSequence(); // a second close changes nothing
        EXPECT_EQ(m_navigation.calls, expected);
    }
}

// Puts the same list of permission names to three starts: single-user, multi-user, and multi-user
// with FullAccess=1. The role's grants matter in the second alone; the other two answer yes to
// everything.
TEST_P(ApplicationTest, PermissionsFollowTheModeAndTheUsersRole)
{
    PromptRecorder prompts;
    // The granted column applies to the multi-user start. A star before or after the name does not
    // matter and neither does case, so "reporting" passes. A part of a name is not enough:
    // "Report" is refused, as are an empty name and a star alone.
    struct Row
    {
        QString list;
        bool granted;
    };
    // A role that grants viewing scores and reporting only.
    const Row rows[] = {
        {Permissions::kScores, true},
        {QStringLiteral("Update Scores"), false},
        {Permissions::kReports, true},
        {Permissions::kReports + u'*', true},
        {u'*' + Permissions::kReports, true},
        {QStringLiteral("reporting"), true},
        {Permissions::kLinesOdds, false},
        {Permissions::kWagers, false},
        {Permissions::kMaintenance, false},
        {Permissions::kPayouts, false},
        {Permissions::kManagerSettings, false},
        {QString(), false},
        {QStringLiteral("*"), false},
        {QStringLiteral("Report"), false},
    };
    const qint32 role = addRole(QStringLiteral("Scores desk"), 1, {kViewOnlyScores, kReportingFunction});
    addUser(QStringLiteral("desk"), role);
    // This role holds none of the two functions the desk role has, and many it lacks. If rights
    // were read without regard to the user's role, the refused rows would turn up as granted.
    addUser(QStringLiteral("other"), addRole(QStringLiteral("Everything"), 1, {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16}));

    setMode(QStringLiteral("SingleUser"));
    Application &single = start(QStringLiteral("desk"));
    // Even the empty name and the lone star pass here, since single-user mode does not look at the
    // role.
    for (const Row &row : rows)
        EXPECT_TRUE(single.HasPermission(row.list)) << "single-user: " << row.list.toStdString();
    single.ExitSequence();

    setMode(QStringLiteral("MultiUser"));
    Application &multi = start(QStringLiteral("desk"));
    ASSERT_EQ(m_started, Application::Start::MainMenu);
    for (const Row &row : rows)
        EXPECT_EQ(multi.HasPermission(row.list), row.granted) << row.list.toStdString();
    EXPECT_TRUE(prompts.empty());
    multi.ExitSequence();

    // The mode, the user and the narrow role stay as they were; the INI switch alone turns the
    // refusals into grants.
    writeProductIni("[Manager]\r\nFullAccess=1\r\n");
    Application &full = start(QStringLiteral("desk"));
    for (const Row &row : rows)
        EXPECT_TRUE(full.HasPermission(row.list)) << "full access: " << row.list.toStdString();
}

// Screens get a callable instead of the Application. It must give the same yes and no as
// HasPermission for the same user.
TEST_P(ApplicationTest, AScreensPermissionCheckAnswersAsTheApplication)
{
    addUser(QStringLiteral("desk"), addRole(QStringLiteral("Scores desk"), 1, {kViewOnlyScores}));
    setMode(QStringLiteral("MultiUser"));
    Application &app = start(QStringLiteral("desk"));
    ASSERT_EQ(m_started, Application::Start::MainMenu);
    const ScreenKit::PermissionCheck allowed = app.UserPermissions();
    EXPECT_TRUE(allowed(Permissions::kScores));
    EXPECT_FALSE(allowed(Permissions::kLinesOdds));
}

// A user whose UserIDMatchAlias is set may handle wagers of the player whose alias is his login,
// and of nobody else. The test turns the tie on while the program runs, then closes the databases
// to see how a failed look-up is answered.
TEST_P(ApplicationTest, AUserTiedToAPlayerHandlesOnlyThatPlayersWagers)
{
    PromptRecorder prompts;
    const QString login = Variant::Text(CCommon().GetUser());
    ASSERT_FALSE(login.isEmpty());
    // The alias is stored in capitals while the user id keeps the login's own case, so the match
    // has to ignore case.
    exec(QStringLiteral("INSERT INTO Player (Alias, Active) VALUES (?, 1), (?, 1)"), {login.toUpper(), QStringLiteral("someone else")});
    const qint32 own = Platform::Command(db())
                           .ExecuteScalar(QStringLiteral("SELECT PlayerID FROM Player WHERE Alias = ?"), QVariantList{login.toUpper()})
                           .toInt();
    const qint32 other = Platform::Command(db())
                             .ExecuteScalar(QStringLiteral("SELECT PlayerID FROM Player WHERE Alias = ?"),
                                            QVariantList{QStringLiteral("someone else")})
                             .toInt();
    const qint32 role = addRole(QStringLiteral("Counter"), 1, {1});
    addUser(login, role);

    Application &app = start(login);
    ASSERT_EQ(m_started, Application::Start::MainMenu);
    EXPECT_FALSE(app.CheckUserMustMatchPlayer());
    EXPECT_TRUE(app.CheckUserMatchesPlayer(other, 15)) << "a user tied to nobody handles anyone";

    // Changed behind the running program without a new start; the next check must see it, as the
    // flag is not kept from the login.
    exec(QStringLiteral("UPDATE \"user\" SET UserIDMatchAlias = 1"));
    EXPECT_TRUE(app.CheckUserMustMatchPlayer()) << "read at every call";
    struct Row
    {
        qint32 current;
        qint32 original;
        bool allowed;
    };
    // Both players must be his own: changing a wager from another player to himself (own, other)
    // is refused as well. The originals -99 and 0 stand for no earlier player, so with them the
    // current player alone decides.
    for (const Row &row : {Row{own, -99, true}, Row{other, -99, false}, Row{own, 0, true}, Row{own, own, true},
                           Row{own, other, false}, Row{other, 0, false}}) {
        EXPECT_EQ(app.CheckUserMatchesPlayer(row.current, row.original), row.allowed)
            << (row.current == own ? "own" : "other") << ", " << row.original;
    }
    EXPECT_TRUE(prompts.empty());

    // A look-up that fails refuses, and says so; the tie then counts as set.
    app.ExitSequence();
    // The exit has closed the databases, so the look-up cannot succeed even for his own player.
    EXPECT_FALSE(app.CheckUserMatchesPlayer(own, -99));
    ASSERT_EQ(prompts.prompts().size(), 1);
    // The mask keeps the icon bits of the style, so the check does not depend on which buttons the
    // box has.
    EXPECT_EQ(prompts.last().style & 0xF0, MsgBox::Critical);
    EXPECT_TRUE(prompts.last().title.contains(QStringLiteral("(Error: "))) << prompts.last().title.toStdString();
    // With no answer from the database the stricter one is given, so a failure never lifts the
    // restriction.
    EXPECT_TRUE(app.CheckUserMustMatchPlayer());
}

CORBALT_INSTANTIATE_BACKENDS(ApplicationTest);

// An error while opening must not leave Main() as an exception. It becomes the result Failed and
// one navigation call with the error's description, and the date format changed for the run is put
// back on this path too.
TEST(Application, AStartUpErrorIsReportedAndOpensNoWindow)
{
    struct FailingOpener final : Shell::DatabaseOpener
    {
        void OpenMaker(CQZV &, const QString &, const QString &, bool) override
        {
            // Thrown at the maker's database, so the start fails before a product session exists.
            throw CorbaltError(0x800407D1u, QStringLiteral("Open Connection"), QStringLiteral("Could not find QZV Systems database."));
        }
    } opener;
    QTemporaryDir root;
    RecordingNavigation navigation;
    // A day-first format is one the program replaces for its run, so finding it again afterwards
    // proves the restore. The setting is shared between CCommon objects: this temporary writes it
    // and another reads it below.
    CCommon().SetShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    Application app(root.filePath(QStringLiteral("Corbalt")), navigation, &opener);
    EXPECT_EQ(app.Main(), Application::Start::Failed);
    EXPECT_EQ(navigation.calls, QStringList{QStringLiteral("Failed: Could not find QZV Systems database.")});
    EXPECT_EQ(CCommon().GetShortDateFormat(), QStringLiteral("dd.MM.yyyy")) << "given back on the way out";
}

// A format that already begins with the month is left alone, whatever its letter case or year
// length: "m/D/yy" stays. Others become "M/d/yyyy" for the run, and the format found comes back
// afterwards.
TEST(Application, TheShortDateFormatReadsMonthFirstForTheRunOnly)
{
    struct Row
    {
        const char *found;
        const char *during;
    };
    for (const Row &row : {Row{"MM/dd/yyyy", "MM/dd/yyyy"}, Row{"m/D/yy", "m/D/yy"}, Row{"dd.MM.yyyy", "M/d/yyyy"},
                           Row{"yyyy-MM-dd", "M/d/yyyy"}}) {
        SCOPED_TRACE(row.found);
        RecordingNavigation navigation;
        CCommon common;
        common.SetShortDateFormat(QString::fromLatin1(row.found));
        // Main() is not called, so no folder or database is needed and the path need not exist.
        Application app(QStringLiteral("/nowhere/Corbalt"), navigation);
        app.SetUSShortDateFormat();
        EXPECT_EQ(common.GetShortDateFormat(), QString::fromLatin1(row.during));
        app.RestoreShortDateFormat();
        EXPECT_EQ(common.GetShortDateFormat(), QString::fromLatin1(row.found));
    }
}

// The extra text goes straight after the first line, ahead of the blank line and the closing
// advice; without it the two parts simply follow each other. The title here carries no login name,
// unlike that of a refused start.
TEST(Application, TheRefusalMessageTakesItsExtraText)
{
    PromptRecorder prompts;
    RecordingNavigation navigation;
    Application app(QStringLiteral("/nowhere/Corbalt"), navigation);
    app.ShowAccessDenied();
    app.ShowAccessDenied(Permissions::kGamesBegunExtra);
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts().at(0).text,
              QStringLiteral("You do not have the necessary permissions to perform this function. \r\n\r\n"
                             "Please contact the sportsbook manager for assistance."));
    EXPECT_EQ(prompts.prompts().at(1).text,
              QStringLiteral("You do not have the necessary permissions to perform this function. \r\nYou are not "
                             "allowed to delete wagers that contain games that have begun.\r\n\r\n"
                             "Please contact the sportsbook manager for assistance."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Access Denied"));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
}

namespace {

// Rights are held from the start and change when RefreshUserRights() is called, not when the
// tables do. If the user can no longer be found, the refresh leaves him with no rights and tells
// him so.
TEST_P(ApplicationTest, RightsAreReadAgainAfterTheUsersListAndAreNoneOnceTheUserIsGone)
{
    PromptRecorder prompts;
    const qint32 role = addRole(QStringLiteral("Scores desk"), 1, {kViewOnlyScores});
    addUser(QStringLiteral("desk"), role);
    setMode(QStringLiteral("MultiUser"));
    Application &app = start(QStringLiteral("desk"));
    ASSERT_EQ(m_started, Application::Start::MainMenu);
    exec(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"), {role, kReportingFunction});
    // The grant is already stored, but the rights held in memory are still the old ones.
    EXPECT_FALSE(app.HasPermission(Permissions::kReports));
    app.RefreshUserRights();
    EXPECT_TRUE(app.HasPermission(Permissions::kReports));
    EXPECT_TRUE(prompts.empty());

    // His own role deleted, and he with it: no right for the rest of the run, and he is told.
    CRole roles;
    roles.SetActiveConnection(db());
    roles.GetRoles(0); // the manager's list of roles
    // Deleting the role takes the desk user with it, so the refresh below finds neither.
    roles.Delete(role);
    app.RefreshUserRights();
    EXPECT_FALSE(app.HasPermission(Permissions::kScores));
    EXPECT_FALSE(app.HasPermission(Permissions::kReports));
    // One message comes from the refresh; the two permission checks after it answer no without a
    // prompt of their own.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Access Denied"));
}

} // namespace

namespace {

// The started program's writes are its user's: once the manager disables him they are refused.
// A restore on another computer is told once, after the connection was opened again.
TEST_P(ApplicationTest, WritesAreTheUsersAndARestoreIsToldOnce)
{
    PromptRecorder prompts;
    addUser(QStringLiteral("desk"), addRole(QStringLiteral("Desk"), 1, {kReportingFunction}));
    setMode(QStringLiteral("MultiUser"));
    Application &app = start(QStringLiteral("desk"));
    ASSERT_EQ(m_started, Application::Start::MainMenu);
    const Platform::Connection connection = app.oCorbalt().ActiveConnection();
    // Takes a fresh read mark at every call, so a refusal below comes from the user being disabled
    // and not from an outdated mark.
    const auto write = [&connection] {
        BookWrite write(connection, QStringLiteral("Save"), WriteGuard::ReadMark(connection));
    };
    write();
    // Done on the test's connection, as the manager would from elsewhere; the program is not told
    // and still must refuse the next write.
    exec(QStringLiteral("UPDATE \"user\" SET Active = 0 WHERE UserID = 'desk'"));
    EXPECT_THROW(write(), CorbaltError);

    EXPECT_FALSE(app.TellOfRestore());
    // Moves the marks in the product database without restoring anything; that is enough for the
    // program to see a restored book. The call before it shows that unmoved marks tell nothing.
    exec(Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(db())));
    EXPECT_TRUE(app.TellOfRestore());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, WriteGuard::RestoredNoticeText());
    // The restore was this account's own: no other computer is named.
    EXPECT_FALSE(prompts.last().text.contains(QStringLiteral("computer"))) << prompts.last().text.toStdString();
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);
    // Telling once also takes note of the new marks, so the same restore is not told again.
    EXPECT_FALSE(app.TellOfRestore());
}

// A restore from Database Maintenance on another computer (the server's engine, as its screen runs
// it) ends this computer's session while it sits idle. The clerk's first action afterwards opens the
// connection again; once it is done he is told of the restore, once. A first action that saves or
// deletes from a screen read before the restore is refused for the restore, which tells it already.
// A clerk who acts while the restore runs, after it ended his session, reads the book as it was and
// is told nothing yet: he is told after his first action once the restore is done.
TEST_P(ApplicationTest, ARestoreOnAnotherComputerIsToldOnceAtTheFirstActionAfterIt)
{
    // With a file database there is no server session for a restore to end.
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "only a server's restore ends another computer's session";
    enum class First { Read, Save, Delete };
    const struct
    {
        const char *name;
        First first;
        bool actsDuringTheRestore;
        bool told;
    } rows[] = {
        {"a list read", First::Read, false, true},
        {"a save of a player read before", First::Save, false, false},
        {"a delete from a list read before", First::Delete, false, false},
        {"a list read while the restore runs, then one after it", First::Read, true, true},
    };
    // Added before the backup, so every restore brings her back under the same id and the alias
    // "Ann", even though each row ends by renaming her to "Anne".
    const qint32 ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const Platform::ServerLogin login = database().serverLogin();
    QTemporaryDir dumps;
    // Gives the manager a link of his own to the same server database, opened anew through this
    // function, as if from a second computer.
    TestLink managerLink([login] { return Platform::Connection::OpenPostgreSQL(login, &Schema::Catalogue()); });
    Backup::ServerDbMaintenance manager(dumps.path(), login, QStringLiteral("Corbalt"), managerLink);
    // Taken once, ahead of the loop; all rows restore this same point.
    const Backup::RestorePoint point =
        manager.Backup({QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QStringLiteral("the morning")});

    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        PromptRecorder prompts;
        Application &app = start();
        ASSERT_EQ(m_started, Application::Start::MainMenu);
        // Works on the program's own connection, not db(), because that is the session the restore
        // ends and the next action has to open again.
        CPlayer screen;
        screen.SetActiveConnection(app.oCorbalt().ActiveConnection());
        // A save needs the one player's record loaded, while the other cases start from the whole
        // list, which 0 asks for. This read comes before the restore, so it is what makes the
        // later save or delete outdated.
        ASSERT_TRUE(screen.GetPlayers(row.first == First::Save ? ann : 0));

        // Runs inside Restore(), after the sessions were ended and before the book is replaced.
        // The clerk's read must work there and still bring no notice.
        managerLink.whenClosed = [&] {
            if (!row.actsDuringTheRestore)
                return;
            EXPECT_TRUE(screen.GetPlayers(0));
            // The notice comes through the event loop, so without this the check for no prompt
            // would prove nothing.
            QCoreApplication::processEvents();
            EXPECT_TRUE(prompts.empty()) << "nothing restored yet";
        };
        manager.Restore(point, {QDateTime(QDate(2026, 12, 14), QTime(9, 5)), QString()});
        // The hook refers to this row's screen and prompts, while managerLink lives on to the next
        // row; it must be emptied before they go.
        managerLink.whenClosed = {};

        // Stays empty if nothing is thrown, so one comparison below covers both the read that
        // works and the writes that are refused.
        QString refusal;
        try {
            switch (row.first) {
            case First::Read:
                EXPECT_TRUE(screen.GetPlayers(0));
                break;
            case First::Save:
                screen.rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("Anne"));
                screen.Save();
                break;
            case First::Delete:
                screen.Delete(ann);
                break;
            }
        } catch (const CorbaltError &e) {
            refusal = e.Description();
        }
        EXPECT_EQ(refusal, row.first == First::Read ? QString() : WriteGuard::RestoredText());
        // The notice waits in the event queue until the action has returned, so it cannot break
        // into a read halfway.
        EXPECT_TRUE(prompts.empty()) << "not before the action is done";
        QCoreApplication::processEvents();
        const QList<PromptRecorder::Prompt> told = prompts.prompts();
        // Stops the test on a wrong count, which also guards the access to told[0] below.
        ASSERT_EQ(told.size(), row.told ? 1 : 0);
        if (row.told) {
            EXPECT_EQ(told[0].title, QStringLiteral("Book Restored"));
            EXPECT_EQ(told[0].text, WriteGuard::RestoredNoticeText());
            EXPECT_EQ(told[0].style, MsgBox::Exclamation);
        }

        // The screens opened again read and write the restored book, and nothing is told again.
        ASSERT_TRUE(screen.GetPlayers(ann));
        // After a new read the same change that was refused as outdated goes through.
        screen.rstData().SetValue(QStringLiteral("Alias"), QStringLiteral("Anne"));
        EXPECT_TRUE(screen.Save());
        QCoreApplication::processEvents();
        // Compared with the earlier count, not with zero, as the read cases have already recorded
        // their one notice.
        EXPECT_EQ(prompts.prompts().size(), told.size());
        app.ExitSequence();
    }
}

} // namespace
