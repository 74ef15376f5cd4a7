#pragma once

#include "dbtools/backup/DbMaintenance.h"

#include <memory>

namespace Corbalt::Backup {

// The maintenance services of a running program's book, working through link: the server's when
// the product database is on a server (dumps in ServerDbMaintenance::DefaultBackupFolder(), the
// login where link's open connection went, with password or else the PostgreSQL way), else those
// of the data folder dataPath.
std::unique_ptr<DbMaintenanceService> MakeDbMaintenance(bool clientServer, const QString &dataPath,
                                                        const QString &password, const QString &productName,
                                                        ProductDatabaseLink &link);

// At a program's start: removes what backups and restores killed midway left beside the book of
// dataPath (embedded) or in this computer's folder of server dumps.
void RemoveLeftoversAtStart(bool clientServer, const QString &dataPath);

} // namespace Corbalt::Backup
