// A restore on the manager's computer to the first day's point, older than every custom bet,
// season and player of the book: the clerk's wager and payment, typed on screens read before it,
// are told of the restore, before any other check of their saves says something else.

#include "business/datacore/WriteGuard.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "business/wagerbook/PaymentLedger.h"
#include "dbtools/backup/tests/MaintainedBook.h"
#include "platform/recordset/Command.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Corbalt;
using namespace Corbalt::Testing;

class RestoredScreen : public MaintainedBookTest
{
protected:
    // The save's refusal: a CorbaltError of the guard telling of the restore.
    static void expectToldOfTheRestore(const std::function<void()> &save)
    {
        try {
            save();
            ADD_FAILURE() << "the save was not refused";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), WriteGuard::kWriteRefused) << e.Description().toStdString();
            EXPECT_EQ(e.Description(), WriteGuard::RestoredText());
        }
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
};

TEST_P(RestoredScreen, AWagerAndAPaymentOfScreensReadBeforeARestoreToTheFirstDayHearOfTheRestore)
{
    Platform::Connection live = book->link->Connection();
    const Backup::RestorePoint firstDay =
        service().Backup({QDateTime(QDate(2026, 12, 1), QTime(8, 0)), QStringLiteral("the first day")});

    // The weeks since: a season, a game with its line, the straight bet, a player with a won wager.
    SmallBook since(live);
    const int game = since.Game().Teams(QStringLiteral("Bears"), QStringLiteral("Lions")).At(QStringLiteral("01:00 PM")).Add();
    since.Line().Game(game).Spread(QStringLiteral("-3.5")).Add();
    const int season = since.DefaultSeason();
    const int straight = since.StraightBet();
    const int pat = since.Player().Alias(QStringLiteral("Pat")).Add();
    since.Wager().Player(pat).Amount("110").Pick(game).Spread(Side::Home).Won("100").Add();
    const int away = Platform::Command(live)
                         .ExecuteScalar(QStringLiteral("SELECT AwayTeamID FROM Schedule WHERE ScheduleID = ?"),
                                        QVariantList{game})
                         .toInt();

    // The clerk's computer: a wager typed on the wager screen, the payouts screen showing Pat.
    Platform::Connection clerk = book->OtherSession();
    const QString day = QStringLiteral("12/14/2026");
    CWagers entry;
    entry.SetActiveConnection(clerk);
    ASSERT_TRUE(entry.AddNew(season, day));
    CWager *wager = entry.Item(1);
    ASSERT_NE(wager, nullptr);
    wager->Fields().Item(QStringLiteral("PlayerID"))->SetValue(QString::number(pat));
    wager->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(QString::number(straight));
    wager->SetCustomBetID(straight);
    wager->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("50"));
    wager->SetPlayerAlias(QStringLiteral("Pat"));
    bool picked = false;
    for (auto &pick : wager->Picks()) {
        if (pick->Number(QStringLiteral("ScheduleID")) != game || picked)
            continue;
        pick->Fields().Item(QStringLiteral("LineTeamID"))->SetValue(QString::number(away));
        pick->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("+3.5"));
        pick->Fields().Item(QStringLiteral("LineVigAmt"))->SetValue(QStringLiteral("-110"));
        picked = true;
    }
    ASSERT_TRUE(picked);
    CWagers payouts;
    payouts.SetActiveConnection(clerk);
    payouts.GetWagers(0, WagerSearchType::SummaryGrid, 0, QString(), pat, 0, -99);
    PaymentLedger::Input shown = payouts.LoadLedger(pat);
    ASSERT_EQ(shown.won.size(), 1);

    // The manager restores the first day's point.
    service().Restore(firstDay, {QDateTime(QDate(2026, 12, 14), QTime(9, 5)), QString()});
    live = book->link->Connection(); // the manager's own, opened again after the restore
    ASSERT_EQ(Platform::Command(live).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM CustomBet")).toInt(), 0)
        << "the point is older than the custom bets";

    // Not "Could not determine number of teams for bet type.", nor a balance changed by another
    // user: the restore.
    expectToldOfTheRestore([&] { entry.Save(season, day); });
    expectToldOfTheRestore([&] { payouts.LoadLedger(pat); });
    shown.mode = PaymentLedger::Mode::WinsPaidInFull;
    shown.direction = PaymentLedger::Direction::ToPlayer;
    expectToldOfTheRestore([&] {
        payouts.SaveLedger(pat, shown.overPayment, PaymentLedger::Compute(shown), QDateTime(QDate(2026, 12, 14), QTime(9, 6)),
                           QString(), &shown);
    });
    EXPECT_EQ(Platform::Command(live).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager")).toInt(), 0);
    EXPECT_EQ(Platform::Command(live).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")).toInt(), 0);
    clerk.Close();
}

CORBALT_INSTANTIATE_BACKENDS(RestoredScreen);

} // namespace
