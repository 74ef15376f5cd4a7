#include "dbtools/backup/DbMaintenanceLocal.h"

#include "dbtools/backup/DbMaintenanceSqlite.h"
#include "dbtools/schema/Migrations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace Corbalt::Backup {

namespace {

const QString kInfoFile = QStringLiteral("Info.txt");

void writeText(const QString &file, const QString &text, std::uint32_t number, const QString &source)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        throw CorbaltError(number, source,
                           QStringLiteral("Could not write %1: %2").arg(NativePath(file), out.errorString()));
}

// A copy of a point is the book only when SQLite finds it sound, it is our product database,
// its schema is one this program can open and it holds every table, column, index and trigger of
// its version;
// an older one is brought up to date here, on the scratch copy, so the point itself is never
// changed.
void checkCopy(const QString &file, const QString &shownName)
{
    const auto refuse = [&](const QString &why) {
        return CorbaltError(kRestorePointRefused, kRestoreSource,
                            QStringLiteral("The restore point's copy of %1 cannot be used: %2 The book was not "
                                           "changed.")
                                .arg(shownName, why));
    };
    int version = 0;
    Platform::SchemaCatalogue found;
    Schema::SchemaObjects foundObjects;
    try {
        SqliteFile copy(file, false);
        const QStringList problems = copy.IntegrityProblems();
        if (!problems.isEmpty())
            throw refuse(QStringLiteral("it is damaged (%1).").arg(problems.mid(0, 3).join(QStringLiteral("; "))));
        Schema::CheckApplicationId(copy.database(), Schema::Database::Product);
        version = Schema::CurrentVersion(copy.database());
        found = Platform::SchemaCatalogue::FromSQLite(copy.database());
        foundObjects = Schema::ObjectsOf(copy.database(), Platform::Backend::SQLite);
    } catch (const CorbaltError &e) {
        if (e.Number() == kRestorePointRefused)
            throw;
        throw refuse(e.Description());
    }
    const int latest = Schema::LatestVersion(Schema::Database::Product);
    if (version == 0)
        throw refuse(QStringLiteral("it holds no book."));
    if (version > latest)
        throw refuse(QStringLiteral("it was written by a newer program (version %1; this program has version %2).")
                         .arg(version)
                         .arg(latest));
    // A sound file of a known version may still have lost a table, a column, an index (a unique
    // one keeps an imported wager from being stored twice) or a trigger (the lines' history).
    const QStringList missing =
        Schema::MissingFrom(Schema::CatalogueOfVersion(Schema::Database::Product, version), found)
        + Schema::MissingFrom(Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::SQLite, version),
                              foundObjects);
    if (!missing.isEmpty())
        throw refuse(QStringLiteral("it lacks %1.").arg(missing.join(QStringLiteral(", "))));
    if (version < latest) {
        try {
            Platform::Connection connection = Platform::Connection::OpenSQLite(file, &Schema::Catalogue());
            Schema::Migrate(connection, Schema::Database::Product);
            connection.Close();
        } catch (const CorbaltError &e) {
            throw refuse(QStringLiteral("it could not be brought up to this program's version: ") + e.Description());
        }
    }
    // The point brings back its rows, never its own views, triggers or indexes: those of the
    // version are made anew from the scripts.
    try {
        Platform::Connection connection = Platform::Connection::OpenSQLite(file, &Schema::Catalogue());
        RebuildRestoredObjects(connection, Schema::Database::Product);
        connection.Close();
    } catch (const CorbaltError &e) {
        throw refuse(QStringLiteral("its objects could not be made anew: ") + e.Description());
    }
}

} // namespace

LocalDbMaintenance::LocalDbMaintenance(QString dataFolder, QString productName, ProductDatabaseLink &link)
    : DbMaintenanceService(std::move(productName))
    , m_dataFolder(QDir(dataFolder).absolutePath())
    , m_root(BackupRoot(dataFolder))
    , m_link(link)
{
}

QStringList LocalDbMaintenance::DatabaseFiles()
{
    return {QStringLiteral("Corbalt.db")};
}

QString LocalDbMaintenance::BackupRoot(const QString &dataFolder)
{
    return QDir(dataFolder).absoluteFilePath(QStringLiteral("Backup"));
}

QString LocalDbMaintenance::BackupFolder() const
{
    return NativePath(m_root) + QDir::separator();
}

QString LocalDbMaintenance::PointFolder(const RestorePoint &point) const
{
    return QDir(m_root).filePath(point.name);
}

RestorePoint LocalDbMaintenance::Backup(const BackupRequest &request)
{
    QStringList files;
    for (const QString &name : DatabaseFiles()) {
        if (QFileInfo(QDir(m_dataFolder).filePath(name)).isFile())
            files << name;
    }
    if (files.isEmpty())
        throw CorbaltError(kNoDatabaseFiles, kBackupSource,
                           QStringLiteral("No datbase files found in:\r\n\r\n") + NativePath(m_dataFolder) +
                               QDir::separator());
    QDir root(m_root);
    if (!root.mkpath(QStringLiteral(".")))
        throw CorbaltError(kBackupFailed, kBackupSource,
                           QStringLiteral("Could not make the backup folder %1.").arg(NativePath(m_root)));

    // The folder is taken by making it: a backup in the same second finds it taken and uses
    // the next number, so it never empties another backup's folder.
    QString name;
    for (int sequence = 1;; ++sequence) {
        if (sequence > kMostPerSecond)
            throw CorbaltError(kBackupFailed, kBackupSource, QStringLiteral("Too many backups in one second."));
        name = RestorePointNames::Name(request.stamp, sequence);
        if (root.mkdir(name))
            break;
        if (!root.exists(name))
            throw CorbaltError(kBackupFailed, kBackupSource,
                               QStringLiteral("Could not make the folder %1.").arg(NativePath(root.filePath(name))));
    }
    const QString folder = root.filePath(name);
    try {
        for (const QString &file : files) {
            SqliteFile live(QDir(m_dataFolder).filePath(file), true);
            live.VacuumInto(QDir(folder).filePath(file));
        }
        writeText(QDir(folder).filePath(kInfoFile), Description(request), kBackupFailed, kBackupSource);
    } catch (const CorbaltError &e) {
        QDir(folder).removeRecursively();
        throw CorbaltError(kBackupFailed, kBackupSource, QStringLiteral("The backup failed: ") + e.Description());
    }
    return *RestorePointNames::Parse(name);
}

QList<RestorePoint> LocalDbMaintenance::RestorePoints() const
{
    QList<RestorePoint> points;
    const QDir root(m_root);
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (std::optional<RestorePoint> point = RestorePointNames::Parse(name))
            points << *point;
    }
    RestorePointNames::SortNewestFirst(points);
    return points;
}

bool LocalDbMaintenance::Exists(const RestorePoint &point) const
{
    // Only a name of the points' own form names a folder, never a path elsewhere.
    return RestorePointNames::Parse(point.name).has_value() && QFileInfo(PointFolder(point)).isDir();
}

QString LocalDbMaintenance::Comment(const RestorePoint &point) const
{
    if (!Exists(point))
        return QString();
    QFile file(QDir(PointFolder(point)).filePath(kInfoFile));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream in(&file);
    QString text;
    QString line;
    while (in.readLineInto(&line))
        text += line + QLatin1Char('\n');
    return text;
}

RestorePoint LocalDbMaintenance::Restore(const RestorePoint &point, const BackupRequest &automatic)
{
    if (!Exists(point))
        throw CorbaltError(kRestorePointNotFound, kRestoreSource,
                           QStringLiteral("Could not find folder for this restore point. It may have already been "
                                          "deleted."));
    const QDir pointFolder(PointFolder(point));
    QStringList files;
    for (const QString &name : DatabaseFiles()) {
        if (QFileInfo(pointFolder.filePath(name)).isFile())
            files << name;
    }
    if (files.isEmpty())
        throw CorbaltError(kRestorePointRefused, kRestoreSource,
                           QStringLiteral("The restore point holds no database file. The book was not changed."));

    // Checked (and brought up to date) on scratch copies beside the live files, so that the
    // point stays as it was and the final write stays on one file system.
    QTemporaryDir scratch(QDir(m_dataFolder).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!scratch.isValid())
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not make a scratch folder in %1.").arg(NativePath(m_dataFolder)));
    for (const QString &file : files) {
        const QString copy = QDir(scratch.path()).filePath(file);
        if (!QFile::copy(pointFolder.filePath(file), copy))
            throw CorbaltError(kRestoreFailed, kRestoreSource,
                               QStringLiteral("Could not read %1.").arg(NativePath(pointFolder.filePath(file))));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        checkCopy(copy, file);
    }

    RestorePoint automaticPoint;
    try {
        automaticPoint = Backup(automatic);
    } catch (const CorbaltError &e) {
        throw AutomaticBackupFailure(e);
    }

    std::optional<CorbaltError> failure;
    m_link.Close();
    try {
        for (const QString &file : files)
            SqliteFile::WriteInto(QDir(scratch.path()).filePath(file), QDir(m_dataFolder).filePath(file));
    } catch (const CorbaltError &e) {
        failure = RestoreFailure(e, automaticPoint);
    }
    return m_link.FinishRestore(std::move(failure), automaticPoint);
}

void LocalDbMaintenance::Delete(const RestorePoint &point)
{
    if (!Exists(point))
        throw CorbaltError(kRestorePointNotFound, kDeleteSource,
                           QStringLiteral("Could not find folder for this restore point. It may have already been "
                                          "deleted."));
    if (!QDir(PointFolder(point)).removeRecursively())
        throw CorbaltError(kDeleteFailed, kDeleteSource,
                           QStringLiteral("Could not delete all of %1.").arg(NativePath(PointFolder(point))));
}

} // namespace Corbalt::Backup
