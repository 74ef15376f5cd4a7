#pragma once

// What the account summary's writers share: the running sums, the reading of a row, the text
// columns and lines, and the sheet frame, total rows and column formats of the workbooks.

#include "common/Currency.h"
#include "platform/recordset/Recordset.h"
#include "reports/ReportVariant.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace Corbalt::Reports::AcctSummary::Shared {

// The twelve summed measures, in the order each row adds to them.
enum Summed { kWagerAmt, kPayoutAmt, kTotalPayout, kPlayerPL, kManagerPL, kWon, kLost, kPending, kNoAction,
              kTotalWagers, kAmtPaid, kBalanceDue, kSummedCount };
QString SummedName(int measure);

using Sums = std::array<Currency, kSummedCount>;

// A group sum and a grand sum per measure, in Currency, so that a balance that nets to zero is
// exactly zero. A run makes its own, so nothing carries over from the run before.
struct Totals
{
    Sums group{}, grand{};
    void AddToTotals(int measure, Currency value)
    {
        group[measure] += value;
        grand[measure] += value;
    }
    // Each of the twelve measures of the current row.
    void AddRow(const Platform::Recordset &rows);
    void ClearGroupTotals() { group = Sums{}; }
};

inline const QString kExcludedNote = QStringLiteral("Note: Balance Due excludes player debits/credits.");
inline const QString kIncludedNote = QStringLiteral("* Balance Due includes player debits/credits.");
inline const QString kOverpaymentMark = QStringLiteral(" *");
inline const QString kSheetName = QStringLiteral("Wager Summary");
inline constexpr int kFontSize = 9;
inline constexpr int kShade = 15;
inline constexpr int kBoxTopRow = 4;

Currency AmountAt(const Platform::Recordset &rows, const QString &name);
QString TrimmedAt(const Platform::Recordset &rows, int index);

QString AsOfText();
QString TitleOf(const ReportControl &control, const QString &word);
// "Parlay Card", "Teaser Card", else the year, a blank and the sport of the row.
QString SeasonLabel(const Platform::Recordset &rows);
// The measures over the distinct wagers of the run's filter, with no group key.
Sums GrandTotalsOfWagers(const ReportControl &control);
// A step of a block that goes on when one of its steps fails.
void Attempt(const std::function<void()> &step);

// --- Text files
QString TextCell(const QString &text, int width);
// The upper caption, caption and underline rows of the fields from firstField on, after a blank
// lead; playerWidth, when above 0, is the Player column's width.
void WriteAcctSummaryTextHeader(ReportTextFile &file, const Platform::Recordset &rows, int firstField, int lead,
                                int playerWidth = 0);
// The row's cells from firstField on (Sport has none); balanceText gives the balance's cell.
QString TextRowLine(const Platform::Recordset &rows, int firstField, int playerWidth,
                    const std::function<QString()> &balanceText);
// The thirteen measure cells of a total line.
QString TextTotalCells(const Sums &sums, const QString &mark);

// --- Workbooks
// The sheet column of each measure, 0 when it is none.
struct MeasureColumns
{
    std::array<qint16, kSummedCount> summed{};
    qint16 ratio = 0;
};
MeasureColumns LocateMeasureColumns(const Platform::Recordset &rows, int firstField);

// The ratio of the two cells to its right, Wagers Won and Wagers Lost.
inline const QString kRatioFormula = QStringLiteral("=IF(SUM(RC[1]+RC[2])<>0,SUM(RC[1]/(RC[1]+RC[2])),\"N/A\")");
// What the ratio formula computes, as the text report prints it: 0.1759 for "17.59%", the text
// "N/A" without decided wagers.
QVariant RatioResult(Currency won, Currency lost);

// A subtotal row ("Totals For: ...") or the Grand Total row (grand: shaded) from sums.
void WriteTotalRow(ReportSheet &sheet, int row, int fieldCount, const MeasureColumns &columns, const Sums &sums,
                   const QString &label, bool grand, const QString &mark);
// The frame of every account summary sheet: title, date, group words, headings, print titles and
// the frozen panes. row comes back as the row after the headings plus one.
void WriteSummarySheetHeadings(ReportSheet &sheet, qint32 &row, const QString &title, const Platform::Recordset &rows,
                               int firstField, const QString &asOfText, int columnCount, int headingHeight);
// Widths, alignments and number formats over the rows firstRow (0: 5) to lastRow.
void SetSummaryColumnFormats(ReportSheet &sheet, const Platform::Recordset &rows, int lastRow, int firstField,
                             int columnCount, int firstRow);
// The box about the last four columns, from the group word row to under the Grand Total row.
void DrawBox(ReportSheet &sheet, int totalRow, int fieldCount);
// A data cell's text: the balance from balanceText, "N/A" for a ratio without decided wagers,
// else the trimmed field.
QString DetailText(const Platform::Recordset &rows, int index, const QString &name,
                   const std::function<QString()> &balanceText);

} // namespace Corbalt::Reports::AcctSummary::Shared
