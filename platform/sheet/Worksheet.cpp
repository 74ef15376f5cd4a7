/*
 * Holds a worksheet in memory: cells with values, formulas and looks, and the sheet's columns,
 * merges, titles and panes. Each row keeps two lists sorted by column: runs, which say which cells
 * exist and with which look, and contents, which hold values and formulas. Looks are stored once
 * in m_formats and named by their index, which intern hands out. Changes to looks follow one path:
 * splitRuns cuts the runs at the edges, the numbers are replaced, and joinRuns closes up equal
 * neighbours. Typed text is read by readTyped, and addresses and formulas are converted by the
 * free functions at the end.
 */
#include "platform/sheet/Worksheet.h"

#include "common/CorbaltError.h"

#include <QDate>
#include <QLocale>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace Corbalt::Sheet {

namespace {

const QString kSource = QStringLiteral("Worksheet");

[[noreturn]] void fail(const QString &description)
{
    throw CorbaltError(ObjectError(2100), kSource, description);
}

// The spreadsheet's standard palette, indexes 1 to 56.
constexpr int kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Typed input, read the way the spreadsheet reads what a user types in a month-first locale.
const QRegularExpression kNumber(QStringLiteral(R"(^([+-]?)(\$?)((?:\d{1,3}(?:,\d{3})+|\d*)(?:\.\d*)?)(?:[eE]([+-]?\d+))?$)"));
// Neither "$" nor an exponent is allowed before the sign, so "$5%" and "1e3%" stay text.
const QRegularExpression kPercent(QStringLiteral(R"(^([+-]?(?:\d{1,3}(?:,\d{3})+|\d*)(?:\.\d*)?)\s*%$)"));
// Month and day, then a year of two or four digits or none; a three-digit year does not match.
const QRegularExpression kDate(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})(?:/(\d{2}|\d{4}))?$)"));
const QRegularExpression kTime(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?$)"));

// Reads a number with optional sign, "$", thousands commas and exponent. "-$1,234.5e2" gives the
// digits 1234.5, times 100, negated: -123450.
std::optional<double> readNumber(const QString &text)
{
    const auto m = kNumber.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(3);
    digits.remove(QLatin1Char(','));
    // The pattern allows both sides of the point to be empty, so "+", "$" and "." match it.
    // Without a digit they are text.
    if (!std::any_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    double value = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (!m.captured(4).isEmpty())
        value *= std::pow(10.0, m.captured(4).toInt());
    return m.captured(1) == QLatin1String("-") ? -value : value;
}

// Reads month/day with an optional year; without one it is the current year, so the result depends
// on the day it is read.
std::optional<QDate> readDate(const QString &text)
{
    const auto m = kDate.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = QDate::currentDate().year();
    if (!m.captured(3).isEmpty()) {
        // A two-digit year below 30 falls in this century's range: 29 gives 2029 and 30 gives
        // 1930. Four digits are taken as they are.
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900; // the spreadsheet's two-digit year window
    }
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    // The pattern admits numbers that are no date, such as 2/30 or 13/1. They are turned away here
    // and remain text.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Reads hours and minutes with optional seconds, on a 24-hour clock unless AM or PM follows.
std::optional<QTime> readTime(const QString &text)
{
    const auto m = kTime.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        // With AM or PM the hour must be 1 to 12, so "13:00 PM" is text. The remainder by 12 puts
        // 12 AM at 0 and 12 PM at 12, while 1 PM becomes 13.
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QTime time(hour, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// The value typed text stands for and the number format the spreadsheet gives a cell that had
// none; nullopt for text.
struct Typed
{
    QVariant value;
    QString format;
};

// Tries number, percentage, date, time, and date with time, in that order, on the trimmed text.
// The first that fits decides; nullopt tells SetInput to keep the text as it was typed.
std::optional<Typed> readTyped(const QString &typed)
{
    const QString text = typed.trimmed();
    // Every number, percentage, date and time begins with a digit, a sign, "$" or ".": most text
    // of a sheet is known as text without trying them.
    if (text.isEmpty() || !(text.front().isDigit() || QStringLiteral("+-$.").contains(text.front())))
        return std::nullopt;
    if (auto number = readNumber(text)) {
        // A currency sign gives the cell a currency format, as typing it does.
        const bool money = kNumber.match(text).captured(2) == QLatin1String("$");
        return Typed{*number, money ? QStringLiteral("\"$\"#,##0.00") : QString()};
    }
    // "12.5%" becomes 0.125 with two decimals in its format, and "5%" becomes 0.05 with none. A
    // sign and "%" without digits fails in readNumber and goes on as text.
    if (const auto m = kPercent.match(text); m.hasMatch()) {
        if (auto number = readNumber(m.captured(1))) {
            const bool decimals = m.captured(1).contains(QLatin1Char('.'));
            return Typed{*number / 100.0, decimals ? QStringLiteral("0.00%") : QStringLiteral("0%")};
        }
    }
    if (auto date = readDate(text))
        return Typed{*date, QStringLiteral("m/d/yyyy")};
    if (auto time = readTime(text))
        return Typed{*time, QStringLiteral("h:mm AM/PM")};
    // Cut at the first space, "3/4/2024 1:05 PM" gives the date and "1:05 PM". A time such as
    // "1:05 PM" by itself was already taken whole by readTime above. Both halves must be valid, or
    // the text stays text.
    const int space = text.indexOf(QLatin1Char(' '));
    if (space > 0) {
        auto date = readDate(text.left(space));
        auto time = readTime(text.mid(space + 1).trimmed());
        if (date && time)
            return Typed{QDateTime(*date, *time), QStringLiteral("m/d/yyyy h:mm")};
    }
    return std::nullopt;
}

// A number as a number format shows it, near enough to measure it: its decimals, thousands
// separators, currency sign and per cent.
QString shownNumber(double value, const QString &format)
{
    // Counts the zeros right after the first point: "#,##0.00" gives 2. Without a point the loop
    // does not start and the count is 0.
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    int decimals = 0;
    for (qsizetype i = point + 1; point >= 0 && i < format.size() && format.at(i) == QLatin1Char('0'); ++i)
        ++decimals;
    if (format.contains(QLatin1Char('%')))
        value *= 100;
    QString text = format.contains(QLatin1Char(','))
                       ? QLocale(QLocale::English).toString(value, 'f', decimals)
                       : QString::number(value, 'f', format.isEmpty() ? 6 : decimals);
    // A cell without a number format is measured with up to ten significant digits, which replaces
    // the text made above.
    if (format.isEmpty())
        text = QString::number(value, 'g', 10);
    if (format.contains(QLatin1Char('$')))
        text.prepend(QLatin1Char('$'));
    if (format.contains(QLatin1Char('%')))
        text.append(QLatin1Char('%'));
    return text;
}

// Rows and columns count from 1. Throws for a cell outside the sheet, so code after it can use the
// numbers without testing them.
void checkCell(int row, int column)
{
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        fail(QStringLiteral("The cell at row %1, column %2 is outside the sheet.").arg(row).arg(column));
}

} // namespace

// Gives the colour as 0xRRGGBB, or -1 for an index outside 1 to 56, which callers take as "no
// colour of its own".
int PaletteColour(int index) { return index >= 1 && index <= 56 ? kPalette[index - 1] : -1; }

// Lets a look be a key of QHash. Equal looks must give equal hashes, so a field may be added here
// only if the comparison of looks takes it in as well.
size_t qHash(const CellFormat &f, size_t seed)
{
    return qHashMulti(seed, f.font.name, f.font.size, f.font.bold, f.font.italic, f.font.underline,
                      f.font.colourIndex, f.horizontalAlignment, f.wrapText, f.numberFormat,
                      f.interiorColourIndex, f.borderLeft, f.borderTop, f.borderBottom, f.borderRight);
}

void Worksheet::check(int row, int column) { checkCell(row, column); }

// Both corners must lie in the sheet and the last must not come before the first. Methods that
// work on columns alone call this with row 1 for both rows.
void Worksheet::check(const CellRange &range)
{
    check(range.firstRow, range.firstColumn);
    check(range.lastRow, range.lastColumn);
    if (range.lastRow < range.firstRow || range.lastColumn < range.firstColumn)
        fail(QStringLiteral("The block of cells is empty."));
}

void Worksheet::SetName(const QString &name)
{
    // A sheet name has at most 31 characters and none of these, since the spreadsheet itself would
    // refuse it. The name is stored untrimmed.
    static const QRegularExpression refused(QStringLiteral(R"([\[\]:*?/\\])"));
    if (name.trimmed().isEmpty() || name.size() > 31 || name.contains(refused))
        fail(QStringLiteral("\"%1\" cannot name a sheet.").arg(name));
    m_name = name;
}

void Worksheet::SetFont(const QString &name, double size)
{
    // An empty name or a size of zero or less keeps the font part already set, so either can be
    // changed alone.
    if (!name.isEmpty())
        m_fontName = name;
    if (size > 0)
        m_fontSize = size;
}

// Gives the number of a look, adding it on first sight. The number is its index in m_formats and
// is stored in runs, so entries must not be removed or reordered. Equal looks get equal numbers,
// which lets runs be compared by number.
FormatId Worksheet::intern(const CellFormat &format)
{
    const auto it = m_formatIds.constFind(format);
    if (it != m_formatIds.cend())
        return *it;
    // The index must be taken before the look is appended. Appending may move the list, so a
    // reference into m_formats must not be held across a call of intern.
    const FormatId id = FormatId(m_formats.size());
    m_formats.push_back(format);
    m_formatIds.insert(format, id);
    return id;
}

FormatId Worksheet::columnFormatId(int column)
{
    const auto it = m_columnFormats.constFind(column);
    // A column without a format of its own gets look 0, which relies on the plain look standing
    // first in m_formats.
    return it == m_columnFormats.cend() ? 0 : intern(*it);
}

// Cuts the row's runs so that none crosses first or last: a run 2 to 8 cut at 4 to 5 becomes 2 to
// 3, 4 to 5 and 6 to 8, with one look. With fill, the cells missing in the block are made too.
// Equal neighbours are left side by side, so callers finish with joinRuns.
void Worksheet::splitRuns(Row &row, int first, int last, bool fill)
{
    // Built in a buffer the sheet keeps, which then takes the row's old storage: no allocation
    // per row of a block.
    std::vector<Run> &runs = m_runBuffer;
    runs.clear();
    bool touched = false;
    for (const Run &run : row.runs) {
        if (run.last < first || run.first > last) {
            runs.push_back(run);
            continue;
        }
        // An overlapping run leaves up to three pieces: before the block, inside it and after it.
        touched = true;
        if (run.first < first)
            runs.push_back({run.first, first - 1, run.format});
        runs.push_back({std::max(run.first, first), std::min(run.last, last), run.format});
        if (run.last > last)
            runs.push_back({last + 1, run.last, run.format});
    }
    if (fill) {
        // The missing cells of [first, last] made with their columns' looks.
        std::vector<Run> &made = m_madeBuffer;
        made.clear();
        int next = first;
        // Columns are taken one at a time because each may have its own look; neighbours with the
        // same look grow one run. For the block 1 to 6 with a run at 3 to 4, this is called for 1
        // to 2 and then 5 to 6.
        const auto gap = [&](int from, int to) {
            for (int c = from; c <= to; ++c) {
                const FormatId id = columnFormatId(c);
                if (!made.empty() && made.back().last == c - 1 && made.back().format == id)
                    made.back().last = c;
                else
                    made.push_back({c, c, id});
            }
        };
        for (const Run &run : runs) {
            if (run.last < first || run.first > last)
                continue;
            if (run.first > next)
                gap(next, run.first - 1);
            next = run.last + 1;
        }
        if (next <= last)
            gap(next, last);
        if (!made.empty()) {
            // The pieces are in column order already; the made cells go among them.
            runs.insert(runs.end(), made.begin(), made.end());
            std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.first < b.first; });
            touched = true;
        }
    }
    // Nothing overlapped and nothing was made, so the row already has the right runs.
    if (!touched)
        return;
    // Pointers got earlier from runAt or runIn for this row no longer point into it after the
    // swap.
    row.runs.swap(runs);
}

// Closes up runs in place: 1 to 2, 3 to 5 and 7 to 8 with one look become 1 to 5 and 7 to 8. Runs
// must touch as well as look alike, since the gap at column 6 means there is no cell. Writing at
// kept cannot overtake reading at i.
void Worksheet::joinRuns(Row &row)
{
    std::vector<Run> &runs = row.runs;
    size_t kept = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (kept > 0 && runs[kept - 1].last + 1 == runs[i].first && runs[kept - 1].format == runs[i].format)
            runs[kept - 1].last = runs[i].last;
        else
            runs[kept++] = runs[i];
    }
    runs.resize(kept);
}

const Worksheet::Run *Worksheet::runAt(int row, int column) const
{
    const Row *r = m_rows.find(row);
    return r ? runIn(*r, column) : nullptr;
}

// Finds the run that covers a column by binary search, so the runs must be sorted and must not
// overlap. With runs 1 to 3 and 6 to 8, column 5 first finds the run at 6, steps back to the one
// at 1, and gives null because that ends at 3.
const Worksheet::Run *Worksheet::runIn(const Row &row, int column)
{
    const std::vector<Run> &runs = row.runs;
    auto it = std::upper_bound(runs.begin(), runs.end(), column, [](int c, const Run &run) { return c < run.first; });
    if (it == runs.begin())
        return nullptr;
    --it;
    return it->last >= column ? &*it : nullptr;
}

// Null means no value or formula was ever put there; the cell may still exist with a look, which
// runAt tells.
const CellContent *Worksheet::contentAt(int row, int column) const
{
    const Row *r = m_rows.find(row);
    if (!r)
        return nullptr;
    const auto &contents = r->contents;
    // Finds the first entry at or after the column, which may belong to a later column, hence the
    // test for equality below.
    const auto it = std::lower_bound(contents.begin(), contents.end(), column,
                                     [](const auto &entry, int c) { return entry.first < c; });
    return it != contents.end() && it->first == column ? &it->second : nullptr;
}

// Applies one change to the look of each cell in a block. Cells that do not exist yet are made,
// starting from their column's look, so borders and fills show on empty cells too.
void Worksheet::formatRange(const CellRange &range, const std::function<void(CellFormat &)> &change)
{
    check(range);
    // A block holds few looks, so each is changed once.
    QVarLengthArray<std::pair<FormatId, FormatId>, 8> changed;
    // Remembers which look became which, so that change and intern run once for each look in the
    // block, however many cells share it.
    const auto apply = [&](FormatId id) {
        for (const auto &[from, to] : changed)
            if (from == id)
                return to;
        // A copy is changed, because the stored look may be in use by cells outside the block.
        CellFormat format = m_formats.at(id);
        change(format);
        const FormatId result = intern(format);
        changed.append({id, result});
        return result;
    };
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        Row &row = m_rows.at(r);
        splitRuns(row, range.firstColumn, range.lastColumn, true);
        // After the split no run crosses the block's edges, so a run is either wholly inside or
        // left alone.
        for (Run &run : row.runs)
            if (run.first >= range.firstColumn && run.last <= range.lastColumn)
                run.format = apply(run.format);
        joinRuns(row);
    }
}

// Works as formatRange does, but change is also told the column, so one look may turn into a
// different one in each column.
void Worksheet::formatRangeByColumn(const CellRange &range, const std::function<void(int, CellFormat &)> &change)
{
    check(range);
    // A column of a block holds few looks, so each is changed once per column.
    std::vector<QVarLengthArray<std::pair<FormatId, FormatId>, 4>> changed(
        size_t(range.lastColumn - range.firstColumn + 1));
    // The list of known looks is kept per column, found by its distance from the block's first
    // column.
    const auto apply = [&](int column, FormatId id) {
        auto &known = changed[size_t(column - range.firstColumn)];
        for (const auto &[from, to] : known)
            if (from == id)
                return to;
        CellFormat format = m_formats.at(id);
        change(column, format);
        const FormatId result = intern(format);
        known.append({id, result});
        return result;
    };
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        Row &row = m_rows.at(r);
        splitRuns(row, range.firstColumn, range.lastColumn, true);
        // The block's runs lie inside it now; each of its columns takes its own look.
        std::vector<Run> &pieces = m_madeBuffer;
        // The buffer is shared with splitRuns, which has finished with it by now. It must not be
        // filled before that call.
        pieces.clear();
        for (const Run &run : row.runs) {
            if (run.first < range.firstColumn || run.last > range.lastColumn) {
                pieces.push_back(run);
                continue;
            }
            // A run is opened into pieces one column wide, each with its own result; joinRuns puts
            // those that came out alike together again.
            for (int c = run.first; c <= run.last; ++c)
                pieces.push_back({c, c, apply(c, run.format)});
        }
        row.runs.swap(pieces);
        joinRuns(row);
    }
}

// Gives one cell a look by number, making the cell if needed. After the split its run is exactly
// one column wide, so comparing the start is enough.
void Worksheet::setCellFormat(int row, int column, FormatId format)
{
    Row &r = m_rows.at(row);
    splitRuns(r, column, column, true);
    for (Run &run : r.runs)
        if (run.first == column)
            run.format = format;
    joinRuns(r);
}

// Returns the content of a cell, making it when missing. The reference holds only until another
// content is added to the same row, since that may move the list.
CellContent &Worksheet::cellAt(int row, int column)
{
    Row &r = m_rows.at(row);
    // A run is made before the content, so each content has a run over it. SetInput,
    // AutoFitColumns and ForEachCell depend on that.
    if (!runIn(r, column)) {
        splitRuns(r, column, column, true);
        joinRuns(r);
    }
    auto &contents = r.contents;
    auto it = std::lower_bound(contents.begin(), contents.end(), column,
                               [](const auto &entry, int c) { return entry.first < c; });
    if (it == contents.end() || it->first != column)
        it = contents.insert(it, {column, CellContent()});
    return it->second;
}

// Stores text as if the user had typed it: blank text empties the cell, text that reads as a
// number, date or time becomes one, and the rest is kept as text.
void Worksheet::SetInput(int row, int column, const QString &text)
{
    check(row, column);
    CellContent &cell = cellAt(row, column);
    cell.formula.clear();
    // The cell keeps its place and its look; only value and formula go.
    if (text.trimmed().isEmpty()) {
        cell.value = QVariant();
        return;
    }
    // There is a run to read from, because cellAt has just seen to it.
    const FormatId format = runAt(row, column)->format;
    // The format "@" marks a text cell, where "007" must stay "007" and not become 7.
    if (m_formats.at(format).numberFormat != QLatin1String("@")) {
        if (auto typed = readTyped(text)) {
            cell.value = typed->value;
            // A number format already set is kept, so "5%" in a cell with "0.00" stores 0.05 and
            // goes on showing two decimals. setCellFormat changes runs only, so the content stays
            // where it is.
            if (m_formats.at(format).numberFormat.isEmpty()) {
                CellFormat withNumber = m_formats.at(format);
                withNumber.numberFormat = typed->format;
                setCellFormat(row, column, intern(withNumber));
            }
            return;
        }
    }
    cell.value = text;
}

// Stores the value as given, without reading it: the text "1/2" stays text here, while SetInput
// would make it a date.
void Worksheet::SetValue(int row, int column, const QVariant &value)
{
    check(row, column);
    CellContent &cell = cellAt(row, column);
    cell.formula.clear();
    cell.value = value;
}

void Worksheet::SetFormulaR1C1(int row, int column, const QString &formula, const QVariant &result)
{
    check(row, column);
    // The formula is converted before the cell is made or changed, so one that is refused leaves
    // the sheet as it was.
    const QString a1 = FormulaR1C1ToA1(formula, row, column);
    CellContent &cell = cellAt(row, column);
    cell.value = result;
    cell.formula = a1;
}

QVariant Worksheet::Value(int row, int column) const
{
    const CellContent *cell = contentAt(row, column);
    return cell ? cell->value : QVariant();
}

QString Worksheet::Formula(int row, int column) const
{
    const CellContent *cell = contentAt(row, column);
    return cell ? cell->formula : QString();
}

bool Worksheet::HasCell(int row, int column) const { return runAt(row, column) != nullptr; }

// A cell that does not exist shows its column's look, or the plain one, which is also what it
// would be given on being made.
CellFormat Worksheet::Format(int row, int column) const
{
    if (const Run *run = runAt(row, column))
        return m_formats.at(run->format);
    return m_columnFormats.value(column);
}

// Changes the number format of whole columns: of the columns' own looks, for cells made later, and
// of the cells already there. The rest of each look is kept.
void Worksheet::SetColumnNumberFormat(int firstColumn, int lastColumn, const QString &format)
{
    check({1, firstColumn, 1, lastColumn});
    for (int c = firstColumn; c <= lastColumn; ++c)
        m_columnFormats[c].numberFormat = format;
    // Remembers old and new numbers across the rows, so a look shared by thousands of cells is
    // changed once.
    QHash<FormatId, FormatId> changed;
    m_rows.forEach([&](int, Row &row) {
        // A row without cells in these columns is left before its runs are rebuilt.
        const bool inColumns = std::any_of(row.runs.begin(), row.runs.end(), [&](const Run &run) {
            return run.last >= firstColumn && run.first <= lastColumn;
        });
        if (!inColumns)
            return;
        // The false matters: existing cells are cut out, but no new ones are made in rows where
        // the columns are empty.
        splitRuns(row, firstColumn, lastColumn, false);
        for (Run &run : row.runs) {
            if (run.first < firstColumn || run.last > lastColumn)
                continue;
            const auto known = changed.constFind(run.format);
            if (known != changed.cend()) {
                run.format = *known;
                continue;
            }
            CellFormat withNumber = m_formats.at(run.format);
            withNumber.numberFormat = format;
            const FormatId id = intern(withNumber);
            // The old number is the key, so it must be stored before the run takes the new one.
            changed.insert(run.format, id);
            run.format = id;
        }
        joinRuns(row);
    });
}

// Replaces the looks used for cells made later. Unlike SetColumnNumberFormat it does not touch
// cells that exist.
void Worksheet::SetColumnFormat(int firstColumn, int lastColumn, const CellFormat &format)
{
    check({1, firstColumn, 1, lastColumn});
    for (int c = firstColumn; c <= lastColumn; ++c)
        m_columnFormats[c] = format;
}

std::optional<CellFormat> Worksheet::ColumnFormat(int column) const
{
    const auto it = m_columnFormats.constFind(column);
    return it == m_columnFormats.cend() ? std::nullopt : std::optional<CellFormat>(*it);
}

// Sets one kind of border by narrowing the block to the cells that carry it. Borders are only
// added; other sides and earlier borders remain.
void Worksheet::SetBorder(const CellRange &range, int borderIndex)
{
    check(range);
    switch (borderIndex) {
    case kEdgeLeft:
        FormatRange({range.firstRow, range.firstColumn, range.lastRow, range.firstColumn},
                    [](CellFormat &f) { f.borderLeft = true; });
        break;
    case kEdgeRight:
        FormatRange({range.firstRow, range.lastColumn, range.lastRow, range.lastColumn},
                    [](CellFormat &f) { f.borderRight = true; });
        break;
    case kEdgeTop:
        FormatRange({range.firstRow, range.firstColumn, range.firstRow, range.lastColumn},
                    [](CellFormat &f) { f.borderTop = true; });
        break;
    case kEdgeBottom:
        FormatRange({range.lastRow, range.firstColumn, range.lastRow, range.lastColumn},
                    [](CellFormat &f) { f.borderBottom = true; });
        break;
    case kInsideVertical:
        // Lines between columns are drawn as right borders of all columns but the last: for
        // columns 2 to 4 these are 2 and 3. A single column has no inside line, and the narrowed
        // block would be empty and refused.
        if (range.lastColumn > range.firstColumn)
            FormatRange({range.firstRow, range.firstColumn, range.lastRow, range.lastColumn - 1},
                        [](CellFormat &f) { f.borderRight = true; });
        break;
    case kInsideHorizontal:
        // Likewise the lines between rows are bottom borders of all rows but the last.
        if (range.lastRow > range.firstRow)
            FormatRange({range.firstRow, range.firstColumn, range.lastRow - 1, range.lastColumn},
                        [](CellFormat &f) { f.borderBottom = true; });
        break;
    default:
        fail(QStringLiteral("%1 is not a border of a block of cells.").arg(borderIndex));
    }
}

void Worksheet::Merge(const CellRange &range)
{
    check(range);
    // As the spreadsheet does, a merge takes in the merged blocks it overlaps.
    CellRange merged = range;
    // Starts over after each union, as the grown block may reach one passed by before. With A5:A6
    // and B2:B6 merged, A1:B2 misses the first, takes in the second to become A1:B6, and only then
    // meets A5:A6.
    for (bool grew = true; grew;) {
        grew = false;
        for (qsizetype i = 0; i < m_merges.size(); ++i) {
            const CellRange &other = m_merges.at(i);
            const bool apart = other.lastRow < merged.firstRow || other.firstRow > merged.lastRow
                               || other.lastColumn < merged.firstColumn || other.firstColumn > merged.lastColumn;
            if (apart)
                continue;
            // The union is taken before the removal, because other refers into the list that
            // removeAt changes.
            merged = {std::min(merged.firstRow, other.firstRow), std::min(merged.firstColumn, other.firstColumn),
                      std::max(merged.lastRow, other.lastRow), std::max(merged.lastColumn, other.lastColumn)};
            m_merges.removeAt(i);
            grew = true;
            break;
        }
    }
    // A single cell is no merge. Merging one cell inside an existing block still keeps that block,
    // since the union has grown to its size.
    if (merged.firstRow != merged.lastRow || merged.firstColumn != merged.lastColumn)
        m_merges.append(merged);
}

// Removes each merge that shares at least one cell with the range, and removes it whole.
void Worksheet::Unmerge(const CellRange &range)
{
    check(range);
    m_merges.removeIf([&](const CellRange &m) {
        return !(m.lastRow < range.firstRow || m.firstRow > range.lastRow || m.lastColumn < range.firstColumn
                 || m.firstColumn > range.lastColumn);
    });
}

void Worksheet::SetColumnWidth(int column, double width)
{
    check(1, column);
    // Widths count characters and stay within 0 to 255, the limits of the spreadsheet; larger
    // values are cut rather than refused.
    m_columnWidths[column] = std::clamp(width, 0.0, 255.0);
}

std::optional<double> Worksheet::ColumnWidth(int column) const
{
    const auto it = m_columnWidths.constFind(column);
    return it == m_columnWidths.cend() ? std::nullopt : std::optional<double>(*it);
}

void Worksheet::SetRowHeight(int row, double points)
{
    check(row, 1);
    // Heights are in points and are cut to 0 to 409 in the same way.
    m_rowHeights[row] = std::clamp(points, 0.0, 409.0);
}

std::optional<double> Worksheet::RowHeight(int row) const
{
    const auto it = m_rowHeights.constFind(row);
    return it == m_rowHeights.cend() ? std::nullopt : std::optional<double>(*it);
}

// Estimates a text's width without a real font. "Wide" at 11 points counts 1.5 + 0.5 + 1 + 1 = 4,
// in bold 4.4, and at 22 points 8.
double Worksheet::TextWidth(const QString &text, const QString &fontName, double size, bool bold)
{
    // Widths of a character as a share of a digit's, for proportional fonts of the Arial kind;
    // a fixed-pitch font gives every character a digit's width.
    const bool fixed = fontName.contains(QLatin1String("Courier"), Qt::CaseInsensitive);
    const auto width = [](QChar c) {
        switch (c.unicode()) {
        case u'i': case u'I': case u'j': case u'l': case u'.': case u',': case u':': case u';': case u'\'':
        case u'|': case u'!': case u'(': case u')': case u'[': case u']': case u'f': case u't': case u' ':
            return 0.5;
        case u'm': case u'w': case u'M': case u'W': case u'@': case u'%':
            return 1.5;
        default:
            return c.isUpper() ? 1.2 : 1.0;
        }
    };
    double units = 0;
    for (const QChar c : text)
        units += fixed ? 1.0 : width(c);
    if (bold)
        units *= 1.1;
    // Widths are counted in digits of the 11-point default font.
    return units * size / 11.0;
}

// Sets the columns' widths from their widest cell, as TextWidth estimates it. Columns in which
// nothing could be measured keep the width they had.
void Worksheet::AutoFitColumns(int firstColumn, int lastColumn)
{
    check({1, firstColumn, 1, lastColumn});
    QHash<int, double> widest;
    std::as_const(m_rows).forEach([&](int row, const Row &cells) {
        for (const auto &[column, content] : cells.contents) {
            // A formula's text is not what the cell shows, and an empty cell shows nothing, so
            // neither is measured.
            if (column < firstColumn || column > lastColumn || !content.formula.isEmpty() || !content.value.isValid())
                continue;
            // A merged text has several columns to spread over and would make one of them too
            // wide.
            const bool merged = std::any_of(m_merges.cbegin(), m_merges.cend(), [&, row = row, column = column](
                                                                                    const CellRange &m) {
                return m.Contains(row, column);
            });
            if (merged)
                continue;
            // The run is there because cellAt makes one before it adds a content.
            const CellFormat &format = m_formats.at(runIn(cells, column)->format);
            QString shown;
            const QVariant &v = content.value;
            if (v.typeId() == QMetaType::QDate)
                shown = v.toDate().toString(QStringLiteral("M/d/yyyy"));
            else if (v.typeId() == QMetaType::QTime)
                shown = v.toTime().toString(QStringLiteral("h:mm AP"));
            else if (v.typeId() == QMetaType::QDateTime)
                shown = v.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm"));
            else if (v.typeId() == QMetaType::Double)
                shown = shownNumber(v.toDouble(), format.numberFormat);
            else
                shown = v.toString();
            const CellFont &font = format.font;
            const double width = TextWidth(shown, font.name.isEmpty() ? m_fontName : font.name,
                                           font.size > 0 ? font.size : m_fontSize, font.bold)
                                 + 0.75; // the cell's margins
            // A column not seen yet counts as 0, so its first cell sets the width.
            widest[column] = std::max(widest.value(column), width);
        }
    });
    for (auto it = widest.cbegin(); it != widest.cend(); ++it)
        SetColumnWidth(it.key(), it.value());
}

// Takes columns out and moves the ones to their right, along with what belongs to them: runs,
// contents, column looks and widths, merges and title columns.
void Worksheet::DeleteColumns(int firstColumn, int lastColumn)
{
    check({1, firstColumn, 1, lastColumn});
    const int count = lastColumn - firstColumn + 1;
    // Deleting 3 to 4 moves column 6 to 4, while columns to the left stay. Deleted columns have to
    // be dropped separately, as they would come back unchanged.
    const auto shift = [&](int column) { return column > lastColumn ? column - count : column; };

    // Each row's runs and contents move left; no cell is copied.
    m_rows.forEach([&](int, Row &row) {
        std::vector<Run> &runs = m_runBuffer;
        runs.clear();
        // A run is cut into what lies before and after the deleted columns. Run 2 to 7 without 3
        // to 4 gives 2 and, moved, 3 to 5, which joinRuns makes into 2 to 5.
        for (const Run &run : row.runs) {
            if (run.first < firstColumn)
                runs.push_back({run.first, std::min(run.last, firstColumn - 1), run.format});
            if (run.last > lastColumn)
                runs.push_back({shift(std::max(run.first, lastColumn + 1)), shift(run.last), run.format});
        }
        row.runs.swap(runs);
        joinRuns(row);
        auto &contents = row.contents;
        // Contents of deleted columns must go before the move, or two entries could end up with
        // the same column. The order among the rest is kept, so the list stays sorted.
        contents.erase(std::remove_if(contents.begin(), contents.end(),
                                      [&](const auto &entry) {
                                          return entry.first >= firstColumn && entry.first <= lastColumn;
                                      }),
                       contents.end());
        for (auto &entry : contents)
            entry.first = shift(entry.first);
    });

    // The keys themselves change, so a new hash is built instead of editing the one being read.
    const auto shiftHash = [&](auto &hash) {
        std::remove_reference_t<decltype(hash)> moved;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            if (it.key() < firstColumn || it.key() > lastColumn)
                moved.insert(shift(it.key()), it.value());
        hash = std::move(moved);
    };
    shiftHash(m_columnFormats);
    shiftHash(m_columnWidths);

    QList<CellRange> merges;
    for (CellRange m : std::as_const(m_merges)) {
        // Counts the columns a merge has left: its width less the overlap, where the max makes no
        // overlap count as 0. Merge 2 to 6 without 5 to 8 loses 2 of 5 columns, keeps 3 and ends
        // up at 2 to 4.
        const int kept = (m.lastColumn - m.firstColumn + 1)
                         - std::max(0, std::min(m.lastColumn, lastColumn) - std::max(m.firstColumn, firstColumn) + 1);
        if (kept <= 0)
            continue;
        // A merge to the right moves as a whole. One that begins inside the deleted columns starts
        // where they began: 6 to 9 without 5 to 7 becomes 5 to 6.
        m.firstColumn = m.firstColumn > lastColumn ? m.firstColumn - count : std::min(m.firstColumn, firstColumn);
        m.lastColumn = m.firstColumn + kept - 1;
        // A block that shrank to one cell is no longer a merge and is dropped.
        if (m.firstRow != m.lastRow || m.firstColumn != m.lastColumn)
            merges.append(m);
    }
    m_merges = std::move(merges);

    if (m_titleColumns) {
        auto [first, last] = *m_titleColumns;
        // The title columns shrink and move by the same sums as a merge, but a single column left
        // is still a title.
        const int kept = (last - first + 1) - std::max(0, std::min(last, lastColumn) - std::max(first, firstColumn) + 1);
        if (kept <= 0) {
            m_titleColumns.reset();
        } else {
            first = first > lastColumn ? first - count : std::min(first, firstColumn);
            m_titleColumns = std::pair(first, first + kept - 1);
        }
    }
}

void Worksheet::SetPrintTitleRows(int firstRow, int lastRow)
{
    check({firstRow, 1, lastRow, 1});
    m_titleRows = std::pair(firstRow, lastRow);
}

void Worksheet::SetPrintTitleColumns(int firstColumn, int lastColumn)
{
    check({1, firstColumn, 1, lastColumn});
    m_titleColumns = std::pair(firstColumn, lastColumn);
}

void Worksheet::FreezePanes(int row, int column)
{
    check(row, column);
    // Freezing at the first cell would hold nothing in place, so it stands for no frozen panes.
    if (row == 1 && column == 1)
        m_frozen.reset();
    else
        m_frozen = std::pair(row, column);
}

void Worksheet::Select(const CellRange &range)
{
    check(range);
    m_selection = range;
}

// Visits cells by row, from left to right within one, with a null content for cells that have only
// a look. The content pointer leads into the sheet, so visit must not change the sheet while it
// runs.
void Worksheet::ForEachCell(
    const std::function<void(int row, int column, const CellContent *content, FormatId format)> &visit) const
{
    m_rows.forEach([&](int r, const Row &row) {
        auto content = row.contents.begin();
        for (const Run &run : row.runs) {
            for (int c = run.first; c <= run.last; ++c) {
                // Runs and contents are both sorted by column, so the content position only moves
                // forward and each row is walked once without searching.
                while (content != row.contents.end() && content->first < c)
                    ++content;
                visit(r, c, content != row.contents.end() && content->first == c ? &content->second : nullptr,
                      run.format);
            }
        }
    });
}

// Copies out each cell with its full look in place of the number, so the list stays valid when the
// sheet changes later.
QList<std::pair<std::pair<int, int>, Cell>> Worksheet::Cells() const
{
    QList<std::pair<std::pair<int, int>, Cell>> cells;
    ForEachCell([&](int row, int column, const CellContent *content, FormatId format) {
        Cell cell;
        if (content)
            static_cast<CellContent &>(cell) = *content;
        cell.format = m_formats.at(format);
        cells.append({{row, column}, cell});
    });
    return cells;
}

// Adds up the run lengths, so cells with only a look count too: runs 1 to 3 and 6 to 6 give 4.
qsizetype Worksheet::CellCount() const
{
    qsizetype count = 0;
    m_rows.forEach([&](int, const Row &row) {
        for (const Run &run : row.runs)
            count += run.last - run.first + 1;
    });
    return count;
}

// A hash gives its keys in no fixed order; sorting makes the result the same each time.
QList<int> Worksheet::SizedColumns() const
{
    QList<int> columns = m_columnWidths.keys();
    std::sort(columns.begin(), columns.end());
    return columns;
}

QList<int> Worksheet::SizedRows() const
{
    QList<int> rows = m_rowHeights.keys();
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> Worksheet::FormattedColumns() const
{
    QList<int> columns = m_columnFormats.keys();
    std::sort(columns.begin(), columns.end());
    return columns;
}

// Letters count from 1 and have no zero, hence the "- 1" before each division: 28 gives B, then 1
// gives A, so "AB", while 26 gives "Z" and stops. Zero or less gives an empty name.
QString ColumnName(int column)
{
    QString name;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return name;
}

// Reads "B3" or "C5:A2", with or without "$" and in either case. Corners may come in any order:
// "C5:A2" gives rows 2 to 5 and columns 1 to 3. Throws when the text is no address or lies outside
// the sheet.
CellRange ParseRange(const QString &address)
{
    static const QRegularExpression cellPattern(QStringLiteral(R"(^\$?([A-Za-z]{1,3})\$?(\d{1,7})$)"));
    const auto cell = [&](const QString &text) {
        const auto m = cellPattern.match(text.trimmed());
        if (!m.hasMatch())
            fail(QStringLiteral("\"%1\" is not a cell address.").arg(address));
        int column = 0;
        // Reads the letters as digits from 1 to 26, the reverse of ColumnName: "AB" is 1 * 26 + 2
        // = 28. Three letters can still exceed the last column, which checkCell catches.
        for (const QChar c : m.captured(1).toUpper())
            column = column * 26 + (c.unicode() - u'A' + 1);
        const int row = m.captured(2).toInt();
        checkCell(row, column);
        return std::pair(row, column);
    };
    const QStringList parts = address.split(QLatin1Char(':'));
    if (parts.size() > 2)
        fail(QStringLiteral("\"%1\" is not a cell address.").arg(address));
    const auto first = cell(parts.first());
    const auto last = parts.size() == 2 ? cell(parts.last()) : first;
    return {std::min(first.first, last.first), std::min(first.second, last.second), std::max(first.first, last.first),
            std::max(first.second, last.second)};
}

// Rewrites references for the cell that holds the formula: at row 5, column 3, "=R[-1]C*R2C4"
// becomes "=C4*$D$2". Text in double quotes is copied as it is.
QString FormulaR1C1ToA1(const QString &formula, int row, int column)
{
    // R and C each with an absolute number, a [relative] offset, or nothing (this row or column).
    static const QRegularExpression reference(
        QStringLiteral(R"((?<![A-Za-z0-9_.$])R(\[-?\d+\]|\d+)?C(\[-?\d+\]|\d+)?(?![A-Za-z0-9_(]))"));
    // Reads one half of a reference: nothing gives the current row or column, "[-1]" is added to
    // it, and a bare number is taken as it stands and marked absolute, which later earns it a "$".
    const auto part = [](const QString &text, int here, bool &absolute) {
        absolute = !text.isEmpty() && !text.startsWith(QLatin1Char('['));
        if (text.isEmpty())
            return here;
        if (absolute)
            return text.toInt();
        return here + text.mid(1, text.size() - 2).toInt();
    };
    QString out;
    qsizetype from = 0;
    bool quoted = false;
    // Runs one step past the end so that the piece after the last quote is handled as well.
    for (qsizetype i = 0; i <= formula.size(); ++i) {
        // Each quote ends a piece. A doubled quote inside a text ends it and opens it again with
        // an empty piece between, so it is copied unchanged.
        if (i < formula.size() && formula.at(i) != QLatin1Char('"'))
            continue;
        // formula[from, i) is outside or inside quotes as quoted says.
        const QString piece = formula.mid(from, i - from);
        if (quoted) {
            out += piece;
        } else {
            qsizetype at = 0;
            // The pattern looks at the characters on both sides, so the RC1 inside a longer name
            // such as SRC1 is not taken for a reference.
            auto matches = reference.globalMatch(piece);
            while (matches.hasNext()) {
                const auto m = matches.next();
                out += piece.mid(at, m.capturedStart() - at);
                bool absRow = false, absColumn = false;
                const int r = part(m.captured(1), row, absRow);
                const int c = part(m.captured(2), column, absColumn);
                // An offset can lead above row 1 or left of column 1, as R[-5]C does in row 3. No
                // A1 address exists for that, so the formula is refused.
                if (r < 1 || c < 1)
                    fail(QStringLiteral("The formula %1 refers outside the sheet.").arg(formula));
                out += (absColumn ? QStringLiteral("$") : QString()) + ColumnName(c)
                       + (absRow ? QStringLiteral("$") : QString()) + QString::number(r);
                at = m.capturedEnd();
            }
            out += piece.mid(at);
        }
        // The quote that ended the piece is put back; the step past the end has none.
        if (i < formula.size())
            out += QLatin1Char('"');
        quoted = !quoted;
        from = i + 1;
    }
    return out;
}

} // namespace Corbalt::Sheet
