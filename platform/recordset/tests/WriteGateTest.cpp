#include "RecordsetTestSupport.h"

#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/StatementTimeLimit.h"

#include "testing/DbFixture.h"

#include <optional>

namespace Corbalt::Platform {
namespace {

using namespace TestSupport;

constexpr std::uint32_t kRefusedByGate = 0x80049999u;

// A watched connection whose gate refuses every statement it is asked about, as the book's write
// guard does outside a guarded write.
class WriteGateTest : public EmptyTablesTest
{
protected:
    void SetUp() override
    {
        EmptyTablesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AddSport(db(), QStringLiteral("Hockey"));
    }

    void watch(bool refuse)
    {
        SetWriteGate(db(), [this, refuse](const Connection &, const QString &source) {
            ++m_asked;
            if (refuse)
                throw CorbaltError(kRefusedByGate, source, QStringLiteral("Refused by the gate."));
        });
    }

    // What the refused forms would change: the sports, a table's comment, a sequence, the
    // book's version number.
    QString state()
    {
        SetWriteGate(db(), {});
        Command run(db());
        QString text = Variant::Text(run.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Sport")));
        if (backend() == Backend::PostgreSQL) {
            text += QLatin1Char('|') + Variant::Text(run.ExecuteScalar(
                                           QStringLiteral("SELECT COALESCE(obj_description('sport'::regclass), '')")));
            text += QLatin1Char('|') + Variant::Text(run.ExecuteScalar(QStringLiteral(
                                           "SELECT COALESCE(last_value, 0) FROM pg_sequences "
                                           "WHERE sequencename = 'player_playerid_seq'")));
        } else {
            text += QLatin1Char('|') + Variant::Text(run.ExecuteScalar(QStringLiteral("PRAGMA user_version")));
        }
        return text;
    }

    int m_asked = 0;
};

TEST_P(WriteGateTest, WhatIsNotKnownToReadIsAskedAboutAndRefusedWithNothingChanged)
{
    StatementFindings findings; // the statement reader stops at INTO; the gate is what is tested here
    const QString before = state();
    struct Case
    {
        const char *sql;
        std::optional<Backend> only;
    };
    const Case cases[] = {
        {"DELETE FROM Sport", {}},
        {"WITH gone AS (SELECT SportID FROM Sport) DELETE FROM Sport WHERE SportID IN (SELECT SportID FROM gone)", {}},
        {"EXPLAIN ANALYZE DELETE FROM Sport", Backend::PostgreSQL},
        {"DO $$BEGIN DELETE FROM Sport; END$$", Backend::PostgreSQL},
        {"SELECT setval(pg_get_serial_sequence('player', 'playerid'), 500)", Backend::PostgreSQL},
        {"COMMENT ON TABLE Sport IS 'changed'", Backend::PostgreSQL},
        {"SELECT Sport FROM Sport FOR UPDATE", Backend::PostgreSQL},
        {"SELECT Sport INTO SportCopy FROM Sport", Backend::PostgreSQL},
        {"SELECT nextval(pg_get_serial_sequence('player', 'playerid')) AS n", Backend::PostgreSQL},
        {"SELECT set_config('search_path', 'elsewhere', false)", Backend::PostgreSQL},
        {"PRAGMA user_version = 7", Backend::SQLite},
        {"PRAGMA user_version(7)", Backend::SQLite},
    };
    for (const Case &c : cases) {
        if (c.only && *c.only != backend())
            continue;
        SCOPED_TRACE(c.sql);
        watch(true);
        m_asked = 0;
        try {
            Command(db()).Execute(QString::fromUtf8(c.sql), {}, QStringLiteral("Probe"));
            ADD_FAILURE() << "ran";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kRefusedByGate) << e.Description().toStdString();
        }
        EXPECT_EQ(m_asked, 1);
        EXPECT_EQ(state(), before);
    }
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Sport = 'Hockey'")), 1);
}

TEST_P(WriteGateTest, ReadsPassWithoutAskingTheGate)
{
    watch(true);
    const QString reads[] = {
        QStringLiteral("SELECT Sport FROM Sport WHERE Sport <> 'DELETE FROM Sport' AND Sport <> 'UPDATE'"),
        QStringLiteral("WITH s AS (SELECT Sport FROM Sport WHERE Sport <> 'DELETE') "
                       "SELECT lower(Sport), COUNT(*) FROM s GROUP BY lower(Sport)"),
        QStringLiteral("SELECT CAST(SportID AS NUMERIC(9, 2)), coalesce(MaxBuyPoints, 0) FROM Sport"),
        QStringLiteral("VALUES (1, 'a')"),
        QStringLiteral("EXPLAIN SELECT Sport FROM Sport"),
        backend() == Backend::PostgreSQL ? QStringLiteral("SHOW TimeZone") : QStringLiteral("PRAGMA table_info(Sport)"),
    };
    for (const QString &sql : reads) {
        SCOPED_TRACE(sql.toStdString());
        RowReader rows;
        EXPECT_NO_THROW({
            rows.Open(sql, db());
            EXPECT_TRUE(rows.Next());
        });
    }
    EXPECT_EQ(m_asked, 0);
}

// The data layer's own settings of the session (a report's time limit) change nothing of the
// book: they are made on a watched connection without asking the gate.
TEST_P(WriteGateTest, TheSessionsOwnSettingsPassWithoutAskingTheGate)
{
    watch(true);
    {
        const auto limit = db().Dialect().LimitStatementTime(db(), std::chrono::milliseconds(4000), StatementPlans::ForValues);
        EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Sport")), 1);
    }
    EXPECT_EQ(m_asked, 0);
}

// Where the gate passes writes (inside a guarded write), a text of two statements is still refused:
// the first tells nothing of the second.
TEST_P(WriteGateTest, TwoStatementsInOneTextAreRefusedWhateverTheGateSays)
{
    StatementFindings findings; // the statement reader stops at the ';'
    const QString before = state();
    for (const bool refuse : {true, false}) {
        watch(refuse);
        m_asked = 0;
        for (const char *sql : {"SELECT 1; DELETE FROM Sport", "DELETE FROM Sport WHERE Sport = 'x'; DELETE FROM Sport"}) {
            SCOPED_TRACE(sql);
            try {
                Command(db()).Execute(QString::fromUtf8(sql), {}, QStringLiteral("Probe"));
                ADD_FAILURE() << "ran";
            } catch (const CorbaltError &e) {
                EXPECT_EQ(e.Number(), kDatabaseFailure);
                EXPECT_TRUE(e.Description().contains(QStringLiteral("more than one statement")))
                    << e.Description().toStdString();
            }
        }
        EXPECT_EQ(m_asked, 0);
        EXPECT_EQ(state(), before);
    }
}

TEST_P(WriteGateTest, AConnectionWithoutAGateRunsWhatItIsGiven)
{
    // An installer's or a restore's connection: no gate, nothing refused.
    EXPECT_EQ(Command(db()).Execute(QStringLiteral("DELETE FROM Sport")), 1);
}

CORBALT_INSTANTIATE_BACKENDS(WriteGateTest);

} // namespace
} // namespace Corbalt::Platform
