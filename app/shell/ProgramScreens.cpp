#include "app/shell/ProgramScreens.h"

#include "app/screenkit/ScreenHelpers.h"
#include "app/shell/Application.h"
#include "app/shell/HelpContext.h"
#include "app/shell/QtNavigation.h"
#include "app/shell/frmDBMaint.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmManager.h"
#include "app/custombets/frmCustomBets.h"
#include "app/players/frmPlayers.h"
#include "app/reference/frmSchedule.h"
#include "app/reference/frmSportsTeams.h"
#include "app/wagerboard/frmPicks.h"

#include <QTimer>
#include <QCoreApplication>

#include <memory>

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
    navigation.RegisterScreen(Screen::Players, [&application, &navigation]() -> QWidget * {
        auto *window = new Players::frmPlayers(application.oCorbalt().ActiveConnection());
        window->SetOnAbout([&application, window] {
            frmAbout about(AboutInfoOf(application), window);
            about.exec();
        });
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        window->SetOnRecordsDeleted([&application] { application.bRecordsDeleted = true; });
        window->SetPermissions(application.UserPermissions());
        window->SetNavigation(&navigation);
        window->LoadGrid();
        return window;
    });
    navigation.RegisterScreen(Screen::SportsTeams, [&application]() -> QWidget * {
        auto *window = new Reference::frmSportsTeams(application.oCorbalt().ActiveConnection());
        window->SetOnAbout([&application, window] {
            frmAbout about(AboutInfoOf(application), window);
            about.exec();
        });
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        window->SetOnRecordsDeleted([&application] { application.bRecordsDeleted = true; });
        window->SetLoadingFlag(&application.bLoading);
        window->Form_Load();
        return window;
    });
    navigation.RegisterScreen(Screen::CustomBets, [&application]() -> QWidget * {
        auto window = std::make_unique<CustomBets::frmCustomBets>(application.oCorbalt().ActiveConnection());
        QWidget *const shown = window.get();
        window->SetOnAbout([&application, shown] {
            frmAbout about(AboutInfoOf(application), shown);
            about.exec();
        });
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        window->SetPermissionCheck(application.UserPermissions());
        window->SetProductName(application.oQZV().Product()->Name());
        window->Form_Load();
        return window.release();
    });
    navigation.RegisterScreen(Screen::Schedule, [&application]() -> QWidget * {
        auto *window = new Reference::frmSchedule(application.oCorbalt().ActiveConnection());
        window->SetOnAbout([&application, window] {
            frmAbout about(AboutInfoOf(application), window);
            about.exec();
        });
        window->SetOnHelp([](int contextID) { ShowHelp(contextID); });
        window->SetOnRecordsDeleted([&application] { application.bRecordsDeleted = true; });
        window->SetLoadingFlag(&application.bLoading);
        window->Form_Load();
        // Opened from the menu, it takes the desktop's work area.
        QTimer::singleShot(0, window, [window] { ScreenKit::FitFormToWorkArea(window); });
        return window;
    });
    navigation.RegisterScreen(Screen::LinesOdds, [&application]() -> QWidget * {
        auto window = std::make_unique<Lines::frmLinesOdds>(LinesContextOf(application));
        try {
            window->Form_Load();
        } catch (const CorbaltError &e) {
            ScreenKit::ShowError(e);
            return nullptr;
        }
        return window.release();
    });
    navigation.RegisterScreen(Screen::Picks, [&application, &navigation]() -> QWidget * {
        WagerBoard::PicksContext context = PicksContextOf(application, navigation);
        auto window = std::make_unique<WagerBoard::frmPicks>(std::move(context));
        try {
            window->Form_Load();
        } catch (const CorbaltError &e) {
            ScreenKit::ShowError(e);
            return nullptr;
        }
        return window.release();
    });
}

WagerBoard::PicksContext PicksContextOf(Application &application, ScreenKit::Navigation &navigation)
{
    WagerBoard::PicksContext context;
    context.connection = application.oCorbalt().ActiveConnection();
    context.permissions = application.UserPermissions();
    context.navigation = &navigation;
    context.iniString = [&application](const QString &section, const QString &key, const QString &value) {
        return application.ReadINIString(section, key, value);
    };
    context.userMustMatchPlayer = [&application] { return application.CheckUserMustMatchPlayer(); };
    context.userName = [&application] { return application.oCommon().GetUser().toString(); };
    context.showHelp = [](int contextID) { ShowHelp(contextID); };
    context.loading = &application.bLoading;
    context.showAccessDenied = [&application](const QString &extraText) { application.ShowAccessDenied(extraText); };
    return context;
}

Lines::LinesContext LinesContextOf(Application &application)
{
    Lines::LinesContext context;
    context.connection = application.oCorbalt().ActiveConnection();
    context.permissions = application.UserPermissions();
    context.showHelp = [](int contextID) { ShowHelp(contextID); };
    context.applicationTitle = QCoreApplication::applicationName();
    context.loading = &application.bLoading;
    return context;
}

} // namespace Corbalt::Shell
