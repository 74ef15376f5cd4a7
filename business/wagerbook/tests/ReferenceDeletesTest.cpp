// The deletes of a game, a date's games, a team, a season and a sport on both back-ends: the
// wagers on them go through the wager book, so what was paid on a won or a lost wager stays in
// the players' debits/credits; the question names what goes; without the book, or on a list read
// before a restore, nothing is deleted.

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
#include "testing/PaidWagers.h"
#include "testing/TestSupport.h"
#include "testing/WagerBookRemover.h"

#include <gtest/gtest.h>

#include <functional>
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

// A won wager paid 100 in cash and a lost one the player paid 110: whichever delete takes them,
// each player still owes, or is owed, what changed hands, and the log says where it went.
TEST_P(ReferenceDeletesTest, EveryPathThatTakesAWagerKeepsWhatWasPaid)
{
    const QString ask = QStringLiteral("Delete?");
    for (const Path &path : Paths()) {
        SCOPED_TRACE(path.name);
        const Stage s = stage();
        ASSERT_EQ(Stage::BalanceDue(db(), s.ann), Currency());
        ASSERT_EQ(Stage::BalanceDue(db(), s.bob), Currency());

        Held held(db(), &wagerBook);
        path.list(held, s);
        EXPECT_EQ(path.question(held, s, ask), Stage::QuestionLead() + ask);
        ASSERT_TRUE(path.remove(held, s));
        EXPECT_EQ(gamesLeft(s), 0);
        s.ExpectKept(db());
    }
}

// The question of one wager, and of wagers on which nothing was paid; no wager, no lead.
TEST_P(ReferenceDeletesTest, TheQuestionNamesTheCountTheGradedAndThePaid)
{
    const QString ask = QStringLiteral("Delete?");
    const Stage s = stage();
    Held held(db(), &wagerBook);
    const auto question = [&] { return held.games.DeleteQuestion(s.game, ask); };
    CWagers wagers;
    wagers.SetActiveConnection(db());
    wagers.TakeReadMark(); // as the wager list read what it deletes
    ASSERT_TRUE(wagers.DeleteWagers({s.lost}));
    EXPECT_EQ(question(), QStringLiteral("This deletes 1 wager, graded. 100.00 was paid to the player on it. Deleting "
                                         "it moves the 100.00 to the player's debit/credit.") +
                              kCrLf + kCrLf + ask);

    ASSERT_TRUE(wagers.DeleteWagers({s.won}));
    book().Wager().Player(s.bob).Amount("50").Pick(s.game).Spread(Side::Away).Add();
    EXPECT_EQ(question(), QStringLiteral("This deletes 1 wager, not graded. Nothing was paid on it.") + kCrLf + kCrLf + ask);
    const int lost = book().Wager().Player(s.bob).Amount("50").Pick(s.game).Spread(Side::Home).Lost().Add();
    EXPECT_EQ(question(),
              QStringLiteral("This deletes 2 wagers, 1 of them graded. Nothing was paid on them.") + kCrLf + kCrLf + ask);
    // Money one way only: the other is not named.
    ASSERT_TRUE(wagers.SavePayment(lost, wagers.LoadPayment(lost), Money("20"), QDateTime(book().Day(), QTime(10, 0))));
    EXPECT_EQ(question(), QStringLiteral("This deletes 2 wagers, 1 of them graded. Money was paid on 1 of them: 20.00 by "
                                         "players. Deleting them moves it to the players' debits/credits.") +
                              kCrLf + kCrLf + ask);

    const int bare = book().Game().Season(s.season).On(book().Day().addDays(1)).Add();
    EXPECT_EQ(held.games.DeleteQuestion(bare, ask), ask);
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
            EXPECT_TRUE(e.Description().contains(QLatin1String("2 wagers"))) << e.Description().toStdString();
        }
        EXPECT_EQ(s.WagersLeft(db()), 2);
        EXPECT_EQ(gamesLeft(s), 1);
        EXPECT_EQ(Stage::DebitCredit(db(), s.ann), Currency());

        CWagers wagers;
        wagers.SetActiveConnection(db());
        wagers.TakeReadMark();
        ASSERT_TRUE(wagers.DeleteWagers({s.won, s.lost}));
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
        EXPECT_EQ(s.WagersLeft(db()), 2);
        EXPECT_EQ(gamesLeft(s), 1);

        path.list(held, s);
        EXPECT_TRUE(path.remove(held, s));
        EXPECT_EQ(s.WagersLeft(db()), 0);
    }
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(ReferenceDeletesTest);
