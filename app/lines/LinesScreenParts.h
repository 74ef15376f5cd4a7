#pragma once

#include "app/screenkit/BoardScreen.h"
#include "app/screenkit/ScreenControls.h"

#include <QString>

// What the files of the lines screen (frmLinesOdds*.cpp) share beyond the board: its help
// context and the date list's entry format.
namespace Corbalt::Lines {

inline constexpr int kLinesHelp = 50;
inline const QString kListDate = QStringLiteral("mmmm dd, yyyy");
using ScreenKit::kFuture;

} // namespace Corbalt::Lines
