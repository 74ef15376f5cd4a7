/*
 * Tests how CCustomBets loads, adds, checks, saves, deletes and lists custom bets, on the database
 * back-ends the suite is instantiated for. Most tests store rows directly with addParlay or
 * addTeaser, enter new records in the shared collection `bets`, save, and then compare both the
 * messages and the rows in the table. New records sit under temporary keys, -99 for the first and
 * -100 for the second, until a save replaces them with their stored rows. Signals are connected to
 * counters where a test cares how often an event is raised.
 */
#include "CustomBetBook.h"

#include "business/datacore/TableRules.h"
#include "business/datacore/modCorbalt.h"
#include "common/Variant.h"
#include "platform/recordset/StatementChecks.h"

#include <functional>
#include <utility>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class CCustomBetsTest : public CustomBetBook
{
};

// Stands in for a screen's list box and keeps the texts in the order they were added. Item data is
// thrown away, so a test can check what is listed but not which key an entry carries.
class RecordingBox : public ListBox
{
public:
    void Clear() override { items.clear(); }
    void AddItem(const QString &text) override { items << text; }
    int ListCount() const override { return static_cast<int>(items.size()); }
    void SetItemData(int, qint32) override {}
    QStringList items;
};

TEST_P(CCustomBetsTest, AnEmptyTableGetsItsFixedRowsOnce)
{
    // The result is false because neither fixed row is a parlay. The second call finds the table
    // filled and must not write the rows again, so the count stays 2 instead of 4.
    EXPECT_FALSE(bets.GetCustomBets(Parlay, 0, 0));
    EXPECT_FALSE(bets.GetCustomBets(Parlay, 0, 0));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet")), 2);
    // Kind, teams, odds and description must match together. Odds = '' does not match a Null in
    // SQL, so the Future row has to hold an empty text there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet CB INNER JOIN BetType BT ON BT.BetTypeID = CB.BetTypeID "
                                   "WHERE CB.Teams = 1 AND ((BT.BetType = 'Straight Wager' AND CB.Odds = '1/1' AND "
                                   "CB.Description = 'Straight Wager') OR (BT.BetType = 'Future' AND CB.Odds = '' AND "
                                   "CB.Description = 'Future'))")),
              2);
    EXPECT_EQ(bets.Count(), 0);
}

// Runs `once` just before the next transaction begins, on whatever connection.
struct BeforeNextBegin
{
    // The observer is a plain static function without an object to refer to, so the pending
    // callback has to be static as well.
    static inline std::function<void()> once;
    static void observe(const QString &sql)
    {
        // The callback is taken out before it runs, because the statements it executes come back
        // through this observer; left in place, a BEGIN of its own would start it again without
        // end.
        if (once && sql.startsWith(QLatin1String("BEGIN")))
            std::exchange(once, nullptr)();
    }
};

// Two computers open the wager screen of a new book at once: the second has counted no rows
// when the first writes them, and finds them once its own transaction has begun.
TEST_P(CCustomBetsTest, TwoComputersOpeningANewBookAtOnceWriteTheFixedRowsOnce)
{
    Platform::Connection other = otherConnection();
    CCustomBets otherComputer;
    otherComputer.SetActiveConnection(other);
    // The second collection has its own connection, so its load is a separate transaction that
    // completes just before the first one's BEGIN.
    BeforeNextBegin::once = [&otherComputer] { otherComputer.GetCustomBets(Parlay, 0, 0); };
    const Platform::StatementObserver before = Platform::SetStatementObserver(&BeforeNextBegin::observe);
    bets.GetCustomBets(Parlay, 0, 0);
    // The previous observer is put back before the checks, so their statements and later tests run
    // without this one.
    Platform::SetStatementObserver(before);
    EXPECT_FALSE(BeforeNextBegin::once) << "the other computer never opened the book";
    // The callback refers to the local otherComputer and must not outlive this test, even when the
    // check above has failed.
    BeforeNextBegin::once = nullptr;
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet")), 2);
    other.Close();
}

TEST_P(CCustomBetsTest, NewParlaysFollowTheStoredNumbersOfTeams)
{
    // The last case shows that filling a gap is refused too: with 2 and 4 stored, 3 is out of
    // sequence.
    struct Case
    {
        const char *name;
        QList<int> storedTeams;
        const char *teams;
        const char *message; // "" when it saves
    } cases[] = {
        {"first is 2", {}, "2", ""},
        {"first is not 3", {}, "3", "Number of teams must be 2 for the first custom parlay"},
        {"5 after 2, 3, 4", {2, 3, 4}, "5", ""},
        {"not 6 after 2, 3, 4", {2, 3, 4}, "6", "Number of teams is out of sequence with parlays already set-up"},
        {"gap-free even when a number is missing", {2, 4}, "3",
         "Number of teams is out of sequence with parlays already set-up"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own stored parlays: the rows of the case before are deleted
        // here, and the collection is emptied further down so that a refused record is not saved
        // again.
        Platform::Command(db()).Execute(QStringLiteral("DELETE FROM CustomBet WHERE BetTypeID = ?"), QVariantList{kParlayType});
        for (int teams : c.storedTeams)
            addParlay(teams);
        bets.Clear();
        newParlay(QString::fromUtf8(c.teams));
        const bool saved = bets.Save();
        EXPECT_EQ(saved, *c.message == '\0');
        EXPECT_EQ(bets.Errors(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        // A saved record adds one row and a refused one none: 5 after 2, 3, 4 leaves four parlays,
        // 6 leaves three.
        EXPECT_EQ(stored(kParlayType), c.storedTeams.size() + (saved ? 1 : 0));
    }
}

TEST_P(CCustomBetsTest, TwoNewParlaysInOneSaveAreEachCheckedAgainstTheStoredOnes)
{
    // The 3 team parlay is refused although a 2 team one is entered beside it, since the sequence
    // is counted from stored rows and the table has none.
    newParlay(QStringLiteral("2"));
    newParlay(QStringLiteral("3"));
    int invalid = 0;
    QObject::connect(&bets, &CCustomBets::RecordInvalid, [&] { ++invalid; });
    EXPECT_FALSE(bets.Save());
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(bets.Errors(), QStringList{QStringLiteral("Number of teams must be 2 for the first custom parlay")});
    EXPECT_EQ(stored(kParlayType), 0); // neither is written

    // Nor may one save hold the same parlay twice.
    bets.Item(QStringLiteral("-100"))->Fields().Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("2"));
    // Record -100 is the second one entered, so both now ask for 2 teams. Either would pass
    // against the empty table; the clash shows only when the records of one save are compared with
    // one another.
    EXPECT_FALSE(bets.Save());
    EXPECT_EQ(bets.Errors(), QStringList{QStringLiteral("This parlay has already been set up")});
    EXPECT_EQ(stored(kParlayType), 0);
}

TEST_P(CCustomBetsTest, TeasersAreCountedPerSportAndPoints)
{
    // Sport and points together make a sequence of their own. The NBA teaser and the 6.5 point one
    // both start at 2 teams, while the 4 team teaser follows the stored 2 and 3 of NFL at 6
    // points. Two stored and three new rows make 5.
    addTeaser(2, 6, kNFL);
    addTeaser(3, 6, kNFL);
    newTeaser(QStringLiteral("2"), QStringLiteral("6"), kNBA);
    newTeaser(QStringLiteral("4"), QStringLiteral("6"), kNFL);
    newTeaser(QStringLiteral("2"), QStringLiteral("6.5"), kNFL);
    EXPECT_TRUE(bets.Save()) << bets.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(kTeaserType), 5);

    bets.Clear();
    // This one is valid, as NBA at 6 points now has its 2 team teaser. It is still not written,
    // because the record beside it is refused and a save is all or nothing.
    newTeaser(QStringLiteral("3"), QStringLiteral("6"), kNBA);
    newTeaser(QStringLiteral("3"), QStringLiteral("6"), kNFL); // 2, 3 and 4 are stored
    EXPECT_FALSE(bets.Save());
    // The message is found on the refused record, the second in the collection, while the
    // collection's own list stays empty.
    EXPECT_TRUE(bets.Errors().isEmpty());
    EXPECT_EQ(bets.Item(2)->Errors(), QStringList{QStringLiteral("This teaser has already been set up")});
    EXPECT_EQ(stored(kTeaserType), 5);
}

TEST_P(CCustomBetsTest, NewRecordsSaveUnderTheirStoredKeys)
{
    // Both records are added before either is filled in, so they must be told apart by their
    // temporary keys.
    ASSERT_TRUE(bets.AddNew(Teaser));
    ASSERT_TRUE(bets.AddNew(Teaser));
    ASSERT_NE(bets.Item(QStringLiteral("-99")), nullptr);
    ASSERT_NE(bets.Item(QStringLiteral("-100")), nullptr);
    EXPECT_EQ(bets.Item(QStringLiteral("-99"))->State, Platform::kEditAdd);
    EXPECT_EQ(bets.Item(QStringLiteral("-99"))->Text(QStringLiteral("Bet Type")), QStringLiteral("Teaser"));
    const QList<std::pair<const char *, QString>> nfl{
        {"Teams", "2"}, {"Points", "6.5"}, {"SportID", "1"}, {"Odds", "125"}, {"OUPoints", ""}};
    for (const auto &[name, value] : nfl)
        bets.Item(QStringLiteral("-99"))->Fields().Item(QString::fromUtf8(name))->SetValue(value);
    const QList<std::pair<const char *, QString>> nba{{"Teams", "2"}, {"Points", "7"}, {"SportID", "3"}, {"Odds", "off"}};
    for (const auto &[name, value] : nba)
        bets.Item(QStringLiteral("-100"))->Fields().Item(QString::fromUtf8(name))->SetValue(value);

    int completed = 0;
    QObject::connect(&bets, &CCustomBets::RecordSaveComplete, [&] { ++completed; });
    ASSERT_TRUE(bets.Save()) << bets.Errors().join(QLatin1Char('\n')).toStdString();
    // The signal is raised once for the save as a whole, not once per record.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(bets.Count(), 2);
    EXPECT_EQ(bets.Item(QStringLiteral("-99")), nullptr);
    EXPECT_EQ(bets.Item(QStringLiteral("-100")), nullptr);

    // No description was entered: the save builds it from points and teams, here 6.5 and 2. That
    // text is also what finds the new key, which the test cannot know beforehand.
    const qint32 nflID = bets.GetCustomBetIDByDesc(QStringLiteral("6.5 point teaser (2 teams)"));
    ASSERT_GT(nflID, 0);
    const CCustomBet *saved = bets.Item(QString::number(nflID));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->State, Platform::kEditInProgress);
    // The odds are stored in a uniform spelling: "125" gains its plus sign, and the other teaser's
    // "off" becomes "OFF".
    EXPECT_EQ(saved->Text(QStringLiteral("Odds")), QStringLiteral("+125"));
    EXPECT_EQ(saved->Text(QStringLiteral("Points")), QStringLiteral("6.5"));
    EXPECT_EQ(saved->Text(QStringLiteral("Sport")), QStringLiteral("NFL Football"));
    // The empty text entered for OUPoints is read back as Null, not as an empty text or 0.
    EXPECT_TRUE(Variant::IsNull(saved->Fields().Item(QStringLiteral("OUPoints"))->OriginalValue()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Odds FROM CustomBet WHERE Description = ?"),
                     {QStringLiteral("7 point teaser (2 teams)")})
                  .toString(),
              QStringLiteral("OFF"));
    // The collection now holds the stored rows, so right after a save there is nothing left to
    // save.
    EXPECT_FALSE(bets.DataChanged());
}

TEST_P(CCustomBetsTest, LookUpsByDescriptionAndSportIgnoreCaseAndBlanks)
{
    const int nfl = addTeaser(2, 6, kNFL);
    // Differs from the stored description in case and in the blanks at both ends, yet has to find
    // it.
    const QString description = QStringLiteral(" 6 POINT teaser (2 teams) ");
    EXPECT_EQ(bets.GetCustomBetIDByDesc(description), nfl);
    EXPECT_EQ(bets.GetCustomBetIDByDesc(QStringLiteral("6 point teaser (3 teams)")), 0);
    // A quote is ordinary text to the look-up. No custom bet bears this description, so the answer
    // is 0 and not the stored teaser.
    EXPECT_EQ(bets.GetCustomBetIDByDesc(QStringLiteral("6 point teaser' OR 1=1 --")), 0);
    EXPECT_TRUE(bets.SportSupportsCustomBet(QStringLiteral("nfl football"), description));
    // The description exists, but its teaser is stored for NFL, so another sport does not support
    // it.
    EXPECT_FALSE(bets.SportSupportsCustomBet(QStringLiteral("NBA Basketball"), description));
    Platform::Recordset rst = bets.GetCustomBetBySport(QStringLiteral("NFL Football"), description);
    ASSERT_EQ(rst.RecordCount(), 1);
    EXPECT_EQ(rst.Value(QStringLiteral("CustomBetID")).toInt(), nfl);
}

TEST_P(CCustomBetsTest, ARecordReportsEveryFailedCheckInFieldOrder)
{
    // Five fields are wrong at once: 1 team, odds of 99, 0.25 points, no sport, and a text for
    // VigAmt. The save must report them together instead of stopping at the first, and the
    // comparison of the lists fixes their order.
    CCustomBet &teaser = newTeaser(QStringLiteral("1"), QStringLiteral("0.25"), 0, QStringLiteral("99"));
    teaser.Fields().Item(QStringLiteral("SportID"))->SetValue(QString());
    teaser.Fields().Item(QStringLiteral("VigAmt"))->SetValue(QStringLiteral("ten"));
    EXPECT_FALSE(bets.Save());
    EXPECT_EQ(teaser.Errors(), (QStringList{
                                   QStringLiteral("Number of teams must be 2 or greater."),
                                   QStringLiteral("Invalid Odds. For this format, use: -110, +125, EVEN, etc"),
                                   QStringLiteral("Points cannot be less than 0.5"),
                                   QStringLiteral("A sport is required."),
                                   modCorbalt::FieldCaption(QStringLiteral("VigAmt")) +
                                       QStringLiteral(" must be a whole number"),
                               }));
    EXPECT_EQ(teaser.Text(QStringLiteral("Odds")), QStringLiteral("99")); // not rewritten when refused
}

TEST_P(CCustomBetsTest, RoundRobinWaysNeedASmallerParlay)
{
    struct Case
    {
        const char *teams, *ways, *message;
    } cases[] = {
        {"4", "4", "Number of ways to parlay must be less than the # of teams"},
        {"5", "3", "A parlay isn't set-up for the number of ways specified"},
        {"5", "1", "Number of ways to parlay must be 2 or greater"},
        {"5", "", "The ways to parlay is required"},
        {"4", "2", ""},
    };
    // With a 2 team parlay as the only one stored, 5 teams 3 ways fails for want of a 3 team
    // parlay, and 4 teams 2 ways is the one case that saves.
    addParlay(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.teams) + " teams " + c.ways + " ways");
        bets.Clear();
        bets.AddNew(RoundRobin);
        // A round robin keeps its number of ways in the Points field.
        CCustomBet &robin = added({{"Teams", c.teams}, {"Points", c.ways}});
        // A saved record is replaced by its stored row: read the messages before.
        const bool saved = bets.Save();
        EXPECT_EQ(saved, *c.message == '\0');
        if (!saved) {
            EXPECT_EQ(robin.Errors(), QStringList{QString::fromUtf8(c.message)});
        }
    }
    // The one round robin saved has 4 teams and 2 ways, and both numbers go into its description.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM CustomBet WHERE BetTypeID = 4")).toString(),
              QStringLiteral("4 team 2 way round robin"));
}

TEST_P(CCustomBetsTest, AStoredTeaserKeepsItsTeamsSportAndPoints)
{
    const int id = addTeaser(2, 6, kNFL);
    // The teaser is loaded first, so the edits below change a stored record. The same fields are
    // free to set on a new one.
    ASSERT_TRUE(bets.GetCustomBets(Teaser, kNFL, 0));
    CCustomBet *teaser = bets.Item(QString::number(id));
    ASSERT_NE(teaser, nullptr);
    teaser->Fields().Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("3"));
    teaser->Fields().Item(QStringLiteral("SportID"))->SetValue(QStringLiteral("3"));
    teaser->Fields().Item(QStringLiteral("Points"))->SetValue(QStringLiteral("7"));
    EXPECT_FALSE(bets.Save());
    // One message for each changed field, in the order teams, sport, points.
    EXPECT_EQ(bets.Errors(), (QStringList{QStringLiteral("Number of teams cannot be changed."),
                                          QStringLiteral("Sport cannot be changed."),
                                          QStringLiteral("Points cannot be changed.")}));

    // The odds may change; 6 and "6.00" are the same points.
    teaser->Fields().Item(QStringLiteral("Teams"))->SetValue(QStringLiteral("2"));
    teaser->Fields().Item(QStringLiteral("SportID"))->SetValue(QStringLiteral("1"));
    teaser->Fields().Item(QStringLiteral("Points"))->SetValue(QStringLiteral("6.00"));
    teaser->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("-120"));
    ASSERT_TRUE(bets.Save()) << bets.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Odds FROM CustomBet WHERE CustomBetID = ?"), {id}).toString(),
              QStringLiteral("-120"));
}

TEST_P(CCustomBetsTest, ASaveThatFailsOnItsSecondRecordWritesNone)
{
    // The parlay is valid by itself and comes first, so an empty table afterwards proves that its
    // insert was undone with the failing one.
    newParlay(QStringLiteral("2"));
    bets.AddNew(IfWinWager);
    // No reverse setup row 9999: the second insert breaks its foreign key.
    added({{"Teams", "3"}, {"WinPushID", "9999"}});
    // The failure comes from the database and not from a check, so Save throws here instead of
    // returning false with messages.
    const CorbaltError e = raised([&] { bets.Save(); });
    EXPECT_EQ(e.Number(), modCorbalt::kSaveFailed);
    EXPECT_EQ(e.Source(), QStringLiteral("Save Custom Bets"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet")), 0);
    // The entries are still the unsaved ones, ready for another try.
    ASSERT_NE(bets.Item(QStringLiteral("-99")), nullptr);
    EXPECT_EQ(bets.Item(QStringLiteral("-99"))->State, Platform::kEditAdd);
    EXPECT_NE(bets.Item(QStringLiteral("-100")), nullptr);
}

TEST_P(CCustomBetsTest, AReverseSavesTheBooksReverseListsWithIt)
{
    bets.AddNew(Reverse);
    CCustomBet &reverse = added({{"Teams", "2"}, {"WagerAmts", "25, 50, 75"}});
    // These lists belong to the book, not to the one custom bet: saving marks the named sports in
    // Sport and sets the named bet styles in ReverseSetup.
    reverse.SetReverseSports({QStringLiteral("NBA Basketball")});
    reverse.SetReverseBetStyles({QStringLiteral("Money Line")});
    ASSERT_TRUE(bets.Save()) << bets.Errors().join(QLatin1Char('\n')).toStdString();

    // Counting over the whole table shows that no sport outside the list is left marked; the next
    // check shows that the marked one is NBA.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Reverse = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Reverse FROM Sport WHERE SportID = ?"), {kNBA}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SetupValue FROM ReverseSetup WHERE SetupDesc = 'Money Line'")).toString(),
              QStringLiteral("1"));
    // A bet style left out of the list is stored as "0", so the save writes the complete choice
    // and not just the additions.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SetupValue FROM ReverseSetup WHERE SetupDesc = 'Point Spread'")).toString(),
              QStringLiteral("0"));
    // Reloaded with the lists the book now has.
    ASSERT_EQ(bets.Count(), 1);
    EXPECT_EQ(bets.Item(1)->ReverseSports(), QStringList{QStringLiteral("NBA Basketball")});
    EXPECT_EQ(bets.Item(1)->ReverseBetStyles(), QStringList{QStringLiteral("Money Line")});
    EXPECT_EQ(bets.Item(1)->Text(QStringLiteral("Description")), QStringLiteral("2 team reverse"));
}

TEST_P(CCustomBetsTest, ASportThatFailsItsRulesFailsTheReverseSave)
{
    // The value is written by SQL, past the rules for a sport, so that the row is already invalid
    // when the save comes to mark it for reverses.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Sport SET MaxBuyPoints = 0.3 WHERE SportID = ?"), QVariantList{kNFL});
    bets.AddNew(Reverse);
    CCustomBet &reverse = added({{"Teams", "2"}});
    reverse.SetReverseSports({QStringLiteral("NFL Football"), QStringLiteral("NBA Basketball")});
    EXPECT_FALSE(bets.Save());
    // Every message of the sport's own rules, under its name.
    ASSERT_FALSE(bets.Errors().isEmpty());
    EXPECT_TRUE(bets.Errors().first().startsWith(QStringLiteral("Sport NFL Football: Maximum buy points")))
        << bets.Errors().first().toStdString();
    for (const QString &message : bets.Errors())
        EXPECT_TRUE(message.startsWith(QStringLiteral("Sport NFL Football: "))) << message.toStdString();
    // The reverse itself was valid, but it is saved together with the sports: one failing sport
    // keeps back the custom bet and the mark on NBA as well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Reverse = 1")), 0);
}

TEST_P(CCustomBetsTest, OnlyTheLargestOfAKindMayBeDeleted)
{
    addParlay(2);
    const int three = addParlay(3);
    const int four = addParlay(4);
    int deleted = 0;
    QObject::connect(&bets, &CCustomBets::RecordDeleteComplete, [&] { ++deleted; });
    bets.GetCustomBets(Parlay, 0, 0); // the screen's list

    // Without the 3 team parlay, 2 and 4 would remain with a gap between them.
    const CorbaltError refused = raised([&] { bets.Delete(three); });
    EXPECT_EQ(refused.Number(), CCustomBets::kDeleteRefused);
    EXPECT_EQ(refused.Description(),
              QStringLiteral("Cannot delete this custom bet since it will make the remaining parlays out of sequence."));
    EXPECT_EQ(stored(kParlayType), 3);

    // The order matters: once 4 is gone, 3 is the largest and may be deleted too, which leaves the
    // 2 team parlay.
    EXPECT_TRUE(bets.Delete(four));
    EXPECT_TRUE(bets.Delete(three));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(stored(kParlayType), 1);

    const int nfl3 = addTeaser(3, 3, kNFL);
    addTeaser(4, 3, kNFL);
    // Teasers follow the same rule within their sport and points: 4 teams at 3 points is still
    // stored for NFL. This teaser was added after the list was loaded, so the refusal does not
    // depend on the collection holding it.
    const CorbaltError teaser = raised([&] { bets.Delete(nfl3); });
    EXPECT_EQ(teaser.Number(), CCustomBets::kDeleteRefused);
    EXPECT_TRUE(teaser.Description().contains(QStringLiteral("remaining teasers out of sequence.\r\n\r\nFor example")));
}

TEST_P(CCustomBetsTest, ACustomBetThatWagersUseIsNotDeleted)
{
    // A single parlay leaves no sequence to break, so the wager is the one reason left to refuse
    // the delete.
    const int parlay = addParlay(2);
    const int player = scalar(QStringLiteral("INSERT INTO Player (Alias, Active) VALUES ('Ann', 1) RETURNING PlayerID")).toInt();
    Platform::Command(db()).Execute(QStringLiteral("INSERT INTO Wager (PlayerID, CustomBetID) VALUES (?, ?)"), QVariantList{player, parlay});
    bets.GetCustomBets(Parlay, 0, 0); // the screen's list
    const CorbaltError e = raised([&] { bets.Delete(parlay); });
    EXPECT_EQ(e.Number(), CCustomBets::kDeleteRefused);
    EXPECT_EQ(e.Source(), QStringLiteral("Delete Custom Bet"));
    EXPECT_TRUE(e.Description().contains(QStringLiteral("wagers use it"))) << e.what();
    EXPECT_EQ(stored(kParlayType), 1);

    int asked = 0;
    QObject::connect(&bets, &CCustomBets::BeforeRecordDelete, [&](short &) { ++asked; });
    // Keys of 0 and below return false before BeforeRecordDelete is raised, so nobody is asked
    // about a record that cannot exist.
    EXPECT_FALSE(bets.Delete(0));
    EXPECT_FALSE(bets.Delete(-5));
    EXPECT_EQ(asked, 0);
    // A positive key without a row is an error of its own kind, kDeleteFailed, and not a refusal.
    EXPECT_EQ(raised([&] { bets.Delete(parlay + 100); }).Number(), CCustomBets::kDeleteFailed);
}

TEST_P(CCustomBetsTest, AddNewTakesTheSixKindsOnly)
{
    int asked = 0;
    QObject::connect(&bets, &CCustomBets::BeforeRecordAdd, [&](short &) { ++asked; });
    // Kind 0 is turned down quietly, before BeforeRecordAdd is raised. Sport is a real data type
    // but no kind of custom bet, so it throws instead. Neither leaves a record behind.
    EXPECT_FALSE(bets.AddNew(GetDataType(0)));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(raised([&] { bets.AddNew(Sport); }).Number(), modCorbalt::kAddFailed);
    EXPECT_EQ(bets.Count(), 0);
    EXPECT_FALSE(bets.Save());
    EXPECT_EQ(bets.Errors(), QStringList{QStringLiteral("Nothing to save.")});
}

TEST_P(CCustomBetsTest, LoadingByKindSportAndKey)
{
    const int nfl = addTeaser(2, 6, kNFL);
    addTeaser(2, 6, kNBA);
    addParlay(2);
    ASSERT_TRUE(bets.GetCustomBets(Teaser, kNFL, 0));
    ASSERT_EQ(bets.Count(), 1);
    EXPECT_NE(bets.Item(QString::number(nfl)), nullptr);
    // Keys are the bare number as text; with a prefix the same record is not found.
    EXPECT_EQ(bets.Item(QStringLiteral("ID%1").arg(nfl)), nullptr);
    EXPECT_EQ(bets.Item(QStringLiteral("12345")), nullptr);
    // A position past the end gives a null pointer, just as an unknown key does, so callers must
    // check the result.
    EXPECT_EQ(bets.Item(7), nullptr);

    // Neither kind nor sport is given here, so the key alone selects the row.
    ASSERT_TRUE(bets.GetCustomBets(GetDataType(0), 0, nfl));
    EXPECT_EQ(bets.Count(), 1); // read again: one entry
    ASSERT_TRUE(bets.GetCustomBets(Sport, 0, 0)); // a kind outside the filters reads every kind
    // The two teasers and the parlay make 3; added fixed rows would have made it 5.
    EXPECT_EQ(bets.Count(), 3); // the table had rows, so no fixed ones were added

    CCustomBet *teaser = bets.Item(QString::number(nfl));
    int changed = 0;
    QObject::connect(&bets, &CCustomBets::RecordChanged, [&] { ++changed; });
    // Points are compared as numbers: "6.0" equals the stored 6 and is no change, while 6.5 is.
    // The signal is raised once over both edits.
    teaser->Fields().Item(QStringLiteral("Points"))->SetValue(QStringLiteral("6.0"));
    EXPECT_FALSE(bets.DataChanged());
    teaser->Fields().Item(QStringLiteral("Points"))->SetValue(QStringLiteral("6.5"));
    EXPECT_TRUE(bets.DataChanged());
    EXPECT_EQ(changed, 1);

    // A whole number compares as a number too: 0 written over a Null read is no change.
    ASSERT_TRUE(bets.Clear() == false && bets.AddNew(Parlay));
    CCustomBet *added = bets.Item(1);
    added->Fields().Item(QStringLiteral("Teams"))->SetValue(0);
    added->Fields().Item(QStringLiteral("Inactive"))->SetValue(0);
    // An empty text over a Null read is no change either, so the new parlay counts as untouched
    // until its teams become 2.
    added->Fields().Item(QStringLiteral("Odds"))->SetValue(QString());
    EXPECT_FALSE(bets.DataChanged());
    added->Fields().Item(QStringLiteral("Teams"))->SetValue(2);
    EXPECT_TRUE(bets.DataChanged());
}

TEST_P(CCustomBetsTest, TheWagerListAddsFootballTeasersOnRequest)
{
    // This load has to come before addParlay, because the fixed rows are written only to an empty
    // table and the lists below expect "Straight Wager".
    bets.GetCustomBets(Parlay, 0, 0); // writes the fixed rows
    addParlay(2);
    const int inactive = addParlay(3);
    Platform::Command(db()).Execute(QStringLiteral("UPDATE CustomBet SET Inactive = 1 WHERE CustomBetID = ?"), QVariantList{inactive});
    addTeaser(2, 6, kNFL);
    addTeaser(2, 7, kNBA);
    RecordingBox box;
    // With these flags the football teaser is listed, while the basketball teaser and the inactive
    // 3 team parlay are left out. The fixed Future row does not appear either.
    bets.GetWagerCustomBetIncludingTeasers(&box, true, false, true);
    EXPECT_EQ(box.items, (QStringList{QStringLiteral("Straight Wager"), QStringLiteral("2 team parlay"),
                                      QStringLiteral("6 point teaser (2 teams)")}));
    // All three flags are turned round, and so is the outcome: basketball instead of football,
    // with the inactive parlay included. The box still holds the first list, so the call itself
    // has to clear it.
    bets.GetWagerCustomBetIncludingTeasers(&box, false, true, false);
    EXPECT_EQ(box.items, (QStringList{QStringLiteral("Straight Wager"), QStringLiteral("2 team parlay"),
                                      QStringLiteral("3 team parlay"), QStringLiteral("7 point teaser (2 teams)")}));
}

// TEST_P only defines the tests; without this instantiation none of them would run on a back-end.
CORBALT_INSTANTIATE_BACKENDS(CCustomBetsTest);

} // namespace
