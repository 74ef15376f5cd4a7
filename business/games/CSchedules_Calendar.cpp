/*
 * Answers calendar and status questions about games by querying the book directly, copies
 * first-half results into full games, and decides whether a date's games may be fetched or
 * imported. GetGameDates and GetGameInfo leave their rows in the shared m_rstData, replacing what
 * an earlier read put there; the other reads use a recordset of their own and return a plain
 * value. A database failure is added to m_errors and raised again under the name of the question,
 * except in the start check, where readGameStart turns it into a result that the two
 * GameInProgress forms treat differently. Copy1HScoresToFull is the one write here: it runs inside
 * a single BookWrite and relies on a snapshot from FirstHalvesShown taken while the collection
 * still holds what the board shows. AllowImport adds its own tests to those of DownloadFromWeb.
 */
#include "business/games/CSchedules.h"

#include "business/datacore/BookNames.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/datacore/WriteGuard.h"
#include "business/games/GameStart.h"
#include "business/games/SavedFields.h"
#include "business/games/ScheduleRows.h"
#include "business/reference/CSeason.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlText.h"

#include <functional>

// The schedule collection's calendar (game dates, weeks, the next game date), the status of a
// game (in progress, its start) and the download of a date's games; the collection itself is
// CSchedules.cpp.
namespace Corbalt {

using namespace Platform;

namespace {

using BookNames::kFirstHalfPattern;
using BookNames::kFuture;
using FieldValues::IdOf;
using ScheduleRows::DateOf;
using ScheduleRows::IsPseudoSeason;

} // namespace

bool CSchedules::GetGameDates(qint32 lSeasonID)
{
    if (lSeasonID == 0)
        return false;
    try {
        modCorbalt::NewRecordset(m_rstData, m_connection);
        // This branch returns before any Weeks flag is looked at, so the extra entry lists
        // GameDate rows even when some of the active seasons run by weeks.
        if (CSeason::IsPseudoSeason(lSeasonID)) {
            m_rstData.Open(QStringLiteral("SELECT DISTINCT S.GameDate FROM Schedule S "
                                          "INNER JOIN Season Sea ON Sea.SeasonID = S.SeasonID WHERE Sea.Active = ? "
                                          "ORDER BY S.GameDate NULLS FIRST"),
                           m_connection, QVariantList{1});
            return true;
        }
        CSeason season;
        season.SetActiveConnection(m_connection);
        season.GetSeasons(lSeasonID);
        // A season that is not found counts as one by dates. The two queries below give different
        // columns, Week with SortOrder or GameDate alone, so a reader of m_rstData has to know
        // which kind of season it asked about. The inner join to Week leaves out games without a
        // week, and DISTINCT works on the pair: ten games of one week give one row.
        const bool byWeeks = !season.rstData().IsEOF()
                             && Conv::Val(Variant::TrimmedText(season.rstData().Value(QStringLiteral("Weeks")))) == 1;
        if (byWeeks)
            m_rstData.Open(QStringLiteral("SELECT DISTINCT W.Week, W.SortOrder FROM Schedule S "
                                          "INNER JOIN Week W ON W.WeekID = S.WeekID WHERE S.SeasonID = ? "
                                          "ORDER BY W.SortOrder NULLS FIRST, W.Week NULLS FIRST"),
                           m_connection, QVariantList{lSeasonID});
        else
            m_rstData.Open(QStringLiteral("SELECT DISTINCT S.GameDate FROM Schedule S WHERE S.SeasonID = ? "
                                          "ORDER BY S.GameDate NULLS FIRST"),
                           m_connection, QVariantList{lSeasonID});
    } catch (const CorbaltError &e) {
        if (!e.Description().trimmed().isEmpty())
            m_errors.append(e.Description());
        // Drops the recordset opened above, so a caller that catches the error cannot go on
        // reading rows of a failed query.
        m_rstData = Platform::Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Game Dates"), e.Description());
    }
    return true;
}

// Folds each outcome into one of four values and lets no exception of the read out. On return
// sError is empty for Started and NotStarted and holds a text for Missing and Unreadable; both
// forms of GameInProgress build on that.
CSchedules::GameStart CSchedules::readGameStart(qint32 lScheduleID, QString &sError)
{
    sError.clear();
    try {
        const GameStartRule rule = GameStartRule::Read(m_connection);
        Recordset rst;
        rst.Open(QStringLiteral("SELECT Sch.GameDate, Sch.GameTime FROM Schedule Sch WHERE Sch.ScheduleID = ?"),
                 m_connection, QVariantList{lScheduleID});
        if (rst.IsEOF()) {
            sError = QStringLiteral("The game %1 was not found.").arg(lScheduleID);
            return GameStart::Missing;
        }
        return rule.Started(rst.Value(QStringLiteral("GameDate")), Variant::Text(rst.Value(QStringLiteral("GameTime"))))
                   ? GameStart::Started
                   : GameStart::NotStarted;
    } catch (const CorbaltError &e) {
        // A failure with a blank description gets a standard text, because a caller of the form
        // that does not raise recognises the failure by a text that is not empty.
        sError = e.Description().trimmed().isEmpty() ? QStringLiteral("The game's start could not be read.")
                                                     : e.Description();
    } catch (...) {
        sError = QStringLiteral("The game's start could not be read.");
    }
    return GameStart::Unreadable;
}

bool CSchedules::GameInProgress(qint32 lScheduleID)
{
    QString error;
    const GameStart start = readGameStart(lScheduleID, error);
    // Only an unreadable start raises. A missing game returns false here and its text is dropped,
    // so a caller that must tell a deleted game from one not yet begun needs the form with sError.
    if (start == GameStart::Unreadable)
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Game In Progress"), error);
    return start == GameStart::Started;
}

bool CSchedules::GameInProgress(qint32 lScheduleID, QString *sError)
{
    QString error;
    const bool started = readGameStart(lScheduleID, error) == GameStart::Started;
    // The pointer may be null, but then a false answer no longer shows whether the game has not
    // started, is missing or could not be read.
    if (sError)
        *sError = error;
    return started;
}

QString CSchedules::GetUpcomingGameDate(qint32 lSeasonID)
{
    if (lSeasonID == 0)
        return QString();
    try {
        const QDate today = Today();
        QString sql;
        QVariantList params;
        bool weeks = false;
        if (IsPseudoSeason(lSeasonID)) {
            sql = QStringLiteral("SELECT MIN(S.GameDate) AS GameDate FROM Schedule S "
                                 "LEFT JOIN Season Sea ON Sea.SeasonID = S.SeasonID "
                                 "WHERE Sea.Active = 1 AND S.GameDate >= ?");
            params = {today};
        } else {
            weeks = ReadSeason(lSeasonID).weeks;
            if (weeks) {
                // Orders the weeks by their earliest game still to come, then by name. With today
                // 12/15, a Week 3 with games on 12/14 and 12/16 counts from 12/16 and still comes
                // before a Week 4 that starts on 12/21. Only the first row is used.
                sql = QStringLiteral("SELECT W.Week, MIN(S.GameDate) AS GameDate FROM Schedule S "
                                     "INNER JOIN Week W ON W.WeekID = S.WeekID "
                                     "WHERE S.SeasonID = ? AND S.GameDate >= ? GROUP BY W.Week ORDER BY 2, 1");
            } else {
                sql = QStringLiteral("SELECT MIN(S.GameDate) AS GameDate FROM Schedule S "
                                     "WHERE S.SeasonID = ? AND S.GameDate >= ?");
            }
            params = {lSeasonID, today};
        }
        Recordset rst;
        rst.Open(sql, m_connection, params);
        // Only the query by weeks can come back without a row. MIN without GROUP BY gives one row
        // even when no game is left, with a null date, and that case is left to the validity test
        // below.
        if (rst.IsEOF())
            return QString();
        // Read by position because the first column is the week's name in one query and the date
        // in the other two.
        const QVariant first = rst.Field(0).Value();
        if (weeks)
            return Variant::TrimmedText(first);
        const QDate date = DateOf(first);
        return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Upcoming Game Date"), e.Description());
    }
}

QString CSchedules::GetWeekOfGameDate(qint32 lSeasonID, const QVariant &sGameDate)
{
    if (lSeasonID == 0 || Variant::TrimmedText(sGameDate).isEmpty())
        return QString();
    const QDate date = DateOf(sGameDate);
    if (!date.isValid())
        return QString();
    try {
        Recordset rst;
        // When games of the same date belong to different weeks, the one with the lowest key
        // decides. Games without a week drop out through the inner join, so an empty answer can
        // mean no game that day or none with a week.
        rst.Open(QStringLiteral("SELECT W.Week FROM Schedule Sch INNER JOIN Week W ON Sch.WeekID = W.WeekID "
                                "WHERE Sch.SeasonID = ? AND Sch.GameDate = ? ORDER BY Sch.ScheduleID"),
                 m_connection, QVariantList{lSeasonID, date});
        return rst.IsEOF() ? QString() : Variant::Text(rst.Value(QStringLiteral("Week")));
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Week Of Game Date"), e.Description());
    }
}

void CSchedules::GetGameInfo(qint32 lScheduleID, const QString &sBetType)
{
    // Leaves m_rstData untouched, so rows of an earlier read are still in it after a call with key
    // 0.
    if (lScheduleID == 0)
        return;
    try {
        modCorbalt::NewRecordset(m_rstData, m_connection);
        // For the futures bet type a game whose HomeTeamID matches no team still gives its row,
        // with a null Home Team. For other bet types the inner join drops such a game and
        // m_rstData ends up without a row.
        const QString homeJoin = sBetType == kFuture ? QStringLiteral("LEFT JOIN") : QStringLiteral("INNER JOIN");
        // The half scores come through left joins, so a game without stored periods still gives
        // its row with null half scores.
        m_rstData.Open(
            QStringLiteral("SELECT S.ScheduleID, S.SeasonID, S.GameDate, S.GameTime, S.AwayTeamID, S.HomeTeamID, "
                           "S.AwayScore, S.HomeScore, PS1.AwayScore AS AwayScorePeriod1, PS1.HomeScore AS HomeScorePeriod1, "
                           "PS2.AwayScore AS AwayScorePeriod2, PS2.HomeScore AS HomeScorePeriod2, S.Postponed, S.Odds, "
                           "S.PropWinner, S.WeekID, S.Web, S.IgnoreWeb, S.NotRegGame, A.Team AS \"Away Team\", "
                           "H.Team AS \"Home Team\", COALESCE(W.Week, '') AS Week FROM Schedule S ")
                + homeJoin
                + QStringLiteral(" Team H ON H.TeamID = S.HomeTeamID INNER JOIN Team A ON A.TeamID = S.AwayTeamID "
                                 "LEFT JOIN Week W ON W.WeekID = S.WeekID "
                                 "LEFT JOIN PeriodScore PS1 ON PS1.ScheduleID = S.ScheduleID AND COALESCE(PS1.Period, 0) = 1 "
                                 "LEFT JOIN PeriodScore PS2 ON PS2.ScheduleID = S.ScheduleID AND COALESCE(PS2.Period, 0) = 2 "
                                 "WHERE S.ScheduleID = ?"),
            m_connection, QVariantList{lScheduleID});
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Game Info"), e.Description());
    }
}

CSchedules::HalvesShown CSchedules::FirstHalvesShown()
{
    HalvesShown shown;
    for (auto &item : m_items) {
        CPeriodScores &scores = item->PeriodScores();
        CPeriodScore *half = scores.Period() == 1 ? scores.Item(QStringLiteral("1")) : nullptr;
        // A game not held with its first half gets no entry. The copy then has nothing of the
        // board to compare for it and relies on the half it reads inside its own write.
        if (!half)
            continue;
        std::vector<CField> fields;
        for (const auto &field : half->Fields()) {
            // Copied by value, so the snapshot outlives a save and a new read of the collection.
            // Take a score read as 7 and typed over as 10: its copy gets 10 as original value, and
            // after the board's own save stores 10 the comparison finds nothing moved. Keeping 7
            // would make that save look like a change from another computer.
            CField copy = *field;
            // A value typed on the board stands as its save writes it.
            if (SavedFields::Changed(*field))
                copy.SetOriginalValue(CPeriodScores::WrittenValue(*field));
            fields.push_back(copy);
        }
        shown.insert(static_cast<qint32>(item->Number(QStringLiteral("ScheduleID"))), fields);
    }
    return shown;
}

bool CSchedules::Copy1HScoresToFull(qint32 lSeasonID, const QString &sGameDate)
{
    return Copy1HScoresToFull(lSeasonID, QStringList{sGameDate}, FirstHalvesShown());
}

bool CSchedules::Copy1HScoresToFull(qint32 lSeasonID, const QStringList &gameDates, const HalvesShown &shown)
{
    QList<QDate> dates;
    for (const QString &text : gameDates) {
        // A text that gives no valid date is dropped without an error and the remaining dates are
        // still copied. The call returns false only when no date is left or the season is 0.
        const QDate date = GameDateOf(text);
        if (date.isValid())
            dates.append(date);
    }
    if (lSeasonID == 0 || dates.isEmpty())
        return false;
    const QString source = QStringLiteral("Copy 1H Scores To Full");
    try {
        // It writes the first halves this collection shows: under the mark of its read.
        BookWrite write(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kUpdateScoresRight);
        // The dates' games held first, as every write of a game's results does: a first half
        // saved on another computer meanwhile is committed before the reads below, or waits.
        QString onDates;
        QVariantList held{lSeasonID};
        // Builds one condition for all dates: two dates give "GameDate = ? OR GameDate = ?" with
        // the season and both dates as parameters, in that order. The parentheses put around it
        // below matter, since AND binds tighter than OR and the second date would otherwise hold
        // games of other seasons too.
        for (const QDate &date : std::as_const(dates)) {
            onDates += (onDates.isEmpty() ? QString() : QStringLiteral(" OR ")) + QStringLiteral("GameDate = ?");
            held.append(date);
        }
        BookWrite::Hold(m_connection, source,
                        QStringLiteral("SELECT ScheduleID FROM Schedule WHERE SeasonID = ? AND (") + onDates
                            + QStringLiteral(") ORDER BY ScheduleID"),
                        held);
        QStringList moved;
        QList<CPeriodScores *> written; // the held first halves this copy writes
        // A first-half game is matched to the full game of the same season and date whose away and
        // home team names are its own without the "(1H)" mark (blanks and case aside). Read inside
        // the write, with the full game's first half as stored now.
        const QString strip = QStringLiteral("lower(trim(CASE WHEN lower(%1) LIKE '(1h)%' THEN substr(%1, 5) ELSE %1 END))");
        // The expression above turns "(1H) Bears" into "bears": the mark is four characters, so
        // the name is taken from the fifth on, then trimmed and lowered. A name without the mark
        // is compared whole. Only the away team is tested for the first-half pattern, and the NOT
        // on the full game's away team keeps one first-half game from being matched to another.
        for (const QDate &date : std::as_const(dates)) {
            Recordset rst;
            rst.Open(QStringLiteral("SELECT F.ScheduleID AS FullID, H.AwayScore, H.HomeScore, H.Postponed, "
                                    "PS.PeriodScoreID, PS.AwayScore AS StoredAwayScore, PS.HomeScore AS StoredHomeScore, "
                                    "PS.Postponed AS StoredPostponed "
                                    "FROM Schedule H INNER JOIN Team HA ON HA.TeamID = H.AwayTeamID "
                                    "INNER JOIN Team HH ON HH.TeamID = H.HomeTeamID "
                                    "INNER JOIN Schedule F ON F.SeasonID = H.SeasonID AND F.GameDate = H.GameDate "
                                    "AND F.ScheduleID <> H.ScheduleID "
                                    "INNER JOIN Team FA ON FA.TeamID = F.AwayTeamID "
                                    "INNER JOIN Team FH ON FH.TeamID = F.HomeTeamID "
                                    "LEFT JOIN PeriodScore PS ON PS.ScheduleID = F.ScheduleID AND PS.Period = 1 "
                                    "WHERE H.SeasonID = ? AND H.GameDate = ? AND ")
                         + LikeNoCase(QStringLiteral("HA.Team")) + QStringLiteral(" AND NOT ")
                         + LikeNoCase(QStringLiteral("FA.Team"))
                         + QStringLiteral(" AND lower(trim(FA.Team)) = ") + strip.arg(QStringLiteral("HA.Team"))
                         + QStringLiteral(" AND lower(trim(FH.Team)) = ") + strip.arg(QStringLiteral("HH.Team"))
                         + QStringLiteral(" ORDER BY H.ScheduleID"),
                     m_connection, QVariantList{lSeasonID, date, kFirstHalfPattern, kFirstHalfPattern});
            for (; !rst.IsEOF(); rst.MoveNext()) {
                const QVariant away = rst.Value(QStringLiteral("AwayScore"));
                const QVariant home = rst.Value(QStringLiteral("HomeScore"));
                const int postponed = FlagValue(rst.Value(QStringLiteral("Postponed")));
                // A postponed first half without scores does go through, since the flag is a
                // result of its own.
                if (Variant::IsNull(away) && Variant::IsNull(home) && postponed == 0)
                    continue; // no first-half result yet: nothing to copy
                const qint32 full = IdOf(rst.Value(QStringLiteral("FullID")));
                const QVariant copied[] = {away, home, postponed};
                const char *const columns[] = {"AwayScore", "HomeScore", "Postponed"};
                // The full game's first half as the board showed it, when it did: a result another
                // computer stored since is not overwritten unseen.
                const auto halfShown = shown.constFind(full);
                // What moved of the half as the board showed it, given the half as stored.
                const auto movedFrom = [&](const std::function<QVariant(const QString &)> &storedOf) {
                    std::vector<SavedFields::Compared> row;
                    // Pairs each shown field with the value stored now and the value the copy
                    // would write. If the board showed 7, the book now has 14 and the copy brings
                    // 10, the field has moved. Without an entry for the game the row stays empty.
                    // The stored values come through a function because this comparison runs
                    // twice: on the row read here and again from within WriteResult.
                    if (halfShown != shown.constEnd()) {
                        for (int c = 0; c < 3; ++c) {
                            const QString column = QLatin1String(columns[c]);
                            for (const CField &field : *halfShown) {
                                if (field.Name().compare(column, Qt::CaseInsensitive) == 0)
                                    row.push_back({&field, storedOf(column), copied[c]});
                            }
                        }
                    }
                    return CPeriodScores::MovedText(row, 1);
                };
                const auto refuse = [&](const QStringList &fields) {
                    // The full game need not be among the held ones; its title is then read from
                    // the book.
                    CSchedule *held = Item(QString::number(full));
                    moved << SavedFields::Block(held ? TitleOf(*held) : SavedFields::GameTitle(m_connection, full), fields);
                };
                // Starts as false when the full game has no period 1 row, so that a row is written
                // for it. Scores are compared as trimmed text, which makes the number 7 and the
                // text "7" equal, and Postponed is compared as a flag.
                bool same = !Variant::IsNull(rst.Value(QStringLiteral("PeriodScoreID")));
                for (int c = 0; c < 3; ++c) {
                    const QVariant stored = rst.Value(QStringLiteral("Stored") + QLatin1String(columns[c]));
                    const bool equal = c == 2 ? FlagValue(stored) == copied[c].toInt()
                                              : Variant::TrimmedText(stored) == Variant::TrimmedText(copied[c]);
                    same = same && equal;
                }
                if (const QStringList fields =
                        movedFrom([&](const QString &column) { return rst.Value(QStringLiteral("Stored") + column); });
                    !fields.isEmpty()) {
                    // Notes the game and goes on with the next, so that one refusal names all the
                    // games that moved instead of just the first.
                    refuse(fields);
                    continue;
                }
                if (same)
                    continue; // the full game's first half already reads so
                // The write stands on the half as read above, so a half stored since by anyone is
                // refused, never overwritten.
                std::optional<CPeriodScores::StoredResult> read;
                // Stays empty when there is no period 1 row, which differs from a row whose scores
                // are null: the first tells WriteResult that nothing was stored at the read, the
                // second that a row with empty scores was.
                if (!Variant::IsNull(rst.Value(QStringLiteral("PeriodScoreID"))))
                    read = CPeriodScores::StoredResult{rst.Value(QStringLiteral("PeriodScoreID")),
                                                       rst.Value(QStringLiteral("StoredAwayScore")),
                                                       rst.Value(QStringLiteral("StoredHomeScore")),
                                                       rst.Value(QStringLiteral("StoredPostponed"))};
                if (const QStringList fields = CPeriodScores::WriteResult(
                        m_connection, source, full, 1, {away, home, postponed}, read, movedFrom,
                        QStringLiteral("the 1st half score was changed on another computer while this one copied it"));
                    !fields.isEmpty()) {
                    refuse(fields);
                    continue;
                }
                CSchedule *held = Item(QString::number(full));
                // A held game that shows another period, or none, has no first half on display
                // that the copy would make out of date.
                if (held && held->PeriodScores().Period() == 1)
                    written.append(&held->PeriodScores());
            }
        }
        // Checked once all dates are through. Halves already written in the loop are given up as
        // well, because the throw leaves before Commit.
        if (!moved.isEmpty())
            throw CorbaltError(kScoreMoved, source, SavedFields::GamesMovedText(moved));
        // The held halves are read again only after this. Done earlier, a failing commit would
        // leave them standing on scores the book does not have, and the next save would compare
        // with those.
        write.Commit();
        // The held first halves read as the copy left them: a later copy or save compares with it.
        for (CPeriodScores *scores : std::as_const(written))
            scores->ReadAgain();
        // Also true when no first-half game was matched or the full games already had the same
        // results.
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        // The guard's refusal keeps its number, as every write tells it.
        const bool kept = e.Number() == kScoreMoved || e.Number() == WriteGuard::kWriteRefused;
        throw CorbaltError(kept ? e.Number() : modCorbalt::kSaveFailed, source, e.Description());
    }
}

bool CSchedules::DownloadFromWeb(qint32 lSeasonID, const QDate &GameDate, bool IgnoreWebCheck)
{
    // Fetches nothing itself; the answer only tells whether a download makes sense. The tests run
    // in order: the season is the current one for its sport, the date is not past its end, and the
    // season has games marked Web.
    if (lSeasonID == 0)
        return false;
    try {
        Recordset rst;
        rst.Open(QStringLiteral("SELECT Spt.Sport, Sea.Year, Sea.Import, Sea.EndDate FROM Season Sea "
                                "INNER JOIN Sport Spt ON Spt.SportID = Sea.SportID WHERE Sea.SeasonID = ?"),
                 m_connection, QVariantList{lSeasonID});
        if (rst.IsEOF())
            return false;
        const QString sport = Variant::TrimmedText(rst.Value(QStringLiteral("Sport"))).toUpper();
        const int season = static_cast<int>(Conv::Val(Variant::Text(rst.Value(QStringLiteral("Year")))));
        const QDate today = Today();
        const int month = today.month();
        const int year = today.year();
        const auto inRange = [month](int from, int to) { return month >= from && month <= to; };
        // The season of the months that run into a new year is named by the year it began.
        const auto splitYear = [&](int lateFrom, int earlyTo) {
            // For a range from September to June, November 2026 asks for season 2026, and March
            // 2027 asks for 2026 as well, the year before. In July and August neither part
            // applies, so a season of any year passes.
            return (inRange(lateFrom, 12) && season != year) || (inRange(1, earlyTo) && season != year - 1);
        };
        // A sport not named below counts as current whatever its year. Names are compared whole,
        // after trimming and upper-casing, so a sport renamed in the book loses its year test.
        bool notCurrent = false;
        if (sport == QLatin1String("MLB BASEBALL") || sport == QLatin1String("WNBA BASKETBALL"))
            notCurrent = season != year;
        else if (sport == QLatin1String("NBA BASKETBALL") || sport == QLatin1String("NHL HOCKEY"))
            notCurrent = splitYear(9, 6);
        else if (sport == QLatin1String("NCAA BASKETBALL"))
            notCurrent = splitYear(10, 4);
        else if (sport == QLatin1String("NFL FOOTBALL") || sport == QLatin1String("NCAA FOOTBALL"))
            notCurrent = splitYear(8, 2);
        if (notCurrent)
            return false;

        const QDate endDate = DateOf(rst.Value(QStringLiteral("EndDate")));
        const bool import = Conv::Val(Variant::Text(rst.Value(QStringLiteral("Import")))) != 0;
        // A date after the season's end is refused only while Import is off. With an end of 02/10,
        // the date 02/12 fails with Import 0 and goes on with Import 1. A season without a valid
        // end date passes.
        if (endDate.isValid() && endDate < GameDate && !import)
            return false;
        // Skips only the count below; the tests of year and end date have already been applied.
        if (IgnoreWebCheck)
            return true;
        // Counts over the whole season, not the asked date: one game marked Web on another day is
        // enough.
        const QVariant count = Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ? AND Web = 1"), QVariantList{lSeasonID});
        return Conv::Val(Variant::Text(count)) > 0;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Download From Web"), e.Description());
    }
}

bool CSchedules::AllowImport(qint32 lSeasonID, const QDate &GameDate)
{
    if (lSeasonID == 0)
        return false;
    try {
        // Passes true because an import does not depend on games already marked Web; the tests of
        // year and end date still apply.
        if (!DownloadFromWeb(lSeasonID, GameDate, true))
            return false;
        Recordset rst;
        rst.Open(QStringLiteral("SELECT Import, StartDate, EndDate FROM Season WHERE SeasonID = ?"), m_connection,
                 QVariantList{lSeasonID});
        if (rst.IsEOF())
            return false;
        const QDate start = DateOf(rst.Value(QStringLiteral("StartDate")));
        const QDate end = DateOf(rst.Value(QStringLiteral("EndDate")));
        // Narrower than the test in DownloadFromWeb: both dates must be valid, and Import being on
        // does not extend the season. Both ends count, so with 09/01 to 02/10 the date 02/10 is
        // allowed and 02/11 is not.
        return start.isValid() && end.isValid() && start <= GameDate && GameDate <= end
            && Conv::Val(Variant::Text(rst.Value(QStringLiteral("Import")))) == 1;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Allow Import"), e.Description());
    }
}

} // namespace Corbalt
