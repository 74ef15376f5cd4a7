#pragma once

#include <QString>

// The lines screen's arithmetic apart from its widgets: the height of a page's window in whole
// rows, the widths of each column layout, which layout a bet style takes, the Web button's
// style and the status bar's texts. All sizes are twips.
namespace Corbalt::Lines {

inline constexpr int kLinesRowHeight = 810;
inline constexpr int kOddsRowHeight = 570;
inline constexpr int kRowsPerPage = 25;
inline constexpr int kFrameLeft = 60;
inline constexpr int kDesignFrameTop = 1740;
inline constexpr int kOuterLeft = 120; // the windows' left inside their frames
inline constexpr int kOuterTop = 780;

// One page's heights for a form: the window shows whole rows only, the frame holds the window,
// the headers and the paging line.
struct PageHeights
{
    int window = 0; // picOutter and picInner; negative when the form is too short
    int frame = 0;
    int visibleRows = 0;
};
PageHeights PageHeightsOf(int formHeight, int frameTop, int statusHeight, int rowHeight);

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

// The status bar's count panel: lines page (0) games, odds page (1) propositions.
QString DefaultPrompt(int pageKind);
QString CountText(int pageKind, qint64 count);
// The date panel: "  March 5, 2008  ".
QString DateText(const QDate &day);

// The first row of the page to show for a list of count rows: a first row beyond the list (a
// period with fewer games) goes back to the first row of the list's last page.
int FirstRowWithin(int firstRow, int rowsPerPage, int count);

} // namespace Corbalt::Lines
