/*
 * Puts one found game into the schedule. A reader fills m_game and calls AddScheduleGame, which
 * wraps RunAddScheduleGame: names become team IDs, a game on file is passed over, games in the way
 * are judged by OtherGame, and the deletions and the new row are written in one transaction. A
 * failure becomes a line in Errors and the reader goes on, except for a refusal by the write
 * guard, which is kept in m_refused and stops later games. m_teamsSeen carries over between games,
 * while m_schedules is emptied after each attempt.
 */
#include "business/webscores/CWebSchedule.h"

#include "business/datacore/CField.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedule.h"
#include "business/games/CSchedules.h"
#include "business/reference/CTeam.h"
#include "business/reference/CTeamTranslate.h"
#include "business/weblines/frmStatus.h"
#include "common/CCommon.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include <QCoreApplication>

#include <exception>
#include <tuple>
#include <utility>

namespace Corbalt {

namespace {

const QString kBusy = QStringLiteral(" already playing another oppenent in your sportsbook");

qint32 idOf(const QVariant &value) { return static_cast<qint32>(Conv::Val(Variant::TrimmedText(value))); }

// A missing column throws; AddScheduleGame turns that into an error line, and the open transaction
// is left without a commit.
void setField(CSchedule &game, const QString &name, const QVariant &value)
{
    if (CField *field = game.Fields().Item(name))
        field->SetValue(value);
    else
        throw CorbaltError(Platform::kItemNotFound, QStringLiteral("Add Schedule Game"),
                           QStringLiteral("The new game has no column %1.").arg(name));
}

} // namespace

void CWebSchedule::AddScheduleGame()
{
    // Once the guard refused a game, every later one would be refused the same way.
    if (m_refused)
        return;
    try {
        RunAddScheduleGame();
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const CorbaltError *>(&e);
        if (error && error->Number() == WriteGuard::kWriteRefused) {
            // Copied, because the caught exception ends with this block while the refusal has to
            // last for later calls.
            m_refused = *error;
        } else {
            // The game is neither saved nor listed; the reader goes on with the next one.
            const QString pair = m_game.awayTeam + QStringLiteral(" @ ") + m_game.homeTeam;
            AddError(pair + QStringLiteral(": Could not add game to schedule (")
                     + (error ? error->Description() : QString::fromUtf8(e.what())) + QStringLiteral(")"));
        }
    }
    // An unsaved new game never rides along with a later one.
    m_schedules->Clear();
}

qint32 CWebSchedule::DoubleHeaderTeam(qint32 teamID, QString &actualName)
{
    // The name is noted before the game is checked against the book, so a second game is still
    // recognised when the first is already on file. The first "Boston" keeps its ID, the next
    // becomes "Boston-DH2".
    if (!m_teamsSeen.contains(actualName, Qt::CaseInsensitive)) {
        m_teamsSeen.append(actualName);
        return teamID;
    }
    // The book keeps a team's second game of the day under the team named with "-DH2".
    const QString secondGame = actualName + QStringLiteral("-DH2");
    QString stored;
    const qint32 id = m_translator->Translate(SportID(), secondGame, stored);
    // Set even when the translation fails, so that the caller's message names the "-DH2" team.
    actualName = id != 0 && !stored.isEmpty() ? stored : secondGame;
    // The time the reader found is dropped when either team is on its second game.
    m_game.timeText = QStringLiteral("TBA");
    return id;
}

CWebSchedule::Conflict CWebSchedule::OtherGame(qint32 lTeamID, const QString &team)
{
    Conflict conflict;
    const QString day = Week().isEmpty() ? GameDay().toString(QStringLiteral("MM/dd/yyyy")) : Week();
    m_schedules->GetScheduleForDate(SeasonID(), day, true, 0, false, false);
    Platform::Recordset &rows = m_schedules->rstData();
    int found = 0;
    qint32 other = 0;
    if (rows.IsOpen()) {
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
            if (idOf(rows.Value(QStringLiteral("AwayTeamID"))) == lTeamID
                || idOf(rows.Value(QStringLiteral("HomeTeamID"))) == lTeamID) {
                ++found;
                other = idOf(rows.Value(QStringLiteral("ScheduleID")));
            }
        }
    }
    // Lets go of the rows before the same m_schedules object is used for deleting and adding.
    m_schedules->SetrstData(Platform::Recordset());
    // None found means the game in the way is not in this list, and two or more leave open which
    // one should go; both cases refuse.
    if (found != 1 || other == 0) {
        conflict.refused = true;
        conflict.message = team + kBusy;
        return conflict;
    }
    // A download never takes wagers away with the game it replaces.
    const QVariant picks = Platform::Command(ActiveConnection())
                               .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Picks WHERE ScheduleID = ?"),
                                              QVariantList{other}, QStringLiteral("Add Schedule Game"));
    if (Conv::Val(Variant::Text(picks)) > 0) {
        conflict.refused = true;
        conflict.message = team + kBusy + QStringLiteral(" (that game has wagers)");
        return conflict;
    }
    conflict.removeID = other;
    return conflict;
}

void CWebSchedule::RunAddScheduleGame()
{
    FoundGame &game = m_game;
    // The cleaned names are written back into m_game, so a reader has to set both names again for
    // its next game.
    game.awayTeam = game.awayTeam.remove(QStringLiteral("(N)")).trimmed();
    game.homeTeam = game.homeTeam.remove(QStringLiteral("(N)")).trimmed();
    if (game.awayTeam.isEmpty() || game.homeTeam.isEmpty())
        return;
    const QString away = game.awayTeam;
    const QString home = game.homeTeam;
    const QString pair = away + QStringLiteral(" @ ") + home;

    if (Silent()) {
        ReportProgress(QStringLiteral("Found ") + pair);
    } else {
        frmStatus::Default().SetRecordText(pair);
        frmStatus::Default().Refresh();
    }
    // Queued events run here, before this game's lookups and writes, so the window can respond
    // during a long download.
    QCoreApplication::processEvents();

    QString awayName;
    QString homeName;
    qint32 awayID = m_translator->Translate(SportID(), away, awayName);
    if (awayID == 0) {
        AddError(pair + QStringLiteral(": Could not translate ") + away);
        return;
    }
    qint32 homeID = m_translator->Translate(SportID(), home, homeName);
    if (homeID == 0) {
        AddError(pair + QStringLiteral(": Could not translate ") + home);
        return;
    }
    // Comes after both plain translations, so a game with a team the book does not know leaves
    // nothing in m_teamsSeen.
    if (Sport() == SportType::MLB) {
        awayID = DoubleHeaderTeam(awayID, awayName);
        if (awayID == 0) {
            AddError(pair + QStringLiteral(": Could not translate ") + awayName);
            return;
        }
        homeID = DoubleHeaderTeam(homeID, homeName);
        if (homeID == 0) {
            AddError(pair + QStringLiteral(": Could not translate ") + homeName);
            return;
        }
    }
    // The IDs checked here may belong to "-DH2" teams, while the message keeps the name from the
    // web.
    for (const auto &[id, name] : {std::pair{awayID, away}, std::pair{homeID, home}}) {
        m_team->GetTeams(SportID(), id);
        if (!m_team->rstData().IsOpen() || m_team->rstData().IsEOF()) {
            AddError(pair + QStringLiteral(": Could not find ") + name);
            return;
        }
    }

    const QString day = GameDay().toString(QStringLiteral("MM/dd/yyyy"));
    if (m_schedule->TeamsAlreadyPlaying(SeasonID(), -99, homeID, awayID, day, m_weekID))
        return; // the game is on file
    // A busy team does not refuse the new game by itself. Lines on its game do so just below;
    // wagers, or more than one other game, do so in OtherGame.
    const bool awayBusy = m_schedule->TeamAlreadyScheduled(SeasonID(), -99, awayID, day, m_weekID);
    const bool homeBusy = m_schedule->TeamAlreadyScheduled(SeasonID(), -99, homeID, day, m_weekID);
    if (awayBusy && m_lines->LinesExist(SeasonID(), awayID, GameDay(), m_weekID)) {
        AddError(away + kBusy);
        return;
    }
    if (homeBusy && m_lines->LinesExist(SeasonID(), homeID, GameDay(), m_weekID)) {
        AddError(home + kBusy);
        return;
    }
    // Both teams are cleared before anything is deleted.
    QList<qint32> remove;
    for (const auto &[busy, id, name] : {std::tuple{awayBusy, awayID, away}, std::tuple{homeBusy, homeID, home}}) {
        if (!busy)
            continue;
        const Conflict conflict = OtherGame(id, name);
        if (conflict.refused) {
            AddError(conflict.message);
            return;
        }
        // One game may stand in the way of both teams; listing it once keeps Delete from being
        // called twice for it.
        if (!remove.contains(conflict.removeID))
            remove.append(conflict.removeID);
    }

    // The game that makes room goes only with the new one in its place.
    BookWrite transaction(ActiveConnection(), QStringLiteral("Add Schedule Game"), m_readMark);
    // Up to two games go, one for each team. A return before Commit, here or further down, leaves
    // the schedule as it was.
    for (const qint32 id : remove) {
        if (!m_schedules->Delete(id)) {
            AddError(pair + QStringLiteral(": Could not add game to schedule"));
            return;
        }
    }
    // Taking Item(1) as the new game counts on the Clear at the end of AddScheduleGame, which
    // empties the collection between games.
    if (!m_schedules->AddNew(SeasonID()) || m_schedules->Item(1) == nullptr) {
        AddError(pair + QStringLiteral(": Could not add game to schedule"));
        return;
    }
    CSchedule &added = *m_schedules->Item(1);
    if (!Week().isEmpty())
        setField(added, QStringLiteral("WeekID"), m_weekID);
    // An unknown time is stored as empty text, which GetGameTimeText later shows as "Time: TBD".
    const QString unknown = game.timeText.trimmed().toUpper();
    if (unknown == QLatin1String("TBA") || unknown == QLatin1String("TBD"))
        game.timeText.clear();
    // The saved date is the download's game date; m_game.dateText serves the GamesAdded line
    // alone.
    setField(added, QStringLiteral("GameDate"), day);
    setField(added, QStringLiteral("GameTime"), game.timeText.trimmed());
    setField(added, QStringLiteral("AwayTeamID"), awayID);
    setField(added, QStringLiteral("HomeTeamID"), homeID);
    setField(added, QStringLiteral("Web"), 1);
    if (!m_schedules->Save(false, 0)) {
        QString message = pair + QStringLiteral(": Could not add game to schedule");
        if (!m_schedules->Errors().isEmpty())
            message += QStringLiteral(" (") + m_schedules->Errors().join(QStringLiteral("; ")) + QStringLiteral(")");
        AddError(message);
        return;
    }
    transaction.Commit();
    // Listed after the commit, so a game named here has been written.
    AddGameAdded(awayName + QStringLiteral(" @ ") + homeName + QStringLiteral(" - ") + game.dateText
                 + QLatin1Char(' ') + GetGameTimeText(game.timeText));
}

// "19:05 ET" loses its "ET", is converted from Eastern time and comes out as "7:05 PM" on a
// computer in the Eastern zone. If the conversion gives nothing, the trimmed text is returned as
// it came.
QString CWebSchedule::GetGameTimeText(const QString &sTime)
{
    const QString time = sTime.trimmed();
    if (time.toUpper().endsWith(QLatin1String("ET"))) {
        QString bare = sTime;
        bare.remove(QStringLiteral("ET"));
        const QString converted = CCommon().ConvertTimeZone(GameDateText(), bare.trimmed(),
                                                            QStringLiteral("Eastern Standard Time"), QString());
        if (!converted.trimmed().isEmpty())
            return Conv::Format(converted, QStringLiteral("h:mm AMPM"));
    }
    if (time.isEmpty())
        return QStringLiteral("Time: TBD");
    return time;
}

} // namespace Corbalt
