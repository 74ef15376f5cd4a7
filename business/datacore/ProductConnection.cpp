/*
 * Supplies the product database's file name, server database name and login role to the schema
 * layer, which does the opening and the checks.
 */
#include "business/datacore/ProductConnection.h"

#include "business/datacore/CCorbalt.h"
#include "dbtools/schema/InstalledDatabase.h"

namespace Corbalt {

using Platform::Connection;

void CheckProductDatabase(const Connection &connection)
{
    // The application ID comes first, so another program's file is refused as such before its
    // version number is judged.
    Schema::CheckApplicationId(connection, Schema::Database::Product);
    Schema::CheckVersion(connection, Schema::Database::Product);
}

Connection OpenProductDatabase(const QString &sDataSource, const QString &sPassword, bool bClientServer, CSQL &sql)
{
    const Schema::InstalledDatabase product{Schema::Database::Product, QStringLiteral("Corbalt.db"),
                                            QStringLiteral("corbalt"), CCorbalt::ServerLogin()};
    return Schema::OpenInstalledDatabase(product, sDataSource, sPassword, bClientServer, sql);
}

} // namespace Corbalt
