/*
 * Reads scores from the CBS pages: football and both kinds of basketball through one table reader,
 * baseball through its own markup and hockey through script data. Each reader moves a text walk
 * forward from marker to marker, takes a cleared score from NextGame, fills it and calls
 * MatchScore before going on to the next game. Because the walk moves forward, the reads have to
 * follow the order of the page. A missing marker raises an exception that ends the reader quietly,
 * and games matched before it are kept.
 */
#include "business/webscores/CWebScores.h"

#include "business/webscores/ScorePageWalk.h"

namespace Corbalt {

using ScorePage::Skip;
using ScorePage::TakeBefore;
using ScorePage::Sum;

namespace {

// A case-sensitive substring test, so callers pass upper-case text along with upper-case words.
bool containsAny(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

// A team's link text.
QString linkText(TextWalk &walk)
{
    // Moves on to the next link, so the first call after the status cell gives the away team and
    // the second the home team.
    Skip(walk, QStringLiteral("<a href="));
    return TakeBefore(walk, QStringLiteral("</a>"));
}

// A game not under way or not over: its teams, no scores.
void readUnstarted(TextWalk &walk, ParsedScore &p)
{
    p.StatusText = QStringLiteral("TBD");
    // Leaves the status cell first, so that a link inside it is not taken for the away team. The
    // scores stay empty as NextGame left them.
    Skip(walk, QStringLiteral("</td>"));
    p.AwayTeamText = linkText(walk);
    p.HomeTeamText = linkText(walk);
}

// The text before the first "</td>", tags included.
QString statusCell(const TextWalk &walk)
{
    // The walk is not moved, so the caller can test the raw cell and then read its status from the
    // same place. Keeping the tags lets a word inside a tag or script count too.
    const qsizetype end = walk.Text().indexOf(QStringLiteral("</td>"));
    if (end < 0)
        throw ScorePage::MissingMarker();
    return walk.Text().left(end);
}

// A JSON-like value of the script data: a text up to the first quote-and-comma, unquoted.
QString scriptText(TextWalk &walk)
{
    // Ending at quote and comma together lets the text itself contain commas. From
    // "Kings","ascore":2 the cut leaves the opening quote and Kings, and the quote is then
    // removed. The walk stays where it is, and the caller's next Skip moves it on.
    const qsizetype end = walk.Text().indexOf(QStringLiteral("\","));
    if (end < 0)
        throw ScorePage::MissingMarker();
    return walk.Text().left(end).trimmed().remove(u'"');
}

QString scriptNumber(TextWalk &walk)
{
    // An unquoted value ends at the first comma: 3,"anickname" gives "3". As with the texts, the
    // walk is not moved.
    const qsizetype end = walk.Text().indexOf(u',');
    if (end < 0)
        throw ScorePage::MissingMarker();
    return walk.Text().left(end).trimmed();
}

} // namespace

void CWebScores::ReadCbsFootballScores(QString sText) { readCbsTables(std::move(sText), CbsKind::Football); }
void CWebScores::ReadCbsBasketballScores(QString sText) { readCbsTables(std::move(sText), CbsKind::Basketball); }
void CWebScores::ReadCbsCollegeBasketballScores(QString sText)
{
    readCbsTables(std::move(sText), CbsKind::CollegeBasketball);
}

void CWebScores::readCbsTables(QString sText, CbsKind kind)
{
    try {
        // Means college basketball alone; college football comes in as CbsKind::Football and is
        // read in quarters.
        const bool college = kind == CbsKind::CollegeBasketball;
        // The period cells are marked differently on the NFL pages, so the marker depends on the
        // sport and not on the kind.
        const QString cellMarker =
            Sport() == SportType::NFL ? QStringLiteral("class=\"linescore\"") : QStringLiteral("<td align=\"center\"");
        const QString finalScore = QStringLiteral("class=\"finalscore\"");
        // Words that show a game as not over. College basketball is played in halves, so "2ND"
        // takes the place of the later quarters.
        const QStringList unfinished =
            college ? QStringList{"FORMATTIME", "LEFT IN", "END OF", "HALF", "DELAY", "TBA", "2ND"}
                    : QStringList{"FORMATTIME", "LEFT IN", "END OF", "HALF", "DELAY", "TBA", "3RD", "4TH"};

        // Brings two spellings of the cell tag and of the table class to one, so that a single
        // marker finds both. This has to happen before the walk is built from the text.
        sText.replace(QStringLiteral("<td  "), QStringLiteral("<td "));
        sText.replace(QStringLiteral("data condensed borderTop stacked"), QStringLiteral("data borderTop condensed stacked"));
        if (kind == CbsKind::Basketball)
            sText.remove(QStringLiteral("<font class=winarrow>&laquo</font></td>"));
        const QString gameMarker = QStringLiteral("table class=\"data borderTop condensed stacked\"");
        TextWalk walk(sText);

        const auto readCell = [&]() {
            Skip(walk, cellMarker);
            // A ranking cell of the college pages is passed over for the next cell.
            if (college && walk.Text().left(6) == QLatin1String("=\"rank")) {
                Skip(walk, QStringLiteral("<td"));
            }
            return TakeBefore(walk, QStringLiteral("</td>"));
        };
        // The period cells of a finished game's row, up to its final-score cell.
        const auto finishedScore = [&]() -> QString {
            // For the full game the total is taken straight from its cell, and the period cells
            // are passed over.
            if (Period() != 1 && Period() != 2) {
                Skip(walk, finalScore);
                return TakeBefore(walk, QStringLiteral("</td>"));
            }
            QList<QString> cells{QString()}; // numbered from 1
            if (kind == CbsKind::Football) {
                for (int n = 1; n <= 4; ++n)
                    cells.push_back(readCell());
                // The next period cell is an overtime only if it lies before this row's total;
                // otherwise it belongs to a later row and "0" stands in. With quarters 7, 3, 0, 10
                // and an overtime of 3, period 1 gives 10 and period 2 gives 13.
                const qsizetype overtime = walk.Find(cellMarker);
                const qsizetype total = walk.Find(finalScore);
                cells.push_back(overtime >= 1 && (total < 1 || overtime < total) ? readCell() : QStringLiteral("0"));
                return Period() == 1 ? Sum(cells, {1, 2}) : Sum(cells, {3, 4, 5});
            }
            // Basketball keeps four cells and adds every later one into the fourth; college
            // basketball keeps two halves and adds overtimes into the second.
            const int kept = college ? 2 : 4;
            for (;;) {
                const qsizetype cellEnd = walk.Find(QStringLiteral("</td>"));
                const qsizetype total = walk.Find(finalScore);
                // The total cell is what ends this loop, so a row without one is given up instead
                // of being read into the next.
                if (total < 1)
                    throw ScorePage::MissingMarker();
                // The next cell end lying behind the total's marker means that no period cells are
                // left in this row.
                if (cellEnd < 1 || cellEnd > total)
                    break;
                // The list starts with one unused entry, so four kept cells fill it to five.
                // Quarters 20, 25, 22, 28 with an overtime of 10 turn the fourth into 38, and
                // period 2 gives 60. College halves of 35 and 30 with an overtime of 8 end as 35
                // and 38.
                const QString cell = readCell();
                if (cells.size() <= kept)
                    cells.push_back(cell);
                else
                    cells.last() = QString::number(TextWalk::CellNumber(cells.last()) + TextWalk::CellNumber(cell));
            }
            if (college)
                return Period() == 1 ? Sum(cells, {1}) : Sum(cells, {2});
            return Period() == 1 ? Sum(cells, {1, 2}) : Sum(cells, {3, 4});
        };

        while (walk.Find(gameMarker) >= 1) {
            ParsedScore &p = NextGame();
            walk.CutPast(gameMarker);
            Skip(walk, QStringLiteral("tr class=\"row1\" id=\"head\""));
            const QString cell = statusCell(walk);
            const QString cellUpper = cell.toUpper();
            if (containsAny(cellUpper, unfinished)) {
                // A game still in play can already have a finished first half, so period 1 looks
                // closer here while the other periods take just the teams.
                if (Period() == 1) {
                    const bool halfOver = FirstHalfOver(walk.ValueBefore(QStringLiteral("</td>")), college);
                    // Reads from where the walk stands, so it must run right after the link of the
                    // team whose score is wanted. Quarters need two cells, halves one.
                    const auto halfScore = [&]() {
                        QList<QString> cells{QString(), readCell()};
                        if (!college)
                            cells.push_back(readCell());
                        return Sum(cells, {1, 2});
                    };
                    p.AwayTeamText = linkText(walk);
                    // "FINAL" speaks of the half here, not of the game, so that its score is
                    // handed on as a finished one.
                    p.StatusText = halfOver ? QStringLiteral("FINAL") : QStringLiteral("TBD");
                    p.AwayScoreText = halfOver ? halfScore() : QString();
                    p.HomeTeamText = linkText(walk);
                    p.HomeScoreText = halfOver ? halfScore() : QString();
                } else {
                    readUnstarted(walk, p);
                }
            } else {
                p.StatusText = walk.ValueBefore(QStringLiteral("</td>"));
                // A cancelled game is handed on as postponed, which also keeps the code below from
                // looking for its scores.
                if (p.StatusText.toUpper().contains(QStringLiteral("CANCELLED")))
                    p.StatusText = QStringLiteral("POSTPONED");
                Skip(walk, QStringLiteral("</td>"));
                const bool postponed = p.StatusText.toUpper() == QLatin1String("POSTPONED");
                p.AwayTeamText = linkText(walk);
                // A search for a score that a postponed game does not have would run on into the
                // cells of a later game.
                p.AwayScoreText = postponed ? QString() : finishedScore();
                p.HomeTeamText = linkText(walk);
                p.HomeScoreText = postponed ? QString() : finishedScore();
            }
            // Called for games without scores as well, so that they too reach the matcher.
            MatchScore();
        }
    } catch (const std::exception &) {
    }
}

void CWebScores::ReadCbsBaseballScores(QString sText)
{
    if (Period() != 0)
        return; // final scores only: a half is never taken from them
    try {
        const QString gameMarker = QStringLiteral("<div class=SLTables1><table");
        const QString finalScore = QStringLiteral("class=finalscore");
        TextWalk walk(std::move(sText));
        while (walk.Find(gameMarker) >= 1) {
            ParsedScore &p = NextGame();
            walk.CutPast(gameMarker);
            Skip(walk, QStringLiteral("class=columnrow align="));
            const QString cellUpper = statusCell(walk).toUpper();
            // "BOT " and "TOP " stand for an inning in play; such a game is handed on as "TBD"
            // without its running score.
            if (containsAny(cellUpper, {"FORMATTIME", "BOT ", "TOP ", "DELAY", "TBA"})) {
                readUnstarted(walk, p);
            } else {
                p.StatusText = walk.ValueBefore(QStringLiteral("</td>"));
                // Drops whatever else the cell says, so "Final - 10 innings" is handed on as plain
                // "FINAL".
                if (p.StatusText.toUpper().contains(QStringLiteral("FINAL")))
                    p.StatusText = QStringLiteral("FINAL");
                Skip(walk, QStringLiteral("</td>"));
                const bool postponed = p.StatusText.toUpper() == QLatin1String("POSTPONED");
                p.AwayTeamText = linkText(walk);
                if (!postponed) {
                    // The away row's last inning cell left blank: the home team did not bat.
                    const qsizetype total = walk.Text().indexOf(finalScore);
                    // This look-back has to come before the Skip to the total, which would leave
                    // the inning cells behind.
                    if (total < 0)
                        throw ScorePage::MissingMarker();
                    // The nearest score cell before the away total is the last inning. It is
                    // examined in a walk of its own, so the main one keeps its place; a cell
                    // holding just "&nbsp;" sets the mark.
                    const qsizetype row = walk.Text().left(total).lastIndexOf(QStringLiteral("class=scorerow"));
                    if (row >= 0) {
                        TextWalk lastInning(walk.Text().mid(row + 1, total - row - 1));
                        if (lastInning.Find(QStringLiteral("</td>")) >= 1
                            && lastInning.ValueBefore(QStringLiteral("</td>")) == QLatin1String("&nbsp;"))
                            p.NotRegularText = QStringLiteral("1");
                    }
                    Skip(walk, finalScore);
                    p.AwayScoreText = TakeBefore(walk, QStringLiteral("</td>"));
                }
                p.HomeTeamText = linkText(walk);
                if (!postponed) {
                    // The away total has already been passed, so the next marker is the home
                    // team's.
                    Skip(walk, finalScore);
                    p.HomeScoreText = TakeBefore(walk, QStringLiteral("</td>"));
                }
            }
            MatchScore();
        }
    } catch (const std::exception &) {
    }
}

void CWebScores::ReadCbsHockeyScores(QString sText)
{
    if (Period() != 0)
        return; // final scores only: a half is never taken from them
    try {
        // The home nickname opens a game's data here, so the home team is read first, then the
        // away score and name, the status and the home score. The reads must keep this order.
        const QString gameMarker = QStringLiteral("\"hnickname\":");
        TextWalk walk(std::move(sText));
        while (walk.Find(gameMarker) >= 1) {
            ParsedScore &p = NextGame();
            walk.CutPast(gameMarker);
            p.HomeTeamText = scriptText(walk);
            Skip(walk, QStringLiteral("\"ascore\":"));
            p.AwayScoreText = scriptNumber(walk);
            Skip(walk, QStringLiteral("\"anickname\":"));
            p.AwayTeamText = scriptText(walk);
            Skip(walk, QStringLiteral("\"game_status_str\":"));
            // Overtime and shootout marks are removed so that the comparison below sees the plain
            // word: "Final SO" becomes "FINAL SO", then "FINAL".
            p.StatusText =
                scriptText(walk).toUpper().remove(QStringLiteral("OT")).remove(QStringLiteral("SO")).trimmed();
            Skip(walk, QStringLiteral("\"hscore\":"));
            p.HomeScoreText = scriptNumber(walk);
            // The data can carry scores for a game that is not over; they are dropped, while the
            // teams and status still go to the matcher.
            if (p.StatusText != QLatin1String("FINAL")) {
                p.AwayScoreText.clear();
                p.HomeScoreText.clear();
            }
            MatchScore();
        }
    } catch (const std::exception &) {
    }
}

} // namespace Corbalt
