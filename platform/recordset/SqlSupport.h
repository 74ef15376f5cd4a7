#pragma once

// Internals shared by the recordset, the command and the connection: error texts, parameter
// binding and value conversion between the column kinds and the drivers. Not for use outside
// platform/recordset.

#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "platform/recordset/SqlParameters.h"
#include "platform/recordset/StatementAnalysis.h" // the statement scanner lived here

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <memory>
#include <optional>

namespace Corbalt::Platform::detail {

struct PlaceholderTargets; // StatementAnalysis.h

// The access layer's text for a value, filter or position it cannot take (error 3001).
inline const QString kInvalidArgumentText = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

// The driver's message: database text and driver text, trimmed.
QString DriverMessage(const QSqlError &error);
// Throws DatabaseError: UniqueViolation for a repeated key of a unique index, else Other.
[[noreturn]] void ThrowDriverError(const QSqlError &error, const QString &source);
DatabaseError::Kind KindOfFailure(const QSqlError &error);
// Takes out a password (and any "password=..." item of a connection string) from a text.
QString ScrubPassword(QString text, const QString &password);

// A statement to run on a connection. Run() with values takes the connection's prepared
// statement of that text when it has one (PostgreSQL: one round trip per execution instead of
// PREPARE, EXECUTE and DEALLOCATE), and gives it back when the Statement goes; a text run twice
// at once gets a second one. A statement without values runs unprepared: PostgreSQL prepares only
// queries and row changes (not VACUUM, SHOW or LOCK), and it saves the round trips.
class Statement
{
public:
    explicit Statement(const Connection &connection);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds every value converted for the column behind its placeholder (when targets know it)
    // and runs. A failure throws (ThrowDriverError) and marks the open transaction as spoiled
    // (see TransactionGuard).
    void Run(const QString &sql, const SqlParameters &params, const QString &source,
             const PlaceholderTargets *targets = nullptr);
    // Binds values already in their bound form (see BindValue), in order.
    void RunBound(const QString &sql, const QVariantList &bound, const QString &source);
    QSqlQuery &query() { return *m_query; }
    const Connection &connection() const { return m_connection; }

private:
    void prepare(const QString &sql, const QString &source);
    void execute(const QString &source);
    [[noreturn]] void fail(const QString &source); // a statement that never ran: it goes
    void release();

    Connection m_connection;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_cachedSql; // the text it is cached under; empty when not from the cache
};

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
QString QuoteIdentifier(const QString &name, Backend backend);

// A value read from the driver, in the form its kind gives (Unknown: as the driver gives it,
// with integers as int or qint64 and date-times as local wall time). Database nulls are Null.
QVariant ReadValue(const QVariant &raw, bool isNull, ColumnKind kind);
// For columns the catalogue does not type: the kind and type code that a value shows.
ColumnKind KindOfValue(const QVariant &value);
int TypeCodeOfValue(const QVariant &value);

// A value written into (or compared with) a column, converted to the column's kind: flags to
// 1/0, NUMERIC(p,s) rounded to s places half away from zero as PostgreSQL rounds; throws
// kValueNotAccepted when the value does not fit (an empty text for a number or a date, a text
// longer than the column, an integer outside the column's range, more digits than the precision).
QVariant ConvertForColumn(const QVariant &value, const CatalogueColumn &column);
QVariant ConvertForColumn(const QVariant &value, ColumnKind kind, int definedSize, const QString &column);

// The kind a result column reads with: a text without a size (a text literal, a computed text)
// is a long text, as TEXT is.
ColumnKind ResultKind(ColumnKind kind, int definedSize);

// How the values of one result column are read from the driver, typed once per statement.
struct ColumnReader
{
    ColumnKind kind = ColumnKind::Unknown;
    // PostgreSQL NUMERIC read exactly (as text): Unknown columns still read as double.
    bool numericText = false;
    // SQLite: an Unknown column's texts in the stored date form read as dates.
    bool storedDates = false;

    static ColumnReader For(ColumnKind kind, const QSqlRecord &record, int index, Backend backend);
    QVariant Read(const QSqlQuery &query, int index) const;
    // The driver's value with NUMERIC text turned back into a double where the kind says nothing.
    QVariant Raw(const QSqlQuery &query, int index) const;
};

// The precision policy for a query: PostgreSQL hands NUMERIC over as exact text.
QSql::NumericalPrecisionPolicy PrecisionFor(Backend backend);

// Money from an exact decimal text ("-1234.5600") as its count of ten-thousandths, or nullopt
// when it is not one (or needs rounding).
std::optional<qint64> MoneyFromDecimalText(QStringView text);
// "yyyy-MM-dd[( |T)HH:mm:ss[.f...]]", the forms the back-ends store and give: the day and the
// milliseconds since midnight without any zone lookup; false for any other text.
bool ParseIsoDateTime(QStringView text, qint64 *julianDay, int *msecOfDay, bool *hasTime);
// The local date-time of a wall time (Qt::LocalTime).
QDateTime LocalDateTime(qint64 julianDay, int msecOfDay);
// glibc looks the local zone up again for every conversion while TZ is unset (a stat of
// /etc/localtime each time); naming the same zone file once makes it read it once.
void PinLocalZone();

// "yyyy-MM-dd[ HH:mm[:ss[.zzz]]]" (also with 'T') and "M/d/yyyy[ h:mm[:ss] [AM|PM]]".
std::optional<QDateTime> ParseDateTimeText(const QString &text, bool *hasTime = nullptr);
// A text in the form SQLite stores dates in ("yyyy-MM-dd[ HH:mm:ss[.fff]]"), read; nullopt
// for any other text.
std::optional<QDateTime> StoredDateText(const QString &text, bool *hasTime);
// The date and time a value shows, as local time without zone.
QDateTime WallClock(const QDateTime &value);

// A value read as a number (numbers, money, flags as 1/0, number texts), as a date and time
// (dates, date-times, date texts), or as text (Variant::Text; an empty text is never null).
std::optional<double> NumberOf(const QVariant &value);
std::optional<QDateTime> DateTimeOf(const QVariant &value, bool *hasTime = nullptr);
QString TextOf(const QVariant &value);
std::optional<double> NumberFromText(const QString &text);

double RoundTo4(double value);
bool IsNumber(const QVariant &value);
bool IsDateValue(const QVariant &value);
// Both Null (or Empty), or the same type and value.
bool SameValue(const QVariant &a, const QVariant &b);

} // namespace Corbalt::Platform::detail
