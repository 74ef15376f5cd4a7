#include "business/accounts/DebitCreditRecord.h"

#include "business/datacore/WriteGuard.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <algorithm>
#include <map>
#include <set>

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

// The parts the players' debits/credits are made of as stored.
std::map<qint32, PaymentLedger::DebitCreditParts> storedParts(const Platform::Connection &connection,
                                                              const Platform::BulkRows &players)
{
    std::map<qint32, PaymentLedger::DebitCreditParts> parts;
    Platform::Recordset rst;
    rst.Open(QStringLiteral("SELECT PlayerID, Part, Amount FROM DebitCreditPart "
                            "WHERE PlayerID IN (SELECT V.column1 FROM %1)")
                 .arg(players.Source()),
             connection, players.Parameters(),
             Platform::ColumnKinds{{QStringLiteral("Amount"), Platform::ColumnKind::Currency}});
    for (; !rst.IsEOF(); rst.MoveNext())
        if (const auto part = PaymentLedger::DebitCreditPartOf(rst.Value(QStringLiteral("Part")).toString()))
            parts[rst.Value(QStringLiteral("PlayerID")).toInt()].Add(*part, rst.Value(QStringLiteral("Amount")).value<Currency>());
    return parts;
}

// The changes with each one that pays a debit/credit down split into the parts it settles and what
// it carries past zero, walked in the write's order from the debit/credit as it stood before.
QList<Change> paidDown(const QList<Change> &changes, const std::map<qint32, Currency> &now,
                       std::map<qint32, PaymentLedger::DebitCreditParts> parts)
{
    std::map<qint32, Currency> total = now;
    for (const Change &change : changes)
        total[change.playerID] -= change.amount;
    QList<Change> out;
    for (const Change &change : changes) {
        Currency &running = total[change.playerID];
        PaymentLedger::DebitCreditParts &held = parts[change.playerID];
        Currency left = change.amount;
        if (change.paysDown && signOf(running) == -signOf(left)) {
            // As far as zero, taken from the parts on the debit/credit's side.
            Currency room = left.Abs() < running.Abs() ? left : -running;
            for (const DebitCreditPart part : PaymentLedger::kDebitCreditParts) {
                const auto found = held.amounts.find(part);
                if (room.IsZero())
                    break;
                if (found == held.amounts.end() || signOf(found->second) != signOf(running))
                    continue;
                const Currency taken = found->second.Abs() < room.Abs() ? -found->second : room;
                out.append({change.playerID, part, taken});
                held.Add(part, taken);
                room -= taken;
                left -= taken;
            }
        }
        if (!left.IsZero()) {
            out.append({change.playerID, change.part, left});
            held.Add(change.part, left);
        }
        running += change.amount;
    }
    return out;
}

// Each player's changes since the write last brought his debit/credit to zero on the way (all of
// them when it never did), and the players it did so for: what was before is settled.
std::map<qint32, Parts> sinceLastZero(const QList<Change> &changes, const std::map<qint32, Currency> &now,
                                      std::set<qint32> &zeroed)
{
    std::map<qint32, Currency> running = now;
    for (const Change &change : changes)
        running[change.playerID] -= change.amount;
    std::map<qint32, qsizetype> lastZero;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        Currency &total = running[changes[i].playerID];
        total += changes[i].amount;
        if (total.IsZero() && !changes[i].amount.IsZero())
            lastZero[changes[i].playerID] = i;
    }
    QList<Change> kept;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const auto found = lastZero.find(changes[i].playerID);
        if (found == lastZero.end() || i > found->second)
            kept.append(changes[i]);
    }
    std::map<qint32, Parts> players = byPlayer(kept);
    for (const auto &[player, at] : lastZero) {
        zeroed.insert(player);
        players[player]; // restarted even with nothing after
    }
    return players;
}

} // namespace

void Add(const Platform::Connection &connection, const QList<Change> &changes, const QString &source)
{
    BookWrite::Require(connection, source);
    std::map<qint32, Parts> players = byPlayer(changes);
    if (players.empty())
        return;
    const Platform::SqlDialect &dialect = connection.Dialect();
    Platform::BulkRows keys(dialect, {QStringLiteral("INTEGER")});
    Platform::BulkRows payingDown(dialect, {QStringLiteral("INTEGER")});
    for (const auto &[player, parts] : players) {
        keys.Add(player);
        if (std::any_of(changes.begin(), changes.end(),
                        [player](const Change &c) { return c.playerID == player && c.paysDown; }))
            payingDown.Add(player);
    }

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
    std::set<qint32> zeroed;
    players = sinceLastZero(payingDown.IsEmpty() ? changes : paidDown(changes, now, storedParts(connection, payingDown)),
                            now, zeroed);

    // A debit/credit at zero, brought there on the way, or carried past it, starts its parts
    // again; any other adds to them.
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
        const bool restart = zeroed.contains(player) || after.IsZero()
                             || (!before.IsZero() && signOf(before) != signOf(after));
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

void ClearAll(const Platform::Connection &connection, const QString &source)
{
    BookWrite::Require(connection, source);
    Platform::Command(connection).Execute(QStringLiteral("DELETE FROM DebitCreditPart"), {}, source);
}

bool ZeroOrInitialBalance(const Platform::Connection &connection, qint32 playerID, const QString &source)
{
    // One part at most per kind: no part but the initial balance at the whole amount, and one at all.
    return Platform::Command(connection)
               .ExecuteScalar(QStringLiteral("SELECT CASE WHEN COALESCE(P.OverPayment, 0) = 0 THEN 1 "
                                             "WHEN EXISTS (SELECT 1 FROM DebitCreditPart D WHERE D.PlayerID = P.PlayerID) "
                                             "AND NOT EXISTS (SELECT 1 FROM DebitCreditPart D WHERE D.PlayerID = P.PlayerID "
                                             "AND (D.Part <> ? OR D.Amount <> P.OverPayment)) THEN 1 ELSE 0 END "
                                             "FROM Player P WHERE P.PlayerID = ?"),
                              QVariantList{DebitCreditPartCode(DebitCreditPart::InitialBalance), playerID}, source)
               .toInt()
        == 1;
}

} // namespace Corbalt::DebitCreditRecord
