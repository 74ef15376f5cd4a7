#pragma once

#include "platform/grid/GridLayout.h"
#include "platform/recordset/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVariant>

namespace Corbalt::Platform {

// The rows of a recordset (those its filter passes, in its sort order) for a view. Cells are
// read from the recordset when the view asks, never copied, and without moving its cursor; a
// screen that changes the recordset's rows, filter or sort calls Refresh.
//
// When editable, a cell is written through the recordset: the cursor moves to the row, the field
// takes the value with the layer's checks and conversions, and Update writes it. A value the
// column cannot hold, or a write the database refuses, leaves the cell as it was and is
// signalled with the layer's error.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordsetModel(QObject *parent = nullptr);

    const Recordset &recordset() const { return m_rst; }
    Recordset &recordset() { return m_rst; }
    void SetRecordset(const Recordset &rst);
    void Refresh();

    const GridLayout &Layout() const { return m_layout; }
    void SetLayout(const GridLayout &layout);
    // The layout of a column, or null when the layout does not name it.
    const GridColumn *ColumnLayout(int column) const;
    int ColumnIndex(const QString &field) const; // without regard to case; -1 when absent
    const QStringList &ColumnNames() const { return m_columns; }

    bool Editable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }

    // The first row (0-based) whose column holds value, -1 when none does; the row at hint is
    // tried first.
    int FindRow(int column, const QVariant &value, int hint = -1) const;
    // The cell's text colour by the layout's cell rule; invalid when there is none.
    QColor CellColour(const QModelIndex &index, bool highlighted) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A value was refused (by the column's rules or by the database); the cell kept its value.
    void EditRefused(int row, int column, quint32 number, const QString &message);

private:
    bool readable(int row, int column) const;
    bool writable(int column) const;
    QVariant displayText(int column, const QVariant &value) const;
    const GridRowColours &rowColours(int row) const;
    bool unchanged(const QModelIndex &index, const QVariant &written) const;
    bool write(int row, int column, const QVariant &value);
    void placeCursor(int position);
    void applyLayout();

    Recordset m_rst;
    GridLayout m_layout;
    bool m_editable = false;
    // Read per Refresh: the columns' names, each one's layout entry (-1: none), the row count.
    QStringList m_columns;
    QList<int> m_layoutOf;
    QHash<QString, int> m_byName; // lower-case name -> first column of that name
    int m_rows = 0;
    // The colour rule runs once per row painted, not once per cell and role.
    mutable int m_coloursRow = -1;
    mutable GridRowColours m_colours;
};

} // namespace Corbalt::Platform
