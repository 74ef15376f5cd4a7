/*
 * Checks the control through its public members and its real QScrollBar and tool buttons, inside a
 * container of known size. The tests cover the range and steps, the number of Change signals, the
 * lookup of buttons, their placement, and the docking of several controls on one container.
 * Expected geometry is computed from the style's scroll bar extent, so it does not depend on one
 * platform's look. Tests that compare geometry call Show first.
 */
#include "controls/winscroll/WinScroll.h"

#include "common/CorbaltError.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolButton>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// QRect; failed comparisons then print as "184,0 16x284".
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

using namespace Corbalt;
using namespace Corbalt::Controls;

namespace {

class Scrolling : public ::testing::Test
{
protected:
    void SetUp() override { m_container.resize(200, 300); }

    void Show()
    {
        m_container.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_container));
    }
    int Extent() const { return m_container.style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

    // Controls are locals of the test bodies and are destroyed before this member. They leave
    // their parent's child list in time, so the container never deletes an object on the stack.
    QWidget m_container;
};

TEST_F(Scrolling, NewBarAndTheMapping)
{
    WinScroll scroll(&m_container, esbcVertical);
    EXPECT_EQ(scroll.Min(), 0);
    EXPECT_EQ(scroll.Max(), 255);
    EXPECT_EQ(scroll.LargeChange(), 32);
    EXPECT_EQ(scroll.SmallChange(), 1);
    EXPECT_EQ(scroll.Value(), 0);
    // The page size does not shift the end of the range: Max stays 255 with a page of 100.
    scroll.SetLargeChange(100);
    EXPECT_EQ(scroll.Max(), 255);
    scroll.SetLargeChange(32);

    // What the user's requests do, from a starting value; nothing ever goes past Min or Max.
    struct Row
    {
        const char *name;
        int start;
        int smallChange;
        QAbstractSlider::SliderAction action;
        int expected;
    };
    const Row rows[] = {
        {"arrow down near the end", 250, 10, QAbstractSlider::SliderSingleStepAdd, 255},
        {"arrow down", 100, 10, QAbstractSlider::SliderSingleStepAdd, 110},
        {"arrow up near the start", 3, 10, QAbstractSlider::SliderSingleStepSub, 0},
        {"page down", 100, 1, QAbstractSlider::SliderPageStepAdd, 132},
        {"page down at the end stops at Max", 250, 1, QAbstractSlider::SliderPageStepAdd, 255},
        {"page up at the start", 20, 1, QAbstractSlider::SliderPageStepSub, 0},
        {"to the top", 120, 1, QAbstractSlider::SliderToMinimum, 0},
        {"to the bottom", 120, 1, QAbstractSlider::SliderToMaximum, 255},
    };
    // Each row sets its own start value, so the rows do not depend on one another. The page is
    // still 32, so paging from 100 gives 132, and from 250 the sum of 282 is cut to 255.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        scroll.SetValue(row.start);
        scroll.SetSmallChange(row.smallChange);
        scroll.scrollBar()->triggerAction(row.action);
        EXPECT_EQ(scroll.Value(), row.expected);
    }

    // Dragging the thumb to the end, or asking for more, gives Max too.
    scroll.scrollBar()->setSliderPosition(400);
    EXPECT_EQ(scroll.Value(), 255);
    // The bar is moved away from 255 first, so that the next call has to travel to reach Max.
    scroll.SetValue(0);
    scroll.SetValue(1000);
    EXPECT_EQ(scroll.Value(), 255);
    scroll.SetMin(10);
    // The position is 255 here, so SetMin(10) left it alone, and it is this call that is clamped
    // up to 10.
    scroll.SetValue(-5);
    EXPECT_EQ(scroll.Value(), 10);
}

TEST_F(Scrolling, ChangeOncePerNewPosition)
{
    WinScroll scroll(&m_container, esbcVertical);
    int changes = 0;
    int scrolls = 0;
    QObject::connect(&scroll, &WinScroll::Change, [&] { ++changes; });
    QObject::connect(&scroll, &WinScroll::Scroll, [&] { ++scrolls; });

    // The bar already stands at 0, so SetValue returns early.
    scroll.SetValue(0);
    EXPECT_EQ(changes, 0);
    scroll.SetValue(50);
    // SetValue reaches the report twice, through valueChanged and directly, yet one Change is
    // counted.
    EXPECT_EQ(changes, 1);
    scroll.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(changes, 2);
    // Paging took the position from 50 to 82, which lies above the new maximum.
    scroll.SetMax(20); // the new range moves the value; the report says so
    EXPECT_EQ(scroll.Value(), 20);
    EXPECT_EQ(changes, 3);
    scroll.SetMax(20);
    EXPECT_EQ(changes, 3);
    // Scroll belongs to dragging, and nothing here drags the thumb.
    EXPECT_EQ(scrolls, 0);
}

TEST_F(Scrolling, ButtonIndexOutOfRange)
{
    WinScroll scroll(&m_container, esbcVertical);
    scroll.AddButton(QStringLiteral("Up"));
    scroll.AddButton(QStringLiteral("Down"));
    struct Row
    {
        const char *name;
        QVariant key;
    };
    // A number must be whole and lie between 1 and 2. Text is compared as a key, letter case
    // included, so "1" is not taken as button 1.
    const Row rows[] = {
        {"number zero", 0},
        {"number past the count", 3},
        {"fraction", 1.5},
        {"unknown key", QStringLiteral("Left")},
        {"key in another case", QStringLiteral("up")},
        {"number as text", QStringLiteral("1")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        try {
            scroll.ButtonIndex(row.key);
            // Reached only when ButtonIndex returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const CorbaltError &error) {
            EXPECT_EQ(error.Number(), 9u);
            EXPECT_EQ(error.Description(), QStringLiteral("Button subscript out of range."));
            EXPECT_EQ(error.Source(), QStringLiteral("QzWinScroll.OrvanScrollButton"));
        }
    }
    EXPECT_EQ(scroll.ButtonIndex(QStringLiteral("Down")), 2);
    EXPECT_EQ(scroll.ButtonIndex(2), 2);

    // The key to insert before is looked up first, so the failed call leaves the count at 2.
    EXPECT_THROW(scroll.AddButton(QStringLiteral("Left"), {}, -1, -1, esbcButtonPositionDefault, false, {}, true,
                                  QStringLiteral("Nowhere")),
                 CorbaltError);
    EXPECT_EQ(scroll.ButtonCount(), 2);
    scroll.AddButton(QStringLiteral("First"), {}, -1, -1, esbcButtonPositionDefault, false, {}, true,
                     QStringLiteral("Up"));
    // Inserting in front renumbers what follows: "Up" moves from 1 to 2.
    EXPECT_EQ(scroll.ButtonKey(1), QStringLiteral("First"));
    EXPECT_EQ(scroll.ButtonKey(2), QStringLiteral("Up"));

    WinScroll gripper(&m_container, esbcSizeGripper);
    gripper.AddButton(QStringLiteral("Any"));
    EXPECT_EQ(gripper.ButtonCount(), 0);
}

TEST_F(Scrolling, ButtonsAtTheEndOfAVerticalBar)
{
    WinScroll scroll(&m_container, esbcVertical);
    int clicked = 0;
    QObject::connect(&scroll, &WinScroll::ButtonClick, [&](int number) { clicked = number; });
    // The default position on a vertical bar is the bottom end, so higher numbers sit further up.
    scroll.AddButton(QStringLiteral("Zoom"), QStringLiteral("Zoom in"));
    scroll.AddButton(QStringLiteral("Lock"), {}, -1, -1, esbcButtonPositionDefault, true);
    Show();

    const int s = Extent();
    EXPECT_EQ(scroll.height(), 300);
    EXPECT_EQ(scroll.button(1)->geometry(), QRect(0, 300 - s, s, s)); // the first one lowest
    EXPECT_EQ(scroll.button(2)->geometry(), QRect(0, 300 - 2 * s, s, s));
    // With an extent of 16 the buttons start at 284 and 268, and the bar keeps the 268 pixels
    // above them.
    EXPECT_EQ(scroll.scrollBar()->geometry(), QRect(0, 0, s, 300 - 2 * s));

    QTest::mouseClick(scroll.button(2), Qt::LeftButton);
    // A real click toggles the check button before ButtonClick is raised, so its value is already
    // 1 in the next check.
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(scroll.ButtonValue(QStringLiteral("Lock")), 1);
    EXPECT_EQ(scroll.ButtonToolTipText(1), QStringLiteral("Zoom in"));

    scroll.SetButtonVisible(QStringLiteral("Zoom"), false);
    // Hiding the first button does not renumber the second; it only drops into the free place at
    // the bottom.
    EXPECT_EQ(scroll.button(2)->geometry(), QRect(0, 300 - s, s, s));
    EXPECT_EQ(scroll.scrollBar()->geometry(), QRect(0, 0, s, 300 - s));
}

TEST_F(Scrolling, DocksAlongTheContainer)
{
    WinScroll vertical(&m_container, esbcVertical);
    WinScroll horizontal(&m_container, esbcHorizontal);
    WinScroll gripper(&m_container, esbcSizeGripper);
    Show();
    // The vertical bar was built before the horizontal one had set its mark. This resize makes all
    // three controls read the marks again and settle around each other.
    m_container.resize(240, 320);
    QCoreApplication::processEvents();

    const int s = Extent();
    EXPECT_EQ(vertical.geometry(), QRect(240 - s, 0, s, 320 - s));
    EXPECT_EQ(horizontal.geometry(), QRect(0, 320 - s, 240 - s, s));
    EXPECT_EQ(gripper.geometry(), QRect(240 - s, 320 - s, s, s));

    vertical.SetVisible(false);
    // Hiding the vertical bar only clears its mark, and the horizontal one takes the full width of
    // 260 when the container next changes size.
    m_container.resize(260, 320);
    QCoreApplication::processEvents();
    EXPECT_EQ(horizontal.geometry(), QRect(0, 320 - s, 260, s));
}

} // namespace
