/*
 * Downloads a season's game schedule, or the dates that have games, from the web sites listed in
 * the database. GetSchedule clears the last run, checks its inputs and passes the site list to
 * WalkSites, which fetches each site through the shared frmWeb window. ReadSite then picks a
 * reader by site name and sport. AddGameDate and AddGameAdded collect the finds, and Finish turns
 * the counts of finds and errors into one result and signal. Week, season year and game date must
 * be set before SetURL, because it writes them into the address at once.
 */
#include "business/webscores/CWebSchedule.h"

#include "business/datacore/modCorbalt.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedule.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/reference/CTeam.h"
#include "business/reference/CTeamTranslate.h"
#include "business/weblines/WebDownloadShared.h"
#include "business/weblines/frmStatus.h"
#include "business/weblines/frmWeb.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <QRegularExpression>

#include <cmath>
#include <exception>

namespace Corbalt {

using WebDownload::UnloadWindows;

namespace {

// Sites without a sort order come first, then the others in ascending order, with WebID settling
// ties. Orders 2, NULL and 1 are therefore visited as NULL, 1, 2.
const QString kScheduleSitesQuery = QStringLiteral(
    "SELECT W.WebID, W.SiteName, W.URL, W.SortOrder FROM Web W "
    "WHERE (W.SportID = ? OR W.SportID = ?) AND W.DownloadID = ? "
    "ORDER BY CASE WHEN W.SortOrder IS NULL THEN 0 ELSE 1 END, W.SortOrder, W.WebID");
// Sites of this sport stand for every sport.
constexpr qint32 kEverySport = -99;

// These are compared with the site name in upper case, so they must be written in capitals to
// match.
const QString kMakerSite = QStringLiteral("QZV SYSTEMS XML");
const QString kDonbestSite = QStringLiteral("DONBEST XML");
const QString kEspnSite = QStringLiteral("ESPN");
const QString kStandardSite = QStringLiteral("STANDARD");

} // namespace

CWebSchedule::CWebSchedule(QObject *parent)
    : CWebFrame(parent),
      m_translator(std::make_unique<CTeamTranslate>()),
      m_schedules(std::make_unique<CSchedules>()),
      m_schedule(std::make_unique<CSchedule>()),
      m_lines(std::make_unique<CLinesOdds>()),
      m_team(std::make_unique<CTeam>())
{
}

CWebSchedule::~CWebSchedule() = default;

// Passes the connection on to the helper objects as well, so that they work on the same database
// as this class. The old mark is dropped before the new one is read, so a failed read cannot leave
// it behind.
void CWebSchedule::SetActiveConnection(const Platform::Connection &connection)
{
    CWebFrame::SetActiveConnection(connection);
    m_translator->SetActiveConnection(connection);
    m_team->SetActiveConnection(connection);
    m_schedules->SetActiveConnection(connection);
    m_lines->SetActiveConnection(connection);
    m_schedule->SetActiveConnection(connection);
    // A run with no screen: the games it adds stand on the book as it is set on the connection
    // (a download does so as it begins). A mark that cannot be read is none: the write refuses.
    m_readMark.reset();
    try {
        if (connection.IsOpen())
            m_readMark = WriteGuard::ReadMark(connection);
    } catch (const CorbaltError &) {
    }
}

QString CWebSchedule::DownloadName(DownloadType kind) const
{
    if (kind == DownloadType::Schedule)
        return QStringLiteral("Schedule");
    if (kind == DownloadType::ArchivedSchedule)
        return QStringLiteral("Archive");
    return QString();
}

// Keeps the sport's name with hyphens for spaces, so "College Football" becomes
// "College-Football".
void CWebSchedule::ReadSport(const Platform::Recordset &sport)
{
    m_sportName = Variant::TrimmedText(sport.Value(QStringLiteral("Sport")));
    m_sportName.replace(QLatin1Char(' '), QLatin1Char('-'));
}

// The base class holds the date as text: May 7, 2009 is stored as "5/7/2009", and an invalid date
// as empty text.
void CWebSchedule::SetGameDate(const QDate &date)
{
    CWebFrame::SetGameDate(date.isValid() ? date.toString(QStringLiteral("M/d/yyyy")) : QString());
}

QDate CWebSchedule::GameDay() const { return GameDateOf(GameDate()); }

QString CWebSchedule::GameDateText() const
{
    const QDate day = GameDay();
    return day.isValid() ? day.toString(QStringLiteral("M/d/yyyy")) : GameDate();
}

// Looks up the week's ID by name, ignoring case. The ID is reset first, so an empty or unknown
// week leaves 0, which GetSchedule refuses for a schedule whose season has weeks. An ID given
// through SetWeekID must be set after this call, or it is lost.
void CWebSchedule::SetWeek(const QString &week)
{
    CWebFrame::SetWeek(week);
    m_weekID = 0;
    if (Week().isEmpty())
        return;
    try {
        Platform::Recordset rst;
        modCorbalt::NewRecordset(rst, ActiveConnection());
        rst.Open(QStringLiteral("SELECT W.WeekID FROM Week W WHERE lower(trim(W.Week)) = lower(?) ORDER BY W.WeekID"),
                 ActiveConnection(), QVariantList{Week()});
        if (!rst.IsEOF())
            m_weekID = static_cast<qint32>(Conv::Val(Variant::TrimmedText(rst.Field(0).Value())));
    } catch (const std::exception &) {
        m_weekID = 0; // a week that cannot be looked up is unknown
    }
}

void CWebSchedule::SetWeekID(const QString &id)
{
    m_weekID = static_cast<qint32>(std::trunc(Conv::Val(id.trimmed())));
}

// Fills the placeholders of a site address. With a week set, one kind of week placeholder is
// replaced, tried in the order {{ww}}, {{w}}, {{w+n}} or {{w-n}}, and then {{yyyy}}. For "Week 3"
// these give 03, 3 and, with {{w+1}}, 4. Without a week, the text inside the first pair of braces
// is the format for the game date.
QString CWebSchedule::ExpandScheduleAddress(const QString &address, const QString &week, const QString &seasonYear,
                                            const QString &gameDate)
{
    QString result = address;
    if (!week.isEmpty()) {
        const QString w = week.toUpper().remove(QStringLiteral("WEEK "));
        const qint64 number = static_cast<qint64>(std::trunc(Conv::Val(w)));
        static const QRegularExpression shifted(QStringLiteral("\\{\\{w([+-])(\\d)\\}\\}"));
        const QRegularExpressionMatch shift = shifted.match(result);
        if (result.contains(QStringLiteral("{{ww}}"))) {
            // Adding 100 keeps the leading zero: week 3 gives 103, whose last two digits are 03.
            result.replace(QStringLiteral("{{ww}}"), QString::number(number + 100).right(2));
        } else if (result.contains(QStringLiteral("{{w}}"))) {
            result.replace(QStringLiteral("{{w}}"), w);
        } else if (shift.hasMatch()) {
            const qint64 by = shift.captured(2).toLongLong();
            result.replace(shift.captured(0), QString::number(shift.captured(1) == u"+" ? number + by : number - by));
        }
        result.replace(QStringLiteral("{{yyyy}}"), seasonYear);
        return result.trimmed();
    }
    const qsizetype start = result.indexOf(QStringLiteral("{{"));
    const qsizetype end = result.indexOf(QStringLiteral("}}"));
    // A missing opening or closing pair, or a closing pair ahead of the opening one, leaves the
    // address as it is apart from trimming.
    if (start < 0 || end < start + 2)
        return result.trimmed();
    const QString format = result.mid(start + 2, end - start - 2);
    result.replace(QStringLiteral("{{") + format + QStringLiteral("}}"), Conv::Format(gameDate, format));
    return result.trimmed();
}

void CWebSchedule::SetURL(const QString &address)
{
    StoreURL(ExpandScheduleAddress(address, Week(), SeasonYear(), GameDate()));
}

QString CWebSchedule::WhatText() const
{
    return m_downloadWhat == DownloadType::AvailableGameDates ? QStringLiteral("Game Dates")
                                                              : QStringLiteral("Schedule");
}

// With no sport set, the recordset comes back unopened, so callers must check IsOpen before
// counting rows. Database failures are thrown again under one error number.
Platform::Recordset CWebSchedule::GetScheduleSites(DownloadType kind)
{
    Platform::Recordset sites;
    if (SportID() == 0)
        return sites;
    const qint32 downloadID = GetDownloadID(kind);
    try {
        modCorbalt::NewRecordset(sites, ActiveConnection());
        sites.Open(kScheduleSitesQuery, ActiveConnection(), QVariantList{SportID(), kEverySport, downloadID});
    } catch (const CorbaltError &e) {
        throw CorbaltError(kGetSitesFailed, QStringLiteral("Get Sites"), e.Description());
    } catch (const std::exception &e) {
        throw CorbaltError(kGetSitesFailed, QStringLiteral("Get Sites"), QString::fromUtf8(e.what()));
    }
    return sites;
}

// Returns false and leaves both dates untouched when the season has no row. The columns may arrive
// as a date, a date with time or text, so each form is converted separately.
bool CWebSchedule::SeasonDates(QDate &start, QDate &end)
{
    Platform::Recordset rst;
    modCorbalt::NewRecordset(rst, ActiveConnection());
    rst.Open(QStringLiteral("SELECT StartDate, EndDate FROM Season WHERE SeasonID = ?"), ActiveConnection(),
             QVariantList{SeasonID()});
    if (rst.IsEOF())
        return false;
    const auto dateOf = [](const QVariant &value) {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        return GameDateOf(Variant::Text(value));
    };
    start = dateOf(rst.Value(QStringLiteral("StartDate")));
    end = dateOf(rst.Value(QStringLiteral("EndDate")));
    return true;
}

// Closes the windows and derives the result from two counts. For a schedule, three games and no
// errors give GamesAddedNoErrors, while two errors and no games give NoGamesAddedWithErrors.
// Another kind of download leaves the result empty and sends no signal.
void CWebSchedule::Finish()
{
    UnloadWindows();
    const qsizetype errors = Errors().size();
    std::optional<WebScheduleResultType> result;
    if (m_downloadWhat == DownloadType::Schedule) {
        const qsizetype games = m_gamesAdded.size();
        if (errors == 0 && games > 0)
            result = WebScheduleResultType::GamesAddedNoErrors;
        else if (errors > 0 && games > 0)
            result = WebScheduleResultType::GamesAddedWithErrors;
        else if (errors > 0)
            result = WebScheduleResultType::NoGamesAddedWithErrors;
        else
            result = m_noGamesFound ? WebScheduleResultType::NoGamesToDownload
                                    : WebScheduleResultType::ScheduleUpToDate;
    } else if (m_downloadWhat == DownloadType::AvailableGameDates) {
        const qsizetype dates = m_gameDates.size();
        if (errors == 0 && dates > 0)
            result = WebScheduleResultType::GamesDatesFoundNoErrors;
        else if (errors > 0 && dates > 0)
            result = WebScheduleResultType::GamesDatesFoundWithErrors;
        else if (errors > 0)
            result = WebScheduleResultType::NoGamesDatesFoundWithErrors;
        else
            result = WebScheduleResultType::NoGameDatesToDownload;
    }
    // Stored before the signal, so that a handler reading the last result finds this run's.
    m_lastResult = result;
    if (result)
        Q_EMIT DownloadComplete(*result);
}

// The message is added first, so that handlers of DownloadErrors can read it and Finish counts it
// as an error.
void CWebSchedule::ReportAndFinish(const QString &message)
{
    AddError(message);
    Q_EMIT DownloadErrors();
    Finish();
}

// Returns true when the walk reached the end of the site list without errors, even if it added no
// games. Failed checks are reported through the error list and signals and return false;
// exceptions are kept for unexpected failures and refused writes.
bool CWebSchedule::GetSchedule(bool bSkipQZV)
{
    ClearErrors();
    ClearLog();
    m_gamesAdded.clear();
    m_gameDates.clear();
    m_teamsSeen.clear();
    m_lastResult.reset();
    m_finished = false;
    m_refused.reset();

    const Platform::Connection connection = ActiveConnection();
    // Setting the same connection again takes a fresh write mark for this run.
    SetActiveConnection(connection);

    try {
        if (SeasonID() == 0) {
            ReportAndFinish(QStringLiteral("A season must be specified "));
            return false;
        }
        // Finish has no result for another kind, so this path raises DownloadErrors without
        // DownloadComplete.
        if (m_downloadWhat != DownloadType::Schedule && m_downloadWhat != DownloadType::AvailableGameDates) {
            AddError(QStringLiteral("Cannont determine what to download"));
            Q_EMIT DownloadErrors();
            UnloadWindows();
            return false;
        }
        if (m_downloadWhat == DownloadType::Schedule && !GameDay().isValid()) {
            ReportAndFinish(QStringLiteral("Game Date not specified"));
            return false;
        }
        if (!CCommon().ActiveInternetConnection()) {
            ReportAndFinish(kNotConnected);
            return false;
        }
        CSeason season;
        season.SetActiveConnection(connection);
        season.GetSeasons(SeasonID());
        if (season.rstData().RecordCount() == 0 || season.rstData().IsEOF()) {
            ReportAndFinish(QStringLiteral("Season not found in the database"));
            return false;
        }
        // Cleared before the sport is set, so that a name from an earlier run cannot remain.
        m_sportName.clear();
        SetSportID(static_cast<qint32>(Conv::Val(Variant::TrimmedText(season.rstData().Value(QStringLiteral("SportID"))))));
        if (SportID() == 0) {
            ReportAndFinish(QStringLiteral("Sport not found in the database"));
            return false;
        }
        SetSeasonYear(Variant::TrimmedText(season.rstData().Value(QStringLiteral("Year"))));
        if (Conv::Val(SeasonYear()) == 0) {
            ReportAndFinish(QStringLiteral("Year the season pertains to cannot be identified"));
            return false;
        }
        // A week is required only when a schedule is wanted and the season is played in weeks; a
        // search for game dates goes on without one.
        if (m_weekID == 0 && m_downloadWhat == DownloadType::Schedule && season.Weeks(SeasonID())) {
            ReportAndFinish(QStringLiteral("Week not specified"));
            return false;
        }

        // Archive downloads refresh the schedule's own site list too.
        UpdateDownloadSites(DownloadType::Schedule);
        Platform::Recordset sites =
            GetScheduleSites(m_archive ? DownloadType::ArchivedSchedule : DownloadType::Schedule);
        if (!sites.IsOpen() || sites.RecordCount() == 0) {
            ReportAndFinish(QStringLiteral("Could not find any web sites to download the schedule from"));
            return false;
        }
        if (Sport() == SportType::CBB || Sport() == SportType::CFB)
            UpdateTranslations(false);

        WalkSites(sites, bSkipQZV);
        // A refused write is thrown only after Finish, so listeners still get the result of the
        // run.
        Finish();
        if (m_refused)
            throw *m_refused;
        return m_finished && Errors().isEmpty();
    } catch (const CorbaltError &e) {
        frmWeb::Default().CancelRequest();
        UnloadWindows();
        // A refused write keeps its own error number, so callers can tell it from other failures,
        // which become kGetScheduleFailed.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw e.withSource(QStringLiteral("Get Schedule"));
        throw CorbaltError(kGetScheduleFailed, QStringLiteral("Get Schedule"), e.Description());
    } catch (const std::exception &e) {
        frmWeb::Default().CancelRequest();
        UnloadWindows();
        throw CorbaltError(kGetScheduleFailed, QStringLiteral("Get Schedule"), QString::fromUtf8(e.what()));
    }
}

void CWebSchedule::WalkSites(Platform::Recordset &sites, bool bSkipQZV)
{
    frmStatus &status = frmStatus::Default();
    frmWeb &web = frmWeb::Default();
    status.SetShowProgress(true);
    status.SetSilent(Silent());
    status.SetTimerEnabled(false);
    status.Load();
    const QString what = WhatText();
    ReportProgress(QStringLiteral("Downloading ") + what);

    // The loop header does not advance the recordset, so each path that goes on to another site
    // must call MoveNext itself.
    for (sites.MoveFirst(); !sites.IsEOF();) {
        const QString siteName = Variant::TrimmedText(sites.Value(QStringLiteral("SiteName")));
        if (bSkipQZV && siteName.startsWith(QLatin1String("QZV"))) {
            sites.MoveNext();
            continue;
        }
        SetSiteName(siteName);
        SetURL(Variant::Text(sites.Value(QStringLiteral("URL"))));
        // A page fetch unloads the window and clears its silence, so silence is set again for each
        // site.
        if (Silent()) {
            web.SetSilent(true);
        } else {
            web.SetCaption(QStringLiteral("Downloading ") + what);
            web.SetHeaderText(QStringLiteral("Downloading ") + what + QStringLiteral("..."));
            web.SetRecordText(QString());
        }
        web.SetURL(URL());
        const QString name = SiteName().toUpper();
        // The end of the site name decides how it is fetched: "DONBEST XML" is loaded as a
        // document and "ESPN" as page text. "STANDARD" needs no fetch and counts as delivered.
        const bool xmlSite = name.right(3) == QLatin1String("XML");
        const bool standard = name == kStandardSite;
        std::shared_ptr<Platform::XmlDocument> document;
        if (xmlSite)
            web.GetXML(document);
        else if (!standard)
            web.GetSource();
        if (web.Cancelled()) {
            // Cancelling replaces the errors gathered so far with this single one. Returning here
            // leaves m_finished false, so GetSchedule returns false.
            SetErrors({kUserCancelled});
            return;
        }
        const bool delivered = xmlSite ? document != nullptr : (standard || !web.Source().isEmpty());
        if (delivered) {
            if (!Silent()) {
                status.SetCaption(QStringLiteral("Analyzing ") + what);
                status.SetHeaderText(QStringLiteral("Analyzing ") + what);
                status.Show();
                status.SetTimerEnabled(true);
                status.Refresh();
            }
            m_game.Clear();
            // A double header is the same team twice on one site's list; another site's copy of
            // the same game is no second game.
            m_teamsSeen.clear();
            ReadSite(xmlSite ? document : nullptr);
        }
        status.SetTimerEnabled(false);
        status.Hide();
        sites.MoveNext();
        if (sites.IsEOF() && web.TimedOut())
            AddError(kTimedOutText + QStringLiteral("\r\n"));
    }
    m_finished = true;
}

// Chooses the reader for the current site. Game dates come only from the standard, maker and
// Donbest sites; schedules come from a document or from page text. A combination without a reader
// is passed over without an error.
void CWebSchedule::ReadSite(const std::shared_ptr<Platform::XmlDocument> &document)
{
    const QString name = SiteName().toUpper();
    const SportType sport = Sport();
    if (m_downloadWhat == DownloadType::AvailableGameDates) {
        if (name == kStandardSite) {
            ReadStandardGameDates();
        } else if (document && name == kMakerSite) {
            ReadMakerXMLGameDates(*document);
        } else if (document && name == kDonbestSite) {
            ReadDonbestGameDates(*document);
            AddArchiveGameDates();
        }
        return;
    }
    if (document) {
        if (name == kMakerSite)
            ReadMakerXMLSchedule(*document);
        else if (name == kDonbestSite)
            ReadDonbestSchedule(*document);
        return;
    }
    QString source = frmWeb::Default().Source();
    // Bold tags are stripped from a local copy, so the readers need not allow for them and the
    // window's text stays unchanged.
    source.remove(QStringLiteral("<b>"));
    source.remove(QStringLiteral("</b>"));
    if (name == kEspnSite) {
        switch (sport) {
        case SportType::NFL:
        case SportType::CFB:
            ReadEspnFootballSchedule(source);
            break;
        case SportType::NBA:
        case SportType::CBB:
        case SportType::WNBA:
            ReadEspnBasketballSchedule(source);
            break;
        case SportType::MLB:
            ReadEspnBaseballSchedule(source);
            break;
        case SportType::NHL:
            ReadEspnHockeySchedule(source);
            break;
        default:
            break;
        }
    } else if ((name == QLatin1String("CBS SPORTSLINE") || name == QLatin1String("CBS SPORTSLINE+1"))
               && (sport == SportType::NFL || sport == SportType::CFB)) {
        ReadCbsSportslineSchedule(source);
    }
}

// Adds a date once, ignoring case, and places it before the given entry. With May 07 and May 09
// listed, adding May 08 before May 09 puts it at index 1. An empty or unknown key appends the
// date.
void CWebSchedule::AddGameDate(const QString &sDate, const QString &sBeforeKey)
{
    if (sDate.trimmed().isEmpty() || m_gameDates.contains(sDate, Qt::CaseInsensitive))
        return;
    const QString before = sBeforeKey.trimmed();
    qsizetype at = -1;
    if (!before.isEmpty()) {
        for (qsizetype i = 0; i < m_gameDates.size(); ++i) {
            if (m_gameDates[i].compare(before, Qt::CaseInsensitive) == 0) {
                at = i;
                break;
            }
        }
    }
    if (at < 0)
        m_gameDates.append(sDate);
    else
        m_gameDates.insert(at, sDate);
}

// Blank and repeated texts are dropped, so a game reported twice in the same words counts once in
// Finish.
void CWebSchedule::AddGameAdded(const QString &sText)
{
    if (sText.trimmed().isEmpty() || m_gamesAdded.contains(sText, Qt::CaseInsensitive))
        return;
    m_gamesAdded.append(sText);
}

// The C locale keeps month names English on any system, so equal dates give equal text: May 7,
// 2009 becomes "May 07, 2009".
QString CWebSchedule::DateEntry(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("MMMM dd, yyyy"));
}

} // namespace Corbalt
