#pragma once

#include "business/accounts/CPlayer.h"
#include "business/wagerbook/CWagers.h"
#include "common/LineBreak.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace Corbalt::Testing {

// What every delete of a game, a date's games, a team, a season or a sport must keep: a sport of
// its own with a season, two teams and a game on the book's day with its line; on the game a won
// straight that Ann was paid 100 in cash, and a lost one on which Bob paid his 110, both paid
// through the payment path. Before a delete neither player is owed anything.
struct PaidWagers
{
    int sport = 0, season = 0, away = 0, home = 0, game = 0;
    int ann = 0, bob = 0;
    int won = 0, lost = 0;

    static PaidWagers Stage(SmallBook &book)
    {
        PaidWagers s;
        s.sport = book.Sport().Add();
        s.season = book.Season().Sport(s.sport).Add();
        s.away = book.Team().Sport(s.sport).Add();
        s.home = book.Team().Sport(s.sport).Add();
        s.game = book.Game().Season(s.season).Teams(s.away, s.home).On(book.Day()).Add();
        book.Line().Game(s.game).Add();
        s.ann = book.Player().Add();
        s.bob = book.Player().Add();
        s.won = book.Wager().Player(s.ann).Amount("110").Pick(s.game).Spread(Side::Home).Won("100").Add();
        s.lost = book.Wager().Player(s.bob).Amount("110").Pick(s.game).Spread(Side::Away).Lost().Add();
        Pay(book, s.won, "100");
        Pay(book, s.lost, "110");
        return s;
    }

    // What the delete question leads with.
    static QString QuestionLead()
    {
        return QStringLiteral("This deletes 2 wagers, 2 of them graded. Money was paid on 2 of them: 100.00 to players "
                              "and 110.00 by players. Deleting them moves it to the players' debits/credits.") +
               kCrLf + kCrLf;
    }

    int WagersLeft(const Platform::Connection &db) const
    {
        return Platform::Command(db)
            .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID IN (?, ?)"), QVariantList{won, lost})
            .toInt();
    }

    // Both wagers gone, and the money that changed hands on them still owed: Ann owes back the 100
    // she was handed, the book owes Bob the 110 he paid, each moved by a logged "move".
    void ExpectKept(const Platform::Connection &db) const
    {
        EXPECT_EQ(WagersLeft(db), 0);
        EXPECT_EQ(DebitCredit(db, ann), Money("100"));
        EXPECT_EQ(BalanceDue(db, ann), Money("-100"));
        EXPECT_EQ(DebitCredit(db, bob), Money("-110"));
        EXPECT_EQ(BalanceDue(db, bob), Money("110"));
        EXPECT_EQ(History(db, ann), (QStringList{"Player 100 P", "Player 100 M"}));
        EXPECT_EQ(History(db, bob), (QStringList{"Manager 110 P", "Manager 110 M"}));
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
