#include "platform/recordset/StatementTimeLimit.h"

#include "platform/recordset/SessionSettings.h"
#include "platform/recordset/SqlDialect.h"

#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>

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

// The server stops the statement itself (statement_timeout); the settings of the session are put
// back when the guard goes.
class PostgreSqlTimeLimit final : public StatementTimeLimit
{
public:
    PostgreSqlTimeLimit(const Connection &connection, std::chrono::milliseconds limit, StatementPlans plans)
        : StatementTimeLimit(limit)
        , m_connection(connection)
    {
        SessionSettingValues settings = {{QStringLiteral("statement_timeout"), QString::number(limit.count())}};
        if (plans == StatementPlans::ForValues)
            settings.append({QStringLiteral("plan_cache_mode"), QStringLiteral("force_custom_plan")});
        const QStringList previous = SetSessionSettings(m_connection, settings, kSource);
        for (qsizetype i = 0; i < settings.size() && i < previous.size(); ++i)
            m_previous.append({settings[i].first, previous[i]});
    }
    ~PostgreSqlTimeLimit() override
    {
        try {
            SetSessionSettings(m_connection, m_previous, kSource);
        } catch (...) {
            // A connection that went away takes its settings with it.
        }
    }

private:
    static inline const QString kSource = QStringLiteral("Statement Time Limit");
    Connection m_connection;
    SessionSettingValues m_previous;
};

} // namespace

std::unique_ptr<StatementTimeLimit> SqlDialect::LimitStatementTime(const Connection &connection,
                                                                   std::chrono::milliseconds limit,
                                                                   StatementPlans) const
{
    return std::make_unique<SqliteTimeLimit>(connection, limit);
}

std::unique_ptr<StatementTimeLimit> PostgreSqlDialect::LimitStatementTime(const Connection &connection,
                                                                          std::chrono::milliseconds limit,
                                                                          StatementPlans plans) const
{
    return std::make_unique<PostgreSqlTimeLimit>(connection, limit, plans);
}

} // namespace Corbalt::Platform
