#pragma once

#include "business/datacore/CField.h"
#include "platform/recordset/Connection.h"

#include <QStringList>

namespace Corbalt {

// One row of PeriodScore: the scores of one game in one half, with its own checks.
class CPeriodScore
{
public:
    // 1 for a row read from the database, 2 for one not stored yet (the edit modes).
    int State() const { return m_state; }
    void SetState(int state) { m_state = state; }
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }
    CFields &Fields() { return m_fields; }
    const CFields &Fields() const { return m_fields; }
    const QStringList &Errors() const { return m_errors; }
    qint16 Period() const { return m_period; }
    void SetPeriod(qint16 period) { m_period = period; }

    // A field other than the key and the period whose trimmed text differs from what was read.
    bool DataChanged() const;
    // Postponed halves carry no scores; otherwise both scores or neither; scores are whole numbers.
    bool ValidatePeriodScore();

private:
    int m_state = 2;
    Platform::Connection m_connection;
    CFields m_fields;
    QStringList m_errors;
    qint16 m_period = 0;
};

} // namespace Corbalt
