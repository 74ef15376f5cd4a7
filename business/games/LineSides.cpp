/*
 * Turns spread texts from the home side to the away side and compares spreads by value. One
 * anchored pattern decides for both jobs what counts as a number: a text it refuses is left
 * unturned by SideSpread and has no value in SpreadValue, except "PICK", which is caught before
 * the pattern.
 */
#include "business/games/LineSides.h"

#include <QRegularExpression>

namespace Corbalt::LineSides {

namespace {

// A spread as the lines store it: an optional sign, digits with at most one decimal point.
const QRegularExpression &signedNumber()
{
    // Group 1 is the sign, empty when none is written, and group 2 the digits. "3." and ".5"
    // match, a lone "." does not.
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d+(?:\\.\\d*)?|\\.\\d+)$"));
    return pattern;
}

bool isZero(const QString &digits)
{
    for (const QChar c : digits) {
        if (c != QLatin1Char('0') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

} // namespace

QString SideSpread(const QString &homeLine, bool bAwaySide)
{
    const QString line = homeLine.trimmed();
    if (!bAwaySide)
        return line;
    const QRegularExpressionMatch match = signedNumber().match(line);
    if (!match.hasMatch())
        return line;
    const QString digits = match.captured(2);
    // Zero comes back without its sign, so "-0.0" gives "0.0" and not "+0.0".
    if (isZero(digits))
        return digits;
    // The text is turned, not recomputed, so "3.50" keeps its digits.
    return (match.captured(1) == QLatin1String("-") ? QStringLiteral("+") : QStringLiteral("-")) + digits;
}

QString TeamSpread(const QString &homeLine, qint32 lTeamID, qint32 lAwayTeamID)
{
    return SideSpread(homeLine, lTeamID == lAwayTeamID);
}

std::optional<double> SpreadValue(const QString &spread)
{
    const QString text = spread.trimmed();
    if (text.compare(QLatin1String("PICK"), Qt::CaseInsensitive) == 0)
        return 0.0;
    const QRegularExpressionMatch match = signedNumber().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(2);
    if (digits.startsWith(QLatin1Char('.')))
        digits.prepend(QLatin1Char('0'));
    const double magnitude = digits.toDouble();
    return match.captured(1) == QLatin1String("-") ? -magnitude : magnitude;
}

bool SameSpread(const QString &a, const QString &b)
{
    const std::optional<double> x = SpreadValue(a);
    const std::optional<double> y = SpreadValue(b);
    if (x && y)
        return *x == *y;
    // Just one of the two is a number here, so "OFF" never equals "0".
    if (x || y)
        return false;
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace Corbalt::LineSides
