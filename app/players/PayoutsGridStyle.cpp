#include "app/players/PayoutsGridStyle.h"

#include <QPalette>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace Corbalt::Players {

QColor ResultColour(const QString &result, bool highlighted)
{
    // On the selection the light colours could not be read: the selection's own text colour.
    if (highlighted)
        return {};
    const QString text = result.trimmed();
    if (text == QLatin1String("Pending"))
        return kPayoutBlue;
    if (text == QLatin1String("Player Won"))
        return kPayoutGreen;
    if (text == QLatin1String("Player Lost"))
        return kPayoutRed;
    return QColor(Qt::black);
}

void SetForeColor(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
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
    GridDelegate::initStyleOption(option, index);
    const QString result = index.data(Qt::DisplayRole).toString();
    option->palette.setColor(QPalette::Text, ResultColour(result, false));
    const QColor highlighted = ResultColour(result, true);
    if (highlighted.isValid())
        option->palette.setColor(QPalette::HighlightedText, highlighted);
}

} // namespace Corbalt::Players
