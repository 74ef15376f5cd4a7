#include "reports/acctdetail/AcctDetailLayout.h"

#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "reports/ReportDataHelpers.h"
#include "reports/SpreadsheetHelpers.h"

namespace Corbalt::Reports::AcctDetail {

namespace {

struct TextColumn
{
    const char *field;
    int width;
    const char *caption; // the field's name when null
    int dashes;          // the caption's length when 0
};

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

void WriteDetailHeadings(ReportSheet &sheet, qint32 &lRow, const QString &sTitle, const Platform::Recordset &rows,
                         qint16 iFirstField, const QString &sSubTitle, qint16 iLastCol)
{
    const qint32 centred = kStyleMerge | kStyleBold;
    WriteExcelCell(sTitle, sheet, lRow, lRow, 1, iLastCol, centred, Sheet::kAlignCentre);
    ++lRow;
    if (!sSubTitle.isEmpty())
        WriteExcelCell(sSubTitle, sheet, lRow, lRow, 1, iLastCol, centred, Sheet::kAlignCentre);
    ++lRow;
    WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, centred, Sheet::kAlignCentre);
    ++lRow;
    WriteExcelCell(QStringLiteral("Profit/Loss"), sheet, lRow, lRow, iLastCol - 1, iLastCol, centred,
                   Sheet::kAlignCentre);
    ++lRow;
    for (int n = 1; n <= rows.FieldCount() - iFirstField; ++n) {
        const QString heading = headingOf(rows.Field(n + iFirstField - 1).Name());
        if (!heading.isEmpty())
            sheet.SetValue(lRow, n, heading);
    }
    WriteExcelCell(QString(), sheet, lRow, lRow, 1, iLastCol, kStyleBold | kStyleUnderline, Sheet::kAlignLeft);
    sheet.SetPrintTitleRows(1, lRow);
    ++lRow;
    sheet.FreezePanes(lRow, 1);
    sheet.Select({1, 1, 1, 1});
}

void FormatDetailColumns(ReportSheet &sheet, const Platform::Recordset &rows, qint32 lLastRow, qint16 iFirstField,
                         qint16 iLastCol)
{
    constexpr int kFirstRow = 5;
    if (lLastRow < kFirstRow || iLastCol < 1)
        return;
    sheet.FormatRange({kFirstRow, 1, lLastRow, iLastCol}, [](Sheet::CellFormat &f) {
        f.horizontalAlignment = Sheet::kAlignLeft;
        f.font.size = 9;
    });
    sheet.AutoFitColumns(1, iLastCol);
    const auto column = [&](const char *field) {
        const int position = FieldPosition(rows, QLatin1String(field), iFirstField);
        return position >= 1 && position <= iLastCol ? position : 0;
    };
    // The data rows are left-aligned already; the title rows keep their centring.
    for (const auto &[field, width] : {std::pair{"Parlay Card", 11}, std::pair{"Teaser Card", 11},
                                       std::pair{"Wager ID", 9}, std::pair{"Year", 23}, std::pair{"Bet Type", 23}})
        if (const int c = column(field))
            sheet.SetColumnWidth(c, width);
    struct Right
    {
        const char *field;
        const char *format;
        double width;
    };
    for (const Right &right : {Right{"Balance Due", "", 0}, Right{"Amt Paid", "$#,##0.00", 0},
                               Right{"Wager Amt", "$#,##0.00", 0}, Right{"Payout Amt", "$#,##0.00", 0},
                               Right{"Total Payout", "$#,##0.00", 0}, Right{"Player P/L", "$#,##0.00", 10},
                               Right{"Manager P/L", "$#,##0.00", 10}, Right{"Wager Date", "mm/dd/yyyy", 11}}) {
        const int c = column(right.field);
        if (c == 0)
            continue;
        const QString format = QLatin1String(right.format);
        sheet.FormatRange({kFirstRow, c, lLastRow, c}, [&format](Sheet::CellFormat &f) {
            f.horizontalAlignment = Sheet::kAlignRight;
            if (!format.isEmpty())
                f.numberFormat = format;
        });
        if (right.width > 0)
            sheet.SetColumnWidth(c, right.width);
    }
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
    if (sAlias.isEmpty()) {
        QString vig;
        return GetWagerVig(m_connection, lWagerID, sBetType, vig);
    }
    if (!m_aliases) {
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
    return m_aliases->contains(sAlias.toLower());
}

QVariant WagerAmount(const Platform::Recordset &rows, ParlayVigs &vigs)
{
    const QString betType = FieldText(rows, QStringLiteral("Bet Type")).toUpper();
    if (FieldText(rows, QStringLiteral("Wager Result")) == kPlayerLost) {
        const bool original = betType.contains(QLatin1String("ROUND ROBIN")) || betType.startsWith(QLatin1String("IF"))
            || betType.contains(QLatin1String("REVERSE"))
            || (betType.contains(QLatin1String("PARLAY"))
                && vigs.Has(FieldText(rows, QStringLiteral("Player")),
                            Conv::CLng(Conv::Val(FieldText(rows, QStringLiteral("Wager ID")))),
                            FieldText(rows, QStringLiteral("Bet Type"))));
        if (original)
            return rows.Value(QStringLiteral("OrigWagerAmt"));
    }
    return rows.Value(QStringLiteral("Wager Amt"));
}

} // namespace Corbalt::Reports::AcctDetail
