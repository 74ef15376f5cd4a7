// Corbalt: opens the product database named by the company INI file and shows the main window.

#include "app/shell/ProductConnection.h"
#include "app/shell/QtProgressWindow.h"
#include "app/shell/QtPromptService.h"
#include "app/shell/StartUp.h"
#include "business/datacore/CCorbalt.h"

#include <QApplication>
#include <QMainWindow>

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

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QZV Systems"));
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    QApplication::setApplicationVersion(QStringLiteral(CORBALT_VERSION));

    // Where nobody sees a window, prompts keep the default service: standard error and the
    // default answer, never a box that waits.
    Shell::QtPromptService prompts;
    Shell::QtProgressWindow progress;
    if (display == Shell::Display::Visible) {
        SetPromptService(&prompts);
        SetProgressReporter(&progress);
    }
    struct RestoreServices
    {
        ~RestoreServices()
        {
            SetProgressReporter(nullptr);
            SetPromptService(nullptr);
        }
    } restoreServices;

    CCorbalt corbalt;
    try {
        Shell::OpenProductDatabase(corbalt, QApplication::applicationDirPath());
    } catch (const CorbaltError &e) {
        Shell::ReportStartUpError(e, display);
        return 1;
    }
    if (display == Shell::Display::Missing) {
        Shell::ReportStartUpError(CorbaltError(0, QStringLiteral("Start"),
                                               QStringLiteral("There is no display to show the program on: neither "
                                                              "DISPLAY nor WAYLAND_DISPLAY is set.")),
                                  display);
        corbalt.CloseConnection();
        return 1;
    }

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Corbalt"));
    window.resize(800, 600);
    window.show();
    const int status = app.exec();
    corbalt.CloseConnection();
    return status;
}
