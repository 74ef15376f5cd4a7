#pragma once

#include "business/accounts/CPlayer.h"
#include "business/wagerbook/CWagers.h"
#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DebitCreditPartsOf.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace Corbalt::Testing {

// What every delete of a game, a date's games, a team, a season or a sport must keep: a sport of
// its own with a season, two teams and a game on the book's day with its line; on the game a won
// straight of Ann's that paid 100, of which she was handed 60 (the book still owes her 40); a lost
// one of Bob's for 110, of which he paid 50 (he still owes 60); a lost one of Cy's for 55 that he
// paid in full; and a pending one of Cy's. Every payment went through the payment path.
struct PaidWagers
{
    int sport = 0, season = 0, away = 0, home = 0, game = 0;
    int ann = 0, bob = 0, cy = 0;
    int won = 0, lost = 0, settled = 0, pending = 0;
    QString annAlias, bobAlias;

    static PaidWagers Stage(SmallBook &book)
    {
        PaidWagers s;
        s.sport = book.Sport().Add();
        s.season = book.Season().Sport(s.sport).Add();
        s.away = book.Team().Sport(s.sport).Add();
        s.home = book.Team().Sport(s.sport).Add();
        s.game = book.Game().Season(s.season).Teams(s.away, s.home).On(book.Day()).Add();
        book.Line().Game(s.game).Add();
        s.annAlias = QStringLiteral("Ann%1").arg(s.sport);
        s.bobAlias = QStringLiteral("Bob%1").arg(s.sport);
        s.ann = book.Player().Alias(s.annAlias).Add();
        s.bob = book.Player().Alias(s.bobAlias).Add();
        s.cy = book.Player().Alias(QStringLiteral("Cy%1").arg(s.sport)).Add();
        s.won = book.Wager().Player(s.ann).Amount("110").Pick(s.game).Spread(Side::Home).Won("100").Add();
        s.lost = book.Wager().Player(s.bob).Amount("110").Pick(s.game).Spread(Side::Away).Lost().Add();
        s.settled = book.Wager().Player(s.cy).Amount("55").Pick(s.game).Spread(Side::Away).Lost().Add();
        s.pending = book.Wager().Player(s.cy).Amount("50").Pick(s.game).Spread(Side::Home).Add();
        Pay(book, s.won, "60");
        Pay(book, s.lost, "50");
        Pay(book, s.settled, "55");
        return s;
    }

    // What the delete question leads with.
    QString QuestionLead() const
    {
        return QStringLiteral("This deletes 4 wagers, 3 of them graded. Every balance stays as it stands: what is "
                              "still owed on them moves to the debit/credit, what was paid stays paid.") +
               kCrLf + QStringLiteral("    %1: 40.00 (the manager owes it to the player)").arg(annAlias) + kCrLf +
               QStringLiteral("    %1: 60.00 (the player owes it to the manager)").arg(bobAlias) + kCrLf + kCrLf;
    }

    int WagersLeft(const Platform::Connection &db) const
    {
        return Platform::Command(db)
            .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID IN (?, ?, ?, ?)"),
                           QVariantList{won, lost, settled, pending})
            .toInt();
    }

    // Every balance before any delete.
    void ExpectOwed(const Platform::Connection &db) const
    {
        EXPECT_EQ(BalanceDue(db, ann), Money("40"));
        EXPECT_EQ(BalanceDue(db, bob), Money("-60"));
        EXPECT_EQ(BalanceDue(db, cy), Currency());
    }

    // The wagers gone and every balance as it stood: what Ann and Bob were still owed or owed is
    // in their debits/credits, each moved by a logged "move" naming the wager and kept as a
    // delete's balance; Cy's settled and pending wagers moved nothing.
    void ExpectKept(const Platform::Connection &db) const
    {
        EXPECT_EQ(WagersLeft(db), 0);
        ExpectOwed(db);
        EXPECT_EQ(DebitCredit(db, ann), Money("-40"));
        EXPECT_EQ(DebitCredit(db, bob), Money("60"));
        EXPECT_EQ(DebitCredit(db, cy), Currency());
        // Each a balance a delete moved there.
        EXPECT_EQ(DebitCreditPartsOf(db, ann), QStringLiteral("D -40"));
        EXPECT_EQ(DebitCreditPartsOf(db, bob), QStringLiteral("D 60"));
        EXPECT_EQ(DebitCreditPartsOf(db, cy), QString());
        EXPECT_EQ(History(db, ann), (QStringList{"Player 60 P", "Manager 40 M"}));
        EXPECT_EQ(History(db, bob), (QStringList{"Manager 50 P", "Player 60 M"}));
        EXPECT_EQ(History(db, cy), (QStringList{"Manager 55 P"}));
        EXPECT_EQ(Variant::TrimmedText(Platform::Command(db).ExecuteScalar(
                      QStringLiteral("SELECT Comment FROM PaymentHistory WHERE PlayerID = ? AND PaymentType = 'M'"),
                      QVariantList{ann})),
                  QStringLiteral("Wager %1 deleted with its games: 40.00 still owed on it moved to debit/credit")
                      .arg(won));
    }

    // > 0 the book owes the player.
    static Currency BalanceDue(const Platform::Connection &db, int playerID)
    {
        CPlayer player;
        player.SetActiveConnection(db);
        EXPECT_TRUE(player.GetPlayerBalance(playerID));
        return player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>();
    }
    // > 0 the player owes it.
    static Currency DebitCredit(const Platform::Connection &db, int playerID)
    {
        return StoredMoney(Platform::Command(db).ExecuteScalar(
            QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), QVariantList{playerID}));
    }
    // The player's payment log, a row "<recipient> <amount> <kind>".
    static QStringList History(const Platform::Connection &db, int playerID)
    {
        QStringList rows;
        Platform::Recordset rs;
        rs.Open(QStringLiteral("SELECT Recipient, PaymentAmt, PaymentType FROM PaymentHistory WHERE PlayerID = ? "
                               "ORDER BY PaymentHistoryID"),
                db, QVariantList{playerID});
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(Variant::TrimmedText(rs.Value(QStringLiteral("Recipient"))),
                             StoredMoney(rs.Value(QStringLiteral("PaymentAmt"))).ToString(),
                             Variant::TrimmedText(rs.Value(QStringLiteral("PaymentType"))));
        return rows;
    }

private:
    static void Pay(SmallBook &book, int wager, const char *amount)
    {
        CWagers wagers;
        wagers.SetActiveConnection(book.connection());
        ASSERT_TRUE(wagers.SavePayment(wager, wagers.LoadPayment(wager), Money(amount),
                                       QDateTime(book.Day(), QTime(10, 0))));
    }
};

} // namespace Corbalt::Testing
