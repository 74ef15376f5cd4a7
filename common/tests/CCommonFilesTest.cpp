/*
 * Exercises the file, folder, sorting and object-release helpers of CCommon, for the most part on
 * real files. Each test gets a fixture with a temporary folder of its own, so no test depends on
 * files another one left. Ages and listed times are set with FileSetDate, and the purge tests also
 * fix the current time with a FixedClock, so their results do not change with the day of the run.
 * KillObject is tried on small local types that record whether they were closed.
 */
#include "common/CCommon.h"

#include "testing/TestSupport.h"
#include "UtilityTestSupport.h"
#include "testing/TestClock.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace Corbalt;
using Corbalt::UtilityTest::FileSizeLimit;
using Corbalt::UtilityTest::ReadBytes;
using Corbalt::UtilityTest::WriteBytes;

namespace {

class CCommonFiles : public ::testing::Test
{
protected:
    // Names something under the temporary folder without creating it, so it also serves for files
    // that must be missing.
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // Creates the file, with the folders above it, and returns its path. A file already there gets
    // the new bytes, which the rows of FileCompareAroundItsBlocks rely on.
    QString make(const QString &name, const QByteArray &bytes = "x")
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(WriteBytes(file, bytes));
        return file;
    }

    QTemporaryDir m_dir;
    CCommon m_common;
};

} // namespace

TEST_F(CCommonFiles, FileExistsOnlyForAnOrdinaryFile)
{
    const QString file = make(QStringLiteral("a.txt"));
    EXPECT_TRUE(m_common.FileExists(file));
    EXPECT_FALSE(m_common.FileExists(QString()));
    EXPECT_FALSE(m_common.FileExists(m_dir.path()));
    EXPECT_FALSE(m_common.FileExists(m_dir.path() + QLatin1Char('/')));
    EXPECT_FALSE(m_common.FileExists(file + QLatin1Char('/')));
    // The pattern would match a.txt, so a false answer here shows that wildcards are not expanded.
    EXPECT_FALSE(m_common.FileExists(path(QStringLiteral("*.txt"))));
    EXPECT_FALSE(m_common.FileExists(path(QStringLiteral("b.txt"))));
}

TEST_F(CCommonFiles, DirExists)
{
    const QString file = make(QStringLiteral("a.txt"));
    // These names count as absent although three of them are real folders, so a caller cannot use
    // DirExists to ask about the root or the current folder.
    for (const QString &name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("/")})
        EXPECT_FALSE(m_common.DirExists(name)) << name.toStdString();
    EXPECT_TRUE(m_common.DirExists(m_dir.path()));
    EXPECT_TRUE(m_common.DirExists(m_dir.path() + QLatin1Char('/')));
    EXPECT_FALSE(m_common.DirExists(file));
    EXPECT_FALSE(m_common.DirExists(path(QStringLiteral("missing"))));
}

TEST_F(CCommonFiles, FileDeleteTakesEveryMatchingFile)
{
    const QString log1 = make(QStringLiteral("one.log"));
    const QString log2 = make(QStringLiteral("two.log"));
    const QString text = make(QStringLiteral("three.txt"));
    const QString bare = make(QStringLiteral("noextension"));
    // A folder whose name fits the pattern, to show that the delete takes files and leaves
    // folders.
    QDir().mkpath(path(QStringLiteral("folder.log")));

    EXPECT_TRUE(m_common.FileDelete(path(QStringLiteral("*.log"))));
    EXPECT_FALSE(QFile::exists(log1));
    EXPECT_FALSE(QFile::exists(log2));
    EXPECT_TRUE(QFile::exists(text));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.log"))).isDir());
    // False means that no file matched: folder.log still fits the pattern but does not count.
    EXPECT_FALSE(m_common.FileDelete(path(QStringLiteral("*.log"))));

    // "*.*" is every file, with or without a point.
    EXPECT_TRUE(m_common.FileDelete(path(QStringLiteral("*.*"))));
    EXPECT_FALSE(QFile::exists(text));
    // The name without a point is the telling one, since a plain wildcard match of "*.*" would
    // pass it over.
    EXPECT_FALSE(QFile::exists(bare));

    // An empty or missing name gives false, not an error.
    EXPECT_FALSE(m_common.FileDelete(QString()));
    EXPECT_FALSE(m_common.FileDelete(path(QStringLiteral("missing.txt"))));
    const QString single = make(QStringLiteral("single.txt"));
    EXPECT_TRUE(m_common.FileDelete(single));
    EXPECT_FALSE(QFile::exists(single));
}

TEST_F(CCommonFiles, PurgeOldFilesCountsCalendarDays)
{
    const QDateTime now(QDate(2010, 8, 29), QTime(9, 0));
    Testing::FixedClock clock(now);
    const QString today = make(QStringLiteral("today.bak"));
    const QString lateYesterday = make(QStringLiteral("yesterday.bak"));
    const QString older = make(QStringLiteral("older.bak"));
    const QString other = make(QStringLiteral("other.txt"));
    ASSERT_TRUE(m_common.FileSetDate(today, QDateTime(QDate(2010, 8, 29), QTime(0, 1)), false, false, true));
    ASSERT_TRUE(m_common.FileSetDate(lateYesterday, QDateTime(QDate(2010, 8, 28), QTime(23, 59)), false, false, true));
    ASSERT_TRUE(m_common.FileSetDate(older, QDateTime(QDate(2010, 8, 26), QTime(12, 0)), false, false, true));
    ASSERT_TRUE(m_common.FileSetDate(other, QDateTime(QDate(2010, 1, 1), QTime(12, 0)), false, false, true));

    // Counted from 29 August the .bak files are 0, 1 and 3 days old, so a limit of 2 takes the
    // last one alone.
    EXPECT_TRUE(m_common.PurgeOldFiles(path(QStringLiteral("*.bak")), 2));
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_TRUE(QFile::exists(lateYesterday));

    // At 9:00 the file of 23:59 is just over nine hours old, but its date is one day back, which
    // is more than 0. The file of today counts 0 days and stays.
    EXPECT_TRUE(m_common.PurgeOldFiles(path(QStringLiteral("*.bak")), 0));
    EXPECT_FALSE(QFile::exists(lateYesterday));
    EXPECT_TRUE(QFile::exists(today));
    // This file is the oldest of all and survives because its name does not match the pattern.
    EXPECT_TRUE(QFile::exists(other));

    // As with FileDelete, a pattern that matches nothing gives false, and so does a missing
    // folder.
    EXPECT_FALSE(m_common.PurgeOldFiles(path(QStringLiteral("*.none")), 0));
    EXPECT_FALSE(m_common.PurgeOldFiles(path(QStringLiteral("missing/*.bak")), 0));
}

TEST_F(CCommonFiles, PurgeOldFilesDeletesOnlyTheOldFileItself)
{
    Testing::FixedClock clock(QDateTime(QDate(2010, 8, 29), QTime(9, 0)));
    // A name may hold a wildcard character here; it stands for that one file.
    const QString old = make(QStringLiteral("day?.bak"));
    const QString fresh = make(QStringLiteral("day1.bak"));
    ASSERT_TRUE(m_common.FileSetDate(old, QDateTime(QDate(2010, 8, 1), QTime(12, 0)), false, false, true));
    ASSERT_TRUE(m_common.FileSetDate(fresh, QDateTime(QDate(2010, 8, 29), QTime(8, 0)), false, false, true));

    EXPECT_TRUE(m_common.PurgeOldFiles(path(QStringLiteral("*.bak")), 2));
    EXPECT_FALSE(QFile::exists(old));
    // Taken as a pattern, "day?.bak" would match day1.bak as well, and the fresh file would be
    // lost with the old one.
    EXPECT_TRUE(QFile::exists(fresh));
}

TEST_F(CCommonFiles, FileCopyReplacesATargetOnlyWhenAskedTo)
{
    const QString source = make(QStringLiteral("source.txt"), "new");
    const QString target = make(QStringLiteral("target.txt"), "old");

    // Without the third argument an existing target is refused and keeps its content.
    EXPECT_FALSE(m_common.FileCopy(source, target));
    EXPECT_EQ(ReadBytes(target), QByteArray("old"));
    EXPECT_TRUE(m_common.FileCopy(source, target, true));
    EXPECT_EQ(ReadBytes(target), QByteArray("new"));

    const QString fresh = path(QStringLiteral("fresh.txt"));
    EXPECT_TRUE(m_common.FileCopy(source, fresh));
    EXPECT_EQ(ReadBytes(fresh), QByteArray("new"));

    const QString none = path(QStringLiteral("none.txt"));
    // Even with replacing allowed, a missing source must not leave an empty target behind.
    EXPECT_FALSE(m_common.FileCopy(path(QStringLiteral("missing.txt")), none, true));
    EXPECT_FALSE(QFile::exists(none));
}

// A rename fails in two ways that callers must tell apart: a missing or empty source name gives
// false, while a target that is taken or cannot be reached raises error 2003.
TEST_F(CCommonFiles, FileRename)
{
    const QString original = make(QStringLiteral("original.txt"), "one");
    const QString taken = make(QStringLiteral("taken.txt"), "two");

    try {
        m_common.FileRename(original, taken);
        // FAIL() ends the test when nothing is thrown, so the checks in the handler cannot be
        // skipped unnoticed.
        FAIL() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), ObjectError(2003));
        EXPECT_EQ(e.Source(), QStringLiteral("FileRename"));
        EXPECT_FALSE(e.Description().isEmpty());
    }
    // The refused rename must not have touched the file that holds the name.
    EXPECT_EQ(ReadBytes(taken), QByteArray("two"));

    EXPECT_TRUE(m_common.FileRename(original, taken, true));
    EXPECT_EQ(ReadBytes(taken), QByteArray("one"));
    EXPECT_FALSE(QFile::exists(original));

    EXPECT_TRUE(m_common.FileRename(taken, path(QStringLiteral("moved.txt"))));
    EXPECT_FALSE(m_common.FileRename(path(QStringLiteral("missing.txt")), path(QStringLiteral("x.txt"))));
    EXPECT_FALSE(m_common.FileRename(QString(), path(QStringLiteral("x.txt"))));
    // The source exists here; it is the target's missing folder that makes the rename raise.
    EXPECT_CORBALT_ERROR(m_common.FileRename(path(QStringLiteral("moved.txt")), path(QStringLiteral("no/such/x.txt"))),
                         ObjectError(2003));
}

TEST_F(CCommonFiles, AFailedCopyKeepsTheTargetItWouldReplace)
{
    const QString source = make(QStringLiteral("source.bak"), QByteArray(100000, 'n'));
    const QString target = make(QStringLiteral("target.bak"), "old");
    // Starts as true, so that the check below can pass only if FileCopy itself returned false.
    bool copied = true;
    {
        // The source has 100000 bytes, so a limit of 1000 makes the write fail partway, much as a
        // full disk would. The block confines the limit to the copy.
        FileSizeLimit full(1000);
        copied = m_common.FileCopy(source, target, true);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(ReadBytes(target), QByteArray("old"));
    // Hidden files are counted too, so a temporary file whose name starts with a point would show
    // up. The two expected are the source and the target.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no partial copy is left";
}

TEST_F(CCommonFiles, ACopyOrRenameOntoItselfLosesNothing)
{
    const QString file = make(QStringLiteral("books.db"), "data");
    const QString folderName = QFileInfo(m_dir.path()).fileName();
    // Three spellings of one file: the plain path, one through "." and one through the parent
    // folder. Comparing the path texts would catch the first alone.
    for (const QString &same : {file, path(QStringLiteral("./books.db")),
                                path(QStringLiteral("../")) + folderName + QStringLiteral("/books.db")}) {
        SCOPED_TRACE(same.toStdString());
        // Replacing is allowed here, which is the dangerous case: a copy that emptied its target
        // first would destroy its own source.
        EXPECT_FALSE(m_common.FileCopy(file, same, true));
        EXPECT_EQ(ReadBytes(file), QByteArray("data"));
        // The rename raises where the copy returns false, so a caller has to handle the two
        // differently.
        EXPECT_CORBALT_ERROR(m_common.FileRename(file, same, true), ObjectError(2003));
        EXPECT_EQ(ReadBytes(file), QByteArray("data"));
    }
}

TEST_F(CCommonFiles, FileIsOpenWhenAnotherProgramHoldsIt)
{
    const QString report = make(QStringLiteral("report.xlsx"));
    EXPECT_FALSE(m_common.FileIsOpen(report));

    {
        const int fd = ::open(QFile::encodeName(report).constData(), O_RDWR);
        ASSERT_GE(fd, 0);
        // An flock lock belongs to the open file description, not to the process, so this
        // descriptor can play the other program inside the same test.
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        try {
            m_common.FileIsOpen(report);
            // ADD_FAILURE records the failure and goes on, where FAIL() would return before the
            // descriptor is closed.
            ADD_FAILURE() << "no error";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), ObjectError(2001));
            EXPECT_EQ(e.Source(), QStringLiteral("FileIsOpen"));
            EXPECT_EQ(e.Description(), QStringLiteral("File is already opened by another user."));
        }
        ::close(fd);
    }
    // Closing the descriptor released the lock, so the file counts as free again.
    EXPECT_FALSE(m_common.FileIsOpen(report));

    // An office program marks the file it edits with a lock file beside it.
    make(QStringLiteral(".~lock.report.xlsx#"));
    EXPECT_CORBALT_ERROR(m_common.FileIsOpen(report), ObjectError(2001));

    // A missing file has an error number of its own, 2002, so that it is not taken for a file in
    // use.
    try {
        m_common.FileIsOpen(path(QStringLiteral("missing.xlsx")));
        FAIL() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), ObjectError(2002));
        EXPECT_FALSE(e.Description().isEmpty());
    }
}

TEST_F(CCommonFiles, PathParts)
{
    struct Row
    {
        const char *path;
        const char *folder;
        const char *file;
    };
    // A path without a slash gives two empty parts, so PathFileToFile does not return "B.txt" for
    // "B.txt". With a slash the folder part keeps it at its end, and the two parts joined give the
    // path again.
    const Row rows[] = {
        {"/data/A/B.txt", "/data/A/", "B.txt"},
        {"B.txt", "", ""},
        {"/data/A/", "/data/A/", ""},
        {"/B.txt", "/", "B.txt"},
        {"", "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(m_common.PathFileToPath(QString::fromLatin1(row.path)), QString::fromLatin1(row.folder));
        EXPECT_EQ(m_common.PathFileToFile(QString::fromLatin1(row.path)), QString::fromLatin1(row.file));
    }
}

TEST_F(CCommonFiles, FullPathNameIsTheCurrentFolder)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // The argument has no effect on the result. The expected path is the canonical one because the
    // temporary folder may be reached through a symbolic link, while the current folder is
    // reported resolved.
    EXPECT_EQ(m_common.FullPathName(QStringLiteral("ignored")), QDir(m_dir.path()).canonicalPath());
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    // At the root the answer is an empty text, not "/".
    EXPECT_EQ(m_common.FullPathName(), QString());
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previous);
}

TEST_F(CCommonFiles, FileCompareAroundItsBlocks)
{
    // At 1000 bytes a block, 3500 bytes make three full blocks and a remainder of 500.
    const QByteArray base(3500, 'a');
    // Returns the first size bytes of base with the one at index at changed; at must be below
    // size.
    const auto changedAt = [&](qsizetype size, qsizetype at) {
        QByteArray bytes = base.left(size);
        bytes[at] = 'b';
        return bytes;
    };
    struct Row
    {
        const char *name;
        QByteArray first;
        QByteArray second;
        qint32 expected;
    };
    // The changed bytes sit on both sides of a block's edge: index 999 ends the first block and
    // 1000 starts the second. In a file of 1001 bytes index 1000 is the whole remainder, which a
    // loop over full blocks alone would miss. The result is 1 for equal files and 0 for different
    // ones.
    const Row rows[] = {
        {"two empty files", {}, {}, 1},
        {"identical, exactly one block", base.left(1000), base.left(1000), 1},
        {"identical, blocks and a remainder", base, base, 1},
        {"lengths 2000 and 2001", base.left(2000), base.left(2001), 0},
        {"last byte of the first block", base.left(2000), changedAt(2000, 999), 0},
        {"first byte of the second block", base.left(2000), changedAt(2000, 1000), 0},
        {"last byte of the remainder", base.left(1001), changedAt(1001, 1000), 0},
        {"first byte", base.left(10), changedAt(10, 0), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString first = make(QStringLiteral("first.bin"), row.first);
        const QString second = make(QStringLiteral("second.bin"), row.second);
        EXPECT_EQ(m_common.FileCompare(first, second), row.expected);
    }
    // The file first.bin is still there from the last row, so the missing file is what gives -1,
    // on whichever side it stands.
    EXPECT_EQ(m_common.FileCompare(path(QStringLiteral("first.bin")), path(QStringLiteral("missing.bin"))), -1);
    EXPECT_EQ(m_common.FileCompare(path(QStringLiteral("missing.bin")), path(QStringLiteral("first.bin"))), -1);
}

TEST_F(CCommonFiles, FileFindSearchesTheTree)
{
    // The file lies three folders down, so finding it from the top shows that the search goes into
    // subfolders.
    const QString deep = make(QStringLiteral("a/b/c/target.ini"));
    make(QStringLiteral("a/other.ini"));
    EXPECT_EQ(m_common.FileFind(QStringLiteral("target.ini"), m_dir.path()), QFileInfo(deep).absoluteFilePath());
    EXPECT_EQ(m_common.FileFind(QStringLiteral("none.ini"), m_dir.path()), QString());
    // A starting folder that does not exist gives an empty text, the same as a search that finds
    // nothing.
    EXPECT_EQ(m_common.FileFind(QStringLiteral("target.ini"), path(QStringLiteral("missing"))), QString());
}

TEST_F(CCommonFiles, FilesInDirectoryListsNameSizeAndTime)
{
    const QString a = make(QStringLiteral("a.log"), "12345");
    const QString b = make(QStringLiteral("b.log"), "1");
    make(QStringLiteral("c.txt"));
    // The hidden file and the folder below both fit "*.log" but must stay out of the list.
    make(QStringLiteral(".hidden.log"));
    QDir().mkpath(path(QStringLiteral("sub.log")));
    ASSERT_TRUE(m_common.FileSetDate(a, QDateTime(QDate(2010, 8, 29), QTime(13, 42, 2)), false, false, true));
    ASSERT_TRUE(m_common.FileSetDate(b, QDateTime(QDate(2010, 8, 30), QTime(0, 0)), false, false, true));

    QList<FileListEntry> files;
    m_common.FilesInDirectory(files, m_dir.path(), QStringLiteral("*.log"));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].Name, QStringLiteral("a.log"));
    EXPECT_EQ(files[0].Size, QStringLiteral("5"));
    EXPECT_EQ(files[0].Modified, QStringLiteral("8/29/2010 1:42:02 PM"));
    // A time of exactly midnight is left out of the text, so b.log shows its date alone.
    EXPECT_EQ(files[1].Modified, QStringLiteral("8/30/2010"));

    // An empty pattern takes all names, and the date keeps the files modified on that day: b.log
    // is a day later and c.txt has the time of the run. The result of 1 also shows that the list
    // is filled anew, not added to.
    m_common.FilesInDirectory(files, m_dir.path() + QLatin1Char('/'), QString(), QDate(2010, 8, 29));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].Name, QStringLiteral("a.log"));

    m_common.FilesInDirectory(files, m_dir.path());
    // The three are a.log, b.log and c.txt; without a date or a pattern the hidden file and the
    // folder are still left out.
    EXPECT_EQ(files.size(), 3);

    // The list still holds three entries here, so this shows that a missing folder empties it.
    m_common.FilesInDirectory(files, path(QStringLiteral("missing")));
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(CCommonFiles, FoldersInDirectoryNewestFirst)
{
    // Made in an order that differs from the dates in the names, so the expected list proves an
    // order by name: by time of creation 2009-12-31 would come first.
    for (const char *name : {"2010-08-29", "2010-09-01", "2009-12-31"})
        QDir().mkpath(path(QString::fromLatin1(name)));
    // By its name this would be the newest entry, but it is a file and must not be listed.
    make(QStringLiteral("2011-01-01.txt"));

    QStringList folders;
    m_common.FoldersInDirectory(folders, m_dir.path() + QLatin1Char('/'), true);
    EXPECT_EQ(folders, (QStringList{QStringLiteral("2010-09-01"), QStringLiteral("2010-08-29"), QStringLiteral("2009-12-31")}));

    m_common.FoldersInDirectory(folders, m_dir.path() + QLatin1Char('/'));
    // Without the flag no order is expected, so the test sorts the names before it compares them.
    folders.sort();
    EXPECT_EQ(folders, (QStringList{QStringLiteral("2009-12-31"), QStringLiteral("2010-08-29"), QStringLiteral("2010-09-01")}));

    m_common.FoldersInDirectory(folders, path(QStringLiteral("missing/")));
    EXPECT_TRUE(folders.isEmpty());
}

// Sorting goes by character code, so capitals come before small letters: A is 65, B 66, a 97 and b
// 98. The second "b" shows that duplicates are kept.
TEST_F(CCommonFiles, BubbleSortByCharacterCodes)
{
    QStringList names{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b")};
    m_common.BubbleSort(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"),
                                  QStringLiteral("b")}));
    m_common.BubbleSort(names, true);
    EXPECT_EQ(names, (QStringList{QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("B"),
                                  QStringLiteral("A")}));
}

TEST_F(CCommonFiles, FileSetDateSetsTheChosenTimes)
{
    const QString file = make(QStringLiteral("dated.txt"));
    const QDateTime when(QDate(2009, 12, 31), QTime(23, 30, 15));
    // The flags choose the times of creation, last access and last modification, in that order.
    EXPECT_TRUE(m_common.FileSetDate(file, when, false, true, true));
    const QFileInfo info(file);
    EXPECT_EQ(info.lastModified(), when);
    EXPECT_EQ(info.lastRead(), when);

    EXPECT_FALSE(m_common.FileSetDate(file, when, true)) << "no settable creation time";
    EXPECT_FALSE(m_common.FileSetDate(path(QStringLiteral("missing.txt")), when, false, false, true));
    // No time is chosen, so there is nothing to set, and the call succeeds even for a missing
    // file.
    EXPECT_TRUE(m_common.FileSetDate(path(QStringLiteral("missing.txt")), when));
}

TEST_F(CCommonFiles, ReadOnlyAttribute)
{
    const QString file = make(QStringLiteral("ro.txt"));
    EXPECT_FALSE(m_common.IsFileReadOnly(file));
    // Archive is passed along to show that another attribute in the mask does not hinder ReadOnly.
    EXPECT_TRUE(m_common.ChangeFileAttrib(file, FileAttribute::ReadOnly | FileAttribute::Archive));
    EXPECT_TRUE(m_common.IsFileReadOnly(file));
    EXPECT_TRUE(m_common.ChangeFileAttrib(file, FileAttribute::Normal));
    EXPECT_FALSE(m_common.IsFileReadOnly(file));
    // A false answer does not prove that a file can be written: an empty name gives false too.
    EXPECT_FALSE(m_common.IsFileReadOnly(QString()));
    EXPECT_FALSE(m_common.ChangeFileAttrib(path(QStringLiteral("missing.txt")), FileAttribute::ReadOnly));
}

// The slash at the end lets a caller append a file name directly.
TEST_F(CCommonFiles, SystemFoldersEndWithASlash)
{
    const QString temp = m_common.TempDir();
    EXPECT_TRUE(temp.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(temp).isDir());
    EXPECT_TRUE(m_common.SystemDir().endsWith(QLatin1Char('/')));
    EXPECT_TRUE(m_common.WindowsDir().endsWith(QLatin1Char('/')));
}

TEST_F(CCommonFiles, FreeDriveSpaceIsZeroWithoutAFileSystem)
{
    EXPECT_EQ(m_common.FreeDriveSpace(QString()), 0.0);
    EXPECT_EQ(m_common.FreeDriveSpace(path(QStringLiteral("missing/folder"))), 0.0);
    // Zero is accepted because the file system that holds the folder may really be full.
    EXPECT_GE(m_common.FreeDriveSpace(m_dir.path()), 0.0);
}

TEST_F(CCommonFiles, RegisterComponentIsNotAvailable)
{
    const QString missing = path(QStringLiteral("missing.dll"));
    try {
        m_common.RegisterComponent(missing);
        FAIL() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), ObjectError(2006));
        EXPECT_EQ(e.Source(), QStringLiteral("RegisterComponent"));
        EXPECT_EQ(e.Description(), QStringLiteral("Unable to locate file: ") + missing);
    }
    // Even a file that exists cannot be registered; it gets 2007, which sets it apart from the
    // missing file's 2006.
    EXPECT_CORBALT_ERROR(m_common.RegisterComponent(make(QStringLiteral("present.dll"))), ObjectError(2007));
}

namespace {

// Tells its state by a number, 1 for open and 0 for closed, and counts its closes so that a second
// one would be noticed.
struct FakeRecordset
{
    int state = 1;
    int closes = 0;
    int *closedElsewhere = nullptr; // counts closes of a copy that the test cannot see any more
    int State() const { return state; }
    void Close()
    {
        ++closes;
        if (closedElsewhere)
            ++*closedElsewhere;
        state = 0;
    }
};

// Has no state to ask and no Close, so KillObject must compile for such a type and simply release
// it.
struct NoState
{
    int value = 7;
};

// The recordset layer's way of saying open.
struct OpenClosed
{
    bool open = true;
    bool IsOpen() const { return open; }
    void Close() { open = false; }
};

} // namespace

// KillObject takes shared, unique and raw pointers as well as plain values. An open object is
// closed first, and then the caller's variable is set to null or to a default object.
TEST_F(CCommonFiles, KillObjectClosesAndReleases)
{
    // A second owner keeps the object alive after KillObject lets go of its reference, so its
    // count can still be read.
    auto owned = std::make_shared<FakeRecordset>();
    std::shared_ptr<FakeRecordset> reference = owned;
    m_common.KillObject(reference);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(owned->closes, 1);

    owned->state = 0;
    reference = owned;
    m_common.KillObject(reference);
    EXPECT_EQ(owned->closes, 1) << "a closed object is not closed again";

    int closed = 0;
    FakeRecordset value;
    // The value is overwritten by a default object, and its own count goes with it, so the close
    // is counted outside.
    value.closedElsewhere = &closed;
    m_common.KillObject(value);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(value.closedElsewhere, nullptr) << "replaced by a default object";

    FakeRecordset target;
    FakeRecordset *raw = &target;
    // The pointer is cleared but its object is not deleted: target lives on the stack and is read
    // again below.
    m_common.KillObject(raw);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(target.closes, 1);

    auto plain = std::make_unique<NoState>();
    m_common.KillObject(plain);
    EXPECT_EQ(plain, nullptr);

    auto recordset = std::make_shared<OpenClosed>();
    std::shared_ptr<OpenClosed> held = recordset;
    m_common.KillObject(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_FALSE(recordset->open);

    // A pointer that is already null must be accepted, since there is nothing to ask for a state
    // or to close.
    std::unique_ptr<FakeRecordset> empty;
    m_common.KillObject(empty);
    EXPECT_EQ(empty, nullptr);
}
