#include "dbtools/install/Installer.h"

#include <QDir>
#include <QFileInfo>

namespace Corbalt::Install {

using Platform::Connection;

QString LocalTree::MakerDatabaseFile() const
{
    return QDir(root).filePath(QStringLiteral("Data/QZV.db"));
}

QString LocalTree::ProductDatabaseFile() const
{
    return QDir(root).filePath(QStringLiteral("Corbalt/Data/Corbalt.db"));
}

namespace {

const Platform::SchemaCatalogue &catalogueOf(Schema::Database database)
{
    return database == Schema::Database::Product ? Schema::Catalogue() : Schema::MakerCatalogue();
}

Outcome migrate(Connection &connection, Schema::Database database, const QString &name)
{
    Outcome outcome;
    outcome.database = name;
    outcome.fromVersion = Schema::CurrentVersion(connection);
    Schema::Migrate(connection, database);
    outcome.toVersion = Schema::CurrentVersion(connection);
    return outcome;
}

} // namespace

Outcome InstallLocal(const QString &file, Schema::Database database)
{
    const bool exists = QFileInfo::exists(file);
    if (!exists)
        QDir().mkpath(QFileInfo(file).absolutePath());
    Connection connection = exists ? Connection::OpenSQLite(file, &catalogueOf(database))
                                   : Connection::CreateSQLite(file, &catalogueOf(database));
    try {
        Outcome outcome = migrate(connection, database, QDir::toNativeSeparators(file));
        outcome.created = !exists;
        return outcome;
    } catch (...) {
        connection.Close();
        // A file we created and could not fill is no database; leave nothing half-made behind.
        if (!exists)
            QFile::remove(file);
        throw;
    }
}

Outcome InstallServer(const Platform::ServerLogin &login, Schema::Database database)
{
    Connection connection = Connection::OpenPostgreSQL(login, &catalogueOf(database));
    return migrate(connection, database, QStringLiteral("%1 on %2:%3").arg(login.database, login.host).arg(login.port));
}

QString Describe(const Outcome &outcome)
{
    if (outcome.created)
        return QStringLiteral("%1: created at version %2").arg(outcome.database).arg(outcome.toVersion);
    if (outcome.fromVersion == outcome.toVersion)
        return QStringLiteral("%1: up to date at version %2").arg(outcome.database).arg(outcome.toVersion);
    return QStringLiteral("%1: brought from version %2 to %3")
        .arg(outcome.database)
        .arg(outcome.fromVersion)
        .arg(outcome.toVersion);
}

} // namespace Corbalt::Install
