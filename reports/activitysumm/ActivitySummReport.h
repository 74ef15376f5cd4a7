#pragma once

// The activity summary report: its statement, the totals by day, month and report period, its
// writers and its registration.
//
// Parameters: 0 the sections ("Grand Total", "Month", "Day", any of them, case-sensitive), 1 the
// date type ("Wager Date", "Game Date"; empty for "Wager Date"), then the filters of
// ActivityFilterClause (ReportFilters.h).

#include "reports/ReportControl.h"
#include "reports/ReportVariant.h"
#include "reports/activitysumm/ActivityCounts.h"

#include <QDate>
#include <QList>

#include <optional>

namespace Corbalt::Reports::ActivitySumm {

inline const QString kIdentifier = QStringLiteral("QZXBActivitySummRpt.XBActivitySummRpt");

// Registers the control with ReportRegistry::Instance().
void RegisterActivitySummReport();

// The column that dates a row: "Wager Date" when Parameter(1) is empty, else its text.
QString DateTypeOf(const ReportControl &control);

// The wagers with a pick the filter passes, added up by day (of the date type's column, in its
// order) and result; "Stake If Lost" adds what each wager counts when lost (CountsOriginalStake,
// decided here per custom bet and player). A day counts a wager once: by wager date the day it
// was taken, by game date each day of its games, whatever seasons they are in; "First In Month"
// marks the rows that count each wager once in its calendar month, "First Row" those that count
// it once in the report period. Without a "Month" or "Day" section the rows are not dated.
// A filter parameter it cannot read throws.
ReportQuery BuildActivitySQL(const ReportControl &control);

// "Inception-To-Date", "As of d", "From d To Date" or "mm/dd/yyyy - mm/dd/yyyy"; an open side is
// 1/1/1900 or 12/31/2100.
QString ReportPeriodCaption(const QDate &start, const QDate &end);

struct ActivityTotals
{
    QList<CCounts> daily;   // in the rows' order, keyed "mm/dd/yyyy"
    QList<CCounts> monthly; // one per calendar month met, keyed by the month's name
    std::optional<CCounts> overall;
    QString reportPeriod;
    // By game date, some wager counts on several days; the writers then say how the sections
    // count.
    bool daysRepeatWagers = false;
};

// Adds the rows into their days, months (only when a "Month" or "Day" section is chosen) and the
// report period. By game date a day counts each wager with a game that day (a wager on two game
// dates counts on both), while a month counts a wager once, as the report period does: so a month adds
// up to the wagers of its games, where its days may add up to more. By wager date each wager
// counts once everywhere. A column the rows lack or a date range it cannot read throws.
ActivityTotals AccumulateActivity(const ReportControl &control, Platform::Recordset &rows, const QString &sDateType);

// The writer the run calls: the totals, then the workbook for "EXCEL" or the text file. A
// failure is shown in a message box and then ends the run.
void WriteActivitySummary(ReportOutput &output);

struct ActivityLayout
{
    QString title;      // ReportName and " Report"
    QString sections;   // Parameter(0)
    QString dateType;
    bool overpaymentsExist = false;
};
void WriteActivityWorkbook(ReportSheet &sheet, const ActivityLayout &layout, const ActivityTotals &totals);
void WriteActivityText(ReportTextFile &file, const ActivityLayout &layout, const ActivityTotals &totals);

inline const QString kActivityNote = QStringLiteral("Note: Totals don't include player debits/credits.");
// Under "Game Date", when a wager counts on several days.
inline const QString kGameDaysNote =
    QStringLiteral("Note: By game date a wager counts on each day of its games and once in each month of them; the "
                   "Grand Total counts it once.");

} // namespace Corbalt::Reports::ActivitySumm
