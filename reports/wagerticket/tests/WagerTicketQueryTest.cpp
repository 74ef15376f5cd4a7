/*
 * Checks the query behind the wager ticket report and the headings and column formats of its
 * workbook. Each database test fills a small book, and rows() builds the SQL for a grouping and
 * opens it as a recordset. The first test looks at the fields and the order of the rows. The
 * second passes the recordset through WriteTicketHeadings and FormatTicketColumns, saves the sheet
 * and reads the workbook back.
 */
#include "reports/wagerticket/WagerTicketQuery.h"

#include "common/Variant.h"
#include "platform/recordset/Recordset.h"
#include "platform/sheet/WorkbookWriter.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/WorkbookReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace Corbalt::Reports::WagerTicket {
namespace {

using namespace Corbalt::Testing;

// Parameter 0 selects the grouping. The control comes back holding the connection, which both
// users replace with an empty one after building the SQL.
std::unique_ptr<ReportControl> ticketControl(const Platform::Connection &db, const QString &grouping)
{
    auto control = std::make_unique<GenericReportControl>(
        ReportKindInfo{QStringLiteral("QZXBTicketTestRpt.XBTicketTestRpt"), 8, {}}, ReportVariant{});
    control->SetActiveConnection(db);
    control->SetParameter(0, grouping);
    return control;
}

class WagerTicketQueryTest : public BackendTest
{
protected:
    // The wager ids go in as parameter 7. The field checks leave them out, since they look at
    // columns and not at rows.
    Platform::Recordset rows(const QString &grouping, const QString &wagers = QString())
    {
        auto control = ticketControl(db(), grouping);
        control->SetParameter(7, wagers);
        const ReportQuery query = BuildWagerTicketSQL(*control);
        control->SetActiveConnection(Platform::Connection());
        Platform::Recordset result;
        result.Open(query.sql, db(), query.parameters, query.kinds);
        return result;
    }
};

TEST_P(WagerTicketQueryTest, ARowPerPickInGameOrder)
{
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2010).Add();
    const auto game = [&](const QDate &day, const char *time) {
        const int id = book().Game().Season(season).On(day).At(QLatin1String(time)).Add();
        book().Line().Game(id).Add();
        return id;
    };
    const int late = game(QDate(2026, 12, 14), "04:05 PM");
    const int early = game(QDate(2026, 12, 14), "01:00 PM");
    // This game has the latest time of day but the earliest date, so it comes first only if the
    // date counts before the time. The picks are added as late, before, early, an order that
    // differs from the expected one.
    const int before = game(QDate(2026, 12, 13), "08:20 PM");
    const int parlay = book().CustomBet().Parlay(3).Add();
    const int wager = book().Wager().Bet(parlay).Pick(late).Spread(Side::Away).Pick(before).MoneyLine(Side::Home)
                          .Pick(early).Total(TotalSide::Over).Add();
    const int tie = book().Wager().Pick(early).Tie(QStringLiteral("+220")).Add();

    // Player has one field more than the other groupings, so a position must be worked out per
    // grouping. Fields count from 0: the last of 51 is field 50.
    const std::pair<const char *, int> counts[] = {{"Player", 51}, {"Wager Result", 50}, {"Bet Type", 50}, {"Season", 50}};
    for (const auto &[grouping, count] : counts) {
        Platform::Recordset detail = rows(QLatin1String(grouping));
        EXPECT_EQ(detail.FieldCount(), count) << grouping;
        EXPECT_EQ(detail.Field(FirstShownField(QLatin1String(grouping))).Name(), QStringLiteral("Wager ID")) << grouping;
        EXPECT_EQ(detail.Field(count - 1).Name(), QStringLiteral("Player P/L")) << grouping;
    }
    Platform::Recordset player = rows(QStringLiteral("Player"), QString::number(wager));
    EXPECT_EQ(player.Field(4).Name(), QStringLiteral("Overpayment"));
    QStringList seen;
    for (; !player.IsEOF(); player.MoveNext())
        seen << Variant::Text(player.Value(QStringLiteral("Game Date"))) + QLatin1Char(' ')
                + Variant::Text(player.Value(QStringLiteral("Game Time")));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("12/13/2026 08:20 PM"), QStringLiteral("12/14/2026 01:00 PM"),
                                 QStringLiteral("12/14/2026 04:05 PM")}));

    Platform::Recordset tied = rows(QStringLiteral("Season"), QString::number(tie));
    // An assertion that stops the test, because the checks below read values from this row.
    ASSERT_EQ(tied.RecordCount(), 1);
    EXPECT_EQ(Variant::Text(tied.Value(QStringLiteral("Money Line Picked Team"))), QStringLiteral("Tie"));
    // The wager was never graded, so its balance is a text and not an amount. Code that reads this
    // column must not expect a number.
    EXPECT_EQ(Variant::Text(tied.Value(QStringLiteral("Balance Due"))), QStringLiteral("N/A"));
    EXPECT_EQ(Variant::Text(tied.Value(QStringLiteral("Period"))), QStringLiteral("0"));

    auto unknown = ticketControl(db(), QStringLiteral("None (Raw Data)"));
    // A grouping the builder doesn't know gives an empty SQL text and no exception, so a caller
    // has to test for that before opening a recordset.
    EXPECT_TRUE(BuildWagerTicketSQL(*unknown).sql.isEmpty());
    unknown->SetActiveConnection(Platform::Connection());
}

TEST_P(WagerTicketQueryTest, SheetHeadingsAndFormats)
{
    book().Wager().Pick([&] {
        const int id = book().Game().Add();
        book().Line().Game(id).Add();
        return id;
    }()).Spread(Side::Away).Add();
    Platform::Recordset detail = rows(QStringLiteral("Player"));
    const qint16 first = FirstShownField(QStringLiteral("Player"));
    // Fields before first are not shown, so the number left is also the last sheet column, counted
    // from 1. The test expects L, the 12th.
    const qint16 last = qint16(detail.FieldCount() - first);
    ReportSheet sheet(SheetConstants{QStringLiteral("Courier New"), 9, 2, false, 9});
    qint32 row = 1;
    WriteTicketHeadings(sheet, row, QStringLiteral("Wager Tickets Report - By Player"), detail, first,
                        QString(), last);
    // The headings end on row 5 and leave the row at 6, where the data starts. The formatting
    // below takes that 6, and the frozen pane has to begin there too.
    EXPECT_EQ(row, 6);
    FormatTicketColumns(sheet, detail, 6, first, last);
    QTemporaryDir dir;
    Sheet::SaveWorkbook(sheet, dir.filePath(QStringLiteral("t.xlsx")));
    const WorkbookReader book(dir.filePath(QStringLiteral("t.xlsx")));
    QStringList headings;
    // Column 1 gives A5 and column 13 gives M5, one past the last heading, to show that nothing
    // follows Player P/L. The sixth field has no heading but keeps its column.
    for (int column = 1; column <= 13; ++column)
        headings << book.Cell(QStringLiteral("%1%2").arg(QChar('A' + column - 1)).arg(5)).value;
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Wager ID"), QStringLiteral("Wager Result"), QStringLiteral("Bet Type"),
                                     QStringLiteral("Wager Date"), QStringLiteral("Season"), QString(),
                                     QStringLiteral("Wager Amt"), QStringLiteral("Payout Amt"), QStringLiteral("Total Payout"),
                                     QStringLiteral("Amt Paid"), QStringLiteral("Balance Due"), QStringLiteral("Player P/L"),
                                     QString()}));
    EXPECT_TRUE(book.Merges().contains(QStringLiteral("A1:L1")));
    EXPECT_EQ(book.Cell(QStringLiteral("A2")).value, QString());
    EXPECT_EQ(book.Cell(QStringLiteral("G5")).alignment, QStringLiteral("right"));
    EXPECT_NEAR(book.ColumnWidths().value(4), 20, 1); // "Wager Date"
    EXPECT_EQ(book.Attribute(QStringLiteral("pane.topLeftCell")), QStringLiteral("A6"));
}

CORBALT_INSTANTIATE_BACKENDS(WagerTicketQueryTest);

} // namespace
} // namespace Corbalt::Reports::WagerTicket
