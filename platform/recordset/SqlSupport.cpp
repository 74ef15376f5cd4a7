/*
 * Carries statements and values between the data layer and the SQL driver. Run binds each
 * parameter through ToSqlValue and hands a failure to Fail, which notes it on the connection and
 * throws the driver's message as a DatabaseError. ReadValue turns what the driver returns into the
 * form of a column's kind and keeps what it cannot convert, while ConvertForColumn prepares a
 * value for storing and throws on what does not fit. Both rest on NumberOf, DateTimeOf and TextOf
 * for loosely typed input. The state shared here is the table of parked queries, filled by Fail
 * and emptied by ReleaseParkedQueries under one lock.
 */
#include "platform/recordset/SqlSupport.h"

#include "platform/recordset/Recordset.h"

#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "common/Variant.h"

#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace Corbalt::Platform::detail {

namespace {

// Currency has no built-in type id, so a switch on typeId() cannot name it: the functions that
// treat money specially ask this before they switch.
bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

QVariant currencyValue(double value)
{
    return QVariant::fromValue(Currency::FromDouble(RoundTo4(value)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Errors

QString DriverMessage(const QSqlError &error)
{
    const QString database = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    // The driver's text is added only when the database's text does not already contain it, so one
    // message is not shown twice. If the database gave none, the second trim removes the joining
    // blank.
    QString text = database;
    if (!driver.isEmpty() && !database.contains(driver))
        text = (text + QLatin1Char(' ') + driver).trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

void ThrowDriverError(const QSqlError &error, const QString &source)
{
    throw DatabaseError(DatabaseError::Kind::Other, kDatabaseFailure, source, DriverMessage(error));
}

QString ScrubPassword(QString text, const QString &password)
{
    // The quoted form is tried first, because \S+ would stop at a blank inside the quotes:
    // "password='a b' port=1" becomes "password=******** port=1". Group 1 keeps the key as it was
    // spelled.
    static const QRegularExpression item(QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    text.replace(item, QStringLiteral("\\1********"));
    // Catches the password where it stands without its key. The test for empty is needed:
    // replacing an empty string would insert the asterisks around every character.
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("********"));
    return text;
}

// ---------------------------------------------------------------------------------------------
// Statements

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
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The text carries no offset, so the value is turned to local time first: 12:00 UTC is bound
    // as 14:00 on a computer two hours ahead. Milliseconds are written only when there are some,
    // so whole seconds keep the 19-character form.
    case QMetaType::QDateTime: {
        const QDateTime local = value.toDateTime().toLocalTime();
        return local.toString(local.time().msec() != 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                       : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value;
    }
}

// Without values the text is executed directly; with values it is prepared, bound and executed.
// After a throw the caller must not go on using the query, since Fail may have moved it away.
void Run(QSqlQuery &query, const QString &sql, const SqlParameters &params, const Connection &connection,
         const QString &source)
{
    // Both settings must precede prepare and exec, as they govern how the result is fetched.
    // Forward-only results can be read once, from first to last.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (params.IsEmpty()) {
        if (!query.exec(sql))
            Fail(query, connection, source);
        return;
    }
    if (!query.prepare(sql))
        Fail(query, connection, source);
    const Backend backend = connection.backend();
    if (params.IsNamed()) {
        for (auto it = params.Named().cbegin(); it != params.Named().cend(); ++it) {
            QString name = it.key();
            // QSqlQuery knows a named placeholder with its colon, while the map's keys may lack
            // it. If a map holds both ":id" and "id", the later in key order, "id", is the value
            // that stays bound.
            if (!name.startsWith(QLatin1Char(':')))
                name.prepend(QLatin1Char(':'));
            query.bindValue(name, ToSqlValue(it.value(), backend));
        }
    } else {
        const QVariantList &values = params.Positional();
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, ToSqlValue(values[i], backend));
    }
    if (!query.exec())
        Fail(query, connection, source);
}

namespace {

QMutex g_parkedLock;
std::unordered_map<QString, std::vector<QSqlQuery>> g_parked; // by connection name

} // namespace

// Inside a PostgreSQL transaction the query is moved out of the caller's object, so the caller's
// destructor has no statement left to deallocate. In the other cases it stays with the caller. The
// connection's name is the key by which ReleaseParkedQueries finds it again.
void Fail(QSqlQuery &query, const Connection &connection, const QString &source)
{
    // Copied before the move below, after which the query can no longer be asked for its error.
    const QSqlError error = query.lastError();
    NoteStatementFailure(connection);
    if (connection.backend() == Backend::PostgreSQL && connection.TransactionDepth() > 0) {
        const QMutexLocker lock(&g_parkedLock);
        g_parked[connection.database().connectionName()].push_back(std::move(query));
    }
    ThrowDriverError(error, source);
}

// Call it once the transaction has ended; a name with nothing parked is ignored.
void ReleaseParkedQueries(const QString &connectionName)
{
    // Declared outside the locked block so that the queries are destroyed after the lock is
    // released: their destructors may talk to the server, and other connections need not wait for
    // that.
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
    // PostgreSQL folded the unquoted names of the DDL to lower case; quoting keeps reserved
    // names ("Key", "Group") harmless on both.
    QString n = backend == Backend::PostgreSQL ? name.toLower() : name;
    // A quote inside the name is doubled, so a"b becomes "a""b". The argument is one name: a
    // dotted "schema.table" would be quoted as a single identifier.
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// ---------------------------------------------------------------------------------------------
// Values

double RoundTo4(double value)
{
    if (!std::isfinite(value))
        return value;
    // Halves go away from zero: 12.34567 becomes 123456.7, then 123457, then 12.3457.
    return std::round(value * 10000.0) / 10000.0;
}

// Bool and numeric text do not count as numbers here; NumberOf handles those two itself.
bool IsNumber(const QVariant &value)
{
    if (isCurrency(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool IsDateValue(const QVariant &value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

bool SameValue(const QVariant &a, const QVariant &b)
{
    // Null and Empty count as the same value, and neither equals a real one, not even an empty
    // text.
    const bool aNull = Variant::IsNull(a) || Variant::IsEmpty(a);
    const bool bNull = Variant::IsNull(b) || Variant::IsEmpty(b);
    if (aNull || bNull)
        return aNull == bNull;
    // The types are compared too, because QVariant's == converts between numbers: an int 1 and a
    // double 1.0 would be equal to it, but differ here.
    return a.metaType() == b.metaType() && a == b;
}

QDateTime WallClock(const QDateTime &value)
{
    if (!value.isValid())
        return value;
    // A UTC value from the driver is a wall time it read without a zone; one with an offset is
    // an instant, shown in this computer's zone.
    const QDateTime shown = value.timeSpec() == Qt::UTC || value.timeSpec() == Qt::LocalTime ? value
                                                                                            : value.toLocalTime();
    // Rebuilding from date and time drops the zone and keeps the clock face: 14:00 UTC becomes
    // 14:00 local, while 12:00+05:00 becomes 09:00 on a computer at +02:00.
    return QDateTime(shown.date(), shown.time());
}

namespace {

// Gives a number the same type whatever width the driver used, which SameValue depends on:
// 2147483647 is an int, 2147483648 a qlonglong.
QVariant integerValue(qint64 n)
{
    if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
        return QVariant(static_cast<int>(n));
    return QVariant(static_cast<qlonglong>(n));
}

} // namespace

// Plain C notation is tried first, then the money reader. Text such as "inf" can yield a number
// that is not finite, so callers that need a finite one must test for it.
std::optional<double> NumberFromText(const QString &text)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        return d;
    // An error from the money reader only means that the text is no number, so it ends as nullopt.
    try {
        if (const auto amount = Currency::FromText(text))
            return amount->ToDouble();
    } catch (const CorbaltError &) {
    }
    return std::nullopt;
}

std::optional<double> NumberOf(const QVariant &v)
{
    if (isCurrency(v))
        return v.value<Currency>().ToDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (IsNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return NumberFromText(v.toString());
    return std::nullopt;
}

// hasTime may be null. A QDate becomes midnight without a time; a QDateTime counts as having a
// time even at midnight, and an invalid one comes back invalid rather than as nullopt.
std::optional<QDateTime> DateTimeOf(const QVariant &v, bool *hasTime)
{
    if (hasTime)
        *hasTime = false;
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) {
        if (hasTime)
            *hasTime = true;
        return WallClock(v.toDateTime());
    }
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)
        return ParseDateTimeText(v.toString(), hasTime);
    return std::nullopt;
}

QString TextOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        // A null QString becomes an empty one, so string values do not leave here as null text.
        const QString s = v.toString();
        return s.isNull() ? QStringLiteral("") : s;
    }
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return Variant::Text(v);
}

// Accepts year-month-day and month/day/year, and must match the whole trimmed text. A zone suffix
// is allowed but ignored: "2024-03-05 10:00:00+02" gives 10:00 local time.
std::optional<QDateTime> ParseDateTimeText(const QString &text, bool *hasTime)
{
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,9}))?)?)?"
        "(?:Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    static const QRegularExpression us(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    if (hasTime)
        *hasTime = false;
    const QString s = text.trimmed();
    int year, month, day, hour = 0, minute = 0, second = 0, msec = 0;
    bool timed = false;
    if (const auto m = iso.match(s); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
        if (m.hasCaptured(4)) {
            timed = true;
            hour = m.captured(4).toInt();
            minute = m.captured(5).toInt();
            second = m.captured(6).toInt();
            // Pads, then cuts to three digits without rounding: "5" gives 500, "123456" gives 123,
            // and no fraction gives 0.
            msec = (m.captured(7) + QStringLiteral("000")).left(3).toInt();
        }
    } else if (const auto u = us.match(s); u.hasMatch()) {
        month = u.captured(1).toInt();
        day = u.captured(2).toInt();
        year = u.captured(3).toInt();
        // Two digits only: 29 becomes 2029 and 30 becomes 1930.
        if (u.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900; // the original's window for two-digit years
        if (u.hasCaptured(4)) {
            timed = true;
            hour = u.captured(4).toInt();
            minute = u.captured(5).toInt();
            second = u.captured(6).toInt();
            const QString ampm = u.captured(7).toUpper();
            // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13; 13 PM is refused. Without a
            // mark the hour is read on the 24-hour clock.
            if (!ampm.isEmpty()) {
                if (hour < 1 || hour > 12)
                    return std::nullopt;
                if (ampm == QLatin1String("PM") && hour != 12)
                    hour += 12;
                else if (ampm == QLatin1String("AM") && hour == 12)
                    hour = 0;
            }
        }
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    // The patterns check digits, not ranges: 2024-02-30 matches and is turned away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (hasTime)
        *hasTime = timed;
    return QDateTime(date, time);
}

// Stricter than ParseDateTimeText, to which it passes only the full stored form: two-digit fields,
// seconds whenever there is a time, no zone, no surrounding blanks. "2024-1-5" and "1/5/2024" give
// nullopt.
std::optional<QDateTime> StoredDateText(const QString &text, bool *hasTime)
{
    static const QRegularExpression stored(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(?:[ T]\\d{2}:\\d{2}:\\d{2}(?:\\.\\d{1,9})?)?$"));
    if (hasTime)
        *hasTime = false;
    if (!stored.match(text).hasMatch())
        return std::nullopt;
    return ParseDateTimeText(text, hasTime);
}

// A value that does not convert to the column's kind is returned as it came, so reading does not
// refuse odd data.
QVariant ReadValue(const QVariant &raw, bool isNull, ColumnKind kind)
{
    if (isNull || !raw.isValid() || raw.isNull())
        return Variant::Null();
    switch (kind) {
    case ColumnKind::Integer: {
        bool ok = false;
        const qlonglong n = raw.toLongLong(&ok);
        if (ok && raw.typeId() != QMetaType::Double)
            return integerValue(n);
        // Doubles and text with a fraction come here and round halves away from zero: 2.5 reads as
        // 3.
        if (const auto d = NumberOf(raw); d && std::isfinite(*d))
            return integerValue(static_cast<qint64>(std::llround(*d)));
        return raw;
    }
    case ColumnKind::Double:
        if (const auto d = NumberOf(raw))
            return *d;
        return raw;
    case ColumnKind::Numeric:
        if (const auto d = NumberOf(raw))
            return RoundTo4(*d);
        return raw;
    case ColumnKind::Currency:
        if (isCurrency(raw))
            return raw;
        // SQLite hands money back as the whole ten-thousandths it stores.
        if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int)
            return QVariant::fromValue(Currency::FromRaw(raw.toLongLong()));
        // Doubles and text hold whole units, unlike the integers above: 12.5 and the integer
        // 125000 are the same amount. The integer test must therefore come first.
        if (const auto d = NumberOf(raw))
            return currencyValue(*d);
        return raw;
    case ColumnKind::Date:
        if (const auto dt = DateTimeOf(raw, nullptr))
            return dt->date();
        return raw;
    case ColumnKind::DateTime:
        if (const auto dt = DateTimeOf(raw, nullptr))
            return *dt;
        return raw;
    case ColumnKind::Text:
    case ColumnKind::LongText:
        return TextOf(raw);
    case ColumnKind::Unknown:
        break;
    }
    // Without a known kind the value's own type decides; integers are still brought to
    // integerValue's two types.
    switch (raw.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return integerValue(raw.toLongLong());
    case QMetaType::QString:
        return TextOf(raw);
    case QMetaType::QDateTime:
        return WallClock(raw.toDateTime());
    default:
        return raw;
    }
}

ColumnKind KindOfValue(const QVariant &value)
{
    if (isCurrency(value))
        return ColumnKind::Currency;
    // Floating types need their own cases, as the default would report them as Integer. Bool and
    // byte arrays end as Unknown.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ColumnKind::Double;
    case QMetaType::QDate:
        return ColumnKind::Date;
    case QMetaType::QDateTime:
        return ColumnKind::DateTime;
    case QMetaType::QString:
        return ColumnKind::LongText;
    default:
        return IsNumber(value) ? ColumnKind::Integer : ColumnKind::Unknown;
    }
}

int TypeCodeOfValue(const QVariant &value)
{
    return TypeCode(KindOfValue(value));
}

// Null and Empty become Null for every kind. A value that does not fit raises kValueNotAccepted,
// naming the value and the column.
QVariant ConvertForColumn(const QVariant &value, ColumnKind kind, int definedSize, const QString &column)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return Variant::Null();
    // Declared to return QVariant although it always throws, so that each branch can write "return
    // refuse(...)".
    auto refuse = [&](const QString &what) -> QVariant {
        throw CorbaltError(kValueNotAccepted, QStringLiteral("Recordset"),
                           QStringLiteral("The value \"%1\" cannot be stored in the %2 column \"%3\".")
                               .arg(Variant::Text(value), what, column));
    };
    switch (kind) {
    case ColumnKind::Integer: {
        // The limit lies just under the qint64 maximum of about 9.223e18, so the cast below cannot
        // overflow.
        const auto d = NumberOf(value);
        if (!d || !std::isfinite(*d) || std::fabs(*d) > 9.2e18)
            return refuse(QStringLiteral("integer"));
        // Taken directly, since a double holds whole numbers exactly only up to 2^53:
        // 9007199254740993 would lose its last unit.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return integerValue(value.toLongLong());
        // 2.5 is stored as 2 and 3.5 as 4, whereas ReadValue rounds 2.5 to 3.
        return integerValue(static_cast<qint64>(std::nearbyint(*d))); // halves to even, as the original
    }
    case ColumnKind::Double:
    case ColumnKind::Numeric: {
        const auto d = NumberOf(value);
        if (!d || !std::isfinite(*d))
            return refuse(QStringLiteral("numeric"));
        return *d;
    }
    case ColumnKind::Currency: {
        if (isCurrency(value))
            return value;
        // Text goes straight to Currency and so keeps its exact digits; other types pass through a
        // double. Errors of the conversion are caught and raised again as a refusal that names the
        // column; refusals thrown inside the block take the same way and keep their text.
        try {
            if (value.typeId() == QMetaType::QString) {
                if (const auto amount = Currency::FromText(value.toString()))
                    return QVariant::fromValue(*amount);
                return refuse(QStringLiteral("money"));
            }
            const auto d = NumberOf(value);
            if (!d)
                return refuse(QStringLiteral("money"));
            return QVariant::fromValue(Currency::FromDouble(*d));
        } catch (const CorbaltError &) {
            return refuse(QStringLiteral("money"));
        }
    }
    case ColumnKind::Date:
    case ColumnKind::DateTime: {
        // Converted before DateTimeOf, whose WallClock would keep a UTC value's clock face. For a
        // Date column this can change the day: 23:30 UTC falls on the next day at +02:00.
        const auto dt = DateTimeOf(value.typeId() == QMetaType::QDateTime
                                       ? QVariant(value.toDateTime().toLocalTime())
                                       : value,
                                   nullptr);
        if (!dt)
            return refuse(QStringLiteral("date"));
        return kind == ColumnKind::Date ? QVariant(dt->date()) : QVariant(*dt);
    }
    case ColumnKind::Text:
    case ColumnKind::LongText: {
        const QString text = TextOf(value);
        // Text that is too long is refused, not cut. The size counts UTF-16 units, and a defined
        // size of zero or less means no limit.
        if (definedSize > 0 && text.size() > definedSize)
            return refuse(QStringLiteral("text (at most %1 characters)").arg(definedSize));
        return text;
    }
    case ColumnKind::Unknown:
        break;
    }
    return value;
}

} // namespace Corbalt::Platform::detail
