/*
 * Runs one SQL statement with bound values and turns its outcome into a row count or a single
 * typed value. Both paths make sure the connection is usable, analyse the text against the
 * connection's catalogue, and hand the placeholders found to the Statement that runs it. The
 * scalar path uses the same analysis again to choose how the column is read.
 */
#include "platform/recordset/Command.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/Recordset_p.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlStatements.h"
#include "platform/recordset/SqlValues.h"
#include "platform/recordset/StatementAnalysis.h"

#include "common/Variant.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace Corbalt::Platform {

namespace {

using detail::kConnectionClosedText;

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
    // Must precede the check: IsOpen() stays true for a server connection that broke off, so only
    // this call reopens it, or throws inside a transaction.
    detail::ReviveConnection(connection);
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
    const auto analysis = detail::StatementAnalysis::Of(sql, m_connection.catalogue());
    detail::Statement statement(m_connection);
    statement.Run(sql, params, source, &analysis->Placeholders());
    // "WITH n AS (...) SELECT ..." passes the keyword test, as does an INSERT with RETURNING;
    // isSelect() gives both -1.
    if (!changesRows(sql) || statement.query().isSelect())
        return -1;
    return statement.query().numRowsAffected();
}

QVariant Command::ExecuteScalar(const QString &sql, const SqlParameters &params, const QString &source) const
{
    requireOpen(m_connection, source);
    const auto analysis = detail::StatementAnalysis::Of(sql, m_connection.catalogue());
    detail::Statement statement(m_connection);
    statement.Run(sql, params, source, &analysis->Placeholders());
    QSqlQuery &query = statement.query();
    if (!query.next()) {
        // next() is false both for no row and for a failed fetch; only the error tells them apart.
        if (query.lastError().isValid()) {
            // Marks the current transaction level as failed before the throw leaves; outside a
            // transaction it does nothing.
            detail::NoteStatementFailure(m_connection);
            detail::ThrowStatementFailure(m_connection, query.lastError(), source);
        }
        return Variant::Empty();
    }
    const QSqlRecord record = query.record();
    const QList<detail::ResultColumn> columns = analysis->ResultColumns(QStringList{record.fieldName(0)});
    // A column the analysis cannot place is read as Unknown.
    const ColumnKind kind = columns.isEmpty() ? ColumnKind::Unknown : columns.first().kind;
    return detail::ColumnReader::For(kind, record, 0, m_connection.backend()).Read(query, 0);
}

} // namespace Corbalt::Platform
