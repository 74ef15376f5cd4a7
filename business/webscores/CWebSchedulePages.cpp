/*
 * Takes games out of the HTML of schedule pages by moving from marker to marker with TextWalk.
 * CutPast goes forward through the text, so the steps must follow the page's order, away team
 * before home team. The ESPN readers supply markers or a callback to two shared loops; the CBS
 * reader has its own loop because its page lists several days. Games go through m_game to
 * AddScheduleGame, and a page without the opening marker sets m_noGamesFound.
 */
#include "business/webscores/CWebSchedule.h"

#include "business/weblines/TextWalk.h"
#include "business/webscores/ScorePageWalk.h"
#include "business/weblines/frmStatus.h"

#include <exception>

namespace Corbalt {

using ScorePage::WithoutRanking;

void CWebSchedule::ReadEspnFootballSchedule(const QString &sSource)
{
    ReadTwoTeamBlocks(sSource, {QStringLiteral("<div class=\"game-status\""), QStringLiteral("</p>"),
                                QStringLiteral("class=\"team-name\""), QStringLiteral("TBD")},
                      [](const QString &name) { return WithoutRanking(name.trimmed()); });
}

void CWebSchedule::ReadEspnBasketballSchedule(const QString &sSource)
{
    ReadTwoTeamBlocks(sSource, {QStringLiteral("<div id=\"LSStatus\""), QStringLiteral("</div>"),
                                QStringLiteral("<div class=\"lsTeam\">"), QStringLiteral("TBA")},
                      [](const QString &name) {
                          // Matches the exact name; other names pass unchanged to the team
                          // translation.
                          return name == QLatin1String("NO/Oklahoma City") ? QStringLiteral("New Orleans") : name;
                      });
}

void CWebSchedule::ReadTwoTeamBlocks(const QString &sSource, const TwoTeamBlock &markers,
                                     const std::function<QString(const QString &)> &teamName)
{
    try {
        TextWalk walk(sSource);
        if (walk.Find(markers.block) == 0) {
            m_noGamesFound = true;
            return;
        }
        m_game.dateText = GameDateText();
        // Set once for the page. Adding a game clears an unknown time, but the next game may go in
        // with the empty text, since both mean that no time is known.
        m_game.timeText = markers.timeText;
        // Each call leaves the walk behind that team's link, so the second call meets the home
        // team's marker.
        const auto readTeam = [&]() {
            walk.CutPast(markers.team);
            const QString name = teamName(walk.ValueBefore(QStringLiteral("</a>")));
            walk.CutPast(QStringLiteral("</a>"));
            return name;
        };
        while (walk.Position() > 0) {
            frmStatus::Default().Timer_Timer();
            walk.CutPast(markers.block);
            walk.CutPast(markers.statusEnd);
            m_game.awayTeam = readTeam();
            m_game.homeTeam = readTeam();
            AddScheduleGame();
            // Find sets the position the loop tests; 0 after the last game ends it.
            walk.Find(markers.block);
        }
    } catch (const std::exception &) {
        // A page that ends inside a game ends the reader; the games handed on stay.
    }
}

void CWebSchedule::ReadGameHeaderTables(const QString &sSource, const std::function<void(TextWalk &)> &readTeams)
{
    static const QString block = QStringLiteral("<table class=\"game-header-table\"");
    try {
        TextWalk walk(ScorePage::WithoutLineBreaks(sSource));
        if (walk.Find(block) == 0) {
            m_noGamesFound = true;
            return;
        }
        // These pages give no time; the games are listed with the date.
        m_game.dateText = GameDateText();
        m_game.timeText = QStringLiteral("TBA");
        while (walk.Position() > 0) {
            frmStatus::Default().Timer_Timer();
            // The first block has been found but not cut past, while later ones have been. A
            // callback works with both because it begins by cutting to a marker of its own inside
            // the table.
            readTeams(walk);
            AddScheduleGame();
            if (walk.Find(block) > 0)
                walk.CutPast(block);
        }
    } catch (const std::exception &) {
        // A page that ends inside a game ends the reader; the games handed on stay.
    }
}

void CWebSchedule::ReadEspnBaseballSchedule(const QString &sSource)
{
    ReadGameHeaderTables(sSource, [this](TextWalk &walk) {
        static const QString link = QStringLiteral("clubhouse?team=");
        static const QString score = QStringLiteral("<td class=\"team-score\"");
        walk.CutPast(link);
        m_game.awayTeam = walk.ValueBefore(QStringLiteral("</a>"));
        walk.CutPast(QStringLiteral("</a>"));
        // Steps over the away team's score cell, so the next link marker searched for is the one
        // behind it, the home team's.
        walk.CutPast(score);
        walk.CutPast(QStringLiteral("</span>"));
        walk.CutPast(link);
        m_game.homeTeam = walk.ValueBefore(QStringLiteral("</a>"));
        walk.CutPast(QStringLiteral("</a>"));
        walk.CutPast(score);
        walk.CutPast(QStringLiteral("</span>"));
        walk.CutPast(QStringLiteral("<ul class=\"game-info\""));
        walk.Find(QStringLiteral("</li>"));
    });
}

void CWebSchedule::ReadEspnHockeySchedule(const QString &sSource)
{
    ReadGameHeaderTables(sSource, [this](TextWalk &walk) {
        static const QString team = QStringLiteral("<td class=\"team-name\"");
        walk.CutPast(team);
        m_game.awayTeam = walk.ValueBefore(QStringLiteral("</a>"));
        walk.CutPast(QStringLiteral("</a>"));
        // Away and home use the same marker, so their order on the page is what tells them apart.
        walk.CutPast(QStringLiteral("<td class=\"team-score\""));
        walk.CutPast(team);
        m_game.homeTeam = walk.ValueBefore(QStringLiteral("</a>"));
        walk.CutPast(QStringLiteral("</a>"));
    });
}

void CWebSchedule::ReadCbsSportslineSchedule(const QString &sSource)
{
    static const QString block = QStringLiteral("<div class=SLTables1><table");
    static const QString dateCell = QStringLiteral("<td class=\"date");
    try {
        // The page's heading of the day: one blank before a one-digit day is written as two.
        const QDate day = GameDay();
        // January 5, 2027 gives "Tuesday, January  5, 2027" with two blanks, January 12 gives
        // "Tuesday, January 12, 2027". The C locale keeps the names English, as the search needs
        // the exact text.
        const QString heading = QLocale::c().toString(
            day, day.day() <= 9 ? QStringLiteral("dddd, MMMM  d, yyyy") : QStringLiteral("dddd, MMMM d, yyyy"));
        TextWalk walk(sSource);
        bool found = day.isValid() && walk.Find(heading) > 0;
        if (found) {
            walk.CutPast(heading);
            // Both searches start behind the heading, so their results can be compared. A block at
            // 300 and a date cell at 800 mean games on this day, 800 and 300 mean none, and a date
            // cell at 0 means no later day follows.
            const qsizetype next = walk.Find(block);
            const qsizetype nextDay = walk.Find(dateCell);
            // The day's list is empty when the next day's heading comes first.
            found = next > 0 && !(nextDay > 0 && nextDay < next);
        }
        if (!found) {
            m_noGamesFound = true;
            return;
        }
        m_game.dateText = GameDateText();
        m_game.timeText = QStringLiteral("TBA");
        for (;;) {
            frmStatus::Default().Timer_Timer();
            walk.CutPast(block);
            // The row's first cell is passed over; the two links behind it are the away and the
            // home team.
            walk.CutPast(QStringLiteral("class=columnrow align="));
            walk.CutPast(QStringLiteral("</td>"));
            walk.CutPast(QStringLiteral("<a href="));
            m_game.awayTeam = walk.ValueBefore(QStringLiteral("</a>"));
            walk.CutPast(QStringLiteral("</a>"));
            walk.CutPast(QStringLiteral("<a href="));
            m_game.homeTeam = walk.ValueBefore(QStringLiteral("</a>"));
            walk.CutPast(QStringLiteral("</a>"));
            AddScheduleGame();
            const qsizetype next = walk.Find(block);
            const qsizetype nextDay = walk.Find(dateCell);
            // Without the stop at the next date cell, the following day's games would be added
            // under this day's date.
            if (next == 0 || (nextDay > 0 && nextDay < next))
                break;
        }
    } catch (const std::exception &) {
        // A page that ends inside a game ends the reader; the games handed on stay.
    }
}

} // namespace Corbalt
