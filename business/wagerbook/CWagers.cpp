/*
 * Counts stored wagers through the collection's connection, without looking at the wagers it holds
 * in memory.
 */
#include "business/wagerbook/CWagers.h"

#include "business/accounts/CPlayer.h"
#include "business/datacore/modCorbalt.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

CWagers::CWagers(QObject *parent)
    : CCollectionEvents(parent)
{
}

qint32 CWagers::WagerCount(qint32 lPlayerID)
{
    return CPlayer::CountWagers(m_connection, lPlayerID);
}

qint64 CWagers::WagerCountUpTo(qint64 most)
{
    const QString source = QStringLiteral("Wager Count");
    try {
        // LIMIT sits in the subquery because COUNT(*) itself returns a single row: with most =
        // 500, a book of 80000 wagers gives 500 and one of 120 gives 120.
        return Platform::Command(m_connection)
            .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS One FROM Wager LIMIT ?) AS W"),
                           QVariantList{most}, source)
            .toLongLong();
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
}

} // namespace Corbalt
