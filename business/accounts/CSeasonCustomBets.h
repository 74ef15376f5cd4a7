#pragma once

#include "business/datacore/CDataObject.h"

namespace Corbalt {

class ListBox;

// The custom bets the wager screen offers for one season or one extra entry of its season box:
// they follow the season's bet style and whether its sport takes reverses.
class CSeasonCustomBets : public CDataObject
{
    Q_OBJECT
public:
    explicit CSeasonCustomBets(QObject *parent = nullptr);

    // CustomBetID, Teams, BetTypeID, BetType, Odds, Points, Description, Sport, OUPoints, each
    // custom bet once, by the bet type's place, sport, and points and teams (teams and points
    // for round robins). Multiple straight wagers: the straight wager entry; todays games:
    // all but futures and teasers; the parlay card: parlays, reverses, if-wagers and round
    // robins; the teaser card: teasers; a futures season: the future entry; another season:
    // parlays, straight wagers, if-wagers, round robins, reverses when the season allows them,
    // and every custom bet of its sport; 0 or an unknown key: every custom bet. The box, when
    // given, is cleared and gets each Description with its CustomBetID. A failure raises
    // (source "Get Wager Bet Types").
    Platform::Recordset GetWagerCustomBet(ListBox *vBox, qint32 lSeasonID, bool bActiveOnly);
    // The name of the season's bet style; "" when it cannot be read.
    QString GetSeasonBetStyle(qint32 lSeasonID);
};

} // namespace Corbalt
