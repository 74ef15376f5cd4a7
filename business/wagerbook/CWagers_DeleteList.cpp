// Deleting a list of stored wagers as one change (the wager search's "Delete Wagers In Grid").

#include "business/wagerbook/CWagers.h"

#include "common/CorbaltError.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

namespace Corbalt {

bool CWagers::DeleteWagers(const QList<qint32> &wagerIDs)
{
    const QString source = QStringLiteral("Delete Wagers");
    try {
        // All or none: a failure midway leaves the book as it was, so the clerk can simply retry.
        Platform::TransactionGuard transaction(m_connection);
        const Platform::Command command(m_connection);
        for (const qint32 wagerID : wagerIDs) {
            if (wagerID > 0)
                command.Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"), QVariantList{wagerID}, source);
        }
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    for (const qint32 wagerID : wagerIDs)
        RemoveWager(wagerID);
    return true;
}

} // namespace Corbalt
