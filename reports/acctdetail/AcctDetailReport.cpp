#include "reports/acctdetail/AcctDetailReport.h"

#include "business/wagerbook/WagerSeason.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportRegistry.h"
#include "reports/filters/BalanceDue.h"
#include "reports/filters/ReportFilters.h"
#include "reports/filters/WagerColumns.h"

namespace Corbalt::Reports {

namespace AcctDetail {

namespace {

const QString kOrigWagerAmt = QStringLiteral("       COALESCE(W.OrigWagerAmt,0) AS \"OrigWagerAmt\", ");
const QString kParlayCard = QStringLiteral("       W.ParlayCard   AS \"Parlay Card\", ");
const QString kTeaserCard = QStringLiteral("       W.TeaserCard   AS \"Teaser Card\", ");
const QString kParlayYesNo = QStringLiteral("       CASE W.ParlayCard WHEN 1 THEN 'Yes' ELSE 'No' END AS \"Parlay Card\", ");
const QString kTeaserYesNo = QStringLiteral("       CASE W.TeaserCard WHEN 1 THEN 'Yes' ELSE 'No' END AS \"Teaser Card\", ");
// A wager's year and sport as read over its picks (wagerSeasons).
const QString kYear = QStringLiteral("       K.SeasonYear   AS \"Year\", ");
const QString kSport = QStringLiteral("       K.SportName    AS \"Sport\", ");

using namespace WagerColumns;

// Every grouping's columns before "Wager Amt", and its order. The statement sorts its rows from
// outside, by their output columns, so the select list stays as the writers read it. Texts sort
// without regard to case and Nulls first on both back-ends, players in the book's order of names;
// the wager id last keeps wagers of one moment in one order.
const QList<Grouping> &groupings()
{
    static const QString cards = QStringLiteral("D.\"Parlay Card\", D.\"Teaser Card\", ");
    static const QString season = QStringLiteral("D.\"Year\" NULLS FIRST, lower(D.\"Sport\") NULLS FIRST, ");
    static const QString player = kPlayerOrder + QStringLiteral(", ");
    static const QString date = QStringLiteral("D.\"Wager Date\" NULLS FIRST, D.\"Wager ID\"");
    static const QList<Grouping> list = {
        {QStringLiteral("Player"),
         {kOrigWagerAmt, kParlayCard, kTeaserCard, kPlayer, kOverpayment, kWagerID, kYear, kSport, kBetType, kWagerResult},
         player + cards + season + date},
        {QStringLiteral("Wager Result"),
         {kOrigWagerAmt, kParlayCard, kTeaserCard, kWagerResult, kWagerID, kPlayer, kYear, kSport, kBetType},
         QStringLiteral("lower(D.\"Wager Result\") NULLS FIRST, ") + player + cards + season + date},
        {QStringLiteral("Bet Type"),
         {kOrigWagerAmt, kParlayCard, kTeaserCard, kBetType, kWagerID, kPlayer, kYear, kSport, kWagerResult},
         QStringLiteral("lower(D.\"Bet Type\") NULLS FIRST, ") + player + cards + season + date},
        {QStringLiteral("Season"),
         {kOrigWagerAmt, kParlayCard, kTeaserCard, kYear, kSport, kWagerID, kPlayer, kBetType, kWagerResult},
         cards + season + player + date},
        {QStringLiteral("Season & Player"),
         {kOrigWagerAmt, kParlayCard, kTeaserCard, kYear, kSport, kPlayer, kWagerID, kBetType, kWagerResult},
         cards + season + player + date},
        {QStringLiteral("None (Raw Data)"),
         {kOrigWagerAmt, kParlayYesNo, kTeaserYesNo, kYear, kSport, kPlayer, kWagerID, kBetType, kWagerResult},
         QStringLiteral("D.\"Parlay Card\", ") + season + player + date},
    };
    return list;
}

} // namespace

ReportQuery BuildAcctDetailSQL(const ReportControl &control)
{
    const FilterClause filter = AcctDetailFilterClause(control);
    const QString grouping = Variant::Text(control.Parameter(0));
    const Grouping *chosen = FindGrouping(groupings(), grouping);
    if (!chosen)
        return {};

    const Platform::SqlDialect &dialect = control.ActiveConnection().Dialect();
    // One row per wager with a pick the filter passes, its year and sport read once over those
    // picks (a wager of several sports reads as such), so that no wager is listed or added twice;
    // the wager's own columns are read once per row after.
    const QString wagerSeasons = QStringLiteral("FROM (SELECT W.WagerID AS WagerID, %1 AS SeasonYear, %2 AS SportName ")
                                     .arg(WagerSeason::Year(), WagerSeason::Sport())
        + kPickJoins + filter.text
        + QStringLiteral(" GROUP BY W.WagerID) K INNER JOIN Wager W ON W.WagerID = K.WagerID "
                         "LEFT JOIN Player P ON W.PlayerID = P.PlayerID "
                         "LEFT JOIN CustomBet CB ON W.CustomBetID = CB.CustomBetID "
                         "LEFT JOIN WagerResult WR ON W.WagerResultID = WR.WagerResultID");
    QString sql = QStringLiteral("SELECT * FROM (SELECT ") + chosen->columns.join(QString());
    sql += QStringLiteral("       W.WagerAmt     AS \"Wager Amt\", ") + QStringLiteral("       W.PayOut       AS \"Payout Amt\", ")
        + QStringLiteral("       W.TotalPayout  AS \"Total Payout\", ") + QStringLiteral("       W.AddDate      AS \"Wager Date\", ")
        + QStringLiteral("       COALESCE(W.AmtPaid,0) AS \"Amt Paid\", ");
    sql += BalanceDueSql(dialect) + QStringLiteral(" AS \"Balance Due\", ");
    sql += QStringLiteral("       CASE WR.Result WHEN 'Player Won' THEN W.PayOut WHEN 'Player Lost' THEN W.WagerAmt * -1 ELSE 0 END AS \"Player P/L\", ")
        + QStringLiteral("       CASE WR.Result WHEN 'Player Won' THEN W.PayOut * -1 WHEN 'Player Lost' THEN W.WagerAmt ELSE 0 END AS \"Manager P/L\" ");
    sql += wagerSeasons;
    sql += QStringLiteral(") D ORDER BY ") + chosen->OrderBy(dialect, QStringLiteral("D.\"Player\""));

    using Platform::ColumnKind;
    Platform::ColumnKinds kinds;
    for (const char *money : {"OrigWagerAmt", "Overpayment", "Wager Amt", "Payout Amt", "Total Payout", "Amt Paid",
                              "Player P/L", "Manager P/L"})
        kinds.insert(QLatin1String(money), ColumnKind::Currency);
    kinds.insert(QStringLiteral("Year"), ColumnKind::Integer);
    kinds.insert(QStringLiteral("Wager ID"), ColumnKind::Integer);
    kinds.insert(QStringLiteral("Wager Date"), ColumnKind::DateTime);
    kinds.insert(QStringLiteral("Balance Due"), ColumnKind::Text);
    return {sql, filter.parameters, kinds};
}

void WriteReport(ReportOutput &output, const QString &sGrouping)
{
    if (sGrouping == QLatin1String("Season & Player"))
        WriteSeasonPlayerDetail(output);
    else
        WriteAcctDetail(output, sGrouping);
}

} // namespace AcctDetail

void RegisterAcctDetailReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(kAcctDetailIdentifier);
    ReportVariant variant = ReportVariant::WorkbookOrViewer();
    variant.buildQuery = [](ReportControl &control) { return AcctDetail::BuildAcctDetailSQL(control); };
    variant.countsOverpayments = true;
    // Players with a debit/credit and no wager (a season deleted at its end) are listed even
    // when no wager is.
    variant.listsWithoutRows = [](const ReportControl &control) { return !PlayersWithoutWagers(control).IsEmpty(); };
    variant.writer = AcctDetail::WriteReport;
    variant.writerTextParameter = 0;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports
