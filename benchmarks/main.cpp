// The benchmarks, on SQLite and PostgreSQL: the data layer's inserts, walks and sorts of the Wager
// table through bare QtSql, the recordset, the data-class pattern and the forward-only reader; and
// the wager road: saving wagers, grading a generated book, the board of a day, wager searches and
// the program's start-up, each beside its bare yardstick.
//
//   CorbaltBench [--rows=N] [--insert-rows=N] [--walk-rows=N] [--wagers=N] [--board-games=N]
//                [--saves=N] [--clients=N] [--repetitions=N] [--backend=SQLite|PostgreSQL] [--smoke]
//                [--benchmark_...]
//
// --wagers: the generated book that is graded and searched (1,000,000); --board-games: the games
// of the board's day (300); --saves: the wagers each client saves per pass (200); --clients: the
// clients saving at once on PostgreSQL (8); --repetitions: the passes of each case, of which the
// summary takes the median (3, the least that gives one). Sizes also come from CORBALT_BENCH_ROWS,
// CORBALT_BENCH_INSERT_ROWS and CORBALT_BENCH_WALK_ROWS (arguments win). --smoke runs every case
// once on a few rows: the tests run it so that the benchmarks always build and run. PostgreSQL is
// the throwaway cluster of CORBALT_TEST_PG*.

#include "benchmarks/BenchSupport.h"
#include "benchmarks/Cases.h"
#include "benchmarks/WagerRoad.h"
#include "testing/DbFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

using namespace Corbalt;
using Platform::Backend;

namespace {

constexpr int kSkipped = 77; // ctest's SKIP_RETURN_CODE of the smoke entries
// Raised by a case that ends in an error, by a row count that differs from its Bare case's and by
// a failed DropStartUpDatabases. main turns it into exit code 1. A missed target does not raise
// it, so a slow run still exits with 0.
bool g_failed = false;

// The console report, then one line per case with its ratio to the Bare case of its group on
// the same back-end.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    // The library calls this as results come in, so each call only stores what Finalize later
    // needs. With several repetitions the runs are aggregates (mean, median and so on) and only
    // the median is kept. A plain iteration run stands in until a median has come, which is how
    // the single pass of --smoke gets its figures.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // function_name is the name as main registered it, without the suffixes the library
            // adds for iterations, repetitions or real time. Finalize can therefore look the
            // result up with name().
            Result &r = m_results[run.run_name.function_name];
            if (run.run_type == Run::RT_Iteration && r.fromMedian)
                continue;
            r.fromMedian = run.run_type == Run::RT_Aggregate;
            r.error = run.error_occurred ? run.error_message : std::string();
            // The adjusted time is per iteration and in the run's own unit; msPer brings it to
            // milliseconds, so 2.5 in kSecond becomes 2500.
            r.ms = run.GetAdjustedRealTime() * msPer(run.time_unit);
            const auto rate = run.counters.find("rows/s");
            // For this counter and the ones below, -1 stands for "not reported by this case",
            // since 0 may be a real reading.
            r.rowsPerSecond = rate != run.counters.end() ? rate->second.value : -1;
            const auto peak = run.counters.find("peakMB");
            r.peakMB = peak != run.counters.end() ? peak->second.value : -1;
            const auto p50 = run.counters.find("p50ms");
            r.p50 = p50 != run.counters.end() ? p50->second.value : -1;
            const auto p99 = run.counters.find("p99ms");
            r.p99 = p99 != run.counters.end() ? p99->second.value : -1;
            const auto rows = run.counters.find("rows");
            r.rows = rows != run.counters.end() ? rows->second.value : -1;
        }
    }

    // Prints one table after the last case. It walks AllCases rather than the stored results, so
    // the lines keep the order of that list, and a case that was filtered out or whose back-end
    // was skipped has no entry and no line.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (m_results.empty())
            return;
        std::FILE *out = stdout;
        std::fprintf(out, "\nReal time per pass, the median of %d repetitions (at least 9 for the searches and the "
                          "balance); ratio: to the Bare case of the group on the same back-end (of p99 where a case times single saves); target: the most that ratio "
                          "may be, or the most the peak memory may grow\n",
                     Bench::settings().smoke ? 1 : Bench::settings().repetitions);
        std::fprintf(out, "%-24s %-11s %12s %12s %9s %9s %9s %7s %7s\n", "case", "backend", "time", "rows/s",
                     "peak MB", "p50 ms", "p99 ms", "ratio", "target");
        for (const Bench::Case &c : Bench::AllCases()) {
            for (Backend backend : {Backend::SQLite, Backend::PostgreSQL}) {
                const std::string backendName = Platform::BackendName(backend).toStdString();
                const auto found = m_results.find(name(c.group, c.name, backend));
                if (found == m_results.end())
                    continue;
                const Result &r = found->second;
                const std::string caseName = std::string(c.group) + "/" + c.name;
                if (!r.error.empty()) {
                    std::fprintf(out, "%-24s %-11s failed: %s\n", caseName.c_str(), backendName.c_str(),
                                 r.error.c_str());
                    continue;
                }
                std::string ratio = "-";
                const double mostRatio = TargetOf(c);
                std::string target = mostRatio > 0 ? format("%.1fx", mostRatio) : std::string();
                // The Bare case finds itself here and so shows a ratio of 1.00. Without a Bare
                // result that succeeded and took measurable time, the ratio stays "-" and the
                // target is printed without a verdict.
                const auto bare = m_results.find(name(c.group, "Bare", backend));
                if (bare != m_results.end() && bare->second.error.empty() && bare->second.ms > 0) {
                    const Result &b = bare->second;
                    // Times are comparable only if both cases handled the same rows. If one
                    // reports 100 and its Bare case 99, the line reads as failed and the program
                    // exits with 1. The check is left out when either case reports no row count.
                    if (r.rows >= 0 && b.rows >= 0 && r.rows != b.rows) {
                        std::fprintf(out, "%-24s %-11s failed: %.0f rows against its Bare case's %.0f\n",
                                     caseName.c_str(), backendName.c_str(), r.rows, b.rows);
                        g_failed = true;
                        continue;
                    }
                    // The p99 figures are compared only when both sides have one: 6 ms against 4
                    // ms gives 1.50. The verdict uses the unrounded value, so 1.504 against a
                    // target of 1.5 prints as 1.50 and still reads MISSED.
                    const double value = r.p99 > 0 && b.p99 > 0 ? r.p99 / b.p99 : r.ms / b.ms;
                    ratio = format("%.2f", value);
                    if (mostRatio > 0)
                        target += value <= mostRatio ? " met" : " MISSED";
                }
                if (c.peakTargetMB > 0) {
                    if (!target.empty())
                        target += "; ";
                    // Unless the case says its peak holds for whatever size, the limit is stated
                    // for 100,000 walked rows and scales with walkRows: 20 MB becomes 10 MB at
                    // 50,000 rows.
                    const double most = c.peakWhateverTheSize
                        ? c.peakTargetMB
                        : c.peakTargetMB * Bench::settings().walkRows / 100000.0;
                    target += format("peak <= %.3g MB", most);
                    target += r.peakMB < 0 ? " unmeasured" : r.peakMB <= most ? " met" : " MISSED";
                }
                if (c.peakOverBareMB > 0) {
                    if (!target.empty())
                        target += "; ";
                    target += format("peak <= Bare's + %.3g MB", c.peakOverBareMB);
                    // This limit is on the growth over the Bare case: 30 MB against Bare's 24 MB
                    // is 6 MB more, which meets an allowance of 8. It needs both peaks, so a
                    // missing one on either side reads as unmeasured rather than as met.
                    const double barePeak = bare != m_results.end() ? bare->second.peakMB : -1;
                    target += r.peakMB < 0 || barePeak < 0            ? " unmeasured"
                        : r.peakMB - barePeak <= c.peakOverBareMB ? " met"
                                                                  : " MISSED";
                }
                std::fprintf(out, "%-24s %-11s %9.2f ms %12s %9s %9s %9s %7s %s\n", caseName.c_str(),
                             backendName.c_str(), r.ms,
                             r.rowsPerSecond >= 0 ? format("%.0f", r.rowsPerSecond).c_str() : "-",
                             r.peakMB >= 0 ? format("%.1f", r.peakMB).c_str() : "",
                             r.p50 >= 0 ? format("%.2f", r.p50).c_str() : "",
                             r.p99 >= 0 ? format("%.2f", r.p99).c_str() : "", ratio.c_str(), target.c_str());
            }
        }
        for (const QString &note : Bench::Notes())
            std::fprintf(out, "%s\n", note.toUtf8().constData());
    }

    // The one key of a case on a back-end, in the form group/case/backend. main registers
    // benchmarks under it and Finalize searches m_results with it, so both must go on building it
    // here.
    static std::string name(const char *group, const char *caseName, Backend backend)
    {
        return std::string(group) + "/" + caseName + "/" + Platform::BackendName(backend).toStdString();
    }

private:
    struct Result
    {
        double ms = 0;
        double rowsPerSecond = -1;
        double peakMB = -1;
        double p50 = -1;
        double p99 = -1;
        double rows = -1;
        std::string error;
        // Set once a median was stored; from then on ReportRuns lets no single iteration overwrite
        // it.
        bool fromMedian = false;
    };

    static double msPer(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1.0;
        case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }

    // The pattern must take exactly one double. Text beyond 63 characters would be cut off, not
    // overrun the buffer.
    static std::string format(const char *pattern, double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, pattern, value);
        return text;
    }

    std::map<std::string, Result> m_results;
};

// Accepts only a text that is wholly an int of 1 or more: "0", "-5", "1e5" and "2147483648" all
// give nullopt, which the callers turn into a usage error.
std::optional<int> rowCount(const char *text)
{
    bool ok = false;
    const int n = QString::fromUtf8(text).toInt(&ok);
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

// Returns 2, so a wrong call can be told from failed cases (1) and from a skipped run (77).
int usage(const std::string &problem)
{
    std::fprintf(stderr,
                 "CorbaltBench: %s\n"
                 "usage: CorbaltBench [--rows=N] [--insert-rows=N] [--walk-rows=N] [--wagers=N] "
                 "[--board-games=N] [--saves=N] [--clients=N] [--repetitions=N] [--backend=SQLite|PostgreSQL] "
                 "[--smoke] "
                 "[--benchmark_...]\n",
                 problem.c_str());
    return 2;
}

} // namespace

// Settings are complete before QApplication is built, and the back-ends are chosen before any case
// is registered, because the number of passes is fixed at registration. The run comes next, then
// the databases are dropped, and only then is g_failed turned into the exit code.
int main(int argc, char **argv)
{
    // A chosen output format replaces the summary, which would not belong in it.
    bool summary = true;
    // This look at the arguments has to come before Initialize, which takes the flags it knows out
    // of argv.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0 && std::strcmp(argv[i] + 19, "console") != 0)
            summary = false;
    // argc shrinks to what the library did not recognise, so the loop further down can refuse
    // anything it does not know itself.
    benchmark::Initialize(&argc, argv);

    Bench::Settings &settings = Bench::settings();
    std::optional<int> rows, insertRows, walkRows, wagers, boardGames, saves, clients, repetitions;
    std::optional<Backend> only;
    // An unset or empty variable is fine and leaves the target without a value; only a text that
    // rowCount refuses makes this false.
    auto fromEnv = [](const char *name, std::optional<int> &target) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            return true;
        target = rowCount(value.constData());
        return target.has_value();
    };
    if (!fromEnv("CORBALT_BENCH_ROWS", rows) || !fromEnv("CORBALT_BENCH_INSERT_ROWS", insertRows) ||
        !fromEnv("CORBALT_BENCH_WALK_ROWS", walkRows))
        return usage("a CORBALT_BENCH_*ROWS variable is not a whole number above 0");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Gives the text after the prefix, or null when the argument does not start with it. The
        // pointer goes into arg, so it holds only for this turn of the loop.
        const auto value = [&arg](const char *prefix) -> const char * {
            return arg.rfind(prefix, 0) == 0 ? arg.c_str() + std::strlen(prefix) : nullptr;
        };
        std::optional<int> *target = nullptr;
        const char *text = nullptr;
        if ((text = value("--rows=")))
            target = &rows;
        else if ((text = value("--insert-rows=")))
            target = &insertRows;
        else if ((text = value("--walk-rows=")))
            target = &walkRows;
        else if ((text = value("--wagers=")))
            target = &wagers;
        else if ((text = value("--board-games=")))
            target = &boardGames;
        else if ((text = value("--saves=")))
            target = &saves;
        else if ((text = value("--clients=")))
            target = &clients;
        else if ((text = value("--repetitions=")))
            target = &repetitions;
        // Every count shares this one parse and message. An argument given twice keeps its last
        // value.
        if (target) {
            *target = rowCount(text);
            if (!*target)
                return usage(arg + ": not a whole number above 0");
        } else if (arg == "--smoke") {
            settings.smoke = true;
        } else if ((text = value("--backend="))) {
            if (std::strcmp(text, "SQLite") == 0)
                only = Backend::SQLite;
            else if (std::strcmp(text, "PostgreSQL") == 0)
                only = Backend::PostgreSQL;
            else
                return usage(arg + ": the back-ends are SQLite and PostgreSQL");
        } else {
            return usage("unknown argument " + arg);
        }
    }
    // The smoke sizes go in first and the explicit ones are laid over them below, so --smoke
    // --wagers=500 grades 500 wagers instead of 200.
    if (settings.smoke) {
        settings.insertRows = settings.walkRows = 50;
        settings.bookWagers = 200;
        settings.boardGames = 12;
        settings.saves = 3;
        settings.clients = 2;
    }
    // The specific count comes first, then the general one, then the setting in force: --rows=1000
    // --walk-rows=500 inserts 1000 rows and walks 500.
    settings.insertRows = insertRows.value_or(rows.value_or(settings.insertRows));
    settings.walkRows = walkRows.value_or(rows.value_or(settings.walkRows));
    settings.bookWagers = wagers.value_or(settings.bookWagers);
    settings.boardGames = boardGames.value_or(settings.boardGames);
    settings.saves = saves.value_or(settings.saves);
    settings.clients = clients.value_or(settings.clients);
    settings.repetitions = repetitions.value_or(settings.repetitions);
    if (!settings.smoke && settings.repetitions < 3)
        return usage("--repetitions: at least 3, so that the median is of something");

    // The screen cases run headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown the program name alone. QApplication keeps a reference to the count, so qtArgc
    // must live as long as app does.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    QList<Backend> backends;
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL})
        if (!only || *only == backend)
            backends << backend;
    // A missing cluster is an error in CI, where a silent skip would hide half the cases.
    // Elsewhere the run goes on with SQLite, and counts as skipped only if PostgreSQL was the sole
    // back-end asked for.
    if (backends.contains(Backend::PostgreSQL) && !Testing::PostgresConfigured()) {
        if (Testing::InCI()) {
            std::fprintf(stderr, "CorbaltBench: no PostgreSQL test cluster configured; CI runs both back-ends\n");
            return 1;
        }
        std::fprintf(stderr, "CorbaltBench: no PostgreSQL test cluster configured (./bench starts one); "
                             "PostgreSQL skipped\n");
        backends.removeAll(Backend::PostgreSQL);
        if (backends.isEmpty())
            return kSkipped;
    }

    for (const Bench::Case &c : Bench::AllCases()) {
        for (Backend backend : backends) {
            const std::string name = SummaryReporter::name(c.group, c.name, backend);
            auto run = c.run;
            benchmark::internal::Benchmark *b =
                benchmark::RegisterBenchmark(name.c_str(), [run, backend](benchmark::State &state) {
                    // An exception must not leave the benchmark function, or it would end the
                    // whole program. As an error of the state it fails this case alone, and the
                    // remaining cases and the drops at the end still run.
                    try {
                        run(state, backend);
                    } catch (const std::exception &e) {
                        state.SkipWithError(e.what());
                    }
                    // Also catches a case that called SkipWithError itself without throwing.
                    if (state.error_occurred())
                        g_failed = true;
                });
            // Wall-clock time is what counts, because the work of a database server is not in this
            // process's CPU time.
            b->Unit(benchmark::kMillisecond)->UseRealTime();
            // A case may ask for more passes than the setting: with 3 set and a minimum of 9 it
            // runs 9. Only the aggregates then reach the reporter, as long as there are some.
            if (settings.smoke)
                b->Iterations(1);
            else
                b->Repetitions(std::max(settings.repetitions, c.minRepetitions))->DisplayAggregatesOnly(true);
        }
    }

    SummaryReporter reporter;
    // With a null reporter the library picks the one that --benchmark_format names. The row
    // comparison in Finalize then does not take place.
    benchmark::RunSpecifiedBenchmarks(summary ? &reporter : nullptr);
    Bench::DropRestoreBooks();
    Bench::DropSeasonBooks();
    Bench::DropDatabases();
    if (!Bench::DropStartUpDatabases())
        g_failed = true;
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
