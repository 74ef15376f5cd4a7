// The wager header and the wager on the boards, on a small book: the player's balance labels,
// the payout area, a row's changed lines, and new and saved wagers placed on both boards.

#include "app/wagerboard/frmPicks.h"
#include "app/wagerboard/tests/RecordingCommands.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "controls/lookup/Lookup.h"
#include "platform/pickcontrols/XBLinesPick.h"
#include "platform/pickcontrols/XBOddsPick.h"
#include "platform/pickcontrols/XBWagrex.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;

namespace {

// The games of seasonWithAGame fall on this day, and the fixture's clock stands at noon of it, so
// the board's today is the game's day whatever the real date. The odds board's game is placed nine
// days later, on 23 December.
const QDate kHeaderGameDay(2026, 12, 14);

// Runs the real frmPicks against the test database and calls its handlers directly, without a
// clerk's clicks. A test first fills the book, then opens the screen, then chooses a season, which
// reads the board and leaves a wager in oWager. Rows meant for a board must therefore be in the
// book before that season is chosen. Results are read back from the widgets, from the fields of
// the wager and its picks, from the recorded calls and prompts, or from the database.
class WagerHeaderScreenTest : public BackendTest
{
protected:
    // The window keeps pointers to the fixture's loading flag and commands, so it must not outlive
    // the fixture. A window held in a test's local variable is gone before those members are.
    std::unique_ptr<frmPicks> openScreen()
    {
        PicksContext context;
        context.connection = db();
        // Reads mayModifyLines at the moment the screen asks, not when it opens, so a test can
        // take the right away and give it back on an open window.
        context.permissions = [this](const QString &) { return mayModifyLines; };
        context.loading = &loading;
        auto window = std::make_unique<frmPicks>(std::move(context));
        window->SetCommands(&commands);
        window->Form_Load();
        return window;
    }

    // A season of one game today with a line; the game's key in `game`.
    int seasonWithAGame()
    {
        // Comes before the wagers and boards that use the book. The tests for the odds board add a
        // future bet of their own beside it.
        book().CustomBet().Straight().Add();
        const int season = book().Season().Add();
        game = book().Game().Season(season).On(kHeaderGameDay).Add();
        // The spread is the home side's: -3.5 here shows as +3.5 for the away team. No vig is
        // given, and the vig test further down finds -110 on such a line.
        book().Line().Game(game).Spread(QStringLiteral("-3.5")).Total(QStringLiteral("44.5")).Add();
        return season;
    }

    // Looks up by Qt object name and by type together; the result is null unless both match.
    template <class T>
    static T *child(frmPicks &window, const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }
    static bool shown(frmPicks &window, const char *name)
    {
        QWidget *widget = child<QWidget>(window, name);
        // isVisibleTo asks whether the widget would show if the window did. Most tests here never
        // show the window, so a plain isVisible would be false for every label. A name that
        // matches no widget also reads as not shown.
        return widget && widget->isVisibleTo(&window);
    }
    static void choose(frmPicks &window, int seasonID)
    {
        QComboBox *games = child<QComboBox>(window, "cboData_0");
        // findData looks for the season's key stored with the entry, not its text. The combo box
        // signals a change only when the index really changes, so choosing the season already
        // chosen does not read the board again.
        games->setCurrentIndex(games->findData(seasonID));
    }
    // What the wager loader leaves before the board is chosen: its number, its amount, no other
    // wager held.
    static void showSaved(frmPicks &window, int wagerID, const QString &amount = QStringLiteral("100"))
    {
        // Must run before choose: the wager held is dropped and the number left in the label's Tag
        // property, and the board that loads next takes that wager up. With no number there, the
        // board starts a new wager instead.
        window.oWager().Clear();
        child<QLabel>(window, "panWagerID")->setProperty("Tag", QString::number(wagerID));
        child<Platform::XBWagrex>(window, "txtWager")->SetValue(amount);
    }
    static QString field(CWager &wager, const char *name)
    {
        // Values are compared as trimmed text, so an expected amount has to be spelled as the
        // field gives it, such as 1250 and not $1,250.
        return Variant::TrimmedText(wager.Fields().Item(QLatin1String(name))->Value());
    }
    static QString pickField(CPick &pick, const char *name)
    {
        return Variant::TrimmedText(pick.Fields().Item(QLatin1String(name))->Value());
    }

    FixedClock clock{QDateTime(kHeaderGameDay, QTime(12, 0))};
    PromptRecorder prompts;
    // The window gets this by address; it has to be false again once a board has finished loading.
    bool loading = false;
    bool mayModifyLines = true;
    int game = 0;
    // Declared before commands, which is built with it: members are constructed in the order they
    // are declared. The screen's calls are noted here by name.
    QStringList calls;
    RecordingCommands commands{calls};
};

// The figures come from the commands object, so a test sets them before it calls
// luPlayer_Validate. The season is chosen first because the handler also writes the player into
// the wager that the board created.
TEST_P(WagerHeaderScreenTest, ThePlayersFiguresInTheirColours)
{
    const int season = seasonWithAGame();
    const int player = book().Player().Alias(QStringLiteral("AnnL")).Add();
    auto window = openScreen();
    choose(*window, season);
    auto *lookup = child<Controls::Lookup>(*window, "luPlayer");

    window->luPlayer_Validate(); // no player: nothing shows
    for (const char *label : {"lblBalance", "lblWagerLimt", "lblAvailCredit"})
        EXPECT_FALSE(shown(*window, label)) << label;

    // A credit of 500 against a balance of -650 leaves -150, which the label words as exceeded by
    // $150.00 and paints red. The wager limit is left unset and reads as unlimited.
    commands.creditLimit = Currency::FromUnits(500);
    commands.balance = -Currency::FromUnits(650);
    lookup->SetValue(player);
    window->luPlayer_Validate();
    EXPECT_EQ(field(*window->oWager().Item(QVariant(1)), "PlayerID"), QString::number(player));
    auto *credit = child<QLabel>(*window, "lblAvailCredit");
    EXPECT_EQ(credit->text(), QStringLiteral("Avail Credit: Exceeded by $150.00"));
    EXPECT_EQ(credit->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(child<QLabel>(*window, "lblBalance")->text(), QStringLiteral("Balance: Paid In Full"));
    EXPECT_EQ(child<QLabel>(*window, "lblBalance")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(child<QLabel>(*window, "lblWagerLimt")->text(), QStringLiteral("Wager Limit: Unlimited"));
    EXPECT_TRUE(shown(*window, "lblAvailCredit"));

    // A credit limit of zero means no limit, not no credit: with the balance still at -650 the
    // label turns from red to blue.
    commands.creditLimit = Currency();
    window->luPlayer_Validate();
    EXPECT_EQ(credit->text(), QStringLiteral("Avail Credit: Unlimited"));
    EXPECT_EQ(credit->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

// The owed layout needs three things together: a lost wager, a bet type of the owed kind and, for
// a parlay, both the player vigs switched on and a parlay vig of the player's own.
TEST_P(WagerHeaderScreenTest, TheOwedLayoutOnlyForALostWagerOfTheOwedKind)
{
    auto window = openScreen();
    auto *result = child<QLabel>(*window, "lblResult");
    auto *payout = child<QLabel>(*window, "lblPayout");
    auto *amount = child<Platform::XBWagrex>(*window, "txtWager");
    const struct
    {
        const char *betType;
        const char *result;
        bool playerVigs;
        const char *parlayVig;
        bool owed;
    } cases[] = {
        {"Round Robin", "Player Lost", false, "", true},
        {"Round Robin", "Player Won", false, "", false},
        {"If Win Wager", "Player Lost", false, "", true},
        {"Parlay", "Player Lost", false, "-120", false}, // player vigs off: never owed
        {"Parlay", "Player Lost", true, "", false},      // no parlay vig of his own
        {"Parlay", "Player Lost", true, "-120", true},
        {"Straight Wager", "Player Lost", false, "", false},     // after an owed layout: "Payout:" again
    };
    // One window serves the whole table, so each case also starts from the layout the previous one
    // left. The order matters: the straight wager comes right after an owed parlay to show that
    // the labels and boxes are put back.
    for (const auto &c : cases) {
        window->State().sCustomBetType = QLatin1String(c.betType);
        window->State().bPlayerVigs = c.playerVigs;
        commands.parlayVig = QLatin1String(c.parlayVig);
        result->setText(QLatin1String(c.result));
        window->SetPayoutLabels();
        const QString what = QStringLiteral("%1, %2").arg(QLatin1String(c.betType), QLatin1String(c.result));
        EXPECT_EQ(payout->text(), c.owed ? QStringLiteral("Owes:") : QStringLiteral("Payout:")) << qPrintable(what);
        // In the owed layout the wager amount is locked and its button hidden, and the original
        // amount shows while the equal sign and the total paid go away.
        EXPECT_EQ(amount->Editable(), !c.owed) << qPrintable(what);
        EXPECT_EQ(amount->ButtonVisible(), !c.owed) << qPrintable(what);
        EXPECT_EQ(shown(*window, "txtOrigWagerAmt"), c.owed) << qPrintable(what);
        EXPECT_EQ(shown(*window, "lblEqual"), !c.owed) << qPrintable(what);
        EXPECT_EQ(shown(*window, "txtTotalPaid"), !c.owed) << qPrintable(what);
    }
}

// The payout boxes hold the saved result only while the amount in the box equals the saved amount.
// The test moves the amount away from 1000 and back to see them blank and return.
TEST_P(WagerHeaderScreenTest, ASavedWagerOnTheLinesBoardAndItsPayouts)
{
    const int season = seasonWithAGame();
    const int wager = book().Wager().Amount(QStringLiteral("1000")).Pick(game).Spread(Side::Away).Won(QStringLiteral("1234.5")).Add();
    auto window = openScreen();
    // The text has to be the same money as the saved 1000, or the payouts would be blank from the
    // start.
    showSaved(*window, wager, QStringLiteral("1,000.00"));
    choose(*window, season);

    CWager *saved = window->oWager().Item(QVariant(1));
    ASSERT_NE(saved, nullptr);
    // State is 1 for a wager read from the book; the new wager in the test for both boards has 2.
    EXPECT_EQ(saved->State(), 1);
    Platform::XBLinesPick *row = window->LinesPick(1);
    EXPECT_EQ(row->ScheduleID(), game);
    EXPECT_EQ(row->AwaySelected(), 1);
    EXPECT_EQ(row->HomeSelected(), 0);
    EXPECT_NE(row->PickID(), Platform::kNoPick);

    window->ShowTotalPayout();
    auto *payout = child<QLineEdit>(*window, "txtPayout");
    auto *total = child<QLineEdit>(*window, "txtTotalPaid");
    EXPECT_EQ(payout->text(), QStringLiteral("1,234.50"));
    // The total is the stake plus the winnings: 1000 + 1234.50 = 2234.50.
    EXPECT_EQ(total->text(), QStringLiteral("$2,234.50"));
    // A changed amount blanks them; the saved amount typed again brings them back.
    auto *amount = child<Platform::XBWagrex>(*window, "txtWager");
    amount->SetValue(QStringLiteral("$1,250"));
    window->txtWager_Validate();
    // The field takes the number without dollar sign or comma, though the box was typed as $1,250.
    EXPECT_EQ(field(*saved, "WagerAmt"), QStringLiteral("1250"));
    EXPECT_TRUE(payout->text().isEmpty());
    EXPECT_TRUE(total->text().isEmpty());
    // An amount money cannot hold is not written, never as 0.
    amount->SetValue(QStringLiteral("999,999,999,999,999"));
    window->txtWager_Validate();
    EXPECT_EQ(field(*saved, "WagerAmt"), QStringLiteral("1250"));
    amount->SetValue(QStringLiteral("1,000.00"));
    window->txtWager_Validate();
    EXPECT_EQ(payout->text(), QStringLiteral("1,234.50"));
}

// Goes from the lines board to the odds board and back in one window, with a new wager on the
// first and a saved one on the second, and checks that the header's boxes keep their horizontal
// place.
TEST_P(WagerHeaderScreenTest, ANewWagerOnBothBoards)
{
    const int season = seasonWithAGame();
    book().CustomBet().Future().Add();
    const int futures = book().Season().Futures().Add();
    const int team = book().Team().Add();
    const int prop = book().Game().Season(futures).On(kHeaderGameDay.addDays(9)).Proposition(team, QStringLiteral("5/1")).Add();
    book().Line().Game(prop).Spread(QStringLiteral("5/1")).Add();
    auto window = openScreen();

    // Positions are measured below, and Qt gives a window's children their real places only once
    // its layout has been applied.
    window->show();
    // Where the clerk clicks: the header's boxes stay put whatever the board.
    const auto places = [&window] {
        QList<int> lefts;
        for (const char *name : {"luPlayer", "cboCustomBet", "Frame1"})
            lefts << child<QWidget>(*window, name)->mapTo(window.get(), QPoint()).x();
        return lefts;
    };
    choose(*window, season);
    const QList<int> onTheLinesBoard = places();
    CWager *wager = window->oWager().Item(QVariant(1));
    ASSERT_NE(wager, nullptr);
    EXPECT_EQ(wager->State(), 2);
    EXPECT_NE(window->LinesPick(1)->PickID(), Platform::kNoPick); // the row carries its pick
    EXPECT_FALSE(loading);

    // A saved future on the odds board: its row is chosen.
    const int saved = book().Wager().Bet(book().CustomBet().Future().Add()).Pick(prop).Spread(Side::Away).Add();
    showSaved(*window, saved);
    choose(*window, futures);
    // The index of the odds board. Asserted because the OddsPick checks that follow make sense on
    // that board alone.
    ASSERT_EQ(window->State().iBoard, 1);
    EXPECT_EQ(window->oWager().Item(QVariant(1))->State(), 1);
    EXPECT_EQ(window->OddsPick(1)->EntityID(), team);
    EXPECT_EQ(window->OddsPick(1)->Selected(), 1);
    EXPECT_NE(window->OddsPick(1)->PickID(), Platform::kNoPick);
    // Layout changes are posted as events. They have to run before measuring, or the old places
    // would be read and the comparison would prove nothing.
    QApplication::processEvents();
    EXPECT_EQ(places(), onTheLinesBoard);
    choose(*window, season);
    QApplication::processEvents();
    EXPECT_EQ(places(), onTheLinesBoard);
}

// Follows one pick through changes for the player only, for all players without the right, for all
// players with it, and on a row that has no pick. The parts build on each other: the -4 set in the
// first is what the refused change must leave in place.
TEST_P(WagerHeaderScreenTest, ARowsChangedLinesGoIntoItsPick)
{
    const int season = seasonWithAGame();
    auto window = openScreen();
    choose(*window, season);
    CWager *wager = window->oWager().Item(QVariant(1));
    ASSERT_NE(wager, nullptr);
    Platform::XBLinesPick *row = window->LinesPick(1);
    // The pick is found by the key the row carries, given as text; elsewhere a QVariant number
    // asks for an item by its position.
    CPick *pick = wager->Picks().Item(QString::number(row->PickID()));
    ASSERT_NE(pick, nullptr);
    // Both dates are filled in so that the test can tell a date that was kept from one that was
    // blanked.
    wager->Fields().Item(QStringLiteral("AddDate"))->SetValue(QStringLiteral("12/14/2026"));
    pick->Fields().Item(QStringLiteral("AddDate"))->SetValue(QStringLiteral("12/14/2026"));

    // For this player only: his own line, the dates kept.
    row->SetHomeSelected(1);
    row->SetOverSelected(1);
    row->SetHomeLine(QStringLiteral("-4"));
    row->SetVigLineHome(QStringLiteral("-105"));
    // Drops what was noted while the board loaded, so the exact comparison below sees the calls of
    // this one change.
    calls.clear();
    // The second argument says whether the change is for all players. With false the pick is
    // marked as carrying the player's own line and the book is left alone.
    window->xbLinesPick_LinesUpdated(1, false);
    EXPECT_EQ(pickField(*pick, "PlayerSpecificLine"), QStringLiteral("1"));
    EXPECT_EQ(pickField(*pick, "Line"), QStringLiteral("-4"));
    EXPECT_EQ(pickField(*pick, "LineVigAmt"), QStringLiteral("-105"));
    EXPECT_EQ(pickField(*pick, "OUAmt"), row->OverAmt());
    EXPECT_EQ(pickField(*pick, "AddDate"), QStringLiteral("12/14/2026"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("SetComputePayout")});

    // Without the right at that moment, nothing changes for all players.
    mayModifyLines = false;
    // The row already shows -5 when the change is refused, so the refusal has to put the box back
    // as well as leave the pick and the book alone.
    row->SetHomeLine(QStringLiteral("-5"));
    window->xbLinesPick_LinesUpdated(1, true);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(pickField(*pick, "Line"), QStringLiteral("-4"));
    const auto bookLine = [this] {
        return Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT Line FROM LinesOdds WHERE ScheduleID = ?"), QVariantList{game}));
    };
    EXPECT_EQ(bookLine(), QStringLiteral("-3.5"));
    EXPECT_EQ(row->HomeLine(), QStringLiteral("-4")) << "the row shows his own line again";

    // For all players: the book's line with it, and the wager dated anew when saved.
    mayModifyLines = true;
    // Both boxes are set so that the pair agrees, +5 away and -5 home. A pair that disagrees is
    // refused, as the test of the four boxes shows.
    row->SetAwayLine(QStringLiteral("+5"));
    row->SetHomeLine(QStringLiteral("-5"));
    window->xbLinesPick_LinesUpdated(1, true);
    EXPECT_EQ(pickField(*pick, "Line"), QStringLiteral("-5"));
    // An empty AddDate stands for a pick that will be dated when it is saved. The change for one
    // player above kept the date.
    EXPECT_TRUE(pickField(*pick, "AddDate").isEmpty());
    EXPECT_TRUE(field(*wager, "AddDate").isEmpty());
    EXPECT_EQ(bookLine(), QStringLiteral("-5"));

    // A row without a pick: nothing at all.
    row->SetPickID(Platform::kNoPick);
    calls.clear();
    window->xbLinesPick_LinesUpdated(1, true);
    EXPECT_TRUE(calls.isEmpty());
}

// The line dialog's four boxes for all players: the book takes the box that changed; two boxes of a
// pair that changed and disagree change nothing. The book starts at -3.5 (away +3.5) and 44.5.
TEST_P(WagerHeaderScreenTest, ALineChangeForAllPlayersReachesTheBookFromTheBoxThatChanged)
{
    // The stored line is the home side's, so an away box changed to +5 stores -5. With +4 away and
    // -5 home both boxes have changed and the away one would mean -4 at home, so neither is taken.
    const struct
    {
        const char *name;
        QString away, home, over, under;
        QString line, total; // the book afterwards
        bool refused;
    } cases[] = {
        {"home only", "+3.5", "-5", "44.5", "44.5", "-5", "44.5", false},
        {"away only", "+5", "-3.5", "44.5", "44.5", "-5", "44.5", false},
        {"both sides agreeing", "+6", "-6", "44.5", "44.5", "-6", "44.5", false},
        {"over only", "+3.5", "-3.5", "47", "44.5", "-3.5", "47", false},
        {"under only", "+3.5", "-3.5", "44.5", "41", "-3.5", "41", false},
        {"spreads disagree", "+4", "-5", "44.5", "44.5", "-3.5", "44.5", true},
        {"totals disagree", "+3.5", "-3.5", "46", "47", "-3.5", "44.5", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        // Each case gets a season, game and window of its own, and the game member moves on to the
        // new game, so a line stored by one case cannot reach the next.
        const int season = seasonWithAGame();
        auto window = openScreen();
        choose(*window, season);
        Platform::XBLinesPick *row = window->LinesPick(1);
        ASSERT_NE(row, nullptr);
        CPick *pick = window->oWager().Item(QVariant(1))->Picks().Item(QString::number(row->PickID()));
        ASSERT_NE(pick, nullptr);
        // These setters mark the side without writing to the pick, unlike the clicks at the end of
        // the loop. That is why a refused case can expect the pick's line to be still empty.
        row->SetHomeSelected(1);
        row->SetOverSelected(1);

        // Starts from what the row shows and replaces the four boxes, so the vigs and money lines
        // go in unchanged.
        Platform::XBLinesPick::Lines lines = row->CurrentLines();
        lines.awayLine = c.away;
        lines.homeLine = c.home;
        lines.overAmt = c.over;
        lines.underAmt = c.under;
        row->ChangeLines(lines, true);

        const auto stored = [this](const char *column) {
            return Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(
                QStringLiteral("SELECT %1 FROM LinesOdds WHERE ScheduleID = ?").arg(QLatin1String(column)),
                QVariantList{game}));
        };
        // Compared as numbers, since the database and the boxes may spell the same line
        // differently, such as -5 and -5.0.
        EXPECT_EQ(Conv::Val(stored("Line")), Conv::Val(c.line));
        EXPECT_EQ(Conv::Val(stored("OverUnder")), Conv::Val(c.total));
        if (c.refused) {
            ASSERT_EQ(prompts.prompts().size(), 1);
            EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("Nothing was changed."))) << qPrintable(prompts.last().text);
            EXPECT_TRUE(pickField(*pick, "Line").isEmpty()) << "the pick keeps its line";
            EXPECT_TRUE(pickField(*pick, "OUAmt").isEmpty());
        } else {
            EXPECT_TRUE(prompts.empty());
            EXPECT_EQ(Conv::Val(pickField(*pick, "Line")), Conv::Val(c.line)) << "the pick takes the book's line";
            EXPECT_EQ(Conv::Val(pickField(*pick, "OUAmt")), Conv::Val(c.total));
        }
        // Refused or not, every box shows the book's lines, and the next click takes them.
        EXPECT_EQ(Conv::Val(row->HomeLine()), Conv::Val(c.line));
        EXPECT_EQ(Conv::Val(row->AwayLine()), -Conv::Val(c.line));
        EXPECT_EQ(Conv::Val(row->OverAmt()), Conv::Val(c.total));
        EXPECT_EQ(Conv::Val(row->UnderAmt()), Conv::Val(c.total));
        row->ClickAway();
        // The away side is the stored line turned: with -5 in the book, the click puts 5 into the
        // pick.
        EXPECT_EQ(Conv::Val(pickField(*pick, "Line")), -Conv::Val(c.line));
        row->ClickUnder();
        EXPECT_EQ(Conv::Val(pickField(*pick, "OUAmt")), Conv::Val(c.total));
    }
}

// A board read with a player's own vigs is never stored for all players: the clerk is told to
// clear the player, and the row and the next pick stay on the book's lines.
TEST_P(WagerHeaderScreenTest, ALineChangeOnAPlayersBoardIsRefusedAndTheRowShowsTheBook)
{
    const int season = seasonWithAGame();
    const int player = book().Player().StraightVig(QStringLiteral("-105")).Add();
    auto window = openScreen();
    // Switched on before the player is validated and the season chosen, so that the board is read
    // with the player's own vigs.
    window->State().bPlayerVigs = true;
    child<Controls::Lookup>(*window, "luPlayer")->SetValue(player);
    window->luPlayer_Validate();
    choose(*window, season);
    Platform::XBLinesPick *row = window->LinesPick(1);
    ASSERT_NE(row, nullptr);
    // Without the player's -105 on the board there would be nothing to refuse, so the test stops
    // here if it did not arrive.
    ASSERT_EQ(row->VigLineHome(), QStringLiteral("-105"));

    Platform::XBLinesPick::Lines lines = row->CurrentLines();
    lines.homeLine = QStringLiteral("-5");
    row->ChangeLines(lines, true);

    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Clear the player"))) << qPrintable(prompts.last().text);
    EXPECT_EQ(Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(
                  QStringLiteral("SELECT Line FROM LinesOdds WHERE ScheduleID = ?"), QVariantList{game})),
              QStringLiteral("-3.5"));
    EXPECT_EQ(row->HomeLine(), QStringLiteral("-3.5"));
    EXPECT_EQ(row->VigLineHome(), QStringLiteral("-105")) << "his vigs stay on his board";
    // A click after the refusal shows that the row's values were put back too: the pick takes -3.5
    // and not the -5 that was tried.
    row->ClickHome();
    CPick *pick = window->oWager().Item(QVariant(1))->Picks().Item(QString::number(row->PickID()));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pickField(*pick, "Line"), QStringLiteral("-3.5"));
}

// One game's line changed for all players writes that line alone: one new version in the
// history, the other games' lines untouched.
TEST_P(WagerHeaderScreenTest, ALineChangeWritesOneLineAndOneHistoryRow)
{
    const int season = seasonWithAGame();
    QList<int> others;
    // Two more games on the same board, each with a line of its own. If a change stored the whole
    // board, their history would grow too.
    for (const char *time : {"1:00 PM", "4:00 PM"}) {
        others << book().Game().Season(season).On(kHeaderGameDay).At(QLatin1String(time)).Add();
        book().Line().Game(others.last()).Spread(QStringLiteral("+2")).Total(QStringLiteral("38")).Add();
    }
    // Counts a game's rows in the history table. The test compares counts before and after a
    // change, so it does not depend on how many rows adding the line makes.
    const auto versions = [this](int ofGame) {
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM LinesOddsH WHERE ScheduleID = ?"), QVariantList{ofGame})
            .toInt();
    };
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLinesPick *row = nullptr;
    // Rows count from 1, and three games are on the board, so the row is found by its game and not
    // by an assumed order.
    for (int i = 1; i <= window->LinesRowCount() && !row; ++i)
        if (window->LinesPick(i)->ScheduleID() == game)
            row = window->LinesPick(i);
    ASSERT_NE(row, nullptr);
    const int before = versions(game);
    const QList<int> othersBefore{versions(others[0]), versions(others[1])};

    Platform::XBLinesPick::Lines lines = row->CurrentLines();
    lines.homeLine = QStringLiteral("-4");
    row->ChangeLines(lines, true);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(versions(game), before + 1);
    EXPECT_EQ((QList<int>{versions(others[0]), versions(others[1])}), othersBefore);

    // The stored line is the one the next change is measured from: the same lines write nothing.
    row->ChangeLines(row->CurrentLines(), true);
    EXPECT_EQ(versions(game), before + 1);
    lines = row->CurrentLines();
    // Goes from the stored -4 to -4.5, which is a real change and adds the second version; the
    // repeat in between added none.
    lines.homeLine = QStringLiteral("-4.5");
    row->ChangeLines(lines, true);
    EXPECT_EQ(versions(game), before + 2);
    EXPECT_EQ((QList<int>{versions(others[0]), versions(others[1])}), othersBefore);
}

// With the book's player vigs on, a player chosen after the board loaded: the rows show his own
// vigs and the parts already chosen take them; another player without one brings the book's back.
TEST_P(WagerHeaderScreenTest, APlayerChosenAfterTheBoardLoadsBringsHisVigs)
{
    const int season = seasonWithAGame();
    const int own = book().Player().StraightVig(QStringLiteral("-105")).Add();
    const int house = book().Player().Add();
    auto window = openScreen();
    window->State().bPlayerVigs = true;
    choose(*window, season);
    Platform::XBLinesPick *row = window->LinesPick(1);
    // Both parts are chosen while no player is set, so the pick starts with the book's -110 and
    // the steps below must replace it.
    row->ClickHome();
    row->ClickOver();
    CPick *pick = window->oWager().Item(QVariant(1))->Picks().Item(QString::number(row->PickID()));
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(pickField(*pick, "LineVigAmt"), QStringLiteral("-110"));

    auto *lookup = child<Controls::Lookup>(*window, "luPlayer");
    const struct
    {
        int player;
        const char *vig;
    } steps[] = {{own, "-105"}, {house, "-110"}};
    // The order matters: the player with -105 comes first, so that the second step proves the
    // book's -110 comes back and his vig does not linger on the row or in the pick.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.vig);
        calls.clear();
        lookup->SetValue(step.player);
        window->luPlayer_Validate();
        for (const QString &shown : {row->VigLineAway(), row->VigLineHome(), row->VigOver(), row->VigUnder()})
            EXPECT_EQ(shown, QLatin1String(step.vig));
        // Only the vigs may change with the player. The chosen sides, the team and the line of
        // -3.5 have to survive.
        EXPECT_EQ(row->HomeSelected(), 1);
        EXPECT_EQ(row->OverSelected(), 1);
        EXPECT_EQ(pickField(*pick, "LineTeamID"), QString::number(row->HomeTeamID()));
        EXPECT_EQ(pickField(*pick, "Line"), QStringLiteral("-3.5"));
        EXPECT_EQ(pickField(*pick, "LineVigAmt"), QLatin1String(step.vig));
        EXPECT_EQ(pickField(*pick, "OUVigAmt"), QLatin1String(step.vig));
        EXPECT_TRUE(calls.contains(QStringLiteral("SetComputePayout")));
    }
}

// Copy mode is the second argument of ShowWagerPicks. A pick of the current wager whose game has
// no row is blanked quietly, while a pick that the wager does not hold is reported to the clerk.
TEST_P(WagerHeaderScreenTest, CopyModeBlanksPicksOffTheBoardAndRefusesStrangers)
{
    const int season = seasonWithAGame();
    // Not shown on the screen, because showSaved is not called: the board holds a new wager, and
    // this one supplies the foreign pick in the second half.
    const int saved = book().Wager().Pick(game).Spread(Side::Home).Add();
    auto window = openScreen();
    choose(*window, season);
    CWager *wager = window->oWager().Item(QVariant(1));
    ASSERT_NE(wager, nullptr);
    CPick *pick = wager->Picks().Item(QVariant(1));
    ASSERT_NE(pick, nullptr);
    // Gives the pick a team first, so that finding it empty afterwards proves it was blanked.
    pick->Fields().Item(QStringLiteral("LineTeamID"))->SetValue(window->LinesPick(1)->AwayTeamID());
    pick->Fields().Item(QStringLiteral("ScheduleID"))->SetValue(QStringLiteral("999999")); // not on the board
    window->ShowWagerPicks(wager->Picks(), true);
    EXPECT_TRUE(pickField(*pick, "LineTeamID").isEmpty());
    EXPECT_TRUE(prompts.empty());

    // A copied pick the current wager does not hold is an error.
    CWagers other;
    other.SetActiveConnection(db());
    ASSERT_TRUE(other.GetWagers(saved, WagerSearchType::Normal, season, window->State().sDateOrWeek, 0, 0, 0));
    window->ShowWagerPicks(other.Item(QVariant(1))->Picks(), true);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String("The following error has occurred:")));
}

// Parameterised tests run only once they are instantiated; this gives the tests above their
// database backends.
CORBALT_INSTANTIATE_BACKENDS(WagerHeaderScreenTest);

} // namespace
