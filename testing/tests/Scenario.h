#pragma once

#include "platform/recordset/Connection.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace Corbalt::Testing {

// The keys of the book BuildScenarioBook made, for the checks and for whoever carries the book on
// (an export into a second database compares by these).
struct ScenarioBook
{
    int managerId = 0;
    int sportId = 0;
    int seasonId = 0;        // games by dates, halves taken
    int futuresSeasonId = 0; // propositions of the same sport
    int abe = 0, bea = 0, cy = 0; // the players
    // The games: on the first day g1 decided, g2 a push on the spread, g3 a tie, g4 postponed;
    // on the second day g5 and g6. f1 and f2 are the futures propositions.
    QMap<QString, int> games;
    // Custom bets by kind: "Straight", "Future", "Parlay2", "Parlay3", "Teaser", "RoundRobin",
    // "Reverse", "IfWin", "IfAction".
    QMap<QString, int> customBets;
    // The stored wagers by name: "SpreadStraight", "TotalStraight", "MoneyLineStraight",
    // "BoughtPoints", "FirstHalf", "Parlay", "Teaser", "RoundRobin", "IfWin", "IfAction",
    // "Reverse", "Future".
    QMap<QString, int> wagers;
    // What the save said of the wager the credit limit refused.
    QString refusal;
};

inline const QDate kScenarioDay1(2026, 12, 14);
inline const QDate kScenarioDay2(2026, 12, 15);

// Builds the whole book on an empty product database through the business classes, as the
// clerk and the manager would: settings, sport, teams, seasons, custom bets, reverse setup,
// players, games with full-game and first-half lines, the wagers (one refused for credit), the
// scores of every game, and the grading runs. The clock is fixed while it works. Throws
// std::runtime_error naming the step and the messages when a step is refused.
// Board stops before the wagers: the same sport, teams, seasons, custom bets, players, games and
// lines under the same keys, for a second book that takes the first one's wagers in.
enum class ScenarioStage { Board, Settled };
ScenarioBook BuildScenarioBook(const Platform::Connection &connection, ScenarioStage stage = ScenarioStage::Settled);

} // namespace Corbalt::Testing
