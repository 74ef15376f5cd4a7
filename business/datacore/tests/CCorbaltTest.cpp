#include "business/datacore/CCorbalt.h"
#include "business/datacore/ProductConnection.h"
#include "common/CCommon.h"
#include "dbtools/install/Installer.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "business/accounts/PasswordHash.h"
#include "business/datacore/modCorbalt.h"
#include "testing/DbFixture.h"
#include "testing/ListBoxRecorder.h"

#include <QSettings>
#include <QSqlDatabase>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Corbalt;

namespace {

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
    for (bool clientServer : {false, true}) {
        CCorbalt corbalt;
        expectError([&] { corbalt.OpenConnection(QStringLiteral("  "), QStringLiteral("pw"), clientServer); },
                    kInvalidLogin, QStringLiteral("Open Connection"), text);
    }
}

TEST(CCorbalt, AMissingEmbeddedDatabaseIsReportedAndNeverCreated)
{
    QTemporaryDir folder;
    const QString dataSource = folder.path() + QLatin1Char('/');
    CCorbalt corbalt;
    expectError([&] { corbalt.OpenConnection(dataSource, QStringLiteral("pw")); }, kDatabaseNotFound,
                QStringLiteral("Open Connection"),
                QStringLiteral("Could not find Corbalt database.\r\n\r\nData Source = ") + dataSource);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Corbalt.db"))));

    // The failed attempt is held: a second one does nothing until the connection is closed.
    Install::InstallLocal(folder.filePath(QStringLiteral("Corbalt.db")), Schema::Database::Product);
    corbalt.OpenConnection(dataSource, QStringLiteral("pw"));
    EXPECT_FALSE(corbalt.ActiveConnection().IsOpen());
    corbalt.CloseConnection();
    corbalt.OpenConnection(dataSource, QString()); // the embedded file asks for no password
    EXPECT_TRUE(corbalt.ActiveConnection().IsOpen());
    const Platform::Connection first = corbalt.ActiveConnection();
    corbalt.OpenConnection(QStringLiteral("/elsewhere/"), QStringLiteral("pw"));
    EXPECT_EQ(corbalt.ActiveConnection().database().connectionName(), first.database().connectionName());
}

TEST(CCorbalt, AnotherProgramsFileIsRefusedAndNotLeftOpen)
{
    QTemporaryDir folder;
    {
        Platform::Connection other =
            Platform::Connection::CreateSQLite(folder.filePath(QStringLiteral("Corbalt.db")), nullptr);
        Platform::Command(other).Execute(QStringLiteral("PRAGMA application_id = 12345"));
        Platform::Command(other).Execute(QStringLiteral("CREATE TABLE Foreign1 (x INTEGER)"));
        other.Close();
    }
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
    QSettings().setValue(QStringLiteral("Database/ServerLogin"), admin.user);
    CCorbalt corbalt;
    const QString secret = QStringLiteral("not-the-password-42");
    try {
        corbalt.OpenConnection(QStringLiteral("%1:%2").arg(admin.host).arg(admin.port), secret, true);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kInvalidLogin);
        EXPECT_FALSE(e.Description().contains(secret));
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
    }
    QSettings().remove(QStringLiteral("Database/ServerLogin"));
}

TEST(CCorbalt, AClusterOfThisComputerIsBroughtUpFirst)
{
    auto service = std::make_shared<RecordingService>();
    const QString here = CCommon().GetComputerName();
    {
        CCorbalt corbalt(std::make_shared<CSQL>(service, 0));
        EXPECT_THROW(corbalt.OpenConnection(here.toLower() + QStringLiteral("\\15/main"), QStringLiteral("pw"), true),
                     CorbaltError); // no server listens there in the test
    }
    EXPECT_EQ(service->asked, QStringList{here.toLower() + QStringLiteral("\\15/main")});

    service->asked.clear();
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
    qputenv("PGPASSFILE", QFile::encodeName(home.filePath(QStringLiteral("none"))));
    struct Row
    {
        const char *name;
        QByteArray pgpassword;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {"PGPASSWORD set", admin.password.toUtf8(), kDatabaseNotFound},
        {"no password anywhere", QByteArray(), kInvalidLogin},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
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
            connection.Close();
        }
        const int before = QSqlDatabase::connectionNames().size();
        CCorbalt corbalt;
        try {
            corbalt.OpenConnection(folder.path() + QLatin1Char('/'), QString());
            ADD_FAILURE() << "opened";
        } catch (const CorbaltError &e) {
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
    corbalt.SetActiveConnection(db());
    EXPECT_NO_THROW(corbalt.PackTables(backend() == Platform::Backend::PostgreSQL));
    {
        // Compaction cannot run inside a transaction: every statement is refused.
        Platform::TransactionGuard transaction(db());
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
        for (int i = 0; i < 200; ++i)
            run.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                        QVariantList{QStringLiteral("Pack%1").arg(i), QString(200, QLatin1Char('x'))});
        run.Execute(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" LIKE 'Pack%'"));
        const QString freePages = QStringLiteral("SELECT freelist_count FROM pragma_freelist_count()");
        ASSERT_GT(run.ExecuteScalar(freePages).toInt(), 0);
        corbalt.PackTables(false);
        EXPECT_EQ(run.ExecuteScalar(freePages).toInt(), 0);
    } else {
        corbalt.PackTables(true);
        EXPECT_EQ(run.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_user_tables WHERE last_vacuum IS NOT "
                                                   "NULL AND relname IN ('picks', 'wager', 'linesoddsh', 'linesodds', "
                                                   "'schedule', 'periodscore', 'season')"))
                      .toInt(),
                  7);
    }
}

CORBALT_INSTANTIATE_BACKENDS(PackTablesTest);

namespace {

class GetDataTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        Testing::BackendTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            corbalt.SetActiveConnection(db());
    }
    void run(const QString &sql) { Platform::Command(db()).Execute(sql); }

    CCorbalt corbalt;
};

} // namespace

// Lists come in their display order: SortOrder, sports by name without regard to case.
TEST_P(GetDataTest, EachKindListsItsRowsInOrderIntoTheBox)
{
    run(QStringLiteral("UPDATE Unit SET SortOrder = 0 WHERE Unit = 'Euro'"));
    run(QStringLiteral("INSERT INTO Sport (Sport, Editable, Active, Reverse) VALUES ('archery', 1, 1, 0)"));
    struct Case
    {
        GetDataType kind;
        QVariant id;
        QStringList items;
        qint32 firstKey;
    };
    const QStringList sports{"archery", "MLB Baseball", "MLS Soccer", "NBA Basketball", "NCAA Basketball",
                             "NCAA Football", "NFL Football", "NFL Pre-Season", "NHL Hockey", "WNBA Basketball"};
    const Case cases[] = {
        {Unit, {}, {"Euro", "Unit", "Dollar", "Pound"}, 3},
        {AllBetTypes, {}, {"Straight Wager", "Parlay", "Teaser", "Round Robin", "Reverse", "If Win Wager",
                           "If Action Wager", "Future"}, 1},
        {CustomBetType, {}, {"Parlay", "Teaser"}, 2},
        {VigOdds, {}, {"-130", "-125", "-120", "-115", "-110", "-105", "EVEN"}, 1},
        {BetStyle, {}, {"Point Spread", "Money Line", "Point Spread & Money Line", "Future"}, 1},
        {BetStyle, 3, {"Point Spread & Money Line"}, 3},
        {BetStyle, QStringLiteral("2"), {"Money Line"}, 2},
        {Sport, {}, sports, 0},
        {ParlayTeaserOdds, {}, {"-120", "-110", "EVEN", "+120", "+150", "+180", "13/5", "6/1", "12/1", "25/1",
                                "40/1", "75/1", "150/1", "300/1", "500/1"}, 3},
        {MoneyLineOdds, {}, {"-130", "-125", "-120", "-115", "-110", "-105", "EVEN", "+105", "+110", "+120",
                             "+150"}, 1},
        {OverUnder, {}, {"Over", "Under"}, 1},
        {WagerResult, {}, {"Pending", "Player Won", "Player Lost", "No Action"}, 1},
        {WagerResult, 4, {"No Action"}, 4},
        {Over, {}, {"Over"}, 1},
        {Under, {}, {"Under"}, 2},
        {OverUnderDesc, 2, {"Under"}, 2},
        {Parlay, {}, {"Parlay"}, 2},
        {Teaser, {}, {"Teaser"}, 3},
        {Reverse, {}, {"Reverse"}, 5},
        {IfWinWager, {}, {"If Win Wager"}, 6},
        {IfActionWager, {}, {"If Action Wager"}, 7},
        {RoundRobin, {}, {"Round Robin"}, 4},
        {Download, {}, {"Lines", "Scores", "Schedule", "Archive", "Translation", "DownloadSites"}, 1},
        {GameSort, {}, {"Game Date/Time", "Rotation #"}, 1},
        {ReverseLossPush, {}, {"No Action", "Player Loses"}, 11},
        {ReverseBetStyle, {}, {"Point Spread", "Total Points (O/U)", "Money Line", "Future"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, id %2").arg(int(c.kind)).arg(c.id.toString()).toStdString());
        Testing::ListBoxRecorder box;
        box.AddItem(QStringLiteral("stale"));
        Platform::Recordset rst = corbalt.GetData(c.kind, &box, c.id);
        EXPECT_EQ(box.items, c.items);
        EXPECT_EQ(rst.RecordCount(), c.items.size());
        ASSERT_FALSE(box.data.isEmpty());
        if (c.firstKey != 0) {
            EXPECT_EQ(box.data.first(), c.firstKey);
        }
        EXPECT_EQ(rst.Field(0).Value().toInt(), box.data.first());
    }
    // Without a box the rows are only read.
    EXPECT_EQ(corbalt.GetData(Week).RecordCount(), 25);
}

TEST_P(GetDataTest, KindsWithoutAListOfTheirOwnHereRaiseUnderGetData)
{
    struct Case
    {
        GetDataType kind;
        QVariant id;
        const char *says;
    };
    const Case cases[] = {
        {Team, {}, "key of its sport"},
        {GameDates, {}, "key of its season"},
        {WagerCustomBet, QStringLiteral("x"), "key of its season"},
        {IfWager, {}, "27"},
        {GetDataType(10), {}, "10"},
        {OverUnderDesc, {}, "key"},
        {BetStyle, QStringLiteral("two"), "mismatch"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        try {
            corbalt.GetData(c.kind, nullptr, c.id);
            ADD_FAILURE() << "a list came back";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Source(), QStringLiteral("Get Data"));
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(c.says), Qt::CaseInsensitive)) << e.what();
        }
    }
    CCorbalt closed;
    EXPECT_THROW(closed.GetData(Unit), CorbaltError);
}

CORBALT_INSTANTIATE_BACKENDS(GetDataTest);

// The seal of the opening: a clear-text password an older embedded book carried over is hashed
// before anyone asks for it.
TEST(CCorbalt, OpeningABookHashesACarriedPassword)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Corbalt.db"));
    Install::InstallLocal(file, Schema::Database::Product);
    {
        Platform::Connection connection = Platform::Connection::OpenSQLite(file, nullptr);
        Platform::Command(connection).Execute(QStringLiteral("UPDATE Manager SET PasswordHash = 'plain$Kept'"));
        connection.Close();
    }
    PasswordHash::SetIterations(1000); // the count is not what this test is about
    CCorbalt corbalt;
    corbalt.OpenConnection(folder.path() + QLatin1Char('/'), QString());
    PasswordHash::SetIterations(0);
    const QString stored = Platform::Command(corbalt.ActiveConnection())
                               .ExecuteScalar(QStringLiteral("SELECT PasswordHash FROM Manager"))
                               .toString();
    EXPECT_TRUE(PasswordHash::Matches(stored, QStringLiteral("kept"))) << stored.toStdString();
    corbalt.CloseConnection();
}
