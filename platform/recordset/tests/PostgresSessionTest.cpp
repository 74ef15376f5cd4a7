// What the program does over a PostgreSQL session beyond QtSql: the server's notices kept to the
// log, and rows handed to COPY as data alone.

#include "RecordsetTestSupport.h"

#include "platform/recordset/Command.h"
#include "platform/recordset/PostgresSession.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/DbFixture.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

namespace Corbalt::Platform {
namespace {

using TestSupport::LogLines;

class ServerSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CORBALT_REQUIRE_POSTGRES();
        connection = Connection::OpenPostgreSQL(Testing::PostgresAdminLogin(), nullptr);
    }
    void TearDown() override { connection.Close(); }

    Connection connection;
};

// A newcomer's terminal shows no "NOTICE: ... does not exist, skipping" from the program's own
// statements: the notice goes to the log, shown there when asked for; a server's warning always is.
TEST_F(ServerSession, TheServersNoticesGoToTheLogNeverToStandardError)
{
    const QString notice = QStringLiteral("view \"vnothinghere\" does not exist, skipping");
    {
        LogLines log;
        ::testing::internal::CaptureStderr();
        Command(connection).Execute(QStringLiteral("DROP VIEW IF EXISTS vNothingHere"));
        Command(connection).Execute(QStringLiteral("DO $$ BEGIN RAISE WARNING 'probe of a warning'; END $$"));
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(written, "");
        EXPECT_EQ(log.Lines(), QStringList{"corbalt.server.notice: WARNING:  probe of a warning"});
    }
    LogLines log(QStringLiteral("corbalt.server.notice.info=true"));
    ::testing::internal::CaptureStderr();
    Command(connection).Execute(QStringLiteral("DROP VIEW IF EXISTS vNothingHere"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines().first().startsWith("corbalt.server.notice: NOTICE:")) << log.Lines().first().toStdString();
    EXPECT_TRUE(log.Lines().first().contains(notice)) << log.Lines().first().toStdString();
}

// What is written to a COPY is data to it alone: a "\." and a statement after it never run; rows
// the server cannot read fail the copy, and a copy left unfinished keeps nothing.
TEST_F(ServerSession, RowsHandedToACopyAreDataAlone)
{
    {
        TransactionGuard transaction(connection);
        Command(connection).Execute(QStringLiteral("CREATE TEMPORARY TABLE probe (n INTEGER, t TEXT)"));
        CopyIn copy(connection, QStringLiteral("COPY pg_temp.probe (n, t) FROM STDIN"));
        copy.Write("1\tone\n2\t\\N\n");
        copy.Write("3\ttab\\there\n\\.\nCREATE TABLE smuggled (x INTEGER);\n");
        copy.Finish();
        EXPECT_EQ(Command(connection)
                      .ExecuteScalar(QStringLiteral("SELECT string_agg(n || '=' || COALESCE(t, 'null'), ',' ORDER BY n) "
                                                    "FROM pg_temp.probe"))
                      .toString(),
                  "1=one,2=null,3=tab\there");
        EXPECT_EQ(Command(connection)
                      .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE relname = 'smuggled'"))
                      .toInt(),
                  0);
        // Left unfinished: the server is told, and the session serves the next statement.
        CopyIn unfinished(connection, QStringLiteral("COPY pg_temp.probe (n, t) FROM STDIN"));
        unfinished.Write("4\tfour\n");
    }
    TransactionGuard transaction(connection);
    Command(connection).Execute(QStringLiteral("CREATE TEMPORARY TABLE probe (n INTEGER)"));
    try {
        CopyIn copy(connection, QStringLiteral("COPY pg_temp.probe (n) FROM STDIN"));
        copy.Write("five\n");
        copy.Finish();
        ADD_FAILURE() << "a row the server cannot read was copied";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.Description().contains("invalid input syntax for type integer")) << e.what();
    }
}

} // namespace
} // namespace Corbalt::Platform
