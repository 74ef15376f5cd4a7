#include "platform/recordset/StatementChecks.h"

#include <QDebug>

#include <atomic>

namespace Corbalt::Platform {

namespace {
std::atomic<StatementCheckHandler> g_handler{nullptr};
std::atomic<StatementObserver> g_observer{nullptr};
} // namespace

StatementObserver SetStatementObserver(StatementObserver observer)
{
    return g_observer.exchange(observer);
}

StatementCheckHandler SetStatementCheckHandler(StatementCheckHandler handler)
{
    return g_handler.exchange(handler);
}

namespace detail {

void ObserveStatement([[maybe_unused]] const QString &sql)
{
#ifdef CORBALT_STATEMENT_CHECKS
    if (const StatementObserver observer = g_observer.load())
        observer(sql);
#endif
}

bool StatementChecksOn()
{
#ifdef CORBALT_STATEMENT_CHECKS
    return true;
#else
    return false;
#endif
}

void ReportStatementCheck(const QString &finding)
{
    if (const StatementCheckHandler handler = g_handler.load())
        handler(finding);
    else
        qWarning().noquote() << finding;
}

} // namespace detail

} // namespace Corbalt::Platform
