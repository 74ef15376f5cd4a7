// The program's start-up to its first window, offscreen, run as a child process with
// CORBALT_QUIT_WHEN_SHOWN, beside an empty QApplication that shows one window the same way.

#include "benchmarks/BenchSupport.h"
#include "benchmarks/Cases.h"
#include "benchmarks/WagerRoad.h"
#include "common/CorbaltError.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace Corbalt::Bench {

using Platform::Backend;

namespace {

void write(const QString &file, const QByteArray &text)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size())
        Fail(QStringLiteral("cannot write ") + file);
}

// Runs a program to its end; its standard error joins the failure when it ends badly.
void runToEnd(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        Fail(QStringLiteral("%1 ended with %2: %3")
                   .arg(QFileInfo(program).fileName())
                   .arg(process.exitCode())
                   .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
}

// An installation tree of its own in a temporary folder: the program and its installer copied
// in, its databases made by the installer (embedded, or on the test cluster for PostgreSQL, where
// the program's login role comes from its settings in a private configuration folder, its password
// from PGPASSWORD as for any PostgreSQL client).
struct Tree
{
    std::unique_ptr<QTemporaryDir> folder;
    QString program;
    QProcessEnvironment environment;
};

// The program's databases on the test cluster, dropped and, when `make`, made empty.
bool g_programDatabasesMade = false;
void programDatabases(bool make)
{
    Platform::Connection session = Platform::Connection::OpenPostgreSQL(Testing::PostgresAdminLogin(), nullptr);
    QSqlQuery query(session.database());
    for (const char *name : {"corbalt", "qzv"}) {
        // Names from code constants: a database name cannot be a bound value.
        if (!query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(name)))
            || (make && !query.exec(QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(name)))))
            Fail(query.lastError().text());
    }
    session.Close();
    g_programDatabasesMade = make;
}

const Tree &tree(Backend backend)
{
    static std::map<Backend, Tree> made;
    auto found = made.find(backend);
    if (found != made.end())
        return found->second;
    Tree t;
    t.folder = std::make_unique<QTemporaryDir>();
    if (!t.folder->isValid())
        Fail(QStringLiteral("no temporary folder"));
    const QDir root(t.folder->path());
    for (const char *dir : {"Data", "Corbalt/Data", "Corbalt/Help", "Reports", "config"})
        root.mkpath(QString::fromLatin1(dir));
    t.program = root.filePath(QStringLiteral("Corbalt/corbalt"));
    const QString installer = root.filePath(QStringLiteral("Corbalt/InstallXBdb"));
    if (!QFile::copy(QStringLiteral(CORBALT_BENCH_PROGRAM), t.program)
        || !QFile::copy(QStringLiteral(CORBALT_BENCH_INSTALLER), installer))
        Fail(QStringLiteral("cannot copy the program into ") + root.path());

    t.environment = QProcessEnvironment::systemEnvironment();
    t.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    t.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    t.environment.insert(QStringLiteral("CORBALT_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    QByteArray dataPath;
    if (backend == Backend::PostgreSQL) {
        // The program's databases have fixed names; they are made afresh for the run.
        const Platform::ServerLogin admin = Testing::PostgresAdminLogin();
        programDatabases(true);
        dataPath = QStringLiteral("%1:%2").arg(admin.host).arg(admin.port).toUtf8();
        t.environment.insert(QStringLiteral("PGPASSWORD"), admin.password);
        root.mkpath(QStringLiteral("config/QZV Systems"));
        write(root.filePath(QStringLiteral("config/QZV Systems/Corbalt.conf")),
              "[Database]\nServerLogin=" + admin.user.toUtf8() + "\n");
        runToEnd(installer,
                 {QStringLiteral("--server"), QString::fromUtf8(dataPath), QStringLiteral("--user"), admin.user},
                 t.environment);
    }
    write(root.filePath(QStringLiteral("QZVSystems.ini")),
          "[QZV Systems]\r\nDataPath=" + dataPath + "\r\n\r\n[Corbalt]\r\nDataPath=" + dataPath + "\r\n");
    write(root.filePath(QStringLiteral("Corbalt/Corbalt.ini")), "[Manager]\r\nFullAccess=0\r\n");
    if (backend == Backend::SQLite)
        runToEnd(installer, {QStringLiteral("--local"), root.path()}, t.environment);
    return made.emplace(backend, std::move(t)).first->second;
}

void measureStart(benchmark::State &state, Backend backend, bool program)
{
    const Tree &t = tree(backend);
    const QString file = program ? t.program : QStringLiteral(CORBALT_BENCH_EMPTY_WINDOW);
    for (auto _ : state) {
        try {
            runToEnd(file, {}, t.environment);
        } catch (const CorbaltError &e) {
            state.SkipWithError(e.Description().toUtf8().constData());
            return;
        }
    }
    CountRows(state, 1);
    CountAnswer(state, 1); // one window shown
}

void startBare(benchmark::State &state, Backend backend) { measureStart(state, backend, false); }
void startProgram(benchmark::State &state, Backend backend) { measureStart(state, backend, true); }

} // namespace

bool DropStartUpDatabases()
{
    // Tests on the same cluster count on the program's names being free.
    if (!g_programDatabasesMade)
        return true;
    try {
        programDatabases(false);
        return true;
    } catch (const CorbaltError &e) {
        std::fprintf(stderr, "cannot drop the start-up databases: %s\n", e.what());
        return false;
    }
}

QList<Case> StartUpCases()
{
    return {
        {"StartUp", "Bare", startBare, 0},
        {"StartUp", "Program", startProgram, 1.1},
    };
}

} // namespace Corbalt::Bench
