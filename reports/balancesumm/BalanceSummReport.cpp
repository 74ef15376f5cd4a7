/*
 * Builds the SQL of a balance report and registers the report with its query builder, writer and
 * output formats. Both groupings share one join list and one balance sum, so a wager counts the
 * same way in either. The registered variant calls the builder with the control, whose parameter 0
 * picks the statement and also goes to the writer. Bound values and column kinds travel with the
 * SQL text in the returned query.
 */
#include "reports/balancesumm/BalanceSummReport.h"

#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportRegistry.h"
#include "reports/filters/ReportFilters.h"

namespace Corbalt::Reports::BalanceSumm {

namespace {

// Left joins keep a wager that has no matching player, bet type or result; an inner join would
// drop its row from the groups.
const QString kJoins = QStringLiteral("FROM Wager W ")
    + QStringLiteral("     LEFT JOIN Player      P   ON W.PlayerID      = P.PlayerID ")
    + QStringLiteral("     LEFT JOIN CustomBet   CB  ON W.CustomBetID   = CB.CustomBetID ")
    + QStringLiteral("     LEFT JOIN WagerResult WR  ON W.WagerResultID = WR.WagerResultID ");

// A lost wager of 50 with 20 paid adds 30; a won one with a payout of 90 and nothing paid adds
// -90. Any other result, or none, adds 0, and COALESCE keeps a null amount from making the term
// null.
const QString kSum = QStringLiteral("  SUM(CASE ") + QStringLiteral("      WHEN WR.Result = 'Player Lost' THEN ")
    + QStringLiteral("           COALESCE(W.WagerAmt,0) - COALESCE(W.AmtPaid,0) ")
    + QStringLiteral("      WHEN WR.Result = 'Player Won' THEN ")
    + QStringLiteral("           COALESCE(W.AmtPaid,0) - COALESCE(W.Payout,0) ") + QStringLiteral("      ELSE ")
    + QStringLiteral("           0 ") + QStringLiteral("      END) ");

} // namespace

ReportQuery BuildBalanceSummarySQL(const ReportControl &control)
{
    const QString grouping = Variant::Text(control.Parameter(0));
    using Platform::ColumnKind;
    Platform::ColumnKinds kinds{{QStringLiteral("Balance Due"), ColumnKind::Currency}};
    if (grouping == QLatin1String("Bet Type")) {
        const FilterClause filter = BalanceSummaryFilterClause(control);
        // The outer SELECT lets the order use expressions on the finished columns. Descriptions
        // differing only in case are then settled by the raw text.
        const QString sql = QStringLiteral("SELECT * FROM (SELECT ") + QStringLiteral("  CB.Description AS \"Bet Type\", ")
            + kSum + QStringLiteral("AS \"Balance Due\" ") + kJoins + filter.text
            + QStringLiteral(" GROUP BY CB.Description ) U ORDER BY lower(U.\"Bet Type\") NULLS FIRST, U.\"Bet Type\"");
        return {sql, filter.parameters, kinds};
    }
    if (grouping != QLatin1String("Player"))
        return {};

    bool excluded = false;
    const bool withOverpayment = IncludeOverpaymentPlayersBalance(control, control.OverpaymentsExist(), excluded);
    const FilterClause filter = BalanceSummaryFilterClause(control);
    // The players who have no wager at all are limited by the chosen players only.
    FilterClause players = BuildFilterClause(control, {{FilterKind::Players, 1}});
    // This text continues an existing WHERE, so the 7 characters of " WHERE " give way to " AND ".
    // An empty clause stays empty.
    if (players.text.startsWith(QLatin1String(" WHERE ")))
        players.text = QStringLiteral(" AND ") + players.text.mid(7);

    QString sql = QStringLiteral("SELECT * FROM (SELECT ") + QStringLiteral("  P.PlayerID AS \"PlayerID\", ")
        + QStringLiteral("  P.Alias AS \"Player\", ") + kSum;
    // Added outside the SUM, so a player with three wagers gets the overpayment once, not three
    // times.
    if (withOverpayment)
        sql += QStringLiteral(" + COALESCE((SELECT P2.OverPayment FROM Player P2 WHERE P2.PlayerID = P.PlayerID),0) ");
    // NOT EXISTS looks at all of a player's wagers, not the filtered ones: a player whose wagers
    // all fall outside the filter is in neither half.
    sql += QStringLiteral("AS \"Balance Due\" ") + kJoins + filter.text + QStringLiteral(" GROUP BY P.PlayerID, P.Alias ")
        + QStringLiteral("UNION ") + QStringLiteral("SELECT ") + QStringLiteral("      P.PlayerID, ")
        + QStringLiteral("      P.Alias, ") + QStringLiteral("      COALESCE(P.OverPayment,0) ")
        + QStringLiteral("FROM  Player P ")
        + QStringLiteral("WHERE NOT EXISTS(SELECT W.WagerID FROM Wager W WHERE W.PlayerID = P.PlayerID) AND ")
        + QStringLiteral("      COALESCE(P.OverPayment,0) <> 0 ") + players.text
        + QStringLiteral(") U ORDER BY ")
        + control.ActiveConnection().Dialect().NameOrder(QStringLiteral("U.\"Player\""))
        + QStringLiteral(", U.\"PlayerID\"");
    // Values follow the order of the clauses in the text: the wager filter first, then the players
    // of the second half.
    QVariantList parameters = filter.parameters;
    parameters += players.parameters;
    kinds.insert(QStringLiteral("PlayerID"), ColumnKind::Integer);
    return {sql, parameters, kinds};
}

void RegisterBalanceSummReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(kIdentifier);
    // With no standard kind under this identifier, nothing is registered.
    if (!kind)
        return;
    ReportVariant variant;
    variant.buildQuery = [](ReportControl &control) { return BuildBalanceSummarySQL(control); };
    variant.countsOverpayments = true;
    variant.writer = WriteBalanceSummary;
    variant.writerTextParameter = 0;
    variant.formats = {{QStringLiteral("EXCEL"), Presentation::Workbook},
                       {QStringLiteral("TEXT"), Presentation::Viewer},
                       {QStringLiteral("HTML"), Presentation::Page}};
    variant.viewerFontSize = 10;
    variant.viewerOrientation = 1;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::BalanceSumm
