#pragma once

// Values between the column kinds and the drivers: conversion for a column, reading what a driver
// gives, and the value tests that filters and sorts share. Internal to platform/recordset.
//
// Date and number text is read here with a grammar of its own, not the conversion module's: it is
// the text the drivers give and the back-ends store (ISO dates, exact decimals), plus the forms
// code and filters hand to a column ("M/d/yyyy" dates, numbers in C form). It is narrower than
// Conv::IsDate on purpose: a date column refuses what Conv would read as a date, such as a month
// name, a time alone (Conv's time on day 0) or an hour 0 with AM. Number text in the money form
// ("$1,234.50", "(12.00)") is the module's grammar and goes through it (Currency::FromText reads
// as Conv::IsNumeric).

#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace Corbalt::Platform::detail {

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
    // A value as the driver gives it (see Raw), read as Read reads it.
    QVariant Convert(const QVariant &raw) const;
    // The driver's value with NUMERIC text turned back into a double where the kind says nothing.
    QVariant Raw(const QSqlQuery &query, int index) const;
    // The same for a value the driver gave.
    QVariant Adjust(QVariant raw) const;
};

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
// A number in C form ("-12.5", "1e3"), else in the money form Conv::IsNumeric reads.
std::optional<double> NumberFromText(const QString &text);

double RoundTo4(double value);
bool IsNumber(const QVariant &value);
bool IsDateValue(const QVariant &value);
// Both Null (or Empty), or the same type and value.
bool SameValue(const QVariant &a, const QVariant &b);

} // namespace Corbalt::Platform::detail
