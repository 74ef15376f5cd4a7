#pragma once

#include "app/screenkit/ResultColours.h"
#include "platform/grid/GridDelegate.h"

#include <QColor>
#include <QString>

class QWidget;

namespace Corbalt::Players {

// The text colour of a box or label, as the screens read it back.
void SetForeColor(QWidget &widget, const QColor &colour);
QColor ForeColor(const QWidget &widget);

// The "Wager Result" cells of the wager grid, coloured by their own result.
class WagerResultDelegate final : public Platform::GridDelegate
{
    Q_OBJECT
public:
    using GridDelegate::GridDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace Corbalt::Players
