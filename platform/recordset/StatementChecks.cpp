#include "platform/recordset/StatementChecks.h"

#include <QDebug>

#include <atomic>

namespace Corbalt::Platform {

namespace {
std::atomic<StatementCheckHandler> g_handler{nullptr};
} // namespace

StatementCheckHandler SetStatementCheckHandler(StatementCheckHandler handler)
{
    return g_handler.exchange(handler);
}

namespace detail {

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
