#pragma once

// The numbered scripts of a database and what the catalogue learns from them. Shared by the
// migration runner and the build-time catalogue generator, so it needs no compiled-in schema.

#include "platform/recordset/SchemaCatalogue.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <QString>

namespace Corbalt::Schema {

// Error numbers of the schema tools.
inline constexpr std::uint32_t kSchemaTooNew = 0x80040834u;       // base + 2100
inline constexpr std::uint32_t kNotOurDatabase = 0x80040835u;     // base + 2101
inline constexpr std::uint32_t kMigrationFailed = 0x80040836u;    // base + 2102
inline constexpr std::uint32_t kSchemaTooOld = 0x80040837u;       // base + 2103
inline constexpr std::uint32_t kDatabaseDamaged = 0x80040838u;    // base + 2104
inline constexpr std::uint32_t kInstallerBusy = 0x80040839u;      // base + 2105

struct Migration
{
    int version = 0;
    QString name;   // file name, e.g. "0001_foundation.sql"
    QString script;
};

// The scripts "NNNN_name.sql" of a folder (on disk or in the resources), in version order.
QList<Migration> ReadMigrations(const QString &folder);
// The "*.sql" files of a folder in name order, and the version a file's name gives (0: none).
QStringList ScriptFiles(const QString &folder);
int ScriptVersion(const QString &fileName);

// A script whose first line is "-- @rebuild" rebuilds SQLite tables: the runner turns foreign
// keys off around its transaction and checks every key before it commits.
bool IsRebuildScript(const Migration &migration);

// The view column types the SQLite scripts declare, in script order: lines
// "-- @column <view>."<column>" <TYPE>".
struct ColumnDeclaration
{
    QString table;
    QString column;
    QString type;
};
QList<ColumnDeclaration> ColumnDeclarations(const QList<Migration> &scripts);

// Runs the SQLite scripts in an in-memory database and reads the catalogue from it, with the
// declared view column types applied.
Platform::SchemaCatalogue BuildCatalogue(const QList<Migration> &sqliteScripts);

} // namespace Corbalt::Schema
