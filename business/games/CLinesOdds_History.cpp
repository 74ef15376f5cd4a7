// The history of the lines: every stored version of a line, the last moves of a game's line, and
// whether a team's games have lines.

#include "business/games/CLinesOdds.h"

#include "business/datacore/BookNames.h"
#include "business/datacore/modCorbalt.h"
#include "business/games/LineHistoryGrid.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

using namespace Platform;

namespace {

using BookNames::kPointSpread;
using BookNames::kMoneyLine;
using BookNames::kBoth;
using BookNames::kFuture;

// Lays out the grid GetHistory has just bound. Columns are found by caption, and the captions are
// the aliases in GetHistory's SELECT, so an alias renamed there must be renamed here too;
// otherwise its column falls back to automatic width and is no longer hidden.
void layOutHistoryGrid(LineHistoryGrid &grid, const QString &betStyle, bool allowTies)
{
    // For these columns only the heading is centred and the cells keep their alignment; for those
    // in the second list the cells are centred instead. Both lists serve every bet style, so they
    // name columns that a given statement may not select.
    static const QStringList narrowCentredHeads{
        QStringLiteral("Money Line (Away)"), QStringLiteral("Money Line (Home)"), QStringLiteral("Money Line (Tie)"),
        QStringLiteral("Vig ATS (Away)"),    QStringLiteral("Vig ATS (Home)"),    QStringLiteral("Vig Over"),
        QStringLiteral("Vig Under"),         QStringLiteral("Line"),              QStringLiteral("Over/Under"),
        QStringLiteral("Odds")};
    static const QStringList narrowCentred{
        QStringLiteral("Ignore Web (Away)"), QStringLiteral("Ignore Web (Home)"), QStringLiteral("Inactive"),
        QStringLiteral("Ignore Web"),        QStringLiteral("Rot #"),             QStringLiteral("Rot # (Away)"),
        QStringLiteral("Rot # (Home)")};
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        const QString caption = grid.Caption(i);
        if (narrowCentredHeads.contains(caption, Qt::CaseInsensitive)) {
            grid.SetHeadAlignment(i, LineHistoryGrid::Centre);
            grid.SetWidth(i, 950);
        } else if (narrowCentred.contains(caption, Qt::CaseInsensitive)) {
            grid.SetWidth(i, 950);
            grid.SetAlignment(i, LineHistoryGrid::Centre);
        } else {
            grid.AutoSize(i);
        }
    }
    // This comes after the loop on purpose: the caption is in neither list, so the loop has
    // already auto-sized the column and the fixed width has to replace that.
    if (const int stamp = grid.ColumnOf(QStringLiteral("Modified Date/Time")); stamp >= 0) {
        grid.SetNumberFormat(stamp, QStringLiteral("mm/dd/yyyy hh:mm:ss AMPM"));
        grid.SetWidth(stamp, 2200);
        grid.SetAlignment(stamp, LineHistoryGrid::Left);
    }
    // The teams are in the screen's title; a style shows only the lines it takes wagers on.
    QStringList hidden;
    if (betStyle == kPointSpread) {
        hidden = {QStringLiteral("Away Team"), QStringLiteral("Home Team"), QStringLiteral("Money Line (Away)"),
                  QStringLiteral("Money Line (Home)"), QStringLiteral("Money Line (Tie)")};
    } else if (betStyle == kMoneyLine) {
        hidden = {QStringLiteral("Away Team"), QStringLiteral("Home Team"), QStringLiteral("Line"),
                  QStringLiteral("Over/Under")};
        // Money line is the one style where the tie column can stay visible, and only when ties
        // are allowed; the point spread and combined styles hide it whatever allowTies says.
        if (!allowTies)
            hidden << QStringLiteral("Money Line (Tie)");
    } else if (betStyle == kBoth) {
        hidden = {QStringLiteral("Away Team"), QStringLiteral("Home Team"), QStringLiteral("Money Line (Tie)")};
    } else if (betStyle == kFuture) {
        hidden = {QStringLiteral("Entity")};
    }
    for (const QString &caption : hidden) {
        // A caption the grid does not have is skipped.
        if (const int column = grid.ColumnOf(caption); column >= 0)
            grid.SetVisible(column, false);
    }
}

} // namespace

// The season only decides the bet style, and with it the statement and the layout; the rows are
// chosen by the line's key alone. True means the read succeeded, even if the line has no stored
// versions.
bool CLinesOdds::GetHistory(qint32 lSeasonID, qint32 lLinesOddsID, LineHistoryGrid *grdGrid, bool bAllowTies)
{
    // Returns before anything is touched, so rstData still holds whatever was read earlier.
    if (lLinesOddsID == 0 || lSeasonID == 0)
        return false;
    const QString source = QStringLiteral("Get History");
    try {
        const QString betStyle = BetStyleOf(lSeasonID);
        const bool applyVig = GetApplyVig();
        NewRecordset();
        // Template for a yes/no column: %1 is the table column, %2 its caption. With IgnoreWeb and
        // "Ignore Web" it gives CASE WHEN LO.IgnoreWeb = 1 THEN 'Yes' ELSE 'No' END AS "Ignore
        // Web". A null flag falls to ELSE and shows as No.
        const QString flag = QStringLiteral("CASE WHEN LO.%1 = 1 THEN 'Yes' ELSE 'No' END AS \"%2\"");
        QString sql;
        if (betStyle == kFuture) {
            // A future has one entrant, stored as the game's away team, so there is no join to a
            // home team; its odds are kept in the Line column and its rotation number in RotAway.
            sql = QStringLiteral("SELECT A.Team AS \"Entity\", LO.ModifiedDate AS \"Modified Date/Time\", "
                                 "LO.RotAway AS \"Rot #\", LO.Line AS \"Odds\", ")
                + flag.arg(QStringLiteral("Inactive"), QStringLiteral("Inactive"))
                + QStringLiteral(" FROM LinesOddsH LO INNER JOIN Season Sea ON Sea.SeasonID = LO.SeasonID "
                                 "INNER JOIN Schedule Sch ON Sch.ScheduleID = LO.ScheduleID "
                                 "INNER JOIN BetStyle BS ON BS.BetStyleID = Sea.BetStyleID "
                                 "INNER JOIN Team A ON A.TeamID = Sch.AwayTeamID");
        } else if (betStyle == kPointSpread || betStyle == kMoneyLine || betStyle == kBoth) {
            sql = QStringLiteral("SELECT A.Team AS \"Away Team\", H.Team AS \"Home Team\", "
                                 "LO.ModifiedDate AS \"Modified Date/Time\", LO.RotAway AS \"Rot # (Away)\", "
                                 "LO.RotHome AS \"Rot # (Home)\", LO.MoneyLineAway AS \"Money Line (Away)\", "
                                 "LO.MoneyLineHome AS \"Money Line (Home)\", LO.MoneyLineTie AS \"Money Line (Tie)\", "
                                 "LO.Line AS \"Line\", LO.OverUnder AS \"Over/Under\", ");
            // The test is for containing the point spread name, not equality, so a combined style
            // whose name includes it gets the vigs too. They are selected as text, and each piece
            // ends in a comma because the flag columns always follow.
            if (betStyle.contains(kPointSpread) && applyVig)
                sql += QStringLiteral("CAST(LO.VigLineAway AS VARCHAR(10)) AS \"Vig ATS (Away)\", "
                                      "CAST(LO.VigLineHome AS VARCHAR(10)) AS \"Vig ATS (Home)\", "
                                      "CAST(LO.VigOver AS VARCHAR(10)) AS \"Vig Over\", "
                                      "CAST(LO.VigUnder AS VARCHAR(10)) AS \"Vig Under\", ");
            sql += flag.arg(QStringLiteral("Inactive"), QStringLiteral("Inactive")) + QStringLiteral(", ")
                + flag.arg(QStringLiteral("IgnoreWeb"), QStringLiteral("Ignore Web"))
                + QStringLiteral(" FROM LinesOddsH LO INNER JOIN Season Sea ON Sea.SeasonID = LO.SeasonID "
                                 "INNER JOIN Schedule Sch ON Sch.ScheduleID = LO.ScheduleID "
                                 "INNER JOIN BetStyle BS ON BS.BetStyleID = Sea.BetStyleID "
                                 "INNER JOIN Team A ON A.TeamID = Sch.AwayTeamID "
                                 "INNER JOIN Team H ON H.TeamID = Sch.HomeTeamID");
        } else {
            // Thrown inside the try, so the handler below records it in the error list and raises
            // it again like a failed read.
            throw CorbaltError(modCorbalt::kReadFailed, source, QStringLiteral("The season has no known bet style."));
        }
        // Versions stamped with the same moment are ordered by history key, the higher first,
        // which keeps the order stable between reads.
        sql += QStringLiteral(" WHERE LO.LinesOddsID = ? ORDER BY LO.ModifiedDate DESC, LO.LinesOddsHID DESC");
        m_rstData.Open(sql, m_connection, QVariantList{lLinesOddsID});
        // The data source must be set before the layout, which goes through the grid's columns and
        // their captions.
        if (grdGrid) {
            grdGrid->SetDataSource(m_rstData);
            grdGrid->SetHeadLines(2);
            layOutHistoryGrid(*grdGrid, betStyle, bAllowTies);
        }
        return true;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        // Drops whatever the failed read left, so rstData does not pass for a result.
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
}

bool CLinesOdds::GetLineMoves(qint32 lScheduleID, qint16 iPeriod, qint16 iNumberOfMoves)
{
    const QString source = QStringLiteral("Get Line Moves");
    try {
        NewRecordset();
        // COALESCE makes period 0 match rows stored without a period as well. A negative number of
        // moves becomes 0, which reads no rows and so answers false.
        m_rstData.Open(QStringLiteral("SELECT * FROM LinesOddsH WHERE ScheduleID = ? AND COALESCE(Period, 0) = ? "
                                      "ORDER BY ModifiedDate DESC, LinesOddsHID DESC LIMIT ?"),
                       m_connection, QVariantList{lScheduleID, int(iPeriod), int(qMax<qint16>(iNumberOfMoves, 0))});
        return !m_rstData.IsEOF();
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
}

// Numbers the versions within each game and period, newest as 1, and keeps those up to the limit,
// since a plain LIMIT would cap the whole result instead of each group. With a limit of 2, a game
// with five versions in one period and one in another gives 2 + 1 rows. A game listed twice still
// gives its rows once.
bool CLinesOdds::GetLineMovesOfGames(const QList<qint32> &scheduleIDs, qint16 iNumberOfMoves)
{
    const QString source = QStringLiteral("Get Line Moves");
    try {
        NewRecordset();
        QStringList marks;
        QVariantList values;
        for (const qint32 id : scheduleIDs) {
            marks << QStringLiteral("?");
            values << id;
        }
        // An empty list would leave IN () behind, which is not valid SQL; IN (NULL) matches no
        // row, so the answer is false.
        if (marks.isEmpty())
            marks << QStringLiteral("NULL");
        // Bound last because its marker stands after the IN list. Games 7 and 9 with three moves
        // give IN (?,?) and the values 7, 9, 3.
        values << int(qMax<qint16>(iNumberOfMoves, 0));
        // The history table stands first, so the columns keep the types GetLineMoves gives them.
        m_rstData.Open(
            QStringLiteral("SELECT H.* FROM LinesOddsH H JOIN (SELECT LinesOddsHID, ROW_NUMBER() OVER (PARTITION BY "
                           "ScheduleID, COALESCE(Period, 0) ORDER BY ModifiedDate DESC, LinesOddsHID DESC) AS MoveNumber "
                           "FROM LinesOddsH WHERE ScheduleID IN (")
                + marks.join(QLatin1Char(','))
                + QStringLiteral(")) N ON N.LinesOddsHID = H.LinesOddsHID WHERE N.MoveNumber <= ? "
                                 "ORDER BY H.ScheduleID, COALESCE(H.Period, 0), N.MoveNumber"),
            m_connection, values);
        return !m_rstData.IsEOF();
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        m_rstData = Recordset();
        throw CorbaltError(modCorbalt::kReadFailed, source, e.Description());
    }
}

// Counts current lines, not history, of any period, with the team on either side, which is why its
// key is bound twice. It runs as a scalar command and leaves rstData alone.
bool CLinesOdds::LinesExist(qint32 lSeasonID, qint32 lTeamID, const QDate &GameDate, qint32 lWeekID)
{
    try {
        // The column chosen here and the value bound below depend on the same test of lWeekID and
        // must change together. A week other than 0 wins, and GameDate is then ignored.
        const QString day = lWeekID != 0 ? QStringLiteral("WeekID = ?") : QStringLiteral("GameDate = ?");
        const QVariant count = Command(m_connection).ExecuteScalar(
            QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE ScheduleID IN (SELECT ScheduleID FROM Schedule "
                           "WHERE SeasonID = ? AND ")
                + day + QStringLiteral(" AND (AwayTeamID = ? OR HomeTeamID = ?))"),
            QVariantList{lSeasonID, lWeekID != 0 ? QVariant(lWeekID) : QVariant(GameDate), lTeamID, lTeamID},
            QStringLiteral("Lines Exist"));
        return Conv::Val(Variant::Text(count)) > 0;
    } catch (const CorbaltError &e) {
        m_errors.append(e.Description());
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Lines Exist"), e.Description());
    }
}

} // namespace Corbalt
