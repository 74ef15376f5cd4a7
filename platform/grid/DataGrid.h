#pragma once

#include "platform/grid/ArrayModel.h"
#include "platform/grid/ArrayRows.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/RecordsetModel.h"

#include <QList>
#include <QTableView>
#include <QWidget>

class QLineEdit;

namespace Corbalt::Platform {

class GridDelegate;

// The grid error of a bookmark or row that names no row.
inline constexpr std::uint32_t kGridInvalidBookmark = 6149;

// What a click selects.
enum class GridSelection : quint8 { Rows, Columns };

// The screens' data grid: a table view over a recordset with a filter row above its columns.
// The grid's current row and the recordset's cursor move together; a bookmark is the row's
// 1-based position in the recordset. The filter row only holds texts: a screen turns them into
// the recordset's Filter when FilterChange is signalled.
//
// A grid is read-only until a screen makes it editable; its column layout (captions, widths,
// formats, editors, frozen columns, row colours) is optional, and what it leaves out shows as
// the recordset gives it.
//
// In array mode the grid shows a dialog's row store instead (SetArray, then ReBind after the
// store changed); it is read-only and has no filter row, frozen columns or bookmarks by key.
// The column members by position (captions, widths, alignment ...) serve both modes.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    QTableView *view() const { return m_view; }
    RecordsetModel *model() const { return m_model; }
    // Back to recordset mode when the grid showed an array.
    void SetRecordset(const Recordset &rst);

    // Array mode over a row store (not owned; it must outlive the binding, or be unbound with
    // null first). The grid shows the rows as they are now and at each ReBind.
    void SetArray(const ArrayRows *rows);
    void ReBind();
    bool ArrayMode() const { return m_arrayMode; }
    ArrayModel *arrayModel() const { return m_array; }
    // After the recordset's rows, filter or sort changed. With a key column, the grid stays on
    // the row of the current key while that row is still there; otherwise it goes to the
    // recordset's current row.
    void Refresh();
    // The find after a requery: goes to the first row whose field reads as the value's text
    // (as "[Wager ID] = '12'" finds it) and brings it into sight; -1, the current row kept, when
    // none does or the field is not there.
    int FindFirst(const QString &field, const QVariant &value);
    // Brings the current row into sight.
    void ShowCurrentRow();

    int RowCount() const;
    int ColumnCount() const;

    // The current row relative to the first row in sight (0 is the top one).
    int Row() const;
    void SetRow(int row); // a row out of sight or past the last raises kGridInvalidBookmark

    QVariant Bookmark() const; // Null when no row is current
    void SetBookmark(const QVariant &bookmark); // a bookmark that names no row raises kGridInvalidBookmark

    QString FilterText(int column) const;
    void SetFilterText(int column, const QString &text); // does not signal FilterChange
    bool FilterBarVisible() const;
    void SetFilterBarVisible(bool visible);

    // Columns by position (0-based), in either mode. Widths are twips; a column out of range is
    // left alone (reads give the empty answer).
    QString ColumnCaption(int column) const;
    void SetColumnCaption(int column, const QString &caption);
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int twips);
    void AutoSizeColumn(int column);
    bool ColumnVisible(int column) const;
    void SetColumnVisible(int column, bool visible);
    // The visible columns' positions in the order the screen shows them (a screen may move a
    // column beside another): what an export or a print writes, left to right.
    QList<int> ShownColumns() const;
    Qt::Alignment ColumnAlignment(int column) const;
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment ColumnHeadAlignment(int column) const;
    void SetColumnHeadAlignment(int column, Qt::Alignment alignment);
    QString ColumnNumberFormat(int column) const;
    void SetColumnNumberFormat(int column, const QString &format);
    // Widens a shown column whose caption or cells need more room than it has.
    void FitColumnToContents(int column);
    // Pixels the grid needs to show its shown columns beside a vertical scroll bar.
    int FittingWidth() const;
    // Whether the grid asks its window for the room to show every shown column at its width
    // (FittingWidth as its width hint); off, the usual hint of a widget.
    void SetWidthHintFromColumns(bool fromColumns);
    QSize sizeHint() const override;
    // The column's text in the current row; empty when no row is current.
    QString ColumnText(int column) const;

    // Lines of the column captions (they wrap onto them).
    int HeadLines() const { return m_headLines; }
    void SetHeadLines(int lines);
    // Twips; the least height a row gets: a row is never lower than the lines of text that
    // height was made for, in the grid's font.
    double RowHeight() const { return m_rowHeightTwips; }
    void SetRowHeight(double twips);
    double FontSize() const;
    void SetFontSize(double points);

    // The current row counted from the first row (0-based); -1 when none. Setting it raises
    // RowColChange; a row out of range raises kGridInvalidBookmark.
    int CurrentRow() const;
    void SetCurrentRow(int row);

    const GridLayout &Layout() const { return m_model->Layout(); }
    void SetLayout(const GridLayout &layout);
    // The view over the frozen columns; null when no column is frozen.
    QTableView *frozenView() const { return m_frozen; }

    bool Editable() const { return m_model->Editable(); }
    void SetEditable(bool editable);

    QString KeyColumn() const { return m_keyColumn; }
    void SetKeyColumn(const QString &field);

    GridSelection Selection() const { return m_selection; }
    void SetSelection(GridSelection selection);
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool multiSelect);
    QList<int> SelectedRows() const;    // 0-based, in order
    QList<int> SelectedColumns() const; // 0-based, in order

signals:
    // The user changed a text of the filter row.
    void FilterChange();
    // An edit was refused with the recordset layer's error; the cell kept its value.
    void EditRefused(int row, int column, quint32 number, const QString &message);
    // A mouse button pressed in the rows' area, before the current row follows it.
    void Click();
    void DblClick();
    // The current cell moved; the row and column it left (-1 when none was current).
    void RowColChange(int lastRow, int lastColumn);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildFilterRow();
    void placeFilterEdits();
    void followCurrentRow();
    void rememberCurrentKey();
    bool placeOnKey(const QVariant &key);
    void applyViewLayout();
    void applySelection(QTableView *view) const;
    void syncFrozen();
    void placeFrozen();
    int frozenCount() const;
    static void refuse(const QString &what);
    QAbstractItemModel *shown() const;
    void showModel(QAbstractItemModel *model);
    void connectSelection();
    GridColumn columnLayout(int column) const;
    void setColumnLayout(const GridColumn &look);
    ArrayColumn arrayColumn(int column) const { return m_array->Column(column); }
    void setArrayColumn(int column, const ArrayColumn &look);
    int columnWidthFor(int widthTwips, const QString &caption) const;
    // A column's look changed or read the same way in either mode: the array's look and the
    // layout's column name their members alike.
    template <typename Change>
    void changeColumn(int column, Change change)
    {
        if (m_arrayMode) {
            ArrayColumn look = arrayColumn(column);
            change(look);
            setArrayColumn(column, look);
        } else {
            GridColumn look = columnLayout(column);
            change(look);
            setColumnLayout(look);
        }
    }
    template <typename Read>
    auto readColumn(int column, Read read) const
    {
        return m_arrayMode ? read(arrayColumn(column)) : read(columnLayout(column));
    }
    void applyHeadLines();
    void applyRowHeight();

    RecordsetModel *m_model;
    QTableView *m_view;
    GridDelegate *m_delegate;
    QTableView *m_frozen = nullptr; // child of m_view while columns are frozen
    QWidget *m_filterBar;
    QList<QLineEdit *> m_filters;
    QString m_keyColumn;
    QVariant m_currentKey; // of the row current when the grid last moved
    GridSelection m_selection = GridSelection::Rows;
    bool m_multiSelect = false;
    ArrayModel *m_array;
    bool m_arrayMode = false;
    bool m_widthHintFromColumns = false;
    int m_headLines = 1;
    double m_rowHeightTwips = 0; // 0: the view's own
};

// Puts the grid back on a saved row; a bookmark the grid refuses is tried one lower, down to
// the first row. Never raises.
void RestoreGridPosition(DataGrid &grid, const QVariant &bookmark, int row);

} // namespace Corbalt::Platform
