// Corbalt: opens the product database named by the company INI file and shows the main window.

#include "app/shell/ProductConnection.h"
#include "app/shell/QtProgressWindow.h"
#include "app/shell/QtPromptService.h"

#include <QApplication>
#include <QMainWindow>

using namespace Corbalt;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QZV Systems"));
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    QApplication::setApplicationVersion(QStringLiteral(CORBALT_VERSION));

    Shell::QtPromptService prompts;
    SetPromptService(&prompts);
    Shell::QtProgressWindow progress;
    SetProgressReporter(&progress);

    Platform::Connection connection;
    try {
        connection = Shell::OpenProductDatabase(QApplication::applicationDirPath());
    } catch (const CorbaltError &e) {
        Prompts().Show(e.Description(), MsgBox::Critical, e.Source());
        SetProgressReporter(nullptr);
        SetPromptService(nullptr);
        return 1;
    }

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("Corbalt"));
    window.resize(800, 600);
    window.show();
    const int status = app.exec();
    connection.Close();
    SetProgressReporter(nullptr);
    SetPromptService(nullptr);
    return status;
}
