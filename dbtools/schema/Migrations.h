#pragma once

#include "common/CorbaltError.h"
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

// A script's guard ("-- @refuse <table>: <rule>; <what to do>") found rows the script cannot take:
// raised by Migrate as kMigrationFailed, the description for whoever runs the installer. A
// restore, whose remedy is no installer run, says the rule and the rows in its own words.
class MigrationRefusal : public CorbaltError
{
public:
    MigrationRefusal(const QString &refusal, const QStringList &found, int version);
    // "<table>: <rule>", without what the installer's user is told to do.
    const QString &Rule() const { return m_rule; }
    // The first rows found, each its values joined by '/'.
    const QStringList &Found() const { return m_found; }
    // The version the database stays at.
    int Version() const { return m_version; }

private:
    QString m_rule;
    QStringList m_found;
    int m_version;
};

// The advisory lock a server's restore holds (exclusive, on its own session) from the moment it
// begins until the restored book is committed; every write of the book takes it shared first
// ("CrbtRstr").
inline constexpr qint64 kRestoreLock = 0x4372627452737472;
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

// What the scripts make besides a table's columns, kind by kind.
struct ObjectDefinition
{
    enum class Kind { Table, View, Function, Trigger, Index };
    Kind kind;
    QString name;  // as written, without quotes or schema
    QString sqlName; // as the statement writes it, with its quotes and schema
    QString table; // of a trigger or an index: its table as written, with its schema when given
    QString sql;   // the statement that makes it (empty for a table)
};
// Each object the statements make and leave, by the last statement that makes it, in the order
// those statements run (a dropped or rebuilt table takes its own indexes and triggers with it):
// the scripts of a back-end up to a version, or the DDL of a dump.
QList<ObjectDefinition> DefinitionsOfStatements(const QStringList &statements);
QList<ObjectDefinition> DefinitionsOfVersion(Database database, Platform::Backend backend, int version);

// The objects of a database, each kind by its folded name (lower case, without quotes or schema)
// with its name as written. The keys and UNIQUE constraints of the tables are no concern here:
// the columns and the data's own checks stand for them.
struct SchemaObjects
{
    QMap<QString, QString> tables;
    QMap<QString, QString> views;
    QMap<QString, QString> functions;
    QMap<QString, QString> indexes;
    QMap<QString, QString> triggers;
    QMap<QString, QString> &Of(ObjectDefinition::Kind kind);
    const QMap<QString, QString> &Of(ObjectDefinition::Kind kind) const;
};
// The tables of a version, each after the tables its foreign keys name (a table that names itself
// or stands in a circle of names comes in its scripts' order): the order a load fills them in.
QList<ObjectDefinition> TablesInKeyOrder(Database database, Platform::Backend backend, int version);

SchemaObjects ObjectsOfStatements(const QStringList &statements);
SchemaObjects ObjectsOfVersion(Database database, Platform::Backend backend, int version);
// Those a database holds: an SQLite file's own (not those SQLite makes for keys), or those of a
// PostgreSQL database outside the system's schemas (not the indexes of keys and constraints, nor
// an extension's functions).
SchemaObjects ObjectsOf(const QSqlDatabase &db, Platform::Backend backend);
// What found lacks of expected: "the index ux_Wager_ExtWagerID", "the trigger
// trLinesOdds_History", indexes first, each in name order. Only indexes and triggers count
// (the catalogue judges tables and views).
QStringList MissingFrom(const SchemaObjects &expected, const SchemaObjects &found);
// What found holds of the kinds besides defined, kind by kind in name order: "the view vMine".
QStringList ExtraObjects(const SchemaObjects &defined, const SchemaObjects &found,
                         const QList<ObjectDefinition::Kind> &kinds);

// The statements that make every view, function, trigger and index of a version anew from its
// scripts, whatever the database holds under those names, and give every setup mark a new value,
// for the end of a transaction that replaced the book's objects (a restore). Every trigger and
// function besides (they would act on the book's writes) is dropped first: on PostgreSQL every
// one outside the system's schemas and extensions, on SQLite each of heldTriggers (the names
// ObjectsOf read). Other objects the scripts do not make stay.
QStringList RebuildStatements(Database database, Platform::Backend backend, int version,
                              const QStringList &heldTriggers = {});
// The same run on a connection, inside the caller's transaction, for the version it is at.
// Returns, of the objects the version does not define that the database held before, those no
// longer there after it (whatever took them: a drop, or a CASCADE of a view they stood on) and
// those still there, for the log.
struct RebuildReport
{
    QStringList dropped;
    QStringList kept;
};
// That split of the objects held before, judged by what stands after.
RebuildReport ExtrasAfter(const SchemaObjects &defined, const SchemaObjects &before, const SchemaObjects &after);
RebuildReport RebuildObjects(Platform::Connection &connection, Database database);

// Makes again each trigger of the database's version that is missing (a tool dropped and made a
// table anew) and gives every setup mark a new value, so that a connection that kept what it read
// of the setup reads it again. Runs inside the caller's transaction; returns the triggers made.
QStringList RestoreTriggers(Platform::Connection &connection, Database database);
// The statement that gives every setup mark a new value; empty for a version without marks.
QString MoveSetupMarksStatement(Database database, Platform::Backend backend, int version);

// A digest of the scripts of a back-end: test fixtures key their template databases by it.
QByteArray MigrationsDigest(Database database, Platform::Backend backend);

} // namespace Corbalt::Schema
