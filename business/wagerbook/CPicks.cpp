/*
 * Loads, counts, clears and stores the picks of one wager. The betting style derived from the
 * season decides which columns, joins and pick parts the other methods work with, so wager, season
 * and date are set before GetPicks builds its query. GetPicks turns rows into picks held under
 * their key text, whose fields are then edited in place. A save checks the set first and then
 * inserts, updates, deletes or skips picks, either in its own transaction (Save) or in the
 * caller's (CheckForSave, then SaveChecked). A save does not refresh keys or states, so the board
 * must be read again before the next one, or a new pick would be inserted twice.
 */
#include "business/wagerbook/CPicks.h"

#include "business/accounts/CCustomBets.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CReverse.h"
#include "business/datacore/BookNames.h"
#include "business/datacore/CCorbalt.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/reference/CSeason.h"
#include "business/reference/CSport.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"

#include <QLocale>
#include <QSet>

namespace Corbalt {

using namespace Platform;

namespace {

const QString kGetPicks = QStringLiteral("Get Picks & Picks");
const QString kSavePicks = QStringLiteral("Save Picks");
using BookNames::kFuture;

// Picks read with their columns and their line's game, teams and sport. Aliases are quoted so
// that both back-ends report them as written.
const QString kLineColumns = QStringLiteral(
    "SELECT P.PickID, P.WagerID, LO.SeasonID, LO.ScheduleID, P.MoneyLineTeamID, P.MoneyLine, P.MoneyLineResultID, "
    "P.LineTeamID, P.Line, P.LineVigAmt, P.LineResultID, P.OverUnderID, P.OUAmt, P.OUVigAmt, P.OUResultID, "
    "Sch.AwayTeamID, Sch.HomeTeamID, A.Team AS \"Away Team\", H.Team AS \"Home Team\", P.AddDate, P.ModifiedDate, "
    "P.LineBuyPoints, P.LineBuyPointsPrice, P.OUBuyPoints, P.OUBuyPointsPrice, "
    "Spt.BuyPointsPrice AS \"SportBuyPointsPrice\", Spt.MaxBuyPoints AS \"SportMaxBuyPoints\", P.LineOrder, "
    "P.MoneyLineOrder, P.OUOrder, P.PlayerSpecificLine, P.MoneyLineTie");
// Blank columns that give the picks of a multiple straight board fields for amounts and payouts.
// kPickColumns does not name them, so WritePick never stores them.
const QString kMultiStraightColumns = QStringLiteral(
    ", '' AS \"MoneyWagerAmt\", '' AS \"MoneyPayout\", '' AS \"LineWagerAmt\", '' AS \"LinePayout\", "
    "'' AS \"OUWagerAmt\", '' AS \"OUPayout\"");
// SeasonID and ScheduleID come from the line (LO), not from the pick, here and in kLineColumns. A
// line without a stored pick therefore still carries both, and WritePick can store them for a new
// pick.
const QString kFutureColumns = QStringLiteral(
    "SELECT P.PickID, P.WagerID, LO.SeasonID, LO.ScheduleID, P.LineTeamID, P.Line, P.LineResultID, "
    "Sch.AwayTeamID AS \"EntityID\", A.Team AS \"Entity\", P.AddDate, P.ModifiedDate");

// How Save writes a column of Picks.
enum class Write { Number, Decimal, Text, Flag, AddStamp, ModifiedStamp };
struct PickColumn
{
    const char *name;
    Write write;
};
// Drives WritePick: a column listed here must also be selected by kLineColumns, or saving raises
// "The pick has no field". The two stamps are exempt because their values come from the save's
// time. PickID is left out since it identifies the row and is never written.
const PickColumn kPickColumns[] = {
    {"WagerID", Write::Number},          {"SeasonID", Write::Number},          {"ScheduleID", Write::Number},
    {"LineTeamID", Write::Number},       {"Line", Write::Text},                {"LineVigAmt", Write::Text},
    {"LineBuyPoints", Write::Decimal},    {"LineBuyPointsPrice", Write::Text},  {"LineResultID", Write::Number},
    {"LineOrder", Write::Number},        {"MoneyLineTeamID", Write::Number},   {"MoneyLine", Write::Text},
    {"MoneyLineTie", Write::Flag},       {"MoneyLineResultID", Write::Number}, {"MoneyLineOrder", Write::Number},
    {"OverUnderID", Write::Number},      {"OUAmt", Write::Text},               {"OUVigAmt", Write::Text},
    {"OUBuyPoints", Write::Decimal},      {"OUBuyPointsPrice", Write::Text},    {"OUResultID", Write::Number},
    {"OUOrder", Write::Number},          {"PlayerSpecificLine", Write::Flag},  {"AddDate", Write::AddStamp},
    {"ModifiedDate", Write::ModifiedStamp},
};
// The columns a futures pick has.
const QSet<QString> kFuturePickColumns{QStringLiteral("WagerID"),    QStringLiteral("SeasonID"),
                                       QStringLiteral("ScheduleID"), QStringLiteral("LineTeamID"),
                                       QStringLiteral("Line"),       QStringLiteral("LineResultID"),
                                       QStringLiteral("AddDate"),    QStringLiteral("ModifiedDate")};

// Tests the first four letters in any case, so "Week 3" and "week 3" both count. SetDateOrWeek and
// GetPicks share this test, so a text kept as a week is also queried as a week.
bool beginsWithWeek(const QString &text)
{
    return text.left(4).toUpper() == QLatin1String("WEEK");
}

using FieldValues::KeyOf;

} // namespace

CPicks::CPicks(QObject *parent)
    : CCollectionEvents(parent)
{
}

// Reads the current style on every call, so the answer can change once SetSeasonID or SetBetStyle
// runs. An empty, unknown style answers false.
bool CPicks::IsFuture() const
{
    return m_betStyle.compare(kFuture, Qt::CaseInsensitive) == 0;
}

void CPicks::AddError(const QString &sMessage)
{
    if (!sMessage.trimmed().isEmpty())
        m_errors.append(sMessage);
}

// A line without a stored pick gets no WagerID from the join, so this must run after the board is
// loaded and before its picks are written; WritePick stores a blank WagerID as Null. Filling in
// the key makes such a pick count as changed.
void CPicks::SetWagerID(qint32 lWagerID)
{
    m_wagerID = lWagerID;
    for (auto &pick : m_items) {
        if (CField *field = pick->Fields().Item(QStringLiteral("WagerID")))
            field->SetValue(QString::number(lWagerID));
    }
}

// m_seasonID is set first because GetBetStyle falls back on it for keys below 1. The parlay card's
// -99, for example, fails the "at least 1" test and is looked up through m_seasonID.
void CPicks::SetSeasonID(qint32 lSeasonID)
{
    m_seasonID = lSeasonID;
    m_betStyle = GetBetStyle(lSeasonID).trimmed();
    m_parlayCard = lSeasonID == CSeason::kParlayCard;
    m_teaserCard = lSeasonID == CSeason::kTeaserCard;
}

// The week test comes first, so a text beginning with "Week" is never handed to the date
// conversion. A text that is no date is kept as typed; GetPicks raises on it later if the board
// needs a game date.
void CPicks::SetDateOrWeek(const QString &sDateOrWeek)
{
    const QString value = sDateOrWeek.trimmed();
    if (beginsWithWeek(value) || !Conv::IsDate(value)) {
        m_dateOrWeek = value;
        return;
    }
    m_dateOrWeek = Conv::DateValue(value).toString(QStringLiteral("MM/dd/yyyy"));
}

// Tries the given season, then the board's own season, then the season of the wager's first stored
// pick. An empty result stands for "unknown" and covers a wager without picks as well as a failed
// look-up.
QString CPicks::GetBetStyle(qint32 lSeasonID)
{
    try {
        CSeason seasons;
        seasons.SetActiveConnection(m_connection);
        if (lSeasonID >= 1)
            return seasons.SeasonBetStyle(lSeasonID);
        if (m_seasonID != 0)
            return seasons.SeasonBetStyle(m_seasonID);
        if (m_wagerID > 0) {
            // The lowest PickID decides, so a wager with picks from several seasons gets the same
            // style each time.
            const QVariant season = Command(m_connection).ExecuteScalar(
                QStringLiteral("SELECT SeasonID FROM Picks WHERE WagerID = ? ORDER BY PickID LIMIT 1"),
                QVariantList{m_wagerID});
            if (Variant::IsEmpty(season) || Variant::IsNull(season))
                return QString();
            return seasons.SeasonBetStyle(KeyOf(Conv::Val(Variant::Text(season))));
        }
        return QString();
    } catch (const CorbaltError &) {
        // An unknown style builds no board: the next load says so.
        return QString();
    }
}

// Builds one SELECT from the style, the requested format and the kind of date, then replaces the
// held picks with its rows. Parameters are positional: every piece of SQL with a "?" must add its
// value to params in the same order as the text grows.
bool CPicks::GetPicks(WagerSearchType ResultFormat, bool bMultiStraightWager, qint32 lScheduleID)
{
    // A wager key other than 0 passes without date or season, because the MadePicksOnly query
    // needs neither.
    if ((m_dateOrWeek.isEmpty() || m_seasonID == 0) && m_wagerID == 0)
        return false;
    try {
        // A board read on its own is the whole read its save stands on.
        m_readMark.WholeRead(m_connection);
        const bool future = IsFuture();
        const bool lineStyle = m_betStyle.compare(QLatin1String("Point Spread"), Qt::CaseInsensitive) == 0
            || m_betStyle.compare(QLatin1String("Money Line"), Qt::CaseInsensitive) == 0
            || m_betStyle.compare(QLatin1String("Point Spread & Money Line"), Qt::CaseInsensitive) == 0;
        // An empty style left by a failed look-up in GetBetStyle ends here with a message, instead
        // of producing a board with the wrong columns.
        if (!future && !lineStyle)
            throw CorbaltError(modCorbalt::kReadFailed, kGetPicks,
                               QStringLiteral("The betting style of the season is unknown (\"%1\").").arg(m_betStyle));

        QString sql = future ? kFutureColumns : kLineColumns + (bMultiStraightWager ? kMultiStraightColumns : QString());
        QVariantList params;
        // A wager not stored yet (key 0 or a temporary negative key) matches no pick row.
        sql += QStringLiteral(" FROM LinesOdds LO LEFT JOIN Picks P ON P.SeasonID = LO.SeasonID "
                              "AND P.ScheduleID = LO.ScheduleID AND P.WagerID = ? "
                              "LEFT JOIN Schedule Sch ON Sch.SeasonID = LO.SeasonID AND Sch.ScheduleID = LO.ScheduleID ");
        // This value belongs to the "?" in the join to Picks, ahead of any WHERE clause, so it has
        // to be the first parameter.
        params << (m_wagerID > 0 ? m_wagerID : 0);
        if (!future)
            sql += QStringLiteral("LEFT JOIN Season Sea ON Sea.SeasonID = LO.SeasonID "
                                  "LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID ");
        // The inner join drops a line whose game is not scheduled or has no known away team, even
        // though Schedule itself is joined with LEFT JOIN. The home team join below does the same
        // for line boards.
        sql += QStringLiteral("INNER JOIN Team A ON A.TeamID = Sch.AwayTeamID ");
        if (!future)
            sql += QStringLiteral("INNER JOIN Team H ON H.TeamID = Sch.HomeTeamID LEFT JOIN Week W ON W.WeekID = Sch.WeekID ");

        // Called just by the branches that filter on a date, so a week board or a MadePicksOnly
        // read never fails on a text that is no date.
        const auto gameDate = [this]() {
            const QDate date = Conv::IsDate(m_dateOrWeek) ? Conv::DateValue(m_dateOrWeek) : QDate();
            if (!date.isValid())
                throw CorbaltError(modCorbalt::kReadFailed, kGetPicks,
                                   QStringLiteral("The game date \"%1\" is not a date.").arg(m_dateOrWeek));
            return date;
        };
        // Adds its two parameters as well as returning its text. Both ends are inclusive, hence
        // days - 1: with 7 days to show, the range runs from the first date to 6 days later.
        const auto window = [&]() {
            const QDate first = gameDate();
            const qint16 days = modCorbalt::GetDaysToShow(m_connection);
            params << first << first.addDays(days - 1);
            return QStringLiteral("WHERE Sch.GameDate >= ? AND Sch.GameDate <= ? ");
        };
        // A schedule key below 1 means no restriction: it adds neither text nor parameter, which
        // keeps the two in step.
        const auto oneGame = [&]() {
            if (lScheduleID < 1)
                return QString();
            params << lScheduleID;
            return QStringLiteral("AND Sch.ScheduleID = ? ");
        };
        // Rows of one game differ only by line (the game's periods): the line's key keeps them
        // in the same order on both back-ends.
        const QString timeOrder = QStringLiteral("Sch.GameDate NULLS FIRST, Sch.GameTime NULLS FIRST, A.Team NULLS FIRST, "
                                                 "LO.LinesOddsID");
        const QString bySport = QStringLiteral("ORDER BY Spt.Sport NULLS FIRST, ") + timeOrder;
        const bool pseudoWindow = m_seasonID == CSeason::kTodaysGames || m_seasonID == CSeason::kMultipleStraightWagers;
        if (ResultFormat == WagerSearchType::MadePicksOnly) {
            // Filtering on P.WagerID removes the lines that have no pick, which the LEFT JOIN
            // would otherwise keep. The wager key is bound a second time here, this time as it is.
            sql += QStringLiteral("WHERE P.WagerID = ? ");
            params << m_wagerID;
            sql += future ? QStringLiteral("ORDER BY ") + timeOrder
                          : QStringLiteral("ORDER BY W.SortOrder NULLS FIRST, ") + timeOrder;
        } else if (future) {
            sql += QStringLiteral("WHERE Sch.SeasonID = ? AND Sch.GameDate = ? ORDER BY ")
                + m_connection.Dialect().NameOrder(QStringLiteral("A.Team")) + QStringLiteral(", LO.LinesOddsID");
            params << m_seasonID << gameDate();
        } else if (m_parlayCard || m_teaserCard) {
            sql += window() + bySport;
        } else if (pseudoWindow) {
            // The window is appended in its own statement before oneGame. Both add parameters, and
            // C++ does not fix the order in which the operands of one + are evaluated, so joining
            // them in one expression could swap the values.
            sql += window();
            sql += oneGame() + bySport;
        } else if (!beginsWithWeek(m_dateOrWeek)) {
            sql += QStringLiteral("WHERE Sch.SeasonID = ? AND Sch.GameDate = ? ");
            params << m_seasonID << gameDate();
            sql += oneGame() + QStringLiteral("ORDER BY ") + timeOrder;
        } else {
            // Both sides are lowered, so a week typed as "week 3" finds the stored "Week 3".
            sql += QStringLiteral("WHERE Sch.SeasonID = ? AND lower(W.Week) = lower(?) "
                                  "ORDER BY W.SortOrder NULLS FIRST, ") + timeOrder;
            params << m_seasonID << m_dateOrWeek;
        }

        Recordset rows;
        modCorbalt::NewRecordset(rows, m_connection);
        rows.Open(sql, m_connection, params);
        // LoadPick reads the current row of m_rstData, so the member must hold the new rows before
        // the loop starts.
        m_rstData = rows;
        // Runs before the test for an empty result, so a read that finds no lines also leaves no
        // picks or held orders of the previous board behind.
        RemovePick(-1);
        if (m_rstData.IsEOF())
            return false;
        // Lines without a stored pick get falling keys: three of them become -99, -100 and -101.
        // Starting there stays clear of 0, which LoadPick ignores, and of -1, which RemovePick
        // takes as "all picks".
        qint32 temporary = -99;
        while (!m_rstData.IsEOF()) {
            const qint32 stored = KeyOf(Conv::Val(Variant::Text(m_rstData.Value(QStringLiteral("PickID")))));
            LoadPick(stored != 0 ? stored : temporary--);
            m_rstData.MoveNext();
        }
        // The loop leaves the recordset at its end; callers of rstData start from the first row.
        m_rstData.MoveFirst();
        return true;
    } catch (const CorbaltError &e) {
        // The message is kept in Errors and also raised under this method's name. The recordset is
        // dropped so that rstData does not show rows of a failed read.
        AddError(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, kGetPicks, e.Description());
    }
}

// Builds a pick from the current row. The sign of the key sets the state: a stored key gives an
// edit, a temporary negative one an add, and WriteChanged later chooses between update and insert
// by it.
void CPicks::LoadPick(qint32 key)
{
    if (key == 0)
        return;
    auto pick = std::make_shared<CPick>();
    LoadFields(pick->Fields(), m_rstData, FieldTypeRules{false, false, true}, QStringLiteral("PickID"), key);
    pick->SetActiveConnection(m_connection);
    pick->SetState(key >= 0 ? kEditInProgress : kEditAdd);
    // The same stored pick joined to two lines of its game: the later row stands.
    const QString itemKey = QString::number(key);
    m_items.Remove(itemKey);
    m_items.Add(pick, itemKey);
}

// Key 0 does nothing and -1 empties the whole board together with the orders held for picks off
// it. Any other key removes that single pick and leaves the held orders alone.
void CPicks::RemovePick(qint32 key)
{
    if (key == 0)
        return;
    if (key == -1) {
        m_items.Clear();
        m_offBoardOrders.clear();
        return;
    }
    m_items.Remove(QString::number(key));
}

bool CPicks::Clear()
{
    RemovePick(-1);
    return false;
}

// Reads the wager's stored picks straight from Picks, so it finds games outside the board's dates
// or sport. The LEFT JOINs keep a pick whose game or team is gone, with blank texts in those
// places.
QList<QHash<QString, QString>> CPicks::StoredOffBoard() const
{
    QList<QHash<QString, QString>> rows;
    if (m_wagerID <= 0)
        return rows;
    static const char *const pickColumns[] = {"PickID", "ScheduleID", "LineTeamID", "Line", "LineBuyPoints",
                                              "LineOrder", "OverUnderID", "OUAmt", "OUBuyPoints", "OUOrder",
                                              "MoneyLineTeamID", "MoneyLine", "MoneyLineTie", "MoneyLineOrder"};
    QString sql = QStringLiteral("SELECT ");
    // Each column is added with a trailing comma, which is valid because the fixed column list
    // follows directly.
    for (const char *column : pickColumns)
        sql += QStringLiteral("P.") + QLatin1String(column) + QStringLiteral(", ");
    sql += QStringLiteral("Sch.GameDate AS \"GameDate\", Sch.AwayTeamID AS \"AwayTeamID\", "
                          "Sch.HomeTeamID AS \"HomeTeamID\", A.Team AS \"Away Team\", H.Team AS \"Home Team\" "
                          "FROM Picks P "
                          "LEFT JOIN Schedule Sch ON Sch.SeasonID = P.SeasonID AND Sch.ScheduleID = P.ScheduleID "
                          "LEFT JOIN Team A ON A.TeamID = Sch.AwayTeamID LEFT JOIN Team H ON H.TeamID = Sch.HomeTeamID "
                          "WHERE P.WagerID = ? "
                          "ORDER BY Sch.GameDate NULLS FIRST, Sch.GameTime NULLS FIRST, P.PickID");
    Recordset read;
    modCorbalt::NewRecordset(read, m_connection);
    read.Open(sql, m_connection, QVariantList{m_wagerID});
    for (; !read.IsEOF(); read.MoveNext()) {
        // The board's keys are PickIDs as text, so this text compares with them directly. A pick
        // already on the board is skipped and its order is edited there instead.
        const QString pickID = Variant::TrimmedText(read.Value(QStringLiteral("PickID")));
        if (m_items.HasKey(pickID))
            continue;
        QHash<QString, QString> row;
        for (const char *column : pickColumns)
            row.insert(QLatin1String(column), Variant::TrimmedText(read.Value(QLatin1String(column))));
        for (const char *column : {"AwayTeamID", "HomeTeamID", "Away Team", "Home Team"})
            row.insert(QLatin1String(column), Variant::TrimmedText(read.Value(QLatin1String(column))));
        const QVariant date = read.Value(QStringLiteral("GameDate"));
        // A missing game date becomes an empty text rather than going through the date conversion.
        row.insert(QStringLiteral("GameDate"),
                   Variant::IsEmpty(date) ? QString() : Conv::CDate(date).date().toString(QStringLiteral("MM/dd/yyyy")));
        rows.append(row);
    }
    return rows;
}

// Setting the same part of the same pick again replaces the held order, so WriteChanged issues one
// UPDATE per pick and part. The field name is not checked here; WriteChanged skips a name it does
// not know.
void CPicks::SetOffBoardOrder(qint32 pickID, const QString &orderField, qint16 order)
{
    for (OffBoardOrder &held : m_offBoardOrders) {
        if (held.pickID == pickID && held.field == orderField) {
            held.order = order;
            return;
        }
    }
    m_offBoardOrders.append({pickID, orderField, order});
}

// The returned pointer stays owned by the collection and must not be kept across a reload or a
// removal.
CPick *CPicks::Item(const QVariant &vIndex)
{
    auto *item = m_items.FindItem(vIndex);
    return item ? item->get() : nullptr;
}

// Stops at the first change found, so RecordChanged goes out once however many picks differ. A
// held order counts by itself, as its pick is not on the board to show the change.
bool CPicks::DataChanged()
{
    if (!m_offBoardOrders.isEmpty()) {
        Q_EMIT RecordChanged();
        return true;
    }
    for (const auto &pick : m_items) {
        if (pick->DataChanged()) {
            Q_EMIT RecordChanged();
            return true;
        }
    }
    return false;
}

// Among the emptied fields are the ones PickIsEmpty looks at, so the next save deletes the stored
// picks and skips the new ones.
bool CPicks::ClearPicks()
{
    static const QStringList futureChoices{QStringLiteral("LineTeamID"), QStringLiteral("Line"),
                                           QStringLiteral("LineResultID")};
    static const QStringList lineChoices{
        QStringLiteral("MoneyLineTeamID"),   QStringLiteral("MoneyLineTie"),       QStringLiteral("LineTeamID"),
        QStringLiteral("OverUnderID"),       QStringLiteral("MoneyLine"),          QStringLiteral("Line"),
        QStringLiteral("OUAmt"),             QStringLiteral("MoneyLineResultID"),  QStringLiteral("LineResultID"),
        QStringLiteral("OUResultID"),        QStringLiteral("LineBuyPoints"),      QStringLiteral("LineBuyPointsPrice"),
        QStringLiteral("OUBuyPoints"),       QStringLiteral("OUBuyPointsPrice")};
    const QStringList &choices = IsFuture() ? futureChoices : lineChoices;
    for (auto &pick : m_items) {
        for (const QString &name : choices) {
            if (CField *field = pick->Fields().Item(name))
                field->SetValue(QString());
        }
    }
    return false;
}

// Counts parts, not picks: a game with both a spread and a total chosen adds 2.
qint32 CPicks::Selected() const
{
    qint32 count = 0;
    const bool future = IsFuture();
    for (const auto &pick : m_items) {
        if (future) {
            count += pick->Text(QStringLiteral("LineTeamID")).isEmpty() ? 0 : 1;
            continue;
        }
        for (const char *name : {"MoneyLineTeamID", "LineTeamID", "OverUnderID"})
            count += pick->Text(QString::fromLatin1(name)).isEmpty() ? 0 : 1;
    }
    return count;
}

// Recognises first-half games by the "(1H)" at the start of the away team's name. Futures picks
// have no halves and give 0.
qint32 CPicks::Selected1H() const
{
    if (IsFuture())
        return 0;
    qint32 count = 0;
    for (const auto &pick : m_items) {
        if (!pick->Text(QStringLiteral("Away Team")).startsWith(QLatin1String("(1H)")))
            continue;
        for (const char *name : {"MoneyLineTeamID", "LineTeamID", "OverUnderID"})
            count += pick->Text(QString::fromLatin1(name)).isEmpty() ? 0 : 1;
    }
    return count;
}

// Looks the key up by its result name. The names stand at the positions given by the numeric
// values of ResultType, so a change to that enum needs the same change here.
qint16 CPicks::GetWagerResultID(ResultType type)
{
    static const char *const names[] = {"", "Pending", "Player Won", "Player Lost", "No Action"};
    try {
        CCorbalt lookup;
        lookup.SetActiveConnection(m_connection);
        Recordset results = lookup.GetData(WagerResult);
        const QString wanted = QString::fromLatin1(names[static_cast<int>(type)]);
        for (; !results.IsEOF(); results.MoveNext()) {
            if (Variant::TrimmedText(results.Value(QStringLiteral("Result"))) == wanted)
                return static_cast<qint16>(Conv::Val(Variant::Text(results.Field(0).Value())));
        }
        return 0;
    } catch (const CorbaltError &) {
        return 0;
    }
}

qint32 CPicks::NoActionCount()
{
    const qint16 noAction = GetWagerResultID(ResultType::NoAction);
    qint32 count = 0;
    const bool future = IsFuture();
    for (const auto &pick : m_items) {
        const auto graded = [&](const char *name) {
            return pick->Fields().Item(QString::fromLatin1(name)) && pick->Number(QString::fromLatin1(name)) == noAction;
        };
        if (future) {
            count += graded("LineResultID") ? 1 : 0;
            continue;
        }
        for (const char *name : {"MoneyLineResultID", "LineResultID", "OUResultID"})
            count += graded(name) ? 1 : 0;
    }
    return count;
}

// Decides by the line texts and the over/under key, not by the team keys that Selected counts.
// WriteChanged relies on it both to skip a new pick and to delete a stored one.
bool CPicks::PickIsEmpty(const CPick &pick) const
{
    if (IsFuture())
        return pick.Text(QStringLiteral("Line")).isEmpty();
    return pick.Text(QStringLiteral("MoneyLine")).isEmpty() && pick.Text(QStringLiteral("Line")).isEmpty()
        && pick.Text(QStringLiteral("OverUnderID")).isEmpty();
}

bool CPicks::Save()
{
    // A board read before a restore hears of the restore before any check of the save.
    WriteGuard::RefuseIfRestored(m_connection, kSavePicks, m_readMark);
    if (!CheckForSave())
        return false;
    // Everything up to Commit sits in one transaction, so a failing pick throws before Commit is
    // reached. The right is checked inside it, ahead of the first write.
    try {
        BookWrite transaction(m_connection, kSavePicks, m_readMark);
        // A saved wager's picks changed apart from its save: the right to modify wagers, with no
        // game-start rule to hold a narrower one to.
        WriteGuard::RequireRight(m_connection, kSavePicks, WriteGuard::kModifyWagersRight);
        WriteChanged(modCorbalt::GetServerDate(m_connection));
        transaction.Commit();
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        // A refusal by the guard keeps its own error number, so the caller can tell it from a
        // database failure, which goes out as kSaveFailed.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw e.withSource(kSavePicks);
        throw CorbaltError(modCorbalt::kSaveFailed, kSavePicks, e.Description());
    }
    Q_EMIT RecordSaveComplete();
    return true;
}

bool CPicks::CheckForSave(const SaveReads *reads)
{
    // Listeners cancel by setting this variable through the signal's argument. It is read right
    // after the emit, so they must be connected directly, not queued. A cancel returns false and
    // adds no message here.
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    return ValidatePicks(false, false, false, 0, reads);
}

// Commits nothing: Require insists on the caller's open BookWrite, and the exception lets the
// caller undo the picks with the wager's row. RecordSaveComplete therefore goes out before the
// caller has committed.
void CPicks::SaveChecked(const QDateTime &now)
{
    try {
        BookWrite::Require(m_connection, kSavePicks);
        WriteChanged(now);
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        throw CorbaltError(modCorbalt::kSaveFailed, kSavePicks, e.Description());
    }
    Q_EMIT RecordSaveComplete();
}

void CPicks::WriteChanged(const QDateTime &now)
{
    // A stored pick is skipped when unchanged, deleted when emptied and updated otherwise. A new
    // pick is inserted whenever it holds a choice, even if no field differs from what was read.
    for (auto &pick : m_items) {
        if (!pick->DataChanged() && pick->State() != kEditAdd)
            continue;
        if (pick->State() == kEditAdd) {
            // A line the player did not pick stores nothing.
            if (PickIsEmpty(*pick))
                continue;
        } else if (PickIsEmpty(*pick)) {
            // A stored pick whose choices were all cleared goes.
            Command(m_connection).Execute(QStringLiteral("DELETE FROM Picks WHERE PickID = ?"),
                                          QVariantList{KeyOf(pick->Number(QStringLiteral("PickID")))}, kSavePicks);
            continue;
        }
        WritePick(*pick, now);
    }
    for (const OffBoardOrder &held : std::as_const(m_offBoardOrders)) {
        // A column name cannot be bound as a parameter, so the held name is mapped to one of three
        // fixed literals before it goes into the SQL text.
        const char *column = held.field == QLatin1String("LineOrder")        ? "LineOrder"
                             : held.field == QLatin1String("OUOrder")        ? "OUOrder"
                             : held.field == QLatin1String("MoneyLineOrder") ? "MoneyLineOrder"
                                                                             : nullptr;
        if (!column)
            continue;
        // The wager's key in the WHERE clause keeps the order from landing on a pick that now
        // belongs to another wager. Anything but exactly one updated row raises and stops the
        // save.
        const int written = Command(m_connection).Execute(
            QStringLiteral("UPDATE Picks SET %1 = ? WHERE PickID = ? AND WagerID = ?").arg(QLatin1String(column)),
            QVariantList{held.order, held.pickID, m_wagerID}, kSavePicks);
        if (written != 1)
            throw CorbaltError(modCorbalt::kSaveFailed, kSavePicks,
                               QStringLiteral("The pick %1 is no longer stored.").arg(held.pickID));
    }
}

void CPicks::WritePick(CPick &pick, const QDateTime &now)
{
    // Taken once before the loop, because SetSeasonID further down can derive a new style while
    // the columns are still being written.
    const bool future = IsFuture();
    const bool isNew = pick.State() == kEditAdd;
    Recordset row;
    modCorbalt::NewRecordset(row, m_connection);
    // A new pick's row needs no read: its columns come from the catalogue.
    if (isNew)
        row.OpenEmpty(QStringLiteral("Picks"), m_connection);
    else
        row.Open(QStringLiteral("SELECT * FROM Picks WHERE PickID = ?"), m_connection,
                 QVariantList{KeyOf(pick.Number(QStringLiteral("PickID")))});
    if (isNew) {
        // A stored pick that has vanished since the board was read raises instead of being
        // inserted again.
        row.AddNew();
    } else if (row.IsEOF()) {
        throw CorbaltError(modCorbalt::kSaveFailed, kSavePicks,
                           QStringLiteral("The pick %1 is no longer stored.").arg(pick.Text(QStringLiteral("PickID"))));
    }
    for (const PickColumn &column : kPickColumns) {
        const QString name = QString::fromLatin1(column.name);
        if (future && !kFuturePickColumns.contains(name))
            continue;
        const CField *field = pick.Fields().Item(name);
        if (!field && column.write != Write::AddStamp && column.write != Write::ModifiedStamp)
            throw CorbaltError(modCorbalt::kSaveFailed, kSavePicks,
                               QStringLiteral("The pick has no field %1.").arg(name));
        const QString text = field ? Variant::TrimmedText(field->Value()) : QString();
        switch (column.write) {
        case Write::Number:
        case Write::Decimal: {
            // A blank number is stored as Null, so "nothing chosen" stays distinct from 0.
            // Otherwise the whole text must parse: "1.5" is accepted for a Decimal column such as
            // LineBuyPoints but refused for a Number column such as LineOrder.
            if (text.isEmpty()) {
                row.SetValue(name, Variant::Null());
                break;
            }
            // The C locale whatever the user's; a text that is no number is refused, not read as 0.
            bool ok = false;
            const QVariant value = column.write == Write::Decimal ? QVariant(QLocale::c().toDouble(text, &ok))
                                                                  : QVariant(QLocale::c().toInt(text, &ok));
            if (!ok)
                throw CorbaltError(modCorbalt::kSaveFailed, kSavePicks, FieldValueError(*field));
            row.SetValue(name, value);
            break;
        }
        case Write::Flag:
            // A flag is stored as exactly 0 or 1; a blank text counts as 0.
            row.SetValue(name, Conv::Val(text) != 0 ? 1 : 0);
            break;
        case Write::Text: {
            // A blank text stays a blank text, never Null (a null QString would bind as Null).
            QString value = Variant::Text(field->Value());
            if (value.isNull())
                value = QStringLiteral("");
            row.SetValue(name, value);
            break;
        }
        case Write::AddStamp:
            // A stored pick keeps its first AddDate; only a new pick, or one that never had a
            // date, gets the save's time. ModifiedDate below is replaced on every write.
            if (isNew || text.isEmpty())
                row.SetValue(name, now);
            break;
        case Write::ModifiedStamp:
            row.SetValue(name, now);
            break;
        }
        // "Todays Games" takes the season of the first pick written.
        if (m_seasonID == CSeason::kTodaysGames && name == QLatin1String("SeasonID"))
            SetSeasonID(KeyOf(Conv::Val(text)));
    }
    // The values set above reach the table here, after every column has passed its check, so a
    // refused text leaves this row unwritten.
    row.Update();
    row.Close();
}

} // namespace Corbalt
