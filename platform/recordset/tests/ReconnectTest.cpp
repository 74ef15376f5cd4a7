// A server connection the server broke off (a restart) comes back by itself at the next
// operation; a write that met the break is never run again; the caller hears one plain message.
// The suite stops and starts the test cluster, so it runs alone.

#include "common/CCommon.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/SessionSettings.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/StatementTimeLimit.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/ClusterControl.h"
#include "testing/DbFixture.h"

#include <gtest/gtest.h>

namespace Corbalt::Platform {
namespace {

void expectLost(const std::function<void()> &call)
{
    try {
        call();
        ADD_FAILURE() << "the work went through without the server";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::ConnectionLost) << e.what();
        EXPECT_EQ(e.Description(), kConnectionLostText);
    }
}

// A report's session lost midway: the statement run again on the new session runs under the time
// limit and the planning its guards had set, and the guards put the session back when they go.
TEST(SessionSettings, AReopenedSessionGetsBackWhatItsGuardsSet)
{
    CORBALT_REQUIRE_POSTGRES();
    auto database = Testing::TestDatabase::Create(Backend::PostgreSQL);
    Connection &db = database->connection();
    const QString settings = QStringLiteral("SELECT current_setting('statement_timeout') || ' ' || "
                                            "current_setting('plan_cache_mode') || ' ' || current_setting('DateStyle')");
    const QString plain = Command(db).ExecuteScalar(settings).toString();
    {
        const auto limit =
            db.Dialect().LimitStatementTime(db, std::chrono::milliseconds(4000), StatementPlans::ForValues);
        const int session = Command(db).ExecuteScalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        Connection other = Connection::OpenPostgreSQL(database->serverLogin(), nullptr);
        ASSERT_TRUE(Command(other)
                        .ExecuteScalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), QVariantList{session})
                        .toBool());
        other.Close();

        EXPECT_EQ(Command(db).ExecuteScalar(settings).toString(), QStringLiteral("4s force_custom_plan ISO, MDY"));
        EXPECT_NE(Command(db).ExecuteScalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), session);
    }
    EXPECT_EQ(Command(db).ExecuteScalar(settings).toString(), plain);
}

// Every session names its user and computer for the server's administrators and a restore's
// question, and reads the book's schema alone (a schema named as the login never stands in for
// it), on its first opening and on every reopening.
TEST(SessionSettings, ASessionNamesItsComputerAndReadsOnlyTheBooksSchema)
{
    CORBALT_REQUIRE_POSTGRES();
    auto database = Testing::TestDatabase::Create(Backend::PostgreSQL);
    Connection &db = database->connection();
    CCommon common;
    const QString expected = QStringLiteral("Corbalt %1@%2 public, pg_temp")
                                 .arg(common.GetUser().toString(), common.GetComputerName());
    const QString settings = QStringLiteral("SELECT current_setting('application_name') || ' ' || current_setting('search_path')");
    EXPECT_EQ(Command(db).ExecuteScalar(settings).toString(), expected);
    const int session = Command(db).ExecuteScalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    Connection other = Connection::OpenPostgreSQL(database->serverLogin(), nullptr);
    ASSERT_TRUE(Command(other)
                    .ExecuteScalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), QVariantList{session})
                    .toBool());
    other.Close();
    EXPECT_EQ(Command(db).ExecuteScalar(settings).toString(), expected);
    EXPECT_NE(Command(db).ExecuteScalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), session);
}

// A session the server ended (a restore on another computer ends every other session): the
// handler hears of the reopening once, and not of operations that needed none.
TEST(SessionSettings, TheReopenedHandlerRunsOncePerNewSession)
{
    CORBALT_REQUIRE_POSTGRES();
    auto database = Testing::TestDatabase::Create(Backend::PostgreSQL);
    Connection &db = database->connection();
    int reopened = 0;
    SetReopenedHandler(db, [&] { ++reopened; });
    const auto session = [&] { return Command(db).ExecuteScalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(); };
    const int first = session();
    EXPECT_EQ(reopened, 0);
    Connection other = Connection::OpenPostgreSQL(database->serverLogin(), nullptr);
    ASSERT_TRUE(Command(other)
                    .ExecuteScalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), QVariantList{first})
                    .toBool());
    other.Close();
    EXPECT_NE(session(), first);
    EXPECT_EQ(reopened, 1);
    session();
    EXPECT_EQ(reopened, 1);
    SetReopenedHandler(db, {});
}

TEST(ServerRestartAlone, AfterARestartTheNextOperationReopensAndAFailedWriteIsNotRepeated)
{
    CORBALT_REQUIRE_POSTGRES();
    if (!Testing::ClusterControlAvailable())
        GTEST_SKIP() << "the test cluster's folder and programs are not known (./check exports them); skipped";
    auto database = Testing::TestDatabase::Create(Backend::PostgreSQL);
    Connection &db = database->connection();
    const auto keys = [&] {
        Recordset rst;
        rst.Open(QStringLiteral("SELECT \"key\" FROM AppConfig WHERE \"key\" LIKE 'restart-%' ORDER BY \"key\""), db);
        QStringList found;
        for (; !rst.IsEOF(); rst.MoveNext())
            found << rst.Value(QStringLiteral("Key")).toString();
        return found.join(QLatin1Char(' '));
    };
    const QString insert = QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, 'x')");
    // A save as the data classes make one: in a transaction.
    const auto save = [&](const QString &key) {
        TransactionGuard transaction(db);
        Command(db).Execute(insert, QVariantList{key});
        transaction.Commit();
    };

    save(QStringLiteral("restart-1"));
    ASSERT_EQ(Testing::StopCluster(), QString());
    expectLost([&] { save(QStringLiteral("restart-2")); });
    ASSERT_EQ(Testing::StartCluster(), QString());
    save(QStringLiteral("restart-3"));
    EXPECT_EQ(keys(), QStringLiteral("restart-1 restart-3"));
    {
        // Committed, not only seen by its own session.
        Connection other = Connection::OpenPostgreSQL(database->serverLogin(), nullptr);
        EXPECT_EQ(Command(other)
                      .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig WHERE \"key\" = 'restart-3'"))
                      .toInt(),
                  1);
        other.Close();
    }

    // A restart the connection has not noticed yet: the write that meets it fails and is not run
    // again; the next read reopens and is answered.
    ASSERT_EQ(Testing::StopCluster(), QString());
    ASSERT_EQ(Testing::StartCluster(), QString());
    expectLost([&] { Command(db).Execute(insert, QVariantList{QStringLiteral("restart-4")}); });
    EXPECT_EQ(keys(), QStringLiteral("restart-1 restart-3"));

    // A read and a recordset's own write after one more unnoticed restart.
    ASSERT_EQ(Testing::StopCluster(), QString());
    ASSERT_EQ(Testing::StartCluster(), QString());
    EXPECT_EQ(keys(), QStringLiteral("restart-1 restart-3"));
    ASSERT_EQ(Testing::StopCluster(), QString());
    ASSERT_EQ(Testing::StartCluster(), QString());
    save(QStringLiteral("restart-5"));
    Recordset rst;
    rst.OpenEmpty(QStringLiteral("AppConfig"), db);
    rst.AddNew();
    rst.SetValue(QStringLiteral("Key"), QStringLiteral("restart-6"));
    rst.Update();
    EXPECT_EQ(keys(), QStringLiteral("restart-1 restart-3 restart-5 restart-6"));
}

} // namespace
} // namespace Corbalt::Platform
