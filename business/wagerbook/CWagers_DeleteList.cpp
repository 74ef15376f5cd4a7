// Deleting stored wagers: a list of them as one change (the wager search's "Delete Wagers In
// Grid"), and what every delete does with the money paid on a wager.

#include "business/wagerbook/CWagers.h"

#include "business/datacore/modCorbalt.h"
#include "business/settlement/WagerAmounts.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"

namespace Corbalt {

QList<CWagers::DeleteBasis> CWagers::ReadDeleteBases(const QList<qint32> &wagerIDs, bool lock)
{
    Platform::BulkRows keys(m_connection.Dialect(), {QStringLiteral("INTEGER")});
    for (const qint32 wagerID : wagerIDs) {
        if (wagerID > 0)
            keys.Add(wagerID);
    }
    QList<DeleteBasis> bases;
    if (keys.IsEmpty())
        return bases;
    const Settlement::ResultIds &results = WagerResultIds(); // read before the rows stream
    const Platform::SqlDialect &dialect = m_connection.Dialect();
    Platform::RowReader row;
    row.Open(QStringLiteral("SELECT W.WagerID, W.PlayerID, W.WagerResultID, W.AmtPaid, "
                            "(SELECT WR.Result FROM WagerResult WR WHERE WR.WagerResultID = W.WagerResultID) AS Result "
                            "FROM Wager W WHERE W.WagerID IN (SELECT V.column1 FROM ")
                 + keys.Source() + QStringLiteral(") ORDER BY W.WagerID")
                 + (lock && dialect.LocksRowsForUpdate() ? dialect.ForUpdateClause() : QString()),
             m_connection, keys.Parameters());
    enum { WagerID, PlayerID, WagerResultID, AmtPaid, Result };
    while (row.Next()) {
        DeleteBasis basis;
        basis.wagerID = static_cast<qint32>(Conv::Val(Variant::TrimmedText(row.Value(WagerID))));
        basis.playerID = static_cast<qint32>(Conv::Val(Variant::TrimmedText(row.Value(PlayerID))));
        basis.result = Variant::TrimmedText(row.Value(Result));
        basis.amtPaid = StoredMoney(row.Value(AmtPaid));
        const Settlement::ResultKind kind = results.KindOf(row.Value(WagerResultID));
        basis.graded = kind != Settlement::ResultKind::Ungraded && kind != Settlement::ResultKind::Pending;
        // The regrade's rule: a paid amount the wager no longer holds goes to the debit/credit.
        const Settlement::StoredAmounts stored{kind, Variant::Null(), row.Value(AmtPaid)};
        Settlement::AmountColumns gone;
        gone.amtPaid = Variant::Null();
        basis.toDebitCredit = Settlement::PaidToDebitCredit(&stored, gone);
        bases.append(basis);
    }
    return bases;
}

void CWagers::DeleteMovingPaid(const QList<qint32> &wagerIDs, const QString &source)
{
    BookWrite::Require(m_connection, source);
    const QList<DeleteBasis> bases = ReadDeleteBases(wagerIDs, true);
    if (bases.isEmpty())
        return;
    Platform::BulkRows keys(m_connection.Dialect(), {QStringLiteral("INTEGER")});
    for (const DeleteBasis &basis : bases)
        keys.Add(basis.wagerID);
    // One statement, the keys bound as one value.
    Platform::Command(m_connection)
        .Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID IN (SELECT V.column1 FROM ") + keys.Source()
                     + QStringLiteral(")"),
                 keys.Parameters(), source);
    QDateTime now;
    for (const DeleteBasis &basis : bases) {
        if (!basis.toDebitCredit)
            continue;
        if (!now.isValid())
            now = modCorbalt::GetServerDate(m_connection);
        AddToDebitCredit(basis.playerID, basis.wagerID, *basis.toDebitCredit, PaidMove::Deleted, now, source);
    }
}

QList<CWagers::DeleteBasis> CWagers::DeleteBases(const QList<qint32> &wagerIDs)
{
    const QString source = QStringLiteral("Delete Wager");
    try {
        return ReadDeleteBases(wagerIDs, false);
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
}

QString CWagers::DeleteQuestion(const QList<qint32> &wagerIDs, const QString &question)
{
    // A list read before a restore hears of the restore, not of what its wagers were.
    WriteGuard::RefuseIfRestored(m_connection, QStringLiteral("Delete Wagers"), m_readMark);
    const QList<DeleteBasis> bases = DeleteBases(wagerIDs);
    QString lead;
    if (wagerIDs.size() == 1 && bases.size() == 1) {
        const DeleteBasis &basis = bases.first();
        const QString result = basis.result.isEmpty() ? QStringLiteral("not graded") : basis.result;
        const bool graded = !basis.result.isEmpty() && basis.result != QLatin1String("Pending");
        if (!basis.toDebitCredit) {
            // A pending wager has nothing to say beyond the question.
            if (graded)
                lead = QStringLiteral("Wager ID %1: %2, nothing paid on it.").arg(basis.wagerID).arg(result);
        } else {
            const QString amount = PaymentLedger::CommentAmount(*basis.toDebitCredit);
            const bool owes = *basis.toDebitCredit > Currency();
            lead = QStringLiteral("Wager ID %1: %2, %3 paid %4 the player. Deleting it moves the %3 to the player's "
                                  "debit/credit (%5).")
                       .arg(QString::number(basis.wagerID), result, amount,
                            owes ? QStringLiteral("to") : QStringLiteral("by"),
                            owes ? QStringLiteral("he owes it to the manager")
                                 : QStringLiteral("the manager owes it to him"));
        }
    } else {
        int paid = 0;
        Currency toPlayers;
        Currency byPlayers;
        for (const DeleteBasis &basis : bases) {
            if (!basis.toDebitCredit)
                continue;
            ++paid;
            (*basis.toDebitCredit > Currency() ? toPlayers : byPlayers) += basis.toDebitCredit->Abs();
        }
        if (paid > 0)
            lead = QStringLiteral("Money was paid on %1 of these wagers: %2 to players and %3 by players. Deleting "
                                  "them moves it to the players' debits/credits.")
                       .arg(QString::number(paid), PaymentLedger::CommentAmount(toPlayers),
                            PaymentLedger::CommentAmount(byPlayers));
    }
    return lead.isEmpty() ? question : lead + kCrLf + kCrLf + question;
}

WagersGoing CWagers::Remover::ReadGoing(const Platform::Connection &connection, const QList<qint32> &wagerIDs)
{
    CWagers wagers;
    wagers.SetActiveConnection(connection);
    WagersGoing going;
    for (const DeleteBasis &basis : wagers.DeleteBases(wagerIDs)) {
        ++going.wagers;
        if (basis.graded)
            ++going.graded;
        if (!basis.toDebitCredit)
            continue;
        ++going.paid;
        (*basis.toDebitCredit > Currency() ? going.toPlayers : going.byPlayers) += basis.toDebitCredit->Abs();
    }
    return going;
}

void CWagers::Remover::RemoveWagers(const Platform::Connection &connection, const QList<qint32> &wagerIDs,
                                    const QString &source)
{
    // The caller's transaction holds the guard's check; this adds the wagers to it.
    CWagers wagers;
    wagers.SetActiveConnection(connection);
    wagers.DeleteMovingPaid(wagerIDs, source);
}

bool CWagers::DeleteWagers(const QList<qint32> &wagerIDs)
{
    const QString source = QStringLiteral("Delete Wagers");
    try {
        // All or none, so the clerk can simply retry.
        BookWrite transaction(m_connection, source, m_readMark);
        DeleteMovingPaid(wagerIDs, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    for (const qint32 wagerID : wagerIDs)
        RemoveWager(wagerID);
    return true;
}

} // namespace Corbalt
