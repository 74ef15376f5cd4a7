#include "reports/activitysumm/ActivitySummReport.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportRegistry.h"
#include "reports/acctdetail/AcctDetailLayout.h"
#include "reports/filters/ReportFilters.h"

namespace Corbalt::Reports::ActivitySumm {

namespace {

const QString kWagerDate = QStringLiteral("Wager Date");

QString dayKey(const QVariant &value)
{
    const QDate date = Variant::IsEmpty(value) || value.isNull() ? QDate() : value.toDateTime().date();
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// The calendar month of a row, so that a January of another year is another month.
int monthOf(const QVariant &value)
{
    const QDate date = value.isNull() ? QDate() : value.toDateTime().date();
    return date.isValid() ? date.year() * 12 + date.month() - 1 : -1;
}

QString monthName(int month)
{
    if (month < 0)
        return QString();
    return QDate(month / 12, month % 12 + 1, 1).toString(QStringLiteral("MMMM"));
}

// What one row of the statement adds up: the wagers of one day and result with the same marks.
struct GroupFigures
{
    qint64 wagers = 0;
    QString result; // trimmed
    Currency stake, payout, totalPayout, paid, balance, playerPL;
};

void add(CCounts &counts, const GroupFigures &g, qint64 times)
{
    if (times == 0)
        return;
    counts.WagerAmt += g.stake * times;
    counts.PayoutAmt += g.payout * times;
    counts.TotalPayoutAmt += g.totalPayout * times;
    counts.PlayerPLAmt += g.playerPL * times;
    counts.ManagerPLAmt += -g.playerPL * times;
    counts.AmtPaid += g.paid * times;
    counts.BalanceDue += g.balance * times;
    const qint64 wagers = g.wagers * times;
    counts.WagerCount += wagers;
    if (g.result == QLatin1String("Player Won"))
        counts.WonCount += wagers;
    else if (g.result == QLatin1String("Player Lost"))
        counts.LostCount += wagers;
    else if (g.result == QLatin1String("Pending"))
        counts.PendingCount += wagers;
    else if (g.result == QLatin1String("No Action"))
        counts.NoActionCount += wagers;
}

bool showsDays(const ReportControl &control)
{
    const QString sections = Variant::Text(control.Parameter(0));
    return sections.contains(QLatin1String("Month")) || sections.contains(QLatin1String("Day"));
}

// By game date, a wager's days: one row for each day of the games of its picks that pass the
// filter, whatever seasons those games are in. "M" marks its first day in each calendar month,
// which counts it once in that month, and "F" its first day, which counts it once in the period.
// (By wager date a wager has one row, on the day it was taken.)
QString daysPerWager(const ReportControl &control, const FilterClause &filter, const Platform::SqlDialect &dialect)
{
    QString days = QStringLiteral("SELECT DISTINCT W.WagerID AS WagerID, %1 AS D "
                                  "FROM Wager W INNER JOIN Picks PK ON W.WagerID = PK.WagerID "
                                  "LEFT JOIN Schedule Sch ON Sch.SeasonID = PK.SeasonID AND Sch.ScheduleID = PK.ScheduleID")
                       .arg(dialect.DateOf(QStringLiteral("Sch.GameDate")));
    if (!Variant::TrimmedText(control.Parameter(3)).isEmpty())
        days += QStringLiteral(" LEFT JOIN Player P ON W.PlayerID = P.PlayerID");
    days += filter.text;
    const QString month = dialect.DatePartOf(Platform::DatePart::Year, QStringLiteral("Y.D")) + QStringLiteral(", ")
        + dialect.DatePartOf(Platform::DatePart::Month, QStringLiteral("Y.D"));
    return QStringLiteral("SELECT Y.WagerID AS WagerID, Y.D AS D, "
                          "CASE WHEN ROW_NUMBER() OVER (PARTITION BY Y.WagerID ORDER BY Y.D) = 1 THEN 1 ELSE 0 END AS F, "
                          "CASE WHEN ROW_NUMBER() OVER (PARTITION BY Y.WagerID, %1 ORDER BY Y.D) = 1 THEN 1 ELSE 0 END AS M "
                          "FROM (")
               .arg(month)
        + days + QStringLiteral(") Y");
}

// The condition under which a lost wager counts what was first staked, as CountsOriginalStake
// decides it for each custom bet (by its description) and, for a parlay, each player (by his
// alias, or without one his own parlay vig); "" when no wager can. The keys are bound.
struct BoundCondition
{
    QString text;
    QVariantList values;
};

BoundCondition originalStakeCondition(const Platform::Connection &connection)
{
    QVariantList always, parlays;
    Platform::Recordset bets;
    bets.Open(QStringLiteral("SELECT CustomBetID, Description FROM CustomBet ORDER BY CustomBetID"), connection);
    for (; !bets.IsEOF(); bets.MoveNext()) {
        const QString description = Variant::TrimmedText(bets.Value(QStringLiteral("Description")));
        const QVariant id = bets.Value(QStringLiteral("CustomBetID"));
        if (AcctDetail::CountsOriginalStake(description, AcctDetail::kPlayerLost, [] { return false; }))
            always << id;
        else if (AcctDetail::CountsOriginalStake(description, AcctDetail::kPlayerLost, [] { return true; }))
            parlays << id;
    }
    QVariantList players;
    const bool vigs = !parlays.isEmpty()
        && Platform::Command(connection)
                   .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player WHERE TRIM(COALESCE(ParlayVig, '')) <> ''"))
                   .toLongLong()
            > 0;
    if (vigs) {
        AcctDetail::ParlayVigs aliases(connection);
        Platform::Recordset rows;
        rows.Open(QStringLiteral("SELECT PlayerID, Alias, ParlayVig FROM Player ORDER BY PlayerID"), connection);
        for (; !rows.IsEOF(); rows.MoveNext()) {
            // Without an alias the wager's own player is asked, as GetWagerVig does.
            const QString alias = Variant::TrimmedText(rows.Value(QStringLiteral("Alias")));
            const bool vig = alias.isEmpty() ? !Variant::TrimmedText(rows.Value(QStringLiteral("ParlayVig"))).isEmpty()
                                             : aliases.Has(alias, 0, QString());
            if (vig)
                players << rows.Value(QStringLiteral("PlayerID"));
        }
    }
    const auto in = [](const QString &column, const QVariantList &keys, QVariantList &values) {
        values += keys;
        return column + QStringLiteral(" IN (") + QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", "))
            + QLatin1Char(')');
    };
    BoundCondition condition;
    QStringList parts;
    if (!always.isEmpty())
        parts << in(QStringLiteral("W.CustomBetID"), always, condition.values);
    if (!players.isEmpty()) {
        // Apart, so the bets' keys are bound before the players': the operands of + have no set order.
        const QString bets = in(QStringLiteral("W.CustomBetID"), parlays, condition.values);
        parts << QLatin1Char('(') + bets + QStringLiteral(" AND ") + in(QStringLiteral("W.PlayerID"), players, condition.values)
                + QLatin1Char(')');
    }
    condition.text = parts.join(QStringLiteral(" OR "));
    return condition;
}

// Without the days and months only the period's totals are shown: each wager that has a pick the
// filter passes, once.
QString wagersWithAPick(const ReportControl &control, bool byWagerDate, const FilterClause &filter)
{
    QString sql = QStringLiteral(" FROM Wager W");
    if (!Variant::TrimmedText(control.Parameter(3)).isEmpty())
        sql += QStringLiteral(" LEFT JOIN Player P ON W.PlayerID = P.PlayerID");
    sql += QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Picks PK");
    if (!byWagerDate)
        sql += QStringLiteral(" LEFT JOIN Schedule Sch ON Sch.SeasonID = PK.SeasonID AND Sch.ScheduleID = PK.ScheduleID");
    sql += QStringLiteral(" WHERE PK.WagerID = W.WagerID");
    if (!filter.text.isEmpty())
        sql += QStringLiteral(" AND (") + filter.text.mid(QStringLiteral(" WHERE ").size()) + QLatin1Char(')');
    return sql + QLatin1Char(')');
}

} // namespace

QString DateTypeOf(const ReportControl &control)
{
    const QString text = Variant::Text(control.Parameter(1));
    return text.isEmpty() ? kWagerDate : text;
}

ReportQuery BuildActivitySQL(const ReportControl &control)
{
    const QString dateType = DateTypeOf(control);
    const bool byWagerDate = dateType == kWagerDate;
    const bool days = showsDays(control);
    const FilterClause filter = ActivityFilterClause(control, dateType);
    const Platform::SqlDialect &dialect = control.ActiveConnection().Dialect();

    // What each wager adds; a lost one its stake by CountsOriginalStake.
    const BoundCondition original = originalStakeCondition(control.ActiveConnection());
    const QString stakeIfLost = original.text.isEmpty()
        ? QStringLiteral("COALESCE(W.WagerAmt, 0)")
        : QStringLiteral("CASE WHEN ") + original.text
            + QStringLiteral(" THEN COALESCE(W.OrigWagerAmt, 0) ELSE COALESCE(W.WagerAmt, 0) END");
    QString wagers = QStringLiteral(
                         "SELECT W.WagerResultID AS ResultID, W.WagerAmt AS WagerAmt, %1 AS StakeIfLost, "
                         "W.PayOut AS PayOut, W.TotalPayout AS TotalPayout, COALESCE(W.AmtPaid, 0) AS AmtPaid, "
                         "%2 AS OwedToManager, %3 AS OwedToPlayer")
                         .arg(stakeIfLost, dialect.MoneyToCent(QStringLiteral("COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)")),
                              dialect.MoneyToCent(QStringLiteral("COALESCE(W.Payout, 0) - COALESCE(W.AmtPaid, 0)")));
    // The keys of a group: the result, and the day with its marks when the days are shown.
    QStringList keys = {QStringLiteral("R.ResultID")};
    QString dated = QStringLiteral("NULL AS D, 1 AS F, 1 AS M");
    if (days) {
        // By wager date a wager's one row is on the day it was taken: the wagers with a pick the
        // filter passes, as for the totals alone.
        if (byWagerDate)
            wagers += QStringLiteral(", %1 AS D, 1 AS F, 1 AS M").arg(dialect.DateOf(QStringLiteral("W.AddDate")))
                + wagersWithAPick(control, byWagerDate, filter);
        else
            wagers += QStringLiteral(", K.D AS D, K.F AS F, K.M AS M FROM (") + daysPerWager(control, filter, dialect)
                + QStringLiteral(") K INNER JOIN Wager W ON W.WagerID = K.WagerID");
        keys << QStringLiteral("R.D") << QStringLiteral("R.F") << QStringLiteral("R.M");
        dated = QStringLiteral("R.D AS D, R.F AS F, R.M AS M");
    } else {
        wagers += wagersWithAPick(control, byWagerDate, filter);
    }

    // One row per group; the marks say where its wagers count once.
    const QString dayColumn = QLatin1Char('"') + (byWagerDate ? kWagerDate : QStringLiteral("Game Date")) + QLatin1Char('"');
    const QString sql = QStringLiteral(
        "SELECT G.D AS %1, WR.Result AS \"Wager Result\", G.F AS \"First Row\", "
        "G.M AS \"First In Month\", "
        "G.C AS \"Wagers\", G.WagerAmt AS \"Wager Amt\", G.StakeIfLost AS \"Stake If Lost\", "
        "G.PayOut AS \"Payout Amt\", G.TotalPayout AS \"Total Payout\", G.AmtPaid AS \"Amt Paid\", "
        "G.OwedToManager AS \"Owed To Manager\", G.OwedToPlayer AS \"Owed To Player\" "
        "FROM (SELECT %2, R.ResultID AS ResultID, COUNT(*) AS C, SUM(R.WagerAmt) AS WagerAmt, "
        "SUM(R.StakeIfLost) AS StakeIfLost, SUM(R.PayOut) AS PayOut, SUM(R.TotalPayout) AS TotalPayout, "
        "SUM(R.AmtPaid) AS AmtPaid, SUM(R.OwedToManager) AS OwedToManager, SUM(R.OwedToPlayer) AS OwedToPlayer "
        "FROM (")
                            .arg(dayColumn, dated)
        + wagers + QStringLiteral(") R GROUP BY ") + keys.join(QStringLiteral(", "))
        + QStringLiteral(") G LEFT JOIN WagerResult WR ON WR.WagerResultID = G.ResultID ORDER BY G.D NULLS FIRST");

    using Platform::ColumnKind;
    Platform::ColumnKinds kinds;
    for (const char *money : {"Wager Amt", "Stake If Lost", "Payout Amt", "Total Payout", "Amt Paid",
                              "Owed To Manager", "Owed To Player"})
        kinds.insert(QLatin1String(money), ColumnKind::Currency);
    for (const char *count : {"First Row", "First In Month", "Wagers"})
        kinds.insert(QLatin1String(count), ColumnKind::Integer);
    kinds.insert(byWagerDate ? kWagerDate : QStringLiteral("Game Date"), ColumnKind::Date);
    // The stake's keys come first in the text, then the filter's.
    return {sql, original.values + filter.parameters, kinds};
}

QString ReportPeriodCaption(const QDate &start, const QDate &end)
{
    const bool openStart = start == QDate(1900, 1, 1);
    const bool openEnd = end == QDate(2100, 12, 31);
    const auto shortDate = [](const QDate &date) {
        return Conv::Format(QVariant(date), QStringLiteral("Short Date")).trimmed();
    };
    if (openStart && openEnd)
        return QStringLiteral("Inception-To-Date");
    if (openStart)
        return QStringLiteral("As of ") + shortDate(end);
    if (openEnd)
        return QStringLiteral("From ") + shortDate(start) + QStringLiteral(" To Date");
    return start.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" - ") + end.toString(QStringLiteral("MM/dd/yyyy"));
}

ActivityTotals AccumulateActivity(const ReportControl &control, Platform::Recordset &rows, const QString &sDateType)
{
    ActivityTotals totals;
    CCounts overall;
    const bool days = showsDays(control);
    std::optional<int> currentMonth;
    while (!rows.IsEOF()) {
        const QVariant date = rows.Value(sDateType);
        const QString rawResult = Variant::Text(rows.Value(QStringLiteral("Wager Result")));
        GroupFigures g;
        g.wagers = rows.Value(QStringLiteral("Wagers")).toLongLong();
        g.result = Variant::TrimmedText(rows.Value(QStringLiteral("Wager Result")));
        const Currency amount = StoredMoney(rows.Value(QStringLiteral("Wager Amt")));
        g.stake = g.result == AcctDetail::kPlayerLost ? StoredMoney(rows.Value(QStringLiteral("Stake If Lost"))) : amount;
        g.payout = StoredMoney(rows.Value(QStringLiteral("Payout Amt")));
        g.totalPayout = StoredMoney(rows.Value(QStringLiteral("Total Payout")));
        g.paid = StoredMoney(rows.Value(QStringLiteral("Amt Paid")));
        // Each wager's balance was rounded to the cent, as its "Balance Due" text shows it.
        if (rawResult == QLatin1String("Player Lost")) {
            g.balance = StoredMoney(rows.Value(QStringLiteral("Owed To Manager")));
            g.playerPL = -amount;
        } else if (rawResult == QLatin1String("Player Won")) {
            g.balance = -StoredMoney(rows.Value(QStringLiteral("Owed To Player")));
            g.playerPL = g.payout;
        }
        const qint64 first = rows.Value(QStringLiteral("First Row")).toLongLong();
        // By game date a day counts each wager with a game that day (a wager on two game dates
        // counts on both), a month and the report period each wager once; by wager date each
        // wager counts once everywhere.
        if (days) {
            const QString day = dayKey(date);
            const int month = monthOf(date);
            if (!currentMonth || *currentMonth != month) {
                totals.monthly.append(CCounts{});
                totals.monthly.last().Key = monthName(month);
                currentMonth = month;
            }
            if (totals.daily.isEmpty() || totals.daily.last().Key != day) {
                totals.daily.append(CCounts{});
                totals.daily.last().Key = day;
            }
            add(totals.daily.last(), g, 1);
            add(totals.monthly.last(), g, rows.Value(QStringLiteral("First In Month")).toLongLong());
            if (first == 0)
                totals.daysRepeatWagers = true;
        }
        add(overall, g, first);
        rows.MoveNext();
    }
    QDate start, end;
    GetDateRange(control.Parameter(2), start, end);
    totals.reportPeriod = ReportPeriodCaption(start, end);
    overall.Key = totals.reportPeriod;
    totals.overall = overall;
    return totals;
}

namespace {

// Tells the failure the way the report always has, then lets it end the run.
[[noreturn]] void showAndRethrow()
{
    try {
        throw;
    } catch (const CorbaltError &error) {
        Prompts().Show(error.Description(), MsgBox::Critical,
                       QStringLiteral("Error: ") + QString::number(error.Number()));
        throw;
    } catch (const std::exception &error) {
        Prompts().Show(QString::fromLocal8Bit(error.what()), MsgBox::Critical, QStringLiteral("Error: 0"));
        throw;
    }
}

} // namespace

void WriteActivitySummary(ReportOutput &output)
{
    ReportControl &control = output.control;
    try {
        const QString dateType = DateTypeOf(control);
        const ActivityTotals totals = AccumulateActivity(control, output.rows, dateType);
        const ActivityLayout layout{control.ReportName() + QStringLiteral(" Report"),
                                    Variant::Text(control.Parameter(0)), dateType, control.OverpaymentsExist()};
        if (control.OutputFormat() == QLatin1String("EXCEL"))
            WriteActivityWorkbook(*output.sheet, layout, totals);
        else
            WriteActivityText(*output.file, layout, totals);
    } catch (...) {
        showAndRethrow();
    }
}

void RegisterActivitySummReport()
{
    const ReportKindInfo *kind = FindStandardReportKind(kIdentifier);
    if (!kind)
        return;
    ReportVariant variant = ReportVariant::WorkbookOrViewer();
    variant.buildQuery = [](ReportControl &control) { return BuildActivitySQL(control); };
    variant.countsOverpayments = true;
    variant.writer = [](ReportOutput &output, const QString &) { WriteActivitySummary(output); };
    ReportRegistry::Instance().Register(*kind, variant);
}

} // namespace Corbalt::Reports::ActivitySumm
