// The payouts screen's payments read and written for the payment ledger.

#include "business/wagerbook/CWagers.h"

#include "business/accounts/CPlayer.h"
#include "business/accounts/DebitCreditRecord.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"

namespace Corbalt {

namespace {

QVariant bound(Currency value)
{
    return QVariant::fromValue(value);
}

} // namespace

PaymentLedger::Input CWagers::LoadLedger(qint32 lPlayerID)
{
    // The figures are read for a payment: a screen read before a restore hears of the restore,
    // not of a balance that moved.
    if (m_readMark)
        WriteGuard::RefuseIfRestored(m_connection, QStringLiteral("Save Payment"), m_readMark);
    else
        KeepReadMark();
    return ReadLedger(lPlayerID);
}

PaymentLedger::Input CWagers::ReadLedger(qint32 lPlayerID)
{
    const QString source = QStringLiteral("Load Payments");
    PaymentLedger::Input input;
    try {
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT W.WagerID, W.WagerResultID, WR.Result, "
                               "CASE WHEN WR.Result = 'Player Won' THEN W.Payout ELSE W.WagerAmt END AS Amount, "
                               "W.AmtPaid "
                               "FROM Wager W INNER JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID "
                               "WHERE W.PlayerID = ? AND WR.Result IN ('Player Won', 'Player Lost') "
                               "ORDER BY W.WagerID"),
                m_connection, QVariantList{lPlayerID});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const PaymentLedger::OpenWager w{rs.Value("WagerID").toInt(), StoredMoney(rs.Value("Amount")),
                                             StoredMoney(rs.Value("AmtPaid")), rs.Value("WagerResultID").toInt()};
            if (w.amount == w.amtPaid)
                continue;
            (Variant::Text(rs.Value("Result")) == QLatin1String("Player Won") ? input.won : input.lost).append(w);
        }
        input.overPayment = StoredMoney(Platform::Command(m_connection)
                                      .ExecuteScalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"),
                                                     QVariantList{lPlayerID}, source));
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    return input;
}

bool CWagers::SaveLedger(qint32 lPlayerID, Currency dLoadedOverPayment, const PaymentLedger::Result &writes,
                         const QDateTime &dPaymentDate, const QString &sComment, const PaymentLedger::Input *shown)
{
    const QString source = QStringLiteral("Save Payment");
    // A screen read before a restore hears of the restore before any rule of the payment.
    WriteGuard::RefuseIfRestored(m_connection, source, m_readMark);
    if (!writes.refusal.isEmpty())
        throw CorbaltError(Platform::kInvalidArgument, source, writes.refusal);
    try {
        BookWrite transaction(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kUpdatePaymentsRight);
        Platform::Command command(m_connection);
        // The player's row first, in the book's order (then his wagers, then the log), so that no
        // payment of another clerk lands between the figures' read and the writes.
        BookWrite::Hold(m_connection, source, QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID = ?"),
                        QVariantList{lPlayerID});
        if (shown) {
            // The figures the clerk answered for, read under the hold.
            const PaymentLedger::Input now = ReadLedger(lPlayerID);
            if (now.won != shown->won || now.lost != shown->lost || now.overPayment != shown->overPayment)
                throw CorbaltError(kPaymentChanged, source,
                                   QStringLiteral("The player's wagers or debit/credit changed after the figures were "
                                                  "shown; nothing was written. Select the player again to see what "
                                                  "is owed."));
        }
        // Each row must still hold what the ledger was given, its result too: another clerk's
        // payment, or a run that regraded the wager after the clerk's question, in the meantime is
        // reported instead of landing on a wager no balance counts.
        for (const PaymentLedger::WagerWrite &w : writes.wagers) {
            const QString sql = w.won
                ? QStringLiteral("UPDATE Wager SET AmtPaid = ?, ExportStatus = 'R', ExportDate = NULL "
                                 "WHERE WagerID = ? AND PlayerID = ? AND WagerResultID = ? "
                                 "AND COALESCE(AmtPaid, 0) = ? AND COALESCE(Payout, 0) = ?")
                : QStringLiteral("UPDATE Wager SET AmtPaid = ?, ExportStatus = 'R', ExportDate = NULL "
                                 "WHERE WagerID = ? AND PlayerID = ? AND WagerResultID = ? "
                                 "AND COALESCE(AmtPaid, 0) = ? AND COALESCE(WagerAmt, 0) = ?");
            if (command.Execute(sql,
                                QVariantList{bound(w.amtPaid), w.wagerID, lPlayerID, w.wagerResultID, bound(w.loadedPaid),
                                             bound(w.amount)},
                                source)
                != 1)
                throw CorbaltError(kPaymentChanged, source,
                                   QStringLiteral("Wager ID %1 was changed or deleted by another user. Select the "
                                                  "player again to see what is owed.")
                                       .arg(w.wagerID));
        }
        if (writes.overPayment
            && command.Execute(QStringLiteral("UPDATE Player SET OverPayment = ? "
                                              "WHERE PlayerID = ? AND COALESCE(OverPayment, 0) = ?"),
                               QVariantList{bound(*writes.overPayment), lPlayerID, bound(dLoadedOverPayment)}, source)
                != 1)
            throw CorbaltError(kPaymentChanged, source,
                               QStringLiteral("The player's debit/credit was changed by another user. Select the "
                                              "player again to see what is owed."));
        if (writes.overPayment) {
            QList<DebitCreditRecord::Change> parts;
            for (const PaymentLedger::PartChange &change : PaymentLedger::DebitCreditChanges(writes, dLoadedOverPayment))
                parts.append({lPlayerID, change.part, change.amount, change.paysDown});
            DebitCreditRecord::Add(m_connection, parts, source);
        }
        CPlayer payments;
        payments.SetActiveConnection(m_connection);
        // A move comes first, as the command works on the debit/credit it leaves, and names its
        // wager whatever the clerk's comment.
        for (const PaymentLedger::Result::PaidBeyond &move : writes.moves)
            payments.AddPaymentHistory(lPlayerID, move.history.recipient, move.history.amount, dPaymentDate,
                                       move.history.kind, move.history.comment);
        // The netting says what it set against the wagers, whatever the clerk wrote of the payment.
        if (writes.netting)
            payments.AddPaymentHistory(lPlayerID, writes.netting->recipient, writes.netting->amount, dPaymentDate,
                                       writes.netting->kind, writes.netting->comment);
        for (const std::optional<PaymentLedger::HistoryRow> &row : {writes.history, writes.payout}) {
            if (row)
                payments.AddPaymentHistory(lPlayerID, row->recipient, row->amount, dPaymentDate, row->kind,
                                           sComment.isEmpty() ? row->comment : sComment);
        }
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    return true;
}

} // namespace Corbalt
