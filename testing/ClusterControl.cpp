/*
 * Runs pg_ctl synchronously to stop or restart a PostgreSQL cluster found through environment
 * variables, which are read afresh at each call. Stop and start share one helper that returns an
 * empty string for success, otherwise the arguments and pg_ctl's output.
 */
#include "testing/ClusterControl.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace Corbalt::Testing {

namespace {

QString folder()
{
    return qEnvironmentVariable("CORBALT_PG_DIR");
}

// pg_ctl as the cluster's owner: the server refuses to run as root.
QString pgCtl(const QStringList &arguments)
{
    const QString program = QDir(qEnvironmentVariable("CORBALT_PG_BIN")).filePath(QStringLiteral("pg_ctl"));
    QProcess process;
    // Errors go to stderr; merging lets the one readAll() below return them too.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // From a folder the owner may enter: pg_ctl changes back to the caller's folder.
    process.setWorkingDirectory(QStringLiteral("/"));
    // The "--" ends runuser's own options, so -D and the rest reach pg_ctl.
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                             QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    // Also true when the program could not be started at all; the output part is then empty.
    if (!process.waitForFinished(90000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("pg_ctl %1: %2").arg(arguments.join(QLatin1Char(' ')),
                                                   QString::fromLocal8Bit(process.readAll()).trimmed());
    return QString();
}

} // namespace

// Does not ask whether the server runs, so stopping it leaves the answer unchanged.
bool ClusterControlAvailable()
{
    return !folder().isEmpty() && QDir(folder()).exists(QStringLiteral("data")) &&
           !qEnvironmentVariable("CORBALT_PG_BIN").isEmpty();
}

QString StopCluster()
{
    const QDir dir(folder());
    return pgCtl({QStringLiteral("-D"), dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
                  QStringLiteral("-w"), QStringLiteral("stop")});
}

QString StartCluster()
{
    const QDir dir(folder());
    // pg_ctl stops waiting after 60 seconds, inside the helper's 90, so it can report a slow start
    // itself.
    return pgCtl({QStringLiteral("-D"), dir.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                  dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                  QStringLiteral("60"), QStringLiteral("-o"), qEnvironmentVariable("CORBALT_PG_OPTIONS"),
                  QStringLiteral("start")});
}

} // namespace Corbalt::Testing
