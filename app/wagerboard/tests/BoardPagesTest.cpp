// The pages of the boards: the paging line, the row colours and what a row takes from its line.

#include "app/wagerboard/BoardPages.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerBoard;

namespace {

// Checks the page arithmetic, the row colours and the filling of a row on plain values, with no
// window and no database. The paging cases are a table of inputs and the links expected from them.
// The row tests give the fill functions a lookup from column name to text, as a line would supply
// it, and then read the row back. Rows are given values beforehand where a test has to show what a
// fill overwrites and what it keeps.
struct PagingCase
{
    qint32 first, count;
    qint32 last;
    bool prev, prevOff, next, nextOff, page;
    const char *caption;
};

TEST(BoardPagesTest, PagingLineForEachPage)
{
    // Take first 36 and count 71: the page would end at 36 + 34 = 70, and 70 is within the count,
    // so last is 70. The page number is (36 - 1) / 35 + 1 = 2, and 71 games need 3 pages. Last
    // never passes the count, so with first 71 and only 40 games it is 40, below first, and the
    // caption reads page 3 of 2.
    const PagingCase cases[] = {
        {1, 0, 0, false, false, false, false, false, ""},        // nothing loaded
        {1, 35, 35, false, false, false, false, false, ""},      // one full page: no paging line
        {1, 36, 35, false, true, true, false, true, "Page 1 of 2"},
        {36, 36, 36, true, false, false, true, true, "Page 2 of 2"}, // game 36 alone
        {36, 70, 70, true, false, false, true, true, "Page 2 of 2"},
        {36, 71, 70, true, false, true, false, true, "Page 2 of 3"},  // a middle page
        {71, 71, 71, true, false, false, true, true, "Page 3 of 3"},
        {71, 40, 40, true, false, false, true, true, "Page 3 of 2"},  // fewer games after a period change
    };
    for (const PagingCase &c : cases) {
        // Names the failing case by its inputs, as the expectations in the loop share the same
        // lines.
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", count " << c.count);
        const PageLinks links = PageLinksOf(c.first, 35, c.count);
        EXPECT_EQ(links.last, c.last);
        EXPECT_EQ(links.prev, c.prev);
        EXPECT_EQ(links.prevOff, c.prevOff);
        EXPECT_EQ(links.next, c.next);
        EXPECT_EQ(links.nextOff, c.nextOff);
        EXPECT_EQ(links.page, c.page);
        EXPECT_EQ(links.caption, QLatin1String(c.caption));
    }
}

TEST(BoardPagesTest, PagingCountsBeyondSixteenBits)
{
    // Both numbers are past 32767, the most a signed 16 bit number holds. The page is 35000 / 35 +
    // 1 = 1001, and 40000 / 35 is a little over 1142, so there are 1143 pages.
    const PageLinks links = PageLinksOf(35001, 35, 40000);
    EXPECT_EQ(links.last, 35035);
    EXPECT_EQ(links.caption, QStringLiteral("Page 1001 of 1143"));
    // A page size of none cannot divide: everything is one page.
    EXPECT_EQ(PageLinksOf(1, 0, 50).last, 50);
    EXPECT_FALSE(PageLinksOf(1, 0, 50).page);
}

TEST(BoardPagesTest, RowColoursAlternateFromWhite)
{
    // Only odd or even counts. A page of 35 ends on the same colour it began with, and position 36
    // takes the other one.
    EXPECT_EQ(RowColour(1), kOddRowColour);
    EXPECT_EQ(RowColour(2), kEvenRowColour);
    EXPECT_EQ(RowColour(35), kOddRowColour);
    EXPECT_EQ(RowColour(36), kEvenRowColour); // an odds page starting at 36 starts grey
}

LineColumn columns(const QHash<QString, QString> &values)
{
    // The lambda keeps its own copy of the hash, so the temporary passed in may go. A column that
    // is not in the hash reads as empty text, just like one that is present and empty.
    return [values](const QString &name) { return values.value(name); };
}

TEST(BoardPagesTest, LinesRowTakesItsLineAndTheScreensValues)
{
    Platform::LinesPickValues row(2);
    // These three are set before the fill to see what becomes of them: the custom bet number
    // stays, while the amount and the buy points flag are cleared.
    row.SetCustomBetID(7);
    row.SetMoneyWagerAmt(QStringLiteral("50"));
    row.SetAllowLineBuyPoints(true);
    LinesRowInputs in;
    in.seasonChoice = QStringLiteral("NFL 2026");
    in.period = 1;
    in.wagerDate = QDate(2026, 12, 15);
    in.seasonBetStyle = QStringLiteral("Point Spread");
    in.allowLineChange = true;
    // The over and under numbers come from the screen's inputs and not from the line's columns.
    in.overID = 3;
    in.underID = 4;
    in.pagePosition = 2;
    FillLinesRow(row,
                 columns({{"ScheduleID", "41"}, {"SeasonID", "5"}, {"GameDate", "12/15/2026"}, {"GameTime", "1:00 PM"},
                          {"Away Team", "Dallas"}, {"AwayTeamID", "11"}, {"Home Team", "Miami"}, {"HomeTeamID", "12"},
                          {"RotAway", "101"}, {"RotHome", "102"}, {"MoneyLineAway", "+150"}, {"MoneyLineHome", "-170"},
                          {"Line", "-3.5"}, {"VigLineAway", "-110"}, {"VigLineHome", "-110"}, {"OverUnder", "44.5"},
                          {"VigOver", "-105"}, {"VigUnder", "-115"}, {"Ties", "1"}}),
                 in);
    EXPECT_EQ(row.SeasonChoice(), QStringLiteral("NFL 2026"));
    EXPECT_EQ(row.ScheduleID(), 41);
    EXPECT_EQ(row.SeasonID(), 5);
    EXPECT_EQ(row.AwayTeam(), QStringLiteral("Dallas"));
    EXPECT_EQ(row.HomeTeamID(), 12);
    // The stored line is the home spread; the away side takes its own, turned.
    EXPECT_EQ(row.AwayLine(), QStringLiteral("+3.5"));
    EXPECT_EQ(row.HomeLine(), QStringLiteral("-3.5"));
    EXPECT_EQ(row.OverAmt(), QStringLiteral("44.5"));
    // The line has a single total, which fills both the over and the under side.
    EXPECT_EQ(row.UnderAmt(), QStringLiteral("44.5"));
    EXPECT_EQ(row.VigUnder(), QStringLiteral("-115"));
    EXPECT_EQ(row.OverID(), 3);
    EXPECT_EQ(row.UnderID(), 4);
    EXPECT_TRUE(row.TiesAllowed());
    EXPECT_TRUE(row.AllowOnTheFlyLineChange());
    EXPECT_EQ(row.CustomBetID(), 7); // no custom bet chosen: the row keeps its own
    EXPECT_TRUE(row.MoneyWagerAmt().isEmpty());
    EXPECT_FALSE(row.AllowLineBuyPoints());
    EXPECT_TRUE(row.GameLoaded());
    EXPECT_EQ(row.WagerDate(), QDate(2026, 12, 15));
    EXPECT_EQ(row.BackColor(), kEvenRowColour);
}

TEST(BoardPagesTest, LinesRowKeepsWhatItCannotRead)
{
    Platform::LinesPickValues row(1);
    // Earlier values show whether a column that cannot be read leaves the field alone or resets
    // it.
    row.SetScheduleID(9);
    row.SetAwayTeamID(8);
    row.SetTiesAllowed(true);
    LinesRowInputs in;
    in.hasCustomBet = true;
    in.customBetID = 4;
    // An empty id and one too large for 32 bits, whose limit is 2147483647, are both passed over,
    // so the row keeps 9 and 8. Ties works differently: empty counts as an answer and turns the
    // flag off.
    FillLinesRow(row, columns({{"ScheduleID", ""}, {"AwayTeamID", "99999999999"}, {"Ties", ""}}), in);
    EXPECT_EQ(row.ScheduleID(), 9);
    EXPECT_EQ(row.AwayTeamID(), 8);
    EXPECT_FALSE(row.TiesAllowed()); // an empty Ties is no ties
    EXPECT_FALSE(row.AllowOnTheFlyLineChange());
    EXPECT_EQ(row.CustomBetID(), 4);
    // The page position was left at its default, which gives the odd colour.
    EXPECT_EQ(row.BackColor(), kOddRowColour);
}

TEST(BoardPagesTest, OddsRowColouredByItsPlaceInTheList)
{
    // This is row 1 of its page but item 36 of the list, so the even colour expected at the end
    // can only come from the list position.
    Platform::OddsPickValues row(1);
    FillOddsRow(row,
                columns({{"ScheduleID", "7"}, {"SeasonID", "2"}, {"GameDate", "2/1/2027"}, {"Entity", "Dallas"},
                         {"EntityID", "11"}, {"RotAway", "501"}, {"Line", "+450"}}),
                36);
    EXPECT_EQ(row.ScheduleID(), 7);
    EXPECT_EQ(row.Entity(), QStringLiteral("Dallas"));
    EXPECT_EQ(row.EntityID(), 11);
    EXPECT_EQ(row.Line(), QStringLiteral("+450"));
    EXPECT_EQ(row.BackColor(), kEvenRowColour);
}

} // namespace
