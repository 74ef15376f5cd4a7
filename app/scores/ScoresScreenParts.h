#pragma once

#include "app/screenkit/BoardScreen.h"
#include "app/screenkit/ScreenControls.h"

#include <QString>

// What the files of the scores screen (frmScores*.cpp) share beyond the board: its title.
namespace Corbalt::Scores {

inline const QString kTitle = QStringLiteral("Final Scores");
using ScreenKit::kFuture;

} // namespace Corbalt::Scores
