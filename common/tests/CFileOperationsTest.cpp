/*
 * Runs CFileOperations on real files in a temporary folder: copy, move, delete and rename, with
 * wildcards and lists as sources. Each test sets action, source, target and flags, calls Start,
 * then compares the result code with the files on disk. The fixture logs the signals in order, one
 * before the work and one for its outcome, and a PromptRecorder takes the place of the user at
 * message boxes. Answers therefore have to be queued before Start is called.
 */
#include "common/CFileOperations.h"

#include "testing/TestSupport.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Corbalt;
using Corbalt::Testing::PromptRecorder;

namespace {

// Cancels the progress window once the given number of files is done.
class CancellingProgress final : public ProgressReporter
{
public:
    // Registers itself as the progress reporter for as long as it lives, so its scope decides
    // which operations it can cancel.
    explicit CancellingProgress(int after) : m_after(after) { SetProgressReporter(this); }
    ~CancellingProgress() override { SetProgressReporter(nullptr); }
    void Start(const QString &, int) override {}
    void SetValue(int value) override { m_done = value; }
    void SetCaption(const QString &) override {}
    void Finish() override { finished = true; }
    // With a limit of 1 this is false while the reported value is 0 and true from the first
    // finished file on.
    bool Cancelled() const override { return m_done >= m_after; }
    bool finished = false;

private:
    int m_after;
    int m_done = 0;
};

class FileOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("src/sub"));
        Write(QStringLiteral("src/a.txt"), "alpha");
        Write(QStringLiteral("src/b.txt"), "bravo");
        Write(QStringLiteral("src/c.log"), "charlie");
        Write(QStringLiteral("src/sub/d.txt"), "delta");
        // The parameter is the veto flag. It is left alone here, so the recording itself never
        // stops an operation.
        QObject::connect(&m_op, &CFileOperations::BeforeFileOperationStart, [this](short &) { m_events << "before"; });
        QObject::connect(&m_op, &CFileOperations::FileOperationSuccess, [this] { m_events << "success"; });
        QObject::connect(&m_op, &CFileOperations::FileOperationAborted, [this] { m_events << "aborted"; });
        QObject::connect(&m_op, &CFileOperations::FileOperationError, [this] { m_events << "error"; });
    }

    QString Path(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }
    void Write(const QString &relative, const QByteArray &content) const
    {
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray Read(const QString &relative) const
    {
        QFile file(Path(relative));
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList Entries(const QString &relative) const
    {
        // Hidden entries are listed too, so that leftovers of an operation show up; sorting by
        // name makes the lists comparable.
        return QDir(Path(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_root;
    CFileOperations m_op;
    QStringList m_events;
    PromptRecorder m_prompts;
};

TEST_F(FileOperations, NewObjectAndListEndings)
{
    CFileOperations op;
    EXPECT_EQ(op.Action(), CFileOperations::Copy);
    EXPECT_EQ(op.Flags(), 128);

    // A string holding one NUL character, which is not the same as an empty string.
    const QString nul(QChar(u'\0'));
    struct Row
    {
        const char *name;
        QString given;
        QString stored;
    };
    // Both setters make sure that the text ends in a NUL but do not add another to one that has
    // it. An empty text is stored as a single NUL.
    const Row rows[] = {
        {"no NUL gets one", QStringLiteral("C:/Data/*.*"), QStringLiteral("C:/Data/*.*") + nul},
        {"one NUL stays", QStringLiteral("a.txt") + nul, QStringLiteral("a.txt") + nul},
        {"empty becomes a NUL", QString(), nul},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        op.SetSourceFiles(row.given);
        op.SetTargetPath(row.given);
        EXPECT_EQ(op.SourceFiles(), row.stored);
        EXPECT_EQ(op.TargetPath(), row.stored);
    }
}

TEST_F(FileOperations, VetoBeforeStartTouchesNothing)
{
    m_op.SetSourceFiles(Path(QStringLiteral("src/*.txt")));
    m_op.SetTargetPath(Path(QStringLiteral("dst")));
    const QString source = m_op.SourceFiles();
    // Runs after the fixture's slot, as slots are called in the order of connection, so "before"
    // is already logged when the veto is set.
    QObject::connect(&m_op, &CFileOperations::BeforeFileOperationStart, [](short &cancel) { cancel = -1; });

    EXPECT_EQ(m_op.Start(), CFileOperations::UserAbort);
    // A veto is still reported as an abort, not passed over in silence.
    EXPECT_EQ(m_events, QStringList({"before", "aborted"}));
    // Start had not yet added its second NUL to the list when it was stopped.
    EXPECT_EQ(m_op.SourceFiles(), source);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("dst"))));
}

TEST_F(FileOperations, WildcardCopyIntoNewFolder)
{
    struct Row
    {
        const char *name;
        const char *pattern;
        qint32 flags;
        QStringList copied;
    };
    // The pattern *.* takes every file, and FilesOnly keeps the folder sub out. Without that flag
    // the folder is copied along with its content.
    const Row rows[] = {
        {"txt files", "src/*.txt", CFileOperations::FilesOnly, {"a.txt", "b.txt"}},
        {"every file, no folder", "src/*.*", CFileOperations::FilesOnly, {"a.txt", "b.txt", "c.log"}},
        {"folders too", "src/*", 0, {"a.txt", "b.txt", "c.log", "sub"}},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a target of its own, dst1 to dst3, which does not exist yet. Start has to
        // create it, and DontConfirmMKDIR keeps it from asking.
        const QString target = QStringLiteral("dst%1").arg(++n);
        CFileOperations op;
        op.SetSourceFiles(Path(QString::fromLatin1(row.pattern)));
        op.SetTargetPath(Path(target));
        op.SetFlags(row.flags | CFileOperations::DontConfirmMKDIR);
        EXPECT_EQ(op.Start(), CFileOperations::Success) << op.LastError().toStdString();
        EXPECT_EQ(Entries(target), row.copied);
    }
    // dst3 belongs to the third row, the one that takes folders, and shows that the copy goes down
    // into sub.
    EXPECT_EQ(Read(QStringLiteral("dst3/sub/d.txt")), "delta");
    EXPECT_EQ(Read(QStringLiteral("dst1/a.txt")), "alpha");
    EXPECT_EQ(Entries(QStringLiteral("src")), QStringList({"a.txt", "b.txt", "c.log", "sub"}));
    EXPECT_TRUE(m_prompts.empty());
}

TEST_F(FileOperations, ListCopiedAfterAskingForTheFolder)
{
    // JoinList makes one source text out of several paths, and SplitList takes it apart again.
    m_op.SetSourceFiles(CFileOperations::JoinList({Path(QStringLiteral("src/a.txt")), Path(QStringLiteral("src/c.log"))}));
    m_op.SetTargetPath(Path(QStringLiteral("dst")));

    EXPECT_EQ(m_op.Start(), CFileOperations::Success);
    EXPECT_EQ(m_events, QStringList({"before", "success"}));
    EXPECT_EQ(Entries(QStringLiteral("dst")), QStringList({"a.txt", "c.log"}));
    // One question for the folder, although two files go into it. The assertion also guards the
    // call of last() that follows.
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    EXPECT_EQ(m_prompts.last().title, "Confirm Folder Create");

    // Start adds a second NUL to each list and keeps it.
    const QString nul(QChar(u'\0'));
    EXPECT_TRUE(m_op.TargetPath().endsWith(nul + nul));
    // The extra NULs at the end do not count as entries.
    EXPECT_EQ(CFileOperations::SplitList(m_op.SourceFiles()).size(), 2);
}

TEST_F(FileOperations, ExistingTargetReplacedOnlyAfterYes)
{
    struct Row
    {
        const char *name;
        qint32 flags;
        int answer;
        CFileOperations::OperationResultType result;
        QByteArray content;
        int prompts;
    };
    // A no skips the file and the operation still ends in Success; only cancel turns the result
    // into UserAbort. With NoConfirmation the file is replaced without a question.
    const Row rows[] = {
        {"yes replaces", 0, MsgBox::Yes, CFileOperations::Success, "alpha", 1},
        {"no keeps the old file", 0, MsgBox::No, CFileOperations::Success, "old", 1},
        {"cancel stops", 0, MsgBox::Cancel, CFileOperations::UserAbort, "old", 1},
        {"no confirmation replaces", CFileOperations::NoConfirmation, 0, CFileOperations::Success, "alpha", 0},
    };
    QDir(m_root.path()).mkpath(QStringLiteral("dst"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Put back for each row, because a row before it may have replaced the content.
        Write(QStringLiteral("dst/a.txt"), "old");
        m_prompts.clear();
        // Zero stands for a row that expects no question, so no answer is queued that could be
        // left over.
        if (row.answer)
            m_prompts.Answer(row.answer);
        CFileOperations op;
        op.SetSourceFiles(Path(QStringLiteral("src/a.txt")));
        op.SetTargetPath(Path(QStringLiteral("dst")));
        op.SetFlags(row.flags);
        EXPECT_EQ(op.Start(), row.result);
        EXPECT_EQ(Read(QStringLiteral("dst/a.txt")), row.content);
        EXPECT_EQ(m_prompts.prompts().size(), row.prompts);
        EXPECT_EQ(Entries(QStringLiteral("dst")), QStringList({"a.txt"})); // no temporary file left
    }

    Write(QStringLiteral("dst/a.txt"), "old");
    CFileOperations op;
    op.SetSourceFiles(Path(QStringLiteral("src/a.txt")));
    op.SetTargetPath(Path(QStringLiteral("dst")));
    // The existing file keeps its name and content, and the new copy gets a number: a.txt arrives
    // as "a (2).txt".
    op.SetFlags(CFileOperations::RenameOnCollision);
    EXPECT_EQ(op.Start(), CFileOperations::Success);
    EXPECT_EQ(Read(QStringLiteral("dst/a.txt")), "old");
    EXPECT_EQ(Read(QStringLiteral("dst/a (2).txt")), "alpha");
}

// A user who cancels half-way keeps what was already done and no half-made file.
TEST_F(FileOperations, AbortMidway)
{
    // The folder exists beforehand, so there is no question about creating it and the queued
    // answer goes to b.txt.
    QDir(m_root.path()).mkpath(QStringLiteral("dst"));
    Write(QStringLiteral("dst/b.txt"), "old");
    m_prompts.Answer(MsgBox::Cancel); // the replace question for b.txt
    m_op.SetSourceFiles(Path(QStringLiteral("src/*.*")));
    m_op.SetTargetPath(Path(QStringLiteral("dst")));

    EXPECT_EQ(m_op.Start(), CFileOperations::UserAbort);
    EXPECT_EQ(m_events, QStringList({"before", "aborted"}));
    // a.txt was copied before the question came up, and c.log was never reached.
    EXPECT_EQ(Entries(QStringLiteral("dst")), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(Read(QStringLiteral("dst/b.txt")), "old");

    // The progress window's cancel stops a move after its first file; that source is gone
    // with its target whole, the others stay where they were.
    CancellingProgress progress(1);
    CFileOperations move;
    move.SetAction(CFileOperations::Move);
    move.SetSourceFiles(Path(QStringLiteral("src/*.*")));
    move.SetTargetPath(Path(QStringLiteral("moved")));
    move.SetFlags(CFileOperations::FilesOnly | CFileOperations::NoConfirmation);
    EXPECT_EQ(move.Start(), CFileOperations::UserAbort);
    // The progress window is closed after a cancelled operation as well.
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(Entries(QStringLiteral("moved")), QStringList({"a.txt"}));
    EXPECT_EQ(Read(QStringLiteral("moved/a.txt")), "alpha");
    // Only a.txt has left the source folder; sub was never part of the move because of FilesOnly.
    EXPECT_EQ(Entries(QStringLiteral("src")), QStringList({"b.txt", "c.log", "sub"}));
}

TEST_F(FileOperations, MoveAndDelete)
{
    m_op.SetAction(CFileOperations::Move);
    m_op.SetSourceFiles(Path(QStringLiteral("src/*.txt")));
    m_op.SetTargetPath(Path(QStringLiteral("dst")));
    // NoConfirmation also covers the question about creating dst, for which no answer is queued.
    m_op.SetFlags(CFileOperations::FilesOnly | CFileOperations::NoConfirmation);
    EXPECT_EQ(m_op.Start(), CFileOperations::Success);
    EXPECT_EQ(Entries(QStringLiteral("dst")), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(Read(QStringLiteral("dst/b.txt")), "bravo");
    EXPECT_EQ(Entries(QStringLiteral("src")), QStringList({"c.log", "sub"}));

    // A delete asks first unless told not to; a no deletes nothing.
    CFileOperations del;
    del.SetAction(CFileOperations::Delete);
    del.SetSourceFiles(Path(QStringLiteral("dst/*.*")));
    m_prompts.Answer(MsgBox::No);
    // Answering no to the delete question counts as an abort, unlike a no to the replace question
    // of a copy, which only skips the file.
    EXPECT_EQ(del.Start(), CFileOperations::UserAbort);
    EXPECT_EQ(m_prompts.last().text.toStdString(), "Are you sure you want to delete these 2 items?");
    EXPECT_EQ(Entries(QStringLiteral("dst")).size(), 2);
    del.SetFlags(CFileOperations::NoConfirmation);
    // The same object can be started again after an abort; its action and source list are still in
    // place.
    EXPECT_EQ(del.Start(), CFileOperations::Success);
    EXPECT_TRUE(Entries(QStringLiteral("dst")).isEmpty());
}

TEST_F(FileOperations, RenameOntoExistingNameRefused)
{
    m_op.SetAction(CFileOperations::Rename);
    m_op.SetSourceFiles(Path(QStringLiteral("src/a.txt")));
    // A bare name is taken relative to the folder of the source, not the working directory:
    // further down, e.txt ends up as src/e.txt.
    m_op.SetTargetPath(QStringLiteral("b.txt"));
    // NoConfirmation does not permit overwriting in a rename, and it does not hold back the error
    // message either.
    m_op.SetFlags(CFileOperations::NoConfirmation);

    EXPECT_EQ(m_op.Start(), CFileOperations::Error);
    EXPECT_EQ(m_events, QStringList({"before", "error"}));
    EXPECT_EQ(Read(QStringLiteral("src/a.txt")), "alpha");
    EXPECT_EQ(Read(QStringLiteral("src/b.txt")), "bravo");
    ASSERT_EQ(m_prompts.prompts().size(), 1);
    // The mask leaves just the icon part of the style, so the buttons do not affect the
    // comparison.
    EXPECT_EQ(m_prompts.last().style & MsgBox::IconMask, MsgBox::Critical);
    EXPECT_TRUE(m_prompts.last().text.contains("already exists"));

    CFileOperations rename;
    rename.SetAction(CFileOperations::Rename);
    rename.SetSourceFiles(Path(QStringLiteral("src/a.txt")));
    rename.SetTargetPath(QStringLiteral("e.txt"));
    EXPECT_EQ(rename.Start(), CFileOperations::Success);
    EXPECT_EQ(Read(QStringLiteral("src/e.txt")), "alpha");
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("src/a.txt"))));
}

TEST_F(FileOperations, MissingSourceIsAnErrorWithoutDialogWhenAsked)
{
    m_op.SetSourceFiles(Path(QStringLiteral("src/none.txt")));
    m_op.SetTargetPath(Path(QStringLiteral("src/sub")));
    // The flag holds back only the message box. The result code, the error signal and LastError,
    // which names the file, still report the failure.
    m_op.SetFlags(CFileOperations::NoErrorInterface);
    EXPECT_EQ(m_op.Start(), CFileOperations::Error);
    EXPECT_EQ(m_events, QStringList({"before", "error"}));
    EXPECT_TRUE(m_op.LastError().contains("none.txt"));
    EXPECT_TRUE(m_prompts.empty());
}

} // namespace
