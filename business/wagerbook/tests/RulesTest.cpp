/*
 * Checks the betting rules that are plain functions of text and ids: turning and comparing
 * spreads, limits on bought points, and grouping sports for teasers. The tests call static
 * functions with literals and compare the verdict, the message or the text handed back. They share
 * no fixture and no state, so they can run in any order, and a new rule case is usually one more
 * row in a table.
 */
#include "business/games/LineSides.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CPicks.h"

#include <gtest/gtest.h>

namespace Corbalt::Testing {
namespace {

TEST(LineSides, AwaySideTakesTheHomeSpreadTurned)
{
    struct Case
    {
        const char *home;
        const char *away;
    };
    // A signed number is turned and keeps its decimals, so "3.50" gives "-3.50", while zero
    // carries no sign and "-0" gives "0". Outer blanks go first: " -1 " gives "+1". Words, empty
    // text and "5/2" come back as they are.
    const Case cases[] = {{"-3.5", "+3.5"}, {"+7", "-7"},   {"3.50", "-3.50"}, {"0", "0"},     {"-0", "0"},
                          {"PICK", "PICK"}, {"OFF", "OFF"}, {"", ""},          {"5/2", "5/2"}, {" -1 ", "+1"}};
    for (const Case &c : cases) {
        const QString home = QString::fromLatin1(c.home);
        // The flag asks for the away side; with false the home spread is only trimmed.
        EXPECT_EQ(LineSides::SideSpread(home, true), QString::fromLatin1(c.away)) << c.home;
        EXPECT_EQ(LineSides::SideSpread(home, false), home.trimmed()) << c.home;
    }
    // Equal ids mean the away team, so -3.5 is turned to +3.5; with 12 against 11 the line stays
    // as written.
    EXPECT_EQ(LineSides::TeamSpread(QStringLiteral("-3.5"), 11, 11), QStringLiteral("+3.5"));
    EXPECT_EQ(LineSides::TeamSpread(QStringLiteral("-3.5"), 12, 11), QStringLiteral("-3.5"));
}

TEST(LineSides, SpreadsCompareByValueAndSign)
{
    // A missing plus sign and letter case make no difference, and a pick'em counts as 0.
    EXPECT_TRUE(LineSides::SameSpread(QStringLiteral("3.5"), QStringLiteral("+3.5")));
    EXPECT_TRUE(LineSides::SameSpread(QStringLiteral("pick"), QStringLiteral("0")));
    EXPECT_TRUE(LineSides::SameSpread(QStringLiteral("off"), QStringLiteral("OFF")));
    EXPECT_FALSE(LineSides::SameSpread(QStringLiteral("-3.5"), QStringLiteral("+3.5")));
    // OFF must not fall back to 0, and "3.5x" must not be cut down to 3.5, or a changed line would
    // compare as equal.
    EXPECT_FALSE(LineSides::SameSpread(QStringLiteral("OFF"), QStringLiteral("0")));
    EXPECT_FALSE(LineSides::SameSpread(QStringLiteral("3.5x"), QStringLiteral("3.5")));
}

TEST(ValidBuyPoints, HalfPointsWithinTheMaximumAtAPriceBelowMinus99)
{
    struct Case
    {
        const char *name;
        const char *points;
        const char *price;
        const char *maximum;
        // Chooses between the O/U and the ATS wording; plain set to true gives the message that
        // names neither.
        bool ou;
        bool plain;
        const char *message; // nullptr: the points pass
    };
    // Points go in halves, and the maximum itself may be bought: 3 of 3 passes, 3.5 does not. A
    // blank maximum sets no limit, and "1.50" is shown as 1.5. The price must be a whole number of
    // -100 or lower; EVEN and an empty price both count as 0.
    const Case cases[] = {
        {"zero", "0", "-110", "", false, true, "Buy points must be greater than 0."},
        {"negative named", "-1", "-110", "", true, false, "Buy points must be greater than 0 for the O/U pick."},
        {"half", "0.5", "-110", "", false, false, nullptr},
        {"one and a half", "1.50", "-105", "", false, false, nullptr},
        {"whole", "2", "-100", "", false, false, nullptr},
        {"quarter", "1.25", "-110", "", false, true,
         "Buy points must be in increments of 0.5 points (e.g. 0.5, 1.0, 1.5)"},
        {"quarter named", "1.25", "-110", "", false, false, "Buy points must be in increments of 0.5 for the ATS pick."},
        {"over the maximum", "2", "-110", "1.5", false, true, "A maximum of 1.5 points can be bought."},
        {"maximum as stored", "2", "-110", "1.50", false, true, "A maximum of 1.5 points can be bought."},
        {"one point", "2", "-110", "1", true, false, "A maximum of 1 point can be bought for the O/U pick."},
        {"at the maximum", "3", "-110", "3", false, false, nullptr},
        {"three named", "3.5", "-110", "3", false, false, "A maximum of 3 points can be bought for the ATS pick."},
        {"no maximum", "10", "-110", " ", false, false, nullptr},
        {"even", "1", "EVEN", "", false, true, "Price per 1/2 point cannot be 0."},
        {"no price", "1", "", "", true, false, "Price per 1/2 point cannot be 0 for the O/U pick."},
        {"positive", "1", "110", "", false, true,
         "Price per 1/2 point is invalid. Acceptable prices are: -105, -110, etc"},
        {"minus 99", "1", "-99", "", false, false, "Price per 1/2 point is invalid for the ATS pick."},
        {"fraction", "1", "-110.5", "", false, false, "Price per 1/2 point is invalid for the ATS pick."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString price = QString::fromLatin1(c.price);
        // A marker text, so the test can tell that points which pass leave the caller's message
        // alone.
        QString message = QStringLiteral("untouched");
        const bool valid = CPick::ValidBuyPoints(QString::fromLatin1(c.points), price, QString::fromLatin1(c.maximum),
                                                 message, c.ou, c.plain);
        EXPECT_EQ(valid, c.message == nullptr);
        EXPECT_EQ(message, c.message ? QString::fromLatin1(c.message) : QStringLiteral("untouched"));
    }
    // A positive price is written back with its sign, and still refused.
    QString price = QStringLiteral("110");
    QString message;
    EXPECT_FALSE(CPick::ValidBuyPoints(QStringLiteral("1"), price, QVariant(), message, false, false));
    // The price is passed by reference and changed even though the call fails, so a caller that
    // must keep the typed text has to hand over a copy.
    EXPECT_EQ(price, QStringLiteral("+110"));
}

TEST(TeaserSportGroup, FootballAndBasketballLeaguesGroupTogether)
{
    // Leagues of one group get the same name, which makes them comparable. A name without a group
    // returns itself, so Men's Basketball stays apart from NBA Basketball.
    EXPECT_EQ(CPicks::TeaserSportGroup(QStringLiteral("NCAA Football")), QStringLiteral("NFL Football"));
    EXPECT_EQ(CPicks::TeaserSportGroup(QStringLiteral("NFL Pre-Season")), QStringLiteral("NFL Football"));
    EXPECT_EQ(CPicks::TeaserSportGroup(QStringLiteral("WNBA Basketball")), QStringLiteral("NBA Basketball"));
    EXPECT_EQ(CPicks::TeaserSportGroup(QStringLiteral("Men's Basketball")), QStringLiteral("Men's Basketball"));
}

} // namespace
} // namespace Corbalt::Testing
