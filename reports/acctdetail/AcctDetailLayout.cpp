/*
 * Builds the shared parts of the account detail in two forms. For a workbook, the heading
 * functions write at the caller's row and move it on, and the format functions later find each
 * field's column by name and style the finished block. For a text file, headings, value lines and
 * label widths draw on one table of widths, so they line up. WagerAmount picks the amount for
 * either form and asks ParlayVigs only where a lost parlay turns on it; that object is kept for
 * the run because it holds the aliases it has read.
 */
#include "reports/acctdetail/AcctDetailLayout.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "reports/ReportDataHelpers.h"
#include "reports/acctdetail/AcctDetailReport.h"
#include "reports/SpreadsheetHelpers.h"

#include <vector>

namespace Corbalt::Reports::AcctDetail {

namespace {

struct TextColumn
{
    const char *field;
    int width;
    const char *caption; // the field's name when null
    int dashes;          // the caption's length when 0
};

// A field missing from this table has width 0 and is left out of the text file, heading and value
// alike. "Year" is wide because its column also holds the sport, and "Balance Due" gets 20 dashes
// instead of the 11 its caption would give.
constexpr TextColumn kTextColumns[] = {
    {"Year", 21, "Season", 0},       {"Player", 13, nullptr, 0},     {"Wager ID", 10, nullptr, 0},
    {"Bet Type", 17, nullptr, 0},    {"Wager Result", 14, nullptr, 0}, {"Wager Amt", 14, nullptr, 0},
    {"Payout Amt", 14, nullptr, 0},  {"Total Payout", 14, nullptr, 0}, {"Wager Date", 12, nullptr, 0},
    {"Amt Paid", 14, nullptr, 0},    {"Balance Due", 24, nullptr, 20}, {"Player P/L", 14, nullptr, 0},
    {"Manager P/L", 14, nullptr, 0},
};

const TextColumn *textColumn(const QString &field)
{
    for (const TextColumn &column : kTextColumns)
        if (field == QLatin1String(column.field))
            return &column;
    return nullptr;
}

QString headingOf(const QString &field)
{
    // The two profit fields lose their suffix below, "Player P/L" becoming "Player", because
    // WriteDetailHeadings puts a "Profit/Loss" band over them.
    if (field == QLatin1String("Year"))
        return QStringLiteral("Season");
    if (field == QLatin1String("Sport"))
        return QString();
    return QString(field).remove(QStringLiteral(" P/L"));
}

} // namespace

QString FieldText(const Platform::Recordset &rows, const QString &name)
{
    return Variant::TrimmedText(rows.Value(name));
}

QString AsOfText() { return QStringLiteral("As Of: ") + Clock::Now().date().toString(QStringLiteral("MM/dd/yyyy")); }

QString MoneyText(const QVariant &value)
{
    // Tested first so that a Null or blank amount leaves its column empty instead of being
    // formatted as a number.
    if (Variant::TrimmedText(value).isEmpty())
        return QString();
    return Conv::Format(value, kMoneyFormat);
}

int ProfitColour(Currency amount)
{
    if (amount.IsZero())
        return kBlack;
    return amount > Currency() ? kGreen : kRed;
}

void WriteTitleBlock(ReportSheet &sheet, qint32 &lRow, const QString &sTitle, const QString &sSubTitle, qint16 iLastCol)
{
    const qint32 centred = kStyleMerge | kStyleBold;
    WriteExcelCell(sTitle, sheet, lRow, lRow, 1, iLastCol, centred, Sheet::kAlignCentre);
    ++lRow;
    if (!sSubTitle.isEmpty())
        WriteExcelCell(sSubTitle, sheet, lRow, lRow, 1, iLastCol, centred, Sheet::kAlignCentre);
    // The row is passed even without a subtitle, so the block takes three rows in either case and
    // the rows below keep fixed places: from row 1 it ends at 4.
    ++lRow;
    WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, centred, Sheet::kAlignCentre);
    ++lRow;
}

void WriteHeadingRow(ReportSheet &sheet, qint32 &lRow, const Platform::Recordset &rows, qint16 iFirstField,
                     qint16 iLastCol, bool bDropProfitLoss)
{
    // Sheet column n shows field n + iFirstField - 1, counted from 0: with iFirstField 5, column 1
    // is field 5. A field without a heading still takes up its column.
    for (int n = 1; n <= rows.FieldCount() - iFirstField; ++n) {
        const QString name = rows.Field(n + iFirstField - 1).Name();
        const QString heading = bDropProfitLoss ? headingOf(name)
            : name == QLatin1String("Year")     ? QStringLiteral("Season")
            : name == QLatin1String("Sport")    ? QString()
                                                : name;
        if (!heading.isEmpty())
            sheet.SetValue(lRow, n, heading);
    }
    WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, kStyleBold | kStyleUnderline, Sheet::kAlignLeft);
    // Called while lRow is still the heading row, so that it is among the repeated rows; the panes
    // take the row after it, hence the increment between the two calls.
    sheet.SetPrintTitleRows(1, lRow);
    ++lRow;
    sheet.FreezePanes(lRow, 1);
    sheet.Select({1, 1, 1, 1});
}

void WriteDetailHeadings(ReportSheet &sheet, qint32 &lRow, const QString &sTitle, const Platform::Recordset &rows,
                         qint16 iFirstField, const QString &sSubTitle, qint16 iLastCol)
{
    // From lRow 1 the title block fills rows 1 to 3, the band goes on row 4 over the last two
    // columns, the headings on row 5, and the caller gets back 6.
    WriteTitleBlock(sheet, lRow, sTitle, sSubTitle, iLastCol);
    WriteExcelCell(QStringLiteral("Profit/Loss"), sheet, lRow, lRow, iLastCol - 1, iLastCol, kStyleMerge | kStyleBold,
                   Sheet::kAlignCentre);
    ++lRow;
    WriteHeadingRow(sheet, lRow, rows, iFirstField, iLastCol, true);
}

void FormatColumns(ReportSheet &sheet, const Platform::Recordset &rows, qint32 lFirstRow, qint32 lLastRow,
                   qint16 iFirstField, qint16 iLastCol, std::initializer_list<ColumnLook> looks)
{
    if (lLastRow < lFirstRow || iLastCol < 1)
        return;
    sheet.FormatRange({lFirstRow, 1, lLastRow, iLastCol}, [](Sheet::CellFormat &f) {
        f.horizontalAlignment = Sheet::kAlignLeft;
        f.font.size = 9;
    });
    // Fitted after the font is set, so that the widths suit 9-point text.
    sheet.AutoFitColumns(1, iLastCol);
    // The fixed widths win over the autofit. The columns' looks, in the order given, go on in
    // one walk of the block's rows.
    std::vector<std::vector<const ColumnLook *>> byColumn(size_t(iLastCol) + 1);
    bool anyLook = false;
    for (const ColumnLook &look : looks) {
        // A field left out of the sheet, such as one before iFirstField, has no position from 1 to
        // iLastCol, so one list of looks can serve different groupings.
        const int c = FieldPosition(rows, QLatin1String(look.field), iFirstField);
        if (c < 1 || c > iLastCol)
            continue;
        if (look.alignment != 0 || *look.numberFormat != '\0') {
            // The pointers refer to the caller's list, which outlives this call.
            byColumn[size_t(c)].push_back(&look);
            anyLook = true;
        }
        if (look.width > 0)
            sheet.SetColumnWidth(c, look.width);
    }
    if (anyLook)
        sheet.FormatRangeByColumn({lFirstRow, 1, lLastRow, iLastCol}, [&](int column, Sheet::CellFormat &f) {
            // When two looks name the same column, the later one's settings win.
            for (const ColumnLook *look : byColumn[size_t(column)]) {
                if (look->alignment != 0)
                    f.horizontalAlignment = look->alignment;
                if (*look->numberFormat != '\0')
                    f.numberFormat = QLatin1String(look->numberFormat);
            }
        });
}

void FormatDetailColumns(ReportSheet &sheet, const Platform::Recordset &rows, qint32 lLastRow, qint16 iFirstField,
                         qint16 iLastCol)
{
    // The data rows are left-aligned already; the title rows keep their centring.
    constexpr int right = Sheet::kAlignRight;
    // Row 5 is the heading row that WriteDetailHeadings leaves when it starts at 1, so the
    // headings of the money columns go right along with their figures. "Balance Due" gets no
    // number format because the query delivers it as text.
    FormatColumns(sheet, rows, 5, lLastRow, iFirstField, iLastCol,
                  {{"Parlay Card", 0, "", 11}, {"Teaser Card", 0, "", 11}, {"Wager ID", 0, "", 9},
                   {"Year", 0, "", 23}, {"Bet Type", 0, "", 23}, {"Balance Due", right, "", 0},
                   {"Amt Paid", right, "$#,##0.00", 0}, {"Wager Amt", right, "$#,##0.00", 0},
                   {"Payout Amt", right, "$#,##0.00", 0}, {"Total Payout", right, "$#,##0.00", 0},
                   {"Player P/L", right, "$#,##0.00", 10}, {"Manager P/L", right, "$#,##0.00", 10},
                   {"Wager Date", right, "mm/dd/yyyy", 11}});
}

int TextWidth(const QString &fieldName)
{
    const TextColumn *column = textColumn(fieldName);
    return column ? column->width : 0;
}

void WriteTextColumnHeadings(ReportTextFile &file, const Platform::Recordset &rows, qint16 iFirstField)
{
    QString captions, dashes;
    for (int i = iFirstField; i < rows.FieldCount(); ++i) {
        const QString name = rows.Field(i).Name();
        const TextColumn *column = textColumn(name);
        if (!column || name == QLatin1String("Sport"))
            continue;
        const QString caption = column->caption ? QLatin1String(column->caption) : name;
        captions += ReportTextFile::Column(caption, column->width);
        dashes += ReportTextFile::Column(QString(column->dashes ? column->dashes : caption.size(), QLatin1Char('-')),
                                         column->width);
    }
    file.WriteLine(captions);
    file.WriteLine(dashes);
}

bool ParlayVigs::Has(const QString &sAlias, qint32 lWagerID, const QString &sBetType)
{
    // Without an alias there is nothing to find in the set, so the wager is asked about by its id
    // on each call; lWagerID and sBetType matter only here.
    if (sAlias.isEmpty()) {
        QString vig;
        return GetWagerVig(m_connection, lWagerID, sBetType, vig);
    }
    if (!m_aliases) {
        // The set exists before the query runs, so a failure is not followed by a new attempt at
        // each later row. Aliases read before the failure stay in it.
        m_aliases.emplace();
        try {
            Platform::Recordset players;
            players.Open(QStringLiteral("SELECT Alias FROM Player WHERE TRIM(COALESCE(ParlayVig, '')) <> ''"),
                         m_connection);
            for (; !players.IsEOF(); players.MoveNext())
                m_aliases->insert(Variant::TrimmedText(players.Value(QStringLiteral("Alias"))).toLower());
        } catch (...) {
            // As GetWagerVig: a failed look-up means no vig.
        }
    }
    // Both sides are in lower case, so case does not matter; the alias must come trimmed, as the
    // stored ones are.
    return m_aliases->contains(sAlias.toLower());
}

int TextLabelWidth(const Platform::Recordset &rows, qint16 iFirstField)
{
    int width = 0;
    for (int i = iFirstField; i < rows.FieldCount(); ++i) {
        const QString name = rows.Field(i).Name();
        // For the "Player" grouping the fields before this one add up to 10 + 21 + 17 + 14 = 62:
        // wager id, season, bet type and result.
        if (name == QLatin1String("Wager Amt"))
            break;
        if (name != QLatin1String("Sport"))
            width += TextWidth(name);
    }
    return width;
}

QString SeasonText(const Platform::Recordset &rows)
{
    // The query gives the card flags as stored, or as "Yes" and "No" for the raw data, so both
    // forms are tested.
    const auto card = [&rows](const char *field) {
        const QString value = FieldText(rows, QLatin1String(field));
        return Conv::Val(value) == 1 || value == QLatin1String("Yes");
    };
    if (card("Parlay Card"))
        return QStringLiteral("Parlay Card");
    if (card("Teaser Card"))
        return QStringLiteral("Teaser Card");
    // A wager of seasons of several years has no year of its own.
    return (FieldText(rows, QStringLiteral("Year")) + QLatin1Char(' ') + FieldText(rows, QStringLiteral("Sport"))).trimmed();
}

QString TextValueLine(const Platform::Recordset &rows, qint16 iFirstField, const QVariant &amount)
{
    QString line;
    for (int i = iFirstField; i < rows.FieldCount(); ++i) {
        const QString field = rows.Field(i).Name();
        const int width = TextWidth(field);
        if (width == 0 || field == QLatin1String("Sport"))
            continue;
        const QVariant value = rows.Field(i).Value();
        // The wager amount comes from the caller because it may be the original stake rather than
        // the row's own field; "Year" is filled with SeasonText, which brings in the sport.
        QString text;
        if (field == QLatin1String("Year"))
            text = SeasonText(rows);
        else if (field == QLatin1String("Bet Type"))
            text = ShortBetType(Variant::TrimmedText(value));
        else if (field == QLatin1String("Wager Amt"))
            text = MoneyText(amount);
        else if (field == QLatin1String("Payout Amt") || field == QLatin1String("Total Payout")
                 || field == QLatin1String("Amt Paid") || field == QLatin1String("Player P/L")
                 || field == QLatin1String("Manager P/L"))
            text = MoneyText(value);
        else if (field == QLatin1String("Wager Date"))
            text = Variant::TrimmedText(value).isEmpty() ? QString() : Conv::Format(value, QStringLiteral("mm/dd/yyyy"));
        else
            text = Variant::TrimmedText(value);
        line += ReportTextFile::Column(text, width);
    }
    return line;
}

bool CountsOriginalStake(const QString &sBetType, const QString &sResult, const std::function<bool()> &parlayVig)
{
    if (sResult != kPlayerLost)
        return false;
    const QString betType = sBetType.toUpper();
    // The tests run from left to right, so a round robin, if-wager or reverse is settled without
    // the look-up, which may query the database.
    return betType.contains(QLatin1String("ROUND ROBIN")) || betType.startsWith(QLatin1String("IF"))
        || betType.contains(QLatin1String("REVERSE")) || (betType.contains(QLatin1String("PARLAY")) && parlayVig());
}

QVariant WagerAmount(const Platform::Recordset &rows, ParlayVigs &vigs)
{
    const QString betType = FieldText(rows, QStringLiteral("Bet Type"));
    const bool original = CountsOriginalStake(betType, FieldText(rows, QStringLiteral("Wager Result")), [&] {
        return vigs.Has(FieldText(rows, QStringLiteral("Player")),
                        Conv::CLng(Conv::Val(FieldText(rows, QStringLiteral("Wager ID")))), betType);
    });
    // "OrigWagerAmt" is the first field of the query and lies before iFirstField, so it reaches
    // the report by this name and not as a column of its own.
    return rows.Value(original ? QStringLiteral("OrigWagerAmt") : QStringLiteral("Wager Amt"));
}

} // namespace Corbalt::Reports::AcctDetail
