#pragma once

#include <QApplication>

namespace Corbalt::ScreenKit {

// The application object of every program with windows. An error that escapes an event handler
// (a slot, a text-change handler, a timer) is shown in the standard error box and the program goes
// on: without it the program would end and take every unsaved screen with it. Each click, key and
// shortcut is a UserAction: what it sets going shows one error box at most. Its windows are kept
// within the work area (KeepWindowsInWorkArea), and a box without the focus leaves the wheel to
// the window (GuardWheel).
class GuardedApplication final : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace Corbalt::ScreenKit
