// The balance summary's workbook, text file and HTML page.

#include "reports/balancesumm/BalanceSummReport.h"

#include "common/Clock.h"
#include "common/HtmlText.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/sheet/Worksheet.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/filters/BalanceDue.h"
#include "reports/filters/ReportFilters.h"

#include <functional>

namespace Corbalt::Reports::BalanceSumm {

namespace {

// The report page carries no character set of its own.
QString pageText(const QString &text)
{
    // A character beyond ASCII goes out as a character reference, so the page reads the same
    // whatever encoding is assumed.
    return Html::Escaped(text, Html::NonAscii::CharacterReference);
}

const QString kBalanceDue = QStringLiteral("Balance Due");
constexpr int kFontSize = 9;

// What the three writers share: the shown fields (PlayerID is not shown) and the running sum.
struct BalanceRun
{
    // Grouped by player, field 0 is the PlayerID and is skipped: three fields give firstField 1
    // and lastCol 2. Grouped by bet type, two fields give firstField 0 and again lastCol 2.
    explicit BalanceRun(const Platform::Recordset &rows, const QString &sGroupBy)
        : firstField(sGroupBy == QLatin1String("Player") ? 1 : 0)
        , lastCol(rows.FieldCount() - firstField)
        , balanceDueCol(FieldPosition(rows, kBalanceDue, qint16(firstField)))
    {
    }
    QString FieldName(const Platform::Recordset &rows, int column) const
    {
        // Columns count from 1 and fields from 0: by player column 1 is field 1, by bet type it is
        // field 0.
        return rows.Field(firstField + column - 1).Name();
    }
    // Stays ahead of the other two, whose initialisers read it; members are initialised in the
    // order they are declared.
    int firstField;
    int lastCol;
    int balanceDueCol;
    Currency balanceDue;
};

QString asOfDate()
{
    return Clock::Now().date().toString(QStringLiteral("MM/dd/yyyy"));
}

// Runs one step on its own. A std::exception ends that step alone: what it had written stays, and
// the writer goes on with the next.
void attempt(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// Whether the report left some player's overpayment out of its balances.
bool overpaymentsExcluded(const ReportControl &control)
{
    bool excluded = false;
    IncludeOverpaymentPlayersBalance(control, control.OverpaymentsExist(), excluded);
    return excluded;
}

// Colour indexes of the sheet: 3 shows as red for money owed to the manager, 10 as green for money
// owed to the player. BalanceColour makes the same choice for the page, so the two must change
// together.
int sheetColour(Currency balance)
{
    if (balance.IsZero())
        return 0;
    return balance < Currency() ? 10 : 3;
}

// Title lines fill rows 1 to 3, headings row 4, and records start at row 5. Formats over whole
// blocks come last, because they reach down to the final row.
void writeWorkbook(ReportOutput &output, const QString &sGroupBy)
{
    ReportSheet &sheet = *output.sheet;
    Platform::Recordset &rows = output.rows;
    BalanceRun run(rows, sGroupBy);
    SetupExcelPage(sheet, QStringLiteral("Balance Summary"), 0);

    const qint32 titleStyle = kStyleMerge | kStyleBold;
    const QString title = output.control.ReportName() + QStringLiteral(" Report - By ") + sGroupBy;
    WriteExcelCell(title, sheet, 1, 1, 1, run.lastCol + 1, titleStyle, Sheet::kAlignLeft, 0, kFontSize);
    WriteExcelCell(QStringLiteral("As Of: ") + asOfDate(), sheet, 2, 2, 1, run.lastCol + 1, titleStyle, Sheet::kAlignLeft, 0,
                   kFontSize);
    WriteExcelCell(QString(), sheet, 3, 3, 1, run.lastCol + 1, titleStyle, Sheet::kAlignLeft, 0, kFontSize);
    // The removal works on the returned copy of the name, so the comparisons with kBalanceDue
    // further down still see the field's own name.
    for (int column = 1; column <= run.lastCol; ++column)
        sheet.SetInput(4, column, run.FieldName(rows, column).remove(QStringLiteral(" P/L")));
    // An empty text formats the cells and leaves their contents alone, so the headings just set
    // remain. Later passes over filled cells rely on this too.
    WriteExcelCell(QString(), sheet, 4, 4, 1, run.lastCol, kStyleBold | kStyleUnderline, Sheet::kAlignLeft, 0, kFontSize);
    attempt([&] { sheet.SetPrintTitleRows(1, 4); });
    attempt([&] {
        sheet.FreezePanes(4, 1);
        sheet.Select({1, 1, 1, 1});
    });

    // After the loop, row stands just below the last record, where the total goes: three records
    // fill rows 5 to 7 and the total lands on row 8.
    int row = 5;
    for (; !rows.IsEOF(); rows.MoveNext(), ++row) {
        const Currency balance = StoredMoney(rows.Value(kBalanceDue));
        for (int column = 1; column <= run.lastCol; ++column) {
            if (run.FieldName(rows, column) != kBalanceDue) {
                sheet.SetInput(row, column, Variant::TrimmedText(rows.Field(run.firstField + column - 1).Value()));
                continue;
            }
            // A zero balance gets its text but no colour here; the last pass over this column is
            // what right-aligns it.
            sheet.SetInput(row, column, BalanceText(balance));
            if (!balance.IsZero())
                WriteExcelCell(QString(), sheet, row, row, run.balanceDueCol, run.balanceDueCol, 0, Sheet::kAlignRight, 0,
                               kFontSize, QString(), sheetColour(balance));
        }
        run.balanceDue += balance;
    }

    attempt([&] {
        // The label's range takes in the balance column, so the total must be written after it.
        // The closing call has no text and formats the whole row.
        WriteExcelCell(QStringLiteral("Grand Total"), sheet, row, row, 1, run.lastCol, kStyleBold, Sheet::kAlignLeft, 0,
                       kFontSize);
        WriteExcelCell(BalanceText(run.balanceDue), sheet, row, row, run.balanceDueCol, run.balanceDueCol, 0,
                       Sheet::kAlignRight, 0, kFontSize, QString(), sheetColour(run.balanceDue));
        WriteExcelCell(QString(), sheet, row, row, 1, run.lastCol, kStyleBold, Sheet::kAlignLeft, 15, kFontSize);
    });
    if (overpaymentsExcluded(output.control)) {
        // Leaves one blank row below the total. From here row marks the note, so the block formats
        // below cover it.
        row += 2;
        sheet.SetInput(row, 1, kExcludedNote);
    }

    attempt([&] { WriteExcelCell(QString(), sheet, 4, row, 1, run.lastCol, 0, Sheet::kAlignLeft, 0, kFontSize); });
    attempt([&] { sheet.AutoFitColumns(1, run.lastCol); });
    // Set after the fit, which would otherwise replace this fixed width. Grouped by player there
    // is no such column and nothing is set.
    if (const qint16 betType = FieldPosition(rows, QStringLiteral("Bet Type"), qint16(run.firstField)); betType > 0)
        attempt([&] { sheet.SetColumnWidth(betType, 20); });
    // Has to follow the pass over the whole block, which left-aligned this column with the rest.
    attempt([&] {
        WriteExcelCell(QString(), sheet, 4, row, run.balanceDueCol, run.balanceDueCol, 0, Sheet::kAlignRight, 0, kFontSize);
    });
}

// Column pads a short text and cuts a long one to the given width, so headings, rules and values
// line up as long as they all take their width from widthOf.
void writeText(ReportOutput &output, const QString &sGroupBy)
{
    ReportTextFile &file = *output.file;
    Platform::Recordset &rows = output.rows;
    BalanceRun run(rows, sGroupBy);
    const auto widthOf = [](const QString &name) {
        if (name == QLatin1String("Player"))
            return 15;
        if (name == QLatin1String("Bet Type"))
            return 28;
        return 25;
    };

    file.WriteLine(output.control.ReportName() + QStringLiteral(" Report - By ") + sGroupBy);
    file.WriteLine(QStringLiteral("As Of: ") + asOfDate());
    file.WriteLine();
    QString names, rules;
    for (int column = 1; column <= run.lastCol; ++column) {
        const QString name = run.FieldName(rows, column);
        names += ReportTextFile::Column(name, widthOf(name));
        // Balance Due gets a rule of 20 dashes; another name gets one as long as itself, 6 for
        // "Player".
        rules += ReportTextFile::Column(name == kBalanceDue ? QString(20, QLatin1Char('-')) : QString(name.size(), QLatin1Char('-')),
                                        widthOf(name));
    }
    file.WriteLine(names);
    file.WriteLine(rules);

    for (; !rows.IsEOF(); rows.MoveNext()) {
        const Currency balance = StoredMoney(rows.Value(kBalanceDue));
        QString line;
        for (int column = 1; column <= run.lastCol; ++column) {
            const QString name = run.FieldName(rows, column);
            const QString text = name == kBalanceDue ? BalanceText(balance)
                                                     : Variant::TrimmedText(rows.Field(run.firstField + column - 1).Value());
            line += ReportTextFile::Column(text, widthOf(name));
        }
        file.WriteLine(line);
        run.balanceDue += balance;
    }

    file.WriteLine();
    // The label takes the first column's width, which puts the total under Balance Due: 15
    // characters by player, 28 by bet type.
    file.WriteLine(ReportTextFile::Column(QStringLiteral("Grand Total"), widthOf(run.FieldName(rows, 1)))
                   + ReportTextFile::Column(BalanceText(run.balanceDue), 25));
    file.WriteLine();
    if (overpaymentsExcluded(output.control))
        file.WriteLine(kExcludedNote);
}

// ---------------------------------------------------------------------------------------------
// HTML page

const QString kFont = QStringLiteral("<font color=\"%1\" face=\"Verdana\" size=\"%2\" weight=\"1\">");

// Opens the html and body elements that pageFoot closes, so the pieces must be joined as head,
// heading, rows, foot. Texts are inserted as given; escaping is the caller's part.
QString pageHead(const QString &report, const QString &asOf)
{
    const QString cell = QStringLiteral("<td align=\"CENTER\" valign=\"MIDDLE\" bgcolor=\"#FFFFFF\" width=\"400\">");
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><body>")
        + QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">")
        + QStringLiteral("<tr>") + cell + QStringLiteral("<b>") + kFont.arg(QStringLiteral("#000000"), QStringLiteral("2"))
        + report + QStringLiteral("</font></b></td></tr>")
        + QStringLiteral("<tr>") + cell + kFont.arg(QStringLiteral("#000000"), QStringLiteral("1")) + asOf
        + QStringLiteral("</font></td></tr>") + QStringLiteral("</table><br>");
}

QString pageHeading(const QString &groupColumn)
{
    const QString cell = QStringLiteral("<td align=\"LEFT\" width=\"200\" style=\"border-bottom-style: solid; border-bottom-width: 1\">");
    return QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#000000\">")
        + QStringLiteral("<tr valign=\"MIDDLE\" bgcolor=\"#CC0000\">") + cell
        + QStringLiteral("<b><font color=\"#FFFFFF\" face=\"Verdana\" size=\"2\">") + groupColumn
        + QStringLiteral("</font></b></td>") + cell + QStringLiteral("<b>") + kFont.arg(QStringLiteral("#FFFFFF"), QStringLiteral("2"))
        + QStringLiteral("Balance Due</font></b></td></tr>");
}

QString pageRow(const QString &background, const QString &first, const QString &balance, const QString &colour)
{
    const QString cell = QStringLiteral("<td align=\"LEFT\" valign=\"MIDDLE\" bgcolor=\"%1\" width=\"200\" NOWRAP "
                                        "style=\"border-bottom-style: solid; border-bottom-width: 1\">"
                                        "<p style=\"margin-top: 5px; margin-bottom: 5px\">")
                             .arg(background);
    return QStringLiteral("<tr valign=\"TOP\">") + cell + kFont.arg(QStringLiteral("#000000"), QStringLiteral("2")) + first
        + QStringLiteral("</font></p></td>") + cell + kFont.arg(colour, QStringLiteral("2")) + balance
        + QStringLiteral("</font></p></td></tr>");
}

QString pageFoot(const QString &total, const QString &colour, const QString &note)
{
    // The width stays open because the cell serves twice: 200 for the label and the total, 400 for
    // the note below them.
    const QString cell = QStringLiteral("<td align=\"LEFT\" valign=\"MIDDLE\" bgcolor=\"#FFFFFF\" width=\"%1\" NOWRAP>"
                                        "<p style=\"margin-top: 5px\">");
    const QString table = QStringLiteral("<table cellpadding=\"0\" cellspacing=\"0\" bordercolor=\"#000000\"><tr valign=\"TOP\">");
    return QStringLiteral("</table><br>") + table + cell.arg(200) + QStringLiteral("<b>")
        + kFont.arg(QStringLiteral("#000000"), QStringLiteral("2")) + QStringLiteral("Grand Total</font></b></p></td>")
        + cell.arg(200) + QStringLiteral("<b>") + kFont.arg(colour, QStringLiteral("2")) + total
        + QStringLiteral("</font></b></p></td></tr></table>") + table + cell.arg(400)
        + kFont.arg(QStringLiteral("#000000"), QStringLiteral("1")) + note
        + QStringLiteral("</font></p></td></tr></table></body></html>");
}

void writeHtml(ReportOutput &output, const QString &sGroupBy)
{
    Platform::Recordset &rows = output.rows;
    BalanceRun run(rows, sGroupBy);
    // Each piece is filled as it is made, so no value is ever searched for a token.
    QString page = pageHead(pageText(output.control.ReportName() + QStringLiteral(" Report")),
                            QStringLiteral("As Of ") + asOfDate())
        + pageHeading(pageText(sGroupBy));
    for (int number = 1; !rows.IsEOF(); rows.MoveNext(), ++number) {
        const Currency balance = StoredMoney(rows.Value(kBalanceDue));
        // The balance is skipped and the last other field wins; with two shown columns that is the
        // player or bet type in column 1.
        QString first;
        for (int column = 1; column <= run.lastCol; ++column)
            if (run.FieldName(rows, column) != kBalanceDue)
                first = Variant::TrimmedText(rows.Field(run.firstField + column - 1).Value());
        page += pageRow(number % 2 ? QStringLiteral("#EFEFEF") : QStringLiteral("#FFFFFF"), pageText(first),
                        pageText(BalanceText(balance)), BalanceColour(balance));
        run.balanceDue += balance;
    }
    // Padding comes before escaping, so the 25 counts shown characters and cannot cut a reference
    // in two. "Paid In Full" gets 13 blanks.
    page += pageFoot(pageText(ReportTextFile::Column(BalanceText(run.balanceDue), 25)), BalanceColour(run.balanceDue),
                     overpaymentsExcluded(output.control) ? kExcludedNote : QString());
    output.file->WriteLine(page);
}

} // namespace

// The sign picks the wording: 25 gives "$25.00 To Manager", -40 gives "$40.00 To Player" and zero
// gives "Paid In Full".
QString BalanceText(Currency balance)
{
    return BalanceDueTotalText(balance);
}

QString BalanceColour(Currency balance)
{
    if (balance.IsZero())
        return QStringLiteral("#000000");
    return balance < Currency() ? QStringLiteral("#009933") : QStringLiteral("#FF0000");
}

// The format must match one of the three words exactly; another value writes nothing. A workbook
// needs output.sheet, the other two output.file. The writers read from the current row to the end,
// so one call uses the rows up.
void WriteBalanceSummary(ReportOutput &output, const QString &sGroupBy)
{
    const QString format = output.control.OutputFormat();
    if (format == QLatin1String("EXCEL"))
        writeWorkbook(output, sGroupBy);
    else if (format == QLatin1String("TEXT"))
        writeText(output, sGroupBy);
    else if (format == QLatin1String("HTML"))
        writeHtml(output, sGroupBy);
}

} // namespace Corbalt::Reports::BalanceSumm
