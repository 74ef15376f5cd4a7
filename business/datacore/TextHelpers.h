#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace Corbalt::modCorbalt {

// A two-dimensional table of texts indexed (column, row) from 0, dimensioned as its callers do:
// the last column and the last row are spare.
class TextTable
{
public:
    TextTable(int columnUpperBound, int rowUpperBound);

    int ColumnUpperBound() const { return m_columns - 1; }
    int RowUpperBound() const { return m_rows - 1; }
    QString &operator()(int column, int row) { return m_cells[index(column, row)]; }
    const QString &operator()(int column, int row) const { return m_cells[index(column, row)]; }

private:
    std::size_t index(int column, int row) const;

    int m_columns; // count, including the spare column
    int m_rows;    // count, including the spare row
    std::vector<QString> m_cells;
};

// Orders the data rows on one column by character codes; the spare row and column stay put.
void SortArray2D(TextTable &aData, int iSortColumn);

// Puts English day and month names in place of Spanish ones, so dates of Spanish feed pages read.
QString SpanishDateToEnglish(const QString &sText);

} // namespace Corbalt::modCorbalt
