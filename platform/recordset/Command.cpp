#include "platform/recordset/Command.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlSupport.h"

#include "common/Variant.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace Corbalt::Platform {

namespace {

const QString kConnectionClosedText = QStringLiteral(
    "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");

// SQLite reports the count of the last statement that changed rows, whatever ran since: only a
// statement that changes rows itself (and returns none) has a count.
bool changesRows(const QString &sql)
{
    static const QRegularExpression dml(QStringLiteral("^\\s*(?:--[^\\n]*\\n\\s*|/\\*.*?\\*/\\s*)*"
                                                       "(?:INSERT|UPDATE|DELETE|REPLACE|MERGE|WITH)\\b"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    return dml.match(sql).hasMatch();
}

void requireOpen(const Connection &connection, const QString &source)
{
    if (!connection.IsOpen())
        throw CorbaltError(kConnectionClosed, source, kConnectionClosedText);
}

} // namespace

Command::Command(Connection connection)
    : m_connection(std::move(connection))
{
}

int Command::Execute(const QString &sql, const SqlParameters &params, const QString &source) const
{
    requireOpen(m_connection, source);
    QSqlQuery query(m_connection.database());
    detail::Run(query, sql, params, m_connection, source);
    if (!changesRows(sql) || query.isSelect())
        return -1;
    return query.numRowsAffected();
}

QVariant Command::ExecuteScalar(const QString &sql, const SqlParameters &params, const QString &source) const
{
    requireOpen(m_connection, source);
    QSqlQuery query(m_connection.database());
    detail::Run(query, sql, params, m_connection, source);
    if (!query.next()) {
        if (query.lastError().isValid())
            detail::Fail(query, m_connection, source);
        return Variant::Empty();
    }
    const detail::SqlScan scan = detail::ScanSql(sql);
    const detail::ResolvedColumn column =
        detail::ResolveColumn(query.record().fieldName(0), m_connection.catalogue(), scan.tables, scan.aliases);
    QVariant value = detail::ReadValue(query.value(0), query.isNull(0), column.kind);
    if (column.kind == ColumnKind::Unknown && m_connection.backend() == Backend::SQLite &&
        value.typeId() == QMetaType::QString) {
        bool timed = false;
        if (const auto dt = detail::StoredDateText(value.toString(), &timed))
            value = timed ? QVariant(*dt) : QVariant(dt->date());
    }
    return value;
}

} // namespace Corbalt::Platform
