#include "business/accounts/DebitCreditRecord.h"

#include "business/datacore/WriteGuard.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Connection.h"

#include <map>

namespace Corbalt::DebitCreditRecord {

using PaymentLedger::DebitCreditPartCode;

void Add(const Platform::Connection &connection, const QList<Change> &changes, const QString &source)
{
    BookWrite::Require(connection, source);
    // One row per player and part: the upsert may touch a row once per statement.
    std::map<std::pair<qint32, PaymentLedger::DebitCreditPart>, Currency> summed;
    for (const Change &change : changes)
        summed[{change.playerID, change.part}] += change.amount;
    const Platform::SqlDialect &dialect = connection.Dialect();
    Platform::BulkRows rows(dialect, {QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(1)"), QStringLiteral("NUMERIC(19,4)")});
    Platform::BulkRows players(dialect, {QStringLiteral("INTEGER")});
    qint32 last = 0;
    for (const auto &[key, amount] : summed) {
        if (key.first != last)
            players.Add(key.first);
        last = key.first;
        if (amount.IsZero())
            continue;
        rows.Add(key.first);
        rows.Add(DebitCreditPartCode(key.second));
        rows.Add(QVariant::fromValue(amount));
    }
    if (players.IsEmpty())
        return;
    const Platform::Command command(connection);
    if (!rows.IsEmpty())
        command.Execute(QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) "
                                       "SELECT V.column1, V.column2, V.column3 FROM %1 "
                                       "WHERE EXISTS (SELECT 1 FROM Player P WHERE P.PlayerID = V.column1) "
                                       "ON CONFLICT (PlayerID, Part) DO UPDATE "
                                       "SET Amount = DebitCreditPart.Amount + excluded.Amount")
                            .arg(rows.Source()),
                        rows.Parameters(), source);
    // A part that came back to 0, and every part of a debit/credit that did.
    command.Execute(QStringLiteral("DELETE FROM DebitCreditPart WHERE PlayerID IN (SELECT V.column1 FROM %1) "
                                   "AND (Amount = 0 OR EXISTS (SELECT 1 FROM Player P WHERE P.PlayerID = "
                                   "DebitCreditPart.PlayerID AND COALESCE(P.OverPayment, 0) = 0))")
                        .arg(players.Source()),
                    players.Parameters(), source);
}

void Restart(const Platform::Connection &connection, qint32 playerID, Currency initialBalance, const QString &source)
{
    BookWrite::Require(connection, source);
    const Platform::Command command(connection);
    command.Execute(QStringLiteral("DELETE FROM DebitCreditPart WHERE PlayerID = ?"), QVariantList{playerID}, source);
    if (!initialBalance.IsZero())
        command.Execute(QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) VALUES (?, ?, ?)"),
                        QVariantList{playerID, DebitCreditPartCode(PaymentLedger::DebitCreditPart::InitialBalance),
                                     QVariant::fromValue(initialBalance)},
                        source);
}

} // namespace Corbalt::DebitCreditRecord
