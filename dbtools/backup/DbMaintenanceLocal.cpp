#include "dbtools/backup/DbMaintenanceLocal.h"

#include "dbtools/backup/DbMaintenanceSqlite.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/TransactionGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

namespace Corbalt::Backup {

namespace {

const QString kInfoFile = QStringLiteral("Info.txt");

CorbaltError refusal(const QString &shownName, const QString &why)
{
    return CorbaltError(kRestorePointRefused, kRestoreSource,
                        QStringLiteral("The restore point's copy of %1 cannot be used: %2 The book was not changed.")
                            .arg(shownName, why));
}

void writeText(const QString &file, const QString &text, std::uint32_t number, const QString &source)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        throw CorbaltError(number, source,
                           QStringLiteral("Could not write %1: %2").arg(NativePath(file), out.errorString()));
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A copy of a point is the book only when SQLite finds it sound, it is our product database,
// its schema is one this program can open and it holds every table, column, index and trigger of
// its version. Returns the version.
int checkCopy(const QString &file, const QString &shownName)
{
    int version = 0;
    Platform::SchemaCatalogue found;
    Schema::SchemaObjects foundObjects;
    try {
        SqliteFile copy(file, false);
        const QStringList problems = copy.IntegrityProblems();
        if (!problems.isEmpty())
            throw refusal(shownName, QStringLiteral("it is damaged (%1).").arg(problems.mid(0, 3).join(QStringLiteral("; "))));
        Schema::CheckApplicationId(copy.database(), Schema::Database::Product);
        version = Schema::CurrentVersion(copy.database());
        found = Platform::SchemaCatalogue::FromSQLite(copy.database());
        foundObjects = Schema::ObjectsOf(copy.database(), Platform::Backend::SQLite);
    } catch (const CorbaltError &e) {
        if (e.Number() == kRestorePointRefused)
            throw;
        throw refusal(shownName, e.Description());
    }
    const int latest = Schema::LatestVersion(Schema::Database::Product);
    if (version == 0)
        throw refusal(shownName, QStringLiteral("it holds no book."));
    if (version > latest)
        throw refusal(shownName, QStringLiteral("it was written by a newer program (version %1; this program has version %2).")
                                     .arg(version)
                                     .arg(latest));
    // A sound file of a known version may still have lost a table, a column, an index (a unique
    // one keeps an imported wager from being stored twice) or a trigger (the lines' history).
    const QStringList missing =
        Schema::MissingFrom(Schema::CatalogueOfVersion(Schema::Database::Product, version), found)
        + Schema::MissingFrom(Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::SQLite, version),
                              foundObjects);
    if (!missing.isEmpty())
        throw refusal(shownName, QStringLiteral("it lacks %1.").arg(missing.join(QStringLiteral(", "))));
    // A table that holds the highest key would restore, and then refuse every new row.
    const SqliteFile copy(file, true);
    for (const QString &name : found.TableNames()) {
        const Platform::CatalogueTable *table = found.Table(name);
        if (table->view || table->keyColumn.isEmpty())
            continue;
        QSqlQuery highest(copy.database());
        if (!highest.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(quotedName(table->keyColumn), quotedName(table->name)))
            || !highest.next())
            throw refusal(shownName, highest.lastError().text().trimmed());
        if (!highest.isNull(0) && highest.value(0).toLongLong() >= kHighestKey)
            throw refusal(shownName, NoRoomForKeys(table->name, highest.value(0).toLongLong()));
    }
    const Schema::SchemaObjects defined =
        Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::SQLite, version);
    using Kind = Schema::ObjectDefinition::Kind;
    const QStringList extra =
        Schema::ExtraObjects(defined, foundObjects, {Kind::Table, Kind::View, Kind::Trigger, Kind::Index});
    if (!extra.isEmpty())
        qWarning().noquote() << QStringLiteral("Restore: the restore point held besides its version's tables, which "
                                               "were not taken: ") + extra.join(QStringLiteral(", "));
    return version;
}

void runSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!ok || !query.exec())
        throw CorbaltError(kRestoreFailed, kRestoreSource, query.lastError().text().trimmed() + QStringLiteral(" (") + sql + QLatin1Char(')'));
}


// The AUTOINCREMENT counters of a database (main or an attached one), by folded table name.
QMap<QString, qint64> keyCounters(const QSqlDatabase &db, const QString &schema)
{
    QMap<QString, qint64> counters;
    QSqlQuery has(db);
    if (!has.exec(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = 'sqlite_sequence'").arg(schema)) || !has.next())
        return counters;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name, seq FROM %1.sqlite_sequence").arg(schema)))
        throw CorbaltError(kRestoreFailed, kRestoreSource, query.lastError().text().trimmed());
    while (query.next()) {
        const QString table = query.value(0).toString().toLower();
        counters.insert(table, std::max(counters.value(table), query.value(1).toLongLong()));
    }
    return counters;
}

// Sets each AUTOINCREMENT counter of the main database to its highest key, or to floors' value for
// its table when that is higher, so that no key handed out before comes again. The counter the
// file held counts no further than its rows: one standing past them (however high, as a point's
// may) would hand out no key the book needs and could stop every later one.
void raiseKeyCounters(const QSqlDatabase &db, const QMap<QString, qint64> &floors)
{
    QSqlQuery tables(db);
    tables.setForwardOnly(true);
    if (!tables.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                    "AND upper(sql) LIKE '%AUTOINCREMENT%'")))
        throw CorbaltError(kRestoreFailed, kRestoreSource, tables.lastError().text().trimmed());
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    for (const QString &table : std::as_const(names)) {
        QSqlQuery highest(db);
        if (!highest.exec(QStringLiteral("SELECT COALESCE(max(rowid), 0) FROM main.%1").arg(quotedName(table))) || !highest.next())
            throw CorbaltError(kRestoreFailed, kRestoreSource, highest.lastError().text().trimmed());
        const QString key = table.toLower();
        const qint64 top = std::max(highest.value(0).toLongLong(), floors.value(key));
        runSql(db, QStringLiteral("DELETE FROM main.sqlite_sequence WHERE lower(name) = lower(?)"), {table});
        if (top > 0)
            runSql(db, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"), {table, top});
    }
}

// The book of a point as the program's own scripts make its version, with the point's rows and
// nothing else of it: no view, trigger or index of the point comes back, and its key counters
// stand at its highest keys. Then it is brought up to date.
void freshBook(const QString &copy, const QString &fresh, int version, const QString &shownName)
{
    try {
        Platform::Connection connection = Platform::Connection::CreateSQLite(fresh, &Schema::Catalogue());
        QList<Schema::Migration> scripts = Schema::Migrations(Schema::Database::Product, Platform::Backend::SQLite);
        scripts.removeIf([version](const Schema::Migration &m) { return m.version > version; });
        Schema::ApplyMigrations(connection, Schema::Database::Product, scripts);
        const QSqlDatabase db = connection.database();
        // Foreign keys are judged once every row is in (foreign_key_check), as the scripts' rebuilds do.
        runSql(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
        runSql(db, QStringLiteral("ATTACH DATABASE ? AS point"), {copy});
        runSql(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            const QList<Schema::ObjectDefinition> definitions =
                Schema::DefinitionsOfVersion(Schema::Database::Product, Platform::Backend::SQLite, version);
            // Triggers (the lines' history, the setup marks) stay quiet while the rows go in.
            for (const Schema::ObjectDefinition &d : definitions)
                if (d.kind == Schema::ObjectDefinition::Kind::Trigger)
                    runSql(db, QStringLiteral("DROP TRIGGER main.") + quotedName(d.name));
            const QList<Schema::ObjectDefinition> tables =
                Schema::TablesInKeyOrder(Schema::Database::Product, Platform::Backend::SQLite, version);
            // The scripts' seed rows give way to the point's.
            for (auto it = tables.crbegin(); it != tables.crend(); ++it)
                runSql(db, QStringLiteral("DELETE FROM main.") + quotedName(it->name));
            for (const Schema::ObjectDefinition &table : tables) {
                QSqlQuery columns(db);
                if (!columns.exec(QStringLiteral("PRAGMA main.table_info(%1)").arg(quotedName(table.name))))
                    throw CorbaltError(kRestoreFailed, kRestoreSource, columns.lastError().text().trimmed());
                QStringList names;
                while (columns.next())
                    names << quotedName(columns.value(1).toString());
                const QString list = names.join(QStringLiteral(", "));
                runSql(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM point.%1").arg(quotedName(table.name), list));
            }
            for (const Schema::ObjectDefinition &d : definitions)
                if (d.kind == Schema::ObjectDefinition::Kind::Trigger)
                    runSql(db, d.sql);
            raiseKeyCounters(db, {});
            QSqlQuery check(db);
            if (!check.exec(QStringLiteral("PRAGMA main.foreign_key_check")))
                throw CorbaltError(kRestoreFailed, kRestoreSource, check.lastError().text().trimmed());
            if (check.next())
                throw CorbaltError(kRestoreFailed, kRestoreSource,
                                   QStringLiteral("row %1 of %2 refers to a missing row of %3.")
                                       .arg(check.value(1).toString(), check.value(0).toString(), check.value(2).toString()));
            runSql(db, QStringLiteral("COMMIT"));
        } catch (const CorbaltError &) {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        runSql(db, QStringLiteral("DETACH DATABASE point"));
        runSql(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        connection.Close();
    } catch (const CorbaltError &e) {
        throw refusal(shownName, QStringLiteral("its rows do not fit its version's tables: ") + e.Description());
    }
    if (version < Schema::LatestVersion(Schema::Database::Product)) {
        try {
            Platform::Connection connection = Platform::Connection::OpenSQLite(fresh, &Schema::Catalogue());
            Schema::Migrate(connection, Schema::Database::Product);
            connection.Close();
        } catch (const Schema::MigrationRefusal &e) {
            throw PointBreaksALaterRule(e);
        } catch (const CorbaltError &e) {
            throw refusal(shownName, QStringLiteral("it could not be brought up to this program's version: ") + e.Description());
        }
    }
}

// The point's own file as the book, brought up to date, with its version's views, triggers and
// indexes made anew from the scripts (the loader's put-back of its own point).
void wholeBook(const QString &copy, const QString &book, int version, const QString &shownName)
{
    if (!QFile::rename(copy, book))
        throw CorbaltError(kRestoreFailed, kRestoreSource, QStringLiteral("Could not write %1.").arg(NativePath(book)));
    try {
        Platform::Connection connection = Platform::Connection::OpenSQLite(book, &Schema::Catalogue());
        if (version < Schema::LatestVersion(Schema::Database::Product))
            Schema::Migrate(connection, Schema::Database::Product);
        RebuildRestoredObjects(connection, Schema::Database::Product);
        connection.Close();
    } catch (const Schema::MigrationRefusal &e) {
        throw PointBreaksALaterRule(e);
    } catch (const CorbaltError &e) {
        throw refusal(shownName, QStringLiteral("it could not be brought up to this program's version: ") + e.Description());
    }
}

// The last step before the book is written: every key counter past what the live book handed
// out, the setup marks moved (after the rows and the migrations), the players' debit/credit parts
// made to sum, and the log told which of the live book's own objects the restore takes away.
void finishBook(const QString &fresh, const QString &live)
{
    QMap<QString, qint64> handedOut;
    Schema::SchemaObjects held;
    {
        SqliteFile book(live, true);
        handedOut = keyCounters(book.database(), QStringLiteral("main"));
        held = Schema::ObjectsOf(book.database(), Platform::Backend::SQLite);
    }
    Platform::Connection connection = Platform::Connection::OpenSQLite(fresh, &Schema::Catalogue());
    {
        Platform::TransactionGuard transaction(connection);
        raiseKeyCounters(connection.database(), handedOut);
        const QString marks = Schema::MoveSetupMarksStatement(Schema::Database::Product, Platform::Backend::SQLite,
                                                              Schema::LatestVersion(Schema::Database::Product));
        if (!marks.isEmpty())
            runSql(connection.database(), marks);
        MendDebitCreditParts(connection.database());
        transaction.Commit();
    }
    const Schema::RebuildReport extras = Schema::ExtrasAfter(
        Schema::ObjectsOfVersion(Schema::Database::Product, Platform::Backend::SQLite,
                                 Schema::LatestVersion(Schema::Database::Product)),
        held, Schema::ObjectsOf(connection.database(), Platform::Backend::SQLite));
    connection.Close();
    LogRestoreExtras(extras.dropped, extras.kept);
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
    OwnerOnly(m_root, kBackupFailed, kBackupSource);
    RemoveLeftovers();

    // The point is written into a folder of its own name and named as a restore point only when
    // whole: the list never offers half a point. A backup in the same second finds the name
    // taken and uses the next number, so it never empties another backup's folder.
    QString name;
    QString partial;
    for (int sequence = 1;; ++sequence) {
        if (sequence > kMostPerSecond)
            throw CorbaltError(kBackupFailed, kBackupSource, QStringLiteral("Too many backups in one second."));
        name = RestorePointNames::Name(request.stamp, sequence);
        partial = PartialName(name);
        if (root.exists(name))
            continue;
        if (root.mkdir(partial))
            break;
        if (!root.exists(partial))
            throw CorbaltError(kBackupFailed, kBackupSource,
                               QStringLiteral("Could not make the folder %1.").arg(NativePath(root.filePath(partial))));
    }
    const QString folder = root.filePath(partial);
    try {
        OwnerOnly(folder, kBackupFailed, kBackupSource);
        for (const QString &file : files) {
            SqliteFile live(QDir(m_dataFolder).filePath(file), true);
            live.VacuumInto(QDir(folder).filePath(file));
            OwnerOnly(QDir(folder).filePath(file), kBackupFailed, kBackupSource);
        }
        writeText(QDir(folder).filePath(kInfoFile), Description(request), kBackupFailed, kBackupSource);
        OwnerOnly(QDir(folder).filePath(kInfoFile), kBackupFailed, kBackupSource);
        if (!root.rename(partial, name))
            throw CorbaltError(kBackupFailed, kBackupSource,
                               QStringLiteral("Could not name the folder %1.").arg(NativePath(root.filePath(name))));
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

RestorePoint LocalDbMaintenance::Restore(const RestorePoint &point, const BackupRequest &automatic,
                                         const RestoreOutlook *asked)
{
    return restore(point, automatic, false, asked);
}

RestorePoint LocalDbMaintenance::PutBack(const RestorePoint &point, const BackupRequest &automatic)
{
    return restore(point, automatic, true, nullptr);
}

RestorePoint LocalDbMaintenance::restore(const RestorePoint &point, const BackupRequest &automatic, bool whole,
                                         const RestoreOutlook *asked)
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

    // The point's copy is checked, and the book made from it, in a scratch folder beside the live
    // files, so that the point stays as it was and the final write stays on one file system.
    RemoveLeftovers();
    QTemporaryDir scratch(RestoreWorkTemplate(m_dataFolder));
    if (!scratch.isValid())
        throw CorbaltError(kRestoreFailed, kRestoreSource,
                           QStringLiteral("Could not make a scratch folder in %1.").arg(NativePath(m_dataFolder)));
    for (const QString &file : files) {
        const QString copy = QDir(scratch.path()).filePath(QStringLiteral("point-") + file);
        if (!QFile::copy(pointFolder.filePath(file), copy))
            throw CorbaltError(kRestoreFailed, kRestoreSource,
                               QStringLiteral("Could not read %1.").arg(NativePath(pointFolder.filePath(file))));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const int version = checkCopy(copy, file);
        if (whole)
            wholeBook(copy, QDir(scratch.path()).filePath(file), version, file);
        else
            freshBook(copy, QDir(scratch.path()).filePath(file), version, file);
        QFile::remove(copy);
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
        for (const QString &file : files) {
            const QString fresh = QDir(scratch.path()).filePath(file);
            const QString live = QDir(m_dataFolder).filePath(file);
            finishBook(fresh, live);
            // The work the question named is all the restore takes: counted again at the write,
            // after the automatic point, so that nothing saved meanwhile goes unnamed.
            if (asked)
                RefuseChangedRestore(OutlookChanges(*asked, Outlook(point)));
            SqliteFile::WriteInto(fresh, live);
        }
    } catch (const CorbaltError &e) {
        failure = e.Number() == kRestoreChanged ? e : RestoreFailure(e);
    }
    return m_link.FinishRestore(std::move(failure), automaticPoint);
}

QStringList LocalDbMaintenance::RemoveLeftovers() const
{
    return Backup::RemoveLeftovers(m_root) + Backup::RemoveLeftovers(m_dataFolder);
}

RestoreOutlook LocalDbMaintenance::Outlook(const RestorePoint &point) const
{
    // An embedded book knows no sessions of other computers. The live file is read beside the
    // point's copy, both read-only (an attached file takes its session's mode).
    RestoreOutlook outlook;
    const QString file = QDir(PointFolder(point)).filePath(DatabaseFiles().first());
    const QString live = QDir(m_dataFolder).filePath(DatabaseFiles().first());
    if (!Exists(point) || !QFileInfo(file).isFile() || !QFileInfo(live).isFile())
        return outlook;
    try {
        SqliteFile book(live, true);
        runSql(book.database(), QStringLiteral("ATTACH DATABASE ? AS point"), {file});
        CountWorkSince(book.database(), Platform::Backend::SQLite, QStringLiteral("point."), outlook);
    } catch (const CorbaltError &e) {
        qWarning().noquote() << "The work since the restore point could not be counted:" << e.Description();
    }
    return outlook;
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
