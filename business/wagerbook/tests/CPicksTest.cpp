/*
 * Checks how a CPicks board is filled for a date, a week or a special season, and how its edits
 * reach the Picks table. Each test stores its seasons, games and wagers through the WagerBook
 * helpers, loads a board, and compares the picks it holds or the rows it saved with what was set
 * up. A pick not yet stored is found under a negative key, counted down from -99, and a stored one
 * under its PickID. For a save, the wager must already be stored and its key set on the board,
 * because the picks are written under that key.
 */
#include "business/datacore/CAppConfig.h"
#include "business/wagerbook/tests/WagerBook.h"
#include "testing/TestClock.h"

#include <QTimeZone>

namespace Corbalt::Testing {
namespace {

class CPicksTest : public WagerBook
{
};

TEST_P(CPicksTest, BoardOfADateHoldsOnePickPerLineAndTheWagersStoredPicks)
{
    const int sea = season(kNFL);
    // The 08:30 PM game is stored before the 01:00 PM one, so a board that followed the order of
    // insertion would give -99 to the wrong game.
    const Game late = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day, QStringLiteral("08:30 PM"));
    const Game early = game(sea, QStringLiteral("Packers"), QStringLiteral("Vikings"), day, QStringLiteral("01:00 PM"));
    game(sea, QStringLiteral("Jets"), QStringLiteral("Giants"), day.addDays(1));

    CPicks board;
    // This text has to name the same date as day: the games were placed on day, and the count of 2
    // depends on it.
    load(board, sea, QStringLiteral("12/14/2026"));
    ASSERT_EQ(board.Count(), 2);
    EXPECT_EQ(board.BetStyle(), QStringLiteral("Point Spread & Money Line"));
    CPick *first = board.Item(QStringLiteral("-99"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Number(QStringLiteral("ScheduleID")), early.id); // in time order
    // A pick without a row in Picks has state 2; the stored pick further down has state 1.
    EXPECT_EQ(first->State(), 2);
    EXPECT_EQ(first->Text(QStringLiteral("Away Team")), QStringLiteral("Packers"));
    EXPECT_EQ(first->Text(QStringLiteral("LineTeamID")), QString());
    ASSERT_NE(board.Item(QStringLiteral("-100")), nullptr);
    EXPECT_EQ(board.Item(QStringLiteral("-100"))->Number(QStringLiteral("ScheduleID")), late.id);
    // Filling a board with blank picks does not count as an edit.
    EXPECT_FALSE(board.DataChanged());

    // A stored wager brings its pick under its key; the other line stays a new pick.
    const int w = wager(player(), customBet(kStraight, 1, QStringLiteral("Straight")));
    const int stored = storedPick(w, late);
    CPicks mine;
    load(mine, sea, dayText, w);
    // Two and not three: the stored pick takes the place of the blank one for its game.
    ASSERT_EQ(mine.Count(), 2);
    CPick *pick = mine.Item(id(stored));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->State(), 1);
    EXPECT_EQ(pick->Text(QStringLiteral("Line")), QStringLiteral("+3.5"));
    EXPECT_NE(mine.Item(QStringLiteral("-99")), nullptr);

    // Only the picks made, and none for a wager not stored.
    CPicks made;
    // This board never gets a date and its read still succeeds, unlike the plain GetPicks at the
    // end of this test.
    made.SetActiveConnection(db());
    made.SetWagerID(w);
    made.SetSeasonID(sea);
    EXPECT_TRUE(made.GetPicks(WagerSearchType::MadePicksOnly));
    EXPECT_EQ(made.Count(), 1);
    CPicks none;
    load(none, sea, dayText);
    // The load just before filled this board, so the count of 0 shows that the read empties it
    // while returning false. The read without a date below also returns false but leaves its picks
    // alone.
    EXPECT_FALSE(none.GetPicks(WagerSearchType::MadePicksOnly));
    EXPECT_EQ(none.Count(), 0);

    // Without a date nothing is read and the picks stay.
    mine.SetDateOrWeek(QString());
    mine.SetWagerID(0);
    EXPECT_FALSE(mine.GetPicks());
    EXPECT_EQ(mine.Count(), 2);
}

TEST_P(CPicksTest, DatesAreKeptInOneFormAndWeeksAsTyped)
{
    CPicks board;
    // Blanks around a date are dropped and month and day are padded to two digits.
    board.SetDateOrWeek(QStringLiteral(" 1/5/2005 "));
    EXPECT_EQ(board.DateOrWeek(), QStringLiteral("01/05/2005"));
    board.SetDateOrWeek(QStringLiteral("week 3"));
    EXPECT_EQ(board.DateOrWeek(), QStringLiteral("week 3"));

    // A week board reads the week by its name, in any case.
    const int sea = season(kNFL);
    const Game g = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day);
    run(QStringLiteral("UPDATE Schedule SET WeekID = 3 WHERE ScheduleID = ?"), {g.id});
    CPicks weekly;
    load(weekly, sea, QStringLiteral("WEEK 3"));
    EXPECT_EQ(weekly.Count(), 1);

    // A date that is no date is refused aloud, not read as an empty board.
    CPicks bad;
    bad.SetActiveConnection(db());
    bad.SetSeasonID(sea);
    // The setter takes the impossible date without complaint; it is GetPicks that throws and
    // leaves a message in Errors.
    bad.SetDateOrWeek(QStringLiteral("12/40/2026"));
    EXPECT_THROW(bad.GetPicks(), CorbaltError);
    EXPECT_FALSE(bad.Errors().isEmpty());
}

TEST_P(CPicksTest, PseudoSeasonBoardsSpanEverySportOverTheWindow)
{
    const int football = season(kNFL);
    const int hockey = season(kNHL);
    const Game puck = game(hockey, QStringLiteral("Bruins"), QStringLiteral("Rangers"), day);
    // The window counts its first day: of three days from day, day + 2 is the last one inside.
    const Game kick = game(football, QStringLiteral("Bears"), QStringLiteral("Lions"), day.addDays(2));
    game(football, QStringLiteral("Jets"), QStringLiteral("Giants"), day.addDays(3)); // past the 3 days
    game(football, QStringLiteral("Colts"), QStringLiteral("Titans"), day.addDays(-1));

    CPicks card;
    // Here -99 is a season key, that of the parlay card, and has nothing to do with the -99 that
    // names a new pick.
    load(card, -99, dayText);
    EXPECT_TRUE(card.ParlayCard());
    EXPECT_FALSE(card.TeaserCard());
    EXPECT_EQ(card.BetStyle(), QStringLiteral("Point Spread & Money Line"));
    ASSERT_EQ(card.Count(), 2);
    // By sport name: "NFL Football" before "NHL Hockey".
    EXPECT_EQ(card.Item(1)->Number(QStringLiteral("ScheduleID")), kick.id);
    // The hockey game is played two days earlier yet comes second, so the sport's name outranks
    // the date in the order.
    EXPECT_EQ(card.Item(2)->Number(QStringLiteral("ScheduleID")), puck.id);

    CPicks teaser;
    load(teaser, -96, dayText);
    EXPECT_TRUE(teaser.TeaserCard());
    EXPECT_EQ(teaser.Count(), 2);

    // "Todays Games" narrows to one game when asked; a real season clears the card flags.
    CPicks today;
    load(today, -98, dayText);
    EXPECT_EQ(today.Count(), 2);
    EXPECT_TRUE(today.GetPicks(WagerSearchType::Normal, false, puck.id));
    ASSERT_EQ(today.Count(), 1);
    EXPECT_EQ(today.Item(1)->Number(QStringLiteral("ScheduleID")), puck.id);
    // The flag follows the season key as soon as it is set, with no read in between.
    card.SetSeasonID(football);
    EXPECT_FALSE(card.ParlayCard());

    // A shorter window from the settings.
    CAppConfig settings;
    settings.SetActiveConnection(db());
    settings.TakeReadMark();
    ASSERT_TRUE(settings.SaveValue(QStringLiteral("DaysToShow"), QStringLiteral("1")));
    EXPECT_FALSE(card.GetPicks()); // now the football season's own day, which has no game
    CPicks shortCard;
    load(shortCard, -99, dayText);
    // A window of one day keeps the hockey game on day and drops the football game two days later.
    EXPECT_EQ(shortCard.Count(), 1);

    // The multiple straight wager board carries the amount columns.
    CPicks multi;
    multi.SetActiveConnection(db());
    multi.SetSeasonID(-97);
    multi.SetDateOrWeek(dayText);
    ASSERT_TRUE(multi.GetPicks(WagerSearchType::Normal, true));
    EXPECT_NE(multi.Item(1)->Fields().Item(QStringLiteral("LinePayout")), nullptr);
}

TEST_P(CPicksTest, FuturesBoardListsTheEntities)
{
    const int futures = season(kNFL, 4);
    // Zebras is stored first, so finding Antelopes in first place shows that the board sorts by
    // entity name.
    const Game a = game(futures, QStringLiteral("Zebras"), QStringLiteral("Unused 1"), day);
    const Game b = game(futures, QStringLiteral("Antelopes"), QStringLiteral("Unused 2"), day);
    CPicks board;
    load(board, futures, dayText);
    EXPECT_EQ(board.BetStyle(), QStringLiteral("Future"));
    ASSERT_EQ(board.Count(), 2);
    EXPECT_EQ(board.Item(1)->Text(QStringLiteral("Entity")), QStringLiteral("Antelopes"));
    // The entity of a futures game is its away team.
    EXPECT_EQ(board.Item(1)->Number(QStringLiteral("EntityID")), b.away);
    EXPECT_EQ(board.Item(2)->Number(QStringLiteral("ScheduleID")), a.id);
    // A futures board has no field for a total, and asking for a field that is not there gives a
    // null pointer.
    EXPECT_EQ(board.Item(1)->Fields().Item(QStringLiteral("OverUnderID")), nullptr);
}

TEST_P(CPicksTest, SaveInsertsChosenPicksDeletesClearedOnesAndUpdatesChangedOnes)
{
    const int sea = season(kNFL);
    const Game g1 = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day, QStringLiteral("01:00 PM"));
    const Game g2 = game(sea, QStringLiteral("Packers"), QStringLiteral("Vikings"), day, QStringLiteral("02:00 PM"));
    const Game g3 = game(sea, QStringLiteral("Jets"), QStringLiteral("Giants"), day, QStringLiteral("03:00 PM"));
    const Game g4 = game(sea, QStringLiteral("Colts"), QStringLiteral("Titans"), day, QStringLiteral("04:00 PM"));
    const int parlay = customBet(kParlay, 4, QStringLiteral("4 Team Parlay"));
    const int w = wager(player(), parlay);
    const int cleared = storedPick(w, g2);
    const int changed = storedPick(w, g3);
    // The add time is moved to 09:00 the day before, away from the save's clock at 10:00 on day,
    // so that a save that stamped AddDate again would show.
    run(QStringLiteral("UPDATE Picks SET AddDate = ? WHERE PickID = ?"), {QDateTime(day.addDays(-1), QTime(9, 0)), changed});

    const FixedClock clock(QDateTime(day, QTime(10, 0)));
    CPicks board;
    load(board, sea, dayText, w, parlay);
    ASSERT_EQ(board.Count(), 4);
    set(pickOn(board, g1), {{"LineTeamID", id(g1.home)}, {"Line", QStringLiteral("-3.5")}, {"LineVigAmt", QStringLiteral("-110")}});
    set(pickOn(board, g4), {{"OverUnderID", id(kOver)}, {"OUAmt", QStringLiteral("45.5")}, {"OUVigAmt", QStringLiteral("-110")},
                            {"MoneyLineTeamID", id(g4.away)}, {"MoneyLine", QStringLiteral("+150")}});
    // With both the team and the line emptied, this stored pick has no selection left, and Save
    // deletes its row.
    board.Item(id(cleared))->Fields().Item(QStringLiteral("LineTeamID"))->SetValue(QString());
    board.Item(id(cleared))->Fields().Item(QStringLiteral("Line"))->SetValue(QString());
    board.Item(id(changed))->Fields().Item(QStringLiteral("LineVigAmt"))->SetValue(QStringLiteral("-115"));
    // Selections are counted, not picks: one line on g1, a total and a money line on g4, and the
    // stored line on g3 make 4, while the cleared g2 adds none.
    EXPECT_EQ(board.Selected(), 4);

    board.SetWagerID(w); // as the wager's save hands it on
    short saves = 0;
    QObject::connect(&board, &CPicks::RecordSaveComplete, [&saves] { ++saves; });
    ASSERT_TRUE(board.Save()) << board.Errors().join(u';').toStdString();
    // One signal covers the whole save, though it inserts two rows, updates one and deletes one.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(count(QStringLiteral("Picks"), QStringLiteral("WagerID = ?"), {w}), 3);
    EXPECT_EQ(count(QStringLiteral("Picks"), QStringLiteral("PickID = ?"), {cleared}), 0);
    EXPECT_EQ(Variant::Text(scalar(QStringLiteral("SELECT LineVigAmt FROM Picks WHERE PickID = ?"), {changed})),
              QStringLiteral("-115"));
    // Stamps come from the one clock; a stored pick keeps the day it was added.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AddDate FROM Picks WHERE PickID = ?"), {changed}).toDateTime(),
              QDateTime(day.addDays(-1), QTime(9, 0)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ModifiedDate FROM Picks WHERE PickID = ?"), {changed}).toDateTime(),
              QDateTime(day, QTime(10, 0)));
    // The insert gives the pick its key, so the row is looked up by wager and game.
    const int total = key(QStringLiteral("SELECT PickID FROM Picks WHERE WagerID = ? AND ScheduleID = ?"), {w, g4.id});
    // Both selections of g4 share one row. The line not chosen is stored as empty text but
    // LineBuyPoints as NULL, and SQL needs a different test for each.
    EXPECT_EQ(count(QStringLiteral("Picks"),
                    QStringLiteral("PickID = ? AND OverUnderID = 1 AND OUAmt = '45.5' AND MoneyLine = '+150' "
                                   "AND Line = '' AND MoneyLineTie = 0 AND LineBuyPoints IS NULL AND AddDate IS NOT NULL"),
                    {total}),
              1);

    // A board read again is unchanged.
    CPicks again;
    load(again, sea, dayText, w, parlay);
    EXPECT_FALSE(again.DataChanged());
    // The same four selections now come from three stored rows.
    EXPECT_EQ(again.Selected(), 4);
}

TEST_P(CPicksTest, TodaysGamesTakesTheSeasonOfTheFirstPickWritten)
{
    const int sea = season(kNFL);
    const Game g = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day);
    const int straight = customBet(kStraight, 1, QStringLiteral("Straight"));
    const int w = wager(player(), straight);
    CPicks board;
    // The board is loaded without a wager, as for one not stored yet; the key set on the next line
    // is the one its new row is saved under.
    load(board, -98, dayText, 0, straight);
    board.SetWagerID(w);
    set(pickOn(board, g), {{"MoneyLineTeamID", id(g.home)}, {"MoneyLine", QStringLiteral("-170")}});
    ASSERT_TRUE(board.Save()) << board.Errors().join(u';').toStdString();
    // The save replaces the board's -98 with the season of the game picked, and the row carries
    // that season too.
    EXPECT_EQ(board.SeasonID(), sea);
    EXPECT_EQ(board.BetStyle(), QStringLiteral("Point Spread & Money Line"));
    EXPECT_EQ(count(QStringLiteral("Picks"), QStringLiteral("WagerID = ? AND SeasonID = ?"), {w, sea}), 1);
}

TEST_P(CPicksTest, CountersAndClearing)
{
    const int sea = season(kNFL);
    const Game full = game(sea, QStringLiteral("Bears"), QStringLiteral("Lions"), day, QStringLiteral("01:00 PM"));
    // The "(1H)" before the team names is what sets this game apart as a first half for
    // Selected1H.
    const Game half = game(sea, QStringLiteral("(1H) Bears"), QStringLiteral("(1H) Lions"), day, QStringLiteral("02:00 PM"));
    CPicks board;
    load(board, sea, dayText);
    set(pickOn(board, full), {{"MoneyLineTeamID", id(full.away)}, {"MoneyLine", QStringLiteral("+150")},
                              {"OverUnderID", id(kUnder)}, {"OUAmt", QStringLiteral("45.5")},
                              {"MoneyLineResultID", QStringLiteral("4")}, {"OUResultID", QStringLiteral("4")},
                              {"LineResultID", QStringLiteral("2")}, {"OUVigAmt", QStringLiteral("-105")}});
    set(pickOn(board, half), {{"LineTeamID", id(half.home)}, {"Line", QStringLiteral("-3.5")},
                              {"LineResultID", QStringLiteral("4")}, {"LineOrder", QStringLiteral("1")}});
    // The money line and the total of the full game and the line of the half make 3.
    EXPECT_EQ(board.Selected(), 3);
    EXPECT_EQ(board.Selected1H(), 1);
    // Result 4 stands on the full game's money line and total and on the half's line, which makes
    // 3; the full game's line result of 2 is not counted.
    EXPECT_EQ(board.NoActionCount(), 3);
    EXPECT_TRUE(board.DataChanged());

    // The false is no sign of failure: the counts below show that the selections are gone. The
    // picks themselves stay on the board, whereas Clear removes them.
    EXPECT_FALSE(board.ClearPicks());
    EXPECT_EQ(board.Selected(), 0);
    EXPECT_EQ(board.NoActionCount(), 0);
    // Vigs and orders stay.
    EXPECT_EQ(pickOn(board, full)->Text(QStringLiteral("OUVigAmt")), QStringLiteral("-105"));
    EXPECT_EQ(pickOn(board, half)->Text(QStringLiteral("LineOrder")), QStringLiteral("1"));
    EXPECT_FALSE(board.Clear());
    EXPECT_EQ(board.Count(), 0);
}

// The TEST_P bodies above run only through this instantiation, once for each back-end it supplies.
CORBALT_INSTANTIATE_BACKENDS(CPicksTest);

} // namespace
} // namespace Corbalt::Testing
