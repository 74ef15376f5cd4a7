#pragma once

#include <QStyledItemDelegate>

namespace Corbalt::Platform {

// The editors of a grid's cells, as the column layout of its RecordsetModel asks: a text box by
// default, combo boxes for lists, none for check boxes (the view toggles those), or the column's
// own. Painting is the styled delegate's.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // A cell the layout's cell rule colours takes its highlighted colour on the current or a
    // selected row.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private slots:
    void commitAndClose();
};

// A row coloured by the layout's colour rule keeps its text colour while it is the current or a
// selected row (an inactive row stays red).
class RowColourDelegate final : public GridDelegate
{
    Q_OBJECT
public:
    using GridDelegate::GridDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace Corbalt::Platform
