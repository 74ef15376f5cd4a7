#pragma once

#include "app/wagerboard/PicksState.h"

#include <QString>

// The board's arithmetic in twips, apart from the widgets: the visible board in whole rows, the
// header layouts and the place of a board message. All 32-bit: a page of 24 rows of 1420 twips
// is beyond 16 bits.
namespace Corbalt::WagerBoard {

// The visible board's height: what the window leaves under the frame's top, the status bar and
// 1500 twips for the frame's headers and paging line, in whole rows (none when nothing is left).
qint32 BoardHeight(qint32 windowHeight, qint32 frameTop, qint32 statusHeight, qint32 rowHeight);

// The widths of every header layout, both elements alike.
void FillBoardWidths(PicksState &state);

// What SetColumnHeaders does for a mode.
struct HeaderLayout
{
    bool known = false;          // modes 0 to 4; another mode changes nothing
    bool oddsBoard = false;      // mode 2 sizes the odds board
    bool spreadColumns = true;   // lblLinesHeader and lblOUHeader shown
    bool setVigTexts = false;    // mode 0 writes the spread and total headers' texts
    bool moneyLineText = false;  // mode 3 writes "Money Line"
    bool moneySpans = false;     // mode 4: the money line header spans the three columns
    PicksState::WidthSet widths = PicksState::FullBoardSecond;
};
HeaderLayout HeaderLayoutOf(int iMode);
// The spread and total headers of mode 0.
QString SpreadHeader(bool bApplyVig);
QString TotalHeader(bool bApplyVig);

// A board message's top: half the lines frame, less half the message and half the toolbar, plus
// 500; each half of a height rounded to whole twips (halves to even) and then halved towards 0.
qint32 MessageTop(double frameHeight, double messageHeight, double toolbarHeight);

// The scrolled picture of a page: its rows at their height.
qint32 PageHeight(qint32 rowsPerPage, qint32 rowHeight);

} // namespace Corbalt::WagerBoard
