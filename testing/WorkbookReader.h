#pragma once

// Reads back an xlsx workbook that a test made: unzips its parts with `unzip -p` and parses the
// first sheet's XML, the styles and the shared strings, so a test checks what a user would find
// in the file rather than what our sheet model holds.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Corbalt::Testing {

struct WorkbookCell
{
    QString value;   // as stored: the text of a string, the number of a number or date
    QString type;    // the cell's t attribute: "s" text, "" number, "b" flag, "str" formula text
    QString formula; // without its "="
    // Its style, read out of styles.xml.
    QString fontName;
    double fontSize = 0;
    bool bold = false, italic = false, underline = false;
    QString fontColour;    // "FFFF0000" or empty
    QString fillColour;    // the solid fill's colour, or empty
    QString numberFormat;  // the format code; empty for General
    QString alignment;     // "left", "center", "right" or empty
    bool wrap = false;
    bool borderLeft = false, borderTop = false, borderBottom = false, borderRight = false;
};

class WorkbookReader
{
public:
    // Reads the workbook; on failure Error() says why and the rest is empty.
    explicit WorkbookReader(const QString &path);

    QString Error() const { return m_error; }
    QString SheetName() const { return m_sheetName; }
    // By A1 address ("B3"); an absent cell gives an empty one.
    WorkbookCell Cell(const QString &address) const { return m_cells.value(address); }
    bool Has(const QString &address) const { return m_cells.contains(address); }
    QStringList Addresses() const { return m_cells.keys(); }
    QStringList Merges() const { return m_merges; } // "A1:C1"
    // Column widths by 1-based column number.
    QMap<int, double> ColumnWidths() const { return m_widths; }
    QMap<int, double> RowHeights() const { return m_heights; }
    // Attributes of the sheet's elements, by "element.attribute": "pageSetup.orientation",
    // "pageMargins.left", "pane.topLeftCell", "selection.sqref", "printOptions.gridLines" ...
    QString Attribute(const QString &key) const { return m_attributes.value(key); }
    QString Header() const { return m_header; }
    QString Footer() const { return m_footer; }
    // The print titles (workbook.xml's _xlnm.Print_Titles), e.g. "Sheet1!$1:$2".
    QString PrintTitles() const { return m_printTitles; }

private:
    QString m_error;
    QString m_sheetName;
    QHash<QString, WorkbookCell> m_cells;
    QStringList m_merges;
    QMap<int, double> m_widths;
    QMap<int, double> m_heights;
    QHash<QString, QString> m_attributes;
    QString m_header, m_footer, m_printTitles;
};

} // namespace Corbalt::Testing
