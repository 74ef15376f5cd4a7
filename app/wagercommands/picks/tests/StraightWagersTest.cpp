// The board of multiple straight wagers on a small book of both back-ends: its one report of
// problems, a batch that a write refuses in the middle, a batch that fails in the middle and is
// saved again, the combine offer, and the new collection's period.

#include "app/screenkit/frmMessage.h"
#include "app/wagercommands/picks/tests/PicksScreenFixture.h"

using namespace Corbalt;
using namespace Corbalt::Testing;
using namespace Corbalt::WagerBoard;
using namespace Corbalt::WagerCommands;
using namespace PicksScreenTests;

namespace {

// Drives the board of multiple straight wagers through its own widgets and commands, then checks
// what reached the Wager table. A test fills the book first, then openBoard enters whatever player
// holds at that moment, takeAway chooses a side with an amount, and a validate or save command
// runs. Results come back by three routes: message windows are copied into windows, question and
// error boxes are recorded in prompts, and savedAmounts reads the rows. Both lists grow through a
// test, so an index or count refers to everything since the start or the last clear.
class StraightWagersTest : public PicksCommandsTest
{
protected:
    // The board of multiple straight wagers for the player, every message window read, not shown.
    std::unique_ptr<frmPicks> openBoard()
    {
        auto window = openScreen();
        // With these two off, a batch save opens no window for its success, so the windows a test
        // counts come from refusals and reports. The combining test turns the result window on
        // again to read it.
        window->State().bConfirmWager = false;
        window->State().bShowWagerResult = false;
        window->findChild<QCheckBox *>(QStringLiteral("chkAutoCopy"))->setChecked(false);
        // The strings are copied out while the window exists, because only a reference is handed
        // over. Their order is what the tests index: 0 title, 1 text, 2 font.
        commands->ShowMessageWindow = [this](ScreenKit::frmMessage &shown) {
            windows << QStringList{shown.windowTitle(), shown.Text(), shown.MessageFontName()};
        };
        auto *games = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
        // EXPECT is used here because an ASSERT cannot return from a function that has a return
        // value.
        EXPECT_TRUE(SelectByText(*games, QStringLiteral("Multiple Straight Wagers")));
        auto *lookup = window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"));
        lookup->SetValue(player);
        // The value is set by code, so the validation is run by hand after it. The player's ID
        // must therefore be stored before openBoard is called; 0 leaves the board without a
        // player.
        window->RunValidate(QStringLiteral("luPlayer"));
        return window;
    }

    // The working pick of board row `row`.
    CPick &pickOf(frmPicks &window, int row)
    {
        // Row and pick are joined by PickID and not by position, so the order of the collection
        // does not matter. The ID is turned into text because the pick's field is read as text. A
        // row with no match throws, as a reference cannot be null.
        const QString id = QString::number(window.LinesPick(row)->PickID());
        for (auto &pick : window.oWager().Item(QVariant(1))->Picks())
            if (pick->Text(QStringLiteral("PickID")) == id)
                return *pick;
        throw CorbaltError(9, QStringLiteral("test"), QStringLiteral("no pick for row %1").arg(row));
    }

    // The away spread of a row, with its amount.
    void takeAway(frmPicks &window, int row, const QString &amount)
    {
        window.LinesPick(row)->ClickAway();
        setAmount(window, row, amount);
    }
    void setAmount(frmPicks &window, int row, const QString &amount)
    {
        // Writes straight to the pick's field, with no widget or validation between, so a test can
        // place a 0 or an amount over the limit and leave the refusal to the command it is
        // testing.
        pickOf(window, row).Fields().Item(QVariant(QStringLiteral("LineWagerAmt")))->SetValue(amount);
    }

    QStringList savedAmounts()
    {
        // Ordering by WagerID makes the list show the order of the inserts. Going through double
        // makes a money value of 100.00 read "100" on either back-end; QString::number keeps six
        // significant digits, so test amounts have to fit in those.
        QStringList amounts;
        Platform::Recordset rows;
        rows.Open(QStringLiteral("SELECT WagerAmt FROM Wager ORDER BY WagerID"), db());
        for (; !rows.IsEOF(); rows.MoveNext())
            amounts << QString::number(rows.Value(QStringLiteral("WagerAmt")).toDouble());
        return amounts;
    }

    QList<QStringList> windows; // title, text, font of each message window
};

TEST_P(StraightWagersTest, TheReportGathersAmountsLimitsCreditAndLines)
{
    // Owes 400 with a credit limit of 1000 and a wager limit of 500.
    player = book().Player().CreditLimit(QStringLiteral("1000")).WagerLimit(QStringLiteral("500"))
                 .OverPayment(QStringLiteral("400")).Add();
    season(3);
    multiUser = true; // an unsaved board is compared with the current lines
    auto window = openBoard();
    takeAway(*window, 1, QStringLiteral("600"));
    takeAway(*window, 2, QStringLiteral("0"));
    takeAway(*window, 3, QStringLiteral("100"));
    // The away side took +6.5; the home spread turning from -6.5 to +6.5 turns the away side's too.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE LinesOdds SET Line = '+6.5' WHERE ScheduleID = ?"),
                                    QVariantList{game});

    // One validation collects all the problems instead of stopping at the first: row 1 is 600
    // against a limit of 500, row 2 has no amount, the three together pass the credit limit, and a
    // line has moved.
    EXPECT_FALSE(commands->ValidateMultipleStraightWagers());
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0][0], QStringLiteral("Invalid Wager Information"));
    EXPECT_EQ(windows[0][2], QStringLiteral("Courier New"));
    const QString text = windows[0][1];
    const QString rule = QString(75, QLatin1Char('-'));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const int missing = lines.indexOf(QStringLiteral("A wager amount is required for the following games:"));
    // indexOf gives -1 for a missing heading, and lines[missing + 2] would then read an unrelated
    // line, so the test stops here. The first game stands two lines below its heading.
    ASSERT_GE(missing, 0) << qPrintable(text);
    EXPECT_TRUE(lines[missing + 2].startsWith(QLatin1String("  * ")) && lines[missing + 2].endsWith(QLatin1String(" (ATS pick)")));
    EXPECT_TRUE(text.contains(QStringLiteral("exceeds the player's\r\nwager limit of $500.00:\r\n\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(" (ATS pick) - $600.00\r\n")));
    // 400 owed and 700 wagered pass 1000.
    EXPECT_TRUE(text.contains(QStringLiteral("limit of $1,000.00. Player's current balance (including Pending wagers)\r\nis $400.00.\r\n")
                              + rule))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("The lines have changed or the games is off the board for the following:\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" - Spread has changed.\r\n"))) << qPrintable(text);
    // Games in the section of changed lines are named without the "(ATS pick)" that the amount
    // sections add, so the two kinds of entry cannot be confused.
    EXPECT_FALSE(text.contains(QStringLiteral("(ATS pick) - Spread")));
    EXPECT_EQ(savedAmounts(), QStringList());
}

TEST_P(StraightWagersTest, CreditIsTestedOnlyWhileThePlayerOwes)
{
    player = book().Player().CreditLimit(QStringLiteral("1000")).OverPayment(QStringLiteral("400")).Add();
    season(2);
    auto window = openBoard();
    takeAway(*window, 1, QStringLiteral("300"));
    takeAway(*window, 2, QStringLiteral("300"));
    EXPECT_TRUE(commands->ValidateMultipleStraightWagers()) << "400 + 600 is the limit itself";
    // One cent more makes 400 + 300 + 300.01 = 1000.01, the first total over 1000. The passing
    // check before it opened no window, so exactly one is expected.
    setAmount(*window, 2, QStringLiteral("300.01"));
    EXPECT_FALSE(commands->ValidateMultipleStraightWagers());
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0][1].startsWith(QStringLiteral("The total of these wagers will cause")));

    // Only the database row changes and the player is not entered again, so the pass below also
    // shows that validation reads the balance afresh. At a balance of 0 even 300 + 5000 against a
    // limit of 1000 goes through.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Player SET OverPayment = 0 WHERE PlayerID = ?"), QVariantList{player});
    setAmount(*window, 2, QStringLiteral("5000"));
    EXPECT_TRUE(commands->ValidateMultipleStraightWagers()) << "no credit test at a balance of 0";
}

TEST_P(StraightWagersTest, NoPlayerOrNoPickIsRefusedWithItsMessage)
{
    player = 0;
    season(1);
    auto window = openBoard();
    EXPECT_FALSE(commands->ValidateMultipleStraightWagers());
    // The board has neither a player nor a pick, yet one message appears: the player is tested
    // first and its refusal ends the check.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].text, QStringLiteral("A valid player alias is required."));

    player = book().Player().Add();
    auto *lookup = window->findChild<Controls::Lookup *>(QStringLiteral("luPlayer"));
    lookup->SetValue(player);
    window->RunValidate(QStringLiteral("luPlayer"));
    EXPECT_FALSE(commands->ValidateMultipleStraightWagers());
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[1].text, QStringLiteral("A least one pick must be made."));
    // These two refusals use the plain message box; the report window is kept for problems with
    // the picks themselves.
    EXPECT_TRUE(windows.isEmpty());
}

TEST_P(StraightWagersTest, AChoiceTheWriteRefusesIsReportedAndTheOthersAreSaved)
{
    // The batch passes the board's checks at a balance of 0; the write counts each saved wager
    // as pending, so the third (300 against 260) is refused and the smaller two after it fit.
    player = book().Player().CreditLimit(QStringLiteral("260")).Add();
    season(5);
    auto window = openBoard();
    // The pending total runs 100, 200, then 300 over the limit of 260. Without the third it goes
    // on to 250 and then exactly 260, so the last amount also shows that reaching the limit is
    // allowed.
    const QStringList amounts{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("50"),
                              QStringLiteral("10")};
    for (int row = 1; row <= 5; ++row)
        takeAway(*window, row, amounts[row - 1]);

    commands->SaveWagerCommand();
    EXPECT_EQ(savedAmounts(), (QStringList{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("10")}));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0][0], QStringLiteral("Wagers Not Saved"));
    EXPECT_TRUE(windows[0][1].contains(QStringLiteral(" (ATS pick)\r\n   ")));
    EXPECT_TRUE(windows[0][1].contains(QStringLiteral("credit limit"))) << qPrintable(windows[0][1]);
    // Neither "saved" nor the combine offer; the refused choice stays for the clerk.
    EXPECT_TRUE(prompts.prompts().isEmpty());
    EXPECT_TRUE(window->ToolbarButtonEnabled(QStringLiteral("Save")));
    // Saved choices are taken off the board and the refused one is kept, so another Save would not
    // write rows 1, 2, 4 and 5 again.
    EXPECT_EQ(window->oWager().Item(QVariant(1))->Picks().Selected(), 1);
    EXPECT_EQ(window->LinesPick(3)->AwaySelected(), 1);
    EXPECT_EQ(window->LinesPick(1)->AwaySelected(), 0);
}

TEST_P(StraightWagersTest, AFailureStopsTheBatchAndSavingAgainWritesNoDuplicate)
{
    player = book().Player().Add();
    season(5);
    auto window = openBoard();
    window->State().bAskToCombine = true;
    for (int row = 1; row <= 5; ++row)
        takeAway(*window, row, QString::number(row * 10));
    bool fail = true;
    // The hook runs before a choice is written and counts from 1, so throwing at 3 leaves 10 and
    // 20 stored. It holds fail by reference, which lets the second save use the same hook without
    // the error.
    commands->BeforeSavingChoice = [&fail](int choice) {
        if (fail && choice == 3)
            throw CorbaltError(5, QStringLiteral("Save Wagers"), QStringLiteral("The connection was lost."));
    };

    commands->SaveWagerCommand();
    // Wagers already written are not rolled back, and rows 4 and 5 are not tried. That differs
    // from a refused choice, after which the batch goes on.
    EXPECT_EQ(savedAmounts(), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    ASSERT_EQ(prompts.prompts().size(), 1);
    // The style also carries the buttons, so the icon is masked out before it is compared.
    EXPECT_EQ(prompts.prompts()[0].style & MsgBox::IconMask, MsgBox::Critical);
    EXPECT_TRUE(prompts.prompts()[0].text.endsWith(QLatin1String("The connection was lost.")));
    EXPECT_TRUE(window->ToolbarButtonEnabled(QStringLiteral("Save")));
    EXPECT_TRUE(window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->isEnabled());

    fail = false;
    prompts.Answer(MsgBox::No);
    commands->SaveWagerCommand();
    // The 10 and 20 appear once although both were part of the first attempt: the batch remembers
    // what it has saved and continues with the third choice. SavedChoiceCount below covers both
    // attempts, 2 + 3 = 5.
    EXPECT_EQ(savedAmounts(), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                                           QStringLiteral("40"), QStringLiteral("50")}));
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[1].title, QStringLiteral("Wagers Saved"));
    EXPECT_TRUE(prompts.prompts()[1].text.startsWith(QStringLiteral("Wagers have been saved.\r\n\r\nDo you want to combine")));
    EXPECT_EQ(commands->SavedChoiceCount(), 5);
    // With nothing left to save the board is locked, the reverse of its state after the failure,
    // when Save and the list had to stay usable for the retry.
    EXPECT_FALSE(window->ToolbarButtonEnabled(QStringLiteral("Save")));
    EXPECT_FALSE(window->findChild<QComboBox *>(QStringLiteral("cboData_0"))->isEnabled());
}

TEST_P(StraightWagersTest, CombiningAFullBatchCarriesItsThreeChoices)
{
    player = book().Player().Add();
    season(3);
    auto window = openBoard();
    window->State().bAskToCombine = true;
    // With the result window on, the saved wagers are listed there and the combine offer becomes a
    // separate question titled "Combine Together". With it off, as in the test above, both share
    // one "Wagers Saved" prompt.
    window->State().bShowWagerResult = true;
    for (int row = 1; row <= 3; ++row)
        takeAway(*window, row, QStringLiteral("25"));
    prompts.Answer(MsgBox::Yes);

    commands->SaveWagerCommand();
    EXPECT_EQ(savedAmounts().size(), 3);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0][0], QStringLiteral("Wagers Saved"));
    const QString report = windows[0][1];
    EXPECT_TRUE(report.startsWith(QStringLiteral("The following wagers have been created:\r\n\r\n") + QString(50, QLatin1Char('='))));
    EXPECT_TRUE(report.endsWith(QString(50, QLatin1Char('=')) + QStringLiteral("\r\n")));
    // One rule opens the report, one closes it, and three wagers need two more between them, which
    // makes 4.
    EXPECT_GE(report.count(QString(50, QLatin1Char('='))), 4);
    EXPECT_FALSE(report.contains(QChar(0x00AF)));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Combine Together"));
    // The combined wager: new, unsaved, with the three choices the batch saved.
    EXPECT_EQ(window->WagerNumber(), 0);
    CWager *combined = window->oWager().Item(QVariant(1));
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->Picks().Selected(), 3);
}

TEST_P(StraightWagersTest, TheNewCollectionTakesThePeriodAndTheListsDate)
{
    player = book().Player().Add();
    const int seasonID = season(1);
    auto window = openScreen();
    enterWager(*window, seasonID);
    // Starts empty and is handed in again on the second pass. The single pick expected both times
    // shows that a new collection replaces the old one and does not add to it.
    std::unique_ptr<CWagers> one;
    for (const int period : {0, 2}) {
        window->State().iPeriod = period;
        commands->NewWagerCollection(one, game);
        CWager *wager = one->Item(QVariant(1));
        ASSERT_NE(wager, nullptr);
        const QVariant stored = wager->Fields().Item(QVariant(QStringLiteral("Period")))->Value();
        // Period 0 is stored as null and not as the number 0, while 2 is stored as it is.
        if (period == 0)
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        else
            EXPECT_EQ(stored.toInt(), 2);
        EXPECT_EQ(wager->Picks().Count(), 1); // the one game
        EXPECT_EQ(wager->Fields().Item(QVariant(QStringLiteral("PlayerID")))->Value().toInt(), player);
    }
}

TEST_P(StraightWagersTest, TheChecksOfAChoiceFailClosed)
{
    player = book().Player().Add();
    season(1);
    auto window = openBoard();
    QString message;
    // A game without a line row for the period, and one that does not exist.
    EXPECT_TRUE(commands->CheckLineChanged(false, game + 1000, 1, QStringLiteral("-110"), QStringLiteral("ATS"),
                                           QStringLiteral("+3"), 0, message));
    EXPECT_EQ(message, QStringLiteral("The current line of the game could not be found."));
    EXPECT_TRUE(commands->IsGameStarted(game + 1000, message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("The game's start could not be checked: "))) << qPrintable(message);
    EXPECT_FALSE(commands->IsGameStarted(game, message)); // 7:30 PM, and it is noon
    // The message still held the text of the failed call above, so being empty here proves that a
    // successful check clears it.
    EXPECT_TRUE(message.isEmpty());
    // Nothing to compare: no query, no change.
    EXPECT_FALSE(commands->CheckLineChanged(false, game, 1, QString(), QStringLiteral("ATS"), QStringLiteral("  "), 0, message));
    // Game number 0 and the blank line before it both mean that there is nothing to compare, and
    // the answer is "not changed".
    EXPECT_FALSE(commands->CheckLineChanged(false, 0, 1, QString(), QStringLiteral("ATS"), QStringLiteral("+3"), 0, message));
}

// Each choice is saved by a collection of its own: the batch asks once about a finished game, and
// No saves none of its choices.
TEST_P(StraightWagersTest, ABatchWithAFinishedGameIsAskedAboutOnce)
{
    player = book().Player().Add();
    season(2);
    auto window = openBoard();
    takeAway(*window, 1, QStringLiteral("100"));
    takeAway(*window, 2, QStringLiteral("50"));
    // The score is stored after the picks were taken, so the question can come only from reading
    // the game again at the save. Just the game of row 1 is finished.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET AwayScore = 21, HomeScore = 17 WHERE ScheduleID = ?"),
                                    QVariantList{window->LinesPick(1)->ScheduleID()});
    prompts.Answer(MsgBox::No);
    commands->SaveWagerCommand();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.prompts()[0].title, QStringLiteral("Game Already Final"));
    EXPECT_TRUE(prompts.prompts()[0].text.endsWith(QLatin1String(" 21 @ ")
                                                   + window->LinesPick(1)->HomeTeam() + QLatin1String(" 17\r\n\r\nSave the wagers anyway?")))
        << qPrintable(prompts.prompts()[0].text);
    // No drops the whole batch, including row 2, whose game has no score.
    EXPECT_TRUE(savedAmounts().isEmpty());
    EXPECT_TRUE(windows.isEmpty());

    // Clearing makes the count below cover the second save alone. The count is by title because a
    // successful save can add prompts of its own.
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    commands->SaveWagerCommand();
    EXPECT_EQ(promptTitles().count(QStringLiteral("Game Already Final")), 1);
    EXPECT_EQ(savedAmounts(), (QStringList{QStringLiteral("100"), QStringLiteral("50")}));
}

// TEST_P only describes the tests; this instantiation is what runs them, once for each back-end.
CORBALT_INSTANTIATE_BACKENDS(StraightWagersTest);

} // namespace
