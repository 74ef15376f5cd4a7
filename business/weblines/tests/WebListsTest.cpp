/*
 * Checks the refreshes that bring download addresses and team translations up to date from XML
 * lists. A test puts rows into the Web table, some naming a list served by the loopback server and
 * others to be updated, runs a refresh for one sport, and then reads the tables back with its own
 * queries. The list rows must be in place before the refresh, since they tell it where to fetch
 * from. Signals, errors and log are checked along with the rows, and the database tests run once
 * for each backend.
 */
#include "business/weblines/CWebLines.h"
#include "business/weblines/CWebDownloadSites.h"
#include "business/weblines/CWebTranslations.h"

#include "business/datacore/WriteGuard.h"
#include "business/weblines/frmWeb.h"
#include "common/CorbaltError.h"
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
using Corbalt::Testing::SmallBookKeys::kMLB;
using Corbalt::Testing::SmallBookKeys::kNHL;
constexpr qint32 kPreSeason = 9;
// Download kinds as installed.
constexpr qint32 kLines = 1;
constexpr qint32 kScores = 2;
constexpr qint32 kSchedule = 3;
// Rows of this kind and the next say where a list is fetched from. Rows of the kinds above are the
// ones a site list updates.
constexpr qint32 kTranslation = 6;
constexpr qint32 kSiteList = 7;

// Runs the refreshes the lines download runs before its walk.
class RefreshProbe : public CWebLines
{
public:
    using CWebFrame::UpdateDownloadSites;
    using CWebFrame::UpdateTranslations;
};

} // namespace

// Gives each test a database with the rows it adds, a running loopback server and a recorder for
// the progress windows. The helpers write and read through plain SQL, so the checks do not depend
// on the classes under test.
class WebListsTest : public Corbalt::Testing::BackendTest
{
protected:
    void SetUp() override
    {
        // The base class comes first so that db() is ready. The server has to be running before a
        // test body asks it for the addresses it stores in rows.
        BackendTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its server.
        ASSERT_TRUE(server.Start());
    }

    // The pre-season's translation list and site list served here, and its lines site at an old
    // address, whose key is returned.
    qint32 preSeasonSites()
    {
        // The three rows share name and sport and differ in kind. The two list rows have no
        // period, while the lines row has period 0.
        addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/translations.xml")), kPreSeason,
                kTranslation, {}, 1);
        addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/sites.xml")), kPreSeason, kSiteList,
                {}, 1);
        return addSite(QStringLiteral("QZV SYSTEMS XML"), QStringLiteral("http://old"), kPreSeason, kLines, 0, 1);
    }

    // Adds a row to Web and returns its key. An empty QVariant as the period stands for a row
    // without one.
    qint32 addSite(const QString &name, const QString &url, qint32 sport, qint32 kind, const QVariant &period,
                   const QVariant &order)
    {
        Platform::Command(db()).Execute(
            QStringLiteral("INSERT INTO Web (SiteName, URL, SportID, DownloadID, Period, SortOrder) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            QVariantList{name, url, sport, kind, period, order});
        // The highest key is the new row's as long as keys ascend and nothing else inserts into
        // Web in between.
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT MAX(WebID) FROM Web"))
            .toInt();
    }

    // "URL|SortOrder" of a row.
    QString site(qint32 webID)
    {
        // Reads the row from the database each time, so a check sees what was really written. Both
        // values come back in one string, so one comparison covers address and order.
        Platform::Recordset row;
        row.Open(QStringLiteral("SELECT URL, SortOrder FROM Web WHERE WebID = ?"), db(), QVariantList{webID});
        return row.Value(QStringLiteral("URL")).toString() + QLatin1Char('|')
             + row.Value(QStringLiteral("SortOrder")).toString();
    }

    qint32 addTeam(qint32 sport, const QString &name)
    {
        Platform::Command(db()).Execute(QStringLiteral("INSERT INTO Team (SportID, Team) VALUES (?, ?)"),
                                        QVariantList{sport, name});
        // The key is looked up by sport and name, so the name must be new in that sport; otherwise
        // an older team's key could come back.
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT TeamID FROM Team WHERE SportID = ? AND Team = ?"),
                           QVariantList{sport, name})
            .toInt();
    }

    // The sport is stored beside the team and translations() filters on it, so it has to be the
    // team's own sport.
    void addTranslation(qint32 sport, qint32 team, const QString &text)
    {
        Platform::Command(db()).Execute(
            QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) VALUES (?, ?, ?)"),
            QVariantList{sport, team, text});
    }

    // "Team: Translation" of every translation of a sport, in that order.
    QStringList translations(qint32 sport)
    {
        Platform::Recordset rows;
        // The fixed order lets the result be compared with a literal list. The inner join leaves
        // out a translation whose team does not exist.
        rows.Open(QStringLiteral("SELECT T.Team, TT.Translation FROM TeamTranslate TT "
                                 "INNER JOIN Team T ON T.TeamID = TT.TeamID WHERE TT.SportID = ? "
                                 "ORDER BY T.Team, TT.Translation"),
                  db(), QVariantList{sport});
        QStringList list;
        // For a sport without translations the loop must end at once and give an empty list; the
        // rights test below relies on that.
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
            list << rows.Value(QStringLiteral("Team")).toString() + QStringLiteral(": ")
                        + rows.Value(QStringLiteral("Translation")).toString();
        return list;
    }

    // A placeholder cannot stand for a table name in SQL, so the name is joined into the
    // statement.
    int count(const QString &table)
    {
        // table is one of this test's constants
        return Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    LoopbackFeedServer server{QStringLiteral(CORBALT_FEEDS_DIR)};
    // Records the calls that show progress, so a test can check both that windows appeared and
    // that silent mode showed none.
    WebProgressRecorder view;
};

TEST_P(WebListsTest, SiteListRefreshesAddressAndOrderOfTheKindsRows)
{
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/sites.xml")), kMLB, kSiteList, {}, 1);
    const qint32 maker = addSite(QStringLiteral("QZV SYSTEMS XML"), QStringLiteral("http://old/maker"), kMLB,
                                 kLines, {}, 1);
    // This row and the next have the same name and differ in period, 0 and 1, to show that an
    // entry for one period leaves the other alone.
    const qint32 fullGame = addSite(QStringLiteral("PINNACLE XML"), QStringLiteral("http://old/p0"), kMLB,
                                    kLines, 0, 2);
    const qint32 firstHalf = addSite(QStringLiteral("PINNACLE XML"), QStringLiteral("http://old/p1"), kMLB,
                                     kLines, 1, 1);
    const qint32 donbest = addSite(QStringLiteral("DONBEST XML"), QStringLiteral("http://old/d"), kMLB, kLines,
                                   {}, 3);
    const qint32 scores = addSite(QStringLiteral("PINNACLE XML"), QStringLiteral("http://old/s"), kMLB, kScores,
                                  0, 1);
    // Same name and kind as the first baseball row but another sport, so an update that ignored
    // the sport would change it.
    const qint32 nfl = addSite(QStringLiteral("QZV SYSTEMS XML"), QStringLiteral("http://old/nfl"), kNFL, kLines,
                               {}, 1);
    const int rowsBefore = count(QStringLiteral("Web"));

    CWebDownloadSites sites;
    sites.SetActiveConnection(db());
    sites.SetSilent(true);
    int completed = 0;
    int failed = 0;
    // Counters instead of flags, so a signal sent twice fails as well as one not sent.
    QObject::connect(&sites, &CWebDownloadSites::DownloadSitesComplete, [&completed] { ++completed; });
    QObject::connect(&sites, &CWebFrame::DownloadErrors, [&failed] { ++failed; });
    // The counters are read straight after this call with no event loop in between, so the signals
    // must have gone out before it returns.
    EXPECT_TRUE(sites.GetDownloadSites(kMLB, DownloadType::Lines));
    EXPECT_TRUE(sites.Errors().isEmpty()) << sites.Errors().join(u'\n').toStdString();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);

    // "^" is "&", blanks around go, placeholders stay for the download to expand.
    EXPECT_EQ(site(maker), QStringLiteral("http://feeds.example/lines?sport=mlb&day={{yyyymmdd}}|4"));
    // An empty address keeps the row's; the name compares without regard to case; only the
    // entry's period is touched, and the entry with a blank order is passed over.
    EXPECT_EQ(site(firstHalf), QStringLiteral("http://old/p1|7"));
    // The row of period 0 keeps order 2, while its namesake of period 1 went from 1 to 7.
    EXPECT_EQ(site(fullGame), QStringLiteral("http://old/p0|2"));
    // Not a web address: the row keeps its own, takes the order, and the log says why.
    EXPECT_EQ(site(donbest), QStringLiteral("http://old/d|9"));
    // A refused address is a matter for the log, not an error: the call above returned true with
    // no errors, and the row still went from order 3 to 9.
    ASSERT_EQ(sites.Log().size(), 1);
    EXPECT_TRUE(sites.Log()[0].contains(QStringLiteral("file:///etc/passwd"))) << sites.Log()[0].toStdString();
    // Other kinds and sports stay; no row comes or goes ("NEW SITE" has none).
    EXPECT_EQ(site(scores), QStringLiteral("http://old/s|1"));
    EXPECT_EQ(site(nfl), QStringLiteral("http://old/nfl|1"));
    // The refresh only updates rows, so the count must be the one taken before it.
    EXPECT_EQ(count(QStringLiteral("Web")), rowsBefore);
    // Nothing is shown in silent mode.
    EXPECT_TRUE(view.Calls().isEmpty()) << view.Calls().join(u'\n').toStdString();
}

TEST_P(WebListsTest, SiteListEntryOfANegativePeriodTakesEveryPeriodAndABadEntryEndsTheList)
{
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/sites.xml")), kMLB, kSiteList, {}, 1);
    const qint32 fullGame = addSite(QStringLiteral("ESPN"), QStringLiteral("http://old/e"), kMLB, kSchedule, {}, 1);
    // Both rows fit an entry with a negative period, and they have the same name and order, so the
    // result shows how many of them it changes.
    const qint32 period2 = addSite(QStringLiteral("ESPN"), QStringLiteral("http://old/e2"), kMLB, kSchedule, 2, 1);
    CWebDownloadSites sites;
    sites.SetActiveConnection(db());
    sites.SetSilent(true);
    EXPECT_TRUE(sites.GetDownloadSites(kMLB, DownloadType::Schedule));
    EXPECT_EQ(site(fullGame), QStringLiteral("https://espn.example/mlb/{{yyyymmdd}}|3"));
    EXPECT_EQ(site(period2), QStringLiteral("http://old/e2|1")); // only the first of the rows of that name

    // The Lines entry without an order attribute ends the reading; the entry after it is not applied.
    const qint32 pinnacle = addSite(QStringLiteral("PINNACLE XML"), QStringLiteral("http://old/p"), kMLB, kLines,
                                    {}, 1);
    // The result is still true although the list was read only up to the bad entry, so true does
    // not mean that every entry was applied.
    EXPECT_TRUE(sites.GetDownloadSites(kMLB, DownloadType::Lines));
    EXPECT_EQ(site(pinnacle), QStringLiteral("http://old/p|1"));
}

TEST_P(WebListsTest, SiteListRefusals)
{
    // Only baseball gets a list site. Hockey therefore passes the check for a known sport and
    // fails at the next one, for want of a site.
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/sites.xml")), kMLB, kSiteList, {}, 1);
    struct Case
    {
        qint32 sport;
        QString message;
    };
    for (const Case &c : {Case{0, QStringLiteral("Sport ID is missing")},
                          Case{999999, QStringLiteral("Sport not found in the database")},
                          Case{kNHL, QStringLiteral("Could not find any web sites to download sites from")}}) {
        // A new object for each case keeps the errors and the signal count of one refusal out of
        // the next.
        CWebDownloadSites sites;
        sites.SetActiveConnection(db());
        sites.SetSilent(true);
        int failed = 0;
        QObject::connect(&sites, &CWebFrame::DownloadErrors, [&failed] { ++failed; });
        EXPECT_FALSE(sites.GetDownloadSites(c.sport, DownloadType::Lines));
        EXPECT_EQ(sites.Errors(), QStringList{c.message});
        EXPECT_EQ(failed, 1);
    }
    // All three refusals come before any transfer, so the server must not have seen a request.
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_P(WebListsTest, LastSiteTimingOutIsReportedAfterTheListWasApplied)
{
    addSite(QStringLiteral("QZV SYSTEMS XML"), server.Url(QStringLiteral("/sites.xml")), kMLB, kSiteList, {}, 1);
    // The order puts this site after the good list. Its timeout therefore comes when the first
    // list has already been applied.
    addSite(QStringLiteral("MIRROR"), server.Url(QStringLiteral("/slow")), kMLB, kSiteList, {}, 2);
    const qint32 maker = addSite(QStringLiteral("QZV SYSTEMS XML"), QStringLiteral("http://old/maker"), kMLB,
                                 kLines, {}, 1);
    // The default frmWeb is shared beyond this test, so its timeout is kept and put back right
    // after the call, before any check.
    const int timeout = frmWeb::Default().Timeout();
    frmWeb::Default().SetTimeout(300);
    CWebDownloadSites sites;
    sites.SetActiveConnection(db());
    QStringList events;
    QObject::connect(&sites, &CWebDownloadSites::DownloadSitesComplete, [&events] { events << QStringLiteral("complete"); });
    QObject::connect(&sites, &CWebFrame::DownloadErrors, [&events] { events << QStringLiteral("errors"); });
    const bool result = sites.GetDownloadSites(kMLB, DownloadType::Lines);
    frmWeb::Default().SetTimeout(timeout);

    // False does not mean that nothing changed: the address checked below was already updated from
    // the first site.
    EXPECT_FALSE(result);
    EXPECT_EQ(sites.Errors(), QStringList{QStringLiteral("Internet request timed-out. Please try again.\r\n")});
    // Completion is announced even though a site failed, and before the errors. A listener must
    // not take the first signal as a sign of full success.
    EXPECT_EQ(events, (QStringList{QStringLiteral("complete"), QStringLiteral("errors")}));
    EXPECT_EQ(site(maker), QStringLiteral("http://feeds.example/lines?sport=mlb&day={{yyyymmdd}}|4"));
    // Shown, since not silent: both windows and the progress window's texts; both gone at the end.
    EXPECT_TRUE(view.Calls().contains(QStringLiteral("ShowStatus|Analyzing Sites|Analyzing Sites|")))
        << view.Calls().join(u'\n').toStdString();
    EXPECT_FALSE(frmWeb::Default().IsLoaded());
}

TEST_P(WebListsTest, TranslationsAddWhatIsMissingAndLogEachAddition)
{
    // The name is in lower case here, and this is still the list that gets read, so the site's
    // name is matched without regard to case.
    addSite(QStringLiteral("qzv systems xml"), server.Url(QStringLiteral("/translations.xml")), kMLB, kTranslation,
            {}, 1);
    addSite(QStringLiteral("OTHER XML"), server.Url(QStringLiteral("/translations_other.xml")), kMLB, kTranslation,
            {}, 2);
    const qint32 redSox = addTeam(kMLB, QStringLiteral("Boston Red Sox"));
    const qint32 yankees = addTeam(kMLB, QStringLiteral("New York Yankees"));
    // These two spellings are on file beforehand, so the list's "bos" and " YANKEES " meet
    // something to be compared with.
    addTranslation(kMLB, redSox, QStringLiteral("BOS"));
    addTranslation(kMLB, yankees, QStringLiteral("Yankees"));
    const int teamsBefore = count(QStringLiteral("Team"));

    CWebTranslations download;
    download.SetActiveConnection(db());
    download.SetSilent(true);
    int completed = 0;
    QObject::connect(&download, &CWebTranslations::TranslationDownloadComplete, [&completed] { ++completed; });
    EXPECT_TRUE(download.GetTranslations(kMLB));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(download.Errors().isEmpty()) << download.Errors().join(u'\n').toStdString();

    // The listed name finds its team whatever its case and blanks; a spelling any team of the
    // sport has already (" YANKEES ", "bos") is not added again; "^" is "&" only in a team's name.
    EXPECT_EQ(translations(kMLB), (QStringList{QStringLiteral("A&M Club: A^M"), QStringLiteral("Boston Red Sox: BOS"),
                                               QStringLiteral("Boston Red Sox: Red Sox"),
                                               QStringLiteral("New York Yankees: Yankees")}));
    // One team added ("A&M Club"); the other list site is fetched but never read.
    EXPECT_EQ(count(QStringLiteral("Team")), teamsBefore + 1);
    // One entry for each insert: the spelling "Red Sox", the team "A&M Club" and its spelling
    // "A^M". The team comes before its spelling because a translation row needs the team's key.
    ASSERT_EQ(download.Log().size(), 3) << download.Log().join(u'\n').toStdString();
    EXPECT_TRUE(download.Log()[0].contains(QStringLiteral("\"Red Sox\"")));
    EXPECT_TRUE(download.Log()[1].startsWith(QStringLiteral("Team added to MLB Baseball: \"A&M Club\"")));
    EXPECT_TRUE(download.Log()[2].contains(QStringLiteral("\"A^M\"")));
    EXPECT_EQ(server.Requests().size(), 2);

    // A second run finds everything on file.
    EXPECT_TRUE(download.GetTranslations(kMLB));
    // The log starts afresh with each run: the three entries of the first run are gone, and this
    // run added nothing.
    EXPECT_TRUE(download.Log().isEmpty());
    EXPECT_EQ(translations(kMLB).size(), 4);
}

TEST_P(WebListsTest, RefreshesRunByADownloadJoinItsLog)
{
    // The pre-season reads the list of "NFL Football"; "BOS" of another sport does not count.
    const qint32 lines = preSeasonSites();
    addTranslation(kMLB, addTeam(kMLB, QStringLiteral("Boston Red Sox")), QStringLiteral("BOS"));

    RefreshProbe download;
    download.SetActiveConnection(db());
    download.SetSilent(true);
    // The refreshes take no sport as an argument and work on this one, so it must be set before
    // they run.
    download.SetSportID(kPreSeason);
    QStringList progress;
    // The progress signal still goes out in silent mode; its texts are expected in the order of
    // the two calls below.
    QObject::connect(&download, &CWebFrame::DownloadProgress, [&progress](const QString &m) { progress << m; });
    EXPECT_TRUE(download.UpdateDownloadSites(DownloadType::Lines));
    EXPECT_TRUE(download.UpdateTranslations(true));

    EXPECT_EQ(progress, (QStringList{QStringLiteral("Downloading Site Updates"),
                                     QStringLiteral("Downloading Translations")}));
    EXPECT_EQ(site(lines), QStringLiteral("http://nfl.example/lines.xml|8"));
    EXPECT_EQ(translations(kPreSeason), QStringList{QStringLiteral("Dallas Cowboys: BOS")});
    // The entries are read from the download itself, not from the objects that carry out the
    // refreshes.
    EXPECT_EQ(download.Log().size(), 2) << download.Log().join(u'\n').toStdString();

    // A sport the site lists do not serve is not refreshed.
    download.SetSportID(7); // MLS Soccer
    // False has more than one cause: here the sport has no list, and in the next test the user
    // lacks the right.
    EXPECT_FALSE(download.UpdateDownloadSites(DownloadType::Lines));
}

// The refreshes a download runs write under the right of the screen that starts it, read at each
// write: a lines clerk whose role lost "Modify Lines/Odds" on another computer changes nothing,
// even with maintenance access; given it back (and no maintenance access), the same refreshes write.
TEST_P(WebListsTest, TheRefreshesOfADownloadStandOnItsScreensRight)
{
    // The rows are added before the watch on the connection starts, so these inserts do not depend
    // on the clerk's rights.
    const qint32 lines = preSeasonSites();
    constexpr int kModifyLines = 7, kFullMaintenance = 15, kLimitedMaintenance = 16;
    // The role gets both maintenance functions but not the one for lines, so a check of the wrong
    // right would let the writes through.
    const int role = book().Role().Grants({kFullMaintenance, kLimitedMaintenance}).Add();
    const QString clerk = book().User().Role(role).Add();
    WriteGuard::Watch(db(), clerk);

    RefreshProbe download;
    download.SetActiveConnection(db());
    download.SetSilent(true);
    download.SetSportID(kPreSeason);
    EXPECT_FALSE(download.UpdateDownloadSites(DownloadType::Lines));
    // The result is not checked here; what counts is that no translation is found below.
    download.UpdateTranslations(false);
    EXPECT_EQ(site(lines), QStringLiteral("http://old|1"));
    EXPECT_TRUE(translations(kPreSeason).isEmpty());

    // The role is changed through a second connection, as another computer would do it, while the
    // first one stays under watch.
    Platform::Connection other = otherConnection();
    // Turns the grant 15 into 7; the next statement deletes 16, which leaves the role with the
    // lines right alone.
    Platform::Command(other).Execute(QStringLiteral("UPDATE RoleAppFunction SET AppFunctionID = ? WHERE RoleID = ? "
                                                    "AND AppFunctionID = ?"),
                                     QVariantList{kModifyLines, role, kFullMaintenance});
    Platform::Command(other).Execute(QStringLiteral("DELETE FROM RoleAppFunction WHERE RoleID = ? AND AppFunctionID = ?"),
                                     QVariantList{role, kLimitedMaintenance});
    other.Close();
    // The same download object goes on without a new watch, so the right must have been read again
    // and not remembered from the refusal above.
    EXPECT_TRUE(download.UpdateDownloadSites(DownloadType::Lines));
    EXPECT_TRUE(download.UpdateTranslations(false));
    EXPECT_EQ(site(lines), QStringLiteral("http://nfl.example/lines.xml|8"));
    EXPECT_EQ(translations(kPreSeason), QStringList{QStringLiteral("Dallas Cowboys: BOS")});

    // Takes the watch and the gate off the connection again. The checks above are EXPECTs, so a
    // failed one still reaches these lines; an ASSERT would return before them.
    WriteGuard::Watch(db(), QString());
    Platform::SetWriteGate(db(), {});
}

// Without this the TEST_P bodies above would have no backend to run on and would not be run.
CORBALT_INSTANTIATE_BACKENDS(WebListsTest);

// Needs no database, so it is a plain TEST that runs once and not for each backend.
TEST(WebListAddresses, OnlyWebAddressesAreStored)
{
    struct Case
    {
        const char *address;
        bool stored;
    };
    // The scheme may be in capitals but must be http or https, followed by two slashes and a host.
    // A placeholder such as {{yyyymmdd}} has to pass, since addresses are stored before it is
    // expanded.
    for (const Case &c : {Case{"http://feeds.example/lines.xml", true}, Case{"HTTPS://feeds.example/x?a=1&b=2", true},
                          Case{"http://127.0.0.1:8080/{{yyyymmdd}}", true}, Case{"ftp://feeds.example/lines", false},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"http:/feeds.example", false}, Case{"http://", false},
                          Case{"feeds.example/lines.xml", false}})
        EXPECT_EQ(CWebListDownload::IsWebAddress(QString::fromLatin1(c.address)), c.stored) << c.address;
}
