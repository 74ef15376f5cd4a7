/*
 * Checks the download of schedules: reading the games from a page, translating the team names,
 * making room on the day or in the week, and storing what is new. The WebScheduleTest cases run
 * against a database, most through GetSchedule with pages from a local server, some by calling a
 * single step through ScheduleProbe. The reader tests need neither: the probe's record flag stops
 * each game at AddScheduleGame and keeps it as text, so only the parsing is judged. The last test
 * covers the filling of week and date placeholders in a site's address.
 */
#include "business/webscores/CWebSchedule.h"

#include "business/weblines/frmStatus.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "testing/LoopbackFeedServer.h"
#include "testing/ReferenceFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/WebProgressRecorder.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Testing::FixedClock;
using Corbalt::Testing::LoopbackFeedServer;
using Corbalt::Testing::ScopedTimeZone;
using Corbalt::Testing::WebProgressRecorder;

namespace {

using Corbalt::Testing::SmallBookKeys::kNFL;
using Corbalt::Testing::SmallBookKeys::kNBA;
using Corbalt::Testing::SmallBookKeys::kMLB;
// Written to Web.DownloadID by addSite to mark a row as a schedule site.
constexpr int kScheduleKind = 3;
const QDate kDay(2027, 1, 5);

// Opens the readers and the adding of one game; with record set it only notes each game a
// reader hands on ("away|home|date|time").
class ScheduleProbe : public CWebSchedule
{
public:
    // The readers move the shared progress window; here it stays hidden and goes with the probe.
    ScheduleProbe() { frmStatus::Default().SetSilent(true); }
    // The window is shared by the whole program, so it is unloaded here to keep one probe's state
    // from reaching the next test.
    ~ScheduleProbe() override { frmStatus::Default().Unload(); }

    using CWebSchedule::AddArchiveGameDates;
    using CWebSchedule::AddScheduleGame;
    using CWebSchedule::Game;
    using CWebSchedule::NoGamesFound;
    using CWebSchedule::ReadCbsSportslineSchedule;
    using CWebSchedule::ReadDonbestSchedule;
    using CWebSchedule::ReadEspnBaseballSchedule;
    using CWebSchedule::ReadEspnBasketballSchedule;
    using CWebSchedule::ReadEspnFootballSchedule;
    using CWebSchedule::ReadEspnHockeySchedule;
    using CWebSchedule::ReadMakerXMLGameDates;
    using CWebSchedule::ReadStandardGameDates;

    // The readers fill Game() and then call this method, so overriding it catches each game at the
    // point where reading ends and storing begins. With record off the call goes on to the real
    // method, which Add relies on.
    void AddScheduleGame() override
    {
        if (!record) {
            CWebSchedule::AddScheduleGame();
            return;
        }
        // Takes the texts as the reader left them, before any team is translated or any time
        // converted. A test that expects "TBA" is therefore checking the reader alone.
        handed << Game().awayTeam + u'|' + Game().homeTeam + u'|' + Game().dateText + u'|' + Game().timeText;
    }
    // Hands one game to the schedule as a reader would.
    void Add(const QString &away, const QString &home, const QString &time = QStringLiteral("TBA"))
    {
        // Sets the four fields the readers set, with the date always kDay, written as 1/5/2027.
        // The game goes through the same shared record as a reader's, so it is judged by the same
        // rules for conflicts and wagers.
        Game().awayTeam = away;
        Game().homeTeam = home;
        Game().dateText = kDay.toString(QStringLiteral("M/d/yyyy"));
        Game().timeText = time;
        AddScheduleGame();
    }

    // Off by default, so a probe stores its games unless a test asks otherwise. Turn it on before
    // calling a reader in a test without a database connection.
    bool record = false;
    QStringList handed;
};

// A text that does not parse fails the test here, which keeps a typing error in the sample from
// looking like a reader that found nothing.
Platform::XmlDocument xml(const char *text)
{
    Platform::XmlDocument document;
    EXPECT_TRUE(document.LoadXml(QString::fromUtf8(text)));
    return document;
}

} // namespace

// Combines a database of known teams with a local feed server and a recorder of progress calls. A
// test adds its seasons, teams, games and sites first, then points a download at them through
// setUp and compares the rows, messages and requests afterwards.
class WebScheduleTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only leaves that function, so it has to
        // be checked here before the server is started.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(server.Start());
    }

    // The insert goes through key, which runs the statement; the returned WebID is not needed. The
    // order decides which site is read first.
    void addSite(const QString &name, const QString &url, int sport, int order, int kind = kScheduleKind)
    {
        key(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, SortOrder) VALUES (?, ?, ?, ?, ?) "
                           "RETURNING WebID"),
            {name, url, sport, kind, order});
    }
    // Dates left out are stored as null. A test that walks the season's dates has to pass both,
    // the others can leave them off.
    int season(int sport, int year, bool weeks = false, const QDate &start = {}, const QDate &end = {})
    {
        return key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, StartDate, EndDate) "
                                  "VALUES (?, ?, 1, ?, ?, ?) RETURNING SeasonID"),
                   {year, sport, weeks ? 1 : 0, start.isValid() ? QVariant(start) : Variant::Null(),
                    end.isValid() ? QVariant(end) : Variant::Null()});
    }
    // Takes the keys of existing teams, so one team can be given several games, as the conflict
    // tests need. Week 0 stands for no week and is stored as null.
    int gameOn(int seasonID, int away, int home, const QDate &date, int week = 0)
    {
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, WeekID) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING ScheduleID"),
                   {seasonID, away, home, date, week == 0 ? Variant::Null() : QVariant(week)});
    }
    // One line is enough to make a game count as having lines, which keeps a download from
    // removing it.
    void lineOn(int seasonID, int scheduleID)
    {
        key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line) VALUES (?, ?, '-3') RETURNING LinesOddsID"),
            {seasonID, scheduleID});
    }
    // "Away @ Home|time|web|week" of the season's games on the day, by away team.
    QStringList games(int seasonID, const QDate &date = kDay)
    {
        // Reads the rows straight from the tables, in an order fixed by the team names, so the
        // order of storing does not matter. The web column tells the origin: 1 for a game a
        // download added, 0 for one inserted by gameOn. Nulls read as blanks, as in "Denver
        // Nuggets @ Chicago Bulls||0|".
        Platform::Recordset rows;
        rows.Open(QStringLiteral("SELECT A.Team AS Away, H.Team AS Home, S.GameTime, S.Web, S.WeekID FROM Schedule S "
                                 "INNER JOIN Team A ON A.TeamID = S.AwayTeamID "
                                 "INNER JOIN Team H ON H.TeamID = S.HomeTeamID "
                                 "WHERE S.SeasonID = ? AND S.GameDate = ? ORDER BY A.Team, H.Team"),
                  db(), QVariantList{seasonID, date});
        QStringList list;
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
            list << Variant::Text(rows.Value(QStringLiteral("Away"))) + QStringLiteral(" @ ")
                        + Variant::Text(rows.Value(QStringLiteral("Home"))) + u'|'
                        + Variant::Text(rows.Value(QStringLiteral("GameTime"))) + u'|'
                        + Variant::Text(rows.Value(QStringLiteral("Web"))) + u'|'
                        + Variant::Text(rows.Value(QStringLiteral("WeekID")));
        return list;
    }
    // The settings shared by the downloads in these tests. A case that needs another kind of
    // download, day or week sets it after this call, as the values here would otherwise overwrite
    // it.
    void setUp(CWebSchedule &download, int seasonID)
    {
        download.SetActiveConnection(db());
        download.SetSilent(true);
        download.SetSeasonID(seasonID);
        download.SetDownloadWhat(DownloadType::Schedule);
        download.SetGameDate(kDay);
    }

    LoopbackFeedServer server{QStringLiteral(CORBALT_FEEDS_DIR)};
    WebProgressRecorder view;
};

// Two sites feed one day: the sport's own feed and a page filed for every sport. Between them they
// cover a new game with a time, one without, a game already on file and a team nobody knows.
TEST_P(WebScheduleTest, SitesOfTheSportAndOfEverySportAddTheDaysNewGames)
{
    // The computer's zone is set to Central, away from the feed's Eastern times, so the conversion
    // shows: 19:30 ET is listed as 6:30 PM but stored as "19:30 ET".
    ScopedTimeZone chicago("America/Chicago");
    CCommon().ClearTimeZones();
    const int nba = season(kNBA, 2027);
    const int hawks = team(kNBA, QStringLiteral("Atlanta Hawks"));
    // The feed calls the team "ATL". The progress message keeps that name, while the stored game
    // and the list of added games use the team's own.
    translation(kNBA, hawks, QStringLiteral("ATL"));
    team(kNBA, QStringLiteral("Boston Celtics"));
    const int bulls = team(kNBA, QStringLiteral("Chicago Bulls"));
    const int nuggets = team(kNBA, QStringLiteral("Denver Nuggets"));
    translation(kNBA, team(kNBA, QStringLiteral("New Orleans Hornets")), QStringLiteral("New Orleans"));
    team(kNBA, QStringLiteral("Miami Heat"));
    gameOn(nba, nuggets, bulls, kDay); // the feed's game the other way round
    // Filed under sport -99 and not under kNBA, yet still read for the NBA season. Its order of 2
    // puts it after the feed, although it is inserted first.
    addSite(QStringLiteral("ESPN"), server.Url(QStringLiteral("/schedule_espn_nba.html")), -99, 2);
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/schedule_nba_{{yyyymmdd}}.xml")), kNBA, 1);

    CWebSchedule download;
    setUp(download, nba);
    QStringList progress;
    QList<WebScheduleResultType> results;
    QObject::connect(&download, &CWebFrame::DownloadProgress, [&progress](const QString &m) { progress << m; });
    QObject::connect(&download, &CWebSchedule::DownloadComplete,
                     [&results](WebScheduleResultType r) { results << r; });
    // The result is false because one game failed, even though two others were added. The signal's
    // value tells such a mixed outcome from a complete failure.
    EXPECT_FALSE(download.GetSchedule(false));

    EXPECT_EQ(results, QList<WebScheduleResultType>{WebScheduleResultType::GamesAddedWithErrors});
    EXPECT_EQ(download.Errors(), QStringList{QStringLiteral("Nobody @ Boston Celtics: Could not translate Nobody")});
    // Eastern 19:30 is listed in the computer's zone; a page without a time lists none.
    EXPECT_EQ(download.GamesAdded(),
              (QStringList{QStringLiteral("Atlanta Hawks @ Boston Celtics - 1/5/2027 6:30 PM"),
                           QStringLiteral("New Orleans Hornets @ Miami Heat - 1/5/2027 Time: TBD")}));
    // The Nuggets and Bulls game keeps its web mark of 0 and its sides: the same pair the other
    // way round counts as the game already on file, neither added again nor replaced.
    EXPECT_EQ(games(nba), (QStringList{QStringLiteral("Atlanta Hawks @ Boston Celtics|19:30 ET|1|"),
                                       QStringLiteral("Denver Nuggets @ Chicago Bulls||0|"),
                                       QStringLiteral("New Orleans Hornets @ Miami Heat||1|")}));
    EXPECT_TRUE(progress.contains(QStringLiteral("Downloading Schedule")));
    EXPECT_TRUE(progress.contains(QStringLiteral("Found ATL @ Boston Celtics")));
    // Called on the spot, the lambda lists the requested paths in the order they came in. That
    // order proves the sites were taken by SortOrder, with the date filled in as 20270105.
    const auto paths = [this] {
        QStringList list;
        for (const auto &request : server.Requests())
            list << request.path;
        return list;
    }();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/schedule_nba_20270105.xml"), QStringLiteral("/schedule_espn_nba.html")}));
    EXPECT_TRUE(view.Calls().isEmpty()) << view.Calls().join(u'\n').toStdString();

    // Everything is on file now.
    EXPECT_FALSE(download.GetSchedule(false));
    EXPECT_TRUE(download.GamesAdded().isEmpty());
    EXPECT_EQ(results.last(), WebScheduleResultType::NoGamesAddedWithErrors);
    EXPECT_EQ(games(nba).size(), 3);
}

// A new game may replace one that is already on the day for either of its teams, but only when the
// old one has no lines and no wagers. The single-letter teams are paired so that each Add below
// meets one kind of obstacle.
TEST_P(WebScheduleTest, AGameInTheWayGoesOnlyWithoutLinesAndWagersAndOnlyWhenBothTeamsAreClear)
{
    const int nba = season(kNBA, 2027);
    QHash<QString, int> teams;
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "V", "W", "X", "Y", "Z"})
        teams[QString::fromLatin1(name)] = team(kNBA, QString::fromLatin1(name));
    const auto t = [&teams](const char *name) { return teams[QString::fromLatin1(name)]; };
    gameOn(nba, t("A"), t("X"), kDay);              // no lines: makes room
    lineOn(nba, gameOn(nba, t("Y"), t("C"), kDay)); // lines: stays
    wager(nba, gameOn(nba, t("E"), t("Z"), kDay));  // a wager: stays
    gameOn(nba, t("G"), t("W"), kDay);              // could go, but H's game cannot
    wager(nba, gameOn(nba, t("V"), t("H"), kDay));
    gameOn(nba, t("I"), t("V"), kDay.addDays(1));   // another day is no conflict

    ScheduleProbe download;
    setUp(download, nba);
    // Add goes straight to the storing step, past GetSchedule, so the sport in which the names are
    // looked up has to be set by hand.
    download.SetSportID(kNBA);
    download.Add(QStringLiteral("A"), QStringLiteral("B"));
    download.Add(QStringLiteral("C"), QStringLiteral("D"));
    download.Add(QStringLiteral("E"), QStringLiteral("F"));
    // G's own game could be removed, but H's has a wager. Both teams are checked before anything
    // is deleted; otherwise G would lose its game with W and get nothing in return.
    download.Add(QStringLiteral("G"), QStringLiteral("H"));
    // D is free because C @ D was refused above, and I's other game is a day later. The time is
    // stored as "07:30 PM", padded to two digits.
    download.Add(QStringLiteral("I"), QStringLiteral("D"), QStringLiteral("7:30 PM"));

    EXPECT_EQ(download.Errors(),
              (QStringList{QStringLiteral("C already playing another oppenent in your sportsbook"),
                           QStringLiteral("E already playing another oppenent in your sportsbook (that game has wagers)"),
                           QStringLiteral("H already playing another oppenent in your sportsbook (that game has wagers)")}));
    // Only A @ X has disappeared, replaced by A @ B. The refused games left both the old rows and
    // their web mark of 0 untouched.
    EXPECT_EQ(games(nba), (QStringList{QStringLiteral("A @ B||1|"), QStringLiteral("E @ Z||0|"),
                                       QStringLiteral("G @ W||0|"), QStringLiteral("I @ D|07:30 PM|1|"),
                                       QStringLiteral("V @ H||0|"), QStringLiteral("Y @ C||0|")}));
    // Both wagers must survive, which would not be the case if a game with a wager had been
    // removed along the way.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 2);
    EXPECT_EQ(download.GamesAdded(), (QStringList{QStringLiteral("A @ B - 1/5/2027 Time: TBD"),
                                                  QStringLiteral("I @ D - 1/5/2027 7:30 PM")}));
}

// In a season played by weeks a team has one game a week, so a conflict is looked for across the
// week and not just on the day. The test first shows the refusal without a known week, then the
// download with one.
TEST_P(WebScheduleTest, AWeekSeasonLooksAtTheWholeWeekAndStoresTheWeek)
{
    const int nfl = season(kNFL, 2026, true);
    const int dallas = team(kNFL, QStringLiteral("Dallas Cowboys"));
    const int giants = team(kNFL, QStringLiteral("New York Giants"));
    team(kNFL, QStringLiteral("Philadelphia Eagles"));
    // Two days before the game in the feed but in the same week 3. In a season without weeks it
    // would be no conflict, as the neighbouring test shows with a game a day later.
    gameOn(nfl, dallas, giants, kDay.addDays(-2), 3); // earlier in the week, no lines
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/schedule_nfl_w{{ww}}.xml")), kNFL, 1);

    CWebSchedule download;
    setUp(download, nfl);
    // No such week exists, so the key falls back to 0 and GetSchedule treats the week as not
    // given.
    download.SetWeek(QStringLiteral("Week 99"));
    EXPECT_EQ(download.WeekID(), 0);
    EXPECT_FALSE(download.GetSchedule(false));
    EXPECT_EQ(download.Errors(), QStringList{QStringLiteral("Week not specified")});
    EXPECT_EQ(download.LastResult(), WebScheduleResultType::NoGamesAddedWithErrors);

    // Blanks around the name and the case of its letters do not matter: " week 3 " still finds
    // week 3.
    download.SetWeek(QStringLiteral(" week 3 "));
    EXPECT_EQ(download.WeekID(), 3);
    EXPECT_TRUE(download.GetSchedule(false)) << download.Errors().join(u'\n').toStdString();
    EXPECT_EQ(download.LastResult(), WebScheduleResultType::GamesAddedNoErrors);
    // The {{ww}} form pads the week to two digits, so week 3 asks for w03.
    EXPECT_EQ(server.Requests().last().path, QStringLiteral("/schedule_nfl_w03.xml"));
    EXPECT_EQ(games(nfl), QStringList{QStringLiteral("Dallas Cowboys @ Philadelphia Eagles|16:25 ET|1|3")});
    // The game with the Giants is gone, replaced by the one with the Eagles, although the two fall
    // on different dates.
    EXPECT_TRUE(games(nfl, kDay.addDays(-2)).isEmpty());
}

// When a site lists the same pair twice on a day, the second listing belongs to the teams whose
// names end in "-DH2". The count starts anew with each site, so two sites that list one game do
// not make a double header.
TEST_P(WebScheduleTest, DoubleHeadersAreCountedPerSite)
{
    // The computer is put on the feed's own zone, so listed and stored times agree: 13:05 ET is
    // listed as 1:05 PM.
    ScopedTimeZone eastern("America/New_York");
    CCommon().ClearTimeZones();
    const int mlb = season(kMLB, 2027);
    translation(kMLB, team(kMLB, QStringLiteral("Boston Red Sox")), QStringLiteral("BOS"));
    translation(kMLB, team(kMLB, QStringLiteral("New York Yankees")), QStringLiteral("NYY"));
    // Only Boston and New York get a "-DH2" team. The Cubs and Cardinals are left without one,
    // which makes their second game fail.
    team(kMLB, QStringLiteral("Boston Red Sox-DH2"));
    team(kMLB, QStringLiteral("New York Yankees-DH2"));
    translation(kMLB, team(kMLB, QStringLiteral("Chicago Cubs")), QStringLiteral("CHC"));
    translation(kMLB, team(kMLB, QStringLiteral("St. Louis Cardinals")), QStringLiteral("STL"));
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/schedule_mlb.xml")), kMLB, 1);
    // The same day's first game again, from another site: no phantom second game.
    addSite(QStringLiteral("DONBEST XML"), server.Url(QStringLiteral("/schedule_donbest_mlb.xml")), kMLB, 2);

    CWebSchedule download;
    setUp(download, mlb);
    EXPECT_FALSE(download.GetSchedule(false));
    // The second game of a team without a "-DH2" team is refused, not stored without a team.
    EXPECT_EQ(download.Errors(), QStringList{QStringLiteral("CHC @ STL: Could not translate Chicago Cubs-DH2")});
    EXPECT_EQ(download.GamesAdded(),
              (QStringList{QStringLiteral("Boston Red Sox @ New York Yankees - 1/5/2027 1:05 PM"),
                           QStringLiteral("Boston Red Sox-DH2 @ New York Yankees-DH2 - 1/5/2027 Time: TBD"),
                           QStringLiteral("Chicago Cubs @ St. Louis Cardinals - 1/5/2027 2:20 PM")}));
    // The second Boston game came without a time and is stored with a blank one. For Chicago just
    // the first game is there, with its 14:20 unchanged by the refused second.
    EXPECT_EQ(games(mlb), (QStringList{QStringLiteral("Boston Red Sox @ New York Yankees|13:05 ET|1|"),
                                       QStringLiteral("Boston Red Sox-DH2 @ New York Yankees-DH2||1|"),
                                       QStringLiteral("Chicago Cubs @ St. Louis Cardinals|14:20 ET|1|")}));
}

// Goes through the checks GetSchedule makes before it asks a site for anything. Each case breaks
// one condition and names the message and the result that must follow.
TEST_P(WebScheduleTest, RefusalsBeforeAnythingIsFetched)
{
    const int nba = season(kNBA, 2027);
    const int nfl = season(kNFL, 2027, true);
    struct Case
    {
        int season;
        DownloadType what;
        QDate day;
        QString message;
        // Empty for a refusal that sets no result, as with a kind of download GetSchedule does not
        // handle.
        std::optional<WebScheduleResultType> result;
    };
    const auto noGames = WebScheduleResultType::NoGamesAddedWithErrors;
    for (const Case &c : {
             Case{0, DownloadType::Schedule, kDay, QStringLiteral("A season must be specified "), noGames},
             Case{nba, DownloadType::ArchivedSchedule, kDay, QStringLiteral("Cannont determine what to download"), {}},
             Case{nba, DownloadType::Schedule, QDate(), QStringLiteral("Game Date not specified"), noGames},
             Case{999999, DownloadType::Schedule, kDay, QStringLiteral("Season not found in the database"), noGames},
             Case{nfl, DownloadType::Schedule, kDay, QStringLiteral("Week not specified"), noGames},
             // The dates of a week season need no week, nor a date.
             Case{nfl, DownloadType::AvailableGameDates, QDate(),
                  QStringLiteral("Could not find any web sites to download the schedule from"),
                  WebScheduleResultType::NoGamesDatesFoundWithErrors},
         }) {
        // A new object for each case, because errors and the last result stay with the object and
        // would carry over from the case before.
        CWebSchedule download;
        setUp(download, c.season);
        // Overrides what setUp has just chosen, so both values have to be set after it.
        download.SetDownloadWhat(c.what);
        download.SetGameDate(c.day);
        int failed = 0;
        QObject::connect(&download, &CWebFrame::DownloadErrors, [&failed] { ++failed; });
        EXPECT_FALSE(download.GetSchedule(false));
        EXPECT_EQ(download.Errors(), QStringList{c.message});
        // DownloadErrors is sent exactly once for each refusal, so a window listening to it shows
        // the message a single time.
        EXPECT_EQ(failed, 1) << c.message.toStdString();
        // Compares an optional with an optional: for the case that sets no result, both sides have
        // to be empty.
        EXPECT_EQ(download.LastResult(), c.result) << c.message.toStdString();
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

// Three ways to end without a new game and still return true: the sites are left out, or a page is
// read that holds no games. The last result tells them apart.
TEST_P(WebScheduleTest, SkippedSitesAndPagesWithoutGames)
{
    const int nba = season(kNBA, 2027);
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/schedule_nba_{{yyyymmdd}}.xml")), kNBA, 1);
    addSite(QStringLiteral("QZV OTHER"), server.Url(QStringLiteral("/schedule_espn_nba.html")), kNBA, 2);
    CWebSchedule download;
    setUp(download, nba);
    // Passing true leaves out both sites whose names begin with QZV, not just the feed with the
    // full name. With nothing left to read, the schedule counts as up to date and not as an error.
    EXPECT_TRUE(download.GetSchedule(true));
    EXPECT_EQ(download.LastResult(), WebScheduleResultType::ScheduleUpToDate);
    EXPECT_TRUE(server.Requests().isEmpty());

    // A page without a game block: nothing to download, and the object remembers it.
    addSite(QStringLiteral("ESPN"), server.Url(QStringLiteral("/schedule_nfl_w03.xml")), kNBA, 3);
    EXPECT_TRUE(download.GetSchedule(true));
    EXPECT_EQ(download.LastResult(), WebScheduleResultType::NoGamesToDownload);
    EXPECT_EQ(server.Requests().size(), 1);
}

// Without a list from a site, the dates are worked out by walking day by day from the season's
// start to today or to the season's end, whichever comes first. Both ends are included.
TEST_P(WebScheduleTest, ComputedGameDatesRunFromTheSeasonsStartToTodayOrItsEnd)
{
    struct Case
    {
        QDate start, end, today;
        int entries;
        QString first, last;
    };
    const QDate jan1(2027, 1, 1);
    const QDate mar31(2027, 3, 31);
    // Raised before each use, so the four seasons get the years 2101 to 2104 and none repeats
    // another's year for the same sport.
    int year = 2100;
    for (const Case &c : {
             // January 1 to February 10 makes 31 + 10 = 41 entries. In the next case the season
             // ends before today, so the count stops at March 31: 31 + 28 + 31 = 90. A season of a
             // single day still gives one entry.
             Case{jan1, mar31, QDate(2027, 2, 10), 41, QStringLiteral("January 01, 2027|A"),
                  QStringLiteral("February 10, 2027|A")},
             Case{jan1, mar31, QDate(2027, 4, 5), 90, QStringLiteral("January 01, 2027|A"),
                  QStringLiteral("March 31, 2027|A")},
             Case{jan1, jan1, QDate(2027, 2, 10), 1, QStringLiteral("January 01, 2027|A"),
                  QStringLiteral("January 01, 2027|A")},
             // Not begun yet: no dates, and the walk ends.
             Case{jan1, mar31, QDate(2026, 12, 14), 0, {}, {}},
         }) {
        // Fixes today's date for the walk. Without it the number of entries would change with the
        // day the test is run.
        FixedClock clock(QDateTime(c.today, QTime(12, 0)));
        ScheduleProbe download;
        download.SetActiveConnection(db());
        download.SetSeasonID(season(kNBA, ++year, false, c.start, c.end));
        download.SetGameDates({QStringLiteral("January 01, 2027|C")}); // another ending is another entry
        download.ReadStandardGameDates();
        // Leaves out the entry set above, which stays first in the list, so that only the computed
        // dates are counted.
        const QStringList dates = download.GameDates().mid(1);
        // Stops the test on a wrong count, since first() and last() must not be called on an empty
        // list.
        ASSERT_EQ(dates.size(), c.entries) << c.today.toString().toStdString();
        if (c.entries > 0) {
            EXPECT_EQ(dates.first(), c.first);
            EXPECT_EQ(dates.last(), c.last);
            if (c.entries > 1) {
                EXPECT_EQ(dates[1], QStringLiteral("January 02, 2027|A"));
            }
        }
    }
}

// A site lists only its current dates, marked "C"; the earlier ones of the season are computed,
// marked "A", and put in front. The walk runs from the season's start up to the day before the
// first current date.
TEST_P(WebScheduleTest, ArchiveDatesGoAheadOfTheCurrentOnesAndStopWhenTheSeasonStartsLater)
{
    FixedClock clock(QDateTime(QDate(2027, 1, 12), QTime(12, 0)));
    const QStringList current{QStringLiteral("January 10, 2027|C"), QStringLiteral("January 11, 2027|C")};
    struct Case
    {
        QDate start;
        QStringList expected;
    };
    for (const Case &c : {
             // A season from January 7 leaves three days before the first current date, the 10th:
             // the 7th, 8th and 9th. One that starts on the 10th itself leaves none, so the list
             // stays as it was.
             Case{QDate(2027, 1, 7),
                  {QStringLiteral("January 07, 2027|A"), QStringLiteral("January 08, 2027|A"),
                   QStringLiteral("January 09, 2027|A"), current[0], current[1]}},
             Case{QDate(2027, 1, 10), current},
             // After the first current date: up to today, at the end.
             Case{QDate(2027, 1, 12), {current[0], current[1], QStringLiteral("January 12, 2027|A")}},
             // After tomorrow too: the walk ends at once.
             Case{QDate(2027, 2, 1), current},
         }) {
        ScheduleProbe download;
        download.SetActiveConnection(db());
        // The day of the year makes the season's year differ in each case: January 7 gives 2007
        // and February 1 gives 2032.
        download.SetSeasonID(season(kNBA, 2000 + c.start.dayOfYear(), false, c.start, QDate(2027, 6, 1)));
        download.SetGameDates(current);
        download.AddArchiveGameDates();
        // Compares the whole list, so the order counts as well: archive dates ahead of the current
        // ones, except when the season starts after the first of them.
        EXPECT_EQ(download.GameDates(), c.expected) << c.start.toString().toStdString();
    }
}

CORBALT_INSTANTIATE_BACKENDS(WebScheduleTest);

// ---- The readers alone ------------------------------------------------------------------------------

TEST(WebScheduleReaders, MakerGameDatesOfTheSeasonsSport)
{
    // The reader takes only the dates under the season's year and the sport's name, so the 2026
    // block and the hockey dates are passed over. "January-05-2027" and "January-5-2027" are the
    // same day and give one entry.
    ScheduleProbe download;
    // There is no season in a database to take the year and the sport's name from, so both are set
    // by hand. They must match the attribute and the tag in the sample text.
    download.SetSeasonYear(QStringLiteral("2027"));
    download.SetSportName(QStringLiteral("NBA-Basketball"));
    download.ReadMakerXMLGameDates(xml(R"x(<QZVSystemsInc><Schedule>
        <Season year="2026"><NBA-Basketball><December-30-2026/></NBA-Basketball></Season>
        <Season year="2027"><NHL-Hockey><January-02-2027/></NHL-Hockey>
          <NBA-Basketball><January-05-2027/><January-5-2027/><February-01-2027/></NBA-Basketball></Season>
        </Schedule></QZVSystemsInc>)x"));
    EXPECT_EQ(download.GameDates(),
              (QStringList{QStringLiteral("January 05, 2027"), QStringLiteral("February 01, 2027")}));
}

TEST(WebScheduleReaders, DonbestScheduleTakesTheDaysGamesOfTheLeague)
{
    // One sample text holds a game for each rule: another league, another day, a time too short, a
    // number out of range and a missing time. What is handed on shows which of them got through.
    ScheduleProbe download;
    download.record = true;
    download.SetSport(SportType::NBA);
    download.SetGameDate(kDay);
    // Names come out in capitals and without the "(N)" after Boston. In the Denver game the first
    // and the last participant make up the pair, so Utah, listed between them, is dropped.
    download.ReadDonbestSchedule(xml(R"x(<ODDS>
        <LEAGUE number="4"><GAME date="20270105" time="1600"><P number="501" name="Duke"/><P name="UNC"/></GAME></LEAGUE>
        <LEAGUE number="3">
          <GAME date="20270105" time="1605"><P number="701" name="Boston (N)"/><P number="702" name="Miami"/></GAME>
          <GAME date="20270105" time="12"><P number="703" name="Denver"/><P name="Utah"/><P name="Phoenix"/></GAME>
          <GAME date="20270105" time="1700"><P number="9001" name="Odd"/><P name="Even"/></GAME>
          <GAME date="20270106" time="1700"><P number="705" name="Tomorrow"/><P name="Team"/></GAME>
          <GAME date="20270105"><P number="707" name="No"/><P name="Time"/></GAME>
          <GAME date="20270105" time="1800"><P number="709" name="Never"/><P name="Read"/></GAME>
        </LEAGUE></ODDS>)x"));
    // Pacific 16:05 is Eastern 19:05; a short time is unknown; 9000 and up are no games; a game
    // without a time ends the reading.
    EXPECT_EQ(download.handed, (QStringList{QStringLiteral("BOSTON|MIAMI|01/05/2027|19:05 ET"),
                                            QStringLiteral("DENVER|PHOENIX|01/05/2027|TBA")}));
    EXPECT_FALSE(download.NoGamesFound());
    // The same probe reads a text with a different root element, which must turn the flag on even
    // though the reading before had left it off.
    download.ReadDonbestSchedule(xml("<lines/>"));
    EXPECT_TRUE(download.NoGamesFound());
}

// Unnumbered
TEST(WebScheduleReaders, EspnPagesHandEachGamesTeams)
{
    struct Case
    {
        SportType sport;
        const char *page;
        QStringList handed;
    };
    const QString day = kDay.toString(QStringLiteral("M/d/yyyy"));
    // Each page is a shortened piece of HTML with just the marks its reader looks for. The
    // expected games hold %1 in place of the date, which is filled in below.
    for (const Case &c : {
             // A rank such as "(12)" is cut from the name, while "(A)" and "(0)" stay, being no
             // ranks. Football pages give "TBD" for the time, the other sports "TBA". In the
             // basketball case "NO/Oklahoma City" becomes New Orleans; in the baseball case the
             // tab inside "New York" is removed without a blank, and the last table, cut off after
             // one team, hands on nothing.
             Case{SportType::CFB,
                  R"x(<div class="game-status"><p>Final</p><a class="team-name" href="x">(12) Boise State</a>
                     <a class="team-name" href="y"> (A) Team </a><div class="game-status"><p>8:00</p>
                     <a class="team-name" href="z">(0) Zero</a><a class="team-name" href="w">Wyoming</a>)x",
                  {QStringLiteral("Boise State|(A) Team|%1|TBD"), QStringLiteral("(0) Zero|Wyoming|%1|TBD")}},
             Case{SportType::NBA,
                  R"x(<div id="LSStatus">7:00</div><div class="lsTeam"><a>Utah</a></div>
                     <div class="lsTeam"><a>NO/Oklahoma City</a></div>)x",
                  {QStringLiteral("Utah|New Orleans|%1|TBA")}},
             Case{SportType::MLB,
                  "<table class=\"game-header-table\"><a href=\"clubhouse?team=bos\">Boston</a>\n"
                  "<td class=\"team-score\"><span>0</span><a href=\"clubhouse?team=nyy\">New\tYork</a>"
                  "<td class=\"team-score\"><span>0</span><ul class=\"game-info\"><li>x</li>"
                  "<table class=\"game-header-table\"><a href=\"clubhouse?team=tb\">Tampa",
                  {QStringLiteral("Boston|NewYork|%1|TBA")}},
             Case{SportType::NHL,
                  "<table class=\"game-header-table\"><td class=\"team-name\"><a>Ottawa</a></td>"
                  "<td class=\"team-score\">1</td><td class=\"team-name\"><a>Boston</a></td>",
                  {QStringLiteral("Ottawa|Boston|%1|TBA")}},
         }) {
        ScheduleProbe download;
        download.record = true;
        download.SetSport(c.sport);
        download.SetGameDate(kDay);
        const QString page = QString::fromUtf8(c.page);
        // Each sport has its own reader because the pages are built differently. The default
        // branch serves the hockey case, the only one left.
        switch (c.sport) {
        case SportType::CFB:
            download.ReadEspnFootballSchedule(page);
            break;
        case SportType::NBA:
            download.ReadEspnBasketballSchedule(page);
            break;
        case SportType::MLB:
            download.ReadEspnBaseballSchedule(page);
            break;
        default:
            download.ReadEspnHockeySchedule(page);
            break;
        }
        QStringList expected;
        // Puts the date into %1 in the form the readers use, 1/5/2027.
        for (const QString &game : c.handed)
            expected << game.arg(day);
        EXPECT_EQ(download.handed, expected) << c.page;
        EXPECT_FALSE(download.NoGamesFound());
    }
    // A new probe, so that the flag can only come from this page. No sport or date is set, as the
    // page has no game that would need them.
    ScheduleProbe empty;
    empty.record = true;
    empty.ReadEspnFootballSchedule(QStringLiteral("<html>no games</html>"));
    EXPECT_TRUE(empty.handed.isEmpty());
    EXPECT_TRUE(empty.NoGamesFound());
}

TEST(WebScheduleReaders, CbsPageTakesTheGamesUnderTheDaysHeading)
{
    // Two headings with two tables each, one game to a table. The tables are not nested under a
    // heading, so a reader can tell which day a game belongs to only by its place between the
    // headings.
    const QString page = QStringLiteral(
        "<td class=\"date\">Tuesday, January  5, 2027</td>"
        "<div class=SLTables1><table><tr class=columnrow align=left><td>Time</td><td><a href=/a>Army</a></td>"
        "<td><a href=/n>Navy</a></td></tr></table></div>"
        "<div class=SLTables1><table><tr class=columnrow align=left><td>Time</td><td><a href=/u>Utah</a></td>"
        "<td><a href=/b>BYU</a></td></tr></table></div>"
        "<td class=\"date\">Friday, January 15, 2027</td>"
        "<div class=SLTables1><table><tr class=columnrow align=left><td>Time</td><td><a href=/o>Ohio</a></td>"
        "<td><a href=/k>Kent</a></td></tr></table></div>"
        "<div class=SLTables1><table><tr class=columnrow align=left><td>Time</td><td><a href=/t>Toledo</a></td>"
        "<td><a href=/m>Miami OH</a></td></tr></table></div>");
    struct Case
    {
        QDate day;
        QStringList handed;
        bool noGames;
    };
    // The three days cover a heading followed by another, the last heading of the page, and a day
    // with no heading at all. For January 6 no game may be taken from the neighbouring days, and
    // the page counts as having none.
    for (const Case &c : {
             // Two blanks before a one-digit day; the next day's games are not taken.
             Case{kDay, {QStringLiteral("Army|Navy|1/5/2027|TBA"), QStringLiteral("Utah|BYU|1/5/2027|TBA")}, false},
             // The last day takes every remaining table.
             Case{QDate(2027, 1, 15),
                  {QStringLiteral("Ohio|Kent|1/15/2027|TBA"), QStringLiteral("Toledo|Miami OH|1/15/2027|TBA")}, false},
             Case{QDate(2027, 1, 6), {}, true},
         }) {
        ScheduleProbe download;
        download.record = true;
        download.SetSport(SportType::CFB);
        // The reader picks the heading by this date, so it has to be set before the page is read.
        download.SetGameDate(c.day);
        download.ReadCbsSportslineSchedule(page);
        EXPECT_EQ(download.handed, c.handed) << c.day.toString().toStdString();
        EXPECT_EQ(download.NoGamesFound(), c.noGames);
    }
}

TEST(WebScheduleAddresses, WeekAndDatePlaceholders)
{
    // Plain texts in and out: ExpandScheduleAddress is static and works only from the address, the
    // week, the season's year and the date, so no download object is needed.
    struct Case
    {
        const char *address, *week, *expected;
    };
    // Blanks around the address are trimmed and a placeholder is replaced wherever it occurs.
    // Without a week {{yyyy}} is the year of the date, 2027; with one it is the season's year,
    // 2026.
    for (const Case &c : {
             // Only one form is filled in among those that compete: {{ww}} goes before {{w}}, and
             // {{w+1}} before {{w-2}}. With Week 7 the fifth address gets 7 + 1 = 8 and keeps
             // {{w-2}} as text, while the last, having nothing else, gets 7 - 2 = 5.
             Case{" http://x/{{yyyymmdd}}/{{yyyymmdd}} ", "", "http://x/20270105/20270105"},
             Case{"http://x/{{yyyy}}-{{mm}}", "", "http://x/2027-{{mm}}"},
             Case{"http://x/w{{ww}}/{{w}}", "Week 3", "http://x/w03/{{w}}"},
             Case{"http://x/w{{w}}?y={{yyyy}} ", "week 12", "http://x/w12?y=2026"},
             Case{"http://x/{{w+1}}/{{w-2}}", "Week 7", "http://x/8/{{w-2}}"},
             Case{"http://x/{{w-2}}", "Week 7", "http://x/5"},
         })
        EXPECT_EQ(CWebSchedule::ExpandScheduleAddress(QString::fromLatin1(c.address), QString::fromLatin1(c.week),
                                                      QStringLiteral("2026"), QStringLiteral("1/5/2027")),
                  QString::fromLatin1(c.expected))
            << c.address;
}
