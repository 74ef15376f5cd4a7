/*
 * Holds a set of games in step with the database: reads them by key, season, date or week,
 * validates and saves changes, and deletes games with the wagers that pick them. Reads fill
 * m_rstData; LoadRows turns its rows into CSchedule items keyed by ScheduleID, unless
 * bNoCollection stops at the recordset. Saves compare the values as read with those stored and
 * refuse when another computer moved them; m_readMark goes from the reads to the guards of the
 * writes. m_futureLines keeps futures lines as read for SaveFuturesOdds, and m_deleteAsked carries
 * a question's findings to the matching delete. Collection items are replaced or removed after the
 * commit.
 */
#include "business/games/CSchedules.h"

#include "business/datacore/BookNames.h"
#include "business/datacore/CAppConfig.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/WriteGuard.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CLineOdd.h"
#include "business/games/GameStart.h"
#include "business/games/SavedFields.h"
#include "business/games/ScheduleRows.h"
#include "business/reference/CSeason.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlText.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace Corbalt {

using namespace Platform;

namespace {

const FieldTypeRules kScheduleRules{false, true, true};
using BookNames::kFuture;
using BookNames::kFirstHalfPattern;
using ScheduleRows::DateOf;
using ScheduleRows::IsPseudoSeason;

// The flag columns a save writes as 0 when blank; other numbers are written as Null.
bool isScheduleFlagColumn(const QString &name)
{
    for (const char *flag : {"Web", "IgnoreWeb", "PropWinner", "Postponed", "NotRegGame"}) {
        if (name.compare(QLatin1String(flag), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

using FieldValues::IdOf;

// The games' keys bound as one value, read as the rows of G.column1.
BulkRows GameKeys(const Connection &connection, const QList<qint32> &scheduleIDs)
{
    // One INTEGER column, so each Add makes a whole row. A statement that embeds this source must
    // also bind its Parameters(), at the place where the source stands in the text.
    BulkRows games(connection.Dialect(), {QStringLiteral("INTEGER")});
    for (const qint32 id : scheduleIDs)
        games.Add(id);
    return games;
}

// What the clerk calls a column of a game, in a refusal.
QString gameCaption(const QString &column)
{
    // The keys must be lower case, because the lookup lowers the column name first. A column
    // without an entry is shown under its own name, so a new column still gives a readable
    // refusal.
    static const QHash<QString, QString> captions{
        {QStringLiteral("seasonid"), QStringLiteral("Season")},
        {QStringLiteral("weekid"), QStringLiteral("Week")},
        {QStringLiteral("gamedate"), QStringLiteral("Game date")},
        {QStringLiteral("gametime"), QStringLiteral("Game time")},
        {QStringLiteral("awayteamid"), QStringLiteral("Away team")},
        {QStringLiteral("hometeamid"), QStringLiteral("Home team")},
        {QStringLiteral("awayscore"), QStringLiteral("Full game away score")},
        {QStringLiteral("homescore"), QStringLiteral("Full game home score")},
        {QStringLiteral("postponed"), QStringLiteral("Postponed")},
        {QStringLiteral("odds"), QStringLiteral("Odds")},
        {QStringLiteral("propwinner"), QStringLiteral("Winner")},
        {QStringLiteral("web"), QStringLiteral("Added from the web")},
        {QStringLiteral("ignoreweb"), QStringLiteral("Ignore web")},
        {QStringLiteral("notreggame"), QStringLiteral("Not a regulation game")},
    };
    return captions.value(column.toLower(), column);
}

} // namespace

CSchedules::CSchedules(QObject *parent)
    : CCollectionEvents(parent)
{
}

// The date is asked for through the connection and not from this computer's clock, so that
// computers sharing a database work with the same day.
QDate CSchedules::Today() { return modCorbalt::GetServerDate(m_connection).date(); }

// Looks up the few facts of a season that decide how its games are listed and validated. Season 0,
// a pseudo season and a key without a Season row all come back as an untouched SeasonInfo instead
// of an error; found is set just for a row that exists.
CSchedules::SeasonInfo CSchedules::ReadSeason(qint32 lSeasonID)
{
    SeasonInfo info;
    if (lSeasonID == 0 || IsPseudoSeason(lSeasonID))
        return info;
    Recordset rst;
    // The LEFT JOIN keeps a season that has no bet style: it is still found, with its weeks flag,
    // and its style name comes out blank.
    rst.Open(QStringLiteral("SELECT S.Weeks, S.BetStyleID, B.BetStyle FROM Season S "
                            "LEFT JOIN BetStyle B ON B.BetStyleID = S.BetStyleID WHERE S.SeasonID = ?"),
             m_connection, QVariantList{lSeasonID});
    if (rst.IsEOF())
        return info;
    info.found = true;
    // A stored 1 means the season is played by weeks, and any other value counts as not.
    // GetSchedules picks its list statement by this flag, and ValidateSchedules passes it to each
    // game.
    info.weeks = Conv::Val(Variant::Text(rst.Value(QStringLiteral("Weeks")))) == 1;
    info.betStyleID = static_cast<qint16>(IdOf(rst.Value(QStringLiteral("BetStyleID"))));
    info.betStyle = Variant::TrimmedText(rst.Value(QStringLiteral("BetStyle")));
    return info;
}

// Takes the season from the first held game alone, so the code that relies on it expects a
// collection with games of one season. An empty collection gives a blank SeasonInfo without a
// query.
CSchedules::SeasonInfo CSchedules::GetSeasonInfo()
{
    try {
        if (m_items.Count() == 0)
            return {};
        // The collection counts its positions from 1, so an integer 1 is the first game, while the
        // text "1" would be a key.
        return ReadSeason(static_cast<qint32>(m_items.Item(1)->Number(QStringLiteral("SeasonID"))));
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), QStringLiteral("Get Season Info"), e.Description());
    }
}

// Tells whether a bet style's key is that of the futures style, which is found by its name and not
// by a fixed key. With several styles of that name the lowest BetStyleID counts.
bool CSchedules::FuturesBetStyle(qint16 iBetStyleID)
{
    // A season without a bet style has 0 here. Answering at once saves the query and keeps 0 from
    // matching a lookup that found no style.
    if (iBetStyleID == 0)
        return false;
    try {
        const QVariant id = Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT BetStyleID FROM BetStyle WHERE trim(BetStyle) = ? ORDER BY BetStyleID LIMIT 1"),
            QVariantList{kFuture}, QStringLiteral("Futures Bet Style"));
        return IdOf(id) == iBetStyleID;
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), QStringLiteral("Futures Bet Style"), e.Description());
    }
}

// Makes one item from the row m_rstData stands on and puts it in the collection. The sign of key
// decides its state: a stored game, such as 412, is held for editing, and a negative temporary
// key, such as -99, marks a game still to be added. Key 0 is ignored. The caller must have placed
// the recordset on the right row.
void CSchedules::LoadScheduleItem(qint32 key, qint32 lSeasonID, qint16 iPeriod, PeriodRows *periodRows)
{
    if (key == 0)
        return;
    auto item = std::make_shared<CSchedule>();
    LoadFields(item->Fields(), m_rstData, kScheduleRules, QStringLiteral("ScheduleID"), key);
    // A read of one game without its season keeps the game's own season (never 0).
    if (CField *season = item->Fields().Item(QStringLiteral("SeasonID")); season && lSeasonID != 0)
        season->SetValue(lSeasonID);
    item->SetActiveConnection(m_connection);
    if (key >= 0) {
        item->SetState(kEditInProgress);
    } else {
        // The add state is what makes Save write the game even when no field was typed into, and
        // what makes WriteGame insert a row instead of looking one up.
        item->SetState(kEditAdd);
        if (CField *web = item->Fields().Item(QStringLiteral("Web")))
            web->SetValue(QStringLiteral("0"));
    }
    if (iPeriod > 0) {
        CPeriodScores &scores = item->PeriodScores();
        scores.SetActiveConnection(m_connection);
        scores.SetScheduleID(static_cast<qint32>(item->Number(QStringLiteral("ScheduleID"))));
        scores.SetSeasonID(lSeasonID);
        scores.SetPeriod(iPeriod);
        // Without rows read in advance the scores are fetched by a query for this game. With them,
        // the shared recordset is moved to the game's first row and read from there. A game
        // missing from firstRow has no scores loaded.
        if (!periodRows) {
            scores.GetPeriodScores(false);
        } else if (const auto first = periodRows->firstRow.constFind(scores.ScheduleID()); first != periodRows->firstRow.cend()) {
            periodRows->rows.SetAbsolutePosition(*first);
            scores.LoadFrom(periodRows->rows, m_readMark);
        }
    }
    const QString itemKey = QString::number(key);
    // Whatever is held under this key goes first, so that reading a game again replaces it instead
    // of adding the same key twice. Pointers to the former item from Item() must not be used after
    // this.
    m_items.Remove(itemKey);
    m_items.Add(item, itemKey);
}

// Turns the rows of m_rstData, from the current one to the last, into items. It expects the cursor
// on the first row and leaves it there again, so that a caller can go on using the recordset.
void CSchedules::LoadRows(qint32 lSeasonID, qint16 iPeriod, PeriodRows *periodRows)
{
    if (m_rstData.IsEOF())
        return;
    if (periodRows) {
        Recordset &rows = periodRows->rows;
        // The rows come ordered by game: each game's begin where the scan meets it first.
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
            const qint32 game = IdOf(rows.Value(QStringLiteral("ScheduleID")));
            // Just the first position of a game is kept. Rows for games 12, 12, 15 give 12 the
            // first row and 15 the third; LoadFrom starts at that position.
            if (!periodRows->firstRow.contains(game))
                periodRows->firstRow.insert(game, rows.AbsolutePosition());
        }
    }
    qint16 nextTemporary = -99;
    while (!m_rstData.IsEOF()) {
        const qint32 stored = IdOf(m_rstData.Field(0).Value());
        // A row without a key gets a temporary one that counts down: the first such row becomes
        // -99 and the next -100. Stored keys leave the counter alone.
        LoadScheduleItem(stored != 0 ? stored : nextTemporary--, lSeasonID, iPeriod, periodRows);
        m_rstData.MoveNext();
    }
    m_rstData.MoveFirst();
}

// Reads one game when lScheduleID is given, otherwise the whole list of the season. With both keys
// 0 nothing is read and the answer is false. It adds to the held games and does not clear the
// collection, which lets Save use it to bring back single games.
bool CSchedules::GetSchedules(qint32 lSeasonID, qint32 lScheduleID, bool bNoCollection, qint16 iPeriod)
{
    if (lSeasonID == 0 && lScheduleID == 0)
        return false;
    try {
        // A list read alone (a screen's grid) is what a delete from it stands on.
        const bool onlyThisGame = !bNoCollection && lScheduleID != 0 && m_items.Count() == 1
            && m_items.FindItem(QString::number(lScheduleID)) != nullptr;
        // The flag is true when no game of an earlier read would stay beside this one: the
        // collection is empty, or the one item in it is the very game being read again.
        m_readMark.Read(m_connection, m_items.Count() == 0 || onlyThisGame);
        const SeasonInfo season = ReadSeason(lSeasonID);
        modCorbalt::NewRecordset(m_rstData, m_connection);
        QString sql;
        QVariantList params;
        // A day's games by their away team, in the book's one order of names.
        const QString teamOrder =
            m_connection.Dialect().NameOrder(QStringLiteral("A.Team")) + QStringLiteral(", S.ScheduleID");
        // A game's key wins over the season's layout. This statement gives the plain table columns
        // under their own names, as WriteGame looks them up, and no team names, so TitleOf has to
        // ask the database for the title of a game read this way.
        if (lScheduleID != 0) {
            sql = QStringLiteral("SELECT S.ScheduleID, S.SeasonID, S.WeekID, S.GameDate, S.GameTime, S.AwayTeamID, "
                                 "S.HomeTeamID, S.AwayScore, S.HomeScore, S.Postponed, S.Odds, S.PropWinner, S.Web, "
                                 "S.IgnoreWeb, S.NotRegGame FROM Schedule S WHERE S.ScheduleID = ?");
            params = {lScheduleID};
        } else if (FuturesBetStyle(season.betStyleID)) {
            // A proposition has its one entrant in AwayTeamID, so the join is on that team alone.
            // Joining the home team as well would drop propositions that have none.
            sql = QStringLiteral("SELECT S.ScheduleID, S.GameDate AS \"Game Date\", S.GameTime AS \"Game Time\", "
                                 "A.Team AS \"Team\", S.Odds, S.Web, S.IgnoreWeb, S.NotRegGame "
                                 "FROM Schedule S INNER JOIN Team A ON A.TeamID = S.AwayTeamID "
                                 "WHERE S.SeasonID = ? ORDER BY S.GameDate NULLS FIRST, ")
                + teamOrder;
            params = {lSeasonID};
        } else if (season.weeks) {
            // The INNER JOIN on Week leaves out games without a week, and W.SortOrder puts the
            // weeks in their own order and not in that of their names.
            sql = QStringLiteral("SELECT S.ScheduleID, W.Week, S.GameDate AS \"Game Date\", A.Team AS \"Away Team\", "
                                 "H.Team AS \"Home Team\", S.Web, S.IgnoreWeb, S.NotRegGame FROM Schedule S "
                                 "INNER JOIN Team H ON H.TeamID = S.HomeTeamID "
                                 "INNER JOIN Team A ON A.TeamID = S.AwayTeamID "
                                 "INNER JOIN Week W ON W.WeekID = S.WeekID WHERE S.SeasonID = ? "
                                 "ORDER BY W.SortOrder NULLS FIRST, S.GameDate NULLS FIRST, S.GameTime NULLS FIRST, ")
                + teamOrder;
            params = {lSeasonID};
        } else {
            sql = QStringLiteral("SELECT S.ScheduleID, S.GameDate AS \"Game Date\", S.GameTime AS \"Game Time\", "
                                 "A.Team AS \"Away Team\", H.Team AS \"Home Team\", S.Web, S.IgnoreWeb, S.NotRegGame "
                                 "FROM Schedule S INNER JOIN Team H ON H.TeamID = S.HomeTeamID "
                                 "INNER JOIN Team A ON A.TeamID = S.AwayTeamID WHERE S.SeasonID = ? "
                                 "ORDER BY S.GameDate NULLS FIRST, S.GameTime NULLS FIRST, ")
                + teamOrder;
            params = {lSeasonID};
        }
        m_rstData.Open(sql, m_connection, params);
        // The caller wants just the recordset, for a grid for instance. The held games and
        // m_futureLines stay as they were.
        if (bNoCollection)
            return true;
        // Dropped before the rows are loaded, so that a game deleted meanwhile, for which the
        // query gives no row, does not stay in the collection as if it still existed.
        if (lScheduleID > 0)
            m_items.Remove(QString::number(lScheduleID));
        // A game read by its key alone may be a proposition: its line is read with it.
        if ((lScheduleID != 0 && lSeasonID == 0) || FuturesBetStyle(season.betStyleID))
            ReadFutureLines();
        LoadRows(lSeasonID, iPeriod);
        return true;
    } catch (const CorbaltError &e) {
        // The half-read recordset is replaced by an empty one, so nobody goes on with rows of a
        // failed read. The description is kept, while the error number becomes the general one for
        // reads.
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Schedules"), e.Description());
    }
}

// Reads the games of one date, or of one week when sDateWeek begins with "week" in any case, and
// replaces the whole collection with them. iPeriod chooses the period whose scores are loaded and,
// when sorting by rotation, whose line gives the number. Season 0 reads nothing and returns false.
bool CSchedules::GetScheduleForDate(qint32 lSeasonID, const QString &sDateWeek, bool bNoCollection, qint16 iPeriod,
                                    bool bSortByRot, bool bInclude1HGames)
{
    if (lSeasonID == 0)
        return false;
    try {
        // A read of a date or week replaces every held game, and a write of them (the web
        // schedule's delete of a game in the way) stands on it.
        m_readMark.WholeRead(m_connection);
        const SeasonInfo season = ReadSeason(lSeasonID);
        modCorbalt::NewRecordset(m_rstData, m_connection);
        const QString rotation = RotationOrderOf(QStringLiteral("L.RotAway")) + QStringLiteral(", ");
        QString sql;
        QVariantList params;
        std::optional<PeriodRows> periodRows;
        bool byGameTime = false;
        if (FuturesBetStyle(season.betStyleID)) {
            sql = QStringLiteral("SELECT S.ScheduleID, S.SeasonID, S.GameDate, S.GameTime, S.AwayTeamID AS EntityID, "
                                 "A.Team AS Entity, S.Odds, S.PropWinner, S.AwayTeamID, S.HomeTeamID, S.AwayScore, "
                                 "S.HomeScore, S.Postponed, S.WeekID, S.Web, S.IgnoreWeb, S.NotRegGame "
                                 "FROM Schedule S INNER JOIN Team A ON A.TeamID = S.AwayTeamID");
            // A LEFT JOIN, so that a proposition without a line still appears when the list is
            // sorted by rotation number.
            if (bSortByRot) {
                // The full-game line only, so each proposition comes once.
                sql += QStringLiteral(" LEFT JOIN LinesOdds L ON L.ScheduleID = S.ScheduleID AND COALESCE(L.Period, 0) = 0");
            }
            sql += QStringLiteral(" WHERE S.SeasonID = ? AND S.GameDate = ? ORDER BY ");
            params = {lSeasonID, GameDateOf(sDateWeek)};
            sql += (bSortByRot ? rotation : QString()) + QStringLiteral("A.Team, S.ScheduleID");
        } else {
            // "Week 3" takes the week branch, where the whole trimmed text is compared with the
            // week's name regardless of case. Other text is turned into a date by GameDateOf.
            const bool week = sDateWeek.left(4).trimmed().toUpper() == QLatin1String("WEEK");
            sql = QStringLiteral("SELECT S.ScheduleID, S.SeasonID, S.GameDate, S.GameTime, S.AwayTeamID, S.HomeTeamID, "
                                 "S.AwayScore, S.HomeScore, S.Postponed, S.Odds, S.PropWinner, S.WeekID, S.Web, "
                                 "S.IgnoreWeb, S.NotRegGame, A.Team AS \"Away Team\", H.Team AS \"Home Team\"");
            if (week)
                sql += QStringLiteral(", W.Week AS Week");
            // The games' joins and condition serve their period scores' statement too.
            QString joins = QStringLiteral("INNER JOIN Team H ON H.TeamID = S.HomeTeamID "
                                           "INNER JOIN Team A ON A.TeamID = S.AwayTeamID");
            if (week)
                joins += QStringLiteral(" INNER JOIN Week W ON W.WeekID = S.WeekID");
            QString condition = QStringLiteral("S.SeasonID = ?");
            QVariantList conditionParams{lSeasonID};
            // Away teams whose name fits the first-half pattern are left out unless asked for. The
            // placeholder and its value are added together here and below, because the values are
            // bound by position.
            if (!bInclude1HGames) {
                condition += QStringLiteral(" AND NOT ") + LikeNoCase(QStringLiteral("A.Team"));
                conditionParams.append(kFirstHalfPattern);
            }
            if (week) {
                condition += QStringLiteral(" AND lower(W.Week) = lower(?)");
                conditionParams.append(sDateWeek.trimmed());
            } else {
                condition += QStringLiteral(" AND S.GameDate = ?");
                conditionParams.append(GameDateOf(sDateWeek));
            }
            if (bSortByRot)
                sql += QStringLiteral(", L.RotAway"); // the rotation number the games are grouped by
            sql += QStringLiteral(" FROM Schedule S ") + joins;
            if (bSortByRot) {
                // This placeholder stands in the join, ahead of those in the WHERE clause, so the
                // period has to enter params before conditionParams. For period 0 the COALESCE
                // also matches lines stored with a Null period.
                sql += QStringLiteral(" LEFT JOIN LinesOdds L ON L.ScheduleID = S.ScheduleID AND COALESCE(L.Period, 0) = ?");
                params.append(int(iPeriod));
            }
            sql += QStringLiteral(" WHERE ") + condition;
            params.append(conditionParams);
            // The game time sorts by its time of day, which its text does not give in SQL: it is
            // put in after the read (OrderByGameTime).
            byGameTime = true;
            sql += QStringLiteral(" ORDER BY ") + (bSortByRot ? rotation : QString())
                + QStringLiteral("S.GameDate NULLS FIRST, A.Team, S.ScheduleID");
            // One query brings the period scores of all the listed games, where LoadScheduleItem
            // would otherwise run one for each. It uses the same joins and condition as the games,
            // so the two must stay alike. The futures branch does not fill periodRows, and its
            // items read their scores singly.
            if (iPeriod > 0 && !bNoCollection) {
                periodRows.emplace();
                periodRows->rows.Open(CPeriodScores::ManyGamesSql(joins, condition), m_connection,
                                      QVariantList{int(iPeriod), int(iPeriod)} + conditionParams);
            }
        }
        m_rstData.Open(sql, m_connection, params);
        // Must happen before the rows are loaded, since the items enter the collection in the
        // order of the recordset.
        if (byGameTime)
            ArrangeBoardByGameTime(m_rstData, bSortByRot);
        if (bNoCollection)
            return true;
        // Cleared after the queries above have succeeded, so a failure in them leaves the games
        // held before. The remembered lines belong to those games and go with them.
        m_items.Clear();
        m_futureLines.clear();
        if (FuturesBetStyle(season.betStyleID))
            ReadFutureLines();
        LoadRows(lSeasonID, iPeriod, periodRows ? &*periodRows : nullptr);
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Schedule For Date"), e.Description());
    }
}

// Puts a blank game of the season into the collection, in the add state; nothing is stored until
// Save. A missing season is an error and not a quiet false, which is left to a listener that
// cancels through BeforeRecordAdd.
bool CSchedules::AddNew(qint32 lSeasonID)
{
    const QString source = QStringLiteral("Add New Schedule Item");
    if (lSeasonID == 0) {
        const QString message = QStringLiteral("A season is required.");
        m_errors.append(message);
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kAddFailed + 4, source, message);
    }
    short cancel = 0;
    Q_EMIT BeforeRecordAdd(cancel);
    if (cancel != 0)
        return false;
    try {
        qint32 key = -99;
        for (const auto &item : m_items) {
            if (item->State() != kEditAdd)
                continue;
            const qint32 held = static_cast<qint32>(item->Number(QStringLiteral("ScheduleID")));
            if (held < 0 && held < key)
                key = held - 1;
        }
        m_readMark.Read(m_connection, m_items.Count() == 0);
        modCorbalt::NewRecordset(m_rstData, m_connection);
        // The empty recordset over the table supplies a blank row with the table's columns.
        // WriteGame depends on this, as it refuses a new game that lacks one of them.
        m_rstData.OpenEmpty(QStringLiteral("Schedule"), m_connection);
        m_rstData.AddNew();
        LoadScheduleItem(key, lSeasonID, 0);
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kAddFailed, source, e.Description());
    }
}

bool CSchedules::Clear()
{
    m_items.Clear();
    return false;
}

// Returns null when nothing is held under the index. The collection owns the item, so the pointer
// is good just until the game is removed, read again or cleared. An integer index is a position,
// and text is a key, which is why the callers here pass QString::number.
CSchedule *CSchedules::Item(const QVariant &vIndex)
{
    auto *item = m_items.FindItem(vIndex);
    return item ? item->get() : nullptr;
}

// Looks for the first difference between a field's present and original value, and announces it
// with RecordChanged. The signal goes out at each call that finds a change, not just at the first.
bool CSchedules::DataChanged()
{
    bool changed = false;
    for (auto &item : m_items) {
        for (const auto &field : item->Fields()) {
            if (field->Name().compare(QLatin1String("ScheduleID"), Qt::CaseInsensitive) == 0)
                continue;
            const QString now = Variant::TrimmedText(field->Value());
            const QString was = Variant::TrimmedText(field->OriginalValue());
            const bool numeric = field->DataType() == VarType::Integer || field->DataType() == VarType::Double;
            // Numbers are compared by value, so 7 and 7.0 are no change, while text and dates are
            // compared as trimmed text.
            if (numeric ? Conv::Val(now) != Conv::Val(was) : now != was) {
                changed = true;
                break;
            }
        }
        // Period scores count just when a period was loaded for the item; with period 0 there are
        // none to compare.
        if (!changed && item->PeriodScores().Period() >= 1 && item->PeriodScores().DataChanged())
            changed = true;
        if (changed)
            break;
    }
    if (changed)
        Q_EMIT RecordChanged();
    return changed;
}

// Checks the held games together and returns whether they may be saved. The errors of earlier
// calls are cleared first. A warning does not make the result false: a cancelled one is passed on
// through m_warningCancelled, which Save has to look at separately.
bool CSchedules::ValidateSchedules(bool bScoresOnly)
{
    m_errors.clear();
    if (m_items.Count() == 0) {
        m_errors.append(QStringLiteral("Nothing to save."));
        Q_EMIT RecordInvalid();
        return false;
    }
    const SeasonInfo season = GetSeasonInfo();
    const bool future = season.betStyle == kFuture;
    bool valid = true;
    bool warnings = false;
    bool postponed = false;
    qint16 winners = 0;
    for (auto &item : m_items) {
        // ValidateData stands before the && on purpose: put the other way round, the first invalid
        // game would keep those after it from being checked, and their errors would not show.
        valid = item->ValidateData(season.weeks, season.betStyle, bScoresOnly) && valid;
        warnings = warnings || !item->Warnings().isEmpty();
        if (item->Number(QStringLiteral("PropWinner")) == 1)
            ++winners;
        if (future && bScoresOnly && item->Number(QStringLiteral("Postponed")) == 1)
            postponed = true;
    }
    // The results of a proposition name exactly one winner, unless it was postponed.
    if (future && bScoresOnly && !postponed && winners != 1) {
        m_errors.append(winners == 0 ? QStringLiteral("1 winner must be selected. You selected none.")
                                     : QStringLiteral("1 winner must be selected. You selected %1.").arg(winners));
        valid = false;
    }
    if (!valid) {
        Q_EMIT RecordInvalid();
    } else if (warnings) {
        // The question about warnings is asked just when there are no errors, as an invalid set
        // will not be saved anyway.
        short cancel = 0;
        Q_EMIT Warning(cancel);
        if (cancel == 1)
            m_warningCancelled = true;
    }
    return valid;
}

// Names a game for a refusal, as "Away @ Home, MM/dd/yyyy", or with the entrant's name for a
// proposition. The names come from the columns of the list read; an item read without them has its
// title looked up by key.
QString CSchedules::TitleOf(const CSchedule &item)
{
    const QString entity = item.Text(QStringLiteral("Entity"));
    const QString away = item.Text(QStringLiteral("Away Team"));
    const QString home = item.Text(QStringLiteral("Home Team"));
    if (entity.isEmpty() && away.isEmpty() && home.isEmpty())
        return SavedFields::GameTitle(m_connection, static_cast<qint32>(item.Number(QStringLiteral("ScheduleID"))));
    const QString teams = entity.isEmpty() ? away + QStringLiteral(" @ ") + home : entity;
    const CField *date = item.Fields().Item(QStringLiteral("GameDate"));
    // The date as read, not as typed: a clerk who is just moving the game still knows it by its
    // former day.
    const QDate day = date ? SavedFields::DayOf(date->OriginalValue()) : QDate();
    return day.isValid() ? teams + QStringLiteral(", ") + day.toString(QStringLiteral("MM/dd/yyyy")) : teams;
}

// Turns a stored value into what the clerk sees: the name for a team or week key, and flag columns
// shown as flags. A key whose name is not found is shown as it is, so the refusal never ends up
// with a blank in its place.
QString CSchedules::ShownValue(const QString &column, const QVariant &value)
{
    const auto named = [this, &value](const QString &sql) {
        if (Variant::IsNull(value) || Variant::TrimmedText(value).isEmpty())
            return SavedFields::Shown(value);
        const QString name = Variant::TrimmedText(Command(m_connection).ExecuteScalar(sql, QVariantList{value}));
        return name.isEmpty() ? SavedFields::Shown(value) : name;
    };
    if (column.compare(QLatin1String("AwayTeamID"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("HomeTeamID"), Qt::CaseInsensitive) == 0)
        return named(QStringLiteral("SELECT Team FROM Team WHERE TeamID = ?"));
    if (column.compare(QLatin1String("WeekID"), Qt::CaseInsensitive) == 0)
        return named(QStringLiteral("SELECT Week FROM Week WHERE WeekID = ?"));
    return SavedFields::Shown(value, isScheduleFlagColumn(column));
}

// Writes one game and returns its stored key and season. When another computer changed it, nothing
// is written, the reason is added to moved and the result has key 0, which Save takes as "skip
// this one". It has to run inside the BookWrite of Save, which later turns a filled moved into a
// refusal.
CSchedules::WrittenGame CSchedules::WriteGame(CSchedule &item, QStringList &moved)
{
    const QString source = QStringLiteral("Save Schedule");
    const bool isNew = item.State() == kEditAdd;
    const qint32 key = static_cast<qint32>(item.Number(QStringLiteral("ScheduleID")));
    const QString title = TitleOf(item);
    // The value a column gets from its field; none for the kinds a save never writes.
    const auto valueOf = [&source](const QString &name, const CField &field) -> std::optional<QVariant> {
        switch (field.DataType()) {
        case VarType::Integer:
        case VarType::Double: {
            // A blank number is stored as 0 in a flag column and as Null elsewhere, so an empty
            // score stays different from a score of 0. Text that cannot become a number stops the
            // whole save.
            const auto value = FieldWriteValue(field, isScheduleFlagColumn(name) ? QVariant(0) : Variant::Null());
            if (!value)
                throw CorbaltError(kValueNotAccepted, source, FieldValueError(field));
            return value;
        }
        case VarType::Date: {
            const QString text = Variant::TrimmedText(field.Value());
            return text.isEmpty() ? Variant::Null() : QVariant(GameDateOf(text));
        }
        case VarType::String:
            return field.Value();
        default:
            return std::nullopt;
        }
    };
    const QString select = QStringLiteral("SELECT * FROM Schedule WHERE ScheduleID = ?");
    // What moved of the facts this save writes (a result as a whole), as the refusal names it.
    const auto movedFields = [&](const Recordset &stored) {
        std::vector<SavedFields::Compared> row;
        for (const Field &column : stored.Fields()) {
            const QString name = column.Name();
            const CField *field = item.Fields().Item(name);
            if (!field || name.compare(QLatin1String("ScheduleID"), Qt::CaseInsensitive) == 0)
                continue;
            // The third part is the value this save would write, or none when the field was left
            // alone. MovedByUnit weighs it against the stored value and the one read.
            row.push_back({field, column.Value(),
                           SavedFields::Changed(*field) ? valueOf(name, *field) : std::nullopt});
        }
        return MovedText(row);
    };

    Recordset rst;
    if (isNew) {
        rst.OpenEmpty(QStringLiteral("Schedule"), m_connection);
        rst.AddNew();
    } else {
        // The row is held from this read on, so the comparison below still describes it when the
        // write follows.
        SavedFields::ReadHeld(rst, m_connection, source, select, QVariantList{key});
        if (rst.IsEOF()) {
            moved << SavedFields::Block(title, {QStringLiteral("the game is no longer in the schedule; another computer "
                                                               "removed it")});
            return {};
        }
        if (const QStringList found = movedFields(rst); !found.isEmpty()) {
            moved << SavedFields::Block(title, found);
            return {};
        }
    }
    WrittenGame written;
    // A new game counts as having its odds written even when they are blank. SaveFuturesOdds then
    // decides, and makes no line from blank odds.
    written.odds = isNew;
    for (const Field &column : rst.Fields()) {
        const QString name = column.Name();
        if (name.compare(QLatin1String("ScheduleID"), Qt::CaseInsensitive) == 0)
            continue;
        const CField *field = item.Fields().Item(name);
        if (!field) {
            // For a new game a missing column would be stored without anybody having seen it, so
            // the save stops. An existing game may be read with fewer columns, as the lists are.
            if (isNew)
                throw CorbaltError(kItemNotFound, source, QStringLiteral("The game was not read with its column %1.").arg(name));
            continue; // not read, so not changed: what is stored stays
        }
        // A field this screen did not change is not written: another computer's value stays.
        if (!isNew && !SavedFields::Changed(*field))
            continue;
        if (const std::optional<QVariant> value = valueOf(name, *field)) {
            column.SetValue(*value);
            if (name.compare(QLatin1String("Odds"), Qt::CaseInsensitive) == 0)
                written.odds = true;
        }
    }
    // No unique key among games: a new one needs no savepoint of its own.
    if (SavedFields::WriteRow(rst, m_connection, false) == SavedFields::RowWrite::Moved) {
        // Written on another computer between the read above and this write.
        Recordset now;
        now.Open(select, m_connection, QVariantList{key});
        QStringList found = now.IsEOF() ? QStringList{QStringLiteral("the game is no longer in the schedule; another "
                                                                     "computer removed it")}
                                        : movedFields(now);
        // The row was refused, yet none of the compared fields differs, for instance because the
        // change was in a column this item does not hold. A general sentence then keeps the
        // refusal from being empty.
        if (found.isEmpty())
            found << QStringLiteral("it was changed on another computer while this one saved it");
        moved << SavedFields::Block(title, found);
        return {};
    }
    // Read from the recordset after the write, because a new game still has its temporary key in
    // the item, such as -99, while the row now has its stored one.
    written.key = IdOf(rst.Value(QStringLiteral("ScheduleID")));
    written.seasonID = IdOf(rst.Value(QStringLiteral("SeasonID")));
    return written;
}

// Makes a sentence for each moved field, with the caption, the value now stored and the value as
// read. Fields listed in ResultUnits are judged together, so a result is treated as a whole. An
// empty list means the save may go on.
QStringList CSchedules::MovedText(const std::vector<SavedFields::Compared> &row)
{
    QStringList found;
    for (const SavedFields::Compared *moved : SavedFields::MovedByUnit(row, SavedFields::ResultUnits())) {
        const QString name = moved->field->Name();
        found << SavedFields::MovedText(gameCaption(name), ShownValue(name, moved->stored),
                                        ShownValue(name, moved->field->OriginalValue()));
    }
    return found;
}

// Compares the held games that this save does not write. Games with a temporary key are passed
// over, as there is no stored row to compare them with.
QStringList CSchedules::MovedResultsOf(const QList<CSchedule *> &typed)
{
    QList<qint32> keys;
    for (auto &item : m_items) {
        const qint32 key = static_cast<qint32>(item->Number(QStringLiteral("ScheduleID")));
        if (key > 0 && !typed.contains(item.get()))
            keys.append(key);
    }
    if (keys.isEmpty())
        return {};
    const BulkRows games = GameKeys(m_connection, keys);
    Recordset stored;
    // One statement holds and reads these games, in the order of their keys. A game that was
    // deleted meanwhile gives no row and so no block here.
    SavedFields::ReadHeld(stored, m_connection, QStringLiteral("Save Schedule"),
                          QStringLiteral("SELECT S.* FROM Schedule S WHERE S.ScheduleID IN (SELECT G.column1 FROM %1) "
                                         "ORDER BY S.ScheduleID")
                              .arg(games.Source(QStringLiteral("G"))),
                          games.Parameters());
    QStringList blocks;
    for (; !stored.IsEOF(); stored.MoveNext()) {
        CSchedule *item = Item(QString::number(IdOf(stored.Value(QStringLiteral("ScheduleID")))));
        if (!item)
            continue;
        // Each result column as read is what the save stands on, as if it wrote it again.
        std::vector<SavedFields::Compared> row;
        for (const QStringList &unit : SavedFields::ResultUnits()) {
            for (const QString &name : unit) {
                if (const CField *field = item->Fields().Item(name))
                    row.push_back({field, stored.Value(name), field->OriginalValue()});
            }
        }
        if (const QStringList found = MovedText(row); !found.isEmpty())
            blocks << SavedFields::Block(TitleOf(*item), found);
    }
    return blocks;
}

// Saves in this order: the guard against a restore, the listeners' consent, validation, one
// transaction for the changed games, and a fresh read of what was written. With iPeriod 1 or more
// it writes period scores and no games. False means refused or cancelled before writing; a failure
// inside the transaction throws.
bool CSchedules::Save(bool bScoresOnly, qint16 iPeriod)
{
    // A screen read before a restore hears of the restore before any rule or question of the save.
    WriteGuard::RefuseIfRestored(m_connection, QStringLiteral("Save Schedule"), m_readMark);
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    // Reset here because ValidateSchedules just sets it, and an old cancelled warning would
    // otherwise stop this save.
    m_warningCancelled = false;
    // Only the games a user changed (or added) are written. Told apart before the validation,
    // which rewrites a time "7:30 PM" as "07:30 PM"; the games nobody changed get back what was
    // read, so that they stay unchanged and unwritten.
    QList<CSchedule *> typed;
    std::vector<std::pair<CField *, QVariant>> untouched;
    for (auto &item : m_items) {
        // An added game is in the list even if no field differs from its original, since its row
        // does not exist yet.
        if (item->DataChanged() || item->State() == kEditAdd) {
            typed.append(item.get());
            continue;
        }
        for (const auto &field : item->Fields())
            untouched.emplace_back(field.get(), field->Value());
    }
    const bool valid = ValidateSchedules(bScoresOnly);
    // Done before the result is looked at, so the untouched games get their values back after a
    // failed validation too.
    for (const auto &[field, value] : untouched)
        field->SetValue(value);
    if (!valid)
        return false;
    // The answer is true although nothing was written, because the games were valid and the user
    // chose to stop. RecordSaveComplete is not emitted, and that is how a listener can tell the
    // difference.
    if (m_warningCancelled)
        return true;

    const QString source = QStringLiteral("Save Schedule");
    QList<std::pair<QString, qint32>> rewritten; // held key, stored key
    QList<CPeriodScores *> scoresWritten;
    qint32 lastSeason = 0;
    try {
        // From here to Commit is one transaction: an exception on the way leaves before Commit, so
        // no part of the save is kept by itself.
        BookWrite write(m_connection, source, m_readMark);
        // The scores screen saves results only; the schedule's own screen, the games.
        WriteGuard::RequireRight(m_connection, source,
                                 bScoresOnly ? WriteGuard::kUpdateScoresRight : WriteGuard::kMaintenanceRights);
        QStringList moved;
        // The winner of a futures date is one fact over its propositions: a save of results stands
        // on those it does not write as read too.
        const bool wholeDate = bScoresOnly && iPeriod < 1 && !typed.isEmpty() && GetSeasonInfo().betStyle == kFuture;
        // The games compared or written, held first: a save of the same games on another
        // computer waits for this one and then compares with what it wrote.
        QList<qint32> held;
        for (auto &item : m_items) {
            if (iPeriod >= 1 || wholeDate || typed.contains(item.get()))
                held.append(static_cast<qint32>(item->Number(QStringLiteral("ScheduleID"))));
        }
        // Held in one go before the first comparison. In a period save these are all the held
        // games; otherwise the typed ones, or the whole date when a futures result is saved.
        SavedFields::HoldGames(m_connection, source, held);
        if (wholeDate)
            moved << MovedResultsOf(typed);
        QList<qint32> oddsWritten;
        for (auto &item : m_items) {
            if (iPeriod >= 1) {
                CPeriodScores &scores = item->PeriodScores();
                QStringList fields;
                // Write returns how many scores it wrote and fills fields with those that moved.
                // Scores written are remembered by pointer and read again after the commit.
                if (scores.Write(fields) > 0)
                    scoresWritten.append(&scores);
                if (!fields.isEmpty())
                    moved << SavedFields::Block(TitleOf(*item), fields);
                continue;
            }
            if (!typed.contains(item.get()))
                continue;
            const WrittenGame written = WriteGame(*item, moved);
            if (written.key == 0)
                continue;
            // Both keys are needed, as a new game is held under its temporary key, say "-99", and
            // stored under another, say 412.
            rewritten.append({QString::number(static_cast<qint32>(item->Number(QStringLiteral("ScheduleID")))), written.key});
            lastSeason = written.seasonID;
            if (written.odds)
                oddsWritten.append(written.key);
        }
        // With a game already refused the transaction will not commit, so the lines need no work.
        // A save of results leaves the odds lines alone.
        if (!bScoresOnly && moved.isEmpty())
            SaveFuturesOdds(oddsWritten, moved);
        // Thrown after the loop, so the clerk learns of all the moved games at once and not of one
        // at each attempt. It comes before Commit, so the games that did match are not stored
        // either.
        if (!moved.isEmpty())
            throw CorbaltError(kScoreMoved, source, SavedFields::GamesMovedText(moved));
        write.Commit();
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        // The guard's refusal keeps its number, as every write tells it.
        const bool kept = e.Number() == kScoreMoved || e.Number() == WriteGuard::kWriteRefused;
        throw CorbaltError(kept ? e.Number() : modCorbalt::kSaveFailed, source, e.Description());
    }
    // The written scores and games are read again, so new ones are held under their stored keys.
    for (CPeriodScores *scores : std::as_const(scoresWritten))
        scores->ReadAgain();
    // The old key is removed first, or a new game would be held twice: under -99 and under its
    // stored key. GetSchedules then adds it with fresh original values, which the next comparison
    // needs. lastSeason serves all of them, as the games share a season. m_rstData is left with
    // the last game read.
    for (const auto &[heldKey, stored] : rewritten) {
        m_items.Remove(heldKey);
        GetSchedules(lastSeason, stored, false, 0);
    }
    Q_EMIT RecordSaveComplete();
    return true;
}

// Remembers the full-game line of each game in m_rstData, as it reads now. The recordset is walked
// for the keys and rewound, because LoadRows starts from where the cursor stands.
void CSchedules::ReadFutureLines()
{
    if (m_rstData.IsEOF())
        return;
    QList<qint32> keys;
    for (; !m_rstData.IsEOF(); m_rstData.MoveNext()) {
        const qint32 key = IdOf(m_rstData.Field(0).Value());
        if (key > 0)
            keys.append(key);
    }
    m_rstData.MoveFirst();
    if (keys.isEmpty())
        return;
    // Old entries go first, since the query returns no row for a game without a line. A game
    // missing from the map then means that it had no line when read.
    for (const qint32 key : std::as_const(keys))
        m_futureLines.remove(key);
    const BulkRows games = GameKeys(m_connection, keys);
    Platform::RowReader line;
    line.Open(QStringLiteral("SELECT L.ScheduleID, L.Line FROM LinesOdds L WHERE COALESCE(L.Period, 0) = 0 "
                             "AND L.ScheduleID IN (SELECT G.column1 FROM %1) ORDER BY L.LinesOddsID")
                  .arg(games.Source(QStringLiteral("G"))),
              m_connection, games.Parameters());
    while (line.Next())
        m_futureLines.insert(IdOf(line.Value(0)), line.Value(1));
}

// Carries odds from the games to the lines in two steps: first it sorts the games into updates,
// inserts and refusals, then it writes. It does nothing outside a futures season. Refusals go into
// moved, and Save throws on them.
void CSchedules::SaveFuturesOdds(const QList<qint32> &written, QStringList &moved)
{
    if (written.isEmpty() || GetSeasonInfo().betStyle != kFuture)
        return;
    const QString source = QStringLiteral("Save Schedule");
    // Every proposition whose odds this save wrote carries them to its full-game line, made when
    // it has none yet: the line is what the wagers take, and the futures board writes only what is
    // typed into it. Inside the save's write, its games held (every write of a line holds its
    // game first), so the lines read here stay as read until the write ends.
    const BulkRows games = GameKeys(m_connection, written);
    // The lines themselves held too, whoever else writes them.
    QHash<qint32, std::pair<QVariant, QString>> lines; // game: the line's key and its price
    {
        Recordset held;
        SavedFields::ReadHeld(held, m_connection, source,
                              QStringLiteral("SELECT L.LinesOddsID, L.ScheduleID, L.Line FROM LinesOdds L "
                                             "WHERE COALESCE(L.Period, 0) = 0 AND L.ScheduleID IN (SELECT G.column1 "
                                             "FROM %1) ORDER BY L.LinesOddsID")
                                  .arg(games.Source(QStringLiteral("G"))),
                              games.Parameters());
        for (; !held.IsEOF(); held.MoveNext()) {
            const qint32 id = IdOf(held.Value(QStringLiteral("ScheduleID")));
            if (!lines.contains(id))
                lines.insert(id, {held.Value(QStringLiteral("LinesOddsID")),
                                  Variant::TrimmedText(held.Value(QStringLiteral("Line")))});
        }
    }
    Recordset game;
    // The odds are read back from the table and not taken from the items: inside this transaction
    // the query sees what WriteGame has just stored, and new games are found under their stored
    // keys.
    game.Open(QStringLiteral("SELECT S.ScheduleID, S.SeasonID, S.Odds FROM Schedule S "
                             "WHERE S.ScheduleID IN (SELECT G.column1 FROM %1) ORDER BY S.ScheduleID")
                  .arg(games.Source(QStringLiteral("G"))),
              m_connection, games.Parameters());
    BulkRows updates(m_connection.Dialect(), {QStringLiteral("INTEGER"), QStringLiteral("VARCHAR(15)")});
    BulkRows inserts(m_connection.Dialect(), {QStringLiteral("INTEGER"), QStringLiteral("INTEGER"),
                                              QStringLiteral("VARCHAR(15)")});
    for (; !game.IsEOF(); game.MoveNext()) {
        const qint32 id = IdOf(game.Value(QStringLiteral("ScheduleID")));
        const QVariant odds = game.Value(QStringLiteral("Odds"));
        const auto line = lines.constFind(id);
        if (line == lines.constEnd()) {
            // A proposition with neither a line nor odds is left without one; a blank line would
            // put it on the board with no price.
            if (!Variant::TrimmedText(odds).isEmpty()) {
                // The three values fill column1 to column3 of one row, so their order must match
                // the INSERT below.
                inserts.Add(game.Value(QStringLiteral("SeasonID")));
                inserts.Add(id);
                inserts.Add(odds);
            }
            continue;
        }
        const QString stored = line->second;
        if (stored == Variant::TrimmedText(odds))
            continue; // the line reads so already
        // Read with the games: a line that differs from it was priced elsewhere meanwhile.
        const auto read = m_futureLines.constFind(id);
        const bool known = read != m_futureLines.constEnd();
        // If the line was read as +300 and still says +300, typed odds of +350 go into updates. If
        // it now says +320, or a line exists where none was read, somebody else priced it and the
        // game is refused. Odds equal to the stored line were passed over above and do not count
        // as a conflict.
        if (!known || Variant::TrimmedText(*read) != stored) {
            CSchedule *item = Item(QString::number(id));
            moved << SavedFields::Block(item ? TitleOf(*item) : SavedFields::GameTitle(m_connection, id),
                                        {SavedFields::MovedText(QStringLiteral("Line"), SavedFields::Shown(stored),
                                                                known ? SavedFields::Shown(*read)
                                                                      : QStringLiteral("no line"))});
            continue;
        }
        updates.Add(line->first);
        updates.Add(odds);
    }
    // One refusal stops the writing of all the lines, since Save is about to throw and give up the
    // transaction.
    if (!moved.isEmpty())
        return;
    const QDateTime stamp = modCorbalt::GetServerDate(m_connection);
    Command command(m_connection);
    // The values are bound in the order of their placeholders: the stamp stands in the SET clause,
    // before the source with its rows. The INSERT follows the same rule, with the rotation number
    // and the stamp ahead of the rows.
    if (!updates.IsEmpty())
        command.Execute(QStringLiteral("UPDATE LinesOdds SET Line = V.column2, ModifiedDate = ? FROM %1 "
                                       "WHERE LinesOdds.LinesOddsID = V.column1")
                            .arg(updates.Source()),
                        QVariantList{stamp} + updates.Parameters(), source);
    // As the futures board stores a new line: no rotation number is 9999, on the board.
    if (!inserts.IsEmpty())
        command.Execute(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line, RotAway, Inactive, IgnoreWeb, "
                                       "ModifiedDate) SELECT V.column1, V.column2, V.column3, ?, 0, 0, ? FROM %1")
                            .arg(inserts.Source()),
                        QVariantList{CLineOdd::NoRotation(), stamp} + inserts.Parameters(), source);
}

// Describes the wagers a delete of these games would take, without touching them. The question and
// the delete both start from this, so they speak of the same wagers.
WagersOf CSchedules::WagersOfGames(const QList<qint32> &scheduleIDs) const
{
    const BulkRows games = GameKeys(m_connection, scheduleIDs);
    // Every wager with a pick on one of the games goes whole, picks on other games included.
    const WagersOf wagers{m_wagerRemover,
                          QStringLiteral("SELECT DISTINCT P.WagerID FROM Picks P WHERE P.ScheduleID IN (SELECT G.column1 "
                                         "FROM %1) ORDER BY P.WagerID")
                              .arg(games.Source(QStringLiteral("G"))),
                          games.Parameters()};
    // The second statement names the game rows to be held along with the wagers, so they must
    // still exist when the wagers are removed.
    return wagers.Holding(QStringLiteral("SELECT S.ScheduleID FROM Schedule S WHERE S.ScheduleID IN (SELECT G.column1 "
                                         "FROM %1) ORDER BY S.ScheduleID")
                              .arg(games.Source(QStringLiteral("G"))),
                          games.Parameters());
}

// The keys of the games stored for the date, whatever the collection holds. Ordered by key, so
// that two readings of the same games give equal lists.
QList<qint32> CSchedules::GamesOfDate(qint32 lSeasonID, const QDate &date) const
{
    QList<qint32> games;
    Recordset rst;
    rst.Open(QStringLiteral("SELECT ScheduleID FROM Schedule WHERE SeasonID = ? AND GameDate = ? ORDER BY ScheduleID"),
             m_connection, QVariantList{lSeasonID, date});
    for (; !rst.IsEOF(); rst.MoveNext())
        games.append(IdOf(rst.Value(QStringLiteral("ScheduleID"))));
    return games;
}

namespace {

QString GameAsked(qint32 lScheduleID)
{
    // This text identifies the question. Delete builds it again and compares, so both must come
    // from this function.
    return QStringLiteral("game %1").arg(lScheduleID);
}

QString DateAsked(qint32 lSeasonID, const QDate &date)
{
    // The date is written in ISO form from the parsed value, so two spellings of the same day give
    // the same text.
    return QStringLiteral("season %1 on %2").arg(QString::number(lSeasonID), date.toString(Qt::ISODate));
}

// What moved into or out of the date since the question named its games.
QStringList GamesMoved(const QList<qint32> &asked, const QList<qint32> &now, const QDate &date)
{
    // With games 12 and 15 in the question and 15 and 18 now, it reports that 18 is now on the
    // date and 12 no longer is. The order of the keys does not matter, and an empty list means
    // nothing moved.
    QStringList changes;
    const QString day = date.toString(QStringLiteral("MM/dd/yyyy"));
    for (const qint32 game : now) {
        if (!asked.contains(game))
            changes << QStringLiteral("game %1 is now on %2").arg(QString::number(game), day);
    }
    for (const qint32 game : asked) {
        if (!now.contains(game))
            changes << QStringLiteral("game %1 is no longer on %2").arg(QString::number(game), day);
    }
    return changes;
}

} // namespace

// Removes the wagers, then the rows of the games. It neither opens nor commits a write, so it has
// to be called inside a BookWrite. An empty list does nothing. Without a matching question the
// wagers go with no list to compare them against.
void CSchedules::DeleteGameRows(const QList<qint32> &scheduleIDs, const QString &source, const AskedDelete &asked,
                                AskedPart part, const QSet<qint32> *players)
{
    if (scheduleIDs.isEmpty())
        return;
    WagersOfGames(scheduleIDs).Remove(m_connection, source, asked.of.isEmpty() ? nullptr : &asked.wagers, part,
                                      players);
    const BulkRows games = GameKeys(m_connection, scheduleIDs);
    const QString among =
        QStringLiteral(" WHERE ScheduleID IN (SELECT G.column1 FROM %1)").arg(games.Source(QStringLiteral("G")));
    Command command(m_connection);
    // Schedule comes last, after the tables whose rows carry its ScheduleID, so no such row is
    // left pointing at a game already gone.
    for (const char *table : {"LinesOdds", "LinesOddsH", "PeriodScore", "Schedule"})
        command.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)) + among, games.Parameters(), source);
}

// Adds what would go with the game to the caller's question and remembers it for Delete.
// m_deleteAsked is set after the text was made, so a question that failed does not leave a
// half-filled record.
QString CSchedules::DeleteQuestion(qint32 lScheduleID, const QString &question)
{
    try {
        AskedDelete asked{GameAsked(lScheduleID), {lScheduleID}, {}};
        const QString text = WagersOfGames({lScheduleID}).Question(m_connection, question, m_readMark, &asked);
        m_deleteAsked = asked;
        return text;
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), QStringLiteral("Delete Schedule"), e.Description());
    }
}

// The same for all the games of a date. A missing season or an invalid date gives the question
// back unchanged and remembers nothing; DeleteGames will turn those down itself.
QString CSchedules::DeleteGamesQuestion(qint32 lSeasonID, const QString &sGameDate, const QString &question)
{
    const QDate date = GameDateOf(sGameDate);
    if (lSeasonID == 0 || !date.isValid())
        return question;
    try {
        AskedDelete asked{DateAsked(lSeasonID, date), GamesOfDate(lSeasonID, date), {}};
        // With no game on the date there is no wager to name, but a game moved in is still news.
        const QString text = asked.games.isEmpty()
            ? question
            : WagersOfGames(asked.games).Question(m_connection, question, m_readMark, &asked);
        m_deleteAsked = asked;
        return text;
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), QStringLiteral("Delete Multi Games"), e.Description());
    }
}

// Deletes one game and what hangs on it. A cancel by a listener comes before m_deleteAsked is
// taken, so the question's findings stay for another try.
bool CSchedules::Delete(qint32 lScheduleID)
{
    short cancel = 0;
    Q_EMIT BeforeRecordDelete(cancel);
    if (cancel != 0)
        return false;
    const QString source = QStringLiteral("Delete Schedule");
    // What the question of this game named, once.
    AskedDelete asked = std::exchange(m_deleteAsked, AskedDelete{});
    if (!asked.For(GameAsked(lScheduleID)))
        asked = AskedDelete{};
    try {
        BookWrite write(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kMaintenanceRights);
        DeleteGameRows({lScheduleID}, source, asked);
        write.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    // After the commit, so a delete that failed leaves the game in the collection.
    m_items.Remove(QString::number(lScheduleID));
    Q_EMIT RecordDeleteComplete();
    return true;
}

// Deletes the games of one date in a single transaction, whether or not they are in the
// collection. False comes from a missing or invalid argument, with a message for an unreadable
// date; listeners that keep back some or all of the games do not change the answer true.
bool CSchedules::DeleteGames(qint32 lSeasonID, const QString &sGameDate)
{
    if (sGameDate.trimmed().isEmpty() || lSeasonID == 0)
        return false;
    const QDate date = GameDateOf(sGameDate);
    if (!date.isValid()) {
        m_errors.append(QStringLiteral("Game date is not a valid date: %1").arg(sGameDate.trimmed()));
        return false;
    }
    const QString source = QStringLiteral("Delete Multi Games");
    AskedDelete asked = std::exchange(m_deleteAsked, AskedDelete{});
    if (!asked.For(DateAsked(lSeasonID, date)))
        asked = AskedDelete{};
    QList<qint32> deleted;
    try {
        BookWrite write(m_connection, source, m_readMark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kMaintenanceRights);
        // The players of the date's wagers first, in the book's order; then the date's games,
        // held before they are counted: a game moved onto or off the date on another computer
        // meanwhile has committed, or waits for this delete.
        const QList<qint32> unheld = GamesOfDate(lSeasonID, date);
        const QSet<qint32> players =
            unheld.isEmpty() ? QSet<qint32>() : WagersOfGames(unheld).HoldPlayers(m_connection, source);
        BookWrite::Hold(m_connection, source,
                        QStringLiteral("SELECT ScheduleID FROM Schedule WHERE SeasonID = ? AND GameDate = ? "
                                       "ORDER BY ScheduleID"),
                        QVariantList{lSeasonID, date}, BookWrite::HeldFor::Remove);
        // Read a second time now that the rows are held. The first list served to find the players
        // and may be out of date; this one is compared with the question and deleted from.
        const QList<qint32> games = GamesOfDate(lSeasonID, date);
        // Without a matching question there is no earlier list, so nothing can be said to have
        // moved.
        if (!asked.of.isEmpty()) {
            const QStringList moved = GamesMoved(asked.games, games, date);
            if (!moved.isEmpty())
                RefuseChangedDelete(moved, source);
        }
        for (const qint32 id : games) {
            // A fresh cancel for each game, so that keeping one back does not carry over to the
            // next. The listeners run while the transaction is open and its rows are held.
            short cancel = 0;
            Q_EMIT BeforeRecordDelete(cancel);
            if (cancel == 0)
                deleted.append(id);
        }
        // A game the screen kept back keeps its wagers: the question's wagers are then not all
        // that goes, and each wager that goes must be one it named, as it named it.
        DeleteGameRows(deleted, source, asked, deleted == games ? AskedPart::Whole : AskedPart::Part, &players);
        write.Commit();
    } catch (const CorbaltError &e) {
        throw CorbaltError(e.Number(), source, e.Description());
    }
    // The signal goes out once for each game, after its own removal, so a listener may still find
    // the later games of this loop in the collection.
    for (const qint32 id : deleted) {
        m_items.Remove(QString::number(id));
        Q_EMIT RecordDeleteComplete();
    }
    return true;
}

} // namespace Corbalt
