#pragma once

// The two exposure layouts. Each walks the rows game block by game block, a season band or
// heading whenever the "Season" text changes, an away, a home and (with ties) a tie line per
// game, and two notes at the end.

#include "platform/recordset/Recordset.h"
#include "reports/ReportVariant.h"
#include "reports/exposure/ExposureGame.h"

#include <QDate>
#include <QStringList>

namespace Corbalt::Reports::Exposure {

// The worksheet "Exposure Report", nine columns, portrait.
void WriteExposureExcel(ExposureRun &run, const ReportControl &control, ReportSheet &sheet, Platform::Recordset &rows);
// The title rows and column headings from row 1; leaves row on 6.
void WriteExposureHeadings(ReportSheet &sheet, qint32 &row, const QString &reportName, const QString &dateRange);
// Widths, alignments and number formats once every game is written (rows 5 to lastRow).
void SetExposureColumnFormats(ReportSheet &sheet, qint32 lastRow, qint16 columnCount);

// The fixed-width text: every game line 169 characters.
void WriteExposureText(ExposureRun &run, const ReportControl &control, ReportTextFile &file, Platform::Recordset &rows);
// The four heading lines above a season's games.
void WriteExposureTextHeader(ReportTextFile &file);
// The away (side 1), home (side 0) or tie (side 2) line of the run's game.
QString ExposureTextLine(const ExposureGame &game, int side);

// "Notes:" and the two notes below the games.
const QStringList &ExposureNotes();
// "Game Dates: 1/1/1900 - 12/31/2100", M/d/yyyy whatever the locale.
QString ExposureDateRangeText(const QDate &start, const QDate &end);
// The game's joined date and time as "mm/dd/yyyy" or "h:mm AMPM"; a text that is no date as it is.
QString FormatGameDateTime(const QString &gameDateTime, const QString &pattern);
// "o" or "u" in front of a total that is neither empty nor "OFF".
QString TotalText(const QString &prefix, const QString &total);

} // namespace Corbalt::Reports::Exposure
