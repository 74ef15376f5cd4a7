#include "platform/grid/GridExport.h"

#include "common/Conversion.h"
#include "common/HtmlText.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

namespace Corbalt::Platform {

namespace {

// The file could not be written (the platform's path/file access error).
constexpr std::uint32_t kExportFileError = 75;

// A field a spreadsheet takes as it reads it: control characters other than tab, CR and LF
// dropped, and a text that would start a formula there (=, +, - or @ first, and not a number or
// an amount as a whole: "-5", "-$1,234.50" stay) kept as text by a leading apostrophe.
QString spreadsheetSafe(const QString &text)
{
    // One more than the text's length leaves room for the apostrophe without growing the string
    // again.
    QString safe;
    safe.reserve(text.size() + 1);
    for (const QChar ch : text) {
        if (ch.category() != QChar::Other_Control || ch == QLatin1Char('\t') || ch == QLatin1Char('\r')
            || ch == QLatin1Char('\n'))
            safe += ch;
    }
    // The first character is judged after the control characters are gone, so one standing before
    // an equals sign does not keep the apostrophe away. "=A1+B1" becomes "'=A1+B1", while "-5" is
    // numeric and stays.
    static const QString formulaStarts = QStringLiteral("=+-@");
    if (!safe.isEmpty() && formulaStarts.contains(safe.front()) && !Conv::IsNumeric(safe))
        safe.prepend(QLatin1Char('\''));
    return safe;
}

QString csvField(const QString &plain)
{
    // The apostrophe has to go in before the quoting, so that it lands inside the quotes: =A1,"x"
    // becomes "'=A1,""x""" in the file.
    const QString text = spreadsheetSafe(plain);
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString tabField(const QString &text)
{
    // The CR LF pair stands first in the pattern, so it matches as a whole and gives one blank:
    // "a", CR, LF, "b" becomes "a b", not two blanks.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\t\r\n]"));
    QString flat = text;
    return spreadsheetSafe(flat.replace(breaks, QStringLiteral(" ")));
}

QString htmlCell(const QString &tag, const QString &text)
{
    // Escaping comes before the line breaks are turned into tags; the other way round the br tags
    // would be escaped and show as text. CR LF is replaced before a lone LF, so a pair gives one
    // break.
    QString escaped = Html::Escaped(text, Html::NonAscii::AsIs);
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QLatin1Char('<') + tag + QLatin1Char('>') + escaped + QStringLiteral("</") + tag + QLatin1Char('>');
}

// The value in another pattern, as the grid would show it in that pattern.
QString formatted(const QVariant &value, const QString &pattern)
{
    // A null becomes an empty cell. A value that cannot be formatted with the pattern falls back
    // to its plain text, so a single cell does not stop the export.
    if (Variant::IsNull(value))
        return QString();
    try {
        return Conv::Format(value, pattern);
    } catch (const CorbaltError &) {
        return Variant::Text(value);
    }
}

} // namespace

QString GridExportText(const DataGrid &grid, GridExportFormat format, const GridExportFormats &formats)
{
    const QList<int> columns = grid.ShownColumns();
    const QAbstractItemModel *model = grid.view()->model();
    QList<QStringList> lines;
    QStringList headings;
    // Keyed by column position, so the caption lookup is done once and not again for each row.
    // Columns that share a caption all get the format given for it.
    QHash<int, QString> otherFormat;
    for (int c : columns) {
        headings << grid.ColumnCaption(c);
        const auto found = formats.constFind(grid.ColumnCaption(c));
        if (found != formats.constEnd())
            otherFormat.insert(c, *found);
    }
    lines << headings;
    for (int row = 0; row < grid.RowCount(); ++row) {
        QStringList cells;
        for (int c : columns) {
            const QModelIndex index = model->index(row, c);
            // Another format needs the underlying value, hence the edit role; the display role is
            // already formatted as text by the column's own pattern.
            cells << (otherFormat.contains(c) ? formatted(index.data(Qt::EditRole), otherFormat.value(c))
                                              : index.data(Qt::DisplayRole).toString());
        }
        lines << cells;
    }

    QString text;
    if (format == GridExportFormat::Html) {
        text = QStringLiteral("<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"></head>\n<body>\n<table border=\"1\">\n");
        for (int i = 0; i < lines.size(); ++i) {
            text += QStringLiteral("<tr>");
            for (const QString &cell : lines.at(i))
                text += htmlCell(i == 0 ? QStringLiteral("th") : QStringLiteral("td"), cell);
            text += QStringLiteral("</tr>\n");
        }
        text += QStringLiteral("</table>\n</body>\n</html>\n");
        return text;
    }
    const bool comma = format == GridExportFormat::CommaDelimited;
    for (const QStringList &cells : lines) {
        QStringList fields;
        for (const QString &cell : cells)
            fields << (comma ? csvField(cell) : tabField(cell));
        // Every line ends in CR LF, the last one too.
        text += fields.join(comma ? QStringLiteral(",") : QStringLiteral("\t")) + QStringLiteral("\r\n");
    }
    return text;
}

void ExportGrid(const DataGrid &grid, const QString &path, GridExportFormat format, const GridExportFormats &formats)
{
    const QByteArray bytes = GridExportText(grid, format, formats).toUtf8();
    QSaveFile file(path);
    // The order matters: a failed open or a short write skips commit, and a QSaveFile destroyed
    // without commit discards what was written and leaves the target file alone.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CorbaltError(kExportFileError, QStringLiteral("Export Grid"),
                           QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
}

} // namespace Corbalt::Platform
