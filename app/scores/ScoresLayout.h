#pragma once

#include "app/screenkit/BoardPaging.h"

#include <QString>
#include <QVariant>

// The scores screen's arithmetic apart from its widgets: the flags and scores a row takes from a
// record, the not-a-regulation-game rule, the board's scroll bar for a page and the wheel's step.
// Sizes are twips. The page links are the wager board's (ScreenKit::PageLinksOf) at 35 rows.
namespace Corbalt::Scores {

inline constexpr int kGamesRowHeight = 810;
inline constexpr int kPropositionsRowHeight = 570;
inline constexpr int kRowsPerPage = 35;
inline constexpr int kBoardGames = 0;
inline constexpr int kBoardPropositions = 1;
inline constexpr int kNoBoard = -99;

// A flag of a record as a row shows it: Null, empty, blank, "0" or 0 is 0; any other number 1.
qint16 ScoreFlag(const QVariant &value);
// A score of a record as a row shows it: "" for Null, else its text.
QString ScoreText(const QVariant &value);
// Full-game rows of a season whose list text holds "MLB" (that case exactly) offer the
// not-a-regulation-game mark; rows of a period never do.
bool AllowsNotRegGame(const QString &seasonText, qint16 period);

// The board's window and scroll bar for a page of rows: a page that fits shrinks the window to
// it and hides the bar; a taller one keeps the window and shows the bar from 290 twips under the
// frame's top, reaching to the window's bottom, over the hidden part.
struct BoardScroll
{
    int innerHeight = 0;
    int outerHeight = 0;
    bool barVisible = false;
    int barTop = 0;     // relative to the frame's top
    int barHeight = 0;
    int barMax = 0;
};
BoardScroll BoardScrollOf(int rows, int rowHeight, int outerHeight);

using ScreenKit::WheelValue;

// The status bar's prompt of a board (-99: no season chosen); its count is the boards' own.
QString DefaultPrompt(int board);
using ScreenKit::CountText;


// The score column of a game on the printed games layout: on the away line "Postponed", or the
// away score with " (NRG)" for a game not played to regulation; on the home line the home score,
// none for a postponed game. Flags read as the numbers their texts begin with.
struct PrintedGame
{
    QString awayScore;
    QString homeScore; // empty when the game was postponed
};
PrintedGame PrintedScores(const QVariant &awayScore, const QVariant &homeScore, const QVariant &postponed,
                          const QVariant &notRegGame);

} // namespace Corbalt::Scores
