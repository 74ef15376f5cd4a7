// The lines screen's arithmetic: whole rows in a page's window, the column layouts of each bet
// style, the Web button's choice, the status bar's texts and the first row of a shorter list.

#include "app/lines/LinesLayout.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Corbalt::Lines;

// Checks the lines screen's layout arithmetic as plain functions, with no window or database. Most
// tests are tables of inputs with the expected results, and each row is reported with its inputs
// when it fails. Sizes are in twips and have to match exactly, since the screen's controls are
// placed by them. The functions meet in two values: the layout code chosen from a bet style
// decides the column widths, and the row height decides how many whole rows fit.
TEST(LinesLayoutTest, PageWindowHoldsWholeRowsOnly)
{
    // A 10,000-twip form, the frame at 1740 and a 300-twip status bar: 6460 twips of room.
    const PageHeights lines = PageHeightsOf(10000, 1740, 300, kLinesRowHeight);
    // A row takes 810 twips. Seven make 5670 and an eighth would need 6480, 20 more than the room,
    // so the remainder is left unused.
    EXPECT_EQ(lines.window, 5670);
    EXPECT_EQ(lines.frame, 6770);
    EXPECT_EQ(lines.visibleRows, 7);
    const PageHeights odds = PageHeightsOf(10000, 1740, 300, kOddsRowHeight);
    // The same 6460 twips hold eleven rows of 570, as twelve would need 6840.
    EXPECT_EQ(odds.window, 11 * 570);
    // Too short a form for any room: negative, and no rows.
    const PageHeights shortForm = PageHeightsOf(3000, 1740, 300, kLinesRowHeight);
    EXPECT_LT(shortForm.window, 0);
    EXPECT_EQ(shortForm.visibleRows, 0);
}

// The ties flag changes the code for "Money Line" alone. A style that is not matched letter for
// letter gives -1.
TEST(LinesLayoutTest, BetStylesTakeTheirColumnLayouts)
{
    struct Case
    {
        const char *style;
        bool ties;
        int code;
    };
    const Case cases[] = {
        {"Point Spread", false, kSpreadLayout},
        {"Money Line", false, kMoneyLayout},
        {"Money Line", true, kTiesLayout},
        {"Point Spread", true, kSpreadLayout}, // ties count for money-line seasons only
        {"Point Spread & Money Line", false, kSpreadMoneyLayout},
        {"Future", false, kOddsLayout},
        {"money line", false, -1}, // compared exactly
        {"", false, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColumnCodeOf(QString::fromLatin1(c.style), c.ties), c.code) << c.style << " ties " << c.ties;
}

// The expected sizes are written out because no fixed margin links them: the frame is 430 twips
// wider than the window in some layouts and 435 in others.
TEST(LinesLayoutTest, ColumnLayoutsFollowVigAndTies)
{
    struct Case
    {
        int code;
        bool vig;
        int window, frame, scrollLeft;
        bool lineHeader, vigHeaders;
        int moneyWidth;
    };
    const Case cases[] = {
        {kSpreadLayout, true, 12685, 13115, 12850, true, true, 1080},
        {kSpreadLayout, false, 8190, 8625, 8340, true, false, 1080},
        {kSpreadMoneyLayout, true, 12685, 13115, 12850, true, true, 1080},
        {kSpreadMoneyLayout, false, 8190, 8625, 8340, true, false, 1080},
        {kMoneyLayout, true, 6675, 7105, 6805, false, false, 1080},
        {kMoneyLayout, false, 6675, 7105, 6805, false, false, 1080},
        // Ties: the money line header covers the tie column, with or without vig.
        {kTiesLayout, true, 8190, 8625, 8340, false, false, 2610},
        {kTiesLayout, false, 8190, 8625, 8340, false, false, 2610},
    };
    for (const Case &c : cases) {
        const ColumnLayout layout = ColumnLayoutOf(c.code, c.vig);
        SCOPED_TRACE(testing::Message() << "code " << c.code << " vig " << c.vig);
        EXPECT_EQ(layout.page, 0);
        EXPECT_EQ(layout.window, c.window);
        EXPECT_EQ(layout.frame, c.frame);
        EXPECT_EQ(layout.scrollLeft, c.scrollLeft);
        EXPECT_EQ(layout.lineHeader, c.lineHeader);
        EXPECT_EQ(layout.vigHeaders, c.vigHeaders);
        EXPECT_EQ(layout.moneyHeaderWidth, c.moneyWidth);
    }
    const ColumnLayout odds = ColumnLayoutOf(kOddsLayout, false);
    // Page 1 is the odds page; the line layouts above all use page 0.
    EXPECT_EQ(odds.page, 1);
    EXPECT_EQ(odds.window, 5835);
    EXPECT_EQ(odds.frame, 6285);
    EXPECT_EQ(odds.scrollLeft, 6007);
}

// Both conditions are needed, the league's letters in the season's name and vig switched on.
TEST(LinesLayoutTest, WebChoiceForMlbAndNhlInCapitalsWithVig)
{
    struct Case
    {
        const char *season;
        bool vig;
        bool dropDown;
    };
    const Case cases[] = {
        {"2008 MLB Baseball", true, true},
        {"2008 NHL Hockey", true, true},
        {"2008 MLB Baseball", false, false},
        {"2008 mlb baseball", true, false}, // the words are looked for in capitals
        {"2008 NFL Football", true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WebOffersVigChoice(QString::fromLatin1(c.season), c.vig), c.dropDown) << c.season << " vig " << c.vig;
}

TEST(LinesLayoutTest, StatusTexts)
{
    EXPECT_EQ(DefaultPrompt(0), QStringLiteral("Update lines."));
    EXPECT_EQ(DefaultPrompt(1), QStringLiteral("Update odds."));
    // With -99, which is neither the lines page 0 nor the odds page 1, the prompt asks for a
    // season.
    EXPECT_EQ(DefaultPrompt(-99), QStringLiteral("Select a season."));
    EXPECT_EQ(CountText(0, 14), QStringLiteral("  Games Scheduled: 14  "));
    EXPECT_EQ(CountText(0, 0), QStringLiteral("  Games Scheduled: 0  "));
    EXPECT_EQ(CountText(1, 3), QStringLiteral("  Propositions: 3  "));
    EXPECT_EQ(DateText(QDate(2008, 3, 5)), QStringLiteral("  March 5, 2008  "));
}

// A page has 25 rows, so pages start at 1, 26 and 51. A first row still inside the list stays; one
// beyond it moves to the start of the last page, so 51 of 30 gives 26 and 26 of 25 gives 1. An
// empty list and a first row of 0 both give 1.
TEST(LinesLayoutTest, FirstRowBeyondAShorterListGoesToItsLastPage)
{
    struct Case
    {
        int first, count, expected;
    };
    const Case cases[] = {
        {1, 0, 1},   {1, 30, 1},  {26, 30, 26}, {26, 26, 26}, {26, 25, 1},
        {51, 30, 26}, {51, 50, 26}, {26, 0, 1},   {0, 10, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FirstRowWithin(c.first, kRowsPerPage, c.count), c.expected) << c.first << " of " << c.count;
}

