/*
 * Installs a database on a PostgreSQL server from a dump, and works out which server and login to
 * use. ServerDataPath reads a database's address from the company INI file, ServerLoginOf joins it
 * with the configured names, and ReachServer settles which host answers. InstallServerFromBackup
 * then migrates a database that exists, or builds a new one under a temporary name: restore,
 * check, rebuild, migrate, rename. Work on the new database uses short connections of its own,
 * closed before the rename or the drop, because PostgreSQL refuses both while other sessions are
 * connected to it.
 */
#include "dbtools/install/ServerInstall.h"

#include "common/CCommon.h"
#include "dbtools/backup/DbMaintenanceServer.h"
#include "dbtools/schema/InstalledDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Corbalt::Install {

using Platform::Connection;
using Platform::ServerLogin;

namespace {

// ReachServer compares the host with exactly this text to decide whether a second address is worth
// trying.
const QString kLoopback = QStringLiteral("127.0.0.1");

// A database name in a statement that cannot take it as a parameter (CREATE, ALTER, DROP
// DATABASE): always quoted, with its quotes doubled, so that no name changes the statement.
QString quotedName(const QString &name)
{
    // A name such as a"b becomes "a""b". Quoting also keeps the letter case, which PostgreSQL
    // would otherwise fold to lower case.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString describeServer(const ServerLogin &login)
{
    return QStringLiteral("%1 on %2:%3").arg(login.database, login.host).arg(login.port);
}

// A database cannot be renamed or dropped over a connection to itself, so such statements run from
// "postgres". The login is taken by value and the caller's stays unchanged.
ServerLogin maintenanceLogin(ServerLogin login)
{
    login.database = QStringLiteral("postgres");
    return login;
}

// Runs one statement and turns a failure into a CorbaltError with the server's text. The query
// comes back forward-only, so its rows can be read once, in order, with next().
QSqlQuery execute(const Connection &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // Statements about databases cannot be prepared; they take no values.
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else {
        done = query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        // A failed prepare must not be followed by exec, hence the short circuit.
        done = done && query.exec();
    }
    if (!done)
        throw CorbaltError(Schema::kMigrationFailed, kInstallSource, query.lastError().text().trimmed());
    return query;
}

// The name is compared exactly, letter case included, which matches how quotedName writes it.
bool databaseExists(const Connection &admin, const QString &name)
{
    QSqlQuery query = execute(admin, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
    return query.next();
}

// The tables and columns of the public schema, and its views, as the catalogue of a dump lists them.
Platform::SchemaCatalogue schemaOf(const Connection &connection)
{
    Platform::SchemaCatalogue schema;
    QSqlQuery tables = execute(connection, QStringLiteral("SELECT table_name, table_type FROM information_schema.tables "
                                                          "WHERE table_schema = 'public' ORDER BY table_name"));
    QHash<QString, Platform::CatalogueTable> found;
    // QHash keeps no order, so the order of the names is held apart and used when the tables are
    // added at the end.
    QStringList order;
    while (tables.next()) {
        const QString name = tables.value(0).toString();
        found.insert(name, {name, {}, QString(), tables.value(1).toString() == QLatin1String("VIEW")});
        order << name;
    }
    QSqlQuery columns = execute(connection, QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                                           "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position"));
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        // The two lists come from separate statements; a column whose table was not in the first
        // one is passed over.
        if (found.contains(table))
            found[table].columns << Platform::CatalogueColumn{table, columns.value(1).toString()};
    }
    for (const QString &name : order)
        schema.AddTable(found.value(name));
    return schema;
}

// What was restored must be a database of the kind named, whole, at a version this program knows.
void checkRestored(const ServerLogin &building, Schema::Database database, const QString &dumpFile)
{
    Connection connection = Connection::OpenPostgreSQL(building, nullptr);
    try {
        // Both version tests come before the comparison of objects, because that comparison needs
        // the catalogue of the version found.
        const int version = Schema::CurrentVersion(connection);
        const int latest = Schema::LatestVersion(database);
        const QString file = QDir::toNativeSeparators(dumpFile);
        if (version == 0)
            throw CorbaltError(Schema::kNotOurDatabase, kInstallSource,
                               QStringLiteral("The backup %1 holds no database of ours.").arg(file));
        if (version > latest)
            throw CorbaltError(Schema::kSchemaTooNew, kInstallSource,
                               QStringLiteral("The backup %1 was written by a newer program (version %2; this "
                                              "program has version %3).")
                                   .arg(file)
                                   .arg(version)
                                   .arg(latest));
        // The dump is measured against its own version, not the latest. With a dump at version 3
        // and a program at 5, only what version 3 has must be there; InstallServer adds the rest
        // later.
        const QStringList missing =
            Schema::MissingFrom(Schema::CatalogueOfVersion(database, version), schemaOf(connection))
            + Schema::MissingFrom(Schema::ObjectsOfVersion(database, Platform::Backend::PostgreSQL, version),
                                  Schema::ObjectsOf(connection.database(), Platform::Backend::PostgreSQL));
        if (!missing.isEmpty())
            throw CorbaltError(Schema::kNotOurDatabase, kInstallSource,
                               QStringLiteral("The backup %1 is not a whole database of this kind: it lacks %2.")
                                   .arg(file, missing.join(QStringLiteral(", "))));
    } catch (...) {
        // Closed before the error leaves, since the caller answers it by dropping this database.
        connection.Close();
        throw;
    }
    connection.Close();
}

} // namespace

// Only the maker's database name can be changed in the settings; the product's is fixed. The
// password is not set here.
ServerNames ServerNames::FromSettings()
{
    const QSettings settings;
    ServerNames names;
    names.user = Schema::DefaultServerLogin();
    names.productDatabase = QStringLiteral("corbalt");
    names.makerDatabase = settings.value(QStringLiteral("Database/MakerDatabase"), QStringLiteral("qzv")).toString();
    return names;
}

// Staging gives the product's name too, as its tables are a schema of that database.
QString ServerNames::DatabaseName(Schema::Database database) const
{
    return database == Schema::Database::Maker ? makerDatabase : productDatabase;
}

// Empty when the INI file is missing, which InstallFromBackups takes to mean a local database.
QString ServerDataPath(const QString &companyIniFile, Schema::Database database)
{
    CCommon common;
    if (!common.FileExists(companyIniFile))
        return QString();
    const QString section = database == Schema::Database::Maker ? QStringLiteral("[QZV Systems]") : QStringLiteral("[Corbalt]");
    return common.ReadINI(companyIniFile, section, QStringLiteral("DataPath")).trimmed();
}

// Only the part before the first backslash is the address: "HOST1\INST" gives "HOST1". A path
// without one is used whole.
ServerLogin ServerLoginOf(const QString &dataPath, const ServerNames &names, Schema::Database database)
{
    QString address = dataPath.trimmed();
    const qsizetype slash = address.indexOf(QLatin1Char('\\'));
    if (slash >= 0)
        address = address.left(slash).trimmed();
    ServerLogin login;
    login.SetAddress(address);
    login.user = names.user;
    login.password = names.password;
    login.database = names.DatabaseName(database);
    return login;
}

// The second attempt is made only when the first host was the loopback address and a computer name
// is known; otherwise the first error goes on to the caller. An error from the second attempt is
// passed on as it is. The login returned carries the host that answered.
ServerLogin ReachServer(ServerLogin login, const QString &computerName,
                        const std::function<void(const ServerLogin &)> &tryOpen)
{
    try {
        tryOpen(login);
        return login;
    } catch (const CorbaltError &) {
        if (login.host != kLoopback || computerName.trimmed().isEmpty())
            throw;
    }
    login.host = computerName.trimmed();
    tryOpen(login);
    return login;
}

Outcome InstallServerFromBackup(const QString &dumpFile, const ServerLogin &target, Schema::Database database)
{
    Connection admin = Connection::OpenPostgreSQL(maintenanceLogin(target), nullptr);
    // Closes the administrative connection on every way out, including the early return and the
    // exceptions.
    const auto closeAdmin = qScopeGuard([&admin] { admin.Close(); });
    if (databaseExists(admin, target.database)) {
        // Never replaced: a book in use keeps its data, brought up to date.
        Outcome outcome = InstallServer(target, database);
        outcome.database = describeServer(target);
        return outcome;
    }
    // Tested before CREATE DATABASE, so a missing dump leaves nothing on the server to clean up.
    if (!QFileInfo(dumpFile).isFile())
        throw CorbaltError(Schema::kMigrationFailed, kInstallSource,
                           QStringLiteral("Cannot find the backup %1.").arg(QDir::toNativeSeparators(dumpFile)));

    // The temporary name looks like corbalt_installing_3fa9c1. Until the final rename the target's
    // name does not exist, so an interrupted run is not mistaken for an installed database.
    ServerLogin building = target;
    building.database = target.database + QStringLiteral("_installing_") +
                        QUuid::createUuid().toString(QUuid::Id128).left(6);
    // Outside the try block: if the creation fails there is nothing to drop.
    execute(admin, QStringLiteral("CREATE DATABASE %1").arg(quotedName(building.database)));
    try {
        // The check comes straight after the restore, so that a foreign or incomplete dump is
        // refused before its objects are rebuilt or migrated.
        Backup::RestoreIntoEmptyDatabase(building, dumpFile, Schema::kMigrationFailed, kInstallSource);
        checkRestored(building, database, dumpFile);
        {
            Connection restored = Connection::OpenPostgreSQL(building, nullptr);
            Backup::RebuildRestoredObjects(restored, database);
            restored.Close();
        }
        Outcome outcome = InstallServer(building, database);
        // Fails when another installer put the database there meanwhile: that one is kept.
        execute(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                           .arg(quotedName(building.database), quotedName(target.database)));
        // InstallServer was given the temporary database, which already existed, so the outcome's
        // name and created flag are set for the target here.
        outcome.database = describeServer(target);
        outcome.created = true;
        return outcome;
    } catch (...) {
        try {
            execute(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quotedName(building.database)));
        } catch (const CorbaltError &) {
            // The first failure is the one to tell.
        }
        // The inner handler has ended by now, so this raises the original failure again and not
        // the one from DROP DATABASE.
        throw;
    }
}

} // namespace Corbalt::Install
