#pragma once

// The routines the report writers build their workbooks with: page setup, borders and colour of
// a block, the cell writer, column letters and numbers, and a field's position in the rows.
// Columns are numbers from 1 or letters ("C"); rows count from 1.

#include "platform/recordset/Recordset.h"
#include "reports/ReportVariant.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace Corbalt::Reports {

// Style bits of WriteExcelCell.
inline constexpr qint32 kStyleBold = 1;
inline constexpr qint32 kStyleUnderline = 4;
inline constexpr qint32 kStyleItalic = 16;
inline constexpr qint32 kStyleMerge = 64;

// Runs an optional step of a workbook (print titles, widths, frozen panes, a block's colours): a
// step the sheet refuses is left out and the run goes on, and the step's name and the failure go
// to the warning log, so a workbook that lacks them can be traced. The cells are never optional.
void OptionalStep(const char *step, const std::function<void()> &run);

// Names the sheet, sets the page font of the control kind on every column and the page setup
// of the reports (letter paper, quarter-inch margins with half an inch at the bottom, "Page n
// of m" at the right of the footer, the kind's orientation) with the print scale lZoom (70 when
// lZoom is 0 or less). A step the sheet refuses (a name it cannot take) is left out.
void SetupExcelPage(ReportSheet &sheet, const QString &sSheetName, qint32 lZoom);

// A thin border on one edge (Sheet::kEdgeLeft ...) of the block sRange ("A1:C4", blanks
// ignored) or, when sRange is blank, of the block of the rows and columns given.
void SetRangeBorders(ReportSheet &sheet, qint32 lBorder, const QString &sRange, qint32 lRow1, qint32 lRow2,
                     qint16 iCol1, qint16 iCol2);

// Fills the block with the palette colour lColorIndex (15, light grey, when 0).
void SetRangeInterior(ReportSheet &sheet, qint32 lRow1, qint32 lRow2, qint16 iCol1, qint16 iCol2,
                      qint32 lColorIndex);

// Writes sValue into the cell (lRow1, vCol1) as typed input, or a formula when it starts with
// "=" (in R1C1 notation), and formats the block to (lRow2, vCol2): style bits (merge, bold,
// underline, italic; all left as they are when lStyle is 0), alignment (left when 0), font size
// (the kind's when 0), font colour (when above 0), number format (when not empty) and fill
// (when not 0). A blank sValue only formats. Row 0, or a first column of 0, does nothing.
void WriteExcelCell(const QString &sValue, ReportSheet &sheet, qint32 lRow1, qint32 lRow2, const QVariant &vCol1,
                    const QVariant &vCol2, qint32 lStyle = 0, qint32 lAlignment = 0, qint32 lInterior = 0,
                    qint16 iFontSize = 0, const QString &sNumberFormat = QString(), qint32 lFontColor = 0);

// 1 = "A", 26 = "Z", 27 = "AA", 256 = "IV"; "" for a number no letters stand for.
QString ColumnLetters(qint16 iColumn);
// "A" = 1, "AA" = 27 by character codes (lower case is not folded: "a" = 33); 0 for texts of
// any other length.
qint16 ColumnNumber(const QString &sColumn);

// The position of the field named exactly sFieldName, counting from 1, less iOffset; 0 when the
// rows have no such field.
qint16 FieldPosition(const Platform::Recordset &rows, const QString &sFieldName, qint16 iOffset = 0);

} // namespace Corbalt::Reports
