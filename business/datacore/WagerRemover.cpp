/*
 * Words the question put before a delete that takes wagers with it, and carries the delete out
 * only if the answer still fits the data. Question reads the wagers that would go and can hand
 * that reading back to the caller; Remove holds the rows, reads the wagers again and compares the
 * two readings. A difference ends in an exception that lists the changes, otherwise the remover
 * deletes the wagers. Amounts moving to the debit/credit are signed throughout: above zero the
 * player owes the manager, below zero the manager owes the player.
 */
#include "business/datacore/WagerRemover.h"

#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace Corbalt {

namespace {

// The stored columns as WagerGoing::stored holds them.
enum Stored { kPlayer, kResult, kWagerAmt, kPayOut, kAmtPaid };

QString WagerCount(qint32 count)
{
    return count == 1 ? QStringLiteral("1 wager") : QStringLiteral("%1 wagers").arg(count);
}

// Zero would fall into the second text, so PerPlayer leaves the side out when a player's moves
// cancel out.
QString Side(Currency toDebitCredit)
{
    return toDebitCredit > Currency() ? QStringLiteral("the player owes it to the manager")
                                      : QStringLiteral("the manager owes it to the player");
}

// One line per player whose debit/credit the delete changes, in the order the wagers name them:
// the net of his wagers' moves and who owes it.
QString PerPlayer(const QList<WagerGoing> &wagers)
{
    // The list keeps the order in which players first appear, which a QHash does not. Moves of 50
    // and -20 for one player give a single line with 30, owed by the player.
    QList<qint32> order;
    QHash<qint32, Currency> net;
    QHash<qint32, QString> names;
    for (const WagerGoing &wager : wagers) {
        if (!wager.toDebitCredit)
            continue;
        if (!net.contains(wager.playerID)) {
            order.append(wager.playerID);
            names.insert(wager.playerID, wager.player.isEmpty() ? QStringLiteral("Player %1").arg(wager.playerID)
                                                                : wager.player);
        }
        // The index operator creates a zero entry on first use, so the contains test above has to
        // come before it.
        net[wager.playerID] += *wager.toDebitCredit;
    }
    QString lines;
    for (const qint32 player : order) {
        const Currency amount = net.value(player);
        lines += kCrLf + QStringLiteral("    %1: %2").arg(names.value(player), ClerkAmount(amount));
        if (amount != Currency())
            lines += QStringLiteral(" (%1)").arg(Side(amount));
    }
    return lines;
}

// A wager counts as moving money when toDebitCredit is set, whatever its amount. Three wagers with
// two graded begin "This deletes 3 wagers, 2 of them graded."
QString KeepBalanceLead(const WagersGoing &going)
{
    const qint32 count = static_cast<qint32>(going.wagers.size());
    qint32 graded = 0;
    bool moves = false;
    for (const WagerGoing &wager : going.wagers) {
        graded += wager.graded ? 1 : 0;
        moves = moves || wager.toDebitCredit.has_value();
    }
    QString lead = QStringLiteral("This deletes %1, ").arg(WagerCount(count));
    if (count == 1)
        lead += graded > 0 ? QStringLiteral("graded.") : QStringLiteral("not graded.");
    else
        lead += QStringLiteral("%1 of them graded.").arg(graded);
    if (!moves)
        return lead + QStringLiteral(" No player's balance changes: nothing is owed on %1.")
                          .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    return lead + QStringLiteral(" Every balance stays as it stands: what is still owed on %1 moves to the "
                                 "debit/credit, what was paid stays paid.")
                      .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them"))
        + PerPlayer(going.wagers);
}

// An empty result means there is nothing to warn of, and WagersGoingQuestion then shows the bare
// question. One wager is described by its ID and result; several are summed up.
QString VoidLead(const WagersGoing &going)
{
    if (going.wagers.size() == 1) {
        const WagerGoing &wager = going.wagers.first();
        const QString result = wager.result.isEmpty() ? QStringLiteral("not graded") : wager.result;
        if (!wager.toDebitCredit) {
            // A pending wager has nothing to say beyond the question.
            return wager.graded ? QStringLiteral("Wager ID %1: %2, nothing paid on it.").arg(wager.wagerID).arg(result)
                                : QString();
        }
        const QString amount = ClerkAmount(*wager.toDebitCredit);
        // All texts go into a single arg call, which fills both %3 places and does not take a
        // percent sign inside the result text for a placeholder. A move of 50 reads as paid to the
        // player and then owed by him to the manager.
        return QStringLiteral("Wager ID %1: %2, %3 paid %4 the player. Deleting it moves the %3 to the player's "
                              "debit/credit (%5).")
            .arg(QString::number(wager.wagerID), result, amount,
                 *wager.toDebitCredit > Currency() ? QStringLiteral("to") : QStringLiteral("by"),
                 Side(*wager.toDebitCredit));
    }
    int paid = 0;
    Currency toPlayers;
    Currency byPlayers;
    for (const WagerGoing &wager : going.wagers) {
        if (!wager.toDebitCredit)
            continue;
        // The two directions are summed apart as positive amounts: moves of 50, -20 and 10 give 3
        // wagers, 60 to players and 20 by players. PerPlayer nets them again for each player.
        ++paid;
        (*wager.toDebitCredit > Currency() ? toPlayers : byPlayers) += wager.toDebitCredit->Abs();
    }
    if (paid == 0)
        return QString();
    return QStringLiteral("Money was paid on %1 of these wagers: %2 to players and %3 by players. Deleting them "
                          "moves it to the players' debits/credits:")
               .arg(QString::number(paid), ClerkAmount(toPlayers), ClerkAmount(byPlayers))
        + PerPlayer(going.wagers);
}

// Both readings are compared in this form, so blanks around a value, or Null in place of an empty
// text, do not count as a change.
QString Shown(const QVariant &value)
{
    return Variant::TrimmedText(value);
}

} // namespace

QString WagersGoingQuestion(const WagersGoing &going, const QString &question)
{
    if (going.wagers.isEmpty())
        return question;
    const QString lead = going.rule == WagerDeleteRule::KeepBalance ? KeepBalanceLead(going) : VoidLead(going);
    return lead.isEmpty() ? question : lead + kCrLf + kCrLf + question;
}

// Matches the two readings by wager ID and gives at most one message per wager; an empty list
// means that nothing changed. Additions and changes follow the order of the new reading, deletions
// that of the old one.
QStringList WagersChanged(const WagersGoing &asked, const WagersGoing &now)
{
    // The hash points into asked.wagers, which must not be altered while it is in use.
    QHash<qint32, const WagerGoing *> before;
    for (const WagerGoing &wager : asked.wagers)
        before.insert(wager.wagerID, &wager);
    QStringList changes;
    QSet<qint32> found;
    for (const WagerGoing &wager : now.wagers) {
        found.insert(wager.wagerID);
        const WagerGoing *was = before.value(wager.wagerID);
        if (!was) {
            changes << QStringLiteral("wager %1 was added").arg(wager.wagerID);
            continue;
        }
        const auto differs = [&](int column) {
            return Shown(was->stored.value(column)) != Shown(wager.stored.value(column));
        };
        // The first difference found names the change: a wager whose result and paid amount both
        // differ is reported only as graded again.
        if (differs(kResult))
            changes << QStringLiteral("wager %1 was graded again (now %2)")
                           .arg(QString::number(wager.wagerID),
                                wager.result.isEmpty() ? QStringLiteral("not graded") : wager.result);
        else if (differs(kAmtPaid))
            changes << QStringLiteral("a payment was made on wager %1").arg(wager.wagerID);
        else if (differs(kPlayer) || differs(kWagerAmt) || differs(kPayOut))
            changes << QStringLiteral("wager %1 was changed").arg(wager.wagerID);
    }
    for (const WagerGoing &wager : asked.wagers) {
        if (!found.contains(wager.wagerID))
            changes << QStringLiteral("wager %1 was deleted").arg(wager.wagerID);
    }
    return changes;
}

// Payments are matched by their first column and compared on the remaining ones. They are reported
// as counts, not one by one, and followed by the new debit/credit and balance due where those
// differ.
QStringList PlayerMoneyChanged(const PlayerMoneyGoing &asked, const PlayerMoneyGoing &now)
{
    QHash<QString, const QVariantList *> before;
    const auto keyOf = [](const QVariantList &row) { return Shown(row.value(0)); };
    for (const QVariantList &row : asked.payments)
        before.insert(keyOf(row), &row);
    QStringList changes;
    int added = 0;
    int changed = 0;
    QSet<QString> found;
    for (const QVariantList &row : now.payments) {
        const QString key = keyOf(row);
        found.insert(key);
        const QVariantList *was = before.value(key);
        if (!was) {
            ++added;
            continue;
        }
        for (int column = 1; column < row.size(); ++column) {
            if (Shown(was->value(column)) != Shown(row.value(column))) {
                ++changed;
                // Leaving at the first difference counts a payment once, however many of its
                // columns changed.
                break;
            }
        }
    }
    qsizetype gone = 0;
    for (const QVariantList &row : asked.payments)
        gone += found.contains(keyOf(row)) ? 0 : 1;
    const auto rows = [](qsizetype n) {
        return n == 1 ? QStringLiteral("a payment was") : QStringLiteral("%1 payments were").arg(n);
    };
    if (added > 0)
        changes << rows(added) + QStringLiteral(" added");
    if (changed > 0)
        changes << rows(changed) + QStringLiteral(" changed");
    if (gone > 0)
        changes << rows(gone) + QStringLiteral(" deleted");
    // The wording for amounts above and below zero is passed in because the two figures have
    // opposite signs: a debit/credit above zero is owed by the player, a balance due above zero is
    // owed to him.
    const auto owed = [](Currency amount, const QString &owes, const QString &owed) {
        return amount.IsZero() ? QStringLiteral("0.00")
                               : QStringLiteral("%1 %2").arg(ClerkAmount(amount), amount > Currency() ? owes : owed);
    };
    if (asked.debitCredit != now.debitCredit)
        changes << QStringLiteral("the debit/credit changed (now %1)")
                       .arg(owed(now.debitCredit, QStringLiteral("owed by the player"),
                                 QStringLiteral("owed to the player")));
    if (asked.balanceDue != now.balanceDue)
        changes << QStringLiteral("the balance due changed (now %1)")
                       .arg(owed(now.balanceDue, QStringLiteral("owed to the player"),
                                 QStringLiteral("owed by the player")));
    return changes;
}

QStringList AskedDelete::Changed(const AskedDelete &now) const
{
    return WagersChanged(wagers, now.wagers) + PlayerMoneyChanged(money, now.money);
}

// Does not return, so code after a call runs only when no refusal was needed. The changes must not
// be empty, since they complete the sentence of the message.
void RefuseChangedDelete(const QStringList &changes, const QString &source)
{
    throw CorbaltError(kDeleteChanged, source,
                       QStringLiteral("Since the question was asked, %1. Nothing was deleted: delete again to see "
                                      "what it takes now.")
                           .arg(changes.join(QStringLiteral("; "))));
}

// Joins the source and the parameter values into one text: a source "Team" with parameters 5 and 7
// gives "Team 5,7".
QString WagersOf::Of(const QString &source) const
{
    QStringList values;
    for (const QVariant &value : params.Positional())
        values << Variant::Text(value);
    return source + QLatin1Char(' ') + values.join(QLatin1Char(','));
}

// Without a query there are no wagers, and the result is empty.
QList<qint32> WagersOf::Keys(const Platform::Connection &connection, const QString &source) const
{
    QList<qint32> keys;
    if (sql.isEmpty())
        return keys;
    try {
        Platform::RowReader row;
        row.Open(sql, connection, params);
        qint64 key = 0;
        while (row.Next()) {
            // Only neighbouring repeats are dropped: 5, 5, 7 gives 5 and 7, but 5, 7, 5 keeps both
            // fives. A query that can repeat a wager should therefore order its rows by the key.
            if (row.WholeNumber(0, &key) && (keys.isEmpty() || keys.last() != key))
                keys.append(static_cast<qint32>(key));
        }
    } catch (const CorbaltError &e) {
        // The number and the text of the failure are kept; only the source becomes the caller's.
        throw CorbaltError(e.Number(), source, e.Description());
    }
    return keys;
}

QString WagersOf::Question(const Platform::Connection &connection, const QString &question,
                           const WriteGuard::Mark &readMark, AskedDelete *asked) const
{
    // This comes before any wager is read, so a refusal leaves asked untouched.
    WriteGuard::RefuseIfRestored(connection, QStringLiteral("Delete Question"), readMark);
    // Without the book the delete refuses anyway; the question stays as it is.
    if (!remover)
        return question;
    const QList<qint32> keys = Keys(connection, QStringLiteral("Delete Question"));
    WagersGoing going;
    // Remove uses the same rule, so the question describes the delete that will really be made.
    going.rule = WagerDeleteRule::KeepBalance;
    if (!keys.isEmpty())
        going = remover->ReadGoing(connection, keys, WagerDeleteRule::KeepBalance, false);
    // This is also set when no wager would go, so that one added before the answer shows up as a
    // change in Remove.
    if (asked)
        asked->wagers = going;
    return WagersGoingQuestion(going, question);
}

// Returns the players whose rows it has held. Where the dialect does not lock rows the set is
// empty, and RefuseUnheldPlayers makes the same test first so as not to take that for missing
// holds.
QSet<qint32> HoldPlayersOfWagers(const Platform::Connection &connection, const QString &source,
                                 const QString &wagersSql, const Platform::SqlParameters &params)
{
    QSet<qint32> players;
    if (!connection.Dialect().LocksRowsForUpdate())
        return players;
    // The fixed PlayerID order makes two deletes that share players ask for them in the same
    // order, instead of each waiting for a row the other has.
    const QString text = BookWrite::Holding(
        connection, source,
        QStringLiteral("SELECT PL.PlayerID FROM Player PL WHERE PL.PlayerID IN (SELECT W.PlayerID FROM Wager W "
                       "WHERE W.WagerID IN (%1)) ORDER BY PL.PlayerID")
            .arg(wagersSql));
    try {
        Platform::RowReader row;
        row.Open(text, connection, params);
        qint64 key = 0;
        while (row.Next()) {
            if (row.WholeNumber(0, &key))
                players.insert(static_cast<qint32>(key));
        }
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    return players;
}

// The players are held before the wagers are read for the last time. A wager whose player is not
// among them came in or changed player in between, so the delete is refused instead of touching a
// player's row that is not held.
void RefuseUnheldPlayers(const Platform::Connection &connection, const WagersGoing &going, const QSet<qint32> &held,
                         const QString &source)
{
    if (!connection.Dialect().LocksRowsForUpdate())
        return;
    QStringList changes;
    for (const WagerGoing &wager : going.wagers) {
        if (!held.contains(wager.playerID))
            changes << QStringLiteral("wager %1 of %2 was saved on another computer")
                           .arg(QString::number(wager.wagerID), wager.player);
    }
    if (!changes.isEmpty())
        RefuseChangedDelete(changes, source);
}

QSet<qint32> WagersOf::HoldPlayers(const Platform::Connection &connection, const QString &source) const
{
    if (sql.isEmpty())
        return {};
    return HoldPlayersOfWagers(connection, source, sql, params);
}

// The order matters: players and other rows are held first, then the keys are read, the result is
// compared with what was asked, and only then are the wagers removed. Every refusal comes before
// the remover's delete.
void WagersOf::Remove(const Platform::Connection &connection, const QString &source, const WagersGoing *asked,
                      AskedPart part, const QSet<qint32> *players) const
{
    // A caller that already holds the players passes its set; with a null pointer they are held
    // here.
    const QSet<qint32> playersHeld = players ? *players : HoldPlayers(connection, source);
    for (const HeldRows &rows : held)
        BookWrite::Hold(connection, source, rows.sql, rows.params, BookWrite::HeldFor::Remove);
    const QList<qint32> keys = Keys(connection, source);
    // A part of what was asked: the wagers named that do not go are no change.
    std::optional<WagersGoing> within;
    if (asked && part == AskedPart::Part) {
        // The copy keeps only the asked wagers that are among the keys. Asked about 1, 2 and 3
        // with keys 2, 3 and 4, it holds 2 and 3, so 1 is not reported as deleted but 4 still
        // counts as added. asked points into this copy from here on, so it has to live until the
        // end of the method.
        within = *asked;
        within->wagers.clear();
        const QSet<qint32> going(keys.cbegin(), keys.cend());
        for (const WagerGoing &wager : asked->wagers) {
            if (going.contains(wager.wagerID))
                within->wagers.append(wager);
        }
        asked = &*within;
    }
    if (keys.isEmpty()) {
        // Comparing with an empty reading reports each asked wager as deleted. For a part the copy
        // is empty here, so the method returns quietly.
        if (asked && !asked->wagers.isEmpty())
            RefuseChangedDelete(WagersChanged(*asked, {}), source);
        return;
    }
    // Tested only once there are wagers to delete, so a delete that takes none with it works
    // without the book.
    if (!remover)
        throw CorbaltError(kWagersNeedTheBook, source,
                           QStringLiteral("This delete would take %1 with it, and only the wager book may delete a "
                                          "wager (it keeps what was paid on it). Nothing was deleted.")
                               .arg(WagerCount(static_cast<qint32>(keys.size()))));
    // Read again under the holds; these figures, not the ones from the question, are what the
    // remover gets.
    const WagersGoing going = remover->ReadGoing(connection, keys, WagerDeleteRule::KeepBalance, true);
    if (asked) {
        const QStringList changes = WagersChanged(*asked, going);
        if (!changes.isEmpty())
            RefuseChangedDelete(changes, source);
    }
    RefuseUnheldPlayers(connection, going, playersHeld, source);
    remover->Remove(connection, going, source);
}

} // namespace Corbalt
