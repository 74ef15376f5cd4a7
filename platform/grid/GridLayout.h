#pragma once

#include "platform/recordset/Recordset.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class QWidget;

namespace Corbalt::Platform {

// How a cell of a column is edited.
enum class GridEditor : quint8 {
    Text,       // a text box; the recordset converts what is typed
    List,       // a combo box of fixed texts, each its own value
    LookupList, // a combo box of (value, text) pairs: the cell shows the text, the column holds the value
    Check,      // a check box on a flag or boolean column
    Custom,     // the column's GridCustomEditor
};

// An editor a screen brings (a lookup box, a date box) without the grid knowing its type.
struct GridCustomEditor
{
    std::function<QWidget *(QWidget *parent)> create;
    std::function<void(QWidget *editor, const QVariant &value)> setValue;
    std::function<QVariant(const QWidget *editor)> value;
};

// The look and editing of one recordset column, named by its field (without regard to case).
// What is left at its default stays as the grid shows any column.
struct GridColumn
{
    QString field;
    QString caption;    // empty: the field's name
    int widthTwips = 0; // 0: the view's own width
    bool hidden = false;
    bool readOnly = false;
    Qt::Alignment alignment = {}; // none: the view's own
    Qt::Alignment headAlignment = {}; // of the caption; none: the view's own
    QString format;               // a Conv::Format pattern for the cell's text ("#,##0.00", "m/d/yyyy")
    GridEditor editor = GridEditor::Text;
    QStringList items;                          // List
    QList<std::pair<QVariant, QString>> lookup; // LookupList
    GridCustomEditor custom;                    // Custom
};

// A row's colours; an invalid colour leaves the view's own.
struct GridRowColours
{
    QColor fore;
    QColor back;
};

// One row of the grid as a colour rule sees it: values by field name or column, read without
// moving the recordset's cursor.
class GridRow
{
public:
    GridRow(const Recordset &rst, const QHash<QString, int> &columns, int position)
        : m_rst(rst)
        , m_columns(columns)
        , m_position(position)
    {
    }

    int Position() const { return m_position; } // 1-based, as a bookmark
    QVariant Value(int column) const { return m_rst.ValueAt(m_position, column); }
    // Empty when the recordset has no such column.
    QVariant Value(const QString &field) const
    {
        const int column = m_columns.value(field.toLower(), -1);
        return column < 0 ? QVariant() : Value(column);
    }

private:
    const Recordset &m_rst;               // not owned
    const QHash<QString, int> &m_columns; // lower-case name -> column; not owned
    int m_position;
};

// The grid's column layout. frozenColumns: the first N columns of the recordset (a hidden one
// among them stays hidden) stay in sight when the grid scrolls sideways.
struct GridLayout
{
    QList<GridColumn> columns;
    int frozenColumns = 0;
    int headLines = 1; // captions wrap onto this many lines
    std::function<GridRowColours(const GridRow &row)> rowColours;
    // The text colour of one cell by its field, drawn normally or highlighted (the current or a
    // selected row); an invalid colour leaves the row's colour or the view's own.
    std::function<QColor(const GridRow &row, const QString &field, bool highlighted)> cellColours;
};

} // namespace Corbalt::Platform
