#pragma once

// The hot game report (XBHotGameRpt): for a range of game dates, every picked side with the
// number of wagers on it, grouped by bet type, and below each the last four moves of its game's
// line for the period.

#include "reports/ReportVariant.h"

#include <QString>
#include <QList>

namespace Corbalt::Reports {
class ReportControl;
}

namespace Corbalt::Reports::HotGame {

inline constexpr const char *kClassIdentifier = "QZXBHotGameRpt.XBHotGameRpt";
inline constexpr const char *kProcedureName = "spHotTeamRpt";

void RegisterHotGameReport();

// Appends "BetTypes" (Parameter(0)), "StartGameDate", "EndGameDate" (Parameter(1)), "Periods"
// (Parameter(2)) and "Seasons" (Parameter(3); any -99 asks for all). Each list is whole numbers
// joined by "," (blanks around them allowed), passed on as "1,2"; empty for all. Anything else
// throws CorbaltError 99 "Could not set parameters.".
void SetHotGameParameters(const ReportControl &control, ProcedureCall &call);

// The numbers of a list parameter; false for a text that is not such a list.
bool ParseNumberList(const QString &text, QList<qint32> &numbers);

// The procedure: per bet type (the custom bet's description), game, period and picked side (the
// team, "Tie", "Over" or "Under") the number of wagers, within the dates (both days included);
// a bet type's rows together, the most wagered first.
Platform::Recordset spHotTeamRpt(const Platform::Connection &connection, const ProcedureCall &call);

// "EXCEL" the workbook, "TEXT" the text file (registered formats only: "HTML" is refused).
void WriteHotGameReport(ReportOutput &output);

} // namespace Corbalt::Reports::HotGame
