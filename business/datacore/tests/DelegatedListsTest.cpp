/*
 * Checks the lists that CCorbalt::GetData hands on to other classes, against real rows in each
 * back-end. The tests insert sports, teams, seasons, games and custom bets, ask for a list, and
 * compare the box's texts and item data with the keys the inserts returned. They also pin down
 * which lists add to the box and which replace what it held.
 */
#include "business/datacore/CCorbalt.h"
#include "business/reference/CSeason.h"
#include "business/reference/tests/ReferenceFixture.h"
#include "testing/ListBoxRecorder.h"

using namespace Corbalt;

namespace {

class DelegatedListsTest : public Testing::ReferenceTest
{
protected:
    // The base set-up must come first, as it provides db(). After a skip or a fatal failure there
    // may be no connection to hand over, so the step is left out.
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            corbalt.SetActiveConnection(db());
    }

    CCorbalt corbalt;
};

} // namespace

TEST_P(DelegatedListsTest, TeamsAndSeasonsAreAddedToWhatTheBoxHolds)
{
    const int darts = sport(QStringLiteral("Darts"));
    // The trailing blank is stored on purpose: the list must show "Bulls" without it.
    const int bulls = team(darts, QStringLiteral("Bulls "));
    const int arrows = team(darts, QStringLiteral("Arrows"));
    Testing::ListBoxRecorder box;
    corbalt.GetData(Team, &box, darts);
    // The second call doubles the box to four items, but its recordset holds just the two rows it
    // read.
    Platform::Recordset rst = corbalt.GetData(Team, &box, darts);
    EXPECT_EQ(box.items, (QStringList{"Arrows", "Bulls", "Arrows", "Bulls"}));
    EXPECT_EQ(box.data, (QList<qint32>{arrows, bulls, arrows, bulls}));
    EXPECT_EQ(rst.RecordCount(), 2);

    // 2009 is inserted before 2008, so the expected order can't come from the order of insertion.
    const int later = season(darts, 2009);
    const int earlier = season(darts, 2008);
    Testing::ListBoxRecorder seasons;
    seasons.AddItem(QStringLiteral("kept"));
    EXPECT_EQ(corbalt.GetData(Seasons, &seasons).RecordCount(), 2);
    EXPECT_EQ(seasons.items, (QStringList{"kept", "2008 Darts", "2009 Darts"}));
    // Skips the item data of "kept", which the test added without any.
    EXPECT_EQ(seasons.data.mid(1), (QList<qint32>{earlier, later}));
}

TEST_P(DelegatedListsTest, GameDatesShowAsMonthDayAndYearWithoutItemData)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int a = team(darts, QStringLiteral("Arrows"));
    const int b = team(darts, QStringLiteral("Bulls"));
    const int id = season(darts, 2008);
    // Inserted latest first, so the list has to sort by date to pass.
    for (const QDate &date : {QDate(2008, 10, 12), QDate(2008, 9, 7)})
        key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, WeekID) "
                           "VALUES (?, ?, ?, ?, 3) RETURNING ScheduleID"),
            {id, a, b, date});
    Testing::ListBoxRecorder box;
    // Unlike teams and seasons, game dates clear the box, so this item must vanish.
    box.AddItem(QStringLiteral("stale"));
    corbalt.GetData(GameDates, &box, id);
    EXPECT_EQ(box.items, (QStringList{"September 07, 2008", "October 12, 2008"}));
    EXPECT_EQ(box.data, (QList<qint32>{0, 0}));

    // A season by weeks lists its weeks' names as they are.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Season SET Weeks = 1 WHERE SeasonID = ?"), QVariantList{id});
    corbalt.GetData(GameDates, &box, id);
    EXPECT_EQ(box.items, QStringList{QStringLiteral("Week 3")});
}

TEST_P(DelegatedListsTest, CustomBetsOfASeasonFillTheBox)
{
    const int straight = key(QStringLiteral("INSERT INTO CustomBet (BetTypeID, Teams, Description) "
                                            "VALUES (1, 1, 'Straight Wager') RETURNING CustomBetID"));
    key(QStringLiteral("INSERT INTO CustomBet (BetTypeID, Teams, Description, Inactive) "
                       "VALUES (1, 1, 'Old Straight', 1) RETURNING CustomBetID"));
    Testing::ListBoxRecorder box;
    corbalt.GetData(WagerCustomBet, &box, CSeason::kMultipleStraightWagers, true);
    EXPECT_EQ(box.items, QStringList{QStringLiteral("Straight Wager")});
    EXPECT_EQ(box.data, QList<qint32>{straight});
    // The same box is used again and ends with two items, not three: this list replaces the
    // earlier content. With the flag off, the inactive bet appears as well.
    corbalt.GetData(WagerCustomBet, &box, CSeason::kMultipleStraightWagers, false);
    EXPECT_EQ(box.items.size(), 2);
}

// Runs the TEST_P cases above once for each back-end; without an instantiation they would not run.
CORBALT_INSTANTIATE_BACKENDS(DelegatedListsTest);
