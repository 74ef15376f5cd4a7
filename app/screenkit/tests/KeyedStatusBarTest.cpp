/*
 * Drives a status bar whose panels are addressed by a text key. The first test adds three panels
 * and then reads and changes their text, visibility and centring, partly through keys written in
 * another case. The second shows that a repeated key returns the panel already there, and that an
 * unknown key is ignored by the setters and gives empty results from the getters.
 */
#include "app/screenkit/KeyedStatusBar.h"
#include "common/widgets/Twips.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace Corbalt;
using ScreenKit::KeyedStatusBar;
using ScreenKit::PanelOptions;

TEST(KeyedStatusBar, PanelsAreFoundByKeyWhateverTheCase)
{
    KeyedStatusBar bar;
    bar.AddPanel(QStringLiteral("Prompt"), QStringLiteral("Select a player."), {0, true});
    PanelOptions credit;
    credit.widthTwips = 2400;
    credit.centred = true;
    credit.visible = false;
    bar.AddPanel(QStringLiteral("AvailCredit"), QStringLiteral("$500.00"), credit);
    bar.AddPanel(QStringLiteral("Date"));

    // Keys come back in the order they were added and in their first spelling, although lookups
    // ignore case.
    EXPECT_EQ(bar.Keys(), (QStringList{QStringLiteral("Prompt"), QStringLiteral("AvailCredit"), QStringLiteral("Date")}));
    EXPECT_EQ(bar.Text(QStringLiteral("prompt")), QStringLiteral("Select a player."));
    // Written through one spelling and read through another: both must reach the same label. The
    // panel is still hidden here, which does not stop its text from changing.
    bar.SetText(QStringLiteral("AVAILCREDIT"), QStringLiteral("$250.00"));
    EXPECT_EQ(bar.Panel(QStringLiteral("AvailCredit"))->text(), QStringLiteral("$250.00"));

    EXPECT_FALSE(bar.PanelVisible(QStringLiteral("AvailCredit")));
    bar.SetPanelVisible(QStringLiteral("AvailCredit"), true);
    EXPECT_TRUE(bar.PanelVisible(QStringLiteral("AvailCredit")));
    EXPECT_TRUE(bar.Centred(QStringLiteral("AvailCredit")));
    EXPECT_FALSE(bar.Centred(QStringLiteral("Prompt")));
    bar.SetCentred(QStringLiteral("Prompt"), true);
    EXPECT_TRUE(bar.Centred(QStringLiteral("Prompt")));

    // The width is the least: a longer text still shows whole.
    EXPECT_EQ(bar.WidthTwips(QStringLiteral("AvailCredit")), 2400);
    QLabel *panel = bar.Panel(QStringLiteral("AvailCredit"));
    // The width is given in twips but applied in pixels, so it is converted for the same bar.
    EXPECT_EQ(panel->minimumWidth(), Widgets::TwipsToPixelsX(2400, &bar));
    bar.SetText(QStringLiteral("AvailCredit"), QStringLiteral("Player has exceeded the credit limit by $1,250.00"));
    // Measured with the label's own font, so the check holds whatever face is in use.
    EXPECT_GE(panel->minimumSizeHint().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
}

TEST(KeyedStatusBar, AnUnknownOrRepeatedKeyChangesNothing)
{
    KeyedStatusBar bar;
    QLabel *prompt = bar.AddPanel(QStringLiteral("Prompt"), QStringLiteral("first"));
    // The keys differ only in case and so name one panel: the caller gets the existing label, and
    // the second text is dropped.
    EXPECT_EQ(bar.AddPanel(QStringLiteral("PROMPT"), QStringLiteral("second")), prompt);
    EXPECT_EQ(bar.PanelCount(), 1);
    EXPECT_EQ(bar.Text(QStringLiteral("Prompt")), QStringLiteral("first"));

    // Setting an unknown key must not create a panel; the count below stays at 1.
    bar.SetText(QStringLiteral("Nowhere"), QStringLiteral("lost"));
    bar.SetPanelVisible(QStringLiteral("Nowhere"), false);
    EXPECT_EQ(bar.Panel(QStringLiteral("Nowhere")), nullptr);
    EXPECT_FALSE(bar.HasPanel(QStringLiteral("Nowhere")));
    EXPECT_EQ(bar.Text(QStringLiteral("Nowhere")), QString());
    EXPECT_EQ(bar.PanelCount(), 1);
}
