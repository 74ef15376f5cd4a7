/*
 * Counts how many wagers picked each side of a game, by bet type and period, and hands the rows to
 * the Excel or text writer. SetHotGameParameters checks the control's parameters and puts them
 * into a ProcedureCall under fixed names; spHotTeamRpt reads them by the same names, builds the
 * statement and binds the values. RegisterHotGameReport ties the setter, the procedure and the
 * writer to the report's class identifier and has to run before the registry can use them. Lists
 * travel as comma separated text and are parsed again before they are bound.
 */
#include "reports/hotgame/HotGameReport.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportRegistry.h"
#include "reports/hotgame/HotGameWriters.h"

#include <QStringList>

namespace Corbalt::Reports::HotGame {

namespace {

// In a list of seasons this lifts the season filter, whatever other seasons stand beside it.
constexpr qint32 kAllSeasons = -99;

[[noreturn]] void refuseParameters()
{
    throw CorbaltError(kReportError, QStringLiteral("SetHotGameParameters"), kCouldNotSetParametersText);
}

// The reverse of ParseNumberList, giving one plain form: " 3, 05" is read as 3 and 5 and written
// as "3,5". No numbers give an empty text.
QString listText(const QList<qint32> &numbers)
{
    QStringList texts;
    for (const qint32 number : numbers)
        texts << QString::number(number);
    return texts.join(QLatin1Char(','));
}

// A list parameter as the procedure takes it: "" for none.
QString listParameter(const QVariant &parameter)
{
    QList<qint32> numbers;
    if (!ParseNumberList(Variant::Text(parameter), numbers))
        refuseParameters();
    return listText(numbers);
}

// " AND <column> IN (?, ?)" with the list's numbers bound; nothing for an empty list. A list the
// setter did not make is refused here too: no text of it reaches the statement.
QString inClause(const QString &column, const QVariant &list, QVariantList &parameters)
{
    // Only the numbers are bound; column goes into the statement as it is, so it must be a fixed
    // name from the code, as it is in the calls here.
    QList<qint32> numbers;
    if (!ParseNumberList(Variant::Text(list), numbers))
        throw CorbaltError(kReportError, QStringLiteral("spHotTeamRpt"), kCouldNotSetParametersText);
    // An empty list means no restriction; "IN ()" would not be valid SQL on common servers.
    if (numbers.isEmpty())
        return QString();
    QStringList marks;
    // Each mark and its value are added together, at the end of parameters. A caller must
    // therefore add its clauses to the statement in the same order as it calls this function.
    for (const qint32 number : numbers) {
        marks << QStringLiteral("?");
        parameters << number;
    }
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace

// Blank text is a valid, empty list. A blank part is not: "2," and "1,,2" are refused, as is a
// number beyond 32 bits. On false, numbers holds what was read before the bad part, so "1,x"
// leaves 1 in it and the caller must not use it.
bool ParseNumberList(const QString &text, QList<qint32> &numbers)
{
    numbers.clear();
    if (Conv::Trim(text).isEmpty())
        return true;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool whole = false;
        const qint32 number = Conv::Trim(part).toInt(&whole);
        if (!whole)
            return false;
        numbers << number;
    }
    return true;
}

// Reads bet types, game dates, periods and seasons from parameters 0 to 3. A list that cannot be
// parsed throws, which leaves the call only partly filled.
void SetHotGameParameters(const ReportControl &control, ProcedureCall &call)
{
    call.Append(QStringLiteral("BetTypes"), listParameter(control.Parameter(0)));
    QDate start, end;
    GetDateRange(control.Parameter(1), start, end);
    call.Append(QStringLiteral("StartGameDate"), start);
    call.Append(QStringLiteral("EndGameDate"), end);
    call.Append(QStringLiteral("Periods"), listParameter(control.Parameter(2)));
    QList<qint32> seasons;
    if (!ParseNumberList(Variant::Text(control.Parameter(3)), seasons))
        refuseParameters();
    // "31,-99" is passed on as an empty text, which spHotTeamRpt takes as all seasons.
    call.Append(QStringLiteral("Seasons"), seasons.contains(kAllSeasons) ? QString() : listText(seasons));
}

Platform::Recordset spHotTeamRpt(const Platform::Connection &connection, const ProcedureCall &call)
{
    const Platform::SqlDialect &dialect = connection.Dialect();
    // Each pick as the side it names; a pick that names none is left out.
    QString picks = QStringLiteral(
        "SELECT W.WagerID, CB.Description AS BetType, P.ScheduleID, COALESCE(W.Period, 0) AS PeriodID,"
        " CASE WHEN P.LineTeamID IS NOT NULL THEN LT.Team WHEN P.MoneyLineTeamID IS NOT NULL THEN MT.Team"
        " WHEN P.MoneyLineTie = 1 THEN 'Tie' WHEN P.OverUnderID = 1 THEN 'Over' WHEN P.OverUnderID = 2 THEN 'Under'"
        " END AS TeamPicked"
        " FROM Wager W JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID"
        " JOIN Picks P ON P.WagerID = W.WagerID"
        " JOIN Schedule G ON G.ScheduleID = P.ScheduleID"
        " LEFT JOIN Team LT ON LT.TeamID = P.LineTeamID"
        " LEFT JOIN Team MT ON MT.TeamID = P.MoneyLineTeamID"
        " WHERE G.GameDate >= ") +
        dialect.DateParameter() + QStringLiteral(" AND G.GameDate < ") + dialect.DateParameter();
    // The dates come first because their marks stand first in the text. The end is moved on by a
    // day to go with "<": an end of 03/31/2008 is bound as 04/01/2008, so games on the 31st are
    // in.
    QVariantList parameters = {call.Value(QStringLiteral("StartGameDate")).toDate(),
                               call.Value(QStringLiteral("EndGameDate")).toDate().addDays(1)};
    // A bet type stands for every custom bet of its description (one per sport).
    const QString betTypes = inClause(QStringLiteral("CustomBetID"), call.Value(QStringLiteral("BetTypes")), parameters);
    // The "WHERE 1 = 1" is there because the clause begins with " AND ". Bet type 4 thus finds its
    // description first, and then all wagers whose custom bet has that description.
    if (!betTypes.isEmpty())
        picks += QStringLiteral(" AND CB.Description IN (SELECT Description FROM CustomBet WHERE 1 = 1") + betTypes +
                 QLatin1Char(')');
    // Uses the same COALESCE as the selected PeriodID, so choosing period 0 also finds wagers
    // without a period. With bet type 4, periods 0 and 1 and season 31 the values bound are start,
    // end plus one day, 4, 0, 1, 31.
    picks += inClause(QStringLiteral("COALESCE(W.Period, 0)"), call.Value(QStringLiteral("Periods")), parameters);
    picks += inClause(QStringLiteral("P.SeasonID"), call.Value(QStringLiteral("Seasons")), parameters);

    // DISTINCT counts a wager once in a group even if several of its picks fall there. Within a
    // bet type the most picked sides come first; the date, game, period and side after the count
    // give equal counts a fixed order. Period 3 is shown as "Period 3".
    const QString sql =
        QStringLiteral("SELECT X.BetType AS BetType, S.GameDate AS GameDate, S.GameTime AS GameTime,"
                       " X.ScheduleID AS ScheduleID, X.PeriodID AS PeriodID, X.TeamPicked AS TeamPicked,"
                       " CASE X.PeriodID WHEN 0 THEN 'Full Game' WHEN 1 THEN '1st Half' WHEN 2 THEN '2nd Half'"
                       " ELSE 'Period ' || CAST(X.PeriodID AS VARCHAR(11)) END AS Period,"
                       " COUNT(DISTINCT X.WagerID) AS WagerCount, A.Team AS AwayTeam, H.Team AS HomeTeam"
                       " FROM (") +
        picks +
        QStringLiteral(") X JOIN Schedule S ON S.ScheduleID = X.ScheduleID"
                       " LEFT JOIN Team A ON A.TeamID = S.AwayTeamID"
                       " LEFT JOIN Team H ON H.TeamID = S.HomeTeamID"
                       " WHERE X.TeamPicked IS NOT NULL"
                       " GROUP BY X.BetType, S.GameDate, S.GameTime, X.ScheduleID, X.PeriodID, X.TeamPicked, A.Team, H.Team"
                       " ORDER BY X.BetType, COUNT(DISTINCT X.WagerID) DESC, S.GameDate, X.ScheduleID, X.PeriodID,"
                       " X.TeamPicked");
    // Keyed by the column aliases of the outer SELECT, so an alias renamed there must be renamed
    // here too.
    const Platform::ColumnKinds kinds = {{QStringLiteral("BetType"), Platform::ColumnKind::Text},
                                         {QStringLiteral("PeriodID"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("TeamPicked"), Platform::ColumnKind::Text},
                                         {QStringLiteral("Period"), Platform::ColumnKind::Text},
                                         {QStringLiteral("WagerCount"), Platform::ColumnKind::Integer}};
    Platform::Recordset rows;
    rows.Open(sql, connection, Platform::SqlParameters(parameters), kinds);
    return rows;
}

void WriteHotGameReport(ReportOutput &output)
{
    // Made anew for each report, so no state of an earlier run reaches the writers.
    HotGameRun run;
    const QString format = output.control.OutputFormat();
    // The format and its target must both be there: "EXCEL" without a sheet, or "TEXT" without a
    // file, writes nothing.
    if (format == QLatin1String("EXCEL") && output.sheet)
        WriteHotGameExcel(run, output.control, *output.sheet, output.rows);
    else if (format == QLatin1String("TEXT") && output.file)
        WriteHotGameText(run, output.control, *output.file, output.rows);
}

void RegisterHotGameReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(QString::fromLatin1(kClassIdentifier));
    // Without a standard kind for this identifier neither the procedure nor the report is
    // registered.
    if (!kind)
        return;
    // Registered under the same name that the variant carries below; the two must agree for the
    // report to find its procedure.
    ReportRegistry::Instance().RegisterProcedure(QString::fromLatin1(kProcedureName), spHotTeamRpt);
    ReportVariant variant;
    variant.procedure = QString::fromLatin1(kProcedureName);
    variant.setParameters = SetHotGameParameters;
    // The writer's text argument is dropped, since WriteHotGameReport takes what it needs from the
    // output alone.
    variant.writer = [](ReportOutput &output, const QString &) { WriteHotGameReport(output); };
    variant.writerTextParameter = 0;
    // No page of its own: "HTML" is the run's "Output format not supported.".
    variant.formats = {{QStringLiteral("EXCEL"), Presentation::Workbook}, {QStringLiteral("TEXT"), Presentation::Viewer}};
    variant.viewerFontSize = 7;
    variant.viewerOrientation = 1;
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::HotGame
