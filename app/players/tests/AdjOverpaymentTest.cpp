// The debit/credit adjustment dialog on both back-ends: Current + Adjustment = Final, the sign by
// Owed To, the history row of a non-zero adjustment, the date, time and comment that belong to
// it, the keys, another clerk's change, the payment history and help.

#include "app/players/frmAdjOverpayment.h"

#include "app/screenkit/Navigation.h"
#include "business/accounts/CPlayer.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"
#include "testing/QuietNavigation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Players::frmAdjOverpayment;

namespace {

// Works the dialog as a clerk would, typing in its boxes and clicking its buttons, then checks the
// player's stored OverPayment and the PaymentHistory rows in the database. The fixture owns the
// dialog and what it reports to: a navigation that records the player whose history was asked for,
// a list of help numbers and the recorded prompts. A test adds a player to the book, calls open()
// with the amount it stored, and may use the returned reference until the next open(). The fixed
// clock supplies the date and time that the history rows are compared with.
class HistoryNavigation final : public Testing::QuietNavigation
{
public:
    bool CanShowScreen(Screen screen) const override { return screen == Screen::PaymentHistory; }
    // Runs the set-up on a bare widget and reads back the playerID property before returning,
    // since the widget dies with the call. onClosed follows at once, as if the user had shut the
    // screen straight away. A set-up that leaves no playerID is recorded as 0, the same as a
    // player of 0.
    bool ShowScreen(Screen, ScreenSetUp setUp, std::function<void()> onClosed) override
    {
        QWidget screen;
        if (setUp)
            setUp(screen);
        players << screen.property("playerID").toInt();
        if (onClosed)
            onClosed();
        return true;
    }
    QList<int> players;
};

class AdjOverpaymentTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or a fatal failure in the base SetUp does not end this function by itself, so it
        // is checked before book() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        clock = std::make_unique<FixedClock>(QDateTime(book().Day(), QTime(10, 30)));
    }
    // The dialog goes first, because it was given the connection and the address of the
    // navigation. After a skipped SetUp both pointers are null and reset() does nothing.
    void TearDown() override
    {
        dialog.reset();
        clock.reset();
        BackendTest::TearDown();
    }
    // As the payouts screen opens it: the amount unsigned, Owed To by its sign.
    frmAdjOverpayment &open(qint32 playerID, const QString &stored)
    {
        Players::AdjOverpaymentContext context;
        context.connection = db();
        context.navigation = &navigation;
        context.showHelp = [this](int id) { help << id; };
        // The new dialog is built before the old one is destroyed; a reference from an earlier
        // open() is dead after this line.
        dialog = std::make_unique<frmAdjOverpayment>(std::move(context));
        // The mark is read at opening, so an update that a test makes to the player afterwards
        // comes later than it.
        dialog->Open(playerID, Money(qPrintable(stored)), WriteGuard::ReadMark(db()));
        dialog->show();
        dialog->Form_Activate();
        return *dialog;
    }
    QString overPayment(qint32 player)
    {
        return Variant::Text(Platform::Command(db()).ExecuteScalar("SELECT OverPayment FROM Player WHERE PlayerID = ?",
                                                                   QVariantList{player}));
    }
    // Hands the box the event directly, so its leaving code runs without another widget having to
    // take the focus.
    static void leave(QWidget *box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    // Rows in the order of their IDs, the fields parted by a blank. An empty comment therefore
    // leaves a blank at the end of the row.
    QStringList history()
    {
        QStringList rows;
        Platform::Recordset rst;
        rst.Open("SELECT Recipient, PaymentAmt, PaymentDate, Comment FROM PaymentHistory ORDER BY PaymentHistoryID", db());
        for (; !rst.IsEOF(); rst.MoveNext())
            rows << QStringList{Variant::Text(rst.Value("Recipient")), Variant::Text(rst.Value("PaymentAmt")),
                                rst.Value("PaymentDate").toDateTime().toString("hh:mm"), Variant::Text(rst.Value("Comment"))}
                        .join(' ');
        return rows;
    }

    // Declared before the dialog and so destroyed after it; the dialog's context holds its
    // address.
    HistoryNavigation navigation;
    QList<int> help;
    PromptRecorder prompts;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<frmAdjOverpayment> dialog;
};

// A positive OverPayment opens as owed to the manager, a negative one or 0 as owed to the player,
// and the boxes show it unsigned. With 100 stored and -25 typed the final is 75.00, saved as 75
// under Manager and as -75 under Player. The history recipient is the party not named in Owed To,
// so the same -25 is logged for Player in the first case and for Manager in the second.
TEST_P(AdjOverpaymentTest, CurrentPlusAdjustmentIsFinalSignedByOwedTo)
{
    const struct
    {
        const char *name;
        QString stored, adjustment, owedTo;
        QString current, final_, storedAfter;
        QStringList history;
    } cases[] = {
        {"debit reduced", "100", "-25", "", "100.00", "75.00", "75", {"Player -25 10:30 note"}},
        {"owed to the player instead", "100", "-25", "Player", "100.00", "75.00", "-75", {"Manager -25 10:30 note"}},
        {"credit saved unchanged", "-150", "", "", "150.00", "150.00", "-150", {}},
        {"nothing owed", "0", "12.5", "", "0.00", "12.50", "-12.5", {"Manager 12.5 10:30 note"}},
        {"debit cleared to a final 0", "40", "-40", "", "40.00", "0.00", "0", {"Player -40 10:30 note"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // history() reads the whole table, so rows left by the case before would be counted in
        // this one.
        Platform::Command(db()).Execute("DELETE FROM PaymentHistory");
        const int player = book().Player().Alias(QString::fromLatin1(c.name)).OverPayment(c.stored).Add();
        frmAdjOverpayment &d = open(player, c.stored);
        EXPECT_EQ(d.txtOrig()->text(), c.current);
        EXPECT_EQ(d.cboOwedTo()->currentText(), c.stored.toDouble() > 0 ? "Manager" : "Player");
        EXPECT_TRUE(d.txtAdjustment()->text().isEmpty());
        EXPECT_TRUE(d.txtComment()->isEnabled()) << "until the adjustment first changes";
        EXPECT_FALSE(d.dtpPaymentDate()->Text().isEmpty());
        if (!c.adjustment.isEmpty()) {
            QTest::keyClicks(d.txtAdjustment(), c.adjustment);
            // Written after the amount, because an adjustment that reads as 0 empties the comment,
            // and typing "-25" passes through a lone "-".
            d.txtComment()->setPlainText("note");
        }
        if (!c.owedTo.isEmpty())
            d.cboOwedTo()->setCurrentText(c.owedTo);
        EXPECT_EQ(d.txtOverpayment()->text(), c.final_);
        d.cmdButton(0)->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(overPayment(player), c.storedAfter);
        EXPECT_EQ(history(), c.history);
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_P(AdjOverpaymentTest, TheDateTimeAndCommentBelongToANonZeroAdjustment)
{
    const int player = book().Player().Alias("Ann").OverPayment("40").Add();
    frmAdjOverpayment &d = open(player, "40");
    d.txtComment()->setPlainText("typed early");
    QTest::keyClicks(d.txtAdjustment(), "-");
    EXPECT_TRUE(d.txtComment()->toPlainText().isEmpty()) << "a lone '-' is an adjustment of 0";
    EXPECT_FALSE(d.txtComment()->isEnabled());
    EXPECT_FALSE(d.dtpPaymentTime()->isEnabled());
    EXPECT_TRUE(d.dtpPaymentDate()->Text().isEmpty());
    EXPECT_EQ(d.dtpPaymentTime()->time(), QTime(0, 0));
    // The box now holds "-10": the final is 40 - 10 = 30.00, and the date and time are filled from
    // the clock again.
    QTest::keyClicks(d.txtAdjustment(), "10");
    EXPECT_TRUE(d.txtComment()->isEnabled());
    EXPECT_EQ(d.dtpPaymentDate()->Value().toDate(), book().Day());
    EXPECT_EQ(d.dtpPaymentTime()->time(), QTime(10, 30));
    EXPECT_EQ(d.txtOverpayment()->text(), "30.00");

    // The date emptied by the user: the row is dated when it is saved.
    d.dtpPaymentDate()->SetValue(QVariant());
    // Destroyed before the next one is built, so that two fixed clocks do not exist at once; a
    // plain assignment would build the new one first.
    clock.reset();
    clock = std::make_unique<FixedClock>(QDateTime(book().Day(), QTime(11, 45)));
    d.cmdButton(0)->click();
    // The early comment was emptied by the lone "-" and not typed again, hence the blank at the
    // end.
    EXPECT_EQ(history(), QStringList{"Player -10 11:45 "});
}

TEST_P(AdjOverpaymentTest, KeysAndLeavingTheBoxes)
{
    const int player = book().Player().Alias("Ann").Add();
    frmAdjOverpayment &d = open(player, "0");
    for (QLineEdit *box : {d.txtOrig(), d.txtOverpayment()}) {
        box->clear();
        box->setFocus();
        // These two boxes take digits and one point: the minus, the second point and the letter
        // are dropped.
        QTest::keyClicks(box, "-1.2.5a");
        EXPECT_EQ(box->text(), "1.25") << box->objectName().toStdString();
    }
    d.txtAdjustment()->setFocus();
    QTest::keyClicks(d.txtAdjustment(), "5-3.5.");
    EXPECT_EQ(d.txtAdjustment()->text(), "5-3.5");
    // The current amount is still 1.25 from the loop, so the sum 1.25 + 5 replaces what was typed
    // in the final box.
    EXPECT_EQ(d.txtOverpayment()->text(), "6.25") << "\"5-3.5\" reads 5";
    leave(d.txtAdjustment());
    EXPECT_EQ(d.txtAdjustment()->text(), "5-3.5") << "text that is no number stays";
    d.txtAdjustment()->setText("7");
    leave(d.txtAdjustment());
    EXPECT_EQ(d.txtAdjustment()->text(), "7.00");
    d.txtOrig()->clear();
    leave(d.txtOrig());
    EXPECT_TRUE(d.txtOrig()->text().isEmpty()) << "an empty box stays empty";
}

// An adjustment or current amount out of range leaves no sum, so the final box goes empty; a final
// typed directly stays as it is. In all three cases the save stops at one prompt, with 100 still
// stored and no history row.
TEST_P(AdjOverpaymentTest, AnAmountPastTheRangeOfMoneyIsRefusedOnSaveAndNothingIsWritten)
{
    const struct
    {
        const char *name;
        QLineEdit *(frmAdjOverpayment::*box)() const;
        QString final_;
    } cases[] = {
        {"adjustment", &frmAdjOverpayment::txtAdjustment, ""},
        {"current", &frmAdjOverpayment::txtOrig, ""},
        {"final", &frmAdjOverpayment::txtOverpayment, "999999999999999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The prompts are counted per case, so those of the case before must go.
        prompts.clear();
        const int player = book().Player().Alias(QString::fromLatin1(c.name)).OverPayment("100").Add();
        frmAdjOverpayment &d = open(player, "100");
        QLineEdit *box = (d.*c.box)();
        box->clear();
        QTest::keyClicks(box, "999999999999999");
        leave(box);
        EXPECT_EQ(box->text(), "999999999999999") << "kept as typed";
        EXPECT_EQ(d.txtOverpayment()->text(), c.final_);
        d.cmdButton(0)->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().text, "Invalid Amount. The amount entered is too large.");
        EXPECT_EQ(overPayment(player), "100");
        EXPECT_TRUE(history().isEmpty());
    }
}

TEST_P(AdjOverpaymentTest, AnotherClerksChangeKeepsTheDialogOpen)
{
    const int player = book().Player().Alias("Ann").OverPayment("100").Add();
    frmAdjOverpayment &d = open(player, "100");
    // Changes the amount behind the open dialog, which still works from 100. The save must then
    // write neither 75 nor 35 but leave the other clerk's 60.
    Platform::Command(db()).Execute("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?",
                                    QVariantList{QVariant::fromValue(Currency::FromUnits(60)), player});
    QTest::keyClicks(d.txtAdjustment(), "-25");
    d.cmdButton(0)->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Adjust Debit/Credit (Error: %1)").arg(static_cast<qint32>(CPlayer::kOverPaymentChanged)));
    EXPECT_EQ(overPayment(player), "60");
    EXPECT_TRUE(history().isEmpty());

    d.cmdButton(1)->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_P(AdjOverpaymentTest, PaymentHistoryAndHelp)
{
    const int player = book().Player().Alias("Ann").Add();
    frmAdjOverpayment &d = open(player, "0");
    d.cmdPaymentHistory_Click();
    // Even without a player the history is asked for, with 0 handed on.
    d.lPlayerID = 0;
    d.cmdPaymentHistory_Click();
    EXPECT_EQ(navigation.players, (QList<int>{player, 0}));
    d.hlHelp_Click();
    EXPECT_EQ(help, QList<int>{1840});
    EXPECT_EQ(d.windowTitle(), "Adjust Debits/Credits");
    EXPECT_TRUE(d.lblMessage2()->text().contains("(i.e. a player credit)."));
}

} // namespace

// TEST_P only defines the test bodies; they run through this instantiation.
CORBALT_INSTANTIATE_BACKENDS(AdjOverpaymentTest);
