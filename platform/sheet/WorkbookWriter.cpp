/*
 * Turns one Worksheet into an xlsx file through libxlsxwriter. SaveWorkbook makes a temporary file
 * beside the target, has writeSheet fill the workbook, closes it, sets its permissions and renames
 * it over the target; the order matters, since the target is touched only by the last step. Within
 * writeSheet the looks go through Formats, which keeps one library format for each distinct look,
 * and the cell contents go through writeCell. Library errors reach the caller as exceptions by way
 * of check and failSave. The sheet counts rows and columns from 1 and the library from 0, hence
 * the many "- 1".
 */
#include "platform/sheet/WorkbookWriter.h"

#include "common/CorbaltError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/stat.h>

namespace Corbalt::Sheet {

namespace {

const QString kSaveSource = QStringLiteral("Save Workbook");

[[noreturn]] void failSave(const QString &description)
{
    throw CorbaltError(ObjectError(2101), kSaveSource, description);
}

// Turns a library error code into an exception; what names the part being written and ends up in
// the message in brackets.
void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        failSave(QStringLiteral("The workbook could not be written (%1): %2")
                 .arg(QLatin1String(what), QString::fromUtf8(lxw_strerror(error))));
}

// An invalid date or time leaves its fields at zero. That is how a time alone is passed on: year,
// month and day stay 0, and the library then writes just the fraction of a day.
lxw_datetime dateTime(const QDate &date, const QTime &time)
{
    lxw_datetime value{};
    if (date.isValid()) {
        value.year = date.year();
        value.month = date.month();
        value.day = date.day();
    }
    if (time.isValid()) {
        value.hour = time.hour();
        value.min = time.minute();
        // Milliseconds become part of the seconds: 30 s and 250 ms give 30.25.
        value.sec = time.second() + time.msec() / 1000.0;
    }
    return value;
}

// The libxlsxwriter formats of one workbook, one per distinct look.
class Formats
{
public:
    Formats(lxw_workbook *workbook, const Worksheet &sheet)
        : m_workbook(workbook)
        , m_fontName(sheet.FontName())
        , m_fontSize(sheet.FontSize())
    {
    }

    // Takes the format by value because the sheet's font is filled in before the lookup. A look
    // without a font and one that names the sheet's own font therefore meet in the same key and
    // share one library format.
    lxw_format *get(CellFormat format)
    {
        if (format.font.name.isEmpty())
            format.font.name = m_fontName;
        if (format.font.size <= 0)
            format.font.size = m_fontSize;
        // A look not made yet gives a null pointer here, and the code goes on to make it.
        if (lxw_format *known = m_made.value(format))
            return known;
        lxw_format *f = workbook_add_format(m_workbook);
        format_set_font_name(f, format.font.name.toUtf8().constData());
        format_set_font_size(f, format.font.size);
        if (format.font.bold)
            format_set_bold(f);
        if (format.font.italic)
            format_set_italic(f);
        if (format.font.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        // An index outside the palette gives -1, and the font then keeps the library's own colour.
        if (const int rgb = PaletteColour(format.font.colourIndex); rgb >= 0)
            format_set_font_color(f, lxw_color_t(rgb));
        switch (format.horizontalAlignment) {
        case kAlignLeft: format_set_align(f, LXW_ALIGN_LEFT); break;
        case kAlignCentre: format_set_align(f, LXW_ALIGN_CENTER); break;
        case kAlignRight: format_set_align(f, LXW_ALIGN_RIGHT); break;
        case 7: format_set_align(f, LXW_ALIGN_CENTER_ACROSS); break; // centre across the selection
        default: break;
        }
        if (format.wrapText)
            format_set_text_wrap(f);
        if (!format.numberFormat.isEmpty())
            format_set_num_format(f, format.numberFormat.toUtf8().constData());
        // The colour is set as the background of a solid pattern, which is what makes it fill the
        // cell. No palette colour means no fill at all.
        if (const int rgb = PaletteColour(format.interiorColourIndex); rgb >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxw_color_t(rgb));
        }
        if (format.borderLeft)
            format_set_left(f, LXW_BORDER_THIN);
        if (format.borderTop)
            format_set_top(f, LXW_BORDER_THIN);
        if (format.borderBottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (format.borderRight)
            format_set_right(f, LXW_BORDER_THIN);
        m_made.insert(format, f);
        return f;
    }

private:
    lxw_workbook *m_workbook; // not owned
    QString m_fontName;
    double m_fontSize;
    QHash<CellFormat, lxw_format *> m_made; // owned by the workbook
};

// Writes one cell. A formula wins over the value, which is then only its stored result; otherwise
// the type held in the QVariant picks the library call. The row and column come in counted from 1.
void writeCell(lxw_worksheet *ws, int row, int column, const CellContent &cell, lxw_format *format)
{
    const lxw_row_t r = lxw_row_t(row - 1);
    const lxw_col_t c = lxw_col_t(column - 1);
    if (!cell.formula.isEmpty()) {
        const QByteArray formula = cell.formula.toUtf8();
        // The stored result is what a reader that does not recalculate will show. Text needs the
        // string call, no result at all uses the plain call, and anything else is written as a
        // number.
        switch (cell.value.typeId()) {
        case QMetaType::UnknownType:
            check(worksheet_write_formula(ws, r, c, formula.constData(), format), "formula");
            break;
        case QMetaType::QString:
            check(worksheet_write_formula_str(ws, r, c, formula.constData(), format,
                                              cell.value.toString().toUtf8().constData()),
                  "formula");
            break;
        default:
            check(worksheet_write_formula_num(ws, r, c, formula.constData(), format, cell.value.toDouble()), "formula");
            break;
        }
        return;
    }
    const QVariant &v = cell.value;
    switch (v.typeId()) {
    // A cell without a value is still written, so that its look is kept.
    case QMetaType::UnknownType:
        check(worksheet_write_blank(ws, r, c, format), "blank cell");
        break;
    // Dates and times are written as serial numbers, and it is the number format in the cell's
    // look that makes them readable as dates.
    case QMetaType::QDate: {
        lxw_datetime d = dateTime(v.toDate(), QTime());
        check(worksheet_write_datetime(ws, r, c, &d, format), "date");
        break;
    }
    case QMetaType::QTime: {
        lxw_datetime d = dateTime(QDate(), v.toTime());
        check(worksheet_write_datetime(ws, r, c, &d, format), "time");
        break;
    }
    case QMetaType::QDateTime: {
        lxw_datetime d = dateTime(v.toDateTime().date(), v.toDateTime().time());
        check(worksheet_write_datetime(ws, r, c, &d, format), "date and time");
        break;
    }
    case QMetaType::Bool:
        check(worksheet_write_boolean(ws, r, c, v.toBool(), format), "flag");
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        check(worksheet_write_number(ws, r, c, v.toDouble(), format), "number");
        break;
    // Text lands here, and so does a type not named above, in the form toString gives it.
    default:
        check(worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), format), "text");
        break;
    }
}

// Joins the three parts with the codes that place them: "A", "" and "B" give "&LA&RB". An empty
// part gets no code, and three empty parts give an empty text, by which the caller knows to write
// no header or footer.
QString headerText(const QString &left, const QString &centre, const QString &right)
{
    QString text;
    if (!left.isEmpty())
        text += QStringLiteral("&L") + left;
    if (!centre.isEmpty())
        text += QStringLiteral("&C") + centre;
    if (!right.isEmpty())
        text += QStringLiteral("&R") + right;
    return text;
}

// Writes the whole sheet in an order that matters in one place: merges come before cells, because
// merging writes the cells of its block itself and would wipe out contents written earlier.
void writeSheet(lxw_workbook *workbook, const Worksheet &sheet)
{
    lxw_worksheet *ws = workbook_add_worksheet(workbook, sheet.Name().toUtf8().constData());
    if (!ws)
        failSave(QStringLiteral("The workbook could not take the sheet \"%1\".").arg(sheet.Name()));
    Formats formats(workbook, sheet);

    // Columns: every column of the sheet carries the sheet's font; one entry per column that has
    // a width or a format of its own, the rest in one span after the last of them.
    const QList<int> sized = sheet.SizedColumns();
    const QList<int> formatted = sheet.FormattedColumns();
    // A column may have both a width and a format, so the joined list is sorted and freed of
    // duplicates; the loop below needs it rising to find the gaps.
    QList<int> columns = sized + formatted;
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    int previous = 0;
    // Gives a stretch of columns without settings the default width and the sheet's font. An empty
    // stretch, as between two neighbouring columns, is skipped.
    const auto span = [&](int first, int last) {
        if (first <= last)
            check(worksheet_set_column(ws, lxw_col_t(first - 1), lxw_col_t(last - 1), LXW_DEF_COL_WIDTH,
                                       formats.get(CellFormat())),
                  "columns");
    };
    // With columns 2 and 5 in the list the calls cover 1, 2, 3 to 4, 5, and then 6 to the last
    // column.
    for (const int column : std::as_const(columns)) {
        span(previous + 1, column - 1);
        // A column may be listed for its format alone or its width alone; the missing one takes
        // the default.
        const double width = sheet.ColumnWidth(column).value_or(LXW_DEF_COL_WIDTH);
        check(worksheet_set_column(ws, lxw_col_t(column - 1), lxw_col_t(column - 1), width,
                                   formats.get(sheet.ColumnFormat(column).value_or(CellFormat()))),
              "column");
        previous = column;
    }
    span(previous + 1, kMaxColumns);

    // The height can be taken without a test, since the rows listed are the very keys of the
    // stored heights. A null format leaves the cells' looks alone.
    for (const int row : sheet.SizedRows())
        check(worksheet_set_row(ws, lxw_row_t(row - 1), *sheet.RowHeight(row), nullptr), "row height");

    // The block is merged with an empty text and the look of its top-left cell; the contents
    // follow with the cells.
    for (const CellRange &m : sheet.Merges())
        check(worksheet_merge_range(ws, lxw_row_t(m.firstRow - 1), lxw_col_t(m.firstColumn - 1),
                                    lxw_row_t(m.lastRow - 1), lxw_col_t(m.lastColumn - 1), "",
                                    formats.get(sheet.Format(m.firstRow, m.firstColumn))),
              "merged cells");
    // The sheet shares its looks among its cells; each becomes one libxlsxwriter format.
    std::vector<lxw_format *> byLook;
    sheet.ForEachCell([&](int row, int column, const CellContent *content, FormatId look) {
        // The list is indexed by the sheet's look number and grows as higher numbers turn up. A
        // null entry is a look not yet met, so Formats is asked once for each look instead of once
        // for each cell.
        if (look >= byLook.size())
            byLook.resize(look + 1, nullptr);
        if (!byLook[look])
            byLook[look] = formats.get(sheet.FormatOf(look));
        // No content means a cell that has only a look, written blank to keep its borders and
        // fill.
        if (content)
            writeCell(ws, row, column, *content, byLook[look]);
        else
            check(worksheet_write_blank(ws, lxw_row_t(row - 1), lxw_col_t(column - 1), byLook[look]), "blank cell");
    });
    // A merge's top-left cell with nothing in it stays blank rather than an empty text.
    for (const CellRange &m : sheet.Merges())
        if (!sheet.HasCell(m.firstRow, m.firstColumn))
            check(worksheet_write_blank(ws, lxw_row_t(m.firstRow - 1), lxw_col_t(m.firstColumn - 1),
                                        formats.get(sheet.Format(m.firstRow, m.firstColumn))),
                  "merged cells");

    if (auto rows = sheet.PrintTitleRows())
        check(worksheet_repeat_rows(ws, lxw_row_t(rows->first - 1), lxw_row_t(rows->second - 1)), "print titles");
    if (auto cols = sheet.PrintTitleColumns())
        check(worksheet_repeat_columns(ws, lxw_col_t(cols->first - 1), lxw_col_t(cols->second - 1)), "print titles");
    // The pair is the first cell that scrolls: row 2, column 1 is passed as 1 and 0 and keeps row
    // 1 in place.
    if (auto frozen = sheet.FrozenAt())
        worksheet_freeze_panes(ws, lxw_row_t(frozen->first - 1), lxw_col_t(frozen->second - 1));
    if (auto s = sheet.Selection())
        worksheet_set_selection(ws, lxw_row_t(s->firstRow - 1), lxw_col_t(s->firstColumn - 1),
                                lxw_row_t(s->lastRow - 1), lxw_col_t(s->lastColumn - 1));

    // The range is the full grid of an xlsx sheet, so the green marks on numbers kept as text stay
    // away everywhere.
    if (sheet.IgnoresNumbersAsText())
        check(worksheet_ignore_errors(ws, LXW_IGNORE_NUMBER_STORED_AS_TEXT, "A1:XFD1048576"), "error checks");

    const PageSetup &page = sheet.Page();
    if (page.orientation == kLandscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    // The library takes a single byte here. Without the clamp 256 would wrap round to 0.
    worksheet_set_paper(ws, uint8_t(std::clamp(page.paperSize, 0, 255)));
    worksheet_set_margins(ws, page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin);
    lxw_header_footer_options header{};
    // A margin of zero or less counts as not set and becomes 0.3 inch, as for the footer below.
    header.margin = page.headerMargin > 0 ? page.headerMargin : 0.3;
    const QString headerLine = headerText(page.leftHeader, page.centerHeader, page.rightHeader);
    if (!headerLine.isEmpty())
        check(worksheet_set_header_opt(ws, headerLine.toUtf8().constData(), &header), "header");
    lxw_header_footer_options footer{};
    footer.margin = page.footerMargin > 0 ? page.footerMargin : 0.3;
    const QString footerLine = headerText(page.leftFooter, page.centerFooter, page.rightFooter);
    if (!footerLine.isEmpty())
        check(worksheet_set_footer_opt(ws, footerLine.toUtf8().constData(), &footer), "footer");
    // Gridlines show on the screen either way; the setting only decides about paper.
    worksheet_gridlines(ws, page.printGridlines ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
    if (page.printHeadings)
        worksheet_print_row_col_headers(ws);
    if (page.centerHorizontally)
        worksheet_center_horizontally(ws);
    if (page.centerVertically)
        worksheet_center_vertically(ws);
    if (page.order == kOverThenDown)
        worksheet_print_across(ws);
    // Zero or less leaves the numbering to the program that prints. The upper limit keeps the
    // number within 16 bits.
    if (page.firstPageNumber > 0)
        worksheet_set_start_page(ws, uint16_t(std::min(page.firstPageNumber, 65535)));
    // Only 10 to 400 per cent is a valid print scale, so a zoom of 0 becomes 10 and 500 becomes
    // 400.
    worksheet_set_print_scale(ws, uint16_t(std::clamp(page.zoom, 10, 400)));
}

// The user's file mode mask, read without setting it (the kernel says it in /proc since Linux
// 4.7); otherwise set and set back at once.
mode_t userUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // The line holds the mask in octal after the six characters of "Umask:", so 0022 must be
        // read in base 8.
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

void SaveWorkbook(const Worksheet &sheet, const QString &path)
{
    // A path that is empty or ends in a slash has no file name and is refused before a file is
    // made.
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        failSave(QStringLiteral("No file name was given for the workbook."));
    // The temporary file lies in the target's own folder because rename() works only within one
    // file system. As long as auto-remove is on, each way out by an exception deletes it.
    QTemporaryFile temporary(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".saving-XXXXXX")));
    if (!temporary.open())
        failSave(QStringLiteral("The workbook %1 could not be written: %2")
                 .arg(QDir::toNativeSeparators(path), temporary.errorString()));
    // Only the unique name is wanted: closing keeps the file on disk, and the library opens it
    // again by name.
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    lxw_workbook_options options{};
    lxw_workbook *workbook = workbook_new_opt(temporaryName.constData(), &options);
    if (!workbook)
        failSave(QStringLiteral("The workbook %1 could not be started.").arg(QDir::toNativeSeparators(path)));
    // The library's workbook is freed by workbook_close alone, so a failure while filling it must
    // close it too. Its result is ignored there, as the first error is the one to report.
    try {
        writeSheet(workbook, sheet);
    } catch (...) {
        workbook_close(workbook);
        throw;
    }
    // The file is put together and written during this close, so a full disk shows up here rather
    // than in the calls before. The workbook must not be used afterwards.
    check(workbook_close(workbook), "saving");
    // The temporary file is made readable by its owner only; the workbook is a file the user
    // saved, open to whom the user's umask lets in, as the text files of a run are.
    if (::chmod(temporaryName.constData(), 0666 & ~userUmask()) != 0)
        failSave(QStringLiteral("The workbook %1 could not be given its permissions.").arg(QDir::toNativeSeparators(path)));
    // rename() replaces the old file in one step.
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        failSave(QStringLiteral("The workbook could not be saved as %1.").arg(QDir::toNativeSeparators(path)));
    // The temporary name is gone after the rename, so the destructor must not try to delete a file
    // under it.
    temporary.setAutoRemove(false);
}

} // namespace Corbalt::Sheet
