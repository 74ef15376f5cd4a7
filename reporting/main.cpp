// QZVReporting: the reporting program, started by the main program with "/Code=<product>". It
// lists the product's reports from the maker's catalogue; a copy already running for this
// account is brought to the front instead of a second one starting.

#include "app/screenkit/GuardedApplication.h"
#include "app/screenkit/QtPromptService.h"
#include "app/screenkit/ReportingProgram.h"
#include "reporting/ReportingMain.h"
#include "reports/presenter/DesktopReportPresenter.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    Corbalt::ScreenKit::GuardedApplication app(argc, argv);
    // The program's settings store: the same server login as the main program's.
    QApplication::setOrganizationName(QStringLiteral("QZV Systems"));
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    QApplication::setApplicationVersion(QStringLiteral(CORBALT_VERSION));
    Corbalt::ScreenKit::QtPromptService prompts;
    Corbalt::SetPromptService(&prompts);
    // A report's output is shown in the viewer or by the desktop's program for it.
    Corbalt::Reports::DesktopReportPresenter presenter;
    Corbalt::Reports::ReportPresenter::SetDefault(&presenter);
    // The command line is read whole, as one text that the program parses itself.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));

    int status = 1;
    {
        const std::optional<QString> code = Corbalt::Reporting::ProductCodeOf(commandLine);
        if (code && Corbalt::ScreenKit::ActivateReportingProgram(Corbalt::ScreenKit::ReportingServerName(*code))) {
            Corbalt::Reports::ReportPresenter::SetDefault(nullptr);
            Corbalt::SetPromptService(nullptr);
            return 0;
        }
        Corbalt::Reporting::ReportingProgram program(QApplication::applicationDirPath());
        if (program.Main(commandLine) == Corbalt::Reporting::ReportingProgram::Start::Shown) {
            program.ListenForActivation();
            status = QApplication::exec();
        }
    }
    Corbalt::Reports::ReportPresenter::SetDefault(nullptr);
    Corbalt::SetPromptService(nullptr);
    return status;
}
