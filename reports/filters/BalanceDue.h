#pragma once

// The balance-due conventions of the wager reports: the per-wager text their queries compute,
// how a writer reads it back into an amount, and how a total of it is shown. Amounts are
// Currency, so totals are exact.

#include "common/Currency.h"
#include "platform/recordset/SqlDialect.h"

#include <QString>
#include <QVariant>

namespace Corbalt::Reports {

// The SQL of a wager's balance-due text over Wager W and WagerResult WR: "Paid In Full" when
// nothing is owed, "$" and the amount with two decimals (a minus sign when more was paid) and
// " To Manager" for a lost wager, " To Player" for a won one, "N/A" for any other result. The
// amount's text comes from the dialect, so it reads the same on both back-ends.
QString BalanceDueSql(const Platform::SqlDialect &dialect);

// A balance-due text as an amount: positive when owed to the manager ("... To Manager"),
// negative when owed to the player ("... To Player"), 0 for any other text. "$" and "," are
// dropped before the leading amount is read (LeadingMoney); past the range of money it throws.
Currency BalanceDueValue(const QString &text);

// A total of balances: "Paid In Full" for 0, else the amount without its sign as "$#,##0.00"
// followed by " To Player" (below 0) or " To Manager".
QString BalanceDueTotalText(Currency total);

} // namespace Corbalt::Reports
