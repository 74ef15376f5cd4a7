/*
 * Records printed text in a list with its page, position and font, moving the position by
 * fixed-pitch metrics, so that a test can read the result back. Print, TabTo, NewPage and EndDoc
 * first ask MaybeFail, which throws before they change the position, page or list.
 */
#include "RecordingSurface.h"

#include <QMap>

#include <algorithm>
#include <stdexcept>

namespace Corbalt::Printing {

double RecordingSurface::TextWidth(const QString &text) const
{
    qsizetype widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, line.size());
    // At 10 points a character is 120 twips wide, so "ab\nabcd" measures 4 * 120 = 480.
    return widest * CharWidth();
}

double RecordingSurface::TextHeight(const QString &text) const
{
    return (text.count(u'\n') + 1) * LineHeight();
}

void RecordingSurface::Print(const QString &text, bool endLine)
{
    MaybeFail("Print");
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            m_x = 0;
            m_y += LineHeight();
        }
        if (!lines[i].isEmpty())
            m_items.append({m_page, m_x, m_y, lines[i], m_fontName, m_fontSize, m_bold, m_underline});
        m_x += lines[i].size() * CharWidth();
    }
    if (endLine) {
        m_x = 0;
        m_y += LineHeight();
    }
}

void RecordingSurface::TabTo(int column)
{
    MaybeFail("TabTo");
    const double target = (std::max(column, 1) - 1) * CharWidth();
    if (target < m_x) {
        m_y += LineHeight();
    }
    m_x = target;
}

void RecordingSurface::NewPage()
{
    MaybeFail("NewPage");
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void RecordingSurface::EndDoc()
{
    MaybeFail("EndDoc");
    m_ended = true;
}

void RecordingSurface::FailOn(const QString &operation, const QString &description)
{
    // One failure is held at a time; a second call replaces the first.
    m_failOn = operation;
    m_failDescription = description;
}

QStringList RecordingSurface::Lines(int page) const
{
    // The map sorts by y, so lines come out top to bottom; pieces with exactly equal y join in
    // printing order, not by x.
    QMap<double, QString> byY;
    for (const Item &item : m_items)
        if (item.page == page)
            byY[item.y] += item.text;
    return byY.values();
}

void RecordingSurface::MaybeFail(const char *operation)
{
    if (m_failOn == QLatin1String(operation)) {
        // Cleared before the throw, so the failure happens once and the next call goes through.
        m_failOn.clear();
        throw std::runtime_error(m_failDescription.toStdString());
    }
}

} // namespace Corbalt::Printing
