// The wager entry screen running its commands, on a small book of both back-ends: saving a new
// wager with its confirmation, a cancelled confirmation, an if-wager whose picks are not in
// order, a failure after the write, copying a wager with its picks, finding a team on the board,
// the return from the lines screen and the toolbar's Copy menu, a teaser's confirmation at its
// teased lines, and the question before saving a wager on a finished game.

#include "app/screenkit/frmMessage.h"
#include "app/wagercommands/picks/tests/PicksScreenFixture.h"
#include "testing/ClusterControl.h"

#include <QAction>
#include <QMenu>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace Corbalt::WagerCommands;
using namespace PicksScreenTests;

namespace {

TEST_P(PicksCommandsTest, ANewWagerIsConfirmedSavedAndShown)
{
    player = book().Player().Alias(QStringLiteral("ANN")).Add();
    const int seasonID = season();
    auto window = openScreen();
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
    enterWager(*window, seasonID);
    // The board's away side is the away team's spread.
    EXPECT_EQ(window->LinesPick(1)->AwayLine(), QStringLiteral("+6.5"));

    commands->tlbSearch_ButtonClick(QStringLiteral("Save"));

    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(reviewTitle, QStringLiteral("Confirm Wager"));
    ASSERT_EQ(reviewRows.size(), 1);
    EXPECT_TRUE(reviewRows[0].endsWith(QLatin1String(" +6.5 (-110)"))) << qPrintable(reviewRows[0]);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1) << qPrintable(promptTitles().join(QLatin1Char('|')));
    const int wagerID = count(QStringLiteral("SELECT MAX(WagerID) FROM Wager"));
    // The pick written is the away team's +6.5.
    EXPECT_EQ(Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT Line FROM Picks WHERE WagerID = ?"), QVariantList{wagerID})
                  .toString()
                  .trimmed(),
              QStringLiteral("+6.5"));
    EXPECT_EQ(window->WagerNumber(), wagerID) << qPrintable(promptTitles().join(QLatin1Char('|')) + (prompts.prompts().isEmpty() ? QString() : prompts.prompts()[0].text));
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("panWagerID"))->text(), QStringLiteral("Wager ID\r\n%1").arg(wagerID));
    for (const char *key : {"New", "Copy", "Delete"})
        EXPECT_TRUE(window->ToolbarButtonEnabled(QLatin1String(key))) << key;
    EXPECT_FALSE(window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->isEnabled());
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("cmdResult"))->isHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(denied.isEmpty());
}

// A book just installed holds no custom bets: the screen's first load writes the two the program
// always has, so that the first wager can be taken.
TEST_P(PicksCommandsTest, ANewBookOffersTheStraightWagerAndTheFutureFromTheStart)
{
    const int games = book().Season().Add();
    game = book().Game().Season(games).On(kGameDay).At(QStringLiteral("7:30 PM")).Add();
    book().Line().Game(game).Spread(QStringLiteral("-6.5")).Add();
    const int futures = book().Season().Futures().Add();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet")), 0);
    auto window = openScreen();
    auto *choice = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    auto *bets = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    choice->setCurrentIndex(choice->findData(games));
    EXPECT_EQ(bets->currentText(), QStringLiteral("Straight Wager"));
    choice->setCurrentIndex(choice->findData(futures));
    EXPECT_EQ(bets->currentText(), QStringLiteral("Future"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet")), 2);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_P(PicksCommandsTest, WithAutoCopyTheNextWagerIsForTheSamePlayer)
{
    player = book().Player().Add();
    const int seasonID = season();
    auto window = saveWithAutoCopy(seasonID);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Copy Picks"));
    // A blank wager for the same player on the same board.
    EXPECT_EQ(window->WagerNumber(), 0);
    EXPECT_EQ(window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->Value(), player);
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentData().toInt(), seasonID);
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 0);
    EXPECT_TRUE(window->ToolbarButtonEnabled(QStringLiteral("Save")));
    EXPECT_FALSE(window->ToolbarButtonEnabled(QStringLiteral("Delete")));
}

// The manager's "ShowWagerResult" opens the result window after every save until the clerk turns
// it off in that window: the screen reads the setting again after each result window.
TEST_P(PicksCommandsTest, TheResultWindowOpensAfterEachSaveUntilItIsTurnedOffThere)
{
    struct ResultWindow final : IWagerResultWindow
    {
        std::function<void()> onShow;
        QList<std::pair<qint32, bool>> shown;
        void DisplayWagerResult(qint32 lWagerID, bool bFromSave) override
        {
            shown.append({lWagerID, bFromSave});
            if (onShow)
                onShow();
        }
    } results;
    player = book().Player().Add();
    const int seasonID = season();
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET ShowWagerResult = 1"));
    auto window = openScreen();
    commands->SetResultWindow(&results);
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(true);
    ASSERT_TRUE(window->State().bShowWagerResult);

    // Left on in the window: the next save opens it again.
    enterWager(*window, seasonID);
    commands->SaveWagerCommand();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    const int first = count(QStringLiteral("SELECT MAX(WagerID) FROM Wager"));
    EXPECT_EQ(results.shown, (QList<std::pair<qint32, bool>>{{first, true}}));
    EXPECT_TRUE(window->State().bShowWagerResult);

    // Turned off in the window: the save after it opens none.
    results.onShow = [this] { Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET ShowWagerResult = 0")); };
    enterWager(*window, seasonID);
    commands->SaveWagerCommand();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 2);
    EXPECT_EQ(results.shown.size(), 2);
    EXPECT_FALSE(window->State().bShowWagerResult);
    enterWager(*window, seasonID);
    commands->SaveWagerCommand();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 3);
    EXPECT_EQ(results.shown.size(), 2);
}

// The server stops and starts again between two saves of a clerk (the suite runs alone: it stops
// the test cluster). The save made while it is away tells him so in one plain message and keeps
// nothing; once it is back the same wager saves, on the connection opened again.
class ServerRestartAlone : public PicksCommandsTest
{
};

TEST_P(ServerRestartAlone, TheClerkHearsOncePlainlyAndSavesAgainWhenTheServerIsBack)
{
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "only a server goes away";
    if (!ClusterControlAvailable())
        GTEST_SKIP() << "the test cluster's folder and programs are not known (./check exports them); skipped";
    player = book().Player().Add();
    auto window = saveWithAutoCopy(season());
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    prompts.clear();
    window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("100"));
    window->RunValidate(QStringLiteral("txtWager"));
    window->LinesPick(1)->ClickAway();

    ASSERT_EQ(StopCluster(), QString());
    commands->SaveWagerCommand();
    ASSERT_EQ(StartCluster(), QString());
    ASSERT_EQ(prompts.prompts().size(), 1) << qPrintable(promptTitles().join(QLatin1Char('|')));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(Platform::kConnectionLostText)) << qPrintable(prompts.prompts()[0].text);
    for (const char *raw : {"QPSQL", "57P01", "server closed", "object is closed"})
        EXPECT_FALSE(prompts.prompts()[0].text.contains(QLatin1String(raw))) << raw;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    EXPECT_EQ(window->WagerNumber(), 0);

    prompts.clear();
    commands->SaveWagerCommand();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 2) << qPrintable(promptTitles().join(QLatin1Char('|')));
}

TEST_P(PicksCommandsTest, ACancelledConfirmationWritesNothing)
{
    player = book().Player().Add();
    const int seasonID = season();
    auto window = openScreen();
    enterWager(*window, seasonID);
    confirm = false;
    commands->SaveWagerCommand();
    EXPECT_EQ(reviews, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
    EXPECT_EQ(window->WagerNumber(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_P(PicksCommandsTest, WithoutTheRightToAddNothingIsSaved)
{
    player = book().Player().Add();
    rights = {QStringLiteral("Modify Wagers")};
    const int seasonID = season();
    auto window = openScreen();
    enterWager(*window, seasonID);
    commands->SaveWagerCommand();
    EXPECT_EQ(denied, QStringList{QString()});
    EXPECT_EQ(reviews, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
}

TEST_P(PicksCommandsTest, AnIfWagerWithoutOrderedPicksAsksForTheOrder)
{
    player = book().Player().Add();
    book().CustomBet().IfWin(2).Description(QStringLiteral("If Win 2 Teams")).Add();
    const int seasonID = season();
    auto window = openScreen();
    enterWager(*window, seasonID);
    auto *betType = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    ASSERT_TRUE(SelectByText(*betType, QStringLiteral("If Win 2 Teams")));
    window->cboCustomBet_Validate();
    commands->SaveWagerCommand();
    // One part cannot be ordered: the order is refused, and so is the save.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("More Picks Required"));
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("At least two picks must be made before the order can be set."));
    EXPECT_EQ(prompts.prompts()[1].title, QStringLiteral("Order Picks"));
    EXPECT_EQ(prompts.prompts()[1].text, QStringLiteral("Picks must be ordered for the wager to be saved."));
    EXPECT_EQ(reviews, 0); // no review for an if-wager
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_P(PicksCommandsTest, AFailureAfterTheWriteSaysTheWagerWasSaved)
{
    player = book().Player().Add();
    const int seasonID = season();
    auto window = openScreen();
    enterWager(*window, seasonID);
    commands->BeforeShowingSavedWager = [] {
        throw CorbaltError(5, QStringLiteral("Show Wager"), QStringLiteral("The board could not be read."));
    };
    commands->SaveWagerCommand();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    const int wagerID = count(QStringLiteral("SELECT MAX(WagerID) FROM Wager"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.prompts()[0].text.startsWith(QStringLiteral("Wager %1 was saved").arg(wagerID)))
        << qPrintable(prompts.prompts()[0].text);
    EXPECT_TRUE(prompts.prompts()[0].text.endsWith(QLatin1String("The board could not be read.")));
    EXPECT_NE(prompts.prompts()[0].style & MsgBox::IconMask, MsgBox::Critical);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_P(PicksCommandsTest, CopyingAllGivesAnUnsavedWagerWithNewPicks)
{
    player = book().Player().Add();
    book().CustomBet().Parlay(2).Add();
    const int seasonID = season(2);
    auto window = openScreen();
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
    enterWager(*window, seasonID);
    window->LinesPick(2)->ClickHome();
    ASSERT_TRUE(SelectByText(*window->findChild<QComboBox *>(QStringLiteral("cboCustomBet")), QStringLiteral("2 team parlay")));
    window->cboCustomBet_Validate();
    commands->SaveWagerCommand();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks")), 2);

    commands->tlbSearch_ButtonMenuClick(QStringLiteral("CopyAll"));
    EXPECT_EQ(window->WagerNumber(), 0);
    CWager *copy = window->oWager().Item(QVariant(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Picks().Selected(), 2);
    QStringList keys;
    for (auto &pick : copy->Picks())
        keys << pick->Text(QStringLiteral("PickID")).trimmed();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("-99"), QStringLiteral("-100")}));
    EXPECT_EQ(window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->Value(), player);
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"))->currentText(), QStringLiteral("2 team parlay"));

    // The amount is the clerk's to give again.
    window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("50"));
    window->RunValidate(QStringLiteral("txtWager"));
    commands->SaveWagerCommand();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT PickID) FROM Picks")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID = ?"), QVariantList{window->WagerNumber()}), 2);
}

TEST_P(PicksCommandsTest, FindingATeamTurnsToItsPageAndColoursItsGame)
{
    player = book().Player().Add();
    const int seasonID = season(36);
    auto window = openScreen();
    auto *games = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    games->setCurrentIndex(games->findData(seasonID));
    ASSERT_EQ(window->oLinesOdds().Count(), 36);
    const auto lineOf = [&window](int k, const char *name) {
        return window->oLinesOdds().Item(QVariant(k))->Text(QLatin1String(name)).toInt();
    };
    auto *page = window->findChild<QLabel *>(QStringLiteral("lblPage_0"));

    // Game 36 opens page 2 in its first row; game 35 is the last row of page 1.
    commands->LocateTeam(lineOf(36, "ScheduleID"), lineOf(36, "HomeTeamID"));
    EXPECT_EQ(page->text(), QStringLiteral("Page 2 of 2"));
    EXPECT_EQ(window->LinesPick(1)->ScheduleID(), lineOf(36, "ScheduleID"));
    EXPECT_EQ(window->LinesPick(1)->HomeBackColor(), PicksCommands::kHighlight);
    EXPECT_EQ(window->LinesPick(1)->AwayBackColor(), PicksCommands::kHighlight);
    commands->LocateTeam(lineOf(35, "ScheduleID"), lineOf(35, "AwayTeamID"));
    EXPECT_EQ(page->text(), QStringLiteral("Page 1 of 2"));
    EXPECT_EQ(window->LinesPick(35)->ScheduleID(), lineOf(35, "ScheduleID"));
    EXPECT_EQ(window->LinesPick(35)->AwayBackColor(), PicksCommands::kHighlight);
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // A team not on the board, and a cancelled search: a message, then nothing at all.
    commands->LocateTeam(99999, 1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Team Not Found"));
    commands->tlbSearch_ButtonClick(QStringLiteral("FindTeam"));
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(page->text(), QStringLiteral("Page 1 of 2"));
}

TEST_P(PicksCommandsTest, AReviewRowChosenFindsItsGame)
{
    player = book().Player().Add();
    const int seasonID = season(36);
    auto window = openScreen();
    enterWager(*window, seasonID);
    auto *page = window->findChild<QLabel *>(QStringLiteral("lblPage_0"));
    window->hlNext_Click(0);
    ASSERT_EQ(page->text(), QStringLiteral("Page 2 of 2"));
    chooseReviewRow = 0; // the pick of game 1, on page 1
    commands->tlbSearch_ButtonClick(QStringLiteral("Review"));
    EXPECT_EQ(reviewTitle, QStringLiteral("Review Wager"));
    EXPECT_EQ(reviewRows.size(), 1);
    EXPECT_EQ(page->text(), QStringLiteral("Page 1 of 2"));
    EXPECT_EQ(window->LinesPick(1)->HomeBackColor(), PicksCommands::kHighlight);
    EXPECT_EQ(window->LinesPick(1)->AwayBackColor(), PicksCommands::kHighlight);
}

TEST_P(PicksCommandsTest, ReturningFromTheLinesScreenOffersToReloadOnce)
{
    player = book().Player().Add();
    const int seasonID = season();
    auto window = openScreen();
    enterWager(*window, seasonID);
    PicksState &st = window->State();

    st.bReloadPicks = true;
    prompts.Answer(MsgBox::No);
    commands->ResumePicks();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Update Lines"));
    EXPECT_FALSE(st.bReloadPicks);
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1); // the picks stay

    commands->ResumePicks(); // no new lines saved: no question
    EXPECT_EQ(prompts.prompts().size(), 1);

    st.bReloadPicks = true;
    prompts.Answer(MsgBox::Yes);
    commands->ResumePicks();
    EXPECT_EQ(prompts.prompts().size(), 2);
    EXPECT_FALSE(st.bReloadPicks);
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 0); // a fresh wager on the reloaded board
}

TEST_P(PicksCommandsTest, TheCopyMenuAndTheNewCommand)
{
    player = book().Player().Add();
    const int seasonID = season();
    auto window = openScreen();
    auto *all = window->findChild<QAction *>(QStringLiteral("CopyAll"));
    ASSERT_NE(all, nullptr);
    auto *games = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    SelectByText(*games, QStringLiteral("Multiple Straight Wagers"));
    commands->tlbSearch_ButtonDropDown();
    EXPECT_FALSE(all->isVisible());
    enterWager(*window, seasonID);
    commands->tlbSearch_ButtonDropDown();
    EXPECT_TRUE(all->isVisible());

    // New: the header empties and the board starts from today's games.
    commands->tlbSearch_ButtonClick(QStringLiteral("New"));
    EXPECT_LE(window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->Value(), 0);
    EXPECT_EQ(window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"))->Text(), QString());
    EXPECT_EQ(games->currentText(), QStringLiteral("Todays Games"));
    EXPECT_TRUE(window->ToolbarButtonEnabled(QStringLiteral("Save")));
    EXPECT_FALSE(window->ToolbarButtonEnabled(QStringLiteral("New")));
    // The search waits for the wager search screen.
    EXPECT_FALSE(window->ToolbarButtonEnabled(QStringLiteral("Find")));
}

TEST_P(PicksCommandsTest, TestModeQueuesEachNextWagerOnATimer)
{
    player = book().Player().Alias(QStringLiteral("TESTER")).Add();
    const int seasonID = season();
    auto window = openScreen();
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(true);
    window->State().bConfirmWager = false;
    enterWager(*window, seasonID);
    window->State().sTestPlayer = QStringLiteral("TESTER");

    // The save's own next wager queues the test wager; nothing more is saved inside the save.
    commands->SaveWagerCommand();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    ASSERT_TRUE(commands->TestWagerQueued());
    commands->RunTestWager();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"), QVariantList{player}), 2);
    const double amount = Platform::Command(db())
                              .ExecuteScalar(QStringLiteral("SELECT MAX(WagerAmt) FROM Wager WHERE WagerID > 1"))
                              .toString()
                              .toDouble();
    EXPECT_GE(amount, 100);
    EXPECT_LE(amount, 500);
    EXPECT_TRUE(commands->TestWagerQueued()); // and the next one waits again

    // Switched off: the queued wager is dropped.
    window->State().sTestPlayer.clear();
    commands->RunTestWager();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 2);
}

// The confirmation of a teaser reads as its ticket will: each leg at the teased line, no vig.
TEST_P(PicksCommandsTest, ATeaserIsConfirmedAtItsTeasedLines)
{
    player = book().Player().Add();
    book().CustomBet().Teaser(3, 6).Description(QStringLiteral("3 Team 6 Point Teaser")).Add();
    const int seasonID = season(3);
    auto window = openScreen();
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
    enterWager(*window, seasonID); // the away side of game 1, +6.5
    window->LinesPick(2)->ClickHome(); // -6.5, teased to -0.5
    window->LinesPick(3)->ClickOver(); // 44.5
    ASSERT_TRUE(SelectByText(*window->findChild<QComboBox *>(QStringLiteral("cboCustomBet")),
                             QStringLiteral("3 Team 6 Point Teaser")));
    window->cboCustomBet_Validate();
    commands->ShowMessageWindow = [](ScreenKit::frmMessage &shown) { ADD_FAILURE() << qPrintable(shown.Text()); };
    confirm = false;
    commands->tlbSearch_ButtonClick(QStringLiteral("Save"));
    ASSERT_EQ(reviews, 1);
    EXPECT_EQ(reviewTitle, QStringLiteral("Confirm Wager"));
    ASSERT_EQ(reviewRows.size(), 3);
    EXPECT_TRUE(reviewRows[0].endsWith(QLatin1String(" +12.5"))) << qPrintable(reviewRows[0]);
    EXPECT_TRUE(reviewRows[1].endsWith(QLatin1String(" -0.5"))) << qPrintable(reviewRows[1]);
    EXPECT_TRUE(reviewRows[2].endsWith(QLatin1String("Over 38.5"))) << qPrintable(reviewRows[2]);
    for (const QString &row : std::as_const(reviewRows))
        EXPECT_FALSE(row.contains(QLatin1String("(-110)"))) << qPrintable(row);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
}

// A ticket may be entered after its game: the clerk is asked, naming the game and its score, No
// the default, on the board and again for a copy of the wager.
TEST_P(PicksCommandsTest, AWagerOnAFinishedGameIsAskedAboutOnTheBoardAndInItsCopy)
{
    player = book().Player().Add();
    book().CustomBet().Straight().Add();
    const int seasonID = book().Season().Add();
    game = book().Game().Season(seasonID).Teams(QStringLiteral("Fulton Foxes"), QStringLiteral("Harbor Hawks"))
               .On(kGameDay).At(QStringLiteral("1:00 PM")).Score(21, 17).Add();
    book().Line().Game(game).Spread(QStringLiteral("-6.5")).Total(QStringLiteral("44.5")).Add();
    auto window = openScreen();
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
    enterWager(*window, seasonID);

    commands->tlbSearch_ButtonClick(QStringLiteral("Save")); // unanswered: the default button
    ASSERT_EQ(prompts.prompts().size(), 1);
    const PromptRecorder::Prompt asked = prompts.prompts()[0];
    EXPECT_EQ(asked.title, QStringLiteral("Game Already Final"));
    EXPECT_EQ(asked.text, QStringLiteral("This game already has its final score:\r\n\r\n   Fulton Foxes 21 @ Harbor Hawks 17"
                                         "\r\n\r\nSave the wager anyway?"));
    EXPECT_EQ(asked.style, MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2);
    EXPECT_EQ(MsgBox::DefaultAnswer(asked.style), MsgBox::No);
    EXPECT_EQ(reviews, 0) << "No ends the save before the confirmation";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
    EXPECT_EQ(window->WagerNumber(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    commands->tlbSearch_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(reviews, 1);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    EXPECT_GT(window->WagerNumber(), 0);

    // Its copy is another wager on the same game.
    prompts.clear();
    commands->tlbSearch_ButtonMenuClick(QStringLiteral("CopyAll"));
    window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(QStringLiteral("50"));
    window->RunValidate(QStringLiteral("txtWager"));
    prompts.Answer(MsgBox::No);
    commands->SaveWagerCommand();
    EXPECT_EQ(promptTitles(), QStringList{QStringLiteral("Game Already Final")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    prompts.Answer(MsgBox::Yes);
    commands->SaveWagerCommand();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 2);
}

CORBALT_INSTANTIATE_BACKENDS(PicksCommandsTest);
CORBALT_INSTANTIATE_BACKENDS(ServerRestartAlone);

} // namespace

// Find opens the wager search for this screen and hides the screen; the next Find shows the same
// search again, and a save refreshes it.
TEST_P(PicksCommandsTest, FindOpensTheWagerSearchOnceAndKeepsIt)
{
    navigation = std::make_unique<SearchNavigation>(db());
    const int id = season();
    player = book().Player().Add();
    auto window = openScreen();
    window->show();
    ASSERT_TRUE(window->ToolbarButtonEnabled(QStringLiteral("Find")));

    commands->OpenWagerSearch();
    ASSERT_EQ(navigation->shown, 1);
    ASSERT_TRUE(navigation->search);
    EXPECT_TRUE(navigation->search->bFromPicks);
    EXPECT_FALSE(window->isVisible());

    navigation->search->hide();
    navigation->closed();
    EXPECT_TRUE(window->isVisible());
    commands->OpenWagerSearch();
    EXPECT_EQ(navigation->shown, 1) << "the search is kept, not made again";
    EXPECT_TRUE(navigation->search->isVisible());

    navigation->search->hide();
    window->show();
    enterWager(*window, id);
    commands->SaveWagerCommand();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    navigation->search.reset();
    commands->OpenWagerSearch();
    EXPECT_EQ(navigation->shown, 2) << "a search closed for good is made again";
}
