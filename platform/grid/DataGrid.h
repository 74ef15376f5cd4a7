#pragma once

#include "platform/grid/RecordsetModel.h"

#include <QList>
#include <QTableView>
#include <QWidget>

class QLineEdit;

namespace Corbalt::Platform {

// The grid error of a bookmark or row that names no row.
inline constexpr std::uint32_t kGridInvalidBookmark = 6149;

// The screens' data grid: a table view over a recordset with a filter row above its columns.
// The grid's current row and the recordset's cursor move together; a bookmark is the row's
// 1-based position in the recordset. The filter row only holds texts: a screen turns them into
// the recordset's Filter when FilterChange is signalled.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    RecordsetModel *model() const { return m_model; }
    void SetRecordset(const Recordset &rst);
    void Refresh(); // after the recordset's rows, filter or sort changed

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

signals:
    // The user changed a text of the filter row.
    void FilterChange();

private:
    void rebuildFilterRow();
    void placeFilterEdits();
    void followCurrentRow();
    static void refuse(const QString &what);

    RecordsetModel *m_model;
    QTableView *m_view;
    QWidget *m_filterBar;
    QList<QLineEdit *> m_filters;
};

} // namespace Corbalt::Platform
