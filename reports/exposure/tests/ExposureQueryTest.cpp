#include "reports/exposure/ExposureReport.h"
#include "reports/exposure/tests/ExposureBook.h"
#include "reports/tests/ReportTestSupport.h"

#include "platform/recordset/Recordset.h"

#include <functional>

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

// The same rows on both back-ends: pending straight wagers only, each side at what it would pay
// (its stakes and their wins at the picks' prices, as worked out beside the book), a season's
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
         "45.5", "210", "1"},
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

// A side's figure prices each wager as grading would if it won: a bought half point at its bought
// vig, an even money line, a half cent to the even cent; a side of two wagers adds both.
TEST_P(ExposureQueryTest, EachWagerAtThePriceItsPickStored)
{
    using namespace Corbalt::Testing;
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2026).Add();
    struct Row
    {
        const char *name;
        std::function<void(SmallBook::WagerRow)> wager;
        const char *figure;
    };
    const Row cases[] = {
        // -110 and half a point at -110 a half point: -120; 120 wins 100.
        {"bought half point", [](SmallBook::WagerRow w) { w.Amount("120").Spread(Side::Away).BoughtPoints(0.5, "-110").Add(); },
         "220"},
        {"even money line", [](SmallBook::WagerRow w) { w.Amount("75").MoneyLine(Side::Home, "EVEN").Add(); }, "150"},
        // 0.11 at +150 wins 0.165: 0.16 to the even cent.
        {"cents", [](SmallBook::WagerRow w) { w.Amount("0.11").MoneyLine(Side::Away, "+150").Add(); }, "0.27"},
        {"two wagers on the over",
         [](SmallBook::WagerRow w) {
             SmallBook::WagerRow second = w;
             w.Amount("110").Total(TotalSide::Over).Add();
             second.Amount("55").Total(TotalSide::Over).Add();
         },
         "315"},
    };
    for (const Row &row : cases) {
        SCOPED_TRACE(row.name);
        const int game = book().Game().Season(season).On(QDate(2026, 12, 16)).Add();
        book().Line().Game(game).Add();
        row.wager(book().Wager().Pick(game));
        QList<QStringList> found;
        for (const QStringList &side : rows(0, season, QDate(2026, 12, 16), QDate(2026, 12, 16), {"ScheduleID", "TotalPayout"}))
            if (side.first() == QString::number(game))
                found << side;
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.first().last(), QString::fromLatin1(row.figure));
    }
}

// Wagers alike but for one value the pricing reads are each priced for themselves, however many
// of them the book holds.
TEST_P(ExposureQueryTest, WagersThatDifferInOnePricedValueEachWinTheirOwn)
{
    using namespace Corbalt::Testing;
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2026).Add();
    struct Row
    {
        const char *stake, *price, *figure;
        int wagers;
    };
    // 100 at +150 wins 150; at +120, 120; 110 at +150, 165; three of the first, 750.
    const Row cases[] = {{"100", "+150", "250", 1}, {"100", "+120", "220", 1}, {"110", "+150", "275", 1},
                         {"100", "+150", "750", 3}};
    QList<QStringList> expected;
    for (const Row &row : cases) {
        const int game = book().Game().Season(season).On(QDate(2026, 12, 16)).Add();
        book().Line().Game(game).Add();
        for (int i = 0; i < row.wagers; ++i)
            book().Wager().Amount(QString::fromLatin1(row.stake)).Pick(game).MoneyLine(Side::Away, QString::fromLatin1(row.price)).Add();
        expected << QStringList{QString::number(game), QString::fromLatin1(row.figure), QString::number(row.wagers)};
    }
    EXPECT_EQ(rows(0, season, QDate(2026, 12, 16), QDate(2026, 12, 16), {"ScheduleID", "TotalPayout", "PickCount"}),
              expected);
}

CORBALT_INSTANTIATE_BACKENDS(ExposureQueryTest);

} // namespace
} // namespace Corbalt::Reports::Exposure
