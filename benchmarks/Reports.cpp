// The reports on the generated book: the account summary of each grouping beside a hand-written
// one-pass query of the same figures, one player's wager tickets to a workbook beside the same
// rows read and the same cells written by a plain libxlsxwriter loop, the balance summary's
// statement beside a sum by its key, the activity summary's statement and totals beside one sum
// over the wagers (the grand total alone) and beside one statement of its days (every section),
// the account detail's rows beside one statement of the same rows, the hot game report's text
// file beside one statement that gives its blocks with their last four line moves, and the pick
// sheet's and exposure report's text files beside one statement of their games and lines.

#include "benchmarks/BenchSupport.h"
#include "benchmarks/WagerRoad.h"
#include "common/MoneyText.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlDialect.h"
#include "reports/AllReports.h"
#include "reports/ReportControl.h"
#include "reports/ReportPresenter.h"
#include "reports/ReportRegistry.h"
#include "reports/acctdetail/AcctDetailLayout.h"
#include "reports/acctdetail/AcctDetailReport.h"
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/activitysumm/ActivitySummReport.h"
#include "reports/balancesumm/BalanceSummReport.h"
#include "reports/exposure/ExposureReport.h"
#include "reports/filters/BalanceDue.h"
#include "reports/hotgame/HotGameReport.h"
#include "reports/picksheet/PickSheetReport.h"
#include "reports/wagerticket/WagerTicketQuery.h"
#include "testing/WorkbookReader.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <set>

namespace Corbalt::Bench {

using Platform::Backend;
using Platform::Connection;

namespace {

// The figures a pass gave, summed over its rows: a faster answer must be the same answer.
struct Figures
{
    // A default-made Figures is all zeros, so a pass can add its rows to it from the start. A pass
    // that leaves a field alone keeps it zero, and the comparison of two answers then rests on the
    // fields both sides fill.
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

// Turns a money column of a bare query into Currency. On SQLite the column holds Currency's own
// raw integer, so it is taken over unscaled; on another back-end the value is parsed from its
// text. NULL, which SUM gives when it met no value, counts as zero, and so does text that does not
// parse.
Currency storedMoney(const QVariant &raw, Backend backend)
{
    if (raw.isNull())
        return Currency();
    return backend == Backend::SQLite ? Currency::FromRaw(raw.toLongLong())
                                      : Currency::FromText(raw.toString()).value_or(Currency());
}

// Ends the case, naming both answers, when a pass gave another than its yardstick's.
template <typename Answer>
bool answerDiffers(benchmark::State &state, const Answer &got, const Answer &expected)
{
    if (got == expected)
        return false;
    // The converted text is a temporary that lives until the end of this statement, which is long
    // enough for the call. SkipWithError does not leave the benchmark loop by itself, so the true
    // returned below is what makes measureAnswer return.
    state.SkipWithError((QStringLiteral("gave ") + got.Text() + QStringLiteral("; the one-pass query ") + expected.Text())
                            .toUtf8()
                            .constData());
    return true;
}

// Times a pass, every answer held against the yardstick's; the rows of its answer are counted.
template <typename Answer, typename Pass>
void measureAnswer(benchmark::State &state, const Answer &expected, Pass pass)
{
    // Declared outside the loop because the counters after it report the last pass's rows. The
    // comparison runs on the clock for the bare and the report case alike, so it weighs on both
    // sides equally. Reading a report's file back is the work that callers take off the clock
    // themselves, inside the pass they hand in.
    Answer got;
    for (auto _ : state) {
        got = pass();
        if (answerDiffers(state, got, expected))
            return;
    }
    CountRows(state, static_cast<int>(got.rows));
    CountAnswer(state, got.rows);
}

// Opens a report's statement into its recordset as the report does and walks every field of
// every row, handing each row to take.
template <typename Take>
void walkReportRows(const Connection &db, const Reports::ReportQuery &query, Take take)
{
    // The loop below starts without a MoveFirst, so it relies on Open leaving the recordset on its
    // first row; an empty answer is at its end at once and take is never called. The field list is
    // fetched once and used for every row, which keeps a lookup per row out of the timing.
    Platform::Recordset rows;
    rows.Open(query.sql, db, query.parameters, query.kinds);
    const QList<Platform::Field> fields = rows.Fields();
    for (; !rows.IsEOF(); rows.MoveNext()) {
        for (const Platform::Field &field : fields)
            benchmark::DoNotOptimize(field.Value());
        take(rows);
    }
}

// Account summary ------------------------------------------------------------------------------

struct Grouping
{
    // Held by reference because measureSummary uses the address of the word as part of its cache
    // key. It has to refer to the report's own long-lived constant; a temporary would leave a
    // dangling reference and a meaningless key.
    const QString &word;
    const char *keys;     // the bare query's group keys
    bool bySeason = false; // a wager counts once per season label of its picks
};

// The position of an entry is the template argument of summaryBare and summaryReport in
// ReportCases, so 0 is the player grouping and 4 is season and player. Inserting an entry in the
// middle would shift the cases after it to other groupings without a compile error.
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
    // Six columns that bareSummary reads by position: wagers, staked, paid, due, payout and total
    // payout. A lost wager (result 3) of the listed bet types, or a parlay of a player with a
    // ParlayVig, counts its original stake. The balance is what the player owes: a lost 110 with
    // 50 paid gives 60, a won wager with a payout of 100 and 30 paid gives 30 - 100 = -70.
    const QString figures = QStringLiteral(
        "COUNT(CASE WHEN W.WagerResultID IN (1, 2, 3, 4) THEN 1 END), "
        "SUM(CASE WHEN W.WagerResultID = 3 AND (BT.BetType IN ('Reverse', 'Round Robin', 'If Win Wager', "
        "'If Action Wager') OR (BT.BetType = 'Parlay' AND COALESCE(P.ParlayVig, '') <> '')) THEN W.OrigWagerAmt "
        "ELSE W.WagerAmt END), SUM(W.AmtPaid), "
        "SUM(CASE W.WagerResultID WHEN 3 THEN COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0) "
        "WHEN 2 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.PayOut, 0) ELSE 0 END), "
        "SUM(W.PayOut), SUM(W.TotalPayout)");
    // Outer joins, so that a wager whose player or bet type has no row still counts. Each join
    // goes by an ID column and must match one row at most; a second match would add the wager's
    // money twice.
    const QString measures = QStringLiteral(
        " LEFT JOIN Player P ON P.PlayerID = W.PlayerID LEFT JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
        "LEFT JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID");
    // EXISTS asks whether there is a pick without joining the picks. With a join, a parlay of
    // three picks would be counted and summed three times.
    if (!g.bySeason)
        return QStringLiteral("SELECT ") + QLatin1String(g.keys) + QStringLiteral(", ") + figures
            + QStringLiteral(" FROM Wager W") + measures
            + QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Picks PK WHERE PK.WagerID = W.WagerID) GROUP BY ")
            + QLatin1String(g.keys);
    // DISTINCT leaves one row per wager and season label. A wager with picks in two seasons counts
    // under both, while one with two picks in the same season counts once. A parlay or teaser card
    // gets year 9999 and no sport whatever its picks are, so its rows collapse into one. The wager
    // is joined again outside because its money must not take part in the DISTINCT.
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
    // The groupings have from one to five key columns, so the figures are found from the end. By
    // player the query has 7 columns and the figures start at 1; by season and player it has 11
    // and they start at 5.
    const int first = query.record().count() - 6;
    Figures f;
    while (query.next()) {
        ++f.rows;
        f.wagers += query.value(first).toLongLong();
        f.amount += storedMoney(query.value(first + 1), db.backend());
        f.paid += storedMoney(query.value(first + 2), db.backend());
        f.balance += storedMoney(query.value(first + 3), db.backend());
        // The last two figures and the keys are not part of the comparison, but they are still
        // fetched, so that the bare pass pays for reading them as the report's pass does.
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
    Figures f;
    walkReportRows(db, Reports::AcctSummary::BuildAcctSummarySQL(p, db.Dialect()), [&](const Platform::Recordset &rows) {
        // The players with no wager but an overpayment are the report's own rows.
        const qint64 wagers = rows.Value(QStringLiteral("Total Wagers")).toLongLong();
        // The row's fields were already walked before this is called, so its cost stays in the
        // timing and only the figures leave it out. The exception holds for the player grouping
        // alone; in the other groupings a row without wagers is counted and would show up as a
        // difference.
        if (wagers == 0 && g.word == Reports::AcctSummary::kByPlayer)
            return;
        ++f.rows;
        f.wagers += wagers;
        // QVariant's value gives a default Currency when the column does not hold or convert to
        // one. A column that changed its type would therefore add zeros here, and the comparison
        // with the bare query would report it.
        f.amount += rows.Value(QStringLiteral("Wager Amt")).value<Currency>();
        f.paid += rows.Value(QStringLiteral("Amt Paid")).value<Currency>();
        f.balance += rows.Value(QStringLiteral("Balance Due")).value<Currency>();
    });
    return f;
}

// Runs a summary pass against the bare query's figures. Both passes have the same function type,
// so one instantiation and its static map serve the bare and the report cases of all groupings;
// that is why the key needs the grouping as well as the back-end. The yardstick is worked out
// before the loop, off the clock, and kept because the library may call a case several times to
// settle its iteration count.
template <typename Pass>
void measureSummary(benchmark::State &state, Backend backend, const Grouping &g, Pass pass)
{
    // Comes before the expected figures are worked out: they are cached for the whole run, so they
    // must describe the book after grading.
    GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    static std::map<std::pair<Backend, const QString *>, Figures> expected;
    const auto key = std::pair(backend, &g.word);
    if (!expected.contains(key))
        expected[key] = bareSummary(db, g);
    measureAnswer(state, expected[key], [&] { return pass(db, g); });
}

// The grouping is a template argument because a case is run through a plain function of state and
// back-end, which leaves no room for an index at run time.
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

// Takes the place of a viewer: a finished report is handed to its presenter, and here nothing
// opens, so a case ends once the file is written.
class PresentNothing final : public Reports::ReportPresenter
{
public:
    void ShowTextFile(const QString &, int, int, int) override {}
    void OpenDocument(const QString &) override {}
};

} // namespace

// Gives the first player the wagers of the first kTicketWagers IDs and returns his ID. It stands
// outside the unnamed namespace because the payouts cases call it too. The update is made once per
// back-end and stays in the shared book, so figures by player belong to the book either before or
// after the first call, and must not be carried across it.
qint32 TicketPlayer(Backend backend)
{
    static std::map<Backend, qint32> made;
    if (const auto found = made.find(backend); found != made.end())
        return found->second;
    const Testing::GeneratedBook &book = GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    // With a first wager ID of 1 the bound is 5001, so wagers 1 to 5000 change hands. The two
    // values are bound in the order of the question marks.
    Platform::Command(db).Execute(QStringLiteral("UPDATE Wager SET PlayerID = ? WHERE WagerID < ?"),
                                  QVariantList{book.firstPlayerId, book.firstWagerId + kTicketWagers});
    return made.emplace(backend, book.firstPlayerId).first->second;
}

namespace {

// Sets up a wager ticket control for one player without running it. The report pass runs it, while
// the others only build the statement from it, so that all of them read the same rows. A parameter
// changed here changes every ticket case alike.
std::unique_ptr<Reports::ReportControl> ticketControl(const Connection &db, qint32 player, const QString &file)
{
    // Static because the control is given its address and outlives this function.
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

// The report's own rows written one cell per field with libxlsxwriter: fewer cells in fewer rows
// than the report's workbook has (its tickets' lines and the formatted blank cells around them),
// shown beside the cases for comparison.
qint64 ticketsRows(const Connection &db, qint32 player, const QString &file)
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
        // Every value goes in as text, numbers and dates included, and NULL becomes a formatted
        // blank. This pass measures one plain cell per field and makes no attempt to match the
        // report's cell types.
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
    // In libxlsxwriter the file is written only at the close, which also frees the workbook with
    // its sheets and formats. Neither sheet nor format may be used after this, and a disk error
    // shows up here and not at the single cells.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        Fail(QStringLiteral("the plain workbook could not be written"));
    return read;
}

// Runs the real report to its workbook. The control does not tell how many rows it wrote, so -1 is
// returned and measureTickets counts them after its loop. An error in the control's list ends in
// Fail, so that a broken report is not timed as a fast one.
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

// The report's workbook read back once, off the clock: the cells the plain loop writes, each with
// its look, in row order.
struct SheetCell
{
    // Row and column count from zero, as libxlsxwriter takes them. The look is an index into
    // SheetCells::looks, and the value has a meaning only when number is set.
    lxw_row_t row = 0;
    lxw_col_t column = 0;
    int look = 0;
    bool number = false;
    QByteArray text; // empty for a blank cell, which has its look only
    double value = 0;
};

// The looks are kept once each and the cells refer to them by position. The order of looks is
// therefore part of the data: ticketsBare makes its formats in the same order and finds them by
// the same index.
struct SheetCells
{
    std::vector<SheetCell> cells;
    QList<Testing::WorkbookCell> looks;
};

// Runs the report once into a temporary folder and takes its workbook apart for ticketsBare. The
// cache goes by back-end alone, which holds because TicketPlayer names one player per back-end; a
// second player on the same back-end would get the first one's cells. The returned reference stays
// valid, since a std::map does not move its entries when others are added.
const SheetCells &ticketCells(Backend backend, qint32 player)
{
    static std::map<Backend, SheetCells> read;
    if (const auto found = read.find(backend); found != read.end())
        return found->second;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tickets.xlsx"));
    ticketsReport(Database(Purpose::Book, backend), player, file);
    const Testing::WorkbookReader sheet(file);
    if (!sheet.Error().isEmpty())
        Fail(QStringLiteral("the report's workbook could not be read back: ") + sheet.Error());
    SheetCells &cells = read[backend];
    QHash<QString, int> looks;
    for (const QString &address : sheet.Addresses()) {
        SheetCell cell;
        int letters = 0;
        // Splits an address such as AB12 into its letters and its row number; here letters becomes
        // 2.
        while (letters < address.size() && address.at(letters).isLetter())
            ++letters;
        // Reads the letters as a number in base 26 whose digits run from 1 to 26. For AB it goes
        // from 0 to 1 and then to 1 * 26 + 2 = 28; the decrement after the loop makes it the
        // zero-based column 27. Row 12 becomes 11 in the same way.
        for (int i = 0; i < letters; ++i)
            cell.column = lxw_col_t(cell.column * 26 + (address.at(i).unicode() - 'A' + 1));
        --cell.column;
        cell.row = lxw_row_t(address.mid(letters).toUInt() - 1);
        Testing::WorkbookCell look = sheet.Cell(address);
        if (!look.value.isEmpty()) {
            // In a workbook a cell without a type is a number, so an empty type counts as "n".
            // Every other type is kept as text. A cell without a value gets neither and is written
            // back as a blank that only has its look.
            cell.number = look.type.isEmpty() || look.type == QLatin1String("n");
            if (cell.number)
                cell.value = look.value.toDouble();
            else
                cell.text = look.value.toUtf8();
        }
        // The content is dropped before the look is stored, since one stored look stands for every
        // cell that shares it.
        look.value.clear();
        look.type.clear();
        // The key names each property that plainFormat applies. A property added there must be
        // added here too, or cells that differ only in it would share the look of the first one
        // found.
        const QString key = QStringList{look.fontName, QString::number(look.fontSize), QString::number(look.bold),
                                        QString::number(look.italic), QString::number(look.underline), look.fontColour,
                                        look.fillColour, look.numberFormat, look.alignment, QString::number(look.wrap),
                                        QString::number(look.borderLeft), QString::number(look.borderTop),
                                        QString::number(look.borderBottom), QString::number(look.borderRight)}
                                .join(QLatin1Char('|'));
        auto known = looks.constFind(key);
        if (known == looks.cend()) {
            // The size is read before the append, so the first look gets index 0 and the next one
            // 1. Appending first would make every index one too high.
            known = looks.insert(key, int(cells.looks.size()));
            cells.looks.append(look);
        }
        cell.look = *known;
        cells.cells.push_back(std::move(cell));
    }
    // Puts the cells in row order and by column within a row, so that the writing does not depend
    // on the order in which the reader lists its addresses.
    std::sort(cells.cells.begin(), cells.cells.end(), [](const SheetCell &a, const SheetCell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return cells;
}

// Makes one libxlsxwriter format from a look read back. Properties that are empty or not set keep
// the library's defaults, and an alignment other than left, center or right is left at the default
// too. The format belongs to the workbook it is made for, so each pass needs its own set.
lxw_format *plainFormat(lxw_workbook *workbook, const Testing::WorkbookCell &look)
{
    lxw_format *format = workbook_add_format(workbook);
    // Drops the alpha pair and reads the rest as hexadecimal: FF1F4E79 gives 0x1F4E79. Text that
    // is not hexadecimal gives 0, which is black.
    const auto rgb = [](const QString &argb) { return lxw_color_t(argb.right(6).toUInt(nullptr, 16)); };
    if (!look.fontName.isEmpty())
        format_set_font_name(format, look.fontName.toUtf8().constData());
    if (look.fontSize > 0)
        format_set_font_size(format, look.fontSize);
    if (look.bold)
        format_set_bold(format);
    if (look.italic)
        format_set_italic(format);
    if (look.underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (!look.fontColour.isEmpty())
        format_set_font_color(format, rgb(look.fontColour));
    if (!look.fillColour.isEmpty()) {
        // A background colour shows only through a pattern, so the solid pattern is set along with
        // it.
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, rgb(look.fillColour));
    }
    if (!look.numberFormat.isEmpty() && look.numberFormat != QLatin1String("General"))
        format_set_num_format(format, look.numberFormat.toUtf8().constData());
    if (look.alignment == QLatin1String("left"))
        format_set_align(format, LXW_ALIGN_LEFT);
    else if (look.alignment == QLatin1String("center"))
        format_set_align(format, LXW_ALIGN_CENTER);
    else if (look.alignment == QLatin1String("right"))
        format_set_align(format, LXW_ALIGN_RIGHT);
    if (look.wrap)
        format_set_text_wrap(format);
    // Any border that is present is drawn thin; its original weight is not reproduced.
    if (look.borderLeft)
        format_set_left(format, LXW_BORDER_THIN);
    if (look.borderTop)
        format_set_top(format, LXW_BORDER_THIN);
    if (look.borderBottom)
        format_set_bottom(format, LXW_BORDER_THIN);
    if (look.borderRight)
        format_set_right(format, LXW_BORDER_THIN);
    return format;
}

// The report's rows read with bare QtSql, then the cells of the report's workbook (read back
// before the clock starts) written in row order, one call per cell with its look: the least the
// same workbook costs, without working out its lines.
qint64 ticketsBare(const Connection &db, qint32 player, const QString &file, const SheetCells &cells)
{
    // The control only serves to build the statement and is not run, so none of the report's own
    // layout work enters this pass.
    auto control = ticketControl(db, player, file);
    const Reports::ReportQuery query = Reports::WagerTicket::BuildWagerTicketSQL(*control);
    QSqlQuery rows = BareQuery(db, query.sql, query.parameters.Positional());
    const int columns = rows.record().count();
    qint64 read = 0, values = 0;
    while (rows.next()) {
        // Looking at each value makes the pass fetch every column. The sum is handed to
        // DoNotOptimize after the loop, so the compiler cannot drop the reads as unused.
        for (int c = 0; c < columns; ++c)
            values += rows.value(c).isNull() ? 0 : 1;
        ++read;
    }
    benchmark::DoNotOptimize(values);
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook *workbook = workbook_new(name.constData());
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Wager Tickets");
    std::vector<lxw_format *> formats;
    // One format per look, in the order of cells.looks, so that cell.look can be used as the index
    // below. All formats exist before the first cell is written.
    for (const Testing::WorkbookCell &look : cells.looks)
        formats.push_back(plainFormat(workbook, look));
    for (const SheetCell &cell : cells.cells) {
        lxw_format *format = formats[size_t(cell.look)];
        if (cell.number)
            worksheet_write_number(sheet, cell.row, cell.column, cell.value, format);
        else if (!cell.text.isEmpty())
            worksheet_write_string(sheet, cell.row, cell.column, cell.text.constData(), format);
        else
            worksheet_write_blank(sheet, cell.row, cell.column, format);
    }
    if (workbook_close(workbook) != LXW_NO_ERROR)
        Fail(QStringLiteral("the plain workbook could not be written"));
    // The count is that of the statement's rows and not of the cells, so the bare case and the
    // report case report the same kind of number.
    return read;
}

// Times a pass that writes the ticket workbook. A pass returns the rows it read, or a negative
// number when it cannot tell. Unlike measureAnswer this compares no figures; it only insists that
// each pass leaves a file behind. The temporary folder goes with its content when the function
// returns.
template <typename Pass>
void measureTickets(benchmark::State &state, Backend backend, Pass pass)
{
    const qint32 player = TicketPlayer(backend);
    const Connection &db = Database(Purpose::Book, backend);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tickets.xlsx"));
    PeakMemory memory;
    // Stays negative when no measurement could be taken, and the counter is then left out instead
    // of being shown as zero.
    double peakMB = -1;
    qint64 rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without the removal, the workbook of the pass before would satisfy the exists check
        // below even if this pass wrote nothing. Both this and the start of the memory measurement
        // are kept off the clock.
        QFile::remove(file);
        memory.Start();
        state.ResumeTiming();
        rows = pass(db, player, file);
        state.PauseTiming();
        // The largest growth of all passes is kept, as a later pass may reuse memory that an
        // earlier one already took.
        if (const auto growth = memory.PeakGrowthMB())
            peakMB = std::max(peakMB, *growth);
        if (!QFile::exists(file)) {
            state.SkipWithError("no workbook was written");
            return;
        }
        state.ResumeTiming();
    }
    // Only the report pass gets here. Its own statement is wrapped in a COUNT with the same
    // parameters, after the loop, so the count costs the timing nothing. The derived table carries
    // an alias because some databases refuse one without it.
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

void ticketsBareCase(benchmark::State &state, Backend backend)
{
    // The cells are fetched before measureTickets is entered. On the first call this runs the
    // whole report and reads its workbook back, which must not fall into the timed loop.
    const SheetCells &cells = ticketCells(backend, TicketPlayer(backend));
    measureTickets(state, backend, [&](const Connection &db, qint32 player, const QString &file) {
        return ticketsBare(db, player, file, cells);
    });
}
void ticketsRowsCase(benchmark::State &state, Backend backend) { measureTickets(state, backend, ticketsRows); }
void ticketsReportCase(benchmark::State &state, Backend backend) { measureTickets(state, backend, ticketsReport); }

// Balance summary ------------------------------------------------------------------------------

struct BalanceGrouping
{
    const char *word; // the report's grouping
    const char *key;  // the bare query's
};

// The position is the G of balanceCase: 0 by player, 1 by bet type. The bet type goes by its
// description, so custom bets with the same description fall into one group.
const BalanceGrouping kBalanceGroupings[] = {{"Player", "W.PlayerID"}, {"Bet Type", "CB.Description"}};

// The balance due by the key in one pass: owed by a lost wager, owed back on a won one.
Figures balanceBare(const Connection &db, const BalanceGrouping &g)
{
    // There is no condition on picks here, unlike in the account summary's query: a wager without
    // picks still enters its group. An open wager adds zero but keeps its group in the row count.
    QSqlQuery query = BareQuery(
        db, QStringLiteral("SELECT ") + QLatin1String(g.key) +
                QStringLiteral(", SUM(CASE W.WagerResultID WHEN 3 THEN COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0) "
                               "WHEN 2 THEN COALESCE(W.AmtPaid, 0) - COALESCE(W.PayOut, 0) ELSE 0 END) FROM Wager W "
                               "LEFT JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID GROUP BY ") +
                QLatin1String(g.key));
    Figures f;
    while (query.next()) {
        ++f.rows;
        benchmark::DoNotOptimize(query.value(0));
        f.balance += storedMoney(query.value(1), db.backend());
    }
    return f;
}

// The report's statement read as the report reads it: into its recordset, every field walked.
Figures balanceReport(const Connection &db, const BalanceGrouping &g)
{
    Reports::RegisterAllReports();
    auto control = Reports::ReportRegistry::Instance().Create(Reports::BalanceSumm::kIdentifier);
    control->SetActiveConnection(db);
    control->SetParameter(0, QString::fromLatin1(g.word));
    const Reports::ReportQuery query = Reports::BalanceSumm::BuildBalanceSummarySQL(*control);
    // The statement and its parameters are already held in query, so the control can give up its
    // connection before the rows are read; walkReportRows opens them on db itself.
    control->SetActiveConnection(Connection());
    Figures f;
    // Only the rows and the balance are filled, as in balanceBare. The other figures stay zero on
    // both sides and so take no part in the comparison.
    walkReportRows(db, query, [&](const Platform::Recordset &rows) {
        ++f.rows;
        f.balance += rows.Value(QStringLiteral("Balance Due")).value<Currency>();
    });
    return f;
}

// The grouping and the pass are both template arguments, so each case has its own static map and
// the back-end is enough as a key. The bare and the report case each work out the yardstick once.
template <int G, Figures (*Pass)(const Connection &, const BalanceGrouping &)>
void balanceCase(benchmark::State &state, Backend backend)
{
    GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    const BalanceGrouping &g = kBalanceGroupings[G];
    static std::map<Backend, Figures> expected;
    if (!expected.contains(backend))
        expected[backend] = balanceBare(db, g);
    measureAnswer(state, expected[backend], [&] { return Pass(db, g); });
}

// Activity summary -----------------------------------------------------------------------------

// The report period's totals: each wager with a pick once.
struct ActivityFigures
{
    // activityReport fills this struct by position as rows, won, lost, payout and paid. Reordering
    // the members would put figures in the wrong places without an error where the types agree.
    qint64 rows = 0, won = 0, lost = 0; // rows: the wagers
    Currency payout, paid;
    bool operator==(const ActivityFigures &) const = default;
    QString Text() const
    {
        return QStringLiteral("%1 wagers, %2 won, %3 lost, %4 payout, %5 paid")
            .arg(rows)
            .arg(won)
            .arg(lost)
            .arg(payout.ToString(), paid.ToString());
    }
};

ActivityFigures activityBare(const Connection &db)
{
    QSqlQuery query = BareQuery(
        db, QStringLiteral("SELECT COUNT(*), COUNT(CASE W.WagerResultID WHEN 2 THEN 1 END), "
                           "COUNT(CASE W.WagerResultID WHEN 3 THEN 1 END), SUM(W.PayOut), SUM(COALESCE(W.AmtPaid, 0)) "
                           "FROM Wager W WHERE EXISTS (SELECT 1 FROM Picks PK WHERE PK.WagerID = W.WagerID)"));
    ActivityFigures f;
    // A query of aggregates without GROUP BY gives one row even for an empty book. Its sums are
    // then NULL, which storedMoney turns into zero.
    if (query.next()) {
        f.rows = query.value(0).toLongLong();
        f.won = query.value(1).toLongLong();
        f.lost = query.value(2).toLongLong();
        f.payout = storedMoney(query.value(3), db.backend());
        f.paid = storedMoney(query.value(4), db.backend());
    }
    return f;
}

// The report's statement into its recordset and its totals by day, month and period, as the run
// makes them before it writes.
Reports::ActivitySumm::ActivityTotals activityTotals(const Connection &db, const QString &sections)
{
    // Builds the statement for the given sections, reads it and adds it up. The connection stays
    // set on the control until the totals are made, because AccumulateActivity is handed the
    // control as well as the rows. No text is laid out or written, so the cases measure the query
    // and the adding up alone.
    Reports::RegisterAllReports();
    auto control = Reports::ReportRegistry::Instance().Create(Reports::ActivitySumm::kIdentifier);
    control->SetActiveConnection(db);
    control->SetParameter(0, sections);
    const Reports::ReportQuery query = Reports::ActivitySumm::BuildActivitySQL(*control);
    Platform::Recordset rows;
    rows.Open(query.sql, db, query.parameters, query.kinds);
    Reports::ActivitySumm::ActivityTotals totals =
        Reports::ActivitySumm::AccumulateActivity(*control, rows, Reports::ActivitySumm::DateTypeOf(*control));
    control->SetActiveConnection(Connection());
    return totals;
}

ActivityFigures activityReport(const Connection &db)
{
    const Reports::ActivitySumm::ActivityTotals totals = activityTotals(db, QStringLiteral("Grand Total"));
    ActivityFigures f;
    // There may be no overall total. The figures then stay zero, which is also what the bare query
    // gives for a book without wagers.
    if (totals.overall)
        f = {totals.overall->WagerCount, totals.overall->WonCount, totals.overall->LostCount, totals.overall->PayoutAmt,
             totals.overall->AmtPaid};
    return f;
}

template <ActivityFigures (*Pass)(const Connection &)>
void activityCase(benchmark::State &state, Backend backend)
{
    GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    static std::map<Backend, ActivityFigures> expected;
    if (!expected.contains(backend))
        expected[backend] = activityBare(db);
    measureAnswer(state, expected[backend], [&] { return Pass(db); });
}

// Every section by wager date: the days, what they count (each wager once, on the day it was
// taken) and the period's wagers.
struct ActivityDaysFigures
{
    // dayWagers is the sum over the days and wagers the period's own total; they are kept apart so
    // that each is checked. With days of 3 and 2 wagers both are 5, and a report that put one
    // wager on two days would give 6 and 5.
    qint64 rows = 0, dayWagers = 0, dayWon = 0, wagers = 0; // rows: the days
    Currency dayPayout, dayPaid;
    bool operator==(const ActivityDaysFigures &) const = default;
    QString Text() const
    {
        return QStringLiteral("%1 days counting %2 wagers, %3 won, %4 payout, %5 paid; %6 wagers in the period")
            .arg(rows)
            .arg(dayWagers)
            .arg(dayWon)
            .arg(dayPayout.ToString(), dayPaid.ToString())
            .arg(wagers);
    }
};

// By hand in one statement: the wagers with a pick by the day they were taken.
ActivityDaysFigures activityDaysBare(const Connection &db)
{
    // The dialect supplies the expression that cuts a time stamp to its day. It fills both places
    // of %1 in the statement, since arg replaces every occurrence of the marker, so the grouping
    // and the selected column cannot drift apart.
    const QString day = db.Dialect().DateOf(QStringLiteral("W.AddDate"));
    QSqlQuery query = BareQuery(
        db, QStringLiteral("SELECT %1, COUNT(*), COUNT(CASE W.WagerResultID WHEN 2 THEN 1 END), SUM(W.PayOut), "
                           "SUM(COALESCE(W.AmtPaid, 0)), COUNT(*) FROM Wager W "
                           "WHERE EXISTS (SELECT 1 FROM Picks PK WHERE PK.WagerID = W.WagerID) GROUP BY %1")
                .arg(day));
    ActivityDaysFigures f;
    while (query.next()) {
        benchmark::DoNotOptimize(query.value(0));
        ++f.rows;
        f.dayWagers += query.value(1).toLongLong();
        f.dayWon += query.value(2).toLongLong();
        f.dayPayout += storedMoney(query.value(3), db.backend());
        f.dayPaid += storedMoney(query.value(4), db.backend());
        // Column 5 is the same COUNT(*) as column 1. It sums to the period's wagers because each
        // wager has one day, and it is held against a total the report works out separately.
        f.wagers += query.value(5).toLongLong();
    }
    return f;
}

ActivityDaysFigures activityDaysReport(const Connection &db)
{
    const Reports::ActivitySumm::ActivityTotals totals =
        activityTotals(db, QStringLiteral("Grand Total, Month, Day"));
    ActivityDaysFigures f;
    // The day figures are added up from the report's daily entries, while the period's wagers come
    // from its overall total. Comparing both catches an error that touches only one of the two.
    for (const Reports::ActivitySumm::CCounts &day : totals.daily) {
        ++f.rows;
        f.dayWagers += day.WagerCount;
        f.dayWon += day.WonCount;
        f.dayPayout += day.PayoutAmt;
        f.dayPaid += day.AmtPaid;
    }
    if (totals.overall)
        f.wagers = totals.overall->WagerCount;
    return f;
}

template <ActivityDaysFigures (*Pass)(const Connection &)>
void activityDaysCase(benchmark::State &state, Backend backend)
{
    GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    static std::map<Backend, ActivityDaysFigures> expected;
    if (!expected.contains(backend))
        expected[backend] = activityDaysBare(db);
    measureAnswer(state, expected[backend], [&] { return Pass(db); });
}

// Hot game -------------------------------------------------------------------------------------

// What the report shows, summed: its blocks (bet type, game, period and side), the wagers they
// count and the line moves printed under them.
struct HotGameFigures
{
    qint64 rows = 0, wagers = 0, moves = 0; // rows: the blocks
    bool operator==(const HotGameFigures &) const = default;
    QString Text() const { return QStringLiteral("%1 blocks, %2 wagers, %3 moves").arg(rows).arg(wagers).arg(moves); }
};

// The whole book's blocks, each joined to its game's last four line versions of the period: one
// row per block and move (a block without history once, with no move).
const QString kBareHotGameSql = QStringLiteral(
    "SELECT B.WagerCount, M.R, M.ModifiedDate, M.MoneyLineAway, M.MoneyLineHome, M.Line, M.OverUnder "
    "FROM (SELECT X.BetType, X.ScheduleID, X.PeriodID, X.Side, COUNT(DISTINCT X.WagerID) AS WagerCount "
    "FROM (SELECT W.WagerID, CB.Description AS BetType, P.ScheduleID, COALESCE(W.Period, 0) AS PeriodID, "
    "CASE WHEN P.LineTeamID IS NOT NULL THEN P.LineTeamID WHEN P.MoneyLineTeamID IS NOT NULL THEN P.MoneyLineTeamID "
    "WHEN P.MoneyLineTie = 1 THEN -1 WHEN P.OverUnderID = 1 THEN -2 WHEN P.OverUnderID = 2 THEN -3 END AS Side "
    "FROM Wager W JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID JOIN Picks P ON P.WagerID = W.WagerID "
    "JOIN Schedule G ON G.ScheduleID = P.ScheduleID) X WHERE X.Side IS NOT NULL "
    "GROUP BY X.BetType, X.ScheduleID, X.PeriodID, X.Side) B "
    "LEFT JOIN (SELECT ScheduleID, COALESCE(Period, 0) AS PeriodID, ModifiedDate, MoneyLineAway, MoneyLineHome, "
    "Line, OverUnder, ROW_NUMBER() OVER (PARTITION BY ScheduleID, COALESCE(Period, 0) "
    "ORDER BY ModifiedDate DESC, LinesOddsHID DESC) AS R FROM LinesOddsH) M "
    "ON M.ScheduleID = B.ScheduleID AND M.PeriodID = B.PeriodID AND M.R <= 4");

// The unused file name gives this the same signature as hotGameReport, so measureHotGame can take
// either one.
HotGameFigures hotGameBare(const Connection &db, const QString &)
{
    QSqlQuery query = BareQuery(db, kBareHotGameSql);
    HotGameFigures f;
    while (query.next()) {
        const QVariant move = query.value(1);
        // A block comes back once per move, with its wager count repeated, so only the row of move
        // 1, or the single row without a move, counts the block. A block of 7 wagers with four
        // moves adds 1 block, 7 wagers and 4 moves; without history it adds 1, 7 and 0.
        if (move.isNull() || move.toInt() == 1) {
            ++f.rows;
            f.wagers += query.value(0).toLongLong();
        }
        if (move.isNull())
            continue;
        ++f.moves;
        // The move's date and its four line values are turned into text, as the report has to do
        // to print them.
        for (int c = 2; c < 7; ++c)
            benchmark::DoNotOptimize(query.value(c).toString());
    }
    return f;
}

// The figures the text file shows: a rule of 163 "=" ends each block, the wager count stands in
// its field (from column 54) of the line under the titles' dashes, a move starts with "n) Change Date: ".
HotGameFigures hotGameTextFigures(const QString &file)
{
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        Fail(QStringLiteral("the hot game text file could not be read"));
    QTextStream in(&text);
    const QString rule(163, QLatin1Char('=')), dashes(40, QLatin1Char('-'));
    HotGameFigures f;
    bool blockLine = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // blockLine still speaks of the line before, so this test must come before it is set anew.
        // After a line that starts with 40 dashes, the next one gives its count: mid(53) cuts to
        // the field, and the first word of it is read. A word that is not a number adds zero and
        // so shows up as a difference.
        if (blockLine)
            f.wagers += line.mid(53).trimmed().section(QLatin1Char(' '), 0, 0).toLongLong();
        blockLine = line.startsWith(dashes);
        // The whole line must equal the rule; a longer or shorter run of "=" does not end a block.
        if (line == rule)
            ++f.rows;
        f.moves += line.count(QStringLiteral(") Change Date: "));
    }
    return f;
}

// Runs the report to its text file and returns a negative row count, which tells measureHotGame to
// take the figures from that file. The other two values are placeholders that are replaced before
// any comparison.
HotGameFigures hotGameReport(const Connection &db, const QString &file)
{
    static PresentNothing presenter;
    Reports::RegisterAllReports();
    auto control = Reports::ReportRegistry::Instance().Create(QString::fromLatin1(Reports::HotGame::kClassIdentifier));
    control->SetActiveConnection(db);
    control->SetReportName(QStringLiteral("Hot Game Report"));
    control->SetOutputFormat(QStringLiteral("TEXT"));
    control->SetFileName(file);
    control->SetPresenter(&presenter);
    control->RunReport(2);
    if (control->ErrorListCount() > 0)
        Fail(control->ErrorText(1));
    control->SetActiveConnection(Connection());
    return {-1, 0, 0}; // read from the file off the clock
}

// A history of moves per game, as a season's lines move: the generated book has only the version
// each line was made with. Made once per back-end, off the clock, older than that version.
constexpr int kOlderMoves = 49;

// Adds older versions of every line of the generated season to the history, so that choosing the
// last four per game has something to choose from. The rows stay in the book. The set is marked at
// the start, and a second call for the same back-end returns at once; running it twice would
// double the history.
void moveTheLines(Backend backend)
{
    static std::set<Backend> moved;
    if (!moved.insert(backend).second)
        return;
    const Testing::GeneratedBook &book = GradedBook(backend);
    Platform::Command command(Database(Purpose::Book, backend));
    const QDateTime first(QDate(2025, 12, 1), QTime(8, 0));
    for (int move = 1; move <= kOlderMoves; ++move) {
        // One version per hour: move 1 is dated 1 December 2025 at 9:00, and move 49 falls on 3
        // December at 9:00. Distinct times within a game give the ordering by date a clear answer.
        const QDateTime when = first.addSecs(qint64(move) * 3600);
        // Each round copies every current line of the season into the history with a new line
        // value and time. The values run through -1.5 to -8.5, then -0.5 for move 9, and begin
        // again. They are bound in the order line, modified date, history date and season.
        command.Execute(QStringLiteral("INSERT INTO LinesOddsH (LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, "
                                       "MoneyLineHome, Line, OverUnder, ModifiedDate, HistoryDate) "
                                       "SELECT LinesOddsID, SeasonID, ScheduleID, Period, MoneyLineAway, MoneyLineHome, ?, "
                                       "OverUnder, ?, ? FROM LinesOdds WHERE SeasonID = ?"),
                        QVariantList{QStringLiteral("-%1.5").arg(move % 9), when, when, book.seasonId});
    }
}

// Times a hot game pass against the bare query's figures. The history is added before anything
// else, because the yardstick is cached and has to count it. Both passes have one function type,
// so they share the cache and the yardstick is worked out once per back-end.
template <typename Pass>
void measureHotGame(benchmark::State &state, Backend backend, Pass pass)
{
    moveTheLines(backend);
    const Connection &db = Database(Purpose::Book, backend);
    static std::map<Backend, HotGameFigures> expected;
    if (!expected.contains(backend))
        expected[backend] = hotGameBare(db, QString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hotgame.txt"));
    measureAnswer(state, expected[backend], [&] {
        HotGameFigures got = pass(db, file);
        // The file is read back with the clock stopped, but inside the pass, because measureAnswer
        // compares whatever the pass returns. The bare query gives real figures and skips this.
        if (got.rows < 0) {
            state.PauseTiming();
            got = hotGameTextFigures(file);
            state.ResumeTiming();
        }
        return got;
    });
}

void hotGameBareCase(benchmark::State &state, Backend backend) { measureHotGame(state, backend, hotGameBare); }
void hotGameTextCase(benchmark::State &state, Backend backend) { measureHotGame(state, backend, hotGameReport); }

// Account detail -------------------------------------------------------------------------------

// One row per wager and distinct year and sport of its picks (a card is one), by player: the
// amount each row counts, what was paid and the balance due, rounded to the cent per row as the
// report shows it.
Figures acctDetailBare(const Connection &db)
{
    // The dialect supplies the rounding to the cent and the order of names. Rounding is done per
    // row, before the sum: two balances of 0.004 add up to 0.00 and not to 0.01. The three texts
    // go in through one arg call, and the percent signs of the LIKE patterns survive it because no
    // digit follows them.
    const Platform::SqlDialect &dialect = db.Dialect();
    QSqlQuery query = BareQuery(
        db,
        QStringLiteral(
            "SELECT P.Alias, W.WagerID, K.Y, K.S, CB.Description, WR.Result, "
            "CASE WHEN W.WagerResultID = 3 AND (UPPER(CB.Description) LIKE '%ROUND ROBIN%' OR UPPER(CB.Description) "
            "LIKE 'IF%' OR UPPER(CB.Description) LIKE '%REVERSE%' OR (UPPER(CB.Description) LIKE '%PARLAY%' AND "
            "COALESCE(P.ParlayVig, '') <> '')) THEN W.OrigWagerAmt ELSE W.WagerAmt END, W.PayOut, W.TotalPayout, "
            "W.AddDate, COALESCE(W.AmtPaid, 0), "
            "CASE W.WagerResultID WHEN 3 THEN %1 WHEN 2 THEN -%2 ELSE 0 END "
            "FROM (SELECT DISTINCT PK.WagerID AS WagerID, W.ParlayCard AS PC, W.TeaserCard AS TC, "
            "CASE WHEN W.ParlayCard = 1 OR W.TeaserCard = 1 THEN 9999 ELSE Sea.Year END AS Y, "
            "CASE WHEN W.ParlayCard = 0 AND W.TeaserCard = 0 THEN Spt.Sport END AS S "
            "FROM Picks PK INNER JOIN Wager W ON W.WagerID = PK.WagerID "
            "LEFT JOIN Season Sea ON Sea.SeasonID = PK.SeasonID LEFT JOIN Sport Spt ON Spt.SportID = Sea.SportID) K "
            "INNER JOIN Wager W ON W.WagerID = K.WagerID LEFT JOIN Player P ON P.PlayerID = W.PlayerID "
            "LEFT JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
            "LEFT JOIN WagerResult WR ON WR.WagerResultID = W.WagerResultID "
            "ORDER BY %3, K.PC, K.TC, K.Y, lower(K.S), W.AddDate, W.WagerID")
            .arg(dialect.MoneyToCent(QStringLiteral("COALESCE(W.WagerAmt, 0) - COALESCE(W.AmtPaid, 0)")),
                 dialect.MoneyToCent(QStringLiteral("COALESCE(W.PayOut, 0) - COALESCE(W.AmtPaid, 0)")),
                 dialect.NameOrder(QStringLiteral("P.Alias"))));
    Figures f;
    while (query.next()) {
        ++f.rows;
        // The columns are read by position: 0 to 5 describe the wager, 6 is the amount, 7 to 9 are
        // read but not compared, 10 is the payment and 11 the balance. A column added to the
        // statement shifts those after it.
        for (int c = 0; c < 6; ++c)
            benchmark::DoNotOptimize(query.value(c));
        f.amount += storedMoney(query.value(6), db.backend());
        benchmark::DoNotOptimize(query.value(7));
        benchmark::DoNotOptimize(query.value(8));
        benchmark::DoNotOptimize(query.value(9));
        f.paid += storedMoney(query.value(10), db.backend());
        f.balance += storedMoney(query.value(11), db.backend());
    }
    return f;
}

// The report's statement (by player) into its recordset, every field walked, with the amount,
// payment and balance each row adds to the writer's totals.
Figures acctDetailReport(const Connection &db)
{
    Reports::RegisterAllReports();
    auto control = Reports::ReportRegistry::Instance().Create(Reports::kAcctDetailIdentifier);
    control->SetActiveConnection(db);
    control->SetParameter(0, QStringLiteral("Player"));
    const Reports::ReportQuery query = Reports::AcctDetail::BuildAcctDetailSQL(*control);
    control->SetActiveConnection(Connection());
    // Made once per pass and handed to WagerAmount for every row. As it stands inside the pass,
    // whatever it costs is part of the report's time.
    Reports::AcctDetail::ParlayVigs vigs(db);
    Figures f;
    walkReportRows(db, query, [&](const Platform::Recordset &rows) {
        ++f.rows;
        // The amount is worked out in code from the row and the vigs, where the bare statement
        // does it in its CASE. Equal sums therefore show that the two rules agree over the whole
        // book. The balance below is taken through its text form in the same way.
        f.amount += StoredMoney(Reports::AcctDetail::WagerAmount(rows, vigs));
        f.paid += rows.Value(QStringLiteral("Amt Paid")).value<Currency>();
        f.balance += Reports::BalanceDueValue(Variant::Text(rows.Value(QStringLiteral("Balance Due"))));
    });
    return f;
}

// Each pass has its own instantiation and so its own cache, which is why the back-end is enough as
// a key.
template <Figures (*Pass)(const Connection &)>
void acctDetailCase(benchmark::State &state, Backend backend)
{
    GradedBook(backend);
    const Connection &db = Database(Purpose::Book, backend);
    static std::map<Backend, Figures> expected;
    if (!expected.contains(backend))
        expected[backend] = acctDetailBare(db);
    measureAnswer(state, expected[backend], [&] { return Pass(db); });
}

// Text files read back: blocks are the games (or game periods) a file shows, each closed by a
// line of dashes.
struct BlockFigures
{
    qint64 rows = 0; // the blocks
    bool operator==(const BlockFigures &) const = default;
    QString Text() const { return QStringLiteral("%1 blocks").arg(rows); }
};

BlockFigures dashedBlocks(const QString &file)
{
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        Fail(QStringLiteral("the report's text file could not be read"));
    QTextStream in(&text);
    BlockFigures f;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // The length test does two jobs: it keeps short dashed underlines from counting as the end
        // of a block, and it rules out empty lines, whose zero dashes would equal their zero
        // length.
        if (line.size() > 40 && line.count(QLatin1Char('-')) == line.size())
            ++f.rows;
    }
    return f;
}

// Runs a report's control to its text file; its figures are read from the file off the clock.
template <typename Setup>
BlockFigures runToText(const Connection &db, const char *identifier, const QString &file, Setup setup)
{
    // Static because the control keeps working with its address during the run. Neither the
    // presenter nor the file shows anything by itself; the figures come later from dashedBlocks.
    static PresentNothing presenter;
    Reports::RegisterAllReports();
    auto control = Reports::ReportRegistry::Instance().Create(QString::fromLatin1(identifier));
    control->SetActiveConnection(db);
    control->SetOutputFormat(QStringLiteral("TEXT"));
    control->SetFileName(file);
    control->SetPresenter(&presenter);
    // Called after the common settings and before the run, so a report can add its name and
    // parameters or override what was set above.
    setup(*control);
    control->RunReport(2);
    if (control->ErrorListCount() > 0)
        Fail(control->ErrorText(1));
    control->SetActiveConnection(Connection());
    return {-1};
}

// Times a text report against the number of blocks its bare query gives. Bare is the yardstick and
// Pass is what is timed, which may be the same query behind an adapter. The yardstick is made on
// the first call for a back-end and kept, so the caller must have the book in the state the report
// will see before calling this.
template <BlockFigures (*Bare)(const Connection &), BlockFigures (*Pass)(const Connection &, const QString &)>
void measureText(benchmark::State &state, const Connection &db, Backend backend)
{
    static std::map<Backend, BlockFigures> expected;
    if (!expected.contains(backend))
        expected[backend] = Bare(db);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.txt"));
    measureAnswer(state, expected[backend], [&] {
        BlockFigures got = Pass(db, file);
        // A negative count means the pass wrote a file and did not count. Its blocks are then read
        // with the clock stopped.
        if (got.rows < 0) {
            state.PauseTiming();
            got = dashedBlocks(file);
            state.ResumeTiming();
        }
        return got;
    });
}

// Pick sheet -----------------------------------------------------------------------------------

// Every game of every season with its three periods' lines, in the sheet's order.
BlockFigures pickSheetBare(const Connection &db)
{
    // The lines are outer joined, so a game without lines is still one row and one block. This
    // counts on one line row at most per game and period; a second one would give the game two
    // rows. A full game's line may have period 0 or none at all, hence the COALESCE in the first
    // of the three joins.
    QSqlQuery query = BareQuery(
        db, QStringLiteral("SELECT SE.Year, SP.Sport, S.ScheduleID, S.GameDate, S.GameTime, A.Team, H.Team, "
                           "F.MoneyLineAway, F.MoneyLineHome, F.MoneyLineTie, F.Line, F.OverUnder, "
                           "H1.MoneyLineAway, H1.MoneyLineHome, H1.Line, H1.OverUnder, "
                           "H2.MoneyLineAway, H2.MoneyLineHome, H2.Line, H2.OverUnder "
                           "FROM Schedule S JOIN Season SE ON SE.SeasonID = S.SeasonID "
                           "JOIN Sport SP ON SP.SportID = SE.SportID "
                           "LEFT JOIN Team A ON A.TeamID = S.AwayTeamID LEFT JOIN Team H ON H.TeamID = S.HomeTeamID "
                           "LEFT JOIN LinesOdds F ON F.ScheduleID = S.ScheduleID AND COALESCE(F.Period, 0) = 0 "
                           "LEFT JOIN LinesOdds H1 ON H1.ScheduleID = S.ScheduleID AND H1.Period = 1 "
                           "LEFT JOIN LinesOdds H2 ON H2.ScheduleID = S.ScheduleID AND H2.Period = 2 "
                           "ORDER BY SE.Year, SP.Sport, SE.SeasonID, S.GameDate, S.ScheduleID"));
    BlockFigures f;
    while (query.next()) {
        ++f.rows;
        // All 20 columns are turned into text, since the report it stands beside has to print
        // them.
        for (int c = 0; c < 20; ++c)
            benchmark::DoNotOptimize(query.value(c).toString());
    }
    return f;
}

// Every season, every game (active or not), all three periods.
BlockFigures pickSheetReport(const Connection &db, const QString &file)
{
    return runToText(db, Reports::PickSheet::kClassIdentifier, file, [](Reports::ReportControl &control) {
        control.SetReportName(QStringLiteral("Pick Sheet"));
        control.SetParameter(3, QStringLiteral("No"));
    });
}

template <BlockFigures (*Pass)(const Connection &, const QString &)>
void pickSheetCase(benchmark::State &state, Backend backend)
{
    GradedBook(backend);
    measureText<pickSheetBare, Pass>(state, Database(Purpose::Book, backend), backend);
}

// An adapter: measureText hands every pass a file name, and the query has no use for one.
BlockFigures pickSheetBarePass(const Connection &db, const QString &) { return pickSheetBare(db); }

// Exposure -------------------------------------------------------------------------------------

// The graded book with every third wager pending again while it lives: the exposure report
// counts pending straight wagers only. Off the clock; the grades come back from the snapshot the
// grading keeps.
class PendingSlice
{
public:
    explicit PendingSlice(Backend backend)
        : m_db(Database(Purpose::Book, backend))
    {
        // The grades must exist before a third of them is overwritten, because the destructor
        // takes them back from the copy made with the grading.
        GradedBook(backend);
        Platform::Command command(m_db);
        // Wagers 3, 6, 9 and so on lose the results of their picks here; below, the wagers
        // themselves go back to result 1 with their original stake and no payout. The payments are
        // left alone, so they need no restoring.
        command.Execute(QStringLiteral("UPDATE Picks SET MoneyLineResultID = NULL, LineResultID = NULL, OUResultID = NULL "
                                       "WHERE WagerID % 3 = 0"));
        command.Execute(QStringLiteral("UPDATE Wager SET WagerResultID = 1, WagerAmt = OrigWagerAmt, PayOut = 0 "
                                       "WHERE WagerID % 3 = 0"));
        // A book with a third of its wagers pending has statistics that say so; the planner of
        // both sides would otherwise plan for the graded book's none.
        Analyse(m_db);
    }
    ~PendingSlice()
    {
        // Gives back each column the constructor changed, for the same third of the wagers. The
        // two places belong together: a column or a condition changed in one has to be changed in
        // the other, or the cases that run later would find a book that is no longer graded as
        // before.
        Platform::Command command(m_db);
        command.Execute(QStringLiteral("UPDATE Picks SET MoneyLineResultID = G.MoneyLineResultID, LineResultID = "
                                       "G.LineResultID, OUResultID = G.OUResultID FROM BenchGradedPick G "
                                       "WHERE G.PickID = Picks.PickID AND Picks.WagerID % 3 = 0"));
        command.Execute(QStringLiteral("UPDATE Wager SET WagerResultID = G.WagerResultID, WagerAmt = G.WagerAmt, "
                                       "PayOut = G.PayOut FROM BenchGradedWager G "
                                       "WHERE G.WagerID = Wager.WagerID AND Wager.WagerID % 3 = 0"));
        Analyse(m_db);
    }
    // Not copyable, because a copy's destructor would put the grades back while the other object
    // still counts on pending wagers.
    PendingSlice(const PendingSlice &) = delete;
    PendingSlice &operator=(const PendingSlice &) = delete;

private:
    const Connection &m_db;
};

// The pending straight picks by game, period and side, with each game period's current line: a
// block per game period.
BlockFigures exposureBare(const Connection &db)
{
    // Kind tells the money line (1), the line (2) and over or under (3) apart, and Side holds the
    // team or the over/under ID, with 0 for a tie. A missing period becomes 0 on both sides of the
    // join, so that full-game wagers find their line. Of several lines for one game period, the
    // one with the highest ID is used.
    QSqlQuery query = BareQuery(
        db, QStringLiteral("SELECT X.ScheduleID, X.Period, X.Kind, X.Side, X.Payout, X.Picks, S.GameDate, S.GameTime, "
                           "L.MoneyLineAway, L.MoneyLineHome, L.Line, L.OverUnder "
                           "FROM (SELECT P.ScheduleID, COALESCE(W.Period, 0) AS Period, "
                           "CASE WHEN P.MoneyLineTeamID IS NOT NULL OR P.MoneyLineTie = 1 THEN 1 WHEN P.LineTeamID IS NOT NULL THEN 2 "
                           "ELSE 3 END AS Kind, COALESCE(P.MoneyLineTeamID, P.LineTeamID, P.OverUnderID, 0) AS Side, "
                           "SUM(W.TotalPayout) AS Payout, COUNT(*) AS Picks "
                           "FROM Wager W JOIN CustomBet CB ON CB.CustomBetID = W.CustomBetID "
                           "JOIN Picks P ON P.WagerID = W.WagerID "
                           "WHERE W.WagerResultID = 1 AND CB.BetTypeID = 1 AND (P.MoneyLineTeamID IS NOT NULL "
                           "OR P.MoneyLineTie = 1 OR P.LineTeamID IS NOT NULL OR P.OverUnderID IS NOT NULL) "
                           "GROUP BY P.ScheduleID, COALESCE(W.Period, 0), "
                           "CASE WHEN P.MoneyLineTeamID IS NOT NULL OR P.MoneyLineTie = 1 THEN 1 WHEN P.LineTeamID IS NOT NULL THEN 2 "
                           "ELSE 3 END, COALESCE(P.MoneyLineTeamID, P.LineTeamID, P.OverUnderID, 0)) X "
                           "JOIN Schedule S ON S.ScheduleID = X.ScheduleID "
                           "LEFT JOIN (SELECT ScheduleID, COALESCE(Period, 0) AS Period, MoneyLineAway, MoneyLineHome, "
                           "Line, OverUnder, ROW_NUMBER() OVER (PARTITION BY ScheduleID, COALESCE(Period, 0) "
                           "ORDER BY LinesOddsID DESC) AS R FROM LinesOdds) L "
                           "ON L.ScheduleID = X.ScheduleID AND L.Period = X.Period AND L.R = 1 "
                           "ORDER BY S.GameDate, S.GameTime, X.ScheduleID, X.Period, X.Kind, X.Side"));
    BlockFigures f;
    // The query gives a row per side, while the report closes a block per game period, so the
    // pairs are collected in a set. Three sides of a full game and one of its first half make four
    // rows but two blocks.
    std::set<std::pair<qint64, qint64>> blocks;
    while (query.next()) {
        blocks.emplace(query.value(0).toLongLong(), query.value(1).toLongLong());
        for (int c = 2; c < 12; ++c)
            benchmark::DoNotOptimize(query.value(c).toString());
    }
    f.rows = qint64(blocks.size());
    return f;
}

// Every player, season and game date.
BlockFigures exposureReport(const Connection &db, const QString &file)
{
    return runToText(db, Reports::Exposure::kClassIdentifier, file, [](Reports::ReportControl &control) {
        control.SetReportName(QStringLiteral("Exposure Report"));
    });
}

BlockFigures exposureBarePass(const Connection &db, const QString &) { return exposureBare(db); }

template <BlockFigures (*Pass)(const Connection &, const QString &)>
void exposureCase(benchmark::State &state, Backend backend)
{
    // Must be a named object that lives to the end of the function, so that both the yardstick and
    // the timed passes see the pending wagers. Its updates fall outside the timed loop, as they
    // run before measureText starts and after it returns.
    const PendingSlice pending(backend);
    measureText<exposureBare, Pass>(state, Database(Purpose::Book, backend), backend);
}

} // namespace

// The table of the report cases. In each group the bare query comes first with target 0, and the
// report's own case follows with a target above it. The template numbers are positions in
// kGroupings and kBalanceGroupings and have to be kept in step with the group names.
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
        {"Tickets", "Rows", ticketsRowsCase, 0},
        {.group = "Tickets", .name = "Workbook", .run = ticketsReportCase, .target = 2.0, .peakOverBareMB = 100.0},
        {"BalancePlayer", "Bare", balanceCase<0, balanceBare>, 0},
        {"BalancePlayer", "Report", balanceCase<0, balanceReport>, 3.0},
        {"BalanceBetType", "Bare", balanceCase<1, balanceBare>, 0},
        {"BalanceBetType", "Report", balanceCase<1, balanceReport>, 3.0},
        {"Activity", "Bare", activityCase<activityBare>, 0},
        {"Activity", "Report", activityCase<activityReport>, 3.0},
        {"ActivityDays", "Bare", activityDaysCase<activityDaysBare>, 0},
        {"ActivityDays", "Report", activityDaysCase<activityDaysReport>, 3.0},
        {"HotGame", "Bare", hotGameBareCase, 0},
        {"HotGame", "Text", hotGameTextCase, 3.0},
        {"AcctDetail", "Bare", acctDetailCase<acctDetailBare>, 0},
        {"AcctDetail", "Report", acctDetailCase<acctDetailReport>, 3.0},
        {"PickSheet", "Bare", pickSheetCase<pickSheetBarePass>, 0},
        {"PickSheet", "Text", pickSheetCase<pickSheetReport>, 3.0},
        {"Exposure", "Bare", exposureCase<exposureBarePass>, 0},
        {"Exposure", "Text", exposureCase<exposureReport>, 3.0},
    };
}

} // namespace Corbalt::Bench
