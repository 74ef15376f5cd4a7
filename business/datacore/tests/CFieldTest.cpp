/*
 * Checks the in-memory fields that stand between a recordset and an edited form. CFields keeps
 * named fields in order; FieldsChanged and InSkipList decide whether an edit counts;
 * FieldWriteValue turns typed text into a value to store or refuses it, and FieldValueError words
 * the refusal. These tests need no database. The last one does: it inserts a player and follows
 * the row through LoadFields, which keeps the trimmed value beside the one that was read.
 */
#include "business/datacore/CField.h"
#include "business/datacore/FieldLoader.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

using namespace Corbalt;

// Names are matched without regard to case, so TEAMS is dropped as a repeat and the spelling added
// first remains. Positions count from 1, with null for 0, for a position past the end and for an
// unknown name. Iteration follows the order of adding.
TEST(CFields, AddKeepsTheFirstFieldOfANameAndIgnoresBlanks)
{
    CFields fields;
    fields.Add(QStringLiteral(""));
    EXPECT_EQ(fields.Count(), 0);
    fields.Add(QStringLiteral("Teams"));
    fields.Add(QStringLiteral("TEAMS"));
    fields.Add(QStringLiteral("Odds"));
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Item(QStringLiteral("teams"))->Name(), QStringLiteral("Teams"));
    EXPECT_EQ(fields.Item(1)->Name(), QStringLiteral("Teams"));
    EXPECT_EQ(fields.Item(2)->Name(), QStringLiteral("Odds"));
    EXPECT_EQ(fields.Item(0), nullptr);
    EXPECT_EQ(fields.Item(3), nullptr);
    EXPECT_EQ(fields.Item(QStringLiteral("Sport")), nullptr);
    QStringList order;
    for (const auto &field : fields)
        order << field->Name();
    EXPECT_EQ(order, (QStringList{QStringLiteral("Teams"), QStringLiteral("Odds")}));
}

TEST(FieldsChanged, ComparesTrimmedTextsOutsideTheSkipList)
{
    CFields fields;
    fields.Add(QStringLiteral("CustomBetID"));
    fields.Add(QStringLiteral("Teams"));
    // 5 against 7 is a real difference, so the answers below depend on whether the list names this
    // field. With an empty list it counts as a change.
    fields.Item(QStringLiteral("CustomBetID"))->SetValue(5);
    fields.Item(QStringLiteral("CustomBetID"))->SetOriginalValue(7);
    fields.Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("3"));
    // Equal to "3" once trimmed, so blanks around the original do not make a change.
    fields.Item(QStringLiteral("Teams"))->SetOriginalValue(QStringLiteral(" 3 "));
    EXPECT_FALSE(FieldsChanged(fields, QStringLiteral("CustomBetID*")));
    EXPECT_FALSE(FieldsChanged(fields, QStringLiteral("*customBetId*")));
    EXPECT_TRUE(FieldsChanged(fields, QString()));
    fields.Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("4"));
    EXPECT_TRUE(FieldsChanged(fields, QStringLiteral("CustomBetID*")));
}

TEST(SkipList, WholeNamesWithoutRegardToCase)
{
    struct Row
    {
        const char *list;
        const char *name;
        bool skipped;
    };
    // An entry matches as a whole or not at all: Sport is not found in *SportID*, nor BetID in
    // CustomBetID*. The ends of the list work like asterisks, so a single bare name is a valid
    // list. Blanks around an entry are ignored, and an empty name matches nothing, not even the
    // gap in "**".
    const Row rows[] = {
        {"*SportID*", "SportID", true},      {"*SportID*", "sportid", true},     {"*SportID*", "Sport", false},
        {"*SportID*Active*", "Active", true}, {"CustomBetID*", "CustomBetID", true}, {"CustomBetID*", "BetID", false},
        {"PlayerID", "PlayerID", true},       {"*SportID*", "ID", false},         {"", "SportID", false},
        {"**", "", false},                    {"* Alias *", "Alias", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.list) + " / " + row.name);
        EXPECT_EQ(InSkipList(QString::fromLatin1(row.list), QString::fromLatin1(row.name)), row.skipped);
    }
}

TEST(FieldWriteValue, NumbersStrictlyFromTheirTextAndBlanksAsTheClassSays)
{
    struct Row
    {
        const char *name;
        int type;
        const char *text;
        QVariant expected; // invalid: refused
    };
    // A default QVariant is invalid, a state that none of the accepted results has, so it can mark
    // the rows where no value may come back.
    const QVariant refused;
    // Currency's raw number counts ten-thousandths: 1,234.50 becomes 12345000, and (12.00) becomes
    // -120000 because parentheses mean a negative amount. 0.00025 is 2.5 such units and goes to
    // the even neighbour, 2. An integer too large for 32 bits comes back as a 64-bit value.
    // Separators are accepted in all three numeric types, a dollar sign in money but not in an
    // integer. Text keeps its blanks, while numbers lose theirs.
    const Row rows[] = {
        {"integer", VarType::Integer, " 42 ", 42},
        {"integer with separators", VarType::Integer, "1,234", 1234},
        {"negative integer", VarType::Integer, "-7", -7},
        {"integer beyond 32 bits", VarType::Integer, "5000000000", QVariant(qlonglong(5000000000))},
        {"fraction in an integer", VarType::Integer, "2.5", refused},
        {"integer with trailing junk", VarType::Integer, "12abc", refused},
        {"money sign in an integer", VarType::Integer, "$25", refused},
        {"double", VarType::Double, " 2.5 ", 2.5},
        {"double with separators", VarType::Double, "1,234.50", 1234.5},
        {"double with junk", VarType::Double, "1.5x", refused},
        {"double of words", VarType::Double, "abc", refused},
        {"money with separators", VarType::Currency, "1,234.50", QVariant::fromValue(Currency::FromRaw(12345000))},
        {"money with a dollar sign", VarType::Currency, "$25", QVariant::fromValue(Currency::FromRaw(250000))},
        {"money rounded half to even", VarType::Currency, "0.00025", QVariant::fromValue(Currency::FromRaw(2))},
        {"money in parentheses", VarType::Currency, "(12.00)", QVariant::fromValue(Currency::FromRaw(-120000))},
        {"money of words", VarType::Currency, "ten", refused},
        {"money with junk", VarType::Currency, "25 dollars", refused},
        {"money beyond the range", VarType::Currency, "99999999999999999999", refused},
        {"text stays as it stands", VarType::String, " x ", QStringLiteral(" x ")},
        {"unknown type stays as it stands", VarType::Empty, "abc", QStringLiteral("abc")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CField field;
        field.SetDataType(row.type);
        field.SetValue(QString::fromLatin1(row.text));
        const std::optional<QVariant> value = FieldWriteValue(field, Variant::Null());
        if (!row.expected.isValid()) {
            // The streamed text is evaluated when the check fails, which is exactly when there is
            // a value to show.
            EXPECT_FALSE(value.has_value()) << value->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(value.has_value());
        // QVariant compares numbers across types, so an int and a 64-bit integer of the same value
        // would pass as equal. Checking the type first pins down which one is returned.
        EXPECT_EQ(value->metaType(), row.expected.metaType());
        EXPECT_EQ(*value, row.expected);
    }

    CField blank;
    // A blank number is not refused: it becomes whatever the caller passes as second argument,
    // here null or 0. That leaves the choice between storing nothing and storing zero to the
    // calling class.
    for (int type : {VarType::Integer, VarType::Double, VarType::Currency}) {
        blank.SetDataType(type);
        blank.SetValue(QStringLiteral("   "));
        EXPECT_TRUE(Variant::IsNull(*FieldWriteValue(blank, Variant::Null()))) << type;
        EXPECT_EQ(*FieldWriteValue(blank, 0), QVariant(0)) << type;
    }
}

// The wording depends on the data type: a whole number for Integer, a number for Currency. The
// caption is more than the name split at its capitals: CreditLimit becomes Credit Limit, but Teams
// becomes Number of Teams.
TEST(FieldWriteValue, ARefusedTextIsReportedByItsCaption)
{
    CField field;
    field.SetName(QStringLiteral("CreditLimit"));
    field.SetDataType(VarType::Currency);
    EXPECT_EQ(FieldValueError(field), QStringLiteral("Credit Limit must be a number"));
    field.SetName(QStringLiteral("Teams"));
    field.SetDataType(VarType::Integer);
    EXPECT_EQ(FieldValueError(field), QStringLiteral("Number of Teams must be a whole number"));
}

namespace {
class FieldLoaderTest : public Testing::BackendTest
{
};
} // namespace

TEST_P(FieldLoaderTest, LoadsTrimmedValuesBesideWhatWasRead)
{
    // The row holds the three awkward kinds of text: padded, empty and null. RETURNING delivers
    // the new key with the insert, so no second query has to find the row.
    const qint32 id = Platform::Command(db())
                          .ExecuteScalar(QStringLiteral("INSERT INTO Player (Alias, FirstName, Notes, CreditLimit) "
                                                        "VALUES (?, ?, NULL, ?) RETURNING PlayerID"),
                                         QVariantList{QStringLiteral("  Bob  "), QStringLiteral(""),
                                                      QVariant::fromValue(Currency::FromDouble(250.5))})
                          .toInt();
    Platform::Recordset rst;
    rst.Open(QStringLiteral("SELECT PlayerID, Alias, FirstName, Notes, CreditLimit FROM Player WHERE PlayerID = ?"),
             db(), QVariantList{id});
    CFields fields;
    LoadFields(fields, rst, FieldTypeRules{}, QStringLiteral("PlayerID"), id);

    EXPECT_EQ(fields.Item(QStringLiteral("PlayerID"))->Value().toInt(), id);
    EXPECT_EQ(fields.Item(QStringLiteral("PlayerID"))->Length(), 0);
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->Value().toString(), QStringLiteral("Bob"));
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->OriginalValue().toString(), QStringLiteral("  Bob  "));
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->DataType(), VarType::String);
    EXPECT_EQ(fields.Item(QStringLiteral("Alias"))->Length(), 50);
    // Empty and null both load as an empty value. What tells them apart afterwards is
    // OriginalValue, which still holds the null for Notes and a non-null text for FirstName.
    EXPECT_EQ(fields.Item(QStringLiteral("FirstName"))->Value().toString(), QString());
    EXPECT_FALSE(Variant::IsNull(fields.Item(QStringLiteral("FirstName"))->OriginalValue()));
    EXPECT_EQ(fields.Item(QStringLiteral("Notes"))->Value().toString(), QString());
    EXPECT_TRUE(Variant::IsNull(fields.Item(QStringLiteral("Notes"))->OriginalValue()));
    EXPECT_EQ(fields.Item(QStringLiteral("Notes"))->DataType(), VarType::Empty);
    EXPECT_EQ(fields.Item(QStringLiteral("CreditLimit"))->Value().toString(), QStringLiteral("250.5"));
    EXPECT_EQ(fields.Item(QStringLiteral("CreditLimit"))->DataType(), VarType::Empty);
    // Alias is now "Bob" against an original of "  Bob  ". The comparison trims both, so a freshly
    // loaded row counts as unchanged.
    EXPECT_FALSE(FieldsChanged(fields, QStringLiteral("PlayerID*")));

    // The same recordset is loaded again under other rules. CreditLimit had the type Empty under
    // the default rules and is Currency here, so the type depends on the rules passed in and not
    // on the column alone.
    CFields wagerStyle;
    LoadFields(wagerStyle, rst, FieldTypeRules{true, false, true});
    EXPECT_EQ(wagerStyle.Item(QStringLiteral("CreditLimit"))->DataType(), VarType::Currency);
}

// Covers the loader test alone; the plain TEST cases above take no back-end and run once.
CORBALT_INSTANTIATE_BACKENDS(FieldLoaderTest);
