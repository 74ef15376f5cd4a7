#include "platform/pickcontrols/AmountText.h"

#include <QRegularExpression>

namespace Corbalt::Platform {

QString PlainAmount(const QString &text, bool *ok)
{
    // Groups of three after the first group, or no separators at all; a bare ".5" is a number too.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\$?\s*((\d{1,3}(,\d{3})+)|\d{1,12}|(?=\.\d))(\.\d{0,2})?$)"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        if (ok)
            *ok = true;
        return QString();
    }
    const QRegularExpressionMatch match = pattern.match(trimmed);
    QString plain;
    if (match.hasMatch()) {
        plain = trimmed;
        plain.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
        const qsizetype point = plain.indexOf(QLatin1Char('.'));
        if ((point < 0 ? plain.size() : point) > 12)
            plain.clear(); // grouped digits beyond what money holds
    }
    if (ok)
        *ok = !plain.isEmpty();
    return plain;
}

} // namespace Corbalt::Platform
