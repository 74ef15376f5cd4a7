/*
 * Opens, fills and reads back the cell editors of a grid, and adjusts text colours while cells are
 * painted. For one edit the view calls createEditor, then setEditorData, and setModelData when the
 * edit is committed. Each of the three works out the editor kind again from the index, so they
 * must agree on the widget class a kind stands for; the casts to QComboBox rest on that. Choosing
 * from a combo box commits at once through commitAndClose.
 */
#include "platform/grid/GridDelegate.h"

#include "platform/grid/RecordsetModel.h"

#include "common/Variant.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace Corbalt::Platform {

namespace {

// Null when the index belongs to a model that is no RecordsetModel; such cells get the plain text
// editor and no cell rule colours.
const GridColumn *layoutOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const RecordsetModel *>(index.model());
    return model ? model->ColumnLayout(index.column()) : nullptr;
}

// A custom editor counts only when it can both create its widget and give back a value; setValue
// is optional and tested where it is used. A result other than Text implies a layout that is not
// null, so callers use it there without a check.
GridEditor editorOf(const GridColumn *layout)
{
    if (!layout)
        return GridEditor::Text;
    if (layout->editor == GridEditor::Custom && !(layout->custom.create && layout->custom.value))
        return GridEditor::Text;
    return layout->editor;
}

} // namespace

GridDelegate::GridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const GridColumn *layout = layoutOf(index);
    switch (editorOf(layout)) {
    case GridEditor::Check:
        return nullptr;
    case GridEditor::List:
    case GridEditor::LookupList: {
        auto *combo = new QComboBox(parent);
        if (layout->editor == GridEditor::List) {
            combo->addItems(layout->items);
        } else {
            // The text is what the user sees and the value travels as item data, which
            // setEditorData searches and setModelData stores.
            for (const auto &[value, text] : layout->lookup)
                combo->addItem(text, value);
        }
        // A choice from the list is the whole edit.
        connect(combo, &QComboBox::activated, this, &GridDelegate::commitAndClose);
        return combo;
    }
    case GridEditor::Custom:
        return layout->custom.create(parent);
    case GridEditor::Text:
        break;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const GridColumn *layout = layoutOf(index);
    const QVariant value = index.data(Qt::EditRole);
    switch (editorOf(layout)) {
    case GridEditor::List:
        // A text that is not in the list gives index -1: the combo box opens with nothing chosen,
        // and committing it then leaves the cell unchanged.
        static_cast<QComboBox *>(editor)->setCurrentIndex(static_cast<QComboBox *>(editor)->findText(Variant::Text(value)));
        return;
    case GridEditor::LookupList:
        static_cast<QComboBox *>(editor)->setCurrentIndex(static_cast<QComboBox *>(editor)->findData(value));
        return;
    case GridEditor::Custom:
        if (layout->custom.setValue)
            layout->custom.setValue(editor, value);
        return;
    case GridEditor::Check:
        return;
    case GridEditor::Text:
        break;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(Variant::Text(value));
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const GridColumn *layout = layoutOf(index);
    switch (editorOf(layout)) {
    case GridEditor::List:
    case GridEditor::LookupList: {
        const auto *combo = static_cast<QComboBox *>(editor);
        if (combo->currentIndex() < 0)
            return; // nothing chosen: the cell stays
        model->setData(index, layout->editor == GridEditor::List ? QVariant(combo->currentText()) : combo->currentData());
        return;
    }
    case GridEditor::Custom:
        model->setData(index, layout->custom.value(editor));
        return;
    case GridEditor::Check:
        return;
    case GridEditor::Text:
        break;
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(editor))
        model->setData(index, edit->text());
}

// Runs only as a slot, since sender() names the combo box. The commit must come first: it makes
// the view read the editor through setModelData, and closing gives the editor up.
void GridDelegate::commitAndClose()
{
    auto *editor = qobject_cast<QWidget *>(sender());
    if (!editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *model = qobject_cast<const RecordsetModel *>(index.model());
    if (!model || !model->Layout().cellColours)
        return;
    const auto *view = qobject_cast<const QAbstractItemView *>(option->widget);
    // Cells beside the current one count too: with the current cell in row 3, column 0, the cell
    // in row 3, column 5 is highlighted even when it is not selected.
    const bool highlighted = (option->state & QStyle::State_Selected) ||
                             (view && view->currentIndex().isValid() && view->currentIndex().row() == index.row());
    if (!highlighted)
        return;
    const QColor colour = model->CellColour(index, true);
    if (colour.isValid()) {
        // A selected cell is drawn with HighlightedText, an unselected cell of the current row
        // with Text, so both are set.
        option->palette.setBrush(QPalette::HighlightedText, colour);
        option->palette.setBrush(QPalette::Text, colour);
    }
}

void RowColourDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base has already put the foreground into Text, so only HighlightedText is left to set.
    // As this comes last, a row colour replaces a cell rule's colour there.
    GridDelegate::initStyleOption(option, index);
    const QVariant fore = index.data(Qt::ForegroundRole);
    if (fore.isValid())
        option->palette.setBrush(QPalette::HighlightedText, fore.value<QBrush>());
}

} // namespace Corbalt::Platform
