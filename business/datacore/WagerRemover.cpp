#include "business/datacore/WagerRemover.h"

#include "common/LineBreak.h"
#include "platform/recordset/RowReader.h"

#include <QStringList>

namespace Corbalt {

namespace {

QString Amount(Currency amount)
{
    return amount.Abs().Format(QStringLiteral("###,###0.00"));
}

QString WagerCount(qint32 count)
{
    return count == 1 ? QStringLiteral("1 wager") : QStringLiteral("%1 wagers").arg(count);
}

} // namespace

QString WagersGoingQuestion(const WagersGoing &going, const QString &question)
{
    if (going.wagers <= 0)
        return question;
    const bool one = going.wagers == 1;
    QString lead = QStringLiteral("This deletes %1, ").arg(WagerCount(going.wagers));
    if (one)
        lead += going.graded > 0 ? QStringLiteral("graded.") : QStringLiteral("not graded.");
    else
        lead += QStringLiteral("%1 of them graded.").arg(going.graded);
    if (going.paid == 0) {
        lead += one ? QStringLiteral(" Nothing was paid on it.") : QStringLiteral(" Nothing was paid on them.");
    } else if (one) {
        const bool toPlayer = going.toPlayers > Currency();
        const QString amount = Amount(toPlayer ? going.toPlayers : going.byPlayers);
        lead += QStringLiteral(" %1 was paid %2 the player on it. Deleting it moves the %1 to the player's "
                               "debit/credit.")
                    .arg(amount, toPlayer ? QStringLiteral("to") : QStringLiteral("by"));
    } else {
        // Each way money went, the one it did not go left out.
        QStringList ways;
        if (going.toPlayers != Currency())
            ways << QStringLiteral("%1 to players").arg(Amount(going.toPlayers));
        if (going.byPlayers != Currency())
            ways << QStringLiteral("%1 by players").arg(Amount(going.byPlayers));
        lead += QStringLiteral(" Money was paid on %1 of them: %2. Deleting them moves it to the players' "
                               "debits/credits.")
                    .arg(QString::number(going.paid), ways.join(QStringLiteral(" and ")));
    }
    return lead + kCrLf + kCrLf + question;
}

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
            if (row.WholeNumber(0, &key) && (keys.isEmpty() || keys.last() != key))
                keys.append(static_cast<qint32>(key));
        }
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    return keys;
}

QString WagersOf::Question(const Platform::Connection &connection, const QString &question,
                           const WriteGuard::Mark &readMark) const
{
    WriteGuard::RefuseIfRestored(connection, QStringLiteral("Delete Question"), readMark);
    // Without the book the delete refuses anyway; the question stays as it is.
    if (!remover)
        return question;
    const QList<qint32> keys = Keys(connection, QStringLiteral("Delete Question"));
    return keys.isEmpty() ? question : WagersGoingQuestion(remover->ReadGoing(connection, keys), question);
}

void WagersOf::Remove(const Platform::Connection &connection, const QString &source) const
{
    const QList<qint32> keys = Keys(connection, source);
    if (keys.isEmpty())
        return;
    if (!remover)
        throw CorbaltError(kWagersNeedTheBook, source,
                           QStringLiteral("This delete would take %1 with it, and only the wager book may delete a "
                                          "wager (it keeps what was paid on it). Nothing was deleted.")
                               .arg(WagerCount(static_cast<qint32>(keys.size()))));
    remover->RemoveWagers(connection, keys, source);
}

} // namespace Corbalt
