#include "dbtools/schema/Migrations.h"

#include "dbtools/schema/SqlScript.h"
#include "platform/recordset/TransactionGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Corbalt::Schema {

using Platform::Backend;
using Platform::Connection;

namespace {

const QString kSource = QStringLiteral("Migrate Database");

QString resourceFolder(Database database, Backend backend)
{
    return QStringLiteral(":/migrations/%1/%2")
        .arg(database == Database::Product ? QStringLiteral("product") : QStringLiteral("maker"),
             backend == Backend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres"));
}

qint32 applicationId(Database database)
{
    return database == Database::Product ? kProductApplicationId : kMakerApplicationId;
}

[[noreturn]] void fail(std::uint32_t number, const QString &description)
{
    throw CorbaltError(number, kSource, description);
}

QSqlQuery run(const Connection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        fail(kMigrationFailed, query.lastError().text().trimmed());
    return query;
}

bool hasVersionTable(const Connection &connection)
{
    const QString sql = connection.backend() == Backend::SQLite
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = 'schemaversion'")
        : QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                         "AND table_name = 'schemaversion'");
    QSqlQuery query = run(connection, sql);
    return query.next();
}

Platform::SchemaCatalogue buildCatalogue(Database database)
{
    const QString name = QStringLiteral("corbalt-catalogue-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Platform::SchemaCatalogue catalogue;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            fail(kMigrationFailed, db.lastError().text());
        for (const Migration &m : Migrations(database, Backend::SQLite)) {
            for (const QString &statement : SplitSqlScript(m.script)) {
                QSqlQuery query(db);
                if (!query.exec(statement))
                    fail(kMigrationFailed, QStringLiteral("%1: %2").arg(m.name, query.lastError().text()));
            }
        }
        catalogue = Platform::SchemaCatalogue::FromSQLite(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return catalogue;
}

} // namespace

QList<Migration> Migrations(Database database, Backend backend)
{
    QList<Migration> result;
    const QDir folder(resourceFolder(database, backend));
    const QStringList files = folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        bool ok = false;
        const int version = file.section(QLatin1Char('_'), 0, 0).toInt(&ok);
        if (!ok || version <= 0)
            continue;
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            fail(kMigrationFailed, QStringLiteral("Cannot read %1").arg(file));
        result.append({version, file, QString::fromUtf8(f.readAll())});
    }
    return result;
}

int LatestVersion(Database database)
{
    const QList<Migration> all = Migrations(database, Backend::SQLite);
    return all.isEmpty() ? 0 : all.last().version;
}

int CurrentVersion(const Connection &connection)
{
    if (!hasVersionTable(connection))
        return 0;
    QSqlQuery query = run(connection, QStringLiteral("SELECT MAX(Version) FROM SchemaVersion"));
    return query.next() ? query.value(0).toInt() : 0;
}

void CheckApplicationId(const Connection &connection, Database database)
{
    if (connection.backend() != Backend::SQLite)
        return;
    QSqlQuery query = run(connection, QStringLiteral("PRAGMA application_id"));
    const qint32 id = query.next() ? query.value(0).toInt() : 0;
    if (id == applicationId(database))
        return;
    QSqlQuery tables = run(connection, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    const bool empty = tables.next() && tables.value(0).toInt() == 0;
    if (id == 0 && empty)
        return;
    fail(kNotOurDatabase,
         QStringLiteral("The file %1 is not a %2 database.")
             .arg(QDir::toNativeSeparators(connection.database().databaseName()),
                  database == Database::Product ? QStringLiteral("Corbalt") : QStringLiteral("QZV")));
}

void CheckVersion(const Connection &connection, Database database)
{
    const int latest = LatestVersion(database);
    const int current = CurrentVersion(connection);
    if (current > latest)
        fail(kSchemaTooNew, QStringLiteral("The database is at version %1, newer than this program (version %2). "
                                           "Install the newer program to use it.")
                                .arg(current)
                                .arg(latest));
    if (current < latest)
        fail(kSchemaTooOld, QStringLiteral("The database is at version %1 and this program needs version %2. "
                                           "Run the installer (InstallXBdb) to bring it up to date.")
                                .arg(current)
                                .arg(latest));
}

int Migrate(Connection &connection, Database database)
{
    return ApplyMigrations(connection, database, Migrations(database, connection.backend()));
}

int ApplyMigrations(Connection &connection, Database database, const QList<Migration> &migrations)
{
    CheckApplicationId(connection, database);
    const int latest = migrations.isEmpty() ? 0 : migrations.last().version;
    const int current = CurrentVersion(connection);
    if (current > latest)
        fail(kSchemaTooNew, QStringLiteral("The database is at version %1, newer than this program (version %2). "
                                           "Install the newer program to use it.")
                                .arg(current)
                                .arg(latest));

    if (connection.backend() == Backend::SQLite)
        run(connection, QStringLiteral("PRAGMA application_id = %1").arg(applicationId(database)));

    int applied = 0;
    for (const Migration &m : migrations) {
        if (m.version <= current)
            continue;
        Platform::TransactionGuard transaction(connection);
        for (const QString &statement : SplitSqlScript(m.script)) {
            QSqlQuery query(connection.database());
            if (!query.exec(statement))
                fail(kMigrationFailed, QStringLiteral("%1: %2").arg(m.name, query.lastError().text().trimmed()));
        }
        QSqlQuery version(connection.database());
        // Local time, as every stamp of the book: SQLite's CURRENT_TIMESTAMP would be UTC.
        version.prepare(connection.backend() == Backend::SQLite
                            ? QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) "
                                             "VALUES (?, datetime('now', 'localtime'))")
                            : QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) "
                                             "VALUES (?, date_trunc('second', LOCALTIMESTAMP))"));
        version.addBindValue(m.version);
        if (!version.exec())
            fail(kMigrationFailed, version.lastError().text().trimmed());
        transaction.Commit();
        ++applied;
    }
    return applied;
}

const Platform::SchemaCatalogue &Catalogue()
{
    static const Platform::SchemaCatalogue catalogue = buildCatalogue(Database::Product);
    return catalogue;
}

const Platform::SchemaCatalogue &MakerCatalogue()
{
    static const Platform::SchemaCatalogue catalogue = buildCatalogue(Database::Maker);
    return catalogue;
}

QByteArray MigrationsDigest(Database database, Backend backend)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const Migration &m : Migrations(database, backend)) {
        hash.addData(m.name.toUtf8());
        hash.addData(m.script.toUtf8());
    }
    return hash.result().toHex();
}

} // namespace Corbalt::Schema
