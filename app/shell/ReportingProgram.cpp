#include "app/shell/ReportingProgram.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>

#include <unistd.h>

namespace Corbalt::Shell {

QString ReportingProgramFile(const QString &programFolder)
{
    QDir root(programFolder);
    root.cdUp();
    return root.filePath(QStringLiteral("Reports/QZVReporting"));
}

QStringList ReportingArguments(const QString &productCode)
{
    return {QStringLiteral("/Code=") + productCode};
}

QString ReportingServerName(const QString &productCode)
{
    return QStringLiteral("QZVReporting-%1-%2").arg(productCode.trimmed().toUpper()).arg(::geteuid());
}

bool ActivateReportingProgram(const QString &serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("activate\n");
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

ProgramStarter DetachedStarter()
{
    return [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

} // namespace Corbalt::Shell
