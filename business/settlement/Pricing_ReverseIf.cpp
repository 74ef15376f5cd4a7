/*
 * Grades and prices the two kinds of wager whose payout depends on how the legs combine. A reverse
 * counts its won, pushed and lost parts, builds a category from the counts and takes its value
 * from the setup rows. An if-wager walks its legs in the player's order and adds up winnings until
 * a leg stops the chain. Both grades carry an unrounded payout, which the public Compute routines
 * round to cents.
 */
#include "business/settlement/Pricing_p.h"

#include "common/Conversion.h"

#include <algorithm>
#include <vector>

namespace Corbalt::Settlement {

namespace {

using detail::kHundred;

// One selected part of an if-wager, reduced to what the chain needs: its place, what it wins and
// how it ended.
struct Leg
{
    std::optional<int> order;
    Exact multiplier; // winnings per unit staked
    ResultKind result = ResultKind::Ungraded;
};

// Winnings per unit at an American price d: d/100 above 0, 100/|d| below.
Exact winningsPerUnit(const Exact &d) { return d.Sign() > 0 ? d / kHundred : kHundred / d.Abs(); }

Exact moneyLineMultiplier(const PricedPart &part)
{
    const Exact m = Exact::Number(part.price);
    // A zero must not reach winningsPerUnit, which would divide by it.
    if (!m.IsZero())
        return winningsPerUnit(m);
    // "EVEN" pays the stake; "OFF" or a blank price pays nothing.
    return Exact::FromInteger(Conv::Trim(part.price).toUpper() == QLatin1String("EVEN") ? 1 : 0);
}

Exact lineMultiplier(const PricedPart &part)
{
    const Exact d = Exact::Number(GetBuyPointsVig(part.price, part.buyPoints, part.buyPointsPrice));
    return d.IsZero() ? Exact::FromInteger(1) : winningsPerUnit(d); // "EVEN" and a blank vig: even money
}

} // namespace

// Two teams with one won, none pushed and one lost give "2-101".
QString ReverseCategory(int teams, int won, int pushed, int lost)
{
    return QStringLiteral("%1-%2%3%4").arg(teams).arg(won).arg(pushed).arg(lost);
}

std::optional<Exact> GetReverseSetupValue(const QString &category, const QList<ReverseSetupRow> &rows)
{
    // Only the category's own rows: a search running on into the next category would price an
    // outcome by another outcome's row.
    const auto find = [&](const char *subCategory) -> const ReverseSetupRow * {
        for (const ReverseSetupRow &row : rows) {
            if (Conv::Trim(row.category) == category && Conv::Trim(row.subCategory) == QLatin1String(subCategory))
                return &row;
        }
        return nullptr;
    };
    const ReverseSetupRow *take = find("Take");
    const ReverseSetupRow *pay = find("Pay");
    if (!take && !pay)
        return std::nullopt;
    Exact value;
    // A Take value is a loss and turns negative: 1.1 becomes -1.1. Pay is read only when Take is
    // missing or zero, so a row pair with both filled counts as a loss.
    if (take)
        value = -Exact::Number(take->setupValue);
    if (value.IsZero() && pay)
        value = Exact::Number(pay->setupValue);
    return value;
}

ReverseGrade GradeReverse(const PricingWager &wager, int teams, const QList<ReverseSetupRow> &setup)
{
    ReverseGrade grade;
    for (const PricedPick &pick : wager.picks) {
        // The money line is not looked at: a reverse is settled on spreads and totals.
        for (const PricedPart *part : {&pick.spread, &pick.total}) {
            if (!part->selected)
                continue;
            switch (part->result) {
            case ResultKind::Won:
                ++grade.won;
                break;
            case ResultKind::NoAction:
                ++grade.pushed;
                break;
            case ResultKind::Lost:
                ++grade.lost;
                break;
            default:
                // This continues the loop over the parts, so an undecided part is left out of
                // decided and keeps the wager pending below.
                continue; // not decided yet
            }
            ++grade.decided;
        }
    }
    if (grade.decided != teams)
        return grade; // pending
    const QString category = ReverseCategory(teams, grade.won, grade.pushed, grade.lost);
    const std::optional<Exact> value = GetReverseSetupValue(category, setup);
    // Without a price the grade keeps its counts and carries the error; the result and payout are
    // not set, so a caller has to read error before it uses them.
    if (!value) {
        grade.error = QStringLiteral("The reverse setup has no Take or Pay value for the outcome %1, so the "
                                     "wager cannot be graded; it stays pending.")
                          .arg(category);
        return grade;
    }
    // The sign of the setup value alone decides the result: -1.1 at a stake of 100 is Lost with a
    // payout of -110, and a value of 0 is No Action.
    grade.result = value->Sign() > 0 ? ResultKind::Won : value->Sign() < 0 ? ResultKind::Lost : ResultKind::NoAction;
    grade.payout = *value * Exact::FromCurrency(wager.wagerAmt);
    return grade;
}

IfWagerGrade GradeIfWager(const PricingWager &wager, int teams)
{
    std::vector<Leg> legs;
    for (const PricedPick &pick : wager.picks) {
        if (pick.moneyLine.selected)
            legs.push_back({pick.moneyLine.order, moneyLineMultiplier(pick.moneyLine), pick.moneyLine.result});
        for (const PricedPart *part : {&pick.spread, &pick.total}) {
            if (part->selected)
                legs.push_back({part->order, lineMultiplier(*part), part->result});
        }
    }
    // The player's order, by number (10 after 2); legs without a number first, equal numbers in
    // the order of the picks.
    std::stable_sort(legs.begin(), legs.end(), [](const Leg &a, const Leg &b) { return a.order < b.order; });

    const Exact stake = Exact::FromCurrency(wager.wagerAmt);
    IfWagerGrade grade;
    bool pending = false;
    // Each leg risks the same stake. At 110, a leg won at -110 adds 100 and a lost one after it
    // takes 110, so the chain ends at -10 and is Lost. A pending leg is counted as if it won. A No
    // Action leg adds nothing and stops only an "If Win Wager".
    for (const Leg &leg : legs) {
        if (leg.result == ResultKind::Won || leg.result == ResultKind::Pending) {
            grade.payout = grade.payout + leg.multiplier * stake;
            pending = pending || leg.result == ResultKind::Pending;
        } else if (leg.result == ResultKind::Lost) {
            grade.payout = grade.payout - stake;
            break;
        } else if (leg.result == ResultKind::NoAction && wager.betType == QLatin1String("If Win Wager")) {
            break;
        }
    }
    // A pending leg before a lost one can still push and stop an "If Win" chain: not decided yet.
    if (pending) {
        grade.result = ResultKind::Pending;
    } else if (grade.payout.Sign() < 0) {
        grade.result = ResultKind::Lost;
    } else if (grade.payout.IsZero()) {
        grade.result = ResultKind::NoAction;
        grade.pushed = teams;
    } else {
        grade.result = ResultKind::Won;
        grade.wonOrPushed = teams;
    }
    return grade;
}

namespace detail {

// Hands on the payout alone; the reason a reverse could not be priced is found only in the grade.
Exact ReversePayout(const PricingWager &wager, int teams, const QList<ReverseSetupRow> &setup)
{
    return GradeReverse(wager, teams, setup).payout;
}

Exact IfWagerPayout(const PricingWager &wager, int teams) { return GradeIfWager(wager, teams).payout; }

} // namespace detail

Currency ComputeReversePayout(const PricingWager &wager, int teams, const QList<ReverseSetupRow> &setup)
{
    return detail::GuardPayout([&] { return detail::ReversePayout(wager, teams, setup).ToCurrency(2); });
}

Currency ComputeIfWagerPayout(const PricingWager &wager, int teams)
{
    return detail::GuardPayout([&] { return detail::IfWagerPayout(wager, teams).ToCurrency(2); });
}

} // namespace Corbalt::Settlement
