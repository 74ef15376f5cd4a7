/*
 * Builds the wager tickets SQL and lays out the fixed parts of its sheet. BuildWagerTicketSQL
 * picks the grouping named by parameter 0, joins its columns between the hidden game and pick
 * fields and the money fields, and returns the text with its bound parameters and column kinds.
 * ArrangeTicketRows then reorders the rows read, and FirstShownField tells the writers where the
 * visible fields begin. Statement, sort keys and field positions depend on one another: a column
 * added, moved or renamed in the SELECT list has to be followed in the other functions here that
 * count or name it.
 */
#include "reports/wagerticket/WagerTicketQuery.h"

#include "business/games/CSchedule.h"
#include "business/wagerbook/WagerSeason.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/SpreadsheetHelpers.h"
#include "reports/acctdetail/AcctDetailLayout.h"
#include "reports/filters/BalanceDue.h"
#include "reports/filters/ReportFilters.h"
#include "reports/filters/WagerColumns.h"

namespace Corbalt::Reports::WagerTicket {

namespace {

// The columns of every grouping before its own seven (the "Player" grouping's "Overpayment"
// goes after the first four).
const QStringList &gameAndPickColumns()
{
    // These 33 columns follow the four that BuildWagerTicketSQL writes first, so without
    // "Overpayment" the grouping's own columns start at position 37, counted from 0. They lie
    // before the first shown field and are there to be read by name. Adding or removing one moves
    // the positions in FirstShownField.
    static const QStringList columns = {
        QStringLiteral("       AT.Team        AS \"Away Team\", "),
        QStringLiteral("       Sch.AwayScore  AS \"Away Score\", "),
        QStringLiteral("       PS.AwayScore   AS \"Away Score Period\", "),
        QStringLiteral("       HT.Team        AS \"Home Team\", "),
        QStringLiteral("       Sch.HomeScore  AS \"Home Score\", "),
        QStringLiteral("       PS.HomeScore   AS \"Home Score Period\", "),
        QStringLiteral("       Sch.Postponed  AS \"Postponed\", "),
        QStringLiteral("       Sch.NotRegGame AS \"NotRegGame\", "),
        QStringLiteral("       PS.Postponed   AS \"Postponed Period\", "),
        QStringLiteral("       LT.Team        AS \"Line Picked Team\", "),
        QStringLiteral("       LR.Result      AS \"Line Result\", "),
        QStringLiteral("       CASE COALESCE(PK.MoneyLineTie,0) WHEN 1 THEN 'Tie' ELSE MLT.Team END AS \"Money Line Picked Team\", "),
        QStringLiteral("       MLR.Result     AS \"Money Line Result\", "),
        QStringLiteral("       PK.MoneyLine   AS \"MoneyLine\", "),
        QStringLiteral("       PK.Line        AS \"Line\", "),
        QStringLiteral("       PK.LineVigAmt  AS \"LineVigAmt\", "),
        QStringLiteral("       OU.OverUnder   AS \"OverUnder\", "),
        QStringLiteral("       COALESCE(W.OrigWagerAmt,0) AS \"OrigWagerAmt\", "),
        QStringLiteral("       PK.MoneyLineOrder AS \"MoneyLineOrder\", "),
        QStringLiteral("       PK.LineOrder   AS \"LineOrder\", "),
        QStringLiteral("       PK.OUOrder     AS \"OUOrder\", "),
        QStringLiteral("       PK.OUAmt       AS \"OUAmt\", "),
        QStringLiteral("       OUR.Result     AS \"OU Result\", "),
        QStringLiteral("       PK.OUVigAmt    AS \"OUVigAmt\", "),
        QStringLiteral("       PK.LineBuyPoints AS \"LineBuyPoints\", "),
        QStringLiteral("       PK.LineBuyPointsPrice AS \"LineBuyPointsPrice\", "),
        QStringLiteral("       PK.OUBuyPoints AS \"OUBuyPoints\", "),
        QStringLiteral("       PK.OUBuyPointsPrice AS \"OUBuyPointsPrice\", "),
        QStringLiteral("       W.ParlayCard   AS \"Parlay Card\", "),
        QStringLiteral("       W.TeaserCard   AS \"Teaser Card\", "),
        QStringLiteral("       P.Email        AS \"Player Email\", "),
        // A full-game wager keeps no period; the writers read 0.
        QStringLiteral("       COALESCE(W.Period,0) AS \"Period\", "),
        QStringLiteral("       PT.PeriodName  AS \"PeriodName\", "),
    };
    return columns;
}

using namespace WagerColumns;

// Texts sort without regard to case and Nulls first on both back-ends, players in the book's order
// of names; a
// wager's rows by its games' dates and time texts, the times put in order of the time of day
// after the read (ArrangeTicketRows).
const QList<Grouping> &groupings()
{
    // A ticket's season is its wager's, read once over the picks the filter passes: a wager of
    // several sports is one ticket under its own label, not one per sport.
    static const QString yearOfWager = WagerSeason::Year(WagerSeason::kPerWager);
    static const QString sportOfWager = WagerSeason::Sport(WagerSeason::kPerWager);
    // The same expressions serve as selected columns here and as sort terms of "Season" below, so
    // the order of the rows agrees with the labels they carry.
    static const QString year = QStringLiteral("       %1 AS \"Year\", ").arg(yearOfWager);
    static const QString sport = QStringLiteral("       %1 AS \"Sport\", ").arg(sportOfWager);
    static const QString games = QStringLiteral("W.WagerID, Sch.GameDate NULLS FIRST, Sch.GameTime NULLS FIRST");
    // An entry holds the name matched against parameter 0, seven columns and the sort order. The
    // group's own value comes first, one column or the two of "Season", and the wager id follows
    // it directly, because the visible fields start there. The sort leads with the group's value,
    // since the writers start a new group whenever that value changes from one ticket to the next.
    static const QList<Grouping> list = {
        {QStringLiteral("Player"), {kPlayer, kWagerID, kWagerResult, kBetType, kWagerDate, year, sport},
         kPlayerOrder + QStringLiteral(", ") + games},
        {QStringLiteral("Wager Result"), {kWagerResult, kWagerID, kPlayer, kBetType, kWagerDate, year, sport},
         QStringLiteral("lower(WR.Result) NULLS FIRST, ") + games},
        {QStringLiteral("Bet Type"), {kBetType, kWagerID, kPlayer, kWagerResult, kWagerDate, year, sport},
         QStringLiteral("lower(CB.Description) NULLS FIRST, ") + games},
        {QStringLiteral("Season"), {year, sport, kWagerID, kPlayer, kWagerResult, kBetType, kWagerDate},
         QStringLiteral("W.ParlayCard, W.TeaserCard, %1 NULLS FIRST, lower(%2) NULLS FIRST, ")
                 .arg(yearOfWager, sportOfWager)
             + games},
    };
    return list;
}

} // namespace

void ArrangeTicketRows(Platform::Recordset &rows, const QString &sGrouping)
{
    // The keys the statement orders by before the time: a wager of two seasons under "Season"
    // is two runs of rows, which must not mix.
    static const QStringList wagerDay = {QStringLiteral("Wager ID"), QStringLiteral("Game Date")};
    // These keys repeat the leading sort terms of the "Season" order. The other groupings need
    // just wager and date, because one wager has a single player, result and bet type and so lies
    // within one group.
    static const QStringList seasonWagerDay = QStringList{QStringLiteral("Parlay Card"), QStringLiteral("Teaser Card"),
                                                          QStringLiteral("Year"), QStringLiteral("Sport")}
        + wagerDay;
    ArrangeByGameTime(rows, sGrouping == QLatin1String("Season") ? seasonWagerDay : wagerDay, QStringLiteral("Game Time"));
}

qint16 FirstShownField(const QString &sGrouping)
{
    // Positions count from 0: four leading columns and 33 game and pick columns put the grouping's
    // columns at 37. With one group column "Wager ID" is at 38. "Player" has "Overpayment"
    // inserted at 4, and "Season" has two group columns, so both come to 39.
    return sGrouping == QLatin1String("Player") || sGrouping == QLatin1String("Season") ? 39 : 38;
}

ReportQuery BuildWagerTicketSQL(const ReportControl &control)
{
    const QString grouping = Variant::Text(control.Parameter(0));
    const Grouping *chosen = FindGrouping(groupings(), grouping);
    // An unknown grouping ends here, before the filter parameters are read. The pointer found
    // refers to an entry of a static list, so it stays valid for the rest of the function.
    if (!chosen)
        return {};

    QString sql = QStringLiteral("SELECT  ") + QStringLiteral("       Sch.GameDate   AS \"Game Date\", ")
        + QStringLiteral("       Sch.GameTime   AS \"Game Time\", ") + QStringLiteral("       CB.Points      AS \"Points\", ")
        + QStringLiteral("       CB.OUPoints    AS \"OUPoints\", ");
    // The extra column has to stand here, ahead of the game and pick columns, because
    // FirstShownField counts it for "Player".
    if (grouping == QLatin1String("Player"))
        sql += kOverpayment;
    sql += gameAndPickColumns().join(QString()) + chosen->columns.join(QString());
    sql += QStringLiteral("       W.WagerAmt     AS \"Wager Amt\", ") + QStringLiteral("       W.PayOut       AS \"Payout Amt\", ")
        + QStringLiteral("       W.TotalPayout  AS \"Total Payout\", ")
        + QStringLiteral("       COALESCE(W.AmtPaid,0) AS \"Amt Paid\", ");
    sql += BalanceDueSql(control.ActiveConnection().Dialect()) + QStringLiteral(" AS \"Balance Due\", ");
    // A won wager counts its payout, a lost one its stake as a negative, and anything else, a
    // missing result included, counts 0. A stake of 110 with a payout of 100 gives 100 when won
    // and -110 when lost. This is the last selected column, so it carries no trailing comma,
    // unlike the fragments before it.
    sql += QStringLiteral("       CASE WR.Result WHEN 'Player Won' THEN W.PayOut WHEN 'Player Lost' THEN W.WagerAmt * -1 ELSE 0 END AS \"Player P/L\" ");
    // The inner join drops a wager that has no pick, while the left joins keep a pick whose game,
    // season, team or result is not there, with Nulls in those columns. Team and WagerResult are
    // joined four times each, once per role, under separate aliases. A wager without a period
    // matches no PeriodScore row, because a comparison with Null does not hold, so its period
    // scores stay Null.
    sql += QStringLiteral("FROM Wager W ") + QStringLiteral("     INNER JOIN Picks       PK  ON PK.WagerID     = W.WagerID ")
        + QStringLiteral("     LEFT  JOIN Schedule    Sch ON Sch.SeasonID   = PK.SeasonID AND ")
        + QStringLiteral("                                   Sch.ScheduleID = PK.ScheduleID ")
        + QStringLiteral("     LEFT  JOIN Season      Sea ON Sea.SeasonID   = PK.SeasonID ")
        + QStringLiteral("     LEFT  JOIN Sport       Spt ON Spt.SportID    = Sea.SportID ")
        + QStringLiteral("     LEFT  JOIN Player      P   ON P.PlayerID     = W.PlayerID ")
        + QStringLiteral("     LEFT  JOIN CustomBet   CB  ON CB.CustomBetID = W.CustomBetID ")
        + QStringLiteral("     LEFT  JOIN BetType     BT  ON BT.BetTypeID   = CB.BetTypeID ")
        + QStringLiteral("     LEFT  JOIN Team        MLT ON MLT.TeamID     = PK.MoneyLineTeamID ")
        + QStringLiteral("     LEFT  JOIN Team        LT  ON LT.TeamID      = PK.LineTeamID ")
        + QStringLiteral("     LEFT  JOIN Team        AT  ON AT.TeamID      = Sch.AwayTeamID ")
        + QStringLiteral("     LEFT  JOIN Team        HT  ON HT.TeamID      = Sch.HomeTeamID ")
        + QStringLiteral("     LEFT  JOIN OverUnder   OU  ON OU.OverUnderID = PK.OverUnderID ")
        + QStringLiteral("     LEFT  JOIN WagerResult WR  ON W.WagerResultID = WR.WagerResultID ")
        + QStringLiteral("     LEFT  JOIN WagerResult MLR ON PK.MoneyLineResultID = MLR.WagerResultID ")
        + QStringLiteral("     LEFT  JOIN WagerResult LR  ON PK.LineResultID = LR.WagerResultID ")
        + QStringLiteral("     LEFT  JOIN WagerResult OUR ON PK.OUResultID   = OUR.WagerResultID ")
        + QStringLiteral("     LEFT  JOIN PeriodType  PT  ON PT.PeriodTypeID = Sea.PeriodTypeID ")
        + QStringLiteral("     LEFT  JOIN PeriodScore PS  ON PS.ScheduleID   = Sch.ScheduleID AND ")
        + QStringLiteral("                                   PS.Period       = W.Period ");
    // The text and its parameters come from one call and are returned together, so the bound
    // values belong to the conditions in the statement.
    const FilterClause filter = WagerTicketFilterClause(control);
    sql += filter.text;
    sql += QStringLiteral(" ORDER BY  ")
        + chosen->OrderBy(control.ActiveConnection().Dialect(), QStringLiteral("P.Alias"));

    using Platform::ColumnKind;
    // The kinds are keyed by the names after AS, so renaming a column means renaming it here too.
    // "Overpayment" is listed for every grouping although only "Player" selects it. "Balance Due"
    // is text, which the writers turn back into an amount for their sums.
    Platform::ColumnKinds kinds;
    for (const char *money : {"OrigWagerAmt", "Overpayment", "Wager Amt", "Payout Amt", "Total Payout", "Amt Paid",
                              "Player P/L"})
        kinds.insert(QLatin1String(money), ColumnKind::Currency);
    kinds.insert(QStringLiteral("Money Line Picked Team"), ColumnKind::Text);
    kinds.insert(QStringLiteral("Balance Due"), ColumnKind::Text);
    kinds.insert(QStringLiteral("Period"), ColumnKind::Integer);
    kinds.insert(QStringLiteral("Year"), ColumnKind::Integer);
    kinds.insert(QStringLiteral("Sport"), ColumnKind::Text);
    return {sql, filter.parameters, kinds};
}

void WriteTicketHeadings(ReportSheet &sheet, qint32 &lRow, const QString &sTitle, const Platform::Recordset &rows,
                         qint16 iFirstField, const QString &sSubTitle, qint16 iLastCol)
{
    AcctDetail::WriteTitleBlock(sheet, lRow, sTitle, sSubTitle, iLastCol);
    // The title block takes the first three rows, which puts the heading row at 5, the row
    // FormatTicketColumns starts from when it is given 0.
    ++lRow; // the fourth row stays empty
    AcctDetail::WriteHeadingRow(sheet, lRow, rows, iFirstField, iLastCol, false);
}

void FormatTicketColumns(ReportSheet &sheet, const Platform::Recordset &rows, qint32 lLastRow, qint16 iFirstField,
                         qint16 iLastCol, qint32 lFirstRow)
{
    constexpr int left = Sheet::kAlignLeft, right = Sheet::kAlignRight;
    // Columns are named rather than numbered because their places differ by grouping. One list
    // serves every grouping, so it also names columns that some do not show, such as "Player"
    // under the "Player" grouping, where that field lies before the first shown one.
    AcctDetail::FormatColumns(sheet, rows, lFirstRow == 0 ? 5 : lFirstRow, lLastRow, iFirstField, iLastCol,
                              {{"Player", 0, "", 14}, {"Wager ID", 0, "", 9}, {"Year", 0, "", 23},
                               {"Bet Type", 0, "", 29}, {"Wager Amt", right, "$#,##0.00", 0},
                               {"Balance Due", right, "", 0}, {"Amt Paid", right, "$#,##0.00", 0},
                               {"Payout Amt", right, "$#,##0.00", 0}, {"Total Payout", right, "$#,##0.00", 0},
                               {"Wager Date", left, "mm/dd/yyyy HH:MM AM/PM", 20}, {"Player P/L", right, "$#,##0.00", 10},
                               {"Wager Result", 0, "", 14}});
}

} // namespace Corbalt::Reports::WagerTicket
