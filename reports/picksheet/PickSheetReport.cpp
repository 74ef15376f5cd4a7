#include "reports/picksheet/PickSheetReport.h"

#include "business/games/CSchedule.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportRegistry.h"
#include "reports/picksheet/PickSheetRun.h"
#include "reports/picksheet/PickSheetWriters.h"

#include <QStringList>

namespace Corbalt::Reports::PickSheet {

namespace {

// The value that asks for every season.
constexpr int kAllSeasons = -99;

// The columns of one period's line row (alias) under the period's suffix.
QStringList periodColumns(const QString &alias, const QString &suffix, bool futureOdds)
{
    const auto c = [&](const char *name) {
        return alias + QLatin1Char('.') + QString::fromLatin1(name) + QStringLiteral(" AS ") +
               QString::fromLatin1(name) + QLatin1Char('_') + suffix;
    };
    QStringList columns = {c("MoneyLineAway"), c("MoneyLineHome"), c("MoneyLineTie")};
    // A futures proposition keeps its odds on the game; the bet style is the bound parameter.
    columns << (futureOdds ? QStringLiteral("CASE WHEN BS.BetStyle = ? THEN S.Odds ELSE %1.Line END AS Line_%2")
                                 .arg(alias, suffix)
                           : c("Line"));
    columns << c("VigLineAway") << c("VigLineHome") << c("OverUnder") << c("VigOver") << c("VigUnder")
            << QStringLiteral("COALESCE(%1.Inactive, 0) AS Inactive_%2").arg(alias, suffix);
    return columns;
}

} // namespace

void SetPickSheetParameters(const ReportControl &control, ProcedureCall &call)
{
    const QString season = Conv::Trim(Variant::Text(control.Parameter(0)));
    QVariant seasonID = Variant::Null();
    if (!season.isEmpty()) {
        bool whole = false;
        const int key = season.toInt(&whole);
        // A key that is not a whole number would select nothing meaningful: the run stops here.
        if (!whole)
            throw CorbaltError(kReportError, QStringLiteral("SetPickSheetParameters"), kCouldNotSetParametersText);
        if (key != kAllSeasons)
            seasonID = key;
    }
    call.Append(QStringLiteral("SeasonID"), seasonID);
    QDate start, end;
    GetDateRange(control.Parameter(1), start, end);
    call.Append(QStringLiteral("StartGameDate"), start);
    call.Append(QStringLiteral("EndGameDate"), end);
}

Platform::Recordset spPickSheet(const Platform::Connection &connection, const ProcedureCall &call)
{
    const Platform::SqlDialect &dialect = connection.Dialect();
    QStringList columns = {
        QStringLiteral("CAST(SE.Year AS VARCHAR(11)) || ' ' || SP.Sport AS Season"),
        QStringLiteral("SE.SeasonID AS SeasonID"),
        QStringLiteral("BS.BetStyle AS BetStyle"),
        QStringLiteral("SE.Ties AS AllowTies"),
        QStringLiteral("S.ScheduleID AS ScheduleID"),
        QStringLiteral("S.GameDate AS GameDate"),
        QStringLiteral("S.GameTime AS GameTime"),
        // A game's rotation numbers are those of its full-game line, else of a half's.
        QStringLiteral("COALESCE(F.RotAway, H1.RotAway, H2.RotAway) AS RotAway"),
        QStringLiteral("COALESCE(F.RotHome, H1.RotHome, H2.RotHome) AS RotHome"),
        QStringLiteral("A.Team AS AwayTeam"),
        QStringLiteral("H.Team AS HomeTeam"),
    };
    columns << periodColumns(QStringLiteral("F"), QStringLiteral("Full"), true)
            << periodColumns(QStringLiteral("H1"), QStringLiteral("1st"), false)
            << periodColumns(QStringLiteral("H2"), QStringLiteral("2nd"), false);

    // A line row without a period is the full game's.
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM Schedule S"
                                 " JOIN Season SE ON SE.SeasonID = S.SeasonID"
                                 " JOIN Sport SP ON SP.SportID = SE.SportID"
                                 " LEFT JOIN BetStyle BS ON BS.BetStyleID = SE.BetStyleID"
                                 " LEFT JOIN Team A ON A.TeamID = S.AwayTeamID"
                                 " LEFT JOIN Team H ON H.TeamID = S.HomeTeamID"
                                 " LEFT JOIN LinesOdds F ON F.ScheduleID = S.ScheduleID AND COALESCE(F.Period, 0) = 0"
                                 " LEFT JOIN LinesOdds H1 ON H1.ScheduleID = S.ScheduleID AND COALESCE(H1.Period, 0) = 1"
                                 " LEFT JOIN LinesOdds H2 ON H2.ScheduleID = S.ScheduleID AND COALESCE(H2.Period, 0) = 2"
                                 " WHERE S.GameDate >= ") +
                  dialect.DateParameter() + QStringLiteral(" AND S.GameDate < ") + dialect.DateParameter();
    // The end day is included whatever time a stored game date carries: up to the next day.
    QVariantList parameters = {QStringLiteral("Future"), call.Value(QStringLiteral("StartGameDate")).toDate(),
                                          call.Value(QStringLiteral("EndGameDate")).toDate().addDays(1)};
    const QVariant season = call.Value(QStringLiteral("SeasonID"));
    if (!Variant::IsNull(season) && !Variant::IsEmpty(season)) {
        sql += QStringLiteral(" AND S.SeasonID = ?");
        parameters.append(season);
    }
    // A season's rows together, a game in one row (it holds one line a period); a day's games by
    // their time of day, as the boards show them, put in after the read.
    sql += QStringLiteral(" ORDER BY SE.Year, SP.Sport, SE.SeasonID, S.GameDate, S.ScheduleID");

    Platform::ColumnKinds kinds = {{QStringLiteral("Season"), Platform::ColumnKind::Text},
                                   {QStringLiteral("RotAway"), Platform::ColumnKind::Text},
                                   {QStringLiteral("RotHome"), Platform::ColumnKind::Text},
                                   {QStringLiteral("Line_Full"), Platform::ColumnKind::Text}};
    for (const char *suffix : kPeriodSuffix)
        kinds.insert(QStringLiteral("Inactive_") + QString::fromLatin1(suffix), Platform::ColumnKind::Integer);
    Platform::Recordset rows;
    rows.Open(sql, connection, Platform::SqlParameters(parameters), kinds);
    ArrangeByGameTime(rows, {QStringLiteral("SeasonID"), QStringLiteral("GameDate")});
    return rows;
}

void WritePickSheet(ReportOutput &output)
{
    PickSheetRun run = PreparePickSheet(output.control);
    // The viewer turns to landscape for the three periods' width only.
    output.viewerOrientation = run.Layout == PeriodLayout::LayoutAll ? 2 : 1;
    const QString format = output.control.OutputFormat();
    if (format == QLatin1String("EXCEL") && output.sheet)
        WritePickSheetWorkbook(run, output.control, *output.sheet, output.rows);
    else if (format == QLatin1String("TEXT") && output.file)
        WritePickSheetText(run, output.control, *output.file, output.rows);
    else if (format == QLatin1String("HTML") && output.file)
        WritePickSheetHtml(run, output.control, *output.file, output.rows);
}

void RegisterPickSheetReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(QString::fromLatin1(kClassIdentifier));
    if (!kind)
        return;
    ReportRegistry::Instance().RegisterProcedure(QString::fromLatin1(kProcedureName), spPickSheet);
    ReportVariant variant;
    variant.procedure = QString::fromLatin1(kProcedureName);
    variant.setParameters = SetPickSheetParameters;
    variant.writer = [](ReportOutput &output, const QString &) { WritePickSheet(output); };
    variant.writerTextParameter = 0;
    variant.formats = {{QStringLiteral("EXCEL"), Presentation::Workbook},
                       {QStringLiteral("TEXT"), Presentation::Viewer},
                       {QStringLiteral("HTML"), Presentation::Page}};
    variant.viewerFontSize = 7;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::PickSheet
