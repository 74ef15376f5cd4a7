/*
 * Lays out and fills a report's worksheet: page setup, borders, fills and cells, with conversions
 * between column numbers, letters and field positions. The block routines turn their corners into
 * one ordered range before formatting it. WriteExcelCell applies its steps in a fixed order, from
 * number format to value, merging, font and fill, and takes its default font size from the
 * constants the sheet carries.
 */
#include "reports/SpreadsheetHelpers.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

namespace Corbalt::Reports {

namespace {

// The spreadsheet's codes for "none" and "automatic" where a colour index is expected.
constexpr qint32 kColourNone = -4142;

int columnOf(const QVariant &column)
{
    // A column number and its letter lead to the same result: "3" and "C" both give 3.
    const QString text = Variant::Text(column);
    if (Conv::IsNumeric(text))
        return Conv::CInt(text);
    return ColumnNumber(text);
}

Sheet::CellRange block(qint32 row1, qint32 row2, int column1, int column2)
{
    // The corners may come in either order: rows 9 and 4 give the range 4 to 9.
    return {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2), std::max(column1, column2)};
}

} // namespace

void OptionalStep(const char *step, const std::function<void()> &run)
{
    QString failure;
    try {
        run();
        return;
    } catch (const CorbaltError &error) {
        failure = error.Description();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    } catch (...) {
        failure = QStringLiteral("an unknown failure");
    }
    qWarning("Report workbook: left out the %s: %s", step, qPrintable(failure));
}

void SetupExcelPage(ReportSheet &sheet, const QString &sSheetName, qint32 lZoom)
{
    // The sheet keeps its name where the spreadsheet refuses one it cannot take.
    OptionalStep("sheet name", [&] { sheet.SetName(sSheetName); });
    const SheetConstants &constants = sheet.Constants();
    sheet.SetFont(constants.pageFontName, constants.pageFontSize);
    Sheet::PageSetup &page = sheet.Page();
    page.leftHeader.clear();
    page.centerHeader.clear();
    page.rightHeader.clear();
    // In the spreadsheet's footer codes, &9 sets 9 point type, &P is the page number and &N the
    // number of pages.
    page.rightFooter = QStringLiteral("&9Page &P of &N");
    page.leftMargin = 0.25;
    page.rightMargin = 0.25;
    page.topMargin = 0.25;
    // The footer sits a quarter inch from the edge, so this half inch leaves it room below the
    // cells.
    page.bottomMargin = 0.5;
    page.footerMargin = 0.25;
    page.printHeadings = false;
    page.printGridlines = false;
    page.centerHorizontally = false;
    page.centerVertically = false;
    page.orientation = constants.orientation;
    page.draft = false;
    page.paperSize = Sheet::kPaperLetter;
    page.firstPageNumber = Sheet::kAutomatic;
    page.order = Sheet::kDownThenOver;
    page.blackAndWhite = false;
    // A scale above 400 is cut to 400: 0 gives 70, 85 stays 85 and 500 gives 400.
    page.zoom = lZoom <= 0 ? 70 : int(std::min<qint32>(lZoom, 400));
    if (constants.numbersAsTextOff)
        sheet.SetIgnoresNumbersAsText(true);
}

void SetRangeBorders(ReportSheet &sheet, qint32 lBorder, const QString &sRange, qint32 lRow1, qint32 lRow2,
                     qint16 iCol1, qint16 iCol2)
{
    if (!sRange.trimmed().isEmpty()) {
        QString address = sRange;
        address.remove(QLatin1Char(' '));
        sheet.SetBorder(Sheet::ParseRange(address), lBorder);
    } else {
        sheet.SetBorder(block(lRow1, lRow2, iCol1, iCol2), lBorder);
    }
}

void SetRangeInterior(ReportSheet &sheet, qint32 lRow1, qint32 lRow2, qint16 iCol1, qint16 iCol2, qint32 lColorIndex)
{
    // 0 becomes 15 and the spreadsheet's "none" code becomes 0; other indexes pass unchanged.
    const int colour = lColorIndex == 0 ? 15 : (lColorIndex == kColourNone ? 0 : lColorIndex);
    sheet.FormatRange(block(lRow1, lRow2, iCol1, iCol2), [colour](Sheet::CellFormat &f) {
        f.interiorColourIndex = colour;
    });
}

void WriteExcelCell(const QString &sValue, ReportSheet &sheet, qint32 lRow1, qint32 lRow2, const QVariant &vCol1,
                    const QVariant &vCol2, qint32 lStyle, qint32 lAlignment, qint32 lInterior, qint16 iFontSize,
                    const QString &sNumberFormat, qint32 lFontColor)
{
    const int column1 = columnOf(vCol1);
    const int column2 = columnOf(vCol2);
    // FieldPosition gives 0 for a field the rows lack, so a cell placed by such a position is
    // skipped whole, formatting included.
    if (lRow1 == 0 || column1 == 0)
        return;
    const Sheet::CellRange range = block(lRow1, lRow2, column1, column2);
    // The number format first, so that typed input is read under it ("@" keeps text).
    if (!sNumberFormat.isEmpty())
        sheet.FormatRange(range, [&](Sheet::CellFormat &f) { f.numberFormat = sNumberFormat; });
    if (!sValue.trimmed().isEmpty()) {
        // Only the first cell named receives the value; the rest of the block is just formatted.
        if (sValue.startsWith(QLatin1Char('=')))
            sheet.SetFormulaR1C1(lRow1, column1, sValue);
        else
            sheet.SetInput(lRow1, column1, sValue);
    }
    // A non-zero style without the merge bit unmerges the block: 1 is bold and unmerged, 65 bold
    // and merged.
    if (lStyle != 0) {
        if (lStyle & kStyleMerge)
            sheet.Merge(range);
        else
            sheet.Unmerge(range);
    }
    const int size = iFontSize != 0 ? iFontSize : sheet.Constants().defaultCellFontSize;
    const int alignment = lAlignment != 0 ? lAlignment : Sheet::kAlignLeft;
    sheet.FormatRange(range, [&](Sheet::CellFormat &f) {
        // A non-zero style decides all three flags, so a bit not given clears its flag. Alignment
        // and size are set on every call, whatever the style.
        if (lStyle != 0) {
            f.font.bold = lStyle & kStyleBold;
            f.font.underline = lStyle & kStyleUnderline;
            f.font.italic = lStyle & kStyleItalic;
        }
        f.horizontalAlignment = alignment;
        f.font.size = size;
        if (lFontColor > 0)
            f.font.colourIndex = lFontColor;
    });
    // 0 leaves the fill alone here, so it never reaches SetRangeInterior, where it would mean
    // light grey.
    if (lInterior != 0)
        SetRangeInterior(sheet, range.firstRow, range.lastRow, qint16(range.firstColumn), qint16(range.lastColumn),
                         lInterior);
}

QString ColumnLetters(qint16 iColumn)
{
    const auto character = [](int code) { return code >= 0 && code <= 255 ? QString(QChar(code)) : QString(); };
    if (iColumn < 27)
        return character(iColumn + 64);
    // One is subtracted first because letters have no zero digit: 52 gives 51 / 26 = 1, "A", and
    // 51 % 26 = 25, "Z", so "AZ" rather than a step into "B".
    const QString first = character((iColumn - 1) / 26 + 64);
    if (first.isEmpty())
        return QString();
    return first + character((iColumn - 1) % 26 + 65);
}

qint16 ColumnNumber(const QString &sColumn)
{
    if (sColumn.size() == 1)
        return qint16(sColumn.at(0).unicode() - 64);
    // The first letter counts in 26s: "IV" is 9 * 26 + 22 = 256.
    if (sColumn.size() == 2)
        return qint16((sColumn.at(0).unicode() - 64) * 26 + (sColumn.at(1).unicode() - 64));
    return 0;
}

qint16 FieldPosition(const Platform::Recordset &rows, const QString &sFieldName, qint16 iOffset)
{
    // The first field of that name wins. The third field gives 3, or 2 with an offset of 1; an
    // offset equal to the position gives 0, the same as a field not found.
    for (int i = 0; i < rows.FieldCount(); ++i)
        if (rows.Field(i).Name() == sFieldName)
            return qint16(i + 1 - iOffset);
    return 0;
}

} // namespace Corbalt::Reports
