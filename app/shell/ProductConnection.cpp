#include "app/shell/ProductConnection.h"

#include "app/shell/CompanyIni.h"
#include "business/datacore/CCorbalt.h"
#include "dbtools/schema/Migrations.h"

#include <QDir>

namespace Corbalt::Shell {

Platform::Connection OpenProductDatabase(const QString &programFolder)
{
    const QString dataPath = CompanyDataPath(programFolder, QStringLiteral("[Corbalt]"));
    if (dataPath.isEmpty()) {
        const QString file = QDir(programFolder).filePath(QStringLiteral("Data/Corbalt.db"));
        Platform::Connection connection = Platform::Connection::OpenSQLite(file, &Schema::Catalogue());
        Schema::CheckApplicationId(connection, Schema::Database::Product);
        return connection;
    }

    Platform::ServerLogin login;
    login.SetAddress(dataPath);
    login.database = QStringLiteral("corbalt");
    // The login role is a setting; its password comes from ~/.pgpass or PGPASSWORD.
    login.user = CCorbalt::ServerLogin();
    return Platform::Connection::OpenPostgreSQL(login, &Schema::Catalogue());
}

} // namespace Corbalt::Shell
