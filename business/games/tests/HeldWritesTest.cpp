// Two computers at the same instant, both back-ends: another computer has written a game's
// result, a half, a price or a proposition's line and not yet committed while this computer saves
// over the same row from a screen read before. The save waits for it and then compares with what
// it committed, refusing as a unit what moved; never a result or price that neither typed.

#include "business/games/CLinesOdds.h"
#include "business/games/CPeriodScores.h"
#include "business/games/CSchedules.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/HeldRows.h"

#include <functional>
#include <optional>
#include <utility>
#include <memory>

namespace Corbalt::Testing {
namespace {

class HeldWritesTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        season = book().Season().Halves().Add();
    }

    // Game n, on a day of its own (the board of a day validates every game on it), with a result
    // already stored when given.
    int game(int n, std::optional<std::pair<int, int>> score = std::nullopt)
    {
        auto row = book().Game().Season(season).Teams(QStringLiteral("Away %1").arg(n), QStringLiteral("Home %1").arg(n)).On(dayOf(n));
        if (score)
            row.Score(score->first, score->second);
        return row.Add();
    }
    QDate dayOf(int n) const { return day.addDays(n); }
    QString textOf(int n) const { return dayOf(n).toString(QStringLiteral("MM/dd/yyyy")); }
    QString stored(const QString &sql, const QVariantList &values = {})
    {
        return Variant::TrimmedText(Platform::Command(db()).ExecuteScalar(sql, values));
    }
    QString result(const QString &table, int id)
    {
        return stored(QStringLiteral("SELECT COALESCE(CAST(AwayScore AS VARCHAR(5)), '') || '-' || "
                                     "COALESCE(CAST(HomeScore AS VARCHAR(5)), '') FROM ")
                          + table,
                      {id});
    }
    // A save's outcome as WriteWhileHeld's save gives it: empty when it wrote, else why not.
    template <class Saving>
    static QString outcome(const Saving &object, bool written)
    {
        return written ? QString() : QStringLiteral("not written: ") + object.Errors().join(QStringLiteral("; "));
    }

    const QDate day{2026, 12, 14};
    int season = 0;
};

// A table of writes: the other computer's uncommitted write of part of a unit, this computer's
// save of another part of the same unit from a screen read before it. Each save is refused,
// naming what moved; what the other computer wrote is what is stored.
TEST_P(HeldWritesTest, ASaveOverARowAnotherComputerIsWritingWaitsAndIsRefused)
{
    const Platform::Connection holder = otherConnection();
    const OpenConnection open = connectionOpener();
    int n = 0;

    // The full game: one clerk types the home score, the other the away score.
    {
        SCOPED_TRACE("a final score");
        const int id = game(++n, {{10, 7}});
        const HeldOutcome saved = WriteWhileHeld(
            holder, {{QStringLiteral("UPDATE Schedule SET HomeScore = 31 WHERE ScheduleID = ?"), {id}}}, open,
            [&](const Platform::Connection &on) {
                auto board = std::make_shared<CSchedules>();
                board->SetActiveConnection(on);
                board->GetScheduleForDate(season, textOf(n), false, 0, false, true);
                board->Item(QString::number(id))->Fields().Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("21"));
                return PreparedSave([board] { return outcome(*board, board->Save(true, 0)); });
            });
        EXPECT_TRUE(saved.refusal.contains(QStringLiteral("Full game home score is now 31 (this screen read 7)")))
            << saved.refusal.toStdString();
        EXPECT_EQ(result(QStringLiteral("Schedule WHERE ScheduleID = ?"), id), QStringLiteral("10-31"));
    }
    // A half's score on the scores board, and in a game's own period scores.
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "a half's score, alone" : "a half's score on the board");
        const int id = game(++n);
        book().PeriodScore().Game(id).Period(1).Score(10, 3).Add();
        const HeldOutcome saved = WriteWhileHeld(
            holder,
            {{QStringLiteral("UPDATE PeriodScore SET HomeScore = 7 WHERE ScheduleID = ? AND Period = 1"), {id}}}, open,
            [&](const Platform::Connection &on) {
                if (alone) {
                    auto scores = std::make_shared<CPeriodScores>();
                    scores->SetActiveConnection(on);
                    scores->SetScheduleID(id);
                    scores->SetPeriod(1);
                    scores->GetPeriodScores(false);
                    scores->Item(QStringLiteral("1"))->Fields().Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("14"));
                    return PreparedSave([scores] { return outcome(*scores, scores->Save()); });
                }
                auto board = std::make_shared<CSchedules>();
                board->SetActiveConnection(on);
                board->GetScheduleForDate(season, textOf(n), false, 1, false, true);
                board->Item(QString::number(id))
                    ->PeriodScores()
                    .Item(QStringLiteral("1"))
                    ->Fields()
                    .Item(QStringLiteral("AwayScore"))
                    ->SetValue(QStringLiteral("14"));
                return PreparedSave([board] { return outcome(*board, board->Save(true, 1)); });
            });
        EXPECT_TRUE(saved.refusal.contains(QStringLiteral("1st half home score is now 7 (this screen read 3)")))
            << saved.refusal.toStdString();
        EXPECT_EQ(result(QStringLiteral("PeriodScore WHERE Period = 1 AND ScheduleID = ?"), id), QStringLiteral("10-7"));
    }
    // A price: the spread typed over its vig being changed.
    {
        SCOPED_TRACE("a spread over its vig");
        const int id = game(++n);
        const int lineID = book().Line().Game(id).Add();
        const HeldOutcome saved = WriteWhileHeld(
            holder, {{QStringLiteral("UPDATE LinesOdds SET VigLineHome = '-120' WHERE LinesOddsID = ?"), {lineID}}}, open,
            [&](const Platform::Connection &on) {
                auto board = std::make_shared<CLinesOdds>();
                board->SetActiveConnection(on);
                board->GetLinesOdds(season, textOf(n), false, QDateTime(), 0, false, false, 0, 0, false);
                board->Item(QString::number(lineID))->Fields().Item(QStringLiteral("Line"))->SetValue(QStringLiteral("-4"));
                return PreparedSave([board] { return outcome(*board, board->Save(false)); });
            });
        EXPECT_TRUE(saved.refusal.contains(QStringLiteral("Home spread vig is now -120"))) << saved.refusal.toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT Line || ' ' || VigLineHome FROM LinesOdds WHERE LinesOddsID = ?"), {lineID}),
                  QStringLiteral("-3.5 -120"));
    }
    // The push of the first halves: a correction of the full game's half being written.
    {
        SCOPED_TRACE("the first halves pushed to the full games");
        const int id = game(++n);
        book().PeriodScore().Game(id).Period(1).Score(10, 3).Add();
        book().Game().Season(season).Teams(QStringLiteral("(1H) Away %1").arg(n), QStringLiteral("(1H) Home %1").arg(n))
            .On(dayOf(n)).Score(14, 10).Add();
        const HeldOutcome saved = WriteWhileHeld(
            holder,
            {{QStringLiteral("UPDATE PeriodScore SET AwayScore = 7, HomeScore = 13 WHERE ScheduleID = ? AND Period = 1"),
              {id}}},
            open, [&](const Platform::Connection &on) {
                auto board = std::make_shared<CSchedules>();
                board->SetActiveConnection(on);
                board->GetScheduleForDate(season, textOf(n), false, 1, false, true);
                return PreparedSave([board, this, n] { return outcome(*board, board->Copy1HScoresToFull(season, textOf(n))); });
            });
        EXPECT_TRUE(saved.refusal.contains(QStringLiteral("Away %1 @ Home %1, %2").arg(n).arg(textOf(n))))
            << saved.refusal.toStdString();
        EXPECT_EQ(result(QStringLiteral("PeriodScore WHERE Period = 1 AND ScheduleID = ?"), id), QStringLiteral("7-13"));
    }
    // A proposition's odds carried to its line, the line being priced on the futures board.
    {
        SCOPED_TRACE("a proposition's odds over its line");
        const int futures = book().Season().Futures().Add();
        const int sharks = book().Game().Season(futures).Proposition(book().Team().Name(QStringLiteral("Sharks")).Add(),
                                                                    QStringLiteral("5/1")).On(dayOf(++n)).Add();
        const int lineID = book().Line().Game(sharks).Spread(QStringLiteral("5/1")).Add();
        const HeldOutcome saved = WriteWhileHeld(
            holder, {{QStringLiteral("UPDATE LinesOdds SET Line = '7/2' WHERE LinesOddsID = ?"), {lineID}}}, open,
            [&](const Platform::Connection &on) {
                auto schedule = std::make_shared<CSchedules>();
                schedule->SetActiveConnection(on);
                schedule->GetSchedules(futures, sharks, false, 0);
                schedule->Item(QString::number(sharks))->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("6/1"));
                return PreparedSave([schedule] { return outcome(*schedule, schedule->Save(false, 0)); });
            });
        EXPECT_TRUE(saved.refusal.contains(QStringLiteral("Sharks, %1\r\n   * Line is now 7/2 (this screen read 5/1)").arg(textOf(n))))
            << saved.refusal.toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT Line FROM LinesOdds WHERE LinesOddsID = ?"), {lineID}), QStringLiteral("7/2"));
        EXPECT_EQ(stored(QStringLiteral("SELECT Odds FROM Schedule WHERE ScheduleID = ?"), {sharks}), QStringLiteral("5/1"))
            << "nothing of the refused save";
    }
}

// Two clerks press Save at the same moment on one game, one with the away score and one with the
// home score, over and over: each time one result is stored, as one clerk typed it, and the other
// clerk is refused.
TEST_P(HeldWritesTest, TwoClerksSavingOneGamesScoreAtOnceStoreOneClerksResult)
{
    const OpenConnection open = connectionOpener();
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        const int id = game(round, {{10, 7}});
        const QStringList refusals = WriteAtOnce(2, open, [&](int clerk, const Platform::Connection &on) {
            auto board = std::make_shared<CSchedules>();
            board->SetActiveConnection(on);
            board->GetScheduleForDate(season, textOf(round), false, 0, false, true);
            board->Item(QString::number(id))
                ->Fields()
                .Item(clerk == 0 ? QStringLiteral("AwayScore") : QStringLiteral("HomeScore"))
                ->SetValue(clerk == 0 ? QStringLiteral("21") : QStringLiteral("31"));
            return PreparedSave([board] { return outcome(*board, board->Save(true, 0)); });
        });
        const int saved = int(refusals[0].isEmpty()) + int(refusals[1].isEmpty());
        EXPECT_EQ(saved, 1) << refusals.join(QStringLiteral(" | ")).toStdString();
        const QString stored = result(QStringLiteral("Schedule WHERE ScheduleID = ?"), id);
        EXPECT_TRUE(stored == QStringLiteral("21-7") || stored == QStringLiteral("10-31")) << stored.toStdString();
    }
}

CORBALT_INSTANTIATE_BACKENDS(HeldWritesTest);

} // namespace
} // namespace Corbalt::Testing
