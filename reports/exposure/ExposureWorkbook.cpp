/*
 * Lays the exposure report out on a nine-column sheet. WriteExposureExcel writes the headings in
 * rows 1 to 5, then for each game and period a band row and two or three game rows, then the box
 * borders, the notes and last the column formats. run.RowCounter ties the steps together: between
 * games it is the next free row, and after the loop it is the row just below the last game, from
 * which borders, notes and formats are placed. The rows must arrive grouped by season, since
 * run.LastSeason alone decides which band is written.
 */
#include "reports/exposure/ExposureWriters.h"

#include "common/Conversion.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/SpreadsheetHelpers.h"

#include <array>

namespace Corbalt::Reports::Exposure {

namespace {

constexpr qint16 kColumns = 9;
// Palette colours: season band, band between two games, and the money line, spread and total
// blocks (columns 4-5, 6-7, 8-9).
constexpr qint32 kSeasonBand = 25;
constexpr qint32 kGameBand = 15;
constexpr std::array<qint32, 3> kBlockColour = {40, 36, 34};
constexpr qint32 kWhite = 2;
constexpr qint32 kBlack = 1;
constexpr qint16 kFontSize = 10;
constexpr qint16 kNoteSize = 8;
const QString kMoneyFormat = QStringLiteral("$#,##0.00");

void cell(const QString &text, ReportSheet &sheet, qint32 row, qint16 column)
{
    // The range is given as first row, last row, first column, last column, so repeating each one
    // addresses a single cell.
    WriteExcelCell(text, sheet, row, row, column, column);
}

// The nine cells of an away (side 1) or home (side 0) row, or the three of a tie row (side 2).
void writeGameRow(const ExposureGame &game, ReportSheet &sheet, qint32 row, int side)
{
    // The other six cells stay empty, but colourBlocks still colours the spread and total blocks
    // of this row.
    if (side == 2) {
        cell(QStringLiteral("Tie"), sheet, row, 2);
        cell(ExposureMoneyLineText(game.MoneyLineTie), sheet, row, 4);
        cell(game.TieExposure, sheet, row, 5);
        return;
    }
    const bool away = side == 1;
    cell(FormatGameDateTime(game.GameDateTime, away ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("h:mm AMPM")), sheet,
         row, 1);
    cell(away ? game.AwayTeam : game.HomeTeam, sheet, row, 2);
    cell(away ? game.AwayScore : game.HomeScore, sheet, row, 3);
    cell(ExposureMoneyLineText(away ? game.MoneyLineAway : game.MoneyLineHome), sheet, row, 4);
    // Exposures go in unformatted, unlike in the text file; SetExposureColumnFormats gives their
    // columns the money format at the end.
    cell(away ? game.AwayMoneyExposure : game.HomeMoneyExposure, sheet, row, 5);
    cell(ExposureLineText(game.Spread, side), sheet, row, 6);
    cell(away ? game.AwaySpreadExposure : game.HomeSpreadExposure, sheet, row, 7);
    cell(TotalText(away ? QStringLiteral("o") : QStringLiteral("u"), game.Total), sheet, row, 8);
    cell(away ? game.OverExposure : game.UnderExposure, sheet, row, 9);
}

// The three coloured blocks of the rows, aligned as asked.
void colourBlocks(ReportSheet &sheet, qint32 firstRow, qint32 lastRow, qint32 alignment, qint16 fontSize)
{
    for (int b = 0; b < 3; ++b) {
        // Block b covers two columns from 4 + 2b, so b = 1 gives columns 6 and 7.
        const qint16 first = qint16(4 + 2 * b);
        // The text is empty because this call is for format alone. It runs over cells already
        // filled and relies on their contents being left in place.
        WriteExcelCell(QString(), sheet, firstRow, lastRow, first, first + 1, 0, alignment, kBlockColour[size_t(b)],
                       fontSize, QString(), kBlack);
    }
}

} // namespace

void WriteExposureHeadings(ReportSheet &sheet, qint32 &row, const QString &reportName, const QString &dateRange)
{
    WriteExcelCell(reportName, sheet, 1, 1, 1, kColumns, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    // Without a date range row 2 stays blank; the rows below keep their fixed numbers, which the
    // print titles and frozen panes depend on.
    if (!dateRange.isEmpty())
        WriteExcelCell(dateRange, sheet, 2, 2, 1, kColumns, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    WriteExcelCell(QStringLiteral("Money Line"), sheet, 4, 4, 4, 5, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    WriteExcelCell(QStringLiteral("ATS"), sheet, 4, 4, 6, 7, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    WriteExcelCell(QStringLiteral("Total Points"), sheet, 4, 4, 8, 9, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), 5, 5, 4, kColumns);

    const char *titles[kColumns] = {"Game Date", "Teams",       "Score",    "Current Line", "Exposure",
                                    "Current Line", "Exposure", "Current O/U", "Exposure"};
    for (qint16 c = 1; c <= kColumns; ++c)
        cell(QString::fromLatin1(titles[c - 1]), sheet, 5, c);
    WriteExcelCell(QString(), sheet, 5, 5, 1, kColumns, kStyleBold | kStyleUnderline, Sheet::kAlignLeft);
    // Money lines and spreads keep their signs as text.
    sheet.SetColumnNumberFormat(4, 4, QStringLiteral("@"));
    // Set before any game is written: a sheet would otherwise take an entry such as "+3" for the
    // number 3 and drop its sign.
    sheet.SetColumnNumberFormat(6, 6, QStringLiteral("@"));

    OptionalStep("print titles", [&] { sheet.SetPrintTitleRows(1, 5); });
    // Row 6 is the first below the headings. It must be set before the colour step, which reads
    // it: 6 + 2 colours rows 4 to 8, and the season band and first game later recolour their own
    // rows.
    row = 6;
    OptionalStep("heading colours", [&] { colourBlocks(sheet, 4, row + 2, Sheet::kAlignCentre, 0); });
    OptionalStep("frozen panes", [&] {
        // Freezing at row 6, column 1 keeps rows 1 to 5 in view and no column. The selection then
        // goes back to the top left cell.
        sheet.Select({6, 1, 6, 1});
        sheet.FreezePanes(6, 1);
        sheet.Select({1, 1, 1, 1});
    });
}

// Runs after the cells are filled, and its steps build on each other: font size before fitted
// widths, fitted widths before fixed ones, left alignment before centring. In the end columns 3 to
// 9 are centred and columns 1 and 2 are not.
void SetExposureColumnFormats(ReportSheet &sheet, qint32 lastRow, qint16 columnCount)
{
    const auto centre = [&](int column, qint32 firstRow) {
        sheet.FormatRange({firstRow, column, lastRow, column},
                          [](Sheet::CellFormat &format) { format.horizontalAlignment = Sheet::kAlignCentre; });
    };
    OptionalStep("row font", [&] {
        WriteExcelCell(QString(), sheet, 5, lastRow, 1, columnCount, 0, Sheet::kAlignLeft, 0, kFontSize);
    });
    // Column 2, the team names, is the one that keeps its fitted width; the others get fixed
    // widths below.
    OptionalStep("column widths", [&] { sheet.AutoFitColumns(1, columnCount); });
    // The notes also stand in column 1, and fitting to them would make it far wider than a date
    // needs.
    OptionalStep("first column width", [&] { sheet.SetColumnWidth(1, 12); });
    OptionalStep("column 3 format", [&] {
        sheet.SetColumnWidth(3, 10);
        sheet.SetColumnNumberFormat(3, 3, QStringLiteral("@"));
        centre(3, 1);
    });
    OptionalStep("column 4 format", [&] {
        sheet.SetColumnWidth(4, 13);
        // In Excel an entry stored as text stays text when its format changes to General, so money
        // lines already written keep their signs.
        sheet.SetColumnNumberFormat(4, 4, QStringLiteral("General"));
        centre(4, 1);
    });
    for (const int column : {5, 7, 9}) {
        OptionalStep("money column format", [&] {
            sheet.SetColumnWidth(column, 13);
            // A number format leaves words as they are, so a text entry in these columns still
            // shows as written.
            sheet.FormatRange({5, column, lastRow, column}, [](Sheet::CellFormat &format) {
                format.numberFormat = kMoneyFormat;
            });
            centre(column, 1);
        });
    }
    OptionalStep("column 6 format", [&] {
        sheet.SetColumnWidth(6, 13);
        sheet.SetColumnNumberFormat(6, 6, QStringLiteral("@"));
        centre(6, 1);
    });
    OptionalStep("column 8 format", [&] {
        sheet.SetColumnWidth(8, 13);
        centre(8, 1);
    });
}

void WriteExposureExcel(ExposureRun &run, const ReportControl &control, ReportSheet &sheet, Platform::Recordset &rows)
{
    run.ColumnCount = kColumns;
    SetupExcelPage(sheet, QStringLiteral("Exposure Report"), 0);
    QDate start, end;
    GetDateRange(control.Parameter(2), start, end);
    // Sets run.RowCounter to 6, the row the loop counts on from.
    WriteExposureHeadings(sheet, run.RowCounter, control.ReportName(), ExposureDateRangeText(start, end));

    while (!rows.IsEOF()) {
        const QString season = Conv::Trim(ColumnText(rows, QStringLiteral("Season")));
        if (season != run.LastSeason) {
            // The extra step leaves a blank row above the season: the first one goes in row 7 and
            // its first game starts in row 8.
            ++run.RowCounter;
            run.LastSeason = season;
            WriteExcelCell(season, sheet, run.RowCounter, run.RowCounter, 1, kColumns, kStyleBold, Sheet::kAlignLeft,
                           kSeasonBand, 0, QString(), kWhite);
        } else {
            // No extra step here, as the counter already stands on a free row: after a game in
            // rows 8 and 9 the band fills row 10 and the next game starts in row 11.
            WriteExcelCell(QString(), sheet, run.RowCounter, run.RowCounter, 1, kColumns, kStyleBold, Sheet::kAlignLeft,
                           kGameBand, 0, QString(), kWhite);
        }
        ++run.RowCounter;
        LoadExposureGame(run, rows);
        const qint32 first = run.RowCounter;
        // Increasing after each write leaves the counter one past the game, so the colouring below
        // covers first to RowCounter - 1, be it two rows or three.
        writeGameRow(run.Game, sheet, run.RowCounter++, 1);
        writeGameRow(run.Game, sheet, run.RowCounter++, 0);
        if (run.Game.AllowTies)
            writeGameRow(run.Game, sheet, run.RowCounter++, 2);
        colourBlocks(sheet, first, run.RowCounter - 1, Sheet::kAlignLeft, kFontSize);
        // As in the text writer, the load must stop on the last row it used, or this step would
        // skip the start of the next game.
        if (!rows.IsEOF())
            rows.MoveNext();
    }

    // Each block column boxed from the group titles down, closed below the last game.
    for (qint16 column = 4; column <= kColumns; ++column) {
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), run.BoxTopRow, run.BoxTopRow, column, column);
        SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), run.BoxTopRow, run.RowCounter - 1, column, column);
        SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), run.BoxTopRow, run.RowCounter - 1, column, column);
        // The box is closed by the top edge of the free row below. With no games that is row 6,
        // directly under the column titles.
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), run.RowCounter, run.RowCounter, column, column);
    }
    const QStringList &notes = ExposureNotes();
    // One row is left free under the box: with the counter at 10 the title goes in row 11 and the
    // notes in rows 12 and 13.
    WriteExcelCell(notes[0], sheet, run.RowCounter + 1, run.RowCounter + 1, 1, 1, kStyleBold | kStyleUnderline,
                   Sheet::kAlignLeft, 0, kNoteSize);
    for (int i = 1; i < notes.size(); ++i)
        WriteExcelCell(notes[i], sheet, run.RowCounter + 1 + i, run.RowCounter + 1 + i, 1, 1, 0, Sheet::kAlignLeft, 0,
                       kNoteSize);
    // The formats end at RowCounter, above the notes, so these keep their smaller font.
    SetExposureColumnFormats(sheet, run.RowCounter, run.ColumnCount);
}

} // namespace Corbalt::Reports::Exposure
