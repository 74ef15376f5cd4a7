/*
 * Small pure helpers that turn the text of a line feed into number, date and clock text and move
 * feed times to US Eastern time.
 */
#include "business/weblines/LinesFeedText.h"

#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt::LinesFeed {

QString HalfToDecimal(QString text)
{
    // The dot form joins whole digits directly: "45½" becomes "45.5", while "½" alone becomes
    // ".5".
    return text.replace(QChar(0x00BD), QStringLiteral(".5"));
}

QString BeforeParenthesis(const QString &text)
{
    const qsizetype at = text.indexOf(u'(');
    return at < 0 ? text : text.left(at).trimmed();
}

QString InsideParenthesis(const QString &text)
{
    const qsizetype at = text.indexOf(u'(');
    // Keeps everything after the first "(" and drops each ")"; a text without "(" comes back
    // whole, as in BeforeParenthesis.
    return at < 0 ? text : text.mid(at + 1).remove(u')');
}

QString NumberText(double value, bool leadingZero)
{
    // Negative zero also equals 0, so NegatedText of "0" gives "0" and not "-0".
    if (value == 0)
        return QStringLiteral("0");
    QString text = Variant::Text(value);
    if (!leadingZero) {
        // Without the leading zero, 0.5 reads ".5" and -0.5 reads "-.5"; 10.5 is untouched.
        if (text.startsWith(QLatin1StringView("0.")))
            text.remove(0, 1);
        else if (text.startsWith(QLatin1StringView("-0.")))
            text.remove(1, 1);
    }
    return text;
}

QString NegatedText(const QString &text, bool leadingZero)
{
    return NumberText(-Conv::Val(text), leadingZero);
}

QString DateText(const QString &text)
{
    return Conv::Format(QVariant(text), QStringLiteral("mm/dd/yyyy"));
}

QString ClockText(const QString &text)
{
    return Conv::Format(QVariant(text), QStringLiteral("HH:MM"));
}

QTimeZone EasternZone()
{
    static const QTimeZone eastern(QByteArrayLiteral("America/New_York"));
    return eastern;
}

QDateTime ToEastern(const QDate &date, const QTime &time, const QTimeZone &from)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QTimeZone eastern = EasternZone();
    if (!from.isValid() || !eastern.isValid()) // no zone database: the feed's clock as it is
        return QDateTime(date, time, QTimeZone::utc());
    // The conversion can change the date too: 02:00 UTC in July is 22:00 Eastern on the day
    // before.
    return QDateTime(date, time, from).toTimeZone(eastern);
}

} // namespace Corbalt::LinesFeed
