/*
 * Tests the start of the program in two ways: some call the shell's start-up helpers directly, the
 * others run the built program as a child process. For the latter, ProgramRun copies the program
 * into a temporary tree, the test installs the databases it wants found, and run() returns the
 * exit code and standard error. What is left out of the tree decides where the start ends: at the
 * maker's database, the product database, its version or the display.
 */
#include "app/screenkit/QtProgressWindow.h"
#include "app/shell/StartUp.h"
#include "dbtools/install/Installer.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Corbalt;

// Most starts never show the "Please Wait..." window: it is made at its first report.
TEST(StartUp, TheProgressWindowIsMadeWhenFirstUsed)
{
    Shell::ProgressWindowOnDemand progress;
    // Asking for cancellation must not make the window, which is why the null check comes after
    // this call.
    EXPECT_FALSE(progress.Cancelled());
    EXPECT_EQ(progress.Window(), nullptr);
    progress.Start(QStringLiteral("Grading"), 10);
    ASSERT_NE(progress.Window(), nullptr);
    EXPECT_TRUE(progress.Window()->isVisible());
    EXPECT_EQ(progress.Window()->windowTitle(), QStringLiteral("Grading"));
    progress.SetValue(4);
    progress.Finish();
    EXPECT_FALSE(progress.Window()->isVisible());
    // The override cursor belongs to the whole application, so one left behind by Finish would
    // also show over windows that have nothing to do with the progress.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(StartUp, WhoCanSeeTheWindows)
{
    struct Row
    {
        const char *name;
        QStringList arguments;
        QStringList environment;
        Shell::Display expected;
    };
    // A DISPLAY that is set does not make offscreen visible, and linuxfb is visible with none set.
    // "DISPLAY=" sets the variable to an empty text, which counts as no display.
    const Row rows[] = {
        {"X11 display", {}, {"DISPLAY=:0"}, Shell::Display::Visible},
        {"Wayland display", {}, {"WAYLAND_DISPLAY=wayland-0"}, Shell::Display::Visible},
        {"no display", {}, {}, Shell::Display::Missing},
        {"blank display", {}, {"DISPLAY="}, Shell::Display::Missing},
        {"xcb chosen without a display", {}, {"QT_QPA_PLATFORM=xcb"}, Shell::Display::Missing},
        {"offscreen", {}, {"QT_QPA_PLATFORM=offscreen", "DISPLAY=:0"}, Shell::Display::Hidden},
        {"minimal with options", {}, {"QT_QPA_PLATFORM=minimal:enable_fonts"}, Shell::Display::Hidden},
        {"offscreen by argument", {"-platform", "offscreen"}, {"DISPLAY=:0"}, Shell::Display::Hidden},
        {"argument wins over the environment", {"-platform", "xcb"}, {"QT_QPA_PLATFORM=offscreen"}, Shell::Display::Visible},
        {"framebuffer needs no display", {}, {"QT_QPA_PLATFORM=linuxfb"}, Shell::Display::Visible},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts empty instead of copying the system's environment, so the display of the machine
        // running the tests cannot change a row's result. Each pair is split at its first "=".
        QProcessEnvironment environment;
        for (const QString &pair : row.environment)
            environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        // The first argument is the program's name, as in argv, so the row's own arguments start
        // at the second place.
        EXPECT_EQ(Shell::DisplayOf(QStringList{QStringLiteral("corbalt")} + row.arguments, environment), row.expected);
    }
}

TEST(StartUp, TheErrorLineNamesSourceAndDescription)
{
    const CorbaltError e(0x800407D1u, QStringLiteral("Open Connection"),
                         QStringLiteral("Could not find Corbalt database.\r\n\r\nData Source = /book/Data/"));
    // The error's number is left out of the text, and its "\r\n" line ends come out as "\n".
    EXPECT_EQ(Shell::StartUpErrorText(e),
              QStringLiteral("Corbalt: Open Connection: Could not find Corbalt database.\n\n"
                             "Data Source = /book/Data/"));
}

namespace {

// The built program copied into an installation tree of its own (it finds its data from its
// own folder), run headless.
class ProgramRun : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without its
    // program. QFile::copy does not overwrite, which is no obstacle here because each test gets a
    // new fixture and with it a new root.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(program()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORBALT_PROGRAM_FILE), programFile()));
        ASSERT_TRUE(QFile::setPermissions(programFile(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // The program looks for the product database in Data under this folder, but for the maker's in
    // Data under the root, as the paths expected in the error messages show.
    QString program() const { return m_root.filePath(QStringLiteral("Corbalt")); }
    void installMaker() { Install::InstallLocal(Install::LocalTree{m_root.path()}.MakerDatabaseFile(), Schema::Database::Maker); }
    QString programFile() const { return QDir(program()).filePath(QStringLiteral("corbalt")); }

    struct Outcome
    {
        bool finished = false;
        // Stays -1 for a program that crashed or was killed, so neither can be taken for the exit
        // code 1 of a refused start.
        int exitCode = -1;
        QString errors;
    };
    // An empty platform leaves the program with neither a platform nor a display named in its
    // environment, which is how the tests stand for a machine without a screen.
    Outcome run(const QString &platform)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These come from whoever runs the tests; left in place, a desktop session's display would
        // let the program open real windows.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        if (!platform.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        // Keeps the settings of the account running the tests out of the program's reach, and the
        // program's own out of that account.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(programFile(), {});
        Outcome outcome;
        // A program that waits on a window nobody sees never finishes; the bound is far above
        // the second or two a failed start takes.
        outcome.finished = process.waitForFinished(60000);
        // Killing makes the exit status a crash, hence the -1 below. The second wait lets the
        // process end before its output is read and the QProcess is destroyed.
        if (!outcome.finished) {
            process.kill();
            process.waitForFinished();
        }
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return outcome;
    }

    QTemporaryDir m_root;
    QTemporaryDir m_config;
};

} // namespace

TEST_F(ProgramRun, AMissingDatabaseIsReportedOnStandardErrorAndEndsTheProgram)
{
    // The maker's database is opened first.
    const Outcome noMaker = run(QStringLiteral("offscreen"));
    ASSERT_TRUE(noMaker.finished) << "the program waited";
    EXPECT_EQ(noMaker.exitCode, 1);
    EXPECT_TRUE(noMaker.errors.contains(QStringLiteral("Could not find QZV Systems database."))) << noMaker.errors.toStdString();
    EXPECT_TRUE(noMaker.errors.contains(m_root.filePath(QStringLiteral("Data/")))) << noMaker.errors.toStdString();

    // Same tree, one database more: the next runs get past the maker's database and stop at the
    // product's.
    installMaker();
    // The missing database must be the reported error even without a display, so the lack of a
    // screen may not hide it.
    for (const QString &platform : {QStringLiteral("offscreen"), QString()}) {
        SCOPED_TRACE(platform.isEmpty() ? "no display" : "offscreen");
        const Outcome outcome = run(platform);
        ASSERT_TRUE(outcome.finished) << "the program waited";
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(
            outcome.errors.contains(QStringLiteral("Corbalt: Open Connection: Could not find Corbalt database.")))
            << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(QDir(program()).filePath(QStringLiteral("Data/"))))
            << outcome.errors.toStdString();
    }
}

TEST_F(ProgramRun, ADatabaseNewerThanTheProgramIsRefused)
{
    installMaker();
    const QString file = Install::LocalTree{m_root.path()}.ProductDatabaseFile();
    Install::InstallLocal(file, Schema::Database::Product);
    {
        // Records a version one above the latest this build knows, the smallest step that must be
        // refused. The database is otherwise a regular installation, so nothing else can cause the
        // failure.
        Platform::Connection connection = Platform::Connection::OpenSQLite(file, nullptr);
        Platform::Command(connection).Execute(QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) "
                                                             "VALUES (?, CURRENT_TIMESTAMP)"),
                                              QVariantList{Schema::LatestVersion(Schema::Database::Product) + 1});
        // Closed before the program runs, so that the child process does not meet a file the test
        // still holds open.
        connection.Close();
    }
    const Outcome outcome = run(QStringLiteral("offscreen"));
    ASSERT_TRUE(outcome.finished) << "the program waited";
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("newer than this program"))) << outcome.errors.toStdString();
}

TEST_F(ProgramRun, WithoutADisplayAGoodStartSaysSoAndEnds)
{
    installMaker();
    Install::InstallLocal(Install::LocalTree{m_root.path()}.ProductDatabaseFile(), Schema::Database::Product);
    // Both databases are in place, so only the display is lacking. The exit code is still 1, since
    // nobody could use the windows.
    const Outcome outcome = run(QString());
    ASSERT_TRUE(outcome.finished) << "the program waited";
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("no display"))) << outcome.errors.toStdString();
}
