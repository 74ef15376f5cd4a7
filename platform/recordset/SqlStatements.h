#pragma once

// Statements run on a connection and the values bound to them. Internal to platform/recordset.

#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "platform/recordset/SqlParameters.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace Corbalt::Platform::detail {

struct PlaceholderTargets; // StatementAnalysis.h

// A statement to run on a connection. Run() with values takes the connection's prepared
// statement of that text when it has one (PostgreSQL: one round trip per execution instead of
// PREPARE, EXECUTE and DEALLOCATE), and gives it back when the Statement goes; a text run twice
// at once gets a second one. A statement without values runs unprepared: PostgreSQL prepares only
// queries and row changes (not VACUUM, SHOW or LOCK), and it saves the round trips. On SQLite a
// query without values is taken from the cache too: preparing costs no round trip there, and
// parsing it again each time does cost.
class Statement
{
public:
    // Whether the connection's write gate is asked: not for the data layer's own settings of the
    // session (SessionSettings.h), which change nothing of the book.
    enum class Gate { Asked, Unasked };
    explicit Statement(const Connection &connection, Gate gate = Gate::Asked);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds every value converted for the column behind its placeholder (when targets know it)
    // and runs. A failure throws (ThrowStatementFailure) and marks the open transaction as spoiled
    // (see TransactionGuard). A query (SELECT) outside a transaction that finds the connection
    // broken off runs once more on a reopened one.
    void Run(const QString &sql, const SqlParameters &params, const QString &source,
             const PlaceholderTargets *targets = nullptr);
    // Binds values already in their bound form (see BindValue), in order.
    void RunBound(const QString &sql, const QVariantList &bound, const QString &source);
    QSqlQuery &query() { return *m_query; }
    const Connection &connection() const { return m_connection; }

private:
    void runOnce(const QString &sql, const SqlParameters &params, const QString &source,
                 const PlaceholderTargets *targets);
    void prepare(const QString &sql, const QString &source);
    void execute(const QString &source);
    [[noreturn]] void fail(const QString &source); // a statement that never ran: it goes
    void release();

    Connection m_connection;
    Gate m_gate;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_cachedSql; // the text it is cached under; empty when not from the cache
};

// The connection's write gate (SetWriteGate) passes the statement, or throws. The gate is asked
// about every statement not known to read (EffectOf, StatementAnalysis.h); a text of several
// statements is refused on a watched connection whatever the gate says, as what is read of the
// first tells nothing of the others. A connection without a gate passes everything.
void PassWriteGate(const Connection &connection, const QString &sql, const QString &source);

// In a failed PostgreSQL transaction a prepared statement cannot even be deallocated until the
// transaction is rolled back: DisposeQuery parks it with the connection until
// ReleaseParkedQueries (the transaction guard calls it when it ends, the connection when it
// closes).
void ReleaseParkedQueries(const QString &connectionName);
// The value as it is bound: dates as ISO text (local wall time), flags as 1/0, money as its
// exact decimal text on PostgreSQL and its raw ten-thousandths on SQLite, Empty and Null as a
// database null.
QVariant ToSqlValue(const QVariant &value, Backend backend);
// A value bound for a placeholder: converted for the column behind it (ConvertForColumn) when
// known, then into the back-end's form. Throws kValueNotAccepted as ConvertForColumn does.
QVariant BindValue(const QVariant &value, const CatalogueColumn *column, Backend backend);
// A value compared with a column (WHERE col = ?), in the form the column stores, unrefused.
QVariant ComparisonValue(const QVariant &value, const CatalogueColumn &column);
// A table or column name quoted as the back-end stores it (SqlDialect::StoredName).
QString QuoteIdentifier(const QString &name, Backend backend);

// The precision policy for a query: PostgreSQL hands NUMERIC over as exact text.
QSql::NumericalPrecisionPolicy PrecisionFor(Backend backend);

} // namespace Corbalt::Platform::detail
