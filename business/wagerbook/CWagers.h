#pragma once

#include "business/datacore/CDataObject.h"
#include "platform/recordset/Connection.h"

namespace Corbalt {

// The collection of wagers every screen that handles wagers goes through. For now it counts a
// player's wagers; holding, adding, saving, searching and grading wagers join it later.
class CWagers : public CCollectionEvents
{
    Q_OBJECT
public:
    explicit CWagers(QObject *parent = nullptr);

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }

    // The number of wagers of the player, of every player when lPlayerID is 0, counted in the
    // database. A failure is raised (source "Wager Count").
    qint32 WagerCount(qint32 lPlayerID);

private:
    Platform::Connection m_connection; // not owned: the program's one connection
};

} // namespace Corbalt
