// The payment ledger read from and written to both back-ends: one transaction, only the touched
// wagers marked for export, and a change another clerk made meanwhile leaves everything as it was.

#include "business/wagerbook/CWagers.h"

#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/DebitCreditPartsOf.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class PaymentLedgerSaveTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        player = book().Player().Alias("Pat").Add();
        const int other = book().Player().Alias("Sam").Add();
        const int game = book().Game().On(book().Day()).Add();
        book().Line().Game(game).Spread("-3.5").Add();
        won = book().Wager().Player(player).Amount("110").Pick(game).Spread(Side::Home).Won("100").Add();
        lost1 = book().Wager().Player(player).Amount("110").Pick(game).Spread(Side::Away).Lost().Add();
        lost2 = book().Wager().Player(player).Amount("50").Pick(game).Spread(Side::Away).Lost().Add();
        others = book().Wager().Player(other).Amount("20").Pick(game).Spread(Side::Away).Lost().Add();
        run("UPDATE Wager SET ExportStatus = 'E'");
        wagers.SetActiveConnection(db());
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    QString text(const QString &sql, const QVariantList &values = {})
    {
        return Variant::Text(Platform::Command(db()).ExecuteScalar(sql, values));
    }
    QString paid(int wager) { return text("SELECT AmtPaid FROM Wager WHERE WagerID = ?", {wager}); }
    QString mark(int wager) { return text("SELECT ExportStatus FROM Wager WHERE WagerID = ?", {wager}); }
    QString overPayment() { return text("SELECT OverPayment FROM Player WHERE PlayerID = ?", {player}); }
    int historyRows() { return text("SELECT COUNT(*) FROM PaymentHistory").toInt(); }
    // A player's payment log in order: kind, recipient, amount, comment.
    QStringList history(int who)
    {
        QStringList rows;
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT PaymentType, Recipient, PaymentAmt, Comment FROM PaymentHistory "
                               "WHERE PlayerID = ? ORDER BY PaymentHistoryID"),
                db(), QVariantList{who});
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << Variant::Text(rs.Value("PaymentType")) + u' ' + Variant::Text(rs.Value("Recipient")) + u' '
                        + StoredMoney(rs.Value("PaymentAmt")).ToString() + u' ' + Variant::Text(rs.Value("Comment"));
        return rows;
    }
    PaymentLedger::Result compute(PaymentLedger::Mode mode, const char *amount = "0")
    {
        loaded = wagers.LoadLedger(player);
        loaded.mode = mode;
        loaded.amount = Money(amount);
        loaded.direction = PaymentLedger::Direction::ToManager; // 100 won against 160 lost
        return PaymentLedger::Compute(loaded);
    }
    QDateTime moment() { return QDateTime(book().Day(), QTime(9, 30)); }

    int player = 0, won = 0, lost1 = 0, lost2 = 0, others = 0;
    PaymentLedger::Input loaded;
    CWagers wagers;
};

TEST_P(PaymentLedgerSaveTest, LoadsOnlyThePlayersOpenWagers)
{
    run("UPDATE Wager SET AmtPaid = WagerAmt WHERE WagerID = ?", {lost2});
    run("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?", {QVariant::fromValue(Money("-12.5")), player});
    const PaymentLedger::Input in = wagers.LoadLedger(player);
    ASSERT_EQ(in.won.size(), 1);
    EXPECT_EQ(in.won[0].wagerID, won);
    EXPECT_EQ(in.won[0].amount, Money("100"));
    ASSERT_EQ(in.lost.size(), 1);
    EXPECT_EQ(in.lost[0].wagerID, lost1);
    EXPECT_EQ(in.lost[0].amount, Money("110"));
    EXPECT_EQ(in.overPayment, Money("-12.5"));
}

TEST_P(PaymentLedgerSaveTest, APaymentOffsetsSpreadsAndLogsInOneGo)
{
    const PaymentLedger::Result r = compute(PaymentLedger::Mode::Save, "40");
    ASSERT_TRUE(r.refusal.isEmpty());
    ASSERT_TRUE(wagers.SaveLedger(player, loaded.overPayment, r, moment(), QStringLiteral("O'Brien's cash")));
    EXPECT_EQ(paid(won), "100");
    EXPECT_EQ(paid(lost1), "110");
    EXPECT_EQ(paid(lost2), "30");
    for (int w : {won, lost1, lost2}) {
        EXPECT_EQ(mark(w), "R");
        EXPECT_TRUE(Variant::IsNull(Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT ExportDate FROM Wager WHERE WagerID = ?"), QVariantList{w})));
    }
    EXPECT_EQ(mark(others), "E");
    EXPECT_EQ(overPayment(), "0");
    ASSERT_EQ(historyRows(), 1);
    EXPECT_EQ(text("SELECT Recipient FROM PaymentHistory"), "Manager");
    EXPECT_EQ(text("SELECT PaymentAmt FROM PaymentHistory"), "40");
    EXPECT_EQ(text("SELECT Comment FROM PaymentHistory"), "O'Brien's cash");
}

// A win paid 80 beyond its 20: the 80 moves to his debit, and the auto adjust sets 50 of it against
// his open loss with his open win; each change of the debit/credit has its row, and they add up to it.
TEST_P(PaymentLedgerSaveTest, AnAutoAdjustLogsTheNettingOfAMovedExcess)
{
    const int game = book().Game().On(book().Day()).Add();
    book().Line().Game(game).Add();
    const int overpaid =
        book().Wager().Player(player).Amount("22").Pick(game).Spread(Side::Home).Won("20").Paid("100").Add();
    run("UPDATE Wager SET AmtPaid = WagerAmt WHERE WagerID = ?", {lost1});
    const PaymentLedger::Result r = compute(PaymentLedger::Mode::AutoAdjust);
    ASSERT_TRUE(r.refusal.isEmpty());
    ASSERT_TRUE(wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString()));
    EXPECT_EQ(paid(overpaid), "20");
    EXPECT_EQ(paid(won), "100");
    EXPECT_EQ(paid(lost2), "50");
    EXPECT_EQ(overPayment(), "30");
    EXPECT_EQ(history(player),
              QStringList({QStringLiteral("M Player 80 Wager %1: paid 80.00 more than it owes, moved to debit/credit")
                               .arg(overpaid),
                           "N Manager 50 Auto adjust: 50.00 of the debit/credit netted against open wagers"}));    EXPECT_EQ(DebitCreditPartsOf(db(), player), QStringLiteral("M 80, N -50"));
}

// A typed payment beyond what the player owes leaves the rest in his debit/credit, kept as such.
TEST_P(PaymentLedgerSaveTest, APaymentBeyondTheBalanceDueIsKeptAsSuch)
{
    const PaymentLedger::Result r = [&] {
        loaded = wagers.LoadLedger(player);
        loaded.amount = Money("100"); // he owes 60: 160 lost against 100 won
        loaded.direction = PaymentLedger::Direction::ToManager;
        loaded.allowOverPayments = true;
        return PaymentLedger::Compute(loaded);
    }();
    ASSERT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    ASSERT_TRUE(wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString()));
    EXPECT_EQ(overPayment(), "-40");
    EXPECT_EQ(DebitCreditPartsOf(db(), player), QStringLiteral("O -40"));
}

TEST_P(PaymentLedgerSaveTest, PaidInFullMarksOnlyTheRowsItSettles)
{
    run("UPDATE Wager SET AmtPaid = ? WHERE WagerID = ?", {QVariant::fromValue(Money("110")), lost1});
    const PaymentLedger::Result r = compute(PaymentLedger::Mode::LossesPaidInFull);
    ASSERT_TRUE(wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString()));
    EXPECT_EQ(paid(lost2), "50");
    EXPECT_EQ(mark(lost2), "R");
    EXPECT_EQ(mark(lost1), "E"); // already settled: not written
    EXPECT_EQ(mark(won), "E");
    EXPECT_TRUE(paid(won).isEmpty());
    // The 50 the player handed over is a payment like a typed one.
    ASSERT_EQ(historyRows(), 1);
    EXPECT_EQ(text("SELECT Recipient FROM PaymentHistory"), "Manager");
    EXPECT_EQ(text("SELECT PaymentAmt FROM PaymentHistory"), "50");
    EXPECT_EQ(text("SELECT Comment FROM PaymentHistory"), "Losses paid in full");
}

// A change another clerk made between loading and saving, at a wager or at the debit/credit
// written after the wagers: either way nothing of the payment is stored.
TEST_P(PaymentLedgerSaveTest, AChangeMadeMeanwhileLeavesEverythingAsItWas)
{
    const struct
    {
        const char *sql;
        bool onPlayer;
    } changes[] = {{"UPDATE Wager SET AmtPaid = ? WHERE WagerID = ?", false},
                   {"UPDATE Wager SET WagerAmt = ? WHERE WagerID = ?", false},
                   {"UPDATE Player SET OverPayment = ? WHERE PlayerID = ?", true}};
    for (const auto &change : changes) {
        SCOPED_TRACE(change.sql);
        const PaymentLedger::Result r = compute(PaymentLedger::Mode::Save, "40");
        run(QString::fromLatin1(change.sql), {QVariant::fromValue(Money("5")), change.onPlayer ? player : lost2});
        const QString before = paid(lost2);
        try {
            wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString());
            ADD_FAILURE() << "the save overwrote the change";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), CWagers::kPaymentChanged) << e.Description().toStdString();
            EXPECT_EQ(e.Source(), "Save Payment");
        }
        EXPECT_TRUE(paid(won).isEmpty());
        EXPECT_TRUE(paid(lost1).isEmpty());
        EXPECT_EQ(paid(lost2), before);
        EXPECT_EQ(mark(won), "E");
        EXPECT_EQ(historyRows(), 0);
        run("UPDATE Wager SET AmtPaid = NULL, WagerAmt = ? WHERE WagerID = ?", {QVariant::fromValue(Money("50")), lost2});
        run("UPDATE Player SET OverPayment = NULL WHERE PlayerID = ?", {player});
    }
}

// A netting paid-in-full command was shown its figures and the clerk said Yes; before the write
// the player's wagers or debit/credit move. The write finds out inside its transaction and
// writes nothing, even where the rows it writes still hold what was read.
TEST_P(PaymentLedgerSaveTest, ANettingCommandWritesNothingWhenItsFiguresMovedAfterTheQuestion)
{
    const struct
    {
        const char *name;
        std::function<void()> meanwhile;
    } cases[] = {
        {"another win graded for him",
         [this] {
             const int g = book().Game().On(book().Day()).Add();
             book().Line().Game(g).Spread("-3.5").Add();
             book().Wager().Player(player).Amount("110").Pick(g).Spread(Side::Home).Won("100").Add();
         }},
        {"his debit changed by another clerk",
         [this] { run("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?", {QVariant::fromValue(Money("70")), player}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?", {QVariant::fromValue(Money("30")), player});
        const PaymentLedger::Result r = compute(PaymentLedger::Mode::WinsPaidInFull);
        ASSERT_FALSE(PaymentLedger::PaidInFullQuestion(loaded.mode, r).isEmpty());
        const int rowsBefore = historyRows();
        c.meanwhile();
        const QString debit = overPayment();
        try {
            wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString(), &loaded);
            ADD_FAILURE() << "written on figures the clerk was not shown";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), CWagers::kPaymentChanged);
            EXPECT_TRUE(e.Description().contains("changed after the figures were shown")) << e.Description().toStdString();
        }
        EXPECT_TRUE(paid(won).isEmpty());
        EXPECT_EQ(overPayment(), debit);
        EXPECT_EQ(historyRows(), rowsBefore);
    }
    // Unmoved, the same command goes through: 30 netted, 70 handed.
    run("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?", {QVariant::fromValue(Money("30")), player});
    const PaymentLedger::Result r = compute(PaymentLedger::Mode::WinsPaidInFull);
    ASSERT_TRUE(wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString(), &loaded));
    EXPECT_EQ(paid(won), "100");
    EXPECT_EQ(overPayment(), "0");
}

TEST_P(PaymentLedgerSaveTest, ARefusedPaymentWritesNothing)
{
    const PaymentLedger::Result r = compute(PaymentLedger::Mode::Save, "500");
    ASSERT_FALSE(r.refusal.isEmpty());
    EXPECT_THROW(wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString()), CorbaltError);
    EXPECT_EQ(mark(won), "E");
    EXPECT_EQ(historyRows(), 0);
}

// The clerk settles a lost wager; before the write a grading run makes it No Action (its game
// was called off). The payment must not land on a wager no balance counts.
TEST_P(PaymentLedgerSaveTest, APaymentOnAWagerTheRunMadeNoActionMeanwhileIsRefused)
{
    const QDate next = book().Day().addDays(1);
    const int off = book().Game().On(next).Postponed().Add();
    book().Line().Game(off).Spread("-3.5").Add();
    const int voided = book().Wager().Player(player).Amount("110").Pick(off).Spread(Side::Away).Lost().Add();
    const PaymentLedger::Result r = compute(PaymentLedger::Mode::LossesPaidInFull);
    ASSERT_EQ(r.wagers.size(), 3);

    ASSERT_TRUE(wagers.UpdateResults(book().DefaultSeason(), next.toString("M/d/yyyy"), 0));
    ASSERT_EQ(text("SELECT WagerResultID FROM Wager WHERE WagerID = ?", {voided}).toInt(), SmallBookKeys::kNoAction);
    try {
        wagers.SaveLedger(player, loaded.overPayment, r, moment(), QString());
        ADD_FAILURE() << "the payment landed on a No Action wager";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CWagers::kPaymentChanged);
        EXPECT_TRUE(e.Description().contains(QString::number(voided))) << e.Description().toStdString();
    }
    for (int w : {lost1, lost2, voided})
        EXPECT_TRUE(paid(w).isEmpty());
    EXPECT_EQ(historyRows(), 0);
}

// Won and paid 100, regraded lost (the 100 moves to his debit), regraded won: paying the wins in
// full nets the debit, so he is not paid twice. The balance due comes from the book's own view.
TEST_P(PaymentLedgerSaveTest, WinsPaidInFullAfterARegradeAreNotPaidTwice)
{
    const int ann = book().Player().Alias("Ann").Add();
    const int g = book().Game().On(book().Day().addDays(1)).Add();
    book().Line().Game(g).Spread("-3.5").Add();
    const int w = book().Wager().Player(ann).Amount("110").Pick(g).Spread(Side::Away).Add();
    const QString day = book().Day().addDays(1).toString("M/d/yyyy");
    const auto grade = [&](int away, int home) {
        run("UPDATE Schedule SET AwayScore = ?, HomeScore = ? WHERE ScheduleID = ?", {away, home, g});
        ASSERT_TRUE(wagers.UpdateResults(book().DefaultSeason(), day, 0));
    };
    const QString due = backend() == Platform::Backend::SQLite ? QStringLiteral("Balance Due")
                                                               : QStringLiteral("balance due");
    const auto balance = [&] {
        return text(QStringLiteral("SELECT \"%1\" FROM vPlayerBalance WHERE PlayerID = ?").arg(due), {ann});
    };
    const auto winsPaidInFull = [&] {
        PaymentLedger::Input in = wagers.LoadLedger(ann);
        in.mode = PaymentLedger::Mode::WinsPaidInFull;
        ASSERT_TRUE(wagers.SaveLedger(ann, in.overPayment, PaymentLedger::Compute(in), moment(), QString()));
    };

    grade(20, 21); // +3.5 covers: won 100
    winsPaidInFull();
    EXPECT_EQ(paid(w), "100");
    grade(10, 30); // lost: the 100 handed over is now owed back
    EXPECT_EQ(text("SELECT OverPayment FROM Player WHERE PlayerID = ?", {ann}), "100");
    EXPECT_EQ(Currency::FromText(balance()), Money("-210"));
    EXPECT_EQ(DebitCreditPartsOf(db(), ann), QStringLiteral("M 100"));
    grade(20, 21); // won again
    EXPECT_EQ(Currency::FromText(balance()), Money("0"));
    winsPaidInFull();

    EXPECT_EQ(paid(w), "100");
    EXPECT_EQ(Currency::FromText(balance()), Money("0"));
    EXPECT_EQ(text("SELECT OverPayment FROM Player WHERE PlayerID = ?", {ann}), "0");
    EXPECT_EQ(DebitCreditPartsOf(db(), ann), QString()) << "back at zero, it is made of nothing";
    // The first payout (cash), the regrade's move and the netting, the last two of their own kinds
    // and unsigned; the second command hands nothing over.
    EXPECT_EQ(history(ann),
              QStringList({QStringLiteral("P Player 100 Wins paid in full"),
                           QStringLiteral("M Player 100 Wager %1 regraded: paid 100.00 moved to debit/credit").arg(w),
                           QStringLiteral("N Manager 100 Wins paid in full: 100.00 of the debit/credit netted against them")}));
}

// A loss paid 48.40 that now owes 26.40 (as a regrade of an older book left it) and a lost straight
// of 11: losses paid in full settle the first at what it owes, its 22.00 moved to the debit/credit
// with a row, and net 11 of that against the straight. The book still owes the player 11.
TEST_P(PaymentLedgerSaveTest, LossesPaidInFullMoveWhatAWagerWasPaidBeyondWhatItOwes)
{
    const int kim = book().Player().Alias("Kim").Add();
    const int g = book().Game().On(book().Day()).Add();
    book().Line().Game(g).Spread("-3.5").Add();
    const int overpaid = book().Wager().Player(kim).Amount("26.40").Pick(g).Spread(Side::Away).Lost().Paid("48.40").Add();
    const int straight = book().Wager().Player(kim).Amount("11").Pick(g).Spread(Side::Away).Lost().Add();
    const QString due = backend() == Platform::Backend::SQLite ? QStringLiteral("Balance Due")
                                                               : QStringLiteral("balance due");
    const auto balance = [&] {
        return Currency::FromText(text(QStringLiteral("SELECT \"%1\" FROM vPlayerBalance WHERE PlayerID = ?").arg(due), {kim}));
    };
    EXPECT_EQ(balance(), Money("11"));

    PaymentLedger::Input in = wagers.LoadLedger(kim);
    in.mode = PaymentLedger::Mode::LossesPaidInFull;
    const PaymentLedger::Result r = PaymentLedger::Compute(in);
    EXPECT_TRUE(PaymentLedger::PaidInFullQuestion(in.mode, r)
                    .startsWith(QStringLiteral("Wager %1 was paid 22.00 more than it owes").arg(overpaid)));
    ASSERT_TRUE(wagers.SaveLedger(kim, in.overPayment, r, moment(), QString(), &in));

    EXPECT_EQ(Currency::FromText(paid(overpaid)), Money("26.40"));
    EXPECT_EQ(Currency::FromText(paid(straight)), Money("11"));
    EXPECT_EQ(Currency::FromText(text("SELECT OverPayment FROM Player WHERE PlayerID = ?", {kim})), Money("-11"));
    EXPECT_EQ(balance(), Money("11"));
    EXPECT_EQ(history(kim), QStringList({QStringLiteral("M Manager 22 Wager %1: paid 22.00 more than it owes, moved to "
                                                "debit/credit")
                                     .arg(overpaid),
                                 QStringLiteral("N Player 11 Losses paid in full: 11.00 of the debit/credit netted "
                                                "against them")}));    EXPECT_EQ(DebitCreditPartsOf(db(), kim), QStringLiteral("M -22, N 11"));
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(PaymentLedgerSaveTest);
