// One day's games come in one order on the board and in every report that lists them: by the
// time of day, a game without a time first and a time that cannot be read last.

#include "reports/exposure/ExposureReport.h"
#include "reports/picksheet/PickSheetReport.h"
#include "reports/tests/ReportTestSupport.h"
#include "reports/wagerticket/WagerTicketQuery.h"

#include "business/games/CLinesOdds.h"
#include "reports/AllReports.h"

namespace Corbalt::Reports {
namespace {

using namespace Corbalt::Testing;

class GameOrderTest : public Reports::Testing::ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        RegisterAllReports();
    }
    void TearDown() override
    {
        // Each kind keeps the connection of its last control: let go of the test's book.
        for (const QString &kind : {QString::fromLatin1(Exposure::kClassIdentifier),
                                    QString::fromLatin1(PickSheet::kClassIdentifier), WagerTicket::kWagerTicketIdentifier})
            ReportRegistry::Instance().Create(kind)->SetActiveConnection(Platform::Connection());
        ReportTest::TearDown();
    }

    // The away teams in the order the report's text file first names them.
    QStringList order(ReportControl &report) const
    {
        QStringList seen;
        for (const QString &line : runLines(report))
            for (const QString &team : m_teams)
                if (line.contains(team) && !seen.contains(team))
                    seen << team;
        return seen;
    }

    QStringList m_teams;

private:
    QStringList runLines(ReportControl &report) const
    {
        report.RunReport(2);
        EXPECT_EQ(report.ErrorListCount(), 0) << report.ErrorText(1).toStdString();
        return Reports::Testing::FileLines(report.FileName());
    }
};

TEST_P(GameOrderTest, ADaysGamesByTimeOfDayOnTheBoardAndInEveryReport)
{
    const int season = book().Season().Sport(SmallBookKeys::kNFL).Year(2026).Add();
    const QDate day(2026, 12, 14);
    // Saved in this order, which is neither the time of day nor the order of the texts (nor of
    // Nulls, which the back-ends put at opposite ends).
    const struct
    {
        const char *time;
        const char *away;
    } games[] = {{"9:00 PM", "Nightfall"}, {"10:00 AM", "Midmorning"}, {"", "Untimed"}, {"(TBA)", "Unreadable"},
                 {"9:30 AM", "Sunrise"}};
    const int player = book().Player().Alias(QStringLiteral("Ann")).Add();
    auto parlay = book().Wager().Player(player).Bet(book().CustomBet().Parlay(5).Add());
    QHash<int, QString> teamOf;
    for (const auto &g : games) {
        const QString away = QLatin1String(g.away);
        const int id = book().Game().Season(season).Teams(away, away + QStringLiteral(" Hosts")).On(day)
                           .At(QLatin1String(g.time)).Add();
        book().Line().Game(id).Add();
        book().Wager().Player(player).Pick(id).MoneyLine(Side::Away).Add();
        parlay.Pick(id).Spread(Side::Home);
        teamOf.insert(id, away);
        m_teams << away;
    }
    const int ticket = parlay.Add();
    const QStringList expected = {"Untimed", "Sunrise", "Midmorning", "Nightfall", "Unreadable"};

    CLinesOdds board;
    board.SetActiveConnection(db());
    ASSERT_TRUE(board.GetLinesOdds(season, QStringLiteral("12/14/2026"), false, QDateTime(), 0, false, false, 0, 0, false));
    QStringList onBoard;
    for (Platform::Recordset &rows = board.rstData(); !rows.IsEOF(); rows.MoveNext())
        onBoard << teamOf.value(rows.Value(QStringLiteral("ScheduleID")).toInt());
    EXPECT_EQ(onBoard, expected);

    const QString range = QStringLiteral("12/14/2026,12/14/2026");
    auto exposure = newControl(QString::fromLatin1(Exposure::kClassIdentifier), QStringLiteral("Exposure Report"),
                               QStringLiteral("TEXT"));
    exposure->SetParameter(2, range);
    EXPECT_EQ(order(*exposure), expected) << "exposure report";

    auto pickSheet = newControl(QString::fromLatin1(PickSheet::kClassIdentifier), QStringLiteral("Pick Sheet"),
                                QStringLiteral("TEXT"));
    pickSheet->SetParameter(0, season);
    pickSheet->SetParameter(1, range);
    EXPECT_EQ(order(*pickSheet), expected) << "pick sheet";

    // The parlay's ticket, one pick a game; under "Season" too, whose rows run by season.
    for (const char *grouping : {"Player", "Season"}) {
        auto tickets = newControl(WagerTicket::kWagerTicketIdentifier, QStringLiteral("Wager Tickets"), QStringLiteral("TEXT"));
        tickets->SetParameter(0, QLatin1String(grouping));
        tickets->SetParameter(7, QString::number(ticket));
        EXPECT_EQ(order(*tickets), expected) << "wager tickets by " << grouping;
    }
}

CORBALT_INSTANTIATE_BACKENDS(GameOrderTest);

} // namespace
} // namespace Corbalt::Reports
