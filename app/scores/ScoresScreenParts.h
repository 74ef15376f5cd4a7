#pragma once

#include "app/screenkit/ScreenControls.h"

#include <QString>

// What the files of the scores screen (frmScores*.cpp) share: the places of its board parts in
// twips, the futures bet style and the screen's title.
namespace Corbalt::Scores {

inline constexpr int kFrameLeft = 60;
inline constexpr int kOuterLeft = 120; // the windows' left inside their frames
inline constexpr int kOuterTop = 780;
inline constexpr int kHeaderTop = 300;
inline constexpr int kHeaderHeight = 480;
inline constexpr int kLinkHeight = 300;
inline constexpr int kNoticeHeight = 375;
inline const QString kFuture = QStringLiteral("Future");
inline const QString kTitle = QStringLiteral("Final Scores");

inline QString arrayName(const char *name, int index)
{
    return ScreenKit::ControlArrayName(name, index);
}

} // namespace Corbalt::Scores
