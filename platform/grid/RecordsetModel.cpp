#include "platform/grid/RecordsetModel.h"

#include "common/Variant.h"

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
    beginResetModel();
    m_columns.clear();
    m_rows.clear();
    if (m_rst.IsOpen()) {
        for (int c = 0; c < m_rst.FieldCount(); ++c)
            m_columns << m_rst.Field(c).Name();
        // The cursor is shared with the screen: put it back where it was.
        const bool bof = m_rst.IsBOF();
        const bool eof = m_rst.IsEOF();
        const int position = m_rst.AbsolutePosition();
        if (m_rst.RecordCount() > 0) {
            for (m_rst.MoveFirst(); !m_rst.IsEOF(); m_rst.MoveNext()) {
                QList<QVariant> row;
                row.reserve(m_columns.size());
                for (int c = 0; c < m_columns.size(); ++c)
                    row << m_rst.Field(c).Value();
                m_rows << row;
            }
            if (position >= 1 && position <= m_rst.RecordCount())
                m_rst.SetAbsolutePosition(position);
            else if (bof) {
                m_rst.MoveFirst();
                m_rst.MovePrevious();
            } else if (!eof) {
                m_rst.MoveFirst();
            }
        }
    }
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const QVariant &value = m_rows.at(index.row()).at(index.column());
    if (role == Qt::DisplayRole)
        return Variant::IsNull(value) ? QVariant(QString()) : QVariant(Variant::Text(value));
    if (role == Qt::EditRole)
        return value;
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? QVariant(m_columns.at(section)) : QVariant();
    return section + 1;
}

} // namespace Corbalt::Platform
