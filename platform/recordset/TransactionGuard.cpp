#include "platform/recordset/TransactionGuard.h"

#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlStatements.h"
#include "platform/recordset/StatementChecks.h"

#include <QDebug>
#include <QSqlQuery>

namespace Corbalt::Platform {

namespace {

const QString kTransactionSource = QStringLiteral("Transaction");

void run(const Connection &connection, const QString &sql)
{
    detail::ObserveStatement(sql);
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        detail::ThrowStatementFailure(connection, query.lastError(), kTransactionSource);
}

QString savepoint(int level)
{
    return QStringLiteral("corbalt_savepoint_%1").arg(level);
}

} // namespace

TransactionGuard::TransactionGuard(Connection connection)
    : m_connection(std::move(connection))
{
    detail::ReviveConnection(m_connection);
    if (!m_connection.IsOpen())
        throw CorbaltError(kDatabaseFailure, kTransactionSource, QStringLiteral("The connection is not open."));
    const int level = m_connection.TransactionDepth() + 1;
    if (level == 1) {
        try {
            run(m_connection, m_connection.Dialect().BeginStatement());
        } catch (const DatabaseError &e) {
            // A connection the server broke off unnoticed: nothing has begun, so beginning
            // again on a new one repeats no work.
            if (e.kind() != DatabaseError::Kind::ConnectionLost)
                throw;
            detail::ReviveConnection(m_connection);
            run(m_connection, m_connection.Dialect().BeginStatement());
        }
    } else
        run(m_connection, QStringLiteral("SAVEPOINT ") + savepoint(level));
    m_level = level;
    m_active = true;
    m_connection.setTransactionDepth(level);
}

TransactionGuard::~TransactionGuard()
{
    if (!m_active)
        return;
    try {
        // A session the server broke off took its transaction with it: nothing to roll back.
        if (m_connection.database().isOpen()) {
            if (m_level == 1) {
                run(m_connection, QStringLiteral("ROLLBACK"));
            } else {
                run(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint(m_level));
                run(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level));
            }
        }
        // The failures inside this guard's work went with it.
        if (m_connection.failedLevel() >= m_level)
            m_connection.setFailedLevel(0);
    } catch (const CorbaltError &e) {
        qWarning().noquote() << "Rolling back a transaction failed:" << e.Description();
        // Work that should have gone is still in the transaction: the outer guard must not keep it.
        if (m_level > 1 && (m_connection.failedLevel() == 0 || m_connection.failedLevel() >= m_level))
            m_connection.setFailedLevel(m_level - 1);
    }
    // Whatever took the work as done hears that it was not.
    m_connection.transactionEnded(m_level, false);
    end();
}

void TransactionGuard::Commit()
{
    if (!m_active)
        throw CorbaltError(kDatabaseFailure, kTransactionSource, QStringLiteral("The transaction has already ended."));
    if (m_connection.TransactionDepth() != m_level)
        throw CorbaltError(kDatabaseFailure, kTransactionSource,
                           QStringLiteral("An inner transaction of this connection is still open."));
    // PostgreSQL would answer COMMIT with a silent rollback; the guard stays active and rolls
    // back when it goes, so that the caller hears the work was not kept.
    if (m_connection.failedLevel() != 0)
        throw CorbaltError(kDatabaseFailure, kTransactionSource,
                           QStringLiteral("A statement of the transaction failed; its work cannot be committed."));
    if (m_level == 1) {
        // When COMMIT fails PostgreSQL has ended the transaction, SQLite may keep it open: the
        // guard stays active so that its destructor rolls back what is left.
        run(m_connection, QStringLiteral("COMMIT"));
    } else {
        run(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level));
    }
    m_connection.transactionEnded(m_level, true);
    end();
}

void TransactionGuard::end()
{
    m_active = false;
    detail::ReleaseParkedQueries(m_connection.database().connectionName());
    if (m_connection.TransactionDepth() >= m_level)
        m_connection.setTransactionDepth(m_level - 1);
    if (m_connection.TransactionDepth() == 0)
        m_connection.setFailedLevel(0);
}

ReadOnlyTransaction::ReadOnlyTransaction(Connection connection)
    : m_connection(std::move(connection))
{
    detail::ReviveConnection(m_connection);
    if (!m_connection.IsOpen())
        throw CorbaltError(kDatabaseFailure, kTransactionSource, QStringLiteral("The connection is not open."));
    if (m_connection.TransactionDepth() != 0)
        throw CorbaltError(kDatabaseFailure, kTransactionSource,
                           QStringLiteral("A read-only transaction cannot begin inside another transaction."));
    const QStringList begin = m_connection.Dialect().BeginReadOnlyStatements();
    for (qsizetype i = 0; i < begin.size(); ++i) {
        try {
            run(m_connection, begin.at(i));
        } catch (...) {
            // Undo the steps taken so far (SQLite's switch) before the caller hears of it.
            const QStringList end = m_connection.Dialect().EndReadOnlyStatements();
            for (qsizetype j = end.size() - i; j < end.size(); ++j) {
                QSqlQuery undo(m_connection.database());
                undo.exec(end.at(j));
            }
            throw;
        }
    }
    m_connection.setTransactionDepth(1);
}

ReadOnlyTransaction::~ReadOnlyTransaction()
{
    if (m_connection.database().isOpen()) {
        for (const QString &statement : m_connection.Dialect().EndReadOnlyStatements()) {
            try {
                run(m_connection, statement);
            } catch (const CorbaltError &e) {
                qWarning().noquote() << "Ending a read-only transaction failed:" << e.Description();
            }
        }
        detail::ReleaseParkedQueries(m_connection.database().connectionName());
    }
    m_connection.transactionEnded(1, false);
    m_connection.setTransactionDepth(0);
    m_connection.setFailedLevel(0);
}

} // namespace Corbalt::Platform

