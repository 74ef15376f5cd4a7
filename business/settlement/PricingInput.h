#pragma once

#include "business/datacore/CEnum.h"
#include "common/Currency.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// What pricing and the result rules read of a wager, as plain values. The wager collection fills
// them from its wager and pick records and from one read of the book's custom bets, reverse
// setup and manager settings, so many wagers are priced from one read and a table of cases
// prices a wager without a database. Texts are kept as stored: the rules read numbers out of
// them the way the rest of the system reads texts.
namespace Corbalt::Settlement {

// A stored result as a kind. Ungraded: no result stored (Null or empty). Other: an identifier
// that is none of the four kinds. Pending to NoAction have the values of ResultType.
enum class ResultKind : int { Ungraded = 0, Pending = 1, Won = 2, Lost = 3, NoAction = 4, Other = 5 };

// One part of a pick: the money line, the spread or the total.
struct PricedPart
{
    // The part was chosen: its team or over/under identifier (MoneyLineTeamID, LineTeamID,
    // OverUnderID) reads as a number other than 0.
    bool selected = false;
    // Spread and total: the line text (Line, OUAmt); blank leaves the part out of multiplied
    // odds. For a future, the spread's line holds the fractional odds ("5/2"). Not used for the
    // money line.
    QString line;
    // The price: MoneyLine for the money line, LineVigAmt / OUVigAmt for spread and total.
    QString price;
    // Spread and total: LineBuyPoints / OUBuyPoints and LineBuyPointsPrice / OUBuyPointsPrice as
    // text ("" for Null).
    QString buyPoints;
    QString buyPointsPrice;
    // MoneyLineResultID / LineResultID / OUResultID as a kind (ResultIds::KindOf).
    ResultKind result = ResultKind::Ungraded;
    // MoneyLineOrder / LineOrder / OUOrder: the leg's place in an if-wager; nullopt for Null.
    std::optional<int> order;
    // Money line only: MoneyLineTie reads as non-zero (the draw was taken).
    bool tie = false;
};

// One row of Picks.
struct PricedPick
{
    PricedPart moneyLine;
    PricedPart spread;
    PricedPart total;
};

// One row of CustomBet joined with its BetType.
struct CustomBetRow
{
    qint32 customBetId = 0;
    int teams = 0;      // Teams, Null as 0
    QString odds;       // Odds, trimmed: "6/1", "-110", "EVEN", "1/1"
    QString points;     // Points as text, "" for Null (teaser points)
    QString ouPoints;   // OUPoints as text, "" for Null (a teaser's total points)
    qint32 betTypeId = 0;
    QString betType;    // BetType.BetType, trimmed: "Parlay", "Teaser", "Reverse" ...
    std::optional<qint32> sportId;
    QString vigAmt;     // VigAmt as text, trimmed
    QString description; // Description, trimmed
};

// One row of ReverseSetup whose Category begins with "2-" or "3-".
struct ReverseSetupRow
{
    QString category;    // "2-101": teams, then the counts won, pushed, lost
    QString subCategory; // "Take" or "Pay"
    QString setupValue;  // a multiple of the wager amount, as text
};

// What one read of the book gives for every wager priced after it.
struct PricingBook
{
    // Every CustomBet row with its bet type, ordered by CustomBetID: the wager's own row and
    // the rows a parlay or teaser falls back to when picks are graded No Action.
    QList<CustomBetRow> customBets;
    // The reverse rows ordered by ReverseSetupID (CReverse::GetReverseOdds).
    QList<ReverseSetupRow> reverseSetup;
    // Manager settings, on when the stored number is not 0.
    bool ignoreVigOnParlays = false;
    bool noActionTeaser = false;
    bool parlayTiesLose = false;
    bool teaserTiesPush = false;
    // The manager's ApplyVig, on when it is true or its number is 1 (as the picks' checks read it).
    bool applyVig = false;

    const CustomBetRow *FindCustomBet(qint32 customBetId) const;
};

// One wager with its picks in collection order.
struct PricingWager
{
    qint32 customBetId = 0;                     // CustomBetID, Null as 0
    QString betType;                            // CWager.BetType: the custom bet's bet type name, trimmed
    ResultKind result = ResultKind::Ungraded;   // WagerResultID as a kind
    Currency wagerAmt;                          // WagerAmt, Null as 0
    qint32 playerId = 0;                        // PlayerID
    QString playerParlayVig;                    // Player.ParlayVig, "" when the player has none
    QString playerReverseVig;                   // Player.ReverseVig
    // The season the caller prices in (a season's id or a pseudo-season -96 to -99) and, for a
    // season of the Season table, its bet style name (CSeason::SeasonBetStyle).
    qint32 seasonId = 0;
    QString seasonBetStyle;
    // The picks' season is of the "Future" style (CPicks.BetStyle): one part per pick, the
    // entity in the spread's place.
    bool futurePicks = false;
    QList<PricedPick> picks;
};

// The four WagerResult identifiers of a book. Each is 0 when the table has no such row.
struct WagerResultRow
{
    qint32 wagerResultId = 0;
    QString result; // WagerResult.Result as stored
};

struct ResultIds
{
    qint16 won = 0;
    qint16 lost = 0;
    qint16 noAction = 0;
    qint16 pending = 0;

    // From the WagerResult rows in SortOrder (GetWagerResultID of each kind).
    static ResultIds From(const QList<WagerResultRow> &rows);
    // The kind of a stored result field: Ungraded for Null or empty, Other when its number is none
    // of the four.
    ResultKind KindOf(const QVariant &wagerResultId) const;
    // The identifier of a kind; 0 for Ungraded and Other.
    qint16 IdOf(ResultKind kind) const;
};

} // namespace Corbalt::Settlement
