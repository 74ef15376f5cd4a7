/*
 * Writes the account summary as a text file or a workbook, from an open recordset read once from
 * its current row to its end. WriteAcctSummary picks one of four writers by output format and
 * grouping word. As rows pass, a writer prints them and adds their measures to a Totals, which
 * later feeds the subtotal and Grand Total lines; the season groupings take their grand total from
 * a query of its own instead. Columns are found by field name, counted from a first field that
 * depends on the grouping. The workbook writers need the headings first, then data, totals,
 * formats and box, since the later steps use the row the earlier ones reached.
 */
#include "reports/acctsummary/AcctSummaryWriters.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "reports/ReportControl.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/acctsummary/AcctSummaryQuery.h"

#include <array>
#include <functional>
#include <optional>

namespace Corbalt::Reports::AcctSummary {

namespace {

// The twelve summed measures, in the order each row adds to them.
enum Summed { kWagerAmt, kPayoutAmt, kTotalPayout, kPlayerPL, kManagerPL, kWon, kLost, kPending, kNoAction,
              // kSummedCount is not a measure: it comes out as 12 because it stands last, and it
              // sizes the arrays and bounds the loops.
              kTotalWagers, kAmtPaid, kBalanceDue, kSummedCount };

// Indexed by Summed, so the order must match the enum: kWon is 5 and entry 5 is "Wagers Won". The
// same strings read the row's fields and locate the sheet columns, so a changed spelling would
// lose both.
const char *const kSummedNames[kSummedCount] = {"Wager Amt",   "Payout Amt",  "Total Payout", "Player P/L",
                                                "Manager P/L", "Wagers Won",  "Wagers Lost",  "Wagers Pending",
                                                "No Action",   "Total Wagers", "Amt Paid",    "Balance Due"};

QString summedName(int m) { return QString::fromLatin1(kSummedNames[m]); }

using Sums = std::array<Currency, kSummedCount>;

// Sums in Currency, so that a balance that nets to zero is exactly zero.
struct Totals
{
    // group runs from one subtotal to the next, grand over the whole run. Only the grouped writers
    // print group.
    Sums group{}, grand{};
    void Add(int measure, Currency value)
    {
        group[measure] += value;
        grand[measure] += value;
    }
    // Leaves grand alone, so a group's amounts stay in the grand total after its subtotal is
    // written.
    void ClearGroup() { group = Sums{}; }
};

const QString kExcludedNote = QStringLiteral("Note: Balance Due excludes player debits/credits.");
const QString kIncludedNote = QStringLiteral("* Balance Due includes player debits/credits.");
const QString kMark = QStringLiteral(" *");
const QString kSheetName = QStringLiteral("Wager Summary");
constexpr int kFontSize = 9;
constexpr int kShade = 15;
constexpr int kBlack = 1, kRed = 3, kGreen = 10;

// A value as an amount: money as it came, else the number its text starts with (0 for none).
Currency amountOf(const QVariant &value)
{
    // A Currency is taken without passing through text, so no digits can be lost or misread on the
    // way.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    // A null or invalid field counts as zero, so it neither stops the run nor changes a sum.
    if (!value.isValid() || value.isNull())
        return {};
    const QString text = Variant::Text(value).trimmed();
    // The exact reading is tried first; only text it refuses goes through a double below, where
    // rounding can come in.
    if (const auto exact = Currency::FromText(text))
        return *exact;
    return Currency::FromDouble(Conv::Val(text));
}

Currency amountAt(const Platform::Recordset &rows, const QString &name) { return amountOf(rows.Value(name)); }
// Reads by field index, not by name, so the index must count the skipped leading fields too.
QString trimmedAt(const Platform::Recordset &rows, int index) { return Variant::Text(rows.Field(index).Value()).trimmed(); }

void addRow(const Platform::Recordset &rows, Totals &totals)
{
    // Adds the Balance Due as the field holds it. An overpayment is no part of this and is added
    // to the grand sum separately, by the balance callback of the ungrouped writers.
    for (int m = 0; m < kSummedCount; ++m)
        totals.Add(m, amountAt(rows, summedName(m)));
}

QString asOfText() { return QStringLiteral("As Of: ") + Clock::Now().date().toString(QStringLiteral("MM/dd/yyyy")); }

QString titleOf(const ReportControl &control, const QString &word)
{
    return control.ReportName() + QStringLiteral(" Report - By ") + word;
}

// The measures over the distinct wagers of the filter: the season groupings' grand total.
Sums grandTotalsOfWagers(const ReportControl &control)
{
    // Builds the query from the same control as the report, so it follows the same parameters, and
    // runs it on the report's connection in a recordset of its own; the caller's row position is
    // untouched.
    const ReportQuery query = BuildAcctSummaryGrandTotalSQL(AcctSummaryParameters::Of(control));
    Platform::Recordset rows;
    rows.Open(query.sql, control.ActiveConnection(), query.parameters, query.kinds);
    // Starts at zero, so a query that returns no row gives a total line of zeros.
    Sums sums{};
    if (!rows.IsEOF())
        for (int m = 0; m < kSummedCount; ++m)
            sums[m] = amountAt(rows, summedName(m));
    return sums;
}

// The label of a season row: the cards by kind, else the year and the sport.
QString seasonLabel(const Platform::Recordset &rows)
{
    // The card flags are tested before the year and sport, so a card row never gets a sport label;
    // a row with both flags set is a Parlay Card. Otherwise year 2010 and sport Hockey give "2010
    // Hockey". The grouped season writers also compare this text to detect a new group.
    if (Conv::Val(Variant::Text(rows.Value(QStringLiteral("Parlay Card")))) == 1)
        return QStringLiteral("Parlay Card");
    if (Conv::Val(Variant::Text(rows.Value(QStringLiteral("Teaser Card")))) == 1)
        return QStringLiteral("Teaser Card");
    return Variant::Text(rows.Value(QStringLiteral("Year"))).trimmed() + QLatin1Char(' ')
           + Variant::Text(rows.Value(QStringLiteral("Sport"))).trimmed();
}

// A step of a block that goes on when one of its steps fails.
void attempt(const std::function<void()> &step)
{
    // Only exceptions derived from std::exception stop here; anything else thrown still reaches
    // the caller. What the step did before it failed stays done.
    try {
        step();
    } catch (const std::exception &) {
    }
}

// =============================================================================================
// Text files

QString cell(const QString &text, int width) { return ReportTextFile::Column(text, width); }

// How one field looks in the text report: the width serves caption, underline and data cells
// alike, which keeps the three aligned.
struct TextColumn
{
    // The recordset's field name, matched without regard to case. It can differ from the caption:
    // Year is shown as Season.
    const char *field;
    int width;
    const char *caption;
    // The number of dashes. It need not equal the caption's length: Balance Due gets 20, to reach
    // under the longer balance texts.
    int underline;
};

// The widths are repeated as plain numbers in upperCaptionRow, in totalCells and in the leads and
// label widths of the writers. A width changed here must be changed there too, or the captions and
// totals no longer stand over and under their columns.
const TextColumn kTextColumns[] = {
    {"Player", 13, "Player", 6},           {"Year", 21, "Season", 6},
    {"Bet Type", 17, "Bet Type", 8},       {"Parlay Card", 14, "Parlay Card", 11},
    {"Teaser Card", 14, "Teaser Card", 11}, {"Wager Amt", 14, "Wager Amt", 9},
    {"Payout Amt", 14, "Payout Amt", 10},  {"Total Payout", 14, "Total Payout", 12},
    {"W/L Pct", 10, "W/L Pct", 7},         {"Wagers Won", 13, "Wagers Won", 10},
    {"Wagers Lost", 13, "Wagers Lost", 11}, {"Wagers Pending", 10, "Pending", 7},
    {"No Action", 10, "Action", 6},        {"Total Wagers", 10, "Wagers", 6},
    {"Amt Paid", 14, "Amt Paid", 8},       {"Balance Due", 24, "Balance Due", 20},
    {"Player P/L", 14, "Player P/L", 10},  {"Manager P/L", 14, "Manager P/L", 11},
};

// Returns a pointer into the static table, which stays valid for the whole run, or null for a
// field the table lacks. Callers must test for null.
const TextColumn *textColumn(const QString &field)
{
    for (const TextColumn &column : kTextColumns)
        if (field.compare(QLatin1String(column.field), Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

// Balance Due is left out on purpose of the test: rowLine gives it a worded text before it asks
// here.
bool isMoney(const QString &field)
{
    for (const char *name : {"Wager Amt", "Payout Amt", "Total Payout", "Amt Paid", "Player P/L", "Manager P/L"})
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool named(const QString &field, const char *name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The upper caption row: the words over the ratio and the counts, after a blank lead.
QString upperCaptionRow(int lead)
{
    // The six widths are those of W/L Pct, Wagers Won, Wagers Lost, Wagers Pending, No Action and
    // Total Wagers, so the words read downwards with the captions below: "No" over "Action",
    // "Total" over "Wagers". The lead must equal the width of the cells before W/L Pct.
    return QString(lead, QLatin1Char(' ')) + cell(QStringLiteral("Player"), 10) + cell(QStringLiteral("Player"), 13)
           + cell(QStringLiteral("Player"), 13) + cell(QStringLiteral("Wagers"), 10) + cell(QStringLiteral("No"), 10)
           + cell(QStringLiteral("Total"), 10);
}

// The caption and underline rows of the fields from first on; playerWidth overrides the table's.
void writeCaptionRows(ReportTextFile &file, const Platform::Recordset &rows, int first, int lead, int playerWidth = 0)
{
    file.WriteLine(upperCaptionRow(lead));
    QString captions, underline;
    // Only used if the very first field is unknown to the table; after that the last width carries
    // on. rowLine starts from the same 14 and carries on the same way, so data and captions agree.
    int width = 14;
    for (int i = first; i < rows.FieldCount(); ++i) {
        const QString name = rows.Field(i).Name();
        // The sport is already part of the Year cell's season label, so it gets no column. rowLine
        // must skip it as well, or the cells after it would shift.
        if (named(name, "Sport"))
            continue;
        const TextColumn *column = textColumn(name);
        width = column ? column->width : width; // a field the table lacks takes the width before it
        if (playerWidth > 0 && named(name, "Player"))
            width = playerWidth;
        captions += cell(column ? QString::fromLatin1(column->caption) : name, width);
        // A field without a table entry is underlined over the length of its own name.
        underline += cell(QString(column ? column->underline : name.size(), QLatin1Char('-')), width);
    }
    file.WriteLine(captions);
    file.WriteLine(underline);
}

// The thirteen measure cells of a total line, from sums.
QString totalCells(const Sums &sums, const QString &mark)
{
    // The order and widths are fixed here and do not follow the recordset, so they hold only while
    // the fields come in this order after the label column. The widths add up to 174. The
    // percentage is worked out from the summed wins and losses, not averaged over the rows.
    return cell(MoneyText(sums[kWagerAmt]), 14) + cell(MoneyText(sums[kPayoutAmt]), 14)
           + cell(MoneyText(sums[kTotalPayout]), 14) + cell(PercentText(sums[kWon], sums[kLost]), 10)
           + cell(CountText(sums[kWon]), 13) + cell(CountText(sums[kLost]), 13) + cell(CountText(sums[kPending]), 10)
           + cell(CountText(sums[kNoAction]), 10) + cell(CountText(sums[kTotalWagers]), 10)
           + cell(MoneyText(sums[kAmtPaid]), 14) + cell(BalanceDueText(sums[kBalanceDue], mark), 24)
           + cell(MoneyText(sums[kPlayerPL]), 14) + cell(MoneyText(sums[kManagerPL]), 14);
}

// The cells of one row line from the fields from first on. balanceText gives the balance cell.
QString rowLine(const Platform::Recordset &rows, int first, int playerWidth,
                const std::function<QString()> &balanceText)
{
    // Walks the same fields with the same width rules as writeCaptionRows, and turns each into
    // text by name. The order of the tests matters: fields with a special text are caught before
    // the plain money and trimmed cases.
    QString line;
    int width = 14;
    const int count = rows.FieldCount();
    for (int i = first; i < count; ++i) {
        const QString name = rows.Field(i).Name();
        if (named(name, "Sport"))
            continue;
        const TextColumn *column = textColumn(name);
        width = column ? column->width : width;
        if (playerWidth > 0 && named(name, "Player"))
            width = playerWidth;
        QString text;
        if (named(name, "Year")) {
            text = seasonLabel(rows);
        } else if (named(name, "Bet Type")) {
            text = BetTypeDisplayName(trimmedAt(rows, i));
        } else if (named(name, "W/L Pct")) {
            // Worked out from the two counts of the row; the field's own value is not read.
            text = PercentText(amountAt(rows, QStringLiteral("Wagers Won")), amountAt(rows, QStringLiteral("Wagers Lost")));
        } else if (named(name, "Balance Due")) {
            // Called once per Balance Due field. The callback of writeSummaryText also adds to the
            // totals, so a second call for the same row would count an overpayment twice.
            text = balanceText();
        } else if (isMoney(name)) {
            text = MoneyText(amountOf(rows.Field(i).Value()));
        } else {
            text = trimmedAt(rows, i);
        }
        line += cell(text, width);
    }
    return line;
}

int firstFieldOf(const QString &word)
{
    // The number of leading fields that are not printed: 1 by player, 2 by season, 0 for bet type
    // and any other word. Indexes into the recordset count from here, sheet columns from 1 after
    // it.
    return word == kByPlayer ? 1 : word == kBySeason ? 2 : 0;
}

// By player, season or bet type.
void writeSummaryText(ReportOutput &out, const QString &word)
{
    // Writes title, date and captions, then a line per row, then the Grand Total and at most one
    // note. The output must have an open file and its recordset must stand on the first row
    // wanted, as the loop does not move back to the start.
    ReportTextFile &file = *out.file;
    Platform::Recordset &rows = out.rows;
    const AcctSummaryParameters parameters = AcctSummaryParameters::Of(out.control);
    bool excluded = false;
    // Gives two answers: the return value says whether overpayments go into the balances, and
    // excluded is set for the note at the end.
    const bool include = IncludeOverpaymentPlayers(parameters, excluded);
    const int first = firstFieldOf(word);
    Totals totals;
    bool included = false;

    file.WriteLine(titleOf(out.control, word));
    file.WriteLine(asOfText());
    file.WriteLine();
    // The width of the cells before W/L Pct, the label column plus three amounts of 14: by player
    // 13 + 42 = 55, by season 21 + 42 = 63, by bet type 17 + 42 = 59.
    const int lead = word == kByPlayer ? 55 : word == kBySeason ? 63 : word == kByBetType ? 59 : 0;
    writeCaptionRows(file, rows, first, lead);

    for (; !rows.IsEOF(); rows.MoveNext()) {
        file.WriteLine(rowLine(rows, first, 0, [&] {
            Currency balance = amountAt(rows, QStringLiteral("Balance Due"));
            QString mark;
            if (include) {
                const Currency overpayment = amountAt(rows, QStringLiteral("Overpayment"));
                // Only a row with an overpayment is marked. A Balance Due of -50 with an
                // overpayment of 50 prints "Paid In Full *".
                if (!overpayment.IsZero()) {
                    balance += overpayment;
                    // addRow adds the plain Balance Due after the line is written, so the
                    // overpayment has to be put into the grand sum here for the total to match the
                    // printed balances.
                    totals.grand[kBalanceDue] += overpayment;
                    mark = kMark;
                    included = true;
                }
            }
            return BalanceDueText(balance, mark);
        }));
        addRow(rows, totals);
    }

    if (word == kBySeason)
        totals.grand = grandTotalsOfWagers(out.control);
    // Equal to the first column's width in kTextColumns, so the total cells fall under their
    // columns. Any other word gets no label and no space for one.
    const int labelWidth = word == kByPlayer ? 13 : word == kBySeason ? 21 : word == kByBetType ? 17 : 0;
    const QString label = labelWidth > 0 ? QStringLiteral("Grand Total") : QString();
    file.WriteLine();
    file.WriteLine(cell(label, labelWidth) + totalCells(totals.grand, included ? kMark : QString()));
    file.WriteLine();
    // The excluded note comes first; the included note appears only when at least one row was
    // marked.
    if (excluded)
        file.WriteLine(kExcludedNote);
    else if (included)
        file.WriteLine(kIncludedNote);
}

// What tells the two grouped layouts apart.
struct GroupedLayout
{
    QString word;
    int firstField;
    // Width of the Player column in the text file, in place of the table's 13. The "Total:" and
    // "Grand Total" labels take it too, so the sums stay aligned.
    int playerWidth;
    // Must follow playerWidth: it is that width plus the three amount columns of 14, so 13 gives
    // 55 and 12 gives 54.
    int lead;
    // The group of the current row; nullopt when the row starts no group.
    std::function<std::optional<QString>(const Platform::Recordset &)> group;
    bool totalOverWagers; // the grand total from the distinct wagers
};

GroupedLayout betTypePlayerLayout()
{
    // Skips one leading field, and its grand total is the running sum of the rows.
    return {kByBetTypePlayer, 1, 13, 55,
            [](const Platform::Recordset &rows) -> std::optional<QString> {
                const QVariant betType = rows.Value(QStringLiteral("Bet Type"));
                if (!betType.isValid() || betType.isNull())
                    return std::nullopt; // a missing bet type stays in the group
                // Not trimmed, so bet types that differ only in outer blanks would form separate
                // groups.
                return Variant::Text(betType);
            },
            false};
}

GroupedLayout seasonPlayerLayout()
{
    // Skips four leading fields and groups by the season label. Every row has a label, so no row
    // is left without a group. Its grand total comes from the query, not from the rows.
    return {kBySeasonPlayer, 4, 12, 54,
            [](const Platform::Recordset &rows) -> std::optional<QString> { return seasonLabel(rows); }, true};
}

void writeGroupedText(ReportOutput &out, const GroupedLayout &layout)
{
    ReportTextFile &file = *out.file;
    Platform::Recordset &rows = out.rows;
    Totals totals;
    QString current;

    // Closes the group that is open. Before the first group current is empty, and no line is
    // written.
    const auto subtotal = [&] {
        if (!current.isEmpty()) {
            file.WriteLine(cell(QStringLiteral("Total:"), layout.playerWidth) + totalCells(totals.group, QString()));
            file.WriteLine();
        }
        // Done even when no line was written, so rows read before the first named group do not
        // slip into that group's subtotal; they stay in the grand sum.
        totals.ClearGroup();
    };

    file.WriteLine(titleOf(out.control, layout.word));
    file.WriteLine(asOfText());
    file.WriteLine();
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const std::optional<QString> group = layout.group(rows);
        // Compares only with the group before, so the rows must arrive sorted by group: one that
        // came back later would open a second block with its own subtotal.
        if (group && *group != current) {
            // Has to run before current changes and before this row is added, or the old group's
            // subtotal would hold the new row.
            subtotal();
            current = *group;
            // As long as the group's name, so the lines above and below it frame it exactly.
            const QString rule(current.size(), QLatin1Char('='));
            file.WriteLine();
            file.WriteLine(rule);
            file.WriteLine(current);
            file.WriteLine(rule);
            file.WriteLine();
            writeCaptionRows(file, rows, layout.firstField, layout.lead, layout.playerWidth);
        }
        file.WriteLine(rowLine(rows, layout.firstField, layout.playerWidth,
                               [&] { return BalanceDueText(amountAt(rows, QStringLiteral("Balance Due"))); }));
        addRow(rows, totals);
    }
    // No change of group follows the last one, so it is closed here.
    subtotal();

    // Assigned, not added: the sums collected from the rows are dropped.
    if (layout.totalOverWagers)
        totals.grand = grandTotalsOfWagers(out.control);
    file.WriteLine();
    file.WriteLine(cell(QStringLiteral("Grand Total"), layout.playerWidth) + totalCells(totals.grand, QString()));
    file.WriteLine();
    bool excluded = false;
    // Called only for what it puts in excluded; the balances in the grouped layouts do not take in
    // overpayments.
    IncludeOverpaymentPlayers(AcctSummaryParameters::Of(out.control), excluded);
    if (excluded)
        file.WriteLine(kExcludedNote);
}

// =============================================================================================
// Workbooks

// The sheet column of each measure, 0 when it is none.
struct MeasureColumns
{
    // Columns count from 1 at the first printed field, so 0 is free to mean that the measure has
    // no column, and cellAt then writes nothing.
    std::array<qint16, kSummedCount> summed{};
    qint16 ratio = 0;

    // The positions are taken with the Sport column still in place. They hold until that column is
    // deleted from the sheet.
    MeasureColumns(const Platform::Recordset &rows, int firstField)
    {
        for (int m = 0; m < kSummedCount; ++m)
            summed[m] = FieldPosition(rows, summedName(m), qint16(firstField));
        ratio = FieldPosition(rows, QStringLiteral("W/L Pct"), qint16(firstField));
    }
};

void cellAt(ReportSheet &sheet, int row, int column, const QString &value, qint32 alignment, qint32 colour = 0,
            qint32 interior = 0, qint32 style = 0)
{
    // A measure the recordset lacks is skipped quietly, so the total rows need no test of their
    // own.
    if (column > 0)
        WriteExcelCell(value, sheet, row, row, column, column, style, alignment, interior, kFontSize, QString(), colour);
}

// The ratio of the two cells to its right, Wagers Won and Wagers Lost.
const QString kRatioFormula = QStringLiteral("=IF(SUM(RC[1]+RC[2])<>0,SUM(RC[1]/(RC[1]+RC[2])),\"N/A\")");

// For profit and loss, where a gain is green and a loss red. The balance uses the opposite
// colours, so writeTotalRow does not call this for it.
qint32 signColour(Currency value) { return value.IsZero() ? kBlack : value > Currency() ? kGreen : kRed; }

// A subtotal row ("Totals For: ...") or the Grand Total row, from sums. Each cell is a step of
// its own, so one that fails leaves the rest written.
void writeTotalRow(ReportSheet &sheet, int row, int fieldCount, const MeasureColumns &columns, const Sums &sums,
                   const QString &label, bool grand, const QString &mark)
{
    // The label's range spans the whole row; the measure cells written after it fall inside that
    // range at their own columns.
    attempt([&] { WriteExcelCell(label, sheet, row, row, 1, fieldCount, kStyleBold, Sheet::kAlignLeft, 0, kFontSize); });
    for (const int m : {kWagerAmt, kPayoutAmt, kTotalPayout, kAmtPaid})
        attempt([&] { cellAt(sheet, row, columns.summed[m], sums[m].ToString(), Sheet::kAlignRight); });
    for (const int m : {kPlayerPL, kManagerPL})
        attempt([&] { cellAt(sheet, row, columns.summed[m], sums[m].ToString(), Sheet::kAlignRight, signColour(sums[m])); });
    // The counts carry the shade themselves on the Grand Total row and none on a subtotal.
    for (const int m : {kWon, kLost, kPending, kNoAction, kTotalWagers})
        attempt([&] { cellAt(sheet, row, columns.summed[m], sums[m].ToString(), Sheet::kAlignCentre, 0, grand ? kShade : 0); });
    attempt([&] {
        // With no decided wagers the cell gets plain text. Otherwise it gets the formula, which
        // refers to the two cells to its right by relative position, so W/L Pct must stand
        // directly left of Wagers Won and Wagers Lost.
        const QString ratio = (sums[kWon] + sums[kLost]).IsZero() ? QStringLiteral("N/A") : kRatioFormula;
        cellAt(sheet, row, columns.ratio, ratio, Sheet::kAlignCentre, 0, 0, kStyleBold);
    });
    attempt([&] {
        const Currency balance = sums[kBalanceDue];
        // A balance above zero is owed to the manager and is red, one below zero is owed to the
        // player and is green; zero passes no colour.
        const qint32 colour = balance.IsZero() ? 0 : balance > Currency() ? kRed : kGreen;
        cellAt(sheet, row, columns.summed[kBalanceDue], BalanceDueText(balance, mark), Sheet::kAlignRight, colour);
    });
    // Bold and shade go over the full row once the cells are filled, so columns without a measure
    // are shaded as well.
    if (grand)
        attempt([&] { WriteExcelCell(QString(), sheet, row, row, 1, fieldCount, kStyleBold, 0, kShade, kFontSize); });
}

// The frame of every account summary sheet: title, date, the group words and the headings, the
// print titles and the frozen panes. row comes back as the row after the headings plus one.
void WriteSummarySheetHeadings(ReportSheet &sheet, qint32 &row, const QString &title, const Platform::Recordset &rows,
                               int firstField, const QString &asOf, int columnCount, int headingHeight)
{
    // Started at row 1, it puts the title in row 1, the date in 2, an empty merged row in 3, the
    // group words in 4 and the headings in 5, and hands back 6. kBoxTopRow and the default first
    // row of the formats rely on these places.
    const qint32 merged = kStyleMerge | kStyleBold;
    WriteExcelCell(title, sheet, row, row, 1, columnCount, merged, Sheet::kAlignCentre, 0, kFontSize);
    ++row;
    // The row is counted even without a date, so the rows below keep their numbers.
    if (!asOf.isEmpty())
        WriteExcelCell(asOf, sheet, row, row, 1, columnCount, merged, Sheet::kAlignCentre, 0, kFontSize);
    ++row;
    WriteExcelCell(QString(), sheet, row, row, 1, columnCount, merged, Sheet::kAlignCentre, 0, kFontSize);
    ++row;
    // Spans the last two columns, which must be the Player and Manager profit and loss; their own
    // headings lose the " P/L" below because this one already says it.
    WriteExcelCell(QStringLiteral("Profit/Loss"), sheet, row, row, columnCount - 1, columnCount, merged,
                   Sheet::kAlignCentre, 0, kFontSize);
    for (const char *name : {"W/L Pct", "Wagers Won", "Wagers Lost"})
        cellAt(sheet, row, FieldPosition(rows, QString::fromLatin1(name), qint16(firstField)), QStringLiteral("Player"),
               Sheet::kAlignCentre, 0, 0, kStyleBold);
    ++row;
    for (int i = firstField; i < rows.FieldCount(); ++i) {
        const QString name = rows.Field(i).Name();
        const int column = i - firstField + 1;
        // Leaves the heading empty but keeps the column number, so the later fields still match
        // their data cells.
        if (name == QLatin1String("Sport"))
            continue;
        const QString heading = name == QLatin1String("Year") ? QStringLiteral("Season")
                                                               : QString(name).remove(QStringLiteral(" P/L"));
        WriteExcelCell(heading, sheet, row, row, column, column, 0, 0, 0, kFontSize);
    }
    WriteExcelCell(QString(), sheet, row, row, 1, columnCount, kStyleBold | kStyleUnderline, Sheet::kAlignLeft, 0,
                   kFontSize);
    // A height of 12 or less, such as 0, leaves the row height and wrapping as they are.
    if (headingHeight > 12) {
        sheet.SetRowHeight(row, headingHeight);
        sheet.FormatRange({row, 1, row, columnCount}, [](Sheet::CellFormat &f) { f.wrapText = true; });
    }
    attempt([&] { sheet.SetPrintTitleRows(1, row); });
    ++row;
    attempt([&] {
        // row is already the first one under the headings here, so the headings stay above the
        // split. The selection then goes back to the top left cell.
        sheet.FreezePanes(row, 1);
        sheet.Select({1, 1, 1, 1});
    });
}

// Widths, alignments and number formats of the columns, over the rows firstRow (0: 5) to lastRow.
void SetSummaryColumnFormats(ReportSheet &sheet, const Platform::Recordset &rows, int lastRow, int firstField,
                             int columnCount, int firstRow)
{
    // Row 5 holds the headings when the frame began at row 1, so they are aligned with their
    // columns.
    if (firstRow == 0)
        firstRow = 5;
    const auto position = [&](const char *name) { return FieldPosition(rows, QString::fromLatin1(name), qint16(firstField)); };
    // The general left alignment comes first, because the steps below replace it for single
    // columns.
    attempt([&] { WriteExcelCell(QString(), sheet, firstRow, lastRow, 1, columnCount, 0, Sheet::kAlignLeft, 0, kFontSize); });
    // Must come before the fixed widths, which it would otherwise undo.
    attempt([&] { sheet.AutoFitColumns(1, columnCount); });
    const std::pair<const char *, double> leading[] = {
        {"Parlay Card", 11}, {"Teaser Card", 11}, {"Wager ID", 9}, {"Year", 23}, {"Bet Type", 20}};
    for (const auto &[name, width] : leading)
        attempt([&] {
            // Zero for a field this grouping does not have; the step then ends without touching
            // the sheet. The table can thus name columns from several layouts.
            const int column = position(name);
            if (column <= 0)
                return;
            sheet.SetColumnWidth(column, width);
            sheet.FormatRange({1, column, lastRow, column},
                              [](Sheet::CellFormat &f) { f.horizontalAlignment = Sheet::kAlignLeft; });
        });
    // An empty format leaves the column's number format unchanged, as for Balance Due, whose cells
    // hold words.
    struct Look
    {
        const char *name;
        const char *format;
        int alignment;
        double width; // 0: as fitted
    };
    const Look looks[] = {{"Wager Amt", "$#,##0.00", Sheet::kAlignRight, 0},  {"Payout Amt", "$#,##0.00", Sheet::kAlignRight, 0},
                          {"Total Payout", "$#,##0.00", Sheet::kAlignRight, 0}, {"Amt Paid", "$#,##0.00", Sheet::kAlignRight, 0},
                          {"Balance Due", "", Sheet::kAlignRight, 0},           {"Player P/L", "$#,##0.00", Sheet::kAlignRight, 10},
                          {"Manager P/L", "$#,##0.00", Sheet::kAlignRight, 10}, {"Wagers Won", "", Sheet::kAlignCentre, 0},
                          {"Wagers Lost", "", Sheet::kAlignCentre, 0},          {"Wagers Pending", "", Sheet::kAlignCentre, 0},
                          {"No Action", "", Sheet::kAlignCentre, 0},            {"Total Wagers", "", Sheet::kAlignCentre, 0},
                          {"W/L Pct", "0.00%", Sheet::kAlignCentre, 9}};
    for (const Look &look : looks)
        attempt([&] {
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

// The box about the last four columns, from the group word row down to under the Grand Total.
void drawBox(ReportSheet &sheet, int topRow, int totalRow, int fieldCount)
{
    // With 14 columns the box covers 11 to 14. There must be at least four, or the left side would
    // fall before column 1.
    const qint16 c1 = qint16(fieldCount - 3), c2 = qint16(fieldCount);
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), topRow, topRow, c1, c2);
    SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), topRow, totalRow, c1, c1);
    SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), topRow, totalRow, c2, c2);
    // The lower side is drawn as the top edge of the row beneath, so the Grand Total row itself is
    // not restyled.
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), totalRow + 1, totalRow + 1, c1, c2);
}

// The cells of a data row that are not as the field reads.
QString detailText(const Platform::Recordset &rows, int index, const QString &name,
                   const std::function<QString()> &balanceText)
{
    // Must be called once per row for this field, since the callback can add an overpayment to the
    // grand sum.
    if (name == QLatin1String("Balance Due"))
        return balanceText();
    // Only the undecided case is replaced. A data row shows the ratio as the field gives it, while
    // total rows use the formula.
    if (name == QLatin1String("W/L Pct")
        && (amountAt(rows, QStringLiteral("Wagers Lost")) + amountAt(rows, QStringLiteral("Wagers Won"))).IsZero())
        return QStringLiteral("N/A");
    return trimmedAt(rows, index);
}

// The row of the group words in a frame that starts at row 1.
constexpr int kBoxTopRow = 4;

// By player, season or bet type.
void writeSummaryWorkbook(ReportOutput &out, const QString &word)
{
    // The sheet counterpart of writeSummaryText, with the same overpayment and season rules. Sport
    // keeps an empty column until the end, so that field index and sheet column stay in step while
    // cells, totals, formats and box are written.
    ReportSheet &sheet = *out.sheet;
    Platform::Recordset &rows = out.rows;
    const AcctSummaryParameters parameters = AcctSummaryParameters::Of(out.control);
    bool excluded = false;
    const bool include = IncludeOverpaymentPlayers(parameters, excluded);
    const int first = firstFieldOf(word);
    const MeasureColumns columns(rows, first);
    const int fieldCount = rows.FieldCount() - first;
    Totals totals;
    bool included = false;

    SetupExcelPage(sheet, kSheetName, 0);
    qint32 row = 1;
    WriteSummarySheetHeadings(sheet, row, titleOf(out.control, word), rows, first, asOfText(), fieldCount, 0);
    // Leaves one empty row: the headings are in row 5 and the first data row is 7.
    ++row;

    // After the last record row points just below the data, which is where the Grand Total goes.
    // Without records that is row 7.
    for (; !rows.IsEOF(); rows.MoveNext(), ++row) {
        for (int c = 1; c <= fieldCount; ++c) {
            const int index = first + c - 1;
            const QString name = rows.Field(index).Name();
            QString text;
            if (name == QLatin1String("Year"))
                text = seasonLabel(rows);
            else if (name != QLatin1String("Sport"))
                text = detailText(rows, index, name, [&] {
                    Currency balance = amountAt(rows, QStringLiteral("Balance Due"));
                    QString mark;
                    if (include) {
                        const Currency overpayment = amountAt(rows, QStringLiteral("Overpayment"));
                        if (!overpayment.IsZero()) {
                            balance += overpayment;
                            // Needed because addRow below adds the Balance Due without the
                            // overpayment.
                            totals.grand[kBalanceDue] += overpayment;
                            mark = kMark;
                            included = true;
                        }
                    }
                    return BalanceDueText(balance, mark);
                });
            sheet.SetInput(row, c, text);
        }
        addRow(rows, totals);
    }

    if (word == kBySeason)
        totals.grand = grandTotalsOfWagers(out.control);
    writeTotalRow(sheet, row, fieldCount, columns, totals.grand, QStringLiteral("Grand Total"), true,
                  included ? kMark : QString());
    // The Grand Total row is passed as the last row, so it gets the same number formats as the
    // data.
    SetSummaryColumnFormats(sheet, rows, row, first, fieldCount, 0);
    if (word != kRawData)
        drawBox(sheet, kBoxTopRow, row, fieldCount);
    if (word == kBySeason) {
        // The sport is part of the season's text; its column goes with its formats and borders.
        const int sport = FieldPosition(rows, QStringLiteral("Sport"), qint16(first));
        if (sport > 0) {
            // Comes after the total row, formats and box, because those place themselves by
            // positions that still count this column.
            sheet.DeleteColumns(sport, sport);
            // The sheet keeps a moved formula's references as they were; the ratio's must name
            // the won and lost cells at their new places.
            const int ratio = columns.ratio > sport ? columns.ratio - 1 : columns.ratio;
            // A "N/A" text is no formula and is left alone. With Sport in column 2 and the ratio
            // in 6, the ratio is looked for in column 5 after the deletion.
            if (ratio > 0 && !sheet.Formula(row, ratio).isEmpty())
                sheet.SetFormulaR1C1(row, ratio, kRatioFormula);
        }
    }
    // Two rows down, so one empty row separates the note from the Grand Total.
    if (excluded)
        sheet.SetInput(row + 2, 1, kExcludedNote);
    else if (included)
        sheet.SetInput(row + 2, 1, kIncludedNote);
}

// Follows the same order as writeGroupedText, but group headings are rows within one table and the
// column headings are written once, at the top.
void writeGroupedWorkbook(ReportOutput &out, const GroupedLayout &layout)
{
    ReportSheet &sheet = *out.sheet;
    Platform::Recordset &rows = out.rows;
    const MeasureColumns columns(rows, layout.firstField);
    const int fieldCount = rows.FieldCount() - layout.firstField;
    Totals totals;
    QString current;
    qint32 row = 1;

    // Writes at the row the loop has reached and moves row past the subtotal and one empty row. It
    // shares row with the loop, so it must be called before anything else is written there.
    const auto subtotal = [&] {
        if (!current.isEmpty()) {
            writeTotalRow(sheet, row, fieldCount, columns, totals.group, QStringLiteral("Totals For: ") + current, false,
                          QString());
            row += 2;
        }
        totals.ClearGroup();
    };

    SetupExcelPage(sheet, kSheetName, 0);
    WriteSummarySheetHeadings(sheet, row, titleOf(out.control, layout.word), rows, layout.firstField, asOfText(),
                              fieldCount, 0);
    ++row;
    for (; !rows.IsEOF(); rows.MoveNext(), ++row) {
        const std::optional<QString> group = layout.group(rows);
        if (group && *group != current) {
            // With a heading in row 7 and data in 8 and 9, the next group's first record finds row
            // at 10: the subtotal goes there, the new heading in 12 and the record in 13.
            subtotal();
            current = *group;
            WriteExcelCell(current, sheet, row, row, 1, fieldCount, kStyleBold, Sheet::kAlignLeft, kShade, kFontSize);
            ++row;
        }
        for (int c = 1; c <= fieldCount; ++c) {
            const int index = layout.firstField + c - 1;
            sheet.SetInput(row, c, detailText(rows, index, rows.Field(index).Name(), [&] {
                               return BalanceDueText(amountAt(rows, QStringLiteral("Balance Due")));
                           }));
        }
        addRow(rows, totals);
    }
    // Closes the last group and leaves row one empty row further down, ready for the Grand Total.
    subtotal();

    if (layout.totalOverWagers)
        totals.grand = grandTotalsOfWagers(out.control);
    writeTotalRow(sheet, row, fieldCount, columns, totals.grand, QStringLiteral("Grand Total"), true, QString());
    SetSummaryColumnFormats(sheet, rows, row, layout.firstField, fieldCount, 0);
    drawBox(sheet, kBoxTopRow, row, fieldCount);
    bool excluded = false;
    IncludeOverpaymentPlayers(AcctSummaryParameters::Of(out.control), excluded);
    if (excluded)
        sheet.SetInput(row + 2, 1, kExcludedNote);
}

} // namespace

QString MoneyText(Currency amount) { return amount.Format(QStringLiteral("$#,##0.00")); }

QString CountText(Currency count) { return count.Format(QStringLiteral("#,##0")); }

// Pending and no action wagers do not count: 3 won and 1 lost give "75.00%". Without a decided
// wager there is nothing to divide by, hence "N/A".
QString PercentText(Currency won, Currency lost)
{
    const Currency decided = won + lost;
    if (decided.IsZero())
        return QStringLiteral("N/A");
    return QString::number(won / decided * 100, 'f', 2) + QLatin1Char('%');
}

QString BalanceDueText(Currency balance, const QString &mark)
{
    // The sign becomes words: -25.50 reads "$25.50 To Player" and 1234.50 reads "$1,234.50 To
    // Manager". The mark follows in every case, also after "Paid In Full".
    if (balance.IsZero())
        return QStringLiteral("Paid In Full") + mark;
    if (balance < Currency())
        return MoneyText(balance).remove(QLatin1Char('-')) + QStringLiteral(" To Player") + mark;
    return MoneyText(balance) + QStringLiteral(" To Manager") + mark;
}

QString BetTypeDisplayName(const QString &betType)
{
    QString text = betType.trimmed();
    const QString upper = text.toUpper();
    // Step by step, "6 point teaser (2 teams)" becomes "6p/ (2 teams)", then "6p/2 teams)", then
    // "6p/2t Teaser". The test ignores case but the replacements do not, so a teaser in other
    // letters keeps its wording.
    if (upper.contains(QLatin1String("TEASER"))) {
        text.replace(QStringLiteral(" point teaser"), QStringLiteral("p/"));
        text.remove(QStringLiteral(" ("));
        text.replace(QStringLiteral(" teams)"), QStringLiteral("t Teaser"));
        return text;
    }
    if (upper.contains(QLatin1String("ROUND ROBIN")))
        return text.replace(QStringLiteral(" round robin"), QStringLiteral(" RR"));
    // Looks at the fourth character, the one after "If ": a capital A gives "If Action", anything
    // else "If Win".
    if (upper.startsWith(QLatin1String("IF")))
        return text.mid(3, 1) == QLatin1String("A") ? QStringLiteral("If Action") : QStringLiteral("If Win");
    return text;
}

void WriteAcctSummary(ReportOutput &output, const QString &groupingWord)
{
    // Only the exact word "EXCEL" selects the workbook; any other format writes text. The output
    // must hold the matching sheet or file, which the writers use without a test.
    const bool workbook = output.control.OutputFormat() == QLatin1String("EXCEL");
    if (groupingWord == kBySeasonPlayer || groupingWord == kByBetTypePlayer) {
        const GroupedLayout layout = groupingWord == kBySeasonPlayer ? seasonPlayerLayout() : betTypePlayerLayout();
        if (workbook)
            writeGroupedWorkbook(output, layout);
        else
            writeGroupedText(output, layout);
        return;
    }
    if (workbook)
        writeSummaryWorkbook(output, groupingWord);
    else
        writeSummaryText(output, groupingWord);
}

} // namespace Corbalt::Reports::AcctSummary
