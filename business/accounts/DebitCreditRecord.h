#pragma once

#include "business/accounts/PaymentLogRow.h"
#include "common/Currency.h"

#include <QList>
#include <QString>

namespace Corbalt::Platform {
class Connection;
}

// The parts of the players' debits/credits (table DebitCreditPart), kept by every write that
// changes a debit/credit, inside that write, after it changed Player.OverPayment.
namespace Corbalt::DebitCreditRecord {

struct Change
{
    qint32 playerID = 0;
    PaymentLedger::DebitCreditPart part = PaymentLedger::DebitCreditPart::Adjustment;
    Currency amount; // the change of the debit/credit, > 0 the player owes more
    bool paysDown = false; // as PaymentLedger::PartChange
};

// Adds each change, given in the order the write made them, to its player's part, in one
// statement: the parts say what the debit/credit is made of since it was last zero. A write that
// leaves it at zero leaves no part; one that carries it past zero settled every part it had, and
// what is left beyond is what the write's last changes that way put there. A change that pays the
// debit/credit down settles its parts as far as it lowers it, those on its side in the order of
// kDebitCreditParts (oldest kinds first). A player deleted meanwhile has none.
void Add(const Platform::Connection &connection, const QList<Change> &changes, const QString &source);

// The player's debit/credit was just set without a history (an initial balance, or 0 when his
// wagers and payments went): his parts are that amount alone.
void Restart(const Platform::Connection &connection, qint32 playerID, Currency initialBalance, const QString &source);

// Every player's debit/credit was just set to 0 (all wagers and payments deleted): none has parts.
void ClearAll(const Platform::Connection &connection, const QString &source);

// Whether the player's debit/credit is zero or made of his initial balance alone, as stored: only
// then may the player screen set it as an initial balance. A player not found has neither.
bool ZeroOrInitialBalance(const Platform::Connection &connection, qint32 playerID, const QString &source);

} // namespace Corbalt::DebitCreditRecord
