// The update's requirements, the failure marker and the restore points.

#include "dbtools/loader/tests/LoaderFixture.h"

#include "testing/TestClock.h"

namespace Corbalt::Testing {
namespace {

using Platform::Backend;

// Adds nothing to the fixture; it gives these tests a suite name of their own for the back-end
// instantiation further down.
class LoaderVersion : public LoaderTest
{
};

TEST_P(LoaderVersion, TheInstalledApplicationMustBeAtLeastTheUpdatesVersion)
{
    struct Row
    {
        const char *name;
        const char *requirements; // the [Requirements] section's keys
        const char *installed;    // the application file's version; nullptr: a file without one
        bool valid;
        const char *title; // of the box shown, empty for none
    };
    const Row rows[] = {
        {"equal", "Application=%MAINDIR%/app\r\nVersion=5.1.2600", "5.1.2600", true, ""},
        {"newer", "Application=%MAINDIR%/app\r\nVersion=5.1", "5.2.0", true, ""},
        {"older", "Application=%MAINDIR%/app\r\nVersion=5.1", "5.0.9", false, "Version Not Supported"},
        {"no version in the file", "Application=%MAINDIR%/app\r\nVersion=5.1", nullptr, false,
         "Invalid Version Information"},
        {"the placeholder in other letters", "Application=%maindir%/app\r\nVersion=5.1", "5.2", false,
         "Application Not Found"},
        {"no application", "Version=5.1", "5.2", false, "Application Info Missing"},
        {"neither", "", "5.2", false, "Application Info Missing"},
        {"no version", "Application=%MAINDIR%/app", "5.2", false, "Version Info Missing"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder outlives a row, so it is emptied here; otherwise the check for exactly one
        // box would count those of earlier rows.
        prompts.clear();
        // A marker is planted before each check. That it is gone after a passing one shows that
        // ValidVersion deletes an old marker, not merely that it writes none.
        Write(QStringLiteral("Fail.txt"), "left by an earlier run\r\n");
        Write(QStringLiteral("Install.ini"), QByteArray("[Requirements]\r\n") + row.requirements + "\r\n");
        QFile app(root.filePath(QStringLiteral("app")));
        ASSERT_TRUE(app.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The version is looked for as text inside the file, between \001 bytes: 5.2.0 is written
        // as CorbaltFileVersion=5.2.0 after an ELF-like start. The literal is split after \x7f
        // because a hex escape takes in every hex digit that follows, and the E of ELF is one. A
        // null version leaves a file with nothing to find.
        app.write(row.installed ? QByteArray("\x7f" "ELF\001CorbaltFileVersion=") + row.installed + "\001" : "plain");
        app.close();

        Loader::CLoader &l = loader(QStringLiteral("/VERSION"));
        EXPECT_EQ(l.ValidVersion(true), row.valid);
        EXPECT_EQ(l.Failed(), !row.valid);
        EXPECT_EQ(view.messages.last(), "Validating Version");
        EXPECT_EQ(view.closes, 1);
        // The view is shared by the rows and goes on counting, so the count is put back for the
        // next row's check of one close.
        view.closes = 0;
        if (row.valid) {
            EXPECT_TRUE(prompts.empty());
            EXPECT_FALSE(QFile::exists(QDir(folder).filePath("Fail.txt"))) << "a passing check leaves no marker";
            continue;
        }
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().title, row.title);
        EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);
        // The standard text has replaced the planted "left by an earlier run", so a failing check
        // overwrites an old marker instead of adding to it.
        EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "Database modifications failed.\r\n");
    }
}

TEST_P(LoaderVersion, AnOlderApplicationIsToldWhichVersionItNeedsAndWhere)
{
    // Keys and values have blanks around them here. The message below has its line break straight
    // after 5.1, which holds only if the value is trimmed.
    Write(QStringLiteral("Install.ini"), "[Requirements]\r\nApplication = %MAINDIR%/app \r\nVersion = 5.1 \r\n");
    // The path is relative to the loader's folder, so the file lands one level up, where
    // %MAINDIR%/app points. Its 5.0.1 is below the required 5.1.
    Write(QStringLiteral("../app"), "\001CorbaltFileVersion=5.0.1\001");
    EXPECT_FALSE(loader(QStringLiteral("/VERSION")).ValidVersion(true));
    EXPECT_EQ(prompts.last().text, "You don't have the correct version of Corbalt. To load this update, \r\n"
                                   "you'll need version 5.1\r\n\r\nPlease visit www.example.com to download the newer "
                                   "version.");
}

TEST_P(LoaderVersion, AMissingInstallIniIsTheShortErrorBoxAndAMarker)
{
    Loader::CLoader &l = loader(QStringLiteral("/VERSION"));
    EXPECT_FALSE(l.ValidVersion(true));
    EXPECT_TRUE(l.Failed());
    ASSERT_EQ(prompts.prompts().size(), 1);
    // An Install.ini that cannot be found is an error, shown as Critical with its number in the
    // title; a requirement that was read but is not met gets an Exclamation box instead. Both
    // leave the same marker.
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_EQ(prompts.last().title, "ReadINI (Error: -2147219500)");
    EXPECT_TRUE(prompts.last().text.startsWith("Cannot find INI file: ")) << prompts.last().text.toStdString();
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "Database modifications failed.\r\n");
}

TEST_P(LoaderVersion, TheMarkerHoldsItsTextOrTheStandardOne)
{
    Loader::CLoader &l = loader();
    // Blanks alone count as no text and give the standard line. Text with anything else in it is
    // written as it stands, outer blanks included, as the next call shows.
    l.WriteFailMarker(QStringLiteral("   "));
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "Database modifications failed.\r\n");
    l.WriteFailMarker(QStringLiteral(" Teams failed "));
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), " Teams failed \r\n");
    l.DeleteFailMarker();
    l.DeleteFailMarker(); // a missing marker is no error
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "(none)");
    EXPECT_TRUE(prompts.empty());
}

TEST_P(LoaderVersion, AMarkerThatCannotBeWrittenIsShownAndFailsTheRun)
{
    // A folder of that name cannot be opened as a file for writing under any account, whereas a
    // read-only file would not stop a privileged one.
    QDir(folder).mkdir(QStringLiteral("Fail.txt")); // a folder where the file goes
    Loader::CLoader &l = loader();
    l.WriteFailMarker(QString());
    // Nothing else went wrong in this loader, so the unwritten marker alone sets the failed state.
    EXPECT_TRUE(l.Failed());
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, "Failure Marker Not Written");
}

CORBALT_INSTANTIATE_BACKENDS(LoaderVersion);

class LoaderRestorePoint : public LoaderTest
{
};

TEST_P(LoaderRestorePoint, IsNamedByItsMomentAndDescribed)
{
    // The clock stands still for the whole test, so the second backup further down falls in the
    // same second as the first and has to be told apart by its sequence number.
    const FixedClock clock(QDateTime(QDate(2008, 3, 7), QTime(14, 5, 9)));
    // A comment of blanks counts as none, which is why the standard sentence about upgrades
    // appears in the description below.
    Write(QStringLiteral("Install.ini"), "[Restore Point]\r\nComments=  \r\n");
    QString stamp;
    ASSERT_TRUE(loader().CreateRestorePoint(stamp));
    // Commas take the place of the time's colons. The stamp is also part of the dump's file name,
    // and Windows allows no colon there.
    EXPECT_EQ(stamp, "2008-03-07 (14,05,09)");
    const Backup::RestorePoint point = book->service->RestorePoints().first();
    EXPECT_EQ(point.stamp, QDateTime(QDate(2008, 3, 7), QTime(14, 5, 9)));
    EXPECT_EQ(book->service->Comment(point),
              "Corbalt\n\nDatabase backed up on 03/07/2008 02:05:09 PM\n\nComments:\nThis restore point was "
              "automatically created before one of the Corbalt upgrades was loaded.\n");
    // Only a server back end has a dump file to name; for the local one serverService is null.
    if (book->serverService) {
        EXPECT_TRUE(book->serverService->DumpFile(point).endsWith("/Corbalt2008-03-07 (14,05,09).bak"));
    }

    Write(QStringLiteral("Install.ini"), "[Restore Point]\r\nComments=Before the 2008 teams\r\n");
    Loader::CLoader &backup = loader(QStringLiteral("/BACKUP DATABASE"));
    backup.BackupDatabase();
    EXPECT_EQ(backup.RestorePoint(), "2008-03-07 (14,05,09) #2") << "a second point of one second keeps the first";
    EXPECT_EQ(view.messages, QStringList({"Creating Restore Point"}));
    EXPECT_EQ(view.closes, 1);
    // The list has the newest point first, so first() now gives the second point, not the one read
    // above.
    const Backup::RestorePoint second = book->service->RestorePoints().first();
    EXPECT_EQ(second.sequence, 2);
    EXPECT_TRUE(book->service->Comment(second).endsWith("Comments:\nBefore the 2008 teams\n"));
    EXPECT_TRUE(prompts.empty());
}

TEST_P(LoaderRestorePoint, AChangedBookIsRestoredWhileAnotherSessionIsOpen)
{
    Write(QStringLiteral("Install.ini"), "[Restore Point]\r\n");
    book->SetValue(QStringLiteral("Probe"), QStringLiteral("before"));
    Loader::CLoader &l = loader(QStringLiteral("/BACKUP DATABASE"));
    l.BackupDatabase();
    ASSERT_FALSE(l.RestorePoint().isEmpty());
    book->SetValue(QStringLiteral("Probe"), QStringLiteral("after"));
    Platform::Connection other = book->OtherSession();

    // A Qt message handler is a plain function pointer, so the lambda cannot capture anything and
    // the list has to be static. Being static it also lives on from one back end's run to the
    // next, hence the clear.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; });
    const bool restored = l.RestoreRestorePoint(l.RestorePoint());
    // The former handler goes back before the checks, so that later messages are logged as usual;
    // the restore's result waits in a variable until then.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(restored);
    EXPECT_EQ(book->Value(QStringLiteral("Probe")), "before");
    EXPECT_TRUE(prompts.empty());
    if (GetParam() == Backend::PostgreSQL) {
        // The other session was ended, and the log says whose it was.
        EXPECT_EQ(logged.filter("Restore: ended the session of ").size(), 1) << logged.join('\n').toStdString();
        // The ended session cannot run even a trivial statement, so a client left open over a
        // restore has to connect again.
        EXPECT_FALSE(QSqlQuery(other.database()).exec(QStringLiteral("SELECT 1")));
    }
    other.Close();
}

TEST_P(LoaderRestorePoint, AnUnknownPointIsNotFoundAndChangesNothing)
{
    book->SetValue(QStringLiteral("Probe"), QStringLiteral("kept"));
    EXPECT_FALSE(loader().RestoreRestorePoint(QStringLiteral("2001-01-01 (00,00,00)")));
    EXPECT_EQ(prompts.last().text, "Could not find restore point drive.");
    EXPECT_EQ(prompts.last().title, "Restore Point Drive Not Found");
    // No close means that the lookup failed before the book's link was let go, so the live book
    // was never touched.
    EXPECT_EQ(book->link->closes, 0);
    EXPECT_EQ(book->Value(QStringLiteral("Probe")), "kept");
}

TEST_P(LoaderRestorePoint, ADamagedPointIsRefusedAndTheLiveBookKept)
{
    Write(QStringLiteral("Install.ini"), "[Restore Point]\r\n");
    book->SetValue(QStringLiteral("Probe"), QStringLiteral("before"));
    Loader::CLoader &l = loader(QStringLiteral("/BACKUP DATABASE"));
    l.BackupDatabase();
    const Backup::RestorePoint point = book->service->RestorePoints().first();
    // A server point is a single dump file, a local one a folder with Corbalt.db in it. The
    // static_cast relies on a book without a serverService having a LocalDbMaintenance as its
    // service.
    const QString copy = book->serverService
        ? book->serverService->DumpFile(point)
        : QDir(static_cast<Backup::LocalDbMaintenance &>(*book->service).PointFolder(point)).filePath("Corbalt.db");
    {
        // A dump that is none, or a copy damaged in the middle of its pages.
        QFile f(copy);
        // The dump is emptied and replaced, while ReadWrite keeps the copy's other bytes, so its
        // beginning and its size stay as they were. The file closes at the end of this block,
        // which writes the bytes out before the restore reads them.
        ASSERT_TRUE(f.open(book->serverService ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite));
        if (book->serverService) {
            f.write("not a dump");
        } else {
            // With more than 8192 bytes, the 4096 written from the middle stay inside the file: at
            // 12288 they cover 6144 to 10239. A smaller copy could be damaged at its start or made
            // longer instead.
            ASSERT_GT(f.size(), 8192);
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, '\x5A'));
        }
    }
    // Set after the backup, so the last check can tell the two apart: "before" would mean that the
    // point was loaded, "live" that the book was left alone.
    book->SetValue(QStringLiteral("Probe"), QStringLiteral("live"));

    EXPECT_FALSE(l.RestoreRestorePoint(l.RestorePoint()));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_TRUE(prompts.last().text.startsWith("The following error has occurred:\r\n\r\n"));
    EXPECT_EQ(book->Value(QStringLiteral("Probe")), "live");
}

CORBALT_INSTANTIATE_BACKENDS(LoaderRestorePoint);

} // namespace
} // namespace Corbalt::Testing
