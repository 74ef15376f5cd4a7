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
