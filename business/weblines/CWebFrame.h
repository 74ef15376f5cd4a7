#pragma once

#include "business/datacore/CEnum.h"
#include "common/CorbaltError.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"
#include "platform/recordset/Recordset.h"

#include <QObject>
#include <QStringList>

#include <optional>

namespace Corbalt {

// What every web download class shares: its properties, the sport and address lets, the site
// query over table Web, the download-kind lookup, the error list, silent mode and the progress
// event. A class adds its Get method, its own events and where it differs.
class CWebFrame : public QObject
{
    Q_OBJECT
public:
    // The site query's failure (object error 2001, source "Get Sites").
    static constexpr std::uint32_t kGetSitesFailed = ObjectError(2001);

    static const QString kNotConnected;  // "You are not connected to the internet"
    static const QString kTimedOutText;  // "Internet request timed-out. Please try again."
    static const QString kUserCancelled; // "User cancelled download"

    explicit CWebFrame(QObject *parent = nullptr);

    const Platform::Connection &ActiveConnection() const { return m_connection; }
    virtual void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }

    // The messages in the order of their first occurrence, each once.
    QStringList Errors() const;
    void SetErrors(const QStringList &errors);

    // What the download changed or refused in the database, in order (a team or translation
    // created, an address refused); emptied at the start of each download. Each entry is also
    // announced by DownloadLog.
    const QStringList &Log() const { return m_log; }

    qint32 SeasonID() const { return m_seasonID; }
    void SetSeasonID(qint32 id) { m_seasonID = id; }
    bool Silent() const { return m_silent; }
    void SetSilent(bool silent) { m_silent = silent; }
    qint32 SportID() const { return m_sportID; }
    // Keeps the id and reads the sport's kind from its name; a sport that cannot be read is 0.
    void SetSportID(qint32 id);
    SportType Sport() const { return m_sport; }
    void SetSport(SportType sport) { m_sport = sport; }
    const QString &URL() const { return m_url; }
    // Expands the address template with Week, SeasonYear and GameDate as they are now.
    virtual void SetURL(const QString &address);
    const QString &SiteName() const { return m_siteName; }
    void SetSiteName(const QString &name) { m_siteName = name.trimmed(); }
    const QString &GameDate() const { return m_gameDate; }
    void SetGameDate(const QString &date) { m_gameDate = date.trimmed(); }
    const QString &Week() const { return m_week; }
    void SetWeek(const QString &week) { m_week = week.trimmed(); }
    const QString &SeasonYear() const { return m_seasonYear; }
    void SetSeasonYear(const QString &year) { m_seasonYear = year.trimmed(); }
    qint16 Period() const { return m_period; }
    void SetPeriod(qint16 period) { m_period = period; }
    // The functions ("A*B") the download's writes stand on, read again inside each of them: those
    // the screen that starts it checks (the lines, the scores, the schedule's maintenance). The
    // refreshes of the site list and the translations it runs write under the same. Maintenance
    // unless a class or its caller names another.
    const QString &WriteRight() const { return m_writeRight; }
    void SetWriteRight(const QString &functions) { m_writeRight = functions; }

    // The kind of a sport by its name, compared exactly; 0 for any other name.
    static SportType SportTypeOf(const QString &sportName);
    // The address template with its placeholders replaced: with a week "{{ww}}" (two digits),
    // else "{{w}}", and "{{yyyy}}" the season year, untrimmed; without one the first "{{fmt}}" as
    // the game date in that format, trimmed.
    static QString ExpandAddress(const QString &address, const QString &week, const QString &seasonYear,
                                 const QString &gameDate);

Q_SIGNALS:
    // The download ended without full success; the messages are in Errors.
    void DownloadErrors();
    // A progress text, only in silent mode, where it takes the windows' place.
    void DownloadProgress(const QString &Message);
    // One entry of the download's log, as it is written.
    void DownloadLog(const QString &Message);

protected:
    // The root element's prefix of the maker's feeds for a sport ("" for a sport they do not serve).
    static QString MakerFeedPrefix(SportType sport);
    // The sites of a kind for the sport and period (below 1 is the full game), in their order:
    // WebID, SiteName, URL. SportID 0 gives an unopened recordset.
    Platform::Recordset GetWebSites(DownloadType kind, int iPeriod);
    // The sites of a download kind id for the sport, in their order: WebID, SiteName, URL, Period,
    // SortOrder, updatable. A period selects the rows of that period (NULL reads as 0); none
    // selects every period. Failures are raised as the site query's (2001, "Get Sites").
    Platform::Recordset QuerySites(qint32 downloadID, std::optional<int> period);
    // The id of a download kind from the Download list; 0 when the class has no name for the
    // kind, the list has no such name, or the list cannot be read.
    qint32 GetDownloadID(DownloadType kind);
    // The name of a kind in the Download list that this class downloads; "" for others.
    virtual QString DownloadName(DownloadType kind) const = 0;
    // Reads what the class takes from the sport's row beyond its kind.
    virtual void ReadSport(const Platform::Recordset &sport) { Q_UNUSED(sport) }

    // Adds a message once (keys compare without case); blank messages never.
    void AddError(const QString &sMessage);
    void ClearErrors() { m_errors = KeyedCollection<QString>(); }
    // The progress event in silent mode.
    void ReportProgress(const QString &message);
    void AddLog(const QString &entry);
    // Keeps an address as given, for the classes whose addresses have no placeholders.
    void StoreURL(const QString &address) { m_url = address; }
    void ClearLog() { m_log.clear(); }

    // The refreshes the lines, scores and schedule downloads run before their walk: the sport's
    // site list of the kind, and the sport's team-name translations, each from the maker's list.
    // Their own errors are not looked at; what they wrote joins this download's log. False when
    // the refresh did not run or failed.
    bool UpdateDownloadSites(DownloadType kind);
    bool UpdateTranslations(bool announce);

private:
    Platform::Connection m_connection; // not owned: the program's one connection
    KeyedCollection<QString> m_errors;
    QStringList m_log;
    qint32 m_seasonID = 0;
    bool m_silent = false;
    qint32 m_sportID = 0;
    SportType m_sport = SportType(0);
    QString m_url;
    QString m_siteName;
    QString m_gameDate;
    QString m_week;
    QString m_seasonYear;
    qint16 m_period = 0;
    QString m_writeRight;
};

} // namespace Corbalt
