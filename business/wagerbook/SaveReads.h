#pragma once

#include "platform/recordset/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace Corbalt {

// What one save of the wager collection reads once and hands down to the checks that would each
// read it again (the wager's checks, the picks' checks before the write, the pricing): the book's
// setup as read when the save begins, and each player's row as first read in it. Where it holds
// nothing, a check reads for itself, as it does outside a save. A player's balance is never kept:
// each credit check reads it when it checks.
struct SaveReads
{
    struct CustomBet
    {
        QString betType;     // trimmed
        QString description; // trimmed
        qint32 teams = 0;
    };
    struct ReverseRow
    {
        QString category; // trimmed, as the three below
        QString subCategory;
        QString setupValue;
    };
    // Every custom bet that has a bet type, the reverse setup in key order and the manager's
    // ApplyVig; none when the book could not be read.
    struct Setup
    {
        QHash<qint32, CustomBet> customBets;
        QList<ReverseRow> reverseSetup;
        bool applyVig = false;
    };
    std::optional<Setup> setup;

    // The custom bet as the setup holds it; null when it does not.
    const CustomBet *FindCustomBet(qint32 customBetId) const
    {
        if (!setup)
            return nullptr;
        const auto found = setup->customBets.constFind(customBetId);
        return found == setup->customBets.cend() ? nullptr : &*found;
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
