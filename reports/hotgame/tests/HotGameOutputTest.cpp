/*
 * Runs the hot game report against a small book and checks it at each stage: the procedure's rows,
 * the text file line by line, the workbook cell by cell, the line move book alone, and the errors
 * of a refused run. The fixture registers the reports and fills the book before each test; rows()
 * calls the procedure directly, while control() sets up a whole run. Expected positions are worked
 * out from the layouts' fixed widths and row steps, so a layout change shows up here as shifted
 * indexes.
 */
#include "reports/hotgame/HotGameReport.h"
#include "reports/hotgame/tests/HotGameBook.h"
#include "reports/tests/ReportTestSupport.h"

#include "business/games/CLinesOdds.h"
#include "common/CorbaltError.h"
#include "reports/AllReports.h"
#include "reports/hotgame/HotGameWriters.h"

#include <QRegularExpression>

namespace Corbalt::Reports::HotGame {
namespace {

class HotGameOutputTest : public Reports::Testing::ReportTest
{
protected:
    // Runs before every test, so each one has its own book and m_ids always matches the book in
    // use.
    void SetUp() override
    {
        ReportTest::SetUp();
        RegisterAllReports();
        m_ids = TestBook::MakeHotGameBook(book());
    }
    QList<QStringList> rows(const QString &betTypes, const QString &periods, const QString &seasons, const QDate &start,
                            const QDate &end)
    {
        // The call is put together by hand, without SetHotGameParameters, so the lists reach the
        // procedure just as the test wrote them.
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        call.Append(QStringLiteral("BetTypes"), betTypes);
        call.Append(QStringLiteral("StartGameDate"), start);
        call.Append(QStringLiteral("EndGameDate"), end);
        call.Append(QStringLiteral("Periods"), periods);
        call.Append(QStringLiteral("Seasons"), seasons);
        Platform::Recordset result = spHotTeamRpt(db(), call);
        return Reports::Testing::TextRows(result, {"BetType", "ScheduleID", "PeriodID", "Period", "TeamPicked",
                                                   "WagerCount", "AwayTeam", "HomeTeam", "GameTime"});
    }

    std::unique_ptr<ReportControl> control(const QString &format, const QString &betTypes = QString())
    {
        // Only the bet types and the dates are set; periods and seasons are left alone. The range
        // ends on 12/20/2026, which keeps the Tampa game of the next day out of every run.
        auto report = newControl(QString::fromLatin1(kClassIdentifier), QStringLiteral("Hot Game Report"), format);
        report->SetParameter(0, betTypes);
        report->SetParameter(1, QStringLiteral("12/14/2026,12/20/2026"));
        return report;
    }

    // Members are built in this order before SetUp runs and undone in reverse, so the book is
    // filled and the reports run under the fixed zone and clock.
    Reports::Testing::ZoneDatabaseOnly m_zoneDatabase;
    Corbalt::Testing::ScopedTimeZone m_zone{"America/Chicago"};
    Corbalt::Testing::FixedClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(15, 4, 5))};
    TestBook::HotGameBook m_ids;
};

// The same rows on both back-ends: a bet type's rows together, the most wagered side first,
// every result counted, both ends of the range in.
TEST_P(HotGameOutputTest, SidesOfEachBetTypeWithTheirWagerCounts)
{
    const auto id = [](int key) { return QString::number(key); };
    const QString dallas = id(m_ids.fourMoves);
    // Dallas stands twice, with 1 under the parlay and 3 under the straight wager, because counts
    // are kept per bet type. Within the straight wagers the counts fall 3, 2, 1, 1, 1.
    const QList<QStringList> expected = {
        {"2 team parlay", dallas, "0", "Full Game", "Dallas", "1", "Dallas", "Miami", "7:30 PM"},
        {"2 team parlay", dallas, "0", "Full Game", "Over", "1", "Dallas", "Miami", "7:30 PM"},
        {"Straight Wager", dallas, "0", "Full Game", "Dallas", "3", "Dallas", "Miami", "7:30 PM"},
        {"Straight Wager", id(m_ids.threeMoves), "0", "Full Game", "Over", "2", "Chicago", "Green Bay", "7:30 PM"},
        {"Straight Wager", dallas, "0", "Full Game", "Miami", "1", "Dallas", "Miami", "7:30 PM"},
        {"Straight Wager", id(m_ids.oneMove), "1", "1st Half", "Denver", "1", "Denver", "Utah", "7:30 PM"},
        {"Straight Wager", id(m_ids.noMoves), "0", "Full Game", "Boston", "1", "Boston", "New York", "7:30 PM"},
    };
    const QDate start(2026, 12, 14), end(2026, 12, 20);
    EXPECT_EQ(rows(QString(), QString(), QString(), start, end), expected);
    // The first two expected rows are the parlay's; its key alone must leave out every straight
    // wager.
    EXPECT_EQ(rows(id(m_ids.parlay), QString(), QString(), start, end), expected.mid(0, 2));
    // Index 5 is the Denver row, the only wager on period 1.
    EXPECT_EQ(rows(QString(), QStringLiteral("1"), QString(), start, end), expected.mid(5, 1));
    // A list with a period nobody wagered on still finds the six full game rows; the season's own
    // key changes nothing.
    EXPECT_EQ(rows(QString(), QStringLiteral("0,2"), id(m_ids.nfl), start, end).size(), 6);
    // A season key that no game has gives no rows rather than an error.
    EXPECT_TRUE(rows(QString(), QString(), id(m_ids.nfl + 1000), start, end).isEmpty());
    // Start and end on the same day still take in that day: the Tampa wager is the one row.
    EXPECT_EQ(rows(QString(), QString(), QString(), QDate(2026, 12, 21), QDate(2026, 12, 21)).size(), 1);
    // The procedure checks its lists itself: a text that is not a list of numbers throws instead
    // of reaching the statement.
    EXPECT_THROW(rows(QStringLiteral("1;DROP TABLE Wager"), QString(), QString(), start, end), CorbaltError);
}

TEST_P(HotGameOutputTest, TextFileWithTheLastFourMovesOfEachGame)
{
    // Limited to straight wagers, so the file has a single band and the first block starts right
    // after it.
    auto report = control(QStringLiteral("TEXT"), QString::number(m_ids.straight));
    report->SetCorbaltCode(QStringLiteral("KT"));
    const QStringList lines = runLines(*report);
    // Portrait in the viewer.
    EXPECT_EQ(m_presenter.calls.value(1), QStringLiteral("viewer %1 7 1 -1").arg(report->FileName()));
    // The blocks take 16 lines each for Dallas, Over and Miami, 12 for Denver and 8 for Boston;
    // with 6 lines on top and 2 for the note that makes 76. The check stops the test before the
    // fixed indexes below are read from a short file.
    ASSERT_GT(lines.size(), 70);
    EXPECT_EQ(lines.mid(0, 6), QStringList({"Hot Game Report", "Game Dates: 12/14/2026 - 12/20/2026", "", "==============",
                                            "Straight Wager", "=============="}));
    // 34 blanks are the 32 that fill "Hot Team" to 40 places and the gap of two; 98 are the 96
    // that fill "Game" to 100 and the closing two.
    const QString titles = QStringLiteral("Hot Team") + QString(34, QLatin1Char(' ')) + QStringLiteral("Period     # Wagers  Game") +
                           QString(98, QLatin1Char(' '));
    EXPECT_EQ(lines[7], titles);
    EXPECT_EQ(lines[8], QString(40, QLatin1Char('-')) + QStringLiteral("  ---------  --------  ") + QString(100, QLatin1Char('-')) +
                            QStringLiteral("  "));
    // 40 + 9 + 8 + 100 and four gaps of two.
    EXPECT_EQ(lines[9].size(), 165);
    // The count is "    3" in a field of eight: with the gaps, six blanks stand before the digit
    // and five after it.
    EXPECT_TRUE(lines[9].startsWith(QStringLiteral("Dallas") + QString(34, QLatin1Char(' ')) +
                                    QStringLiteral("  Full Game      3     Dallas @ Miami (12/14/2026 7:30 PM)")));
    EXPECT_EQ(lines.mid(10, 2), QStringList({"", "Last 4 Line Moves"}));

    // Four moves of five: 1 beside 3, 2 beside 4, the team names in a field of the longer name.
    EXPECT_TRUE(lines[13].startsWith(QStringLiteral("1) Change Date: 12/13/2026 5:00:00 AM")));
    // Move 3 starts at the width of the left half, past the 37 characters of move 1's date part.
    EXPECT_EQ(lines[13].indexOf(QStringLiteral("3) Change Date: 12/13/2026 3:00:00 AM")), 60);
    // The away part is 28 characters long, so 32 blanks fill it to 60.
    EXPECT_EQ(lines[14], QStringLiteral("Dallas  ML: +150  O/U : 45.5") + QString(32, QLatin1Char(' ')) +
                             QStringLiteral("Dallas  ML: +150  O/U : 45.5"));
    // "Miami" takes six places like "Dallas", hence three blanks before "ML:"; the 26 characters
    // need 34 more to reach 60.
    EXPECT_EQ(lines[15], QStringLiteral("Miami   ML: -170  Line: -5") + QString(34, QLatin1Char(' ')) +
                             QStringLiteral("Miami   ML: -170  Line: -3"));
    EXPECT_TRUE(lines[16].isEmpty());
    // Move 4 of five: the oldest, "-1", is left out, and so is the "-9" of period 1.
    EXPECT_TRUE(lines[19].endsWith(QStringLiteral("Line: -2")));
    EXPECT_EQ(lines[21], QString(163, QLatin1Char('=')));

    // Three moves: the second pair is move 2 alone, padded to 60.
    const int three = int(lines.indexOf(QRegularExpression(QStringLiteral("^Over .*Chicago @ Green Bay.*"))));
    ASSERT_GT(three, 0);
    // Offsets from the block's row: 4 to 7 are the first pair with its empty line, 8 to 11 the
    // second. The 37 characters of move 2 are still padded by 23, though nothing stands beside
    // them.
    EXPECT_EQ(lines[three + 8], QStringLiteral("2) Change Date: 12/13/2026 2:00:00 AM") + QString(23, QLatin1Char(' ')));
    EXPECT_EQ(lines[three + 11], QString());
    EXPECT_EQ(lines[three + 12], QString(163, QLatin1Char('=')));

    // One move: its three lines and an empty one; none: the dashes, then the rule.
    const int one = int(lines.indexOf(QRegularExpression(QStringLiteral("^Denver .*1st Half.*"))));
    ASSERT_GT(one, 0);
    // The left half is padded even when it stands alone, hence trimmed(). "Utah" fills the six
    // places of "Denver".
    EXPECT_EQ(lines[one + 6].trimmed(), QStringLiteral("Utah    ML: -170  Line: -1.5"));
    EXPECT_EQ(lines.mid(one + 7, 2), QStringList({"", QString(163, QLatin1Char('='))}));
    const int none = int(lines.indexOf(QRegularExpression(QStringLiteral("^Boston .*"))));
    ASSERT_GT(none, 0);
    // Boston is the last block, so everything after its row up to the end of the file is compared,
    // the closing note included.
    EXPECT_EQ(lines.mid(none + 1), QStringList({"", "Last 4 Line Moves", "-----------------", QString(163, QLatin1Char('=')),
                                                "", "For Handicapping Purposes Only"}));
}

TEST_P(HotGameOutputTest, WorkbookBoxesOfTheLineMoves)
{
    auto report = control(QStringLiteral("EXCEL"), QString::number(m_ids.straight));
    report->SetCorbaltCode(QStringLiteral("kt")); // only "KT" closes with the note
    report->RunReport(2);
    // Stops here with the run's own message when the report failed, before the workbook is opened.
    ASSERT_EQ(report->ErrorListCount(), 0) << report->ErrorText(1).toStdString();
    const Corbalt::Testing::WorkbookReader sheet(report->FileName());
    ASSERT_TRUE(sheet.Error().isEmpty()) << sheet.Error().toStdString();
    const auto cell = [&sheet](const char *address) { return sheet.Cell(QString::fromLatin1(address)); };
    EXPECT_EQ(sheet.SheetName(), QStringLiteral("Hot Game Report"));
    EXPECT_TRUE(sheet.Merges().contains(QStringLiteral("A1:D1")));
    EXPECT_EQ(cell("A2").value, QStringLiteral("Game Dates: 12/14/2026 - 12/20/2026"));
    // Rows 1 to 4 stay in view and scrolling starts at row 5, where the first band stands.
    EXPECT_EQ(sheet.Attribute(QStringLiteral("pane.topLeftCell")), QStringLiteral("A5"));

    // The band, a block's heading row and its row; the box of four moves from row 9 to 16.
    EXPECT_EQ(cell("A5").value, QStringLiteral("Straight Wager"));
    EXPECT_EQ(cell("D6").value, QStringLiteral("Game"));
    EXPECT_FALSE(cell("D6").fillColour.isEmpty());
    // Band on row 5, headings on 6, values on 7, an empty row 8 and the box title on 9.
    EXPECT_EQ(cell("A7").value, QStringLiteral("Dallas"));
    EXPECT_EQ(cell("C7").value, QStringLiteral("3"));
    EXPECT_EQ(cell("D7").value, QStringLiteral("Dallas @ Miami (12/14/2026 7:30 PM)"));
    EXPECT_EQ(cell("A9").value, QStringLiteral("Last 4 Line Moves"));
    EXPECT_TRUE(cell("A9").borderTop);
    EXPECT_TRUE(cell("A10").value.startsWith(QStringLiteral("1) Change Date: ")));
    EXPECT_TRUE(cell("D10").value.startsWith(QStringLiteral("3) Change Date: ")));
    // Move 1 takes rows 10 to 12 and row 13 is empty, so move 2 starts on row 14.
    EXPECT_TRUE(cell("A14").value.startsWith(QStringLiteral("2) Change Date: ")));
    // The home part of move 4. Names are not padded in the workbook, so two blanks follow "Miami",
    // not three as in the text file.
    EXPECT_EQ(cell("D16").value, QStringLiteral("Miami  ML: -170  Line: -2"));
    EXPECT_TRUE(cell("A16").borderBottom);
    EXPECT_TRUE(cell("D12").borderRight);
    EXPECT_FALSE(cell("A16").fillColour.isEmpty());
    // The row after the box has no fill, so the box ends exactly on row 16.
    EXPECT_TRUE(cell("A17").fillColour.isEmpty());
    EXPECT_EQ(cell("A18").value, QStringLiteral("Hot Team")); // one empty row between blocks

    // Three moves: move 3 beside move 1; the box still ends on move 2's last row.
    EXPECT_EQ(cell("A21").value, QStringLiteral("Last 4 Line Moves"));
    EXPECT_TRUE(cell("D22").value.startsWith(QStringLiteral("3) Change Date: ")));
    EXPECT_TRUE(cell("A28").borderBottom);
    EXPECT_TRUE(cell("A29").fillColour.isEmpty());
    // One move: the title and its three rows.
    EXPECT_EQ(cell("A45").value, QStringLiteral("Last 4 Line Moves"));
    EXPECT_TRUE(cell("A48").borderBottom);
    EXPECT_TRUE(cell("A49").fillColour.isEmpty());
    // None: the box covers the title and the empty row above it.
    EXPECT_EQ(cell("A53").value, QStringLiteral("Last 4 Line Moves"));
    EXPECT_TRUE(cell("A52").borderBottom);
    EXPECT_FALSE(cell("A52").fillColour.isEmpty());
    // The counter ends on 53 and the closing note would go two rows lower, to A55.
    EXPECT_TRUE(sheet.Cell(QStringLiteral("A55")).value.isEmpty());
    for (const QString &address : sheet.Addresses())
        EXPECT_NE(sheet.Cell(address).value, QStringLiteral("For Handicapping Purposes Only"));
}

// The history of every game the rows name is read before the first block, in statements of
// several hundred games: games first and last of 600 rows both get theirs, each period its own.
TEST_P(HotGameOutputTest, LineMovesOfEveryGameOfTheRowsReadAtOnce)
{
    Platform::Recordset rows;
    // 600 different keys, more than one statement takes: two known games at the start, one at the
    // very end, and negative keys between them that stand for no game. The last one is found only
    // if the second read is made and added to the first.
    rows.Open(QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < 600) "
                             "SELECT CASE n WHEN 1 THEN CAST(? AS INTEGER) WHEN 2 THEN CAST(? AS INTEGER) "
                             "WHEN 600 THEN CAST(? AS INTEGER) ELSE -n END AS ScheduleID FROM N ORDER BY n"),
              db(), QVariantList{m_ids.fourMoves, m_ids.oneMove, m_ids.threeMoves});
    // Moved to row 2 on purpose: the book must still take in row 1, and the cursor must be on row
    // 2 afterwards.
    rows.MoveNext();
    CLinesOdds lines;
    lines.SetActiveConnection(db());
    const LineMoveBook book(lines, rows);
    EXPECT_EQ(rows.AbsolutePosition(), 2);

    const auto homeParts = [&book](int game, qint16 period, const QString &away, const QString &home) {
        QStringList parts;
        for (const LineMove &move : book.Moves(game, period, away, home, 0))
            parts << move.home;
        return parts;
    };
    // The four newest of five, newest first; "-1" is dropped.
    EXPECT_EQ(homeParts(m_ids.fourMoves, 0, "Dallas", "Miami"),
              QStringList({"Miami  ML: -170  Line: -5", "Miami  ML: -170  Line: -4", "Miami  ML: -170  Line: -3",
                           "Miami  ML: -170  Line: -2"}));
    // The same game under period 1 holds its own single move, so the limit of four counts per
    // period.
    EXPECT_EQ(homeParts(m_ids.fourMoves, 1, "Dallas", "Miami"), QStringList({"Miami  ML: -170  Line: -9"}));
    EXPECT_EQ(homeParts(m_ids.threeMoves, 0, "Chicago", "Green Bay"),
              QStringList({"Green Bay  ML: -170  Line: +3", "Green Bay  ML: -170  Line: +2",
                           "Green Bay  ML: -170  Line: +1"}));
    EXPECT_EQ(homeParts(m_ids.oneMove, 1, "Denver", "Utah").size(), 1);
    // The only move of this game belongs to period 1, so asking for the full game finds nothing.
    EXPECT_TRUE(homeParts(m_ids.oneMove, 0, "Denver", "Utah").isEmpty());
    EXPECT_TRUE(homeParts(m_ids.noMoves, 0, "Boston", "New York").isEmpty());

    // Each block of a game shows the same moves: the text file's Miami block as its Dallas block.
    auto report = control(QStringLiteral("TEXT"), QString::number(m_ids.straight));
    const QStringList text = runLines(*report);
    const auto movesUnder = [&text](const QString &side) {
        const int at = int(text.indexOf(QRegularExpression(QLatin1Char('^') + side + QStringLiteral(" .*Dallas @ Miami.*"))));
        // The moves begin four lines below the block's row, after an empty line, the title and the
        // dashes; eight lines hold both pairs with their empty lines.
        return at > 0 ? text.mid(at + 4, 8) : QStringList();
    };
    EXPECT_EQ(movesUnder(QStringLiteral("Miami")), movesUnder(QStringLiteral("Dallas")));
    // Two blocks that were not found would compare equal as empty lists; this line proves that
    // real moves were compared. 26 characters are the home part of move 1 without its padding.
    EXPECT_EQ(movesUnder(QStringLiteral("Miami")).value(2).left(26), QStringLiteral("Miami   ML: -170  Line: -5"));
}

TEST_P(HotGameOutputTest, HtmlAndBadListsAreTheRunsErrors)
{
    auto page = control(QStringLiteral("HTML"));
    // A refused format does not throw out of RunReport: it is kept in the control's error list,
    // whose texts count from 1, and no file is left behind.
    page->RunReport(2);
    ASSERT_EQ(page->ErrorListCount(), 1);
    EXPECT_EQ(page->ErrorText(1), QStringLiteral("Output format not supported."));
    EXPECT_FALSE(QFile::exists(page->FileName()));

    // The bad list stops the run while its parameters are being set, so the error is the one for
    // parameters and again no file exists.
    auto bad = control(QStringLiteral("TEXT"), QStringLiteral("1;DROP TABLE Wager"));
    bad->RunReport(2);
    ASSERT_EQ(bad->ErrorListCount(), 1);
    EXPECT_EQ(bad->ErrorText(1), QStringLiteral("Could not set parameters."));
    EXPECT_FALSE(QFile::exists(bad->FileName()));
}

// Makes every TEST_P above run once for each database back-end; without it they would not run at
// all.
CORBALT_INSTANTIATE_BACKENDS(HotGameOutputTest);

} // namespace
} // namespace Corbalt::Reports::HotGame
