// A payment recorded on one wager from its result window.

#include "business/wagerbook/CWagers.h"

#include "business/accounts/CPlayer.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

namespace Corbalt {

bool CWagers::SavePayment(qint32 lWagerID, Currency dLoadedPaid, Currency dAmtPaid,
                          const std::optional<PaymentHistoryEntry> &history)
{
    const QString source = QStringLiteral("Save Payment");
    try {
        Platform::TransactionGuard transaction(m_connection);
        // The row must still hold what the window showed: a payment another clerk saved in the
        // meantime is reported instead of being overwritten.
        const int changed =
            Platform::Command(m_connection)
                .Execute(QStringLiteral("UPDATE Wager SET AmtPaid = ?, ExportStatus = 'R', ExportDate = NULL "
                                        "WHERE WagerID = ? AND COALESCE(AmtPaid, 0) = ?"),
                         QVariantList{QVariant::fromValue(dAmtPaid), lWagerID, QVariant::fromValue(dLoadedPaid)},
                         source);
        if (changed != 1)
            throw CorbaltError(kPaymentChanged, source,
                               QStringLiteral("Wager ID %1 was changed or deleted by another user. Open it again "
                                              "to see what has been paid.")
                                   .arg(lWagerID));
        if (history) {
            CPlayer payments;
            payments.SetActiveConnection(m_connection);
            payments.AddPaymentHistory(history->playerID, history->recipient, history->amount, history->paymentDate);
        }
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    return true;
}

} // namespace Corbalt
