// The deletes of a game, a date's games, a team, a season and a sport on both back-ends: the
// wagers on them go through the wager book and every balance stays as it stands; the question
// names what goes and what moves per player, and the delete takes exactly that; without the book,
// or on a list read before a restore, nothing is deleted.

#include "business/datacore/WagerRemover.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "business/reference/CTeam.h"
#include "business/wagerbook/CWagers.h"
#include "common/CorbaltError.h"
#include "common/LineBreak.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/HeldRows.h"
#include "testing/PaidWagers.h"
#include "testing/TestSupport.h"
#include "testing/WagerBookRemover.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <initializer_list>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

using Stage = PaidWagers;

// The objects the screens delete through, each handed the wager book or not.
struct Held
{
    Held(const Platform::Connection &db, WagerRemover *book)
    {
        games.SetActiveConnection(db);
        games.SetWagerRemover(book);
        for (CDataObject *record : std::initializer_list<CDataObject *>{&teams, &seasons, &sports}) {
            record->SetActiveConnection(db);
            record->SetWagerRemover(book);
        }
    }
    CSchedules games;
    CTeam teams;
    CSeason seasons;
    CSport sports;
};

const QString kDay = QStringLiteral("12/14/2026");

// One delete as its screen makes it: the list the screen shows (its read mark), the question,
// the delete.
struct Path
{
    const char *name;
    std::function<void(Held &, const Stage &)> list;
    std::function<QString(Held &, const Stage &, const QString &)> question;
    std::function<bool(Held &, const Stage &)> remove;
};

const QList<Path> &Paths()
{
    const auto gamesList = [](Held &h, const Stage &s) { ASSERT_TRUE(h.games.GetSchedules(s.season, 0, true, 0)); };
    static const QList<Path> paths = {
        {"a game", gamesList,
         [](Held &h, const Stage &s, const QString &q) { return h.games.DeleteQuestion(s.game, q); },
         [](Held &h, const Stage &s) { return h.games.Delete(s.game); }},
        {"the games of a date", gamesList,
         [](Held &h, const Stage &s, const QString &q) { return h.games.DeleteGamesQuestion(s.season, kDay, q); },
         [](Held &h, const Stage &s) { return h.games.DeleteGames(s.season, kDay); }},
        {"a team", [](Held &h, const Stage &s) { ASSERT_TRUE(h.teams.GetTeams(s.sport, 0)); },
         [](Held &h, const Stage &s, const QString &q) { return h.teams.DeleteQuestion(s.home, q); },
         [](Held &h, const Stage &s) { return h.teams.Delete(s.home); }},
        {"a season", [](Held &h, const Stage &) { ASSERT_TRUE(h.seasons.GetSeasons(0)); },
         [](Held &h, const Stage &s, const QString &q) { return h.seasons.DeleteQuestion(s.season, q); },
         [](Held &h, const Stage &s) { return h.seasons.Delete(s.season); }},
        {"a sport", [](Held &h, const Stage &) { ASSERT_TRUE(h.sports.GetSports(0)); },
         [](Held &h, const Stage &s, const QString &q) { return h.sports.DeleteQuestion(s.sport, q); },
         [](Held &h, const Stage &s) { return h.sports.Delete(s.sport); }},
    };
    return paths;
}

class ReferenceDeletesTest : public BackendTest
{
protected:
    Stage stage() { return Stage::Stage(book()); }
    int gamesLeft(const Stage &s)
    {
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE ScheduleID = ?"), QVariantList{s.game})
            .toInt();
    }

    WagerBookRemover wagerBook;
};

// A won wager partly paid, a lost one partly paid, a lost one paid in full and a pending one:
// whichever delete takes them, each player's balance stays as it stood, what was still owed now
// in the debit/credit with a row naming the wager.
TEST_P(ReferenceDeletesTest, EveryPathLeavesEveryBalanceAsItStands)
{
    const QString ask = QStringLiteral("Delete?");
    for (const Path &path : Paths()) {
        SCOPED_TRACE(path.name);
        const Stage s = stage();
        s.ExpectOwed(db());

        Held held(db(), &wagerBook);
        path.list(held, s);
        EXPECT_EQ(path.question(held, s, ask), s.QuestionLead() + ask);
        ASSERT_TRUE(path.remove(held, s));
        EXPECT_EQ(gamesLeft(s), 0);
        s.ExpectKept(db());
    }
}

// The question of settled and pending wagers: no balance changes; no wager, no lead.
TEST_P(ReferenceDeletesTest, TheQuestionSaysWhenNoBalanceChanges)
{
    const QString ask = QStringLiteral("Delete?");
    const Stage s = stage();
    Held held(db(), &wagerBook);
    const auto question = [&] { return held.games.DeleteQuestion(s.game, ask); };
    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.TakeReadMark(); // as the wager list read what it deletes
    ASSERT_TRUE(wagers.DeleteWagers({s.won, s.lost, s.settled}));
    EXPECT_EQ(question(), QStringLiteral("This deletes 1 wager, not graded. No player's balance changes: nothing is "
                                         "owed on it.") +
                              kCrLf + kCrLf + ask);
    book().Wager().Player(s.bob).Amount("50").Pick(s.game).Spread(Side::Home).Lost().Paid("50").Add();
    EXPECT_EQ(question(), QStringLiteral("This deletes 2 wagers, 1 of them graded. No player's balance changes: "
                                         "nothing is owed on them.") +
                              kCrLf + kCrLf + ask);

    const int bare = book().Game().Season(s.season).On(book().Day().addDays(1)).Add();
    EXPECT_EQ(held.games.DeleteQuestion(bare, ask), ask);
}

// The question asked, then on another computer a wager is added on the game or a payment made on
// one the delete takes (or, for a date, a game is added to it): Yes refuses, says what changed and
// writes nothing; asked again, the delete takes what the new question names.
TEST_P(ReferenceDeletesTest, ADeleteTakesOnlyWhatItsQuestionNamed)
{
    const Platform::Connection other = otherConnection();
    SmallBook otherBook(other);
    const struct
    {
        const char *name;
        std::function<QString(const Stage &)> change; // what the refusal names
        bool datesOnly;
    } changes[] = {
        {"a wager saved",
         [&](const Stage &s) {
             const int added = otherBook.Wager().Player(s.cy).Amount("20").Pick(s.game).Spread(Side::Away).Add();
             return QStringLiteral("wager %1 was added").arg(added);
         },
         false},
        {"a payment made",
         [&](const Stage &s) {
             CWagers payments;
             payments.SetActiveConnection(other);
             EXPECT_TRUE(payments.SavePayment(s.lost, payments.LoadPayment(s.lost), Money("60"),
                                              QDateTime(book().Day(), QTime(11, 0))));
             return QStringLiteral("a payment was made on wager %1").arg(s.lost);
         },
         false},
        {"a game put on the date",
         [&](const Stage &s) {
             const int game = otherBook.Game().Season(s.season).On(book().Day()).Add();
             return QStringLiteral("game %1 is now on %2").arg(QString::number(game), kDay);
         },
         true},
    };
    for (const auto &change : changes) {
        for (const Path &path : Paths()) {
            if (change.datesOnly && QLatin1String(path.name) != QLatin1String("the games of a date"))
                continue;
            SCOPED_TRACE(std::string(change.name) + " / " + path.name);
            const Stage s = stage();
            Held held(db(), &wagerBook);
            path.list(held, s);
            path.question(held, s, QStringLiteral("Delete?"));
            const QString named = change.change(s);
            const QList<Currency> owed{Stage::BalanceDue(db(), s.ann), Stage::BalanceDue(db(), s.bob)};
            try {
                path.remove(held, s);
                ADD_FAILURE() << "deleted";
            } catch (const CorbaltError &e) {
                EXPECT_EQ(e.Number(), kDeleteChanged);
                EXPECT_TRUE(e.Description().contains(named)) << e.Description().toStdString();
                EXPECT_TRUE(e.Description().contains(QLatin1String("Nothing was deleted")));
            }
            EXPECT_EQ(s.WagersLeft(db()), 4);
            EXPECT_EQ(gamesLeft(s), 1);
            EXPECT_EQ(Stage::DebitCredit(db(), s.ann), Currency());
            EXPECT_EQ(Stage::DebitCredit(db(), s.bob), Currency());

            path.list(held, s);
            path.question(held, s, QStringLiteral("Delete?"));
            ASSERT_TRUE(path.remove(held, s));
            EXPECT_EQ(s.WagersLeft(db()), 0);
            EXPECT_EQ(Stage::BalanceDue(db(), s.ann), owed[0]);
            EXPECT_EQ(Stage::BalanceDue(db(), s.bob), owed[1]);
        }
    }
}

// A teaser of the sport taken on another sport's games: the sport's question names the wager
// and refuses in the custom bet delete's words, the delete refuses the same before anything goes;
// once that wager is gone the sport goes.
TEST_P(ReferenceDeletesTest, ASportWhoseCustomBetIsInUseStays)
{
    const Stage s = stage();
    const int teaser = book().CustomBet().Teaser(2, 6, s.sport).Add();
    const int nfl = book().Season().Sport(SmallBookKeys::kNFL).Add();
    const int first = book().Game().Season(nfl).On(book().Day()).Add();
    const int second = book().Game().Season(nfl).On(book().Day()).Add();
    book().Line().Game(first).Add();
    book().Line().Game(second).Add();
    const int elsewhere = book().Wager().Player(s.ann).Bet(teaser).Amount("10").Pick(first).Spread(Side::Away)
                              .Pick(second).Spread(Side::Home).Add();
    const QString refusal = QStringLiteral("Cannot delete this sport since wagers use its custom bets (1 wager: Wager "
                                           "ID %1). It can be made inactive instead.")
                                .arg(elsewhere);
    Held held(db(), &wagerBook);
    ASSERT_TRUE(held.sports.GetSports(0));
    const auto refused = [&](const std::function<void()> &step) {
        try {
            step();
            ADD_FAILURE() << "not refused";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), CSport::kCustomBetsInUse);
            EXPECT_EQ(e.Description(), refusal);
        }
    };
    refused([&] { held.sports.DeleteQuestion(s.sport, QStringLiteral("Delete?")); });
    refused([&] { held.sports.Delete(s.sport); });
    EXPECT_EQ(s.WagersLeft(db()), 4);
    EXPECT_EQ(Platform::Command(db())
                  .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE CustomBetID = ?"), QVariantList{teaser})
                  .toInt(),
              1);

    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.TakeReadMark();
    ASSERT_TRUE(wagers.DeleteWagers({elsewhere}));
    held.sports.DeleteQuestion(s.sport, QStringLiteral("Delete?"));
    EXPECT_TRUE(held.sports.Delete(s.sport));
    s.ExpectKept(db());
}

// Given no wager book, a delete that would take a wager refuses and leaves everything; one that
// takes none goes ahead.
TEST_P(ReferenceDeletesTest, WithoutTheWagerBookNoWagerIsTaken)
{
    for (const Path &path : Paths()) {
        SCOPED_TRACE(path.name);
        const Stage s = stage();
        Held held(db(), nullptr);
        path.list(held, s);
        EXPECT_EQ(path.question(held, s, QStringLiteral("Delete?")), QStringLiteral("Delete?"));
        try {
            path.remove(held, s);
            ADD_FAILURE() << "deleted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kWagersNeedTheBook);
            EXPECT_TRUE(e.Description().contains(QLatin1String("4 wagers"))) << e.Description().toStdString();
        }
        EXPECT_EQ(s.WagersLeft(db()), 4);
        EXPECT_EQ(gamesLeft(s), 1);
        EXPECT_EQ(Stage::DebitCredit(db(), s.ann), Currency());

        CWagers wagers;
        wagers.SetActiveConnection(db());
        wagers.TakeReadMark();
        ASSERT_TRUE(wagers.DeleteWagers({s.won, s.lost, s.settled, s.pending}));
        EXPECT_TRUE(path.remove(held, s));
        EXPECT_EQ(gamesLeft(s), 0);
    }
}

// A list read before a restore on another computer asks nothing and deletes nothing; read again,
// it deletes.
TEST_P(ReferenceDeletesTest, AListReadBeforeARestoreDeletesNothing)
{
    const Platform::Connection other = otherConnection();
    for (const Path &path : Paths()) {
        SCOPED_TRACE(path.name);
        const Stage s = stage();
        Held held(db(), &wagerBook);
        path.list(held, s);
        Platform::Command(other).Execute(
            Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
        // Told before anything is asked, and again by the delete itself.
        try {
            path.question(held, s, QStringLiteral("Delete?"));
            ADD_FAILURE() << "asked";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Description(), WriteGuard::RestoredText());
        }
        try {
            path.remove(held, s);
            ADD_FAILURE() << "deleted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Description(), WriteGuard::RestoredText());
        }
        EXPECT_EQ(s.WagersLeft(db()), 4);
        EXPECT_EQ(gamesLeft(s), 1);

        path.list(held, s);
        EXPECT_TRUE(path.remove(held, s));
        EXPECT_EQ(s.WagersLeft(db()), 0);
    }
}

} // namespace

// Another computer moves a pick onto the game while the delete runs (its write not yet
// committed when the delete begins): whichever delete it is, it waits for that write and then
// refuses in its own words, naming the wager added since its question; nothing is deleted and no
// database message reaches the clerk. A date's games with one game kept back compare the same way.
TEST_P(ReferenceDeletesTest, APickMovedOntoTheGameDuringTheDeleteIsRefusedAsAChange)
{
    const Platform::Connection holder = otherConnection();
    const OpenConnection open = connectionOpener();
    for (const Path &path : Paths()) {
        SCOPED_TRACE(path.name);
        const Stage s = stage();
        // A wager on a game of another sport, whose pick the other computer moves.
        const int elsewhere = book().Game().Season(book().Season().Sport(book().Sport().Add()).Add()).On(book().Day()).Add();
        book().Line().Game(elsewhere).Add();
        const int moved = book().Wager().Player(s.ann).Amount("110").Pick(elsewhere).Spread(Side::Home).Add();
        const HeldOutcome outcome = WriteWhileHeld(
            holder,
            {{QStringLiteral("UPDATE Picks SET ScheduleID = ?, SeasonID = ? WHERE WagerID = ?"), {s.game, s.season, moved}}},
            open, [&](const Platform::Connection &on) {
                auto held = std::make_shared<Held>(on, &wagerBook);
                path.list(*held, s);
                path.question(*held, s, QStringLiteral("Delete?"));
                return PreparedSave([held, &path, &s] {
                    return path.remove(*held, s) ? QString() : QStringLiteral("the delete did not go ahead");
                });
            });
        EXPECT_TRUE(outcome.refusal.contains(QStringLiteral("Since the question was asked, wager %1 was added").arg(moved)))
            << outcome.refusal.toStdString();
        EXPECT_EQ(gamesLeft(s), 1);
        EXPECT_EQ(s.WagersLeft(db()), 4);
    }
}

// A date's games deleted with one game kept back by the screen: the wagers that go must be ones
// the question named, as it named them; a wager graded since on a game that goes is refused, one
// on the kept game is no change.
TEST_P(ReferenceDeletesTest, ADatesGamesWithOneKeptBackTakeOnlyWhatTheQuestionNamed)
{
    for (const bool onTheKeptGame : {true, false}) {
        SCOPED_TRACE(onTheKeptGame ? "a wager on the kept game graded since" : "a wager on a game that goes graded since");
        const Stage s = stage();
        const int kept = book().Game().Season(s.season).On(book().Day()).Add();
        book().Line().Game(kept).Add();
        const int onKept = book().Wager().Player(s.bob).Amount("20").Pick(kept).Spread(Side::Home).Add();
        const int graded = onTheKeptGame ? onKept : s.pending;
        Held held(db(), &wagerBook);
        ASSERT_TRUE(held.games.GetSchedules(s.season, 0, true, 0));
        held.games.DeleteGamesQuestion(s.season, kDay, QStringLiteral("Delete?"));
        Platform::Command(otherConnection())
            .Execute(QStringLiteral("UPDATE Wager SET WagerResultID = ? WHERE WagerID = ?"),
                     QVariantList{SmallBookKeys::kLost, graded});
        // The screen keeps the second game of the date back.
        QObject::connect(&held.games, &CSchedules::BeforeRecordDelete, [first = true](short &cancel) mutable {
            cancel = first ? 0 : 1;
            first = false;
        });
        if (onTheKeptGame) {
            EXPECT_TRUE(held.games.DeleteGames(s.season, kDay));
            EXPECT_EQ(gamesLeft(s), 0);
            continue;
        }
        try {
            held.games.DeleteGames(s.season, kDay);
            ADD_FAILURE() << "deleted a wager graded since the question";
        } catch (const CorbaltError &e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("wager %1 was graded again").arg(graded)))
                << e.Description().toStdString();
        }
        EXPECT_EQ(gamesLeft(s), 1);
        EXPECT_EQ(s.WagersLeft(db()), 4);
    }
}

CORBALT_INSTANTIATE_BACKENDS(ReferenceDeletesTest);
