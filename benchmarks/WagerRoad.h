#pragma once

#include "benchmarks/Cases.h"

namespace Corbalt::Bench {

// Saving wagers, grading a generated book, the board of a day and wager searches, each beside its
// bare-SQL yardstick.
QList<Case> WagerRoadCases();
// The program's start-up to its first window beside an empty window's.
QList<Case> StartUpCases();

} // namespace Corbalt::Bench
