/*
 * Keeps a grid's text cells in one flat list and turns row and column into a list position,
 * raising when either is out of range. Sort rearranges whole rows, and Find halves its way through
 * them, so Find needs rows already sorted on the same column with the same case rule.
 */
#include "platform/grid/ArrayRows.h"

#include "common/RuntimeErrors.h"

#include <algorithm>
#include <numeric>

namespace Corbalt::Platform {

void ArrayRows::ReDim(int rows, int columns)
{
    if (rows < 0 || columns < 0)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("ArrayRows"));
    m_rows = rows;
    m_columns = columns;
    m_cells = QList<QString>(qsizetype(rows) * columns);
}

qsizetype ArrayRows::at(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        RuntimeError::Raise(RuntimeError::SubscriptOutOfRange, QStringLiteral("ArrayRows"));
    // Widened before multiplying, so a large grid does not overflow int. With 3 columns, row 2,
    // column 1 is cell 7.
    return qsizetype(row) * m_columns + column;
}

QString ArrayRows::Value(int row, int column) const { return m_cells.at(at(row, column)); }

void ArrayRows::SetValue(int row, int column, const QString &text) { m_cells[at(row, column)] = text; }

void ArrayRows::Sort(int column, Qt::CaseSensitivity cs)
{
    if (m_rows == 0)
        return;
    // Called for its range check alone; the comparisons below compute positions themselves.
    at(0, column);
    QList<int> order(m_rows);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(m_cells.at(qsizetype(a) * m_columns + column),
                                m_cells.at(qsizetype(b) * m_columns + column), cs) < 0;
    });
    QList<QString> sorted;
    sorted.reserve(m_cells.size());
    for (const int row : order) {
        for (int c = 0; c < m_columns; ++c)
            sorted.append(std::move(m_cells[qsizetype(row) * m_columns + c]));
    }
    m_cells = std::move(sorted);
}

int ArrayRows::Find(int column, const QString &text, Qt::CaseSensitivity cs) const
{
    if (m_rows == 0)
        return -1;
    at(0, column);
    // Among Austin, Boston, Denver, "bo" narrows 0..3 to 0..1 to 1..1 and returns 1.
    int low = 0;
    int high = m_rows;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (QString::compare(m_cells.at(qsizetype(middle) * m_columns + column), text, cs) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < m_rows ? low : -1;
}

} // namespace Corbalt::Platform
