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
    // The teams by name, for the days that follow.
    QMap<QString, int> teams;
    // The next day (PlayScenarioNextDay): what the save said of the round robin one dollar a
    // parlay over what Cy's credit allows.
    QString roundRobinRefusal;
};

inline const QDate kScenarioDay1(2026, 12, 14);
inline const QDate kScenarioDay2(2026, 12, 15);
inline const QDate kScenarioDay3(2026, 12, 16);

// Builds the whole book on an empty product database through the business classes, as the
// clerk and the manager would: settings, sport, teams, seasons, custom bets, reverse setup,
// players, games with full-game and first-half lines, the wagers (one refused for credit), the
// scores of every game, and the grading runs. The clock is fixed while it works. Throws
// std::runtime_error naming the step and the messages when a step is refused.
// Board stops before the wagers: the same sport, teams, seasons, custom bets, players, games and
// lines under the same keys, for a second book that takes the first one's wagers in.
enum class ScenarioStage { Board, Settled };
ScenarioBook BuildScenarioBook(const Platform::Connection &connection, ScenarioStage stage = ScenarioStage::Settled);

// The day after a settled book, through the business classes as the clerk works it: on the
// evening of the second day Abe and Cy are paid their balances (typed payments) and Bea's wins
// and losses are set paid in full; the next morning g6's score is corrected (Foxes 14, Rattlers
// 21) and the day regraded, Abe pays what the correction left him owing (a typed payment of 210),
// and wagers are taken on the third day's games: Cy's "CyStraight" (40 on Bison -2.5, g8), then
// his "RoundRobin3" (3 by 2 on g7, g8, g9) at 21 a parlay refused for credit and at 20
// "RoundRobinNearLimit" taken; Bea's "PendingSpread" (110 on Wolves -3) and Abe's
// "PendingMoneyLine" (100 on Hornets +150), both on g7. Throws as BuildScenarioBook does.
void PlayScenarioNextDay(const Platform::Connection &connection, ScenarioBook &book);

} // namespace Corbalt::Testing
