#pragma once

#include "dbtools/backup/DbMaintenance.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/SchemaCatalogue.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

namespace Corbalt::Testing {
class ServerRestoreMoments;
}

namespace Corbalt::Backup {

// Backup and restore of the book on a PostgreSQL server. A restore point is a dump in
// pg_dump's custom format, "Corbalt<yyyy-mm-dd (hh,mm,ss)>.bak", with its description beside
// it in a ".txt" file of the same name, in a backup folder of this computer.
//
// pg_dump and pg_restore (and psql, for the loader's put-back of a whole dump) run through
// QProcess with argument lists; the password goes to them
// the PostgreSQL way, as PGPASSWORD in the child's environment (or, when the program has none,
// from ~/.pgpass or the PGPASSWORD it was started with), never on a command line.
//
// A restore checks the dump (pg_restore reads it, its schema version is one this program can
// use, and it holds every table and column of that version), then opens a session of its own that
// holds the restore lock (Schema::kRestoreLock) until the end: it waits for the saves under way,
// and from then every save of the book is refused in words (WriteGuard). Under that lock it counts
// again the work its question named and refuses when the book changed. It ends the other sessions
// of the database (pg_terminate_backend; it stops, naming them, at a session it could not end; one
// that connected meanwhile is ended later), takes the automatic backup, ends any session that
// connected meanwhile, lets go of the program's connection and, in one transaction on its session
// (a failure leaves the book as it was), holds every table of the book at once (never waiting, so
// that no reader's statement waits on it in a circle: the sessions in the way are ended, and it
// tries again), ends once more the sessions that connected meanwhile, empties the book (one
// connecting later waits for the restored book), makes the schema of the point's version from the
// program's own scripts and loads the point's rows into it. Of the point only the rows of that
// version's tables in the book's schemas are taken, checked whole before anything changes and
// handed to COPY as data: every statement is the program's, and nothing of the point (its
// definitions, routines, other schemas, settings, or text made to look like them) is ever read as
// one; the log names what it held besides. In the same transaction it brings an older book up to
// date (a migration that fails leaves the book as it was), makes every player's debit/credit parts
// sum to it (MendDebitCreditParts) and moves the setup marks once: no other computer reads or
// writes the book until the whole restore is done. Then it opens the connection again. The
// loader's put-back of a whole dump is psql's transaction; a dump of an earlier version is
// brought up to date after it (the book as it was put back when that fails).
class ServerDbMaintenance final : public DbMaintenanceService
{
public:
    // login: where the book is (host, port, database, user) and the program's password (empty:
    // the PostgreSQL way). backupFolder: where the dumps go.
    ServerDbMaintenance(QString backupFolder, Platform::ServerLogin login, QString productName,
                        ProductDatabaseLink &link);

    // The backup folder of this computer: the setting "Database/BackupFolder" of the program's
    // settings store, or, when it is not set, "Backup" in the user's local data folder
    // (~/.local/share/QZV Systems/Corbalt/Backup).
    static QString DefaultBackupFolder();

    // The programs run; by default the newest in PostgreSQL's own folders, else on the PATH. An
    // empty psql keeps the one found.
    void SetPrograms(QString pgDump, QString pgRestore, QString psql = QString());

    QString BackupFolder() const override;
    RestorePoint Backup(const BackupRequest &request) override;
    QList<RestorePoint> RestorePoints() const override;
    bool Exists(const RestorePoint &point) const override;
    QString Comment(const RestorePoint &point) const override;
    RestorePoint Restore(const RestorePoint &point, const BackupRequest &automatic,
                         const RestoreOutlook *asked = nullptr) override;
    RestorePoint PutBack(const RestorePoint &point, const BackupRequest &automatic) override;
    void Delete(const RestorePoint &point) override;
    RestoreOutlook Outlook(const RestorePoint &point) const override;
    QStringList RemoveLeftovers() const override;

    QString DumpFile(const RestorePoint &point) const;
    QString DescriptionFile(const RestorePoint &point) const;

    // The schema version of the book in a dump, from its SchemaVersion rows; 0 when it has none.
    int DumpVersion(const QString &dumpFile) const;
    // The tables (with their columns) and views a dump would create, as its DDL names them; and
    // into objects, when given, its indexes and triggers.
    Platform::SchemaCatalogue DumpSchema(const QString &dumpFile, Schema::SchemaObjects *objects = nullptr) const;

private:
    // Moments of a restore at which a test acts as another computer would; none in the program.
    struct Moments
    {
        std::function<void()> begun;            // the restore holds the book: saves are refused from now
        std::function<void()> sessionsEnded;    // after each round of ending the other sessions
        std::function<void()> beforeMigrations; // the point's rows are in, their migrations still to run
    };
    friend class Testing::ServerRestoreMoments;

    struct Session
    {
        int pid = 0;
        QString user;
        QString application;
        QString client;
    };
    // The other sessions of the book, of any role, the program's connection sees.
    QList<Session> otherSessions() const;
    // Ends every other session of the book over the program's connection; returns those it could
    // not end.
    QList<Session> endOtherSessions() const;
    static QString describe(const QList<Session> &sessions);
    // The rows of a dump a restore takes, checked whole (pg_restore's script of them, in a work
    // folder, and where each table's rows stand in it). Raises kRestorePointRefused, and says so in
    // the log, for anything that is no rows of the version's tables.
    struct PointData;
    PointData readPointData(const QString &dump, int version) const;
    // The highest key each key sequence of the book has handed out, by "schema.sequence".
    QMap<QString, qint64> keysHandedOut() const;
    // Puts the point's rows into the book in one transaction: the book emptied, its version's
    // schema made by the scripts, the rows loaded, a point of an earlier version brought up to
    // date by the migrations, every key sequence set past keys and the rows' own highest keys, the
    // setup marks moved once. No other session reads the book until all of it is done, and a
    // migration that fails leaves the book as it was (raised as the restore's whole message).
    // Returns the objects of held (the book's before) that the restored book no longer has or
    // still has besides its version's.
    Schema::RebuildReport restoreData(const Platform::Connection &restoring, const PointData &data,
                                      const QMap<QString, qint64> &keys, const Schema::SchemaObjects &held) const;
    // What the live book holds beyond the point of dump (CountWorkSince).
    void countWorkSince(const QString &dump, RestoreOutlook &outlook) const;
    // The whole dump (the loader's put-back): the book emptied, the dump's statements, then the
    // version's views, functions, triggers and indexes made anew, the key sequences and the marks.
    void restoreWhole(const QString &dump, int version, const QMap<QString, qint64> &keys) const;
    RestorePoint restore(const RestorePoint &point, const BackupRequest &automatic, bool whole,
                         const RestoreOutlook *asked);
    // Sets every key sequence of the book's tables past floors and its column's highest value.
    static void setKeyFloors(Platform::Connection &connection, const QMap<QString, qint64> &floors);


    QString m_folder;
    Platform::ServerLogin m_login;
    ProductDatabaseLink &m_link; // not owned
    QString m_pgDump;
    QString m_pgRestore;
    QString m_psql;
    Moments m_moments;
};

// The PostgreSQL client program name (pg_dump, pg_restore, psql) as a restore runs it: the newest
// in PostgreSQL's own folders, else on the PATH, else the bare name.
QString FindClientProgram(const QString &name);
// What a backup or restore says when program cannot be found: the client programs are missing,
// and the package that holds them.
QString MissingClientPrograms(const QString &program);

// A dump of a server's database in pg_dump's custom format. Raises number with pg_dump's last lines.
void DumpDatabase(const Platform::ServerLogin &login, const QString &dumpFile, std::uint32_t number,
                  const QString &source);

// Restores a dump of pg_dump's custom format into an empty database of a server, in one
// transaction (a failure leaves the database empty), its objects owned by the login role. The
// installer's new databases start this way. Raises number with pg_restore's last lines.
void RestoreIntoEmptyDatabase(const Platform::ServerLogin &login, const QString &dumpFile, std::uint32_t number,
                              const QString &source);

} // namespace Corbalt::Backup
