#include "business/games/CLinesOdds.h"

#include "business/datacore/BookNames.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/FieldValues.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/CSchedule.h"
#include "business/games/GameStart.h"
#include "business/games/SavedFields.h"
#include "business/reference/CSeason.h"
#include "business/reference/SeasonBetStyles.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/LineBreak.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlText.h"

#include <optional>

namespace Corbalt {

using namespace Platform;

namespace {

// Board columns: game date as a date (7), date-times untyped, so the stamp is never copied back.
const FieldTypeRules kLineRules{false, false, true};
using BookNames::kFuture;
using BookNames::kFirstHalfPattern;
const QString kReadOnlyBoard = QStringLiteral(
    "These lines were read for one player or as of an earlier time; read the current lines to change them.");
const QString kEnteredElsewhere = QStringLiteral("a line was entered for this game on another computer");

using FieldValues::IdOf;

bool isWeek(const QString &dateOrWeek) { return dateOrWeek.trimmed().left(4).toUpper() == QLatin1String("WEEK"); }

// The flags a save writes as 0 when blank; other blank numbers are written as Null.
bool isLineFlagColumn(const QString &name)
{
    return name.compare(QLatin1String("IgnoreWeb"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Inactive"), Qt::CaseInsensitive) == 0;
}

const QString kRotationOrder = RotationOrderOf(QStringLiteral("LO.RotAway"));

// One vig column of the board: the player's straight vig when he has one, else the line's own,
// or the book's default for a game without a line. Vigs are texts ("EVEN" is one).
QString vigColumn(const char *column)
{
    return QStringLiteral("CAST(CASE WHEN trim(COALESCE(P.StraightVig, '')) <> '' THEN trim(P.StraightVig) "
                          "WHEN LO.LinesOddsID IS NULL THEN M.VigAmt ELSE LO.%1 END AS VARCHAR(10)) AS %1")
        .arg(QLatin1String(column));
}

} // namespace

CLinesOdds::CLinesOdds(QObject *parent)
    : CCollectionEvents(parent)
{
}

QString CLinesOdds::BetStyleOf(qint32 lSeasonID)
{
    try {
        CSeason season;
        season.SetActiveConnection(m_connection);
        return season.SeasonBetStyle(lSeasonID);
    } catch (const CorbaltError &) {
        return QString(); // the board query then fails and says why
    }
}

bool CLinesOdds::GetApplyVig()
{
    try {
        const QVariant applyVig = Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT ApplyVig FROM Manager ORDER BY ManagerID LIMIT 1"));
        return Variant::TrimmedText(applyVig) == QLatin1String("1");
    } catch (const CorbaltError &) {
        return false;
    }
}

void CLinesOdds::NewRecordset()
{
    modCorbalt::NewRecordset(m_rstData, m_connection);
    m_boardRecordset.reset();
}

Recordset &CLinesOdds::rstData()
{
    if (m_boardRecordset) {
        const Statement board = std::move(*m_boardRecordset);
        m_boardRecordset.reset();
        try {
            m_rstData.Open(board.sql, m_connection, board.params);
            if (board.byGameTime)
                ArrangeBoardByGameTime(m_rstData, board.byRotation);
        } catch (const CorbaltError &e) {
            m_errors.append(e.Description());
            m_rstData = Recordset();
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Lines & Odds"), e.Description());
        }
    }
    return m_rstData;
}

int CLinesOdds::ReadBoard(const Statement &statement)
{
    // A whole read: the saves stand on what this read shows.
    m_readMark.WholeRead(m_connection);
    Board board;
    board.statement = statement;
    RowReader rows;
    rows.Open(statement.sql, m_connection, statement.params);
    const int width = rows.FieldCount();
    int count = 0;
    while (rows.Next()) {
        for (int c = 0; c < width; ++c)
            board.values.push_back(rows.Value(c));
        ++count;
    }
    // Kinds after the rows: a column the catalogue does not type takes its kind from its values.
    for (int c = 0; c < width; ++c)
        board.columns.append({rows.Name(c), rows.Kind(c), 0});
    rows.Close();
    if (statement.byGameTime) {
        QList<QString> names;
        for (const ColumnShape &column : std::as_const(board.columns))
            names.append(column.name);
        const std::vector<QVariant> &read = board.values;
        const auto at = [&read, width](int row, int column) {
            return read[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
        };
        std::vector<QVariant> arranged;
        arranged.reserve(read.size());
        for (const int row : BoardOrderByGameTime(statement.byRotation, count, names, at))
            for (int c = 0; c < width; ++c)
                arranged.push_back(at(row, c));
        board.values = std::move(arranged);
    }

    Clear();
    m_board = std::move(board);
    qint16 nextTemporary = -99;
    for (int r = 0; r < count; ++r) {
        const qint32 stored = IdOf(m_board.values[static_cast<size_t>(r) * static_cast<size_t>(width)]);
        const qint32 key = stored != 0 ? stored : nextTemporary--;
        const QString itemKey = QString::number(key);
        m_items.Remove(itemKey);
        m_items.Add(nullptr, itemKey);
        m_board.rowOf.insert(key, r);
    }
    return count;
}

const QList<ColumnShape> &CLinesOdds::LineColumns()
{
    if (!m_board.sized) {
        const Statement &statement = m_board.statement;
        auto sizes = m_columnSizes.constFind(statement.sql);
        if (sizes == m_columnSizes.constEnd()) {
            // The reader gives no column sizes, which a line's fields keep as they always have: the
            // board's statement without rows gives them as a recordset reads them.
            Recordset shape;
            shape.Open(statement.sql + QStringLiteral(" LIMIT 0"), m_connection, statement.params);
            QList<int> read;
            for (const Field &field : shape.Fields())
                read.append(field.DefinedSize());
            sizes = m_columnSizes.insert(statement.sql, read);
        }
        for (qsizetype c = 0; c < m_board.columns.size() && c < sizes->size(); ++c)
            m_board.columns[c].definedSize = sizes->at(c);
        m_board.sized = true;
    }
    return m_board.columns;
}

std::shared_ptr<CLineOdd> CLinesOdds::BuildLine(qint32 key)
{
    auto item = std::make_shared<CLineOdd>();
    const auto row = m_board.rowOf.constFind(key);
    if (row != m_board.rowOf.constEnd()) {
        try {
            const QList<ColumnShape> &columns = LineColumns();
            const QVariant *values = m_board.values.data() + static_cast<size_t>(*row) * static_cast<size_t>(columns.size());
            LoadFields(item->Fields(), columns, values, kLineRules, QStringLiteral("LinesOddsID"), key);
        } catch (const CorbaltError &e) {
            m_errors.append(e.Description());
            throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Lines & Odds"), e.Description());
        }
    }
    item->SetActiveConnection(m_connection);
    item->SetState(key >= 0 ? kEditInProgress : kEditAdd);
    return item;
}

void CLinesOdds::BuildLines()
{
    for (qsizetype at = 1; at <= m_items.Count(); ++at) {
        std::shared_ptr<CLineOdd> &item = m_items.Item(at);
        if (!item)
            item = BuildLine(m_items.KeyAt(at).toInt());
    }
}

void CLinesOdds::RemoveLineOdd(qint32 key)
{
    if (key == 0)
        return;
    if (key == -1) {
        m_items.Clear();
        m_board = Board();
    } else
        m_items.Remove(QString::number(key));
}

bool CLinesOdds::Clear()
{
    RemoveLineOdd(-1);
    return false;
}

CLineOdd *CLinesOdds::Item(const QVariant &vIndex)
{
    auto *item = m_items.FindItem(vIndex);
    if (!item)
        return nullptr;
    if (!*item) {
        const qsizetype at = item - &*m_items.begin() + 1;
        *item = BuildLine(m_items.KeyAt(at).toInt());
    }
    return item->get();
}

bool CLinesOdds::GetLinesOdds(qint32 lSeasonID, const QString &sDateorWeek, bool bOnlyOnesSet,
                              const QDateTime &dAsOf, qint16 iPeriod, bool bSortByRot, bool bActiveGamesOnly,
                              qint32 lPlayerID, qint16 iDaysToShow, bool bInclude1HGames)
{
    if (lSeasonID == 0 || sDateorWeek.trimmed().isEmpty()) {
        Clear();
        return false;
    }
    const QString source = QStringLiteral("Get Lines & Odds");
    try {
        NewRecordset();
        const bool week = isWeek(sDateorWeek);
        QDate date;
        if (!week) {
            date = GameDateOf(sDateorWeek);
            if (!date.isValid())
                throw CorbaltError(modCorbalt::kReadFailed, source,
                                   QStringLiteral("\"%1\" is neither a game date nor a week.").arg(sDateorWeek.trimmed()));
        }
        m_seasonID = lSeasonID;
        m_period = iPeriod;
        m_dateOrWeek = week ? sDateorWeek.trimmed() : date.toString(QStringLiteral("MM/dd/yyyy"));
        const bool current = !dAsOf.isValid() || dAsOf.date() == Conv::ZeroDate();
        m_asOfPast = !current;
        m_forPlayer = lPlayerID > 0;

        // The style remembered from an earlier board saves a read on every refresh. The board then
        // finds no game when the season's style has changed since, here or on another computer,
        // and is read again with the style as it stands.
        const bool pseudo = CSeason::IsPseudoSeason(lSeasonID);
        const std::optional<QString> remembered =
            pseudo ? std::nullopt : SeasonBetStyles::Remembered(m_connection, lSeasonID);
        const QString betStyle = remembered ? *remembered : BetStyleOf(lSeasonID);
        const bool future = betStyle == kFuture;
        if (!future && betStyle != QLatin1String("Point Spread") && betStyle != QLatin1String("Money Line")
            && betStyle != QLatin1String("Point Spread & Money Line"))
            throw CorbaltError(modCorbalt::kReadFailed, source, QStringLiteral("The season has no known bet style."));

        // The text and its values are built in the order the placeholders appear.
        QString sql;
        QVariantList params;
        if (future) {
            // A proposition without a line shows its schedule odds, as text like a line's; only
            // what is typed over them is written, the schedule's save carries them to the line.
            sql = QStringLiteral("SELECT LO.LinesOddsID, Sch.SeasonID, Sch.ScheduleID, "
                                 "CAST(CASE WHEN LO.LinesOddsID IS NULL THEN Sch.Odds ELSE LO.Line END AS VARCHAR(15)) "
                                 "AS Line, "
                                 "Sch.GameDate, Sch.AwayTeamID AS EntityID, A.Team AS Entity, LO.ModifiedDate, "
                                 "LO.RotAway, LO.Inactive");
        } else {
            sql = QStringLiteral("SELECT LO.LinesOddsID, Sch.SeasonID, Sch.ScheduleID, LO.IgnoreWeb, LO.MoneyLineAway, "
                                 "LO.MoneyLineHome, LO.Line, LO.OverUnder, ")
                + vigColumn("VigLineAway") + QStringLiteral(", ") + vigColumn("VigLineHome") + QStringLiteral(", ")
                + vigColumn("VigOver") + QStringLiteral(", ") + vigColumn("VigUnder")
                + QStringLiteral(", Sch.GameDate, Sch.GameTime, Sch.AwayTeamID, Sch.HomeTeamID, Sch.Web, "
                                 "A.Team AS \"Away Team\", H.Team AS \"Home Team\", W.Week, LO.ModifiedDate, LO.RotAway, "
                                 "LO.RotHome, LO.Inactive, LO.MoneyLineTie, LO.InfoAway, LO.InfoHome, Spt.Sport, Sea.Ties, ");
            if (iPeriod >= 1) {
                // A new line saved from a half's board is stored for that half.
                sql += QStringLiteral("CAST(? AS INTEGER) AS Period");
                params.append(int(iPeriod));
            } else {
                sql += QStringLiteral("LO.Period");
            }
        }

        // Futures have full-game lines only.
        const qint16 period = future ? 0 : iPeriod;
        const auto periodTest = [&](const QString &alias) {
            if (period >= 1) {
                params.append(int(period));
                return QStringLiteral(" AND %1.Period = ?").arg(alias);
            }
            return QStringLiteral(" AND COALESCE(%1.Period, 0) = 0").arg(alias);
        };
        sql += QStringLiteral(" FROM Schedule Sch LEFT JOIN ")
            + (current ? QStringLiteral("LinesOdds") : QStringLiteral("LinesOddsH"))
            + QStringLiteral(" LO ON LO.SeasonID = Sch.SeasonID AND LO.ScheduleID = Sch.ScheduleID");
        sql += periodTest(QStringLiteral("LO"));
        if (!current) {
            // The version current at the moment: the latest stamped at or before it, and of two
            // stamped alike the one written last.
            sql += QStringLiteral(" AND LO.LinesOddsHID = (SELECT LO2.LinesOddsHID FROM LinesOddsH LO2 "
                                  "WHERE LO2.SeasonID = Sch.SeasonID AND LO2.ScheduleID = Sch.ScheduleID");
            sql += periodTest(QStringLiteral("LO2"));
            sql += QStringLiteral(" AND LO2.ModifiedDate <= ? ORDER BY LO2.ModifiedDate DESC, LO2.LinesOddsHID DESC "
                                  "LIMIT 1)");
            params.append(dAsOf);
        }
        sql += QStringLiteral(" LEFT JOIN Season Sea ON Sea.SeasonID = Sch.SeasonID");
        if (!future) {
            sql += QStringLiteral(" LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID"
                                  " LEFT JOIN Manager M ON M.ManagerID = (SELECT MIN(M2.ManagerID) FROM Manager M2)"
                                  " LEFT JOIN Player P ON P.PlayerID = ?"
                                  " LEFT JOIN Week W ON W.WeekID = Sch.WeekID"
                                  " INNER JOIN Team H ON H.TeamID = Sch.HomeTeamID");
            params.append(lPlayerID > 0 ? lPlayerID : 0);
        }
        sql += QStringLiteral(" INNER JOIN Team A ON A.TeamID = Sch.AwayTeamID WHERE ");

        if (future) {
            sql += QStringLiteral("Sch.SeasonID = ? AND Sch.GameDate = ?");
            params << lSeasonID << QVariant(date);
        } else if (pseudo) {
            qint16 days = modCorbalt::GetDaysToShow(m_connection);
            if ((lSeasonID == CSeason::kTodaysGames || lSeasonID == CSeason::kMultipleStraightWagers) && iDaysToShow >= 1)
                days = iDaysToShow;
            sql += QStringLiteral("Sch.GameDate >= ? AND Sch.GameDate <= ?");
            params << QVariant(date) << QVariant(date.addDays(days - 1));
        } else if (week) {
            sql += QStringLiteral("Sch.SeasonID = ? AND lower(trim(W.Week)) = lower(?)");
            params << lSeasonID << m_dateOrWeek;
        } else {
            sql += QStringLiteral("Sch.SeasonID = ? AND Sch.GameDate = ?");
            params << lSeasonID << QVariant(date);
        }
        if (remembered) {
            sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Season BSea INNER JOIN BetStyle BS ON BS.BetStyleID = "
                                  "BSea.BetStyleID WHERE BSea.SeasonID = ? AND trim(BS.BetStyle) = ?)");
            params << lSeasonID << betStyle;
        }
        if (bOnlyOnesSet)
            sql += QStringLiteral(" AND LO.ModifiedDate IS NOT NULL");
        if (bActiveGamesOnly)
            sql += QStringLiteral(" AND COALESCE(LO.Inactive, 0) <> 1");
        if (!bInclude1HGames && !future) {
            sql += QStringLiteral(" AND NOT ") + LikeNoCase(QStringLiteral("A.Team"));
            params.append(kFirstHalfPattern);
        }

        // The game time sorts by its time of day, which its text does not give in SQL: the rows
        // come by their other keys and the time is put in after the read (OrderByGameTime).
        const QString rotation = bSortByRot ? kRotationOrder + QStringLiteral(", ") : QString();
        const QString team =
            m_connection.Dialect().NameOrder(QStringLiteral("A.Team")) + QStringLiteral(", Sch.ScheduleID");
        if (future)
            sql += QStringLiteral(" ORDER BY ") + rotation + team;
        else if (pseudo)
            sql += QStringLiteral(" ORDER BY Sch.GameDate NULLS FIRST, ") + rotation + team;
        else if (week)
            sql += QStringLiteral(" ORDER BY W.SortOrder NULLS FIRST, ") + rotation
                + QStringLiteral("Sch.GameDate NULLS FIRST, ") + team;
        else
            sql += QStringLiteral(" ORDER BY ") + rotation + QStringLiteral("Sch.GameDate NULLS FIRST, ") + team;

        const Statement board{sql, params, !future, bSortByRot};
        const int rows = ReadBoard(board);
        if (!remembered || rows > 0) {
            if (!pseudo)
                SeasonBetStyles::Remember(m_connection, lSeasonID, betStyle);
            m_boardRecordset = board;
            return rows > 0;
        }
        SeasonBetStyles::Forget(m_connection, lSeasonID);
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        m_boardRecordset.reset();
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
    // Once more with the style read from the book.
    return GetLinesOdds(lSeasonID, sDateorWeek, bOnlyOnesSet, dAsOf, iPeriod, bSortByRot, bActiveGamesOnly, lPlayerID,
                        iDaysToShow, bInclude1HGames);
}

bool CLinesOdds::GetLinesOddsByScheduleID(qint32 lScheduleID, qint16 iPeriod)
{
    if (lScheduleID == 0)
        return false;
    try {
        NewRecordset();
        m_rstData.Open(QStringLiteral("SELECT S.AwayTeamID, S.HomeTeamID, LO.* FROM LinesOdds LO "
                                      "INNER JOIN Schedule S ON S.ScheduleID = LO.ScheduleID "
                                      "WHERE LO.ScheduleID = ? AND COALESCE(LO.Period, 0) = ? ORDER BY LO.LinesOddsID"),
                       m_connection, QVariantList{lScheduleID, int(iPeriod)});
        return !m_rstData.IsEOF();
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Lines & Odds By Schedule ID"), e.Description());
    }
}

bool CLinesOdds::ValidateLinesOdds()
{
    m_errors.clear();
    const QString betStyle = BetStyleOf(m_seasonID);
    const bool applyVig = GetApplyVig();
    bool valid = true;
    for (auto &item : *this)
        valid = item->ValidateLineOdd(betStyle, applyVig) && valid;
    if (!valid)
        Q_EMIT RecordInvalid();
    return valid;
}

bool CLinesOdds::DataChanged()
{
    bool changed = false;
    // A line whose record was never built is as read.
    for (const auto &item : m_items) {
        if (item && item->DataChanged()) {
            changed = true;
            break;
        }
    }
    if (changed)
        Q_EMIT RecordChanged();
    return changed;
}

namespace {

bool sameText(const QVariant &a, const QVariant &b) { return Variant::TrimmedText(a) == Variant::TrimmedText(b); }

// A field a clerk (or the save's own rewriting) changed since the board read it.
bool changedSinceRead(const CField &field) { return !sameText(field.Value(), field.OriginalValue()); }

// What the clerk calls a column of a line, in a refusal.
QString captionOf(const QString &column, bool future)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("rotaway"), QStringLiteral("Away rotation number")},
        {QStringLiteral("rothome"), QStringLiteral("Home rotation number")},
        {QStringLiteral("moneylineaway"), QStringLiteral("Away money line")},
        {QStringLiteral("moneylinehome"), QStringLiteral("Home money line")},
        {QStringLiteral("moneylinetie"), QStringLiteral("Tie money line")},
        {QStringLiteral("line"), QStringLiteral("Spread")},
        {QStringLiteral("overunder"), QStringLiteral("Total")},
        {QStringLiteral("viglineaway"), QStringLiteral("Away spread vig")},
        {QStringLiteral("viglinehome"), QStringLiteral("Home spread vig")},
        {QStringLiteral("vigover"), QStringLiteral("Over vig")},
        {QStringLiteral("vigunder"), QStringLiteral("Under vig")},
        {QStringLiteral("inactive"), QStringLiteral("Off the board")},
        {QStringLiteral("ignoreweb"), QStringLiteral("Ignore web")},
        {QStringLiteral("infoaway"), QStringLiteral("Away note")},
        {QStringLiteral("infohome"), QStringLiteral("Home note")},
        {QStringLiteral("gamedate"), QStringLiteral("Game date")},
        {QStringLiteral("gametime"), QStringLiteral("Game time")},
    };
    const QString key = column.toLower();
    if (future && key == QLatin1String("line"))
        return QStringLiteral("Odds");
    if (future && key == QLatin1String("rotaway"))
        return QStringLiteral("Rotation number");
    return captions.value(key, column);
}

QString movedText(const QString &column, bool future, const QVariant &stored, const QVariant &read)
{
    const bool flag = isLineFlagColumn(column);
    return SavedFields::MovedText(captionOf(column, future), SavedFields::Shown(stored, flag),
                                  SavedFields::Shown(read, flag));
}

} // namespace

QString CLinesOdds::TitleOf(const CLineOdd &item, bool future)
{
    return future ? item.Text(QStringLiteral("Entity"))
                  : item.Text(QStringLiteral("Away Team")) + QStringLiteral(" @ ") + item.Text(QStringLiteral("Home Team"));
}

std::optional<QVariant> CLinesOdds::ValueToWrite(const Platform::Field &column, const CField &field)
{
    const QString name = column.Name();
    // A text the board read through an expression (the vigs, a proposition's odds) has no
    // type of its own; the stored column's kind says it is text.
    const int type = field.DataType() == VarType::Empty && column.Type() == VarType::String ? VarType::String
                                                                                            : field.DataType();
    switch (type) {
    case VarType::Integer:
    case VarType::Double: {
        const auto value = FieldWriteValue(field, isLineFlagColumn(name) ? QVariant(0) : Variant::Null());
        if (!value)
            throw CorbaltError(kValueNotAccepted, QStringLiteral("Save Lines Odds"), FieldValueError(field));
        return value;
    }
    case VarType::String: {
        // An empty text stays an empty text, never Null.
        const QVariant &value = field.Value();
        const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
        return emptyText ? QVariant(QStringLiteral("")) : value;
    }
    default:
        return std::nullopt; // dates and stamps are not copied back
    }
}

QStringList CLinesOdds::MovedFields(const Platform::Recordset &stored, const CLineOdd &item, bool future)
{
    // A price moves as one: a spread typed over a vig another computer changed is refused.
    std::vector<SavedFields::Compared> row;
    for (const Field &column : stored.Fields()) {
        const QString name = column.Name();
        const CField *field = item.Fields().Item(name);
        if (!field || name.compare(QLatin1String("LinesOddsID"), Qt::CaseInsensitive) == 0)
            continue;
        // Dates and stamps are not written, nor compared.
        const std::optional<QVariant> value = ValueToWrite(column, *field);
        if (value)
            row.push_back({field, column.Value(), changedSinceRead(*field) ? value : std::nullopt});
    }
    QStringList moved;
    for (const SavedFields::Compared *column : SavedFields::MovedByUnit(row, SavedFields::PriceUnits()))
        moved << movedText(column->field->Name(), future, column->stored, column->field->OriginalValue());
    return moved;
}

qint32 CLinesOdds::WriteLine(CLineOdd &item, bool future, const QDateTime &stamp, QStringList &moved)
{
    const bool isNew = item.State() == kEditAdd;
    const QString title = TitleOf(item, future);
    const auto refuse = [&moved, &title](const QStringList &what) {
        moved << SavedFields::Block(title, what);
        return 0;
    };
    const QString select = future ? QStringLiteral("SELECT LinesOddsID, SeasonID, ScheduleID, Line, RotAway, Inactive, "
                                                   "ModifiedDate FROM LinesOdds WHERE LinesOddsID = ?")
                                  : QStringLiteral("SELECT * FROM LinesOdds WHERE LinesOddsID = ?");
    const qint32 key = isNew ? -1 : static_cast<qint32>(item.Number(QStringLiteral("LinesOddsID")));
    if (isNew) {
        // Another computer may have given the game its line since the board was read.
        const QString period = future ? QString() : QStringLiteral(" AND COALESCE(Period, 0) = ?");
        QVariantList params{static_cast<qint32>(item.Number(QStringLiteral("ScheduleID")))};
        if (!future)
            params << int(m_period);
        Recordset other;
        other.Open((future ? QStringLiteral("SELECT * FROM LinesOdds WHERE ScheduleID = ?")
                           : QStringLiteral("SELECT * FROM LinesOdds WHERE ScheduleID = ?") + period)
                       + QStringLiteral(" ORDER BY LinesOddsID"),
                   m_connection, params);
        if (!other.IsEOF())
            return refuse({kEnteredElsewhere});
    }
    Recordset rst;
    SavedFields::ReadHeld(rst, m_connection, QStringLiteral("Save Lines Odds"), select, QVariantList{key});
    if (isNew) {
        rst.AddNew();
    } else if (rst.IsEOF()) {
        return refuse({QStringLiteral("the line is no longer stored; another computer removed it")});
    } else if (const QStringList fields = MovedFields(rst, item, future); !fields.isEmpty()) {
        return refuse(fields);
    }
    for (const Field &column : rst.Fields()) {
        const QString name = column.Name();
        if (name.compare(QLatin1String("LinesOddsID"), Qt::CaseInsensitive) == 0)
            continue;
        const CField *field = item.Fields().Item(name);
        // A field this screen did not change is not written: another computer's value stays.
        if (!field || (!isNew && !changedSinceRead(*field)))
            continue;
        if (const std::optional<QVariant> value = ValueToWrite(column, *field))
            column.SetValue(*value);
    }
    // One clock for every stamp, on both back-ends.
    rst.SetValue(QStringLiteral("ModifiedDate"), stamp);
    switch (SavedFields::WriteRow(rst, m_connection, isNew)) {
    case SavedFields::RowWrite::Written:
        break;
    case SavedFields::RowWrite::Duplicate:
        return refuse({kEnteredElsewhere});
    case SavedFields::RowWrite::Moved: {
        // Written on another computer between the read above and this write: what is stored now.
        Recordset now;
        now.Open(select, m_connection, QVariantList{key});
        QStringList fields = now.IsEOF() ? QStringList{QStringLiteral("the line is no longer stored; another computer removed it")}
                                         : MovedFields(now, item, future);
        if (fields.isEmpty())
            fields << QStringLiteral("it was changed on another computer while this one saved it");
        return refuse(fields);
    }
    }
    return IdOf(rst.Value(QStringLiteral("LinesOddsID")));
}

QString CLinesOdds::LinesMovedText(const QStringList &moved)
{
    return QStringLiteral("Lines were changed on another computer after this screen read them, so nothing was saved:")
        + kCrLf + kCrLf + moved.join(kCrLf) + kCrLf
        + QStringLiteral("Read the lines again to see them as they are stored now, then enter your changes once more "
                         "and save.");
}

void CLinesOdds::WriteGameTime(const CLineOdd &item, bool future, QStringList &moved, qsizetype movedBefore)
{
    const QString source = QStringLiteral("Save Lines Odds");
    const CField *date = item.Fields().Item(QStringLiteral("GameDate"));
    const CField *time = item.Fields().Item(QStringLiteral("GameTime"));
    if (!date || !time)
        return;
    const auto dayOf = [](const QVariant &value) {
        return value.typeId() == QMetaType::QDate ? value.toDate() : GameDateOf(Variant::TrimmedText(value));
    };
    const QString dateText = item.Text(QStringLiteral("GameDate"));
    const QDate gameDate = GameDateOf(dateText);
    if (!dateText.isEmpty() && !gameDate.isValid())
        throw CorbaltError(kValueNotAccepted, source, QStringLiteral("\"%1\" is not a game date.").arg(dateText));
    // Only a date or time this board changed is written, and only over the one it read.
    if (dayOf(date->OriginalValue()) == gameDate && !changedSinceRead(*time))
        return;
    const qint32 game = static_cast<qint32>(item.Number(QStringLiteral("ScheduleID")));
    Recordset stored;
    SavedFields::ReadHeld(stored, m_connection, source,
                          QStringLiteral("SELECT GameDate, GameTime FROM Schedule WHERE ScheduleID = ?"), QVariantList{game});
    if (stored.IsEOF())
        return; // the game went with its line
    QStringList fields;
    const QVariant storedDate = stored.Value(QStringLiteral("GameDate"));
    if (dayOf(storedDate) != dayOf(date->OriginalValue()) && dayOf(storedDate) != gameDate)
        fields << movedText(QStringLiteral("GameDate"), future, storedDate, date->OriginalValue());
    const QVariant storedTime = stored.Value(QStringLiteral("GameTime"));
    if (!sameText(storedTime, time->OriginalValue()) && !sameText(storedTime, time->Value()))
        fields << movedText(QStringLiteral("GameTime"), future, storedTime, time->OriginalValue());
    if (!fields.isEmpty()) {
        // One block per line: the game's fields join the line's own, when it has some.
        if (moved.size() > movedBefore)
            moved << moved.takeLast() + SavedFields::Bullets(fields);
        else
            moved << SavedFields::Block(TitleOf(item, future), fields);
        return;
    }
    Command(m_connection)
        .Execute(QStringLiteral("UPDATE Schedule SET GameDate = ?, GameTime = ? WHERE ScheduleID = ?"),
                 QVariantList{gameDate.isValid() ? QVariant(gameDate) : Variant::Null(), item.Text(QStringLiteral("GameTime")),
                              game},
                 source);
}

bool CLinesOdds::Save(bool bSaveGameTime)
{
    const QString source = QStringLiteral("Save Lines Odds");
    if (ReadOnlyBoard()) {
        m_errors = QStringList{kReadOnlyBoard};
        throw CorbaltError(modCorbalt::kSaveFailed, source, kReadOnlyBoard);
    }
    // A screen read before a restore hears of the restore before any rule or question of the save.
    WriteGuard::RefuseIfRestored(m_connection, source, m_readMark);
    short cancel = 0;
    Q_EMIT BeforeRecordSave(cancel);
    if (cancel != 0)
        return false;
    // Only the lines a user typed into are written: a game nobody gave a line keeps none. Told
    // apart before the validation, which rewrites blanks as "OFF" and rotation numbers as 9999;
    // the lines nobody typed into get back what the board read, so that they stay untouched.
    const bool future = BetStyleOf(m_seasonID) == kFuture;
    std::vector<CLineOdd *> typed;
    std::vector<std::pair<CField *, QVariant>> untouched;
    for (auto &item : *this) {
        if (item->DataChanged()) {
            typed.push_back(item.get());
            continue;
        }
        for (const auto &field : item->Fields())
            untouched.emplace_back(field.get(), field->Value());
    }
    const bool valid = ValidateLinesOdds();
    for (const auto &[field, value] : untouched)
        field->SetValue(value);
    if (!valid)
        return false;
    try {
        const QDateTime stamp = modCorbalt::GetServerDate(m_connection);
        // Nothing typed: nothing to write, so no write is opened (a board never read has no mark).
        std::optional<BookWrite> write;
        if (!typed.empty()) {
            write.emplace(m_connection, source, m_readMark);
            WriteGuard::RequireRight(m_connection, source, WriteGuard::kModifyLinesRight);
            // The games of the lines held first, as every save of games does.
            QList<qint32> games;
            for (const CLineOdd *item : typed)
                games.append(static_cast<qint32>(item->Number(QStringLiteral("ScheduleID"))));
            SavedFields::HoldGames(m_connection, source, games);
        }
        QStringList moved;
        for (CLineOdd *item : typed) {
            const qsizetype movedBefore = moved.size();
            WriteLine(*item, future, stamp, moved);
            if (bSaveGameTime)
                WriteGameTime(*item, future, moved, movedBefore);
        }
        if (!moved.isEmpty())
            throw CorbaltError(kLineMoved, source, LinesMovedText(moved));
        if (write)
            write->Commit();
        for (CLineOdd *item : typed)
            item->SetState(kEditInProgress);
    } catch (const CorbaltError &e) {
        if (!e.Description().trimmed().isEmpty())
            m_errors.append(e.Description());
        // The guard's refusal keeps its number, as every write tells it.
        const bool kept = e.Number() == kLineMoved || e.Number() == WriteGuard::kWriteRefused;
        throw CorbaltError(kept ? e.Number() : modCorbalt::kSaveFailed, source, e.Description());
    }
    // The board again as stored: new lines under their keys.
    const QString dateOrWeek = m_dateOrWeek;
    GetLinesOdds(m_seasonID, dateOrWeek, false, QDateTime(), m_period, false, false, 0, 0, false);
    Q_EMIT RecordSaveComplete();
    return true;
}

bool CLinesOdds::SaveLine(const QVariant &vIndex)
{
    const QString source = QStringLiteral("Save Lines Odds");
    if (ReadOnlyBoard()) {
        m_errors = QStringList{kReadOnlyBoard};
        throw CorbaltError(modCorbalt::kSaveFailed, source, kReadOnlyBoard);
    }
    WriteGuard::RefuseIfRestored(m_connection, source, m_readMark);
    m_errors.clear();
    CLineOdd *item = Item(vIndex);
    if (!item)
        throw CorbaltError(kRowNotFound, source, QStringLiteral("The line is no longer on the board; read it again."));
    // A line nobody typed into is not written (before the validation rewrites its blanks).
    if (!item->DataChanged())
        return false;
    if (!item->ValidateLineOdd(BetStyleOf(m_seasonID), GetApplyVig())) {
        Q_EMIT RecordInvalid();
        return false;
    }
    try {
        const bool future = BetStyleOf(m_seasonID) == kFuture;
        const QDateTime stamp = modCorbalt::GetServerDate(m_connection);
        BookWrite write(m_connection, source, m_readMark);
        // One line, changed from the wager entry board while a wager is taken.
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kLinesOnTheFlyRight);
        SavedFields::HoldGames(m_connection, source, {static_cast<qint32>(item->Number(QStringLiteral("ScheduleID")))});
        QStringList moved;
        const qint32 key = WriteLine(*item, future, stamp, moved);
        if (!moved.isEmpty())
            throw CorbaltError(kLineMoved, source, LinesMovedText(moved));
        write.Commit();
        // As stored: the next change of the line is measured from here.
        for (const auto &field : item->Fields())
            field->SetOriginalValue(field->Value());
        if (CField *id = item->Fields().Item(QStringLiteral("LinesOddsID")))
            id->SetValue(key);
        item->SetState(kEditInProgress);
    } catch (const CorbaltError &e) {
        if (!e.Description().trimmed().isEmpty())
            m_errors.append(e.Description());
        // The guard's refusal keeps its number, as every write tells it.
        const bool kept = e.Number() == kLineMoved || e.Number() == WriteGuard::kWriteRefused;
        throw CorbaltError(kept ? e.Number() : modCorbalt::kSaveFailed, source, e.Description());
    }
    return true;
}

bool CLinesOdds::InactivateInProgressGames(const QString &sGameDate)
{
    const QString source = QStringLiteral("Inactivate In-Progress Games");
    try {
        const GameStartRule rule = GameStartRule::Read(m_connection);
        const QDateTime stamp = modCorbalt::GetServerDate(m_connection);
        const QDate last = isWeek(sGameDate) ? stamp.date() : GameDateOf(sGameDate);
        if (!last.isValid())
            throw CorbaltError(kValueNotAccepted, source,
                               QStringLiteral("\"%1\" is neither a game date nor a week.").arg(sGameDate.trimmed()));
        // It writes what it reads here, under the mark of the board this object shows (so that a
        // screen read before a restore hears of it), or of this read when it shows none yet.
        const WriteGuard::Mark mark = m_readMark ? m_readMark : WriteGuard::ReadMark(m_connection);
        Recordset rst;
        rst.Open(QStringLiteral("SELECT LO.LinesOddsID, Sch.GameDate, Sch.GameTime FROM LinesOdds LO "
                                "INNER JOIN Schedule Sch ON Sch.ScheduleID = LO.ScheduleID "
                                "WHERE Sch.GameDate >= ? AND Sch.GameDate <= ? AND COALESCE(LO.Period, 0) IN (0, 1) "
                                "AND COALESCE(LO.Inactive, 0) = 0 ORDER BY LO.LinesOddsID"),
                 m_connection, QVariantList{last.addDays(-3), last});
        BookWrite write(m_connection, source, mark);
        Command command(m_connection);
        for (; !rst.IsEOF(); rst.MoveNext()) {
            if (!rule.Started(rst.Value(QStringLiteral("GameDate")), Variant::Text(rst.Value(QStringLiteral("GameTime")))))
                continue;
            command.Execute(QStringLiteral("UPDATE LinesOdds SET Inactive = 1, ModifiedDate = ? WHERE LinesOddsID = ?"),
                            QVariantList{stamp, rst.Value(QStringLiteral("LinesOddsID"))}, source);
        }
        write.Commit();
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
}

bool CLinesOdds::Copy1HLinesToFull(qint32 lSeasonID, const QString &sGameDate)
{
    const QString source = QStringLiteral("Copy 1H Lines To Full");
    const QDate date = GameDateOf(sGameDate);
    if (lSeasonID == 0 || sGameDate.trimmed().isEmpty())
        return false;
    try {
        if (!date.isValid())
            throw CorbaltError(kValueNotAccepted, source,
                               QStringLiteral("\"%1\" is not a game date.").arg(sGameDate.trimmed()));
        // A first-half game is matched to the full game of the same season and date whose away
        // and home team names are its own without the "(1H)" mark (blanks and case aside).
        const QString strip =
            QStringLiteral("lower(trim(CASE WHEN lower(%1) LIKE '(1h)%' THEN substr(%1, 5) ELSE %1 END))");
        // As InactivateInProgressGames: the board's mark, or this read's.
        const WriteGuard::Mark mark = m_readMark ? m_readMark : WriteGuard::ReadMark(m_connection);
        const QDateTime stamp = modCorbalt::GetServerDate(m_connection);
        BookWrite write(m_connection, source, mark);
        WriteGuard::RequireRight(m_connection, source, WriteGuard::kModifyLinesRight);
        // The date's games held before the first halves' lines are read: a line saved on another
        // computer meanwhile is copied as it committed it, never as it stood before.
        BookWrite::Hold(m_connection, source,
                        QStringLiteral("SELECT ScheduleID FROM Schedule WHERE SeasonID = ? AND GameDate = ? "
                                       "ORDER BY ScheduleID"),
                        QVariantList{lSeasonID, date});
        Recordset halves;
        halves.Open(QStringLiteral("SELECT F.ScheduleID AS FullID, F.SeasonID AS FullSeasonID, L.RotAway, L.RotHome, "
                                   "L.MoneyLineAway, L.MoneyLineHome, L.MoneyLineTie, L.Line, L.OverUnder, "
                                   "L.VigLineAway, L.VigLineHome, L.VigOver, L.VigUnder, L.Inactive, L.IgnoreWeb, "
                                   "L.InfoAway, L.InfoHome "
                                   "FROM Schedule H INNER JOIN LinesOdds L ON L.ScheduleID = H.ScheduleID "
                                   "AND COALESCE(L.Period, 0) = 0 "
                                   "INNER JOIN Team HA ON HA.TeamID = H.AwayTeamID "
                                   "INNER JOIN Team HH ON HH.TeamID = H.HomeTeamID "
                                   "INNER JOIN Schedule F ON F.SeasonID = H.SeasonID AND F.GameDate = H.GameDate "
                                   "AND F.ScheduleID <> H.ScheduleID "
                                   "INNER JOIN Team FA ON FA.TeamID = F.AwayTeamID "
                                   "INNER JOIN Team FH ON FH.TeamID = F.HomeTeamID "
                                   "WHERE H.SeasonID = ? AND H.GameDate = ? AND ")
                        + LikeNoCase(QStringLiteral("HA.Team")) + QStringLiteral(" AND NOT ")
                        + LikeNoCase(QStringLiteral("FA.Team")) + QStringLiteral(" AND lower(trim(FA.Team)) = ")
                        + strip.arg(QStringLiteral("HA.Team")) + QStringLiteral(" AND lower(trim(FH.Team)) = ")
                        + strip.arg(QStringLiteral("HH.Team")) + QStringLiteral(" ORDER BY H.ScheduleID, L.LinesOddsID"),
                    m_connection, QVariantList{lSeasonID, date, kFirstHalfPattern, kFirstHalfPattern});
        static const char *const copied[] = {"RotAway",   "RotHome",     "MoneyLineAway", "MoneyLineHome",
                                             "MoneyLineTie", "Line",     "OverUnder",     "VigLineAway",
                                             "VigLineHome", "VigOver",   "VigUnder",      "Inactive",
                                             "IgnoreWeb", "InfoAway",    "InfoHome"};
        for (; !halves.IsEOF(); halves.MoveNext()) {
            Recordset line;
            line.Open(QStringLiteral("SELECT * FROM LinesOdds WHERE ScheduleID = ? AND Period = 1 ORDER BY LinesOddsID"),
                      m_connection, QVariantList{halves.Value(QStringLiteral("FullID"))});
            const bool isNew = line.IsEOF();
            if (isNew) {
                line.AddNew();
                line.SetValue(QStringLiteral("SeasonID"), halves.Value(QStringLiteral("FullSeasonID")));
                line.SetValue(QStringLiteral("ScheduleID"), halves.Value(QStringLiteral("FullID")));
                line.SetValue(QStringLiteral("Period"), 1);
            }
            bool changed = isNew;
            for (const char *name : copied) {
                const QString column = QLatin1String(name);
                const QVariant value = halves.Value(column);
                if (isNew || Variant::Text(line.Value(column)) != Variant::Text(value)
                    || Variant::IsNull(line.Value(column)) != Variant::IsNull(value)) {
                    line.SetValue(column, value);
                    changed = true;
                }
            }
            if (!changed)
                continue; // the same line: no new version in the history
            line.SetValue(QStringLiteral("ModifiedDate"), stamp);
            line.Update();
        }
        write.Commit();
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(e.Number() == WriteGuard::kWriteRefused ? e.Number() : modCorbalt::kSaveFailed, source,
                           e.Description());
    }
}

} // namespace Corbalt
