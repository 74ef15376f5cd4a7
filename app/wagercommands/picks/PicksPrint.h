#pragma once

#include "app/wagercommands/picks/ReviewLines.h"
#include "printing/print/PrinterChoice.h"

#include <QList>
#include <QString>

#include <memory>

namespace Corbalt::Printing {
class CPrint;
class PrintSurface;
} // namespace Corbalt::Printing

// The wager screen's printouts as pages: the headings every page repeats, the sub-headers of the
// blank pick sheet and of the selected picks, and the board with its lines (and the wager's
// picks marked), apart from the window, so that every column can be checked on a recording
// printer. One column is one character of the fixed-pitch font, column 1 the left margin.
namespace Corbalt::WagerCommands {

// The printer the clerk chose.
using PicksPrinter = Printing::ChosenPrinter;

// What the board printouts read of the screen.
struct PrintedBoard
{
    QString betStyle; // the season's: "Point Spread", "Money Line", "Point Spread & Money Line", "Future"
    bool applyVig = false;
    bool week = false; // the board shows a week, not a game date
    qint32 period = 0; // 0: the full game
    QString periodText;
    QString seasonText;
    QString dateOrWeekText;
    qint32 overID = 0;
    qint32 underID = 0;
    QList<FieldText> lines; // in board order
    QList<FieldText> picks; // the wager's; none on the blank pick sheet
};

// The header fields of the selected-picks printout as the screen shows them.
struct PrintedWager
{
    QString player;
    QString betType;   // as the bet type box shows it
    QString customBet; // the chosen custom bet's bet type, which tells the wager's kind
    QString origAmount; // the amount as entered
    QString wagerAmount;
    QString payout;
    QString result; // "Player Lost", ...
    // The player's own parlay vig applies (the manager's player vigs are on and he has one).
    bool ownVigParlay = false;
};

// The sub-headers, legend and column headings at the top of a page of the board (nothing for a
// bet style outside the four).
void PrintPageHeadings(Printing::CPrint &print, const QString &betStyle, bool applyVig);

// The sub-headers of the blank pick sheet, the player, bet type and amounts left to be written in.
void SetPickSheetHeaders(Printing::CPrint &print, const PrintedBoard &board);
// The sub-headers of the selected picks: the wager's player, bet type and amounts.
void SetSelectedPicksHeaders(Printing::CPrint &print, const PrintedBoard &board, const PrintedWager &wager);

// Every game or proposition of the board under the headings; with picks, what they chose
// marked "* " in bold two columns to the left. A game's four lines are kept on one page.
void PrintBoardBody(Printing::CPrint &print, const PrintedBoard &board);

} // namespace Corbalt::WagerCommands
