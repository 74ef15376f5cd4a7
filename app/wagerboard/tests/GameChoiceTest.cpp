// The game choice, the date list and the period list on a small book: which date a season
// opens on, the boards and captions each kind of season gets, the save question before a new
// choice, and the board's reset before a load.

#include "app/wagerboard/DateList.h"
#include "app/wagerboard/frmPicks.h"
#include "app/wagerboard/tests/RecordingCommands.h"
#include "business/datacore/CCorbalt.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "controls/lookup/Lookup.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;

namespace {

// Drives the game, date and period boxes of a frmPicks window on a small database and checks what
// each choice loads, shows and asks. A choice goes in through the box's index, as a user's would,
// and the board is ready when the call returns. The window shares the fixture's loading flag by
// pointer, so a test can both set it and see what the window leaves in it. The answer to the save
// question is given by a hook on the recorded commands. Today is fixed at this date, and which
// date a season opens on depends on it.
const QDate kToday(2026, 12, 14);

class GameChoiceTest : public BackendTest
{
protected:
    std::unique_ptr<frmPicks> openScreen()
    {
        PicksContext context;
        context.connection = db();
        // Every permission is granted, so nothing in these tests is refused for want of one.
        context.permissions = [](const QString &) { return true; };
        // The window gets the address of the fixture's flag, so the fixture has to outlive the
        // window. It does, as each window is local to its test.
        context.loading = &loading;
        auto window = std::make_unique<frmPicks>(std::move(context));
        window->SetCommands(&commands);
        window->Form_Load();
        return window;
    }

    // A season's games, each with a line, on the days given.
    int seasonWithGamesOn(const QList<QDate> &days)
    {
        const int season = book().Season().Halves().Add();
        // A day listed twice gets two games, which still make one entry in the date list.
        for (const QDate &day : days)
            book().Line().Game(book().Game().Season(season).On(day).Add()).Add();
        return season;
    }

    static QComboBox *box(frmPicks &window, const char *name)
    {
        // Gives null when no box has that name.
        return window.findChild<QComboBox *>(QLatin1String(name));
    }
    static bool shown(frmPicks &window, const char *name)
    {
        QWidget *widget = window.findChild<QWidget *>(QLatin1String(name));
        // False stands for a hidden widget and for one that does not exist. Visibility is asked
        // relative to the window, so the window itself need not be shown.
        return widget && widget->isVisibleTo(&window);
    }
    static void choose(frmPicks &window, int seasonID)
    {
        QComboBox *games = box(window, "cboData_0");
        const int index = games->findData(seasonID);
        // A season missing from the list gives -1, and the message names the season. The assertion
        // ends only this helper, not the test that called it.
        ASSERT_GE(index, 0) << seasonID;
        games->setCurrentIndex(index);
    }

    FixedClock clock{QDateTime(kToday, QTime(12, 0))};
    bool loading = false;
    QStringList calls;
    // The recorder writes into the list above, which is therefore declared before it.
    RecordingCommands commands{calls};
};

TEST_P(GameChoiceTest, ASeasonOpensOnItsNextDateOrElseItsLatest)
{
    // Gives the custom bet box its straight wager, which the opened season is expected to select.
    book().CustomBet().Straight().Add();
    // The days are December 11, 16 and 19. The first is over, so the season has to open on the
    // 16th.
    const int coming = seasonWithGamesOn({kToday.addDays(-3), kToday.addDays(2), kToday.addDays(5)});
    // The days are December 5 and 12, the latter twice. Both are past, so the latest is taken and
    // its two games make the count 2.
    const int past = seasonWithGamesOn({kToday.addDays(-9), kToday.addDays(-2), kToday.addDays(-2)});
    auto window = openScreen();

    choose(*window, coming);
    QComboBox *dates = box(*window, "cboData_1");
    ASSERT_EQ(dates->count(), 3);
    EXPECT_EQ(dates->currentText(), QStringLiteral("December 16, 2026"));
    // The box shows the month by name, while the state keeps the date in numbers.
    EXPECT_EQ(window->State().sDateOrWeek, QStringLiteral("12/16/2026"));
    EXPECT_EQ(window->State().iBoard, 0);
    // Only the chosen date's game is loaded, not all three of the season.
    EXPECT_EQ(window->oLinesOdds().Count(), 1);
    EXPECT_EQ(window->LinesPick(1)->GameDate().isEmpty(), false);
    EXPECT_TRUE(window->State().bCheckEntries);
    EXPECT_TRUE(window->State().bWagerOnBoard);
    EXPECT_EQ(window->oWager().Count(), 1); // the new wager on the board
    EXPECT_TRUE(shown(*window, "picInner_0"));
    EXPECT_FALSE(shown(*window, "lblLoadingLines_0"));
    EXPECT_EQ(box(*window, "cboCustomBet")->currentText(), QStringLiteral("Straight Wager"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Game Date:"));

    // Nothing from today on: the latest date, with its two games.
    choose(*window, past);
    EXPECT_EQ(dates->currentText(), QStringLiteral("December 12, 2026"));
    EXPECT_EQ(window->oLinesOdds().Count(), 2);
    EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
}

TEST_P(GameChoiceTest, ASeasonWithoutGamesShowsNoSchedule)
{
    const int empty = book().Season().Add();
    auto window = openScreen();
    choose(*window, empty);
    EXPECT_EQ(box(*window, "cboData_1")->count(), 0);
    EXPECT_TRUE(shown(*window, "lblNoSchedule_0"));
    EXPECT_FALSE(shown(*window, "lblLoadingLines_0"));
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
    // No date means no board was loaded, so the check for entries is not switched on as it is
    // after a load.
    EXPECT_FALSE(window->State().bCheckEntries);
}

TEST_P(GameChoiceTest, FuturesGetTheOddsBoardAndWeeksTheirNames)
{
    book().CustomBet().Future().Add();
    const int futures = book().Season().Futures().Add();
    // A future is a game with one team and its odds in place of two sides. It lies thirty days
    // ahead, so the season has a coming date to open on.
    const int prop =
        book().Game().Season(futures).On(kToday.addDays(30)).Proposition(book().Team().Add(), QStringLiteral("5/1")).Add();
    book().Line().Game(prop).Add(); // its odds are set
    const int weeks = book().Season().ByWeeks().Add();
    // Weeks 2 and 3 each get one game on a coming day, so whichever week is opened the count is 1.
    book().Line().Game(book().Game().Season(weeks).Week(2).On(kToday.addDays(1)).Add()).Add();
    book().Line().Game(book().Game().Season(weeks).Week(3).On(kToday.addDays(8)).Add()).Add();
    auto window = openScreen();

    choose(*window, futures);
    EXPECT_EQ(window->State().iBoard, 1);
    EXPECT_TRUE(shown(*window, "fraOdds"));
    EXPECT_FALSE(shown(*window, "fraLines"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Event Date:"));
    // The custom bet box is switched off for futures and has to come back on with the next
    // ordinary season, as checked at the end.
    EXPECT_FALSE(box(*window, "cboCustomBet")->isEnabled());
    EXPECT_EQ(window->oLinesOdds().Count(), 1);
    EXPECT_TRUE(shown(*window, "picInner_1"));

    // Chosen on the same window straight after the futures, so whatever the odds board changed
    // must be undone here.
    choose(*window, weeks);
    EXPECT_TRUE(window->State().bWeeks);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Week:"));
    QComboBox *dates = box(*window, "cboData_1");
    ASSERT_EQ(dates->count(), 2);
    EXPECT_TRUE(dates->itemText(0).startsWith(QLatin1String("Week")));
    // For a season by weeks the state holds the week's name as listed, not a date in numbers.
    EXPECT_EQ(window->State().sDateOrWeek, dates->currentText());
    EXPECT_EQ(window->oLinesOdds().Count(), 1);
    EXPECT_TRUE(box(*window, "cboCustomBet")->isEnabled());
}

TEST_P(GameChoiceTest, ThePeriodListFollowsTheSeasonAndReloadsTheBoard)
{
    const int halves = seasonWithGamesOn({kToday});
    // A second game on the same day makes the full game board hold 2 and the first half board hold
    // 1, so the count shows which period was loaded.
    const int game = book().Game().Season(halves).On(kToday).Add();
    book().Line().Game(game).Add();
    book().Line().Game(game).Period(1).Add(); // only this game has a first-half line
    const int whole = book().Season().Add();
    book().Line().Game(book().Game().Season(whole).On(kToday).Add()).Add();
    auto window = openScreen();
    // The period box is checked with isVisible, which is true only when the window itself is shown
    // as well.
    window->show();

    choose(*window, halves);
    QComboBox *periods = box(*window, "cboPeriod");
    // The entries are the full game and two halves, and an entry's index is its period number: 0
    // for the full game, 1 for the first half.
    ASSERT_EQ(periods->count(), 3);
    EXPECT_EQ(periods->currentText(), QStringLiteral("Full Game"));
    EXPECT_TRUE(periods->isVisible());
    EXPECT_TRUE(shown(*window, "chkShow1HGames"));
    EXPECT_EQ(window->oLinesOdds().Count(), 2);

    periods->setCurrentIndex(1);
    EXPECT_EQ(window->State().iPeriod, 1);
    EXPECT_FALSE(shown(*window, "chkShow1HGames"));
    // A game without a line for the period drops off the board, leaving the one with the first
    // half line.
    EXPECT_EQ(window->oLinesOdds().Count(), 1);
    EXPECT_TRUE(window->State().bCheckEntries);
    periods->setCurrentIndex(0);
    EXPECT_TRUE(shown(*window, "chkShow1HGames"));
    EXPECT_EQ(window->oLinesOdds().Count(), 2);

    // This season has no halves, so the period list goes away and the period must fall back to 0.
    choose(*window, whole);
    EXPECT_FALSE(periods->isVisible());
    EXPECT_FALSE(shown(*window, "chkShow1HGames"));
    EXPECT_EQ(window->State().iPeriod, 0);
}

TEST_P(GameChoiceTest, AChangedWagerIsAskedAboutBeforeANewChoice)
{
    const int first = seasonWithGamesOn({kToday});
    // Two games here against one in the first season, so the count alone tells whose board is
    // loaded.
    const int second = seasonWithGamesOn({kToday, kToday});
    auto window = openScreen();
    choose(*window, first);
    // The clerk takes a side and types an amount.
    const auto enter = [&window] {
        CWager *wager = window->oWager().Item(QVariant(1));
        ASSERT_NE(wager, nullptr);
        CPick *pick = wager->Picks().Item(QVariant(1));
        ASSERT_NE(pick, nullptr);
        // The side is written straight into the pick's field, without a click on the row.
        pick->Fields().Item(QStringLiteral("LineTeamID"))->SetValue(window->LinesPick(1)->AwayTeamID());
        window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("100"));
    };
    enter();

    // Yes, and the save fails: the boxes show the wager's choice again and nothing reloads.
    commands.onRecordChanged = [&window] { window->ShowGameDateCaption(); };
    choose(*window, second);
    EXPECT_EQ(calls.count(QStringLiteral("RecordChanged")), 1);
    EXPECT_EQ(box(*window, "cboData_0")->currentData().toInt(), first);
    // The second season was asked for but never became the current one, so the state still agrees
    // with the box.
    EXPECT_EQ(window->State().lSeasonID, first);
    EXPECT_EQ(window->oLinesOdds().Count(), 1);
    EXPECT_FALSE(window->State().bChoiceRestored); // consumed by the click it undid
    EXPECT_TRUE(window->State().bCheckEntries);
    EXPECT_FALSE(loading);

    // No: the new choice loads and the old entries go.
    commands.onRecordChanged = [&window] {
        window->State().bChoiceRestored = false;
        window->State().bCheckEntries = false;
    };
    choose(*window, second);
    // The count rises from 1 to 2 because the entries outlived the first attempt and had to be
    // asked about again.
    EXPECT_EQ(calls.count(QStringLiteral("RecordChanged")), 2);
    EXPECT_EQ(window->State().lSeasonID, second);
    EXPECT_EQ(window->oLinesOdds().Count(), 2);

    // A new wager without entries asks nothing.
    window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QString());
    choose(*window, first);
    // Still 2: the wager made by the last load has no side and its amount is now blank, so the
    // change passes without a question.
    EXPECT_EQ(calls.count(QStringLiteral("RecordChanged")), 2);
}

TEST_P(GameChoiceTest, ClicksWhileLoadingChangeNothing)
{
    const int season = seasonWithGamesOn({kToday});
    auto window = openScreen();
    // Set after the window has opened, so only the click below meets it.
    loading = true;
    choose(*window, season);
    EXPECT_EQ(window->State().lSeasonID, 0);
    EXPECT_EQ(box(*window, "cboData_1")->count(), 0);
    // A click that is turned away must not clear the flag either, since it belongs to the load
    // still running.
    EXPECT_TRUE(loading);
}

TEST_P(GameChoiceTest, ABoardWithAPlayersVigsIsNeverSavedOverTheBooksLines)
{
    const int season = seasonWithGamesOn({kToday});
    const int player = book().Player().StraightVig(QStringLiteral("-120")).Add();
    auto window = openScreen();
    // The flag and the player both have to be set before the season is chosen, because the vigs
    // are put in while the board loads.
    window->State().bPlayerVigs = true;
    window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(player);
    choose(*window, season);
    ASSERT_EQ(window->oLinesOdds().Count(), 1);
    // The player's -120 takes the place of the vig on the book's own line.
    EXPECT_EQ(window->LinesPick(1)->VigLineAway(), QStringLiteral("-120"));
    EXPECT_TRUE(window->oLinesOdds().ReadOnlyBoard());
    // The list now holds one player's prices, so saving it must raise an error and not write them
    // to the book.
    EXPECT_THROW(window->oLinesOdds().Save(false), CorbaltError);
}

TEST_P(GameChoiceTest, TheResetKeepsTheCallersLoadingFlagAndFreesTheRows)
{
    const int season = seasonWithGamesOn({kToday});
    auto window = openScreen();
    choose(*window, season);
    ASSERT_TRUE(window->State().bWagerOnBoard);
    // A made up number, there only to see whether the reset replaces it.
    window->LinesPick(1)->SetPickID(7);

    loading = true;
    window->LoadScheduleForDate(true);
    // A caller that was already loading still has work to do, so the reset leaves the flag as it
    // found it.
    EXPECT_TRUE(loading);
    EXPECT_FALSE(window->State().bWagerOnBoard);
    // The wager left the board, so its rows must let go of their picks, or a row would go on
    // naming a pick of a wager that is no longer there.
    EXPECT_EQ(window->LinesPick(1)->PickID(), Platform::kNoPick);
    EXPECT_EQ(window->oLinesOdds().Count(), 0);
    EXPECT_FALSE(window->ScrollBar().Visible());
    EXPECT_EQ(window->PicOutterHeight(0) % 850, 0); // whole rows

    // With no wager on the board the rows keep their picks.
    window->LinesPick(1)->SetPickID(7);
    loading = false;
    // The first reset took the wager off the board, so this one finds none and leaves the 7 alone.
    window->LoadScheduleForDate(false);
    EXPECT_EQ(window->LinesPick(1)->PickID(), 7);
    // The reset puts the loading label up and does not take it down; after a finished load it is
    // hidden again.
    EXPECT_TRUE(shown(*window, "lblLoadingLines_0"));
}

TEST_P(GameChoiceTest, TheDateListIsEnglishWhateverTheLocale)
{
    // The default locale belongs to the whole process. It is put back right after the list is
    // filled and before the first assertion, since an assertion that fails returns early and would
    // leave later tests in German.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int season = seasonWithGamesOn({QDate(2026, 3, 1), QDate(2026, 12, 14)});
    CCorbalt corbalt;
    corbalt.SetActiveConnection(db());
    Platform::Recordset dates = corbalt.GetData(GetDataType::GameDates, nullptr, QVariant(season));
    QComboBox list;
    FillDateList(list, dates);
    QLocale::setDefault(before);

    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemText(0), QStringLiteral("March 01, 2026"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("December 14, 2026"));
    EXPECT_EQ(list.itemData(1).toDate(), QDate(2026, 12, 14));
    // Filling selects nothing; choosing the date to open on is left to the caller.
    EXPECT_EQ(list.currentIndex(), -1);
    // The list shows March 01, 2026, and the same entry is handed on as 03/01/2026. No selection,
    // index -1, gives empty text.
    EXPECT_EQ(DateOrWeekOf(list, 0), QStringLiteral("03/01/2026"));
    EXPECT_EQ(DateOrWeekOf(list, -1), QString());
    EXPECT_EQ(FindDateOrWeek(list, QStringLiteral("12/14/2026")), 1);
    // A date that is not in the list gives -1, not the nearest one.
    EXPECT_EQ(FindDateOrWeek(list, QStringLiteral("12/15/2026")), -1);
    EXPECT_FALSE(IsWeekList(list.itemText(0)));
    // The word is recognised in small letters too.
    EXPECT_TRUE(IsWeekList(QStringLiteral("week 1")));
}

CORBALT_INSTANTIATE_BACKENDS(GameChoiceTest);

} // namespace
