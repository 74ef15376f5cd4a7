#pragma once

// The exposure report (XBExposureRpt): per season, every game and period with pending straight
// wagers, its current money lines, spread and total, and what the book would pay on each side.

#include "reports/ReportVariant.h"

namespace Corbalt::Reports {
class ReportControl;
}

namespace Corbalt::Reports::Exposure {

inline constexpr const char *kClassIdentifier = "QZXBExposureRpt.XBExposureRpt";
inline constexpr const char *kProcedureName = "spExposureRpt";

// Registers the control and its query procedure with the report registry.
void RegisterExposureReport();

// Appends "PlayerID" (Parameter(0), 0 for all), "SeasonID" (Parameter(1), 0 for all: empty or
// -99) and "StartGameDate", "EndGameDate" (Parameter(2)). Numbers are read by their leading
// digits ("12abc" is 12); a range that is not one throws CorbaltError 99 "Could not set
// parameters.".
void SetExposureParameters(const ReportControl &control, ProcedureCall &call);

// The procedure: one row per game, period and picked side of the pending straight wagers of the
// call's player and season on games within the dates (both days included), with the game's
// current lines, what the book would pay if the side won (TotalPayout: each wager's stake plus
// its payout at its pick's stored price, priced as grading prices it) and the number of its
// wagers. Seasons by name, then game date, time (GameTimeOrderOf: the boards' order), game and
// period; the rows of one game and period adjacent. A wager that cannot be priced stops the report (CorbaltError 99, naming it).
Platform::Recordset spExposureRpt(const Platform::Connection &connection, const ProcedureCall &call);

// The writer: "EXCEL" (exactly) the workbook, any other format the text file.
void WriteExposureReport(ReportOutput &output);

} // namespace Corbalt::Reports::Exposure
