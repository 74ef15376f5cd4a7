/*
 * Runs the account detail report over small books with known wagers and checks the text file and
 * the workbook it writes, down to cells, borders and colours. Each book-based test adds its
 * seasons, players and wagers first, gets a control for one grouping, runs it, and compares the
 * outcome with figures worked out by hand. The fixture's control() puts the grouping in parameter
 * 0; filters go into later parameters before the run. Positions are literal, so a change to a
 * layout's columns or blank rows shows up here as moved cells. The same book often serves several
 * groupings, which shows where a player's debit or credit joins the balance and where only a note
 * mentions it.
 */
#include "AcctDetailTestSupport.h"
#include "reports/tests/SeasonEndBook.h"

#include "reports/acctdetail/AcctDetailLayout.h"

namespace Corbalt::Reports::Testing {
namespace {

// Adds nothing to the base fixture, but gives these tests a suite name of their own, which TEST_P
// and the instantiation at the end both need.
class AcctDetailWriterTest : public AcctDetailTest
{
};

// Needs neither a book nor a back-end, so it is a plain TEST and runs once.
TEST(AcctDetailText, BetTypesAreShortened)
{
    // Each pair is the bet type as stored and the text expected for it. The two round robins
    // differ only in case: the lower-case words become "RR", the upper-case ones come back
    // unchanged. "If Action 2 Teams" loses its team count, and "IF BET" is shown under the same
    // text as "If Win".
    const std::pair<const char *, const char *> cases[] = {
        {"6 point teaser (3 teams)", "6p/3t Teaser"}, {"3 team round robin", "3 team RR"},
        {"3 TEAM ROUND ROBIN", "3 TEAM ROUND ROBIN"}, {"If Action 2 Teams", "If Action"},
        {"If Win", "If Win"},                         {"IF BET", "If Win"},
        {"Straight", "Straight"},
    };
    // The streamed bet type names the failing pair, since all of them share one assertion.
    for (const auto &[bet, shown] : cases)
        EXPECT_EQ(AcctDetail::ShortBetType(QLatin1String(bet)), QLatin1String(shown)) << bet;
}

// Grouped by result: a long alias cut to its 13 characters, a teaser's bet type shortened, the
// totals under their columns.
TEST_P(AcctDetailWriterTest, TextFileOfAGrouping)
{
    // The golden text shows wager IDs 1 to 3, so the three wagers must be the first in the book
    // and be added in this order.
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add();
    const int g = game(season);
    // The alias has 16 characters and fills its 13-character column as "Christopher L", which is
    // why the golden row runs straight on into "2010" with no space between.
    const int longName = book().Player().Alias(QStringLiteral("Christopher Long")).Add();
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    // Three teams and six points, shown as "6p/3t Teaser" in the golden text.
    const int teaser = book().CustomBet().Teaser(3, 6).Add();
    book().Wager().Player(longName).Bet(teaser).Amount(QStringLiteral("25")).Pick(g).Spread(Side::Away).Lost()
        .TakenAt(QDateTime(QDate(2026, 12, 1), QTime(13, 0))).Add();
    // A win of 1,000 on 1,100 gives a total payout of 2,100. With 400 already paid, 600 is still
    // due to the player, while his profit stays at 1,000: payments change the balance, not the
    // profit or loss.
    book().Wager().Player(ann).Amount(QStringLiteral("1100")).Pick(g).Spread(Side::Home).Won(QStringLiteral("1000"))
        .Paid(QStringLiteral("400")).TakenAt(QDateTime(QDate(2026, 12, 2), QTime(13, 0))).Add();
    // Taken in the last second of the day and still listed under 12/03/2026, so the time of day
    // must not push the date on.
    book().Wager().Player(ann).Amount(QStringLiteral("50")).Pick(g).Spread(Side::Home).Lost()
        .TakenAt(QDateTime(QDate(2026, 12, 3), QTime(23, 59, 59))).Add();
    // Ann's wager 3 stands before Christopher's wager 1, so rows within a group follow neither the
    // ID nor the order of entry. The grand total nets both groups: 1,000 won less 75 lost is a
    // profit of 925, and less the 400 paid leaves 525 due to the player. The trailing spaces
    // belong to the fixed column widths and must be kept when this text is edited.
    const QString golden = QStringLiteral(
        "Account Detail Report - By Wager Result\r\n"
        "As Of: 12/14/2026\r\n"
        "\r\n"
        "=========================\r\n"
        "Wager Result: Player Lost\r\n"
        "=========================\r\n"
        "\r\n"
        "Wager ID  Player       Season               Bet Type         Wager Amt     Payout Amt    Total Payout  Wager Date  Amt Paid      Balance Due             Player P/L    Manager P/L   \r\n"
        "--------  ------       ------               --------         ---------     ----------    ------------  ----------  --------      --------------------    ----------    -----------   \r\n"
        "3         Ann          2010 NFL Football    Straight Wager   $50.00        $0.00         $0.00         12/03/2026  $0.00         $50.00 To Manager       -$50.00       $50.00        \r\n"
        "1         Christopher L2010 NFL Football    6p/3t Teaser     $25.00        $0.00         $0.00         12/01/2026  $0.00         $25.00 To Manager       -$25.00       $25.00        \r\n"
        "                                                             ----------    ----------    ----------                ----------    --------------------    ----------    ----------    \r\n"
        "Totals For: Player Lost (2 wagers)                           $75.00        $0.00         $0.00                     $0.00         $75.00 To Manager       -$75.00       $75.00        \r\n"
        "\r\n"
        "========================\r\n"
        "Wager Result: Player Won\r\n"
        "========================\r\n"
        "\r\n"
        "Wager ID  Player       Season               Bet Type         Wager Amt     Payout Amt    Total Payout  Wager Date  Amt Paid      Balance Due             Player P/L    Manager P/L   \r\n"
        "--------  ------       ------               --------         ---------     ----------    ------------  ----------  --------      --------------------    ----------    -----------   \r\n"
        "2         Ann          2010 NFL Football    Straight Wager   $1,100.00     $1,000.00     $2,100.00     12/02/2026  $400.00       $600.00 To Player       $1,000.00     -$1,000.00    \r\n"
        "                                                             ----------    ----------    ----------                ----------    --------------------    ----------    ----------    \r\n"
        "Totals For: Player Won (1 wagers)                            $1,100.00     $1,000.00     $2,100.00                 $400.00       $600.00 To Player       $1,000.00     -$1,000.00    \r\n"
        "\r\n"
        "\r\n"
        "Grand Total For 3 Wagers                                     $1,175.00     $1,000.00     $2,100.00                 $400.00       $525.00 To Player       $925.00       -$925.00      \r\n"
        "\r\n"
);
    EXPECT_EQ(linesOf(runText(control(QStringLiteral("Wager Result")))), linesOf(golden));
}

// Alpha comes first, then red, green and blue, the form in which a workbook stores a font colour.
const QString kRed = QStringLiteral("FFFF0000");

// The rows run as follows: headings down to row 5, Ann's heading in 7, her wagers in 8 and 9, her
// total in 10, Bob's heading in 12, his wager in 13, his total in 14, the grand total in 16 and
// the note in 18.
TEST_P(AcctDetailWriterTest, WorkbookByPlayerAddsTheOverpaymentAndDropsTheSportColumn)
{
    TwoPlayers(book(), game(book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add()));
    const WorkbookReader sheet = runWorkbook(control(QStringLiteral("Player"), QStringLiteral("EXCEL")));
    // Fatal on purpose: if the workbook could not be read, the cell checks below would only bury
    // the cause.
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Wager Details"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A1")).value, QStringLiteral("Account Detail Report - By Player"));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("A1:L1")));
    // "Profit/Loss" spans the two columns headed Player and Manager in row 5, so this merge has to
    // follow them when a column before them is dropped.
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("K4:L4")));
    EXPECT_EQ(sheet.Cell(QStringLiteral("K4")).value, QStringLiteral("Profit/Loss"));
    // The headings after the sport's column went.
    QStringList headings;
    for (const char *column : {"A", "B", "C", "D", "E", "H", "J", "K", "L", "M"})
        headings << sheet.Cell(QLatin1String(column) + QStringLiteral("5")).value;
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Wager ID"), QStringLiteral("Season"), QStringLiteral("Bet Type"),
                                     QStringLiteral("Wager Result"), QStringLiteral("Wager Amt"),
                                     QStringLiteral("Wager Date"), QStringLiteral("Balance Due"),
                                     QStringLiteral("Player"), QStringLiteral("Manager"), QString()}));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A7")).value, QStringLiteral("Player: Ann"));
    EXPECT_TRUE(sheet.Cell(QStringLiteral("A7")).underline);
    EXPECT_EQ(sheet.Cell(QStringLiteral("B8")).value, QStringLiteral("2010 NFL Football"));
    // Amounts are stored as plain numbers and get their dollar sign from the cell's number format.
    // The balance due in column J is text, because it also names who is owed.
    EXPECT_EQ(sheet.Cell(QStringLiteral("E8")).value, QStringLiteral("25"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("E8")).numberFormat, QStringLiteral("$#,##0.00"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("H8")).numberFormat, QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("J8")).value, QStringLiteral("$25.00 To Manager"));

    EXPECT_EQ(sheet.Cell(QStringLiteral("A10")).value, QStringLiteral("Totals For: Ann (2 wagers)"));
    EXPECT_TRUE(sheet.Cell(QStringLiteral("A10")).bold);
    EXPECT_EQ(sheet.Cell(QStringLiteral("E10")).value, QStringLiteral("125"));
    // Ann staked 25 and 100, lost the 25 and is 65 ahead overall, so the other wager won 90.
    // Nothing is taken off for payments, so her balance equals her profit.
    EXPECT_EQ(sheet.Cell(QStringLiteral("J10")).value, QStringLiteral("$65.00 To Player"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("J10")).alignment, QStringLiteral("right"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("K10")).value, QStringLiteral("65"));
    // The player's 65 is a gain and must not be red; the manager's side of the same total is a
    // loss and must be.
    EXPECT_NE(sheet.Cell(QStringLiteral("K10")).fontColour, kRed);
    EXPECT_EQ(sheet.Cell(QStringLiteral("L10")).fontColour, kRed);

    EXPECT_EQ(sheet.Cell(QStringLiteral("A12")).value, QStringLiteral("Player: Bob"));
    // Bob lost his wager of 50, and his debit of 10 is added to that: 60 to the manager. The
    // asterisk marks a balance that includes a debit or credit and points to the note in A18.
    EXPECT_EQ(sheet.Cell(QStringLiteral("J14")).value, QStringLiteral("$60.00 To Manager *"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("J14")).fontColour, kRed);

    const WorkbookCell grand = sheet.Cell(QStringLiteral("A16"));
    EXPECT_EQ(grand.value, QStringLiteral("Grand Total For 3 Wagers"));
    EXPECT_TRUE(grand.bold);
    EXPECT_FALSE(grand.fillColour.isEmpty());
    EXPECT_EQ(sheet.Cell(QStringLiteral("E16")).value, QStringLiteral("175"));
    // Ann's 65 less Bob's 60. Without his debit it would be 15, the figure the season and player
    // grouping expects from the same book. The mark carries over from his balance to the grand
    // total.
    EXPECT_EQ(sheet.Cell(QStringLiteral("J16")).value, QStringLiteral("$5.00 To Player *"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A18")).value, QStringLiteral("* Balance Due includes player debits/credits."));
    // The box around the last four columns moved left with them.
    EXPECT_TRUE(sheet.Cell(QStringLiteral("I4")).borderTop);
    EXPECT_TRUE(sheet.Cell(QStringLiteral("I10")).borderLeft);
    EXPECT_TRUE(sheet.Cell(QStringLiteral("L16")).borderRight);
    // The grand total in row 16 is the last row inside the box, so its lower edge is found as the
    // top border of the row beneath.
    EXPECT_TRUE(sheet.Cell(QStringLiteral("L17")).borderTop);
    // Rows 1 to 5, the title and the headings, repeat on every printed page.
    EXPECT_EQ(sheet.PrintTitles(), QStringLiteral("'Wager Details'!$1:$5"));
}

// A player with a debit/credit and no wager listed counts in the balance as the account summary
// counts him: listed with no wagers under every filter of players alone, left out (with the note)
// when the report filters wagers.
TEST_P(AcctDetailWriterTest, APlayerWithADebitCreditAndNoWagerIsListedAndCounted)
{
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add();
    const DebitCreditPlayers players = DebitCreditPlayers::Add(book(), game(season));
    struct Case
    {
        // Passed to SCOPED_TRACE, so a failure tells which filter it came from.
        const char *name;
        // The number of the report parameter to set; in these cases 1 takes player IDs, separated
        // by commas, and 2 a season's ID.
        short parameter;
        QString value;
        QStringList lines;
    };
    // The table is built after the book because two filters need IDs that exist only then. With
    // two players chosen, Al's 160 to the manager less Ann's 65 leaves 95, marked because Al's
    // balance is a debit. With a season chosen, Al has no wager to be found by and drops out, and
    // the total is 65 less Bob's 50, or 15 to the player, without a mark.
    const Case cases[] = {
        {"every player", 1, QString(), DebitCreditPlayers::EveryPlayerLines()},
        {"two players chosen", 1, QString::number(players.ann) + QLatin1Char(',') + QString::number(players.al),
         {QStringLiteral("Player: Al"), QStringLiteral("Totals For: Al (0 wagers) = $160.00 To Manager *"),
          QStringLiteral("Player: Ann"), QStringLiteral("Totals For: Ann (2 wagers) = $65.00 To Player"),
          QStringLiteral("Grand Total For 2 Wagers = $95.00 To Manager *")}},
        {"a season chosen", 2, QString::number(season),
         {QStringLiteral("Player: Ann"), QStringLiteral("Totals For: Ann (2 wagers) = $65.00 To Player"),
          QStringLiteral("Player: Bob"), QStringLiteral("Totals For: Bob (1 wagers) = $50.00 To Manager"),
          QStringLiteral("Grand Total For 3 Wagers = $15.00 To Player")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportControl &report = control(QStringLiteral("Player"), QStringLiteral("EXCEL"));
        // An empty value leaves the parameter as control() set it up, which is the case of every
        // player.
        if (!c.value.isEmpty())
            report.SetParameter(c.parameter, c.value);
        const WorkbookReader sheet = runWorkbook(report);
        ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
        EXPECT_EQ(BalanceLines(sheet), c.lines);
    }
    // The text file lists them too.
    const QString text = runText(control(QStringLiteral("Player")));
    EXPECT_TRUE(text.contains(QStringLiteral("Player: Zed"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("$135.00 To Manager *"))) << qPrintable(text);
}

// A season deleted at its end leaves its players' balances in their debits/credits and no wager
// in the book: each is listed and counted, where a filter of wagers finds no records.
TEST_P(AcctDetailWriterTest, AfterASeasonDeleteThePlayersWithABalanceAreListed)
{
    EndSeason(book(), db());
    const WorkbookReader sheet = runWorkbook(control(QStringLiteral("Player"), QStringLiteral("EXCEL")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(BalanceLines(sheet), SeasonEndLines());
    const QString text = runText(control(QStringLiteral("Player")));
    EXPECT_TRUE(text.contains(QStringLiteral("Player: Bob"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("$150.00 To Manager *"))) << qPrintable(text);

    // A filter of wagers leaves out players who have only a balance, and the deleted season left
    // no wager to match. The run therefore ends with a message, which is read from the control
    // itself, as there is no sheet to open.
    ReportControl &byResult = control(QStringLiteral("Player"), QStringLiteral("EXCEL"));
    byResult.SetParameter(5, QStringLiteral("1"));
    byResult.RunReport(2);
    EXPECT_EQ(byResult.ErrorText(1), QStringLiteral("No Records Match Your Criteria."));
}

// Players listed alone fall among the others in the book's one order of names, alike on both
// back-ends: an accented letter beside its plain one, case aside.
TEST_P(AcctDetailWriterTest, PlayersWithoutWagersTakeTheOneOrderOfNames)
{
    const int g = game(book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add());
    // These two have wagers and so come from the report's ordinary rows.
    for (const char *alias : {"Zed", "\u00e9a"}) {
        const int player = book().Player().Alias(QString::fromUtf8(alias)).Add();
        book().Wager().Player(player).Amount(QStringLiteral("10")).Pick(g).Spread(Side::Away).Lost().Add();
    }
    for (const char *alias : {"\u00c9z", "Al"})
        book().Player().Alias(QString::fromUtf8(alias)).OverPayment(QStringLiteral("5")).Add();
    const QStringList expected = {QStringLiteral("Player: Al"), QStringLiteral("Player: \u00e9a"),
                                  QStringLiteral("Player: \u00c9z"), QStringLiteral("Player: Zed")};

    const WorkbookReader sheet = runWorkbook(control(QStringLiteral("Player"), QStringLiteral("EXCEL")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    // Keeps the group headings alone. Balances ending in "To Player" have no colon after the word
    // and are filtered out with the totals.
    EXPECT_EQ(BalanceLines(sheet).filter(QStringLiteral("Player: ")), expected);
}

// Two levels of groups: a season's heading and total enclose those of its players, and the
// season's total comes before the grand total.
TEST_P(AcctDetailWriterTest, SeasonAndPlayerRows)
{
    TwoPlayers(book(), game(book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add()));
    const WorkbookReader sheet = runWorkbook(control(QStringLiteral("Season & Player"), QStringLiteral("EXCEL")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(sheet.Cell(QStringLiteral("A1")).value, QStringLiteral("Account Detail Report - By Season & Player"));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("J4:K4")));
    EXPECT_EQ(sheet.Cell(QStringLiteral("J5")).value, QStringLiteral("Player"));
    // The scrolling part begins at row 6, so the title and headings stay in view.
    EXPECT_EQ(sheet.Attribute(QStringLiteral("pane.topLeftCell")), QStringLiteral("A6"));
    // The empty strings are checks too: rows 6, 8 and 13 must stay blank. The season's 175 is
    // Ann's 125 and Bob's 50. Its balance of 15 is her 65 less his 50, leaving out his debit of
    // 10, so the balance has no mark and the note in A22 says "excludes".
    const std::pair<const char *, const char *> plan[] = {
        {"A6", ""},
        {"A7", "2010 NFL Football"},
        {"A8", ""},
        {"A9", "Player Alias: Ann"},
        {"B10", "Straight Wager"},
        {"B11", "Straight Wager"},
        {"A12", "Totals For: Ann (2 wagers)"},
        {"A13", ""},
        {"A14", "Player Alias: Bob"},
        {"D15", "50"},
        {"A16", "Totals For: Bob (1 wagers)"},
        {"A18", "Totals For: 2010 NFL Football (3 wagers)"},
        {"D18", "175"},
        {"I18", "$15.00 To Player"},
        {"A20", "Grand Total For 3 Wagers"},
        {"A22", "Note: Balance Due excludes player debits/credits."},
    };
    for (const auto &[cell, value] : plan)
        EXPECT_EQ(sheet.Cell(QLatin1String(cell)).value, QLatin1String(value)) << cell;
    EXPECT_FALSE(sheet.Cell(QStringLiteral("A7")).fillColour.isEmpty());
    EXPECT_FALSE(sheet.Cell(QStringLiteral("K20")).fillColour.isEmpty());
    // The box starts at H here, one column further left than in the sheet by player, since this
    // layout ends at K.
    EXPECT_TRUE(sheet.Cell(QStringLiteral("H12")).borderLeft);
}

// A parlay of a football and a basketball game is one row, under a season of its own, and counts
// once in its player's and the grand totals: won 156 on 100 beside a lost 36, the player is 120
// ahead, not 276.
TEST_P(AcctDetailWriterTest, AWagerOfTwoSportsIsOneRowUnderItsOwnSeason)
{
    const int nfl = game(book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add());
    const int nba = game(book().Season().Sport(SmallBookKeys::kNBA).Year(2009).Add());
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    // A pick in each sport makes the season "Mixed" in the report. Nothing is listed under the
    // 2009 basketball season, which has no wager of its own.
    const int mixed = book().Wager().Player(ann).Bet(parlay).Amount(QStringLiteral("100")).Pick(nfl).Spread(Side::Away)
                          .Pick(nba).Spread(Side::Away).Won(QStringLiteral("156")).Paid(QStringLiteral("6")).Add();
    book().Wager().Player(ann).Amount(QStringLiteral("36")).Pick(nfl).Spread(Side::Away).Lost().Add();

    const WorkbookReader sheet = runWorkbook(control(QStringLiteral("Season"), QStringLiteral("EXCEL")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    // The mixed group comes before the 2010 season. The stakes of 100 and 36 add up to 136; had
    // the parlay been listed once per pick, the total would be 236.
    const std::pair<const char *, const char *> plan[] = {
        {"A7", "Season: Mixed"},
        {"A9", "Totals For: Mixed (1 wagers)"},
        {"E9", "100"},
        {"A11", "Season: 2010 NFL Football"},
        {"A13", "Totals For: 2010 NFL Football (1 wagers)"},
        {"E13", "36"},
        {"A15", "Grand Total For 2 Wagers"},
        {"E15", "136"},
    };
    for (const auto &[cell, value] : plan)
        EXPECT_EQ(sheet.Cell(QLatin1String(cell)).value, QLatin1String(value)) << cell;
    EXPECT_EQ(sheet.Cell(QStringLiteral("A8")).value, QString::number(mixed));

    const QString byPlayer = runText(control(QStringLiteral("Player")));
    // The line break before the ID and the space after it tie the match to a whole ID at the start
    // of a line, so digits within an amount or a longer ID do not count.
    EXPECT_EQ(byPlayer.count(QStringLiteral("\r\n%1 ").arg(mixed)), 1) << byPlayer.toStdString();
    const QStringList lines = byPlayer.split(QStringLiteral("\r\n"));
    for (const char *label : {"Totals For: Ann (2 wagers)", "Grand Total For 2 Wagers"}) {
        SCOPED_TRACE(label);
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [label](const QString &l) { return l.startsWith(QLatin1String(label)); });
        // Must be fatal, since the iterator is dereferenced next.
        ASSERT_NE(line, lines.end());
        // Removes the label, then collapses the column padding so that the split yields one entry
        // per word. The balance text therefore takes up three entries. Its 114 is the 156 won less
        // the 36 lost and the 6 paid.
        const QStringList figures = line->mid(QLatin1String(label).size()).simplified().split(u' ');
        // Wager, payout, total payout, paid, the balance due ("$114.00 To Player"), P/L both ways.
        EXPECT_EQ(figures, (QStringList{"$136.00", "$156.00", "$256.00", "$6.00", "$114.00", "To", "Player", "$120.00",
                                        "-$120.00"}));
    }

    const QString text = runText(control(QStringLiteral("Season & Player")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total For 2 Wagers"))) << text.toStdString();
    // In this layout the season's heading is its bare label on a line of its own, so matching both
    // line breaks counts headings and not totals.
    EXPECT_EQ(text.count(QStringLiteral("\r\nMixed\r\n")), 1) << text.toStdString();
}

// No groups: the headings once, the grand total right after the wagers, and the note that
// Bob's overpayment is left out.
TEST_P(AcctDetailWriterTest, RawDataHasNoGroups)
{
    TwoPlayers(book(), game(book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add()));
    const QStringList lines = runText(control(QStringLiteral("None (Raw Data)"))).split(QStringLiteral("\r\n"));
    // Title, date, blank, headings, rule, three wagers, blank, grand total, blank and note make
    // twelve; the thirteenth is the empty string that split() returns after the last line break.
    // The check is fatal because the lines are then read by index.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.at(0), QStringLiteral("Account Detail Report - By None (Raw Data)"));
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("Season               Player       Wager ID  Bet Type")));
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("2010 NFL Football    Ann          ")));
    EXPECT_EQ(lines.at(8), QString());
    // The label is padded over the 75 characters of the columns before the wager amount, and
    // "$175.00" takes the next 7. The rest of the line is not compared.
    EXPECT_EQ(lines.at(9).left(75 + 7), QStringLiteral("Grand Total For 3 Wagers").leftJustified(75) + QStringLiteral("$175.00"));
    EXPECT_EQ(lines.at(11), QStringLiteral("Note: Balance Due excludes player debits/credits."));

    const WorkbookReader sheet = runWorkbook(control(QStringLiteral("None (Raw Data)"), QStringLiteral("EXCEL")));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A5")).value, QStringLiteral("Season"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("B5")).value, QStringLiteral("Player"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A10")).value, QStringLiteral("Grand Total For 3 Wagers"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A12")).value, QStringLiteral("Note: Balance Due excludes player debits/credits."));
    // Without groups the sheet has no box around its last columns.
    EXPECT_FALSE(sheet.Cell(QStringLiteral("H4")).borderTop);
}

// A TEST_P only runs where its suite is instantiated; this line runs each of them against the
// back-ends.
CORBALT_INSTANTIATE_BACKENDS(AcctDetailWriterTest);

} // namespace
} // namespace Corbalt::Reports::Testing
