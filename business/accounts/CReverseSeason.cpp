/*
 * Decides whether reverses may be offered for a season by following the season to its sport and
 * its bet style, then comparing the style's name with the offered styles. Any step can end the
 * search with false: no season row, a sport whose Reverse is not 1, no style row, or no offered
 * style that fits. The call runs GetReverseBetStyles on this object, so it replaces what
 * rstBetStyles held.
 */
#include "business/accounts/CReverse.h"

#include "business/datacore/CCorbalt.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt {

bool CReverse::ReverseAllowed(qint32 lSeasonID)
{
    // The extra entries of the season box are no season of their own.
    if (lSeasonID <= 0)
        return false;
    try {
        const Platform::Connection &connection = ActiveConnection();
        CSeason season;
        season.SetActiveConnection(connection);
        season.GetSeasons(lSeasonID);
        if (season.rstData().IsEOF())
            return false;
        const qint32 sportID = Conv::CLng(Conv::Val(Variant::TrimmedText(season.rstData().Value(QStringLiteral("SportID")))));
        const qint32 betStyleID =
            Conv::CLng(Conv::Val(Variant::TrimmedText(season.rstData().Value(QStringLiteral("BetStyleID")))));
        if (sportID <= 0)
            return false;

        CSport sport;
        sport.SetActiveConnection(connection);
        sport.GetSports(sportID);
        if (sport.rstData().IsEOF()
            || Conv::Val(Variant::TrimmedText(sport.rstData().Value(QStringLiteral("Reverse")))) != 1)
            return false;

        CCorbalt lookup;
        lookup.SetActiveConnection(connection);
        Platform::Recordset style = lookup.GetData(BetStyle, nullptr, betStyleID);
        if (style.IsEOF())
            return false;
        const QString styleName = Variant::Text(style.Value(QStringLiteral("BetStyle")));

        // A failure in here still ends as false, but by then GetReverseBetStyles has added its
        // message to this object's errors.
        GetReverseBetStyles();
        Platform::Recordset &offered = rstBetStyles();
        for (offered.MoveFirst(); !offered.IsEOF(); offered.MoveNext()) {
            const QString desc = Variant::Text(offered.Value(QStringLiteral("SetupDesc")));
            // Spread and total settings both fit season styles whose name contains "Point Spread";
            // the money line setting below fits those containing "Money Line". Case matters in
            // these tests.
            if ((desc == QLatin1String("Point Spread") || desc == QLatin1String("Total Points (O/U)"))
                && styleName.contains(QLatin1String("Point Spread")))
                return true;
            if (desc == QLatin1String("Money Line") && styleName.contains(QLatin1String("Money Line")))
                return true;
        }
    } catch (const CorbaltError &) {
        // Reverses are not offered where the season cannot be told.
    }
    return false;
}

} // namespace Corbalt
