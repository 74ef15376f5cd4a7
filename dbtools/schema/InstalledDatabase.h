#pragma once

#include "common/CSQL.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Connection.h"

#include <QSettings>
#include <QString>

namespace Corbalt::Schema {

// Where one of the installation's databases lives: its file in a data folder (embedded) or its
// name on a server, and the login role used there.
struct InstalledDatabase
{
    Database database;
    QString fileName;       // "Corbalt.db", "QZV.db"
    QString serverDatabase; // "corbalt", "qzv"
    QString serverLogin;
};

// The installation mode, a setting of the product database (AppConfig) that the installer writes
// (a file a clerk could edit never holds it): "MultiUser" for users identified by their
// operating-system account with rights by role; anything else, or no row, is single-user mode,
// where the manager's password alone guards the program.
inline const QString kInstallationModeKey = QStringLiteral("InstallationMode");
inline const QString kMultiUserMode = QStringLiteral("MultiUser");
inline const QString kSingleUserMode = QStringLiteral("SingleUser");

// The login role of both databases on a server, for the programs and the installer alike: the
// setting "Database/ServerLogin" of the settings store, "sa" when it is not set.
QString DefaultServerLogin(const QSettings &settings = QSettings());

// Opens an installed database. Embedded (bClientServer false): the file of the data folder
// sDataSource; a missing file is DatabaseMissing and is never created. Client/server: the database
// on the PostgreSQL server sDataSource names ("host", "host:port", "[v6addr]:port", or
// "SERVER\INSTANCE", whose cluster is first started through sql when SERVER is this computer). An
// empty sPassword leaves the password to libpq (~/.pgpass or PGPASSWORD). The database must be
// ours and at this program's schema version; one that is not is closed again before the failure
// is raised.
Platform::Connection OpenInstalledDatabase(const InstalledDatabase &which, const QString &sDataSource,
                                           const QString &sPassword, bool bClientServer, CSQL &sql);

} // namespace Corbalt::Schema
