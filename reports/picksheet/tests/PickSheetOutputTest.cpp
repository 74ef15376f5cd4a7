/*
 * Runs the whole pick sheet against a filled book and checks what a user would get: the text and
 * HTML files against golden files, the workbook by reading its cells back, and failed runs by
 * their error list. The fixture builds the book and hands out controls with a common setup, and
 * each test then changes only the parameters it is about. A recording presenter stands in for the
 * desktop, so tests can see how a file would have been shown. Every test repeats for each backend
 * and must give the same result.
 */
#include "reports/picksheet/PickSheetReport.h"
#include "reports/picksheet/tests/PickSheetBook.h"
#include "reports/tests/ReportTestSupport.h"

#include "reports/AllReports.h"

namespace Corbalt::Reports::PickSheet {
namespace {

class PickSheetOutputTest : public Reports::Testing::ReportTest
{
protected:
    // The base class is set up first because book() belongs to it, and the reports are registered
    // before any test asks for a control.
    void SetUp() override
    {
        ReportTest::SetUp();
        RegisterAllReports();
        m_ids = TestBook::MakePickSheetBook(book());
    }

    // A control for all seasons from 12/14 to 12/20 with vigs shown. The book's game on 12/21
    // therefore falls outside. Periods left out mean all three.
    std::unique_ptr<ReportControl> control(const QString &format, const QString &periods = QString())
    {
        auto report = newControl(QString::fromLatin1(kClassIdentifier), QStringLiteral("Pick Sheet"), format);
        report->SetCorbaltName(QStringLiteral("Corner Book"));
        report->SetParameter(1, QStringLiteral("12/14/2026,12/20/2026"));
        report->SetParameter(2, periods);
        report->SetParameter(4, QStringLiteral("1"));
        return report;
    }

    // Runs the report and returns its text as UTF-8, so comparisons are made on bytes. The
    // workbook tests ignore the result and read the written file instead.
    QByteArray run(ReportControl &report) { return runText(report).toUtf8(); }
    void expectGolden(const QByteArray &actual, const QString &name)
    {
        // The macro must expand to a string literal, as it is joined to the "/" at compile time.
        Reports::Testing::ExpectGolden(actual, QStringLiteral(CORBALT_PICKSHEET_GOLDEN "/") + name);
    }

    Reports::Testing::ZoneDatabaseOnly m_zoneDatabase;
    // The zone and the clock are fixed before SetUp runs, so anything the output takes from the
    // current time or local zone is the same on every machine and on every run.
    Corbalt::Testing::ScopedTimeZone m_zone{"America/Chicago"};
    Corbalt::Testing::FixedClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(15, 4, 5))};
    TestBook::PickSheetBook m_ids;
};

TEST_P(PickSheetOutputTest, TextFileOfEveryPeriod)
{
    auto report = control(QStringLiteral("TEXT"));
    expectGolden(run(*report), QStringLiteral("AllPeriods.txt"));
    // Three periods are shown across a landscape page.
    EXPECT_EQ(m_presenter.calls.value(1), QStringLiteral("viewer %1 7 2 -1").arg(report->FileName()));
}

// Two periods fit a portrait page, so the orientation recorded is 1 and not 2. Parameter 3 set to
// "NO" keeps inactive games on the sheet.
TEST_P(PickSheetOutputTest, TextFileOfTheHalvesForTheOddsOnlyBook)
{
    auto report = control(QStringLiteral("TEXT"), QStringLiteral("1,2"));
    report->SetCorbaltCode(QStringLiteral("KT"));
    report->SetParameter(3, QStringLiteral("NO"));
    expectGolden(run(*report), QStringLiteral("HalvesKT.txt"));
    EXPECT_EQ(m_presenter.calls.value(1), QStringLiteral("viewer %1 7 1 -1").arg(report->FileName()));
}

TEST_P(PickSheetOutputTest, HtmlPageKeepsNamesAsText)
{
    auto report = control(QStringLiteral("HTML"), QStringLiteral("01"));
    const QByteArray page = run(*report);
    expectGolden(page, QStringLiteral("FullAnd1st.htm"));
    EXPECT_TRUE(page.contains("Texas A&amp;M"));
    // The name looks like a template tag, so it would vanish or be replaced if it reached the page
    // unescaped.
    EXPECT_TRUE(page.contains("&lt;~HomeTeam&gt;"));
    EXPECT_TRUE(page.endsWith("</HTML>\r\n"));
    // Together with the check above, this shows that the only CR LF in the page is the one that
    // ends it.
    EXPECT_EQ(page.count("\r\n"), 1);
    EXPECT_EQ(m_presenter.calls, QStringList({QStringLiteral("open ") + report->FileName()}));
}

TEST_P(PickSheetOutputTest, WorkbookReadBack)
{
    auto report = control(QStringLiteral("EXCEL"));
    run(*report);
    const Corbalt::Testing::WorkbookReader sheet(report->FileName());
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Pick Sheet"));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("A1:K1")));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("C4:E4")));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("I4:K4")));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A2")).value, QStringLiteral("Game Dates: 12/14/2026 - 12/20/2026"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("F4")).value, QStringLiteral("1st Half"));
    // The first scrolling row is 6, so the five heading rows stay in view; the same five repeat on
    // each printed page.
    EXPECT_EQ(sheet.Attribute(QStringLiteral("pane.topLeftCell")), QStringLiteral("A6"));
    EXPECT_TRUE(sheet.PrintTitles().endsWith(QStringLiteral("$1:$5"))) << sheet.PrintTitles().toStdString();

    // Row 7 bands the first season, MLS Soccer, whose game has a tie row.
    EXPECT_EQ(sheet.Cell(QStringLiteral("A7")).value, QStringLiteral("2026 MLS Soccer"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("B10")).value, QStringLiteral("Tie"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("C10")).value, QStringLiteral("+$230"));
    // Money lines stay text; a spread is a number.
    const Corbalt::Testing::WorkbookCell money = sheet.Cell(QStringLiteral("C8"));
    // Row 8 is the away team, row 9 the home team and row 10 the tie. "s" is the file format's
    // type for a shared string, so the plus and dollar signs survive as typed.
    EXPECT_EQ(money.value, QStringLiteral("+$210"));
    EXPECT_EQ(money.type, QStringLiteral("s"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("F8")).value, QStringLiteral("+$200"));
    // The away side of the default -3.5 home spread, with the sign turned and the vig added.
    EXPECT_EQ(sheet.Cell(QStringLiteral("D8")).value, QStringLiteral("+3.5(-110)"));
    // Widths as set, plus the padding the file format adds.
    EXPECT_NEAR(sheet.ColumnWidths().value(1), 12, 1);
    EXPECT_NEAR(sheet.ColumnWidths().value(3), 13, 1);
    EXPECT_NEAR(sheet.ColumnWidths().value(11), 13, 1);
}

// Adds a basketball season whose first game is inactive, to see how the rows move when a season
// opens with a game that is not written. Its name sorts between the soccer and the football
// season, so it lands in the middle of the sheet.
TEST_P(PickSheetOutputTest, WorkbookOfTheOddsOnlyBookWithAnInactiveFirstGame)
{
    using namespace Corbalt::Testing::SmallBookKeys;
    Corbalt::Testing::SmallBook &b = book();
    const int nba = b.Season().Sport(kNBA).Year(2026).Add();
    b.Line().Game(b.Game().Season(nba).On(QDate(2026, 12, 18)).Add()).Inactive().Add();
    b.Line().Game(b.Game().Season(nba).Teams(QStringLiteral("Utah"), QStringLiteral("Phoenix")).On(QDate(2026, 12, 18)).Add())
        .MoneyLines(QStringLiteral("+150"), QStringLiteral("-170")).Add();

    auto report = control(QStringLiteral("EXCEL"), QStringLiteral("0"));
    report->SetCorbaltCode(QStringLiteral("KT"));
    run(*report);
    const Corbalt::Testing::WorkbookReader sheet(report->FileName());
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    // For this code the second heading row carries the book's name, where the ordinary sheet shows
    // the game dates.
    EXPECT_EQ(sheet.Cell(QStringLiteral("A2")).value, QStringLiteral("Corner Book"));
    // One period gives 2 + 3 = 5 columns, so the title ends at E.
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("A1:E1")));
    // After the soccer season (rows 7 to 10), the basketball season's inactive first game leaves
    // its row empty; the next game's band takes it.
    EXPECT_EQ(sheet.Cell(QStringLiteral("C10")).value, QStringLiteral("+230"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A12")).value, QStringLiteral("2026 NBA Basketball"));
    EXPECT_TRUE(sheet.Cell(QStringLiteral("A13")).value.isEmpty());
    EXPECT_FALSE(sheet.Cell(QStringLiteral("A13")).fillColour.isEmpty());
    EXPECT_TRUE(sheet.Cell(QStringLiteral("B14")).value.endsWith(QStringLiteral("Utah")));
    EXPECT_EQ(sheet.Cell(QStringLiteral("C14")).value, QStringLiteral("+150"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("C15")).value, QStringLiteral("-170"));
    // The proposition's odds on its one row, and the note two rows below the last game.
    EXPECT_EQ(sheet.Cell(QStringLiteral("B31")).value, QStringLiteral("Kansas State"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("C31")).value, QStringLiteral("5/2"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A34")).value, QStringLiteral("For Handicapping Purposes Only"));
}

// Two runs that end in an error without throwing to the caller: one stopped by a bad season key,
// one that found no games.
TEST_P(PickSheetOutputTest, FailuresAreTheRunsErrors)
{
    // A season key that is not a number stops the run before any query.
    auto report = control(QStringLiteral("HTML"));
    report->SetParameter(0, QStringLiteral("2 OR 1=1"));
    report->RunReport(2);
    // An assertion that stops the test, because ErrorText(1) below needs an entry to read; the
    // error list counts from 1.
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("Could not set parameters."));
    EXPECT_FALSE(QFile::exists(report->FileName()));

    auto none = control(QStringLiteral("TEXT"));
    // The comma makes this a valid range with its end left open, so the run gets past the
    // parameters. The book's games are all in 2026, so no row matches.
    none->SetParameter(1, QStringLiteral("1/1/2030,"));
    none->RunReport(2);
    ASSERT_EQ(none->ErrorListCount(), 1);
    EXPECT_EQ(none->ErrorText(1), QStringLiteral("No Records Match Your Criteria."));
}

CORBALT_INSTANTIATE_BACKENDS(PickSheetOutputTest);

} // namespace
} // namespace Corbalt::Reports::PickSheet
