/*
 * Lays out the hot game report on a worksheet four columns wide. WriteHotGameExcel reads all line
 * moves first, writes the fixed top rows, then walks the rows and places each block by
 * run.RowCounter, which every step reads and moves on. Column formats come last, when the final
 * row is known. The row arithmetic is tightly coupled: a change to the height of a block or a move
 * must be carried through to the steps back, the box edges and the gap between blocks.
 */
#include "reports/hotgame/HotGameWriters.h"

#include "business/games/CLinesOdds.h"
#include "common/Conversion.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/SpreadsheetHelpers.h"

namespace Corbalt::Reports::HotGame {

namespace {

constexpr qint16 kColumns = 4;
// Palette colours: the bet type band, the block heading row and the line moves box.
constexpr qint32 kBetTypeBand = 25;
constexpr qint32 kHeadingFill = 40;
constexpr qint32 kMovesFill = 36;
constexpr qint32 kWhite = 2;
constexpr qint32 kBlack = 1;
constexpr qint16 kFontSize = 10;

void sheetCell(const QString &text, ReportSheet &sheet, qint32 row, qint16 column)
{
    WriteExcelCell(text, sheet, row, row, column, column);
}

} // namespace

// Rows 3 and 4 stay empty and row is set to 5 whether or not there is a date range, so the first
// band has a fixed place. Rows 1 to 4 repeat on each printed page, and the panes freeze above row
// 5.
void WriteHotGameHeadings(ReportSheet &sheet, qint32 &row, const QString &reportName, const QString &dateRange)
{
    WriteExcelCell(reportName, sheet, 1, 1, 1, kColumns, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    if (!dateRange.isEmpty())
        WriteExcelCell(dateRange, sheet, 2, 2, 1, kColumns, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    OptionalStep("print titles", [&] { sheet.SetPrintTitleRows(1, 4); });
    row = 5;
    OptionalStep("frozen panes", [&] {
        sheet.Select({5, 1, 5, 1});
        sheet.FreezePanes(5, 1);
        sheet.Select({1, 1, 1, 1});
    });
}

// Writes the heading row at row and moves row on to the line below, where the caller puts the
// block's values.
void WriteHotGameColumnHeadings(ReportSheet &sheet, qint32 &row, qint16 columnCount)
{
    sheetCell(QStringLiteral("Hot Team"), sheet, row, 1);
    sheetCell(QStringLiteral("Period"), sheet, row, 2);
    sheetCell(QStringLiteral("Wager Count"), sheet, row, 3);
    sheetCell(QStringLiteral("Game"), sheet, row, 4);
    // These two calls follow the titles and only lay style, fill and font colour over the whole
    // row; the titles stay in their cells.
    WriteExcelCell(QString(), sheet, row, row, 1, columnCount, kStyleBold, Sheet::kAlignLeft);
    WriteExcelCell(QString(), sheet, row, row, 1, kColumns, 0, Sheet::kAlignCentre, kHeadingFill, 0, QString(), kBlack);
    ++row;
}

void SetHotGameColumnFormats(ReportSheet &sheet, qint32 lastRow, qint16 columnCount)
{
    OptionalStep("row font", [&] {
        WriteExcelCell(QString(), sheet, 5, lastRow, 1, columnCount, 0, Sheet::kAlignLeft, 0, kFontSize);
    });
    // Follows the font size, since the width a text needs depends on it.
    OptionalStep("column widths", [&] { sheet.AutoFitColumns(1, columnCount); });
    // Comes after the row font step, which aligns the same cells left; in the other order the
    // period and the wager count would lose their centring.
    for (const int column : {2, 3}) {
        OptionalStep("centred column", [&] {
            sheet.SetColumnNumberFormat(column, column, QStringLiteral("General"));
            sheet.FormatRange({1, column, lastRow, column},
                              [](Sheet::CellFormat &format) { format.horizontalAlignment = Sheet::kAlignCentre; });
        });
    }
}

void WriteHotGameExcel(HotGameRun &run, const ReportControl &control, ReportSheet &sheet, Platform::Recordset &rows)
{
    run.ColumnCount = kColumns;
    CLinesOdds lines;
    lines.SetActiveConnection(control.ActiveConnection());
    // Built before the loop, while the rows are still to be walked; it does not move their cursor.
    const LineMoveBook lineMoves(lines, rows);
    SetupExcelPage(sheet, QStringLiteral("Hot Game Report"), 0);
    WriteHotGameHeadings(sheet, run.RowCounter, control.ReportName(), HotGameDateRangeText(control));

    while (!rows.IsEOF()) {
        const QString betType = Conv::Trim(ColumnText(rows, QStringLiteral("BetType")));
        if (betType != run.LastBetType) {
            // The first band stays on row 5. Later ones move two rows down from the empty row
            // under the last box: after a box ending on row 16 the counter is 17 and the band goes
            // to row 19.
            if (!run.LastBetType.isEmpty())
                run.RowCounter += 2;
            run.LastBetType = betType;
            WriteExcelCell(betType, sheet, run.RowCounter, run.RowCounter, 1, kColumns, kStyleBold, Sheet::kAlignLeft,
                           kBetTypeBand, 0, QString(), kWhite);
        }
        // Steps off the band, or off the empty row left by the previous block, on to the heading
        // row.
        ++run.RowCounter;
        run.GameDateTime = FromEasternTime(ColumnText(rows, QStringLiteral("GameDate")), ColumnText(rows, QStringLiteral("GameTime")));
        const qint32 schedule = Conv::CLng(Conv::Val(ColumnText(rows, QStringLiteral("ScheduleID"))));
        const qint16 period = Conv::CInt(Conv::Val(ColumnText(rows, QStringLiteral("PeriodID"))));
        const QString away = ColumnText(rows, QStringLiteral("AwayTeam"));
        const QString home = ColumnText(rows, QStringLiteral("HomeTeam"));

        WriteHotGameColumnHeadings(sheet, run.RowCounter, run.ColumnCount);
        const qint32 row = run.RowCounter;
        sheetCell(ColumnText(rows, QStringLiteral("TeamPicked")), sheet, row, 1);
        sheetCell(ColumnText(rows, QStringLiteral("Period")), sheet, row, 2);
        sheetCell(ColumnText(rows, QStringLiteral("WagerCount")), sheet, row, 3);
        sheetCell(away + QStringLiteral(" @ ") + home + QStringLiteral(" (") + run.GameDateTime + QLatin1Char(')'), sheet, row, 4);
        // Leaves one empty row between the block's values and the box: values on row 7, box title
        // on row 9.
        run.RowCounter += 2;

        WriteExcelCell(QStringLiteral("Last 4 Line Moves"), sheet, run.RowCounter, run.RowCounter, 1, kColumns,
                       kStyleBold | kStyleUnderline, Sheet::kAlignLeft);
        const qint32 boxTop = run.RowCounter;
        ++run.RowCounter;

        // Moves 1 and 2 down column 1, moves 3 and 4 beside them in column 4.
        const QList<LineMove> moves = lineMoves.Moves(schedule, period, away, home, 0);
        for (int number = 1; number <= moves.size(); ++number) {
            // A move takes four rows, three texts and an empty one, so 8 steps back over moves 1
            // and 2: from 18 to 10, beside move 1.
            if (number == 3)
                run.RowCounter -= 8;
            const qint16 column = number <= 2 ? 1 : 4;
            const LineMove &move = moves[number - 1];
            for (const QString &text : {move.date, move.away, move.home})
                sheetCell(text, sheet, run.RowCounter++, column);
            ++run.RowCounter;
        }
        // Move 3 ends one move higher than move 2 did; 4 rows bring the counter back below move 2,
        // from 14 to 18 in a first block.
        if (moves.size() == 3)
            run.RowCounter += 4;

        // The box ends on the last line of move 2 (of move 1 alone); with no move it spans the
        // title and the row above it.
        const qint32 boxBottom = run.RowCounter - 2;
        WriteExcelCell(QString(), sheet, boxTop, boxBottom, 1, kColumns, 0, Sheet::kAlignLeft, kMovesFill);
        // Each edge is drawn on its own strip of cells, so no lines appear inside the box.
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), boxTop, boxTop, 1, kColumns);
        SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), boxTop, boxBottom, 1, 1);
        SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), boxTop, boxBottom, kColumns, kColumns);
        SetRangeBorders(sheet, Sheet::kEdgeBottom, QString(), boxBottom, boxBottom, 1, kColumns);
        // In a first block with four moves 18 becomes 17, the empty row under the box; the next
        // block of the bet type then starts on row 18.
        --run.RowCounter;
        rows.MoveNext();
    }
    if (control.CorbaltCode() == QLatin1String("KT"))
        sheetCell(QStringLiteral("For Handicapping Purposes Only"), sheet, run.RowCounter + 2, 1);
    SetHotGameColumnFormats(sheet, run.RowCounter, run.ColumnCount);
}

} // namespace Corbalt::Reports::HotGame
