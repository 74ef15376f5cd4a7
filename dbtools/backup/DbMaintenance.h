#pragma once

#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Connection.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <limits>
#include <optional>

namespace Corbalt::Backup {

// Error numbers of the database maintenance services. The window shows the first two with
// their own boxes; every other failure comes with the standard error message.
inline constexpr std::uint32_t kNoDatabaseFiles = 9;                           // nothing to back up
inline constexpr std::uint32_t kRestorePointNotFound = ObjectError(3400);      // gone meanwhile
inline constexpr std::uint32_t kRestorePointRefused = ObjectError(3401);       // damaged or not ours
inline constexpr std::uint32_t kSessionsNotEnded = ObjectError(3402);          // the book stays in use
inline constexpr std::uint32_t kAutomaticBackupFailed = ObjectError(3403);     // restore not run
inline constexpr std::uint32_t kBackupFailed = ObjectError(3404);
inline constexpr std::uint32_t kRestoreFailed = ObjectError(3405);
inline constexpr std::uint32_t kDeleteFailed = ObjectError(3406);
inline constexpr std::uint32_t kRestoreChanged = ObjectError(3407);          // the book changed since the question

// One restore point as the list shows it. name is the point's own folder (local) or the base
// name of its dump file (server): the services find the point by it, never by the entry text.
struct RestorePoint
{
    QString name;
    QString text; // "01/31/2024 - 01:45:10 PM", with " (2)" for a later one of the same second
    QDateTime stamp;
    int sequence = 1; // 1 for the first backup of its second, 2 for the next ...
};

// The names and texts of restore points. A point is named by its backup time, "yyyy-mm-dd
// (hh,mm,ss)" on a 24-hour clock, so that names sort in time order; a second backup within the
// same second takes " #2" after it, so that it never replaces the first.
// Shared by both engines: the sources their errors name, the most restore points one second can
// name, and a path as the user reads it.
inline const QString kBackupSource = QStringLiteral("Backup Data");
inline const QString kRestoreSource = QStringLiteral("Restore Data");
inline const QString kDeleteSource = QStringLiteral("Delete Restore Point");
inline constexpr int kMostPerSecond = 9999;
QString NativePath(const QString &path);

namespace RestorePointNames {
QString Name(const QDateTime &stamp, int sequence);
// The stamp and sequence of a name; nothing for a name not of that form (another folder or
// file in the backup folder).
std::optional<RestorePoint> Parse(const QString &name);
// The list's entry text: "mm/dd/yyyy - hh:mm:ss AM".
QString EntryText(const QDateTime &stamp, int sequence);
// The backup date as the window shows it and the description repeats it: "mm/dd/yyyy hh:mm:ss AM".
QString DateText(const QDateTime &stamp);
// Newest first; of one second the later backup first.
void SortNewestFirst(QList<RestorePoint> &points);
} // namespace RestorePointNames

// The text kept beside a backup: the product's name, an empty line, "Database backed up on "
// and the date, and only when the trimmed comment is not empty an empty line, "Comments:" and
// the comment. Lines end with CR LF.
QString BackupDescription(const QString &productName, const QString &dateText, const QString &comment);

// The program's hold on the product database, which a restore lets go of and takes again.
class ProductDatabaseLink
{
public:
    virtual ~ProductDatabaseLink() = default;
    // The program's open connection (closed while a restore has let it go).
    virtual Platform::Connection Connection() const = 0;
    virtual void Close() = 0;
    // Opens it again; raises when it cannot.
    virtual void Reopen() = 0;

    // The end of every restore: the program gets its book back whatever happened, then the first
    // failure (of the restore, else of the reopening) is raised; otherwise the automatic point.
    template <typename Point>
    Point FinishRestore(std::optional<CorbaltError> failure, Point automaticPoint)
    {
        try {
            Reopen();
        } catch (const CorbaltError &e) {
            if (!failure)
                failure = e;
        }
        if (failure)
            throw *failure;
        return automaticPoint;
    }
};

// The failures of a restore's two steps, worded alike for both kinds of book: the automatic
// backup of the present book, and the restore itself, whose writes are all or nothing: in both
// the book was not changed.
CorbaltError AutomaticBackupFailure(const CorbaltError &cause);
CorbaltError RestoreFailure(const CorbaltError &cause);
// A point whose rows a later version's migration refuses (kRestorePointRefused): the point cannot
// be restored, and why; no installer run mends a point.
CorbaltError PointBreaksALaterRule(const Schema::MigrationRefusal &cause);

// The highest key the program hands out, on both back-ends: the server's key columns are 32-bit
// INTEGER, and the program holds every key as one.
inline constexpr qint64 kHighestKey = std::numeric_limits<qint32>::max();
// Why a point is refused whose table holds a key at kHighestKey (or past it): restored, the book
// could add no row to that table.
QString NoRoomForKeys(const QString &table, qint64 key);

// Tells the log which objects the program does not define a restore found, judged by what stands
// after it: those gone and those still there.
void LogRestoreExtras(const QStringList &dropped, const QStringList &kept);

// A restored database brings back its rows, never its own routines: in one transaction, every
// view, function, trigger and index of its version is made anew from the scripts, the triggers
// and functions the scripts do not make are dropped, and the log is told (LogRestoreExtras).
void RebuildRestoredObjects(Platform::Connection &connection, Schema::Database database);

// A run's scratch beside the book and its restore points is named for the process that makes
// it, so that the next run knows what a killed one left: "<name>.<pid>.partial" for a restore
// point being written, ".restore-<pid>-XXXXXX" for a restore's work folder.
QString PartialName(const QString &name);
QString RestoreWorkTemplate(const QString &folder);
// Removes from folder what runs of processes that no longer exist left there (those two forms,
// and the forms without a process of earlier programs); returns the names removed.
QStringList RemoveLeftovers(const QString &folder);
// Makes a restore point's file or folder readable by its owner alone (a book holds password
// hashes). Raises number when it cannot.
void OwnerOnly(const QString &path, std::uint32_t number, const QString &source);

// What a restore would end, for the question before it: the other computers connected to the
// book ("clerk on desk-2"; a server's sessions only) and the work the live book holds beyond the
// point, which the restore takes away: each count -1 when it cannot be told.
struct RestoreOutlook
{
    QStringList computers;
    int wagersSince = -1;   // wagers saved
    int paymentsSince = -1; // cash payments logged (money that changed hands)
    Currency cashToPlayer;  // what those payments handed over, by where it went
    Currency cashToManager;
    int playersSince = -1;  // players added
    int scoresSince = -1;   // game and half scores entered or changed
    int linesSince = -1;    // lines added, changed or removed
};

// What differs between the work a restore's question named and the work counted now, as the
// clerk reads it; empty when they agree.
QStringList OutlookChanges(const RestoreOutlook &asked, const RestoreOutlook &now);
// Raises kRestoreChanged, nothing restored, when changes is not empty.
void RefuseChangedRestore(const QStringList &changes);

// The parts of the players' debits/credits as a restored book must hold them: a player whose
// parts do not sum to his debit/credit (a point written so, or by hand) has them replaced by one
// part of what an older book held, as the book's first parts were made; the log names who. Run
// inside the restore's transaction, on the book at this program's version. Returns how many.
int MendDebitCreditParts(const QSqlDatabase &db);

// The point's tables and columns (keys and scores, every one an integer) that CountWorkSince
// reads. A table whose rows only tell their highest key (keyOnly) may be given as that key.
struct OutlookTable
{
    QString table;
    QStringList columns;
    bool keyOnly = false;
};
const QList<OutlookTable> &OutlookTables();

// Counts into outlook what the live book holds beyond a restore point, one query per kind. The
// connection reads the live book by its tables' own names and the point's OutlookTables under
// pointPrefix: "point." for an SQLite copy attached to a session of the live file, "pg_temp." for
// the point's rows loaded beside a server's book; a keyOnly table found in highestKeys (by its
// name) is read as that highest key instead. Nothing is changed.
void CountWorkSince(const QSqlDatabase &db, Platform::Backend backend, const QString &pointPrefix,
                    RestoreOutlook &outlook, const QMap<QString, qint64> &highestKeys = {});

// What a backup is asked to record.
struct BackupRequest
{
    QDateTime stamp;  // the backup time the window shows; names the restore point
    QString comment;  // at most what the window lets a user type
};

// Backup, listing, restore and deletion of restore points, on one back-end. Every failure
// raises a CorbaltError with one of the numbers above; nothing stored is half-written.
class DbMaintenanceService
{
public:
    explicit DbMaintenanceService(QString productName)
        : m_productName(std::move(productName))
    {
    }
    virtual ~DbMaintenanceService() = default;

    // Where backups go, as the window shows it.
    virtual QString BackupFolder() const = 0;
    virtual RestorePoint Backup(const BackupRequest &request) = 0;
    // Newest first.
    virtual QList<RestorePoint> RestorePoints() const = 0;
    virtual bool Exists(const RestorePoint &point) const = 0;
    // The description kept with the point, each line followed by a line break; empty when
    // there is none.
    virtual QString Comment(const RestorePoint &point) const = 0;
    // Takes the automatic backup (automatic) and then puts point back as the book. Never runs
    // when the point is missing or unsound or the automatic backup failed; the book then stays
    // as it was. With asked (the work its question named, from Outlook), it takes only that:
    // when the work since the point counts otherwise at the restore, it refuses
    // (kRestoreChanged) and the book stays. Returns the automatic restore point.
    virtual RestorePoint Restore(const RestorePoint &point, const BackupRequest &automatic,
                                 const RestoreOutlook *asked = nullptr) = 0;
    // The loader's way back after a failed update, from the point its own run took moments before:
    // as Restore, but the book comes back whole, with the tables update packages made besides the
    // program's, since that point holds only what the book held a moment before.
    virtual RestorePoint PutBack(const RestorePoint &point, const BackupRequest &automatic) = 0;
    virtual void Delete(const RestorePoint &point) = 0;
    // What a restore of point would end, read without changing anything.
    virtual RestoreOutlook Outlook(const RestorePoint &point) const = 0;
    // Removes what killed backups and restores left (RemoveLeftovers); backups and restores run it first.
    virtual QStringList RemoveLeftovers() const = 0;

    const QString &ProductName() const { return m_productName; }

protected:
    QString Description(const BackupRequest &request) const
    {
        return BackupDescription(m_productName, RestorePointNames::DateText(request.stamp), request.comment);
    }

private:
    QString m_productName;
};

} // namespace Corbalt::Backup
