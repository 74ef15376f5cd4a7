// A game delete that takes 5,002 graded wagers, each with money still owed on it, through
// CSchedules (the wagers through the wager book, what each still owes moved to its player's
// debit/credit with a log row), beside the same rows deleted and moved by a few set-based
// statements in one transaction. Only the delete's write is timed: other computers wait on it.

#include "benchmarks/BenchSupport.h"
#include "benchmarks/WagerRoad.h"
#include "business/games/CSchedules.h"
#include "business/wagerbook/CWagers.h"
#include "testing/BookGenerator.h"

#include <QSqlError>

#include <cstring>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

struct DeleteBook
{
    Testing::GeneratedBook book;
    int game = 0;
    qint64 wagers = 0;
};

void run(const Connection &db, const QString &sql, const QVariantList &values = {})
{
    BareQuery(db, sql, values);
}

qint64 count(const Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = BareQuery(db, sql, values);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Every wager of a day made graded (won and lost in turn) with half of what it settles for paid,
// and all its picks put on the day's first game; the rows kept aside to be put back before each
// pass.
const DeleteBook &deleteBook(Backend backend)
{
    static std::map<Backend, DeleteBook> made;
    auto found = made.find(backend);
    if (found != made.end())
        return found->second;
    Connection &db = Database(Purpose::Delete, backend);
    DeleteBook b;
    Testing::BookSize size;
    // The wagers spread over many players, as the moves' update joins one row per player.
    size.players = settings().smoke ? 50 : 2000;
    size.days = 1;
    size.gamesPerDay = 4;
    size.wagers = settings().smoke ? 50 : 5002;
    size.firstDay = QDate(2030, 10, 4);
    size.year = 2030;
    b.book = Testing::GenerateBook(db, size);
    b.game = b.book.firstScheduleId;
    b.wagers = b.book.wagers;
    run(db, QStringLiteral("UPDATE Wager SET WagerResultID = CASE WHEN WagerID % 2 = 0 THEN 2 ELSE 3 END, "
                           "PayOut = WagerAmt, AmtPaid = WagerAmt / 2"));
    run(db, QStringLiteral("UPDATE Picks SET ScheduleID = ?"), {b.game});
    for (const char *table : {"Schedule", "LinesOdds", "Wager", "Picks"})
        run(db, QStringLiteral("CREATE TABLE BenchKept%1 AS SELECT * FROM %1").arg(QLatin1String(table)));
    Analyse(db);
    return made.emplace(backend, std::move(b)).first->second;
}

// The book as before the first pass: the game, its lines, its wagers and picks back, no
// debit/credit and no log.
void putBack(const Connection &db)
{
    QSqlDatabase sql = db.database();
    sql.transaction();
    run(db, QStringLiteral("DELETE FROM Wager"));
    run(db, QStringLiteral("DELETE FROM PaymentHistory"));
    run(db, QStringLiteral("DELETE FROM DebitCreditPart"));
    run(db, QStringLiteral("UPDATE Player SET OverPayment = 0"));
    for (const char *table : {"Schedule", "LinesOdds", "Wager", "Picks"})
        run(db, QStringLiteral("INSERT INTO %1 SELECT * FROM BenchKept%1 K WHERE NOT EXISTS (SELECT 1 FROM %1 T "
                               "WHERE T.%2 = K.%2)")
                    .arg(QLatin1String(table),
                         QLatin1String(std::strcmp(table, "Schedule") == 0    ? "ScheduleID"
                                       : std::strcmp(table, "LinesOdds") == 0 ? "LinesOddsID"
                                       : std::strcmp(table, "Wager") == 0     ? "WagerID"
                                                                              : "PickID")));
    if (!sql.commit())
        Fail(sql.lastError().text());
}

// The delete as the schedule screen makes it: the list read, the question asked (untimed), the
// delete.
void deleteThroughSchedules(const Connection &db, const DeleteBook &b, benchmark::State &state)
{
    state.PauseTiming();
    CWagers::Remover book;
    CSchedules games;
    games.SetActiveConnection(db);
    games.SetWagerRemover(&book);
    games.GetSchedules(b.book.seasonId, 0, true, 0);
    games.DeleteQuestion(b.game, QStringLiteral("Delete?"));
    state.ResumeTiming();
    games.Delete(b.game);
}

// The same rows by hand: the moves summed per player, one log row per wager, each player's part of
// his debit/credit, the wagers and the game's rows, one statement each.
void deleteBare(const Connection &db, const DeleteBook &b, benchmark::State &)
{
    const QString going = QStringLiteral("SELECT P.WagerID FROM Picks P WHERE P.ScheduleID = ?");
    const QString owed = QStringLiteral("CASE W.WagerResultID WHEN 2 THEN W.AmtPaid - W.PayOut ELSE W.WagerAmt - "
                                        "W.AmtPaid END");
    QSqlDatabase sql = db.database();
    sql.transaction();
    run(db,
        QStringLiteral("UPDATE Player SET OverPayment = COALESCE(OverPayment, 0) + (SELECT SUM(%1) FROM Wager W WHERE "
                       "W.PlayerID = Player.PlayerID AND W.WagerID IN (%2)) WHERE PlayerID IN (SELECT W.PlayerID FROM "
                       "Wager W WHERE W.WagerID IN (%2))")
            .arg(owed, going),
        {b.game, b.game});
    run(db,
        QStringLiteral("INSERT INTO PaymentHistory (PlayerID, Recipient, PaymentAmt, PaymentDate, AddedBy, Comment, "
                       "PaymentType) SELECT W.PlayerID, CASE WHEN %1 > 0 THEN 'Player' ELSE 'Manager' END, ABS(%1), "
                       "CURRENT_TIMESTAMP, 'bench', 'Wager ' || CAST(W.WagerID AS VARCHAR(12)) || ' deleted', 'M' "
                       "FROM Wager W WHERE W.WagerID IN (%2) ORDER BY W.WagerID")
            .arg(owed, going),
        {b.game});
    run(db,
        QStringLiteral("INSERT INTO DebitCreditPart (PlayerID, Part, Amount) SELECT W.PlayerID, 'D', SUM(%1) FROM Wager W "
                       "WHERE W.WagerID IN (%2) GROUP BY W.PlayerID HAVING SUM(%1) <> 0")
            .arg(owed, going),
        {b.game});
    run(db, QStringLiteral("DELETE FROM Wager WHERE WagerID IN (%1)").arg(going), {b.game});
    for (const char *table : {"LinesOdds", "LinesOddsH", "PeriodScore", "Schedule"})
        run(db, QStringLiteral("DELETE FROM %1 WHERE ScheduleID = ?").arg(QLatin1String(table)), {b.game});
    if (!sql.commit())
        Fail(sql.lastError().text());
}

template <typename Pass>
void measureDelete(benchmark::State &state, Backend backend, Pass pass)
{
    const DeleteBook &b = deleteBook(backend);
    const Connection &db = Database(Purpose::Delete, backend);
    qint64 answer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        putBack(db);
        state.ResumeTiming();
        pass(db, b, state);
        state.PauseTiming();
        const qint64 left = count(db, QStringLiteral("SELECT COUNT(*) FROM Wager"));
        const qint64 logged = count(db, QStringLiteral("SELECT COUNT(*) FROM PaymentHistory"));
        if (left != 0 || logged != b.wagers) {
            state.SkipWithError(QStringLiteral("%1 wagers left, %2 log rows for %3 wagers")
                                    .arg(left)
                                    .arg(logged)
                                    .arg(b.wagers)
                                    .toUtf8()
                                    .constData());
            return;
        }
        // Whole cents of every debit/credit: the same figure whichever way the rows went.
        answer = count(db, QStringLiteral("SELECT COUNT(*) FROM Player WHERE OverPayment <> 0"));
        state.ResumeTiming();
    }
    CountRows(state, static_cast<int>(b.wagers));
    CountAnswer(state, answer);
}

void deleteGameBare(benchmark::State &state, Backend backend) { measureDelete(state, backend, deleteBare); }
void deleteGameWagers(benchmark::State &state, Backend backend)
{
    measureDelete(state, backend, deleteThroughSchedules);
}

} // namespace

QList<Case> DeleteCases()
{
    return {
        {"DeleteGame", "Bare", deleteGameBare, 0},
        {"DeleteGame", "Wagers", deleteGameWagers, 3.0},
    };
}

} // namespace Corbalt::Bench
