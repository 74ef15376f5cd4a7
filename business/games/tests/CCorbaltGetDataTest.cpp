/*
 * Fills a recording list box through CCorbalt::GetData on a test database and compares the items,
 * their data and the returned recordset. The kind picks the list, and the id names its parent or
 * narrows it to one row. The first fixture inserts the teams, seasons, games and bets its lists
 * need. The second reads rows the database already holds, after one change to a unit and one added
 * sport. Some lists append to the box and others replace its content, so boxes start with a marker
 * entry where that matters.
 */
#include "business/datacore/CCorbalt.h"
#include "business/reference/CSeason.h"
#include "testing/ReferenceFixture.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/ListBoxRecorder.h"

using namespace Corbalt;

namespace {

// GoogleTest builds a new fixture object for each test, so the connection set on corbalt does not
// carry over to the next one.
class DelegatedListsTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so this body still
        // runs. The check keeps it from asking for a connection that may not be there.
        if (!IsSkipped() && !HasFatalFailure())
            corbalt.SetActiveConnection(db());
    }

    CCorbalt corbalt;
};

} // namespace

// These two lists append: a second read into the same box doubles the items, while the returned
// recordset counts its own rows.
TEST_P(DelegatedListsTest, TeamsAndSeasonsAreAddedToWhatTheBoxHolds)
{
    const int darts = sport(QStringLiteral("Darts"));
    // The trailing blank is expected to be gone in the box. Bulls also goes in before Arrows, so
    // the expected order cannot come from the keys.
    const int bulls = team(darts, QStringLiteral("Bulls "));
    const int arrows = team(darts, QStringLiteral("Arrows"));
    Testing::ListBoxRecorder box;
    corbalt.GetData(Team, &box, darts);
    Platform::Recordset rst = corbalt.GetData(Team, &box, darts);
    EXPECT_EQ(box.items, (QStringList{"Arrows", "Bulls", "Arrows", "Bulls"}));
    EXPECT_EQ(box.data, (QList<qint32>{arrows, bulls, arrows, bulls}));
    EXPECT_EQ(rst.RecordCount(), 2);

    // The later year gets the lower key, so listing 2008 first shows an order by year and not by
    // insertion.
    const int later = season(darts, 2009);
    const int earlier = season(darts, 2008);
    Testing::ListBoxRecorder seasons;
    seasons.AddItem(QStringLiteral("kept"));
    EXPECT_EQ(corbalt.GetData(Seasons, &seasons).RecordCount(), 2);
    EXPECT_EQ(seasons.items, (QStringList{"kept", "2008 Darts", "2009 Darts"}));
    // mid(1) steps over the data entry that belongs to "kept".
    EXPECT_EQ(seasons.data.mid(1), (QList<qint32>{earlier, later}));
}

// Unlike teams and seasons, this list clears the box first, so "stale" is gone after the read.
TEST_P(DelegatedListsTest, GameDatesShowAsMonthDayAndYearWithoutItemData)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int a = team(darts, QStringLiteral("Arrows"));
    const int b = team(darts, QStringLiteral("Bulls"));
    const int id = season(darts, 2008);
    // The dates go in newest first, and as text "October" would sort before "September", so the
    // expected order can only follow the dates themselves.
    for (const QDate &date : {QDate(2008, 10, 12), QDate(2008, 9, 7)})
        key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, WeekID) "
                           "VALUES (?, ?, ?, ?, 3) RETURNING ScheduleID"),
            {id, a, b, date});
    Testing::ListBoxRecorder box;
    box.AddItem(QStringLiteral("stale"));
    corbalt.GetData(GameDates, &box, id);
    EXPECT_EQ(box.items, (QStringList{"September 07, 2008", "October 12, 2008"}));
    // A date has no key of its own, so its item data stays 0.
    EXPECT_EQ(box.data, (QList<qint32>{0, 0}));

    // A season by weeks lists its weeks' names as they are.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Season SET Weeks = 1 WHERE SeasonID = ?"), QVariantList{id});
    // Both games are in week 3, so their two rows become one entry, and the dates listed before
    // are cleared.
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
    // The constant takes the place of a season's key. With true the inactive bet is left out, with
    // false both are listed.
    corbalt.GetData(WagerCustomBet, &box, CSeason::kMultipleStraightWagers, true);
    EXPECT_EQ(box.items, QStringList{QStringLiteral("Straight Wager")});
    EXPECT_EQ(box.data, QList<qint32>{straight});
    corbalt.GetData(WagerCustomBet, &box, CSeason::kMultipleStraightWagers, false);
    EXPECT_EQ(box.items.size(), 2);
}

CORBALT_INSTANTIATE_BACKENDS(DelegatedListsTest);

namespace {

class GetDataTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        Testing::BackendTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            corbalt.SetActiveConnection(db());
    }
    void run(const QString &sql) { Platform::Command(db()).Execute(sql); }

    CCorbalt corbalt;
};

} // namespace

// Lists come in their display order: SortOrder, sports by name without regard to case.
TEST_P(GetDataTest, EachKindListsItsRowsInOrderIntoTheBox)
{
    // The unit with key 3 now has the lowest SortOrder, so finding it first shows that SortOrder
    // and not the key decides.
    run(QStringLiteral("UPDATE Unit SET SortOrder = 0 WHERE Unit = 'Euro'"));
    // Compared byte by byte, a lower-case name would come after "WNBA Basketball"; it is expected
    // first.
    run(QStringLiteral("INSERT INTO Sport (Sport, Editable, Active, Reverse) VALUES ('archery', 1, 1, 0)"));
    struct Case
    {
        GetDataType kind;
        QVariant id;
        QStringList items;
        // 0 means the first key is not checked, as for the sport inserted above, whose key the
        // test does not know.
        qint32 firstKey;
    };
    const QStringList sports{"archery", "MLB Baseball", "MLS Soccer", "NBA Basketball", "NCAA Basketball",
                             "NCAA Football", "NFL Football", "NFL Pre-Season", "NHL Hockey", "WNBA Basketball"};
    // An empty id lists the whole kind. A key narrows it to one row, also when given as text:
    // BetStyle with "2" gives just "Money Line".
    const Case cases[] = {
        {Unit, {}, {"Euro", "Unit", "Dollar", "Pound"}, 3},
        {AllBetTypes, {}, {"Straight Wager", "Parlay", "Teaser", "Round Robin", "Reverse", "If Win Wager",
                           "If Action Wager", "Future"}, 1},
        {CustomBetType, {}, {"Parlay", "Teaser"}, 2},
        {VigOdds, {}, {"-130", "-125", "-120", "-115", "-110", "-105", "EVEN"}, 1},
        {BetStyle, {}, {"Point Spread", "Money Line", "Point Spread & Money Line", "Future"}, 1},
        {BetStyle, 3, {"Point Spread & Money Line"}, 3},
        {BetStyle, QStringLiteral("2"), {"Money Line"}, 2},
        {Sport, {}, sports, 0},
        {ParlayTeaserOdds, {}, {"-120", "-110", "EVEN", "+120", "+150", "+180", "13/5", "6/1", "12/1", "25/1",
                                "40/1", "75/1", "150/1", "300/1", "500/1"}, 3},
        {MoneyLineOdds, {}, {"-130", "-125", "-120", "-115", "-110", "-105", "EVEN", "+105", "+110", "+120",
                             "+150"}, 1},
        {OverUnder, {}, {"Over", "Under"}, 1},
        {WagerResult, {}, {"Pending", "Player Won", "Player Lost", "No Action"}, 1},
        {WagerResult, 4, {"No Action"}, 4},
        {Over, {}, {"Over"}, 1},
        {Under, {}, {"Under"}, 2},
        {OverUnderDesc, 2, {"Under"}, 2},
        {Parlay, {}, {"Parlay"}, 2},
        {Teaser, {}, {"Teaser"}, 3},
        {Reverse, {}, {"Reverse"}, 5},
        {IfWinWager, {}, {"If Win Wager"}, 6},
        {IfActionWager, {}, {"If Action Wager"}, 7},
        {RoundRobin, {}, {"Round Robin"}, 4},
        {Download, {}, {"Lines", "Scores", "Schedule", "Archive", "Translation", "DownloadSites"}, 1},
        {GameSort, {}, {"Game Date/Time", "Rotation #"}, 1},
        {ReverseLossPush, {}, {"No Action", "Player Loses"}, 11},
        {ReverseBetStyle, {}, {"Point Spread", "Total Points (O/U)", "Money Line", "Future"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, id %2").arg(int(c.kind)).arg(c.id.toString()).toStdString());
        Testing::ListBoxRecorder box;
        box.AddItem(QStringLiteral("stale"));
        Platform::Recordset rst = corbalt.GetData(c.kind, &box, c.id);
        EXPECT_EQ(box.items, c.items);
        EXPECT_EQ(rst.RecordCount(), c.items.size());
        // An ASSERT, because first() must not be called on an empty list.
        ASSERT_FALSE(box.data.isEmpty());
        if (c.firstKey != 0) {
            EXPECT_EQ(box.data.first(), c.firstKey);
        }
        // The recordset comes back standing on its first row, with the key in the first column.
        EXPECT_EQ(rst.Field(0).Value().toInt(), box.data.first());
    }
    // Without a box the rows are only read.
    EXPECT_EQ(corbalt.GetData(Week).RecordCount(), 25);
}

// A missing or unreadable id and a kind that has no list raise the same source, "Get Data", with a
// description that tells them apart.
TEST_P(GetDataTest, KindsWithoutAListOfTheirOwnHereRaiseUnderGetData)
{
    struct Case
    {
        GetDataType kind;
        QVariant id;
        // A part of the expected description, compared without case. For a kind without a list it
        // is the kind's number.
        const char *says;
    };
    const Case cases[] = {
        {Team, {}, "key of its sport"},
        {GameDates, {}, "key of its season"},
        {WagerCustomBet, QStringLiteral("x"), "key of its season"},
        {IfWager, {}, "27"},
        {GetDataType(10), {}, "10"},
        {OverUnderDesc, {}, "key"},
        {BetStyle, QStringLiteral("two"), "mismatch"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        try {
            // No box is passed, so the error cannot depend on one.
            corbalt.GetData(c.kind, nullptr, c.id);
            ADD_FAILURE() << "a list came back";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Source(), QStringLiteral("Get Data"));
            EXPECT_TRUE(e.Description().contains(QString::fromLatin1(c.says), Qt::CaseInsensitive)) << e.what();
        }
    }
    // Without a connection even a list that needs no id raises.
    CCorbalt closed;
    EXPECT_THROW(closed.GetData(Unit), CorbaltError);
}

CORBALT_INSTANTIATE_BACKENDS(GetDataTest);
