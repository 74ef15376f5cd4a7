#pragma once

#include "common/CorbaltError.h"
#include "platform/grid/GridLayout.h"
#include "platform/recordset/FilterConditions.h"

#include <QString>
#include <QVariant>

#include <functional>

class QGroupBox;
class QLabel;
class QToolBar;
class QWidget;

namespace Corbalt::Platform {
class DataGrid;
class Recordset;
}

namespace Corbalt::Reference {

// The maintenance screens' box for a failure that ends an operation: critical icon, "The
// following error has occurred:", an empty line and the description, titled "Error: <number>".
void ShowCriticalError(const CorbaltError &e);

// The maintenance screens' delete question (title "Warning", Yes and No, exclamation icon) in
// the words `question` reads from the book: what goes of the wagers leads. True on Yes; false on
// No, or when the words could not be read (the failure shown).
bool ConfirmDelete(const std::function<QString()> &question);

// An Editable column counts only when its text reads as the number 1; Null, blank and any
// other number make the row fixed.
bool IsEditable(const QVariant &value);

// A key read from a row as text and taken by Val; an empty or missing value gives 0.
qint32 KeyValue(const QVariant &value);

// The filter in force on a recordset, kept over a reload: the grid's conditions when it has
// them, else the filter text. Both run on the loaded rows, never as SQL.
struct RowsFilter
{
    QString text;
    Platform::FilterConditions conditions;

    bool IsEmpty() const { return text.isEmpty() && conditions.isEmpty(); }
};
RowsFilter FilterOf(const Platform::Recordset &rst);
void ApplyFilter(Platform::Recordset &rst, const RowsFilter &filter);

// The 1-based position of the first row at or after the recordset's current row whose column
// holds the key; 0 when none does (the caller then leaves its grid where it is).
int FindForward(const Platform::Recordset &rst, const QString &column, qint32 key);

// A read-only column of the given width (twips; 0 for the grid's own), caption and text
// left-aligned.
Platform::GridColumn LeftColumn(const QString &field, int widthTwips, bool hidden);

// The index of the recordset's field by name, compared without case; -1 when it has none.
int ColumnIndex(const Platform::Recordset &rst, const QString &name);

// The column's value on the recordset's current row; empty when the grid shows no rows, the
// recordset is not on a row or has no such column, or the read fails.
QVariant CurrentValue(const Platform::DataGrid *grid, const Platform::Recordset &rst, const QString &column);

// The widths are the least: a caption or value that needs more is not cut. The grid is wide
// enough for its shown columns up to lastColumn (every one by default); the ones after it may lie
// past its edge.
void FitColumns(Platform::DataGrid *grid, int lastColumn = -1);

// One half of a two-list screen: a framed box with its toolbar over its grid, and the bold grey
// text that stands in the grid's place when it has no rows (hidden until then).
struct GridSide
{
    QGroupBox *box = nullptr;
    QToolBar *toolbar = nullptr;
    Platform::DataGrid *grid = nullptr;
    QWidget *noRecordsFrame = nullptr;
    QLabel *noRecordsLabel = nullptr;
};
GridSide BuildGridSide(QWidget *parent, const QString &caption, const QString &name, const QString &noRecords);

// A heading click: the rows sorted by the column's caption, the other way round on a second
// click, the grid back at its top and its layout done again by format. The loading flag is held
// meanwhile so that the moves fire nothing. A sort that fails leaves the rows in their order.
void SortGridByColumn(Platform::DataGrid *grid, Platform::Recordset &rst, int column, bool &loading,
                      const std::function<void()> &format);

} // namespace Corbalt::Reference
