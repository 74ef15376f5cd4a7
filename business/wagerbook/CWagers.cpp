#include "business/wagerbook/CWagers.h"

#include "business/accounts/CPlayer.h"

namespace Corbalt {

CWagers::CWagers(QObject *parent)
    : CCollectionEvents(parent)
{
}

qint32 CWagers::WagerCount(qint32 lPlayerID)
{
    return CPlayer::CountWagers(m_connection, lPlayerID);
}

} // namespace Corbalt
