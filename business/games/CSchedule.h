#pragma once

#include <QString>

namespace Corbalt {

// A game of a season's schedule. For now only the check of fractional odds that the custom bets
// share with futures; the game record itself joins it with the schedules.
class CSchedule
{
public:
    // Fractional odds "2/1", "5/2": digits on both sides of the first "/". On failure the
    // message is set and false returned; on success the message is left as it was.
    static bool ValidOdds(const QString &sOdds, QString &sMessage);
};

} // namespace Corbalt
