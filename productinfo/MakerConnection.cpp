#include "productinfo/MakerConnection.h"

#include "dbtools/schema/InstalledDatabase.h"

#include <QSettings>

namespace Corbalt {

using Platform::Connection;

Connection OpenMakerDatabase(const QString &sDataSource, const QString &sPassword, bool bClientServer, CSQL &sql)
{
    const Schema::InstalledDatabase maker{Schema::Database::Maker, QStringLiteral("QZV.db"), MakerServerDatabase(),
                                          MakerServerLogin()};
    return Schema::OpenInstalledDatabase(maker, sDataSource, sPassword, bClientServer, sql);
}

QString MakerServerLogin()
{
    return Schema::DefaultServerLogin();
}

QString MakerPassword()
{
    // No built-in password: without the setting libpq finds the login's own, as for the product
    // database.
    return QSettings().value(QStringLiteral("Database/MakerPassword")).toString();
}

QString MakerServerDatabase()
{
    return QSettings().value(QStringLiteral("Database/MakerDatabase"), QStringLiteral("qzv")).toString();
}

} // namespace Corbalt
