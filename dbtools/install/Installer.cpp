/*
 * Brings the maker, product and staging databases to their latest version, as SQLite files in a
 * local tree or as one database on a PostgreSQL server, and can store the installation mode in the
 * product database. An SQLite file that exists is examined first and migrated only when its
 * version differs; a missing one is built under a temporary name and renamed once complete. A tree
 * is worked through under one lock file. Each database yields an Outcome with its versions before
 * and after, from which the default mode and the user's message are derived.
 */
#include "dbtools/install/Installer.h"

#include "dbtools/schema/InstalledDatabase.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Corbalt::Install {

using Platform::Connection;

namespace {

const QString &kSource = kInstallSource;

// The staging database has no catalogue: the loader reads it through the product connection.
const Platform::SchemaCatalogue *catalogueOf(Schema::Database database)
{
    // There is no default label, so a compiler that warns of unhandled enumerators points here
    // when a Database value is added.
    switch (database) {
    case Schema::Database::Product:
        return &Schema::Catalogue();
    case Schema::Database::Maker:
        return &Schema::MakerCatalogue();
    case Schema::Database::Staging:
        break;
    }
    return nullptr;
}

QString native(const QString &file)
{
    return QDir::toNativeSeparators(file);
}

// A connection of its own to an SQLite file, for a look at it before anything is written: opened
// read-only, so that a file we may not write, or must not, is never changed.
class FileLook
{
public:
    // Qt keeps connections in a registry by name, and adding a name twice replaces the first. The
    // UUID keeps two looks apart.
    FileLook(const QString &file, bool readOnly)
        : m_name(QStringLiteral("corbalt-install-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        QString failure;
        if (!db.open()) {
            failure = db.lastError().text().trimmed();
        } else {
            // Reading the schema tells a file that is no database at all.
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
                failure = query.lastError().text().trimmed();
        }
        if (!failure.isEmpty()) {
            // The destructor does not run for an object whose constructor throws, so the
            // connection is given up here.
            close();
            // The two cases are told apart by SQLite's own words: "database disk image is
            // malformed" means damage, while "file is not a database" or a failure to open falls
            // through to the second error.
            if (failure.contains(QLatin1String("malformed"), Qt::CaseInsensitive))
                throw CorbaltError(Schema::kDatabaseDamaged, kSource,
                                   QStringLiteral("The database file %1 is damaged (%2). It was left as it is; "
                                                  "restore it from a backup.")
                                       .arg(native(file), failure));
            throw CorbaltError(Schema::kNotOurDatabase, kSource,
                               QStringLiteral("The file %1 cannot be read as a database (%2). It was left as it is.")
                                   .arg(native(file), failure));
        }
    }
    ~FileLook() { close(); }
    FileLook(const FileLook &) = delete;
    FileLook &operator=(const FileLook &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    void close()
    {
        {
            // The inner block ends this handle's life before removeDatabase, which expects no
            // handle of that name still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    QString m_name;
};

// The name serves only the report. The created flag is not touched here; createNew sets it after
// its rename.
Outcome migrate(Connection &connection, Schema::Database database, const QString &name)
{
    Outcome outcome;
    outcome.database = name;
    outcome.fromVersion = Schema::CurrentVersion(connection);
    Schema::Migrate(connection, database);
    outcome.toVersion = Schema::CurrentVersion(connection);
    return outcome;
}


Outcome updateExisting(const QString &file, Schema::Database database)
{
    {
        // A hot journal left by a crash needs a writer to roll it back before anything is read.
        FileLook look(file, !QFileInfo::exists(file + QStringLiteral("-journal")));
        // Whose file it is gets settled before its integrity and version, so a foreign database is
        // refused before anything is migrated.
        Schema::CheckApplicationId(look.db(), database);
        Schema::CheckIntegrity(look.db());
        const int version = Schema::CurrentVersion(look.db());
        // Any difference goes on to Migrate, a newer version too. With a latest version of 7, a
        // file at 7 returns 7 and 7 here without a second connection, and a file at 5 is opened
        // for writing below.
        if (version == Schema::LatestVersion(database))
            return {native(file), version, version, false};
    }
    // The look has gone out of scope by now, so its connection cannot stand in the way of the
    // migration.
    Connection connection = Connection::OpenSQLite(file, catalogueOf(database));
    return migrate(connection, database, native(file));
}

// Building under another name means that a file under the final name has been through every
// migration; a crash midway leaves only a temporary file, which a later run removes.
Outcome createNew(const QString &file, Schema::Database database)
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        throw CorbaltError(Schema::kMigrationFailed, kSource,
                           QStringLiteral("The folder %1 cannot be created.").arg(native(info.absolutePath())));
    // A name of its own, so that two installers outside the tree's lock never build in one file;
    // SQLite creates the file, with the permissions any new file gets here.
    QString building;
    // The ending is six hex digits of a UUID, one of 16,777,216. The part before it must stay the
    // same as the prefix in removeLeftovers.
    do {
        building = file + QLatin1String(kTemporarySuffix) +
                   QUuid::createUuid().toString(QUuid::Id128).left(6);
    } while (QFileInfo::exists(building));
    Outcome outcome;
    try {
        Connection connection = Connection::CreateSQLite(building, catalogueOf(database));
        // The connection is closed before the outer handler deletes the files, as Windows does not
        // delete a file that is open.
        try {
            outcome = migrate(connection, database, native(file));
        } catch (...) {
            connection.Close();
            throw;
        }
        // The rename moves the main file alone, so SQLite must first finish with its side files,
        // which it does on closing.
        connection.Close();
    } catch (...) {
        RemoveDatabaseFiles(building);
        throw;
    }
    // QFile::rename does not replace an existing file, so a database that appeared meanwhile
    // survives and the one built here is dropped.
    if (!QFile::rename(building, file)) {
        RemoveDatabaseFiles(building);
        // Another installer, outside the tree's lock, put one there first: that one is looked at.
        if (QFileInfo::exists(file))
            return updateExisting(file, database);
        throw CorbaltError(Schema::kMigrationFailed, kSource,
                           QStringLiteral("The new database cannot be moved to %1.").arg(native(file)));
    }
    outcome.created = true;
    return outcome;
}

// What an installer stopped while creating a database left beside it.
void removeLeftovers(const QString &file)
{
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + QLatin1String(kTemporarySuffix);
    // The trailing wildcard also catches the journal and other side files of an abandoned build.
    for (const QString &name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

} // namespace

void RemoveDatabaseFiles(const QString &file)
{
    // The empty suffix is the database itself. A file that does not exist is passed over, since
    // the result of remove is not looked at.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

QString LocalTree::MakerDatabaseFile() const
{
    return QDir(root).filePath(QStringLiteral("Data/QZV.db"));
}

QString LocalTree::ProductDatabaseFile() const
{
    return QDir(root).filePath(QStringLiteral("Corbalt/Data/Corbalt.db"));
}

QString LocalTree::StagingDatabaseFile() const
{
    return QDir(root).filePath(QStringLiteral("Corbalt/Data/Staging.db"));
}

QString LocalTree::LockFile() const
{
    return QDir(root).filePath(QStringLiteral("InstallXBdb.lock"));
}

Outcome InstallLocal(const QString &file, Schema::Database database)
{
    return QFileInfo::exists(file) ? updateExisting(file, database) : createNew(file, database);
}

// An error ends the run, but databases already finished stay; a second run finds them up to date
// and goes on. The lock is released when the function returns or throws.
QList<Outcome> InstallTree(const LocalTree &tree, std::chrono::milliseconds wait)
{
    // The lock file lies in the root, so the folder has to exist before the lock is tried.
    QDir().mkpath(tree.root);
    QLockFile lock(tree.LockFile());
    // Only a holder that is gone makes the lock stale, never its age: creating and migrating a
    // large book may take long.
    lock.setStaleLockTime(0);
    // A wait of zero tries once, and a negative one waits without limit.
    bool locked = lock.tryLock(static_cast<int>(wait.count()));
    if (!locked) {
        switch (lock.error()) {
        case QLockFile::LockFailedError:
            throw CorbaltError(Schema::kInstallerBusy, kSource,
                               QStringLiteral("Another installer is at work on %1 (it holds %2). Try again when it "
                                              "has finished.")
                                   .arg(native(tree.root), native(tree.LockFile())));
        case QLockFile::PermissionError:
            // Nobody can create anything in a tree that cannot be written: looking at its
            // databases needs no lock.
            break;
        case QLockFile::NoError:
        case QLockFile::UnknownError:
            throw CorbaltError(Schema::kMigrationFailed, kSource,
                               QStringLiteral("The lock %1 of the installation cannot be taken.")
                                   .arg(native(tree.LockFile())));
        }
    }
    QList<Outcome> outcomes;
    for (const auto &[file, database] : {std::pair{tree.MakerDatabaseFile(), Schema::Database::Maker},
                                         std::pair{tree.ProductDatabaseFile(), Schema::Database::Product},
                                         std::pair{tree.StagingDatabaseFile(), Schema::Database::Staging}}) {
        // Without the lock, a matching file might be one that another installer is still building.
        if (locked)
            removeLeftovers(file);
        outcomes.append(InstallLocal(file, database));
    }
    return outcomes;
}

// The database must already exist on the server. Even an empty one is not reported as created; its
// starting version tells it apart.
Outcome InstallServer(const Platform::ServerLogin &login, Schema::Database database)
{
    Connection connection = Connection::OpenPostgreSQL(login, catalogueOf(database));
    return migrate(connection, database, QStringLiteral("%1 on %2:%3").arg(login.database, login.host).arg(login.port));
}

// Case, hyphens and outer blanks do not matter: " Single-User " becomes "singleuser". Other text
// gives an empty string, which InstallationModeToWrite takes as no mode given.
QString InstallationModeOf(const QString &text)
{
    const QString plain = text.trimmed().remove(QLatin1Char('-')).toLower();
    if (plain == QLatin1String("singleuser"))
        return Schema::kSingleUserMode;
    if (plain == QLatin1String("multiuser"))
        return Schema::kMultiUserMode;
    return QString();
}

// A given mode wins. Otherwise a new book, or one that started at version 0 as an empty server
// database does, gets single user; a book from version 3 gives an empty string, meaning that its
// stored mode is left alone.
QString InstallationModeToWrite(const Outcome &book, const QString &mode)
{
    if (!mode.isEmpty())
        return mode;
    return book.created || book.fromVersion == 0 ? Schema::kSingleUserMode : QString();
}

void WriteInstallationMode(const Connection &product, const QString &mode)
{
    try {
        // Both statements share one transaction, so a failed insert does not cost the book the
        // mode it had.
        Platform::TransactionGuard transaction(product);
        Platform::Command command(product);
        // The program reads the first row of the key; one row is left.
        command.Execute(QStringLiteral("DELETE FROM AppConfig WHERE lower(\"key\") = lower(?)"),
                        QVariantList{Schema::kInstallationModeKey});
        command.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                        QVariantList{Schema::kInstallationModeKey, mode});
        transaction.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(Schema::kMigrationFailed, kSource,
                           QStringLiteral("The installation mode cannot be written: %1").arg(e.Description()));
    }
}

QString Describe(const Outcome &outcome)
{
    // Creation is tested first, because a new database also has differing versions and would
    // otherwise read as "brought from version".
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
