/*
 * Picks the embedded or the server form of backup and restore by the flag clientServer, for the
 * running program's service and for the clean-up at start, which needs no open connection.
 */
#include "dbtools/backup/DbMaintenanceFactory.h"

#include "dbtools/backup/DbMaintenanceLocal.h"
#include "dbtools/backup/DbMaintenanceServer.h"

#include <QSqlDatabase>

namespace Corbalt::Backup {

std::unique_ptr<DbMaintenanceService> MakeDbMaintenance(bool clientServer, const QString &dataPath,
                                                        const QString &password, const QString &productName,
                                                        ProductDatabaseLink &link)
{
    if (!clientServer)
        return std::make_unique<LocalDbMaintenance>(dataPath, productName, link);
    // Where the open connection went, whichever form the data path had; the password the
    // PostgreSQL way unless start-up had one.
    const QSqlDatabase db = link.Connection().database();
    Platform::ServerLogin login;
    login.host = db.hostName();
    // QSqlDatabase gives -1 when no port was set, and pg_dump is handed this number as --port: -1
    // becomes 5432, while a set 5433 stays.
    login.port = db.port() > 0 ? db.port() : 5432;
    login.database = db.databaseName();
    login.user = db.userName();
    login.password = password;
    return std::make_unique<ServerDbMaintenance>(ServerDbMaintenance::DefaultBackupFolder(), login, productName, link);
}

void RemoveLeftoversAtStart(bool clientServer, const QString &dataPath)
{
    if (clientServer) {
        RemoveLeftovers(ServerDbMaintenance::DefaultBackupFolder());
        return;
    }
    // A killed restore leaves its scratch folder beside the live files, a killed backup its
    // partial folder under Backup; the server form keeps both kinds in one folder.
    RemoveLeftovers(dataPath);
    RemoveLeftovers(LocalDbMaintenance::BackupRoot(dataPath));
}

} // namespace Corbalt::Backup
