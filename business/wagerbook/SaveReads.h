#pragma once

#include "business/settlement/PricingInput.h"
#include "platform/recordset/Connection.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace Corbalt {

// What one save of the wager collection reads once and hands down to the checks and the pricing
// that would each read it again: the book's setup (custom bets, reverse setup, manager settings)
// as read when the save begins, and each player's row as first read in it. Where it holds
// nothing, a check reads for itself, as it does outside a save. A player's balance is never kept:
// each credit check reads it when it checks.
struct SaveReads
{
    // Null when the book could not be read.
    const Settlement::PricingBook *book = nullptr;

    // The custom bet with its bet type as the book read it; null when it is not there.
    const Settlement::CustomBetRow *CustomBet(qint32 customBetId) const
    {
        return book ? book->FindCustomBet(customBetId) : nullptr;
    }

    struct Player
    {
        bool found = false;
        QVariant creditLimit; // as stored
        QVariant wagerLimit;
        QString parlayVig;    // trimmed
        QString reverseVig;
    };
    QHash<qint32, Player> players;

    // The player's row (CPlayer::GetPlayers), kept in reads when given and read only when it does
    // not hold it yet. A failed read is raised as GetPlayers raises it, and nothing is kept.
    static Player ReadPlayer(const Platform::Connection &connection, qint32 playerId, SaveReads *reads);
};

} // namespace Corbalt
