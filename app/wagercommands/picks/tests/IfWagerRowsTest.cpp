// The rows of the if-wager order, on plain fields: the pick texts with bought points, the money
// line prices and the draw, saved orders before parts never ordered, and a game off the board.

#include "app/wagercommands/picks/IfWagerRows.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerCommands;

namespace {

FieldText record(const QHash<QString, QString> &values)
{
    // The map is captured by value, so a record outlives the literal it was built from. A field
    // left out reads as empty text, which lets each case name only the fields it needs.
    return [values](const QString &name) { return values.value(name); };
}

// Dallas (10) at Miami (20), game 41; Boston (30) at Denver (40), game 42.
const QList<FieldText> kBoard{
    record({{"ScheduleID", "41"}, {"AwayTeamID", "10"}, {"HomeTeamID", "20"}, {"Away Team", "Dallas"},
            {"Home Team", "Miami"}, {"GameDate", "12/14/2026"}}),
    record({{"ScheduleID", " 42 "}, {"AwayTeamID", "30"}, {"HomeTeamID", "40"}, {"Away Team", "Boston"},
            {"Home Team", "Denver"}, {"GameDate", "12/15/2026"}})};
// An OverUnderID equal to this is the over; the cases use 2 for the under.
constexpr qint32 kOverRow = 1;

TEST(IfWagerRows, EachPartIsListedWithItsLineAfterBoughtPoints)
{
    struct Case
    {
        const char *name;
        QHash<QString, QString> pick;
        const char *type;
        const char *text;
    };
    // Bought points move the line in the player's favour: -3 becomes -2, -0.5 with 1.5 points
    // becomes +1, an over of 44.5 drops to 43.5 and an under rises to 45.5. MoneyLineTie 1 gives
    // the draw beside the home team 20, but beside the away team 10 the team itself is listed. A
    // money line without a ScheduleID still finds its team on the board, and a blank price reads
    // OFF.
    const Case cases[] = {
        {"home spread with a bought point", {{"ScheduleID", "41"}, {"LineTeamID", "20"}, {"Line", "-3"}, {"LineBuyPoints", "1"}},
         "Line", "Miami (-2)"},
        {"away spread turned positive", {{"ScheduleID", "41"}, {"LineTeamID", " 10 "}, {"Line", "-0.5"}, {"LineBuyPoints", "1.5"}},
         "Line", "Dallas (+1)"},
        {"pick'em spread", {{"ScheduleID", "41"}, {"LineTeamID", "10"}, {"Line", "PK"}}, "Line", "Dallas (0)"},
        {"over with a bought point", {{"ScheduleID", "41"}, {"OverUnderID", "1"}, {"OUAmt", "44.5"}, {"OUBuyPoints", "1"}},
         "OU", "Over 43.5"},
        {"under with a bought point", {{"ScheduleID", "41"}, {"OverUnderID", "2"}, {"OUAmt", "44.5"}, {"OUBuyPoints", "1"}},
         "OU", "Under 45.5"},
        {"draw at +220", {{"MoneyLineTeamID", "20"}, {"MoneyLine", "+220"}, {"MoneyLineTie", "1"}}, "Money", "Tie (+$220)"},
        {"home at -120", {{"MoneyLineTeamID", "20"}, {"MoneyLine", "-120"}}, "Money", "Miami (-$120)"},
        {"away even", {{"MoneyLineTeamID", "10"}, {"MoneyLine", "EVEN"}, {"MoneyLineTie", "1"}}, "Money", "Dallas (EVEN)"},
        {"no price", {{"MoneyLineTeamID", "40"}, {"MoneyLine", " "}}, "Money", "Denver (OFF)"},
    };
    for (const Case &c : cases) {
        // Each pick holds a single part, so one row is expected.
        const IfWagerList list = IfWagerRows({record(c.pick)}, kBoard, kOverRow);
        ASSERT_EQ(list.rows.size(), 1) << c.name;
        EXPECT_EQ(list.rows[0].type, QLatin1String(c.type)) << c.name;
        EXPECT_EQ(list.rows[0].pick, QLatin1String(c.text)) << c.name;
    }
}

TEST(IfWagerRows, AMoneyLineIsListedInItsOwnGameWhenTheTeamPlaysTwice)
{
    // Miami (20) at Dallas (10) on the next day, after game 41 of the same two teams.
    QList<FieldText> board = kBoard;
    board.append(record({{"ScheduleID", "43"}, {"AwayTeamID", "20"}, {"HomeTeamID", "10"}, {"Away Team", "Miami"},
                         {"Home Team", "Dallas"}, {"GameDate", "12/16/2026"}}));
    // Team 20 also plays in game 41, which stands earlier on the board, so only ScheduleID 43
    // leads to the right date and pairing.
    const IfWagerList list =
        IfWagerRows({record({{"ScheduleID", "43"}, {"MoneyLineTeamID", "20"}, {"MoneyLine", "+130"}})}, board, kOverRow);
    ASSERT_EQ(list.rows.size(), 1);
    EXPECT_EQ(list.rows[0].scheduleID, 43);
    EXPECT_EQ(list.rows[0].date, QStringLiteral("12/16/2026"));
    EXPECT_EQ(list.rows[0].game, QStringLiteral("Miami @ Dallas"));
    EXPECT_EQ(list.rows[0].pick, QStringLiteral("Miami (+$130)"));
}

TEST(IfWagerRows, SavedOrdersComeFirstAndUnorderedPartsFollowInWalkOrder)
{
    // Pick 1: spread ordered 7, total never ordered; pick 2: spread ordered 1.6 (rounds to 2),
    // money line never ordered, total ordered 3.
    const IfWagerList list = IfWagerRows(
        {record({{"ScheduleID", "41"}, {"LineTeamID", "10"}, {"Line", "+3"}, {"LineOrder", "7"}, {"OverUnderID", "2"},
                 {"OUAmt", "45"}}),
         record({{"ScheduleID", "42"}, {"LineTeamID", "30"}, {"Line", "-7"}, {"LineOrder", "1.6"}, {"OverUnderID", "1"},
                 {"OUAmt", "50"}, {"OUOrder", "3"}, {"MoneyLineTeamID", "40"}, {"MoneyLine", "+150"}})},
        kBoard, kOverRow);
    EXPECT_EQ(list.unlisted, 0);
    QList<qint16> orders;
    QStringList picks;
    for (const IfWagerRow &row : list.rows) {
        orders << row.order;
        picks << row.pick;
    }
    // Rows stay in walk order, spread, total, then money line within each pick, and are not sorted
    // by order. Parts never ordered are numbered from 1000 across all picks, so 1000 goes to the
    // total of pick 1 and 1001 to the money line of pick 2, behind the saved 7, 2 and 3.
    EXPECT_EQ(orders, (QList<qint16>{7, 1000, 2, 3, 1001}));
    EXPECT_EQ(picks, (QStringList{"Dallas (+3)", "Under 45", "Boston (-7)", "Over 50", "Denver (+$150)"}));
    EXPECT_EQ(list.rows[4].scheduleID, 42);
    EXPECT_EQ(list.rows[4].game, QStringLiteral("Boston @ Denver"));
    EXPECT_EQ(list.rows[4].date, QStringLiteral("12/15/2026"));
}

TEST(IfWagerRows, APartWhoseGameIsOffTheBoardIsCountedNotListed)
{
    const IfWagerList list = IfWagerRows(
        {record({{"ScheduleID", "99"}, {"LineTeamID", "10"}, {"Line", "+3"}, {"MoneyLineTeamID", "77"}}),
         record({{"ScheduleID", "41"}, {"OverUnderID", "2"}, {"OUAmt", "45"}})},
        kBoard, kOverRow);
    // Parts are counted, not picks: the first pick's spread and money line make 2. Team 10 is on
    // the board, but game 99 is not, and that is enough to leave the spread out.
    EXPECT_EQ(list.unlisted, 2);
    ASSERT_EQ(list.rows.size(), 1);
    EXPECT_EQ(list.rows[0].pick, QStringLiteral("Under 45"));
    // Unlisted parts use up no number, so the first listed one still gets 1000.
    EXPECT_EQ(list.rows[0].order, 1000);
}

} // namespace
