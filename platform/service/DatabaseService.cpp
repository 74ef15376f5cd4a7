/*
 * Controls a PostgreSQL cluster by running pg_ctlcluster and reading its exit code, and sets its
 * automatic start by rewriting start.conf. A server name is first turned into a version and a name
 * by ClusterOf; an empty name there ends the request before a program is run or a file is written.
 * Status, Start and Stop share control(), which hands the parts to the runner as separate
 * arguments.
 */
#include "platform/service/DatabaseService.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

namespace Corbalt::Platform {

namespace {

int runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The program has 10 seconds to start and 120 to finish. One that runs over is killed and
    // counts as -1, like one that never started.
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(120000)) {
        process.kill();
        return -1;
    }
    // The exit code means nothing after a crash, so only a normal exit passes it on.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

PostgresClusterService::PostgresClusterService(Runner runner, QString configRoot)
    : m_runner(runner ? std::move(runner) : Runner(runProgram))
    , m_configRoot(std::move(configRoot))
{
}

PostgresClusterService::Cluster PostgresClusterService::ClusterOf(const QString &serverName)
{
    // "PC\16/sales" gives 16 and sales, "PC\sales" gives 15 and sales, and "PC" alone gives 15 and
    // main.
    const qsizetype slash = serverName.indexOf(QLatin1Char('\\'));
    const QString instance = slash < 0 ? QString() : serverName.mid(slash + 1).trimmed();
    if (instance.isEmpty())
        return {QStringLiteral("15"), QStringLiteral("main")};
    // Only plain names reach the cluster tools.
    static const QRegularExpression form(QStringLiteral("^(?:([0-9]+)/)?([A-Za-z0-9_.-]+)$"));
    const QRegularExpressionMatch m = form.match(instance);
    // The tool would take a name that starts with a dash as an option.
    if (!m.hasMatch() || m.captured(2).startsWith(QLatin1Char('-')))
        return {};
    return {m.captured(1).isEmpty() ? QStringLiteral("15") : m.captured(1), m.captured(2)};
}

int PostgresClusterService::control(const QString &serverName, const QString &action)
{
    const Cluster cluster = ClusterOf(serverName);
    if (cluster.name.isEmpty())
        return -1;
    return m_runner(QStringLiteral("pg_ctlcluster"), {cluster.version, cluster.name, action});
}

ServiceStatus PostgresClusterService::Status(const QString &serverName)
{
    // A failed run (-1) falls to Unknown with the other codes, so it is not mistaken for a stopped
    // cluster.
    switch (control(serverName, QStringLiteral("status"))) {
    case 0:
        return ServiceStatus::Running;
    case 3:
        return ServiceStatus::Stopped;
    default:
        return ServiceStatus::Unknown;
    }
}

bool PostgresClusterService::Start(const QString &serverName)
{
    return control(serverName, QStringLiteral("start")) == 0;
}

bool PostgresClusterService::Stop(const QString &serverName)
{
    return control(serverName, QStringLiteral("stop")) == 0;
}

bool PostgresClusterService::Pause(const QString &)
{
    return false;
}

bool PostgresClusterService::Continue(const QString &)
{
    return false;
}

bool PostgresClusterService::SetAutoStart(const QString &serverName, bool autoStart)
{
    const Cluster cluster = ClusterOf(serverName);
    if (cluster.name.isEmpty())
        return false;
    // For 15/main under the default root this is /etc/postgresql/15/main. A missing folder is
    // refused, not created.
    const QString folder = QDir(m_configRoot).filePath(cluster.version + QLatin1Char('/') + cluster.name);
    if (!QDir(folder).exists())
        return false;
    QSaveFile file(QDir(folder).filePath(QStringLiteral("start.conf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray setting = autoStart ? QByteArrayLiteral("auto\n") : QByteArrayLiteral("manual\n");
    // A short write must not replace the old setting: commit only what was written whole.
    if (file.write(setting) != setting.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace Corbalt::Platform
