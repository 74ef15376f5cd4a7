#pragma once

#include "platform/grid/ArrayRows.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace Corbalt::Platform {

// The look of one column of an array grid, by position.
struct ArrayColumn
{
    QString caption;               // empty: the column's number
    Qt::Alignment alignment = {};  // none: left
    Qt::Alignment headAlignment = {};
    QString format;                // a Conv::Format pattern; empty: the text as it is
    int widthTwips = 0;            // 0: the view's own
    bool hidden = false;
};

// The rows of a row store for a view. The store is the dialog's (not owned); the view shows what
// it held at the last Rebind, so a dialog fills it and then rebinds once.
class ArrayModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ArrayModel(QObject *parent = nullptr);

    const ArrayRows *Rows() const { return m_rows; }
    void SetRows(const ArrayRows *rows); // null: no rows; rebinds
    void Rebind();

    // The column's look, kept whether or not rows are bound (a dialog sets its design captions
    // before it has rows).
    const ArrayColumn &Column(int column) const;
    void SetColumn(int column, const ArrayColumn &look);
    void SetHeadLines(int lines);
    // Rows one line high: a cell's line breaks show as blanks, so a text that begins with one
    // is not lost above the row.
    void SetSingleLine(bool single);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const ArrayRows *m_rows = nullptr; // not owned
    int m_rowCount = 0;                // as at the last Rebind
    int m_columnCount = 0;
    QList<ArrayColumn> m_looks;
    int m_headLines = 1;
    bool m_singleLine = false;
};

} // namespace Corbalt::Platform
