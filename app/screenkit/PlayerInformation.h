#pragma once

#include "common/Currency.h"
#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt::ScreenKit {

class frmMessage;

// A player's credit figures: his credit and wager limits (0 or less: unlimited) and his balance
// including pending wagers. All three start at 0; the balance is read only when there is a
// credit limit. A failed read is raised: the caller says the credit is unknown, since zeros
// would read as "Unlimited".
void GetPlayerCreditInfo(const Platform::Connection &connection, qint32 lPlayerID, Currency &dCreditLimit,
                         Currency &dWagerLimit, Currency &dBalanceInclPending);

// The summary of a player's account the information window shows: contact data, balance with
// pending wagers and adjustment, limits with the credit still available, and the manager's
// notes. Lines end in CR LF. A failed read, or a key without a player, is raised.
QString PlayerInformationText(const Platform::Connection &connection, qint32 lPlayerID, const QString &sName);

// Shows that summary in the shared message window; nothing for a key of 0 or less. A failure is
// shown as an error instead of the window.
void ShowPlayerInformation(const Platform::Connection &connection, qint32 lPlayerID, const QString &sName);

// Loads the message window with that summary and its settings, ready to be shown.
void SetUpPlayerInformation(frmMessage &window, const QString &text, const QString &sName);

// An amount as the texts for users write it: "$1,234.50".
QString MoneyText(Currency amount);

} // namespace Corbalt::ScreenKit
