// CWagers::SavePayment on both back-ends: the paid amount with its export mark and its log entry
// in one transaction, and a payment another user saved meanwhile.

#include "business/wagerbook/CWagers.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class WagerPaymentTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        player = book().Player().Alias("Pat").Add();
        const int game = book().Game().On(book().Day()).Add();
        book().Line().Game(game).Spread("-3.5").Add();
        wager = book().Wager().Player(player).Amount("110").Pick(game).Spread(Side::Home).Won("100").Add();
        Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET ExportStatus = 'E' WHERE WagerID = ?"),
                                        QVariantList{wager});
        wagers.SetActiveConnection(db());
    }
    QVariant scalar(const QString &sql, const Platform::Connection &on)
    {
        return Platform::Command(on).ExecuteScalar(sql, QVariantList{wager});
    }
    QString paid(const Platform::Connection &on)
    {
        return Variant::Text(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), on));
    }
    int historyRows() { return Variant::Text(Platform::Command(db()).ExecuteScalar("SELECT COUNT(*) FROM PaymentHistory")).toInt(); }
    CWagers::PaymentHistoryEntry entry(const char *amount)
    {
        return {player, QStringLiteral("Player"), Money(amount), QDateTime(book().Day(), QTime(9, 30))};
    }

    int player = 0;
    int wager = 0;
    CWagers wagers;
};

TEST_P(WagerPaymentTest, StoresThePaidAmountMarksTheWagerAndLogsTheEntry)
{
    ASSERT_TRUE(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("50.25"), entry("50.25")));
    EXPECT_EQ(paid(db()), "50.25");
    EXPECT_EQ(Variant::Text(scalar("SELECT ExportStatus FROM Wager WHERE WagerID = ?", db())), "R");
    EXPECT_TRUE(Variant::IsNull(scalar("SELECT ExportDate FROM Wager WHERE WagerID = ?", db())));
    ASSERT_EQ(historyRows(), 1);
    EXPECT_EQ(Variant::Text(Platform::Command(db()).ExecuteScalar("SELECT PaymentAmt FROM PaymentHistory")), "50.25");
    EXPECT_EQ(Variant::Text(Platform::Command(db()).ExecuteScalar("SELECT Recipient FROM PaymentHistory")), "Player");

    // The next payment starts from what is stored now; no entry when none is given.
    ASSERT_TRUE(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("100"), std::nullopt));
    EXPECT_EQ(paid(db()), "100");
    EXPECT_EQ(historyRows(), 1);
}

TEST_P(WagerPaymentTest, APaymentSavedMeanwhileIsReportedNotOverwritten)
{
    Platform::Connection other = backend() == Platform::Backend::SQLite
        ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    CWagers first;
    first.SetActiveConnection(other);
    // Both windows loaded nothing paid; the first clerk saves 40.
    const CWagers::PaymentBasis loaded = wagers.LoadPayment(wager);
    ASSERT_TRUE(first.SavePayment(wager, first.LoadPayment(wager), Money("40"), entry("40")));
    try {
        wagers.SavePayment(wager, loaded, Money("100"), entry("100"));
        FAIL() << "the second save overwrote the first";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CWagers::kPaymentChanged);
        EXPECT_EQ(e.Source(), "Save Payment");
    }
    EXPECT_EQ(paid(db()), "40");
    EXPECT_EQ(historyRows(), 1);
}

TEST_P(WagerPaymentTest, AFailedLogEntryLeavesTheWagerAsItWas)
{
    CWagers::PaymentHistoryEntry unknownPlayer = entry("60");
    unknownPlayer.playerID = player + 1000; // no such player: the database refuses the entry
    EXPECT_THROW(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("60"), unknownPlayer), CorbaltError);
    EXPECT_TRUE(paid(db()).isEmpty());
    EXPECT_EQ(Variant::Text(scalar("SELECT ExportStatus FROM Wager WHERE WagerID = ?", db())), "E");
    EXPECT_EQ(historyRows(), 0);
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(WagerPaymentTest);
