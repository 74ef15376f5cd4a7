/*
 * Turns the texts of a grid's filter row into the recordset's filter expression, and a click on a
 * heading into its sort. ApplyGridFilter collects the filled cells, has BuildGridFilter join them
 * into one expression and sets it on the recordset. It leaves the grid as it is, so its caller has
 * to refresh; clearing and sorting refresh the grid themselves.
 */
#include "platform/grid/GridFilter.h"

#include "common/CorbaltError.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Recordset.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

namespace Corbalt::Platform {

namespace {
constexpr int kIntegerType = 2;
constexpr int kDateType = 7;
} // namespace

// The first cell that cannot be used ends the build with its outcome and an empty text, so no
// partial filter comes out. Blank cells add no clause.
GridFilter BuildGridFilter(const QList<GridFilterCell> &cells)
{
    // Nine digits at most, so a number that passes also fits 32 bits.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    GridFilter result;
    QStringList clauses;
    for (const GridFilterCell &cell : cells) {
        const QString typed = cell.text.trimmed();
        if (typed.isEmpty())
            continue;
        const QString column = QStringLiteral("[") + cell.field + QStringLiteral("]");
        if (cell.type == kDateType)
            return {GridFilter::Outcome::DateColumn, QString()};
        if (cell.type == kIntegerType) {
            // A number only: anything else would be read as more of the filter's own language.
            if (!wholeNumber.match(typed).hasMatch())
                return {GridFilter::Outcome::NotWholeNumber, QString()};
            // Writing the parsed number back normalises it: "+007" gives "= 7".
            clauses << column + QStringLiteral(" = ") + QString::number(typed.toLongLong());
        } else {
            // The text goes in untrimmed, so blanks typed around it are part of the search.
            // Doubled quotes keep it inside the literal: O'B on Name gives [Name] LIKE 'O''B%'.
            QString quoted = cell.text;
            quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
            clauses << column + QStringLiteral(" LIKE '") + quoted + QStringLiteral("%'");
        }
    }
    result.text = clauses.join(QStringLiteral(" AND "));
    return result;
}

QList<GridFilterCell> FilledFilterCells(const DataGrid &grid, const Recordset &rst)
{
    QList<GridFilterCell> cells;
    const QList<Field> fields = rst.Fields();
    // Grid column c is paired with recordset field c, and the loop stops at the shorter of the
    // two.
    for (int c = 0; c < grid.ColumnCount() && c < fields.size(); ++c) {
        const QString text = grid.FilterText(c);
        if (!text.trimmed().isEmpty())
            cells.append({fields.at(c).Name(), fields.at(c).Type(), text});
    }
    return cells;
}

GridFilter::Outcome ApplyGridFilter(const DataGrid &grid, Recordset &rst)
{
    const GridFilter filter = BuildGridFilter(FilledFilterCells(grid, rst));
    if (filter.outcome != GridFilter::Outcome::Filter)
        return filter.outcome;
    try {
        rst.SetFilter(filter.text);
        // A filter that matches no row is taken off again, so all rows show; the outcome is still
        // Filter.
        if (rst.RecordCount() == 0)
            rst.SetFilter(QString());
    } catch (const CorbaltError &) {
        return GridFilter::Outcome::Unreadable;
    }
    return GridFilter::Outcome::Filter;
}

void ClearGridFilter(DataGrid &grid, Recordset &rst)
{
    for (int c = 0; c < grid.ColumnCount(); ++c)
        grid.SetFilterText(c, QString());
    rst.SetFilter(QString());
    grid.Refresh();
}

// Only the direction in the current sort counts, not its field: "[Name] Asc" leads to Desc, while
// "[Name] Desc" or an empty sort leads to Asc.
QString ToggledSort(const QString &currentSort, const QString &field)
{
    const bool descending = currentSort.contains(QLatin1String("Asc"));
    return QStringLiteral("[") + field + (descending ? QStringLiteral("] Desc") : QStringLiteral("] Asc"));
}

QString SortGridByHeading(DataGrid &grid, Recordset &rst, int column, const QString &field)
{
    const QString sort = ToggledSort(rst.Sort(), field);
    rst.SetSort(sort);
    grid.Refresh();
    QHeaderView *header = grid.view()->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, sort.endsWith(QLatin1String("Desc")) ? Qt::DescendingOrder : Qt::AscendingOrder);
    return sort;
}

} // namespace Corbalt::Platform
