// Pick entry on the wager entry screen, on a small book: clicks, amounts and orders on the lines
// rows, buying points, the odds rows' one selection, the game date calendar, the board filters,
// and a saved wager opened by its number.

#include "app/wagerboard/frmPicks.h"
#include "app/wagerboard/tests/RecordingCommands.h"
#include "app/wagercommands/frmBuyPoints.h"
#include "business/wagerbook/CPick.h"
#include "business/wagerbook/CWager.h"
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
#include "testing/TestSupport.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using Platform::PickPart;

namespace {

// Drives the real wager entry window by calling its handlers and clicking its rows, then checks
// what reached the pick's fields, the rows and the controls. Each test fills the book first and
// opens the screen after, so the window loads rows that are already there. The window works
// through hooks into the fixture: a loading flag, a list of rights, a dialog answer and a command
// half that records its calls. A test can therefore change these while the window is open and see
// the next click behave differently. Message boxes land in a recorder, which also gives the
// answers.
const QDate kGameDay(2026, 12, 14);

// Holds everything the window's hooks point at. The windows are locals of the test bodies, so they
// are destroyed before these members; a window kept in the fixture would have to be declared after
// them.
class PickEntryScreenTest : public BackendTest
{
protected:
    // Builds a loaded window on the test's database. A test may open several: they share the
    // loading flag, the rights, the prompts and the recorded calls, so counts carry over from one
    // window to the next unless they are cleared.
    std::unique_ptr<frmPicks> openScreen()
    {
        PicksContext context;
        context.connection = db();
        // Looks in the list at the moment of the question, so a right added after the window is
        // open counts from the next click.
        context.permissions = [this](const QString &function) { return rights.contains(function); };
        context.loading = &loading;
        context.showAccessDenied = [this](const QString &) { ++denied; };
        // Every dialog the window runs through this hook is taken for the buy points dialog. A
        // test that leads to another kind of dialog needs a way to tell them apart here.
        context.runDialog = [this](QDialog &dialog) { return answerBuyPoints(static_cast<WagerCommands::frmBuyPoints &>(dialog)); };
        auto window = std::make_unique<frmPicks>(std::move(context));
        // Set before the form loads, so that a command given during loading is recorded as well.
        // Tests clear the list before the step whose calls they count.
        window->SetCommands(&commands);
        window->Form_Load();
        return window;
    }

    // The buy points dialog as the clerk answers it: the points typed and OK, or Cancel (none).
    int answerBuyPoints(WagerCommands::frmBuyPoints &dialog)
    {
        // Title, proposals and pick are copied before the answer is given, so a test can check
        // them after a Cancel too.
        shownTitle = dialog.findChild<QLabel *>(QStringLiteral("lblTitle")) ? dialog.findChild<QLabel *>(QStringLiteral("lblTitle"))->text() : QString();
        proposedPoints = dialog.BuyPoints();
        proposedPrice = dialog.Price();
        shownPick = dialog.Pick();
        // No value means Cancel. An empty string is a value: it means OK with the points box left
        // blank.
        if (!typedPoints)
            return QDialog::Rejected;
        dialog.txtBuyPoints()->setText(*typedPoints);
        // The dialog is never executed; the OK handler is called directly and the result it left
        // is handed back, as a modal run would do.
        dialog.cmdOK_Click();
        return dialog.result();
    }

    // A season of one game on the game day; its key in `game`.
    int seasonWithAGame(int sport = 0)
    {
        // Adds the straight bet, one season and one game with a spread of -3.5 and a total of
        // 44.5. Sport 0 leaves the season the sport the builder gives it. The season's key is
        // returned and the game's key is left in the fixture, so a second call would overwrite it.
        book().CustomBet().Straight().Add();
        auto season = book().Season();
        if (sport)
            season.Sport(sport);
        const int id = season.Add();
        game = book().Game().Season(id).On(kGameDay).Add();
        book().Line().Game(game).Spread(QStringLiteral("-3.5")).Total(QStringLiteral("44.5")).Add();
        return id;
    }

    // Picks the season by the key stored as the entry's data, not by its text. Setting the index
    // sets off the window's own handler, but Qt signals nothing if that entry is already the
    // current one.
    static void choose(frmPicks &window, int seasonID)
    {
        auto *games = window.findChild<QComboBox *>(QStringLiteral("cboData_0"));
        games->setCurrentIndex(games->findData(seasonID));
    }
    // Goes from the row to the pick the way the data is linked: the row knows only a pick key, and
    // the key, as text, finds the pick in the first wager. The row must therefore still carry its
    // right key, and the reference is good only while the window lives.
    static CPick &rowPick(frmPicks &window, int index = 1)
    {
        CPick *pick = window.oWager().Item(QVariant(1))->Picks().Item(QString::number(window.LinesPick(index)->PickID()));
        EXPECT_NE(pick, nullptr);
        return *pick;
    }
    // Gives a database null its own text, so that tests can tell it from an empty string. Letting
    // go of a side shows both: the team becomes "<null>" and the line becomes "".
    static QString field(CPick &pick, const char *name)
    {
        const QVariant value = pick.Fields().Item(QLatin1String(name))->Value();
        return Variant::IsNull(value) ? QStringLiteral("<null>") : Variant::TrimmedText(value);
    }
    // Finds a control by its object name. The result is null if the name is not there or the
    // control is not a T.
    template <class T>
    static T *child(frmPicks &window, const char *name)
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    // Today is noon on the game day. The calendar test relies on it where a season by weeks opens
    // the calendar on today's date.
    FixedClock clock{QDateTime(kGameDay, QTime(12, 0))};
    // Takes the message boxes without being handed to the window, so it has to exist before the
    // first one comes up. An answer must be set before the click that asks the question.
    PromptRecorder prompts;
    // The window holds this flag's address; setting it makes the window behave as if it were still
    // loading.
    bool loading = false;
    QStringList rights;
    int denied = 0;
    // Three cases: no value cancels the dialog, an empty string presses OK on a blank box, and a
    // text such as "1" is typed before OK.
    std::optional<QString> typedPoints;
    QString shownTitle, proposedPoints, proposedPrice, shownPick;
    int game = 0;
    // Declared ahead of the command half, which is built on this list and writes into it.
    QStringList calls;
    RecordingCommands commands{calls};
};

TEST_P(PickEntryScreenTest, ClicksOnARowWriteItsPick)
{
    book().CustomBet().Straight().Add();
    const int season = book().Season().Ties().Add();
    game = book().Game().Season(season).On(kGameDay).Add();
    // The third money line, +600, is the price of a tie; the row needs it and a season with ties
    // for its tie click.
    book().Line().Game(game).MoneyLines(QStringLiteral("+150"), QStringLiteral("-170"), QStringLiteral("+600")).Add();
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLinesPick *row = window->LinesPick(1);
    ASSERT_NE(row->PickID(), Platform::kNoPick);
    CPick &pick = rowPick(*window);

    calls.clear();
    // A tie has no team of its own: it is stored as the home team's key plus a tie flag of 1. The
    // team key alone does not tell a tie from a home win.
    row->ClickTieMoney();
    EXPECT_EQ(field(pick, "MoneyLineTeamID"), QString::number(row->HomeTeamID()));
    EXPECT_EQ(field(pick, "MoneyLineTie"), QStringLiteral("1"));
    EXPECT_EQ(field(pick, "MoneyLine"), QStringLiteral("+600"));
    row->ClickAwayMoney(); // the tie goes with the home team
    EXPECT_EQ(field(pick, "MoneyLineTeamID"), QString::number(row->AwayTeamID()));
    EXPECT_EQ(field(pick, "MoneyLineTie"), QStringLiteral("<null>"));
    // One recompute for each of the two clicks, with no extra one for clearing the tie flag.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("SetComputePayout"), QStringLiteral("SetComputePayout")}));

    // The home -3.5 game: the away side shows, writes and prices +3.5, the home side -3.5.
    EXPECT_EQ(row->AwayLine(), QStringLiteral("+3.5"));
    EXPECT_EQ(row->HomeLine(), QStringLiteral("-3.5"));
    row->ClickAway();
    EXPECT_EQ(field(pick, "LineTeamID"), QString::number(row->AwayTeamID()));
    EXPECT_EQ(field(pick, "Line"), QStringLiteral("+3.5"));
    row->ClickHome();
    EXPECT_EQ(field(pick, "LineTeamID"), QString::number(row->HomeTeamID()));
    EXPECT_EQ(field(pick, "Line"), QStringLiteral("-3.5"));
    // A second click on the chosen side lets it go. The team goes to null but the line to an empty
    // string, so code that looks for a cleared side has to know which field it reads.
    row->ClickHome();
    EXPECT_EQ(field(pick, "LineTeamID"), QStringLiteral("<null>"));
    EXPECT_EQ(field(pick, "Line"), QString());

    // While loading only the order numbers are written.
    loading = true;
    // The Over click leaves the pick without a side, while order 2 typed in the same state is
    // stored, and neither asks for a recompute.
    calls.clear();
    row->ClickOver();
    row->EnterOrder(PickPart::Spread, QStringLiteral("2"));
    loading = false;
    EXPECT_TRUE(pick.Text(QStringLiteral("OverUnderID")).isEmpty());
    EXPECT_EQ(field(pick, "LineOrder"), QStringLiteral("2"));
    EXPECT_TRUE(calls.isEmpty());
    // Order 0 means no order and is stored as null, not as the number 0.
    row->EnterOrder(PickPart::Spread, QStringLiteral("0"));
    EXPECT_EQ(field(pick, "LineOrder"), QStringLiteral("<null>"));
}

// With this entry chosen each part of a row carries its own amount and payout, so the spread's
// amount is written on the pick beside its side.
TEST_P(PickEntryScreenTest, MultipleStraightWagersKeepEachPartsAmount)
{
    seasonWithAGame();
    auto window = openScreen();
    auto *games = child<QComboBox>(*window, "cboData_0");
    // Chosen by its text, as this entry is not a season of the book with a key to look for.
    games->setCurrentIndex(games->findText(QStringLiteral("Multiple Straight Wagers")));
    Platform::XBLinesPick *row = window->LinesPick(1);
    ASSERT_TRUE(row && row->PickID() != Platform::kNoPick);
    CPick &pick = rowPick(*window);

    row->ClickAway();
    // The thousands separator is accepted in the box but not stored: "1,250" becomes "1250".
    ASSERT_TRUE(row->EnterAmount(PickPart::Spread, QStringLiteral("1,250")));
    EXPECT_EQ(field(pick, "LineWagerAmt"), QStringLiteral("1250"));
    EXPECT_EQ(field(pick, "LinePayout"), row->LinePayout());
    // Needed beside the comparison above, which would also hold if the pick and the row were both
    // blank.
    EXPECT_FALSE(field(pick, "LinePayout").isEmpty());
    row->ClickAway(); // let go: its amount and payout go with it
    EXPECT_EQ(field(pick, "LineWagerAmt"), QString());
    EXPECT_EQ(field(pick, "LinePayout"), QString());
}

// Two different states of a row: one with no pick at all, which is passed over silently, and one
// whose key leads nowhere, which is reported.
TEST_P(PickEntryScreenTest, ARowWithoutItsPickWritesNothingOrTellsOfTheFault)
{
    const int season = seasonWithAGame();
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLinesPick *row = window->LinesPick(1);
    const qint32 pickID = row->PickID();
    // Fetched while the row still has its key, because the lookup goes through that key and the
    // next step takes it away.
    CPick &pick = rowPick(*window);

    row->SetPickID(Platform::kNoPick);
    calls.clear();
    row->ClickAway();
    // For a row with a pick this call recomputes the payout even when no points were bought;
    // without one it must not even do that.
    window->xbLinesPick_ClearBuyPoints(1, PickPart::Spread);
    EXPECT_TRUE(pick.Text(QStringLiteral("LineTeamID")).isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(prompts.empty());

    // A key the wager does not hold: the fault's message, no recompute.
    row->SetPickID(pickID + 1000);
    row->ClickAway();
    ASSERT_EQ(prompts.prompts().size(), 1);
    // Masked, so that only the icon is compared and the buttons in the same style value do not
    // matter.
    EXPECT_EQ(prompts.last().style & MsgBox::Exclamation, MsgBox::Exclamation);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_P(PickEntryScreenTest, DroppingPointsWritesOnlyWhenSomeWereBought)
{
    const int season = seasonWithAGame();
    auto window = openScreen();
    choose(*window, season);
    CPick &pick = rowPick(*window);

    calls.clear();
    window->xbLinesPick_ClearBuyPoints(1, PickPart::Total); // nothing bought: recomputed only
    EXPECT_EQ(calls, QStringList{QStringLiteral("SetComputePayout")});
    // Matters because a changed pick brings up the question about resetting picks when the board
    // is filtered. Dropping points that were never bought must not cause it.
    EXPECT_FALSE(pick.DataChanged());

    // Written straight to the fields, which gives the pick bought points without going through the
    // dialog.
    pick.Fields().Item(QStringLiteral("OUBuyPoints"))->SetValue(QStringLiteral("1"));
    pick.Fields().Item(QStringLiteral("OUBuyPointsPrice"))->SetValue(QStringLiteral("-120"));
    window->xbLinesPick_ClearBuyPoints(1, PickPart::Total);
    EXPECT_EQ(field(pick, "OUBuyPoints"), QString());
    EXPECT_EQ(field(pick, "OUBuyPointsPrice"), QString());
}

// Walks one pick through the refusals and answers in turn. The order counts: the Over chosen first
// is still chosen at the end, and the points bought in the middle are what the dialog proposes
// next.
TEST_P(PickEntryScreenTest, BuyingPointsThroughTheDialog)
{
    const int sport = book().Sport().BuyPoints(QStringLiteral("-120"), 3).Add();
    const int season = seasonWithAGame(sport);
    auto window = openScreen();
    choose(*window, season);
    Platform::XBLinesPick *row = window->LinesPick(1);
    CPick &pick = rowPick(*window);

    // No side chosen on the spread: the pick is asked for, even with the total chosen.
    row->ClickOver();
    // Each part is asked about separately: the Over click chose a side on the total, which does
    // not help the spread.
    window->xbLinesPick_BuyPointsClick(1, PickPart::Spread);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Pick Required"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("A pick must be made before you can buy points."));

    // Cancel: nothing written, the wager not changed by it.
    row->ClickHome();
    // Makes sure the pick starts without points; otherwise the empty fields after Cancel would
    // prove nothing.
    ASSERT_FALSE(pick.Fields().Item(QStringLiteral("LineBuyPoints"))->Value().toString().size());
    typedPoints.reset();
    calls.clear();
    window->xbLinesPick_BuyPointsClick(1, PickPart::Spread);
    EXPECT_EQ(proposedPoints, QString());
    // Price and points are proposed separately: with no points bought, the points box is empty
    // while the price is already -120.
    EXPECT_EQ(proposedPrice, QStringLiteral("-120")); // the sport's price for a pick without one
    EXPECT_EQ(shownPick, row->HomeTeam().trimmed());
    EXPECT_EQ(field(pick, "LineBuyPoints"), QString());
    EXPECT_EQ(field(pick, "LineBuyPointsPrice"), QString());
    EXPECT_TRUE(calls.isEmpty());

    // OK with points: both fields, the row, and the payout recomputed.
    typedPoints = QStringLiteral("1");
    window->xbLinesPick_BuyPointsClick(1, PickPart::Spread);
    EXPECT_EQ(field(pick, "LineBuyPoints"), QStringLiteral("1"));
    // Only the points were typed; the price stored is the proposed -120, taken over unchanged.
    EXPECT_EQ(field(pick, "LineBuyPointsPrice"), QStringLiteral("-120"));
    EXPECT_EQ(row->LineBuyPoints(), QStringLiteral("1"));
    // The list was cleared before the Cancel, so this single entry also shows that the Cancel
    // added none.
    EXPECT_EQ(calls, QStringList{QStringLiteral("SetComputePayout")});

    // Opened again it proposes what was bought; OK with the box blank takes them away.
    typedPoints = QString();
    window->xbLinesPick_BuyPointsClick(1, PickPart::Spread);
    EXPECT_EQ(proposedPoints, QStringLiteral("1"));
    EXPECT_EQ(field(pick, "LineBuyPoints"), QString());
    EXPECT_EQ(field(pick, "LineBuyPointsPrice"), QString());

    // The total's title ends in two blanks and a line break; the pick is the side.
    typedPoints.reset();
    window->xbLinesPick_BuyPointsClick(1, PickPart::Total);
    EXPECT_TRUE(shownTitle.endsWith(QLatin1String("  \r\n")));
    EXPECT_TRUE(shownTitle.startsWith(QLatin1String("  ")));
    EXPECT_EQ(shownPick, QStringLiteral("Over"));
}

TEST_P(PickEntryScreenTest, NoPointsOnATeaser)
{
    const int sport = book().Sport().BuyPoints(QStringLiteral("-120"), 3).Add();
    const int season = seasonWithAGame(sport);
    book().CustomBet().Teaser(2, 6, sport).Add();
    auto window = openScreen();
    choose(*window, season);
    auto *types = child<QComboBox>(*window, "cboCustomBet");
    int teaser = -1;
    // Stops at the first bet type whose text contains "teaser" in any case. The index stays -1 if
    // there is none, and the check below then ends the test.
    for (int i = 0; i < types->count() && teaser < 0; ++i)
        teaser = types->itemText(i).contains(QLatin1String("teaser"), Qt::CaseInsensitive) ? i : -1;
    ASSERT_GE(teaser, 0);
    types->setCurrentIndex(teaser);
    CPick &pick = rowPick(*window);
    // Points already on the pick, so the test can show that the refusal also removes them.
    pick.Fields().Item(QStringLiteral("LineBuyPoints"))->SetValue(QStringLiteral("1"));
    window->LinesPick(1)->ClickAway();
    typedPoints = QStringLiteral("2");
    // A marker: the dialog's answer overwrites this text, so finding it unchanged afterwards
    // proves that the dialog never ran. The typed "2" would likewise have been written had it run.
    shownTitle = QStringLiteral("not shown");
    window->xbLinesPick_BuyPointsClick(1, PickPart::Spread);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().title, QStringLiteral("Cannot Buy Points"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Cannot buy points for teaser bets."));
    EXPECT_EQ(shownTitle, QStringLiteral("not shown"));
    EXPECT_EQ(field(pick, "LineBuyPoints"), QString()); // the points bought before go
}

TEST_P(PickEntryScreenTest, AnOddsRowIsTheWagersOneSelection)
{
    book().CustomBet().Future().Add();
    const int futures = book().Season().Futures().Add();
    const int first = book().Team().Add();
    const int second = book().Team().Add();
    // Two propositions, at 5/1 and 8/1, each with its own team. The odds go both on the
    // proposition and into its line's spread.
    for (const auto &[team, odds] : {std::pair{first, QStringLiteral("5/1")}, std::pair{second, QStringLiteral("8/1")}}) {
        const int prop = book().Game().Season(futures).On(kGameDay.addDays(9)).Proposition(team, odds).Add();
        book().Line().Game(prop).Spread(odds).Add();
    }
    auto window = openScreen();
    choose(*window, futures);
    // The futures season brings up the odds rows instead of the lines rows, so the rows below
    // exist only on this board.
    ASSERT_EQ(window->State().iBoard, 1);
    Platform::XBOddsPick *a = window->OddsPick(1);
    Platform::XBOddsPick *b = window->OddsPick(2);
    ASSERT_TRUE(a && b);
    CPicks &picks = window->oWager().Item(QVariant(1))->Picks();
    // Lists the team and line of each pick that has a team, read afresh on every call. A selection
    // left behind on the first row would show up as a second entry, and an empty list means
    // nothing is chosen.
    const auto taken = [&picks] {
        QStringList teams;
        for (auto &pick : picks) {
            if (!pick->Text(QStringLiteral("LineTeamID")).isEmpty())
                teams << pick->Text(QStringLiteral("LineTeamID")) + QLatin1Char(' ') + pick->Text(QStringLiteral("Line"));
        }
        return teams;
    };

    a->Click();
    EXPECT_EQ(taken(), QStringList{QStringLiteral("%1 %2").arg(a->EntityID()).arg(a->Line())});
    // The rows must follow as well as the picks: the first one has to drop its mark when the
    // second is taken.
    b->Click(); // the selection moves
    EXPECT_EQ(taken(), QStringList{QStringLiteral("%1 %2").arg(b->EntityID()).arg(b->Line())});
    EXPECT_EQ(a->Selected(), 0);
    EXPECT_EQ(b->Selected(), 1);
    calls.clear();
    b->Click(); // and goes
    EXPECT_TRUE(taken().isEmpty());
    EXPECT_EQ(calls, QStringList{QStringLiteral("SetComputePayout")});
}

// Covers both kinds of season: one listed by dates, where a clicked day has to have a game, and
// one listed by weeks, where a day leads to its week.
TEST_P(PickEntryScreenTest, TheCalendarChoosesADateOrItsWeek)
{
    const int season = seasonWithAGame();
    book().Line().Game(book().Game().Season(season).On(kGameDay.addDays(3)).Add()).Add();
    auto window = openScreen();
    // Qt reports a child as visible only when its window is shown, so the checks on the calendar
    // need this.
    window->show();
    choose(*window, season);
    QCalendarWidget *calendar = window->Calendar();
    auto *dates = child<QComboBox>(*window, "cboData_1");
    ASSERT_EQ(dates->currentText(), QStringLiteral("December 14, 2026"));

    window->cmdGameDate_Click();
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), kGameDay);
    window->mvGameDate_DateClick(kGameDay.addDays(3));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(dates->currentText(), QStringLiteral("December 17, 2026"));
    EXPECT_TRUE(prompts.empty());

    // The 15th lies between the games of the 14th and the 17th. With no game on it the list stays
    // on the 17th, the date chosen before.
    window->mvGameDate_DateClick(kGameDay.addDays(1));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("No Games Found"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("No games scheduled on 12/15/2026"));
    EXPECT_EQ(dates->currentText(), QStringLiteral("December 17, 2026"));

    // A season by weeks: the week that holds the date; the calendar opens on today.
    const int weeks = book().Season().ByWeeks().Add();
    // Week 1 has its game on December 7 and week 2 on December 21, so today, the 14th, has no game
    // in this season.
    const int early = book().Game().Season(weeks).Week(1).On(kGameDay.addDays(-7)).Add();
    book().Line().Game(early).Add();
    const int late = book().Game().Season(weeks).Week(2).On(kGameDay.addDays(7)).Add();
    book().Line().Game(late).Add();
    auto byWeeks = openScreen();
    byWeeks->show();
    choose(*byWeeks, weeks);
    ASSERT_TRUE(byWeeks->State().bWeeks);
    auto *weekList = child<QComboBox>(*byWeeks, "cboData_1");
    const QString before = weekList->currentText();
    byWeeks->cmdGameDate_Click();
    EXPECT_EQ(byWeeks->Calendar()->selectedDate(), kGameDay);
    byWeeks->mvGameDate_DateClick(kGameDay.addDays(-7));
    const QString after = weekList->currentText();
    byWeeks->mvGameDate_DateClick(kGameDay.addDays(7));
    // The two dates must lead to different entries; a click that did nothing would leave the same
    // text both times.
    EXPECT_NE(after, weekList->currentText());
    EXPECT_TRUE(after.startsWith(QLatin1String("Week"), Qt::CaseInsensitive)) << qPrintable(before);
}

TEST_P(PickEntryScreenTest, AllGamesNeedsTheRight)
{
    const int season = seasonWithAGame();
    // A second game on the same day, differing by its inactive line: the board counts 1 row
    // without it and 2 with it.
    book().Line().Game(book().Game().Season(season).On(kGameDay).Add()).Inactive().Add();
    auto window = openScreen();
    choose(*window, season);
    ASSERT_EQ(window->oLinesOdds().Count(), 1);
    auto *all = child<QRadioButton>(*window, "optDisplay_1");
    auto *active = child<QRadioButton>(*window, "optDisplay_0");

    // Without the right the click is counted as denied and the choice jumps back, so the button,
    // the state and the board all still say active games.
    all->click();
    EXPECT_EQ(denied, 1);
    EXPECT_TRUE(active->isChecked());
    EXPECT_TRUE(window->State().bActiveGamesOnly);
    EXPECT_EQ(window->oLinesOdds().Count(), 1);

    rights << QStringLiteral("Display Inactive Games");
    all->click();
    EXPECT_FALSE(window->State().bActiveGamesOnly);
    EXPECT_EQ(window->oLinesOdds().Count(), 2);
    EXPECT_NE(window->LinesPick(2)->PickID(), Platform::kNoPick); // the new row takes its pick

    // Back to active games with a changed pick: No keeps all games on the board.
    window->LinesPick(1)->ClickAway();
    prompts.Answer(MsgBox::No);
    active->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Reset Picks"));
    EXPECT_TRUE(all->isChecked());
    EXPECT_FALSE(window->State().bActiveGamesOnly);
    EXPECT_EQ(window->oLinesOdds().Count(), 2);
    // The choice made before the question survives the No, since the board is not reloaded.
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1);

    // Yes clears the picks and reloads.
    prompts.Answer(MsgBox::Yes);
    active->click();
    EXPECT_EQ(window->oLinesOdds().Count(), 1);
    EXPECT_EQ(window->oWager().Item(QVariant(1))->Picks().Selected(), 0);
}

// The box adds the first-half games only for some codes. KT and RW go from 1 game to 2, while XX
// stays at 1 with the box ticked.
TEST_P(PickEntryScreenTest, FirstHalfGamesOnlyForTheirBooksAndNoKeepsThemShown)
{
    const int season = seasonWithAGame();
    // First-half games are told by the "(1H)" in their team names; this game is on the same day
    // and in the same season as the full one.
    const int half = book().Game().Season(season).On(kGameDay).Teams(QStringLiteral("(1H) Away"), QStringLiteral("(1H) Home")).Add();
    book().Line().Game(half).Add();
    const struct
    {
        const char *code;
        int games;
    } cases[] = {{"KT", 2}, {"RW", 2}, {"XX", 1}};
    for (const auto &c : cases) {
        auto window = openScreen();
        // Set after the window has loaded but before a season is chosen, so the code is in place
        // for every board the window builds here.
        window->State().sCorbaltCode = QLatin1String(c.code);
        choose(*window, season);
        auto *box = child<QCheckBox>(*window, "chkShow1HGames");
        box->click();
        EXPECT_EQ(window->oLinesOdds().Count(), c.games) << c.code;
        if (c.games != 2)
            continue;
        // Unticked with a changed pick and the answer No: ticked again, nothing reloaded.
        window->LinesPick(1)->ClickHome();
        // The recorder serves every pass of the loop, so the question of an earlier code must be
        // cleared before this one is counted.
        prompts.clear();
        prompts.Answer(MsgBox::No);
        box->click();
        EXPECT_EQ(prompts.prompts().size(), 1);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(window->oLinesOdds().Count(), 2);
        EXPECT_EQ(window->LinesPick(1)->HomeSelected(), 1);
    }
}

TEST_P(PickEntryScreenTest, ASavedWagerOpensWithItsOwnPlayerAndLocksTheChoice)
{
    const int season = seasonWithAGame();
    // In an SQL LIKE pattern the underscore stands for any one character, so J_DOE would match
    // JADOE too. This player is added first to catch a lookup that takes the alias for a pattern;
    // the wager's own player is also inactive and must still be shown.
    const int stranger = book().Player().Alias(QStringLiteral("JADOE")).Add();
    const int player = book().Player().Alias(QStringLiteral("J_DOE")).Inactive().Add();
    const int wager = book().Wager().Player(player).Amount(QStringLiteral("1250")).Pick(game).Spread(Side::Away).Add();
    book().StampLinesHistory(QDateTime(kGameDay, QTime(8, 0)));
    auto window = openScreen();

    // Zero and negative numbers mean no wager: nothing is opened and no message appears.
    for (qint32 none : {0, -3}) {
        window->GetWager(none, 0);
        EXPECT_EQ(window->WagerNumber(), 0);
    }
    EXPECT_TRUE(prompts.empty());

    window->GetWager(wager, 0);
    EXPECT_TRUE(prompts.empty()) << qPrintable(prompts.empty() ? QString() : prompts.last().text);
    EXPECT_EQ(window->WagerNumber(), wager);
    auto *lookup = child<Controls::Lookup>(*window, "luPlayer");
    EXPECT_EQ(lookup->Value(), player);
    EXPECT_NE(lookup->Value(), stranger);
    EXPECT_EQ(lookup->Text(), QStringLiteral("J_DOE"));
    EXPECT_EQ(child<Platform::XBWagrex>(*window, "txtWager")->Value(), QStringLiteral("1250.00"));
    EXPECT_EQ(child<QComboBox>(*window, "cboData_1")->currentText(), QStringLiteral("December 14, 2026"));
    EXPECT_EQ(window->State().lSeasonID, season);
    // Pending: no total paid.
    EXPECT_FALSE(child<QLineEdit>(*window, "txtTotalPaid")->isVisibleTo(window.get()));
    EXPECT_FALSE(child<QLabel>(*window, "lblEqual")->isVisibleTo(window.get()));
    for (const char *locked : {"cboData_0", "cboData_1", "cmdGameDate", "cboPeriod"})
        EXPECT_FALSE(child<QWidget>(*window, locked)->isEnabled()) << locked;
    EXPECT_FALSE(child<QCheckBox>(*window, "chkShow1HGames")->isVisibleTo(window.get()));
    EXPECT_FALSE(child<QCheckBox>(*window, "chkShow1HGames")->isChecked()); // no first-half pick
    // The board holds the wager with its pick, and saving it would keep its player.
    CWager *loaded = window->oWager().Item(QVariant(1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Variant::TrimmedText(loaded->Fields().Item(QStringLiteral("PlayerID"))->Value()), QString::number(player));
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1);
    // Loading fills the fields and marks the row's away side, yet none of that may count as a
    // change by the clerk.
    EXPECT_FALSE(loaded->DataChanged());

    // Deleted: the message, nothing else.
    Platform::Command(db()).Execute(QStringLiteral("DELETE FROM Picks WHERE WagerID = ?"), QVariantList{wager});
    Platform::Command(db()).Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"), QVariantList{wager});
    // A new window, because the first one already holds the wager and would keep its number.
    auto fresh = openScreen();
    fresh->GetWager(wager, 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Wager Not Found"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("Could not find Wager ID %1. It may have been deleted.").arg(wager));
    EXPECT_EQ(fresh->WagerNumber(), 0);
}

TEST_P(PickEntryScreenTest, AGradedParlayCardWagerAndAWeek)
{
    const int season = seasonWithAGame();
    const int other = book().Game().Season(season).On(kGameDay).Add();
    book().Line().Game(other).Add();
    const int card = book().CustomBet().Parlay(2).Add();
    Platform::Command(db()).Execute(QStringLiteral("UPDATE CustomBet SET Description = ? WHERE CustomBetID = ?"),
                                    QVariantList{QStringLiteral("Parlay Card 2 Teams"), card});
    const int wager = book().Wager().Bet(card).Amount(QStringLiteral("100")).Pick(game).Spread(Side::Home)
                          .Pick(other).Spread(Side::Away).Won(QStringLiteral("1134.5")).Add();
    // Stake and winnings make up the total: 100 + 1134.5 = 1234.5. The payout box shows the
    // winnings, "1,134.50", and the total paid box the whole sum, "$1,234.50".
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET ParlayCard = 1, TotalPayout = ? WHERE WagerID = ?"),
                                    QVariantList{Testing::MoneyValue(QStringLiteral("1234.5")), wager});
    auto window = openScreen();
    window->GetWager(wager, 0);
    EXPECT_EQ(child<QComboBox>(*window, "cboData_0")->currentText(), QStringLiteral("Parlay Card"));
    // For a parlay card the state holds this special value in place of a season key, although both
    // games belong to a real season.
    EXPECT_EQ(window->State().lSeasonID, kParlayCard);
    EXPECT_EQ(child<QLineEdit>(*window, "txtPayout")->text(), QStringLiteral("1,134.50"));
    EXPECT_TRUE(child<QLineEdit>(*window, "txtPayout")->isVisibleTo(window.get()));
    EXPECT_EQ(child<QLineEdit>(*window, "txtTotalPaid")->text(), QStringLiteral("$1,234.50"));
    EXPECT_TRUE(child<QLineEdit>(*window, "txtTotalPaid")->isVisibleTo(window.get()));

    const int weeks = book().Season().ByWeeks().Add();
    const int weekGame = book().Game().Season(weeks).Week(3).On(kGameDay).Add();
    book().Line().Game(weekGame).Add();
    const int weekly = book().Wager().Pick(weekGame).Total(TotalSide::Over).Add();
    book().StampLinesHistory(QDateTime(kGameDay, QTime(8, 0)));
    auto byWeeks = openScreen();
    byWeeks->GetWager(weekly, 0);
    // The wager opens on its game's week, here week 3 of a season that is listed by weeks.
    EXPECT_TRUE(child<QComboBox>(*byWeeks, "cboData_1")->currentText().contains(QLatin1String("3")));
    EXPECT_EQ(byWeeks->State().lSeasonID, weeks);
}

// The box cannot be clicked on a saved wager, so the screen has to tick it itself; otherwise the
// first-half pick would have no row to show on. A wager without such a pick leaves it unticked.
TEST_P(PickEntryScreenTest, AFullGameWagerWithAFirstHalfPickTicksTheHiddenBox)
{
    const int season = seasonWithAGame();
    const int half = book().Game().Season(season).On(kGameDay).Teams(QStringLiteral("(1H) Away"), QStringLiteral("(1H) Home")).Add();
    book().Line().Game(half).Add();
    const int wager = book().Wager().Pick(game).Spread(Side::Away).Pick(half).Total(TotalSide::Under).Add();
    book().StampLinesHistory(QDateTime(kGameDay, QTime(8, 0)));
    auto window = openScreen();
    window->GetWager(wager, 0);
    auto *box = child<QCheckBox>(*window, "chkShow1HGames");
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isVisibleTo(window.get()));
    // One first-half pick among full-game ones does not turn the whole wager into a first-half
    // wager; the period stays 0.
    EXPECT_EQ(window->State().iPeriod, 0);
}

// The tests above are parameterised and run only through this line, once for each backend it
// supplies.
CORBALT_INSTANTIATE_BACKENDS(PickEntryScreenTest);

} // namespace
