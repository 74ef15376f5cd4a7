// The boards' pages on the screen: a day's games on the lines board in pages of 35, the paging
// line, the wheel, and the futures on the odds board.

#include "app/wagerboard/BoardPages.h"
#include "app/wagerboard/frmPicks.h"
#include "business/games/LineSides.h"
#include "app/wagerboard/tests/RecordingCommands.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;

namespace {

// Runs a frmPicks window on a test database and compares its state, rows and paging controls with
// the games that were put in. A test adds its season first, then opens the window, then reaches
// the board either through the game list or by reading the lines itself and calling a page load.
// Paging refills the same row widgets, so a row pointer stays good over a page turn while the
// values read from it do not. The fixture's clock stands at noon on this date, so the games added
// here fall on the board's today.
const QDate kDay(2026, 12, 14);

class BoardPagesScreenTest : public BackendTest
{
protected:
    // Returns a loaded window that refers back to the fixture's permission text and command
    // recorder. Each test holds it in a local variable, so it is destroyed before the members it
    // points to.
    std::unique_ptr<frmPicks> openBoard()
    {
        PicksContext context;
        context.connection = db();
        // The text is compared when the window asks, not when the window is made, so a test can
        // change the allowed text to grant or refuse the permission.
        context.permissions = [this](const QString &functions) { return functions == allowed; };
        context.userName = [] { return QStringLiteral("annl"); };
        auto window = std::make_unique<frmPicks>(std::move(context));
        // The recorder is attached before Form_Load so that it is in place for whatever the load
        // sets off.
        window->SetCommands(&commands);
        window->Form_Load();
        return window;
    }

    // A season with `games` games on kDay, each with a line; the first game rotates at 101.
    int seasonWithGames(int games)
    {
        const int season = book().Season().Add();
        // Rotation numbers follow from the game's number: game g gets 100 + 2g - 1 and 100 + 2g.
        // Game 1 has 101 and 102, game 35 has 169 and 170, game 36 has 171 and 172, so the tests
        // can tell from a row's number which game it holds.
        for (int g = 1; g <= games; ++g) {
            // The numbers in the names are padded to two digits, so sorting by text and by number
            // gives the same order: Away 02 comes before Away 10.
            const int game = book()
                                 .Game()
                                 .Season(season)
                                 .Teams(QStringLiteral("Away %1").arg(g, 2, 10, QLatin1Char('0')),
                                        QStringLiteral("Home %1").arg(g, 2, 10, QLatin1Char('0')))
                                 .On(kDay)
                                 .Add();
            book().Line().Game(game).Rotation(QString::number(100 + 2 * g - 1), QString::number(100 + 2 * g))
                .Spread(QStringLiteral("-3")).Add();
        }
        return season;
    }

    // Fills the window's lines list for the day without going through the game choice. A failed
    // assertion leaves only this helper and not the calling test, so the caller has to check the
    // count before it relies on the list.
    void readBoard(frmPicks &window, int season)
    {
        ASSERT_TRUE(window.oLinesOdds().GetLinesOdds(season, kDay.toString(QStringLiteral("MM/dd/yyyy")), false,
                                                     QDateTime(), 0, true, true, 0, 0, false));
    }

    static bool shown(frmPicks &window, frmPicks::PageControl control)
    {
        // isVisibleTo asks whether the control would show if its parent did. The window is never
        // shown in these tests, so isVisible would be false for every control, whatever the paging
        // code did.
        return window.PageLinkWidget(0, control)->isVisibleTo(window.PageLinkWidget(0, control)->parentWidget());
    }

    // The season's games on the board through the game choice, its wager placed on them.
    static void choose(frmPicks &window, int season)
    {
        auto *games = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
        // findData gives -1 for a season that is not in the list, which is why seasons are added
        // before the window opens.
        const int index = games->findData(season);
        ASSERT_GE(index, 0);
        // The change of index is what starts the load, and the load is finished when this returns.
        // Setting the index the box already has sends no signal, so choosing the same season twice
        // would load nothing.
        games->setCurrentIndex(index);
    }

    // The wager's pick of a game.
    static CPick *pickOf(frmPicks &window, qint32 scheduleID)
    {
        // The wager is asked for by position, counted from 1. A null result means either that
        // there is no wager yet or that it has no pick for the game.
        CWager *wager = window.oWager().Item(QVariant(1));
        if (!wager)
            return nullptr;
        for (auto &pick : wager->Picks())
            if (qint32(pick->Number(QStringLiteral("ScheduleID"))) == scheduleID)
                return pick.get();
        return nullptr;
    }

    FixedClock clock{QDateTime(kDay, QTime(12, 0))};
    // The one permission text that is granted. A test that wants it refused puts another text here
    // before opening the board.
    QString allowed = QStringLiteral("Modify Lines On-The-Fly");
    QStringList calls;
    // Declared after the list it writes to, so the list is built first and destroyed last.
    RecordingCommands commands{calls};
};

// One game more than a page holds is the smallest board that needs a second page. The steps build
// on each other: forward, back, then the reset, all on one window.
TEST_P(BoardPagesScreenTest, ThirtySixGamesMakeTwoPages)
{
    const int season = seasonWithGames(36);
    auto window = openBoard();
    choose(*window, season);
    EXPECT_EQ(window->State().iLastGame, 35);
    // The next row is one past the last row filled: 36 after a full page, 2 when a page holds a
    // single game.
    EXPECT_EQ(window->State().iNextRow, 36);
    EXPECT_EQ(window->LinesRowCount(), 35);
    EXPECT_EQ(window->LinesPick(1)->RotAway(), QStringLiteral("101"));
    EXPECT_EQ(window->LinesPick(1)->AwayLine(), LineSides::SideSpread(window->LinesPick(1)->HomeLine(), true));
    EXPECT_TRUE(window->LinesPick(1)->AllowOnTheFlyLineChange());
    EXPECT_EQ(window->LinesPick(1)->BackColor(), kOddRowColour);
    EXPECT_EQ(window->LinesPick(2)->BackColor(), kEvenRowColour);
    // Game 35 closes the page: 100 + 2 * 35 - 1 = 169.
    EXPECT_EQ(window->LinesPick(35)->RotAway(), QStringLiteral("169"));
    // On the first page the way back shows in its off form and the way forward in its live form.
    // For each direction just one of the two forms is up.
    EXPECT_TRUE(shown(*window, frmPicks::PagePrevOff));
    EXPECT_TRUE(shown(*window, frmPicks::PageNext));
    EXPECT_FALSE(shown(*window, frmPicks::PagePrev));
    EXPECT_FALSE(shown(*window, frmPicks::PageNextOff));
    EXPECT_EQ(static_cast<QLabel *>(window->PageLinkWidget(0, frmPicks::PageCaption))->text(),
              QStringLiteral("Page 1 of 2"));
    // Kept from the full page, to be compared once the short second page has been shown and left
    // again.
    const int wholeRows = window->PicOutterHeight(0);

    // The next page: game 36 alone in row 1; rows 2 to 35 keep what they had.
    window->hlNext_Click(0);
    EXPECT_EQ(window->State().iFirstGame, 36);
    EXPECT_EQ(window->State().iLastGame, 36);
    EXPECT_EQ(window->State().iNextRow, 2);
    // Game 36 rotates at 100 + 2 * 36 - 1 = 171.
    EXPECT_EQ(window->LinesPick(1)->RotAway(), QStringLiteral("171"));
    // Row 2 still holds game 2, because a short page does not clear the rows it leaves unused. A
    // row's contents therefore do not prove that it belongs to the page; the next row number does.
    EXPECT_EQ(window->LinesPick(2)->RotAway(), QStringLiteral("103"));
    EXPECT_EQ(window->LinesRowCount(), 35); // rows are reused, never made twice
    EXPECT_TRUE(shown(*window, frmPicks::PagePrev));
    EXPECT_TRUE(shown(*window, frmPicks::PageNextOff));
    EXPECT_FALSE(shown(*window, frmPicks::PageNext));
    EXPECT_EQ(static_cast<QLabel *>(window->PageLinkWidget(0, frmPicks::PageCaption))->text(),
              QStringLiteral("Page 2 of 2"));

    window->hlPrev_Click(0);
    EXPECT_EQ(window->State().iFirstGame, 1);
    EXPECT_EQ(window->LinesPick(1)->RotAway(), QStringLiteral("101"));
    EXPECT_TRUE(shown(*window, frmPicks::PageNext));
    EXPECT_EQ(window->PicOutterHeight(0), wholeRows) << "the window is sized to whole rows again";

    // A board reset before the next load hides the paging line and clears its tags.
    window->LoadScheduleForDate(true);
    EXPECT_FALSE(shown(*window, frmPicks::PageNext));
    EXPECT_FALSE(window->PageLinkTag(0, frmPicks::PageNext));
}

// A page turn puts each row on its own game's pick: a click on page 2 writes into that game's pick.
TEST_P(BoardPagesScreenTest, PicksOnBothPagesStayWithTheirGames)
{
    const int season = seasonWithGames(36);
    auto window = openBoard();
    choose(*window, season);
    // One pointer serves for both pages, since turning the page refills this widget and does not
    // replace it.
    Platform::XBLinesPick *row = window->LinesPick(1);
    const qint32 first = row->ScheduleID();
    // The team is copied now because the page turn overwrites the row's values.
    const qint32 firstAway = row->AwayTeamID();
    row->ClickAway();

    window->hlNext_Click(0);
    const qint32 last = row->ScheduleID();
    const qint32 lastHome = row->HomeTeamID();
    // Without this guard a page that failed to turn would have both clicks land on the same game,
    // and the later checks would mean little.
    ASSERT_NE(last, first);
    ASSERT_NE(pickOf(*window, last), nullptr);
    // The row must carry the pick number of the game it now shows, since a click writes into the
    // pick the row names.
    EXPECT_EQ(row->PickID(), qint32(pickOf(*window, last)->Number(QStringLiteral("PickID"))));
    EXPECT_EQ(row->AwaySelected(), 0) << "the first game's tick stays with it";
    row->ClickHome();

    window->hlPrev_Click(0);
    EXPECT_EQ(row->ScheduleID(), first);
    EXPECT_EQ(row->PickID(), qint32(pickOf(*window, first)->Number(QStringLiteral("PickID"))));
    EXPECT_EQ(row->AwaySelected(), 1);
    // The home tick made on page 2 belongs to the other game and must not be left on the row after
    // going back.
    EXPECT_EQ(row->HomeSelected(), 0);
    EXPECT_EQ(qint32(pickOf(*window, first)->Number(QStringLiteral("LineTeamID"))), firstAway);
    EXPECT_EQ(qint32(pickOf(*window, last)->Number(QStringLiteral("LineTeamID"))), lastHome);
}

TEST_P(BoardPagesScreenTest, OnePageHasNoPagingLineAndNoLinesShowTheMessage)
{
    const int season = seasonWithGames(3);
    // Any text other than the one the window asks for refuses the permission, which is what the
    // line change check below depends on.
    allowed = QStringLiteral("Someone Else");
    auto window = openBoard();
    choose(*window, season);
    EXPECT_EQ(window->State().iLastGame, 3);
    EXPECT_FALSE(window->LinesPick(1)->AllowOnTheFlyLineChange());
    for (int c = 0; c < frmPicks::PageControls; ++c)
        EXPECT_FALSE(shown(*window, frmPicks::PageControl(c))) << c;

    // Emptying the list directly and loading the page again gives the no lines case without a
    // second season.
    window->oLinesOdds().Clear();
    window->LoadLinesPage();
    // With nothing to show the next row is 0, not 1, so an empty board can be told from one whose
    // first row is still to be filled.
    EXPECT_EQ(window->State().iNextRow, 0);
    auto *noLines = window->findChild<QLabel *>(QStringLiteral("lblNoLines_0"));
    ASSERT_NE(noLines, nullptr);
    EXPECT_TRUE(noLines->isVisibleTo(noLines->parentWidget()));
}

TEST_P(BoardPagesScreenTest, TheWheelMovesOneRowWithinTheRange)
{
    auto window = openBoard();
    window->State().iBoard = 0;
    Controls::WinScroll &scroll = window->ScrollBar();
    // One row is 850 high and the range is two rows, so the bar can rest at 0, 850 and 1700.
    scroll.SetSmallChange(850);
    scroll.SetMax(1700);
    scroll.SetVisible(false);
    // A wheel notch is 120; a negative one moves the board down by one row.
    window->MWheel1_Rotate(-120);
    EXPECT_EQ(scroll.Value(), 0); // every row fits: the wheel does nothing
    scroll.SetVisible(true);
    window->MWheel1_Rotate(-120);
    EXPECT_EQ(scroll.Value(), 850);
    // The inner picture moves up by the bar's value, so its top is that value with the sign
    // turned.
    EXPECT_EQ(window->PicInnerTop(0), -850);
    window->MWheel1_Rotate(-120);
    // Two notches from 850 would reach 2550, past the end of the range, so the value stops at
    // 1700.
    window->MWheel1_Rotate(-120);
    EXPECT_EQ(scroll.Value(), 1700); // the bottom holds
    window->MWheel1_Rotate(120);
    EXPECT_EQ(scroll.Value(), 850);
    window->MWheel1_Rotate(120);
    // The second notch up would go from 0 to -850 and has to stop at 0.
    window->MWheel1_Rotate(120);
    EXPECT_EQ(scroll.Value(), 0);
    EXPECT_EQ(window->PicInnerTop(0), 0);
}

TEST_P(BoardPagesScreenTest, FuturesFillTheOddsBoardColouredByListPosition)
{
    const int season = book().Season().Futures().Add();
    // With 37 futures the second page has two rows, items 36 and 37, enough to see both colours
    // there.
    for (int t = 1; t <= 37; ++t) {
        const int team = book().Team().Add();
        book().Game().Season(season).On(kDay).Proposition(team, QStringLiteral("+%1").arg(100 + t)).Add();
    }
    auto window = openBoard();
    readBoard(*window, season);
    // Stops the test here if the read failed or came up short, before any page is built on it.
    ASSERT_EQ(window->oLinesOdds().Count(), 37);
    window->LoadOddsPage();
    EXPECT_EQ(window->State().iBoard, 1);
    EXPECT_EQ(window->State().iLastGame, 35);
    EXPECT_EQ(window->OddsRowCount(), 35);
    EXPECT_EQ(window->OddsPick(1)->BackColor(), kOddRowColour);
    EXPECT_FALSE(window->OddsPick(1)->Entity().isEmpty());
    // The argument is the board: 1 is the odds board, 0 the lines board.
    window->hlNext_Click(1);
    EXPECT_EQ(window->State().iLastGame, 37);
    EXPECT_EQ(window->OddsPick(1)->BackColor(), kEvenRowColour); // item 36 begins grey
    EXPECT_EQ(window->OddsPick(2)->BackColor(), kOddRowColour);
}

TEST_P(BoardPagesScreenTest, TheChoiceShowsItsBoardAndAmountBoxes)
{
    auto window = openBoard();
    auto *lines = window->findChild<QGroupBox *>(QStringLiteral("fraLines"));
    auto *odds = window->findChild<QGroupBox *>(QStringLiteral("fraOdds"));
    auto *spreadHeader = window->findChild<QLabel *>(QStringLiteral("lblLinesHeader"));
    ASSERT_TRUE(lines && odds && spreadHeader);
    // The bet style is set by hand where a game choice would otherwise set it, so showing the
    // boards is tried without any games.
    window->State().sSeasonBetStyle = QStringLiteral("Future");
    window->ShowOddsBoard();
    EXPECT_FALSE(lines->isVisibleTo(window.get()));
    EXPECT_TRUE(odds->isVisibleTo(window.get()));
    window->State().sSeasonBetStyle = QStringLiteral("Money Line");
    window->ShowLinesBoard();
    EXPECT_TRUE(lines->isVisibleTo(window.get()));
    EXPECT_FALSE(odds->isVisibleTo(window.get()));
    EXPECT_FALSE(spreadHeader->isVisibleTo(window.get())); // a money line board has no spread column
    window->State().sSeasonBetStyle = QStringLiteral("Point Spread & Money Line");
    window->ShowLinesBoard();
    EXPECT_TRUE(spreadHeader->isVisibleTo(window.get()));

    window->ShowAmountControls(false);
    for (const char *name : {"lblWager", "lblWagerDollar", "lblPayout", "lblPayoutDollar", "txtWager", "txtPayout",
                             "txtComputePayout"}) {
        QWidget *widget = window->findChild<QWidget *>(QLatin1String(name));
        // The widgets are found by object name, so a renamed one fails here with its name and is
        // not dereferenced as null.
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->isVisibleTo(window.get())) << name;
    }
    window->ShowAmountControls(true);
    EXPECT_TRUE(window->findChild<QWidget *>(QStringLiteral("txtWager"))->isVisibleTo(window.get()));
}

// A plain test, since it needs no window and no database.
TEST(BoardChoiceTest, SelectByTextOnlySelectsWhatTheListHolds)
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Todays Games"), QStringLiteral("Parlay Card")});
    // Adding items to an empty box selects the first one, so the selection is taken off to start
    // from nothing.
    combo.setCurrentIndex(-1);
    EXPECT_FALSE(SelectByText(combo, QStringLiteral("Teaser Card")));
    EXPECT_EQ(combo.currentIndex(), -1); // nothing selected stays so
    EXPECT_FALSE(SelectByText(combo, QStringLiteral("parlay card"))); // exact text only
    EXPECT_TRUE(SelectByText(combo, QStringLiteral("Parlay Card")));
    EXPECT_EQ(combo.currentIndex(), 1);
}

// The TEST_P bodies above are only patterns; without this instantiation none of them would run.
CORBALT_INSTANTIATE_BACKENDS(BoardPagesScreenTest);

} // namespace
