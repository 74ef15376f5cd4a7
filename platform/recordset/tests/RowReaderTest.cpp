/*
 * Checks RowReader, which steps forward through a result one row at a time, by holding it against
 * Recordset and against itself. Most tests open a statement, call Next until it returns false and
 * compare the fields on the way; reading a value before the first Next or after the last is an
 * error they expect. CopiedRows is filled from a reader during its pass and must give the same
 * answers after the reader is gone. The remaining tests cover how a pass ends: no rows, a row that
 * fails, another statement in between, and a statement that cannot run. The fixture leaves three
 * players with one payment each, which is where the counts of 3 come from.
 */
#include "RecordsetTestSupport.h"

#include "platform/recordset/RowReader.h"

#include "testing/DbFixture.h"

#include <future>

namespace Corbalt::Platform {
namespace {

using namespace TestSupport;

class RowReaderTest : public TestSupport::EmptyTablesTest
{
protected:
    void SetUp() override
    {
        EmptyTablesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Command run(db());
        // The raw amounts count ten-thousandths. The first, 98765432109876.5432, has more digits
        // than a double can hold, so a detour through floating point would show; the second is
        // -0.0015; the third is Null.
        const QVariantList amounts = {QVariant::fromValue(Currency::FromRaw(987654321098765432)),
                                      QVariant::fromValue(Currency::FromRaw(-15)), Variant::Null()};
        for (int i = 0; i < amounts.size(); ++i) {
            const int player = AddPlayer(db(), QStringLiteral("Player %1").arg(i));
            // The dates run from 10 to 12 March at 2:30:15 with 0, 250 and 500 milliseconds, so
            // lost fractions of a second would be noticed. US zones skip 2:30 on 10 March 2024.
            // Only the middle row has a blank recipient, the others Null, which keeps the two
            // apart in the comparisons.
            run.Execute(QStringLiteral("INSERT INTO PaymentHistory (PlayerID, PaymentAmt, PaymentDate, Recipient) "
                                       "VALUES (?, ?, ?, ?)"),
                        QVariantList{player, amounts[i], QDateTime(QDate(2024, 3, 10 + i), QTime(2, 30, 15, 250 * i)),
                                     i == 1 ? QVariant(QStringLiteral("")) : Variant::Null()});
        }
    }
};

// Mixes plain columns with a subquery, an alias containing a space and an aggregate, whose kinds
// cannot all be taken from a table column directly. Grouping by the payment's columns keeps one
// row per payment. The tests rely on the column order: PaymentAmt is index 2 and "Amount Paid"
// index 7.
const QString kPayments = QStringLiteral(
    "SELECT p.PlayerID, p.Alias, h.PaymentAmt, h.PaymentDate, h.Recipient, p.CreditLimit, "
    "(SELECT COUNT(*) FROM PaymentHistory x WHERE x.PlayerID = p.PlayerID) AS Payments, "
    "h.PaymentAmt AS \"Amount Paid\", MAX(h.PaymentDate) AS LastPaid "
    "FROM Player p JOIN PaymentHistory h ON h.PlayerID = p.PlayerID "
    "WHERE p.Alias LIKE ? GROUP BY p.PlayerID, p.Alias, h.PaymentAmt, h.PaymentDate, h.Recipient, p.CreditLimit "
    "ORDER BY p.PlayerID");

// Every field of every row reads as the recordset reads it: names, kinds and values alike.
TEST_P(RowReaderTest, ReadsEveryRowAsARecordsetWould)
{
    const QVariantList params{QStringLiteral("Player%")};
    Recordset rs;
    rs.Open(kPayments, db(), params);
    RowReader rows;
    rows.Open(kPayments, db(), params);
    ASSERT_EQ(rows.FieldCount(), rs.FieldCount());
    for (int i = 0; i < rs.FieldCount(); ++i)
        EXPECT_EQ(rows.Name(i), rs.Field(i).Name());
    // An open reader stands before its first row, unlike the recordset, which is on its first row
    // at once.
    EXPECT_EQ(ErrorNumber([&] { rows.Value(0); }), kNoCurrentRecord);

    int count = 0;
    while (rows.Next()) {
        SCOPED_TRACE(count);
        ASSERT_FALSE(rs.IsEOF());
        for (int i = 0; i < rs.FieldCount(); ++i) {
            SCOPED_TRACE(rows.Name(i).toStdString());
            const QVariant expected = rs.Field(i).Value();
            const QVariant value = rows.Value(i);
            // The types are compared separately because QVariant's equality converts between
            // number types: an int 1 equals a 64-bit 1.
            EXPECT_EQ(value.metaType(), expected.metaType());
            EXPECT_EQ(value, expected);
        }
        // Moved after the comparison, while the reader moves before it. This keeps both on the
        // same row.
        rs.MoveNext();
        ++count;
    }
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(rows.Next()); // and stays at the end
    EXPECT_EQ(ErrorNumber([&] { rows.Value(0); }), kNoCurrentRecord);
    // Unlike Value, the kinds can still be asked for once the pass is over.
    for (int i = 0; i < rs.FieldCount(); ++i)
        EXPECT_EQ(rows.Kind(i), rs.Field(i).Kind()) << rows.Name(i).toStdString();

    // Names are found without regard to case, and a name that is not there gives -1, whereas an
    // index out of range throws.
    EXPECT_EQ(rows.IndexOf(QStringLiteral("amount paid")), 7);
    EXPECT_EQ(rows.IndexOf(QStringLiteral("PAYMENTAMT")), 2);
    EXPECT_EQ(rows.IndexOf(QStringLiteral("Nothing")), -1);
    EXPECT_EQ(ErrorNumber([&] { rows.Name(99); }), kItemNotFound);
    rows.Close();
    EXPECT_FALSE(rows.IsOpen());
    EXPECT_EQ(ErrorNumber([&] { rows.Next(); }), kObjectClosed);
}

// Values no catalogue types (fractions, whole numbers, texts, bytes, date texts, nulls) read as
// the recordset reads them too, also from a statement run a second time.
TEST_P(RowReaderTest, UntypedValuesReadAsARecordsetWould)
{
    // The back-ends write byte literals differently, but both give the bytes 00 FF 41. The leading
    // zero would cut the value short if it were handled as a C string.
    const QString bytes = backend() == Backend::SQLite ? QStringLiteral("X'00FF41'")
                                                       : QStringLiteral("'\\x00ff41'::bytea");
    const QString sql = QStringLiteral("SELECT 1.5 AS Fraction, 7 AS Whole, 'Team A' AS Word, '' AS Blank, ") + bytes
        + QStringLiteral(" AS Bytes, '2024-03-10 02:30:15' AS Stamp, '2024-03-10' AS Day, NULL AS Missing, "
                         "p.PlayerID FROM Player p ORDER BY p.PlayerID");
    // Reader and recordset are opened anew on the same text and connection, so the second round
    // shows whether anything kept from the first changes how the values read.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Recordset rs;
        rs.Open(sql, db());
        RowReader rows;
        rows.Open(sql, db());
        int count = 0;
        while (rows.Next()) {
            ASSERT_FALSE(rs.IsEOF());
            for (int i = 0; i < rs.FieldCount(); ++i) {
                SCOPED_TRACE(rows.Name(i).toStdString());
                const QVariant expected = rs.Field(i).Value();
                EXPECT_EQ(rows.Value(i).metaType(), expected.metaType());
                EXPECT_EQ(rows.Value(i), expected);
            }
            rs.MoveNext();
            ++count;
        }
        EXPECT_EQ(count, 3);
        // The recordset has to run out together with the reader; otherwise the reader would have
        // dropped rows at the end.
        EXPECT_TRUE(rs.IsEOF());
    }
}

// The reads without a value per field agree with Value on every field: a whole number only where
// Value gives one (money stored as whole ten-thousandths is no whole number), Null where it is
// Null, the text Variant::Text gives.
TEST_P(RowReaderTest, TypedReadsAgreeWithValue)
{
    const QString untyped = QStringLiteral(
        "SELECT 1.5 AS Fraction, 7 AS Whole, 'Team A' AS Word, '' AS Blank, NULL AS Missing, p.PlayerID, p.Alias "
        "FROM Player p ORDER BY p.PlayerID");
    for (const auto &[sql, params] : {std::pair{kPayments, QVariantList{QStringLiteral("Player%")}},
                                      std::pair{untyped, QVariantList{}}}) {
        RowReader rows;
        rows.Open(sql, db(), params);
        EXPECT_EQ(ErrorNumber([&] { rows.Text(0); }), kNoCurrentRecord);
        int count = 0;
        while (rows.Next()) {
            for (int i = 0; i < rows.FieldCount(); ++i) {
                SCOPED_TRACE(rows.Name(i).toStdString());
                const QVariant value = rows.Value(i);
                // Value's own type decides what counts as whole. The payment stored as raw -15
                // must therefore not be offered as the number -15.
                const bool whole = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
                // No whole value in these statements is -1, so a call that returned true without
                // storing a number would fail the comparison.
                qint64 number = -1;
                EXPECT_EQ(rows.WholeNumber(i, &number), whole);
                if (whole)
                    EXPECT_EQ(number, value.toLongLong());
                EXPECT_EQ(rows.IsNull(i), Variant::IsNull(value));
                EXPECT_EQ(rows.Text(i), Variant::Text(value));
            }
            ++count;
        }
        EXPECT_EQ(count, 3);
        qint64 number = 0;
        EXPECT_EQ(ErrorNumber([&] { rows.WholeNumber(0, &number); }), kNoCurrentRecord);
        // With no current row that error comes first, even for an index that does not exist.
        EXPECT_EQ(ErrorNumber([&] { rows.IsNull(99); }), kNoCurrentRecord);
    }
}

// Rows copied off the reader read as the reader read them, field by field, on another thread
// once the reader has gone: catalogued kinds (money, dates, keys), untyped values, texts beyond
// ASCII, bytes and nulls.
TEST_P(RowReaderTest, CopiedRowsReadAsTheReaderRead)
{
    const bool sqlite = backend() == Backend::SQLite;
    const QString untyped = QStringLiteral(
        "SELECT 1.5 AS Fraction, 7 AS Whole, 'Team A' AS Word, 'C\u00darling \u00a0' AS Accented, '' AS Blank, ")
        + (sqlite ? QStringLiteral("X'00FF41'") : QStringLiteral("'\\x00ff41'::bytea"))
        + QStringLiteral(" AS Bytes, '2024-03-10 02:30:15' AS Stamp, NULL AS Missing, p.PlayerID, p.Alias "
                         "FROM Player p ORDER BY p.PlayerID");
    // Holds all the answers the reader gave for one field, since the reader no longer exists when
    // the copies are compared.
    struct Read
    {
        QVariant value;
        bool whole;
        qint64 number;
        bool null;
        QString text;
    };
    for (const auto &[sql, params] : {std::pair{kPayments, QVariantList{QStringLiteral("Player%")}},
                                      std::pair{untyped, QVariantList{}}}) {
        SCOPED_TRACE(sql.toStdString());
        std::vector<Read> expected;
        CopiedRows copies;
        int fields = 0;
        {
            RowReader rows;
            rows.Open(sql, db(), params);
            fields = rows.FieldCount();
            QList<int> all;
            // Copying the fields backwards shows that a copy's field numbers follow the given list
            // and not the statement. With the nine payment columns, copied field 0 is column 8,
            // LastPaid, and copied field 8 is PlayerID.
            for (int i = fields - 1; i >= 0; --i) // in an order of their own
                all.append(i);
            copies = CopiedRows(rows, all);
            // The copy is set up from the open reader before its first row. Copying at this point
            // fails and must not add a row, as the count of 3 below confirms.
            EXPECT_EQ(ErrorNumber([&] { copies.Copy(rows); }), kNoCurrentRecord);
            while (rows.Next()) {
                copies.Copy(rows);
                for (const int i : all) {
                    // Stored in the order of the list, row after row, which is the order the check
                    // below walks through.
                    Read read{rows.Value(i), false, 0, rows.IsNull(i), rows.Text(i)};
                    read.whole = rows.WholeNumber(i, &read.number);
                    expected.push_back(read);
                }
            }
        }
        ASSERT_EQ(copies.Rows(), 3);
        // The async policy forces a second thread; a deferred task would run on this one. Calling
        // get() waits for it, so the locals captured by reference outlive their use.
        std::async(std::launch::async, [&] {
            size_t at = 0;
            for (qsizetype row = 0; row < copies.Rows(); ++row) {
                for (int field = 0; field < fields; ++field, ++at) {
                    SCOPED_TRACE(QStringLiteral("row %1, field %2").arg(row).arg(field).toStdString());
                    // The position equals row * fields + field. For row 1, field 2 of nine fields
                    // it is 11.
                    const Read &want = expected[at];
                    EXPECT_EQ(copies.Value(row, field).metaType(), want.value.metaType());
                    EXPECT_EQ(copies.Value(row, field), want.value);
                    qint64 number = -1;
                    EXPECT_EQ(copies.WholeNumber(row, field, &number), want.whole);
                    if (want.whole) {
                        EXPECT_EQ(number, want.number);
                    }
                    EXPECT_EQ(copies.IsNull(row, field), want.null);
                    EXPECT_EQ(copies.Text(row, field), want.text);
                }
            }
        }).get();
        // Rows 0 to 2 exist, so row 3 is just past the end, as is the field numbered like the
        // count. Copies have no current row and report a missing item instead.
        EXPECT_EQ(ErrorNumber([&] { copies.Text(3, 0); }), kItemNotFound);
        EXPECT_EQ(ErrorNumber([&] { copies.Text(0, fields); }), kItemNotFound);
    }
}

TEST_P(RowReaderTest, AStatementWithoutRowsEndsAtOnce)
{
    RowReader rows;
    rows.Open(QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID < ?"), db(), QVariantList{0});
    EXPECT_FALSE(rows.Next());
    // Asking again at the end must give the same answer and neither fail nor start the statement
    // over.
    EXPECT_FALSE(rows.Next());
    EXPECT_EQ(ErrorNumber([&] { rows.Value(0); }), kNoCurrentRecord);
}

// A row that fails part way through the pass is an error, never the pass's end.
TEST_P(RowReaderTest, ARowThatFailsIsAnError)
{
    // The smallest 64-bit integer has no positive counterpart, so abs fails on it. It is written
    // as a subtraction because its digits without the sign exceed the largest 64-bit integer. The
    // row with 1 comes first, so the failure strikes after a row that can be read.
    const QString sql = backend() == Backend::SQLite
        ? QStringLiteral("SELECT abs(column1) FROM (VALUES (1), (-9223372036854775807 - 1))")
        : QStringLiteral("SELECT abs(v) FROM (VALUES (1::bigint), (-9223372036854775807::bigint - 1)) AS t(v)");
    std::uint32_t error = 0;
    QString message;
    try {
        RowReader rows;
        rows.Open(sql, db());
        // The body is empty because only the way the pass ends matters. If Next returned false at
        // the failing row, error would stay 0 and the test would fail.
        while (rows.Next()) {
        }
    } catch (const CorbaltError &e) {
        error = e.Number();
        message = e.Description();
    }
    EXPECT_EQ(error, kDatabaseFailure);
    // The two back-ends word it differently, SQLite as an overflow and PostgreSQL as out of range.
    EXPECT_TRUE(message.contains(QStringLiteral("overflow"), Qt::CaseInsensitive)
                || message.contains(QStringLiteral("out of range"), Qt::CaseInsensitive))
        << message.toStdString();
    // The connection goes on.
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player")).toInt(), 3);
}

// SQLite keeps a pass going while the same connection writes; PostgreSQL streams the rows over
// the connection, so a statement in between cuts the stream: the reader says so instead of
// ending early.
TEST_P(RowReaderTest, AStatementDuringThePassNeverEndsItSilently)
{
    RowReader rows;
    rows.Open(QStringLiteral("SELECT PlayerID FROM Player ORDER BY PlayerID"), db());
    ASSERT_TRUE(rows.Next());
    // The key is read from the current row while the arguments are built, so before the statement
    // is sent and can disturb the pass.
    Command(db()).Execute(QStringLiteral("UPDATE Player SET Active = ? WHERE PlayerID = ?"),
                          QVariantList{0, rows.Value(0)});
    if (backend() == Backend::SQLite) {
        // Starts at 1 for the row already fetched above.
        int count = 1;
        while (rows.Next())
            ++count;
        EXPECT_EQ(count, 3);
    } else {
        EXPECT_EQ(ErrorNumber([&] { while (rows.Next()) {} }), kDatabaseFailure);
    }
}

TEST_P(RowReaderTest, FailuresCarryTheDriverMessage)
{
    RowReader rows;
    try {
        // The unknown column has to be reported by Open itself; reaching the next line is a
        // failure.
        rows.Open(QStringLiteral("SELECT NoSuchColumn FROM Player"), db());
        FAIL();
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kDatabaseFailure);
        // PostgreSQL folds unquoted names to lower case, so the name in its message differs in
        // case from the one in the statement.
        EXPECT_TRUE(e.Description().contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive)) << e.what();
    }
    // A failed Open leaves the reader closed rather than open without rows.
    EXPECT_FALSE(rows.IsOpen());
}

CORBALT_INSTANTIATE_BACKENDS(RowReaderTest);

} // namespace
} // namespace Corbalt::Platform
