#pragma once

// Names the book stores and compares as text: a season's bet style, a wager's type and result.

#include <QString>

namespace Corbalt::BookNames {

// Bet styles (Season.BetStyle).
inline const QString kPointSpread = QStringLiteral("Point Spread");
inline const QString kMoneyLine = QStringLiteral("Money Line");
inline const QString kBoth = QStringLiteral("Point Spread & Money Line");
inline const QString kFuture = QStringLiteral("Future");

// A first-half game's teams are named "(1H) ..."; the pattern finds them with LIKE.
inline const QString kFirstHalfPattern = QStringLiteral("(1H)%");

// Wager types.
inline const QString kReverse = QStringLiteral("Reverse");
inline const QString kRoundRobin = QStringLiteral("Round Robin");

// Results.
inline const QString kPlayerLost = QStringLiteral("Player Lost");
inline const QString kPending = QStringLiteral("Pending");

} // namespace Corbalt::BookNames
