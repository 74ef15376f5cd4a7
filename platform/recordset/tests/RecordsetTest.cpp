/*
 * Checks Recordset, and briefly RowReader, against live databases: the cases fill tables through
 * helpers or Command, open a SELECT, and compare what the object reports with what the tables
 * hold. Open loads rows and column details and leaves the cursor on the first row, SetValue and
 * AddNew keep changes pending in memory, and Update or UpdateBatch sends them to the base table.
 * Refusals arrive as CorbaltError and are compared by number through ErrorNumber, or caught by
 * hand where the message matters too. The cases are parameterised by back end, so expectations
 * must hold on SQLite and on the server unless a case branches on backend().
 */
#include "RecordsetTestSupport.h"

#include "platform/recordset/RowReader.h"

#include "testing/DbFixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace Corbalt::Platform {
namespace {

using namespace TestSupport;

// Adds no state of its own; it gives the suite the name that the TEST_P cases and the
// instantiation at the end share. Exact row counts in the cases rely on the tables they touch
// holding nothing but the rows each case inserts.
class RecordsetTest : public TestSupport::EmptyTablesTest
{
};

// The query spells the columns sportid, SPORT and s.Active, yet the names must come back as the
// catalogue writes them, so callers see one spelling whatever the SQL or the back end's own case
// folding. The second Open reuses the same Recordset without a Close, so Open has to replace the
// earlier result and its fields.
TEST_P(RecordsetTest, ColumnsCarryTheCatalogueNamesOnBothBackEnds)
{
    AddSport(db(), QStringLiteral("Football"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT sportid, SPORT, s.Active FROM sport s"), db());
    EXPECT_EQ(FieldNames(rs), (QStringList{QStringLiteral("SportID"), QStringLiteral("Sport"), QStringLiteral("Active")}));

    // These names are quoted because GROUP is a reserved word in SQL and would not parse bare.
    // Their lower-case spelling must still be matched to the catalogue's Key, Value and Group.
    rs.Open(QStringLiteral("SELECT \"key\", \"value\", \"group\", SortOrder FROM AppConfig"), db());
    EXPECT_EQ(FieldNames(rs), (QStringList{QStringLiteral("Key"), QStringLiteral("Value"), QStringLiteral("Group"),
                                           QStringLiteral("SortOrder")}));
}

TEST_P(RecordsetTest, AliasesKeepTheirTextAndReadByItWithoutCase)
{
    AddSport(db(), QStringLiteral("Football"));
    Recordset rs;
    // SportCount is left unquoted on purpose of the check below: its written case must survive
    // even where a server folds unquoted identifiers. The two quoted aliases hold a space and a
    // plus sign, which must not upset lookup by name.
    rs.Open(QStringLiteral("SELECT Sport AS \"Sport Name\", COUNT(*) AS SportCount, Active + 1 AS \"Active+1\" "
                           "FROM Sport GROUP BY Sport, Active"),
            db());
    EXPECT_EQ(FieldNames(rs), (QStringList{QStringLiteral("Sport Name"), QStringLiteral("SportCount"),
                                           QStringLiteral("Active+1")}));
    EXPECT_EQ(rs.Value(QStringLiteral("sport name")), QVariant(QStringLiteral("Football")));
    EXPECT_EQ(rs.Value(QStringLiteral("SPORTCOUNT")).toInt(), 1);
    // Type 2 is the number that the catalogue case below pairs with ColumnKind::Integer, so a
    // computed count reports the same type as a stored integer column.
    EXPECT_EQ(rs.Field(QStringLiteral("SportCount")).Type(), 2);
    EXPECT_EQ(rs.Value(QStringLiteral("Active+1")).toInt(), 2);
}

TEST_P(RecordsetTest, NullStaysDistinctFromEmptyText)
{
    // The alias is built from an empty literal because QString tells an empty string from a null
    // one; a default QString would blur the very difference under test. LastName is left out of
    // the column list, so its Null comes from the database and not from a bound value.
    Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias, FirstName, Notes, CreditLimit) "
                                         "VALUES (?, ?, ?, ?)"),
                          QVariantList{QString(QLatin1String("")), Variant::Null(), QStringLiteral("  padded  "),
                                       Variant::Null()});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT Alias, FirstName, Notes, CreditLimit, LastName FROM Player"), db());
    ASSERT_EQ(rs.RecordCount(), 1);
    // Checking toString() alone would prove nothing, as a Null gives empty text too. The value
    // must be non-Null and hold a QString before its emptiness means anything.
    const QVariant alias = rs.Value(QStringLiteral("Alias"));
    EXPECT_FALSE(Variant::IsNull(alias));
    EXPECT_EQ(alias.typeId(), QMetaType::QString);
    EXPECT_TRUE(alias.toString().isEmpty());
    EXPECT_TRUE(Variant::IsNull(rs.Value(QStringLiteral("FirstName"))));
    EXPECT_TRUE(Variant::IsNull(rs.Value(QStringLiteral("LastName")))); // never written
    EXPECT_TRUE(Variant::IsNull(rs.Value(QStringLiteral("CreditLimit"))));
    EXPECT_TRUE(Variant::IsNull(rs.Field(QStringLiteral("CreditLimit")).OriginalValue()));
    EXPECT_EQ(rs.Value(QStringLiteral("Notes")).toString(), QStringLiteral("  padded  "));
}

// Reports read many cells as text: the text of each kind is the text of its value, stored texts
// come back whole whatever their characters, as the driver reads them on every row (bytes that
// are not valid UTF-8 too, as an embedded point's rows bring them), and a pending edit reads as
// edited.
TEST_P(RecordsetTest, TextReadsEveryKindAsItsValueDoes)
{
    // The rows are later read in PlayerID order, so the order of the inserts fixes their
    // positions: this player is row 1, the one with the empty alias is row 2, and the three byte
    // strings are rows 3 to 5. The football character lies beyond 16 bits and takes two QChars,
    // which tests more than accented letters do.
    const int player = AddPlayer(db(), QStringLiteral("Zo\u00eb \U0001F3C8 \u2014 caf\u00e9"));
    Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias, FirstName, CreditLimit) VALUES (?, ?, ?)"),
                          QVariantList{QString(QLatin1String("")), Variant::Null(),
                                       QVariant::fromValue(Currency::FromDouble(-12.345))});
    // This is the sole payment, so the LEFT JOIN gives five rows, one for each player, and leaves
    // the payment columns Null in the other four. A second payment for this player would add a row
    // and shift the positions used below.
    Command(db()).Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt, PaymentDate) "
                                         "VALUES (?, ?, ?)"),
                          QVariantList{player, QVariant::fromValue(Currency::FromDouble(10.5)),
                                       QDateTime(QDate(2024, 7, 4), QTime(19, 30))});
    // A lone continuation byte, a valid two-byte letter, a three-byte sequence cut short. A server
    // book holds only valid text: there they are stored as the embedded book reads them.
    const char *const bytes[] = {"\x41\xA9\x42", "caf\xC3\xA9", "\x41\xE2\x82"};
    // On SQLite a QByteArray is bound as a blob, and CAST to TEXT relabels its bytes without
    // checking them, which is how malformed UTF-8 gets into a text column. On the server, fromUtf8
    // first puts replacement characters where the bytes are malformed. The letter after \xA9 is
    // written \x42 because B is a hex digit and would be taken into the escape before it.
    for (const char *text : bytes) {
        const QByteArray stored(text);
        if (backend() == Backend::SQLite)
            Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES (CAST(? AS TEXT))"),
                                  QVariantList{stored});
        else
            Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias) VALUES (?)"),
                                  QVariantList{QString::fromUtf8(stored)});
    }
    // The column order matters, since later reads use zero-based indexes: 1 is Alias and 2 is
    // FirstName. The list mixes integer, text, money, date-time, date, fractional and computed
    // text cells so that the loop over fields meets many conversions.
    const QString sql = QStringLiteral("SELECT P.PlayerID, P.Alias, P.FirstName, P.CreditLimit, H.PaymentAmt, "
                                       "H.PaymentDate, CAST(H.PaymentDate AS DATE) AS PaidOn, P.PlayerID * 1.5 AS Half, "
                                       "P.Alias || '!' AS Shout FROM Player P LEFT JOIN PaymentHistory H "
                                       "ON H.PlayerID = P.PlayerID ORDER BY P.PlayerID");
    // Each row's alias as the driver reads it.
    QStringList aliases;
    // Running the same SQL straight through QSqlQuery gives expected aliases that owe nothing to
    // Recordset. Malformed text has no obvious right reading, so the driver's own is the
    // yardstick.
    QSqlQuery driver(db().database());
    ASSERT_TRUE(driver.exec(sql)) << driver.lastError().text().toStdString();
    while (driver.next())
        aliases << driver.value(1).toString();
    ASSERT_EQ(aliases.size(), 5);
    // The lone byte A9 is expected to read as the character U+00A9 on SQLite; the server row went
    // through fromUtf8 and holds a replacement character there instead. The cut-short sequence in
    // aliases[4] is compared with the driver's reading alone, not with a literal.
    if (backend() == Backend::SQLite)
        EXPECT_EQ(aliases[2], QStringLiteral("A\u00A9B"));
    EXPECT_EQ(aliases[3], QStringLiteral("caf\u00e9"));

    Recordset rs;
    rs.Open(sql, db());
    ASSERT_EQ(rs.RecordCount(), 5);
    EXPECT_EQ(rs.Text(1), QStringLiteral("Zo\u00eb \U0001F3C8 \u2014 caf\u00e9"));
    // Row positions count from 1 while the list and the columns count from 0, hence position - 1
    // for the alias but plain c for the field. Row 1 pairs with aliases[0] and row 5 with
    // aliases[4].
    for (int position = 1; position <= rs.RecordCount(); ++position) {
        rs.SetAbsolutePosition(position);
        EXPECT_EQ(rs.Value(QStringLiteral("Alias")).toString(), aliases[position - 1]) << position;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            // The expected text is derived from the typed value, so the direct text path may not
            // format money, dates or Nulls differently. Text reads the current row and TextAt
            // names its row; both must agree with it.
            const QString expected = Variant::Text(rs.Field(c).Value());
            EXPECT_EQ(rs.Text(c), expected) << position << " " << rs.Field(c).Name().toStdString();
            EXPECT_EQ(rs.TextAt(position, c), expected) << position << " " << rs.Field(c).Name().toStdString();
        }
    }
    // A pass over the rows reads them alike.
    RowReader rows;
    // RowReader starts before the first row, so Next has to succeed before each read. After the
    // fifth row it returns false, which shows that it yields neither fewer nor more rows than the
    // Recordset.
    rows.Open(sql, db());
    for (const QString &alias : std::as_const(aliases)) {
        ASSERT_TRUE(rows.Next());
        EXPECT_EQ(rows.Text(1), alias);
    }
    EXPECT_FALSE(rows.Next());

    rs.SetAbsolutePosition(2);
    EXPECT_TRUE(rs.Text(2).isEmpty()); // Null, as "" (the second row has none)
    // The edit is not saved, so both text readers must look at the pending value before the stored
    // one. The last two checks separate the errors: row 6 of 5 is an invalid argument, while
    // column FieldCount(), one past the last index, is an item not found.
    rs.Field(1).SetValue(QStringLiteral("Edited"));
    EXPECT_EQ(rs.Text(1), QStringLiteral("Edited"));
    EXPECT_EQ(rs.TextAt(2, 1), QStringLiteral("Edited"));
    EXPECT_EQ(ErrorNumber([&] { rs.TextAt(6, 1); }), kInvalidArgument);
    EXPECT_EQ(ErrorNumber([&] { rs.Text(rs.FieldCount()); }), kItemNotFound);
}

TEST_P(RecordsetTest, TypesAndSizesComeFromTheCatalogue)
{
    // One player with one payment and one sport make the JOIN and CROSS JOIN below yield 1 x 1 x 1
    // = 1 row. Any further insert into these tables would break the row count check.
    const int player = AddPlayer(db(), QStringLiteral("Ace"));
    Command(db()).Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt, PaymentDate) "
                                         "VALUES (?, ?, ?)"),
                          QVariantList{player, QVariant::fromValue(Currency::FromDouble(10.5)),
                                       QDateTime(QDate(2024, 7, 4), QTime(19, 30))});
    AddSport(db(), QStringLiteral("Hockey"));
    // One expectation per column, looked up by name. Sizes are given for bounded text, such as 50
    // for Alias, and are 0 for the other kinds, long text included. QMetaType::User in valueType
    // stands for Currency.
    struct Case
    {
        const char *column;
        int type;
        int size;
        ColumnKind kind;
        QMetaType::Type valueType; // UnknownType: Null
    };
    const Case cases[] = {
        {"PlayerID", 2, 0, ColumnKind::Integer, QMetaType::Int},
        {"Alias", 8, 50, ColumnKind::Text, QMetaType::QString},
        {"Notes", 8, 0, ColumnKind::LongText, QMetaType::UnknownType},
        {"CreditLimit", 6, 0, ColumnKind::Currency, QMetaType::User}, // DEFAULT 0
        {"Active", 2, 0, ColumnKind::Integer, QMetaType::Int},
        {"PaymentAmt", 6, 0, ColumnKind::Currency, QMetaType::User},
        {"PaymentDate", 7, 0, ColumnKind::DateTime, QMetaType::QDateTime},
        {"Recipient", 8, 20, ColumnKind::Text, QMetaType::UnknownType},
        {"MaxBuyPoints", 5, 0, ColumnKind::Numeric, QMetaType::UnknownType},
        {"Payments", 2, 0, ColumnKind::Integer, QMetaType::Int},
        {"Label", 8, 0, ColumnKind::LongText, QMetaType::QString},
    };
    Recordset rs;
    // The count and the literal come from no table column, so no catalogue entry describes them;
    // they must still be given a kind, Integer for Payments and LongText for Label.
    rs.Open(QStringLiteral("SELECT p.PlayerID, p.Alias, p.Notes, p.CreditLimit, p.Active, h.PaymentAmt, "
                           "h.PaymentDate, h.Recipient, s.MaxBuyPoints, "
                           "(SELECT COUNT(*) FROM PaymentHistory x WHERE x.PlayerID = p.PlayerID) AS Payments, "
                           "'text' AS Label "
                           "FROM Player p JOIN PaymentHistory h ON h.PlayerID = p.PlayerID CROSS JOIN Sport s"),
            db());
    ASSERT_EQ(rs.RecordCount(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const Field f = rs.Field(QString::fromLatin1(c.column));
        EXPECT_EQ(f.Type(), c.type);
        EXPECT_EQ(f.DefinedSize(), c.size);
        EXPECT_EQ(f.Kind(), c.kind);
        // Currency is a custom type whose id is assigned at run time, so it can't be named by a
        // QMetaType::Type constant in the table. The User marker therefore leads to a comparison
        // of whole meta types.
        if (c.valueType == QMetaType::UnknownType)
            EXPECT_TRUE(Variant::IsNull(f.Value()));
        else if (c.valueType == QMetaType::User)
            EXPECT_EQ(f.Value().metaType(), QMetaType::fromType<Currency>());
        else
            EXPECT_EQ(f.Value().typeId(), c.valueType);
    }
}

TEST_P(RecordsetTest, EmptyResultHasBothBofAndEofAndNoCurrentRecord)
{
    Recordset rs;
    // The key -1 matches no row, which gives an empty result that still has its columns. The field
    // count of 8 follows the Sport table, so adding a column to that table means changing it here.
    rs.Open(QStringLiteral("SELECT * FROM Sport WHERE SportID = ?"), db(), QVariantList{-1});
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.FieldCount(), 8);
    EXPECT_EQ(rs.AbsolutePosition(), kPositionUnknown);
    // With BOF and EOF both true there is no row to step from in either direction, so the relative
    // moves fail, unlike MoveFirst and MoveLast below.
    EXPECT_EQ(ErrorNumber([&] { rs.MoveNext(); }), kNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs.MovePrevious(); }), kNoCurrentRecord);
    EXPECT_EQ(ErrorNumber([&] { rs.Value(QStringLiteral("Sport")); }), kNoCurrentRecord);
    rs.MoveFirst(); // harmless on an empty recordset
    rs.MoveLast();
    EXPECT_TRUE(rs.IsEOF());
    // ErrorNumber gives just the number, so this is caught by hand to compare the full message.
    // FAIL() guards against the read going through quietly.
    try {
        rs.Field(QStringLiteral("Sport")).Value();
        FAIL();
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                  "deleted. Requested operation requires a current record."));
    }
}

// The cursor may rest one step beyond either end, and only a further step in that direction is an
// error. For three rows the forward walk is 1, 2, 3, kPositionEOF, then kNoCurrentRecord.
TEST_P(RecordsetTest, NavigationStopsAtBothEnds)
{
    for (const char *name : {"Baseball", "Football", "Hockey"})
        AddSport(db(), QString::fromLatin1(name));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT SportID, Sport FROM Sport ORDER BY Sport"), db());
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.Value(QStringLiteral("Sport")).toString(), QStringLiteral("Baseball"));
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    EXPECT_FALSE(rs.IsEOF());
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.AbsolutePosition(), kPositionEOF);
    EXPECT_EQ(ErrorNumber([&] { rs.MoveNext(); }), kNoCurrentRecord);
    // The refused MoveNext must have left the cursor at EOF, since one step back lands on the last
    // row, Hockey. The same holds in mirror image at BOF, where MoveNext returns to Baseball.
    rs.MovePrevious();
    EXPECT_EQ(rs.Value(QStringLiteral("Sport")).toString(), QStringLiteral("Hockey"));
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(rs.AbsolutePosition(), kPositionBOF);
    EXPECT_EQ(ErrorNumber([&] { rs.MovePrevious(); }), kNoCurrentRecord);
    rs.MoveNext(); // from BOF onto the first row
    EXPECT_EQ(rs.Value(QStringLiteral("Sport")).toString(), QStringLiteral("Baseball"));
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.Field(1).Value().toString(), QStringLiteral("Football"));
    // Positions run from 1 to 3 here, so 4 is an invalid argument. Field(2) further down fails
    // because the query has two columns, numbered 0 and 1.
    EXPECT_EQ(ErrorNumber([&] { rs.SetAbsolutePosition(4); }), kInvalidArgument);
    rs.MoveLast();
    EXPECT_EQ(rs.Value(QStringLiteral("Sport")).toString(), QStringLiteral("Hockey"));
    EXPECT_EQ(ErrorNumber([&] { rs.Field(QStringLiteral("Nope")); }), kItemNotFound);
    EXPECT_EQ(ErrorNumber([&] { rs.Field(2); }), kItemNotFound);

    // Copies share rows and cursor.
    Recordset copy = rs;
    // MoveLast left the shared cursor on row 3; moving the copy to the first row must show as
    // position 1 through rs. Closing either one closes both, so a copy is no way to keep rows
    // after the original is closed.
    copy.MoveFirst();
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    rs.Close();
    EXPECT_FALSE(copy.IsOpen());
    EXPECT_EQ(ErrorNumber([&] { copy.RecordCount(); }), kObjectClosed);
}

TEST_P(RecordsetTest, AddNewAndUpdateReturnTheKeyAndTheDatabaseDefaults)
{
    Recordset rs;
    // An empty result is enough for inserting: the columns, base table and key are known without
    // any row. AddNew then appends a row that counts in RecordCount and becomes current before
    // anything is written.
    rs.Open(QStringLiteral("SELECT * FROM Sport WHERE SportID = ?"), db(), QVariantList{-1});
    EXPECT_EQ(rs.BaseTable(), QStringLiteral("Sport"));
    EXPECT_EQ(rs.KeyColumn(), QStringLiteral("SportID"));
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), kEditAdd);
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_TRUE(Variant::IsNull(rs.Value(QStringLiteral("Active")))); // defaults are the database's
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Hockey"));
    // The text "1.5" must become a number for this numeric column; after Update it reads as the
    // double 1.5.
    rs.SetValue(QStringLiteral("MaxBuyPoints"), QStringLiteral("1.5"));
    rs.Update();

    EXPECT_EQ(rs.EditMode(), kEditNone);
    // After the insert, Update brings back the generated key and the defaults: Active goes from
    // Null before the write to 1 after it. Columns without a default, such as BuyPointsPrice, stay
    // Null.
    const QVariant key = rs.Value(QStringLiteral("SportID"));
    EXPECT_EQ(key.typeId(), QMetaType::Int);
    EXPECT_GT(key.toInt(), 0);
    EXPECT_EQ(rs.Value(QStringLiteral("Active")), QVariant(1));
    EXPECT_EQ(rs.Value(QStringLiteral("Editable")), QVariant(1));
    EXPECT_EQ(rs.Value(QStringLiteral("Reverse")), QVariant(0));
    EXPECT_TRUE(Variant::IsNull(rs.Value(QStringLiteral("BuyPointsPrice"))));
    EXPECT_EQ(rs.Value(QStringLiteral("MaxBuyPoints")), QVariant(1.5));
    EXPECT_EQ(rs.Field(QStringLiteral("Sport")).OriginalValue(), QVariant(QStringLiteral("Hockey")));
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT Sport FROM Sport WHERE SportID = ?"),
                                          QVariantList{key}),
              QVariant(QStringLiteral("Hockey")));

    // A second new row gets its own key.
    rs.AddNew();
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Soccer"));
    rs.Update();
    EXPECT_NE(rs.Value(QStringLiteral("SportID")), key);
    EXPECT_EQ(rs.RecordCount(), 2);
}

// Both recordsets load the row while Active still holds its first value. If Update wrote the whole
// row, mine would put that stale value back over the 0 that theirs has saved.
TEST_P(RecordsetTest, UpdateWritesOnlyTheChangedColumns)
{
    const int id = AddSport(db(), QStringLiteral("Hockey"));
    Recordset mine, theirs;
    mine.Open(QStringLiteral("SELECT * FROM Sport WHERE SportID = ?"), db(), QVariantList{id});
    theirs.Open(QStringLiteral("SELECT * FROM Sport WHERE SportID = ?"), db(), QVariantList{id});

    theirs.SetValue(QStringLiteral("Active"), 0);
    theirs.Update();

    mine.SetValue(QStringLiteral("Sport"), QStringLiteral("Ice Hockey"));
    EXPECT_EQ(mine.EditMode(), kEditInProgress);
    // OriginalValue keeps the value as last read or written while an edit is pending, and moves on
    // to the new value once Update succeeds.
    EXPECT_EQ(mine.Field(QStringLiteral("Sport")).OriginalValue(), QVariant(QStringLiteral("Hockey")));
    mine.Update();
    EXPECT_EQ(mine.EditMode(), kEditNone);
    EXPECT_EQ(mine.Field(QStringLiteral("Sport")).OriginalValue(), QVariant(QStringLiteral("Ice Hockey")));

    // Requery runs the SELECT again, so the two checks after it see the table and not the copy
    // held in memory.
    mine.Requery();
    EXPECT_EQ(mine.Value(QStringLiteral("Sport")), QVariant(QStringLiteral("Ice Hockey")));
    EXPECT_EQ(mine.Value(QStringLiteral("Active")), QVariant(0)); // their change survived
}

TEST_P(RecordsetTest, UpdateOfARowDeletedMeanwhileFails)
{
    const int id = AddSport(db(), QStringLiteral("Hockey"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Sport"), db());
    // The delete goes past the Recordset, which still holds the row as loaded. The later Update
    // matches no row in the table and must report kRowNotFound instead of passing as a write of
    // nothing.
    Command(db()).Execute(QStringLiteral("DELETE FROM Sport WHERE SportID = ?"), QVariantList{id});
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Gone"));
    EXPECT_EQ(ErrorNumber([&] { rs.Update(); }), kRowNotFound);
    EXPECT_EQ(rs.EditMode(), kEditInProgress); // the edit stays for another try
}

TEST_P(RecordsetTest, DeleteRemovesTheRowFromTableAndRecordset)
{
    for (const char *name : {"Baseball", "Football", "Hockey"})
        AddSport(db(), QString::fromLatin1(name));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Sport ORDER BY Sport"), db());
    // Delete takes effect in the table at once, with no Update. It leaves the cursor in the gap
    // where Football was: reading fails there, and the next MoveNext lands on Hockey without
    // skipping it.
    rs.MoveNext();
    rs.Delete(); // Football
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(ErrorNumber([&] { rs.Value(QStringLiteral("Sport")); }), kNoCurrentRecord);
    rs.MoveNext(); // onto the row after the deleted one
    EXPECT_EQ(rs.Value(QStringLiteral("Sport")), QVariant(QStringLiteral("Hockey")));
    rs.Delete();
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    // The cursor stands at EOF here, yet the helper returns Baseball, so it reads the rows from
    // the start and not from the current position.
    EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Sport")), QStringList{QStringLiteral("Baseball")});
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Sport")), 1);
}

TEST_P(RecordsetTest, CancelUpdateRevertsAnEditAndDropsANewRow)
{
    AddSport(db(), QStringLiteral("Baseball"));
    AddSport(db(), QStringLiteral("Hockey"));
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Sport ORDER BY Sport"), db());
    // Cancelling depends on what is pending: an edited row gets its values back, while a new row
    // is removed and the cursor returns to the row that was current before AddNew. Had Rugby
    // stayed pending, the UpdateBatch below would write it and the count would be 3, not 2.
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Cricket"));
    rs.CancelUpdate();
    EXPECT_EQ(rs.EditMode(), kEditNone);
    EXPECT_EQ(rs.Value(QStringLiteral("Sport")), QVariant(QStringLiteral("Baseball")));

    rs.MoveLast();
    rs.AddNew();
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Rugby"));
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Value(QStringLiteral("Sport")), QVariant(QStringLiteral("Hockey"))); // back where it was
    rs.UpdateBatch(); // nothing pending
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Sport")), 2);
}

TEST_P(RecordsetTest, UpdateBatchWritesEveryPendingRowInOneTransaction)
{
    const int sport = AddSport(db(), QStringLiteral("Football"));
    Command run(db());
    for (const char *team : {"Bears", "Lions"})
        run.Execute(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?)"),
                    QVariantList{QString::fromLatin1(team), sport});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Team ORDER BY Team"), db());
    // Three changes build up before any write: a rename on row 1, a flag on row 2 and a new row.
    // Moving between rows must neither save nor lose a pending edit, which the count of 2 before
    // UpdateBatch helps to show.
    rs.SetValue(QStringLiteral("Team"), QStringLiteral("Chicago Bears"));
    rs.MoveNext();
    rs.SetValue(QStringLiteral("Editable"), 0);
    rs.AddNew();
    rs.SetValue(QStringLiteral("Team"), QStringLiteral("Packers"));
    rs.SetValue(QStringLiteral("SportID"), sport);
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Team")), 2); // nothing written yet
    rs.UpdateBatch();
    EXPECT_EQ(rs.EditMode(), kEditNone);
    // The cursor is still on the added row after the batch, so its generated key and defaults can
    // be read straight away.
    EXPECT_GT(rs.Value(QStringLiteral("TeamID")).toInt(), 0);
    EXPECT_EQ(rs.Value(QStringLiteral("Editable")), QVariant(1)); // the default, read back

    Recordset check;
    check.Open(QStringLiteral("SELECT Team, Editable FROM Team ORDER BY Team"), db());
    EXPECT_EQ(ColumnTexts(check, QStringLiteral("Team")),
              (QStringList{QStringLiteral("Chicago Bears"), QStringLiteral("Lions"), QStringLiteral("Packers")}));
    EXPECT_EQ(ColumnTexts(check, QStringLiteral("Editable")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));

    // A row the database refuses undoes the whole batch, and every edit stays pending.
    rs.MoveFirst();
    // The batch pairs a valid rename with a row that breaks a constraint. The search for "Da
    // Bears" must find nothing, which shows that the valid change is rolled back with the bad one.
    rs.SetValue(QStringLiteral("Team"), QStringLiteral("Da Bears"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("Team"), QStringLiteral("No Sport")); // SportID is NOT NULL
    EXPECT_EQ(ErrorNumber([&] { rs.UpdateBatch(); }), kDatabaseFailure);
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = ?"),
                    QVariantList{QStringLiteral("Da Bears")}),
              0);
    EXPECT_EQ(rs.EditMode(), kEditAdd);
    rs.MoveFirst();
    EXPECT_EQ(rs.EditMode(), kEditInProgress);
    // CancelBatch drops pending changes on all rows, not just the current one: the added fourth
    // row goes, leaving 3, and the first row reads "Chicago Bears" again.
    rs.CancelBatch();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value(QStringLiteral("Team")), QVariant(QStringLiteral("Chicago Bears")));
}

TEST_P(RecordsetTest, JoinsWriteToTheirBaseTable)
{
    const int sport = AddSport(db(), QStringLiteral("Football"));
    Command(db()).Execute(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?)"),
                          QVariantList{QStringLiteral("Bears"), sport});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT s.Sport, t.TeamID, t.Team FROM Sport s JOIN Team t ON t.SportID = s.SportID"),
            db());
    EXPECT_EQ(rs.BaseTable(), QStringLiteral("Sport")); // the first table, unless told
    // The table name is accepted in any case and reported in catalogue spelling. Changing the base
    // table also changes the key column, so it is set before the edits that are to be written to
    // Team.
    rs.SetBaseTable(QStringLiteral("team"));
    EXPECT_EQ(rs.BaseTable(), QStringLiteral("Team"));
    EXPECT_EQ(rs.KeyColumn(), QStringLiteral("TeamID"));
    rs.SetValue(QStringLiteral("Team"), QStringLiteral("Monsters"));
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Not written")); // not a column of Team
    // The change it cannot write is refused, never dropped; nothing of the row is written.
    for (const auto &write : {std::function<void()>([&] { rs.Update(); }), std::function<void()>([&] { rs.UpdateBatch(); })}) {
        // Update and UpdateBatch must refuse alike, with a message that names the column.
        // ADD_FAILURE records a failure without leaving the test, so the checks after the catch
        // still run. They show that the writable Team change was held back too and that the edit
        // is still pending.
        try {
            write();
            ADD_FAILURE() << "a change of a joined column was accepted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kDatabaseFailure);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("\"Sport\""))) << e.what();
        }
        EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT Team FROM Team")), QVariant(QStringLiteral("Bears")));
        EXPECT_EQ(rs.EditMode(), kEditInProgress);
    }
    // Whether a column has changed is judged against the value read, not by whether SetValue was
    // called. Setting Sport back to Football clears the obstacle, and the pending Team change can
    // then be written.
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Football")); // as read: nothing to write there
    rs.Update();
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT Team FROM Team")), QVariant(QStringLiteral("Monsters")));
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT Sport FROM Sport")),
              QVariant(QStringLiteral("Football")));
    rs.AddNew();
    rs.SetValue(QStringLiteral("Team"), QStringLiteral("Cubs"));
    rs.SetValue(QStringLiteral("Sport"), QStringLiteral("Baseball"));
    EXPECT_EQ(ErrorNumber([&] { rs.Update(); }), kDatabaseFailure);
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Team")), 1);

    Recordset computed;
    // A result with no table behind it can still be edited in memory; the refusal comes at Update,
    // when there is nowhere to write.
    computed.Open(QStringLiteral("SELECT 1 AS One"), db());
    computed.SetValue(QStringLiteral("One"), 2);
    try {
        computed.Update();
        FAIL() << "a row without a base table was written";
    } catch (const CorbaltError &e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("base table"))) << e.what();
    }
}

// Currency counts whole ten-thousandths, so FromRaw(3000) is 0.3000. Here 1234.567891 rounds to
// 1234.5679, raw 12345679, and the stray last digits of 0.1 + 0.2 vanish in the rounding.
TEST_P(RecordsetTest, MoneyReadsAsCurrencyRoundedToFourPlaces)
{
    const int player = AddPlayer(db(), QStringLiteral("Ace"));
    // Amounts past the scale of money, bound as Currency (whole ten-thousandths on SQLite).
    Command(db()).Execute(QStringLiteral("UPDATE Player SET CreditLimit = ?, WagerLimit = ? WHERE PlayerID = ?"),
                          QVariantList{QVariant::fromValue(Currency::FromDouble(1234.567891)),
                                       QVariant::fromValue(Currency::FromDouble(0.1 + 0.2)), player});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT PlayerID, CreditLimit, WagerLimit, OverPayment FROM Player"), db());
    EXPECT_EQ(rs.Value(QStringLiteral("CreditLimit")).value<Currency>(), Currency::FromRaw(12345679));
    EXPECT_EQ(rs.Value(QStringLiteral("WagerLimit")).value<Currency>(), Currency::FromRaw(3000));
    EXPECT_EQ(rs.Value(QStringLiteral("OverPayment")).value<Currency>(), Currency()); // DEFAULT 0

    // Amounts written through the recordset come back exactly, the largest NUMERIC(19,4) holds
    // among them (a double would lose its last places).
    Recordset edit;
    edit.Open(QStringLiteral("SELECT PlayerID, CreditLimit, WagerLimit, OverPayment FROM Player WHERE PlayerID = ?"),
              db(), QVariantList{AddPlayer(db(), QStringLiteral("Bee"))});
    // Money is accepted as formatted text, with the currency sign and the thousands comma, as well
    // as in Currency form: "$1,500.25" becomes raw 15002500. The large amount is given as text
    // because its 18 digits exceed what a double can hold exactly.
    edit.SetValue(QStringLiteral("CreditLimit"), QStringLiteral("$1,500.25"));
    edit.SetValue(QStringLiteral("WagerLimit"), QVariant::fromValue(Currency::FromRaw(-10001)));
    edit.SetValue(QStringLiteral("OverPayment"), QStringLiteral("98765432109876.5432"));
    edit.Update();
    edit.Requery();
    EXPECT_EQ(edit.Value(QStringLiteral("CreditLimit")).value<Currency>(), Currency::FromRaw(15002500));
    EXPECT_EQ(edit.Value(QStringLiteral("WagerLimit")).value<Currency>(), Currency::FromRaw(-10001));
    EXPECT_EQ(edit.Value(QStringLiteral("OverPayment")).value<Currency>(), Currency::FromRaw(987654321098765432));
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT OverPayment FROM Player WHERE Alias = ?"),
                                          QVariantList{QStringLiteral("Bee")}),
              QVariant::fromValue(Currency::FromRaw(987654321098765432)));
    // Edited again from what it read back: the row is found by those values.
    edit.SetValue(QStringLiteral("OverPayment"), QVariant::fromValue(Currency::FromRaw(-987654321098765432)));
    // No assertion follows, because an Update that matches no row throws kRowNotFound, and an
    // uncaught exception fails the test.
    edit.Update();
}

TEST_P(RecordsetTest, ValuesAreConvertedToTheColumnKindOrRefused)
{
    AddSport(db(), QStringLiteral("Hockey"));
    const int player = AddPlayer(db(), QStringLiteral("Ace"));
    Command(db()).Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID) VALUES (?)"), QVariantList{player});
    Recordset rs;
    // One sport and one payment give a single row that offers integer, text, numeric, money and
    // date columns side by side. Nothing is saved in this case, as conversion and refusal both
    // happen within SetValue.
    rs.Open(QStringLiteral("SELECT s.SportID, s.Sport, s.Active, s.MaxBuyPoints, h.PlayerID, h.PaymentAmt, "
                           "h.PaymentDate FROM Sport s CROSS JOIN PaymentHistory h"),
            db());
    // An invalid QVariant in stored means that the value must be refused, while Variant::Null()
    // means that it is accepted and reads as Null. The two must not be swapped when cases are
    // added.
    struct Case
    {
        const char *name;
        const char *column;
        QVariant value;
        QVariant stored; // Empty: refused
    };
    // The values sit on the edges of the rules: 2.5 goes to the even neighbour 2, 12.34567 to
    // 12.3457, and 50 characters fit in Sport where 51 do not. Empty text is refused for number,
    // money and date columns and is not turned into Null or zero.
    const Case cases[] = {
        {"number text to integer", "PlayerID", QStringLiteral(" 7 "), 7},
        {"true to a flag", "Active", true, 1},
        {"half to even", "PlayerID", 2.5, 2},
        {"empty text to integer", "PlayerID", QStringLiteral(""), QVariant()},
        {"word to integer", "PlayerID", QStringLiteral("yes"), QVariant()},
        {"empty text to numeric", "MaxBuyPoints", QStringLiteral(""), QVariant()},
        {"empty text to money", "PaymentAmt", QStringLiteral(""), QVariant()},
        {"number to money", "PaymentAmt", 12.34567, QVariant::fromValue(Currency::FromRaw(123457))},
        {"empty text to date", "PaymentDate", QStringLiteral(""), QVariant()},
        {"shown date to date", "PaymentDate", QStringLiteral("7/4/2024 7:30:00 PM"),
         QDateTime(QDate(2024, 7, 4), QTime(19, 30))},
        {"date to date-time", "PaymentDate", QDate(2024, 7, 4), QDateTime(QDate(2024, 7, 4), QTime(0, 0))},
        {"number to text", "Sport", 12.5, QStringLiteral("12.5")},
        {"text at the size", "Sport", QString(50, QLatin1Char('x')), QString(50, QLatin1Char('x'))},
        {"text past the size", "Sport", QString(51, QLatin1Char('x')), QVariant()},
        {"empty to null", "Sport", QVariant(), Variant::Null()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Field f = rs.Field(QString::fromLatin1(c.column));
        // The cases share one row, so the value before a refusal may come from an earlier case.
        // When empty text is refused for PlayerID, the field must still hold the 2 left by the
        // half-to-even case.
        const QVariant before = f.Value();
        if (!c.stored.isValid()) {
            EXPECT_EQ(ErrorNumber([&] { f.SetValue(c.value); }), kValueNotAccepted);
            EXPECT_EQ(Variant::Text(f.Value()), Variant::Text(before));
        } else if (Variant::IsNull(c.stored)) {
            f.SetValue(c.value);
            EXPECT_TRUE(Variant::IsNull(f.Value()));
        } else {
            f.SetValue(c.value);
            // The type is compared separately because QVariant equality converts between numeric
            // types, so an integer 1 would equal a double 1.0. This catches a value that is right
            // but kept in the wrong type.
            EXPECT_EQ(f.Value().metaType(), c.stored.metaType());
            EXPECT_EQ(f.Value(), c.stored);
        }
    }
}

TEST_P(RecordsetTest, DatesMakeTheRoundTripAndAreStoredAsIsoText)
{
    const int player = AddPlayer(db(), QStringLiteral("Ace"));
    // At 2:00 on this date the clocks there go back, so 1:30 occurs twice. The value must come
    // back as the same wall-clock time, with no time zone conversion on the way in or out.
    const QDateTime paid(QDate(2024, 11, 3), QTime(1, 30, 15)); // the hour that repeats in New York
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM PaymentHistory WHERE PaymentHistoryID = -1"), db());
    rs.AddNew();
    rs.SetValue(QStringLiteral("PlayerID"), player);
    rs.SetValue(QStringLiteral("PaymentDate"), paid);
    rs.SetValue(QStringLiteral("PaymentAmt"), 25.5);
    rs.Update();
    EXPECT_EQ(rs.Value(QStringLiteral("PaymentDate")), QVariant(paid));

    Recordset again;
    // The bound is a plain date while the stored value has a time. A payment at 01:30:15 on that
    // same day must pass the >= test.
    again.Open(QStringLiteral("SELECT PaymentDate, PaymentAmt FROM PaymentHistory WHERE PaymentDate >= ?"), db(),
               QVariantList{QDate(2024, 11, 3)});
    ASSERT_EQ(again.RecordCount(), 1);
    EXPECT_EQ(again.Value(QStringLiteral("PaymentDate")), QVariant(paid));
    EXPECT_EQ(again.Value(QStringLiteral("PaymentAmt")).value<Currency>(), Currency::FromRaw(255000));
    // The stored form both back-ends compare with.
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PaymentDate = ?"),
                    QVariantList{QStringLiteral("2024-11-03 01:30:15")}),
              1);
    // A computed date reads as a date on SQLite too.
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT MAX(PaymentDate) AS LastPaid FROM PaymentHistory")),
              QVariant(paid));
}

TEST_P(RecordsetTest, NamedParametersSelectRows)
{
    AddSport(db(), QStringLiteral("Baseball"));
    AddSport(db(), QStringLiteral("Hockey"), 0);
    Recordset rs;
    // One parameter name is given without its colon and the other with it, and both must bind.
    // Lower-casing the column makes the pattern "h%" match Hockey even where LIKE minds case.
    rs.Open(QStringLiteral("SELECT Sport FROM Sport WHERE Active = :active AND lower(Sport) LIKE :pattern"), db(),
            QVariantMap{{QStringLiteral("active"), 0}, {QStringLiteral(":pattern"), QStringLiteral("h%")}});
    EXPECT_EQ(ColumnTexts(rs, QStringLiteral("Sport")), QStringList{QStringLiteral("Hockey")});
}

TEST_P(RecordsetTest, OpenFailureCarriesTheDriverMessage)
{
    Recordset rs;
    try {
        rs.Open(QStringLiteral("SELECT NoSuchColumn FROM Sport"), db());
        FAIL();
    } catch (const CorbaltError &e) {
        // The driver's own wording must reach the caller, so the test looks for the column name
        // within it. Case is ignored because a server may fold the unquoted name before quoting it
        // in the message.
        EXPECT_EQ(e.Number(), kDatabaseFailure);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive)) << e.what();
    }
    // A failed Open must leave the object closed, not half open with columns or rows to read.
    EXPECT_FALSE(rs.IsOpen());
}

// TEST_P merely defines the cases; this line supplies the back ends they run on, and without it
// none of them would run.
CORBALT_INSTANTIATE_BACKENDS(RecordsetTest);

} // namespace
} // namespace Corbalt::Platform
