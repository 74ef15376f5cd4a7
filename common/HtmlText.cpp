/*
 * Escapes text by whole code points rather than UTF-16 units, so a character stored as a surrogate
 * pair becomes one reference, not two.
 */
#include "common/HtmlText.h"


namespace Corbalt::Html {

QString CharacterReference(char32_t codePoint)
{
    return QStringLiteral("&#") + QString::number(quint32(codePoint)) + QLatin1Char(';');
}

QString Escaped(const QString &text, NonAscii nonAscii)
{
    QString out;
    // The spare eighth is only a guess at entity growth; the string still expands when needed.
    out.reserve(text.size() + text.size() / 8);
    // toUcs4 gives U+FFFD for a lone surrogate.
    for (const char32_t c : text.toUcs4()) {
        switch (c) {
        case U'&':
            out += QStringLiteral("&amp;");
            break;
        case U'<':
            out += QStringLiteral("&lt;");
            break;
        case U'>':
            out += QStringLiteral("&gt;");
            break;
        case U'"':
            out += QStringLiteral("&quot;");
            break;
        default:
            // ASCII is copied in both modes, single quotes included.
            if (c < 0x80 || nonAscii == NonAscii::AsIs)
                out += QString::fromUcs4(&c, 1);
            else
                out += CharacterReference(c);
        }
    }
    return out;
}

} // namespace Corbalt::Html
