// The games of a wager that are over: a clerk may enter a ticket after its game, but is asked first.

#include "business/wagerbook/CWagers.h"

#include "business/wagerbook/CWager.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/Recordset.h"

#include <cmath>

namespace Corbalt {

namespace {

const QString kFinishedSource = QStringLiteral("Finished Games");

qint32 wholeKey(double value)
{
    // Rounds first, so 1204.9999 becomes 1205. Values from 2147483647 up, negative ones and NaN
    // give 0, which callers read as no key; casting a double outside the range of qint32 would be
    // undefined.
    value = std::round(value);
    return value > 0 && value < 2147483647.0 ? static_cast<qint32>(value) : 0;
}

} // namespace

// Returns one line for each of the wager's games that already has its scores, in ScheduleID order.
// The list is empty when no pick is chosen or no such game is scored.
QStringList CWagers::FinishedGames(CWager &oWager)
{
    // Only the picks with a side or a total chosen are the wager's.
    Platform::BulkRows games(m_connection.Dialect(), {QStringLiteral("INTEGER")});
    // A side and a total picked on the same game share one ScheduleID, which is bound only once.
    QList<qint32> seen;
    for (auto &pick : oWager.Picks()) {
        if (pick->Number(QStringLiteral("MoneyLineTeamID")) == 0 && pick->Number(QStringLiteral("LineTeamID")) == 0
            && pick->Number(QStringLiteral("OverUnderID")) == 0)
            continue;
        const qint32 game = wholeKey(pick->Number(QStringLiteral("ScheduleID")));
        if (game > 0 && !seen.contains(game)) {
            seen.append(game);
            games.Add(game);
        }
    }
    if (games.IsEmpty())
        return {};
    const CField *periodField = oWager.Fields().Item(QVariant(QStringLiteral("Period")));
    // A missing or empty Period gives 0, the full game. CWagers::LoadWager stores empty text for
    // period 0, so the two agree.
    const qint32 period = periodField ? wholeKey(Conv::Val(Variant::TrimmedText(periodField->Value()))) : 0;
    // A period wager is decided by its period's score, a full-game wager by the game's.
    const QString scores = period > 0 ? QStringLiteral("P.AwayScore AS AwayScore, P.HomeScore AS HomeScore")
                                      : QStringLiteral("S.AwayScore AS AwayScore, S.HomeScore AS HomeScore");
    // The inner join also drops games that have no score row for this period, so a game can be
    // over for a first-period wager and still open for a full-game one.
    const QString periodJoin = period > 0
        ? QStringLiteral(" INNER JOIN PeriodScore P ON P.ScheduleID = S.ScheduleID AND P.Period = ?")
        : QString();
    const QString scored = period > 0 ? QStringLiteral("P") : QStringLiteral("S");
    QVariantList params;
    // Parameters bind by position: the period's placeholder sits in the join, ahead of the game
    // keys in the WHERE clause, so it must be appended first.
    if (period > 0)
        params.append(period);
    params.append(games.Parameters());
    // A game counts as finished when both scores are filled in; one with a single score is left
    // out.
    const QString sql = QStringLiteral("SELECT S.ScheduleID AS ScheduleID, A.Team AS \"Away Team\", H.Team AS \"Home Team\", ")
        + scores
        + QStringLiteral(" FROM Schedule S INNER JOIN Team A ON A.TeamID = S.AwayTeamID"
                         " INNER JOIN Team H ON H.TeamID = S.HomeTeamID")
        + periodJoin + QStringLiteral(" WHERE S.ScheduleID IN (SELECT V.column1 FROM ") + games.Source()
        + QStringLiteral(") AND ") + scored + QStringLiteral(".AwayScore IS NOT NULL AND ") + scored
        + QStringLiteral(".HomeScore IS NOT NULL ORDER BY S.ScheduleID");
    QStringList finished;
    try {
        Platform::Recordset rst;
        rst.Open(sql, m_connection, params);
        for (; !rst.IsEOF(); rst.MoveNext()) {
            // Builds text such as "Away 20 @ Home 17", with " (period 2)" added for a wager on
            // period 2.
            QString text = Variant::TrimmedText(rst.Value(QStringLiteral("Away Team"))) + QLatin1Char(' ')
                + Variant::TrimmedText(rst.Value(QStringLiteral("AwayScore"))) + QStringLiteral(" @ ")
                + Variant::TrimmedText(rst.Value(QStringLiteral("Home Team"))) + QLatin1Char(' ')
                + Variant::TrimmedText(rst.Value(QStringLiteral("HomeScore")));
            if (period > 0)
                text += QStringLiteral(" (period %1)").arg(period);
            finished.append(text);
        }
    } catch (const CorbaltError &e) {
        // Keeps the number and description, and names this check as the source.
        throw CorbaltError(e.Number(), kFinishedSource, e.Description());
    }
    return finished;
}

} // namespace Corbalt
