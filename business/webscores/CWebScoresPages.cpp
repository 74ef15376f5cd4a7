/*
 * Reads closed or final games from four score pages, each with its own markup, and hands them to
 * MatchScore. A reader first evens out the page text where needed, then moves a TextWalk from game
 * to game and fills the record from NextGame in page order. Two of the pages are checked against
 * the game date before their games are used. The scores come from a cell, a total or a sum,
 * depending on Period(). A marker that is missing inside a game throws and ends that page, while
 * games handed on earlier remain matched.
 */
#include "business/webscores/CWebScores.h"

#include "business/datacore/TextHelpers.h"
#include "business/webscores/ScorePageWalk.h"
#include "common/Conversion.h"

#include <QLocale>

namespace Corbalt {

using ScorePage::Skip;
using ScorePage::TakeBefore;
using ScorePage::Sum;

void CWebScores::ReadBodogScores(QString sText)
{
    try {
        sText = ScorePage::WithoutLineBreaks(std::move(sText));
        sText.replace(QChar(189), QStringLiteral("&frac12;"));
        sText.remove(QChar(194));
        sText.replace(QStringLiteral("class=\"line-sharp\""), QStringLiteral("class=\"line-normal\""));
        sText.replace(QStringLiteral("class=\"line-circled\""), QStringLiteral("class=\"line-normal\""));
        sText.replace(QStringLiteral("</a>        <input"), QStringLiteral("</a><input"));
        sText.replace(QStringLiteral("<span class=\"suspended\""), QStringLiteral("<a class=\"lineOdd\""));
        sText.replace(QStringLiteral("</span></div></td>"), QStringLiteral("</a></div></td>"));

        // The date as the page's heading writes it. Later headings go through the same conversion,
        // so the two can be compared.
        const QString heading =
            modCorbalt::SpanishDateToEnglish(Conv::Format(GameDate(), QStringLiteral("dddd, mmmm d, yyyy")));
        const QString closed = QStringLiteral("<div class=\"time-closed\"");
        const QString dateMarker = QStringLiteral("<div class=\"schedule-date\">");
        const bool football = Sport() == SportType::NFL || Sport() == SportType::CFB;
        TextWalk walk(sText);
        if (heading.isEmpty() || walk.Find(heading) < 1)
            return;
        // Cutting up to the heading keeps closed games listed under earlier dates from being read.
        walk.CutPast(heading);
        // The page notes a half or the first five innings after the team's name; only the
        // entries of the period being downloaded are handed on.
        const auto periodOfNote = [](const QString &name) {
            if (name.contains(QStringLiteral("(1H)")) || name.contains(QStringLiteral("(5inn.)")))
                return 1;
            return name.contains(QStringLiteral("(2H)")) ? 2 : 0;
        };
        // The note has to come off before matching, as it is not part of the team's name.
        const auto notePeriods = [](QString name) {
            return name.remove(QStringLiteral("(1H)")).remove(QStringLiteral("(2H)")).remove(QStringLiteral("(5inn.)"));
        };
        while (walk.Find(closed) >= 1) {
            walk.CutPast(closed);
            ParsedScore &p = NextGame();
            Skip(walk, QStringLiteral("<div class=\"event-status\""));
            p.StatusText = walk.ValueBefore(QStringLiteral("</div>"));
            Skip(walk, QStringLiteral("<span class=\"disabled\""));
            const QString awayName = walk.ValueBefore(QStringLiteral("</span>"));
            // The away name alone decides the period. An entry of another period is still read to
            // its end, so that the walk moves past it, and is then not handed on.
            const bool ofPeriod = periodOfNote(awayName) == (Period() < 1 ? 0 : Period());
            p.AwayTeamText = notePeriods(awayName).trimmed();
            Skip(walk, QStringLiteral("<div class=\"score\""));
            p.AwayScoreText = walk.ValueBefore(QStringLiteral("</div>"));
            Skip(walk, QStringLiteral("<span class=\"disabled\""));
            p.HomeTeamText = notePeriods(walk.ValueBefore(QStringLiteral("</span>")));
            Skip(walk, QStringLiteral("<div class=\"score\""));
            p.HomeScoreText = walk.ValueBefore(QStringLiteral("</div>"));
            if (ofPeriod)
                MatchScore();

            const qsizetype next = walk.Find(closed);
            const qsizetype dateAt = walk.Find(dateMarker);
            // Football reads on across date headings, as its games are looked up by week. For
            // other sports a heading matters only when it stands before the next closed game.
            if (next < 1 || dateAt < 1 || dateAt > next || football)
                continue;
            // Another day's heading stands before the next closed game: go on only when it
            // names the game date again.
            const QString rest = walk.Text().mid(dateAt - 1 + dateMarker.size());
            const qsizetype end = rest.indexOf(QStringLiteral("</div>"));
            if (end < 0 || !modCorbalt::SpanishDateToEnglish(rest.left(end)).contains(heading))
                break;
        }
    } catch (const std::exception &) {
    }
}

// Reads first-five-innings scores, but only if the date in the page's heading is the game date;
// otherwise nothing is handed on.
void CWebScores::ReadDonbestScores(QString sText)
{
    try {
        TextWalk walk(ScorePage::WithoutLineBreaks(std::move(sText)));
        Skip(walk, QStringLiteral("MAJOR LEAGUE BASEBALL - "));
        const qsizetype dash = walk.Text().indexOf(QStringLiteral(" - "));
        // Below 2 there is no room for the ordinal's two letters, and the length passed to left()
        // would be negative.
        if (dash < 2)
            return;
        // "Tuesday, June 5th" loses its ordinal and takes the game date's year, so a January
        // download of December games still finds them.
        const QDate gameDate = Conv::DateValue(GameDate());
        // In "Tuesday, June 5th - " the dash is found at 17, so left(15) gives "Tuesday, June 5".
        // The year is added here and the weekday is cut off at the comma below.
        QString heading = walk.Text().left(dash - 2) + QLatin1Char(' ') + QString::number(gameDate.year());
        const qsizetype comma = heading.indexOf(QStringLiteral(", "));
        if (comma >= 0)
            heading = heading.mid(comma + 2);
        // The C locale reads English month names whatever the language of the machine.
        const QDate pageDate = QLocale::c().toDate(heading.simplified(), QStringLiteral("MMMM d yyyy"));
        if (!pageDate.isValid() || pageDate != gameDate)
            return;

        const QString team = QStringLiteral("<span class=\"oddsTeamWLink\"");
        const QString block = QStringLiteral("<div id=\"_Div_Score_5_");
        // Passes the block's marker and its first number, then returns the second: from 12_905_ it
        // gives "905". The walk stays in front of that number.
        const auto blockNumber = [&walk, &block]() {
            Skip(walk, block);
            Skip(walk, QStringLiteral("_"));
            const qsizetype end = walk.Text().indexOf(u'_');
            if (end < 0)
                throw ScorePage::MissingMarker();
            return walk.Text().left(end);
        };
        // A dash in place of a score is removed, so an unplayed first five comes back empty and
        // the status below is not set to FINAL.
        const auto firstFive = [&walk]() {
            Skip(walk, QStringLiteral("_1st5"));
            QString score = TakeBefore(walk, QStringLiteral("</div>"));
            return score.remove(u'-').trimmed();
        };
        if (walk.Find(team) < 1)
            return;
        walk.CutPast(team);
        // Each pass begins with the walk just behind an away team's marker, which is why the
        // marker is cut both before the loop and at its end.
        for (;;) {
            ParsedScore &p = NextGame();
            p.AwayTeamText = TakeBefore(walk, QStringLiteral("</span>"));
            Skip(walk, team);
            p.HomeTeamText = TakeBefore(walk, QStringLiteral("</span>"));
            // The call is still needed, because it moves the walk on so that the next one reads
            // the second block.
            blockNumber(); // the first block's number is not used
            bool numeric = false;
            const double entry = blockNumber().trimmed().toDouble(&numeric);
            if (!numeric)
                throw ScorePage::MissingMarker();
            // Other entries are read up to this point but not handed on; the search for the next
            // team marker carries on from there.
            if (entry > 900) {
                p.AwayScoreText = firstFive();
                p.HomeScoreText = firstFive();
                p.StatusText = !p.AwayScoreText.isEmpty() && !p.HomeScoreText.isEmpty() ? QStringLiteral("FINAL")
                                                                                         : QString();
                MatchScore();
            }
            if (walk.Find(team) < 1)
                break;
            walk.CutPast(team);
        }
    } catch (const std::exception &) {
    }
}

void CWebScores::ReadAolSportsScores(QString sText)
{
    if (Period() != 0)
        return; // full-game scores only: a half is never taken from them
    try {
        sText = ScorePage::WithoutLineBreaks(std::move(sText));
        sText.remove(QStringLiteral("align=\"absmiddle\">"));
        const QString gameMarker = QStringLiteral("<table class=\"cnnTable\"");
        TextWalk walk(sText);
        // The name before the first "</span>", passing over a link's "</a>" right in front of it.
        const auto readTeam = [&walk]() {
            Skip(walk, QStringLiteral("class=\"cnnEndCell\">"));
            const qsizetype end = walk.Text().indexOf(QStringLiteral("</span>"));
            if (end < 0)
                throw ScorePage::MissingMarker();
            // The search for the tag's end starts two characters before "</span>", so it passes
            // the ">" of a closing link. In ">Duke</a></span>" it finds the first ">", and the
            // name is "Duke</a>" until the link's end is removed. The test on end matters because
            // a negative start would count from the end of the text.
            const qsizetype tag = end >= 2 ? walk.Text().lastIndexOf(u'>', end - 2) : -1;
            QString name = walk.Text().mid(tag + 1, end - tag - 1);
            name.remove(QStringLiteral("</a>"));
            Skip(walk, QStringLiteral("</span>"));
            return name;
        };
        const auto readScore = [&walk]() {
            Skip(walk, QStringLiteral("<td class=\"cnnLarge\""));
            return TakeBefore(walk, QStringLiteral("</td>"));
        };
        while (walk.Find(gameMarker) >= 1) {
            walk.CutPast(gameMarker);
            ParsedScore &p = NextGame();
            p.StatusText = walk.ValueBefore(QStringLiteral("</td>"));
            // Reduces forms such as "Final/OT" to the plain word.
            if (p.StatusText.toUpper().contains(QStringLiteral("FINAL")))
                p.StatusText = QStringLiteral("FINAL");
            p.AwayTeamText = readTeam();
            p.AwayScoreText = readScore();
            p.HomeTeamText = readTeam();
            p.HomeScoreText = readScore();
            MatchScore();
        }
    } catch (const std::exception &) {
    }
}

// The image decides where the name is: with a logo it is the text of the team's link, without one
// it is the text of a cell. Only the first case uses teamMarker.
QString CWebScores::foxTeamName(TextWalk &walk, const QString &teamMarker)
{
    Skip(walk, QStringLiteral("<img src=\"/fe/img/"));
    if (walk.Text().startsWith(QLatin1String("spacer.gif"))) {
        // A team shown without a logo: its name cell, less what follows the name.
        Skip(walk, QStringLiteral("<td width="));
        QString name = TakeBefore(walk, QStringLiteral("</td>"));
        // Keeps the part before the first hard blank, so "Duke&nbsp;(3-1)" gives "Duke".
        const qsizetype blank = name.indexOf(QStringLiteral("&nbsp;"));
        return blank >= 0 ? name.left(blank) : name;
    }
    Skip(walk, teamMarker);
    return TakeBefore(walk, QStringLiteral("</a>"));
}

// Takes the status from the record, so the reader must store it before calling. For a game that is
// not final it returns without moving the walk, and the next name is then found by its image.
QString CWebScores::foxTeamScore(TextWalk &walk)
{
    if (Parsed().StatusText.trimmed().toUpper().left(5) != QLatin1String("FINAL"))
        return QString();
    if (Period() == 1 || Period() == 2) {
        QList<QString> cells{QString()}; // numbered from 1
        for (int n = 1; n <= 5; ++n) {
            if (n == 5) {
                // The fifth cell exists only with overtime. An overtime cell found behind this
                // team's total belongs to a later row, so 0 is used instead and the total is not
                // taken for a quarter. Quarters of 7, 3, 0 and 14 then give 10 for the first half
                // and 0 + 14 + 0 = 14 for the second.
                const qsizetype overtime = walk.Find(QStringLiteral("<td width=\"8%\">"));
                const qsizetype total = walk.Find(QStringLiteral("class=\"linescoreTotal\""));
                if (overtime < 1 || (total >= 1 && overtime > total)) {
                    cells.push_back(QStringLiteral("0"));
                    break;
                }
            }
            Skip(walk, QStringLiteral("<td width="));
            cells.push_back(TakeBefore(walk, QStringLiteral("</td>")));
        }
        return Period() == 1 ? Sum(cells, {1, 2}) : Sum(cells, {3, 4, 5});
    }
    // The full game needs no quarters; its total already includes any overtime.
    Skip(walk, QStringLiteral("class=\"linescoreTotal\""));
    return TakeBefore(walk, QStringLiteral("</td>"));
}

// Handles both football pages, which differ only in the link in front of a team's name; any sport
// other than NFL gets the college link.
void CWebScores::ReadFoxSportsScores(QString sText)
{
    try {
        const QString teamMarker =
            Sport() == SportType::NFL ? QStringLiteral("<a href=\"/nfl/team?") : QStringLiteral("<a href=\"/cfb/team?");
        // Hard blanks and coded ampersands are cleaned up before the walk begins, so that team
        // names come out as plain text.
        sText.remove(QStringLiteral("&#160;"));
        sText.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QString gameMarker = QStringLiteral("<td class=\"linescoreHdr\"");
        TextWalk walk(sText);
        while (walk.Find(gameMarker) >= 1) {
            walk.CutPast(gameMarker);
            ParsedScore &p = NextGame();
            // Stored ahead of the teams because foxTeamScore looks at it for both of them.
            p.StatusText = walk.ValueBefore(QStringLiteral("</td>"));
            Skip(walk, QStringLiteral("table class=\"linescore2\""));
            p.AwayTeamText = foxTeamName(walk, teamMarker);
            p.AwayScoreText = foxTeamScore(walk);
            p.HomeTeamText = foxTeamName(walk, teamMarker);
            p.HomeScoreText = foxTeamScore(walk);
            MatchScore();
        }
    } catch (const std::exception &) {
    }
}

} // namespace Corbalt
