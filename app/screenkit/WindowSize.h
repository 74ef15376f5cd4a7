#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace Corbalt::ScreenKit {

// The windows' design sizes were made for an 8-point font; drawn in the application font their
// text would be cut or wrap. A window therefore takes the size its layout asks for, with its
// design size (twips) as the least, within the screen's work area. SizeFromLayout sizes the
// window now and again when it is next shown (what was filled in after building counts); later
// showings only widen it where its content has grown, so a size the user chose stays.
// A window whose least size is more than the work area holds gets it from its grids, lists and
// text boxes, which scroll what they no longer show: they give up room before anything else.
void SizeFromLayout(QWidget &window, QSize leastTwips);
// Fits the window's layout into its room on the screen and gives the size SizeFromLayout gives
// the window, in pixels: where the layout's least is more than the room, it lowers the least
// sizes of the window's grids, lists and text boxes first.
QSize FitLayoutToRoom(QWidget &window, QSize leastTwips);
// Grows a shown window to what its layout asks for now (its grids loaded again with wider
// columns, a longer text), within its room on the screen, where its grids and text boxes give up
// room as above; it grows about its middle and stays within the work area. It never shrinks the
// window, and a least size set on the window (an anchor's) rises to the layout's least, so that
// the clerk cannot make it cut the layout either.
void GrowToLayout(QWidget &window);
// The room a window's own area has on its screen: the work area less the frame the desktop draws
// around it (FrameMargins).
QSize WindowRoom(const QWidget &window);
// The design size SizeFromLayout was given for the window (twips); empty when it was never
// called for it.
QSize DesignSize(const QWidget &window);

// The screen's size as text, "<width> X <height>" in pixels: "1024 X 768". Without an argument,
// the primary screen's.
QString ScreenResolutionText(const QSize &pixels);
QString ScreenResolutionText();

// Makes the text box at least as wide as the longest of the texts needs, so that each shows whole
// (a window short of room still takes it back from the box).
void WidenForTexts(QLineEdit &box, const QStringList &texts);

// Makes the list or grid exactly as tall as its rows (at least `leastRows`, at most `mostRows` of
// them), so that no row shows cut in half and no frame stands empty under the last.
void FitHeightToRows(QAbstractItemView &view, int leastRows, int mostRows);

// The desktop's fixed-pitch font at the application font's size, for text laid out in columns.
QFont FixedPitchFont();
// Whether a font name a window asks for names a fixed-pitch font ("Courier New",
// "Lucida Console", ...): those windows ask for columns that line up.
bool IsFixedPitchName(const QString &fontName);

} // namespace Corbalt::ScreenKit
