#include "platform/recordset/StatementAnalysis.h"

#include "platform/recordset/SqlSupport.h"

namespace Corbalt::Platform::detail {

std::shared_ptr<const StatementAnalysis> StatementAnalysis::Of(const QString &sql, const SchemaCatalogue *catalogue)
{
    auto analysis = std::make_shared<StatementAnalysis>();
    analysis->m_sql = sql;
    analysis->m_catalogue = catalogue;
    const SqlScan scan = ScanSql(sql);
    analysis->m_tables = scan.tables;
    analysis->m_aliases = scan.aliases;
    return analysis;
}

QList<ResultColumn> StatementAnalysis::ResultColumns(const QStringList &driverNames) const
{
    QList<ResultColumn> columns;
    for (const QString &name : driverNames) {
        const ResolvedColumn r = ResolveColumn(name, m_catalogue, m_tables, m_aliases);
        columns.append({r.name, r.kind, r.definedSize, nullptr});
    }
    return columns;
}

} // namespace Corbalt::Platform::detail
