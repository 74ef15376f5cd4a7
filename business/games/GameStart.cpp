/*
 * Decides whether a game has started by comparing its start, moved later by a configured delay,
 * with one stored reading of the server's time. Read fills the delay, that reading and the
 * server's zone from a connection; Started then works from those three and its arguments. Games
 * asked of the same rule are therefore measured against the same moment.
 */
#include "business/games/GameStart.h"

#include "business/datacore/CAppConfig.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CSchedule.h"
#include "common/Clock.h"
#include "common/Conversion.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"

namespace Corbalt {

using namespace Platform;

GameStartRule GameStartRule::Read(const Connection &connection)
{
    GameStartRule rule;
    CAppConfig settings;
    settings.SetActiveConnection(connection);
    rule.m_delayMinutes = static_cast<qint64>(
        Conv::Val(settings.GetValue(QStringLiteral("AutoInactivateDelayMin"), QStringLiteral("0"))));
    const QDateTime serverNow = modCorbalt::GetServerDate(connection);

    // The server's wall clock is read in the server's zone: the book's own computer for the
    // embedded file, the server's setting on a network server.
    rule.m_serverZone = Clock::IsFixed() ? serverNow.timeZone() : QTimeZone::systemTimeZone();
    const SqlDialect &dialect = connection.Dialect();
    if (!Clock::IsFixed() && dialect.ServerSuppliesTimeZone()) {
        const QString zone = Variant::TrimmedText(Command(connection).ExecuteScalar(dialect.ServerTimeZoneStatement()));
        const QTimeZone named(zone.toUtf8());
        // A zone name Qt does not know leaves the system zone chosen above.
        if (named.isValid())
            rule.m_serverZone = named;
    }
    // The date and time parts are kept and only labelled with the zone, not converted: 14:00 from
    // the server stays 14:00 there.
    rule.m_now = Clock::IsFixed() ? serverNow : QDateTime(serverNow.date(), serverNow.time(), rule.m_serverZone);
    return rule;
}

bool GameStartRule::Started(const QVariant &gameDate, const QString &gameTime) const
{
    QDate date;
    if (gameDate.typeId() == QMetaType::QDate)
        date = gameDate.toDate();
    else if (gameDate.typeId() == QMetaType::QDateTime)
        date = gameDate.toDateTime().date();
    else
        date = GameDateOf(Variant::Text(gameDate));
    if (!date.isValid())
        return false;

    const QString timeText = gameTime.trimmed().isEmpty() ? EmptyTime() : gameTime;
    bool eastern = false;
    QTime time = GameTimeOf(timeText, &eastern);
    QTimeZone zone = m_serverZone;
    if (!time.isValid()) {
        time = QTime(23, 59); // "TBA" and the like: the last minute of the day, local time
    } else if (eastern) {
        zone = QTimeZone("America/New_York");
        if (!zone.isValid())
            return false;
    }
    const QDateTime start(date, time, zone);
    // QDateTime compares moments, so the two sides may be in different zones. The test is strict:
    // a 13:00 game with a delay of 10 has not started at 13:10:00 but has at 13:10:01.
    return start.addSecs(m_delayMinutes * 60) < m_now;
}

} // namespace Corbalt
