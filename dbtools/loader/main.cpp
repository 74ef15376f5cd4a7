// SQLLoadCorbalt: one operation on the installation's databases per run, chosen by switches:
// "/VERSION", "/BACKUP DATABASE", "/MODIFY DATABASE /DB CONN=CORBALT" (or QZV), "/CONVERT".

#include "app/screenkit/GuardedApplication.h"
#include "app/screenkit/QtPromptService.h"
#include "dbtools/loader/LoaderMain.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    Corbalt::ScreenKit::GuardedApplication app(argc, argv);
    // The program's settings store: the same server login and backup folder as the program's.
    QApplication::setOrganizationName(QStringLiteral("QZV Systems"));
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    QApplication::setApplicationVersion(QStringLiteral(CORBALT_VERSION));
    Corbalt::ScreenKit::QtPromptService prompts;
    Corbalt::SetPromptService(&prompts);
    // The switches are read from the whole line, as the package wrote it.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    const int status = Corbalt::Loader::LoaderMain(QApplication::applicationDirPath(), commandLine);
    Corbalt::SetPromptService(nullptr);
    return status;
}
