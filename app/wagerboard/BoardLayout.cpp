/*
 * Works out sizes and header choices for the wager board from plain numbers, without touching a
 * widget. FillBoardWidths stores the width sets in the PicksState, and HeaderLayoutOf names the
 * set a mode uses, so the sets must be filled before a layout's widths are looked up.
 */
#include "app/wagerboard/BoardLayout.h"

#include "common/Conversion.h"

namespace Corbalt::WagerBoard {

qint32 BoardHeight(qint32 windowHeight, qint32 frameTop, qint32 statusHeight, qint32 rowHeight)
{
    // Widened to 64 bits first, so that the subtractions cannot overflow.
    const qint64 room = qint64(windowHeight) - frameTop - statusHeight - 1500;
    if (room <= 0 || rowHeight <= 0)
        return 0; // a window too small for a row shows an empty board rather than failing
    // The integer division drops the part row: 9200 twips of room with rows of 1420 give 6 rows,
    // so 8520.
    return qint32(room / rowHeight * rowHeight);
}

void FillBoardWidths(PicksState &state)
{
    struct Row
    {
        PicksState::WidthSet set;
        qint32 picture, scrollLeft, frame;
    };
    // In each row the frame is 265 more than scrollLeft, which itself lies 160 or 165 beyond the
    // picture; change the three together.
    static const Row rows[] = {
        {PicksState::FullBoardFirst, 10670, 10830, 11095},
        {PicksState::FullBoardSecond, 10670, 10830, 11095},
        {PicksState::MoneyLineOnly, 5870, 6035, 6300},
        {PicksState::OddsBoard, 5030, 5195, 5460},
    };
    for (const Row &row : rows) {
        PicksState::BoardWidths &w = state.boardWidths[row.set];
        for (int i = 0; i < 2; ++i) {
            w.picture[i] = row.picture;
            w.scrollLeft[i] = row.scrollLeft;
            w.frame[i] = row.frame;
        }
    }
}

HeaderLayout HeaderLayoutOf(int iMode)
{
    HeaderLayout layout;
    switch (iMode) {
    case 0:
        layout.known = true;
        layout.setVigTexts = true;
        layout.widths = PicksState::FullBoardSecond;
        break;
    case 1:
        layout.known = true;
        layout.spreadColumns = false;
        layout.widths = PicksState::MoneyLineOnly;
        break;
    case 2:
        layout.known = true;
        layout.oddsBoard = true;
        layout.widths = PicksState::OddsBoard;
        break;
    case 3:
        layout.known = true;
        layout.moneyLineText = true;
        layout.widths = PicksState::FullBoardFirst;
        break;
    case 4:
        layout.known = true;
        layout.spreadColumns = false;
        layout.moneySpans = true;
        layout.widths = PicksState::FullBoardSecond;
        break;
    // known stays false, but widths still names FullBoardSecond, so check known before using the
    // rest.
    default:
        break;
    }
    return layout;
}

QString SpreadHeader(bool bApplyVig)
{
    return bApplyVig ? QStringLiteral("Spread (Vig)") : QStringLiteral("Spread");
}

QString TotalHeader(bool bApplyVig)
{
    return bApplyVig ? QStringLiteral("Over/Under (Vig)") : QStringLiteral("Over/Under");
}

qint32 MessageTop(double frameHeight, double messageHeight, double toolbarHeight)
{
    // Each height is halved by itself, which matters for odd ones: 9000, 1001 and 601 give 4500 -
    // 500 - 300 + 500 = 4200, where halving the difference once would give 4199.
    const auto half = [](double twips) { return Conv::CLng(twips) / 2; };
    return half(frameHeight) - half(messageHeight) - half(toolbarHeight) + 500;
}

qint32 PageHeight(qint32 rowsPerPage, qint32 rowHeight)
{
    return rowsPerPage * rowHeight;
}

} // namespace Corbalt::WagerBoard
