// The account detail grouped by season and then player: every wager under a season heading and
// a player heading, each player and season closed by a totals row, then the grand total.

#include "reports/acctdetail/AcctDetailLayout.h"
#include "common/MoneyText.h"
#include "reports/acctdetail/AcctDetailReport.h"

#include "common/Conversion.h"
#include "common/Variant.h"
#include "reports/ReportControl.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/filters/BalanceDue.h"
#include "reports/filters/ReportFilters.h"

#include <array>

namespace Corbalt::Reports::AcctDetail {

namespace {

// The measures of the totals table; the wager count is kept apart.
enum Measure { WagerAmt, PayoutAmt, TotalPayout, PlayerPL, ManagerPL, AmtPaid, BalanceDue, kMeasures };
// The levels of the totals table.
enum Level { SeasonLevel, PlayerLevel, GrandLevel, kLevels };

// Index of the first query field that is printed, counting from 0. With 17 fields, fields 6 to 16
// are shown, which makes 11 sheet columns.
constexpr qint16 kFirstShown = 6;
// Width of the totals label in the text file. The dashes above a player's totals are indented by
// the same width, so both lines start their amounts at the same place.
constexpr int kLabelWidth = 41;

// Walks the recordset once from its current row to the end, comparing each row's season and player
// with m_season and m_player. A change closes the old group, takes the new name from the current
// row and prints its heading; the row is then printed and added to the sums. Rows must arrive
// sorted by season and then player, because a group that comes back later gets a second heading
// and a second set of totals. The object keeps references into the output, so the output must
// outlive it, and one writer serves one run.
class SeasonPlayerWriter
{
public:
    explicit SeasonPlayerWriter(ReportOutput &output)
        : m_out(output)
        , m_rows(output.rows)
        , m_vigs(output.control.ActiveConnection())
    {
        // InitSeasonPlayer and LocateTotalColumns
        iLastCol = qint16(m_rows.FieldCount() - kFirstShown);
        // The order must follow Measure, since the position of a name here is the index its column
        // is stored under in m_columns.
        const char *names[kMeasures] = {"Wager Amt", "Payout Amt", "Total Payout", "Player P/L",
                                        "Manager P/L", "Amt Paid", "Balance Due"};
        for (int m = 0; m < kMeasures; ++m)
            m_columns[m] = FieldPosition(m_rows, QLatin1String(names[m]), kFirstShown);
    }

    void WriteSheet();
    void WriteText();

private:
    QString seasonLabel() const;
    void addRow(const QVariant &wagerAmount);
    // Called for the player and season levels only. The grand level starts at zero and keeps
    // growing until the last line.
    void clearLevel(Level level)
    {
        m_counts[level] = 0;
        for (Currency &sum : m_sums[level])
            sum = Currency();
    }
    // Closing a player and a season, on the sheet or in the file; each writes its totals only
    // when the group has a name.
    void closePlayer(bool sheet);
    void closeSeason(bool sheet);
    bool excluded();

    void writeTotalsRow(const QString &label, Level level);
    QString totalsLine(const QString &label, Level level) const;

    // The recordset's cursor is shared by the whole class: seasonLabel, addRow and the two close
    // methods all read whatever row it stands on.
    ReportOutput &m_out;
    Platform::Recordset &m_rows;
    ParlayVigs m_vigs;
    // The row the next sheet write goes to; the text file does not use it.
    qint32 lRow = 1;
    const qint32 lBoxTopRow = 4;
    qint16 iLastCol = 0;
    QString m_season, m_player;
    std::array<qint16, kMeasures> m_columns{};
    std::array<int, kLevels> m_counts{};
    std::array<std::array<Currency, kMeasures>, kLevels> m_sums{};
    // Wager IDs seen so far. They keep a repeated wager out of the grand sums, and their number is
    // the count printed in the grand total label.
    QSet<QString> m_grandWagers;
};

QString SeasonPlayerWriter::seasonLabel() const
{
    return SeasonText(m_rows);
}

// Adds the current row to the player, season and grand sums. The wager amount is passed in because
// it can differ from the stored Wager Amt field, and the totals must agree with the amount printed
// on the row.
void SeasonPlayerWriter::addRow(const QVariant &wagerAmount)
{
    // The statement gives a wager one row; one met again would still count once in the grand total.
    const QString wager = FieldText(m_rows, QStringLiteral("Wager ID"));
    const bool firstTime = !m_grandWagers.contains(wager);
    m_grandWagers.insert(wager);
    std::array<Currency, kMeasures> values;
    values[WagerAmt] = StoredMoney(wagerAmount);
    values[PayoutAmt] = StoredMoney(m_rows.Value(QStringLiteral("Payout Amt")));
    values[TotalPayout] = StoredMoney(m_rows.Value(QStringLiteral("Total Payout")));
    values[PlayerPL] = StoredMoney(m_rows.Value(QStringLiteral("Player P/L")));
    values[ManagerPL] = StoredMoney(m_rows.Value(QStringLiteral("Manager P/L")));
    values[AmtPaid] = StoredMoney(m_rows.Value(QStringLiteral("Amt Paid")));
    // The query delivers this measure as text, such as "$25.00 To Manager" or "Paid In Full", so
    // it is turned back into an amount before it can be summed.
    values[BalanceDue] = BalanceDueValue(FieldText(m_rows, QStringLiteral("Balance Due")));
    // A repeated wager is held back from the grand level alone. If a wager of 50 came in two rows
    // of one player, the player and season would each gain 100 and two wagers, the grand total 50
    // and one wager.
    for (int level = 0; level < kLevels; ++level) {
        if (level == GrandLevel && !firstTime)
            continue;
        ++m_counts[level];
        for (int m = 0; m < kMeasures; ++m)
            m_sums[level][m] += values[m];
    }
}

// Must run while m_player still holds the old name and the cursor already stands on the first row
// of the next group: the label uses the former, the new name comes from the latter. With no old
// name, as on the first row, it only takes over the new name and clears the sums.
void SeasonPlayerWriter::closePlayer(bool sheet)
{
    if (!m_player.isEmpty()) {
        const QString label = QStringLiteral("Totals For: %1 (%2 wagers)").arg(m_player).arg(m_counts[PlayerLevel]);
        if (sheet) {
            writeTotalsRow(label, PlayerLevel);
        } else {
            const QString ten(10, QLatin1Char('-'));
            // These widths repeat those of totalsLine, in the same order: 41, then 14, 14, 26, 14,
            // 24, 14 and 14. Change one and the other must follow, or the dashes no longer stand
            // over their sums.
            m_out.file->WriteLine(QString(kLabelWidth, QLatin1Char(' ')) + ReportTextFile::Column(ten, 14)
                                  + ReportTextFile::Column(ten, 14) + ReportTextFile::Column(ten, 26)
                                  + ReportTextFile::Column(ten, 14)
                                  + ReportTextFile::Column(QString(20, QLatin1Char('-')), 24)
                                  + ReportTextFile::Column(ten, 14) + ReportTextFile::Column(ten, 14));
            m_out.file->WriteLine(totalsLine(label, PlayerLevel));
            m_out.file->WriteLine();
        }
    }
    // At the end of the recordset there is no row to read a name from, so the old name stays.
    if (!m_rows.IsEOF())
        m_player = FieldText(m_rows, QStringLiteral("Player"));
    clearLevel(PlayerLevel);
}

// Works like closePlayer one level up, and also drops the current player. It must therefore run
// after closePlayer, which needs that name and those sums.
void SeasonPlayerWriter::closeSeason(bool sheet)
{
    if (!m_season.isEmpty()) {
        const QString label = QStringLiteral("Totals For: %1 (%2 wagers)").arg(m_season).arg(m_counts[SeasonLevel]);
        if (sheet) {
            writeTotalsRow(label, SeasonLevel);
        } else {
            m_out.file->WriteLine(totalsLine(label, SeasonLevel));
            m_out.file->WriteLine();
        }
    }
    if (!m_rows.IsEOF()) {
        m_season = seasonLabel();
        // Emptying the name makes the player check fire on the new season's first row, so a player
        // who carries on from the last season still gets a heading there.
        m_player.clear();
    }
    clearLevel(SeasonLevel);
    clearLevel(PlayerLevel);
}

// The answer comes back through flag, which starts as false so that the note is left out unless
// the call sets it.
bool SeasonPlayerWriter::excluded()
{
    bool flag = false;
    IncludeOverpaymentPlayers(m_out.control, m_out.control.OverpaymentsExist(), flag);
    return flag;
}

// ---- Workbook

void SeasonPlayerWriter::writeTotalsRow(const QString &label, Level level)
{
    ReportSheet &sheet = *m_out.sheet;
    WriteExcelCell(label, sheet, lRow, lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft);
    for (const Measure m : {WagerAmt, PayoutAmt, TotalPayout, AmtPaid})
        WriteExcelCell(m_sums[level][m].ToString(), sheet, lRow, lRow, m_columns[m], m_columns[m], 0, Sheet::kAlignRight);
    // A zero balance keeps colour 0, a negative one is green and a positive one red.
    const Currency balance = m_sums[level][BalanceDue];
    WriteExcelCell(BalanceDueTotalText(balance), sheet, lRow, lRow, m_columns[BalanceDue], m_columns[BalanceDue], 0,
                   Sheet::kAlignRight, 0, 0, QString(),
                   balance.IsZero() ? 0 : (balance < Currency() ? kGreen : kRed));
    for (const Measure m : {PlayerPL, ManagerPL})
        WriteExcelCell(m_sums[level][m].ToString(), sheet, lRow, lRow, m_columns[m], m_columns[m], 0,
                       Sheet::kAlignRight, 0, 0, QString(), ProfitColour(m_sums[level][m]));
    // After the grand total lRow stays on that row, because the shading, column formats and
    // borders that follow are placed from it.
    if (level != GrandLevel)
        lRow += 2;
}

void SeasonPlayerWriter::WriteSheet()
{
    ReportSheet &sheet = *m_out.sheet;
    SetupExcelPage(sheet, kSheetName, 0);
    WriteDetailHeadings(sheet, lRow, m_out.control.ReportName() + QStringLiteral(" Report - By Season & Player"),
                        m_rows, kFirstShown, AsOfText(), iLastCol);
    ++lRow;
    for (; !m_rows.IsEOF(); m_rows.MoveNext()) {
        if (seasonLabel() != m_season) {
            // The player is closed before the season. On the first row both names are empty, so no
            // totals are written and the two calls merely set m_season for the heading.
            closePlayer(true);
            closeSeason(true);
            WriteExcelCell(m_season, sheet, lRow, lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft, kGrey, 9);
            lRow += 2;
        }
        if (FieldText(m_rows, QStringLiteral("Player")) != m_player) {
            closePlayer(true);
            WriteExcelCell(QStringLiteral("Player Alias: ") + m_player, sheet, lRow, lRow, 1, iLastCol,
                           kStyleBold | kStyleUnderline, Sheet::kAlignLeft);
            ++lRow;
        }
        const QVariant amount = WagerAmount(m_rows, m_vigs);
        for (int n = 1; n <= iLastCol; ++n) {
            // Sheet columns count from 1 and fields from 0: column 1 is field 6, column 11 is
            // field 16.
            const int field = n + kFirstShown - 1;
            sheet.SetInput(lRow, n,
                           n == m_columns[WagerAmt] ? Variant::TrimmedText(amount)
                                                    : Variant::TrimmedText(m_rows.Field(field).Value()));
        }
        ++lRow;
        // Adding comes after the group checks, since closing a group clears its sums; a row added
        // earlier would be counted in the old group and lost to the new one.
        addRow(amount);
    }
    // No later row triggers the last closings, so they are done here. With no rows at all both
    // names are empty and only the grand total appears, for 0 wagers.
    closePlayer(true);
    closeSeason(true);
    writeTotalsRow(QStringLiteral("Grand Total For %1 Wagers").arg(m_grandWagers.size()), GrandLevel);
    WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, kStyleBold, Sheet::kAlignLeft, kGrey);
    FormatDetailColumns(sheet, m_rows, lRow, kFirstShown, iLastCol);
    // The box surrounds the last four columns, 8 to 11 when eleven are shown.
    const qint16 first = qint16(iLastCol - 3);
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), lBoxTopRow, lBoxTopRow, first, iLastCol);
    SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), lBoxTopRow, lRow, first, first);
    SetRangeBorders(sheet, Sheet::kEdgeRight, QString(), lBoxTopRow, lRow, iLastCol, iLastCol);
    // The box's bottom line is drawn as the top edge of the row below the grand total.
    SetRangeBorders(sheet, Sheet::kEdgeTop, QString(), lRow + 1, lRow + 1, first, iLastCol);
    if (excluded()) {
        lRow += 2;
        sheet.SetValue(lRow, 1, kExcludesNote);
    }
}

// ---- Text file

QString SeasonPlayerWriter::totalsLine(const QString &label, Level level) const
{
    const auto sum = [&](Measure m) { return MoneyText(QVariant::fromValue(m_sums[level][m])); };
    return ReportTextFile::Column(label, kLabelWidth) + ReportTextFile::Column(sum(WagerAmt), 14)
        + ReportTextFile::Column(sum(PayoutAmt), 14) + ReportTextFile::Column(sum(TotalPayout), 26)
        + ReportTextFile::Column(sum(AmtPaid), 14)
        + ReportTextFile::Column(BalanceDueTotalText(m_sums[level][BalanceDue]), 24)
        + ReportTextFile::Column(sum(PlayerPL), 14) + ReportTextFile::Column(sum(ManagerPL), 14);
}

void SeasonPlayerWriter::WriteText()
{
    ReportTextFile &file = *m_out.file;
    file.WriteLine(m_out.control.ReportName() + QStringLiteral(" Report"));
    file.WriteLine(AsOfText());
    file.WriteLine();
    for (; !m_rows.IsEOF(); m_rows.MoveNext()) {
        if (seasonLabel() != m_season) {
            closePlayer(false);
            closeSeason(false);
            // Built after closeSeason, so m_season is already the new season and the frame has its
            // length.
            const QString frame(m_season.size(), QLatin1Char('='));
            file.WriteLine();
            file.WriteLine(frame);
            file.WriteLine(m_season);
            file.WriteLine(frame);
            file.WriteLine();
        }
        if (FieldText(m_rows, QStringLiteral("Player")) != m_player) {
            closePlayer(false);
            const QString heading = QStringLiteral("Player Alias: ") + m_player;
            file.WriteLine(heading);
            file.WriteLine(QString(heading.size(), QLatin1Char('-')));
            // The field names as the query gives them, each underlined by as many dashes.
            QString names, dashes;
            for (int i = kFirstShown; i < m_rows.FieldCount(); ++i) {
                const QString name = m_rows.Field(i).Name();
                // Headings, dashes and values all take their width from the field name, which
                // keeps them in line.
                names += ReportTextFile::Column(name, TextWidth(name));
                dashes += ReportTextFile::Column(QString(name.size(), QLatin1Char('-')), TextWidth(name));
            }
            file.WriteLine(names);
            file.WriteLine(dashes);
        }
        const QVariant amount = WagerAmount(m_rows, m_vigs);
        QString line;
        for (int i = kFirstShown; i < m_rows.FieldCount(); ++i) {
            const QString name = m_rows.Field(i).Name();
            const QVariant value = m_rows.Field(i).Value();
            QString text;
            // The format is chosen by the exact field name. A field renamed in the query would
            // fall through to the last branch and print as plain trimmed text, while an empty date
            // stays blank.
            if (name == QLatin1String("Bet Type"))
                text = ShortBetType(Variant::TrimmedText(value));
            else if (name == QLatin1String("Wager Amt"))
                text = MoneyText(amount);
            else if (name == QLatin1String("Payout Amt") || name == QLatin1String("Total Payout")
                     || name == QLatin1String("Amt Paid") || name == QLatin1String("Player P/L")
                     || name == QLatin1String("Manager P/L"))
                text = MoneyText(value);
            else if (name == QLatin1String("Wager Date"))
                text = Variant::TrimmedText(value).isEmpty() ? QString()
                                                             : Conv::Format(value, QStringLiteral("mm/dd/yyyy"));
            else
                text = Variant::TrimmedText(value);
            line += ReportTextFile::Column(text, TextWidth(name));
        }
        file.WriteLine(line);
        addRow(amount);
    }
    closePlayer(false);
    closeSeason(false);
    file.WriteLine();
    file.WriteLine(totalsLine(QStringLiteral("Grand Total For %1 Wagers").arg(m_grandWagers.size()), GrandLevel));
    file.WriteLine();
    if (excluded())
        file.WriteLine(kExcludesNote);
}

} // namespace

// Takes the sheet only when the format is EXCEL and a sheet is present; every other case goes to
// the text file, so output.file must be set then.
void WriteSeasonPlayerDetail(ReportOutput &output)
{
    SeasonPlayerWriter writer(output);
    if (output.control.OutputFormat() == QLatin1String("EXCEL") && output.sheet)
        writer.WriteSheet();
    else
        writer.WriteText();
}

} // namespace Corbalt::Reports::AcctDetail
