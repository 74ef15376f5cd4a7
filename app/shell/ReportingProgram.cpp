/*
 * Locates the reporting program and builds what is needed to start it as a detached process.
 */
#include "app/shell/ReportingProgram.h"

#include <QDir>
#include <QProcess>

namespace Corbalt::Shell {

QString ReportingProgramFile(const QString &programFolder)
{
    // From /opt/app/Corbalt this steps up to /opt/app and gives /opt/app/Reports/QZVReporting.
    QDir root(programFolder);
    root.cdUp();
    return root.filePath(QStringLiteral("Reports/QZVReporting"));
}

QStringList ReportingArguments(const QString &productCode)
{
    return {QStringLiteral("/Code=") + productCode};
}

ProgramStarter DetachedStarter()
{
    return [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

} // namespace Corbalt::Shell
