#pragma once

#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace Corbalt::WagerCommands {

// The dialogs' row of buttons, side by side in the middle of the window.
QHBoxLayout *CentredButtons(std::initializer_list<QPushButton *> buttons);

} // namespace Corbalt::WagerCommands
