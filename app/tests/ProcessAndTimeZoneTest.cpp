// The process test on a /proc of the test's own, and the time-zone dialog.

#include "app/shell/ProcessRunning.h"
#include "app/shell/frmTimeZone.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Shell::frmTimeZone;
using Shell::ProcessTable;

namespace {

// Builds a folder tree shaped like /proc that a ProcessTable can be pointed at, so the tests
// decide who owns which process and what it is called. The tree lives in a temporary folder that
// goes with this object, so a table has to be asked while the object still exists.
class FakeProc
{
public:
    // These ids exist just as text in the status files. The folders themselves belong to whoever
    // runs the tests, so the owner has to come from the Uid line.
    static constexpr uid_t kMe = 1000;
    static constexpr uid_t kOther = 1001;

    // A process: its owner, the target of its exe link (empty: none), its first argument and
    // its short name.
    void Add(uid_t owner, const QString &exe, const QByteArray &firstArgument, const QByteArray &comm)
    {
        // The folder name is the process id. Counting up from 100 gives each process a folder of
        // its own and leaves 999 free for the empty folder made further down.
        const QString folder = m_root.filePath(QString::number(m_next++));
        QDir().mkpath(folder);
        // The four ids on the Uid line are real, effective, saved and file-system. The last two
        // are 0 here, so a reader taking the wrong column would see 0 instead of 1000 and find no
        // match.
        write(folder + QStringLiteral("/status"), "Name:\tx\nUid:\t" + QByteArray::number(owner) + "\t" +
                                                    QByteArray::number(owner) + "\t0\t0\n");
        // Each argument ends with a zero byte, as in the real cmdline. It is appended as a
        // one-byte QByteArray because a "\0" inside a plain literal would end the text there. The
        // second argument shows that the first is cut off at its zero byte.
        write(folder + QStringLiteral("/cmdline"), firstArgument + QByteArray(1, '\0') + "--quiet" + QByteArray(1, '\0'));
        write(folder + QStringLiteral("/comm"), comm + "\n");
        // A symbolic link may point at a file that does not exist, so paths such as
        // /opt/feeds/Tamborel.exe need no real program behind them.
        if (!exe.isEmpty())
            QFile::link(exe, folder + QStringLiteral("/exe"));
    }
    QString root() const { return m_root.path(); }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed ASSERT_TRUE returns from this helper alone, which is also why it must return
        // void. Add goes on, with the failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir m_root;
    int m_next = 100;
};

TEST(ProcessTest, FindsAProcessOfThisUserByItsWholeNameWithoutCase)
{
    FakeProc proc;
    // Under a loader the Windows name is the first argument.
    proc.Add(FakeProc::kMe, QStringLiteral("/usr/bin/wine64-preloader"), "C:\\Program Files\\Tamborel\\Tamborel.exe",
             "Tamborel.exe");
    ProcessTable table(proc.root(), FakeProc::kMe);
    struct Case
    {
        const char *name;
        bool running;
    };
    // The ending may be left off, so "tamborel" matches, but the rest must match as a whole:
    // "Tambo" is a mere prefix and "xTamborel.exe" has a letter too many. An empty name, or one
    // that is nothing but the ending, matches no process.
    for (const Case &c : {Case{"Tamborel.exe", true}, Case{"TAMBOREL.EXE", true}, Case{"tamborel", true},
                          Case{"xTamborel.exe", false}, Case{"Tamborel.exe.bak", false}, Case{"Tambo", false},
                          Case{"", false}, Case{".exe", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.IsProcessRunning(QString::fromLatin1(c.name)), c.running);
    }
}

TEST(ProcessTest, EachOfTheThreeNamesFindsItAndOtherUsersProcessesDoNot)
{
    {
        // Each block puts the name in one place alone and something else in the other two, so a
        // match can come from that place only.
        FakeProc proc;
        proc.Add(FakeProc::kMe, QStringLiteral("/opt/feeds/Tamborel.exe"), "feeder", "feeder");
        EXPECT_TRUE(ProcessTable(proc.root(), FakeProc::kMe).IsProcessRunning(QStringLiteral("tamborel.exe")))
            << "by the executable";
    }
    {
        FakeProc proc;
        proc.Add(FakeProc::kMe, QString(), "/opt/x", "Tamborel.exe");
        EXPECT_TRUE(ProcessTable(proc.root(), FakeProc::kMe).IsProcessRunning(QStringLiteral("Tamborel.exe")))
            << "by the short name";
    }
    FakeProc proc;
    // The other user's process matches by all three names and must fail on its owner. This user's
    // own process misses narrowly by each name: an extra ending, an extra letter in front, and one
    // letter short.
    proc.Add(FakeProc::kOther, QStringLiteral("/opt/Tamborel.exe"), "Tamborel.exe", "Tamborel.exe");
    proc.Add(FakeProc::kMe, QStringLiteral("/opt/Tamborel.exe.bak"), "xTamborel.exe", "Tamborel.ex");
    // An entry that is no process, and a process folder that cannot be read, are passed over.
    QDir(proc.root()).mkpath(QStringLiteral("self-not-a-pid"));
    QDir(proc.root()).mkpath(QStringLiteral("999"));
    EXPECT_FALSE(ProcessTable(proc.root(), FakeProc::kMe).IsProcessRunning(QStringLiteral("Tamborel.exe")));
    // The same tree asked for the other user gives true, which proves that the false above came
    // from the owner and not from a process that could not be read.
    EXPECT_TRUE(ProcessTable(proc.root(), FakeProc::kOther).IsProcessRunning(QStringLiteral("Tamborel.exe")));
    // A process folder that does not exist reads as "not running" rather than as an error.
    EXPECT_FALSE(ProcessTable(QStringLiteral("/nonexistent/proc"), FakeProc::kMe).IsProcessRunning(QStringLiteral("x")));
}

TEST(ProcessTest, FindsThisTestProgramOnTheComputersOwnList)
{
    // The link names the program file in full, and its last part is the name the process list is
    // searched for.
    const QString self = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    // An empty name is reported as not running, so without this check a failed link lookup would
    // look like a fault in the search.
    ASSERT_FALSE(self.isEmpty());
    EXPECT_TRUE(Shell::IsProcessRunning(self.toUpper()));
}

// The dialog's writer is replaced by one that notes each value in writes and answers with
// writable, so a test sees what would be stored and can make the storing fail.
class TimeZoneDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.SetWriter([this](const QString &value) {
            writes << value;
            return writable;
        });
        window.show();
    }
    // An entry that is not in the list gives index -1, which means no choice. A misspelt entry
    // would therefore show up as the "please provide" prompt.
    void choose(const QString &entry) { window.TimeZoneList()->setCurrentIndex(window.TimeZoneList()->findText(entry)); }

    // Declared before the window, so the recorder exists before the window is built and is
    // destroyed after it.
    PromptRecorder prompts;
    frmTimeZone window{QStringLiteral("Corbalt")};
    QStringList writes;
    bool writable = true;
};

TEST_F(TimeZoneDialogTest, EachEntryStoresItsSignedHours)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Time Zone Information"));
    EXPECT_EQ(window.TimeZoneList()->count(), 34);
    // Index -1 is different from index 0, the empty first entry. Both count as no answer, as a
    // later test shows.
    EXPECT_EQ(window.TimeZoneList()->currentIndex(), -1) << "nothing chosen at first";
    EXPECT_TRUE(window.Message()->text().startsWith(
        QStringLiteral("Please specify your time zone information. Corbalt will use this to display")));
    EXPECT_TRUE(window.Message()->text().endsWith(
        QStringLiteral("\r\n   * If you live in New York, indicate that you are IN the Eastern time zone.")));
    // The stored value is the number from the entry, with a minus for "behind" and no sign for
    // "ahead"; "IN" is stored as 0.
    const std::pair<const char *, const char *> cases[] = {
        {"IN", "0"},           {"13.0 hours behind", "-13.0"}, {"3.0 hours behind", "-3.0"},
        {"1.0 hour ahead", "1.0"}, {"9.5 hours ahead", "9.5"},
    };
    for (const auto &[entry, value] : cases) {
        SCOPED_TRACE(entry);
        writes.clear();
        // OK closes the dialog, so each case needs a fresh one.
        frmTimeZone dialog(QStringLiteral("Corbalt"));
        dialog.SetWriter([this](const QString &v) {
            writes << v;
            return true;
        });
        dialog.show();
        dialog.TimeZoneList()->setCurrentIndex(dialog.TimeZoneList()->findText(QString::fromLatin1(entry)));
        dialog.OKButton()->click();
        EXPECT_EQ(writes, QStringList{QString::fromLatin1(value)}) << "one write per OK";
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_F(TimeZoneDialogTest, NoAnswerKeepsItOpenByOKTheCloseBoxAndEsc)
{
    window.OKButton()->click();
    choose(QString()); // the empty first entry is no answer either
    window.OKButton()->click();
    window.close();
    QTest::keyClick(&window, Qt::Key_Escape);
    // One prompt for each of the four attempts: OK with nothing chosen, OK on the empty entry, the
    // close box and Esc.
    ASSERT_EQ(prompts.prompts().size(), 4);
    for (const auto &prompt : prompts.prompts()) {
        EXPECT_EQ(prompt.text, QStringLiteral("Please provide your time zone information."));
        EXPECT_EQ(prompt.title, QStringLiteral("Time Zone Info Required"));
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(writes.isEmpty());

    // The close box with an answer saves once and closes.
    choose(QStringLiteral("2.0 hours behind"));
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(writes, QStringList{QStringLiteral("-2.0")});
}

TEST_F(TimeZoneDialogTest, AFileThatCannotBeWrittenIsReportedAndTheDialogCloses)
{
    writable = false;
    choose(QStringLiteral("IN"));
    window.OKButton()->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Time Zone Not Saved"));
    EXPECT_FALSE(window.isVisible());
    // The failed write was tried once; the dialog does not try again while closing.
    EXPECT_EQ(writes.size(), 1);
}

} // namespace
