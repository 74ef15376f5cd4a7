/*
 * Checks the presenter that puts a finished report on the desktop: text goes to the viewer window,
 * other documents to an opener. The viewer and the wait pointer belong to the process rather than
 * to the presenter, so the fixture clears both after a test. The last test needs neither; it reads
 * the message made from a control's error list.
 */
#include "reports/presenter/DesktopReportPresenter.h"

#include "printing/viewer/CViewer.h"
#include "printing/viewer/FileViewerWindow.h"
#include "reports/ReportControl.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace Corbalt::Reports {
namespace {

using Printing::FileViewerWindow;

class DesktopReportPresenterTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (FileViewerWindow::Exists()) {
            FileViewerWindow::Instance().close();
            // No event loop runs here, so a deletion that close() has put off is delivered by
            // hand; otherwise the next test could still find this window through Exists().
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Qt keeps override cursors on a stack, so one restore would uncover the cursor set before
        // it.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    QTemporaryDir m_dir;
    DesktopReportPresenter m_presenter;
};

TEST_F(DesktopReportPresenterTest, TextGoesToTheViewerAtTheRunsSize)
{
    const QString path = m_dir.filePath(QStringLiteral("report.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Account summary\r\n");
    file.close();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_presenter.RestorePointer();
    EXPECT_FALSE(QGuiApplication::overrideCursor());

    m_presenter.ShowTextFile(path, 7, 2, -1);
    ASSERT_TRUE(FileViewerWindow::Exists());
    FileViewerWindow &window = FileViewerWindow::Instance();
    EXPECT_TRUE(window.isVisible());
    // The size asked for, 7, stays in the window's field while the text is displayed at 9.
    EXPECT_EQ(window.DisplayFontSize(), 9);
    EXPECT_EQ(window.FontSizeField(), QStringLiteral("7"));
    EXPECT_TRUE(window.Text().startsWith(QStringLiteral("Account summary")));
}

TEST_F(DesktopReportPresenterTest, MissingFilesAreTheViewersAndTheOpenersErrors)
{
    try {
        m_presenter.ShowTextFile(m_dir.filePath(QStringLiteral("none.txt")), 7, 2, -1);
        FAIL() << "shown";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("File not found."));
    }
    EXPECT_THROW(m_presenter.OpenDocument(m_dir.filePath(QStringLiteral("none.xlsx"))), CorbaltError);
}

TEST_F(DesktopReportPresenterTest, TheErrorMessageListsTheRunsErrors)
{
    class Failing final : public ReportControl
    {
    public:
        Failing()
            : ReportControl({QStringLiteral("QZXBFailingRpt.XBFailingRpt"), 1, {}}, {})
        {
        }
    } control;
    // Before a run the list is empty and so is the message. The control has no formats, so TEXT is
    // refused and gives one bulleted line.
    EXPECT_EQ(ErrorListMessage(control), QString());
    control.SetOutputFormat(QStringLiteral("TEXT"));
    control.RunReport(2);
    EXPECT_EQ(ErrorListMessage(control), QStringLiteral(" * Output format not supported.\n"));
}

} // namespace
} // namespace Corbalt::Reports
