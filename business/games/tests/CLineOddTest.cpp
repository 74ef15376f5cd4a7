/*
 * Checks how a single CLineOdd rewrites, judges and compares the texts typed into it, without a
 * database. A test builds a line from pairs of name and value, calls ValidateLineOdd with a bet
 * style and whether vigs apply, then reads back the fields and the error list. The style decides
 * which fields are looked at; the others stay as typed. Validation writes its normalised texts
 * into the fields, so it can itself turn an unchanged line into a changed one.
 */
#include "business/games/CLineOdd.h"
#include "common/Variant.h"

#include <gtest/gtest.h>

#include <QDate>

#include <utility>
#include <vector>

namespace Corbalt {
namespace {

using Values = std::vector<std::pair<const char *, QVariant>>;

// A line as the board reads it: each field's value also its original value.
CLineOdd lineWith(const Values &values)
{
    CLineOdd line;
    for (const auto &[name, value] : values) {
        line.Fields().Add(QString::fromLatin1(name));
        CField *field = line.Fields().Item(QString::fromLatin1(name));
        field->SetValue(value);
        // With both values equal the line starts unchanged, so DataChanged answers for what
        // happens after this point.
        field->SetOriginalValue(value);
    }
    return line;
}

// The blank prices and the -110 vigs pass the rules, so an error in a test comes from the change
// it makes to this row.
const Values kGame{{"LinesOddsID", -99},        {"Away Team", "Arrows"}, {"Home Team", "Bulls"},
                   {"MoneyLineAway", ""},       {"MoneyLineHome", ""},   {"MoneyLineTie", ""},
                   {"Line", ""},                {"OverUnder", ""},       {"VigLineAway", "-110"},
                   {"VigLineHome", "-110"},     {"VigOver", "-110"},     {"VigUnder", "-110"},
                   {"RotAway", ""},             {"RotHome", ""}};

// Works on a copy, so kGame stays as it is for the next case. A change whose name is not in the
// row is passed over; no field is added for it.
Values with(Values values, const Values &changes)
{
    for (const auto &[name, value] : changes) {
        for (auto &entry : values) {
            // Compares the characters; == on two const char pointers would compare their
            // addresses.
            if (qstrcmp(entry.first, name) == 0)
                entry.second = value;
        }
    }
    return values;
}

TEST(LineOddTest, TextsAreNormalisedBeforeTheyAreChecked)
{
    CLineOdd line = lineWith(with(kGame, {{"MoneyLineAway", "$150"},
                                          {"MoneyLineHome", "-$110"},
                                          {"MoneyLineTie", " "},
                                          {"Line", "+3.5+"},
                                          {"OverUnder", "41.5"},
                                          {"VigLineAway", "105"},
                                          {"VigLineHome", "EVEN"}}));
    // This style looks at both the spread and the money lines. Dollar signs and the stray last
    // plus go, an unsigned price gets its plus, a blank tie becomes OFF and a blank rotation
    // number 9999.
    EXPECT_TRUE(line.ValidateLineOdd(QStringLiteral("Point Spread & Money Line"), true)) << line.Errors().join('|').toStdString();
    const std::pair<const char *, const char *> expected[] = {
        {"MoneyLineAway", "+150"}, {"MoneyLineHome", "-110"}, {"MoneyLineTie", "OFF"}, {"Line", "+3.5"},
        {"OverUnder", "41.5"},     {"VigLineAway", "+105"},   {"VigLineHome", "EVEN"}, {"VigOver", "-110"},
        {"RotAway", "9999"},       {"RotHome", "9999"}};
    for (const auto &[name, text] : expected)
        EXPECT_EQ(line.Text(QString::fromLatin1(name)), QString::fromLatin1(text)) << name;
    // Nobody typed after the line was built: "$150" against the rewritten "+150" is enough to
    // count as a change.
    EXPECT_TRUE(line.DataChanged());

    // Lower case spreads come up; empty ones and totals are off the board.
    line = lineWith(with(kGame, {{"Line", "pick"}, {"MoneyLineAway", "off"}, {"MoneyLineHome", "even"}}));
    line.ValidateLineOdd(QStringLiteral("Point Spread"), false);
    EXPECT_EQ(line.Text(QStringLiteral("Line")), QStringLiteral("PICK"));
    EXPECT_EQ(line.Text(QStringLiteral("OverUnder")), QStringLiteral("OFF"));
    EXPECT_EQ(line.Text(QStringLiteral("MoneyLineAway")), QStringLiteral("off")) << "not a money-line style";
    // The row came in with -110; without vigs applied the value is set to Null and not just
    // ignored.
    EXPECT_TRUE(Variant::IsNull(line.Fields().Item(QStringLiteral("VigOver"))->Value())) << "vigs not applied";
    EXPECT_TRUE(line.Errors().isEmpty());

    // A money-line style leaves the spread alone and drops the vigs.
    line = lineWith(with(kGame, {{"Line", "abc"}, {"MoneyLineAway", "+120"}, {"MoneyLineHome", "-140"}}));
    // "abc" would be an invalid spread, but this style does not read it. The vigs go to Null
    // although they are applied.
    EXPECT_TRUE(line.ValidateLineOdd(QStringLiteral("Money Line"), true));
    EXPECT_EQ(line.Text(QStringLiteral("Line")), QStringLiteral("abc"));
    EXPECT_TRUE(Variant::IsNull(line.Fields().Item(QStringLiteral("VigLineAway"))->Value()));

    // A future: its odds are checked as odds; only the entity's rotation number is given 9999.
    for (const auto &[odds, passes] : {std::pair{"5/2", true}, std::pair{"5-2", false}}) {
        // A rotation number of 0 counts as none and becomes 9999, while the blank home number of a
        // future stays blank.
        CLineOdd future = lineWith({{"LinesOddsID", 4}, {"Line", odds}, {"RotAway", "0"}, {"RotHome", ""}});
        EXPECT_EQ(future.ValidateLineOdd(QStringLiteral("Future"), true), passes) << odds;
        EXPECT_EQ(future.Text(QStringLiteral("RotAway")), QStringLiteral("9999"));
        EXPECT_EQ(future.Text(QStringLiteral("RotHome")), QString());
        if (!passes) {
            EXPECT_EQ(future.Errors(),
                      QStringList{QStringLiteral("Odds are invalid. Acceptable odds are: 2/1, 3/1, 5/2, etc")});
        }
    }
}

TEST(LineOddTest, EachRuleGivesItsMessage)
{
    const QString both = QStringLiteral("Point Spread & Money Line");
    const QString oneSide = QStringLiteral("Money Line can't be set for one team and OFF for the other");
    struct Case
    {
        const char *name;
        QString style;
        bool applyVig;
        Values changes;
        // An empty list means the line is valid.
        QStringList errors;
    };
    // EVEN counts as a price, so it clashes with OFF on the other side just as -120 does. Which
    // rules run depends on the style: a total of -41 is refused under a spread style, while -3
    // passes under "Money Line".
    const Case cases[] = {
        {"off against a line, once from the off side", both, false,
         {{"MoneyLineAway", "OFF"}, {"MoneyLineHome", "-120"}}, {oneSide}},
        {"both off", both, false, {{"MoneyLineAway", "OFF"}, {"MoneyLineHome", "OFF"}}, {}},
        {"off against even", both, false, {{"MoneyLineAway", "EVEN"}, {"MoneyLineHome", "OFF"}}, {oneSide}},
        {"money line not a number", both, false,
         {{"MoneyLineAway", "abc"}, {"MoneyLineHome", "-120"}}, {QStringLiteral("Invalid Money Line for Arrows")}},
        {"tie not a number", both, false, {{"MoneyLineTie", "1-2"}}, {QStringLiteral("Invalid Money Line for Ties")}},
        {"decimal comma", both, false, {{"Line", "3,5"}}, {QStringLiteral("Invalid Point Spread")}},
        {"negative total", both, false, {{"OverUnder", "-41"}}, {QStringLiteral("Over/Under cannot be negative.")}},
        {"total with a letter", both, false, {{"OverUnder", "o41"}}, {QStringLiteral("Invalid Over/Under")}},
        {"vig missing", QStringLiteral("Point Spread"), true, {{"VigOver", " "}},
         {QStringLiteral("A vig amount is required")}},
        {"vig not whole", QStringLiteral("Point Spread"), true, {{"VigUnder", "-1.5"}},
         {QStringLiteral("Invalid vig amount")}},
        {"vigs not applied are not checked", QStringLiteral("Point Spread"), false, {{"VigUnder", "junk"}}, {}},
        {"spread and money line not checked in a money-line style", QStringLiteral("Money Line"), true,
         {{"Line", "junk"}, {"OverUnder", "-3"}}, {}},
    };
    for (const Case &c : cases) {
        CLineOdd line = lineWith(with(kGame, c.changes));
        // The result must agree with the list: true exactly when there is no message.
        EXPECT_EQ(line.ValidateLineOdd(c.style, c.applyVig), c.errors.isEmpty()) << c.name;
        EXPECT_EQ(line.Errors(), c.errors) << c.name;
    }
}

// DataChanged compares a date by its day, whether it is held as a date or as text, and leaves the
// line's key out of the comparison.
TEST(LineOddTest, AGameDateWrittenAnotherWayIsNoChange)
{
    CLineOdd line = lineWith({{"LinesOddsID", 7}, {"GameDate", QDate(2008, 3, 5)}, {"Line", "-3"}});
    line.Fields().Item(QStringLiteral("GameDate"))->SetValue(QStringLiteral("03/05/2008"));
    // A changed key alone, here 7 to 8, is not a change of the line.
    line.Fields().Item(QStringLiteral("LinesOddsID"))->SetValue(8);
    EXPECT_FALSE(line.DataChanged());
    line.Fields().Item(QStringLiteral("GameDate"))->SetValue(QStringLiteral("03/06/2008"));
    EXPECT_TRUE(line.DataChanged());
}

} // namespace
} // namespace Corbalt
