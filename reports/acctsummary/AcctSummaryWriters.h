#pragma once

// The account summary's writers: a workbook or a fixed-width text file for each grouping, with
// the texts they share (money, counts, the win/loss percentage, the balance due, bet type names).

#include "common/Currency.h"
#include "reports/ReportVariant.h"

#include <QString>

namespace Corbalt::Reports::AcctSummary {

// The run's writer: "Season & Player" and "Bet Type & Player" have layouts of their own, every
// other word the layout by player, season or bet type. "EXCEL" writes the sheet, any other
// format the text file.
void WriteAcctSummary(ReportOutput &output, const QString &groupingWord);

// "$1,234.50", "-$20.00".
QString MoneyText(Currency amount);
// "1,234".
QString CountText(Currency count);
// "75.00%", or "N/A" when won + lost is 0.
QString PercentText(Currency won, Currency lost);
// "Paid In Full", "$150.00 To Manager" or "$75.50 To Player", then the mark.
QString BalanceDueText(Currency balance, const QString &mark = QString());
// "6p/3t Teaser", "3 way RR", "If Action", "If Win", else the trimmed text.
QString BetTypeDisplayName(const QString &betType);

} // namespace Corbalt::Reports::AcctSummary
