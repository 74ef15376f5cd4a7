#pragma once

// Filter and sort texts of the recordset, read once and applied to the rows in memory.
// Internal to platform/recordset.

#include "platform/recordset/SchemaCatalogue.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace Corbalt::Platform::detail {

// Finds a column by name (case-insensitive): its index, or -1.
using ColumnLookup = std::function<int(const QString &name)>;

class RowFilter
{
public:
    struct Node;

    // Throws CorbaltError kInvalidArgument for a text it cannot read or an unknown column.
    // kinds: the kind of each column, by index.
    static std::shared_ptr<const RowFilter> Parse(const QString &text, const ColumnLookup &lookup,
                                                  const QList<ColumnKind> &kinds);
    ~RowFilter();

    // value(column): the row's value of that column.
    using RowValues = std::function<QVariant(int column)>;
    bool Matches(const RowValues &value) const;

private:
    RowFilter() = default;
    std::unique_ptr<Node> m_root;
};

struct SortKey
{
    int column = 0;
    bool descending = false;
};

// "Col1 ASC, [Col 2] DESC"; throws kInvalidArgument. An empty text gives no keys.
QList<SortKey> ParseSort(const QString &text, const ColumnLookup &lookup);

// Ascending order of two values: Null first, numbers by value, dates by time, texts without case.
int CompareForSort(const QVariant &a, const QVariant &b);

} // namespace Corbalt::Platform::detail
