// The grouped layouts of the account detail: a workbook or a text file of the wagers, grouped by
// player, season, result or bet type (or not at all), with group and grand totals.

#include "reports/acctdetail/AcctDetailLayout.h"
#include "common/MoneyText.h"
#include "reports/acctdetail/AcctDetailReport.h"

#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/filters/BalanceDue.h"
#include "reports/filters/ReportFilters.h"

namespace Corbalt::Reports::AcctDetail {

namespace {

const QString kRawData = QStringLiteral("None (Raw Data)");

// A running sum of the group being written and of the whole report.
struct TotalPair
{
    // The group sum goes back to zero whenever a group closes; the grand sum runs on to the last
    // row.
    Currency dGroup, dGrand;
};

// The writer state of one run.
class DetailWriter
{
public:
    // iFirstField is the index, from 0, of the first field shown. Fields 0 to 2 hold the original
    // stake and the card flags, which are not shown as columns. "Player" also skips the player and
    // the overpayment, "Season" the year and sport, the other groupings their one grouped field,
    // and the raw data nothing more.
    DetailWriter(ReportOutput &output, const QString &sGrouping)
        : m_out(output)
        , m_rows(output.rows)
        , m_grouping(sGrouping)
        , m_raw(sGrouping == kRawData)
        , m_vigs(output.control.ActiveConnection())
        , m_alone(output.control)
    {
        // InitAcctDetail
        if (sGrouping == QLatin1String("Player") || sGrouping == QLatin1String("Season"))
            iFirstField = 5;
        else if (m_raw)
            iFirstField = 3;
        else
            iFirstField = 4;
        iLastCol = qint16(m_rows.FieldCount() - iFirstField);
        // FindAmountColumns
        iWagerAmtCol = FieldPosition(m_rows, QStringLiteral("Wager Amt"), iFirstField);
        // The positions are sheet columns counted from 1 with "Sport" still among them, so they
        // hold only until WriteExcel deletes that column.
        iPayoutAmtCol = FieldPosition(m_rows, QStringLiteral("Payout Amt"), iFirstField);
        iTotalPayoutCol = FieldPosition(m_rows, QStringLiteral("Total Payout"), iFirstField);
        iPlayerPLCol = FieldPosition(m_rows, QStringLiteral("Player P/L"), iFirstField);
        iManagerPLCol = FieldPosition(m_rows, QStringLiteral("Manager P/L"), iFirstField);
        iAmtPaidCol = FieldPosition(m_rows, QStringLiteral("Amt Paid"), iFirstField);
        iBalanceDueCol = FieldPosition(m_rows, QStringLiteral("Balance Due"), iFirstField);
    }

    void WriteExcel();
    void WriteText();

private:
    // Rule A: the group of the current row.
    QString groupValue() const;
    // Rule C: adds the row to the sums. The statement gives a wager one row; one met again would
    // still count once in the grand sums.
    void accumulate(const QVariant &wagerAmount);
    void clearGroupSums();
    // The totals' balance due with the group's overpayment when it belongs there.
    QString groupBalance(Currency dOverpayment, int &colour);
    QString grandBalance(int &colour) const;
    void closeGroup(); // every failing step is skipped
    bool noteExcludes();

    void writeGroupTotalRow(Currency dOverpayment);
    void writeGrandTotalRow();
    void writeGroupHeading();
    void writeGroupHeadingLines();
    // Players whose debit/credit counts but who have no wager listed: a group of no wagers each.
    void writeAlone(const QList<PlayersWithoutWagers::Player> &players, bool text);
    QString yearText() const;

    void writeGroupTotalLines(Currency dOverpayment);
    void writeGrandTotalLine();
    int labelWidth() const;
    QString totalsLine(const QString &label, bool grand, const QString &balance) const;

    ReportOutput &m_out;
    Platform::Recordset &m_rows;
    const QString m_grouping;
    const bool m_raw;
    ParlayVigs m_vigs;
    PlayersWithoutWagers m_alone;

    qint32 lRow = 1;
    // Row 4 holds the "Profit/Loss" band, just above the headings.
    qint32 lBoxTopRow = 4;
    qint16 iFirstField = 4;
    qint16 iLastCol = 0;
    // Set once a group's total has taken in an overpayment; it puts the star on the grand balance
    // and picks the note that explains it.
    bool bOverpaymentAdded = false;
    // The group now open; empty at the start, which keeps totals from being printed ahead of the
    // first group.
    QString sGroupValue;
    qint16 iWagerAmtCol = 0, iPayoutAmtCol = 0, iTotalPayoutCol = 0, iPlayerPLCol = 0, iManagerPLCol = 0,
           iAmtPaidCol = 0, iBalanceDueCol = 0;
    // Rows of the open group, whereas m_grandWagers holds each wager id once and gives the grand
    // count.
    int m_groupCount = 0;
    QSet<QString> m_grandWagers;
    TotalPair dWagerAmt, dPayoutAmt, dTotalPayout, dPlayerPL, dManagerPL, dAmtPaid, dBalanceDue;
};

QString DetailWriter::groupValue() const
{
    if (m_grouping == QLatin1String("Player"))
        return FieldText(m_rows, QStringLiteral("Player"));
    if (m_grouping == QLatin1String("Season"))
        return SeasonText(m_rows);
    if (m_grouping == QLatin1String("Wager Result"))
        return FieldText(m_rows, QStringLiteral("Wager Result"));
    if (m_grouping == QLatin1String("Bet Type"))
        return FieldText(m_rows, QStringLiteral("Bet Type"));
    return QString();
}

void DetailWriter::accumulate(const QVariant &wagerAmount)
{
    // Checked before the insert and kept for the whole row, so that all seven grand sums agree on
    // whether the wager is new.
    const bool firstTime = !m_grandWagers.contains(FieldText(m_rows, QStringLiteral("Wager ID")));
    if (firstTime)
        m_grandWagers.insert(FieldText(m_rows, QStringLiteral("Wager ID")));
    const auto add = [firstTime](TotalPair &pair, Currency value) {
        pair.dGroup += value;
        if (firstTime)
            pair.dGrand += value;
    };
    ++m_groupCount;
    add(dWagerAmt, StoredMoney(wagerAmount));
    add(dPayoutAmt, StoredMoney(m_rows.Value(QStringLiteral("Payout Amt"))));
    add(dTotalPayout, StoredMoney(m_rows.Value(QStringLiteral("Total Payout"))));
    add(dPlayerPL, StoredMoney(m_rows.Value(QStringLiteral("Player P/L"))));
    add(dManagerPL, StoredMoney(m_rows.Value(QStringLiteral("Manager P/L"))));
    add(dAmtPaid, StoredMoney(m_rows.Value(QStringLiteral("Amt Paid"))));
    add(dBalanceDue, BalanceDueValue(FieldText(m_rows, QStringLiteral("Balance Due"))));
}

void DetailWriter::clearGroupSums()
{
    m_groupCount = 0;
    for (TotalPair *pair : {&dWagerAmt, &dPayoutAmt, &dTotalPayout, &dPlayerPL, &dManagerPL, &dAmtPaid, &dBalanceDue})
        pair->dGroup = Currency();
}

bool DetailWriter::noteExcludes()
{
    bool excluded = false;
    IncludeOverpaymentPlayers(m_out.control, m_out.control.OverpaymentsExist(), excluded);
    return excluded;
}

// Changes the sums as well as reading them: an overpayment that counts goes into both the group's
// and the grand balance. It must therefore run once per group, before closeGroup clears the sums
// and before grandBalance. A group with 100.00 due and an overpayment of -30.00 shows 70.00 with a
// star, in red.
QString DetailWriter::groupBalance(Currency dOverpayment, int &colour)
{
    QString marker;
    bool excluded = false;
    if (IncludeOverpaymentPlayers(m_out.control, m_out.control.OverpaymentsExist(), excluded)
        && !dOverpayment.IsZero()) {
        dBalanceDue.dGroup += dOverpayment;
        dBalanceDue.dGrand += dOverpayment;
        marker = QStringLiteral(" *");
        bOverpaymentAdded = true;
    }
    const Currency balance = dBalanceDue.dGroup;
    // The colours run opposite to ProfitColour: a balance below zero is green and one above it
    // red, while 0 stands for no colour.
    colour = balance.IsZero() ? 0 : (balance < Currency() ? kGreen : kRed);
    return BalanceDueTotalText(balance) + marker;
}

QString DetailWriter::grandBalance(int &colour) const
{
    // Overpayments are in this sum already, added by groupBalance, so the last group's totals must
    // be written first.
    const Currency balance = dBalanceDue.dGrand;
    colour = balance.IsZero() ? 0 : (balance < Currency() ? kGreen : kRed);
    return BalanceDueTotalText(balance) + (bOverpaymentAdded ? QStringLiteral(" *") : QString());
}

void DetailWriter::closeGroup()
{
    // When a group closes, the cursor is already on the first row of the next one, so the new name
    // is read from it. Past the last row there is nothing to read and the old name stays.
    if (!m_rows.IsEOF())
        sGroupValue = groupValue();
    clearGroupSums();
}

QString DetailWriter::yearText() const
{
    return SeasonText(m_rows);
}

// ---- Workbook

void DetailWriter::WriteExcel()
{
    ReportSheet &sheet = *m_out.sheet;
    SetupExcelPage(sheet, kSheetName, 0);
    // lRow comes back as 6; the increment after it leaves that row blank, so the data start on row
    // 7.
    WriteDetailHeadings(sheet, lRow, m_out.control.ReportName() + QStringLiteral(" Report - By ") + m_grouping, m_rows,
                        iFirstField, AsOfText(), iLastCol);
    ++lRow;

    Currency dOverpayment;
    for (; !m_rows.IsEOF(); m_rows.MoveNext()) {
        if (!m_raw) {
            const QString value = groupValue();
            if (value != sGroupValue) {
                // The order matters. The closing group's totals need the overpayment read when it
                // opened, so dOverpayment changes only after them. The players m_alone gives for
                // the place before the new group are written in between, and the new heading comes
                // last.
                writeGroupTotalRow(dOverpayment);
                writeAlone(m_alone.Before(value), false);
                if (m_grouping == QLatin1String("Player"))
                    dOverpayment = StoredMoney(m_rows.Value(QStringLiteral("OverPayment")));
                writeGroupHeading();
            }
        }
        const QVariant amount = WagerAmount(m_rows, m_vigs);
        for (int iCol = 1; iCol <= iLastCol; ++iCol) {
            const QString field = m_rows.Field(iFirstField + iCol - 1).Name();
            // The sport is already in the season's text; its cells stay empty and the column is
            // deleted at the end.
            if (field == QLatin1String("Sport"))
                continue;
            QString text;
            if (field == QLatin1String("Year"))
                text = yearText();
            else if (field == QLatin1String("Wager Amt"))
                text = Variant::TrimmedText(amount);
            else
                text = Variant::TrimmedText(m_rows.Field(iFirstField + iCol - 1).Value());
            sheet.SetInput(lRow, iCol, text);
        }
        // Added after the change of group was handled, so the row counts in its own group and not
        // the one before.
        accumulate(amount);
        ++lRow;
    }
    // No later row closes the last group, so it is closed here.
    if (!m_raw)
        writeGroupTotalRow(dOverpayment);
    writeAlone(m_alone.Rest(), false);
    // lRow is not moved on by this, so from here it is the grand total's row: the formats end on
    // it, and the note goes two rows below.
    writeGrandTotalRow();
    FormatDetailColumns(sheet, m_rows, lRow, iFirstField, iLastCol);
    if (!m_raw) {
        // The box covers the last four columns, from "Amt Paid" to "Manager P/L": columns 10 to 13
        // when iLastCol is 13.
        const qint16 first = qint16(iLastCol - 3);
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), lBoxTopRow, lBoxTopRow, first, iLastCol);
        SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), lBoxTopRow, lRow, first, first);
        SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), lBoxTopRow, lRow, iLastCol, iLastCol);
        // The box is closed by the top edge of the row below the grand total.
        SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), lRow + 1, lRow + 1, first, iLastCol);
    }
    // Deleted only after totals, formats and borders are done, as these use positions that count
    // this column. By season, the sport lies before iFirstField and has no column.
    if (m_grouping != QLatin1String("Season")) {
        const int sport = FieldPosition(m_rows, QStringLiteral("Sport"), iFirstField);
        if (sport >= 1 && sport <= iLastCol)
            sheet.DeleteColumns(sport, sport);
    }
    // Where players are excluded that note wins, even if an overpayment was added; there is at
    // most one note.
    const QString note = noteExcludes() ? kExcludesNote : (bOverpaymentAdded ? kIncludesNote : QString());
    if (!note.isEmpty())
        sheet.SetValue(lRow + 2, 1, note);
}

void DetailWriter::writeGroupHeading()
{
    WriteExcelCell(m_grouping + QStringLiteral(": ") + sGroupValue, *m_out.sheet, lRow, lRow, 1, iLastCol,
                   kStyleBold | kStyleUnderline, Sheet::kAlignLeft, 0, 9);
    ++lRow;
}

void DetailWriter::writeAlone(const QList<PlayersWithoutWagers::Player> &players, bool text)
{
    // After a closed group the sums are zero, so each total here reads "(0 wagers)" and carries at
    // most the player's overpayment.
    for (const PlayersWithoutWagers::Player &player : players) {
        // Borrowed for the heading and totals; closeGroup, at the end of the totals, sets it back
        // to the current row's group, unless the rows have run out.
        sGroupValue = player.alias;
        if (text) {
            writeGroupHeadingLines();
            writeGroupTotalLines(player.overPayment);
        } else {
            writeGroupHeading();
            writeGroupTotalRow(player.overPayment);
        }
    }
}

void DetailWriter::writeGroupTotalRow(Currency dOverpayment)
{
    ReportSheet &sheet = *m_out.sheet;
    if (!sGroupValue.isEmpty()) {
        // The label's style goes over the whole row first, so that the figures' right alignment
        // set afterwards stays.
        WriteExcelCell(QStringLiteral("Totals For: %1 (%2 wagers)").arg(sGroupValue).arg(m_groupCount), sheet, lRow,
                       lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft);
        for (const auto &[column, sum] : {std::pair{iWagerAmtCol, &dWagerAmt}, std::pair{iPayoutAmtCol, &dPayoutAmt},
                                          std::pair{iTotalPayoutCol, &dTotalPayout}, std::pair{iAmtPaidCol, &dAmtPaid}})
            WriteExcelCell(sum->dGroup.ToString(), sheet, lRow, lRow, column, column, 0, Sheet::kAlignRight);
        int colour = 0;
        const QString balance = groupBalance(dOverpayment, colour);
        WriteExcelCell(balance, sheet, lRow, lRow, iBalanceDueCol, iBalanceDueCol, 0, Sheet::kAlignRight, 0, 0,
                       QString(), colour);
        for (const auto &[column, sum] : {std::pair{iPlayerPLCol, &dPlayerPL}, std::pair{iManagerPLCol, &dManagerPL}})
            WriteExcelCell(sum->dGroup.ToString(), sheet, lRow, lRow, column, column, 0, Sheet::kAlignRight, 0, 0,
                           QString(), ProfitColour(sum->dGroup));
        lRow += 2;
    }
    // Run even when nothing was printed, since the first group gets its name here.
    closeGroup();
}

void DetailWriter::writeGrandTotalRow()
{
    ReportSheet &sheet = *m_out.sheet;
    sheet.SetInput(lRow, 1, QStringLiteral("Grand Total For %1 Wagers").arg(m_grandWagers.size()));
    for (const auto &[column, sum] : {std::pair{iWagerAmtCol, &dWagerAmt}, std::pair{iPayoutAmtCol, &dPayoutAmt},
                                      std::pair{iTotalPayoutCol, &dTotalPayout}, std::pair{iAmtPaidCol, &dAmtPaid}})
        if (column > 0)
            sheet.SetInput(lRow, column, sum->dGrand.ToString());
    int colour = 0;
    const QString balance = grandBalance(colour);
    if (iBalanceDueCol > 0) {
        sheet.SetInput(lRow, iBalanceDueCol, balance);
        if (colour > 0)
            WriteExcelCell(QString(), sheet, lRow, lRow, iBalanceDueCol, iBalanceDueCol, 0, 0, 0, 0, QString(), colour);
    }
    for (const auto &[column, sum] : {std::pair{iPlayerPLCol, &dPlayerPL}, std::pair{iManagerPLCol, &dManagerPL}})
        WriteExcelCell(sum->dGrand.ToString(), sheet, lRow, lRow, column, column, 0, 0, 0, 0, QString(),
                       ProfitColour(sum->dGrand));
    WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft, kGrey, 9);
}

// ---- Text file

int DetailWriter::labelWidth() const
{
    return TextLabelWidth(m_rows, iFirstField);
}

QString DetailWriter::totalsLine(const QString &label, bool grand, const QString &balance) const
{
    const auto sum = [grand](const TotalPair &pair) { return MoneyText(QVariant::fromValue(grand ? pair.dGrand : pair.dGroup)); };
    // These widths follow kTextColumns and must change with it. The 26 is "Total Payout" at 14
    // plus "Wager Date" at 12, which has no sum; the rule of dashes in writeGroupTotalLines uses
    // the same widths.
    return ReportTextFile::Column(label, labelWidth()) + ReportTextFile::Column(sum(dWagerAmt), 14)
        + ReportTextFile::Column(sum(dPayoutAmt), 14) + ReportTextFile::Column(sum(dTotalPayout), 26)
        + ReportTextFile::Column(sum(dAmtPaid), 14) + ReportTextFile::Column(balance, 24)
        + ReportTextFile::Column(sum(dPlayerPL), 14) + ReportTextFile::Column(sum(dManagerPL), 14);
}

void DetailWriter::WriteText()
{
    ReportTextFile &file = *m_out.file;
    file.WriteLine(m_out.control.ReportName() + QStringLiteral(" Report - By ") + m_grouping);
    file.WriteLine(AsOfText());
    file.WriteLine();
    // The raw data gets its column headings once, here; grouped layouts repeat them under each
    // group's heading.
    if (m_raw)
        WriteTextColumnHeadings(file, m_rows, iFirstField);

    Currency dOverpayment;
    for (; !m_rows.IsEOF(); m_rows.MoveNext()) {
        if (!m_raw) {
            const QString value = groupValue();
            if (value != sGroupValue) {
                // The same order as in WriteExcel: old totals, players without wagers, the new
                // overpayment, then the heading.
                writeGroupTotalLines(dOverpayment);
                writeAlone(m_alone.Before(value), true);
                if (m_grouping == QLatin1String("Player"))
                    dOverpayment = StoredMoney(m_rows.Value(QStringLiteral("OverPayment")));
                writeGroupHeadingLines();
            }
        }
        const QVariant amount = WagerAmount(m_rows, m_vigs);
        file.WriteLine(TextValueLine(m_rows, iFirstField, amount));
        accumulate(amount);
    }
    if (!m_raw)
        writeGroupTotalLines(dOverpayment);
    writeAlone(m_alone.Rest(), true);
    writeGrandTotalLine();
    const QString note = noteExcludes() ? kExcludesNote : (bOverpaymentAdded ? kIncludesNote : QString());
    if (!note.isEmpty())
        file.WriteLine(note);
}

void DetailWriter::writeGroupHeadingLines()
{
    ReportTextFile &file = *m_out.file;
    const QString heading = m_grouping + QStringLiteral(": ") + sGroupValue;
    // The frame lines are as long as the heading: "Bet Type: Parlay" gets 16 signs.
    const QString frame(heading.size(), QLatin1Char('='));
    file.WriteLine(frame);
    file.WriteLine(heading);
    file.WriteLine(frame);
    file.WriteLine();
    WriteTextColumnHeadings(file, m_rows, iFirstField);
}

void DetailWriter::writeGroupTotalLines(Currency dOverpayment)
{
    ReportTextFile &file = *m_out.file;
    if (!sGroupValue.isEmpty()) {
        const QString ten(10, QLatin1Char('-'));
        file.WriteLine(QString(labelWidth(), QLatin1Char(' ')) + ReportTextFile::Column(ten, 14)
                       + ReportTextFile::Column(ten, 14) + ReportTextFile::Column(ten, 26)
                       + ReportTextFile::Column(ten, 14) + ReportTextFile::Column(QString(20, QLatin1Char('-')), 24)
                       + ReportTextFile::Column(ten, 14) + ReportTextFile::Column(ten, 14));
        int colour = 0;
        // Taken before the line is built, since it adds the overpayment and returns the star with
        // the text.
        const QString balance = groupBalance(dOverpayment, colour);
        file.WriteLine(totalsLine(QStringLiteral("Totals For: %1 (%2 wagers)").arg(sGroupValue).arg(m_groupCount),
                                  false, balance));
        file.WriteLine();
    }
    closeGroup();
}

void DetailWriter::writeGrandTotalLine()
{
    ReportTextFile &file = *m_out.file;
    int colour = 0;
    file.WriteLine();
    file.WriteLine(totalsLine(QStringLiteral("Grand Total For %1 Wagers").arg(m_grandWagers.size()), true,
                              grandBalance(colour)));
    file.WriteLine();
}

} // namespace

void WriteAcctDetail(ReportOutput &output, const QString &sGrouping)
{
    DetailWriter writer(output, sGrouping);
    // A writer serves one run: its sums and the row cursor are not set back. The text file is also
    // the way out when the format is "EXCEL" but there is no sheet.
    if (output.control.OutputFormat() == QLatin1String("EXCEL") && output.sheet)
        writer.WriteExcel();
    else
        writer.WriteText();
}

QString ShortBetType(const QString &sBetType)
{
    const QString upper = sBetType.toUpper();
    QString text = sBetType;
    if (upper.contains(QLatin1String("TEASER"))) {
        // "6 point teaser (3 teams)" becomes "6p/ (3 teams)", then "6p/3 teams)", then "6p/3t
        // Teaser". The replacements heed case, unlike the tests on upper, so wording in another
        // case stays as it is.
        text.replace(QStringLiteral(" point teaser"), QStringLiteral("p/"));
        text.replace(QStringLiteral(" ("), QString());
        text.replace(QStringLiteral(" teams)"), QStringLiteral("t Teaser"));
    } else if (upper.contains(QLatin1String("ROUND ROBIN"))) {
        text.replace(QStringLiteral(" round robin"), QStringLiteral(" RR"));
    } else if (upper.startsWith(QLatin1String("IF"))) {
        // The fourth character decides: "A", as in "If Action", gives that text, and anything else
        // gives "If Win".
        text = sBetType.mid(3, 1) == QLatin1String("A") ? QStringLiteral("If Action") : QStringLiteral("If Win");
    }
    return text;
}

} // namespace Corbalt::Reports::AcctDetail
