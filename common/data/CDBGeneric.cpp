#include "common/data/CDBGeneric.h"

#include "common/CorbaltError.h"

namespace Corbalt {

void CDBGeneric::InitalizeRecordset(Platform::Recordset &rstRecordSet, const Platform::Connection &cnConn)
{
    Q_UNUSED(cnConn); // a recordset takes its connection when it is opened
    try {
        m_common.KillObject(rstRecordSet);
        rstRecordSet = Platform::Recordset();
    } catch (const CorbaltError &error) {
        throw error.withSource(QStringLiteral("Initializing Recordset"));
    }
}

} // namespace Corbalt
