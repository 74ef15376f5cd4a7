// The debit/credit adjustment of one player, with its entry in the payment log.

#include "business/accounts/CPlayer.h"

#include "business/accounts/DebitCreditRecord.h"

#include "platform/recordset/Command.h"

namespace Corbalt {

// Replaces a player's OverPayment with a new amount and records the difference, all between the
// opening of one BookWrite and its Commit. The caller passes the amount its screen opened with,
// and the update matches only while the stored amount still equals it. The ledger entry holds new
// minus old: opened with 50 and saved as 80 gives 30. dAdjustment is taken as given, for the
// payment history alone.
bool CPlayer::AdjustOverPayment(qint32 lPlayerID, Currency dOpenedWith, Currency dOverPayment, Currency dAdjustment,
                                const QString &sRecipient, const QDateTime &dPaymentDate, const QString &sComment)
{
    const QString source = QStringLiteral("Adjust Debit/Credit");
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        WriteGuard::RequireRight(ActiveConnection(), source, WriteGuard::kUpdatePaymentsRight);
        // Two clerks adjusting one player: the second is told, not silently overwritten.
        const int changed = Platform::Command(ActiveConnection())
                                .Execute(QStringLiteral("UPDATE Player SET OverPayment = ? "
                                                        "WHERE PlayerID = ? AND COALESCE(OverPayment, 0) = ?"),
                                         QVariantList{QVariant::fromValue(dOverPayment), lPlayerID,
                                                      QVariant::fromValue(dOpenedWith)},
                                         source);
        // A null OverPayment counts as 0 in the comparison, so a player without an amount matches
        // an opening amount of 0. Throwing here skips the ledger entry, the history and the
        // Commit.
        if (changed != 1)
            throw CorbaltError(kOverPaymentChanged, source,
                               QStringLiteral("The player's debit/credit was changed or the player deleted by another "
                                              "user. Open the adjustment again to see the current amount."));
        DebitCreditRecord::Add(ActiveConnection(),
                               {{lPlayerID, PaymentLedger::DebitCreditPart::Adjustment, dOverPayment - dOpenedWith}}, source);
        // A zero adjustment leaves no line in the payment history, while the update and the ledger
        // entry above still stand.
        if (!dAdjustment.IsZero())
            AddPaymentHistory(lPlayerID, sRecipient, dAdjustment, dPaymentDate, PaymentKind::Adjustment, sComment);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    return true;
}

} // namespace Corbalt
