// Whole runs of the loader on an installation tree of embedded databases, as a package starts it.

#include "dbtools/install/Installer.h"
#include "dbtools/loader/LoaderMain.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Corbalt::Testing {
namespace {

// Each test starts from a freshly installed tree without an Install.ini; tests that need one write
// it. A run is judged from outside: by its status, the boxes shown, and the files and rows it
// leaves.
class LoaderMainRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Install::InstallTree(Install::LocalTree{root.path()}, std::chrono::seconds(5));
        folder = root.filePath(QStringLiteral("Corbalt"));
    }
    int Run(const char *line) { return Loader::LoaderMain(folder, QString::fromLatin1(line)); }
    // A file of the package beside the loader.
    void Write(const char *name, const QByteArray &bytes) const
    {
        // The file is closed when the function returns, so its bytes are on disk before the next
        // run starts.
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList RestorePoints() const
    {
        // Each restore point is a folder of its own, so the number of folders is the number of
        // restore points. Before the first one the list is empty, even if the Backup folder does
        // not exist.
        return QDir(QDir(folder).filePath(QStringLiteral("Data/Backup"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir root;
    QString folder;
    PromptRecorder prompts;
};

TEST_F(LoaderMainRun, AnInvalidCombinationIsRefusedBeforeAnythingIsOpened)
{
    EXPECT_EQ(Run("/SPORT /TEAMS"), Loader::kLoaderRefusedCommandLine);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Invalid command line switch combinations.");
    EXPECT_EQ(prompts.last().title, "Invalid Command Line");
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);

    // Forgets the box of the first run, so that the check for no box speaks of the second alone.
    prompts.clear();
    EXPECT_EQ(Run("/MODIFY DATABASE /DB CONN=MASTER"), Loader::kLoaderRefusedCommandLine);
    EXPECT_TRUE(prompts.empty()) << "a database that is neither is refused without a box";
    EXPECT_TRUE(RestorePoints().isEmpty());
}

TEST_F(LoaderMainRun, OneOperationPerRunOnTheTreesDatabases)
{
    Write("Install.ini", "[Restore Point]\r\nComments=Before the update\r\n");

    // Lower-case switches work here, and the additional /logo does not stop the backup.
    EXPECT_EQ(Run("/backup database /logo"), Loader::kLoaderSucceeded);
    // Prints each unexpected box, so that a failed run tells its reason in the test's output.
    for (const auto &p : prompts.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    EXPECT_EQ(RestorePoints().size(), 1);

    // "/CONVERT" has nothing to do, and with "/BACKUP DATABASE" only the restore point is taken.
    EXPECT_EQ(Run("/CONVERT"), Loader::kLoaderSucceeded);
    EXPECT_EQ(Run("/CONVERT /BACKUP DATABASE"), Loader::kLoaderSucceeded);
    // One from the first run and one from the last; "/CONVERT" alone added none.
    EXPECT_EQ(RestorePoints().size(), 2);
    EXPECT_TRUE(prompts.empty());
}

// The embedded book's staging database, as the installer made it, attached for the load.
TEST_F(LoaderMainRun, AReferenceLoadReadsTheStagingDatabaseBesideTheBook)
{
    Write("Install.ini", "[Restore Point]\r\nComments=Before the reference data\r\n");
    const QString staging = Install::LocalTree{root.path()}.StagingDatabaseFile();
    {
        Platform::Connection db = Platform::Connection::OpenSQLite(staging, nullptr);
        // The apostrophe is deliberate test data: the name must pass through the whole load
        // unchanged, and it would end a quoted SQL text too early if it were pasted into one.
        Platform::Command(db).Execute(QStringLiteral("INSERT INTO TeamStaging (Team, Sport, Editable) VALUES (?, ?, 1)"),
                                      QVariantList{QStringLiteral("St. John's"), QStringLiteral("NCAA Basketball")});
        // Closed before the run, which opens the same file itself.
        db.Close();
    }
    EXPECT_EQ(Run("/TEAMS /DELETE STAGING"), Loader::kLoaderSucceeded);
    for (const auto &p : prompts.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    Platform::Connection book = Platform::Connection::OpenSQLite(QDir(folder).filePath(QStringLiteral("Data/Corbalt.db")), nullptr);
    EXPECT_EQ(Platform::Command(book).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = ?"),
                                                    QVariantList{QStringLiteral("St. John's")}).toInt(),
              1);
    book.Close();
    Platform::Connection db = Platform::Connection::OpenSQLite(staging, nullptr);
    // "/DELETE STAGING" empties the table but keeps it: the query would fail if the table were
    // gone.
    EXPECT_EQ(Platform::Command(db).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM TeamStaging")).toInt(), 0);
    db.Close();

    ASSERT_TRUE(QFile::remove(staging));
    EXPECT_EQ(Run("/TEAMS"), Loader::kLoaderFailed) << "a missing staging database is never made empty";
    // SQLite by default creates a missing file when it is opened, so the failing status alone
    // would not prove that no empty database was left behind.
    EXPECT_FALSE(QFile::exists(staging));
}

TEST_F(LoaderMainRun, AFailedCheckEndsWithAMarkerAndAFailingStatus)
{
    EXPECT_EQ(Run("/VERSION"), Loader::kLoaderFailed);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    QFile marker(QDir(folder).filePath(QStringLiteral("Fail.txt")));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    // Read without text conversion, so the carriage return and line feed are compared too.
    EXPECT_EQ(marker.readAll(), "Database modifications failed.\r\n");
}

TEST_F(LoaderMainRun, AMissingDatabaseIsTheShortErrorBox)
{
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("Data/Corbalt.db"))));
    EXPECT_EQ(Run("/BACKUP DATABASE"), Loader::kLoaderFailed);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    // Only the start of the error part is compared, which leaves the number itself open.
    EXPECT_TRUE(prompts.last().title.contains("(Error: ")) << prompts.last().title.toStdString();
}

TEST_F(LoaderMainRun, ABackupWithoutTheInstallIniFailsAndTakesNoRestorePoint)
{
    // The same command succeeds in the test above that writes an Install.ini; here that file is
    // absent.
    EXPECT_EQ(Run("/BACKUP DATABASE"), Loader::kLoaderFailed);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Fail.txt"))));
    EXPECT_TRUE(RestorePoints().isEmpty());
}

TEST_F(LoaderMainRun, ADamagedBookIsRefusedBeforeAnyChange)
{
    // The package is complete, with a restore point and a script, so the damage is what is left to
    // stop the run.
    Write("Install.ini", "[Restore Point]\r\nComments=Before the update\r\n[Update Records]\r\nScripts=update.sql\r\n");
    Write("update.sql", "UPDATE Player SET Notes = 'updated';\r\n");
    const QString book = QDir(folder).filePath(QStringLiteral("Data/Corbalt.db"));
    // The damaged table is Week, while the script changes only Player: the update by itself need
    // not come across the damage.
    ASSERT_TRUE(DamageTablePage(book, QStringLiteral("Week")));
    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is kept, so that a change of a single byte by a run would show.
    const QByteArray damaged = file.readAll();
    file.close();

    for (const char *line : {"/MODIFY DATABASE /DB CONN=CORBALT", "/BACKUP DATABASE"}) {
        SCOPED_TRACE(line);
        // The recorder outlives the loop's passes, so it is emptied to count one box for each
        // command.
        prompts.clear();
        EXPECT_EQ(Run(line), Loader::kLoaderFailed);
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("is damaged"))) << prompts.last().text.toStdString();
        EXPECT_EQ(prompts.last().style, MsgBox::Critical);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged);
        // The same QFile is opened again in the next pass, which fails while it is still open.
        file.close();
        EXPECT_TRUE(RestorePoints().isEmpty());
    }
}

} // namespace
} // namespace Corbalt::Testing
