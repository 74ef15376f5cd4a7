/*
 * Steps through a page's text by searching for markers, cutting off the front and reading values
 * that end at a marker. Positions count from 1, so each use as a string index subtracts 1.
 */
#include "business/weblines/TextWalk.h"

#include "common/Conversion.h"
#include "common/RuntimeErrors.h"

#include <cmath>

namespace Corbalt {

qsizetype TextWalk::Find(const QString &marker)
{
    // A failed search gives -1, which becomes 0, the not-found position.
    m_position = m_text.indexOf(marker) + 1;
    return m_position;
}

void TextWalk::CutPast(const QString &marker)
{
    Find(marker);
    if (m_position > 0)
        m_text = m_text.mid(m_position - 1 + marker.size());
    else
        m_text = m_text.mid(std::max<qsizetype>(marker.size() - 1, 0));
}

QString TextWalk::ValueBefore(const QString &end)
{
    return ValueBeforePosition(Find(end));
}

QString TextWalk::ValueBeforePosition(qsizetype position)
{
    m_position = position;
    if (position < 1 || position > m_text.size())
        RuntimeError::Raise(RuntimeError::InvalidProcedureCall, QStringLiteral("TextWalk"));
    // The last '>' at or before P: a marker that begins with '>' gives an empty value.
    const qsizetype tagEnd = m_text.lastIndexOf(u'>', position - 1);
    // In "<b>12</b>" the end marker "</b>" is at position 6 and the last ">" at index 2, so two
    // characters from index 3 give "12".
    const qsizetype start = tagEnd < 0 ? 0 : tagEnd + 1;
    return start >= position - 1 ? QString() : m_text.mid(start, position - 1 - start);
}

QString TextWalk::OffRule(const QString &value)
{
    static const QString fourBlanks = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
    if (value == u"-" || value.isEmpty() || value.endsWith(fourBlanks))
        return QStringLiteral("OFF");
    return value;
}

long long TextWalk::CellNumber(const QString &cell)
{
    // The fraction is cut toward zero, not rounded.
    return static_cast<long long>(std::trunc(Conv::Val(cell)));
}

} // namespace Corbalt
