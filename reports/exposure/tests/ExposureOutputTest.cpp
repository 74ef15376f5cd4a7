/*
 * Follows the exposure report from its recordset to the finished file. One test feeds hand-written
 * rows to LoadExposureGame block by block and reads the run's game after each call. The others
 * fill the exposure book, run a whole report and read back the workbook, the text lines or the
 * run's error list. The fixture fixes the zone and the clock, registers the reports and builds the
 * report controls. In the row test the order of calls matters: the run is initialised first, and
 * the cursor is moved on between two loads.
 */
#include "reports/exposure/ExposureGame.h"
#include "reports/exposure/ExposureReport.h"
#include "reports/exposure/tests/ExposureBook.h"
#include "reports/tests/ReportTestSupport.h"

#include "common/CCommon.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "reports/AllReports.h"

namespace Corbalt::Reports::Exposure {
namespace {

// The order matters: fixtureRows creates the table's columns from this list and inserts values by
// position, so a fixture row needs exactly these 21 texts in this order. A column added in the
// middle needs a value at the same place in each row.
const QStringList kColumns = {"Season", "ScheduleID", "Period", "GameDate", "GameTime", "AwayTeam", "HomeTeam",
                              "Postponed", "AwayScore", "HomeScore", "AllowTies", "MoneyLinePick", "MoneyLineAway",
                              "MoneyLineHome", "MoneyLineTie", "LinePick", "Line", "OverUnderPick", "OverUnder",
                              "TotalPayout", "PickCount"};

class ExposureOutputTest : public Reports::Testing::ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // control() asks for the report by its class identifier, so the reports are registered
        // ahead of the test body. SetUp runs before each test, which repeats the registration
        // within one process.
        RegisterAllReports();
    }
    // Rows as the procedure would give them, from a table of the test's own.
    Platform::Recordset fixtureRows(const QList<QStringList> &rows)
    {
        const Platform::Command command(db());
        QStringList definitions;
        for (const QString &column : kColumns)
            definitions << column + QStringLiteral(" VARCHAR(50)");
        command.Execute(QStringLiteral("CREATE TABLE ExposureRows (RowNo INTEGER, ") + definitions.join(QStringLiteral(", ")) +
                        QLatin1Char(')'));
        for (int i = 0; i < rows.size(); ++i) {
            // The row's index goes in front as RowNo and later gives the query its order. An empty
            // text is stored as NULL, so a missing pick, price or score reaches the loader as a
            // null field.
            QVariantList values{i};
            for (const QString &value : rows[i])
                values << (value.isEmpty() ? Variant::Null() : QVariant(value));
            // One placeholder for RowNo and 21 repeated ones for the columns make 22, as many as
            // values must hold.
            command.Execute(QStringLiteral("INSERT INTO ExposureRows VALUES (?") + QStringLiteral(", ?").repeated(kColumns.size()) +
                                QLatin1Char(')'),
                            values);
        }
        Platform::Recordset result;
        // Without ORDER BY the database may return the rows in any order, and the rows of a block
        // have to be adjacent to be loaded as one game.
        result.Open(QStringLiteral("SELECT * FROM ExposureRows ORDER BY RowNo"), db());
        return result;
    }

    // Season and range go in as parameters 1 and 2. Parameter 0, the player, is not set here, so
    // the figures add up the wagers of both players; an empty season likewise keeps both seasons
    // in.
    std::unique_ptr<ReportControl> control(const QString &format, const QString &range, const QString &season = QString())
    {
        auto report = newControl(QString::fromLatin1(kClassIdentifier), QStringLiteral("Exposure Report"), format);
        report->SetParameter(1, season);
        report->SetParameter(2, range);
        return report;
    }

    // Members are built in this order and destroyed in reverse. The clock's QDateTime names no
    // zone and so means local time, which is why it comes after the zone.
    Reports::Testing::ZoneDatabaseOnly m_zoneDatabase;
    Corbalt::Testing::ScopedTimeZone m_zone{"America/Chicago"};
    Corbalt::Testing::FixedClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(15, 4, 5))};
};

// A block ends where ScheduleID or Period changes, so the five rows make four blocks: rows 1 and 2
// stand alone, rows 3 and 4 are both game 7 in period 0, and row 5 is game 7 in period 1.
TEST_P(ExposureOutputTest, BlocksOfOneGameAndPeriod)
{
    Platform::Recordset rows = fixtureRows({
        // One money-line row on the away team.
        {"2026 NFL", "5", "0", "12/14/2026", "7:30 PM", "Dallas", "Miami", "0", "", "", "0", "Dallas", "+150", "-170", "",
         "", "-3.5", "", "45.5", "250", "2"},
        // Postponed, without a score.
        {"2026 NFL", "6", "0", "12/15/2026", "1:00 PM", "Denver", "Utah", "1", "", "", "0", "Utah", "+150", "-170", "", "",
         "-3", "", "", "99", "1"},
        // Periods 0 then 1 of one game: a spread pick in another letter case and a tie in lower case.
        {"2026 MLS", "7", "0", "12/16/2026", "7:00 PM", "Seattle", "Portland", "0", "1", "2", "1", "tie", "+210", "+140",
         "+230", "", "", "", "", "330", "1"},
        {"2026 MLS", "7", "0", "12/16/2026", "7:00 PM", "Seattle", "Portland", "0", "1", "2", "1", "", "+210", "+140",
         "+230", "seattle", "-0.5", "", "2.5", "80", "1"},
        {"2026 MLS", "7", "1", "12/16/2026", "7:00 PM", "Seattle", "Portland", "0", "", "", "0", "", "", "", "", "", "",
         "Over", "1.5", "40", "3"},
    });
    ExposureRun run;
    InitExposureReport(run);

    LoadExposureGame(run, rows);
    ExposureGame game = run.Game;
    // When more rows follow, the load leaves the cursor on the block's last row, so the MoveNext
    // before the next load reaches a new block. After the final block the cursor is at the end
    // instead.
    EXPECT_EQ(rows.AbsolutePosition(), 1);
    EXPECT_EQ(game.GameDateTime, QStringLiteral("12/14/2026 7:30 PM"));
    EXPECT_EQ(game.AwayTeam, QStringLiteral("Dallas"));
    EXPECT_EQ(game.MoneyLineAway, QStringLiteral("+150"));
    EXPECT_EQ(game.AwayMoneyExposure, QStringLiteral("250"));
    EXPECT_EQ(game.AwayMoneyPicks, QStringLiteral("2"));
    // The block has a money-line pick, so the sides of that market without a row read "No Bets",
    // the tie too although AllowTies is 0. Spread and total have no pick and stay empty, even
    // though the row carries -3.5 and 45.5.
    EXPECT_EQ(game.HomeMoneyExposure, QStringLiteral("No Bets"));
    EXPECT_EQ(game.TieExposure, QStringLiteral("No Bets"));
    EXPECT_TRUE(game.Spread.isEmpty());
    EXPECT_TRUE(game.AwaySpreadExposure.isEmpty());
    EXPECT_TRUE(game.OverExposure.isEmpty());

    rows.MoveNext();
    LoadExposureGame(run, rows);
    game = run.Game;
    EXPECT_EQ(rows.AbsolutePosition(), 2);
    EXPECT_EQ(game.HomeScore, QStringLiteral(" PPD"));
    // The row holds a price of -170 and a figure of 99, but a postponed game shows neither. The
    // pick count is still kept.
    EXPECT_TRUE(game.MoneyLineHome.isEmpty());
    EXPECT_TRUE(game.HomeMoneyExposure.isEmpty());
    EXPECT_TRUE(game.AwayMoneyExposure.isEmpty()); // no "No Bets" on a postponed game
    EXPECT_EQ(game.HomeMoneyPicks, QStringLiteral("1"));

    rows.MoveNext();
    LoadExposureGame(run, rows);
    game = run.Game;
    EXPECT_EQ(rows.AbsolutePosition(), 4);
    EXPECT_TRUE(game.AllowTies);
    EXPECT_EQ(game.AwayTeam, QStringLiteral("Seattle"));
    EXPECT_EQ(game.HomeScore, QStringLiteral("2"));
    // Two rows fill one game: the 330 on the tie comes from row 3, the spread from row 4. The
    // total stays empty although both... row 4 carries 2.5, because no row of the block picks it.
    EXPECT_EQ(game.TieExposure, QStringLiteral("330"));
    EXPECT_EQ(game.AwayMoneyExposure, QStringLiteral("No Bets"));
    EXPECT_EQ(game.Spread, QStringLiteral("-0.5"));
    EXPECT_EQ(game.AwaySpreadExposure, QStringLiteral("No Bets")); // "seattle" names no team
    EXPECT_EQ(game.HomeSpreadExposure, QStringLiteral("No Bets"));
    EXPECT_TRUE(game.Total.isEmpty());

    rows.MoveNext();
    LoadExposureGame(run, rows);
    game = run.Game;
    EXPECT_TRUE(rows.IsEOF());
    // Period 1 puts "(1H) " in front of both names. Each load starts afresh: the +210 of the block
    // before is gone.
    EXPECT_EQ(game.AwayTeam, QStringLiteral("(1H) Seattle"));
    EXPECT_EQ(game.HomeTeam, QStringLiteral("(1H) Portland"));
    EXPECT_FALSE(game.AllowTies); // the block's last row decides
    EXPECT_EQ(game.OverExposure, QStringLiteral("40"));
    EXPECT_EQ(game.UnderExposure, QStringLiteral("No Bets"));
    EXPECT_TRUE(game.MoneyLineAway.isEmpty());
}

TEST_P(ExposureOutputTest, WorkbookOfOneSeasonAndTwoGames)
{
    const TestBook::ExposureBook ids = TestBook::MakeExposureBook(book());
    // Season and day narrow the book to the Dallas game, whose full game and first half are the
    // two blocks. The soccer game shares the day but not the season, the Denver game the season
    // but not the day.
    auto report = control(QStringLiteral("EXCEL"), QStringLiteral("12/14/2026,12/14/2026"), QString::number(ids.nfl));
    report->RunReport(2);
    // Stops the test on an error, since the reader below needs the finished workbook. Error texts
    // are numbered from 1.
    ASSERT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
    const Corbalt::Testing::WorkbookReader sheet(report->FileName());
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    const auto value = [&sheet](const char *address) { return sheet.Cell(QString::fromLatin1(address)).value; };

    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Exposure Report"));
    for (const char *merge : {"A1:I1", "A2:I2", "D4:E4", "F4:G4", "H4:I4"})
        EXPECT_TRUE(sheet.Merges().contains(QString::fromLatin1(merge))) << merge;
    EXPECT_EQ(value("A2"), QStringLiteral("Game Dates: 12/14/2026 - 12/14/2026"));
    EXPECT_EQ(value("H4"), QStringLiteral("Total Points"));
    EXPECT_EQ(value("H5"), QStringLiteral("Current O/U"));
    EXPECT_TRUE(sheet.PrintTitles().endsWith(QStringLiteral("$1:$5"))) << sheet.PrintTitles().toStdString();
    EXPECT_EQ(sheet.Attribute(QStringLiteral("pane.topLeftCell")), QStringLiteral("A6"));

    // Row 6 empty, the band on 7, the full game on 8 and 9, a grey row, the first half on 11 and 12.
    EXPECT_TRUE(value("A6").isEmpty());
    EXPECT_EQ(value("A7"), QStringLiteral("2026 NFL Football"));
    // The date and time texts become date values, as typed into a sheet.
    EXPECT_EQ(value("A8"), QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 14))));
    // A time is a fraction of a day: 7:30 PM is 19.5 hours, and 19.5 / 24 = 0.8125.
    EXPECT_EQ(value("A9"), QStringLiteral("0.8125"));
    EXPECT_EQ(value("B8"), QStringLiteral("Dallas"));
    EXPECT_EQ(value("D8"), QStringLiteral("+$150"));
    EXPECT_EQ(value("D9"), QStringLiteral("-$170"));
    const Corbalt::Testing::WorkbookCell exposure = sheet.Cell(QStringLiteral("E8"));
    // Ann's 250 and Bob's 1,000.50 on Dallas add up to 1,250.50. The cell keeps the bare number,
    // and its format supplies the dollar sign, the comma and the second decimal.
    EXPECT_EQ(exposure.value, QStringLiteral("1250.5"));
    EXPECT_TRUE(exposure.type.isEmpty()); // a number, shown as money
    EXPECT_EQ(exposure.numberFormat, QStringLiteral("$#,##0.00"));
    // Miami's money line has only a graded wager and a parlay leg in the book, and neither counts.
    EXPECT_EQ(value("E9"), QStringLiteral("No Bets"));
    EXPECT_EQ(value("F8"), QStringLiteral("+3.5"));
    EXPECT_EQ(value("G8"), QStringLiteral("No Bets"));
    EXPECT_EQ(value("G9"), QStringLiteral("190.91"));
    // Empty, where G8 says "No Bets": the only total on the full game is a parlay leg, so that
    // market has no pick at all, while the spread has one on Miami.
    EXPECT_TRUE(value("H8").isEmpty());
    EXPECT_TRUE(value("A10").isEmpty());
    EXPECT_FALSE(sheet.Cell(QStringLiteral("A10")).fillColour.isEmpty());
    EXPECT_EQ(value("B11"), QStringLiteral("(1H) Dallas"));
    EXPECT_EQ(value("H11"), QStringLiteral("o21.5"));
    EXPECT_EQ(value("H12"), QStringLiteral("u21.5"));
    EXPECT_EQ(value("I11"), QStringLiteral("No Bets"));
    EXPECT_EQ(value("I12"), QStringLiteral("95.45"));

    // The boxes run from row 4 to row 12 and are closed on row 13; the notes below.
    EXPECT_TRUE(sheet.Cell(QStringLiteral("D4")).borderTop);
    EXPECT_TRUE(sheet.Cell(QStringLiteral("D12")).borderLeft);
    EXPECT_TRUE(sheet.Cell(QStringLiteral("I12")).borderRight);
    // The bottom edge of the boxes is the top border of the row below the last game, so row 13 has
    // a top edge but no sides.
    EXPECT_TRUE(sheet.Cell(QStringLiteral("I13")).borderTop);
    EXPECT_FALSE(sheet.Cell(QStringLiteral("D13")).borderLeft);
    EXPECT_EQ(value("A14"), QStringLiteral("Notes:"));
    EXPECT_TRUE(sheet.Cell(QStringLiteral("A14")).underline);
    EXPECT_EQ(value("A16"), QStringLiteral("2) ATS = Against The Spread."));
    EXPECT_NEAR(sheet.ColumnWidths().value(1), 12, 1);
    EXPECT_NEAR(sheet.ColumnWidths().value(3), 10, 1);
    EXPECT_NEAR(sheet.ColumnWidths().value(9), 13, 1);
}

TEST_P(ExposureOutputTest, TextFileForEveryFormatButTheWorkbook)
{
    TestBook::MakeExposureBook(book());
    auto report = control(QStringLiteral("HTML"), QStringLiteral("12/14/2026,12/20/2026"));
    const QStringList lines = runLines(*report);
    EXPECT_EQ(m_presenter.calls.value(1), QStringLiteral("viewer %1 7 2 -1").arg(report->FileName()));
    // Must stop the test on a short file, because fixed indexes up to 13 and a count back from the
    // end follow.
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("Exposure Report"));
    EXPECT_EQ(lines[1], QStringLiteral("Game Dates: 12/14/2026 - 12/20/2026"));
    EXPECT_EQ(lines.mid(2, 4), QStringList({"", "===============", "2026 MLS Soccer", "==============="}));
    EXPECT_EQ(lines[8], QStringLiteral("Game Date     Teams                                     Score     "
                                       "| Current Line  | Exposure      |  | Current Line  | Exposure      |  "
                                       "| Current O/U   | Exposure      |  "));
    // The soccer game with its tie line, then the rule as long as the line.
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("12/14/2026    Seattle")));
    EXPECT_TRUE(lines[12].startsWith(QString(14, QLatin1Char(' ')) + QStringLiteral("Tie")));
    EXPECT_TRUE(lines[12].contains(QStringLiteral("| $330.00       |")));
    EXPECT_EQ(lines[12].size(), 169);
    EXPECT_EQ(lines[13], QString(169, QLatin1Char('-')));
    int gameLines = 0;
    for (const QString &line : lines) {
        // An away line starts with its date and a home line with its time, padded with blanks. The
        // tie line has neither and is not counted, so each game and period adds two.
        if (line.startsWith(QStringLiteral("12/")) || line.contains(QStringLiteral(" PM    "))) {
            EXPECT_EQ(line.size(), 169) << line.toStdString();
            ++gameLines;
        }
    }
    EXPECT_EQ(gameLines, 2 * 5); // five games and periods
    EXPECT_EQ(lines.mid(lines.size() - 4),
              QStringList({"", "Notes:", "1) Only Straight Wagers are included in this report.", "2) ATS = Against The Spread."}));
}

TEST_P(ExposureOutputTest, FailuresAreTheRunsErrors)
{
    TestBook::MakeExposureBook(book());
    // The range lacks its comma, so setting the parameters fails. RunReport records that as an
    // error of the run, and no file is left behind.
    auto report = control(QStringLiteral("TEXT"), QStringLiteral("12/14/2026"));
    report->RunReport(2);
    ASSERT_EQ(report->ErrorListCount(), 1);
    EXPECT_EQ(report->ErrorText(1), QStringLiteral("Could not set parameters."));
    EXPECT_FALSE(QFile::exists(report->FileName()));

    // The comma with nothing after it leaves the end open, so this range is valid; the book simply
    // has no game from 2030 on.
    auto none = control(QStringLiteral("EXCEL"), QStringLiteral("1/1/2030,"));
    none->RunReport(2);
    ASSERT_EQ(none->ErrorListCount(), 1);
    EXPECT_EQ(none->ErrorText(1), QStringLiteral("No Records Match Your Criteria."));
}

// TEST_P bodies run only once they are instantiated, here for the back-ends, so a new test in this
// fixture must hold on each of them.
CORBALT_INSTANTIATE_BACKENDS(ExposureOutputTest);

} // namespace
} // namespace Corbalt::Reports::Exposure
