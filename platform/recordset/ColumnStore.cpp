/*
 * Keeps one column of a recordset compactly: a 64-bit cell per row, a null flag beside it and one
 * shared buffer for the characters of texts. Values arrive from a Qt query, straight from an
 * SQLite statement or as a QVariant, and the append methods reduce them to the cell form chosen by
 * the constructor. A value that this form cannot hold turns the whole column into a list of
 * variants, and later appends go there. Readers go by the current form, so callers see the same
 * values before and after that change.
 */
#include "platform/recordset/ColumnStore.h"

#include "platform/recordset/RecordsetFilter.h"
#include "platform/recordset/Recordset_p.h"
#include "platform/recordset/SqliteSteps.h"

#include "common/Variant.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <limits>

namespace Corbalt::Platform::detail {

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
// A text cell holds its place and its length in one integer: the offset in the upper bits, the
// length in the lower 24. A single text can therefore have at most 16,777,215 UTF-16 units.
constexpr qint64 kTextLengthBits = 24;
constexpr qint64 kMaxCellText = (qint64(1) << kTextLengthBits) - 1;

// An integer of any width that fits 64 bits.
bool integerOf(const QVariant &v, qint64 *out)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        *out = v.toLongLong();
        return true;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // The upper half of the unsigned range has no qint64 equal; refusing it lets the caller
        // keep the value as a variant.
        if (v.toULongLong() > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return false;
        *out = static_cast<qint64>(v.toULongLong());
        return true;
    default:
        return false;
    }
}

// Counts milliseconds from the Julian day number, with no time zone involved, so two wall times
// compare as plain integers. Day 2 at one second past midnight gives 2 * 86400000 + 1000 =
// 172801000.
qint64 wallTime(const QDate &date, const QTime &time)
{
    return date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay();
}

// Rebuilds a variant for the general comparison. Numbers taken from typed cells carry no variant
// of their own and are given as a double.
QVariant variantOf(const SortValue &v)
{
    switch (v.cls) {
    case SortValue::Null:
        return Variant::Null();
    case SortValue::Number:
        return v.value.isValid() ? v.value : QVariant(v.number);
    case SortValue::Date:
        return LocalDateTime(v.when / kMsecsPerDay, static_cast<int>(v.when % kMsecsPerDay));
    case SortValue::Text:
        return v.text.toString();
    case SortValue::Other:
        break;
    }
    return v.value;
}

} // namespace

// Orders two keys, giving -1, 0 or 1. Nulls come before everything else and equal each other.
// Numbers, dates and texts of the same class are compared directly, texts without regard to case;
// mixed classes and Other go through CompareForSort.
int CompareSortValues(const SortValue &a, const SortValue &b)
{
    const bool aNull = a.cls == SortValue::Null, bNull = b.cls == SortValue::Null;
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.cls == b.cls) {
        switch (a.cls) {
        case SortValue::Number:
            return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        case SortValue::Date:
            return a.when < b.when ? -1 : (a.when > b.when ? 1 : 0);
        case SortValue::Text: {
            const int c = a.text.compare(b.text, Qt::CaseInsensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default:
            break;
        }
    }
    return CompareForSort(variantOf(a), variantOf(b));
}

SortValue SortValueOf(const QVariant &value)
{
    SortValue s;
    if (Variant::IsNull(value) || Variant::IsEmpty(value))
        return s;
    if (IsNumber(value)) {
        s.cls = SortValue::Number;
        s.number = NumberOf(value).value_or(0);
        s.value = value;
    } else if (IsDateValue(value)) {
        const QDateTime wall = *DateTimeOf(value);
        s.cls = SortValue::Date;
        s.when = wallTime(wall.date(), wall.time());
    } else if (value.typeId() == QMetaType::QString) {
        s.cls = SortValue::Text;
        s.owned = value.toString();
        // text is a view of owned, so the string has to live as long as the key is compared.
        s.text = s.owned;
    } else {
        s.cls = SortValue::Other;
        s.value = value;
    }
    return s;
}

ColumnStore::ColumnStore(const ColumnReader &reader)
    : m_reader(reader)
{
    switch (reader.kind) {
    case ColumnKind::Integer:
        m_cells = Cells::Integer;
        break;
    case ColumnKind::Double:
    // Numeric shares the cell form of Double; what sets it apart is the rounding in appendRaw,
    // which looks at the reader's kind.
    case ColumnKind::Numeric:
        m_cells = Cells::Double;
        break;
    case ColumnKind::Currency:
        m_cells = Cells::Currency;
        break;
    case ColumnKind::Date:
        m_cells = Cells::Date;
        break;
    case ColumnKind::DateTime:
        m_cells = Cells::DateTime;
        break;
    case ColumnKind::Text:
    case ColumnKind::LongText:
        m_cells = Cells::Text;
        break;
    case ColumnKind::Unknown:
        m_cells = Cells::Variant;
        break;
    }
}

void ColumnStore::appendNull()
{
    if (m_cells == Cells::Variant)
        m_variants.append(Variant::Null());
    else
        m_values.push_back(0);
    m_null.push_back(true);
}

void ColumnStore::appendCell(qint64 cell)
{
    m_values.push_back(cell);
    m_null.push_back(false);
}

void ColumnStore::appendAscii(QLatin1String text)
{
    // A text too long for the length bits goes to appendText, which moves the column to variants.
    if (text.size() > kMaxCellText) {
        appendText(QString(text));
        return;
    }
    const qint64 offset = static_cast<qint64>(m_text.size());
    m_text.insert(m_text.end(), text.begin(), text.end());
    // The offset was taken before the insert, so it marks the text's first character. With 5
    // characters stored, a text of 3 gets 5 * 16777216 + 3 = 83886083.
    appendCell(offset << kTextLengthBits | static_cast<qint64>(text.size()));
}

void ColumnStore::appendText(QStringView text)
{
    if (text.size() > kMaxCellText) {
        // Has to come before the append, because toVariants replaces m_variants with the rows
        // stored so far.
        toVariants();
        m_variants.append(text.toString());
        m_null.push_back(false);
        return;
    }
    const qint64 offset = static_cast<qint64>(m_text.size());
    m_text.insert(m_text.end(), text.utf16(), text.utf16() + text.size());
    appendCell(offset << kTextLengthBits | static_cast<qint64>(text.size()));
}

void ColumnStore::appendRead(const QSqlQuery &query, int index)
{
    appendRaw(m_reader.Raw(query, index));
}

void ColumnStore::appendSqlite(sqlite3_stmt *statement, int index)
{
    // The common cells straight from the statement; the rest as the driver's value would read.
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL:
        appendNull();
        return;
    case SQLITE_INTEGER:
        // For money the stored integer already is the raw count of ten-thousandths, so it is taken
        // as it stands. In other columns an integer needs the reader's conversion below.
        if (m_cells == Cells::Integer || m_cells == Cells::Currency) {
            appendCell(sqlite3_column_int64(statement, index));
            return;
        }
        break;
    case SQLITE_TEXT:
        if (m_cells == Cells::Text) {
            // Most stored texts are plain ASCII: widened straight into the column's buffer, without
            // SQLite's UTF-16 copy. Any other byte reads as the driver reads it.
            if (const std::optional<QLatin1String> ascii = SqliteSteps::AsciiText(statement, index))
                appendAscii(*ascii);
            else
                appendText(SqliteSteps::Utf16Text(statement, index));
            return;
        }
        break;
    default:
        break;
    }
    appendRaw(m_reader.Adjust(SqliteSteps::Value(statement, index)));
}

// Takes a driver's value into the cell form, accepting the types a driver may give for each kind
// of column. What matches none of them is converted by ReadValue and handed to append.
void ColumnStore::appendRaw(const QVariant &raw)
{
    // The drivers give a database null as a null QVariant of the column's type.
    if (m_cells == Cells::Variant) {
        m_variants.append(ReadValue(raw, raw.isNull(), m_reader.kind));
        m_null.push_back(Variant::IsNull(m_variants.constLast()));
        return;
    }
    if (raw.isNull()) {
        appendNull();
        return;
    }
    const int type = raw.typeId();
    qint64 n = 0;
    switch (m_cells) {
    case Cells::Integer:
        if (integerOf(raw, &n)) {
            appendCell(n);
            return;
        }
        break;
    case Cells::Double:
        if (type == QMetaType::Double) {
            const double d = raw.toDouble();
            // The double's bits are kept, not its whole part, so value gets the same number back.
            // Numeric columns are rounded to four places first.
            appendCell(std::bit_cast<qint64>(m_reader.kind == ColumnKind::Numeric ? RoundTo4(d) : d));
            return;
        }
        break;
    case Cells::Currency:
        // SQLite's whole ten-thousandths; PostgreSQL's exact digits.
        if (type == QMetaType::LongLong || type == QMetaType::Int) {
            appendCell(raw.toLongLong());
            return;
        }
        if (type == QMetaType::QString) {
            // Text that does not parse as money is not an error here; it leaves the switch for the
            // general path.
            if (const auto amount = MoneyFromDecimalText(raw.toString())) {
                appendCell(*amount);
                return;
            }
        }
        break;
    case Cells::Date:
    case Cells::DateTime: {
        if (type == QMetaType::QString) {
            qint64 day = 0;
            int msec = 0;
            bool timed = false;
            if (ParseIsoDateTime(raw.toString(), &day, &msec, &timed)) {
                // A Date cell counts days and a DateTime cell milliseconds, so the time part is
                // dropped for the first and added for the second.
                appendCell(m_cells == Cells::Date ? day : day * kMsecsPerDay + msec);
                return;
            }
        } else if (type == QMetaType::QDate) {
            const QDate date = raw.toDate();
            if (date.isValid()) {
                appendCell(m_cells == Cells::Date ? date.toJulianDay() : date.toJulianDay() * kMsecsPerDay);
                return;
            }
        } else if (type == QMetaType::QDateTime) {
            // The driver reads a wall time as local (or UTC) time: its date and time are the wall time.
            const QDateTime dt = raw.toDateTime();
            if (dt.isValid() && (dt.timeSpec() == Qt::LocalTime || dt.timeSpec() == Qt::UTC)) {
                appendCell(m_cells == Cells::Date ? dt.date().toJulianDay() : wallTime(dt.date(), dt.time()));
                return;
            }
        }
        break;
    }
    case Cells::Text:
        if (type == QMetaType::QString) {
            appendText(raw.toString());
            return;
        }
        break;
    case Cells::Variant:
        break;
    }
    // ReadValue may give a type the cells hold after all; if not, append moves the column to
    // variants.
    append(ReadValue(raw, false, m_reader.kind));
}

// Stores a value only if its type is exactly the one that value later gives back. An Int in a
// Double column is refused, for instance, since it would return as a double. False leaves the
// column unchanged.
bool ColumnStore::tryAppend(const QVariant &value)
{
    qint64 n = 0;
    switch (m_cells) {
    case Cells::Integer:
        if (!integerOf(value, &n))
            return false;
        appendCell(n);
        return true;
    case Cells::Double:
        if (value.typeId() != QMetaType::Double)
            return false;
        appendCell(std::bit_cast<qint64>(value.toDouble()));
        return true;
    case Cells::Currency:
        if (!isCurrency(value))
            return false;
        appendCell(value.value<Currency>().Raw());
        return true;
    case Cells::Date:
        if (value.typeId() != QMetaType::QDate || !value.toDate().isValid())
            return false;
        appendCell(value.toDate().toJulianDay());
        return true;
    case Cells::DateTime: {
        if (value.typeId() != QMetaType::QDateTime)
            return false;
        const QDateTime dt = value.toDateTime();
        // Reading back builds a local time, so a time of another spec would not return as it was
        // given.
        if (!dt.isValid() || dt.timeSpec() != Qt::LocalTime)
            return false;
        appendCell(wallTime(dt.date(), dt.time()));
        return true;
    }
    case Cells::Text:
        if (value.typeId() != QMetaType::QString)
            return false;
        appendText(value.toString());
        return true;
    case Cells::Variant:
        break;
    }
    return false;
}

// Takes a value of any type and so decides when a typed column has to give up its cells.
void ColumnStore::append(const QVariant &value)
{
    if (m_cells == Cells::Variant) {
        m_variants.append(value);
        m_null.push_back(Variant::IsNull(value) || Variant::IsEmpty(value));
        return;
    }
    // In typed cells Empty and Null share the one flag, so both read back as Null; a column of
    // variants keeps them apart.
    if (Variant::IsNull(value) || Variant::IsEmpty(value)) {
        appendNull();
        return;
    }
    if (tryAppend(value))
        return;
    // The rows so far are converted first, so the list has one entry per earlier row and the new
    // value lands at its own index.
    toVariants();
    m_variants.append(value);
    m_null.push_back(false);
}

QString ColumnStore::storedText(qint64 cell) const
{
    const qint64 length = cell & kMaxCellText;
    if (length == 0)
        return QStringLiteral("");
    // Copies the characters, so the string stays valid when the buffer grows or is released.
    return QString(reinterpret_cast<const QChar *>(m_text.data() + (cell >> kTextLengthBits)), length);
}

QVariant ColumnStore::value(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    if (m_cells == Cells::Variant)
        return m_variants[row];
    // The flag is tested before the cell, because a null row's cell is a filler.
    if (m_null[r])
        return Variant::Null();
    const qint64 cell = m_values[r];
    switch (m_cells) {
    case Cells::Integer:
        return integerValue(cell);
    case Cells::Double:
        return std::bit_cast<double>(cell);
    case Cells::Currency:
        return QVariant::fromValue(Currency::FromRaw(cell));
    case Cells::Date:
        return QDate::fromJulianDay(cell);
    case Cells::DateTime:
        return LocalDateTime(cell / kMsecsPerDay, static_cast<int>(cell % kMsecsPerDay));
    case Cells::Text:
        return storedText(cell);
    case Cells::Variant:
        break;
    }
    return QVariant();
}

// Writes integers and texts directly, without building a variant; nulls and the other forms go
// through Variant::Text.
QString ColumnStore::text(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    if (m_cells == Cells::Variant || m_null[r])
        return Variant::Text(value(row));
    const qint64 cell = m_values[r];
    switch (m_cells) {
    case Cells::Integer:
        return QString::number(cell);
    case Cells::Text:
        return storedText(cell);
    default:
        return Variant::Text(value(row));
    }
}

// Builds a key without creating a variant for typed cells. A null row returns the default key, as
// SortValueOf does for Null.
SortValue ColumnStore::sortValue(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    if (m_cells == Cells::Variant)
        return SortValueOf(m_variants[row]);
    SortValue s;
    if (m_null[r])
        return s;
    const qint64 cell = m_values[r];
    switch (m_cells) {
    case Cells::Integer:
        s.cls = SortValue::Number;
        s.number = static_cast<double>(cell);
        break;
    case Cells::Double:
        s.cls = SortValue::Number;
        s.number = std::bit_cast<double>(cell);
        break;
    case Cells::Currency:
        s.cls = SortValue::Number;
        s.number = Currency::FromRaw(cell).ToDouble();
        break;
    case Cells::Date:
        s.cls = SortValue::Date;
        // Days are scaled to milliseconds, so a Date column's key compares with a DateTime key: a
        // plain date equals midnight of its day.
        s.when = cell * kMsecsPerDay;
        break;
    case Cells::DateTime:
        s.cls = SortValue::Date;
        s.when = cell;
        break;
    case Cells::Text:
        s.cls = SortValue::Text;
        // The key points into the column's buffer and copies nothing. It is valid only until an
        // append grows the buffer or toVariants releases it, so keys are to be used before the
        // column changes.
        s.text = QStringView(m_text.data() + (cell >> kTextLengthBits), cell & kMaxCellText);
        break;
    case Cells::Variant:
        break;
    }
    return s;
}

// Changes the column to variants for good. The null flags stay as they are, since the row numbers
// do not change.
void ColumnStore::toVariants()
{
    if (m_cells == Cells::Variant)
        return;
    QList<QVariant> values;
    values.reserve(size());
    // value reads by the current form, so the rows have to be gathered before m_cells is switched.
    for (int row = 0; row < size(); ++row)
        values.append(value(row));
    m_variants = std::move(values);
    m_cells = Cells::Variant;
    // Swapping with an empty vector gives the memory back, which clear would keep reserved.
    std::vector<qint64>().swap(m_values);
    std::vector<char16_t>().swap(m_text);
}

} // namespace Corbalt::Platform::detail
