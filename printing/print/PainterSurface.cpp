/*
 * Collects text at positions in twips as pieces kept page by page, then paints them in one run at
 * the end. Print and TabTo move a shared position and measure with the current font at the
 * printer's resolution; Print also stores each piece with its font and device position in the
 * current sheet. NewPage starts the next sheet, and EndDoc replays the sheets in order through a
 * painter. After EndDoc or Abort, further printing or a new page throws.
 */
#include "PainterSurface.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corbalt::Printing {

namespace {
constexpr double kTwipsPerInch = 1440.0;
}

PainterSurface::PainterSurface(QPrinter &printer) : m_printer(printer)
{
    SetFontName(QStringLiteral("Arial"));
    SetFontSize(10);
}

PainterSurface::~PainterSurface() = default;

QString PainterSurface::PrintFamily(const QString &fontName)
{
    // Trimming and ignoring case let " arial " match as well; a name outside the table is passed
    // on trimmed.
    const QString name = fontName.trimmed();
    if (name.compare(u"Arial", Qt::CaseInsensitive) == 0 || name.compare(u"MS Sans Serif", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (name.compare(u"Courier New", Qt::CaseInsensitive) == 0 || name.compare(u"Courier", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    if (name.compare(u"Times New Roman", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    return name;
}

void PainterSurface::SetFontName(const QString &name)
{
    // The name is kept as given, so FontName still returns "Arial" while the font itself uses the
    // mapped family.
    m_fontName = name;
    m_font.setFamily(PrintFamily(name));
}

void PainterSurface::SetFontSize(double points)
{
    // Qt needs a point size above zero; a zero or negative one leaves the former size in place.
    if (points > 0)
        m_font.setPointSizeF(points);
}

void PainterSurface::SetOrientation(int orientation)
{
    // Before the first page this sets the document; later it applies from the next page.
    m_printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

double PainterSurface::ToTwips(double device) const
{
    // At 600 dots per inch, 300 pixels become 300 * 1440 / 600 = 720 twips, half an inch.
    return device * kTwipsPerInch / m_printer.resolution();
}

double PainterSurface::ToDevice(double twips) const
{
    return twips * m_printer.resolution() / kTwipsPerInch;
}

double PainterSurface::PageWidth() const
{
    return ToTwips(m_printer.pageLayout().fullRectPixels(m_printer.resolution()).width());
}

double PainterSurface::PageHeight() const
{
    return ToTwips(m_printer.pageLayout().fullRectPixels(m_printer.resolution()).height());
}

double PainterSurface::PrintableWidth() const
{
    return ToTwips(m_printer.pageLayout().paintRectPixels(m_printer.resolution()).width());
}

double PainterSurface::PrintableHeight() const
{
    return ToTwips(m_printer.pageLayout().paintRectPixels(m_printer.resolution()).height());
}

double PainterSurface::TextWidth(const QString &text) const
{
    const QFontMetricsF metrics(m_font, &m_printer);
    double widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return ToTwips(widest);
}

double PainterSurface::LineHeight() const
{
    return ToTwips(QFontMetricsF(m_font, &m_printer).lineSpacing());
}

double PainterSurface::TextHeight(const QString &text) const
{
    return (text.count(u'\n') + 1) * LineHeight();
}

PainterSurface::Sheet &PainterSurface::CurrentSheet()
{
    if (m_ended)
        throw std::runtime_error("The printed document has already ended.");
    if (m_sheets.isEmpty()) {
        // A file that cannot be written is found at the first text, as a printer that started
        // at once would find it, not at the end where page printing ignores failures.
        const QString file = m_printer.outputFileName();
        if (!file.isEmpty()) {
            const QFileInfo info(file);
            // A file already there must itself be writable; for one yet to be made, its folder
            // must be.
            if (info.exists() ? !info.isWritable() : !QFileInfo(info.absolutePath()).isWritable())
                throw std::runtime_error("The printer could not be started.");
        }
    }
    // With no sheet yet and m_page at 1, one is added; once NewPage has raised m_page to 2, a
    // second follows.
    while (m_sheets.size() < m_page)
        m_sheets.append(Sheet{m_printer.pageLayout().orientation(), {}});
    return m_sheets.last();
}

void PainterSurface::Print(const QString &text, bool endLine)
{
    Sheet &sheet = CurrentSheet();
    const QFontMetricsF metrics(m_font, &m_printer);
    const double lineHeight = LineHeight();
    // Dropping carriage returns makes a CR LF pair count as one line break.
    const QStringList lines = QString(text).remove(u'\r').split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            m_x = 0;
            m_y += lineHeight;
        }
        // m_y is the top of the line but drawText wants the baseline, so the ascent is added. An
        // empty line stores nothing yet still takes its height.
        if (!lines[i].isEmpty())
            sheet.inks.append({m_font, QPointF(ToDevice(m_x), ToDevice(m_y) + metrics.ascent()), lines[i]});
        m_x += ToTwips(metrics.horizontalAdvance(lines[i]));
    }
    if (endLine) {
        m_x = 0;
        m_y += lineHeight;
    }
}

void PainterSurface::TabTo(int column)
{
    const double average = ToTwips(QFontMetricsF(m_font, &m_printer).averageCharWidth());
    // With an average width of 100 twips, column 11 lies at 10 * 100 = 1000; from an x of 1200 it
    // is taken one line lower.
    const double target = (std::max(column, 1) - 1) * average;
    if (target < m_x)
        m_y += LineHeight();
    m_x = target;
}

void PainterSurface::NewPage()
{
    // Called before the page number and position change, so a throw here leaves both as they were.
    CurrentSheet();
    ++m_page;
    m_x = 0;
    m_y = 0;
    // Starts the sheet at once, which fixes its orientation now and not at its first text.
    CurrentSheet();
}

void PainterSurface::EndDoc()
{
    // Gives a document without text one blank sheet, so sheets.first() below has an element.
    CurrentSheet();
    // Set before painting, so after a failed run a second call throws instead of printing again.
    m_ended = true;
    const QList<Sheet> sheets = std::exchange(m_sheets, {});
    // The first page takes its layout when the painter begins, and later pages when newPage is
    // called, so each orientation is set just before.
    m_printer.setPageOrientation(sheets.first().orientation);
    QPainter painter;
    if (!painter.begin(&m_printer))
        throw std::runtime_error("The printer could not be started.");
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0) {
            m_printer.setPageOrientation(sheets[i].orientation);
            if (!m_printer.newPage()) {
                painter.end();
                throw std::runtime_error("The printer could not start a new page.");
            }
        }
        for (const Ink &ink : sheets[i].inks) {
            painter.setFont(ink.font);
            painter.drawText(ink.at, ink.text);
        }
    }
    painter.end();
}

void PainterSurface::Abort()
{
    m_sheets.clear();
    m_ended = true;
}

} // namespace Corbalt::Printing
