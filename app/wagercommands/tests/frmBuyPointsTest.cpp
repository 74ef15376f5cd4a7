/*
 * Drives the window that buys points on a pick and checks what it shows and what it hands back.
 * The caller's points, price, maximum, pick and line go in through setters; the text boxes then
 * hold a draft, and the line box is worked out from it as it changes. An accepted OK moves the
 * draft into BuyPoints() and Price(), while a refusal, Esc or the close box leaves the caller's
 * values alone. The pick's text chooses the arithmetic: Over lowers the total, while Under and a
 * team raise the number.
 */
#include "app/wagercommands/frmBuyPoints.h"

#include "app/screenkit/KeyedStatusBar.h"
#include "common/PromptService.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "testing/TestSupport.h"

namespace Corbalt::WagerCommands {
namespace {

// Green marks the line as it stands; red marks a line moved by bought points and also the messages
// shown in its place.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// The window as a pick row opens it: nothing bought yet.
void open(frmBuyPoints &window, const QString &pick, const QString &line, const QString &most = QString())
{
    // Empty points mean nothing bought, and an empty maximum means no limit.
    window.SetBuyPoints(QString());
    window.SetPrice(QStringLiteral("-110"));
    window.SetBuyPointsMax(most);
    window.SetPick(pick);
    window.SetCurrentLine(line);
    window.SetTitle(QStringLiteral("Dallas @ Miami"));
    window.show();
}

QColor lineColour(const frmBuyPoints &window) { return window.txtLine()->palette().color(QPalette::Text); }

TEST(BuyPoints, TheLineBoxShowsTheLineThePointsGive)
{
    struct Case
    {
        const char *pick;
        const char *line;
        const char *most;
        const char *points;
        const char *shown;
        bool red;
    };
    // A team's line rises by the points: -3 and 1.5 give -1.5, and -1 and 1 give 0, shown as EVEN,
    // while a total of 0 stays a 0. Over 0.5 less 1 would be -0.5 and is refused, but 1 less 1 is
    // still allowed. Results below one are shown without a leading zero.
    for (const Case &c : {
             Case{"Dallas", "-3", "", "1.5", "-1.5", true},
             Case{"Dallas", "+2.5", "", "1.5", "+4", true},
             Case{"Dallas", "-1", "", "1", "EVEN", true},
             Case{"Dallas", "-1", "", "1.5", "+.5", true},
             Case{"Dallas", "-7", "", ".5", "-6.5", true},
             Case{"Dallas", "-3", "", "1.25", "Invalid Buy Points", true},
             Case{"Dallas", "-3", "2", "2.5", "Maximum Buy Points Exceeded", true},
             Case{"Dallas", "-3", "", "", "-3", false},
             Case{"Dallas", "0", "", "0", "EVEN", false},
             Case{"Dallas", "3", "", "", "+3", false},
             Case{"Under", "44.5", "", "1", "45.5", true},
             Case{"Under", "0", "", ".5", ".5", true},
             Case{"Over", "44.5", "", "1", "43.5", true},
             Case{"Over", "0.5", "", "1", "Cannot reduce total points below 0.0", true},
             Case{"Over", "1", "", "1", "0", true},
             Case{"Over", "44", "", "", "44", false},
         }) {
        SCOPED_TRACE(std::string(c.pick) + " " + c.line + " with " + c.points);
        frmBuyPoints window;
        open(window, QString::fromLatin1(c.pick), QString::fromLatin1(c.line), QString::fromLatin1(c.most));
        // setText sends no key events, so the line box has to follow changes of the text itself,
        // not just typing.
        window.txtBuyPoints()->setText(QString::fromLatin1(c.points));
        EXPECT_EQ(window.txtLine()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(lineColour(window), c.red ? kRed : kGreen);
    }
}

TEST(BuyPoints, SettingTheLineWithPointsAlreadyBoughtShowsTheResult)
{
    frmBuyPoints window;
    // The points are in place before the line and nothing is typed, so setting the line must
    // itself do the sum: -1 + 1 = 0.
    window.SetBuyPoints(QStringLiteral("1"));
    window.SetPrice(QStringLiteral("-110"));
    window.SetPick(QStringLiteral("Dallas"));
    window.SetCurrentLine(QStringLiteral("-1"));
    EXPECT_EQ(window.txtLine()->text(), QStringLiteral("EVEN"));
    EXPECT_EQ(lineColour(window), kRed);
}

TEST(BuyPoints, OKAcceptsOrRefusesWithTheRulesMessage)
{
    struct Case
    {
        const char *pick;
        const char *line;
        const char *most;
        const char *points;
        const char *price;
        const char *message; // empty: accepted
    };
    // A price passes at -110 but not at -99, +110 or 110, and an empty one counts as 0 with a
    // message of its own. A lone decimal point is read as 0 points. Blank points skip the price
    // test, which is why +110 is accepted in the last case.
    for (const Case &c : {
             Case{"Dallas", "-3", "", "1.5", "-110", ""},
             Case{"Dallas", "-3", "", "1.25", "-110", "Buy points must be in increments of 0.5 points (e.g. 0.5, 1.0, 1.5)"},
             Case{"Dallas", "-3", "2", "2.5", "-110", "A maximum of 2 points can be bought."},
             Case{"Dallas", "-3", "1", "1.5", "-110", "A maximum of 1 point can be bought."},
             Case{"Dallas", "-3", "", "1", "-99", "Price per 1/2 point is invalid. Acceptable prices are: -105, -110, etc"},
             Case{"Dallas", "-3", "", "1", "+110", "Price per 1/2 point is invalid. Acceptable prices are: -105, -110, etc"},
             Case{"Dallas", "-3", "", "1", "110", "Price per 1/2 point is invalid. Acceptable prices are: -105, -110, etc"},
             Case{"Dallas", "-3", "", "1", "", "Price per 1/2 point cannot be 0."},
             Case{"Dallas", "-3", "", ".", "-110", "Buy points must be greater than 0."},
             Case{"Over", "0.5", "", "1", "-110", "Cannot reduce total points below 0.0"},
             Case{"Over", "1", "", "1", "-110", ""},
             Case{"Dallas", "-3", "", "  ", "+110", ""},
         }) {
        SCOPED_TRACE(std::string(c.points) + " at " + c.price);
        // The recorder is in place before the window, so a refusal's message box is noted here
        // instead of waiting for a user.
        Testing::PromptRecorder prompts;
        frmBuyPoints window;
        open(window, QString::fromLatin1(c.pick), QString::fromLatin1(c.line), QString::fromLatin1(c.most));
        // These differ from every value typed below, so a refusal that wrote the draft back would
        // show.
        window.SetBuyPoints(QStringLiteral("0.5")); // the caller's values before
        window.SetPrice(QStringLiteral("-120"));
        window.txtBuyPoints()->setText(QString::fromLatin1(c.points));
        window.txtPrice()->setText(QString::fromLatin1(c.price));
        window.cmdOK_Click();
        const QString message = QString::fromLatin1(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(prompts.empty());
            EXPECT_FALSE(window.isVisible());
            const bool blank = QString::fromLatin1(c.points).trimmed().isEmpty();
            EXPECT_EQ(window.BuyPoints(), blank ? QString() : QString::fromLatin1(c.points));
            EXPECT_EQ(window.Price(), blank ? QString() : QString::fromLatin1(c.price)) << "blank points price nothing";
        } else {
            ASSERT_EQ(prompts.prompts().size(), 1);
            EXPECT_EQ(prompts.last().text, message);
            EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid Buy Points"));
            // The style may carry other bits than the icon, so it is masked before the comparison.
            EXPECT_EQ(prompts.last().style & MsgBox::IconMask, MsgBox::Exclamation);
            EXPECT_TRUE(window.isVisible()) << "the window stays for another try";
            EXPECT_EQ(window.BuyPoints(), QStringLiteral("0.5"));
            EXPECT_EQ(window.Price(), QStringLiteral("-120"));
        }
    }
}

TEST(BuyPoints, CancelAndTheCloseBoxKeepTheCallersValues)
{
    // The first round leaves by Esc, the second by the close box. The draft of 2 at -130 is
    // dropped both times, and the price kept is the -110 that open() set.
    for (int way = 0; way < 2; ++way) {
        frmBuyPoints window;
        open(window, QStringLiteral("Dallas"), QStringLiteral("-3"));
        window.SetBuyPoints(QStringLiteral("1"));
        window.txtBuyPoints()->setText(QStringLiteral("2"));
        window.txtPrice()->setText(QStringLiteral("-130"));
        if (way == 0)
            QTest::keyClick(window.txtBuyPoints(), Qt::Key_Escape);
        else
            window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.BuyPoints(), QStringLiteral("1"));
        EXPECT_EQ(window.Price(), QStringLiteral("-110"));
    }
}

TEST(BuyPoints, KeysPassOnlyWhereTheyMakeANumber)
{
    frmBuyPoints window;
    open(window, QStringLiteral("Dallas"), QStringLiteral("-3"));
    QLineEdit *points = window.txtBuyPoints();
    points->setFocus();
    // The second point and the x are refused and the last 5 is taken. 1.55 is no multiple of a
    // half, but that is left for OK to refuse, not the keys.
    QTest::keyClicks(points, QStringLiteral("1.5.x5"));
    EXPECT_EQ(points->text(), QStringLiteral("1.55")) << "one decimal point, digits only";
    QTest::keyClick(points, Qt::Key_Backspace);
    EXPECT_EQ(points->text(), QStringLiteral("1.5"));
    points->selectAll();
    QTest::keyClicks(points, QStringLiteral("2"));
    EXPECT_EQ(points->text(), QStringLiteral("2")) << "a key over the whole text replaces it";

    QLineEdit *price = window.txtPrice();
    price->selectAll();
    // After -1 the plus and the second minus are refused, then 0 and 5 follow.
    QTest::keyClicks(price, QStringLiteral("-1+-05"));
    EXPECT_EQ(price->text(), QStringLiteral("-105")) << "one sign";
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("x"));
    EXPECT_EQ(price->text(), QString()) << "the selection goes before the key is refused";
}

TEST(BuyPoints, ThePromptTellsTheMostPointsOnOpening)
{
    struct Case
    {
        const char *most;
        const char *prompt;
    };
    for (const Case &c : {Case{"", "An unlimited amount of points can be bought."},
                          Case{"1", "A maximum of 1 point can be bought."},
                          Case{"2.5", "A maximum of 2.5 points can be bought."}}) {
        frmBuyPoints window;
        open(window, QStringLiteral("Dallas"), QStringLiteral("-3"), QString::fromLatin1(c.most));
        EXPECT_EQ(window.stbStatus()->Text(QStringLiteral("Prompt")), QString::fromLatin1(c.prompt));
    }
    // A prompt given after opening replaces the one about the maximum.
    frmBuyPoints window;
    open(window, QStringLiteral("Dallas"), QStringLiteral("-3"));
    window.ShowBuyPointsPrompt(QStringLiteral("Type the points."));
    EXPECT_EQ(window.stbStatus()->Text(QStringLiteral("Prompt")), QStringLiteral("Type the points."));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Buy Points"));
    // focusWidget() names the child that would have the focus, so this does not need the window to
    // be active.
    EXPECT_EQ(window.focusWidget(), window.txtBuyPoints());
}

} // namespace
} // namespace Corbalt::WagerCommands
