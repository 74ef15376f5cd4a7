#include "business/settlement/Pricing_p.h"

#include "common/Conversion.h"
#include "common/RuntimeErrors.h"

namespace Corbalt::Settlement {

namespace {

using detail::kHundred;

// The stake priced at an American odds text. Fractional odds other than "1/1" read as their
// leading number.
Exact americanPayout(const QString &odds, const Exact &stake)
{
    if (odds.toUpper() == QLatin1String("EVEN") || odds == QLatin1String("1/1") || odds.isEmpty())
        return stake;
    const Exact v = Exact::Number(odds);
    if (v.Sign() < 0)
        return stake * kHundred / v.Abs();
    if (v.Sign() > 0)
        return stake * v / kHundred;
    detail::FailPayout(); // "OFF": no price
}

// The row a parlay or teaser is priced from once its No Action picks took teams off. A parlay
// takes the row of its own sport (or of none, as its own) before any other of its bet type.
const CustomBetRow *reducedRowFor(int teams, const CustomBetRow &own, const PricingBook &book)
{
    const CustomBetRow *otherSport = nullptr;
    for (const CustomBetRow &row : book.customBets) {
        if (teams == 1) {
            if (row.teams == 1 && row.odds == QLatin1String("1/1"))
                return &row;
        } else if (own.betType == QLatin1String("Parlay")) {
            if (row.teams != teams || row.betTypeId != own.betTypeId)
                continue;
            if (row.sportId == own.sportId)
                return &row;
            if (!otherSport)
                otherSport = &row;
        } else if (own.betType == QLatin1String("Teaser")) {
            if (row.teams == teams && row.betTypeId == own.betTypeId && !row.points.isEmpty()
                && !own.points.isEmpty() && Conv::Val(row.points) == Conv::Val(own.points) && row.sportId
                && own.sportId && *row.sportId == *own.sportId)
                return &row;
        } else if (row.customBetId == own.customBetId) {
            return &row;
        }
    }
    return otherSport;
}

// A live spread or total part that carries a vig or bought points: a single pick's own price.
bool pricesSinglePick(const PricedPart &part)
{
    return part.selected && !detail::IsNoAction(part)
        && (!Conv::Trim(part.price).isEmpty() || !Conv::Trim(part.buyPoints).isEmpty());
}

bool boughtPoints(const PricedPart &part) { return Conv::Val(part.buyPoints) != 0 && !detail::IsNoAction(part); }

// A vig other than the standard -110 on a live part.
bool specialVig(const PricedPart &part)
{
    return part.selected && !detail::IsNoAction(part) && !part.price.isEmpty()
        && (part.price.toUpper() == QLatin1String("EVEN") || Conv::Val(part.price) != -110);
}

} // namespace

namespace detail {

Exact PointSpreadPayout(const PricingWager &wager, const PricingBook &book)
{
    RequireResult(wager);
    const CustomBetRow *own = book.FindCustomBet(wager.customBetId);
    if (!own)
        FailPayout();
    if (own->betType == QLatin1String("Reverse")) {
        // The player's own reverse vig would replace the row's; neither changes a reverse's payout.
        return ReversePayout(wager, own->teams, book.reverseSetup);
    }

    // The wager's own row prices it while every team is live: another row of the same bet type
    // and count (a second 2-team parlay at other odds) is a different offer.
    int teams = own->teams;
    const int noAction = wager.result != ResultKind::Lost ? NoActionCount(wager) : 0;
    const CustomBetRow *row = own;
    if (noAction != 0) {
        teams -= noAction;
        if (teams <= 0)
            return Exact();
        row = reducedRowFor(teams, *own, book);
        if (!row)
            FailPayout();
    }
    teams = row->teams;
    QString odds = Conv::Trim(row->odds);
    const Exact stake = Exact::FromCurrency(wager.wagerAmt);

    if (teams == 1) {
        for (const PricedPick &pick : wager.picks) {
            const PricedPart *part = pricesSinglePick(pick.spread) ? &pick.spread
                : pricesSinglePick(pick.total)                     ? &pick.total
                                                                   : nullptr;
            if (part) {
                odds = GetBuyPointsVig(part->price, part->buyPoints, part->buyPointsPrice);
                break;
            }
        }
        // A parlay down to one pick pays even money to a player with his own parlay vig.
        QString vig;
        if (BetTypeIsParlay(wager.betType) && GetPlayerVig(wager, wager.betType, vig))
            odds.clear();
        return americanPayout(odds, stake);
    }

    QString vig;
    const bool ownVig = GetPlayerVig(wager, own->betType, vig);
    const bool vigsCount = own->betType == QLatin1String("Parlay") && !book.ignoreVigOnParlays && !ownVig;
    for (const PricedPick &pick : wager.picks) {
        if (boughtPoints(pick.spread) || boughtPoints(pick.total)
            || (vigsCount && (specialVig(pick.spread) || specialVig(pick.total)))) {
            return GuardPayout([&] { return MoneyLinePayout(wager); });
        }
    }
    const qsizetype slash = odds.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const Exact x = Exact::Number(Conv::Trim(odds.left(slash)));
        const Exact y = Exact::Number(Conv::Trim(odds.mid(slash + 1)));
        return stake * x / y;
    }
    return americanPayout(odds, stake);
}

Exact SpreadAndMoneyLinePayout(const PricingWager &wager, const PricingBook &book)
{
    for (const PricedPick &pick : wager.picks) {
        if (!Conv::Trim(pick.moneyLine.price).isEmpty() && !IsNoAction(pick.moneyLine))
            return GuardPayout([&] { return MoneyLinePayout(wager); });
    }
    return GuardPayout([&] { return PointSpreadPayout(wager, book); });
}

Exact FuturePayout(const PricingWager &wager)
{
    if (!wager.picks.isEmpty() && IsNoAction(wager.picks.first().spread))
        return Exact();
    for (const PricedPick &pick : wager.picks) {
        const QString odds = Conv::Trim(pick.spread.line);
        if (odds.isEmpty())
            continue;
        const qsizetype slash = odds.indexOf(QLatin1Char('/'));
        if (slash < 0)
            RuntimeError::Raise(RuntimeError::InvalidProcedureCall, kPayoutSource);
        const Exact x = Exact::Number(Conv::Trim(odds.left(slash)));
        const Exact y = Exact::Number(Conv::Trim(odds.mid(slash + 1)));
        return Exact::FromCurrency(wager.wagerAmt) * (x / y);
    }
    return Exact();
}

} // namespace detail

Currency ComputePointSpreadPayout(const PricingWager &wager, const PricingBook &book)
{
    return detail::GuardPayout([&] { return detail::PointSpreadPayout(wager, book).ToCurrency(2); });
}

Currency ComputeSpreadAndMoneyLinePayout(const PricingWager &wager, const PricingBook &book)
{
    return detail::GuardPayout([&] { return detail::SpreadAndMoneyLinePayout(wager, book).ToCurrency(2); });
}

Currency ComputeFuturePayout(const PricingWager &wager)
{
    return detail::GuardPayout([&] { return detail::FuturePayout(wager).ToCurrency(2); });
}

Currency ComputePayout(const PricingWager &wager, const PricingBook &book)
{
    using namespace detail;
    return GuardPayout([&]() -> Currency {
        if (wager.customBetId == 0)
            return Currency();
        RequireResult(wager);
        // No Action pays nothing beyond the stake, however the parts would price.
        if (wager.result == ResultKind::NoAction)
            return Currency();
        const QString betType = Conv::Trim(wager.betType);
        if (wager.result == ResultKind::Lost) {
            if (BetTypeIsParlay(betType))
                return ComputePayoutWithPlayerParlayVig(wager);
            if (Conv::InStr(QStringLiteral("Round Robin*Reverse*If Win Wager*If Action Wager"), betType) == 0)
                return Currency();
        }

        const CustomBetRow *own = book.FindCustomBet(wager.customBetId);
        Exact payout;
        if (Conv::Left(betType, 2) == QLatin1String("If")) {
            if (!own)
                FailPayout();
            payout = IfWagerPayout(wager, own->teams);
        } else if (betType == QLatin1String("Reverse")) {
            // By its setup in every style: the multiplied odds of a "Money Line" season would
            // price a lost reverse as a won parlay.
            if (!own)
                FailPayout();
            payout = ReversePayout(wager, own->teams, book.reverseSetup);
        } else {
            const QString style = PayoutBetStyle(wager.seasonId, wager.seasonBetStyle);
            if (style == QLatin1String("Point Spread & Money Line"))
                payout = GuardPayout([&] { return SpreadAndMoneyLinePayout(wager, book); });
            else if (style == QLatin1String("Point Spread"))
                payout = GuardPayout([&] { return PointSpreadPayout(wager, book); });
            else if (style == QLatin1String("Money Line"))
                payout = GuardPayout([&] { return MoneyLinePayout(wager); });
            else if (style == QLatin1String("Future"))
                payout = GuardPayout([&] { return FuturePayout(wager); });
        }
        return payout.ToCurrency(2);
    });
}

} // namespace Corbalt::Settlement
