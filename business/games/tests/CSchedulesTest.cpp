/*
 * Runs CSchedules::GetGameDates on the database back-ends and compares the first column of the
 * recordset it leaves behind. The fixture inserts bare Schedule rows by SQL, then reads them back
 * through one shared schedules object, so its connection is set before any query. One test covers
 * a single season listed by date or by week, the other the season-box entry that spans the active
 * seasons.
 */
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "testing/ReferenceFixture.h"

#include "common/Conversion.h"

using namespace Corbalt;

namespace {

class SchedulesTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so without
        // this check the inserts below would run on a set-up that did not complete.
        if (IsSkipped() || HasFatalFailure())
            return;
        schedules.SetActiveConnection(db());
        darts = sport(QStringLiteral("Darts"));
        away = team(darts, QStringLiteral("Arrows"));
        home = team(darts, QStringLiteral("Bulls"));
    }
    void gameOn(int seasonID, const QDate &date, int week = 0)
    {
        // A week of 0 is stored as NULL, for a game that belongs to no week.
        key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, WeekID) "
                           "VALUES (?, ?, ?, ?, ?) RETURNING ScheduleID"),
            {seasonID, away, home, date, week == 0 ? Variant::Null() : QVariant(week)});
    }
    QStringList firstColumn()
    {
        QStringList values;
        Platform::Recordset &rst = schedules.rstData();
        // MoveFirst rewinds, so the same recordset can be listed more than once.
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            const QVariant value = rst.Field(0).Value();
            values << (Conv::IsDate(value) ? Conv::DateValue(value).toString(Qt::ISODate) : value.toString());
        }
        return values;
    }

    CSchedules schedules;
    int darts = 0, away = 0, home = 0;
};

} // namespace

TEST_P(SchedulesTest, TheGameDatesOfASeasonOrItsWeeks)
{
    const int byDates = season(darts, 2008);
    gameOn(byDates, QDate(2008, 9, 14));
    // Out of order and doubled on purpose: three rows must give two dates, ascending.
    gameOn(byDates, QDate(2008, 9, 7));
    gameOn(byDates, QDate(2008, 9, 7));
    ASSERT_TRUE(schedules.GetGameDates(byDates));
    EXPECT_EQ(firstColumn(), (QStringList{"2008-09-07", "2008-09-14"}));

    // Weeks come in their order, not by name: "Week 10" after "Week 2".
    const int byWeeks = season(darts, 2009);
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Season SET Weeks = 1 WHERE SeasonID = ?"), QVariantList{byWeeks});
    gameOn(byWeeks, QDate(2009, 11, 15), 10);
    gameOn(byWeeks, QDate(2009, 9, 14), 2);
    gameOn(byWeeks, QDate(2009, 9, 13), 2);
    ASSERT_TRUE(schedules.GetGameDates(byWeeks));
    EXPECT_EQ(firstColumn(), (QStringList{"Week 2", "Week 10"}));

    // Season 0 is refused and leaves the previous recordset in place, hence the same list.
    EXPECT_FALSE(schedules.GetGameDates(0));
    EXPECT_EQ(firstColumn(), (QStringList{"Week 2", "Week 10"}));
}

TEST_P(SchedulesTest, AnExtraEntryOfTheSeasonBoxTakesTheDatesOfEveryActiveSeason)
{
    const int one = season(darts, 2008);
    const int two = season(darts, 2009);
    const int idle = season(darts, 2010);
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Season SET Active = 0 WHERE SeasonID = ?"), QVariantList{idle});
    gameOn(two, QDate(2009, 1, 3));
    gameOn(one, QDate(2008, 12, 28));
    // Both active seasons play on this date, which must be listed once.
    gameOn(two, QDate(2008, 12, 28));
    gameOn(idle, QDate(2008, 12, 30));
    ASSERT_TRUE(schedules.GetGameDates(CSeason::kTodaysGames));
    EXPECT_EQ(firstColumn(), (QStringList{"2008-12-28", "2009-01-03"}));
}

CORBALT_INSTANTIATE_BACKENDS(SchedulesTest);
