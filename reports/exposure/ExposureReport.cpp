#include "reports/exposure/ExposureReport.h"

#include "business/games/CSchedule.h"
#include "business/settlement/Pricing.h"
#include "business/settlement/PricingReads.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportRegistry.h"
#include "reports/exposure/ExposureGame.h"
#include "reports/exposure/ExposureWriters.h"

#include <QHash>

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

namespace {

// The side a pick takes: its kind (1 money line, 2 spread, 3 total) and side (the team, 0 for the
// tie, 1 over or 2 under).
const QString kKind = QStringLiteral(
    "CASE WHEN P.MoneyLineTeamID IS NOT NULL OR P.MoneyLineTie = 1 THEN 1"
    " WHEN P.LineTeamID IS NOT NULL THEN 2 ELSE 3 END");
const QString kSide = QStringLiteral(
    "CASE WHEN P.MoneyLineTie = 1 THEN 0 WHEN P.MoneyLineTeamID IS NOT NULL THEN P.MoneyLineTeamID"
    " WHEN P.LineTeamID IS NOT NULL THEN P.LineTeamID ELSE P.OverUnderID END");

struct SideKey
{
    qint32 scheduleId = 0;
    qint32 period = 0;
    qint32 kind = 0;
    qint32 side = 0;
    friend bool operator==(const SideKey &, const SideKey &) = default;
};

size_t qHash(const SideKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.scheduleId, key.period, key.kind, key.side);
}

qint32 wholeNumber(const QVariant &value)
{
    return qint32(std::nearbyint(Conv::Val(Variant::Text(value))));
}

// A pick's part as the pricing reads it, taken as won: the columns of its team (or over/under),
// line, price and bought points, -1 for none.
struct PartColumns
{
    int selectedBy = -1, line = -1, price = -1, buyPoints = -1, buyPointsPrice = -1;
};

Settlement::PricedPart wonPart(const Platform::RowReader &row, const PartColumns &c)
{
    Settlement::PricedPart part;
    qint64 team = 0;
    part.selected = row.WholeNumber(c.selectedBy, &team) ? team != 0 : Conv::Val(row.Text(c.selectedBy)) != 0;
    if (c.line >= 0)
        part.line = row.Text(c.line);
    part.price = row.Text(c.price);
    if (c.buyPoints >= 0) {
        part.buyPoints = row.Text(c.buyPoints);
        part.buyPointsPrice = row.Text(c.buyPointsPrice);
    }
    part.result = Settlement::ResultKind::Won;
    return part;
}

// What each side's pending straights would win on top of their stakes if it won: every wager
// priced by the pricing the grading run uses, at the price its pick stored, in its game's season.
// One forward pass; the book's setup is read before it, as nothing else may run during it.
QHash<SideKey, Currency> winningsBySide(const Platform::Connection &connection, const QString &joins,
                                        const QString &where, const QVariantList &parameters)
{
    const Settlement::PricingBook book = Settlement::ReadPricingBook(connection);
    Platform::RowReader picks;
    picks.Open(QStringLiteral("SELECT W.WagerID, W.WagerAmt, W.CustomBetID, BT.BetType, G.SeasonID AS GameSeasonID,"
                              " GBS.BetStyle AS GameBetStyle, P.ScheduleID, COALESCE(W.Period, 0) AS Period, ") +
                   kKind + QStringLiteral(" AS Kind, ") + kSide +
                   QStringLiteral(" AS Side, P.MoneyLineTeamID, P.MoneyLine, P.MoneyLineTie, P.LineTeamID, P.Line,"
                                  " P.LineVigAmt, P.LineBuyPoints, P.LineBuyPointsPrice, P.OverUnderID, P.OUAmt,"
                                  " P.OUVigAmt, P.OUBuyPoints, P.OUBuyPointsPrice") +
                   joins +
                   QStringLiteral(" LEFT JOIN Season GS ON GS.SeasonID = G.SeasonID"
                                  " LEFT JOIN BetStyle GBS ON GBS.BetStyleID = GS.BetStyleID") +
                   where,
               connection, Platform::SqlParameters(parameters));
    const auto at = [&picks](const char *name) { return picks.IndexOf(QString::fromLatin1(name)); };
    const int wagerId = at("WagerID"), amount = at("WagerAmt"), customBet = at("CustomBetID"), betType = at("BetType"),
              season = at("GameSeasonID"), style = at("GameBetStyle"), schedule = at("ScheduleID"),
              period = at("Period"), kind = at("Kind"), side = at("Side"), tie = at("MoneyLineTie");
    const PartColumns moneyLine{at("MoneyLineTeamID"), -1, at("MoneyLine")};
    const PartColumns spread{at("LineTeamID"), at("Line"), at("LineVigAmt"), at("LineBuyPoints"),
                             at("LineBuyPointsPrice")};
    const PartColumns total{at("OverUnderID"), at("OUAmt"), at("OUVigAmt"), at("OUBuyPoints"), at("OUBuyPointsPrice")};
    const auto whole = [&picks](int column) {
        qint64 number = 0;
        return picks.WholeNumber(column, &number) ? qint32(number) : wholeNumber(picks.Value(column));
    };

    QHash<SideKey, Currency> winnings;
    Settlement::PricingWager wager;
    wager.result = Settlement::ResultKind::Won;
    wager.picks = {Settlement::PricedPick{}};
    while (picks.Next()) {
        wager.customBetId = whole(customBet);
        wager.betType = picks.Text(betType).trimmed();
        wager.wagerAmt = picks.IsNull(amount) ? Currency() : picks.Value(amount).value<Currency>();
        wager.seasonId = whole(season);
        wager.seasonBetStyle = picks.Text(style).trimmed();
        Settlement::PricedPick &pick = wager.picks.first();
        pick.moneyLine = wonPart(picks, moneyLine);
        pick.moneyLine.tie = Conv::Val(picks.Text(tie)) != 0;
        pick.spread = wonPart(picks, spread);
        pick.total = wonPart(picks, total);
        Currency won;
        try {
            won = Settlement::ComputePayout(wager, book);
        } catch (const CorbaltError &e) {
            throw CorbaltError(kReportError, QStringLiteral("spExposureRpt"),
                               QStringLiteral("What wager %1 would pay could not be worked out: %2")
                                   .arg(whole(wagerId))
                                   .arg(e.Description()));
        }
        winnings[SideKey{whole(schedule), whole(period), whole(kind), whole(side)}] += won;
    }
    return winnings;
}

} // namespace

Platform::Recordset spExposureRpt(const Platform::Connection &connection, const ProcedureCall &call)
{
    const Platform::SqlDialect &dialect = connection.Dialect();
    // The pending straight picks in the call's range. The pending wagers lead (SQLite keeps a
    // CROSS JOIN's order): led by the games within the dates it would read every pick of them,
    // graded or not.
    const QString joins = QStringLiteral(
        " FROM Wager W CROSS JOIN Picks P"
        " JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID"
        " JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID"
        " JOIN Schedule G ON G.ScheduleID = P.ScheduleID");
    QString where = QStringLiteral(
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
        where += QStringLiteral(" AND W.PlayerID = ?");
        parameters << player;
    }
    const int season = call.Value(QStringLiteral("SeasonID")).toInt();
    if (season != 0) {
        where += QStringLiteral(" AND G.SeasonID = ?");
        parameters << season;
    }
    // Each side's stakes and wagers; what they would win is added below.
    const QString sides = QStringLiteral("SELECT P.ScheduleID, COALESCE(W.Period, 0) AS Period, ") + kKind +
        QStringLiteral(" AS Kind, ") + kSide + QStringLiteral(" AS Side, SUM(W.WagerAmt) AS TotalPayout,"
                                                              " COUNT(*) AS PickCount") +
        joins + where + QStringLiteral(" GROUP BY P.ScheduleID, COALESCE(W.Period, 0), ") + kKind + QStringLiteral(", ") + kSide;

    // The side's name against the game's teams; the current line is the game period's latest.
    const QString sql =
        QStringLiteral(
            "SELECT CAST(SE.Year AS VARCHAR(11)) || ' ' || SP.Sport AS Season, SE.SeasonID AS SeasonID,"
            " S.ScheduleID AS ScheduleID,"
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
            " L.OverUnder AS OverUnder, X.TotalPayout AS TotalPayout, X.PickCount AS PickCount,"
            " X.Kind AS SideKind, X.Side AS SideKey"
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
            " ORDER BY CAST(SE.Year AS VARCHAR(11)) || ' ' || SP.Sport, SE.SeasonID, S.GameDate, S.ScheduleID,"
            " X.Period, X.Kind, X.Side");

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
                                         {QStringLiteral("PickCount"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("SideKind"), Platform::ColumnKind::Integer},
                                         {QStringLiteral("SideKey"), Platform::ColumnKind::Integer}};
    Platform::Recordset rows;
    rows.Open(sql, connection, Platform::SqlParameters(parameters), kinds);
    // A side's figure is what the book pays if it wins: its stakes back and their winnings.
    const QHash<SideKey, Currency> winnings = winningsBySide(connection, joins, where, parameters);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        const SideKey key{wholeNumber(rows.Value(QStringLiteral("ScheduleID"))),
                          wholeNumber(rows.Value(QStringLiteral("Period"))),
                          wholeNumber(rows.Value(QStringLiteral("SideKind"))),
                          wholeNumber(rows.Value(QStringLiteral("SideKey")))};
        rows.SetValue(QStringLiteral("TotalPayout"),
                      QVariant::fromValue(rows.Value(QStringLiteral("TotalPayout")).value<Currency>() +
                                          winnings.value(key)));
    }
    // A day's games by their time of day, as the boards show them.
    ArrangeByGameTime(rows, {QStringLiteral("Season"), QStringLiteral("SeasonID"), QStringLiteral("GameDate")});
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
