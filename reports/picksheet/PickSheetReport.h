#pragma once

// The pick sheet report (XBPickSheetRpt): the games of one season, or of all, within a range of
// game dates, season by season, with their money lines, spreads and totals per period, as a text
// file, a workbook or an HTML page that reloads itself.

#include "reports/ReportVariant.h"

#include <QString>

namespace Corbalt::Reports {
class ReportControl;
}

namespace Corbalt::Reports::PickSheet {

inline constexpr const char *kClassIdentifier = "QZXBPickSheetRpt.XBPickSheetRpt";
inline constexpr const char *kProcedureName = "spPickSheet";

// Registers the control and its query procedure with the report registry.
void RegisterPickSheetReport();

// Appends the procedure's three parameters: "SeasonID" (one season's key as an integer, Null for
// all seasons: Parameter(0) empty or -99), "StartGameDate" and "EndGameDate" (Parameter(1)).
// A season that is not a whole number, or a range that is not one, throws CorbaltError 99
// "Could not set parameters.".
void SetPickSheetParameters(const ReportControl &control, ProcedureCall &call);

// The procedure: the rows of the games of the call's season and dates (both days included), one
// or more rows per game (one per combination of its period lines), a season's rows together, a
// day's games by their time (GameTimeOrderOf: the boards' order) and a game's rows adjacent.
Platform::Recordset spPickSheet(const Platform::Connection &connection, const ProcedureCall &call);

// Prepares the run and calls the writer of the control's output format.
void WritePickSheet(ReportOutput &output);

} // namespace Corbalt::Reports::PickSheet
