// A saved wager on the entry screen, on a small book of both back-ends: the save question of a
// changed wager, undo, delete with its guards, the lines screen opened over the entry screen, and
// the player's figures under his box for the wager shown.

#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/frmMessage.h"
#include "business/games/CSchedules.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "app/wagercommands/picks/tests/PicksScreenFixture.h"
#include "testing/QuietNavigation.h"

#include <QPushButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace Corbalt::WagerCommands;
using namespace PicksScreenTests;

namespace {

// The program's navigation as far as the lines screen: made as the program's factory makes it.
class LinesNavigation final : public Testing::QuietNavigation
{
public:
    // The connection is kept as a member of its own, but loading is held by reference and its
    // address is later given to the lines screen, so the flag's owner has to outlive both.
    explicit LinesNavigation(const Platform::Connection &connection, bool &loading)
        : m_connection(connection), m_loading(loading)
    {
    }
    // Agrees with ShowScreen, which also refuses anything but the lines screen.
    bool CanShowScreen(Screen screen) const override { return screen == Screen::LinesOdds; }
    // Loads the screen first, then lets the caller set it up, then shows it. Choices made by setUp
    // therefore replace those made by Form_Load, and an empty setUp leaves the screen with its
    // own. The closing callback is only stored: a test has to call closed itself to play the
    // return to the entry screen.
    bool ShowScreen(Screen screen, ScreenSetUp setUp, std::function<void()> onClosed) override
    {
        if (screen != Screen::LinesOdds)
            return false;
        Lines::LinesContext context;
        context.connection = m_connection;
        // The lines screen is granted every right, so the rights a test sets are tried by the
        // entry screen alone.
        context.permissions = [](const QString &) { return true; };
        context.loading = &m_loading;
        // Opening again destroys the previous form, so a test must copy what it needs from the old
        // one and look its widgets up again.
        lines = std::make_unique<Lines::frmLinesOdds>(std::move(context));
        lines->Form_Load();
        if (setUp)
            setUp(*lines);
        closed = std::move(onClosed);
        lines->show();
        return true;
    }
    std::unique_ptr<Lines::frmLinesOdds> lines;
    std::function<void()> closed;

private:
    Platform::Connection m_connection;
    bool &m_loading;
};

// Most tests start from savedWager, which enters and saves a wager through the screen itself, then
// change it and press a toolbar button. Others build the stored wager with book() and open it with
// GetWager, for bets the plain entry does not produce. The outcome is read from the screen, the
// recorded prompts, windows and denied, and the tables.
class WagerEditTest : public PicksCommandsTest
{
protected:
    // A saved $100 wager on the away side of the season's first game, kept on the screen.
    std::unique_ptr<frmPicks> savedWager()
    {
        player = book().Player().Add();
        seasonID = season();
        auto window = openScreen();
        window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
        commands->ShowMessageWindow = [this](ScreenKit::frmMessage &shown) {
            windows << QStringList{shown.windowTitle(), shown.Text()};
        };
        enterWager(*window, seasonID);
        commands->SaveWagerCommand();
        // The book starts without wagers, so the highest ID is the one just saved. The screen must
        // still show it, since the tests go on to edit it there.
        wagerID = count(QStringLiteral("SELECT MAX(WagerID) FROM Wager"));
        EXPECT_EQ(window->WagerNumber(), wagerID);
        // Drops whatever the save itself asked, so that prompt 0 in a test is the first one the
        // test caused.
        prompts.clear();
        return window;
    }

    void changeAmount(frmPicks &window, const QString &amount)
    {
        // Setting the value and then running the validation plays typing an amount and leaving the
        // box.
        window.findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->SetValue(amount);
        window.RunValidate(QStringLiteral("txtWager"));
    }

    // The stored amount of the one wager (money columns read as numbers on both back-ends).
    double storedAmount()
    {
        return Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT WagerAmt FROM Wager")).toDouble();
    }

    int seasonID = 0;
    int wagerID = 0;
    QList<QStringList> windows;
};

TEST_P(WagerEditTest, YesToTheSaveQuestionOfAnInvalidWagerKeepsItOnTheScreen)
{
    auto window = savedWager();
    // An amount of 0 cannot be saved, so the Yes below leads to a refusal and not to a write.
    changeAmount(*window, QStringLiteral("0"));
    prompts.Answer(MsgBox::Yes);
    commands->tlbSearch_ButtonClick(QStringLiteral("New"));

    ASSERT_GE(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Information Changed"));
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("Information has changed.\r\n\r\nDo you want to save your changes?"));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0][0], QStringLiteral("Problem Saving Picks"));
    EXPECT_TRUE(windows[0][1].startsWith(QStringLiteral("The following issues need to be corrected:\r\n\r\n   * ")))
        << qPrintable(windows[0][1]);
    // New was skipped once: the wager and its choice stay.
    EXPECT_EQ(window->WagerNumber(), wagerID);
    // The season and the box that savedWager cleared are checked as well, since a New that was
    // carried out halfway could have reset them while the wager number stayed.
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentData().toInt(), seasonID);
    EXPECT_FALSE(window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->isChecked());
    EXPECT_EQ(storedAmount(), 100.0);

    // No: the changes go with the wager.
    prompts.Answer(MsgBox::No);
    commands->tlbSearch_ButtonClick(QStringLiteral("New"));
    EXPECT_EQ(window->WagerNumber(), 0);
    // Still one window: after No no save is tried, so the invalid amount is not reported a second
    // time.
    EXPECT_EQ(windows.size(), 1);
}

// The game of the wager deleted on another computer after the board was read: Save shows the
// refusal, naming the game as the board named it, in the box of a wager that cannot be saved,
// and nothing is written.
TEST_P(WagerEditTest, AWagerOnAGameDeletedSinceTheBoardWasReadIsRefusedInABox)
{
    player = book().Player().Add();
    seasonID = season();
    auto window = openScreen();
    commands->ShowMessageWindow = [this](ScreenKit::frmMessage &shown) {
        windows << QStringList{shown.windowTitle(), shown.Text()};
    };
    enterWager(*window, seasonID);
    // The names are read before the delete, while the game can still be joined to its teams. They
    // are trimmed because a back-end may pad text columns.
    const QString teams = Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(
        QStringLiteral("SELECT A.Team || ' @ ' || H.Team FROM Schedule S INNER JOIN Team A ON A.TeamID = S.AwayTeamID "
                       "INNER JOIN Team H ON H.TeamID = S.HomeTeamID WHERE S.ScheduleID = ?"),
        QVariantList{game}));
    // The delete goes through a collection of its own, loaded first, so the board on the entry
    // screen knows nothing of it and still offers the game.
    CSchedules games;
    games.SetActiveConnection(db());
    ASSERT_TRUE(games.GetSchedules(seasonID, 0, true, 0));
    ASSERT_TRUE(games.Delete(game));

    commands->SaveWagerCommand();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0][0], QStringLiteral("Problem Saving Picks"));
    EXPECT_TRUE(windows[0][1].contains(
        QStringLiteral("The game %1 was deleted on another computer. Nothing was saved.").arg(teams)))
        << qPrintable(windows[0][1]);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
}

TEST_P(WagerEditTest, AUserWhoMayNotModifyIsNotAsked)
{
    auto window = savedWager();
    // The list is replaced, not extended, so adding is the only right left. The typed 250 is given
    // up without a question, as this user could not have saved it.
    rights = {QStringLiteral("Add Wagers")};
    changeAmount(*window, QStringLiteral("250"));
    commands->tlbSearch_ButtonClick(QStringLiteral("New"));
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(window->WagerNumber(), 0);
    EXPECT_EQ(storedAmount(), 100.0);
}

// The before-game-start right is held to the start of the wager's games; a start that cannot be
// read is no game not yet begun.
TEST_P(WagerEditTest, AnUnreadableGameStartOnTheSaveQuestionIsShownAndNothingIsWritten)
{
    auto window = savedWager();
    rights = {QStringLiteral("Add Wagers"), QStringLiteral("Modify Wagers Before Game Start")};
    multiUser = true;
    changeAmount(*window, QStringLiteral("250"));
    // Another user deleted the wager: its games cannot be read.
    Platform::Command(db()).Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"), QVariantList{wagerID});
    prompts.Answer(MsgBox::Yes);
    commands->tlbSearch_ButtonClick(QStringLiteral("New"));

    // The start of the games decides whether this user may be asked at all, so the failure to read
    // it comes before the question. The queued Yes answers the error box, and no save question
    // follows.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_NE(prompts.prompts()[0].title, QStringLiteral("Information Changed"));
    EXPECT_TRUE(prompts.prompts()[0].text.startsWith(QStringLiteral("The following error has occurred:")));
    EXPECT_TRUE(prompts.prompts()[0].text.contains(QStringLiteral("was not found"))) << qPrintable(prompts.prompts()[0].text);
    // New was stopped: the wager stays on the screen, and nothing was written.
    EXPECT_EQ(window->WagerNumber(), wagerID);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
}

TEST_P(WagerEditTest, UndoPutsTheHeaderBackInItsFormats)
{
    auto window = savedWager();
    auto *total = window->findChild<QLineEdit *>(QStringLiteral("txtTotalPaid"));
    auto *payout = window->findChild<QLineEdit *>(QStringLiteral("txtPayout"));
    auto *amount = window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"));
    // The same stored text goes to two fields with different formats: "-1234.5" is "-$1,234.50" in
    // the total, with the sign before the currency mark, and "-1,234.50" in the payout box.
    struct Case
    {
        const char *stored;
        const char *total;
        const char *box;
    } cases[] = {
        {"1234.5", "$1,234.50", "1,234.50"},
        {"-1234.5", "-$1,234.50", "-1,234.50"},
        {"0.5", "$0.50", "0.50"},
    };
    for (const Case &c : cases) {
        changeAmount(*window, QStringLiteral("250"));
        // What the wager had when it was read.
        CWager *wager = window->oWager().Item(QVariant(1));
        ASSERT_NE(wager, nullptr);
        for (const char *name : {"TotalPayout", "PayOut"}) {
            CField *field = wager->Fields().Item(QVariant(QLatin1String(name)));
            // Original and current value are set alike, so the field counts as read and not as
            // edited. Both exist only in memory, which means the text shown after the undo comes
            // from the original value and not from the table.
            field->SetOriginalValue(QString::fromLatin1(c.stored));
            field->SetValue(QString::fromLatin1(c.stored));
        }
        commands->UndoWagerChanges();
        EXPECT_EQ(total->text(), QLatin1String(c.total));
        EXPECT_EQ(payout->text(), QLatin1String(c.box));
    }
    // Each pass typed 250, so 100.00 here is the saved amount brought back by the undo.
    EXPECT_EQ(amount->Text(), QStringLiteral("100.00"));
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1); // the stored pick is back on the board
    EXPECT_TRUE(prompts.prompts().isEmpty()) << "no save question on undo";
}

// A reverse whose sport no longer offers reverses (the setup was changed after it was taken) is
// opened from the search with its own bet type, not a blank one.
TEST_P(WagerEditTest, ASavedReverseShowsItsBetTypeThoughTheBoardNoLongerOffersIt)
{
    player = book().Player().Add();
    const int reverse = book().CustomBet().Reverse(2).Description(QStringLiteral("2 Team Reverse")).Add();
    seasonID = season(2);
    // The first of the two games has the lowest ID and game is the other one. In the builder
    // below, Spread belongs to the Pick just before it.
    const int first = count(QStringLiteral("SELECT MIN(ScheduleID) FROM Schedule"));
    const int taken = book().Wager().Player(player).Bet(reverse).Amount(QStringLiteral("50"))
                          .Pick(first).Spread(Side::Away).Pick(game).Spread(Side::Home).Add();
    auto window = openScreen();
    window->GetWager(taken, 0);
    auto *betType = window->findChild<QComboBox *>(QStringLiteral("cboCustomBet"));
    EXPECT_EQ(betType->currentText(), QStringLiteral("2 Team Reverse"));
    // The name alone would not be enough: the entry has to carry the bet's ID as its data, because
    // that is how the screen identifies the chosen bet type.
    EXPECT_EQ(betType->currentData().toInt(), reverse);
    EXPECT_EQ(window->State().sCustomBetType, QStringLiteral("Reverse"));
    EXPECT_TRUE(prompts.prompts().isEmpty());
}

// A saved wager whose picks are on two dates opens on the board of the first; its pick on the
// second still counts: a 2-team parlay saves with a new amount, and a third leg added to a 2-team
// if-win is one too many.
TEST_P(WagerEditTest, PicksOnAnotherDateCountInTheSaveOfAWagerOpenedOnTheFirst)
{
    player = book().Player().Add();
    const int parlay = book().CustomBet().Parlay(2).Add();
    const int ifWin = book().CustomBet().IfWin(2).Add();
    seasonID = season(2);
    const int first = count(QStringLiteral("SELECT MIN(ScheduleID) FROM Schedule"));
    // This game is a day after the other two, so the wager's second pick has no row on the board
    // that opens.
    const int later = book().Game().Season(seasonID).On(kGameDay.addDays(1)).At(QStringLiteral("7:30 PM")).Add();
    book().Line().Game(later).Spread(QStringLiteral("-3")).Total(QStringLiteral("40")).Add();
    const struct
    {
        const char *what;
        int bet;
        bool addLeg;
        bool saved;
    } cases[] = {
        {"a parlay with a new amount", parlay, false, true},
        {"an if-win given a leg over its maximum", ifWin, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Taken after its lines were set (see OrderPicksTest).
        const int taken = book().Wager().Player(player).Bet(c.bet).Amount(QStringLiteral("50"))
                              .TakenAt(QDateTime::currentDateTime().addSecs(60))
                              .Pick(first).Spread(Side::Away).Order(1).Pick(later).Spread(Side::Home).Order(2).Add();
        auto window = openScreen();
        commands->ShowMessageWindow = [this](ScreenKit::frmMessage &shown) {
            windows << QStringList{shown.windowTitle(), shown.Text()};
        };
        window->GetWager(taken, 0);
        changeAmount(*window, QStringLiteral("75"));
        if (c.addLeg)
            window->LinesPick(2)->ClickHome();
        // Accepts the order of the legs as it is offered, so that a save which asks for it can
        // continue without a user.
        arrangeOrder = [](frmIfWager &order) { order.cmdOK_Click(); };
        prompts.clear();
        commands->SaveWagerCommand();
        const double stored = Platform::Command(db())
                                  .ExecuteScalar(QStringLiteral("SELECT WagerAmt FROM Wager WHERE WagerID = ?"), QVariantList{taken})
                                  .toDouble();
        EXPECT_EQ(stored, c.saved ? 75.0 : 50.0);
        // Two picks in either case: the accepted save keeps the leg that is not on the board, and
        // the refused one adds no third.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID = ?"), {taken}), 2);
        EXPECT_EQ(windows.size(), c.saved ? 0 : 1) << "the reasons of a refused save";
        // The list is shared by both cases, so a refusal left in it would spoil the next count.
        windows.clear();
    }
}

TEST_P(WagerEditTest, DeleteAsksAndDeletesOnlyOnYes)
{
    auto window = savedWager();
    rights << QStringLiteral("Delete Wagers");
    prompts.Answer(MsgBox::No);
    commands->tlbSearch_ButtonClick(QStringLiteral("Delete"));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("Are you sure you want to delete this wager?"));
    // After No the row and the wager on the screen are both untouched, so the second Delete below
    // starts from the same state.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
    EXPECT_EQ(window->WagerNumber(), wagerID);

    prompts.Answer(MsgBox::Yes);
    commands->tlbSearch_ButtonClick(QStringLiteral("Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
    // The picks go with their wager; none may be left behind without one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks")), 0);
    EXPECT_EQ(window->WagerNumber(), 0);
    // The screen now holds a new wager, which has nothing to delete.
    EXPECT_FALSE(window->ToolbarButtonEnabled(QStringLiteral("Delete")));
}

TEST_P(WagerEditTest, ADeleteRefusedForAChangeSinceTheQuestionIsTitledByTheDelete)
{
    auto window = savedWager();
    rights << QStringLiteral("Delete Wagers");
    // The update runs while the question is open, before Yes is given. This plays another user who
    // changes the wager between the check made for the question and the delete itself.
    prompts.AnswerAfter(
        [this] {
            Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET AmtPaid = 5 WHERE WagerID = ?"),
                                            QVariantList{wagerID});
        },
        MsgBox::Yes);
    commands->tlbSearch_ButtonClick(QStringLiteral("Delete"));
    // The first prompt is the question and the second the refusal. The wager is kept although the
    // answer was Yes, because that answer was given for values that no longer hold.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[1].title, QStringLiteral("Delete Wager"));
    EXPECT_EQ(prompts.prompts()[1].style & MsgBox::IconMask, MsgBox::Exclamation);
    EXPECT_TRUE(prompts.prompts()[1].text.startsWith(QLatin1String("Since the question was asked")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
}

TEST_P(WagerEditTest, DeleteGuardsRightsAndTheUsersPlayer)
{
    auto window = savedWager();
    commands->tlbSearch_ButtonClick(QStringLiteral("Delete"));
    // One empty entry means that the denial came without a text of its own, unlike the denials
    // further down that give a reason.
    EXPECT_EQ(denied, QStringList{QString()}) << "neither delete right";

    rights << QStringLiteral("Delete Wagers");
    window->State().bUserMustMatchPlayer = true;
    QList<QPair<qint32, qint32>> asked;
    // Records both players it is asked about and refuses. The second is the wager's stored player,
    // and it is the one checked below, since the first can be changed on the screen.
    userMatches = [&asked](qint32 current, qint32 original) {
        asked.append({current, original});
        return false;
    };
    // The clerk's own player chosen on the screen does not make the wager's first player his.
    commands->tlbSearch_ButtonClick(QStringLiteral("Delete"));
    ASSERT_EQ(denied.size(), 2) << qPrintable(denied.join(QLatin1Char('|')) + QString::number(prompts.prompts().size()));
    EXPECT_EQ(denied[1], QStringLiteral("\r\nYou are not allowed to delete wagers where the player alias does not match your login ID (clerk)"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].second, player);
    // The rights are settled before the user is asked, so a refused delete shows no question.
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 1);
}

TEST_P(WagerEditTest, TheBeforeGameStartRightCannotDeleteAStartedGame)
{
    auto window = savedWager();
    // Both rights are held, and the narrower one decides: having the general delete right as well
    // does not lift the limit on started games.
    rights = {QStringLiteral("Delete Wagers"), QStringLiteral("Delete Wagers Before Game Start")};
    multiUser = true;
    // The game began at nine; it is noon.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET GameTime = '9:00 AM' WHERE ScheduleID = ?"),
                                    QVariantList{game});
    commands->DeleteWager();
    EXPECT_EQ(denied, QStringList{QStringLiteral("\r\nYou are not allowed to delete wagers that contain games that have begun.")});
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // A later period's board is not held to the start of the game, unless the wager is graded.
    window->State().iPeriod = 2;
    // With result 3 the delete is refused with the same text as before, although the period is a
    // later one. With result 1 it goes on to the question, and denied stays at 2.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET WagerResultID = 3"));
    commands->DeleteWager();
    EXPECT_EQ(denied.size(), 2);
    EXPECT_EQ(denied.last(), denied.first());
    EXPECT_TRUE(prompts.prompts().isEmpty());
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET WagerResultID = 1"));
    prompts.Answer(MsgBox::Yes);
    commands->DeleteWager();
    EXPECT_EQ(denied.size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 0);
}

TEST_P(WagerEditTest, TheLinesScreenOpensOnTheBoardsSeasonAndDate)
{
    player = book().Player().Add();
    seasonID = season();
    auto lines = std::make_unique<LinesNavigation>(db(), loading);
    // The reference reads more easily in the checks. The window receives only a raw pointer, so
    // lines is declared before it and is destroyed after it.
    LinesNavigation &shown = *lines;
    navigation.reset();
    // The right to view is enough to open the screen; the next two tests use the right to modify.
    rights << QStringLiteral("View Only Lines/Odds");
    auto window = openScreenWith(lines.get());
    // The entry screen has to be visible first, or its hiding and its return could not be told
    // apart from never having been shown.
    window->show();
    enterWager(*window, seasonID);
    // Both texts are taken before the lines screen opens, as the values it has to match.
    const QString seasonText = window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentText();
    const QString dateText = window->findChild<QComboBox *>(QStringLiteral("cboData_1"))->currentText();
    EXPECT_TRUE(window->ToolbarButtonEnabled(QStringLiteral("LinesOdds")));

    commands->tlbSearch_ButtonClick(QStringLiteral("LinesOdds"));
    ASSERT_TRUE(shown.lines);
    EXPECT_TRUE(shown.lines->bFromPicksForm);
    EXPECT_TRUE(shown.lines->bGetGameDate);
    EXPECT_EQ(shown.lines->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentText(), seasonText);
    EXPECT_EQ(shown.lines->findChild<QComboBox *>(QStringLiteral("cboData_1"))->currentText(), dateText);
    EXPECT_TRUE(shown.lines->findChild<QPushButton *>(QStringLiteral("cmdGameDate"))->isEnabled());
    EXPECT_FALSE(window->isVisible());

    // Back from the lines screen: the same wager, its pick still on the board.
    shown.lines->hide();
    // Hiding the form does not run the callback here, so it is called by hand; it is what brings
    // the entry screen back.
    shown.closed();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1);

    // Without a right to the lines the same command ends in a denial, again with no text of its
    // own.
    rights = {QStringLiteral("Add Wagers")};
    commands->OpenLinesOdds();
    EXPECT_EQ(denied, QStringList{QString()});
}

TEST_P(WagerEditTest, TheLinesScreenTakesThePeriodAndTheHalfGamesBoxFollowsIt)
{
    player = book().Player().Add();
    book().CustomBet().Straight().Add();
    // A season with halves is built by hand, because the list of periods needs more than the full
    // game for this test.
    seasonID = book().Season().Halves().Add();
    game = book().Game().Season(seasonID).On(kGameDay).At(QStringLiteral("7:30 PM")).Add();
    book().Line().Game(game).Spread(QStringLiteral("-6.5")).Add();
    auto lines = std::make_unique<LinesNavigation>(db(), loading);
    navigation.reset();
    rights << QStringLiteral("Modify Lines/Odds");
    auto window = openScreenWith(lines.get());
    window->show();
    enterWager(*window, seasonID);
    auto *periods = window->findChild<QComboBox *>(QStringLiteral("cboPeriod"));
    auto *halves = window->findChild<QCheckBox *>(QStringLiteral("chkShow1HGames"));
    ASSERT_GE(periods->count(), 2) << "the season takes wagers by period";
    // The last entry is taken without relying on its name. The check that it is not "Full Game"
    // keeps the comparison below from passing on the default.
    periods->setCurrentIndex(periods->count() - 1);
    const QString half = periods->currentText();
    ASSERT_NE(half, QStringLiteral("Full Game"));

    commands->OpenLinesOdds();
    ASSERT_TRUE(lines->lines);
    EXPECT_EQ(lines->lines->findChild<QComboBox *>(QStringLiteral("cboPeriod"))->currentText(), half);
    // isHidden is used because the entry screen itself is hidden behind the lines screen, and
    // isVisible would be false for the box in any case.
    EXPECT_TRUE(halves->isHidden());
    lines->closed();

    periods->setCurrentIndex(0);
    commands->OpenLinesOdds();
    // The second opening made a new form, so the box is looked up again and not kept from before.
    EXPECT_EQ(lines->lines->findChild<QComboBox *>(QStringLiteral("cboPeriod"))->currentText(), QStringLiteral("Full Game"));
    EXPECT_FALSE(halves->isHidden());
}

TEST_P(WagerEditTest, TheCollectiveBoardsLeaveTheLinesScreenItsOwnChoice)
{
    player = book().Player().Add();
    seasonID = season();
    auto lines = std::make_unique<LinesNavigation>(db(), loading);
    navigation.reset();
    rights << QStringLiteral("Modify Lines/Odds");
    auto window = openScreenWith(lines.get());
    ASSERT_TRUE(SelectByText(*window->findChild<QComboBox *>(QStringLiteral("cboData_0")), QStringLiteral("Todays Games")));
    // What the lines screen chooses by itself.
    lines->ShowScreen(ScreenKit::Navigation::Screen::LinesOdds, {}, {});
    const QString own = lines->lines->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentText();
    const QString ownDate = lines->lines->findChild<QComboBox *>(QStringLiteral("cboData_1"))->currentText();

    commands->OpenLinesOdds();
    ASSERT_TRUE(lines->lines);
    // The set-up did run, as this flag shows. So the equal season and date below mean that it left
    // them alone, not that it was skipped.
    EXPECT_TRUE(lines->lines->bFromPicksForm);
    EXPECT_EQ(lines->lines->findChild<QComboBox *>(QStringLiteral("cboData_0"))->currentText(), own);
    EXPECT_EQ(lines->lines->findChild<QComboBox *>(QStringLiteral("cboData_1"))->currentText(), ownDate);
}

// Undo puts the stored wager back, its pick included: nothing is left changed, so leaving it asks
// nothing and writes nothing.
TEST_P(WagerEditTest, UndoPutsTheStoredPickBackAndLeavesNothingToAskAbout)
{
    auto window = savedWager();
    // Two kinds of change are made, to the pick and to the amount, because an undo could restore
    // one and miss the other. The asserts below make sure that both the home side and the changed
    // state are there to be undone.
    window->LinesPick(1)->ClickHome();
    changeAmount(*window, QStringLiteral("250"));
    ASSERT_EQ(window->LinesPick(1)->HomeSelected(), 1);
    ASSERT_TRUE(window->oWager().Item(QVariant(1))->DataChanged());

    commands->tlbSearch_ButtonClick(QStringLiteral("Undo"));
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 1);
    EXPECT_EQ(window->LinesPick(1)->HomeSelected(), 0);
    EXPECT_EQ(window->findChild<Platform::XBWagrex *>(QStringLiteral("txtWager"))->Text(), QStringLiteral("100.00"));
    EXPECT_FALSE(window->oWager().Item(QVariant(1))->DataChanged());
    EXPECT_EQ(window->WagerNumber(), wagerID);

    commands->tlbSearch_ButtonClick(QStringLiteral("New"));
    // A leftover change would bring up the save question here, so its absence tests the unchanged
    // state from the user's side.
    EXPECT_TRUE(prompts.prompts().isEmpty()) << qPrintable(prompts.prompts().isEmpty() ? QString() : prompts.prompts()[0].title);
    EXPECT_EQ(window->WagerNumber(), 0);
    EXPECT_EQ(storedAmount(), 100.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE WagerID = ? AND LineTeamID IS NOT NULL"), {wagerID}), 1);
    // The away side was saved at +6.5 and the home side stood at -6.5, so this value shows that
    // the click on the home side did not reach the table. It is trimmed because the column may be
    // padded.
    EXPECT_EQ(Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT Line FROM Picks WHERE WagerID = ? AND LineTeamID IS NOT NULL"),
                                                  QVariantList{wagerID})
                  .toString()
                  .trimmed(),
              QStringLiteral("+6.5"));
}

// The limit and credit under the player box are those of the wager shown, whichever way it came.
TEST_P(WagerEditTest, TheHeaderShowsTheShownWagersOwnPlayersLimitAndCredit)
{
    // The two players differ in both figures, so a label left over from the wrong one cannot match
    // by chance.
    const int bob = book().Player().Alias(QStringLiteral("BOB")).CreditLimit(QStringLiteral("1000")).WagerLimit(QStringLiteral("300")).Add();
    const int ann = book().Player().Alias(QStringLiteral("ANN")).CreditLimit(QStringLiteral("500")).WagerLimit(QStringLiteral("200")).Add();
    player = bob;
    seasonID = season();
    auto window = openScreen();
    window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
    enterWager(*window, seasonID);
    commands->SaveWagerCommand();
    const int bobsWager = count(QStringLiteral("SELECT MAX(WagerID) FROM Wager"));
    ASSERT_GT(bobsWager, 0);
    auto *limit = window->findChild<QLabel *>(QStringLiteral("lblWagerLimt"));
    auto *credit = window->findChild<QLabel *>(QStringLiteral("lblAvailCredit"));
    // The checks sit inside a lambda and fail at the same place whoever calls it, so each call is
    // given a trace that names its step.
    const auto shows = [&](const char *wagerLimit, const char *availCredit) {
        EXPECT_FALSE(limit->isHidden());
        EXPECT_EQ(limit->text(), QLatin1String(wagerLimit));
        EXPECT_EQ(credit->text(), QLatin1String(availCredit));
    };
    {
        SCOPED_TRACE("after his save, his 100 pending counted");
        // 1000 less the 100 just saved leaves 900. Ann has nothing pending, so below she shows her
        // full 500.
        shows("Wager Limit: $300.00", "Avail Credit: $900.00");
    }

    commands->tlbSearch_ButtonClick(QStringLiteral("New"));
    EXPECT_TRUE(limit->isHidden()) << "a new wager has no player yet";
    EXPECT_TRUE(credit->isHidden());
    player = ann;
    enterWager(*window, seasonID);
    {
        SCOPED_TRACE("Ann typed in");
        shows("Wager Limit: $200.00", "Avail Credit: $500.00");
    }
    // Bob's wager opened from the search while Ann's figures stood.
    window->GetWager(bobsWager, 0);
    {
        SCOPED_TRACE("Bob's wager loaded");
        shows("Wager Limit: $300.00", "Avail Credit: $900.00");
    }
    // The copy keeps Bob as its player but is not saved yet, so only his stored 100 counts and the
    // credit stays at 900, not 800.
    commands->tlbSearch_ButtonMenuClick(QStringLiteral("CopyAll"));
    {
        SCOPED_TRACE("copied");
        shows("Wager Limit: $300.00", "Avail Credit: $900.00");
    }
    commands->tlbSearch_ButtonClick(QStringLiteral("New"));
    EXPECT_TRUE(limit->isHidden());
}

// Runs each TEST_P of this fixture on both back-ends; without it they would only be defined.
CORBALT_INSTANTIATE_BACKENDS(WagerEditTest);

} // namespace
