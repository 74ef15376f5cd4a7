#pragma once

#include "common/CorbaltError.h"

#include <QSqlDatabase>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <memory>

class QSqlQuery;
class QThread;

namespace Corbalt::Platform {

class SchemaCatalogue;
class Connection;
class SqlDialect; // SqlDialect.h

namespace detail {
// Marks the open transaction of the connection as spoiled by a failed statement.
void NoteStatementFailure(const Connection &connection);
// The connection's prepared statements, by text: a statement is taken out while it runs and
// given back after (a text taken twice at once gets a second, uncached one).
std::unique_ptr<QSqlQuery> TakeCachedStatement(const Connection &connection, const QString &sql);
void ReturnCachedStatement(const Connection &connection, const QString &sql, std::unique_ptr<QSqlQuery> query);
void ClearStatementCache(const Connection &connection);
// Lets a query go; in a PostgreSQL transaction it waits for the transaction's end, since a
// failed transaction cannot deallocate it.
void DisposeQuery(const Connection &connection, std::unique_ptr<QSqlQuery> query);
// Runs undo when the work done so far in the innermost open transaction is rolled back (by its
// guard or an outer one, or by closing the connection); forgotten when the outermost one
// commits. Nothing happens outside a transaction.
void OnRollback(const Connection &connection, std::function<void()> undo);
// Before an operation: a PostgreSQL connection the server broke off (a restart, a network
// failure) is opened again, once, when no transaction is open on it. A connection that was never
// opened or was closed by Close() is left for the caller to report. Throws the ConnectionLost
// error when the server cannot be reached, or when the break happened inside a transaction
// (whose work went with it).
void ReviveConnection(const Connection &connection);
// A statement failed because the connection is gone: the next operation opens it again.
void NoteConnectionLost(const Connection &connection);
} // namespace detail

enum class Backend { SQLite, PostgreSQL };

QString BackendName(Backend backend); // "SQLite", "PostgreSQL"

struct ServerLogin
{
    QString host;       // name or address
    int port = 5432;
    QString database;
    QString user;
    QString password;   // never logged nor put into an error text

    // Host and port from a data source: "host", "host:port", "[IPv6 address]",
    // "[IPv6 address]:port" or a bare IPv6 address (the default port where none is given).
    // Anything else, an empty host or a port outside 1..65535 throws DatabaseError (Other,
    // kDatabaseFailure) naming the data source; host and port stay as they were.
    void SetAddress(const QString &hostPort);
};

// A failure of the data layer. Kind lets callers map failures onto their own messages.
class DatabaseError : public CorbaltError
{
public:
    // UniqueViolation: a row would repeat a key a unique index guards (SQLite 2067/1555, PostgreSQL 23505).
    // AlreadyExists: a schema change makes a table, column or other object that is there already.
    // NoSuchObject: a statement names a table, view or function that is not there.
    // ConnectionLost: the server could not be reached, or broke off the connection; nothing of
    // the operation was kept (kConnectionLostText).
    // HeldElsewhere: another connection's write held what the statement needed past the lock wait
    // limit, or the server broke a deadlock by ending this statement; its transaction is spoiled
    // (kHeldElsewhereText).
    enum class Kind { AuthenticationFailed, DatabaseMissing, UniqueViolation, AlreadyExists, NoSuchObject,
                      ConnectionLost, HeldElsewhere, Other };
    DatabaseError(Kind kind, std::uint32_t number, QString source, QString description);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Error numbers of the data layer (the access layer's own, which callers test for).
inline constexpr std::uint32_t kAuthenticationFailed = 0x80040E4Du;
inline constexpr std::uint32_t kDatabaseFailure = 0x80004005u;

// What the user is told when the server could not be reached: the driver's own text helps nobody
// at the counter.
inline const QString kConnectionLostText = QStringLiteral(
    "The database server could not be reached, so this work was not saved. Try again in a moment; if the "
    "server stays away, ask the administrator to check it.");

// What the clerk is told when another computer's write held his save's rows (or the embedded book)
// past the limit, or the two writes waited on each other: the database's own words help nobody.
inline const QString kHeldElsewhereText = QStringLiteral(
    "Another computer is saving the same player, game or wager. Nothing was saved; save again.");

// How long a statement waits for rows, tables or the embedded book that another connection's
// write holds before it is refused (HeldElsewhere): the setting "Database/LockWaitSeconds" of the
// program's settings store (seconds, fractions allowed), kDefaultLockWait when it is not set or
// not a positive number. Read at each opening of a connection, so a change holds from the next.
inline constexpr std::chrono::milliseconds kDefaultLockWait{15000};
std::chrono::milliseconds LockWaitLimit();

// One open database connection. Copies share the connection; it closes when the last copy goes
// or on Close().
class Connection
{
public:
    Connection(); // not open

    // Opens an existing SQLite file; a missing file is DatabaseMissing and is never created.
    // Foreign keys are enforced; another connection's write is waited for up to LockWaitLimit().
    static Connection OpenSQLite(const QString &file, const SchemaCatalogue *catalogue);
    // Creates a new SQLite file (for the installer and the test fixture only).
    static Connection CreateSQLite(const QString &file, const SchemaCatalogue *catalogue);
    // A lock another session holds is waited for up to LockWaitLimit() (lock_timeout).
    static Connection OpenPostgreSQL(const ServerLogin &login, const SchemaCatalogue *catalogue);
    // Runs `open` (an opening of a server connection with its checks) on a thread of its own while
    // the caller goes on, and hands the connection to the calling thread, which takes it, or the
    // error `open` raised, from the future. A connection belongs to one thread at a time.
    static std::future<Connection> OpenMeanwhile(std::function<Connection()> open);

    // True from a successful open until Close(). A server connection that the server broke off
    // (a restart) still counts as open: the next operation opens it again, once, before it runs.
    bool IsOpen() const;
    void Close(); // for every copy
    Backend backend() const; // from the driver of the open connection
    // The SQL of this back-end where the two differ (SqlDialect.h); shared, never null.
    const SqlDialect &Dialect() const;
    // For a statement's QSqlQuery; keep no copy of it past that, or closing cannot remove it.
    QSqlDatabase database() const;
    const SchemaCatalogue *catalogue() const; // not owned; may be null

    // How many TransactionGuards are open on this connection (0: none, 1: a transaction, more:
    // savepoints inside it).
    int TransactionDepth() const;
    // Which outermost transaction is open: a new number for each one begun on the connection.
    quint64 TransactionSerial() const;

    // What a layer above keeps for this connection under a key of its own (reads it checks
    // against the database before it uses them): shared by the copies, dropped with the
    // connection. Only for an open connection, from the thread it belongs to.
    std::shared_ptr<void> &Kept(const void *key) const;

private:
    // Gives the connection to another thread, from the thread it belongs to; its kept statements
    // are dropped first, as no statement may stay behind in the giving thread.
    void HandTo(QThread *thread);
    friend class TransactionGuard;
    friend class ReadOnlyTransaction;
    friend void detail::NoteStatementFailure(const Connection &connection);
    friend std::unique_ptr<QSqlQuery> detail::TakeCachedStatement(const Connection &, const QString &);
    friend void detail::ReturnCachedStatement(const Connection &, const QString &, std::unique_ptr<QSqlQuery>);
    friend void detail::ClearStatementCache(const Connection &);
    friend void detail::OnRollback(const Connection &, std::function<void()>);
    friend void detail::ReviveConnection(const Connection &);
    friend void detail::NoteConnectionLost(const Connection &);
    void setTransactionDepth(int depth);
    // A guard of that level ended: its rollback actions run (rolled back) or pass to the
    // level below (committed).
    void transactionEnded(int level, bool committed);
    // The outermost guard level whose work a failed statement spoiled (0: none). PostgreSQL
    // gives up the whole transaction at a failed statement; only a rollback to a savepoint
    // taken before it saves the rest. SQLite is held to the same rule, so that a commit means
    // the same on both back-ends.
    int failedLevel() const;
    void setFailedLevel(int level);

    struct Shared;
    std::shared_ptr<Shared> d;
};

// The layer above that answers for the writes made on a connection (the book's write guard): each
// statement on it not known to read (rows, schema, a sequence, a row lock, a call that may write:
// StatementEffect) first calls `gate`, whose throw refuses the statement before it runs; a text of
// more than one statement is refused there whatever the gate says. The copies share it; an empty
// gate removes it. A connection no layer watches (an installer's, a migration's) writes as it is.
using WriteGate = std::function<void(const Connection &connection, const QString &source)>;
void SetWriteGate(const Connection &connection, WriteGate gate);

} // namespace Corbalt::Platform
