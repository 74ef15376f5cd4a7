// Corbalt: opens the maker's and the product database named by the company INI file, identifies
// the user and shows the first window.

#include "app/screenkit/GuardedApplication.h"
#include "app/screenkit/QtPromptService.h"
#include "app/screenkit/QtWebProgressWindows.h"
#include "app/shell/Application.h"
#include "app/shell/FirstWindowSignal.h"
#include "app/shell/ProgramScreens.h"
#include "app/shell/QtNavigation.h"
#include "app/shell/StartUp.h"
#include "reports/AllReports.h"
#include "reports/presenter/DesktopReportPresenter.h"

#include <QApplication>

#include <memory>

using namespace Corbalt;

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Shell::Display display = Shell::DisplayOf(arguments, QProcessEnvironment::systemEnvironment());
    // Without a display Qt cannot start at all; offscreen it still can, and say what is wrong.
    if (display == Shell::Display::Missing)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ScreenKit::GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QZV Systems"));
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    QApplication::setApplicationVersion(QStringLiteral(CORBALT_VERSION));

    // Where nobody sees a window, prompts keep the default service: standard error and the
    // default answer, never a box that waits.
    ScreenKit::QtPromptService prompts;
    Shell::ProgressWindowOnDemand progress;
    ScreenKit::QtWebProgressWindows downloads;
    if (display == Shell::Display::Visible) {
        SetPromptService(&prompts);
        SetProgressReporter(&progress);
        SetWebProgressView(&downloads);
    }
    // The report controls the screens host (the lines screen's pick sheet) come from the
    // compiled-in registry and show their output on the desktop.
    Reports::RegisterAllReports();
    Reports::DesktopReportPresenter reportPresenter;
    Reports::ReportPresenter::SetDefault(&reportPresenter);
    struct RestoreServices
    {
        ~RestoreServices()
        {
            Reports::ReportPresenter::SetDefault(nullptr);
            SetWebProgressView(nullptr);
            SetProgressReporter(nullptr);
            SetPromptService(nullptr);
        }
    } restoreServices;

    Shell::QtNavigation navigation(display);
    Shell::Application application(QApplication::applicationDirPath(), navigation);
    navigation.SetApplication(&application);
    Shell::RegisterProgramScreens(navigation, application);
    navigation.SetOnMainMenuClosed([&application] { application.ExitSequence(); });

    // For timing the start-up: the first window drawn (the advice of a big book's, if it comes
    // first) is told on standard output, and the program then ends.
    std::unique_ptr<Shell::FirstWindowSignal> firstWindow;
    if (qEnvironmentVariableIsSet("CORBALT_QUIT_WHEN_SHOWN"))
        firstWindow = std::make_unique<Shell::FirstWindowSignal>(app);

    const Shell::Application::Start start = application.Main();
    if (start == Shell::Application::Start::Failed || start == Shell::Application::Start::AccessDenied)
        return 1;
    if (display == Shell::Display::Missing) {
        Shell::ReportStartUpError(CorbaltError(0, QStringLiteral("Start"),
                                               QStringLiteral("There is no display to show the program on: neither "
                                                              "DISPLAY nor WAYLAND_DISPLAY is set.")),
                                  display);
        application.ExitSequence();
        return 1;
    }
    const int status = app.exec();
    application.ExitSequence(); // already run when the main window closed
    return status;
}
