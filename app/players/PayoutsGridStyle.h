#pragma once

#include "platform/grid/GridDelegate.h"

#include <QColor>
#include <QString>

class QWidget;

namespace Corbalt::Players {

// The payouts screen's colours (red, green, blue values of the original screen).
inline const QColor kPayoutGreen(0, 128, 0);
inline const QColor kPayoutRed(255, 0, 0);
inline const QColor kPayoutBlue(0, 0, 255);

// The colour of a wager's result text: "Pending" blue, "Player Won" green, "Player Lost" red,
// anything else black. A highlighted cell keeps the grid's colour for the selection's text (an
// invalid colour).
QColor ResultColour(const QString &result, bool highlighted);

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
