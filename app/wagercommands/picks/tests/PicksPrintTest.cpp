// The wager screen's printed pages on a recording printer, without the window: the headings of
// each bet style, the sub-headers of the blank pick sheet and of the selected picks with their
// amounts, the games and propositions with the marks of the wager's picks, and the page breaks
// that keep a game's four lines together.

#include "app/wagercommands/picks/PicksPrint.h"
#include "app/wagercommands/picks/tests/PrintedPage.h"
#include "printing/print/CPrint.h"
#include "testing/TestSupport.h"

#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::WagerCommands;
using Corbalt::Printing::CPrint;
using Corbalt::Printing::RecordingSurface;
using PicksPrintTests::PrintedPage;

namespace {

using Record = QHash<QString, QString>;

// The returned callback holds its own copy of the record, so it outlives the caller's variable. A
// name the record lacks reads as an empty string, the same as a field that was cleared, which is
// how the tests make an unset line or rotation number.
FieldText recordOf(const Record &record)
{
    return [record](const QString &name) { return record.value(name); };
}

// A line of pieces at their 1-based columns.
QString columns(const QList<QPair<int, QString>> &pieces)
{
    // Each piece first pads the line with blanks to one short of its column: "Monday" is filled to
    // 14 characters and "@" then lands on column 15. Pieces must come in ascending columns,
    // because a line already past the column is neither cut nor padded and the text would simply
    // follow on.
    QString line;
    for (const auto &[column, text] : pieces)
        line = line.leftJustified(column - 1) + text;
    return line;
}

// The ids that boardOf hands to the board. A pick's OverUnderID is written with the same
// constants, so the two sides agree without a lookup.
constexpr qint32 kOver = 1;
constexpr qint32 kUnder = 2;

// A board line of a game on Monday, December 14, 2026.
Record boardGame(int scheduleID, const QString &away, const QString &home)
{
    // Numbers follow from the schedule id so that no two games share one: game 1 has rotations 101
    // and 102 and teams 11 and 12, game 2 has 103 and 104 and teams 21 and 22. "Line" is the home
    // team's spread; the away row is expected to print it with the sign turned, +3.5.
    return {{QStringLiteral("ScheduleID"), QString::number(scheduleID)},
            {QStringLiteral("GameDate"), QStringLiteral("12/14/2026")},
            {QStringLiteral("GameTime"), QStringLiteral("7:30 PM")},
            {QStringLiteral("RotAway"), QString::number(100 + 2 * scheduleID - 1)},
            {QStringLiteral("RotHome"), QString::number(100 + 2 * scheduleID)},
            {QStringLiteral("Away Team"), away},
            {QStringLiteral("Home Team"), home},
            {QStringLiteral("AwayTeamID"), QString::number(10 * scheduleID + 1)},
            {QStringLiteral("HomeTeamID"), QString::number(10 * scheduleID + 2)},
            {QStringLiteral("MoneyLineAway"), QStringLiteral("+130")},
            {QStringLiteral("MoneyLineHome"), QStringLiteral("-150")},
            {QStringLiteral("Line"), QStringLiteral("-3.5")},
            {QStringLiteral("VigLineAway"), QStringLiteral("-110")},
            {QStringLiteral("VigLineHome"), QStringLiteral("-110")},
            {QStringLiteral("OverUnder"), QStringLiteral("44.5")},
            {QStringLiteral("VigOver"), QStringLiteral("-105")},
            {QStringLiteral("VigUnder"), QStringLiteral("-115")}};
}

// A printout on a recording printer, with the headings repeated on every new page.
struct Printout
{
    // The board is copied here, so a test must finish changing its own board before it builds the
    // printout.
    explicit Printout(const QString &header, const PrintedBoard &printed) : board(printed)
    {
        print.SetFontName(QStringLiteral("Courier New"));
        print.SetFontSize(10);
        print.SetHeader(header);
        print.SetHeaderStyle(CPrint::fsCenter + CPrint::fsBold + CPrint::fsUnderline);
        print.SetFooter(QStringLiteral("Date Printed: 12/14/2026 12:00:00 PM"));
        // The footer's smaller size also lets a test tell its items from the body's, which are at
        // size 10.
        print.SetFooterFontSize(8);
        print.SetFooterStyle(CPrint::fsRightJustify);
        // This covers the pages after the first; the first page gets its headings from Run. The
        // lambda keeps a pointer to this object and reads the board when the page breaks, so a
        // Printout has to stay where it was built.
        QObject::connect(&print, &CPrint::NewPageGenerated, [this] {
            PrintPageHeadings(print, board.betStyle, board.applyVig);
        });
    }

    void Run()
    {
        // Sub-headers have to be set before Run, because the headings print them right after the
        // start of the document and again after each page break.
        print.InitializePrint(true);
        PrintPageHeadings(print, board.betStyle, board.applyVig);
        PrintBoardBody(print, board);
        print.EndDoc();
    }

    // Pages count from 1, while the rows of the returned list count from 0, with the header in row
    // 0.
    QStringList Page(int page) const { return PrintedPage(surface, page); }

    // Must stay declared before the printer, which is constructed on it; members are built in this
    // order and destroyed in the reverse one.
    RecordingSurface surface;
    CPrint print{surface};
    PrintedBoard board;
};

// The first row under the column headings that begin with `heading` (0 when there are none);
// the sub-header's label of the same words has a colon.
qsizetype bodyTop(const QStringList &page, const char *heading)
{
    // The blank after the heading is what tells "Game Date     Teams" from the sub-header "Game
    // Date:  12/14/2026". A hit returns at least 1, so callers can take 0 as a missing heading and
    // stop there.
    for (qsizetype i = 0; i < page.size(); ++i)
        if (page[i].startsWith(QLatin1String(heading) + QLatin1Char(' ')))
            return i + 1;
    return 0;
}

PrintedBoard boardOf(const QString &style, const QList<Record> &lines, const QList<Record> &picks = {})
{
    // Vig, week and period are left as the struct has them; a test that needs one sets it on the
    // returned board.
    PrintedBoard board;
    board.betStyle = style;
    board.seasonText = QStringLiteral("NFL 2026");
    board.dateOrWeekText = QStringLiteral("12/14/2026");
    board.overID = kOver;
    board.underID = kUnder;
    for (const Record &line : lines)
        board.lines.append(recordOf(line));
    for (const Record &pick : picks)
        board.picks.append(recordOf(pick));
    return board;
}

// Vig changes only the spread and total headings: Money Line and Future run with it switched on
// and still expect their plain columns.
TEST(PicksPrint, ColumnHeadingsFollowTheBetStyleAndTheVig)
{
    struct Case
    {
        const char *style;
        bool vig;
        QString headings; // "" : no sub-headers and no headings at all
    };
    // The blank at the end of "Over/Under   (Vig) " is part of the expected row, since rows are
    // compared without trimming. The last two styles expect nothing: one is not a style with
    // headings, and the other shows that the style is matched by case.
    const QList<Case> cases = {
        {"Point Spread", false, columns({{1, "Game Date"}, {15, "Teams"}, {65, "Spread"}, {85, "Over/Under"}})},
        {"Point Spread", true, columns({{1, "Game Date"}, {15, "Teams"}, {65, "Spread (Vig) "}, {85, "Over/Under   (Vig) "}})},
        {"Money Line", true, columns({{1, "Game Date"}, {15, "Teams"}, {50, "Money Line"}})},
        {"Point Spread & Money Line", false,
         columns({{1, "Game Date"}, {15, "Teams"}, {50, "Money Line"}, {65, "Spread"}, {85, "Over/Under"}})},
        {"Future", true, columns({{1, "Event Date"}, {15, "Proposition"}, {50, "Odds"}})},
        {"Parlay Card", false, QString()},
        {"point spread", false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.vig ? " with vig" : ""));
        PrintedBoard board = boardOf(QLatin1String(c.style), {});
        board.applyVig = c.vig;
        Printout printout(QStringLiteral("Pick Sheet"), board);
        // The second sub-header stays unset on purpose, to show that an empty one still takes up
        // its row.
        printout.print.SetSubHeader1(QStringLiteral("one"));
        printout.print.SetSubHeader3(QStringLiteral("three"));
        printout.Run();
        const QStringList page = printout.Page(1);
        // Sub-headers one and three were set for this case too, so a page of two rows proves that
        // they are held back together with the headings.
        if (c.headings.isEmpty()) {
            // The header and the footer only.
            ASSERT_EQ(page.size(), 2);
            EXPECT_EQ(page[0].trimmed(), QStringLiteral("Pick Sheet"));
            continue;
        }
        // Header, empty line, the three sub-headers (the second empty), an empty line, the headings.
        ASSERT_GE(page.size(), 8);
        EXPECT_EQ(page.mid(1, 6), QStringList({QString(), QStringLiteral("one"), QString(), QStringLiteral("three"),
                                               QString(), c.headings}));
        // Rows are 240 units apart, so 6 * 240 is row 6, the row of the column headings just
        // compared. Each piece on it is a separate item and has to carry both styles by itself.
        for (const auto &item : printout.surface.Items()) {
            if (item.y == 6 * 240) {
                EXPECT_TRUE(item.bold && item.underline) << qPrintable(item.text);
            }
        }
    }
}

// No sub-headers are set here, yet their three rows remain: header, empty row, three empty
// sub-headers, empty row, then the headings in row 6. The legend and its empty row push the
// headings to row 8.
TEST(PicksPrint, TheLegendOnlyUnderASelectedPicksHeader)
{
    for (const QString &header : {QStringLiteral("Selected Picks For Wager ID 12"), QStringLiteral("Pick Sheet")}) {
        SCOPED_TRACE(header.toStdString());
        Printout printout(header, boardOf(QStringLiteral("Money Line"), {}));
        printout.Run();
        const QStringList page = printout.Page(1);
        const bool legend = header.contains(QLatin1String("Selected"));
        EXPECT_EQ(page.contains(QStringLiteral("* Indicates selected picks")), legend);
        // The legend and an empty line stand between the sub-headers' empty line and the headings.
        EXPECT_TRUE(page[legend ? 8 : 6].startsWith(QLatin1String("Game Date"))) << qPrintable(page.join(u'|'));
    }
}

// A label takes 12 characters and its field exactly 33, so the second label begins at index 45,
// which is column 46. Shorter fields are padded and longer ones cut.
TEST(PicksPrint, PickSheetFieldsAreCutSoTheSecondLabelsStartAtColumn46)
{
    PrintedBoard board = boardOf(QStringLiteral("Point Spread"), {});
    // One character over the field's 33: the closing "7" is lost and "Wager: " follows "2026-202"
    // directly.
    board.seasonText = QStringLiteral("NATIONAL FOOTBALL LEAGUE 2026-2027"); // 34 characters
    board.period = 2;
    board.periodText = QStringLiteral("2nd Half");
    Printout printout(QStringLiteral("Pick Sheet"), board);
    SetPickSheetHeaders(printout.print, board);
    EXPECT_EQ(printout.print.SubHeader1(), QStringLiteral("Player:     ") + QString(33, u' ') + QStringLiteral("Bet Type: "));
    EXPECT_EQ(printout.print.SubHeader2(), QStringLiteral("Season:     NATIONAL FOOTBALL LEAGUE 2026-202Wager: "));
    // The date's 10 characters and 23 blanks make up the 33. The period comes after the payout
    // behind a line break, so it does not move the second label.
    EXPECT_EQ(printout.print.SubHeader3(),
              QStringLiteral("Game Date:  12/14/2026") + QString(23, u' ') + QStringLiteral("Payout: \r\nPeriod:     2nd Half\r\n"));
    for (const QString &subHeader : {printout.print.SubHeader1(), printout.print.SubHeader2(), printout.print.SubHeader3()})
        EXPECT_EQ(subHeader.indexOf(QRegularExpression(QStringLiteral("(Bet Type|Wager|Payout): "))), 45);

    // The period stands on a line of its own, with an empty line after it.
    printout.Run();
    const QStringList page = printout.Page(1);
    ASSERT_GE(page.size(), 9);
    // The third sub-header begins in row 4, so its period line is row 5. Its closing line break
    // gives the empty row 6, the usual gap after the sub-headers is row 7, and the headings move
    // to row 8.
    EXPECT_EQ(page.mid(5, 4), QStringList({QStringLiteral("Period:     2nd Half"), QString(), QString(),
                                           columns({{1, "Game Date"}, {15, "Teams"}, {65, "Spread"}, {85, "Over/Under"}})}));

    struct Label
    {
        const char *style;
        bool week;
        const char *label;
    };
    // A week takes precedence over the bet style: a Future board says "Event Date:" for a date but
    // "Week:" for a week. Only the label depends on the flag; the text is passed through as given,
    // which is why a date can stand after "Week:".
    for (const Label &c : {Label{"Point Spread", true, "Week:       "}, Label{"Money Line", false, "Game Date:  "},
                           Label{"Future", false, "Event Date: "}, Label{"Future", true, "Week:       "}}) {
        PrintedBoard other = boardOf(QLatin1String(c.style), {});
        other.week = c.week;
        // The same printer is used again although its third sub-header still holds the period from
        // above, so the check for "Period" also shows that setting the headers replaces the old
        // text whole.
        CPrint &print = printout.print;
        SetPickSheetHeaders(print, other);
        EXPECT_TRUE(print.SubHeader3().startsWith(QLatin1String(c.label) + QStringLiteral("12/14/2026"))) << c.style;
        EXPECT_FALSE(print.SubHeader3().contains(QLatin1String("Period"))) << c.style;
    }
}

// In these cases a reverse, an if-wager, a round robin and a parlay at the player's own vig show
// the 55.00 as their wager, while a straight wager and a parlay at the book's vig show the 110.00.
// The first group, once lost, shows "Owes" with the 110.00 in place of the payout, except on a
// futures board that goes by date.
TEST(PicksPrint, SelectedPicksAmountsByBetTypeAndResult)
{
    struct Case
    {
        const char *name;
        const char *betType; // the custom bet's description, as the box shows it
        const char *kind;    // its bet type
        bool ownVigParlay;
        const char *result;
        const char *style;
        bool week;
        const char *wager;  // after "Wager:    "
        const char *amount; // the third sub-header's amount
    };
    // The last two cases set the description against the bet type: "If Only Straight" is still
    // treated as a straight wager, and "2 team if win" as an if-wager.
    const QList<Case> cases = {
        {"straight won", "Straight", "Straight Wager", false, "Player Won", "Point Spread", false, "$110.00", "Payout:   $100.00"},
        {"straight lost", "Straight", "Straight Wager", false, "Player Lost", "Point Spread", false, "$110.00", "Payout:   $100.00"},
        {"reverse lost", "Reverse 2 Teams", "Reverse", false, "Player Lost", "Point Spread", false, "$55.00", "Owes:     $110.00"},
        {"if-wager pending", "If Win Only", "If Win Wager", false, "Pending", "Money Line", false, "$55.00", "Payout:   $100.00"},
        {"round robin lost on a futures date", "Round Robin 3", "Round Robin", false, "Player Lost", "Future", false, "$55.00",
         "Payout:   $100.00"},
        {"round robin lost in a futures week", "Round Robin 3", "Round Robin", false, "Player Lost", "Future", true, "$55.00",
         "Owes:     $110.00"},
        {"parlay at the player's vig lost", "3 Team Parlay", "Parlay", true, "Player Lost", "Point Spread", false, "$55.00",
         "Owes:     $110.00"},
        {"parlay at the book's vig lost", "3 Team Parlay", "Parlay", false, "Player Lost", "Point Spread", false, "$110.00",
         "Payout:   $100.00"},
        {"a straight wager named like an if-wager lost", "If Only Straight", "Straight Wager", false, "Player Lost",
         "Point Spread", false, "$110.00", "Payout:   $100.00"},
        {"an if-win named its own way lost", "2 team if win", "If Win Wager", false, "Player Lost", "Point Spread", false,
         "$55.00", "Owes:     $110.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrintedBoard board = boardOf(QLatin1String(c.style), {});
        board.week = c.week;
        board.dateOrWeekText = c.week ? QStringLiteral("Week 15") : QStringLiteral("12/14/2026");
        // The three amounts differ from each other so that a printed figure shows which one was
        // picked. The alias has 36 characters and loses its last three to the 33-character field.
        PrintedWager wager{QStringLiteral("A_PLAYER_WITH_A_VERY_LONG_ALIAS_NAME"), QLatin1String(c.betType),
                           // The kind is told by the bet type, whatever the name says.
                           QLatin1String(c.kind), QStringLiteral("55.00"), QStringLiteral("110.00"), QStringLiteral("100.00"),
                           QLatin1String(c.result), c.ownVigParlay};
        // Nothing is printed in this test; the sub-headers are read straight back from the
        // printer, so no document is started.
        RecordingSurface surface;
        CPrint print(surface);
        SetSelectedPicksHeaders(print, board, wager);
        EXPECT_EQ(print.SubHeader1(),
                  QStringLiteral("Player:     A_PLAYER_WITH_A_VERY_LONG_ALIAS_NBet Type: ") + QLatin1String(c.betType));
        EXPECT_EQ(print.SubHeader2(), QStringLiteral("Season:     NFL 2026") + QString(25, u' ') + QStringLiteral("Wager:    ")
                                          + QLatin1String(c.wager));
        // Index 45 skips the 12-character label and its 33-character field, so the comparison
        // holds for a date and a week alike.
        EXPECT_EQ(print.SubHeader3().mid(45), QLatin1String(c.amount));
    }
}

// Covers both reasons for a missing mark, a side that was not picked and a picked side that has no
// line, and shows that picks are matched to games by their schedule id and not by position.
TEST(PicksPrint, GamesPrintFourLinesWithTheMarksOnThePickedGame)
{
    Record first = boardGame(1, QStringLiteral("Abcdefghijklmnopqrstuvwxyz"), QStringLiteral("Chicago"));
    first[QStringLiteral("RotHome")].clear();
    Record second = boardGame(2, QStringLiteral("Denver"), QStringLiteral("Houston"));
    // Team 22, the home side of this game, is picked on both of these emptied fields, so the pick
    // alone would call for a mark that must not appear.
    second[QStringLiteral("MoneyLineHome")].clear();
    second[QStringLiteral("Line")].clear();
    // The picks come in another order than the board's games.
    const Record secondPick{{QStringLiteral("ScheduleID"), QStringLiteral("2")},
                            {QStringLiteral("MoneyLineTeamID"), QStringLiteral("22")},
                            {QStringLiteral("LineTeamID"), QStringLiteral("22")},
                            {QStringLiteral("OverUnderID"), QString::number(kUnder)}};
    // Money line on team 11, the away side, and spread on team 12, the home side, so the marks
    // fall on different rows. The empty OverUnderID leaves both total rows unmarked.
    const Record firstPick{{QStringLiteral("ScheduleID"), QStringLiteral("1")},
                           {QStringLiteral("MoneyLineTeamID"), QStringLiteral("11")},
                           {QStringLiteral("LineTeamID"), QStringLiteral("12")},
                           {QStringLiteral("OverUnderID"), QString()}};
    PrintedBoard board = boardOf(QStringLiteral("Point Spread & Money Line"), {first, second}, {secondPick, firstPick});
    board.applyVig = true;
    Printout printout(QStringLiteral("Selected Picks For Wager ID 7"), board);
    printout.Run();
    const QStringList page = printout.Page(1);
    const QString rule(150, QChar(0x00AF));
    const qsizetype top = bodyTop(page, "Game Date");
    ASSERT_GT(top, 0);
    // A mark is printed two columns further left, at 48 instead of 50, 63 instead of 65 or 83
    // instead of 85, so the value behind "* " stays in line with the unmarked ones. A spread that
    // is off still shows its vig.
    const QStringList expected = {
        // A name of 24 characters and more is cut to 24 behind its blank.
        columns({{1, "Monday"}, {15, "101 Abcdefghijklmnopqrstuvwx"}, {48, "* +$130"}, {65, "+3.5   (-110)"},
            {85, "Over  44.5   (-105)"}}),
        columns({{1, "12/14/2026"}, {15, "@"}}),
        // Without a rotation number the name starts the column.
        columns({{1, "7:30 PM"}, {15, "Chicago"}, {50, "-$150"}, {63, "* -3.5   (-110)"}, {85, "Under 44.5   (-115)"}}),
        rule,
        // An unset spread and money line print "OFF" and are never marked; the total is marked by
        // its under alone.
        columns({{1, "Monday"}, {15, "103 Denver"}, {50, "+$130"}, {65, "OFF    (-110)"}, {85, "Over  44.5   (-105)"}}),
        columns({{1, "12/14/2026"}, {15, "@"}}),
        columns({{1, "7:30 PM"}, {15, "104 Houston"}, {50, "OFF"}, {65, "OFF    (-110)"}, {83, "* Under 44.5   (-115)"}}),
        rule,
    };
    EXPECT_EQ(page.mid(top, expected.size()), expected) << qPrintable(page.join(u'\n'));
    // Marks are bold, the rest plain.
    for (const auto &item : printout.surface.Items()) {
        // The size keeps out the footer, which lies below the body but is printed at 8. What is
        // left are the pieces of the games, where a marked piece is bold as a whole, its value
        // included.
        if (item.y >= top * 240 && item.fontSize == 10) {
            EXPECT_EQ(item.bold, item.text.startsWith(QLatin1String("* "))) << qPrintable(item.text);
        }
    }
}

TEST(PicksPrint, MoneyLineAndPointSpreadBoardsPrintTheirOwnColumns)
{
    for (const char *style : {"Money Line", "Point Spread"}) {
        SCOPED_TRACE(style);
        Printout printout(QStringLiteral("Pick Sheet"), boardOf(QLatin1String(style), {boardGame(1, "Denver", "Houston")}));
        printout.Run();
        const QStringList page = printout.Page(1);
        const qsizetype top = bodyTop(page, "Game Date");
        const bool money = QLatin1String(style) == QLatin1String("Money Line");
        EXPECT_EQ(page[top], money ? columns({{1, "Monday"}, {15, "101 Denver"}, {50, "+$130"}})
                                   : columns({{1, "Monday"}, {15, "101 Denver"}, {65, "+3.5   "}, {85, "Over  44.5   "}}));
    }
}

TEST(PicksPrint, FuturesPrintOneLinePerEntryWithTheChosenOneMarked)
{
    // The entries share schedule id 9, so only the entity id can tell which of them a pick belongs
    // to.
    const auto entry = [](int entity, const char *rotation, const char *name, const char *odds) {
        return Record{{QStringLiteral("ScheduleID"), QStringLiteral("9")}, {QStringLiteral("GameDate"), QStringLiteral("1/31/2027")},
                      {QStringLiteral("RotAway"), QLatin1String(rotation)}, {QStringLiteral("Entity"), QLatin1String(name)},
                      {QStringLiteral("EntityID"), QString::number(entity)}, {QStringLiteral("Line"), QLatin1String(odds)}};
    };
    // A chosen id of 0 gives an empty LineTeamID: the pick exists for that entry but selects
    // nothing, so its line has to stay unmarked.
    const auto pick = [](int entity, int chosen) {
        return Record{{QStringLiteral("ScheduleID"), QStringLiteral("9")}, {QStringLiteral("EntityID"), QString::number(entity)},
                      {QStringLiteral("LineTeamID"), chosen ? QString::number(chosen) : QString()}};
    };
    // The three entries are the three outcomes: 41 has a pick that chose nothing, 42 is chosen and
    // marked, and 43 is chosen but has no odds. The picks are listed in reverse order, so matching
    // them by position would mark the wrong lines.
    PrintedBoard board = boardOf(QStringLiteral("Future"),
                                 {entry(41, "501", "Kansas City", "+400"), entry(42, "", "Buffalo", "+250"),
                                  entry(43, "503", "Detroit", "")},
                                 {pick(43, 43), pick(42, 42), pick(41, 0)});
    Printout printout(QStringLiteral("Selected Picks For Wager ID 9"), board);
    printout.Run();
    const QStringList page = printout.Page(1);
    const qsizetype top = bodyTop(page, "Event Date");
    ASSERT_GT(top, 0);
    // An entry without odds is never marked.
    EXPECT_EQ(page.mid(top, 3), QStringList({columns({{1, "1/31/2027"}, {15, "501 Kansas City"}, {50, "+400"}}),
                                             columns({{1, "1/31/2027"}, {15, "Buffalo"}, {48, "* +250"}}),
                                             columns({{1, "1/31/2027"}, {15, "503 Detroit"}})}));
}

TEST(PicksPrint, AGamesFourLinesNeverSplitOverTwoPages)
{
    // Twenty games make 80 rows, enough to run past one page; the check on the page count below
    // keeps the test from passing without a break.
    QList<Record> games;
    for (int i = 1; i <= 20; ++i)
        games.append(boardGame(i, QStringLiteral("Away %1").arg(i), QStringLiteral("Home %1").arg(i)));
    Printout printout(QStringLiteral("Pick Sheet"), boardOf(QStringLiteral("Point Spread"), games));
    SetPickSheetHeaders(printout.print, printout.board);
    printout.Run();
    ASSERT_GT(printout.surface.Page(), 1);
    int printed = 0;
    for (int page = 1; page <= printout.surface.Page(); ++page) {
        SCOPED_TRACE(page);
        QStringList rows = printout.Page(page);
        EXPECT_EQ(rows.first().trimmed(), QStringLiteral("Pick Sheet"));
        EXPECT_TRUE(rows.last().trimmed().startsWith(QLatin1String("Date Printed: ")));
        // The player line in row 2 of each page shows that the sub-headers are repeated as well as
        // the column headings.
        EXPECT_TRUE(rows[2].startsWith(QLatin1String("Player:"))) << qPrintable(rows[2]);
        // Cuts away the headings above and the footer in the last row, then the empty rows at the
        // end. A page of headings alone would leave no rows here, which still divides by four and
        // adds no game to the count.
        const qsizetype top = bodyTop(rows, "Game Date");
        ASSERT_GT(top, 0);
        // The body, up to the empty rows above the footer, is whole games.
        rows = rows.mid(top, rows.size() - 1 - top);
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        ASSERT_EQ(rows.size() % 4, 0) << qPrintable(rows.join(u'\n'));
        // The row count alone could hide a shift, for instance a page that starts with a game's
        // second line, so each group must open with the weekday and close with the rule.
        for (qsizetype i = 0; i < rows.size(); i += 4) {
            EXPECT_TRUE(rows[i].startsWith(QLatin1String("Monday")));
            EXPECT_EQ(rows[i + 3], QString(150, QChar(0x00AF)));
        }
        printed += int(rows.size() / 4);
    }
    // The total over the pages shows that no break dropped a game or printed one twice.
    EXPECT_EQ(printed, 20);
}

// The room for four more rows is checked after a game even when no other game follows, so a full
// last page is followed by one without a body.
TEST(PicksPrint, ALastGameCloseToTheFooterLeavesAPageOfHeadingsOnly)
{
    // A page of 15 rows: the header, the sub-headers and headings, one game, and less than four
    // rows of room above the footer after it.
    Printout printout(QStringLiteral("Pick Sheet"), boardOf(QStringLiteral("Money Line"), {boardGame(1, "Denver", "Houston")}));
    // Has to be set before Run. The headings end with the seventh row and the game takes four
    // more, which leaves four of the fifteen, and the footer needs part of those.
    printout.surface.SetPrintableHeight(15 * 240);
    printout.Run();
    ASSERT_EQ(printout.surface.Page(), 2);
    EXPECT_TRUE(printout.Page(1).contains(columns({{1, "12/14/2026"}, {15, "@"}})));
    const QStringList last = printout.Page(2);
    // Seven rows from the header to the column headings, then the footer as the eighth, with no
    // game between them.
    EXPECT_EQ(last.size(), 8) << qPrintable(last.join(u'\n'));
    EXPECT_EQ(last[6], columns({{1, "Game Date"}, {15, "Teams"}, {50, "Money Line"}}));
    EXPECT_TRUE(last[7].trimmed().startsWith(QLatin1String("Date Printed: ")));
}

} // namespace
