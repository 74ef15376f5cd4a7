// CWagers' deletes on both back-ends: the listed wagers with their picks, all or none, and the
// money paid on a deleted wager kept in its player's debit/credit.

#include "business/wagerbook/CWagers.h"

#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/DebitCreditPartsOf.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <initializer_list>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

// Gives the tests one player and one game, the home side at -3.5, and reads the Wager, Picks,
// Player and PaymentHistory tables directly, so that what a delete did is judged by the stored
// rows and not by what CWagers holds in memory.
class DeleteWagersTest : public BackendTest
{
protected:
    void ensureGame()
    {
        // The game key doubles as the "already made" flag: the first wager of a test creates the
        // player, game and line, and later ones share them. That is why several wagers of one test
        // add up in a single player's debit/credit.
        if (game == 0) {
            player = book().Player().Alias("Pat").Add();
            game = book().Game().On(book().Day()).Add();
            book().Line().Game(game).Spread("-3.5").Add();
        }
    }
    int wager()
    {
        // Stored without a result or a payment, so deleting it has no paid amount to move.
        ensureGame();
        return book().Wager().Player(player).Amount("10").Pick(game).Spread(Side::Home).Add();
    }
    QList<int> column(const QString &sql)
    {
        QList<int> ids;
        QSqlQuery query(db().database());
        // A failed statement is recorded as a test failure and gives an empty list. Keys come in
        // the statement's own order, so a caller expecting more than one needs an ORDER BY.
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        while (query.next())
            ids << query.value(0).toInt();
        return ids;
    }
    // A graded wager of the player with `paid` recorded on it ("" none).
    int graded(bool won, const char *paid)
    {
        ensureGame();
        // The side follows the wanted result: a won wager is on the home side, a lost one on the
        // away side.
        auto row = book().Wager().Player(player).Amount("110").Pick(game).Spread(won ? Side::Home : Side::Away);
        won ? row.Won("100") : row.Lost();
        // An empty text skips the payment altogether instead of recording a payment of zero.
        if (*paid)
            row.Paid(paid);
        return row.Add();
    }
    Currency overPayment()
    {
        // Needs a wager made first: until ensureGame has run, player is 0 and the query has no
        // player of the test to find.
        return StoredMoney(Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), QVariantList{player}));
    }
    // The payment log: recipient, amount, kind and comment of each row.
    QStringList history()
    {
        QStringList rows;
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT Recipient, PaymentAmt, PaymentType, Comment FROM PaymentHistory "
                               "ORDER BY PaymentHistoryID"),
                db());
        // Each row becomes one line, for example "Manager 40 M Wager 7 deleted: paid 40.00 moved
        // to debit/credit", in key order so that whole lists can be compared.
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(Variant::Text(rs.Value("Recipient")), StoredMoney(rs.Value("PaymentAmt")).ToString(),
                             Variant::Text(rs.Value("PaymentType")), Variant::Text(rs.Value("Comment")));
        return rows;
    }
    int player = 0, game = 0;
};

// A won wager paid to the player, or a lost one the player paid on, takes no money out of the
// books when it is deleted: the amount moves to the debit/credit, by every delete.
TEST_P(DeleteWagersTest, DeletingAPaidWagerMovesWhatWasPaidToTheDebitCredit)
{
    // The two ways to delete: One calls Delete with a single key, List calls DeleteWagers with a
    // list.
    enum Path { One, List };
    const struct
    {
        const char *name;
        Path path;
        bool won;
        const char *paid;
        // The sign follows who was paid: 100 paid to the player leaves him owing 100, while 40
        // paid by him leaves -40, which the manager owes.
        const char *overPaymentAfter; // > 0 the player owes it
        const char *logged;           // with %1 the wager; "" no row
    } cases[] = {
        {"won and paid to the player", One, true, "100", "100",
         "Player 100 M Wager %1 deleted: paid 100.00 moved to debit/credit"},
        {"lost and partly paid by the player", List, false, "40", "-40",
         "Manager 40 M Wager %1 deleted: paid 40.00 moved to debit/credit"},
        {"won, nothing paid", One, true, "", "0", ""},
        {"lost, nothing paid", List, false, "", "0", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one player and one log, so rows left by the case before would show up in
        // history().
        Platform::Command(db()).Execute(QStringLiteral("DELETE FROM PaymentHistory"));
        const int paidOn = graded(c.won, c.paid);
        // Cleared after the graded wager is stored and before the delete, so the balance and its
        // parts read below come from the delete alone.
        Platform::Command(db()).Execute(QStringLiteral("UPDATE Player SET OverPayment = 0"));
        Platform::Command(db()).Execute(QStringLiteral("DELETE FROM DebitCreditPart"));
        // An unpaid wager of the same player and game that must survive the delete of the other.
        const int kept = wager();
        CWagers wagers;
        wagers.SetActiveConnection(db());
        wagers.GetWagers(0, WagerSearchType::SummaryGrid); // the search the wager is deleted from
        EXPECT_TRUE(c.path == One ? wagers.Delete(paidOn) : wagers.DeleteWagers({paidOn}));
        EXPECT_EQ(overPayment(), Money(c.overPaymentAfter));
        // The moved amount also stands as a part of its own, "M 100" or "M -40"; when nothing was
        // paid there is no part at all.
        EXPECT_EQ(DebitCreditPartsOf(db(), player),
                  Money(c.overPaymentAfter).IsZero() ? QString() : QStringLiteral("M ") + QString::fromLatin1(c.overPaymentAfter));
        EXPECT_EQ(history(), *c.logged ? QStringList{QString::fromLatin1(c.logged).arg(paidOn)} : QStringList());
        EXPECT_EQ(column(QStringLiteral("SELECT WagerID FROM Wager WHERE WagerID IN (%1, %2)").arg(paidOn).arg(kept)),
                  QList<int>{kept});
    }
}

// The question before a delete names the wager's result and what was paid on it.
TEST_P(DeleteWagersTest, TheQuestionNamesTheResultAndWhatWasPaid)
{
    const int won = graded(true, "100");
    const int lost = graded(false, "40");
    const int unpaid = graded(false, "");
    CWagers wagers;
    wagers.SetActiveConnection(db());
    const QString ask = QStringLiteral("Delete?");
    EXPECT_EQ(wagers.DeleteQuestion({won}, ask),
              QStringLiteral("Wager ID %1: Player Won, 100.00 paid to the player. Deleting it moves the 100.00 to the "
                             "player's debit/credit (the player owes it to the manager).\r\n\r\nDelete?")
                  .arg(won));
    EXPECT_EQ(wagers.DeleteQuestion({lost}, ask),
              QStringLiteral("Wager ID %1: Player Lost, 40.00 paid by the player. Deleting it moves the 40.00 to the "
                             "player's debit/credit (the manager owes it to the player).\r\n\r\nDelete?")
                  .arg(lost));
    EXPECT_EQ(wagers.DeleteQuestion({unpaid}, ask),
              QStringLiteral("Wager ID %1: Player Lost, nothing paid on it.\r\n\r\nDelete?").arg(unpaid));
    // Only won and lost count as paid, hence "2 of these wagers". Pat's two amounts are netted:
    // 100.00 he owes less 40.00 owed to him leaves 60.00.
    EXPECT_EQ(wagers.DeleteQuestion({won, lost, unpaid}, ask),
              QStringLiteral("Money was paid on 2 of these wagers: 100.00 to players and 40.00 by players. Deleting "
                             "them moves it to the players' debits/credits:\r\n    Pat: 60.00 (the player owes it to "
                             "the manager)\r\n\r\nDelete?"));
    // A key below 1 is no wager: the one wager that goes is named.
    EXPECT_EQ(wagers.DeleteQuestion({unpaid, 0}, ask),
              QStringLiteral("Wager ID %1: Player Lost, nothing paid on it.\r\n\r\nDelete?").arg(unpaid));
}

// The question asked, then another computer pays on one of the wagers, or deletes it: the delete of
// the same list refuses, says what changed and moves nothing; asked again, it deletes.
TEST_P(DeleteWagersTest, TheDeleteTakesOnlyWhatItsQuestionNamed)
{
    const Platform::Connection other = otherConnection();
    const struct
    {
        const char *name;
        std::function<QString(int)> change;
    } changes[] = {
        {"paid",
         [&](int wager) {
             CWagers payments;
             payments.SetActiveConnection(other);
             // Pays 40 on the lost wager, which had no payment when the question was asked.
             EXPECT_TRUE(payments.SavePayment(wager, payments.LoadPayment(wager), Money("40"),
                                              QDateTime(book().Day(), QTime(11, 0))));
             return QStringLiteral("a payment was made on wager %1").arg(wager);
         }},
        {"deleted",
         [&](int wager) {
             CWagers deletes;
             deletes.SetActiveConnection(other);
             // No search is run on this object, so its read mark is taken directly before the
             // delete.
             deletes.TakeReadMark();
             EXPECT_TRUE(deletes.DeleteWagers({wager}));
             return QStringLiteral("wager %1 was deleted").arg(wager);
         }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        const int won = graded(true, "100");
        const int lost = graded(false, "");
        CWagers wagers;
        wagers.SetActiveConnection(db());
        wagers.TakeReadMark();
        // The text is not needed here, but the call is: the delete below is held to what this
        // question found.
        wagers.DeleteQuestion({won, lost}, QStringLiteral("Delete?"));
        const QString named = change.change(lost);
        // Read after the other computer's change and compared with itself later, not with zero:
        // the first round ends in a delete that moves money to this same player.
        const QString before = Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), QVariantList{player}));
        try {
            wagers.DeleteWagers({won, lost});
            ADD_FAILURE() << "deleted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kDeleteChanged);
            EXPECT_TRUE(e.Description().contains(named)) << e.Description().toStdString();
        }
        // The won wager was not touched by the other computer, yet it must stay too: one changed
        // wager refuses the whole list.
        EXPECT_TRUE(column(QStringLiteral("SELECT WagerID FROM Wager WHERE WagerID = %1").arg(won)).contains(won));
        EXPECT_EQ(Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(
                      QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), QVariantList{player})),
                  before);

        // Asking again takes in the changed state. In the "deleted" round one listed wager is
        // already gone, and the delete of the same list still succeeds.
        wagers.DeleteQuestion({won, lost}, QStringLiteral("Delete?"));
        EXPECT_TRUE(wagers.DeleteWagers({won, lost}));
        EXPECT_TRUE(column(QStringLiteral("SELECT WagerID FROM Wager WHERE WagerID = %1").arg(won)).isEmpty());
    }
}

TEST_P(DeleteWagersTest, DeletesTheListedWagersWithTheirPicks)
{
    const int a = wager(), b = wager(), c = wager();
    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.GetWagers(0, WagerSearchType::SummaryGrid); // the search the wagers are deleted from
    // Keys below 1 are passed over without failing the call, and the list need not be in key
    // order; only b is left.
    EXPECT_TRUE(wagers.DeleteWagers({c, 0, -5, a}));
    EXPECT_EQ(column(QStringLiteral("SELECT WagerID FROM Wager")), QList<int>{b});
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT WagerID FROM Picks")), QList<int>{b});
    // An empty list counts as success, not as a failed delete.
    EXPECT_TRUE(wagers.DeleteWagers({}));
}

TEST_P(DeleteWagersTest, AFailureDeletesNoneAndSaysWhere)
{
    // The paid wager a is listed before b, whose delete the trigger refuses, so a delete that kept
    // its finished part would show as a missing wager, a moved 100 or a log row.
    const int a = graded(true, "100"), b = wager();
    QSqlQuery query(db().database());
    // The trigger fires for b's row alone. SQLite can raise the error inside the trigger, while
    // PostgreSQL needs a function for it; both use the word 'refused', which the error's
    // description must carry through.
    const QString refuse =
        backend() == Platform::Backend::SQLite
            ? QStringLiteral("CREATE TRIGGER trRefuse BEFORE DELETE ON Wager WHEN OLD.WagerID = %1 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .arg(b)
            : QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                             "CREATE TRIGGER trRefuse BEFORE DELETE ON Wager FOR EACH ROW "
                             "WHEN (OLD.WagerID = %1) EXECUTE FUNCTION refuse_row()")
                  .arg(b);
    ASSERT_TRUE(query.exec(refuse)) << query.lastError().text().toStdString();
    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.GetWagers(0, WagerSearchType::SummaryGrid); // the search the wagers are deleted from
    try {
        wagers.DeleteWagers({a, b});
        ADD_FAILURE() << "no error raised";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), "Delete Wagers");
        EXPECT_TRUE(e.Description().contains("refused")) << e.Description().toStdString();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT WagerID FROM Wager ORDER BY WagerID")), (QList<int>{a, b}));
    // The paid amount stays on its wager: no move, no log row.
    EXPECT_EQ(overPayment(), Currency());
    EXPECT_EQ(history(), QStringList());
}

// A search read before a restore on another computer is told of the restore at the question and
// at the delete, and deletes nothing; searched again, it deletes.
TEST_P(DeleteWagersTest, AListReadBeforeARestoreAsksNothingAndDeletesNothing)
{
    const int paid = graded(true, "100");
    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.GetWagers(0, WagerSearchType::SummaryGrid);
    const Platform::Connection other = otherConnection();
    // No restore is run: moving the setup marks from the other connection is enough for the list
    // read before it to be refused.
    Platform::Command(other).Execute(
        Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
    // Both steps run on the same stale list, so a refused question must not clear the way for the
    // delete after it.
    for (const auto &step : std::initializer_list<std::function<void()>>{
             [&] { wagers.DeleteQuestion({paid}, QStringLiteral("Delete?")); },
             [&] { wagers.DeleteWagers({paid}); }}) {
        try {
            step();
            ADD_FAILURE() << "not refused";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Description(), WriteGuard::RestoredText());
        }
    }
    EXPECT_EQ(column(QStringLiteral("SELECT WagerID FROM Wager")), QList<int>{paid});
    EXPECT_EQ(overPayment(), Currency());

    // The new search is what lifts the refusal: the same key now deletes, and the 100 paid to the
    // player moves to his debit/credit.
    wagers.GetWagers(0, WagerSearchType::SummaryGrid);
    EXPECT_TRUE(wagers.DeleteWagers({paid}));
    EXPECT_EQ(overPayment(), Money("100"));
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(DeleteWagersTest);
