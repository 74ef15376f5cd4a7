// The programs' last line against an error that escapes an event handler. A program of its own:
// its application object is the one the programs use, so that events reach the handlers through it.

#include "app/screenkit/GuardedApplication.h"
#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "testing/PromptRecorder.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Corbalt;

namespace {

TEST(GuardedApplicationTest, AnErrorRaisedInASlotIsShownAndTheProgramGoesOn)
{
    const struct
    {
        const char *name;
        std::function<void()> raise;
        QString title, text;
    } cases[] = {
        {"the program's error",
         [] { throw CorbaltError(6, QStringLiteral("Wager Result"), QStringLiteral("Overflow")); },
         QStringLiteral("Wager Result (Error: 6)"), QStringLiteral("The following error has occurred:\r\n\r\nOverflow")},
        {"another error", [] { throw std::runtime_error("bad_alloc of a kind"); },
         QStringLiteral("Corbalt Guard Test (Error: 0)"),
         QStringLiteral("The following error has occurred:\r\n\r\nbad_alloc of a kind")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Testing::PromptRecorder prompts;
        QObject receiver;
        bool after = false;
        QEventLoop loop;
        // Queued, so that the slot runs from the event loop as a clicked or typed one does.
        QMetaObject::invokeMethod(&receiver, c.raise, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                after = true;
                loop.quit();
            },
            Qt::QueuedConnection);
        loop.exec();
        EXPECT_TRUE(after) << "the events after the error are still handled";
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().style, MsgBox::Critical);
        EXPECT_EQ(prompts.last().title, c.title);
        EXPECT_EQ(prompts.last().text, c.text);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ScreenKit::GuardedApplication app(argc, argv);
    ScreenKit::GuardedApplication::setApplicationName(QStringLiteral("Corbalt Guard Test"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
