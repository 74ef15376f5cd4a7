#include "platform/recordset/StatementTimeLimit.h"

#include "platform/recordset/Command.h"
#include "platform/recordset/SessionSettings.h"
#include "platform/recordset/SqlDialect.h"

#include <QLibrary>
#include <QSqlDriver>

struct sqlite3;

namespace Corbalt::Platform {

namespace {

// QtSql offers no progress handler. It is taken from the SQLite library that Qt's driver itself
// loads, as the backup engine takes its functions.
using ProgressHandler = void (*)(sqlite3 *, int, int (*)(void *), void *);

ProgressHandler progressHandler()
{
    static const ProgressHandler function = [] {
        QLibrary library(QStringLiteral("sqlite3"), 0);
        return library.load() ? reinterpret_cast<ProgressHandler>(library.resolve("sqlite3_progress_handler"))
                              : nullptr;
    }();
    return function;
}

sqlite3 *sqliteHandle(const Connection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// Interrupts the statement from SQLite's progress handler once the time is over; the statement
// then fails with "interrupted".
class SqliteTimeLimit final : public StatementTimeLimit
{
public:
    SqliteTimeLimit(const Connection &connection, std::chrono::milliseconds limit)
        : StatementTimeLimit(limit)
        , m_db(sqliteHandle(connection))
        , m_install(progressHandler())
    {
        if (m_db && m_install)
            m_install(m_db, kInstructions, &SqliteTimeLimit::onProgress, this);
    }
    ~SqliteTimeLimit() override
    {
        if (m_db && m_install)
            m_install(m_db, 0, nullptr, nullptr);
    }
    bool Expired() const override { return m_stopped; }

private:
    // How many virtual machine steps pass between two looks at the clock.
    static constexpr int kInstructions = 10000;
    static int onProgress(void *self)
    {
        auto *limit = static_cast<SqliteTimeLimit *>(self);
        if (limit->timeIsOver())
            limit->m_stopped = true;
        return limit->m_stopped ? 1 : 0;
    }
    sqlite3 *m_db; // owned by the connection
    ProgressHandler m_install;
    bool m_stopped = false;
};

// The server stops the statement itself (statement_timeout); the setting of the session is put
// back when the guard goes.
class PostgreSqlTimeLimit final : public StatementTimeLimit
{
public:
    PostgreSqlTimeLimit(const Connection &connection, std::chrono::milliseconds limit)
        : StatementTimeLimit(limit)
        , m_connection(connection)
    {
        const Command command(connection);
        m_previous = command.ExecuteScalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString();
        set(QString::number(limit.count()));
    }
    ~PostgreSqlTimeLimit() override
    {
        try {
            set(m_previous);
        } catch (...) {
            // A connection that went away takes its setting with it.
        }
    }

private:
    void set(const QString &value) const
    {
        SetSessionSetting(m_connection, QStringLiteral("statement_timeout"), value, QStringLiteral("Statement Time Limit"));
    }
    Connection m_connection;
    QString m_previous;
};

} // namespace

std::unique_ptr<StatementTimeLimit> SqlDialect::LimitStatementTime(const Connection &connection,
                                                                   std::chrono::milliseconds limit) const
{
    return std::make_unique<SqliteTimeLimit>(connection, limit);
}

std::unique_ptr<StatementTimeLimit> PostgreSqlDialect::LimitStatementTime(const Connection &connection,
                                                                          std::chrono::milliseconds limit) const
{
    return std::make_unique<PostgreSqlTimeLimit>(connection, limit);
}

PlansForValues::PlansForValues(const Connection &connection)
    : m_connection(connection)
{
    if (!connection.IsOpen() || connection.backend() != Backend::PostgreSQL)
        return;
    const Command command(connection);
    const QString source = QStringLiteral("Plans For Values");
    m_previous = command.ExecuteScalar(QStringLiteral("SELECT current_setting('plan_cache_mode')"), {}, source).toString();
    SetSessionSetting(connection, QStringLiteral("plan_cache_mode"), QStringLiteral("force_custom_plan"), source);
}

PlansForValues::~PlansForValues()
{
    if (m_previous.isEmpty())
        return;
    try {
        SetSessionSetting(m_connection, QStringLiteral("plan_cache_mode"), m_previous, QStringLiteral("Plans For Values"));
    } catch (...) {
        // A connection that went away takes its setting with it.
    }
}

} // namespace Corbalt::Platform
