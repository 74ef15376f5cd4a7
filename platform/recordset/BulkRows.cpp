/*
 * Collects values one by one and turns them into a FROM item and its bound parameters. The
 * back-end given to the constructor decides the storage: one growing array text per column for
 * PostgreSQL, one packed buffer otherwise. A running count of values is the only record of where
 * the current row stands. Source and Parameters belong together, since both follow the column
 * order and so placeholders and values match.
 */
#include "platform/recordset/BulkRows.h"

#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlStatements.h"

#include <QMetaType>

#include <optional>

namespace Corbalt::Platform {

namespace {

const QString kBulkRowsSource = QStringLiteral("BulkRows");

// A value in the form the back-end stores it (money as ten-thousandths on SQLite, dates as ISO
// text, flags as 1/0), so that a row compares with what it was read from as a bound value would.
QVariant StoredForm(const QVariant &value, Backend backend)
{
    return detail::ToSqlValue(value, backend);
}

bool IsWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool IsFraction(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// An element of a PostgreSQL array literal: quoted, so that commas, braces, blanks and the word
// NULL stay text; only Null is bare.
void AppendArrayElement(QString &out, const QVariant &value)
{
    if (detail::IsBoundNull(value)) {
        out += QLatin1String("NULL");
        return;
    }
    if (IsWholeNumber(value)) {
        out += QString::number(value.toLongLong());
        return;
    }
    out += QLatin1Char('"');
    // Seventeen significant digits are enough to read the same double back; 0.1 is written as
    // 0.10000000000000001.
    const QString text = IsFraction(value) ? QString::number(value.toDouble(), 'g', 17) : value.toString();
    for (const QChar c : text) {
        // Quotes and backslashes would end or alter the quoted element, so a"b is written as
        // "a\"b".
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
}

} // namespace

BulkRows::BulkRows(const SqlDialect &dialect, QStringList columnTypes)
    : m_backend(dialect.backend()), m_types(std::move(columnTypes))
{
    // Rows and the column arithmetic divide by the number of types, so an empty list has to be
    // refused here.
    if (m_types.isEmpty())
        throw CorbaltError(kInvalidArgument, kBulkRowsSource, QStringLiteral("Rows need at least one column."));
    if (m_backend == Backend::PostgreSQL)
        m_columns = QStringList(m_types.size());
    else
        m_packed.emplace(static_cast<int>(m_types.size()));
}

void BulkRows::Add(const QVariant &value)
{
    // Keys, money and Null are most of a large batch's values: SQLite's form of each (money in
    // ten-thousandths) is packed without the general conversion.
    if (m_packed) {
        // A typed but null value, such as a null Int, sets neither number nor null below and goes
        // through the general conversion instead.
        const bool held = !value.data_ptr().is_null;
        std::optional<qint64> number;
        bool null = false;
        switch (value.typeId()) {
        case QMetaType::Int:
            if (held)
                number = *static_cast<const int *>(value.constData());
            break;
        case QMetaType::LongLong:
            if (held)
                number = *static_cast<const qlonglong *>(value.constData());
            break;
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            null = true;
            break;
        default:
            // The type is compared exactly before the cast, because constData gives an untyped
            // pointer.
            if (held && value.metaType() == QMetaType::fromType<Currency>())
                number = static_cast<const Currency *>(value.constData())->Raw();
        }
        if (number || null) {
            if (number)
                m_packed->AddInteger(*number);
            else
                m_packed->AddNull();
            ++m_values;
            return;
        }
    }
    // The count gives the column: with three columns the fifth value finds m_values at 4, and 4 %
    // 3 = 1 is the second column.
    const qsizetype column = m_values % m_types.size();
    const QVariant stored = StoredForm(value, m_backend);
    if (m_backend == Backend::PostgreSQL) {
        QString &elements = m_columns[column];
        // An empty text can only mean no element yet, since even an empty string adds its two
        // quotes.
        if (!elements.isEmpty())
            elements += QLatin1Char(',');
        AppendArrayElement(elements, stored);
    } else {
        m_packed->Add(stored);
    }
    ++m_values;
}

QString BulkRows::Source(const QString &alias) const
{
    if (m_backend == Backend::PostgreSQL) {
        QStringList arrays, names;
        for (qsizetype i = 0; i < m_types.size(); ++i) {
            // Type names and the alias become statement text, so both must be valid SQL as given.
            arrays << QStringLiteral("CAST(? AS %1[])").arg(m_types[i]);
            names << QStringLiteral("column%1").arg(i + 1);
        }
        return QStringLiteral("unnest(%1) AS %2(%3)")
            .arg(arrays.join(QStringLiteral(", ")), alias, names.join(QStringLiteral(", ")));
    }
    return QStringLiteral("corbalt_rows(?) AS %1").arg(alias);
}

QVariantList BulkRows::Parameters() const
{
    // Seven values for three columns leave 7 % 3 = 1, reported as 1 of 3. Without this check the
    // PostgreSQL arrays would differ in length, and unnest would fill the gap with nulls.
    if (m_values % m_types.size() != 0)
        throw CorbaltError(kInvalidArgument, kBulkRowsSource,
                           QStringLiteral("The last row has %1 of its %2 values.")
                               .arg(m_values % m_types.size())
                               .arg(m_types.size()));
    if (m_backend == Backend::PostgreSQL) {
        QVariantList arrays;
        for (const QString &elements : m_columns)
            arrays << QVariant(QLatin1Char('{') + elements + QLatin1Char('}'));
        return arrays;
    }
    return {QVariant(m_packed->Bytes())};
}

} // namespace Corbalt::Platform
