#pragma once

class QApplication;
class QObject;

namespace Corbalt::ScreenKit {

// A list box, combo box or spin box that the clerk has not given the focus does not take the
// mouse wheel: the turn scrolls what holds it (the window, the board) instead, so that a wheel
// turn meant for the page never changes a wager's type or an amount behind the clerk's back.
// The wheel never gives such a control the focus (its policy is Tab and click focus, never Qt's
// WheelFocus). Once the control has the focus, the wheel works it as usual. A list of an open
// combo box is left alone. The programs' application object installs it once; it is the
// application's child. Installing it again returns the one already installed.
QObject *GuardWheel(QApplication &application);

} // namespace Corbalt::ScreenKit
