#pragma once

#include "app/screenkit/BoardPaging.h"

#include <QString>

// The lines screen's arithmetic apart from its widgets: the height of a page's window in whole
// rows, the widths of each column layout, which layout a bet style takes, the Web button's
// style and the status bar's texts. All sizes are twips.
namespace Corbalt::Lines {

inline constexpr int kLinesRowHeight = 810;
inline constexpr int kOddsRowHeight = 570;
inline constexpr int kRowsPerPage = 25;

// The page heights, the first row of a page, the count and date panels are the boards' own.
using ScreenKit::CountText;
using ScreenKit::FirstRowWithin;
using ScreenKit::PageHeights;
using ScreenKit::PageHeightsOf;
inline QString DateText(const QDate &day)
{
    return ScreenKit::StatusDateText(day);
}

// Layout codes by the season's bet style.
enum ColumnCode { kSpreadLayout = 0, kMoneyLayout = 1, kOddsLayout = 2, kSpreadMoneyLayout = 3, kTiesLayout = 4 };
// The code a lines page takes for a bet style; -1 for a text that is none of the three (the page
// keeps its layout).
int ColumnCodeOf(const QString &betStyle, bool allowTies);

struct ColumnLayout
{
    int page = 0;         // 0 lines, 1 odds
    int window = 0;       // picOutter's width
    int frame = 0;
    int scrollLeft = 0;   // form coordinates
    bool lineHeader = true;
    bool vigHeaders = true;
    int moneyHeaderWidth = 1080;
};
ColumnLayout ColumnLayoutOf(int code, bool applyVig);

// The Web button offers downloading with or without vig for MLB and NHL seasons, named in
// capitals, when the book applies vig.
bool WebOffersVigChoice(const QString &seasonText, bool applyVig);

// The status bar's prompt: lines page (0), odds page (1) or no page yet.
QString DefaultPrompt(int pageKind);

} // namespace Corbalt::Lines
