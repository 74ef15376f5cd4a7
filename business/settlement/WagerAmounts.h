#pragma once

#include "business/settlement/PricingInput.h"
#include "common/Currency.h"

#include <QVariant>

#include <optional>

// The amounts a wager's row holds after it is graded and priced, by one rule for the wager's own
// save and for the grading run: the stake it is priced from, the stake and original stake to
// store, the payout, the total payout and what stays of an amount recorded as paid.
namespace Corbalt::Settlement {

// The kinds whose lost wager was stored with what the player owed as its stake: if-wagers,
// reverses, round robins and a parlay at the player's own parlay vig.
bool RestoresStake(const PricingWager &wager);

// The stake the wager is graded and priced from. wager.result is the result stored before this
// grading and wager.wagerAmt the stake held. A lost wager of a restoring kind goes back to
// origWagerAmt; when that is missing the stake cannot be known and CorbaltError kPayoutFailed is
// raised: the wager is not written.
Currency StakeToPrice(const PricingWager &wager, const QVariant &origWagerAmt);

// What the row held before the write; absent for a new wager.
struct StoredAmounts
{
    ResultKind result = ResultKind::Ungraded; // WagerResultID as stored
    QVariant payOut;                          // Null allowed
    QVariant amtPaid;
    QVariant wagerAmt;                        // what a lost wager owes; Null allowed
};

struct AmountColumns
{
    Currency wagerAmt;
    QVariant origWagerAmt; // Currency, or Null as it was
    Currency payOut;
    Currency totalPayout;
    QVariant amtPaid;      // Currency, or Null
};

// The columns to write for a wager graded `graded` and priced `payout` at `stake`. A negative
// payout of a decided wager (the player owes more than the stake) becomes the stake, the stake
// priced moving to OrigWagerAmt; a new wager's OrigWagerAmt is its stake. A pending wager keeps
// its stake and OrigWagerAmt whatever its legs decided so far: the net of a chain
// whose later leg lost first is no amount owed, and the wager risks its stake until it is
// decided; its payout is then 0. The total payout is the stake plus the payout of a wager
// neither lost nor pending. An amount recorded as paid stands while the result and what the
// wager owes (its payout, or its stake when lost) stay as stored; a new wager has none.
AmountColumns WagerAmountsToWrite(ResultKind graded, Currency payout, Currency stake, const QVariant &origWagerAmt,
                                  const StoredAmounts *stored);

// A paid amount the write drops (the wager's result or payout changed) is money that changed hands
// all the same, so it goes to the player's debit/credit rather than out of his balance: what the
// manager paid on a won wager the player now owes back (> 0); what the player paid on any other
// result the manager now holds for him (< 0). None when nothing is dropped.
std::optional<Currency> PaidToDebitCredit(const StoredAmounts *stored, const AmountColumns &written);

// Why a regrade moved a paid amount, in the clerk's words: the result that changed ("now Player
// Lost, was Player Won"), else what the wager owes ("payout now 125.00, was 150.00"; "owes now
// 26.40, was 48.40"). The result names are those of WagerResult.
QString PaidMoveReason(const StoredAmounts &stored, const AmountColumns &written, const QString &storedResultName,
                       const QString &resultName);

// The line that tells the clerk of a move: "Wager ID 7: payout now 125.00, was 150.00; the
// 150.00 paid to the player moved to the player's debit/credit."
QString PaidMoveMessage(qint32 wagerId, const QString &reason, Currency toDebitCredit);

// A wager cleared away with its games leaves its player's balance as it stands: what it still
// owes goes to the debit/credit. A won wager's payout not yet paid the manager owes (< 0), a lost
// wager's stake not yet paid the player owes (> 0); an amount paid beyond them goes back the other
// way. None for a settled wager and for any other result (pending, no action), which owes nothing.
std::optional<Currency> OwedToDebitCredit(ResultKind result, Currency wagerAmt, Currency payOut, Currency amtPaid);

} // namespace Corbalt::Settlement
