// A payment recorded on one wager from its result window.

#include "business/wagerbook/CWagers.h"

#include "business/accounts/CPlayer.h"
#include "business/datacore/FieldValues.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"

namespace Corbalt {

namespace {

const QString kPaymentSource = QStringLiteral("Save Payment");

// A stored amount or key bound back as it was read: Null stays Null.
QVariant asStored(const QVariant &value, bool money)
{
    if (Variant::IsNull(value) || Variant::TrimmedText(value).isEmpty())
        return Variant::Null();
    return money ? QVariant::fromValue(StoredMoney(value)) : QVariant(Variant::Text(value).toInt());
}

} // namespace

CorbaltError CWagers::PaymentChanged(qint32 lWagerID)
{
    return CorbaltError(kPaymentChanged, kPaymentSource,
                        QStringLiteral("Wager ID %1 was changed or deleted by another user. Open it again "
                                       "to see what has been paid.")
                            .arg(lWagerID));
}

std::optional<Currency> CWagers::PaymentBasis::OpenAmount() const
{
    if (result == QLatin1String("Player Won"))
        return StoredMoney(payOut);
    if (result == QLatin1String("Player Lost"))
        return StoredMoney(wagerAmt);
    return std::nullopt;
}

std::optional<CWagers::PaymentBasis> CWagers::StoredPaymentBasis(qint32 lWagerID)
{
    try {
        KeepReadMark();
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT W.PlayerID, W.WagerResultID, WR.Result, W.PayOut, W.WagerAmt, W.AmtPaid FROM Wager W "
                               "LEFT JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID WHERE W.WagerID = ?"),
                m_connection, QVariantList{lWagerID});
        if (rs.IsEOF())
            return std::nullopt;
        PaymentBasis basis;
        basis.playerID = rs.Value("PlayerID").toInt();
        basis.wagerResultID = asStored(rs.Value("WagerResultID"), false);
        basis.result = Variant::TrimmedText(rs.Value("Result"));
        basis.payOut = asStored(rs.Value("PayOut"), true);
        basis.wagerAmt = asStored(rs.Value("WagerAmt"), true);
        basis.amtPaid = asStored(rs.Value("AmtPaid"), true);
        basis.mark = m_readMark;
        return basis;
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), kPaymentSource, e.Description());
    }
}

CWagers::PaymentBasis CWagers::LoadPayment(qint32 lWagerID)
{
    const std::optional<PaymentBasis> basis = StoredPaymentBasis(lWagerID);
    if (!basis)
        throw PaymentChanged(lWagerID);
    return *basis;
}

bool CWagers::SavePayment(qint32 lWagerID, const PaymentBasis &loaded, Currency dAmtPaid, const QDateTime &dPaymentDate)
{
    const WriteGuard::Mark &mark = loaded.mark ? loaded.mark : m_readMark;
    // A window read before a restore hears of the restore before any rule of the payment.
    WriteGuard::RefuseIfRestored(m_connection, kPaymentSource, mark);
    const std::optional<Currency> open = loaded.OpenAmount();
    if (!open)
        throw CorbaltError(Platform::kInvalidArgument, kPaymentSource,
                           QStringLiteral("Only a won or lost wager takes a payment."));
    if (dAmtPaid < Currency())
        throw CorbaltError(Platform::kInvalidArgument, kPaymentSource,
                           QStringLiteral("The amount paid cannot be less than zero."));
    if (dAmtPaid > *open)
        throw CorbaltError(Platform::kInvalidArgument, kPaymentSource,
                           QStringLiteral("The amount paid cannot be more than the %1 the wager settles.")
                               .arg(ClerkAmount(*open)));
    // What changed hands is the change from what the update below finds stored, never the total:
    // a wager paid in two visits logs each visit's money once, in whole cents.
    const PaymentLedger::WagerPaymentWrite change = PaymentLedger::WagerPaymentChange(
        lWagerID, loaded.result == QLatin1String("Player Won") ? PaymentLedger::Direction::ToPlayer
                                                               : PaymentLedger::Direction::ToManager,
        StoredMoney(loaded.amtPaid), dAmtPaid, *open);
    const std::optional<PaymentLedger::HistoryRow> &history = change.history;
    try {
        BookWrite write(m_connection, kPaymentSource, mark);
        WriteGuard::RequireRight(m_connection, kPaymentSource, WriteGuard::kUpdatePaymentsRight);
        // The player's row before the wager's, in the book's order: a delete of the player holds
        // it, then his wagers.
        BookWrite::Hold(m_connection, kPaymentSource, QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID = ?"),
                        QVariantList{loaded.playerID});
        // The row must still hold what the window showed: a payment another clerk saved, or a
        // regrade, in the meantime is reported instead of landing on the wrong side of the book.
        const int written =
            Platform::Command(m_connection)
                .Execute(QStringLiteral("UPDATE Wager SET AmtPaid = ?, ExportStatus = 'R', ExportDate = NULL "
                                        "WHERE WagerID = ? AND PlayerID = ? AND COALESCE(AmtPaid, 0) = ? "
                                        "AND WagerResultID IS NOT DISTINCT FROM ? AND PayOut IS NOT DISTINCT FROM ? "
                                        "AND WagerAmt IS NOT DISTINCT FROM ?"),
                         QVariantList{QVariant::fromValue(change.amtPaid), lWagerID, loaded.playerID,
                                      QVariant::fromValue(StoredMoney(loaded.amtPaid)), loaded.wagerResultID,
                                      loaded.payOut, loaded.wagerAmt},
                         kPaymentSource);
        if (written != 1)
            throw PaymentChanged(lWagerID);
        if (history) {
            CPlayer payments;
            payments.SetActiveConnection(m_connection);
            payments.AddPaymentHistory(loaded.playerID, history->recipient, history->amount, dPaymentDate,
                                       history->kind, history->comment);
        }
        write.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), kPaymentSource, e.Description());
    }
    return true;
}

} // namespace Corbalt
