// The activity summary's workbook and text file: the Overall, Monthly and Daily sections, each
// with its headings, counter rows, Grand Total and average.

#include "reports/activitysumm/ActivitySummReport.h"

#include "common/CorbaltError.h"
#include "platform/sheet/Worksheet.h"
#include "reports/SpreadsheetHelpers.h"

#include <array>
#include <functional>

namespace Corbalt::Reports::ActivitySumm {

namespace {

// Serves both writers: the text file's money fields are formatted with it, and the workbook's
// money columns get it as their number format.
const QString kMoney = QStringLiteral("$#,##0.00");
constexpr int kFontSize = 9;
// The label column plus 13 figures. The text widths, the headings, the column formats, the colours
// and the borders all count on this one column order, so a new figure means a change in each of
// them.
constexpr int kLastColumn = 14;
// Colour indexes, not RGB values; the workbook test reads them back as FFFF0000 for red and
// FF008000 for green.
constexpr int kRed = 3, kGreen = 10, kBlack = 1;

// One block of the report, built by sectionsOf and read by both writers. The text file prints
// label and never looks at word; the workbook tests word for "Day" and then prints the layout's
// date type, so it never looks at label.
struct Section
{
    QString word;    // the word of Parameter(0) that chooses it
    QString title;   // its banner
    QString label;   // the label column's lower heading ("" in the Overall section)
    QString average; // the average row's label ("" in the Overall section)
    // Null marks the Overall section, which has a Grand Total row but no entries and no average.
    // Otherwise it points into the caller's ActivityTotals, which must outlive the section.
    const QList<CCounts> *entries = nullptr;
};

// Turns Parameter(0) into the blocks to write. The order is fixed here, so "Day, Month" still puts
// the months before the days.
QList<Section> sectionsOf(const ActivityLayout &layout, const ActivityTotals &totals, bool workbook)
{
    QList<Section> chosen;
    // The match is case-sensitive and finds the word anywhere in the text: "Grand Total, Day"
    // chooses two sections, "grand total" none.
    if (layout.sections.contains(QLatin1String("Grand Total")))
        chosen.append({QStringLiteral("Grand Total"), QStringLiteral("Overall Activity"), QString(), QString(), nullptr});
    // The text file's label column is 12 wide: "Monthly Avg" takes 11 of it, where "Monthly
    // Average" would need 15.
    if (layout.sections.contains(QLatin1String("Month")))
        chosen.append({QStringLiteral("Month"), QStringLiteral("Monthly Activity"),
                       workbook ? QString() : QStringLiteral("Month"),
                       workbook ? QStringLiteral("Monthly Average") : QStringLiteral("Monthly Avg"), &totals.monthly});
    if (layout.sections.contains(QLatin1String("Day")))
        chosen.append({QStringLiteral("Day"), QStringLiteral("Daily Activity"), layout.dateType,
                       workbook ? QStringLiteral("Daily Average") : QStringLiteral("Daily Avg"), &totals.daily});
    return chosen;
}

// The Grand Total rows show the period's own counters; without them (nothing was read) there is
// nothing to total.
const CCounts &overallOf(const ActivityTotals &totals)
{
    // Both writers ask inside their section loop, so a report with no chosen section is still
    // written when the counters are absent; with a section chosen, the throw comes after the title
    // lines but before that section's headings.
    if (!totals.overall)
        throw CorbaltError(5, QStringLiteral("WriteActivitySummary"), QStringLiteral("Invalid procedure call or argument"));
    return *totals.overall;
}

// ---------------------------------------------------------------------------------------------
// Text file

constexpr std::array<int, 14> kWidths = {12, 14, 14, 14, 10, 13, 13, 9, 9, 9, 14, 23, 14, 14};

// Sets the fields side by side, the i-th in the i-th width. Headings, rules and figures all pass
// through here, which keeps them aligned.
QString line(const QStringList &fields)
{
    QString text;
    // at() throws for a fifteenth field; a shorter list just ends the line early.
    for (int i = 0; i < fields.size(); ++i)
        text += ReportTextFile::Column(fields.at(i), kWidths.at(std::size_t(i)));
    return text;
}

// The fields of an entry or Grand Total row, in the order of the headings. The balance is words
// and amount together, such as "$70.00 To Player", so it is not formatted as money.
QStringList countsFields(const QString &label, const CCounts &c)
{
    return {label,
            c.WagerAmt.Format(kMoney),
            c.PayoutAmt.Format(kMoney),
            c.TotalPayoutAmt.Format(kMoney),
            c.WLPct(),
            QString::number(c.WonCount),
            QString::number(c.LostCount),
            QString::number(c.PendingCount),
            QString::number(c.NoActionCount),
            QString::number(c.WagerCount),
            c.AmtPaid.Format(kMoney),
            BalanceText(c.BalanceDue),
            c.PlayerPLAmt.Format(kMoney),
            c.ManagerPLAmt.Format(kMoney)};
}

// A money average rounded to whole cents. The divisor must not be zero; the callers pass at least
// 1.
QString averageMoney(Currency amount, qint64 divisor)
{
    // AverageCents gives cents, while FromRaw wants the currency's own smallest units, of which a
    // cent holds Scale / 100. With 160.00 over 2 days the result is 8000 cents, shown as $80.00.
    return Currency::FromRaw(AverageCents(amount, divisor) * (Currency::Scale / 100)).Format(kMoney);
}

// Divides the period's counters by the number of entries, which is not always the mean of the rows
// above: a 10.00 parlay with games on two days shows 10.00 on both, but averages 5.00. The win
// percentage is a ratio already and stays undivided; the amount paid and the balance have no
// average.
QStringList averageFields(const QString &label, const CCounts &c, qint64 divisor)
{
    // Counts keep up to two decimals, so 1 won wager over 2 months reads 0.5.
    const auto count = [divisor](qint64 n) { return HundredthsText(AverageHundredths(n, divisor)); };
    return {label,
            averageMoney(c.WagerAmt, divisor),
            averageMoney(c.PayoutAmt, divisor),
            averageMoney(c.TotalPayoutAmt, divisor),
            c.WLPct(),
            count(c.WonCount),
            count(c.LostCount),
            count(c.PendingCount),
            count(c.NoActionCount),
            count(c.WagerCount),
            QStringLiteral("N/A"),
            QStringLiteral("N/A"),
            averageMoney(c.PlayerPLAmt, divisor),
            averageMoney(c.ManagerPLAmt, divisor)};
}

void printSectionHeadings(ReportTextFile &file, const Section &section)
{
    // The rule is as long as the title, 16 signs for "Overall Activity" and 14 for "Daily
    // Activity".
    const QString rule(section.title.size(), QLatin1Char('='));
    file.WriteLine(rule);
    file.WriteLine(section.title);
    file.WriteLine(rule);
    // The upper heading line starts after the label and the three money columns, 12 + 14 + 14 + 14
    // = 54. The widths that follow repeat those of kWidths from the fifth column on and must
    // change with them.
    file.WriteLine(QString(54, QLatin1Char(' ')) + ReportTextFile::Column(QStringLiteral("Player"), 10)
                   + ReportTextFile::Column(QStringLiteral("Player"), 13) + ReportTextFile::Column(QStringLiteral("Player"), 13)
                   + ReportTextFile::Column(QStringLiteral("Wagers"), 9) + ReportTextFile::Column(QStringLiteral("No"), 9)
                   + ReportTextFile::Column(QStringLiteral("Total"), 9));
    file.WriteLine(line({section.label, QStringLiteral("Wager Amt"), QStringLiteral("Payout Amt"),
                         QStringLiteral("Total Payout"), QStringLiteral("W/L Pct"), QStringLiteral("Wagers Won"),
                         QStringLiteral("Wagers Lost"), QStringLiteral("Pending"), QStringLiteral("Action"),
                         QStringLiteral("Wagers"), QStringLiteral("Amt Paid"), QStringLiteral("Balance Due"),
                         QStringLiteral("Player P/L"), QStringLiteral("Manager P/L")}));
    // The label column gets no rule, so its field is empty.
    QStringList rules{QString()};
    // Two or three characters shorter than their columns, which leaves a gap between neighbouring
    // rules.
    for (int length : {11, 11, 12, 7, 11, 11, 7, 7, 7, 11, 20, 11, 11})
        rules << QString(length, QLatin1Char('-'));
    file.WriteLine(line(rules));
}

// ---------------------------------------------------------------------------------------------
// Workbook

QString number(Currency amount)
{
    // Plain digits with four decimals, 160 as "160.0000"; the dollar sign and the grouping come
    // from the column format set in formatSummaryColumns.
    return QString::number(amount.ToDouble(), 'f', 4);
}

QString number(qint64 count)
{
    return QString::number(count);
}

// Fills columns 2 to 14 of a row; the caller writes the label in column 1. The order must match
// the headings of writeSectionHeadings.
void writeCountsCells(ReportSheet &sheet, int row, const CCounts &c)
{
    const QStringList values = {number(c.WagerAmt),     number(c.PayoutAmt),     number(c.TotalPayoutAmt),
                                c.WLPct(),              number(c.WonCount),      number(c.LostCount),
                                number(c.PendingCount), number(c.NoActionCount), number(c.WagerCount),
                                number(c.AmtPaid),      BalanceText(c.BalanceDue), number(c.PlayerPLAmt),
                                number(c.ManagerPLAmt)};
    // The first value belongs in column 2, hence the offset.
    for (int i = 0; i < values.size(); ++i)
        sheet.SetInput(row, i + 2, values.at(i));
}

// The workbook's counterpart of averageFields: the same undivided percentage and the same two
// "N/A" cells, in the columns of writeCountsCells.
void writeAverageCells(ReportSheet &sheet, int row, const CCounts &c, qint64 divisor)
{
    const auto money = [divisor](Currency amount) { return QString::number(double(AverageCents(amount, divisor)) / 100.0); };
    const auto count = [divisor](qint64 n) { return HundredthsText(AverageHundredths(n, divisor)); };
    const QStringList values = {money(c.WagerAmt),     money(c.PayoutAmt),    money(c.TotalPayoutAmt),
                                c.WLPct(),             count(c.WonCount),     count(c.LostCount),
                                count(c.PendingCount), count(c.NoActionCount), count(c.WagerCount),
                                QStringLiteral("N/A"), QStringLiteral("N/A"), money(c.PlayerPLAmt),
                                money(c.ManagerPLAmt)};
    for (int i = 0; i < values.size(); ++i)
        sheet.SetInput(row, i + 2, values.at(i));
}

// Runs a formatting step whose failure must not cost the report its figures. Exceptions derived
// from std::exception are dropped, others pass through. Steps in one call stand or fall together,
// so independent ones get calls of their own.
void attempt(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// Owed to the manager red, to the player green; profit green, loss red; nothing black.
void colourResults(ReportSheet &sheet, int row, const CCounts &c, bool balance)
{
    // The empty text leaves the cell's value as it was: the workbook test still finds "$50.00 To
    // Player" in L8 after it was painted.
    const auto paint = [&](int column, int colour) {
        WriteExcelCell(QString(), sheet, row, row, column, column, kStyleBold, Sheet::kAlignRight, 0, kFontSize,
                       QString(), colour);
    };
    const auto sign = [](Currency value) { return value.IsZero() ? 0 : (value < Currency() ? -1 : 1); };
    // A negative balance is owed to the player. The average row passes false, as its balance cell
    // holds "N/A".
    if (balance)
        paint(12, sign(c.BalanceDue) == 0 ? kBlack : (sign(c.BalanceDue) < 0 ? kGreen : kRed));
    paint(13, sign(c.PlayerPLAmt) == 0 ? kBlack : (sign(c.PlayerPLAmt) > 0 ? kGreen : kRed));
    paint(14, sign(c.ManagerPLAmt) == 0 ? kBlack : (sign(c.ManagerPLAmt) > 0 ? kGreen : kRed));
}

// Thin lines about the four payment columns, from the group word row to the section's last row.
void paymentBox(ReportSheet &sheet, int firstRow, int lastRow)
{
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), firstRow, firstRow, 11, 14);
    SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), firstRow, lastRow, 11, 11);
    SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), firstRow, lastRow, 14, 14);
    // The bottom line is drawn as the top edge of the row below, which is free because the next
    // section starts three rows after the last one used.
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), lastRow + 1, lastRow + 1, 11, 14);
}

// Formats the rows under the headings, from firstRow to lastRow. The whole block is set first and
// single columns after it, so the later calls override the earlier.
void formatSummaryColumns(ReportSheet &sheet, int firstRow, int lastRow)
{
    attempt([&] { WriteExcelCell(QString(), sheet, firstRow, lastRow, 1, kLastColumn, 0, Sheet::kAlignLeft, 0, kFontSize); });
    attempt([&] { sheet.AutoFitColumns(1, kLastColumn); });
    // Fixed widths have to follow the automatic fit, which would otherwise replace them.
    attempt([&] { sheet.SetColumnWidth(1, 15); });
    const auto range = [&](int column, qint32 alignment, const QString &format) {
        attempt([&] { WriteExcelCell(QString(), sheet, firstRow, lastRow, column, column, 0, alignment, 0, kFontSize, format); });
    };
    for (int column : {2, 3, 4, 11})
        range(column, Sheet::kAlignRight, kMoney);
    // The balance is text, so it is aligned like money but gets no number format.
    range(12, Sheet::kAlignRight, QString());
    for (int column : {13, 14}) {
        range(column, Sheet::kAlignRight, kMoney);
        attempt([&] { sheet.SetColumnWidth(column, 10); });
    }
    for (int column : {6, 7, 8, 9, 10})
        range(column, Sheet::kAlignCentre, QString());
    range(5, Sheet::kAlignCentre, QStringLiteral("0.00%"));
    attempt([&] { sheet.SetColumnWidth(5, 9); });
}

// Takes three rows: the banner on start, the group words on start + 1 and the column headings on
// start + 2. The caller therefore continues at start + 3.
void writeSectionHeadings(ReportSheet &sheet, int start, const Section &section, const QString &dateType)
{
    WriteExcelCell(section.title, sheet, start, start, 1, kLastColumn, kStyleBold, Sheet::kAlignLeft, 15, kFontSize);
    const int lower = start + 2;
    if (section.word == QLatin1String("Day"))
        WriteExcelCell(dateType, sheet, lower, lower, 1, 1, kStyleBold | kStyleUnderline, Sheet::kAlignLeft, 0, kFontSize);
    const std::pair<const char *, qint32> headings[] = {
        {"Wager Amt", Sheet::kAlignRight},       {"Payout Amt", Sheet::kAlignRight},
        {"Total Payout", Sheet::kAlignRight},    {"W/L Pct", Sheet::kAlignCentre},
        {"Wagers Won", Sheet::kAlignCentre},     {"Wagers Lost", Sheet::kAlignCentre},
        {"Wagers Pending", Sheet::kAlignCentre}, {"No Action", Sheet::kAlignCentre},
        {"Total Wagers", Sheet::kAlignCentre},   {"Amt Paid", Sheet::kAlignRight},
        {"Balance Due", Sheet::kAlignRight},     {"Player", Sheet::kAlignRight},
        {"Manager", Sheet::kAlignRight}};
    // The 13 headings fill columns 2 to 14, the cells that writeCountsCells fills.
    int column = 2;
    for (const auto &[text, alignment] : headings) {
        WriteExcelCell(QString::fromLatin1(text), sheet, lower, lower, column, column, kStyleBold | kStyleUnderline,
                       alignment, 0, kFontSize);
        ++column;
    }
    // Upper halves of "W/L Pct", "Wagers Won" and "Wagers Lost".
    for (int playerColumn : {5, 6, 7})
        WriteExcelCell(QStringLiteral("Player"), sheet, start + 1, start + 1, playerColumn, playerColumn, kStyleBold,
                       Sheet::kAlignCentre, 0, kFontSize);
    WriteExcelCell(QStringLiteral("Profit/Loss"), sheet, start + 1, start + 1, 13, 14, kStyleMerge | kStyleBold,
                   Sheet::kAlignCentre, 0, kFontSize);
}

} // namespace

// Writes the title lines, the chosen sections and then the notes, in one pass from top to bottom.
void WriteActivityText(ReportTextFile &file, const ActivityLayout &layout, const ActivityTotals &totals)
{
    file.WriteLine(layout.title);
    file.WriteLine(QStringLiteral("Report Period: ") + totals.reportPeriod);
    file.WriteLine();
    for (const Section &section : sectionsOf(layout, totals, false)) {
        const CCounts &overall = overallOf(totals);
        printSectionHeadings(file, section);
        if (!section.entries) {
            file.WriteLine(line(countsFields(QStringLiteral("Grand Total"), overall)));
        } else {
            for (const CCounts &entry : *section.entries)
                file.WriteLine(line(countsFields(entry.Key, entry)));
            file.WriteLine();
            file.WriteLine(line(countsFields(QStringLiteral("Grand Total"), overall)));
            // The list's size is the divisor, raised to 1 so that an empty list does not divide by
            // zero.
            file.WriteLine(line(averageFields(section.average, overall, qMax<qint64>(1, section.entries->size()))));
        }
        file.WriteLine();
        file.WriteLine();
    }
    if (layout.overpaymentsExist)
        file.WriteLine(kActivityNote);
    if (totals.daysRepeatWagers)
        file.WriteLine(kGameDaysNote);
}

// Writes the sections downwards with one running row number. At the top of the loop it is the
// section's first row, inside it the row last written, and the step of three at the end leads to
// the next section.
void WriteActivityWorkbook(ReportSheet &sheet, const ActivityLayout &layout, const ActivityTotals &totals)
{
    SetupExcelPage(sheet, QStringLiteral("Activity Summary"), 0);
    const qint32 titleStyle = kStyleMerge | kStyleBold;
    WriteExcelCell(layout.title, sheet, 1, 1, 1, kLastColumn, titleStyle, Sheet::kAlignCentre, 0, kFontSize);
    WriteExcelCell(QStringLiteral("Report Period: ") + totals.reportPeriod, sheet, 2, 2, 1, kLastColumn, titleStyle,
                   Sheet::kAlignCentre, 0, kFontSize);
    // Rows 1 to 3 are merged across the report's width; with the blank row 4 they make up the
    // print titles.
    WriteExcelCell(QString(), sheet, 3, 3, 1, kLastColumn, titleStyle, Sheet::kAlignCentre, 0, kFontSize);
    attempt([&] { sheet.SetPrintTitleRows(1, 4); });
    attempt([&] {
        sheet.FreezePanes(4, 1);
        sheet.Select({1, 1, 1, 1});
    });

    // The first row below the four print title rows.
    int row = 5;
    for (const Section &section : sectionsOf(layout, totals, true)) {
        const CCounts &overall = overallOf(totals);
        const int start = row;
        writeSectionHeadings(sheet, start, section, layout.dateType);
        row = start + 3;
        if (!section.entries) {
            WriteExcelCell(QStringLiteral("Grand Total"), sheet, row, row, 1, 1, kStyleBold, Sheet::kAlignLeft, 0, kFontSize);
            writeCountsCells(sheet, row, overall);
            // Starts under the headings, so their bold and underlining are left alone, and comes
            // before colourResults, whose colours go on top.
            formatSummaryColumns(sheet, start + 3, row);
            colourResults(sheet, row, overall, true);
            paymentBox(sheet, start + 1, row);
        } else {
            // An empty row under the headings, then one row per entry.
            for (const CCounts &entry : *section.entries) {
                ++row;
                sheet.SetInput(row, 1, entry.Key);
                writeCountsCells(sheet, row, entry);
            }
            // The Grand Total follows the last entry directly; the text file puts an empty line
            // between them instead.
            ++row;
            sheet.SetInput(row, 1, QStringLiteral("Grand Total"));
            writeCountsCells(sheet, row, overall);
            WriteExcelCell(QString(), sheet, row, row, 1, kLastColumn, kStyleBold, Sheet::kAlignLeft, 0, kFontSize);
            // Kept because row moves on to the average, while the total is coloured after both
            // rows have been formatted.
            const int totalRow = row;
            ++row;
            sheet.SetInput(row, 1, section.average);
            writeAverageCells(sheet, row, overall, qMax<qint64>(1, section.entries->size()));
            WriteExcelCell(QString(), sheet, row, row, 1, kLastColumn, kStyleBold, Sheet::kAlignLeft, 0, kFontSize);
            formatSummaryColumns(sheet, start + 3, row);
            colourResults(sheet, totalRow, overall, true);
            // The average row takes its colours from the signs of the period's totals, not from
            // the rounded averages.
            colourResults(sheet, row, overall, false);
            paymentBox(sheet, start + 1, row);
        }
        // Leaves two empty rows: a section ending on row 8 is followed by one starting on row 11.
        row += 3;
    }
    // The row is already three past the last one used, so the first note stands five below it:
    // after an average on row 12, the note is on row 17.
    int noteRow = row + 2;
    if (layout.overpaymentsExist)
        sheet.SetInput(noteRow++, 1, kActivityNote);
    // Follows the first note directly, or takes its row when there is none.
    if (totals.daysRepeatWagers)
        sheet.SetInput(noteRow, 1, kGameDaysNote);
}

} // namespace Corbalt::Reports::ActivitySumm
