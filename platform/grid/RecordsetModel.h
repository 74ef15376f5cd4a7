#pragma once

#include "platform/recordset/Recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

namespace Corbalt::Platform {

// The rows of a recordset (those its filter passes, in its sort order) for a view. The rows are
// read once per Refresh, leaving the recordset's cursor where it was; a screen that changes the
// recordset's rows, filter or sort calls Refresh.
class RecordsetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordsetModel(QObject *parent = nullptr);

    const Recordset &recordset() const { return m_rst; }
    Recordset &recordset() { return m_rst; }
    void SetRecordset(const Recordset &rst);
    void Refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Recordset m_rst;
    QStringList m_columns;
    QList<QList<QVariant>> m_rows;
};

} // namespace Corbalt::Platform
