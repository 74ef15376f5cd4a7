#pragma once

#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"

#include <QByteArray>
#include <QString>

namespace Corbalt::Schema {

// The two databases of an installation: the product database and the maker's database.
enum class Database { Product, Maker };

// Fixed application ids written into, and checked on, our SQLite files.
inline constexpr qint32 kProductApplicationId = 0x43524254; // "CRBT"
inline constexpr qint32 kMakerApplicationId = 0x515A5644;   // "QZVD"

// Error numbers of the schema tools.
inline constexpr std::uint32_t kSchemaTooNew = 0x80040834u;       // base + 2100
inline constexpr std::uint32_t kNotOurDatabase = 0x80040835u;     // base + 2101
inline constexpr std::uint32_t kMigrationFailed = 0x80040836u;    // base + 2102
inline constexpr std::uint32_t kSchemaTooOld = 0x80040837u;       // base + 2103

struct Migration
{
    int version = 0;
    QString name;   // file name, e.g. "0001_foundation.sql"
    QString script;
};

// The numbered scripts of a database for a back-end, in version order.
QList<Migration> Migrations(Database database, Platform::Backend backend);
int LatestVersion(Database database);

// The version a database is at: 0 for an empty database.
int CurrentVersion(const Platform::Connection &connection);

// Refuses an SQLite file that is not one of ours (a non-empty file with another application id).
void CheckApplicationId(const Platform::Connection &connection, Database database);

// For a program opening a database: refuses one newer than this program (kSchemaTooNew) and one
// that is older or was never set up (kSchemaTooOld, telling the user to run the installer).
void CheckVersion(const Platform::Connection &connection, Database database);

// Brings a database up to the latest version: each script runs in its own transaction together
// with its version row. Refuses a database newer than this program. Returns the number applied.
int Migrate(Platform::Connection &connection, Database database = Database::Product);
// The same with a given list of scripts (tests use it for scripts that fail).
int ApplyMigrations(Platform::Connection &connection, Database database, const QList<Migration> &migrations);

// The catalogue of the product database: built once from the SQLite scripts in memory.
const Platform::SchemaCatalogue &Catalogue();
const Platform::SchemaCatalogue &MakerCatalogue();

// A digest of the scripts of a back-end: test fixtures key their template databases by it.
QByteArray MigrationsDigest(Database database, Platform::Backend backend);

} // namespace Corbalt::Schema
