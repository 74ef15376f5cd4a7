#pragma once

#include "app/screenkit/ScreenControls.h"

#include <QString>

// What the files of the lines screen (frmLinesOdds*.cpp) share: the sizes of its page parts in
// twips, its help context, the futures bet style and the date list's entry format.
namespace Corbalt::Lines {

inline constexpr int kHeaderTop = 300;
inline constexpr int kHeaderHeight = 480;
inline constexpr int kLinkHeight = 300;
inline constexpr int kNoticeHeight = 375;
inline constexpr int kLinesHelp = 50;
inline const QString kFuture = QStringLiteral("Future");
inline const QString kListDate = QStringLiteral("mmmm dd, yyyy");

inline QString arrayName(const char *name, int index)
{
    return ScreenKit::ControlArrayName(name, index);
}

} // namespace Corbalt::Lines
