/*
 * Runs a scores download from start to finish. GetScores takes the season from the caller's first
 * game, checks what the download needs, then walks the sport's sites in query order, fetching each
 * page or feed through the web window. ReadSite picks a reader by site name, sport and period; the
 * reader fills the one shared parsed score per game and has it matched against the score table.
 * ApplyScores then writes the table into the games, and its answer decides whether another site is
 * tried. The table must be prepared before the first site is read, and it is emptied again on the
 * way out.
 */
#include "business/webscores/CWebScores.h"

#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/reference/CTeamTranslate.h"
#include "business/weblines/WebDownloadShared.h"
#include "business/weblines/frmStatus.h"
#include "business/weblines/frmWeb.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <cmath>
#include <exception>

namespace Corbalt {

using WebDownload::UnloadWindows;

namespace {

const QString kScoresSource = QStringLiteral("Get Scores");
// Compared case-sensitively with the trimmed site name, unlike the names in ReadSite, which are
// compared in upper case.
const QString kMakerPrefix = QStringLiteral("QZV");

// The score sites of the sport; for baseball only those of the period. Ordered by period first.
const QString kScoresSitesQuery = QStringLiteral(
    "SELECT W.WebID, W.SiteName, W.URL FROM Web W WHERE W.SportID = ? AND W.DownloadID = ? ");
// Appended for baseball, with the period as the third bound value, so it has to follow the sport
// and download conditions. A site row without a period counts as period 0.
const QString kSitesPeriod = QStringLiteral("AND COALESCE(W.Period, 0) = ? ");
// Sites without a sort order come before the numbered ones, and the WebID settles ties so that the
// walk order stays the same from run to run.
const QString kSitesOrder = QStringLiteral(
    "ORDER BY COALESCE(W.Period, 0), CASE WHEN W.SortOrder IS NULL THEN 0 ELSE 1 END, W.SortOrder, W.WebID");


// "{{w+n}}" / "{{w-n}}": every placeholder with the digit found first, as the week plus or minus n.
bool expandWeekOffset(QString &address, const QString &opening, int weekNumber, int sign)
{
    // Takes the one character after the opening as the offset and replaces the whole placeholder.
    // With opening "{{w+", week 5 and an address holding "{{w+1}}", the digit is "1" and the
    // placeholder becomes "6". The result tells whether the opening was found, which the caller
    // uses to decide if the other sign is tried.
    const qsizetype start = address.indexOf(opening);
    if (start < 0)
        return false;
    const QString digit = address.mid(start + opening.size(), 1);
    const QString placeholder = opening + digit + QStringLiteral("}}");
    const int offset = static_cast<int>(std::trunc(Conv::Val(digit)));
    address.replace(placeholder, QString::number(weekNumber + sign * offset));
    return true;
}

} // namespace

// Both "1" and "2" are non-zero, so a side matched to a game that is not final yet counts as
// matched as well.
bool ScoreEntry::HomeMatched() const { return Conv::Val(HomeState) != 0; }
bool ScoreEntry::AwayMatched() const { return Conv::Val(AwayState) != 0; }
bool ScoreEntry::Ignored() const { return Conv::Val(IgnoreWeb) != 0; }

CWebScores::CWebScores(QObject *parent)
    : CWebFrame(parent)
    , m_translator(std::make_unique<CTeamTranslate>())
{
    SetWriteRight(WriteGuard::kUpdateScoresRight);
}

CWebScores::~CWebScores() = default;

void CWebScores::SetActiveConnection(const Platform::Connection &connection)
{
    CWebFrame::SetActiveConnection(connection);
    // The translator holds a connection of its own, so it has to be switched together with the
    // frame or the two would work on different ones.
    m_translator->SetActiveConnection(connection);
}

QString CWebScores::DownloadName(DownloadType kind) const
{
    return kind == DownloadType::Scores ? QStringLiteral("Scores") : QString();
}

void CWebScores::SetURL(const QString &address)
{
    QString expanded = address;
    if (!Week().isEmpty() && !address.contains(QStringLiteral("{{ww}}")) && !address.contains(QStringLiteral("{{w}}"))) {
        // The week may come as a bare number or with the word in front: "Week 12" becomes "WEEK
        // 12", then "12", and "{{w+1}}" in the address gives 13.
        const int week =
            static_cast<int>(std::trunc(Conv::Val(Week().toUpper().remove(QStringLiteral("WEEK ")))));
        // The minus form is tried when no plus form was found, so an address is expanded for one
        // sign.
        if (!expandWeekOffset(expanded, QStringLiteral("{{w+"), week, 1))
            expandWeekOffset(expanded, QStringLiteral("{{w-"), week, -1);
    }
    CWebFrame::SetURL(expanded);
}

ParsedScore &CWebScores::NextGame()
{
    frmStatus::Default().Timer_Timer();
    // The same object is handed out for each game. Clearing it keeps a mark or score of the
    // previous game from leaking into this one, and a reader must have called MatchScore before
    // asking for the next game.
    m_parsed.Clear();
    return m_parsed;
}

bool CWebScores::FirstHalfOver(const QString &status, bool playedInHalves)
{
    const QString s = status.toUpper();
    // The order of the tests matters. "1ST HALF" also contains "HALF", so the first-period test
    // has to come before the halftime test. For a sport in quarters "2ND QTR" falls through to
    // false, while for one in halves "2ND" alone is enough.
    if (s.contains(QStringLiteral("FINAL")))
        return true;
    // The first quarter or half still in play, or only just ended without the page saying so.
    if (s.contains(QStringLiteral("1ST")))
        return false;
    if (s.contains(QStringLiteral("HALF")))
        return true;
    if (playedInHalves)
        return s.contains(QStringLiteral("2ND"));
    return s.contains(QStringLiteral("3RD")) || s.contains(QStringLiteral("4TH"));
}

bool CWebScores::GetScores(CSchedules &oSchedules, bool bSkipQZV)
{
    // The final result depends on an empty error list, so messages of an earlier run must be gone
    // first.
    ClearErrors();
    ClearLog();
    CSeason season;
    bool result = false;
    try {
        // Holds the first precondition that fails. The checks are nested because the later ones
        // use what the earlier ones established, and a refusal is reported by message and signal
        // rather than by an exception.
        QString refusal;
        bool weeks = false;
        if (oSchedules.Count() == 0) {
            refusal = QStringLiteral("A season must be selected");
        } else if (!CCommon().ActiveInternetConnection()) {
            refusal = kNotConnected;
        } else {
            // Items are numbered from 1. The first game stands for the whole collection, so the
            // games must share one season.
            CSchedule *first = oSchedules.Item(1);
            SetSeasonID(static_cast<qint32>(std::trunc(first->Number(QStringLiteral("SeasonID")))));
            if (SeasonID() == 0) {
                refusal = QStringLiteral("Schedule is missing the season identifier");
            } else {
                season.SetActiveConnection(ActiveConnection());
                if (!season.GetSeasons(SeasonID()) || season.rstData().RecordCount() == 0) {
                    refusal = QStringLiteral("Season not found in the database");
                } else {
                    const Platform::Recordset &row = season.rstData();
                    SetSportID(static_cast<qint32>(std::trunc(Conv::Val(Variant::Text(row.Value(QStringLiteral("SportID")))))));
                    SetSeasonYear(Variant::Text(row.Value(QStringLiteral("Year"))));
                    weeks = Conv::Val(Variant::Text(row.Value(QStringLiteral("Weeks")))) == 1;
                    if (SportID() == 0)
                        refusal = QStringLiteral("Sport not found in the database");
                    else if (Conv::Val(SeasonYear()) == 0)
                        refusal = QStringLiteral("Year the season pertains to cannot be identified");
                }
            }
        }
        if (!refusal.isEmpty()) {
            AddError(refusal);
            Q_EMIT DownloadErrors();
            UnloadWindows();
            m_scoreTable.clear();
            return false;
        }

        UpdateDownloadSites(DownloadType::Scores);

        bool allFound = false;
        // Stays true unless the user cancels; it tells a walk that ran its course from one broken
        // off.
        bool walked = true;
        {
            Platform::Recordset sites;
            QVariantList values{SportID(), GetDownloadID(DownloadType::Scores)};
            QString sql = kScoresSitesQuery;
            if (Sport() == SportType::MLB) {
                sql += kSitesPeriod;
                // Values below 1 are bound as 0, the same number the query gives to sites without
                // a period.
                values.push_back(Period() < 1 ? 0 : int(Period()));
            }
            sql += kSitesOrder;
            try {
                modCorbalt::NewRecordset(sites, ActiveConnection());
                sites.Open(sql, ActiveConnection(), values);
            } catch (const CorbaltError &e) {
                // The outer handler catches this again and raises kGetScoresFailed, so the caller
                // gets this description under the general code.
                throw CorbaltError(kGetSitesFailed, QStringLiteral("Get Sites"), e.Description());
            }
            if (sites.RecordCount() == 0) {
                AddError(QStringLiteral("Could not find any web sites to download scores from"));
                Q_EMIT DownloadErrors();
                UnloadWindows();
                m_scoreTable.clear();
                return false;
            }

            // Date and week have to be set before the loop, since SetURL builds the site address
            // from the week.
            CSchedule *first = oSchedules.Item(1);
            SetGameDate(first->Text(QStringLiteral("GameDate")));
            if (weeks)
                SetWeek(first->Text(QStringLiteral("Week")));
            // Done once for the whole walk and not per site, so matches from one site are kept
            // while the next one fills the gaps.
            PrepareScoreTable(oSchedules);

            switch (Sport()) {
            case SportType::MLB:
            case SportType::CFB:
            case SportType::CBB:
            case SportType::NHL:
                UpdateTranslations(false);
                break;
            default:
                break;
            }

            frmStatus &status = frmStatus::Default();
            status.SetShowProgress(true);
            status.SetSilent(Silent());
            status.SetTimerEnabled(false);
            status.Load();
            ReportProgress(QStringLiteral("Downloading Scores"));

            frmWeb &web = frmWeb::Default();
            // The loop header does not advance the recordset; a path that continues must call
            // MoveNext itself, as the skip below does.
            for (sites.MoveFirst(); !sites.IsEOF() && !allFound;) {
                const QString name = Variant::Text(sites.Value(QStringLiteral("SiteName"))).trimmed();
                if (bSkipQZV && name.startsWith(kMakerPrefix)) {
                    sites.MoveNext();
                    continue;
                }
                SetSiteName(name);
                SetURL(Variant::Text(sites.Value(QStringLiteral("URL"))));
                if (Silent()) {
                    web.SetSilent(true);
                } else {
                    web.SetCaption(QStringLiteral("Downloading Scores"));
                    web.SetHeaderText(QStringLiteral("Downloading Scores..."));
                    web.SetRecordText(QString());
                }
                web.SetURL(URL());
                // The ending of the site name, in any case, decides between fetching a parsed feed
                // and fetching page text.
                const bool xmlSite = SiteName().toUpper().endsWith(QLatin1String("XML"));
                // Dropped first so that a fetch that brings nothing cannot leave the previous
                // site's feed to be read under this site's name.
                m_document.reset();
                if (xmlSite)
                    web.GetXML(m_document);
                else
                    web.GetSource();
                if (web.Cancelled()) {
                    // Replaces the messages gathered so far with the cancellation alone. Since
                    // walked is now false, the completion signal and the missing-scores report are
                    // left out, but DownloadErrors is still raised.
                    SetErrors({kUserCancelled});
                    walked = false;
                    break;
                }
                // A site that brought nothing is passed over without reading or applying, and the
                // walk goes on to the next.
                const bool delivered = xmlSite ? m_document != nullptr : !web.Source().isEmpty();
                if (delivered) {
                    if (Silent()) {
                        ReportProgress(QStringLiteral("Analyzing Scores"));
                    } else {
                        status.Show();
                        status.SetTimerEnabled(true);
                        status.SetHeaderText(QStringLiteral("Analyzing Scores"));
                        status.SetCaption(QStringLiteral("Analyzing Scores"));
                        status.Refresh();
                    }
                    QString page = web.Source();
                    // Plain bold tags would break up the markers and values the readers search
                    // for.
                    page.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
                    m_parsed.Clear();
                    ClearTeamsSeen();
                    ReadSite(SiteName(), page, xmlSite ? m_document.get() : nullptr);
                    // Applied after each site that delivered, so what was found is already in the
                    // games if a later site fails.
                    allFound = ApplyScores(oSchedules);
                }
                status.SetTimerEnabled(false);
                status.Hide();
                sites.MoveNext();
                // Looked at once the list is used up. The added message makes the error list
                // non-empty, so the result is false even if the games were all found.
                if (sites.IsEOF() && web.TimedOut())
                    AddError(kTimedOutText + QStringLiteral("\r\n"));
            }
        }
        // Completion means that the walk ended, not that it succeeded; the signal is also raised
        // when games are still missing.
        if (walked) {
            UnloadWindows();
            Q_EMIT ScoresDownloadComplete();
        }
        if (Errors().isEmpty() && allFound) {
            result = true;
        } else {
            if (walked && !allFound)
                ReportMissingScores();
            Q_EMIT DownloadErrors();
        }
    } catch (const CorbaltError &e) {
        // The request is cancelled before the windows are unloaded, and the table is emptied here
        // because the throw skips the cleanup at the end.
        frmWeb::Default().CancelRequest();
        UnloadWindows();
        m_scoreTable.clear();
        throw CorbaltError(kGetScoresFailed, kScoresSource, e.Description());
    } catch (const std::exception &e) {
        frmWeb::Default().CancelRequest();
        UnloadWindows();
        m_scoreTable.clear();
        throw CorbaltError(kGetScoresFailed, kScoresSource, QString::fromUtf8(e.what()));
    }
    // A cancelled walk has skipped the unloading above, so it still has to happen here.
    UnloadWindows();
    m_scoreTable.clear();
    return result;
}

void CWebScores::ReadSite(const QString &siteName, const QString &pageText, const Platform::XmlDocument *document)
{
    const QString name = siteName.toUpper();
    const SportType sport = Sport();
    // College football shares the football readers, while college basketball is kept out of the
    // basketball flag because it has readers of its own.
    const bool football = sport == SportType::NFL || sport == SportType::CFB;
    const bool basketball = sport == SportType::NBA || sport == SportType::WNBA;
    if (name == QLatin1String("QZV SYSTEMS XML")) {
        // Without a document, for MLS or with no sport set, nothing is read.
        if (document && sport != SportType::MLS && sport != SportType(0))
            ReadMakerXMLScores(*document);
    } else if (name == QLatin1String("DONBEST")) {
        // This source is used for baseball's period 1 alone; other combinations leave the table as
        // it was.
        if (sport == SportType::MLB && Period() == 1)
            ReadDonbestScores(pageText);
    } else if (name == QLatin1String("BODOG")) {
        if (sport == SportType::MLB)
            ReadBodogScores(pageText);
    } else if (name == QLatin1String("ESPN")) {
        // Baseball has separate readers for periods 0 and 1, and any other period reads nothing
        // here.
        if (football)
            ReadEspnFootballScores(pageText);
        else if (basketball)
            ReadEspnBasketballScores(pageText);
        else if (sport == SportType::CBB)
            ReadEspnCollegeBasketballScores(pageText);
        else if (sport == SportType::MLB && Period() == 0)
            ReadEspnBaseballScores(pageText);
        else if (sport == SportType::MLB && Period() == 1)
            ReadEspnBaseballFirstFiveScores(pageText);
        else if (sport == SportType::NHL)
            ReadEspnHockeyScores(pageText);
    } else if (name == QLatin1String("AOL SPORTS")) {
        if (sport == SportType::MLB)
            ReadAolSportsScores(pageText);
    } else if (name == QLatin1String("CBS SPORTSLINE") || name == QLatin1String("CBS SPORTSLINE+1")) {
        // Both names lead to the same readers. The baseball and hockey ones return at once unless
        // the period is 0.
        if (football)
            ReadCbsFootballScores(pageText);
        else if (basketball)
            ReadCbsBasketballScores(pageText);
        else if (sport == SportType::CBB)
            ReadCbsCollegeBasketballScores(pageText);
        else if (sport == SportType::MLB)
            ReadCbsBaseballScores(pageText);
        else if (sport == SportType::NHL)
            ReadCbsHockeyScores(pageText);
    } else if (name == QLatin1String("FOX SPORTS")) {
        if (football)
            ReadFoxSportsScores(pageText);
    }
    // "YAHOO" and any other name: fetched, nothing read.
}

} // namespace Corbalt
