/*
 * Lays out a text box and the button inside its right edge, converting fixed twip sizes through
 * the owner's screen, and copies the owner's help texts to both parts.
 */
#include "common/widgets/DropButtonBox.h"

#include "common/widgets/Twips.h"

#include <QLineEdit>

#include <algorithm>

namespace Corbalt::Widgets {

namespace {
constexpr double kButtonWidthTwips = 315;
constexpr double kButtonMarginTwips = 30;
} // namespace

void LayOutDropButton(QWidget *owner, QLineEdit *text, QWidget *button)
{
    // The rectangle is in the owner's own coordinates, so both parts must be its children. At 15
    // twips a pixel the button is 21 wide with a margin of 2: in a box of 240 it starts at 217 and
    // the text stops 23 pixels before the edge.
    text->setGeometry(owner->rect());
    const int width = TwipsToPixelsX(kButtonWidthTwips, owner);
    const int marginX = TwipsToPixelsX(kButtonMarginTwips, owner);
    const int marginY = TwipsToPixelsY(kButtonMarginTwips, owner);
    button->setGeometry(text->width() - (width + marginX), marginY, width, std::max(0, text->height() - 2 * marginY));
    // Both are siblings that overlap, so the button must lie on top to be seen and clicked.
    button->raise();
    text->setTextMargins(0, 0, width + marginX, 0);
}

void ShareTips(const QWidget *owner, QLineEdit *text, QWidget *button)
{
    for (QWidget *w : {static_cast<QWidget *>(text), button}) {
        w->setToolTip(owner->toolTip());
        w->setWhatsThis(owner->whatsThis());
    }
}

} // namespace Corbalt::Widgets
