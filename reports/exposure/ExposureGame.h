#pragma once

// What the two exposure layouts share: the run's state, the record of one game and period read
// from its block of rows, and the display texts of spreads and money lines.

#include "platform/recordset/Recordset.h"

#include <QString>

namespace Corbalt::Reports::Exposure {

// One game and period, every field as the rows give it (texts), the exposures beside their pick
// counts.
struct ExposureGame
{
    QString GameDateTime; // the date, a blank, the time; an Eastern time in the computer's zone
    QString AwayTeam, HomeTeam; // with "(1H) " or "(2H) " in front for a half
    QString AwayScore, HomeScore; // the home score ends in " PPD" for a postponed game
    QString MoneyLineAway, AwayMoneyExposure, AwayMoneyPicks;
    QString MoneyLineHome, HomeMoneyExposure, HomeMoneyPicks;
    QString MoneyLineTie, TieExposure, TiePicks;
    bool AllowTies = false;
    QString Spread, AwaySpreadExposure, AwaySpreadPicks, HomeSpreadExposure, HomeSpreadPicks;
    QString Total, OverExposure, OverPicks, UnderExposure, UnderPicks;
};

struct ExposureRun
{
    qint32 RowCounter = 1;
    qint32 BoxTopRow = 4;
    qint16 ColumnCount = 0;
    QString LastSeason;
    ExposureGame Game;
};

// Puts the run back to its start: row 1, no season written.
void InitExposureReport(ExposureRun &run);

// Reads the block of rows of one game and period that begins at the current row into run.Game.
// Leaves the rows on the block's last row, or at their end after the last block. A failure while
// reading (a missing column) stops quietly: the game keeps what was read and the rows stay
// where it happened.
void LoadExposureGame(ExposureRun &run, Platform::Recordset &rows);

// The spread shown for one team from the home team's number: side 1 the away team (the sign
// turned over), side 0 the home team; "OFF" and texts without a number as stored, trimmed.
QString ExposureLineText(const QString &sLine, int iSide);
// A money line with "$" after its sign ("-$110"); "OFF" and "EVEN" in capitals; "" for no number.
QString ExposureMoneyLineText(const QString &sMoneyLine);

// A column of the current row as text; Null as "".
QString ColumnText(const Platform::Recordset &rows, const QString &column);

} // namespace Corbalt::Reports::Exposure
