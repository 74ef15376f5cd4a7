#pragma once

// The wager tickets report's writers and its registration: per group a heading (for a player
// with his current balance), per wager a ticket (its values, its pick and game lines and a
// teaser's note), group totals, a grand total and the debits/credits note.

#include "reports/ReportControl.h"
#include "reports/ReportVariant.h"

namespace Corbalt::Reports::WagerTicket {

// Registers the control with ReportRegistry::Instance().
void RegisterWagerTicketReport();

// The writer the run calls with the grouping: the workbook for "EXCEL", the text file otherwise.
void WriteWagerTickets(ReportOutput &output, const QString &sGroupBy);

// The player's whole balance as the player screens keep it: "Paid In Full", "$n To Manager"
// (he owes), "$n To Player" (he is owed), or "N/A" when the alias has no player or the balance
// cannot be read. The alias is bound and compared as player aliases are.
QString GetCurrentBalanceText(const Platform::Connection &connection, const QString &sAlias);

// The teaser's note under a ticket: "by 7 points." or "by 6 & 4 points respectively.".
QString TeaserNote(double dLinePoints, double dOUPoints);

inline constexpr int kTicketRuleWidth = 164;

} // namespace Corbalt::Reports::WagerTicket
