/*
 * Reads the games out of a score feed or a sports page and passes them on to MatchScore one at a
 * time. A reader takes a record from NextGame, fills in teams, scores and status, and calls
 * MatchScore when the record is complete, because that method takes no arguments. The page readers
 * move one TextWalk through the text, so their reads must follow the order of the page. Where a
 * reader asks for Period(), 0 means the full game and 1 and 2 the halves. A missing marker or
 * attribute throws and ends the reading, except inside a football team's score, where only that
 * score stays empty.
 */
#include "business/webscores/CWebScores.h"

#include "business/webscores/ScorePageWalk.h"
#include "common/Conversion.h"

#include <cmath>

namespace Corbalt {

using ScorePage::Between;
using ScorePage::Skip;
using ScorePage::Sum;

namespace {

// A line-score cell holding exactly this text is an unused column; the basketball reader works out
// the column layout from it.
const QString kNbsp = QStringLiteral("&nbsp;");

bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

// A required attribute of the maker's feed; a game without it ends the reading.
QString attributeOf(const QDomElement &element, const QString &name)
{
    if (!element.hasAttribute(name))
        throw ScorePage::MissingMarker();
    return element.attribute(name);
}

// Like attributeOf, but for a child element: callers never receive a null element, as its absence
// throws and ends the reading of the feed.
QDomElement childOf(const QDomElement &element, const QString &name)
{
    const QDomElement child = element.firstChildElement(name);
    if (child.isNull())
        throw ScorePage::MissingMarker();
    return child;
}

// The teams and scores at the head of a game's table, and the raw text of its status line.
template <typename ReadTeam>
QString readGameHeader(TextWalk &walk, ParsedScore &p, ReadTeam readTeam)
{
    // Reads on from wherever the walk stands, so the four reads below must stay in page order:
    // away team, away score, home team, home score. Swapping two of them would pick up the other
    // team's values.
    const auto readScore = [&walk]() {
        return Between(walk, QStringLiteral("<td class=\"team-score\""), QStringLiteral("</span>"));
    };
    p.AwayTeamText = readTeam();
    p.AwayScoreText = readScore();
    p.HomeTeamText = readTeam();
    p.HomeScoreText = readScore();
    // The status stands after the scores on these pages. Callers therefore learn only afterwards
    // whether the game is final, and have to clear the running scores themselves if it is not.
    Skip(walk, QStringLiteral("<ul class=\"game-info\""));
    return walk.ValueBefore(QStringLiteral("</li>"));
}

} // namespace

// Finds the one Games group for the wanted week or date and hands on its games. A document with
// another root element, or without such a group, yields no games and no error.
void CWebScores::ReadMakerXMLScores(const Platform::XmlDocument &ScoresDocument)
{
    try {
        const QString code = MakerFeedPrefix(Sport());
        const bool football = Sport() == SportType::NFL || Sport() == SportType::CFB;
        // The games of the download's week (football) or date, compared here rather than put
        // into a path.
        const QString attribute = football ? QStringLiteral("Week") : QStringLiteral("date");
        // The key is compared as text. A week of "Week 12" becomes "WEEK 12", then " 12", then
        // "12", and must equal the Week attribute exactly.
        const QString key = football ? Week().toUpper().remove(QStringLiteral("WEEK")).trimmed()
                                     : Conv::Format(GameDate(), QStringLiteral("mm/dd/yyyy"));
        const QDomElement root = ScoresDocument.DocumentElement();
        // A sport without a feed prefix stops here, as does a document whose root belongs to
        // another sport, so one sport's games cannot be matched against another's schedule.
        if (code.isEmpty() || root.isNull() || root.tagName() != code + QStringLiteral("_Scores"))
            return;
        QDomElement games = root.firstChildElement(QStringLiteral("Games"));
        // Stops at the first group with the right key; a second group carrying the same key would
        // not be read.
        while (!games.isNull() && !(games.hasAttribute(attribute) && games.attribute(attribute) == key))
            games = games.nextSiblingElement(QStringLiteral("Games"));
        if (games.isNull())
            return;

        for (QDomElement game = games.firstChildElement(); !game.isNull(); game = game.nextSiblingElement()) {
            ParsedScore &p = NextGame();
            // Upper case is needed because the status is compared with "POSTPONED" and searched
            // for "1ST" below.
            p.StatusText = attributeOf(game, QStringLiteral("status")).toUpper();
            p.NotRegularText = attributeOf(game, QStringLiteral("notReg")) == QLatin1String("Y") ? QStringLiteral("1")
                                                                                                 : QString();
            const QDomElement away = childOf(game, QStringLiteral("Away"));
            const QDomElement home = childOf(game, QStringLiteral("Home"));
            p.AwayTeamText = Platform::Xml::Text(away);
            p.HomeTeamText = Platform::Xml::Text(home);
            // A postponed game is handed on without scores, and its score attributes are not asked
            // for, so their absence cannot end the reading.
            if (p.StatusText != QLatin1String("POSTPONED")) {
                // Only the first half may turn the status into FINAL here. For the second half and
                // the full game the feed's own status goes to MatchScore, which ignores the scores
                // unless it contains FINAL.
                if (Period() == 1) {
                    p.AwayScoreText = attributeOf(away, QStringLiteral("firstHalf"));
                    p.HomeScoreText = attributeOf(home, QStringLiteral("firstHalf"));
                    // Both half scores filled make the half final, unless the status still
                    // shows the first half in play.
                    if (!p.AwayScoreText.trimmed().isEmpty() && !p.HomeScoreText.trimmed().isEmpty()
                        && !p.StatusText.contains(QStringLiteral("1ST")))
                        p.StatusText = QStringLiteral("FINAL");
                } else if (Period() == 2) {
                    p.AwayScoreText = attributeOf(away, QStringLiteral("secondHalf"));
                    p.HomeScoreText = attributeOf(home, QStringLiteral("secondHalf"));
                } else {
                    p.AwayScoreText = attributeOf(away, QStringLiteral("finalScore"));
                    p.HomeScoreText = attributeOf(home, QStringLiteral("finalScore"));
                }
            }
            MatchScore();
        }
    } catch (const std::exception &) {
        // The feed ends here; the games handed on before stay handed on.
    }
}

void CWebScores::ReadEspnBasketballScores(QString sText) { readEspnBasketballKind(std::move(sText), false); }

void CWebScores::ReadEspnCollegeBasketballScores(QString sText)
{
    readEspnBasketballKind(std::move(sText), true);
}

// Shared by both basketball readers, which differ in markers, in the number of line-score cells
// and in how those cells form halves. For a full game the header's scores are used; for a half
// they are replaced by sums from the line score.
void CWebScores::readEspnBasketballKind(QString sText, bool college)
{
    try {
        sText = ScorePage::WithoutLineBreaks(std::move(sText));
        // The markers below are written with a single space, so the college page's double space
        // would keep them from being found.
        if (college)
            sText.replace(QStringLiteral("div  class"), QStringLiteral("div class"));
        const QString gameMarker =
            college ? QStringLiteral("<td class=\"team-name name-container\"") : QStringLiteral("<table class=\"game-header-table\"");
        const int cellCount = college ? 5 : 6;
        TextWalk walk(sText);

        const auto readTeam = [&walk, college]() -> QString {
            if (!college) {
                return Between(walk, QStringLiteral("clubhouse?team="), QStringLiteral("</a>"));
            }
            Skip(walk, QStringLiteral("<div class=\"name-link\""));
            // Find counts positions from 1 and gives less than 1 when the text is absent, while
            // mid and replace count from 0; hence the offsets of 5 below.
            const qsizetype end = walk.Find(QStringLiteral("</div>"));
            if (end < 1)
                throw ScorePage::MissingMarker();
            // A link closed right before the cell's end is blanked, so the name is its text.
            if (end > 4 && walk.Text().mid(end - 5, 4) == QLatin1String("</a>")) {
                QString text = walk.Text();
                text.replace(end - 5, 4, QStringLiteral("    "));
                walk.SetText(text);
            }
            const QString name = walk.ValueBefore(QStringLiteral("</div>")).trimmed();
            Skip(walk, QStringLiteral("</div>"));
            return name;
        };
        ScorePage::EachBlock(walk, gameMarker, [&]() {
            ParsedScore &p = NextGame();
            QString status = readGameHeader(walk, p, readTeam).toUpper().trimmed();
            // Cuts an overtime note, so "FINAL/OT" becomes "FINAL" and passes the exact
            // comparisons below.
            if (status.contains(u'/'))
                status = status.left(status.indexOf(u'/'));
            if (college && status.left(5) == QLatin1String("FINAL"))
                status = QStringLiteral("FINAL");
            p.StatusText = status;
            // The scores of a game still in play are dropped here. A first half that is already
            // over gets its score back from the line score further down.
            if (status != QLatin1String("FINAL")) {
                p.AwayScoreText.clear();
                p.HomeScoreText.clear();
            }

            // Tells how far the used columns reach to the left, which depends on the number of
            // overtimes; 0 is a game without overtime. It is declared outside readCells because
            // the value found in the away row also serves the home row.
            int layout = 0;
            if (status == QLatin1String("FINAL") || containsAny(status, {"HALF", "3RD", "4TH"})) {
                // Changes only the record's status; the local one keeps the page's text. A
                // finished first half thus reaches MatchScore as final while the game itself goes
                // on.
                if (Period() == 1 && status != QLatin1String("FINAL") && FirstHalfOver(status, college))
                    p.StatusText = QStringLiteral("FINAL");
                if (Period() == 1 || Period() == 2) {
                    // Reads one team's row, whose cells are marked -als0, -als1 and so on for the
                    // away team and -hls0 onward for the home team. All cells are read even after
                    // the layout is known, since the sums need them.
                    const auto readCells = [&](const QString &side) {
                        QList<QString> cells;
                        for (int n = 0; n < cellCount; ++n) {
                            Skip(walk, QStringLiteral("-%1%2\"").arg(side).arg(n));
                            const QString cell = walk.ValueBefore(QStringLiteral("</td>"));
                            cells.push_back(cell);
                            // The first filled cell decides the layout, and once it is not 0 later
                            // cells leave it alone.
                            if (cell == kNbsp || layout != 0)
                                continue;
                            if (college)
                                layout = n == 0 ? 3 : n == 1 ? 2 : n == 2 ? 1 : 0;
                            else
                                layout = n == 0 ? 2 : n == 1 ? 1 : 0;
                        }
                        return cells;
                    };
                    // The columns are filled from the right, and overtime counts toward the second
                    // half. College cells blank, blank, 35, 30, 8 give layout 1: first half 35,
                    // second half 30 + 8 = 38. Otherwise blank, 25, 30, 20, 35, 10 also gives
                    // layout 1: first half 25 + 30 = 55, second half 20 + 35 + 10 = 65.
                    const auto half = [&](const QList<QString> &cells) -> QString {
                        const bool first = Period() == 1;
                        if (college) {
                            switch (layout) {
                            case 3: return first ? Sum(cells, {0}) : Sum(cells, {1, 2, 3, 4});
                            case 2: return first ? Sum(cells, {1}) : Sum(cells, {2, 3, 4});
                            case 1: return first ? Sum(cells, {2}) : Sum(cells, {3, 4});
                            default: return first ? Sum(cells, {3}) : Sum(cells, {4});
                            }
                        }
                        switch (layout) {
                        case 2: return first ? Sum(cells, {0, 1}) : Sum(cells, {2, 3, 4, 5});
                        case 1: return first ? Sum(cells, {1, 2}) : Sum(cells, {3, 4, 5});
                        default: return first ? Sum(cells, {2, 3}) : Sum(cells, {4, 5});
                        }
                    };
                    // The away row must be read and summed before the home row, both for the
                    // page's order and because the layout is normally fixed by it.
                    const QList<QString> awayCells = readCells(QStringLiteral("als"));
                    p.AwayScoreText = half(awayCells);
                    const QList<QString> homeCells = readCells(QStringLiteral("hls"));
                    p.HomeScoreText = half(homeCells);
                }
            }
            MatchScore();
        });
    } catch (const std::exception &) {
        // The page ends here for this site.
    }
}

void CWebScores::ReadEspnHockeyScores(QString sText)
{
    if (Period() != 0)
        return; // the page has no halves: a half is never taken from the full game
    try {
        TextWalk walk(ScorePage::WithoutLineBreaks(std::move(sText)));
        const auto readTeam = [&walk]() {
            return Between(walk, QStringLiteral("<td class=\"team-name\""), QStringLiteral("</a>"));
        };
        ScorePage::EachBlock(walk, QStringLiteral("<table class=\"game-header-table\""), [&]() {
            ParsedScore &p = NextGame();
            // Overtime and shootout notes are removed so that "FINAL/OT" and "FINAL/SO" pass the
            // exact comparison below; with the note left on, the scores would be cleared.
            p.StatusText =
                readGameHeader(walk, p, readTeam).toUpper().remove(QStringLiteral("/OT")).remove(QStringLiteral("/SO"));
            if (p.StatusText != QLatin1String("FINAL")) {
                p.AwayScoreText.clear();
                p.HomeScoreText.clear();
            }
            MatchScore();
        });
    } catch (const std::exception &) {
    }
}

// Reads full-game scores and leaves the status in the page's own spelling, since MatchScore
// compares it in upper case. A status such as "Final/11" counts as final because it is only
// searched for the word.
void CWebScores::ReadEspnBaseballScores(QString sText)
{
    try {
        TextWalk walk(ScorePage::WithoutLineBreaks(std::move(sText)));
        const auto readTeam = [&walk]() {
            return Between(walk, QStringLiteral("td class=\"team-name\""), QStringLiteral("</a>"));
        };
        ScorePage::EachBlock(walk, QStringLiteral("<table class=\"game-header-table\""), [&]() {
            ParsedScore &p = NextGame();
            p.StatusText = readGameHeader(walk, p, readTeam);
            if (p.StatusText.toUpper().contains(QStringLiteral("FINAL"))) {
                // An X in the away team's ninth-inning cell: the ninth was not played out.
                Skip(walk, QStringLiteral("als8"));
                if (walk.ValueBefore(QStringLiteral("</td>")).toUpper() == QLatin1String("X"))
                    p.NotRegularText = QStringLiteral("1");
            } else {
                p.AwayScoreText.clear();
                p.HomeScoreText.clear();
            }
            MatchScore();
        });
    } catch (const std::exception &) {
    }
}

// Adds up the first five innings from the line score. It does not use readGameHeader, as the
// game's full score is not wanted here; a game that is not final is handed on with its teams and
// status alone.
void CWebScores::ReadEspnBaseballFirstFiveScores(QString sText)
{
    try {
        const QString gameMarker = QStringLiteral("<table class=\"game-header-table\"");
        TextWalk walk(ScorePage::WithoutLineBreaks(std::move(sText)));
        const auto readTeam = [&walk]() {
            return Between(walk, QStringLiteral("td class=\"team-name\""), QStringLiteral("</a>"));
        };
        // Sums five successive cells of one team, starting at its row. Innings of 1, 0, 2, 0 and 1
        // give "4".
        const auto firstFive = [&walk](const QString &side) {
            Skip(walk, QStringLiteral("td class=\"team\""));
            long long total = 0;
            for (int n = 0; n < 5; ++n) {
                Skip(walk, side);
                // The marker ends before the cell number, so after it the text reads like
                // 0">2</td>. Dropping three characters leaves the inning's runs in front; this
                // works because the cell numbers 0 to 4 have one digit.
                walk.SetText(walk.Text().mid(3)); // the cell number, the quote and ">"
                const qsizetype end = walk.Text().indexOf(QStringLiteral("</td>"));
                if (end < 0)
                    throw ScorePage::MissingMarker();
                total += TextWalk::CellNumber(walk.Text().left(end));
            }
            return QString::number(total);
        };
        ScorePage::EachBlock(walk, gameMarker, [&]() {
            ParsedScore &p = NextGame();
            p.AwayTeamText = readTeam();
            p.HomeTeamText = readTeam();
            Skip(walk, QStringLiteral("<ul class=\"game-info\""));
            p.StatusText = walk.ValueBefore(QStringLiteral("</li>"));
            const bool final = p.StatusText.toUpper().contains(QStringLiteral("FINAL"));
            bool handOn = true;
            if (final) {
                const qsizetype slash = p.StatusText.indexOf(u'/');
                // A status without a slash counts as nine innings. "Final/7" gives 7 and is read,
                // while "Final/10" gives 10 and is held back.
                const long long innings =
                    slash < 0 ? 9 : static_cast<long long>(std::trunc(Conv::Val(p.StatusText.mid(slash + 1))));
                if (innings > 9) {
                    handOn = false; // extra innings: the page's line score is not the first five
                } else {
                    p.AwayScoreText = firstFive(QStringLiteral("-als"));
                    p.HomeScoreText = firstFive(QStringLiteral("-hls"));
                }
            }
            if (handOn)
                MatchScore();
        });
    } catch (const std::exception &) {
    }
}

// Reads one team's score from its quarter cells or its total. The away team has to be read first:
// the walk then stands at the home team's cells, and the status it may set decides how the home
// team is read.
QString CWebScores::espnFootballTeamScore(bool away, TextWalk &walk, bool overtime)
{
    const QString side = away ? QStringLiteral("a") : QStringLiteral("h");
    // A reference into the current record, so a change made for the away team is seen in the home
    // team's call and by MatchScore.
    QString &status = Parsed().StatusText;
    try {
        const auto cells = [&]() {
            // The empty entry at index 0 lets the sums use quarter numbers. Overtime adds a fifth
            // cell: 7, 3, 0, 14 and 6 give 7 + 3 = 10 for the first half and 0 + 14 + 6 = 20 for
            // the second.
            QList<QString> list{QString()}; // numbered from 1
            for (int n = 1; n <= (overtime ? 5 : 4); ++n) {
                Skip(walk, side + QStringLiteral("Score%1\"").arg(n));
                list.push_back(walk.ValueBefore(QStringLiteral("</li>")));
                Skip(walk, QStringLiteral("</li>"));
            }
            return list;
        };
        if (status == QLatin1String("FINAL")) {
            if (Period() == 1)
                return Sum(cells(), {1, 2});
            if (Period() == 2)
                return overtime ? Sum(cells(), {3, 4, 5}) : Sum(cells(), {3, 4});
            Skip(walk, side + QStringLiteral("Total\""));
            return walk.ValueBefore(QStringLiteral("</li>"));
        }
        if (Period() == 1 && FirstHalfOver(status, false)) {
            // Summed before the status is changed, so a missing cell leaves the game's status as
            // it was.
            const QString score = Sum(cells(), {1, 2});
            status = QStringLiteral("FINAL"); // the home team is then scored as final
            return score;
        }
    } catch (const std::exception &) {
        // This team has no score to give; the game is still handed on.
    }
    return QString();
}

// This page puts the status ahead of the teams, and it must be stored before espnFootballTeamScore
// is called, as that method takes it from the record.
void CWebScores::ReadEspnFootballScores(QString sText)
{
    try {
        const QString gameMarker = QStringLiteral("<div class=\"game-status\"");
        TextWalk walk(std::move(sText));
        while (walk.Find(gameMarker) >= 1) {
            walk.CutPast(gameMarker);
            ParsedScore &p = NextGame();
            const QString status = walk.ValueBefore(QStringLiteral("</p>"));
            // Kept apart from the status because the next line removes "/OT", yet the score reader
            // still needs to know whether a fifth cell exists.
            const bool overtime = status.toUpper().contains(QStringLiteral("/OT"));
            p.StatusText = status.toUpper().trimmed().remove(QStringLiteral("/OT"));
            Skip(walk, QStringLiteral("</p>"));
            Skip(walk, QStringLiteral("class=\"team-name\""));
            p.AwayTeamText = ScorePage::WithoutRanking(walk.ValueBefore(QStringLiteral("</a>")).trimmed());
            Skip(walk, QStringLiteral("</a>"));
            p.AwayScoreText = espnFootballTeamScore(true, walk, overtime);
            Skip(walk, QStringLiteral("class=\"team-name\""));
            p.HomeTeamText = ScorePage::WithoutRanking(walk.ValueBefore(QStringLiteral("</a>")).trimmed());
            p.HomeScoreText = espnFootballTeamScore(false, walk, overtime);
            MatchScore();
        }
    } catch (const std::exception &) {
    }
}

} // namespace Corbalt
