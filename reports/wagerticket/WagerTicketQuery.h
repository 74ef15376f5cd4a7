#pragma once

// The wager tickets report's statement and the fixed parts of its sheet.
//
// Parameters: 0 the grouping ("Player", "Wager Result", "Bet Type" or "Season"), then the filters
// of WagerTicketFilterClause (ReportFilters.h), 7 being a list of wager ids.

#include "reports/ReportControl.h"
#include "reports/ReportVariant.h"

namespace Corbalt::Reports::WagerTicket {

inline const QString kWagerTicketIdentifier = QStringLiteral("QZXBWagerTicketRpt.XBWagerTicketRpt");

// One row per pick record of every wager, a wager's rows together by game date and time text (under
// "Season" a wager of two seasons or sports is two runs of rows): 51 columns for "Player"
// (with "Overpayment" at position 4), 50 for the others. Any other grouping gives an empty
// statement, which the run refuses. A filter parameter it cannot read throws.
ReportQuery BuildWagerTicketSQL(const ReportControl &control);

// Puts each wager's rows of one game date in the order of their games' time of day
// (GameTimeOrderOf: the boards' order), which the statement cannot give, and stands on the first.
void ArrangeTicketRows(Platform::Recordset &rows, const QString &sGrouping);

// The position of the first shown field ("Wager ID") of a grouping: 39 for "Player" and
// "Season", 38 for the others.
qint16 FirstShownField(const QString &sGrouping);

// Title, subtitle and an empty merged band over the shown columns, an empty row, then the
// heading row ("Year" headed "Season", "Sport" not headed); print titles to the heading row and
// panes frozen below it. lRow ends below the heading row.
void WriteTicketHeadings(ReportSheet &sheet, qint32 &lRow, const QString &sTitle, const Platform::Recordset &rows,
                         qint16 iFirstField, const QString &sSubTitle, qint16 iLastCol);
// Alignment, widths and number formats from lFirstRow (0: the heading row, 5) to lLastRow.
void FormatTicketColumns(ReportSheet &sheet, const Platform::Recordset &rows, qint32 lLastRow, qint16 iFirstField,
                         qint16 iLastCol, qint32 lFirstRow = 0);

} // namespace Corbalt::Reports::WagerTicket
