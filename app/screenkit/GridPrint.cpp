/*
 * Turns a grid into plain rows of text and lays them out on a print surface, on a printer or in a
 * preview. The rows are printed twice with the same code: first on a surface that only measures,
 * to learn the number of pages, then on the real one with that number in the footer. CPrint drives
 * the pages, headers and footers, and calls back for the column headings when it starts a new
 * page. The font state is shared by both passes, because the measuring surface sets its fonts on
 * the real one.
 */
#include "app/screenkit/GridPrint.h"

#include "common/Clock.h"
#include "common/PromptService.h"
#include "platform/grid/DataGrid.h"
#include "printing/print/PainterSurface.h"

#include <QAbstractItemModel>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

namespace Corbalt::ScreenKit {

using Printing::CPrint;
using Printing::PrintSurface;

namespace {

// Room between two printed columns, in twips.
constexpr double kCellGap = 90;

// A surface that measures with another one and prints nothing: the first pass that counts the
// pages for "\P". Its position follows text as a printed page's would.
class CountingSurface final : public PrintSurface
{
public:
    explicit CountingSurface(PrintSurface &measure) // not owned
        : m_measure(measure)
    {
    }
    double CurrentX() const override { return m_x; }
    double CurrentY() const override { return m_y; }
    void SetCurrentX(double x) override { m_x = x; }
    void SetCurrentY(double y) override { m_y = y; }
    QString FontName() const override { return m_measure.FontName(); }
    double FontSize() const override { return m_measure.FontSize(); }
    bool FontBold() const override { return m_measure.FontBold(); }
    bool FontUnderline() const override { return m_measure.FontUnderline(); }
    // The font setters act on the real surface, because its text measures depend on the current
    // font. The real pass sets its own fonts again through CPrint.
    void SetFontName(const QString &name) override { m_measure.SetFontName(name); }
    void SetFontSize(double points) override { m_measure.SetFontSize(points); }
    void SetFontBold(bool bold) override { m_measure.SetFontBold(bold); }
    void SetFontUnderline(bool underline) override { m_measure.SetFontUnderline(underline); }
    // Not passed on: the counting pass measures the page as the real surface already has it.
    void SetOrientation(int) override {}
    int Page() const override { return m_page; }
    double PageWidth() const override { return m_measure.PageWidth(); }
    double PageHeight() const override { return m_measure.PageHeight(); }
    double PrintableLeft() const override { return m_measure.PrintableLeft(); }
    double PrintableWidth() const override { return m_measure.PrintableWidth(); }
    double PrintableHeight() const override { return m_measure.PrintableHeight(); }
    double TextWidth(const QString &text) const override { return m_measure.TextWidth(text); }
    double TextHeight(const QString &text) const override { return m_measure.TextHeight(text); }
    void Print(const QString &text, bool endLine) override
    {
        const double line = m_measure.TextHeight(QString());
        // "a\r\nb" gives two lines: the position drops by one line height, starts again at 0 and
        // ends at the width of "b".
        const QStringList lines = QString(text).remove(u'\r').split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                m_x = 0;
                m_y += line;
            }
            m_x += m_measure.TextWidth(lines[i]);
        }
        if (endLine) {
            m_x = 0;
            m_y += line;
        }
    }
    void TabTo(int column) override
    {
        // Columns count from 1 and are as wide as a "0", so column 5 lies four digit widths from
        // the left. A target behind the current position moves to the next line first.
        const double target = (std::max(column, 1) - 1) * m_measure.TextWidth(QStringLiteral("0"));
        if (target < m_x)
            m_y += m_measure.TextHeight(QString());
        m_x = target;
    }
    void NewPage() override
    {
        ++m_page;
        m_x = 0;
        m_y = 0;
    }
    // EndDoc and Abort stay empty so that the counting pass leaves the real document open for the
    // second pass.
    void EndDoc() override {}
    void Abort() override {}

private:
    PrintSurface &m_measure;
    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
};

QString flatText(const QString &text)
{
    // The pair "\r\n" stands first in the pattern, so it becomes one blank and not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\t\r\n]"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

// The text cut to the width, "..." marking the cut.
QString fitted(const PrintSurface &surface, const QString &text, double width)
{
    if (surface.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    qsizetype low = 0;
    qsizetype high = text.size();
    // Searches by halves for the longest beginning that fits together with the dots. The + 1
    // rounds the middle up: with low 3 and high 4 it tries 4, whereas rounding down would try 3
    // again and never end.
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (surface.TextWidth(text.left(middle) + dots) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // Not even one character fits beside the dots, so the cell stays blank.
    return low == 0 ? QString() : text.left(low) + dots;
}

// Lays the rows out on a surface; the footer's page count is already in info.
class GridPage
{
public:
    GridPage(const GridPrintRows &rows, const GridPrintInfo &info, PrintSurface &surface)
        : m_rows(rows)
        , m_info(info)
        , m_surface(surface)
    {
        double total = 0;
        for (int width : rows.widths)
            total += std::max(width, 0) + kCellGap;
        const double room = surface.PrintableWidth();
        // Columns are narrowed but never widened. Three columns of 3600 need 3 * 3690 = 11070; in
        // a room of 10800 the scale is about 0.976, which gives columns of about 3512 and gaps of
        // about 88.
        const double scale = total > room && total > 0 ? room / total : 1.0;
        double x = surface.PrintableLeft();
        for (int width : rows.widths) {
            m_lefts << x;
            m_widths << std::max(width, 0) * scale;
            x += (std::max(width, 0) + kCellGap) * scale;
        }
    }

    void PrintLine(CPrint &print, const QStringList &cells, bool headings)
    {
        // Room is asked for before the fonts and y are read, because a page change moves the
        // position and can print the headings through a nested PrintLine. That nested call puts
        // back the fonts it found.
        print.IsThereEnoughRoom(QStringLiteral(" "), 1);
        const bool bold = m_surface.FontBold();
        const bool underline = m_surface.FontUnderline();
        m_surface.SetFontBold(headings);
        m_surface.SetFontUnderline(headings);
        const double y = m_surface.CurrentY();
        for (int c = 0; c < m_lefts.size(); ++c) {
            const QString text = fitted(m_surface, flatText(cells.value(c)), m_widths[c]);
            double x = m_lefts[c];
            const Qt::Alignment alignment = m_rows.alignments.value(c);
            // In a column at 1000 with a width of 800, a text 300 wide starts at 1500 when
            // right-aligned and at 1250 when centred.
            if (alignment & Qt::AlignRight)
                x += m_widths[c] - m_surface.TextWidth(text);
            else if (alignment & Qt::AlignHCenter)
                x += (m_widths[c] - m_surface.TextWidth(text)) / 2;
            // Set again for each cell, so that a cell does not depend on where the one before left
            // the position.
            m_surface.SetCurrentY(y);
            m_surface.SetCurrentX(x);
            m_surface.Print(text, false);
        }
        // One line end serves the whole row, made while the row's own font still sets the line
        // height.
        m_surface.SetCurrentY(y);
        m_surface.Print(QString(), true);
        m_surface.SetFontBold(bold);
        m_surface.SetFontUnderline(underline);
    }

    int Print(const QString &footer, int orientation)
    {
        CPrint print(m_surface);
        // 0 means no choice and leaves the orientation to CPrint.
        if (orientation != 0)
            print.SetOrientation(orientation);
        print.SetFontName(m_info.fontName);
        print.SetFontSize(m_info.fontSize);
        print.SetHeader(m_info.pageHeader);
        print.SetHeaderStyle(m_info.pageHeaderStyle);
        print.SetHeaderFontName(m_info.fontName);
        print.SetHeaderFontSize(m_info.fontSize + 3);
        print.SetFooter(footer);
        print.SetFooterStyle(CPrint::fsCenter);
        print.SetFooterFontName(m_info.fontName);
        print.SetFooterFontSize(m_info.fontSize);
        // Connected before printing starts, so no page change is missed. The lambda refers to the
        // local print object, which is also its context, so the connection ends with it.
        if (m_info.repeatColumnHeaders)
            QObject::connect(&print, &CPrint::NewPageGenerated, &print,
                             [this, &print] { PrintLine(print, m_rows.headings, true); });
        print.InitializePrint(true);
        // The headings open the table by this direct call, also when they are not repeated.
        PrintLine(print, m_rows.headings, true);
        for (const QStringList &row : m_rows.rows)
            PrintLine(print, row, false);
        // Read before EndDoc, while the last page is still the current one.
        const int pages = m_surface.Page();
        print.EndDoc();
        return pages;
    }

private:
    const GridPrintRows &m_rows;
    const GridPrintInfo &m_info;
    PrintSurface &m_surface;
    QList<double> m_lefts;
    QList<double> m_widths;
};

QString footerText(const QString &footer, int pages)
{
    // CPrint numbers the page itself; the count is known from the first pass.
    QString text = footer;
    // The replacement respects case, which keeps the two marks apart: with 3 pages, "Page \p of
    // \P" becomes "Page %Page% of 3".
    text.replace(QStringLiteral("\\p"), QStringLiteral("%Page%"));
    text.replace(QStringLiteral("\\P"), QString::number(pages));
    return text;
}

int printRows(const GridPrintRows &rows, const GridPrintInfo &info, PrintSurface &surface, int orientation)
{
    CountingSurface counting(surface);
    // The count is not yet known, so the first footer carries 1. Both passes must get the same
    // rows, settings and orientation, or their pages could break at different places and the count
    // would be wrong.
    const int pages = GridPage(rows, info, counting).Print(footerText(info.pageFooter, 1), orientation);
    return GridPage(rows, info, surface).Print(footerText(info.pageFooter, pages), orientation);
}

} // namespace

GridPrintRows GridRowsToPrint(const Platform::DataGrid &grid)
{
    GridPrintRows rows;
    // Headings, widths, alignments and the cells of each row are filled in this one column order,
    // since the printing matches them by position.
    const QList<int> columns = grid.ShownColumns();
    for (const int c : columns) {
        rows.headings << grid.ColumnCaption(c);
        const int width = grid.ColumnWidth(c);
        // A column without a positive width gets 1440 twips, one inch.
        rows.widths << (width > 0 ? width : 1440);
        rows.alignments << grid.ColumnAlignment(c);
    }
    QList<int> shown = grid.SelectedRows();
    if (shown.size() < 2) {
        shown.clear();
        for (int row = 0; row < grid.RowCount(); ++row)
            shown << row;
    }
    const QAbstractItemModel *model = grid.view()->model();
    for (int row : std::as_const(shown)) {
        QStringList cells;
        for (int c : std::as_const(columns))
            cells << model->index(row, c).data(Qt::DisplayRole).toString();
        rows.rows << cells;
    }
    return rows;
}

QString PrintedAt()
{
    // The C locale keeps the form and the AM/PM marks the same whatever the user's regional
    // settings.
    return QLocale::c().toString(Clock::Now(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

int PrintGridRows(const GridPrintRows &rows, const GridPrintInfo &info, PrintSurface &surface)
{
    return printRows(rows, info, surface, 0);
}

int PrintGridRows(const GridPrintRows &rows, const GridPrintInfo &info, QPrinter &printer)
{
    // CPrint starts in portrait; the page setup's choice is given back to it.
    const int orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? CPrint::oLandscape
                                                                                         : CPrint::oPortrait;
    // The orientation is read from the printer above, and this one surface then serves both the
    // counting and the printing pass.
    Printing::PainterSurface surface(printer);
    return printRows(rows, info, surface, orientation);
}

bool ShowPageSetupDialog(QPrinter &printer, QWidget *parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<QPrintPreviewDialog> GridPreviewDialog(const GridPrintRows &rows, const GridPrintInfo &info,
                                                       QWidget *parent)
{
    auto preview = std::make_unique<QPrintPreviewDialog>(parent);
    preview->setWindowTitle(info.previewCaption);
    // Runs whenever the preview needs its pages and again when the user prints, each time for the
    // printer it is given, so a page turned in the preview is laid out and counted afresh. The
    // copies keep the data valid after this function returns.
    QObject::connect(preview.get(), &QPrintPreviewDialog::paintRequested, preview.get(), [rows, info](QPrinter *target) {
        try {
            PrintGridRows(rows, info, *target);
        } catch (const CorbaltError &e) {
            // Shown here because an exception must not travel out through Qt's signal and event
            // handling.
            ShowError(e);
        }
    });
    // The preview widget is a child the dialog made itself; if it is not found, the dialog keeps
    // its own zoom. A previewInitZoom of 150 becomes the factor 1.5.
    if (auto *widget = preview->findChild<QPrintPreviewWidget *>()) {
        widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widget->setZoomFactor(info.previewInitZoom / 100.0);
    }
    if (info.previewMaximize)
        preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
    return preview;
}

void PreviewGridRows(const GridPrintRows &rows, const GridPrintInfo &info, QWidget *parent, const PreviewOpener &open)
{
    // The window is destroyed when this function returns, so open must not come back before the
    // user is done with it, as exec does not.
    const std::unique_ptr<QPrintPreviewDialog> preview = GridPreviewDialog(rows, info, parent);
    if (open)
        open(*preview);
    else
        preview->exec();
}

} // namespace Corbalt::ScreenKit
