#include "RecordsetTestSupport.h"

#include "platform/recordset/SqlValues.h"
#include "platform/recordset/StatementAnalysis.h"

#include <QScopeGuard>

#include "common/RuntimeErrors.h"
#include "testing/DbFixture.h"

namespace Corbalt::Platform {
namespace {

using namespace TestSupport;

CatalogueColumn column(ColumnKind kind, int size = 0, int precision = 0, int scale = -1)
{
    CatalogueColumn c;
    c.name = QStringLiteral("Col");
    c.kind = kind;
    c.definedSize = size;
    c.precision = precision;
    c.scale = scale;
    return c;
}

CatalogueColumn flagColumn()
{
    CatalogueColumn c = column(ColumnKind::Integer);
    c.flag = true;
    c.minValue = -32768;
    c.maxValue = 32767;
    return c;
}

CatalogueColumn smallint()
{
    CatalogueColumn c = column(ColumnKind::Integer);
    c.minValue = -32768;
    c.maxValue = 32767;
    return c;
}

// One conversion for every value written to (or compared with) a column, whether it comes from
// Field::SetValue or a bound placeholder.
TEST(ConvertForColumnTest, AppliesTheColumnsTypeAndLimits)
{
    const CatalogueColumn points = column(ColumnKind::Numeric, 0, 9, 2);
    const CatalogueColumn money = column(ColumnKind::Currency);
    const CatalogueColumn name = column(ColumnKind::Text, 5);
    struct Case
    {
        const char *name;
        CatalogueColumn column;
        QVariant value;
        QVariant stored; // Empty: refused
    };
    const Case cases[] = {
        {"numeric rounds half away from zero", points, 1.005, 1.01},
        {"negative half away from zero", points, -2.675, -2.68},
        {"numeric text, exactly", points, QStringLiteral("0.125"), 0.13},
        {"numeric at its precision", points, 9999999.994, 9999999.99},
        {"rounding past the precision", points, 9999999.995, QVariant()},
        {"numeric past the precision", points, 12345678.0, QVariant()},
        {"numeric from money", points, QVariant::fromValue(Currency::FromRaw(12345)), 1.23},
        {"money from a double", money, 0.1 + 0.2, QVariant::fromValue(Currency::FromRaw(3000))},
        {"money from an integer", money, 7, QVariant::fromValue(Currency::FromRaw(70000))},
        {"money from a number text", money, QStringLiteral("-1,234.56789"),
         QVariant::fromValue(Currency::FromRaw(-12345679))},
        {"money from a word", money, QStringLiteral("lots"), QVariant()},
        {"text within its size", name, QStringLiteral("abcde"), QStringLiteral("abcde")},
        {"text past its size", name, QStringLiteral("abcdef"), QVariant()},
        {"smallint in range", smallint(), -32768, -32768},
        {"smallint out of range", smallint(), 32768, QVariant()},
        {"smallint from a number text out of range", smallint(), QStringLiteral("40000"), QVariant()},
        {"flag from a True of -1", flagColumn(), -1, 1},
        {"flag from true", flagColumn(), true, 1},
        {"flag from a number", flagColumn(), 2.5, 1},
        {"flag from zero", flagColumn(), 0, 0},
        {"flag from a word", flagColumn(), QStringLiteral("maybe"), QVariant()},
        {"null stays null", points, Variant::Null(), Variant::Null()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.stored.isValid()) {
            try {
                detail::ConvertForColumn(c.value, c.column);
                ADD_FAILURE() << "accepted";
            } catch (const CorbaltError &e) {
                EXPECT_EQ(e.Number(), kValueNotAccepted);
                EXPECT_TRUE(e.Description().contains(QStringLiteral("\"Col\""))) << e.what();
            }
            continue;
        }
        const QVariant converted = detail::ConvertForColumn(c.value, c.column);
        EXPECT_EQ(converted.metaType(), c.stored.metaType());
        EXPECT_EQ(converted, c.stored);
    }
}

TEST(FlagValueTest, AnyTrueValueIsOne)
{
    struct Case
    {
        const char *name;
        QVariant value;
        int flag; // -1: refused
    };
    const Case cases[] = {
        {"a True of -1", -1, 1},  {"bool true", true, 1},          {"bool false", false, 0},
        {"any other number", 7.5, 1},    {"zero", 0, 0},                  {"money", QVariant::fromValue(Currency::FromRaw(1)), 1},
        {"True text", QStringLiteral("true"), 1}, {"False text", QStringLiteral("False"), 0},
        {"number text", QStringLiteral("-1"), 1}, {"Null", Variant::Null(), 0}, {"Empty", Variant::Empty(), 0},
        {"a word", QStringLiteral("yes"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.flag < 0) {
            EXPECT_EQ(ErrorNumber([&] { FlagValue(c.value); }), RuntimeError::TypeMismatch);
        } else {
            EXPECT_EQ(FlagValue(c.value), c.flag);
        }
    }
}

// One rule for every reader: on only for 1 or true; a value that is neither on nor off goes the
// way its reader names, so a damaged row never turns a right or a money option on by itself.
TEST(StoredFlagOnTest, OnlyOneIsOnAndTheReaderNamesTheRest)
{
    struct Case
    {
        const char *name;
        QVariant value;
        int read; // 1 on, 0 off, -1 as the reader names it
    };
    const Case cases[] = {
        {"one", 1, 1},
        {"one as text with blanks", QStringLiteral(" 1 "), 1},
        {"bool true (an EXISTS on PostgreSQL)", true, 1},
        {"True text", QStringLiteral("True"), 1},
        {"money one", QVariant::fromValue(Currency::FromDouble(1)), 1},
        {"zero", 0, 0},
        {"bool false", false, 0},
        {"False text", QStringLiteral("false"), 0},
        {"empty text", QString(), 0},
        {"Null", Variant::Null(), 0},
        {"Empty", Variant::Empty(), 0},
        {"two", 2, -1},
        {"a True of -1", -1, -1},
        {"a fraction", 0.5, -1},
        {"a word", QStringLiteral("yes"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StoredFlagOn(c.value, UnreadableFlag::CountsAsOff), c.read == 1);
        EXPECT_EQ(StoredFlagOn(c.value, UnreadableFlag::CountsAsOn), c.read != 0);
    }
}

class BindingTest : public TestSupport::EmptyTablesTest
{
};

// Values bound to placeholders take the form of the column behind each: the same rounding,
// limits and money form on both back-ends, so a statement that bypasses the recordset stores
// what the recordset would.
TEST_P(BindingTest, BoundValuesFollowTheColumnBehindTheirPlaceholder)
{
    const QString insert = QStringLiteral("INSERT INTO Sport (Sport, Active, MaxBuyPoints) VALUES (?, ?, ?)");
    Command(db()).Execute(insert, QVariantList{QStringLiteral("Hockey"), -1, 2.675});
    Recordset rs;
    rs.Open(QStringLiteral("SELECT Sport, Active, MaxBuyPoints FROM Sport WHERE Sport = ?"), db(),
            QVariantList{QStringLiteral("Hockey")});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(QStringLiteral("Active")), QVariant(1));
    EXPECT_EQ(rs.Value(QStringLiteral("MaxBuyPoints")), QVariant(2.68));
    const int sports = Count(db(), QStringLiteral("SELECT COUNT(*) FROM Sport"));

    struct Refused
    {
        const char *name;
        QVariantList values;
    };
    const Refused refused[] = {
        {"text past its size", {QString(51, QLatin1Char('x')), 1, 1.0}},
        {"number past the precision", {QStringLiteral("Polo"), 1, 12345678.0}},
        {"a word for a flag", {QStringLiteral("Polo"), QStringLiteral("yes"), 1.0}},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ErrorNumber([&] { Command(db()).Execute(insert, r.values); }), kValueNotAccepted);
    }
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Sport")), sports);

    // Named placeholders; money is stored exactly.
    Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias, CreditLimit) VALUES (:alias, :credit)"),
                          QVariantMap{{QStringLiteral("alias"), QStringLiteral("Ace")},
                                      {QStringLiteral(":credit"), QVariant::fromValue(Currency::FromDouble(0.1 + 0.2))}});
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT CreditLimit FROM Player")),
              QVariant::fromValue(Currency::FromRaw(3000)));
    if (backend() == Backend::SQLite) {
        EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT typeof(CreditLimit) FROM Player")),
                  QVariant(QStringLiteral("integer")));
    }
}

// A compared value is neither rounded nor cut to the column's size, but takes the stored form of
// money and flags.
TEST_P(BindingTest, ComparedValuesTakeTheStoredFormOfTheirColumn)
{
    Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias, CreditLimit, Active) VALUES (?, ?, ?)"),
                          QVariantList{QStringLiteral("Ace"), QVariant::fromValue(Currency::FromDouble(250.5)), 1});
    struct Case
    {
        const char *name;
        const char *where;
        QVariant value;
        int count;
    };
    const Case cases[] = {
        {"money", "CreditLimit = ?", QVariant::fromValue(Currency::FromDouble(250.5)), 1},
        {"money above", "CreditLimit > ?", QVariant::fromValue(Currency::FromDouble(250.5)), 0},
        {"no money", "CreditLimit = ?", Variant::Null(), 0},
        {"True for a flag", "Active = ?", -1, 1},
        {"text past the column's size", "Alias = ?", QString(60, QLatin1Char('x')), 0},
        {"whole number as a double", "PlayerID >= ?", 1.0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Command(db())
                      .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player WHERE ") + QLatin1String(c.where),
                                     QVariantList{c.value})
                      .toInt(),
                  c.count);
    }
    // What PostgreSQL cannot compare with an integer column is refused on both.
    for (const QVariant &value : {QVariant(1.5), QVariant(QStringLiteral("one"))}) {
        SCOPED_TRACE(Variant::Text(value).toStdString());
        EXPECT_EQ(ErrorNumber([&] {
                      Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player WHERE PlayerID = ?"),
                                                  QVariantList{value});
                  }),
                  kValueNotAccepted);
    }
}

// The test programs check every statement: a value that is not money is refused at a money column,
// written or compared (bound raw where the reader missed the column, 12.5 would read back as
// 0.00125 on SQLite), and a text the reader stops short in is a finding.
TEST_P(BindingTest, TestProgramsRefuseWhatIsNotMoneyAtAMoneyColumn)
{
    StatementFindings findings;
    struct Case
    {
        const char *name;
        const char *sql;
        QVariant value;
    };
    const Case cases[] = {
        {"a double written", "INSERT INTO Player (Alias, CreditLimit) VALUES ('Ace', ?)", 12.5},
        {"an integer written", "UPDATE Player SET CreditLimit = ?", 7},
        {"a number text compared", "SELECT COUNT(*) FROM Player WHERE CreditLimit >= ?", QStringLiteral("$250.50")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorNumber([&] { Command(db()).ExecuteScalar(QLatin1String(c.sql), QVariantList{c.value}); }),
                  kValueNotAccepted);
        const QStringList found = findings.Take();
        ASSERT_EQ(found.size(), 1);
        EXPECT_TRUE(found[0].contains(QLatin1String("CreditLimit"))) << found[0].toStdString();
    }
    EXPECT_EQ(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Player")), 0);

    // A statement past the reader's grammar (each back-end's text its own, as analyses are kept).
    const QString odd = QStringLiteral("SELECT COUNT(*) FROM Player WHERE Alias = ? AND /*%1*/")
                            .arg(static_cast<int>(backend()));
    const auto analysis = detail::StatementAnalysis::Of(odd, nullptr);
    const QStringList found = findings.Take();
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].contains(odd)) << found[0].toStdString();
    Q_UNUSED(analysis);
}

// The layer as the programs link it, with no test program's checker: a number bound to a money
// column is converted and stored, never refused, whatever the build's options.
TEST_P(BindingTest, WithoutATestProgramsChecksAMoneyColumnTakesANumber)
{
    StatementChecker *const checks = SetStatementChecker(nullptr);
    const auto putBack = qScopeGuard([checks] { SetStatementChecker(checks); });
    Command(db()).Execute(QStringLiteral("INSERT INTO Player (Alias, CreditLimit) VALUES ('Ace', ?)"), QVariantList{12.5});
    EXPECT_EQ(Command(db()).ExecuteScalar(QStringLiteral("SELECT CreditLimit FROM Player WHERE Alias = 'Ace'")).value<Currency>(),
              Currency::FromDouble(12.5));
}

CORBALT_INSTANTIATE_BACKENDS(BindingTest);

} // namespace
} // namespace Corbalt::Platform
