/*
 * Checks the balance summary from three sides: the colour choice alone, the rows its SQL returns,
 * and the finished text, page and workbook. The fixture seeds one game; lost() and won() place
 * wagers on it, balance() prepares a report, and summary() turns the query's rows into short
 * strings. A lost stake counts as positive, owed to the manager, and a win's payout as negative,
 * owed to the player, so the expected sums follow from the seeded amounts. The fixture's tests run
 * against the backends named by the macro at the end.
 */
#include "reports/tests/ReportTestSupport.h"

#include "common/MoneyText.h"
#include "common/Variant.h"
#include "reports/balancesumm/BalanceSummReport.h"
#include "reports/filters/BalanceDue.h"

namespace Corbalt::Reports::Testing {
namespace {

using namespace BalanceSumm;

TEST(BalanceSummHtml, Colours)
{
    EXPECT_EQ(BalanceColour(Currency()), QStringLiteral("#000000"));
    EXPECT_EQ(BalanceColour(Currency::FromUnits(5)), QStringLiteral("#FF0000"));
    EXPECT_EQ(BalanceColour(-Currency::FromUnits(5)), QStringLiteral("#009933"));
}

class BalanceSummTest : public SummaryReportTest
{
protected:
    void SetUp() override
    {
        SummaryReportTest::SetUp();
        RegisterBalanceSummReport();
        const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2026).Add();
        // One game serves all the wagers: lost() takes its home side and won() its away side.
        m_game = book().Game().Season(season).Add();
        book().Line().Game(m_game).Add();
    }
    // Parameter 0 is the grouping. The tests add parameter 1 for chosen players and parameter 2
    // for a date range where they need them.
    ReportControl &balance(const QString &format, const QString &grouping = QStringLiteral("Player"))
    {
        ReportControl &report = control(kIdentifier, QStringLiteral("Balance Summary"), format);
        report.SetParameter(0, grouping);
        return report;
    }
    // A bet of 0 stands for the straight bet. What is paid comes off the debt: a stake of 10 with
    // 10 paid leaves nothing owed.
    void lost(int player, const char *stake, const QDate &day, int bet = 0, const char *paid = "0")
    {
        book().Wager().Player(player).Bet(bet ? bet : book().StraightBet()).Amount(QLatin1String(stake)).Pick(m_game)
            .Spread(Side::Home).Lost().Paid(QLatin1String(paid)).TakenAt(QDateTime(day, QTime(12, 0))).Add();
    }
    // The stake of 44 plays no part in the expected sums; a payout of 40 gives a balance of -40.
    void won(int player, const char *payout, const QDate &day)
    {
        book().Wager().Player(player).Amount(QStringLiteral("44")).Pick(m_game).Spread(Side::Away)
            .Won(QLatin1String(payout)).TakenAt(QDateTime(day, QTime(12, 0))).Add();
    }
    // Each row as "name=balance".
    QStringList summary(ReportControl &report)
    {
        report.RunReport(0); // sets the run's overpayment flag as a host's run does
        Platform::Recordset result = rows(BuildBalanceSummarySQL(report));
        QStringList list;
        // Three fields mean the grouping by player, with its PlayerID in front; the grouping by
        // bet type has two, and its name column differs.
        for (; !result.IsEOF(); result.MoveNext())
            list << Variant::Text(result.Value(result.FieldCount() == 3 ? QStringLiteral("Player") : QStringLiteral("Bet Type")))
                    + QLatin1Char('=') + StoredMoney(result.Value(QStringLiteral("Balance Due"))).Format(QStringLiteral("0.00"));
        return list;
    }

    int m_game = 0;
};

// Players without wagers but with an overpayment always appear; a player's own overpayment joins
// his sum only when nothing but players filters the report.
TEST_P(BalanceSummTest, OverpaymentOnlyPlayersWithADateFilter)
{
    const QDate dec1(2026, 12, 1), nov1(2026, 11, 1);
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int dee = book().Player().Alias(QStringLiteral("dee")).OverPayment(QStringLiteral("3")).Add();
    book().Player().Alias(QStringLiteral("Bob")).OverPayment(QStringLiteral("7")).Add();
    book().Player().Alias(QStringLiteral("Cal")).Add();
    // In the book's one order of names: the accented E after d, not after every name.
    book().Player().Alias(QStringLiteral("\u00c9mile")).OverPayment(QStringLiteral("4")).Add();
    lost(ann, "50", dec1);
    lost(ann, "20", nov1);
    won(dee, "40", dec1);
    lost(dee, "10", dec1, 0, "10"); // paid: nothing owed

    ReportControl &ranged = balance(QStringLiteral("TEXT"));
    ranged.SetParameter(2, QStringLiteral("12/1/2026,12/31/2026"));
    // Ann's 20 from November falls outside the range. dee stays at -40 because the date filter
    // keeps her overpayment of 3 out, while Bob and the accented name appear with theirs alone.
    // Cal has neither a wager nor an overpayment and is missing.
    EXPECT_EQ(summary(ranged), QStringList({"Ann=50.00", "Bob=7.00", "dee=-40.00", "\u00c9mile=4.00"}));

    ReportControl &whole = balance(QStringLiteral("TEXT"));
    // Without a filter Ann has 50 + 20 = 70, and dee's overpayment joins in: -40 + 3 = -37.
    EXPECT_EQ(summary(whole), QStringList({"Ann=70.00", "Bob=7.00", "dee=-37.00", "\u00c9mile=4.00"}));

    ReportControl &chosen = balance(QStringLiteral("TEXT"));
    // A filter on players alone still lets the overpayment in, and it drops the other players who
    // have only an overpayment.
    chosen.SetParameter(1, QString::number(dee));
    EXPECT_EQ(summary(chosen), QStringList({"dee=-37.00"}));
}

// The two custom bets differ in id but share a description, so 5 + 6 = 11 comes out as one row.
TEST_P(BalanceSummTest, BetTypesOfOneDescriptionAreOneRow)
{
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int first = book().CustomBet().Reverse(2).Description(QStringLiteral("Special")).Add();
    const int second = book().CustomBet().Reverse(2).Description(QStringLiteral("Special")).Add();
    lost(ann, "5", QDate(2026, 12, 1), first);
    lost(ann, "6", QDate(2026, 12, 1), second);
    lost(ann, "1", QDate(2026, 12, 1));
    EXPECT_EQ(summary(balance(QStringLiteral("TEXT"), QStringLiteral("Bet Type"))),
              QStringList({"Special=11.00", "Straight Wager=1.00"}));
}

// A grouping the report does not know yields an empty statement instead of an error.
TEST_P(BalanceSummTest, UnknownGroupingBuildsNothing)
{
    EXPECT_TRUE(BuildBalanceSummarySQL(balance(QStringLiteral("TEXT"), QStringLiteral("Season"))).sql.isEmpty());
}

// Columns of 15 and 25 characters, a long alias cut; cents that net to zero are paid in full.
TEST_P(BalanceSummTest, TextFile)
{
    const int longName = book().Player().Alias(QStringLiteral("Christopher Longname")).Add();
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    lost(longName, "0.10", QDate(2026, 12, 1));
    lost(longName, "0.20", QDate(2026, 12, 1));
    won(ann, "0.30", QDate(2026, 12, 1));
    // The second line carries the test clock's day, not that of the wagers. The amounts 0.10 +
    // 0.20 - 0.30 must come to exactly zero for the total to read "Paid In Full"; sums in binary
    // floating point would leave a remainder.
    const QString golden = QStringLiteral(
        "Balance Summary Report - By Player\r\n"
        "As Of: 12/14/2026\r\n"
        "\r\n"
        "Player         Balance Due              \r\n"
        "------         --------------------     \r\n"
        "Ann            $0.30 To Player          \r\n"
        "Christopher Lon$0.30 To Manager         \r\n"
        "\r\n"
        "Grand Total    Paid In Full             \r\n"
        "\r\n");
    EXPECT_EQ(linesOf(runText(balance(QStringLiteral("TEXT")))), linesOf(golden));
}

TEST_P(BalanceSummTest, TextFileByBetTypeWithTheNote)
{
    const int ann = book().Player().Alias(QStringLiteral("Ann")).OverPayment(QStringLiteral("2")).Add();
    const int bet = book().CustomBet().Reverse(2).Description(QStringLiteral("A very long bet type description")).Add();
    lost(ann, "1250000", QDate(2026, 12, 1), bet);
    // The description is cut at 28 characters and the amount fills 24 of its 25. Ann's overpayment
    // of 2 belongs to no bet type, so it is missing from the total and the note appears.
    const QString golden = QStringLiteral(
        "Balance Summary Report - By Bet Type\r\n"
        "As Of: 12/14/2026\r\n"
        "\r\n"
        "Bet Type                    Balance Due              \r\n"
        "--------                    --------------------     \r\n"
        "A very long bet type descrip$1,250,000.00 To Manager \r\n"
        "\r\n"
        "Grand Total                 $1,250,000.00 To Manager \r\n"
        "\r\n"
        "Note: Balance Due excludes player debits/credits.\r\n");
    EXPECT_EQ(linesOf(runText(balance(QStringLiteral("TEXT"), QStringLiteral("Bet Type")))), linesOf(golden));
}

// The alias "<b>" must come out escaped, not as a tag. Two records show both stripe colours, and
// one balance of each sign shows both text colours.
TEST_P(BalanceSummTest, HtmlPage)
{
    const int bold = book().Player().Alias(QStringLiteral("<b>")).Add();
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    lost(bold, "25", QDate(2026, 12, 1));
    won(ann, "40", QDate(2026, 12, 1));
    const QString page = runText(balance(QStringLiteral("HTML")));
    ExpectGolden(page.toUtf8(), QStringLiteral(CORBALT_BALANCESUMM_GOLDEN "/balance.html"));
}

TEST_P(BalanceSummTest, Workbook)
{
    const int ann = book().Player().Alias(QStringLiteral("Ann")).Add();
    const int bob = book().Player().Alias(QStringLiteral("Bob")).Add();
    const int cal = book().Player().Alias(QStringLiteral("Cal")).Add();
    lost(ann, "25", QDate(2026, 12, 1));
    won(bob, "40", QDate(2026, 12, 1));
    lost(cal, "5", QDate(2026, 12, 1), 0, "5");
    const WorkbookReader sheet = runWorkbook(balance(QStringLiteral("EXCEL")));
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Balance Summary"));
    EXPECT_EQ(sheet.Cell("A1").value, QStringLiteral("Balance Summary Report - By Player"));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("A1:C1")));
    EXPECT_EQ(sheet.Cell("A4").value, QStringLiteral("Player"));
    EXPECT_EQ(sheet.Cell("B4").value, QStringLiteral("Balance Due"));
    // Rows follow the aliases: Ann owes 25, Bob is owed 40, Cal has paid his 5. The total is 25 -
    // 40 + 0 = -15, shown as 15 to the player.
    EXPECT_EQ(sheet.Cell("B5").value, QStringLiteral("$25.00 To Manager"));
    EXPECT_EQ(sheet.Cell("B5").fontColour, QStringLiteral("FFFF0000"));
    EXPECT_EQ(sheet.Cell("B6").value, QStringLiteral("$40.00 To Player"));
    EXPECT_EQ(sheet.Cell("B6").fontColour, QStringLiteral("FF008000"));
    EXPECT_EQ(sheet.Cell("B7").value, QStringLiteral("Paid In Full"));
    EXPECT_EQ(sheet.Cell("B7").alignment, QStringLiteral("right"));
    EXPECT_EQ(sheet.Cell("A8").value, QStringLiteral("Grand Total"));
    EXPECT_EQ(sheet.Cell("B8").value, QStringLiteral("$15.00 To Player"));
    EXPECT_EQ(sheet.Cell("B8").fontColour, QStringLiteral("FF008000"));
    EXPECT_TRUE(sheet.Cell("A8").bold);
    // The note would stand two rows below the total in row 8; nobody here has an overpayment.
    EXPECT_FALSE(sheet.Has(QStringLiteral("A10")));
}

// A TEST_P suite needs this to run at all; the plain TEST for the colours does not depend on it.
CORBALT_INSTANTIATE_BACKENDS(BalanceSummTest);

} // namespace
} // namespace Corbalt::Reports::Testing
