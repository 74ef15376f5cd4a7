/*
 * Turns loosely typed report input into usable values: a range parameter into two dates, an
 * Eastern time into converted text, and player rows into a flag or a vig. The two database lookups
 * swallow every exception and answer false, so the caller can't tell a failed query from an empty
 * one. The range functions throw kReportError instead.
 */
#include "reports/ReportDataHelpers.h"

#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "reports/ReportControl.h"

#include <QRegularExpression>

namespace Corbalt::Reports {

namespace {

// A date of a range parameter: M/d/yyyy (one or two digits for month and day).
QDate rangeDate(const QString &text)
{
    // The pattern checks only the shape; QDate then checks the calendar. 2/30/2024 matches but
    // gives an invalid date, so it throws just as 2024-02-30 does.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})\s*$)"));
    const auto m = pattern.match(text);
    const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt())
                                    : QDate();
    if (!date.isValid())
        throw CorbaltError(kReportError, QStringLiteral("GetDateRange"), kCouldNotSetParametersText);
    return date;
}

QString twelveHourTime(const QTime &time)
{
    // Hours 0 and 12 both leave remainder 0 and must show as 12: 00:05 gives 12:05 AM, 13:07 gives
    // 1:07 PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace

bool CountOverpayments(const Platform::Connection &connection)
{
    try {
        Platform::Recordset rows;
        // A null OverPayment counts as none, while a negative one counts like a positive one.
        rows.Open(QStringLiteral("SELECT COUNT(*) AS Overpaid FROM Player WHERE COALESCE(OverPayment, 0) <> 0"),
                  connection);
        if (rows.IsBOF() && rows.IsEOF())
            return false;
        return Conv::Val(Variant::Text(rows.Field(0).Value())) > 0;
    } catch (...) {
        return false;
    }
}

bool GetWagerVig(const Platform::Connection &connection, qint32 lWagerID, const QString &sBetType, QString &sVig)
{
    if (lWagerID <= 0 || sBetType.isEmpty())
        return false;
    try {
        Platform::Recordset rows;
        rows.Open(QStringLiteral("SELECT P.StraightVig, P.ParlayVig, P.ReverseVig "
                                 "FROM Player P "
                                 "     INNER JOIN Wager W ON W.PlayerID = P.PlayerID AND "
                                 "                           W.WagerID  = ? "
                                 "LIMIT 1"),
                  connection, QVariantList{lWagerID});
        if (rows.IsEOF())
            return false;
        const QString betType = sBetType.trimmed().toLower();
        QString vig;
        if (betType.contains(QLatin1String("parlay")))
            vig = Variant::TrimmedText(rows.Value(QStringLiteral("ParlayVig")));
        else if (betType.contains(QLatin1String("reverse")))
            vig = Variant::TrimmedText(rows.Value(QStringLiteral("ReverseVig")));
        if (vig.isEmpty())
            return false;
        // The only write to sVig, so the caller's text stays as it was when the answer is false.
        sVig = vig;
        return true;
    } catch (...) {
        return false;
    }
}

QString FromEasternTime(const QString &sDate, const QString &sTime)
{
    QString date = sDate;
    QString time = sTime;
    if (time.trimmed().endsWith(QLatin1String("ET"), Qt::CaseInsensitive)) {
        // The marker goes in either case: a time left with "et" in it could not be converted.
        QString eastern = time;
        eastern.remove(QStringLiteral("ET"), Qt::CaseInsensitive);
        const QString answer = CCommon().ConvertTimeZone(sDate, eastern, QStringLiteral("Eastern Standard Time"), QString());
        // Without a usable answer the original date and time are returned, marker included.
        if (!answer.trimmed().isEmpty() && Conv::IsDate(answer)) {
            const QDateTime local = Conv::CDate(answer);
            // The date is replaced along with the time because a shift of hours can cross
            // midnight.
            date = local.date().toString(QStringLiteral("MM/dd/yyyy"));
            time = twelveHourTime(local.time());
        }
    }
    return date.trimmed() + QLatin1Char(' ') + time.trimmed();
}

DateRangeSides SplitDateRange(const QString &range)
{
    // An empty text and a lone comma both leave the two sides open. Otherwise "1/5/2024," gives
    // only a start, ",1/5/2024" only an end, and a date with no comma throws.
    if (range.isEmpty() || range == QLatin1String(","))
        return {};
    QString withoutCommas = range;
    withoutCommas.remove(QLatin1Char(','));
    if (range.startsWith(QLatin1Char(',')))
        return {std::nullopt, withoutCommas};
    if (range.endsWith(QLatin1Char(',')))
        return {withoutCommas, std::nullopt};
    const qsizetype comma = range.indexOf(QLatin1Char(','));
    if (comma < 0)
        throw CorbaltError(kReportError, QStringLiteral("GetDateRange"), kCouldNotSetParametersText);
    return {range.left(comma), range.mid(comma + 1)};
}

void GetDateRange(const QVariant &parameter, QDate &dStart, QDate &dEnd)
{
    // A side missing from the parameter keeps its bound here. Both are assigned before parsing, so
    // the caller's variables have changed even when a bad date throws.
    dStart = QDate(1900, 1, 1);
    dEnd = QDate(2100, 12, 31);
    const DateRangeSides sides = SplitDateRange(Variant::Text(parameter));
    if (sides.start)
        dStart = rangeDate(*sides.start);
    if (sides.end)
        dEnd = rangeDate(*sides.end);
}

} // namespace Corbalt::Reports
