// The reports on the generated book: the account summary of each grouping beside a hand-written
// one-pass query of the same figures, and one player's wager tickets to a workbook beside the
// same rows written by a plain libxlsxwriter loop.

#include "benchmarks/BenchSupport.h"
#include "benchmarks/WagerRoad.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "reports/AllReports.h"
#include "reports/ReportControl.h"
#include "reports/ReportPresenter.h"
#include "reports/ReportRegistry.h"
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/wagerticket/WagerTicketQuery.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

// The figures a pass gave, summed over its rows: a faster answer must be the same answer.
struct Figures
{
    qint64 rows = 0, wagers = 0;
    Currency amount, paid, balance;
    bool operator==(const Figures &) const = default;
    QString Text() const
    {
        return QStringLiteral("%1 rows, %2 wagers, %3 staked, %4 paid, %5 due")
            .arg(rows)
            .arg(wagers)
            .arg(amount.ToString(), paid.ToString(), balance.ToString());
    }
};

Currency storedMoney(const QVariant &raw, Backend backend)
{
    if (raw.isNull())
        return Currency();
    return backend == Backend::SQLite ? Currency::FromRaw(raw.toLongLong())
                                      : Currency::FromText(raw.toString()).value_or(Currency());
}

// Account summary ------------------------------------------------------------------------------

struct Grouping
{
    const QString &word;
    const char *keys;     // the bare query's group keys
    bool bySeason = false; // a wager counts once per season label of its picks
};

const Grouping kGroupings[] = {
    {Reports::AcctSummary::kByPlayer, "W.PlayerID"},
    {Reports::AcctSummary::kByBetType, "W.CustomBetID"},
    {Reports::AcctSummary::kByBetTypePlayer, "W.CustomBetID, W.PlayerID"},
    {Reports::AcctSummary::kBySeason, "K.PC, K.TC, K.Y, K.S", true},
    {Reports::AcctSummary::kBySeasonPlayer, "K.PC, K.TC, K.Y, K.S, W.PlayerID", true},
};

// The same figures in one pass, written by hand: the result by its key, the picks only where the
// grouping needs their seasons (else only to keep wagers that have a pick, as the report does).
QString bareSummarySql(const Grouping &g)
{
    const QString figures = QStringLiteral(
        "COUNT(CASE WHEN W.WagerResultID IN (1, 2, 3, 4) THEN 1 END), "
        "SUM(CASE WHEN W.WagerResultID = 3 AND (BT.BetType IN ('Reverse', 'Round Robin', 'If Win Wager', "
        "'If Action Wager') OR (BT.BetType = 'Parlay' AND COALESCE(P.ParlayVig, '') <> '')) THEN W.OrigWagerAmt "
        "ELSE W.WagerAmt END), SUM(W.AmtPaid), "
        "SUM(CASE W.WagerResultID WHEN 3 THEN COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0) "
        "WHEN 2 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.PayOut, 0) ELSE 0 END), "
        "SUM(W.PayOut), SUM(W.TotalPayout)");
    const QString measures = QStringLiteral(
        " LEFT JOIN Player P ON P.PlayerID = W.PlayerID LEFT JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
        "LEFT JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID");
    if (!g.bySeason)
        return QStringLiteral("SELECT ") + QLatin1String(g.keys) + QStringLiteral(", ") + figures
            + QStringLiteral(" FROM Wager W") + measures
            + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Picks PK WHERE PK.WagerID = W.WagerID) GROUP BY ")
            + QLatin1String(g.keys);
    return QStringLiteral("SELECT ") + QLatin1String(g.keys) + QStringLiteral(", ") + figures
        + QStringLiteral(" FROM (SELECT DISTINCT PK.WagerID AS WagerID, W.ParlayCard AS PC, W.TeaserCard AS TC, "
                         "CASE WHEN W.ParlayCard = 1 OR W.TeaserCard = 1 "
                         "THEN 9999 ELSE Sea.Year END AS Y, CASE WHEN W.ParlayCard = 0 AND W.TeaserCard = 0 THEN "
                         "Spt.Sport END AS S FROM Picks PK INNER JOIN Wager W ON W.WagerID = PK.WagerID "
                         "LEFT JOIN Season Sea ON Sea.SeasonID = PK.SeasonID LEFT JOIN Sport Spt ON Spt.SportID = "
                         "Sea.SportID) K INNER JOIN Wager W ON W.WagerID = K.WagerID")
        + measures + QStringLiteral(" GROUP BY ") + QLatin1String(g.keys);
}

Figures bareSummary(const Connection &db, const Grouping &g)
{
    QSqlQuery query = BareQuery(db, bareSummarySql(g));
    const int first = query.record().count() - 6;
    Figures f;
    while (query.next()) {
        ++f.rows;
        f.wagers += query.value(first).toLongLong();
        f.amount += storedMoney(query.value(first + 1), db.backend());
        f.paid += storedMoney(query.value(first + 2), db.backend());
        f.balance += storedMoney(query.value(first + 3), db.backend());
        benchmark::DoNotOptimize(query.value(first + 4));
        benchmark::DoNotOptimize(query.value(first + 5));
        for (int c = 0; c < first; ++c)
            benchmark::DoNotOptimize(query.value(c));
    }
    return f;
}

// The report's statement read as the report reads it: into its recordset, every field walked.
Figures reportSummary(const Connection &db, const Grouping &g)
{
    Reports::AcctSummary::AcctSummaryParameters p;
    p.grouping = g.word;
    const Reports::ReportQuery query = Reports::AcctSummary::BuildAcctSummarySQL(p);
    Platform::Recordset rows;
    rows.Open(query.sql, db, query.parameters, query.kinds);
    const QList<Platform::Field> fields = rows.Fields();
    Figures f;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        for (const Platform::Field &field : fields)
            benchmark::DoNotOptimize(field.Value());
        // The players with no wager but an overpayment are the report's own rows.
        const qint64 wagers = rows.Value(QStringLiteral("Total Wagers")).toLongLong();
        if (wagers == 0 && g.word == Reports::AcctSummary::kByPlayer)
            continue;
        ++f.rows;
        f.wagers += wagers;
        f.amount += rows.Value(QStringLiteral("Wager Amt")).value<Currency>();
        f.paid += rows.Value(QStringLiteral("Amt Paid")).value<Currency>();
        f.balance += rows.Value(QStringLiteral("Balance Due")).value<Currency>();
    }
    return f;
}

template <typename Pass>
void measureSummary(benchmark::State &state, Backend backend, const Grouping &g, Pass pass)
{
    GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    static std::map<std::pair<Backend, const QString *>, Figures> expected;
    const auto key = std::pair(backend, &g.word);
    if (!expected.contains(key))
        expected[key] = bareSummary(db, g);
    Figures got;
    for (auto _ : state) {
        got = pass(db, g);
        if (!(got == expected[key])) {
            state.SkipWithError(
                (QStringLiteral("gave ") + got.Text() + QStringLiteral("; the one-pass query ") + expected[key].Text())
                    .toUtf8()
                    .constData());
            return;
        }
    }
    CountRows(state, static_cast<int>(got.rows));
    CountAnswer(state, got.rows);
}

template <int G>
void summaryBare(benchmark::State &state, Backend backend)
{
    measureSummary(state, backend, kGroupings[G], bareSummary);
}

template <int G>
void summaryReport(benchmark::State &state, Backend backend)
{
    measureSummary(state, backend, kGroupings[G], reportSummary);
}

// Wager tickets --------------------------------------------------------------------------------

constexpr int kTicketWagers = 5000;

class PresentNothing final : public Reports::ReportPresenter
{
public:
    void ShowTextFile(const QString &, int, int, int) override {}
    void OpenDocument(const QString &) override {}
};

} // namespace

qint32 TicketPlayer(Backend backend)
{
    static std::map<Backend, qint32> made;
    if (const auto found = made.find(backend); found != made.end())
        return found->second;
    const Testing::GeneratedBook &book = GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    Platform::Command(db).Execute(QStringLiteral("UPDATE Wager SET PlayerID = ? WHERE WagerID < ?"),
                                  QVariantList{book.firstPlayerId, book.firstWagerId + kTicketWagers});
    return made.emplace(backend, book.firstPlayerId).first->second;
}

namespace {

std::unique_ptr<Reports::ReportControl> ticketControl(const Connection &db, qint32 player, const QString &file)
{
    static PresentNothing presenter;
    Reports::RegisterAllReports();
    auto control = Reports::ReportRegistry::Instance().Create(Reports::WagerTicket::kWagerTicketIdentifier);
    control->SetActiveConnection(db);
    control->SetReportName(QStringLiteral("Wager Tickets"));
    control->SetOutputFormat(QStringLiteral("EXCEL"));
    control->SetFileName(file);
    control->SetPresenter(&presenter);
    control->SetParameter(0, QStringLiteral("Player"));
    control->SetParameter(1, QString::number(player));
    return control;
}

// The report's own rows written one cell per field with libxlsxwriter: the least a workbook of
// them costs.
qint64 ticketsBare(const Connection &db, qint32 player, const QString &file)
{
    auto control = ticketControl(db, player, file);
    const Reports::ReportQuery query = Reports::WagerTicket::BuildWagerTicketSQL(*control);
    QSqlQuery rows = BareQuery(db, query.sql, query.parameters.Positional());
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook *workbook = workbook_new(name.constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Wager Tickets");
    lxw_format *format = workbook_add_format(workbook);
    format_set_font_size(format, 9);
    const int columns = rows.record().count();
    qint64 read = 0;
    lxw_row_t row = 0;
    while (rows.next()) {
        for (int c = 0; c < columns; ++c) {
            const QVariant value = rows.value(c);
            if (value.isNull())
                worksheet_write_blank(sheet, row, lxw_col_t(c), format);
            else
                worksheet_write_string(sheet, row, lxw_col_t(c), value.toString().toUtf8().constData(), format);
        }
        ++row;
        ++read;
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        Fail(QStringLiteral("the plain workbook could not be written"));
    return read;
}

qint64 ticketsReport(const Connection &db, qint32 player, const QString &file)
{
    auto control = ticketControl(db, player, file);
    control->RunReport(2);
    if (control->ErrorListCount() > 0)
        Fail(control->ErrorText(1));
    control->SetActiveConnection(Connection());
    // The rows it wrote, counted off the clock by the same statement.
    return -1;
}

template <typename Pass>
void measureTickets(benchmark::State &state, Backend backend, Pass pass)
{
    const qint32 player = TicketPlayer(backend);
    const Connection &db = Database(Purpose::Book, backend);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tickets.xlsx"));
    PeakMemory memory;
    double peakMB = -1;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        memory.Start();
        state.ResumeTiming();
        rows = pass(db, player, file);
        state.PauseTiming();
        if (const auto growth = memory.PeakGrowthMB())
            peakMB = std::max(peakMB, *growth);
        if (!QFile::exists(file)) {
            state.SkipWithError("no workbook was written");
            return;
        }
        state.ResumeTiming();
    }
    if (rows < 0) {
        auto control = ticketControl(db, player, file);
        const Reports::ReportQuery query = Reports::WagerTicket::BuildWagerTicketSQL(*control);
        QSqlQuery count = BareQuery(db, QStringLiteral("SELECT COUNT(*) FROM (") + query.sql + QStringLiteral(") T"),
                                    query.parameters.Positional());
        rows = count.next() ? count.value(0).toLongLong() : 0;
    }
    CountRows(state, static_cast<int>(rows));
    CountAnswer(state, rows);
    if (peakMB >= 0)
        state.counters["peakMB"] = peakMB;
}

void ticketsBareCase(benchmark::State &state, Backend backend) { measureTickets(state, backend, ticketsBare); }
void ticketsReportCase(benchmark::State &state, Backend backend) { measureTickets(state, backend, ticketsReport); }

} // namespace

QList<Case> ReportCases()
{
    return {
        {"SummaryPlayer", "Bare", summaryBare<0>, 0},
        {"SummaryPlayer", "Report", summaryReport<0>, 3.0},
        {"SummaryBetType", "Bare", summaryBare<1>, 0},
        {"SummaryBetType", "Report", summaryReport<1>, 3.0},
        {"SummaryBetTypePlayer", "Bare", summaryBare<2>, 0},
        {"SummaryBetTypePlayer", "Report", summaryReport<2>, 3.0},
        {"SummarySeason", "Bare", summaryBare<3>, 0},
        {"SummarySeason", "Report", summaryReport<3>, 3.0},
        {"SummarySeasonPlayer", "Bare", summaryBare<4>, 0},
        {"SummarySeasonPlayer", "Report", summaryReport<4>, 3.0},
        {"Tickets", "Bare", ticketsBareCase, 0},
        // The peak target is per 100,000 walked rows; with the default walk it is 100 MB.
        {"Tickets", "Workbook", ticketsReportCase, 2.0, 100.0},
    };
}

} // namespace Corbalt::Bench
