#include "app/screenkit/ReportingProgram.h"

#include "common/AppInstanceLock.h"

#include <QDir>
#include <QLocalSocket>

#include <unistd.h>

namespace Corbalt::ScreenKit {

QString ReportingServerName(const QString &productCode)
{
    // A path in the user's own runtime folder: no other account can take the name first or
    // answer on it.
    return QDir(AppInstanceLock::RuntimeFolder())
        .filePath(QStringLiteral("QZVReporting-%1-%2").arg(productCode.trimmed().toUpper()).arg(::geteuid()));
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
