/*
 * Checks the grading and payout of reverse wagers and if-wagers without a database. A reverse is
 * priced by counting its won, pushed and lost parts, forming a category such as 2-101 and looking
 * up its Take or Pay per unit of stake. An if-wager is instead walked leg by leg in the order the
 * player gave, and a leg's result decides whether the next leg is reached. In both, the grade and
 * the separate payout function are run on the same wager, so the two have to agree.
 */
#include "PricingFixtures.h"

using namespace Corbalt;
using namespace Corbalt::Settlement;
using namespace Corbalt::Settlement::Testing;

namespace {

// Gives a braced list of rows its type, so that it can initialise an auto variable or stand inside
// a case of the table.
QList<ReverseSetupRow> SetupRows(std::initializer_list<ReverseSetupRow> rows) { return QList<ReverseSetupRow>(rows); }

TEST(Reverse, SetupValueStaysInsideItsCategory)
{
    const QList<ReverseSetupRow> installed = InstalledReverseSetup();
    // One signed number comes back for the two rows: a Take is returned as negative, and when the
    // Take is 0 the Pay is returned as it stands.
    EXPECT_TRUE(*GetReverseSetupValue(QStringLiteral("2-101"), installed) == Exact::Number("-1.2")); // Take 1.2
    EXPECT_TRUE(*GetReverseSetupValue(QStringLiteral("2-200"), installed) == Exact::Number("4"));    // Pay 4
    // A category whose rows are both 0 has a value, zero, while a category with no rows has no
    // value at all. Grading depends on the difference: the first is No Action, the second stays
    // pending with a message.
    EXPECT_TRUE(GetReverseSetupValue(QStringLiteral("2-020"), installed)->IsZero());
    EXPECT_FALSE(GetReverseSetupValue(QStringLiteral("2-300"), installed).has_value());

    // 2-110 has only a Take of 0: its value is 0, never the Pay row of the category after it.
    const auto rows = SetupRows({{"2-110", "Take", "0"}, {"2-200", "Take", "0"}, {"2-200", "Pay", "4"}});
    EXPECT_TRUE(GetReverseSetupValue(QStringLiteral("2-110"), rows)->IsZero());
    EXPECT_EQ(ReverseCategory(3, 1, 1, 1), QStringLiteral("3-111"));
}

TEST(Reverse, GradedFromItsSetup)
{
    const QList<ReverseSetupRow> installed = InstalledReverseSetup();
    // The payout is the stake times the setup's signed value, and its sign gives the result: a
    // Take of 0.1 on 100 is -10 and lost, a Pay of 2.5 is 250 and won. The decided count is of
    // graded spread and total parts, so one pick with both counts 2 and money lines count 0.
    struct Case
    {
        const char *name;
        QList<PricedPick> picks;
        int teams;
        QList<ReverseSetupRow> setup;
        K result;
        const char *payout; // on a stake of 100
        int decided;
    } cases[] = {
        {"won and lost, take 0.1", {Spread(K::Won), Spread(K::Lost)}, 2, SetupRows({{"2-101", "Take", "0.1"}, {"2-101", "Pay", "0"}}), K::Lost, "-10", 2},
        {"take 0, pay 2.5", {Spread(K::Won), Spread(K::Lost)}, 2, SetupRows({{"2-101", "Take", "0"}, {"2-101", "Pay", "2.5"}}), K::Won, "250", 2},
        {"both won", {Spread(K::Won), Spread(K::Won)}, 2, installed, K::Won, "400", 2},
        {"spread won, total lost", {Pick({}, Line("-3", "-110", K::Won), Line("41", "-110", K::Lost))}, 2, installed, K::Lost, "-120", 2},
        {"three teams, two won", {Spread(K::Won), Spread(K::Lost), Spread(K::Won)}, 3, installed, K::Lost, "-60", 3}, // 3-201 takes 0.6
        // Take and Pay both 0: No Action with nothing paid, never won at 0.
        {"both pushed", {Spread(K::NoAction), Spread(K::NoAction)}, 2, installed, K::NoAction, "0", 2},
        {"one still pending", {Spread(K::Won), Spread(K::Pending)}, 2, installed, K::Pending, "0", 1},
        {"money lines take no part", {Pick(MoneyLine("+150", K::Won)), Pick(MoneyLine("-110", K::Lost))}, 2, installed, K::Pending, "0", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The wager's own result is left pending, so the expected grade can come only from the
        // parts and the setup.
        PricingWager wager = Wager("Reverse", "100", K::Pending, {});
        wager.picks = c.picks;
        const ReverseGrade grade = GradeReverse(wager, c.teams, c.setup);
        EXPECT_EQ(grade.result, c.result);
        EXPECT_EQ(grade.payout.ToCurrency(2), Money(c.payout));
        EXPECT_EQ(grade.decided, c.decided);
        EXPECT_TRUE(grade.error.isEmpty());
        EXPECT_EQ(ComputeReversePayout(wager, c.teams, c.setup), Money(c.payout));
    }
}

TEST(Reverse, OutcomeWithoutSetupRowsStaysPendingWithAMessage)
{
    // Two lost spreads make category 2-002, which this setup does not hold. The grade stays
    // pending, its message names the category, and the payout function returns 0 instead of
    // raising an error.
    PricingWager wager = Wager("Reverse", "100", K::Pending, {Spread(K::Lost), Spread(K::Lost)});
    const auto setup = SetupRows({{"2-200", "Take", "0"}, {"2-200", "Pay", "4"}});
    const ReverseGrade grade = GradeReverse(wager, 2, setup);
    EXPECT_EQ(grade.result, K::Pending);
    EXPECT_TRUE(grade.payout.IsZero());
    EXPECT_TRUE(grade.error.contains(QStringLiteral("2-002"))) << grade.error.toStdString();
    EXPECT_EQ(ComputeReversePayout(wager, 2, setup), Money("0"));
}

TEST(IfWager, LegsWalkedInThePlayersOrder)
{
    // The walk adds up each leg's win or loss and stops after a lost leg. A pushed leg stops an
    // if-win wager but lets an if-action wager go on, and a pending leg counts as won for the
    // amount. Once the walk is decided, the sign of the sum gives the result: 150 won and 100 lost
    // is 50, so the wager is won although its last leg lost.
    struct Case
    {
        const char *name;
        const char *betType;
        const char *stake;
        QList<PricedPick> picks;
        K result;
        const char *payout;
    } cases[] = {
        // 100 - 110
        {"won at -110, then lost", "If Win Wager", "110", {SpreadPick(Line("-3", "-110", K::Won, "", "", 1)), SpreadPick(Line("-3", "-110", K::Lost, "", "", 2))}, K::Lost, "-10"},
        // 150 - 100
        {"won at +150, then lost", "If Win Wager", "100", {Pick(MoneyLine("+150", K::Won, 1)), SpreadPick(Line("-3", "-110", K::Lost, "", "", 2))}, K::Won, "50"},
        {"pushed first ends an if-win", "If Win Wager", "100", {SpreadPick(Line("-3", "-110", K::NoAction, "", "", 1)), Pick(MoneyLine("+150", K::Won, 2))}, K::NoAction, "0"},
        {"pushed first passes in an if-action", "If Action Wager", "100", {SpreadPick(Line("-3", "-110", K::NoAction, "", "", 1)), Pick(MoneyLine("+150", K::Won, 2))}, K::Won, "150"},
        // The pending leg may still push and end the chain: not decided. Its winnings count.
        {"pending at -110 before a lost leg", "If Win Wager", "110", {SpreadPick(Line("-3", "-110", K::Pending, "", "", 1)), SpreadPick(Line("-3", "-110", K::Lost, "", "", 2))}, K::Pending, "-10"},
        {"pending at +200 before a lost leg", "If Win Wager", "100", {Pick(MoneyLine("+200", K::Pending, 1)), SpreadPick(Line("-3", "-110", K::Lost, "", "", 2))}, K::Pending, "100"},
        {"lost before a pending leg", "If Win Wager", "100", {SpreadPick(Line("-3", "-110", K::Lost, "", "", 1)), Pick(MoneyLine("+200", K::Pending, 2))}, K::Lost, "-100"},
        // Orders 10, 2, 1 in the picks: walked 1 (+100), then 2 (pushed: the end). By text the
        // walk would be 1, 10, 2 and pay 250; in the picks' order 150.
        {"order 10 after 2", "If Win Wager", "100", {Pick(MoneyLine("+150", K::Won, 10)), SpreadPick(Line("-3", "-110", K::NoAction, "", "", 2)), Pick(MoneyLine("+100", K::Won, 1))}, K::Won, "100"},
        {"a won money line at OFF adds nothing", "If Action Wager", "110", {Pick(MoneyLine("OFF", K::Won, 1)), SpreadPick(Line("-3", "-110", K::Won, "", "", 2))}, K::Won, "100"},
        {"a won money line at EVEN pays the stake", "If Action Wager", "100", {Pick(MoneyLine("even", K::Won, 1))}, K::Won, "100"},
        // A new wager: every leg pending pays the sum of the legs. -110: 90.909..; +120 with half a
        // point bought at -110 is +110: 110; an empty vig is even money: 100.
        {"every leg pending", "If Action Wager", "100", {Pick(MoneyLine("-110", K::Pending, 1), Line("-3", "+120", K::Pending, "0.5", "-110", 2), Line("41", "", K::Pending, "", "", 3))}, K::Pending, "300.91"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PricingWager wager = Wager(c.betType, c.stake, K::Pending, {});
        wager.picks = c.picks;
        const IfWagerGrade grade = GradeIfWager(wager, 2);
        EXPECT_EQ(grade.result, c.result);
        // The sum is rounded to the cent after adding: 90.909 + 110 + 100 gives 300.91.
        EXPECT_EQ(ComputeIfWagerPayout(wager, 2), Money(c.payout));
        // The counts stand for the whole wager and not for its legs. A won wager reports the 2
        // teams passed in as wonOrPushed, even when it has one leg or three; a pushed one reports
        // them under pushed and leaves wonOrPushed at 0.
        EXPECT_EQ(grade.wonOrPushed, c.result == K::Won ? 2 : 0);
        EXPECT_EQ(grade.pushed, c.result == K::NoAction ? 2 : 0);
    }
}

TEST(IfWager, UnchosenPartsAreNoLegs)
{
    // This part is first in order and lost. If selected were ignored, the walk would end on it at
    // -100 and not reach the money line, which pays 150.
    PricedPart unchosen = Line("-3", "-110", K::Lost, "", "", 1);
    unchosen.selected = false;
    PricingWager wager = Wager("If Win Wager", "100", K::Pending, {Pick(MoneyLine("+150", K::Won, 2), unchosen)});
    EXPECT_EQ(GradeIfWager(wager, 1).result, K::Won);
    EXPECT_EQ(ComputeIfWagerPayout(wager, 1), Money("150"));
}

} // namespace
