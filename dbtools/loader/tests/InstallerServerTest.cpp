// The installer's databases on a PostgreSQL server: restored from dumps under a temporary name,
// checked and renamed into place, existing ones kept.

#include "common/CCommon.h"
#include "dbtools/backup/DbMaintenanceServer.h"
#include "dbtools/install/InstallerCommandLine.h"
#include "dbtools/loader/tests/InstallerFixture.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace Corbalt::Testing {
namespace {

using Platform::Command;
using Platform::Connection;
using Platform::ServerLogin;

TEST(InstallerServerAddress, TheLoginOfADataPath)
{
    // In order: user, password, product database, maker's database.
    Install::ServerNames names{QStringLiteral("owner"), QString(), QStringLiteral("corbalt"), QStringLiteral("qzv")};
    // The blanks around the path and the instance name after the backslash are dropped, and
    // without a port in the path it is 5432.
    const ServerLogin instance = Install::ServerLoginOf(QStringLiteral(" BOOKS\\QZVSYSTEMS "), names, Schema::Database::Maker);
    EXPECT_EQ(instance.host, QStringLiteral("BOOKS"));
    EXPECT_EQ(instance.port, 5432);
    EXPECT_EQ(instance.database, QStringLiteral("qzv"));
    EXPECT_EQ(instance.user, QStringLiteral("owner"));
    // A number after the colon replaces the default port, and the kind of database picks the name:
    // Product gives "corbalt" here, Maker gave "qzv" above.
    const ServerLogin port = Install::ServerLoginOf(QStringLiteral("10.0.0.5:5433"), names, Schema::Database::Product);
    EXPECT_EQ(port.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(port.port, 5433);
    EXPECT_EQ(port.database, QStringLiteral("corbalt"));
}

TEST(InstallerServerAddress, ALoopbackThatDoesNotAnswerIsTriedOnceUnderTheComputersName)
{
    struct Case
    {
        const char *host;
        QStringList answering; // hosts that answer
        QStringList tried;
        const char *reached;   // nullptr: the failure is raised
    };
    // The second name is tried only after a loopback address has failed. In the third case both
    // fail and the error is raised; in the last, "server2" is no loopback, so BOOKS is not tried
    // although it would answer.
    const QList<Case> cases{
        {"127.0.0.1", {"127.0.0.1"}, {"127.0.0.1"}, "127.0.0.1"},
        {"127.0.0.1", {"BOOKS"}, {"127.0.0.1", "BOOKS"}, "BOOKS"},
        {"127.0.0.1", {}, {"127.0.0.1", "BOOKS"}, nullptr},
        {"server2", {"BOOKS"}, {"server2"}, nullptr},
    };
    for (const Case &c : cases) {
        QStringList tried;
        ServerLogin login;
        login.host = QString::fromLatin1(c.host);
        // Takes the place of a real connection: it notes the host first and then fails unless the
        // host is among those answering, so failed tries are listed too.
        const auto open = [&](const ServerLogin &at) {
            tried << at.host;
            if (!c.answering.contains(at.host))
                throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("test"), QStringLiteral("no answer"));
        };
        if (c.reached) {
            EXPECT_EQ(Install::ReachServer(login, QStringLiteral("BOOKS"), open).host, QString::fromLatin1(c.reached));
        } else {
            EXPECT_THROW(Install::ReachServer(login, QStringLiteral("BOOKS"), open), CorbaltError) << c.host;
        }
        // Compares the order and the number of tries, which the returned host alone would not
        // show.
        EXPECT_EQ(tried, c.tried) << c.host;
    }
}

// Opens and closes a connection of its own for each query, so none stays open to hinder the DROP
// DATABASE in TearDown.
QVariant scalar(const ServerLogin &login, const QString &sql)
{
    Connection connection = Connection::OpenPostgreSQL(login, nullptr);
    const QVariant value = Command(connection).ExecuteScalar(sql);
    connection.Close();
    return value;
}

// Runs on the admin login's database, since PostgreSQL cannot drop the database a session is
// connected to.
void adminExecute(const QString &sql)
{
    Connection admin = Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
    Command(admin).Execute(sql);
    admin.Close();
}

// Named by process: the test programs of a run share the cluster.
QString uniqueSuffix()
{
    // The process number keeps programs apart and the counter keeps the calls within one apart:
    // process 4711 gets "4711_1", then "4711_2".
    static int counter = 0;
    return QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// The costly dumps are shared by the suite, while each test gets its own copies of them, its own
// tree and its own database names, so it may spoil a backup or leave a database without touching
// the next test.
class InstallerServer : public ::testing::Test
{
protected:
    // The two dumps are made once: a database of each kind, migrated, the book with one sport.
    static void SetUpTestSuite()
    {
        // Without a server dumps stays null; SetUp asks for the server before it uses them.
        if (!PostgresConfigured())
            return;
        dumps = new QTemporaryDir;
        const QString suffix = uniqueSuffix();
        makeDump(Schema::Database::Product, QStringLiteral("corbalt_src_") + suffix, QStringLiteral("Corbalt.bak"));
        makeDump(Schema::Database::Maker, QStringLiteral("qzv_src_") + suffix, QStringLiteral("QZV.bak"));
    }
    static void TearDownTestSuite()
    {
        delete dumps;
        dumps = nullptr;
    }

    void SetUp() override
    {
        CORBALT_REQUIRE_POSTGRES();
        const QString suffix = uniqueSuffix();
        const ServerLogin admin = PostgresAdminLogin();
        names = {admin.user, admin.password, QStringLiteral("corbalt_i_") + suffix, QStringLiteral("qzv_i_") + suffix};
        // Copies, because some tests overwrite or replace a backup in this folder.
        for (const QString &file : {QStringLiteral("Corbalt.bak"), QStringLiteral("QZV.bak")})
            ASSERT_TRUE(QFile::copy(dumps->filePath(file), bak.filePath(file)));
        line.sBakPath = bak.path() + QLatin1Char('/');
        // The product's server named as an instance, as the program's own INI files name it.
        const QString server = QStringLiteral("%1:%2").arg(admin.host).arg(admin.port);
        QFile ini(QDir(root.path()).filePath(QStringLiteral("QZVSystems.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[QZV Systems]\r\nDataPath=%1\r\n[Corbalt]\r\nDataPath=%1\\QZVSYSTEMS\r\n").arg(server).toUtf8());
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp ended early. The names are then empty, and the
        // search would become LIKE '%', which matches every database of the server, all to be
        // dropped below.
        if (names.productDatabase.isEmpty())
            return;
        for (const QString &name : databasesOfThisTest())
            adminExecute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(name));
    }

    // The source database lives only as long as it takes to fill and dump it. AddKeptSport closes
    // the connection it is given, which matters because PostgreSQL refuses to drop a database that
    // still has sessions.
    static void makeDump(Schema::Database database, const QString &name, const QString &file)
    {
        ServerLogin source = PostgresAdminLogin();
        source.database = name;
        adminExecute(QStringLiteral("CREATE DATABASE \"%1\"").arg(source.database));
        Install::InstallServer(source, database);
        // The sport marks a book as restored from the dump; a book made by the scripts alone would
        // not have it from here.
        if (database == Schema::Database::Product)
            AddKeptSport(Connection::OpenPostgreSQL(source, nullptr), QStringLiteral("FromDump"));
        Backup::DumpDatabase(source, dumps->filePath(file), 1, QStringLiteral("test"));
        adminExecute(QStringLiteral("DROP DATABASE \"%1\"").arg(source.database));
    }

    // Finds names that begin with this test's own, so a temporary database left under a longer
    // name shows up as well. The product's come before the maker's, an order the comparisons below
    // rely on.
    QStringList databasesOfThisTest() const
    {
        Connection admin = Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
        QStringList found;
        for (const QString &name : {names.productDatabase, names.makerDatabase}) {
            // Declared inside the loop so that each query is gone before the connection is closed.
            QSqlQuery rows(admin.database());
            rows.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? ORDER BY datname"));
            rows.addBindValue(name + QLatin1Char('%'));
            EXPECT_TRUE(rows.exec());
            while (rows.next())
                found << rows.value(0).toString();
        }
        admin.Close();
        return found;
    }

    ServerLogin target(Schema::Database database) const
    {
        ServerLogin login = PostgresAdminLogin();
        login.database = names.DatabaseName(database);
        return login;
    }

    static inline QTemporaryDir *dumps = nullptr;
    QTemporaryDir bak;
    QTemporaryDir root;
    Install::LocalTree tree{root.path()};
    Install::InstallerCommandLine line;
    Install::ServerNames names;
};

TEST_F(InstallerServer, BothDatabasesAreRestoredUnderTheirNamesWithNothingLeftBehind)
{
    line.sDatabases = QStringLiteral("QZV*Corbalt*");
    const QList<Install::Outcome> outcomes = Install::InstallFromBackups(line, tree, {}, &names);
    ASSERT_EQ(outcomes.size(), 2) << "on a server the staging tables live in the product database";
    EXPECT_TRUE(outcomes[0].created && outcomes[1].created);
    EXPECT_TRUE(outcomes[1].database.startsWith(names.productDatabase + QStringLiteral(" on ")));
    EXPECT_EQ(outcomes[1].toVersion, Schema::LatestVersion(Schema::Database::Product));
    EXPECT_EQ(outcomes[0].toVersion, Schema::LatestVersion(Schema::Database::Maker));
    EXPECT_EQ(scalar(target(Schema::Database::Product), QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Sport = 'FromDump'")).toInt(), 1);
    // An exact list: a leftover temporary database beginning with either name would make it
    // longer.
    EXPECT_EQ(databasesOfThisTest(), (QStringList{names.productDatabase, names.makerDatabase}));
    // With a server in the INI file, no embedded database may appear in the tree.
    EXPECT_FALSE(QFile::exists(tree.ProductDatabaseFile()) || QFile::exists(tree.StagingDatabaseFile()));
}

TEST_F(InstallerServer, AnExistingBookIsKeptAndACorruptDumpCreatesNothing)
{
    line.sDatabases = QStringLiteral("Corbalt*");
    // The first run creates the book from the dump; the second, below, must find it and leave it
    // alone.
    Install::InstallFromBackups(line, tree, {}, &names);
    AddKeptSport(Connection::OpenPostgreSQL(target(Schema::Database::Product), nullptr), QStringLiteral("Kept"));
    // "PGDMP" is how a custom-format dump of pg_dump begins. Only this test's copy is spoiled.
    WriteCorruptBackup(bak.filePath(QStringLiteral("QZV.bak")), "PGDMP");

    line.sDatabases = QStringLiteral("Corbalt*QZV*");
    EXPECT_THROW(Install::InstallFromBackups(line, tree, {}, &names), CorbaltError);
    // Two rows prove the book was kept: restoring it again would bring back FromDump but lose
    // Kept.
    EXPECT_EQ(scalar(target(Schema::Database::Product), QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Sport IN ('Kept', 'FromDump')")).toInt(), 2);
    EXPECT_EQ(databasesOfThisTest(), QStringList{names.productDatabase}) << "no maker's database, no temporary one";
}

// A newcomer's first install of a book shows nothing of the server's on the terminal: the scripts'
// own "view ... does not exist, skipping" notices go to the log.
TEST_F(InstallerServer, ANewBookIsMadeWithoutTheServersNoticesOnTheTerminal)
{
    const ServerLogin login = target(Schema::Database::Product);
    // InstallServer is given a database that exists and is empty, as in makeDump.
    adminExecute(QStringLiteral("CREATE DATABASE \"%1\"").arg(login.database));
    ::testing::internal::CaptureStderr();
    const Install::Outcome outcome = Install::InstallServer(login, Schema::Database::Product);
    // Ends the capture as well, so the failure messages of the checks below are printed normally.
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.toVersion, Schema::LatestVersion(Schema::Database::Product));
    EXPECT_EQ(written.find("NOTICE"), std::string::npos) << written;
}

TEST_F(InstallerServer, TheMakersDumpIsNotInstalledAsTheBook)
{
    // QFile::copy does not overwrite, so the book's own dump has to go first.
    QFile::remove(bak.filePath(QStringLiteral("Corbalt.bak")));
    ASSERT_TRUE(QFile::copy(bak.filePath(QStringLiteral("QZV.bak")), bak.filePath(QStringLiteral("Corbalt.bak"))));
    line.sDatabases = QStringLiteral("Corbalt*");
    // A try block in place of EXPECT_THROW, because the error's number is checked: any other
    // failure of the restore would also throw.
    try {
        Install::InstallFromBackups(line, tree, {}, &names);
        ADD_FAILURE() << "the maker's dump was installed as the book";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kNotOurDatabase) << e.Description().toStdString();
    }
    // Neither the book's name nor a temporary one remains after the refusal.
    EXPECT_TRUE(databasesOfThisTest().isEmpty());
}

} // namespace
} // namespace Corbalt::Testing
