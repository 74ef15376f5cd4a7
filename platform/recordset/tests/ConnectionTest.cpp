/*
 * Covers how connections are opened, shared and closed, how failures to open are reported, how
 * long a statement waits for another connection's write, and how server addresses are read. SQLite
 * tests use temporary files or memory, server tests start from the admin login and spoil one part
 * of it, and the back-end fixture runs the same bodies on both. Much of the state is shared by the
 * process: Qt's list of connections, SQLite's settings, the lock-wait setting and the time zone.
 * The tests therefore compare with a count taken before, or change a setting through an object
 * that lives for one scope.
 */
#include "RecordsetTestSupport.h"

#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqliteSteps.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/DbFixture.h"
#include "testing/HeldRows.h"
#include "testing/TestClock.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <future>

namespace Corbalt::Platform {
namespace {

using Testing::BackendTest;
using TestSupport::ErrorNumber;

TEST(ConnectionTest, OpeningAMissingSQLiteFileFailsAndCreatesNothing)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Missing Corbalt.db"));
    try {
        // SQLite, left to its defaults, creates a file that is missing. Opening must refuse
        // instead, so that a mistyped path does not turn into an empty database.
        Connection::OpenSQLite(file, nullptr);
        FAIL() << "a missing file opened";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::DatabaseMissing);
        EXPECT_EQ(e.Source(), QStringLiteral("Open Connection"));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Missing Corbalt.db"))) << e.what();
    }
    // The refusal must also leave no empty file behind, or the next attempt would find one and
    // open it.
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ConnectionTest, AFileThatIsNoDatabaseIsRefused)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("notes.db"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // SQLite reads a file's header at the first access and not when the file is opened, so the
        // refusal has to come from a read made during OpenSQLite.
        f.write(QByteArray(4096, 'x'));
    }
    try {
        Connection::OpenSQLite(file, nullptr);
        FAIL() << "a text file opened as a database";
    } catch (const DatabaseError &e) {
        // The file exists, so this is not DatabaseMissing; a caller that offers to create a
        // missing database must not do so over this one.
        EXPECT_EQ(e.kind(), DatabaseError::Kind::Other);
        EXPECT_EQ(e.Number(), kDatabaseFailure);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("not a database"))) << e.what();
    }
}

// A statement inside a transaction keeps its journal in memory until it grows large, then on
// disk: one that outgrows memory must still write every row.
TEST(ConnectionTest, AStatementWhoseJournalOutgrowsMemoryWritesEveryRow)
{
    QTemporaryDir folder;
    Connection db = Connection::CreateSQLite(folder.filePath(QStringLiteral("large.db")), nullptr);
    const Command sql(db);
    // UNIQUE gives the table an index on Name. It also means that an insert can fail half-way, so
    // SQLite must keep what it needs to undo that one statement.
    sql.Execute(QStringLiteral("CREATE TABLE Kept (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT UNIQUE, N INTEGER)"));
    // The recursive query counts from 1 to 20000. Each name is 40 random bytes in hex, 80
    // characters, so the names alone come to about 1.6 MB before the index is counted.
    sql.Execute(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                               "INSERT INTO Kept (Name, N) SELECT hex(randomblob(40)), x FROM c"));
    // Copy holds the rows while Kept is emptied, so the refill inside the transaction is one large
    // statement.
    sql.Execute(QStringLiteral("CREATE TABLE Copy AS SELECT * FROM Kept"));
    {
        TransactionGuard transaction(db);
        sql.Execute(QStringLiteral("DELETE FROM Kept"));
        sql.Execute(QStringLiteral("INSERT INTO Kept SELECT * FROM Copy"));
        transaction.Commit();
    }
    EXPECT_EQ(sql.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Kept")).toInt(), 20000);
}

// SQLite takes the journal setting only before its first use in the process: once a book is
// open it refuses it, and the log gives SQLite's reason.
TEST(ConnectionTest, ARefusedJournalSettingIsLoggedWithSQLitesReason)
{
    QTemporaryDir folder;
    Connection db = Connection::CreateSQLite(folder.filePath(QStringLiteral("started.db")), nullptr);
    // The log is captured after the database has been opened, so lines written during the opening
    // cannot mix with the single line expected here.
    TestSupport::LogLines log;
    EXPECT_FALSE(detail::KeepStatementJournalsInMemory());
    EXPECT_EQ(log.Lines(), QStringList{QStringLiteral("default: SQLite refused to keep savepoint journals in memory "
                                                      "(bad parameter or other API misuse): savepoints write them to "
                                                      "temporary files")});
}

TEST(ConnectionTest, CloseOfTheLastCopyRemovesTheQtConnection)
{
    // Counted first because other connections of the process may be open; the test looks at
    // differences from this number.
    const int before = QSqlDatabase::connectionNames().size();
    {
        Connection db = Connection::CreateSQLite(QStringLiteral(":memory:"), nullptr);
        // A copy shares the Qt connection of the original, so two objects add one name to Qt's
        // list.
        Connection copy = db;
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
        EXPECT_TRUE(copy.IsOpen());
    }
    // No Close was called in the block: the name must go when the last copy is destroyed.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);

    Connection db = Connection::CreateSQLite(QStringLiteral(":memory:"), nullptr);
    Connection copy = db;
    copy.Close(); // closes it for every copy
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
    // Use after closing is reported with its own number, kConnectionClosed, and not as a general
    // database failure.
    EXPECT_EQ(ErrorNumber([&] { Recordset().Open(QStringLiteral("SELECT 1"), db); }), kConnectionClosed);
}

TEST(PostgresLoginTest, WrongPasswordIsAnAuthenticationFailureThatNeverShowsThePassword)
{
    CORBALT_REQUIRE_POSTGRES();
    ServerLogin login = Testing::PostgresAdminLogin();
    // The rest of the login is valid, so only the password can cause the refusal. The server must
    // ask for passwords: one that lets this login in without checking fails the test.
    login.password = QStringLiteral("Wr0ng-Secret-Pa55");
    try {
        Connection::OpenPostgreSQL(login, nullptr);
        FAIL() << "a wrong password logged in";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::AuthenticationFailed);
        EXPECT_EQ(e.Number(), kAuthenticationFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Open Connection"));
        EXPECT_TRUE(e.Description().contains(QStringLiteral("password authentication failed"))) << e.what();
        // The full password is looked for in what(), and a piece of it in the description, so a
        // message that leaks just a part is caught as well.
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(login.password)) << e.what();
        EXPECT_FALSE(e.Description().contains(QStringLiteral("Secret"))) << e.what();
    }
}

TEST(PostgresLoginTest, MissingDatabaseIsDatabaseMissing)
{
    CORBALT_REQUIRE_POSTGRES();
    ServerLogin login = Testing::PostgresAdminLogin();
    login.database = QStringLiteral("corbalt_no_such_database");
    try {
        Connection::OpenPostgreSQL(login, nullptr);
        FAIL() << "a missing database opened";
    } catch (const DatabaseError &e) {
        // The kind is the same as for a missing SQLite file, so callers can treat both back-ends
        // alike. The number stays the general one, unlike a refused password, which has its own.
        EXPECT_EQ(e.kind(), DatabaseError::Kind::DatabaseMissing);
        EXPECT_EQ(e.Number(), kDatabaseFailure);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("corbalt_no_such_database"))) << e.what();
        // Every string contains the empty string, so without this condition the check would fail
        // for a login that has no password.
        if (!login.password.isEmpty()) {
            EXPECT_FALSE(e.Description().contains(login.password));
        }
    }
}

// A connection opened (and its first statements run) on a helper thread serves the caller's
// thread as one opened there; a failure of the opening reaches the caller as it was raised.
TEST(PostgresLoginTest, AConnectionOpenedMeanwhileServesTheCallersThread)
{
    CORBALT_REQUIRE_POSTGRES();
    std::future<Connection> opening = Connection::OpenMeanwhile([] {
        Connection db = Connection::OpenPostgreSQL(Testing::PostgresAdminLogin(), nullptr);
        // The same text is run again below on the caller's thread. A prepared statement kept from
        // the helper thread must not be reused there, and the second result shows that the text
        // still works.
        EXPECT_EQ(Command(db).ExecuteScalar(QStringLiteral("SELECT 1 AS One")).toInt(), 1); // kept, then dropped
        return db;
    });
    Connection db = opening.get();
    // Qt ties a database connection to a thread and hands out an invalid one elsewhere. Without
    // this stop the statements below would fail with less telling errors.
    ASSERT_TRUE(db.database().isValid()) << "the connection stayed with the helper thread";
    {
        TransactionGuard transaction(db);
        Command run(db);
        // A temporary table ends with its session, so the server needs no cleaning up.
        run.Execute(QStringLiteral("CREATE TEMPORARY TABLE Opened (N INTEGER)"));
        run.Execute(QStringLiteral("INSERT INTO Opened (N) VALUES (?)"), QVariantList{7});
        EXPECT_EQ(run.ExecuteScalar(QStringLiteral("SELECT N FROM Opened")).toInt(), 7);
        EXPECT_EQ(run.ExecuteScalar(QStringLiteral("SELECT 1 AS One")).toInt(), 1);
        transaction.Commit();
    }
    // Taken while the connection is still open, so closing must lower the count by exactly one,
    // even though it was opened on another thread.
    const int before = QSqlDatabase::connectionNames().size();
    db.Close();
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before - 1);

    ServerLogin missing = Testing::PostgresAdminLogin();
    missing.database = QStringLiteral("corbalt_no_such_database");
    // The lambda holds its own copy of the login, as it runs on another thread. The exception
    // travels inside the future and is thrown again by get(), still as a DatabaseError with its
    // kind.
    std::future<Connection> failing = Connection::OpenMeanwhile([missing] { return Connection::OpenPostgreSQL(missing, nullptr); });
    try {
        failing.get();
        FAIL() << "a missing database opened";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::DatabaseMissing);
    }
}

TEST(PasswordScrubTest, TakesPasswordsOutOfMessages)
{
    struct Case
    {
        const char *name;
        QString text;
        QString password;
        QString expected;
    };
    // A password can show up in two ways: as the known value anywhere in the text, or as a
    // password= item whose value the caller does not supply. In the quoted case the value contains
    // a space, so the replacement must reach to the closing quote and leave "user=u" alone.
    const Case cases[] = {
        {"echoed password", QStringLiteral("failed for s3cret here"), QStringLiteral("s3cret"),
         QStringLiteral("failed for ******** here")},
        {"connection string item", QStringLiteral("host=x password=abc dbname=y"), QString(),
         QStringLiteral("host=x password=******** dbname=y")},
        {"quoted item", QStringLiteral("password='a b' user=u"), QString(), QStringLiteral("password=******** user=u")},
        {"nothing to hide", QStringLiteral("database \"x\" does not exist"), QString(),
         QStringLiteral("database \"x\" does not exist")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detail::ScrubPassword(c.text, c.password), c.expected);
    }
}

class ConnectionBackendTest : public TestSupport::EmptyTablesTest
{
};

TEST_P(ConnectionBackendTest, BackEndComesFromTheDriverAndForeignKeysAreEnforced)
{
    EXPECT_EQ(db().backend(), GetParam());
    // The pointers are compared: the connection refers to the fixture's catalogue itself and not
    // to a copy.
    EXPECT_EQ(db().catalogue(), &catalogue());
    Command run(db());
    // No sport 999 exists. SQLite enforces foreign keys only on connections that have switched
    // this on, so the test shows that opening does it.
    EXPECT_EQ(ErrorNumber([&] {
                  run.Execute(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?)"),
                              QVariantList{QStringLiteral("Orphans"), 999});
              }),
              kDatabaseFailure);
    // ... and a cascade takes the dependants along.
    const int sport = TestSupport::AddSport(db(), QStringLiteral("Football"));
    run.Execute(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?)"),
                QVariantList{QStringLiteral("Bears"), sport});
    run.Execute(QStringLiteral("DELETE FROM Sport WHERE SportID = ?"), QVariantList{sport});
    EXPECT_EQ(TestSupport::Count(db(), QStringLiteral("SELECT COUNT(*) FROM Team")), 0);
}

TEST_P(ConnectionBackendTest, LocalTimesReadAsWallClockTimes)
{
    // SQLite's "localtime" is this computer's; PostgreSQL's is the server's own zone, whatever
    // this computer's (the one clock every computer of a book stamps with).
    const QString sql = GetParam() == Backend::SQLite ? QStringLiteral("SELECT datetime('now', 'localtime') AS Now")
                                                      : QStringLiteral("SELECT LOCALTIMESTAMP AS Now");
    const QVariant now = Command(db()).ExecuteScalar(sql);
    // SQLite has no date type and its datetime() returns text, so the value must have been
    // converted to a QDateTime on the way.
    ASSERT_EQ(now.typeId(), QMetaType::QDateTime);
    if (GetParam() == Backend::SQLite) {
        // Two minutes in either direction leave room for a slow run, yet are far less than the
        // difference between two zones.
        EXPECT_LT(std::llabs(now.toDateTime().secsTo(QDateTime::currentDateTime())), 120);
    } else {
        // Neither the session nor the client set it.
        const QString source = Command(db())
                                   .ExecuteScalar(QStringLiteral("SELECT source FROM pg_settings WHERE name = 'TimeZone'"))
                                   .toString();
        // PostgreSQL notes where a setting came from. A SET in the session or a value sent by the
        // client would show another source here.
        EXPECT_TRUE(source == QLatin1String("configuration file") || source == QLatin1String("default"))
            << source.toStdString();
    }
}

// A wait for another connection's write ends at the limit the setting names, the same on both
// back-ends (the server's lock_timeout, SQLite's busy time-out, set as the connection opens), and
// is refused in the program's words: nothing of the refused transaction is kept.
TEST_P(ConnectionBackendTest, AWaitForAnotherConnectionsWriteEndsAtTheLimitInTheProgramsWords)
{
    const int sport = TestSupport::AddSport(db(), QStringLiteral("Hockey"));
    // Must stand before the two connections are opened, because each takes its limit while
    // opening; 0.3 seconds becomes 300 milliseconds.
    const Testing::LockWaitSetting limit(QStringLiteral("0.3"));
    Connection waiting = otherConnection();
    EXPECT_EQ(Variant::Text(Command(waiting).ExecuteScalar(GetParam() == Backend::PostgreSQL
                                                               ? QStringLiteral("SHOW lock_timeout")
                                                               : QStringLiteral("PRAGMA busy_timeout"))),
              GetParam() == Backend::PostgreSQL ? QStringLiteral("300ms") : QStringLiteral("300"));
    Connection holding = otherConnection();
    TransactionGuard held(holding);
    // Left uncommitted on purpose. On PostgreSQL this locks the one row; on SQLite, which allows a
    // single writer, it keeps every other connection from writing.
    Command(holding).Execute(QStringLiteral("UPDATE Sport SET Sport = 'Held' WHERE SportID = ?"), QVariantList{sport});

    const auto started = std::chrono::steady_clock::now();
    try {
        TransactionGuard write(waiting);
        // On PostgreSQL this insert succeeds and the update after it has to wait. On SQLite the
        // wait comes here at the latest. In both cases the walk-in must be gone afterwards.
        Command(waiting).Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Walk-in')"));
        Command(waiting).Execute(QStringLiteral("UPDATE Sport SET Sport = 'Mine' WHERE SportID = ?"), QVariantList{sport});
        write.Commit();
        // ADD_FAILURE lets the test go on, so the held transaction is still committed and the
        // connections closed.
        ADD_FAILURE() << "written past the held row";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::HeldElsewhere) << e.what();
        EXPECT_EQ(e.Description(), kHeldElsewhereText);
    }
    const auto waited = std::chrono::steady_clock::now() - started;
    // The limit is 300 ms; the lower bound of 250 allows for coarse timers. The upper bound is the
    // default wait, so a setting that was ignored would show.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, kDefaultLockWait) << "waited past the limit the setting names";
    // Committed only after the other side has given up. The row must then read "Held", which shows
    // that the refused update did not slip in later.
    held.Commit();
    EXPECT_EQ(TestSupport::Count(db(), QStringLiteral("SELECT COUNT(*) FROM Player WHERE Alias = 'Walk-in'")), 0);
    EXPECT_EQ(Variant::Text(Command(db()).ExecuteScalar(QStringLiteral("SELECT Sport FROM Sport WHERE SportID = ?"),
                                                        QVariantList{sport})),
              QStringLiteral("Held"));
    waiting.Close();
    holding.Close();
}

CORBALT_INSTANTIATE_BACKENDS(ConnectionBackendTest);

// The setting in seconds, fractions allowed; anything that is no positive number is the default
// (no wait at all would be no limit on the server).
TEST(LockWaitTest, TheLimitIsTheSettingInSecondsOrTheDefault)
{
    // Fractions count, so 0.3 gives 300 ms, and spaces round the number are ignored, so " 2 "
    // gives 2000 ms. Zero, a negative number and a word all fall back to the default.
    const struct
    {
        const char *setting;
        std::chrono::milliseconds limit;
    } cases[] = {
        {"0.3", std::chrono::milliseconds(300)}, {" 2 ", std::chrono::milliseconds(2000)},
        {"", kDefaultLockWait},                  {"0", kDefaultLockWait},
        {"-1", kDefaultLockWait},                {"soon", kDefaultLockWait},
    };
    for (const auto &c : cases) {
        // Lives for one turn of the loop and puts the old setting back at its end, which the check
        // after the loop relies on.
        const Testing::LockWaitSetting setting(QString::fromLatin1(c.setting));
        EXPECT_EQ(LockWaitLimit().count(), c.limit.count()) << c.setting;
    }
    EXPECT_EQ(LockWaitLimit(), kDefaultLockWait) << "the setting put back";
}

// Another connection's write in the way, whatever the back-end says of it, is one kind of failure
// told in the program's words; the rest keep the database's.
TEST(LockWaitTest, EveryWaitThatEndedIsOneRefusal)
{
    // The five-character codes are PostgreSQL's, the plain numbers SQLite's. SQLite's extended
    // codes keep the primary code in the low byte: 517 is 2 * 256 + 5, so it belongs with 5 and
    // must give the same kind.
    const struct
    {
        const char *code, *text;
        DatabaseError::Kind kind;
    } cases[] = {
        {"40P01", "deadlock detected", DatabaseError::Kind::HeldElsewhere},
        {"55P03", "canceling statement due to lock timeout", DatabaseError::Kind::HeldElsewhere},
        {"5", "database is locked", DatabaseError::Kind::HeldElsewhere},
        {"517", "database is locked", DatabaseError::Kind::HeldElsewhere},
        {"23505", "duplicate key value violates unique constraint", DatabaseError::Kind::UniqueViolation},
        {"23503", "insert or update on table violates foreign key constraint", DatabaseError::Kind::Other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QSqlError error(QStringLiteral("Unable to fetch row"), QString::fromLatin1(c.text),
                              QSqlError::StatementError, QString::fromLatin1(c.code));
        EXPECT_EQ(detail::KindOfFailure(error), c.kind);
        try {
            detail::ThrowDriverError(error, QStringLiteral("Save"));
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.Source(), QStringLiteral("Save"));
            // The driver's own words must be missing exactly when the failure is HeldElsewhere,
            // and the next check wants the program's text then and for no other kind.
            EXPECT_EQ(e.Description().contains(QString::fromLatin1(c.text)),
                      c.kind != DatabaseError::Kind::HeldElsewhere);
            EXPECT_EQ(e.Description() == kHeldElsewhereText, c.kind == DatabaseError::Kind::HeldElsewhere);
        }
    }
}

// Two computers in different zones stamp the same wall time for the same moment.
TEST(PostgresSessionTest, SessionsKeepTheServersZoneWhateverTheComputersZone)
{
    CORBALT_REQUIRE_POSTGRES();
    struct Session
    {
        QString zone;
        QDateTime now;
    };
    // The computer's zone is changed before the connection opens, because a session could take on
    // the client's zone at that moment. The object puts the zone back when the lambda returns.
    const auto open = [](const char *computerZone) {
        const Testing::ScopedTimeZone zone(computerZone);
        Connection db = Connection::OpenPostgreSQL(Testing::PostgresAdminLogin(), nullptr);
        Command run(db);
        Session session{run.ExecuteScalar(QStringLiteral("SHOW TimeZone")).toString(),
                        run.ExecuteScalar(QStringLiteral("SELECT LOCALTIMESTAMP AS Now")).toDateTime()};
        db.Close();
        return session;
    };
    const Session tokyo = open("Asia/Tokyo");
    const Session chicago = open("America/Chicago");
    EXPECT_EQ(tokyo.zone, chicago.zone);
    // Compared as wall times: both read the server's.
    const QDateTime tokyoWall(tokyo.now.date(), tokyo.now.time(), Qt::UTC);
    // Both wall times are labelled UTC, so the subtraction compares the clock readings as they
    // stand and no zone offset enters.
    const QDateTime chicagoWall(chicago.now.date(), chicago.now.time(), Qt::UTC);
    // The sessions run one after the other, so the readings differ slightly; zones taken from the
    // computers would put them hours apart.
    EXPECT_LT(std::llabs(tokyoWall.secsTo(chicagoWall)), 60);
}

} // namespace
} // namespace Corbalt::Platform

TEST(ServerLogin, AddressIsReadStrictly)
{
    using Corbalt::Platform::ServerLogin;
    struct Row
    {
        const char *text;
        const char *host; // nullptr: refused
        int port;
    };
    // Without a port 5432 is used, and a given port must be plain digits from 1 to 65535, so a
    // sign, 0 and 70000 are refused. Spaces at the ends are dropped, one inside is refused. An
    // IPv6 address has colons of its own: bare, it is taken whole as the host, and it needs
    // brackets to carry a port. Brackets round a plain name are refused, as are an unclosed
    // bracket and a colon with nothing after it.
    const Row rows[] = {
        {"dbserver", "dbserver", 5432},
        {" dbserver:5433 ", "dbserver", 5433},
        {"10.0.0.5:65535", "10.0.0.5", 65535},
        {"db-1.example.com:1", "db-1.example.com", 1},
        {"[::1]", "::1", 5432},
        {"[fe80::1]:5433", "fe80::1", 5433},
        {"::1", "::1", 5432},
        {"2001:db8::5", "2001:db8::5", 5432},
        {"", nullptr, 0},
        {":5432", nullptr, 0},
        {"10.0.0.5:", nullptr, 0},
        {"host:notaport", nullptr, 0},
        {"host:0", nullptr, 0},
        {"host:70000", nullptr, 0},
        {"host:99999", nullptr, 0},
        {"host:+5432", nullptr, 0},
        {"host:54:32", nullptr, 0},
        {"db server", nullptr, 0},
        {"[::1", nullptr, 0},
        {"[::1]5432", nullptr, 0},
        {"[::1]:", nullptr, 0},
        {"[dbserver]:5432", nullptr, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        ServerLogin login;
        // Start values that no row expects: a refused address must leave both untouched, and an
        // accepted one without a port must overwrite 1234 with 5432.
        login.host = QStringLiteral("before");
        login.port = 1234;
        if (!row.host) {
            try {
                login.SetAddress(QString::fromLatin1(row.text));
                ADD_FAILURE() << "accepted";
            } catch (const Corbalt::Platform::DatabaseError &e) {
                EXPECT_EQ(e.kind(), Corbalt::Platform::DatabaseError::Kind::Other);
                EXPECT_EQ(e.Number(), Corbalt::Platform::kDatabaseFailure);
                // The message quotes the text as it was typed, spaces included, and names the
                // expected form.
                EXPECT_TRUE(e.Description().contains(QLatin1Char('"') + QString::fromLatin1(row.text) + QLatin1Char('"')))
                    << e.what();
                EXPECT_TRUE(e.Description().contains(QStringLiteral("host:port"))) << e.what();
            }
            // Checked after the exception: the address must be judged as a whole before either
            // field is set. In "host:70000" the host part alone would be fine, yet it must not be
            // stored.
            EXPECT_EQ(login.host, QStringLiteral("before"));
            EXPECT_EQ(login.port, 1234);
            continue;
        }
        login.SetAddress(QString::fromLatin1(row.text));
        EXPECT_EQ(login.host, QString::fromLatin1(row.host));
        EXPECT_EQ(login.port, row.port);
    }
}
