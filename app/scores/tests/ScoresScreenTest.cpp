// The scores screen on a small book: the page arithmetic, what a season and a date load (with the
// first-half games of the full game only), paging and a period past the last page, refreshing,
// the postponed, not-a-regulation-game and winner marks writing into the records, "Event
// Postponed", and the wheel and scroll bounds.

#include "app/scores/ScoresLayout.h"
#include "app/scores/frmScores.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/Navigation.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/CField.h"
#include "common/Variant.h"
#include "common/widgets/Twips.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/pickcontrols/XBLinesScore.h"
#include "platform/pickcontrols/XBOddsScore.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "app/scores/tests/ScoresFixture.h"
#include "testing/QuietNavigation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Scores;
using namespace Corbalt::Testing;

namespace {

// openScreen never shows its window, so isVisible() would be false for every control. isVisibleTo
// asks instead whether the control would appear if the window did. A name that finds no widget
// also counts as not shown.
bool shown(QWidget &window, const char *name)
{
    QWidget *widget = window.findChild<QWidget *>(QLatin1String(name));
    return widget && widget->isVisibleTo(&window);
}

// A field the record lacks gives an invalid QVariant, which ScoreFlag reads as 0, so a check for a
// flag of 0 cannot tell a missing field from a cleared one.
QVariant fieldOf(CFields &fields, const char *name)
{
    const CField *field = fields.Item(QLatin1String(name));
    return field ? field->Value() : QVariant();
}

} // namespace

// SetPageNavigation works from the row count it is given and iFirstRow, so this test needs no
// database and no loaded season, just a screen made from an empty context.
TEST(ScoresPagingTest, PageNavigationByCountAndFirstRow)
{
    PromptRecorder prompts;
    frmScores window(ScoresContext{});
    struct Case
    {
        int first, count, last;
        // One digit for each control in the order given, 1 for shown. On the first of several
        // pages "01101" shows the plain Previous label, the Next link and the page label; a middle
        // page has both links, "10101".
        const char *tags; // hlPrev lblPrev hlNext lblNext lblPage
        const char *caption;
    };
    // A page holds 35 rows, so pages start at 1, 36 and 71. The last row is the smaller of first +
    // 34 and the count: from 36 with 71 rows it is 70, and page 3 then holds row 71 alone. The
    // counts sit on both sides of each page boundary, where an error of one would show.
    const Case cases[] = {
        {1, 0, 0, "00000", nullptr},
        {1, 1, 1, "00000", nullptr},
        {1, 35, 35, "00000", nullptr},
        {1, 36, 35, "01101", "Page 1 of 2"},
        {1, 70, 35, "01101", "Page 1 of 2"},
        {1, 71, 35, "01101", "Page 1 of 3"},
        {36, 36, 36, "10011", "Page 2 of 2"},
        {36, 70, 70, "10011", "Page 2 of 2"},
        {36, 71, 70, "10101", "Page 2 of 3"},
        {71, 71, 71, "10011", "Page 3 of 3"},
    };
    // iFirstRow must be set before the call, since both the tags and the returned last row depend
    // on it. Single-page cases carry no caption, because the call does not touch the caption then.
    for (const Case &c : cases) {
        window.iFirstRow = c.first;
        EXPECT_EQ(window.SetPageNavigation(c.count), c.last) << c.first << " of " << c.count;
        EXPECT_EQ(window.PageTags(0), QLatin1String(c.tags)) << c.first << " of " << c.count;
        if (c.caption)
            EXPECT_EQ(window.PageCaption(0), QLatin1String(c.caption)) << c.first << " of " << c.count;
    }
    // A single page leaves the caption as it was.
    window.iFirstRow = 1;
    window.SetPageNavigation(71);
    window.SetPageNavigation(3);
    EXPECT_EQ(window.PageCaption(0), QStringLiteral("Page 1 of 3"));
}

// Adds nothing to the fixture. It gives the TEST_P cases a suite name of their own, which the last
// line of the file instantiates.
class ScoresScreenTest : public ScoresFixture
{
};

// A season exists but none is chosen for the user: the box stays at -1 and iBoard at -99, the
// value for no board. The commands that need a season are disabled until then.
TEST_P(ScoresScreenTest, OpensWaitingForASeason)
{
    book().Season().Add();
    auto window = openScreen();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Final Scores"));
    EXPECT_EQ(window->iBoard, -99);
    EXPECT_EQ(box(*window, "cboData_0")->currentIndex(), -1);
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Select a season."));
    EXPECT_FALSE(window->StatusBar().PanelVisible(QStringLiteral("GameCount")));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Date")), QStringLiteral("  December 14, 2026  "));
    EXPECT_FALSE(window->ToolButton(QStringLiteral("FindTeam"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Web"))->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Find"))->isEnabled()); // no payouts screen yet
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
    EXPECT_EQ(window->PicOutterWidth(0), 7490);
}

// With no dates to load, the "no schedule" label has to replace the loading label, and
// bTrackChanges must stay off because there is no record to track.
TEST_P(ScoresScreenTest, SeasonWithoutGamesShowsNoSchedule)
{
    const int empty = book().Season().Add();
    auto window = openScreen();
    choose(*window, empty);
    EXPECT_EQ(box(*window, "cboData_1")->count(), 0);
    EXPECT_TRUE(shown(*window, "lblNoSchedule_0"));
    EXPECT_FALSE(shown(*window, "lblLoadingSchedule_0"));
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
    EXPECT_FALSE(window->bTrackChanges);
}

// The "(1H)" game is a separate game in the schedule, while the half's score of Alpha at Bravo is
// a period record under the full game. Both carry 10 to 7, so the checks on ScheduleID are what
// prove which of the two a row shows.
TEST_P(ScoresScreenTest, FirstHalfGameShowsOnTheFullGameOnly)
{
    const int season = book().Season().Halves().Add();
    const int played = book().Game().Season(season).Teams(QStringLiteral("Alpha"), QStringLiteral("Bravo")).On(kToday).Score(21, 17).Add();
    book().Game().Season(season).Teams(QStringLiteral("(1H) Alpha"), QStringLiteral("(1H) Bravo")).On(kToday).Score(10, 7).Add();
    const int unscored = book().Game().Season(season).Teams(QStringLiteral("Charlie"), QStringLiteral("Delta")).On(kToday).Add();
    book().PeriodScore().Game(played).Period(1).Score(10, 7).Add();
    auto window = openScreen();

    choose(*window, season);
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/14/2026"));
    EXPECT_EQ(window->iBoard, 0);
    EXPECT_TRUE(window->bTrackChanges);
    EXPECT_TRUE(window->bBoardLoaded);
    ASSERT_EQ(window->RowsOnPage(), 3);
    EXPECT_EQ(window->LinesRow(1)->Text(QStringLiteral("AwayTeam")), QStringLiteral("(1H) Alpha"));
    EXPECT_EQ(window->LinesRow(2)->ScheduleID(), played);
    EXPECT_EQ(window->LinesRow(2)->AwayScore(), QStringLiteral("21"));
    EXPECT_EQ(window->LinesRow(2)->Text(QStringLiteral("GameDate")), QStringLiteral("12/14/2026"));
    EXPECT_EQ(window->LinesRow(2)->Text(QStringLiteral("GameTime")), QStringLiteral("07:30 PM"));
    // Row colours alternate by the game's position in the list: odd positions are white, even ones
    // grey.
    EXPECT_EQ(window->LinesRow(1)->BackColor(), 0xFFFFFF);
    EXPECT_EQ(window->LinesRow(2)->BackColor(), 0xE0E0E0);
    EXPECT_TRUE(shown(*window, "cboPeriod"));
    EXPECT_TRUE(shown(*window, "lblMessage"));
    EXPECT_FALSE(shown(*window, "cmdPushToFull"));
    EXPECT_FALSE(window->LinesRow(2)->AllowNotRegGame()); // not an MLB season
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("GameCount")), QStringLiteral("  Games Scheduled: 3  "));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update scores."));

    // Period 1 leaves out the "(1H)" game, so three rows become two and Alpha at Bravo moves from
    // row 2 to row 1. Its score now comes from the period record, 10 to 7 in place of 21 to 17.
    choosePeriod(*window, 1);
    EXPECT_EQ(window->iPeriod, 1);
    ASSERT_EQ(window->RowsOnPage(), 2);
    EXPECT_EQ(window->LinesRow(1)->ScheduleID(), played);
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("10"));
    EXPECT_EQ(window->LinesRow(1)->HomeScore(), QStringLiteral("7"));
    // A game without a stored half shows empty scores and no marks.
    EXPECT_EQ(window->LinesRow(2)->ScheduleID(), unscored);
    EXPECT_EQ(window->LinesRow(2)->AwayScore(), QString());
    EXPECT_EQ(window->LinesRow(2)->Postponed(), 0);
    // The third row the full game used is hidden and holds no game.
    EXPECT_FALSE(window->LinesRow(3)->isVisibleTo(window.get()));
    EXPECT_EQ(window->LinesRow(3)->ScheduleID(), -9999);
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("GameCount")), QStringLiteral("  Games Scheduled: 2  "));

    // Choosing the date again resets the period to the full game.
    QComboBox *dates = box(*window, "cboData_1");
    // The season has one date, which is already selected, and a combo box signals only a real
    // change of index. Going through -1 makes choosing index 0 a change again.
    dates->setCurrentIndex(-1);
    dates->setCurrentIndex(0);
    EXPECT_EQ(window->iPeriod, 0);
    EXPECT_EQ(box(*window, "cboPeriod")->currentText(), QStringLiteral("Full Game"));
    EXPECT_EQ(window->RowsOnPage(), 3);
}

TEST_P(ScoresScreenTest, PushToFullGameShowsForItsBookCodesOnTheFirstHalf)
{
    CAppConfig config;
    config.SetActiveConnection(db());
    config.TakeReadMark();
    // The code is stored before the screen opens so that Form_Load finds it. It is written in
    // lower case to show that sBookCode holds it in capitals.
    ASSERT_TRUE(config.SaveValue(QStringLiteral("CorbaltCode"), QStringLiteral("kt")));
    const int season = book().Season().Halves().Add();
    games(season, 1);
    auto window = openScreen();
    EXPECT_EQ(window->sBookCode, QStringLiteral("KT"));
    choose(*window, season);
    // The book code alone is not enough: the button also needs the first half selected, and it
    // goes away again with the full game.
    EXPECT_FALSE(shown(*window, "cmdPushToFull"));
    choosePeriod(*window, 1);
    EXPECT_TRUE(shown(*window, "cmdPushToFull"));
    choosePeriod(*window, 0);
    EXPECT_FALSE(shown(*window, "cmdPushToFull"));
}

// The 35 plain games and the one "(1H)" game make 36 rows, one more than a page holds. Leaving out
// the "(1H)" game for period 1 removes exactly the row that made page 2 necessary.
TEST_P(ScoresScreenTest, PeriodChangePastTheEndGoesBackToTheLastPage)
{
    const int season = book().Season().Halves().Add();
    games(season, 35);
    book().Game().Season(season).Teams(QStringLiteral("(1H) Away 01"), QStringLiteral("(1H) Home 01")).On(kToday).Add();
    auto window = openScreen();
    choose(*window, season);
    EXPECT_EQ(window->RowsOnPage(), 35);
    EXPECT_EQ(window->PageTags(0), QStringLiteral("01101"));
    EXPECT_EQ(window->PageCaption(0), QStringLiteral("Page 1 of 2"));
    EXPECT_TRUE(shown(*window, "hlNext_0"));
    EXPECT_TRUE(shown(*window, "lblPrev_0"));

    // The argument is the board, 0 for games. Page 2 starts at 36 and also ends there, so
    // iFirstRow and iLastRow are equal.
    window->hlNext_Click(0);
    EXPECT_EQ(window->iFirstRow, 36);
    EXPECT_EQ(window->iLastRow, 36);
    EXPECT_EQ(window->RowsOnPage(), 1);
    EXPECT_EQ(window->PageTags(0), QStringLiteral("10011"));
    EXPECT_EQ(window->PageCaption(0), QStringLiteral("Page 2 of 2"));
    EXPECT_EQ(window->LinesRow(1)->BackColor(), 0xE0E0E0); // position 36 is even

    // The first half has 35 games: page 2 would be empty, so page 1 shows.
    choosePeriod(*window, 1);
    EXPECT_EQ(window->iFirstRow, 1);
    EXPECT_EQ(window->RowsOnPage(), 35);
    EXPECT_EQ(window->PageTags(0), QStringLiteral("00000"));
    EXPECT_FALSE(shown(*window, "hlPrev_0"));
    EXPECT_FALSE(shown(*window, "lblPage_0"));
    EXPECT_FALSE(shown(*window, "lblNoSchedule_0"));
}

TEST_P(ScoresScreenTest, RefreshAfterPagingToAShorterPageWritesOnlyTheShownRows)
{
    const int season = book().Season().Add();
    const QList<int> ids = games(season, 36);
    auto window = openScreen();
    choose(*window, season);
    // Row 2 is remembered because the next page uses row 1 alone. Row controls are reused from
    // page to page, and a hidden one keeps its old text while its ScheduleID becomes -9999.
    const QString shownBefore = window->LinesRow(2)->AwayScore();
    window->hlNext_Click(0);
    ASSERT_EQ(window->RowsOnPage(), 1);
    EXPECT_EQ(window->LinesRow(1)->ScheduleID(), ids.at(35));
    EXPECT_FALSE(window->LinesRow(2)->isVisibleTo(window.get()));
    EXPECT_EQ(window->LinesRow(2)->ScheduleID(), -9999);

    // Scores arrive in the records (as a download brings them) for a game of each page.
    gameFields(*window, ids.at(1)).Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("3"));
    gameFields(*window, ids.at(35)).Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("28"));
    gameFields(*window, ids.at(35)).Item(QStringLiteral("IgnoreWeb"))->SetValue(1);
    window->RefreshLinesScores();
    EXPECT_EQ(window->LinesRow(1)->AwayScore(), QStringLiteral("28"));
    EXPECT_EQ(window->LinesRow(1)->IgnoreWeb(), 1);
    EXPECT_EQ(window->LinesRow(2)->AwayScore(), shownBefore);
    EXPECT_FALSE(window->LinesRow(2)->isVisibleTo(window.get()));
    EXPECT_FALSE(loading);

    // Back on page 1 the rows show the records as they are now.
    window->hlPrev_Click(0);
    EXPECT_EQ(window->RowsOnPage(), 35);
    EXPECT_EQ(window->LinesRow(2)->AwayScore(), QStringLiteral("3"));

    // A refresh that reads again shows what is stored.
    window->bBoardLoaded = false;
    window->RefreshLinesScores();
    EXPECT_EQ(window->LinesRow(2)->AwayScore(), QString());
}

// The season has to be MLB for the not-regulation mark to mean anything on the row. The game
// starts with both scores and that mark, so all three can be seen to go.
TEST_P(ScoresScreenTest, PostponedOnTheFullGameClearsItsScoresAndMark)
{
    const int season = book().Season().Sport(SmallBookKeys::kMLB).Add();
    const int game = book().Game().Season(season).On(kToday).Score(21, 17).NotRegular().Add();
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLinesScore *row = window->LinesRow(1);
    ASSERT_EQ(row->ScheduleID(), game);
    EXPECT_EQ(row->NotRegGame(), 1);

    // click() sends the same signals as a user's click, and those carry the mark from the row into
    // the record. The cleared fields become Null, not 0, so the game reads as having no score.
    mark(row, "Postponed")->click();
    CFields &record = gameFields(*window, game);
    EXPECT_EQ(ScoreFlag(fieldOf(record, "Postponed")), 1);
    EXPECT_TRUE(Variant::IsNull(fieldOf(record, "AwayScore")));
    EXPECT_TRUE(Variant::IsNull(fieldOf(record, "HomeScore")));
    EXPECT_TRUE(Variant::IsNull(fieldOf(record, "NotRegGame")));
    window->bTrackChanges = false; // asked as a question only: no offer to save
    EXPECT_TRUE(window->oSchedules().DataChanged());
    window->bTrackChanges = true;

    // Unchecking brings no score back.
    mark(row, "Postponed")->click();
    EXPECT_EQ(ScoreFlag(fieldOf(record, "Postponed")), 0);
    EXPECT_TRUE(Variant::IsNull(fieldOf(record, "AwayScore")));
}

// The full game and its first half both hold scores, kept in different records. Postponing the
// half must clear the 10 and 7 and leave the 21 and the full game's own mark as they were.
TEST_P(ScoresScreenTest, PostponedOnAPeriodTouchesOnlyThatPeriod)
{
    const int season = book().Season().Halves().Add();
    const int game = book().Game().Season(season).On(kToday).Score(21, 17).Add();
    book().PeriodScore().Game(game).Period(1).Score(10, 7).Add();
    auto window = openScreen();
    choose(*window, season);
    choosePeriod(*window, 1);
    mark(window->LinesRow(1), "Postponed")->click();
    CFields &half = periodFields(*window, game, 1);
    EXPECT_EQ(ScoreFlag(fieldOf(half, "Postponed")), 1);
    EXPECT_TRUE(Variant::IsNull(fieldOf(half, "AwayScore")));
    EXPECT_TRUE(Variant::IsNull(fieldOf(half, "HomeScore")));
    CFields &full = gameFields(*window, game);
    EXPECT_EQ(Variant::Text(fieldOf(full, "AwayScore")), QStringLiteral("21"));
    EXPECT_EQ(ScoreFlag(fieldOf(full, "Postponed")), 0);
}

TEST_P(ScoresScreenTest, NotRegulationMarkOnMlbFullGamesClearsPostponed)
{
    const int mlb = book().Season().Sport(SmallBookKeys::kMLB).Halves().Add();
    const int game = book().Game().Season(mlb).On(kToday).Postponed().Add();
    const int nfl = book().Season().Add();
    games(nfl, 1);
    auto window = openScreen();
    choose(*window, mlb);
    Platform::XBLinesScore *row = window->LinesRow(1);
    EXPECT_TRUE(row->AllowNotRegGame());
    EXPECT_TRUE(mark(row, "NotRegGame")->isVisibleTo(row));

    // The two marks exclude each other: postponing clears this one, and setting this one clears
    // postponed to Null.
    mark(row, "NotRegGame")->click();
    CFields &record = gameFields(*window, game);
    EXPECT_EQ(ScoreFlag(fieldOf(record, "NotRegGame")), 1);
    EXPECT_TRUE(Variant::IsNull(fieldOf(record, "Postponed")));
    // Unmarking writes 0 and leaves postponed alone.
    record.Item(QStringLiteral("Postponed"))->SetValue(1);
    mark(row, "NotRegGame")->click();
    EXPECT_EQ(ScoreFlag(fieldOf(record, "NotRegGame")), 0);
    EXPECT_EQ(ScoreFlag(fieldOf(record, "Postponed")), 1);

    // The same MLB game loses the mark as soon as a period is chosen, and the box is hidden as
    // well as disallowed.
    choosePeriod(*window, 1);
    EXPECT_FALSE(window->LinesRow(1)->AllowNotRegGame());
    EXPECT_FALSE(mark(window->LinesRow(1), "NotRegGame")->isVisibleTo(window->LinesRow(1)));

    choose(*window, nfl);
    EXPECT_FALSE(window->LinesRow(1)->AllowNotRegGame());
}

TEST_P(ScoresScreenTest, ScoresReachTheRecordAndGuardsKeepMarksOut)
{
    const int season = book().Season().Halves().Add();
    const QList<int> ids = games(season, 2);
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLinesScore *row = window->LinesRow(1);
    // Text in a cell does not reach the record by itself. xbLinesScore_Validate, given the row
    // number, hands it over; CommitAllEntries further down does so without naming a row.
    row->Cell(QStringLiteral("AwayScore"))->setText(QStringLiteral("24"));
    window->xbLinesScore_Validate(1);
    EXPECT_EQ(Variant::Text(fieldOf(gameFields(*window, ids.at(0)), "AwayScore")), QStringLiteral("24"));

    // While the screen fills controls a mark writes nothing; a score still does.
    loading = true;
    mark(row, "IgnoreWeb")->click();
    row->Cell(QStringLiteral("HomeScore"))->setText(QStringLiteral("20"));
    window->CommitAllEntries();
    loading = false;
    EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, ids.at(0)), "IgnoreWeb")), 0);
    EXPECT_EQ(Variant::Text(fieldOf(gameFields(*window, ids.at(0)), "HomeScore")), QStringLiteral("20"));

    // A row that holds no game changes nothing.
    row->SetScheduleID(-9999);
    mark(row, "Postponed")->click();
    EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, ids.at(0)), "Postponed")), 0);
    EXPECT_TRUE(prompts.empty());
}

// There are 36 propositions, so the last falls on page 2 and the two winners marked here are never
// on screen together. Clearing the earlier winner therefore has to work on the records, not on the
// visible rows.
TEST_P(ScoresScreenTest, OneWinnerAcrossTwoPages)
{
    const int season = book().Season().Futures().Add();
    QList<int> ids;
    for (int n = 1; n <= 36; ++n)
        ids << book().Game().Season(season).On(kToday).Proposition(book().Team().Name(QStringLiteral("Entity %1").arg(n, 2, 10, QLatin1Char('0'))).Add(), QStringLiteral("5/1")).Add();
    auto window = openScreen();
    choose(*window, season);
    EXPECT_EQ(window->iBoard, 1);
    EXPECT_TRUE(shown(*window, "fraOdds"));
    EXPECT_TRUE(shown(*window, "chkOddsPostponed"));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Event Date:"));
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Select winner."));
    ASSERT_EQ(window->RowsOnPage(), 35);
    EXPECT_EQ(window->OddsRow(1)->ScheduleID(), ids.at(0));

    mark(window->OddsRow(1), "PropWinner")->click();
    EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, ids.at(0)), "PropWinner")), 1);

    window->hlNext_Click(1);
    ASSERT_EQ(window->OddsRow(1)->ScheduleID(), ids.at(35));
    mark(window->OddsRow(1), "PropWinner")->click();
    // ScoreFlag gives 0 or 1, so the sum is the number of winners in the whole event. The check
    // after it makes sure that the one left is the latest choice.
    int winners = 0;
    for (int id : ids)
        winners += ScoreFlag(fieldOf(gameFields(*window, id), "PropWinner"));
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, ids.at(35)), "PropWinner")), 1);

    // Paging back fills row 1 from its record again, so the box must show the mark that was
    // cleared while the row was off screen.
    window->hlPrev_Click(1);
    EXPECT_EQ(window->OddsRow(1)->PropWinner(), 0);

    // Unmarking leaves no winner.
    window->hlNext_Click(1);
    mark(window->OddsRow(1), "PropWinner")->click();
    EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, ids.at(35)), "PropWinner")), 0);
}

TEST_P(ScoresScreenTest, EventPostponedFromTheLoadPostponesEveryProposition)
{
    const int season = book().Season().Futures().Add();
    QList<int> ids;
    for (const char *name : {"Chiefs", "Bills", "Eagles"})
        ids << book().Game().Season(season).On(kToday).Proposition(book().Team().Name(QLatin1String(name)).Add(), QStringLiteral("5/1")).Add();
    // The marks are stored before the screen opens, so it meets them while loading and not through
    // a click. One postponed proposition of three is enough to check the event box, which then
    // postpones the other two and drops the winner.
    exec(QStringLiteral("UPDATE Schedule SET Postponed = 1 WHERE ScheduleID = ?"), {ids.at(1)});
    exec(QStringLiteral("UPDATE Schedule SET PropWinner = 1 WHERE ScheduleID = ?"), {ids.at(2)});
    auto window = openScreen();
    choose(*window, season);
    EXPECT_TRUE(window->EventPostponed().isChecked());
    for (int id : ids) {
        EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, id), "Postponed")), 1) << id;
        EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, id), "PropWinner")), 0) << id;
    }
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(window->OddsRow(r)->Postponed(), 1) << r;

    // Clearing the box restores every proposition and leaves the winners cleared.
    window->EventPostponed().click();
    for (int id : ids) {
        EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, id), "Postponed")), 0) << id;
        EXPECT_EQ(ScoreFlag(fieldOf(gameFields(*window, id), "PropWinner")), 0) << id;
    }
    EXPECT_FALSE(loading);
}

// Twenty rows of 810 make 16200 twips, more than the 10000 twips the fixture gives the whole
// window, so a bar is certain. The exact visible height depends on the screen's other controls, so
// the expected maximum is worked out from PicOutterHeight.
TEST_P(ScoresScreenTest, WheelAndScrollStayWithinThePage)
{
    const int season = book().Season().Add();
    games(season, 20);
    const int small = book().Season().Add();
    games(small, 2);
    auto window = openScreen();
    choose(*window, season);
    ASSERT_LT(window->iVisibleRows, 20);
    Controls::WinScroll &bar = window->ScrollBar();
    ASSERT_TRUE(bar.Visible());
    EXPECT_EQ(bar.Max(), 20 * 810 - window->PicOutterHeight(0));
    // The event goes directly to the rows of the games board, so the window need not be shown or
    // have the focus. Qt reports one notch of a wheel as 120, negative when turned toward the
    // user. sendEvent returns after the event is handled, so the bar can be read at once.
    const auto turn = [&window](int rotation) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, rotation), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&window->BoardRows(0), &wheel);
    };
    bar.SetValue(0);
    turn(-120);
    EXPECT_EQ(bar.Value(), 810);
    // The inner area moves opposite to the bar: a bar value of 810 puts its top at -810.
    EXPECT_EQ(window->PicInnerTop(0), -810);
    // Thirty steps of 810 come to 24300, past the end of 16200 whatever the visible height is. The
    // last step is therefore cut short at the maximum, and the turns back likewise stop at 0.
    for (int n = 0; n < 30; ++n)
        turn(-120);
    EXPECT_EQ(bar.Value(), bar.Max());
    EXPECT_EQ(window->PicInnerTop(0), -bar.Max());
    for (int n = 0; n < 30; ++n)
        turn(120);
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(window->PicInnerTop(0), 0);

    // A page that fits: no bar, and the wheel moves nothing.
    choose(*window, small);
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(window->PicOutterHeight(0), 2 * 810);
    const int top = window->PicInnerTop(0);
    turn(-120);
    EXPECT_EQ(window->PicInnerTop(0), top);
}


namespace {

// Opens no window: it records what the scores screen asks of it.
class RecordingNavigation final : public Testing::QuietNavigation
{
public:
    // Answering true for Payouts is what enables the Find button, which stays disabled in the
    // tests that give the context no navigation.
    bool CanShowScreen(Screen screen) const override { return screen == Screen::Payouts; }
    // Runs setUp at once on a plain widget, so what the caller sets on the payouts screen can be
    // read back. onClosed is kept, not called, which lets the test decide when that screen closes.
    // Returning true tells the caller that the screen opened.
    bool ShowScreen(Screen screen, ScreenSetUp setUp, std::function<void()> onClosed) override
    {
        shown.append(screen);
        if (setUp)
            setUp(payouts);
        closed = std::move(onClosed);
        return true;
    }

    QList<Screen> shown;
    QWidget payouts;
    // Empty until ShowScreen has been called, so a test must check that a screen was asked for
    // before calling it.
    std::function<void()> closed;
};

} // namespace

TEST_P(ScoresScreenTest, KeysRunTheirCommandsOnlyWhileAllowed)
{
    const int season = book().Season().Add();
    games(season, 1);
    QList<int> help;
    ScoresContext context;
    context.connection = db();
    context.loading = &loading;
    context.showHelp = [&help](int id) { help << id; };
    context.showMessage = [this](const QString &caption, const QString &text, int width) {
        messages.append({caption, text, width});
    };
    frmScores window(std::move(context));
    window.Form_Load();
    // Unlike openScreen, this test shows the window, since focus, typed keys and shortcuts depend
    // on it.
    window.show();
    QWidget *seasons = box(window, "cboData_0");

    // Without a season Enter saves nothing; the disabled buttons' shortcuts do nothing.
    QTest::keyClick(seasons, Qt::Key_Return);
    // These shortcuts belong to buttons that are disabled while no season is chosen. Ctrl+H after
    // them does work, which shows that keys reach the window at all.
    for (Qt::Key key : {Qt::Key_Y, Qt::Key_W, Qt::Key_F})
        QTest::keyClick(seasons, key, Qt::ControlModifier);
    EXPECT_TRUE(prompts.empty());
    QTest::keyClick(seasons, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(help, QList<int>{60});

    // From a score cell Enter first hands over the score being typed.
    choose(window, season);
    QLineEdit *away = window.LinesRow(1)->Cell(QStringLiteral("AwayScore"));
    // The score is typed and never committed by leaving the cell. Enter must hand it over before
    // saving, or the save would see no change and have nothing to refuse.
    away->setFocus();
    QTest::keyClicks(away, QStringLiteral("13"));
    QTest::keyClick(away, Qt::Key_Return);
    EXPECT_EQ(Variant::Text(fieldOf(window.oSchedules().Item(1)->Fields(), "AwayScore")), QStringLiteral("13"));
    // One score of two: the save refuses it and lists why.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Saving Scores"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Scores are incomplete"))) << messages.last().text.toStdString();

    // Closing offers the unsaved score; No drops it and the screen closes.
    prompts.Answer(MsgBox::No);
    QTest::keyClick(away, Qt::Key_Escape);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Information Changed"));
    EXPECT_TRUE(window.bExitRequested);
    EXPECT_FALSE(window.isVisible());
}

TEST_P(ScoresScreenTest, PayoutsNeedTheRightAndHideTheScreenUntilTheyClose)
{
    // Declared before the window, so it is destroyed after it; the context holds just a pointer to
    // it.
    RecordingNavigation navigation;
    bool allowed = false;
    QStringList denied;
    ScoresContext context;
    context.connection = db();
    context.loading = &loading;
    context.navigation = &navigation;
    // The right is asked for as one text with two function names joined by an asterisk. allowed is
    // captured by reference, so the test can grant the right later on the same screen.
    context.permissions = [&allowed](const QString &functions) {
        EXPECT_EQ(functions, QStringLiteral("Update Payments*View Only Payments"));
        return allowed;
    };
    context.showAccessDenied = [&denied](const QString &extra) { denied << extra; };
    frmScores window(std::move(context));
    window.Form_Load();
    window.show();
    // The button is enabled although the right is still refused: it depends on whether the payouts
    // screen can be shown, and the right is checked when the command runs.
    ASSERT_TRUE(window.ToolButton(QStringLiteral("Find"))->isEnabled());

    window.ShowPayouts();
    // One refusal with an empty extra text. Nothing may be asked of the navigation before the
    // right is granted.
    EXPECT_EQ(denied, QStringList{QString()});
    EXPECT_TRUE(navigation.shown.isEmpty());

    allowed = true;
    window.ToolButton(QStringLiteral("Find"))->click();
    ASSERT_EQ(navigation.shown.size(), 1);
    // The property is set through the setUp callback, before the payouts screen would appear. The
    // scores screen is hidden, not closed, and comes back when closed() runs below.
    EXPECT_TRUE(navigation.payouts.property("bCalledFromScores").toBool());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.bTrackChanges);
    navigation.closed();
    EXPECT_TRUE(window.isVisible());
}

TEST_P(ScoresScreenTest, CalendarOpensTheDateOrSaysThereAreNoGames)
{
    // The days are chosen around December 14: November 24 and December 8 for the season by dates,
    // December 24 and 31 for the one by weeks. No game falls on the 14th itself.
    const int season = book().Season().Add();
    book().Game().Season(season).On(kToday.addDays(-20)).Add();
    book().Game().Season(season).On(kToday.addDays(-6)).Add();
    const int weeks = book().Season().ByWeeks().Add();
    book().Game().Season(weeks).Week(3).On(kToday.addDays(10)).Add();
    book().Game().Season(weeks).Week(4).On(kToday.addDays(17)).Add();
    auto window = openScreen();

    // Every game lies in the past: the latest date opens.
    choose(*window, season);
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("12/08/2026"));
    window->mvGameDate_DateClick(kToday.addDays(-20));
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("11/24/2026"));
    EXPECT_TRUE(prompts.empty());
    // A day without games must leave the loaded date alone, so November 24 still shows after the
    // message.
    window->mvGameDate_DateClick(kToday);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().text, QStringLiteral("No games scheduled on 12/14/2026"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Games Found"));
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("11/24/2026"));

    // A week season: the week that holds a game on the day.
    choose(*window, weeks);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Week:"));
    // Both weeks lie ahead, so the nearer one opens. The calendar then turns a day into its week:
    // December 31 holds the game of week 4.
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("Week 3"));
    window->mvGameDate_DateClick(kToday.addDays(17));
    EXPECT_EQ(window->sDateOrWeek, QStringLiteral("Week 4"));
}

TEST_P(ScoresScreenTest, FailedSaveBeforeAnotherSeasonPutsTheBoxesBackAndLoadsNothing)
{
    const int first = book().Season().Halves().Add();
    const QList<int> ids = games(first, 1);
    const int second = book().Season().Add();
    games(second, 2, QStringLiteral("Other "));
    auto window = openScreen();
    // The save offered for the changes fails: the screen restores its choice.
    QObject::connect(&window->oSchedules(), &CSchedules::RecordChanged, window.get(), [&window] { window->RestoreSelection(); });
    choose(*window, first);
    choosePeriod(*window, 1);
    // The change is made on period 1, not the full game, so the period box also has something to
    // restore. CommitAllEntries puts it into the record, since text left in the cell would not
    // count as a change.
    window->LinesRow(1)->Cell(QStringLiteral("AwayScore"))->setText(QStringLiteral("9"));
    window->CommitAllEntries();

    // Choosing the other season finds the unsaved 9 and triggers the signal. All three boxes must
    // return to their earlier choice, and setting them back must not start a load of its own,
    // which would lose the 9.
    choose(*window, second);
    EXPECT_EQ(box(*window, "cboData_0")->currentData().toInt(), first);
    EXPECT_EQ(box(*window, "cboPeriod")->currentData().toInt(), 1);
    EXPECT_EQ(box(*window, "cboData_1")->currentText(), QStringLiteral("December 14, 2026"));
    EXPECT_EQ(window->lSeasonID, first);
    EXPECT_EQ(window->LinesRow(1)->ScheduleID(), ids.at(0));
    EXPECT_EQ(Variant::Text(fieldOf(periodFields(*window, ids.at(0), 1), "AwayScore")), QStringLiteral("9"));
    // The flags have to be back at rest once the restore is over. If bSelectionRestored or loading
    // stayed set, or bTrackChanges stayed off, the user's next choice or mark would be treated as
    // part of the restore.
    EXPECT_FALSE(window->bSelectionRestored);
    EXPECT_TRUE(window->bTrackChanges);
    EXPECT_FALSE(loading);
}

// GoogleTest runs TEST_P cases only for a suite that is instantiated. The paging test and the
// layout tests use plain TEST and do not depend on this line.
CORBALT_INSTANTIATE_BACKENDS(ScoresScreenTest);
