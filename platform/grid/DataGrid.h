#pragma once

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
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    QTableView *view() const { return m_view; }
    RecordsetModel *model() const { return m_model; }
    void SetRecordset(const Recordset &rst);
    // After the recordset's rows, filter or sort changed. With a key column, the grid stays on
    // the row of the current key while that row is still there; otherwise it goes to the
    // recordset's current row.
    void Refresh();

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
};

} // namespace Corbalt::Platform
