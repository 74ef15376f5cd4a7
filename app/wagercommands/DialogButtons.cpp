/*
 * Sets the given buttons in order between two equal stretches, so spare width falls evenly to
 * their left and right.
 */
#include "app/wagercommands/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Corbalt::WagerCommands {

QHBoxLayout *CentredButtons(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    row->addStretch();
    return row;
}

} // namespace Corbalt::WagerCommands
