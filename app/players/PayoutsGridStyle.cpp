/*
 * Puts a text colour into a widget's palette and reads it back from there, and colours wager
 * result cells by their own text as the grid prepares to paint them.
 */
#include "app/players/PayoutsGridStyle.h"

#include <QPalette>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace Corbalt::Players {

void SetForeColor(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    // An edit box draws with Text, a label with WindowText and a button with ButtonText. Setting
    // them together lets ForeColor read Text alone.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, colour);
    widget.setPalette(palette);
}

QColor ForeColor(const QWidget &widget)
{
    return widget.palette().color(QPalette::Text);
}

void WagerResultDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base fills the option first, so the colours set below stand over its own.
    GridDelegate::initStyleOption(option, index);
    const QString result = index.data(Qt::DisplayRole).toString();
    option->palette.setColor(QPalette::Text, ScreenKit::ResultColour(result, false));
    const QColor highlighted = ScreenKit::ResultColour(result, true);
    // An invalid colour keeps the highlighted text colour the base chose.
    if (highlighted.isValid())
        option->palette.setColor(QPalette::HighlightedText, highlighted);
}

} // namespace Corbalt::Players
