/*
 * Drives CSQL through a fake database service, and PostgresClusterService through a fake command
 * runner, so neither needs a real server. The CSQL tests set the status the fake reports, ask for
 * a state with SetSQLService, then compare the requests the fake recorded and the progress
 * captions shown. The cluster tests look at the exact program and argument lists, and at the start
 * setting written below a temporary directory.
 */
#include "common/CSQL.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Corbalt;
using Platform::ServiceStatus;

namespace {

// A service that reports a set status and records the requests it gets.
class FakeService final : public Platform::DatabaseService
{
public:
    ServiceStatus status = ServiceStatus::Running;
    // What record answers for Start, Stop, Pause and Continue. SetAutoStart doesn't look at it and
    // succeeds regardless.
    bool accept = true;
    // Requests in the order they came. Status isn't recorded, so asking for the status leaves no
    // trace here.
    QStringList calls;

    ServiceStatus Status(const QString &) override { return status; }
    bool Start(const QString &) override { return record("Start"); }
    bool Stop(const QString &) override { return record("Stop"); }
    bool Pause(const QString &) override { return record("Pause"); }
    bool Continue(const QString &) override { return record("Continue"); }
    // The flag is folded into the recorded name, so one string comparison checks both the call and
    // its argument.
    bool SetAutoStart(const QString &, bool autoStart) override
    {
        calls << (autoStart ? QStringLiteral("AutoStart") : QStringLiteral("ManualStart"));
        return true;
    }

private:
    bool record(const char *call)
    {
        // Recorded before the answer is given, so a refused request shows up too.
        calls << QString::fromLatin1(call);
        return accept;
    }
};

} // namespace

// Each row pairs a reported status with a wanted state. A stopped service asked for auto start has
// to be started first and then set, hence two calls in that order. The "starting" row still
// expects the start setting to be written, while the unknown status expects no request and yet a
// result of true.
TEST(CSQL, ActsOnRunningPausedAndStoppedServicesOnly)
{
    struct Row
    {
        const char *name;
        ServiceStatus status;
        int state;
        QStringList calls;
        // An empty text means that no progress may be shown at all.
        const char *message;
    };
    const Row rows[] = {
        {"running, auto start", ServiceStatus::Running, sqlAutoStart, {"AutoStart"}, ""},
        {"running, stop", ServiceStatus::Running, sqlStop, {"Stop"}, "Stopping Database Service"},
        {"running, pause", ServiceStatus::Running, sqlPause, {"Pause"}, "Pausing Database Service"},
        {"paused, start", ServiceStatus::Paused, sqlStart, {"Continue"}, "Restarting Database Service"},
        {"paused, stop", ServiceStatus::Paused, sqlStop, {"Stop"}, "Stopping Database Service"},
        {"stopped, start", ServiceStatus::Stopped, sqlStart, {"Start"}, "Starting Database Service"},
        {"stopped, auto start", ServiceStatus::Stopped, sqlAutoStart, {"Start", "AutoStart"},
         "Starting Database Service"},
        {"stopped, pause", ServiceStatus::Stopped, sqlPause, {"Pause"}, "Pausing Database Service"},
        {"starting, auto start", ServiceStatus::Starting, sqlAutoStart, {"AutoStart"}, ""},
        {"unknown, stop", ServiceStatus::Unknown, sqlStop, {}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto service = std::make_shared<FakeService>();
        service->status = row.status;
        // Nothing passes the recorder to CSQL, so it has to exist before the call whose captions
        // it gathers.
        Testing::ProgressRecorder progress;
        // The second argument is how long a shown message stays; 0 keeps the rows with messages
        // from slowing the test.
        CSQL sql(service, 0);
        EXPECT_TRUE(sql.SetSQLService(QStringLiteral("HOST\\15/main"), row.state, QStringLiteral("sa"),
                                      QStringLiteral("pw"), true));
        EXPECT_EQ(service->calls, row.calls);
        if (*row.message) {
            EXPECT_EQ(progress.captions, (QStringList{QStringLiteral("Service Manager"), QString::fromLatin1(row.message)}));
            EXPECT_TRUE(progress.finished);
        } else {
            EXPECT_TRUE(progress.captions.isEmpty());
        }
    }
}

TEST(CSQL, RefusedRequestsAndUnknownStatesFail)
{
    auto service = std::make_shared<FakeService>();
    service->status = ServiceStatus::Stopped;
    // The stopped service is asked to pause and says no; SetSQLService has to pass that refusal on
    // as false.
    service->accept = false;
    CSQL sql(service, 0);
    EXPECT_FALSE(sql.SetSQLService(QStringLiteral("HOST"), sqlPause, QString(), QString(), false));
    // Drops the refused Pause, so that the final check covers only the two unknown states, 0 and
    // 5.
    service->calls.clear();
    EXPECT_FALSE(sql.SetSQLService(QStringLiteral("HOST"), 0, QString(), QString(), false));
    EXPECT_FALSE(sql.SetSQLService(QStringLiteral("HOST"), 5, QString(), QString(), false));
    EXPECT_TRUE(service->calls.isEmpty());
}

// A stopped service asked to start shows a caption when the last argument is true, as the table
// above expects. With false, both the caption and the wait must be gone.
TEST(CSQL, NoMessageMeansNoPause)
{
    auto service = std::make_shared<FakeService>();
    service->status = ServiceStatus::Stopped;
    Testing::ProgressRecorder progress;
    CSQL sql(service, 60000); // a shown message would wait a minute
    EXPECT_TRUE(sql.SetSQLService(QStringLiteral("HOST"), sqlStart, QString(), QString(), false));
    EXPECT_TRUE(progress.captions.isEmpty());
}

TEST(PostgresClusterService, RunsTheClusterToolsWithArgumentsNotAShell)
{
    QList<QStringList> runs;
    // Captured by reference, so changing it between calls changes what the next run reports: 3
    // reads as Stopped, 0 as Running.
    int exitCode = 3;
    Platform::PostgresClusterService service([&](const QString &program, const QStringList &arguments) {
        runs.append(QStringList{program} + arguments);
        return exitCode;
    });
    EXPECT_EQ(service.Status(QStringLiteral("BOOK\\16/ledger")), ServiceStatus::Stopped);
    exitCode = 0;
    EXPECT_EQ(service.Status(QStringLiteral("BOOK")), ServiceStatus::Running);
    EXPECT_TRUE(service.Start(QStringLiteral("BOOK\\ledger")));
    // The name after the backslash is version/cluster. Parts left out take defaults: "BOOK" alone
    // becomes 15 and main, and "BOOK\ledger" becomes 15 and ledger.
    EXPECT_EQ(runs.value(0), (QStringList{"pg_ctlcluster", "16", "ledger", "status"}));
    EXPECT_EQ(runs.value(1), (QStringList{"pg_ctlcluster", "15", "main", "status"}));
    EXPECT_EQ(runs.value(2), (QStringList{"pg_ctlcluster", "15", "ledger", "start"}));
    // The runner would still answer 0 here, so the refusal comes from the service itself.
    EXPECT_FALSE(service.Pause(QStringLiteral("BOOK")));

    runs.clear();
    // A cluster name that opens like an option or holds shell characters is turned down before the
    // runner is called, which is why runs stays empty.
    EXPECT_EQ(service.Status(QStringLiteral("BOOK\\-D/etc; rm -rf")), ServiceStatus::Unknown);
    EXPECT_FALSE(service.Start(QStringLiteral("BOOK\\--help")));
    EXPECT_TRUE(runs.isEmpty());
}

TEST(PostgresClusterService, AutoStartIsTheClustersStartSetting)
{
    QTemporaryDir etc;
    // Only 15/main exists. "BOOK" resolves to it by default, while "other" has no directory and so
    // must fail.
    QDir().mkpath(etc.filePath(QStringLiteral("15/main")));
    Platform::PostgresClusterService service([](const QString &, const QStringList &) { return 0; }, etc.path());
    ASSERT_TRUE(service.SetAutoStart(QStringLiteral("BOOK"), true));
    QFile file(etc.filePath(QStringLiteral("15/main/start.conf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("auto\n"));
    EXPECT_FALSE(service.SetAutoStart(QStringLiteral("BOOK\\other"), true));
}
