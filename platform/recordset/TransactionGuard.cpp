#include "platform/recordset/TransactionGuard.h"

#include "platform/recordset/SqlSupport.h"

#include <QDebug>
#include <QSqlQuery>

namespace Corbalt::Platform {

namespace {

const QString kSource = QStringLiteral("Transaction");

void run(const Connection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        detail::ThrowDriverError(query.lastError(), kSource);
}

QString savepoint(int level)
{
    return QStringLiteral("corbalt_savepoint_%1").arg(level);
}

} // namespace

TransactionGuard::TransactionGuard(Connection connection)
    : m_connection(std::move(connection))
{
    if (!m_connection.IsOpen())
        throw CorbaltError(kDatabaseFailure, kSource, QStringLiteral("The connection is not open."));
    const int level = m_connection.TransactionDepth() + 1;
    if (level == 1)
        // SQLite: take the write lock now, so that two writers wait for each other instead of
        // failing when a read lock would have to grow.
        run(m_connection, m_connection.backend() == Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                    : QStringLiteral("BEGIN"));
    else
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
        if (m_connection.IsOpen()) {
            if (m_level == 1) {
                run(m_connection, QStringLiteral("ROLLBACK"));
            } else {
                run(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint(m_level));
                run(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level));
            }
        }
    } catch (const CorbaltError &e) {
        qWarning().noquote() << "Rolling back a transaction failed:" << e.Description();
    }
    end();
}

void TransactionGuard::Commit()
{
    if (!m_active)
        throw CorbaltError(kDatabaseFailure, kSource, QStringLiteral("The transaction has already ended."));
    if (m_connection.TransactionDepth() != m_level)
        throw CorbaltError(kDatabaseFailure, kSource,
                           QStringLiteral("An inner transaction of this connection is still open."));
    if (m_level == 1) {
        // When COMMIT fails PostgreSQL has ended the transaction, SQLite may keep it open: the
        // guard stays active so that its destructor rolls back what is left.
        run(m_connection, QStringLiteral("COMMIT"));
    } else {
        run(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepoint(m_level));
    }
    end();
}

void TransactionGuard::end()
{
    m_active = false;
    detail::ReleaseParkedQueries(m_connection.database().connectionName());
    if (m_connection.TransactionDepth() >= m_level)
        m_connection.setTransactionDepth(m_level - 1);
}

} // namespace Corbalt::Platform
