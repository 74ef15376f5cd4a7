#include "app/screenkit/ReportingProgram.h"

#include <QLocalSocket>

#include <unistd.h>

namespace Corbalt::ScreenKit {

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

} // namespace Corbalt::ScreenKit
