/*
 * Fetches betting lines for a board of games and writes what was found back into it. GetLines
 * checks the request, copies the board into m_existingLines, then tries one web site after another
 * until a site leaves no wanted game missing. The copy and the board are tied by position alone,
 * row i - 1 belonging to line i, so neither may be reordered during a download. Cells start out as
 * kNotFound, and what still holds that mark after a site was read counts as missing. The copy is
 * made once per download, before the walk, and lives on from site to site.
 */
#include "business/weblines/CWebLines.h"

#include "business/datacore/BookNames.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedule.h"
#include "business/games/GameStart.h"
#include "business/reference/CSeason.h"
#include "business/weblines/WebDownloadShared.h"
#include "business/weblines/frmStatus.h"
#include "business/weblines/frmWeb.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

#include <QTimeZone>

#include <cmath>
#include <exception>

namespace Corbalt {

using WebDownload::UnloadWindows;

// Marks a cell for which nothing was delivered. It differs from an empty text, which counts as a
// delivered value when a game is tested for being found.
const QString CWebLines::kNotFound = QStringLiteral("NF");

namespace {

const QString kGetLinesSource = QStringLiteral("Get Lines");
const QString kDownloading = QStringLiteral("Downloading Lines");
const QString kAnalyzing = QStringLiteral("Analyzing Lines");
using BookNames::kPointSpread;
using BookNames::kMoneyLine;
using BookNames::kBoth;

bool oneOf(SportType sport, std::initializer_list<SportType> sports)
{
    return std::find(sports.begin(), sports.end(), sport) != sports.end();
}

// For fields that are about to be written: a missing field throws here, while textOf reads it as
// an empty text.
CField &fieldOf(CLineOdd &line, const QString &name)
{
    CField *field = line.Fields().Item(name);
    if (!field)
        throw CorbaltError(0, kGetLinesSource, QStringLiteral("The line has no field %1.").arg(name));
    return *field;
}

QString textOf(const CLineOdd &line, const QString &name)
{
    const CField *field = line.Fields().Item(name);
    return field ? Variant::Text(field->Value()).trimmed() : QString();
}

// A flag field is set when its text reads as the number 1.
QString flagOf(const CLineOdd &line, const QString &name)
{
    // Reducing the field to "1" or "0" lets later code test it with Conv::Val(...) != 0; a stored
    // 2 or -1 becomes "0".
    return Conv::Val(textOf(line, name)) == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

QString blankIfNotFound(const QString &cell)
{
    // The literal has to stay equal to CWebLines::kNotFound, or the mark itself would be written
    // to the board.
    return cell == QLatin1String("NF") ? QString() : cell;
}

// Gives the sport type and sub-type sent with the BETJAMAICA WS request. A sport outside the list
// yields two empty texts rather than an error.
std::pair<QString, QString> serviceSport(SportType sport)
{
    switch (sport) {
    case SportType::NFL:
        return {QStringLiteral("Football"), QStringLiteral("NFL")};
    case SportType::CFB:
        return {QStringLiteral("Football"), QStringLiteral("College")};
    case SportType::NBA:
        return {QStringLiteral("Basketball"), QStringLiteral("NBA")};
    case SportType::CBB:
        return {QStringLiteral("Basketball"), QStringLiteral("NCAA")};
    case SportType::MLB:
        return {QStringLiteral("Baseball"), QStringLiteral("MLB")};
    case SportType::NHL:
        return {QStringLiteral("Hockey"), QStringLiteral("NHL")};
    case SportType::WNBA:
        return {QStringLiteral("Basketball"), QStringLiteral("WNBA")};
    default:
        return {};
    }
}

// Takes the caller's raw period, so 0 and negative values fall through to "Game", in line with
// GetLines storing them as period 0.
QString serviceGameType(qint16 period)
{
    if (period == 1)
        return QStringLiteral("1st Half");
    if (period == 2)
        return QStringLiteral("2nd Half");
    return QStringLiteral("Game");
}

} // namespace

const Platform::XmlDocument &CWebLines::LinesDocument() const
{
    // One shared empty document stands in while nothing has been fetched, so callers get a valid
    // reference without a null test.
    static const Platform::XmlDocument kEmpty;
    return m_linesDocument ? *m_linesDocument : kEmpty;
}

// Resets what belongs to a single site before it is read. m_existingLines is left alone on purpose
// of the walk: cells filled from an earlier site remain when the next one is tried.
void CWebLines::StartSite()
{
    m_downloadedLine.Clear();
    m_doubleHeaderTeams.clear();
    m_parsePosition = 0;
}

// Returns true only when no wanted game is missing and the error list is empty. A refusal emits
// DownloadErrors alone; a finished walk emits LinesDownloadComplete even if games are missing,
// followed by DownloadErrors when the result is false. Exceptions leave as a CorbaltError numbered
// kGetLinesFailed.
bool CWebLines::GetLines(CLinesOdds &oLinesOdds, qint16 iPeriod, bool bAutoInactive, bool bSkipQZV)
{
    SetPeriod(iPeriod < 1 ? 0 : iPeriod);
    SetAutoInactive(bAutoInactive);
    ClearErrors();
    ClearLog();
    // Borrowed for the length of this call; both the normal and the failing exit set it back to
    // null so that it cannot outlive the caller's board.
    m_linesBeingFilled = &oLinesOdds;
    bool result = false;
    try {
        Platform::Recordset sites;
        if (RefusedBeforeWalk(oLinesOdds, sites)) {
            Q_EMIT DownloadErrors();
        } else {
            PrepareExistingLines(oLinesOdds);
            if (oneOf(Sport(), {SportType::MLB, SportType::NHL, SportType::CFB, SportType::CBB}))
                UpdateTranslations(true);
            LoadBookSettings();
            LoadRoundingOption();

            bool cancelled = false;
            const bool found = WalkSites(sites, oLinesOdds, iPeriod, bSkipQZV, cancelled);
            UnloadWindows();
            if (!cancelled)
                Q_EMIT LinesDownloadComplete();
            // An error noted for one site is kept while later sites are tried. If the first site
            // is unknown and the second delivers each game, the lines are on the board but the
            // result is still false.
            if (Errors().isEmpty() && found) {
                result = true;
            } else {
                // After a cancel the list holds just the cancel message, so missing games are not
                // added to it.
                if (!cancelled && !found)
                    ReportLinesNotFound();
                Q_EMIT DownloadErrors();
            }
        }
    } catch (const std::exception &e) {
        // The exception may have come in the middle of a fetch, so the request is stopped before
        // the windows are closed.
        frmWeb::Default().CancelRequest();
        UnloadWindows();
        m_existingLines.clear();
        m_linesBeingFilled = nullptr;
        // Keeps the description of the program's own error type; other exceptions contribute their
        // what() text, read as UTF-8.
        const auto *corbalt = dynamic_cast<const CorbaltError *>(&e);
        throw CorbaltError(kGetLinesFailed, kGetLinesSource,
                           corbalt ? corbalt->Description() : QString::fromUtf8(e.what()));
    }
    UnloadWindows();
    m_existingLines.clear();
    m_linesBeingFilled = nullptr;
    return result;
}

// Returns true after adding one message when the download cannot start. The order matters: the
// season gives bet style, sport and year, and later checks and the site query use those settings.
// On success the object is set up for the walk and sites holds the list to go through.
bool CWebLines::RefusedBeforeWalk(CLinesOdds &oLinesOdds, Platform::Recordset &sites)
{
    const auto refuse = [this](const QString &message) {
        AddError(message);
        return true;
    };
    if (oLinesOdds.Count() == 0)
        return refuse(QStringLiteral("A season must be selected"));
    if (!CCommon().ActiveInternetConnection())
        return refuse(kNotConnected);

    // Board items count from 1. The first line speaks for the whole board: season, game date and
    // week are taken from it.
    CLineOdd &first = *oLinesOdds.Item(1);
    SetSeasonID(static_cast<qint32>(std::trunc(Conv::Val(textOf(first, QStringLiteral("SeasonID"))))));
    if (SeasonID() == 0)
        return refuse(QStringLiteral("Lines/Odds are missing the season identifier"));
    CSeason season;
    season.SetActiveConnection(ActiveConnection());
    // -1 would start a new season and the other negative keys are the board's extra entries.
    if (SeasonID() < 0 || !season.GetSeasons(SeasonID()) || season.rstData().RecordCount() == 0)
        return refuse(QStringLiteral("Season not found in the database"));
    const Platform::Recordset &row = season.rstData();
    SetBetStyle(season.SeasonBetStyle(SeasonID()));
    if (BetStyle().isEmpty())
        return refuse(QStringLiteral("Betting style for the season could not be identified"));
    SetSportID(Conv::CLng(Conv::Val(Variant::Text(row.Value(QStringLiteral("SportID"))))));
    if (SportID() == 0)
        return refuse(QStringLiteral("Sport not found in the database"));
    const QString year = Variant::Text(row.Value(QStringLiteral("Year"))).trimmed();
    // A year that is text but no number throws instead of refusing; a blank year passes here and
    // is refused by the zero test below.
    if (!year.isEmpty() && !Conv::IsNumeric(year))
        throw CorbaltError(0, kGetLinesSource, QStringLiteral("The season's year \"%1\" is no number.").arg(year));
    SetSeasonYear(year);
    if (Conv::Val(year) == 0)
        return refuse(QStringLiteral("Year the season pertains to cannot be identified"));

    UpdateDownloadSites(DownloadType::Lines);
    sites = GetWebSites(DownloadType::Lines, Period());
    if (!sites.IsOpen() || sites.RecordCount() == 0)
        return refuse(QStringLiteral("Could not find any web sites to download lines from"));

    SetGameDate(textOf(first, QStringLiteral("GameDate")));
    m_seasonByWeeks = Conv::Val(Variant::Text(row.Value(QStringLiteral("Weeks")))) == 1;
    // A season by dates has no week: one left from an earlier download would reach the address.
    SetWeek(m_seasonByWeeks ? textOf(first, QStringLiteral("Week")) : QString());

    // Compared with the database server's date, not this machine's. With a server date of January
    // 11, a game of January 10 is refused and one of January 11 passes. Seasons by weeks, sports
    // outside the list and unreadable dates are not checked.
    const QDate gameDate = GameDateOf(GameDate());
    if (!m_seasonByWeeks && gameDate.isValid()
        && oneOf(Sport(), {SportType::NBA, SportType::CBB, SportType::MLB, SportType::NHL, SportType::WNBA})
        && gameDate < modCorbalt::GetServerDate(ActiveConnection()).date())
        return refuse(QStringLiteral("Lines cannot be downloaded for games that were played in the past."));
    return false;
}

// Returns true as soon as one site leaves no wanted game missing; the sites after it are not
// fetched. A cancel returns false with cancelled set, which the caller needs to tell it from an
// unsuccessful walk.
bool CWebLines::WalkSites(Platform::Recordset &sites, CLinesOdds &oLinesOdds, qint16 iPeriod, bool bSkipQZV,
                          bool &cancelled)
{
    frmStatus &status = frmStatus::Default();
    frmWeb &web = frmWeb::Default();
    status.SetShowProgress(true);
    status.SetSilent(Silent());
    status.SetTimerEnabled(false);
    status.Load();
    ReportProgress(kDownloading);

    bool found = false;
    // Separates a walk that skipped each site from one that fetched something, so that a time-out
    // state is not read from the window without a fetch.
    bool fetched = false;
    for (sites.MoveFirst(); !sites.IsEOF() && !found; sites.MoveNext()) {
        const QString name = Variant::Text(sites.Value(QStringLiteral("SiteName"))).trimmed();
        if (bSkipQZV && name.startsWith(QLatin1String("QZV")))
            continue;
        SetSiteName(name);
        SetURL(Variant::Text(sites.Value(QStringLiteral("URL"))));
        if (Silent()) {
            web.SetSilent(true);
        } else {
            web.SetCaption(kDownloading);
            web.SetHeaderText(kDownloading + QStringLiteral("..."));
            web.SetRecordText(QString());
        }
        web.SetURL(URL());

        const QString upper = SiteName().toUpper();
        // The last three characters of the name choose the way of fetching: "BODOG XML" ends in
        // "XML", "BETJAMAICA WS" in " WS" with its blank, and other names are read as a page.
        // Renaming a site can therefore change how it is fetched.
        const QString ending = upper.right(3);
        const bool documentSite = ending == QLatin1String("XML") || ending == QLatin1String(" WS");
        if (ending == QLatin1String("XML")) {
            web.GetXML(m_linesDocument);
        } else if (ending == QLatin1String(" WS")) {
            QString sportType;
            QString sportSubType;
            if (upper == QLatin1String("BETJAMAICA WS")) {
                web.SetWebService(0);
                std::tie(sportType, sportSubType) = serviceSport(Sport());
            }
            web.Get_WS_XML(m_linesDocument, sportType, sportSubType, serviceGameType(iPeriod));
        } else {
            web.GetSource();
        }
        fetched = true;
        if (web.Cancelled()) {
            // Errors of sites already tried are dropped, leaving the cancel as the one thing
            // reported. The early return skips status.Hide(); GetLines closes the windows
            // afterwards.
            ClearErrors();
            AddError(kUserCancelled);
            cancelled = true;
            return false;
        }
        // A site that delivered nothing is passed over without an error of its own, and the walk
        // goes on.
        const bool delivered = documentSite ? m_linesDocument != nullptr : !web.Source().isEmpty();
        if (delivered) {
            if (Silent()) {
                ReportProgress(kAnalyzing);
            } else {
                status.Show();
                status.SetTimerEnabled(true);
                status.SetHeaderText(kAnalyzing);
                status.SetCaption(kAnalyzing);
                status.Refresh();
            }
            m_pageSource = web.Source();
            // Bold tags would split the text the page readers search. The removal is
            // case-sensitive and exact, so "<B>" stays.
            m_pageSource.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
            StartSite();
            if (!ReadSite(upper))
                UnknownSite(upper);
            // Runs after each delivery, so games found on an incomplete site reach the board even
            // though the walk continues.
            found = ApplyDownloadedLines(oLinesOdds);
        }
        status.SetTimerEnabled(false);
        status.Hide();
    }
    // Only the fetch the walk ended on can have left a time-out to report.
    if (!found && fetched && web.TimedOut())
        AddError(kTimedOutText + QStringLiteral("\r\n"));
    return found;
}

void CWebLines::UnknownSite(const QString &siteNameUpper)
{
    const QString message = QStringLiteral("error: ") + siteNameUpper;
    AddError(message);
    if (Silent())
        AddLog(message);
    else
        WebProgress().Notify(message, kDownloading);
}

void CWebLines::LoadBookSettings()
{
    try {
        CAppConfig settings;
        settings.SetActiveConnection(ActiveConnection());
        m_corbaltCode = settings.GetValue(QStringLiteral("CorbaltCode"), QString()).toUpper();
        m_corbaltName = settings.GetValue(QStringLiteral("CorbaltName"), QString()).toUpper();
    } catch (const std::exception &) {
        // What was read stays; the matcher then rounds as for any book.
    }
}

// The option is cleared first, so that NHL, MLB or a failed read cannot inherit the rounding of an
// earlier download.
void CWebLines::LoadRoundingOption()
{
    m_roundingOption.clear();
    if (oneOf(Sport(), {SportType::NHL, SportType::MLB}))
        return;
    try {
        CAppConfig settings;
        settings.SetActiveConnection(ActiveConnection());
        m_roundingOption = settings.GetValue(QStringLiteral("RoundingOption"), QString()).toUpper();
    } catch (const std::exception &) {
        // No option read: nothing is rounded.
    }
}

// Builds one row for each board line, ignored games included, because ApplyDownloadedLines pairs
// rows and lines by position. Leaving a row out would move the following games' values to the
// wrong lines.
void CWebLines::PrepareExistingLines(CLinesOdds &oLinesOdds)
{
    m_existingLines.clear();
    const bool checkStart = oneOf(Sport(), {SportType::NFL, SportType::CFB, SportType::NBA, SportType::CBB,
                                            SportType::MLB, SportType::NHL, SportType::WNBA});
    // The book's one clock and delay, as the wager checks read them.
    const GameStartRule rule = GameStartRule::Read(ActiveConnection());
    const int count = oLinesOdds.Count();
    m_existingLines.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i) {
        CLineOdd &line = *oLinesOdds.Item(i);
        ExistingLine row;
        row.HomeTeam = textOf(line, QStringLiteral("Home Team"));
        row.AwayTeam = textOf(line, QStringLiteral("Away Team"));
        row.Web = flagOf(line, QStringLiteral("Web"));
        row.IgnoreWeb = flagOf(line, QStringLiteral("IgnoreWeb"));
        row.Inactive = flagOf(line, QStringLiteral("Inactive"));

        const QString time = textOf(line, QStringLiteral("GameTime")).toUpper();
        // The start is checked only for times ending in "ET"; a game with another text in the
        // field stays open for download.
        if (checkStart && time.endsWith(QLatin1String("ET"))) {
            const QDate date = GameDateOf(textOf(line, QStringLiteral("GameDate")));
            bool started = false;
            if (Period() < 2) {
                started = rule.Started(date, time);
            } else if (date.isValid()) {
                // A second half is taken for started only once its game day is over.
                const QTime start = GameTimeOf(time);
                // Without a readable time the game is put at 23:59 Eastern. The day is then
                // compared on the rule's own clock: a game at 21:00 Eastern on January 10 falls on
                // January 11 in UTC, so with a UTC clock it counts as over from January 12.
                const QDateTime eastern(date, start.isValid() ? start : QTime(23, 59),
                                        QTimeZone("America/New_York"));
                started = eastern.toTimeZone(rule.Now().timeZone()).date() < rule.Now().date();
            }
            if (started) {
                // Set in the copy and not on the board, so the game is shut out of this download
                // without changing the stored flag.
                row.IgnoreWeb = QStringLiteral("1");
                if (AutoInactive())
                    fieldOf(line, QStringLiteral("Inactive")).SetValue(1);
            }
        }
        row.RotHome = row.MoneyLineHome = row.RotAway = row.MoneyLineAway = kNotFound;
        row.Line = row.OverUnder = row.InfoAway = row.InfoHome = kNotFound;
        // Date, time and prices start from the board's values, unlike the cells above, so whatever
        // is not replaced is written back as it was.
        row.GameDate = textOf(line, QStringLiteral("GameDate"));
        row.GameTime = textOf(line, QStringLiteral("GameTime"));
        row.VigLineAway = textOf(line, QStringLiteral("VigLineAway"));
        row.VigLineHome = textOf(line, QStringLiteral("VigLineHome"));
        row.VigOver = textOf(line, QStringLiteral("VigOver"));
        row.VigUnder = textOf(line, QStringLiteral("VigUnder"));
        m_existingLines.push_back(row);
    }
}

// Writes the rows to the board and returns whether no wanted game was missing. With ten open games
// and one missing, nine are written and the result is false; if each game is ignored, the result
// is true.
bool CWebLines::ApplyDownloadedLines(CLinesOdds &oLinesOdds)
{
    bool allFound = true;
    // Bounds the loop by the shorter of the two lists, in case the board's size changed after the
    // copy was made.
    const int count = std::min(oLinesOdds.Count(), static_cast<int>(m_existingLines.size()));
    for (int i = 1; i <= count; ++i) {
        const ExistingLine &row = m_existingLines[static_cast<size_t>(i - 1)];
        CLineOdd &line = *oLinesOdds.Item(i);
        if (Conv::Val(row.IgnoreWeb) != 0)
            continue;
        const bool both = BetStyle() == kBoth;
        const bool spread = BetStyle() == kPointSpread;
        const bool money = BetStyle() == kMoneyLine;
        if (!both && !spread && !money)
            continue;
        const bool moneyFound = row.MoneyLineHome != kNotFound || row.MoneyLineAway != kNotFound;
        const bool spreadFound = row.Line != kNotFound || row.OverUnder != kNotFound;
        // One delivered cell is enough. With kBoth and just an over/under, the game counts as
        // found and its spread and money cells are written blank.
        const bool gameFound = both ? moneyFound || spreadFound : spread ? spreadFound : moneyFound;
        const auto set = [&line](const char *name, const QVariant &value) {
            fieldOf(line, QLatin1String(name)).SetValue(value);
        };
        if (!gameFound) {
            allFound = false;
            if (AutoInactive())
                set("Inactive", 1);
            continue;
        }

        // For a half, the stored full-game rotation numbers take precedence and the downloaded
        // ones are the fallback. m_downloadedLine serves as scratch space here, since the site has
        // been read by now.
        if (Period() != 0) {
            GetFullGameRotations(Conv::CLng(Conv::Val(textOf(line, QStringLiteral("ScheduleID")))));
            set("RotHome", m_downloadedLine.HomeRot.isEmpty() ? row.RotHome : m_downloadedLine.HomeRot);
            set("RotAway", m_downloadedLine.AwayRot.isEmpty() ? row.RotAway : m_downloadedLine.AwayRot);
        } else {
            set("RotHome", row.RotHome);
            set("RotAway", row.RotAway);
        }
        set("InfoAway", row.InfoAway);
        set("InfoHome", row.InfoHome);
        if (both || money) {
            set("MoneyLineHome", blankIfNotFound(row.MoneyLineHome));
            set("MoneyLineAway", blankIfNotFound(row.MoneyLineAway));
        }
        if (both || spread) {
            set("Line", blankIfNotFound(row.Line));
            set("OverUnder", blankIfNotFound(row.OverUnder));
            set("VigLineAway", row.VigLineAway);
            set("VigLineHome", row.VigLineHome);
            set("VigOver", row.VigOver);
            set("VigUnder", row.VigUnder);
        }
        set("GameTime", row.GameTime);
        if (!row.GameDate.trimmed().isEmpty()) {
            // A date keeps the field's kind, so an unchanged date is no change.
            const QDate date = GameDateOf(row.GameDate);
            set("GameDate", date.isValid() ? QVariant(date) : QVariant(row.GameDate));
        }
        if (AutoInactive())
            set("Inactive", 0);
        // Comes after the reset to 0 so that the limit has the last word, with or without
        // AutoInactive. It reads back the Line just written and ignores its sign: with a limit of
        // 20, -24.5 becomes inactive and exactly 20 stays active. A limit of 0 turns the check
        // off.
        if (both && LineInactivateAmt() > 0) {
            const double size = std::abs(Conv::Val(textOf(line, QStringLiteral("Line"))));
            set("Inactive", size > LineInactivateAmt() ? 1 : 0);
        }
    }
    return allFound;
}

// Leaves both numbers empty when there is nothing usable, which tells the caller to take the
// downloaded ones.
void CWebLines::GetFullGameRotations(qint32 lScheduleID)
{
    m_downloadedLine.AwayRot.clear();
    m_downloadedLine.HomeRot.clear();
    if (lScheduleID == 0)
        return;
    try {
        Platform::Recordset rst;
        modCorbalt::NewRecordset(rst, ActiveConnection());
        // A row without a period counts as the full game; among several rows the lowest
        // LinesOddsID wins.
        rst.Open(QStringLiteral("SELECT RotAway, RotHome FROM LinesOdds "
                                "WHERE ScheduleID = ? AND COALESCE(Period, 0) = 0 ORDER BY LinesOddsID"),
                 ActiveConnection(), QVariantList{lScheduleID});
        if (rst.IsEOF())
            return;
        const QString away = Variant::Text(rst.Value(QStringLiteral("RotAway"))).trimmed();
        // The away number decides for both teams: if it reads as 0 or 9999, the home number is not
        // looked at.
        const double value = Conv::Val(away);
        if (value == 0 || value == 9999)
            return;
        m_downloadedLine.AwayRot = away;
        m_downloadedLine.HomeRot = Variant::Text(rst.Value(QStringLiteral("RotHome"))).trimmed();
    } catch (const std::exception &) {
        // The downloaded rotation numbers are used instead.
        m_downloadedLine.AwayRot.clear();
        // A failure while RotHome is read comes after AwayRot was set, so both are cleared to
        // avoid pairing numbers from two sources.
        m_downloadedLine.HomeRot.clear();
    }
}

// Names each wanted game that is still without a value. The test is the reverse of gameFound in
// ApplyDownloadedLines and has to change together with it, or a failed download could report no
// game.
void CWebLines::ReportLinesNotFound()
{
    const bool both = BetStyle() == kBoth;
    const bool spread = BetStyle() == kPointSpread;
    const bool money = BetStyle() == kMoneyLine;
    for (const ExistingLine &row : m_existingLines) {
        if (Conv::Val(row.IgnoreWeb) != 0)
            continue;
        const bool moneyMissing = row.MoneyLineAway == kNotFound && row.MoneyLineHome == kNotFound;
        const bool spreadMissing = row.Line == kNotFound && row.OverUnder == kNotFound;
        const bool missing = both ? moneyMissing && spreadMissing : spread ? spreadMissing : money && moneyMissing;
        if (missing)
            AddError(QStringLiteral("Could not find line for ") + row.AwayTeam + QStringLiteral(" @ ") + row.HomeTeam);
    }
}

} // namespace Corbalt
