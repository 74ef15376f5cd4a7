/*
 * Exercises the report viewer both through CViewer, whose Show checks the file and puts it into
 * the window, and through the window's own methods for zoom, print size, printing and saving. Both
 * routes reach the one window of the program, so its text and sizes would carry over between tests
 * if the fixture did not destroy it after each. Input files live in a temporary folder, pages go
 * to a recording surface and the error prompt to a recorder, so neither a printer nor a user is
 * needed.
 */
#include "printing/print/RecordingSurface.h"
#include "printing/viewer/CViewer.h"
#include "printing/viewer/FileViewerWindow.h"

#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using Corbalt::CorbaltError;
using Corbalt::Printing::CViewer;
using Corbalt::Printing::FileViewerWindow;
using Corbalt::Printing::RecordingSurface;

namespace {

class Viewer : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Exists is asked first because Instance would create a window merely to close it.
        if (FileViewerWindow::Exists()) {
            FileViewerWindow::Instance().close();
            // Closing only queues the deletion. No event loop runs between tests, so the queued
            // deletes are carried out here, and the next Instance call builds a new window.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QString Write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A function that returns a value cannot use ASSERT_TRUE, so a failed open is reported and
        // the test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The local QFile flushes and closes as it goes out of scope, so the content is on disk
        // when the caller gets the path.
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(Viewer, ShowRefusesAMissingOrUnnamedFile)
{
    struct Case
    {
        QString file;
        std::uint32_t number;
        const char *description;
    };
    // The third case passes the folder itself: a path that exists but is no file is refused with
    // the same error as a missing one.
    const QList<Case> cases = {
        {QStringLiteral("   "), 0x800407D0u, "File to view was not supplied."},
        {m_dir.filePath(QStringLiteral("gone.txt")), 0x800407D1u, "File not found."},
        {m_dir.path(), 0x800407D1u, "File not found."},
    };
    for (const Case &c : cases) {
        CViewer viewer;
        viewer.SetFileName(c.file);
        try {
            viewer.Show(CViewer::Modeless, -1);
            // Reached only when Show does not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.description;
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Source(), QStringLiteral("Show File"));
            EXPECT_EQ(e.Description(), QString::fromLatin1(c.description));
        }
    }
    // A refused Show must fail before it asks for the window, so none exists after three refusals.
    EXPECT_FALSE(FileViewerWindow::Exists());
}

TEST_F(Viewer, SettingsKeepToTheirRanges)
{
    CViewer viewer;
    EXPECT_EQ(viewer.FontSize(), 10);
    // Sizes from 5 to 35 are kept and others become 10. Since 36 comes right after a stored 35,
    // reading 10 proves a reset to the default, not that the former value was kept.
    const QList<std::pair<int, int>> sizes = {{4, 10}, {5, 5}, {34, 34}, {35, 35}, {36, 10}, {-7, 10}};
    for (auto [given, stored] : sizes) {
        viewer.SetFontSize(given);
        EXPECT_EQ(viewer.FontSize(), stored) << given;
    }
    viewer.SetOrientation(3);
    EXPECT_EQ(viewer.Orientation(), CViewer::Portrait);
    viewer.SetOrientation(2);
    EXPECT_EQ(viewer.Orientation(), CViewer::Landscape);
    viewer.SetCaption(QStringLiteral("  "));
    // The default caption ends in a blank, which is why the window title in the next test has two
    // blanks before its dash.
    EXPECT_EQ(viewer.Caption(), QStringLiteral("Viewing "));
    viewer.SetFileName(QStringLiteral("  /tmp/x.txt "));
    EXPECT_EQ(viewer.FileName(), QStringLiteral("/tmp/x.txt"));
}

TEST_F(Viewer, ShowLoadsTheFileAndASecondShowReplacesIt)
{
    // The line of 400 characters gives the window something that would wrap if wrapping were on.
    const QString first = Write(QStringLiteral("first.txt"), QByteArray("Weekly figures\n") + QByteArray(400, 'x'));
    const QString second = Write(QStringLiteral("second.txt"), "Open wagers\n");
    CViewer viewer;
    viewer.SetFileName(first);
    viewer.SetFontSize(7);
    viewer.Show(CViewer::Modeless, -1);
    FileViewerWindow &window = FileViewerWindow::Instance();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Viewing  - ") + first);
    // A new window displays at 10 points, and the -1 given to Show takes it to 9.
    EXPECT_EQ(window.DisplayFontSize(), 9);
    EXPECT_EQ(window.FontSizeField(), QStringLiteral("7"));
    EXPECT_TRUE(window.Text().startsWith(QStringLiteral("Weekly figures")));
    EXPECT_EQ(window.findChild<QPlainTextEdit *>()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(window.Prompt(), QStringLiteral("Ready"));
    // Qt reports a focus widget only while one of the program's windows is active, so the focus
    // check has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), window.findChild<QPlainTextEdit *>());

    CViewer next;
    next.SetFileName(second);
    next.SetCaption(QStringLiteral("Pending"));
    next.Show(CViewer::Modeless, 0);
    // The second Show reuses the window object, so the reference taken earlier stays valid up to
    // the Escape below.
    EXPECT_EQ(&FileViewerWindow::Instance(), &window);
    EXPECT_EQ(window.Text(), QStringLiteral("Open wagers\n"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pending - ") + second);
    EXPECT_EQ(window.DisplayFontSize(), 9); // a factor of 0 leaves the size

    QTest::keyClick(&window, Qt::Key_Escape);
    // Escape closes the window, and this carries out its queued deletion; the reference dangles
    // from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FileViewerWindow::Exists());
}

TEST_F(Viewer, ZoomStaysWithinItsLimits)
{
    FileViewerWindow &window = FileViewerWindow::Instance();
    EXPECT_EQ(window.DisplayFontSize(), 10);
    window.ZoomPage(QStringLiteral("in"));
    EXPECT_EQ(window.DisplayFontSize(), 11);
    // Goes back from 11 to 10; the unknown word after it must leave that 10 alone.
    window.ZoomPage(QStringLiteral("OuT"));
    window.ZoomPage(QStringLiteral("sideways"));
    EXPECT_EQ(window.DisplayFontSize(), 10);
    window.SetDisplayFontSize(FileViewerWindow::kMaxZoom);
    window.ZoomPage(QStringLiteral("In"));
    EXPECT_EQ(window.DisplayFontSize(), FileViewerWindow::kMaxZoom);
    window.SetDisplayFontSize(FileViewerWindow::kMinZoom);
    window.ZoomPage(QStringLiteral("Out"));
    EXPECT_EQ(window.DisplayFontSize(), FileViewerWindow::kMinZoom);
}

TEST_F(Viewer, PrintSizeArrowsAndTheSizeAPrintUses)
{
    FileViewerWindow &window = FileViewerWindow::Instance();
    // This is the fallback size, printed whenever the field holds no number from 5 to 35.
    window.SetPrintFontSize(7);
    struct Case
    {
        const char *field;
        const char *afterUp;
        const char *afterDown;
        int printed;
    };
    // An empty field counts as 0: up gives 1, while down gives -1, which is raised to 5. Up is
    // capped at 35, so 36 becomes 35, but it has no lower limit.
    const QList<Case> cases = {
        {"35", "35", "34", 35}, {"5", "6", "5", 5}, {"", "1", "5", 7}, {"4", "5", "5", 7}, {"36", "35", "35", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        window.SetFontSizeField(QString::fromLatin1(c.field));
        EXPECT_EQ(window.EffectivePrintSize(), c.printed);
        window.FontSizeUp();
        EXPECT_EQ(window.FontSizeField(), QString::fromLatin1(c.afterUp));
        // The up arrow has changed the field, so the starting text is put back before the down
        // arrow is tried.
        window.SetFontSizeField(QString::fromLatin1(c.field));
        window.FontSizeDown();
        EXPECT_EQ(window.FontSizeField(), QString::fromLatin1(c.afterDown));
    }
}

TEST_F(Viewer, PrintsEveryLineUnwrappedOverAsManyPagesAsNeeded)
{
    QByteArray content;
    for (int i = 1; i <= 150; ++i)
        content += "Row " + QByteArray::number(i) + ' ' + QByteArray(200, '-') + "\r\n";
    const QString path = Write(QStringLiteral("long.txt"), content);
    FileViewerWindow &window = FileViewerWindow::Instance();
    window.LoadFile(path);
    window.SetPrintFontSize(7);
    // 4 lies below the field's range, so the print must use the 7 set above.
    window.SetFontSizeField(QStringLiteral("4"));
    window.SetPrintOrientation(2);

    RecordingSurface surface;
    window.PrintOn(surface);
    EXPECT_EQ(surface.FontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(surface.FontSize(), 7);
    EXPECT_EQ(surface.Orientation(), 2);
    EXPECT_TRUE(surface.Ended());
    // Only whole lines fit on a page, so the fraction is dropped.
    const int perPage = static_cast<int>(surface.PrintableHeight() / surface.LineHeight());
    // Division rounded up: at 40 lines a page, (150 + 39) / 40 gives 4, three full pages and one
    // of 30 lines.
    EXPECT_EQ(surface.Page(), (150 + perPage - 1) / perPage);
    QStringList printed;
    for (int page = 1; page <= surface.Page(); ++page)
        printed += surface.Lines(page);
    // The line break that ends the last row must not add an empty 151st line.
    ASSERT_EQ(printed.size(), 150);
    EXPECT_TRUE(printed.first().startsWith(QStringLiteral("Row 1 ---")));
    // The exact length, 8 + 200 characters, shows that the row was neither cut nor left with a
    // carriage return.
    EXPECT_EQ(printed.last().size(), QStringLiteral("Row 150 ").size() + 200);
}

TEST_F(Viewer, SaveWritesTheShownTextBackAndReportsAFailure)
{
    const QString path = Write(QStringLiteral("report.txt"), "before\n");
    FileViewerWindow &window = FileViewerWindow::Instance();
    window.LoadFile(path);
    // Changes the text in the widget alone, so the file can only get it through SaveToFile.
    window.findChild<QPlainTextEdit *>()->setPlainText(QStringLiteral("after\n"));
    window.SaveToFile();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("after\n"));
    file.close();

    // A folder that has gone leaves nothing half-written and says why through the button.
    Corbalt::Testing::PromptRecorder prompts;
    window.LoadFile(Write(QStringLiteral("other.txt"), "x"));
    ASSERT_TRUE(QFile::remove(m_dir.filePath(QStringLiteral("other.txt"))));
    ASSERT_TRUE(m_dir.remove());
    // The direct call throws without prompting; the action below catches the same failure and
    // shows it, so exactly one prompt is expected.
    EXPECT_THROW(window.SaveToFile(), CorbaltError);
    QAction *save = window.findChild<QAction *>(QStringLiteral("Save"));
    ASSERT_NE(save, nullptr);
    // The action's handler runs before trigger returns, so the prompt can be checked at once.
    save->trigger();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("An error has occurred: \r\n\r\n")));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error: 75"));
}

} // namespace
