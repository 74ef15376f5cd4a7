#pragma once

// An in-memory worksheet: what the reports used to build in the spreadsheet application through
// its automation interface, kept as a model and written out as an xlsx workbook at save
// (WorkbookWriter.h). Rows and columns count from 1, as the spreadsheet's Cells(row, column).
// Colours are indexes of the spreadsheet's 56-colour palette; alignments its codes.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Corbalt::Sheet {

// Codes of the spreadsheet application that the report writers pass on.
inline constexpr int kAutomatic = -4105;   // colour index, first page number
inline constexpr int kAlignGeneral = 1;
inline constexpr int kAlignLeft = -4131;
inline constexpr int kAlignCentre = -4108;
inline constexpr int kAlignRight = -4152;
inline constexpr int kPortrait = 1;
inline constexpr int kLandscape = 2;
inline constexpr int kPaperLetter = 1;
inline constexpr int kDownThenOver = 1;
inline constexpr int kOverThenDown = 2;
// Border indexes of a block: its four edges and the lines between its cells.
inline constexpr int kEdgeLeft = 7;
inline constexpr int kEdgeTop = 8;
inline constexpr int kEdgeBottom = 9;
inline constexpr int kEdgeRight = 10;
inline constexpr int kInsideVertical = 11;
inline constexpr int kInsideHorizontal = 12;
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// The RGB value of a palette index 1..56 (the spreadsheet's standard palette); -1 for any other.
int PaletteColour(int index);

struct CellFont
{
    QString name;   // empty: the sheet's font
    double size = 0; // 0: the sheet's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colourIndex = 0; // 0 or kAutomatic: automatic (black)
    bool operator==(const CellFont &) const = default;
};

// The look of one cell. Borders are thin continuous lines in the automatic colour.
struct CellFormat
{
    CellFont font;
    int horizontalAlignment = kAlignGeneral;
    bool wrapText = false;
    QString numberFormat; // empty: General
    int interiorColourIndex = 0; // 0: none
    bool borderLeft = false, borderTop = false, borderBottom = false, borderRight = false;
    bool operator==(const CellFormat &) const = default;
};
size_t qHash(const CellFormat &format, size_t seed = 0);

// What a cell holds beside its look.
struct CellContent
{
    QVariant value;  // text, double, QDate, QTime or QDateTime; invalid when blank; a formula's result
    QString formula; // A1 notation with its "=", when the cell holds a formula
};

struct Cell : CellContent
{
    CellFormat format;
};

// A look of the sheet's table of distinct looks (Worksheet::FormatOf); 0 is the default look.
using FormatId = std::uint32_t;

struct CellRange
{
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool Contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool operator==(const CellRange &) const = default;
};

struct PageSetup
{
    QString leftHeader, centerHeader, rightHeader;
    QString leftFooter, centerFooter, rightFooter;
    double leftMargin = 0.7, rightMargin = 0.7, topMargin = 0.75, bottomMargin = 0.75; // inches
    double headerMargin = 0.3, footerMargin = 0.3;
    bool printHeadings = false;
    bool printGridlines = false;
    bool centerHorizontally = false;
    bool centerVertically = false;
    int orientation = kPortrait;
    int paperSize = kPaperLetter;
    int firstPageNumber = kAutomatic;
    int order = kDownThenOver;
    bool blackAndWhite = false;
    bool draft = false;
    int zoom = 100; // the print scale, 10 to 400 per cent
};

class Worksheet
{
public:
    QString Name() const { return m_name; }
    // At most 31 characters, none of []:*?/\ and not empty; anything else throws CorbaltError.
    void SetName(const QString &name);

    // The font of the sheet: every cell without a font of its own.
    QString FontName() const { return m_fontName; }
    double FontSize() const { return m_fontSize; }
    void SetFont(const QString &name, double size);

    // --- Contents
    // Typed input, as a user types into a cell: a text that reads as a number ("1,234.5",
    // "-3", "$12.50"), a percentage ("12.5%"), a date ("3/7/2024"), a time ("7:30 PM") or a date
    // and time becomes that value, unless the cell's number format is text ("@"); any other
    // text stays text. A blank text empties the cell.
    void SetInput(int row, int column, const QString &text);
    void SetValue(int row, int column, const QVariant &value); // stored as given
    // A formula in R1C1 notation ("=SUM(R2C[0]:R[-1]C)"), kept in A1 notation relative to the cell,
    // with the result it computes (a number or a text; none: the file says 0), which the file
    // stores for the programs that show a workbook without calculating it.
    void SetFormulaR1C1(int row, int column, const QString &formula, const QVariant &result = QVariant());
    QVariant Value(int row, int column) const;
    QString Formula(int row, int column) const; // A1 notation; empty when none
    bool HasCell(int row, int column) const;

    // --- Formats. A cell's format starts as its column's (SetColumnFormat) when it is made.
    CellFormat Format(int row, int column) const;
    // Applies change to the format of every cell of the block (made when missing).
    template <typename Change> void FormatRange(const CellRange &range, Change change)
    {
        formatRange(range, std::function<void(CellFormat &)>(std::move(change)));
    }
    // Applies change(column, format) to the format of every cell of the block (made when
    // missing) in one walk of its rows: a look for each column without a pass for each.
    template <typename Change> void FormatRangeByColumn(const CellRange &range, Change change)
    {
        formatRangeByColumn(range, std::function<void(int, CellFormat &)>(std::move(change)));
    }
    // The format of whole columns: new cells of them start with it, and it is what their blank
    // cells show; existing cells take the number format only (set a column's format before
    // writing its cells, as the writers do).
    void SetColumnNumberFormat(int firstColumn, int lastColumn, const QString &format);
    void SetColumnFormat(int firstColumn, int lastColumn, const CellFormat &format);
    std::optional<CellFormat> ColumnFormat(int column) const;
    // One edge of a block (kEdgeLeft ... kInsideHorizontal); other indexes throw CorbaltError.
    void SetBorder(const CellRange &range, int borderIndex);

    // --- Merges: a block shown as one cell, its value in the top-left cell. A merge takes in
    // the merged blocks it overlaps.
    void Merge(const CellRange &range);
    // Takes apart every merge that has a cell in the block.
    void Unmerge(const CellRange &range);
    const QList<CellRange> &Merges() const { return m_merges; }

    // --- Sizes (column widths in the spreadsheet's character units, row heights in points)
    void SetColumnWidth(int column, double width);
    std::optional<double> ColumnWidth(int column) const;
    void SetRowHeight(int row, double points);
    std::optional<double> RowHeight(int row) const;
    // Fits the columns to the widest text of their cells, at each cell's font; merged cells
    // and formulas do not count, as in the spreadsheet.
    void AutoFitColumns(int firstColumn, int lastColumn);
    // The width of a text at a font, in character units, as the autofit measures it.
    static double TextWidth(const QString &text, const QString &fontName, double size, bool bold);

    // Deletes columns: the columns to their right move left with their values, formats, widths,
    // merges and borders; a merge that covered deleted columns shrinks, or goes when only they
    // held it.
    void DeleteColumns(int firstColumn, int lastColumn);

    // --- Window and printing
    void SetPrintTitleRows(int firstRow, int lastRow);
    void SetPrintTitleColumns(int firstColumn, int lastColumn);
    std::optional<std::pair<int, int>> PrintTitleRows() const { return m_titleRows; }
    std::optional<std::pair<int, int>> PrintTitleColumns() const { return m_titleColumns; }
    // The first cell below and right of the frozen panes (as FreezePanes at a selected cell).
    void FreezePanes(int row, int column);
    std::optional<std::pair<int, int>> FrozenAt() const { return m_frozen; }
    void Select(const CellRange &range);
    std::optional<CellRange> Selection() const { return m_selection; }
    // Whether the spreadsheet leaves unmarked the numbers that a cell holds as text.
    bool IgnoresNumbersAsText() const { return m_ignoreNumbersAsText; }
    void SetIgnoresNumbersAsText(bool ignore) { m_ignoreNumbersAsText = ignore; }
    PageSetup &Page() { return m_page; }
    const PageSetup &Page() const { return m_page; }

    // The cells in row, then column order, as copies (for small sheets and tests).
    QList<std::pair<std::pair<int, int>, Cell>> Cells() const;
    qsizetype CellCount() const;
    // Every cell in row, then column order, without copies: content is null for a cell that
    // holds nothing but its look.
    void ForEachCell(const std::function<void(int row, int column, const CellContent *content, FormatId format)> &visit) const;
    const CellFormat &FormatOf(FormatId id) const { return m_formats.at(id); }
    QList<int> SizedColumns() const;
    QList<int> SizedRows() const;
    QList<int> FormattedColumns() const;

private:
    // A row keeps its cells as runs of neighbouring columns of one look, so that a formatted
    // block of blank cells costs a run per row, and the contents of the cells that hold
    // something apart, both in column order. A column in no run has no cell.
    struct Run
    {
        int first, last;
        FormatId format;
    };
    struct Row
    {
        std::vector<Run> runs;
        std::vector<std::pair<int, CellContent>> contents;
    };
    // The rows by number, in pages of neighbouring rows made when one of their rows is: a walk
    // over the rows in order reads memory in order, and finding a row costs no search.
    class Rows
    {
    public:
        Row *find(int row)
        {
            const size_t page = size_t(row - 1) / kPageRows;
            return page < m_pages.size() && m_pages[page] ? &m_pages[page][size_t(row - 1) % kPageRows] : nullptr;
        }
        const Row *find(int row) const { return const_cast<Rows *>(this)->find(row); }
        Row &at(int row) // made when missing
        {
            const size_t page = size_t(row - 1) / kPageRows;
            if (page >= m_pages.size())
                m_pages.resize(page + 1);
            if (!m_pages[page])
                m_pages[page] = std::make_unique<Row[]>(kPageRows);
            return m_pages[page][size_t(row - 1) % kPageRows];
        }
        // Each row that has a cell, in row order, as visit(row number, row).
        template <typename Visit> void forEach(Visit &&visit)
        {
            for (size_t page = 0; page < m_pages.size(); ++page)
                if (m_pages[page])
                    for (int i = 0; i < kPageRows; ++i)
                        if (Row &row = m_pages[page][i]; !row.runs.empty())
                            visit(int(page) * kPageRows + i + 1, row);
        }
        template <typename Visit> void forEach(Visit &&visit) const
        {
            const_cast<Rows *>(this)->forEach([&](int r, const Row &row) { visit(r, row); });
        }

    private:
        static constexpr int kPageRows = 1024;
        std::vector<std::unique_ptr<Row[]>> m_pages;
    };

    static void check(const CellRange &range);
    static void check(int row, int column);
    void formatRange(const CellRange &range, const std::function<void(CellFormat &)> &change);
    void formatRangeByColumn(const CellRange &range, const std::function<void(int, CellFormat &)> &change);
    FormatId intern(const CellFormat &format);
    FormatId columnFormatId(int column);
    // Makes the cell when missing (with its column's look); its content.
    CellContent &cellAt(int row, int column);
    // The runs of [first, last] of a row split at its ends; missing cells made when fill says so.
    void splitRuns(Row &row, int first, int last, bool fill);
    static void joinRuns(Row &row);
    const Run *runAt(int row, int column) const;
    static const Run *runIn(const Row &row, int column);
    const CellContent *contentAt(int row, int column) const;
    void setCellFormat(int row, int column, FormatId format);

    QString m_name = QStringLiteral("Sheet1");
    QString m_fontName = QStringLiteral("Calibri");
    double m_fontSize = 11;
    Rows m_rows;
    std::vector<Run> m_runBuffer, m_madeBuffer; // splitRuns' working space
    std::vector<CellFormat> m_formats{CellFormat()};
    QHash<CellFormat, FormatId> m_formatIds{{CellFormat(), 0}};
    QHash<int, CellFormat> m_columnFormats;
    QHash<int, double> m_columnWidths;
    QHash<int, double> m_rowHeights;
    QList<CellRange> m_merges;
    std::optional<std::pair<int, int>> m_titleRows, m_titleColumns, m_frozen;
    std::optional<CellRange> m_selection;
    PageSetup m_page;
    bool m_ignoreNumbersAsText = false;
};

// Column letters and numbers of A1 addresses: 1 = "A", 27 = "AA" (any number of letters).
QString ColumnName(int column);
// "B3" to (3, 2), "A1:C4" to a block; absolute marks ($) are allowed. Anything else throws
// CorbaltError.
CellRange ParseRange(const QString &address);
// An R1C1 formula as A1 notation for the cell at (row, column): "=R[-1]C+RC[2]" at (5, 1) is
// "=A4+C5". Texts in quotes stay as they are.
QString FormulaR1C1ToA1(const QString &formula, int row, int column);

} // namespace Corbalt::Sheet
