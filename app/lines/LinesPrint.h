#pragma once

#include "app/lines/LinesExport.h"

namespace Corbalt::Printing {
class PrintSurface;
} // namespace Corbalt::Printing

namespace Corbalt::Lines {

// The printed lines (or a futures season's odds) in Courier New: a centred "Lines" or "Odds"
// title, the season and date or week (and period) with the column headings on every page, one
// block of four lines per game that a page break never splits, and the date printed in the
// footer. A bet style that is none of the four prints an empty document. Errors of the surface
// come out as CorbaltError.
void PrintLinesOn(Printing::PrintSurface &surface, const LinesOutput &output, int orientation);

} // namespace Corbalt::Lines
