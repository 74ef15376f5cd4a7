#pragma once

// The account detail report: its query, its writers and its registration.
//
// Parameters: 0 the grouping ("Player", "Season", "Wager Result", "Bet Type", "Season & Player"
// or "None (Raw Data)"), then the filters of AcctDetailFilterClause (ReportFilters.h).

#include "reports/ReportControl.h"
#include "reports/ReportVariant.h"

namespace Corbalt::Reports {

inline const QString kAcctDetailIdentifier = QStringLiteral("QZXBAcctDetailRpt.XBAcctDetailRpt");

// Registers the control with ReportRegistry::Instance().
void RegisterAcctDetailReport();

namespace AcctDetail {

// The report's statement: one row per wager, with its year and sport as WagerSeason reads them,
// 18 columns for "Player" and 17 for the other groupings. An unknown grouping
// gives an empty statement, which the run refuses. A filter parameter it cannot read throws.
ReportQuery BuildAcctDetailSQL(const ReportControl &control);

// The writer the run calls with the text of Parameter(0).
void WriteReport(ReportOutput &output, const QString &sGrouping);

// The grouped layouts ("Player", "Season", "Wager Result", "Bet Type", "None (Raw Data)"):
// a workbook for "EXCEL", the text file for any other format.
void WriteAcctDetail(ReportOutput &output, const QString &sGrouping);
// "Season & Player".
void WriteSeasonPlayerDetail(ReportOutput &output);

// The bet type as the text files show it: "6 point teaser (3 teams)" as "6p/3t Teaser",
// " round robin" as " RR", an if-wager as "If Action" or "If Win".
QString ShortBetType(const QString &sBetType);

} // namespace AcctDetail
} // namespace Corbalt::Reports
