/*
 * Checks how windows take their size from their layouts: at the first showing, when shown again,
 * after a reload that needs more room, and against the room of the screen. Tests that build a
 * window of their own hand it to SizeFromLayout with a design size in twips before showing it,
 * then check the outcome directly or through FitsItsLayout and HoldsItsLayout. The last tests
 * cover the progress window's caption, the fixed-pitch font and the resolution text.
 */
#include "app/screenkit/QtProgressWindow.h"
#include "app/screenkit/WindowSize.h"
#include "app/screenkit/tests/WindowChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

// A window of one label, designed 3000 x 1500 twips (200 x 100 pixels at 96 dpi).
struct LabelWindow
{
    LabelWindow(const QString &text)
    {
        label = new QLabel(text, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(label);
        ScreenKit::SizeFromLayout(window, QSize(3000, 1500));
    }
    QDialog window;
    // A child of the window, which deletes it, so the pointer is good for as long as the struct
    // lives.
    QLabel *label;
};

} // namespace

TEST(WindowSize, TheLayoutWinsOverTheDesignSizeAndTheDesignSizeIsTheLeast)
{
    // Converted rather than written as 200 x 100, so that the expected size follows the resolution
    // the test runs at.
    const QSize design(Widgets::TwipsToPixelsX(3000), Widgets::TwipsToPixelsY(1500));
    LabelWindow small(QStringLiteral("OK"));
    small.window.show();
    EXPECT_EQ(small.window.size(), design);
    EXPECT_EQ(ScreenKit::DesignSize(small.window), QSize(3000, 1500));

    LabelWindow wide(QStringLiteral("A caption far longer than the two hundred pixels its window was designed for"));
    wide.window.show();
    EXPECT_TRUE(FitsItsLayout(wide.window));
    EXPECT_GE(wide.label->width(), wide.label->sizeHint().width()) << "the caption shows whole";
    // Only the width outgrows the design: the caption is a single line, lower than the design
    // height, so the height stays at its least.
    EXPECT_EQ(wide.window.height(), design.height());

    // Never handed to SizeFromLayout, so FitsItsLayout has to refuse it for want of a design size
    // instead of comparing sizes.
    QDialog unsized;
    EXPECT_FALSE(FitsItsLayout(unsized));
}

TEST(WindowSize, AShowingAgainWidensForNewTextAndKeepsAWidthTheUserChose)
{
    LabelWindow shown(QStringLiteral("Short"));
    shown.window.show();
    shown.window.hide();
    // Changed while hidden, so the next showing has to measure the layout anew; the size from the
    // first showing would cut this text.
    shown.label->setText(QStringLiteral("Text set while the window was hidden, longer than its design width"));
    shown.window.show();
    EXPECT_TRUE(FitsItsLayout(shown.window));

    shown.window.hide();
    // Stands for the user's own resize. The window ends up larger than its layout asks for, so a
    // showing that went back to the layout's size would fail the comparison below.
    shown.window.resize(shown.window.width() + 120, shown.window.height() + 40);
    const QSize chosen = shown.window.size();
    shown.window.show();
    EXPECT_EQ(shown.window.size(), chosen);
}

// A window whose layout asks for more than its screen holds: the grid gives up room first, a text
// box only when that is not enough; the label keeps its text whole.
TEST(WindowSize, AWindowFitsItsScreenItsGridsAndThenItsTextBoxesGivingUpRoom)
{
    struct Case
    {
        const char *name;
        int boxWidth;
        bool boxYields;
    };
    // With a box of 300, narrowing the grid is enough and the box keeps its 300. A box of 900
    // leaves too little even then, so its least width has to drop below 900 as well.
    for (const Case &c : {Case{"the grid alone", 300, false}, Case{"the grid and the box", 900, true}}) {
        SCOPED_TRACE(c.name);
        QDialog window;
        auto *layout = new QHBoxLayout(&window);
        auto *label = new QLabel(QStringLiteral("Customer notes:"));
        auto *grid = new QTableView;
        grid->setMinimumWidth(1500);
        auto *box = new QLineEdit;
        box->setMinimumWidth(c.boxWidth);
        layout->addWidget(label);
        layout->addWidget(grid);
        layout->addWidget(box);
        ScreenKit::SizeFromLayout(window, QSize(3000, 1500));
        window.show();
        const QSize room = ScreenKit::WindowRoom(window);
        // Both cases rest on this: where 1500 pixels fit, the grid might have no need to yield, so
        // the test stops here instead of failing further down for the wrong reason.
        ASSERT_LT(room.width(), 1500) << "the test's screen is smaller than the grid";
        EXPECT_LE(window.width(), room.width());
        EXPECT_LT(grid->minimumWidth(), 1500);
        EXPECT_EQ(box->minimumWidth() < c.boxWidth, c.boxYields);
        EXPECT_GE(label->width(), label->sizeHint().width());
    }
}

// A shown window with a least size of its own (an anchor's), whose grid, in a frame that holds to
// it, asks for more room after a reload: the window grows to its layout, at most to its room, where
// the grid and its frame give up room; it never shrinks, and its least holds the layout.
TEST(WindowSize, AShownWindowGrowsToItsReloadedGridWithinItsRoomAndNeverShrinks)
{
    struct Case
    {
        const char *name;
        int gridWidth; // 0: the screen's room and more
    };
    for (const Case &c : {Case{"within the room", 500}, Case{"past the room", 0}}) {
        SCOPED_TRACE(c.name);
        QDialog window;
        auto *layout = new QHBoxLayout(&window);
        auto *frame = new QWidget;
        auto *inner = new QVBoxLayout(frame);
        auto *grid = new QTableView;
        inner->addWidget(grid);
        layout->addWidget(new QLabel(QStringLiteral("Seasons")));
        layout->addWidget(frame);
        ScreenKit::SizeFromLayout(window, QSize(3000, 1500));
        window.show();
        // Pins the least size to the opened size. GrowToLayout has to raise it along with the
        // layout, which the check of minimumWidth below covers.
        window.setMinimumSize(window.size());
        const QRect area = window.screen()->availableGeometry();
        // Centred so that there is room to grow on both sides. Near an edge, staying within the
        // work area could push the window sideways and its middle would not hold.
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
        // Lets the pending move and layout events run, so that the size and the middle are read
        // once they have settled.
        QApplication::processEvents();
        const QSize opened = window.size();
        const QPoint middle = window.frameGeometry().center();
        const QSize room = ScreenKit::WindowRoom(window);

        // The second case asks for 300 pixels more than the room on whatever screen it runs; this
        // waits until here because the room is taken from the shown window.
        grid->setMinimumWidth(c.gridWidth > 0 ? c.gridWidth : room.width() + 300);
        // The frame now insists on the grid's new width by itself, so narrowing the grid alone
        // would not let the layout fit: the frame's least width has to come down too.
        frame->setMinimumWidth(frame->minimumSizeHint().width());
        ScreenKit::GrowToLayout(window);
        QApplication::processEvents();
        EXPECT_GT(window.width(), opened.width());
        EXPECT_LE(window.width(), room.width());
        EXPECT_TRUE(HoldsItsLayout(window, {frame, grid}));
        EXPECT_TRUE(area.contains(window.frameGeometry())) << "it stays within the work area";
        // One pixel of slack, since an odd growth cannot be split evenly between the two sides.
        EXPECT_LE(std::abs(window.frameGeometry().center().x() - middle.x()), 1) << "it grows about its middle";
        EXPECT_GE(window.minimumWidth(), std::min(layout->totalMinimumSize().width(), room.width()));
        if (c.gridWidth > 0)
            EXPECT_EQ(grid->minimumWidth(), c.gridWidth) << "room enough: the grid keeps its width";
        else
            EXPECT_LT(grid->minimumWidth(), room.width()) << "the grid gives up room";

        const QSize grown = window.size();
        // The layout now needs far less than the window has, so a call that simply took over the
        // layout's size would shrink it.
        grid->setMinimumWidth(50);
        ScreenKit::GrowToLayout(window);
        QApplication::processEvents();
        EXPECT_EQ(window.size(), grown);
    }
}

TEST(WindowSize, AProgressWindowFitsItsCaption)
{
    ScreenKit::QtProgressWindow progress;
    progress.Start(QStringLiteral("Grading"), 10);
    progress.SetCaption(QStringLiteral("Grading the wagers of Sunday's late games, please be patient"));
    // Found by its object name, so renaming the label in the progress window means changing this
    // line too.
    auto *caption = progress.findChild<QLabel *>(QStringLiteral("lblMessage"));
    EXPECT_TRUE(FitsItsLayout(progress));
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    progress.Finish();
}

TEST(WindowSize, TheFixedPitchFontIsTheApplicationFontsSize)
{
    const QFont fixed = ScreenKit::FixedPitchFont();
    // QFontInfo describes the font the system really matched, not the one requested, so a
    // proportional substitute would be noticed.
    EXPECT_TRUE(QFontInfo(fixed).fixedPitch());
    EXPECT_EQ(fixed.pointSizeF(), QApplication::font().pointSizeF());
    // Letter case and surrounding blanks must not matter: " courier new " counts the same as
    // "Courier New".
    const std::pair<const char *, bool> names[] = {{"Courier New", true}, {" courier new ", true},
                                                   {"Lucida Console", true}, {"Arial", false},
                                                   {"MS Sans Serif", false}, {"", false}};
    for (const auto &[name, fixedPitch] : names)
        EXPECT_EQ(ScreenKit::IsFixedPitchName(QString::fromLatin1(name)), fixedPitch) << name;
}

// Width comes first, and the numbers carry no group separators: 1920 must not turn into 1,920.
TEST(WindowSize, TheScreenResolutionText)
{
    EXPECT_EQ(ScreenKit::ScreenResolutionText(QSize(1920, 1080)), QStringLiteral("1920 X 1080"));
    EXPECT_EQ(ScreenKit::ScreenResolutionText(QSize(1024, 768)), QStringLiteral("1024 X 768"));
}
