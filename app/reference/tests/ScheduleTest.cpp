// The seasons and schedule screen, the season and schedule item editors, and the schedule import.

#include "app/reference/frmCopy.h"
#include "app/reference/frmImport.h"
#include "app/reference/frmSchedule.h"
#include "app/reference/frmScheduleMaint.h"
#include "app/reference/frmSeasonMaint.h"
#include "app/reference/tests/ReferenceFixture.h"
#include "app/screenkit/tests/WindowChecks.h"
#include "business/webscores/CWebSchedule.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/lookup/Lookup.h"
#include "testing/LoopbackFeedServer.h"
#include "platform/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <optional>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Reference::frmImport;
using Reference::frmSchedule;
using Reference::frmScheduleMaint;
using Reference::frmSeasonMaint;
using namespace Testing::SmallBookKeys;

namespace {

// Runs the schedule screen, its season and game editors, the season copy and the import against a
// seeded database. A test adds its seasons and games through book() first, because the screen
// reads them when openScreen loads it, and then picks a season with clickSeason. Windows the
// screen would open modally are handed to the test's onModal callback, which fills them in and
// returns, after which the screen's selection and the stored rows are checked. ImportTest builds
// on the same fixture and replaces the download and the message window, so an import can end in a
// chosen result. Prompts, the deletion count and the callback are shared state that tests set up
// before the call that uses them.
class ScheduleScreenTest : public ReferenceScreenTest
{
protected:
    // Sets the hooks before Form_Load, so they are in place when the screen loads. The window
    // comes back unshown: a test that needs real visibility or focus shows it itself. The
    // callbacks hold the fixture's address, so the window must not outlive the test.
    std::unique_ptr<frmSchedule> openScreen()
    {
        auto window = std::make_unique<frmSchedule>(db());
        window->SetWagerRemover(&wagerBook);
        window->SetLoadingFlag(&loading);
        window->SetOnRecordsDeleted([this] { ++deletes; });
        // Takes the place of a modal loop. The callback runs while the screen's own method is
        // still waiting, so the test can check the state in between. If no callback is set, the
        // opened window is simply passed over.
        window->SetModalRunner([this](QWidget &opened) {
            if (onModal)
                onModal(opened);
        });
        window->Form_Load();
        return window;
    }
    // The season's row made current as a click on it would.
    static void clickSeason(frmSchedule &window, int seasonID)
    {
        const Platform::Recordset &rst = window.oSeason().rstData();
        // Recordset positions count from 1, unlike the grid rows used elsewhere in these tests,
        // which count from 0. Column 0 holds the season's key.
        for (int position = 1; position <= rst.RecordCount(); ++position) {
            if (rst.ValueAt(position, 0).toInt() == seasonID) {
                window.grdSeasons()->SetBookmark(position);
                return;
            }
        }
        // FAIL records the failure but returns only from this helper, so the calling test goes on
        // with whatever season was current.
        FAIL() << "no row of season " << seasonID;
    }
    // The visible columns of a grid with their widths in twips.
    static QStringList shownColumns(const Platform::DataGrid &grid)
    {
        QStringList shown;
        // Only the hidden flag leaves a column out. A visible column of width 0 is still listed,
        // which is why "IgnoreWeb 0" and "NotRegGame 0" appear in the expected layouts.
        for (const Platform::GridColumn &column : grid.Layout().columns)
            if (!column.hidden)
                shown << QStringLiteral("%1 %2").arg(column.caption).arg(column.widthTwips);
        return shown;
    }
    // Returns the keys in the recordset's current order, so comparing them checks the sort as well
    // as which games are left.
    QList<int> scheduleKeys(frmSchedule &window)
    {
        QList<int> keys;
        const Platform::Recordset &rst = window.oSchedules().rstData();
        for (int position = 1; position <= rst.RecordCount(); ++position)
            keys << rst.ValueAt(position, 0).toInt();
        return keys;
    }

    // Made on the first call and then kept, so all the rows of a test come from one builder.
    SmallBook &book()
    {
        if (!m_book)
            m_book.emplace(db());
        return *m_book;
    }
    std::optional<SmallBook> m_book;
    // Goes up by one for each deletion the screen reports, so a declined deletion must leave it as
    // it was.
    int deletes = 0;
    // What the test does inside a window the screen opens. It has to be set before the call that
    // opens the window.
    std::function<void(QWidget &)> onModal;
};

// ---- the season editor ----

TEST_P(ScheduleScreenTest, TheBetStyleRulesTheWeeksAndTiesBoxes)
{
    // The season is stored with both flags set, so a box found cleared later was cleared by a
    // change of style and not by the row.
    const int season = book().Season().Sport(kNFL).Year(2026).BetStyle(kMoneyLine).Ties().ByWeeks().Add();
    frmSeasonMaint editor(db());
    editor.SetLoadingFlag(&loading);
    editor.GetSeason(season);
    QComboBox *style = editor.cboData(frmSeasonMaint::BetStyle);
    QCheckBox *weeks = editor.chkData(frmSeasonMaint::Weeks);
    QCheckBox *ties = editor.chkData(frmSeasonMaint::Ties);
    EXPECT_EQ(style->currentText(), QStringLiteral("Money Line"));
    EXPECT_TRUE(ties->isVisibleTo(&editor));
    EXPECT_TRUE(ties->isChecked());
    EXPECT_TRUE(weeks->isChecked());

    // Another style hides the ties and writes Ties 0 into the row at once.
    style->setCurrentIndex(style->findText(QStringLiteral("Point Spread & Money Line")));
    EXPECT_FALSE(ties->isVisibleTo(&editor));
    // Read from the editor's recordset before a save, which shows that the row itself changed and
    // not just the box.
    EXPECT_EQ(editor.Season().rstData().Value(QStringLiteral("Ties")).toInt(), 0);
    EXPECT_TRUE(weeks->isEnabled());

    // A futures season has no weeks; going back enables the box without checking it again.
    style->setCurrentIndex(style->findText(QStringLiteral("Future")));
    EXPECT_FALSE(weeks->isChecked());
    EXPECT_FALSE(weeks->isEnabled());
    style->setCurrentIndex(style->findText(QStringLiteral("Money Line")));
    EXPECT_TRUE(weeks->isEnabled());
    EXPECT_FALSE(weeks->isChecked());
    // The box comes back unchecked because its stored value was overwritten with 0 when the style
    // first changed. The earlier choice is not remembered.
    EXPECT_TRUE(ties->isVisibleTo(&editor));
    EXPECT_FALSE(ties->isChecked());
}

TEST_P(ScheduleScreenTest, AFixedSeasonChangesOnlyItsFlagsAndKeepsSaveUndoAndDelete)
{
    const int season = book().Season().Sport(kNFL).Year(2026).ByWeeks().Add();
    // Written straight to the table before the editor loads the season, since the editor enables
    // its fields from the loaded row.
    run(QStringLiteral("UPDATE Season SET Editable = 0 WHERE SeasonID = ?"), {season});
    frmSeasonMaint editor(db());
    editor.SetLoadingFlag(&loading);
    editor.GetSeason(season);
    EXPECT_FALSE(editor.txtData(0)->isEnabled());
    EXPECT_FALSE(editor.cboData(frmSeasonMaint::Sport)->isEnabled());
    EXPECT_FALSE(editor.cboData(frmSeasonMaint::BetStyle)->isEnabled());
    EXPECT_FALSE(editor.chkData(frmSeasonMaint::Weeks)->isEnabled());
    EXPECT_TRUE(editor.chkData(frmSeasonMaint::Weeks)->isChecked()) << "keeps its stored state";
    // Unlike a fixed team, which loses these three buttons, a fixed season keeps them, because its
    // flags can still change.
    for (const char *key : {"Save", "Undo", "Delete"})
        EXPECT_TRUE(editor.ToolButton(QLatin1String(key))->isEnabled()) << key;
    EXPECT_EQ(editor.StatusPrompt(), QStringLiteral("Indicate if the season is active or not."));

    // Shown this late because the checks above ask for enabled state, which does not need a
    // visible window, while the shortcut below needs an active one.
    showActive(editor);
    editor.chkData(frmSeasonMaint::Active)->setChecked(false);
    QTest::keyClick(editor.chkData(frmSeasonMaint::Active), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Active FROM Season WHERE SeasonID = ?"), {season}).toInt(), 0);
    EXPECT_TRUE(prompts.empty());
}

TEST_P(ScheduleScreenTest, ANewSeasonRefusesAnEarlyOrMissingYear)
{
    struct Case
    {
        const char *typed;
        const char *problem;
    };
    // The two cases reach different messages: 2003 is just below the earliest year accepted, and
    // the empty text is reported as missing and not as too early.
    for (const Case &c : {Case{"2003", "Year must be 2004 or later"}, Case{"", "Year is required"}}) {
        frmSeasonMaint editor(db());
        editor.SetLoadingFlag(&loading);
        editor.AddSeason();
        EXPECT_TRUE(editor.chkData(frmSeasonMaint::Active)->isChecked());
        EXPECT_FALSE(editor.ToolButton(QStringLiteral("New"))->isEnabled());
        EXPECT_FALSE(editor.ToolButton(QStringLiteral("Delete"))->isEnabled());
        EXPECT_EQ(editor.StatusPrompt(), QStringLiteral("Add new season information."));
        editor.txtData(0)->setText(QLatin1String(c.typed));
        // Sport and bet style are both given a value, so the year is what the refusal turns on.
        editor.cboData(frmSeasonMaint::Sport)->setCurrentIndex(0);
        editor.cboData(frmSeasonMaint::BetStyle)->setCurrentIndex(0);
        // Cleared just before the save, so the prompt examined below belongs to this attempt and
        // not to the previous pass.
        prompts.clear();
        editor.ToolButton(QStringLiteral("Save"))->click();
        ASSERT_FALSE(prompts.empty()) << c.typed;
        EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Season Information"));
        EXPECT_TRUE(prompts.last().text.contains(QLatin1String(c.problem))) << prompts.last().text.toStdString();
        // The key stays 0 because a refused save must not create the row. The count after the loop
        // confirms it for both attempts.
        EXPECT_EQ(editor.RecordKey(), 0);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Season")).toInt(), 0);
}

TEST_P(ScheduleScreenTest, LettersTypedIntoTheYearAreDropped)
{
    frmSeasonMaint editor(db());
    editor.SetLoadingFlag(&loading);
    editor.AddSeason();
    showActive(editor);
    // The a and the x are dropped as they are typed while the digits around them are kept in
    // order, so 2, 0, 2 and 7 end up as 2027.
    QTest::keyClicks(editor.txtData(0), QStringLiteral("20a2x7"));
    EXPECT_EQ(editor.txtData(0)->text(), QStringLiteral("2027"));
}

// ---- the screen and its seasons ----

TEST_P(ScheduleScreenTest, InactiveSeasonsAreRedAndTheirSportStaysRedWhenHighlighted)
{
    book().Season().Sport(kNFL).Year(2026).Add();
    const int old = book().Season().Sport(kNBA).Year(2026).Inactive().Add();
    auto window = openScreen();
    window->show();
    EXPECT_TRUE(FitsItsLayout(*window));
    clickSeason(*window, old);
    Platform::DataGrid *grid = window->grdSeasons();
    const int row = grid->Row();
    QAbstractItemModel *model = grid->view()->model();
    // The model's colour is checked first. It does not settle what a selected cell looks like,
    // because Qt's usual painting gives highlighted text its own colour, hence the picture taken
    // below.
    EXPECT_EQ(model->data(model->index(row, 3), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // There are two seasons, so the other row is 1 when the current one is 0, and 0 otherwise. The
    // active season must not be red.
    EXPECT_FALSE(model->data(model->index(row == 0 ? 1 : 0, 3), Qt::ForegroundRole).value<QColor>() ==
                 QColor(Qt::red));

    // The highlighted Sport cell is painted in red.
    QTableView *view = grid->view();
    const QRect cell = view->visualRect(model->index(row, 3));
    // visualRect gives coordinates inside the viewport, so the viewport is grabbed and not the
    // whole view, which would shift the cell by the headers.
    const QImage picture = view->viewport()->grab(cell).toImage();
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Counts clearly red pixels with some tolerance, because smoothed letter edges blend
            // with the highlight. A pixel of 220, 40, 40 counts and one of 220, 120, 120 does not.
            // One such pixel is enough.
            red += pixel.red() > 180 && pixel.green() < 80 && pixel.blue() < 80;
        }
    EXPECT_GT(red, 0);
}

TEST_P(ScheduleScreenTest, TheDoubleHeaderLinkIsForMlbBaseballExactly)
{
    struct Case
    {
        const char *sport;
        bool link;
    };
    // Trailing blanks are ignored, but leading blanks and letter case are not: "MLB Baseball  "
    // matches while " MLB Baseball" and "mlb baseball" do not.
    for (const Case &c : {Case{"MLB Baseball", true}, Case{"MLB Baseball  ", true}, Case{"mlb baseball", false},
                          Case{" MLB Baseball", false}, Case{"NFL Football", false}})
        EXPECT_EQ(frmSchedule::IsDoubleHeaderSport(QLatin1String(c.sport)), c.link) << c.sport;

    // Repeats two of the cases with names that come from the database: one with a trailing blank,
    // which must still show the link, and one in lower case, which must not.
    run(QStringLiteral("UPDATE Sport SET Sport = 'MLB Baseball ' WHERE SportID = ?"), {kMLB});
    run(QStringLiteral("UPDATE Sport SET Sport = 'mlb baseball' WHERE SportID = ?"), {kNHL});
    const int mlb = book().Season().Sport(kMLB).Year(2026).Add();
    const int nhl = book().Season().Sport(kNHL).Year(2026).Add();
    auto window = openScreen();
    window->show();
    clickSeason(*window, mlb);
    EXPECT_TRUE(window->hlDoubleHeader()->isVisible());
    clickSeason(*window, nhl);
    EXPECT_FALSE(window->hlDoubleHeader()->isVisible());
}

TEST_P(ScheduleScreenTest, NoSeasonsShowsNoSchedulesAndDisablesTheScheduleCommands)
{
    // No season is added, so this opens on an empty list.
    auto window = openScreen();
    window->show();
    EXPECT_TRUE(window->fraNoSeasons()->isVisible());
    EXPECT_EQ(window->lblNoSeasons()->text(), QStringLiteral("No Seasons Setup"));
    EXPECT_FALSE(window->SeasonsButton(QStringLiteral("Edit"))->isEnabled());
    EXPECT_FALSE(window->SeasonsButton(QStringLiteral("Delete"))->isEnabled());
    EXPECT_EQ(window->fraSchedule()->title(), QStringLiteral("Schedule"));
    EXPECT_EQ(window->lblNoSchedule()->text(), QStringLiteral("No Schedules Setup"));
    EXPECT_TRUE(window->fraNoSchedule()->isVisible());
    EXPECT_FALSE(window->grdSchedule()->isVisible());
    for (const char *key : {"New", "Import", "Edit", "Delete", "Find"})
        EXPECT_FALSE(window->ScheduleButton(QLatin1String(key))->isEnabled()) << key;
    // Copy does nothing without a season; New opens the editor.
    int opened = 0;
    onModal = [&opened](QWidget &) { ++opened; };
    // Copy has to return before it opens its dialog, as there is nothing to copy. The same counter
    // then rises with New, which shows that the callback was connected.
    window->CopySeason();
    EXPECT_EQ(opened, 0);
    window->NewSeason();
    EXPECT_EQ(opened, 1);
}

TEST_P(ScheduleScreenTest, TheThreeScheduleLayouts)
{
    // Covers one season for each layout and a last one without games. The grid is the same
    // throughout, so each click must replace the columns left by the season before it.
    const int dates = book().Season().Sport(kNBA).Year(2026).Add();
    const int weeks = book().Season().Sport(kNFL).Year(2026).ByWeeks().Add();
    const int futures = book().Season().Sport(kNCAAF).Year(2026).Futures().Add();
    book().Game().Season(dates).Add();
    book().Game().Season(weeks).Add();
    const int team = book().Team().Sport(kNCAAF).Name(QStringLiteral("Alabama")).Add();
    // A futures entry is one team with its odds and has no opponent, which is why its layout below
    // has a Team and an Odds column in place of the away and home teams.
    book().Game().Season(futures).Proposition(team, QStringLiteral("3/1")).Add();
    const int empty = book().Season().Sport(kNHL).Year(2026).Add();
    auto window = openScreen();
    window->show();

    clickSeason(*window, dates);
    EXPECT_EQ(shownColumns(*window->grdSchedule()),
              (QStringList{"Game Date 1020", "Game Time 950", "Away Team 1890", "Home Team 1890", "IgnoreWeb 0",
                           "NotRegGame 0"}));
    EXPECT_EQ(window->fraSchedule()->title(), QStringLiteral("2026 NBA Basketball Schedule"));
    clickSeason(*window, weeks);
    // A season by weeks gains a Week column and loses Game Time. The date column grows from 1020
    // to 1160 twips.
    EXPECT_EQ(shownColumns(*window->grdSchedule()),
              (QStringList{"Week 800", "Game Date 1160", "Away Team 1890", "Home Team 1890", "IgnoreWeb 0",
                           "NotRegGame 0"}));
    clickSeason(*window, futures);
    EXPECT_EQ(shownColumns(*window->grdSchedule()),
              (QStringList{"Game Date 1020", "Team 2820", "Odds 1900", "IgnoreWeb 0", "NotRegGame 0"}));
    EXPECT_TRUE(window->fraSchedule()->title().endsWith(QLatin1String(" Odds")));
    for (const char *key : {"New", "Edit", "Delete", "Find"})
        EXPECT_TRUE(window->ScheduleButton(QLatin1String(key))->isEnabled()) << key;

    clickSeason(*window, empty);
    EXPECT_EQ(window->lblNoSchedule()->text(), QStringLiteral("No Schedule Setup For The\n2026 NHL Hockey Season"));
    // New depends on there being a season, while Edit also needs a game to work on.
    EXPECT_TRUE(window->ScheduleButton(QStringLiteral("New"))->isEnabled());
    EXPECT_FALSE(window->ScheduleButton(QStringLiteral("Edit"))->isEnabled());
}

TEST_P(ScheduleScreenTest, DeletingASeasonTakesItsGamesAndWagersAndShowsTheFirstRow)
{
    const int season = book().Season().Sport(kNFL).Year(2026).Add();
    const int other = book().Season().Sport(kNBA).Year(2026).Add();
    const int game = book().Game().Season(season).Add();
    // The line and the wager both hang on the game, so deleting the season has to clear what
    // depends on it and not just its own row.
    book().Line().Game(game).Spread(QStringLiteral("-3")).Add();
    book().Wager().Amount(QStringLiteral("110")).Pick(game).Spread(Side::Away).Add();
    auto window = openScreen();
    clickSeason(*window, season);
    prompts.Answer(MsgBox::No);
    window->DeleteSeason();
    EXPECT_TRUE(prompts.last().text.contains(QLatin1String("delete all wagers & schedule items")));
    // Both seasons are still there after No. The deletion count checked further down is 1, so the
    // declined attempt was not reported either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Season")).toInt(), 2);

    prompts.Answer(MsgBox::Yes);
    window->DeleteSeason();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {season}).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager")).toInt(), 0);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(window->CurrentSeasonID(), other);

    // Deletes the last remaining season, which takes the screen to its empty state.
    prompts.Answer(MsgBox::Yes);
    window->DeleteSeason();
    // The window was never shown, so isVisible() would be false whatever the frame's state.
    // isVisibleTo asks whether the frame would show if the window did.
    EXPECT_TRUE(window->fraNoSeasons()->isVisibleTo(window.get()));
}

TEST_P(ScheduleScreenTest, SavingASeasonSelectsItAndLoadsItsSchedule)
{
    book().Season().Sport(kNBA).Year(2026).Add();
    auto window = openScreen();
    // Runs inside NewSeason and plays the user's part. The opened window is cast without a check,
    // which holds because NewSeason opens the season editor.
    onModal = [this](QWidget &opened) {
        auto &editor = static_cast<frmSeasonMaint &>(opened);
        EXPECT_FALSE(editor.ToolButton(QStringLiteral("New"))->isEnabled());
        editor.txtData(0)->setText(QStringLiteral("2027"));
        // Called directly because the editor is not shown here and no focus change will write the
        // field.
        editor.txtData_Validate(0);
        QComboBox *sport = editor.cboData(frmSeasonMaint::Sport);
        sport->setCurrentIndex(sport->findText(QStringLiteral("NFL Football")));
        QComboBox *style = editor.cboData(frmSeasonMaint::BetStyle);
        style->setCurrentIndex(style->findText(QStringLiteral("Point Spread")));
        // As Enter does: every field written, then saved.
        editor.ValidateAllControls();
        editor.ToolButton(QStringLiteral("Save"))->click();
        EXPECT_NE(editor.RecordKey(), 0);
        EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
    };
    window->NewSeason();
    // Updating of the grid must be on again once NewSeason returns, or the list would stay out of
    // date after the save.
    EXPECT_FALSE(window->bDisableGridUpdate);
    // The NBA season was the only row before, so finding 2027 here shows that the selection moved
    // to the new season and did not fall back to the first.
    EXPECT_EQ(window->SeasonText(QStringLiteral("Year")), QStringLiteral("2027"));
    EXPECT_EQ(window->SeasonText(QStringLiteral("Sport")), QStringLiteral("NFL Football"));
    EXPECT_EQ(window->fraSchedule()->title(), QStringLiteral("2027 NFL Football Schedule"));
}

TEST_P(ScheduleScreenTest, TheFirstSeasonSavedGrowsTheWindowToItsColumnsAndCutsNothing)
{
    auto window = openScreen();
    window->show();
    // Lets pending layout and resize events finish, so the size noted next is the one the window
    // settles at. The same is done after the save, before sizes are compared.
    QCoreApplication::processEvents();
    const QSize opened = window->size();
    onModal = [this](QWidget &opened) {
        auto &editor = static_cast<frmSeasonMaint &>(opened);
        editor.txtData(0)->setText(QStringLiteral("2026"));
        editor.txtData_Validate(0);
        QComboBox *sport = editor.cboData(frmSeasonMaint::Sport);
        sport->setCurrentIndex(sport->findText(QStringLiteral("NFL Football")));
        QComboBox *style = editor.cboData(frmSeasonMaint::BetStyle);
        style->setCurrentIndex(style->findText(QStringLiteral("Point Spread & Money Line")));
        editor.ValidateAllControls();
        editor.ToolButton(QStringLiteral("Save"))->click();
        EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
    };
    // The season it saves has no games, so the grid of seasons and the longer "No Schedule Setup"
    // text both appear for the first time and need room.
    window->NewSeason();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grdSeasons()->isVisible());
    ASSERT_EQ(window->lblNoSchedule()->text(), QStringLiteral("No Schedule Setup For The\n2026 NFL Football Season"));
    EXPECT_TRUE(HoldsItsLayout(*window, {window->fraSchedule(), window->fraNoSchedule()}));
    // It grew, if at all, and never past its room; a clerk cannot make it cut the layout either.
    EXPECT_GE(window->width(), opened.width());
    EXPECT_GE(window->height(), opened.height());
    // The upper bound is the larger of the opening width and the room. If the window opened at 900
    // with a room of 800, it may stay at 900 but may not go beyond that.
    EXPECT_LE(window->width(), std::max(opened.width(), ScreenKit::WindowRoom(*window).width()));
    // The layout's need is capped by the room. If the layout needed 1000 and the room were 800, a
    // minimum of 800 would do. With a room of 1200 the minimum would have to be at least 1000.
    EXPECT_GE(window->minimumWidth(),
              std::min(window->layout()->totalMinimumSize().width(), ScreenKit::WindowRoom(*window).width()));
}

// ---- the schedule half ----

TEST_P(ScheduleScreenTest, FindMovesToTheFirstGameOfTheDateOrReturnsToTheRememberedRow)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    book().Game().Season(season).On(QDate(2026, 12, 10)).Add();
    // Two games share this date, and the one at 01:00 PM sorts first, so the search has a first
    // and a second candidate to tell apart.
    const int second = book().Game().Season(season).On(QDate(2026, 12, 12)).At(QStringLiteral("01:00 PM")).Add();
    book().Game().Season(season).On(QDate(2026, 12, 12)).At(QStringLiteral("07:00 PM")).Add();
    auto window = openScreen();
    window->show();
    // Row 2 is the third game, the one at 07:00 PM. It is neither the first row nor the one the
    // later search finds, so returning to it cannot happen by chance.
    window->grdSchedule()->SetRow(2);
    window->ShowGameDateFinder();
    EXPECT_TRUE(window->mvGameDate()->isVisible());
    // No game is on December 11. The search must put the selection back on the row it had when the
    // finder was opened, as well as report the miss.
    window->mvGameDate_DateClick(QDate(2026, 12, 11));
    EXPECT_FALSE(window->mvGameDate()->isVisible());
    EXPECT_EQ(window->grdSchedule()->Row(), 2);
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Games Found"));
    // The prompt writes the date in the default locale's short form, so the expected text is built
    // the same way and does not depend on the machine's settings.
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("No games scheduled on ") + QLocale().toString(QDate(2026, 12, 11), QLocale::ShortFormat));

    // The handler is called directly, though the calendar is already hidden, and stops at the
    // 01:00 PM game, the earlier of the two on that date.
    window->mvGameDate_DateClick(QDate(2026, 12, 12));
    EXPECT_EQ(window->CurrentScheduleID(), second);
}

TEST_P(ScheduleScreenTest, DeletingTheLastRowSelectsTheNewLastAndTheOnlyRowLeavesTheEmptyFrame)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    const int first = book().Game().Season(season).On(QDate(2026, 12, 10)).Add();
    const int second = book().Game().Season(season).On(QDate(2026, 12, 11)).Add();
    const int last = book().Game().Season(season).On(QDate(2026, 12, 12)).Add();
    book().Line().Game(last).Spread(QStringLiteral("-3")).Add();
    book().Wager().Amount(QStringLiteral("110")).Pick(last).Spread(Side::Home).Add();
    auto window = openScreen();
    // Row 2 of three is the last game, and it is the one that carries the line and the wager.
    window->grdSchedule()->SetRow(2);
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedGame();
    EXPECT_TRUE(prompts.last().text.contains(QLatin1String("delete all wagers made on this game")));
    EXPECT_EQ(scheduleKeys(*window), (QList<int>{first, second}));
    // No row follows the deleted one, so the selection has to step back to the new last game.
    EXPECT_EQ(window->CurrentScheduleID(), second);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wager")).toInt(), 0);

    // Each deletion asks its own question, so an answer is queued before each call. These two
    // remove the remaining games.
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedGame();
    prompts.Answer(MsgBox::Yes);
    window->DeleteSelectedGame();
    EXPECT_TRUE(window->fraNoSchedule()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->ScheduleButton(QStringLiteral("Delete"))->isEnabled());
    // Three confirmed deletions give three reports, including the one that emptied the schedule.
    EXPECT_EQ(deletes, 3);
}

TEST_P(ScheduleScreenTest, DeletingADateTakesOnlyThatDatesGamesAndKeepsTheSort)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    const int other = book().Season().Sport(kNHL).Year(2026).Add();
    const int early = book().Game().Season(season).On(QDate(2026, 12, 10)).Add();
    book().Game().Season(season).On(QDate(2026, 12, 12)).At(QStringLiteral("01:00 PM")).Add();
    book().Game().Season(season).On(QDate(2026, 12, 12)).At(QStringLiteral("07:00 PM")).Add();
    const int late = book().Game().Season(season).On(QDate(2026, 12, 14)).Add();
    // A game on the same date in another season. A deletion that went by date alone would take it
    // too.
    book().Game().Season(other).On(QDate(2026, 12, 12)).Add();
    auto window = openScreen();
    clickSeason(*window, season);
    window->ScheduleHeadClick(1); // by date
    window->ScheduleHeadClick(1); // by date, latest first
    const QString sort = window->oSchedules().rstData().Sort();
    // Sorted latest first, the rows are December 14, the two of December 12, then December 10. Row
    // 1 is therefore a December 12 game, and its date is the one the menu offers to delete.
    window->grdSchedule()->SetRow(1);
    window->ShowScheduleDeleteMenu();
    EXPECT_EQ(window->mnuDeleteMultiGames()->text(), QStringLiteral("Delete 12/12/2026 Games"));
    // The menu is opened to check its text and then closed. The command itself is called directly
    // below.
    window->mnuScheduleDelete()->close();
    prompts.Answer(MsgBox::Yes);
    window->DeleteGamesOfDate();
    // Descending order shows that the sort outlived the reload: December 14 still comes before
    // December 10.
    EXPECT_EQ(scheduleKeys(*window), (QList<int>{late, early}));
    EXPECT_EQ(window->oSchedules().rstData().Sort(), sort);
    // Rows 1 and 2 are gone, so the December 10 game has moved up into the place where the
    // selection was.
    EXPECT_EQ(window->CurrentScheduleID(), early);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {other}).toInt(), 1);
}

// ---- the schedule item editor ----

TEST_P(ScheduleScreenTest, TheTimeAndOddsBoxesTakeTheirCharacters)
{
    // One key press: what the box holds before it, the character typed, and whether the box should
    // take it.
    struct Key
    {
        const char *box;
        QChar typed;
        bool taken;
    };
    // A colon needs something before it and is taken once: refused in an empty box, taken after 7,
    // refused after 7:30. Of the letters tried, p and T are taken and x is not. The odds box below
    // treats its slash in the same way and refuses the letter a.
    for (const Key &k : {Key{"", ':', false}, Key{"7", ':', true}, Key{"7:30", ':', false}, Key{"7:30 ", 'p', true},
                         Key{"7", 'x', false}, Key{"7", 'T', true}})
        EXPECT_EQ(frmScheduleMaint::TimeKeyAccepted(QLatin1String(k.box), k.typed), k.taken) << k.box << " " << k.typed.toLatin1();
    for (const Key &k : {Key{"", '/', false}, Key{"3", '/', true}, Key{"3/", '/', false}, Key{"3/", '1', true},
                         Key{"3", 'a', false}})
        EXPECT_EQ(frmScheduleMaint::OddsKeyAccepted(QLatin1String(k.box), k.typed), k.taken) << k.box << " " << k.typed.toLatin1();

    struct Padding
    {
        const char *typed;
        int length;
        const char *stored;
    };
    // The length is the width to fill. "7:30 PM" has 7 characters, so at a width of 8 it gets a
    // leading zero, and at 7 it stays. " 7:30 PM " is trimmed before it is measured. "730" is
    // shorter still but stays as typed, so not every short text is padded.
    for (const Padding &p : {Padding{"7:30 PM", 8, "07:30 PM"}, Padding{"10:30 PM", 8, "10:30 PM"},
                             Padding{"730", 8, "730"}, Padding{" 7:30 PM ", 8, "07:30 PM"}, Padding{"7:30 PM", 7, "7:30 PM"}})
        EXPECT_EQ(frmScheduleMaint::PaddedTime(QLatin1String(p.typed), p.length), QLatin1String(p.stored)) << p.typed;
}

TEST_P(ScheduleScreenTest, ANewGameIsTypedAndSavedAndShownInTheSchedule)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    const int away = book().Team().Sport(kNBA).Name(QStringLiteral("Boston")).Add();
    const int home = book().Team().Sport(kNBA).Name(QStringLiteral("Denver")).Add();
    // A game that is already there, so the schedule has a current row before the new one is saved
    // and the selection has to move.
    book().Game().Season(season).On(QDate(2026, 12, 1)).Add();
    auto window = openScreen();
    clickSeason(*window, season);
    int saved = 0;
    // Captures by reference so that the key of the saved game gets out to the checks after
    // AddScheduleItem. This works because the callback has finished by the time that call returns.
    onModal = [&](QWidget &opened) {
        auto &editor = static_cast<frmScheduleMaint &>(opened);
        EXPECT_FALSE(window->ExitIsEscape()) << "Esc is the new item's editor's";
        // The screen's own shortcuts must be off while the editor is open, so the two windows do
        // not both act on a key. They are checked to be on again at the end.
        EXPECT_FALSE(window->KeysOn());
        showActive(editor);
        // The focus is on a widget inside the date picker and not on the picker itself, so the
        // parent is compared.
        EXPECT_EQ(QApplication::focusWidget()->parentWidget(), editor.dtData(0)) << "no week row: the date first";
        EXPECT_FALSE(editor.cboData(0)->isVisible());
        editor.dtData(0)->SetValue(QDate(2026, 12, 20));
        editor.txtData(frmScheduleMaint::GameTime)->setFocus();
        QTest::keyClicks(editor.txtData(frmScheduleMaint::GameTime), QStringLiteral("7:30 pm"));
        // The typed pm is turned into capitals in the box at once. The leading zero is not added
        // there and shows up in the stored value.
        EXPECT_EQ(editor.txtData(frmScheduleMaint::GameTime)->text(), QStringLiteral("7:30 PM"));
        editor.luData(frmScheduleMaint::Away)->SetValue(away);
        editor.luData(frmScheduleMaint::Home)->SetValue(home);
        // Pressed in the time box, although the teams were set after it had the focus, so the save
        // has to include the values of all the fields.
        QTest::keyClick(editor.txtData(frmScheduleMaint::GameTime), Qt::Key_Return);
        saved = editor.ScheduleKey();
        EXPECT_TRUE(prompts.empty()) << (prompts.empty() ? "" : prompts.last().text.toStdString());
        EXPECT_EQ(editor.StatusPrompt(), QStringLiteral("Update schedule item."));
        editor.close();
    };
    window->AddScheduleItem();
    ASSERT_NE(saved, 0);
    // Typed as 7:30 PM and stored as 07:30 PM. The text is trimmed before it is compared, so
    // blanks around the stored value do not matter.
    EXPECT_EQ(Variant::TrimmedText(scalar(QStringLiteral("SELECT GameTime FROM Schedule WHERE ScheduleID = ?"), {saved})),
              QStringLiteral("07:30 PM"));
    EXPECT_EQ(window->CurrentScheduleID(), saved);
    EXPECT_TRUE(window->KeysOn());
}

TEST_P(ScheduleScreenTest, ADownloadedItemKeepsItsTeamsAndOdds)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    const int game = book().Game().Season(season).On(QDate(2026, 12, 10)).Add();
    // Web = 1 is what marks a game as downloaded. It is written before the editor loads the game,
    // so the fields are locked from the start.
    run(QStringLiteral("UPDATE Schedule SET Web = 1 WHERE ScheduleID = ?"), {game});
    frmScheduleMaint editor(db());
    // The season, the sport and the form's setup have to come before GetSchedule, which fills
    // fields that depend on them.
    editor.lSeasonID = season;
    editor.lSportID = kNBA;
    editor.SetupForm(QStringLiteral("NBA Basketball"));
    editor.GetSchedule(game);
    EXPECT_FALSE(editor.luData(frmScheduleMaint::Away)->Enabled());
    EXPECT_FALSE(editor.luData(frmScheduleMaint::Home)->Enabled());
    EXPECT_FALSE(editor.txtData(frmScheduleMaint::Odds)->isEnabled());
    EXPECT_TRUE(editor.txtData(frmScheduleMaint::GameTime)->isEnabled());
    editor.txtData(frmScheduleMaint::GameTime)->setText(QStringLiteral("09:00 PM"));
    // Stands in for leaving the field, which does not happen in an editor that is not shown. It
    // writes the new time into the row before the save.
    editor.txtData_Validate(frmScheduleMaint::GameTime);
    editor.ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(Variant::TrimmedText(scalar(QStringLiteral("SELECT GameTime FROM Schedule WHERE ScheduleID = ?"), {game})),
              QStringLiteral("09:00 PM"));
}

TEST_P(ScheduleScreenTest, APropositionShowsEventDatePropositionAndOdds)
{
    const int season = book().Season().Sport(kNCAAF).Year(2026).Futures().Add();
    frmScheduleMaint editor(db());
    editor.lSeasonID = season;
    editor.lSportID = kNCAAF;
    // Has to be set before SetupForm, which arranges the captions and fields for a proposition or
    // a game.
    editor.bFutures = true;
    // The sport named here is the one that gives the double header link to ordinary games, so its
    // absence below is due to the entry being a proposition and not to the sport.
    editor.SetupForm(QStringLiteral("MLB Baseball"));
    editor.AddSchedule();
    EXPECT_EQ(editor.Caption(QStringLiteral("lblGameDate"))->text(), QStringLiteral("Event Date:"));
    // The caption that belongs to the game time is reused for the proposition, while the time box
    // itself is hidden.
    EXPECT_EQ(editor.Caption(QStringLiteral("lblGameTime"))->text(), QStringLiteral("Proposition:"));
    EXPECT_TRUE(editor.txtData(frmScheduleMaint::Odds)->isVisibleTo(&editor));
    EXPECT_FALSE(editor.txtData(frmScheduleMaint::GameTime)->isVisibleTo(&editor));
    EXPECT_FALSE(editor.luData(frmScheduleMaint::Home)->isVisibleTo(&editor));
    EXPECT_FALSE(editor.hlDoubleHeader()->isVisibleTo(&editor)) << "never for propositions";
    prompts.clear();
    editor.ToolButton(QStringLiteral("Undo"))->click();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Nothing to undo."));
}

TEST_P(ScheduleScreenTest, ANoToTheWarningWhileClosingKeepsTheEditorOpenWithItsEdits)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    const int game = book().Game().Season(season).On(QDate(2026, 12, 10)).Add();
    const int other = book().Team().Sport(kNBA).Name(QStringLiteral("Chicago")).Add();
    frmScheduleMaint editor(db());
    editor.lSeasonID = season;
    editor.lSportID = kNBA;
    editor.SetupForm(QStringLiteral("NBA Basketball"));
    editor.GetSchedule(game);
    showActive(editor);
    editor.luData(frmScheduleMaint::Away)->SetValue(other);
    // The answers are used up in the order they are queued: Yes to saving the changes, then No to
    // the warning which that save raises.
    prompts.Answer(MsgBox::Yes); // save the changes
    prompts.Answer(MsgBox::No);  // not despite the warning
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    ASSERT_GE(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts().at(1).title, QStringLiteral("Warning"));
    // The editor keeps the new team while the table below still has the old one: the No stopped
    // the save, the close was cancelled with it, and the edit is not lost.
    EXPECT_EQ(editor.luData(frmScheduleMaint::Away)->Value(), other);
    EXPECT_NE(scalar(QStringLiteral("SELECT AwayTeamID FROM Schedule WHERE ScheduleID = ?"), {game}).toInt(), other);
}

// ---- the import ----

class ImportTest : public ScheduleScreenTest
{
protected:
    // Builds a dialog whose download is answered on the spot with the given dates and result, so
    // no network is needed. The dates and the result are captured by value because the dialog uses
    // them after this function has returned.
    std::unique_ptr<frmImport> openImport(int season, const QStringList &dates,
                                          WebScheduleResultType importResult = WebScheduleResultType::GamesAddedNoErrors)
    {
        auto dialog = std::make_unique<frmImport>(db());
        dialog->SeasonID = season;
        dialog->SetDownload([this, dates, importResult](CWebSchedule &web) {
            // One hook answers two requests. Setting up the form asks for the dates on offer, and
            // the import button then asks for the games of one date, which is the part recorded in
            // imports.
            if (web.DownloadWhat() == DownloadType::AvailableGameDates) {
                web.SetGameDates(dates);
                Q_EMIT web.DownloadComplete(dates.isEmpty() ? WebScheduleResultType::NoGameDatesToDownload
                                                            : WebScheduleResultType::GamesDatesFoundNoErrors);
                return;
            }
            imports << std::make_pair(web.GameDay(), web.Archive());
            // The same game and the same error are reported whatever the result is, so a test sees
            // how the dialog treats the result type itself.
            web.SetGamesAdded({QStringLiteral("Boston @ Denver - 12/20/2026 7:30 PM")});
            web.SetErrors({QStringLiteral("<b>Team</b> not found")});
            Q_EMIT web.DownloadComplete(importResult);
        });
        dialog->SetMessageWindow([this](const QString &caption, const QString &text, int style) {
            // The callback passes the caption first, while the recorded prompt takes the text
            // first and the caption last.
            messages << PromptRecorder::Prompt{text, style, caption};
        });
        return dialog;
    }
    // Writes a date as the feed offers it, with an English month name whatever the default locale
    // is: January 05, 2027 with the mark "|C" becomes "January 05, 2027|C". An empty mark gives
    // the text shown in the list.
    static QString entry(const QDate &date, const char *mark)
    {
        return QLocale::c().toString(date, QStringLiteral("MMMM dd, yyyy")) + QLatin1String(mark);
    }

    // One entry per import that was requested, with its date and whether it was to come from the
    // archive.
    QList<std::pair<QDate, bool>> imports;
    QList<PromptRecorder::Prompt> messages;
};

TEST_P(ImportTest, TodayIsPreselectedAndAnArchivedDateImportsFromTheArchive)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    const QDate today = QDate::currentDate();
    // Today is put in the middle, so having it selected cannot be mistaken for the first or the
    // last entry being the default.
    auto dialog = openImport(season, {entry(today.addDays(-1), "|A"), entry(today, "|C"), entry(today.addDays(1), "|C")});
    int reloads = 0;
    dialog->SetOnImported([&reloads] { ++reloads; });
    ASSERT_TRUE(dialog->SetupForm());
    EXPECT_FALSE(dialog->WeekMode());
    EXPECT_FALSE(dialog->cboWeek()->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->cboGameDate()->currentText(), entry(today, ""));
    dialog->show();
    EXPECT_TRUE(FitsItsLayout(*dialog));

    dialog->cboGameDate()->setCurrentIndex(0);
    dialog->cmdImport_Click();
    ASSERT_EQ(imports.size(), 1);
    // Entry 0 is yesterday and ends in "|A", which must arrive as a request for the archive. Today
    // ends in "|C" and is requested without it further down.
    EXPECT_EQ(imports.at(0), std::make_pair(today.addDays(-1), true));
    EXPECT_TRUE(dialog->isVisible()) << "more dates: it stays for the next";
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(dialog->GamesAdded);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).title, QStringLiteral("Games Successfully Added To Schedule"));
    // The heading is followed by a rule of 31 macron characters, drawn as text because the message
    // is plain text.
    EXPECT_TRUE(messages.at(0).text.startsWith(QStringLiteral("The following games have been added:\r\n") +
                                               QString(31, QChar(0x00AF))));

    dialog->cboGameDate()->setCurrentIndex(1);
    dialog->cmdImport_Click();
    EXPECT_EQ(imports.at(1), std::make_pair(today, false));
    dialog->reject();
    // Closing with reject keeps the date of the last import, so a caller can still read it after
    // the dialog is gone from the screen.
    EXPECT_EQ(dialog->GameDate, today);
}

TEST_P(ImportTest, OneOfferedDateClosesAfterOneImport)
{
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    auto dialog = openImport(season, {entry(QDate(2027, 1, 5), "|C")}, WebScheduleResultType::GamesAddedWithErrors);
    ASSERT_TRUE(dialog->SetupForm());
    EXPECT_EQ(dialog->cboGameDate()->currentText(), QStringLiteral("January 05, 2027")) << "not today: the first";
    dialog->show();
    dialog->cmdImport_Click();
    // With a single date there is nothing left to import, so the dialog closes as accepted. With
    // three dates, in the test above, it stayed open.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).title, QStringLiteral("Games Added To Schedule, But Errors Were Encountered"));
    // Both blocks, the games first; the feed's text comes as it is.
    const QString text = messages.at(0).text;
    EXPECT_LT(text.indexOf(QLatin1String("have been added")), text.indexOf(QLatin1String("were encountered")));
    // The angle brackets come through as typed, so the text is neither read as markup nor escaped.
    EXPECT_TRUE(text.contains(QLatin1String("   * <b>Team</b> not found\r\n")));
}

TEST_P(ImportTest, TheResultMessagesOfAnImport)
{
    struct Case
    {
        WebScheduleResultType result;
        const char *title;
        bool added;
    };
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    // In all three cases no game was added, and GamesAdded has to stay false even when the import
    // ended without an error.
    for (const Case &c : {Case{WebScheduleResultType::ScheduleUpToDate, "Schedule Up-To-Date", false},
                          Case{WebScheduleResultType::NoGamesToDownload, "No Games Scheduled", false},
                          Case{WebScheduleResultType::NoGamesAddedWithErrors, "Problem Downloading Schedule", false}}) {
        prompts.clear();
        messages.clear();
        auto dialog = openImport(season, {entry(QDate(2027, 1, 5), "|C")}, c.result);
        ASSERT_TRUE(dialog->SetupForm());
        dialog->cmdImport_Click();
        ASSERT_FALSE(messages.isEmpty() && prompts.empty()) << c.title;
        // Some results are shown in the message window and others as an ordinary prompt. Both
        // records are cleared in each pass, so the title is taken from whichever was used.
        const QString title = !messages.isEmpty() ? messages.last().title : prompts.last().title;
        EXPECT_EQ(title, QLatin1String(c.title));
        EXPECT_EQ(dialog->GamesAdded, c.added) << c.title;
        if (c.result == WebScheduleResultType::NoGamesToDownload)
            EXPECT_EQ(prompts.last().text, QStringLiteral("No games scheduled for January 05, 2027"));
        if (c.result == WebScheduleResultType::ScheduleUpToDate)
            EXPECT_EQ(prompts.last().text, QStringLiteral("The January 05, 2027 schedule is up-to-date.\r\n\r\n"
                                                          "No games were added."));
    }
}

TEST_P(ImportTest, AWeekSeasonRefusesImportWithoutAWeekAndNoDatesSetsNothingUp)
{
    const int season = book().Season().Sport(kNFL).Year(2026).ByWeeks().Add();
    // Two dates are offered so that the dialog does not close by itself after the import below.
    auto dialog = openImport(season, {entry(QDate(2027, 1, 5), "|C"), entry(QDate(2027, 1, 6), "|C")});
    ASSERT_TRUE(dialog->SetupForm());
    EXPECT_TRUE(dialog->WeekMode());
    EXPECT_TRUE(dialog->cboWeek()->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->cboWeek()->currentIndex(), -1);
    dialog->cmdImport_Click();
    // The missing week is caught before the download starts, so no request is recorded.
    EXPECT_TRUE(imports.isEmpty());
    EXPECT_EQ(prompts.last().text, QStringLiteral("A Week is required."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Week Required"));
    dialog->cboWeek()->setCurrentIndex(2);
    dialog->cmdImport_Click();
    EXPECT_EQ(imports.size(), 1);
    EXPECT_EQ(dialog->oWeb().Week(), dialog->cboWeek()->currentText());

    // With no dates the form's setup reports false, so a caller knows not to show the dialog, and
    // the import button is disabled as well.
    auto none = openImport(season, {});
    EXPECT_FALSE(none->SetupForm());
    EXPECT_EQ(prompts.last().text, QStringLiteral("No games available for import."));
    EXPECT_FALSE(none->cmdImport()->isEnabled());
}

TEST_P(ImportTest, OfferedDatesReadEnglishMonthsAndKeepBothEndings)
{
    // Offered dates carry English month names, so reading them must not follow the default locale.
    // Under a German default "March" is still read and "März" is refused.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(frmImport::OfferedDate(QStringLiteral("March 03, 2027")), QDate(2027, 3, 3));
    EXPECT_FALSE(frmImport::OfferedDate(QStringLiteral("März 03, 2027")).isValid());
    // The default locale belongs to the whole process. Left at German, it would also affect the
    // tests that run after this one.
    QLocale::setDefault(QLocale::c());
    const int season = book().Season().Sport(kNBA).Year(2026).Add();
    auto dialog = openImport(season, {entry(QDate(2027, 3, 3), "|C"), entry(QDate(2027, 3, 3), "|A")});
    ASSERT_TRUE(dialog->SetupForm());
    ASSERT_EQ(dialog->cboGameDate()->count(), 2);
    // The same date with two endings gives two entries and is not merged. The ending is kept as
    // the item's data, 1 for "|C" and 0 for "|A", and is what later tells an archive import from a
    // normal one.
    EXPECT_EQ(dialog->cboGameDate()->itemData(0).toInt(), 1);
    EXPECT_EQ(dialog->cboGameDate()->itemData(1).toInt(), 0);
}

TEST_P(ImportTest, AnImportFromAFeedOnThisComputerAddsTheDatesGames)
{
    Testing::LoopbackFeedServer server{QStringLiteral(CORBALT_REFERENCE_FEEDS)};
    ASSERT_TRUE(server.Start());
    const int season = book().Season().Sport(kNBA).Year(2027).Add();
    // These are the teams that names in the feed can be matched to. The feed also has a name that
    // is not among them, which produces the error checked at the end.
    book().Team().Sport(kNBA).Name(QStringLiteral("Atlanta Hawks")).Add();
    book().Team().Sport(kNBA).Name(QStringLiteral("Boston Celtics")).Add();
    book().Team().Sport(kNBA).Name(QStringLiteral("Miami Heat")).Add();
    // The site's address without a date gives the dates it offers; with one, that date's games.
    for (const int kind : {3, 5})
        run(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, SortOrder) VALUES (?, ?, ?, ?, 1)"),
            {QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/nba_{{yyyymmdd}}.xml")), kNBA, kind});

    // Built without openImport, so the download is not replaced and the request really goes to the
    // local server. The message window is still replaced, as it would otherwise wait for a user.
    frmImport dialog(db());
    dialog.SeasonID = season;
    dialog.oWeb().SetSilent(true);
    dialog.SetMessageWindow([this](const QString &caption, const QString &text, int style) {
        messages << PromptRecorder::Prompt{text, style, caption};
    });
    ASSERT_TRUE(dialog.SetupForm()) << (prompts.empty() ? "" : prompts.last().text.toStdString());
    ASSERT_EQ(dialog.cboGameDate()->count(), 2);
    EXPECT_EQ(dialog.cboGameDate()->itemText(0), QStringLiteral("January 05, 2027"));
    dialog.cboGameDate()->setCurrentIndex(0);
    dialog.cmdImport_Click();
    ASSERT_EQ(messages.size(), 1) << (prompts.empty() ? "" : prompts.last().text.toStdString());
    EXPECT_EQ(messages.at(0).title, QStringLiteral("Games Added To Schedule, But Errors Were Encountered"));
    EXPECT_TRUE(messages.at(0).text.contains(QLatin1String("Atlanta Hawks @ Boston Celtics"))) << messages.at(0).text.toStdString();
    EXPECT_TRUE(messages.at(0).text.contains(QLatin1String("Nobody")));
    EXPECT_TRUE(dialog.GamesAdded);
    // One game is stored and carries the Web mark, the same mark that locks a downloaded game's
    // teams in the item editor. The game with the unknown name left no row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ? AND Web = 1"), {season}).toInt(), 1);
}

// After Copy the list stays on the season just worked on: the new copy with its games, or the
// one copied when the dialog was cancelled, never the first row, so that the next Delete aims at it.
TEST_P(ScheduleScreenTest, CopyKeepsTheCopyOrTheCopiedSeasonSelected)
{
    // A second season that is not the one copied, so a selection that fell back to another row
    // would be noticed.
    book().Season().Sport(kNBA).Year(2026).Add();
    const int nfl = book().Season().Sport(kNFL).Year(2026).Add();
    book().Game().Season(nfl).Add();
    auto window = openScreen();
    window->show();
    struct Case
    {
        const char *name;
        int button; // 0 Copy, 1 Cancel
        int year;
    };
    // In both cases the dialog is given 2027 as the target year. When it is cancelled, the season
    // expected afterwards is still the 2026 one.
    const Case cases[] = {{"cancelled", 1, 2026}, {"copied", 0, 2027}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Selected anew in each pass, so both start from the season to be copied.
        clickSeason(*window, nfl);
        onModal = [&c](QWidget &dialog) {
            auto *copy = qobject_cast<Reference::frmCopy *>(&dialog);
            // Leaves only the callback when it fails, and the checks after CopySeason still run.
            ASSERT_NE(copy, nullptr);
            copy->txtCopyTo()->setText(QStringLiteral("2027"));
            copy->cmdButton(c.button)->click();
        };
        window->CopySeason();
        // The key of the copy is not known beforehand, so the expected season is looked up by
        // sport and year once the dialog is done.
        const qint32 expected = scalar(QStringLiteral("SELECT SeasonID FROM Season WHERE SportID = ? AND Year = ?"),
                                       {kNFL, c.year})
                                    .toInt();
        EXPECT_EQ(window->CurrentSeasonID(), expected);
        // The NFL season was given one game, so a count of 1 fits both the original and a copy
        // that took its games along.
        EXPECT_EQ(window->oSchedules().rstData().RecordCount(), 1) << "the games of the season shown";
    }
}

CORBALT_INSTANTIATE_BACKENDS(ScheduleScreenTest);
CORBALT_INSTANTIATE_BACKENDS(ImportTest);

} // namespace
