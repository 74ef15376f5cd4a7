/*
 * Free functions shared by the maintenance screens: message boxes, reading keys and flags from
 * rows, keeping a filter over a reload, and building, sorting and sizing grids. They keep no state
 * between calls and work on the recordsets and widgets they are given. A filter makes a round
 * trip: FilterOf takes it before the reload and ApplyFilter puts it on the rows read afterwards.
 * Lookups report a miss by value, 0 for a row position and -1 for a column index, so callers test
 * the result instead of catching an error.
 */
#include "app/reference/MaintenanceHelpers.h"

#include "app/screenkit/MessageTexts.h"
#include "app/screenkit/ScopedGuards.h"
#include "common/Conversion.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridFilter.h"
#include "platform/recordset/Recordset.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Corbalt::Reference {

void ShowCriticalError(const CorbaltError &e)
{
    Prompts().Show(QStringLiteral("The following error has occurred:") + ScreenKit::kCrLf + ScreenKit::kCrLf +
                       e.Description(),
                   MsgBox::Critical, QStringLiteral("Error: %1").arg(static_cast<qint32>(e.Number())));
}

bool ConfirmDelete(const std::function<QString()> &question)
{
    QString text;
    try {
        text = question();
    } catch (const CorbaltError &e) {
        ShowCriticalError(e);
        return false;
    }
    // Any answer other than Yes counts as a refusal.
    return Prompts().Show(text, MsgBox::YesNo | MsgBox::Exclamation, QStringLiteral("Warning")) == MsgBox::Yes;
}

bool IsEditable(const QVariant &value)
{
    if (Variant::IsNull(value) || Variant::IsEmpty(value))
        return false;
    return Conv::Val(Variant::Text(value)) == 1.0;
}

qint32 KeyValue(const QVariant &value)
{
    if (Variant::IsNull(value) || Variant::IsEmpty(value))
        return 0;
    // The cast drops a fraction, so 12.7 gives 12.
    return static_cast<qint32>(Conv::Val(Variant::Text(value)));
}

RowsFilter FilterOf(const Platform::Recordset &rst)
{
    RowsFilter filter;
    if (!rst.IsOpen())
        return filter;
    filter.conditions = rst.Conditions();
    // The text is read only when there are no conditions, so at most one of the two is filled, and
    // ApplyFilter sets the same kind again.
    if (filter.conditions.isEmpty())
        filter.text = rst.Filter();
    return filter;
}

// An empty filter sets nothing; it does not clear one that the recordset already has.
void ApplyFilter(Platform::Recordset &rst, const RowsFilter &filter)
{
    if (!filter.conditions.isEmpty())
        rst.SetFilter(filter.conditions);
    else if (!filter.text.isEmpty())
        rst.SetFilter(filter.text);
}

int FindForward(const Platform::Recordset &rst, const QString &column, qint32 key)
{
    if (!rst.IsOpen() || rst.RecordCount() == 0)
        return 0;
    int column_ = -1;
    for (int i = 0; i < rst.FieldCount(); ++i) {
        if (rst.Field(i).Name().compare(column, Qt::CaseInsensitive) == 0) {
            column_ = i;
            break;
        }
    }
    if (column_ < 0)
        return 0;
    // A position of 0 or less means no current row, and the search starts at the first. With keys
    // 5, 8, 5 and the second row current, key 5 is found at 3, not at 1; rows before the current
    // one are not searched.
    const int from = rst.AbsolutePosition() > 0 ? rst.AbsolutePosition() : 1;
    for (int position = from; position <= rst.RecordCount(); ++position) {
        // KeyValue turns an empty value into 0, so a search for key 0 would stop at the first row
        // without a key.
        if (KeyValue(rst.ValueAt(position, column_)) == key)
            return position;
    }
    return 0;
}

void SortGridByColumn(Platform::DataGrid *grid, Platform::Recordset &rst, int column, bool &loading,
                      const std::function<void()> &format)
{
    try {
        if (!rst.IsOpen() || column < 0 || column >= rst.FieldCount())
            return;
        // The caption serves as the name to sort by, so it must match a field. LeftColumn sees to
        // that by using the field name as the caption.
        const QString sort = Platform::ToggledSort(rst.Sort(), grid->ColumnCaption(column));
        ScreenKit::FlagGuard guard(loading);
        rst.SetSort(sort);
        grid->Refresh();
        grid->view()->scrollToTop();
        // The caller's layout step runs last, after the refresh, and still under the loading flag.
        format();
    } catch (const CorbaltError &) {
        // The rows keep their order.
    }
}

Platform::GridColumn LeftColumn(const QString &field, int widthTwips, bool hidden)
{
    Platform::GridColumn column;
    column.field = field;
    column.caption = field;
    column.widthTwips = widthTwips;
    column.hidden = hidden;
    column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    column.headAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    column.readOnly = true;
    return column;
}

int ColumnIndex(const Platform::Recordset &rst, const QString &name)
{
    for (int i = 0; i < rst.FieldCount(); ++i)
        if (rst.Field(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant CurrentValue(const Platform::DataGrid *grid, const Platform::Recordset &rst, const QString &column)
{
    try {
        // The column is looked up before the read, so an unknown name gives an empty value without
        // reaching Value.
        if (!rst.IsOpen() || grid->RowCount() == 0 || rst.IsEOF() || rst.IsBOF() || ColumnIndex(rst, column) < 0)
            return {};
        return rst.Value(column);
    } catch (const CorbaltError &) {
        return {};
    }
}

void FitColumns(Platform::DataGrid *grid, int lastColumn)
{
    for (int column = 0; column < grid->ColumnCount(); ++column)
        if (grid->ColumnVisible(column))
            grid->FitColumnToContents(column);
    // Visible columns after lastColumn are taken off again: a fitting width of 600 with two such
    // columns of 80 and 70 leaves 450. With -1 nothing is taken off.
    int width = grid->FittingWidth();
    if (lastColumn >= 0) {
        for (int column = lastColumn + 1; column < grid->ColumnCount(); ++column)
            if (grid->ColumnVisible(column))
                width -= grid->view()->columnWidth(column);
    }
    // The minimum only grows; a narrower fit on a later call leaves the wider one in place.
    grid->setMinimumWidth(std::max(grid->minimumWidth(), width));
    // A frame with a design width of its own would hold to it and cut the grid: it widens too.
    for (QWidget *up = grid->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        // The layout must forget its cached sizes first, or the size hint below would not count
        // the grid's new minimum.
        if (QLayout *layout = up->layout())
            layout->invalidate();
        const int least = up->minimumSizeHint().width();
        // A parent set to 500 that now needs 620 becomes 620. One with no minimum of its own is
        // left to its layout, and the walk stops before the window itself.
        if (up->minimumWidth() > 0 && up->minimumWidth() < least)
            up->setMinimumWidth(least);
    }
}

// The name ends each object name: "Team" gives fraTeam, tlbTeam, grdTeam, fraNoTeam and lblNoTeam.
// The widgets belong to the box through Qt's parent links, so the returned pointers own nothing.
GridSide BuildGridSide(QWidget *parent, const QString &caption, const QString &name, const QString &noRecords)
{
    auto *outer = new QGroupBox(caption, parent);
    outer->setObjectName(QStringLiteral("fra") + name);
    auto *layout = new QVBoxLayout(outer);
    auto *toolbar = new QToolBar(outer);
    toolbar->setObjectName(QStringLiteral("tlb") + name);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(toolbar);
    auto *grid = new Platform::DataGrid(outer);
    grid->setObjectName(QStringLiteral("grd") + name);
    grid->SetFilterBarVisible(false);
    grid->view()->horizontalHeader()->setSectionsClickable(true);
    grid->view()->horizontalHeader()->setSectionsMovable(false);
    QSizePolicy keep = grid->sizePolicy();
    // The frame that stands in for an empty grid covers the grid's place.
    keep.setRetainSizeWhenHidden(true);
    grid->setSizePolicy(keep);
    layout->addWidget(grid, 1);
    // This frame is a child of the box but not part of its layout, so its place and size have to
    // be set by the code that shows it.
    auto *frame = new QWidget(outer);
    frame->setObjectName(QStringLiteral("fraNo") + name);
    auto *label = new QLabel(noRecords, frame);
    label->setObjectName(QStringLiteral("lblNo") + name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette grey = label->palette();
    // The disabled text colour is used for all states, so the label looks grey while it stays
    // enabled.
    grey.setColor(QPalette::WindowText, grey.color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(grey);
    frame->setVisible(false);
    return {outer, toolbar, grid, frame, label};
}

} // namespace Corbalt::Reference
