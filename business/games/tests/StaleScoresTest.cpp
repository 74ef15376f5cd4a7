// Two computers on one schedule, both back-ends: a save writes only the fields its screen
// changed, and refuses, writing nothing, when one of them moved since the screen read it, naming
// the game, the period and the values stored and read; read again, the save goes through. The
// same for the first halves copied to the full games. Every write of games and scores, and of
// lines, goes through the write guard with the mark its collection read under.

#include "business/datacore/WriteGuard.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CPeriodScores.h"
#include "business/games/CSchedules.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"

#include <functional>

namespace Corbalt::Testing {
namespace {

class StaleScoresTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        season = book().Season().Halves().Add();
        game = book().Game().Season(season).Teams(QStringLiteral("Bears"), QStringLiteral("Lions")).On(day).Add();
        other = otherConnection();
    }

    // The first-half game of the day's game, with its score.
    int halfGame(int away, int home)
    {
        return book()
            .Game()
            .Season(season)
            .Teams(QStringLiteral("(1H) Bears"), QStringLiteral("(1H) Lions"))
            .On(day)
            .Score(away, home)
            .Add();
    }
    // A game of the day between "Away n" and "Home n".
    int numberedGame(int n)
    {
        return book()
            .Game()
            .Season(season)
            .Teams(QStringLiteral("Away %1").arg(n), QStringLiteral("Home %1").arg(n))
            .On(day)
            .Add();
    }
    // The scores board of the day on a computer, for the full game (0) or a half.
    void read(CSchedules &games, const Platform::Connection &on, qint16 period)
    {
        games.SetActiveConnection(on);
        ASSERT_TRUE(games.GetScheduleForDate(season, dayText, false, period, false, period == 0));
    }
    CFields &fullGame(CSchedules &games, int scheduleID = 0)
    {
        return games.Item(QString::number(scheduleID == 0 ? game : scheduleID))->Fields();
    }
    CFields &half(CSchedules &games, int scheduleID = 0)
    {
        return games.Item(QString::number(scheduleID == 0 ? game : scheduleID))->PeriodScores().Item(QStringLiteral("1"))->Fields();
    }
    static void type(CFields &fields, const QString &away, const QString &home)
    {
        fields.Item(QStringLiteral("AwayScore"))->SetValue(away);
        fields.Item(QStringLiteral("HomeScore"))->SetValue(home);
    }
    QString stored(const QString &sql, const QVariantList &values = {})
    {
        return Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(sql, values));
    }
    QString finalScore() { return stored(QStringLiteral("SELECT AwayScore || '-' || HomeScore FROM Schedule WHERE ScheduleID = ?"), {game}); }
    QString halfScore(int scheduleID = 0)
    {
        return stored(QStringLiteral("SELECT AwayScore || '-' || HomeScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"),
                      {scheduleID == 0 ? game : scheduleID});
    }
    // The write is refused with every one of the texts, as a CorbaltError of that number (any
    // number for 0).
    static void expectRefused(const std::function<bool()> &write, std::uint32_t number, const QStringList &texts)
    {
        try {
            const bool written = write();
            ADD_FAILURE() << (written ? "the write went through" : "the write was refused otherwise");
        } catch (const CorbaltError &e) {
            if (number != 0) {
                EXPECT_EQ(e.Number(), number) << e.Description().toStdString();
            }
            for (const QString &text : texts)
                EXPECT_TRUE(e.Description().contains(text)) << text.toStdString() << "\n" << e.Description().toStdString();
        }
    }
    // The change a restore makes once the point's data is in, made by the other computer.
    void restoreElsewhere()
    {
        Platform::Command(other).Execute(
            Schema::MoveSetupMarksStatement(Schema::Database::Product, backend(), Schema::CurrentVersion(other)));
    }

    const QDate day{2026, 12, 14};
    const QString dayText = QStringLiteral("12/14/2026");
    int season = 0, game = 0;
    Platform::Connection other;
};

// Computer 2 types a final score on a screen read before computer 1 saved its own: refused,
// naming the game and both scores, and computer 1's score stays; read again, it saves.
TEST_P(StaleScoresTest, AFinalScoreFromAStaleScreenIsRefusedAndTheOtherStays)
{
    CSchedules first, second;
    read(first, db(), 0);
    read(second, other, 0);
    type(fullGame(first), QStringLiteral("21"), QStringLiteral("14"));
    ASSERT_TRUE(first.Save(true, 0));

    type(fullGame(second), QStringLiteral("10"), QStringLiteral("17"));
    int completed = 0;
    QObject::connect(&second, &CSchedules::RecordSaveComplete, [&completed] { ++completed; });
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        expectRefused([&] { return second.Save(true, 0); }, CSchedules::kScoreMoved,
                      {QStringLiteral("Bears @ Lions, 12/14/2026\r\n"),
                       QStringLiteral("   * Full game away score is now 21 (this screen read blank)\r\n"),
                       QStringLiteral("   * Full game home score is now 14 (this screen read blank)\r\n")});
        EXPECT_EQ(finalScore(), QStringLiteral("21-14"));
    }
    EXPECT_EQ(completed, 0) << "no grading follows a refused save";
    EXPECT_EQ(fullGame(second).Item(QStringLiteral("AwayScore"))->Value().toString(), QStringLiteral("10"))
        << "the clerk's entries stay";

    read(second, other, 0);
    EXPECT_EQ(Variant::TrimmedText(fullGame(second).Item(QStringLiteral("AwayScore"))->Value()), QStringLiteral("21"));
    type(fullGame(second), QStringLiteral("10"), QStringLiteral("17"));
    ASSERT_TRUE(second.Save(true, 0));
    EXPECT_EQ(finalScore(), QStringLiteral("10-17"));
}

// Only the fields a screen changed are written: a game time changed on the other computer stays
// when a score is saved from a screen read before it; a field it changed to what is stored
// anyway is no refusal.
TEST_P(StaleScoresTest, AGameTimeChangedElsewhereStaysWhenAStaleScreenSavesAScore)
{
    CSchedules scores;
    read(scores, db(), 0);
    CSchedules maintenance;
    maintenance.SetActiveConnection(other);
    ASSERT_TRUE(maintenance.GetSchedules(season, game, false, 0));
    maintenance.Item(QString::number(game))->Fields().Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("09:15 PM"));
    ASSERT_TRUE(maintenance.Save(false, 0));

    type(fullGame(scores), QStringLiteral("21"), QStringLiteral("14"));
    ASSERT_TRUE(scores.Save(true, 0));
    EXPECT_EQ(finalScore(), QStringLiteral("21-14"));
    EXPECT_EQ(stored(QStringLiteral("SELECT GameTime FROM Schedule WHERE ScheduleID = ?"), {game}), QStringLiteral("09:15 PM"));

    // The schedule screen, read before the score, moves the game: the score stays too.
    maintenance.Item(QString::number(game))->Fields().Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("08:00 PM"));
    ASSERT_TRUE(maintenance.Save(false, 0));
    EXPECT_EQ(finalScore(), QStringLiteral("21-14"));
    EXPECT_EQ(stored(QStringLiteral("SELECT GameTime FROM Schedule WHERE ScheduleID = ?"), {game}), QStringLiteral("08:00 PM"));

    // A time both screens change is refused on the later one, named with the team names.
    read(scores, db(), 0);
    ASSERT_TRUE(maintenance.GetSchedules(season, game, false, 0));
    fullGame(scores).Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("01:00 PM"));
    ASSERT_TRUE(scores.Save(false, 0));
    maintenance.Item(QString::number(game))->Fields().Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("04:00 PM"));
    expectRefused([&] { return maintenance.Save(false, 0); }, CSchedules::kScoreMoved,
                  {QStringLiteral("Bears @ Lions, 12/14/2026\r\n   * Game time is now 01:00 PM (this screen read 08:00 PM)")});
    EXPECT_EQ(stored(QStringLiteral("SELECT GameTime FROM Schedule WHERE ScheduleID = ?"), {game}), QStringLiteral("01:00 PM"));
}

// A half's score, first typed on both computers: the later one is refused, naming the half; a
// game of the board nobody typed a half into gets no row; read again, the half saves.
TEST_P(StaleScoresTest, AHalfScoreFromAStaleScreenIsRefusedAndUntypedHalvesGetNoRow)
{
    const int untouched = book().Game().Season(season).Teams(QStringLiteral("Bills"), QStringLiteral("Jets")).On(day).Add();
    CSchedules first, second;
    read(first, db(), 1);
    read(second, other, 1);
    type(half(first), QStringLiteral("10"), QStringLiteral("7"));
    ASSERT_TRUE(first.Save(true, 1));
    EXPECT_EQ(halfScore(), QStringLiteral("10-7"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PeriodScore WHERE ScheduleID = ?"), {untouched}), QStringLiteral("0"));

    type(half(second), QStringLiteral("3"), QStringLiteral("7"));
    expectRefused([&] { return second.Save(true, 1); }, CSchedules::kScoreMoved,
                  {QStringLiteral("Bears @ Lions, 12/14/2026\r\n   * 1st half away score is now 10 (this screen read blank)\r\n")});
    EXPECT_EQ(halfScore(), QStringLiteral("10-7"));

    // The first computer's half, changed again on its board read back after its save.
    type(half(first), QStringLiteral("10"), QStringLiteral("0"));
    ASSERT_TRUE(first.Save(true, 1));
    EXPECT_EQ(halfScore(), QStringLiteral("10-0"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PeriodScore")), QStringLiteral("1"));

    read(second, other, 1);
    type(half(second), QStringLiteral("3"), QStringLiteral("7"));
    ASSERT_TRUE(second.Save(true, 1));
    EXPECT_EQ(halfScore(), QStringLiteral("3-7"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM PeriodScore")), QStringLiteral("1"));
}

// A result is one fact: two stale screens that each correct another part of a period's result
// (a score, the postponed mark) would store one nobody typed. The later save is refused, naming
// what moved, and the first computer's result stays; the same correction on both is no refusal.
TEST_P(StaleScoresTest, APeriodsResultIsOneFactOnTwoComputers)
{
    const auto set = [](const char *column, const char *value) {
        return [=](CFields &fields) { fields.Item(QString::fromLatin1(column))->SetValue(QString::fromLatin1(value)); };
    };
    const auto both = [](const char *away, const char *home) {
        return [=](CFields &fields) { type(fields, QString::fromLatin1(away), QString::fromLatin1(home)); };
    };
    const struct
    {
        const char *name;
        qint16 period;
        const char *startAway, *startHome; // "" for none saved
        std::function<void(CFields &)> first, second;
        const char *moved; // the refusal's line; "" when the second save goes through
        const char *stored;
    } cases[] = {
        {"full game: home corrected here, away there", 0, "21", "14", set("HomeScore", "17"), set("AwayScore", "24"),
         "   * Full game home score is now 17 (this screen read 14)", "21-17 0"},
        {"first half: home corrected here, away there", 1, "10", "7", set("HomeScore", "3"), set("AwayScore", "14"),
         "   * 1st half home score is now 3 (this screen read 7)", "10-3 0"},
        {"full game: postponed over a score saved since", 0, "", "", both("21", "14"), set("Postponed", "1"),
         "   * Full game away score is now 21 (this screen read blank)", "21-14 0"},
        {"first half: postponed over a score saved since", 1, "", "", both("10", "7"), set("Postponed", "1"),
         "   * 1st half home score is now 7 (this screen read blank)", "10-7 0"},
        {"full game: a score over a postponement saved since", 0, "", "", set("Postponed", "1"), both("21", "14"),
         "   * Postponed is now yes (this screen read no)", "- 1"},
        {"the same correction on both", 0, "21", "14", set("HomeScore", "17"), set("HomeScore", "17"), "", "21-17 0"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = numberedGame(++n);
        const auto fields = [&](CSchedules &games) -> CFields & { return c.period == 0 ? fullGame(games, id) : half(games, id); };
        if (*c.startAway) {
            CSchedules start;
            read(start, db(), c.period);
            type(fields(start), QString::fromLatin1(c.startAway), QString::fromLatin1(c.startHome));
            ASSERT_TRUE(start.Save(true, c.period));
        }
        CSchedules first, second;
        read(first, db(), c.period);
        read(second, other, c.period);
        c.first(fields(first));
        ASSERT_TRUE(first.Save(true, c.period));
        c.second(fields(second));
        if (*c.moved) {
            expectRefused([&] { return second.Save(true, c.period); }, CSchedules::kScoreMoved,
                          {QStringLiteral("Away %1 @ Home %1, 12/14/2026\r\n").arg(n), QString::fromLatin1(c.moved)});
        } else {
            EXPECT_TRUE(second.Save(true, c.period));
        }
        const QString table = c.period == 0 ? QStringLiteral("Schedule WHERE ScheduleID = ?")
                                            : QStringLiteral("PeriodScore WHERE Period = 1 AND ScheduleID = ?");
        EXPECT_EQ(stored(QStringLiteral("SELECT COALESCE(CAST(AwayScore AS VARCHAR(5)), '') || '-' || "
                                        "COALESCE(CAST(HomeScore AS VARCHAR(5)), '') || ' ' || "
                                        "CAST(COALESCE(Postponed, 0) AS VARCHAR(1)) FROM ")
                             + table,
                         {id}),
                  QString::fromLatin1(c.stored));
    }
}

// A price is one unit: a line's points with their vigs (a spread and the vigs of its sides, a total
// with its over and under vigs) and the sides of a money line. A part typed on a board read
// before another computer changed another part of the same price is refused, naming what moved;
// two prices of one line changed on two computers are both kept.
TEST_P(StaleScoresTest, ALinesPriceIsOneUnitOnTwoComputers)
{
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Manager SET ApplyVig = 1"));
    const struct
    {
        const char *name;
        const char *theirs, *theirValue, *mine, *myValue;
        const char *moved; // the refusal's line; "" when both are kept
    } cases[] = {
        {"a spread over its vig", "VigLineHome", "-120", "Line", "-4", "   * Home spread vig is now -120 (this screen read -110)"},
        {"a vig over its spread", "Line", "-4", "VigLineAway", "-105", "   * Spread is now -4 (this screen read -3.5)"},
        {"a total over its over vig", "VigOver", "-120", "OverUnder", "46", "   * Over vig is now -120 (this screen read -110)"},
        {"an under vig over the total", "OverUnder", "46", "VigUnder", "-115", "   * Total is now 46 (this screen read 45.5)"},
        {"one side of a money line over the other", "MoneyLineHome", "-180", "MoneyLineAway", "+160",
         "   * Home money line is now -180 (this screen read -170)"},
        {"a spread and a total", "VigOver", "-120", "Line", "-4", ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int id = numberedGame(++n);
        const QString lineKey = QString::number(book().Line().Game(id).Add());
        CLinesOdds mine, theirs;
        mine.SetActiveConnection(db());
        theirs.SetActiveConnection(other);
        for (CLinesOdds *board : {&mine, &theirs})
            ASSERT_TRUE(board->GetLinesOdds(season, dayText, false, QDateTime(), 0, false, false, 0, 0, false));
        theirs.Item(lineKey)->Fields().Item(QLatin1String(c.theirs))->SetValue(QLatin1String(c.theirValue));
        ASSERT_TRUE(theirs.Save(false));
        mine.Item(lineKey)->Fields().Item(QLatin1String(c.mine))->SetValue(QLatin1String(c.myValue));
        const auto column = [&](const char *name) {
            return stored(QStringLiteral("SELECT %1 FROM LinesOdds WHERE LinesOddsID = ?").arg(QLatin1String(name)), {lineKey});
        };
        if (*c.moved) {
            expectRefused([&] { return mine.Save(false); }, CLinesOdds::kLineMoved,
                          {QStringLiteral("Away %1 @ Home %1\r\n").arg(n) + QString::fromLatin1(c.moved)});
            EXPECT_NE(column(c.mine), QLatin1String(c.myValue)) << "nothing written";
        } else {
            EXPECT_TRUE(mine.Save(false));
            EXPECT_EQ(column(c.mine), QLatin1String(c.myValue));
        }
        EXPECT_EQ(column(c.theirs), QLatin1String(c.theirValue)) << "the other computer's price stays";
    }
}

// The first halves pushed to the full games: a full game's first half stored on the other
// computer since this board read it refuses the copy; read again, the copy goes through, and a
// second copy on the same board compares with what the first wrote.
TEST_P(StaleScoresTest, FirstHalvesCopiedOverAStaleBoardAreRefused)
{
    const int firstHalfGame = halfGame(10, 3);
    CSchedules board;
    read(board, db(), 1);
    CSchedules elsewhere;
    read(elsewhere, other, 1);
    type(half(elsewhere), QStringLiteral("14"), QStringLiteral("0"));
    ASSERT_TRUE(elsewhere.Save(true, 1));

    expectRefused([&] { return board.Copy1HScoresToFull(season, dayText); }, CSchedules::kScoreMoved,
                  {QStringLiteral("Bears @ Lions, 12/14/2026\r\n   * 1st half away score is now 14 (this screen read blank)")});
    EXPECT_EQ(halfScore(), QStringLiteral("14-0"));

    read(board, db(), 1);
    ASSERT_TRUE(board.Copy1HScoresToFull(season, dayText));
    EXPECT_EQ(halfScore(), QStringLiteral("10-3"));
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET HomeScore = 7 WHERE ScheduleID = ?"),
                                    QVariantList{firstHalfGame});
    ASSERT_TRUE(board.Copy1HScoresToFull(season, dayText));
    EXPECT_EQ(halfScore(), QStringLiteral("10-7"));
}

// The winner of a futures date is one fact over its propositions: a winner marked on a screen read
// before another computer marked another one is refused, and the date keeps one winner.
TEST_P(StaleScoresTest, AFuturesDatesWinnerIsOneFact)
{
    const int futures = book().Season().Futures().Add();
    const int rattlers = book().Game().Season(futures).Proposition(book().Team().Name(QStringLiteral("Rattlers")).Add(),
                                                                  QStringLiteral("5/2")).On(day).Add();
    const int sharks = book().Game().Season(futures).Proposition(book().Team().Name(QStringLiteral("Sharks")).Add(),
                                                                QStringLiteral("7/1")).On(day).Add();
    CSchedules first, second;
    for (auto [games, on] : {std::pair{&first, db()}, std::pair{&second, other}}) {
        games->SetActiveConnection(on);
        ASSERT_TRUE(games->GetScheduleForDate(futures, dayText, false, 0, false, false));
    }
    fullGame(first, rattlers).Item(QStringLiteral("PropWinner"))->SetValue(QStringLiteral("1"));
    ASSERT_TRUE(first.Save(true, 0));
    fullGame(second, sharks).Item(QStringLiteral("PropWinner"))->SetValue(QStringLiteral("1"));
    expectRefused([&] { return second.Save(true, 0); }, CSchedules::kScoreMoved,
                  {QStringLiteral("Rattlers"), QStringLiteral("   * Winner is now yes (this screen read no)")});
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ? AND PropWinner = 1"), {futures}),
              QStringLiteral("1"));
}

// A futures board writes only the propositions typed into it: a proposition without a line shows
// its schedule odds there, and a board read before the schedule screen changed them does not
// write them back. The schedule screen's save carries a proposition's odds to its line, making
// the line where there is none, under its own check of the odds.
TEST_P(StaleScoresTest, AFuturesBoardWritesOnlyWhatWasTypedAndTheScheduleCarriesTheOdds)
{
    const int futures = book().Season().Futures().Add();
    const int typed = book().Game().Season(futures).Proposition(book().Team().Name(QStringLiteral("Rattlers")).Add(),
                                                                QStringLiteral("2/1")).On(day).Add();
    const int shortened = book().Game().Season(futures).Proposition(book().Team().Name(QStringLiteral("Sharks")).Add(),
                                                                    QStringLiteral("5/1")).On(day).Add();
    const auto lineOf = [this](int proposition) {
        return stored(QStringLiteral("SELECT COUNT(*) || ' ' || COALESCE(MAX(Line), '') FROM LinesOdds WHERE ScheduleID = ?"),
                      {proposition});
    };
    CLinesOdds board;
    board.SetActiveConnection(db());
    ASSERT_TRUE(board.GetLinesOdds(futures, dayText, false, QDateTime(), 0, false, false, 0, 0, false));
    ASSERT_EQ(board.Count(), 2);
    // The schedule screen of the other computer, read before that board was, shortens the Sharks.
    const auto schedule = [&](CSchedules &games, const Platform::Connection &on) {
        games.SetActiveConnection(on);
        ASSERT_TRUE(games.GetSchedules(futures, shortened, false, 0));
    };
    CSchedules elsewhere, stale;
    schedule(elsewhere, other);
    schedule(stale, db());
    elsewhere.Item(QString::number(shortened))->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("3/1"));
    ASSERT_TRUE(elsewhere.Save(false, 0));
    EXPECT_EQ(lineOf(shortened), QStringLiteral("1 3/1")) << "the line made at the schedule's odds";

    for (auto &line : board) {
        if (line->Number(QStringLiteral("ScheduleID")) == typed)
            line->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("5/2"));
    }
    ASSERT_TRUE(board.Save(false));
    EXPECT_EQ(lineOf(typed), QStringLiteral("1 5/2"));
    EXPECT_EQ(lineOf(shortened), QStringLiteral("1 3/1")) << "the board wrote only what was typed into it";

    // The odds changed again carry to the line there is now; a schedule screen read before that
    // is refused, and the line keeps the odds stored.
    elsewhere.Item(QString::number(shortened))->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("4/1"));
    ASSERT_TRUE(elsewhere.Save(false, 0));
    EXPECT_EQ(lineOf(shortened), QStringLiteral("1 4/1"));
    stale.Item(QString::number(shortened))->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("6/1"));
    expectRefused([&] { return stale.Save(false, 0); }, CSchedules::kScoreMoved,
                  {QStringLiteral("Sharks, 12/14/2026\r\n   * Odds is now 4/1 (this screen read 5/1)")});
    EXPECT_EQ(lineOf(shortened), QStringLiteral("1 4/1"));
}

// Each write of games, scores and lines, made by a collection that read before a restore on the
// other computer, is refused with the guard's text and writes nothing.
TEST_P(StaleScoresTest, EveryWriteOfAScreenReadBeforeARestoreWritesNothing)
{
    const int lineID = book().Line().Game(game).Spread(QStringLiteral("-3.5")).Add();
    book().Line().Game(halfGame(10, 3)).Spread(QStringLiteral("-1.5")).Add();
    const QString lineKey = QString::number(lineID);
    const auto fingerprint = [this] {
        return stored(QStringLiteral("SELECT (SELECT COUNT(*) FROM PeriodScore) || ' ' || (SELECT COUNT(*) FROM LinesOdds) "
                                     "|| ' ' || (SELECT COUNT(*) FROM LinesOddsH) || ' ' || "
                                     "(SELECT COALESCE(MAX(AwayScore), -1) FROM Schedule) || ' ' || "
                                     "(SELECT GameTime FROM Schedule WHERE ScheduleID = ?) || ' ' || "
                                     "(SELECT COALESCE(MAX(Inactive), 0) FROM LinesOdds)"),
                      {game});
    };

    CSchedules scores, halves, copier;
    read(scores, db(), 0);
    read(halves, db(), 1);
    read(copier, db(), 1);
    CPeriodScores alone;
    alone.SetActiveConnection(db());
    alone.SetScheduleID(game);
    alone.SetPeriod(1);
    ASSERT_TRUE(alone.GetPeriodScores(false));
    CLinesOdds lines, saveOne, inactivate, copyLines;
    for (CLinesOdds *board : {&lines, &saveOne, &inactivate, &copyLines}) {
        board->SetActiveConnection(db());
        ASSERT_TRUE(board->GetLinesOdds(season, dayText, false, QDateTime(), 0, false, false, 0, 0, true));
    }
    restoreElsewhere();

    type(fullGame(scores), QStringLiteral("21"), QStringLiteral("14"));
    fullGame(scores).Item(QStringLiteral("GameTime"))->SetValue(QStringLiteral("01:00 PM"));
    type(half(halves), QStringLiteral("7"), QStringLiteral("0"));
    type(alone.Item(QStringLiteral("1"))->Fields(), QStringLiteral("7"), QStringLiteral("0"));
    lines.Item(lineKey)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    saveOne.Item(lineKey)->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
    const QString before = fingerprint();
    const struct
    {
        const char *name;
        std::function<bool()> write;
    } writes[] = {
        {"scores of the full game", [&] { return scores.Save(true, 0); }},
        {"a game from the schedule screen", [&] { return scores.Save(false, 0); }},
        {"scores of a half", [&] { return halves.Save(true, 1); }},
        {"a half's scores alone", [&] { return alone.Save(); }},
        {"first halves to the full games", [&] { return copier.Copy1HScoresToFull(season, dayText); }},
        {"lines", [&] { return lines.Save(false); }},
        {"one line", [&] { return saveOne.SaveLine(lineKey); }},
        {"started games off the board", [&] {
             FixedClock late(QDateTime(day.addDays(1), QTime(12, 0)));
             return inactivate.InactivateInProgressGames(dayText);
         }},
        {"first-half lines to the full games", [&] { return copyLines.Copy1HLinesToFull(season, dayText); }},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.name);
        expectRefused(w.write, 0, {WriteGuard::RestoredText()});
        EXPECT_EQ(fingerprint(), before);
    }
}

// A screen read before a restore hears of the restore before any rule of its save: an entry the
// rules would refuse is not what the clerk is told of.
TEST_P(StaleScoresTest, ARestoreIsToldBeforeTheRulesOfTheSave)
{
    const int lineID = book().Line().Game(game).Spread(QStringLiteral("-3.5")).Add();
    CSchedules scores;
    read(scores, db(), 0);
    CLinesOdds lines;
    lines.SetActiveConnection(db());
    ASSERT_TRUE(lines.GetLinesOdds(season, dayText, false, QDateTime(), 0, false, false, 0, 0, true));
    restoreElsewhere();

    type(fullGame(scores), QStringLiteral("21"), QStringLiteral("x"));
    lines.Item(QString::number(lineID))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("abc"));
    expectRefused([&] { return scores.Save(true, 0); }, WriteGuard::kWriteRefused, {WriteGuard::RestoredText()});
    expectRefused([&] { return lines.Save(false); }, WriteGuard::kWriteRefused, {WriteGuard::RestoredText()});
}

CORBALT_INSTANTIATE_BACKENDS(StaleScoresTest);

} // namespace
} // namespace Corbalt::Testing
