/*
 * Turns summed counts and amounts into the figures and texts of the activity report. Percentages
 * and averages both pass through RoundedQuotient, so they round alike.
 */
#include "reports/activitysumm/ActivityCounts.h"

#include "reports/filters/BalanceDue.h"

namespace Corbalt::Reports::ActivitySumm {

qint64 RoundedQuotient(qint64 numerator, qint64 denominator)
{
    // Integer division truncates toward zero: -7 / 2 gives -3 rest -1, which the branch below
    // turns into -4 rest 1.
    qint64 quotient = numerator / denominator;
    qint64 rest = numerator % denominator;
    if (rest < 0) { // floor division, so the rest counts upwards
        --quotient;
        rest += denominator;
    }
    // On a tie only an odd quotient moves up: 5 / 2 stays 2, 7 / 2 becomes 4.
    if (2 * rest > denominator || (2 * rest == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

QString HundredthsText(qint64 hundredths)
{
    const bool negative = hundredths < 0;
    const qint64 magnitude = negative ? -hundredths : hundredths;
    QString text = QString::number(magnitude / 100);
    if (const qint64 fraction = magnitude % 100) {
        QString digits = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString CCounts::WLPct() const
{
    const qint64 decided = WonCount + LostCount;
    if (decided <= 0)
        return QStringLiteral("N/A");
    // With 2 won and 1 lost, 20000 / 3 rounds to 6667, shown as 66.67%.
    const qint64 basisPoints = RoundedQuotient(WonCount * 10000, decided);
    return QStringLiteral("%1.%2%").arg(basisPoints / 100).arg(basisPoints % 100, 2, 10, QLatin1Char('0'));
}

qint64 AverageCents(Currency amount, qint64 divisor)
{
    // Dividing by both factors at once rounds once; rounding to cents first could create a false
    // tie.
    return RoundedQuotient(amount.Raw(), divisor * (Currency::Scale / 100));
}

QString BalanceText(Currency balance)
{
    return BalanceDueTotalText(balance);
}

} // namespace Corbalt::Reports::ActivitySumm
