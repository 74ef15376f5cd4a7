/*
 * Turns the XML parts of a workbook into maps that a test can query by cell address, column, row
 * or attribute. All the work happens in the constructor, and the accessors just return what it
 * stored. The shared strings and the style tables are parsed before the sheet, because a cell
 * holds only index numbers into them. Each cell is stored with its font, fill, border and number
 * format already looked up, so the tables are dropped when the constructor ends.
 */
#include "testing/WorkbookReader.h"

#include <QList>
#include <QProcess>
#include <QXmlStreamReader>

namespace Corbalt::Testing {

namespace {

// Returns one file of the archive as unzip writes it to standard output. On failure it returns
// nothing and fills error only when that is still empty, so with a shared error string the first
// failure is the one reported.
QByteArray part(const QString &path, const QString &name, QString &error)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    // Waits at most 30 seconds; a timeout, a crash and a nonzero exit code all count as failure.
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        if (error.isEmpty())
            error = QStringLiteral("unzip -p %1 %2 failed: %3").arg(path, name, QString::fromUtf8(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

struct Font
{
    QString name, colour;
    double size = 0;
    bool bold = false, italic = false, underline = false;
};
// Records only whether a side has a line, not its thickness or colour.
struct Border
{
    bool left = false, top = false, bottom = false, right = false;
};
// One entry of cellXfs. The font, fill and border numbers are positions in the lists read from the
// same part, while numFmt is a format id to be looked up.
struct Style
{
    int font = 0, fill = 0, border = 0, numFmt = 0;
    QString alignment;
    bool wrap = false;
};

// The built-in number formats that libxlsxwriter refers to by number.
QString builtInFormat(int id)
{
    static const QHash<int, QString> known = {{0, QString()},       {1, QStringLiteral("0")},
                                              {2, QStringLiteral("0.00")}, {3, QStringLiteral("#,##0")},
                                              {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
                                              {10, QStringLiteral("0.00%")}, {14, QStringLiteral("m/d/yyyy")},
                                              {49, QStringLiteral("@")}};
    // An id outside the table comes back as its number, so 5 gives "#5" and cannot be mistaken for
    // General, which is empty.
    return known.value(id, QStringLiteral("#%1").arg(id));
}

} // namespace

WorkbookReader::WorkbookReader(const QString &path)
{
    const QByteArray sheetXml = part(path, QStringLiteral("xl/worksheets/sheet1.xml"), m_error);
    const QByteArray stylesXml = part(path, QStringLiteral("xl/styles.xml"), m_error);
    const QByteArray workbookXml = part(path, QStringLiteral("xl/workbook.xml"), m_error);
    QString ignored; // a workbook without texts has no shared strings
    const QByteArray stringsXml = part(path, QStringLiteral("xl/sharedStrings.xml"), ignored);
    // Leaves before any parsing, so after an error every map and text stays empty.
    if (!m_error.isEmpty())
        return;

    // Cells refer to a string by its position, so each si element gets an entry, even an empty
    // one. A text with mixed formatting is split over several t elements, which are joined here:
    // "Total" and " due" become "Total due".
    QStringList strings;
    for (QXmlStreamReader xml(stringsXml); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(QString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            strings.last() += xml.readElementText();
    }

    QList<Font> fonts;
    QList<QString> fills;
    QList<Border> borders;
    QList<Style> styles;
    QHash<int, QString> numFmts;
    // The container last entered. Element names repeat within styles.xml: xf occurs under both
    // cellStyleXfs and cellXfs, and cells index only the latter, so a name alone does not say
    // which list an element belongs to.
    QString section;
    for (QXmlStreamReader xml(stylesXml); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const auto a = xml.attributes();
        if (name == QLatin1String("fonts") || name == QLatin1String("fills") || name == QLatin1String("borders")
            || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
            section = name.toString();
        else if (name == QLatin1String("numFmt"))
            numFmts.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        else if (section == QLatin1String("fonts") && name == QLatin1String("font"))
            fonts.append(Font());
        else if (section == QLatin1String("fonts") && name == QLatin1String("name"))
            fonts.last().name = a.value(QLatin1String("val")).toString();
        else if (section == QLatin1String("fonts") && name == QLatin1String("sz"))
            fonts.last().size = a.value(QLatin1String("val")).toDouble();
        else if (section == QLatin1String("fonts") && name == QLatin1String("b"))
            fonts.last().bold = true;
        else if (section == QLatin1String("fonts") && name == QLatin1String("i"))
            fonts.last().italic = true;
        else if (section == QLatin1String("fonts") && name == QLatin1String("u"))
            fonts.last().underline = true;
        else if (section == QLatin1String("fonts") && name == QLatin1String("color"))
            fonts.last().colour = a.value(QLatin1String("rgb")).toString();
        else if (section == QLatin1String("fills") && name == QLatin1String("fill"))
            fills.append(QString());
        else if (section == QLatin1String("fills") && name == QLatin1String("fgColor"))
            fills.last() = a.value(QLatin1String("rgb")).toString();
        else if (section == QLatin1String("borders") && name == QLatin1String("border"))
            borders.append(Border());
        else if (section == QLatin1String("borders") && a.hasAttribute(QLatin1String("style"))) {
            // A side without a line is written as an element with no style attribute, and the
            // condition above passes over it.
            if (name == QLatin1String("left")) borders.last().left = true;
            if (name == QLatin1String("top")) borders.last().top = true;
            if (name == QLatin1String("bottom")) borders.last().bottom = true;
            if (name == QLatin1String("right")) borders.last().right = true;
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
            // Appended in file order, because a cell's s attribute is the position in this list. A
            // missing attribute reads as 0, the first entry of its table.
            Style s;
            s.font = a.value(QLatin1String("fontId")).toInt();
            s.fill = a.value(QLatin1String("fillId")).toInt();
            s.border = a.value(QLatin1String("borderId")).toInt();
            s.numFmt = a.value(QLatin1String("numFmtId")).toInt();
            styles.append(s);
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("alignment")) {
            styles.last().alignment = a.value(QLatin1String("horizontal")).toString();
            styles.last().wrap = a.value(QLatin1String("wrapText")) == QLatin1String("1");
        }
    }

    for (QXmlStreamReader xml(workbookXml); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The first sheet listed gives the name; later ones are ignored.
        if (xml.name() == QLatin1String("sheet") && m_sheetName.isEmpty())
            m_sheetName = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("definedName")
                 && xml.attributes().value(QLatin1String("name")) == QLatin1String("_xlnm.Print_Titles"))
            m_printTitles = xml.readElementText();
    }

    // Kept across turns of the loop: the v and f elements are children of a c element and carry no
    // address, so they belong to the cell seen last.
    QString address;
    for (QXmlStreamReader xml(sheetXml); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        const auto a = xml.attributes();
        if (name == QLatin1String("c")) {
            address = a.value(QLatin1String("r")).toString();
            WorkbookCell cell;
            cell.type = a.value(QLatin1String("t")).toString();
            // A cell without an s attribute gets style 0. Here and in the lookups below, value()
            // gives a default entry for an index out of range instead of failing.
            const Style style = styles.value(a.value(QLatin1String("s")).toInt());
            const Font font = fonts.value(style.font);
            cell.fontName = font.name;
            cell.fontSize = font.size;
            cell.bold = font.bold;
            cell.italic = font.italic;
            cell.underline = font.underline;
            cell.fontColour = font.colour;
            cell.fillColour = fills.value(style.fill);
            // Formats defined in the workbook come first, then the built-in table: id 4, unless
            // redefined, gives "#,##0.00".
            cell.numberFormat = numFmts.value(style.numFmt, builtInFormat(style.numFmt));
            cell.alignment = style.alignment;
            cell.wrap = style.wrap;
            const Border border = borders.value(style.border);
            cell.borderLeft = border.left;
            cell.borderTop = border.top;
            cell.borderBottom = border.bottom;
            cell.borderRight = border.right;
            m_cells.insert(address, cell);
        } else if (name == QLatin1String("v")) {
            WorkbookCell &cell = m_cells[address];
            cell.value = xml.readElementText();
            // For a shared string the v element holds an index, so "2" is replaced by the third
            // string. Other types keep the stored text.
            if (cell.type == QLatin1String("s"))
                cell.value = strings.value(cell.value.toInt());
        } else if (name == QLatin1String("f")) {
            m_cells[address].formula = xml.readElementText();
        } else if (name == QLatin1String("mergeCell")) {
            m_merges.append(a.value(QLatin1String("ref")).toString());
        } else if (name == QLatin1String("col")) {
            // One col element can cover a run of columns: min 2 and max 4 with a custom width
            // store that width under 2, 3 and 4. At most 256 columns are stored from one run.
            const int first = a.value(QLatin1String("min")).toInt();
            const int last = a.value(QLatin1String("max")).toInt();
            if (a.value(QLatin1String("customWidth")) == QLatin1String("1"))
                for (int c = first; c <= last && c - first < 256; ++c)
                    m_widths.insert(c, a.value(QLatin1String("width")).toDouble());
        } else if (name == QLatin1String("row") && a.hasAttribute(QLatin1String("ht"))) {
            // Only rows that state a height are stored; a row of default height is absent from the
            // map.
            m_heights.insert(a.value(QLatin1String("r")).toInt(), a.value(QLatin1String("ht")).toDouble());
        } else if (name == QLatin1String("oddHeader")) {
            m_header = xml.readElementText();
        } else if (name == QLatin1String("oddFooter")) {
            m_footer = xml.readElementText();
        } else {
            // Whatever no branch above took is kept by element and attribute name. When an element
            // occurs more than once, the last value read replaces the earlier ones.
            for (const auto &attribute : a)
                m_attributes.insert(name.toString() + QLatin1Char('.') + attribute.name().toString(),
                                    attribute.value().toString());
        }
    }
}

} // namespace Corbalt::Testing
