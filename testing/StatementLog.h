#pragma once

#include "platform/recordset/StatementChecks.h"

#include <QMutex>
#include <QStringList>

#include <thread>
#include <utility>

namespace Corbalt::Testing {

// The statements this thread sends to the database while the log lives (BEGIN and COMMIT
// included), for a test that pins how many round trips a piece of work takes. One log at a time.
class StatementLog
{
public:
    StatementLog()
    {
        const QMutexLocker lock(&state().mutex);
        state().thread = std::this_thread::get_id();
        state().statements.clear();
        m_before = Platform::SetStatementObserver(&StatementLog::observe);
    }
    ~StatementLog() { Platform::SetStatementObserver(m_before); }
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    // What was sent since the log began or was last taken.
    QStringList Take()
    {
        const QMutexLocker lock(&state().mutex);
        return std::exchange(state().statements, {});
    }

private:
    struct State
    {
        QMutex mutex;
        std::thread::id thread;
        QStringList statements;
    };
    static State &state()
    {
        static State s;
        return s;
    }
    static void observe(const QString &sql)
    {
        const QMutexLocker lock(&state().mutex);
        if (std::this_thread::get_id() == state().thread)
            state().statements.append(sql.simplified());
    }
    Platform::StatementObserver m_before;
};

} // namespace Corbalt::Testing
