#pragma once

#include "common/Conversion.h"

#include <cmath>

namespace Corbalt {

// The teams of each parlay of a round robin, from its custom bet's Points: rounded to a whole
// number, halves to even (2.5 gives 2); 0 for Points beyond a SMALLINT. Grading, the credit check
// and the balance views count the parlays by this one rule.
inline int RoundRobinPerParlay(double points)
{
    return std::abs(points) < 32767.0 ? Conv::CInt(points) : 0;
}

} // namespace Corbalt
