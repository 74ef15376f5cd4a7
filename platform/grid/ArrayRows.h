#pragma once

#include <QList>
#include <QString>

namespace Corbalt::Platform {

// The rows of a dialog's grid kept in memory: rows 0 to n - 1 by columns 0 to c - 1 of text
// cells. A cell out of range raises 9 "Subscript out of range".
//
// Sort and Find compare cells as text in one collation, so a search finds what the sort put
// before it; without regard to case unless asked (the team search completes "bo" to "Boston").
class ArrayRows
{
public:
    ArrayRows() = default;
    ArrayRows(int rows, int columns) { ReDim(rows, columns); }

    // Every cell empty.
    void ReDim(int rows, int columns);
    int RowCount() const { return m_rows; }
    int ColumnCount() const { return m_columns; }

    QString Value(int row, int column) const;
    void SetValue(int row, int column, const QString &text);

    // Ascending on one column; rows of equal text keep their order, so the first of a team
    // that plays twice stays the first.
    void Sort(int column, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
    // In rows sorted on the column: the first row whose cell is not less than the text; -1 when
    // the text sorts after every row.
    int Find(int column, const QString &text, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

private:
    qsizetype at(int row, int column) const;

    int m_rows = 0;
    int m_columns = 0;
    QList<QString> m_cells; // row after row
};

} // namespace Corbalt::Platform
