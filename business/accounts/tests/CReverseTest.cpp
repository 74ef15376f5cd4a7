/*
 * Exercises the reads and saves that CReverse does over the ReverseSetup and Sport tables, plus
 * its check of a wager amount against a comma-separated list, which needs no connection. The
 * fixture attaches one CReverse to the test database; a test then changes rows by direct SQL, has
 * the object load them, and reads or edits its recordset. Stored values are read back by separate
 * queries, so a pending edit is not mistaken for a saved one. A load has to come before a move or
 * an edit, since both act on the recordset it fills.
 */
#include "business/accounts/CReverse.h"
#include "business/datacore/modCorbalt.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/ListBoxRecorder.h"

using namespace Corbalt;

TEST(CReverseValidateWagerAmt, AcceptsOnlyListedAmounts)
{
    struct Case { double amount; const char *list; bool valid; };
    // An empty or blank list sets no limit, so 60 passes against it. One bad entry fails the whole
    // list: 50 is refused by "x, 50", by "25,,50" and by "1e400, 50", whose first number overflows
    // a double. The sum 0.1 + 0.2 is not exactly 0.3 in binary but must match it, while 50.5 must
    // not pass as 50.
    const Case cases[] = {
        {50, "25, 50, 75", true}, {60, "25, 50, 75", false}, {60, "", true}, {60, "   ", true},
        {75, " 25 ,50,  75 ", true}, {50, "x, 50", false}, {50, "25,,50", false}, {0.3, "0.1, 0.3", true},
        {0.1 + 0.2, "0.3", true}, {50.5, "50", false}, {50, "1e400, 50", false},
    };
    CReverse reverse;
    for (const Case &c : cases)
        EXPECT_EQ(reverse.ValidateWagerAmt(c.amount, QString::fromLatin1(c.list)), c.valid) << c.amount << " in " << c.list;
    EXPECT_FALSE(reverse.ValidateWagerAmt(50, QStringLiteral("50"), 7));
}

namespace {

class ReverseTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        Testing::BackendTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so this one
        // goes on running and has to check before it uses db().
        if (!IsSkipped() && !HasFatalFailure())
            reverse.SetActiveConnection(db());
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    // Reads the table, not the recordset held by reverse, so a test can tell stored values from
    // edits still waiting to be saved.
    QString valueOf(int id)
    {
        return Variant::Text(Platform::Command(db()).ExecuteScalar(
            QStringLiteral("SELECT SetupValue FROM ReverseSetup WHERE ReverseSetupID = ?"), QVariantList{id}));
    }
    // Leaves the recordset on the matching row, so the SetValue that follows edits that row. A
    // miss ends at EOF, which is why callers assert the result.
    bool moveTo(int id)
    {
        Platform::Recordset &rst = reverse.rstData();
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext())
            if (rst.Value(QStringLiteral("ReverseSetupID")).toInt() == id)
                return true;
        return false;
    }

    CReverse reverse;
};

} // namespace

// A "Win" action is offered only where the outcome pair holds a win; inactive rows never are.
TEST_P(ReverseTest, SetupListsOfferTheActionsTheirOutcomesAllow)
{
    run(QStringLiteral("INSERT INTO ReverseSetup (ReverseSetupID, Category, SubCategory, SetupDesc, Active, SortOrder) "
                       "VALUES (14, 'ActionType', 'All', 'Retired', 0, 0)"));
    // Puts key 11 behind 12 and 13, so the expected 12, 13, 11 cannot come from key order.
    run(QStringLiteral("UPDATE ReverseSetup SET SortOrder = 9 WHERE ReverseSetupID = 11"));
    struct Case { GetDataType kind; QStringList items; QList<qint32> keys; };
    const QStringList withWin{"Player Wins", "Player Loses", "No Action"};
    const QStringList lossOnly{"Player Loses", "No Action"};
    const QStringList styles{"Point Spread", "Total Points (O/U)", "Money Line", "Future"};
    const Case cases[] = {
        {ReverseWinPush, withWin, {12, 13, 11}}, {ReverseWinLoss, withWin, {12, 13, 11}},
        {ReverseLossPush, lossOnly, {13, 11}}, {ReverseLossLoss, lossOnly, {13, 11}},
        {ReverseBetStyle, styles, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        Testing::ListBoxRecorder box;
        // Must be gone after the load: the exact comparison below fails if the box is filled
        // without being cleared first.
        box.AddItem(QStringLiteral("stale"));
        reverse.GetReverseSetup(c.kind, &box);
        EXPECT_EQ(box.items, c.items);
        EXPECT_EQ(box.data, c.keys);
        EXPECT_EQ(reverse.rstData().RecordCount(), c.items.size());
    }
    try {
        // The failed read must leave rstData closed, not still holding the last good list, which
        // here is the bet styles.
        reverse.GetReverseSetup(Reverse);
        FAIL() << "a kind without a reverse list gave one";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), modCorbalt::kReadFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Get Reverse Setup Info"));
        EXPECT_FALSE(reverse.rstData().IsOpen());
    }
}

TEST_P(ReverseTest, BetStylesAndSportsOfferedForReverses)
{
    // A SetupValue of '0' drops Money Line from this list. Future is missing from the expected
    // styles as well, though its row is not touched here, while GetReverseSetup lists all four.
    run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = '0' WHERE SetupDesc = 'Money Line'"));
    run(QStringLiteral("UPDATE Sport SET Reverse = 1 WHERE SportID IN (3, 1)"));
    reverse.GetReverseBetStyles();
    QStringList styles;
    // There is no MoveFirst because the load leaves the recordset on its first row.
    for (Platform::Recordset &rst = reverse.rstBetStyles(); !rst.IsEOF(); rst.MoveNext())
        styles << rst.Value(QStringLiteral("SetupDesc")).toString();
    EXPECT_EQ(styles, (QStringList{"Point Spread", "Total Points (O/U)"}));
    reverse.GetReverseSports();
    EXPECT_EQ(reverse.rstSports().RecordCount(), 2);
}

TEST_P(ReverseTest, ReverseOddsAreTheTwoAndThreeTeamRowsInKeyOrder)
{
    ASSERT_TRUE(reverse.GetReverseOdds());
    Platform::Recordset &rst = reverse.rstData();
    EXPECT_EQ(rst.RecordCount(), 32);
    EXPECT_EQ(rst.Value(QStringLiteral("ReverseSetupID")).toInt(), 101);
    rst.MoveLast();
    EXPECT_EQ(rst.Value(QStringLiteral("ReverseSetupID")).toInt(), 220);

    // With no odds rows left the load returns false, yet the recordset is open and empty. A false
    // result therefore means no rows, not a failed read.
    run(QStringLiteral("DELETE FROM ReverseSetup WHERE Category LIKE '2-%' OR Category LIKE '3-%'"));
    EXPECT_FALSE(reverse.GetReverseOdds());
    EXPECT_TRUE(reverse.rstData().IsOpen());
    EXPECT_EQ(reverse.rstData().RecordCount(), 0);
}

// The list is one save: a row that cannot be saved is named, and then no row is written.
TEST_P(ReverseTest, SavingTheOddsWritesAllRowsOrNone)
{
    ASSERT_TRUE(reverse.GetReverseOdds());
    ASSERT_TRUE(moveTo(107));
    // One good edit goes in with two bad ones: 107 could be saved by itself, but the table must
    // still hold 1.2 for it after the refusal.
    reverse.rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral("1.25"));
    ASSERT_TRUE(moveTo(109));
    reverse.rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral("-2"));
    ASSERT_TRUE(moveTo(202));
    reverse.rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral(" "));
    QStringList invalid;
    QObject::connect(&reverse, &CDataEvents::RecordInvalid, [&](QStringList &errors) { invalid = errors; });

    EXPECT_FALSE(reverse.SaveReverseOdds());
    EXPECT_EQ(reverse.Errors(), (QStringList{QStringLiteral("2-011 Take: \"-2\" is not a number of 0 or more"),
                                             QStringLiteral("3-300 Pay: a value is required")}));
    EXPECT_EQ(invalid, reverse.Errors());
    EXPECT_EQ(valueOf(107), QStringLiteral("1.2"));

    // Only the two refused rows are corrected. The 1.25 set on 107 before the failed save is not
    // entered again, so finding it in the table shows that pending edits outlive a refusal.
    ASSERT_TRUE(moveTo(109));
    reverse.rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral("2.5"));
    ASSERT_TRUE(moveTo(202));
    reverse.rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral("20"));
    ASSERT_TRUE(reverse.SaveReverseOdds());
    EXPECT_TRUE(reverse.Errors().isEmpty());
    EXPECT_EQ(valueOf(107), QStringLiteral("1.25"));
    EXPECT_EQ(valueOf(109), QStringLiteral("2.5"));
    EXPECT_EQ(valueOf(202), QStringLiteral("20"));
}

// An edited odds value is stored as the number it reads, without the blanks the program trims
// (a no-break space, tabs, line breaks); a row the save did not edit is written as it was.
TEST_P(ReverseTest, AnEditedOddsValueIsStoredAsTheNumberItReads)
{
    // The blank goes in by direct SQL because an edit made through the recordset would have it
    // trimmed on save.
    run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = ? WHERE ReverseSetupID = 109"),
        {QStringLiteral("\u00A02")});
    ASSERT_TRUE(reverse.GetReverseOdds());
    ASSERT_TRUE(moveTo(107));
    reverse.rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral("\u00A0\t2.2\r\n"));
    ASSERT_TRUE(moveTo(202));
    reverse.rstData().SetValue(QStringLiteral("SetupValue"), QStringLiteral("20\u00A0"));
    ASSERT_TRUE(reverse.SaveReverseOdds());
    EXPECT_EQ(valueOf(107), QStringLiteral("2.2"));
    EXPECT_EQ(valueOf(202), QStringLiteral("20"));
    EXPECT_EQ(valueOf(109), QStringLiteral("\u00A02"));
}

// TEST_P bodies run only for the parameters their suite is instantiated with; the plain TEST at
// the top needs no backend.
CORBALT_INSTANTIATE_BACKENDS(ReverseTest);
