/*
 * Checks the rules for a custom bet as it is typed in: its odds, points, allowed wager amounts and
 * the description built from them. Most tests walk a table of cases, so a new rule usually means a
 * new row, and SCOPED_TRACE puts the row's entry into a failure's output. The validators return a
 * bool and write their complaint into a message argument; the table tests hold them to both, since
 * a screen needs the two to agree.
 */
#include "business/accounts/CustomBetRules.h"
#include "business/datacore/OddsText.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;

namespace {

// Expected for Teaser odds that fit no known form. An entry that does read as a money line but is
// too small, such as 99, gets the other Teaser message. Texts are compared whole, so a change of
// wording in the rules must be made here too.
const char *kAcceptable = "Invalid Odds. Acceptable odds are: 2/1, 5/2, -110, +125, EVEN";

// The bet type picks the rule. Teaser rows accept a fraction, a money line of at least 100 either
// way, or a word; Parlay rows accept a fraction only, so -110 passes for one and fails for the
// other.
TEST(CustomBetRules, OddsByKindAndTheirStoredForm)
{
    struct Case
    {
        const char *betType;
        const char *odds;
        const char *message; // "" when valid
        const char *stored;  // the stored form of valid odds
    } cases[] = {
        {"Teaser", "125", "", "+125"},
        {"Teaser", "-110", "", "-110"},
        {"Teaser", "even", "", "EVEN"},
        {"Teaser", "off", "", "OFF"}, // a word, not a money line: no "+"
        {"Teaser", "100", "", "+100"},
        {"Teaser", "99", "Invalid Odds. For this format, use: -110, +125, EVEN, etc", ""},
        {"Teaser", "-99", "Invalid Odds. For this format, use: -110, +125, EVEN, etc", ""},
        {"Teaser", "abc", kAcceptable, ""},
        {"Teaser", "1-10", kAcceptable, ""},
        {"Teaser", "", kAcceptable, ""},
        {"Teaser", "5/2", "", "5/2"},
        {"Teaser", "5/", kAcceptable, ""},
        {"Straight Wager", "1/1", "", "1/1"},
        {"Parlay", "13/5", "", "13/5"},
        {"Parlay", " 6 / 1 ", "", " 6 / 1 "},
        {"Parlay", "-110", "Odds are invalid. Acceptable odds are: 2/1, 3/1, 5/2, etc", ""},
        {"Parlay", "/2", "Odds are invalid. Acceptable odds are: 2/1, 3/1, 5/2, etc", ""},
        {"Parlay", "5/2/1", "Odds are invalid. Acceptable odds are: 2/1, 5/2, etc", ""},
        {"Parlay", "5/x", "Odds are invalid. Acceptable odds are: 2/1, 5/2, etc", ""},
        {"Parlay", "  ", "Odds are required", ""},
        {"Round Robin", "", "", ""},
        {"If Win Wager", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.betType) + " odds \"" + c.odds + "\"");
        QString message;
        const bool valid = CustomBetRules::ValidateOdds(QString::fromUtf8(c.odds), QString::fromUtf8(c.betType), message);
        // A row expects success exactly when its message is empty, so validity needs no column of
        // its own.
        EXPECT_EQ(valid, *c.message == '\0');
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        // The stored form is asked for only when the odds passed, which is why refused rows leave
        // that column blank. "125" gains its plus sign and "even" becomes upper case, while " 6 /
        // 1 " keeps its blanks.
        if (valid) {
            EXPECT_EQ(CustomBetRules::StoredOdds(QString::fromUtf8(c.odds)), QString::fromUtf8(c.stored));
        }
    }
}

TEST(CustomBetRules, FractionalOddsLeaveTheMessageAloneWhenValid)
{
    // The message starts with text because an empty one could not show whether a valid entry had
    // cleared it.
    QString message = QStringLiteral("earlier");
    EXPECT_TRUE(OddsText::ValidFractionalOdds(QStringLiteral("2/1"), message));
    EXPECT_EQ(message, QStringLiteral("earlier"));
}

// The limit of 0.5 is itself allowed, and 0.25 fails with or without the over/under flag. The flag
// only lifts the demand for a number: "abc" passes with it, while "6 pts" without it is refused. A
// negative entry is reported as missing, not as too small.
TEST(CustomBetRules, PointsAndOverUnderPoints)
{
    struct Case
    {
        const char *points;
        bool overUnder;
        const char *message;
    } cases[] = {
        {"6.5", false, ""},       {"6.25", false, ""},     {"0.5", false, ""},
        {"0.25", false, "Points cannot be less than 0.5"},  {"", false, "Points are required"},
        {"-3", false, "Points are required"},               {"6.5.1", false, "Invalid points"},
        {"6 pts", false, "Invalid points"},                 {"", true, ""},
        {"abc", true, ""}, // reads 0: over/under points are optional
        {"0.25", true, "Points cannot be less than 0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("points \"") + c.points + (c.overUnder ? "\" over/under" : "\""));
        QString message;
        EXPECT_EQ(CustomBetRules::ValidatePoints(QString::fromUtf8(c.points), c.overUnder, message), *c.message == '\0');
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

// Each part between commas must be a whole number above zero, and one bad part refuses the whole
// list. "25,,50" and the trailing comma of "25, 50," both leave an empty part; a blank list as a
// whole is valid.
TEST(CustomBetRules, AllowedWagerAmounts)
{
    struct Case
    {
        const char *amounts;
        bool valid;
    } cases[] = {
        {"25, 50, 75", true}, {"100", true}, {"", true},     {"   ", true},   {"25,,50", false},
        {"0", false},         {"25.5", false}, {"-25", false}, {"25;50", false}, {"25, 50,", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amounts);
        QString message;
        EXPECT_EQ(CustomBetRules::ValidateWagerAmts(QString::fromUtf8(c.amounts), message), c.valid);
        EXPECT_EQ(message.isEmpty(), c.valid);
        if (!c.valid) {
            EXPECT_EQ(message, QStringLiteral("Invalid wager amounts. Amounts must be comma separated, numeric values."));
        }
    }
}

// Points travel as text, so "6.50" keeps the zero that a conversion to a number would drop. For a
// round robin the same argument gives the ways: 4 teams with "2" read "4 team 2 way round robin".
TEST(CustomBetRules, DescriptionsKeepThePointsAsTyped)
{
    struct Case
    {
        const char *betType, *teams, *points, *description;
    } cases[] = {
        {"Parlay", "3", "", "3 team parlay"},
        {"Round Robin", "4", "2", "4 team 2 way round robin"},
        {"Reverse", "2", "", "2 team reverse"},
        {"If Win Wager", "3", "", "If Win Wager (3 team max)"},
        {"Teaser", "2", "6.5", "6.5 point teaser (2 teams)"},
        {"Teaser", "3", "6.50", "6.50 point teaser (3 teams)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(CustomBetRules::Description(QString::fromUtf8(c.betType), QString::fromUtf8(c.teams),
                                              QString::fromUtf8(c.points)),
                  QString::fromUtf8(c.description));
    }
}

} // namespace
