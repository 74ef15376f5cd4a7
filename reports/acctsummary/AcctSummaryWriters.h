#pragma once

// The account summary's writers: a workbook or a fixed-width text file for each grouping, with
// the texts they share (money, counts, the win/loss percentage, the balance due, bet type names).

#include "common/Currency.h"
#include "reports/ReportVariant.h"

#include <QString>

namespace Corbalt::Reports::AcctSummary {

// The writers of the groupings; each writes the sheet for "EXCEL" and the text file for any other
// format. The layout by player, season or bet type serves every word but the two below.
void WriteAcctSummary(ReportOutput &output, const QString &groupingWord);
void WriteBetTypePlayerSummary(ReportOutput &output);
void WriteSeasonPlayerSummary(ReportOutput &output);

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
