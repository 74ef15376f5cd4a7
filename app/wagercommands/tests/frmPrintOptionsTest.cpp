/*
 * Checks how frmPrintOptions turns captions into radio buttons and hands back the number of the
 * chosen one. A test sets captions by option number, counted from 1, calls PositionControls to lay
 * them out, shows the window and leaves it. Selected carries the result: the option's number after
 * OK, 0 after Esc or the close box.
 */
#include "app/wagercommands/frmPrintOptions.h"

#include "common/widgets/Twips.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

namespace Corbalt::WagerCommands {
namespace {

// isVisible is false for a child of a hidden window, so the count is meaningful after show() and
// would be 0 before it.
int shownOptions(const frmPrintOptions &window)
{
    int shown = 0;
    for (int i = 1; i <= frmPrintOptions::kOptions; ++i)
        shown += window.optOption(i)->isVisible() ? 1 : 0;
    return shown;
}

TEST(PrintOptions, OneCaptionIsOneChosenOption)
{
    frmPrintOptions window;
    EXPECT_EQ(window.Selected, 0);
    // Short enough to need less than the least width in any face, fixed-pitch ones too.
    window.SetOptionCaption(1, QStringLiteral("Blank"));
    window.PositionControls();
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Options"));
    EXPECT_EQ(shownOptions(window), 1);
    EXPECT_TRUE(window.optOption(1)->isChecked());
    EXPECT_EQ(window.OptionWidth(), 1980) << "short captions keep the least width";
    EXPECT_GE(window.optOption(1)->width(), Widgets::TwipsToPixelsX(1980, &window));
    window.cmdOK_Click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Selected, 1);
}

TEST(PrintOptions, FiveOptionsTheChosenOneIsReturnedAndEscReturnsNothing)
{
    frmPrintOptions window;
    const QString longest = QStringLiteral("Wager Result with every pick, its game and its score");
    window.SetOptionCaption(1, QStringLiteral("Blank Pick Sheet"));
    window.SetOptionCaption(2, QStringLiteral("Selected Picks"));
    window.SetOptionCaption(3, QStringLiteral("Wager Result"));
    window.SetOptionCaption(4, QStringLiteral("Parlay Card"));
    window.SetOptionCaption(5, longest);
    window.PositionControls();
    window.show();
    EXPECT_EQ(shownOptions(window), 5);
    // Measures the caption in the font the option really uses, then expects 480 twips on top. A
    // caption of 5000 twips would give 5480; the tolerance of 1 absorbs rounding.
    const int caption = qRound(Widgets::PixelsToTwipsX(QFontMetrics(window.optOption(5)->font()).horizontalAdvance(longest), &window));
    EXPECT_NEAR(window.OptionWidth(), caption + 500 - 20, 1) << "a long caption widens every option";
    for (int i = 1; i <= 5; ++i)
        EXPECT_GE(window.optOption(i)->width(), Widgets::TwipsToPixelsX(window.OptionWidth(), &window) - 1) << i;
    window.optOption(3)->setChecked(true);
    window.cmdOK_Click();
    EXPECT_EQ(window.Selected, 3);

    // Option 3 is still checked and Selected still holds 3 from the OK above, so the 0 below shows
    // that Esc clears an earlier answer.
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Selected, 0);
}

TEST(PrintOptions, TheCloseBoxReturnsNothingEvenWithAnOptionChosen)
{
    frmPrintOptions window;
    window.SetOptionCaption(1, QStringLiteral("Blank Pick Sheet"));
    window.SetOptionCaption(2, QStringLiteral("Selected Picks"));
    window.PositionControls();
    window.show();
    window.optOption(2)->setChecked(true);
    window.close();
    EXPECT_EQ(window.Selected, 0);
}

} // namespace
} // namespace Corbalt::WagerCommands
