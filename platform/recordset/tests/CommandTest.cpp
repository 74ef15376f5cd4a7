/*
 * Runs statements and transactions against real databases and checks row counts, scalar values,
 * error details and which rows remain after a commit, a rollback, nesting or a failed statement.
 * The fixture supplies the connection, and the tests add Sport rows through it and read the table
 * back by name to see what was kept. Guards open a transaction when built and must be committed
 * before their scope ends; otherwise their work is undone. The suite is instantiated for the
 * back-ends at the end, and the same expectations hold whichever one runs.
 */
#include "RecordsetTestSupport.h"

#include "platform/recordset/TransactionGuard.h"

#include "testing/DbFixture.h"

#include <stdexcept>

namespace Corbalt::Platform {
namespace {

using namespace TestSupport;

class CommandTest : public TestSupport::EmptyTablesTest
{
protected:
    QStringList sports()
    {
        // Sorted by name, so the expected lists follow the alphabet and not the order of the
        // inserts.
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Sport FROM Sport ORDER BY Sport"), db());
        return ColumnTexts(rs, QStringLiteral("Sport"));
    }
};

TEST_P(CommandTest, ExecuteCountsTheRowsItChanges)
{
    for (const char *name : {"Baseball", "Basketball", "Hockey"})
        AddSport(db(), QString::fromLatin1(name));
    Command run(db());
    // "Bas%" matches Baseball and Basketball but not Hockey, hence 2. A list fills the question
    // marks in order; the map in the next statement fills the named placeholders.
    EXPECT_EQ(run.Execute(QStringLiteral("UPDATE Sport SET Active = ? WHERE Sport LIKE ?"),
                          QVariantList{0, QStringLiteral("Bas%")}),
              2);
    EXPECT_EQ(run.Execute(QStringLiteral("DELETE FROM Sport WHERE Sport = :name AND Active = :active"),
                          QVariantMap{{QStringLiteral("name"), QStringLiteral("Hockey")}, {QStringLiteral("active"), 1}}),
              1);
    // No matching row gives 0, while a statement that returns rows gives -1, so the two cases stay
    // apart.
    EXPECT_EQ(run.Execute(QStringLiteral("UPDATE Sport SET Active = 1 WHERE Sport = ?"),
                          QVariantList{QStringLiteral("Nothing")}),
              0);
    EXPECT_EQ(run.Execute(QStringLiteral("SELECT * FROM Sport")), -1);
    EXPECT_EQ(sports(), (QStringList{QStringLiteral("Baseball"), QStringLiteral("Basketball")}));
}

TEST_P(CommandTest, ExecuteScalarReadsTheFirstValue)
{
    Command run(db());
    // No row at all gives Empty. At the end of this test a row exists but its MaxBuyPoints was
    // left unset, and that gives Null: callers can tell "no row" from "no value".
    EXPECT_TRUE(Variant::IsEmpty(run.ExecuteScalar(QStringLiteral("SELECT Sport FROM Sport"))));
    const int id = AddSport(db(), QStringLiteral("Hockey"));
    EXPECT_EQ(run.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Sport")), QVariant(1));
    EXPECT_EQ(run.ExecuteScalar(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = ?"),
                                QVariantList{QStringLiteral("Hockey")}),
              QVariant(id));
    EXPECT_TRUE(Variant::IsNull(run.ExecuteScalar(QStringLiteral("SELECT MaxBuyPoints FROM Sport"))));
}

TEST_P(CommandTest, FailuresCarryTheDriverMessageAndTheCallersSource)
{
    Command run(db());
    try {
        run.Execute(QStringLiteral("DELETE FROM NoSuchTable"), {}, QStringLiteral("Delete Things"));
        FAIL();
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kDatabaseFailure);
        EXPECT_EQ(e.Source(), QStringLiteral("Delete Things"));
        // PostgreSQL folds unquoted names to lower case in its messages, while SQLite repeats them
        // as written, so the case is ignored.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive)) << e.what();
        // Driver messages can end in a line break, which must not reach the description.
        EXPECT_EQ(e.Description(), e.Description().trimmed());
    }
    try {
        StatementFindings findings; // the text is broken on purpose
        run.ExecuteScalar(QStringLiteral("SELECT Sport FROM Sport WHERE"));
        FAIL();
    } catch (const CorbaltError &e) {
        // Without a source from the caller the error names "Execute", for ExecuteScalar too.
        EXPECT_EQ(e.Source(), QStringLiteral("Execute"));
        EXPECT_FALSE(e.Description().isEmpty());
    }
}

TEST_P(CommandTest, TransactionGuardCommitsOrRollsBack)
{
    {
        TransactionGuard transaction(db());
        EXPECT_EQ(db().TransactionDepth(), 1);
        AddSport(db(), QStringLiteral("Kept"));
        transaction.Commit();
    }
    EXPECT_EQ(db().TransactionDepth(), 0);
    try {
        TransactionGuard transaction(db());
        AddSport(db(), QStringLiteral("Undone"));
        // The exception leaves the scope before any Commit, so the guard's destructor has to roll
        // back. It must also bring the depth back to 0, or the next guard would be taken for a
        // nested one.
        throw std::runtime_error("failure half-way");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(db().TransactionDepth(), 0);
    EXPECT_EQ(sports(), QStringList{QStringLiteral("Kept")});
}

TEST_P(CommandTest, NestedGuardRollsBackOnlyItsOwnWork)
{
    {
        TransactionGuard outer(db());
        AddSport(db(), QStringLiteral("Outer before"));
        {
            TransactionGuard inner(db());
            // A second guard on the same connection does not start a second transaction: it is
            // nested and raises the depth to 2.
            EXPECT_TRUE(inner.IsNested());
            EXPECT_EQ(db().TransactionDepth(), 2);
            AddSport(db(), QStringLiteral("Inner"));
            // A failed statement: PostgreSQL would refuse everything after it without the
            // savepoint's rollback.
            EXPECT_EQ(ErrorNumber([&] { Command(db()).Execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")); }),
                      kDatabaseFailure);
        }
        EXPECT_EQ(db().TransactionDepth(), 1);
        // This insert works on PostgreSQL only if the inner guard has already undone the failed
        // statement.
        AddSport(db(), QStringLiteral("Outer after"));
        {
            TransactionGuard kept(db());
            AddSport(db(), QStringLiteral("Inner kept"));
            kept.Commit();
        }
        outer.Commit();
    }
    // Four rows were added and three remain: "Inner" went with its guard, which was not committed.
    EXPECT_EQ(sports(), (QStringList{QStringLiteral("Inner kept"), QStringLiteral("Outer after"),
                                     QStringLiteral("Outer before")}));

    // An outer guard that is not committed takes the committed inner work with it.
    {
        TransactionGuard outer(db());
        {
            TransactionGuard inner(db());
            AddSport(db(), QStringLiteral("Lost"));
            inner.Commit();
        }
    }
    // Still the three rows from before: the inner commit merely hands its work to the outer guard.
    EXPECT_EQ(sports().size(), 3);
}

// PostgreSQL gives up a transaction at its first failed statement and answers COMMIT with a
// rollback; SQLite would keep the rest. A caller that went on past a failure hears, on both, that
// nothing was kept.
TEST_P(CommandTest, ACommitAfterAFailedStatementIsRefusedAndKeepsNothing)
{
    struct Case
    {
        const char *name;
        QString sql;
        QVariantList values;
    };
    // The cases fail at different moments. A missing table is noticed while the statement is
    // prepared; the team of sport 999 is well-formed and breaks the foreign key only when run; the
    // last goes without values.
    const Case cases[] = {
        {"refused when prepared", QStringLiteral("INSERT INTO NoSuchTable VALUES (?)"), {1}},
        {"refused when run", QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?)"),
         {QStringLiteral("Orphans"), 999}},
        {"refused without values", QStringLiteral("DELETE FROM NoSuchTable"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            TransactionGuard transaction(db());
            AddSport(db(), QStringLiteral("Before"));
            EXPECT_EQ(ErrorNumber([&] { Command(db()).Execute(c.sql, c.values); }), kDatabaseFailure);
            // "Before" was inserted without error, yet the commit must throw and that row must go
            // too. The guard's destructor then ends the transaction, and the depth is 0 again.
            EXPECT_EQ(ErrorNumber([&] { transaction.Commit(); }), kDatabaseFailure);
        }
        EXPECT_EQ(db().TransactionDepth(), 0);
        EXPECT_TRUE(sports().isEmpty());
    }
    // The next transaction starts clean.
    {
        TransactionGuard transaction(db());
        AddSport(db(), QStringLiteral("After"));
        transaction.Commit();
    }
    EXPECT_EQ(sports(), QStringList{QStringLiteral("After")});
}

TEST_P(CommandTest, OuterCommitWhileAnInnerGuardIsOpenIsRefused)
{
    // The outer guard is declared first, so it is also destroyed last. The refused commit must
    // leave both guards usable: committing the inner and then the outer one still works.
    TransactionGuard outer(db());
    TransactionGuard inner(db());
    EXPECT_EQ(ErrorNumber([&] { outer.Commit(); }), kDatabaseFailure);
    inner.Commit();
    outer.Commit();
    EXPECT_EQ(db().TransactionDepth(), 0);
}

CORBALT_INSTANTIATE_BACKENDS(CommandTest);

} // namespace
} // namespace Corbalt::Platform
