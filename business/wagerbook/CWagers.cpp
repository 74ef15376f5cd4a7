#include "business/wagerbook/CWagers.h"

#include "business/datacore/modCorbalt.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

CWagers::CWagers(QObject *parent)
    : CCollectionEvents(parent)
{
}

qint32 CWagers::WagerCount(qint32 lPlayerID)
{
    const QString source = QStringLiteral("Wager Count");
    try {
        const Platform::Command command(m_connection);
        const QVariant count =
            lPlayerID == 0
                ? command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager"), {}, source)
                : command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"),
                                        QVariantList{lPlayerID}, source);
        return count.toInt();
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
}

} // namespace Corbalt
