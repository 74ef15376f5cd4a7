// The lines screen on a small book: which date a season opens on, the pages and captions each
// kind of season gets, paging of long days (and a period with fewer games), the save question
// before a new choice, the Web button and the calendar.

#include "app/lines/LinesLayout.h"
#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "common/widgets/Twips.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Lines;
using namespace Corbalt::Testing;

namespace {

// Every test date is reckoned from this one, but the expected texts are written out in full, such
// as "December 16, 2026" for two days later. Moving it means rewriting those literals too.
const QDate kToday(2026, 12, 14);

// Hosts the screen without a person at the desk: everything it would ask or tell goes into the
// members below. The context handed to the window points back into this fixture, so a window must
// be destroyed before the fixture is. The tests see to that by holding each window in a local of
// the test body.
class LinesScreenTest : public BackendTest
{
protected:
    // Builds a context, constructs the window, gives it a height and only then runs Form_Load. The
    // window is not shown, so tests ask about visibility relative to the window, and those that
    // need a real one call show() themselves. Each call gives a fresh window, so a setting changed
    // in the book beforehand is picked up by the next one.
    std::unique_ptr<frmLinesOdds> openScreen()
    {
        LinesContext context;
        context.connection = db();
        context.permissions = [](const QString &) { return true; };
        // Passed by address: the window and the fixture share one flag.
        context.loading = &loading;
        context.showMessage = [this](const QString &caption, const QString &text) { messages.append({caption, text}); };
        // A test that sets no answer gets every modal dialog back as rejected, so no dialog can
        // hang the run.
        context.runDialog = [this](QDialog &dialog) { return dialogs ? dialogs(dialog) : int(QDialog::Rejected); };
        // The menu is noted, not executed, since a running popup would wait for a click. Only its
        // address is kept, so it may be read only while the menu's owner lives.
        context.popupMenu = [this](QMenu &menu, const QPoint &at) { popups.append({&menu, at}); };
        context.picks = picks;
        auto window = std::make_unique<frmLinesOdds>(std::move(context));
        // The height decides how many rows are in view. The wheel test relies on it: its 12 rows
        // of 810 come to 9720, which must be more than the page shows for there to be a scroll
        // bar.
        window->resize(window->width(), Widgets::TwipsToPixelsY(10000, window.get()));
        window->Form_Load();
        return window;
    }
    void exec(const QString &sql, const QVariantList &params = {}) { Platform::Command(db()).Execute(sql, params); }

    // A season's games, each with a line, on the days given.
    int seasonWithGamesOn(const QList<QDate> &days, SmallBook::SeasonRow season)
    {
        // The season goes in first because each game needs its id. A day given twice makes two
        // games on that day, which the status prompt test uses to get a count of 2.
        const int id = season.Add();
        for (const QDate &day : days)
            book().Line().Game(book().Game().Season(id).On(day).Add()).Add();
        return id;
    }
    // The default season takes halves, which is why the period box is expected to show for it.
    int seasonWithGamesOn(const QList<QDate> &days) { return seasonWithGamesOn(days, book().Season().Halves()); }

    // Looks the box up by object name, so the control names are part of what these tests depend
    // on. An unknown name gives null.
    static QComboBox *box(frmLinesOdds &window, const char *name)
    {
        return window.findChild<QComboBox *>(QLatin1String(name));
    }
    // Asks whether the widget would be seen if the window were, since isVisible() is false for
    // everything in a window not yet shown. A widget that is not found counts as not shown, so an
    // EXPECT_FALSE on this holds its meaning only with the exact name.
    static bool shown(frmLinesOdds &window, const char *name)
    {
        QWidget *widget = window.findChild<QWidget *>(QLatin1String(name));
        return widget && widget->isVisibleTo(&window);
    }
    // Selects by the season's id, not its position, and lets the box's own signal drive the screen
    // as a user's choice would. Qt signals only a changed index, so choosing the current season
    // again does nothing. A failed ASSERT leaves this helper only; the test itself goes on.
    static void choose(frmLinesOdds &window, int seasonID)
    {
        QComboBox *seasons = box(window, "cboData_0");
        const int index = seasons->findData(seasonID);
        ASSERT_GE(index, 0) << seasonID;
        seasons->setCurrentIndex(index);
    }
    static QString dateChosen(frmLinesOdds &window) { return box(window, "cboData_1")->currentText(); }

    // Noon on the test day. The Web button test lays a second clock over this one to work in 2008.
    FixedClock clock{QDateTime(kToday, QTime(12, 0))};
    // Answers are queued before the step that asks, because the question comes up inside that
    // step. An empty recorder is the proof that nothing was asked.
    PromptRecorder prompts;
    bool loading = false;
    struct Message
    {
        QString caption, text;
    };
    QList<Message> messages; // what frmMessage was given
    std::function<int(QDialog &)> dialogs; // answers the modal dialogs
    struct Popup
    {
        QMenu *menu;
        QPoint at;
    };
    QList<Popup> popups;
    PicksScreenLink picks;
};

TEST_P(LinesScreenTest, OpensWaitingForASeason)
{
    book().Season().Add();
    auto window = openScreen();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lines And Odds Maintenance"));
    // -99 stands until a season is chosen; afterwards the kind is 0 for the lines page and 1 for
    // the odds page of futures.
    EXPECT_EQ(window->iPageKind, -99);
    // The list has seasons in it, yet none is picked on the user's behalf.
    EXPECT_EQ(box(*window, "cboData_0")->currentIndex(), -1);
    // At least one rather than exactly one, so seasons the book may already hold do not matter.
    EXPECT_GE(box(*window, "cboData_0")->count(), 1);
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Select a season."));
    EXPECT_FALSE(window->StatusBar().PanelVisible(QStringLiteral("GameCount")));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Date")), QStringLiteral("  December 14, 2026  "));
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("FindTeam"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Web"))->isEnabled());
    // Enter without a season saves nothing and asks nothing.
    window->SaveLines();
    EXPECT_TRUE(prompts.empty());
}

TEST_P(LinesScreenTest, SeasonOpensOnItsFirstDateFromTodayOrElseItsLatest)
{
    // December 11, 16 and 23: the 11th is past, so the season opens on the 16th.
    const int ahead = seasonWithGamesOn({kToday.addDays(-3), kToday.addDays(2), kToday.addDays(9)});
    // November 14 and December 9: none is left from today on, so the later of the two is taken.
    const int past = seasonWithGamesOn({kToday.addDays(-30), kToday.addDays(-5)});
    auto window = openScreen();

    choose(*window, ahead);
    EXPECT_EQ(dateChosen(*window), QStringLiteral("December 16, 2026"));
    // The box shows the long form of the date, while this member keeps the short one that the rows
    // carry too.
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/16/2026"));
    EXPECT_EQ(window->iPageKind, 0);
    EXPECT_TRUE(window->bCheckChanges);
    EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
    EXPECT_EQ(window->LinesRow(1)->Text(QStringLiteral("GameDate")), QStringLiteral("12/16/2026"));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update lines."));
    // Counts the games of the chosen date, not of the season, which has three.
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("GameCount")), QStringLiteral("  Games Scheduled: 1  "));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Game Date:"));
    EXPECT_TRUE(shown(*window, "cboPeriod")); // the season takes halves
    EXPECT_TRUE(window->ToolButton(QStringLiteral("FindTeam"))->isEnabled());

    choose(*window, past);
    EXPECT_EQ(dateChosen(*window), QStringLiteral("December 09, 2026"));
}

TEST_P(LinesScreenTest, SeasonWithoutGamesShowsTheNotice)
{
    const int empty = book().Season().Add();
    auto window = openScreen();
    choose(*window, empty);
    EXPECT_EQ(box(*window, "cboData_1")->count(), 0);
    EXPECT_TRUE(shown(*window, "lblNoSchedule_0"));
    // The loading label must be gone again once the search has come up empty; otherwise both
    // notices would stand together.
    EXPECT_FALSE(shown(*window, "lblLoadingSchedule_0"));
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Web"))->isEnabled());
    // With no rows loaded there is nothing to save, so the check for changes stays off.
    EXPECT_FALSE(window->bCheckChanges);
}

TEST_P(LinesScreenTest, FuturesAndWeeksSeasonsTakeTheirPagesAndCaptions)
{
    const int futures = book().Season().Futures().Add();
    // A futures event is a game with a proposition, here a team at 5/1, and it needs no line
    // record to be listed.
    book().Game().Season(futures).On(kToday.addDays(1)).Proposition(book().Team().Add(), QStringLiteral("5/1")).Add();
    const int weeks = book().Season().ByWeeks().Add();
    book().Line().Game(book().Game().Season(weeks).Week(2).On(kToday.addDays(4)).Add()).Add();
    auto window = openScreen();

    choose(*window, futures);
    EXPECT_EQ(window->iPageKind, 1);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Event Date:"));
    EXPECT_TRUE(shown(*window, "fraOdds"));
    EXPECT_FALSE(shown(*window, "fraLines"));
    EXPECT_EQ(window->PicOutterWidth(1), 5835);
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("GameCount")), QStringLiteral("  Propositions: 1  "));
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Web"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Import"))->isEnabled());

    // Going from futures to weeks in the same window shows that the lines page, its caption and
    // its kind come back, not just that they are right at the start.
    choose(*window, weeks);
    EXPECT_EQ(window->iPageKind, 0);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Week:"));
    // For a season by weeks this member holds the week's name, not a date, although the game has
    // one.
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("Week 2"));
    EXPECT_TRUE(shown(*window, "fraLines"));
}

TEST_P(LinesScreenTest, TiesSeasonWidensTheMoneyLineHeaderAndApplyVigOffHidesVig)
{
    // Has to come before the window opens: the flag is already expected to be off before any
    // season is chosen.
    exec(QStringLiteral("UPDATE Manager SET ApplyVig = 0"));
    const int ties = seasonWithGamesOn({kToday}, book().Season().BetStyle(SmallBookKeys::kMoneyLine).Ties());
    const int spread = seasonWithGamesOn({kToday}, book().Season().BetStyle(SmallBookKeys::kPointSpread));
    auto window = openScreen();
    EXPECT_FALSE(window->bApplyVig);
    EXPECT_FALSE(shown(*window, "tlbVig"));
    EXPECT_FALSE(shown(*window, "lblVigATSHeader"));

    choose(*window, ties);
    EXPECT_TRUE(window->bAllowTies);
    // Allowing ties takes the header from 1080 to 2610, 1530 more. The line header is hidden at
    // the same time, as a money line season has no spread to show.
    EXPECT_EQ(window->MoneyHeaderWidth(), 2610);
    EXPECT_FALSE(shown(*window, "lblLineHeader"));
    EXPECT_EQ(window->PicOutterWidth(0), 8190);

    choose(*window, spread);
    EXPECT_EQ(window->MoneyHeaderWidth(), 1080);
    EXPECT_TRUE(shown(*window, "lblLineHeader"));
    EXPECT_FALSE(shown(*window, "lblVigOUHeader"));

    // Narrowed to the lines frame, the form keeps its toolbar whole: Help and Exit stay on it.
    window->show();
    // Lets the pending show and layout events run, so that the widths compared next are the final
    // ones.
    QApplication::processEvents();
    auto *toolbar = window->findChild<QToolBar *>(QStringLiteral("tlbSearch"));
    EXPECT_GE(window->width(), toolbar->sizeHint().width());
    EXPECT_TRUE(window->ToolButton(QStringLiteral("Help"))->isVisible());
    EXPECT_TRUE(window->ToolButton(QStringLiteral("Exit"))->isVisible());
}

// Drives SetPageLinks directly with made-up row counts, so no season or games are needed; the page
// kind is set by hand in place of a choice.
TEST_P(LinesScreenTest, PageLinksByRowCount)
{
    auto window = openScreen();
    window->iPageKind = 0;
    struct Case
    {
        int first, total, last;
        // One digit per control, 1 for shown. "01101" is a first page: Previous as a plain label,
        // Next as a link, and the caption. "10101" is a middle page with both links live.
        const char *tags; // hlPrev lblPrev hlNext lblNext lblPage
        const char *caption;
    };
    // Pages hold 25 rows, so the last row is the smaller of first + 24 and the total: from 26 of
    // 75 it is 50, on page 2 of 3; from 26 of 26 it is 26. Exactly 25 rows need no links at all,
    // and exactly 50 make two pages, not a third empty one.
    const Case cases[] = {
        {1, 25, 25, "00000", nullptr},
        {1, 26, 25, "01101", "Page 1 of 2"},
        {26, 26, 26, "10011", "Page 2 of 2"},
        {26, 50, 50, "10011", "Page 2 of 2"},
        {26, 75, 50, "10101", "Page 2 of 3"},
        {51, 75, 75, "10011", "Page 3 of 3"},
    };
    for (const Case &c : cases) {
        // SetPageLinks takes the total as its argument but the first row from this member, so it
        // must be set before each call.
        window->iFirstRow = c.first;
        EXPECT_EQ(window->SetPageLinks(c.total), c.last) << c.first << " of " << c.total;
        EXPECT_EQ(window->PageTags(0), QLatin1String(c.tags)) << c.first << " of " << c.total;
        // With a single page the caption label is off, so its text is not checked.
        if (c.caption)
            EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblPage_0"))->text(), QLatin1String(c.caption));
    }
}

TEST_P(LinesScreenTest, LongDayPagesAndAShorterPeriodGoesBackToItsLastPage)
{
    // 20 games and 10 first-half games: 30 rows for the full game, 20 for a half.
    const int season = book().Season().Halves().Add();
    for (int g = 0; g < 20; ++g)
        book().Line().Game(book().Game().Season(season).On(kToday).Add()).Add();
    // Only the "(1H)" in the team names sets these games apart from the first twenty; nothing else
    // marks them as first-half games.
    for (int g = 0; g < 10; ++g) {
        const int game = book().Game().Season(season).On(kToday)
                             .Teams(QStringLiteral("(1H) Away %1").arg(g), QStringLiteral("(1H) Home %1").arg(g))
                             .Add();
        book().Line().Game(game).Add();
    }
    auto window = openScreen();
    choose(*window, season);
    EXPECT_EQ(window->iLastRow, 25);
    EXPECT_TRUE(shown(*window, "hlNext_0"));
    EXPECT_TRUE(shown(*window, "lblPrev_0"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblPage_0"))->text(), QStringLiteral("Page 1 of 2"));

    // Page two starts at row 26 and ends at 30, so five of the row controls are in use.
    window->hlNext_Click(0);
    EXPECT_EQ(window->iFirstRow, 26);
    EXPECT_EQ(window->iLastRow, 30);
    EXPECT_EQ(window->iRowsOnPage, 5);
    EXPECT_TRUE(window->LinesRow(5)->isVisibleTo(window.get()));
    EXPECT_FALSE(window->LinesRow(6)->isVisibleTo(window.get())); // out of view and of the Tab order
    // A row control left over from the full first page must let go of its record, or it would
    // still stand for a game of page one.
    EXPECT_EQ(window->LinesRow(6)->LinesOddsID(), Platform::EntryRow::kNoRecord);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblPage_0"))->text(), QStringLiteral("Page 2 of 2"));

    // The first half lists 20 games: the page goes back to the one that has rows.
    QComboBox *periods = box(*window, "cboPeriod");
    // Row 26, where the page stood, is past the 20 rows of this period, so the first row has to
    // fall back to 1. All 20 fit on one page, which also turns every link off.
    periods->setCurrentIndex(periods->findData(1));
    EXPECT_EQ(window->iPeriod, 1);
    EXPECT_EQ(window->iFirstRow, 1);
    EXPECT_EQ(window->iRowsOnPage, 20);
    EXPECT_EQ(window->PageTags(0), QStringLiteral("00000"));
    EXPECT_FALSE(shown(*window, "lblPage_0"));
    // An empty page past the end must not be taken for a day without games.
    EXPECT_FALSE(shown(*window, "lblNoSchedule_0"));
}

TEST_P(LinesScreenTest, WheelMovesOneRowWithinTheBar)
{
    const int season = book().Season().Add();
    for (int g = 0; g < 12; ++g)
        book().Line().Game(book().Game().Season(season).On(kToday).Add()).Add();
    auto window = openScreen();
    choose(*window, season);
    Controls::WinScroll &bar = window->ScrollBar();
    ASSERT_TRUE(bar.Visible());
    EXPECT_EQ(bar.SmallChange(), 810);
    // The bar's limit is the height of all rows less the part in view, so at the limit the last
    // row sits at the bottom edge.
    EXPECT_EQ(bar.Max(), 12 * 810 - window->PicOutterHeight(0));
    bar.SetValue(0);
    // One wheel notch is 120; a negative one turns towards the user and moves the rows up by one
    // row height. The inner frame's top is always the bar's value negated, hence -810.
    window->MWheel1_MouseWheel(-120);
    EXPECT_EQ(bar.Value(), 810);
    EXPECT_EQ(window->PicInnerTop(0), -810);
    window->MWheel1_MouseWheel(120);
    window->MWheel1_MouseWheel(120); // at the top the bar keeps its limit
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(window->PicInnerTop(0), 0);
}

TEST_P(LinesScreenTest, ChangedLinesAskBeforeAnotherChoice)
{
    // Two dates, so index 0 of the date box is the 14th and index 1 the 15th.
    const int season = seasonWithGamesOn({kToday, kToday.addDays(1)});
    auto window = openScreen();
    choose(*window, season);
    ASSERT_EQ(dateChosen(*window), QStringLiteral("December 14, 2026"));
    QComboBox *dates = box(*window, "cboData_1");

    // No: the new date loads from the book and the edit is gone.
    window->oLinesOdds().Item(1)->Fields().Item(QStringLiteral("MoneyLineAway"))->SetValue(QStringLiteral("+180"));
    // Must be queued before the index changes, as setCurrentIndex raises the question before it
    // returns.
    prompts.Answer(MsgBox::No);
    dates->setCurrentIndex(1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Information Changed"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Information has changed.\r\n\r\nDo you want to save your changes?"));
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/15/2026"));
    EXPECT_NE(window->oLinesOdds().Item(1)->Text(QStringLiteral("MoneyLineAway")), QStringLiteral("+180"));

    // Yes with a save that fails: the old choices come back with the edit, and the next change asks again.
    prompts.clear();
    // Not a money line, so the save is refused when the record is validated.
    window->oLinesOdds().Item(1)->Fields().Item(QStringLiteral("MoneyLineAway"))->SetValue(QStringLiteral("abc"));
    prompts.Answer(MsgBox::Yes);
    dates->setCurrentIndex(0);
    // The box was set to index 0 but has been put back to the 15th, in step with the rows still on
    // the screen.
    EXPECT_EQ(dateChosen(*window), QStringLiteral("December 15, 2026"));
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/15/2026"));
    // The edit stays, as the failed validation left it.
    EXPECT_EQ(window->oLinesOdds().Item(1)->Text(QStringLiteral("MoneyLineAway")).toLower(), QStringLiteral("abc"));
    EXPECT_TRUE(window->bCheckChanges);
    EXPECT_FALSE(window->bKeepChoice);
    // The failed save is told through the context's message window and not as a prompt, so it does
    // not count among the questions.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Saving Lines/Odds Information"));
    prompts.clear();
    prompts.Answer(MsgBox::No);
    // Index 0 is a change again only because the failed save put the box back to index 1; without
    // that no signal would come and nothing would be asked.
    dates->setCurrentIndex(0);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/14/2026"));
}

TEST_P(LinesScreenTest, WebButtonByStyleSeasonTextAndVig)
{
    // Two days before the season's game on June 12, so that game is still ahead when the season
    // opens.
    FixedClock season2008{QDateTime(QDate(2008, 6, 10), QTime(12, 0))};
    exec(QStringLiteral("UPDATE Manager SET ApplyVig = 1"));
    // The installed book has the sport already.
    const int sport = Platform::Command(db())
                          .ExecuteScalar(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = 'MLB Baseball'"), {})
                          .toInt();
    // A missing sport gives a null value, which toInt() turns into 0; everything after this needs
    // the real id.
    ASSERT_GT(sport, 0);
    const int mlb = book().Season().Sport(sport).Year(2008).Dates(QDate(2008, 4, 1), QDate(2008, 10, 1)).Add();
    book().Line().Game(book().Game().Season(mlb).On(QDate(2008, 6, 12)).Add()).Add();
    // Runs after the game is added, since the update reaches only rows already in the table.
    exec(QStringLiteral("UPDATE Schedule SET Web = 1 WHERE SeasonID = ?"), {mlb});
    const int futures = book().Season().Futures().Add();
    book().Game().Season(futures).On(QDate(2008, 6, 12)).Proposition(book().Team().Add(), QStringLiteral("5/1")).Add();
    // The futures event is marked as well, so a disabled Web button there is due to the kind of
    // season and not to a missing mark.
    exec(QStringLiteral("UPDATE Schedule SET Web = 1 WHERE SeasonID = ?"), {futures});
    {
        auto window = openScreen();
        QToolButton *web = window->ToolButton(QStringLiteral("Web"));
        choose(*window, mlb);
        ASSERT_EQ(box(*window, "cboData_0")->currentText(), QStringLiteral("2008 MLB Baseball"));
        ASSERT_TRUE(web->isEnabled());
        // The button splits into a click part and a menu arrow, and the menu offers lines alone or
        // lines with vig.
        EXPECT_EQ(web->popupMode(), QToolButton::MenuButtonPopup);
        EXPECT_NE(web->menu(), nullptr);
        EXPECT_TRUE(window->MenuEntry(QStringLiteral("DownloadLinesOnly"))->isVisible());
        EXPECT_TRUE(window->MenuEntry(QStringLiteral("DownloadLinesVig"))->isVisible());

        choose(*window, futures); // a futures season never downloads
        EXPECT_FALSE(web->isEnabled());
        EXPECT_FALSE(window->ToolButton(QStringLiteral("Import"))->isEnabled());
    }
    // The same season named in small letters: a plain button.
    exec(QStringLiteral("UPDATE Sport SET Sport = 'mlb baseball' WHERE SportID = ?"), {sport});
    {
        // The window of the block above is gone by now, and this new one reads the renamed sport.
        auto window = openScreen();
        QToolButton *web = window->ToolButton(QStringLiteral("Web"));
        choose(*window, mlb);
        ASSERT_EQ(box(*window, "cboData_0")->currentText(), QStringLiteral("2008 mlb baseball"));
        ASSERT_TRUE(web->isEnabled());
        // The season's text is compared with its case: "2008 mlb baseball" still allows the
        // download but gets no menu.
        EXPECT_EQ(web->menu(), nullptr);
        EXPECT_EQ(web->popupMode(), QToolButton::DelayedPopup);
        EXPECT_FALSE(window->MenuEntry(QStringLiteral("DownloadLinesVig"))->isVisible());
    }
    // Without vig: plain again.
    exec(QStringLiteral("UPDATE Sport SET Sport = 'MLB Baseball' WHERE SportID = ?"), {sport});
    // The sport has its capitals back, so the vig setting is the only thing left that can take the
    // menu away.
    exec(QStringLiteral("UPDATE Manager SET ApplyVig = 0"));
    auto window = openScreen();
    choose(*window, mlb);
    ASSERT_TRUE(window->ToolButton(QStringLiteral("Web"))->isEnabled());
    EXPECT_EQ(window->ToolButton(QStringLiteral("Web"))->menu(), nullptr);
}

TEST_P(LinesScreenTest, CalendarPicksAWeekOrSaysNoGames)
{
    const int weeks = book().Season().ByWeeks().Add();
    // Week 1 has its game on December 15 and week 2 on December 22, so the season opens on week 1.
    book().Line().Game(book().Game().Season(weeks).Week(1).On(kToday.addDays(1)).Add()).Add();
    book().Line().Game(book().Game().Season(weeks).Week(2).On(kToday.addDays(8)).Add()).Add();
    const int futures = book().Season().Futures().Add();
    book().Game().Season(futures).On(kToday.addDays(1)).Proposition(book().Team().Add(), QStringLiteral("5/1")).Add();
    auto window = openScreen();
    choose(*window, weeks);
    ASSERT_EQ(window->sDateOrWeek, QStringLiteral("Week 1"));

    window->cmdGameDate_Click();
    EXPECT_TRUE(window->Calendar().isVisibleTo(window.get()));
    EXPECT_EQ(window->Calendar().selectedDate(), kToday); // a weeks season opens on today

    // The 22nd is a day with a game, so the click is turned into that game's week. The calendar
    // closes, and as no line was edited there is no save question.
    window->mvGameDate_DateClick(kToday.addDays(8));
    EXPECT_FALSE(window->Calendar().isVisibleTo(window.get()));
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("Week 2"));
    EXPECT_TRUE(prompts.empty());

    prompts.Answer(MsgBox::OK);
    // December 19 lies between the two weeks' games. Only a day with a game counts, not the
    // nearest week, so the notice comes up and week 2 stays chosen.
    window->mvGameDate_DateClick(kToday.addDays(5));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Games Found"));
    // Only the start is compared, as the rest of the text depends on the day clicked.
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("No games scheduled on ")));
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("Week 2"));

    choose(*window, futures);
    // Empties the record so that the count of 1 below means the futures notice alone.
    prompts.clear();
    prompts.Answer(MsgBox::OK);
    window->mvGameDate_DateClick(kToday.addDays(20));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Events Found"));
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("No events scheduled on ")));
}

TEST_P(LinesScreenTest, StatusPromptKeepsTheCountWhileAJobRuns)
{
    const int season = seasonWithGamesOn({kToday, kToday});
    auto window = openScreen();
    choose(*window, season);
    window->ShowStatusPrompt(QStringLiteral("  Saving lines. Please wait...  "));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("  Saving lines. Please wait...  "));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("GameCount")), QStringLiteral("  Games Scheduled: 2  "));
    // Blank text does not clear the panel: it brings back the standing prompt for the page.
    window->ShowStatusPrompt(QStringLiteral("   "));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update lines."));
}

TEST_P(LinesScreenTest, TypedEntriesReachTheirRecordsAndSave)
{
    const int season = book().Season().Add();
    // The times put the game with a line in the first row and the one without in the second, which
    // the row numbers below rely on.
    const int withLine = book().Game().Season(season).On(kToday).At(QStringLiteral("01:00 PM")).Add();
    book().Line().Game(withLine).Add();
    book().Game().Season(season).On(kToday).At(QStringLiteral("04:00 PM")).Add(); // no line yet
    auto window = openScreen();
    choose(*window, season);
    ASSERT_EQ(window->iRowsOnPage, 2);
    Platform::XBLines *first = window->LinesRow(1);
    EXPECT_GT(first->LinesOddsID(), 0);
    EXPECT_EQ(window->LinesRow(2)->LinesOddsID(), -99); // the collection's key of a game without a line

    first->Cell(QStringLiteral("MoneyLineAway"))->setText(QStringLiteral("+200"));
    // setText() alone only fills the cell. Validation, which normally follows the user's leaving
    // it, carries the value to the record.
    first->ValidateEntry();
    // Item() is given a text key here, the line's id, whereas a number as in Item(1) picks by
    // position.
    EXPECT_EQ(window->oLinesOdds().Item(QString::number(first->LinesOddsID()))->Text(QStringLiteral("MoneyLineAway")),
              QStringLiteral("+200"));
    window->SaveLines();
    // A failed save would leave a message here, so an empty list means it went through.
    EXPECT_TRUE(messages.isEmpty());
    // Reads the table itself rather than the screen's records. The full game may be stored with
    // period 0 or with none, and COALESCE accepts both; the comparison trims in case the column
    // pads its text.
    const QVariant stored = Platform::Command(db()).ExecuteScalar(
        QStringLiteral("SELECT MoneyLineAway FROM LinesOdds WHERE ScheduleID = ? AND COALESCE(Period, 0) = 0"), QVariantList{withLine});
    EXPECT_EQ(stored.toString().trimmed(), QStringLiteral("+200"));
}

TEST_P(LinesScreenTest, ClosingWithAFailedSaveStaysOpen)
{
    const int season = seasonWithGamesOn({kToday});
    auto window = openScreen();
    // Shown for real, since a window never shown could not prove that it stayed open.
    window->show();
    choose(*window, season);
    window->oLinesOdds().Item(1)->Fields().Item(QStringLiteral("MoneyLineAway"))->SetValue(QStringLiteral("abc"));
    prompts.Answer(MsgBox::Yes);
    // close() returns false when the window refuses, here because the user said Yes to saving and
    // the save failed. The edit is still pending, so the next close asks again, and No lets it go
    // through.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->bCheckChanges);
    prompts.Answer(MsgBox::No);
    EXPECT_TRUE(window->close());
}

} // namespace

// Runs each test above once for every database backend; a TEST_P that is not instantiated does not
// run.
CORBALT_INSTANTIATE_BACKENDS(LinesScreenTest);
