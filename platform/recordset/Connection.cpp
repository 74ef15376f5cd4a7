#include "platform/recordset/Connection.h"

#include "platform/recordset/Command.h"
#include "platform/recordset/NameFunction.h"
#include "platform/recordset/PackedRows.h"
#include "platform/recordset/PostgresSession.h"
#include "platform/recordset/SessionSettings.h"
#include "platform/recordset/SqliteSteps.h"

#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlStatements.h"
#include "platform/recordset/SqlValues.h"

#include "common/CCommon.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Corbalt::Platform {

namespace {

const QString kOpenSource = QStringLiteral("Open Connection");

Backend backendOf(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Backend::PostgreSQL : Backend::SQLite;
}

QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("corbalt-%1").arg(++counter);
}

} // namespace

std::chrono::milliseconds LockWaitLimit()
{
    bool number = false;
    const double seconds = QSettings().value(QStringLiteral("Database/LockWaitSeconds")).toString().trimmed().toDouble(&number);
    // No wait at all would be no limit on the server (lock_timeout 0); a day is past any save.
    if (!number || !(seconds > 0) || seconds > 86400)
        return kDefaultLockWait;
    return std::max(std::chrono::milliseconds(1), std::chrono::milliseconds(std::llround(seconds * 1000)));
}

QString BackendName(Backend backend)
{
    return backend == Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

DatabaseError::DatabaseError(Kind kind, std::uint32_t number, QString source, QString description)
    : CorbaltError(number, std::move(source), std::move(description))
    , m_kind(kind)
{
}

// Prepared statements kept per connection; a book's statements are few, so a small cache holds
// them all.
constexpr std::size_t kStatementCacheSize = 64;

struct Connection::Shared
{
    struct CachedStatement
    {
        std::unique_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
    };
    struct RollbackAction
    {
        int level = 0;
        std::function<void()> undo;
    };

    QString name; // of the QSqlDatabase connection; empty once closed
    Backend backend = Backend::SQLite;
    const SchemaCatalogue *catalogue = nullptr;
    int transactionDepth = 0;
    quint64 transactionSerial = 0;
    int failedLevel = 0;
    std::unordered_map<QString, CachedStatement> statements;
    quint64 useCounter = 0;
    std::vector<RollbackAction> rollbackActions;
    // A server connection's login, kept to open it again after the server broke it off (the
    // password only in memory, and only when one was given: libpq finds its own again).
    std::optional<ServerLogin> server;
    bool broken = false; // a statement failed because the connection is gone
    std::unordered_map<const void *, std::shared_ptr<void>> kept;

    ~Shared() { close(); }

    // Runs (newest first) and forgets the rollback actions of that level and the levels inside it.
    void rollBack(int level)
    {
        while (!rollbackActions.empty() && rollbackActions.back().level >= level) {
            const std::function<void()> undo = std::move(rollbackActions.back().undo);
            rollbackActions.pop_back();
            try {
                undo();
            } catch (const std::exception &e) {
                qWarning().noquote() << "Undoing a rolled back change failed:" << e.what();
            }
        }
    }

    void close()
    {
        if (name.isEmpty())
            return;
        // Closing ends an open transaction without its work.
        rollBack(1);
        statements.clear();
        detail::ReleaseParkedQueries(name);
        {
            // Qt removes a connection only when no handle of it is left: this one goes first.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
        name.clear();
        transactionDepth = 0;
        failedLevel = 0;
        broken = false;
    }

    void reopen();
};

Connection::Connection() = default;

namespace {

// Runs a statement of the connection's own setup; its failure fails the open.
void setup(const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QString &password)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (int i = 0; ok && i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!ok || !query.exec())
        throw DatabaseError(DatabaseError::Kind::Other, kDatabaseFailure, kOpenSource,
                            detail::ScrubPassword(detail::DriverMessage(query.lastError()), password));
}

} // namespace

Connection Connection::OpenSQLite(const QString &file, const SchemaCatalogue *catalogue)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile())
        throw DatabaseError(DatabaseError::Kind::DatabaseMissing, kDatabaseFailure, kOpenSource,
                            QStringLiteral("The database file \"%1\" does not exist.")
                                .arg(QDir::toNativeSeparators(info.absoluteFilePath())));
    return CreateSQLite(file, catalogue);
}

Connection Connection::CreateSQLite(const QString &file, const SchemaCatalogue *catalogue)
{
    detail::PinLocalZone();
    detail::TuneSqliteOnce();
    const QString name = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(LockWaitLimit().count()));
        QString failure;
        if (!db.open()) {
            failure = detail::DriverMessage(db.lastError());
        } else {
            try {
                // Reading the schema also tells a file that is no database.
                setup(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, {});
                setup(db, QStringLiteral("PRAGMA foreign_keys = ON"), {}, {});
                detail::RegisterPackedRows(db);
                detail::RegisterNameFunction(db);
                // A book of a million wagers outgrows SQLite's 2 MB page cache; a grading run or a
                // search then reads the same pages from the system again and again.
                setup(db, QStringLiteral("PRAGMA cache_size = -65536"), {}, {});
                // The rollback journal (not WAL) keeps the database one file, so that copying it
                // is a whole backup and it works from a shared folder; the busy time-out covers
                // the short writes of a desktop book, and ends a wait for a long one.
            } catch (const CorbaltError &e) {
                failure = e.Description();
            }
        }
        if (!failure.isEmpty()) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(DatabaseError::Kind::Other, kDatabaseFailure, kOpenSource,
                                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), failure));
        }
    }
    Connection connection;
    connection.d = std::make_shared<Shared>();
    connection.d->name = name;
    connection.d->backend = backendOf(QSqlDatabase::database(name, false));
    connection.d->catalogue = catalogue;
    return connection;
}

namespace {

DatabaseError::Kind classifyLoginFailure(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    static const QRegularExpression missingDatabase(QStringLiteral("database \".*\" does not exist"));
    if (code == QLatin1String("28P01") || code == QLatin1String("28000") ||
        text.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("no pg_hba.conf entry"), Qt::CaseInsensitive) ||
        (text.contains(QLatin1String("role \"")) && text.contains(QLatin1String("does not exist"))))
        return DatabaseError::Kind::AuthenticationFailed;
    if (code == QLatin1String("3D000") || missingDatabase.match(text).hasMatch())
        return DatabaseError::Kind::DatabaseMissing;
    return DatabaseError::Kind::Other;
}

// The name each session shows the server's administrators and a restore: "Corbalt user@host".
QString sessionName()
{
    CCommon common;
    return QStringLiteral("Corbalt %1@%2").arg(common.GetUser().toString(), common.GetComputerName());
}

// The session's settings, on every opening of a server connection.
void setUpSession(const QSqlDatabase &db, const QString &password)
{
    // The server's notices on the program's own statements ("... does not exist, skipping") are
    // no faults: they go to the log, never to a newcomer's terminal.
    KeepNoticesInLog(db);
    // Numbers and dates in one form whatever the server's or the user's locale. The session keeps
    // the server's own time zone: every computer stamps the same wall time for the same moment,
    // whatever its own zone. The book is the public schema and nothing else: a schema named as
    // the login ("$user" of the default path) can never stand in for one of its tables. A wait
    // for another session's locks ends, as SQLite's busy time-out ends one for its writer.
    setup(db,
          QStringLiteral("SELECT set_config('datestyle', 'ISO, MDY', false), "
                         "set_config('client_encoding', 'UTF8', false), "
                         "set_config('intervalstyle', 'iso_8601', false), "
                         "set_config('search_path', 'public, pg_temp', false), "
                         "set_config('application_name', ?, false), "
                         "set_config('lock_timeout', ?, false)"),
          {sessionName(), QString::number(LockWaitLimit().count())}, password);
}

DatabaseError connectionLost(const QString &source)
{
    return DatabaseError(DatabaseError::Kind::ConnectionLost, kDatabaseFailure, source, kConnectionLostText);
}

} // namespace

namespace {

// The session settings the guards set, kept with the connection (Kept) under this address.
const char kSessionSettingsKey = 0;
// The handler of SetReopenedHandler, kept under this address.
const char kReopenedHandlerKey = 0;
using SessionSettings = std::vector<std::pair<QString, QString>>; // by name, in the order first set

} // namespace

void Connection::Shared::reopen()
{
    // The new session gets a connection of its own name: a statement of the old session that is
    // still held somewhere stays with the old driver, so its end can never reach the new session
    // (a DEALLOCATE failing there would spoil an open transaction).
    const QString next = newConnectionName();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(name, next);
        db.setPassword(server->password);
        bool opened = db.open();
        db.setPassword(QString());
        if (opened) {
            try {
                setUpSession(db, server->password);
                if (const auto found = kept.find(&kSessionSettingsKey); found != kept.end() && found->second) {
                    for (const auto &[setting, value] : *static_cast<const SessionSettings *>(found->second.get()))
                        setup(db, QStringLiteral("SELECT set_config(?, ?, false)"), {setting, value}, server->password);
                }
            } catch (const DatabaseError &e) {
                failure = e.Description();
                db.close();
            }
        } else {
            failure = detail::ScrubPassword(detail::DriverMessage(db.lastError()), server->password);
        }
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(next);
        qWarning().noquote() << "Opening the connection to the server again failed:" << failure;
        broken = true;
        throw connectionLost(kOpenSource);
    }
    // The old driver goes first: the old session's statements then end without a word to a
    // server that is gone.
    const QString old = name;
    QSqlDatabase::removeDatabase(old);
    name = next;
    broken = false;
    statements.clear();
    detail::ReleaseParkedQueries(old);
    if (const auto found = kept.find(&kReopenedHandlerKey); found != kept.end() && found->second) {
        try {
            (*static_cast<const std::function<void()> *>(found->second.get()))();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Taking note of the reopened connection failed:" << e.what();
        }
    }
}

Connection Connection::OpenPostgreSQL(const ServerLogin &login, const SchemaCatalogue *catalogue)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        throw DatabaseError(DatabaseError::Kind::Other, kDatabaseFailure, kOpenSource,
                            QStringLiteral("The PostgreSQL driver of Qt (QPSQL) is not installed."));
    detail::PinLocalZone();
    const QString name = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(login.host);
        db.setPort(login.port);
        db.setDatabaseName(login.database);
        db.setUserName(login.user);
        db.setPassword(login.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=15"));
        const bool opened = db.open();
        // The open connection needs the password no more: keep it out of memory and dumps.
        db.setPassword(QString());
        std::optional<DatabaseError> failure;
        if (!opened) {
            const QSqlError error = db.lastError();
            const DatabaseError::Kind kind = classifyLoginFailure(error);
            failure.emplace(kind,
                            kind == DatabaseError::Kind::AuthenticationFailed ? kAuthenticationFailed
                                                                              : kDatabaseFailure,
                            kOpenSource, detail::ScrubPassword(detail::DriverMessage(error), login.password));
        } else {
            try {
                setUpSession(db, login.password);
            } catch (const DatabaseError &e) {
                failure.emplace(e);
            }
        }
        if (failure) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw *failure;
        }
    }
    Connection connection;
    connection.d = std::make_shared<Shared>();
    connection.d->name = name;
    connection.d->backend = backendOf(QSqlDatabase::database(name, false));
    connection.d->catalogue = catalogue;
    connection.d->server = login;
    return connection;
}

bool Connection::IsOpen() const
{
    if (!d || d->name.isEmpty())
        return false;
    // A server connection stays open until Close(), also when the server broke it off: the next
    // operation opens it again (ReviveConnection) or says plainly that the server is away.
    return d->server || QSqlDatabase::database(d->name, false).isOpen();
}

void Connection::Close()
{
    if (d)
        d->close();
}

std::future<Connection> Connection::OpenMeanwhile(std::function<Connection()> open)
{
    // Pinned here: setting the environment on the helper would race the caller's reads of it.
    detail::PinLocalZone();
    QThread *caller = QThread::currentThread();
    return std::async(std::launch::async, [open = std::move(open), caller] {
        Connection connection = open();
        connection.HandTo(caller);
        return connection;
    });
}

void Connection::HandTo(QThread *thread)
{
    if (!d || d->name.isEmpty())
        return;
    d->statements.clear();
    QSqlDatabase db = QSqlDatabase::database(d->name, false);
    if (QSqlDriver *driver = db.driver())
        driver->moveToThread(thread);
}

Backend Connection::backend() const
{
    return d ? d->backend : Backend::SQLite;
}

const SqlDialect &Connection::Dialect() const
{
    return SqlDialect::For(backend());
}

QSqlDatabase Connection::database() const
{
    if (!d || d->name.isEmpty())
        return QSqlDatabase();
    return QSqlDatabase::database(d->name, false);
}

const SchemaCatalogue *Connection::catalogue() const
{
    return d ? d->catalogue : nullptr;
}

int Connection::TransactionDepth() const
{
    return d ? d->transactionDepth : 0;
}

void SetSessionSetting(const Connection &connection, const QString &name, const QString &value, const QString &source)
{
    SetSessionSettings(connection, {{name, value}}, source);
}

QStringList SetSessionSettings(const Connection &connection, const SessionSettingValues &values, const QString &source)
{
    if (!connection.IsOpen() || connection.backend() != Backend::PostgreSQL || values.isEmpty())
        return {};
    // The values before are read first (a materialized part runs before the rest), as one JSON
    // array of texts.
    QStringList before, set;
    QVariantList params;
    for (const auto &[name, value] : values) {
        before.append(QStringLiteral("current_setting(?)"));
        set.append(QStringLiteral("set_config(?, ?, false)"));
        params.append(name);
    }
    for (const auto &[name, value] : values)
        params << name << value;
    const QString sql = QStringLiteral("WITH before AS MATERIALIZED (SELECT json_build_array(%1)::text AS previous) "
                                       "SELECT previous, %2 FROM before")
                            .arg(before.join(QStringLiteral(", ")), set.join(QStringLiteral(", ")));
    // The session's settings change nothing of the book: the write gate is not asked.
    detail::ReviveConnection(connection);
    detail::Statement statement(connection, detail::Statement::Gate::Unasked);
    statement.Run(sql, params, source);
    QSqlQuery &query = statement.query();
    if (!query.next()) {
        detail::NoteStatementFailure(connection);
        detail::ThrowStatementFailure(connection, query.lastError(), source);
    }
    const QJsonArray read = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).array();
    QStringList previous;
    for (const QJsonValue &value : read)
        previous.append(value.toString());

    std::shared_ptr<void> &slot = connection.Kept(&kSessionSettingsKey);
    if (!slot)
        slot = std::make_shared<SessionSettings>();
    auto &settings = *static_cast<SessionSettings *>(slot.get());
    for (const auto &[name, value] : values) {
        const auto it =
            std::find_if(settings.begin(), settings.end(), [&name](const auto &s) { return s.first == name; });
        if (it != settings.end())
            it->second = value;
        else
            settings.emplace_back(name, value);
    }
    return previous;
}

std::shared_ptr<void> &Connection::Kept(const void *key) const
{
    if (!d)
        throw DatabaseError(DatabaseError::Kind::Other, kDatabaseFailure, QStringLiteral("Connection"),
                            QStringLiteral("The connection is not open."));
    return d->kept[key];
}

void Connection::setTransactionDepth(int depth)
{
    if (!d)
        return;
    if (d->transactionDepth == 0 && depth > 0)
        ++d->transactionSerial;
    d->transactionDepth = depth;
}

quint64 Connection::TransactionSerial() const
{
    return d ? d->transactionSerial : 0;
}

int Connection::failedLevel() const
{
    return d ? d->failedLevel : 0;
}

void Connection::setFailedLevel(int level)
{
    if (d)
        d->failedLevel = level;
}

namespace detail {

void NoteStatementFailure(const Connection &connection)
{
    const int depth = connection.TransactionDepth();
    if (depth == 0)
        return;
    const int failed = connection.failedLevel();
    connection.d->failedLevel = failed == 0 ? depth : std::min(failed, depth);
}

std::unique_ptr<QSqlQuery> TakeCachedStatement(const Connection &connection, const QString &sql)
{
    if (!connection.d)
        return nullptr;
    auto &statements = connection.d->statements;
    const auto it = statements.find(sql);
    if (it == statements.end())
        return nullptr;
    std::unique_ptr<QSqlQuery> query = std::move(it->second.query);
    statements.erase(it);
    return query;
}

void ReturnCachedStatement(const Connection &connection, const QString &sql, std::unique_ptr<QSqlQuery> query)
{
    if (!query)
        return;
    // A statement of a session the server broke off is not kept for the new one.
    if (!connection.IsOpen() || query->driver() != connection.database().driver()) {
        query.reset();
        return;
    }
    Connection::Shared &shared = *connection.d;
    if (shared.statements.count(sql) != 0) {
        DisposeQuery(connection, std::move(query));
        return;
    }
    if (shared.statements.size() >= kStatementCacheSize) {
        auto oldest = shared.statements.begin();
        for (auto it = shared.statements.begin(); it != shared.statements.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        std::unique_ptr<QSqlQuery> evicted = std::move(oldest->second.query);
        shared.statements.erase(oldest);
        DisposeQuery(connection, std::move(evicted));
    }
    shared.statements.emplace(sql, Connection::Shared::CachedStatement{std::move(query), ++shared.useCounter});
}

void ClearStatementCache(const Connection &connection)
{
    if (!connection.d)
        return;
    std::unordered_map<QString, Connection::Shared::CachedStatement> statements;
    statements.swap(connection.d->statements);
    for (auto &[sql, cached] : statements)
        DisposeQuery(connection, std::move(cached.query));
}

void OnRollback(const Connection &connection, std::function<void()> undo)
{
    if (!connection.d || connection.d->transactionDepth == 0)
        return;
    connection.d->rollbackActions.push_back({connection.d->transactionDepth, std::move(undo)});
}

void ReviveConnection(const Connection &connection)
{
    Connection::Shared *shared = connection.d.get();
    if (!shared || shared->name.isEmpty() || !shared->server)
        return;
    if (!shared->broken && QSqlDatabase::database(shared->name, false).isOpen())
        return;
    // Inside a transaction the work so far went with the old session: only its end may go on.
    if (shared->transactionDepth > 0)
        throw connectionLost(kOpenSource);
    shared->reopen();
}

void NoteConnectionLost(const Connection &connection)
{
    if (connection.d)
        connection.d->broken = true;
}

} // namespace detail

void Connection::transactionEnded(int level, bool committed)
{
    if (!d)
        return;
    if (!committed) {
        d->rollBack(level);
    } else if (level <= 1) {
        d->rollbackActions.clear();
    } else {
        // The actions of the level and deeper are the tail (as rollBack takes them): a batch's
        // savepoints, one per row, cost one step each, not the whole batch's list each.
        for (auto action = d->rollbackActions.rbegin(); action != d->rollbackActions.rend() && action->level >= level;
             ++action)
            action->level = level - 1;
    }
}

void ServerLogin::SetAddress(const QString &hostPort)
{
    const QString text = hostPort.trimmed();
    auto refuse = [&]() {
        throw DatabaseError(DatabaseError::Kind::Other, kDatabaseFailure, kOpenSource,
                            QStringLiteral("The data source \"%1\" is not a server address. Write it as host, "
                                           "host:port, an IPv6 address, [IPv6 address] or [IPv6 address]:port, "
                                           "with a port from 1 to 65535.")
                                .arg(hostPort));
    };
    static const QRegularExpression hostName(
        QStringLiteral("^[A-Za-z0-9_](?:[A-Za-z0-9_.-]*[A-Za-z0-9_])?$"));
    static const QRegularExpression portDigits(QStringLiteral("^[0-9]{1,5}$"));
    auto isIPv6 = [](const QString &address) {
        QHostAddress parsed;
        return parsed.setAddress(address) && parsed.protocol() == QAbstractSocket::IPv6Protocol;
    };

    QString newHost;
    QString portText;
    bool hasPort = false;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            refuse();
        newHost = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!isIPv6(newHost))
            refuse();
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                refuse();
            portText = rest.mid(1);
            hasPort = true;
        }
    } else if (text.count(QLatin1Char(':')) > 1) {
        // Only a whole IPv6 address has more than one colon; "host:port" never does.
        if (!isIPv6(text))
            refuse();
        newHost = text;
    } else {
        newHost = text.section(QLatin1Char(':'), 0, 0);
        hasPort = text.contains(QLatin1Char(':'));
        portText = text.section(QLatin1Char(':'), 1);
        if (!hostName.match(newHost).hasMatch())
            refuse();
    }
    int newPort = 5432;
    if (hasPort) {
        if (!portDigits.match(portText).hasMatch())
            refuse();
        newPort = portText.toInt();
        if (newPort < 1 || newPort > 65535)
            refuse();
    }
    host = newHost;
    port = newPort;
}

void SetReopenedHandler(const Connection &connection, std::function<void()> handler)
{
    std::shared_ptr<void> &slot = connection.Kept(&kReopenedHandlerKey);
    slot = handler ? std::make_shared<std::function<void()>>(std::move(handler)) : nullptr;
}

} // namespace Corbalt::Platform
