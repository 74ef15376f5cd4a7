/*
 * Composes the what() text once at construction, in UTF-8 with the number as eight hex digits;
 * withSource goes through the same constructor, so the copy's text names the new source.
 */
#include "common/CorbaltError.h"

namespace Corbalt {

CorbaltError::CorbaltError(std::uint32_t number, QString source, QString description)
    : m_number(number)
    , m_source(std::move(source))
    , m_description(std::move(description))
{
    m_what = QStringLiteral("%1 (0x%2): %3")
                 .arg(m_source)
                 .arg(m_number, 8, 16, QLatin1Char('0'))
                 .arg(m_description)
                 .toUtf8();
}

CorbaltError CorbaltError::withSource(const QString &source) const
{
    return CorbaltError(m_number, source, m_description);
}

} // namespace Corbalt
