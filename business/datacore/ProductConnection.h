#pragma once

#include "common/CSQL.h"
#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt {

// The one way the product database is opened, by the program and by CCorbalt alike.
//
// Embedded (bClientServer false): the file Corbalt.db of the data folder sDataSource; a missing
// file is DatabaseMissing and is never created. Client/server: the database "corbalt" on the
// PostgreSQL server sDataSource names ("host", "host:port", "[v6addr]:port", or "SERVER\INSTANCE",
// whose cluster is first started through sql when SERVER is this computer), as the login role
// CCorbalt::ServerLogin(). An empty sPassword leaves the password to libpq (~/.pgpass or
// PGPASSWORD); the embedded file needs none.
//
// The opened database must be ours and at this program's schema version (CheckProductDatabase);
// one that is not is closed again before the failure is raised. Failures come as the layers
// raise them (DatabaseError, CorbaltError); CCorbalt::OpenConnection translates them.
Platform::Connection OpenProductDatabase(const QString &sDataSource, const QString &sPassword, bool bClientServer,
                                         CSQL &sql);

// Refuses a product database that is another program's file, newer than this program
// (Schema::kSchemaTooNew) or older or never set up (Schema::kSchemaTooOld: run the installer).
void CheckProductDatabase(const Platform::Connection &connection);

} // namespace Corbalt
