#include "reports/exposure/ExposureReport.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportRegistry.h"
#include "reports/exposure/ExposureGame.h"
#include "reports/exposure/ExposureWriters.h"

#include <cmath>
#include <limits>

namespace Corbalt::Reports::Exposure {

namespace {

constexpr double kAllSeasons = -99;
constexpr int kPending = 1;
constexpr int kStraightBetType = 1;

// The whole number of a parameter's leading digits ("12abc" is 12, "abc" 0); one outside the
// keys' range cannot be bound and stops the run.
qint32 keyParameter(const QString &text)
{
    const double value = std::nearbyint(Conv::Val(text));
    if (!std::isfinite(value) || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw CorbaltError(kReportError, QStringLiteral("SetExposureParameters"), kCouldNotSetParametersText);
    return qint32(value);
}

} // namespace

void SetExposureParameters(const ReportControl &control, ProcedureCall &call)
{
    const QString player = Variant::Text(control.Parameter(0));
    call.Append(QStringLiteral("PlayerID"), player.isEmpty() ? 0 : keyParameter(player));
    const QString season = Variant::Text(control.Parameter(1));
    const bool allSeasons = season.isEmpty() || Conv::Val(season) == kAllSeasons;
    call.Append(QStringLiteral("SeasonID"), allSeasons ? 0 : keyParameter(season));
    QDate start, end;
    GetDateRange(control.Parameter(2), start, end);
    call.Append(QStringLiteral("StartGameDate"), start);
    call.Append(QStringLiteral("EndGameDate"), end);
}

Platform::Recordset spExposureRpt(const Platform::Connection &connection, const ProcedureCall &call)
{
    const Platform::SqlDialect &dialect = connection.Dialect();
    // Each pending straight pick as its kind (1 money line, 2 spread, 3 total) and side (the team,
    // 0 for the tie, 1 over or 2 under), summed per game, period and side. The pending wagers lead
    // (SQLite keeps a CROSS JOIN's order): led by the games within the dates it would read every
    // pick of them, graded or not.
    QString sides = QStringLiteral(
        "SELECT P.ScheduleID, COALESCE(W.Period, 0) AS Period,"
        " CASE WHEN P.MoneyLineTeamID IS NOT NULL OR P.MoneyLineTie = 1 THEN 1"
        " WHEN P.LineTeamID IS NOT NULL THEN 2 ELSE 3 END AS Kind,"
        " CASE WHEN P.MoneyLineTie = 1 THEN 0 WHEN P.MoneyLineTeamID IS NOT NULL THEN P.MoneyLineTeamID"
        " WHEN P.LineTeamID IS NOT NULL THEN P.LineTeamID ELSE P.OverUnderID END AS Side,"
        " SUM(W.TotalPayout) AS TotalPayout, COUNT(*) AS PickCount"
        " FROM Wager W CROSS JOIN Picks P"
        " JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID"
        " JOIN Schedule G ON G.ScheduleID = P.ScheduleID"
        " WHERE P.WagerID = W.WagerID AND W.WagerResultID = ? AND CB.BetTypeID = ?"
        " AND (P.MoneyLineTeamID IS NOT NULL OR P.MoneyLineTie = 1 OR P.LineTeamID IS NOT NULL"
        " OR P.OverUnderID IS NOT NULL)"
        " AND G.GameDate >= ") +
        dialect.DateParameter() + QStringLiteral(" AND G.GameDate < ") + dialect.DateParameter();
    // The end day is in whatever time a stored game date carries.
    QVariantList parameters = {kPending, kStraightBetType, call.Value(QStringLiteral("StartGameDate")).toDate(),
                               call.Value(QStringLiteral("EndGameDate")).toDate().addDays(1)};
    const int player = call.Value(QStringLiteral("PlayerID")).toInt();
    if (player != 0) {
        sides += QStringLiteral(" AND W.PlayerID = ?");
        parameters << player;
    }
    const int season = call.Value(QStringLiteral("SeasonID")).toInt();
    if (season != 0) {
        sides += QStringLiteral(" AND G.SeasonID = ?");
        parameters << season;
    }
    sides += QStringLiteral(" GROUP BY P.ScheduleID, COALESCE(W.Period, 0),"
                            " CASE WHEN P.MoneyLineTeamID IS NOT NULL OR P.MoneyLineTie = 1 THEN 1"
                            " WHEN P.LineTeamID IS NOT NULL THEN 2 ELSE 3 END,"
                            " CASE WHEN P.MoneyLineTie = 1 THEN 0 WHEN P.MoneyLineTeamID IS NOT NULL THEN P.MoneyLineTeamID"
                            " WHEN P.LineTeamID IS NOT NULL THEN P.LineTeamID ELSE P.OverUnderID END");

    // The side's name against the game's teams; the current line is the game period's latest.
    const QString sql =
        QStringLiteral(
            "SELECT CAST(SE.Year AS VARCHAR(11)) || ' ' || SP.Sport AS Season, S.ScheduleID AS ScheduleID,"
            " X.Period AS Period, S.GameDate AS GameDate, S.GameTime AS GameTime,"
            " A.Team AS AwayTeam, H.Team AS HomeTeam, COALESCE(S.Postponed, 0) AS Postponed,"
            " CASE WHEN X.Period = 0 THEN S.AwayScore ELSE PS.AwayScore END AS AwayScore,"
            " CASE WHEN X.Period = 0 THEN S.HomeScore ELSE PS.HomeScore END AS HomeScore,"
            " COALESCE(SE.Ties, 0) AS AllowTies,"
            " CASE WHEN X.Kind <> 1 THEN NULL WHEN X.Side = 0 THEN 'TIE' WHEN X.Side = S.AwayTeamID THEN A.Team"
            " WHEN X.Side = S.HomeTeamID THEN H.Team END AS MoneyLinePick,"
            " L.MoneyLineAway AS MoneyLineAway, L.MoneyLineHome AS MoneyLineHome, L.MoneyLineTie AS MoneyLineTie,"
            " CASE WHEN X.Kind <> 2 THEN NULL WHEN X.Side = S.AwayTeamID THEN A.Team"
            " WHEN X.Side = S.HomeTeamID THEN H.Team END AS LinePick,"
            " L.Line AS Line,"
            " CASE WHEN X.Kind <> 3 THEN NULL WHEN X.Side = 1 THEN 'Over' WHEN X.Side = 2 THEN 'Under' END AS OverUnderPick,"
            " L.OverUnder AS OverUnder, X.TotalPayout AS TotalPayout, X.PickCount AS PickCount"
            " FROM (") +
        sides +
        QStringLiteral(
            ") X JOIN Schedule S ON S.ScheduleID = X.ScheduleID"
            " JOIN Season SE ON SE.SeasonID = S.SeasonID"
            " JOIN Sport SP ON SP.SportID = SE.SportID"
            " LEFT JOIN Team A ON A.TeamID = S.AwayTeamID"
            " LEFT JOIN Team H ON H.TeamID = S.HomeTeamID"
            " LEFT JOIN PeriodScore PS ON PS.ScheduleID = S.ScheduleID AND PS.Period = X.Period"
            " LEFT JOIN LinesOdds L ON L.LinesOddsID = (SELECT MAX(LO.LinesOddsID) FROM LinesOdds LO"
            " WHERE LO.ScheduleID = S.ScheduleID AND COALESCE(LO.Period, 0) = X.Period)"
            " ORDER BY CAST(SE.Year AS VARCHAR(11)) || ' ' || SP.Sport, SE.SeasonID, S.GameDate, S.GameTime,"
            " S.ScheduleID, X.Period, X.Kind, X.Side");

    const Platform::ColumnKinds kinds = {{QStringLiteral("Season"), Platform::ColumnKind::Text},
                                         {QStringLiteral("Period"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("Postponed"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("AwayScore"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("HomeScore"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("AllowTies"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("MoneyLinePick"), Platform::ColumnKind::Text},
                                         {QStringLiteral("LinePick"), Platform::ColumnKind::Text},
                                         {QStringLiteral("OverUnderPick"), Platform::ColumnKind::Text},
                                         {QStringLiteral("TotalPayout"), Platform::ColumnKind::Currency},
                                         {QStringLiteral("PickCount"), Platform::ColumnKind::Integer}};
    Platform::Recordset rows;
    rows.Open(sql, connection, Platform::SqlParameters(parameters), kinds);
    return rows;
}

void WriteExposureReport(ReportOutput &output)
{
    ExposureRun run;
    InitExposureReport(run);
    if (output.control.OutputFormat() == QLatin1String("EXCEL") && output.sheet)
        WriteExposureExcel(run, output.control, *output.sheet, output.rows);
    else if (output.file)
        WriteExposureText(run, output.control, *output.file, output.rows);
}

void RegisterExposureReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(QString::fromLatin1(kClassIdentifier));
    if (!kind)
        return;
    ReportRegistry::Instance().RegisterProcedure(QString::fromLatin1(kProcedureName), spExposureRpt);
    ReportVariant variant = ReportVariant::WorkbookOrViewer();
    variant.procedure = QString::fromLatin1(kProcedureName);
    variant.setParameters = SetExposureParameters;
    variant.writer = [](ReportOutput &output, const QString &) { WriteExposureReport(output); };
    variant.writerTextParameter = 0;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::Exposure
