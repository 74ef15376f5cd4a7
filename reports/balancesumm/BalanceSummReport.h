#pragma once

// The balance summary report: the balance due summed per player or per bet type, positive when
// owed to the manager, then its grand total.
//
// Parameters: 0 the grouping ("Player" or "Bet Type"), 1 players, 2 the wager-date range, 3 bet
// types (ReportFilters.h).

#include "reports/ReportControl.h"
#include "reports/ReportVariant.h"

#include "common/Currency.h"

namespace Corbalt::Reports::BalanceSumm {

inline const QString kIdentifier = QStringLiteral("QZXBBalanceSummRpt.XBBalanceSummRpt");

// Registers the control with ReportRegistry::Instance().
void RegisterBalanceSummReport();

// The statement: "Player" gives PlayerID, Player and Balance Due, with a row for every player
// who has no wager but an overpayment (within the chosen players), in alias order; "Bet Type"
// gives Bet Type and Balance Due in description order. Any other grouping gives an empty
// statement, which the run refuses. A player's overpayment joins his sum only when
// IncludeOverpaymentPlayersBalance allows it.
ReportQuery BuildBalanceSummarySQL(const ReportControl &control);

// The writer the run calls with the grouping: the workbook for "EXCEL", the text file for
// "TEXT", the page for "HTML".
void WriteBalanceSummary(ReportOutput &output, const QString &sGroupBy);

// A balance as the report shows it: "Paid In Full", or the amount and " To Manager"/" To Player".
QString BalanceText(Currency balance);
// The page's colour of a balance: red owed to the manager, green to the player, else black.
QString BalanceColour(Currency balance);

inline const QString kExcludedNote = QStringLiteral("Note: Balance Due excludes player debits/credits.");

} // namespace Corbalt::Reports::BalanceSumm
