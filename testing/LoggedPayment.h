#pragma once

#include "business/accounts/CPlayer.h"
#include "business/datacore/WriteGuard.h"

namespace Corbalt::Testing {

// One entry of a player's payment log, written as the payment that logs it writes it: inside its
// own guarded write, under the book's mark now.
inline bool LogPayment(const Platform::Connection &connection, qint32 playerID, const QString &recipient,
                       Currency amount, const QDateTime &when, PaymentKind kind = PaymentKind::Payment,
                       const QString &comment = QString())
{
    CPlayer payments;
    payments.SetActiveConnection(connection);
    BookWrite write(connection, QStringLiteral("Payment"), WriteGuard::ReadMark(connection));
    const bool logged = payments.AddPaymentHistory(playerID, recipient, amount, when, kind, comment);
    write.Commit();
    return logged;
}

} // namespace Corbalt::Testing
