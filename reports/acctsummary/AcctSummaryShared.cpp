/*
 * Turns the rows of the account summary statement into the texts, totals and cells that the text
 * files and workbooks print. Values are read by column name and summed as Currency in arrays
 * indexed by measure; wording comes last, so both outputs take balances and win ratios from the
 * same functions. Columns are counted from a first field the caller gives, which lets leading
 * fields stay out of the table. On a sheet the headings move the row counter on to the first data
 * row, and most of the formatting runs through Attempt, so a failed step does not end the report.
 */
#include "reports/acctsummary/AcctSummaryShared_p.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/acctsummary/AcctSummaryWriters.h"

namespace Corbalt::Reports::AcctSummary {

namespace {

using namespace Shared;

// Indexed by the measure constants (kWagerAmt, kWon and so on), so this order must follow theirs;
// it is not the order of MeasureNames(). W/L Pct is left out because ratios cannot be added up: it
// is worked out again from the won and lost counts.
const char *const kSummedNames[kSummedCount] = {"Wager Amt",   "Payout Amt",  "Total Payout", "Player P/L",
                                                "Manager P/L", "Wagers Won",  "Wagers Lost",  "Wagers Pending",
                                                "No Action",   "Total Wagers", "Amt Paid",    "Balance Due"};

constexpr int kBlack = 1, kRed = 3, kGreen = 10;

// How one field is printed in a text file. The caption is only the lower heading line: "Wagers
// Pending" shows as "Pending" under the word "Wagers", which WriteAcctSummaryTextHeader writes
// above it.
struct TextColumn
{
    const char *field;
    int width;
    const char *caption;
    // The number of dashes, which need not be the caption's length: Balance Due has 20 under 11
    // characters.
    int underline;
};

// Found by name, so the order here is free; the recordset decides the order of the columns. The
// widths from Wager Amt to Manager P/L are repeated as numbers in TextTotalCells, and both must
// change together or the totals leave their columns.
const TextColumn kTextColumns[] = {
    {"Player", 13, "Player", 6},            {"Year", 21, "Season", 6},
    {"Bet Type", 17, "Bet Type", 8},        {"Parlay Card", 14, "Parlay Card", 11},
    {"Teaser Card", 14, "Teaser Card", 11}, {"Wager Amt", 14, "Wager Amt", 9},
    {"Payout Amt", 14, "Payout Amt", 10},   {"Total Payout", 14, "Total Payout", 12},
    {"W/L Pct", 10, "W/L Pct", 7},          {"Wagers Won", 13, "Wagers Won", 10},
    {"Wagers Lost", 13, "Wagers Lost", 11}, {"Wagers Pending", 10, "Pending", 7},
    {"No Action", 10, "Action", 6},         {"Total Wagers", 10, "Wagers", 6},
    {"Amt Paid", 14, "Amt Paid", 8},        {"Balance Due", 24, "Balance Due", 20},
    {"Player P/L", 14, "Player P/L", 10},   {"Manager P/L", 14, "Manager P/L", 11},
};

// The text files match field names without regard to case.
bool named(const QString &field, const char *name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Points into the constant table, so the caller owns nothing. A field the table lacks, such as
// Overpayment, gives null, and callers then fall back on the field's own name or the previous
// width.
const TextColumn *textColumn(const QString &field)
{
    for (const TextColumn &column : kTextColumns)
        if (named(field, column.field))
            return &column;
    return nullptr;
}

// Balance Due is missing on purpose of the order in TextRowLine, which gives it a text of its own
// before asking here.
bool isMoney(const QString &field)
{
    for (const char *name : {"Wager Amt", "Payout Amt", "Total Payout", "Amt Paid", "Player P/L", "Manager P/L"})
        if (named(field, name))
            return true;
    return false;
}

// The width of each printed field: the table's, a field it lacks takes the one before it.
QList<std::pair<int, int>> printedFields(const Platform::Recordset &rows, int firstField, int playerWidth)
{
    QList<std::pair<int, int>> fields;
    // The width for a first field that the table does not know.
    int width = 14;
    for (int i = firstField; i < rows.FieldCount(); ++i) {
        const QString name = rows.Field(i).Name();
        if (named(name, "Sport"))
            continue; // part of the season's text
        const TextColumn *column = textColumn(name);
        width = column ? column->width : width;
        // A positive playerWidth replaces the table's 13. It is kept in width, so an unknown field
        // right after the player takes it as well.
        if (playerWidth > 0 && named(name, "Player"))
            width = playerWidth;
        fields.append({i, width});
    }
    return fields;
}

void cellAt(ReportSheet &sheet, int row, int column, const QString &value, qint32 alignment, qint32 colour = 0,
            qint32 interior = 0, qint32 style = 0)
{
    // Callers pass the result of FieldPosition as it is; a position of zero or below stands for a
    // field the rows lack, and nothing is written.
    if (column > 0)
        WriteExcelCell(value, sheet, row, row, column, column, style, alignment, interior, kFontSize, QString(), colour);
}

// For profit and loss, where a gain is green. The balance due in WriteTotalRow uses the two
// colours the other way round.
qint32 signColour(Currency value) { return value.IsZero() ? kBlack : value > Currency() ? kGreen : kRed; }

} // namespace

// =============================================================================================
// Texts every output shares

QString MoneyText(Currency amount) { return amount.Format(QStringLiteral("$#,##0.00")); }

// Counts are summed as Currency like the amounts; this format drops the decimals, so 1234 reads
// "1,234".
QString CountText(Currency count) { return count.Format(QStringLiteral("#,##0")); }

// The share of decided wagers only; pending and no-action ones do not enter. Three won and one
// lost give 3 / 4 * 100, "75.00%". With none decided the answer is "N/A", which also avoids a
// division by zero.
QString PercentText(Currency won, Currency lost)
{
    const Currency decided = won + lost;
    if (decided.IsZero())
        return QStringLiteral("N/A");
    return QString::number(won / decided * 100, 'f', 2) + QLatin1Char('%');
}

// The words carry the direction and the mark follows in all three cases, so a caller can attach a
// footnote sign even to "Paid In Full".
QString BalanceDueText(Currency balance, const QString &mark)
{
    if (balance.IsZero())
        return QStringLiteral("Paid In Full") + mark;
    // The minus sign is taken out because "To Player" already says it: -25 reads "$25.00 To
    // Player".
    if (balance < Currency())
        return MoneyText(balance).remove(QLatin1Char('-')) + QStringLiteral(" To Player") + mark;
    return MoneyText(balance) + QStringLiteral(" To Manager") + mark;
}

QString BetTypeDisplayName(const QString &betType)
{
    QString text = betType.trimmed();
    const QString upper = text.toUpper();
    // The descriptions custom bet maintenance writes: "6 point teaser (3 teams)" and the like.
    if (upper.contains(QLatin1String("TEASER"))) {
        // Step by step, "6 point teaser (3 teams)" becomes "6p/ (3 teams)", then "6p/3 teams)",
        // then "6p/3t Teaser". The bracket must go before the last replacement puts its ending on.
        text.replace(QStringLiteral(" point teaser"), QStringLiteral("p/"));
        text.remove(QStringLiteral(" ("));
        text.replace(QStringLiteral(" teams)"), QStringLiteral("t Teaser"));
        return text;
    }
    if (upper.contains(QLatin1String("ROUND ROBIN")))
        return text.replace(QStringLiteral(" round robin"), QStringLiteral(" RR"));
    // The fourth character decides: a capital A, as in "If Action", gives that label, and anything
    // else after "If" reads "If Win".
    if (upper.startsWith(QLatin1String("IF")))
        return text.mid(3, 1) == QLatin1String("A") ? QStringLiteral("If Action") : QStringLiteral("If Win");
    return text;
}

namespace Shared {

// The measure must lie between 0 and kSummedCount - 1.
QString SummedName(int measure) { return QString::fromLatin1(kSummedNames[measure]); }

// Adds the current row, so the recordset must stand on one. Columns are found by name, which makes
// this work for each grouping whatever key columns come first.
void Totals::AddRow(const Platform::Recordset &rows)
{
    for (int m = 0; m < kSummedCount; ++m)
        AddToTotals(m, AmountAt(rows, SummedName(m)));
}

// Serves for the counts too, so that one Sums array can hold both amounts and counts.
Currency AmountAt(const Platform::Recordset &rows, const QString &name) { return StoredMoney(rows.Value(name)); }

QString TrimmedAt(const Platform::Recordset &rows, int index) { return Variant::Text(rows.Field(index).Value()).trimmed(); }

// The day the report is run, not a date from its filters.
QString AsOfText() { return QStringLiteral("As Of: ") + Clock::Now().date().toString(QStringLiteral("MM/dd/yyyy")); }

QString TitleOf(const ReportControl &control, const QString &word)
{
    return control.ReportName() + QStringLiteral(" Report - By ") + word;
}

// Parlay is tested before teaser, in step with the ORDER BY of the season groupings. With the
// tests swapped, a wager marked as both would be labelled apart from the rows it is sorted with.
// Other rows join year and sport, such as "2023 Football".
QString SeasonLabel(const Platform::Recordset &rows)
{
    if (Conv::Val(Variant::Text(rows.Value(QStringLiteral("Parlay Card")))) == 1)
        return QStringLiteral("Parlay Card");
    if (Conv::Val(Variant::Text(rows.Value(QStringLiteral("Teaser Card")))) == 1)
        return QStringLiteral("Teaser Card");
    return Variant::Text(rows.Value(QStringLiteral("Year"))).trimmed() + QLatin1Char(' ')
           + Variant::Text(rows.Value(QStringLiteral("Sport"))).trimmed();
}

// Runs a second statement with the same filters instead of adding up the printed groups, so each
// call costs another query on the control's connection.
Sums GrandTotalsOfWagers(const ReportControl &control)
{
    const ReportQuery query = BuildAcctSummaryGrandTotalSQL(AcctSummaryParameters::Of(control));
    Platform::Recordset rows;
    rows.Open(query.sql, control.ActiveConnection(), query.parameters, query.kinds);
    // Starts at zero, so a result without rows yields zero totals.
    Sums sums{};
    if (!rows.IsEOF())
        for (int m = 0; m < kSummedCount; ++m)
            sums[m] = AmountAt(rows, SummedName(m));
    return sums;
}

// Drops any exception derived from std::exception and carries on; other types still pass through.
// What the step did before it failed stays done, so put into one step only what may be lost
// together.
void Attempt(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// ---------------------------------------------------------------------------------------------
// Text files

QString TextCell(const QString &text, int width) { return ReportTextFile::Column(text, width); }

// The widths 10, 13, 13, 10, 10, 10 repeat those of W/L Pct to Total Wagers, so lead must equal
// the widths of the columns before the ratio. With Bet Type as the only key that is 17 + 3 * 14 =
// 59 blanks.
void WriteAcctSummaryTextHeader(ReportTextFile &file, const Platform::Recordset &rows, int firstField, int lead,
                                int playerWidth)
{
    // The words over the ratio and the counts; nothing stands over the columns after them.
    file.WriteLine(QString(lead, QLatin1Char(' ')) + TextCell(QStringLiteral("Player"), 10)
                   + TextCell(QStringLiteral("Player"), 13) + TextCell(QStringLiteral("Player"), 13)
                   + TextCell(QStringLiteral("Wagers"), 10) + TextCell(QStringLiteral("No"), 10)
                   + TextCell(QStringLiteral("Total"), 10));
    QString captions, underline;
    // Takes fields and widths from the same function as TextRowLine, so both need the same
    // firstField and playerWidth to line up.
    for (const auto &[index, width] : printedFields(rows, firstField, playerWidth)) {
        const QString name = rows.Field(index).Name();
        const TextColumn *column = textColumn(name);
        captions += TextCell(column ? QString::fromLatin1(column->caption) : name, width);
        underline += TextCell(QString(column ? column->underline : name.size(), QLatin1Char('-')), width);
    }
    file.WriteLine(captions);
    file.WriteLine(underline);
}

// The caller supplies the wording of the balance; balanceText is called only when a Balance Due
// field is reached.
QString TextRowLine(const Platform::Recordset &rows, int firstField, int playerWidth,
                    const std::function<QString()> &balanceText)
{
    QString line;
    for (const auto &[index, width] : printedFields(rows, firstField, playerWidth)) {
        const QString name = rows.Field(index).Name();
        QString text;
        // The Year column carries the whole season label, including the sport, which has no column
        // of its own.
        if (named(name, "Year"))
            text = SeasonLabel(rows);
        else if (named(name, "Bet Type"))
            text = BetTypeDisplayName(TrimmedAt(rows, index));
        else if (named(name, "W/L Pct")) // from the counts, not the statement's ratio
            text = PercentText(AmountAt(rows, QStringLiteral("Wagers Won")), AmountAt(rows, QStringLiteral("Wagers Lost")));
        else if (named(name, "Balance Due"))
            text = balanceText();
        else if (isMoney(name))
            text = MoneyText(StoredMoney(rows.Field(index).Value()));
        else
            text = TrimmedAt(rows, index);
        line += TextCell(text, width);
    }
    return line;
}

// Begins at the Wager Amt column, so the caller must first fill the line up to there with its
// label. The ratio comes from the summed counts, not from an average of the rows' ratios.
QString TextTotalCells(const Sums &sums, const QString &mark)
{
    return TextCell(MoneyText(sums[kWagerAmt]), 14) + TextCell(MoneyText(sums[kPayoutAmt]), 14)
           + TextCell(MoneyText(sums[kTotalPayout]), 14) + TextCell(PercentText(sums[kWon], sums[kLost]), 10)
           + TextCell(CountText(sums[kWon]), 13) + TextCell(CountText(sums[kLost]), 13)
           + TextCell(CountText(sums[kPending]), 10) + TextCell(CountText(sums[kNoAction]), 10)
           + TextCell(CountText(sums[kTotalWagers]), 10) + TextCell(MoneyText(sums[kAmtPaid]), 14)
           + TextCell(BalanceDueText(sums[kBalanceDue], mark), 24) + TextCell(MoneyText(sums[kPlayerPL]), 14)
           + TextCell(MoneyText(sums[kManagerPL]), 14);
}

// ---------------------------------------------------------------------------------------------
// Workbooks

MeasureColumns LocateMeasureColumns(const Platform::Recordset &rows, int firstField)
{
    // The positions are used directly as sheet columns. A measure that is not among the rows keeps
    // a position cellAt refuses.
    MeasureColumns columns;
    for (int m = 0; m < kSummedCount; ++m)
        columns.summed[m] = FieldPosition(rows, SummedName(m), qint16(firstField));
    columns.ratio = FieldPosition(rows, QStringLiteral("W/L Pct"), qint16(firstField));
    return columns;
}

// Gives a number for the formula's stored result, or the text "N/A" when nothing was decided.
QVariant RatioResult(Currency won, Currency lost)
{
    const QString text = PercentText(won, lost);
    if (!text.endsWith(QLatin1Char('%')))
        return text;
    // Read back from the rounded text so that both outputs agree: two won and one lost give
    // "66.67%" and so 0.6667, not 0.666666.
    return text.chopped(1).toDouble() / 100;
}

void WriteTotalRow(ReportSheet &sheet, int row, int fieldCount, const MeasureColumns &columns, const Sums &sums,
                   const QString &label, bool grand, const QString &mark)
{
    // Each cell is a step of its own: one that fails leaves the rest of the row written.
    Attempt([&] { WriteExcelCell(label, sheet, row, row, 1, fieldCount, kStyleBold, Sheet::kAlignLeft, 0, kFontSize); });
    // Amounts go in as plain numbers; their dollar format is set by column in
    // SetSummaryColumnFormats, whose last row must therefore reach the total rows.
    for (const int m : {kWagerAmt, kPayoutAmt, kTotalPayout, kAmtPaid})
        Attempt([&] { cellAt(sheet, row, columns.summed[m], sums[m].ToString(), Sheet::kAlignRight); });
    for (const int m : {kPlayerPL, kManagerPL})
        Attempt([&] { cellAt(sheet, row, columns.summed[m], sums[m].ToString(), Sheet::kAlignRight, signColour(sums[m])); });
    for (const int m : {kWon, kLost, kPending, kNoAction, kTotalWagers})
        Attempt([&] {
            cellAt(sheet, row, columns.summed[m], sums[m].ToString(), Sheet::kAlignCentre, 0, grand ? kShade : 0);
        });
    Attempt([&] {
        const bool decided = !(sums[kWon] + sums[kLost]).IsZero();
        // Written even when a formula follows: the empty text then only gives the cell its bold,
        // centred look.
        cellAt(sheet, row, columns.ratio, decided ? QString() : QStringLiteral("N/A"), Sheet::kAlignCentre, 0, 0,
               kStyleBold);
        // The file keeps the formula's result too: a program that shows it without calculating
        // shows what the text report says.
        if (decided && columns.ratio > 0)
            sheet.SetFormulaR1C1(row, columns.ratio, kRatioFormula, RatioResult(sums[kWon], sums[kLost]));
    });
    Attempt([&] {
        const Currency balance = sums[kBalanceDue];
        // A positive balance is still owed to the manager and shows red; one owed to the player
        // shows green, and a settled one keeps the default colour.
        const qint32 colour = balance.IsZero() ? 0 : balance > Currency() ? kRed : kGreen;
        cellAt(sheet, row, columns.summed[kBalanceDue], BalanceDueText(balance, mark), Sheet::kAlignRight, colour);
    });
    // Comes last and spans the full width, so that the cells written above, and those without a
    // total, all get the grand total's shade.
    if (grand)
        Attempt([&] { WriteExcelCell(QString(), sheet, row, row, 1, fieldCount, kStyleBold, 0, kShade, kFontSize); });
}

// On entry row is the title's row, on return the first data row, five further down: starting at 1,
// the column headings stand in row 5 and row ends as 6.
void WriteSummarySheetHeadings(ReportSheet &sheet, qint32 &row, const QString &title, const Platform::Recordset &rows,
                               int firstField, const QString &asOfText, int columnCount, int headingHeight)
{
    const qint32 merged = kStyleMerge | kStyleBold;
    WriteExcelCell(title, sheet, row, row, 1, columnCount, merged, Sheet::kAlignCentre, 0, kFontSize);
    ++row;
    // Without a text the row is left empty but still counted, so the headings below do not move.
    if (!asOfText.isEmpty())
        WriteExcelCell(asOfText, sheet, row, row, 1, columnCount, merged, Sheet::kAlignCentre, 0, kFontSize);
    ++row;
    WriteExcelCell(QString(), sheet, row, row, 1, columnCount, merged, Sheet::kAlignCentre, 0, kFontSize);
    ++row;
    // The group words make two-line headings: Player over the ratio and the two counts, Profit/Loss
    // over the player's and the manager's.
    WriteExcelCell(QStringLiteral("Profit/Loss"), sheet, row, row, columnCount - 1, columnCount, merged,
                   Sheet::kAlignCentre, 0, kFontSize);
    for (const char *name : {"W/L Pct", "Wagers Won", "Wagers Lost"})
        cellAt(sheet, row, FieldPosition(rows, QString::fromLatin1(name), qint16(firstField)), QStringLiteral("Player"),
               Sheet::kAlignCentre, 0, 0, kStyleBold);
    ++row;
    for (int i = firstField; i < rows.FieldCount(); ++i) {
        const QString name = rows.Field(i).Name();
        // Counted from the field index, so Sport, though it gets no heading, still uses up a
        // number and the fields after it keep theirs.
        const int column = i - firstField + 1;
        if (name == QLatin1String("Sport"))
            continue;
        // "Player P/L" and "Manager P/L" shrink to "Player" and "Manager", since "Profit/Loss"
        // already stands above them. That heading assumes these two are the last columns.
        const QString heading = name == QLatin1String("Year") ? QStringLiteral("Season")
                                                               : QString(name).remove(QStringLiteral(" P/L"));
        WriteExcelCell(heading, sheet, row, row, column, column, 0, 0, 0, kFontSize);
    }
    WriteExcelCell(QString(), sheet, row, row, 1, columnCount, kStyleBold | kStyleUnderline, Sheet::kAlignLeft, 0,
                   kFontSize);
    // A height of 12 or less leaves the row height and the wrapping as they are.
    if (headingHeight > 12) {
        sheet.SetRowHeight(row, headingHeight);
        sheet.FormatRange({row, 1, row, columnCount}, [](Sheet::CellFormat &f) { f.wrapText = true; });
    }
    const int headingRow = row;
    Attempt([&] { sheet.SetPrintTitleRows(1, headingRow); });
    ++row;
    // Freezes the rows above the first data row and no column, then puts the selection back on the
    // first cell.
    Attempt([&] {
        sheet.FreezePanes(row, 1);
        sheet.Select({1, 1, 1, 1});
    });
}

// Goes from the general to the particular: the whole range first, then single columns, whose
// settings must come later to win.
void SetSummaryColumnFormats(ReportSheet &sheet, const Platform::Recordset &rows, int lastRow, int firstField,
                             int columnCount, int firstRow)
{
    // Zero stands for row 5, the column heading row when the title is in row 1.
    if (firstRow == 0)
        firstRow = 5;
    const auto position = [&](const char *name) {
        return FieldPosition(rows, QString::fromLatin1(name), qint16(firstField));
    };
    Attempt([&] {
        WriteExcelCell(QString(), sheet, firstRow, lastRow, 1, columnCount, 0, Sheet::kAlignLeft, 0, kFontSize);
    });
    // Has to run before the fixed widths below, which it would otherwise overwrite.
    Attempt([&] { sheet.AutoFitColumns(1, columnCount); });
    const std::pair<const char *, double> leading[] = {
        {"Parlay Card", 11}, {"Teaser Card", 11}, {"Wager ID", 9}, {"Year", 23}, {"Bet Type", 20}};
    // A name the rows lack is skipped, so one list serves the different groupings. The alignment
    // starts at row 1 here and so takes in the headings.
    for (const auto &[name, width] : leading)
        Attempt([&] {
            const int column = position(name);
            if (column <= 0)
                return;
            sheet.SetColumnWidth(column, width);
            sheet.FormatRange({1, column, lastRow, column},
                              [](Sheet::CellFormat &f) { f.horizontalAlignment = Sheet::kAlignLeft; });
        });
    struct Look
    {
        const char *name;
        // Empty leaves the number format alone: Balance Due holds words, and the counts need none.
        const char *format;
        int alignment;
        double width; // 0: as fitted
    };
    const Look looks[] = {
        {"Wager Amt", "$#,##0.00", Sheet::kAlignRight, 0},   {"Payout Amt", "$#,##0.00", Sheet::kAlignRight, 0},
        {"Total Payout", "$#,##0.00", Sheet::kAlignRight, 0}, {"Amt Paid", "$#,##0.00", Sheet::kAlignRight, 0},
        {"Balance Due", "", Sheet::kAlignRight, 0},           {"Player P/L", "$#,##0.00", Sheet::kAlignRight, 10},
        {"Manager P/L", "$#,##0.00", Sheet::kAlignRight, 10}, {"Wagers Won", "", Sheet::kAlignCentre, 0},
        {"Wagers Lost", "", Sheet::kAlignCentre, 0},          {"Wagers Pending", "", Sheet::kAlignCentre, 0},
        {"No Action", "", Sheet::kAlignCentre, 0},            {"Total Wagers", "", Sheet::kAlignCentre, 0},
        {"W/L Pct", "0.00%", Sheet::kAlignCentre, 9}};
    for (const Look &look : looks)
        Attempt([&] {
            const int column = position(look.name);
            if (column <= 0)
                return;
            const QString format = QString::fromLatin1(look.format);
            sheet.FormatRange({firstRow, column, lastRow, column}, [&](Sheet::CellFormat &f) {
                f.horizontalAlignment = look.alignment;
                if (!format.isEmpty())
                    f.numberFormat = format;
            });
            if (look.width > 0)
                sheet.SetColumnWidth(column, look.width);
        });
}

// Frames the last four columns, which in the statement's order are Amt Paid, Balance Due and the
// two profit and loss columns; with 14 fields that is 11 to 14. The lower edge is drawn as the top
// edge of the row beneath the total.
void DrawBox(ReportSheet &sheet, int totalRow, int fieldCount)
{
    const qint16 c1 = qint16(fieldCount - 3), c2 = qint16(fieldCount);
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), kBoxTopRow, kBoxTopRow, c1, c2);
    SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), kBoxTopRow, totalRow, c1, c1);
    SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), kBoxTopRow, totalRow, c2, c2);
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), totalRow + 1, totalRow + 1, c1, c2);
}

QString DetailText(const Platform::Recordset &rows, int index, const QString &name,
                   const std::function<QString()> &balanceText)
{
    if (name == QLatin1String("Balance Due"))
        return balanceText();
    // The statement gives 0 both when all decided wagers were lost and when none was decided; only
    // the counts tell the two apart.
    if (name == QLatin1String("W/L Pct")
        && (AmountAt(rows, QStringLiteral("Wagers Lost")) + AmountAt(rows, QStringLiteral("Wagers Won"))).IsZero())
        return QStringLiteral("N/A");
    // Other values stay unformatted, as the column's number format shows them.
    return TrimmedAt(rows, index);
}

} // namespace Shared
} // namespace Corbalt::Reports::AcctSummary
