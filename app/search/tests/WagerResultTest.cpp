// The wager result window on both back-ends: the layout by result, the customer ticket, the mail
// link and the amount lines, the payment on a wager (Paid In Full, the balance refusal, the log
// entry, another clerk's payment meanwhile), the refresh of the search and the print.

#include "app/search/DisplayWagerResult.h"
#include "app/search/frmFindPicks.h"

#include "business/datacore/CAppConfig.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/hyperlink/LinkOpener.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrlQuery>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Search::frmWagerInfo;

namespace {

// Puts itself in place as the application's link opener for as long as it lives, so a click on the
// mail button ends in the urls list instead of a mail program. The destructor sets the opener back
// to null, so a test keeps this object in scope until its last click.
class RecordingOpener final : public Controls::LinkOpener
{
public:
    RecordingOpener() { Controls::SetLinkOpener(this); }
    ~RecordingOpener() override { Controls::SetLinkOpener(nullptr); }
    bool Open(const QUrl &url) override
    {
        urls << url;
        // The caller is told the link was opened, so the tests follow the path of a successful
        // open.
        return true;
    }
    QList<QUrl> urls;
};

// Each test starts with one wager per result on the same game, so layout, payment and print tests
// share the same amounts. The helpers below open the window as the application does and read the
// stored values back through SQL, not through the window.
class WagerResultTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here before the book or the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The stopped clock gives payments their expected time: the log rows below end in 15:20
        // because of this line.
        clock = std::make_unique<FixedClock>(QDateTime(book().Day(), QTime(15, 20)));
        ann = book().Player().Alias("AnnL").Email("ann@example.com").Add();
        quiet = book().Player().Alias("Quiet").Add();
        game = book().Game().On(book().Day()).Add();
        book().Line().Game(game).Spread("-3.5").Add();
        // Won 100 with 40 paid leaves 60 due to the player. Several tests below count on exactly
        // these numbers.
        won = wager(ann).Amount("110").Won("100").Paid("40").Add();
        lost = wager(ann).Amount("50").Lost().Paid("50").Add();
        pending = wager(ann).Amount("20").Add();
        noAction = wager(quiet).Amount("30").NoAction().Add();
    }
    void TearDown() override
    {
        // The window goes before the clock and the database fixture it was opened on.
        window.reset();
        clock.reset();
        BackendTest::TearDown();
    }
    // Returns an unfinished row on the home side of the shared game. The caller still sets amount
    // and result, and nothing gets an ID until Add().
    SmallBook::WagerRow wager(int player) { return book().Wager().Player(player).Pick(game).Spread(Side::Home); }

    Search::WagerResultContext context()
    {
        Search::WagerResultContext c;
        c.connection = db();
        // The lambda looks in rights when it is asked, not when the context is built, so a test
        // can take a right away later by changing the list.
        c.permissions = [this](const QString &f) { return rights.contains(f); };
        c.showAccessDenied = [this](const QString &extra) { denied << extra; };
        // Shows the dialog without running its own event loop, because a modal loop would hold the
        // test until someone closed the window.
        c.runDialog = [](QDialog &d) { d.show(); };
        return c;
    }
    // Goes through the same three steps each time: load, fill in the message, activate. The new
    // window replaces the member, which destroys the previous one, so a reference from an earlier
    // call must not be used after the next.
    frmWagerInfo &open(qint32 wagerID, const QString &callingForm = QString(), bool dontShow = false)
    {
        window = modPicks::LoadWagerResult(context(), wagerID, callingForm, dontShow);
        window->ShowMessage();
        window->Form_Activate();
        return *window;
    }
    // The column name is put into the text because SQL parameters can stand only for values; the
    // ID is bound. A NULL comes back as an empty string, which the regraded case further down
    // relies on.
    QString stored(const char *column, qint32 wagerID)
    {
        return Variant::Text(Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT %1 FROM Wager WHERE WagerID = ?").arg(QLatin1String(column)), QVariantList{wagerID}));
    }
    QStringList history()
    {
        // Each payment becomes one string in the order it was logged, such as "Player 60 12-14
        // 15:20", so a test can compare recipient, amount and time at once.
        QStringList rows;
        Platform::Recordset rst;
        rst.Open(QStringLiteral("SELECT Recipient, PaymentAmt, PaymentDate FROM PaymentHistory ORDER BY PaymentHistoryID"),
                 db());
        for (; !rst.IsEOF(); rst.MoveNext())
            rows << Variant::Text(rst.Value(QStringLiteral("Recipient"))) + ' ' + Variant::Text(rst.Value(QStringLiteral("PaymentAmt")))
                        + ' ' + rst.Value(QStringLiteral("PaymentDate")).toDateTime().toString("MM-dd hh:mm");
        return rows;
    }
    // Saves the book code through the configuration class. Call it before open(), as the tests do,
    // so that the window loads with the new code.
    void bookCode(const QString &code)
    {
        CAppConfig settings;
        settings.SetActiveConnection(db());
        settings.TakeReadMark();
        ASSERT_TRUE(settings.SaveValue(QStringLiteral("CorbaltCode"), code));
    }
    static void typePaid(frmWagerInfo &w, const QString &text)
    {
        // setText does not pass through key events, so text the keyboard handling would drop, such
        // as "60abc", can still reach the box as a paste would. Tests of the key handling use
        // QTest::keyClicks instead.
        w.txtAmtPaid()->selectAll();
        w.txtAmtPaid()->setText(text);
    }

    int ann = 0, quiet = 0, game = 0;
    int won = 0, lost = 0, pending = 0, noAction = 0;
    // The one right held by default. The payment test empties this list to see a save turned down.
    QStringList rights{QStringLiteral("Update Payments")};
    QStringList denied;
    // Declared ahead of the window, so it outlives it: members are destroyed in reverse order.
    PromptRecorder prompts;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<frmWagerInfo> window;
};

TEST_P(WagerResultTest, LayoutByResult)
{
    struct Case
    {
        const char *name;
        int wager;
        QString labels, owed, paid, balance;
        bool payable, paidInFull;
        QColor text;
    };
    // The balance is owed less paid: 100 - 40 = 60.00 for the won wager and 50 - 50 = 0.00 for the
    // lost one, which therefore starts ticked as paid in full. The no-action wager also shows 0.00
    // but stays unticked, since nothing can be paid on it.
    const QList<Case> cases{
        {"won", won, "Amount Owed To Player:|Amount Paid To Player:|Balance Due To Player:", "100.00",
         "40.00", "60.00", true, false, QColor(0, 128, 0)},
        {"lost", lost, "Amount Owed To Manager:|Amount Paid To Manager:|Balance Due To Manager:",
         "50.00", "50.00", "0.00", true, true, QColor(255, 0, 0)},
        {"pending", pending, "Amount Owed:|Amount Paid:|Balance:", "N/A", "N/A", "N/A", false, false,
         QColor(0, 0, 255)},
        {"no action", noAction, "Amount Owed:|Amount Paid:|Balance:", "0.00", "0.00", "0.00", false,
         false, QColor(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmWagerInfo &w = open(c.wager);
        EXPECT_EQ(w.windowTitle(), "Wager Result: " + w.WagerResult);
        EXPECT_EQ(QStringList({w.lblAmtOwed()->text(), w.lblAmtPaid()->text(), w.lblBalance()->text()}).join('|'), c.labels);
        EXPECT_EQ(w.txtAmtOwed()->text(), c.owed);
        EXPECT_EQ(w.txtAmtPaid()->text(), c.paid);
        EXPECT_EQ(w.txtBalance()->text(), c.balance);
        EXPECT_EQ(w.txtAmtPaid()->isEnabled(), c.payable);
        EXPECT_EQ(w.cmdSave()->isEnabled(), c.payable);
        EXPECT_EQ(w.chkPaidInFull()->isVisible(), c.payable);
        EXPECT_EQ(w.chkPaidInFull()->isChecked(), c.paidInFull);
        // The payment date is filled exactly when a payment is possible; pending and no-action
        // wagers leave it empty.
        EXPECT_EQ(w.dtpPaymentDate()->Text().isEmpty(), !c.payable);
        EXPECT_EQ(w.dtpPaymentTime()->isEnabled(), c.payable);
        EXPECT_EQ(w.txtMessage()->palette().color(QPalette::Text), c.text);
        EXPECT_FALSE(w.txtMessage()->toPlainText().isEmpty());
        // Activation again (back from the payment history) lays out the same.
        w.Form_Activate();
        EXPECT_EQ(w.txtBalance()->text(), c.balance);
    }
    // Only the window opened after a save offers the don't-show box, and is that much taller.
    const int shorter = open(won).height();
    EXPECT_FALSE(window->chkDontShow()->isVisible());
    frmWagerInfo &tall = open(won, QString(), true);
    EXPECT_TRUE(tall.chkDontShow()->isVisible());
    EXPECT_GT(tall.height(), shorter);
}

// An ID of zero or below means there is nothing to show and returns silently. A positive ID
// without a row is an error and gives one critical prompt. In neither case does the dialog run.
TEST_P(WagerResultTest, NoWindowForNoWagerAndAnErrorForAnUnknownOne)
{
    Search::WagerResultContext c = context();
    int shown = 0;
    // Counts instead of showing, so the test can prove that no dialog was started.
    c.runDialog = [&shown](QDialog &) { ++shown; };
    modPicks::DisplayWagerResult(c, 0, nullptr, QString(), false);
    modPicks::DisplayWagerResult(c, -5, nullptr, QString(), false);
    EXPECT_TRUE(prompts.empty());
    // Far above the few IDs this small book has handed out, so no wager row matches.
    modPicks::DisplayWagerResult(c, won + 1000, nullptr, QString(), false);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith("The following error has occurred:"));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
}

TEST_P(WagerResultTest, CustomerTicketBooksSwitchViewsAndLeaveOutTheAmounts)
{
    bookCode(QStringLiteral("kt"));
    frmWagerInfo &w = open(won);
    // The code was saved as "kt" and is compared in capitals, so the case in which a book's code
    // was entered does not decide which ticket it gets.
    EXPECT_EQ(w.BookCode(), "KT");
    EXPECT_FALSE(w.cmdSwitchView()->isHidden());
    ASSERT_TRUE(w.CustomTicketShown());
    const QString custom = w.txtMessage()->toPlainText();
    w.cmdSwitchView_Click();
    const QString standard = w.txtMessage()->toPlainText();
    EXPECT_NE(standard, custom);
    w.cmdSwitchView_Click();
    // Two switches lead back to the first text, so the button toggles between two kept tickets.
    EXPECT_EQ(w.txtMessage()->toPlainText(), custom);
    // For this book the amount lines are left out, while the plain book at the end gets its three:
    // owed, paid and balance.
    EXPECT_TRUE(w.AmountLines().isEmpty());
    // A later activation shows the customer ticket again, and the standard one is still there.
    w.Form_Activate();
    w.cmdSwitchView_Click();
    EXPECT_EQ(w.txtMessage()->toPlainText(), standard);

    bookCode(QStringLiteral("XQ"));
    frmWagerInfo &plain = open(won);
    EXPECT_TRUE(plain.cmdSwitchView()->isHidden());
    EXPECT_FALSE(plain.CustomTicketShown());
    EXPECT_EQ(plain.AmountLines().size(), 3);
}

// A lost wager of the kinds staked at their original amount (an if-win of 220 that owes 20) shows
// that stake as its bet on the customer ticket, and what it owes below it.
TEST_P(WagerResultTest, TheCustomerTicketBetsTheOriginalStakeOfAnOwedKind)
{
    bookCode(QStringLiteral("KT"));
    // Both bets are made with two picks' worth of setup, but only their kind matters here: it
    // decides which stake the customer ticket prints.
    const int ifWin = book().CustomBet().IfWin(2).Add();
    const int reverse = book().CustomBet().Reverse(2).Add();
    // Every row stakes 20 with an original amount of 220. Only a lost if-win or reverse prints
    // 220.00 as its bet; the won if-win and the lost straight wager keep 20.00. A bet of 0 stands
    // for a straight wager, and a null owed text means that line is not looked at.
    const struct
    {
        const char *what;
        int bet;
        bool lost;
        const char *bet_, *owed;
    } cases[] = {
        {"if-win lost", ifWin, true, "220.00", "20.00"},
        {"reverse lost", reverse, true, "220.00", "20.00"},
        {"if-win won", ifWin, false, "20.00", nullptr},
        {"straight lost", 0, true, "20.00", "20.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SmallBook::WagerRow row = wager(ann).Amount("20").OriginalAmount("220");
        // Without a custom bet the row stays a straight wager, although it has the same original
        // amount as the others.
        if (c.bet)
            row.Bet(c.bet);
        if (c.lost)
            row.Lost();
        else
            row.Won("18");
        frmWagerInfo &w = open(row.Add());
        ASSERT_TRUE(w.CustomTicketShown());
        const QString ticket = w.txtMessage()->toPlainText();
        // The spaces belong to the expected text, so a change to the ticket's column widths shows
        // up here. The whole ticket is printed on failure.
        EXPECT_TRUE(ticket.contains(QStringLiteral("Bet Amt:    %1 pts").arg(QLatin1String(c.bet_)))) << ticket.toStdString();
        if (c.owed)
            EXPECT_TRUE(ticket.contains(QStringLiteral("Amt Owed:   %1 pts").arg(QLatin1String(c.owed)))) << ticket.toStdString();
    }
}

// Builds a link from a ticket full of characters that mean something in a URL, then decodes it
// again and expects the same text.
TEST_P(WagerResultTest, MailLinkCarriesTheWholeTicket)
{
    // Has to exist before the first click, and stays in place for both windows of this test.
    RecordingOpener opener;
    frmWagerInfo &w = open(won);
    EXPECT_EQ(w.EmailSubject, QStringLiteral("Wager ID %1 (Result: Player Won)").arg(won));
    // Unescaped, the & would end the body parameter and the # would start the fragment, cutting
    // the ticket short. The % and the line breaks need escaping as well.
    const QString ticket = QStringLiteral("Texas A&M -3.5 #2\r\nRotation #101 & 102 = 50% off?");
    w.SetTicket(ticket);
    w.cmdEmail_Click();
    ASSERT_EQ(opener.urls.size(), 1);
    const QUrl url = opener.urls.first();
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "ann@example.com");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), w.EmailSubject);
    // The parts in order: the greeting with the player's alias, a blank line, the introduction, a
    // blank line, the ticket, then the amount lines, all separated by CR LF.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "AnnL,\r\n\r\nHere is your wager ticket:\r\n\r\n" + ticket + "\r\n" + w.AmountLines().join("\r\n"));

    // A player without an address: the button still shows, without the greeting.
    frmWagerInfo &none = open(noAction);
    EXPECT_FALSE(none.cmdEmail()->isHidden());
    // With no address EmailBody is empty, yet the link still carries a body: it starts straight
    // away with the ticket.
    EXPECT_TRUE(none.EmailBody.isEmpty());
    none.cmdEmail_Click();
    // The opener still holds the first window's link, so the newest one is taken.
    const QUrlQuery bare(opener.urls.last());
    EXPECT_TRUE(opener.urls.last().path().isEmpty()) << opener.urls.last().toString().toStdString();
    // The text box separates lines with a plain LF and the link with CR LF, so only the first line
    // is compared.
    const QString firstLine = none.txtMessage()->toPlainText().split(u'\n').first();
    EXPECT_FALSE(firstLine.isEmpty());
    EXPECT_TRUE(bare.queryItemValue("body", QUrl::FullyDecoded).startsWith(firstLine + "\r\n")) << "no greeting";
}

// A line is a caption of 25 columns followed by an amount set right in 10. "$99.00" has 6
// characters, so 4 spaces go before it, and 3 more fill up the 22-character caption. "$100,000.00"
// has 11 and simply runs over the field; no digit may be cut.
TEST_P(WagerResultTest, AmountLinesKeepEveryDigit)
{
    const struct
    {
        QString amount, line;
    } cases[] = {
        {"99.00", "Amount Owed To Player:       $99.00"},
        {"100,000.00", "Amount Owed To Player:   $100,000.00"},
        {"1,234,567.00", "Amount Owed To Player:   $1,234,567.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount.toStdString());
        EXPECT_EQ(Search::AmountLine("Amount Owed To Player:", c.amount), c.line);
    }
    // The caption, unlike the amount, is cut: its first 25 characters end in "twe", and "$1.00"
    // then gets 5 spaces to fill its 10 columns.
    EXPECT_EQ(Search::AmountLine("A caption longer than twenty-five", "1.00"), "A caption longer than twe     $1.00");
}

TEST_P(WagerResultTest, PaidInFullAndTheBalanceRefusal)
{
    frmWagerInfo &w = open(won);
    // The tick fills in the whole amount owed and so brings the balance to zero.
    w.chkPaidInFull()->click();
    EXPECT_EQ(w.txtAmtPaid()->text(), "100.00");
    EXPECT_EQ(w.txtBalance()->text(), "0.00");
    // One cent short, 100.00 - 99.99 = 0.01, must take the tick away again: box and amount follow
    // each other in both directions.
    typePaid(w, "99.99");
    EXPECT_FALSE(w.chkPaidInFull()->isChecked());
    EXPECT_EQ(w.txtBalance()->text(), "0.01");
    typePaid(w, "100");
    EXPECT_TRUE(w.chkPaidInFull()->isChecked()) << "typing the owed amount ticks the box";

    // Keys: digits and one point.
    w.txtAmtPaid()->clear();
    w.txtAmtPaid()->setFocus();
    // Kept are 1, 2, the first point, 5 and 0; the letters and the second point are dropped, which
    // leaves 12.50.
    QTest::keyClicks(w.txtAmtPaid(), "1a2.5.0x");
    EXPECT_EQ(w.txtAmtPaid()->text(), "12.50");

    // One cent over would make the balance -0.01. This is checked on save, not while typing.
    typePaid(w, "100.01");
    w.cmdSave_Click();
    EXPECT_EQ(prompts.last().text, "Invalid Amount Paid. The amount entered caused the Balance to be less than zero.");
    EXPECT_EQ(prompts.last().title, "Invalid Data");
    // 0 is a dialog's result until it is accepted, so this shows that the refused save did not
    // close the window.
    EXPECT_EQ(w.result(), 0) << "the window stays open";
    EXPECT_EQ(stored("AmtPaid", won), "40");

    typePaid(w, "100");
    w.cmdSave_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(stored("AmtPaid", won), "100");
    // A saved payment also sets the export status, so both columns are checked together.
    EXPECT_EQ(stored("ExportStatus", won), "R");
}

TEST_P(WagerResultTest, FifteenDigitsPaidAreRefusedOnSaveWithoutEndingTheWindow)
{
    const QStringList before = history();
    frmWagerInfo &w = open(won);
    w.txtAmtPaid()->clear();
    // Real key presses, because the point is that fifteen digits can be typed at all: the key
    // handling lets them through, and the code behind the box must cope with them.
    w.txtAmtPaid()->setFocus();
    QTest::keyClicks(w.txtAmtPaid(), "999999999999999");
    EXPECT_TRUE(w.txtBalance()->text().isEmpty()) << "no balance for an amount money cannot hold";
    EXPECT_FALSE(w.chkPaidInFull()->isChecked());
    // Leaving the box must not fail on the amount or rewrite it, so that the clerk still sees what
    // to correct.
    w.txtAmtPaid_LostFocus();
    EXPECT_EQ(w.txtAmtPaid()->text(), "999999999999999") << "kept as typed";
    w.cmdSave_Click();
    EXPECT_EQ(prompts.last().text, "Invalid Amount Paid. The amount entered is too large.");
    EXPECT_EQ(w.result(), 0) << "the window stays open";
    EXPECT_EQ(stored("AmtPaid", won), "40");
    // A refused save leaves no trace in the wager or in the payment log.
    EXPECT_EQ(history(), before);
}

TEST_P(WagerResultTest, PaymentsLogTheCashThatChangedHands)
{
    // 50.00 then 100.00: the log holds what each visit handed over, to the player for a won wager
    // and to the manager for a lost one.
    const int lostOpen = wager(quiet).Amount("150").Lost().Add();
    // Both wagers take the same two visits, so the recipient is the only difference: money on a
    // won wager goes to the player, money on a lost one to the manager.
    for (const auto &[wagerID, recipient] : {std::pair{won, QString("Player")}, std::pair{lostOpen, QString("Manager")}}) {
        SCOPED_TRACE(recipient.toStdString());
        Platform::Command(db()).Execute("DELETE FROM PaymentHistory");
        // The won wager starts with 40 paid, which would make the first visit hand over only 10.
        // Starting from NULL gives 50 for both wagers.
        Platform::Command(db()).Execute("UPDATE Wager SET AmtPaid = NULL WHERE WagerID = ?", QVariantList{wagerID});
        for (const char *amount : {"50", "100"}) {
            frmWagerInfo &w = open(wagerID);
            // The box holds the total paid so far, not the new cash. On the second visit 100 is
            // typed over a stored 50, so 100 - 50 = 50 is logged.
            typePaid(w, amount);
            w.cmdSave_Click();
            ASSERT_EQ(w.result(), QDialog::Accepted);
        }
        EXPECT_EQ(history(), QStringList({recipient + " 50 12-14 15:20", recipient + " 50 12-14 15:20"}));
        // The comment names the total before and after the visit, which the difference in the
        // amount column alone does not tell.
        EXPECT_EQ(Variant::Text(Platform::Command(db()).ExecuteScalar(
                      "SELECT Comment FROM PaymentHistory ORDER BY PaymentHistoryID DESC LIMIT 1")),
                  QStringLiteral("Wager %1: 50.00 paid, 100.00 now paid in all").arg(wagerID));
    }

    // Unchanged: written again (marked for export), nothing logged; an empty date logs the moment of saving.
    Platform::Command(db()).Execute("DELETE FROM PaymentHistory");
    // Sets another status first, so the R found afterwards must have been written by the save,
    // even though the amount did not change.
    Platform::Command(db()).Execute("UPDATE Wager SET ExportStatus = 'E' WHERE WagerID = ?", QVariantList{won});
    frmWagerInfo &same = open(won);
    same.cmdSave_Click();
    EXPECT_EQ(stored("ExportStatus", won), "R");
    EXPECT_TRUE(history().isEmpty());
    // Cleared: stores 0, and the 100 paid came back to the manager.
    frmWagerInfo &cleared = open(won);
    cleared.txtAmtPaid()->clear();
    cleared.cmdSave_Click();
    EXPECT_EQ(stored("AmtPaid", won), "0");
    // From 100 to nothing is a difference of -100. The log holds it as a positive amount and turns
    // the recipient round, from player to manager.
    EXPECT_EQ(history(), QStringList{"Manager 100 12-14 15:20"});
    Platform::Command(db()).Execute("DELETE FROM PaymentHistory");

    frmWagerInfo &undated = open(won);
    undated.dtpPaymentDate()->SetValue(QVariant());
    // The old clock is removed first; a plain assignment would build the new one while the old one
    // was still in place. With the date box empty, the payment must take the new 17:05 and not the
    // 15:20 at which the window opened.
    clock.reset();
    clock = std::make_unique<FixedClock>(QDateTime(book().Day(), QTime(17, 5)));
    typePaid(undated, "30");
    undated.cmdSave_Click();
    EXPECT_EQ(history(), QStringList{"Player 30 12-14 17:05"});

    // Without the right nothing is written.
    rights.clear();
    // This local name hides the member list of the same name, which is why the check below goes
    // through this->.
    frmWagerInfo &denied = open(won);
    typePaid(denied, "60");
    denied.cmdSave_Click();
    EXPECT_EQ(this->denied, QStringList{QString()});
    // 30 is what the previous step stored, so the 60 typed here was not written.
    EXPECT_EQ(stored("AmtPaid", won), "30");
}

TEST_P(WagerResultTest, APaymentIsStoredOnlyAgainstTheWagerTheWindowShows)
{
    // A won wager of 110 to win 100 with 40 paid; "between" runs after the window opened.
    const auto regrade = [this](int wagerID) {
        // Turns the wager into a lost one without payout or payment while the window still shows
        // it as won. Saving the typed 100 now would book a payment that no longer fits the result.
        Platform::Command(db()).Execute(
            "UPDATE Wager SET WagerResultID = (SELECT WagerResultID FROM WagerResult WHERE Result = 'Player Lost'), "
            "PayOut = 0, TotalPayout = 0, AmtPaid = NULL WHERE WagerID = ?",
            QVariantList{wagerID});
    };
    // Changes only the stake and leaves the paid amount at 40, so a check of the paid amount alone
    // would not notice it.
    const auto restake = [this](int wagerID) {
        Platform::Command(db()).Execute("UPDATE Wager SET WagerAmt = 120 WHERE WagerID = ?", QVariantList{wagerID});
    };
    struct Case
    {
        const char *name;
        const char *typed;
        // Empty for the cases in which nobody else touches the wager; the loop tests it before the
        // call.
        std::function<void(int)> between;
        const char *paid;    // AmtPaid afterwards
        const char *refusal; // empty: saved and closed
        QStringList logged;
    };
    const char *balance = "Invalid Amount Paid. The amount entered caused the Balance to be less than zero.";
    const char *changed = "was changed or deleted by another user";
    // The logged amount is typed less the 40 already paid: 100 gives 60 to the player, "60abc"
    // reads as 60 and gives 20, and an empty box or 0 gives -40, logged as 40 to the manager.
    // "40.00" makes no difference and logs nothing. The regraded wager ends with an empty paid
    // amount because the other change set it to NULL.
    const Case cases[] = {
        {"the whole amount owed", "100", {}, "100", "", {"Player 60 12-14 15:20"}},
        {"the leading number of a pasted text", "60abc", {}, "60", "", {"Player 20 12-14 15:20"}},
        {"an empty box stores 0 and logs what came back", "", {}, "0", "", {"Manager 40 12-14 15:20"}},
        {"0 stores 0 and logs what came back", "0", {}, "0", "", {"Manager 40 12-14 15:20"}},
        {"the amount as loaded logs nothing", "40.00", {}, "40", "", {}},
        {"more than owed", "100.01", {}, "40", balance, {}},
        {"below zero", "-5", {}, "40", "Invalid Amount Paid. The amount paid cannot be less than zero.", {}},
        {"regraded lost meanwhile", "100", regrade, "", changed, {}},
        {"its stake changed meanwhile", "100", restake, "40", changed, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Command(db()).Execute("DELETE FROM PaymentHistory");
        // Every case gets its own wager, so a payment or regrade from one cannot reach the next.
        const int wagerID = wager(quiet).Amount("110").Won("100").Paid("40").Add();
        frmWagerInfo &w = open(wagerID);
        typePaid(w, QString::fromLatin1(c.typed));
        if (c.between)
            c.between(wagerID);
        // Cleared just before saving, so that an empty recorder proves the save itself raised no
        // prompt.
        prompts.clear();
        w.cmdSave_Click();
        EXPECT_EQ(stored("AmtPaid", wagerID), c.paid);
        EXPECT_EQ(history(), c.logged);
        if (*c.refusal == 0) {
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_TRUE(prompts.empty());
            continue;
        }
        EXPECT_EQ(w.result(), 0) << "the window stays open";
        ASSERT_FALSE(prompts.empty());
        // Looks for a part of the text, since the message about another user is given above only
        // as a fragment.
        EXPECT_TRUE(prompts.last().text.contains(QString::fromLatin1(c.refusal))) << prompts.last().text.toStdString();
    }
}

TEST_P(WagerResultTest, AnotherClerksPaymentMeanwhileIsReported)
{
    frmWagerInfo &w = open(won);
    // The second clerk needs a connection of their own to the same database, by file on SQLite and
    // by login on PostgreSQL.
    Platform::Connection other = backend() == Platform::Backend::SQLite
        ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    Search::WagerResultContext otherContext = context();
    otherContext.connection = other;
    // Held in a local variable because open() would destroy the first clerk's window, which has to
    // stay open with its old values.
    std::unique_ptr<frmWagerInfo> second = modPicks::LoadWagerResult(otherContext, won, QString(), false);
    second->ShowMessage();
    second->Form_Activate();
    typePaid(*second, "70");
    second->cmdSave_Click();
    ASSERT_EQ(second->result(), QDialog::Accepted);

    // This window still believes 40 is paid. Storing its 100 would overwrite the other clerk's 70
    // and log 60 handed over where only 30 was left to pay.
    typePaid(w, "100");
    w.cmdSave_Click();
    EXPECT_EQ(w.result(), 0) << "the window stays open";
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_TRUE(prompts.last().text.contains("changed or deleted by another user"));
    EXPECT_EQ(stored("AmtPaid", won), "70");
    // The single entry belongs to the second clerk's payment; the refused one added none.
    EXPECT_EQ(history().size(), 1);
}

TEST_P(WagerResultTest, TheSearchStaysOnItsWagerAndTotalsAgain)
{
    // The search keeps a pointer to this flag, so it is declared first and outlives the window.
    bool suppress = false;
    Search::frmFindPicks search(Search::SearchContext{db(), {}, {}, &suppress});
    search.Form_Load();
    search.ShowFromPicks();
    search.mnuSearch();
    Platform::DataGrid *grid = search.grdSearch();
    int row = -1;
    for (int r = 0; r < grid->RowCount(); ++r) {
        // Reads the raw ID through the edit role and finds the row by it, so the test does not
        // depend on the order of the results.
        if (grid->model()->index(r, Search::frmFindPicks::colWagerID).data(Qt::EditRole).toInt() == won)
            row = r;
    }
    ASSERT_GE(row, 0);
    // The refresh is expected to come back to this wager, so it has to be the current one before
    // the payment.
    grid->SetCurrentRow(row);
    const QString before = search.Panel("panBalance")->text();

    Search::WagerResultContext c = context();
    c.caller = &search;
    // Plays the clerk while the dialog would be running: activate, tick the box, save. The cast
    // relies on the wager result window being the dialog passed in.
    c.runDialog = [](QDialog &d) {
        auto &w = static_cast<frmWagerInfo &>(d);
        w.Form_Activate();
        w.chkPaidInFull()->click();
        w.cmdSave_Click();
    };
    modPicks::DisplayWagerResult(c, won, nullptr, QStringLiteral("frmFindPicks"), false);
    EXPECT_EQ(stored("AmtPaid", won), "100");
    EXPECT_EQ(Variant::Text(search.oWager().rstData().Value(QStringLiteral("Wager ID"))).toInt(), won);
    // The won wager's open 60 has been paid, so the total balance under the grid must read
    // differently.
    EXPECT_NE(search.Panel("panBalance")->text(), before);
}

TEST_P(WagerResultTest, DontShowWritesTheManagersSetting)
{
    // Reads the setting from the database each time, because the click itself has to store it;
    // this window is never saved.
    const auto setting = [this] {
        return Variant::Text(Platform::Command(db()).ExecuteScalar("SELECT ShowWagerResult FROM Manager")).toInt();
    };
    Platform::Command(db()).Execute("UPDATE Manager SET ShowWagerResult = 1");
    frmWagerInfo &w = open(won, QString(), true);
    EXPECT_FALSE(w.chkDontShow()->isChecked()) << "it starts cleared";
    w.chkDontShow()->click();
    // The box says the opposite of the column: ticked stores 0 for don't show, cleared stores 1.
    EXPECT_EQ(setting(), 0);
    w.chkDontShow()->click();
    EXPECT_EQ(setting(), 1);
    EXPECT_TRUE(prompts.empty());
}

TEST_P(WagerResultTest, PrintsTheTicketWithWholeAmounts)
{
    // "$1,234,567.00" is wider than the ten columns of an amount, so a cut on the way to the
    // printer would be seen in the printed text.
    const int big = wager(ann).Amount("5000").Won("1234567").Add();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ticket.pdf");
    bool cancel = true;
    Search::WagerResultContext c = context();
    // Takes the place of the printer dialog and directs the output to a PDF. It reads cancel by
    // reference, so the same window can be cancelled first and printed afterwards.
    c.choosePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return !cancel;
    };
    // Loaded by hand rather than through open(), which would build its own context without the
    // printer choice.
    window = modPicks::LoadWagerResult(c, big, QString(), false);
    window->ShowMessage();
    window->Form_Activate();
    window->cmdPrint_Click();
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled dialog prints nothing";
    EXPECT_TRUE(prompts.empty());
    cancel = false;
    window->cmdPrint_Click();
    EXPECT_EQ(prompts.last().text, "Output has been sent to " + pdf);
    EXPECT_EQ(prompts.last().title, "Printing Completed");
    QProcess pdftotext;
    // The final "-" sends the text to standard output. The tool must be installed: without it the
    // process does not start, waitForFinished returns false and the test fails there.
    pdftotext.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("$1,234,567.00")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Date Printed:"));
}

} // namespace

// The tests are written with TEST_P and take their back-end as the parameter, so they need this
// instantiation to run at all.
CORBALT_INSTANTIATE_BACKENDS(WagerResultTest);
