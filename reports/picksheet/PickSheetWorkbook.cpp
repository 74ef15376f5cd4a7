/*
 * Lays the pick sheet out on a worksheet: headings, a coloured band for each season and between
 * games, the rows of each game, and at the end the borders and column formats. SetPickSheetColumns
 * has to come first, since headings, cells, colours and borders all find their columns through the
 * places it stores in the run. RowCounter is the shared cursor: the headings move it past
 * themselves, the loop moves it on with each game, and the closing steps take the extent of the
 * sheet from it.
 */
#include "reports/picksheet/PickSheetWriters.h"

#include "common/Conversion.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/SpreadsheetHelpers.h"

namespace Corbalt::Reports::PickSheet {

namespace {

// Palette colours of the period columns, the season band and the band between games.
constexpr std::array<qint32, 3> kPeriodColour = {40, 36, 34};
constexpr qint32 kSeasonBand = 25;
constexpr qint32 kGameBand = 15;
constexpr qint32 kWhite = 2;
constexpr qint32 kBlack = 1;
constexpr qint16 kFontSize = 10;

// Only for a period the layout shows: the columns of the others are 0, which is no place on the
// sheet.
void periodCells(const PickSheetRun &run, ReportSheet &sheet, qint32 row, Period period, const QString &money,
                 const QString &line, const QString &total)
{
    const size_t p = size_t(period);
    WriteExcelCell(money, sheet, row, row, run.MoneyColumn[p], run.MoneyColumn[p]);
    WriteExcelCell(line, sheet, row, row, run.LineColumn[p], run.LineColumn[p]);
    WriteExcelCell(total, sheet, row, row, run.TotalColumn[p], run.TotalColumn[p]);
}

} // namespace

void SetPickSheetColumns(PickSheetRun &run)
{
    // Clears the places first, so that a period that is not shown reads as 0.
    run.MoneyColumn = {};
    run.LineColumn = {};
    run.TotalColumn = {};
    // Columns 1 and 2 hold the date and the teams. LayoutFull2nd puts the full game in 3 to 5 and
    // the second half in 6 to 8, leaves the first half at 0 and gives a ColumnCount of 8; with no
    // period the count is 2.
    qint16 column = 3;
    for (const Period period : ShownPeriods(run.Layout)) {
        const size_t p = size_t(period);
        run.MoneyColumn[p] = column;
        run.LineColumn[p] = qint16(column + 1);
        run.TotalColumn[p] = qint16(column + 2);
        column = qint16(column + 3);
    }
    // With no period the sheet keeps its date and team columns.
    run.ColumnCount = qint16(column - 1);
}

// Takes the row to start on and hands back the first row below the headings. Started at 1, the
// title is in row 1, the subtitle in 2, the period names in 4 and the captions in 5, and row comes
// back as 6. BoxTopRow's default of 4 relies on that start.
void WritePickSheetHeadings(const PickSheetRun &run, ReportSheet &sheet, qint32 &row, const QString &title,
                            const QString &subtitle, qint16 columnCount, qint16 headingHeight)
{
    const QList<Period> periods = ShownPeriods(run.Layout);
    WriteExcelCell(title, sheet, row, row, 1, columnCount, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    ++row;
    if (!subtitle.isEmpty())
        WriteExcelCell(subtitle, sheet, row, row, 1, columnCount, kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    // Moves on by the same amount with or without a subtitle, so the rows below keep their places.
    row += 2; // the row after the subtitle stays empty

    const qint32 first = row;
    for (const Period period : periods) {
        const size_t p = size_t(period);
        WriteExcelCell(QString::fromLatin1(kPeriodName[p]), sheet, row, row, run.MoneyColumn[p], run.TotalColumn[p],
                       kStyleMerge | kStyleBold, Sheet::kAlignCentre);
    }
    // Without periods the range would run from column 3 back to column 2, so no border is drawn.
    if (!periods.isEmpty())
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), row + 1, row + 1, 3, columnCount);

    ++row;
    WriteExcelCell(QStringLiteral("Game Date"), sheet, row, row, 1, 1);
    WriteExcelCell(QStringLiteral("Teams"), sheet, row, row, 2, 2);
    for (const Period period : periods)
        periodCells(run, sheet, row, period, QStringLiteral("Money"), QStringLiteral("Line"), QStringLiteral("O/U"));
    // Comes after the captions and passes no text: it is there for the bold face and left
    // alignment across the whole row.
    WriteExcelCell(QString(), sheet, row, row, 1, columnCount, kStyleBold, Sheet::kAlignLeft);
    // The workbook writer passes 0 and so leaves height and wrapping alone; only a caller with a
    // taller heading gets them.
    if (headingHeight > 12) {
        sheet.SetRowHeight(row, headingHeight);
        sheet.FormatRange({row, 1, row, columnCount}, [](Sheet::CellFormat &format) { format.wrapText = true; });
    }
    // Money lines such as +$150 stay text.
    for (const Period period : periods)
        sheet.SetColumnNumberFormat(run.MoneyColumn[size_t(period)], run.MoneyColumn[size_t(period)], QStringLiteral("@"));

    // Has to run before row moves on: here it is still the captions' row, the last one to repeat
    // on each printed page.
    OptionalStep("print titles", [&] { sheet.SetPrintTitleRows(1, row); });
    ++row;
    for (const Period period : periods) {
        const size_t p = size_t(period);
        OptionalStep("period colours", [&] {
            // Colours from the period names to two rows below the first free row: rows 4 to 8 when
            // row is 6.
            WriteExcelCell(QString(), sheet, first, row + 2, run.MoneyColumn[p], run.TotalColumn[p], 0,
                           Sheet::kAlignCentre, kPeriodColour[p], 0, QString(), kBlack);
        });
    }
    OptionalStep("frozen panes", [&] {
        // Selects the first row below the headings for the freeze, then returns the selection to
        // the top left cell.
        sheet.Select({row, 1, row, 1});
        sheet.FreezePanes(row, 1);
        sheet.Select({1, 1, 1, 1});
    });
}

void SetPickSheetColumnWidths(const PickSheetRun &run, ReportSheet &sheet, qint32 lastRow, qint16 columnCount,
                              qint32 firstRow)
{
    // A firstRow of 0 stands for row 5, where the captions are when the headings began in row 1.
    if (firstRow == 0)
        firstRow = 5;
    OptionalStep("row font", [&] {
        WriteExcelCell(QString(), sheet, firstRow, lastRow, 1, columnCount, 0, Sheet::kAlignLeft, 0, kFontSize);
    });
    // The fitting comes first because the fixed widths that follow override it: 12 for the date
    // and 13 for each period column. Only the team column keeps its fitted width.
    OptionalStep("column widths", [&] { sheet.AutoFitColumns(1, columnCount); });
    OptionalStep("first column width", [&] { sheet.SetColumnWidth(1, 12); });
    for (const Period period : ShownPeriods(run.Layout)) {
        const size_t p = size_t(period);
        for (const qint16 column : {run.MoneyColumn[p], run.LineColumn[p], run.TotalColumn[p]}) {
            OptionalStep("period column format", [&] {
                sheet.SetColumnWidth(column, 13);
                // Replaces the text format the headings gave the money columns. It belongs after
                // the cells are written, as that format is there to keep entries such as +$150 as
                // text while they go in.
                sheet.SetColumnNumberFormat(column, column, QStringLiteral("General"));
                sheet.FormatRange({1, column, lastRow, column},
                                  [](Sheet::CellFormat &format) { format.horizontalAlignment = Sheet::kAlignCentre; });
            });
        }
    }
}

void FormatPickSheetColumns(const PickSheetRun &run, ReportSheet &sheet)
{
    // Uses the cursor as the last row, so it must be called after the last game is written.
    SetPickSheetColumnWidths(run, sheet, run.RowCounter, run.ColumnCount, 0);
}

void WritePickSheetWorkbook(PickSheetRun &run, const ReportControl &control, ReportSheet &sheet,
                            Platform::Recordset &rows)
{
    SetPickSheetColumns(run);
    SetupExcelPage(sheet, QStringLiteral("Pick Sheet"), 0);
    QDate start, end;
    GetDateRange(control.Parameter(1), start, end);
    const bool kt = control.CorbaltCode() == QLatin1String("KT");
    const QString subtitle = kt ? control.CorbaltName()
                                : QStringLiteral("Game Dates: ") + ShortDateText(start) + QStringLiteral(" - ") +
                                      ShortDateText(end);
    // RowCounter goes in by reference and comes back as 6, the row below the captions.
    WritePickSheetHeadings(run, sheet, run.RowCounter, control.ReportName(), subtitle, run.ColumnCount, 0);

    const QList<Period> periods = ShownPeriods(run.Layout);
    const qint16 columns = run.ColumnCount;
    for (; !rows.IsEOF(); NextRow(rows)) {
        const QString season = Conv::Trim(SeasonText(run, rows));
        if (season != run.CurrentSeason) {
            // AllowTies is not set here, unlike in the text writer, because loading the game sets
            // it before this loop first reads it.
            run.IsFuture = ColumnText(rows, QStringLiteral("BetStyle")) == QLatin1String("Future");
            // Leaves the row at the cursor empty above the season's band: the first band goes to
            // row 7.
            ++run.RowCounter;
            run.CurrentSeason = season;
            WriteExcelCell(season, sheet, run.RowCounter, run.RowCounter, 1, columns, kStyleBold, Sheet::kAlignLeft,
                           kSeasonBand, 0, QString(), kWhite);
            if (IsGameInactive(run, rows)) {
                // With the band in row 7 the cursor goes to 8, where the next active game of the
                // season puts its own band.
                ++run.RowCounter; // the band's game leaves its row empty
                continue;
            }
        } else {
            // The cursor stays put, so an inactive game later in the season leaves no gap.
            if (IsGameInactive(run, rows))
                continue;
            WriteExcelCell(QString(), sheet, run.RowCounter, run.RowCounter, 1, columns, kStyleBold, Sheet::kAlignLeft,
                           kGameBand, 0, QString(), kWhite);
        }

        ++run.RowCounter;
        LoadPickSheetGame(run, rows);
        const PickSheetGame &game = run.Game;
        // Kept for colouring the whole game once its rows are written, when the cursor has moved
        // on.
        const qint32 first = run.RowCounter;
        WriteExcelCell(GameDateText(game.GameDateTime), sheet, first, first, 1, 1);
        WriteExcelCell(TeamText(game.RotAway, game.AwayTeam), sheet, first, first, 2, 2);
        for (const Period period : periods) {
            const PeriodLines &lines = game.periods[size_t(period)];
            if (run.IsFuture && period == kFullGame) {
                // The odds of a proposition, as stored.
                WriteExcelCell(lines.LineAway, sheet, first, first, run.MoneyColumn[kFullGame], run.MoneyColumn[kFullGame]);
                // Only the money column is filled; the line and total cells of a futures entry
                // stay empty.
                continue;
            }
            periodCells(run, sheet, first, period, PickSheetMoneyLineText(run, lines.MoneyLineAway), lines.LineAway,
                        TotalText(run, lines.OverUnder, QStringLiteral("Over"), lines.VigOver));
        }
        if (!run.IsFuture) {
            ++run.RowCounter;
            const qint32 row = run.RowCounter;
            WriteExcelCell(GameTimeText(game.GameDateTime), sheet, row, row, 1, 1);
            WriteExcelCell(TeamText(game.RotHome, game.HomeTeam), sheet, row, row, 2, 2);
            for (const Period period : periods) {
                const PeriodLines &lines = game.periods[size_t(period)];
                periodCells(run, sheet, row, period, PickSheetMoneyLineText(run, lines.MoneyLineHome), lines.LineHome,
                            TotalText(run, lines.OverUnder, QStringLiteral("Under"), lines.VigUnder));
            }
        }
        // From here the cursor is again the first free row, where the next game's band goes. With
        // the away team in row 8 and the home team in 9, it is now 10.
        ++run.RowCounter;
        if (run.AllowTies) {
            const qint32 row = run.RowCounter;
            WriteExcelCell(QStringLiteral("Tie"), sheet, row, row, 2, 2);
            // Each period shows its own tie odds here, where the text sheet prints only the full
            // game's.
            for (const Period period : periods) {
                const size_t p = size_t(period);
                WriteExcelCell(PickSheetMoneyLineText(run, game.periods[p].MoneyLineTie), sheet, row, row,
                               run.MoneyColumn[p], run.MoneyColumn[p]);
            }
            ++run.RowCounter;
        }
        // Rows to colour below the first: for an ordinary game in row 8 the colour runs to row 9,
        // or to 10 when there is a tie row.
        const qint32 extra = run.IsFuture ? 0 : run.AllowTies ? 2 : 1;
        for (const Period period : periods) {
            const size_t p = size_t(period);
            WriteExcelCell(QString(), sheet, first, first + extra, run.MoneyColumn[p], run.TotalColumn[p], 0,
                           Sheet::kAlignLeft, kPeriodColour[p], kFontSize, QString(), kBlack);
        }
    }

    if (kt)
        WriteExcelCell(QStringLiteral("For Handicapping Purposes Only"), sheet, run.RowCounter + 2, run.RowCounter + 2, 1, 1);
    // Drawn last, when the cursor is final. The sides run from row 4 to the row before the cursor,
    // and the top edge of the cursor's row closes the box. With no games that is rows 4 and 5,
    // closed at 6.
    for (const Period period : periods) {
        const size_t p = size_t(period);
        const qint16 money = run.MoneyColumn[p], total = run.TotalColumn[p];
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), run.BoxTopRow, run.BoxTopRow, money, total);
        SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), run.BoxTopRow, run.RowCounter - 1, money, money);
        SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), run.BoxTopRow, run.RowCounter - 1, total, total);
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), run.RowCounter, run.RowCounter, money, total);
    }
    FormatPickSheetColumns(run, sheet);
}

} // namespace Corbalt::Reports::PickSheet
