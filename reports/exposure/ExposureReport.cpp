#include "reports/exposure/ExposureReport.h"

#include "business/games/CSchedule.h"
#include "business/settlement/Pricing.h"
#include "business/settlement/PricingReads.h"
#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/Variant.h"
#include "platform/recordset/BulkRows.h"
#include "platform/recordset/RowReader.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportControl.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportRegistry.h"
#include "reports/exposure/ExposureGame.h"
#include "reports/exposure/ExposureWriters.h"

#include <QHash>

#include <array>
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

// A pick's part as the pricing reads it: the columns of its team (or over/under), line, price and
// bought points, -1 for none.
struct PartColumns
{
    int selectedBy = -1, line = -1, price = -1, buyPoints = -1, buyPointsPrice = -1;
};

// Every value of a pending straight that its pricing reads, as read: the season and custom bet
// stand for their bet style and bet type, which the read joins to them. Two wagers with the same
// values win the same.
struct PricedValues
{
    qint32 customBetId = 0, seasonId = 0;
    qint64 stake = 0; // Currency::Raw
    bool tie = false;
    std::array<bool, 3> selected{};  // money line, spread, total
    std::array<QString, 9> texts;    // money line price; spread and total line, price, bought points and their price
    friend bool operator==(const PricedValues &, const PricedValues &) = default;
};

size_t qHash(const PricedValues &v, size_t seed = 0)
{
    seed = qHashMulti(seed, v.customBetId, v.seasonId, v.stake, v.tie, v.selected[0], v.selected[1], v.selected[2]);
    for (const QString &text : v.texts)
        seed = qHashMulti(seed, text);
    return seed;
}

// What a pending straight of these values would win on top of its stake, priced as grading
// prices it, the pick taken as won.
Settlement::PricingWager wonWager(const PricedValues &v, const QString &betType, const QString &seasonBetStyle)
{
    Settlement::PricingWager wager;
    wager.result = Settlement::ResultKind::Won;
    wager.customBetId = v.customBetId;
    wager.betType = betType;
    wager.wagerAmt = Currency::FromRaw(v.stake);
    wager.seasonId = v.seasonId;
    wager.seasonBetStyle = seasonBetStyle;
    Settlement::PricedPick pick;
    Settlement::PricedPart *parts[] = {&pick.moneyLine, &pick.spread, &pick.total};
    for (int i = 0; i < 3; ++i) {
        parts[i]->selected = v.selected[size_t(i)];
        parts[i]->result = Settlement::ResultKind::Won;
    }
    pick.moneyLine.tie = v.tie;
    pick.moneyLine.price = v.texts[0];
    for (int i = 0; i < 2; ++i) {
        Settlement::PricedPart &part = *parts[i + 1];
        part.line = v.texts[size_t(1 + 4 * i)];
        part.price = v.texts[size_t(2 + 4 * i)];
        part.buyPoints = v.texts[size_t(3 + 4 * i)];
        part.buyPointsPrice = v.texts[size_t(4 + 4 * i)];
    }
    wager.picks = {pick};
    return wager;
}

// A side's pending straights: their stakes, what they would win on top of them if the side won,
// and how many they are.
struct SideFigures
{
    Currency stakes, winnings;
    qint32 wagers = 0;
};

// A game within the call's dates (and season) as its picks are priced: in its season, with the
// season's bet style.
struct GameSeason
{
    qint32 seasonId = 0;
    QString betStyle;
};

// The games of the call's dates and season, by ScheduleID. The end day is in whatever time a
// stored game date carries.
QHash<qint32, GameSeason> gamesOf(const Platform::Connection &connection, const ProcedureCall &call)
{
    const Platform::SqlDialect &dialect = connection.Dialect();
    QString sql = QStringLiteral("SELECT G.ScheduleID, G.SeasonID, GBS.BetStyle FROM Schedule G"
                                 " LEFT JOIN Season GS ON GS.SeasonID = G.SeasonID"
                                 " LEFT JOIN BetStyle GBS ON GBS.BetStyleID = GS.BetStyleID"
                                 " WHERE G.GameDate >= ") +
                  dialect.DateParameter() + QStringLiteral(" AND G.GameDate < ") + dialect.DateParameter();
    QVariantList parameters = {call.Value(QStringLiteral("StartGameDate")).toDate(),
                               call.Value(QStringLiteral("EndGameDate")).toDate().addDays(1)};
    const int season = call.Value(QStringLiteral("SeasonID")).toInt();
    if (season != 0) {
        sql += QStringLiteral(" AND G.SeasonID = ?");
        parameters << season;
    }
    Platform::RowReader rows;
    rows.Open(sql, connection, Platform::SqlParameters(parameters));
    QHash<qint32, GameSeason> games;
    while (rows.Next())
        games.insert(wholeNumber(rows.Value(0)), GameSeason{wholeNumber(rows.Value(1)), rows.Text(2).trimmed()});
    return games;
}

// The one read of the pending straight picks (of the call's player): each pick on a game of
// games priced by the pricing the grading run uses, at the price it stored, in its game's season,
// and added to its side. The pending wagers lead (SQLite keeps a CROSS JOIN's order). One forward
// pass; the book's setup is read before it, as nothing else may run during it.
QHash<SideKey, SideFigures> sidesOf(const Platform::Connection &connection, const QHash<qint32, GameSeason> &games,
                                    int player)
{
    const Settlement::PricingBook book = Settlement::ReadPricingBook(connection);
    QString sql = QStringLiteral(
        "SELECT W.WagerID, W.WagerAmt, W.CustomBetID, BT.BetType, P.ScheduleID, COALESCE(W.Period, 0) AS Period,"
        " P.MoneyLineTeamID, P.MoneyLine, P.MoneyLineTie, P.LineTeamID, P.Line, P.LineVigAmt, P.LineBuyPoints,"
        " P.LineBuyPointsPrice, P.OverUnderID, P.OUAmt, P.OUVigAmt, P.OUBuyPoints, P.OUBuyPointsPrice"
        " FROM Wager W CROSS JOIN Picks P"
        " JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID"
        " JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID"
        " WHERE P.WagerID = W.WagerID AND W.WagerResultID = ? AND CB.BetTypeID = ?"
        " AND (P.MoneyLineTeamID IS NOT NULL OR P.MoneyLineTie = 1 OR P.LineTeamID IS NOT NULL"
        " OR P.OverUnderID IS NOT NULL)");
    QVariantList parameters = {kPending, kStraightBetType};
    if (player != 0) {
        sql += QStringLiteral(" AND W.PlayerID = ?");
        parameters << player;
    }
    Platform::RowReader picks;
    picks.Open(sql, connection, Platform::SqlParameters(parameters));
    const auto at = [&picks](const char *name) { return picks.IndexOf(QString::fromLatin1(name)); };
    const int wagerId = at("WagerID"), amount = at("WagerAmt"), customBet = at("CustomBetID"), betType = at("BetType"),
              schedule = at("ScheduleID"), period = at("Period"), tie = at("MoneyLineTie");
    const std::array<PartColumns, 3> parts = {
        PartColumns{at("MoneyLineTeamID"), -1, at("MoneyLine")},
        PartColumns{at("LineTeamID"), at("Line"), at("LineVigAmt"), at("LineBuyPoints"), at("LineBuyPointsPrice")},
        PartColumns{at("OverUnderID"), at("OUAmt"), at("OUVigAmt"), at("OUBuyPoints"), at("OUBuyPointsPrice")}};
    const std::array<int, 9> texts = {parts[0].price,     parts[1].line,      parts[1].price,
                                      parts[1].buyPoints, parts[1].buyPointsPrice, parts[2].line,
                                      parts[2].price,     parts[2].buyPoints, parts[2].buyPointsPrice};
    const auto whole = [&picks](int column) {
        qint64 number = 0;
        return picks.WholeNumber(column, &number) ? qint32(number) : wholeNumber(picks.Value(column));
    };
    // The number a flag or key reads as.
    const auto number = [&picks](int column) {
        qint64 n = 0;
        return picks.WholeNumber(column, &n) ? double(n) : Conv::Val(picks.Text(column));
    };

    QHash<SideKey, SideFigures> sides;
    // Pending straights repeat few stakes and prices: each distinct one is priced once.
    QHash<PricedValues, Currency> payouts;
    PricedValues values;
    while (picks.Next()) {
        if (picks.IsNull(schedule))
            continue;
        const auto game = games.constFind(whole(schedule));
        if (game == games.cend())
            continue;
        // The side: the tie, else the money line's team, the spread's team or the over/under.
        const bool tieTaken = number(tie) == 1;
        const PartColumns &taken = !picks.IsNull(parts[0].selectedBy) ? parts[0]
                                   : !picks.IsNull(parts[1].selectedBy) ? parts[1]
                                                                         : parts[2];
        const qint32 kind = tieTaken ? 1 : qint32(&taken - parts.data()) + 1;
        const SideKey key{game.key(), whole(period), kind, tieTaken ? 0 : whole(taken.selectedBy)};

        const Currency stake = picks.IsNull(amount) ? Currency() : picks.Value(amount).value<Currency>();
        values.customBetId = whole(customBet);
        values.seasonId = game->seasonId;
        values.stake = stake.Raw();
        values.tie = number(tie) != 0;
        for (size_t i = 0; i < parts.size(); ++i)
            values.selected[i] = number(parts[i].selectedBy) != 0;
        for (size_t i = 0; i < texts.size(); ++i)
            values.texts[i] = picks.Text(texts[i]);
        auto known = payouts.constFind(values);
        if (known == payouts.cend()) {
            try {
                known = payouts.insert(values, Settlement::ComputePayout(
                                                   wonWager(values, picks.Text(betType).trimmed(), game->betStyle), book));
            } catch (const CorbaltError &e) {
                throw CorbaltError(kReportError, QStringLiteral("spExposureRpt"),
                                   QStringLiteral("What wager %1 would pay could not be worked out: %2")
                                       .arg(whole(wagerId))
                                       .arg(e.Description()));
            }
        }
        SideFigures &figures = sides[key];
        figures.stakes += stake;
        figures.winnings += *known;
        ++figures.wagers;
    }
    return sides;
}

} // namespace

Platform::Recordset spExposureRpt(const Platform::Connection &connection, const ProcedureCall &call)
{
    const Platform::SqlDialect &dialect = connection.Dialect();
    // Each side's figure is what the book pays if it wins: its stakes back and their winnings,
    // worked out in the one read of the picks; the sides' games and lines are read for them alone.
    const QHash<SideKey, SideFigures> figures =
        sidesOf(connection, gamesOf(connection, call), call.Value(QStringLiteral("PlayerID")).toInt());
    Platform::BulkRows sides(dialect, {QStringLiteral("INTEGER"), QStringLiteral("INTEGER"), QStringLiteral("INTEGER"),
                                       QStringLiteral("INTEGER"), QStringLiteral("NUMERIC(19,4)"),
                                       QStringLiteral("INTEGER")});
    for (auto side = figures.cbegin(); side != figures.cend(); ++side) {
        sides.Add(side.key().scheduleId);
        sides.Add(side.key().period);
        sides.Add(side.key().kind);
        sides.Add(side.key().side);
        sides.Add(QVariant::fromValue(side->stakes + side->winnings));
        sides.Add(side->wagers);
    }

    // The side's name against the game's teams; the current line is the game period's latest.
    const QString sql =
        QStringLiteral(
            "SELECT CAST(SE.Year AS VARCHAR(11)) || ' ' || SP.Sport AS Season, SE.SeasonID AS SeasonID,"
            " S.ScheduleID AS ScheduleID,"
            " X.column2 AS Period, S.GameDate AS GameDate, S.GameTime AS GameTime,"
            " A.Team AS AwayTeam, H.Team AS HomeTeam, COALESCE(S.Postponed, 0) AS Postponed,"
            " CASE WHEN X.column2 = 0 THEN S.AwayScore ELSE PS.AwayScore END AS AwayScore,"
            " CASE WHEN X.column2 = 0 THEN S.HomeScore ELSE PS.HomeScore END AS HomeScore,"
            " COALESCE(SE.Ties, 0) AS AllowTies,"
            " CASE WHEN X.column3 <> 1 THEN NULL WHEN X.column4 = 0 THEN 'TIE' WHEN X.column4 = S.AwayTeamID THEN A.Team"
            " WHEN X.column4 = S.HomeTeamID THEN H.Team END AS MoneyLinePick,"
            " L.MoneyLineAway AS MoneyLineAway, L.MoneyLineHome AS MoneyLineHome, L.MoneyLineTie AS MoneyLineTie,"
            " CASE WHEN X.column3 <> 2 THEN NULL WHEN X.column4 = S.AwayTeamID THEN A.Team"
            " WHEN X.column4 = S.HomeTeamID THEN H.Team END AS LinePick,"
            " L.Line AS Line,"
            " CASE WHEN X.column3 <> 3 THEN NULL WHEN X.column4 = 1 THEN 'Over' WHEN X.column4 = 2 THEN 'Under' END"
            " AS OverUnderPick,"
            " L.OverUnder AS OverUnder, X.column5 AS TotalPayout, X.column6 AS PickCount,"
            " X.column3 AS SideKind, X.column4 AS SideKey"
            " FROM ") +
        sides.Source(QStringLiteral("X")) +
        QStringLiteral(
            " JOIN Schedule S ON S.ScheduleID = X.column1"
            " JOIN Season SE ON SE.SeasonID = S.SeasonID"
            " JOIN Sport SP ON SP.SportID = SE.SportID"
            " LEFT JOIN Team A ON A.TeamID = S.AwayTeamID"
            " LEFT JOIN Team H ON H.TeamID = S.HomeTeamID"
            " LEFT JOIN PeriodScore PS ON PS.ScheduleID = S.ScheduleID AND PS.Period = X.column2"
            " LEFT JOIN LinesOdds L ON L.LinesOddsID = (SELECT MAX(LO.LinesOddsID) FROM LinesOdds LO"
            " WHERE LO.ScheduleID = S.ScheduleID AND COALESCE(LO.Period, 0) = X.column2)"
            " ORDER BY CAST(SE.Year AS VARCHAR(11)) || ' ' || SP.Sport, SE.SeasonID, S.GameDate, S.ScheduleID,"
            " X.column2, X.column3, X.column4");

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
    rows.Open(sql, connection, Platform::SqlParameters(sides.Parameters()), kinds);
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
