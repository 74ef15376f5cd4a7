// The save dialog of a report's output, answered by a recorder, and a report control hosted on a
// window by its class identifier.

#include "reports/host/OutputFile.h"
#include "reports/host/ReportHost.h"

#include "reports/ReportRegistry.h"
#include "testing/PromptRecorder.h"
#include "testing/RecordingSaveDialog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

using namespace Corbalt;
using namespace Corbalt::Reports;

namespace {

using RecordingDialog = Corbalt::Testing::RecordingSaveDialog;

// Leaves a small file at the path. The file is closed when the function returns, so the helper
// itself does not hold it open during the test. A failed ASSERT ends only this helper, not the
// test that called it.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
}

} // namespace

// The kinds are given in mixed case, since the match ignores case. "pdf" is no known kind: the
// dialog is asked with an empty title and filter, and its answer is still returned.
TEST(ChooseOutputFile, EachKindHasItsTitleAndFileType)
{
    struct Row
    {
        const char *kind, *title, *filter;
    };
    const Row rows[] = {
        {"xls", "Export To Excel File", "Excel File (*.xlsx)"},
        {"CSV", "Export To Comma Delimited File", "Comma Delimited File (*.csv)"},
        {"Html", "Export To HTML File", "HTML File (*.html)"},
        {"txt", "Export To Tab Delimited File", "Text File (*.txt)"},
        {"pdf", "", ""},
    };
    Corbalt::Testing::PromptRecorder prompts;
    QTemporaryDir folder;
    RecordingDialog dialog;
    // No file of this name is made, so the test for a file in use is skipped and the path comes
    // back as the dialog gave it.
    dialog.answer = folder.filePath(QStringLiteral("chosen"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(ChooseOutputFile(nullptr, QStringLiteral("Account Summary.x"), QString::fromLatin1(row.kind),
                                   {folder.path(), &dialog}),
                  dialog.answer);
        // The recorder keeps the title, the proposed path and the filter of each call, in that
        // order.
        EXPECT_EQ(dialog.calls.last(),
                  QStringList({QString::fromLatin1(row.title), folder.filePath(QStringLiteral("Account Summary.x")),
                               QString::fromLatin1(row.filter)}));
    }
    EXPECT_TRUE(prompts.empty());
}

TEST(ChooseOutputFile, OpensInTheDocumentsFolderOrHome)
{
    // No answer is set, so the call ends as cancelled; only the path proposed to the dialog
    // matters here.
    RecordingDialog dialog;
    ChooseOutputFile(nullptr, QStringLiteral("Pick Sheet.txt"), QStringLiteral("txt"), {QString(), &dialog});
    const QString folder = DefaultOutputFolder();
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(dialog.calls.last().at(1), QDir(folder).filePath(QStringLiteral("Pick Sheet.txt")));
}

// Cancelled: nothing said. An existing file stays until the report replaces it; one another
// program holds open is refused.
TEST(ChooseOutputFile, CancelledExistingAndInUseFiles)
{
    Corbalt::Testing::PromptRecorder prompts;
    QTemporaryDir folder;
    RecordingDialog dialog;
    const OutputFileOptions options{folder.path(), &dialog};
    EXPECT_EQ(ChooseOutputFile(nullptr, QStringLiteral("a.txt"), QStringLiteral("txt"), options), QString());
    EXPECT_TRUE(prompts.empty());

    // The dialog now answers with a file that exists and that nobody holds, which is returned
    // without a message and without being touched.
    dialog.answer = folder.filePath(QStringLiteral("old.txt"));
    Touch(dialog.answer);
    EXPECT_EQ(ChooseOutputFile(nullptr, QStringLiteral("a.txt"), QStringLiteral("txt"), options), dialog.answer);
    EXPECT_TRUE(QFile::exists(dialog.answer));
    EXPECT_TRUE(prompts.empty());

    // An office suite's lock file beside it: in use.
    Touch(folder.filePath(QStringLiteral(".~lock.old.txt#")));
    EXPECT_EQ(ChooseOutputFile(nullptr, QStringLiteral("a.txt"), QStringLiteral("txt"), options), QString());
    // An ASSERT, because the checks below read the last prompt and need one to be there.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("This report is currently being used. Please close the report and try again."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Report In Use"));
    // The style can carry other bits besides the icon, so only the icon part is compared.
    EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Exclamation);
    // Refusing the file must not remove it either.
    EXPECT_TRUE(QFile::exists(dialog.answer));
}

// Follows one window through a first control, its replacement and a failed replacement, checking
// after each step which control the window holds.
TEST(ReportHost, ControlsAreMadeByTheRegistryOnlyAndReplaced)
{
    const QString identifier = QStringLiteral("QZXBHostRpt.XBHostRpt");
    // The registry is shared by the whole test program, so this entry would be visible to other
    // tests until it is unregistered below. The 2 is the parameter count that the hosted control
    // must report.
    ReportRegistry::Instance().Register(ReportKindInfo{identifier, 2, SheetConstants{}}, ReportVariant{});
    QWidget window;
    // Owned by the window through its parent. As the first child it gets position 0, and the
    // report added after it gets position 1.
    auto *child = new QWidget(&window);
    child->setObjectName(QStringLiteral("txtName"));
    int position = -1;
    EXPECT_TRUE(ControlExists(window, QStringLiteral("txtName"), &position));
    EXPECT_EQ(position, 0);
    EXPECT_FALSE(ControlExists(window, QStringLiteral("xbhostrpt")));

    HostedReport &first = AddReportControl(window, identifier);
    EXPECT_EQ(first.objectName(), QStringLiteral("XBHostRpt"));
    EXPECT_EQ(first.Control().ParameterCount(), 2);
    EXPECT_TRUE(ControlExists(window, QStringLiteral("XBHostRpt"), &position));
    EXPECT_EQ(position, 1);
    // Deletes the first control, so the reference first must not be used after this line.
    HostedReport &second = AddReportControl(window, identifier);
    EXPECT_EQ(window.findChildren<HostedReport *>().size(), 1);
    EXPECT_EQ(window.findChildren<HostedReport *>().first(), &second);

    // Not installed: the error of the run, and the window keeps the control it had.
    ReportRegistry::Instance().Unregister(identifier);
    try {
        AddReportControl(window, identifier);
        ADD_FAILURE() << "a control that is not installed was made";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), kCannotCreateReport);
    }
    // The registry is asked before the old control is deleted, so a failed creation leaves the
    // second control in place.
    EXPECT_EQ(window.findChildren<HostedReport *>().first(), &second);
}

// Forbidden characters are dropped, not replaced, so "10/12/2008" closes up to "10122008". The tab
// in the fourth row goes as a control character. In "../Week 3" the slash goes first and then the
// two leading dots, while the blank inside the name stays.
TEST(SafeFileName, KeepsANameInItsFolder)
{
    struct Row
    {
        const char *name, *safe;
    };
    const Row rows[] = {
        {"NFL-Football-10-12-2008-Pick-Sheet.txt", "NFL-Football-10-12-2008-Pick-Sheet.txt"},
        {"NFL-10/12/2008-Pick-Sheet", "NFL-10122008-Pick-Sheet"},
        {"..\\..\\etc/passwd", "etcpasswd"},
        {"a:b*c?d\"e<f>g|h\ti", "abcdefghi"},
        {"../Week 3", "Week 3"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(SafeFileName(QString::fromUtf8(row.name)), QString::fromUtf8(row.safe)) << row.name;
}
