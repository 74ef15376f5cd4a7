// Two computers at the same instant around a wager's games and players, both back-ends: a wager
// is graded on the result stored as it is written, a wager on a game deleted meanwhile is refused
// in the program's words, and the writes that hold players, games and wagers take them in the
// book's one order, so that two of them pressed together never wait on each other in a circle.

#include "business/accounts/CPlayer.h"
#include "business/datacore/WagerRemover.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CSchedules.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/CWagers.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/HeldRows.h"
#include "testing/PaidWagers.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"
#include "testing/WagerBookRemover.h"
#include "testing/WagerSaveReasons.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class HoldOrderTest : public BackendTest
{
protected:
    QString dayText(const QDate &day) const { return day.toString(QStringLiteral("MM/dd/yyyy")); }
    QVariant stored(const QString &sql, const QVariantList &values)
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    int wagersOn(int game)
    {
        return stored(QStringLiteral("SELECT COUNT(DISTINCT WagerID) FROM Picks WHERE ScheduleID = ?"), {game}).toInt();
    }

    // Why a wager save was refused, as the failure message says it.
    static QString why(CWagers &wagers)
    {
        const QString reasons = Testing::WagerSaveReasons(wagers);
        return reasons.isEmpty() ? QStringLiteral("not saved") : reasons;
    }

    // A new straight wager of 110 on the away side (+3.5 at -110) of the game, typed on the board
    // of the game's day as the wager entry types it.
    struct Entry
    {
        int season = 0, game = 0, away = 0, player = 0, straight = 0;
        QDate day;
    };
    static std::shared_ptr<CWagers> entered(const Platform::Connection &on, const Entry &e, const QString &dayText)
    {
        auto wagers = std::make_shared<CWagers>();
        wagers->SetActiveConnection(on);
        EXPECT_TRUE(wagers->AddNew(e.season, dayText, 0));
        CWager *wager = wagers->Item(wagers->Count());
        if (!wager)
            return wagers;
        wager->Fields().Item(QStringLiteral("PlayerID"))->SetValue(QString::number(e.player));
        wager->Fields().Item(QStringLiteral("CustomBetID"))->SetValue(QString::number(e.straight));
        wager->SetCustomBetID(e.straight);
        wager->Fields().Item(QStringLiteral("WagerAmt"))->SetValue(QStringLiteral("110"));
        bool placed = false;
        for (auto &pick : wager->Picks()) {
            if (pick->Number(QStringLiteral("ScheduleID")) != e.game)
                continue;
            for (const auto &[name, value] : {std::pair{"LineTeamID", QString::number(e.away)},
                                              std::pair{"Line", QStringLiteral("+3.5")},
                                              std::pair{"LineVigAmt", QStringLiteral("-110")}})
                pick->Fields().Item(QString::fromLatin1(name))->SetValue(value);
            placed = true;
        }
        EXPECT_TRUE(placed) << "the game is on the board";
        return wagers;
    }
    PreparedSave saving(const std::shared_ptr<CWagers> &wagers, const Entry &e)
    {
        return [wagers, e, text = dayText(e.day)] {
            return wagers->Save(e.season, text) ? QString() : why(*wagers);
        };
    }

    // A game of its own day, its home side -3.5, and a player of its own.
    Entry stage(int n, std::optional<std::pair<int, int>> score = std::nullopt)
    {
        Entry e;
        e.day = book().Day().addDays(n);
        e.season = book().DefaultSeason();
        e.away = book().Team().Name(QStringLiteral("Away %1").arg(n)).Add();
        const int home = book().Team().Name(QStringLiteral("Home %1").arg(n)).Add();
        auto game = book().Game().Season(e.season).Teams(e.away, home).On(e.day);
        if (score)
            game.Score(score->first, score->second);
        e.game = game.Add();
        book().Line().Game(e.game).Spread(QStringLiteral("-3.5")).Add();
        e.player = book().Player().Alias(QStringLiteral("Pat%1").arg(n)).Add();
        e.straight = book().StraightBet();
        return e;
    }

    // The scores board of the game's day with the game's final score typed and saved.
    static QString saveScore(const Platform::Connection &on, const Entry &e, const QString &dayText, int away, int home)
    {
        CSchedules board;
        board.SetActiveConnection(on);
        board.GetScheduleForDate(e.season, dayText, false, 0, false, true);
        CFields &fields = board.Item(QString::number(e.game))->Fields();
        fields.Item(QStringLiteral("AwayScore"))->SetValue(QString::number(away));
        fields.Item(QStringLiteral("HomeScore"))->SetValue(QString::number(home));
        return board.Save(true, 0) ? QString() : board.Errors().join(u';');
    }

    WagerBookRemover wagerBook;
};

} // namespace

// The game's final score stood 10-20 (the away side +3.5 lost) and is corrected to 20-10 at the
// instant a clerk saves a wager on the away side. Score first: the other computer's save is under
// way as the wager is written, and the wager waits for it and is graded on the corrected result.
// Wager first: the scores save waits for the wager, and the grading run after it finds the wager.
// Either way the stored wager is Player Won, paying 100.
TEST_P(HoldOrderTest, AWagerIsGradedOnTheResultStoredAsItIsWritten)
{
    const Platform::Connection holder = otherConnection();
    int n = 0;
    const auto expectWon = [this](const Entry &e) {
        EXPECT_EQ(stored(QStringLiteral("SELECT WagerResultID FROM Wager WHERE PlayerID = ?"), {e.player}).toInt(),
                  SmallBookKeys::kWon);
        EXPECT_EQ(StoredMoney(stored(QStringLiteral("SELECT PayOut FROM Wager WHERE PlayerID = ?"), {e.player})),
                  Money("100"));
    };
    // The score committed on the other computer as this save's write is about to begin, after
    // its checks were read.
    {
        SCOPED_TRACE("the score committed as the write begins");
        const Entry e = stage(++n, {{10, 20}});
        const QString text = dayText(e.day);
        const auto wagers = entered(db(), e, text);
        bool corrected = false;
        QObject::connect(&wagers->Item(wagers->Count())->Picks(), &CPicks::BeforeRecordSave, [&](short &) {
            if (!std::exchange(corrected, true))
                EXPECT_EQ(saveScore(holder, e, text, 20, 10), QString());
        });
        EXPECT_EQ(saving(wagers, e)(), QString());
        EXPECT_TRUE(corrected);
        expectWon(e);
    }
    for (const bool scoreFirst : {true, false}) {
        SCOPED_TRACE(scoreFirst ? "the score first" : "the wager first");
        const Entry e = stage(++n, {{10, 20}});
        const QString text = dayText(e.day);
        HeldOutcome outcome;
        if (scoreFirst) {
            outcome = WriteWhileHeld(
                holder, [&](const Platform::Connection &on) { ASSERT_EQ(saveScore(on, e, text, 20, 10), QString()); },
                connectionOpener(),
                [&](const Platform::Connection &on) { return saving(entered(on, e, text), e); });
        } else {
            outcome = WriteWhileHeld(
                holder,
                [&](const Platform::Connection &on) {
                    const auto wagers = entered(on, e, text);
                    ASSERT_EQ(saving(wagers, e)(), QString());
                },
                connectionOpener(), [&](const Platform::Connection &on) {
                    return PreparedSave([&, on] {
                        QString refusal = saveScore(on, e, text, 20, 10);
                        CWagers run;
                        run.SetActiveConnection(on);
                        if (refusal.isEmpty())
                            run.UpdateResults(e.season, text, 0, WriteGuard::ReadMark(on));
                        return refusal;
                    });
                });
        }
        EXPECT_TRUE(outcome.Written()) << outcome.refusal.toStdString();
        if (backend() == Platform::Backend::PostgreSQL) {
            EXPECT_TRUE(outcome.waited);
        }
        expectWon(e);
    }
}

// A wager on a game deleted since its board was read, or being deleted on another computer as it
// is saved: nothing is saved, and the clerk reads which game went, never the database's words.
TEST_P(HoldOrderTest, AWagerOnADeletedGameIsRefusedInWords)
{
    const Platform::Connection holder = otherConnection();
    const auto deleteGame = [this](const Platform::Connection &on, const Entry &e) {
        CSchedules games;
        games.SetActiveConnection(on);
        games.SetWagerRemover(&wagerBook);
        ASSERT_TRUE(games.GetSchedules(e.season, 0, true, 0));
        ASSERT_TRUE(games.Delete(e.game));
    };
    int n = 0;
    for (const bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "being deleted" : "deleted since the board was read");
        const Entry e = stage(++n);
        QString refusal;
        if (meanwhile) {
            refusal = WriteWhileHeld(
                          holder, [&](const Platform::Connection &on) { deleteGame(on, e); }, connectionOpener(),
                          [&](const Platform::Connection &on) { return saving(entered(on, e, dayText(e.day)), e); })
                          .refusal;
        } else {
            const auto wagers = entered(db(), e, dayText(e.day));
            deleteGame(holder, e);
            refusal = saving(wagers, e)();
        }
        EXPECT_TRUE(refusal.contains(QStringLiteral("The game Away %1 @ Home %1 was deleted on another computer. "
                                                    "Nothing was saved.")
                                         .arg(n)))
            << refusal.toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?"), {e.player}).toInt(), 0);
    }
}

// Each pair of writes that hold a player and a game or a wager, pressed at the same instant on two
// computers, round after round: neither is ever stopped by the other in a circle (the server's
// "deadlock detected"), one goes through and the other is refused in the program's words, and
// the money stands whole either way.
TEST_P(HoldOrderTest, TwoWritesPressedTogetherTakeTheirRowsInOneOrder)
{
    const OpenConnection open = connectionOpener();
    const QDateTime when(book().Day(), QTime(11, 0));
    // One side of a pair, prepared on its computer (its screen read, its question asked).
    using Side = std::function<PreparedSave(const Platform::Connection &, const PaidWagers &)>;
    const Side gameDelete = [this](const Platform::Connection &on, const PaidWagers &s) {
        auto games = std::make_shared<CSchedules>();
        games->SetActiveConnection(on);
        games->SetWagerRemover(&wagerBook);
        EXPECT_TRUE(games->GetSchedules(s.season, 0, true, 0));
        games->DeleteQuestion(s.game, QStringLiteral("Delete?"));
        return PreparedSave([games, game = s.game] { return games->Delete(game) ? QString() : QStringLiteral("no"); });
    };
    // Made here: the sides run on threads of their own, each with its own connection.
    const int straight = book().StraightBet();
    const Side wagerOnTheGame = [this, straight](const Platform::Connection &on, const PaidWagers &s) {
        const Entry e{s.season, s.game, s.away, s.ann, straight, book().Day()};
        return saving(entered(on, e, dayText(e.day)), e);
    };
    const Side paymentOfTheWon = [when](const Platform::Connection &on, const PaidWagers &s) {
        auto wagers = std::make_shared<CWagers>();
        wagers->SetActiveConnection(on);
        auto in = std::make_shared<PaymentLedger::Input>(wagers->LoadLedger(s.ann));
        in->amount = Money("40");
        in->direction = PaymentLedger::Direction::ToPlayer;
        return PreparedSave([wagers, in, when, s] {
            return wagers->SaveLedger(s.ann, in->overPayment, PaymentLedger::Compute(*in), when, QString(), in.get())
                       ? QString()
                       : QStringLiteral("no");
        });
    };
    const Side deletePlayer = [](const Platform::Connection &on, const PaidWagers &s) {
        auto player = std::make_shared<CPlayer>();
        player->SetActiveConnection(on);
        player->TakeReadMark();
        auto asked = std::make_shared<AskedDelete>(player->WhatGoes(s.ann, true));
        return PreparedSave([player, asked, s] { return player->Delete(s.ann, asked.get()) ? QString() : QStringLiteral("no"); });
    };
    const struct
    {
        const char *name;
        Side first, second;
        // What the money must be after the round: Ann's balance due by which side went through.
        std::function<void(const PaidWagers &, bool firstWritten)> expect;
    } pairs[] = {
        {"a game delete and a wager saved on the game", gameDelete, wagerOnTheGame,
         [this](const PaidWagers &s, bool deleted) {
             EXPECT_EQ(PaidWagers::BalanceDue(db(), s.ann), Money("40"));
             EXPECT_EQ(wagersOn(s.game), deleted ? 0 : 5);
         }},
        {"a game delete and a payment of its won wager", gameDelete, paymentOfTheWon,
         [this](const PaidWagers &s, bool deleted) {
             EXPECT_EQ(PaidWagers::BalanceDue(db(), s.ann), deleted ? Money("40") : Currency());
             EXPECT_EQ(wagersOn(s.game), deleted ? 0 : 4);
         }},
        {"Delete Player and a game delete", deletePlayer, gameDelete,
         [this](const PaidWagers &s, bool playerDeleted) {
             EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Player WHERE PlayerID = ?"), {s.ann}).toInt(),
                       playerDeleted ? 0 : 1);
             if (!playerDeleted) {
                 EXPECT_EQ(PaidWagers::BalanceDue(db(), s.ann), Money("40"));
             }
             EXPECT_EQ(wagersOn(s.game), playerDeleted ? 3 : 0);
         }},
    };
    const int rounds = backend() == Platform::Backend::PostgreSQL ? 4 : 1;
    for (const auto &pair : pairs) {
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::string(pair.name) + ", round " + std::to_string(round));
            const PaidWagers s = PaidWagers::Stage(book());
            const QStringList refusals = WriteAtOnce(2, open, [&](int i, const Platform::Connection &on) {
                return (i == 0 ? pair.first : pair.second)(on, s);
            });
            ASSERT_EQ(refusals.size(), 2);
            EXPECT_NE(refusals[0].isEmpty(), refusals[1].isEmpty())
                << "one goes through: " << refusals.join(u'|').toStdString();
            for (const QString &refusal : refusals) {
                for (const char *database : {"deadlock", "ERROR", "violates", "FOREIGN KEY", "Unable to fetch"})
                    EXPECT_FALSE(refusal.contains(QLatin1String(database), Qt::CaseInsensitive)) << refusal.toStdString();
            }
            EXPECT_EQ(PaidWagers::BalanceDue(db(), s.bob), Money("-60"));
            pair.expect(s, refusals[0].isEmpty());
        }
    }
}

CORBALT_INSTANTIATE_BACKENDS(HoldOrderTest);
