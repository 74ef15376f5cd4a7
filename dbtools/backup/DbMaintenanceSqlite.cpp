/*
 * Opens single SQLite files apart from the program's own connection, to check them, copy them out
 * or overwrite them in place. Checking and copying out run as SQL over a QtSql connection that
 * lives as long as its SqliteFile. Overwriting goes through SQLite's C interface instead: function
 * pointers are resolved once, two raw handles are opened for source and live file, and the pages
 * are copied between them. Failures leave as CorbaltError through one helper, except that a failed
 * integrity check is returned as a problem.
 */
#include "dbtools/backup/DbMaintenanceSqlite.h"

#include "dbtools/backup/DbMaintenance.h"
#include "platform/recordset/DriverLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

struct sqlite3;
struct sqlite3_backup;

namespace Corbalt::Backup {

namespace {

const QString kSource = QStringLiteral("Database File");
// In milliseconds, so a locked file is waited for up to ten seconds, on QtSql connections and raw
// handles alike.
constexpr int kBusyTimeoutMs = 10000;

// SQLite's C interface values used here (sqlite3.h).
constexpr int kSqliteOk = 0;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteDone = 101;
// Neither open flag includes SQLite's create flag, so opening a missing file fails instead of
// making an empty one.
constexpr int kOpenReadOnly = 0x00000001;
constexpr int kOpenReadWrite = 0x00000002;

[[noreturn]] void fail(const QString &description)
{
    throw CorbaltError(kRestoreFailed, kSource, description);
}

QString nativeFile(const QString &path) { return QDir::toNativeSeparators(path); }

// The online backup API is not offered by QtSql. It is taken from the SQLite library that Qt's
// SQLite driver itself loads (libsqlite3.so.0 on Debian), so the program needs no header or
// link of its own; every handle used with it is opened through it too.
struct SqliteApi
{
    int (*open_v2)(const char *, sqlite3 **, int, const char *) = nullptr;
    int (*close_v2)(sqlite3 *) = nullptr;
    int (*busy_timeout)(sqlite3 *, int) = nullptr;
    const char *(*errmsg)(sqlite3 *) = nullptr;
    const char *(*errstr)(int) = nullptr;
    sqlite3_backup *(*backup_init)(sqlite3 *, const char *, sqlite3 *, const char *) = nullptr;
    int (*backup_step)(sqlite3_backup *, int) = nullptr;
    int (*backup_finish)(sqlite3_backup *) = nullptr;
    QString failure;

    static const SqliteApi &Get()
    {
        // Resolved on the first call and kept for the process. The failure text is kept too, so
        // after a failed lookup each later call raises the same error without trying again.
        static const SqliteApi api = [] {
            SqliteApi a;
            Platform::DriverLibrary library(QStringLiteral("sqlite3"), 0);
            library.Resolve(a.open_v2, "sqlite3_open_v2");
            library.Resolve(a.close_v2, "sqlite3_close_v2");
            library.Resolve(a.busy_timeout, "sqlite3_busy_timeout");
            library.Resolve(a.errmsg, "sqlite3_errmsg");
            library.Resolve(a.errstr, "sqlite3_errstr");
            library.Resolve(a.backup_init, "sqlite3_backup_init");
            library.Resolve(a.backup_step, "sqlite3_backup_step");
            library.Resolve(a.backup_finish, "sqlite3_backup_finish");
            a.failure = library.Failure();
            return a;
        }();
        if (!api.failure.isEmpty())
            fail(QStringLiteral("SQLite's backup functions are not available: ") + api.failure);
        return api;
    }
};

// Owns one raw connection and closes it on scope exit, including when a later step throws.
class Handle
{
public:
    Handle(const SqliteApi &api, const QString &file, int flags)
        : m_api(api)
    {
        const int rc = api.open_v2(QFile::encodeName(file).constData(), &m_db, flags, nullptr);
        if (rc != kSqliteOk) {
            // SQLite usually hands back a handle even when opening fails, and the detailed message
            // lives in it, so it is read before closing. Without a handle only the code's general
            // text is left.
            const QString why = m_db ? QString::fromUtf8(api.errmsg(m_db)) : QString::fromUtf8(api.errstr(rc));
            // A constructor that throws gets no destructor call, so the handle is released here.
            close();
            fail(QStringLiteral("Could not open %1: %2").arg(nativeFile(file), why));
        }
        api.busy_timeout(m_db, kBusyTimeoutMs);
    }
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    sqlite3 *get() const { return m_db; }

private:
    void close()
    {
        if (m_db)
            m_api.close_v2(m_db);
        m_db = nullptr;
    }
    const SqliteApi &m_api;
    sqlite3 *m_db = nullptr;
};

} // namespace

// QtSql keeps connections in a registry by name; the random UUID keeps two objects on the same
// file from sharing or replacing each other's connection.
SqliteFile::SqliteFile(const QString &file, bool readOnly)
    : m_name(QStringLiteral("dbmaint-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_file(file)
{
    // QtSql would make a missing file; a missing file is an error here.
    if (!QFileInfo(file).isFile())
        fail(QStringLiteral("The database file %1 does not exist.").arg(nativeFile(file)));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        const QString why = db.lastError().text();
        // Qt wants no QSqlDatabase copy left when a connection is removed, so the local one is
        // emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        fail(QStringLiteral("Could not open %1: %2").arg(nativeFile(file), why));
    }
}

SqliteFile::~SqliteFile()
{
    {
        // The inner block ends this copy before removeDatabase. Copies and queries a caller got
        // through database() must be gone by then as well.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase SqliteFile::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QStringList SqliteFile::IntegrityProblems()
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    // A sound file gives the single row "ok"; otherwise each row describes a problem. A check that
    // cannot run also counts as one, so an empty list means it ran and found nothing.
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
        return {query.lastError().text().trimmed()};
    QStringList problems;
    while (query.next()) {
        const QString row = query.value(0).toString();
        if (row != QLatin1String("ok"))
            problems << row;
    }
    return problems;
}

void SqliteFile::VacuumInto(const QString &target)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    // Bound as a value, so quotes in the path need no escaping. SQLite refuses a target that
    // already exists with content.
    query.addBindValue(target);
    if (!query.exec())
        fail(QStringLiteral("Could not copy %1 to %2: %3")
                 .arg(nativeFile(m_file), nativeFile(target), query.lastError().text().trimmed()));
}

void SqliteFile::WriteInto(const QString &source, const QString &live)
{
    const SqliteApi &api = SqliteApi::Get();
    if (!QFileInfo(live).isFile())
        fail(QStringLiteral("The database file %1 does not exist.").arg(nativeFile(live)));
    Handle from(api, source, kOpenReadOnly);
    Handle to(api, live, kOpenReadWrite);
    // The destination comes first, and SQLite leaves an error of this call in the destination's
    // handle.
    sqlite3_backup *backup = api.backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        fail(QStringLiteral("Could not write %1: %2").arg(nativeFile(live), QString::fromUtf8(api.errmsg(to.get()))));
    // -1 copies all remaining pages in one step, so success is "done" (101), not "ok" (0).
    const int rc = api.backup_step(backup, -1);
    // Called whatever the step returned: it frees the backup and rolls back an unfinished write,
    // and must come before the handles close. The step's own code, kept in rc, decides the
    // message.
    api.backup_finish(backup);
    if (rc == kSqliteBusy || rc == kSqliteLocked)
        fail(QStringLiteral("Another program is using %1 and kept it locked; nothing was changed.").arg(nativeFile(live)));
    if (rc != kSqliteDone)
        fail(QStringLiteral("Could not write %1: %2").arg(nativeFile(live), QString::fromUtf8(api.errstr(rc))));
}

} // namespace Corbalt::Backup
