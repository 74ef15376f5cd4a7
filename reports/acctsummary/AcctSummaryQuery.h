#pragma once

// The account summary statement: one row per group (a player, a bet type, a season, a season and
// player, or a bet type and player) with the thirteen measures, every value bound.

#include "platform/recordset/SqlDialect.h"
#include "reports/ReportVariant.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace Corbalt::Reports {

class ReportControl;

namespace AcctSummary {

// The grouping words of Parameter(0).
inline const QString kByPlayer = QStringLiteral("Player");
inline const QString kByBetType = QStringLiteral("Bet Type");
inline const QString kBySeason = QStringLiteral("Season");
inline const QString kBySeasonPlayer = QStringLiteral("Season & Player");
inline const QString kByBetTypePlayer = QStringLiteral("Bet Type & Player");
inline const QString kRawData = QStringLiteral("None (Raw Data)");

// The thirteen measures, in the order of the row.
const QStringList &MeasureNames();

// What the report's parameters say, as text (an unset one is empty).
struct AcctSummaryParameters
{
    QString grouping;   // 0
    QString players;    // 1: PlayerIDs, comma list
    QString seasons;    // 2: SeasonIDs, -99 parlay cards and -96 teaser cards among them
    QString gameDates;  // 3: "start,end", either side may be empty
    QString wagerDates; // 4: the same, on the day a wager was taken
    QString betTypes;   // 5: CustomBetIDs
    QString extra;      // 6: the slot past the report's six; read by IncludeOverpaymentPlayers
    bool overpaymentsExist = false;

    static AcctSummaryParameters Of(const ReportControl &control);
};

// A clause of SQL and the values of its placeholders, in order.
struct SqlClause
{
    QString sql;
    QVariantList values;
};

// The filter of the main query (subQuery false: W, P, Sch, PK) or of a measure's sub-select
// (W2, P2, Sch2, PK2): empty without any filter, else " WHERE " and the conditions. A list that is
// not a comma list of whole numbers, or a date that is not M/d/yyyy, throws CorbaltError 99
// "Could not set parameters.".
SqlClause BuildAcctSummaryWhere(const AcctSummaryParameters &parameters, bool subQuery);

// The whole statement; an empty one for a word that is none of the five groupings.
ReportQuery BuildAcctSummarySQL(const AcctSummaryParameters &parameters, const Platform::SqlDialect &dialect);

// The measures over the distinct wagers the filter passes, with no group key: the grand total of
// the season groupings, where a wager with picks in several seasons is in several rows.
ReportQuery BuildAcctSummaryGrandTotalSQL(const AcctSummaryParameters &parameters);

// Whether a player's overpayment may be added to the balance due; debitsCreditsExcluded tells the
// writers to print that it is left out.
bool IncludeOverpaymentPlayers(const AcctSummaryParameters &parameters, bool &debitsCreditsExcluded);

} // namespace AcctSummary
} // namespace Corbalt::Reports
