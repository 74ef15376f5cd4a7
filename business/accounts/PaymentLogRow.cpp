#include "business/accounts/PaymentLogRow.h"

#include "common/MoneyText.h"

#include <QStringList>

namespace Corbalt::PaymentLedger {

HistoryRow DebitCreditHistory(Currency change, const QString &comment, PaymentKind kind)
{
    if (change > Currency())
        return {QStringLiteral("Player"), change, comment, kind};
    return {QStringLiteral("Manager"), change.Abs(), comment, kind};
}

QString CommentAmount(Currency amount)
{
    return ClerkAmount(amount);
}

QString ClearDebitsCreditsQuestion(const QList<DebitCredit> &debitsCredits)
{
    QStringList lines;
    for (const DebitCredit &d : debitsCredits)
        lines << (d.overPayment > Currency() ? QStringLiteral("   %1 owes %2") : QStringLiteral("   %1 is owed %2"))
                     .arg(d.player, CommentAmount(d.overPayment));
    return QStringLiteral("Payments that exceed the balance due are no longer allowed. Saving sets these players' "
                          "debits/credits to zero, each with an adjustment in the payment history:\r\n\r\n")
        + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nDo you want to save and set them to zero?");
}

HistoryRow ClearingHistory(Currency overPayment)
{
    return DebitCreditHistory(-overPayment,
                              QStringLiteral("Debits/credits no longer allowed: %1 %2 set to zero")
                                  .arg(CommentAmount(overPayment),
                                       overPayment > Currency() ? QStringLiteral("owed by the player")
                                                                : QStringLiteral("owed to the player")),
                              PaymentKind::Adjustment);
}

} // namespace Corbalt::PaymentLedger
