#pragma once

#include "dbtools/install/Installer.h"
#include "platform/recordset/Connection.h"

#include <QString>

#include <functional>

namespace Corbalt::Install {

// How the installer logs in to a server and what its two databases are called there, as the
// programs that open them later read it: the settings "Database/ServerLogin" ("sa"),
// "Database/MakerDatabase" ("qzv"); the product's database is "corbalt". The password is left
// to libpq (~/.pgpass or PGPASSWORD) unless one is given.
struct ServerNames
{
    QString user;
    QString password;
    QString productDatabase;
    QString makerDatabase;

    static ServerNames FromSettings();
    QString DatabaseName(Schema::Database database) const;
};

// The company INI file's "DataPath" for a database ("[Corbalt]" or "[QZV Systems]"): empty when
// the database is the embedded file, else the server ("host", "host:port", "SERVER\INSTANCE").
QString ServerDataPath(const QString &companyIniFile, Schema::Database database);

// The login for a database on the server a "DataPath" names; the instance part of
// "SERVER\INSTANCE" names nothing on PostgreSQL and is dropped.
Platform::ServerLogin ServerLoginOf(const QString &dataPath, const ServerNames &names, Schema::Database database);

// The login that reaches the server: a server named as 127.0.0.1 that does not answer there is
// tried once more under the computer's name (a server that listens on its network name only).
// tryOpen opens and closes a connection, raising on failure; the second failure is raised.
Platform::ServerLogin ReachServer(Platform::ServerLogin login, const QString &computerName,
                                  const std::function<void(const Platform::ServerLogin &)> &tryOpen);

// Installs a database on a server from a dump in pg_dump's custom format. A database that exists
// is never replaced: it is brought up to date in place. A new one is restored into a database of
// a temporary name, checked (the tables of its version all there, not newer than this program),
// brought up to date, then renamed into place; on any failure the temporary database is dropped
// and the target name stays free. The login role must be allowed to create databases.
Outcome InstallServerFromBackup(const QString &dumpFile, const Platform::ServerLogin &target, Schema::Database database);

} // namespace Corbalt::Install
