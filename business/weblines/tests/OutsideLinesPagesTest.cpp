/*
 * Runs bookmaker pages and feeds through the line readers and checks field by field what comes
 * out. A test sets the sport and, where a page is divided by day, the game date on a probe, calls
 * one reader, then looks at the lines handed to the probe and at its errors. In these tests a
 * false result goes with a page that breaks off, and the lines read up to there are still handed
 * over. The page tests load saved pages directly; the last test fetches through a loopback server,
 * so transfer and reading are checked together.
 */
#include "LinesReaderProbe.h"

#include "business/games/CLinesOdds.h"
#include "business/weblines/frmWeb.h"
#include "testing/LoopbackFeedServer.h"
#include "testing/TestClock.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Testing::LinesReaderProbe;
using Corbalt::Testing::LoopbackFeedServer;
using Corbalt::Testing::fixturePage;
using Corbalt::Testing::s;

namespace {
// Common end of the error for a page cut inside a game; the tests that use it put the site's name
// in front. Bodog's reader words its failure differently, so that test spells the text out.
const QString kTruncated = s("could not be read: the page ends inside a game");
} // namespace

TEST(OutsideLinesPages, YahooPairsTheTeamsAndReadsHomeFirstGames)
{
    LinesReaderProbe lines;
    lines.SetSport(SportType::MLB);
    EXPECT_FALSE(lines.ReadYahooLines(fixturePage("yahoo_lines.html")));
    // A wrong count has to stop the test here, because handed[0] to handed[2] below would index
    // past the end of a shorter list.
    ASSERT_EQ(lines.handed.size(), 3);
    // Whole lines are compared, so a field not named in the expected value must still have its
    // default. A stray spread or total would fail here as well.
    EXPECT_EQ(lines.handed[0], (DownloadedLine{.AwayTeam = s("Boston Red Sox"), .HomeTeam = s("New York Yankees"),
                                               .AwayMoneyLine = s("+150"), .HomeMoneyLine = s("-160")}));
    // "at " before the first team: it is the home side.
    EXPECT_EQ(lines.handed[1], (DownloadedLine{.AwayTeam = s("Texas Rangers"), .HomeTeam = s("Seattle Mariners"),
                                               .AwayMoneyLine = s("+110"), .HomeMoneyLine = s("-120")}));
    // The cut game is handed over too, with what was read of it: "OFF" as the first price and an
    // empty second one.
    EXPECT_EQ(lines.handed[2].AwayMoneyLine, s("OFF"));
    EXPECT_EQ(lines.handed[2].HomeMoneyLine, QString());
    // The last game has lost its second money line.
    EXPECT_EQ(lines.Errors(), QStringList{s("The lines of YAHOO ") + kTruncated});

    // A page without games is a success with nothing to hand over. Only a game that has begun and
    // does not end counts as an error.
    LinesReaderProbe empty;
    EXPECT_TRUE(empty.ReadYahooLines(s("<html><body>No games today</body></html>")));
    EXPECT_TRUE(empty.handed.isEmpty());
    EXPECT_TRUE(empty.Errors().isEmpty());
}

TEST(OutsideLinesPages, FoxSportsTellsSpreadFromTotalBySign)
{
    LinesReaderProbe lines;
    lines.SetSport(SportType::NBA);
    EXPECT_FALSE(lines.ReadFoxSportsLines(fixturePage("foxsports_lines.html")));
    ASSERT_EQ(lines.handed.size(), 3);
    // The favourite's spread above the total loses its minus; below it stays as written.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.AwayTeam = s("Boston Celtics"), .HomeTeam = s("New York Knicks"), .Spread = s("5.5"),
                              .AwayMoneyLine = s("-220"), .HomeMoneyLine = s("+180"), .Total = s("201.5")}));
    // Here the home team is the favourite at -240 and the spread is -5.5; in the game before, the
    // away team was at -220 and the spread came out as 5.5. In both the number is the home side's
    // spread.
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.AwayTeam = s("Miami Heat"), .HomeTeam = s("Utah Jazz"), .Spread = s("-5.5"),
                              .AwayMoneyLine = s("+200"), .HomeMoneyLine = s("-240"), .Total = s("201.5")}));
    // A game without prices still makes a line, with "OFF" in the four price fields instead of
    // blanks.
    EXPECT_EQ(lines.handed[2],
              (DownloadedLine{.AwayTeam = s("Denver Nuggets"), .HomeTeam = s("Phoenix Suns"), .Spread = s("OFF"),
                              .AwayMoneyLine = s("OFF"), .HomeMoneyLine = s("OFF"), .Total = s("OFF")}));
    EXPECT_EQ(lines.Errors(), QStringList{s("The lines of FOX SPORTS ") + kTruncated});
}

TEST(OutsideLinesPages, LinesMakerFootballAndBasketballShareTheTable)
{
    LinesReaderProbe football;
    football.SetSport(SportType::NFL);
    EXPECT_FALSE(football.ReadLinesMakerFootball(fixturePage("linesmaker_football.html")));
    ASSERT_EQ(football.handed.size(), 3);
    EXPECT_EQ(football.handed[0],
              (DownloadedLine{.GameTime = s("1:00 PM"), .GameDate = s("10/11/2026"), .AwayTeam = s("Green Bay"),
                              .HomeTeam = s("Chicago"), .AwayRot = s("301"), .HomeRot = s("302"), .Spread = s("-3"),
                              .AwayMoneyLine = s("+135"), .HomeMoneyLine = s("-155"), .Total = s("45")}));
    // No away money line is named, so it must come out empty although the home side has -110. An
    // empty price and "OFF" are different results.
    EXPECT_EQ(football.handed[1],
              (DownloadedLine{.GameTime = s("8:15 PM"), .GameDate = s("10/12/2026"), .AwayTeam = s("Denver"),
                              .HomeTeam = s("Kansas City"), .AwayRot = s("303"), .HomeRot = s("304"),
                              .Spread = s("PK"), .HomeMoneyLine = s("-110"), .Total = s("41")}));
    EXPECT_EQ(football.handed[2].Total, s("off")); // not upper-cased
    EXPECT_EQ(football.handed[2].Spread, s("7.5"));
    EXPECT_EQ(football.Errors(), QStringList{s("The lines of LINES MAKER ") + kTruncated});

    // The same page goes through the basketball reader, which finds the same three games but
    // leaves the date out. The false result comes from the same cut at the end of the page.
    LinesReaderProbe basketball;
    basketball.SetSport(SportType::NBA);
    EXPECT_FALSE(basketball.ReadLinesMakerBasketball(fixturePage("linesmaker_football.html")));
    ASSERT_EQ(basketball.handed.size(), 3);
    // QString() compares equal to any empty string, so this asks for no date text and does not
    // tell a null string from an empty one.
    for (const DownloadedLine &line : basketball.handed)
        EXPECT_EQ(line.GameDate, QString());
    EXPECT_EQ(basketball.handed[0].AwayTeam, s("Green Bay"));
    EXPECT_EQ(basketball.handed[0].GameTime, s("1:00 PM"));
}

TEST(OutsideLinesPages, LinesMakerBaseballReadsTheDownloadDayOnly)
{
    // The reader picks its games by the date set here, so SetGameDate has to come before the read.
    // The expected lines name no GameDate, which means the reader leaves that field empty.
    LinesReaderProbe lines;
    lines.SetSport(SportType::MLB);
    lines.SetGameDate(s("5/7/2009"));
    EXPECT_TRUE(lines.ReadLinesMakerBaseball(fixturePage("linesmaker_baseball.html")));
    ASSERT_EQ(lines.handed.size(), 2);
    // Rotation numbers in the 900s; the pitcher in parentheses goes, the leading "1 " stays.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("7:05 PM"), .AwayTeam = s("1 Boston Red Sox"),
                              .HomeTeam = s("New York Yankees"), .AwayRot = s("951"), .HomeRot = s("952"),
                              .Spread = s("-1.5"), .AwayMoneyLine = s("+150"), .HomeMoneyLine = s("-160"),
                              .Total = s("9.5")}));
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("1:10 PM"), .AwayTeam = s("Seattle"), .HomeTeam = s("Texas"),
                              .AwayRot = s("953"), .HomeRot = s("954"), .Spread = s("OFF"),
                              .AwayMoneyLine = s("OFF"), .HomeMoneyLine = s("OFF"), .Total = s("OFF")}));

    // The same page with the next day's date: no games for that day is not a failure, so the
    // result stays true and the list is simply empty.
    LinesReaderProbe otherDay;
    otherDay.SetSport(SportType::MLB);
    otherDay.SetGameDate(s("5/8/2009"));
    EXPECT_TRUE(otherDay.ReadLinesMakerBaseball(fixturePage("linesmaker_baseball.html")));
    EXPECT_TRUE(otherDay.handed.isEmpty());
}

TEST(OutsideLinesPages, BodogReadsTheDaysSectionCellByCell)
{
    // No game is put on this board. The baseball run below takes its section from the date set on
    // the probe.
    CLinesOdds board;
    LinesReaderProbe lines;
    lines.SetSport(SportType::MLB);
    lines.SetGameDate(s("10/12/2026"));
    EXPECT_TRUE(lines.ReadBodogLines(fixturePage("bodog_lines.html"), board));
    // The next day's heading ends a baseball day: its games are the same teams' later ones.
    ASSERT_EQ(lines.handed.size(), 2);
    // Cell text is kept as it stands: the away team ends in a blank and the over and under prices
    // begin with one. The comparison is exact, so trimming in the reader would show up here.
    EXPECT_EQ(lines.handed[0],
              (DownloadedLine{.GameTime = s("7:05 PM"), .AwayTeam = s("Boston Red Sox "),
                              .HomeTeam = s("New York Yankees"), .AwayRot = s("951"), .HomeRot = s("952"),
                              .Spread = s("-1.5"), .AwayMoneyLine = s("+150"), .HomeMoneyLine = s("-160"),
                              .Total = s("8.5"), .AwaySpreadVig = s("-150"), .HomeSpreadVig = s("+130"),
                              .OverVig = s(" -110"), .UnderVig = s(" -105")}));
    // "-" and empty cells are OFF, and an OFF total has no prices.
    EXPECT_EQ(lines.handed[1],
              (DownloadedLine{.GameTime = s("8:10 PM"), .AwayTeam = s("Seattle Mariners "),
                              .HomeTeam = s("Texas Rangers"), .AwayRot = s("953"), .HomeRot = s("954"),
                              .Spread = s("OFF"), .AwayMoneyLine = s("OFF"), .HomeMoneyLine = s("OFF"),
                              .Total = s("OFF")}));

    // Football reads on over the later days, here into a game the page has cut short.
    LinesReaderProbe football;
    football.SetSport(SportType::NFL);
    football.SetGameDate(s("10/12/2026"));
    // The count is the same two as in the baseball run. The game whose name does not end adds no
    // line, unlike the Yahoo reader, which hands over a game lacking only its last price.
    EXPECT_FALSE(football.ReadBodogLines(fixturePage("bodog_lines.html"), board));
    EXPECT_EQ(football.handed.size(), 2);
    EXPECT_EQ(football.Errors(), QStringList{s("The lines of BODOG could not be read: a competitor's name does not end")});

    // The page has no section for this date, which gives true and no lines, the same answer as for
    // a day without games.
    LinesReaderProbe noSection;
    noSection.SetSport(SportType::MLB);
    noSection.SetGameDate(s("10/14/2026"));
    EXPECT_TRUE(noSection.ReadBodogLines(fixturePage("bodog_lines.html"), board));
    EXPECT_TRUE(noSection.handed.isEmpty());
}

TEST(OutsideLinesPages, BodogFootballReadsTodaysSectionWhenTheBoardHasTodaysGames)
{
    // Today is fixed one day before the game date, so the result shows which of the two dates was
    // chosen.
    const Testing::FixedClock clock(QDateTime(QDate(2026, 10, 11), QTime(9, 0)));
    LinesReaderProbe lines;
    lines.SetSport(SportType::NFL);
    lines.SetGameDate(s("10/12/2026"));
    // The board's list holds today, 10/11, so football takes today's section although the date set
    // is 10/12. The blanks around the entry must not spoil the match.
    EXPECT_EQ(lines.BodogSectionDay({s("10/12/2026"), s(" 10/11/2026 ")}), QDate(2026, 10, 11));
    // Without a game of today on the board, football falls back to the date set on the probe.
    EXPECT_EQ(lines.BodogSectionDay({s("10/12/2026")}), QDate(2026, 10, 12));
    lines.SetSport(SportType::MLB);
    // Baseball keeps the date set on the probe, 10/12, even with today's games on the board.
    EXPECT_EQ(lines.BodogSectionDay({s("10/11/2026")}), QDate(2026, 10, 12));
}

TEST(OutsideLinesPages, EachTransferKindFeedsItsReader)
{
    // One frmWeb object makes all three transfers in turn. Each transfer sets its own address
    // first, and what arrives goes straight into a reader.
    LoopbackFeedServer server{s(CORBALT_FEEDS_DIR)};
    ASSERT_TRUE(server.Start());
    frmWeb web;
    web.SetSilent(true);

    // A page.
    web.SetURL(server.Url(s("/foxsports_lines.html")));
    web.GetSource();
    LinesReaderProbe page;
    page.ReadFoxSportsLines(web.Source());
    // value() gives an empty string when the list is too short, so a reader that found nothing
    // fails this comparison instead of indexing past the end.
    EXPECT_EQ(page.Names().value(0), s("Boston Celtics @ New York Knicks"));

    // An XML document.
    std::shared_ptr<Platform::XmlDocument> document;
    web.SetSilent(true);
    web.SetURL(server.Url(s("/pinnacle_lines.xml")));
    // The document is dereferenced right below, so a failed transfer must end the test here.
    ASSERT_TRUE(web.GetXML(document));
    LinesReaderProbe feed;
    feed.SetSport(SportType::MLB);
    feed.SetGameDate(s("10/12/2026"));
    feed.ReadPinnacleXML(*document);
    EXPECT_EQ(feed.Names().value(1), s("Seattle Mariners @ Houston Astros"));

    // The lines service's answer to its SOAP call.
    const QString ns = s("http://lines.test/ws");
    // The answer is registered before the call, under the path and the action the call will use.
    // Both this action and the client's namespace are built from ns; if they differed, the request
    // would not match the registered answer.
    server.AddSoapAnswer(s("/ws"), (ns + s("/Load_Latest_Lines")).toUtf8(), s("betjamaica_ws.xml"));
    web.SetSilent(true);
    web.SetServiceNamespace(ns);
    web.SetURL(server.Url(s("/ws")));
    ASSERT_TRUE(web.Get_WS_XML(document, s("Baseball"), s("MLB"), s("Game")));
    LinesReaderProbe service;
    service.SetSport(SportType::MLB);
    service.SetGameDate(s("10/12/2026"));
    EXPECT_TRUE(service.ReadBetJamaicaWS(*document));
    // The "T:" in front and the "-DH2" behind are expected to be still on the names at this stage.
    EXPECT_EQ(service.Names().value(0), s("T:CHICAGO CUBS-DH2 @ T:CINCINNATI REDS-DH2"));
}
