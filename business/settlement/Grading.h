#pragma once

#include "business/settlement/Pricing.h"
#include "business/settlement/PricingInput.h"
#include "common/CorbaltError.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// Grading over plain values: the result of one pick part against its game's score, the result
// of a whole wager from its parts, and round robins as the sum of their parlays. Nothing here
// reads the database; the wager collection reads the games and scores and calls in.
//
// A part's result is a ResultKind. Other stands for the "no result" a part gets when its team
// is on neither side of the game or its game could not be read: it is stored as 0 and counts
// neither as decided nor as lost, so the wager stays pending.
namespace Corbalt::Settlement {

inline constexpr std::uint32_t kGradingFailed = ObjectError(2008);
inline const QString kUpdateResultsSource = QStringLiteral("Updating Results");
inline const QString kGradeWagerSource = QStringLiteral("Grade Wager");
inline const QString kRoundRobinSource = QStringLiteral("Compute Round Robin Payout");

// The score a part is graded against: the game's row for a full-game wager, the period's row for
// a period wager (a period has no regulation flag; a missing period row is not scored yet).
struct GameScore
{
    qint32 awayTeamId = 0;
    qint32 homeTeamId = 0;
    std::optional<qint64> awayScore; // nullopt: no score yet
    std::optional<qint64> homeScore;
    bool postponed = false;
    bool notRegGame = false;
};

// What decides a level score: the season's Ties and the manager's tie settings.
struct TieRules
{
    bool seasonAllowsTies = false; // money line only
    bool parlayTiesLose = false;
    bool teaserTiesPush = false;
    bool noActionTeaser = false;
};

// Money line: a level score wins the tie pick, loses where the season has ties, loses a parlay
// part when parlay ties lose, and is no action otherwise. The regulation flag plays no part.
ResultKind GetTeamResult(const GameScore &game, qint32 teamId, bool tiePick, const QString &betType,
                         const TieRules &rules);
// Spread: the side's score plus line, teaser points and bought points against the other's.
ResultKind GetSpreadResult(const GameScore &game, qint32 teamId, double line, double buyPoints,
                           double teaserPoints, const QString &betType, const TieRules &rules);
enum class TotalSide { Over, Under, Neither };
// Total: points move the total in the player's favour (down for the over, up for the under).
ResultKind GetOverUnderResult(const GameScore &game, TotalSide side, double total, double buyPoints,
                              double teaserTotalPoints, const QString &betType, const TieRules &rules);
// Future or proposition: won when the entity is the marked winner of its season and date, lost
// when another is, pending while none is.
ResultKind GetFutureResult(bool postponed, std::optional<qint32> markedWinner, qint32 teamId);

// A stored spread or total as a number: "PICK" (any case) is 0. A blank or any other text that
// is not a number throws CorbaltError kGradingFailed naming the column.
double LineValue(const QString &text, const QString &column);

// What one pick is graded against, besides its priced parts.
struct PickGame
{
    qint32 pickId = 0;          // the stored row, 0 for a pick not stored
    qint32 moneyLineTeamId = 0; // MoneyLineTeamID, LineTeamID, OverUnderID as numbers (0: not picked)
    qint32 lineTeamId = 0;
    qint32 overUnderId = 0;
    bool found = false;         // the pick's game was read
    GameScore score;
    bool seasonAllowsTies = false;
    std::optional<qint32> futureWinner; // AwayTeamID of the marked winner of the game's season and date
};

struct GradingRules
{
    qint32 overId = 0;  // OverUnder keys of "Over" and "Under"
    qint32 underId = 0;
    bool parlayTiesLose = false;
    bool teaserTiesPush = false;
    bool noActionTeaser = false;
};

struct WagerGrade
{
    ResultKind result = ResultKind::Pending;
    int decided = 0;  // parts won or no action (the bet-type rules set it as they decide)
    int noAction = 0;
};

// Grades every part of the wager's picks against games (one per pick, same order), writes each
// part's result into wager.picks (Ungraded for a part not picked; a future pick writes only its
// spread's), decides the wager by its bet type and writes that into wager.result too. The bet
// type is wager.betType; the teaser points come from the wager's custom bet in the book. A
// failure (a line that is no number, a round robin that cannot be priced, a reverse outcome the
// setup has no value for) throws CorbaltError
// kGradingFailed; the wager is then left half-graded and the caller must not keep it.
WagerGrade GradeWager(PricingWager &wager, const QList<PickGame> &games, const PricingBook &book,
                      const GradingRules &rules);

// ---- Round robins ----------------------------------------------------------------------------

// One picked side of a round robin: the pick's place in the wager and which of its parts.
struct RoundRobinPart
{
    enum class Kind { MoneyLine, Spread, Total };
    int pick = 0;
    Kind kind = Kind::MoneyLine;
};
// In pick order, and within a pick money line, spread, total.
QList<RoundRobinPart> RoundRobinParts(const PricingWager &wager);
// Every choice of k of n places (0-based), each in order, the choices in lexicographic order: for
// 4 by 2 {0,1} {0,2} {0,3} {1,2} {1,3} {2,3}. k of 0 gives one empty choice, k above n none.
QList<QList<int>> Combinations(int n, int k);
// The net of every k-part parlay of the round robin (k is its custom bet's Points), each at the
// full stake: a parlay with a lost part costs the stake, any other is priced by ComputePayout as
// the first Parlay custom bet of k teams (by CustomBetID; the round robin's own bet when there is
// none). Not rounded beyond each parlay's cents. Raises CorbaltError kPayoutFailed with the source
// "Compute Round Robin Payout".
Currency ComputeRoundRobinPayout(const PricingWager &wager, const PricingBook &book);

struct RoundRobinGrade
{
    ResultKind result = ResultKind::Pending;
    int graded = 0;   // parts won, lost or no action; all parts once decided won
    int noAction = 0; // parts no action; all parts once decided no action
};
// Pending while any part is ungraded; then the sign of the net: lost below 0, no action at 0,
// won above. Raises as ComputeRoundRobinPayout does.
RoundRobinGrade GetRoundRobinResult(const PricingWager &wager, const PricingBook &book);

} // namespace Corbalt::Settlement
