#pragma once

#include <QList>
#include <QString>

namespace Corbalt::Platform {

class DataGrid;
class Recordset;

// One filled cell of a grid's filter row with the recordset field under it.
struct GridFilterCell
{
    QString field;
    int type = 0; // Field::Type(): 2 integer, 7 date, 8 text ...
    QString text; // as typed
};

// The recordset filter text of a grid's filter row. The text is read by the recordset's own
// filter in memory; nothing typed reaches the database.
struct GridFilter
{
    enum class Outcome { Filter, DateColumn, NotWholeNumber, Unreadable };
    Outcome outcome = Outcome::Filter;
    QString text; // empty: no filter
};

// Text columns match values that begin with the typed text (a quote is doubled); an integer
// column takes a whole number only, compared for equality; a date column cannot be filtered.
// Clauses are joined with AND in column order.
GridFilter BuildGridFilter(const QList<GridFilterCell> &cells);

// The filled filter cells of the grid, each with its recordset field (by the column's position).
QList<GridFilterCell> FilledFilterCells(const DataGrid &grid, const Recordset &rst);

// Filters rst in memory by the grid's filter row. When nothing matches, every row shows again
// and the typed texts stay. Answers Filter when the filter stands; otherwise why it was refused
// (a date column, a text in a number column, or a filter the recordset cannot read), and
// the caller says so and clears the row.
GridFilter::Outcome ApplyGridFilter(const DataGrid &grid, Recordset &rst);

// The grid's filter row emptied and the recordset's filter removed, so that every row shows.
void ClearGridFilter(DataGrid &grid, Recordset &rst);

// A heading click's sort: descending when the current sort text holds "Asc" anywhere (whatever
// column it named), else ascending.
QString ToggledSort(const QString &currentSort, const QString &field);

// A heading click: the rows sorted by field (ToggledSort), the grid refreshed and the heading's
// arrow showing the order. Answers the sort; a sort the recordset refuses raises as SetSort does.
QString SortGridByHeading(DataGrid &grid, Recordset &rst, int column, const QString &field);

} // namespace Corbalt::Platform
