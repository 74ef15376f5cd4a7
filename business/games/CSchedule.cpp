#include "business/games/CSchedule.h"

#include "common/CCommon.h"

namespace Corbalt {

bool CSchedule::ValidOdds(const QString &sOdds, QString &sMessage)
{
    const QString odds = sOdds.trimmed();
    if (odds.isEmpty()) {
        sMessage = QStringLiteral("Odds are required");
        return false;
    }
    const QChar slash = QLatin1Char('/');
    if (!odds.contains(slash) || odds.startsWith(slash) || odds.endsWith(slash)) {
        sMessage = QStringLiteral("Odds are invalid. Acceptable odds are: 2/1, 3/1, 5/2, etc");
        return false;
    }
    const qsizetype at = odds.indexOf(slash);
    CCommon common;
    const QString digits = QStringLiteral("[0-9]");
    if (!common.ValString(odds.left(at).trimmed(), digits) || !common.ValString(odds.mid(at + 1).trimmed(), digits)) {
        sMessage = QStringLiteral("Odds are invalid. Acceptable odds are: 2/1, 5/2, etc");
        return false;
    }
    return true;
}

} // namespace Corbalt
