#include "benchmarks/Cases.h"

#include "benchmarks/BenchSupport.h"
#include "benchmarks/WagerRoad.h"
#include "business/datacore/CDataObject.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/TransactionGuard.h"

#if __has_include("platform/recordset/RowReader.h")
#include "platform/recordset/RowReader.h"
#define CORBALT_BENCH_ROW_READER 1
#endif

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

// The least data class for wagers: the common rules; its rows are the table's own, so a saved new
// row is complete without a re-read.
class CBenchWager : public CDataObject
{
public:
    CBenchWager()
        : CDataObject(QStringLiteral("Wager"))
    {
    }
    bool Get(qint32 id)
    {
        return OpenRows(id, QStringLiteral("SELECT * FROM Wager WHERE WagerID = ?"), QVariantList{id}, true);
    }
    bool Save() { return SaveRow(QStringLiteral("Save Wager")); }

protected:
    QString SkipList() const override { return QStringLiteral("*WagerID*"); }
};

const QString kSortOrder = QStringLiteral("WagerAmt DESC, AddDate ASC");

QString sortedSelect()
{
    return WagerSelect() + QStringLiteral(" ORDER BY ") + kSortOrder;
}

// The read cases share one database per back-end, filled once with the walked rows.
Connection &readDatabase(Backend backend)
{
    static bool filled[2] = {false, false};
    Connection &db = Database(Purpose::Read, backend);
    if (!filled[static_cast<int>(backend)]) {
        BareInsert(db, GeneratedWagers(settings().walkRows, BenchPlayer(Purpose::Read, backend)));
        if (backend == Backend::PostgreSQL) {
            QSqlQuery analyse(db.database());
            analyse.exec(QStringLiteral("ANALYZE Wager"));
        }
        filled[static_cast<int>(backend)] = true;
    }
    return db;
}

// False (and the case marked failed) when a pass did not read or write every row. The timer stays
// paused after a failure: the library allows no timing calls after one, so the caller leaves its loop.
bool countIsRight(benchmark::State &state, int read, int expected)
{
    if (read == expected)
        return true;
    state.SkipWithError(QStringLiteral("read %1 rows, expected %2").arg(read).arg(expected).toUtf8().constData());
    return false;
}

// Runs one pass of a read case per iteration, with the peak memory of the pass as a counter.
template <typename Pass>
void measureReads(benchmark::State &state, int rows, Pass pass)
{
    PeakMemory memory;
    double peakMB = -1;
    for (auto _ : state) {
        state.PauseTiming();
        memory.Start();
        state.ResumeTiming();
        const int read = pass();
        state.PauseTiming();
        if (const auto growth = memory.PeakGrowthMB())
            peakMB = std::max(peakMB, *growth);
        if (!countIsRight(state, read, rows))
            return;
        state.ResumeTiming();
    }
    CountRows(state, rows);
    CountAnswer(state, rows);
    if (peakMB >= 0)
        state.counters["peakMB"] = peakMB;
}

int bareWalk(const Connection &db, const QString &sql)
{
    QSqlQuery query(db.database());
    query.setForwardOnly(true);
    // Money comes as exact text, as the application must read it.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.exec(sql))
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Bench"), query.lastError().text());
    int read = 0;
    const Backend backend = db.backend();
    while (query.next()) {
        BareReadRow(query, backend);
        ++read;
    }
    return read;
}

int walkRecordset(Platform::Recordset &rs)
{
    const QList<Platform::Field> fields = rs.Fields();
    int read = 0;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        for (const Platform::Field &field : fields)
            benchmark::DoNotOptimize(field.Value());
        ++read;
    }
    return read;
}

// Inserts -----------------------------------------------------------------------------------

// An insert pass returns false when it failed (and marked the case so).
template <typename Insert>
void measureInserts(benchmark::State &state, Backend backend, Insert insert)
{
    const int rows = settings().insertRows;
    Connection &db = Database(Purpose::Insert, backend);
    const QList<QVariantList> &wagers = GeneratedWagers(rows, BenchPlayer(Purpose::Insert, backend));
    for (auto _ : state) {
        state.PauseTiming();
        ClearWagers(db);
        state.ResumeTiming();
        if (!insert(db, wagers))
            return;
    }
    const int stored = Platform::Command(db).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Wager")).toInt();
    if (!countIsRight(state, stored, rows))
        return;
    CountRows(state, rows);
    CountAnswer(state, stored);
}

void insertBare(benchmark::State &state, Backend backend)
{
    measureInserts(state, backend, [](Connection &db, const QList<QVariantList> &wagers) {
        BareInsert(db, wagers);
        return true;
    });
}

void insertRecordset(benchmark::State &state, Backend backend)
{
    measureInserts(state, backend, [](Connection &db, const QList<QVariantList> &wagers) {
        const QStringList columns = WagerColumns().mid(1);
        Platform::TransactionGuard transaction(db);
        Platform::Recordset rs;
        rs.OpenEmpty(QStringLiteral("Wager"), db);
        for (const QVariantList &values : wagers) {
            rs.AddNew();
            for (qsizetype c = 0; c < columns.size(); ++c)
                rs.SetValue(columns[c], values[c]);
            rs.Update();
        }
        transaction.Commit();
        return true;
    });
}

void insertDataClass(benchmark::State &state, Backend backend)
{
    measureInserts(state, backend, [&state](Connection &db, const QList<QVariantList> &wagers) {
        const QStringList columns = WagerColumns().mid(1);
        CBenchWager wager;
        wager.SetActiveConnection(db);
        Platform::TransactionGuard transaction(db);
        for (const QVariantList &values : wagers) {
            wager.Get(-1);
            for (qsizetype c = 0; c < columns.size(); ++c)
                wager.rstData().SetValue(columns[c], values[c]);
            if (!wager.Save()) {
                const QString errors = wager.Errors().join(QStringLiteral("; "));
                state.SkipWithError(("save refused: " + errors).toUtf8().constData());
                return false;
            }
        }
        transaction.Commit();
        return true;
    });
}

// Walks -------------------------------------------------------------------------------------

void walkBare(benchmark::State &state, Backend backend)
{
    Connection &db = readDatabase(backend);
    measureReads(state, settings().walkRows, [&db] { return bareWalk(db, WagerSelect()); });
}

void walkRecordset(benchmark::State &state, Backend backend)
{
    Connection &db = readDatabase(backend);
    measureReads(state, settings().walkRows, [&db] {
        Platform::Recordset rs;
        rs.Open(WagerSelect(), db);
        return walkRecordset(rs);
    });
}

// As most business code reads: each value by its column name.
void walkRecordsetByName(benchmark::State &state, Backend backend)
{
    Connection &db = readDatabase(backend);
    measureReads(state, settings().walkRows, [&db] {
        const QStringList columns = WagerColumns();
        Platform::Recordset rs;
        rs.Open(WagerSelect(), db);
        int read = 0;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            for (const QString &column : columns)
                benchmark::DoNotOptimize(rs.Value(column));
            ++read;
        }
        return read;
    });
}

#ifdef CORBALT_BENCH_ROW_READER
void walkRowReader(benchmark::State &state, Backend backend)
{
    Connection &db = readDatabase(backend);
    measureReads(state, settings().walkRows, [&db] {
        Platform::RowReader reader;
        reader.Open(WagerSelect(), db, {});
        const int fields = reader.FieldCount();
        int read = 0;
        while (reader.Next()) {
            for (int i = 0; i < fields; ++i)
                benchmark::DoNotOptimize(reader.Value(i));
            ++read;
        }
        reader.Close();
        return read;
    });
}
#endif

// Sorts: sorted rows read in full, from the server's ORDER BY or from loaded rows --------------

void sortBare(benchmark::State &state, Backend backend)
{
    Connection &db = readDatabase(backend);
    measureReads(state, settings().walkRows, [&db] { return bareWalk(db, sortedSelect()); });
}

void sortOrderBy(benchmark::State &state, Backend backend)
{
    Connection &db = readDatabase(backend);
    measureReads(state, settings().walkRows, [&db] {
        Platform::Recordset rs;
        rs.Open(sortedSelect(), db);
        return walkRecordset(rs);
    });
}

// The rows are read, sorted and walked on the clock, as its yardstick's ORDER BY reads them.
void sortSetSort(benchmark::State &state, Backend backend)
{
    Connection &db = readDatabase(backend);
    measureReads(state, settings().walkRows, [&db] {
        Platform::Recordset rs;
        rs.Open(WagerSelect(), db);
        rs.SetSort(kSortOrder);
        return walkRecordset(rs);
    });
}

// Memory: the recordset holds every walked row; its peak growth is the case's figure.
void memoryRecordsetWalk(benchmark::State &state, Backend backend) { walkRecordset(state, backend); }

} // namespace

double TargetOf(const Case &c)
{
    return c.smallBookTarget > 0 && settings().bookWagers <= kSmallBookWagers ? c.smallBookTarget : c.target;
}

const QList<Case> &AllCases()
{
    static const QList<Case> cases = {
        {"Insert", "Bare", insertBare},
        {"Insert", "Recordset", insertRecordset, 2.0},
        {"Insert", "DataClass", insertDataClass, 3.0},
        {"Walk", "Bare", walkBare},
        {"Walk", "Recordset", walkRecordset, 3.0},
        {"Walk", "RecordsetByName", walkRecordsetByName, 3.0},
#ifdef CORBALT_BENCH_ROW_READER
        {"Walk", "RowReader", walkRowReader, 1.3},
#endif
        // Sorted rows walked: the walk's target.
        {"Sort", "Bare", sortBare},
        {"Sort", "OrderBy", sortOrderBy, 3.0},
        {"Sort", "SetSort", sortSetSort, 3.0},
        {"Memory", "RecordsetWalk", memoryRecordsetWalk, 0, 40.0},
    };
    static const QList<Case> all = cases + WagerRoadCases() + ReportCases() + PayoutsCases() + ClerkSaveCases() + DeleteCases()
                                     + StartUpCases() + RestoreCases() + SeasonLoadCases();
    return all;
}

} // namespace Corbalt::Bench
