/*
 * Runs Recordset's write paths against a real database: single and batch updates, inserts,
 * deletes, and what becomes of them when the surrounding transaction rolls back or commits. The
 * tests change rows through one recordset and then look at two things apart: what that recordset
 * now shows (edit mode, original values, keys) and what a second, freshly opened query finds in
 * the table. Shared state is the fixture's connection, taken once the tables have been emptied, so
 * the expected lists hold just the rows a test added itself. The last test needs PostgreSQL and
 * makes its own database, because it counts the statements prepared on one session.
 */
#include "RecordsetTestSupport.h"

#include "platform/recordset/TransactionGuard.h"

#include "dbtools/schema/Migrations.h"
#include "testing/DbFixture.h"

namespace Corbalt::Platform {
namespace {

using namespace TestSupport;

// Adds a connection member and a look at the stored rows to the emptied tables. The connection is
// kept as a member so that const helpers can use it.
class RecordsetWriteTest : public TestSupport::EmptyTablesTest
{
protected:
    // Reads through a recordset of its own, so the result comes from the table and not from the
    // rows a tested recordset holds in memory. The fixed order lets the tests compare whole lists.
    QStringList storedSports() const
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Sport FROM Sport ORDER BY Sport"), m_db);
        return ColumnTexts(rs, QStringLiteral("Sport"));
    }

    void SetUp() override
    {
        // The base class empties the tables first. If it skipped or failed there may be no
        // database to ask for, so m_db then stays a default connection.
        EmptyTablesTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            m_db = db();
    }

    Connection m_db;
};

// Rows written inside a transaction that does not commit are put back as they were before the
// write: the edit pending again, a new row new again (without the key it never kept), a deleted
// row back in its place.
TEST_P(RecordsetWriteTest, RowsWrittenInATransactionThatRollsBackArePutBack)
{
    struct Case
    {
        const char *name;
        bool batch;  // UpdateBatch instead of Update
        bool nested; // written under an inner guard that rolls back while the outer one commits
    };
    // The three ways differ in who undoes the write. In the first two the only guard ends without
    // a commit; in the third the inner guard undoes the work and the outer one commits nothing but
    // the rest.
    const Case cases[] = {
        {"Update, outer rollback", false, false},
        {"UpdateBatch, outer rollback", true, false},
        {"Update, savepoint rollback", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same two rows, since the case before it left Cricket, Hockey
        // and Rugby in the table.
        Command(m_db).Execute(QStringLiteral("DELETE FROM Sport"));
        AddSport(m_db, QStringLiteral("Baseball"));
        AddSport(m_db, QStringLiteral("Hockey"));
        Recordset rs;
        // The order matters to the moves below: Baseball is the first row and becomes Cricket,
        // Hockey is the last.
        rs.Open(QStringLiteral("SELECT SportID, Sport, Active FROM Sport ORDER BY Sport"), m_db);
        {
            TransactionGuard outer(m_db);
            {
                // Optional, so that one block serves all cases. When it holds a guard, that guard
                // is destroyed uncommitted at the end of this block, before the outer commit is
                // reached.
                std::optional<TransactionGuard> inner;
                if (c.nested)
                    inner.emplace(m_db);
                rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Cricket"));
                if (!c.batch)
                    rs.Update();
                // In the batch case the Cricket edit is still unwritten here and must survive the
                // move to another row, because UpdateBatch is to write it together with the new
                // row.
                rs.MoveLast();
                rs.AddNew();
                rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Rugby"));
                if (c.batch) {
                    rs.UpdateBatch();
                } else {
                    rs.Update();
                    // The new Rugby row is current and stands last, so one step back lands on
                    // Hockey.
                    rs.MovePrevious();
                    rs.Delete(); // Hockey
                }
                // Before the rollback the writes count as done: nothing is pending and the same
                // connection sees Rugby in the table. Without this check the test could pass
                // though nothing had been written.
                EXPECT_EQ(rs.EditMode(), kEditNone);
                EXPECT_EQ(Count(m_db, QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Sport = ?"),
                                QVariantList{QStringLiteral("Rugby")}),
                          1);
            }
            if (c.nested)
                outer.Commit();
        }
        // The table is back to its two rows in all three cases, even where the outer guard
        // committed.
        EXPECT_EQ(storedSports(), (QStringList{QStringLiteral("Baseball"), QStringLiteral("Hockey")}));

        // The recordset keeps the user's values rather than the table's. Hockey stands between the
        // others again, also in the cases that had deleted it.
        EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Sport")),
                  (QStringList{QStringLiteral("Cricket"), QStringLiteral("Hockey"), QStringLiteral("Rugby")}));
        rs.MoveFirst();
        EXPECT_EQ(rs.EditMode(), kEditInProgress);
        // The original value has to be what the table holds after the rollback, Baseball, and not
        // the Cricket that was written for a while. The later UpdateBatch depends on finding the
        // row as it is stored.
        EXPECT_EQ(rs.Field(QStringLiteral("Sport")).OriginalValue(), QVariant(QStringLiteral("Baseball")));
        rs.MoveLast();
        EXPECT_EQ(rs.EditMode(), kEditAdd);
        // The key handed out inside the transaction belongs to a row that no longer exists, so the
        // new row must not go on showing it.
        EXPECT_TRUE(Variant::IsNull(rs.Value(QStringLiteral("SportID"))));
        EXPECT_TRUE(Variant::IsEmpty(rs.Field(QStringLiteral("Sport")).OriginalValue()));

        // What was put back can be written again.
        rs.UpdateBatch();
        // Hockey stays in the table: its deletion was undone and is not pending any more, so the
        // batch writes the Cricket edit and the Rugby row only.
        EXPECT_EQ(storedSports(),
                  (QStringList{QStringLiteral("Cricket"), QStringLiteral("Hockey"), QStringLiteral("Rugby")}));
        // The current row is still Rugby, which has now received a key from the second insert.
        EXPECT_GT(rs.Value(QStringLiteral("SportID")).toInt(), 0);
    }
}

// The counterpart of the rollback test. An inner commit followed by an outer commit must leave
// nothing pending, for the row written under the inner guard as well as for the one written after
// it.
TEST_P(RecordsetWriteTest, RowsWrittenInATransactionThatCommitsStayWritten)
{
    AddSport(m_db, QStringLiteral("Baseball"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT SportID, Sport FROM Sport"), m_db);
    {
        TransactionGuard outer(m_db);
        {
            TransactionGuard inner(m_db);
            rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Cricket"));
            rs.Update();
            // This commit alone does not settle the row, as the outer guard could still undo it.
            // The state checked below holds only once both have committed.
            inner.Commit();
        }
        rs.AddNew();
        rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Rugby"));
        rs.Update();
        outer.Commit();
    }
    EXPECT_EQ(storedSports(), (QStringList{QStringLiteral("Cricket"), QStringLiteral("Rugby")}));
    EXPECT_EQ(rs.EditMode(), kEditNone);
    EXPECT_GT(rs.Value(QStringLiteral("SportID")).toInt(), 0);
    rs.MoveFirst();
    // After the commit the written value is the new original, so a further edit of this row would
    // start from Cricket and not from Baseball.
    EXPECT_EQ(rs.Field(QStringLiteral("Sport")).OriginalValue(), QVariant(QStringLiteral("Cricket")));
}

// Two users read the same row; the second to save a column the first one changed meanwhile is
// told, whatever the column's kind, and the first one's value stays.
TEST_P(RecordsetWriteTest, AChangeAnotherUserMadeMeanwhileIsNeverOverwritten)
{
    const int sport = AddSport(m_db, QStringLiteral("Hockey"));
    const int player = AddPlayer(m_db, QStringLiteral("Ace"));
    struct Case
    {
        const char *column;
        const char *sql; // reads the row, column included
        int key;
        QVariant theirs, mine;
    };
    // The cases cover a text, a fraction that is Null when first read, and money. The raw amounts
    // count ten-thousandths, so 5000000 is 500 and 7500000 is 750.
    const Case cases[] = {
        {"Sport", "SELECT * FROM Sport WHERE SportID = ?", sport, QStringLiteral("Ice Hockey"),
         QStringLiteral("Field Hockey")},
        {"MaxBuyPoints", "SELECT * FROM Sport WHERE SportID = ?", sport, 1.5, 2.5}, // Null when read
        {"CreditLimit", "SELECT * FROM Player WHERE PlayerID = ?", player,
         QVariant::fromValue(Currency::FromRaw(5000000)), QVariant::fromValue(Currency::FromRaw(7500000))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        Recordset mine, theirs;
        mine.Open(QString::fromLatin1(c.sql), m_db, QVariantList{c.key});
        // Both recordsets must be open before either writes, so that they hold the same original
        // value. The first save then makes the other one's original stale.
        theirs.Open(QString::fromLatin1(c.sql), m_db, QVariantList{c.key});
        theirs.SetValue(column, c.theirs);
        theirs.Update();

        mine.SetValue(column, c.mine);
        EXPECT_EQ(ErrorNumber([&] { mine.Update(); }), kRowNotFound);
        // A refused write keeps the edit, so the user's value is not lost. The batch write below
        // therefore meets the same pending change and must refuse it as well.
        EXPECT_EQ(mine.EditMode(), kEditInProgress);
        EXPECT_EQ(ErrorNumber([&] { mine.UpdateBatch(); }), kRowNotFound);
        Recordset check;
        check.Open(QString::fromLatin1(c.sql), m_db, QVariantList{c.key});
        // Compared as text, so that the check rests on the value and not on which QVariant type
        // the column reads as.
        EXPECT_EQ(Variant::Text(check.Value(column)), Variant::Text(c.theirs));

        // Read again, the change goes through.
        mine.Requery();
        // Requery takes the other user's value as the new original, after which the edit is set
        // anew and its write finds the row.
        mine.SetValue(column, c.mine);
        mine.Update();
        check.Requery();
        EXPECT_EQ(Variant::Text(check.Value(column)), Variant::Text(c.mine));
    }
}

// A time the server stamped (PostgreSQL keeps microseconds, more than a read value carries)
// still finds its row.
TEST_P(RecordsetWriteTest, ATimeTheServerStampedCanBeEdited)
{
    const int player = AddPlayer(m_db, QStringLiteral("Ace"));
    const QString now = backend() == Backend::PostgreSQL ? QStringLiteral("LOCALTIMESTAMP")
                                                         : QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now')");
    // The clock expression is SQL and cannot be bound, so it is put into the text, while the
    // player's key is bound as usual.
    Command(m_db).Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentDate) VALUES (?, %1)").arg(now),
                          QVariantList{player});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM PaymentHistory"), m_db);
    const QDateTime paid(QDate(2024, 7, 4), QTime(19, 30));
    rs.SetValue(QStringLiteral("PaymentDate"), paid);
    rs.Update();
    EXPECT_EQ(Command(m_db).ExecuteScalar(QStringLiteral("SELECT PaymentDate FROM PaymentHistory")), QVariant(paid));
}

// Holds OpenEmpty against a SELECT * whose condition no row meets. Names, kinds, sizes and base
// table must agree, so that code may use either to prepare a new row.
TEST_P(RecordsetWriteTest, OpenEmptyGivesTheColumnsOfSelectStar)
{
    for (const char *table : {"Wager", "Sport", "AppConfig"}) {
        SCOPED_TRACE(table);
        Recordset empty, selected;
        empty.OpenEmpty(QString::fromLatin1(table), m_db);
        selected.Open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QString::fromLatin1(table)), m_db);
        EXPECT_EQ(FieldNames(empty), FieldNames(selected));
        for (int i = 0; i < selected.FieldCount(); ++i) {
            EXPECT_EQ(empty.Field(i).Kind(), selected.Field(i).Kind());
            EXPECT_EQ(empty.Field(i).DefinedSize(), selected.Field(i).DefinedSize());
        }
        EXPECT_EQ(empty.RecordCount(), 0);
        EXPECT_EQ(empty.BaseTable(), selected.BaseTable());
    }
    Recordset rs;
    // The name is given in lower case on purpose: the table is found all the same and the insert
    // reaches it.
    rs.OpenEmpty(QStringLiteral("sport"), m_db);
    rs.AddNew();
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Polo"));
    rs.Update();
    EXPECT_EQ(rs.Value(QStringLiteral("Active")), QVariant(1)); // the default, read back
    EXPECT_EQ(storedSports(), QStringList{QStringLiteral("Polo")});
}

// Recordsets opened empty on one table share what they know of it, never their rows or settings.
TEST_P(RecordsetWriteTest, EmptyRecordsetsOfOneTableStayApart)
{
    Recordset polo, golf, elsewhere;
    polo.OpenEmpty(QStringLiteral("Sport"), m_db);
    golf.OpenEmpty(QStringLiteral("Sport"), m_db);
    elsewhere.OpenEmpty(QStringLiteral("Sport"), m_db);
    // Only this recordset is pointed at another table. If the setting were shared, the Polo and
    // Golf rows below would be sent to Team too and fail.
    elsewhere.SetBaseTable(QStringLiteral("Team"));
    elsewhere.AddNew();
    elsewhere.SetValue(QStringLiteral("Sport"), QStringLiteral("Curling"));
    EXPECT_NE(ErrorNumber([&] { elsewhere.Update(); }), 0u) << "Team has no column Sport";
    // Both new rows are pending at the same time before either is written, so that a shared row
    // buffer would show up as one name overwriting the other.
    polo.AddNew();
    polo.SetValue(QStringLiteral("Sport"), QStringLiteral("Polo"));
    golf.AddNew();
    golf.SetValue(QStringLiteral("Sport"), QStringLiteral("Golf"));
    polo.Update();
    golf.Update();
    EXPECT_EQ(polo.Value(QStringLiteral("Sport")), QVariant(QStringLiteral("Polo")));
    EXPECT_EQ(golf.Value(QStringLiteral("Sport")), QVariant(QStringLiteral("Golf")));
    EXPECT_NE(polo.Value(QStringLiteral("SportID")), golf.Value(QStringLiteral("SportID")));
    // Golf's insert went into the same table, yet polo shows its own row only.
    EXPECT_EQ(polo.RecordCount(), 1);
    EXPECT_EQ(storedSports(), (QStringList{QStringLiteral("Golf"), QStringLiteral("Polo")}));
}

// A unique index's refusal is told apart from other failures, so that callers can say "already
// exists".
TEST_P(RecordsetWriteTest, AUniqueViolationIsToldApart)
{
    const int sport = AddSport(m_db, QStringLiteral("Hockey"));
    Command run(m_db);
    // The row that the repeated pair below collides with.
    run.Execute(QStringLiteral("INSERT INTO Season (Year, SportID) VALUES (?, ?)"), QVariantList{2024, sport});
    struct Case
    {
        const char *name;
        QString sql;
        QVariantList values;
        DatabaseError::Kind kind;
    };
    // The table was emptied before the test and holds one sport, so sport + 99 is a key without a
    // row. That insert breaks the foreign key, which must not be taken for a duplicate.
    const Case cases[] = {
        {"repeated primary key", QStringLiteral("INSERT INTO Sport (SportID, Sport) VALUES (?, ?)"),
         {sport, QStringLiteral("Again")}, DatabaseError::Kind::UniqueViolation},
        {"repeated unique pair", QStringLiteral("INSERT INTO Season (Year, SportID) VALUES (?, ?)"), {2024, sport},
         DatabaseError::Kind::UniqueViolation},
        {"missing parent", QStringLiteral("INSERT INTO Season (Year, SportID) VALUES (?, ?)"), {2025, sport + 99},
         DatabaseError::Kind::Other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            run.Execute(c.sql, c.values);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.kind(), c.kind);
            // The number is the same for all three failures, so a caller that wants to tell a
            // duplicate has to look at kind().
            EXPECT_EQ(e.Number(), kDatabaseFailure);
        }
    }
    // The same collision through a recordset's own insert, which must pass the kind on unchanged.
    Recordset rs;
    rs.OpenEmpty(QStringLiteral("Season"), m_db);
    rs.AddNew();
    rs.SetValue(QStringLiteral("Year"), 2024);
    rs.SetValue(QStringLiteral("SportID"), sport);
    try {
        rs.Update();
        ADD_FAILURE() << "accepted";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::UniqueViolation);
    }
    // The refused row is still a pending new row, so it can be corrected and written again.
    EXPECT_EQ(rs.EditMode(), kEditAdd);
}

CORBALT_INSTANTIATE_BACKENDS(RecordsetWriteTest);

// PostgreSQL: a statement written again and again is prepared once per connection, so that each
// row written costs one round trip.
TEST(PreparedStatementTest, StatementsArePreparedOncePerConnection)
{
    CORBALT_REQUIRE_POSTGRES();
    const auto database = Testing::TestDatabase::Create(Backend::PostgreSQL);
    Connection db = database->connection();
    // The view pg_prepared_statements lists the statements of the asking session, so the count has
    // to run over the connection under test.
    const auto prepared = [&] {
        return Command(db).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt();
    };
    const int before = prepared();
    Recordset rs;
    rs.OpenEmpty(QStringLiteral("Sport"), db);
    for (int i = 0; i < 10; ++i) {
        rs.AddNew();
        rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Sport %1").arg(i));
        rs.Update();
        // The row is in the table by now, so this second Update sends an UPDATE where the first
        // sent an INSERT.
        rs.SetValue(QStringLiteral("Active"), 0);
        rs.Update();
        Command(db).Execute(QStringLiteral("UPDATE Sport SET Reverse = ? WHERE SportID = ?"),
                            QVariantList{1, rs.Value(QStringLiteral("SportID"))});
    }
    // Ten rounds send thirty writes with three distinct texts. A count of 30 would mean that each
    // write was prepared anew.
    EXPECT_EQ(prepared() - before, 3); // the insert, the update, the command
    db.Close();
}

} // namespace
} // namespace Corbalt::Platform
