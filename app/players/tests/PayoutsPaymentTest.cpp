// The payouts screen's payment entry on both back-ends: the balance while an amount is typed,
// a payment saved, the three paid-in-full buttons, the checks made before anything is written,
// the debit/credit question, the help texts, and a change by another clerk or a failed write
// leaving everything as it was.

#include "app/players/frmPlayerPayouts.h"
#include "app/players/PayoutsGridStyle.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/WriteGuard.h"
#include "business/wagerbook/CWagers.h"
#include "controls/datepicker/DatePicker.h"
#include "dbtools/schema/Migrations.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/PromptRecorder.h"
#include "testing/ReferenceFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Players::frmPlayerPayouts;

namespace {

const QString kInvalidData = QStringLiteral("Invalid Data");

// Each test acts as a clerk would, through the window's own boxes and buttons, then reads the
// tables directly with SQL. A screen that shows the right figures over wrong rows therefore still
// fails.
class PayoutsPaymentTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only leaves that function, so it has to
        // be tested here before the book is filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The helpers below hang their wagers on this one game: wins pick the home side and losses
        // the away side, so its id must be set before the first of them is called.
        game = book().Game().Teams("Dallas", "Miami").On(book().Day()).Add();
        book().Line().Game(game).Spread("-3.5").Add();
    }

    // The stake is fixed at 100 because only the payout counts on this screen: won(pat, "500")
    // means the player is owed 500. Returns the wager's id for the later SQL checks.
    int won(int player, const char *payout)
    {
        return book().Wager().Player(player).Amount("100").Pick(game).Spread(Side::Home).Won(payout).Add();
    }
    // The amount is what the player owes for the loss. Without the third argument nothing has been
    // paid on the wager; lost(pat, "20", "20") gives one that is already settled.
    int lost(int player, const char *amount, const char *paid = nullptr)
    {
        auto row = book().Wager().Player(player).Amount(amount).Pick(game).Spread(Side::Away).Lost();
        if (paid)
            row.Paid(paid);
        return row.Add();
    }
    // Every wager as exported, so that a payment's marks show.
    void exported() { Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET ExportStatus = 'E'")); }

    // Takes the window through load, show, filling the list and choosing the player. Changes a
    // test makes to the tables after this call are ones the screen has not read, which the tests
    // on concurrent changes depend on.
    std::unique_ptr<frmPlayerPayouts> open(int playerID)
    {
        Players::PayoutsContext context;
        context.connection = db();
        // Only the payment right can be withheld; any other right is granted. The lambda reads
        // mayPay when it is called, not when the window is built, and it captures the fixture, so
        // the window must not outlive the test.
        context.permissions = [this](const QString &functions) { return functions != "Update Payments" || mayPay; };
        context.showAccessDenied = [this](const QString &extra) { denied << extra; };
        auto window = std::make_unique<frmPlayerPayouts>(std::move(context));
        window->bCalledFromMain = true;
        window->Form_Load();
        window->show();
        window->optPlayers_Click(1);
        QListWidget *list = window->lstPlayers();
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toInt() == playerID) {
                // The row is made current first and the click handler is then called by hand, so
                // that the handler finds the player already chosen.
                list->setCurrentRow(row);
                window->lstPlayers_Click();
            }
        }
        // If the player is not in the list, the loop ends without choosing anyone. This check
        // reports that here rather than as a puzzling figure later on.
        EXPECT_EQ(window->SelectedPlayerID(), playerID);
        return window;
    }
    template <class W = QLineEdit>
    static W *child(const frmPlayerPayouts &window, const char *name)
    {
        return Testing::NamedChild<W>(window, QLatin1String(name));
    }
    static QString text(const frmPlayerPayouts &window, const char *name) { return child(window, name)->text(); }
    // Sends real key presses, so the box's own filtering runs. They add to the text already there,
    // so clear the box before typing a second amount. Tests that need text the keys would refuse
    // call setText instead.
    static void type(frmPlayerPayouts &window, const QString &keys)
    {
        QLineEdit *box = child(window, "txtAmtPaid");
        box->setFocus();
        QTest::keyClicks(box, keys);
    }

    // The tests read an empty result as nothing stored: an unpaid wager's AmtPaid compares equal
    // to "", and so does a column of a history row that does not exist. That is different from
    // "0", which is a stored zero.
    QString value(const QString &sql, const QVariantList &values)
    {
        return Variant::Text(Platform::Command(db()).ExecuteScalar(sql, values));
    }
    QString paid(int wager) { return value("SELECT AmtPaid FROM Wager WHERE WagerID = ?", {wager}); }
    // "E" is what exported() sets, and "R" is what a payment leaves on the wagers it touches, so a
    // row still at "E" has not been changed by the payment.
    QString mark(int wager) { return value("SELECT ExportStatus FROM Wager WHERE WagerID = ?", {wager}); }
    QString overPayment(int player) { return value("SELECT OverPayment FROM Player WHERE PlayerID = ?", {player}); }
    int historyRows() { return count("SELECT COUNT(*) FROM PaymentHistory"); }
    // Looks through all recorded prompts, not just the last, so an earlier error is found too. The
    // masked style is compared with the whole constant, because a style sharing only some of its
    // bits must not count.
    bool criticalShown() const
    {
        return std::any_of(prompts.prompts().begin(), prompts.prompts().end(),
                           [](const PromptRecorder::Prompt &p) { return (p.style & MsgBox::Critical) == MsgBox::Critical; });
    }

    int game = 0;
    // Set it before the click being tested; the permission callback looks it up on each call.
    bool mayPay = true;
    // One entry for each refusal, so the list's length also tells how many clicks were turned
    // away.
    QStringList denied;
    // Answers are queued before the click that raises the question, because the click does not
    // return until the prompt has been answered.
    PromptRecorder prompts;
};

TEST_P(PayoutsPaymentTest, TypingShowsWhatRemainsAndWhenItIsPaidInFull)
{
    const int bob = book().Player().Alias("Bob").Add();
    lost(bob, "1210");
    auto window = open(bob);
    QLineEdit *amount = child(*window, "txtAmtPaid");
    const QLineEdit *balance = child(*window, "txtBalance");
    QCheckBox *paidInFull = child<QCheckBox>(*window, "chkPaidInFull");
    ASSERT_EQ(text(*window, "txtAmtOwed"), "1,210.00");

    // The letter is dropped and the digits around it stay, giving 1210. The balance is 1210 - 1210
    // = 0.00, which sets the tick.
    type(*window, "12a10"); // a letter is refused
    EXPECT_EQ(amount->text(), "1210");
    EXPECT_EQ(balance->text(), "0.00");
    EXPECT_EQ(Players::ForeColor(*balance), ScreenKit::kResultRed);
    EXPECT_TRUE(paidInFull->isChecked());
    // The tick does not rewrite what is being typed.
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), "121");
    // Removing the last digit leaves 121, and 1210 - 121 = 1,089.00 is still owed, so the tick
    // goes again.
    EXPECT_EQ(balance->text(), "1,089.00");
    EXPECT_FALSE(paidInFull->isChecked());

    amount->clear();
    // The second point is dropped but the digit after it is kept: 1300.5 followed by 5 is 1300.55.
    // The balance is 1210 - 1300.55 = -90.55, and an amount below zero turns from red to green.
    type(*window, "1300.5.5"); // one decimal point only
    EXPECT_EQ(amount->text(), "1300.55");
    EXPECT_EQ(balance->text(), "-90.55");
    EXPECT_EQ(Players::ForeColor(*balance), ScreenKit::kResultGreen);

    // The tick was off, since the balance was not zero, so this click sets it and fills in the
    // whole amount owed, formatted. The second click takes the tick away but leaves the amount as
    // it is.
    paidInFull->click();
    EXPECT_EQ(amount->text(), "1,210.00");
    EXPECT_EQ(balance->text(), "0.00");
    paidInFull->click();
    EXPECT_EQ(amount->text(), "1,210.00");

    // Digits past the range of money leave no balance to show.
    amount->clear();
    // The keys accept the digits because each one is valid by itself; it is the whole amount that
    // is too large. The balance goes blank rather than keeping the figure of a shorter amount.
    type(*window, "99999999999999999999");
    EXPECT_EQ(balance->text(), "");
    EXPECT_FALSE(paidInFull->isChecked());

    // Leaving the box formats a readable amount with separators and two decimals. Text that is not
    // a number or is out of range stays exactly as typed, so the check on saving still sees what
    // the clerk entered.
    amount->setText("1234.5");
    window->txtAmtPaid_LostFocus();
    EXPECT_EQ(amount->text(), "1,234.50");
    for (const char *kept : {"12x", "99999999999999999999"}) {
        amount->setText(kept);
        window->txtAmtPaid_LostFocus();
        EXPECT_EQ(amount->text(), kept);
    }
}

TEST_P(PayoutsPaymentTest, ASaveOffsetsSpreadsAndLogsThePaymentInOneGo)
{
    const int pat = book().Player().Alias("Pat").Add();
    const int sam = book().Player().Alias("Sam").Add();
    const int w1 = won(pat, "100");
    const int l1 = lost(pat, "110");
    const int l2 = lost(pat, "50");
    // This settled wager and Sam's loss are there to stay untouched. Both must still carry "E"
    // after the save, which shows that the update is limited to Pat's open wagers.
    const int settled = lost(pat, "20", "20");
    const int others = lost(sam, "20");
    exported();
    auto window = open(pat);
    // Losses of 110 and 50 less the win of 100 leave 60; the settled 20 adds nothing.
    ASSERT_EQ(text(*window, "txtAmtOwed"), "60.00");
    type(*window, "40");
    child<Controls::DatePicker>(*window, "dtpPaymentDate")->SetText("12/01/2026");
    child<QTimeEdit>(*window, "dtpPaymentTime")->setTime(QTime(9, 30));
    // The apostrophe would end a quoted SQL literal if the comment were pasted into the statement,
    // so it must come back from the table unchanged.
    child(*window, "txtComment")->setText("O'Brien's cash");
    child<QPushButton>(*window, "cmdSave")->click();

    EXPECT_FALSE(criticalShown());
    // The win's 100 and the 40 in cash make 140 to spread over the losses. The first takes its
    // full 110 and the second gets the remaining 30 of its 50, which leaves the 20 still owed.
    EXPECT_EQ(paid(w1), "100");
    EXPECT_EQ(paid(l1), "110");
    EXPECT_EQ(paid(l2), "30");
    for (int w : {w1, l1, l2}) {
        EXPECT_EQ(mark(w), "R");
        EXPECT_TRUE(Variant::IsNull(scalar("SELECT ExportDate FROM Wager WHERE WagerID = ?", {w})));
    }
    EXPECT_EQ(mark(settled), "E");
    EXPECT_EQ(mark(others), "E");
    EXPECT_EQ(overPayment(pat), "0");
    ASSERT_EQ(historyRows(), 1);
    // The recipient is the side that gets the money. Pat owed on balance and paid, so it is the
    // manager; a payout of wins names the player instead.
    EXPECT_EQ(value("SELECT Recipient FROM PaymentHistory WHERE PlayerID = ?", {pat}), "Manager");
    EXPECT_EQ(value("SELECT PaymentAmt FROM PaymentHistory WHERE PlayerID = ?", {pat}), "40");
    EXPECT_EQ(value("SELECT Comment FROM PaymentHistory WHERE PlayerID = ?", {pat}), "O'Brien's cash");
    // The date box and the time box are stored as one value, with the date read month first:
    // 12/01/2026 is 1 December.
    EXPECT_EQ(scalar("SELECT PaymentDate FROM PaymentHistory WHERE PlayerID = ?", {pat}).toDateTime(),
              QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    // The player read again: 20 still owed, the comment gone.
    EXPECT_EQ(text(*window, "txtAmtOwed"), "20.00");
    EXPECT_EQ(text(*window, "txtComment"), "");
}

TEST_P(PayoutsPaymentTest, PaidInFullButtonsSettleTheirSideOrOffsetOneAgainstTheOther)
{
    const struct
    {
        // Button 0 settles the wins, 1 the losses, and 2 sets one against the other.
        int button;
        // An empty amount means that side stays unpaid, and its mark then stays "E". The amount
        // owed afterwards has no sign: once the losses are settled it reads 100.00, although it is
        // now the player who is owed.
        const char *wonPaid, *lostPaid, *wonMark, *lostMark, *owedAfter;
        const char *logged; // the payment's history row: recipient and amount; "" none
    } cases[] = {
        {0, "100", "", "R", "E", "250.00", "Player 100"},
        {1, "", "250", "E", "R", "100.00", "Manager 250"},
        // The help text's example: 100 won offsets 250 lost, 150 stays open on it; no money moves.
        {2, "100", "100", "R", "R", "150.00", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // A new player for each case keeps the wagers and history rows of one case out of the next
        // one's figures.
        const int player = book().Player().Add();
        const int w = won(player, "100");
        const int l = lost(player, "250");
        const int others = lost(book().Player().Add(), "30");
        exported();
        auto window = open(player);
        window->cmdPaidInFull(c.button)->click();
        EXPECT_FALSE(criticalShown());
        EXPECT_EQ(paid(w), c.wonPaid);
        EXPECT_EQ(paid(l), c.lostPaid);
        EXPECT_EQ(mark(w), c.wonMark);
        EXPECT_EQ(mark(l), c.lostMark);
        EXPECT_EQ(mark(others), "E");
        EXPECT_EQ(text(*window, "txtAmtOwed"), c.owedAfter);
        // With no history row both parts are empty and only the joining space is left, so the text
        // is trimmed before it is compared with "".
        const QString logged = value("SELECT Recipient FROM PaymentHistory WHERE PlayerID = ?", {player}) + u' ' +
                               value("SELECT PaymentAmt FROM PaymentHistory WHERE PlayerID = ?", {player});
        EXPECT_EQ(logged.trimmed(), c.logged);
    }
    // The rows of all three cases are counted together: the first two buttons log one payment
    // each, and the offset logs none.
    EXPECT_EQ(historyRows(), 2);
}

// A debit of 100 against 500 of wins: the clerk is told what the debit/credit gives up and what he
// hands over before anything is written; No writes nothing, Yes writes and says both again.
TEST_P(PayoutsPaymentTest, PaidInFullThatNetsTheDebitCreditAsksFirstAndNamesBothAmounts)
{
    // A positive figure is a debit, money the player owes, and a negative one is a credit. Here
    // the 100 is taken off the 500 won, which leaves 400 to hand over.
    const int pat = book().Player().Alias("Pat").OverPayment("100").Add();
    const int w = won(pat, "500");
    auto window = open(pat);
    const QString question =
        QStringLiteral("100.00 of the player's debit/credit is set against his wins. Hand 400.00 to the player?");

    prompts.Answer(MsgBox::No);
    window->cmdPaidInFull(0)->click();
    // Exactly one prompt shows that No ends the matter, with no confirmation after the question.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, question);
    EXPECT_EQ(prompts.last().style & MsgBox::YesNo, MsgBox::YesNo);
    EXPECT_EQ(paid(w), "");
    EXPECT_EQ(overPayment(pat), "100");
    EXPECT_EQ(historyRows(), 0);

    // Clearing restarts the count, so the two prompts expected below are the question and the
    // closing message of the second click alone.
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    window->cmdPaidInFull(0)->click();
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts().first().text, question);
    EXPECT_EQ(prompts.last().text, "The player's wins have been paid in full: 100.00 of his debit/credit was set "
                                   "against them, and 400.00 was handed to the player.");
    EXPECT_EQ(paid(w), "500");
    EXPECT_EQ(overPayment(pat), "0");
    // The two sources of the 500 are logged apart: 400 in cash under 'P' and the 100 netted from
    // the debit under 'N'. A single row of 500 would overstate the money handed over.
    EXPECT_EQ(value("SELECT PaymentAmt FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = 'P'", {pat}), "400");
    EXPECT_EQ(value("SELECT PaymentAmt FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = 'N'", {pat}), "100");
}

// The figures change while the question is open (another clerk adds to his debit): the write
// refuses and says so, and nothing is stored.
TEST_P(PayoutsPaymentTest, PaidInFullWhoseFiguresMoveWhileTheQuestionIsOpenStoresNothing)
{
    const int pat = book().Player().Alias("Pat").OverPayment("100").Add();
    const int w = won(pat, "500");
    auto window = open(pat);
    Platform::Connection other = otherConnection();
    // The change runs while the question is on screen, and Yes is given after it. The clerk thus
    // agrees to figures worked out from a debit of 100 when the table already holds 150.
    prompts.AnswerAfter(
        [&] {
            Platform::Command(other).Execute(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"),
                                             QVariantList{QVariant::fromValue(Money("150")), pat});
        },
        MsgBox::Yes);
    window->cmdPaidInFull(0)->click();
    EXPECT_TRUE(criticalShown());
    EXPECT_TRUE(prompts.last().text.contains("changed")) << prompts.last().text.toStdString();
    EXPECT_EQ(paid(w), "");
    // The other clerk's 150 must survive; writing back a result worked out from the 100 first read
    // would lose it.
    EXPECT_EQ(overPayment(pat), "150");
    EXPECT_EQ(historyRows(), 0);
    other.Close();
}

TEST_P(PayoutsPaymentTest, PayingEverythingSaysSoOnce)
{
    const int pat = book().Player().Alias("Pat").Add();
    const int l = lost(pat, "1210");
    auto window = open(pat);
    child<QCheckBox>(*window, "chkPaidInFull")->click(); // "1,210.00", commas and all
    // Save has to read the amount with its thousands separator, just as the tick wrote it, because
    // nobody leaves the box or retypes it in between.
    child<QPushButton>(*window, "cmdSave")->click();
    EXPECT_EQ(paid(l), "1210");
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "All wagers have been paid in full for this player.");
    EXPECT_EQ(prompts.last().title, "Payouts");
    EXPECT_EQ(overPayment(pat), "0");
}

TEST_P(PayoutsPaymentTest, AmountsThatCannotBePaidAreRefusedBeforeAnythingIsWritten)
{
    const int pat = book().Player().Alias("Pat").Add();
    // 160 lost less 100 won leaves 60 owed, so 60.01 in the cases below is over by a single cent.
    won(pat, "100");
    const int l = lost(pat, "160");
    exported();
    auto window = open(pat); // owes 60
    const struct
    {
        const char *amount, *message;
    } cases[] = {
        {"", "Invalid Amount Paid. The amount entered must be greater than zero."},
        {"0.00", "Invalid Amount Paid. The amount entered must be greater than zero."},
        {"-5", "Invalid Amount Paid. The amount entered must be greater than zero."}, // pasted past the keys
        {".", "Invalid Amount Paid. The amount entered is not a number."}, // "5" typed over: not 5
        {"12abc", "Invalid Amount Paid. The amount entered is not a number."},
        {"60.01", "Invalid Amount Paid. The amount entered caused the balance to be less than zero."},
        {"99999999999999999999", "Invalid Amount Paid. The amount entered is too large."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        // Setting the text directly goes round the key filter, as pasting does, so these cases
        // test the checks made by Save itself.
        child(*window, "txtAmtPaid")->setText(c.amount);
        prompts.clear();
        window->cmdSave_Click();
        // One prompt for each bad amount: the first check that fails ends the save, and no second
        // message follows.
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().title, kInvalidData);
    }
    // A payment date left half typed.
    child(*window, "txtAmtPaid")->setText("10");
    // The picker's inner edit box is reached by its object name, so that an unfinished date can be
    // typed into it. The amount of 10 set before is valid, which leaves the date as the only
    // reason to refuse.
    QLineEdit *day = child<Controls::DatePicker>(*window, "dtpPaymentDate")->findChild<QLineEdit *>("txtMain");
    day->clear();
    QTest::keyClicks(day, "13/45");
    prompts.clear();
    window->cmdSave_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Invalid Payment Date. Enter the date as mm/dd/yyyy.");
    // Checked once after all the cases, since none of them may have written anything.
    EXPECT_EQ(paid(l), "");
    EXPECT_EQ(mark(l), "E");
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(PayoutsPaymentTest, EachClickNeedsTheRightToUpdatePayments)
{
    const int pat = book().Player().Alias("Pat").Add();
    const int w = won(pat, "100");
    const int l = lost(pat, "250");
    mayPay = false;
    auto window = open(pat);
    // 250 lost less 100 won is 150, an amount that would otherwise be accepted, so only the
    // missing right can stop this save.
    type(*window, "150");
    window->cmdSave_Click();
    for (int button = 0; button < 3; ++button)
        window->cmdPaidInFull(button)->click();
    // One refusal for Save and one for each of the three buttons, each reported with no extra
    // text.
    EXPECT_EQ(denied, QStringList({"", "", "", ""}));
    EXPECT_EQ(paid(w), "");
    EXPECT_EQ(paid(l), "");
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(PayoutsPaymentTest, DebitCreditModeAsksBeforeAPaymentLeavesADebitOrCredit)
{
    // With this setting on, an amount above what is owed leads to a question. With it off, the
    // same entry is refused as taking the balance below zero.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
    const int pat = book().Player().Alias("Pat").Add();
    const int l = lost(pat, "70");
    auto window = open(pat);
    type(*window, "100");
    EXPECT_EQ(text(*window, "txtBalance"), "-30.00");
    prompts.Answer(MsgBox::No);
    child<QPushButton>(*window, "cmdSave")->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text,
              "The amount entered will cause a player debit/credit of 30.00, owed to the player.\r\n\r\n"
              "Do you want to allow this?");
    EXPECT_EQ(prompts.last().title, "Debit/Credit");
    // The second button, No, is the default, so pressing Enter without reading does not create a
    // credit.
    EXPECT_EQ(prompts.last().style, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);
    EXPECT_EQ(paid(l), "");
    EXPECT_EQ(historyRows(), 0);

    // The amount is not typed again: answering No leaves the 100 in the box, and the second click
    // saves that same entry.
    prompts.Answer(MsgBox::Yes);
    child<QPushButton>(*window, "cmdSave")->click();
    // The wager takes only the 70 it needs. The other 30 becomes a credit, stored as -30, while
    // the history logs the full 100 that changed hands.
    EXPECT_EQ(paid(l), "70");
    EXPECT_EQ(overPayment(pat), "-30");
    EXPECT_EQ(value("SELECT PaymentAmt FROM PaymentHistory WHERE PlayerID = ?", {pat}), "100");
    // The window must hold the new credit too, or its next balance would be worked out from the
    // old one.
    EXPECT_EQ(window->OverPayment(), *Currency::FromText("-30"));
}

// Cal lost 110 and is owed a credit of 50: the screen shows 60 owed, and the 30 he hands pays his
// loss with the credit, netted with its row; 30 is left owed, all of it on the loss.
TEST_P(PayoutsPaymentTest, CashWithinWhatIsOwedPaysTheWagersWithACreditTheOtherWay)
{
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
    const int cal = book().Player().Alias("Cal").Add();
    const int l = lost(cal, "110");
    CPlayer adjusting;
    adjusting.SetActiveConnection(db());
    adjusting.TakeReadMark();
    ASSERT_TRUE(adjusting.AdjustOverPayment(cal, Currency(), Money("-50"), Money("50"), QStringLiteral("Manager"),
                                            QDateTime(book().Day(), QTime(9, 0)), QString()));
    auto window = open(cal);
    EXPECT_EQ(text(*window, "txtAmtOwed"), "60.00");
    type(*window, "30");
    EXPECT_EQ(text(*window, "txtBalance"), "30.00");
    child<QPushButton>(*window, "cmdSave")->click();
    // 30 is within the 60 shown as owed, so there is no debit/credit to ask about, and the message
    // for a player paid in full does not appear either.
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
    // The 30 in cash and the credit of 50 together pay 80 of the 110. The credit is used up, so 30
    // stays open on the wager and nothing on the player.
    EXPECT_EQ(paid(l), "80");
    EXPECT_EQ(overPayment(cal), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = ?",
                    {cal, PaymentKindCode(PaymentKind::Netting)}),
              "1");
    EXPECT_EQ(text(*window, "txtAmtOwed"), "30.00");
}

// What another clerk changed after the player was shown, or a write that fails after the wager
// rows: the payment is not stored at all, and the clerk is told.
TEST_P(PayoutsPaymentTest, AChangeByAnotherClerkOrAFailedWriteStoresNothing)
{
    // The first two cases change the second loss behind the window's back, in its paid amount or
    // in the amount wagered. The third leaves the figures alone and makes the history insert fail.
    const struct
    {
        const char *name;
        bool refuseHistory;
        const char *sql; // another clerk's change, or none
        const char *amount;
    } cases[] = {
        {"paid meanwhile", false, "UPDATE Wager SET AmtPaid = ? WHERE WagerID = ?", "10"},
        {"regraded meanwhile", false, "UPDATE Wager SET WagerAmt = ? WHERE WagerID = ?", "60"},
        {"history refused", true, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int player = book().Player().Add();
        const int w = won(player, "100");
        const int l1 = lost(player, "110");
        const int l2 = lost(player, "50");
        exported();
        auto window = open(player);
        type(*window, "40");
        if (c.sql)
            Platform::Command(db()).Execute(QString::fromLatin1(c.sql),
                                            QVariantList{QVariant::fromValue(*Currency::FromText(c.amount)), l2});
        if (c.refuseHistory)
            refuse("INSERT", "PaymentHistory");
        // Read after the other clerk's change and before the save. The check below then expects
        // that clerk's 10 to stay in the first case, and an empty amount in the other two.
        const QString l2Paid = paid(l2);
        prompts.clear();
        child<QPushButton>(*window, "cmdSave")->click();
        EXPECT_TRUE(criticalShown());
        EXPECT_EQ(paid(w), "");
        EXPECT_EQ(paid(l1), "");
        EXPECT_EQ(paid(l2), l2Paid);
        // The marks are set back along with the amounts. An "R" left behind by a failed save would
        // make the wager look changed when it was not.
        for (int wager : {w, l1, l2})
            EXPECT_EQ(mark(wager), "E");
        EXPECT_EQ(overPayment(player), "0");
        EXPECT_EQ(historyRows(), 0);
    }
}

// A restore on another computer after the player was shown, to a point that did not hold his lost
// wager: the clerk is told of the restore, not of a balance another user changed, and nothing is
// written.
TEST_P(PayoutsPaymentTest, APaymentOnAScreenReadBeforeARestoreIsToldOfTheRestore)
{
    const int player = book().Player().Add();
    const int w = won(player, "100");
    const int l = lost(player, "110");
    auto window = open(player);
    type(*window, "40");
    Platform::Connection other = otherConnection();
    Platform::Command(other).Execute(QStringLiteral("DELETE FROM Wager WHERE WagerID = ?"), QVariantList{l});
    // Deleting the wager alone would look like another user's edit. Moving the setup marks as well
    // is what lets the window recognise a restore.
    Platform::Command(other).Execute(
        Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
    prompts.clear();
    child<QPushButton>(*window, "cmdSave")->click();
    // The single prompt must be the one about the restore; a second message about changed figures
    // would mislead the clerk.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(WriteGuard::RestoredText())) << prompts.last().text.toStdString();
    EXPECT_EQ(paid(w), "");
    EXPECT_EQ(historyRows(), 0);
}

// The debit/credit question is open when another computer grades the lost wager No Action (its
// game was called off): Yes stores nothing, as the 150 would sit on a wager no balance counts.
TEST_P(PayoutsPaymentTest, APaymentOnAWagerGradedNoActionWhileTheQuestionIsOpenStoresNothing)
{
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
    const QDate next = book().Day().addDays(1);
    // The wager needs a game of its own, because the fixture's game is not postponed. It is
    // entered as lost although the game is off, which leaves the grading below something to
    // correct.
    const int off = book().Game().On(next).Postponed().Add();
    book().Line().Game(off).Spread("-3.5").Add();
    const int pat = book().Player().Alias("Pat").Add();
    const int l = book().Wager().Player(pat).Amount("110").Pick(off).Spread(Side::Away).Lost().Add();
    auto window = open(pat);
    // 150 against a loss of 110 is 40 too much, and that is what brings up the question during
    // which the grading runs.
    type(*window, "150");
    Platform::Connection other = otherConnection();
    prompts.AnswerAfter(
        [&] {
            // Grading goes through the business class on a second connection, so the result
            // changes as it would from another computer and not by a hand-written update.
            CWagers grading;
            grading.SetActiveConnection(other);
            EXPECT_TRUE(grading.UpdateResults(book().DefaultSeason(), next.toString(QStringLiteral("M/d/yyyy")), 0));
        },
        MsgBox::Yes);
    child<QPushButton>(*window, "cmdSave")->click();
    ASSERT_GE(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts().first().title, "Debit/Credit");
    EXPECT_TRUE(criticalShown());
    // Confirms that the grading really took place. Without this, the checks that follow could pass
    // for some other reason.
    EXPECT_EQ(value("SELECT WagerResultID FROM Wager WHERE WagerID = ?", {l}).toInt(), int(Result::NoAction));
    EXPECT_EQ(paid(l), "");
    EXPECT_EQ(overPayment(pat), "0");
    EXPECT_EQ(historyRows(), 0);
    other.Close();
}

// With the list's choice taken back, Save says why it does nothing.
TEST_P(PayoutsPaymentTest, SaveWithoutAPlayerSaysSo)
{
    const int pat = book().Player().Alias("Pat").Add();
    const int l = lost(pat, "110");
    auto window = open(pat);
    type(*window, "50");
    // This takes away the selection but leaves the item current. The two are separate in Qt, so
    // Save has to go by the selection, or it would still pay for Pat.
    window->lstPlayers()->currentItem()->setSelected(false);
    prompts.clear();
    window->cmdSave_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "A player must be selected.");
    EXPECT_EQ(prompts.last().title, "No Player Selected");
    EXPECT_EQ(paid(l), "");
}

TEST_P(PayoutsPaymentTest, HelpPanelExplainsThePaidInFullButtons)
{
    const int pat = book().Player().Alias("Pat").Add();
    won(pat, "100");
    auto window = open(pat);
    const QLabel *help = child<QLabel>(*window, "lblHelp");
    // The event is sent straight to the widget and handled before the call returns, so the test
    // does not depend on where the real mouse pointer is.
    const auto moveOver = [](QWidget *widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    };
    const char *texts[] = {
        "Click this button to automatically set all the wagers the Player Won to 'Paid In Full'",
        "Click this button to automatically set all the wagers the Player Lost to 'Paid In Full'",
        "Click this button to automatically apply paid amounts to wagers that offset one another. For example, if you "
        "have a wager where the Player Won $100 and another wager where the Player Lost $250, Corbalt will apply the "
        "$100 payout of the wager the Player Won to the wager that lost. This would yield a remaining balance of $150 "
        "for the wager the Player lost.",
    };
    for (int button = 0; button < 3; ++button) {
        moveOver(window->cmdPaidInFull(button));
        EXPECT_EQ(help->text(), texts[button]);
        EXPECT_TRUE(help->isVisibleTo(window.get()));
        EXPECT_TRUE(child<QWidget>(*window, "shpHelp")->isVisibleTo(window.get()));
        // The grid's viewport, not the view around it, is what gets mouse moves over the cells.
        // Moving there must hide the panel again before the next button is tried.
        moveOver(window->grdSearch()->view()->viewport());
        EXPECT_FALSE(help->isVisibleTo(window.get()));
    }
}

TEST_P(PayoutsPaymentTest, AutoAdjustWithNothingToOffsetChangesNothing)
{
    const int pat = book().Player().Alias("Pat").Add();
    // With a loss and no win there is nothing to set against it, so the third button must leave
    // even the export mark alone and show no message.
    const int l = lost(pat, "50");
    exported();
    auto window = open(pat);
    window->cmdPaidInFull(2)->click();
    EXPECT_EQ(paid(l), "");
    EXPECT_EQ(mark(l), "E");
    EXPECT_TRUE(prompts.empty());
}

// A TEST_P body runs only through an instantiation; this line is what makes each test above run,
// once for each back-end.
CORBALT_INSTANTIATE_BACKENDS(PayoutsPaymentTest);

} // namespace
