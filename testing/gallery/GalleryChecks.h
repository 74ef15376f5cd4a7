#pragma once

// What the gallery checks of every picture and writes beside it.

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace Corbalt::Gallery {

// The window as its user sees it: its caption drawn in a title bar above the grab, since the
// offscreen platform draws no frame.
QImage PictureWithTitle(QWidget &window);

// Whether the image is one colour all over (nothing drawn), or has no pixels.
bool IsBlank(const QImage &image);

// The labels, buttons and read-only text boxes of the window, shown and neither wrapping nor
// eliding, whose text is wider than the room the widget gives it (its font's advance against its
// contents, with the icon, indent and style margins allowed for): one line each, naming the
// widget, the text and both widths.
QStringList CutTexts(const QWidget &window);
// The plain labels whose drawn texts overlap or stand closer than two pixels side by side, as
// two column headers whose words run together, or whose text a filled sibling above covers; one
// line each.
QStringList RunTogetherTexts(const QWidget &window);

// The grids of the window whose column captions or cell texts are wider than their columns, that
// scroll sideways though the screen has room for the window to show every column, or whose frame
// cuts them: one line each, naming the grid and what it cuts.
QStringList CutGridTexts(const QWidget &window);

// Whether the desktop frames the window: a window or dialog, not a menu or popup.
bool DesktopFrames(const QWidget &window);

// The window as the desktop frames it, once framed: a frame with no title bar, or one that leaves
// the screen's work area (a title bar above it, a status bar under it), or a main window that opens
// off its middle, one line each.
QStringList FrameFaults(const QWidget &window);

// The widgets Tab reaches in the window, in order from the window's first, one line each: the
// widget's name, its class and its caption (its text, or the text of the label it is the buddy
// of); the widget that has the focus is marked "*".
QStringList TabOrder(const QWidget &window);

} // namespace Corbalt::Gallery
