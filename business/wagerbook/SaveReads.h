#pragma once

#include "platform/recordset/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace Corbalt {

class KeptSetup; // KeptSetup.h

// What one save of the wager collection reads once and hands down to the checks that would each
// read it again (the wager's checks, the picks' checks before the write, the pricing): the book's
// setup as read when the save begins, and each player's row as first read in it. Where it holds
// nothing, a check reads for itself, as it does outside a save. A player's balance is read with
// his row and serves the first credit check after that read alone: each later check reads it
// again.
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
    // The connection's setup kept between saves, checked when this save began; null when its marks
    // could not be read.
    KeptSetup *kept = nullptr;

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
        // His balance with his pending wagers (vPlayerBalanceDueIncludingPending), read with the
        // row; taken by the first credit check.
        struct Balance
        {
            QVariant recipient;
            QVariant due;
        };
        std::optional<Balance> balance;
    };
    QHash<qint32, Player> players;

    // The player's row with his balance, kept in reads when given and read only when it does not
    // hold it yet. A failed read is raised as CPlayer::GetPlayers raises it, and nothing is kept.
    static Player ReadPlayer(const Platform::Connection &connection, qint32 playerId, SaveReads *reads);
    // The sport of the season (CSport::GetSportBySeasonID), from the kept setup when this save
    // has one, read and kept there when it does not hold it yet; raised as CSport raises.
    QString SportOfSeason(const Platform::Connection &connection, qint32 seasonId) const;
    // The balance read with the player's row, once: the next call finds none.
    std::optional<Player::Balance> TakeBalance(qint32 playerId);
};

} // namespace Corbalt
