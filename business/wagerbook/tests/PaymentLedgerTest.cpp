// The payment ledger on plain values: which wagers a payment or a paid-in-full command settles,
// the debit/credit left afterwards and the history row.

#include "business/wagerbook/PaymentLedger.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Corbalt::Testing::Money;

namespace payment_ledger_table {

using Corbalt::Currency;
using Corbalt::PaymentLedger::BalanceDue;
using Corbalt::PaymentLedger::Compute;
using Corbalt::PaymentLedger::Direction;
using Corbalt::PaymentLedger::Input;
using Corbalt::PaymentLedger::Mode;
using Corbalt::PaymentLedger::OpenWager;
using Corbalt::PaymentLedger::Result;
using Corbalt::PaymentLedger::WagerWrite;

struct W
{
    int id;
    const char *amount;
    const char *paid = "0";
};

QList<OpenWager> wagers(const std::vector<W> &list)
{
    QList<OpenWager> out;
    for (const W &w : list)
        out.append({w.id, Money(w.amount), Money(w.paid)});
    return out;
}

struct Case
{
    const char *name;
    std::vector<W> won;
    std::vector<W> lost;
    const char *overPayment;
    const char *amount;
    Direction direction;
    Mode mode;
    bool allowOverPayments;
    std::map<int, const char *> paidAfter; // every wager written, with its new AmtPaid
    const char *overPaymentAfter;          // nullptr: not written
    const char *refusal = "";
    // A paid-in-full command's history row, when it nets the debit/credit.
    const char *historyTo = nullptr;
    const char *historyAmount = nullptr;
    // A paid-in-full command's payment row: what changed hands.
    const char *payoutTo = nullptr;
    const char *payoutAmount = nullptr;
    // What the wagers were paid beyond what they owe, moved to the debit/credit: "1:-22" is wager
    // 1's 22 held for the player.
    std::vector<const char *> moved = {};
    // A typed payment's or an auto adjust's netting row: "Manager:50" sets 50 of a debit the
    // player owes against his wins.
    const char *netting = nullptr;
};

const Direction M = Direction::ToManager, P = Direction::ToPlayer;

const Case kCases[] = {
    {"PaymentSpreadsByWagerIdTheLastPartly", {}, {{3, "50"}, {1, "50"}, {2, "50"}}, "0", "120", M, Mode::Save, false,
     {{1, "50"}, {2, "50"}, {3, "20"}}, "0"},
    {"TenAndTwentyCentsSettleThirtyExactly", {}, {{4, "0.30", "0.10"}}, "0", "0.20", M, Mode::Save, false,
     {{4, "0.3"}}, "0"},
    {"ExactAmountOverThreeThirds", {{1, "33.33"}, {2, "33.33"}, {3, "33.33"}}, {}, "0", "99.99", P, Mode::Save, false,
     {{1, "33.33"}, {2, "33.33"}, {3, "33.33"}}, "0"},
    {"HundredOverThreeThirdsLeavesACentOfDebit", {{1, "33.33"}, {2, "33.33"}, {3, "33.33"}}, {}, "0", "100", P,
     Mode::Save, true, {{1, "33.33"}, {2, "33.33"}, {3, "33.33"}}, "0.01"},
    {"PaymentOffsetsWinsAgainstLossesFirst", {{1, "100"}}, {{2, "250"}}, "0", "50", M, Mode::Save, false,
     {{1, "100"}, {2, "150"}}, "0"},
    // A debit/credit owed the other way joins a payment no larger than it: the cash pays the wagers.
    {"DebitThirtyJoinsThirtyPaidToThePlayer", {{1, "100"}}, {}, "30", "30", P, Mode::Save, true, {{1, "60"}}, "0", "",
     nullptr, nullptr, nullptr, nullptr, {}, "Manager:30"},
    {"CreditThirtyJoinsThirtyPaidToTheManager", {}, {{1, "100"}}, "-30", "30", M, Mode::Save, true, {{1, "60"}}, "0",
     "", nullptr, nullptr, nullptr, nullptr, {}, "Player:30"},
    {"CreditFiftyJoinsThirtyPaidOnALoss", {}, {{1, "110"}}, "-50", "30", M, Mode::Save, true, {{1, "80"}}, "0", "",
     nullptr, nullptr, nullptr, nullptr, {}, "Player:50"},
    {"CreditJoinsAPaymentBeyondTheBalanceDueWhole", {}, {{1, "110"}}, "-50", "100", M, Mode::Save, true, {{1, "110"}},
     "-40", "", nullptr, nullptr, nullptr, nullptr, {}, "Player:50"},
    {"DebitJoinsAPaymentBeyondTheBalanceDueWhole", {{1, "200"}}, {}, "25", "200", P, Mode::Save, true, {{1, "200"}},
     "25", "", nullptr, nullptr, nullptr, nullptr, {}, "Manager:25"},
    {"DebitJoinsAPaymentOfAllOwed", {{1, "200"}}, {}, "25", "175", P, Mode::Save, true, {{1, "200"}}, "0", "", nullptr,
     nullptr, nullptr, nullptr, {}, "Manager:25"},
    {"DebitPaidDownWithoutWagers", {}, {}, "30", "20", M, Mode::Save, true, {}, "10"},
    {"DebitPaidOff", {}, {}, "30", "30", M, Mode::Save, true, {}, "0"},
    {"OverpaymentWithNothingStoredBecomesCredit", {}, {{1, "70"}}, "0", "100", M, Mode::Save, true, {{1, "70"}}, "-30"},
    {"OverpaymentWithADebitSettlesEverything", {}, {{1, "50"}}, "20", "100", M, Mode::Save, true, {{1, "50"}}, "-30"},
    {"PaymentEqualToOwedWithADebitSettlesEverything", {{1, "40"}}, {{2, "100"}}, "10", "70", M, Mode::Save, true,
     {{1, "40"}, {2, "100"}}, "0"},
    {"CreditFoldedIntoThePayment", {}, {{1, "60"}, {2, "40"}}, "-20", "50", M, Mode::Save, true,
     {{1, "60"}, {2, "10"}}, "0", "", nullptr, nullptr, nullptr, nullptr, {}, "Player:20"},
    {"StoredDebitWithoutDebitCreditModeIsStillPaid", {}, {{1, "50"}}, "10", "60", M, Mode::Save, false, {{1, "50"}},
     "0"},
    {"WinsPaidInFullTouchOnlyOpenWins", {{1, "100", "40"}, {2, "10"}}, {{3, "5"}}, "0", "0", P, Mode::WinsPaidInFull,
     false, {{1, "100"}, {2, "10"}}, nullptr, "", nullptr, nullptr, "Player", "70"},
    {"LossesPaidInFull", {{1, "100"}}, {{3, "5", "1"}}, "0", "0", P, Mode::LossesPaidInFull, false, {{3, "5"}}, nullptr,
     "", nullptr, nullptr, "Manager", "4"},
    // Won and paid 100, regraded lost (the 100 became his debit), won again: nothing changes hands.
    {"WinsPaidInFullNetTheDebitARegradeLeft", {{1, "100"}}, {}, "100", "0", Direction::None, Mode::WinsPaidInFull,
     false, {{1, "100"}}, "0", "", "Manager", "100"},
    {"WinsPaidInFullAboveTheDebitClearIt", {{1, "100"}, {2, "40"}}, {}, "30", "0", P, Mode::WinsPaidInFull, false,
     {{1, "100"}, {2, "40"}}, "0", "", "Manager", "30", "Player", "110"},
    {"WinsPaidInFullBelowTheDebitLeaveTheRest", {{1, "40", "10"}}, {{2, "5"}}, "100", "0", M, Mode::WinsPaidInFull,
     false, {{1, "40"}}, "70", "", "Manager", "30"},
    {"WinsPaidInFullLeaveACreditAlone", {{1, "100"}}, {}, "-20", "0", P, Mode::WinsPaidInFull, false, {{1, "100"}},
     nullptr, "", nullptr, nullptr, "Player", "100"},
    {"LossesPaidInFullNetACredit", {}, {{1, "110"}}, "-50", "0", M, Mode::LossesPaidInFull, false, {{1, "110"}}, "0", "",
     "Player", "50", "Manager", "60"},
    {"LossesPaidInFullLeaveADebitAlone", {}, {{1, "110"}}, "50", "0", M, Mode::LossesPaidInFull, false, {{1, "110"}},
     nullptr, "", nullptr, nullptr, "Manager", "110"},
    {"AutoAdjustHelpExample", {{1, "100"}}, {{2, "250"}}, "0", "0", M, Mode::AutoAdjust, false,
     {{1, "100"}, {2, "100"}}, nullptr},
    {"AutoAdjustWinsLargerLastPartly", {{5, "80"}, {4, "80", "20"}}, {{1, "30", "10"}, {2, "50"}}, "0", "0", P,
     Mode::AutoAdjust, false, {{4, "80"}, {5, "10"}, {1, "30"}, {2, "50"}}, nullptr},
    {"AutoAdjustNothingOpenOnTheSettledSide", {}, {{1, "50"}}, "0", "0", M, Mode::AutoAdjust, false, {}, nullptr},
    {"AutoAdjustWithoutABalanceDoesNothing", {{1, "50"}}, {{2, "50"}}, "0", "0", Direction::None, Mode::AutoAdjust,
     false, {}, nullptr},
    {"AutoAdjustKeepsTheBalanceWhenTheOffsetIsNotAbsorbed", {}, {{1, "50"}}, "-100", "0", P, Mode::AutoAdjust, true,
     {{1, "50"}}, "-50", "", nullptr, nullptr, nullptr, nullptr, {}, "Player:50"},
    // A wager paid beyond what it owes (a loss a regrade lowered) is settled at what it owes, its
    // excess moved to the debit/credit, whatever the command; the balance stands.
    {"LossesPaidInFullOverAnOverpaidLoss", {}, {{1, "26.40", "48.40"}, {2, "11"}}, "0", "0", P, Mode::LossesPaidInFull,
     false, {{1, "26.40"}, {2, "11"}}, "-11", "", "Player", "11", nullptr, nullptr, {"1:-22"}},
    {"WinsPaidInFullOverAnOverpaidWin", {{1, "100", "150"}, {2, "40"}}, {}, "0", "0", P, Mode::WinsPaidInFull, false,
     {{1, "100"}, {2, "40"}}, "10", "", "Manager", "40", nullptr, nullptr, {"1:50"}},
    // The 22 held for the player settles his open 11; the other 11 is handed to him.
    {"PaymentOverAnOverpaidLoss", {}, {{1, "26.40", "48.40"}, {2, "11"}}, "0", "11", P, Mode::Save, false,
     {{1, "26.40"}, {2, "11"}}, "0", "", nullptr, nullptr, nullptr, nullptr, {"1:-22"}, "Player:11"},
    {"AutoAdjustOverAnOverpaidLoss", {{3, "30"}}, {{1, "26.40", "48.40"}}, "0", "0", P, Mode::AutoAdjust, false,
     {{1, "26.40"}}, "-22", "", nullptr, nullptr, nullptr, nullptr, {"1:-22"}},
    // A win paid 80 beyond it: the 80 he owes back pays his loss of 50 with his win of 100.
    {"AutoAdjustNetsAMovedExcessAgainstOpenWagers", {{1, "100"}, {3, "20", "100"}}, {{2, "50"}}, "0", "0", M,
     Mode::AutoAdjust, false, {{1, "100"}, {2, "50"}, {3, "20"}}, "30", "", nullptr, nullptr, nullptr, nullptr,
     {"3:80"}, "Manager:50"},
    {"PaymentNetsAMovedExcessAgainstOpenWagers", {}, {{1, "26.40", "48.40"}, {2, "50"}}, "0", "28", M, Mode::Save,
     true, {{1, "26.40"}, {2, "50"}}, "0", "", nullptr, nullptr, nullptr, nullptr, {"1:-22"}, "Player:22"},
    // The payment goes to the debit/credit and the wagers by its own direction: nothing netted.
    {"PaymentPaysADebitAndALossWithoutNetting", {{1, "20", "100"}}, {{2, "50"}}, "0", "130", M, Mode::Save, false,
     {{1, "20"}, {2, "50"}}, "0", "", nullptr, nullptr, nullptr, nullptr, {"1:80"}},
    {"PaymentFromACreditWithoutNetting", {}, {{1, "30"}}, "-100", "50", P, Mode::Save, true, {}, "-50"},
    // A part of a cent paid beyond a win stays on it; the whole cents move. The balance, 19.0091
    // owed, is paid by the 19.01 shown, the 0.0009 left to the player in his debit/credit.
    {"PartOfACentPaidBeyondStaysOnTheWager", {{1, "21.9909", "30"}}, {{2, "11"}}, "0", "19.01", M, Mode::Save, false,
     {{1, "22"}, {2, "11"}}, "-0.01", "", nullptr, nullptr, nullptr, nullptr, {"1:8"}},
    {"PartOfACentAloneDoesNotMove", {{1, "21.9909", "21.9999"}}, {{2, "11"}}, "0", "11.01", M, Mode::Save, false,
     {{2, "11"}}, "-0.01"},
    {"BalanceWithAPartOfACentPaidAsShown", {}, {{1, "19.0091"}}, "0", "19.01", M, Mode::Save, false, {{1, "19.0091"}},
     "-0.0009"},
    {"BalanceWithAPartOfACentPaidACentAboveRefused", {}, {{1, "19.0091"}}, "0", "19.02", M, Mode::Save, false, {},
     nullptr, "caused the balance to be less than zero"},
    {"ZeroAmountRefused", {}, {{1, "50"}}, "0", "0", M, Mode::Save, false, {}, nullptr, "must be greater than zero"},
    {"NegativeAmountRefused", {}, {{1, "50"}}, "0", "-5", M, Mode::Save, true, {}, nullptr, "must be greater than zero"},
    {"OverpaymentRefusedWithoutDebitCreditMode", {}, {{1, "50"}}, "0", "50.01", M, Mode::Save, false, {}, nullptr,
     "caused the balance to be less than zero"},
    {"NoDirectionRefused", {{1, "50"}}, {{2, "50"}}, "0", "10", Direction::None, Mode::Save, true, {}, nullptr,
     "no balance"},
};

class PaymentLedgerTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(PaymentLedgerTable, Computes)
{
    const Case &c = GetParam();
    Input in;
    in.won = wagers(c.won);
    in.lost = wagers(c.lost);
    in.overPayment = Money(c.overPayment);
    in.amount = Money(c.amount);
    in.direction = c.direction;
    in.mode = c.mode;
    in.allowOverPayments = c.allowOverPayments;
    const Result r = Compute(in);

    EXPECT_TRUE(r.refusal.contains(QString::fromLatin1(c.refusal))) << r.refusal.toStdString();
    std::map<int, Currency> written;
    for (const WagerWrite &w : r.wagers)
        EXPECT_TRUE(written.emplace(w.wagerID, w.amtPaid).second) << "wager " << w.wagerID << " written twice";
    std::map<int, Currency> expected;
    for (const auto &[id, paid] : c.paidAfter)
        expected.emplace(id, Money(paid));
    EXPECT_EQ(written, expected);
    ASSERT_EQ(r.overPayment.has_value(), c.overPaymentAfter != nullptr);
    if (c.overPaymentAfter) {
        EXPECT_EQ(*r.overPayment, Money(c.overPaymentAfter)) << r.overPayment->ToString().toStdString();
    }

    if (!*c.refusal && c.mode == Mode::Save) {
        ASSERT_TRUE(r.history.has_value());
        EXPECT_EQ(r.history->recipient, c.direction == M ? "Manager" : "Player");
        EXPECT_EQ(r.history->amount, in.amount);
    } else if (c.historyTo) {
        ASSERT_TRUE(r.history.has_value());
        EXPECT_EQ(r.history->recipient, c.historyTo);
        EXPECT_EQ(r.history->amount, Money(c.historyAmount));
        EXPECT_TRUE(r.history->comment.contains("of the debit/credit netted")) << r.history->comment.toStdString();
        // A netting is no cash and never negative; the command says what it netted and handed.
        EXPECT_EQ(r.history->kind, Corbalt::PaymentKind::Netting);
        EXPECT_EQ(r.netted, Money(c.historyAmount));
        EXPECT_EQ(r.handed, c.payoutTo ? Money(c.payoutAmount) : Currency());
    } else {
        EXPECT_FALSE(r.history.has_value());
    }
    ASSERT_EQ(r.payout.has_value(), c.payoutTo != nullptr);
    if (c.payoutTo) {
        EXPECT_EQ(r.payout->recipient, c.payoutTo);
        EXPECT_EQ(r.payout->amount, Money(c.payoutAmount));
        EXPECT_EQ(r.payout->kind, Corbalt::PaymentKind::Payment);
    }
    QStringList moved;
    for (const Result::PaidBeyond &move : r.moves) {
        moved << QStringLiteral("%1:%2").arg(move.wagerID).arg(move.history.recipient == "Player"
                                                                     ? move.excess.ToString()
                                                                     : (-move.excess).ToString());
        EXPECT_EQ(move.history.kind, Corbalt::PaymentKind::Move);
        EXPECT_EQ(move.history.amount, move.excess);
    }
    QStringList expectedMoves;
    for (const char *move : c.moved)
        expectedMoves << QString::fromLatin1(move);
    EXPECT_EQ(moved, expectedMoves);
    for (const Result::PaidBeyond &move : r.moves)
        EXPECT_EQ(move.excess.Raw() % 100, 0) << "a move of a part of a cent";
    if (c.netting) {
        ASSERT_TRUE(r.netting.has_value());
        EXPECT_EQ(QStringLiteral("%1:%2").arg(r.netting->recipient, r.netting->amount.ToString()), c.netting);
        EXPECT_EQ(r.netting->kind, Corbalt::PaymentKind::Netting);
        EXPECT_TRUE(r.netting->comment.contains("of the debit/credit netted against open wagers"))
            << r.netting->comment.toStdString();
    } else {
        EXPECT_FALSE(r.netting.has_value()) << r.netting->amount.ToString().toStdString();
    }
    // An auto adjust hands nothing over: its rows explain the whole change of the debit/credit.
    if (c.mode == Mode::AutoAdjust) {
        Currency logged = in.overPayment;
        for (const Result::PaidBeyond &move : r.moves)
            logged += move.history.recipient == "Player" ? move.history.amount : -move.history.amount;
        if (r.netting)
            logged += r.netting->recipient == "Player" ? r.netting->amount : -r.netting->amount;
        EXPECT_EQ(logged, r.overPayment.value_or(in.overPayment));
    }
    // Only a netting command, or one that moves what a wager was paid beyond what it owes, asks first.
    EXPECT_EQ(Corbalt::PaymentLedger::PaidInFullQuestion(c.mode, r).isEmpty(),
              r.moves.isEmpty() && (!c.historyTo || c.mode == Mode::Save));
    // Whatever was done, the balance due moved by exactly the payment: the typed one, or the one
    // a paid-in-full command logs.
    if (!*c.refusal) {
        const Currency before = BalanceDue(in.won, in.lost, in.overPayment);
        QList<OpenWager> won = in.won, lost = in.lost;
        for (const WagerWrite &w : r.wagers)
            for (OpenWager &o : w.won ? won : lost)
                if (o.wagerID == w.wagerID)
                    o.amtPaid = w.amtPaid;
        const Currency after = BalanceDue(won, lost, r.overPayment.value_or(in.overPayment));
        Currency moved;
        if (c.mode == Mode::Save)
            moved = c.direction == M ? in.amount : -in.amount;
        else if (r.payout)
            moved = r.payout->recipient == "Manager" ? r.payout->amount : -r.payout->amount;
        EXPECT_EQ(after, before + moved);
    }
}

TEST(PaymentLedger, WritesCarryWhatWasReadAndComeInWagerOrder)
{
    Input in;
    in.won = wagers({{9, "40", "15"}});
    in.lost = wagers({{7, "250", "5"}, {3, "20"}});
    in.direction = M;
    in.mode = Mode::AutoAdjust;
    const Result r = Compute(in);
    ASSERT_EQ(r.wagers.size(), 3);
    EXPECT_EQ(r.wagers[0].wagerID, 9);
    EXPECT_TRUE(r.wagers[0].won);
    EXPECT_EQ(r.wagers[0].amount, Money("40"));
    EXPECT_EQ(r.wagers[0].loadedPaid, Money("15"));
    EXPECT_EQ(r.wagers[1].wagerID, 3);
    EXPECT_EQ(r.wagers[1].amtPaid, Money("20"));
    EXPECT_EQ(r.wagers[2].wagerID, 7);
    EXPECT_EQ(r.wagers[2].loadedPaid, Money("5"));
    EXPECT_EQ(r.wagers[2].amtPaid, Money("10"));
}

// The question and the message of a netting command name what the debit/credit gives up and what
// changes hands, for the two cases and for one where nothing changes hands.
TEST(PaymentLedger, NettingCommandsSayWhatIsNettedAndWhatChangesHands)
{
    const struct
    {
        const char *name;
        Mode mode;
        const char *overPayment;
        const char *open;
        const char *question;
        const char *message;
    } cases[] = {
        {"a debit of 100 against 500 of wins", Mode::WinsPaidInFull, "100", "500",
         "100.00 of the player's debit/credit is set against his wins. Hand 400.00 to the player?",
         "The player's wins have been paid in full: 100.00 of his debit/credit was set against them, and 400.00 was "
         "handed to the player."},
        {"a deposit of 500 against 200 of losses", Mode::LossesPaidInFull, "-500", "200",
         "200.00 of the player's debit/credit is set against his losses. Nothing changes hands. Set his losses as "
         "paid in full?",
         "The player's losses have been paid in full: 200.00 of his debit/credit was set against them and nothing "
         "changed hands."},
        {"a credit of 60 against 1,000 of losses", Mode::LossesPaidInFull, "-60", "1000",
         "60.00 of the player's debit/credit is set against his losses. Take 940.00 from the player?",
         "The player's losses have been paid in full: 60.00 of his debit/credit was set against them, and 940.00 was "
         "taken from the player."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        (c.mode == Mode::WinsPaidInFull ? in.won : in.lost) = wagers({{1, c.open}});
        in.overPayment = Money(c.overPayment);
        in.mode = c.mode;
        const Result r = Compute(in);
        EXPECT_EQ(Corbalt::PaymentLedger::PaidInFullQuestion(c.mode, r), QString::fromLatin1(c.question));
        EXPECT_EQ(Corbalt::PaymentLedger::PaidInFullMessage(c.mode, r), QString::fromLatin1(c.message));
    }
}

// Losses paid in full over a reverse paid 48.40 whose loss a regrade lowered to 26.40, and a lost
// straight of 11: the question names the 22.00 moved and the 11.00 netted, the message both.
TEST(PaymentLedger, PaidInFullNamesWhatAWagerWasPaidBeyondWhatItOwes)
{
    Input in;
    in.lost = wagers({{4, "26.40", "48.40"}, {5, "11"}});
    in.mode = Mode::LossesPaidInFull;
    const Result r = Compute(in);
    EXPECT_EQ(Corbalt::PaymentLedger::PaidInFullQuestion(in.mode, r),
              "Wager 4 was paid 22.00 more than it owes; the 22.00 goes to the player's debit/credit. 11.00 of the "
              "player's debit/credit is set against his losses. Nothing changes hands. Set his losses as paid in full?");
    EXPECT_EQ(Corbalt::PaymentLedger::PaidInFullMessage(in.mode, r),
              "Wager 4 was paid 22.00 more than it owes; the 22.00 went to the player's debit/credit. The player's "
              "losses have been paid in full: 11.00 of his debit/credit was set against them and nothing changed hands.");
    ASSERT_EQ(r.moves.size(), 1);
    EXPECT_EQ(r.moves[0].history.recipient, "Manager");
    EXPECT_EQ(r.moves[0].history.comment, "Wager 4: paid 22.00 more than it owes, moved to debit/credit");
}

// A move or a netting is logged unsigned, its side telling which way the debit/credit went, and
// only cash counts in the cash handed.
TEST(PaymentLedger, DebitCreditEntriesAreNeverNegativeNorCash)
{
    using Corbalt::PaymentKind;
    using Corbalt::PaymentLedger::DebitCreditHistory;
    const auto up = DebitCreditHistory(Money("214.50"), QStringLiteral("up"), PaymentKind::Move);
    EXPECT_EQ(up.recipient, "Player");
    EXPECT_EQ(up.amount, Money("214.50"));
    EXPECT_EQ(up.kind, PaymentKind::Move);
    const auto down = DebitCreditHistory(Money("-200"), QStringLiteral("down"), PaymentKind::Netting);
    EXPECT_EQ(down.recipient, "Manager");
    EXPECT_EQ(down.amount, Money("200"));
    EXPECT_EQ(down.comment, "down");

    Corbalt::PaymentLedger::CashHanded cash;
    Corbalt::PaymentLedger::AddCash(cash, PaymentKind::Payment, QStringLiteral("Player"), Money("100"));
    Corbalt::PaymentLedger::AddCash(cash, PaymentKind::Payment, QStringLiteral("Player"), Money("214.50"));
    Corbalt::PaymentLedger::AddCash(cash, PaymentKind::Move, QStringLiteral("Player"), Money("214.50"));
    Corbalt::PaymentLedger::AddCash(cash, PaymentKind::Netting, QStringLiteral("Manager"), Money("60"));
    Corbalt::PaymentLedger::AddCash(cash, PaymentKind::Adjustment, QStringLiteral("Manager"), Money("25"));
    Corbalt::PaymentLedger::AddCash(cash, PaymentKind::Payment, QStringLiteral(" Manager "), Money("40"));
    EXPECT_EQ(cash.toPlayer, Money("314.50"));
    EXPECT_EQ(cash.toManager, Money("40"));
    EXPECT_EQ(Corbalt::PaymentLedger::CommentAmount(Money("-1234.5")), "1,234.50");
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentLedgerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace payment_ledger_table
