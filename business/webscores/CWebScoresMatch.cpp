/*
 * Matches the games read from a source against the schedule and writes the results back.
 * PrepareScoreTable must run first, as it builds m_scoreTable with one entry per game in schedule
 * order. MatchScore then compares the record in m_parsed with that table for each game a reader
 * hands on, and ApplyScores copies the matched entries into the schedule. Entries and games are
 * paired by position alone, so the collection must not be reordered or resized in between.
 * ReportMissingScores names the games that no source supplied.
 */
#include "business/webscores/CWebScores.h"

#include "business/games/CSchedules.h"
#include "business/reference/CTeamTranslate.h"
#include "business/weblines/frmStatus.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"

namespace Corbalt {

namespace {

const QString kScoresMatchSource = QStringLiteral("Get Scores");
constexpr std::uint32_t kMissingField = ObjectError(2002);

// Positions start at 1. An absent game becomes an error instead of a null pointer, so callers can
// use the reference directly.
CSchedule &gameAt(CSchedules &games, int position)
{
    CSchedule *game = games.Item(position);
    if (!game)
        throw CorbaltError(kMissingField, kScoresMatchSource, QStringLiteral("The games changed while the scores were read"));
    return *game;
}

CField &fieldOf(CFields &fields, const QString &name)
{
    CField *field = fields.Item(name);
    if (!field)
        throw CorbaltError(kMissingField, kScoresMatchSource, QStringLiteral("A game has no field %1").arg(name));
    return *field;
}

// The game's score of the period being downloaded; a game read without it cannot take one.
CPeriodScore &periodScoreOf(CSchedule &game, qint16 period)
{
    CPeriodScore *score = game.PeriodScores().Item(QString::number(period));
    if (!score) {
        throw CorbaltError(kMissingField, kScoresMatchSource,
                           QStringLiteral("The game %1 @ %2 has no score for period %3")
                               .arg(game.Text(QStringLiteral("Away Team")), game.Text(QStringLiteral("Home Team")))
                               .arg(period));
    }
    return *score;
}

} // namespace

void CWebScores::PrepareScoreTable(CSchedules &oSchedules)
{
    // Both lists must start empty: a team name left over in m_teamsSeen would make a first game
    // look like the second of a double header.
    m_scoreTable.clear();
    m_teamsSeen.clear();
    for (int n = 1; n <= oSchedules.Count(); ++n) {
        CSchedule &game = gameAt(oSchedules, n);
        ScoreEntry entry;
        entry.HomeTeam = game.Text(QStringLiteral("Home Team"));
        entry.AwayTeam = game.Text(QStringLiteral("Away Team"));
        // A half has its own ignore flag, kept with its period score, so a game can be skipped for
        // one half and still be downloaded for the full game.
        const QString flag = Period() != 0
            ? Variant::TrimmedText(fieldOf(periodScoreOf(game, Period()).Fields(), QStringLiteral("IgnoreWeb")).Value())
            : game.Text(QStringLiteral("IgnoreWeb"));
        entry.IgnoreWeb = Conv::Val(flag) == 1 ? QStringLiteral("1") : QStringLiteral("0");
        // Ignored games get an entry too. Leaving them out would shift the positions ApplyScores
        // relies on.
        m_scoreTable.push_back(entry);
    }
}

// Exchanges the caller's translated names together with the scores in the record, so each score
// stays with its team. The team texts in the record are left as read.
void CWebScores::swapTeams(QString &away, QString &home)
{
    std::swap(away, home);
    std::swap(m_parsed.AwayScoreText, m_parsed.HomeScoreText);
}

// Translates the two team names, classifies the status as final, postponed or neither, and stores
// the result in the entries whose teams both match. A side that was matched earlier keeps its
// result.
void CWebScores::MatchScore()
{
    ParsedScore &p = m_parsed;
    p.StatusText = p.StatusText.trimmed();
    p.AwayTeamText = p.AwayTeamText.trimmed();
    p.AwayScoreText = p.AwayScoreText.trimmed();
    p.HomeTeamText = p.HomeTeamText.trimmed();
    p.HomeScoreText = p.HomeScoreText.trimmed();

    const QString shown = p.AwayTeamText + QStringLiteral(" @ ") + p.HomeTeamText;
    if (Silent()) {
        ReportProgress(QStringLiteral("Found score for ") + shown);
    } else {
        frmStatus::Default().SetRecordText(shown);
        frmStatus::Default().Refresh();
    }

    QString away;
    QString home;
    m_translator->Translate(SportID(), p.AwayTeamText, away);
    m_translator->Translate(SportID(), p.HomeTeamText, home);
    if (Sport() == SportType::MLB) {
        // A team met before on this site plays the second game of a double header, whose
        // schedule names end in "-DH2". A name without a team takes no part.
        for (QString *name : {&away, &home}) {
            if (name->isEmpty())
                continue;
            // On the first meeting "BOS" is remembered and stays as it is; on the next it becomes
            // "BOS-DH2". Names are looked up without the ending, so the test still works.
            if (m_teamsSeen.contains(*name))
                *name += QStringLiteral("-DH2");
            else
                m_teamsSeen.insert(*name);
        }
    }
    // A cancelled game is handled like a postponed one from here on; the comparison is exact,
    // unlike the searches below.
    if (p.StatusText.toUpper() == QLatin1String("CANCELLED"))
        p.StatusText = QStringLiteral("POSTPONED");
    const QString status = p.StatusText.toUpper();
    const bool final = status.contains(QStringLiteral("FINAL"));
    const bool postponed = !final && status.contains(QStringLiteral("POSTPONED"));

    // State "1" means settled, by a final score or a postponement, and "2" means found but not
    // final. The score is stored only for a final, so whatever a reader left in the record for a
    // running game is ignored.
    const auto matchSide = [&](QString &score, QString &state, QString &entryPostponed, const QString &text) {
        if (final) {
            score = text;
            state = QStringLiteral("1");
        } else if (postponed) {
            entryPostponed = QStringLiteral("1");
            state = QStringLiteral("1");
        } else {
            state = QStringLiteral("2");
        }
    };

    for (ScoreEntry &entry : m_scoreTable) {
        frmStatus::Default().Timer_Timer();
        if (entry.Ignored())
            continue;
        // Names and scores are exchanged together, and stay so for the remaining entries. If the
        // source has A 3 at B 5 and the schedule B at A, the away side becomes B with 5.
        if (!away.isEmpty() && away == entry.HomeTeam && home == entry.AwayTeam)
            swapTeams(away, home); // the source listed the home team first
        const bool awayBefore = entry.AwayMatched();
        const bool homeBefore = entry.HomeMatched();
        if (!away.isEmpty() && away == entry.AwayTeam && !awayBefore)
            matchSide(entry.AwayScore, entry.AwayState, entry.Postponed, p.AwayScoreText);
        if (!home.isEmpty() && home == entry.HomeTeam && !homeBefore) {
            matchSide(entry.HomeScore, entry.HomeState, entry.Postponed, p.HomeScoreText);
            entry.NotRegular = p.NotRegularText;
        }
        // A game is taken only when both its teams match it in the same score: one side alone
        // leaves nothing behind, not even a postponement.
        if (entry.AwayMatched() != entry.HomeMatched()) {
            entry.HomeScore.clear();
            entry.HomeState.clear();
            entry.AwayScore.clear();
            entry.AwayState.clear();
            entry.Postponed.clear();
            entry.NotRegular.clear();
        }
    }
}

// Writes the settled entries to the schedule and returns false if a game that is not ignored was
// not found. A game found but not final is reported as an error and left unchanged, yet does not
// count as missing.
bool CWebScores::ApplyScores(CSchedules &oSchedules)
{
    bool missing = false;
    for (int n = 0; n < m_scoreTable.size(); ++n) {
        const ScoreEntry &entry = m_scoreTable.at(n);
        if (entry.Ignored())
            continue;
        // The table counts from 0 and the schedule from 1.
        CSchedule &game = gameAt(oSchedules, n + 1);
        if (!entry.Found()) {
            missing = true;
            continue;
        }
        if (entry.HomeState == QLatin1String("2") || entry.AwayState == QLatin1String("2")) {
            AddError(entry.AwayTeam + QStringLiteral(" @ ") + entry.HomeTeam + QStringLiteral(" isn't a final"));
            continue;
        }
        const bool postponed = Conv::Val(entry.Postponed) == 1;
        CFields &fields = Period() != 0 ? periodScoreOf(game, Period()).Fields() : game.Fields();
        // A postponement blanks both scores, replacing any stored before, and a final sets
        // Postponed back to "0".
        fieldOf(fields, QStringLiteral("HomeScore")).SetValue(postponed ? QString() : entry.HomeScore);
        fieldOf(fields, QStringLiteral("AwayScore")).SetValue(postponed ? QString() : entry.AwayScore);
        fieldOf(fields, QStringLiteral("Postponed")).SetValue(postponed ? QStringLiteral("1") : QStringLiteral("0"));
        // The not-a-regulation-game mark is written only for a game found final.
        if (Period() == 0 && !postponed)
            fieldOf(fields, QStringLiteral("NotRegGame"))
                .SetValue(entry.NotRegular == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return !missing;
}

// Uses the same test as ApplyScores, which only returns whether something is missing; this method
// names the games.
void CWebScores::ReportMissingScores()
{
    for (const ScoreEntry &entry : m_scoreTable) {
        if (!entry.Ignored() && !entry.Found())
            AddError(QStringLiteral("Could not find score for ") + entry.AwayTeam + QStringLiteral(" @ ") + entry.HomeTeam);
    }
}

} // namespace Corbalt
