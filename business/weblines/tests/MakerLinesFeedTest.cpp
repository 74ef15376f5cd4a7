/*
 * Checks how ReadMakerXMLLines picks games out of a feed by sport and by date or week, and what it
 * leaves in the record it hands to the matcher. A probe copies the current line on each matcher
 * call and can then change that record or throw, as a real matcher might. The sport and the date
 * or week have to be set before the reader is called, since they decide which list is read. The
 * tests then compare the copies with the expected fields.
 */
#include "business/weblines/CWebLines.h"

#include "platform/web/XmlDocument.h"

#include "testing/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Corbalt;

namespace {

// Records every game line the reader hands on, as the matcher would receive it.
class MakerFeedProbe : public CWebLines
{
public:
    MakerFeedProbe()
    {
        SetLineMatcher([this] {
            // The copy is taken before rewrite runs, so handed shows what the reader produced and
            // not what the callback made of it.
            handed.push_back(CurrentLine());
            // An empty std::function tests as false, so tests that leave rewrite unset only
            // record. Calling it empty would throw std::bad_function_call.
            if (rewrite)
                rewrite(CurrentLine());
        });
    }
    using CWebLines::ReadMakerXMLLines;

    QList<DownloadedLine> handed;
    // Takes the line by reference, so its changes land in the reader's own record, which the next
    // game would inherit if the reader did not clear it.
    std::function<void(DownloadedLine &)> rewrite;
};

Platform::XmlDocument feed(const char *name)
{
    QFile file(QStringLiteral(CORBALT_FEEDS_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    Platform::XmlDocument document;
    EXPECT_TRUE(document.LoadXml(file.readAll())) << name;
    return document;
}

} // namespace

TEST(MakerLinesFeed, ReadsTheGamesOfTheFirstListOfTheDate)
{
    MakerFeedProbe lines;
    lines.SetSport(SportType::MLB);
    // The date is written without leading zeros here and with them in the next test. Both forms
    // have to find the same two games.
    lines.SetGameDate(QStringLiteral("5/7/2009"));
    lines.ReadMakerXMLLines(feed("makerlines_mlb.xml"));

    // ASSERT stops the test here on a wrong count, as the indexing below would otherwise run past
    // the end of the list.
    ASSERT_EQ(lines.handed.size(), 2);
    // The whole record is compared, so the fields left unset here, the pitchers and GameDate, must
    // come out empty as well.
    DownloadedLine first;
    first.GameTime = QStringLiteral("7:05 PM "); // "ET" goes, the blank before it stays
    first.AwayTeam = QStringLiteral("Boston Red Sox");
    first.HomeTeam = QStringLiteral("New York Yankees");
    first.AwayRot = QStringLiteral("951");
    first.HomeRot = QStringLiteral("952");
    first.AwayMoneyLine = QStringLiteral("+150");
    first.HomeMoneyLine = QStringLiteral("-160");
    first.Spread = QStringLiteral("-1.5");
    first.Total = QStringLiteral("9.5");
    first.AwaySpreadVig = QStringLiteral("EVEN");
    first.HomeSpreadVig = QStringLiteral("-120");
    first.OverVig = QStringLiteral("OFF");
    first.UnderVig = QStringLiteral("-105");
    // Outside football the game's own date is not read.
    EXPECT_EQ(lines.handed[0], first);

    EXPECT_EQ(lines.handed[1].AwayTeam, QStringLiteral("Seattle Mariners"));
    EXPECT_EQ(lines.handed[1].GameTime, QStringLiteral("1:10 PM"));
    // A missing rotation or total gives an empty field, not a placeholder. QString() also equals
    // an empty string that is not null.
    EXPECT_EQ(lines.handed[1].AwayRot, QString());
    EXPECT_EQ(lines.handed[1].Spread, QStringLiteral("PK"));
    EXPECT_EQ(lines.handed[1].Total, QString());
}

TEST(MakerLinesFeed, NothingOfAnEarlierGameReachesTheNext)
{
    // The matcher rewrites the record in place; the reader starts every game from a clear one.
    MakerFeedProbe lines;
    lines.SetSport(SportType::MLB);
    lines.SetGameDate(QStringLiteral("05/07/2009"));
    // Both fields set here are ones the reader leaves empty for this feed, so a value found in the
    // second copy can only come from the first game's rewrite.
    lines.rewrite = [](DownloadedLine &line) {
        line.AwayPitcher = QStringLiteral("Beckett");
        line.GameDate = QStringLiteral("05/07/2009");
    };
    lines.ReadMakerXMLLines(feed("makerlines_mlb.xml"));
    ASSERT_EQ(lines.handed.size(), 2);
    EXPECT_EQ(lines.handed[1].AwayPitcher, QString());
    EXPECT_EQ(lines.handed[1].GameDate, QString());
}

TEST(MakerLinesFeed, FootballReadsTheWeekAndAGameWithoutTotalEndsTheReading)
{
    MakerFeedProbe lines;
    lines.SetSport(SportType::NFL);
    // Football is selected by its week, so no game date is set.
    lines.SetWeek(QStringLiteral("WEEK 12"));
    lines.ReadMakerXMLLines(feed("makerlines_nfl.xml"));

    // The Raiders' game has no OU: it is not handed on, and nothing after it is read.
    ASSERT_EQ(lines.handed.size(), 1);
    EXPECT_EQ(lines.handed[0].AwayTeam, QStringLiteral("Green Bay Packers"));
    EXPECT_EQ(lines.handed[0].GameDate, QStringLiteral("11/26/2009"));
    EXPECT_EQ(lines.handed[0].GameTime, QStringLiteral("12:30 PM "));
    EXPECT_EQ(lines.handed[0].Spread, QStringLiteral("-10.5"));
}

TEST(MakerLinesFeed, NoListForTheDateWeekOrSportGivesNoLine)
{
    struct Case
    {
        const char *name;
        SportType sport;
        const char *date;
        const char *week;
        const char *file;
    };
    // The second date is the feed's own date with a quote and a bracket behind it; the reader must
    // not accept the valid front part, which alone would give two games. The last case shows that
    // basketball does not fall back on the week when the date is empty.
    for (const Case &c : {Case{"another date", SportType::MLB, "5/8/2009", "", "makerlines_mlb.xml"},
                          Case{"a date that is no date", SportType::MLB, "05/07/2009']", "", "makerlines_mlb.xml"},
                          Case{"another week", SportType::CFB, "", "Week 12", "makerlines_nfl.xml"},
                          Case{"another sport's feed", SportType::NHL, "5/7/2009", "", "makerlines_mlb.xml"},
                          Case{"a week for the dated sports", SportType::NBA, "", "Week 12", "makerlines_nfl.xml"}}) {
        MakerFeedProbe lines;
        lines.SetSport(c.sport);
        lines.SetGameDate(QString::fromLatin1(c.date));
        lines.SetWeek(QString::fromLatin1(c.week));
        lines.ReadMakerXMLLines(feed(c.file));
        EXPECT_TRUE(lines.handed.isEmpty()) << c.name;
    }
}

TEST(MakerLinesFeed, AFailingMatcherEndsTheReadingQuietly)
{
    MakerFeedProbe lines;
    lines.SetSport(SportType::MLB);
    lines.SetGameDate(QStringLiteral("5/7/2009"));
    lines.rewrite = [](DownloadedLine &) { throw std::runtime_error("matcher failed"); };
    EXPECT_NO_THROW(lines.ReadMakerXMLLines(feed("makerlines_mlb.xml")));
    // One line, because the probe records before it throws. The same feed gives two when the
    // matcher succeeds, so the reader stopped at the failure and did not skip to the next game.
    EXPECT_EQ(lines.handed.size(), 1);
}
