#pragma once

#include "platform/recordset/Connection.h"
#include "platform/recordset/SqlParameters.h"

#include <QString>
#include <QVariant>

namespace Corbalt::Platform {

// Runs a statement with bound values on a connection. A failure throws CorbaltError with number
// kDatabaseFailure, the caller's source and the driver's message as description.
class Command
{
public:
    explicit Command(Connection connection);

    // The number of rows the statement changed; -1 for a statement that changes no rows by
    // itself (a query, a schema change).
    int Execute(const QString &sql, const SqlParameters &params = {},
                const QString &source = QStringLiteral("Execute")) const;
    // The first column of the first row, read as a recordset would (catalogued kinds, Null for a
    // database null); Empty when there is no row.
    QVariant ExecuteScalar(const QString &sql, const SqlParameters &params = {},
                           const QString &source = QStringLiteral("Execute")) const;

    const Connection &ActiveConnection() const { return m_connection; }

private:
    Connection m_connection;
};

} // namespace Corbalt::Platform
