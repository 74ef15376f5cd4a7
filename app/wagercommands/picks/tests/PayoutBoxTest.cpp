// The payout box of the wager entry screen by wager type and number of chosen parts, a teaser of
// college games priced by its sport's teaser, the teasers a board of today's games offers, and
// the player link; on a small book of both back-ends.

#include "app/wagercommands/picks/tests/PicksScreenFixture.h"

#include "app/screenkit/frmMessage.h"
#include "business/datacore/CField.h"
#include "business/games/CLineOdd.h"
#include "business/games/CLinesOdds.h"
#include "common/CorbaltError.h"
#include "controls/hyperlink/HyperlinkLabel.h"

#include <QTest>

// The fixture's header brings the project's namespaces in.
using namespace PicksScreenTests;

namespace {

// Each test fills a small book, opens the wager entry screen, drives it through its combos,
// lookups and pick rows, and reads the payout box back as text. Book rows go in before the screen
// that shows them: sportSeason enters games and appends their keys to a shared list, wagerOn opens
// a screen and picks, and choose sets the wager type and has the commands object recompute the
// box. Stored wagers take another path, where linesAsTaken copies the lines entered so far into
// the history table and opened loads the wager by its key. Nothing is emptied between the cases of
// one test, so a loop keeps adding to the same book.
class PayoutBoxTest : public PicksCommandsTest
{
protected:
    // A season of the sport with `count` games on the game day (their keys added to `games`).
    int sportSeason(int sport, int count)
    {
        // Calls add up: a second call for another sport appends its keys after those of the first,
        // so games[0] is still the first game entered.
        const int id = book().Season().Sport(sport).Add();
        // The start hour is i + 1, so two games begin at 1:00 PM and 2:00 PM. Keep count at 12 or
        // less, or the text is no longer a valid clock time.
        for (int i = 0; i < count; ++i) {
            games << book().Game().Season(id).On(kGameDay).At(QStringLiteral("%1:00 PM").arg(i + 1)).Add();
            // Reads the key appended by the line above, so the game has to be added first.
            book().Line().Game(games.last()).Spread(QStringLiteral("-6.5")).Total(QStringLiteral("44.5")).Add();
        }
        return id;
    }

    // The screen on the season with the player's wager of `amount`, the away spread of the first
    // `parts` games chosen.
    std::unique_ptr<frmPicks> wagerOn(int seasonID, int parts, const QString &amount = QStringLiteral("100"))
    {
        // The bet and the player are entered before the screen opens. Each call adds a new player,
        // so the cases of a loop don't share one.
        book().CustomBet().Straight().Add();
        player = book().Player().Add();
        auto window = openScreen();
        enterWager(*window, seasonID);
        // enterWager has already taken the first row, so the clicks start at row 2: 3 parts click
        // rows 2 and 3. A value of 0 would still leave one pick.
        for (int row = 2; row <= parts; ++row)
            window->LinesPick(row)->ClickAway();
        // Comes last so that it replaces the amount enterWager typed.
        setAmount(*window, amount);
        return window;
    }

    // Today's games on the board and the player's $100 on the away side of its first two rows.
    void todaysTwoAwaySides(frmPicks &window)
    {
        // A failed ASSERT returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(SelectByText(*window.findChild<QComboBox *>(QStringLiteral("cboData_0")), QStringLiteral("Todays Games")));
        window.findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->SetValue(player);
        window.RunValidate(QStringLiteral("luPlayer"));
        window.LinesPick(1)->ClickAway();
        window.LinesPick(2)->ClickAway();
        setAmount(window, QStringLiteral("100"));
    }
    // Setting the value is followed by the box's Validate, the step that runs when a clerk leaves
    // it.
    static void setAmount(frmPicks &window, const QString &amount)
    {
        window.findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(amount);
        window.RunValidate(QStringLiteral("txtWager"));
    }

    // The custom bet chosen as the clerk chooses it, then the box as the header's write leaves it.
    QLineEdit *choose(frmPicks &window, int customBetID, const QString &description)
    {
        // The entries carry the custom bet's key as item data, so the choice goes by key, and the
        // description matters only for an entry added here.
        auto *bets = window.findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
        if (bets->findData(customBetID) < 0)
            bets->addItem(description, customBetID); // a bet of another sport than the board's
        // Qt signals an index change only when the index differs. The Validate and the recompute
        // below therefore run explicitly, which covers a bet that was already the current one.
        bets->setCurrentIndex(bets->findData(customBetID));
        window.RunValidate(QStringLiteral("cboCustomBet"));
        commands->SetComputePayout();
        return box(window);
    }

    // findChild gives null for an unknown object name and the callers dereference the result at
    // once, so the name must match the form's.
    static QLineEdit *box(frmPicks &window)
    {
        return window.findChild<QLineEdit *>(QStringLiteral("txtComputePayout"));
    }

    // The custom bet key held by the wager itself, not by the combo. The teaser test compares the
    // two moments: while pricing and afterwards.
    static QString customBetField(frmPicks &window)
    {
        return window.oWager().Item(QVariant(1))->Fields().Item(QStringLiteral("CustomBetID"))->Value().toString();
    }

    // A saved wager's board reads the lines as they stood when it was taken.
    void linesAsTaken()
    {
        // Copies the lines present at this moment, both dates set to 8:00 on the game day. Call it
        // after sportSeason, since lines entered later get no history row.
        Platform::Command(db()).Execute(
            QStringLiteral("INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, "
                           "MoneyLineHome, MoneyLineTie, Line, OverUnder, VigLineAway, VigLineHome, VigOver, VigUnder, "
                           "RotAway, RotHome, Inactive, ModifiedDate, HistoryDate) SELECT LinesOddsID, SeasonID, "
                           "ScheduleID, Period, MoneyLineAway, MoneyLineHome, MoneyLineTie, Line, OverUnder, "
                           "VigLineAway, VigLineHome, VigOver, VigUnder, RotAway, RotHome, Inactive, ?, ? FROM LinesOdds"),
            QVariantList{QDateTime(kGameDay, QTime(8, 0)), QDateTime(kGameDay, QTime(8, 0))});
    }

    // A stored wager opened on the screen, its payout box shown as a choice had left it.
    std::unique_ptr<frmPicks> opened(int wagerID)
    {
        // The box is shown before the recompute, so a box found hidden afterwards was hidden by
        // SetComputePayout and not by the way the screen opened.
        auto window = openScreen();
        window->GetWager(wagerID, 0);
        box(*window)->show();
        commands->SetComputePayout();
        return window;
    }

    // Game keys in the order they were entered, indexed from 0, while the screen's pick rows count
    // from 1.
    QList<int> games;
};

// A parlay of 3 needs exactly 3 parts; an if-wager of at most 3 is priced with 2 or 3 and shows
// N/A with 1 or 4. Worked figure: 205.75 x 6 = 1,234.50.
TEST_P(PayoutBoxTest, TheBoxShowsNotApplicableUntilTheTeamsMatchAndThenThePayout)
{
    const int seasonID = sportSeason(SmallBookKeys::kNFL, 4);
    const int parlay = book().CustomBet().Parlay(3).Add();
    const int ifWin = book().CustomBet().IfWin(3).Add();
    const struct
    {
        const char *name;
        int bet;
        const char *description;
        int parts;
        const char *amount;
        const char *shown;
    } cases[] = {
        {"parlay of 3 with 2 parts", parlay, "3 team parlay", 2, "100", "N/A"},
        // 6/1 on $205.75, with the thousands grouped.
        {"parlay of 3 with 3 parts", parlay, "3 team parlay", 3, "205.75", "1,234.50"},
        {"if-wager of 3 at most with 1 part", ifWin, "If Win Wager (3 team max)", 1, "100", "N/A"},
        // Each leg at -110 wins 90.91.
        {"if-wager of 3 at most with 2 parts", ifWin, "If Win Wager (3 team max)", 2, "100", "181.82"},
        {"if-wager of 3 at most with 3 parts", ifWin, "If Win Wager (3 team max)", 3, "100", "272.73"},
        {"if-wager of 3 at most with 4 parts", ifWin, "If Win Wager (3 team max)", 4, "100", "N/A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = wagerOn(seasonID, c.parts, QLatin1String(c.amount));
        // Guards the case itself: with another number of picks, an expected N/A could appear for
        // the wrong reason.
        ASSERT_EQ(window->oWager().Item(QVariant(1))->Picks().Selected(), c.parts);
        QLineEdit *shown = choose(*window, c.bet, QLatin1String(c.description));
        EXPECT_EQ(shown->text(), QLatin1String(c.shown));
        // isVisibleTo asks whether the box would show if its window did, so the check holds
        // without the window being on display. An N/A box counts as visible too.
        EXPECT_TRUE(shown->isVisibleTo(window.get()));
    }
}

// The clerk's own order: game choice, an amount typed, a pick; then each of amount, wager type
// and picks changed. The box shows what the wager as it stands pays, at every step.
TEST_P(PayoutBoxTest, TheBoxFollowsEveryChangeOfTheAmountTheWagerTypeAndThePicks)
{
    const int seasonID = sportSeason(SmallBookKeys::kNFL, 2);
    book().CustomBet().Straight().Add();
    const int parlay = book().CustomBet().Parlay(2).Add(); // 13/5
    player = book().Player().Add();
    auto window = openScreen();
    // Here the name means the game choice combo and hides the fixture's list of keys; its entries
    // carry the season key as data.
    auto *games = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    games->setCurrentIndex(games->findData(seasonID));
    auto *lookup = window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"));
    lookup->SetValue(player);
    window->RunValidate(QStringLiteral("luPlayer"));
    // The inner line edit is used so that real key events reach the screen. Setting a value in
    // code would not test what happens while typing.
    QLineEdit *amount = window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->Editor();
    // Typed, then the box left (its Validate; Enter would save the wager).
    const auto type = [&](const char *text, bool leave) {
        // Selects the old amount so the typed text replaces it; otherwise 300 typed after 100
        // would be joined to it.
        amount->selectAll();
        QTest::keyClicks(amount, QLatin1String(text));
        if (leave)
            window->RunValidate(QStringLiteral("txtWager"));
    };
    auto *bets = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    // Later steps count on the straight bet being preselected, since the first payout is read
    // before any wager type is chosen.
    ASSERT_EQ(bets->currentText(), QStringLiteral("Straight Wager"));

    // The amount is entered with no pick yet, so the figure must come from the pick that follows:
    // 100 x 100 / 110 = 90.91.
    type("100", true);
    window->LinesPick(1)->ClickAway();
    EXPECT_EQ(box(*window)->text(), QStringLiteral("90.91")) << "a first straight of 100 at -110";
    type("300", true);
    EXPECT_EQ(box(*window)->text(), QStringLiteral("272.73"));
    // No Validate is run here, so the box has to follow the keystrokes alone: 50 x 100 / 110 =
    // 45.45.
    type("50", false);
    EXPECT_EQ(box(*window)->text(), QStringLiteral("45.45")) << "while the amount is typed";
    window->RunValidate(QStringLiteral("txtWager"));
    EXPECT_EQ(box(*window)->text(), QStringLiteral("45.45"));

    // Only the index changes, with no Validate or explicit recompute as in choose, so the screen's
    // own handling must refresh the box.
    bets->setCurrentIndex(bets->findData(parlay));
    EXPECT_EQ(box(*window)->text(), QStringLiteral("N/A")) << "a parlay of 2 with one pick";
    window->LinesPick(2)->ClickAway();
    // The second pick completes the parlay: 50 x 13 / 5 = 130.00.
    EXPECT_EQ(box(*window)->text(), QStringLiteral("130.00"));
    bets->setCurrentIndex(bets->findText(QStringLiteral("Straight Wager")));
    EXPECT_EQ(box(*window)->text(), QStringLiteral("N/A")) << "a straight wager of two picks";
    window->LinesPick(2)->ClickAway(); // the second pick taken off again
    EXPECT_EQ(box(*window)->text(), QStringLiteral("45.45"));
}

TEST_P(PayoutBoxTest, NoCustomBetLeavesTheBoxEmptyANewRoundRobinShowsItsRisk)
{
    const int seasonID = sportSeason(SmallBookKeys::kNFL, 3);
    const int robin = book().CustomBet().RoundRobin(3, 2).Add();
    auto window = wagerOn(seasonID, 3);
    auto *bets = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    // Index -1 clears the combo, and the screen's team count must drop to 0 with it.
    bets->setCurrentIndex(-1);
    EXPECT_EQ(window->State().iCustomBetTeams, 0);
    // The planted text proves that the recompute writes the box. Without it, a box that was never
    // touched could pass as an empty one.
    box(*window)->setText(QStringLiteral("stale"));
    commands->SetComputePayout();
    EXPECT_EQ(box(*window)->text(), QString());
    EXPECT_TRUE(box(*window)->isVisibleTo(window.get()));

    // A round robin is paid parlay by parlay once graded: until then the box says what it risks.
    box(*window)->setText(QStringLiteral("stale"));
    // Three picks taken two at a time make 3 parlays, and 3 x 100 = 300.00.
    EXPECT_EQ(choose(*window, robin, QStringLiteral("3 team 2 way round robin"))->text(),
              QStringLiteral("300.00 at risk"));
    EXPECT_TRUE(box(*window)->isVisibleTo(window.get()));
}

// A round robin and a reverse: the box and the confirm window say what the wager puts at risk,
// the figure the credit check counts.
TEST_P(PayoutBoxTest, ARoundRobinAndAReverseShowWhatTheyRisk)
{
    const int seasonID = sportSeason(SmallBookKeys::kNFL, 4);
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Sport SET Reverse = 1 WHERE SportID = ?"),
                                    QVariantList{SmallBookKeys::kNFL});
    const int robin = book().CustomBet().RoundRobin(4, 2).Add();
    const int reverse = book().CustomBet().Reverse(2).Add();
    const struct
    {
        const char *name;
        int bet;
        const char *description;
        int parts;
        const char *box;        // its text starts so
        const char *confirmed;  // the confirm window's At Risk line
    } cases[] = {
        {"4 team 2 way round robin of 30", robin, "4 team 2 way round robin", 4, "180.00 at risk",
         "6 parlays x $30.00 = $180.00"},
        // The installed Take of a two-team reverse is 2.2.
        {"2 team reverse of 30", reverse, "2 team reverse", 2, "", "$30.00 x 2.2 = $66.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = wagerOn(seasonID, c.parts, QStringLiteral("30"));
        QLineEdit *shown = choose(*window, c.bet, QLatin1String(c.description));
        EXPECT_TRUE(shown->text().startsWith(QLatin1String(c.box))) << shown->text().toStdString();
        // The tooltip carries the same calculation line as the confirm window, so one table entry
        // checks both.
        EXPECT_EQ(shown->toolTip(), QStringLiteral("At risk: ") + QLatin1String(c.confirmed));
        // The figure is the check's own.
        const auto weight = window->oWager().Item(QVariant(1))->AtRisk();
        ASSERT_TRUE(weight.has_value());
        // Takes the text after the last dollar sign: "6 parlays x $30.00 = $180.00" gives 180.00,
        // compared as currency with the wager's own AtRisk figure.
        EXPECT_EQ(weight->risk, *Currency::FromText(QString::fromLatin1(c.confirmed).section(u'$', -1)));

        QString atRisk;
        bool visible = false;
        // Stands in for running the dialog, so the fields are read while it still exists. The cast
        // is unchecked and holds only while ReviewWager runs the confirm window and no other
        // dialog.
        commands->SetRunDialog([&](QDialog &dialog) {
            auto &confirm = static_cast<frmConfirmWager &>(dialog);
            atRisk = confirm.txtAtRisk()->text();
            visible = confirm.txtAtRisk()->isVisibleTo(&confirm);
            // Answers as a clerk who accepts, without anyone at the screen.
            return int(QDialog::Accepted);
        });
        bool confirmed = false;
        commands->ReviewWager(1, confirmed);
        // The text starts empty in each case, so this also fails if the confirm window was never
        // run.
        EXPECT_EQ(atRisk, QLatin1String(c.confirmed));
        EXPECT_TRUE(visible);
    }
}

TEST_P(PayoutBoxTest, ASavedIfWagerOrGradedReverseHidesTheBoxAPendingReverseOrRoundRobinShowsIt)
{
    sportSeason(SmallBookKeys::kNFL, 2);
    const int a = games[0];
    const int b = games[1];
    linesAsTaken();
    // Reverses are offered in the sports that take them.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Sport SET Reverse = 1 WHERE SportID = ?"),
                                    QVariantList{SmallBookKeys::kNFL});
    player = book().Player().Add();
    // Enters a two-leg wager of 100, game a away and game b home, and returns its key. Only
    // Result::Lost changes it; another result leaves the wager as added.
    const auto stored = [&](int bet, Result result) {
        auto wager = book().Wager().Player(player).Bet(bet).Amount(QStringLiteral("100"));
        wager.Pick(a).Spread(Side::Away).Pick(b).Spread(Side::Home);
        if (result == Result::Lost)
            wager.Lost();
        return wager.Add();
    };
    // One bet serves both the lost and the pending reverse, so those two cases differ only in
    // their result.
    const int reverse = book().CustomBet().Reverse(2).Add();
    const struct
    {
        const char *name;
        int wager;
        bool visible;
    } cases[] = {
        {"saved if-wager", stored(book().CustomBet().IfWin(2).Add(), Result::Pending), false},
        // Not graded yet: the box says what it risks.
        {"saved round robin", stored(book().CustomBet().RoundRobin(2, 2).Add(), Result::Pending), true},
        {"lost reverse", stored(reverse, Result::Lost), false},
        {"pending reverse", stored(reverse, Result::Pending), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = opened(c.wager);
        EXPECT_EQ(box(*window)->isVisibleTo(window.get()), c.visible);
        // UNKNOWN is what the box shows when pricing fails, so a visible box must hold something
        // else.
        if (c.visible)
            EXPECT_NE(box(*window)->text(), QStringLiteral("UNKNOWN"));
    }
}

TEST_P(PayoutBoxTest, WithPlayersOwnVigsASavedParlayAtHisVigHidesTheBoxWhileANewOneIsPriced)
{
    const int seasonID = sportSeason(SmallBookKeys::kNFL, 3);
    linesAsTaken();
    // Turns on the book's use of players' own vigs, which the two players below are there to tell
    // apart.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET PlayerVigs = 1"));
    const int parlay = book().CustomBet().Parlay(3).Add();
    // The two players store the same parlay on the same games and differ only in this vig, so the
    // hidden box can be put down to it.
    const int ownVig = book().Player().ParlayVig(QStringLiteral("-120")).Add();
    const int houseVig = book().Player().Add();
    const auto stored = [&](int who) {
        auto wager = book().Wager().Player(who).Bet(parlay).Amount(QStringLiteral("100"));
        wager.Pick(games[0]).Spread(Side::Away).Pick(games[1]).Spread(Side::Home).Pick(games[2]).Spread(Side::Away);
        return wager.Add();
    };
    auto atOwnVig = opened(stored(ownVig));
    EXPECT_FALSE(box(*atOwnVig)->isVisibleTo(atOwnVig.get()));
    auto atHouseVig = opened(stored(houseVig));
    EXPECT_TRUE(box(*atHouseVig)->isVisibleTo(atHouseVig.get()));

    // wagerOn adds a player of its own with no vig set. Its three picks match the parlay's 3
    // teams, so neither N/A nor UNKNOWN is expected.
    auto fresh = wagerOn(seasonID, 3);
    QLineEdit *shown = choose(*fresh, parlay, QStringLiteral("3 team parlay"));
    EXPECT_TRUE(shown->isVisibleTo(fresh.get()));
    EXPECT_NE(shown->text(), QStringLiteral("UNKNOWN"));
    EXPECT_NE(shown->text(), QStringLiteral("N/A"));
}

// The book's player vigs on, a screen freshly opened, the game chosen before the player: his
// first straight is priced at his own vig.
TEST_P(PayoutBoxTest, APlayersOwnVigPricesHisFirstStraight)
{
    const int seasonID = sportSeason(SmallBookKeys::kNFL, 1);
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET PlayerVigs = 1"));
    book().CustomBet().Straight().Add();
    player = book().Player().StraightVig(QStringLiteral("-105")).Add();
    auto window = openScreen();
    // No recompute is called after this, so the player's vig must already be in the figure the
    // screen works out while the wager is entered.
    enterWager(*window, seasonID);
    EXPECT_EQ(box(*window)->text(), QStringLiteral("95.24")); // 100 at -105; the book's -110 pays 90.91
}

TEST_P(PayoutBoxTest, ATeaserOfFootballAndBasketballGamesIsNotApplicable)
{
    sportSeason(SmallBookKeys::kNFL, 1);
    // One game for each sport, so the two rows picked on today's board are bound to mix them.
    sportSeason(SmallBookKeys::kNBA, 1);
    const int teaser = book().CustomBet().Teaser(2, 6).Add();
    book().CustomBet().Teaser(2, 6, SmallBookKeys::kNBA).Add();
    player = book().Player().Add();
    auto window = openScreen();
    ASSERT_NO_FATAL_FAILURE(todaysTwoAwaySides(*window));
    ASSERT_EQ(window->oWager().Item(QVariant(1))->Picks().Selected(), 2);
    QString sport;
    // Expected true for a football pick beside a basketball one; the college teaser test expects
    // false for two football picks. The sport comes back as Football in both.
    EXPECT_TRUE(commands->GetPicksSport(sport));
    EXPECT_EQ(sport, QStringLiteral("Football"));
    EXPECT_EQ(choose(*window, teaser, QStringLiteral("6 point teaser (2 teams)"))->text(), QStringLiteral("N/A"));
}

TEST_P(PayoutBoxTest, ACollegeTeaserIsPricedByTheNflTeaserAndKeepsItsOwnCustomBet)
{
    const int college = sportSeason(SmallBookKeys::kNCAAF, 2);
    // The odds differ so that the figure shows which teaser was used: 100 at -110 pays 90.91,
    // while the college teaser's +150 would pay 150.00.
    const int nfl = book().CustomBet().Teaser(2, 6).Odds(QStringLiteral("-110")).Add();
    const int own = book().CustomBet().Teaser(2, 6, SmallBookKeys::kNCAAF).Odds(QStringLiteral("+150")).Add();
    auto window = wagerOn(college, 2);
    QString sport;
    EXPECT_FALSE(commands->GetPicksSport(sport));
    EXPECT_EQ(sport, QStringLiteral("Football"));
    // Both teasers have the same description, so the sport is what selects the key here.
    EXPECT_EQ(commands->GetCustomBetIDForSport(QStringLiteral("NFL Football"), QStringLiteral("6 point teaser (2 teams)")),
              QString::number(nfl));

    QString lent;
    commands->WhilePricing = [&] { lent = customBetField(*window); };
    EXPECT_EQ(choose(*window, own, QStringLiteral("6 point teaser (2 teams)"))->text(), QStringLiteral("90.91"));
    // During pricing the wager holds the NFL teaser's key, and after it the college one again. A
    // key left behind would store the wager under the wrong custom bet.
    EXPECT_EQ(lent, QString::number(nfl));
    EXPECT_EQ(customBetField(*window), QString::number(own));

    // A failure while the wager holds the borrowed bet gives it back too.
    commands->WhilePricing = [] { throw CorbaltError(5, QStringLiteral("Compute Payout"), QStringLiteral("injected")); };
    // The injected error must not leave this call: it ends as UNKNOWN in the box, with the wager's
    // own bet back in place.
    commands->SetComputePayout();
    EXPECT_EQ(box(*window)->text(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(customBetField(*window), QString::number(own));
}

// After a save on "Todays Games": a teaser without "Auto Copy" is read again and stays on the
// screen; with "Auto Copy" the next wager starts at once, unasked.
TEST_P(PayoutBoxTest, ATeaserSavedOnTodaysGamesStaysOrStartsTheNextWagerUnasked)
{
    sportSeason(SmallBookKeys::kNFL, 2);
    book().CustomBet().Straight().Add();
    const int teaser = book().CustomBet().Teaser(2, 6).Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    player = book().Player().Add();
    const struct
    {
        const char *name;
        bool autoCopy;
        int bet;
        const char *description;
        bool stays;
    } cases[] = {
        {"teaser without auto copy", false, teaser, "6 point teaser (2 teams)", true},
        {"parlay without auto copy", false, parlay, "2 team parlay", true},
        {"teaser with auto copy", true, teaser, "6 point teaser (2 teams)", false},
    };
    // The wagers of earlier cases stay in the book, so the expected count grows by one with each
    // case.
    int saves = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = openScreen();
        window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(c.autoCopy);
        // Picks both rows before the bet is chosen, so the two-team bets are complete when saved.
        ASSERT_NO_FATAL_FAILURE(todaysTwoAwaySides(*window));
        choose(*window, c.bet, QLatin1String(c.description));
        commands->SaveWagerCommand();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), ++saves) << qPrintable(promptTitles().join(u'|'));
        // The newest wager has the highest key, the number a screen that stays must show.
        const int saved = count(QStringLiteral("SELECT MAX(WagerID) FROM Wager"));
        if (c.stays) {
            EXPECT_EQ(window->WagerNumber(), saved);
            EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1);
            EXPECT_EQ(window->LinesPick(2)->AwaySelected(), 1);
        } else {
            // Number 0 marks a wager not yet saved, and the cleared first row shows that the picks
            // did not carry over.
            EXPECT_EQ(window->WagerNumber(), 0);
            EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 0);
        }
        // Covers the "unasked" part: neither staying nor starting the next wager may put a
        // question to the clerk.
        EXPECT_TRUE(prompts.empty()) << qPrintable(promptTitles().join(u'|'));
    }
}

// Checks which custom bets the list offers for the sports on today's board. The football teaser is
// 6 points and the basketball one 4, so an entry's text alone tells whose teaser it is. A second
// call within a test adds to the same book, so earlier games stay on the board.
class TeaserChoicesTest : public PayoutBoxTest
{
protected:
    // Today's games of the given sports (a season each), the list as the game choice leaves it.
    std::unique_ptr<frmPicks> todaysGames(const QList<int> &sports)
    {
        for (int sport : sports)
            sportSeason(sport, 1);
        book().CustomBet().Straight().Add();
        book().CustomBet().Parlay(2).Add();
        book().CustomBet().Teaser(2, 6).Add();
        book().CustomBet().Teaser(2, 4, SmallBookKeys::kNBA).Add();
        auto window = openScreen();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(SelectByText(*window->findChild<QComboBox *>(QStringLiteral("cboData_0")), QStringLiteral("Todays Games")));
        return window;
    }

    // The texts in list order, so comparing two results also catches a changed order or a repeated
    // entry.
    static QStringList choices(frmPicks &window)
    {
        auto *bets = window.findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
        QStringList texts;
        for (int i = 0; i < bets->count(); ++i)
            texts << bets->itemText(i);
        return texts;
    }
};

TEST_P(TeaserChoicesTest, ABaseballBoardLeavesTheListAndAWnbaGameBringsTheBasketballTeasers)
{
    auto baseball = todaysGames({SmallBookKeys::kMLB});
    const QStringList before = choices(*baseball);
    // The game choice has already filled the list; loading again on a baseball board must leave it
    // exactly as it was.
    commands->LoadCustomBetChoices();
    EXPECT_EQ(choices(*baseball), before);
    EXPECT_FALSE(before.contains(QStringLiteral("4 point teaser (2 teams)")));
    // Frees the first screen before the next call opens another.
    baseball.reset();

    const int wnba = 8; // installed
    // The baseball game entered above is still in the book for the same day, so this board holds
    // both sports and the basketball game alone must bring the teasers.
    auto window = todaysGames({wnba});
    const QStringList offered = choices(*window);
    EXPECT_TRUE(offered.contains(QStringLiteral("4 point teaser (2 teams)")));
    EXPECT_FALSE(offered.contains(QStringLiteral("6 point teaser (2 teams)")));
    EXPECT_TRUE(offered.contains(QStringLiteral("2 team parlay")));
    auto *bets = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    EXPECT_EQ(bets->currentIndex(), 0);
    // A screen with no custom bet has 0 teams here, so 1 shows that the first entry was applied
    // and not merely displayed.
    EXPECT_EQ(window->State().iCustomBetTeams, 1) << "the first entry's choice ran as the clerk's";
}

TEST_P(TeaserChoicesTest, AGameWithoutASportBringsNoTeasers)
{
    auto window = todaysGames({SmallBookKeys::kMLB});
    CLinesOdds &lines = window->oLinesOdds();
    ASSERT_GT(lines.Count(), 0);
    // The board has a single game, so clearing this one line's sport leaves no game with a sport.
    // Only the loaded line changes, not the book.
    lines.Item(QVariant(1))->Fields().Item(QStringLiteral("Sport"))->SetValue(QString());
    // Read after the sport is cleared and before the reload, so a difference can come only from
    // LoadCustomBetChoices.
    const QStringList before = choices(*window);
    commands->LoadCustomBetChoices();
    EXPECT_EQ(choices(*window), before);
}

TEST_P(PayoutBoxTest, ThePlayerLinkOpensThePlayersInformationOrAsksForAPlayer)
{
    // The player is in the book but not yet chosen on the screen, so the first click meets an
    // empty lookup.
    player = book().Player().Add();
    auto window = openScreen();
    auto *link = window->findChild<Controls::HyperlinkLabel *>(QStringLiteral("hlPlayer"));
    QString caption;
    // Keeps the information window's title instead of showing it; a caption that stays empty means
    // no window was asked for.
    commands->ShowMessageWindow = [&](ScreenKit::frmMessage &message) { caption = message.windowTitle(); };
    bool open = false;
    Q_EMIT link->Click(QString(), open);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("Please select a valid player."));
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Balance Due"));
    EXPECT_EQ(prompts.prompts()[0].style, int(MsgBox::Information));
    EXPECT_TRUE(caption.isEmpty());

    auto *lookup = window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"));
    lookup->SetValue(player);
    Q_EMIT link->Click(QString(), open);
    // Still the one prompt from the first click: with a player chosen, the link must not ask
    // again.
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(caption, lookup->Text() + QStringLiteral("'s Information"));
    EXPECT_FALSE(open) << "the link opens nothing of its own";
}

CORBALT_INSTANTIATE_BACKENDS(PayoutBoxTest);
// Deriving from PayoutBoxTest brings its helpers but not its tests, and googletest needs each
// parameterised suite instantiated by its own name.
CORBALT_INSTANTIATE_BACKENDS(TeaserChoicesTest);

} // namespace
