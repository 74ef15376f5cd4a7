// The lines screen's rows bound to their records, saving and undoing, the commands and keys, the
// history window, the vig change and finding a team, on a small book of each back-end.

#include "app/lines/frmHistory.h"
#include "app/lines/frmLinesOdds.h"
#include "app/wagercommands/frmTeamSearch.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedules.h"
#include "business/games/CSchedule.h"
#include "common/widgets/Twips.h"
#include "controls/winscroll/WinScroll.h"
#include "platform/grid/DataGrid.h"
#include "platform/pickcontrols/XBLines.h"
#include "platform/pickcontrols/XBOdds.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Lines;
using namespace Corbalt::Testing;

namespace {

// The tests also spell this day out as text: "12/14/2026" for GetLinesOdds, "December 14, 2026"
// for the wager screen, and "12/17/2026" for the rematch three days later. Moving the day means
// changing those texts with it.
const QDate kBoardDay(2026, 12, 14);
// LocateTeam must give this background to the side it found; the tests also check that the
// opposite side does not have it.
constexpr qint32 kFoundColour = 0xC0E0FF;

// Runs the real screen against a real database but replaces its ways out to the user: message
// texts, dialogs and popup menus end in the members below, so no test waits for a click. The
// callbacks capture the fixture, so a window must be gone before the fixture is; a local
// unique_ptr in the test body sees to that.
class LinesEditingTest : public BackendTest
{
protected:
    // Builds and loads the screen without showing it. The one mayModify value answers for whatever
    // right the screen asks about, since the lambda ignores the name it is given.
    std::unique_ptr<frmLinesOdds> openScreen(bool mayModify = true)
    {
        LinesContext context;
        context.connection = db();
        context.permissions = [mayModify](const QString &) { return mayModify; };
        // The window is handed the address of the fixture's flag, not a copy, so the flag has to
        // outlive the window.
        context.loading = &loading;
        context.showMessage = [this](const QString &caption, const QString &text) { messages.append({caption, text}); };
        context.runDialog = [this](QDialog &dialog) {
            ++dialogsRun;
            // With no answerDialog set, a dialog counts as cancelled. The counter goes up in both
            // cases, so a test can tell a dialog that was cancelled from one that never ran.
            return answerDialog ? answerDialog(dialog) : int(QDialog::Rejected);
        };
        // The menu is noted and not opened, so the call returns at once and the screen's code
        // after the popup runs as if the user had closed it.
        context.popupMenu = [this](QMenu &menu, const QPoint &at) { popups.append({&menu, at}); };
        // This copies the link as it is now: a test that needs the wager screen's callbacks must
        // fill picks before calling openScreen.
        context.picks = picks;
        auto window = std::make_unique<frmLinesOdds>(std::move(context));
        // The height is set before Form_Load so that loading already works with the final size of
        // the window.
        window->resize(window->width(), Widgets::TwipsToPixelsY(10000, window.get()));
        window->Form_Load();
        return window;
    }
    void exec(const QString &sql, const QVariantList &params = {}) { Platform::Command(db()).Execute(sql, params); }
    // A NULL or a missing row comes back as the empty text. The trimming makes blank-padded column
    // text compare equal to what was typed.
    QString value(const QString &sql, const QVariantList &params)
    {
        return Platform::Command(db()).ExecuteScalar(sql, params).toString().trimmed();
    }
    // The column name is put into the SQL text because a placeholder can't stand for a column, so
    // pass literals from the tests here; the game's key is bound as usual. A line with a NULL
    // period counts as period 0, and lines of other periods are left out.
    QString stored(const char *column, int scheduleID)
    {
        return value(QStringLiteral("SELECT %1 FROM LinesOdds WHERE ScheduleID = ? AND COALESCE(Period, 0) = 0")
                         .arg(QLatin1String(column)),
                     {scheduleID});
    }
    // Selecting the season in the list is what makes the screen load its board. The season is
    // found by the key kept as item data, not by its text. Selecting the entry that is already
    // current emits no change signal in Qt, so this can't be used to load the same season again.
    static void choose(frmLinesOdds &window, int seasonID)
    {
        auto *seasons = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
        const int index = seasons->findData(seasonID);
        // A failed ASSERT leaves just this helper; the test that called it goes on.
        ASSERT_GE(index, 0) << seasonID;
        seasons->setCurrentIndex(index);
    }
    // Enters a text and leaves the cell. setText alone does not validate, so ValidateEntry is
    // called by hand to carry the entry to the record. Tests that want a cell still being typed
    // set its text without this helper.
    static void type(Platform::EntryRow &row, const char *field, const QString &text)
    {
        row.Cell(QLatin1String(field))->setText(text);
        row.ValidateEntry();
    }
    // Goes from a row to the record behind it through the line's key, which Item takes as text.
    // The row must be bound to a loaded record. Don't keep the reference over a save or an undo,
    // since those read the records again.
    static CLineOdd &record(frmLinesOdds &window, const Platform::EntryRow &row)
    {
        CLineOdd *line = window.oLinesOdds().Item(QString::number(row.LinesOddsID()));
        // An ASSERT can't be used here, as it needs a function that returns nothing.
        EXPECT_NE(line, nullptr) << row.LinesOddsID();
        return *line;
    }
    // A season of `count` games on the board's day, each with a line.
    int seasonOfGames(int count, SmallBook::SeasonRow season)
    {
        // The season is stored first because its games need its key. The builder comes by value,
        // so the caller can set the bet style or sport in the same expression.
        const int id = season.Add();
        for (int g = 1; g <= count; ++g)
            book().Line().Game(book().Game().Season(id).On(kBoardDay).Add()).Add();
        return id;
    }
    // Where the screen lists a game (1-based), 0 when it does not.
    static int positionOf(frmLinesOdds &window, int scheduleID)
    {
        // Item with a number takes the place in the list, counted from 1; with a text it takes the
        // record's key, as in record().
        for (int g = 1; g <= window.oSchedules().Count(); ++g) {
            if (qint32(window.oSchedules().Item(g)->Number(QStringLiteral("ScheduleID"))) == scheduleID)
                return g;
        }
        return 0;
    }
    // The team search answers with this team of this game.
    void pickInSearch(const QString &team, qint32 teamID, qint32 scheduleID)
    {
        // The values are captured by copy because the lambda runs later, inside LocateTeam, when
        // this function's parameters are gone. The answer stays in place until a test sets another
        // one.
        answerDialog = [team, teamID, scheduleID](QDialog &dialog) {
            auto *search = qobject_cast<WagerCommands::frmTeamSearch *>(&dialog);
            // The lambda returns a value, so the check is an EXPECT followed by an if, not an
            // ASSERT.
            EXPECT_NE(search, nullptr);
            if (search) {
                search->Team = team;
                search->TeamID = teamID;
                search->ScheduleID = scheduleID;
            }
            return int(QDialog::Accepted);
        };
    }

    FixedClock clock{QDateTime(kBoardDay, QTime(12, 0))};
    // Collects the message and input boxes, in order. Answers have to be queued before the call
    // that asks. Calls to clear() between steps let a test count the boxes of one step alone.
    PromptRecorder prompts;
    bool loading = false;
    struct Message
    {
        QString caption, text;
    };
    // Texts given to showMessage, apart from the boxes in prompts: refused saves arrive here,
    // while questions, denied rights and errors arrive in prompts. Many tests check that one of
    // the two stayed empty.
    QList<Message> messages;
    std::function<int(QDialog &)> answerDialog;
    int dialogsRun = 0;
    // The menu belongs to the window, so the pointer is good for as long as the window is open.
    struct Popup
    {
        QMenu *menu;
        QPoint at;
    };
    QList<Popup> popups;
    PicksScreenLink picks;
};

// Both games have the same teams in the same week, so neither teams nor week can tell them apart.
// The rows and the records must be matched by the game's key, or one game's prices would land on
// the other.
TEST_P(LinesEditingTest, RematchInAWeekGoesToTwoRowsAndTwoRecords)
{
    const int season = book().Season().ByWeeks().Add();
    const int rams = book().Team().Name(QStringLiteral("Rams")).Add();
    const int bears = book().Team().Name(QStringLiteral("Bears")).Add();
    const int first = book().Game().Season(season).Week(1).On(kBoardDay).Teams(rams, bears).Add();
    const int rematch = book().Game().Season(season).Week(1).On(kBoardDay.addDays(3)).Teams(rams, bears).Add();
    book().Line().Game(first).Add(); // the rematch has no line yet
    auto window = openScreen();
    choose(*window, season);
    // Stops the test here if a game is missing, before rows 1 and 2 are asked for.
    ASSERT_EQ(window->iRowsOnPage, 2);
    Platform::XBLines *one = window->LinesRow(1);
    Platform::XBLines *two = window->LinesRow(2);
    EXPECT_EQ(one->ScheduleID(), first);
    EXPECT_EQ(two->ScheduleID(), rematch);
    EXPECT_GT(one->LinesOddsID(), 0);
    // A game without a stored line shows -99 as its line's key until a save gives it a real one.
    EXPECT_EQ(two->LinesOddsID(), -99);
    EXPECT_EQ(two->Text(QStringLiteral("GameDate")), QStringLiteral("12/17/2026"));

    type(*one, "MoneyLineAway", QStringLiteral("+120"));
    // The rematch has no stored prices at all, so both sides of its money line are typed, while
    // the first game already has a home price.
    type(*two, "MoneyLineAway", QStringLiteral("+135"));
    type(*two, "MoneyLineHome", QStringLiteral("-155"));
    window->SaveLines();
    // value(0) gives an empty Message when the list is empty, so the failure text can be built
    // whether or not a message came.
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
    EXPECT_EQ(stored("MoneyLineAway", first), QStringLiteral("+120"));
    EXPECT_EQ(stored("MoneyLineAway", rematch), QStringLiteral("+135"));
    // The rows show what was read back: the rematch's record now has its stored key.
    EXPECT_GT(window->LinesRow(2)->LinesOddsID(), 0);
    EXPECT_EQ(window->LinesRow(2)->Text(QStringLiteral("MoneyLineAway")), QStringLiteral("+135"));
}

// One team has two propositions on the same day of the same season. Matching rows by team or date
// would mix up 5/1 and 3/1.
TEST_P(LinesEditingTest, TwoPropositionsOfOneEntityKeepTheirOwnOdds)
{
    const int futures = book().Season().Futures().Add();
    const int yankees = book().Team().Name(QStringLiteral("Yankees")).Add();
    const int pennant = book().Game().Season(futures).On(kBoardDay).Proposition(yankees, QStringLiteral("5/1")).Add();
    const int series = book().Game().Season(futures).On(kBoardDay).Proposition(yankees, QStringLiteral("3/1")).Add();
    auto window = openScreen();
    choose(*window, futures);
    ASSERT_EQ(window->iRowsOnPage, 2);
    // The test does not count on the order of the two rows; it finds them by the game's key. The
    // pointers are used until the save and not after it.
    QHash<int, Platform::XBOdds *> rowOf;
    for (int r = 1; r <= 2; ++r)
        rowOf.insert(window->OddsRow(r)->ScheduleID(), window->OddsRow(r));
    ASSERT_TRUE(rowOf.contains(pennant) && rowOf.contains(series));
    EXPECT_EQ(rowOf[pennant]->Text(QStringLiteral("Line")), QStringLiteral("5/1"));
    EXPECT_EQ(rowOf[series]->Text(QStringLiteral("Line")), QStringLiteral("3/1"));
    EXPECT_NE(rowOf[pennant]->LinesOddsID(), rowOf[series]->LinesOddsID());
    EXPECT_EQ(window->OddsRow(2)->BackColor(), 0xE0E0E0);

    type(*rowOf[pennant], "Line", QStringLiteral("6/1"));

    // The second proposition is typed while the first has an unsaved change, so an entry that went
    // to the wrong record would show up in the stored odds below.
    type(*rowOf[series], "Line", QStringLiteral("4/1"));
    type(*rowOf[series], "RotAway", QStringLiteral("901"));
    // Leaving the cell already carries the entry to the record; the save isn't needed for that.
    EXPECT_EQ(record(*window, *rowOf[series]).Text(QStringLiteral("RotAway")), QStringLiteral("901"));
    window->SaveLines();
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(stored("Line", pennant), QStringLiteral("6/1"));
    EXPECT_EQ(stored("Line", series), QStringLiteral("4/1"));
}

// With ApplyVig on, a missing vig is filled from the Manager table. First the book has a vig of
// -115, then none, and the load must then end in an error and not show a board.
TEST_P(LinesEditingTest, EmptyVigsTakeTheBooksVigAndANullVigIsAnError)
{
    exec(QStringLiteral("UPDATE Manager SET ApplyVig = 1, VigAmt = '-115'"));
    const int season = book().Season().BetStyle(SmallBookKeys::kSpreadAndMoneyLine).Add();
    const int lined = book().Game().Season(season).On(kBoardDay).Teams(QStringLiteral("Alpha"), QStringLiteral("Beta")).Add();
    const int line = book().Line().Game(lined).Add();
    // Empties one of the line's vigs. The others keep their stored values, so the test can show
    // that the book's vig fills gaps and does not replace prices.
    exec(QStringLiteral("UPDATE LinesOdds SET VigOver = NULL WHERE LinesOddsID = ?"), {line});
    book().Game().Season(season).On(kBoardDay).Teams(QStringLiteral("Gamma"), QStringLiteral("Delta")).Add();
    {
        // The inner block closes this window before the book's vig is taken away and a second
        // window is opened.
        auto window = openScreen();
        choose(*window, season);
        ASSERT_EQ(window->iRowsOnPage, 2);
        Platform::XBLines *withLine = window->LinesRow(1);
        ASSERT_EQ(withLine->ScheduleID(), lined);
        EXPECT_EQ(withLine->Text(QStringLiteral("VigOver")), QStringLiteral("-115"));
        EXPECT_EQ(withLine->Text(QStringLiteral("VigUnder")), QStringLiteral("-110")); // its own
        EXPECT_EQ(record(*window, *withLine).Text(QStringLiteral("VigOver")), QStringLiteral("-115"));
        // The filled vig counts as a change of the stored line, so the save below writes the -115
        // in place of the NULL.
        EXPECT_TRUE(record(*window, *withLine).DataChanged());
        // A game without a line has the book's vig from the read: nothing is written back.
        Platform::XBLines *without = window->LinesRow(2);
        EXPECT_EQ(without->Text(QStringLiteral("VigLineAway")), QStringLiteral("-115"));
        EXPECT_FALSE(record(*window, *without).DataChanged());
        EXPECT_TRUE(prompts.empty());
        window->SaveLines();
        EXPECT_EQ(stored("VigOver", lined), QStringLiteral("-115"));
    }
    // Every game now has its line; one more without, whose vigs must come from the book.
    book().Game().Season(season).On(kBoardDay).Teams(QStringLiteral("Echo"), QStringLiteral("Foxtrot")).Add();
    // ApplyVig is still 1, so the screen does look for the book's vig and meets NULL. The lines
    // saved above carry their own vigs; the game just added is the one that needs it.
    exec(QStringLiteral("UPDATE Manager SET VigAmt = NULL"));
    auto window = openScreen();
    choose(*window, season);
    // One box for the whole load, not one for each vig or row.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Error: 94"));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The following error has occurred:\r\n\r\n")));
    // After the failed load the rows must not count as loaded.
    EXPECT_FALSE(window->bRowsLoaded);
}

// A toolbar button may be clicked while the cell still has the focus. The save must validate the
// open cell first, or the last entry would be lost without a word.
TEST_P(LinesEditingTest, ToolbarSaveKeepsTheCellBeingTyped)
{
    const int season = seasonOfGames(2, book().Season());
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLines *row = window->LinesRow(1);
    const int game = row->ScheduleID();
    row->Cell(QStringLiteral("MoneyLineAway"))->setText(QStringLiteral("+250")); // still being typed
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(stored("MoneyLineAway", game), QStringLiteral("+250"));
    // The row is asked for again, since the save reads the records back and fills the rows anew.
    EXPECT_EQ(window->LinesRow(1)->Text(QStringLiteral("MoneyLineAway")), QStringLiteral("+250"));
    // A save that went through clears the flag. A refused save and an undo leave it set, as other
    // tests here check.
    EXPECT_FALSE(window->bCheckChanges);
}

TEST_P(LinesEditingTest, EntriesOfEmptyRowsAndLoadedBoxesWriteNothing)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).On(kBoardDay).Add();
    // The line starts as inactive so that the load has a box to tick.
    book().Line().Game(game).Inactive().Add();
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLines *row = window->LinesRow(1);
    // This reference is used to the end of the test, which works because nothing below saves,
    // undoes or changes the board.
    CLineOdd &line = record(*window, *row);
    // The box ticked by the load wrote nothing back.
    EXPECT_EQ(row->Inactive(), 1);
    EXPECT_FALSE(line.DataChanged());

    // Typed back to what was read: unchanged.
    const QString original = row->Text(QStringLiteral("MoneyLineAway"));
    // The record accepts a text that is no price; prices are checked when saving, not on leaving
    // the cell.
    type(*row, "MoneyLineAway", QStringLiteral("abc"));
    EXPECT_EQ(line.Text(QStringLiteral("MoneyLineAway")), QStringLiteral("abc"));
    type(*row, "MoneyLineAway", original);
    // A record counts as changed by comparing it with what was read, not by having been touched:
    // original, then "abc", then original again gives no change.
    EXPECT_FALSE(line.DataChanged());
    // A clerk's tick is written; an emptied cell stores the empty text.
    row->findChild<QCheckBox *>(QStringLiteral("Inactive"))->click();
    // The box was ticked by the load, so the click unticks it and the record goes from 1 to 0.
    EXPECT_EQ(line.Text(QStringLiteral("Inactive")), QStringLiteral("0"));
    type(*row, "Line", QString());
    EXPECT_EQ(line.Text(QStringLiteral("Line")), QString());

    // A column the record has not: the error box, nothing written.
    bool cancel = false;
    // The signal is sent by hand because no cell of the row has such a column. It must end in a
    // box for the clerk and must not get as far as the record.
    emit row->CellValidate(1, QStringLiteral("NoSuchColumn"), cancel);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);

    // A row bound to no record takes entries and writes nowhere.
    prompts.clear();
    // The row loses its record but its cells still take text. The entry below must not reach the
    // record the row showed before.
    row->SetLinesOddsID(Platform::EntryRow::kNoRecord);
    type(*row, "MoneyLineHome", QStringLiteral("+999"));
    EXPECT_NE(line.Text(QStringLiteral("MoneyLineHome")), QStringLiteral("+999"));
    EXPECT_TRUE(prompts.empty());
}

// The two ways to save differ for an NHL season: SaveLines writes changed game times as well as
// lines, while a Yes to the question from CheckForChanges writes the lines and leaves the game
// times as they were.
TEST_P(LinesEditingTest, GameTimesAreSavedByTheCommandNotByThePromptForHockey)
{
    const int season = book()
                           .Season()
                           .Sport(SmallBookKeys::kNHL)
                           .Year(2026)
                           .Dates(kBoardDay.addDays(-60), kBoardDay.addDays(60))
                           .Add();
    const int game = book().Game().Season(season).On(kBoardDay).At(QStringLiteral("07:00 PM")).Add();
    book().Line().Game(game).Add();
    // The test needs the Web button enabled for this season, which is asserted below before
    // anything is changed.
    exec(QStringLiteral("UPDATE Schedule SET Web = 1 WHERE SeasonID = ?"), {season});
    // Reads the database on each call, so the same lambda serves before and after the second save.
    const auto gameTime = [this, game] {
        return value(QStringLiteral("SELECT GameTime FROM Schedule WHERE ScheduleID = ?"), {game});
    };
    auto window = openScreen();
    choose(*window, season);
    // The difference hangs on the season's text containing "NHL", so that is made certain first.
    ASSERT_TRUE(window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentText().contains(QLatin1String("NHL")));
    ASSERT_TRUE(window->ToolButton(QStringLiteral("Web"))->isEnabled());

    // The time is set on the record itself, without going through a cell. A price is changed along
    // with it, so the line has something to save too.
    window->oLinesOdds().Item(1)->Fields().Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("08:30 PM"));
    type(*window->LinesRow(1), "MoneyLineAway", QStringLiteral("+140"));
    window->SaveLines();
    EXPECT_EQ(gameTime(), QStringLiteral("08:30 PM"));

    // The prompt's list has no "NHL": the line is saved, the game's time is not.
    window->bCheckChanges = true;
    window->oLinesOdds().Item(1)->Fields().Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("09:30 PM"));
    type(*window->LinesRow(1), "MoneyLineAway", QStringLiteral("+145"));
    // The answer is queued before the call, since the question is asked inside CheckForChanges.
    prompts.Answer(MsgBox::Yes);
    window->CheckForChanges();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Information Changed"));
    EXPECT_EQ(stored("MoneyLineAway", game), QStringLiteral("+145"));
    // The price from the same save did arrive, so the old 08:30 PM shows that the time alone was
    // left out, not that the save failed.
    EXPECT_EQ(gameTime(), QStringLiteral("08:30 PM"));
}

// Both records fail in one save. The screen must gather all problems into one message, under a
// title for each game with a line of macrons below it.
TEST_P(LinesEditingTest, InvalidRecordsAreListedUnderUnderlinedTitles)
{
    const int season = book().Season().Add();
    const QString shortAway = QStringLiteral("Abcdefg"), shortHome = QStringLiteral("Hijklmn"); // a 17-character title
    const QString longAway(28, QLatin1Char('A')), longHome(29, QLatin1Char('H'));             // 60 characters
    book().Line().Game(book().Game().Season(season).On(kBoardDay).Teams(shortAway, shortHome).Add()).Add();
    book().Line().Game(book().Game().Season(season).On(kBoardDay).Teams(longAway, longHome).Add()).Add();
    auto window = openScreen();
    choose(*window, season);
    for (int r = 1; r <= 2; ++r)
        type(*window->LinesRow(r), "MoneyLineAway", QStringLiteral("abc"));
    window->SaveLines();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Problem Saving Lines/Odds Information"));
    const QString &text = messages.last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The following issues need to be corrected:\r\n\r\n")));
    const QChar macron(0x00AF);
    // The title is 7 + 3 + 7 = 17 characters and its underline has 15 macrons. The line breaks on
    // both sides in the searched text make the length exact; a longer or shorter underline would
    // not match.
    EXPECT_TRUE(text.contains(shortAway + QStringLiteral(" @ ") + shortHome + QStringLiteral("\r\n") + QString(15, macron)
                              + QStringLiteral("\r\n   * ")));
    // Here the title is 28 + 3 + 29 = 60 characters, but the underline stops at 48.
    EXPECT_TRUE(text.contains(longAway + QStringLiteral(" @ ") + longHome + QStringLiteral("\r\n") + QString(48, macron)
                              + QStringLiteral("\r\n   * ")));
    EXPECT_FALSE(text.contains(QString(49, macron)));
    // Nothing saved; the entries stay for correction.
    EXPECT_EQ(window->LinesRow(1)->Text(QStringLiteral("MoneyLineAway")), QStringLiteral("abc"));
    // The flag stays set, so the unsaved entries still count when the clerk leaves the board.
    EXPECT_TRUE(window->bCheckChanges);
}

// The save compares the stored line with what this screen read. If the two differ, nothing is
// written and the message gives both values, so the other computer's price is not overwritten
// unseen.
TEST_P(LinesEditingTest, ALineAnotherComputerChangedIsRefusedWithWhatIsStoredNow)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).On(kBoardDay).Add();
    book().Line().Game(game).Add();
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLines *row = window->LinesRow(1);
    ASSERT_NE(row, nullptr);
    // The other computer moves the home line of the board this screen read.
    Platform::Connection other = otherConnection();
    // This runs after the screen has read its board and on a connection of its own, so the window
    // knows nothing of it. The stored price goes from -170 to -155.
    Platform::Command(other).Execute(QStringLiteral("UPDATE LinesOdds SET MoneyLineHome = '-155' WHERE ScheduleID = ?"),
                                     QVariantList{game});
    type(*row, "MoneyLineHome", QStringLiteral("-165"));
    window->SaveLines();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Lines Changed on Another Computer"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("   * Home money line is now -155 (this screen read -170)")))
        << messages.last().text.toStdString();
    EXPECT_TRUE(prompts.empty());
    // The refused save left the other computer's price as it was.
    EXPECT_EQ(stored("MoneyLineHome", game), QStringLiteral("-155"));
    EXPECT_EQ(row->Text(QStringLiteral("MoneyLineHome")), QStringLiteral("-165")) << "the entries stay";
    EXPECT_TRUE(window->bCheckChanges);

    // Undo reads the line as stored now; the change typed again saves.
    window->UndoLines();
    // The same row now shows -155, and that is what the next save compares with. Typing -165 again
    // is then a change to the current price and goes through.
    EXPECT_EQ(row->Text(QStringLiteral("MoneyLineHome")), QStringLiteral("-155"));
    type(*row, "MoneyLineHome", QStringLiteral("-165"));
    window->SaveLines();
    // Still the one message from the first try: the second save was not refused.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(stored("MoneyLineHome", game), QStringLiteral("-165"));
}

// A price is one unit: a side of a money line typed on a board read before another computer
// changed the other side is refused, naming the side that moved.
TEST_P(LinesEditingTest, ASideOfAMoneyLineOverTheOtherChangedElsewhereIsRefused)
{
    const int season = book().Season().Add();
    const int game = book().Game().Season(season).On(kBoardDay).Add();
    // Kept as text because Item finds a record by its key as text.
    const QString lineKey = QString::number(book().Line().Game(game).Add());
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLines *row = window->LinesRow(1);
    ASSERT_NE(row, nullptr);
    Platform::Connection other = otherConnection();
    // The second computer is played by the business objects on their own connection, so its change
    // takes the same way as a clerk's save and not a plain UPDATE.
    CLinesOdds elsewhere;
    elsewhere.SetActiveConnection(other);
    // The date must be the board's day, or the line would not be among the records read and Item
    // below would not find it.
    ASSERT_TRUE(elsewhere.GetLinesOdds(season, QStringLiteral("12/14/2026"), false, QDateTime(), 0, false, false, 0, 0, false));
    elsewhere.Item(lineKey)->Fields().Item(QStringLiteral("MoneyLineHome"))->SetValue(QStringLiteral("-180"));
    ASSERT_TRUE(elsewhere.Save(false));

    // This side was not touched by the other computer; what moved is the home side, from -170 to
    // -180.
    type(*row, "MoneyLineAway", QStringLiteral("+160"));
    window->SaveLines();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Lines Changed on Another Computer"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("   * Home money line is now -180 (this screen read -170)")))
        << messages.last().text.toStdString();
    // The away price keeps its stored +150: the typed +160 is not written beside a home price the
    // clerk has not seen.
    EXPECT_EQ(stored("MoneyLineAway", game), QStringLiteral("+150"));
    EXPECT_EQ(stored("MoneyLineHome", game), QStringLiteral("-180"));
}

// A futures board writes only the propositions typed into it: the odds of one it shows without a
// line, changed since on the schedule of another computer, are not written back; the schedule's
// save gave that proposition its line.
TEST_P(LinesEditingTest, AFuturesBoardWritesOnlyThePropositionsTypedIntoIt)
{
    const int futures = book().Season().Futures().Add();
    const int typed = book().Game().Season(futures).On(kBoardDay).Proposition(book().Team().Name(QStringLiteral("Yankees")).Add(),
                                                                               QStringLiteral("2/1")).Add();
    const int shortened = book().Game().Season(futures).On(kBoardDay)
                              .Proposition(book().Team().Name(QStringLiteral("Mets")).Add(), QStringLiteral("5/1")).Add();
    auto window = openScreen();
    choose(*window, futures);
    ASSERT_EQ(window->iRowsOnPage, 2);
    Platform::Connection other = otherConnection();
    CSchedules schedule;
    schedule.SetActiveConnection(other);
    // Loaded after the window has read its board, so the screen goes on showing 5/1 for this
    // proposition while the schedule moves it to 3/1.
    ASSERT_TRUE(schedule.GetSchedules(futures, shortened, false, 0));
    schedule.Item(QString::number(shortened))->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("3/1"));
    ASSERT_TRUE(schedule.Save(false, 0));

    // The order of the rows is not assumed; the row to type into is picked by its game's key.
    for (int r = 1; r <= 2; ++r) {
        if (window->OddsRow(r)->ScheduleID() == typed)
            type(*window->OddsRow(r), "Line", QStringLiteral("6/1"));
    }
    window->SaveLines();
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
    EXPECT_EQ(stored("Line", typed), QStringLiteral("6/1"));
    // Had the board written back the proposition nobody typed into, its old 5/1 would stand here.
    EXPECT_EQ(stored("Line", shortened), QStringLiteral("3/1"));
    // The schedule's save made one line for this proposition, and the board's save must not add a
    // second.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID = ?"), {shortened}), QStringLiteral("1"));
}

TEST_P(LinesEditingTest, UndoReadsTheRecordsAgainWithoutAsking)
{
    const int season = seasonOfGames(1, book().Season());
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLines *row = window->LinesRow(1);
    const QString before = row->Text(QStringLiteral("MoneyLineAway"));
    window->UndoLines(); // nothing changed: nothing read
    EXPECT_EQ(row->Text(QStringLiteral("MoneyLineAway")), before);
    type(*row, "MoneyLineAway", QStringLiteral("+300"));
    window->UndoLines();
    EXPECT_TRUE(prompts.empty());
    // The old price returns and no question was asked: calling UndoLines is taken as the answer.
    EXPECT_EQ(row->Text(QStringLiteral("MoneyLineAway")), before);
    // The record is looked up again after the undo, because the undo read the records anew.
    EXPECT_FALSE(record(*window, *row).DataChanged());
    EXPECT_TRUE(window->bCheckChanges);

    // An entry still being typed, its box not yet left, is taken back too.
    row->Cell(QStringLiteral("MoneyLineAway"))->setText(QStringLiteral("+300"));
    window->UndoLines();
    // This looks at the box itself, since the text had not reached the record. An undo that dealt
    // with changed records alone would leave +300 standing there.
    EXPECT_EQ(row->Cell(QStringLiteral("MoneyLineAway"))->text(), before);
    EXPECT_FALSE(record(*window, *row).DataChanged());
}

TEST_P(LinesEditingTest, WithoutTheRightNothingSavesAndChangesAreDropped)
{
    // Two games on two days, so that the second list has another entry to move to further down.
    const int season = book().Season().Add();
    book().Line().Game(book().Game().Season(season).On(kBoardDay).Add()).Add();
    book().Line().Game(book().Game().Season(season).On(kBoardDay.addDays(1)).Add()).Add();
    auto window = openScreen(false);
    choose(*window, season);
    const int game = window->LinesRow(1)->ScheduleID();
    // Without the right the cells can still be typed into; the refusal comes when saving.
    type(*window->LinesRow(1), "MoneyLineAway", QStringLiteral("+400"));
    window->SaveLines();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Access Denied"));
    prompts.clear();
    // Leaving the board with a changed price would normally bring the question about saving.
    // Without the right there is nothing to offer, so the change is dropped.
    window->findChild<QComboBox *>(QStringLiteral("cboData_1"))->setCurrentIndex(1);
    EXPECT_TRUE(prompts.empty()); // no question: the edit is gone
    EXPECT_NE(stored("MoneyLineAway", game), QStringLiteral("+400"));
}

// After a save the wager screen is told to load again, but just when it shows the same board. Here
// the season's text decides: it first matches and then differs.
TEST_P(LinesEditingTest, SaveTellsTheWagerScreenOfItsBoard)
{
    const int season = seasonOfGames(1, book().Season());
    int reloads = 0;
    QString picksSeason;
    // The callbacks are set before openScreen copies them. They hold references to the locals, so
    // picksSeason can still be changed while the window is open.
    picks.seasonText = [&picksSeason] { return picksSeason; };
    picks.dateOrWeekText = [] { return QStringLiteral("December 14, 2026"); };
    picks.periodListEmpty = [] { return true; };
    picks.periodChosen = [] { return 0; };
    picks.reloadPicks = [&reloads] { ++reloads; };
    auto window = openScreen();
    window->bFromPicksForm = true;
    choose(*window, season);
    // Takes the text from the screen's own list, so the comparison does not depend on how a season
    // is worded.
    picksSeason = window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentText();
    type(*window->LinesRow(1), "MoneyLineAway", QStringLiteral("+111"));
    window->SaveLines();
    EXPECT_EQ(reloads, 1);
    picksSeason = QStringLiteral("another season");
    type(*window->LinesRow(1), "MoneyLineAway", QStringLiteral("+112"));
    window->SaveLines();
    // The second save went to another season's board, so the count stays at 1.
    EXPECT_EQ(reloads, 1);
    window->bFromPicksForm = false;
}

TEST_P(LinesEditingTest, HistoryShowsTheVersionsNewestFirst)
{
    const int season = book().Season().BetStyle(SmallBookKeys::kSpreadAndMoneyLine).Add();
    const int game = book().Game().Season(season).On(kBoardDay).Teams(QStringLiteral("Dallas"), QStringLiteral("Miami")).Add();
    const int line = book().Line().Game(game).MoneyLines(QStringLiteral("+150"), QStringLiteral("-170")).Add();
    // Each UPDATE makes a new version of the line. With the +150 stored at first that gives three,
    // and the rising dates decide their order: +180, +160, +150.
    exec(QStringLiteral("UPDATE LinesOdds SET MoneyLineAway = '+160', ModifiedDate = ? WHERE LinesOddsID = ?"),
         {QDateTime(QDate(2027, 1, 1), QTime(10, 0)), line});
    exec(QStringLiteral("UPDATE LinesOdds SET MoneyLineAway = '+180', ModifiedDate = ? WHERE LinesOddsID = ?"),
         {QDateTime(QDate(2027, 1, 2), QTime(10, 0)), line});
    book().Game().Season(season).On(kBoardDay).Teams(QStringLiteral("Seattle"), QStringLiteral("Tampa")).Add(); // no line
    auto window = openScreen();
    choose(*window, season);
    // The history is asked for by row number below, so it must be certain that row 1 is the game
    // with a line.
    ASSERT_EQ(window->LinesRow(1)->ScheduleID(), game);

    // The dialog can be inspected just while the callback runs, so what it shows is copied here
    // and checked after the click has returned.
    struct Seen
    {
        int rows = 0;
        QStringList moneyLines;
        QString title, caption;
        int minWidth = 0;
        bool keepsItsWidth = false;
    } seen;
    answerDialog = [&seen](QDialog &dialog) {
        auto *history = qobject_cast<frmHistory *>(&dialog);
        EXPECT_NE(history, nullptr);
        if (!history)
            return int(QDialog::Rejected);
        Platform::DataGrid &grid = history->grdSearch();
        seen.rows = grid.RowCount();
        // The column is found by its caption, so its place in the grid may change. If no caption
        // fits, the index stays -1, no prices are read, and the comparison below fails without
        // reading a wrong column.
        int column = -1;
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            if (grid.ColumnCaption(c) == QLatin1String("Money Line (Away)"))
                column = c;
        }
        for (int r = 0; r < seen.rows && column >= 0; ++r)
            seen.moneyLines << grid.model()->index(r, column).data().toString().trimmed();
        seen.title = history->Title();
        seen.caption = history->windowTitle();
        seen.minWidth = history->MinWidthTwips();
        // Tries to make the window far too small; it must hold at least the width for games.
        history->resize(20, 20);
        seen.keepsItsWidth = history->width() >= Widgets::TwipsToPixelsX(frmHistory::kGameWidth, history);
        return int(QDialog::Accepted);
    };
    window->xbLines_HistoryClick(1);
    EXPECT_EQ(dialogsRun, 1);
    EXPECT_EQ(seen.rows, 3);
    EXPECT_EQ(seen.moneyLines, (QStringList{QStringLiteral("+180"), QStringLiteral("+160"), QStringLiteral("+150")}));
    EXPECT_EQ(seen.title, QStringLiteral("  Dallas @ Miami  "));
    EXPECT_EQ(seen.caption, QStringLiteral("Lines History"));
    EXPECT_EQ(seen.minWidth, 12360);
    EXPECT_TRUE(seen.keepsItsWidth);
    EXPECT_TRUE(prompts.empty());

    window->xbLines_HistoryClick(2); // the game without a line
    // The count is still 1: for a game without a line a message takes the place of an empty
    // window.
    EXPECT_EQ(dialogsRun, 1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("There's no history for this game."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("No History"));
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);
}

// For a proposition the history window is titled with the team alone and has a smaller minimum
// width, 5760 twips against 12360 for a game.
TEST_P(LinesEditingTest, PropositionHistoryAndItsEmptyForm)
{
    const int futures = book().Season().Futures().Add();
    const int team = book().Team().Name(QStringLiteral("Kansas City")).Add();
    // Inside this test the name means the proposition's key and hides the fixture's stored()
    // function.
    const int stored = book().Game().Season(futures).On(kBoardDay).Proposition(team, QStringLiteral("5/2")).Add();
    book().Game().Season(futures).On(kBoardDay).Proposition(book().Team().Name(QStringLiteral("Detroit")).Add(),
                                                             QStringLiteral("8/1")).Add();
    auto window = openScreen();
    choose(*window, futures);
    const int row = window->OddsRow(1)->ScheduleID() == stored ? 1 : 2;
    type(*window->OddsRow(row), "Line", QStringLiteral("3/1"));
    // The change is saved first, so that a stored line with a history lies behind the row.
    window->SaveLines();
    ASSERT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();

    QString title;
    int minWidth = 0;
    answerDialog = [&](QDialog &dialog) {
        auto *history = qobject_cast<frmHistory *>(&dialog);
        title = history->Title();
        minWidth = history->MinWidthTwips();
        return int(QDialog::Accepted);
    };
    window->xbOdds_HistoryClick(row);
    EXPECT_EQ(title, QStringLiteral("  Kansas City  "));
    EXPECT_EQ(minWidth, 5760);
    // Cuts the row off from its record to reach the message that has its own wording for
    // propositions.
    window->OddsRow(row)->SetLinesOddsID(Platform::EntryRow::kNoRecord); // a row showing no record
    window->xbOdds_HistoryClick(row);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("There's no history for this proposition."));
}

TEST_P(LinesEditingTest, ChangeVigSetsEveryLoadedGame)
{
    exec(QStringLiteral("UPDATE Manager SET ApplyVig = 1"));
    // 30 games fill a page of 25 and leave 5 for a second page, so the test can tell a change to
    // the loaded records from one to the visible rows.
    const int season = seasonOfGames(30, book().Season().BetStyle(SmallBookKeys::kPointSpread));
    const int moneyOnly = seasonOfGames(1, book().Season().BetStyle(SmallBookKeys::kMoneyLine));
    auto window = openScreen();
    choose(*window, season);
    ASSERT_EQ(window->oLinesOdds().Count(), 30);
    ASSERT_EQ(window->iRowsOnPage, 25);
    // Reads the four vigs from the record, not from a row, so it also works for games that are not
    // on the page.
    const auto vigsOf = [&window](int i) {
        const CLineOdd &line = *window->oLinesOdds().Item(i);
        return QStringList{line.Text(QStringLiteral("VigLineAway")), line.Text(QStringLiteral("VigLineHome")),
                           line.Text(QStringLiteral("VigOver")), line.Text(QStringLiteral("VigUnder"))};
    };
    // Game 30 is on the second page; it serves to check that a refused or empty answer changes
    // nothing there either.
    const QStringList before = vigsOf(30);

    struct Case
    {
        const char *answer;
        const char *message; // nullptr: no message box
    };
    // A text made of blanks alone counts as no answer and ends quietly, but a blank before a valid
    // price, as in " -110", makes the price invalid.
    for (const Case &c : {Case{"1-1", "Invalid vig amount"}, Case{" -110", "Invalid vig amount"}, Case{"abc", "Invalid vig amount"},
                          Case{"", nullptr}, Case{"  ", nullptr}}) {
        prompts.clear();
        prompts.AnswerText(QLatin1String(c.answer));
        window->ChangeVig();
        // The first box is the question; a refused answer adds the message as a second one, and an
        // empty answer leaves it at one.
        ASSERT_GE(prompts.prompts().size(), 1) << c.answer;
        EXPECT_EQ(prompts.prompts().first().title, QStringLiteral("Change Vigorish"));
        EXPECT_EQ(prompts.prompts().first().style, PromptRecorder::kInputBox);
        if (c.message) {
            ASSERT_EQ(prompts.prompts().size(), 2) << c.answer;
            EXPECT_EQ(prompts.last().text, QLatin1String(c.message));
            EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid Vig"));
        } else {
            EXPECT_EQ(prompts.prompts().size(), 1) << c.answer;
        }
        EXPECT_EQ(vigsOf(30), before) << c.answer;
    }
    EXPECT_TRUE(prompts.prompts().first().text.startsWith(
        QStringLiteral("Enter a new vigorish amount.\r\nExamples: -110, -120, +125, EVEN, etc.\r\n\r\nNote:\r\n")));

    prompts.clear();
    prompts.AnswerText(QStringLiteral("even"));
    window->ChangeVig();
    EXPECT_EQ(prompts.prompts().size(), 1);
    // The typed "even" is stored in capitals, in all four vigs of all 30 games.
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(vigsOf(i), QStringList(4, QStringLiteral("EVEN"))) << i;
    EXPECT_EQ(window->LinesRow(1)->Text(QStringLiteral("VigOver")), QStringLiteral("EVEN"));
    EXPECT_TRUE(window->oLinesOdds().Item(30)->DataChanged()); // on page 2, changed all the same
    // Turning the page fills the rows from the same records without reading the database, so the
    // unsaved EVEN has to show on game 26.
    window->hlNext_Click(0); // game 26, from the records in memory
    EXPECT_EQ(window->LinesRow(1)->Text(QStringLiteral("VigLineAway")), QStringLiteral("EVEN"));

    prompts.AnswerText(QStringLiteral("+125"));
    window->ChangeVig();
    EXPECT_EQ(vigsOf(1).first(), QStringLiteral("+125"));
    // The key is taken before the save, which reads the records again.
    const int game = qint32(window->oLinesOdds().Item(30)->Number(QStringLiteral("ScheduleID")));
    window->SaveLines();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(stored("VigOver", game), QStringLiteral("+125"));

    // A money-line season asks nothing.
    window->bCheckChanges = false;
    choose(*window, moneyOnly);
    prompts.clear();
    window->ChangeVig();
    EXPECT_TRUE(prompts.empty());
}

// LocateTeam must turn to the right page, scroll to the row and colour the side the team plays on.
// Going from position 26 to 50 and then 25 covers a page turn forward, staying on the page and a
// turn back.
TEST_P(LinesEditingTest, LocateTeamPagesScrollsAndColoursTheSide)
{
    const int season = book().Season().Add();
    const int twice = book().Team().Name(QStringLiteral("Travelling Team")).Add();
    QList<int> games;
    // The numbers have two digits, "Away 01" to "Away 48", so that sorting by text gives the same
    // order as sorting by number.
    for (int g = 1; g <= 48; ++g)
        games << book().Game().Season(season).On(kBoardDay)
                     .Teams(QStringLiteral("Away %1").arg(g, 2, 10, QLatin1Char('0')),
                            QStringLiteral("Home %1").arg(g, 2, 10, QLatin1Char('0')))
                     .Add();
    // The same team plays twice, away in the morning and at home late in the evening. These two
    // games bring the season to 50, two full pages of 25.
    const int early = book().Game().Season(season).On(kBoardDay).At(QStringLiteral("10:00 AM")).Teams(twice, book().Team().Add()).Add();
    const int late = book().Game().Season(season).On(kBoardDay).At(QStringLiteral("11:00 PM")).Teams(book().Team().Add(), twice).Add();
    for (int id : games + QList<int>{early, late})
        book().Line().Game(id).Add();
    auto window = openScreen();
    choose(*window, season);
    ASSERT_EQ(window->oSchedules().Count(), 50);
    const auto gameAt = [&window](int position) { return window->oSchedules().Item(position); };

    // Cancel: nothing.
    answerDialog = [](QDialog &) { return int(QDialog::Rejected); };
    window->LocateTeam();
    EXPECT_EQ(dialogsRun, 1);
    // The screen stays on its first page after a cancelled search.
    EXPECT_EQ(window->iFirstRow, 1);
    EXPECT_TRUE(prompts.empty());

    struct Case
    {
        int position;
        bool home;
        int firstRow, row;
    };
    // With 25 rows to a page, position 26 is row 1 of the page that starts at 26, position 50 is
    // row 25 of that page, and position 25 is row 25 of the first page.
    for (const Case &c : {Case{26, false, 26, 1}, Case{50, true, 26, 25}, Case{25, true, 1, 25}}) {
        const CSchedule *game = gameAt(c.position);
        const char *team = c.home ? "HomeTeamID" : "AwayTeamID";
        pickInSearch(game->Text(QLatin1String(c.home ? "Home Team" : "Away Team")), qint32(game->Number(QLatin1String(team))),
                     qint32(game->Number(QStringLiteral("ScheduleID"))));
        window->LocateTeam();
        EXPECT_EQ(window->iFirstRow, c.firstRow) << c.position;
        Platform::XBLines *row = window->LinesRow(c.row);
        EXPECT_EQ(row->ScheduleID(), qint32(game->Number(QStringLiteral("ScheduleID")))) << c.position;
        EXPECT_EQ(c.home ? row->HomeBackColor() : row->AwayBackColor(), kFoundColour) << c.position;
        EXPECT_NE(c.home ? row->AwayBackColor() : row->HomeBackColor(), kFoundColour) << c.position;
        // The bar counts 810 for each row: row 25 wants 24 * 810 = 19440, cut down to the bar's
        // largest value. A bar that isn't visible has nothing to check.
        const Controls::WinScroll &bar = window->ScrollBar();
        if (bar.Visible())
            EXPECT_EQ(bar.Value(), std::min((c.row - 1) * 810, bar.Max())) << c.position;
    }

    // A team playing twice: the game picked in the dialog, not the first one of the team.
    const int latePosition = positionOf(*window, late);
    // The late game comes after the early one, so a search that stopped at the team's first game
    // would end on the wrong row and side.
    ASSERT_GT(latePosition, positionOf(*window, early));
    pickInSearch(QStringLiteral("Travelling Team"), twice, late);
    window->LocateTeam();
    // Turns a place in the season into a row of its page: 50 gives 49 % 25 + 1 = 25, and 26 gives
    // 1.
    const int lateRow = (latePosition - 1) % 25 + 1;
    EXPECT_EQ(window->LinesRow(lateRow)->ScheduleID(), late);
    EXPECT_EQ(window->LinesRow(lateRow)->HomeBackColor(), kFoundColour);

    // A typed text that names no row.
    pickInSearch(QStringLiteral("Nobody"), -99, -99);
    window->LocateTeam();
    // One box in all, so the successful searches before this asked and reported nothing.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Team Not Found"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Could not find team: Nobody"));
}

TEST_P(LinesEditingTest, CtrlKeysWithTheExactMask)
{
    const int season = seasonOfGames(1, book().Season());
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLines *row = window->LinesRow(1);
    const int game = row->ScheduleID();
    QLineEdit *cell = row->Cell(QStringLiteral("MoneyLineAway"));

    // The text is set but the cell is not left, so the Ctrl+S further down must also take over an
    // entry still being typed.
    cell->setText(QStringLiteral("+275"));
    QTest::keyClick(row, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); // not the Ctrl mask
    QTest::keyClick(row, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NE(stored("MoneyLineAway", game), QStringLiteral("+275"));
    // Sent to the cell, not the row, as the cell is where the focus is while typing; the key has
    // to reach the screen from there.
    QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored("MoneyLineAway", game), QStringLiteral("+275"));

    // Ctrl+G follows the Vig button's enabled state only.
    window->ToolButton(QStringLiteral("Vig"))->setEnabled(false);
    // With the button disabled the key must not open the question for a new vig, which would show
    // up in prompts.
    QTest::keyClick(cell, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(prompts.empty());

    // Ctrl+Z undoes what was typed since the save.
    type(*row, "MoneyLineAway", QStringLiteral("+999"));
    QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->LinesRow(1)->Text(QStringLiteral("MoneyLineAway")), QStringLiteral("+275"));
}

// The Off menu shows the entries that fit the season's bet style and does not open for an empty
// board or for futures. Each popup is recorded, so the count shows whether one was asked for.
TEST_P(LinesEditingTest, OffAndExportPopupsUnderTheirButtons)
{
    const int moneyLine = seasonOfGames(1, book().Season().BetStyle(SmallBookKeys::kMoneyLine));
    const int both = seasonOfGames(1, book().Season().BetStyle(SmallBookKeys::kSpreadAndMoneyLine));
    const int futures = book().Season().Futures().Add();
    book().Game().Season(futures).On(kBoardDay).Proposition(book().Team().Add(), QStringLiteral("5/1")).Add();
    auto window = openScreen();
    window->ShowOffMenu(); // nothing loaded
    EXPECT_TRUE(popups.isEmpty());

    choose(*window, moneyLine);
    QTest::keyClick(window->LinesRow(1)->Cell(QStringLiteral("MoneyLineAway")), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(popups.size(), 1);
    // The entries are set up before the menu is handed over, so their state can be read although
    // the menu was never drawn.
    EXPECT_EQ(popups.last().menu, window->OffMenu());
    EXPECT_TRUE(window->PopupEntry(QStringLiteral("mnuMoneyLineOff"))->isVisible());
    EXPECT_FALSE(window->PopupEntry(QStringLiteral("mnuLineOff"))->isVisible());
    EXPECT_FALSE(window->PopupEntry(QStringLiteral("mnuOverUnderOff"))->isVisible());
    EXPECT_TRUE(window->PopupEntry(QStringLiteral("mnuInProgressOff"))->isVisible());
    QToolButton *off = window->ToolButton(QStringLiteral("Off"));
    QToolBar *toolbar = window->findChild<QToolBar *>(QStringLiteral("tlbSearch"));
    // The point is the left edge of the button and the lower edge of the toolbar, in screen
    // coordinates, so the menu hangs below its button.
    EXPECT_EQ(popups.last().at, toolbar->mapToGlobal(QPoint(off->x(), toolbar->height())));
    EXPECT_FALSE(off->isDown()); // drawn pressed only while open

    choose(*window, both);
    window->tlbSearch_ButtonClick(QStringLiteral("Off"));
    // For a season with spread and money line all three entries show; two of them were hidden on
    // the money-line board, so the choice is made anew at each popup.
    ASSERT_EQ(popups.size(), 2);
    for (const char *entry : {"mnuMoneyLineOff", "mnuLineOff", "mnuOverUnderOff"})
        EXPECT_TRUE(window->PopupEntry(QLatin1String(entry))->isVisible()) << entry;

    window->tlbSearch_ButtonClick(QStringLiteral("Export"));
    ASSERT_EQ(popups.size(), 3);
    EXPECT_EQ(popups.last().menu, window->ExportMenu());
    EXPECT_FALSE(window->PopupEntry(QStringLiteral("mnuPushToFullGame"))->isEnabled());

    choose(*window, futures);
    window->tlbSearch_ButtonClick(QStringLiteral("Off"));
    // Still 3: the Off button opens no menu on a futures board.
    EXPECT_EQ(popups.size(), 3);
}

} // namespace

// The tests above are parameterised by back-end. This line supplies the back-ends; without it
// googletest would have no parameters to run them with.
CORBALT_INSTANTIATE_BACKENDS(LinesEditingTest);
