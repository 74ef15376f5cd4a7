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

#include <QStringList>

#include <utility>

namespace Corbalt {

namespace {

// The key of a list of wagers a question was asked about.
QString AskedOf(const QList<qint32> &wagerIDs)
{
    // The ids are joined in the order given, so 5 and 7 make "wagers 5,7", while the same two
    // reversed make a different key.
    QStringList keys;
    for (const qint32 wagerID : wagerIDs)
        keys << QString::number(wagerID);
    return QStringLiteral("wagers ") + keys.join(QLatin1Char(','));
}

} // namespace

// Reads what a delete needs to know while the rows still exist: whose wager it is, its result, and
// what must go to the player's debit/credit. Ids of 0 or below are skipped, having no stored row,
// and ids with no row yield no entry, so the result can be shorter than the list. It comes back in
// WagerID order, whatever the order asked. With lock set, the rows are locked where the dialect
// supports it, which only helps inside a transaction.
QList<WagerGoing> CWagers::ReadDeleteBases(const QList<qint32> &wagerIDs, WagerDeleteRule rule, bool lock)
{
    Platform::BulkRows keys(m_connection.Dialect(), {QStringLiteral("INTEGER")});
    for (const qint32 wagerID : wagerIDs) {
        if (wagerID > 0)
            keys.Add(wagerID);
    }
    QList<WagerGoing> bases;
    if (keys.IsEmpty())
        return bases;
    const Settlement::ResultIds &results = WagerResultIds(); // read before the rows stream
    const Platform::SqlDialect &dialect = m_connection.Dialect();
    Platform::RowReader row;
    // Result and Alias are subqueries rather than joins, so a wager whose result or player has no
    // matching row is still returned.
    row.Open(QStringLiteral("SELECT W.WagerID, W.PlayerID, W.WagerResultID, W.WagerAmt, W.PayOut, W.AmtPaid, "
                            "(SELECT WR.Result FROM WagerResult WR WHERE WR.WagerResultID = W.WagerResultID) AS Result, "
                            "(SELECT P.Alias FROM Player P WHERE P.PlayerID = W.PlayerID) AS Alias "
                            "FROM Wager W WHERE W.WagerID IN (SELECT V.column1 FROM ")
                 + keys.Source() + QStringLiteral(") ORDER BY W.WagerID")
                 + (lock && dialect.LocksRowsForUpdate() ? dialect.ForUpdateClause() : QString()),
             m_connection, keys.Parameters());
    // Positions of the columns in the SELECT above. The two lists must change together, as values
    // are fetched by number.
    enum { WagerID, PlayerID, WagerResultID, WagerAmt, PayOut, AmtPaid, Result, Alias };
    while (row.Next()) {
        WagerGoing basis;
        basis.wagerID = static_cast<qint32>(Conv::Val(Variant::TrimmedText(row.Value(WagerID))));
        basis.playerID = static_cast<qint32>(Conv::Val(Variant::TrimmedText(row.Value(PlayerID))));
        basis.player = Variant::TrimmedText(row.Value(Alias));
        basis.result = Variant::TrimmedText(row.Value(Result));
        basis.stored = {row.Value(PlayerID), row.Value(WagerResultID), row.Value(WagerAmt), row.Value(PayOut),
                        row.Value(AmtPaid)};
        const Settlement::ResultKind kind = results.KindOf(row.Value(WagerResultID));
        // Graded means a decided result: neither an unset one nor a pending one.
        basis.graded = kind != Settlement::ResultKind::Ungraded && kind != Settlement::ResultKind::Pending;
        // KeepBalance works out what is still owed from the result, amount, payout and paid amount
        // together. The other rule looks only at the paid amount.
        if (rule == WagerDeleteRule::KeepBalance) {
            basis.toDebitCredit = Settlement::OwedToDebitCredit(kind, StoredMoney(row.Value(WagerAmt)),
                                                                StoredMoney(row.Value(PayOut)),
                                                                StoredMoney(row.Value(AmtPaid)));
        } else {
            // The regrade's rule: a paid amount the wager no longer holds goes to the debit/credit.
            const Settlement::StoredAmounts stored{kind, Variant::Null(), row.Value(AmtPaid)};
            // Stands for the wager after the delete, with no paid amount left, so the comparison
            // with the stored row yields what has to move.
            Settlement::AmountColumns gone;
            gone.amtPaid = Variant::Null();
            basis.toDebitCredit = Settlement::PaidToDebitCredit(&stored, gone);
        }
        bases.append(basis);
    }
    return bases;
}

// Deletes the rows and then books the money, using the figures in going without reading them
// again. They therefore have to be read beforehand, and both steps belong in one transaction, or a
// failure between them would lose the paid amounts.
void CWagers::DeleteGoing(const WagersGoing &going, const QString &source)
{
    if (going.wagers.isEmpty())
        return;
    Platform::BulkRows keys(m_connection.Dialect(), {QStringLiteral("INTEGER")});
    QList<DebitCreditMove> moves;
    // Records on each move which rule caused it: Cleared for KeepBalance, Deleted for the rest.
    const PaidMove why = going.rule == WagerDeleteRule::KeepBalance ? PaidMove::Cleared : PaidMove::Deleted;
    for (const WagerGoing &wager : going.wagers) {
        keys.Add(wager.wagerID);
        // An empty optional means nothing to move, so that wager is deleted without a debit/credit
        // entry.
        if (wager.toDebitCredit)
            moves.append({wager.playerID, wager.wagerID, *wager.toDebitCredit, why});
    }
    // One statement, the keys bound as one value.
    Platform::Command(m_connection)
        .Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID IN (SELECT V.column1 FROM ") + keys.Source()
                     + QStringLiteral(")"),
                 keys.Parameters(), source);
    // The moves are booked together under one server date, which is not fetched when there are
    // none.
    if (!moves.isEmpty())
        AddToDebitCredit(moves, modCorbalt::GetServerDate(m_connection), source);
}

QSet<qint32> CWagers::HoldPlayersOf(const QList<qint32> &wagerIDs, const QString &source)
{
    Platform::BulkRows keys(m_connection.Dialect(), {QStringLiteral("INTEGER")});
    for (const qint32 wagerID : wagerIDs) {
        if (wagerID > 0)
            keys.Add(wagerID);
    }
    // A list with only unsaved wagers holds nobody and runs no query.
    if (keys.IsEmpty())
        return {};
    return HoldPlayersOfWagers(m_connection, source, QStringLiteral("SELECT V.column1 FROM ") + keys.Source(),
                               keys.Parameters());
}

// The delete proper, to be run inside an open book transaction. It holds the players, reads the
// wagers again under lock, compares them with what the clerk was shown, and only then deletes. A
// caller that already holds the players passes them in; null makes this method hold them itself.
void CWagers::DeleteMovingPaid(const QList<qint32> &wagerIDs, const QString &source, const QSet<qint32> *players)
{
    BookWrite::Require(m_connection, source);
    // What the question of this list named, once.
    const AskedDelete asked = std::exchange(m_deleteAsked, AskedDelete{});
    // The players whose debits/credits the moves change, before the wagers: the book's order.
    const QSet<qint32> held = players ? *players : HoldPlayersOf(wagerIDs, source);
    WagersGoing going;
    going.rule = WagerDeleteRule::Void;
    // These locked figures, not the ones shown in the question, decide what is moved.
    going.wagers = ReadDeleteBases(wagerIDs, WagerDeleteRule::Void, true);
    // The comparison runs only if the question was about exactly this list. After asking about 5
    // and 7, deleting just 5 builds the key "wagers 5" and goes on without it.
    if (asked.For(AskedOf(wagerIDs))) {
        const QStringList changes = WagersChanged(asked.wagers, going);
        if (!changes.isEmpty())
            RefuseChangedDelete(changes, source);
    }
    // The players were held before the wagers were locked, so the wagers' players as now read are
    // checked against the held set.
    RefuseUnheldPlayers(m_connection, going, held, source);
    DeleteGoing(going, source);
}

QList<WagerGoing> CWagers::DeleteBases(const QList<qint32> &wagerIDs)
{
    const QString source = QStringLiteral("Delete Wager");
    try {
        // Read without a lock, because the clerk may take any time to answer and the rows are read
        // again at the delete.
        return ReadDeleteBases(wagerIDs, WagerDeleteRule::Void, false);
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
}

// Builds the text the clerk confirms and remembers the figures behind it in m_deleteAsked, where
// DeleteMovingPaid later picks them up. Asking again replaces what was remembered.
QString CWagers::DeleteQuestion(const QList<qint32> &wagerIDs, const QString &question)
{
    // A list read before a restore hears of the restore, not of what its wagers were.
    WriteGuard::RefuseIfRestored(m_connection, QStringLiteral("Delete Wagers"), m_readMark);
    WagersGoing going;
    going.rule = WagerDeleteRule::Void;
    going.wagers = DeleteBases(wagerIDs);
    m_deleteAsked = AskedDelete{AskedOf(wagerIDs), {}, going};
    return WagersGoingQuestion(going, question);
}

// Lets other code read a delete's figures on its own connection, through a temporary CWagers that
// leaves any open collection alone. For the figures to still hold when Remove uses them, read with
// lock set and in the same transaction.
WagersGoing CWagers::Remover::ReadGoing(const Platform::Connection &connection, const QList<qint32> &wagerIDs,
                                        WagerDeleteRule rule, bool lock)
{
    CWagers wagers;
    wagers.SetActiveConnection(connection);
    WagersGoing going;
    going.rule = rule;
    const QString source = QStringLiteral("Delete Wager");
    try {
        going.wagers = wagers.ReadDeleteBases(wagerIDs, rule, lock);
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    return going;
}

void CWagers::Remover::Remove(const Platform::Connection &connection, const WagersGoing &going, const QString &source)
{
    // The caller's transaction holds the guard's check; this adds the wagers to it.
    BookWrite::Require(connection, source);
    // Goes straight to DeleteGoing, so neither the comparison with a question nor the check of
    // held players takes place here.
    CWagers wagers;
    wagers.SetActiveConnection(connection);
    wagers.DeleteGoing(going, source);
}

// Deletes the list in a transaction of its own. Failure is reported by throwing, with the source
// renamed and the number and description kept; the return value is true whenever it returns.
bool CWagers::DeleteWagers(const QList<qint32> &wagerIDs)
{
    const QString source = QStringLiteral("Delete Wagers");
    try {
        // All or none, so the clerk can simply retry.
        BookWrite transaction(m_connection, source, m_readMark);
        // Checked before any wager is read or locked, so a clerk without the right changes
        // nothing.
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kDeleteWagersRight);
        DeleteMovingPaid(wagerIDs, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    // The collection follows only after the commit, so a failed delete leaves the wagers in memory
    // as they were.
    for (const qint32 wagerID : wagerIDs)
        RemoveWager(wagerID);
    return true;
}

} // namespace Corbalt
