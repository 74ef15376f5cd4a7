#include "productinfo/MakerConnection.h"

#include "common/CCommon.h"
#include "dbtools/schema/Migrations.h"

#include <QDir>
#include <QSettings>

namespace Corbalt {

using Platform::Connection;

namespace {

QString databaseFile(const QString &sDataSource)
{
    QString folder = sDataSource.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(folder).filePath(QStringLiteral("QZV.db"));
}

Connection openServer(const QString &sDataSource, const QString &sPassword, CSQL &sql)
{
    QString address = sDataSource.trimmed();
    const qsizetype slash = address.indexOf(QLatin1Char('\\'));
    if (slash >= 0) {
        // A cluster of this computer is brought up (and set to start with it) before connecting.
        const QString host = address.left(slash).toUpper().trimmed();
        if (host == CCommon().GetComputerName().toUpper().trimmed())
            sql.SetSQLService(sDataSource, sqlAutoStart, MakerServerLogin(), sPassword, true);
        address = address.left(slash).trimmed();
    }
    Platform::ServerLogin login;
    login.SetAddress(address);
    login.database = MakerServerDatabase();
    login.user = MakerServerLogin();
    login.password = sPassword;
    return Connection::OpenPostgreSQL(login, &Schema::MakerCatalogue());
}

} // namespace

Connection OpenMakerDatabase(const QString &sDataSource, const QString &sPassword, bool bClientServer, CSQL &sql)
{
    Connection connection = bClientServer
        ? openServer(sDataSource, sPassword, sql)
        : Connection::OpenSQLite(databaseFile(sDataSource), &Schema::MakerCatalogue());
    try {
        Schema::CheckApplicationId(connection, Schema::Database::Maker);
        Schema::CheckVersion(connection, Schema::Database::Maker);
    } catch (...) {
        connection.Close();
        throw;
    }
    return connection;
}

QString MakerServerLogin()
{
    return QSettings().value(QStringLiteral("Database/ServerLogin"), QStringLiteral("sa")).toString();
}

QString MakerPassword()
{
    return QSettings().value(QStringLiteral("Database/MakerPassword"), QStringLiteral("quills4072")).toString();
}

QString MakerServerDatabase()
{
    return QSettings().value(QStringLiteral("Database/MakerDatabase"), QStringLiteral("qzv")).toString();
}

} // namespace Corbalt
