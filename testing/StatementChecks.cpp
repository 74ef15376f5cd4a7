/*
 * Turns the recordset layer's findings about statements into text for one process-wide handler,
 * kept in an atomic so it can be swapped while other threads report.
 */
#include "testing/StatementChecks.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/StatementChecks.h"

#include <atomic>

namespace Corbalt::Testing {

namespace {

std::atomic<StatementFindingHandler> g_handler{nullptr};

void report(const QString &finding)
{
    // Loaded once, so the pointer tested is the one called even if another thread swaps it; null
    // drops the finding.
    if (const StatementFindingHandler handler = g_handler.load())
        handler(finding);
}

class Checks final : public Platform::StatementChecker
{
public:
    void ReaderStoppedShort(const QString &near, const QString &sql) override
    {
        report(QStringLiteral("The statement reader stopped short near \"%1\" in: %2").arg(near, sql));
    }
    void NotMoneyAtMoneyColumn(const QVariant &value, const QString &column, const QString &sql) override
    {
        const QString finding = QStringLiteral("The value \"%1\" (not money) is bound to the money column \"%2\".")
                                    .arg(Variant::Text(value), column);
        report(finding + QStringLiteral(" In: ") + sql);
        // The throw refuses the value even when no handler is set.
        throw CorbaltError(Platform::kValueNotAccepted, QStringLiteral("Recordset"), finding);
    }
};

} // namespace

void InstallStatementChecks(StatementFindingHandler handler)
{
    // Static because the checker is registered by address and must outlive this call.
    static Checks checks;
    g_handler = handler;
    Platform::SetStatementChecker(&checks);
}

StatementFindingHandler SetStatementFindingHandler(StatementFindingHandler handler)
{
    return g_handler.exchange(handler);
}

} // namespace Corbalt::Testing
