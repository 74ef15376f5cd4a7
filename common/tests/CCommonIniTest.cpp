/*
 * Checks how CCommon reads INI files and writes numbered text files, using real files in a
 * temporary folder that gtest creates anew for each test. The reading tests write exact bytes,
 * call ReadINI or ReadINIKey, and compare the returned text or the number of the raised error. The
 * writing tests go through OpenFile, UpdateFile and CloseFile in that order: the number from
 * OpenFile ties the calls together, and a shared message string receives the reason for a failure.
 * Written files are compared as bytes, because the CR LF line ends are part of what is checked.
 */
#include "common/CCommon.h"

#include "testing/TestSupport.h"
#include "UtilityTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::UtilityTest::ReadBytes;
using Corbalt::UtilityTest::WriteBytes;

namespace {

class CCommonIni : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // Removes the folder and whatever the test left in it when the fixture is destroyed, so no
    // test sees another's files.
    QTemporaryDir m_dir;
    CCommon m_common;
};

} // namespace

// Pins the loose matching of ReadINI: the section and the key may stand anywhere in a line, and
// the first line holding the key ends the search even if it yields nothing. ReadINIKey is the
// strict counterpart, tested next.
TEST_F(CCommonIni, ReadINIFollowsTheLinesLoosely)
{
    struct Row
    {
        const char *name;
        QByteArray contents;
        const char *section;
        const char *key;
        QString expected;
    };
    // For "OldDataPath=x" and the key DataPath the result is x, because the key is found inside
    // the longer name and the value starts after the first =. The comment "; the Key is below"
    // also holds the key but has no =, so the result is empty and the later Key=1 is not reached.
    // The last two rows give the same word from different bytes: a lone E9 is not valid UTF-8 and
    // is read as Windows-1252, while C3 A9 is valid UTF-8.
    const Row rows[] = {
        {"key after its section", "[TimeZone]\r\nEasternTimeDifference=-3", "[TimeZone]", "EasternTimeDifference",
         "-3"},
        {"line ending at its =", "[TimeZone]\r\nEasternTimeDifference=", "[TimeZone]", "EasternTimeDifference", ""},
        {"blanks go at both ends, a further = stays", "[QZV Systems]\r\nDataPath =  C:\\Data\\=x  \r\n",
         "[QZV Systems]", "DataPath", "C:\\Data\\=x"},
        {"value of blanks only stays whole", "[S]\r\nKey=   \r\n", "[S]", "Key", "   "},
        {"single line", "[S]", "[S]", "Key", ""},
        {"section line is the last line", "Key=1\r\n[S]", "[S]", "Key", ""},
        {"section name case counts", "[corbalt]\r\nKey=1\r\n", "[Corbalt]", "Key", ""},
        {"longer key name holding the key", "[QZV Systems]\r\nOldDataPath=x\r\nDataPath=y\r\n", "[QZV Systems]",
         "DataPath", "x"},
        {"comment naming the key ends the search", "[S]\r\n; the Key is below\r\nKey=1\r\n", "[S]", "Key", ""},
        {"a line beginning [ ends the section", "[S]\r\nOther=1\r\n[T]\r\nKey=2\r\n", "[S]", "Key", ""},
        {"second section of the name is never read", "[S]\r\nA=1\r\n[S]\r\nKey=2\r\n", "[S]", "Key", ""},
        {"key only before the section", "Key=0\r\n[S]\r\nA=1\r\n", "[S]", "Key", ""},
        {"key on the last line", "[S]\r\nA=1\r\nKey=2", "[S]", "Key", "2"},
        {"section text inside a longer line", "; see [S]\r\nKey=3\r\n", "[S]", "Key", "3"},
        {"lone CR line ends", "[S]\rKey=4\r", "[S]", "Key", "4"},
        {"lone LF line ends", "[S]\nKey=5\n", "[S]", "Key", "5"},
        {"Windows-1252 text", "[S]\r\nName=Caf\xe9\r\n", "[S]", "Name", QStringLiteral("Caf\u00e9")},
        {"UTF-8 text", "[S]\r\nName=Caf\xc3\xa9\r\n", "[S]", "Name", QStringLiteral("Caf\u00e9")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = path(QStringLiteral("test.ini"));
        // The same file name serves every row, so each write has to replace the previous contents
        // completely. The assertion ends the test on a failed write, since later rows would
        // otherwise be judged against stale text.
        ASSERT_TRUE(WriteBytes(file, row.contents));
        EXPECT_EQ(m_common.ReadINI(file, QString::fromLatin1(row.section), QString::fromLatin1(row.key)), row.expected);
    }
}

// Several rows repeat inputs of the loose test with the opposite result. A longer name, a comment
// or a section named inside a comment no longer matches here.
TEST_F(CCommonIni, ReadINIKeyTakesOnlyTheWholeKeyOnALineThatIsNoComment)
{
    struct Row
    {
        const char *name;
        QByteArray contents;
        QString expected;
    };
    // The name left of the = must equal the key once blanks are cut, so "  FullAccess =  1 " gives
    // 1 while OldFullAccess and FullAccessNote give nothing. A comment is skipped rather than
    // ending the search: after ";FullAccess=0" the next line still supplies 1.
    const Row rows[] = {
        {"the key", "[Manager]\r\nFullAccess=1\r\n", "1"},
        {"blanks around name and value", "  [Manager]  \r\n  FullAccess =  1 \r\n", "1"},
        {"a comment holding the key", "[Manager]\r\n;FullAccessNote=1\r\n", ""},
        {"a commented key", "[Manager]\r\n; FullAccess=1\r\n# FullAccess=1\r\n", ""},
        {"a longer name ending in the key", "[Manager]\r\nOldFullAccess=1\r\n", ""},
        {"a longer name beginning with the key", "[Manager]\r\nFullAccessNote=1\r\n", ""},
        {"the key after a comment naming it", "[Manager]\r\n;FullAccess=0\r\nFullAccess=1", "1"},
        {"name case counts", "[Manager]\r\nfullaccess=1\r\n", ""},
        {"the key without =", "[Manager]\r\nFullAccess\r\n", ""},
        {"the key in another section", "[Manager]\r\nA=1\r\n[Other]\r\nFullAccess=1\r\n", ""},
        {"a section named inside a comment", "; [Manager]\r\nFullAccess=1\r\n", ""},
        {"a longer section name", "[Manager Old]\r\nFullAccess=1\r\n", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = path(QStringLiteral("strict.ini"));
        ASSERT_TRUE(WriteBytes(file, row.contents));
        EXPECT_EQ(m_common.ReadINIKey(file, QStringLiteral("[Manager]"), QStringLiteral("FullAccess")), row.expected);
    }
    // An absent key gives an empty string, but an absent file raises, so callers can tell the two
    // apart.
    EXPECT_CORBALT_ERROR(m_common.ReadINIKey(path(QStringLiteral("none.ini")), QStringLiteral("[Manager]"),
                                             QStringLiteral("FullAccess")),
                         ObjectError(2004));
}

TEST_F(CCommonIni, ReadINIRaisesForAMissingFileOrFolder)
{
    // A folder exists on disk but is no file, so it must raise the same error as a name that is
    // not there.
    for (const QString &missing : {path(QStringLiteral("none.ini")), m_dir.path()}) {
        SCOPED_TRACE(missing.toStdString());
        // Written out as try and catch because the source and the description are checked as well
        // as the number.
        try {
            m_common.ReadINI(missing, QStringLiteral("[S]"), QStringLiteral("Key"));
            // FAIL returns from the test at once, so the folder is not tried if the missing file
            // raised nothing.
            FAIL() << "no error";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), ObjectError(2004));
            EXPECT_EQ(e.Source(), QStringLiteral("ReadINI"));
            EXPECT_EQ(e.Description(), QStringLiteral("Cannot find INI file: ") + missing);
        }
    }
}

TEST_F(CCommonIni, ReadINIRaisesWhenTheFileCannotBeRead)
{
    // An existing file of zero bytes raises 2005, not the 2004 of a missing file. It does not
    // count as a file that merely lacks the key.
    const QString empty = path(QStringLiteral("empty.ini"));
    ASSERT_TRUE(WriteBytes(empty, QByteArray()));
    EXPECT_CORBALT_ERROR(m_common.ReadINI(empty, QStringLiteral("[S]"), QStringLiteral("Key")), ObjectError(2005));

    if (::geteuid() != 0) { // root reads everything
        const QString locked = path(QStringLiteral("locked.ini"));
        ASSERT_TRUE(WriteBytes(locked, "[S]\r\nKey=1\r\n"));
        // An empty permission set takes reading away from the owner too, so the file exists but
        // cannot be opened.
        QFile::setPermissions(locked, QFileDevice::Permissions());
        EXPECT_CORBALT_ERROR(m_common.ReadINI(locked, QStringLiteral("[S]"), QStringLiteral("Key")), ObjectError(2005));
    }
}

TEST_F(CCommonIni, InitializeStartsEmptyAndAppendAddsLines)
{
    const QString file = path(QStringLiteral("out.txt"));
    // The old line is there to show that Initialize discards earlier contents, as the comparison
    // after CloseFile has no trace of it.
    ASSERT_TRUE(WriteBytes(file, "old\r\n"));
    QString message;

    qint16 number = m_common.OpenFile(FileActionType::Initialize, file, message);
    ASSERT_GT(number, 0) << message.toStdString();
    EXPECT_TRUE(m_common.UpdateFile(number, QStringLiteral("first"), message));
    // A null string still writes its line end, which is the second CR LF in the expected bytes.
    EXPECT_TRUE(m_common.UpdateFile(number, QString(), message));
    EXPECT_TRUE(m_common.CloseFile(number, message));
    EXPECT_EQ(ReadBytes(file), QByteArray("first\r\n\r\n"));

    // Append keeps the three line ends already written and adds its text after them, without an
    // extra separator.
    number = m_common.OpenFile(FileActionType::Append, file, message);
    ASSERT_GT(number, 0);
    EXPECT_TRUE(m_common.UpdateFile(number, QStringLiteral("second"), message));
    EXPECT_TRUE(m_common.CloseFile(number, message));
    EXPECT_EQ(ReadBytes(file), QByteArray("first\r\n\r\nsecond\r\n"));

    // Append also creates a file that does not exist, even when no line is written before the
    // close.
    const QString created = path(QStringLiteral("new.txt"));
    number = m_common.OpenFile(FileActionType::Append, created, message);
    ASSERT_GT(number, 0);
    EXPECT_TRUE(m_common.CloseFile(number, message));
    EXPECT_TRUE(QFile::exists(created));
    EXPECT_TRUE(message.isEmpty()) << "written only on failure";
}

// Follows a replacement that fails half way. One failed UpdateFile spoils the whole file: later
// writes may succeed, but CloseFile refuses and the old contents stay.
TEST_F(CCommonIni, AFileBegunAnewReplacesTheOldOneOnlyWhenClosedWhole)
{
    const QString file = path(QStringLiteral("out.txt"));
    const QByteArray old = "the good old contents\r\n";
    ASSERT_TRUE(WriteBytes(file, old));
    QString message;

    qint16 number = m_common.OpenFile(FileActionType::Initialize, file, message);
    ASSERT_GT(number, 0) << message.toStdString();
    EXPECT_TRUE(m_common.UpdateFile(number, QStringLiteral("new"), message));
    EXPECT_EQ(ReadBytes(file), old) << "the old file stays until the new one is closed";
    {
        // The 100 characters cannot fit under a limit of 10, so this write fails. The block ends
        // the limit before the next write, which therefore has room again.
        UtilityTest::FileSizeLimit full(10); // the disk fills up part way
        EXPECT_FALSE(m_common.UpdateFile(number, QString(100, QLatin1Char('x')), message));
    }
    EXPECT_TRUE(m_common.UpdateFile(number, QStringLiteral("more"), message)) << "room again, but the text has a hole";
    // Cleared because the failed UpdateFile may have filled it; text found after the close must
    // then come from CloseFile.
    message.clear();
    EXPECT_FALSE(m_common.CloseFile(number, message));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(ReadBytes(file), old);
    // The listing must hold out.txt alone, so the unfinished new text may not remain under another
    // name either.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")}) << "no leftovers";
}

TEST_F(CCommonIni, FileNumbersAreTheLowestFree)
{
    QString message;
    const qint16 first = m_common.OpenFile(FileActionType::Initialize, path(QStringLiteral("a.txt")), message);
    const qint16 second = m_common.OpenFile(FileActionType::Initialize, path(QStringLiteral("b.txt")), message);
    ASSERT_GT(first, 0);
    // Both files are open at once, so their numbers must differ. If they are 1 and 2, closing the
    // first frees 1 and the third file gets 1, not 3.
    EXPECT_GT(second, first);
    EXPECT_TRUE(m_common.CloseFile(first, message));
    const qint16 third = m_common.OpenFile(FileActionType::Initialize, path(QStringLiteral("c.txt")), message);
    EXPECT_EQ(third, first);

    // An action of neither kind gives the lowest free number with no file behind it.
    const qint16 unknown = m_common.OpenFile(static_cast<FileActionType>(5), path(QStringLiteral("d.txt")), message);
    EXPECT_GT(unknown, 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("d.txt"))));
    // The number is positive like that of a real file, so the caller notices the missing file at
    // the first write, not at OpenFile.
    EXPECT_FALSE(m_common.UpdateFile(unknown, QStringLiteral("x"), message));
    EXPECT_EQ(message, QStringLiteral("Bad file name or number"));

    EXPECT_TRUE(m_common.CloseFile(second, message));
    EXPECT_TRUE(m_common.CloseFile(third, message));
}

TEST_F(CCommonIni, TextFileFailuresComeBackWithTheirReason)
{
    QString message;
    // The parent folder does not exist, so nothing can be created. OpenFile reports this with -99
    // and a message instead of raising an error.
    EXPECT_EQ(m_common.OpenFile(FileActionType::Initialize, path(QStringLiteral("missing/out.txt")), message), -99);
    EXPECT_FALSE(message.isEmpty());

    message.clear();
    EXPECT_FALSE(m_common.UpdateFile(0, QStringLiteral("x"), message));
    EXPECT_EQ(message, QStringLiteral("Bad file name or number"));
    message.clear();
    // Passing on the -99 of a failed OpenFile is answered like any unknown number, so a caller
    // that skipped the check gets false and a reason.
    EXPECT_FALSE(m_common.CloseFile(-99, message));
    EXPECT_EQ(message, QStringLiteral("Bad file name or number"));
}
