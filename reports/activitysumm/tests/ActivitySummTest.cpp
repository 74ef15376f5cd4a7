/*
 * Checks the activity summary from its rounding helpers up to the finished text file and workbook.
 * Most tests fill a small book with games and wagers, run the report's query, and add its rows up
 * through the fixture's totals(), which leaves the writers out; a few run the whole report and
 * read its output. The expected figures turn on how often a wager counts: in a day, in a month and
 * in the period, by wager date or by game date. Tests on the fixture run once per database
 * backend, while the plain ones need no database.
 */
#include "reports/tests/ReportTestSupport.h"

#include "common/Conversion.h"
#include "platform/recordset/Command.h"
#include "reports/activitysumm/ActivitySummReport.h"
#include "testing/PromptRecorder.h"

namespace Corbalt::Reports::Testing {
namespace {

using namespace ActivitySumm;

// The percentage is won / (won + lost): pending wagers do not enter it, so 2 won, 1 lost and 4
// pending give 2 / 3. With nothing decided there is no ratio and the text is "N/A", which differs
// from the "0.00%" of losses alone.
TEST(ActivityCounts, WinLossPercentage)
{
    const struct { qint64 won, lost, pending; const char *shown; } cases[] = {
        {2, 1, 4, "66.67%"}, {1, 2, 0, "33.33%"}, {1, 0, 0, "100.00%"}, {0, 3, 0, "0.00%"},
        {0, 0, 5, "N/A"},    {1, 7, 0, "12.50%"}, {0, 0, 0, "N/A"},
    };
    for (const auto &c : cases) {
        CCounts counts;
        counts.WonCount = c.won;
        counts.LostCount = c.lost;
        counts.PendingCount = c.pending;
        EXPECT_EQ(counts.WLPct(), QLatin1String(c.shown)) << c.won << "/" << c.lost;
    }
}

// Averages round to two places with a half going to the even digit.
TEST(ActivityCounts, AveragesRoundHalfToEven)
{
    // 200 / 3 hundredths is 66.67, which rounds to 67; no half is involved here.
    EXPECT_EQ(HundredthsText(AverageHundredths(2, 3)), QStringLiteral("0.67"));
    // 12.5 hundredths goes down to the even 12, and 37.5 on the next line up to the even 38.
    EXPECT_EQ(HundredthsText(AverageHundredths(1, 8)), QStringLiteral("0.12"));
    EXPECT_EQ(HundredthsText(AverageHundredths(3, 8)), QStringLiteral("0.38"));
    // Trailing zeros are dropped: 250 hundredths read "2.5" and 500 read "5".
    EXPECT_EQ(HundredthsText(AverageHundredths(5, 2)), QStringLiteral("2.5"));
    EXPECT_EQ(HundredthsText(AverageHundredths(10, 2)), QStringLiteral("5"));
    // The money average follows the same rule in cents: 2.5 becomes 2, 7.5 becomes 8 and -2.5
    // becomes -2.
    EXPECT_EQ(AverageCents(*Currency::FromText(QStringLiteral("0.05")), 2), 2);
    EXPECT_EQ(AverageCents(*Currency::FromText(QStringLiteral("0.15")), 2), 8);
    EXPECT_EQ(AverageCents(*Currency::FromText(QStringLiteral("-0.05")), 2), -2);
}

// The first and last dates stand for an open side. A caption with one open side uses the "Short
// Date" format, so the expected text goes through the same conversion; a closed range has the
// fixed form mm/dd/yyyy.
TEST(ActivityPeriod, Captions)
{
    const QDate open(1900, 1, 1), openEnd(2100, 12, 31), start(2009, 1, 1), end(2009, 12, 31);
    const auto shortDate = [](const QDate &d) { return Conv::Format(QVariant(d), QStringLiteral("Short Date")); };
    EXPECT_EQ(ReportPeriodCaption(open, openEnd), QStringLiteral("Inception-To-Date"));
    EXPECT_EQ(ReportPeriodCaption(open, end), QStringLiteral("As of ") + shortDate(end));
    EXPECT_EQ(ReportPeriodCaption(start, openEnd), QStringLiteral("From ") + shortDate(start) + QStringLiteral(" To Date"));
    EXPECT_EQ(ReportPeriodCaption(start, end), QStringLiteral("01/01/2009 - 12/31/2009"));
}

// Holds one football season and one player, Ann, that the tests share, with short ways to add
// games and wagers and to reach the totals.
class ActivitySummTest : public SummaryReportTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the season and the player below are added through its
        // book().
        SummaryReportTest::SetUp();
        // Registers the report under kIdentifier, the name activity() asks for.
        RegisterActivitySummReport();
        m_season = book().Season().Sport(SmallBookKeys::kNFL).Year(2025).Add();
        m_player = book().Player().Alias(QStringLiteral("Ann")).Add();
    }

    // A report control with its first two parameters set. By default it has all three sections and
    // an empty date type, which means "Wager Date"; filters are added by the test itself.
    ReportControl &activity(const QString &format, const QString &sections = QStringLiteral("Grand Total, Month, Day"),
                            const QString &dateType = QString())
    {
        ReportControl &report = control(kIdentifier, QStringLiteral("Activity Summary"), format);
        report.SetParameter(0, sections);
        report.SetParameter(1, dateType);
        return report;
    }
    // Adds a game of the shared season together with its line, and returns the game's id for use
    // in a pick.
    int game(const QDate &date)
    {
        const int id = book().Game().Season(m_season).On(date).Add();
        book().Line().Game(id).Add();
        return id;
    }
    // One o'clock in the afternoon, far enough from midnight that an added hour stays on the same
    // day.
    static QDateTime at(int year, int month, int day) { return QDateTime(QDate(year, month, day), QTime(13, 0)); }
    // A won straight wager of 110 paying 100, taken on the day.
    int wonOn(const QDateTime &taken)
    {
        // Each call makes a game of its own on the day the wager is taken, so the wager falls on
        // the same date under both date types. Its total payout is 110 + 100 = 210.
        return book().Wager().Player(m_player).Amount(QStringLiteral("110")).Pick(game(taken.date()))
            .Spread(Side::Home).Won(QStringLiteral("100")).TakenAt(taken).Add();
    }
    // The report's own path from query to totals, without a writer. The same control goes to all
    // three calls, so the query and the adding up see the same sections and date type.
    ActivityTotals totals(ReportControl &report)
    {
        Platform::Recordset result = rows(BuildActivitySQL(report));
        return AccumulateActivity(report, result, DateTypeOf(report));
    }
    // Every figure of a row but its key.
    static QStringList figures(const CCounts &c)
    {
        return QStringList{c.WagerAmt.ToString(), c.PayoutAmt.ToString(), c.TotalPayoutAmt.ToString(),
                           c.AmtPaid.ToString(), c.BalanceDue.ToString(), c.PlayerPLAmt.ToString(),
                           c.ManagerPLAmt.ToString(), QString::number(c.WonCount), QString::number(c.LostCount),
                           QString::number(c.PendingCount), QString::number(c.NoActionCount),
                           QString::number(c.WagerCount), c.WLPct()};
    }
    // The keys in the order of the entries, so comparing them checks the sorting and the number of
    // rows as well.
    static QStringList keys(const QList<CCounts> &entries)
    {
        QStringList list;
        for (const CCounts &c : entries)
            list << c.Key;
        return list;
    }

    int m_season = 0, m_player = 0;
};

// Four wagers over three days: one each on January 30 and 31, and two on February 1. The days must
// not merge across the month end, and the months must get two wagers each.
TEST_P(ActivitySummTest, DaysAndMonthsAcrossAMonthEnd)
{
    for (int day : {30, 31})
        wonOn(at(2026, 1, day));
    wonOn(at(2026, 2, 1));
    // A second wager an hour later on the same day; it must join the row of February 1, not open a
    // new one.
    wonOn(at(2026, 2, 1).addSecs(3600));
    ReportControl &report = activity(QStringLiteral("TEXT"));
    const ActivityTotals t = totals(report);
    EXPECT_EQ(keys(t.daily), QStringList({"01/30/2026", "01/31/2026", "02/01/2026"}));
    EXPECT_EQ(keys(t.monthly), QStringList({"January", "February"}));
    EXPECT_EQ(t.monthly.at(0).WagerCount, 2);
    EXPECT_EQ(t.monthly.at(1).WagerCount, 2);
    EXPECT_EQ(t.daily.at(2).WagerCount, 2);
    ASSERT_TRUE(t.overall);
    EXPECT_EQ(t.overall->WagerCount, 4);
    // Without a date filter both sides of the period are open.
    EXPECT_EQ(t.overall->Key, QStringLiteral("Inception-To-Date"));
}

// A January of the next year after a February is a month of its own, not a failure.
TEST_P(ActivitySummTest, AMonthNameMetAgainInTheNextYear)
{
    wonOn(at(2025, 1, 15));
    wonOn(at(2025, 2, 15));
    wonOn(at(2026, 1, 15));
    const ActivityTotals t = totals(activity(QStringLiteral("TEXT")));
    // The key is the month's name alone, so it does not tell the two Januaries apart; their place
    // in the list does.
    EXPECT_EQ(keys(t.monthly), QStringList({"January", "February", "January"}));
    ASSERT_TRUE(t.overall);
    EXPECT_EQ(t.overall->WagerCount, 3);
}

// By game date a parlay with picks on two days of one month counts on both days, and once in the
// month, as in the period: the month's row is the period's, figure for figure. The report says so.
TEST_P(ActivitySummTest, AParlayOnTwoGameDatesOfOneMonth)
{
    const int parlay = book().CustomBet().Parlay(2).Add();
    // Taken on March 1, a day without games, so a row for that day would show that the wager date
    // had been used.
    book().Wager().Player(m_player).Bet(parlay).Amount(QStringLiteral("10")).Pick(game(QDate(2026, 3, 2)))
        .Spread(Side::Home).Pick(game(QDate(2026, 3, 5))).Spread(Side::Away).Won(QStringLiteral("26"))
        .Paid(QStringLiteral("6")).TakenAt(at(2026, 3, 1)).Add();
    book().Wager().Player(m_player).Amount(QStringLiteral("50")).Pick(game(QDate(2026, 3, 5))).Spread(Side::Home).Lost()
        .TakenAt(at(2026, 3, 1)).Add();
    ReportControl &report = activity(QStringLiteral("TEXT"), QStringLiteral("Grand Total, Month, Day"), QStringLiteral("Game Date"));
    const ActivityTotals t = totals(report);
    EXPECT_EQ(keys(t.daily), QStringList({"03/02/2026", "03/05/2026"}));
    // March 5 holds the parlay's second pick and the straight wager: 10 + 50 = 60.
    EXPECT_EQ(t.daily.at(1).WagerCount, 2);
    EXPECT_EQ(t.daily.at(1).WagerAmt, Currency::FromUnits(60));
    ASSERT_EQ(keys(t.monthly), QStringList({"March"}));
    ASSERT_TRUE(t.overall);
    EXPECT_EQ(t.overall->WagerCount, 2);
    EXPECT_EQ(t.overall->WagerAmt, Currency::FromUnits(60));
    EXPECT_EQ(t.overall->WonCount, 1);
    // Adding the two days up instead would give the month three wagers and 10 + 60 = 70, where the
    // period has two wagers and 60. Comparing all the figures also covers the payout, the amount
    // paid and the balance.
    EXPECT_EQ(figures(t.monthly.at(0)), figures(*t.overall));
    EXPECT_TRUE(t.daysRepeatWagers);
    // The line breaks on both sides show that the note stands on a line of its own.
    EXPECT_TRUE(runText(report).contains(QStringLiteral("\r\n") + kGameDaysNote + QStringLiteral("\r\n")));
}

// A parlay on the last day of a month and the first of the next counts once in each month, and
// the sheet says so under the sections; by wager date it has one day and needs no note.
TEST_P(ActivitySummTest, AParlayAcrossAMonthEnd)
{
    // The two games are on March 31 and April 1, one day apart but in different months.
    const int parlay = book().CustomBet().Parlay(2).Add();
    book().Wager().Player(m_player).Bet(parlay).Amount(QStringLiteral("10")).Pick(game(QDate(2026, 3, 31)))
        .Spread(Side::Home).Pick(game(QDate(2026, 4, 1))).Spread(Side::Away).Lost().TakenAt(at(2026, 3, 1)).Add();
    // With "Month" alone the rows must still be dated, as the months are built from them.
    const ActivityTotals t = totals(activity(QStringLiteral("TEXT"), QStringLiteral("Month"), QStringLiteral("Game Date")));
    ASSERT_EQ(keys(t.monthly), QStringList({"March", "April"}));
    for (const CCounts &month : t.monthly) {
        EXPECT_EQ(month.WagerCount, 1) << month.Key.toStdString();
        EXPECT_EQ(month.LostCount, 1) << month.Key.toStdString();
        EXPECT_EQ(month.WagerAmt, Currency::FromUnits(10)) << month.Key.toStdString();
    }
    ASSERT_TRUE(t.overall);
    // The two months add up to two wagers and 20, the period to one wager and 10; this is the
    // difference the note explains.
    EXPECT_EQ(t.overall->WagerCount, 1);
    EXPECT_TRUE(t.daysRepeatWagers);
    const WorkbookReader sheet = runWorkbook(activity(QStringLiteral("EXCEL"), QStringLiteral("Month"), QStringLiteral("Game Date")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    // The section starts on row 5, its headings end on row 7 and row 8 is empty, so March is on
    // row 9 and April on row 10.
    EXPECT_EQ(sheet.Cell("A10").value, QStringLiteral("April"));
    // The Grand Total is on row 11 and the average on row 12; the note stands five rows below
    // that.
    EXPECT_EQ(sheet.Cell("A17").value, kGameDaysNote);
    EXPECT_FALSE(totals(activity(QStringLiteral("TEXT"), QStringLiteral("Month, Day"), QStringLiteral("Wager Date")))
                     .daysRepeatWagers);
}

// A lost wager that was split adds what was first staked; a won one its wager amount.
TEST_P(ActivitySummTest, StakeOfSplitWagers)
{
    // Only this player has a parlay vig, which decides whether his lost parlay counts the original
    // amount.
    const int vigPlayer = book().Player().Alias(QStringLiteral("Vig")).ParlayVig(QStringLiteral("10")).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    const int robin = book().CustomBet().RoundRobin(3, 2).Add();
    const int g1 = game(QDate(2026, 4, 1)), g2 = game(QDate(2026, 4, 1));
    // Stakes 30 out of an original 100 on the same two games each time. The wagers differ by
    // player, bet and day taken, and the day gives each a daily row to itself.
    const auto lost = [&](int player, int bet, int day) {
        book().Wager().Player(player).Bet(bet).Amount(QStringLiteral("30")).OriginalAmount(QStringLiteral("100"))
            .Pick(g1).Spread(Side::Home).Pick(g2).Spread(Side::Home).Lost().TakenAt(at(2026, 4, day)).Add();
    };
    // With a parlay vig, the lost parlay counts the original 100.
    lost(vigPlayer, parlay, 1);  // 100
    // The same bet by a player without a vig counts the wager amount.
    lost(m_player, parlay, 2);   // 30
    // A lost round robin counts the original amount even though this player has no vig.
    lost(m_player, robin, 3);    // 100
    book().Wager().Player(m_player).Bet(robin).Amount(QStringLiteral("30")).OriginalAmount(QStringLiteral("100"))
        .Pick(g1).Spread(Side::Home).Won(QStringLiteral("20")).TakenAt(at(2026, 4, 4)).Add(); // 30
    const ActivityTotals t = totals(activity(QStringLiteral("TEXT")));
    ASSERT_EQ(t.daily.size(), 4);
    // In the order of the days, April 1 to 4.
    const char *stakes[] = {"100", "30", "100", "30"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.daily.at(i).WagerAmt, *Currency::FromText(QLatin1String(stakes[i]))) << t.daily.at(i).Key.toStdString();
}

// By wager date a wager counts once, on the day it was taken, in the day, the month and the
// period: the days add up to the period. By game date a day counts a wager once whatever seasons
// its games that day are in (a parlay of a football and a basketball game is one wager), so a day
// of all the games adds up to the period. The last second of a month and the first of the next
// are apart, in the book's zone.
TEST_P(ActivitySummTest, AWagerOnPicksOfTwoSeasonsUnderEachDateType)
{
    // game() always uses the football season, so the basketball game and its line are added by
    // hand.
    const int nba = book().Season().Sport(SmallBookKeys::kNBA).Year(2025).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    const QDate gameDay(2026, 2, 1);
    const int nfl1 = game(gameDay), nfl2 = game(gameDay);
    const int basketball = book().Game().Season(nba).On(gameDay).Add();
    book().Line().Game(basketball).Add();
    // One second apart, yet in different months; a shift of the time zone in either direction
    // would move one of them to the wrong day.
    const QDateTime lastSecond(QDate(2026, 1, 31), QTime(23, 59, 59)), firstSecond(gameDay, QTime(0, 0));
    // Returns the wager before it is added, so that the caller can set its result and then call
    // Add(). The first pick is always nfl1; the second decides whether one season or two are
    // involved.
    const auto twoPicks = [&](int second, const QString &stake) {
        return book().Wager().Player(m_player).Bet(parlay).Amount(stake).Pick(nfl1).Spread(Side::Home).Pick(second)
            .Spread(Side::Away).TakenAt(lastSecond);
    };
    twoPicks(nfl2, QStringLiteral("10")).Won(QStringLiteral("26")).Add(); // one season
    twoPicks(basketball, QStringLiteral("20")).Lost().Add();              // two seasons
    const int card = twoPicks(basketball, QStringLiteral("40")).Lost().Add();
    // Sets the parlay card mark directly on the row. The expected figures treat this wager like
    // the other lost parlay, so the mark must not change the count.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET ParlayCard = 1 WHERE WagerID = ?"), QVariantList{card});
    book().Wager().Player(m_player).Amount(QStringLiteral("100")).Pick(nfl1).Spread(Side::Home).NoAction()
        .TakenAt(firstSecond).Add();
    book().Wager().Player(m_player).Amount(QStringLiteral("50")).Pick(nfl1).Spread(Side::Away).TakenAt(firstSecond).Add();

    // What one daily row should hold, with the money in whole units.
    struct Day
    {
        const char *key;
        qint64 wagers, won, lost, pending, noAction, stake, managerPL;
    };
    struct Row
    {
        const char *dateType;
        QList<Day> days;
        QStringList months;
    };
    // The period: five wagers, 220 staked, 20 + 40 lost less 26 won.
    const Row rows[] = {
        {"Wager Date", {{"01/31/2026", 3, 1, 2, 0, 0, 70, 20 + 40 - 26}, {"02/01/2026", 2, 0, 0, 1, 1, 150, 0}},
         {"January", "February"}},
        // The lost parlay on two seasons counts once on its game date.
        {"Game Date", {{"02/01/2026", 5, 1, 2, 1, 1, 220, 20 + 40 - 26}}, {"February"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dateType);
        const ActivityTotals t = totals(activity(QStringLiteral("TEXT"), QStringLiteral("Grand Total, Month, Day"),
                                                 QLatin1String(row.dateType)));
        EXPECT_EQ(keys(t.monthly), row.months);
        ASSERT_EQ(t.daily.size(), row.days.size());
        for (int i = 0; i < row.days.size(); ++i) {
            const Day &want = row.days.at(i);
            const CCounts &day = t.daily.at(i);
            SCOPED_TRACE(want.key);
            EXPECT_EQ(day.Key, QLatin1String(want.key));
            EXPECT_EQ(QList<qint64>({day.WagerCount, day.WonCount, day.LostCount, day.PendingCount, day.NoActionCount}),
                      QList<qint64>({want.wagers, want.won, want.lost, want.pending, want.noAction}));
            EXPECT_EQ(day.WagerAmt, Currency::FromUnits(want.stake));
            EXPECT_EQ(day.ManagerPLAmt, Currency::FromUnits(want.managerPL));
            // Nothing has been paid on any wager, so the balance equals the manager's profit.
            EXPECT_EQ(day.BalanceDue, Currency::FromUnits(want.managerPL));
        }
        ASSERT_TRUE(t.overall);
        EXPECT_EQ(t.overall->WagerCount, 5);
        EXPECT_EQ(t.overall->LostCount, 2);
        EXPECT_EQ(t.overall->WagerAmt, Currency::FromUnits(220));
        EXPECT_EQ(t.overall->BalanceDue, Currency::FromUnits(20 + 40 - 26));
        qint64 wagers = 0;
        Currency stake;
        for (const CCounts &month : t.monthly) {
            wagers += month.WagerCount;
            stake += month.WagerAmt;
        }
        // No wager here has games in two months, so the months add up to the period under both
        // date types.
        EXPECT_EQ(wagers, 5);
        EXPECT_EQ(stake, Currency::FromUnits(220));
    }
}

// On one day a lost parlay of a player with a parlay vig counts its first stake, another
// player's its wager amount; a player without an alias is asked for his own vig.
TEST_P(ActivitySummTest, LostParlaysOfPlayersWithAndWithoutAVigOnOneDay)
{
    const int vigPlayer = book().Player().Alias(QStringLiteral("Vig")).ParlayVig(QStringLiteral("10")).Add();
    const int unnamed = book().Player().ParlayVig(QStringLiteral("10")).Add();
    // Blanks the name after the player has been added; the vig must still be found.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Player SET Alias = ' ' WHERE PlayerID = ?"), QVariantList{unnamed});
    const int parlay = book().CustomBet().Parlay(2).Add();
    const int g1 = game(QDate(2026, 4, 1)), g2 = game(QDate(2026, 4, 1));
    // Players with and without a vig take turns on the same bet, so a decision made once for the
    // bet or carried over from the row before would show: 4 x 100 = 400 or 4 x 30 = 120 in place
    // of 330.
    for (const int player : {vigPlayer, m_player, vigPlayer, unnamed})
        book().Wager().Player(player).Bet(parlay).Amount(QStringLiteral("30")).OriginalAmount(QStringLiteral("100"))
            .Pick(g1).Spread(Side::Home).Pick(g2).Spread(Side::Home).Lost().TakenAt(at(2026, 4, 1)).Add();
    const ActivityTotals t = totals(activity(QStringLiteral("TEXT")));
    ASSERT_EQ(t.daily.size(), 1);
    // 100 for each of the three wagers by players with a vig and 30 for Ann's.
    EXPECT_EQ(t.daily.at(0).WagerAmt, Currency::FromUnits(330));
    ASSERT_TRUE(t.overall);
    EXPECT_EQ(t.overall->WagerAmt, Currency::FromUnits(330));
    // The balance comes from the wager amounts, 4 x 30, and not from the original stakes counted
    // above.
    EXPECT_EQ(t.overall->BalanceDue, Currency::FromUnits(120));
}

// Asked for the grand total alone, the report adds up the period only, to the same figures.
TEST_P(ActivitySummTest, TheGrandTotalAloneAddsUpAsTheWholeReport)
{
    const int other = book().Player().Alias(QStringLiteral("Bo")).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    wonOn(at(2026, 3, 1));
    // A lost parlay with picks on March 2 and 5, partly paid. It is the wager that could count
    // twice when rows are split by game date.
    book().Wager().Player(other).Bet(parlay).Amount(QStringLiteral("10")).Pick(game(QDate(2026, 3, 2)))
        .Spread(Side::Home).Pick(game(QDate(2026, 3, 5))).Spread(Side::Away).Lost().Paid(QStringLiteral("4"))
        .TakenAt(at(2026, 3, 1)).Add();
    book().Wager().Player(other).Amount(QStringLiteral("7")).Pick(game(QDate(2026, 3, 6))).Spread(Side::Home)
        .NoAction().TakenAt(at(2026, 3, 6)).Add();
    // Unlike the fixture's figures() this includes the key, as both reports cover the same period
    // and must give it the same caption.
    const auto figures = [](const CCounts &c) {
        return QStringList{c.Key, c.WagerAmt.ToString(), c.PayoutAmt.ToString(), c.TotalPayoutAmt.ToString(),
                           c.AmtPaid.ToString(), c.BalanceDue.ToString(), c.PlayerPLAmt.ToString(),
                           c.ManagerPLAmt.ToString(), QString::number(c.WonCount), QString::number(c.LostCount),
                           QString::number(c.PendingCount), QString::number(c.NoActionCount),
                           QString::number(c.WagerCount)};
    };
    // A filter is one extra parameter set on both reports: 2 is the date range as "start,end", 3
    // the player and 5 the result. The range from March 4 leaves out the parlay's first game but
    // not its second, so the wager stays in with one of its two picks.
    const struct
    {
        const char *name;
        const char *dateType;
        int parameter;
        QString value;
    } filters[] = {
        {"none", "", 2, QString()},
        {"a player", "", 3, QString::number(other)},
        {"lost wagers", "", 5, QString::number(SmallBookKeys::kLost)},
        {"game dates that cut the parlay", "Game Date", 2, QStringLiteral("3/4/2026,3/31/2026")},
        {"wager dates", "Wager Date", 2, QStringLiteral("3/1/2026,3/1/2026")},
    };
    for (const auto &f : filters) {
        SCOPED_TRACE(f.name);
        ReportControl &whole = activity(QStringLiteral("TEXT"), QStringLiteral("Grand Total, Month, Day"),
                                        QLatin1String(f.dateType));
        whole.SetParameter(short(f.parameter), f.value);
        const ActivityTotals all = totals(whole);
        ReportControl &alone = activity(QStringLiteral("TEXT"), QStringLiteral("Grand Total"), QLatin1String(f.dateType));
        alone.SetParameter(short(f.parameter), f.value);
        // This query has undated rows, so the totals are reached by another path than those of the
        // whole report.
        const ActivityTotals period = totals(alone);
        ASSERT_TRUE(all.overall && period.overall);
        EXPECT_EQ(figures(*period.overall), figures(*all.overall));
        // No day or month is built when neither section is chosen.
        EXPECT_TRUE(period.daily.isEmpty() && period.monthly.isEmpty());
        // Shows that the filter left something to compare; two empty reports would agree as well.
        EXPECT_FALSE(all.daily.isEmpty());
    }
}

// Balances sum exactly: 0.10 and 0.20 owed to the manager and 0.30 to the player is paid in full.
TEST_P(ActivitySummTest, CentsThatNetToZeroArePaidInFull)
{
    const int g = game(QDate(2026, 5, 1));
    for (const char *stake : {"0.10", "0.20"})
        book().Wager().Player(m_player).Amount(QLatin1String(stake)).Pick(g).Spread(Side::Home).Lost()
            .TakenAt(at(2026, 5, 1)).Add();
    book().Wager().Player(m_player).Amount(QStringLiteral("0.33")).Pick(g).Spread(Side::Away).Won(QStringLiteral("0.30"))
        .TakenAt(at(2026, 5, 1)).Add();
    const ActivityTotals t = totals(activity(QStringLiteral("TEXT")));
    ASSERT_TRUE(t.overall);
    EXPECT_TRUE(t.overall->BalanceDue.IsZero());
    EXPECT_EQ(BalanceText(t.overall->BalanceDue), QStringLiteral("Paid In Full"));
}

// One won and one lost wager in different months, so the months and the days show the same figures
// under different keys. January owes the player 100; February owes the manager 50 less the 20
// paid, which is 30; together 70 go to the player. The payment changes the balance but not the
// profit and loss, which stays at 100 - 50 = 50. The averages divide by two.
TEST_P(ActivitySummTest, TextFile)
{
    wonOn(at(2026, 1, 30));
    const int g = game(QDate(2026, 2, 1));
    book().Wager().Player(m_player).Amount(QStringLiteral("50")).Pick(g).Spread(Side::Home).Lost()
        .Paid(QStringLiteral("20")).TakenAt(at(2026, 2, 1)).Add();
    // The blanks at the line ends count: the last column is padded like the others.
    const QString golden = QStringLiteral(
        "Activity Summary Report\r\n"
        "Report Period: Inception-To-Date\r\n"
        "\r\n"
        "================\r\n"
        "Overall Activity\r\n"
        "================\r\n"
        "                                                      Player    Player       Player       Wagers   No       Total    \r\n"
        "            Wager Amt     Payout Amt    Total Payout  W/L Pct   Wagers Won   Wagers Lost  Pending  Action   Wagers   Amt Paid      Balance Due            Player P/L    Manager P/L   \r\n"
        "            -----------   -----------   ------------  -------   -----------  -----------  -------  -------  -------  -----------   --------------------   -----------   -----------   \r\n"
        "Grand Total $160.00       $100.00       $210.00       50.00%    1            1            0        0        2        $20.00        $70.00 To Player       $50.00        -$50.00       \r\n"
        "\r\n"
        "\r\n"
        "================\r\n"
        "Monthly Activity\r\n"
        "================\r\n"
        "                                                      Player    Player       Player       Wagers   No       Total    \r\n"
        "Month       Wager Amt     Payout Amt    Total Payout  W/L Pct   Wagers Won   Wagers Lost  Pending  Action   Wagers   Amt Paid      Balance Due            Player P/L    Manager P/L   \r\n"
        "            -----------   -----------   ------------  -------   -----------  -----------  -------  -------  -------  -----------   --------------------   -----------   -----------   \r\n"
        "January     $110.00       $100.00       $210.00       100.00%   1            0            0        0        1        $0.00         $100.00 To Player      $100.00       -$100.00      \r\n"
        "February    $50.00        $0.00         $0.00         0.00%     0            1            0        0        1        $20.00        $30.00 To Manager      -$50.00       $50.00        \r\n"
        "\r\n"
        "Grand Total $160.00       $100.00       $210.00       50.00%    1            1            0        0        2        $20.00        $70.00 To Player       $50.00        -$50.00       \r\n"
        "Monthly Avg $80.00        $50.00        $105.00       50.00%    0.5          0.5          0        0        1        N/A           N/A                    $25.00        -$25.00       \r\n"
        "\r\n"
        "\r\n"
        "==============\r\n"
        "Daily Activity\r\n"
        "==============\r\n"
        "                                                      Player    Player       Player       Wagers   No       Total    \r\n"
        "Wager Date  Wager Amt     Payout Amt    Total Payout  W/L Pct   Wagers Won   Wagers Lost  Pending  Action   Wagers   Amt Paid      Balance Due            Player P/L    Manager P/L   \r\n"
        "            -----------   -----------   ------------  -------   -----------  -----------  -------  -------  -------  -----------   --------------------   -----------   -----------   \r\n"
        "01/30/2026  $110.00       $100.00       $210.00       100.00%   1            0            0        0        1        $0.00         $100.00 To Player      $100.00       -$100.00      \r\n"
        "02/01/2026  $50.00        $0.00         $0.00         0.00%     0            1            0        0        1        $20.00        $30.00 To Manager      -$50.00       $50.00        \r\n"
        "\r\n"
        "Grand Total $160.00       $100.00       $210.00       50.00%    1            1            0        0        2        $20.00        $70.00 To Player       $50.00        -$50.00       \r\n"
        "Daily Avg   $80.00        $50.00        $105.00       50.00%    0.5          0.5          0        0        1        N/A           N/A                    $25.00        -$25.00       \r\n"
        "\r\n"
        "\r\n"
        "");
    EXPECT_EQ(linesOf(runText(activity(QStringLiteral("TEXT")))), linesOf(golden));
}

// The note follows when a player has an overpayment; sections not named are left out.
TEST_P(ActivitySummTest, NoteAndChosenSections)
{
    wonOn(at(2026, 1, 30));
    book().Player().Alias(QStringLiteral("Credit")).OverPayment(QStringLiteral("5")).Add();
    const QStringList lines = runText(activity(QStringLiteral("TEXT"), QStringLiteral("grand total"))).split(QStringLiteral("\r\n"));
    // The last, empty entry comes from splitting after the final line break.
    EXPECT_EQ(lines, QStringList({"Activity Summary Report", "Report Period: Inception-To-Date", "",
                                  "Note: Totals don't include player debits/credits.", ""}));
}

// Reads cells back by address, which pins the row arithmetic of the writer: the sections start on
// rows 5, 11 and 21. The wagers are those of the text file test without the payment, so the
// balance is 50, not 70.
TEST_P(ActivitySummTest, Workbook)
{
    wonOn(at(2026, 1, 30));
    const int g = game(QDate(2026, 2, 1));
    book().Wager().Player(m_player).Amount(QStringLiteral("50")).Pick(g).Spread(Side::Home).Lost()
        .TakenAt(at(2026, 2, 1)).Add();
    const WorkbookReader sheet = runWorkbook(activity(QStringLiteral("EXCEL")));
    // Stops here when the file could not be read, as the cell checks below would then say nothing
    // useful.
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Activity Summary"));
    EXPECT_EQ(sheet.Cell("A1").value, QStringLiteral("Activity Summary Report"));
    EXPECT_EQ(sheet.Cell("A2").value, QStringLiteral("Report Period: Inception-To-Date"));
    EXPECT_EQ(sheet.Cell("A5").value, QStringLiteral("Overall Activity"));
    EXPECT_EQ(sheet.Cell("A8").value, QStringLiteral("Grand Total"));
    // Column J is the total number of wagers.
    EXPECT_EQ(sheet.Cell("J8").value, QStringLiteral("2"));
    // 100 owed to the player less 50 owed to the manager: green; the player's P/L 50 green, the manager's red.
    EXPECT_EQ(sheet.Cell("L8").value, QStringLiteral("$50.00 To Player"));
    EXPECT_EQ(sheet.Cell("L8").fontColour, QStringLiteral("FF008000"));
    EXPECT_EQ(sheet.Cell("M8").fontColour, QStringLiteral("FF008000"));
    EXPECT_EQ(sheet.Cell("N8").fontColour, QStringLiteral("FFFF0000"));
    // The payment box starts at column K on the row of the group words, one below the banner on
    // row 5.
    EXPECT_TRUE(sheet.Cell("K6").borderTop);
    // Monthly: headings on 12 and 13, an empty row, January and February, Grand Total, Average.
    EXPECT_EQ(sheet.Cell("A11").value, QStringLiteral("Monthly Activity"));
    EXPECT_EQ(sheet.Cell("A15").value, QStringLiteral("January"));
    EXPECT_EQ(sheet.Cell("A16").value, QStringLiteral("February"));
    // The Grand Total on row 17 comes between February and the average.
    EXPECT_EQ(sheet.Cell("A18").value, QStringLiteral("Monthly Average"));
    // Two wagers over two months; whole averages show no decimals.
    EXPECT_EQ(sheet.Cell("J18").value, QStringLiteral("1"));
    EXPECT_EQ(sheet.Cell("K18").value, QStringLiteral("N/A"));
    EXPECT_EQ(sheet.Cell("A21").value, QStringLiteral("Daily Activity"));
    // The date type heads the label column in the daily section, two rows below the banner.
    EXPECT_EQ(sheet.Cell("A23").value, QStringLiteral("Wager Date"));
}

// A failure while adding up is told in a message box, and the run then fails without a file.
TEST_P(ActivitySummTest, AFailureIsToldAndEndsTheRun)
{
    wonOn(at(2026, 1, 30));
    // Must exist before the run, so that the message box is recorded instead of waiting for an
    // answer.
    PromptRecorder prompts;
    // DateTypeOf passes the text on as it is, so the report looks for a date column that the rows
    // do not have.
    ReportControl &report = activity(QStringLiteral("TEXT"), QStringLiteral("Day"), QStringLiteral("Settled Date"));
    report.RunReport(2);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts().at(0).style, int(MsgBox::Critical));
    EXPECT_TRUE(prompts.prompts().at(0).title.startsWith(QStringLiteral("Error: ")));
    // The failure is also entered in the report's own error list, once.
    EXPECT_EQ(report.ErrorListCount(), 1);
    EXPECT_FALSE(QFile::exists(report.FileName()));
}

// Without this line googletest would not run the TEST_P cases above, since they need a backend as
// their parameter.
CORBALT_INSTANTIATE_BACKENDS(ActivitySummTest);

} // namespace
} // namespace Corbalt::Reports::Testing
