#pragma once

#include "business/games/LineHistoryGrid.h"

namespace Corbalt::Platform {
class DataGrid;
}

namespace Corbalt::WagerCommands {

// The line history window's grid as the lines collection fills it: a data grid in recordset
// mode, its columns found by caption and laid out by position.
class LineHistoryDataGrid final : public LineHistoryGrid
{
public:
    explicit LineHistoryDataGrid(Platform::DataGrid &grid) : m_grid(grid) {}

    void SetDataSource(const Platform::Recordset &rst) override;
    void SetHeadLines(int lines) override;
    int ColumnCount() const override;
    QString Caption(int column) const override;
    void AutoSize(int column) override;
    void SetWidth(int column, int twips) override;
    void SetAlignment(int column, Alignment alignment) override;
    void SetHeadAlignment(int column, Alignment alignment) override;
    void SetNumberFormat(int column, const QString &format) override;
    void SetVisible(int column, bool visible) override;

private:
    Platform::DataGrid &m_grid; // not owned
};

} // namespace Corbalt::WagerCommands
