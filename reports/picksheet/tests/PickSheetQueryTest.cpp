#include "reports/picksheet/PickSheetReport.h"
#include "reports/picksheet/tests/PickSheetBook.h"
#include "reports/tests/ReportTestSupport.h"

#include "platform/recordset/Recordset.h"

namespace Corbalt::Reports::PickSheet {
namespace {

class PickSheetQueryTest : public Corbalt::Testing::BackendTest
{
protected:
    // The procedure's rows, by the columns asked, each as text.
    QList<QStringList> rows(const QVariant &season, const QDate &start, const QDate &end, const QStringList &columns)
    {
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        call.Append(QStringLiteral("SeasonID"), season);
        call.Append(QStringLiteral("StartGameDate"), start);
        call.Append(QStringLiteral("EndGameDate"), end);
        Platform::Recordset result = spPickSheet(db(), call);
        return Reports::Testing::TextRows(result, columns);
    }
};

TEST_P(PickSheetQueryTest, GamesOfTheDatesSeasonBySeasonWithTheirPeriodLines)
{
    const TestBook::PickSheetBook ids = TestBook::MakePickSheetBook(book());
    const QStringList columns = {"Season", "BetStyle", "AllowTies", "ScheduleID", "GameTime", "RotAway", "AwayTeam", "HomeTeam",
                                 "Line_Full", "Line_1st", "Line_2nd", "MoneyLineTie_Full", "Inactive_Full"};
    const auto id = [](int key) { return QString::number(key); };
    const QString spread = QStringLiteral("Point Spread & Money Line");
    // The last day is in whatever its time; the day after is not. A game with two full-game
    // lines comes in two adjacent rows; a game without lines still comes.
    const QList<QStringList> expected = {
        {"2026 MLS Soccer", "Money Line", "1", id(ids.tie), "7:00 PM", QString::number(100 + 2 * ids.tie), "Seattle", "Portland",
         "-3.5", "-0.5", "", "+230", "0"},
        {"2026 NFL Football", spread, "0", id(ids.eastern), "7:30 PM ET", QString::number(100 + 2 * ids.eastern), "Dallas",
         "Miami", "-3.5", "-2", "+1.5", "", "0"},
        {"2026 NFL Football", spread, "0", id(ids.twoRows), "1:00 PM", "9999", "Chicago", "Green Bay", "-7", "", "", "", "0"},
        {"2026 NFL Football", spread, "0", id(ids.inactive), "4:05 PM", QString::number(100 + 2 * ids.inactive), "Denver",
         "Las Vegas", "-3.5", "", "", "", "1"},
        {"2026 NFL Football", spread, "0", id(ids.noLines), "TBA", "", "Boston", "New York", "", "", "", "", "0"},
        {"2026 NFL Football", spread, "0", id(ids.lastDay), "11:00 PM", QString::number(100 + 2 * ids.lastDay), "Texas A&M",
         "<~HomeTeam>", "PK", "", "", "", "0"},
        // A futures proposition's odds are its own, on the schedule.
        {"2027 NCAA Football", "Future", "0", id(ids.proposition), "", "", "Kansas State", "", "5/2", "", "", "", "0"},
    };
    EXPECT_EQ(rows(Variant::Null(), QDate(2026, 12, 14), QDate(2026, 12, 20), columns), expected);

    // One season alone; a range of one day.
    const QList<QStringList> soccer = rows(ids.soccer, QDate(1900, 1, 1), QDate(2100, 12, 31), {"AwayTeam"});
    EXPECT_EQ(soccer, QList<QStringList>({{"Seattle"}}));
    EXPECT_EQ(rows(Variant::Null(), QDate(2026, 12, 21), QDate(2026, 12, 21), {"ScheduleID"}),
              QList<QStringList>({{id(ids.nextDay)}}));
    EXPECT_TRUE(rows(ids.nfl, QDate(2026, 12, 22), QDate(2026, 12, 31), {"ScheduleID"}).isEmpty());
}

CORBALT_INSTANTIATE_BACKENDS(PickSheetQueryTest);

} // namespace
} // namespace Corbalt::Reports::PickSheet
