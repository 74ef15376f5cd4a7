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
    enum class Outcome { Filter, DateColumn, NotWholeNumber };
    Outcome outcome = Outcome::Filter;
    QString text; // empty: no filter
};

// Text columns match values that begin with the typed text (a quote is doubled); an integer
// column takes a whole number only, compared for equality; a date column cannot be filtered.
// Clauses are joined with AND in column order.
GridFilter BuildGridFilter(const QList<GridFilterCell> &cells);

// The filled filter cells of the grid, each with its recordset field (by the column's position).
QList<GridFilterCell> FilledFilterCells(const DataGrid &grid, const Recordset &rst);

// A heading click's sort: descending when the current sort text holds "Asc" anywhere (whatever
// column it named), else ascending.
QString ToggledSort(const QString &currentSort, const QString &field);

} // namespace Corbalt::Platform
