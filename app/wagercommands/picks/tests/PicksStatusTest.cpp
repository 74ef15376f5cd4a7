// The wager entry screen's status bar and result label, the player's own parlay vig, the header
// validation before a command, and closing the screen, on a small book of both back-ends.

#include "app/wagercommands/picks/tests/PicksScreenFixture.h"

#include "app/screenkit/KeyedStatusBar.h"
#include "app/screenkit/frmMessage.h"
#include "business/datacore/CField.h"
#include "common/Conversion.h"

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace Corbalt::WagerCommands;
using namespace PicksScreenTests;

namespace {

// Taken late in the evening before the game day: the wager date is the clerk's day, not the next.
const QDateTime kTaken(kGameDay.addDays(-1), QTime(23, 30));

// Adds wagers written straight to the database, so that a test can load one with GetWager instead
// of entering and saving it through the screen.
class PicksStatusTest : public PicksCommandsTest
{
protected:
    // A stored $100 straight wager on the away side, as `grade` leaves it.
    int storedWager(const std::function<void(SmallBook::WagerRow &)> &grade = {})
    {
        // The player and the season are made on the first call only, so repeated calls in a loop
        // add wagers on one and the same game. A test that sets player itself before calling this
        // skips the set-up and has to provide the season too. The line history is stamped at 8:00
        // on the day before the game, ahead of the 23:30 at which the wager is taken.
        if (player == 0) {
            player = book().Player().Add();
            season();
            book().StampLinesHistory(QDateTime(kTaken.date(), QTime(8, 0)));
        }
        auto row = book().Wager().Player(player).Amount(QStringLiteral("100")).TakenAt(kTaken);
        row.Pick(game).Spread(Side::Away);
        // The grading runs once the pick is on the row and before Add, so the wager is stored
        // already settled. Without a grade it stays pending.
        if (grade)
            grade(row);
        return row.Add();
    }

    static ScreenKit::KeyedStatusBar &bar(frmPicks &window)
    {
        return *window.findChild<ScreenKit::KeyedStatusBar *>(QStringLiteral("stbStatus"));
    }
    static QLabel &resultLabel(frmPicks &window) { return *window.findChild<QLabel *>(QStringLiteral("lblResult")); }

    // The amount typed into the calculator without leaving it: only a validation writes it.
    static void typeAmount(frmPicks &window, const QString &amount)
    {
        // No RunValidate follows, unlike in enterWager, so the wager keeps its old amount until
        // the code under test validates the box.
        window.findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(amount);
    }

    // Reads the database and not the screen's wager, which tells an amount that was saved from one
    // that was merely typed.
    double storedAmount(int wagerID)
    {
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT WagerAmt FROM Wager WHERE WagerID = ?"), QVariantList{wagerID})
            .toDouble();
    }
};

TEST_P(PicksStatusTest, ANewWagerIsAddedWithoutAWagerDate)
{
    player = book().Player().Add();
    const int seasonID = season();
    auto window = openScreen();
    ScreenKit::KeyedStatusBar &status = bar(*window);
    // Checked once straight after the load and again after enterWager, so the prompt is seen to
    // stay the same while an unsaved wager is filled in.
    EXPECT_EQ(status.Text(QStringLiteral("Prompt")), QStringLiteral("Add a new wager."));
    EXPECT_EQ(status.Text(QStringLiteral("Date")), QStringLiteral("  December 14, 2026  "));
    EXPECT_TRUE(status.Centred(QStringLiteral("Date")));
    enterWager(*window, seasonID);
    commands->ShowWagerStatus(QString());
    EXPECT_EQ(status.Text(QStringLiteral("Prompt")), QStringLiteral("Add a new wager."));
    EXPECT_FALSE(status.PanelVisible(QStringLiteral("WagerDate")));
    EXPECT_FALSE(status.PanelVisible(QStringLiteral("GameCount")));
    // A wager not yet saved is pending.
    EXPECT_TRUE(status.PanelVisible(QStringLiteral("WagerResult")));
    EXPECT_EQ(status.Text(QStringLiteral("WagerResult")), QStringLiteral("  Result Pending  "));
    // isHidden looks at the label's own state; isVisible would be false in any case, because this
    // test never shows the window.
    EXPECT_TRUE(resultLabel(*window).isHidden());
}

// In each case the result appears in one place: a pending wager in the status bar's panel, a
// settled one in the label beside the board. An empty string in the table means that the place is
// hidden.
TEST_P(PicksStatusTest, ASavedWagerShowsItsDateAndResult)
{
    struct Case
    {
        const char *name;
        std::function<void(SmallBook::WagerRow &)> grade;
        QString label;     // the result beside the board, empty when hidden
        QColor colour;     // of the label when shown
        QString panel;     // the status bar's result, empty when hidden
    } cases[] = {
        {"pending", {}, QString(), QColor(), QStringLiteral("  Result Pending  ")},
        {"won", [](SmallBook::WagerRow &w) { w.Won(QStringLiteral("90.91")); }, QStringLiteral("Player Won"), QColor(0, 128, 0), QString()},
        {"lost", [](SmallBook::WagerRow &w) { w.Lost(); }, QStringLiteral("Player Lost"), QColor(255, 0, 0), QString()},
        {"no action", [](SmallBook::WagerRow &w) { w.NoAction(); }, QStringLiteral("No Action"), QColor(0, 0, 0), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int wagerID = storedWager(c.grade);
        auto window = openScreen();
        // The screen is opened afresh for each case, so no label or colour can carry over from the
        // wager before.
        window->GetWager(wagerID, 0);
        ASSERT_EQ(window->WagerNumber(), wagerID);
        ScreenKit::KeyedStatusBar &status = bar(*window);
        EXPECT_EQ(status.Text(QStringLiteral("Prompt")), QStringLiteral("Modify this wager."));
        EXPECT_TRUE(status.PanelVisible(QStringLiteral("WagerDate")));
        // Taken at 23:30 on 13 December while the clock stands at noon on the 14th: showing
        // today's date or rounding on to the next day would give 12/14/2026.
        EXPECT_EQ(status.Text(QStringLiteral("WagerDate")), QStringLiteral("  Wager Date: 12/13/2026   "));
        EXPECT_EQ(status.PanelVisible(QStringLiteral("WagerResult")), !c.panel.isEmpty());
        if (!c.panel.isEmpty()) {
            EXPECT_EQ(status.Text(QStringLiteral("WagerResult")), c.panel);
        }
        QLabel &label = resultLabel(*window);
        // isVisibleTo asks whether the label would show if the window did, which is needed because
        // the window itself is not shown here.
        EXPECT_EQ(label.isVisibleTo(window.get()), !c.label.isEmpty());
        EXPECT_EQ(label.text(), c.label);
        if (!c.label.isEmpty()) {
            EXPECT_EQ(label.palette().color(QPalette::WindowText), c.colour);
        }
    }
}

TEST_P(PicksStatusTest, APromptReplacesTheStandardOneUntilAnEmptyOne)
{
    const int wagerID = storedWager([](SmallBook::WagerRow &w) { w.Lost(); });
    auto window = openScreen();
    window->GetWager(wagerID, 0);
    ScreenKit::KeyedStatusBar &status = bar(*window);
    commands->ShowWagerStatus(QStringLiteral("Confirm the wager."));
    EXPECT_EQ(status.Text(QStringLiteral("Prompt")), QStringLiteral("Confirm the wager."));
    EXPECT_EQ(resultLabel(*window).text(), QStringLiteral("Player Lost")) << "the rest is written as well";
    // Blanks alone count as an empty prompt and bring back the standard text for a stored wager.
    commands->ShowWagerStatus(QStringLiteral("   "));
    EXPECT_EQ(status.Text(QStringLiteral("Prompt")), QStringLiteral("Modify this wager."));
}

// The bet type counts as a parlay when the word occurs anywhere in it, in any case: "3 Team
// PARLAY" gives -120, "6 Point Teaser" gives nothing. A player without a vig of his own, or player
// 0 for none chosen, gives an empty string even for a parlay.
TEST_P(PicksStatusTest, TheParlayVigIsThePlayersOwnForAnyParlay)
{
    const int own = book().Player().ParlayVig(QStringLiteral("-120")).Add();
    const int none = book().Player().Add();
    auto window = openScreen();
    auto *lookup = window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"));
    struct Case
    {
        int player;
        const char *betType;
        const char *vig;
    } cases[] = {
        {own, "Parlay", "-120"},
        {own, "3 Team PARLAY", "-120"},
        {own, "Round robin parlays", "-120"},
        {own, "6 Point Teaser", ""},
        {own, "Straight", ""},
        {own, "", ""},
        {none, "Parlay", ""},
        {0, "Parlay", ""},
    };
    for (const Case &c : cases) {
        // Set without a validation, so the vig has to follow what the lookup holds now.
        lookup->SetValue(c.player);
        EXPECT_EQ(commands->GetPlayerParlayVig(QLatin1String(c.betType)), QLatin1String(c.vig))
            << c.betType << " for player " << c.player;
    }
}

TEST_P(PicksStatusTest, HeaderValidationWritesEveryHeaderBoxNotOnlyTheFocusedOne)
{
    player = book().Player().Add();
    const int other = book().Player().Add();
    const int seasonID = season();
    auto window = openScreen();
    enterWager(*window, seasonID);
    // Player and amount are both changed without a validation while the focus goes to a third box.
    // Validating just the focused control would leave the first player and the $100 from
    // enterWager on the wager.
    window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(other);
    typeAmount(*window, QStringLiteral("250"));
    window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->setFocus();

    commands->ValidateHeaderControls();
    CWager *wager = window->oWager().Item(QVariant(1));
    ASSERT_NE(wager, nullptr);
    EXPECT_EQ(wager->Fields().Item(QStringLiteral("PlayerID"))->Value().toInt(), other);
    // Compared as a number, so the way the amount is written as text does not matter.
    EXPECT_EQ(Conv::Val(wager->Fields().Item(QStringLiteral("WagerAmt"))->Value().toString()), 250.0);
    // The flag must be off again once the call is over.
    EXPECT_FALSE(window->State().bForcedValidation);
}

// ---- Closing -------------------------------------------------------------------------------------

TEST_P(PicksStatusTest, ClosingAnUnchangedWagerAsksNothing)
{
    const int wagerID = storedWager();
    auto window = openScreen();
    window->show();
    window->GetWager(wagerID, 0);
    int cancel = 0;
    // cancel is passed by reference; still 0 afterwards means that the close may go ahead.
    window->Form_QueryUnload(cancel, 0); // the close box validates the header first
    EXPECT_EQ(cancel, 0);
    EXPECT_TRUE(prompts.empty()) << qPrintable(prompts.last().title);
    // 27 is the Esc key, the second way of closing tried on the same unchanged wager.
    window->Controller().Form_KeyPress(27);
    EXPECT_TRUE(prompts.empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_P(PicksStatusTest, YesToTheCloseQuestionOfAnInvalidWagerKeepsTheScreenOpen)
{
    const int wagerID = storedWager();
    auto window = openScreen();
    window->show();
    window->GetWager(wagerID, 0);
    QStringList reports;
    // Replaces the message window by a recorder of its title, so the failed save can be checked
    // without a window waiting for the clerk.
    commands->ShowMessageWindow = [&reports](ScreenKit::frmMessage &shown) { reports << shown.windowTitle(); };
    // Typed but not yet written: Esc writes it before the question.
    typeAmount(*window, QStringLiteral("0"));
    prompts.Answer(MsgBox::Yes);
    window->Controller().Form_KeyPress(27);

    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Information Changed"));
    EXPECT_EQ(reports, QStringList{QStringLiteral("Problem Saving Picks")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->WagerNumber(), wagerID);
    // The amount of 0 was refused, so the database still holds the $100 that storedWager wrote.
    EXPECT_EQ(storedAmount(wagerID), 100.0);
    EXPECT_TRUE(window->State().bCheckEntries);
    EXPECT_FALSE(window->State().bChoiceRestored);

    // No drops the change and closes.
    prompts.clear();
    // The earlier prompts were cleared first, so the count of 1 below covers this second Esc
    // alone.
    prompts.Answer(MsgBox::No);
    window->Controller().Form_KeyPress(27);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(storedAmount(wagerID), 100.0);
    // Closing also empties the screen: no wager is left loaded and the board is back to one row.
    EXPECT_EQ(window->oWager().Count(), 0);
    EXPECT_EQ(window->LinesRowCount(), 1);
    // Closed once: a second close asks nothing.
    window->close();
    EXPECT_EQ(prompts.prompts().size(), 1);
}

// Both cases carry the same unsaved change, 100 to 250, and the same bet type; they differ only in
// the Save button. Enabled, it brings the question on Exit; disabled, the screen closes without
// one. The database keeps 100 either way, since the answer is No or nothing was asked.
TEST_P(PicksStatusTest, SavedMultipleStraightWagersCloseWithoutAQuestion)
{
    struct Case
    {
        bool saveEnabled;
        bool asked;
    } cases[] = {{true, true}, {false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saveEnabled ? "Save enabled" : "Save disabled");
        const int wagerID = storedWager();
        auto window = openScreen();
        window->show();
        window->GetWager(wagerID, 0);
        typeAmount(*window, QStringLiteral("250"));
        window->RunValidate(QStringLiteral("txtWager"));
        {
            // The loading flag is held for this block alone, so that the bet type is chosen as
            // during a load and the flag is released before Exit runs.
            const ScreenKit::FlagGuard quiet(window->Loading());
            ASSERT_TRUE(SelectByText(*window->findChild<QComboBox *>(QStringLiteral("cboData_0")),
                                     QStringLiteral("Multiple Straight Wagers")));
        }
        // Set last, so that neither the validation nor the new bet type can change the button's
        // state before Exit.
        window->findChild<QToolButton *>(QStringLiteral("tlbSave"))->setEnabled(c.saveEnabled);
        prompts.clear();
        // Queued in both cases, though the second should not use it; empty() below looks at the
        // prompts shown, not at waiting answers.
        prompts.Answer(MsgBox::No);
        commands->tlbSearch_ButtonClick(QStringLiteral("Exit"));
        EXPECT_EQ(!prompts.empty(), c.asked);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(storedAmount(wagerID), 100.0);
    }
}

TEST_P(PicksStatusTest, TheWagerSearchClosesWithTheScreen)
{
    // Has to come before openScreen, which hands the screen whatever navigation is set at that
    // moment.
    navigation = std::make_unique<SearchNavigation>(db());
    auto window = openScreen();
    window->show();
    commands->OpenWagerSearch();
    ASSERT_TRUE(navigation->search);
    ASSERT_TRUE(navigation->search->isVisible());
    // Shown again so that close() acts on a visible screen, whatever opening the search did to it.
    window->show();
    window->close();
    EXPECT_FALSE(navigation->search->isVisible());
    EXPECT_FALSE(window->isVisible());
    // The search's own resume, run as it goes, leaves the closed screen closed.
    ASSERT_TRUE(navigation->closed);
    // SearchNavigation only keeps this callback, so the test runs it by hand, after the screen has
    // closed, to see that it does not bring the screen back.
    navigation->closed();
    EXPECT_FALSE(window->isVisible());
}

} // namespace

// The TEST_P bodies above run only through an instantiation; this one supplies the back-ends as
// their parameter.
CORBALT_INSTANTIATE_BACKENDS(PicksStatusTest);
