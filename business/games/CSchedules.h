#pragma once

#include "business/datacore/CDataObject.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QStringList>

namespace Corbalt {

// The games of the book (table Schedule). For now it answers the calendar of a season; holding,
// loading and saving games join it with the games screens.
class CSchedules : public CCollectionEvents
{
    Q_OBJECT
public:
    explicit CSchedules(QObject *parent = nullptr);

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }
    Platform::Recordset &rstData() { return m_rstData; }
    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }

    // Into rstData: the distinct game dates of the season in date order, or for a season by
    // weeks its weeks in their order (Week, SortOrder); an extra entry of the season box stands
    // for every active season. Season 0 gives false and reads nothing. A failure raises
    // (source "Get Game Dates").
    bool GetGameDates(qint32 lSeasonID);

private:
    Platform::Connection m_connection; // not owned: the program's one connection
    Platform::Recordset m_rstData;
    QStringList m_errors;
};

} // namespace Corbalt
