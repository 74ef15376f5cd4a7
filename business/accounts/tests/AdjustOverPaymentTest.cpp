// CPlayer::AdjustOverPayment on both back-ends: the new debit/credit and its log entry together,
// a player changed meanwhile, and a log entry the database refuses.

#include "business/accounts/CPlayer.h"
#include "business/accounts/tests/AccountsBook.h"

#include "common/CorbaltError.h"

using namespace Corbalt;
using Testing::Money;

namespace {

class AdjustOverPaymentTest : public Testing::AccountsBook
{
protected:
    void SetUp() override
    {
        AccountsBook::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        player.SetActiveConnection(db());
        player.TakeReadMark(); // as the payouts screen read the debit/credit it adjusts
    }
    QString overPayment(qint32 id)
    {
        return Variant::Text(scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {id}));
    }
    int historyRows() { return count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")); }

    CPlayer player;
    const QDateTime when{QDate(2026, 12, 14), QTime(16, 45, 10)};
};

TEST_P(AdjustOverPaymentTest, StoresTheAmountAndLogsANonZeroAdjustment)
{
    const qint32 ann = addPlayer(QStringLiteral("Ann"), Money("100"));
    ASSERT_TRUE(player.AdjustOverPayment(ann, Money("100"), Money("75"), Money("-25"), QStringLiteral("Player"), when,
                                         QStringLiteral("Paid cash")));
    EXPECT_EQ(overPayment(ann), "75");
    ASSERT_EQ(historyRows(), 1);
    EXPECT_EQ(Variant::Text(scalar(QStringLiteral("SELECT PaymentAmt FROM PaymentHistory"))), "-25");
    EXPECT_EQ(Variant::Text(scalar(QStringLiteral("SELECT Recipient FROM PaymentHistory"))), "Player");
    EXPECT_EQ(Variant::Text(scalar(QStringLiteral("SELECT Comment FROM PaymentHistory"))), "Paid cash");
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaymentDate FROM PaymentHistory")).toDateTime(), when);

    // A reset: the amount typed directly, no adjustment, no entry.
    ASSERT_TRUE(player.AdjustOverPayment(ann, Money("75"), Money("-150"), Currency(), QStringLiteral("Manager"), when,
                                         QString()));
    EXPECT_EQ(overPayment(ann), "-150");
    EXPECT_EQ(historyRows(), 1);
}

TEST_P(AdjustOverPaymentTest, AChangeMeanwhileOrARefusedEntryChangesNothing)
{
    const qint32 ann = addPlayer(QStringLiteral("Ann"), Money("100"));
    // Opened at 90: another clerk's change is reported.
    try {
        player.AdjustOverPayment(ann, Money("90"), Money("65"), Money("-25"), QStringLiteral("Player"), when, QString());
        FAIL() << "the other clerk's amount was overwritten";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CPlayer::kOverPaymentChanged);
        EXPECT_EQ(e.Source(), "Adjust Debit/Credit");
    }
    // A comment longer than its column: the entry fails, and so does the new amount.
    EXPECT_THROW(player.AdjustOverPayment(ann, Money("100"), Money("75"), Money("-25"), QStringLiteral("Player"), when,
                                          QString(1001, u'x')),
                 CorbaltError);
    EXPECT_EQ(overPayment(ann), "100");
    EXPECT_EQ(historyRows(), 0);
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(AdjustOverPaymentTest);
