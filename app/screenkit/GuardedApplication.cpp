#include "app/screenkit/GuardedApplication.h"

#include "app/screenkit/ScreenHelpers.h"
#include "app/screenkit/WindowPlacement.h"
#include "common/CorbaltError.h"

#include <exception>

namespace Corbalt::ScreenKit {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    KeepWindowsInWorkArea(*this);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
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
