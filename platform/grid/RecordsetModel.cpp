/*
 * Shows a recordset to Qt views as a table and writes single cells back through it. Refresh takes
 * a snapshot of the column names and row count, and applyLayout ties each column to its layout
 * entry; data then reads values live from the recordset by position. An edit enters through
 * setData, which checks it, compares it with the present value and hands it to write, which moves
 * the cursor, updates and puts the cursor back. Model rows count from 0 and recordset positions
 * from 1, hence the row + 1 in the reads.
 */
#include "platform/grid/RecordsetModel.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <QBrush>

namespace Corbalt::Platform {

RecordsetModel::RecordsetModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RecordsetModel::SetRecordset(const Recordset &rst)
{
    m_rst = rst;
    Refresh();
}

void RecordsetModel::Refresh()
{
    // A reset makes the views drop their current index and selection. The snapshot is rebuilt
    // between begin and end, so that no view reads a half-filled one.
    beginResetModel();
    m_columns.clear();
    m_byName.clear();
    m_rows = 0;
    // The colour cache is keyed by row number alone, so whatever may change a row's place or
    // values has to drop it.
    m_coloursRow = -1;
    if (m_rst.IsOpen()) {
        for (int c = 0; c < m_rst.FieldCount(); ++c) {
            m_columns << m_rst.Field(c).Name();
            const QString key = m_columns.last().toLower();
            // With columns ID, Name, id the name "id" leads to column 0; the third is reached by
            // its number only.
            if (!m_byName.contains(key))
                m_byName.insert(key, c);
        }
        m_rows = m_rst.RecordCount();
        // A Delete leaves no current row. The grid has always left the cursor on the first row
        // then (at the end when the deleted row was the last), as screens count on.
        if (m_rows > 0 && m_rst.AbsolutePosition() == kPositionUnknown) {
            // MoveLast gives the cursor a row to step off, and MoveNext then puts it past the end.
            if (m_rst.IsEOF()) {
                m_rst.MoveLast();
                m_rst.MoveNext();
            } else {
                m_rst.MoveFirst();
            }
        }
    }
    // Must follow the filling of m_columns. With a closed recordset there are no columns and the
    // table of layout entries becomes empty too.
    applyLayout();
    endResetModel();
}

void RecordsetModel::SetLayout(const GridLayout &layout)
{
    // Not a reset: the view keeps its current row, and with it the recordset's cursor.
    m_layout = layout;
    // The cached colours came from the old layout's rule.
    m_coloursRow = -1;
    applyLayout();
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    // Without rows or columns the corner index would be invalid, so nothing is announced.
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

void RecordsetModel::applyLayout()
{
    // Holds positions in m_layout.columns and so must be rebuilt when either list changes. Columns
    // PlayerID, Alias under a layout naming Alias, playerid give {1, 0}. The first entry naming a
    // column wins, and an entry naming no column is passed over.
    m_layoutOf = QList<int>(m_columns.size(), -1);
    for (int c = 0; c < m_columns.size(); ++c) {
        for (int k = 0; k < m_layout.columns.size(); ++k) {
            if (m_layout.columns.at(k).field.compare(m_columns.at(c), Qt::CaseInsensitive) == 0) {
                m_layoutOf[c] = k;
                break;
            }
        }
    }
}

const GridColumn *RecordsetModel::ColumnLayout(int column) const
{
    // The pointer returned below leads into m_layout and must not be kept across a SetLayout.
    if (column < 0 || column >= m_layoutOf.size() || m_layoutOf.at(column) < 0)
        return nullptr;
    return &m_layout.columns.at(m_layoutOf.at(column));
}

int RecordsetModel::ColumnIndex(const QString &field) const
{
    return m_byName.value(field.toLower(), -1);
}

int RecordsetModel::FindRow(int column, const QVariant &value, int hint) const
{
    // Asking for row 0 checks the column, the open recordset and the presence of a row in one go.
    if (!readable(0, column))
        return -1;
    const int rows = std::min(m_rows, m_rst.RecordCount());
    // A matching hint wins even when an earlier row matches: for A, B, B and the value B, hint 2
    // answers 2, no hint answers 1.
    if (hint >= 0 && hint < rows && m_rst.ValueAt(hint + 1, column) == value)
        return hint;
    for (int r = 0; r < rows; ++r) {
        if (m_rst.ValueAt(r + 1, column) == value)
            return r;
    }
    return -1;
}

// The row count and columns are those of the last Refresh; the recordset may have fewer since.
bool RecordsetModel::readable(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns.size() && m_rst.IsOpen() &&
           row < m_rst.RecordCount() && column < m_rst.FieldCount();
}

bool RecordsetModel::writable(int column) const
{
    const GridColumn *layout = ColumnLayout(column);
    return m_editable && !(layout && layout->readOnly);
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RecordsetModel::displayText(int column, const QVariant &value) const
{
    const GridColumn *layout = ColumnLayout(column);
    if (layout && layout->editor == GridEditor::Check)
        return {};
    // A value the list lacks falls through to the format and then to its plain text, so the cell
    // does not look empty.
    if (layout && layout->editor == GridEditor::LookupList) {
        for (const auto &[item, text] : layout->lookup) {
            if (item == value)
                return text;
        }
    }
    if (Variant::IsNull(value))
        return QString();
    if (layout && !layout->format.isEmpty()) {
        try {
            return Conv::Format(value, layout->format);
        } catch (const CorbaltError &) {
            // A value the pattern cannot take shows as it is.
        }
    }
    return Variant::Text(value);
}

const GridRowColours &RecordsetModel::rowColours(int row) const
{
    // The caller must have checked that the layout has a row rule, since calling an empty
    // std::function throws. The reference returned is overwritten when another row is asked for.
    if (m_coloursRow != row) {
        // Cleared first, so that a rule that fails does not leave the previous row's colours. The
        // row is marked as done even then, and the rule is not run again for each of its cells.
        m_colours = {};
        try {
            m_colours = m_layout.rowColours(GridRow(m_rst, m_byName, row + 1));
        } catch (const CorbaltError &) {
            // A rule that cannot read its row leaves the view's colours.
        }
        m_coloursRow = row;
    }
    return m_colours;
}

QColor RecordsetModel::CellColour(const QModelIndex &index, bool highlighted) const
{
    if (!m_layout.cellColours || !index.isValid() || !readable(index.row(), index.column()))
        return {};
    try {
        return m_layout.cellColours(GridRow(m_rst, m_byName, index.row() + 1), m_columns.at(index.column()), highlighted);
    } catch (const CorbaltError &) {
        return {}; // a rule that cannot read its row leaves the view's colours
    }
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !readable(index.row(), index.column()))
        return {};
    const int column = index.column();
    const GridColumn *layout = ColumnLayout(column);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, m_rst.ValueAt(index.row() + 1, column));
    case Qt::EditRole:
        return m_rst.ValueAt(index.row() + 1, column);
    case Qt::CheckStateRole:
        if (layout && layout->editor == GridEditor::Check) {
            const bool on = StoredFlagOn(m_rst.ValueAt(index.row() + 1, column), UnreadableFlag::CountsAsOff);
            return on ? Qt::Checked : Qt::Unchecked;
        }
        // An invalid value means no check box; unchanged also uses this to tell a check column
        // from others.
        return {};
    case Qt::TextAlignmentRole:
        if (layout && layout->alignment)
            return static_cast<int>(layout->alignment);
        return {};
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // The cell rule gives a text colour only, and it goes before the row's; the background
        // comes from the row rule alone.
        if (role == Qt::ForegroundRole) {
            const QColor cell = CellColour(index, false);
            if (cell.isValid())
                return QBrush(cell);
        }
        if (!m_layout.rowColours)
            return {};
        const GridRowColours &colours = rowColours(index.row());
        const QColor &colour = role == Qt::ForegroundRole ? colours.fore : colours.back;
        return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal) {
        const GridColumn *layout = ColumnLayout(section);
        // With nothing to say, the answer stays invalid and the header keeps its own alignment.
        if (m_layout.headLines <= 1 && !(layout && layout->headAlignment))
            return {};
        // The wrap flag travels in the same number as the alignment, so wrapped captions need some
        // alignment even when the layout names none.
        const Qt::Alignment alignment = layout && layout->headAlignment ? layout->headAlignment : Qt::AlignLeft;
        return static_cast<int>(alignment | Qt::AlignVCenter) | (m_layout.headLines > 1 ? Qt::TextWordWrap : 0);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        const GridColumn *layout = ColumnLayout(section);
        return layout && !layout->caption.isEmpty() ? layout->caption : m_columns.at(section);
    }
    return section + 1;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || !writable(index.column()))
        return flags;
    const GridColumn *layout = ColumnLayout(index.column());
    // Checkable but not editable, so that no text editor opens over the check box.
    if (layout && layout->editor == GridEditor::Check)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !readable(index.row(), index.column()) || !writable(index.column()))
        return false;
    const GridColumn *layout = ColumnLayout(index.column());
    QVariant written = value;
    if (role == Qt::CheckStateRole) {
        if (!layout || layout->editor != GridEditor::Check)
            return false;
        // Only Checked counts as on; a partly checked state is written as off.
        written = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    } else if (value.typeId() == QMetaType::QString && Conv::Trim(value.toString()).isEmpty()) {
        // A blank number or date cell is Null: the layer reads no blank text as either.
        const ColumnKind kind = m_rst.Field(index.column()).Kind();
        // Two spaces typed in a money column become Null, but in a text column they stay two
        // spaces.
        if (kind != ColumnKind::Text && kind != ColumnKind::LongText)
            written = Variant::Null();
    }
    // An unchanged value counts as success, without moving the cursor or calling Update.
    if (unchanged(index, written))
        return true;
    return write(index.row(), index.column(), written);
}

// An editor closed without a change writes nothing (and so leaves a Null as Null).
bool RecordsetModel::unchanged(const QModelIndex &index, const QVariant &written) const
{
    const QVariant current = m_rst.ValueAt(index.row() + 1, index.column());
    // Typed text is compared with the stored value's text: "12" over the number 12 is no change,
    // while "012" goes on to write.
    if (written.typeId() == QMetaType::QString)
        return Variant::Text(current) == written.toString(); // Null's text is blank
    if (Variant::IsNull(written) || Variant::IsNull(current))
        return Variant::IsNull(written) && Variant::IsNull(current);
    // A flag may be stored as a number such as 1, so a bool is compared with the state the box
    // shows, not with the raw value.
    if (written.typeId() == QMetaType::Bool && data(index, Qt::CheckStateRole).isValid())
        return written.toBool() == (data(index, Qt::CheckStateRole).toInt() == Qt::Checked);
    return written == current;
}

bool RecordsetModel::write(int row, int column, const QVariant &value)
{
    const int back = m_rst.AbsolutePosition();
    m_rst.SetAbsolutePosition(row + 1);
    const Platform::Field field = m_rst.Field(column);
    // Both are read before SetValue changes them: pending decides how a failed Update is undone,
    // and old is what the field then returns to.
    const bool pending = m_rst.EditMode() != kEditNone;
    const QVariant old = field.Value();
    const auto refuse = [&](const CorbaltError &e) {
        // The cursor goes back before the signal, so a slot finds it where it was.
        placeCursor(back);
        emit EditRefused(row, column, e.Number(), e.Description());
        return false;
    };
    try {
        field.SetValue(value);
    } catch (const CorbaltError &e) {
        return refuse(e);
    }
    try {
        m_rst.Update();
    } catch (const CorbaltError &e) {
        // Only this cell's change goes: what the screen left pending on the row stays.
        try {
            // An error raised while undoing is dropped, so that the one reported is still
            // Update's.
            if (pending)
                field.SetValue(old);
            else
                m_rst.CancelUpdate();
        } catch (const CorbaltError &) {
        }
        return refuse(e);
    }
    placeCursor(back);
    m_coloursRow = -1;
    // Update may fill in other columns (defaults), and the row's colours may follow the value.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return true;
}

// The grid edits its current row, where the cursor already is; a write to another row (a
// screen's own call) puts the cursor back on the row it was on.
void RecordsetModel::placeCursor(int position)
{
    // A position outside 1 to RecordCount, as with no current row, is not restored; the cursor
    // then stays on the written row.
    if (position >= 1 && position <= m_rst.RecordCount() && position != m_rst.AbsolutePosition())
        m_rst.SetAbsolutePosition(position);
}

} // namespace Corbalt::Platform
