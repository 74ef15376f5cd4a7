// The wager entry screen on a small book: its loading, settings, activation, board layout,
// column headers and board messages.

#include "app/screenkit/tests/WindowChecks.h"
#include "app/wagerboard/frmPicks.h"
#include "app/wagerboard/tests/RecordingCommands.h"
#include "business/datacore/CAppConfig.h"
#include "common/widgets/Twips.h"
#include "controls/lookup/Lookup.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/ListKeys.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;

namespace {

// Drives frmPicks on a fixture database and checks its options, button states, board sizes,
// headers and messages. A test first puts its rows, settings, testPlayer and mustMatch in place,
// because open() runs Form_Load, which reads them. open() also plugs in RecordingCommands, so
// validating and saving become entries in calls instead of work on the book. Form_Activate or the
// first show then does a one-time set-up that itself records calls, which is why some tests clear
// the list before they act. Board measures are in twips, widget widths in pixels.
class PicksScreenTest : public BackendTest
{
protected:
    void exec(const QString &sql, const QVariantList &params = {}) { Platform::Command(db()).Execute(sql, params); }
    void setting(const QString &key, const QString &value)
    {
        // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void, and
        // a failed save ends the helper but not the test that called it.
        CAppConfig settings;
        settings.SetActiveConnection(db());
        settings.TakeReadMark();
        ASSERT_TRUE(settings.SaveValue(key, value));
    }

    // Hands the test a loaded window that is neither shown nor activated. SetCommands comes before
    // Form_Load so that the recorder is in place from the first command on. The callbacks capture
    // the fixture and the window uses its commands member, so the window must not outlive the
    // fixture; a local unique_ptr in the test body sees to that.
    std::unique_ptr<frmPicks> open()
    {
        PicksContext context;
        context.connection = db();
        // Answers with the caller's default except for TestPlayer in [PicksWagers], and for that
        // too while testPlayer is empty. An empty testPlayer therefore means that no test mode is
        // set up.
        context.iniString = [this](const QString &section, const QString &key, const QString &def) {
            return section == QLatin1String("[PicksWagers]") && key == QLatin1String("TestPlayer") && !testPlayer.isEmpty()
                ? testPlayer
                : def;
        };
        context.userMustMatchPlayer = [this] { return mustMatch; };
        context.userName = [] { return QStringLiteral("annl"); };
        context.showHelp = [this](int id) { help << id; };
        auto window = std::make_unique<frmPicks>(std::move(context));
        window->SetCommands(&commands);
        window->Form_Load();
        return window;
    }

    QString testPlayer;
    bool mustMatch = false;
    QList<int> help;
    QStringList calls;
    // Keeps a reference to calls, so clearing that list resets the record. Being declared after
    // calls, it is also destroyed before it.
    RecordingCommands commands{calls};
};

template <class W>
W *child(QWidget &window, const QString &name)
{
    return Testing::NamedChild<W>(window, name);
}

// Covers Form_Load alone, up to the show() near the end. The stored values are picked so that
// reading them leaves a trace: AutoCopy would be 1 by default, the code is saved in small letters
// and expected in capitals, and GameSortID 2 has to turn into rotation order.
TEST_P(PicksScreenTest, LoadingReadsTheBookAndLaysOutTheBoard)
{
    book().Season().Add();
    setting(QStringLiteral("AutoCopy"), QStringLiteral("0"));
    setting(QStringLiteral("CorbaltCode"), QStringLiteral("rw"));
    exec(QStringLiteral("UPDATE Manager SET ApplyVig = 1, ConfirmWager = 0, GameSortID = 2, VigAmt = '-120'"));
    auto window = open();
    const PicksState &state = window->State();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Picks & Wagers"));
    EXPECT_TRUE(state.bApplyVig);
    EXPECT_FALSE(state.bConfirmWager);
    EXPECT_TRUE(state.bSortByRot);
    EXPECT_EQ(state.sCorbaltCode, QStringLiteral("RW"));
    // Loading by itself leaves iBoard at -99, not at the 0 or 1 that other tests set before they
    // work on a board.
    EXPECT_EQ(state.iBoard, -99);
    EXPECT_EQ(state.iGamesPerPage, 35);
    EXPECT_FALSE(child<QCheckBox>(*window, QStringLiteral("chkAutoCopy"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*window, QStringLiteral("chkTodaysGames"))->isChecked());
    EXPECT_FALSE(window->ToolbarButtonVisible(QStringLiteral("Order")));

    // The game choice list with its extra entries; nothing is chosen until activation.
    auto *choice = child<QComboBox>(*window, QStringLiteral("cboData_0"));
    EXPECT_GE(choice->findText(QStringLiteral("Todays Games")), 0);
    EXPECT_GE(choice->findText(QStringLiteral("Multiple Straight Wagers")), 0);
    EXPECT_EQ(choice->currentIndex(), -1);

    // The over/under list's two sides.
    const QVariant over = Platform::Command(db()).ExecuteScalar(
        QStringLiteral("SELECT OverUnderID FROM OverUnder WHERE OverUnder = ?"), QVariantList{QStringLiteral("Over")});
    const QVariant under = Platform::Command(db()).ExecuteScalar(
        QStringLiteral("SELECT OverUnderID FROM OverUnder WHERE OverUnder = ?"), QVariantList{QStringLiteral("Under")});
    EXPECT_EQ(state.iOverID, over.toInt());
    EXPECT_EQ(state.iUnderID, under.toInt());

    // All three column headers of the lines board, in whole rows.
    EXPECT_TRUE(child<QLabel>(*window, QStringLiteral("lblLinesHeader"))->isVisibleTo(window.get()));
    EXPECT_TRUE(child<QLabel>(*window, QStringLiteral("lblOUHeader"))->isVisibleTo(window.get()));
    EXPECT_EQ(child<QLabel>(*window, QStringLiteral("lblMoneyHeader"))->text(), QStringLiteral("Money Line"));
    EXPECT_GT(state.iLinesRowsPerPage, 0);
    // Board 0 is a whole number of 850 twip rows and board 1 of 570 twip rows, so the last row is
    // not cut off. The frame adds a fixed 1000 twips to the height of board 0.
    EXPECT_EQ(window->PicOutterHeight(0), state.iLinesRowsPerPage * 850);
    EXPECT_EQ(window->PicOutterHeight(1) % 570, 0);
    EXPECT_EQ(window->FrameHeight(0), window->PicOutterHeight(0) + 1000);
    EXPECT_TRUE(FitsItsLayout(*window));

    // A row's amount is priced by the screen, at the manager's vig where the row has none.
    Platform::XBLinesPick *row = window->LinesPick(1);
    // The home side is chosen but has no vig of its own, so the manager's -120 applies: 1200 * 100
    // / 120 = 1000. The amount is stored without its thousands comma, while the payout is
    // formatted with one.
    row->SetHomeLine(QStringLiteral("-3.5"));
    row->SetHomeSelected(1);
    ASSERT_TRUE(row->EnterAmount(Platform::PickPart::Spread, QStringLiteral("1,200")));
    EXPECT_EQ(row->LineWagerAmt(), QStringLiteral("1200"));
    EXPECT_EQ(row->LinePayout(), QStringLiteral("1,000.00"));
    EXPECT_TRUE(child<QWidget>(*window, QStringLiteral("hlPlayer"))->isEnabled());

    // isVisible() depends on the parents too, so these two button checks need the window on
    // screen.
    window->show();
    EXPECT_FALSE(child<QToolButton>(*window, QStringLiteral("tlbOrder"))->isVisible());
    EXPECT_TRUE(child<QToolButton>(*window, QStringLiteral("tlbNew"))->isVisible());
}

// Loading leaves the player lookup disabled; the first activation enables it and picks the game
// choice.
TEST_P(PicksScreenTest, ActivationChoosesTodaysGamesOnceAndEnablesThePlayer)
{
    auto window = open();
    auto *player = child<Controls::Lookup>(*window, QStringLiteral("luPlayer"));
    EXPECT_FALSE(player->Enabled());
    window->Form_Activate();
    auto *choice = child<QComboBox>(*window, QStringLiteral("cboData_0"));
    EXPECT_EQ(choice->currentText(), QStringLiteral("Todays Games"));
    EXPECT_TRUE(player->Enabled());
    // No test player: nothing is validated or saved (choosing the straight wager prices the box).
    EXPECT_EQ(calls, QStringList{QStringLiteral("SetComputePayout")});

    // A choice made after the first activation has to survive the next one. If the set-up ran
    // again, the list would jump back to Todays Games and the user would lose his place.
    const int other = choice->findText(QStringLiteral("Multiple Straight Wagers"));
    choice->setCurrentIndex(other);
    window->Form_Activate();
    EXPECT_EQ(choice->currentIndex(), other);
}

// A desktop that opens a window without activating it: the showing does the set-up.
TEST_P(PicksScreenTest, TheFirstShowingSetsUpAWindowTheDesktopDoesNotActivate)
{
    // Form_Activate is not called here and the window is checked to be inactive, so the game
    // choice and the enabled lookup have to come from show().
    auto window = open();
    window->show();
    EXPECT_FALSE(window->isActiveWindow());
    EXPECT_EQ(child<QComboBox>(*window, QStringLiteral("cboData_0"))->currentText(), QStringLiteral("Todays Games"));
    EXPECT_TRUE(child<Controls::Lookup>(*window, QStringLiteral("luPlayer"))->Enabled());
}

TEST_P(PicksScreenTest, TestModeSavesATestWagerAndCtrlXEndsIt)
{
    // The player has to exist and testPlayer has to be set before open(), since the name is read
    // while loading and then has to be found in the lookup.
    book().Player().Alias(QStringLiteral("AnnL")).Add();
    testPlayer = QStringLiteral("AnnL");
    auto window = open();
    window->show(); // the showing does the activation's set-up
    EXPECT_EQ(child<Controls::Lookup>(*window, QStringLiteral("luPlayer"))->Text(), QStringLiteral("AnnL"));
    EXPECT_EQ(child<Platform::XBWagrex>(*window, QStringLiteral("txtWager"))->Value(), QStringLiteral("100"));
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1);
    // The straight wager chosen for the board prices the box before the test wager is saved.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("SetComputePayout"), QStringLiteral("Validate"), QStringLiteral("Save")}));
    // The desktop's activation that follows the showing saves no second test wager.
    window->activateWindow();
    QApplication::processEvents();
    // Still the three entries from the showing: had the activation run the set-up again, Validate
    // and Save would appear twice.
    EXPECT_EQ(calls.size(), 3);

    // Has to exist before the key press so that the message raised by it is recorded. The ASSERT
    // below guards last(), which must not be called on an empty list.
    PromptRecorder prompts;
    // The key goes to a combo box, not to the window, so the shortcut has to work from a child
    // that holds the focus.
    QTest::keyClick(child<QComboBox>(*window, QStringLiteral("cboPeriod")), Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(window->State().sTestPlayer.isEmpty());
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().text, QStringLiteral("Test mode is OFF"));
    calls.clear();
    // With sTestPlayer emptied, a further activation has no test wager to save, so the cleared
    // list stays empty.
    window->Form_Activate();
    EXPECT_TRUE(calls.isEmpty());
}

// The keys are sent to the editor inside txtWager. Enter has to validate and then save, and Ctrl+H
// has to ask for help topic 140, although the editor is the one that receives them.
TEST_P(PicksScreenTest, KeysReachTheScreenBeforeTheFocusedBox)
{
    auto window = open();
    window->show();
    calls.clear(); // the showing's set-up prices the board's straight wager
    auto *amount = child<Platform::XBWagrex>(*window, QStringLiteral("txtWager"));
    QTest::keyClick(amount->Editor(), Qt::Key_Return);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("Validate"), QStringLiteral("Save")}));
    QTest::keyClick(amount->Editor(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(help, QList<int>{140});
    // The shortcut obeys its toolbar button: with tlbNew disabled, Ctrl+N must not start a wager.
    // The list still holds Validate and Save from the Enter key, so the check filters for
    // NewWager, which also matches whatever arguments are recorded after the name.
    window->findChild<QToolButton *>(QStringLiteral("tlbNew"))->setEnabled(false);
    QTest::keyClick(amount->Editor(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(calls.filter(QStringLiteral("NewWager")).isEmpty());
}

// An open drop-down list takes its own Esc and Enter: the list closes or chooses, the screen
// neither closes nor saves.
TEST_P(PicksScreenTest, AnOpenListTakesItsOwnEscAndEnter)
{
    auto window = open();
    window->show();
    // The drop-down is opened over this window, so the test stops here if the window never gets
    // onto the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *bets = child<QComboBox>(*window, QStringLiteral("cboCustomBet"));
    bets->addItems({QStringLiteral("first"), QStringLiteral("second")});
    bets->setCurrentIndex(0);
    calls.clear();
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        EXPECT_TRUE(KeyInOpenList(*bets, key)) << key;
        EXPECT_TRUE(window->isVisible()) << key;
        // Looks for Save entries alone, so another command recorded while an entry is chosen would
        // not fail the check.
        EXPECT_TRUE(calls.filter(QStringLiteral("Save")).isEmpty()) << key;
    }
    // Outside a list the keys are the screen's again.
    QTest::keyClick(bets, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_P(PicksScreenTest, ABoardOfWholeRowsAndTallRows)
{
    auto window = open();
    // A window that leaves 3.7 rows of 850 twips.
    const auto heightFor = [&](double rows, int rowHeight) {
        // Adds up what the rows cannot use: the space above the frame, the status bar and a fixed
        // 1500 twips, the same sum that the BoardHeight test uses. The extra pixel makes up for a
        // conversion that rounds down.
        const int fixed = window->FrameTop()
            + int(Widgets::PixelsToTwipsY(window->findChild<QStatusBar *>(QStringLiteral("stbStatus"))->sizeHint().height(),
                                          window.get()))
            + 1500;
        return Widgets::TwipsToPixelsY(fixed + rows * rowHeight, window.get()) + 1;
    };
    // Qt holds back the resize event of a window that is not shown, so ArrangeBoard is called by
    // hand. The room is 3.7 * 850 = 3145 twips, which holds 3 rows: 3 * 850 = 2550, and 3550 with
    // the frame.
    window->resize(window->width(), heightFor(3.7, 850));
    window->ArrangeBoard();
    EXPECT_EQ(window->State().iLinesRowsPerPage, 3);
    EXPECT_EQ(window->PicOutterHeight(0), 2550);
    EXPECT_EQ(window->FrameHeight(0), 3550);
    // Keeps the frame's height, 3550, to show that arranging twice does not make the frame grow or
    // shrink.
    const int frameTop = window->FrameHeight(0);
    window->ArrangeBoard(); // again: the same places
    EXPECT_EQ(window->FrameHeight(0), frameTop);
    EXPECT_EQ(window->State().iLinesRowsPerPage, 3);

    // The multiple straight wagers' rows: a tall window of 24 rows of 1420 twips.
    window->State().iLinesRowHeight = 1420;
    window->resize(window->width(), heightFor(24.2, 1420));
    window->ArrangeBoard();
    EXPECT_EQ(window->State().iLinesRowsPerPage, 24);
    // ResetBoardScroll works on the board named by iBoard, and loading has left that at -99.
    window->State().iBoard = 0;
    auto *scroll = child<Controls::WinScroll>(*window, QStringLiteral("vsrScroll"));
    // The maximum is raised first so that 1420 lies within the range. The bar then starts one row
    // down, and the reset has something to bring back to 0.
    scroll->SetMax(5000);
    scroll->SetValue(1420);
    window->ResetBoardScroll();
    EXPECT_EQ(window->PicInnerHeight(0), 34080);
    EXPECT_EQ(window->PicOutterHeight(0), 34080);
    EXPECT_EQ(window->PicInnerTop(0), 0);
    EXPECT_EQ(scroll->Value(), 0);
    EXPECT_EQ(scroll->SmallChange(), 1420);
    EXPECT_EQ(scroll->LargeChange(), 1420);
}

TEST_P(PicksScreenTest, ColumnHeaderModes)
{
    exec(QStringLiteral("UPDATE Manager SET ApplyVig = 0"));
    auto window = open();
    auto *money = child<QLabel>(*window, QStringLiteral("lblMoneyHeader"));
    auto *spread = child<QLabel>(*window, QStringLiteral("lblLinesHeader"));
    auto *total = child<QLabel>(*window, QStringLiteral("lblOUHeader"));
    // ApplyVig is 0 here, yet the vig stays in the title, because mode 3 does not write the texts.
    // Mode 0 does, as the checks further down show.
    EXPECT_EQ(spread->text(), QStringLiteral("Spread (Vig)")); // mode 3 keeps the design texts

    window->SetColumnHeaders(4);
    EXPECT_FALSE(spread->isVisibleTo(window.get()));
    // The expected width is the difference of two converted edges, not one converted width, since
    // rounding can make the two differ by a pixel. The right edge is 4800 + 5985 = 10785 twips,
    // and the board ends 115 before it, at 10670.
    EXPECT_EQ(money->width(), Widgets::TwipsToPixelsX(4800 + 5985, window.get()) - Widgets::TwipsToPixelsX(4800, window.get()));
    EXPECT_EQ(window->PicOutterWidth(0), 10670);
    window->SetColumnHeaders(1);
    // In mode 1 the right edge is 4800 + 1185 = 5985, so the board is 5870 wide. The frame is 430
    // wider, 6300, and the scroll bar stands 165 past the board, at 6035.
    EXPECT_EQ(money->width(), Widgets::TwipsToPixelsX(4800 + 1185, window.get()) - Widgets::TwipsToPixelsX(4800, window.get()));
    EXPECT_EQ(window->PicOutterWidth(0), 5870);
    EXPECT_EQ(window->FrameWidth(0), 6300);
    EXPECT_EQ(window->ScrollLeft(), 6035);

    window->SetColumnHeaders(0);
    EXPECT_TRUE(spread->isVisibleTo(window.get()));
    EXPECT_EQ(spread->text(), QStringLiteral("Spread"));
    EXPECT_EQ(total->text(), QStringLiteral("Over/Under"));
    // Mode 3 restores the full width but leaves the text that mode 0 wrote, so the title is not
    // back to Spread (Vig).
    window->SetColumnHeaders(3);
    EXPECT_EQ(spread->text(), QStringLiteral("Spread"));
    EXPECT_EQ(window->PicOutterWidth(0), 10670);

    // Mode 2 sizes board 1 with the same margins: 5030 + 430 = 5460 for the frame and 5030 + 165 =
    // 5195 for the scroll bar.
    window->SetColumnHeaders(2);
    EXPECT_EQ(window->PicOutterWidth(1), 5030);
    EXPECT_EQ(window->FrameWidth(1), 5460);
    EXPECT_EQ(window->ScrollLeft(), 5195);
    window->SetColumnHeaders(7); // no such mode: nothing moves
    EXPECT_EQ(window->ScrollLeft(), 5195);
    EXPECT_EQ(window->PicInnerWidth(1), 5030);
}

TEST_P(PicksScreenTest, ExactlyOneMessageOfTheShownBoard)
{
    auto window = open();
    // Builds names such as lblNoLines_1. isHidden() reads the label's own flag, which works
    // although the window is never shown here.
    const auto shown = [&](const char *name, int board) {
        return !child<QLabel>(*window, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(board))->isHidden();
    };
    const auto text = [&](const char *name, int board) {
        return child<QLabel>(*window, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(board))->text();
    };
    window->State().iBoard = 0;
    window->ShowNoScheduleMessage();
    EXPECT_TRUE(shown("lblNoSchedule", 0));
    EXPECT_FALSE(window->ToolbarButtonEnabled(QStringLiteral("FindTeam")));

    window->State().iBoard = 1;
    // The missing schedule has just disabled this button. It is enabled again by hand so that the
    // next check can tell whether the loading message touches it.
    window->findChild<QToolButton *>(QStringLiteral("tlbFindTeam"))->setEnabled(true);
    window->ShowLoadingMessage();
    EXPECT_TRUE(shown("lblLoadingLines", 1));
    EXPECT_EQ(text("lblLoadingLines", 1), QStringLiteral("Loading Odds..."));
    EXPECT_TRUE(window->ToolbarButtonEnabled(QStringLiteral("FindTeam"))); // loading leaves it
    EXPECT_TRUE(shown("lblNoSchedule", 0));                                  // the other board's stays
    window->ShowNoLinesMessage();
    EXPECT_FALSE(shown("lblLoadingLines", 1));
    EXPECT_TRUE(shown("lblNoLines", 1));
    EXPECT_EQ(text("lblNoLines", 1), QStringLiteral("Odds Have Not Been Set"));
    EXPECT_FALSE(window->ToolbarButtonEnabled(QStringLiteral("FindTeam")));
    EXPECT_EQ(text("lblNoSchedule", 1), QStringLiteral("No Schedule Available"));

    // With a board 5030 wide the message starts at 150 and is 4930 wide. Its top is half the frame
    // height, less 187 for half the label and half the search bar, plus 500; each half is cut to a
    // whole number separately.
    const QRect place = window->MessageTwips(1);
    EXPECT_EQ(place.left(), 120 + 30);
    EXPECT_EQ(place.width(), 5030 - 100);
    EXPECT_EQ(place.top(), window->FrameHeight(0) / 2 - 375 / 2
                               - int(Widgets::PixelsToTwipsY(window->findChild<QWidget *>(QStringLiteral("tlbSearch"))->height(),
                                                             window.get()) + 0.5) / 2
                               + 500);

    // Hides the messages of the board in iBoard, here 1, so the one on board 0 stays up.
    window->HideBoardMessages();
    EXPECT_FALSE(shown("lblNoLines", 1));
    EXPECT_TRUE(shown("lblNoSchedule", 0));
}

// open() gives the user name as annl while the alias is AnnL, so the match has to hold across a
// difference in case. The player is already chosen after loading, without any activation.
TEST_P(PicksScreenTest, APlayerTiedUserHasHisPlayerChosen)
{
    const int ann = book().Player().Alias(QStringLiteral("AnnL")).Add();
    mustMatch = true;
    auto window = open();
    EXPECT_TRUE(window->State().bUserMustMatchPlayer);
    EXPECT_EQ(child<Controls::Lookup>(*window, QStringLiteral("luPlayer"))->Value(), ann);
}

// TEST_P bodies run through an instantiation, so without this line none of the tests above would
// be run against a backend.
CORBALT_INSTANTIATE_BACKENDS(PicksScreenTest);

} // namespace
