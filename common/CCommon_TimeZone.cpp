// Time zones and Eastern time of the common utility class.
//
// Game times are stored in Eastern time and shown in the computer's zone. Zones are named by
// their Windows names ("Eastern Standard Time"), which the zone database maps to its own; the
// database also knows the daylight-saving rules of past years. "TimeZone.ini" in the program
// folder can fix the difference to Eastern time by hand.

#include "common/CCommon.h"

#include "common/Conversion.h"
#include "common/Variant.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

#include <cmath>
#include <optional>

namespace Corbalt {

namespace {

const QString EasternZone = QStringLiteral("Eastern Standard Time");
const QString PacificZone = QStringLiteral("Pacific Standard Time");
const QString IniSection = QStringLiteral("[TimeZone]");
const QString IniKey = QStringLiteral("EasternTimeDifference");

// The zone state of the whole program: once loaded, the target zone stays what it was at
// loading until ClearTimeZones.
struct ZoneState
{
    bool loaded = false;
    QTimeZone target; // invalid: universal time
};
ZoneState g_zones;

QString g_iniFolder;

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// A name the zone database does not know gives an invalid zone, read as universal time.
QTimeZone zoneNamed(const QString &windowsName)
{
    const QByteArray id = QTimeZone::windowsIdToDefaultIanaId(windowsName.toUtf8());
    return id.isEmpty() ? QTimeZone() : QTimeZone(id);
}

QTimeZone computerZone()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    const QTimeZone zone(id);
    return !id.isEmpty() && zone.isValid() ? zone : zoneNamed(EasternZone);
}

// Wall-clock date and time, held as UTC so that arithmetic never meets a daylight-saving change.
std::optional<QDateTime> wallClock(const QString &text)
{
    if (!Conv::IsDate(text))
        return std::nullopt;
    const QDateTime value = Conv::CDate(text);
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

// sDate plus the time (and any whole days) of sTime: the two are added as date serials.
std::optional<QDateTime> dateAndTime(const QString &sDate, const QString &sTime)
{
    const auto date = wallClock(sDate);
    const auto time = wallClock(sTime);
    if (!date || !time)
        return std::nullopt;
    return date->addDays(Conv::ZeroDate().daysTo(time->date())).addMSecs(time->time().msecsSinceStartOfDay());
}

// Short date, a blank and the long time; midnight gives the date alone.
QString generalDate(const QDateTime &wall)
{
    const QTime time = wall.time();
    return Variant::Text(QDateTime(wall.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC));
}

// The instant of a wall-clock time of a zone. A time in the hour that is skipped or repeated at
// a daylight-saving change is read as daylight-saving time, the very moment of either change
// as standard time, so a stored wall-clock time always names one instant.
QDateTime toUniversal(const QDateTime &wall, const QTimeZone &zone)
{
    if (!zone.isValid())
        return wall;
    const int before = zone.offsetFromUtc(wall.addSecs(-86400));
    const int after = zone.offsetFromUtc(wall.addSecs(86400));
    const auto fits = [&](int offset) { return zone.offsetFromUtc(wall.addSecs(-offset)) == offset; };
    const bool beforeFits = fits(before);
    const bool afterFits = fits(after);
    int offset = before;
    if (before == after || (beforeFits && !afterFits)) {
        offset = before;
    } else if (afterFits && !beforeFits) {
        offset = after;
    } else if (beforeFits && afterFits) {
        offset = zone.isDaylightTime(wall.addSecs(-after)) && !zone.isDaylightTime(wall.addSecs(-before)) ? after
                                                                                                         : before;
    } else {
        const QDateTime change = wall.addSecs(-before);
        const bool atChange = zone.offsetFromUtc(change.addSecs(-1)) == before && zone.offsetFromUtc(change) == after;
        offset = atChange ? before : after;
    }
    return wall.addSecs(-offset);
}

QDateTime toWallClock(const QDateTime &universal, const QTimeZone &zone)
{
    if (!zone.isValid())
        return universal;
    const QDateTime local = universal.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

// A signed decimal number of hours that is a whole number of minutes, within a day.
bool validHourDifference(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return false;
    const double hours = text.toDouble();
    const double minutes = hours * 60;
    return std::fabs(hours) <= 24 && std::fabs(minutes - std::round(minutes)) < 1e-9;
}

} // namespace

QString CCommon::TimeZoneINIFile()
{
    return QDir(g_iniFolder.isEmpty() ? programFolder() : g_iniFolder).filePath(QStringLiteral("TimeZone.ini"));
}

void CCommon::SetTimeZoneINIFolder(const QString &folder)
{
    g_iniFolder = folder;
}

void CCommon::ClearTimeZones()
{
    g_zones = ZoneState();
}

bool CCommon::TimeZoneINIExists()
{
    return FileExists(TimeZoneINIFile());
}

QString CCommon::ConvertTimeZone(const QString &sDate, const QString &sTime, const QString &sFromTimeZone,
                                 const QString &sToTimeZone)
{
    if (IsEmpty(sDate) || IsEmpty(sTime) || IsEmpty(sFromTimeZone))
        return QString();
    const QString unchanged = sDate + QLatin1Char(' ') + sTime;

    if (TimeZoneINIExists()) {
        try {
            double hours = 0;
            bool byZones = false; // an empty difference: the zone database converts
            if (sToTimeZone.isEmpty() && sFromTimeZone == EasternZone) {
                const QString difference = Conv::Trim(ReadINI(TimeZoneINIFile(), IniSection, IniKey));
                byZones = difference.isEmpty();
                hours = Conv::Val(difference);
            }
            if (sToTimeZone == EasternZone && sFromTimeZone == PacificZone)
                hours = 3;
            if (!byZones) {
                const auto wall = dateAndTime(sDate, sTime);
                if (!wall)
                    return unchanged;
                return generalDate(wall->addSecs(60LL * Conv::CLng(hours * 60)));
            }
        } catch (...) {
            return unchanged;
        }
    }

    if (!g_zones.loaded) {
        if (!zoneNamed(EasternZone).isValid())
            return unchanged; // no zone database on this computer
        g_zones.loaded = true;
        g_zones.target = sToTimeZone.isEmpty() ? computerZone() : zoneNamed(sToTimeZone);
    }

    try {
        const auto wall = dateAndTime(sDate, sTime);
        if (!wall)
            return unchanged;
        return generalDate(toWallClock(toUniversal(*wall, zoneNamed(sFromTimeZone)), g_zones.target));
    } catch (...) {
        return unchanged;
    }
}

// Only a number of hours is written: anything else would turn every later conversion into
// "no shift". An empty (or blank) difference removes the file.
bool CCommon::SaveTimeZoneINI(const QString &sHourDiff)
{
    const QString difference = Conv::Trim(sHourDiff);
    if (!difference.isEmpty() && !validHourDifference(difference))
        return false;
    const QString path = TimeZoneINIFile();
    if (difference.isEmpty())
        return !FileExists(path) || FileDelete(path);
    // Written aside and put in place whole: a save that fails keeps the difference there was.
    // The explicit flush matters: commit() does not see a write that fails in its own flush.
    const QByteArray text =
        (IniSection + QStringLiteral("\r\n") + IniKey + QLatin1Char('=') + difference + QStringLiteral("\r\n")).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
        return false;
    return file.commit();
}

QString CCommon::ReadTimeZoneINI()
{
    try {
        return ReadINI(TimeZoneINIFile(), IniSection, IniKey);
    } catch (...) {
        return QString();
    }
}

} // namespace Corbalt
