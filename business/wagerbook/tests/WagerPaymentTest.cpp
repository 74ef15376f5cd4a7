// CWagers::SavePayment on both back-ends: the paid amount with its export mark and the cash that
// changed hands in one transaction, and a payment another user saved meanwhile.

#include "business/wagerbook/CWagers.h"

#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

// Seeds one won wager of 110 that wins 100, unpaid and already marked as exported, for a single
// player. The tests take a basis from LoadPayment, hand it back to SavePayment with the new total,
// and then read the Wager and PaymentHistory rows with plain SQL, so the result is checked in the
// tables and not through CWagers. The helpers bind the keys that SetUp stores, so they mean
// nothing before it has run.
class WagerPaymentTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that method, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        player = book().Player().Alias("Pat").Add();
        const int game = book().Game().On(book().Day()).Add();
        book().Line().Game(game).Spread("-3.5").Add();
        wager = book().Wager().Player(player).Amount("110").Pick(game).Spread(Side::Home).Won("100").Add();
        // Starting from 'E' makes both outcomes visible: a saved payment must turn it to 'R', and
        // a failed one must leave it.
        Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET ExportStatus = 'E' WHERE WagerID = ?"),
                                        QVariantList{wager});
        wagers.SetActiveConnection(db());
    }
    // Binds the wager's key as the only value, so the statement needs exactly one placeholder.
    QVariant scalar(const QString &sql, const Platform::Connection &on)
    {
        return Platform::Command(on).ExecuteScalar(sql, QVariantList{wager});
    }
    // An unpaid wager's NULL comes back as empty text, distinct from a paid amount of 0.
    QString paid(const Platform::Connection &on)
    {
        return Variant::Text(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), on));
    }
    // Counts the rows of every player, so an entry logged for the wrong one shows too.
    int historyRows() { return Variant::Text(Platform::Command(db()).ExecuteScalar("SELECT COUNT(*) FROM PaymentHistory")).toInt(); }
    QDateTime when() { return QDateTime(book().Day(), QTime(9, 30)); }
    // The log: "recipient amount comment" per row, oldest first.
    QStringList history()
    {
        QStringList rows;
        Platform::Recordset rst;
        rst.Open(QStringLiteral("SELECT Recipient, PaymentAmt, Comment, PaymentType FROM PaymentHistory "
                                "WHERE PlayerID = ? ORDER BY PaymentHistoryID"),
                 db(), QVariantList{player});
        // Each text begins with the payment type, as in "P Player 50.25 Wager ...".
        for (; !rst.IsEOF(); rst.MoveNext())
            rows << QStringList{Variant::Text(rst.Value("PaymentType")), Variant::Text(rst.Value("Recipient")),
                                Variant::Text(rst.Value("PaymentAmt")), Variant::Text(rst.Value("Comment"))}
                        .join(u' ');
        return rows;
    }

    int player = 0;
    int wager = 0;
    CWagers wagers;
};

TEST_P(WagerPaymentTest, StoresThePaidAmountMarksTheWagerAndLogsTheCashThatChangedHands)
{
    // The amount is the new total, not an addition: 50.25 followed by 100 logs 49.75.
    ASSERT_TRUE(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("50.25"), when()));
    EXPECT_EQ(paid(db()), "50.25");
    EXPECT_EQ(Variant::Text(scalar("SELECT ExportStatus FROM Wager WHERE WagerID = ?", db())), "R");
    EXPECT_TRUE(Variant::IsNull(scalar("SELECT ExportDate FROM Wager WHERE WagerID = ?", db())));

    // Each save logs the change from what is stored: more paid to the player, less paid back by
    // him, the same nothing.
    ASSERT_TRUE(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("100"), when()));
    // 100 against a stored 100 is no change, so four saves leave three log rows.
    ASSERT_TRUE(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("100"), when()));
    // 90 - 100 = -10: the sign goes into the recipient, Manager, and the logged amount stays a
    // positive 10.
    ASSERT_TRUE(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("90"), when()));
    EXPECT_EQ(paid(db()), "90");
    const QString w = QString::number(wager);
    EXPECT_EQ(history(), QStringList({"P Player 50.25 Wager " + w + ": 50.25 paid, 50.25 now paid in all",
                                      "P Player 49.75 Wager " + w + ": 49.75 paid, 100.00 now paid in all",
                                      "P Manager 10 Wager " + w + ": 10.00 paid back, 90.00 now paid in all"}));
}

TEST_P(WagerPaymentTest, APaymentSavedMeanwhileIsReportedNotOverwritten)
{
    // A second connection to the same database stands for the other user.
    Platform::Connection other = backend() == Platform::Backend::SQLite
        ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
        : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    CWagers first;
    first.SetActiveConnection(other);
    // Both windows loaded nothing paid; the first clerk saves 40.
    const CWagers::PaymentBasis loaded = wagers.LoadPayment(wager);
    // The basis above must be loaded before this save; taken afterwards it would already hold the
    // 40 and no conflict would arise.
    ASSERT_TRUE(first.SavePayment(wager, first.LoadPayment(wager), Money("40"), when()));
    try {
        wagers.SavePayment(wager, loaded, Money("100"), when());
        FAIL() << "the second save overwrote the first";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CWagers::kPaymentChanged);
        EXPECT_EQ(e.Source(), "Save Payment");
    }
    EXPECT_EQ(paid(db()), "40");
    EXPECT_EQ(historyRows(), 1);
}

TEST_P(WagerPaymentTest, AWagerGivenToAnotherPlayerMeanwhileIsReported)
{
    const int other = book().Player().Alias("Other").Add();
    const CWagers::PaymentBasis loaded = wagers.LoadPayment(wager);
    // Only the player changes and the paid amount stays empty, so comparing amounts alone would
    // not notice it.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET PlayerID = ? WHERE WagerID = ?"),
                                    QVariantList{other, wager});
    try {
        wagers.SavePayment(wager, loaded, Money("100"), when());
        FAIL() << "the payment was logged for a player the wager no longer has";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CWagers::kPaymentChanged);
    }
    EXPECT_TRUE(paid(db()).isEmpty());
    EXPECT_EQ(historyRows(), 0);
}

TEST_P(WagerPaymentTest, AFailedLogEntryLeavesTheWagerAsItWas)
{
    // An invalid moment: the log refuses the entry after the wager's row was written.
    EXPECT_THROW(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money("60"), QDateTime()), CorbaltError);
    // The amount and the mark were written before the log refused, so both must be rolled back
    // with it.
    EXPECT_TRUE(paid(db()).isEmpty());
    EXPECT_EQ(Variant::Text(scalar("SELECT ExportStatus FROM Wager WHERE WagerID = ?", db())), "E");
    EXPECT_EQ(historyRows(), 0);
}

} // namespace

// Parameterized tests run only once instantiated, here for the back-ends.
CORBALT_INSTANTIATE_BACKENDS(WagerPaymentTest);
