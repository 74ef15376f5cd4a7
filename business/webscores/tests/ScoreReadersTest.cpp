/*
 * Checks the score readers of CWebScores against small hand-built pages, with no database behind
 * them. Page builders turn names, a status and score cells into markup; read() runs one reader
 * over that text in a new ReaderProbe, whose MatchScore override collects the games as lines of
 * text for the test to compare. The feed test loads XML documents and drives the probe directly,
 * and the last test calls the status rule FirstHalfOver by itself. Sport, period, date and week
 * have to be set before a reader runs. As the expected scores show, period 0 is the whole game, 1
 * the first half (in baseball the first five innings) and 2 the second half.
 */
#include "business/webscores/CWebScores.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;

namespace {

// Runs a reader without a database: every game it hands on is recorded as
// "away|home|status|awayScore|homeScore|notRegular".
class ReaderProbe : public CWebScores
{
public:
    // The readers receive just the page, so the values they select by are put into the object
    // first. The default date is the one on the June pages of the Bodog, Donbest and NBA feed
    // tests. The week stays empty except in the football feed test, which picks its section by
    // week.
    ReaderProbe(SportType sport, qint16 period, const QString &gameDate = QStringLiteral("6/5/2007"),
                const QString &week = QString())
    {
        SetSport(sport);
        SetPeriod(period);
        SetGameDate(gameDate);
        SetWeek(week);
    }

    using CWebScores::ReadAolSportsScores;
    using CWebScores::ReadBodogScores;
    using CWebScores::ReadCbsBaseballScores;
    using CWebScores::ReadCbsBasketballScores;
    using CWebScores::ReadCbsCollegeBasketballScores;
    using CWebScores::ReadCbsFootballScores;
    using CWebScores::ReadCbsHockeyScores;
    using CWebScores::ReadDonbestScores;
    using CWebScores::ReadEspnBaseballFirstFiveScores;
    using CWebScores::ReadEspnBaseballScores;
    using CWebScores::ReadEspnBasketballScores;
    using CWebScores::ReadEspnCollegeBasketballScores;
    using CWebScores::ReadEspnFootballScores;
    using CWebScores::ReadEspnHockeyScores;
    using CWebScores::ReadFoxSportsScores;
    using CWebScores::ReadMakerXMLScores;

    // Games in the order the reader handed them on. Where a test compares the whole list, a
    // changed order, an extra game or a missing game fails it.
    QStringList games;

protected:
    // A reader reports a game by calling this once its parsed fields are filled, so a game the
    // reader passes over leaves no entry at all. That differs from a game handed on with empty
    // scores, which does get a line.
    void MatchScore() override
    {
        const ParsedScore &p = Parsed();
        // An empty field keeps its bar, so a line has five bars: "Suns|Jazz|POSTPONED|||" is a
        // game with no scores and no flag. Trimming means that blanks around names and scores go
        // unchecked here; the flag is not trimmed, so a stray blank in it would show.
        games << QStringList{p.AwayTeamText.trimmed(), p.HomeTeamText.trimmed(), p.StatusText.trimmed(),
                             p.AwayScoreText.trimmed(), p.HomeScoreText.trimmed(), p.NotRegularText}
                     .join(u'|');
    }
};

// Reader is deduced as a pointer to member function. The using declarations in ReaderProbe let the
// tests name the readers through the probe, and the call then goes through a probe object, so the
// override of MatchScore is the one that runs.
template <typename Reader>
QStringList read(SportType sport, qint16 period, const QString &page, Reader reader,
                 const QString &gameDate = QStringLiteral("6/5/2007"))
{
    // A new probe for each call keeps the games and settings of one period out of the next, so one
    // page can be read several times in a test.
    ReaderProbe probe(sport, period, gameDate);
    (probe.*reader)(page);
    return probe.games;
}

// ---- ESPN basketball, college basketball and hockey ---------------------------------------

QString espnNbaGame(const QString &away, const QString &home, const QString &status, const QStringList &awayCells,
                    const QStringList &homeCells, const QString &awayTotal, const QString &homeTotal)
{
    // Cells are numbered from 0 in their ids, g-als for the away team and g-hls for the home team.
    // The builder adds no cells for an empty list, which is how the postponed game gets a page
    // block without any.
    QString cells;
    for (int n = 0; n < awayCells.size(); ++n)
        cells += QStringLiteral("<td id=\"g-als%1\">%2</td>").arg(n).arg(awayCells[n]);
    for (int n = 0; n < homeCells.size(); ++n)
        cells += QStringLiteral("<td id=\"g-hls%1\">%2</td>").arg(n).arg(homeCells[n]);
    // The six values are filled in by one arg call, which does not search inserted text for place
    // markers again. The order is away, away total, home, home total, then status and cells; the
    // totals are passed in separately and need not match the cells.
    return QStringLiteral("<table class=\"game-header-table\">\n<tr><td><a href=\"/clubhouse?team=x\">%1</a></td>"
                          "\t<td class=\"team-score\"><span>%2</span></td></tr>"
                          "<tr><td><a href=\"/clubhouse?team=y\">%3</a></td><td class=\"team-score\"><span>%4</span></td></tr>"
                          "</table><ul class=\"game-info\"><li>%5</li></ul><table>%6</table>\n")
        .arg(away, awayTotal, home, homeTotal, status, cells);
}

// Two blank cells put in front of the scores move the first quarter from cell 0 to cell 2, the
// other cell layout the basketball reader has to recognise.
const QStringList kNbsp2 = {QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;")};

QString espnNbaPage()
{
    // The Bulls game starts in cell 0: 25+30 is 55 for the first half, 20+22+10 is 52 for the
    // second with its overtime, and both add up to the total 107. The Knicks and Heat games start
    // in cell 2. Changing a cell here means recomputing the expected lines of all three periods.
    return espnNbaGame(QStringLiteral("Bulls"), QStringLiteral("Lakers"), QStringLiteral("Final/OT"),
                       {"25", "30", "20", "22", "10", "&nbsp;"}, {"20", "20", "20", "27", "12", "&nbsp;"},
                       QStringLiteral("107"), QStringLiteral("99"))
         + espnNbaGame(QStringLiteral("Knicks"), QStringLiteral("Celtics"), QStringLiteral("Halftime"),
                       kNbsp2 + QStringList{"25", "30", "&nbsp;", "&nbsp;"},
                       kNbsp2 + QStringList{"21", "20", "&nbsp;", "&nbsp;"}, QStringLiteral("55"),
                       QStringLiteral("41"))
         + espnNbaGame(QStringLiteral("Heat"), QStringLiteral("Nets"), QStringLiteral("1st Qtr"),
                       kNbsp2 + QStringList{"8", "&nbsp;", "&nbsp;", "&nbsp;"},
                       kNbsp2 + QStringList{"6", "&nbsp;", "&nbsp;", "&nbsp;"}, QStringLiteral("8"),
                       QStringLiteral("6"))
         + espnNbaGame(QStringLiteral("Suns"), QStringLiteral("Jazz"), QStringLiteral("Postponed"), {}, {},
                       QString(), QString());
}

TEST(ScoreReaders, EspnBasketballByPeriod)
{
    const QString page = espnNbaPage();
    // The page shows totals for the Knicks (55 to 41) and the Heat (8 to 6), yet the full game
    // hands on scores just for the finished game. The status comes out in capitals and loses its
    // "/OT".
    EXPECT_EQ(read(SportType::NBA, 0, page, &ReaderProbe::ReadEspnBasketballScores),
              (QStringList{"Bulls|Lakers|FINAL|107|99|", "Knicks|Celtics|HALFTIME|||", "Heat|Nets|1ST QTR|||",
                           "Suns|Jazz|POSTPONED|||"}));
    // Layout 2 (first quarter in cell 0): the overtime cell counts in the second half; at
    // halftime the first half is over and final.
    EXPECT_EQ(read(SportType::NBA, 1, page, &ReaderProbe::ReadEspnBasketballScores),
              (QStringList{"Bulls|Lakers|FINAL|55|40|", "Knicks|Celtics|FINAL|55|41|", "Heat|Nets|1ST QTR|||",
                           "Suns|Jazz|POSTPONED|||"}));
    // Home second half of the Lakers: 20+27+12 is 59. At halftime the second-half cells are still
    // blank and are handed on as 0, while the game in its first quarter keeps empty scores.
    EXPECT_EQ(read(SportType::NBA, 2, page, &ReaderProbe::ReadEspnBasketballScores),
              (QStringList{"Bulls|Lakers|FINAL|52|59|", "Knicks|Celtics|HALFTIME|0|0|", "Heat|Nets|1ST QTR|||",
                           "Suns|Jazz|POSTPONED|||"}));
}

TEST(ScoreReaders, EspnBasketballBlockWithoutItsLinkEndEndsTheReader)
{
    // The last game lacks its link ends: the reader stops there, the game before stays read.
    QString broken = espnNbaGame(QStringLiteral("Heat"), QStringLiteral("Nets"), QStringLiteral("Final"), {}, {},
                                 QStringLiteral("90"), QStringLiteral("88"));
    // Takes the link ends out of both team names of the second game, so its block begins normally
    // but the text that should close the first name is absent.
    broken.remove(QStringLiteral("</a>"));
    const QString page = espnNbaGame(QStringLiteral("Bulls"), QStringLiteral("Lakers"), QStringLiteral("Final"),
                                     {}, {}, QStringLiteral("100"), QStringLiteral("98"))
                       + broken;
    EXPECT_EQ(read(SportType::NBA, 0, page, &ReaderProbe::ReadEspnBasketballScores),
              QStringList{"Bulls|Lakers|FINAL|100|98|"});
    // A page without any game block gives an empty list, and as in the broken page above no
    // exception reaches the caller.
    EXPECT_TRUE(read(SportType::NBA, 0, QStringLiteral("<html>no games</html>"),
                     &ReaderProbe::ReadEspnBasketballScores)
                    .isEmpty());
}

QString espnCbbGame(const QString &away, const QString &home, const QString &status, const QStringList &awayCells,
                    const QStringList &homeCells)
{
    // Same cell ids as on the professional page; here the cells stand for halves, so the position
    // of the first filled cell matters to the reader.
    QString cells;
    for (int n = 0; n < awayCells.size(); ++n)
        cells += QStringLiteral("<td id=\"g-als%1\">%2</td>").arg(n).arg(awayCells[n]);
    for (int n = 0; n < homeCells.size(); ++n)
        cells += QStringLiteral("<td id=\"g-hls%1\">%2</td>").arg(n).arg(homeCells[n]);
    // The totals are fixed at 75 and 70, the sums of the finished game's cells (35+40 and 30+40).
    // The two names differ on purpose in their markup: the away name is a link in a div written
    // with two spaces, the home name is plain text with blanks around it.
    return QStringLiteral("<td class=\"team-name name-container\"><div  class=\"name-link\"><a href=\"#\">%1</a></div>"
                          "<td class=\"team-score\"><span>75</span></td>"
                          "<div class=\"name-link\"> %2 </div><td class=\"team-score\"><span>70</span></td>"
                          "<ul class=\"game-info\"><li>%3</li></ul>%4\n")
        .arg(away, home, status, cells);
}

TEST(ScoreReaders, EspnCollegeBasketballHalvesAndTheFirstHalfStillInPlay)
{
    // A finished game has its halves in cells 0 and 1. In the lists for a game still running,
    // three blank cells come first and the first half is in cell 3.
    const QStringList doneAway{"35", "40", "&nbsp;", "&nbsp;", "&nbsp;"};
    const QStringList doneHome{"30", "40", "&nbsp;", "&nbsp;", "&nbsp;"};
    const QStringList firstAway{"&nbsp;", "&nbsp;", "&nbsp;", "20", "&nbsp;"};
    const QStringList firstHome{"&nbsp;", "&nbsp;", "&nbsp;", "18", "&nbsp;"};
    const QString page = espnCbbGame(QStringLiteral("Duke"), QStringLiteral("Kansas"), QStringLiteral("Final/OT"),
                                     doneAway, doneHome)
                       + espnCbbGame(QStringLiteral("UCLA"), QStringLiteral("Ohio St"), QStringLiteral("Halftime"),
                                     firstAway, firstHome)
                       + espnCbbGame(QStringLiteral("Utah"), QStringLiteral("Iowa"), QStringLiteral("8:12 1st Half"),
                                     firstAway, firstHome);
    // All three blocks show 75 and 70 as totals, but the two unfinished games are handed on
    // without them.
    EXPECT_EQ(read(SportType::CBB, 0, page, &ReaderProbe::ReadEspnCollegeBasketballScores),
              (QStringList{"Duke|Kansas|FINAL|75|70|", "UCLA|Ohio St|HALFTIME|||", "Utah|Iowa|8:12 1ST HALF|||"}));
    // A half still being played is never final, even though its status holds "HALF".
    EXPECT_EQ(read(SportType::CBB, 1, page, &ReaderProbe::ReadEspnCollegeBasketballScores),
              (QStringList{"Duke|Kansas|FINAL|35|30|", "UCLA|Ohio St|FINAL|20|18|", "Utah|Iowa|8:12 1ST HALF|20|18|"}));
    // The second half is cell 1 for both teams. Just the first game is compared, so this line says
    // nothing about how the two running games come out for this period.
    EXPECT_EQ(read(SportType::CBB, 2, page, &ReaderProbe::ReadEspnCollegeBasketballScores).first(),
              QStringLiteral("Duke|Kansas|FINAL|40|40|"));
}

TEST(ScoreReaders, EspnHockey)
{
    // Several tags are left open on purpose of brevity: the reader needs the markers in this
    // order, not well-formed markup. The places are away, away score, home, home score and status.
    const QString game = QStringLiteral("<table class=\"game-header-table\"><td class=\"team-name\"><a>%1</a>"
                                        "<td class=\"team-score\"><span>%2</span><td class=\"team-name\"><a>%3</a>"
                                        "<td class=\"team-score\"><span>%4</span><ul class=\"game-info\"><li>%5</li>");
    const QString page = game.arg("Bruins", "3", "Rangers", "2", "Final/SO") + game.arg("Flyers", "1", "Devils", "1", "2nd");
    // A shootout final is reported as plain FINAL. The second game is level at 1 to 1 on the page,
    // but while it is running its scores stay empty.
    EXPECT_EQ(read(SportType::NHL, 0, page, &ReaderProbe::ReadEspnHockeyScores),
              (QStringList{"Bruins|Rangers|FINAL|3|2|", "Flyers|Devils|2ND|||"}));
    // The page has no period entries, so a half download takes nothing from it.
    EXPECT_TRUE(read(SportType::NHL, 1, page, &ReaderProbe::ReadEspnHockeyScores).isEmpty());
}

// ---- ESPN baseball ------------------------------------------------------------------------

QString espnMlbGame(const QString &away, const QString &home, const QString &status, const QStringList &awayInnings,
                    const QStringList &homeInnings, const QString &awayRuns, const QString &homeRuns)
{
    // A team cell opens the away row and another opens the home row, and the innings follow with
    // ids counted from 0, so inning five is cell 4.
    QString innings = QStringLiteral("<tr><td class=\"team\">");
    for (int n = 0; n < awayInnings.size(); ++n)
        innings += QStringLiteral("<td id=\"x-als%1\">%2</td>").arg(n).arg(awayInnings[n]);
    innings += QStringLiteral("</tr><tr><td class=\"team\">");
    for (int n = 0; n < homeInnings.size(); ++n)
        innings += QStringLiteral("<td id=\"x-hls%1\">%2</td>").arg(n).arg(homeInnings[n]);
    // The runs come from the caller, not from the innings. The first game relies on this: both
    // teams get innings that add up to 7, but the home total is 5. An expected 7 to 5 therefore
    // proves that the full game is read from the total cells.
    return QStringLiteral("<table class=\"game-header-table\"><td class=\"team-name\"><a>%1</a>"
                          "<td class=\"team-score\"><span>%2</span><td class=\"team-name\"><a>%3</a>"
                          "<td class=\"team-score\"><span>%4</span></table><ul class=\"game-info\"><li>%5</li></ul>"
                          "<table>%6</tr></table>\n")
        .arg(away, awayRuns, home, homeRuns, status, innings);
}

TEST(ScoreReaders, EspnBaseballFullGameAndFirstFive)
{
    // The first five of this list add up to 6, those of shortAway to 1+0+0+0+1 = 2 and those of
    // seven to 5. These are the numbers expected for period 1 below.
    const QStringList nine{"0", "2", "0", "1", "3", "0", "0", "1", "0"};
    const QStringList shortAway{"1", "0", "0", "0", "1", "0", "0", "0", "X"};
    const QStringList seven{"1", "1", "1", "1", "1", "1", "1", "&nbsp;", "&nbsp;"};
    // Holds nine cells despite its name; that the game went to eleven innings is told by its
    // status "Final/11" alone.
    const QStringList eleven{"0", "0", "0", "0", "0", "0", "0", "0", "0"};
    const QString page =
        espnMlbGame("Yankees", "Red Sox", "Final", nine, nine, "7", "5")
        + espnMlbGame("Mets", "Braves", "Final", shortAway, nine, "2", "7")
        + espnMlbGame("Cubs", "Reds", "Final/7", seven, seven, "7", "6")
        + espnMlbGame("Twins", "Royals", "Final/11", eleven, eleven, "1", "0")
        + espnMlbGame("Padres", "Giants", "Top 6th", nine, nine, "3", "2");
    // An X in the away ninth makes a short game; the flag does not carry to the next game.
    EXPECT_EQ(read(SportType::MLB, 0, page, &ReaderProbe::ReadEspnBaseballScores),
              (QStringList{"Yankees|Red Sox|Final|7|5|", "Mets|Braves|Final|2|7|1", "Cubs|Reds|Final/7|7|6|",
                           "Twins|Royals|Final/11|1|0|", "Padres|Giants|Top 6th|||"}));
    // First five innings: 0+2+0+1+3; a shortened final counts; extra innings are not handed on.
    EXPECT_EQ(read(SportType::MLB, 1, page, &ReaderProbe::ReadEspnBaseballFirstFiveScores),
              (QStringList{"Yankees|Red Sox|Final|6|6|", "Mets|Braves|Final|2|6|", "Cubs|Reds|Final/7|5|5|",
                           "Padres|Giants|Top 6th|||"}));
}

// ---- ESPN football ------------------------------------------------------------------------

QString espnNflGame(const QString &status, const QString &away, const QString &home, const QStringList &awayQ,
                    const QStringList &homeQ)
{
    // Builds one team's entries. The last element of the list is the total and the ones before it
    // are quarters, numbered from 1: six elements give Score1 to Score5, the fifth being overtime,
    // and then Total. The list must not be empty, because last() needs an element.
    const auto side = [](const QString &letter, const QStringList &quarters) {
        QString cells;
        for (int n = 0; n < quarters.size() - 1; ++n)
            cells += QStringLiteral("<li id=\"%1Score%2\">%3</li>").arg(letter).arg(n + 1).arg(quarters[n]);
        return cells + QStringLiteral("<li id=\"%1Total\">%2</li>").arg(letter, quarters.last());
    };
    return QStringLiteral("<div class=\"game-status\"><p>%1</p>\n<a class=\"team-name\" href=\"#\">%2</a><ul>%3</ul>"
                          "<a class=\"team-name\" href=\"#\">%4</a><ul>%5</ul></div>\n")
        .arg(status, away, side(QStringLiteral("a"), awayQ), home, side(QStringLiteral("h"), homeQ));
}

TEST(ScoreReaders, EspnFootballOvertimeRankingsAndTheFirstHalf)
{
    // The names try the ranking rule of WithoutRanking: "(12) Giants" has a digit from 1 to 9
    // after the bracket, the closing bracket is at index 3, and the name starts at 5. "(Alabama)
    // A&M" and "(0) Bills" fail the digit test and keep their brackets.
    const QString page =
        espnNflGame("Final/OT", "(12) Giants", "Eagles", {"7", "10", "3", "0", "6", "26"}, {"3", "7", "7", "3", "0", "20"})
        + espnNflGame("3rd Qtr", "(Alabama) A&M", "Bears", {"7", "7", "3", "0", "17"}, {"0", "3", "0", "0", "3"})
        + espnNflGame("1st Qtr", "Jets", "(0) Bills", {"7", "0", "0", "0", "7"}, {"0", "0", "0", "0", "0"})
        + espnNflGame("Final/2OT", "Colts", "Texans", {"7", "7", "7", "7", "3", "31"}, {"7", "7", "7", "7", "0", "28"})
        + espnNflGame("Postponed", "Rams", "Saints", {"", "", "", "", ""}, {"", "", "", "", ""});
    // "Final/OT" is shortened to FINAL and brings its scores, while "Final/2OT" keeps its full
    // text and comes with empty scores.
    EXPECT_EQ(read(SportType::NFL, 0, page, &ReaderProbe::ReadEspnFootballScores),
              (QStringList{"Giants|Eagles|FINAL|26|20|", "(Alabama) A&M|Bears|3RD QTR|||", "Jets|(0) Bills|1ST QTR|||",
                           "Colts|Texans|FINAL/2OT|||", "Rams|Saints|POSTPONED|||"}));
    // Overtime belongs to the second half: 3+0+6 is 9 for the Giants and 7+3+0 is 10 for the
    // Eagles.
    EXPECT_EQ(read(SportType::NFL, 2, page, &ReaderProbe::ReadEspnFootballScores).first(),
              QStringLiteral("Giants|Eagles|FINAL|9|10|"));
    // The third quarter shows the first half over; the first quarter does not.
    const QStringList firstHalf = read(SportType::NFL, 1, page, &ReaderProbe::ReadEspnFootballScores);
    // Compares the first three games; the other two are left out of this check. The second game is
    // in its third quarter, so its first half is reported as FINAL with 7+7 = 14 against 0+3 = 3.
    EXPECT_EQ(firstHalf.mid(0, 3), (QStringList{"Giants|Eagles|FINAL|17|10|", "(Alabama) A&M|Bears|FINAL|14|3|",
                                                "Jets|(0) Bills|1ST QTR|||"}));
}

// ---- BODOG, DONBEST, AOL SPORTS, FOX SPORTS -----------------------------------------------

QString bodogGame(const QString &marker, const QString &status, const QString &away, const QString &awayScore,
                  const QString &home, const QString &homeScore)
{
    // The marker becomes the class of the block and tells a closed game from an open one. Names
    // carry their "(5inn.)" note inside the same span, so the reader has to split it off.
    return QStringLiteral("<div class=\"%1\"><div class=\"event-status\">%2</div>\n\t<span class=\"disabled\">%3</span>"
                          "<div class=\"score\">%4</div><span class=\"disabled\">%5</span><div class=\"score\">%6</div>\n")
        .arg(marker, status, away, awayScore, home, homeScore);
}

TEST(ScoreReaders, BodogReadsTheClosedGamesUnderTheGameDate)
{
    // The games around the headings mark the limits of the section: the one before the first
    // heading belongs to no date and the one after the June 6 heading to the next day. Neither may
    // show up for June 5.
    const QString page =
        bodogGame("time-closed", "Final", "Before", "1", "Heading", "2")
        + QStringLiteral("<div class=\"schedule-date\">Tuesday, June 5, 2007</div>")
        + bodogGame("time-closed", "Final", "Yankees (5inn.)", "3", "Red Sox (5inn.)", "2")
        + bodogGame("time-open", "7:05 PM", "Mets", "", "Braves", "")
        + bodogGame("time-closed", "Final", "Cubs", "4", "Reds", "1")
        + QStringLiteral("<div class=\"schedule-date\">Wednesday, June 6, 2007</div>")
        + bodogGame("time-closed", "Final", "Twins", "9", "Royals", "8");
    // The first-five entries for the first half, the entries without a note for the game.
    EXPECT_EQ(read(SportType::MLB, 1, page, &ReaderProbe::ReadBodogScores),
              QStringList{"Yankees|Red Sox|Final|3|2|"});
    // Of the three games under June 5, the Yankees entry is for five innings and the Mets entry is
    // still open, which leaves the Cubs.
    EXPECT_EQ(read(SportType::MLB, 0, page, &ReaderProbe::ReadBodogScores), QStringList{"Cubs|Reds|Final|4|1|"});
    // Another date's page has no heading of the game date.
    EXPECT_TRUE(read(SportType::MLB, 0, page, &ReaderProbe::ReadBodogScores, QStringLiteral("6/7/2007")).isEmpty());
}

QString donbestEntry(const QString &away, const QString &home, const QString &entry, const QString &awayRuns,
                     const QString &homeRuns)
{
    // The entry number fills four places, since arg replaces each occurrence of the same marker.
    // The 0605 in the ids is fixed text: it stays the same in the December page below, whose games
    // are read all the same, so the date is taken from the heading.
    return QStringLiteral("<span class=\"oddsTeamWLink\">%1</span><span class=\"oddsTeamWLink\">%2</span>"
                          "<div id=\"_Div_Score_5_0605_%3_a\"></div><div id=\"_Div_Score_5_0605_%3_b\"></div>"
                          "<div id=\"a%3_1st5\">%4</div><div id=\"h%3_1st5\">%5</div>\n")
        .arg(away, home, entry, awayRuns, homeRuns);
}

TEST(ScoreReaders, DonbestFirstFiveEntriesOfTheHeadingsDate)
{
    // Entry 101 has runs for both teams but is not handed on, so two of the three entries are
    // expected in the checks below.
    const QString entries = donbestEntry("Yankees", "Red Sox", "951", "3", "2")
                          + donbestEntry("Mets", "Braves", "953", " - ", "1")
                          + donbestEntry("Cubs", "Reds", "101", "4", "4");
    const QString june = QStringLiteral("<h2>MAJOR LEAGUE BASEBALL - Tuesday, June 5th - Odds</h2>") + entries;
    // A dash in place of runs gives an empty away score, and that game then has no status either,
    // though its home run is still handed on. FINAL appears where both teams have a number.
    EXPECT_EQ(read(SportType::MLB, 1, june, &ReaderProbe::ReadDonbestScores),
              (QStringList{"Yankees|Red Sox|FINAL|3|2|", "Mets|Braves|||1|"}));
    EXPECT_TRUE(read(SportType::MLB, 1, june, &ReaderProbe::ReadDonbestScores, QStringLiteral("6/6/2007")).isEmpty());
    // The heading takes the game date's year: December games read in January are found.
    const QString december = QStringLiteral("MAJOR LEAGUE BASEBALL - Monday, December 31st - x") + entries;
    // This heading has no tags and ends in "- x", which shows that the reader depends on the
    // league name and the date between the dashes, not on the text around them.
    EXPECT_EQ(read(SportType::MLB, 1, december, &ReaderProbe::ReadDonbestScores, QStringLiteral("12/31/2007")).size(), 2);
}

TEST(ScoreReaders, AolSportsLinkedNamesAndStatus)
{
    // The home name has an image in front of its span and the away name does not. Both teams are
    // given once as a link and once as plain text, so the reader must handle either form on either
    // side.
    const QString game = QStringLiteral("<table class=\"cnnTable\"><tr><td>%1</td></tr>\n"
                                        "<td class=\"cnnEndCell\"><span>%2</span></td><td class=\"cnnLarge\">%3</td>"
                                        "<td class=\"cnnEndCell\"><img align=\"absmiddle\"><span>%4</span></td>"
                                        "<td class=\"cnnLarge\">%5</td></table>");
    const QString page = game.arg("Final - 10 innings", "<a href=\"/mlb/nyy\">Yankees</a>", "4", "Red Sox", "3")
                       + game.arg("Bot 7th", "Mets", "2", "<a href=\"/mlb/atl\">Braves</a>", "1");
    // The note about ten innings is cut from the final status. Unlike the ESPN readers, this one
    // hands on the scores of a running game, here 2 to 1 in the seventh.
    EXPECT_EQ(read(SportType::MLB, 0, page, &ReaderProbe::ReadAolSportsScores),
              (QStringList{"Yankees|Red Sox|FINAL|4|3|", "Mets|Braves|Bot 7th|2|1|"}));
    EXPECT_TRUE(read(SportType::MLB, 1, page, &ReaderProbe::ReadAolSportsScores).isEmpty());
}

QString foxGame(const QString &status, const QString &awayName, const QStringList &awayCells,
                const QString &homeName, const QStringList &homeCells)
{
    // As in the football builder, the last element is the total and gets a cell class of its own,
    // so the list must not be empty. The percent sign in the width is no place marker, because no
    // digit follows it.
    const auto row = [](const QString &name, const QStringList &cells) {
        QString text = name;
        for (int n = 0; n + 1 < cells.size(); ++n)
            text += QStringLiteral("<td width=\"8%\">%1</td>").arg(cells[n]);
        return text + QStringLiteral("<td class=\"linescoreTotal\">%1</td>").arg(cells.last());
    };
    return QStringLiteral("<td class=\"linescoreHdr\">%1</td><table class=\"linescore2\">%2%3</table>\n")
        .arg(status, row(awayName, awayCells), row(homeName, homeCells));
}

TEST(ScoreReaders, FoxSportsHalvesFromQuarterCells)
{
    // A team with a logo has its name in the link after the image. A team without one has a spacer
    // image and its name in a plain cell, with entities and a win-loss record; the expected name
    // "Texas A&M" has the entity decoded and the record dropped.
    const QString link = QStringLiteral("<img src=\"/fe/img/logos/x.gif\"><a href=\"/nfl/team?id=1\">%1</a>");
    const QString spacer = QStringLiteral("<img src=\"/fe/img/spacer.gif\"><td width=\"30%\">Texas A&amp;M&nbsp;(5-1)</td>");
    const QString page =
        foxGame("Final", link.arg("Giants"), {"7", "10", "3", "0", "20"}, link.arg("Eagles"), {"3", "7", "7", "3", "20"})
        + foxGame("Final/OT", spacer, {"7", "0", "7", "3", "6", "23"}, link.arg("Bears"), {"0", "7", "7", "3", "0", "17"})
        + foxGame("Halftime", link.arg("Jets"), {"7", "3", "", "", "10"}, link.arg("Bills"), {"0", "0", "", "", "0"});
    EXPECT_EQ(read(SportType::NFL, 0, page, &ReaderProbe::ReadFoxSportsScores),
              (QStringList{"Giants|Eagles|Final|20|20|", "Texas A&M|Bears|Final/OT|23|17|", "Jets|Bills|Halftime|||"}));
    // Overtime counts in the second half: 7+3+6 is 16 for Texas A&M and 7+3+0 is 10 for the Bears.
    // The game at halftime keeps empty scores here, where the ESPN basketball reader gives 0 to 0.
    EXPECT_EQ(read(SportType::NFL, 2, page, &ReaderProbe::ReadFoxSportsScores),
              (QStringList{"Giants|Eagles|Final|3|10|", "Texas A&M|Bears|Final/OT|16|10|", "Jets|Bills|Halftime|||"}));
    EXPECT_EQ(read(SportType::NFL, 1, page, &ReaderProbe::ReadFoxSportsScores).first(),
              QStringLiteral("Giants|Eagles|Final|17|10|"));
}

// ---- CBS SPORTSLINE -----------------------------------------------------------------------

QString cbsGame(const QString &status, const QString &away, const QStringList &awayCells, const QString &home,
                const QStringList &homeCells, const QString &cellMarker = QStringLiteral("<td align=\"center\""))
{
    // The cell marker is an opening tag without its closing bracket, which the loop adds. That
    // lets a test choose another attribute for its sport. A list with one element, as for a
    // cancelled game, gives a row with just the final score cell.
    const auto row = [&cellMarker](const QString &name, const QStringList &cells) {
        QString text = QStringLiteral("<tr><td><a href=\"#\">%1</a></td>").arg(name);
        for (int n = 0; n + 1 < cells.size(); ++n)
            text += cellMarker + QStringLiteral(">%1</td>").arg(cells[n]);
        return text + QStringLiteral("<td  class=\"finalscore\">%1</td></tr>").arg(cells.last());
    };
    return QStringLiteral("<table class=\"data condensed borderTop stacked\"><tr class=\"row1\" id=\"head\">"
                          "<td class=\"status\">%1</td></tr>%2%3</table>\n")
        .arg(status, row(away, awayCells), row(home, homeCells));
}

TEST(ScoreReaders, CbsFootballPeriodsAndUnfinishedGames)
{
    const QString nfl = QStringLiteral("<td class=\"linescore\"");
    // The number of cells shows how far a game has come: five quarters and a total with overtime,
    // four and a total for a regular final, two and a total at halftime, one and a total in the
    // first quarter.
    const QString page =
        cbsGame("Final/OT", "Giants", {"7", "10", "3", "14", "6", "40"}, "Eagles", {"7", "10", "3", "14", "0", "34"}, nfl)
        + cbsGame("Halftime", "Jets", {"7", "3", "10"}, "Bills", {"0", "3", "3"}, nfl)
        + cbsGame("5:12 left in 1st", "Colts", {"7", "7"}, "Texans", {"0", "0"}, nfl)
        + cbsGame("Cancelled", "Rams", {""}, "Saints", {""}, nfl)
        + cbsGame("FORMATTIME 1:00", "Bears", {""}, "Lions", {""}, nfl)
        + cbsGame("Final", "Chiefs", {"7", "10", "0", "0", "17"}, "Raiders", {"0", "0", "7", "3", "10"}, nfl);
    // This reader replaces the status of an unfinished game by TBD and hands on no scores, and it
    // turns "Cancelled" into POSTPONED. A game that has not started, with its time in a FORMATTIME
    // text, is TBD as well.
    EXPECT_EQ(read(SportType::NFL, 0, page, &ReaderProbe::ReadCbsFootballScores),
              (QStringList{"Giants|Eagles|Final/OT|40|34|", "Jets|Bills|TBD|||", "Colts|Texans|TBD|||",
                           "Rams|Saints|POSTPONED|||", "Bears|Lions|TBD|||", "Chiefs|Raiders|Final|17|10|"}));
    // Halftime is enough for the first half to count as FINAL, 7+3 = 10 against 3. A game with
    // time left in the first quarter stays TBD.
    EXPECT_EQ(read(SportType::NFL, 1, page, &ReaderProbe::ReadCbsFootballScores),
              (QStringList{"Giants|Eagles|Final/OT|17|17|", "Jets|Bills|FINAL|10|3|", "Colts|Texans|TBD|||",
                           "Rams|Saints|POSTPONED|||", "Bears|Lions|TBD|||", "Chiefs|Raiders|Final|17|0|"}));
    // Without an overtime cell the second half is 3 + 14 and the fifth cell counts 0.
    EXPECT_EQ(read(SportType::NFL, 2, page, &ReaderProbe::ReadCbsFootballScores),
              (QStringList{"Giants|Eagles|Final/OT|23|17|", "Jets|Bills|TBD|||", "Colts|Texans|TBD|||",
                           "Rams|Saints|POSTPONED|||", "Bears|Lions|TBD|||", "Chiefs|Raiders|Final|0|10|"}));
}

TEST(ScoreReaders, CbsBasketballAndCollegeBasketballCells)
{
    // There are two overtime cells, and both belong to the second half: 20+22+10+8 is 60 for the
    // Bulls and 20+20+10+0 is 50 for the Lakers.
    const QString nba = cbsGame("Final/OT", "Bulls", {"25", "30", "20", "22", "10", "8", "115"}, "Lakers",
                                {"20", "20", "20", "20", "10", "0", "90"});
    EXPECT_EQ(read(SportType::NBA, 1, nba, &ReaderProbe::ReadCbsBasketballScores),
              QStringList{"Bulls|Lakers|Final/OT|55|40|"});
    EXPECT_EQ(read(SportType::NBA, 2, nba, &ReaderProbe::ReadCbsBasketballScores),
              QStringList{"Bulls|Lakers|Final/OT|60|50|"});

    // A ranking cell is passed over; overtimes join the second half; a first half in play is
    // not final, the second half shows it over.
    QString cbb = cbsGame("Final/OT", "Duke", {"=\"rank\">3</td><td align=\"center\">35", "40", "5", "80"}, "Kansas",
                          {"30", "40", "3", "73"});
    // The row builder has put a closing bracket between the cell marker and the ranking text.
    // Removing it turns that text into part of the tag, so the ranking 3 ends up in a cell that
    // starts with the same marker as a score cell. A reader that took it for a score would see 3
    // instead of 35 as Duke's first half.
    cbb.replace(QStringLiteral("<td align=\"center\">=\"rank"), QStringLiteral("<td align=\"center\"=\"rank"));
    cbb += cbsGame("12:00 1st Half", "UCLA", {"20", ""}, "Iowa", {"18", ""});
    cbb += cbsGame("2nd Half 10:00", "Utah", {"31", "20", ""}, "Ohio St", {"28", "25", ""});
    EXPECT_EQ(read(SportType::CBB, 1, cbb, &ReaderProbe::ReadCbsCollegeBasketballScores),
              (QStringList{"Duke|Kansas|Final/OT|35|30|", "UCLA|Iowa|TBD|||", "Utah|Ohio St|FINAL|31|28|"}));
    // The overtime cell joins the second half: 40+5 is 45 and 40+3 is 43.
    EXPECT_EQ(read(SportType::CBB, 2, cbb, &ReaderProbe::ReadCbsCollegeBasketballScores).first(),
              QStringLiteral("Duke|Kansas|Final/OT|45|43|"));
}

TEST(ScoreReaders, CbsBaseballShortGamesAndCbsHockey)
{
    // Attributes are unquoted here, unlike in the other CBS pages. The third place is the away
    // team's last inning cell, the one that tells a short game from a full one; the home innings
    // are fixed.
    const QString game = QStringLiteral("<div class=SLTables1><table><tr class=columnrow align=left><td>%1</td></tr>"
                                        "<tr><td><a href=x>%2</a></td><td class=scorerow>1</td><td class=scorerow>%3</td>"
                                        "<td class=finalscore>%4</td></tr><tr><td><a href=y>%5</a></td>"
                                        "<td class=scorerow>0</td><td class=scorerow>5</td><td class=finalscore>%6</td>"
                                        "</tr></table></div>\n");
    const QString page = game.arg("Final", "Yankees", "&nbsp;", "1", "Red Sox", "5")
                       + game.arg("Final/10", "Mets", "2", "3", "Braves", "2")
                       + game.arg("Top 7th", "Cubs", "1", "2", "Reds", "2")
                       + game.arg("Postponed", "Twins", "", "", "Royals", "");
    // The Yankees' last inning is blank in a final, and the game carries the flag 1; the Mets have
    // a number there and carry none. "Postponed" keeps its spelling, whereas the football reader
    // gives it in capitals.
    EXPECT_EQ(read(SportType::MLB, 0, page, &ReaderProbe::ReadCbsBaseballScores),
              (QStringList{"Yankees|Red Sox|FINAL|1|5|1", "Mets|Braves|FINAL|3|2|", "Cubs|Reds|TBD|||",
                           "Twins|Royals|Postponed|||"}));

    // The home name comes first in each entry and the away score precedes the away name, so a
    // reader that went by position would swap the teams. The extra field at the end puts a comma
    // after the home score.
    const QString hockey = QStringLiteral(
        "{\"hnickname\":\"Rangers\",\"ascore\":3,\"anickname\":\"Bruins\",\"game_status_str\":\"Final OT\",\"hscore\":2,"
        "\"x\":1}{\"hnickname\":\"Devils\",\"ascore\":1,\"anickname\":\"Flyers\",\"game_status_str\":\"Final SO\","
        "\"hscore\":2,\"x\":1}{\"hnickname\":\"Kings\",\"ascore\":1,\"anickname\":\"Ducks\",\"game_status_str\":\"2nd\","
        "\"hscore\":0,\"x\":1}");
    EXPECT_EQ(read(SportType::NHL, 0, hockey, &ReaderProbe::ReadCbsHockeyScores),
              (QStringList{"Bruins|Rangers|FINAL|3|2|", "Flyers|Devils|FINAL|1|2|", "Ducks|Kings|2ND|||"}));
}

// ---- The maker's feed ---------------------------------------------------------------------

TEST(ScoreReaders, MakerFeedSelectsTheDateOrWeekAndThePeriodsScores)
{
    Platform::XmlDocument nba;
    // The later checks need a loaded document, so a failed load stops the test here. The feed
    // writes its dates with leading zeros, "06/05/2007" for the probe's "6/5/2007", and the
    // section of the day before has to be passed over.
    ASSERT_TRUE(nba.LoadXml(QStringLiteral(
        "<NBA_Scores><Games date=\"06/04/2007\"><G status=\"FINAL\" notReg=\"N\"><Away finalScore=\"1\">Old</Away>"
        "<Home finalScore=\"2\">Game</Home></G></Games>"
        "<Games date=\"06/05/2007\">"
        "<G status=\"Final\" notReg=\"Y\"><Away firstHalf=\"50\" secondHalf=\"40\" finalScore=\"90\">Bulls</Away>"
        "<Home firstHalf=\"45\" secondHalf=\"40\" finalScore=\"85\">Lakers</Home></G>"
        "<G status=\"postponed\" notReg=\"N\"><Away>Knicks</Away><Home>Celtics</Home></G>"
        "<G status=\"3rd Qtr\" notReg=\"N\"><Away firstHalf=\"50\" secondHalf=\"\" finalScore=\"\">Heat</Away>"
        "<Home firstHalf=\"44\" secondHalf=\"\" finalScore=\"\">Nets</Home></G>"
        "<G status=\"1st Half\" notReg=\"N\"><Away firstHalf=\"10\" secondHalf=\"\" finalScore=\"\">Suns</Away>"
        "<Home firstHalf=\"8\" secondHalf=\"\" finalScore=\"\">Jazz</Home></G>"
        "<G status=\"CANCELLED\"><Away finalScore=\"\">Hawks</Away><Home finalScore=\"\">Magic</Home></G>"
        "<G status=\"FINAL\" notReg=\"N\"><Away finalScore=\"1\">After</Away><Home finalScore=\"2\">Stop</Home></G>"
        "</Games></NBA_Scores>")));
    // read() passes page text, while this reader takes a loaded document, so the probe is set up
    // by hand, again a new one for each period.
    const auto run = [&nba](qint16 period) {
        ReaderProbe probe(SportType::NBA, period);
        probe.ReadMakerXMLScores(nba);
        return probe.games;
    };
    // The game without notReg ends the feed.
    EXPECT_EQ(run(0), (QStringList{"Bulls|Lakers|FINAL|90|85|1", "Knicks|Celtics|POSTPONED|||",
                                   "Heat|Nets|3RD QTR|||", "Suns|Jazz|1ST HALF|||"}));
    // In the third quarter the first half is over and becomes FINAL with 50 to 44. A first half in
    // play keeps its own status but its 10 to 8 is handed on. A notReg of "Y" arrives as 1 and "N"
    // as empty text.
    EXPECT_EQ(run(1), (QStringList{"Bulls|Lakers|FINAL|50|45|1", "Knicks|Celtics|POSTPONED|||",
                                   "Heat|Nets|FINAL|50|44|", "Suns|Jazz|1ST HALF|10|8|"}));

    Platform::XmlDocument nfl;
    ASSERT_TRUE(nfl.LoadXml(QStringLiteral(
        "<NFL_Scores><Games Week=\"4\"><G status=\"FINAL\" notReg=\"N\"><Away finalScore=\"3\">A</Away>"
        "<Home finalScore=\"0\">B</Home></G></Games><Games Week=\"5\"><G status=\"FINAL\" notReg=\"N\">"
        "<Away finalScore=\"24\">Giants</Away><Home finalScore=\"21\">Eagles</Home></G></Games></NFL_Scores>")));
    // The sections of this feed have a week and no date, so "week 5" has to match the attribute
    // "5". The game date given here is found nowhere in the document and cannot be what selects
    // the section.
    ReaderProbe week(SportType::NFL, 0, QStringLiteral("10/5/2026"), QStringLiteral("week 5"));
    week.ReadMakerXMLScores(nfl);
    EXPECT_EQ(week.games, QStringList{"Giants|Eagles|FINAL|24|21|"});
    // A probe set to basketball gets nothing from the football document, whose root element names
    // the other league.
    ReaderProbe otherSport(SportType::NBA, 0);
    otherSport.ReadMakerXMLScores(nfl);
    EXPECT_TRUE(otherSport.games.isEmpty());
}

TEST(ScoreReaders, FirstHalfOverOnlyOnceThePageShowsIt)
{
    struct Case
    {
        const char *status;
        // Tells whether the sport is played in halves. It decides what a bare "2nd" means: with
        // halves the first half is over, while in a second quarter it is still being played.
        bool halves;
        bool over;
    };
    // The pairs to keep apart are "2nd Qtr" without halves (not over) and "2nd" with halves
    // (over), and "Halftime" (over) and "1st Half" (not over), which both contain "half". "End of
    // 1st" without halves closes a quarter, not the half.
    for (const Case &c : {Case{"Final", false, true}, Case{"Halftime", false, true}, Case{"HALFTIME", true, true},
                          Case{"3rd Qtr", false, true}, Case{"4th", false, true}, Case{"2nd Qtr", false, false},
                          Case{"1st Half", true, false}, Case{"End of 1st", false, false},
                          Case{"2nd Half 12:00", true, true}, Case{"2nd", true, true}, Case{"7:30 PM", false, false}}) {
        // The status is added to the failure message, because all cases share this one line and
        // could not be told apart otherwise.
        EXPECT_EQ(CWebScores::FirstHalfOver(QString::fromLatin1(c.status), c.halves), c.over) << c.status;
    }
}

} // namespace
