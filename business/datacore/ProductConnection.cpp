#include "business/datacore/ProductConnection.h"

#include "business/datacore/CCorbalt.h"
#include "common/CCommon.h"
#include "dbtools/schema/Migrations.h"

#include <QDir>

namespace Corbalt {

using Platform::Connection;

namespace {

// The embedded database file of a data folder ("...\Data\" or ".../Data/").
QString databaseFile(const QString &sDataSource)
{
    QString folder = sDataSource.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(folder).filePath(QStringLiteral("Corbalt.db"));
}

Connection openServer(const QString &sDataSource, const QString &sPassword, CSQL &sql)
{
    QString address = sDataSource.trimmed();
    const qsizetype slash = address.indexOf(QLatin1Char('\\'));
    if (slash >= 0) {
        // A cluster of this computer is brought up (and set to start with it) before connecting.
        const QString host = address.left(slash).toUpper().trimmed();
        if (host == CCommon().GetComputerName().toUpper().trimmed())
            sql.SetSQLService(sDataSource, sqlAutoStart, CCorbalt::ServerLogin(), sPassword, true);
        address = address.left(slash).trimmed();
    }
    Platform::ServerLogin login;
    login.SetAddress(address);
    login.database = QStringLiteral("corbalt");
    login.user = CCorbalt::ServerLogin();
    login.password = sPassword;
    return Connection::OpenPostgreSQL(login, &Schema::Catalogue());
}

} // namespace

void CheckProductDatabase(const Connection &connection)
{
    Schema::CheckApplicationId(connection, Schema::Database::Product);
    Schema::CheckVersion(connection, Schema::Database::Product);
}

Connection OpenProductDatabase(const QString &sDataSource, const QString &sPassword, bool bClientServer, CSQL &sql)
{
    Connection connection = bClientServer
        ? openServer(sDataSource, sPassword, sql)
        : Connection::OpenSQLite(databaseFile(sDataSource), &Schema::Catalogue());
    try {
        CheckProductDatabase(connection);
    } catch (...) {
        connection.Close();
        throw;
    }
    return connection;
}

} // namespace Corbalt
