// A player's deletes, the manager's clearing of debits/credits and the player's save against
// another computer: what a question named is what the write takes, read as one step with it, and
// each stands on the right its screen checks, as the role holds it at the write.

#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/tests/AccountsBook.h"
#include "business/datacore/modCorbalt.h"
#include "business/wagerbook/CWagers.h"
#include "common/MoneyText.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/DebitCreditPartsOf.h"
#include "testing/HeldRows.h"
#include "testing/RowlessDebitCredit.h"
#include "testing/LoggedPayment.h"
#include "testing/SmallBook.h"

#include <functional>
#include <memory>

using namespace Corbalt;
using Testing::Money;
using Testing::Side;

namespace {

class PlayerMoneyTest : public Testing::AccountsBook
{
protected:
    // A player owed 140 on his debit/credit, a won wager of 100 unpaid, a lost one of 50 and one
    // pending on a game not yet scored: his balance due is 190, owed to him.
    struct Stage
    {
        qint32 player = 0;
        int game = 0;
        int won = 0, lost = 0, pending = 0;
    };
    Stage stage(const QString &alias)
    {
        Stage s;
        s.player = addPlayer(alias, Money("-140"));
        s.game = book().Game().Add();
        book().Line().Game(s.game).Spread("-3.5").Add();
        s.won = book().Wager().Player(s.player).Amount("100").Won("100").Add();
        s.lost = book().Wager().Player(s.player).Amount("50").Lost().Add();
        s.pending = book().Wager().Player(s.player).Amount("110").Pick(s.game).Spread(Side::Away).Add();
        return s;
    }
    int wagersOf(qint32 player) { return count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"), {player}); }
    int paymentsOf(qint32 player)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE PlayerID = ?"), {player});
    }
    int players(qint32 player) { return count(QStringLiteral("SELECT COUNT(*) FROM Player WHERE PlayerID = ?"), {player}); }
    Currency debitCredit(qint32 player)
    {
        return StoredMoney(scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {player}));
    }

    // A payment logged on a connection, as its payment's write logs it.
    static void logPayment(const Platform::Connection &connection, qint32 player, const char *amount)
    {
        CPlayer payments;
        payments.SetActiveConnection(connection);
        BookWrite write(connection, QStringLiteral("Test"), WriteGuard::ReadMark(connection));
        payments.AddPaymentHistory(player, QStringLiteral("Player"), Money(amount),
                                   QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        write.Commit();
    }

    // An adjustment of a player's debit/credit from `from` to `to`, made on a connection.
    static void adjust(const Platform::Connection &connection, qint32 player, const char *from, const char *to)
    {
        CPlayer adjusting;
        adjusting.SetActiveConnection(connection);
        adjusting.TakeReadMark();
        adjusting.AdjustOverPayment(player, Money(from), Money(to), Money(to) - Money(from), QStringLiteral("Player"),
                                    QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QString());
    }
    // A payment on the payouts screen, the player's to the manager unless said, debits/credits allowed.
    void pay(qint32 player, const char *amount, PaymentLedger::Direction to = PaymentLedger::Direction::ToManager)
    {
        CWagers wagers;
        wagers.SetActiveConnection(db());
        PaymentLedger::Input in = wagers.LoadLedger(player);
        in.amount = Money(amount);
        in.direction = to;
        in.allowOverPayments = true;
        ASSERT_TRUE(wagers.SaveLedger(player, in.overPayment, PaymentLedger::Compute(in),
                                      QDateTime(QDate(2026, 12, 14), QTime(9, 30)), QString()));
    }

    Platform::Connection ownConnection()
    {
        return backend() == Platform::Backend::SQLite
                   ? Platform::Connection::OpenSQLite(database().sqliteFile(), &catalogue())
                   : Platform::Connection::OpenPostgreSQL(database().serverLogin(), &catalogue());
    }

    // The two deletes of the player screens.
    struct Path
    {
        const char *name;
        bool withPlayer;
    };
    static constexpr Path kPaths[] = {{"Delete Player", true}, {"Delete Wagers", false}};

    static bool remove(CPlayer &player, const Path &path, qint32 id, const AskedDelete *asked)
    {
        return path.withPlayer ? player.Delete(id, asked) : player.DeleteWagers(id, asked);
    }
};

} // namespace

// The question names each thing that goes and the balance due that goes with it, and who owed it.
TEST_P(PlayerMoneyTest, TheDeleteQuestionNamesTheBalanceDueAndWhoOwedIt)
{
    const Stage s = stage(QStringLiteral("Ann"));
    logPayment(db(), s.player, "20");
    CPlayer player;
    player.SetActiveConnection(db());
    player.TakeReadMark();
    const AskedDelete wagers = player.WhatGoes(s.player, false);
    EXPECT_EQ(CPlayer::DeleteQuestion(wagers, false),
              "Are you sure you want to delete all the wagers for this player?\r\n\r\nThis deletes 3 wagers, the "
              "payment history (1 cash payment), the debit/credit (140.00 owed to the player). The player's balance "
              "due of 190.00, owed by the manager to the player, goes with them: nobody owes it afterwards.");
    EXPECT_EQ(CPlayer::DeleteQuestion(player.WhatGoes(s.player, true), true),
              "Are you sure you want to delete this player?\r\n\r\nNote: This will also delete all wagers made by "
              "this player.\r\n\r\nThis deletes the player with 3 wagers, the payment history (1 cash payment), the "
              "debit/credit (140.00 owed to the player). The player's balance due of 190.00, owed by the manager "
              "to the player, goes with them: nobody owes it afterwards.");
    const qint32 bea = addPlayer(QStringLiteral("Bea"), Money("30"));
    EXPECT_EQ(CPlayer::DeleteQuestion(player.WhatGoes(bea, false), false),
              "Are you sure you want to delete all the wagers for this player?\r\n\r\nThis deletes no wagers, no "
              "payment history, the debit/credit (30.00 owed by the player). The player's balance "
              "due of 30.00, owed by the player to the manager, goes with them: nobody owes it afterwards.");
    const qint32 cy = addPlayer(QStringLiteral("Cy"));
    EXPECT_TRUE(CPlayer::DeleteQuestion(player.WhatGoes(cy, false), false)
                    .endsWith("This deletes no wagers, no payment history. The player's balance due "
                              "is 0.00."));

    ASSERT_TRUE(player.DeleteWagers(s.player, &wagers));
    EXPECT_EQ(wagersOf(s.player), 0);
    EXPECT_EQ(paymentsOf(s.player), 0);
    EXPECT_EQ(debitCredit(s.player), Currency());
    EXPECT_EQ(players(s.player), 1);
    const AskedDelete emptied = player.WhatGoes(s.player, true);
    ASSERT_TRUE(player.Delete(s.player, &emptied));
    EXPECT_EQ(players(s.player), 0);
}

// The question asked, then another computer grades a wager, deletes one and places another, logs a
// payment or adjusts the debit/credit: Yes refuses naming it, deleting nothing; asked again, the
// delete takes what the new question names.
// The payment history's rows are named by their kind: only cash changed hands; the note of wagers
// stands only above wagers to delete.
TEST_P(PlayerMoneyTest, TheDeleteQuestionNamesThePaymentRowsByKind)
{
    const qint32 dot = addPlayer(QStringLiteral("Dot"));
    const QDateTime when(QDate(2026, 12, 14), QTime(10, 0));
    for (const PaymentKind kind : {PaymentKind::Move, PaymentKind::Payment, PaymentKind::Adjustment,
                                   PaymentKind::Netting, PaymentKind::Adjustment})
        ASSERT_TRUE(Testing::LogPayment(db(), dot, QStringLiteral("Player"), Money("5"), when, kind));
    CPlayer player;
    player.SetActiveConnection(db());
    player.TakeReadMark();
    EXPECT_EQ(CPlayer::DeleteQuestion(player.WhatGoes(dot, true), true),
              "Are you sure you want to delete this player?\r\n\r\nThis deletes the player with no wagers, the payment "
              "history (1 cash payment, 2 debit/credit adjustments, 1 amount moved to the debit/credit, 1 netting "
              "with the debit/credit). The player's balance due is 0.00.");
    const qint32 eve = addPlayer(QStringLiteral("Eve"));
    ASSERT_TRUE(Testing::LogPayment(db(), eve, QStringLiteral("Manager"), Money("5"), when, PaymentKind::Move));
    ASSERT_TRUE(Testing::LogPayment(db(), eve, QStringLiteral("Manager"), Money("5"), when, PaymentKind::Move));
    EXPECT_TRUE(CPlayer::DeleteQuestion(player.WhatGoes(eve, false), false)
                    .contains("This deletes no wagers, the payment history (2 amounts moved to the debit/credit)."));
}

TEST_P(PlayerMoneyTest, ADeleteTakesOnlyWhatItsQuestionNamed)
{
    const Platform::Connection other = otherConnection();
    Testing::SmallBook otherBook(other);
    const QString day = book().Day().toString(QStringLiteral("M/d/yyyy"));
    const struct
    {
        const char *name;
        std::function<QString(const Stage &)> change; // what the refusal names
    } changes[] = {
        {"a wager graded",
         [&](const Stage &s) {
             Platform::Command(other).Execute(
                 QStringLiteral("UPDATE Schedule SET AwayScore = 10, HomeScore = 24 WHERE ScheduleID = ?"), QVariantList{s.game});
             CWagers grading;
             grading.SetActiveConnection(other);
             grading.SetSilent(true);
             grading.UpdateResults(book().DefaultSeason(), day, 0);
             return QStringLiteral("wager %1 was graded again (now Player Lost)").arg(s.pending);
         }},
        {"a wager deleted and another placed",
         [&](const Stage &s) {
             CWagers wagers;
             wagers.SetActiveConnection(other);
             wagers.GetWagers(0, WagerSearchType::SummaryGrid);
             wagers.DeleteWagers({s.lost});
             const int placed = otherBook.Wager().Player(s.player).Amount("550").Lost().Add();
             return QStringLiteral("wager %1 was added; wager %2 was deleted").arg(placed).arg(s.lost);
         }},
        {"a payment logged",
         [&](const Stage &s) {
             logPayment(other, s.player, "5");
             return QStringLiteral("a payment was added");
         }},
        {"the debit/credit adjusted",
         [&](const Stage &s) {
             adjust(other, s.player, "-140", "-100");
             return QStringLiteral("the debit/credit changed (now 100.00 owed to the player)");
         }},
    };
    int n = 0;
    for (const auto &change : changes) {
        for (const Path &path : kPaths) {
            SCOPED_TRACE(std::string(change.name) + " / " + path.name);
            const Stage s = stage(QStringLiteral("P%1").arg(++n));
            CPlayer player;
            player.SetActiveConnection(db());
            player.TakeReadMark();
            const AskedDelete asked = player.WhatGoes(s.player, path.withPlayer);
            const QString named = change.change(s);
            const int wagers = wagersOf(s.player);
            const int payments = paymentsOf(s.player);
            try {
                remove(player, path, s.player, &asked);
                ADD_FAILURE() << "deleted";
            } catch (const CorbaltError &e) {
                EXPECT_EQ(e.Number(), kDeleteChanged);
                EXPECT_TRUE(e.Description().contains(named)) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(QLatin1String("Nothing was deleted")));
            }
            EXPECT_EQ(players(s.player), 1);
            EXPECT_EQ(wagersOf(s.player), wagers);
            EXPECT_EQ(paymentsOf(s.player), payments);
            EXPECT_NE(debitCredit(s.player), Currency());

            const AskedDelete again = player.WhatGoes(s.player, path.withPlayer);
            ASSERT_TRUE(remove(player, path, s.player, &again));
            EXPECT_EQ(wagersOf(s.player), 0);
            EXPECT_EQ(paymentsOf(s.player), 0);
            EXPECT_EQ(players(s.player), path.withPlayer ? 0 : 1);
        }
    }
}

// On the server, another computer holds the player's row with a payment or a wager of his not yet
// committed when Yes is pressed: the delete waits for it, reads it, and refuses naming it.
TEST_P(PlayerMoneyTest, ADeleteWaitsForAPaymentOrWagerUnderWayAndRefusesIt)
{
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite's write holds the whole book from its start";
    const Platform::Connection other = otherConnection();
    Testing::SmallBook otherBook(other);
    const struct
    {
        const char *name;
        std::function<QString(const Stage &)> change; // made inside the held transaction
    } changes[] = {
        {"a payment",
         [&](const Stage &s) {
             logPayment(other, s.player, "5");
             return QStringLiteral("a payment was added");
         }},
        {"a wager",
         [&](const Stage &s) {
             const int placed = otherBook.Wager().Player(s.player).Amount("20").Add();
             return QStringLiteral("wager %1 was added").arg(placed);
         }},
    };
    int n = 0;
    for (const auto &change : changes) {
        for (const Path &path : kPaths) {
            SCOPED_TRACE(std::string(change.name) + " / " + path.name);
            const Stage s = stage(QStringLiteral("H%1").arg(++n));
            CPlayer asking;
            asking.SetActiveConnection(db());
            asking.TakeReadMark();
            const AskedDelete asked = asking.WhatGoes(s.player, path.withPlayer);
            const int wagers = wagersOf(s.player);
            const int payments = paymentsOf(s.player);

            QString named;
            const Testing::HeldOutcome outcome = Testing::WriteWhileHeld(
                other,
                [&](const Platform::Connection &on) {
                    Platform::Command(on).Execute(QStringLiteral("SELECT PlayerID FROM Player WHERE PlayerID = ? FOR UPDATE"),
                                                  QVariantList{s.player});
                    named = change.change(s);
                },
                connectionOpener(),
                [&](const Platform::Connection &own) {
                    auto player = std::make_shared<CPlayer>();
                    player->SetActiveConnection(own);
                    player->TakeReadMark();
                    return Testing::PreparedSave([&, player] {
                        remove(*player, path, s.player, &asked);
                        return QString();
                    });
                });
            EXPECT_FALSE(outcome.Written()) << "deleted";
            EXPECT_EQ(outcome.number, kDeleteChanged);
            EXPECT_TRUE(outcome.refusal.contains(named)) << outcome.refusal.toStdString();
            EXPECT_EQ(players(s.player), 1);
            EXPECT_EQ(wagersOf(s.player), wagers + (QLatin1String(change.name) == QLatin1String("a wager") ? 1 : 0));
            EXPECT_EQ(paymentsOf(s.player), payments + (QLatin1String(change.name) == QLatin1String("a payment") ? 1 : 0));
        }
    }
}

// The initial balance is for a player with no wager whose debit/credit is none or that balance
// alone, as its parts say: typed on any other player the save is refused, nothing saved; rows of
// payment history decide nothing (they can be deleted). A save that sets up no initial balance
// leaves the manager's setting alone.
TEST_P(PlayerMoneyTest, AnInitialBalanceOnlyWhereTheDebitCreditIsNoneOrThatBalanceAlone)
{
    const struct
    {
        const char *name;
        const char *initial;
        std::function<void(qint32)> history;
        bool saved;
    } cases[] = {
        {"none", "-400", [](qint32) {}, true},
        {"a payment row", "-400", [this](qint32 p) { logPayment(db(), p, "400"); }, true},
        {"nothing owed", "0", [](qint32) {}, true},
        {"a wager", "-400", [this](qint32 p) { addWager(p, kPending, "10"); }, false},
        {"an adjustment", "-400", [this](qint32 p) { adjust(db(), p, "-400", "-450"); }, false},
        // A paid loss deleted leaves 6.00 owed to him; its row deleted in the payment history.
        {"a moved payment whose row went", "0",
         [this](qint32 p) {
             Testing::OwedAfterItsRowWent(book(), db(), p, QStringLiteral("6"));
             ASSERT_EQ(paymentsOf(p), 0);
         },
         false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sql().Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 0"));
        const qint32 id = addPlayer(QStringLiteral("I%1").arg(++n), Money(c.initial));
        c.history(id);
        const Currency before = debitCredit(id);
        const QString partsBefore = Testing::DebitCreditPartsOf(db(), id);
        CPlayer player;
        player.SetActiveConnection(db());
        player.GetPlayers(id);
        EXPECT_EQ(player.OffersInitialBalance(id), c.saved);
        // Unchanged, the debit/credit saves with the rest and the manager is not touched.
        player.rstData().SetValue(QStringLiteral("Phone"), QStringLiteral("555-0100"));
        player.SetAllowOverPaymentsOnSave(true);
        ASSERT_TRUE(player.Save());
        EXPECT_EQ(count(QStringLiteral("SELECT AllowOverPayments FROM Manager")), 0);

        player.rstData().SetValue(QStringLiteral("OverPayment"), QVariant::fromValue(Money("10")));
        player.SetAllowOverPaymentsOnSave(true);
        if (c.saved) {
            ASSERT_TRUE(player.Save());
            EXPECT_EQ(debitCredit(id), Money("10"));
            EXPECT_EQ(count(QStringLiteral("SELECT AllowOverPayments FROM Manager")), 1);
            EXPECT_EQ(Testing::DebitCreditPartsOf(db(), id), QStringLiteral("I 10"));
        } else {
            try {
                player.Save();
                ADD_FAILURE() << "saved";
            } catch (const CorbaltError &e) {
                EXPECT_EQ(e.Number(), CPlayer::kInitialBalanceClosed);
                EXPECT_TRUE(e.Description().contains(QStringLiteral("Adjust Debit/Credit"))) << e.Description().toStdString();
            }
            EXPECT_EQ(debitCredit(id), before);
            EXPECT_EQ(Testing::DebitCreditPartsOf(db(), id), partsBefore);
            EXPECT_EQ(count(QStringLiteral("SELECT AllowOverPayments FROM Manager")), 0);
        }
    }
}

// A debit/credit is named by what it is made of since it was last zero: a change that carries it
// past zero settled what it was made of, and what is left beyond is that change's; a payment that
// lowers it pays down what it is made of (oldest kinds first, only the parts on its side); any
// other change that leaves it on its side adds to what it is made of.
TEST_P(PlayerMoneyTest, AChangeThatCarriesADebitCreditPastZeroOrPaysItDownSettlesItsParts)
{
    using PaymentLedger::Direction;
    const struct
    {
        const char *name;
        const char *initial; // the player's initial balance, > 0 he owes it
        std::function<void(qint32)> change;
        const char *debitCredit, *parts;
    } cases[] = {
        {"a payment beyond the debit", "75", [this](qint32 p) { pay(p, "100"); }, "-25", "O -25"},
        {"a payment of the debit", "75", [this](qint32 p) { pay(p, "75"); }, "0", ""},
        {"a payment of part of the debit", "75", [this](qint32 p) { pay(p, "30"); }, "45", "I 45"},
        {"a payment of an initial balance and an adjustment", "30",
         [this](qint32 p) {
             adjust(db(), p, "30", "50");
             pay(p, "40");
         },
         "10", "A 10"},
        {"a payment against parts both ways", "75",
         [this](qint32 p) {
             adjust(db(), p, "75", "50");
             pay(p, "20");
         },
         "30", "A -25, I 55"},
        {"the manager paying down a credit", "-50", [this](qint32 p) { pay(p, "20", Direction::ToPlayer); }, "-30",
         "I -30"},
        {"an adjustment past zero", "75", [this](qint32 p) { adjust(db(), p, "75", "-25"); }, "-25", "A -25"},
        {"an adjustment on its side", "75", [this](qint32 p) { adjust(db(), p, "75", "100"); }, "100", "A 25, I 75"},
        {"a paid win deleted past a credit", "-40",
         [this](qint32 p) {
             const int won = book().Wager().Player(p).Amount("110").Won("100").Paid("100").Add();
             CWagers wagers;
             wagers.SetActiveConnection(db());
             wagers.GetWagers(0, WagerSearchType::SummaryGrid);
             ASSERT_TRUE(wagers.Delete(won));
         },
         "60", "M 60"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qint32 player = addPlayer(QStringLiteral("Z%1").arg(++n), Money(c.initial));
        c.change(player);
        EXPECT_EQ(debitCredit(player), Money(c.debitCredit));
        EXPECT_EQ(Testing::DebitCreditPartsOf(db(), player), QString::fromLatin1(c.parts));
    }
}

// A player's cash, within what he owes, pays his wagers whichever side his debit/credit is on and
// whichever came first: one owed the other way joins the payment, netted with its row. Cal lost 110
// and is owed 50, and hands 30; FAY won 200 and owes 25, and is handed 20. Either way round the
// balance due is the same, and the clearing names only what is still owed apart from the wagers.
TEST_P(PlayerMoneyTest, CashPaysTheWagersWhicheverSideTheDebitCreditIsOnAndWhicheverCameFirst)
{
    using PaymentLedger::Direction;
    const struct
    {
        const char *name;
        bool lost;            // Cal's loss, else FAY's win
        bool debitCreditFirst;
        const char *debitCredit, *cash;
        const char *amtPaid, *after, *parts;
        QStringList rows;     // cash and netting, in order: kind, recipient, amount
        const char *balanceDue;
        const char *named;    // the clearing question's line, "" when he is not named
    } cases[] = {
        {"Cal: credit, then cash", true, true, "-50", "30", "80", "0", "", {"N Player 50", "P Manager 30"}, "-30", ""},
        {"Cal: cash, then credit", true, false, "-50", "30", "30", "-50", "A -50", {"P Manager 30"}, "-30",
         "is owed 50.00 (adjustments)"},
        {"FAY: debit, then cash", false, true, "25", "20", "45", "0", "", {"N Manager 25", "P Player 20"}, "155", ""},
        {"FAY: cash, then debit", false, false, "25", "20", "20", "25", "A 25", {"P Player 20"}, "155",
         "owes 25.00 (adjustments)"},
        // Beyond the balance due shown the debit/credit is still netted whole: what is left is the cash's.
        {"Cal: credit, then cash beyond", true, true, "-50", "100", "110", "-40", "O -40", {"N Player 50", "P Manager 100"},
         "40", "is owed 40.00 (payments beyond the balance due)"},
        {"FAY: debit, then cash beyond", false, true, "25", "200", "200", "25", "O 25", {"N Manager 25", "P Player 200"},
         "-25", "owes 25.00 (payments beyond the balance due)"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString alias = QStringLiteral("%1%2").arg(c.lost ? QStringLiteral("Cal") : QStringLiteral("FAY")).arg(++n);
        const qint32 p = addPlayer(alias);
        const int wager = c.lost ? book().Wager().Player(p).Amount("110").Lost().Add()
                                 : book().Wager().Player(p).Amount("220").Won("200").Add();
        const auto debitCreditArrives = [&] { adjust(db(), p, "0", c.debitCredit); };
        if (c.debitCreditFirst)
            debitCreditArrives();
        pay(p, c.cash, c.lost ? Direction::ToManager : Direction::ToPlayer);
        if (!c.debitCreditFirst)
            debitCreditArrives();

        EXPECT_EQ(StoredMoney(scalar(QStringLiteral("SELECT AmtPaid FROM Wager WHERE WagerID = ?"), {wager})),
                  Money(c.amtPaid));
        EXPECT_EQ(debitCredit(p), Money(c.after));
        EXPECT_EQ(Testing::DebitCreditPartsOf(db(), p), QString::fromLatin1(c.parts));
        QStringList rows;
        Platform::RowReader row;
        row.Open(QStringLiteral("SELECT PaymentType, Recipient, PaymentAmt FROM PaymentHistory "
                                "WHERE PlayerID = ? AND PaymentType IN (?, ?) ORDER BY PaymentHistoryID"),
                 db(), QVariantList{p, PaymentKindCode(PaymentKind::Payment), PaymentKindCode(PaymentKind::Netting)});
        while (row.Next())
            rows << QStringLiteral("%1 %2 %3").arg(Variant::TrimmedText(row.Value(0)), Variant::TrimmedText(row.Value(1)),
                                                   StoredMoney(row.Value(2)).ToString());
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(StoredMoney(scalar(QStringLiteral("SELECT \"balance due\" FROM vPlayerBalance WHERE PlayerID = ?"), {p})),
                  Money(c.balanceDue));
        CPlayer players;
        players.SetActiveConnection(db());
        const QString question = PaymentLedger::ClearDebitsCreditsQuestion(players.DebitsCredits());
        if (*c.named) {
            EXPECT_TRUE(question.contains(QStringLiteral("   %1 %2\r\n").arg(alias, QString::fromLatin1(c.named))))
                << question.toStdString();
        } else {
            EXPECT_FALSE(question.contains(alias)) << question.toStdString();
        }
        // Cleared, the debit/credit is gone and the balance due is what the wagers still owe.
        sql().Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
        CManager manager;
        manager.SetActiveConnection(db());
        manager.GetManager();
        manager.rstData().SetValue(QStringLiteral("AllowOverPayments"), 0);
        manager.SetClearDebitsCreditsOnSave(players.DebitsCredits());
        ASSERT_TRUE(manager.Save());
        EXPECT_EQ(StoredMoney(scalar(QStringLiteral("SELECT \"balance due\" FROM vPlayerBalance WHERE PlayerID = ?"), {p})),
                  c.lost ? Money(c.amtPaid) - Money("110") : Money("200") - Money(c.amtPaid));
    }
}

// ABE owed 210, a loss of 110 and a payout of 100 a delete moved back, and handed 60: the 60 paid
// down what he owed, so the clearing names 40 of moved payments, nothing paid beyond.
TEST_P(PlayerMoneyTest, APaymentThatPaysADebitDownIsNoPaymentBeyondTheBalanceDue)
{
    const qint32 abe = addPlayer(QStringLiteral("ABE"));
    book().Wager().Player(abe).Amount("110").Lost().Add();
    const int won = book().Wager().Player(abe).Amount("110").Won("100").Paid("100").Add();
    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.GetWagers(0, WagerSearchType::SummaryGrid);
    ASSERT_TRUE(wagers.Delete(won));
    pay(abe, "60");
    EXPECT_EQ(debitCredit(abe), Money("40"));
    EXPECT_EQ(Testing::DebitCreditPartsOf(db(), abe), QStringLiteral("M 40"));
    CPlayer players;
    players.SetActiveConnection(db());
    const QString question = PaymentLedger::ClearDebitsCreditsQuestion(players.DebitsCredits());
    EXPECT_TRUE(question.contains(QStringLiteral("   ABE owes 40.00 (moved payments)\r\n"))) << question.toStdString();
}

// Delete All Wagers sets every debit/credit to zero, and with it what each was made of: an
// adjustment afterwards is made of itself alone, and the clearing names it so.
TEST_P(PlayerMoneyTest, DeleteAllWagersTakesWhatEachDebitCreditWasMadeOf)
{
    const qint32 ann = addPlayer(QStringLiteral("Ann"), Money("75"));
    const qint32 bob = addPlayer(QStringLiteral("Bob"));
    adjust(db(), bob, "0", "-20");
    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.TakeReadMark();
    ASSERT_TRUE(wagers.DeleteAll());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DebitCreditPart")), 0);
    adjust(db(), ann, "0", "15");
    EXPECT_EQ(Testing::DebitCreditPartsOf(db(), ann), QStringLiteral("A 15"));
    CPlayer players;
    players.SetActiveConnection(db());
    const QString question = PaymentLedger::ClearDebitsCreditsQuestion(players.DebitsCredits());
    EXPECT_TRUE(question.contains(QStringLiteral("   Ann owes 15.00 (adjustments)\r\n"))) << question.toStdString();
}

namespace {

// The manager's clearing against another computer's debit/credit: Ann owes 50, Bob is owed 20,
// Cy has none; the manager allows debits/credits until the save turns them off.
class ClearingTest : public PlayerMoneyTest
{
protected:
    // Each time new players: the clearing before left every debit/credit at 0.
    void stagePlayers()
    {
        ++round;
        ann = addPlayer(QStringLiteral("Ann%1").arg(round), Money("50"));
        bob = addPlayer(QStringLiteral("Bob%1").arg(round), Money("-20"));
        cy = addPlayer(QStringLiteral("Cy%1").arg(round));
        sql().Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
        clearedBefore = cleared();
    }

    // The manager screen's save with debits/credits turned off, clearing those named.
    static void saveClearing(const Platform::Connection &connection, const QList<PaymentLedger::DebitCredit> &named)
    {
        CManager manager;
        manager.SetActiveConnection(connection);
        manager.GetManager();
        manager.rstData().SetValue(QStringLiteral("AllowOverPayments"), 0);
        manager.SetClearDebitsCreditsOnSave(named);
        if (!manager.Save())
            throw CorbaltError(1, QStringLiteral("Test"), modCorbalt::ErrorListText(manager.Errors()));
    }
    QList<PaymentLedger::DebitCredit> asked()
    {
        CPlayer players;
        players.SetActiveConnection(db());
        return players.DebitsCredits();
    }
    int cleared()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory WHERE Comment LIKE 'Debits/credits no longer%'"));
    }
    int allowed() { return count(QStringLiteral("SELECT AllowOverPayments FROM Manager")); }

    struct Change
    {
        const char *name;
        std::function<void(const Platform::Connection &)> make;
        std::function<void()> expect; // the player's amount as the other computer left it
    };
    QList<Change> changes()
    {
        return {
            {"a named amount changed", [this](const Platform::Connection &c) { adjust(c, ann, "50", "80"); },
             [this] { EXPECT_EQ(debitCredit(ann), Money("80")); }},
            {"a named amount settled", [this](const Platform::Connection &c) { adjust(c, bob, "-20", "0"); },
             [this] { EXPECT_EQ(debitCredit(bob), Currency()); }},
            {"an amount made where none was", [this](const Platform::Connection &c) { adjust(c, cy, "0", "30"); },
             [this] { EXPECT_EQ(debitCredit(cy), Money("30")); }},
        };
    }
    void expectRefused(const Testing::HeldOutcome &outcome)
    {
        EXPECT_FALSE(outcome.Written()) << "cleared";
        EXPECT_EQ(outcome.number, CPlayer::kOverPaymentChanged) << outcome.refusal.toStdString();
        EXPECT_EQ(cleared(), clearedBefore);
        EXPECT_EQ(allowed(), 1) << "the manager's save is undone with its clearing";
    }
    // Asked again, the save clears what it names now, each with its row.
    void clearAgain()
    {
        const QList<PaymentLedger::DebitCredit> named = asked();
        saveClearing(db(), named);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Player WHERE COALESCE(OverPayment, 0) <> 0")), 0);
        EXPECT_EQ(cleared(), clearedBefore + named.size());
        EXPECT_EQ(allowed(), 0);
    }

    int round = 0;
    int clearedBefore = 0;
    qint32 ann = 0, bob = 0, cy = 0;
};

} // namespace

// The change committed between the question and the save: the save refuses, nothing cleared.
TEST_P(ClearingTest, AChangeSinceTheQuestionRefusesTheClearing)
{
    const Platform::Connection other = otherConnection();
    for (const Change &change : changes()) {
        SCOPED_TRACE(change.name);
        stagePlayers();
        const QList<PaymentLedger::DebitCredit> named = asked();
        change.make(other);
        Testing::HeldOutcome outcome;
        try {
            saveClearing(db(), named);
        } catch (const CorbaltError &e) {
            outcome.refusal = e.Description().isEmpty() ? QStringLiteral("refused") : e.Description();
            outcome.number = e.Number();
        }
        expectRefused(outcome);
        change.expect();
        clearAgain();
    }
}

// The question names what each amount is made of, as the writes that changed it kept it: an initial
// balance, then adjusted; a payment beyond the balance due; an amount written by other means (its
// parts no longer make it up) is named alone. Cleared, no part is left, and the next change starts
// them again.
TEST_P(ClearingTest, TheQuestionNamesWhatEachAmountIsMadeOf)
{
    stagePlayers();
    adjust(db(), ann, "50", "80");
    addWager(cy, kLost, "30");
    pay(cy, "50");
    const qint32 dee = addPlayer(QStringLiteral("Dee"));
    sql().Execute(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE PlayerID = ?"),
                  QVariantList{QVariant::fromValue(Money("5")), dee});

    const QList<PaymentLedger::DebitCredit> named = asked();
    EXPECT_TRUE(PaymentLedger::ClearDebitsCreditsQuestion(named).contains(
        QStringLiteral("   Ann1 owes 80.00 (initial balance: 50.00 owed by the player; adjustments: 30.00 owed by the "
                       "player)\r\n   Bob1 is owed 20.00 (initial balance)\r\n   Cy1 is owed 20.00 (payments beyond "
                       "the balance due)\r\n   Dee owes 5.00\r\n")))
        << PaymentLedger::ClearDebitsCreditsQuestion(named).toStdString();

    saveClearing(db(), named);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DebitCreditPart")), 0);
    adjust(db(), ann, "0", "15");
    EXPECT_EQ(Testing::DebitCreditPartsOf(db(), ann), QStringLiteral("A 15"));
}

// On the server, another computer's change is under way (its row held, not committed) as the
// manager saves: the save waits for it, compares with what it committed, and refuses.
TEST_P(ClearingTest, AChangeUnderWayIsWaitedForAndRefusesTheClearing)
{
    if (backend() != Platform::Backend::PostgreSQL)
        GTEST_SKIP() << "SQLite's write holds the whole book from its start";
    for (const Change &change : changes()) {
        SCOPED_TRACE(change.name);
        stagePlayers();
        const Platform::Connection other = otherConnection();
        const QList<PaymentLedger::DebitCredit> named = asked();
        const Testing::HeldOutcome outcome = Testing::WriteWhileHeld(
            other, [&](const Platform::Connection &on) { change.make(on); }, connectionOpener(),
            [&](const Platform::Connection &own) {
                return Testing::PreparedSave([&, own] {
                    saveClearing(own, named);
                    return QString();
                });
            });
        expectRefused(outcome);
        change.expect();
        clearAgain();
    }
}

// Debits/credits turned off when nobody has one: the save holds every player all the same and
// compares, so an amount another computer is making at that moment refuses the save rather than
// stay with debits/credits off.
TEST_P(ClearingTest, AnAmountMadeWhileNobodyWasNamedRefusesTheClearing)
{
    const qint32 dee = addPlayer(QStringLiteral("Dee"));
    sql().Execute(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
    clearedBefore = cleared();
    const QList<PaymentLedger::DebitCredit> named = asked();
    ASSERT_TRUE(named.isEmpty());
    const Testing::HeldOutcome outcome = Testing::WriteWhileHeld(
        otherConnection(), [&](const Platform::Connection &on) { adjust(on, dee, "0", "30"); }, connectionOpener(),
        [&](const Platform::Connection &own) {
            return Testing::PreparedSave([&, own] {
                saveClearing(own, named);
                return QString();
            });
        });
    expectRefused(outcome);
    EXPECT_EQ(debitCredit(dee), Money("30"));
}

namespace {

// A clerk on a computer of his own, whose role the manager changes on another.
class PlayerRightsTest : public PlayerMoneyTest
{
protected:
    enum Function { kDeleteWagers = 4, kUpdatePayments = 13, kFullMaintenance = 15, kLimitedMaintenance = 16 };
    void grantOnly(int role, const QList<int> &functions)
    {
        sql().Execute(QStringLiteral("DELETE FROM RoleAppFunction WHERE RoleID = ?"), QVariantList{role});
        for (const int function : functions)
            sql().Execute(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"),
                          QVariantList{role, function});
    }
};

} // namespace

// Each write of the player and manager screens stands on the right the screen checks, read inside
// the write: taken away meanwhile, the write is refused naming it and nothing changes; held, it
// writes.
TEST_P(PlayerRightsTest, EachWriteStandsOnItsRightAsTheRoleHoldsItAtTheWrite)
{
    const int role = book().Role().Add();
    const QString clerk = book().User().Login(QStringLiteral("clerk")).Role(role).Add();
    Platform::Connection own = ownConnection();
    WriteGuard::Watch(own, clerk);
    const QDateTime when(book().Day(), QTime(9, 0));
    struct Row
    {
        const char *name;
        QList<int> refused; // held, the write is still refused
        QList<int> held;    // held, it writes
        const char *right;  // what the refusal names
        // Reads as the screen does, then writes; the check that it wrote.
        std::function<std::function<void()>(const Platform::Connection &)> open;
        std::function<void()> wrote;
    };
    qint32 plain = 0, bettor = 0;
    const auto player = [](const Platform::Connection &c, qint32 id) {
        auto p = std::make_shared<CPlayer>();
        p->SetActiveConnection(c);
        p->GetPlayers(id);
        return p;
    };
    const Row rows[] = {
        {"player save", {kDeleteWagers, kUpdatePayments}, {kLimitedMaintenance}, "Limited Maintenance Access",
         [&](const Platform::Connection &c) {
             auto p = player(c, plain);
             p->rstData().SetValue(QStringLiteral("Phone"), QStringLiteral("555-0100"));
             return std::function<void()>([p] { p->Save(); });
         },
         [&] { EXPECT_EQ(scalar(QStringLiteral("SELECT Phone FROM Player WHERE PlayerID = ?"), {plain}).toString(), "555-0100"); }},
        {"a player's wagers deleted, none there", {kDeleteWagers}, {kFullMaintenance}, "Limited Maintenance Access",
         [&](const Platform::Connection &c) {
             auto p = player(c, plain);
             return std::function<void()>([p, &plain] { p->DeleteWagers(plain); });
         },
         [&] { EXPECT_EQ(debitCredit(plain), Currency()); }},
        {"a player's wagers deleted", {kFullMaintenance, kLimitedMaintenance}, {kDeleteWagers}, "Delete Wagers",
         [&](const Platform::Connection &c) {
             auto p = player(c, bettor);
             return std::function<void()>([p, &bettor] { p->DeleteWagers(bettor); });
         },
         [&] { EXPECT_EQ(wagersOf(bettor), 0); }},
        {"a player deleted with his wagers", {kFullMaintenance, kLimitedMaintenance}, {kDeleteWagers}, "Delete Wagers",
         [&](const Platform::Connection &c) {
             auto p = player(c, bettor);
             return std::function<void()>([p, &bettor] { p->Delete(bettor); });
         },
         [&] { EXPECT_EQ(players(bettor), 0); }},
        {"a player deleted, no wagers", {kDeleteWagers}, {kLimitedMaintenance}, "Limited Maintenance Access",
         [&](const Platform::Connection &c) {
             auto p = player(c, plain);
             return std::function<void()>([p, &plain] { p->Delete(plain); });
         },
         [&] { EXPECT_EQ(players(plain), 0); }},
        {"manager save", {kLimitedMaintenance, kUpdatePayments}, {kFullMaintenance}, "Full Maintenance Access",
         [&](const Platform::Connection &c) {
             auto m = std::make_shared<CManager>();
             m->SetActiveConnection(c);
             m->GetManager();
             m->rstData().SetValue(QStringLiteral("FirstName"), QStringLiteral("Morgan"));
             return std::function<void()>([m] { m->Save(); });
         },
         [&] { EXPECT_EQ(scalar(QStringLiteral("SELECT FirstName FROM Manager")).toString(), "Morgan"); }},
        {"manager save clearing debits/credits", {kFullMaintenance}, {kFullMaintenance, kUpdatePayments},
         "Update Payments",
         [&](const Platform::Connection &c) {
             auto m = std::make_shared<CManager>();
             m->SetActiveConnection(c);
             m->GetManager();
             m->rstData().SetValue(QStringLiteral("AllowOverPayments"), 0);
             CPlayer players;
             players.SetActiveConnection(c);
             const QList<PaymentLedger::DebitCredit> named = players.DebitsCredits();
             return std::function<void()>([m, named] {
                 m->SetClearDebitsCreditsOnSave(named);
                 m->Save();
             });
         },
         [&] { EXPECT_EQ(debitCredit(plain), Currency()); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        sql().Execute(QStringLiteral("UPDATE Manager SET FirstName = NULL, AllowOverPayments = 1"));
        plain = addPlayer(QStringLiteral("Plain%1").arg(plain + 1), Money("25"));
        bettor = addPlayer(QStringLiteral("Bettor%1").arg(bettor + 1));
        addWager(bettor, kLost, "10");
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM Wager")) + count(QStringLiteral("SELECT COUNT(*) FROM Player"))
                           + count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory"));
        grantOnly(role, {kLimitedMaintenance, kFullMaintenance, kDeleteWagers, kUpdatePayments});
        const std::function<void()> write = row.open(own);
        grantOnly(role, row.refused); // the manager's change on another computer
        try {
            write();
            ADD_FAILURE() << "written without the right";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), WriteGuard::kWriteRefused) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(row.right))) << e.Description().toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")) + count(QStringLiteral("SELECT COUNT(*) FROM Player"))
                      + count(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")),
                  before);
        EXPECT_EQ(debitCredit(plain), Money("25"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Manager WHERE FirstName IS NOT NULL")), 0);
        grantOnly(role, row.held);
        const std::function<void()> again = row.open(own);
        EXPECT_NO_THROW(again());
        row.wrote();
    }
    own.Close();
}

CORBALT_INSTANTIATE_BACKENDS(ClearingTest);
CORBALT_INSTANTIATE_BACKENDS(PlayerRightsTest);

CORBALT_INSTANTIATE_BACKENDS(PlayerMoneyTest);
