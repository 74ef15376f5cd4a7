#pragma once

#include "platform/recordset/Connection.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

namespace Corbalt {

// The book's one rule of whether a game has started, shared by the game status question and by
// taking started games off the board: the server's clock in the server's zone, game times "ET"
// in Eastern time and others in that zone, an empty time as "23:59 ET", an unreadable one as
// 23:59 local, and the start counted from "AutoInactivateDelayMin" minutes later.
class GameStartRule
{
public:
    // Reads the delay setting, the server's clock and its zone once, for many games.
    static GameStartRule Read(const Platform::Connection &connection);

    // Whether the game of that date (a date value or "12/14/2026") and time text has started.
    // A game without a readable date has not.
    bool Started(const QVariant &gameDate, const QString &gameTime) const;

    const QDateTime &Now() const { return m_now; }
    qint64 DelayMinutes() const { return m_delayMinutes; }

    // The time text a game without one counts with.
    static QString EmptyTime() { return QStringLiteral("23:59 ET"); }

private:
    QDateTime m_now;
    QTimeZone m_serverZone;
    qint64 m_delayMinutes = 0;
};

} // namespace Corbalt
