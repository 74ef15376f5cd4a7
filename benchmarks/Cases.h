#pragma once

#include "platform/recordset/Connection.h"

#include <benchmark/benchmark.h>

#include <QList>

namespace Corbalt::Bench {

// One measured way of doing a job. Cases of a group do the same job on the same rows; the group's
// "Bare" case does it with QtSql alone and is the yardstick of the others.
struct Case
{
    const char *group;
    const char *name;
    void (*run)(benchmark::State &state, Platform::Backend backend);
    // The most a case may take as a multiple of its Bare case (0: no figure set).
    double target = 0;
    // The same on a book of at most kSmallBookWagers wagers (0: target), for a case whose fixed costs
    // weigh less on a small book.
    double smallBookTarget = 0;
    // The most its peak memory may grow, in MiB per 100,000 rows of settings().walkRows (0: none).
    double peakTargetMB = 0;
    // The fewest passes its median is taken of, for cases of a millisecond or two, whose passes
    // a busy machine scatters more than --repetitions can settle (0: --repetitions alone).
    int minRepetitions = 0;
    // The most its peak memory may grow beyond its Bare case's, in MiB (0: none).
    double peakOverBareMB = 0;
    // peakTargetMB is the same whatever the rows walked or the size of the book: work done in
    // batches, whose memory follows the batch and not the book.
    bool peakWhateverTheSize = false;
};

constexpr int kSmallBookWagers = 100000;
// The target of a case on the book of this run.
double TargetOf(const Case &c);

const QList<Case> &AllCases();

// Drops what the start-up cases made on the test cluster, at the end of a run; false when it
// could not.
bool DropStartUpDatabases();

} // namespace Corbalt::Bench
