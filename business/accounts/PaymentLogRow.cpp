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

namespace {

QString owedBy(Currency amount)
{
    return amount > Currency() ? QStringLiteral("owed by the player") : QStringLiteral("owed to the player");
}

// "150.00 a moved payment owed to the player; 50.00 an overpayment owed by the player": each part
// that is not 0, the rest of the debit/credit an overpayment.
QString partsText(const DebitCredit &d)
{
    const DebitCreditParts &parts = *d.parts;
    const Currency overpaid = d.overPayment - parts.movedPayments - parts.deletedBalances - parts.adjustments;
    const std::pair<Currency, const char *> named[] = {
        {parts.movedPayments, "a moved payment"},
        {parts.deletedBalances, "a delete's balance"},
        {parts.adjustments, "an adjustment"},
        {overpaid, "an overpayment"},
    };
    QStringList texts;
    for (const auto &[amount, what] : named)
        if (!amount.IsZero())
            texts << QStringLiteral("%1 %2 %3").arg(CommentAmount(amount), QLatin1String(what), owedBy(amount));
    return texts.join(QStringLiteral("; "));
}

} // namespace

QString ClearDebitsCreditsQuestion(const QList<DebitCredit> &debitsCredits)
{
    QStringList lines;
    for (const DebitCredit &d : debitsCredits) {
        QString line = (d.overPayment > Currency() ? QStringLiteral("   %1 owes %2") : QStringLiteral("   %1 is owed %2"))
                           .arg(d.player, CommentAmount(d.overPayment));
        if (d.parts)
            line += QStringLiteral(" (") + partsText(d) + QLatin1Char(')');
        lines << line;
    }
    return QStringLiteral("Payments that exceed the balance due are no longer allowed. Saving sets these players' "
                          "debits/credits to zero, each with an adjustment in the payment history:\r\n\r\n")
        + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nDo you want to save and set them to zero?");
}

HistoryRow ClearingHistory(Currency overPayment)
{
    return DebitCreditHistory(-overPayment,
                              QStringLiteral("Debits/credits no longer allowed: %1 %2 set to zero")
                                  .arg(CommentAmount(overPayment), owedBy(overPayment)),
                              PaymentKind::Adjustment);
}

} // namespace Corbalt::PaymentLedger
