#pragma once

#include "business/wagerbook/PaymentLedger.h"

#include <QString>

#include <optional>

// What a round robin or a reverse puts at risk, in the words the wager screens use for it: the
// figure the credit check counts (CWager::AtRisk), with how it is made.
namespace Corbalt {
class CWager;
}

namespace Corbalt::WagerCommands {

// "6 parlays x $30.00 = $180.00" for a round robin, "$30.00 x 2.2 = $66.00" for a reverse; empty
// for any other wager. Unknown (a reverse whose setup has no readable Take): "cannot be known".
QString AtRiskText(const std::optional<PaymentLedger::AtRisk> &risk, bool weighed);
// The text for the wager as it stands: empty unless it is a round robin or a reverse not yet
// graded. A setup that cannot be read reads as unknown.
QString WagerAtRiskText(CWager &wager);
// The figure alone, for the wager screen's payout box: "180.00 at risk" ("risk unknown" when it
// cannot be known); empty as WagerAtRiskText.
QString AtRiskFigure(CWager &wager);

} // namespace Corbalt::WagerCommands
