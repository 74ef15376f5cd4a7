#include "business/accounts/DebitCreditRecord.h"

#include "business/datacore/WriteGuard.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <map>

namespace Corbalt::DebitCreditRecord {

using PaymentLedger::DebitCreditPart;
using PaymentLedger::DebitCreditPartCode;

namespace {

using Parts = QList<std::pair<DebitCreditPart, Currency>>;

// Each player's changes in the order the write made them, one entry per part (summed where a
// part comes back: it keeps its first place).
std::map<qint32, Parts> byPlayer(const QList<Change> &changes)
{
    std::map<qint32, Parts> players;
    for (const Change &change : changes) {
        Parts &parts = players[change.playerID];
        auto same = std::find_if(parts.begin(), parts.end(), [&](const auto &p) { return p.first == change.part; });
        if (same == parts.end())
            parts.append({change.part, change.amount});
        else
            same->second += change.amount;
    }
    return players;
}

int signOf(Currency amount)
{
    return amount > Currency() ? 1 : (amount < Currency() ? -1 : 0);
}

// A write that carried the debit/credit past zero settled every part it had: what is left beyond
// zero is what the write's last changes in that direction put there, taken from the last back.
Parts beyondZero(const Parts &changes, Currency now)
{
    Parts kept;
    Currency left = now;
    for (auto it = changes.crbegin(); it != changes.crend() && !left.IsZero(); ++it) {
        if (signOf(it->second) != signOf(now))
            continue;
        const Currency taken = it->second.Abs() < left.Abs() ? it->second : left;
        kept.prepend({it->first, taken});
        left -= taken;
    }
    return kept;
}

} // namespace

void Add(const Platform::Connection &connection, const QList<Change> &changes, const QString &source)
{
    BookWrite::Require(connection, source);
    const std::map<qint32, Parts> players = byPlayer(changes);
    if (players.empty())
        return;
    const Platform::SqlDialect &dialect = connection.Dialect();
    Platform::BulkRows keys(dialect, {QStringLiteral("INTEGER")});
    for (const auto &[player, parts] : players)
        keys.Add(player);

    // The debits/credits as the write left them; the write holds these rows.
    std::map<qint32, Currency> now;
    Platform::Recordset rst;
    rst.Open(QStringLiteral("SELECT PlayerID, OverPayment FROM Player WHERE PlayerID IN (SELECT V.column1 FROM %1)")
                 .arg(keys.Source()),
             connection, keys.Parameters(),
             Platform::ColumnKinds{{QStringLiteral("OverPayment"), Platform::ColumnKind::Currency}});
    for (; !rst.IsEOF(); rst.MoveNext())
        now[rst.Value(QStringLiteral("PlayerID")).toInt()] = rst.Value(QStringLiteral("OverPayment")).value<Currency>();
    rst.Close();

    // A debit/credit at zero, or carried past it, starts its parts again; any other adds to them.
    Platform::BulkRows restarted(dialect, {QStringLiteral("INTEGER")});
    Platform::BulkRows rows(dialect, {QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(1)"), QStringLiteral("NUMERIC(19,4)")});
    for (const auto &[player, parts] : players) {
        const auto found = now.find(player);
        if (found == now.end())
            continue; // deleted meanwhile: his parts went with him
        const Currency after = found->second;
        Currency change;
        for (const auto &[part, amount] : parts)
            change += amount;
        const Currency before = after - change;
        const bool restart = after.IsZero() || (!before.IsZero() && signOf(before) != signOf(after));
        if (restart)
            restarted.Add(player);
        for (const auto &[part, amount] : restart ? beyondZero(parts, after) : parts) {
            if (amount.IsZero())
                continue;
            rows.Add(player);
            rows.Add(DebitCreditPartCode(part));
            rows.Add(QVariant::fromValue(amount));
        }
    }
    const Platform::Command command(connection);
    if (!restarted.IsEmpty())
        command.Execute(QStringLiteral("DELETE FROM DebitCreditPart WHERE PlayerID IN (SELECT V.column1 FROM %1)")
                            .arg(restarted.Source()),
                        restarted.Parameters(), source);
    if (rows.IsEmpty())
        return;
    command.Execute(QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) "
                                   "SELECT V.column1, V.column2, V.column3 FROM %1 WHERE V.column1 IS NOT NULL "
                                   "ON CONFLICT (PlayerID, Part) DO UPDATE "
                                   "SET Amount = DebitCreditPart.Amount + excluded.Amount")
                        .arg(rows.Source()),
                    rows.Parameters(), source);
    // A part the write brought back to 0 is no part.
    command.Execute(QStringLiteral("DELETE FROM DebitCreditPart WHERE Amount = 0 AND PlayerID IN (SELECT V.column1 FROM %1)")
                        .arg(keys.Source()),
                    keys.Parameters(), source);
}

void Restart(const Platform::Connection &connection, qint32 playerID, Currency initialBalance, const QString &source)
{
    BookWrite::Require(connection, source);
    const Platform::Command command(connection);
    command.Execute(QStringLiteral("DELETE FROM DebitCreditPart WHERE PlayerID = ?"), QVariantList{playerID}, source);
    if (!initialBalance.IsZero())
        command.Execute(QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) VALUES (?, ?, ?)"),
                        QVariantList{playerID, DebitCreditPartCode(DebitCreditPart::InitialBalance),
                                     QVariant::fromValue(initialBalance)},
                        source);
}

} // namespace Corbalt::DebitCreditRecord
