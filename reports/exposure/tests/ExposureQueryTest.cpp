#include "reports/exposure/ExposureReport.h"
#include "reports/exposure/tests/ExposureBook.h"
#include "reports/tests/ReportTestSupport.h"

#include "platform/recordset/Recordset.h"

namespace Corbalt::Reports::Exposure {
namespace {

class ExposureQueryTest : public Corbalt::Testing::BackendTest
{
protected:
    QList<QStringList> rows(int player, int season, const QDate &start, const QDate &end, const QStringList &columns)
    {
        ProcedureCall call(QString::fromLatin1(kProcedureName));
        call.Append(QStringLiteral("PlayerID"), player);
        call.Append(QStringLiteral("SeasonID"), season);
        call.Append(QStringLiteral("StartGameDate"), start);
        call.Append(QStringLiteral("EndGameDate"), end);
        Platform::Recordset result = spExposureRpt(db(), call);
        return Reports::Testing::TextRows(result, columns);
    }
};

// The same rows on both back-ends: pending straight wagers only, summed per side, a season's
// games together and a game period's sides adjacent; both ends of the range are in.
TEST_P(ExposureQueryTest, PendingStraightSidesOfEachGameAndPeriod)
{
    const TestBook::ExposureBook ids = TestBook::MakeExposureBook(book());
    const QStringList columns = {"Season", "ScheduleID", "Period", "AwayTeam", "HomeTeam", "Postponed", "AllowTies",
                                 "MoneyLinePick", "MoneyLineAway", "MoneyLineTie", "LinePick", "Line",
                                 "OverUnderPick", "OverUnder", "TotalPayout", "PickCount"};
    const auto id = [](int key) { return QString::number(key); };
    const QList<QStringList> expected = {
        {"2026 MLS Soccer", id(ids.tie), "0", "Seattle", "Portland", "0", "1", "TIE", "+210", "+230", "", "-3.5", "", "45.5",
         "330", "1"},
        {"2026 NFL Football", id(ids.dallas), "0", "Dallas", "Miami", "0", "0", "Dallas", "+150", "", "", "-3.5", "", "45.5",
         "1250.5", "2"},
        {"2026 NFL Football", id(ids.dallas), "0", "Dallas", "Miami", "0", "0", "", "+150", "", "Miami", "-3.5", "", "45.5",
         "190.91", "1"},
        {"2026 NFL Football", id(ids.dallas), "1", "Dallas", "Miami", "0", "0", "", "+150", "", "", "-2", "Under", "21.5",
         "95.45", "1"},
        {"2026 NFL Football", id(ids.postponed), "0", "Denver", "Las Vegas", "1", "0", "Las Vegas", "+150", "", "", "-3.5",
         "", "45.5", "158.82", "1"},
        {"2026 NFL Football", id(ids.lastDay), "0", "Chicago", "Green Bay", "0", "0", "", "+150", "", "Chicago", "PK", "",
         "45.5", "200", "1"},
    };
    EXPECT_EQ(rows(0, 0, QDate(2026, 12, 14), QDate(2026, 12, 20), columns), expected);

    // One player; one season; a one-day range at either end.
    EXPECT_EQ(rows(ids.ann, 0, QDate(1900, 1, 1), QDate(2100, 12, 31), {"ScheduleID", "TotalPayout"}),
              QList<QStringList>({{id(ids.dallas), "250"}, {id(ids.dallas), "190.91"}, {id(ids.postponed), "158.82"},
                                  {id(ids.nextDay), "158.82"}}));
    EXPECT_EQ(rows(0, ids.soccer, QDate(1900, 1, 1), QDate(2100, 12, 31), {"ScheduleID"}),
              QList<QStringList>({{id(ids.tie)}}));
    EXPECT_EQ(rows(0, 0, QDate(2026, 12, 21), QDate(2026, 12, 21), {"ScheduleID"}), QList<QStringList>({{id(ids.nextDay)}}));
    EXPECT_TRUE(rows(0, 0, QDate(2026, 12, 22), QDate(2026, 12, 31), {"ScheduleID"}).isEmpty());
}

CORBALT_INSTANTIATE_BACKENDS(ExposureQueryTest);

} // namespace
} // namespace Corbalt::Reports::Exposure
