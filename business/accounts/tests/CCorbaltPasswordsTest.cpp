#include "business/accounts/PasswordHash.h"
#include "business/datacore/CCorbalt.h"
#include "dbtools/install/Installer.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Corbalt;

// The seal of the opening: a clear-text password an older embedded book carried over is hashed
// before anyone asks for it.
TEST(CCorbalt, OpeningABookHashesACarriedPassword)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Corbalt.db"));
    Install::InstallLocal(file, Schema::Database::Product);
    {
        Platform::Connection connection = Platform::Connection::OpenSQLite(file, nullptr);
        Platform::Command(connection).Execute(QStringLiteral("UPDATE Manager SET PasswordHash = 'plain$Kept'"));
        connection.Close();
    }
    PasswordHash::SetIterations(1000); // the count is not what this test is about
    CCorbalt corbalt;
    corbalt.OpenConnection(folder.path() + QLatin1Char('/'), QString());
    PasswordHash::SetIterations(0);
    const QString stored = Platform::Command(corbalt.ActiveConnection())
                               .ExecuteScalar(QStringLiteral("SELECT PasswordHash FROM Manager"))
                               .toString();
    EXPECT_TRUE(PasswordHash::Matches(stored, QStringLiteral("kept"))) << stored.toStdString();
    corbalt.CloseConnection();
}
