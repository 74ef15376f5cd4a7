#include "business/games/CSchedules.h"

#include "business/datacore/modCorbalt.h"
#include "business/reference/CSeason.h"
#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt {

CSchedules::CSchedules(QObject *parent)
    : CCollectionEvents(parent)
{
}

bool CSchedules::GetGameDates(qint32 lSeasonID)
{
    if (lSeasonID == 0)
        return false;
    try {
        modCorbalt::NewRecordset(m_rstData, m_connection);
        if (CSeason::IsPseudoSeason(lSeasonID)) {
            m_rstData.Open(QStringLiteral("SELECT DISTINCT S.GameDate FROM Schedule S "
                                          "INNER JOIN Season Sea ON Sea.SeasonID = S.SeasonID WHERE Sea.Active = ? "
                                          "ORDER BY S.GameDate NULLS FIRST"),
                           m_connection, QVariantList{1});
            return true;
        }
        CSeason season;
        season.SetActiveConnection(m_connection);
        season.GetSeasons(lSeasonID);
        const bool byWeeks = !season.rstData().IsEOF()
                             && Conv::Val(Variant::TrimmedText(season.rstData().Value(QStringLiteral("Weeks")))) == 1;
        if (byWeeks)
            m_rstData.Open(QStringLiteral("SELECT DISTINCT W.Week, W.SortOrder FROM Schedule S "
                                          "INNER JOIN Week W ON W.WeekID = S.WeekID WHERE S.SeasonID = ? "
                                          "ORDER BY W.SortOrder NULLS FIRST, W.Week NULLS FIRST"),
                           m_connection, QVariantList{lSeasonID});
        else
            m_rstData.Open(QStringLiteral("SELECT DISTINCT S.GameDate FROM Schedule S WHERE S.SeasonID = ? "
                                          "ORDER BY S.GameDate NULLS FIRST"),
                           m_connection, QVariantList{lSeasonID});
    } catch (const CorbaltError &e) {
        if (!e.Description().trimmed().isEmpty())
            m_errors.append(e.Description());
        m_rstData = Platform::Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Game Dates"), e.Description());
    }
    return true;
}

} // namespace Corbalt
