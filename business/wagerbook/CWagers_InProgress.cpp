#include "business/wagerbook/CWagers.h"

#include "business/games/CSchedules.h"
#include "business/wagerbook/CWager.h"
#include "common/CorbaltError.h"

#include <cmath>

namespace Corbalt {

namespace {

const QString kInProgressSource = QStringLiteral("Wager Contains In-Progress Games");
constexpr std::uint32_t kInProgressFailed = ObjectError(2004);
qint32 ScheduleOf(const CPick &pick)
{
    const double value = std::round(pick.Number(QStringLiteral("ScheduleID")));
    return std::abs(value) < 2147483647.0 ? static_cast<qint32>(value) : 0;
}

} // namespace

bool CWagers::WagerContainsInProgressGames(CWager *oWager, qint32 lWagerID)
{
    try {
        CWagers stored;
        stored.SetActiveConnection(m_connection);
        CSchedules schedules;
        schedules.SetActiveConnection(m_connection);
        stored.GetWagers(lWagerID, WagerSearchType::MadePicksOnly, 0, QString(), 0, 0, 0);
        CWager *wager = stored.Item(1);
        if (!wager)
            throw CorbaltError(kInProgressFailed, kInProgressSource, QStringLiteral("The wager %1 was not found.").arg(lWagerID));
        // A start that cannot be read raises, so the caller refuses rather than take the game as not begun.
        for (auto &pick : wager->Picks()) {
            if (schedules.GameInProgress(ScheduleOf(*pick)))
                return true;
        }
        if (!oWager)
            return false;
        // Of the caller's wager only the picks with a side or a total chosen.
        for (auto &pick : oWager->Picks()) {
            if (pick->Number(QStringLiteral("MoneyLineTeamID")) == 0 && pick->Number(QStringLiteral("LineTeamID")) == 0
                && pick->Number(QStringLiteral("OverUnderID")) == 0)
                continue;
            if (schedules.GameInProgress(ScheduleOf(*pick)))
                return true;
        }
        return false;
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(kInProgressFailed, kInProgressSource, e.Description());
    }
}

bool CWagers::DeleteRefusedBeforeGameStart(CWager *oWager, qint32 lWagerID, qint16 iPeriod)
{
    std::optional<PaymentBasis> stored;
    try {
        stored = StoredPaymentBasis(lWagerID);
        if (!stored)
            throw CorbaltError(kInProgressFailed, kInProgressSource, QStringLiteral("The wager %1 was not found.").arg(lWagerID));
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(kInProgressFailed, kInProgressSource, e.Description());
    }
    // A graded wager's games have been played, whatever period it is on; deleting it would take
    // its money with it.
    if (!stored->result.isEmpty() && stored->result != QLatin1String("Pending"))
        return true;
    return iPeriod <= 1 && WagerContainsInProgressGames(oWager, lWagerID);
}

} // namespace Corbalt
