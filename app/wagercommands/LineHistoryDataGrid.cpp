/*
 * Puts the line history's grid interface on top of a data grid by handing each call on to it. The
 * adapter keeps no state beyond the reference, so the data grid must outlive it. Column numbers,
 * twips and formats go through as they come; only alignments are translated, by one helper.
 */
#include "app/wagercommands/LineHistoryDataGrid.h"

#include "platform/grid/DataGrid.h"

namespace Corbalt::WagerCommands {

namespace {

Qt::Alignment qtAlignment(LineHistoryGrid::Alignment alignment)
{
    // Whatever is not Centre becomes left. Vertical centring is joined to both, since a Qt
    // alignment carries the two directions in one value.
    return (alignment == LineHistoryGrid::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

void LineHistoryDataGrid::SetDataSource(const Platform::Recordset &rst) { m_grid.SetRecordset(rst); }
void LineHistoryDataGrid::SetHeadLines(int lines) { m_grid.SetHeadLines(lines); }
int LineHistoryDataGrid::ColumnCount() const { return m_grid.ColumnCount(); }
QString LineHistoryDataGrid::Caption(int column) const { return m_grid.ColumnCaption(column); }
void LineHistoryDataGrid::AutoSize(int column) { m_grid.AutoSizeColumn(column); }
void LineHistoryDataGrid::SetWidth(int column, int twips) { m_grid.SetColumnWidth(column, twips); }

void LineHistoryDataGrid::SetAlignment(int column, Alignment alignment)
{
    m_grid.SetColumnAlignment(column, qtAlignment(alignment));
}

void LineHistoryDataGrid::SetHeadAlignment(int column, Alignment alignment)
{
    m_grid.SetColumnHeadAlignment(column, qtAlignment(alignment));
}

void LineHistoryDataGrid::SetNumberFormat(int column, const QString &format)
{
    m_grid.SetColumnNumberFormat(column, format);
}

void LineHistoryDataGrid::SetVisible(int column, bool visible) { m_grid.SetColumnVisible(column, visible); }

} // namespace Corbalt::WagerCommands
