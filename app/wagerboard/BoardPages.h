#pragma once

#include "platform/pickcontrols/PickRows.h"

#include <QString>

#include <functional>

// The pages of the boards apart from the widgets: which games a page holds, which paging controls
// show under it, the colours of the rows and what a row takes from its line.
namespace Corbalt::WagerBoard {

// The paging line of one board, from the page's first position, the games a page holds and the
// number of loaded lines. 32-bit throughout; a page count of 0 or less shows one single page.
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

// Row colours (BGR): a lines row by its place on the page, an odds row by its place in the
// whole list, so an odds page that starts at an even position starts grey.
inline constexpr qint32 kOddRowColour = 0xFFFFFF;
inline constexpr qint32 kEvenRowColour = 0xE0E0E0;
qint32 RowColour(qint32 position);

// Twips from one lines row to the next: the multiple straight wagers carry amount boxes.
inline constexpr qint32 kLinesRowPitch = 850;
inline constexpr qint32 kTallLinesRowPitch = 1420;
inline constexpr qint32 kOddsRowPitch = 570;

// What a lines row takes from the screen besides its line.
struct LinesRowInputs
{
    QString seasonChoice;
    qint16 period = 0;
    QDate wagerDate;
    Platform::Connection connection;
    bool applyVig = false;
    QString seasonBetStyle;
    bool allowLineChange = false;
    bool hasCustomBet = false; // without a chosen custom bet the row keeps its own
    qint32 customBetID = 0;
    qint32 overID = 0;
    qint32 underID = 0;
    qint32 pagePosition = 1;
};

// A line's column as text ("" for a missing column or Null).
using LineColumn = std::function<QString(const QString &column)>;

// Fills a row from its line. A number column that does not read as one leaves the row's value
// as it was, as the loading skips what it cannot compute.
void FillLinesRow(Platform::ILinesPickRow &row, const LineColumn &column, const LinesRowInputs &in);
void FillOddsRow(Platform::IOddsPickRow &row, const LineColumn &column, qint32 listPosition);

} // namespace Corbalt::WagerBoard
