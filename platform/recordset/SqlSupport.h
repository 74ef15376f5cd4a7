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
#include <QVariant>

#include <optional>

namespace Corbalt::Platform::detail {

// The access layer's text for a value, filter or position it cannot take (error 3001).
inline const QString kInvalidArgumentText = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

// The driver's message: database text and driver text, trimmed.
QString DriverMessage(const QSqlError &error);
[[noreturn]] void ThrowDriverError(const QSqlError &error, const QString &source);
// Takes out a password (and any "password=..." item of a connection string) from a text.
QString ScrubPassword(QString text, const QString &password);

// Runs a statement with the values bound; a failure throws as Fail does. A statement without
// values runs unprepared: PostgreSQL prepares only queries and row changes (not VACUUM, SHOW or
// LOCK), and it saves the round trips of preparing and deallocating.
void Run(QSqlQuery &query, const QString &sql, const SqlParameters &params, const Connection &connection,
         const QString &source);
// Throws the query's failure, and marks the open transaction as spoiled (see TransactionGuard).
// In a PostgreSQL transaction the failed statement cannot even be deallocated until the
// transaction is rolled back: the query waits with the connection until ReleaseParkedQueries
// (the transaction guard calls it when it ends, the connection when it closes).
[[noreturn]] void Fail(QSqlQuery &query, const Connection &connection, const QString &source);
void ReleaseParkedQueries(const QString &connectionName);
// The value as it is bound: dates as ISO text (local wall time), flags as 1/0, money as its
// exact decimal text on PostgreSQL, Empty and Null as a database null.
QVariant ToSqlValue(const QVariant &value, Backend backend);
QString QuoteIdentifier(const QString &name, Backend backend);

// A value read from the driver, in the form its kind gives (Unknown: as the driver gives it,
// with integers as int or qint64 and date-times as local wall time). Database nulls are Null.
QVariant ReadValue(const QVariant &raw, bool isNull, ColumnKind kind);
// For columns the catalogue does not type: the kind and type code that a value shows.
ColumnKind KindOfValue(const QVariant &value);
int TypeCodeOfValue(const QVariant &value);

// A value written into a column, converted to the column's kind; throws kValueNotAccepted when
// the value does not fit (an empty text for a number or a date, a text longer than the column).
QVariant ConvertForColumn(const QVariant &value, ColumnKind kind, int definedSize, const QString &column);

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
