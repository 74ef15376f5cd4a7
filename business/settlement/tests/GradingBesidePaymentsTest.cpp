// The grading run and Paid In Full on two computers at the same instant. A won wager whose game's
// score was corrected (its pick lost) is regraded while the clerk pays the player's wins: both hold
// the player before his wagers, so neither waits on the other in a circle, and the run never meets
// a wager paid under it. The wager ends Lost with what was paid on it moved to the debit/credit, or
// the payment is refused as changed since its figures were shown; never paid and left Won.

#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/PaymentLedger.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/HeldRows.h"
#include "testing/SmallBook.h"

#include <memory>

namespace Corbalt::Testing {
namespace {

class GradingBesidePaymentsTest : public BackendTest
{
protected:
    // A straight of 110 on the away side at +3.5 stored Won (pays 100), its game since scored 10 to
    // 30: the next run grades it Lost.
    int wonThenLost()
    {
        const int game = book().Game().Season(season).Score(10, 30).Add();
        book().Line().Game(game).Add();
        return book()
            .Wager()
            .Player(player)
            .Amount(QStringLiteral("110"))
            .Pick(game)
            .Spread(Side::Away, QStringLiteral("+3.5"))
            .Won(QStringLiteral("100"))
            .Add();
    }

    // Paid In Full of the player's wins as the payouts screen makes it, on `on` (any thread).
    PreparedSave paidInFull(const Platform::Connection &on)
    {
        auto ledger = std::make_shared<CWagers>();
        ledger->SetActiveConnection(on);
        auto shown = std::make_shared<PaymentLedger::Input>(ledger->LoadLedger(player));
        shown->mode = PaymentLedger::Mode::WinsPaidInFull;
        return [ledger, shown, player = player, when = paidAt] {
            const PaymentLedger::Result writes = PaymentLedger::Compute(*shown);
            return ledger->SaveLedger(player, shown->overPayment, writes, when, QString(), shown.get())
                ? QString()
                : QStringLiteral("not saved");
        };
    }
    // The run over the day, on `on` (any thread): empty when it graded every wager, else what it listed.
    PreparedSave grading(const Platform::Connection &on)
    {
        auto run = std::make_shared<CWagers>();
        run->SetActiveConnection(on);
        run->SetSilent(true);
        return [run, season = season, day = day] {
            run->UpdateResults(season, day, 0);
            return run->GradingErrors().join(u';');
        };
    }

    QVariant stored(const char *column, int wager)
    {
        return Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT %1 FROM Wager WHERE WagerID = ?").arg(QString::fromLatin1(column)), QVariantList{wager});
    }
    // The wager graded Lost and, when the payment went through, its 100 moved off it.
    void expectLostAndNotPaid(int wager)
    {
        EXPECT_EQ(stored("WagerResultID", wager).toInt(), SmallBookKeys::kLost);
        EXPECT_TRUE(Variant::IsNull(stored("AmtPaid", wager))) << Variant::Text(stored("AmtPaid", wager)).toStdString();
    }

    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        player = book().Player().Add();
        season = book().DefaultSeason();
        day = book().Day().toString(QStringLiteral("M/d/yyyy"));
        paidAt = QDateTime(book().Day(), QTime(22, 0));
    }

    int player = 0, season = 0;
    QString day;
    QDateTime paidAt;
};

// The other computer's Paid In Full holds the player and has paid the wager, not yet committed,
// when the run begins: the run waits for the player and grades the wager as paid.
TEST_P(GradingBesidePaymentsTest, ARunWaitsForAPaymentUnderWayAndRegradesWhatItPaid)
{
    const int wager = wonThenLost();
    const HeldOutcome outcome = WriteWhileHeld(
        otherConnection(), [&](const Platform::Connection &held) { EXPECT_EQ(paidInFull(held)(), QString()); },
        connectionOpener(), [&](const Platform::Connection &on) { return grading(on); });
    EXPECT_EQ(outcome.refusal, QString());
    if (backend() == Platform::Backend::PostgreSQL) {
        EXPECT_TRUE(outcome.waited);
    }
    expectLostAndNotPaid(wager);
    const QVariant moved = Platform::Command(db()).ExecuteScalar(
        QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = 'M'"), QVariantList{player});
    EXPECT_EQ(moved.toInt(), 1);
}

// Both pressed together, round after round: no deadlock, no wager left to the run's fallback, and
// the payment either lands before the run (which moves it) or is refused in the ledger's words.
TEST_P(GradingBesidePaymentsTest, PaidInFullAndTheRunTogetherNeverDeadlock)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const int wager = wonThenLost();
        const QStringList refusals =
            WriteAtOnce(2, connectionOpener(), [&](int clerk, const Platform::Connection &on) {
                return clerk == 0 ? paidInFull(on) : grading(on);
            });
        ASSERT_EQ(refusals.size(), 2);
        EXPECT_TRUE(refusals[0].isEmpty() || refusals[0].contains(QStringLiteral("changed after the figures were shown")))
            << refusals[0].toStdString();
        EXPECT_EQ(refusals[1], QString());
        expectLostAndNotPaid(wager);
    }
}

CORBALT_INSTANTIATE_BACKENDS(GradingBesidePaymentsTest);

} // namespace
} // namespace Corbalt::Testing
