#include "platform/recordset/SqlStatements.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/Recordset_p.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlValues.h"
#include "platform/recordset/StatementAnalysis.h"
#include "platform/recordset/StatementChecks.h"

#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "common/Variant.h"

#include <QMutex>
#include <QRegularExpression>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace Corbalt::Platform::detail {

namespace {

// "yyyy-MM-dd[ HH:mm:ss[.zzz]]", written digit by digit: a format string is read anew per call.
QString isoText(const QDate &date, const QTime *time)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999 || (time && !time->isValid())) {
        const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
        return time ? day + time->toString(time->msec() ? QStringLiteral(" HH:mm:ss.zzz") : QStringLiteral(" HH:mm:ss"))
                    : day;
    }
    char16_t text[23];
    auto put = [&text](int at, int value, int digits) {
        for (int k = digits - 1; k >= 0; --k, value /= 10)
            text[at + k] = static_cast<char16_t>(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = u'-';
    put(5, date.month(), 2);
    text[7] = u'-';
    put(8, date.day(), 2);
    qsizetype length = 10;
    if (time) {
        text[10] = u' ';
        put(11, time->hour(), 2);
        text[13] = u':';
        put(14, time->minute(), 2);
        text[16] = u':';
        put(17, time->second(), 2);
        length = 19;
        if (time->msec() != 0) {
            text[19] = u'.';
            put(20, time->msec(), 3);
            length = 23;
        }
    }
    return QString(reinterpret_cast<const QChar *>(text), length);
}

} // namespace

QVariant ToSqlValue(const QVariant &value, Backend backend)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return QVariant(QMetaType::fromType<QString>());
    if (isCurrency(value)) {
        const Currency amount = value.value<Currency>();
        // PostgreSQL keeps NUMERIC exactly: give it the digits, not a double. SQLite stores money
        // as whole ten-thousandths, so that its sums are exact too.
        return backend == Backend::PostgreSQL ? QVariant(amount.ToString()) : QVariant(amount.Raw());
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return isoText(value.toDate(), nullptr);
    case QMetaType::QDateTime: {
        const QDateTime local = value.toDateTime().toLocalTime();
        const QTime time = local.time();
        return isoText(local.date(), &time);
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value;
    }
}

QVariant BindValue(const QVariant &value, const CatalogueColumn *column, Backend backend)
{
    return ToSqlValue(column ? ConvertForColumn(value, *column) : value, backend);
}

QVariant ComparisonValue(const QVariant &value, const CatalogueColumn &column)
{
    // A comparison stores nothing, so nothing is rounded or cut to the column's size; but the
    // stored form must agree (money as its count on SQLite, a flag's True (-1) as the 1 that is
    // stored), and what PostgreSQL refuses to compare with an integer column (a fraction, a number
    // beyond its type) is refused on both.
    if (column.flag || column.kind == ColumnKind::Currency)
        return ConvertForColumn(value, column);
    if (column.kind == ColumnKind::Integer && !Variant::IsNull(value) && !Variant::IsEmpty(value)) {
        const auto d = NumberOf(value);
        if (d && std::isfinite(*d) && std::trunc(*d) != *d)
            throw CorbaltError(kValueNotAccepted, QStringLiteral("Recordset"),
                               QStringLiteral("The value \"%1\" cannot be compared with the integer column \"%2\".")
                                   .arg(Variant::Text(value), column.name));
        return ConvertForColumn(value, column);
    }
    return value;
}

QSql::NumericalPrecisionPolicy PrecisionFor(Backend backend)
{
    // A double cannot hold every amount NUMERIC(19,4) can: PostgreSQL gives its digits instead.
    return backend == Backend::PostgreSQL ? QSql::HighPrecision : QSql::LowPrecisionDouble;
}

namespace {

// Money reaches a money column as money, where a test program checks it (StatementChecks.h). A
// number would be converted right where the statement reader pairs the placeholder, but bound raw
// where it does not.
void checkMoney(const QVariant &value, const CatalogueColumn *column, const QString &sql)
{
    StatementChecker *checker = InstalledStatementChecker();
    if (!checker || !column || column->kind != ColumnKind::Currency || isCurrency(value) || Variant::IsNull(value) ||
        Variant::IsEmpty(value))
        return;
    checker->NotMoneyAtMoneyColumn(value, column->name, sql);
}

void bindAll(QSqlQuery &query, const QString &sql, const SqlParameters &params, Backend backend,
             const PlaceholderTargets *targets)
{
    if (params.IsNamed()) {
        for (auto it = params.Named().cbegin(); it != params.Named().cend(); ++it) {
            QString name = it.key();
            if (name.startsWith(QLatin1Char(':')))
                name.remove(0, 1);
            const QString key = name.toLower();
            const CatalogueColumn *column = targets ? targets->named.value(key, nullptr) : nullptr;
            const bool write = column && targets->namedWrites.contains(key);
            checkMoney(it.value(), column, sql);
            query.bindValue(QLatin1Char(':') + name,
                            write || !column ? BindValue(it.value(), column, backend)
                                             : ToSqlValue(ComparisonValue(it.value(), *column), backend));
        }
    } else {
        const QVariantList &values = params.Positional();
        for (int i = 0; i < values.size(); ++i) {
            const CatalogueColumn *column = targets ? targets->positional.value(i, nullptr) : nullptr;
            const bool write = column && targets->positionalWrites.value(i, false);
            checkMoney(values[i], column, sql);
            query.bindValue(i, write || !column ? BindValue(values[i], column, backend)
                                                : ToSqlValue(ComparisonValue(values[i], *column), backend));
        }
    }
}

// A schema change can leave PostgreSQL's prepared plans of the old tables unusable.
bool changesSchema(const QString &sql)
{
    static const QRegularExpression ddl(QStringLiteral("^\\s*(?:--[^\\n]*\\n\\s*|/\\*.*?\\*/\\s*)*"
                                                       "(?:CREATE|ALTER|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    return ddl.match(sql).hasMatch();
}

// A query that changes nothing: SELECT, also after comments (a WITH may write).
bool readsOnly(const QString &sql)
{
    static const QRegularExpression select(QStringLiteral("^\\s*(?:--[^\\n]*\\n\\s*|/\\*.*?\\*/\\s*)*SELECT\\b"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    return select.match(sql).hasMatch();
}

// Kept with the connection (Kept) under this address: the gate of SetWriteGate.
const char kWriteGateKey = 0;

} // namespace

void PassWriteGate(const Connection &connection, const QString &sql, const QString &source)
{
    const std::shared_ptr<void> &slot = connection.Kept(&kWriteGateKey);
    if (!slot)
        return;
    // The text's analysis is the one its runner took: its effect is read once with it.
    switch (StatementAnalysis::Of(sql, connection.catalogue())->Effect(connection.backend())) {
    case StatementEffect::Reads:
        return;
    case StatementEffect::Several:
        throw CorbaltError(kDatabaseFailure, source,
                           QStringLiteral("A statement text holding more than one statement was refused: this "
                                          "connection runs one statement at a time. Nothing was run."));
    case StatementEffect::MayWrite:
        (*static_cast<const WriteGate *>(slot.get()))(connection, source);
        return;
    }
}

Statement::Statement(const Connection &connection, Gate gate)
    : m_connection(connection)
    , m_gate(gate)
{
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!m_query)
        return;
    m_query->finish();
    if (m_cachedSql.isEmpty())
        DisposeQuery(m_connection, std::move(m_query));
    else
        ReturnCachedStatement(m_connection, m_cachedSql, std::move(m_query));
    m_query.reset();
    m_cachedSql.clear();
}

void Statement::prepare(const QString &sql, const QString &source)
{
    release();
    m_query = TakeCachedStatement(m_connection, sql);
    if (m_query) {
        m_cachedSql = sql;
        return;
    }
    m_query = std::make_unique<QSqlQuery>(m_connection.database());
    m_query->setForwardOnly(true);
    m_query->setNumericalPrecisionPolicy(PrecisionFor(m_connection.backend()));
    if (!m_query->prepare(sql))
        fail(source);
    m_cachedSql = sql;
}

void Statement::fail(const QString &source)
{
    const QSqlError error = m_query->lastError();
    NoteStatementFailure(m_connection);
    m_cachedSql.clear();
    DisposeQuery(m_connection, std::move(m_query));
    ThrowStatementFailure(m_connection, error, source);
}

void Statement::execute(const QString &source)
{
    ObserveStatement(m_cachedSql);
    if (!m_query->exec()) {
        // The statement stays prepared (and cached) for the next try; only the error is thrown.
        const QSqlError error = m_query->lastError();
        NoteStatementFailure(m_connection);
        ThrowStatementFailure(m_connection, error, source);
    }
}

void Statement::Run(const QString &sql, const SqlParameters &params, const QString &source,
                    const PlaceholderTargets *targets)
{
    if (m_gate == Gate::Asked)
        PassWriteGate(m_connection, sql, source);
    try {
        runOnce(sql, params, source, targets);
    } catch (const DatabaseError &e) {
        // A read outside a transaction that met a connection the server broke off unnoticed is
        // run once more on a new one: nothing was done, so nothing is repeated. A write never is.
        if (e.kind() != DatabaseError::Kind::ConnectionLost || m_connection.TransactionDepth() != 0 || !readsOnly(sql))
            throw;
        m_query.reset();
        m_cachedSql.clear();
        ReviveConnection(m_connection);
        runOnce(sql, params, source, targets);
    }
}

void Statement::runOnce(const QString &sql, const SqlParameters &params, const QString &source,
                        const PlaceholderTargets *targets)
{
    // SQLite can keep any query prepared: one read on every save (the book's custom bets, the
    // manager's row) is then parsed once, as a query with values is.
    if (params.IsEmpty() && (m_connection.backend() != Backend::SQLite || !readsOnly(sql))) {
        release();
        m_query = std::make_unique<QSqlQuery>(m_connection.database());
        m_query->setForwardOnly(true);
        m_query->setNumericalPrecisionPolicy(PrecisionFor(m_connection.backend()));
        if (changesSchema(sql))
            ClearStatementCache(m_connection);
        ObserveStatement(sql);
        if (!m_query->exec(sql))
            fail(source);
        return;
    }
    prepare(sql, source);
    bindAll(*m_query, sql, params, m_connection.backend(), targets);
    execute(source);
}

void Statement::RunBound(const QString &sql, const QVariantList &bound, const QString &source)
{
    if (m_gate == Gate::Asked)
        PassWriteGate(m_connection, sql, source);
    prepare(sql, source);
    for (int i = 0; i < bound.size(); ++i)
        m_query->bindValue(i, bound[i]);
    execute(source);
}

namespace {

QMutex g_parkedLock;
std::unordered_map<QString, std::vector<QSqlQuery>> g_parked; // by connection name

} // namespace

void DisposeQuery(const Connection &connection, std::unique_ptr<QSqlQuery> query)
{
    if (!query)
        return;
    if (connection.IsOpen() && connection.backend() == Backend::PostgreSQL && connection.TransactionDepth() > 0) {
        const QMutexLocker lock(&g_parkedLock);
        g_parked[connection.database().connectionName()].push_back(std::move(*query));
    }
    query.reset();
}

void ReleaseParkedQueries(const QString &connectionName)
{
    std::vector<QSqlQuery> released;
    {
        const QMutexLocker lock(&g_parkedLock);
        const auto it = g_parked.find(connectionName);
        if (it == g_parked.end())
            return;
        released = std::move(it->second);
        g_parked.erase(it);
    }
}

QString QuoteIdentifier(const QString &name, Backend backend)
{
    // Quoting keeps reserved names ("Key", "Group") harmless on both; quoted, a name must be
    // spelled as the catalogue stores it.
    QString n = SqlDialect::For(backend).StoredName(name);
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace Corbalt::Platform::detail

namespace Corbalt::Platform {

void SetWriteGate(const Connection &connection, WriteGate gate)
{
    std::shared_ptr<void> &slot = connection.Kept(&detail::kWriteGateKey);
    slot = gate ? std::make_shared<WriteGate>(std::move(gate)) : nullptr;
}

} // namespace Corbalt::Platform
