/*
 * Offers the hand-set difference to Eastern time as list entries and turns an entry into the short
 * signed number that is stored, and back. Entries builds the fixed list, EntryText goes from
 * stored value to entry, and StoredValue goes the other way. Both conversions depend on the exact
 * wording the list is built with, so all three must change together. HelpText stands apart and
 * only composes a message.
 */
#include "app/shell/TimeZoneChoice.h"

#include "common/Conversion.h"
#include "common/LineBreak.h"

#include <cmath>

namespace Corbalt::Shell::TimeZoneChoice {

namespace {

QString entry(double hours, const QString &side)
{
    return QString::number(hours, 'f', 1) + (hours == 1.0 ? QStringLiteral(" hour ") : QStringLiteral(" hours ")) +
           side;
}

} // namespace

const QStringList &Entries()
{
    // Built on the first call and kept from then on, so the returned reference stays valid for its
    // callers.
    static const QStringList entries = [] {
        QStringList list{QString(), QStringLiteral("IN")};
        for (const double hours : {1.0, 2.0, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0})
            list << entry(hours, QStringLiteral("behind"));
        for (const double hours : {1.0, 2.0, 3.0, 3.5, 4.0, 4.5, 5.0, 5.5, 6.0, 6.5, 7.0, 8.0, 9.0, 9.5, 10.0, 11.0,
                                   12.0, 13.0})
            list << entry(hours, QStringLiteral("ahead"));
        return list;
    }();
    return entries;
}

QString EntryText(const QString &stored)
{
    const QString value = stored.trimmed();
    if (value.isEmpty())
        return QString();
    if (value == QLatin1String("0"))
        return QStringLiteral("IN");
    const double hours = Conv::Val(value);
    // The absolute value gives "-1.0" the singular as well as "1.0".
    const QString unit = std::fabs(hours) == 1.0 ? QStringLiteral(" hour") : QStringLiteral(" hours");
    // The word replaces the sign: "-3.5" is below zero, mid(1) leaves "3.5", and the result is
    // "3.5 hours behind".
    if (hours <= 0)
        return value.mid(1) + unit + QStringLiteral(" behind");
    return value + unit + QStringLiteral(" ahead");
}

QString StoredValue(const QString &entry)
{
    QString text = entry;
    if (text.isEmpty())
        return QString();
    if (text == QLatin1String("IN"))
        return QStringLiteral("0");
    QString sign;
    if (text.contains(QLatin1String("behind"))) {
        text.remove(QStringLiteral("behind"));
        sign = QStringLiteral("-");
    } else {
        text.remove(QStringLiteral("ahead"));
    }
    // The plural must go first, since removing "hour" first would leave an "s". "3.5 hours behind"
    // ends as "-3.5", "3.5 hours ahead" as plain "3.5".
    text.remove(QStringLiteral("hours"));
    text.remove(QStringLiteral("hour"));
    text.remove(QLatin1Char(' '));
    return sign + text;
}

QString HelpText(const QString &productName)
{
    const QString &crLf = kCrLf;
    QString text =
        QStringLiteral("Based on the operating system you are using, ") + productName +
        QStringLiteral(" may not be able to display game times correctly for your time zone. For example, Windows "
                       "Vista handles time zones differently than Windows XP or 2000. If you notice the game times "
                       "listed in the Lines/Odds, Picks/Wagers, or Scores screen are incorrect, set this field to the "
                       "amount of hours you are ahead or behind the Eastern Time zone.") +
        crLf + crLf + QStringLiteral("For example, ");
    for (const QString &line :
         {QStringLiteral("* If you live in the Pacific Time zone, indicate that you are 3 hours behind the Eastern Time "
                         "zone."),
          QStringLiteral("* If you live in Italy, indicate that you are 6 hours ahead of the Eastern Time zone."),
          QStringLiteral("* If you live in New York, indicate that you are IN the Eastern time zone.")})
        text += crLf + QLatin1Char('\t') + line;
    text += crLf + crLf +
            QStringLiteral("If the game times display properly in Lines/Odds, Picks/Wagers, or Scores screen, then leave "
                           "this field blank.");
    return text;
}

} // namespace Corbalt::Shell::TimeZoneChoice
