#include "app/shell/ProgramScreens.h"

#include "app/shell/Application.h"
#include "app/shell/HelpContext.h"
#include "app/shell/QtNavigation.h"
#include "app/shell/frmDBMaint.h"
#include "app/shell/frmManager.h"

namespace Corbalt::Shell {

void RegisterProgramScreens(QtNavigation &navigation, Application &application)
{
    using Screen = ScreenKit::Navigation::Screen;
    navigation.RegisterScreen(Screen::DatabaseMaintenance, [&application]() -> QWidget * {
        frmDBMaint *window = frmDBMaint::Create(application, nullptr, {});
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        return window;
    });
    navigation.RegisterScreen(Screen::ManagerSettings, [&application]() -> QWidget * {
        return frmManager::Show(application);
    });
}

} // namespace Corbalt::Shell
