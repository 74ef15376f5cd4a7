#include "reports/activitysumm/ActivitySummReport.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"
#include "common/MoneyText.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/ReportDataHelpers.h"
#include "reports/ReportRegistry.h"
#include "reports/acctdetail/AcctDetailLayout.h"
#include "reports/filters/BalanceDue.h"
#include "reports/filters/ReportFilters.h"
#include "reports/filters/WagerColumns.h"

#include <QSet>

namespace Corbalt::Reports::ActivitySumm {

namespace {

using WagerColumns::kPickJoins;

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

void addRow(CCounts &counts, const Currency &wagerAmt, const Platform::Recordset &rows, Currency balance,
            const QString &result)
{
    counts.WagerAmt += wagerAmt;
    counts.PayoutAmt += StoredMoney(rows.Value(QStringLiteral("Payout Amt")));
    counts.TotalPayoutAmt += StoredMoney(rows.Value(QStringLiteral("Total Payout")));
    counts.PlayerPLAmt += StoredMoney(rows.Value(QStringLiteral("Player P/L")));
    counts.ManagerPLAmt += StoredMoney(rows.Value(QStringLiteral("Manager P/L")));
    counts.AmtPaid += StoredMoney(rows.Value(QStringLiteral("Amt Paid")));
    counts.BalanceDue += balance;
    ++counts.WagerCount;
    if (result == QLatin1String("Player Won"))
        ++counts.WonCount;
    else if (result == QLatin1String("Player Lost"))
        ++counts.LostCount;
    else if (result == QLatin1String("Pending"))
        ++counts.PendingCount;
    else if (result == QLatin1String("No Action"))
        ++counts.NoActionCount;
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
    const FilterClause filter = ActivityFilterClause(control, dateType);
    const Platform::SqlDialect &dialect = control.ActiveConnection().Dialect();
    QString sql = QStringLiteral("SELECT * FROM (SELECT DISTINCT ")
        + QStringLiteral("       W.ParlayCard AS \"Parlay Card\", ") + QStringLiteral("       W.TeaserCard AS \"Teaser Card\", ")
        + QStringLiteral("       P.Alias AS \"Player\", ") + QStringLiteral("       W.WagerID AS \"Wager ID\", ")
        + QStringLiteral("       CASE WHEN W.ParlayCard = 1 OR  W.TeaserCard = 1 THEN 9999 ELSE Sea.Year END AS \"Year\", ")
        + QStringLiteral("       CASE WHEN W.ParlayCard = 0 AND W.TeaserCard = 0 THEN Spt.Sport END AS \"Sport\", ")
        + QStringLiteral("       COALESCE(W.OrigWagerAmt,0) AS \"OrigWagerAmt\", ")
        + QStringLiteral("       CB.Description AS \"Bet Type\", ") + QStringLiteral("       WR.Result AS \"Wager Result\", ")
        + QStringLiteral("       W.WagerAmt AS \"Wager Amt\", ") + QStringLiteral("       W.PayOut AS \"Payout Amt\", ")
        + QStringLiteral("       W.TotalPayout AS \"Total Payout\", ") + QStringLiteral("       W.AddDate AS \"Wager Date\", ")
        + QStringLiteral("       Sch.GameDate AS \"Game Date\", ") + QStringLiteral("       COALESCE(W.AmtPaid,0) AS \"Amt Paid\", ")
        + BalanceDueSql(dialect) + QStringLiteral(" AS \"Balance Due\", ")
        + QStringLiteral("       CASE WR.Result WHEN 'Player Won' THEN W.PayOut WHEN 'Player Lost' THEN W.WagerAmt * -1 ELSE 0 END AS \"Player P/L\", ")
        + QStringLiteral("       CASE WR.Result WHEN 'Player Won' THEN W.PayOut * -1 WHEN 'Player Lost' THEN W.WagerAmt ELSE 0 END AS \"Manager P/L\" ")
        + kPickJoins
        + filter.text;
    // Rows of one date stay in the order they were taken; an undated row sorts first on both
    // back-ends.
    sql += dateType == kWagerDate ? QStringLiteral(") D ORDER BY D.\"Wager Date\" NULLS FIRST, D.\"Wager ID\"")
                                  : QStringLiteral(") D ORDER BY D.\"Game Date\" NULLS FIRST, D.\"Wager ID\"");

    using Platform::ColumnKind;
    Platform::ColumnKinds kinds;
    for (const char *money : {"OrigWagerAmt", "Wager Amt", "Payout Amt", "Total Payout", "Amt Paid", "Player P/L",
                              "Manager P/L"})
        kinds.insert(QLatin1String(money), ColumnKind::Currency);
    kinds.insert(QStringLiteral("Year"), ColumnKind::Integer);
    kinds.insert(QStringLiteral("Wager ID"), ColumnKind::Integer);
    kinds.insert(QStringLiteral("Wager Date"), ColumnKind::DateTime);
    kinds.insert(QStringLiteral("Game Date"), ColumnKind::Date);
    kinds.insert(QStringLiteral("Balance Due"), ColumnKind::Text);
    return {sql, filter.parameters, kinds};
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
    QSet<qint64> wagersSeen;
    // The players with a parlay vig are read once, not once per lost parlay.
    AcctDetail::ParlayVigs vigs(control.ActiveConnection());
    std::optional<int> currentMonth;
    while (!rows.IsEOF()) {
        const QVariant date = rows.Value(sDateType);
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
        const QString result = Variant::TrimmedText(rows.Value(QStringLiteral("Wager Result")));
        const Currency stake = StoredMoney(AcctDetail::WagerAmount(rows, vigs));
        const Currency balance = BalanceDueValue(Variant::Text(rows.Value(QStringLiteral("Balance Due"))));
        addRow(totals.daily.last(), stake, rows, balance, result);
        addRow(totals.monthly.last(), stake, rows, balance, result);
        // A wager the statement gives on two rows (picks on two dates) is one wager of the period.
        const qint64 wager = rows.Value(QStringLiteral("Wager ID")).toLongLong();
        if (!wagersSeen.contains(wager)) {
            wagersSeen.insert(wager);
            addRow(overall, stake, rows, balance, result);
        }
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
