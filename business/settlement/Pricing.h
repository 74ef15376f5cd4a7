#pragma once

#include "business/settlement/Exact.h"
#include "business/settlement/PricingInput.h"
#include "common/CorbaltError.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// The arithmetic of wager settlement over plain values: result kinds, odds texts, multiplied and
// table odds, bought points, reverses, if-wagers, futures and the payout of any wager. Nothing
// here reads the database; the wager collection gathers the values (PricingInput.h) and calls in.
//
// A payout is what the player wins on top of the stake. Every payout routine returns it rounded
// to cents, a tie to the even cent, from the exact value of its arithmetic; the lost-parlay amount
// alone keeps the precision of money. Payout routines raise CorbaltError kPayoutFailed with the
// source "Compute Payout"; the grading rules raise nothing.
namespace Corbalt::Settlement {

inline constexpr std::uint32_t kPayoutFailed = ObjectError(2005);
QString PayoutFailedMessage();                              // "Payout could not be computed for this wager."

// ---- Result kinds, vig lookups and the teaser no-action rule ---------------------------------

// "Pending", "Player Won", "Player Lost", "No Action"; "" for the other kinds.
QString ResultText(ResultKind kind);
// The identifier of the first row, in the order given (SortOrder), whose trimmed Result is the
// kind's text exactly; 0 when none. A kind outside 1 to 4 matches a blank Result only.
qint16 GetWagerResultID(int kind, const QList<WagerResultRow> &rows);
// The trimmed Result of the row with that identifier; an invalid QVariant when there is none.
QVariant GetWagerResultName(qint16 wagerResultId, const QList<WagerResultRow> &rows);

// The bet style a wager is priced in: "Point Spread & Money Line" for the pseudo-seasons -99 to
// -96, "" for any other id below 1, else the season's own style, trimmed.
QString PayoutBetStyle(qint32 seasonId, const QString &seasonBetStyle);

// The player's own vig for a bet type: the parlay vig when the trimmed, lower-cased bet type
// occurs within "parlay", else the reverse vig when it occurs within "reverse". True, and the
// trimmed vig written to sVig, when there is one; a wager without a player or an empty bet type
// has none.
bool GetPlayerVig(const PricingWager &wager, const QString &betType, QString &sVig);
// A lost parlay costs the player his own parlay vig: -|v| / 100 x the stake; 0 without a vig, with
// "EVEN" or "1/1", or without a player. Rounded to the ten-thousandth of money, not to cents.
Currency ComputePayoutWithPlayerParlayVig(const PricingWager &wager);

// CPicks.Selected: the chosen parts (a future pick counts its one part).
int SelectedParts(const PricingWager &wager);
// CPicks.NoActionCount: the parts graded No Action (a future pick counts its one part).
int NoActionCount(const PricingWager &wager);
// A teaser that has not lost, whose parts all finished won or pushed with at least one pushed, is
// No Action as a whole when the manager says so.
bool IsNoActionTeaser(const QString &betType, ResultKind resultSoFar, int noActionCount, int wonOrNoActionCount,
                      int selectedParts, bool noActionTeaserSetting);

// ---- Odds arithmetic --------------------------------------------------------------------------

// What one unit staked at the American price v returns, stake included: 1 + v/100 above 0,
// 1 + 100/|v| below, 2 (even money) at 0.
Exact DecimalFactor(const Exact &v);
// The vig after buying points, on the scale of distance from even (-110 is -10, +120 is +20):
// each half point costs the distance of its price. "EVEN" when the result is even; the trimmed vig
// unchanged when no points were bought or a figure leaves the 16-bit range.
QString GetBuyPointsVig(const QString &sVigAmt, const QString &sBuyPoints, const QString &sBuyPointsPrice);
// Multiplied odds: the stake times the factor of every priced part, less the stake. Parts graded No
// Action are left out unless the wager lost.
Currency ComputeMoneyLinePayout(const PricingWager &wager);

// ---- Reverses and if-wagers ------------------------------------------------------------------

// "2-101": the number of teams, then the counts won, pushed and lost.
QString ReverseCategory(int teams, int won, int pushed, int lost);
// The multiple of the stake the setup gives a category: minus its Take value when that is not 0,
// else its Pay value. Only the category's own rows are searched; nullopt when it has neither a
// Take nor a Pay row.
std::optional<Exact> GetReverseSetupValue(const QString &category, const QList<ReverseSetupRow> &rows);

struct ReverseGrade
{
    ResultKind result = ResultKind::Pending;
    Exact payout;       // setup value x stake once decided, else 0
    int decided = 0;    // spread and total parts graded won, pushed or lost
    int won = 0;
    int pushed = 0;
    int lost = 0;
    QString error;      // set when the category has no setup rows: the wager stays Pending
};
// Grades a reverse from its spread and total parts (money lines take no part). Decided when every
// one of the custom bet's teams is graded: won for a positive setup value, lost for a negative
// one, No Action for 0. The result is final: the caller records it as it is.
ReverseGrade GradeReverse(const PricingWager &wager, int teams, const QList<ReverseSetupRow> &setup);
// The payout of GradeReverse: 0 while pending, also when the category has no setup rows (the
// grading reports that and keeps the wager pending).
Currency ComputeReversePayout(const PricingWager &wager, int teams, const QList<ReverseSetupRow> &setup);

struct IfWagerGrade
{
    ResultKind result = ResultKind::Pending;
    Exact payout;
    int wonOrPushed = 0; // set to teams when won
    int pushed = 0;      // set to teams when No Action
};
// Walks the legs (every selected part) in the numeric order of their order numbers: a won or
// pending leg adds its winnings at the stake, the first lost leg costs the stake and ends the walk,
// a pushed leg ends it in an "If Win Wager" and is passed over otherwise. A pending leg walked
// keeps the wager Pending, also when a lost leg follows it.
IfWagerGrade GradeIfWager(const PricingWager &wager, int teams);
Currency ComputeIfWagerPayout(const PricingWager &wager, int teams);

// ---- Custom bet odds, futures and the dispatch -----------------------------------------------

// Table odds of the wager's custom bet, with one team fewer for each part graded No Action;
// multiplied odds instead for bought points or special vigs on a parlay; reverses by their setup.
Currency ComputePointSpreadPayout(const PricingWager &wager, const PricingBook &book);
// Multiplied odds when a pick has a live money line, else the custom bet odds.
Currency ComputeSpreadAndMoneyLinePayout(const PricingWager &wager, const PricingBook &book);
// Stake x x / y of the first pick's fractional odds.
Currency ComputeFuturePayout(const PricingWager &wager);
// The payout of any wager but a round robin, by its season's bet style and its bet type.
Currency ComputePayout(const PricingWager &wager, const PricingBook &book);

} // namespace Corbalt::Settlement
