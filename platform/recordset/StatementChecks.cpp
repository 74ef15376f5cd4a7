/*
 * Holds one process-wide checker and one observer in atomic pointers, null until installed; the
 * setters swap them and the detail functions read them.
 */
#include "platform/recordset/StatementChecks.h"

#include <atomic>

namespace Corbalt::Platform {

namespace {
std::atomic<StatementChecker *> g_checker{nullptr};
std::atomic<StatementObserver> g_observer{nullptr};
} // namespace

StatementObserver SetStatementObserver(StatementObserver observer)
{
    return g_observer.exchange(observer);
}

StatementChecker *SetStatementChecker(StatementChecker *checker)
{
    return g_checker.exchange(checker);
}

namespace detail {

void ObserveStatement(const QString &sql)
{
    // One load serves both test and call, so a concurrent swap to null cannot come between them.
    if (const StatementObserver observer = g_observer.load())
        observer(sql);
}

StatementChecker *InstalledStatementChecker()
{
    return g_checker.load();
}

} // namespace detail

} // namespace Corbalt::Platform
