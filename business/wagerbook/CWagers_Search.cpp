/*
 * Turns a wager search into SQL and runs it, either to list wagers, to load them into the
 * collection, or to add them up. Arguments and the m_search fields become a Filter, whose
 * conditions and values grow side by side; placeholders are bound by position, so values must be
 * appended in the order their question marks appear in the finished text. GetWagers leaves its
 * rows in m_rstData, while GetProfitLoss and GetTotals return a recordset of their own and share
 * TotalsFilter. The listing joins the picks directly, whereas the totals reach them through
 * subqueries. The search fields must be set before any of the three is called.
 */
#include "business/wagerbook/CWagers.h"

#include "business/datacore/modCorbalt.h"
#include "business/reference/CSeason.h"
#include "business/wagerbook/CWager.h"
#include "business/wagerbook/WagerAmtShown.h"
#include "business/wagerbook/WagerSeason.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"

namespace Corbalt {

using namespace Platform;

namespace {

const QString kGetWagers = QStringLiteral("Get Wagers");
const QString kGetProfitLoss = QStringLiteral("Get Profit/Loss");
constexpr std::uint32_t kTotalsFailed = ObjectError(2009);

// Decides by the first four letters after trimming, in any case: " week 12" is a week, while
// "12/5/2021" is not and goes on to GameDate.
bool IsWeek(const QString &sDateorWeek)
{
    return sDateorWeek.trimmed().left(4).toUpper() == QLatin1String("WEEK");
}

// Throws rather than returning an invalid date, so a mistyped date stops the search instead of
// being bound as an empty value. The public methods catch the error and raise it again under their
// own code, keeping this description.
QDate GameDate(const QString &sDateorWeek)
{
    const QString text = sDateorWeek.trimmed();
    const QDate date = Conv::IsDate(text) ? Conv::DateValue(text) : QDate();
    if (!date.isValid())
        throw CorbaltError(modCorbalt::kReadFailed, kGetWagers, QStringLiteral("The game date \"%1\" is not a date.").arg(text));
    return date;
}

} // namespace

// An empty filter gives an empty string, so the query runs over all rows; otherwise the text
// brings its own leading space. Conditions are joined by AND without brackets, so one that
// contains OR must carry its own, as the outstanding balance condition does.
QString CWagers::Filter::Where() const
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// The value -99 stands for the three results no action, won and lost together, and a value of 1 or
// more for that one result. Anything else, such as 0, adds no condition, so wagers of every result
// pass.
void CWagers::AddResultCondition(Filter &filter)
{
    if (m_searchWagerResultID == -99) {
        const Settlement::ResultIds &ids = WagerResultIds();
        filter.Add(QStringLiteral("W.WagerResultID IN (?, ?, ?)"), {ids.noAction, ids.won, ids.lost});
    } else if (m_searchWagerResultID >= 1) {
        filter.Add(QStringLiteral("W.WagerResultID = ?"), {m_searchWagerResultID});
    }
}

void CWagers::AddDateRange(Filter &filter) const
{
    // Whole calendar days: from the start of the first day to the start of the day after the last.
    if (!m_searchStartDate.isNull())
        filter.Add(QStringLiteral("W.AddDate >= ?"), {QDateTime(m_searchStartDate, QTime(0, 0))});
    // An end date of 12/31/9999 sets no upper bound, because the day after it would fall in year
    // 10000. Any earlier one is moved a day on: an end of 3/10/2021 becomes "before 3/11/2021
    // 00:00", which keeps a wager added at 23:59 on the 10th.
    if (!m_searchEndDate.isNull() && m_searchEndDate < QDate(9999, 12, 31))
        filter.Add(QStringLiteral("W.AddDate < ?"), {QDateTime(m_searchEndDate.addDays(1), QTime(0, 0))});
}

// The season, date and week condition of the totals: a wager counts once however many of its
// picks match.
void CWagers::AddSeasonDateWeek(Filter &filter, qint32 lSeasonID, const QString &sDateorWeek)
{
    // Four cases follow: a card season, no usable season or date (no condition at all), a season
    // alone, and a week or date with or without a season. Picks are looked up with IN because a
    // join would repeat the wager: a 50 stake with three matching picks would be summed as 150.
    const bool given = !sDateorWeek.isEmpty();
    const bool card = lSeasonID == CSeason::kParlayCard || lSeasonID == CSeason::kTeaserCard;
    if (card) {
        const QString flag = lSeasonID == CSeason::kParlayCard ? QStringLiteral("W.ParlayCard = 1")
                                                               : QStringLiteral("W.TeaserCard = 1");
        if (!given) {
            filter.Add(flag);
            return;
        }
        filter.Add(flag + QStringLiteral(" AND W.WagerID IN (SELECT P.WagerID FROM Picks P "
                                         "INNER JOIN Schedule Sch ON Sch.ScheduleID = P.ScheduleID "
                                         "WHERE Sch.GameDate = ?)"),
                   {GameDate(sDateorWeek)});
        return;
    }
    // Season 0 means any season, so it narrows nothing unless a week or date comes with it.
    // Negative values other than the two card seasons are ignored together with their date.
    if (lSeasonID < 0 || (lSeasonID == 0 && !given))
        return;
    QString sql;
    QVariantList values;
    const QString notCard = QStringLiteral("(W.ParlayCard = 0 AND W.TeaserCard = 0) AND ");
    if (!given) {
        filter.Add(notCard + QStringLiteral("W.WagerID IN (SELECT P.WagerID FROM Picks P WHERE P.SeasonID = ?)"),
                   {lSeasonID});
        return;
    }
    sql = QStringLiteral("W.WagerID IN (SELECT P.WagerID FROM Picks P INNER JOIN Schedule Sch ON Sch.ScheduleID = P.ScheduleID ");
    // Weeks are compared as trimmed lower-case text, so "WEEK 3 " finds "Week 3". Dates are
    // compared as dates after GameDate has parsed them.
    if (IsWeek(sDateorWeek)) {
        sql += QStringLiteral("INNER JOIN Week Wk ON Wk.WeekID = Sch.WeekID WHERE lower(trim(Wk.Week)) = lower(trim(?))");
        values << sDateorWeek;
    } else {
        sql += QStringLiteral("WHERE Sch.GameDate = ?");
        values << GameDate(sDateorWeek);
    }
    // The season test goes inside the same subquery, so one pick must match both the season and
    // the week or date. Its value follows the week or date because its placeholder does; notCard
    // can be put in front since it holds no placeholder. With season 0 notCard is left out, and
    // cards with a matching pick count too.
    if (lSeasonID >= 1) {
        sql += QStringLiteral(" AND P.SeasonID = ?");
        values << lSeasonID;
        sql = notCard + sql;
    }
    filter.Add(sql + QStringLiteral(")"), values);
}

// Appends to params the two result IDs used by Balance Due and then the filter's values, matching
// the text, where the select list stands before the WHERE clause. A new placeholder in the columns
// needs its value added at the same place in that order.
QString CWagers::BuildWagerSummarySQL(WagerSearchType ResultFormat, const Filter &filter, QVariantList &params)
{
    const Settlement::ResultIds &ids = WagerResultIds();
    const SqlDialect &dialect = m_connection.Dialect();
    const QString owedToBook = QStringLiteral("COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)");
    const QString owedToPlayer = QStringLiteral("COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)");
    // The lists show the amount placed as the reports do; the wager entry screen reads what a
    // lost reverse owes in its amount box, beside the stake.
    const QString wagerAmt = ResultFormat == WagerSearchType::SummaryGrid
        ? WagerAmtShown::Expression(QStringLiteral("W"), QStringLiteral("R.Result"), QStringLiteral("BT"),
                                    QStringLiteral("PL"))
        : QStringLiteral("W.WagerAmt");
    // Balance Due takes the lost ID first and the won ID second. A lost wager of 50 with 20 paid
    // leaves 30, shown as a dollar amount To Manager; a won one is measured from PayOut instead
    // and reads To Player. Zero left gives Paid In Full, and any other result N/A. Missing amounts
    // count as 0.
    const QString wagerColumns =
        QStringLiteral(
            "W.WagerID AS \"Wager ID\", W.CustomBetID, W.WagerResultID, W.AddDate AS \"Wager Date\", "
            "R.Result AS \"Wager Result\", PL.Alias AS \"Player\", CB.Description AS \"Bet Type\", "
            "%5 AS \"Wager Amt\", W.PayOut AS \"Wager Payout\", W.TotalPayout AS \"Total Payout\", "
            "W.ParlayCard, W.TeaserCard, W.Period, COALESCE(W.AmtPaid, 0) AS \"Amt Paid\", "
            "CASE WHEN W.WagerResultID = ? THEN CASE WHEN %1 = 0 THEN 'Paid In Full' "
            "ELSE '$' || %2 || ' To Manager' END "
            "WHEN W.WagerResultID = ? THEN CASE WHEN %3 = 0 THEN 'Paid In Full' "
            "ELSE '$' || %4 || ' To Player' END "
            "ELSE 'N/A' END AS \"Balance Due\", "
            "COALESCE(W.OrigWagerAmt, 0) AS \"OrigWagerAmt\" ")
            .arg(owedToBook, dialect.MoneyText(owedToBook), owedToPlayer, dialect.MoneyText(owedToPlayer), wagerAmt);
    const QString wagerJoins = QStringLiteral("LEFT JOIN Player PL ON PL.PlayerID = W.PlayerID "
                                              "LEFT JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
                                              "LEFT JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID "
                                              "LEFT JOIN WagerResult R ON R.WagerResultID = W.WagerResultID ");
    // The inner join drops a wager that has no picks, while the left joins keep a pick whose
    // schedule, week, season or sport row is absent. The aliases P, Sch and WK are the ones the
    // conditions in GetWagers rely on.
    const QString pickJoins = QStringLiteral(
        "FROM Wager W "
        "INNER JOIN Picks P ON P.WagerID = W.WagerID "
        "LEFT JOIN Schedule Sch ON Sch.SeasonID = P.SeasonID AND Sch.ScheduleID = P.ScheduleID "
        "LEFT JOIN Week WK ON WK.WeekID = Sch.WeekID "
        "LEFT JOIN Season Sea ON Sea.SeasonID = Sch.SeasonID "
        "LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID ");
    params << ids.lost << ids.won;
    // In this form the filter sits inside the grouped subquery, where only the tables of pickJoins
    // are visible. A condition on PL, CB, BT or R would work in the other form and fail here.
    if (ResultFormat == WagerSearchType::SummaryGrid) {
        // The lists: one row per wager, its season read once over the picks the filter passes
        // (a wager of several sports reads as such), so that no wager is listed or added twice.
        params << filter.params;
        return QStringLiteral("SELECT W.PlayerID, K.SeasonID AS \"SeasonID\", K.SeasonYear AS \"Year\", "
                              "K.SportName AS \"Sport\", '' AS \"GameDate\", K.Week AS \"Week\", ")
            + wagerColumns
            + QStringLiteral("FROM (SELECT W.WagerID AS WagerID, %1 AS SeasonID, %2 AS SeasonYear, %3 AS SportName, "
                             "%4 AS Week ")
                  .arg(WagerSeason::SeasonID(), WagerSeason::Year(), WagerSeason::Sport(), WagerSeason::Week())
            + pickJoins + filter.Where()
            + QStringLiteral(" GROUP BY W.WagerID) K INNER JOIN Wager W ON W.WagerID = K.WagerID ") + wagerJoins;
    }
    // One wager as the wager entry screen opens it: a row per season, week and game date of its
    // picks, the first of which lays out its board.
    params << filter.params;
    return QStringLiteral(
               "SELECT DISTINCT W.PlayerID, "
               "CASE WHEN W.ParlayCard = 1 THEN -99 WHEN W.TeaserCard = 1 THEN -96 ELSE Sea.SeasonID END AS \"SeasonID\", "
               "CASE WHEN (W.ParlayCard = 1 OR W.TeaserCard = 1) THEN 9999 ELSE Sea.Year END AS \"Year\", "
               "CASE WHEN (W.ParlayCard <> 1 AND W.TeaserCard <> 1) THEN Spt.Sport END AS \"Sport\", "
               "Sch.GameDate AS \"GameDate\", "
               "CASE WHEN (W.ParlayCard <> 1 AND W.TeaserCard <> 1) THEN WK.Week END AS \"Week\", ")
        + wagerColumns + pickJoins + wagerJoins + filter.Where();
}

// Returns true only when wagers were loaded into the collection. Both summary formats return false
// even when rows were found, and their caller reads m_rstData. For any other format the season,
// date and period do not narrow the query; they are handed to LoadWager.
bool CWagers::GetWagers(qint32 lWagerID, WagerSearchType ResultFormat, qint32 lSeasonID, const QString &sDateorWeek,
                        qint32 lPlayerID, qint32 lCustomBetID, qint16 iPeriod)
{
    try {
        const bool summary = ResultFormat == WagerSearchType::Summary || ResultFormat == WagerSearchType::SummaryGrid;
        // A new search is the screen's whole read; a wager read into the collection beside
        // others stands on the mark they were read under.
        if (summary && m_wagers.IsEmpty())
            TakeReadMark();
        else
            KeepReadMark();
        Filter filter;
        if (lWagerID != 0)
            filter.Add(QStringLiteral("W.WagerID = ?"), {lWagerID});
        if (lPlayerID > 0)
            filter.Add(QStringLiteral("W.PlayerID = ?"), {lPlayerID});
        if (lCustomBetID > 0)
            filter.Add(QStringLiteral("W.CustomBetID = ?"), {lCustomBetID});
        if (summary) {
            AddResultCondition(filter);
            // These conditions test the joined pick row, so season and week or date must be met by
            // the same pick. Season 0 and other negative values add nothing.
            if (lSeasonID >= 1)
                filter.Add(QStringLiteral("(P.SeasonID = ? AND W.ParlayCard = 0 AND W.TeaserCard = 0)"), {lSeasonID});
            else if (lSeasonID == CSeason::kParlayCard)
                filter.Add(QStringLiteral("W.ParlayCard = 1"));
            else if (lSeasonID == CSeason::kTeaserCard)
                filter.Add(QStringLiteral("W.TeaserCard = 1"));
            // A period above 0 must match exactly, 0 also takes wagers whose period is null, and a
            // negative one means any period.
            if (iPeriod > 0)
                filter.Add(QStringLiteral("W.Period = ?"), {iPeriod});
            else if (iPeriod == 0)
                filter.Add(QStringLiteral("COALESCE(W.Period, 0) = 0"));
            if (!sDateorWeek.trimmed().isEmpty()) {
                if (IsWeek(sDateorWeek))
                    filter.Add(QStringLiteral("lower(trim(WK.Week)) = lower(trim(?))"), {sDateorWeek});
                else
                    filter.Add(QStringLiteral("Sch.GameDate = ?"), {GameDate(sDateorWeek)});
            }
            AddDateRange(filter);
            if (m_outstandingBalanceOnly) {
                const Settlement::ResultIds &ids = WagerResultIds();
                filter.Add(QStringLiteral("((W.WagerResultID = ? AND COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0) <> 0) "
                                          "OR (W.WagerResultID = ? AND COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0) <> 0))"),
                           {ids.lost, ids.won});
            }
        }
        QVariantList params;
        QString sql;
        if (ResultFormat == WagerSearchType::SummaryGrid) {
            sql = BuildWagerSummarySQL(ResultFormat, filter, params) + QStringLiteral(" ORDER BY \"Wager ID\" DESC");
        } else if (summary) {
            sql = BuildWagerSummarySQL(ResultFormat, filter, params)
                + QStringLiteral(" ORDER BY \"Wager ID\" DESC, \"SeasonID\" NULLS FIRST, \"Week\" NULLS FIRST, "
                                 "\"GameDate\" NULLS FIRST");
        } else {
            // Only Wager is read here, so the filter may hold conditions on W alone; those on P,
            // Sch and WK are added for summaries only.
            sql = QStringLiteral("SELECT W.* FROM Wager W") + filter.Where() + QStringLiteral(" ORDER BY W.WagerID");
            params << filter.params;
        }

        Recordset rows;
        modCorbalt::NewRecordset(rows, m_connection);
        // The previous search's rows are replaced before the new query opens, so they are gone
        // even if Open throws.
        m_rstData = rows;
        m_rstData.Open(sql, m_connection, params);
        if (summary)
            return false;
        // Runs before the test for rows, so a wager that the query no longer finds is removed from
        // the collection as well, and one that is found is loaded anew.
        if (lWagerID > 0)
            RemoveWager(lWagerID);
        if (m_rstData.IsEOF())
            return false;
        for (; !m_rstData.IsEOF(); m_rstData.MoveNext()) {
            // Reads the ID by position from W.*, so WagerID must stay the first column of the
            // Wager table. The loop walks m_rstData itself, and LoadWager must not move or reopen
            // it.
            const qint32 wagerID = static_cast<qint32>(Conv::Val(Variant::TrimmedText(m_rstData.Field(0).Value())));
            // Without a period asked for, a wager is loaded for its own, so that a half or quarter
            // wager saved again keeps it.
            const qint16 period = iPeriod >= 0
                ? iPeriod
                : static_cast<qint16>(Conv::Val(Variant::TrimmedText(m_rstData.Value(QStringLiteral("Period")))));
            LoadWager(wagerID, lSeasonID, sDateorWeek, ResultFormat, period, false, 0);
        }
        m_rstData.MoveFirst();
        return true;
    } catch (const CorbaltError &e) {
        throw CorbaltError(modCorbalt::kReadFailed, kGetWagers, e.Description());
    }
}

// Conditions may name W alone outside their subqueries, since the callers select from Wager
// without joining Picks. The result and date range come from the search fields, so the totals
// follow these as well as the arguments.
CWagers::Filter CWagers::TotalsFilter(qint32 lWagerID, qint32 lSeasonID, const QString &sDateorWeek, qint32 lPlayerID,
                                      qint32 lCustomBetID, qint16 iPeriod)
{
    Filter filter;
    if (lWagerID != 0)
        filter.Add(QStringLiteral("W.WagerID = ?"), {lWagerID});
    if (lPlayerID > 0)
        filter.Add(QStringLiteral("W.PlayerID = ?"), {lPlayerID});
    if (lCustomBetID > 0)
        filter.Add(QStringLiteral("W.CustomBetID = ?"), {lCustomBetID});
    AddResultCondition(filter);
    AddDateRange(filter);
    if (iPeriod > 0)
        filter.Add(QStringLiteral("W.Period = ?"), {iPeriod});
    else if (iPeriod == 0)
        filter.Add(QStringLiteral("COALESCE(W.Period, 0) = 0"));
    AddSeasonDateWeek(filter, lSeasonID, sDateorWeek);
    return filter;
}

Recordset CWagers::GetProfitLoss(qint32 lWagerID, qint32 lSeasonID, const QString &sDateorWeek, qint32 lPlayerID,
                                 qint32 lCustomBetID, qint16 iPeriod)
{
    try {
        Filter filter;
        // Pending wagers are left out so that open stakes do not count as profit or loss; a null
        // result fails the comparison and drops out too. This condition and its value go in first,
        // and the rest are appended in step to keep placeholders and values aligned.
        filter.Add(QStringLiteral("W.WagerResultID <> ?"), {WagerResultIds().pending});
        const Filter rest = TotalsFilter(lWagerID, lSeasonID, sDateorWeek, lPlayerID, lCustomBetID, iPeriod);
        filter.conditions << rest.conditions;
        filter.params << rest.params;
        // The bank roll comes from the book's one Manager row whatever the filters.
        const QString sql = QStringLiteral(
            "SELECT S.\"Wager Amount\", S.\"Payout\", S.\"Total Payout\", S.\"Player Profit\", S.\"Manager Profit\", "
            "M.Balance AS \"Bank Roll\" FROM "
            "(SELECT SUM(W.WagerAmt) AS \"Wager Amount\", SUM(W.PayOut) AS \"Payout\", "
            "SUM(W.TotalPayout) AS \"Total Payout\", SUM(W.TotalPayout) - SUM(W.WagerAmt) AS \"Player Profit\", "
            "SUM(W.WagerAmt) - SUM(W.TotalPayout) AS \"Manager Profit\" FROM Wager W")
            + filter.Where()
            + QStringLiteral(") S LEFT JOIN Manager M ON M.ManagerID = (SELECT MIN(M2.ManagerID) FROM Manager M2)");
        Recordset rows;
        modCorbalt::NewRecordset(rows, m_connection);
        rows.Open(sql, m_connection, filter.params);
        return rows;
    } catch (const CorbaltError &e) {
        throw CorbaltError(kTotalsFailed, kGetProfitLoss, e.Description());
    }
}

Recordset CWagers::GetTotals(qint32 lWagerID, qint32 lSeasonID, const QString &sDateorWeek, qint32 lPlayerID,
                             qint32 lCustomBetID, qint16 iPeriod)
{
    try {
        const Settlement::ResultIds &ids = WagerResultIds();
        const Filter filter = TotalsFilter(lWagerID, lSeasonID, sDateorWeek, lPlayerID, lCustomBetID, iPeriod);
        // The two balance columns subtract payments from stakes over lost wagers, and from payouts
        // over won ones: lost stakes of 50 and 30 with 20 paid give 60. COALESCE makes them 0 when
        // no such wager matches. Each lookup join must find at most one row per wager, or the sums
        // would count it twice.
        const QString sql =
            QStringLiteral("SELECT SUM(%1) AS \"Wager Amount\", SUM(W.PayOut) AS \"Payout\", "
                           "SUM(W.TotalPayout) AS \"Total Payout\", "
                           "COALESCE(SUM(CASE WHEN W.WagerResultID = ? THEN W.WagerAmt END), 0) "
                           "- COALESCE(SUM(CASE WHEN W.WagerResultID = ? THEN W.AmtPaid END), 0) AS \"Amt Paid To Manager\", "
                           "COALESCE(SUM(CASE WHEN W.WagerResultID = ? THEN W.PayOut END), 0) "
                           "- COALESCE(SUM(CASE WHEN W.WagerResultID = ? THEN W.AmtPaid END), 0) AS \"Amt Paid To Player\" "
                           "FROM Wager W LEFT JOIN Player TP ON TP.PlayerID = W.PlayerID "
                           "LEFT JOIN CustomBet TCB ON TCB.CustomBetID = W.CustomBetID "
                           "LEFT JOIN BetType TBT ON TBT.BetTypeID = TCB.BetTypeID "
                           "LEFT JOIN WagerResult TR ON TR.WagerResultID = W.WagerResultID")
                .arg(WagerAmtShown::Expression(QStringLiteral("W"), QStringLiteral("TR.Result"), QStringLiteral("TBT"),
                                               QStringLiteral("TP")))
            + filter.Where();
        // The total under the list's Wager Amt adds the figures the list shows.
        QVariantList params{ids.lost, ids.lost, ids.won, ids.won};
        // Each result ID is bound twice because each balance column tests it in both of its sums.
        // These four come before the filter's values, as their placeholders stand in the select
        // list.
        params << filter.params;
        Recordset rows;
        modCorbalt::NewRecordset(rows, m_connection);
        rows.Open(sql, m_connection, params);
        return rows;
    } catch (const CorbaltError &e) {
        throw CorbaltError(kTotalsFailed, kGetProfitLoss, e.Description());
    }
}

} // namespace Corbalt
