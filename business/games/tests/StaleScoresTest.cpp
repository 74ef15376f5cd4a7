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
