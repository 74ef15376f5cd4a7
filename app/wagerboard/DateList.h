#pragma once

#include "app/screenkit/BoardPaging.h"

// The date list of the wager entry screen, shared with the lines screen through the screen kit.
namespace Corbalt::WagerBoard {

using ScreenKit::DateOrWeekOf;
using ScreenKit::FillDateList;
using ScreenKit::FindDateOrWeek;
using ScreenKit::IsWeekList;

} // namespace Corbalt::WagerBoard
