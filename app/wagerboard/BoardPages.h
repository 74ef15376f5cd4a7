#pragma once

#include "app/screenkit/BoardPaging.h"
#include "platform/pickcontrols/PickRows.h"

#include <QString>

#include <functional>

// The pages of the boards apart from the widgets: which games a page holds, which paging controls
// show under it, the colours of the rows and what a row takes from its line.
namespace Corbalt::WagerBoard {

// The paging line and the row colours, shared with the lines screen through the screen kit.
using ScreenKit::kEvenRowColour;
using ScreenKit::kOddRowColour;
using ScreenKit::PageLinks;
using ScreenKit::PageLinksOf;
using ScreenKit::RowColour;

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
// The book's money lines, spreads, totals and vigs of a lines row's game onto the row.
void ShowBookLines(Platform::ILinesPickRow &row, const LineColumn &column);
void FillOddsRow(Platform::IOddsPickRow &row, const LineColumn &column, qint32 listPosition);

} // namespace Corbalt::WagerBoard
