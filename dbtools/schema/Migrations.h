#pragma once

#include "dbtools/schema/Scripts.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"

#include <QByteArray>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

namespace Corbalt::Schema {

// The databases of an installation: the product database, the maker's database, and on the
// embedded back-end the staging database of the reference-data load (on a server its tables are a
// schema of the product database).
enum class Database { Product, Maker, Staging };

// Fixed application ids written into, and checked on, our SQLite files.
inline constexpr qint32 kProductApplicationId = 0x43524254; // "CRBT"
inline constexpr qint32 kMakerApplicationId = 0x515A5644;   // "QZVD"
inline constexpr qint32 kStagingApplicationId = 0x43535447; // "CSTG"

// The numbered scripts of a database for a back-end, in version order.
QList<Migration> Migrations(Database database, Platform::Backend backend);
int LatestVersion(Database database);

// The version a database is at: 0 for an empty database. The QSqlDatabase form reads a database
// opened by other means (the installer's read-only look at a file).
int CurrentVersion(const Platform::Connection &connection);
int CurrentVersion(const QSqlDatabase &db);

// Refuses an SQLite file that is not one of ours (a non-empty file with another application id).
void CheckApplicationId(const Platform::Connection &connection, Database database);
void CheckApplicationId(const QSqlDatabase &db, Database database);

// Refuses a damaged SQLite file (kDatabaseDamaged): PRAGMA quick_check must find it sound.
void CheckIntegrity(const QSqlDatabase &db);

// For a program opening a database: refuses one newer than this program (kSchemaTooNew) and one
// that is older or was never set up (kSchemaTooOld, telling the user to run the installer).
void CheckVersion(const Platform::Connection &connection, Database database);

// Brings a database up to the latest version: each script runs in its own transaction together
// with its version row. The version is read inside that transaction under a lock (BEGIN IMMEDIATE
// on SQLite, an advisory lock on PostgreSQL), so two installers at once never run a script
// twice. Refuses a database newer than this program. Returns the number applied.
int Migrate(Platform::Connection &connection, Database database = Database::Product);
// The same with a given list of scripts (tests use it for scripts that fail).
int ApplyMigrations(Platform::Connection &connection, Database database, const QList<Migration> &migrations);

// The catalogue of a database, compiled in: built from the SQLite scripts at build time.
const Platform::SchemaCatalogue &Catalogue();
const Platform::SchemaCatalogue &MakerCatalogue();
// The same built now from the scripts, in memory (for the test that the two agree).
Platform::SchemaCatalogue CatalogueFromScripts(Database database);

// The catalogue of a database at a version: the compiled-in one at the latest version, else the
// one its scripts up to that version build.
Platform::SchemaCatalogue CatalogueOfVersion(Database database, int version);
// What found lacks of expected, in expected's table order: "the table Picks", "the column
// Wager.ExtWagerID", "the view vPlayerBalance". Views count by name alone (a dump does not list
// their columns); what found holds besides is no concern here.
QStringList MissingFrom(const Platform::SchemaCatalogue &expected, const Platform::SchemaCatalogue &found);

// The indexes and triggers of a database, each by its folded name (lower case, without quotes or
// schema) with its name as written. The keys and UNIQUE constraints of the tables are no concern
// here: the columns and the data's own checks stand for them.
struct SchemaObjects
{
    QMap<QString, QString> indexes;
    QMap<QString, QString> triggers;
};
// Those that the statements create and leave, read in order (a dropped or rebuilt table takes
// its own with it): the scripts of a back-end up to a version, or the DDL of a dump.
SchemaObjects ObjectsOfStatements(const QStringList &statements);
SchemaObjects ObjectsOfVersion(Database database, Platform::Backend backend, int version);
// Those a database holds: an SQLite file's own (not those SQLite makes for keys), or every
// index and user trigger of a PostgreSQL database outside the system's schemas.
SchemaObjects ObjectsOf(const QSqlDatabase &db, Platform::Backend backend);
// What found lacks of expected: "the index ux_Wager_ExtWagerID", "the trigger
// trLinesOdds_History", indexes first, each in name order.
QStringList MissingFrom(const SchemaObjects &expected, const SchemaObjects &found);

// A digest of the scripts of a back-end: test fixtures key their template databases by it.
QByteArray MigrationsDigest(Database database, Platform::Backend backend);

} // namespace Corbalt::Schema
