/*
 * Works out the amounts stored with a graded wager and what becomes of money already paid on it.
 * StakeToPrice comes first and gives the stake to price from; WagerAmountsToWrite then turns the
 * payout into columns and decides whether the recorded payment stands. When it does not,
 * PaidToDebitCredit gives the signed amount to move, and the two text routines explain the move to
 * the clerk.
 */
#include "business/settlement/WagerAmounts.h"

#include "business/settlement/Pricing_p.h"
#include "business/wagerbook/PaymentLedger.h"

#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt::Settlement {

namespace {

// Money as stored or as typed; nullopt for Null, blank or a text that is no amount.
std::optional<Currency> AmountOf(const QVariant &value)
{
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    const QString text = Variant::TrimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    return Currency::FromText(text);
}

} // namespace

// Only the answer of GetPlayerVig counts here; the vig itself is not used. A parlay without a
// player's vig therefore does not restore its stake.
bool RestoresStake(const PricingWager &wager)
{
    const QString betType = Conv::Trim(wager.betType);
    if (Conv::Left(betType, 2) == QLatin1String("If") || betType == QLatin1String("Reverse")
        || betType == QLatin1String("Round Robin"))
        return true;
    QString vig;
    return detail::BetTypeIsParlay(betType) && GetPlayerVig(wager, betType, vig);
}

// Without this step a regrade would build on its own outcome: a parlay of 100 lost at -120 is
// stored at 120, and pricing it from 120 would give 144.
Currency StakeToPrice(const PricingWager &wager, const QVariant &origWagerAmt)
{
    if (wager.result != ResultKind::Lost || !RestoresStake(wager))
        return wager.wagerAmt;
    const std::optional<Currency> original = AmountOf(origWagerAmt);
    if (!original)
        throw CorbaltError(kPayoutFailed, detail::kPayoutSource,
                           QStringLiteral("The lost wager has no original stake (OrigWagerAmt) to be priced again "
                                          "from."));
    return *original;
}

AmountColumns WagerAmountsToWrite(ResultKind graded, Currency payout, Currency stake, const QVariant &origWagerAmt,
                                  const StoredAmounts *stored)
{
    AmountColumns columns;
    columns.wagerAmt = stake;
    columns.origWagerAmt = stored ? origWagerAmt : QVariant::fromValue(stake);
    columns.payOut = payout;
    // For a parlay lost at -120 on 100 the payout is -120: PayOut becomes 0, OrigWagerAmt 100 and
    // WagerAmt 120.
    if (payout < Currency()) {
        columns.payOut = Currency();
        if (graded != ResultKind::Pending) {
            columns.origWagerAmt = QVariant::fromValue(stake);
            columns.wagerAmt = payout.Abs();
        }
    }
    // Uses the columns as set above, so a payout of 100 on a stake of 110 gives 210. Lost and
    // pending wagers keep the default amount.
    if (graded != ResultKind::Lost && graded != ResultKind::Pending)
        columns.totalPayout = columns.payOut + columns.wagerAmt;
    // A stored Null counts as 0 in these comparisons. The stake is compared for a lost wager only,
    // because its payout is 0 whatever it owes.
    const bool paymentStands = stored && stored->result == graded
        && AmountOf(stored->payOut).value_or(Currency()) == columns.payOut
        && (graded != ResultKind::Lost || AmountOf(stored->wagerAmt).value_or(Currency()) == columns.wagerAmt);
    columns.amtPaid = paymentStands ? stored->amtPaid : Variant::Null();
    return columns;
}

std::optional<Currency> PaidToDebitCredit(const StoredAmounts *stored, const AmountColumns &written)
{
    // A payment that is still in the columns to write was not dropped, so nothing moves.
    if (!stored || !Variant::IsNull(written.amtPaid))
        return std::nullopt;
    const Currency paid = AmountOf(stored->amtPaid).value_or(Currency());
    if (paid == Currency())
        return std::nullopt;
    return stored->result == ResultKind::Won ? paid : Currency() - paid;
}

QString PaidMoveReason(const StoredAmounts &stored, const AmountColumns &written, const QString &storedResultName,
                       const QString &resultName)
{
    // The result is named first, since a changed result usually changes the amounts as well.
    if (storedResultName != resultName)
        return QStringLiteral("now %1, was %2").arg(resultName, storedResultName);
    const auto amount = &PaymentLedger::CommentAmount;
    if (stored.result == ResultKind::Lost)
        return QStringLiteral("owes now %1, was %2")
            .arg(amount(written.wagerAmt), amount(AmountOf(stored.wagerAmt).value_or(Currency())));
    return QStringLiteral("payout now %1, was %2")
        .arg(amount(written.payOut), amount(AmountOf(stored.payOut).value_or(Currency())));
}

// Expects an amount other than zero, as PaidToDebitCredit returns it; its sign tells who had
// received the money.
QString PaidMoveMessage(qint32 wagerId, const QString &reason, Currency toDebitCredit)
{
    return QStringLiteral("Wager ID %1: %2; the %3 paid to the %4 moved to the player's debit/credit.")
        .arg(QString::number(wagerId), reason, PaymentLedger::CommentAmount(toDebitCredit),
             toDebitCredit > Currency() ? QStringLiteral("player") : QStringLiteral("manager"));
}

std::optional<Currency> OwedToDebitCredit(ResultKind result, Currency wagerAmt, Currency payOut, Currency amtPaid)
{
    // The balance counts a won wager's payout less what was paid and a lost wager's paid amount
    // less its stake; the debit/credit takes over the same amount.
    Currency owed;
    // A payout of 100 with 40 paid gives -60; a lost stake of 110 with nothing paid gives 110.
    if (result == ResultKind::Won)
        owed = amtPaid - payOut;
    else if (result == ResultKind::Lost)
        owed = wagerAmt - amtPaid;
    if (owed == Currency())
        return std::nullopt;
    return owed;
}

} // namespace Corbalt::Settlement
