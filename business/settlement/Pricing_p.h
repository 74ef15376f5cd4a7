#pragma once

#include "business/settlement/Pricing.h"

#include "common/CorbaltError.h"

#include <exception>

// The routines of Pricing.h before rounding, so that a payout is rounded once, from its exact
// value, whichever road it took.
namespace Corbalt::Settlement::detail {

// American odds are quoted per hundred.
inline const Exact kHundred = Exact::FromInteger(100);

inline const QString kPayoutSource = QStringLiteral("Compute Payout");

// Raises CorbaltError kPayoutFailed with the fixed message.
[[noreturn]] void FailPayout();

// Runs a payout routine; any failure inside comes out as kPayoutFailed under "Compute Payout"
// with its own description, however deep the routines nest, so that the caller learns the cause
// ("Division by zero") and not only that the payout failed.
template <typename F>
auto GuardPayout(F &&routine)
{
    try {
        return routine();
    } catch (const CorbaltError &e) {
        throw CorbaltError(kPayoutFailed, kPayoutSource, e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kPayoutFailed, kPayoutSource, QString::fromUtf8(e.what()));
    }
}

bool IsNoAction(const PricedPart &part);
// A wager without a stored result cannot be priced (CorbaltError 94 "Invalid use of Null").
void RequireResult(const PricingWager &wager);
bool BetTypeIsParlay(const QString &betType); // the trimmed, lower-cased type occurs within "parlay*"

Exact MoneyLinePayout(const PricingWager &wager);
Exact PointSpreadPayout(const PricingWager &wager, const PricingBook &book);
Exact SpreadAndMoneyLinePayout(const PricingWager &wager, const PricingBook &book);
Exact FuturePayout(const PricingWager &wager);
Exact ReversePayout(const PricingWager &wager, int teams, const QList<ReverseSetupRow> &setup);
Exact IfWagerPayout(const PricingWager &wager, int teams);

} // namespace Corbalt::Settlement::detail
