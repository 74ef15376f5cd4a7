#include "app/screenkit/GuardedApplication.h"

#include "app/screenkit/WheelGuard.h"
#include "app/screenkit/WindowPlacement.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "common/UserAction.h"

#include <exception>
#include <optional>

namespace Corbalt::ScreenKit {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    KeepWindowsInWorkArea(*this);
    GuardWheel(*this);
}

namespace {

// The events that start something the user asked for: a click, a key, a shortcut.
bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

} // namespace

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // What the user's click or key sets going tells its failure in one error box.
    std::optional<UserAction> action;
    if (isUserInput(event))
        action.emplace();
    try {
        return QApplication::notify(receiver, event);
    } catch (const CorbaltError &e) {
        ShowError(e);
    } catch (const std::exception &e) {
        ShowError(CorbaltError(0, applicationName(), QString::fromLocal8Bit(e.what())));
    }
    return false;
}

} // namespace Corbalt::ScreenKit
