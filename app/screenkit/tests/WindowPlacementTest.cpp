#include "app/screenkit/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>

using namespace Corbalt;

TEST(WindowPlacement, AFrameIsKeptWithinTheWorkArea)
{
    // A task bar of 40 pixels at the bottom of a 1366 x 768 screen.
    const QRect work(0, 0, 1366, 728);
    const struct
    {
        const char *name;
        QRect frame, within;
    } cases[] = {
        {"inside stays", QRect(100, 50, 600, 400), QRect(100, 50, 600, 400)},
        {"title bar above the screen", QRect(300, -24, 600, 400), QRect(300, 0, 600, 400)},
        {"status bar under the task bar", QRect(0, 500, 600, 400), QRect(0, 328, 600, 400)},
        {"off the right edge", QRect(1000, 10, 600, 400), QRect(766, 10, 600, 400)},
        {"taller than the work area", QRect(10, 10, 600, 900), QRect(10, 0, 600, 728)},
        {"wider and off the left", QRect(-50, 10, 1500, 300), QRect(0, 10, 1366, 300)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenKit::FrameWithinWorkArea(work, c.frame), c.within);
    }
    // A task bar at the top: the frame starts under it, as tall as the rest, centred across.
    EXPECT_EQ(ScreenKit::FrameAtWorkAreaTop(QRect(0, 40, 1920, 1040), QRect(0, 0, 1001, 600)), QRect(459, 40, 1001, 1040));
}

TEST(WindowPlacement, AWindowPlacedByCodeKeepsItsTitleBarOnScreen)
{
    ScreenKit::KeepWindowsInWorkArea(*qApp);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();

    QWidget moved;
    moved.resize(400, 300);
    moved.move(work.left() + 20, work.top()); // the window's own area at the top: its title bar above
    moved.show();
    const QMargins frame = ScreenKit::FrameMargins(moved);
    EXPECT_GT(frame.top(), 0);
    EXPECT_TRUE(work.contains(moved.geometry().marginsAdded(frame))) << "frame at " << moved.geometry().top();

    QWidget tall;
    tall.resize(500, 200);
    ScreenKit::FillWorkAreaHeight(tall);
    tall.show();
    const QRect tallFrame = tall.geometry().marginsAdded(ScreenKit::FrameMargins(tall));
    EXPECT_EQ(tallFrame.top(), work.top());
    EXPECT_EQ(tallFrame.height(), work.height());
    EXPECT_EQ(tallFrame.center().x(), work.center().x());
    // Shown again after the user moved it down, it fills the height again.
    tall.hide();
    tall.move(tall.x(), work.top() + 200);
    tall.show();
    EXPECT_EQ(tall.geometry().marginsAdded(ScreenKit::FrameMargins(tall)).top(), work.top());

    // A screen that takes the whole work area keeps it whatever its content asks for later.
    QWidget whole;
    whole.resize(300, 200);
    ScreenKit::FillWorkArea(whole);
    whole.show();
    EXPECT_EQ(whole.geometry().marginsAdded(ScreenKit::FrameMargins(whole)), work);
}

TEST(WindowPlacement, AWindowNobodyPlacedOpensInTheMiddleOfTheWorkArea)
{
    ScreenKit::KeepWindowsInWorkArea(*qApp);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget menu;
    menu.resize(500, 400);
    menu.show();
    const QRect frame = menu.geometry().marginsAdded(ScreenKit::FrameMargins(menu));
    EXPECT_LE((frame.center() - work.center()).manhattanLength(), 1) << "frame centre " << frame.center().x() << ","
                                                                     << frame.center().y();
    // Shown again where the user left it.
    menu.hide();
    menu.move(work.left() + 10, work.top() + 40);
    menu.show();
    EXPECT_EQ(menu.pos(), QPoint(work.left() + 10, work.top() + 40));
}
