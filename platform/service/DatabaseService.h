#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Corbalt::Platform {

// The service status values callers compare with.
enum class ServiceStatus : int {
    Unknown = 0,
    Running = 1,
    Paused = 2,
    Stopped = 3,
    Starting = 4,
    Stopping = 5,
    Continuing = 6,
    Pausing = 7,
};

// Control of a database server's service on this computer. Every request returns only after the
// service has accepted it, and reports a refusal as false.
class DatabaseService
{
public:
    virtual ~DatabaseService() = default;
    virtual ServiceStatus Status(const QString &serverName) = 0;
    virtual bool Start(const QString &serverName) = 0;
    virtual bool Stop(const QString &serverName) = 0;
    virtual bool Pause(const QString &serverName) = 0;
    virtual bool Continue(const QString &serverName) = 0;
    virtual bool SetAutoStart(const QString &serverName, bool autoStart) = 0;
};

// A PostgreSQL cluster of this computer, through Debian's cluster tools. The instance part of
// "SERVER\INSTANCE" names the cluster as "version/name" or "name" (version 15); without one it
// is 15/main. PostgreSQL has no paused state: pause and continue are refused.
class PostgresClusterService final : public DatabaseService
{
public:
    // Runs a program with its arguments (never through a shell); returns its exit code, -1 when
    // it could not run. Tests replace it.
    using Runner = std::function<int(const QString &program, const QStringList &arguments)>;

    explicit PostgresClusterService(Runner runner = {}, QString configRoot = QStringLiteral("/etc/postgresql"));

    ServiceStatus Status(const QString &serverName) override;
    bool Start(const QString &serverName) override;
    bool Stop(const QString &serverName) override;
    bool Pause(const QString &serverName) override;
    bool Continue(const QString &serverName) override;
    bool SetAutoStart(const QString &serverName, bool autoStart) override;

    struct Cluster
    {
        QString version;
        QString name;
    };
    // Empty version and name when the instance text is no cluster name.
    static Cluster ClusterOf(const QString &serverName);

private:
    int control(const QString &serverName, const QString &action);

    Runner m_runner;
    QString m_configRoot;
};

} // namespace Corbalt::Platform
