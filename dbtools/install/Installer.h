#pragma once

#include "dbtools/schema/Migrations.h"

#include <QString>
#include <QStringList>

namespace Corbalt::Install {

// Where the databases of an installation live.
struct LocalTree
{
    QString root; // the installation folder: <root>/Data/QZV.db, <root>/Corbalt/Data/Corbalt.db

    QString MakerDatabaseFile() const;
    QString ProductDatabaseFile() const;
};

struct Outcome
{
    QString database; // what was installed, for the report
    int fromVersion = 0;
    int toVersion = 0;
    bool created = false;
};

// Creates the SQLite file when missing, then migrates it. A file that is not ours, or newer than
// this program, is left untouched and reported.
Outcome InstallLocal(const QString &file, Schema::Database database);

// Migrates a database on a PostgreSQL server; the database itself must exist (the server's
// administrator creates it and the login role).
Outcome InstallServer(const Platform::ServerLogin &login, Schema::Database database);

QString Describe(const Outcome &outcome);

} // namespace Corbalt::Install
