#include "testing/tests/Scenario.h"

#include "business/accounts/CPlayer.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/CCommon.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "reports/ReportControl.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportVariant.h"
#include "reports/activitysumm/ActivitySummReport.h"
#include "reports/exposure/ExposureReport.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

using Corbalt::Testing::Money;

namespace Corbalt::Testing {
namespace {

constexpr int kPending = 1, kWon = 2, kLost = 3, kNoAction = 4;

// The book of the scenario, built and graded through the business classes, on either back-end.
class ScenarioTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Tickets read the time-zone file of the program's folder: none here, no offset.
        CCommon::SetTimeZoneINIFolder(m_iniDir.path());
        CCommon().ClearTimeZones();
        try {
            book = BuildScenarioBook(db());
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override
    {
        CCommon().ClearTimeZones();
        CCommon::SetTimeZoneINIFolder(QString());
        BackendTest::TearDown();
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    Currency money(const char *column, int wagerId)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Wager WHERE WagerID = ?").arg(QString::fromLatin1(column)), {wagerId})
            .value<Currency>();
    }
    static Currency value(const Platform::Recordset &rows, const char *column)
    {
        return rows.Value(QString::fromLatin1(column)).value<Currency>();
    }

    // The checks of the one built book; building it takes most of the time, so it is built once.
    void TheBookSettlesAsWorkedOutByHand();
    void EachPlayersBalanceFormsMatchTheHandFigures();
    void EveryTicketReadsAsTheClerkPrintsIt();
    void TheWagersGoIntoASecondBookThroughAnXmlWagerFile();
    void TheNextDaySettlesItsPaymentsCorrectionAndCredit();
    void TheNextDaysReportsAddUpAsWorkedOutByHand();

    QTemporaryDir m_iniDir;
    ScenarioBook book;
};

// The games as scored: g1 Wolves 20 @ Hornets 24 (first half 10-7), g2 Bison 17 @ Dragons 20,
// g3 Comets 24 @ Pumas 24, g4 Geckos @ Ravens postponed; the next day g5 Eagles 10 @ Herons 28
// and g6 Foxes 31 @ Rattlers 14; the Rattlers won the futures title. Every line is at -110.
//
// Each wager worked out by hand from the rules the pricing and grading document:
// - SpreadStraight, Abe 110 on Hornets -3.5: 24 - 3.5 > 20, won; 110 x 100/110 = 100.
// - TotalStraight, Abe 110 on Over 45.5: 44 points, lost; the stake is lost, nothing paid.
// - MoneyLineStraight, Abe 100 on Comets +150: a level score where the season has no ties is
//   no action; the stake comes back (total payout 100), nothing won.
// - BoughtPoints, Bea 120 on Dragons -3 buying half a point at -110 a half point: the line is
//   -2.5 and the vig -110 - 10 = -120; 20 - 2.5 > 17, won; 120 x 100/120 = 100.
// - FirstHalf, Abe 55 on Wolves +1.5 in the first half: 10 + 1.5 > 7, won; 55 x 100/110 = 50.
// - Parlay, Bea 100 on Eagles +6.5 (16.5 < 28, lost) and Foxes -2.5 (won): lost. At her own
//   parlay vig of -120 a lost parlay costs 1.20 x 100 = 120, which becomes the stake (100 kept
//   as the stake placed); nothing paid.
// - Teaser, Abe 110 on Herons -6.5 and Foxes -2.5 teased 6 points to -0.5 and +3.5: both won;
//   the teaser's odds of -110 pay 110 x 100/110 = 100.
// - RoundRobin, Cy 10 on Wolves +3.5 (lost), Under 41 (37, won) and Comets +7 (won), 3 by 2:
//   two parlays with the lost part cost 10 each, the third pays 10 x 13/5 = 26; net 6, won.
// - IfWin, Bea 110: leg 1 Hornets -3.5 won (+100), leg 2 Dragons -3 pushes (20 - 3 = 17),
//   which ends an if-win wager: won, 100.
// - IfAction, Abe 110: leg 1 Geckos +1 postponed (no action, passed over in an if-action),
//   leg 2 Over 47.5 on 48 points won (+100): won, 100.
// - Reverse, Abe 100 on Hornets -3.5 (won) and Bison +3 (pushes): category 2-110, which the
//   manager set to pay 2.5 times the amount: 250.
// - Future, Cy 40 on the Rattlers at 5/2: the marked winner; 40 x 5/2 = 100.
// The total payout of a wager not lost is its stake plus its payout.
void ScenarioTest::TheBookSettlesAsWorkedOutByHand()
{
    struct Expected
    {
        const char *wager;
        int result;
        const char *stake, *placed, *payout, *totalPayout;
    };
    const Expected expected[] = {
        {"SpreadStraight", kWon, "110", "110", "100", "210"},
        {"TotalStraight", kLost, "110", "110", "0", "0"},
        {"MoneyLineStraight", kNoAction, "100", "100", "0", "100"},
        {"BoughtPoints", kWon, "120", "120", "100", "220"},
        {"FirstHalf", kWon, "55", "55", "50", "105"},
        {"Parlay", kLost, "120", "100", "0", "0"},
        {"Teaser", kWon, "110", "110", "100", "210"},
        {"RoundRobin", kWon, "10", "10", "6", "16"},
        {"IfWin", kWon, "110", "110", "100", "210"},
        {"IfAction", kWon, "110", "110", "100", "210"},
        {"Reverse", kWon, "100", "100", "250", "350"},
        {"Future", kWon, "40", "40", "100", "140"},
    };
    ASSERT_EQ(book.wagers.size(), std::size(expected));
    CWagers wagers;
    wagers.SetActiveConnection(db());
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.wager);
        const int w = book.wagers.value(QString::fromLatin1(e.wager));
        ASSERT_NE(w, 0);
        ASSERT_TRUE(wagers.GetWagers(w, WagerSearchType::Normal));
        CWager *loaded = wagers.Item(QString::number(w));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->Result(), Variant::Text(wagers.GetWagerResultName(qint16(e.result))));
        EXPECT_EQ(scalar(QStringLiteral("SELECT WagerResultID FROM Wager WHERE WagerID = ?"), {w}).toInt(), e.result);
        EXPECT_EQ(money("WagerAmt", w), Money(e.stake));
        EXPECT_EQ(money("OrigWagerAmt", w), Money(e.placed));
        EXPECT_EQ(money("PayOut", w), Money(e.payout));
        EXPECT_EQ(money("TotalPayout", w), Money(e.totalPayout));
        EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {w})));
    }
    // Every part of every pick was decided: nothing is left pending.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE LineResultID = ? OR MoneyLineResultID = ? "
                                    "OR OUResultID = ?"),
                     {kPending, kPending, kPending})
                  .toInt(),
              0);

    // Cy had 100 of credit with his round robin's three parlays of 10 and the future's 40
    // pending: a further 40 was refused and not written.
    EXPECT_EQ(book.refusal, QStringLiteral("This wager will cause the player to exceed their credit limit of $100.00.\r\n"
                                           "     Current balance is $70.00"));
    EXPECT_EQ(wagers.WagerCount(book.cy), 2);
    EXPECT_EQ(wagers.WagerCount(0), 12);
}

// Balances, seen from the player (positive: the book owes him), by hand:
// - Abe: won 100 + 50 + 100 + 100 + 250 = 600, lost 110, no action 0: 490 to him.
// - Bea: won 100 + 100 = 200, lost 120 (the parlay at her vig): 80 to her.
// - Cy: won 6 + 100 = 106, nothing lost: 106 to him.
// Nothing is pending; available credit is the limit plus the balance.
void ScenarioTest::EachPlayersBalanceFormsMatchTheHandFigures()
{
    struct Expected
    {
        int player;
        const char *balance, *credit, *staked, *totalPayout, *lostStakes, *wonPayouts;
    };
    const Expected expected[] = {
        // Staked and total payout over his graded wagers: 110 + 110 + 100 + 55 + 110 + 110 + 100 and
        // 210 + 0 + 100 + 105 + 210 + 210 + 350.
        {book.abe, "490", "5490", "695", "1185", "110", "600"},
        {book.bea, "80", "2080", "350", "430", "120", "200"}, // 120 + 120 + 110; 220 + 0 + 210
        {book.cy, "106", "206", "50", "156", "0", "106"},     // 10 + 40; 16 + 140
    };
    CPlayer players;
    players.SetActiveConnection(db());
    CWagers wagers;
    wagers.SetActiveConnection(db());
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.player);
        ASSERT_TRUE(players.GetPlayerBalance(e.player));
        EXPECT_EQ(value(players.rstData(), "Balance Due"), Money(e.balance));
        EXPECT_EQ(players.rstData().Value(QStringLiteral("Recipient")).toString(), QStringLiteral("To Player"));
        ASSERT_TRUE(players.GetPlayerPendingWagerAmt(e.player));
        EXPECT_EQ(value(players.rstData(), "Balance Due"), Currency());
        ASSERT_TRUE(players.GetPlayerBalanceIncludingPending(e.player));
        EXPECT_EQ(value(players.rstData(), "Balance Due"), Money(e.balance));
        ASSERT_TRUE(players.GetPlayerCredit(e.player));
        EXPECT_EQ(value(players.rstData(), "Balance Due"), Money(e.balance));
        EXPECT_EQ(value(players.rstData(), "Available Credit"), Money(e.credit));

        // The payouts screen's sums agree: the player's profit is his balance.
        const Platform::Recordset profit = wagers.GetProfitLoss(0, 0, QString(), e.player);
        EXPECT_EQ(value(profit, "Wager Amount"), Money(e.staked));
        EXPECT_EQ(value(profit, "Total Payout"), Money(e.totalPayout));
        EXPECT_EQ(value(profit, "Player Profit"), Money(e.balance));
        EXPECT_EQ(value(profit, "Bank Roll"), Money("10000"));
        const Platform::Recordset totals = wagers.GetTotals(0, 0, QString(), e.player);
        EXPECT_EQ(value(totals, "Amt Paid To Manager"), Money(e.lostStakes));
        EXPECT_EQ(value(totals, "Amt Paid To Player"), Money(e.wonPayouts));
    }
    // The book as a whole lost what the three players won: 490 + 80 + 106.
    EXPECT_EQ(value(wagers.GetProfitLoss(), "Manager Profit"), Money("-676"));
}

// The standard ticket of every wager, read line by line against the figures above (the clerk's
// login name in the wager date line is this computer's).
void ScenarioTest::EveryTicketReadsAsTheClerkPrintsIt()
{
    struct Ticket
    {
        const char *wager;
        const char *text;
    };
    const Ticket tickets[] = {
    {"BoughtPoints", R"(Wager ID:   4
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Bea
Season:     2026 Arena Football
Bet Type:   Straight Wager
Wager Amt:  $120.00/$100.00
Result:     Player Won
==================================================

Pick:  -2.5 Dragons (Player Won)
Score: Bison 17
       Dragons 20
       FINAL (12/14/2026 07:30 PM)

Note:  .5 point(s) bought (-110 per 1/2 point)
       Line has been adjusted

¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"FirstHalf", R"(Wager ID:   5
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Abe
Season:     2026 Arena Football
Bet Type:   Straight Wager (1st Half)
Wager Amt:  $55.00/$50.00
Result:     Player Won
==================================================

Pick:  +1.5 Wolves (Player Won)
Score: Wolves 10
       Hornets 7
       FINAL  (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"Future", R"(Wager ID:   12
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Cy
Season:     2027 Arena Football
Bet Type:   Future
Wager Amt:  $40.00/$100.00
Result:     Player Won
==================================================

Proposition Selected:
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Rattlers @ 5/2
)"},
    {"IfAction", R"(Wager ID:   10
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Abe
Season:     2026 Arena Football
Bet Type:   If Action Wager (2 team max)
Wager Amt:  $110.00/$100.00
Result:     Player Won
Note:       Payout adjusted since some 
            contests resulted in No Action
==================================================

Pick  1 : +1 Geckos (No Action)
Score   : Geckos 
          Ravens 
          ** GAME POSTPONED ** (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Pick  2 : Over 47.5 (Player Won)
Score   : Comets 24
          Pumas 24
          FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"IfWin", R"(Wager ID:   9
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Bea
Season:     2026 Arena Football
Bet Type:   If Win Wager (2 team max)
Wager Amt:  $110.00/$100.00
Result:     Player Won
Note:       Payout adjusted since some 
            contests resulted in No Action
==================================================

Pick  1 : -3.5 Hornets (Player Won)
Score   : Wolves 20
          Hornets 24
          FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Pick  2 : -3 Dragons (No Action)
Score   : Bison 17
          Dragons 20
          FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"MoneyLineStraight", R"(Wager ID:   3
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Abe
Season:     2026 Arena Football
Bet Type:   Straight Wager
Wager Amt:  $100.00/$0.00
Result:     No Action
==================================================

Pick:  +$150 Comets (No Action)
Score: Comets 24
       Pumas 24
       FINAL  (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"Parlay", R"(Wager ID:   6
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Bea
Season:     2026 Arena Football
Bet Type:   2 team parlay
Wager Amt:  $100.00/Owes $120.00
Result:     Player Lost
==================================================

Pick:  +6.5 Eagles (Player Lost)
Score: Eagles 10
       Herons 28
       FINAL (12/15/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Pick:  -2.5 Foxes (Player Won)
Score: Foxes 31
       Rattlers 14
       FINAL (12/15/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"Reverse", R"(Wager ID:   11
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Abe
Season:     2026 Arena Football
Bet Type:   2 team reverse
Wager Amt:  $100.00/$250.00
Result:     Player Won
Note:       Payout adjusted since some 
            contests resulted in No Action
==================================================

Pick:  +3 Bison (No Action)
Score: Bison 17
       Dragons 20
       FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Pick:  -3.5 Hornets (Player Won)
Score: Wolves 20
       Hornets 24
       FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"RoundRobin", R"(Wager ID:   8
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Cy
Season:     2026 Arena Football
Bet Type:   3 team 2 way round robin
Wager Amt:  $10.00/$6.00
Result:     Player Won
==================================================

Pick:  Under 41 (Player Won)
Score: Bison 17
       Dragons 20
       FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Pick:  +7 Comets (Player Won)
Score: Comets 24
       Pumas 24
       FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Pick:  +3.5 Wolves (Player Lost)
Score: Wolves 20
       Hornets 24
       FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"SpreadStraight", R"(Wager ID:   1
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Abe
Season:     2026 Arena Football
Bet Type:   Straight Wager
Wager Amt:  $110.00/$100.00
Result:     Player Won
==================================================

Pick:  -3.5 Hornets (Player Won)
Score: Wolves 20
       Hornets 24
       FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    {"Teaser", R"(Wager ID:   7
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Abe
Season:     2026 Arena Football
Bet Type:   6 point teaser (2 teams)
Wager Amt:  $110.00/$100.00
Result:     Player Won
==================================================

Pick:  -0.5 Herons (Player Won)
Score: Eagles 10
       Herons 28
       FINAL (12/15/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
Pick:  +3.5 Foxes (Player Won)
Score: Foxes 31
       Rattlers 14
       FINAL (12/15/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
* Note: The Line & Over/Under have been adjusted
        by 6 points
)"},
    {"TotalStraight", R"(Wager ID:   2
Wager Date: 12/14/2026 9:00:00 AM (%1)
Player:     Abe
Season:     2026 Arena Football
Bet Type:   Straight Wager
Wager Amt:  $110.00/$0.00
Result:     Player Lost
==================================================

Pick:  Over 45.5 (Player Lost)
Score: Wolves 20
       Hornets 24
       FINAL (12/14/2026 07:30 PM)
¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯
)"},
    };
    const QString login = Variant::Text(CCommon().GetUser()).left(50);
    CWagers wagers;
    wagers.SetActiveConnection(db());
    for (const Ticket &t : tickets) {
        SCOPED_TRACE(t.wager);
        const int w = book.wagers.value(QString::fromLatin1(t.wager));
        ASSERT_NE(w, 0);
        QString text;
        wagers.ResultInfo(w, &text);
        const QString expected = QString::fromUtf8(t.text).arg(login).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        EXPECT_EQ(text.toStdString(), expected.toStdString());
    }
}

// The wagers and picks as the XML wager file carries them, by external key: what another system
// gets, and what a second book gets back.
QStringList wagersAsCarried(const Platform::Connection &connection)
{
    Platform::Recordset rows;
    rows.Open(QStringLiteral("SELECT W.ExtWagerID, PL.Alias, CB.Description, W.WagerAmt, COALESCE(W.Period, 0), "
                             "P.ScheduleID, P.LineTeamID, P.Line, P.LineVigAmt, P.LineBuyPoints, P.LineBuyPointsPrice, "
                             "P.MoneyLineTeamID, P.MoneyLine, P.OverUnderID, P.OUAmt, P.OUVigAmt, P.OUBuyPoints "
                             "FROM Wager W INNER JOIN Player PL ON PL.PlayerID = W.PlayerID "
                             "INNER JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
                             "INNER JOIN Picks P ON P.WagerID = W.WagerID "
                             "WHERE P.LineTeamID IS NOT NULL OR P.MoneyLineTeamID IS NOT NULL OR P.OverUnderID IS NOT NULL "
                             "ORDER BY W.ExtWagerID, P.ScheduleID"),
              connection);
    QStringList result;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rows.Fields().size(); ++i)
            values << Variant::TrimmedText(rows.Field(i).Value());
        result << values.join(u'|');
    }
    return result;
}

// Another system's keys are given to the book's wagers (no screen sets them), the book's wagers go
// out to a file with their keys and come into a second book of the same board. Three cannot come
// back, as the file is laid out: a future's pick kind is its bet type, which names no line of the
// board, and the file carries no order of an if-wager's picks, which its validation asks for.
// The base lines come back as plain numbers: "+3" is stored as 3.
void ScenarioTest::TheWagersGoIntoASecondBookThroughAnXmlWagerFile()
{
    for (auto it = book.wagers.cbegin(); it != book.wagers.cend(); ++it)
        scalar(QStringLiteral("UPDATE Wager SET ExtWagerID = ? WHERE WagerID = ?"), {QStringLiteral("S-") + it.key(), it.value()});
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("book.xml"));
    CWagers out;
    out.SetActiveConnection(db());
    ASSERT_TRUE(out.XMLExport(file, nullptr, false, true, false));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE ExportStatus = 'E'")).toInt(), book.wagers.size());

    std::unique_ptr<TestDatabase> second = TestDatabase::Create(backend());
    ScenarioBook board;
    try {
        board = BuildScenarioBook(second->connection(), ScenarioStage::Board);
    } catch (const std::exception &e) {
        FAIL() << e.what();
    }
    ASSERT_EQ(board.games, book.games);
    FixedClock morning(QDateTime(kScenarioDay1, QTime(9, 0)));
    CWagers in;
    in.SetActiveConnection(second->connection());
    QStringList errors;
    QObject::connect(&in, &CWagers::XMLEvent, [&errors](const QString &text, bool error) {
        if (error)
            errors << text;
    });
    EXPECT_FALSE(in.XMLImport(file, true));
    EXPECT_EQ(errors.join(u'\n').toStdString(),
              QStringLiteral("*** ERROR - Could not import XQBM Wager ID 'S-IfWin' (see log file)\n"
                             "*** ERROR - Could not import XQBM Wager ID 'S-IfAction' (see log file)\n"
                             "*** ERROR - (XQBM WagerID = 'S-Future'): Could not find game  vs  [GameID %1]")
                  .arg(book.games.value(QStringLiteral("f1")))
                  .toStdString());
    QFile log(folder.filePath(QStringLiteral("book.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral("   * Pick must be ordered for an 'If Wager'")), 4);

    const auto asNumbers = [](QStringList rows) { return rows.replaceInStrings(QStringLiteral("|+"), QStringLiteral("|")); };
    const QStringList sent =
        asNumbers(wagersAsCarried(db())).filter(QRegularExpression(QStringLiteral("^(?!S-(Future|IfWin|IfAction)\\|)")));
    EXPECT_EQ(sent.size(), 14);
    EXPECT_EQ(asNumbers(wagersAsCarried(second->connection())).join(u'\n').toStdString(), sent.join(u'\n').toStdString());
}

// The next day, by hand (PlayScenarioNextDay):
// - Abe was owed 490 and paid it. g6 corrected to Rattlers 21, Foxes 14 turns his teaser lost
//   (Foxes +3.5 on 14 - 21): the 100 paid on it goes to his debit/credit, owed by him, and the
//   teaser's 110 is owed too; he pays the 210, and owes nothing. His 100 on Hornets +150 is pending.
// - Bea's 200 of wins and 120 of losses were paid in full; her parlay stays lost (Foxes -2.5 lost
//   too). Her 110 on Wolves -3 is pending.
// - Cy was paid his 106. With 40 on Bison -2.5 pending he owes the book 40 of his limit of 100:
//   a 3 by 2 round robin risks three parlays, 63 at 21 is refused, 60 at 20 is taken, leaving 0.
void ScenarioTest::TheNextDaySettlesItsPaymentsCorrectionAndCredit()
{
    const int teaser = book.wagers.value(QStringLiteral("Teaser"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT WagerResultID FROM Wager WHERE WagerID = ?"), {teaser}).toInt(), kLost);
    EXPECT_EQ(money("AmtPaid", teaser), Money("110"));
    EXPECT_EQ(money("TotalPayout", teaser), Currency());
    EXPECT_EQ(scalar(QStringLiteral("SELECT WagerResultID FROM Wager WHERE WagerID = ?"),
                     {book.wagers.value(QStringLiteral("Parlay"))})
                  .toInt(),
              kLost);
    EXPECT_EQ(book.roundRobinRefusal.toStdString(),
              "A wager amount of $21.00 means the player will be risking $63.00.\r\n"
              "     This will cause the player to exceed their credit limit of $100.00.\r\n"
              "     The player's current balance is $40.00.");

    struct Expected
    {
        int player;
        const char *balance, *pending, *credit;
    };
    const Expected expected[] = {
        {book.abe, "0", "-100", "4900"},
        {book.bea, "0", "-110", "1890"},
        {book.cy, "0", "-100", "0"},
    };
    CPlayer players;
    players.SetActiveConnection(db());
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.player);
        ASSERT_TRUE(players.GetPlayerBalance(e.player));
        EXPECT_EQ(value(players.rstData(), "Balance Due"), Money(e.balance));
        ASSERT_TRUE(players.GetPlayerPendingWagerAmt(e.player));
        EXPECT_EQ(value(players.rstData(), "Balance Due"), Money(e.pending));
        ASSERT_TRUE(players.GetPlayerCredit(e.player));
        EXPECT_EQ(value(players.rstData(), "Available Credit"), Money(e.credit));
        EXPECT_EQ(scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {e.player}).value<Currency>(),
                  Currency());
    }

    // Every payment left its row: Abe's, Bea's two paid-in-full commands (her won BoughtPoints 100
    // and IfWin 100 paid to her, her lost parlay's 120 paid by her), Cy's, the 100 Abe was paid
    // moved to his debit/credit by the correction, and his payment back.
    Platform::Recordset history;
    history.Open(QStringLiteral("SELECT PlayerID, Recipient, PaymentAmt, Comment FROM PaymentHistory ORDER BY PaymentHistoryID"),
                 db());
    QStringList rows;
    for (; !history.IsEOF(); history.MoveNext())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(history.Value(QStringLiteral("PlayerID")).toInt() == book.abe   ? QStringLiteral("Abe")
                             : history.Value(QStringLiteral("PlayerID")).toInt() == book.bea ? QStringLiteral("Bea")
                                                                                             : QStringLiteral("Cy"),
                         Variant::TrimmedText(history.Value(QStringLiteral("Recipient"))),
                         history.Value(QStringLiteral("PaymentAmt")).value<Currency>().ToString(),
                         Variant::TrimmedText(history.Value(QStringLiteral("Comment"))));
    const QStringList expectedRows = {
        QStringLiteral("Abe Player 490 "),
        QStringLiteral("Bea Player 200 Wins paid in full"),
        QStringLiteral("Bea Manager 120 Losses paid in full"),
        QStringLiteral("Cy Player 106 "),
        QStringLiteral("Abe Player 100 Wager %1 regraded: paid 100.00 moved to debit/credit").arg(teaser),
        QStringLiteral("Abe Manager 210 "),
    };
    EXPECT_EQ(rows.join(u'\n').toStdString(), expectedRows.join(u'\n').toStdString());
}

// The reports of the book after the next day. Exposure on the third day: Hornets +150 would pay
// 100 + 150, Wolves -3 at -110 110 + 100, Bison -2.5 at -110 40 + 36.36; the round robin is no
// straight. The activity summary by wager date: the twelve wagers of the first morning (won 8,
// lost 3 after the correction, no action 1) and the four of the third day pending; players' profit is the won
// payouts 100 + 100 + 50 + 6 + 100 + 100 + 250 + 100 = 806 less the lost 110 + 120 + 110 = 340.
void ScenarioTest::TheNextDaysReportsAddUpAsWorkedOutByHand()
{
    using namespace Corbalt::Reports;
    {
        ProcedureCall call(QString::fromLatin1(Exposure::kProcedureName));
        call.Append(QStringLiteral("PlayerID"), 0);
        call.Append(QStringLiteral("SeasonID"), book.seasonId);
        call.Append(QStringLiteral("StartGameDate"), kScenarioDay3);
        call.Append(QStringLiteral("EndGameDate"), kScenarioDay3);
        Platform::Recordset sides = Exposure::spExposureRpt(db(), call);
        QStringList figures;
        for (; !sides.IsEOF(); sides.MoveNext())
            figures << QStringLiteral("%1|%2|%3|%4")
                           .arg(Variant::TrimmedText(sides.Value(QStringLiteral("MoneyLinePick"))),
                                Variant::TrimmedText(sides.Value(QStringLiteral("LinePick"))),
                                sides.Value(QStringLiteral("TotalPayout")).value<Currency>().ToString(),
                                Variant::TrimmedText(sides.Value(QStringLiteral("PickCount"))));
        figures.sort();
        EXPECT_EQ(figures, QStringList({QStringLiteral("Hornets||250|1"), QStringLiteral("|Bison|76.36|1"),
                                        QStringLiteral("|Wolves|210|1")}));
    }

    ActivitySumm::RegisterActivitySummReport();
    std::unique_ptr<ReportControl> report = ReportRegistry::Instance().Create(ActivitySumm::kIdentifier);
    report->SetActiveConnection(db());
    report->SetReportName(QStringLiteral("Activity Summary"));
    report->SetOutputFormat(QStringLiteral("TEXT"));
    report->SetParameter(0, QStringLiteral("Grand Total, Day"));
    report->SetParameter(1, QStringLiteral("Wager Date"));
    ActivitySumm::ActivityTotals totals;
    {
        const ReportQuery query = ActivitySumm::BuildActivitySQL(*report);
        Platform::Recordset rows;
        rows.Open(query.sql, db(), query.parameters, query.kinds);
        totals = ActivitySumm::AccumulateActivity(*report, rows, ActivitySumm::DateTypeOf(*report));
    }
    report->SetActiveConnection(Platform::Connection());
    const auto counts = [](const ActivitySumm::CCounts &c) {
        return QStringLiteral("%1: %2 wagers, %3 won, %4 lost, %5 no action, %6 pending, player %7, manager %8")
            .arg(c.Key)
            .arg(c.WagerCount)
            .arg(c.WonCount)
            .arg(c.LostCount)
            .arg(c.NoActionCount)
            .arg(c.PendingCount)
            .arg(c.PlayerPLAmt.ToString(), c.ManagerPLAmt.ToString())
            .toStdString();
    };
    ASSERT_EQ(totals.daily.size(), 2);
    EXPECT_EQ(counts(totals.daily[0]), "12/14/2026: 12 wagers, 8 won, 3 lost, 1 no action, 0 pending, player 466, manager -466");
    EXPECT_EQ(counts(totals.daily[1]), "12/16/2026: 4 wagers, 0 won, 0 lost, 0 no action, 4 pending, player 0, manager 0");
    ASSERT_TRUE(totals.overall);
    EXPECT_EQ(counts(*totals.overall).substr(counts(*totals.overall).find(':')),
              ": 16 wagers, 8 won, 3 lost, 1 no action, 4 pending, player 466, manager -466");
}

TEST_P(ScenarioTest, TheWholeBookSettlesAsWorkedOutByHand)
{
    ASSERT_FALSE(HasFatalFailure());
    {
        SCOPED_TRACE("results and payouts");
        TheBookSettlesAsWorkedOutByHand();
    }
    {
        SCOPED_TRACE("balances");
        EachPlayersBalanceFormsMatchTheHandFigures();
    }
    {
        SCOPED_TRACE("tickets");
        EveryTicketReadsAsTheClerkPrintsIt();
    }
    {
        SCOPED_TRACE("XML wager file");
        TheWagersGoIntoASecondBookThroughAnXmlWagerFile();
    }
    try {
        PlayScenarioNextDay(db(), book);
    } catch (const std::exception &e) {
        FAIL() << e.what();
    }
    {
        SCOPED_TRACE("the next day");
        TheNextDaySettlesItsPaymentsCorrectionAndCredit();
    }
    {
        SCOPED_TRACE("the next day's reports");
        TheNextDaysReportsAddUpAsWorkedOutByHand();
    }
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(ScenarioTest);

} // namespace Corbalt::Testing
