#pragma once

#include <QMargins>
#include <QRect>

class QApplication;
class QWidget;

namespace Corbalt::ScreenKit {

// Keeps every window of the application within its screen's work area with the frame the desktop
// draws around it: its title bar stays on screen, so the user can always move, minimise and close
// it. A window placed by code is placed by its frame before it is mapped; once the desktop has
// framed a window (and placed one nobody placed), a frame that leaves the work area is moved back
// inside, made smaller first when it is larger than the work area. The programs' application
// object installs it.
void KeepWindowsInWorkArea(QApplication &application);

// The frame the desktop draws around the window: its own once the desktop has framed it, else the
// last frame the desktop drew around another window of the program, else the style's title bar
// and borders.
QMargins FrameMargins(const QWidget &window);

// The frame moved (and first made smaller, where it is larger) to lie within the work area.
QRect FrameWithinWorkArea(const QRect &workArea, const QRect &frame);
// The frame as tall as the work area, at its top, centred across it; its width stays.
QRect FrameAtWorkAreaTop(const QRect &workArea, const QRect &frame);

// Makes the window as tall as its screen's work area, its frame at the work area's top, centred
// across it (its width stays, within the work area); it keeps to that whenever it is shown.
void FillWorkAreaHeight(QWidget &window);
// Makes the window take its screen's whole work area, frame included, whenever it is shown: one
// size whatever its content, for a screen whose rows want all the room there is.
void FillWorkArea(QWidget &window);

} // namespace Corbalt::ScreenKit
