#pragma once

// Many rows of values for one statement, bound as a handful of parameters: PostgreSQL takes one
// array per column and unnests them, SQLite one packed value that the corbalt_rows function walks. A batch of
// thousands of rows then costs a few binds instead of one per value, and one statement instead of
// chunks cut below the back-end's limit of placeholders.
//
// The rows read as a FROM item whose columns are <alias>.column1, <alias>.column2, ... on both
// back-ends, as SqlDialect::ValuesRows' rows do. Values go into the parameters' text, never into
// the statement's: the statement only holds the placeholders.

#include "platform/recordset/PackedRows.h"
#include "platform/recordset/SqlDialect.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace Corbalt::Platform {

class BulkRows
{
public:
    // columnTypes: the SQL type of each column (PostgreSQL casts its arrays to them).
    BulkRows(const SqlDialect &dialect, QStringList columnTypes);

    // The next value of the row being filled, in column order; a row is complete after one value
    // per column, and the next Add begins another.
    void Add(const QVariant &value);
    qsizetype Rows() const { return m_values / m_types.size(); }
    bool IsEmpty() const { return m_values == 0; }

    // The FROM item over the rows, under alias: "corbalt_rows(?) AS V" on SQLite,
    // "unnest(CAST(? AS INTEGER[]), ...) AS V(column1, ...)" on PostgreSQL.
    QString Source(const QString &alias = QStringLiteral("V")) const;
    // The values of Source's placeholders, in order. Throws when the last row is not complete.
    QVariantList Parameters() const;

private:
    Backend m_backend;
    QStringList m_types;
    qsizetype m_values = 0;
    // SQLite: the rows so far, packed. PostgreSQL: each column's array elements so far.
    std::optional<detail::PackedRows> m_packed;
    QStringList m_columns;
};

} // namespace Corbalt::Platform
