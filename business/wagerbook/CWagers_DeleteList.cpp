// Deleting a list of stored wagers as one change (the wager search's "Delete Wagers In Grid").

#include "business/wagerbook/CWagers.h"

#include "common/CorbaltError.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

namespace Corbalt {

bool CWagers::DeleteWagers(const QList<qint32> &wagerIDs)
{
    const QString source = QStringLiteral("Delete Wagers");
    try {
        // One statement, the keys bound as one value: all or none, so the clerk can simply retry.
        Platform::BulkRows keys(m_connection.Dialect(), {QStringLiteral("INTEGER")});
        for (const qint32 wagerID : wagerIDs) {
            if (wagerID > 0)
                keys.Add(wagerID);
        }
        if (!keys.IsEmpty()) {
            Platform::TransactionGuard transaction(m_connection);
            WriteGuard::Check(m_connection, source, m_readMark);
            Platform::Command(m_connection)
                .Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID IN (SELECT V.column1 FROM ") + keys.Source()
                             + QStringLiteral(")"),
                         keys.Parameters(), source);
            transaction.Commit();
        }
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    for (const qint32 wagerID : wagerIDs)
        RemoveWager(wagerID);
    return true;
}

} // namespace Corbalt
