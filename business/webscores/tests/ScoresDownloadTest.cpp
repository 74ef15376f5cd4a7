/*
 * Checks how downloaded scores reach the games on file, first with readings fed in by hand and
 * then with whole downloads from a local feed server. The hand-driven tests follow one path: games
 * go into the database, are loaded into a CSchedules, become a score table, are matched against
 * the readings, take the scores and are saved. The stored rows are compared after games.Save,
 * since that is what writes the applied scores. The download tests enter through GetScores instead
 * and also look at the pages fetched, the signals sent and the errors collected.
 */
#include "business/webscores/CWebScores.h"

#include "business/weblines/frmStatus.h"

#include "business/games/CSchedules.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/LoopbackFeedServer.h"
#include "testing/WebProgressRecorder.h"

#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Testing::LoopbackFeedServer;
using Corbalt::Testing::WebProgressRecorder;

namespace {

using Corbalt::Testing::SmallBookKeys::kNFL;
using Corbalt::Testing::SmallBookKeys::kNBA;
using Corbalt::Testing::SmallBookKeys::kMLB;
constexpr qint32 kScores = 2; // download kind as installed

// The matching half of the download, driven by hand: each Hand is one game a reader read.
class MatchProbe : public CWebScores
{
public:
    using CWebScores::ApplyScores;
    using CWebScores::ClearTeamsSeen;
    using CWebScores::PrepareScoreTable;
    using CWebScores::ReportMissingScores;
    using CWebScores::ScoreTable;

    // Fills the one Parsed() record the readers share and runs MatchScore on it. Clear comes first
    // so that nothing from the game handed before can leak into this one; the defaulted arguments
    // stand for texts a reader did not find on the page.
    void Hand(const QString &status, const QString &away, const QString &home, const QString &awayScore = QString(),
              const QString &homeScore = QString(), const QString &notRegular = QString())
    {
        ParsedScore &p = Parsed();
        p.Clear();
        p.StatusText = status;
        p.AwayTeamText = away;
        p.HomeTeamText = home;
        p.AwayScoreText = awayScore;
        p.HomeScoreText = homeScore;
        p.NotRegularText = notRegular;
        MatchScore();
    }
};

} // namespace

// Gives the tests a database plus helpers that write and read rows in plain SQL, so the expected
// results do not depend on the classes under test. The inserted games all fall on the one date in
// day, which is also the default date load asks for.
class ScoresDownloadTest : public Corbalt::Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        frmStatus::Default().Unload(); // no window left shown by an earlier test
    }
    void TearDown() override
    {
        frmStatus::Default().Unload();
        BackendTest::TearDown();
    }
    // The messages of a refused save: the collection's and each game's.
    static std::string saveErrors(CSchedules &games)
    {
        // A refused save can leave its reasons in three places: the collection, a game, or the
        // game's period scores. All are joined into one text so that the failing assertion shows
        // the reason wherever it was recorded.
        QStringList all = games.Errors();
        for (auto &item : games)
            all << item->Errors() << item->PeriodScores().Errors();
        return all.join(u'\n').toStdString();
    }
    // Returns the first value of the statement as a number, which for the inserts below is the new
    // row's key through RETURNING. A result that is no number comes back as 0.
    int key(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    }
    void exec(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    // Inserts a new row on each call and does not look for an existing team of that name. A test
    // that needs the same team in two games therefore has to keep the key.
    int team(int sport, const QString &name)
    {
        return key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?) RETURNING TeamID"), {name, sport});
    }
    // The year is fixed at 2026, so a test that creates several seasons of one sport would get
    // rows with the same year. A weeks value of 1 makes it a season played by weeks, where a game
    // is looked up by its week and not by its date.
    int season(int sport, int weeks = 0)
    {
        return key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks) VALUES (2026, ?, 1, ?) "
                                  "RETURNING SeasonID"),
                   {sport, weeks});
    }
    // Creates both teams along with the game. An invalid weekID, the default, is stored as null,
    // which suits a season without weeks.
    int game(int seasonID, int sport, const QString &away, const QString &home, const QVariant &weekID = QVariant())
    {
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, WeekID) "
                                  "VALUES (?, ?, ?, ?, ?) RETURNING ScheduleID"),
                   {seasonID, team(sport, away), team(sport, home), day,
                    weekID.isValid() ? weekID : Variant::Null()});
    }
    // The order value decides which site is asked first, so a test can say which page has to
    // supply which score. Period 0 files the site under full games.
    void addSite(const QString &name, const QString &url, int sport, int order)
    {
        exec(QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, Period, SortOrder) "
                            "VALUES (?, ?, ?, ?, 0, ?)"),
             {name, url, sport, kScores, order});
    }
    // "away-home-postponed-notRegular" of a stored game, blanks for nulls.
    QString stored(int scheduleID)
    {
        // Nulls turn into empty parts, so the dashes still show which column is which: "--1-0" is
        // a game without scores, postponed, and not marked as irregular.
        Platform::Recordset row;
        row.Open(QStringLiteral("SELECT AwayScore, HomeScore, Postponed, NotRegGame FROM Schedule WHERE ScheduleID = ?"),
                 db(), QVariantList{scheduleID});
        QStringList parts;
        for (const char *column : {"AwayScore", "HomeScore", "Postponed", "NotRegGame"})
            parts << Variant::Text(row.Value(QString::fromLatin1(column)));
        return parts.join(u'-');
    }
    QString storedHalf(int scheduleID, int period)
    {
        Platform::Recordset row;
        row.Open(QStringLiteral("SELECT AwayScore, HomeScore, Postponed FROM PeriodScore WHERE ScheduleID = ? AND Period = ?"),
                 db(), QVariantList{scheduleID, period});
        // Tells a half that has no row at all ("none") from one whose row holds nulls, which would
        // read as dashes.
        if (row.IsEOF())
            return QStringLiteral("none");
        QStringList parts;
        for (const char *column : {"AwayScore", "HomeScore", "Postponed"})
            parts << Variant::Text(row.Value(QString::fromLatin1(column)));
        return parts.join(u'-');
    }
    // The period chooses what is read with the games: 0 for full games, 1 for the first half's
    // scores. It has to agree with the period set on the score download, as PrepareScoreTable
    // throws for a half when the games came without theirs.
    void load(CSchedules &games, int seasonID, qint16 period, const QString &dateOrWeek = QStringLiteral("12/14/2026"))
    {
        games.SetActiveConnection(db());
        ASSERT_TRUE(games.GetScheduleForDate(seasonID, dateOrWeek, false, period, false, true));
    }

    const QDate day{2026, 12, 14};
};

// Each game stands for one outcome: matched with its sides swapped, cancelled, set to ignore the
// web, still in play, half matched at first, and not found at all. One table takes all the
// readings, so the test also shows that one game's outcome does not spill over into another's.
TEST_P(ScoresDownloadTest, FullGameMatchingAndApplying)
{
    const int sea = season(kNBA);
    const int swapped = game(sea, kNBA, QStringLiteral("Bulls"), QStringLiteral("Lakers"));
    const int cancelled = game(sea, kNBA, QStringLiteral("Knicks"), QStringLiteral("Celtics"));
    const int ignored = game(sea, kNBA, QStringLiteral("Heat"), QStringLiteral("Nets"));
    const int playing = game(sea, kNBA, QStringLiteral("Suns"), QStringLiteral("Jazz"));
    const int partial = game(sea, kNBA, QStringLiteral("Hawks"), QStringLiteral("Magic"));
    const int missing = game(sea, kNBA, QStringLiteral("Kings"), QStringLiteral("Spurs"));
    // Marked before the games are loaded, because the score table is built from the loaded games.
    // The final handed in for Heat and Nets must then leave no score, and the game must not be
    // reported as missing either.
    exec(QStringLiteral("UPDATE Schedule SET IgnoreWeb = 1 WHERE ScheduleID = ?"), {ignored});
    // Starts with a score and a mark so that "left alone" can be told from "cleared": had the game
    // begun with nulls, both would look the same at the end.
    exec(QStringLiteral("UPDATE Schedule SET NotRegGame = 1, AwayScore = 50, HomeScore = 40 WHERE ScheduleID = ?"),
         {missing});
    // Gives the Lakers a second name, under which the reading below arrives. Without this row "LA
    // Lakers" would match no team.
    exec(QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) "
                        "SELECT SportID, TeamID, 'LA Lakers' FROM Team WHERE Team = 'Lakers'"));

    CSchedules games;
    load(games, sea, 0);
    MatchProbe probe;
    probe.SetActiveConnection(db());
    probe.SetSportID(kNBA);
    probe.SetSilent(true);
    probe.PrepareScoreTable(games);

    // The home team listed first, under its feed name: the scores land on the right sides.
    probe.Hand(QStringLiteral("Final/OT"), QStringLiteral("LA Lakers"), QStringLiteral("Bulls"), QStringLiteral("99"),
               QStringLiteral("107"));
    // The scores 3 and 4 are handed in on purpose: a cancelled game is stored as postponed and its
    // scores are dropped, giving "--1-0".
    probe.Hand(QStringLiteral("cancelled"), QStringLiteral("Knicks"), QStringLiteral("Celtics"), QStringLiteral("3"),
               QStringLiteral("4"));
    probe.Hand(QStringLiteral("FINAL"), QStringLiteral("Heat"), QStringLiteral("Nets"), QStringLiteral("1"),
               QStringLiteral("2"));
    probe.Hand(QStringLiteral("3rd Qtr"), QStringLiteral("Suns"), QStringLiteral("Jazz"), QStringLiteral("60"),
               QStringLiteral("55"));
    // One team of another game: nothing stays behind, not even the postponement; the game's own
    // final afterwards is taken as a final.
    probe.Hand(QStringLiteral("Postponed"), QStringLiteral("Hawks"), QStringLiteral("Jazz"));
    // Looks into the table between two readings, since the later final would hide a postponement
    // wrongly left on the Hawks game. "Jazz" is a known team here, but it belongs to the Suns
    // game, so the pair matches no game.
    for (const ScoreEntry &entry : probe.ScoreTable()) {
        if (entry.AwayTeam == QLatin1String("Hawks")) {
            EXPECT_TRUE(entry.Postponed.isEmpty() && !entry.Found());
        }
    }
    // The last argument is the not-regular text, which ends up as the 1 in "88-80-0-1".
    probe.Hand(QStringLiteral("final"), QStringLiteral("Hawks"), QStringLiteral("Magic"), QStringLiteral("88"),
               QStringLiteral("80"), QStringLiteral("1"));
    // A later source cannot turn a game met while in play into a final.
    probe.Hand(QStringLiteral("Final"), QStringLiteral("Suns"), QStringLiteral("Jazz"), QStringLiteral("100"),
               QStringLiteral("99"));

    // False means that some game is still without a final. The report that follows words the two
    // reasons differently: Suns @ Jazz was met but is not over, while Kings @ Spurs never turned
    // up.
    EXPECT_FALSE(probe.ApplyScores(games));
    probe.ReportMissingScores();
    EXPECT_EQ(probe.Errors(), (QStringList{QStringLiteral("Suns @ Jazz isn't a final"),
                                           QStringLiteral("Could not find score for Kings @ Spurs")}));
    ASSERT_TRUE(games.Save(true, 0)) << saveErrors(games);

    // The reading gave the Lakers 99 and the Bulls 107, home team first. The game on file has the
    // Bulls away, so their 107 has to come first.
    EXPECT_EQ(stored(swapped), QStringLiteral("107-99-0-0"));
    EXPECT_EQ(stored(cancelled), QStringLiteral("--1-0"));
    EXPECT_EQ(stored(ignored), QStringLiteral("--0-0"));
    EXPECT_EQ(stored(playing), QStringLiteral("--0-0"));
    EXPECT_EQ(stored(partial), QStringLiteral("88-80-0-1"));
    // A game not found keeps what it had, its not-a-regulation-game mark included.
    EXPECT_EQ(stored(missing), QStringLiteral("50-40-0-1"));
}

// Two sites report the same first-half scores of a double header. The second game of a pair is
// kept under separate teams whose names end in "-DH2", so a repeated pairing has to be told apart
// by counting how often it was met.
TEST_P(ScoresDownloadTest, HalfDownloadWithDoubleHeadersCountedPerSite)
{
    const int sea = season(kMLB);
    const int first = game(sea, kMLB, QStringLiteral("Yankees"), QStringLiteral("Red Sox"));
    const int second = game(sea, kMLB, QStringLiteral("Yankees-DH2"), QStringLiteral("Red Sox-DH2"));
    const int notFound = game(sea, kMLB, QStringLiteral("Mets"), QStringLiteral("Braves"));
    exec(QStringLiteral("UPDATE Schedule SET NotRegGame = 1, AwayScore = 3, HomeScore = 2 WHERE ScheduleID = ?"),
         {notFound});

    CSchedules games;
    load(games, sea, 1);
    MatchProbe probe;
    probe.SetActiveConnection(db());
    probe.SetSportID(kMLB);
    // Sends the scores to the first half's row instead of the game's own columns, matching the
    // period the games were loaded with.
    probe.SetPeriod(1);
    probe.PrepareScoreTable(games);

    // First site: only the first game of the double header.
    probe.Hand(QStringLiteral("FINAL"), QStringLiteral("Yankees"), QStringLiteral("Red Sox"), QStringLiteral("2"),
               QStringLiteral("1"));
    // Still false, as the second game and Mets @ Braves have no score yet. Applying after each
    // site is allowed and keeps what was found before.
    EXPECT_FALSE(probe.ApplyScores(games));
    // Second site: both games; its first is the first game again, its second the second game.
    probe.ClearTeamsSeen();
    probe.Hand(QStringLiteral("FINAL"), QStringLiteral("Yankees"), QStringLiteral("Red Sox"), QStringLiteral("2"),
               QStringLiteral("1"));
    probe.Hand(QStringLiteral("FINAL"), QStringLiteral("Yankees"), QStringLiteral("Red Sox"), QStringLiteral("0"),
               QStringLiteral("4"));
    EXPECT_FALSE(probe.ApplyScores(games));
    probe.ReportMissingScores();
    EXPECT_EQ(probe.Errors(), QStringList{QStringLiteral("Could not find score for Mets @ Braves")});
    ASSERT_TRUE(games.Save(true, 1)) << saveErrors(games);

    EXPECT_EQ(storedHalf(first, 1), QStringLiteral("2-1-0"));
    // The second reading of the same pair from one site, 0 to 4, has landed on the "-DH2" game and
    // left the first game's 2-1 alone.
    EXPECT_EQ(storedHalf(second, 1), QStringLiteral("0-4-0"));
    // The games' own scores and marks are not the half's.
    EXPECT_EQ(stored(first), QStringLiteral("--0-0"));
    EXPECT_EQ(stored(notFound), QStringLiteral("3-2-0-1"));

    // Games read without their halves cannot take a half's scores.
    CSchedules fullGames;
    load(fullGames, sea, 0);
    EXPECT_THROW(probe.PrepareScoreTable(fullGames), CorbaltError);
}

// Each of the first two sites supplies one of the two games, so the third must not be asked. The
// list of requested paths is what proves it.
TEST_P(ScoresDownloadTest, DownloadThroughTheSitesStopsOnceEveryGameIsFound)
{
    LoopbackFeedServer server{QStringLiteral(CORBALT_FEEDS_DIR)};
    ASSERT_TRUE(server.Start());
    WebProgressRecorder view;
    const int sea = season(kNBA);
    const int bulls = game(sea, kNBA, QStringLiteral("Bulls"), QStringLiteral("Lakers"));
    const int knicks = game(sea, kNBA, QStringLiteral("Knicks"), QStringLiteral("Celtics"));
    // The feed names the Lakers "LA Lakers", and the progress message further down shows that name
    // and not the one in the Team table.
    exec(QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) "
                        "SELECT SportID, TeamID, 'LA Lakers' FROM Team WHERE Team = 'Lakers'"));
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/scores_nba.xml")), kNBA, 1);
    // The placeholder is filled from the date of the games, 12/14/2026, so the server is asked for
    // /espn_nba_20261214.html.
    addSite(QStringLiteral("espn"), server.Url(QStringLiteral("/espn_nba_{{yyyymmdd}}.html")), kNBA, 2);
    addSite(QStringLiteral("CBS SPORTSLINE"), server.Url(QStringLiteral("/never.html")), kNBA, 3);

    CSchedules games;
    load(games, sea, 0);
    CWebScores scores;
    scores.SetActiveConnection(db());
    scores.SetSilent(true);
    QStringList progress;
    int completed = 0;
    int failed = 0;
    // The handlers write into locals of this test, so the signals can be counted and their order
    // compared once GetScores has returned.
    QObject::connect(&scores, &CWebFrame::DownloadProgress, [&progress](const QString &m) { progress << m; });
    QObject::connect(&scores, &CWebScores::ScoresDownloadComplete, [&completed] { ++completed; });
    QObject::connect(&scores, &CWebFrame::DownloadErrors, [&failed] { ++failed; });

    EXPECT_TRUE(scores.GetScores(games, false)) << scores.Errors().join(u'\n').toStdString();
    EXPECT_TRUE(scores.Errors().isEmpty());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    QStringList paths;
    for (const auto &request : server.Requests())
        paths << request.path;
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/scores_nba.xml"), QStringLiteral("/espn_nba_20261214.html")}));
    // "Analyzing Scores" appears once for each page read and is followed by the game that page
    // supplied, which ties each score to its site.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Downloading Site Updates"), QStringLiteral("Downloading Scores"),
                                     QStringLiteral("Analyzing Scores"), QStringLiteral("Found score for Bulls @ LA Lakers"),
                                     QStringLiteral("Analyzing Scores"), QStringLiteral("Found score for Knicks @ Celtics")}));
    // The download was set to silent, so no call may have reached the recorder standing in for the
    // progress window.
    EXPECT_TRUE(view.Calls().isEmpty()) << view.Calls().join(u'\n').toStdString();
    ASSERT_TRUE(games.Save(true, 0)) << saveErrors(games);
    EXPECT_EQ(stored(bulls), QStringLiteral("100-98-0-0"));
    EXPECT_EQ(stored(knicks), QStringLiteral("90-84-0-0"));
}

// Covers the downloads that end in an error: one with no season chosen, refused at once, and one
// that runs but finds nothing. The failure count is shared by both, so it goes from 1 to 2.
TEST_P(ScoresDownloadTest, DownloadRefusalsSkippedSitesAndMissingGames)
{
    LoopbackFeedServer server{QStringLiteral(CORBALT_FEEDS_DIR)};
    ASSERT_TRUE(server.Start());
    CWebScores scores;
    scores.SetActiveConnection(db());
    scores.SetSilent(true);
    int failed = 0;
    QObject::connect(&scores, &CWebFrame::DownloadErrors, [&failed] { ++failed; });

    // A collection that was never loaded has no season, which is what the refusal reports.
    CSchedules none;
    none.SetActiveConnection(db());
    EXPECT_FALSE(scores.GetScores(none, false));
    EXPECT_EQ(scores.Errors(), QStringList{QStringLiteral("A season must be selected")});
    EXPECT_EQ(failed, 1);

    // A week season: the maker's site is skipped, the page fetched is last week's, and a site
    // without a reader finds nothing.
    const int week = key(QStringLiteral("INSERT INTO Week (Week, SortOrder) VALUES ('Week 5', 5) RETURNING WeekID"));
    const int sea = season(kNFL, 1);
    game(sea, kNFL, QStringLiteral("Giants"), QStringLiteral("Eagles"), week);
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/scores_nba.xml")), kNFL, 1);
    addSite(QStringLiteral("YAHOO"), server.Url(QStringLiteral("/yahoo_w{{w-1}}.html")), kNFL, 2);
    CSchedules games;
    load(games, sea, 0, QStringLiteral("Week 5"));
    // Passing true leaves out the maker's site, which the previous test, passing false, did read.
    // One request in all confirms it: only the second site's page was fetched.
    EXPECT_FALSE(scores.GetScores(games, true));
    EXPECT_EQ(scores.Errors(), QStringList{QStringLiteral("Could not find score for Giants @ Eagles")});
    EXPECT_EQ(failed, 2);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests().first().path, QStringLiteral("/yahoo_w4.html"));

    // Week offsets: plus and minus, with the two-digit and plain week taking precedence.
    scores.SetWeek(QStringLiteral("Week 5"));
    scores.SetURL(QStringLiteral("http://x/{{w+2}}/{{w+2}}"));
    EXPECT_EQ(scores.URL(), QStringLiteral("http://x/7/7"));
    scores.SetURL(QStringLiteral("http://x/{{w}}/{{w-1}}"));
    // Once a plain {{w}} has been filled in, the offset form stays as it was written. An address
    // can therefore use one kind of week placeholder, not a mixture.
    EXPECT_EQ(scores.URL(), QStringLiteral("http://x/5/{{w-1}}"));
}

// Tests declared with TEST_P run only when instantiated, here once for each database backend.
CORBALT_INSTANTIATE_BACKENDS(ScoresDownloadTest);
