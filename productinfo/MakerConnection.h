#pragma once

#include "common/CSQL.h"
#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt {

// The one way the maker's database is opened.
//
// Embedded (bClientServer false): the file QZV.db of the data folder sDataSource; a missing file is
// DatabaseMissing and is never created. Client/server: the database MakerServerDatabase() on the
// PostgreSQL server sDataSource names ("host", "host:port", "[v6addr]:port", or "SERVER\INSTANCE",
// whose cluster is first started through sql when SERVER is this computer), as the login role
// MakerServerLogin(). An empty sPassword leaves the password to libpq (~/.pgpass or PGPASSWORD).
//
// The database must be ours and at this program's schema version; one that is not is closed
// again before the failure is raised. Failures come as the layers raise them.
Platform::Connection OpenMakerDatabase(const QString &sDataSource, const QString &sPassword, bool bClientServer,
                                       CSQL &sql);

// Settings: the server login (Schema::ServerLogin, shared with the product database and the
// installer), the password (empty unless set, so that libpq takes it from ~/.pgpass or
// PGPASSWORD, as for the product database), and the name of the maker's database on a server
// ("qzv").
QString MakerServerLogin();
QString MakerPassword();
QString MakerServerDatabase();

} // namespace Corbalt
