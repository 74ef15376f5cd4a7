/*
 * Supplies the common ground of the web downloads: it turns a sport, period, week and date into
 * site rows and a finished address, gathers errors and log entries, and runs the site and
 * translation refreshes as separate objects. Order matters: the connection must be set before the
 * sport, because SetSportID queries through it, and week, season year and game date before SetURL,
 * which expands the template at once. The sport id drives the site queries, while the sport's kind
 * decides whether a site refresh runs. Looking up a sport or a download kind falls back to 0 on
 * failure, whereas the site queries raise.
 */
#include "business/weblines/CWebFrame.h"

#include "business/datacore/CCorbalt.h"
#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/CSport.h"
#include "business/weblines/CWebDownloadSites.h"
#include "business/weblines/CWebTranslations.h"
#include "business/weblines/WebDownloadShared.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"

#include <cmath>
#include <exception>

namespace Corbalt {

using WebDownload::TextOf;

const QString CWebFrame::kNotConnected = QStringLiteral("You are not connected to the internet");
const QString CWebFrame::kTimedOutText = QStringLiteral("Internet request timed-out. Please try again.");
const QString CWebFrame::kUserCancelled = QStringLiteral("User cancelled download");

namespace {

// Databases differ on where NULL sorts, so the CASE settles it: rows without a sort order come
// first. Orders 2, NULL, 1 are visited as NULL, 1, 2, and WebID decides between equal ones.
// COALESCE lets a row with a NULL period count as period 0.
const QString kSitesQuery = QStringLiteral(
    "SELECT W.WebID, W.SiteName, W.URL FROM Web W "
    "WHERE W.SportID = ? AND W.DownloadID = ? AND COALESCE(W.Period, 0) = ? "
    "ORDER BY CASE WHEN W.SortOrder IS NULL THEN 0 ELSE 1 END, W.SortOrder, W.WebID");

// Split into parts so that QuerySites can leave out the period condition. The blank at the end of
// this part and of the period part keeps the joined SQL valid, and the placeholders must stay in
// the order sport, download kind, period, since the values are bound by position.
const QString kSiteRowsQuery = QStringLiteral(
    "SELECT W.WebID, W.SiteName, W.URL, W.Period, W.SortOrder FROM Web W "
    "WHERE W.SportID = ? AND W.DownloadID = ? ");
const QString kSiteRowsPeriod = QStringLiteral("AND COALESCE(W.Period, 0) = ? ");
const QString kSiteRowsOrder =
    QStringLiteral("ORDER BY CASE WHEN W.SortOrder IS NULL THEN 0 ELSE 1 END, W.SortOrder, W.WebID");

} // namespace

CWebFrame::CWebFrame(QObject *parent)
    : QObject(parent)
    , m_writeRight(WriteGuard::kMaintenanceRights)
{
}

QStringList CWebFrame::Errors() const
{
    QStringList list;
    for (const QString &message : m_errors)
        list.push_back(message);
    return list;
}

void CWebFrame::SetErrors(const QStringList &errors)
{
    m_errors = KeyedCollection<QString>();
    for (const QString &message : errors)
        m_errors.Add(message, message);
}

SportType CWebFrame::SportTypeOf(const QString &sportName)
{
    // Built once, on the first call. Both NFL names lead to the same kind, so pre-season downloads
    // expect the same feed prefix as the regular season.
    static const QList<std::pair<QString, SportType>> kinds = {
        {QStringLiteral("NFL Football"), SportType::NFL},   {QStringLiteral("NFL Pre-Season"), SportType::NFL},
        {QStringLiteral("NCAA Football"), SportType::CFB},  {QStringLiteral("NBA Basketball"), SportType::NBA},
        {QStringLiteral("NCAA Basketball"), SportType::CBB}, {QStringLiteral("MLB Baseball"), SportType::MLB},
        {QStringLiteral("NHL Hockey"), SportType::NHL},     {QStringLiteral("MLS Soccer"), SportType::MLS},
        {QStringLiteral("WNBA Basketball"), SportType::WNBA},
    };
    for (const auto &[name, kind] : kinds) {
        if (name == sportName)
            return kind;
    }
    return SportType(0);
}

// The id is kept even when the sport cannot be read, so afterwards SportID may be set while Sport
// is 0. GetWebSites and QuerySites go by the id, UpdateDownloadSites by the kind.
void CWebFrame::SetSportID(qint32 id)
{
    m_sportID = id;
    try {
        CSport sport;
        sport.SetActiveConnection(m_connection);
        // 0 and -1 stand for the list and a new row there, not for a sport.
        if (id <= 0 || !sport.GetSports(id) || sport.rstData().RecordCount() == 0) {
            m_sport = SportType(0);
            return;
        }
        m_sport = SportTypeOf(TextOf(sport.rstData().Value(QStringLiteral("Sport"))).trimmed());
        // Hands the same row to the derived class, sparing it a second query. An exception thrown
        // there lands in the catch below and drops the kind as well.
        ReadSport(sport.rstData());
    } catch (const std::exception &) {
        // The let reports nothing: a sport it cannot read has no kind.
        m_sport = SportType(0);
    }
}

QString CWebFrame::ExpandAddress(const QString &address, const QString &week, const QString &seasonYear,
                                 const QString &gameDate)
{
    QString result = address;
    if (!week.isEmpty()) {
        // Upper-casing first lets "Week 5" and "week 5" both come down to "5"; a bare "5" passes
        // unchanged.
        const QString w = week.toUpper().remove(QStringLiteral("WEEK "));
        if (result.contains(QStringLiteral("{{ww}}"))) {
            // Adding 100 and keeping the last two digits pads the week: 5 gives 105 and "05", 12
            // gives 112 and "12".
            const qint64 number = static_cast<qint64>(std::trunc(Conv::Val(w))) + 100;
            result.replace(QStringLiteral("{{ww}}"), QString::number(number).right(2));
        } else if (result.contains(QStringLiteral("{{w}}"))) {
            result.replace(QStringLiteral("{{w}}"), w);
        }
        if (result.contains(QStringLiteral("{{yyyy}}")))
            result.replace(QStringLiteral("{{yyyy}}"), seasonYear);
        return result;
    }
    const qsizetype start = result.indexOf(QStringLiteral("{{"));
    if (start < 0)
        return result.trimmed();
    // A missing "}}" gives -1, which the check below catches together with a "}}" standing before
    // the "{{".
    const qsizetype end = result.indexOf(QStringLiteral("}}"));
    // A template whose first "}}" does not close the first "{{" has nothing to expand.
    if (end < start + 2)
        return result.trimmed();
    // In "a/{{mm}}/b" start is 2 and end is 6, so two characters from position 4 are taken: "mm".
    // The replacement then fills every repeat of that same placeholder, while one with another
    // format stays as it is.
    const QString format = result.mid(start + 2, end - start - 2);
    result.replace(QStringLiteral("{{") + format + QStringLiteral("}}"), Conv::Format(gameDate, format));
    return result.trimmed();
}

void CWebFrame::SetURL(const QString &address)
{
    m_url = ExpandAddress(address, m_week, m_seasonYear, m_gameDate);
}

// DownloadName, supplied by the derived class, gives the text to look for; it is compared with
// case. The id is taken by position, so it has to remain the first column of the Download list.
qint32 CWebFrame::GetDownloadID(DownloadType kind)
{
    const QString name = DownloadName(kind);
    try {
        CCorbalt lookups;
        lookups.SetActiveConnection(m_connection);
        Platform::Recordset list = lookups.GetData(GetDataType::Download);
        for (list.MoveFirst(); !list.IsEOF(); list.MoveNext()) {
            if (TextOf(list.Value(QStringLiteral("Download"))).trimmed() == name)
                return Conv::CLng(list.Field(0).Value());
        }
    } catch (const std::exception &) {
        // A list that cannot be read knows no kind.
    }
    return 0;
}

Platform::Recordset CWebFrame::GetWebSites(DownloadType kind, int iPeriod)
{
    Platform::Recordset sites;
    if (m_sportID == 0)
        return sites;
    const qint32 downloadID = GetDownloadID(kind);
    // A period of -1 becomes 0 and so selects the full-game rows, including those with a NULL
    // period. QuerySites differs: there the absence of a period means all periods.
    const int period = iPeriod < 1 ? 0 : iPeriod;
    try {
        modCorbalt::NewRecordset(sites, m_connection);
        sites.Open(kSitesQuery, m_connection, QVariantList{m_sportID, downloadID, period});
    } catch (const CorbaltError &e) {
        // Whatever layer failed, callers see one error number and one source; the original
        // description is carried along as the text.
        throw CorbaltError(kGetSitesFailed, QStringLiteral("Get Sites"), e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kGetSitesFailed, QStringLiteral("Get Sites"), QString::fromUtf8(e.what()));
    }
    return sites;
}

Platform::Recordset CWebFrame::QuerySites(qint32 downloadID, std::optional<int> period)
{
    Platform::Recordset sites;
    QVariantList values{m_sportID, downloadID};
    QString sql = kSiteRowsQuery;
    if (period) {
        sql += kSiteRowsPeriod;
        values.push_back(*period);
    }
    sql += kSiteRowsOrder;
    try {
        modCorbalt::NewRecordset(sites, m_connection);
        sites.Open(sql, m_connection, values);
    } catch (const CorbaltError &e) {
        throw CorbaltError(kGetSitesFailed, QStringLiteral("Get Sites"), e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kGetSitesFailed, QStringLiteral("Get Sites"), QString::fromUtf8(e.what()));
    }
    return sites;
}

void CWebFrame::AddError(const QString &sMessage)
{
    // The message serves as its own key, so the first spelling is the one kept and a later one
    // differing only in case is dropped.
    if (sMessage.trimmed().isEmpty() || m_errors.HasKey(sMessage))
        return;
    m_errors.Add(sMessage, sMessage);
}

void CWebFrame::ReportProgress(const QString &message)
{
    if (m_silent)
        Q_EMIT DownloadProgress(message);
}

void CWebFrame::AddLog(const QString &entry)
{
    m_log.push_back(entry);
    Q_EMIT DownloadLog(entry);
}

bool CWebFrame::UpdateDownloadSites(DownloadType kind)
{
    // These are the sports for which MakerFeedPrefix has a prefix; a sport added to one switch
    // belongs in the other too. For the rest the method returns before any progress text or
    // download.
    switch (m_sport) {
    case SportType::NFL:
    case SportType::CFB:
    case SportType::NBA:
    case SportType::CBB:
    case SportType::MLB:
    case SportType::NHL:
    case SportType::WNBA:
        break;
    default:
        return false;
    }
    ReportProgress(QStringLiteral("Downloading Site Updates"));
    CWebDownloadSites sites;
    bool ran = true;
    try {
        // The refresh is a separate object with its own state, so connection, write right and
        // silent mode must be passed on before it runs. The result of GetDownloadSites is not
        // used: ran turns false only when something throws.
        sites.SetActiveConnection(m_connection);
        sites.SetWriteRight(m_writeRight);
        sites.SetSilent(m_silent);
        sites.GetDownloadSites(m_sportID, kind);
    } catch (const std::exception &) {
        ran = false; // the download goes on with the sites it has
    }
    // Copied after the catch, so entries logged before a failure still arrive. AddLog also
    // announces each one through this object's DownloadLog signal, which is the one a listener of
    // this download is connected to.
    for (const QString &entry : sites.Log())
        AddLog(entry);
    return ran;
}

bool CWebFrame::UpdateTranslations(bool announce)
{
    // The flag governs just the progress text; the refresh runs either way, and unlike the site
    // refresh it is not limited by the sport's kind here.
    if (announce)
        ReportProgress(QStringLiteral("Downloading Translations"));
    CWebTranslations translations;
    bool ran = true;
    try {
        translations.SetActiveConnection(m_connection);
        translations.SetWriteRight(m_writeRight);
        translations.SetSilent(m_silent);
        translations.GetTranslations(m_sportID);
    } catch (const std::exception &) {
        ran = false; // the download goes on with the translations it has
    }
    for (const QString &entry : translations.Log())
        AddLog(entry);
    return ran;
}

QString CWebFrame::MakerFeedPrefix(SportType sport)
{
    // Callers append the feed's own suffix, as CWebLines does to get "NFL_Lines" for the root
    // element's name.
    switch (sport) {
    case SportType::NFL:
        return QStringLiteral("NFL");
    case SportType::CFB:
        return QStringLiteral("CFB");
    case SportType::NBA:
        return QStringLiteral("NBA");
    case SportType::CBB:
        return QStringLiteral("CBB");
    case SportType::MLB:
        return QStringLiteral("MLB");
    case SportType::NHL:
        return QStringLiteral("NHL");
    case SportType::WNBA:
        return QStringLiteral("WNBA");
    default:
        return QString();
    }
}

} // namespace Corbalt
