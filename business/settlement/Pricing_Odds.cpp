/*
 * Turns American prices into decimal factors and prices a money-line wager by multiplying the
 * factors of its parts. A spread or total price is first adjusted for bought points, then read as
 * a factor per unit staked. The product times the stake, less the stake, is the winnings. The
 * arithmetic stays in Exact until the public entry rounds it to cents inside the guard.
 */
#include "business/settlement/Pricing_p.h"

#include "common/Conversion.h"
#include "common/RuntimeErrors.h"

#include <limits>

namespace Corbalt::Settlement {

namespace {

using detail::kHundred;
const Exact kOne = Exact::FromInteger(1);

// A figure of the bought-points scale, which stored setups keep in 16 bits.
bool fitsSixteenBits(int value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// The factor of a spread or total part: its vig, after bought points when points were bought.
Exact partFactor(const PricedPart &part)
{
    const QString vig = Conv::Val(part.buyPoints) > 0
        ? GetBuyPointsVig(part.price, part.buyPoints, part.buyPointsPrice)
        : part.price;
    return DecimalFactor(Exact::Number(vig)); // blank and "EVEN" read 0: even money
}

} // namespace

namespace detail {

void RequireResult(const PricingWager &wager)
{
    if (wager.result == ResultKind::Ungraded)
        RuntimeError::Raise(RuntimeError::InvalidUseOfNull, kPayoutSource);
}

Exact MoneyLinePayout(const PricingWager &wager)
{
    RequireResult(wager);
    const bool lost = wager.result == ResultKind::Lost;
    Exact factor = kOne;
    for (const PricedPick &pick : wager.picks) {
        // A lost wager multiplies its No Action parts in as well; otherwise a No Action part
        // leaves the factor as it is.
        if (lost || !IsNoAction(pick.moneyLine)) {
            const Exact v = Exact::Number(pick.moneyLine.price);
            if (!v.IsZero())
                factor = factor * DecimalFactor(v);
            else if (Conv::Trim(pick.moneyLine.price).toUpper() == QLatin1String("EVEN"))
                factor = factor * Exact::FromInteger(2);
            // A blank or "OFF" money line adds nothing.
        }
        // The blank-line test leaves out a part that was not picked: its blank vig would read as
        // even money and double the factor.
        for (const PricedPart *part : {&pick.spread, &pick.total}) {
            if ((lost || !IsNoAction(*part)) && !Conv::Trim(part->line).isEmpty())
                factor = factor * partFactor(*part);
        }
    }
    const Exact stake = Exact::FromCurrency(wager.wagerAmt);
    return stake * factor - stake;
}

} // namespace detail

// The stake is included: +150 gives 2.5, -200 gives 1.5 and 0 gives 2.
Exact DecimalFactor(const Exact &v)
{
    if (v.Sign() > 0)
        return kOne + v / kHundred;
    if (v.Sign() < 0)
        return kOne + kHundred / v.Abs();
    return Exact::FromInteger(2);
}

QString GetBuyPointsVig(const QString &sVigAmt, const QString &sBuyPoints, const QString &sBuyPointsPrice)
{
    const QString unchanged = Conv::Trim(sVigAmt);
    const double points = Conv::Val(sBuyPoints);
    if (points == 0)
        return unchanged;
    try {
        const double v = Conv::Val(sVigAmt);
        // Prices are added as distances from even money. Half a point at -110 on a vig of -110
        // gives -10 and -10, so -20, written back as -120.
        const double base = v == 0 ? 0 : v <= -100 ? v + 100 : v >= 100 ? v - 100 : v;
        const double price = Conv::Val(sBuyPointsPrice);
        const double cost = price < 0 ? (points / 0.5) * (price + 100) : price > 0 ? (points / 0.5) * (price - 100) : 0;
        const int total = int(Conv::CInt(base)) + int(Conv::CInt(cost));
        if (!fitsSixteenBits(total))
            return unchanged;
        if (total == 0)
            return QStringLiteral("EVEN");
        const int vig = total < 0 ? total - 100 : total + 100;
        // A total within range can still leave it here: 32700 would become 32800.
        if (!fitsSixteenBits(vig))
            return unchanged;
        return QString::number(vig);
    } catch (const CorbaltError &) {
        return unchanged; // a figure beyond 16 bits
    }
}

Currency ComputeMoneyLinePayout(const PricingWager &wager)
{
    return detail::GuardPayout([&] { return detail::MoneyLinePayout(wager).ToCurrency(2); });
}

} // namespace Corbalt::Settlement
