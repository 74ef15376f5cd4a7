#pragma once

// One set of activity totals (a day, a month or the report period) and the rounding the report
// shows its percentages and averages with.

#include "common/Currency.h"

#include <QString>

namespace Corbalt::Reports::ActivitySumm {

// numerator / denominator rounded to a whole number, a half going to the even one. The
// denominator must be above 0.
qint64 RoundedQuotient(qint64 numerator, qint64 denominator);

// Hundredths as plain decimal text: 67 as "0.67", 250 as "2.5", 500 as "5", -5 as "-0.05".
QString HundredthsText(qint64 hundredths);

class CCounts
{
public:
    QString Key;
    // Amounts are summed exactly, so a book paid in full nets to 0.
    Currency WagerAmt, PayoutAmt, TotalPayoutAmt, AmtPaid, BalanceDue, PlayerPLAmt, ManagerPLAmt;
    qint64 WonCount = 0, LostCount = 0, PendingCount = 0, NoActionCount = 0, WagerCount = 0;

    // Won over won and lost, to four places (half to even), as "66.67%"; "N/A" without decided
    // wagers.
    QString WLPct() const;
};

// An amount divided by a count of entries, in hundredths of a dollar (half to even).
qint64 AverageCents(Currency amount, qint64 divisor);
// A count divided by a count of entries, in hundredths (half to even).
inline qint64 AverageHundredths(qint64 count, qint64 divisor) { return RoundedQuotient(count * 100, divisor); }

// "Paid In Full" for 0, else the amount without its sign and " To Manager" (above 0) or " To Player".
QString BalanceText(Currency balance);

} // namespace Corbalt::Reports::ActivitySumm
