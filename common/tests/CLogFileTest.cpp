/*
 * Checks a log writer that gives out a number on opening and takes it back for each write and for
 * the close. Success comes back as a bool, or as a positive number from opening, with the reason
 * for a failure in an optional message. Most tests open, write and close through the fixture's log
 * object, then compare the bytes of the file, so line endings count too. The last test covers the
 * static function that names a log after its data file.
 */
#include "common/CLogFile.h"

#include "UtilityTestSupport.h"
#include "testing/TestClock.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::UtilityTest::ReadBytes;
using Corbalt::UtilityTest::WriteBytes;

namespace {

// GoogleTest builds a new fixture for each test, so files and log numbers do not carry over from
// one test to the next.
class CLogFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    // Members are destroyed in reverse order, so the log object goes before the folder that holds
    // its files.
    QTemporaryDir m_dir;
    CLogFile m_log;
};

} // namespace

TEST_F(CLogFileTest, InitializeStartsAfreshAndAppendCreates)
{
    const QString file = path(QStringLiteral("export.log"));
    ASSERT_TRUE(WriteBytes(file, "earlier run\r\n"));
    QString message;
    qint16 number = m_log.OpenLogFile(FileActionType::Initialize, file, message);
    // The calls below need a valid number, so the test stops here on failure and prints the
    // reason.
    ASSERT_GT(number, 0) << message.toStdString();
    EXPECT_TRUE(m_log.UpdateLogFile(number, QStringLiteral("Export Start")));
    EXPECT_TRUE(m_log.CloseLogFile(number, message));
    // Initialize has thrown away the earlier content, and the entry ends in CR LF whatever the
    // platform.
    EXPECT_EQ(ReadBytes(file), QByteArray("Export Start\r\n"));

    const QString created = path(QStringLiteral("import.log"));
    number = m_log.OpenLogFile(FileActionType::Append, created);
    ASSERT_GT(number, 0);
    EXPECT_TRUE(m_log.UpdateLogFile(number, QStringLiteral("one")));
    EXPECT_TRUE(m_log.CloseLogFile(number));
    // The second opening must keep what the first one wrote, so "two" lands after "one".
    number = m_log.OpenLogFile(FileActionType::Append, created);
    EXPECT_TRUE(m_log.UpdateLogFile(number, QStringLiteral("two")));
    EXPECT_TRUE(m_log.CloseLogFile(number));
    EXPECT_EQ(ReadBytes(created), QByteArray("one\r\ntwo\r\n"));
}

TEST_F(CLogFileTest, TheTimeStampChangesTheCallersEntry)
{
    Testing::FixedClock clock(QDateTime(QDate(2010, 8, 29), QTime(13, 42, 2)));
    const QString file = path(QStringLiteral("stamped.log"));
    const qint16 number = m_log.OpenLogFile(FileActionType::Initialize, file);
    ASSERT_GT(number, 0);

    QString entry = QStringLiteral("Export Complete");
    QString message;
    EXPECT_TRUE(m_log.UpdateLogFile(number, entry, true, message));
    EXPECT_EQ(entry, QStringLiteral("8/29/2010 1:42:02 PM: Export Complete"));
    // The stamp is written into the caller's variable, so passing the same variable again puts a
    // second stamp before the first.
    EXPECT_TRUE(m_log.UpdateLogFile(number, entry, true));
    EXPECT_EQ(entry, QStringLiteral("8/29/2010 1:42:02 PM: 8/29/2010 1:42:02 PM: Export Complete"));

    {
        // Takes over from the outer clock within this block. At exactly midnight the stamp holds
        // the date alone, without a time.
        Testing::FixedClock midnight(QDateTime(QDate(2010, 8, 30), QTime(0, 0)));
        EXPECT_TRUE(m_log.UpdateLogFile(number, QStringLiteral("at midnight"), true));
    }
    {
        Testing::FixedClock morning(QDateTime(QDate(2010, 12, 1), QTime(9, 5, 7)));
        EXPECT_TRUE(m_log.UpdateLogFile(number, QStringLiteral("morning"), true));
    }
    EXPECT_TRUE(m_log.CloseLogFile(number));
    EXPECT_EQ(ReadBytes(file), QByteArray("8/29/2010 1:42:02 PM: Export Complete\r\n"
                                          "8/29/2010 1:42:02 PM: 8/29/2010 1:42:02 PM: Export Complete\r\n"
                                          "8/30/2010: at midnight\r\n"
                                          "12/1/2010 9:05:07 AM: morning\r\n"));
}

TEST_F(CLogFileTest, FailuresComeBackWithTheirReason)
{
    QString message;
    // The parent folder does not exist and is not created for the caller; -99 is the number for a
    // failed opening.
    EXPECT_EQ(m_log.OpenLogFile(FileActionType::Initialize, path(QStringLiteral("missing/x.log")), message), -99);
    EXPECT_FALSE(message.isEmpty());

    // No log is open under these numbers. The message is cleared before each call so that an
    // earlier reason cannot satisfy the check.
    for (const qint16 number : {qint16(0), qint16(-99), qint16(255)}) {
        message.clear();
        EXPECT_FALSE(m_log.UpdateLogFile(number, QStringLiteral("x"), false, message));
        EXPECT_FALSE(message.isEmpty());
        message.clear();
        EXPECT_FALSE(m_log.CloseLogFile(number, message));
        EXPECT_FALSE(message.isEmpty());
    }

    // An action outside the enumeration still yields a positive number, but no file is opened or
    // created. The first write is what reports the failure.
    const qint16 unopened = m_log.OpenLogFile(static_cast<FileActionType>(7), path(QStringLiteral("never.log")), message);
    EXPECT_GT(unopened, 0);
    EXPECT_FALSE(m_log.UpdateLogFile(unopened, QStringLiteral("x"), false, message));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("never.log"))));
}

TEST_F(CLogFileTest, TheLogBesideADataFile)
{
    struct Row
    {
        const char *data;
        const char *log;
    };
    // Just the last extension of the file name is replaced. The point in the folder "v1.2" must
    // not count, so "/exports/v1.2/Lines" gains ".log" at its end.
    const Row rows[] = {
        {"/exports/Lines.xml", "/exports/Lines.log"},
        {"/exports/v1.2/Lines.xml", "/exports/v1.2/Lines.log"},
        {"/exports/v1.2/Lines", "/exports/v1.2/Lines.log"},
        {"/exports/Wagers.2010.xml", "/exports/Wagers.2010.log"},
        {"Wagers.xml", "Wagers.log"},
        {"wagers", "wagers.log"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.data);
        EXPECT_EQ(CLogFile::LogFileNameFor(QString::fromLatin1(row.data)), QString::fromLatin1(row.log));
    }
}
