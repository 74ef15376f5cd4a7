/*
 * Writes the wager tickets as a workbook or a text file and registers the report.
 * WriteWagerTickets puts the rows in order and hands them to a TicketWriter, whose two layouts run
 * the same loop: on a change of group value close the old group, list players without wagers, open
 * the new group, then write one ticket and add up its sums. Both share the group value, the
 * overpayment flag and the running totals, and closing a group resets its sums and moves the group
 * value on. The row cursor advances while the pick lines are written, so a ticket's own values are
 * read before that.
 */
#include "reports/wagerticket/WagerTicketReport.h"

#include "business/accounts/CPlayer.h"
#include "common/Conversion.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/sheet/Worksheet.h"
#include "reports/ReportRegistry.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/acctdetail/AcctDetailLayout.h"
#include "reports/acctdetail/AcctDetailReport.h"
#include "reports/filters/BalanceDue.h"
#include "reports/filters/ReportFilters.h"
#include "reports/wagerticket/TicketLines.h"
#include "reports/wagerticket/WagerTicketQuery.h"

#include <QSet>

namespace Corbalt::Reports::WagerTicket {

using namespace AcctDetail;

namespace {

constexpr int kFontSize = 9;
// Colour numbers used beside kGrey, kGreen and kRed. The calls below pass 0 where they want no
// colour.
constexpr int kBand = 25, kWhite = 2, kBlue = 5;

// One money column's two sums: closeGroup clears the group part, while the grand part runs through
// the whole report.
struct TicketTotal
{
    Currency group, grand;
};

// The state both layouts share: the grouping, the shown fields, the group value and the sums.
class TicketWriter
{
public:
    TicketWriter(ReportOutput &output, const QString &sGroupBy)
        : m_out(output)
        , m_rows(output.rows)
        , m_grouping(sGroupBy)
        , m_vigs(output.control.ActiveConnection())
        , iFirstField(FirstShownField(sGroupBy))
        , iLastCol(qint16(output.rows.FieldCount() - iFirstField))
        , m_alone(output.control, 7)
    {
    }
    void WriteExcel();
    void WriteText();

private:
    QString field(const char *name) const { return FieldText(m_rows, QLatin1String(name)); }
    QString groupValue() const;
    // The heading of the group that opens; for a player his overpayment goes into dOverpayment.
    QString openGroup(Currency &dOverpayment);
    QString heading() const;
    void writeHeadingRow(const QString &heading);
    void writeHeadingLines(const QString &heading);
    // Players whose debit/credit counts but who have no wager listed: a group of no tickets each.
    void writeAlone(const QList<PlayersWithoutWagers::Player> &players, bool text);
    // The wager's sums: a ticket counts in its group each time; the grand sums take a wager once.
    void accumulate(const QVariant &amount);
    // The teaser's points on spreads and on totals (the spread's when it has none for totals).
    void teaserPoints(double &dLinePoints, double &dOUPoints) const;
    // A ticket's teaser points and its sums.
    void startTicket(const QVariant &amount, double &dLinePoints, double &dOUPoints);
    // The closing group's balance, with the player's overpayment when it belongs there.
    Currency groupBalance(Currency dOverpayment, QString &marker);
    QString note();
    void closeGroup();

    void writeGroupTotalRow(Currency dOverpayment);
    void writeGrandTotalRow();
    void writeGroupTotalLines(Currency dOverpayment);
    void writeGrandTotalLine();
    int labelWidth() const;
    QString totalsLine(const QString &label, bool grand, const QString &balance) const;
    // Gives a field's column on the sheet, counted from 1 at the first shown field, so "Wager ID"
    // is 1.
    qint16 column(const char *name) const { return FieldPosition(m_rows, QLatin1String(name), iFirstField); }

    ReportOutput &m_out;
    Platform::Recordset &m_rows;
    const QString m_grouping;
    ParlayVigs m_vigs;
    // Must stay declared before iLastCol, whose initializer uses it, because members are
    // initialized in the order of declaration. "Player" has 51 - 39 = 12 shown columns, "Season"
    // 50 - 39 = 11 and the others 50 - 38 = 12.
    const qint16 iFirstField;
    const qint16 iLastCol;
    PlayersWithoutWagers m_alone;
    qint32 lRow = 1;
    // The value of the open group. Empty means that none is open, as before the first row, and
    // then no totals are written.
    QString sGroupValue;
    bool bOverpaymentAdded = false;
    int m_groupCount = 0;
    // Ids of the wagers already in the grand sums. Its size is the number of wagers given in the
    // grand total line.
    QSet<QString> m_grandWagers;
    TicketTotal dWagerAmt, dPayoutAmt, dTotalPayout, dPlayerPL, dAmtPaid, dBalanceDue;
};

QString TicketWriter::groupValue() const
{
    // There is no field called "Season", so its value is composed from the row. The other
    // groupings bear the name of a selected column and are read by it.
    if (m_grouping == QLatin1String("Season"))
        return SeasonText(m_rows);
    return FieldText(m_rows, m_grouping);
}

void TicketWriter::accumulate(const QVariant &amount)
{
    const QString wager = field("Wager ID");
    const bool firstTime = !m_grandWagers.contains(wager);
    m_grandWagers.insert(wager);
    // If a wager with a stake of 50 comes up as two tickets, the groups take 50 each time and the
    // grand sum takes 50 once. The id therefore has to be looked up before it is inserted above.
    const auto add = [firstTime](TicketTotal &total, Currency value) {
        total.group += value;
        if (firstTime)
            total.grand += value;
    };
    ++m_groupCount;
    // The stake is handed in by the caller, so the sums use the same amount that the ticket shows.
    add(dWagerAmt, StoredMoney(amount));
    add(dPayoutAmt, StoredMoney(m_rows.Value(QStringLiteral("Payout Amt"))));
    add(dTotalPayout, StoredMoney(m_rows.Value(QStringLiteral("Total Payout"))));
    add(dPlayerPL, StoredMoney(m_rows.Value(QStringLiteral("Player P/L"))));
    add(dAmtPaid, StoredMoney(m_rows.Value(QStringLiteral("Amt Paid"))));
    // The balance column holds text, so it is converted back to an amount rather than read as
    // stored money.
    add(dBalanceDue, BalanceDueValue(field("Balance Due")));
}

void TicketWriter::startTicket(const QVariant &amount, double &dLinePoints, double &dOUPoints)
{
    teaserPoints(dLinePoints, dOUPoints);
    accumulate(amount);
}

void TicketWriter::teaserPoints(double &dLinePoints, double &dOUPoints) const
{
    // Both stay 0 for a bet type without "teaser" in its name, in upper or lower case, and the
    // writers then leave out the note.
    dLinePoints = dOUPoints = 0;
    if (!field("Bet Type").toUpper().contains(QLatin1String("TEASER")))
        return;
    dLinePoints = Conv::Val(field("Points"));
    dOUPoints = Conv::Val(field("OUPoints"));
    // A teaser with 6 points on the line and none on the total uses 6 for both, and its note then
    // names a single number.
    if (dOUPoints == 0)
        dOUPoints = dLinePoints;
}

QString TicketWriter::openGroup(Currency &dOverpayment)
{
    // Read from the group's first row and kept by the caller until the group closes. Under the
    // other groupings the caller's amount stays zero, so groupBalance adds nothing.
    if (m_grouping == QLatin1String("Player"))
        dOverpayment = StoredMoney(m_rows.Value(QStringLiteral("OverPayment")));
    return heading();
}

QString TicketWriter::heading() const
{
    QString text = m_grouping + QStringLiteral(": ") + sGroupValue;
    if (m_grouping == QLatin1String("Player"))
        text += QStringLiteral(" (Current Balance: ") + GetCurrentBalanceText(m_out.control.ActiveConnection(), sGroupValue)
            + QLatin1Char(')');
    return text;
}

void TicketWriter::writeAlone(const QList<PlayersWithoutWagers::Player> &players, bool text)
{
    for (const PlayersWithoutWagers::Player &player : players) {
        // The alias stands in as the group value so that the heading and totals name this player.
        // Writing the totals calls closeGroup, which sets the value back to the current row's
        // group, so the caller can go on to open that group. The count is 0 here, as the previous
        // group has been closed.
        sGroupValue = player.alias;
        if (text) {
            writeHeadingLines(heading());
            writeGroupTotalLines(player.overPayment);
        } else {
            writeHeadingRow(heading());
            writeGroupTotalRow(player.overPayment);
        }
    }
}

void TicketWriter::writeHeadingRow(const QString &heading)
{
    WriteExcelCell(heading, *m_out.sheet, lRow, lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft, kBand, kFontSize,
                   QString(), kWhite);
    lRow += 2;
}

void TicketWriter::writeHeadingLines(const QString &heading)
{
    ReportTextFile &file = *m_out.file;
    const QString frame(heading.size(), QLatin1Char('='));
    file.WriteLine();
    file.WriteLine(frame);
    file.WriteLine(heading);
    file.WriteLine(frame);
    file.WriteLine();
}

Currency TicketWriter::groupBalance(Currency dOverpayment, QString &marker)
{
    bool excluded = false;
    marker.clear();
    // Adds to the sums as well as returning the balance, so it must run once per group and before
    // closeGroup. A group sum of 40 with an overpayment of -15 becomes 25, and the grand sum also
    // falls by 15. The marker and the flag tie the amount to the note at the end.
    if (IncludeOverpaymentPlayers(m_out.control, m_out.control.OverpaymentsExist(), excluded) && !dOverpayment.IsZero()) {
        dBalanceDue.group += dOverpayment;
        dBalanceDue.grand += dOverpayment;
        marker = QStringLiteral(" *");
        bOverpaymentAdded = true;
    }
    return dBalanceDue.group;
}

QString TicketWriter::note()
{
    bool excluded = false;
    IncludeOverpaymentPlayers(m_out.control, m_out.control.OverpaymentsExist(), excluded);
    // The note on excluded overpayments takes precedence. The other one appears if at least one
    // group balance had an overpayment added, so this has to be asked after the last group is
    // written.
    return excluded ? kExcludesNote : (bOverpaymentAdded ? kIncludesNote : QString());
}

void TicketWriter::closeGroup()
{
    // Past the last row there is no value to read and the old one stays. Otherwise the group of
    // the current row becomes the open one, even when no totals were written, which is how the
    // first group gets its name.
    if (!m_rows.IsEOF())
        sGroupValue = groupValue();
    m_groupCount = 0;
    for (TicketTotal *total : {&dWagerAmt, &dPayoutAmt, &dTotalPayout, &dPlayerPL, &dAmtPaid, &dBalanceDue})
        total->group = Currency();
}

// ---- Workbook

void TicketWriter::WriteExcel()
{
    ReportSheet &sheet = *m_out.sheet;
    SetupExcelPage(sheet, QStringLiteral("Wager Tickets"), 0);
    WriteTicketHeadings(sheet, lRow, m_out.control.ReportName() + QStringLiteral(" Report - By ") + m_grouping, m_rows,
                        iFirstField, AsOfText(), iLastCol);
    // The column headings end at row 5 and leave lRow at 6, so this keeps one row empty before the
    // first group.
    ++lRow;

    Currency dOverpayment;
    while (!m_rows.IsEOF()) {
        const QString value = groupValue();
        if (value != sGroupValue) {
            // The order matters: the totals need the previous group's name and overpayment, and
            // openGroup overwrites that overpayment. Closing also makes the new value current,
            // which the heading then uses. For the first row no group is open, so this call writes
            // nothing and just sets the value.
            writeGroupTotalRow(dOverpayment);
            writeAlone(m_alone.Before(value), false);
            writeHeadingRow(openGroup(dOverpayment));
        }
        // Worked out while the cursor is still on the wager's first row, then used for both the
        // cell and the sums.
        const QVariant amount = WagerAmount(m_rows, m_vigs);
        for (int iCol = 1; iCol <= iLastCol; ++iCol) {
            const QString name = m_rows.Field(iFirstField + iCol - 1).Name();
            // The cell stays empty because the "Year" cell already carries the season text. The
            // column itself is removed after the loop, so that column numbers hold until then.
            if (name == QLatin1String("Sport"))
                continue;
            QString text;
            if (name == QLatin1String("Year"))
                text = SeasonText(m_rows);
            else if (name == QLatin1String("Wager Amt"))
                text = Variant::TrimmedText(amount);
            else
                text = Variant::TrimmedText(m_rows.Field(iFirstField + iCol - 1).Value());
            sheet.SetInput(lRow, iCol, text);
        }
        // Remembered so that the whole ticket, from this row to its last line, can be coloured
        // once its length is known.
        const qint32 lWagerRow = lRow;
        const QString result = field("Wager Result");
        WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft, kGrey, kFontSize);
        ++lRow;
        const QString betType = field("Bet Type");
        QString sWagerID = field("Wager ID");
        const QString current = sWagerID;
        double dLinePoints = 0, dOUPoints = 0;
        startTicket(amount, dLinePoints, dOUPoints);
        ++lRow;
        // Moves the cursor past this wager's rows, as the loop has no step of its own. The result,
        // bet type, points and sums therefore have to be taken before this call.
        WritePickLines(QStringLiteral("Excel"), sWagerID, current, betType, m_rows, dLinePoints, dOUPoints, lRow, nullptr,
                       &sheet);
        if (dLinePoints > 0) {
            ++lRow;
            sheet.SetValue(lRow, 2, TeaserNote(dLinePoints, dOUPoints));
            ++lRow;
        }
        // Any other result gives 0, and the ticket then keeps the colours it has.
        const int colour = result == QLatin1String("Player Won") ? kGreen
            : result == QLatin1String("Player Lost")             ? kRed
            : result == QLatin1String("Pending")                 ? kBlue
                                                                 : 0;
        if (colour)
            WriteExcelCell(QString(), sheet, lWagerRow, lRow, 1, iLastCol, 0, Sheet::kAlignLeft, 0, kFontSize, QString(),
                           colour);
        ++lRow;
    }
    writeGroupTotalRow(dOverpayment);
    writeAlone(m_alone.Rest(), false);
    writeGrandTotalRow();
    FormatTicketColumns(sheet, m_rows, lRow, iFirstField, iLastCol);
    // Under "Season" the year and sport lie before the first shown field, so there is no column to
    // remove. Deletion comes after the totals and the formatting, because both place their cells
    // by field position, which no longer matches the sheet to the right of a deleted column.
    if (m_grouping != QLatin1String("Season")) {
        const int sport = column("Sport");
        if (sport >= 1 && sport <= iLastCol)
            sheet.DeleteColumns(sport, sport);
    }
    // lRow still stands on the grand total row, so the note goes below one empty row.
    if (const QString closing = note(); !closing.isEmpty())
        sheet.SetValue(lRow + 2, 1, closing);
}

void TicketWriter::writeGroupTotalRow(Currency dOverpayment)
{
    ReportSheet &sheet = *m_out.sheet;
    if (!sGroupValue.isEmpty()) {
        // Runs one cell's writing by itself, so an exception there loses that cell but not the
        // rest of the row or the closing of the group.
        const auto attempt = [](const auto &step) {
            try {
                step();
            } catch (const std::exception &) {
            }
        };
        attempt([&] {
            WriteExcelCell(QStringLiteral("Totals For: %1 (%2 wagers)").arg(sGroupValue).arg(m_groupCount), sheet, lRow,
                           lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft, 0, kFontSize);
        });
        for (const auto &[name, total] : {std::pair{"Wager Amt", &dWagerAmt}, std::pair{"Payout Amt", &dPayoutAmt},
                                          std::pair{"Total Payout", &dTotalPayout}, std::pair{"Amt Paid", &dAmtPaid}})
            attempt([&] {
                WriteExcelCell(total->group.ToString(), sheet, lRow, lRow, column(name), column(name), 0,
                               Sheet::kAlignRight, 0, kFontSize);
            });
        QString marker;
        // Stays outside the guarded steps because it changes the sums: the overpayment is counted
        // even if the balance cell cannot be written.
        const Currency balance = groupBalance(dOverpayment, marker);
        attempt([&] {
            WriteExcelCell(BalanceDueTotalText(balance) + marker, sheet, lRow, lRow, column("Balance Due"),
                           column("Balance Due"), 0, Sheet::kAlignRight, 0, kFontSize, QString(),
                           balance.IsZero() ? 0 : (balance < Currency() ? kGreen : kRed));
        });
        attempt([&] {
            WriteExcelCell(dPlayerPL.group.ToString(), sheet, lRow, lRow, column("Player P/L"), column("Player P/L"), 0,
                           Sheet::kAlignRight, 0, kFontSize, QString(), ProfitColour(dPlayerPL.group));
        });
        lRow += 2;
    }
    // Runs even when no totals were written, since it also names the group that comes next.
    closeGroup();
}

void TicketWriter::writeGrandTotalRow()
{
    ReportSheet &sheet = *m_out.sheet;
    sheet.SetInput(lRow, 1, QStringLiteral("Grand Total For %1 Wagers").arg(m_grandWagers.size()));
    for (const auto &[name, total] : {std::pair{"Wager Amt", &dWagerAmt}, std::pair{"Payout Amt", &dPayoutAmt},
                                      std::pair{"Total Payout", &dTotalPayout}, std::pair{"Amt Paid", &dAmtPaid}})
        if (column(name) > 0)
            WriteExcelCell(total->grand.ToString(), sheet, lRow, lRow, column(name), column(name), 0, Sheet::kAlignRight,
                           0, kFontSize);
    // Already contains the overpayments that groupBalance added group by group, so nothing is
    // added here.
    const Currency balance = dBalanceDue.grand;
    if (column("Balance Due") > 0)
        WriteExcelCell(BalanceDueTotalText(balance) + (bOverpaymentAdded ? QStringLiteral(" *") : QString()), sheet, lRow,
                       lRow, column("Balance Due"), column("Balance Due"), 0, Sheet::kAlignRight, 0, kFontSize, QString(),
                       balance.IsZero() ? 0 : (balance < Currency() ? kGreen : kRed));
    if (column("Player P/L") > 0)
        WriteExcelCell(dPlayerPL.grand.ToString(), sheet, lRow, lRow, column("Player P/L"), column("Player P/L"), 0,
                       Sheet::kAlignRight, 0, kFontSize, QString(), ProfitColour(dPlayerPL.grand));
    // Styles the row after its cells are filled. lRow is not advanced, because the formatting and
    // the closing note count from this row.
    WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft, kGrey, kFontSize);
}

// ---- Text file

int TicketWriter::labelWidth() const
{
    return TextLabelWidth(m_rows, iFirstField);
}

QString TicketWriter::totalsLine(const QString &label, bool grand, const QString &balance) const
{
    const auto sum = [grand](const TicketTotal &total) {
        return ReportTextFile::Column(MoneyText(QVariant::fromValue(grand ? total.grand : total.group)), 14);
    };
    // The sums follow the order of the statement's last six columns. After the label come four
    // fields of 14, the balance with 24 and the profit with 14, which is 94 characters in all.
    return ReportTextFile::Column(label, labelWidth()) + sum(dWagerAmt) + sum(dPayoutAmt) + sum(dTotalPayout)
        + sum(dAmtPaid) + ReportTextFile::Column(balance, 24) + sum(dPlayerPL);
}

void TicketWriter::writeGroupTotalLines(Currency dOverpayment)
{
    if (!sGroupValue.isEmpty()) {
        QString marker;
        const Currency balance = groupBalance(dOverpayment, marker);
        m_out.file->WriteLine(totalsLine(QStringLiteral("Totals For: %1 (%2 wagers)").arg(sGroupValue).arg(m_groupCount),
                                         false, BalanceDueTotalText(balance) + marker));
        m_out.file->WriteLine();
    }
    closeGroup();
}

void TicketWriter::writeGrandTotalLine()
{
    m_out.file->WriteLine();
    m_out.file->WriteLine(totalsLine(QStringLiteral("Grand Total For %1 Wagers").arg(m_grandWagers.size()), true,
                                     BalanceDueTotalText(dBalanceDue.grand)
                                         + (bOverpaymentAdded ? QStringLiteral(" *") : QString())));
    m_out.file->WriteLine();
}

void TicketWriter::WriteText()
{
    ReportTextFile &file = *m_out.file;
    const QString indent(11, QLatin1Char(' '));
    file.WriteLine(m_out.control.ReportName() + QStringLiteral(" Report - By ") + m_grouping);
    file.WriteLine(AsOfText());
    file.WriteLine();

    Currency dOverpayment;
    while (!m_rows.IsEOF()) {
        const QString value = groupValue();
        if (value != sGroupValue) {
            writeGroupTotalLines(dOverpayment);
            writeAlone(m_alone.Before(value), true);
            writeHeadingLines(openGroup(dOverpayment));
        }
        // Unlike the workbook, which has one heading row at the top, the text file repeats the
        // headings above each ticket.
        WriteTextColumnHeadings(file, m_rows, iFirstField);

        const QVariant amount = WagerAmount(m_rows, m_vigs);
        file.WriteLine(TextValueLine(m_rows, iFirstField, amount));

        const QString betType = field("Bet Type");
        QString sWagerID = field("Wager ID");
        const QString current = sWagerID;
        double dLinePoints = 0, dOUPoints = 0;
        startTicket(amount, dLinePoints, dOUPoints);
        file.WriteLine();
        // WritePickLines takes a sheet row to count on, which has no meaning for a text file, so
        // the value is dropped.
        qint32 unused = 0;
        WritePickLines(QStringLiteral("Text"), sWagerID, current, betType, m_rows, dLinePoints, dOUPoints, unused, &file,
                       nullptr);
        if (dLinePoints > 0) {
            file.WriteLine();
            file.WriteLine(indent + TeaserNote(dLinePoints, dOUPoints));
        }
        file.WriteLine(QString(kTicketRuleWidth, QLatin1Char('-')));
        file.WriteLine();
    }
    // The loop closes a group when the next one begins, so the last group is closed here, before
    // the remaining players without wagers and the grand total.
    writeGroupTotalLines(dOverpayment);
    writeAlone(m_alone.Rest(), true);
    writeGrandTotalLine();
    if (const QString closing = note(); !closing.isEmpty())
        file.WriteLine(closing);
}

} // namespace

QString TeaserNote(double dLinePoints, double dOUPoints)
{
    const QString start = QStringLiteral("* Note: The Line & Over/Under have been adjusted by ");
    // Writes up to 15 significant digits without trailing zeros, so 7.0 becomes "7" and 6.5 stays
    // "6.5".
    const auto number = [](double value) { return QString::number(value, 'g', 15); };
    if (dLinePoints == dOUPoints)
        return start + number(dLinePoints) + QStringLiteral(" points.");
    return start + number(dLinePoints) + QStringLiteral(" & ") + number(dOUPoints) + QStringLiteral(" points respectively.");
}

QString GetCurrentBalanceText(const Platform::Connection &connection, const QString &sAlias)
{
    try {
        CPlayer player;
        player.SetActiveConnection(connection);
        const qint32 playerID = player.GetPlayerIDByAlias(sAlias);
        // An id below 1 counts as no such player and spares the second read.
        if (playerID < 1 || !player.GetPlayers(playerID, nullptr, true))
            return QStringLiteral("N/A");
        Platform::Recordset &balance = player.rstData();
        if (balance.RecordCount() == 0)
            return QStringLiteral("N/A");
        balance.MoveFirst();
        const Currency due = StoredMoney(balance.Value(QStringLiteral("Balance Due")));
        // The sign goes into the words and the amount is shown without it: -25 gives "$25.00 To
        // Manager" and 25 gives "$25.00 To Player".
        if (due.IsZero())
            return QStringLiteral("Paid In Full");
        // The player's balance counts what the book owes him as positive.
        return due.Abs().Format(QStringLiteral("$##,##0.00"))
            + (due < Currency() ? QStringLiteral(" To Manager") : QStringLiteral(" To Player"));
    } catch (const std::exception &) {
        // A failed read costs just this text, so the group heading that contains it is still
        // written.
        return QStringLiteral("N/A");
    }
}

void WriteWagerTickets(ReportOutput &output, const QString &sGroupBy)
{
    // Must come first: the writer works from the current row, and arranging leaves the cursor on
    // the first one.
    ArrangeTicketRows(output.rows, sGroupBy);
    TicketWriter writer(output, sGroupBy);
    if (output.control.OutputFormat() == QLatin1String("EXCEL"))
        writer.WriteExcel();
    else
        writer.WriteText();
}

void RegisterWagerTicketReport()
{
    // Without a standard kind for the identifier there is nothing to register under, and the
    // function leaves the registry as it is.
    const ReportKindInfo *kind = FindStandardReportKind(kWagerTicketIdentifier);
    if (!kind)
        return;
    ReportVariant variant = ReportVariant::WorkbookOrViewer();
    variant.buildQuery = [](ReportControl &control) { return BuildWagerTicketSQL(control); };
    // The writer asks the control whether overpayments exist when it forms the group balances and
    // the closing note.
    variant.countsOverpayments = true;
    // Players with a debit/credit and no wager (a season deleted at its end) are listed even
    // when no wager is.
    variant.listsWithoutRows = [](const ReportControl &control) { return !PlayersWithoutWagers(control, 7).IsEmpty(); };
    variant.writer = WriteWagerTickets;
    // Parameter 0 is the grouping, the same one BuildWagerTicketSQL reads, and reaches the writer
    // as sGroupBy. The two must agree, since the field positions depend on it.
    variant.writerTextParameter = 0;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::WagerTicket
