/*
 * Runs the account summary against a small book on SQLite and PostgreSQL and checks it at three
 * levels: the rows of the statement, the text file and the workbook. The fixture registers the
 * reports, fills the book through builders and hands out controls already tied to the test's
 * connection, directory and presenter. Most expectations rest on the same four wagers and one
 * overpayment, so a change to that book shifts the numbers in many tests and in the golden files.
 * Filters that cannot be read are also run through the whole report, to see that they end in an
 * error entry and leave no file.
 */
#include "reports/acctsummary/AcctSummaryQuery.h"
#include "reports/acctsummary/AcctSummaryReport.h"
#include "reports/acctsummary/AcctSummaryWriters.h"

#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "platform/sheet/Worksheet.h"
#include "reports/AllReports.h"
#include "reports/ReportRegistry.h"
#include "reports/tests/DummyReport.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"
#include "testing/WorkbookReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace Corbalt::Reports::AcctSummary {
namespace {

using namespace Corbalt::Testing::SmallBookKeys;
using Corbalt::Testing::Side;

// Ann: a won straight (110 to win 100, 40 paid), a lost round robin (30 after the loss, 60 as
// staked) and a won parlay with picks in the NFL and NBA seasons (100 to win 260). Bob: one
// pending straight in the NBA season. Cy: no wager, an overpayment of 25.
struct Book
{
    // Keys of the rows just added, for the tests that filter by player or season. They differ from
    // run to run of the builders, so tests take them from here and do not write numbers.
    int ann = 0, bob = 0, cy = 0, nfl = 0, nba = 0;
};

// Gives each test its own book, output directory and clock; the parameter of the suite picks the
// back-end.
class AcctSummaryRunTest : public Corbalt::Testing::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // Must come before the first control is created, since controls are made by looking their
        // class identifier up in the registry.
        RegisterAllReports();
    }
    void TearDown() override
    {
        // The kind's connection is shared by its controls; the next test's is not this one.
        ReportRegistry::Instance().Create(QString::fromLatin1(kClassIdentifier))->SetActiveConnection(Platform::Connection());
        // Comes last, so that the report has let go of the connection before the base class cleans
        // up.
        BackendTest::TearDown();
    }

    // Adds the book described above. Ann's totals follow from it: wagered 110 + 60 + 100 = 270,
    // payout 100 + 260 = 360, profit 360 - 30 = 330, and 290 still due to her after the 40 paid.
    Book makeBook()
    {
        Corbalt::Testing::SmallBook &b = book();
        Book ids;
        ids.nfl = b.Season().Sport(kNFL).Year(2026).Add();
        ids.nba = b.Season().Sport(kNBA).Year(2026).Add();
        // Adds a game together with its line, as the wagers below take a spread on it.
        const auto game = [&b](int season) {
            const int g = b.Game().Season(season).Add();
            b.Line().Game(g).Add();
            return g;
        };
        // Only g4 is a basketball game. The parlay on g1 and g4 therefore spans two seasons, while
        // the round robin on g1, g2 and g3 stays in one.
        const int g1 = game(ids.nfl), g2 = game(ids.nfl), g3 = game(ids.nfl), g4 = game(ids.nba);
        ids.ann = b.Player().Alias(QStringLiteral("Ann")).Add();
        ids.bob = b.Player().Alias(QStringLiteral("Bob")).Add();
        ids.cy = b.Player().Alias(QStringLiteral("Cy")).OverPayment(QStringLiteral("25")).Add();
        const int roundRobin = b.CustomBet().RoundRobin(3, 2).Add();
        const int parlay = b.CustomBet().Parlay(2).Add();
        b.Wager().Player(ids.ann).Amount(QStringLiteral("110")).Pick(g1).Spread(Side::Home).Won(QStringLiteral("100"))
            .Paid(QStringLiteral("40")).Add();
        b.Wager().Player(ids.ann).Bet(roundRobin).Amount(QStringLiteral("30")).OriginalAmount(QStringLiteral("60"))
            .Pick(g1).Spread(Side::Away).Pick(g2).Spread(Side::Home).Pick(g3).Spread(Side::Home).Lost().Add();
        b.Wager().Player(ids.ann).Bet(parlay).Amount(QStringLiteral("100")).Pick(g1).Spread(Side::Home).Pick(g4)
            .Spread(Side::Home).Won(QStringLiteral("260")).Add();
        b.Wager().Player(ids.bob).Amount(QStringLiteral("50")).Pick(g4).Spread(Side::Home).Add();
        return ids;
    }

    // Makes a control ready to run for one grouping and format. The file goes to the test's
    // directory under a name that depends on the format alone, so a second run of the same format
    // in one test writes to the same path.
    std::unique_ptr<ReportControl> control(const QString &grouping, const QString &format)
    {
        auto report = ReportRegistry::Instance().Create(QString::fromLatin1(kClassIdentifier));
        report->SetActiveConnection(db());
        report->SetOutputFormat(format);
        report->SetReportName(QStringLiteral("Account Summary"));
        report->SetFileName(m_dir.filePath(format == QLatin1String("EXCEL") ? QStringLiteral("out.xlsx")
                                                                             : QStringLiteral("out.txt")));
        // Slot 0 is the grouping; the filters in the other slots stay unset unless the test sets
        // them.
        report->SetParameter(0, grouping);
        report->SetPresenter(&m_presenter);
        return report;
    }

    // The rows of the statement, each field as text.
    QList<QStringList> rowsOf(const AcctSummaryParameters &parameters)
    {
        // The dialect comes from the live connection, so the same expectations hold the statements
        // of both back-ends to one result.
        const ReportQuery query = BuildAcctSummarySQL(parameters, db().Dialect());
        Platform::Recordset rows;
        rows.Open(query.sql, db(), query.parameters, query.kinds);
        QList<QStringList> result;
        // Rows keep the order of the statement, so comparing the result with a list checks the
        // sorting too.
        for (; !rows.IsEOF(); rows.MoveNext()) {
            QStringList row;
            for (int i = 0; i < rows.FieldCount(); ++i)
                row << Variant::Text(rows.Field(i).Value());
            result << row;
        }
        return result;
    }

    // Runs the text report and returns what it wrote. A run that logs an error fails the test
    // here; a file that cannot be opened gives an empty text, which the caller's comparison then
    // catches.
    QString runText(const QString &grouping)
    {
        auto report = control(grouping, QStringLiteral("TEXT"));
        report->RunReport(2);
        // The error list counts from 1, so entry 1 is the first message to show.
        EXPECT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
        QFile file(report->FileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The workbook of a run, read back from its file.
    Corbalt::Testing::WorkbookReader runWorkbook(const QString &grouping)
    {
        // The control only has to live until the file is written; the reader opens it by name.
        // Callers check the reader's Error() first, because cells of an unreadable file would tell
        // nothing.
        auto report = control(grouping, QStringLiteral("EXCEL"));
        report->RunReport(2);
        EXPECT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
        return Corbalt::Testing::WorkbookReader(report->FileName());
    }

    QTemporaryDir m_dir;
    // Records what the report asks of its presenter, so that a test can see the viewer being
    // called.
    Testing::RecordingPresenter m_presenter;
    // Stops the clock at 12/15/2026, which fixes the "As Of" line of the reports.
    Corbalt::Testing::FixedClock m_clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
};

// Column names of a grouping: its own keys, split at the bar, followed by the measures that the
// groupings share.
QStringList header(const QString &keys) { return keys.split(QLatin1Char('|')) + MeasureNames(); }

TEST_P(AcctSummaryRunTest, MeasuresByPlayerWithTheOverpaymentOnlyPlayer)
{
    const Book ids = makeBook();
    AcctSummaryParameters p;
    p.grouping = kByPlayer;
    const ReportQuery query = BuildAcctSummarySQL(p, db().Dialect());
    Platform::Recordset rows;
    rows.Open(query.sql, db(), query.parameters, query.kinds);
    QStringList names;
    for (int i = 0; i < rows.FieldCount(); ++i)
        names << rows.Field(i).Name();
    // Names and order are both checked, since the rows below are compared by position.
    EXPECT_EQ(names, header(QStringLiteral("Overpayment|Player")));

    // The lost round robin counts the 60 it was staked at; Bob's only wager is pending, so his
    // ratio is 0; Cy has no wager but an overpayment.
    const QList<QStringList> expected = {
        {"0", "Ann", "270", "360", "570", "0.6667", "2", "1", "0", "0", "3", "40", "-290", "330", "-330"},
        {"0", "Bob", "50", "0", "0", "0", "0", "0", "1", "0", "1", "0", "0", "0", "0"},
        {"25", "Cy", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
    };
    // Ann's ratio is 2 won of 3 decided, 0.6667. Her third amount, 570, is stake plus payout of
    // the won wagers: 110 + 100 + 100 + 260. The balance is negative when money is due to the
    // player: 40 - 330 = -290.
    EXPECT_EQ(rowsOf(p), expected);

    // A player list keeps Cy only when he is in it; the other filters never drop him.
    p.players = QStringLiteral("%1").arg(ids.bob);
    // Only Bob is left: Cy's overpayment does not bring him in when the list names others.
    EXPECT_EQ(rowsOf(p).size(), 1);
    p.players = QStringLiteral("%1,%2").arg(ids.bob).arg(ids.cy);
    p.gameDates = QStringLiteral("1/1/2030,");
    // No game is that late, so Bob goes with his wager and Cy stays for his overpayment. The count
    // is asserted because the next line reads row 0.
    ASSERT_EQ(rowsOf(p).size(), 1);
    EXPECT_EQ(rowsOf(p).at(0).mid(0, 3), QStringList({"25", "Cy", "0"}));
}

// Ann's parlay of a football and a basketball game is one wager under a season of its own
// ("2026 Mixed"), so the seasons add up to the grand total.
// The players stand in the book's one order of names on both back-ends, those with wagers and those
// with only an overpayment among each other.
TEST_P(AcctSummaryRunTest, PlayersStandInTheOneOrderOfNames)
{
    Corbalt::Testing::SmallBook &b = book();
    const int season = b.Season().Sport(kNFL).Year(2026).Add();
    const int g = b.Game().Season(season).Add();
    b.Line().Game(g).Add();
    // The expected order ignores case and puts the accented name between DOT and eve. Sorting by
    // character code would put the capitals first and that name last.
    const QStringList ordered = {QStringLiteral("ABE"), QStringLiteral("bea"), QStringLiteral("Cal"),
                                 QStringLiteral("DOT"), QStringLiteral("\u00c9mile"), QStringLiteral("eve"),
                                 QStringLiteral("FAY"), QStringLiteral("gus"), QStringLiteral("hal")};
    // The names go in shuffled, so neither the order of entry nor the keys can produce the
    // expected list by chance.
    for (const int i : {4, 8, 1, 6, 0, 3, 7, 2, 5}) {
        // Even positions get a wager and odd ones only an overpayment, so the two halves of the
        // union must interleave and not follow one another.
        if (i % 2 == 0) {
            const int player = b.Player().Alias(ordered[i]).Add();
            b.Wager().Player(player).Amount(QStringLiteral("10")).Pick(g).Spread(Side::Home).Add();
        } else {
            b.Player().Alias(ordered[i]).OverPayment(QStringLiteral("5")).Add();
        }
    }
    for (const QString &grouping : {kByPlayer, kByBetTypePlayer}) {
        SCOPED_TRACE(grouping.toStdString());
        AcctSummaryParameters p;
        p.grouping = grouping;
        QStringList players;
        for (const QStringList &row : rowsOf(p))
            players << row.value(1); // after the overpayment, or after the bet type
        // Grouping by bet type and player starts from wagers, so the four players with only an
        // overpayment do not appear. The wagers share one bet type, which leaves a single run of
        // names to compare.
        const QStringList withWagers = {ordered[0], ordered[2], ordered[4], ordered[6], ordered[8]};
        EXPECT_EQ(players, grouping == kByPlayer ? ordered : withWagers);
    }
}

TEST_P(AcctSummaryRunTest, SeasonRowsCountAWagerOnceUnderItsSeason)
{
    makeBook();
    AcctSummaryParameters p;
    p.grouping = kBySeason;
    // The keys are the two card flags, the year and the sport. The football row holds Ann's
    // straight and round robin: 110 + 60 = 170 wagered, one won and one lost for 0.5, and 40 - 70
    // = -30 due.
    const QList<QStringList> expected = {
        {"0", "0", "2026", "Mixed", "100", "260", "360", "1", "1", "0", "0", "0", "1", "0", "-260", "260", "-260"},
        {"0", "0", "2026", "NBA Basketball", "50", "0", "0", "0", "0", "0", "1", "0", "1", "0", "0", "0", "0"},
        {"0", "0", "2026", "NFL Football", "170", "100", "210", "0.5", "1", "1", "0", "0", "2", "40", "-30", "70", "-70"},
    };
    EXPECT_EQ(rowsOf(p), expected);

    // The grand total has a statement of its own and must agree with the rows: 100 + 50 + 170 =
    // 320 over 1 + 1 + 2 = 4 wagers. Counting the mixed parlay under both sports would give 420
    // and 5. The ratio is worked out afresh from 2 won and 1 lost, not added up.
    const ReportQuery total = BuildAcctSummaryGrandTotalSQL(p);
    Platform::Recordset rows;
    rows.Open(total.sql, db(), total.parameters, total.kinds);
    QStringList grand;
    for (int i = 0; i < rows.FieldCount(); ++i)
        grand << Variant::Text(rows.Field(i).Value());
    EXPECT_EQ(grand, QStringList({"320", "360", "570", "0.6667", "2", "1", "1", "0", "4", "40", "-290", "330", "-330"}));
}

TEST_P(AcctSummaryRunTest, FiltersSelectTheirWagers)
{
    const Book ids = makeBook();
    AcctSummaryParameters p;
    p.grouping = kByBetTypePlayer;
    EXPECT_EQ(rowsOf(p).size(), 4); // the straights of Ann and Bob, the round robin, the parlay
    // One pick in the season is enough to select a wager. Ann's parlay is found through its
    // basketball game and counts with its full 100, next to Bob's straight.
    p.seasons = QString::number(ids.nba);
    QList<QStringList> rows = rowsOf(p);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).mid(0, 3), QStringList({"2 team parlay", "Ann", "100"}));
    // The book has no parlay cards yet, so this choice must select nothing, although a parlay is
    // in it.
    p.seasons = QStringLiteral("-99");
    EXPECT_TRUE(rowsOf(p).isEmpty());
}

TEST_P(AcctSummaryRunTest, TextFilesMatchTheirGoldenCopies)
{
    makeBook();
    // Pairs each grouping with the base name of its golden file. Both back-ends are compared with
    // the same files, so their text must be identical.
    const std::pair<QString, const char *> files[] = {{kByPlayer, "Player"},
                                                      {kBySeason, "Season"},
                                                      {kByBetType, "BetType"},
                                                      {kBySeasonPlayer, "SeasonPlayer"},
                                                      {kByBetTypePlayer, "BetTypePlayer"}};
    for (const auto &[grouping, name] : files) {
        SCOPED_TRACE(name);
        const QString text = runText(grouping);
        const QString path = QDir(QStringLiteral(CORBALT_ACCTSUM_GOLDEN)).filePath(QString::fromLatin1(name) + QStringLiteral(".txt"));
        // With the variable set, the text just produced replaces the golden copy before the
        // comparison. Such a run records the output and does not test it.
        if (qEnvironmentVariableIsSet("CORBALT_WRITE_GOLDEN")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        QFile golden(path);
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(text, QString::fromUtf8(golden.readAll()));
        // The last thing a text run asks of the presenter is to show the file.
        EXPECT_TRUE(m_presenter.calls.last().startsWith(QStringLiteral("viewer "))) << m_presenter.calls.last().toStdString();
    }
}

TEST_P(AcctSummaryRunTest, BalancesThatNetToZeroArePaidInFull)
{
    Corbalt::Testing::SmallBook &b = book();
    const int game = b.Game().Add();
    b.Line().Game(game).Add();
    // Returns the wager still unfinished, with its player and pick set, so that each line below
    // adds only the amount and the result.
    const auto wager = [&](const char *alias) {
        return b.Wager().Player(b.Player().Alias(QString::fromLatin1(alias)).Add()).Pick(game).Spread(Side::Home);
    };
    // The losses of 0.10 and 0.20 cancel the 0.30 won. In binary floating point 0.1 + 0.2 - 0.3 is
    // not exactly 0, so such a sum would show a balance where none is due.
    wager("Ann").Amount(QStringLiteral("0.10")).Lost().Add();
    wager("Bob").Amount(QStringLiteral("0.20")).Lost().Add();
    wager("Cy").Amount(QStringLiteral("1")).Won(QStringLiteral("0.30")).Add();
    const QStringList lines = runText(kByPlayer).split(QStringLiteral("\r\n"));
    const QStringList totals = lines.filter(QStringLiteral("Grand Total"));
    ASSERT_EQ(totals.size(), 1);
    // The balance takes 24 characters from position 135, padded on the right with blanks. Checking
    // the padding and the full length of 187 shows that the columns after it have not moved.
    EXPECT_EQ(totals.first().mid(135, 24), QStringLiteral("Paid In Full            "));
    EXPECT_EQ(totals.first().size(), 187);
}

TEST_P(AcctSummaryRunTest, ListsThatAreNotNumbersEndTheRunWithOneErrorEntry)
{
    makeBook();
    // Takes each number list in turn, with a new control so that no error entry or parameter
    // carries over.
    for (short index : {1, 2, 5}) {
        SCOPED_TRACE(index);
        auto report = control(kByPlayer, QStringLiteral("TEXT"));
        report->SetParameter(index, QStringLiteral("1) OR 1=1; DELETE FROM Player; --"));
        report->RunReport(2);
        ASSERT_EQ(report->ErrorListCount(), 1);
        EXPECT_EQ(report->ErrorText(1), kCouldNotSetParametersText);
        // The parameters are refused before any output is begun, so not even an empty file may be
        // left.
        EXPECT_FALSE(QFile::exists(report->FileName()));
    }
    auto report = control(kByPlayer, QStringLiteral("TEXT"));
    // The date ranges end the run the same way; this one has the year first.
    report->SetParameter(3, QStringLiteral("2026-12-01,"));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), kCouldNotSetParametersText);
    // Ann, Bob and Cy are still there, so nothing in the refused texts was run as a statement.
    EXPECT_EQ(Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM Player")).toInt(), 3);
}

// This word has no statement, and the run must report that as an error and leave no file behind.
TEST_P(AcctSummaryRunTest, RawDataBuildsNoStatementAndEndsWithAnError)
{
    makeBook();
    auto report = control(kRawData, QStringLiteral("TEXT"));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_FALSE(report->ErrorText(1).isEmpty());
    EXPECT_FALSE(QFile::exists(report->FileName()));
}

// The values of cells, by address.
void expectCells(const Corbalt::Testing::WorkbookReader &sheet, std::initializer_list<std::pair<const char *, const char *>> cells)
{
    // Values are compared as text, numbers included, and a mismatch names the cell's address.
    for (const auto &[address, value] : cells)
        EXPECT_EQ(sheet.Cell(QString::fromLatin1(address)).value, QString::fromUtf8(value)) << address;
}

// The file stores a colour as eight hex digits, with FF for opaque in front. The palette value is
// padded to six digits, so 0x00FF00 becomes "FF00FF00" and does not lose its leading zeros.
QString colour(int index) { return QStringLiteral("FF%1").arg(Sheet::PaletteColour(index), 6, 16, QLatin1Char('0')).toUpper(); }

TEST_P(AcctSummaryRunTest, SeasonWorkbookLosesItsSportColumnWithTheFormatsMoved)
{
    makeBook();
    const Corbalt::Testing::WorkbookReader sheet = runWorkbook(kBySeason);
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Wager Summary"));
    // Season, then the measures: no Sport column is left. The parlay with picks in both sports is
    // a season of its own, the Grand Total the sum of the seasons (320, 4 wagers), and Cy's
    // overpayment is left out of this grouping, as the note says.
    expectCells(sheet, {{"A1", "Account Summary Report - By Season"}, {"A2", "As Of: 12/15/2026"},
                        {"M4", "Profit/Loss"}, {"E4", "Player"}, {"A5", "Season"}, {"B5", "Wager Amt"},
                        {"M5", "Player"}, {"N5", "Manager"}, {"A7", "2026 Mixed"}, {"A8", "2026 NBA Basketball"},
                        {"A9", "2026 NFL Football"}, {"A10", "Grand Total"}, {"B10", "320"}, {"J10", "4"},
                        {"L10", "$290.00 To Player"}, {"A12", "Note: Balance Due excludes player debits/credits."}});
    // Season and 13 measures fill A to N. Anything in O would be left over from the removed
    // column.
    EXPECT_FALSE(sheet.Has(QStringLiteral("O5")));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("M4:N4")));
    // The formula must point at the won and lost counts where they stand after the removal, F and
    // G. It gives "N/A" when both are 0, which also avoids a division by zero.
    EXPECT_EQ(sheet.Cell(QStringLiteral("E10")).formula, QStringLiteral("IF(SUM(F10+G10)<>0,SUM(F10/(F10+G10)),\"N/A\")"));

    // Formats and widths moved with their columns (widths as set, plus the padding the file
    // format stores with them).
    EXPECT_EQ(sheet.Cell(QStringLiteral("B7")).numberFormat, QStringLiteral("$#,##0.00"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("E9")).numberFormat, QStringLiteral("0.00%"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("E9")).value.toDouble(), 0.5);
    // Widths are keyed by column number from 1, so 5 is column E. The tolerance of 1 takes up the
    // stored padding.
    EXPECT_NEAR(sheet.ColumnWidths().value(5), 9, 1);
    EXPECT_NEAR(sheet.ColumnWidths().value(1), 23, 1);
    EXPECT_EQ(sheet.Cell(QStringLiteral("L10")).fontColour, colour(10));
    // The player's profit of 330 has the same colour as the balance due to him, and the manager's
    // loss of 330 in N10 has another.
    EXPECT_EQ(sheet.Cell(QStringLiteral("M10")).fontColour, colour(10));
    EXPECT_EQ(sheet.Cell(QStringLiteral("N10")).fontColour, colour(3));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A10")).fillColour, colour(15));
    EXPECT_TRUE(sheet.Cell(QStringLiteral("A10")).bold);

    // The box about the last four columns moved with them.
    for (const char *cell : {"K4", "K10"})
        EXPECT_TRUE(sheet.Cell(QString::fromLatin1(cell)).borderLeft) << cell;
    for (const char *cell : {"N4", "N10"})
        EXPECT_TRUE(sheet.Cell(QString::fromLatin1(cell)).borderRight) << cell;
    // K11 and N11 lie just below the Grand Total row, and their top borders are the lower edge of
    // the box.
    for (const char *cell : {"K4", "N4", "K11", "N11"})
        EXPECT_TRUE(sheet.Cell(QString::fromLatin1(cell)).borderTop) << cell;
    // The left edge of the box belongs to K, so the neighbouring J must not draw it a second time.
    EXPECT_FALSE(sheet.Cell(QStringLiteral("J10")).borderRight);
    // The scrolling part starts at row 6, which keeps the title and the column headings in view.
    EXPECT_EQ(sheet.Attribute(QStringLiteral("pane.topLeftCell")), QStringLiteral("A6"));
}

TEST_P(AcctSummaryRunTest, PlayerWorkbookAddsTheOverpaymentsToTheBalance)
{
    makeBook();
    // The overpayment moves the total against the player: 290 due to him less Cy's 25 makes 265.
    // By season the same book shows 290, as overpayments are left out there.
    const Corbalt::Testing::WorkbookReader sheet = runWorkbook(kByPlayer);
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    // Bob has only a pending wager; Cy only an overpayment, marked in his row and the total.
    expectCells(sheet, {{"A7", "Ann"}, {"E8", "N/A"}, {"L8", "Paid In Full"}, {"A9", "Cy"}, {"E9", "N/A"},
                        {"L9", "$25.00 To Manager *"}, {"B10", "320"}, {"L10", "$265.00 To Player *"},
                        {"A12", "* Balance Due includes player debits/credits."}});
    EXPECT_EQ(sheet.Cell(QStringLiteral("L10")).alignment, QStringLiteral("right"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("F10")).alignment, QStringLiteral("center"));
}

TEST_P(AcctSummaryRunTest, BetTypePlayerWorkbookHasAGroupPerBetType)
{
    makeBook();
    const Corbalt::Testing::WorkbookReader sheet = runWorkbook(kByBetTypePlayer);
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    // 7 the heading, 8 the detail, 9 the subtotal, 10 empty, 11 the next heading.
    expectCells(sheet, {{"A7", "2 team parlay"}, {"A8", "Ann"}, {"A9", "Totals For: 2 team parlay"}, {"A10", ""},
                        {"A11", "3 team 2 way round robin"}});
    EXPECT_EQ(sheet.Cell(QStringLiteral("A7")).fillColour, colour(15));
    // The subtotal takes its ratio from the won and lost counts in its own row, so it does not
    // average the ratios of the detail rows.
    EXPECT_EQ(sheet.Cell(QStringLiteral("E9")).formula, QStringLiteral("IF(SUM(F9+G9)<>0,SUM(F9/(F9+G9)),\"N/A\")"));
}

TEST_P(AcctSummaryRunTest, ParlayCardsShowAsTheirOwnSeason)
{
    makeBook();
    // The two-pick parlay becomes a parlay card.
    Platform::Command(db()).Execute(QStringLiteral(
        "UPDATE Wager SET ParlayCard = 1 WHERE WagerID IN (SELECT WagerID FROM Picks GROUP BY WagerID HAVING COUNT(*) = 2)"));
    AcctSummaryParameters p;
    p.grouping = kBySeason;
    const QList<QStringList> rows = rowsOf(p);
    ASSERT_EQ(rows.size(), 3);
    // The first flag marks parlay cards, and their row has the year 9999 and no sport. It still
    // comes first, so the flag outranks the year in the sorting. With the parlay gone to the cards
    // there is no "Mixed" row.
    EXPECT_EQ(rows.at(0).mid(0, 5), QStringList({"1", "0", "9999", "", "100"}));
    EXPECT_EQ(rows.at(1).mid(0, 5), QStringList({"0", "0", "2026", "NBA Basketball", "50"}));
    EXPECT_EQ(rows.at(2).mid(0, 5), QStringList({"0", "0", "2026", "NFL Football", "170"}));
    p.seasons = QStringLiteral("-99");
    // The choice of parlay cards now finds one wager, where the unchanged book had none.
    EXPECT_EQ(rowsOf(p).size(), 1);

    const QStringList lines = runText(kBySeasonPlayer).split(QStringLiteral("\r\n"));
    const qsizetype heading = lines.indexOf(QStringLiteral("Parlay Card"));
    // A missing heading gives -1. Asking for more than 0 also makes the line before it safe to
    // read.
    ASSERT_GT(heading, 0);
    EXPECT_EQ(lines.at(heading - 1), QStringLiteral("==========="));
    // Lines are found by their distance from the heading: the rule at -1, the first player at +6
    // and the total at +7. A change to the heading block's height moves these offsets.
    EXPECT_TRUE(lines.at(heading + 6).startsWith(QStringLiteral("Ann         $100.00")));
    EXPECT_TRUE(lines.at(heading + 7).startsWith(QStringLiteral("Total:      $100.00")));
}

TEST_P(AcctSummaryRunTest, EachRatioFormulaStoresWhatTheTextReportPrints)
{
    makeBook();
    // Dee's lost straight in a season of its own: ratios other than 0 and 100 per cent.
    Corbalt::Testing::SmallBook &b = book();
    // This football season is a year earlier, so it forms a group apart from the 2026 one. Dee's
    // loss brings the grand total to 2 won and 2 lost, 50.00%.
    const int game = b.Game().Season(b.Season().Sport(kNFL).Year(2025).Add()).Add();
    b.Line().Game(game).Add();
    b.Wager().Player(b.Player().Alias(QStringLiteral("Dee")).Add()).Amount(QStringLiteral("20")).Pick(game)
        .Spread(Side::Home).Lost().Add();
    // Anchored at the line start so that detail lines are left out; the workbook has ratio
    // formulas only in its total rows.
    static const QRegularExpression totalLine(QStringLiteral("^(Grand Total|Total:|Totals For)"));
    static const QRegularExpression ratio(QStringLiteral("(\\d+\\.\\d\\d%|N/A)"));
    for (const QString &grouping : {kByPlayer, kBySeason, kByBetType, kBySeasonPlayer, kByBetTypePlayer}) {
        SCOPED_TRACE(grouping.toStdString());
        // The text report's ratios of its total lines, in order.
        QStringList printed;
        for (const QString &line : runText(grouping).split(QStringLiteral("\r\n")))
            if (totalLine.match(line).hasMatch())
                printed << ratio.match(line).captured(1);
        // The workbook's formula cells, in row order, with the result each stores.
        const Corbalt::Testing::WorkbookReader sheet = runWorkbook(grouping);
        ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
        QMap<int, QString> stored;
        for (const QString &address : sheet.Addresses()) {
            // Cells without a formula are detail values or texts and are passed over.
            const Corbalt::Testing::WorkbookCell cell = sheet.Cell(address);
            if (cell.formula.isEmpty())
                continue;
            EXPECT_EQ(cell.numberFormat, QStringLiteral("0.00%")) << address.toStdString();
            // Dropping the column letter leaves the row number, and the map sorts by it as a
            // number. Sorted as text, E10 would come before E9. A fraction is put in the text
            // report's form, 0.5 as "50.00%", while a text result is taken as it is.
            stored.insert(address.mid(1).toInt(), cell.type == QLatin1String("str")
                                                      ? cell.value
                                                      : QString::number(cell.value.toDouble() * 100, 'f', 2) + QLatin1Char('%'));
        }
        printed.removeAll(QStringLiteral("N/A")); // a total without decided wagers is the text alone
        // Without this, a workbook that had lost its formulas could match an equally empty list.
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_EQ(stored.values(), printed);
    }
}

// Two "2 team teaser" bets (one custom bet each), each with a wager of 110 to win 100: groups that
// add up alike stay apart, and no money drops out of the totals.
TEST_P(AcctSummaryRunTest, GroupsThatAddUpAlikeKeepTheirMoney)
{
    Corbalt::Testing::SmallBook &b = book();
    const int nfl = b.Season().Sport(kNFL).Year(2026).Add();
    const int nba = b.Season().Sport(kNBA).Year(2026).Add();
    const auto game = [&b](int season) {
        const int g = b.Game().Season(season).Add();
        b.Line().Game(g).Add();
        return g;
    };
    const int g1 = game(nfl), g2 = game(nfl), g3 = game(nba), g4 = game(nba);
    const int ann = b.Player().Alias(QStringLiteral("Ann")).Add();
    // Two custom bets with one description: they differ in key and points, but print the same.
    const int six = b.CustomBet().Teaser(2, 6).Description(QStringLiteral("2 team teaser")).Add();
    const int seven = b.CustomBet().Teaser(2, 7).Description(QStringLiteral("2 team teaser")).Add();
    b.Wager().Player(ann).Bet(six).Amount(QStringLiteral("110")).Pick(g1).Spread(Side::Home).Pick(g2)
        .Spread(Side::Home).Won(QStringLiteral("100")).Add();
    b.Wager().Player(ann).Bet(seven).Amount(QStringLiteral("110")).Pick(g3).Spread(Side::Home).Pick(g4)
        .Spread(Side::Home).Won(QStringLiteral("100")).Add();

    const QStringList teaser = {"2 team teaser", "110", "100"};
    const QStringList teaserOfAnn = {"2 team teaser", "Ann", "110", "100"};
    // The number of key columns differs by grouping, so each case says how many stand before the
    // amounts. By player these are the overpayment and the name, and both wagers fall into one
    // row: 110 + 110 = 220 and 100 + 100 = 200.
    const struct
    {
        QString grouping;
        int keys;
        QList<QStringList> rows; // the keys, Wager Amt and Payout Amt
    } cases[] = {
        {kByBetType, 1, {teaser, teaser}},
        {kByBetTypePlayer, 2, {teaserOfAnn, teaserOfAnn}},
        {kByPlayer, 2, {{"0", "Ann", "220", "200"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grouping.toStdString());
        AcctSummaryParameters p;
        p.grouping = c.grouping;
        QList<QStringList> rows;
        for (const QStringList &row : rowsOf(p))
            rows << row.mid(0, c.keys + 2);
        // The two teaser rows are equal in the columns compared, and both must come back. Dropping
        // duplicates would leave one of them and 110 in place of 220.
        EXPECT_EQ(rows, c.rows);
        const QStringList total = runText(c.grouping).split(QStringLiteral("\r\n")).filter(QStringLiteral("Grand Total"));
        ASSERT_EQ(total.size(), 1);
        // The printed total must hold both wagers, whether the grouping shows them in two rows or
        // one.
        EXPECT_TRUE(total.first().contains(QStringLiteral("$220.00"))) << total.first().toStdString();
    }

    // As teaser cards in two seasons they are one season of their own, counted once each.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wager SET TeaserCard = 1"));
    // The card flag outweighs the seasons of the picks: football and basketball wagers meet in one
    // row with the year 9999 and no sport.
    for (const QString &grouping : {kBySeason, kBySeasonPlayer}) {
        SCOPED_TRACE(grouping.toStdString());
        AcctSummaryParameters p;
        p.grouping = grouping;
        const QList<QStringList> rows = rowsOf(p);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first().mid(0, 4), QStringList({"0", "1", "9999", ""}));
        // By season four keys stand before the wager amount; by season and player the name is a
        // fifth, which moves the amount to position 5.
        EXPECT_EQ(rows.first().at(grouping == kBySeason ? 4 : 5), QStringLiteral("220"));
    }
    const QStringList total = runText(kBySeason).split(QStringLiteral("\r\n")).filter(QStringLiteral("Teaser Card"));
    ASSERT_EQ(total.size(), 1);
    EXPECT_TRUE(total.first().contains(QStringLiteral("$220.00"))) << total.first().toStdString();
}

// Runs each test above once per back-end, so the expected rows, texts and workbooks are the same
// for both.
INSTANTIATE_TEST_SUITE_P(Backends, AcctSummaryRunTest,
                         ::testing::Values(Platform::Backend::SQLite, Platform::Backend::PostgreSQL),
                         Corbalt::Testing::BackendParamName);

} // namespace
} // namespace Corbalt::Reports::AcctSummary
