#pragma once

#include <QString>

namespace Corbalt {

// One game line as a feed or page gives it, in the source's own texts, before the line matcher
// cleans, rounds and translates it. A reader clears it before each game, so nothing of an
// earlier game (a rotation number, a price) is ever carried into the next.
struct DownloadedLine
{
    QString GameTime;
    QString GameDate;
    QString AwayTeam;
    QString HomeTeam;
    QString AwayPitcher;
    QString HomePitcher;
    QString AwayRot;
    QString HomeRot;
    QString Spread; // in the sign convention of the game's Line: exchanging the sides negates it
    QString AwayMoneyLine;
    QString HomeMoneyLine;
    QString Total;
    QString AwaySpreadVig;
    QString HomeSpreadVig;
    QString OverVig;
    QString UnderVig;

    void Clear() { *this = DownloadedLine(); }
    bool operator==(const DownloadedLine &) const = default;
};

} // namespace Corbalt
