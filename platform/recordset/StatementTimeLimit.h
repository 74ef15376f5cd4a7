#pragma once

#include "platform/recordset/Connection.h"

#include <QElapsedTimer>
#include <QString>

#include <chrono>

namespace Corbalt::Platform {

// A bound on the time of the statements of one connection, from SqlDialect::LimitStatementTime
// until the guard goes (the connection's statements run unbounded again then).
class StatementTimeLimit
{
public:
    virtual ~StatementTimeLimit() = default;
    StatementTimeLimit(const StatementTimeLimit &) = delete;
    StatementTimeLimit &operator=(const StatementTimeLimit &) = delete;

    // Whether the limit has stopped a statement (or, on a back-end that cannot tell, whether the
    // time is over): a failure then is the limit's, not the statement's.
    virtual bool Expired() const { return m_timer.hasExpired(m_limit.count()); }
    std::chrono::milliseconds Limit() const { return m_limit; }

protected:
    explicit StatementTimeLimit(std::chrono::milliseconds limit)
        : m_limit(limit)
    {
        m_timer.start();
    }
    bool timeIsOver() const { return m_timer.hasExpired(m_limit.count()); }

private:
    std::chrono::milliseconds m_limit;
    QElapsedTimer m_timer;
};

// For as long as the guard lives, the server plans each statement of the connection for the values
// it runs with rather than once for any values: a report's statement over skewed columns (one
// result of four, the dates asked for) wants one plan for a day and another for years, and a
// statement kept prepared would otherwise keep a plan made for neither. The connection's setting
// is put back when the guard goes. SQLite plans every run for its values; nothing is done there.
class PlansForValues
{
public:
    explicit PlansForValues(const Connection &connection);
    ~PlansForValues();
    PlansForValues(const PlansForValues &) = delete;
    PlansForValues &operator=(const PlansForValues &) = delete;

private:
    Connection m_connection;
    QString m_previous; // empty: nothing to put back
};

} // namespace Corbalt::Platform
