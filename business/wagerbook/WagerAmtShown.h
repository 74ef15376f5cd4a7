#pragma once

// The figure every list and report shows under "Wager Amt": the amount the wager was placed with.
// A lost reverse, if-wager or round robin, and a lost parlay at the player's own parlay vig, keep
// in WagerAmt what the player owes (more than he staked) and the stake in OrigWagerAmt; the
// amount owed is the wager's balance, not its Wager Amt. Written out here alone (the reports take
// it without the business library).

#include <QString>

namespace Corbalt::WagerAmtShown {

// The SQL expression of the figure over a wager (alias `wager`), its result's name (the
// expression `result`), its bet type row (alias `betType`, table BetType) and its player (alias
// `player`).
inline QString Expression(const QString &wager, const QString &result, const QString &betType, const QString &player)
{
    return QStringLiteral("CASE WHEN %2 = 'Player Lost' AND (%3.BetType IN ('Reverse', 'Round Robin', 'If Win Wager', "
                          "'If Action Wager') OR (%3.BetType = 'Parlay' AND COALESCE(%4.ParlayVig, '') <> '')) "
                          "THEN %1.OrigWagerAmt ELSE %1.WagerAmt END")
        .arg(wager, result, betType, player);
}

} // namespace Corbalt::WagerAmtShown
