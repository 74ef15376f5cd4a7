/*
 * Tests how CCorbalt opens, refuses and compacts the product database. The opening tests work on
 * database files in temporary folders or on a server address, and expect a failure to arrive as a
 * CorbaltError with a given number. Several also check that a refused database is not left open.
 * The parameterized suites at the end take their connection from the fixture and run the version
 * check and the compaction on both back-ends. Tests of the server login change QSettings and the
 * environment, which outlast a single test, so they clear those entries when they finish.
 */
#include "business/datacore/CCorbalt.h"
#include "business/datacore/ProductConnection.h"
#include "common/CCommon.h"
#include "dbtools/install/Installer.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "business/datacore/modCorbalt.h"
#include "testing/DbFixture.h"

#include <QSettings>
#include <QSqlDatabase>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Corbalt;

namespace {

// Notes which servers are asked about and reports each as running, so a test can tell whether the
// service was consulted without touching a real one. The other calls return fixed answers and
// leave no trace in the list.
class RecordingService final : public Platform::DatabaseService
{
public:
    QStringList asked;
    Platform::ServiceStatus Status(const QString &server) override
    {
        asked << server;
        return Platform::ServiceStatus::Running;
    }
    bool Start(const QString &) override { return true; }
    bool Stop(const QString &) override { return true; }
    bool Pause(const QString &) override { return false; }
    bool Continue(const QString &) override { return false; }
    bool SetAutoStart(const QString &, bool) override { return true; }
};

// Number, source and description must match exactly. A call that returns normally is reported as a
// failure, and an exception of another type passes through and fails the test.
void expectError(const std::function<void()> &call, std::uint32_t number, const QString &source,
                 const QString &description)
{
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), number);
        EXPECT_EQ(e.Source(), source);
        EXPECT_EQ(e.Description(), description);
    }
}

} // namespace

TEST(CCorbalt, ABlankDataSourceIsAnInvalidLogin)
{
    const QString text = QStringLiteral("Invalid Corbalt username/password supplied.");
    // The blank source has to be refused in the same words for the embedded file and for the
    // server.
    for (bool clientServer : {false, true}) {
        CCorbalt corbalt;
        expectError([&] { corbalt.OpenConnection(QStringLiteral("  "), QStringLiteral("pw"), clientServer); },
                    kInvalidLogin, QStringLiteral("Open Connection"), text);
    }
}

TEST(CCorbalt, AMissingEmbeddedDatabaseIsReportedAndNeverCreated)
{
    QTemporaryDir folder;
    // The data source is a folder with its closing slash, and the error text repeats it unchanged;
    // the file name Corbalt.db is not part of it.
    const QString dataSource = folder.path() + QLatin1Char('/');
    CCorbalt corbalt;
    expectError([&] { corbalt.OpenConnection(dataSource, QStringLiteral("pw")); }, kDatabaseNotFound,
                QStringLiteral("Open Connection"),
                QStringLiteral("Could not find Corbalt database.\r\n\r\nData Source = ") + dataSource);
    // SQLite creates a missing file when it opens one for writing, so the absence of the file has
    // to be checked as well as the error.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Corbalt.db"))));

    // The failed attempt is held: a second one does nothing until the connection is closed.
    Install::InstallLocal(folder.filePath(QStringLiteral("Corbalt.db")), Schema::Database::Product);
    corbalt.OpenConnection(dataSource, QStringLiteral("pw"));
    EXPECT_FALSE(corbalt.ActiveConnection().IsOpen());
    // Closing clears the held failure even though nothing was open, and the same folder can then
    // be opened.
    corbalt.CloseConnection();
    corbalt.OpenConnection(dataSource, QString()); // the embedded file asks for no password
    EXPECT_TRUE(corbalt.ActiveConnection().IsOpen());
    const Platform::Connection first = corbalt.ActiveConnection();
    // An open connection is kept whatever source is asked for next. The folder named here would
    // raise an error if it were tried, and the unchanged Qt connection name shows that nothing was
    // reopened.
    corbalt.OpenConnection(QStringLiteral("/elsewhere/"), QStringLiteral("pw"));
    EXPECT_EQ(corbalt.ActiveConnection().database().connectionName(), first.database().connectionName());
}

TEST(CCorbalt, AnotherProgramsFileIsRefusedAndNotLeftOpen)
{
    QTemporaryDir folder;
    {
        Platform::Connection other =
            Platform::Connection::CreateSQLite(folder.filePath(QStringLiteral("Corbalt.db")), nullptr);
        // SQLite keeps application_id in the file's header for programs to mark their own files;
        // setting it makes this a valid database that belongs to something else.
        Platform::Command(other).Execute(QStringLiteral("PRAGMA application_id = 12345"));
        Platform::Command(other).Execute(QStringLiteral("CREATE TABLE Foreign1 (x INTEGER)"));
        other.Close();
    }
    // Qt registers connections by name for the whole process. The count is taken after the setup
    // connection is closed, so a higher number at the end means the refused open left its own
    // behind.
    const int before = QSqlDatabase::connectionNames().size();
    CCorbalt corbalt;
    try {
        corbalt.OpenConnection(folder.path() + QLatin1Char('/'), QStringLiteral("pw"));
        ADD_FAILURE() << "another program's file was opened";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kOpenConnectionFailed);
    }
    EXPECT_FALSE(corbalt.ActiveConnection().IsOpen());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
}

TEST(CCorbalt, AWrongServerPasswordIsAnInvalidLoginAndNeverShown)
{
    CORBALT_REQUIRE_POSTGRES();
    const Platform::ServerLogin admin = Testing::PostgresAdminLogin();
    // The login name is read from this setting. With a user the server knows, the password is the
    // one thing wrong.
    QSettings().setValue(QStringLiteral("Database/ServerLogin"), admin.user);
    const QString secret = QStringLiteral("not-the-password-42");
    const QString address = QStringLiteral("%1:%2").arg(admin.host).arg(admin.port);
    // Opened on the spot, and begun early on a thread of its own (as the program starts).
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "begun early" : "on the spot");
        CCorbalt corbalt;
        // This call stands outside the try, so a failure of the early attempt must not escape
        // here; it has to wait and come out of OpenConnection.
        if (early)
            corbalt.BeginOpenConnection(address, secret, true);
        try {
            corbalt.OpenConnection(address, secret, true);
            ADD_FAILURE() << "a wrong password was accepted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kInvalidLogin);
            EXPECT_FALSE(e.Description().contains(secret));
            // The text of what() is checked apart from the description, since it is built
            // separately and could carry the password on its own.
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
        }
        EXPECT_FALSE(corbalt.ActiveConnection().IsOpen());
    }
    QSettings().remove(QStringLiteral("Database/ServerLogin"));
}

TEST(CCorbalt, AClusterOfThisComputerIsBroughtUpFirst)
{
    auto service = std::make_shared<RecordingService>();
    const QString here = CCommon().GetComputerName();
    {
        CCorbalt corbalt(std::make_shared<CSQL>(service, 0));
        // The host is given in lower case to show that this computer is recognized whatever the
        // case of its name. The open still fails, but the service must have been asked before
        // that.
        EXPECT_THROW(corbalt.OpenConnection(here.toLower() + QStringLiteral("\\15/main"), QStringLiteral("pw"), true),
                     CorbaltError); // no server listens there in the test
    }
    // Comparing the whole list also proves that the service was asked just once, and with the data
    // source as the caller wrote it.
    EXPECT_EQ(service->asked, QStringList{here.toLower() + QStringLiteral("\\15/main")});

    service->asked.clear();
    // Neither source may reach the service: the first names a cluster on another host, the second
    // an address and port without a cluster, although that address is this computer's.
    for (const QString &source : {QStringLiteral("otherhost\\15/main"), QStringLiteral("127.0.0.1:1")}) {
        CCorbalt corbalt(std::make_shared<CSQL>(service, 0));
        EXPECT_THROW(corbalt.OpenConnection(source, QStringLiteral("pw"), true), CorbaltError);
    }
    EXPECT_TRUE(service->asked.isEmpty());
}

// Without a password of its own the server login takes libpq's: PGPASSWORD here. The test
// cluster has no database "corbalt", so a login that got in hears that the database is missing.
TEST(CCorbalt, AnEmptyServerPasswordIsLeftToLibpq)
{
    CORBALT_REQUIRE_POSTGRES();
    const Platform::ServerLogin admin = Testing::PostgresAdminLogin();
    QSettings().setValue(QStringLiteral("Database/ServerLogin"), admin.user);
    const QString address = QStringLiteral("%1:%2").arg(admin.host).arg(admin.port);
    QTemporaryDir home;
    // Points libpq at a password file that does not exist, so one belonging to the user who runs
    // the tests cannot supply a password and spoil the second row.
    qputenv("PGPASSFILE", QFile::encodeName(home.filePath(QStringLiteral("none"))));
    struct Row
    {
        const char *name;
        QByteArray pgpassword;
        std::uint32_t expected;
    };
    // The two error numbers show how far the login got: a missing database is reported after the
    // server let the user in, an invalid login before that.
    const Row rows[] = {
        {"PGPASSWORD set", admin.password.toUtf8(), kDatabaseNotFound},
        {"no password anywhere", QByteArray(), kInvalidLogin},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The second row has to remove the variable, or the password set for the first row would
        // still be in force.
        if (row.pgpassword.isEmpty())
            qunsetenv("PGPASSWORD");
        else
            qputenv("PGPASSWORD", row.pgpassword);
        CCorbalt corbalt;
        try {
            corbalt.OpenConnection(address, QString(), true);
            ADD_FAILURE() << "opened a database the cluster does not have";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), row.expected) << e.what();
        }
    }
    qunsetenv("PGPASSWORD");
    qunsetenv("PGPASSFILE");
    QSettings().remove(QStringLiteral("Database/ServerLogin"));
}

TEST(CCorbalt, ADatabaseOfAnotherSchemaVersionIsRefusedAndNotLeftOpen)
{
    struct Row
    {
        const char *name;
        const char *change;
        const char *says;
    };
    // Both statements are bound to the latest version plus one. If the latest is 7, the first adds
    // a row for 8, and the second deletes from 8 - 1 = 7 upwards, leaving 6 as the highest.
    const Row rows[] = {
        {"newer", "INSERT INTO SchemaVersion (Version, AppliedAt) VALUES (?, CURRENT_TIMESTAMP)",
         "newer than this program"},
        {"older", "DELETE FROM SchemaVersion WHERE Version >= ? - 1", "Run the installer"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Corbalt.db"));
        Install::InstallLocal(file, Schema::Database::Product);
        {
            Platform::Connection connection = Platform::Connection::OpenSQLite(file, nullptr);
            Platform::Command(connection).Execute(QString::fromLatin1(row.change),
                                                  QVariantList{Schema::LatestVersion(Schema::Database::Product) + 1});
            // The change is made over a connection of its own, closed before the count below, so
            // that it does not figure in the comparison.
            connection.Close();
        }
        const int before = QSqlDatabase::connectionNames().size();
        CCorbalt corbalt;
        try {
            corbalt.OpenConnection(folder.path() + QLatin1Char('/'), QString());
            ADD_FAILURE() << "opened";
        } catch (const CorbaltError &e) {
            // OpenConnection gives both cases the same number, so the text alone tells the user
            // whether the program or the database is behind.
            EXPECT_EQ(e.Number(), kOpenConnectionFailed);
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(row.says))) << e.what();
        }
        EXPECT_FALSE(corbalt.ActiveConnection().IsOpen());
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
    }
}

namespace {
class ProductDatabaseTest : public Testing::BackendTest
{
};
} // namespace

// The checks of the one opener, on either back-end: a server database that was never migrated
// sends the user to the installer as an old one does.
TEST_P(ProductDatabaseTest, OnlyADatabaseAtThisProgramsVersionPasses)
{
    // The fixture's database is at the current version, which makes this the passing case before
    // the same database is altered twice.
    EXPECT_NO_THROW(CheckProductDatabase(db()));
    Platform::Command command(db());
    const int latest = Schema::LatestVersion(Schema::Database::Product);
    command.Execute(QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) VALUES (?, CURRENT_TIMESTAMP)"),
                    QVariantList{latest + 1});
    try {
        CheckProductDatabase(db());
        ADD_FAILURE() << "a newer database passed";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kSchemaTooNew);
    }
    // Dropping the table also removes the newer version added above, so the second check meets a
    // database without any version record and must call it too old rather than fail on the missing
    // table.
    command.Execute(QStringLiteral("DROP TABLE SchemaVersion"));
    try {
        CheckProductDatabase(db());
        ADD_FAILURE() << "a database never set up passed";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kSchemaTooOld);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("installer"))) << e.what();
    }
}

CORBALT_INSTANTIATE_BACKENDS(ProductDatabaseTest);

namespace {
class PackTablesTest : public Testing::BackendTest
{
};
} // namespace

TEST_P(PackTablesTest, ARefusedStatementIsSkippedQuietly)
{
    CCorbalt corbalt;
    // Hands over the fixture's open connection, so OpenConnection and its checks play no part in
    // these tests.
    corbalt.SetActiveConnection(db());
    EXPECT_NO_THROW(corbalt.PackTables(backend() == Platform::Backend::PostgreSQL));
    {
        // Compaction cannot run inside a transaction: every statement is refused.
        Platform::TransactionGuard transaction(db());
        // On PostgreSQL the first refusal also aborts the transaction, so the statements after it
        // fail too; PackTables has to swallow those as well.
        EXPECT_NO_THROW(corbalt.PackTables(backend() == Platform::Backend::PostgreSQL));
    }
    EXPECT_TRUE(db().IsOpen());
}

// Compaction runs on both back-ends: SQLite gives its free pages back, PostgreSQL vacuums each of
// the tables the book grows and shrinks.
TEST_P(PackTablesTest, CompactsTheDatabase)
{
    CCorbalt corbalt;
    corbalt.SetActiveConnection(db());
    Platform::Command run(db());
    if (backend() == Platform::Backend::SQLite) {
        // 200 values of 200 characters come to about 40,000 characters, several times SQLite's
        // usual page size, so deleting the rows frees whole pages rather than gaps within one.
        for (int i = 0; i < 200; ++i)
            run.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                        QVariantList{QStringLiteral("Pack%1").arg(i), QString(200, QLatin1Char('x'))});
        run.Execute(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" LIKE 'Pack%'"));
        const QString freePages = QStringLiteral("SELECT freelist_count FROM pragma_freelist_count()");
        // Without free pages at this point, the zero after PackTables would prove nothing.
        ASSERT_GT(run.ExecuteScalar(freePages).toInt(), 0);
        corbalt.PackTables(false);
        EXPECT_EQ(run.ExecuteScalar(freePages).toInt(), 0);
    } else {
        corbalt.PackTables(true);
        // PostgreSQL sets last_vacuum for a VACUUM that was asked for and records autovacuum in
        // another column, so background work cannot satisfy this check. The names are in lower
        // case, as the server stores unquoted ones, and all seven must be counted.
        EXPECT_EQ(run.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_user_tables WHERE last_vacuum IS NOT "
                                                   "NULL AND relname IN ('picks', 'wager', 'linesoddsh', 'linesodds', "
                                                   "'schedule', 'periodscore', 'season')"))
                      .toInt(),
                  7);
    }
}

CORBALT_INSTANTIATE_BACKENDS(PackTablesTest);
