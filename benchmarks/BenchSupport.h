#pragma once

#include "common/Currency.h"
#include "platform/recordset/Connection.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace Corbalt::Bench {

// How many rows the cases work on, and whether this is the tiny run of the tests.
struct Settings
{
    int insertRows = 20000;
    int walkRows = 100000;
    // The wager road: the generated book's wagers, the games of the board's day, the saves of each
    // client per pass and the clients saving at once on PostgreSQL (SQLite has one writer).
    int bookWagers = 1000000;
    int boardGames = 300;
    int saves = 200;
    int clients = 8;
    // Passes of each case; the summary takes the median of them (the machine may be shared).
    int repetitions = 3;
    bool smoke = false;
};
Settings &settings();

// The databases of a run: one per purpose and back-end, made on first use (with the migrated
// schema, as the tests make theirs) and dropped at exit.
enum class Purpose { Insert, Read, Save, Book, Board, Delete, Restore, Load, LoadManyTeams };
Platform::Connection &Database(Purpose purpose, Platform::Backend backend);
// Where that database is on the server (PostgreSQL).
Platform::ServerLogin ServerLoginOf(Purpose purpose);
// A connection of its own to that database, for another thread.
Platform::Connection OpenAnother(Purpose purpose, Platform::Backend backend);
void DropDatabases();
// Ends a case that cannot go on: a database error from the bench.
[[noreturn]] void Fail(const QString &what);
// The player every generated wager belongs to.
qint32 BenchPlayer(Purpose purpose, Platform::Backend backend);

// Every column of Wager in table order; the key first.
const QStringList &WagerColumns();
QString WagerSelect(); // SELECT <every column> FROM Wager
// The value kinds a hand-written reader gives each column of WagerColumns().
enum class BareKind { Integer, Money, DateTime, Text };
const QList<BareKind> &WagerKinds();

// The written values of the i-th generated wager (every column but the key), as the application
// holds them: money as Currency, stamps as QDateTime, absent values as Null.
QVariantList WagerValues(int i, qint32 playerId);

// A value as hand-written code binds it for the driver: money as the raw ten-thousandths on
// SQLite and as exact decimal text on PostgreSQL, stamps as the stored ISO text on SQLite.
QVariant BareBind(const QVariant &value, Platform::Backend backend);

// The written values of the first `rows` generated wagers, made once per size and player so that
// no case times the making of its input.
const QList<QVariantList> &GeneratedWagers(int rows, qint32 playerId);

// A prepared INSERT of every written column, executed once per row in one transaction.
void BareInsert(const Platform::Connection &connection, const QList<QVariantList> &wagers);

// Reads every value of the current row of a forward-only query the way an application uses it
// (money as Currency, stamps as QDateTime) and hands each to the optimiser barrier.
void BareReadRow(const QSqlQuery &query, Platform::Backend backend);
QDateTime ParseStoredDateTime(const QString &text);

// Empties Wager between iterations.
void ClearWagers(const Platform::Connection &connection);

// Peak resident memory growth of a stretch of code: Start() gives memory back to the system and
// resets the kernel's high-water mark; PeakGrowthMB() is the rise since, in MiB. Where the
// kernel cannot reset the mark, the counter is left out (nullopt).
class PeakMemory
{
public:
    void Start();
    std::optional<double> PeakGrowthMB() const;

private:
    long m_baseKB = 0;
    bool m_ok = false;
};

// Lines printed under the summary (how long a book took to make, ...).
QStringList &Notes();

// Every case counts rows per second and says which back-end ran.
void CountRows(benchmark::State &state, int rowsPerIteration);
// The rows a pass of a case read or wrote (the counter "rows"), which the summary holds against
// its Bare case's: a faster answer must be the same answer.
void CountAnswer(benchmark::State &state, qint64 rows);

} // namespace Corbalt::Bench
