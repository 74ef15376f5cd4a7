#pragma once

#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QString>

class QDate;

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class QWidget;

namespace Corbalt::Controls {
class HyperlinkLabel;
class WinScroll;
} // namespace Corbalt::Controls

// What the boards of the wager entry and lines screens share: the paging line under a page of
// rows, the rows' alternating colours, and the date or week list with its entries.
namespace Corbalt::ScreenKit {

// The paging line of one board, from the page's first position, the rows a page holds and the
// number of rows. 32-bit throughout; a page size of 0 or less shows one single page.
struct PageLinks
{
    qint32 last = 0;      // the page's last position
    bool prev = false;    // the "<-- Prev" link
    bool prevOff = false; // its grey label
    bool next = false;
    bool nextOff = false;
    bool page = false;    // the caption, rewritten only when shown
    QString caption;      // "Page p of q"
};
PageLinks PageLinksOf(qint32 firstGame, qint32 gamesPerPage, qint32 count);

// The controls of a board's paging line, in the board's frame, hidden until a board has more
// than one page: the two links, their grey labels shown when a link cannot be followed, and the
// page caption. Named as control arrays (hlPrev0, lblPage1, ...); the links carry no address, a
// click only runs prev or next.
struct PagingLine
{
    Controls::HyperlinkLabel *hlPrev = nullptr;
    Controls::HyperlinkLabel *hlNext = nullptr;
    QLabel *lblPrev = nullptr;
    QLabel *lblNext = nullptr;
    QLabel *lblPage = nullptr;
};
PagingLine MakePagingLine(QWidget *frame, int index, std::function<void()> prev, std::function<void()> next);

// The boards' frame around the pages: the area under the bar that scrolls sideways only, with
// the host the pages stand in (named as given).
QScrollArea *MakeBoardArea(QWidget *screen, const QString &name, const QString &hostName, QWidget *&host);
// The rows' vertical scroll bar (vsrScroll) in a host of its own (vsrScrollHost) over the pages,
// hidden; it never takes the focus, so that the keys and the wheel stay with the rows.
Controls::WinScroll *MakeBoardScrollBar(QWidget *pageHost, QWidget *&scrollHost);
// A board's window of rows in its frame: the outer frame (picOutter<i>) that clips the panel
// (picInner<i>) the rows stand in, which takes the focus for the rows' keys.
struct RowsWindow
{
    QFrame *outer = nullptr;
    QWidget *inner = nullptr;
};
RowsWindow MakeRowsWindow(QWidget *frame, int index);
// A board's two notices over its rows: lblLoadingSchedule<i> and lblNoSchedule<i>.
struct ScheduleNotices
{
    QLabel *loading = nullptr;
    QLabel *none = nullptr;
};
ScheduleNotices MakeScheduleNotices(QWidget *frame, int index);
// Places a paging line under a window of rows of that left and width: the links (and their grey
// labels) 1000 twips wide at its two ends, the caption 1800 wide in its middle.
void PlacePagingLine(const PagingLine &line, const QWidget *screen, int left, int top, int width, int height);
// The boards' status bar (stbStatus): the prompt, the count panel (hidden) and the date.
class KeyedStatusBar;
KeyedStatusBar *MakeBoardStatusBar(QWidget *screen, const QString &dateText);
// Places a widget in twips, as measured on the screen.
void PlaceTwips(QWidget *widget, const QWidget *screen, int left, int top, int width, int height);
// Places a column header over a board's rows in twips, its text whole in the font it is drawn
// in: where a face's letters are wider than the design allowed for, the header's type gets smaller
// until the text fits, and the box stays over its column.
void PlaceColumnHeader(QLabel *header, const QWidget *screen, int left, int top, int width, int height);
// What a board's pages are sized from, in twips: the screen's height, the top of its board area
// (with the screen's layout settled first) and the status bar's height.
struct BoardMeasures
{
    int formHeight = 0;
    int frameTop = 0;
    int statusHeight = 0;
};
BoardMeasures MeasureBoard(const QWidget *screen, const QWidget *boardArea, const QWidget *statusBar);

// One page's heights for a screen, in twips: its window shows whole rows only (the room under the
// board's top, less the status bar and 1500 for the headers and the paging line), and its frame
// holds the window, the headers and the paging line.
struct PageHeights
{
    int window = 0; // picOutter and picInner; negative when the screen is too short
    int frame = 0;
    int visibleRows = 0;
};
PageHeights PageHeightsOf(int formHeight, int frameTop, int statusHeight, int rowHeight);

// The first row of the page to show for a list of count rows: a first row beyond the list (a
// period with fewer games) goes back to the first row of the list's last page.
int FirstRowWithin(int firstRow, int rowsPerPage, int count);

// The scroll value after one wheel turn: toward the user (negative rotation) one step down the
// page, else one step up, kept within the bar's range.
int WheelValue(int value, int smallChange, int rotation, int min, int max);

// The boards' status bar: the count panel of a page kind (1 propositions, else games) and the
// date panel, "  March 5, 2008  ".
QString CountText(int pageKind, qint64 count);
QString StatusDateText(const QDate &day);

// Row colours (BGR) by a row's position, from white.
inline constexpr qint32 kOddRowColour = 0xFFFFFF;
inline constexpr qint32 kEvenRowColour = 0xE0E0E0;
qint32 RowColour(qint32 position);

// The date list: each game date shows as "mmmm dd, yyyy" with English month names whatever the
// computer's locale, and keeps its date as the entry's item data; a week shows and keeps its
// name. What the business objects get back is read from the item data, never parsed from the
// shown text.

// Fills the list from the game dates (or weeks) of a season, earliest first, with nothing chosen.
void FillDateList(QComboBox &list, Platform::Recordset &dates);
// The same from the game dates (or weeks) of one season, read on the connection.
void FillSeasonDateList(QComboBox &list, const Platform::Connection &connection, qint32 seasonID);
// A list of weeks: its first entry begins with "WEEK" in any case.
bool IsWeekList(const QString &firstEntry);
// What the business objects take for an entry: its date as "mm/dd/yyyy" or the week's name;
// empty for no entry.
QString DateOrWeekOf(const QComboBox &list, int index);
// The entry of a date given as "mm/dd/yyyy", or of a week's name; -1 when the list holds none.
int FindDateOrWeek(const QComboBox &list, const QString &sDateOrWeek);

// Selects the entry of a list whose text is exactly `text`; false, changing nothing, when the
// list holds none.
bool SelectByText(QComboBox &combo, const QString &text);

} // namespace Corbalt::ScreenKit
