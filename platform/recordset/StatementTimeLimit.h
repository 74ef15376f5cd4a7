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

} // namespace Corbalt::Platform
