/*
 * Presents the text cells of an ArrayRows store to a Qt view as a read-only table. Rebind copies
 * the store's row and column counts inside a model reset, and the view works with those counts
 * until the next one, while data() reads each cell from the store when asked. Column looks are
 * held apart from the rows, by position, and shape how data() and headerData() answer.
 */
#include "platform/grid/ArrayModel.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"

namespace Corbalt::Platform {

namespace {

// Column() returns a reference, so the look for a position without one must outlive the call.
const ArrayColumn kPlainColumn;

} // namespace

ArrayModel::ArrayModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ArrayModel::SetRows(const ArrayRows *rows)
{
    m_rows = rows;
    Rebind();
}

void ArrayModel::Rebind()
{
    beginResetModel();
    m_rowCount = m_rows ? m_rows->RowCount() : 0;
    m_columnCount = m_rows ? m_rows->ColumnCount() : 0;
    endResetModel();
}

const ArrayColumn &ArrayModel::Column(int column) const
{
    return column >= 0 && column < m_looks.size() ? m_looks.at(column) : kPlainColumn;
}

void ArrayModel::SetColumn(int column, const ArrayColumn &look)
{
    if (column < 0)
        return;
    // A look may come before rows are bound, so the list grows to reach it: column 4 on an empty
    // list makes five entries, with 0 to 3 plain.
    if (column >= m_looks.size())
        m_looks.resize(column + 1);
    m_looks[column] = look;
    if (column < m_columnCount) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        if (m_rowCount > 0)
            emit dataChanged(index(0, column), index(m_rowCount - 1, column));
    }
}

void ArrayModel::SetHeadLines(int lines)
{
    m_headLines = std::max(1, lines);
    if (m_columnCount > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
}

void ArrayModel::SetSingleLine(bool single)
{
    if (m_singleLine == single)
        return;
    m_singleLine = single;
    if (m_rowCount > 0 && m_columnCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, m_columnCount - 1));
}

int ArrayModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rowCount; }
int ArrayModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columnCount; }

QVariant ArrayModel::data(const QModelIndex &index, int role) const
{
    // The bounds come from the store, not from m_rowCount: after a ReDim to fewer rows without a
    // Rebind, the lost rows show blank where Value would raise.
    if (!index.isValid() || !m_rows || index.row() >= m_rows->RowCount() || index.column() >= m_rows->ColumnCount())
        return {};
    const ArrayColumn &look = Column(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        QString text = m_rows->Value(index.row(), index.column());
        if (!look.format.isEmpty() && !text.isEmpty()) {
            try {
                text = Conv::Format(text, look.format);
            } catch (const CorbaltError &) {
                // A text the pattern cannot take shows as it is.
            }
        }
        // The dialogs break their texts with CR LF; the view breaks lines on LF alone.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // This follows the CR LF step, so each break becomes one blank; a text of LF, "Boston",
        // LF, "Home" shows as "Boston Home".
        if (m_singleLine)
            text = text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        return text;
    }
    case Qt::EditRole:
        return m_rows->Value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return static_cast<int>((look.alignment ? look.alignment : Qt::Alignment(Qt::AlignLeft)) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ArrayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row numbers start at 1, while a column without a caption shows its position counted from 0.
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const ArrayColumn &look = Column(section);
    switch (role) {
    case Qt::DisplayRole:
        return look.caption.isEmpty() ? QString::number(section) : look.caption;
    case Qt::TextAlignmentRole: {
        int flags = static_cast<int>((look.headAlignment ? look.headAlignment : Qt::Alignment(Qt::AlignLeft))
                                     | Qt::AlignVCenter);
        if (m_headLines > 1)
            flags |= Qt::TextWordWrap;
        return flags;
    }
    default:
        return {};
    }
}

} // namespace Corbalt::Platform
