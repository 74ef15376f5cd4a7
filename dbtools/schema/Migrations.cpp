/*
 * Brings a database up to the version of its migration scripts, and works out from those same
 * scripts which objects a database of a given version should hold. ApplyMigrations picks the next
 * script, and applyNext runs it under a transaction and, on PostgreSQL, a lock; the highest
 * Version in SchemaVersion is the state both rely on. DefinitionsOfStatements replays the scripts'
 * text into a list of objects, which the rebuild, the trigger repair and the key order are built
 * on. ObjectsOf reads a live database into the same maps, keyed by folded name, so that the two
 * sides can be compared.
 */
#include "dbtools/schema/Migrations.h"

#include "dbtools/schema/BuiltInCatalogue.h"
#include "dbtools/schema/SqlScript.h"
#include "platform/recordset/TransactionGuard.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace Corbalt::Schema {

using Platform::Backend;
using Platform::Connection;

namespace {

const QString kSource = QStringLiteral("Migrate Database");

// The advisory lock that serialises migrations of one PostgreSQL database ("CrbtMigr").
constexpr qint64 kMigrationLock = 0x437262744D696772;

// The switch has no default, so a compiler can warn when a new database is left out here. The
// empty string is reached only by a value outside the enumeration.
QString DatabaseFolder(Database database)
{
    switch (database) {
    case Database::Product:
        return QStringLiteral("product");
    case Database::Maker:
        return QStringLiteral("maker");
    case Database::Staging:
        return QStringLiteral("staging");
    }
    return QString();
}

// The maker database on PostgreSQL gives ":/migrations/maker/postgres". Each backend has its own
// folder of scripts, since their SQL differs.
QString resourceFolder(Database database, Backend backend)
{
    return QStringLiteral(":/migrations/%1/%2")
        .arg(DatabaseFolder(database),
             backend == Backend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres"));
}

// applyNext writes this id into an SQLite file and CheckApplicationId compares it on opening.
// Changing one of the constants would make files that already carry the old id be refused.
qint32 applicationId(Database database)
{
    switch (database) {
    case Database::Product:
        return kProductApplicationId;
    case Database::Maker:
        return kMakerApplicationId;
    case Database::Staging:
        return kStagingApplicationId;
    }
    return 0;
}

QString databaseTitle(Database database)
{
    switch (database) {
    case Database::Product:
        return QStringLiteral("Corbalt");
    case Database::Maker:
        return QStringLiteral("QZV");
    case Database::Staging:
        return QStringLiteral("Corbalt staging");
    }
    return QString();
}

// Any driver other than QPSQL counts as SQLite, so a third backend would have to be told apart
// here first.
Backend backendOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Backend::PostgreSQL : Backend::SQLite;
}

[[noreturn]] void fail(std::uint32_t number, const QString &description)
{
    throw CorbaltError(number, kSource, description);
}

// Runs one statement and throws kMigrationFailed with the driver's text when it fails. The query
// comes back before its first row: callers must call next() before reading a value, and can only
// move forward.
QSqlQuery run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        fail(kMigrationFailed, query.lastError().text().trimmed());
    return query;
}

bool hasVersionTable(const QSqlDatabase &db)
{
    // SQLite keeps a table's name as it was typed, hence lower(); PostgreSQL has already folded an
    // unquoted name to lower case. The kinds 'r' and 'p' are ordinary and partitioned tables. On
    // PostgreSQL only the current schema is searched, so a version table in another schema does
    // not count.
    const QString sql = backendOf(db) == Backend::SQLite
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = 'schemaversion'")
        // The catalogue itself: information_schema's view costs a fresh session a few
        // milliseconds of every start.
        : QStringLiteral("SELECT 1 FROM pg_catalog.pg_class C JOIN pg_catalog.pg_namespace N "
                         "ON N.oid = C.relnamespace WHERE N.nspname = current_schema() "
                         "AND C.relname = 'schemaversion' AND C.relkind IN ('r', 'p')");
    QSqlQuery query = run(db, sql);
    return query.next();
}

[[noreturn]] void failTooNew(int current, int latest)
{
    fail(kSchemaTooNew, QStringLiteral("The database is at version %1, newer than this program (version %2). "
                                       "Install the newer program to use it.")
                            .arg(current)
                            .arg(latest));
}

// Takes the first script above the version, so the list must be in ascending order. Gaps are fine:
// at version 3 with scripts 2, 3 and 6 the answer is 6. The pointer leads into the caller's list,
// and applyNext compares it by address, so the list must not be changed or copied between the two
// calls.
const Migration *nextAfter(const QList<Migration> &migrations, int version)
{
    for (const Migration &m : migrations)
        if (m.version > version)
            return &m;
    return nullptr;
}

// Foreign keys off for as long as it lives, on an SQLite connection outside a transaction
// (where SQLite ignores the pragma): a table rebuild drops parents whose children must stay.
class ForeignKeysOff
{
public:
    explicit ForeignKeysOff(const Connection &connection)
        : m_connection(connection)
    {
        run(m_connection.database(), QStringLiteral("PRAGMA foreign_keys = OFF"));
    }
    ~ForeignKeysOff()
    {
        QSqlQuery query(m_connection.database());
        if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
            qWarning().noquote() << "Foreign keys could not be turned back on:" << query.lastError().text();
    }
    // A copy going out of scope would turn the keys back on while the rebuild is still running.
    ForeignKeysOff(const ForeignKeysOff &) = delete;
    ForeignKeysOff &operator=(const ForeignKeysOff &) = delete;

private:
    Connection m_connection;
};

// A row that refers to a missing parent would be kept silently with foreign keys off.
void checkForeignKeys(const Connection &connection, const Migration &m)
{
    // SQLite returns one row per violation: the child table, its rowid, the parent table and the
    // key's index. The message puts the rowid before the table, so columns 1 and 0 are read in
    // that order. The first violation is enough to stop the script.
    QSqlQuery query = run(connection.database(), QStringLiteral("PRAGMA foreign_key_check"));
    if (query.next())
        fail(kMigrationFailed, QStringLiteral("%1: row %2 of %3 refers to a missing row of %4.")
                                   .arg(m.name, query.value(1).toString(), query.value(0).toString(),
                                        query.value(2).toString()));
}

// A guard of the script: a query whose rows are what the script cannot take.
void checkRefusal(const Connection &connection, const SqlStatement &statement, int current)
{
    // No rows means the script may go on. Otherwise up to five rows are quoted as examples: a row
    // holding 7 and NULL is shown as "7"/(empty), so that a NULL can be told from an empty string,
    // which is shown as "".
    QSqlQuery query = run(connection.database(), statement.sql);
    QStringList found;
    while (query.next() && found.size() < 5) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i) {
            values << (query.isNull(i) ? QStringLiteral("(empty)")
                                       : QStringLiteral("\"%1\"").arg(query.value(i).toString()));
        }
        found << values.join(QLatin1Char('/'));
    }
    // Thrown out of applyNext before its Commit, so the version row for this script has not been
    // written. The version passed on is the one the database had before the script.
    if (!found.isEmpty())
        throw MigrationRefusal(statement.refusal, found, current);
}

// Applies the script that follows the database's version, when there is one; returns whether it
// did. `expected` is the script chosen before the lock was taken: when another installer has
// moved the version meanwhile, nothing is done and the caller chooses again.
bool applyNext(Connection &connection, Database database, const QList<Migration> &migrations, int latest,
               const Migration &expected)
{
    const bool sqlite = connection.backend() == Backend::SQLite;
    // Opened before the lock and the version are read, so that the check, the script and the new
    // version row belong to one transaction.
    Platform::TransactionGuard transaction(connection);
    // The lock belongs to the transaction and PostgreSQL frees it when that ends, so there is no
    // unlock. A second installer waits here until the first has committed or rolled back.
    if (!sqlite) {
        QSqlQuery lock(connection.database());
        lock.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        lock.addBindValue(kMigrationLock);
        if (!lock.exec())
            fail(kMigrationFailed, lock.lastError().text().trimmed());
    }
    // Read again now that the lock is held: while this call waited, another installer may have
    // committed a script.
    const int current = CurrentVersion(connection);
    if (current > latest)
        failTooNew(current, latest);
    const Migration *m = nextAfter(migrations, current);
    // Compares addresses, not versions. If script 5 was expected and another installer has just
    // applied it, nextAfter now gives script 6 or null; either way nothing is run and the loop in
    // ApplyMigrations looks again.
    if (m != &expected)
        return false;
    if (sqlite)
        run(connection.database(), QStringLiteral("PRAGMA application_id = %1").arg(applicationId(database)));
    // Guards run at their place in the script, so a guard sees the changes of the statements
    // before it. One that finds rows stops the script there.
    for (const SqlStatement &statement : ReadSqlScript(m->script)) {
        if (!statement.refusal.isEmpty()) {
            checkRefusal(connection, statement, current);
            continue;
        }
        QSqlQuery query(connection.database());
        if (!query.exec(statement.sql))
            fail(kMigrationFailed, QStringLiteral("%1: %2").arg(m->name, query.lastError().text().trimmed()));
    }
    // Must come before Commit: with foreign keys off SQLite has checked nothing during the
    // rebuild, and turning them on again does not look at rows already stored.
    if (sqlite && IsRebuildScript(*m))
        checkForeignKeys(connection, *m);
    QSqlQuery version(connection.database());
    // Local time, as every stamp of the book: SQLite's CURRENT_TIMESTAMP would be UTC.
    version.prepare(sqlite ? QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) "
                                            "VALUES (?, datetime('now', 'localtime'))")
                           : QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) "
                                            "VALUES (?, date_trunc('second', LOCALTIMESTAMP))"));
    // The script's own number is stored, not the old version plus one, since numbers may have
    // gaps. Being in the same transaction, the row and the script's changes are kept or lost
    // together.
    version.addBindValue(m->version);
    if (!version.exec())
        fail(kMigrationFailed, version.lastError().text().trimmed());
    transaction.Commit();
    return true;
}

} // namespace

// The refusal text is the rule, then "; ", then advice. From "Codes must be unique; rename the
// doubles" m_rule keeps "Codes must be unique", while the message carries the whole text. Without
// "; " the whole text is the rule.
MigrationRefusal::MigrationRefusal(const QString &refusal, const QStringList &found, int version)
    : CorbaltError(kMigrationFailed, kSource,
                   QStringLiteral("%1 Found: %2. Nothing was changed; the database stays at version %3.")
                       .arg(refusal, found.join(QStringLiteral(", ")))
                       .arg(version))
    // What follows the rule's "; " tells the installer's user what to do.
    , m_rule(refusal.section(QStringLiteral("; "), 0, 0).trimmed())
    , m_found(found)
    , m_version(version)
{
}

// Reads the scripts anew on each call. Where just the newest number is wanted, LatestVersion costs
// less.
QList<Migration> Migrations(Database database, Backend backend)
{
    return ReadMigrations(resourceFolder(database, backend));
}

int LatestVersion(Database database)
{
    // From the scripts' names alone: the program asks at every start, and unpacking every
    // script for it cost every start some milliseconds.
    int latest = 0;
    // The last non-zero number wins, not the highest, so the files must come in ascending order; a
    // name that yields 0 is passed over. The SQLite folder answers for both backends, so both
    // folders must end at the same version.
    for (const QString &file : ScriptFiles(resourceFolder(database, Backend::SQLite)))
        if (const int version = ScriptVersion(file))
            latest = version;
    return latest;
}

// Gives 0 both for a database without a version table and for an empty one: MAX over no rows
// returns a single NULL row, which reads as 0.
int CurrentVersion(const QSqlDatabase &db)
{
    // Asking first matters: selecting from a missing table is an error, and inside a PostgreSQL
    // transaction it would make every later statement fail too.
    if (!hasVersionTable(db))
        return 0;
    QSqlQuery query = run(db, QStringLiteral("SELECT MAX(Version) FROM SchemaVersion"));
    return query.next() ? query.value(0).toInt() : 0;
}

int CurrentVersion(const Connection &connection)
{
    return CurrentVersion(connection.database());
}

// Checks SQLite files only; on PostgreSQL it returns without looking at anything.
void CheckApplicationId(const QSqlDatabase &db, Database database)
{
    if (backendOf(db) != Backend::SQLite)
        return;
    QSqlQuery query = run(db, QStringLiteral("PRAGMA application_id"));
    const qint32 id = query.next() ? query.value(0).toInt() : 0;
    if (id == applicationId(database))
        return;
    // SQLite gives a new file the id 0. A file with id 0 and no objects is accepted as a new
    // database; id 0 with any object in it, or another program's id even in an empty file, is
    // refused.
    QSqlQuery tables = run(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    const bool empty = tables.next() && tables.value(0).toInt() == 0;
    if (id == 0 && empty)
        return;
    fail(kNotOurDatabase,
         QStringLiteral("The file %1 is not a %2 database.")
             .arg(QDir::toNativeSeparators(db.databaseName()),
                  databaseTitle(database)));
}

void CheckApplicationId(const Connection &connection, Database database)
{
    CheckApplicationId(connection.database(), database);
}

void CheckIntegrity(const QSqlDatabase &db)
{
    const QString file = QDir::toNativeSeparators(db.databaseName());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList problems;
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        problems << query.lastError().text().trimmed();
    } else {
        // A sound file gives the single row "ok". At most three problems are collected, enough for
        // a message.
        while (query.next() && problems.size() < 3) {
            const QString line = query.value(0).toString();
            if (line != QLatin1String("ok"))
                problems << line;
        }
        // next() also returns false when reading breaks off, so without this test an error midway
        // could pass for the end of the rows.
        if (query.lastError().isValid())
            problems << query.lastError().text().trimmed();
    }
    if (!problems.isEmpty())
        throw CorbaltError(kDatabaseDamaged, kSource,
                           QStringLiteral("The database file %1 is damaged (%2). It was left as it is; restore it "
                                          "from a backup.")
                               .arg(file, problems.join(QStringLiteral("; "))));
}

// Accepts exactly the program's version. With 12 as the latest, 13 raises kSchemaTooNew, 11 raises
// kSchemaTooOld and 12 returns. It changes nothing; only Migrate and ApplyMigrations move a
// version.
void CheckVersion(const Connection &connection, Database database)
{
    const int latest = LatestVersion(database);
    const int current = CurrentVersion(connection);
    if (current > latest)
        failTooNew(current, latest);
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

// Returns how many scripts this call applied, 0 for a database already up to date. The scripts
// must be in ascending order, as both the latest version and the choice of the next script depend
// on it.
int ApplyMigrations(Connection &connection, Database database, const QList<Migration> &migrations)
{
    // First of all, so that another program's file is refused before anything is written to it.
    CheckApplicationId(connection, database);
    // An empty list makes the latest version 0, so a database with any version above 0 is then
    // refused as too new.
    const int latest = migrations.isEmpty() ? 0 : migrations.last().version;
    const int found = CurrentVersion(connection);
    if (found > latest)
        failTooNew(found, latest);

    int applied = 0;
    // Each turn applies at most one script and reads the version afresh. When script 7 fails after
    // 5 and 6 were committed, the database is left at 6 and the next run starts with 7. The loop
    // ends when no script lies above the version.
    for (;;) {
        // A first look without the lock chooses the script, and with it whether foreign keys must
        // be off before its transaction begins; the version read under the lock decides.
        const Migration *candidate = nextAfter(migrations, CurrentVersion(connection));
        if (!candidate)
            break;
        // Declared outside the condition so that it lives to the end of the turn: the keys go off
        // before applyNext begins its transaction and come on again after that has ended.
        std::optional<ForeignKeysOff> keysOff;
        if (connection.backend() == Backend::SQLite && IsRebuildScript(*candidate)) {
            // Inside a transaction SQLite ignores the pragma, and the rebuild's drops would cascade.
            if (connection.TransactionDepth() > 0)
                fail(kMigrationFailed, QStringLiteral("%1 rebuilds tables and cannot run inside a transaction.")
                                           .arg(candidate->name));
            keysOff.emplace(connection);
        }
        // False means another installer moved the version in the meantime. It is not counted, and
        // the next turn chooses from the new version.
        if (applyNext(connection, database, migrations, latest, *candidate))
            ++applied;
    }
    // A script that made a setup table anew (a rebuild) wrote it without its mark's trigger:
    // every connection reads the setup again.
    const QString marks = applied > 0 ? MoveSetupMarksStatement(database, connection.backend(), CurrentVersion(connection))
                                      : QString();
    // Runs after the last script has been committed, outside its transaction. The text is empty
    // when nothing was applied or the version has no SetupMark table.
    if (!marks.isEmpty())
        run(connection.database(), marks);
    return applied;
}

// Built at the first call and kept until the program ends. Connections are given the address of
// this object, so it must stay a static and not become a value built for each call. C++ lets only
// one thread build it while others wait.
const Platform::SchemaCatalogue &Catalogue()
{
    static const Platform::SchemaCatalogue catalogue = detail::LoadCatalogue(detail::ProductCatalogueData());
    return catalogue;
}

const Platform::SchemaCatalogue &MakerCatalogue()
{
    static const Platform::SchemaCatalogue catalogue = detail::LoadCatalogue(detail::MakerCatalogueData());
    return catalogue;
}

// Reads the scripts instead of the compiled-in tables, so it shows what the scripts say now, at
// the cost of working through all of them.
Platform::SchemaCatalogue CatalogueFromScripts(Database database)
{
    return BuildCatalogue(Migrations(database, Backend::SQLite));
}

// The latest version is answered from the compiled-in catalogue without reading a script in full.
// For an older one the later scripts are left out: version 3 of 5 is built from the scripts up to
// 3. The SQLite scripts describe the columns whatever backend the database is on.
Platform::SchemaCatalogue CatalogueOfVersion(Database database, int version)
{
    if (version == LatestVersion(database))
        return database == Database::Product ? Catalogue() : MakerCatalogue();
    QList<Migration> scripts = Migrations(database, Backend::SQLite);
    scripts.removeIf([version](const Migration &m) { return m.version > version; });
    return BuildCatalogue(scripts);
}

// Looks one way only: what is found but not expected goes unmentioned.
QStringList MissingFrom(const Platform::SchemaCatalogue &expected, const Platform::SchemaCatalogue &found)
{
    QStringList missing;
    for (const QString &name : expected.TableNames()) {
        const Platform::CatalogueTable *table = expected.Table(name);
        if (!found.Table(name)) {
            missing << (table->view ? QStringLiteral("the view %1") : QStringLiteral("the table %1")).arg(name);
            // A missing table is named once, without a line for each of its columns.
            continue;
        }
        // For a view only its presence is checked, not its columns.
        if (table->view)
            continue;
        for (const Platform::CatalogueColumn &column : table->columns) {
            if (!found.Column(name, column.name))
                missing << QStringLiteral("the column %1.%2").arg(name, column.name);
        }
    }
    return missing;
}

namespace {

// The key under which names are compared: schema and quotes are dropped and case is ignored, so
// "Stage"."T_Area" and t_area both become t_area. Two objects of one kind with the same name in
// different schemas therefore share a key.
QString folded(const QString &name)
{
    QString bare = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    bare.remove(QLatin1Char('"'));
    return bare.toLower();
}

// Like folded, but keeps the case, for names that are shown to people.
QString written(const QString &name)
{
    QString bare = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    return bare.remove(QLatin1Char('"'));
}

// A pattern of a statement's text, "%N" standing for a name, optionally with its schema, each
// part quoted or not.
QRegularExpression pattern(const char *text)
{
    // Each %N brings exactly one capturing group, its inner groups being non-capturing. So
    // captured(1) is the first name of a pattern and captured(2) the second; another capturing
    // group in here would shift them.
    const QString name = QStringLiteral("((?:\"[^\"]+\"|[\\w$]+)(?:\\.(?:\"[^\"]+\"|[\\w$]+))?)");
    return QRegularExpression(QString::fromLatin1(text).replace(QStringLiteral("%N"), name),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// A statement without the comment lines and blanks before it.
QString statementText(const QString &statement)
{
    // The patterns are anchored at the start of the text, so a comment line before CREATE would
    // hide the statement from them. Only comments that begin with two dashes are skipped, not
    // block comments.
    static const QRegularExpression lead(QStringLiteral("^(\\s*--[^\\n]*\\n)*\\s*"));
    return statement.mid(lead.match(statement).capturedLength());
}

} // namespace

// Replays statements in order and returns the objects that exist at the end: CREATE adds, DROP
// removes, and a table's rename is followed. Nothing is run; only the start of each text is
// matched, so other statements, such as INSERT or ALTER TABLE with ADD COLUMN, change nothing
// here.
QList<ObjectDefinition> DefinitionsOfStatements(const QStringList &statements)
{
    static const QRegularExpression createIndex = pattern(
        "^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:CONCURRENTLY\\s+)?(?:IF\\s+NOT\\s+EXISTS\\s+)?%N\\s+ON\\s+(?:ONLY\\s+)?%N");
    static const QRegularExpression dropIndex = pattern("^DROP\\s+INDEX\\s+(?:CONCURRENTLY\\s+)?(?:IF\\s+EXISTS\\s+)?%N");
    // Between a trigger's name and its table stand the time and event, such as AFTER UPDATE OF
    // Price. The lazy part skips them up to the first ON, across line breaks as well.
    static const QRegularExpression createTrigger = pattern(
        "^CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:CONSTRAINT\\s+)?TRIGGER\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?%N\\s.*?\\bON\\s+(?:ONLY\\s+)?%N");
    static const QRegularExpression dropTrigger = pattern("^DROP\\s+TRIGGER\\s+(?:IF\\s+EXISTS\\s+)?%N");
    static const QRegularExpression createView = pattern(
        "^CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?%N");
    static const QRegularExpression dropView = pattern("^DROP\\s+VIEW\\s+(?:IF\\s+EXISTS\\s+)?%N");
    static const QRegularExpression createFunction = pattern("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+%N");
    static const QRegularExpression dropFunction = pattern("^DROP\\s+FUNCTION\\s+(?:IF\\s+EXISTS\\s+)?%N");
    static const QRegularExpression createTable = pattern("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?%N");
    static const QRegularExpression dropTable = pattern("^DROP\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?%N");
    static const QRegularExpression renameTable = pattern(
        "^ALTER\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?(?:ONLY\\s+)?%N\\s+RENAME\\s+TO\\s+%N");

    using Kind = ObjectDefinition::Kind;
    QList<ObjectDefinition> definitions; // in the order of the statements that made them
    // The kind is compared along with the name, so dropping an index leaves a table of the same
    // name alone.
    const auto remove = [&definitions](Kind kind, const QString &object) {
        const QString key = folded(object);
        definitions.removeIf([&](const ObjectDefinition &d) { return d.kind == kind && folded(d.name) == key; });
    };
    // Removes an older definition first, so an object made twice is listed once, with its newest
    // text and at its newest place. Views A and B followed by a new A give the order B, A, which
    // matters to a view standing on another.
    const auto add = [&](Kind kind, const QString &object, const QString &table, const QString &sql) {
        remove(kind, object);
        definitions.append({kind, written(object), object, table, sql});
    };
    for (const QString &statement : statements) {
        const QString text = statementText(statement);
        QRegularExpressionMatch m;
        if ((m = createIndex.match(text)).hasMatch()) {
            add(Kind::Index, m.captured(1), m.captured(2), text);
        } else if ((m = dropIndex.match(text)).hasMatch()) {
            remove(Kind::Index, m.captured(1));
        } else if ((m = createTrigger.match(text)).hasMatch()) {
            add(Kind::Trigger, m.captured(1), m.captured(2), text);
        } else if ((m = dropTrigger.match(text)).hasMatch()) {
            remove(Kind::Trigger, m.captured(1));
        } else if ((m = createView.match(text)).hasMatch()) {
            add(Kind::View, m.captured(1), QString(), text);
        } else if ((m = dropView.match(text)).hasMatch()) {
            remove(Kind::View, m.captured(1));
        } else if ((m = createFunction.match(text)).hasMatch()) {
            add(Kind::Function, m.captured(1), QString(), text);
        } else if ((m = dropFunction.match(text)).hasMatch()) {
            remove(Kind::Function, m.captured(1));
        } else if ((m = createTable.match(text)).hasMatch()) {
            // Tables are kept by name alone, without SQL: later ALTER statements change them, so
            // their first CREATE would not describe them, and RebuildStatements does not make
            // tables.
            add(Kind::Table, m.captured(1), QString(), QString());
        } else if ((m = dropTable.match(text)).hasMatch()) {
            // A dropped table takes its indexes and triggers with it.
            const QString table = folded(m.captured(1));
            remove(Kind::Table, m.captured(1));
            // Views and functions stay listed when a table goes; a script that wants them gone has
            // to drop them itself.
            definitions.removeIf([&](const ObjectDefinition &d) {
                return (d.kind == Kind::Index || d.kind == Kind::Trigger) && folded(d.table) == table;
            });
        } else if ((m = renameTable.match(text)).hasMatch()) {
            const QString from = folded(m.captured(1));
            // Serves the usual rebuild: make T_new, copy the rows, drop T, rename T_new to T. The
            // drop has removed T's indexes and triggers; the entry T_new now becomes T at its
            // place in the list, and what was made on T_new now points to T.
            for (ObjectDefinition &d : definitions) {
                if (d.kind == Kind::Table && folded(d.name) == from) {
                    d.name = written(m.captured(2));
                    d.sqlName = m.captured(2);
                }
                else if ((d.kind == Kind::Index || d.kind == Kind::Trigger) && folded(d.table) == from)
                    d.table = m.captured(2);
            }
        }
    }
    return definitions;
}

// All scripts up to and including the version are joined into one replay, so a later script can
// drop or replace what an earlier one made. Version 0 gives an empty list.
QList<ObjectDefinition> DefinitionsOfVersion(Database database, Backend backend, int version)
{
    QStringList statements;
    for (const Migration &m : Migrations(database, backend)) {
        if (m.version <= version)
            statements += SplitSqlScript(m.script);
    }
    return DefinitionsOfStatements(statements);
}

// Lists a version's tables so that each stands after the tables its foreign keys refer to, as
// filling them with keys enforced requires; read backwards it suits deleting. Only a circle of
// references breaks this order.
QList<ObjectDefinition> TablesInKeyOrder(Database database, Backend backend, int version)
{
    static const QRegularExpression createTable = pattern("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?%N");
    static const QRegularExpression alterTable = pattern("^ALTER\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?(?:ONLY\\s+)?%N");
    static const QRegularExpression renameTable = pattern(
        "^ALTER\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?(?:ONLY\\s+)?%N\\s+RENAME\\s+TO\\s+%N");
    static const QRegularExpression references = pattern("\\bREFERENCES\\s+%N");

    QStringList statements;
    for (const Migration &m : Migrations(database, backend)) {
        if (m.version <= version)
            statements += SplitSqlScript(m.script);
    }
    QHash<QString, QSet<QString>> parents; // folded table -> folded tables its keys name
    for (const QString &statement : statements) {
        const QString text = statementText(statement);
        QRegularExpressionMatch m;
        // Must be tested before alterTable, whose pattern also matches a rename. The keys
        // collected under the old name move to the new one.
        if ((m = renameTable.match(text)).hasMatch()) {
            parents.insert(folded(m.captured(2)), parents.take(folded(m.captured(1))));
            continue;
        }
        if ((m = createTable.match(text)).hasMatch())
            parents.insert(folded(m.captured(1)), {});
        else if (!(m = alterTable.match(text)).hasMatch())
            continue;
        // A CREATE has just started an empty set, while an ALTER adds to the one that is there, so
        // keys added by later scripts count too. References are searched in the whole text, both
        // those beside a column and those in a table constraint.
        QSet<QString> &named = parents[folded(m.captured(1))];
        for (auto it = references.globalMatch(text); it.hasNext();)
            named.insert(folded(it.next().captured(1)));
    }
    QList<ObjectDefinition> left;
    for (const ObjectDefinition &d : DefinitionsOfStatements(statements))
        if (d.kind == ObjectDefinition::Kind::Table)
            left << d;
    // The tables that exist at the end. A key may name a table dropped since, and waiting for that
    // one would hold its child back for good.
    QSet<QString> tables;
    for (const ObjectDefinition &d : std::as_const(left))
        tables.insert(folded(d.name));
    QList<ObjectDefinition> ordered;
    QSet<QString> placed;
    // Goes over the remaining tables until none is left. With Item referring to Maker and listed
    // first, the first pass skips Item and places Maker, and the second places Item.
    while (!left.isEmpty()) {
        const qsizetype before = left.size();
        for (auto it = left.begin(); it != left.end();) {
            const QString table = folded(it->name);
            bool ready = true;
            // A parent does not hold a table back if it is the table itself, is no longer there,
            // or has been placed already.
            for (const QString &parent : parents.value(table))
                ready = ready && (parent == table || !tables.contains(parent) || placed.contains(parent));
            if (ready) {
                placed.insert(table);
                ordered << *it;
                it = left.erase(it);
            } else {
                ++it;
            }
        }
        // A pass that placed nothing would repeat for ever. Placing one table by force breaks the
        // circle, and the others waiting for it can follow in the next passes.
        if (left.size() == before) { // a circle: its tables in the scripts' order
            placed.insert(folded(left.first().name));
            ordered << left.takeFirst();
        }
    }
    return ordered;
}

// Keeps the names only, by kind: the key is the folded name for comparing, the value the name as
// written for messages.
SchemaObjects ObjectsOfStatements(const QStringList &statements)
{
    SchemaObjects objects;
    for (const ObjectDefinition &d : DefinitionsOfStatements(statements))
        objects.Of(d.kind).insert(folded(d.name), d.name);
    return objects;
}

SchemaObjects ObjectsOfVersion(Database database, Backend backend, int version)
{
    QStringList statements;
    for (const Migration &m : Migrations(database, backend)) {
        if (m.version <= version)
            statements += SplitSqlScript(m.script);
    }
    return ObjectsOfStatements(statements);
}

// Reads what a database really holds, in the form ObjectsOfStatements gives for the scripts.
// Objects that no script statement names must be left out, or they would be taken for somebody's
// additions.
SchemaObjects ObjectsOf(const QSqlDatabase &db, Backend backend)
{
    // SQLite's automatic indexes for keys have no SQL, and the underscore is escaped because LIKE
    // takes it for any character. On PostgreSQL the query leaves out indexes that back a primary
    // key, unique or exclusion constraint, the internal triggers that enforce foreign keys, and
    // functions belonging to an extension (deptype 'e'). Materialised views count as views.
    const QString sql =
        backend == Backend::SQLite
            ? QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view', 'index', 'trigger') "
                             "AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
            : QStringLiteral(
                  "WITH S AS (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname NOT IN ('pg_catalog', "
                  "'information_schema') AND nspname NOT LIKE 'pg\\_%') "
                  "SELECT CASE WHEN C.relkind IN ('v', 'm') THEN 'view' ELSE 'table' END, C.relname "
                  "FROM pg_catalog.pg_class C WHERE C.relkind IN ('r', 'p', 'v', 'm') AND C.relnamespace IN (SELECT oid FROM S) "
                  "UNION ALL SELECT 'index', C.relname FROM pg_catalog.pg_index I "
                  "JOIN pg_catalog.pg_class C ON C.oid = I.indexrelid WHERE C.relnamespace IN (SELECT oid FROM S) "
                  "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint K WHERE K.conindid = I.indexrelid "
                  "AND K.conrelid = I.indrelid AND K.contype IN ('p', 'u', 'x')) "
                  "UNION ALL SELECT 'trigger', T.tgname FROM pg_catalog.pg_trigger T "
                  "JOIN pg_catalog.pg_class C ON C.oid = T.tgrelid WHERE NOT T.tgisinternal AND C.relnamespace IN (SELECT oid FROM S) "
                  "UNION ALL SELECT 'function', P.proname FROM pg_catalog.pg_proc P WHERE P.pronamespace IN (SELECT oid FROM S) "
                  "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend D WHERE D.classid = 'pg_catalog.pg_proc'::regclass "
                  "AND D.objid = P.oid AND D.deptype = 'e')");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        fail(kMigrationFailed, QStringLiteral("The objects of the database could not be read: ") + query.lastError().text());
    SchemaObjects objects;
    using Kind = ObjectDefinition::Kind;
    static const QHash<QString, Kind> kinds{{QStringLiteral("table"), Kind::Table},
                                            {QStringLiteral("view"), Kind::View},
                                            {QStringLiteral("function"), Kind::Function},
                                            {QStringLiteral("index"), Kind::Index},
                                            {QStringLiteral("trigger"), Kind::Trigger}};
    while (query.next()) {
        const QString name = query.value(1).toString();
        // The keys must match the words both queries return: an unknown word would yield the
        // default Kind and be filed under the wrong map without an error.
        objects.Of(kinds.value(query.value(0).toString())).insert(folded(name), name);
    }
    return objects;
}

// Compares indexes and triggers only. Tables, views and columns are the business of the overload
// for catalogues, and functions are not looked at in either.
QStringList MissingFrom(const SchemaObjects &expected, const SchemaObjects &found)
{
    QStringList missing;
    for (auto it = expected.indexes.cbegin(); it != expected.indexes.cend(); ++it)
        if (!found.indexes.contains(it.key()))
            missing << QStringLiteral("the index %1").arg(it.value());
    for (auto it = expected.triggers.cbegin(); it != expected.triggers.cend(); ++it)
        if (!found.triggers.contains(it.key()))
            missing << QStringLiteral("the trigger %1").arg(it.value());
    return missing;
}

namespace {

// These words go into messages such as "the index ix_a".
const char *kindName(ObjectDefinition::Kind kind)
{
    switch (kind) {
    case ObjectDefinition::Kind::Table:
        return "table";
    case ObjectDefinition::Kind::View:
        return "view";
    case ObjectDefinition::Kind::Function:
        return "function";
    case ObjectDefinition::Kind::Trigger:
        return "trigger";
    case ObjectDefinition::Kind::Index:
        return "index";
    }
    return "";
}

// An index lives in its table's schema: "staging.ix_x" for an index of "staging.T".
QString indexInItsSchema(const ObjectDefinition &d)
{
    // A name that has its own schema, or whose table has none, stays as it is. Without the prefix,
    // DROP INDEX IF EXISTS would look along the search path only, pass over an index in another
    // schema without an error, and the CREATE after it would fail.
    if (d.sqlName.contains(QLatin1Char('.')) || !d.table.contains(QLatin1Char('.')))
        return d.sqlName;
    return d.table.left(d.table.lastIndexOf(QLatin1Char('.')) + 1) + d.sqlName;
}

// Doubles the quotes inside, so a"b becomes "a""b". The names of held triggers come from the
// database and may contain anything.
QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Every trigger of a table outside the system's schemas and every function there that no
// extension brought, whoever made them: the scripts make their own again after it.
const char *const kDropPostgresTriggersAndFunctions = R"(DO $$
DECLARE r record;
BEGIN
    FOR r IN SELECT T.tgname, T.tgrelid::regclass AS tbl FROM pg_catalog.pg_trigger T
             JOIN pg_catalog.pg_class C ON C.oid = T.tgrelid JOIN pg_catalog.pg_namespace N ON N.oid = C.relnamespace
             WHERE NOT T.tgisinternal AND N.nspname NOT IN ('pg_catalog', 'information_schema')
             AND N.nspname NOT LIKE 'pg\_%' LOOP
        EXECUTE format('DROP TRIGGER %I ON %s', r.tgname, r.tbl);
    END LOOP;
    FOR r IN SELECT P.oid::regprocedure AS routine, P.prokind FROM pg_catalog.pg_proc P
             JOIN pg_catalog.pg_namespace N ON N.oid = P.pronamespace
             WHERE N.nspname NOT IN ('pg_catalog', 'information_schema') AND N.nspname NOT LIKE 'pg\_%'
             AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend D WHERE D.classid = 'pg_catalog.pg_proc'::regclass
                             AND D.objid = P.oid AND D.deptype = 'e') LOOP
        EXECUTE format('DROP %s IF EXISTS %s CASCADE', CASE r.prokind WHEN 'a' THEN 'AGGREGATE' ELSE 'ROUTINE' END,
                       r.routine);
    END LOOP;
END
$$)";

} // namespace

// Borrows the const version's switch so that the mapping stands in one place. Casting const away
// is allowed because this overload is called on an object that is not const.
QMap<QString, QString> &SchemaObjects::Of(ObjectDefinition::Kind kind)
{
    return const_cast<QMap<QString, QString> &>(std::as_const(*this).Of(kind));
}

const QMap<QString, QString> &SchemaObjects::Of(ObjectDefinition::Kind kind) const
{
    switch (kind) {
    case ObjectDefinition::Kind::Table:
        return tables;
    case ObjectDefinition::Kind::View:
        return views;
    case ObjectDefinition::Kind::Function:
        return functions;
    case ObjectDefinition::Kind::Trigger:
        return triggers;
    case ObjectDefinition::Kind::Index:
        // Index leaves the switch to reach the return below, which also gives the function a
        // result for a value outside the enumeration.
        break;
    }
    return indexes;
}

// The reverse of MissingFrom: what the database holds and the scripts do not define. Only the
// kinds asked for are looked at, in the order given, and within a kind the names come sorted by
// their folded form.
QStringList ExtraObjects(const SchemaObjects &defined, const SchemaObjects &found,
                         const QList<ObjectDefinition::Kind> &kinds)
{
    QStringList extra;
    for (const ObjectDefinition::Kind kind : kinds) {
        const QMap<QString, QString> &held = found.Of(kind);
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            if (!defined.Of(kind).contains(it.key()))
                extra << QStringLiteral("the %1 %2").arg(QLatin1String(kindName(kind)), it.value());
    }
    return extra;
}

QString MoveSetupMarksStatement(Database database, Backend backend, int version)
{
    // Asks the catalogue of the given version, not the database, whether the table exists;
    // versions without it get an empty text, which callers must not run.
    if (!CatalogueOfVersion(database, version).Table(QStringLiteral("SetupMark")))
        return QString();
    // There is no WHERE, so every mark gets a new random value, whichever part of the setup was
    // changed.
    return backend == Backend::SQLite
        ? QStringLiteral("UPDATE SetupMark SET Mark = random()")
        : QStringLiteral("UPDATE SetupMark SET Mark = floor(random() * 9007199254740991)::BIGINT");
}

// Only writes the statements, in the order they must run: drop triggers, then views and indexes,
// make everything again in the scripts' order, move the marks. Tables and their rows are not
// dropped or made. heldTriggers is used for SQLite alone, as the PostgreSQL block finds its
// triggers itself.
QStringList RebuildStatements(Database database, Backend backend, int version, const QStringList &heldTriggers)
{
    using Kind = ObjectDefinition::Kind;
    const bool sqlite = backend == Backend::SQLite;
    const QList<ObjectDefinition> definitions = DefinitionsOfVersion(database, backend, version);
    QStringList statements;
    if (sqlite) {
        // The list comes from the database and not from the scripts, so triggers that others added
        // are dropped as well.
        for (const QString &trigger : heldTriggers)
            statements << QStringLiteral("DROP TRIGGER IF EXISTS ") + quotedName(trigger);
    } else {
        statements << QString::fromLatin1(kDropPostgresTriggersAndFunctions);
    }
    // Views last made first dropped: a view stands on those made before it.
    for (auto it = definitions.crbegin(); it != definitions.crend(); ++it) {
        // CASCADE also takes views of others that stand on ours, since PostgreSQL would refuse the
        // drop otherwise; they are not made again. SQLite knows no CASCADE here and lets a view be
        // dropped while others use it.
        if (it->kind == Kind::View)
            statements << QStringLiteral("DROP VIEW IF EXISTS %1%2").arg(it->sqlName, sqlite ? QString() : QStringLiteral(" CASCADE"));
        else if (it->kind == Kind::Index)
            statements << QStringLiteral("DROP INDEX IF EXISTS ") + indexInItsSchema(*it);
    }
    // Going forward keeps the order in which the scripts made them: a function comes before the
    // trigger that calls it, a view before the one that reads it.
    for (const ObjectDefinition &d : definitions)
        if (d.kind != Kind::Table)
            statements << d.sql;
    const QString marks = MoveSetupMarksStatement(database, backend, version);
    if (!marks.isEmpty())
        statements << marks;
    return statements;
}

namespace {

// failure: the message with "%2" for the database's error.
void runMaking(const Connection &connection, const QStringList &statements, const QString &failure)
{
    // Stops at the first failure and opens no transaction, so a caller who wants all or nothing
    // must have one open. Callers have already filled in %1 with the version, which leaves %2 as
    // the next place for arg().
    for (const QString &statement : statements) {
        QSqlQuery query(connection.database());
        if (!query.exec(statement))
            fail(kMigrationFailed, failure.arg(query.lastError().text().trimmed()));
    }
}

} // namespace

// Sorts the objects that the scripts do not define by what became of them. On SQLite, somebody's
// own trigger ends up in dropped, as all triggers are removed, while their own view on a table is
// still there and ends up in kept.
RebuildReport ExtrasAfter(const SchemaObjects &defined, const SchemaObjects &before, const SchemaObjects &after)
{
    using Kind = ObjectDefinition::Kind;
    RebuildReport report;
    for (const Kind kind : {Kind::Table, Kind::View, Kind::Function, Kind::Trigger, Kind::Index}) {
        const QMap<QString, QString> &held = before.Of(kind);
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            if (defined.Of(kind).contains(it.key()))
                continue;
            const QString text = QStringLiteral("the %1 %2").arg(QLatin1String(kindName(kind)), it.value());
            (after.Of(kind).contains(it.key()) ? report.kept : report.dropped) << text;
        }
    }
    return report;
}

// Makes the objects of the version the database is at, which need not be the latest, and reports
// what became of objects the scripts do not know.
RebuildReport RebuildObjects(Connection &connection, Database database)
{
    const Backend backend = connection.backend();
    const int version = CurrentVersion(connection);
    // Must be read before anything is dropped: it supplies the triggers to drop and is the
    // "before" that ExtrasAfter compares with the second reading.
    const SchemaObjects held = ObjectsOf(connection.database(), backend);
    runMaking(connection, RebuildStatements(database, backend, version, held.triggers.values()),
              QStringLiteral("The objects of version %1 could not be made again: %2").arg(version));
    return ExtrasAfter(ObjectsOfVersion(database, backend, version), held, ObjectsOf(connection.database(), backend));
}

// Adds the triggers that are missing and drops nothing. They are matched by name alone, so one
// that is there with a different text stays as it is. Returns the names of those made, empty if
// none was missing.
QStringList RestoreTriggers(Connection &connection, Database database)
{
    const Backend backend = connection.backend();
    const int version = CurrentVersion(connection);
    const SchemaObjects held = ObjectsOf(connection.database(), backend);
    QStringList statements;
    QStringList made;
    for (const ObjectDefinition &d : DefinitionsOfVersion(database, backend, version)) {
        if (d.kind == ObjectDefinition::Kind::Trigger && !held.triggers.contains(folded(d.name))) {
            statements << d.sql;
            made << d.name;
        }
    }
    // The marks are moved even when no trigger was missing, so the setup is read again after each
    // call.
    const QString marks = MoveSetupMarksStatement(database, backend, version);
    if (!marks.isEmpty())
        statements << marks;
    runMaking(connection, statements, QStringLiteral("The triggers of version %1 could not be made again: %2").arg(version));
    return made;
}

// A fingerprint of the scripts, as 64 hexadecimal digits. Names and texts go in one after the
// other in list order, so editing, renaming, adding or reordering a script gives another digest.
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
