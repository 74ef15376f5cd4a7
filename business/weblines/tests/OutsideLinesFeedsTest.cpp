/*
 * Runs the outside sites' XML readers over stored feeds and compares the lines they hand to the
 * matcher, the value they return and the errors they report. Each download is described by sport,
 * date or week, and period, which setUp passes to the probe before the reader starts. A reader
 * returns false and adds a message when it meets a fault, but the lines it handed on before that
 * stay recorded. Finding no game for the download is not a fault. The first two tests cover the
 * shared helpers for Eastern times and negated points.
 */
#include "LinesReaderProbe.h"

#include "business/weblines/LinesFeedText.h"
#include "testing/TestClock.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Testing::LinesReaderProbe;
using Corbalt::Testing::fixtureDocument;
using Corbalt::Testing::s;

namespace {

// What a download asks for. The dated sports give a date and football gives a week, so the other
// text stays empty. Period 0 is the full game and 1 the first half.
struct FeedDownload
{
    SportType sport;
    const char *date = "";
    const char *week = "";
    qint16 period = 0;
};

// Leaves the site name alone; a test that needs one sets it separately on the probe.
void setUp(LinesReaderProbe &lines, const FeedDownload &download)
{
    lines.SetSport(download.sport);
    lines.SetGameDate(s(download.date));
    lines.SetWeek(s(download.week));
    lines.SetPeriod(download.period);
}

} // namespace

TEST(OutsideLinesFeeds, GreenwichTimesBecomeEasternByTheZoneRulesOfTheDay)
{
    // The two times on 1 November 2026 lie on either side of the end of summer time, which falls
    // at 06:00 in Greenwich. 05:30 less four hours and 06:30 less five are both 01:30, so one
    // fixed offset for the whole day would get one of them wrong.
    struct Case
    {
        QDate date;
        QTime time;
        const char *eastern;
    };
    // Winter is five hours behind, summer four; an evening start moves to the day before.
    for (const Case &c : {Case{QDate(2027, 1, 15), QTime(0, 30), "01/14/2027 19:30"},
                          Case{QDate(2026, 7, 15), QTime(0, 30), "07/14/2026 20:30"},
                          Case{QDate(2026, 7, 15), QTime(23, 5), "07/15/2026 19:05"},
                          Case{QDate(2026, 11, 1), QTime(5, 30), "11/01/2026 01:30"},
                          Case{QDate(2026, 11, 1), QTime(6, 30), "11/01/2026 01:30"}}) {
        const QDateTime eastern = LinesFeed::ToEastern(c.date, c.time, QTimeZone::utc());
        EXPECT_EQ(eastern.toString(s("MM/dd/yyyy HH:mm")), s(c.eastern)) << c.date.toString().toStdString();
    }
    // 30 February must give an invalid result and not roll over into March.
    EXPECT_FALSE(LinesFeed::ToEastern(QDate(2026, 2, 30), QTime(1, 0), QTimeZone::utc()).isValid());
}

TEST(OutsideLinesFeeds, NegatedNumbersAreWrittenPlainly)
{
    // A text that is no number counts as zero, so "PK" gives "0", and zero itself gets no minus
    // sign. Without leadingZero only a lone zero before the point is dropped: "0.5" becomes "-.5",
    // while "10.5" keeps its digits as "-10.5".
    struct Case
    {
        const char *text;
        bool leadingZero;
        const char *negated;
    };
    for (const Case &c : {Case{"3.5", true, "-3.5"}, Case{"-7", true, "7"}, Case{"0", true, "0"},
                          Case{"PK", true, "0"}, Case{"0.5", false, "-.5"}, Case{"-0.5", false, ".5"},
                          Case{"0.5", true, "-0.5"}, Case{"10.5", false, "-10.5"}}) {
        EXPECT_EQ(LinesFeed::NegatedText(s(c.text), c.leadingZero), s(c.negated)) << c.text;
    }
}

TEST(OutsideLinesFeeds, PinnacleTakesTheDownloadsDayInEasternTimeAndItsPeriod)
{
    LinesReaderProbe lines;
    // Given in mixed case because the message expected below carries the name in capitals.
    lines.SetSiteName(s("Pinnacle XML"));
    setUp(lines, {SportType::MLB, "10/12/2026"});
    // False although two lines arrive: the fault comes after them, and what was already handed on
    // is not taken back.
    EXPECT_FALSE(lines.ReadPinnacleXML(fixtureDocument("pinnacle_lines.xml")));

    // 02:00 on the 13th in Greenwich is 22:00 on the 12th in New York; 04:30 is the 13th.
    ASSERT_EQ(lines.handed.size(), 2);
    // Prices keep the feed's plain form here, "140" without a plus sign. The fields not named must
    // be empty, so this also checks that nothing unexpected is filled in.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("19:30"), .GameDate = s("10/12/2026"), .AwayTeam = s("Boston Red Sox"),
                              .HomeTeam = s("New York Yankees"), .AwayPitcher = s("C. Sale"), .AwayRot = s("951"),
                              .HomeRot = s("952"), .Spread = s("-1.5"), .AwayMoneyLine = s("140"),
                              .HomeMoneyLine = s("-155"), .Total = s("8.5"), .AwaySpreadVig = s("-120"),
                              .HomeSpreadVig = s("100"), .OverVig = s("-105"), .UnderVig = s("-115")}));
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("22:00"), .GameDate = s("10/12/2026"), .AwayTeam = s("Seattle Mariners"),
                              .HomeTeam = s("Houston Astros"), .HomePitcher = s("J. Verlander"), .AwayRot = s("955"),
                              .HomeRot = s("956"), .AwayMoneyLine = s("EVEN"), .HomeMoneyLine = s("-110")}));
    // The last event's total has no prices: the feed is reported, under the site's name.
    EXPECT_EQ(lines.Errors(),
              QStringList{s("The lines of PINNACLE XML could not be read: a total without over_adjust")});
}

TEST(OutsideLinesFeeds, PinnacleHalvesFootballDaysAndWinterTimes)
{
    LinesReaderProbe half;
    // The empty week is there only to reach the period, which is the last member of the aggregate.
    setUp(half, {SportType::MLB, "10/12/2026", "", 1});
    EXPECT_TRUE(half.ReadPinnacleXML(fixtureDocument("pinnacle_lines.xml")));
    // Only the first event has a first half; the incomplete total is in another period.
    ASSERT_EQ(half.handed.size(), 1);
    EXPECT_EQ(half.handed[0].AwayMoneyLine, s("130"));
    // The event has a spread for the full game but none for the half; the full game's "-1.5" must
    // not appear here.
    EXPECT_EQ(half.handed[0].Spread, QString());
    EXPECT_TRUE(half.Errors().isEmpty());

    LinesReaderProbe football;
    setUp(football, {SportType::NFL, "", "Week 6"});
    football.ReadPinnacleXML(fixtureDocument("pinnacle_lines.xml"));
    EXPECT_EQ(football.handed.size(), 3); // every day; no pitchers outside baseball
    EXPECT_EQ(football.handed[0].AwayPitcher, QString());

    LinesReaderProbe winter;
    // 19:30 in New York on 14 January is 00:30 on the 15th in Greenwich, so the day has to be
    // compared after the conversion. With the summer offset the time would come out as 20:30.
    setUp(winter, {SportType::NBA, "1/14/2027"});
    EXPECT_TRUE(winter.ReadPinnacleXML(fixtureDocument("pinnacle_winter.xml")));
    ASSERT_EQ(winter.handed.size(), 1);
    EXPECT_EQ(winter.handed[0].GameTime, s("19:30"));
}

TEST(OutsideLinesFeeds, BetJamaicaTakesTheSportsGroupTheDayAndFullGames)
{
    LinesReaderProbe lines;
    setUp(lines, {SportType::NBA, "10/12/2026"});
    EXPECT_TRUE(lines.ReadBetJamaicaXML(fixtureDocument("betjamaica_lines.xml")));
    ASSERT_EQ(lines.Names(), (QStringList{s("BOSTON CELTICS @ NEW YORK KNICKS"), s("MIAMI HEAT @ UTAH JAZZ"),
                                          s("DENVER NUGGETS @ PHOENIX SUNS")}));
    // The away favourite's points are signed; basketball lines carry no prices.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("19:30"), .GameDate = s("10/12/2026"), .AwayTeam = s("BOSTON CELTICS"),
                              .HomeTeam = s("NEW YORK KNICKS"), .AwayRot = s("501"), .HomeRot = s("502"),
                              .Spread = s("-3.5"), .AwayMoneyLine = s("-150"), .HomeMoneyLine = s("+130"),
                              .Total = s("201.5")}));
    // Half a point is written without its zero, as the negation without leadingZero does it.
    EXPECT_EQ(lines.handed[1].Spread, s("-.5"));
    // A game whose spread is off the board is still handed on, with the word in place of the
    // points.
    EXPECT_EQ(lines.handed[2].Spread, s("OFF"));

    LinesReaderProbe half;
    // Only the period differs from the run above, yet four lines come instead of three, so the two
    // periods are selected independently of each other.
    setUp(half, {SportType::NBA, "10/12/2026", "", 1});
    half.ReadBetJamaicaXML(fixtureDocument("betjamaica_lines.xml"));
    EXPECT_EQ(half.handed.size(), 4);
    EXPECT_EQ(half.handed[1].Spread, s("2"));
}

TEST(OutsideLinesFeeds, BetJamaicaDoubleHeadersAndATruncatedGroup)
{
    LinesReaderProbe lines;
    // The "T:" added by the probe shows which names went through DoubleHeaderTeam. Both teams of
    // the first two games did; those of the third did not, although its home name ends in "GM 2".
    setUp(lines, {SportType::MLB, "10/12/2026"});
    EXPECT_FALSE(lines.ReadBetJamaicaXML(fixtureDocument("betjamaica_lines.xml")));
    // " GM 2" names the second game's teams with "-DH2"; the favourite follows, so it still signs.
    ASSERT_EQ(lines.Names(), (QStringList{s("T:CUBS @ T:REDS"), s("T:CUBS-DH2 @ T:REDS-DH2"), s("METS @ BRAVES GM 2")}));
    EXPECT_EQ(lines.handed[0].Spread, s("-1.5"));
    EXPECT_EQ(lines.handed[0].AwaySpreadVig, s("+140"));
    EXPECT_EQ(lines.handed[0].UnderVig, s("-110"));
    // The second game's favourite is the home side, so the points stay unsigned, unlike the "-1.5"
    // of the first game.
    EXPECT_EQ(lines.handed[1].Spread, s("1.5"));
    ASSERT_EQ(lines.Errors().size(), 1);
    // Only the start is compared, as more text may follow. The three games ahead of the truncated
    // one have already been handed on.
    EXPECT_TRUE(lines.Errors()[0].startsWith(s("The lines of BETJAMAICA XML could not be read: a line without PeriodDescription")))
        << lines.Errors()[0].toStdString();

    // Separates a feed of the wrong shape from one that has nothing for the download. Another root
    // element or a group without content gives false and an error; a complete group of another
    // sport gives true and no error. None of them hands on a line.
    struct Case
    {
        const char *name;
        const char *xml;
        bool read;
    };
    for (const Case &c : {Case{"no Lines", "<Odds><Group/></Odds>", false},
                          Case{"an empty group", "<Lines><Football/></Lines>", false},
                          Case{"no group of the sport", "<Lines><G><SportSubType>NHL</SportSubType></G></Lines>", true}}) {
        LinesReaderProbe other;
        setUp(other, {SportType::MLB, "10/12/2026"});
        Platform::XmlDocument document;
        ASSERT_TRUE(document.LoadXml(s(c.xml)));
        EXPECT_EQ(other.ReadBetJamaicaXML(document), c.read) << c.name;
        EXPECT_EQ(other.Errors().isEmpty(), c.read) << c.name;
        EXPECT_TRUE(other.handed.isEmpty()) << c.name;
    }
}

TEST(OutsideLinesFeeds, BetJamaicaServiceReadsAttributesPitchersAndPricesForBaseballOnly)
{
    LinesReaderProbe baseball;
    setUp(baseball, {SportType::MLB, "10/12/2026"});
    EXPECT_TRUE(baseball.ReadBetJamaicaWS(fixtureDocument("betjamaica_ws.xml")));
    ASSERT_EQ(baseball.handed.size(), 2);
    // The start time is passed on as the feed writes it, with seconds and "PM", where the site's
    // other feed gives "19:30". The away favourite's points carry a minus sign here too.
    EXPECT_EQ(baseball.handed[0],
              (DownloadedLine{.GameTime = s("7:05:00 PM"), .GameDate = s("10/12/2026"),
                              .AwayTeam = s("T:CHICAGO CUBS-DH2"), .HomeTeam = s("T:CINCINNATI REDS-DH2"),
                              .AwayPitcher = s("Hendricks"), .HomePitcher = s("Greene"), .AwayRot = s("901"),
                              .HomeRot = s("902"), .Spread = s("-1.5"), .AwayMoneyLine = s("-125"),
                              .HomeMoneyLine = s("+115"), .Total = s("8.5"), .AwaySpreadVig = s("+150"),
                              .HomeSpreadVig = s("-170"), .OverVig = s("-110"), .UnderVig = s("-110")}));
    EXPECT_EQ(baseball.handed[1].Spread, s("1.5")); // the home favourite's points as written
    EXPECT_EQ(baseball.handed[1].AwayPitcher, QString());

    LinesReaderProbe basketball;
    setUp(basketball, {SportType::NBA, "10/12/2026"});
    // The same document gives its two games of the day again for basketball, so this reader does
    // not filter by sport. What changes is the treatment: the name keeps "GM 2", and the pitchers
    // and prices stay empty.
    basketball.ReadBetJamaicaWS(fixtureDocument("betjamaica_ws.xml"));
    ASSERT_EQ(basketball.handed.size(), 2);
    EXPECT_EQ(basketball.handed[0].AwayTeam, s("CHICAGO CUBS GM 2"));
    EXPECT_EQ(basketball.handed[0].AwayPitcher, QString());
    EXPECT_EQ(basketball.handed[0].AwaySpreadVig, QString());

    // Football takes every line, one without a start too.
    LinesReaderProbe football;
    setUp(football, {SportType::NFL, "", "Week 6"});
    football.ReadBetJamaicaWS(fixtureDocument("betjamaica_ws.xml"));
    // Four lines against two for the dated sports: football has no date to compare, so the other
    // day's game and the one without a start come through as well.
    EXPECT_EQ(football.handed.size(), 4);
    EXPECT_EQ(football.handed[3].GameTime, QString());

    LinesReaderProbe wrong;
    setUp(wrong, {SportType::NFL, "", "Week 6"});
    // The document of the site's other feed is refused as a fault. Returning true with no lines
    // would look like a day without games.
    EXPECT_FALSE(wrong.ReadBetJamaicaWS(fixtureDocument("betjamaica_lines.xml")));
    EXPECT_EQ(wrong.Errors().size(), 1);
}

TEST(OutsideLinesFeeds, BodogFeedReadsTheWeeksEventsUntilAnotherWeek)
{
    LinesReaderProbe lines;
    setUp(lines, {SportType::NFL, "", "Week 5"});
    EXPECT_TRUE(lines.ReadBodogXML(fixtureDocument("bodog_lines.xml")));
    // The later week in the same feed ends the reading without an error, which is why the call
    // above returns true.
    ASSERT_EQ(lines.handed.size(), 3);
    // The home side's points with the half sign; the away side gives only its price; the
    // total's number is that of the last priced choice.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("1:00 pm"), .GameDate = s("10/11/2026"), .AwayTeam = s("Green Bay Packers"),
                              .HomeTeam = s("Chicago Bears"), .AwayRot = s("101"), .HomeRot = s("102"),
                              .Spread = s("-3.5"), .AwayMoneyLine = s("+135"), .HomeMoneyLine = s("-155"),
                              .Total = s("44.5"), .AwaySpreadVig = s("-105"), .HomeSpreadVig = s("-115"),
                              .OverVig = s("-110"), .UnderVig = s("-110")}));
    // A third competitor takes the home side; no total line gives no total.
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("8:20 pm"), .GameDate = s("10/11/2026"), .AwayTeam = s("Dallas Cowboys"),
                              .HomeTeam = s("Third Side"), .AwayRot = s("103"), .HomeRot = s("105"),
                              .AwayMoneyLine = s("+110"), .HomeMoneyLine = s("-130")}));
    // An event without content is handed on with its date only.
    EXPECT_EQ(lines.handed[2], (DownloadedLine{.GameDate = s("10/12/2026")}));

    LinesReaderProbe later;
    setUp(later, {SportType::NFL, "", "Week 6"});
    // The first run got its three games from this document under Week 5. Asked for Week 6 the
    // reader takes none of them, and that is still a successful reading.
    EXPECT_TRUE(later.ReadBodogXML(fixtureDocument("bodog_lines.xml")));
    EXPECT_TRUE(later.handed.isEmpty());
}

TEST(OutsideLinesFeeds, BodogFeedKeepsToTheDayAndReportsAChoiceWithoutOdds)
{
    LinesReaderProbe lines;
    setUp(lines, {SportType::NBA, "10/12/2026"});
    // The game ahead of the incomplete choice has been handed on before the reader gives up.
    EXPECT_FALSE(lines.ReadBodogXML(fixtureDocument("bodog_truncated.xml")));
    ASSERT_EQ(lines.Names(), QStringList{s("Lakers @ Celtics")});
    // No site name was set on this probe, so the message uses the name that belongs to the reader.
    EXPECT_EQ(lines.Errors(), QStringList{s("The lines of BODOG XML could not be read: a choice without Odds")});

    LinesReaderProbe nextDay;
    setUp(nextDay, {SportType::NBA, "10/13/2026"});
    // The same document reads without a fault for the next day, so the choice without odds counts
    // only against the day it belongs to.
    EXPECT_TRUE(nextDay.ReadBodogXML(fixtureDocument("bodog_truncated.xml")));
    // A game with an empty home name is handed on and not dropped.
    EXPECT_EQ(nextDay.Names(), QStringList{s("Knicks @ ")});
}

TEST(OutsideLinesFeeds, LinesMakerFeedCleansNamesPointsAndPrices)
{
    LinesReaderProbe lines;
    setUp(lines, {SportType::CFB, "", "Week 6"});
    // Two complete games precede the one that lacks its home total, so they are recorded although
    // the result is false.
    EXPECT_FALSE(lines.ReadLinesMakerXML(fixtureDocument("linesmaker_lines.xml")));
    ASSERT_EQ(lines.handed.size(), 2);
    // The expected texts are the cleaned ones: prices without parentheses, points with a plain
    // ".5" and the ampersand as a single character.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("13:00"), .GameDate = s("10/11/2026"), .AwayTeam = s("KANSAS ST"),
                              .HomeTeam = s("TEXAS A&M"), .AwayRot = s("301"), .HomeRot = s("302"),
                              .Spread = s("-3.5"), .AwayMoneyLine = s("+150"), .HomeMoneyLine = s("-170"),
                              .Total = s("45.5"), .AwaySpreadVig = s("-110"), .HomeSpreadVig = s("-110"),
                              .OverVig = s("-115"), .UnderVig = s("-105")}));
    // Prices without parentheses and "OFF" totals pass in lower case; the matcher reads them.
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("20:00"), .GameDate = s("10/12/2026"), .AwayTeam = s("BOSTON COLLEGE"),
                              .HomeTeam = s("SOUTHERN MISS"), .AwayRot = s("303"), .HomeRot = s("304"),
                              .Spread = s("PK"), .Total = s("OFF"), .AwaySpreadVig = s("ev"),
                              .HomeSpreadVig = s("ev"), .OverVig = s("off"), .UnderVig = s("off")}));
    EXPECT_EQ(lines.Errors(), QStringList{s("The lines of LINES MAKER XML could not be read: a game without hometotal")});

    LinesReaderProbe basketball;
    // Basketball is chosen by its date, so the football games and the broken one among them do not
    // matter here, and the reading succeeds.
    setUp(basketball, {SportType::NBA, "10/11/2026"});
    EXPECT_TRUE(basketball.ReadLinesMakerXML(fixtureDocument("linesmaker_lines.xml")));
    ASSERT_EQ(basketball.handed.size(), 1);
    // The date is left empty for basketball, while the football lines above carry theirs.
    EXPECT_EQ(basketball.handed[0].GameDate, QString());
}

TEST(OutsideLinesFeeds, BettingExpressFindsValuesAtAnyDepthWithDefaults)
{
    LinesReaderProbe lines;
    // A college sport is used first because only the colleges' names lose their trailing "U"; the
    // cases further down show "Kansas StateU" kept for the NBA and baseball.
    setUp(lines, {SportType::CBB, "10/12/2026"});
    EXPECT_TRUE(lines.ReadBettingExpressXML(fixtureDocument("bettingexpress_lines.xml")));
    ASSERT_EQ(lines.handed.size(), 2);
    // "Kansas StateU (1stHalf)" is the college's name; its favourite's half point is signed; the
    // first Total in document order wins; missing money lines are OFF and missing prices empty.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("19:05"), .AwayTeam = s("Kansas State"), .HomeTeam = s("Team "),
                              .AwayRot = s("101"), .HomeRot = s("951"), .Spread = s("-3.5"),
                              .AwayMoneyLine = s("OFF"), .HomeMoneyLine = s("OFF"), .Total = s("140.5"),
                              .AwaySpreadVig = s("-110"), .HomeSpreadVig = s("EV")}));
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("21:10"), .AwayTeam = s("Boston"), .HomeTeam = s("76ers"),
                              .AwayRot = s("???"), .HomeRot = s("???"), .Spread = s("3.5"),
                              .AwayMoneyLine = s("OFF"), .HomeMoneyLine = s("-120"), .Total = s("OFF"),
                              .OverVig = s("-115")}));

    struct Case
    {
        FeedDownload download;
        QStringList names;
        // The first game's rotations as away/home. Baseball turns the away number 101 into 901 but
        // leaves the home number 951 as it is.
        const char *rotations;
    };
    for (const Case &c :
         {Case{{SportType::NBA, "10/12/2026"}, {s("Kansas StateU @ Team "), s("BostonU @ 76ers")}, "101/951"},
          Case{{SportType::MLB, "10/12/2026"}, {s("Kansas StateU @ Team "), s("BostonU @ 76ers")}, "901/951"},
          Case{{SportType::CFB, "", "Week 6"},
               {s("Kansas State @ Team "), s("Boston @ 76ers"), s("Next Day @ ???"), s("No Date @ ???")},
               "101/951"}}) {
        // A new probe for each case, because handed grows with each reading and is not cleared in
        // between.
        LinesReaderProbe other;
        setUp(other, c.download);
        other.ReadBettingExpressXML(fixtureDocument("bettingexpress_lines.xml"));
        EXPECT_EQ(other.Names(), c.names) << int(c.download.sport);
        // Guards the index below; in a loop a failed ASSERT ends the whole test, not just this
        // case.
        ASSERT_FALSE(other.handed.isEmpty());
        EXPECT_EQ(other.handed[0].AwayRot + u'/' + other.handed[0].HomeRot, s(c.rotations));
    }
}

TEST(OutsideLinesFeeds, SportBetReadsTheDownloadsSportAndDropsThePrices)
{
    LinesReaderProbe lines;
    setUp(lines, {SportType::NFL, "", "Week 6"});
    EXPECT_FALSE(lines.ReadSportBetXML(fixtureDocument("sportbet_lines.xml")));
    ASSERT_EQ(lines.handed.size(), 2);
    // The feed's prices are dropped, so the four vig fields must be empty, as must the date and
    // the rotations. The points are signed for the away favourite.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("13:00"), .AwayTeam = s("Green Bay"), .HomeTeam = s("Chicago"),
                              .Spread = s("-3.5"), .AwayMoneyLine = s("+135"), .HomeMoneyLine = s("-155"),
                              .Total = s("45.5")}));
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("16:25"), .AwayTeam = s("???"), .HomeTeam = s("Dallas"),
                              .Spread = s("7.5"), .AwayMoneyLine = s("OFF"), .HomeMoneyLine = s("OFF"),
                              .Total = s("41")}));
    // The message quotes the points of the line at fault, which helps to find the game in the
    // feed. A line needs its price even though the price is not handed on.
    EXPECT_EQ(lines.Errors(), QStringList{s("The lines of SPORTBET XML could not be read: a game's line -3 has no price")});

    LinesReaderProbe basketball;
    setUp(basketball, {SportType::NBA, "10/12/2026"});
    // True for the same document, because the line without a price belongs to a football game.
    EXPECT_TRUE(basketball.ReadSportBetXML(fixtureDocument("sportbet_lines.xml")));
    EXPECT_EQ(basketball.Names(), QStringList{s("Boston @ New York")});

    // The feed has an NBA game on this date, but the WNBA must not pick it up. A sport without
    // games is not an error.
    LinesReaderProbe none;
    setUp(none, {SportType::WNBA, "10/12/2026"});
    EXPECT_TRUE(none.ReadSportBetXML(fixtureDocument("sportbet_lines.xml")));
    EXPECT_TRUE(none.handed.isEmpty());
}

TEST(OutsideLinesFeeds, DonBestPointsCleaning)
{
    // Read through a one-game league: the away value is the total or the spread.
    struct Case
    {
        // Either row may hold the total or the spread, as sites list the spread beside the
        // favourite. In the first case the "o" marks 45.5 as the total, so the home row's 3.5 is
        // the spread and gets a minus sign. In the second the "u" marks the home row's 45, and the
        // away row's 3 stays unsigned. The price behind the number is cut off in both.
        const char *away;
        const char *home;
        const char *spread;
        const char *total;
    };
    // The XML parser turns "&amp;frac12;" into the text "&frac12;", which the reader itself has to
    // read as ".5"; the next case holds the half sign as UTF-8 bytes. With one row empty the
    // filled one decides the sign: home gives "-7.5" and away "7.5". A lone "ev" holds no points,
    // so both fields stay empty.
    for (const Case &c : {Case{"45.5o-110", "3.5-110", "-3.5", "45.5"}, Case{"3", "45u-110", "3", "45"},
                          Case{"pk", "41", "pk", "41"}, Case{"", "7&amp;frac12;-110", "-7.5", ""},
                          Case{"7\xC2\xBD-105", "", "7.5", ""}, Case{"-3.5", "44", "-44", ""},
                          Case{"ev", "", "", ""}}) {
        LinesReaderProbe lines;
        setUp(lines, {SportType::NFL, "", "Week 1"});
        Platform::XmlDocument document;
        ASSERT_TRUE(document.LoadXml(
            s("<ODDS><LEAGUE number=\"1\"><GAME date=\"20261011\" time=\"10:00 AM ET\">"
              "<P number=\"1\" name=\"A\"><LINE id=\"3\" value=\"") +
            s(c.away) + s("\"/><LINE id=\"5\" value=\"\"/></P><P number=\"2\" name=\"H\"><LINE id=\"3\" value=\"") +
            s(c.home) + s("\"/><LINE id=\"5\" value=\"\"/></P></GAME></LEAGUE></ODDS>")));
        lines.ReadDonBestXML(document);
        // One game goes in, so one line must come out even when both of its values are unusable.
        ASSERT_EQ(lines.handed.size(), 1) << c.away;
        EXPECT_EQ(lines.handed[0].Spread, s(c.spread)) << c.away << " / " << c.home;
        EXPECT_EQ(lines.handed[0].Total, s(c.total)) << c.away << " / " << c.home;
    }
}

TEST(OutsideLinesFeeds, DonBestFootballWeeksAndPacificTimes)
{
    LinesReaderProbe lines;
    setUp(lines, {SportType::NFL, "", "Week 5"});
    EXPECT_TRUE(lines.ReadDonBestXML(fixtureDocument("donbest_lines.xml")));
    // The game before the first header is read; rotation 9001 is not a game; WEEK 6 ends the league.
    ASSERT_EQ(lines.Names(), (QStringList{s("BEFORE HEADER @ STILL READ"), s("GREEN BAY @ CHICAGO"),
                                          s("DALLAS @ NEW YORK"), s("DENVER @ KANSAS CITY"), s("SEATTLE @ ARIZONA")}));
    // 10:00 AM "ET" is Pacific: 1:00 PM in New York.
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("13:00"), .GameDate = s("10/11/2026"), .AwayTeam = s("GREEN BAY"),
                              .HomeTeam = s("CHICAGO"), .AwayRot = s("103"), .HomeRot = s("104"),
                              .Spread = s("-3.5"), .AwayMoneyLine = s("+135"), .HomeMoneyLine = s("-155"),
                              .Total = s("45.5")}));
    // An even money line is passed on as the feed writes it and is neither capitalised nor turned
    // into a number.
    EXPECT_EQ(lines.handed[2].AwayMoneyLine, s("ev"));

    // The preseason's first week is the book's second.
    LinesReaderProbe preseason;
    // The week is in lower case here and still selects games. The game ahead of the first header
    // comes back too, as no week has been read at that point to rule it out.
    setUp(preseason, {SportType::NFL, "", "week 2"});
    preseason.ReadDonBestXML(fixtureDocument("donbest_lines.xml"));
    EXPECT_EQ(preseason.Names(), (QStringList{s("BEFORE HEADER @ STILL READ"), s("PRESEASON @ GAME")}));
    EXPECT_EQ(preseason.handed[1].Spread, s("-2.5"));
}

TEST(OutsideLinesFeeds, DonBestBasketballTodayAndLaterAndAMissingMoneyLine)
{
    // The reader compares a game's day with today, so the clock is held at noon on 12 October
    // 2026. The object has to outlive the reading, which it does as a local of the test.
    const Testing::FixedClock clock(QDateTime(QDate(2026, 10, 12), QTime(12, 0)));
    LinesReaderProbe lines;
    setUp(lines, {SportType::NBA, "10/12/2026"});
    // False because of the last participant, yet both games before it are recorded. Tomorrow's
    // game is among them, so the download's date does not limit this reader to one day.
    EXPECT_FALSE(lines.ReadDonBestXML(fixtureDocument("donbest_lines.xml")));
    ASSERT_EQ(lines.Names(), (QStringList{s("TODAY @ GAME"), s("TOMORROW @ GAME")}));
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("22:30"), .GameDate = s("10/12/2026"), .AwayTeam = s("TODAY"),
                              .HomeTeam = s("GAME"), .AwayRot = s("503"), .HomeRot = s("504"), .Spread = s("5.5"),
                              .AwayMoneyLine = s("-220"), .HomeMoneyLine = s("+180"), .Total = s("210.5")}));
    // A later day's game goes without date and time.
    EXPECT_EQ(lines.handed[1].GameTime, QString());
    // The game is still handed on with its teams; only its date and time are withheld.
    EXPECT_EQ(lines.handed[1].GameDate, QString());
    EXPECT_EQ(lines.Errors(), QStringList{s("The lines of DONBEST XML could not be read: a participant without line 5")});

    // College basketball reads its own line id, dates every game and spells out the names.
    LinesReaderProbe college;
    // The date asked for is the 12th, yet the game expected below is dated the 13th and has its
    // time. In the basketball run above a game of a later day loses both.
    setUp(college, {SportType::CBB, "10/12/2026"});
    EXPECT_TRUE(college.ReadDonBestXML(fixtureDocument("donbest_lines.xml")));
    ASSERT_EQ(college.handed.size(), 1);
    EXPECT_EQ(college.handed[0],
              (DownloadedLine{.GameTime = s("19:00"), .GameDate = s("10/13/2026"), .AwayTeam = s("KANSAS ST"),
                              .HomeTeam = s("BOSTON"), .AwayRot = s("701"), .HomeRot = s("702"),
                              .Spread = s("-2.5"), .AwayMoneyLine = s("+110"), .HomeMoneyLine = s("-130"),
                              .Total = s("140")}));
}

// Together with the Bodog test above, which reads three games from this feed, this shows that an
// exception from the matcher stops the reader instead of passing through it or being skipped.
TEST(OutsideLinesFeeds, AFailingMatcherEndsTheReaderWithTheSitesMessage)
{
    LinesReaderProbe lines;
    // In lower case, so that the capitals in the expected message show the reader's conversion.
    lines.SetSiteName(s("bodog xml"));
    setUp(lines, {SportType::NFL, "", "Week 5"});
    // The probe throws on the first line it receives, after recording it, so handed holds exactly
    // one line.
    lines.failAt = 1;
    EXPECT_FALSE(lines.ReadBodogXML(fixtureDocument("bodog_lines.xml")));
    EXPECT_EQ(lines.handed.size(), 1);
    EXPECT_EQ(lines.Errors(), QStringList{s("The lines of BODOG XML could not be read: the matcher failed")});
}
