/*
 * Checks the account summary of a player, from rows in a test database to the finished text and
 * the window that shows it. Each test adds a player through the fixture, gives him wagers or a
 * balance adjustment where needed, and compares PlayerInformationText with the expected text,
 * mostly in full. Credit figures are also read directly through GetPlayerCreditInfo. The last test
 * puts the text into a frmMessage and inspects it from a timer while ShowMessage waits.
 */
#include "app/screenkit/PlayerInformation.h"
#include "app/screenkit/frmMessage.h"
#include "app/screenkit/tests/WindowChecks.h"
#include "business/accounts/tests/AccountsBook.h"
#include "testing/SmallBook.h"
#include "common/LineBreak.h"

#include <QFontInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

using namespace Corbalt;
using Testing::Money;

namespace {

// Eighty characters; the window test below checks that such a line is not wrapped.
const QString kRule(80, u'=');

QString Heading(const char *title)
{
    // The leading line break leaves an empty line between a section that ended with its own break
    // and the next rule.
    return kCrLf + kRule + kCrLf + QString::fromLatin1(title) + kCrLf + kRule + kCrLf;
}

class PlayerInformationTest : public Testing::AccountsBook
{
protected:
    // A player with his contact data and limits; empty texts stay null.
    qint32 player(const QString &alias, const QString &first, const QString &last, const QString &email,
                  const QString &phone, const char *creditLimit, const char *wagerLimit, const QString &notes,
                  std::optional<Currency> overPayment = std::nullopt)
    {
        // The row is created first and then filled by the UPDATE, which needs its key.
        const qint32 id = addPlayer(alias, overPayment);
        const auto orNull = [](const QString &text) { return text.isEmpty() ? Variant::Null() : QVariant(text); };
        // The values bind by position, so the list must keep the order of the question marks, with
        // the key last.
        sql().Execute(QStringLiteral("UPDATE Player SET FirstName = ?, LastName = ?, Email = ?, Phone = ?, "
                                     "CreditLimit = ?, WagerLimit = ?, Notes = ? WHERE PlayerID = ?"),
                      QVariantList{orNull(first), orNull(last), orNull(email), orNull(phone),
                                   QVariant::fromValue(Money(creditLimit)), QVariant::fromValue(Money(wagerLimit)),
                                   orNull(notes), id});
        return id;
    }
};

} // namespace

TEST_P(PlayerInformationTest, APlayerOverHisCreditLimit)
{
    const qint32 ann = player(QStringLiteral("Ann"), QStringLiteral("Ann"), QStringLiteral("Lee"), QString(),
                              QStringLiteral("555-0100"), "1000", "500", QStringLiteral("Pays on Fridays"));
    // The lost 1,250 and the pending 110 together give the balance of -1,360. Against a limit of
    // 1,000 that is 360 too much, the amount the text reports.
    addWager(ann, kLost, "1250");
    addWager(ann, kPending, "110");

    Currency credit, wager, balance;
    ScreenKit::GetPlayerCreditInfo(db(), ann, credit, wager, balance);
    EXPECT_EQ(credit, Money("1000"));
    EXPECT_EQ(wager, Money("500"));
    EXPECT_EQ(balance, Money("-1360"));

    // The title uses the name passed in, here in lower case, not the stored one. The balance line
    // shows only the settled 1,250, with the pending 110 on a line of its own. The missing email
    // leaves its line out.
    EXPECT_EQ(ScreenKit::PlayerInformationText(db(), ann, QStringLiteral("ann")),
              QStringLiteral("ann's Information\r\n") + kRule + kCrLf + "- Name: Ann Lee\r\n- Phone: 555-0100\r\n" +
                  Heading("Balance") + "- Balance: Owes Manager $1,250.00\r\n- Pending Wagers: $110.00\r\n" +
                  Heading("Limits & Credit") +
                  "- Wager Limit: $500.00\r\n- Credit Limit: $1,000.00\r\n"
                  "- Available Credit: Player has exceeded their credit limit by $360.00\r\n" +
                  Heading("Notes") + "Pays on Fridays");
}

// A pending round robin is pending at every parlay's amount: a 4 team 2 way round robin of 200
// is six parlays, 1,200 pending and 1,200 of credit taken.
TEST_P(PlayerInformationTest, APendingRoundRobinAtItsParlays)
{
    using Testing::Side;
    const qint32 bo = player(QStringLiteral("Bo"), QString(), QString(), QString(), QString(), "1500", "0", QString());
    const int roundRobin = book().CustomBet().RoundRobin(4, 2).Add();
    auto wager = book().Wager().Player(bo).Bet(roundRobin).Amount(QStringLiteral("200"));
    // Each of the four picks is on a game of its own, with its line added before the pick refers
    // to it.
    for (int i = 0; i < 4; ++i) {
        const int game = book().Game().Add();
        book().Line().Game(game).Add();
        wager.Pick(game).Spread(Side::Away);
    }
    // The picks only gather in the builder until this call adds the wager.
    wager.Add();

    // Nothing is settled yet, so the balance reads as paid in full, while the pending 1,200 leaves
    // 300 of the 1,500 limit.
    const QString text = ScreenKit::PlayerInformationText(db(), bo, QStringLiteral("Bo"));
    EXPECT_TRUE(text.contains(QStringLiteral("- Balance: Paid In Full\r\n- Pending Wagers: $1,200.00\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("- Available Credit: $300.00\r\n"))) << text.toStdString();
}

TEST_P(PlayerInformationTest, AnAdjustedBalanceIsMarkedAndExplained)
{
    // A won wager of $150 settled by a debit of $150: paid in full, but adjusted.
    const qint32 bob = player(QStringLiteral("Bob"), {}, {}, {}, {}, "0", "0", {}, Money("150"));
    addWager(bob, kWon, "100", "150");
    // A credit of $25.50 with nothing else: the book owes it.
    const qint32 cy = player(QStringLiteral("Cy"), {}, {}, {}, {}, "0", "0", {}, Money("-25.5"));

    // A limit of 0 prints as Unlimited, and with an unlimited credit limit the line for available
    // credit is left out.
    const QString unlimited = Heading("Limits & Credit") + "- Wager Limit: Unlimited\r\n- Credit Limit: Unlimited\r\n";
    // With no name, email or phone the Balance heading follows the title directly, and without
    // notes there is no Notes section. The balance line has its leading dash only when a line for
    // pending wagers follows it.
    EXPECT_EQ(ScreenKit::PlayerInformationText(db(), bob, QStringLiteral("Bob")),
              QStringLiteral("Bob's Information\r\n") + Heading("Balance") + "Balance: Paid In Full (*)\r\n" +
                  "\r\n(*) Note: Balance has been adjusted by $150.00 player debit.\r\n" + unlimited);
    // The sign of the adjustment picks the word: 150 was a debit, -25.5 is a credit, and the
    // amount prints without its minus.
    EXPECT_EQ(ScreenKit::PlayerInformationText(db(), cy, QStringLiteral("Cy")),
              QStringLiteral("Cy's Information\r\n") + Heading("Balance") + "Balance: To Receive $25.50 (*)\r\n" +
                  "\r\n(*) Note: Balance has been adjusted by $25.50 player credit.\r\n" + unlimited);
}

TEST_P(PlayerInformationTest, OnlyALastNameKeepsTheBlankBeforeIt)
{
    const qint32 dee = player(QStringLiteral("Dee"), {}, QStringLiteral("Smith"), QStringLiteral("dee@example.com"),
                              {}, "200", "0", {});
    // Two blanks stand before "Smith": one follows the colon, the other joins the empty first name
    // to the last.
    EXPECT_EQ(ScreenKit::PlayerInformationText(db(), dee, QStringLiteral("Dee")),
              QStringLiteral("Dee's Information\r\n") + kRule + kCrLf +
                  "- Name:  Smith\r\n- Email: dee@example.com\r\n" + Heading("Balance") + "Balance: Paid In Full\r\n" +
                  Heading("Limits & Credit") +
                  "- Wager Limit: Unlimited\r\n- Credit Limit: $200.00\r\n- Available Credit: $200.00\r\n");
}

TEST_P(PlayerInformationTest, AKeyWithoutAPlayerIsAnErrorNotAnEmptyAccount)
{
    EXPECT_THROW(ScreenKit::PlayerInformationText(db(), 4711, QStringLiteral("Nobody")), CorbaltError);
    // Starting at 1 shows that the call really writes all three: left alone they would add up to
    // 3. Unlike the text, this function answers a key without a player with zeros and does not
    // throw.
    Currency credit = Money("1"), wager = Money("1"), balance = Money("1");
    ScreenKit::GetPlayerCreditInfo(db(), 0, credit, wager, balance);
    EXPECT_EQ(credit + wager + balance, Currency());
}

TEST_P(PlayerInformationTest, TheWindowShowsEveryRuleOnOneLineInAFixedPitchFont)
{
    const qint32 ann = player(QStringLiteral("Ann"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                              QStringLiteral("ann@example.com"), QStringLiteral("555-0100"), "1000", "500",
                              QStringLiteral("Pays on Fridays"));
    addWager(ann, kPending, "110");
    ScreenKit::frmMessage window;
    ScreenKit::SetUpPlayerInformation(window, ScreenKit::PlayerInformationText(db(), ann, QStringLiteral("Ann")),
                                      QStringLiteral("Ann"));
    // Shows that the timer callback ran; otherwise its checks could be skipped without a failure.
    bool looked = false;
    QTimer::singleShot(0, &window, [&] {
        looked = true;
        auto *text = window.findChild<QTextEdit *>(QStringLiteral("txtMessage"));
        EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
        int lines = 0;
        // Each block is one line of the text, so more than one layout line means it was wrapped.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            ++lines;
            EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
        }
        // A text with n line breaks has n + 1 lines, so this shows that none was lost on the way
        // into the window.
        EXPECT_EQ(lines, ScreenKit::PlayerInformationText(db(), ann, QStringLiteral("Ann")).count(kCrLf) + 1);
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "the last line shows";
        EXPECT_EQ(ScreenKit::DesignSize(window), QSize(8800, 7400));
        EXPECT_TRUE(Testing::FitsItsLayout(window));
        // Closes the window, which lets ShowMessage return.
        window.cmdOK_Click();
    });
    window.ShowMessage();
    EXPECT_TRUE(looked);
}

// Tests written with TEST_P run only once they are instantiated with parameters, which happens
// here.
CORBALT_INSTANTIATE_BACKENDS(PlayerInformationTest);
