/*
 * Turns numbered SQL files into Migration records and, from the SQLite ones, builds a schema
 * catalogue. Names give the versions, and ReadMigrations loads what they select. BuildCatalogue
 * sends each script through SplitSqlScript, runs the pieces in a throwaway in-memory database,
 * reads the catalogue from that and lays the declared column types over it. A failure found here
 * is thrown as a CorbaltError with kMigrationFailed.
 */
#include "dbtools/schema/Scripts.h"

#include "common/CorbaltError.h"
#include "dbtools/schema/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Corbalt::Schema {

namespace {

const QString kSource = QStringLiteral("Migrate Database");

[[noreturn]] void fail(const QString &description)
{
    throw CorbaltError(kMigrationFailed, kSource, description);
}

} // namespace

int ScriptVersion(const QString &fileName)
{
    bool ok = false;
    // "0012_x.sql" gives 12. Without an underscore the whole name is the section, so "12.sql"
    // fails to parse and gives 0.
    const int version = fileName.section(QLatin1Char('_'), 0, 0).toInt(&ok);
    return ok && version > 0 ? version : 0;
}

QStringList ScriptFiles(const QString &folderPath)
{
    // Nothing sorts by number later, so the numbers need equal width: "10_b.sql" comes before
    // "9_a.sql".
    return QDir(folderPath).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
}

QList<Migration> ReadMigrations(const QString &folderPath)
{
    QList<Migration> result;
    const QDir folder(folderPath);
    for (const QString &file : ScriptFiles(folderPath)) {
        const int version = ScriptVersion(file);
        if (version == 0)
            continue;
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("Cannot read %1").arg(file));
        result.append({version, file, QString::fromUtf8(f.readAll())});
    }
    return result;
}

bool IsRebuildScript(const Migration &migration)
{
    // \A holds the marker to the start of the script, while MultilineOption lets $ match at the
    // end of that first line.
    static const QRegularExpression marker(QStringLiteral("\\A-- @rebuild\\s*$"), QRegularExpression::MultilineOption);
    return marker.match(migration.script).hasMatch();
}

QList<ColumnDeclaration> ColumnDeclarations(const QList<Migration> &scripts)
{
    static const QRegularExpression line(
        QStringLiteral("^-- @column\\s+(\\w+)\\.(?:\"([^\"]+)\"|(\\w+))\\s+(.+?)\\s*$"),
        QRegularExpression::MultilineOption);
    QList<ColumnDeclaration> declarations;
    for (const Migration &m : scripts) {
        QRegularExpressionMatchIterator it = line.globalMatch(m.script);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // Group 2 is a quoted name, which may hold spaces, and group 3 a bare one.
            const QString column = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
            declarations.append({match.captured(1), column, match.captured(4)});
        }
    }
    return declarations;
}

Platform::SchemaCatalogue BuildCatalogue(const QList<Migration> &sqliteScripts)
{
    // Qt keeps connections by name for the whole process, so a fresh name avoids replacing one in
    // use.
    const QString name = QStringLiteral("corbalt-catalogue-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Platform::SchemaCatalogue catalogue;
    // Errors are kept here and thrown after removeDatabase; throwing earlier would leave the
    // connection registered.
    QString failure;
    {
        // The handle and the queries must be gone before removeDatabase, hence the inner block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            for (const Migration &m : sqliteScripts) {
                for (const QString &statement : SplitSqlScript(m.script)) {
                    QSqlQuery query(db);
                    if (!query.exec(statement)) {
                        failure = QStringLiteral("%1: %2").arg(m.name, query.lastError().text());
                        break;
                    }
                }
                if (!failure.isEmpty())
                    break;
            }
            if (failure.isEmpty())
                catalogue = Platform::SchemaCatalogue::FromSQLite(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        fail(failure);
    for (const ColumnDeclaration &d : ColumnDeclarations(sqliteScripts)) {
        // A declaration for an unknown column stops the build instead of being dropped.
        if (!catalogue.Column(d.table, d.column))
            fail(QStringLiteral("The scripts declare a type for %1.\"%2\", which no view has.").arg(d.table, d.column));
        catalogue.DeclareColumnType(d.table, d.column, d.type);
    }
    return catalogue;
}

} // namespace Corbalt::Schema
