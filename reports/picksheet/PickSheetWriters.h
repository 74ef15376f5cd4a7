#pragma once

// The three pick sheet writers. Each walks the rows from the first to the end, a season block
// whenever the "Season" text changes, and writes every game the inactive rule keeps.

#include "platform/recordset/Recordset.h"
#include "reports/ReportVariant.h"
#include "reports/picksheet/PickSheetRun.h"

#include <QDate>

namespace Corbalt::Reports::PickSheet {

// Fixed-width text: a title, per season a heading and column header, per game an away, a home
// and a tie line under a rule.
void WritePickSheetText(PickSheetRun &run, const ReportControl &control, ReportTextFile &file,
                        Platform::Recordset &rows);
// The five header lines of a season block.
void WritePickSheetTextHeader(const PickSheetRun &run, ReportTextFile &file);

// The worksheet "Pick Sheet".
void WritePickSheetWorkbook(PickSheetRun &run, const ReportControl &control, ReportSheet &sheet,
                            Platform::Recordset &rows);
void SetPickSheetColumns(PickSheetRun &run);
// Writes the heading rows from row on and leaves row on the first row after them (6 from 1).
void WritePickSheetHeadings(const PickSheetRun &run, ReportSheet &sheet, qint32 &row, const QString &title,
                            const QString &subtitle, qint16 columnCount, qint16 headingHeight);
void FormatPickSheetColumns(const PickSheetRun &run, ReportSheet &sheet);
void SetPickSheetColumnWidths(const PickSheetRun &run, ReportSheet &sheet, qint32 lastRow, qint16 columnCount,
                              qint32 firstRow);

// The HTML 4.01 page that reloads itself every minute, written in one piece at the end.
void WritePickSheetHtml(PickSheetRun &run, const ReportControl &control, ReportTextFile &file,
                        Platform::Recordset &rows);

// The writers' step to the next row: a game that ended the rows has left them at their end.
void NextRow(Platform::Recordset &rows);

// The texts of the game's date ("mm/dd/yyyy") and time ("h:mm AMPM"; a time that does not read
// as one as stored; 12:00 AM for none).
QString GameDateText(const QString &gameDateTime);
QString GameTimeText(const QString &gameDateTime);
// The subtitle's dates, M/d/yyyy whatever the locale.
QString ShortDateText(const QDate &date);

} // namespace Corbalt::Reports::PickSheet
