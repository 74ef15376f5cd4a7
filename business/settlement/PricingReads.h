#pragma once

#include "business/settlement/PricingInput.h"
#include "platform/recordset/Connection.h"

#include <QString>

// The database reads behind pricing: what the wager collection reads once and prices many wagers
// from. Each raises the read's own CorbaltError; the wager collection passes it on as a payout
// failure.
namespace Corbalt::Settlement {

// Every custom bet with its bet type by CustomBetID, the reverse setup (CReverse::GetReverseOdds)
// and the manager's IgnoreVigOnParlays and NoActionTeaser.
PricingBook ReadPricingBook(const Platform::Connection &connection);
// The WagerResult rows in their SortOrder (CCorbalt::GetData).
QList<WagerResultRow> ReadWagerResultRows(const Platform::Connection &connection);
// Those rows as the four identifiers.
ResultIds ReadResultIds(const Platform::Connection &connection);

struct PlayerVigs
{
    QString parlayVig;  // trimmed, "" when the player has none
    QString reverseVig;
};
// The player's own vigs; none for a player without a row or for id 0 (no query).
PlayerVigs ReadPlayerVigs(const Platform::Connection &connection, qint32 playerId);
// The season's bet style name (CSeason::SeasonBetStyle); "" without a query for ids below 1.
QString ReadSeasonBetStyle(const Platform::Connection &connection, qint32 seasonId);

} // namespace Corbalt::Settlement
