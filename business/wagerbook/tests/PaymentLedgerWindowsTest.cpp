// The ledger's rules for the two windows that only pass it values: the payment on one wager
// (result window) and the debit/credit adjustment (adjustment dialog). The boxes are read as the
// windows read them: the leading number, "," dropped.

#include "business/wagerbook/PaymentLedger.h"
#include "common/MoneyText.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Corbalt::Currency;
using Corbalt::LeadingMoneyInRange;
using Corbalt::Testing::Money;
namespace Ledger = Corbalt::PaymentLedger;
using Ledger::Direction;

// M and P keep the tables below narrow. M also marks the side a debit is owed to, stored as a
// positive amount, and P the side a credit is owed to, stored as a negative one.
const Direction M = Direction::ToManager, P = Direction::ToPlayer;

std::optional<Currency> box(const char *text)
{
    return LeadingMoneyInRange(QString::fromUtf8(text), u",");
}

// A refusal holding `refusal` (empty: saved), or the amount stored and the history row logged
// ("recipient amount"; empty: none).
struct Outcome
{
    // After a refusal `stored` and `logged` are not read, so those rows leave them "". `logged`
    // must match the row's text exactly, with the amount as Currency::ToString writes it: "Player
    // 60", not "Player 60.00".
    const char *refusal, *stored, *logged;
};

void expectOutcome(const QString &refusal, Currency stored, const std::optional<Ledger::HistoryRow> &history,
                   const Outcome &expected)
{
    // Every text contains the empty one, so the check after this would let an unexpected refusal
    // pass. This one catches it by requiring that a refusal is there exactly when one is expected.
    EXPECT_EQ(refusal.isEmpty(), *expected.refusal == 0) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QString::fromUtf8(expected.refusal))) << refusal.toStdString();
    // A refused amount must log no cash. Returning here also keeps the "" in `stored` from being
    // read as money.
    if (!refusal.isEmpty()) {
        EXPECT_FALSE(history.has_value());
        return;
    }
    // Compared as money, not as text: "100" matches 100.00, while a part of a cent still counts,
    // as in 19.0909.
    EXPECT_EQ(stored, Money(expected.stored)) << stored.ToString().toStdString();
    const QString row = history ? history->recipient + u' ' + history->amount.ToString() : QString();
    EXPECT_EQ(row, QString::fromUtf8(expected.logged));
}

// Two steps are tested as a chain: ComputeWagerPayment accepts or refuses the typed amount, then
// WagerPaymentChange turns an accepted one into the amount to store and its history row.
TEST(PaymentLedgerWindows, OneWagerPayment)
{
    // The amount stored and the cash logged: the change from what was stored, paid to the side
    // the wager is owed to when it rises and paid back by it when it falls.
    const char *balance = "caused the Balance to be less than zero";
    const struct
    {
        const char *name;
        // `loaded` is what the box showed, `stored` the exact amount behind it. With 19.09 shown
        // for 19.0909, typing 20 is a change of 0.91 in whole cents, so 19.0909 + 0.91 = 20.0009
        // is stored; where only 20 is owed, it stops at 20. The limit applies to the amount as
        // typed: 100.001 against 100 is refused, though it would round to 100.00.
        const char *owed, *loaded, *stored, *typed;
        Direction direction; // P a won wager, M a lost one
        Outcome outcome;
    } cases[] = {
        {"the whole amount owed", "100", "40", "40", "100", P, {"", "100", "Player 60"}},
        {"a lost wager's rise is paid to the manager", "150", "50", "50", "100.00", M, {"", "100", "Manager 50"}},
        {"a won wager lowered is paid back to the manager", "100", "12", "12", "10", P, {"", "10", "Manager 2"}},
        {"a lost wager lowered is paid back to the player", "150", "100", "100", "60", M, {"", "60", "Player 40"}},
        {"the amount as loaded logs nothing", "2,000.00", "1234", "1234", "1,234.00", P, {"", "1234", ""}},
        {"the box as loaded keeps the places it does not show", "100", "19.09", "19.0909", "19.09", P,
         {"", "19.0909", ""}},
        {"a change is cash in whole cents, the part of a cent stored stays", "100", "19.09", "19.0909", "20", P,
         {"", "20.0009", "Player 0.91"}},
        {"paid back in whole cents", "100", "19.09", "19.0909", "0", P, {"", "0.0009", "Manager 19.09"}},
        {"a part of a cent typed is not cash", "100", "19.09", "19.09", "19.094", P, {"", "19.09", ""}},
        {"half a cent typed is a cent", "100", "10", "10", "10.005", M, {"", "10.01", "Manager 0.01"}},
        {"never past what the wager settles", "20", "19.09", "19.0909", "20", P, {"", "20", "Player 0.91"}},
        {"an empty box stores 0 and logs what came back", "100", "40", "40", "", P, {"", "0", "Manager 40"}},
        {"an empty box with nothing paid logs nothing", "100", "0", "0", "", P, {"", "0", ""}},
        {"0 typed stores 0 and logs what came back", "100", "40", "40", "0", P, {"", "0", "Manager 40"}},
        {"the leading number of a pasted text", "100", "40", "40", "60abc", P, {"", "60", "Player 20"}},
        {"blanks inside are ignored", "2,000.00", "0", "0", "1 000", M, {"", "1000", "Manager 1000"}},
        {"a tenth of a cent more than owed", "100", "40", "40", "100.001", P, {balance, "", ""}},
        {"below zero", "100", "40", "40", "-5", P, {"cannot be less than zero", "", ""}},
        {"past the range of money", "100", "40", "40", "999999999999999", P, {"is too large", "", ""}},
        {"a wager neither won nor lost", "0", "0", "0", "10", Direction::None, {"Only a won or lost wager", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString typed = QString::fromUtf8(c.typed);
        // `owed` is dereferenced, so each row needs an amount there that can be read. `typed`
        // stays an optional, leaving the ledger to refuse one past the range, and an empty box is
        // told by its own flag.
        const Ledger::WagerPayment r = Ledger::ComputeWagerPayment(
            {*box(c.owed), Money(c.loaded), Money(c.stored), box(c.typed), typed.isEmpty(), c.direction});
        // Only an accepted amount goes on to the write; after a refusal a blank one takes its
        // place, with no history row. The wager number 7 is arbitrary, as no row here checks the
        // comment.
        const Ledger::WagerPaymentWrite write = r.refusal.isEmpty()
            ? Ledger::WagerPaymentChange(7, c.direction, Money(c.stored), r.amtPaid, *box(c.owed))
            : Ledger::WagerPaymentWrite{};
        const std::optional<Ledger::HistoryRow> &history = write.history;
        expectOutcome(r.refusal, write.amtPaid, history, c.outcome);
        // Cash paid back is logged as a Payment too; only the recipient tells the two apart.
        if (history) {
            EXPECT_EQ(history->kind, Corbalt::PaymentKind::Payment);
        }
    }
}

// The comment gives the change first and the new total second, both with separators and two
// places: 1,234.50 - 5.00 = 1,229.50 paid. A lost wager falling from 12 to 0 sends the 12.00 back
// to the player, and an unchanged amount makes no row.
TEST(PaymentLedgerWindows, AWagerPaymentNamesTheWagerAndItsTotal)
{
    const std::optional<Ledger::HistoryRow> more = Ledger::WagerPaymentChange(42, P, Money("5"), Money("1234.5"), Money("2000")).history;
    ASSERT_TRUE(more);
    EXPECT_EQ(more->comment, "Wager 42: 1,229.50 paid, 1,234.50 now paid in all");
    const std::optional<Ledger::HistoryRow> back = Ledger::WagerPaymentChange(42, M, Money("12"), Money("0"), Money("12")).history;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->recipient, "Player");
    EXPECT_EQ(back->comment, "Wager 42: 12.00 paid back, 0.00 now paid in all");
    EXPECT_FALSE(Ledger::WagerPaymentChange(42, P, Money("12"), Money("12"), Money("12")).history);
}

TEST(PaymentLedgerWindows, DebitCreditAdjustment)
{
    const struct
    {
        const char *name;
        // The stored amount follows the final box and the history row the adjustment box: 60 typed
        // as the final amount with no adjustment is stored but logs nothing. "5-3.5" reads as 5,
        // which agrees with 1.25 + 5 = 6.25.
        const char *current, *adjustment, *finalAmount;
        // The boxes show a balance without its side, so this gives the stored sign: 75.00 becomes
        // 75 for M and -75 for P. The row names the opposite side as recipient and keeps the sign
        // typed, as in "Player -25" for a debit reduced.
        Direction owedTo;
        Outcome outcome;
    } cases[] = {
        {"a debit reduced", "100.00", "-25", "75.00", M, {"", "75", "Player -25"}},
        {"the same owed to the player", "100.00", "-25", "75.00", P, {"", "-75", "Manager -25"}},
        {"a credit saved unchanged", "150.00", "", "150.00", P, {"", "-150", ""}},
        {"nothing owed, a credit made", "0.00", "12.5", "12.50", P, {"", "-12.5", "Manager 12.5"}},
        {"a final 0 is allowed", "40.00", "-40", "0.00", M, {"", "0", "Player -40"}},
        {"the final typed directly", "100.00", "", "60", M, {"", "60", ""}},
        {"a lone minus is an adjustment of 0", "40.00", "-", "40.00", M, {"", "40", ""}},
        {"the leading number of the adjustment", "1.25", "5-3.5", "6.25", M, {"", "6.25", "Player 5"}},
        {"thousands separators", "1,000.00", "1,000", "2,000.00", P, {"", "-2000", "Manager 1000"}},
        {"no side chosen stores a debit", "10.00", "5", "15.00", Direction::None, {"", "15", "Player 5"}},
        {"an adjustment past the range", "100.00", "999999999999999", "", M, {"too large", "", ""}},
        {"a final amount past the range", "100.00", "", "999999999999999", M, {"too large", "", ""}},
        {"a sum past the range empties the final box", "500000000000000", "500000000000000", "", M, {"too large", "", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All three readings are passed on as optionals, so that an amount past the range ends in
        // a refusal here and not in a failed dereference.
        const Ledger::Adjustment r =
            Ledger::ComputeAdjustment({box(c.current), box(c.adjustment), box(c.finalAmount), c.owedTo});
        expectOutcome(r.refusal, r.overPayment, r.history, c.outcome);
    }
}

// The sign rule is the one the adjustment stores by. Zero is the boundary: one cent above it is
// already the manager's.
TEST(PaymentLedgerWindows, OwedToBySign)
{
    EXPECT_EQ(Ledger::OwedTo(Money("0.01")), M);
    EXPECT_EQ(Ledger::OwedTo(Currency()), P) << "0 counts as the player's";
    EXPECT_EQ(Ledger::OwedTo(Money("-150")), P);
}

} // namespace
