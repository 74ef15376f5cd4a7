/*
 * Follows the lines download from the site rows in the database to the board it fills. Cleaning a
 * line and writing lines to the board are tried alone through MatcherProbe; the other tests run
 * GetLines against feeds from a local server under a fixed clock. The fixture adds teams, a season
 * and three games. A download test then adds its sites, reads the board and calls GetLines, in
 * that order, because lines are matched to the games already on the board. Two counters show which
 * closing signals came.
 */
#include "business/weblines/CWebLines.h"

#include "business/datacore/CAppConfig.h"
#include "business/games/CLinesOdds.h"
#include "business/weblines/frmWeb.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/LoopbackFeedServer.h"
#include "testing/TestClock.h"
#include "testing/WebProgressRecorder.h"

#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Testing::FixedClock;
using Corbalt::Testing::LoopbackFeedServer;
using Corbalt::Testing::WebProgressRecorder;

namespace {

using Corbalt::Testing::SmallBookKeys::kNFL;
using Corbalt::Testing::SmallBookKeys::kMLB;
using Corbalt::Testing::SmallBookKeys::kNBA;
// Has to equal the ID the installed database gives the lines kind, since the Web rows written here
// are looked up by it.
constexpr qint32 kLinesKind = 1;

// Lets the matcher and the writer run without a fetch: CurrentLine is filled by hand before
// MatchDownloadedLine, and ExistingLines before ApplyDownloadedLines.
class MatcherProbe : public CWebLines
{
public:
    using CWebLines::ApplyDownloadedLines;
    using CWebLines::CurrentLine;
    using CWebLines::ExistingLines;
    using CWebLines::MatchDownloadedLine;
    using CWebLines::PrepareExistingLines;
    using CWebLines::SetBookSettings;
    using CWebLines::StartSite;
};

// The games' times are written in ET, so the fixed clocks carry that zone as well. In the
// machine's own zone the moment at which a game counts as started would shift.
const QTimeZone &eastern()
{
    static const QTimeZone zone("America/New_York");
    return zone;
}

} // namespace

// What the matcher makes of a line's texts before it looks for the game: cleaning, spread words,
// the book's half points and prices "OFF".
TEST(LineMatcher, CleansAndRoundsTheLineInPlace)
{
    struct Case
    {
        const char *name;
        SportType sport;
        const char *code;
        const char *option;
        const char *spread;
        const char *total;
        const char *expectedSpread;
        const char *expectedTotal;
    };
    // Only halves are rounded. UP turns -3.5 into -3 and DOWN turns it into -4, by value; for KT
    // the spread goes by its size, so UP gives -4 and DOWN gives -3. Totals of 44.5 become 45 or
    // 44. Both spellings of a pick become 0, a spread that is no number becomes OFF, and an empty
    // one stays empty.
    const Case cases[] = {
        {"no option", SportType::NBA, "", "", "+7", " 44.5 ", "7", "44.5"},
        {"UP, other book", SportType::NBA, "", "up", "-3.5", "44.5", "-3", "45"},
        {"UP, KT away from zero", SportType::NBA, "kt", "UP", "-3.5", "44", "-4", "44"},
        {"UP, KT positive", SportType::NBA, "KT", "UP", "3.5", "", "4", ""},
        {"DOWN, other book", SportType::NFL, "", "DOWN", "-3.5", "44.5", "-4", "44"},
        {"DOWN, KT towards zero", SportType::NFL, "KT", "DOWN", "-3.5", "", "-3", ""},
        {"DOWN, both books 7.5", SportType::NFL, "KT", "DOWN", "+7.5", "", "7", ""},
        {"-0.5 up for KT", SportType::NFL, "KT", "UP", "-0.5", "", "-1", ""},
        {"whole numbers stay", SportType::NBA, "", "UP", "-3", "44", "-3", "44"},
        {"pick", SportType::NBA, "", "UP", "pk", "", "0", ""},
        {"PICK", SportType::NBA, "", "", "PICK", "", "0", ""},
        {"off the board", SportType::NBA, "", "", "xx", "", "OFF", ""},
    };
    for (const Case &c : cases) {
        // A new probe for each row keeps the settings and texts of one row out of the next.
        MatcherProbe lines;
        lines.SetSport(c.sport);
        // The code and the option work in either case, as the rows with "kt" and "up" show.
        lines.SetBookSettings(QString::fromLatin1(c.code), QString::fromLatin1(c.option));
        // A reference to the probe's own line: the matcher changes it in place, and the checks
        // below read the same object.
        DownloadedLine &line = lines.CurrentLine();
        line.Spread = QString::fromLatin1(c.spread);
        line.Total = QString::fromLatin1(c.total);
        // These texts are the same in each row, so their cleaning must not depend on the sport,
        // the code or the option. The name loses its "(N)", a price loses its plus sign, "off"
        // becomes EVEN, and -110 passes unchanged.
        line.AwayTeam = QStringLiteral(" Utah Jazz (N) ");
        line.AwayMoneyLine = QStringLiteral(" +150 ");
        line.AwaySpreadVig = QStringLiteral(" off ");
        line.OverVig = QStringLiteral("-110");
        // No existing lines were prepared, so there is no game to find; the texts are cleaned all
        // the same.
        lines.MatchDownloadedLine();
        EXPECT_EQ(line.Spread, QString::fromLatin1(c.expectedSpread)) << c.name;
        EXPECT_EQ(line.Total, QString::fromLatin1(c.expectedTotal)) << c.name;
        EXPECT_EQ(line.AwayTeam, QStringLiteral("Utah Jazz")) << c.name;
        EXPECT_EQ(line.AwayMoneyLine, QStringLiteral("150")) << c.name;
        EXPECT_EQ(line.AwaySpreadVig, QStringLiteral("EVEN")) << c.name;
        EXPECT_EQ(line.OverVig, QStringLiteral("-110")) << c.name;
    }
}

class LinesDownloadTest : public Corbalt::Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip or a fatal failure in the base set-up does not leave this function by itself, so
        // it is asked for before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(server.Start());
        // Team IDs are kept by name for game() to look up. The "-DH2" names are teams of their own
        // and make up the second game of a double header.
        for (const char *name : {"Boston Red Sox", "New York Yankees", "Boston Red Sox-DH2", "New York Yankees-DH2",
                                 "Texas Rangers", "Seattle Mariners", "Arizona Diamondbacks", "Colorado Rockies"})
            teams[QString::fromLatin1(name)] = team(kMLB, QString::fromLatin1(name));
        // Lets a feed that writes "NY Yankees" find the home team, whose own name is "New York
        // Yankees".
        run(QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) VALUES (?, ?, 'NY Yankees')"),
            {kMLB, teams[QStringLiteral("New York Yankees")]});
        // The season is added before the games because they store its ID.
        season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks) VALUES (2026, ?, 3, 0) "
                                    "RETURNING SeasonID"),
                     {kMLB});
        redSox = game(QStringLiteral("Boston Red Sox"), QStringLiteral("New York Yankees"), QStringLiteral("7:05 PM ET"));
        secondGame = game(QStringLiteral("Boston Red Sox-DH2"), QStringLiteral("New York Yankees-DH2"),
                          QStringLiteral("10:05 PM ET"));
        rangers = game(QStringLiteral("Texas Rangers"), QStringLiteral("Seattle Mariners"), QStringLiteral("9:35 PM ET"));
        board.SetActiveConnection(db());
        lines.SetActiveConnection(db());
        // In silent mode progress arrives as signals, which a test can collect; the cancelling
        // test turns it off to get a window.
        lines.SetSilent(true);
        QObject::connect(&lines, &CWebLines::LinesDownloadComplete, [this] { ++completed; });
        QObject::connect(&lines, &CWebFrame::DownloadErrors, [this] { ++failed; });
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    int key(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    int team(qint32 sport, const QString &name)
    {
        return key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?) RETURNING TeamID"), {name, sport});
    }
    // QHash::value gives 0 for an unknown name, so a team has to be added before its game. The
    // season in use is whatever the member holds at the time of the call.
    int game(const QString &away, const QString &home, const QString &time, const QDate &date = QDate(2026, 12, 14))
    {
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING ScheduleID"),
                   {season, teams.value(away), teams.value(home), date, time});
    }
    // Period stays NULL, which serves the full game; the test for a half writes its own row with
    // period 1. The order decides when a site's turn comes.
    void site(const QString &name, const QString &url, int order, qint32 sport = kMLB)
    {
        run(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, Period, SortOrder) "
                           "VALUES (?, ?, ?, ?, NULL, ?)"),
            {name, url, sport, kLinesKind, order});
    }
    // Also gives a second download a fresh start, since lines filled in earlier but not saved are
    // dropped. A failed ASSERT leaves this helper only, and the calling test goes on.
    void readBoard(const QString &date = QStringLiteral("12/14/2026"))
    {
        ASSERT_TRUE(board.GetLinesOdds(season, date, false, QDateTime(), 0, false, false, 0, 0, false));
    }
    CLineOdd &lineOf(int scheduleID)
    {
        for (const auto &item : board) {
            if (item->Text(QStringLiteral("ScheduleID")) == QString::number(scheduleID))
                return *item;
        }
        // The result is a reference and cannot say "none", so a missing game throws, which
        // GoogleTest reports as a failure of the test.
        throw std::runtime_error("no line for the game");
    }
    // The named fields of a game's line, "Name=value" joined by blanks.
    QString fields(int scheduleID, const QStringList &names)
    {
        QStringList out;
        for (const QString &name : names)
            out << name + QLatin1Char('=') + lineOf(scheduleID).Text(name);
        return out.join(QLatin1Char(' '));
    }
    // The paths the server was asked for, with which a test proves both that a site was read and
    // that another was left alone.
    QStringList requested() const
    {
        QStringList paths;
        for (const auto &request : server.Requests())
            paths << request.path;
        return paths;
    }

    LoopbackFeedServer server{QStringLiteral(CORBALT_FEEDS_DIR)};
    WebProgressRecorder view;
    QHash<QString, int> teams;
    int season = 0, redSox = 0, secondGame = 0, rangers = 0;
    CLinesOdds board;
    CWebLines lines;
    int completed = 0;
    int failed = 0;
    // Noon of the game day, before the first of the three evening games. A test that needs another
    // time puts its own FixedClock over this one.
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(12, 0), eastern())};
};

TEST_P(LinesDownloadTest, TheFirstSiteThatFindsEveryLineEndsTheWalk)
{
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 1);
    // This second site is there to show that it is not asked once the first has found every line.
    site(QStringLiteral("QZV Systems XML"), server.Url(QStringLiteral("/makerlines_mlb.xml")), 2);
    readBoard();
    QStringList progress;
    QObject::connect(&lines, &CWebFrame::DownloadProgress, [&progress](const QString &m) { progress << m; });

    // After the board come the period, 0 for the full game, then AutoInactive, then whether the
    // maker's sites are passed over.
    EXPECT_TRUE(lines.GetLines(board, 0, false, false)) << lines.Errors().join(u'\n').toStdString();
    EXPECT_TRUE(lines.Errors().isEmpty());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(requested(), QStringList{QStringLiteral("/linesdownload_mlb.xml")});
    EXPECT_TRUE(progress.contains(QStringLiteral("Analyzing Lines")));
    // The message names the home team as the feed writes it, not as the board does.
    EXPECT_TRUE(progress.contains(QStringLiteral("Found line for Boston Red Sox @ NY Yankees")));

    // Besides the numbers, the time changes form: the schedule's "7:05 PM ET" reads "19:05 ET"
    // once the line is taken over. A money line kept without its plus by the matcher shows it
    // again on the board, as +150.
    const QStringList names{"RotAway", "RotHome", "MoneyLineAway", "MoneyLineHome", "Line", "OverUnder", "GameTime",
                            "VigLineAway", "VigLineHome", "VigOver", "VigUnder", "InfoAway"};
    // The feed's name for the home team is a translation; the prices stay the board's own.
    EXPECT_EQ(fields(redSox, names), QStringLiteral("RotAway=951 RotHome=952 MoneyLineAway=+150 MoneyLineHome=-160 "
                                                    "Line=-1.5 OverUnder=9.5 GameTime=19:05 ET VigLineAway=-110 "
                                                    "VigLineHome=-110 VigOver=-110 VigUnder=-110 InfoAway="));
    // Listed the other way round: the sides and the spread's sign turn.
    EXPECT_EQ(fields(rangers, names), QStringLiteral("RotAway=953 RotHome=954 MoneyLineAway=+110 MoneyLineHome=-120 "
                                                     "Line=-1.5 OverUnder=8 GameTime=21:35 ET VigLineAway=-110 "
                                                     "VigLineHome=-110 VigOver=-110 VigUnder=-110 InfoAway="));
    // The teams' second line of the day goes to the second game of the double header.
    EXPECT_EQ(fields(secondGame, {"RotAway", "MoneyLineAway", "MoneyLineHome", "Line", "OverUnder"}),
              QStringLiteral("RotAway=961 MoneyLineAway=-105 MoneyLineHome=-115 Line=0 OverUnder=10"));
    // GetLines changes the board in memory and leaves saving to its caller. The save at the end
    // shows that the board accepts the values written to it.
    EXPECT_TRUE(board.DataChanged());
    EXPECT_TRUE(board.Save(false)) << board.Errors().join(u'\n').toStdString();
}

TEST_P(LinesDownloadTest, DownloadedPricesOnlyWhenAsked)
{
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 1);
    readBoard();
    // Off unless set: without it the test before this one found all four prices still at -110.
    lines.SetDownloadVigs(true);
    EXPECT_TRUE(lines.GetLines(board, 0, false, false));
    const QStringList vigs{"VigLineAway", "VigLineHome", "VigOver", "VigUnder"};
    // A price "OFF" is kept as "EVEN".
    EXPECT_EQ(fields(redSox, vigs), QStringLiteral("VigLineAway=+110 VigLineHome=EVEN VigOver=-115 VigUnder=-105"));
    // The spread's prices change sides with the teams; the total's do not.
    EXPECT_EQ(fields(rangers, vigs), QStringLiteral("VigLineAway=+110 VigLineHome=-130 VigOver=-110 VigUnder=-110"));
}

TEST_P(LinesDownloadTest, ASiteThatFailsIsPassedOverAndTheNextOneRead)
{
    site(QStringLiteral("QZV SYSTEMS XML"), LoopbackFeedServer::ClosedPortUrl(QStringLiteral("/lines.xml")), 1);
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/noroot.xml")), 2);
    site(QStringLiteral("NO SUCH XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 3);
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 4);
    readBoard();
    // Every game gets its line, yet the result is False because the error list is not empty. The
    // completion signal and the failure signal both come. The closed port and the document from
    // /noroot.xml add no message of their own.
    EXPECT_FALSE(lines.GetLines(board, 0, false, false));
    // A name without a reader reads nothing and says so; the maker's site after it finds the lines.
    EXPECT_EQ(lines.Errors(), QStringList{QStringLiteral("error: NO SUCH XML")});
    EXPECT_EQ(lines.Log(), QStringList{QStringLiteral("error: NO SUCH XML")});
    EXPECT_EQ(lineOf(redSox).Text(QStringLiteral("Line")), QStringLiteral("-1.5"));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);

    // A page site that cannot be reached ends the download as its failure; the lines found stay.
    site(QStringLiteral("YAHOO"), LoopbackFeedServer::ClosedPortUrl(QStringLiteral("/page")), 0);
    // Order 0 puts the page site ahead of the four others, so its failure is the first thing the
    // walk meets.
    readBoard();
    // A failed document fetch is passed over, but a failed page fetch raises an error. GetLines
    // lets it out under its own number and source in place of "Downloading".
    try {
        lines.GetLines(board, 0, false, false);
        ADD_FAILURE() << "the unreachable page was not reported";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CWebLines::kGetLinesFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Get Lines"));
    }
    // Still the count from the first run: the raised error comes instead of the failure signal,
    // not along with it.
    EXPECT_EQ(failed, 1);
}

TEST_P(LinesDownloadTest, GamesNoSiteGaveAreReportedOnce)
{
    const int missing =
        game(QStringLiteral("Arizona Diamondbacks"), QStringLiteral("Colorado Rockies"), QStringLiteral("8:40 PM ET"));
    // The same two teams again, three hours later. The message holds the teams and no time, so
    // both games give the same text and the list keeps it once.
    game(QStringLiteral("Arizona Diamondbacks"), QStringLiteral("Colorado Rockies"), QStringLiteral("11:40 PM ET"));
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 1);
    readBoard();
    EXPECT_FALSE(lines.GetLines(board, 0, true, false));
    EXPECT_EQ(lines.Errors(), QStringList{QStringLiteral("Could not find line for Arizona Diamondbacks @ Colorado Rockies")});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
    // With AutoInactive the missing games go off the board and the found ones on it.
    EXPECT_EQ(fields(missing, {"Inactive", "Line", "MoneyLineAway"}), QStringLiteral("Inactive=1 Line= MoneyLineAway="));
    EXPECT_EQ(lineOf(redSox).Text(QStringLiteral("Inactive")), QStringLiteral("0"));
}

TEST_P(LinesDownloadTest, MakersSitesPassedOverWhenAsked)
{
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/makerlines_mlb.xml")), 1);
    readBoard();
    EXPECT_FALSE(lines.GetLines(board, 0, false, true));
    // Nothing was fetched, so all three games are reported missing, this time under the board's
    // own team names.
    EXPECT_TRUE(requested().isEmpty());
    EXPECT_EQ(lines.Errors().size(), 3);
    EXPECT_TRUE(lines.Errors().contains(QStringLiteral("Could not find line for Boston Red Sox @ New York Yankees")));

    // Only a name that begins "QZV" as written is the maker's.
    site(QStringLiteral("qzv systems xml"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 2);
    EXPECT_TRUE(lines.GetLines(board, 0, false, true)) << lines.Errors().join(u'\n').toStdString();
    EXPECT_EQ(requested(), QStringList{QStringLiteral("/linesdownload_mlb.xml")});
}

TEST_P(LinesDownloadTest, ACancelledFetchEndsTheWalkAndALastTimeOutIsReported)
{
    // No feed here has this game. In the second half of the test it keeps the walk going after the
    // maker's feed; otherwise that feed would find every line and the slow page behind it would
    // not be asked.
    game(QStringLiteral("Arizona Diamondbacks"), QStringLiteral("Colorado Rockies"), QStringLiteral("8:40 PM ET"));
    site(QStringLiteral("YAHOO"), server.Url(QStringLiteral("/slow/page.html")), 1);
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 2);
    readBoard();
    // Cancelling means closing the transfer window, so the download must not be silent here.
    lines.SetSilent(false);
    // Waits until the request has reached the server, so that the fetch is certainly running when
    // the window closes.
    view.CloseTransferWhen([this] { return !requested().isEmpty(); });
    EXPECT_FALSE(lines.GetLines(board, 0, false, false));
    EXPECT_EQ(lines.Errors(), QStringList{QStringLiteral("User cancelled download")});
    EXPECT_EQ(requested(), QStringList{QStringLiteral("/slow/page.html")});
    // A cancelled download does not count as complete, and it does not list the games still
    // without a line.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);

    // The page that times out comes last now: the walk ends with its message and the missing game.
    run(QStringLiteral("UPDATE Web SET SortOrder = 3 WHERE SiteName = 'YAHOO'"));
    // This transfer is shared by every download class in the process, so the short time-out is put
    // back before the results are checked.
    frmWeb &web = frmWeb::Default();
    const int timeout = web.Timeout();
    web.SetTimeout(1000); // room for the feed that does answer on a loaded machine
    readBoard();
    lines.SetSilent(true);
    const bool result = lines.GetLines(board, 0, false, false);
    web.SetTimeout(timeout);
    EXPECT_FALSE(result);
    // The cancel message of the first run is gone, so the list starts anew with each download.
    // Unlike a cancel, a time-out lets the walk finish: the missing games are listed and the
    // completion signal comes.
    EXPECT_EQ(lines.Errors(),
              (QStringList{QStringLiteral("Internet request timed-out. Please try again.\r\n"),
                           QStringLiteral("Could not find line for Arizona Diamondbacks @ Colorado Rockies")}));
    EXPECT_EQ(lineOf(redSox).Text(QStringLiteral("Line")), QStringLiteral("-1.5"));
    EXPECT_EQ(completed, 1);
}

TEST_P(LinesDownloadTest, TheLinesServiceIsAskedForTheSportAndHalf)
{
    // The service is called by its namespace with the method name after it. The expected action is
    // built from the namespace in use, so it follows a changed setting.
    const QByteArray action = frmWeb::Default().ServiceNamespace().toUtf8() + "/Load_Latest_Lines";
    server.AddSoapAnswer(QStringLiteral("/ws"), action, QStringLiteral("wslines.txt"));
    run(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, Period, SortOrder) VALUES (?, ?, ?, ?, 1, 1)"),
        {QStringLiteral("BetJamaica WS"), server.Url(QStringLiteral("/ws")), kMLB, kLinesKind});
    // The board is read for period 1 as well, to match the period given to GetLines below.
    ASSERT_TRUE(board.GetLinesOdds(season, QStringLiteral("12/14/2026"), false, QDateTime(), 1, false, false, 0, 0, false));
    lines.GetLines(board, 1, false, false);
    // Fatal on purpose, because the next check reads the first request.
    ASSERT_EQ(server.Requests().size(), 1);
    // MLB is sent as the type Baseball with the subtype MLB, and period 1 as "1st Half".
    EXPECT_TRUE(server.Requests()[0].body.contains(
        "<SportType>Baseball</SportType><SportSubType>MLB</SportSubType><GameType>1st Half</GameType>"))
        << server.Requests()[0].body.toStdString();
}

TEST_P(LinesDownloadTest, StartedGamesAreLeftAlone)
{
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 1);
    // A game at 23:50 has not started in the evening before it; the 19:05 game has.
    run(QStringLiteral("UPDATE Schedule SET GameTime = '11:50 PM ET' WHERE ScheduleID = ?"), {secondGame});
    FixedClock evening(QDateTime(QDate(2026, 12, 14), QTime(19, 30), eastern()));
    readBoard();
    // True although the 19:05 game has no line: at 19:30 it has started, and a started game is not
    // counted as missing.
    EXPECT_TRUE(lines.GetLines(board, 0, true, false)) << lines.Errors().join(u'\n').toStdString();
    EXPECT_EQ(fields(redSox, {"Inactive", "Line", "RotAway"}), QStringLiteral("Inactive=1 Line= RotAway="));
    // The 23:50 written above gives way to the feed's 22:05, so a line also brings the site's time
    // for a game that is still to come.
    EXPECT_EQ(fields(secondGame, {"Inactive", "Line", "GameTime"}),
              QStringLiteral("Inactive=0 Line=0 GameTime=22:05 ET"));

    // Without AutoInactive a started game keeps its mark as it was.
    readBoard();
    EXPECT_TRUE(lines.GetLines(board, 0, false, false));
    EXPECT_EQ(fields(redSox, {"Inactive", "Line"}), QStringLiteral("Inactive= Line="));
}

TEST_P(LinesDownloadTest, RefusalsBeforeAnySiteIsRead)
{
    // A board that was not read has no season, which is refused before the sites are looked up.
    CLinesOdds empty;
    EXPECT_FALSE(lines.GetLines(empty, 0, false, false));
    EXPECT_EQ(lines.Errors(), QStringList{QStringLiteral("A season must be selected")});
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);

    readBoard();
    EXPECT_FALSE(lines.GetLines(board, 0, false, false));
    EXPECT_EQ(lines.Errors(), QStringList{QStringLiteral("Could not find any web sites to download lines from")});

    // Yesterday's games: refused for a sport by dates, not for football.
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_mlb.xml")), 1);
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_nfl.xml")), 1, kNFL);
    // The games are now a day old. For baseball the download is refused before a request goes out.
    FixedClock tomorrow(QDateTime(QDate(2026, 12, 15), QTime(9, 0), eastern()));
    EXPECT_FALSE(lines.GetLines(board, 0, false, false));
    EXPECT_EQ(lines.Errors(),
              QStringList{QStringLiteral("Lines cannot be downloaded for games that were played in the past.")});
    EXPECT_TRUE(requested().isEmpty());
    // Each of the three refusals so far sent the failure signal once.
    EXPECT_EQ(failed, 3);

    // Turns the same season into a football one while its games stay. The board has to be read
    // again to take up the new sport, and with it the other of the two sites is chosen.
    run(QStringLiteral("UPDATE Season SET SportID = ? WHERE SeasonID = ?"), {kNFL, season});
    readBoard();
    // Read, and every game of yesterday has started: none is missing.
    EXPECT_TRUE(lines.GetLines(board, 0, false, false)) << lines.Errors().join(u'\n').toStdString();
    EXPECT_EQ(requested(), QStringList{QStringLiteral("/linesdownload_nfl.xml")});
}

TEST_P(LinesDownloadTest, ApplyingWritesOnlyWhatTheBetStyleHolds)
{
    readBoard();
    MatcherProbe probe;
    probe.SetActiveConnection(db());
    probe.SetSportID(kMLB);
    probe.SetBetStyle(QStringLiteral("Money Line"));
    probe.PrepareExistingLines(board);
    // The rows are prepared once and refilled for each style below, even though the board itself
    // is read again in between.
    auto &rows = probe.ExistingLines();
    ASSERT_EQ(rows.size(), 3u);
    // Plays the part of the matcher: every row gets the same away money line, spread and over
    // price. The home money line is left alone, which is why it stays empty on the board.
    const auto fill = [&rows](const char *moneyLine, const char *line) {
        for (auto &row : rows) {
            row.MoneyLineAway = QString::fromLatin1(moneyLine);
            row.Line = QString::fromLatin1(line);
            row.VigOver = QStringLiteral("+105");
        }
    };
    // With this style the money line alone is written; the spread and the over price of +105 are
    // ignored, and the board keeps its -110.
    fill("+130", "-2.5");
    EXPECT_TRUE(probe.ApplyDownloadedLines(board));
    EXPECT_EQ(fields(redSox, {"MoneyLineAway", "MoneyLineHome", "Line", "VigOver"}),
              QStringLiteral("MoneyLineAway=+130 MoneyLineHome= Line= VigOver=-110"));

    readBoard();
    probe.SetBetStyle(QStringLiteral("Point Spread & Money Line"));
    probe.SetLineInactivateAmt(2);
    // "NF" is not written, so the money line stays empty while the spread goes in. At 2.5 points
    // the spread is beyond the amount of 2, and the game is made inactive.
    fill("NF", "-2.5");
    EXPECT_TRUE(probe.ApplyDownloadedLines(board));
    EXPECT_EQ(fields(redSox, {"MoneyLineAway", "Line", "VigOver", "Inactive"}),
              QStringLiteral("MoneyLineAway= Line=-2.5 VigOver=+105 Inactive=1"));
    // OFF is no number to hold against the amount, so the same game becomes active again.
    fill("NF", "OFF");
    EXPECT_TRUE(probe.ApplyDownloadedLines(board));
    EXPECT_EQ(lineOf(redSox).Text(QStringLiteral("Inactive")), QStringLiteral("0"));

    // Another style writes nothing and finds nothing missing.
    readBoard();
    probe.SetBetStyle(QStringLiteral("Future"));
    fill("NF", "NF");
    EXPECT_TRUE(probe.ApplyDownloadedLines(board));
    EXPECT_FALSE(board.DataChanged());
}

TEST_P(LinesDownloadTest, AHalfTakesTheFullGamesRotationNumbers)
{
    // Rotation numbers of the full game, stored with period NULL, which the half is to take over.
    run(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, RotAway, RotHome) VALUES (?, ?, NULL, '501', '502')"),
        {season, redSox});
    // 9999 does not count as a rotation number, so this game keeps the 1001 and 1002 that came
    // with its line.
    run(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Period, RotAway, RotHome) VALUES (?, ?, NULL, '9999', '9999')"),
        {season, rangers});
    ASSERT_TRUE(board.GetLinesOdds(season, QStringLiteral("12/14/2026"), false, QDateTime(), 1, false, false, 0, 0, false));
    MatcherProbe probe;
    probe.SetActiveConnection(db());
    probe.SetSportID(kMLB);
    // The probe needs the half set as well as the board, since the full game's numbers are taken
    // over for a half.
    probe.SetPeriod(1);
    probe.SetBetStyle(QStringLiteral("Point Spread"));
    probe.PrepareExistingLines(board);
    // Every row gets the same numbers, so a difference on the board can only come from the stored
    // full-game rows.
    for (auto &row : probe.ExistingLines()) {
        row.Line = QStringLiteral("-1");
        row.RotAway = QStringLiteral("1001");
        row.RotHome = QStringLiteral("1002");
    }
    EXPECT_TRUE(probe.ApplyDownloadedLines(board));
    EXPECT_EQ(fields(redSox, {"RotAway", "RotHome"}), QStringLiteral("RotAway=501 RotHome=502"));
    EXPECT_EQ(fields(rangers, {"RotAway", "RotHome"}), QStringLiteral("RotAway=1001 RotHome=1002"));
}

TEST_P(LinesDownloadTest, FootballWeekWithTheBooksHalfPointsAndMovedGames)
{
    CAppConfig settings;
    settings.SetActiveConnection(db());
    settings.TakeReadMark();
    // Both settings are saved in lower case and read by GetLines itself. The option comes back as
    // "UP" below, and the code still selects the KT rounding.
    ASSERT_TRUE(settings.SaveValue(QStringLiteral("RoundingOption"), QStringLiteral("up")));
    ASSERT_TRUE(settings.SaveValue(QStringLiteral("CorbaltCode"), QStringLiteral("kt")));
    // Replaces the fixture's season, so game() and readBoard() work on the football season from
    // here on.
    season = key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks) VALUES (2026, ?, 3, 1) "
                                "RETURNING SeasonID"),
                 {kNFL});
    for (const char *name : {"Dallas Cowboys", "New York Giants", "Green Bay Packers", "Chicago Bears",
                             "Miami Dolphins", "Buffalo Bills"})
        teams[QString::fromLatin1(name)] = team(kNFL, QString::fromLatin1(name));
    // The board is read by week here, not by date, so each game also needs its week number to be
    // found.
    const auto weekGame = [this](const char *away, const char *home, const QDate &date, const char *time) {
        const int id = game(QString::fromLatin1(away), QString::fromLatin1(home), QString::fromLatin1(time), date);
        run(QStringLiteral("UPDATE Schedule SET WeekID = 15 WHERE ScheduleID = ?"), {id});
        return id;
    };
    // One game for each situation at ten past midnight: begun twenty minutes ago, still to come in
    // the evening, and begun yesterday by the schedule but dated later by the site.
    const int lateGame = weekGame("Dallas Cowboys", "New York Giants", QDate(2026, 12, 13), "11:50 PM ET");
    const int tonight = weekGame("Green Bay Packers", "Chicago Bears", QDate(2026, 12, 14), "8:15 PM ET");
    const int moved = weekGame("Miami Dolphins", "Buffalo Bills", QDate(2026, 12, 13), "1:00 PM ET");
    site(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/linesdownload_nfl.xml")), 1, kNFL);

    // Ten past midnight: the game that began at 23:50 the day before has started.
    FixedClock afterMidnight(QDateTime(QDate(2026, 12, 14), QTime(0, 10), eastern()));
    readBoard(QStringLiteral("Week 15"));
    ASSERT_EQ(board.Count(), 3);
    // The time of day alone would put 23:50 after 00:10 and leave the late game open. The date has
    // to count too, and AutoInactive then takes that game off the board without a line.
    EXPECT_TRUE(lines.GetLines(board, 0, true, false)) << lines.Errors().join(u'\n').toStdString();
    EXPECT_EQ(lines.RoundingOptionValue(), QStringLiteral("UP"));
    const QStringList names{"Inactive", "Line", "OverUnder", "MoneyLineAway", "GameDate", "GameTime"};
    EXPECT_EQ(fields(lateGame, names),
              QStringLiteral("Inactive=1 Line= OverUnder= MoneyLineAway= GameDate=12/13/2026 GameTime=11:50 PM ET"));
    // The KT book's half points move away from zero.
    EXPECT_EQ(fields(tonight, names),
              QStringLiteral("Inactive=0 Line=-4 OverUnder=45 MoneyLineAway=+150 GameDate=12/14/2026 GameTime=20:15 ET"));
    // A started game the site dates elsewhere has moved: it takes the line and the new date.
    EXPECT_EQ(fields(moved, names),
              QStringLiteral("Inactive=0 Line=+3 OverUnder=47 MoneyLineAway=EVEN GameDate=12/20/2026 GameTime=13:00 ET"));
}

// Runs each TEST_P above for the instantiated backends, so the SQL written in the tests has to
// work on all of them.
CORBALT_INSTANTIATE_BACKENDS(LinesDownloadTest);
