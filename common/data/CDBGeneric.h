#pragma once

#include "common/CCommon.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

namespace Corbalt {

// Holds a connection and prepares an empty recordset for a query. Our recordsets are always
// client-side and static, and write back by key and original values (the optimistic lock), so
// there is nothing to set on a new one; the connection is the one the caller opens it with.
class CDBGeneric
{
public:
    CDBGeneric() = default;

    // A new object holds an unopened connection until the caller sets one.
    Platform::Connection ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }

    // Closes and releases the caller's recordset (every copy of it sees it closed) and leaves a
    // new, unopened one in its place, for the caller to Open on cnConn. A failure is raised
    // again with the source "Initializing Recordset".
    void InitalizeRecordset(Platform::Recordset &rstRecordSet, const Platform::Connection &cnConn);

private:
    Platform::Connection m_connection;
    CCommon m_common;
};

} // namespace Corbalt
