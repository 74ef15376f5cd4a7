/*
 * Drives the progress window and the message-box prompts with real Qt widgets. The progress test
 * takes one window from Start to Finish and reads its labels by object name. The prompt tests call
 * Show, which blocks while its modal box is open, so each first queues a zero-delay timer. The
 * timer fires inside the box's own event loop, finds the box as the active modal widget and clicks
 * a button, and that click lets Show return.
 */
#include "app/screenkit/Icons.h"
#include "app/screenkit/QtProgressWindow.h"
#include "app/screenkit/QtPromptService.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

using namespace Corbalt;

TEST(QtProgressWindow, ShowsCaptionAndMessageUntilFinished)
{
    ScreenKit::QtProgressWindow window;
    window.Start(QStringLiteral("Service Manager"), 0);
    window.SetCaption(QStringLiteral("Starting Database Service"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Service Manager"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblMessage"))->text(),
              QStringLiteral("Starting Database Service"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblWait"))->text(), QStringLiteral("Please Wait..."));
    // Finish must leave no override cursor behind: such a cursor belongs to the whole application
    // and would outlast the window.
    window.Finish();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtPromptService, AnswersWithTheButtonPressed)
{
    struct Row
    {
        const char *name;
        int style;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Row rows[] = {
        {"yes of yes/no", MsgBox::YesNo | MsgBox::Exclamation, QMessageBox::Yes, MsgBox::Yes},
        {"no of yes/no", MsgBox::YesNo | MsgBox::Exclamation, QMessageBox::No, MsgBox::No},
        {"ok", MsgBox::OKOnly | MsgBox::Information, QMessageBox::Ok, MsgBox::OK},
        {"cancel of retry/cancel", MsgBox::RetryCancel, QMessageBox::Cancel, MsgBox::Cancel},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Queued before Show, since nothing after Show runs until the box is closed. The row can
        // be captured by reference because the click comes while Show is still running in this
        // pass of the loop.
        QTimer::singleShot(0, [&row] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(row.press)->click();
        });
        ScreenKit::QtPromptService prompts;
        EXPECT_EQ(prompts.Show(QStringLiteral("Text"), row.style, QStringLiteral("Title")), row.answer);
    }
}

TEST(QtPromptService, ShowsTheProgramsPictureOfItsStyle)
{
    const std::pair<int, const char *> rows[] = {{MsgBox::Critical, "critical"},
                                                 {MsgBox::Question, "question"},
                                                 {MsgBox::Exclamation, "warning"},
                                                 {MsgBox::Information, "information"},
                                                 {0, ""}};
    for (const auto &[style, name] : rows) {
        SCOPED_TRACE(name);
        QImage shown;
        QTimer::singleShot(0, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The picture is copied out before the click, as the box may be gone once Show has
            // returned.
            shown = box->iconPixmap().toImage();
            box->button(QMessageBox::Ok)->click();
        });
        ScreenKit::QtPromptService prompts;
        prompts.Show(QStringLiteral("Text"), style, QStringLiteral("Title"));
        const QIcon expected = ScreenKit::Icon(QString::fromLatin1(name));
        // A style without a picture gives a null icon and is compared with a null image. The
        // others are compared pixel by pixel at 32 by 32, so a box showing the right picture at
        // another size fails too.
        EXPECT_EQ(shown, expected.isNull() ? QImage() : expected.pixmap(32, 32).toImage());
    }
}
