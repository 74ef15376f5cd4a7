// The account summary by bet type and player and by season and player: the rows of a bet type or
// of a season label under a heading of their own, closed by a subtotal. The two layouts share
// one core and differ in the group, the Player column's width and the grand total.

#include "reports/acctsummary/AcctSummaryWriters.h"

#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/acctsummary/AcctSummaryShared_p.h"

namespace Corbalt::Reports::AcctSummary {

namespace {

using namespace Shared;

struct GroupedLayout
{
    QString word;
    int firstField;  // the fields before it name the group
    int playerWidth; // of the text file's Player column
    // The group of the current row; nullopt when the row starts none.
    std::function<std::optional<QString>(const Platform::Recordset &)> group;
    bool grandTotalOverWagers;
};

GroupedLayout betTypePlayer()
{
    return {kByBetTypePlayer, 1, 13,
            [](const Platform::Recordset &rows) -> std::optional<QString> {
                const QVariant betType = rows.Value(QStringLiteral("Bet Type"));
                if (!betType.isValid() || betType.isNull())
                    return std::nullopt; // a row without a bet type stays in the group before it
                return Variant::Text(betType);
            },
            false};
}

// A wager with picks in two seasons is in both seasons' groups; the grand total counts it once.
GroupedLayout seasonPlayer()
{
    return {kBySeasonPlayer, 4, 12,
            [](const Platform::Recordset &rows) -> std::optional<QString> { return SeasonLabel(rows); }, true};
}

// The state of one run, made anew by each (what resetting the totals did).
struct GroupedRun
{
    Totals totals;
    QString current; // the group being written; empty before the first
};

bool debitsCreditsExcluded(const ReportControl &control)
{
    // Players with only a debit or credit are never rows here, so any there are goes unmentioned
    // in the balances.
    bool excluded = false;
    IncludeOverpaymentPlayers(AcctSummaryParameters::Of(control), excluded);
    return excluded;
}

void WriteBetTypePlayerText(ReportOutput &out, const GroupedLayout &layout)
{
    ReportTextFile &file = *out.file;
    Platform::Recordset &rows = out.rows;
    GroupedRun run;
    // WriteBetTypeSubtotalText: the ending group's "Total:" line, then the next group's sums.
    const auto subtotal = [&] {
        if (!run.current.isEmpty()) {
            file.WriteLine(TextCell(QStringLiteral("Total:"), layout.playerWidth) + TextTotalCells(run.totals.group, QString()));
            file.WriteLine();
        }
        run.totals.ClearGroupTotals();
    };

    file.WriteLine(TitleOf(out.control, layout.word));
    file.WriteLine(AsOfText());
    file.WriteLine();
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const std::optional<QString> group = layout.group(rows);
        if (group && *group != run.current) {
            subtotal();
            run.current = *group;
            const QString rule(run.current.size(), QLatin1Char('='));
            file.WriteLine();
            file.WriteLine(rule);
            file.WriteLine(run.current);
            file.WriteLine(rule);
            file.WriteLine();
            WriteAcctSummaryTextHeader(file, rows, layout.firstField, layout.playerWidth + 42, layout.playerWidth);
        }
        file.WriteLine(TextRowLine(rows, layout.firstField, layout.playerWidth,
                                   [&] { return BalanceDueText(AmountAt(rows, QStringLiteral("Balance Due"))); }));
        run.totals.AddRow(rows);
    }
    subtotal();

    // WriteBetTypeGrandTotalText
    if (layout.grandTotalOverWagers)
        run.totals.grand = GrandTotalsOfWagers(out.control);
    file.WriteLine();
    file.WriteLine(TextCell(QStringLiteral("Grand Total"), layout.playerWidth) + TextTotalCells(run.totals.grand, QString()));
    file.WriteLine();
    if (debitsCreditsExcluded(out.control))
        file.WriteLine(kExcludedNote);
}

void WriteBetTypePlayerWorkbook(ReportOutput &out, const GroupedLayout &layout)
{
    ReportSheet &sheet = *out.sheet;
    Platform::Recordset &rows = out.rows;
    const MeasureColumns columns = LocateMeasureColumns(rows, layout.firstField);
    const int fieldCount = rows.FieldCount() - layout.firstField;
    GroupedRun run;
    qint32 row = 1;
    // WriteBetTypeSubtotalRow: the ending group's "Totals For:" row and an empty row.
    const auto subtotal = [&] {
        if (!run.current.isEmpty()) {
            WriteTotalRow(sheet, row, fieldCount, columns, run.totals.group, QStringLiteral("Totals For: ") + run.current,
                          false, QString());
            row += 2;
        }
        run.totals.ClearGroupTotals();
    };

    SetupExcelPage(sheet, kSheetName, 0);
    WriteSummarySheetHeadings(sheet, row, TitleOf(out.control, layout.word), rows, layout.firstField, AsOfText(),
                              fieldCount, 0);
    ++row; // row 6 stays empty
    for (; !rows.IsEOF(); rows.MoveNext(), ++row) {
        const std::optional<QString> group = layout.group(rows);
        if (group && *group != run.current) {
            subtotal();
            run.current = *group;
            WriteExcelCell(run.current, sheet, row, row, 1, fieldCount, kStyleBold, Sheet::kAlignLeft, kShade, kFontSize);
            ++row;
        }
        for (int c = 1; c <= fieldCount; ++c) {
            const int index = layout.firstField + c - 1;
            sheet.SetInput(row, c, DetailText(rows, index, rows.Field(index).Name(), [&] {
                               return BalanceDueText(AmountAt(rows, QStringLiteral("Balance Due")));
                           }));
        }
        run.totals.AddRow(rows);
    }
    subtotal();

    // WriteBetTypeGrandTotalRow, then FormatBetTypePlayerColumns over everything.
    if (layout.grandTotalOverWagers)
        run.totals.grand = GrandTotalsOfWagers(out.control);
    WriteTotalRow(sheet, row, fieldCount, columns, run.totals.grand, QStringLiteral("Grand Total"), true, QString());
    SetSummaryColumnFormats(sheet, rows, row, layout.firstField, fieldCount, 0);
    DrawBox(sheet, row, fieldCount);
    if (debitsCreditsExcluded(out.control))
        sheet.SetInput(row + 2, 1, kExcludedNote);
}

void writeGrouped(ReportOutput &output, const GroupedLayout &layout)
{
    if (output.control.OutputFormat() == QLatin1String("EXCEL"))
        WriteBetTypePlayerWorkbook(output, layout);
    else
        WriteBetTypePlayerText(output, layout);
}

} // namespace

void WriteBetTypePlayerSummary(ReportOutput &output) { writeGrouped(output, betTypePlayer()); }

void WriteSeasonPlayerSummary(ReportOutput &output) { writeGrouped(output, seasonPlayer()); }

} // namespace Corbalt::Reports::AcctSummary
