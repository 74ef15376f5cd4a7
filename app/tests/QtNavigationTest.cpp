/*
 * Checks the life of a screen opened through the navigation. A registered maker builds the window,
 * an optional set-up runs on it while it is still hidden, the window is shown, and closing it
 * deletes it and runs the resume callback once. When no window can be made, or the set-up throws,
 * no window remains and the callback does not run.
 */
#include "app/shell/QtNavigation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

using namespace Corbalt;
using Screen = ScreenKit::Navigation::Screen;

namespace {

// The navigation of the program with one screen built; the window it made is kept to look at.
class QtNavigationTest : public ::testing::Test
{
protected:
    QtNavigationTest()
    {
        navigation.RegisterScreen(Screen::Payouts, [this] {
            // The QPointer turns null when the window is deleted, which is how the tests see the
            // deletion.
            made = new QWidget;
            return made.data();
        });
    }
    // Deletes a window that a failed test left open; after a normal close the pointer is null and
    // this does nothing.
    ~QtNavigationTest() override { delete made; }

    void closeMade()
    {
        made->close();
        // A deferred deletion waits for an event loop, and none runs here, so it is delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Shell::QtNavigation navigation{Shell::Display::Hidden};
    QPointer<QWidget> made;
    int closed = 0;
};

} // namespace

TEST_F(QtNavigationTest, TheSetUpRunsOnTheScreenBeforeItShows)
{
    // Starts as true so that a set-up that did not run fails the check below.
    bool visibleInSetUp = true;
    ASSERT_TRUE(navigation.ShowScreen(
        Screen::Payouts,
        [&](QWidget &screen) {
            visibleInSetUp = screen.isVisible();
            screen.setWindowTitle(QStringLiteral("Payouts - AnnL"));
        },
        [this] { ++closed; }));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(visibleInSetUp);
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Payouts - AnnL"));
    EXPECT_EQ(closed, 0);
    closeMade();
    EXPECT_EQ(made, nullptr) << "deleted when it closes";
    EXPECT_EQ(closed, 1);
}

TEST_F(QtNavigationTest, TheFormWithoutSetUpStillShowsAndResumes)
{
    ASSERT_TRUE(navigation.ShowScreen(Screen::Payouts, [this] { ++closed; }));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isVisible());
    closeMade();
    EXPECT_EQ(closed, 1);
}

TEST_F(QtNavigationTest, NoSetUpWhenTheScreenCannotBeShown)
{
    // A screen not built, and a built one whose window could not be made.
    navigation.RegisterScreen(Screen::Scores, [] { return nullptr; });
    for (const Screen screen : {Screen::LinesOdds, Screen::Scores}) {
        SCOPED_TRACE(static_cast<int>(screen));
        int setUps = 0;
        EXPECT_FALSE(navigation.ShowScreen(screen, [&](QWidget &) { ++setUps; }, [this] { ++closed; }));
        EXPECT_EQ(setUps, 0);
        EXPECT_EQ(closed, 0);
    }
}

TEST_F(QtNavigationTest, ASetUpThatFailsLeavesNoWindowAndNoResume)
{
    EXPECT_THROW(navigation.ShowScreen(
                     Screen::Payouts, [](QWidget &) { throw std::runtime_error("no such player"); },
                     [this] { ++closed; }),
                 std::runtime_error);
    // No events are sent here, so the window must already be gone when the exception reaches the
    // caller.
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(closed, 0);
}
