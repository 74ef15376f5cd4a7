// The program's start-up to its first window, offscreen, run as a child process with
// CORBALT_QUIT_WHEN_SHOWN, beside an empty QApplication that shows one window the same way. The
// clock stops when the child says its first window is drawn; its exit (on PostgreSQL the
// housekeeping of every exit) is timed apart, as the counter exitMs. On an empty book and on the
// generated book of --wagers, where the first window is the advice of more than 15,000 wagers.

#include "benchmarks/BenchSupport.h"
#include "benchmarks/Cases.h"
#include "benchmarks/WagerRoad.h"
#include "app/shell/FirstWindowSignal.h"
#include "common/CorbaltError.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "testing/BookGenerator.h"
#include "testing/DbFixture.h"

#include <QDir>
#include <QElapsedTimer>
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

// Runs a program until it says its first window is drawn, which ends the timed part, then to its
// end; gives the milliseconds from that line to the end.
double runShownThenEnd(benchmark::State &state, const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, {});
    QByteArray said;
    while (!said.contains(Shell::kFirstWindowShownLine)) {
        if (!process.waitForReadyRead(120000)) {
            process.kill();
            process.waitForFinished();
            Fail(QStringLiteral("%1 showed no window: %2")
                     .arg(QFileInfo(program).fileName(),
                          QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
        }
        said += process.readAllStandardOutput();
    }
    state.PauseTiming();
    QElapsedTimer exit;
    exit.start();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        Fail(QStringLiteral("%1 ended with %2: %3")
                 .arg(QFileInfo(program).fileName())
                 .arg(process.exitCode())
                 .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    const double ms = static_cast<double>(exit.nsecsElapsed()) / 1e6;
    state.ResumeTiming();
    return ms;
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
    Backend backend = Backend::SQLite;
    qint64 wagers = 0; // of the generated book in its product database, once the book cases ran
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

Tree &tree(Backend backend)
{
    static std::map<Backend, Tree> made;
    auto found = made.find(backend);
    if (found != made.end())
        return found->second;
    Tree t;
    t.backend = backend;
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

// The generated book in the tree's product database, once: the program's databases on the cluster
// have fixed names, so the empty book's cases run before (they come first in the list).
void fillBook(Tree &t)
{
    if (t.wagers > 0)
        return;
    Platform::Connection db;
    if (t.backend == Backend::SQLite) {
        db = Platform::Connection::OpenSQLite(QDir(t.folder->path()).filePath(QStringLiteral("Corbalt/Data/Corbalt.db")),
                                              &Schema::Catalogue());
    } else {
        Platform::ServerLogin login = Testing::PostgresAdminLogin();
        login.database = QStringLiteral("corbalt");
        db = Platform::Connection::OpenPostgreSQL(login, &Schema::Catalogue());
    }
    Testing::BookSize size;
    size.wagers = settings().bookWagers;
    size.firstDay = QDate(2025, 11, 1);
    size.year = 2025;
    t.wagers = Testing::GenerateBook(db, size).wagers;
    QSqlQuery analyse(db.database());
    // PostgreSQL's plain ANALYZE warns of every catalogue a non-superuser cannot analyse.
    if (!analyse.exec(t.backend == Backend::PostgreSQL ? QStringLiteral("ANALYZE Wager, Picks, Player, Schedule")
                                                       : QStringLiteral("ANALYZE")))
        Fail(analyse.lastError().text());
    db.Close();
}

enum class Start { Bare, EmptyBook, Book };

void measureStart(benchmark::State &state, Backend backend, Start start)
{
    double exitMs = 0;
    try {
        Tree &t = tree(backend);
        if (start == Start::Book)
            fillBook(t);
        else if (start == Start::EmptyBook && t.wagers > 0)
            Fail(QStringLiteral("the empty book's case runs before the book's"));
        const QString file = start == Start::Bare ? QStringLiteral(CORBALT_BENCH_EMPTY_WINDOW) : t.program;
        for (auto _ : state)
            exitMs += runShownThenEnd(state, file, t.environment);
    } catch (const CorbaltError &e) {
        state.SkipWithError(e.Description().toUtf8().constData());
        return;
    }
    CountRows(state, 1);
    CountAnswer(state, 1); // one window shown
    state.counters["exitMs"] = benchmark::Counter(exitMs, benchmark::Counter::kAvgIterations);
}

void startBare(benchmark::State &state, Backend backend) { measureStart(state, backend, Start::Bare); }
void startProgram(benchmark::State &state, Backend backend) { measureStart(state, backend, Start::EmptyBook); }
void startBook(benchmark::State &state, Backend backend) { measureStart(state, backend, Start::Book); }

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
        {"StartUp", "Program", startProgram, 1.2},
        {"StartUp", "Book", startBook, 1.2},
    };
}

} // namespace Corbalt::Bench
