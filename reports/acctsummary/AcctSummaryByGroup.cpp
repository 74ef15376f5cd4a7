// The account summary by player, by season or by bet type: one line or sheet row per group.

#include "reports/acctsummary/AcctSummaryWriters.h"

#include "reports/ReportControl.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/acctsummary/AcctSummaryShared_p.h"

namespace Corbalt::Reports::AcctSummary {

namespace {

using namespace Shared;

// The state of one run, made anew by each (what resetting the totals did).
struct SummaryRun
{
    SummaryRun(const ReportControl &control, const QString &word)
        : firstField(word == kByPlayer ? 1 : word == kBySeason ? 2 : 0)
    {
        includeOverpayments = IncludeOverpaymentPlayers(AcctSummaryParameters::Of(control), debitsCreditsExcluded);
    }

    // The row's balance due text. A player's overpayment joins his balance and the grand total's
    // (not a group's) while the report may include it, and marks both.
    QString BalanceText(const Platform::Recordset &rows)
    {
        Currency balance = AmountAt(rows, QStringLiteral("Balance Due"));
        QString mark;
        if (includeOverpayments) {
            const Currency overpayment = AmountAt(rows, QStringLiteral("Overpayment"));
            if (!overpayment.IsZero()) {
                balance += overpayment;
                totals.grand[kBalanceDue] += overpayment;
                mark = kOverpaymentMark;
                debitsCreditsIncluded = true;
            }
        }
        return BalanceDueText(balance, mark);
    }
    QString GrandMark() const { return debitsCreditsIncluded ? kOverpaymentMark : QString(); }
    QString Note() const
    {
        return debitsCreditsExcluded ? kExcludedNote : debitsCreditsIncluded ? kIncludedNote : QString();
    }

    const int firstField;
    Totals totals;
    bool includeOverpayments = false;
    bool debitsCreditsExcluded = false;
    bool debitsCreditsIncluded = false;
};

// A wager with picks in two seasons is in both season rows; the grand total counts it once.
void takeGrandTotals(SummaryRun &run, const ReportControl &control, const QString &word)
{
    if (word == kBySeason)
        run.totals.grand = GrandTotalsOfWagers(control);
}

void WriteAcctSummaryTextTotal(ReportTextFile &file, const SummaryRun &run, const QString &word)
{
    const int width = word == kByPlayer ? 13 : word == kBySeason ? 21 : word == kByBetType ? 17 : 0;
    file.WriteLine();
    file.WriteLine(TextCell(width > 0 ? QStringLiteral("Grand Total") : QString(), width)
                   + TextTotalCells(run.totals.grand, run.GrandMark()));
    file.WriteLine();
}

void WriteAcctSummaryText(ReportOutput &out, const QString &word)
{
    ReportTextFile &file = *out.file;
    Platform::Recordset &rows = out.rows;
    SummaryRun run(out.control, word);

    file.WriteLine(TitleOf(out.control, word));
    file.WriteLine(AsOfText());
    file.WriteLine();
    // The lead is the grouping column and the three money columns.
    const int lead = word == kByPlayer ? 55 : word == kBySeason ? 63 : word == kByBetType ? 59 : 0;
    WriteAcctSummaryTextHeader(file, rows, run.firstField, lead);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        file.WriteLine(TextRowLine(rows, run.firstField, 0, [&] { return run.BalanceText(rows); }));
        run.totals.AddRow(rows);
    }
    takeGrandTotals(run, out.control, word);
    WriteAcctSummaryTextTotal(file, run, word);
    if (!run.Note().isEmpty())
        file.WriteLine(run.Note());
}

void WriteAcctSummaryWorkbook(ReportOutput &out, const QString &word)
{
    ReportSheet &sheet = *out.sheet;
    Platform::Recordset &rows = out.rows;
    SummaryRun run(out.control, word);
    const MeasureColumns columns = LocateMeasureColumns(rows, run.firstField);
    const int fieldCount = rows.FieldCount() - run.firstField;

    SetupExcelPage(sheet, kSheetName, 0);
    qint32 row = 1;
    WriteSummarySheetHeadings(sheet, row, TitleOf(out.control, word), rows, run.firstField, AsOfText(), fieldCount, 0);
    ++row; // row 6 stays empty
    for (; !rows.IsEOF(); rows.MoveNext(), ++row) {
        for (int c = 1; c <= fieldCount; ++c) {
            const int index = run.firstField + c - 1;
            const QString name = rows.Field(index).Name();
            QString text;
            if (name == QLatin1String("Year"))
                text = SeasonLabel(rows);
            else if (name != QLatin1String("Sport"))
                text = DetailText(rows, index, name, [&] { return run.BalanceText(rows); });
            sheet.SetInput(row, c, text);
        }
        run.totals.AddRow(rows);
    }

    // WriteAcctSummaryGrandTotalRow, then the column formats over everything.
    takeGrandTotals(run, out.control, word);
    WriteTotalRow(sheet, row, fieldCount, columns, run.totals.grand, QStringLiteral("Grand Total"), true, run.GrandMark());
    SetSummaryColumnFormats(sheet, rows, row, run.firstField, fieldCount, 0);
    if (word != kRawData)
        DrawBox(sheet, row, fieldCount);
    if (word == kBySeason) {
        const int sport = FieldPosition(rows, QStringLiteral("Sport"), qint16(run.firstField));
        if (sport > 0) {
            // The sport is part of the season's text; its column goes with its formats and borders.
            sheet.DeleteColumns(sport, sport);
            // The sheet keeps a moved formula's references as they were; the ratio's must name
            // the won and lost cells at their new places.
            const int ratio = columns.ratio > sport ? columns.ratio - 1 : columns.ratio;
            if (ratio > 0 && !sheet.Formula(row, ratio).isEmpty())
                sheet.SetFormulaR1C1(row, ratio, kRatioFormula, sheet.Value(row, ratio));
        }
    }
    if (!run.Note().isEmpty())
        sheet.SetInput(row + 2, 1, run.Note());
}

} // namespace

void WriteAcctSummary(ReportOutput &output, const QString &groupingWord)
{
    if (output.control.OutputFormat() == QLatin1String("EXCEL"))
        WriteAcctSummaryWorkbook(output, groupingWord);
    else
        WriteAcctSummaryText(output, groupingWord);
}

} // namespace Corbalt::Reports::AcctSummary
