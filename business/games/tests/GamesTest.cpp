/*
 * Exercises CSchedules and the CSchedule and CPeriodScores objects it holds against a real
 * database on the supported back-ends. The fixture helpers insert rows by SQL and return their
 * keys; a test then loads or adds games through CSchedules, edits field text, calls Save or a
 * query, and checks the tables by SQL again, so results are judged independently of the class
 * under test. A CSchedules needs its connection first, and stored games have to be read with
 * GetSchedules or GetScheduleForDate before they are edited and saved. Tests that depend on the
 * current time install a FixedClock for the scope in which they ask.
 */
#include "business/datacore/CAppConfig.h"
#include "business/games/CPeriodScores.h"
#include "business/games/CSchedules.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"
#include "testing/WagerBookRemover.h"

#include <QTimeZone>

namespace Corbalt::Testing {
namespace {

// Several tests count Schedule, Wager or PeriodScore rows without naming a season, so they rely on
// a database in which nothing but the test itself has added such rows.
class GamesTest : public BackendTest
{
protected:
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        // INSERT ... RETURNING statements pass through here as well, which is how the helpers get
        // a new row's key from the statement that creates it.
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    // toInt turns NULL, an invalid value or text that is no number into 0. sport() relies on that:
    // a name that is not found comes out as 0, which is taken to be no key.
    int key(const QString &sql, const QVariantList &values = {}) { return scalar(sql, values).toInt(); }
    // The sport of that name, added when the initial data lacks it.
    int sport(const QString &name = QStringLiteral("Games Test Football"))
    {
        const int found = key(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = ?"), {name});
        return found != 0 ? found : key(QStringLiteral("INSERT INTO Sport (Sport) VALUES (?) RETURNING SportID"), {name});
    }
    // Unlike sport(), this looks nothing up: a second call with the same name adds a second team,
    // so tests keep the key they were given.
    int team(int sportID, const QString &name)
    {
        return key(QStringLiteral("INSERT INTO Team (Team, SportID) VALUES (?, ?) RETURNING TeamID"), {name, sportID});
    }
    // betStyleID 4 is the futures style of the initial data.
    int season(int sportID, int year = 2026, int betStyleID = 1, int weeks = 0)
    {
        return key(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks) VALUES (?, ?, ?, ?) "
                                  "RETURNING SeasonID"),
                   {year, sportID, betStyleID, weeks});
    }
    // An invalid QVariant means "not given" and is stored as NULL, so a game without a time or a
    // week differs from one with an empty text. Scores and flags are left to the table's defaults.
    int game(int seasonID, int awayID, int homeID, const QDate &date, const QVariant &time = QVariant(),
             const QVariant &weekID = QVariant())
    {
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime, WeekID) "
                                  "VALUES (?, ?, ?, ?, ?, ?) RETURNING ScheduleID"),
                   {seasonID, awayID, homeID, date, time.isValid() ? time : Variant::Null(),
                    weekID.isValid() ? weekID : Variant::Null()});
    }
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {})
    {
        // The table name and the condition are put into the SQL text, and just the values are
        // bound. The values must therefore match the question marks of the condition in number and
        // order.
        return key(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values);
    }
    // The value goes in as text, the way a form would supply it, so the class has to parse and
    // check it. A failed ASSERT leaves this helper but not the calling test, which carries on with
    // its next line.
    void set(CSchedule *item, const QString &name, const QString &value)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->Fields().Item(name), nullptr) << name.toStdString();
        item->Fields().Item(name)->SetValue(value);
    }
    // The item is not checked for null here, so callers assert it first.
    QString text(CSchedule *item, const QString &name) { return item->Text(name); }

    // A new game of the season on the form, its teams and date filled in.
    CSchedule *newGame(CSchedules &games, int seasonID, int away, int home, const QString &date)
    {
        // AddNew files the unsaved game under the key "-99", and this is how the helper finds it.
        // Tests that call the helper again on the same collection use the pointer returned last,
        // not an earlier one.
        games.AddNew(seasonID);
        CSchedule *item = games.Item(QStringLiteral("-99"));
        // If the game was not added, the null pointer goes back to the caller instead of crashing
        // here.
        if (item) {
            item->Fields().Item(QStringLiteral("AwayTeamID"))->SetValue(QString::number(away));
            item->Fields().Item(QStringLiteral("HomeTeamID"))->SetValue(QString::number(home));
            item->Fields().Item(QStringLiteral("GameDate"))->SetValue(date);
        }
        return item;
    }

    // The same day as the text "12/14/2026" that the tests type into forms and pass to queries.
    // Changing one without the other would make the inserted games and the requested date miss
    // each other.
    const QDate day{2026, 12, 14};
};

TEST_P(GamesTest, GameTimesAreRewrittenAndChecked)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), h = team(s, QStringLiteral("Lions"));
    CSchedules games;
    games.SetActiveConnection(db());
    CSchedule *item = newGame(games, sea, a, h, QStringLiteral("12/14/2026"));
    ASSERT_NE(item, nullptr);
    // The kept text is what the field holds after validation, because ValidateData rewrites the
    // field itself.
    struct Case
    {
        const char *typed;
        const char *kept;
        bool valid;
    };
    // A 12-hour time gets its leading zero, a 24-hour time and the ET suffix stay, and an empty
    // time is accepted. Text that cannot be read as a time stays as typed, so "25:99" is still
    // there to be corrected.
    const Case cases[] = {{"7:30 PM", "07:30 PM", true}, {"7:30 PM ET", "07:30 PM ET", true},
                          {"19:05 ET", "19:05 ET", true}, {"", "", true},
                          {"25:99", "25:99", false},      {"TBA", "TBA", false}};
    for (const Case &c : cases) {
        set(item, QStringLiteral("GameTime"), QString::fromLatin1(c.typed));
        // This has to come before the check of the text, since the rewriting happens during
        // validation.
        EXPECT_EQ(item->ValidateData(false, QStringLiteral("Point Spread"), false), c.valid) << c.typed;
        EXPECT_EQ(text(item, QStringLiteral("GameTime")), QString::fromLatin1(c.kept)) << c.typed;
        // The message must be there in exactly the cases that are refused, which ties the refusal
        // to the time and not to another rule.
        EXPECT_EQ(item->Errors().contains(QStringLiteral("Invalid game time supplied")), !c.valid) << c.typed;
    }
}

TEST_P(GamesTest, TeamAlreadyPlayingThatDayOrWeek)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions")),
              c = team(s, QStringLiteral("Packers")), d = team(s, QStringLiteral("Vikings"));
    // These two games occupy all four teams on the day, so a further pairing of them on that date
    // has to clash.
    game(sea, a, b, day);
    game(sea, c, d, day);
    CSchedules games;
    games.SetActiveConnection(db());

    // Home and away are swapped against the stored game. It still counts as the same pair and
    // gives one message about both teams, not one for each.
    CSchedule *item = newGame(games, sea, b, a, QStringLiteral("12/14/2026"));
    EXPECT_FALSE(item->ValidateData(false, QStringLiteral("Point Spread"), false));
    // The comparison is exact, including the two spaces in front of "on this date".
    EXPECT_EQ(item->Errors(), QStringList{QStringLiteral("These teams are already playing each other  on this date")});

    // Packers and Bears both play that day, but against other opponents, so each side gets its own
    // message, the home team first.
    item = newGame(games, sea, c, a, QStringLiteral("12/14/2026"));
    EXPECT_FALSE(item->ValidateData(false, QStringLiteral("Point Spread"), false));
    EXPECT_EQ(item->Errors(), (QStringList{QStringLiteral("Home team is already playing  on this date"),
                                           QStringLiteral("Away team is already playing  on this date")}));

    // Bears already play on this date, yet only the message about different teams is expected:
    // that rule is reported without the clash messages that would otherwise follow from the stored
    // game.
    item = newGame(games, sea, a, a, QStringLiteral("12/14/2026"));
    EXPECT_EQ(item->Errors().isEmpty(), true);
    EXPECT_FALSE(item->ValidateData(false, QStringLiteral("Point Spread"), false));
    EXPECT_EQ(item->Errors(), QStringList{QStringLiteral("Home and Away teams must be different")});

    // The next day is free; a season by weeks words it by the week.
    item = newGame(games, sea, c, a, QStringLiteral("12/15/2026"));
    // Packers against Bears was refused for the 14th a few lines up, so only the date makes the
    // difference here.
    EXPECT_TRUE(item->ValidateData(false, QStringLiteral("Point Spread"), false)) << item->Errors().join(u';').toStdString();
    const int week = key(QStringLiteral("INSERT INTO Week (Week, SortOrder) VALUES ('Week 15', 15) RETURNING WeekID"));
    // The last argument sets Weeks to 1, which makes this a season by weeks. It is a season of its
    // own, so the games inserted above do not count in it.
    const int weekly = season(s, 2027, 1, 1);
    // Stored for the 14th while the new game is dated the 20th. The dates differ and the week is
    // the same, so a clash can come from the week alone. Packers have no game in this season,
    // which leaves the away team as the one message.
    game(weekly, a, b, day, QVariant(), week);
    item = newGame(games, weekly, a, c, QStringLiteral("12/20/2026"));
    set(item, QStringLiteral("WeekID"), QString::number(week));
    // The first argument is true for the season by weeks, where the calls above pass false.
    EXPECT_FALSE(item->ValidateData(true, QStringLiteral("Point Spread"), false));
    EXPECT_EQ(item->Errors(), QStringList{QStringLiteral("Away team is already playing this week")});
}

TEST_P(GamesTest, PostponedAndNonRegulationScoreRules)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    const int id = game(sea, a, b, day);
    CSchedules games;
    games.SetActiveConnection(db());
    // The key limits the read to this one game, which is then taken from the collection as an
    // object. Validation of a stored game must not count the game's own row as a clash, or the
    // valid cases below would fail.
    ASSERT_TRUE(games.GetSchedules(sea, id, false, 0));
    CSchedule *item = games.Item(QString::number(id));
    ASSERT_NE(item, nullptr);
    struct Case
    {
        const char *postponed, *notReg, *away, *home, *message; // message "" when valid
    };
    // A postponed game may carry 0 and 0 but not a 3. In a game that is not postponed a 0 is an
    // entered score, so 0 against an empty field is incomplete, while two empty fields mean not
    // yet played. Marking the game as non-regulation makes the scores compulsory.
    const Case cases[] = {
        {"1", "0", "0", "0", ""},
        {"1", "0", "", "3", "Scores can't be provided if the game is postponed"},
        {"0", "0", "14", "", "Scores are incomplete"},
        {"0", "0", "0", "", "Scores are incomplete"},
        {"0", "0", "", "", ""},
        {"0", "1", "", "", "Score must be provided for non-regulation games"},
        {"0", "1", "20", "17", ""},
        {"0", "0", "2x", "17", "Away Score must be a whole number"},
    };
    // The item is reused, so all four fields are set for each case. Valid cases follow refused
    // ones, which also shows that the errors of an earlier validation do not linger.
    for (const Case &c : cases) {
        set(item, QStringLiteral("Postponed"), QString::fromLatin1(c.postponed));
        set(item, QStringLiteral("NotRegGame"), QString::fromLatin1(c.notReg));
        set(item, QStringLiteral("AwayScore"), QString::fromLatin1(c.away));
        set(item, QStringLiteral("HomeScore"), QString::fromLatin1(c.home));
        const QString message = QString::fromLatin1(c.message);
        // The last argument is true here, unlike in the tests of times and teams, where no scores
        // are looked at.
        EXPECT_EQ(item->ValidateData(false, QStringLiteral("Point Spread"), true), message.isEmpty()) << c.message;
        EXPECT_EQ(item->Errors(), message.isEmpty() ? QStringList() : QStringList{message}) << c.message;
    }
}

TEST_P(GamesTest, SavingNewGameStoresItUnderItsKeyWithFlagsZeroAndScoresNull)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    CSchedules games;
    games.SetActiveConnection(db());
    newGame(games, sea, a, b, QStringLiteral("12/14/2026"));
    set(games.Item(QStringLiteral("-99")), QStringLiteral("GameTime"), QStringLiteral("7:30 PM"));
    // The game goes in without a separate call to ValidateData; the rewritten time found in the
    // table below shows that the save does that work itself.
    ASSERT_TRUE(games.Save(false, 0)) << games.Errors().join(u';').toStdString();

    ASSERT_EQ(games.Count(), 1);
    // After the insert the game is filed under its database key and the temporary key is gone.
    // Code that saves a new game has to look it up again by the new key.
    EXPECT_EQ(games.Item(QStringLiteral("-99")), nullptr);
    // No condition is needed, because the game just saved is the single row of the table.
    const int id = key(QStringLiteral("SELECT ScheduleID FROM Schedule"));
    CSchedule *stored = games.Item(QString::number(id));
    ASSERT_NE(stored, nullptr);
    // State 1 is also what a stored period score carries in the tests below, where a new one
    // carries 2. With DataChanged cleared, the item stands as if it had just been read.
    EXPECT_EQ(stored->State(), 1);
    EXPECT_FALSE(stored->DataChanged());
    // Flags left untouched on the form are stored as 0, but untouched scores stay NULL. The
    // difference matters: NULL is a game without a result, 0 and 0 would be a played one.
    EXPECT_EQ(count(QStringLiteral("Schedule"),
                    QStringLiteral("GameTime = '07:30 PM' AND GameDate = ? AND Web = 0 AND PropWinner = 0 AND Postponed = 0 "
                                   "AND AwayScore IS NULL AND HomeScore IS NULL"),
                    {day}),
              1);

    // Scores entered later are written; a nothing-to-save collection says so.
    set(stored, QStringLiteral("AwayScore"), QStringLiteral("21"));
    set(stored, QStringLiteral("HomeScore"), QStringLiteral("0"));
    // A typed "0" must reach the table as the number 0 and not as NULL, otherwise a shut-out would
    // look like a missing score.
    ASSERT_TRUE(games.Save(true, 0));
    EXPECT_EQ(count(QStringLiteral("Schedule"), QStringLiteral("AwayScore = 21 AND HomeScore = 0")), 1);
    CSchedules empty;
    empty.SetActiveConnection(db());
    // With no games in the collection the save reports failure and gives its reason, rather than
    // passing as a save that had nothing to do.
    EXPECT_FALSE(empty.Save(false, 0));
    EXPECT_EQ(empty.Errors(), QStringList{QStringLiteral("Nothing to save.")});
}

TEST_P(GamesTest, FuturesResultsNeedExactlyOneWinnerAndOddsReachTheLines)
{
    const int s = sport();
    // Bet style 4 makes this a futures season. Its Schedule rows are propositions: one team in
    // AwayTeamID, no home team, and odds as text.
    const int sea = season(s, 2026, 4);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    const int pa = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, GameDate, Odds) VALUES (?, ?, ?, '2/1') "
                                      "RETURNING ScheduleID"),
                       {sea, a, day});
    const int pb = key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, GameDate, Odds) VALUES (?, ?, ?, '3/1') "
                                      "RETURNING ScheduleID"),
                       {sea, b, day});
    for (const int id : {pa, pb}) {
        // The line starts as 'x', which no odds in this test produce, so finding other text there
        // later proves that the save wrote it.
        Platform::Command(db()).Execute(
            QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line) VALUES (?, ?, 'x')"), QVariantList{sea, id});
    }
    CSchedules games;
    games.SetActiveConnection(db());
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), false, 0, false, false));
    ASSERT_EQ(games.Count(), 2);
    CSchedule *first = games.Item(QString::number(pa));
    CSchedule *second = games.Item(QString::number(pb));

    // The first argument true makes this a save of results, the kind to which the winner rule
    // applies.
    EXPECT_FALSE(games.Save(true, 0));
    EXPECT_EQ(games.Errors(), QStringList{QStringLiteral("1 winner must be selected. You selected none.")});
    set(first, QStringLiteral("PropWinner"), QStringLiteral("1"));
    set(second, QStringLiteral("PropWinner"), QStringLiteral("1"));
    // Both propositions are marked as winners now, and the count of 2 appears in the message.
    EXPECT_FALSE(games.Save(true, 0));
    EXPECT_EQ(games.Errors(), QStringList{QStringLiteral("1 winner must be selected. You selected 2.")});
    set(second, QStringLiteral("Postponed"), QStringLiteral("1"));
    // The second proposition still has its winner mark, but being postponed it is left out of the
    // count: of the two marked, one remains, and the save goes through.
    EXPECT_TRUE(games.Save(true, 0)) << games.Errors().join(u';').toStdString();

    // Editing odds is no results save: no winner rule, and both propositions' lines follow.
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), false, 0, false, false));
    set(games.Item(QString::number(pa)), QStringLiteral("Odds"), QStringLiteral("5/2"));
    set(games.Item(QString::number(pb)), QStringLiteral("Odds"), QStringLiteral("7 / 1"));
    set(games.Item(QString::number(pb)), QStringLiteral("PropWinner"), QStringLiteral("0"));
    ASSERT_TRUE(games.Save(false, 0)) << games.Errors().join(u';').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Line FROM LinesOdds WHERE ScheduleID = ?"), {pa}).toString(), QStringLiteral("5/2"));
    // The odds are copied as typed, spaces included, unlike game times, which are rewritten.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Line FROM LinesOdds WHERE ScheduleID = ?"), {pb}).toString(), QStringLiteral("7 / 1"));

    // Bad odds and a proposition entered twice for the event are refused.
    CSchedule *item = newGame(games, sea, a, 0, QStringLiteral("12/14/2026"));
    set(item, QStringLiteral("Odds"), QStringLiteral("2.5/1"));
    // Bears already have a proposition on this date, and "2.5/1" is not made of whole numbers.
    // Both messages are expected, so the first failure does not end the check.
    EXPECT_FALSE(item->ValidateData(false, QStringLiteral("Future"), false));
    EXPECT_EQ(item->Errors(), (QStringList{QStringLiteral("This future proposition has already been set up"),
                                           QStringLiteral("Odds are invalid. Acceptable odds are: 2/1, 5/2, etc")}));
}

// A period's read takes the scores of every game of the date together: each game gets its own
// row of that period, a game without one a new score, and other periods and dates stay out.
TEST_P(GamesTest, APeriodIsReadWithEachGamesOwnScores)
{
    // The scores inserted below differ from game to game, so a row given to the wrong game would
    // show up in the comparison.
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    const int c = team(s, QStringLiteral("Packers")), d = team(s, QStringLiteral("Vikings"));
    const int first = game(sea, a, b, day, QStringLiteral("01:00 PM"));
    const int second = game(sea, c, d, day, QStringLiteral("04:00 PM"));
    // This game gets no PeriodScore row. It must still come back with a score object, an empty one
    // that can be filled in and saved.
    const int unscored = game(sea, b, c, day, QStringLiteral("08:00 PM"));
    // Outside the requested date, although in the same season and with a score for the same
    // period.
    const int nextDay = game(sea, a, d, day.addDays(1));
    const auto score = [this](int id, int period, int away, int home) {
        return key(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, ?, ?, ?) "
                                  "RETURNING PeriodScoreID"),
                   {id, period, away, home});
    };
    const int firstHalf = score(first, 1, 7, 3);
    // A second-period row of the first game. If the read ignored the period, 14 - 0 could turn up
    // in place of 7 - 3, or the count of scores would be 2.
    score(first, 2, 14, 0);
    const int secondHalf = score(second, 1, 0, 10);
    score(nextDay, 1, 1, 1);

    CSchedules games;
    games.SetActiveConnection(db());
    // The fourth argument is the period whose scores are read along with the games. Other tests
    // pass 0 when they work with the final scores.
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), false, 1, false, false));
    ASSERT_EQ(games.Count(), 3);
    const struct
    {
        int game;
        int key; // 0: a new score
        const char *away, *home;
    } expected[] = {{first, firstHalf, "7", "3"}, {second, secondHalf, "0", "10"}, {unscored, 0, "", ""}};
    // Items are found by the game's key and the scores by the period's number as text, so the
    // order in which the rows arrive does not matter.
    for (const auto &e : expected) {
        CPeriodScores &scores = games.Item(QString::number(e.game))->PeriodScores();
        // One score object per game is expected, whether or not the table had a row for it.
        ASSERT_EQ(scores.Count(), 1) << e.game;
        CPeriodScore *half = scores.Item(QStringLiteral("1"));
        ASSERT_NE(half, nullptr) << e.game;
        CFields &fields = half->Fields();
        EXPECT_EQ(Variant::Text(fields.Item(QStringLiteral("ScheduleID"))->Value()), QString::number(e.game));
        EXPECT_EQ(Variant::Text(fields.Item(QStringLiteral("AwayScore"))->Value()), QLatin1String(e.away)) << e.game;
        EXPECT_EQ(Variant::Text(fields.Item(QStringLiteral("HomeScore"))->Value()), QLatin1String(e.home)) << e.game;
        // The state decides what a save has to do: 1 stands for a score that has its row, 2 for
        // one still to be inserted.
        EXPECT_EQ(half->State(), e.key != 0 ? 1 : 2) << e.game;
        if (e.key != 0)
            EXPECT_EQ(Variant::Text(fields.Item(QStringLiteral("PeriodScoreID"))->Value()), QString::number(e.key));
    }

    // The new score of the unscored game is written on save, the others kept.
    games.Item(QString::number(unscored))->PeriodScores().Item(QStringLiteral("1"))->Fields().Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("3"));
    games.Item(QString::number(unscored))->PeriodScores().Item(QStringLiteral("1"))->Fields().Item(QStringLiteral("HomeScore"))->SetValue(QStringLiteral("6"));
    // The save is given the same period as the read, so the scores of that half are the ones
    // written.
    ASSERT_TRUE(games.Save(true, 1));
    // Three first-period rows were inserted above, one of them for the next day, and the save adds
    // the fourth. A higher number would mean that a kept score had been inserted again.
    EXPECT_EQ(key(QStringLiteral("SELECT COUNT(*) FROM PeriodScore WHERE Period = 1")), 4);
    EXPECT_EQ(key(QStringLiteral("SELECT HomeScore FROM PeriodScore WHERE ScheduleID = ? AND Period = 1"), {unscored}), 6);
}

TEST_P(GamesTest, PeriodScoresValidateAndSavingTwiceKeepsOneRow)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    const int id = game(sea, a, b, day);
    CSchedules games;
    games.SetActiveConnection(db());
    // The game has no period score yet, so this read supplies a new, empty one for period 1.
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), false, 1, false, false));
    CPeriodScores &scores = games.Item(QString::number(id))->PeriodScores();
    CPeriodScore *half = scores.Item(QStringLiteral("1"));
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->State(), 2);
    // Just the requested period is present; asking for another gives a null pointer, which callers
    // have to expect.
    EXPECT_EQ(scores.Item(QStringLiteral("3")), nullptr);

    struct Case
    {
        const char *postponed, *away, *home, *message;
    };
    // The same rules as for final scores, with one more detail: a postponed half accepts a 0
    // beside an empty field, while a half that is not postponed calls that pair incomplete,
    // because there the 0 counts as a score.
    const Case cases[] = {{"1", "0", "", ""},
                          {"1", "", "3", "Scores can't be provided if the game is postponed"},
                          {"0", "0", "", "Scores are incomplete"},
                          {"0", "", "", ""},
                          {"0", "7", "x", "Home Score must be a whole number"}};
    // The score object is reused, and valid cases after refused ones need an empty error list
    // again.
    for (const Case &c : cases) {
        half->Fields().Item(QStringLiteral("Postponed"))->SetValue(QString::fromLatin1(c.postponed));
        half->Fields().Item(QStringLiteral("AwayScore"))->SetValue(QString::fromLatin1(c.away));
        half->Fields().Item(QStringLiteral("HomeScore"))->SetValue(QString::fromLatin1(c.home));
        const QString message = QString::fromLatin1(c.message);
        EXPECT_EQ(half->ValidatePeriodScore(), message.isEmpty()) << c.message;
        EXPECT_EQ(half->Errors(), message.isEmpty() ? QStringList() : QStringList{message}) << c.message;
    }

    // Invalid scores stop the save of the games' halves; valid ones are written once, then updated.
    half->Fields().Item(QStringLiteral("Postponed"))->SetValue(QStringLiteral("0"));
    half->Fields().Item(QStringLiteral("AwayScore"))->SetValue(QStringLiteral("7"));
    half->Fields().Item(QStringLiteral("HomeScore"))->SetValue(QString());
    // 7 against an empty field is incomplete, and the error of the half makes the save of the
    // whole collection return false.
    EXPECT_FALSE(games.Save(true, 1));
    half->Fields().Item(QStringLiteral("HomeScore"))->SetValue(QStringLiteral("10"));
    ASSERT_TRUE(games.Save(true, 1));
    // Looked up again after the save instead of trusting that the earlier pointer still refers to
    // the object in the collection.
    half = scores.Item(QStringLiteral("1"));
    ASSERT_NE(half, nullptr);
    // The state has gone from 2 to 1, so the next save updates the row instead of inserting
    // another.
    EXPECT_EQ(half->State(), 1);
    half->Fields().Item(QStringLiteral("HomeScore"))->SetValue(QStringLiteral("13"));
    ASSERT_TRUE(games.Save(true, 1));
    // Nothing has changed since the save just before. It still succeeds, unlike the save of an
    // empty collection, and must add no row.
    ASSERT_TRUE(games.Save(true, 1));
    EXPECT_EQ(count(QStringLiteral("PeriodScore")), 1);
    // IgnoreWeb was not set anywhere in this test and is expected as 0, not NULL.
    EXPECT_EQ(count(QStringLiteral("PeriodScore"),
                    QStringLiteral("ScheduleID = ? AND Period = 1 AND AwayScore = 7 AND HomeScore = 13 AND Postponed = 0 "
                                   "AND IgnoreWeb = 0"),
                    {id}),
              1);
}

TEST_P(GamesTest, GameInProgressAroundItsStart)
{
    // Times without a suffix are read in the local zone, so the zone is pinned; otherwise the
    // expected results would depend on the machine running the test.
    ScopedTimeZone zone("America/Chicago");
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    const int eastern = game(sea, a, b, day, QStringLiteral("7:30 PM ET"));   // 6:30 PM in Chicago
    const int local = game(sea, a, b, day, QStringLiteral("19:05"));          // Chicago's own time
    // A missing time counts as the end of the day in Eastern time, which is 22:59 in Chicago. The
    // game therefore starts one hour before the "TBA" one below.
    const int untimed = game(sea, a, b, day);                                 // 23:59 ET
    // Inserted by SQL because ValidateData refuses this text. A stored time that cannot be read
    // must still give an answer, and it is taken as the end of the local day.
    const int tba = game(sea, a, b, day, QStringLiteral("TBA"));              // 23:59 local
    const QTimeZone chicago("America/Chicago");
    CSchedules games;
    games.SetActiveConnection(db());
    struct Case
    {
        int game;
        QTime now;
        bool started;
    };
    // The times lie close on either side of the start. For the first game, 7:30 PM Eastern is
    // 18:30 in Chicago, so 18:29 is before and 18:31 after. Game 0 does not exist and gives false,
    // not an error.
    const Case cases[] = {{eastern, QTime(18, 29), false}, {eastern, QTime(18, 31), true},
                          {local, QTime(19, 4), false},    {local, QTime(19, 6), true},
                          {untimed, QTime(22, 58), false}, {untimed, QTime(23, 0), true},
                          {tba, QTime(23, 58), false},     {0, QTime(23, 58), false}};
    for (const Case &c : cases) {
        // The clock lasts for one pass of the loop, so each case has its own time.
        FixedClock clock(QDateTime(day, c.now, chicago));
        EXPECT_EQ(games.GameInProgress(c.game), c.started) << c.game << " " << c.now.toString().toStdString();
    }
    // A delay of 15 minutes: the eastern game starts counting at 6:45 PM Chicago time.
    CAppConfig settings;
    settings.SetActiveConnection(db());
    settings.TakeReadMark();
    // The setting is stored in the database and the same games object is asked again, so the delay
    // has to be picked up without creating a new collection.
    ASSERT_TRUE(settings.SaveValue(QStringLiteral("AutoInactivateDelayMin"), QStringLiteral("15")));
    {
        // 18:30 plus 15 minutes is 18:45, and at that very minute the game does not count as
        // started. The inner scope ends this clock before the next one is installed.
        FixedClock clock(QDateTime(day, QTime(18, 45), chicago));
        EXPECT_FALSE(games.GameInProgress(eastern));
    }
    FixedClock clock(QDateTime(day, QTime(18, 46), chicago));
    EXPECT_TRUE(games.GameInProgress(eastern));

    // A start that cannot be read never passes for a game not yet begun.
    Platform::Command(db()).Execute(QStringLiteral("ALTER TABLE Schedule RENAME TO ScheduleGone"));
    // Without a place for the error the failed read is thrown.
    EXPECT_THROW(games.GameInProgress(eastern), CorbaltError);
    QString error;
    // With a place for the error the same failure returns false and fills the text. False alone
    // looks like a game that has not begun, so a caller using this form has to examine the text
    // before relying on the answer.
    EXPECT_FALSE(games.GameInProgress(eastern, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(GamesTest, DeletingGamesTakesTheirWagersLinesHistoryAndScores)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions")),
              c = team(s, QStringLiteral("Packers")), d = team(s, QStringLiteral("Vikings"));
    // Two games fall on the day to be deleted; the third, a week later, must survive with
    // everything attached to it.
    const int g1 = game(sea, a, b, day), g2 = game(sea, c, d, day), other = game(sea, a, c, day.addDays(7));
    const int player = key(QStringLiteral("INSERT INTO Player (Alias) VALUES ('Games Tester') RETURNING PlayerID"));
    // Makes one wager with a pick for each game given and returns its key. Two games make a
    // parlay.
    const auto wager = [&](const QList<int> &gameIDs) {
        const int wagerID = key(QStringLiteral("INSERT INTO Wager (PlayerID, WagerAmt) VALUES (?, ?) RETURNING WagerID"),
                                {player, Testing::MoneyValue(10.0)});
        for (const int id : gameIDs)
            key(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID) VALUES (?, ?, ?) RETURNING PickID"),
                {wagerID, sea, id});
        return wagerID;
    };
    wager({g1, other}); // a parlay with one pick on the day goes whole
    // This wager touches just the surviving game, so it is the one that must be left.
    const int kept = wager({other});
    for (const int id : {g1, g2, other}) {
        Platform::Command(db()).Execute(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line) VALUES (?, ?, '-3')"),
                                        QVariantList{sea, id});
        Platform::Command(db()).Execute(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period) VALUES (?, 1)"),
                                        QVariantList{id});
    }
    // The test inserts no history itself; adding a line is enough to create it. Checking that here
    // keeps the later count of 0 from passing merely because there was never any history.
    ASSERT_GT(count(QStringLiteral("LinesOddsH"), QStringLiteral("ScheduleID = ?"), {g1}), 0);

    CSchedules games;
    games.SetActiveConnection(db());
    Testing::WagerBookRemover wagerBook;
    // The remover is handed over by address, so it has to stay alive for as long as games are
    // deleted through this collection.
    games.SetWagerRemover(&wagerBook);
    ASSERT_TRUE(games.GetSchedules(sea, 0, true, 0)); // the schedule the screen deletes from
    // Blank text is refused instead of being taken as "no date given", which might otherwise reach
    // more games than intended. The impossible date in the next call is refused as well.
    EXPECT_FALSE(games.DeleteGames(sea, QStringLiteral("  ")));
    EXPECT_FALSE(games.DeleteGames(sea, QStringLiteral("13/45/2026")));
    ASSERT_TRUE(games.DeleteGames(sea, QStringLiteral("12/14/2026")));
    // Two of the three games are gone, and of the two wagers the parlay went too, although one of
    // its picks was on the surviving game.
    EXPECT_EQ(count(QStringLiteral("Schedule")), 1);
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
    EXPECT_EQ(key(QStringLiteral("SELECT WagerID FROM Wager")), kept);
    // Counts the rows that belong to a game other than the survivor, so leftovers of either
    // deleted game would be found.
    for (const char *table : {"LinesOdds", "LinesOddsH", "PeriodScore"})
        EXPECT_EQ(count(QString::fromLatin1(table), QStringLiteral("ScheduleID <> ?"), {other}), 0) << table;

    // A delete that fails part-way leaves everything in place.
    Platform::Command(db()).Execute(QStringLiteral("CREATE TABLE Blocker (ScheduleID INTEGER REFERENCES Schedule (ScheduleID))"));
    // The reference from this table makes the database refuse to delete the game's row, which
    // gives a failure in the middle of the work.
    Platform::Command(db()).Execute(QStringLiteral("INSERT INTO Blocker VALUES (?)"), QVariantList{other});
    // The exception alone is not enough: the wager and the line counted below must still be there,
    // so whatever was removed before the failure has to be rolled back.
    EXPECT_THROW(games.Delete(other), CorbaltError);
    EXPECT_EQ(count(QStringLiteral("Wager")), 1);
    EXPECT_EQ(count(QStringLiteral("LinesOdds")), 1);
}

TEST_P(GamesTest, FirstHalfScoresCopyToTheFullGame)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    // First halves are set up as games of their own between teams named with a "(1H)" prefix. The
    // differing case of "bears" and the trailing blank after "Lions" check that the names are
    // matched to the full teams regardless of both.
    const int a1 = team(s, QStringLiteral("(1H) bears")), b1 = team(s, QStringLiteral("(1H) Lions "));
    const int full = game(sea, a, b, day);
    const int half = game(sea, a1, b1, day);
    // The same teams as the full game but one day later, to show that the date is part of the
    // match.
    const int later = game(sea, a, b, day.addDays(1));
    // The half's result stands in the final score columns of its own row; the copy moves it to
    // period 1 of the full game.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET AwayScore = 10, HomeScore = 3 WHERE ScheduleID = ?"),
                                    QVariantList{half});
    CSchedules games;
    games.SetActiveConnection(db());
    // The copy is refused until the collection has read the games, so the order of read first,
    // copy second is required.
    EXPECT_THROW(games.Copy1HScoresToFull(sea, QStringLiteral("12/14/2026")), CorbaltError) << "read nothing: no mark";
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), false, 1, false, false));
    ASSERT_TRUE(games.Copy1HScoresToFull(sea, QStringLiteral("12/14/2026")));
    // The row belongs to the full game and not to the half, and it did not exist before the copy.
    EXPECT_EQ(count(QStringLiteral("PeriodScore"), QStringLiteral("ScheduleID = ? AND Period = 1 AND AwayScore = 10 AND HomeScore = 3"),
                    {full}),
              1);
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET HomeScore = 7 WHERE ScheduleID = ?"), QVariantList{half});
    // A second copy after a correction must update the row written by the first. It needs no new
    // read in between.
    ASSERT_TRUE(games.Copy1HScoresToFull(sea, QStringLiteral("12/14/2026")));
    // Still one row in the whole table, so nothing was inserted twice, and the half's own game
    // received none.
    EXPECT_EQ(count(QStringLiteral("PeriodScore")), 1);
    EXPECT_EQ(count(QStringLiteral("PeriodScore"), QStringLiteral("ScheduleID = ? AND HomeScore = 7"), {full}), 1);
    EXPECT_EQ(count(QStringLiteral("PeriodScore"), QStringLiteral("ScheduleID = ?"), {later}), 0);
}

TEST_P(GamesTest, CalendarQueries)
{
    ScopedTimeZone zone("America/Chicago");
    // The name matters here: the NFL rule about seasons that run into the next year would not be
    // tested with the fixture's default sport.
    const int s = sport(QStringLiteral("NFL Football"));
    // The season is named 2025, while its games below are played in January 2026.
    const int sea = season(s, 2025);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions"));
    const int week = key(QStringLiteral("INSERT INTO Week (Week, SortOrder) VALUES ('Week 3', 3) RETURNING WeekID"));
    // Both games share one week, so two different dates must lead to the same week name.
    game(sea, a, b, QDate(2026, 1, 10), QVariant(), week);
    game(sea, b, a, QDate(2026, 1, 17), QVariant(), week);
    CSchedules games;
    games.SetActiveConnection(db());
    {
        // With the 15th as today, the game on the 10th is past and the one on the 17th is next.
        // The answer is text with two-digit month and day.
        FixedClock clock(QDateTime(QDate(2026, 1, 15), QTime(12, 0)));
        EXPECT_EQ(games.GetUpcomingGameDate(sea), QStringLiteral("01/17/2026"));
        // An NFL season named by the year it began is current in January; Web games make it downloadable.
        EXPECT_FALSE(games.DownloadFromWeb(sea, QDate(2026, 1, 17), false));
        EXPECT_TRUE(games.DownloadFromWeb(sea, QDate(2026, 1, 17), true));
    }
    {
        // One day after the last game nothing is left to come, and the answer is an empty text,
        // not the last date.
        FixedClock clock(QDateTime(QDate(2026, 1, 18), QTime(12, 0)));
        EXPECT_EQ(games.GetUpcomingGameDate(sea), QString());
    }
    {
        // By September 2026 the season named 2025 is no longer current, so even the flag that
        // allowed the download in January does not help.
        FixedClock clock(QDateTime(QDate(2026, 9, 15), QTime(12, 0)));
        EXPECT_FALSE(games.DownloadFromWeb(sea, QDate(2026, 1, 17), true));
    }
    EXPECT_EQ(games.GetWeekOfGameDate(sea, QDate(2026, 1, 10)), QStringLiteral("Week 3"));
    // This form takes the date as text and accepts a month without a leading zero. Blank text
    // gives an empty week name instead of an error.
    EXPECT_EQ(games.GetWeekOfGameDate(sea, QStringLiteral("1/17/2026")), QStringLiteral("Week 3"));
    EXPECT_EQ(games.GetWeekOfGameDate(sea, QStringLiteral(" ")), QString());
}

TEST_P(GamesTest, GameInfoListingsAndImportWindow)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions")),
              c = team(s, QStringLiteral("Packers")), d = team(s, QStringLiteral("Vikings"));
    // The later game is inserted first, so a listing in key order would differ from one in order
    // of time.
    const int late = game(sea, a, b, day, QStringLiteral("08:00 PM"));
    const int early = game(sea, c, d, day, QStringLiteral("01:00 PM"));
    // Inserted last but played a day earlier, which makes the order by date visible too.
    const int before = game(sea, d, a, day.addDays(-1));
    Platform::Command(db()).Execute(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) "
                                                   "VALUES (?, 1, 10, 3), (?, 2, 7, 14)"),
                                    QVariantList{late, late});
    // The late game carries the lower rotation number.
    Platform::Command(db()).Execute(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, RotAway) VALUES "
                                                   "(?, ?, '101'), (?, ?, '  '), (?, ?, '203')"),
                                    QVariantList{sea, late, sea, early, sea, before});
    CSchedules games;
    games.SetActiveConnection(db());

    // The result is left in rstData, on the game's row, and is read from there by column name.
    games.GetGameInfo(late, QStringLiteral("Point Spread"));
    ASSERT_FALSE(games.rstData().IsEOF());
    EXPECT_EQ(Variant::Text(games.rstData().Value(QStringLiteral("Away Team"))), QStringLiteral("Bears"));
    EXPECT_EQ(Variant::Text(games.rstData().Value(QStringLiteral("Home Team"))), QStringLiteral("Lions"));
    // The rows of the two periods come back as columns of the one game row, numbered by period.
    EXPECT_EQ(games.rstData().Value(QStringLiteral("AwayScorePeriod1")).toInt(), 10);
    EXPECT_EQ(games.rstData().Value(QStringLiteral("HomeScorePeriod2")).toInt(), 14);
    // The game has no week. It must still be found, with an empty week name, rather than drop out
    // for want of a matching row.
    EXPECT_EQ(Variant::Text(games.rstData().Value(QStringLiteral("Week"))), QString());

    // Rewinds and walks the current recordset, so it has to be called after each new read to see
    // that read's order.
    const auto order = [&]() {
        QList<int> keys;
        for (games.rstData().MoveFirst(); !games.rstData().IsEOF(); games.rstData().MoveNext())
            keys.append(games.rstData().Value(QStringLiteral("ScheduleID")).toInt());
        return keys;
    };
    // The whole season by date and time; a day by time, or by rotation (a blank one first).
    ASSERT_TRUE(games.GetSchedules(sea, 0, true, 0));
    EXPECT_EQ(order(), (QList<int>{before, early, late}));
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), true, 0, false, false));
    EXPECT_EQ(order(), (QList<int>{early, late}));
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), true, 0, true, false));
    // The early game's blank rotation goes before 101, which happens to be the order by time as
    // well. The next step changes the number to tell the two orders apart.
    EXPECT_EQ(order(), (QList<int>{early, late}));
    Platform::Command(db()).Execute(QStringLiteral("UPDATE LinesOdds SET RotAway = '301' WHERE ScheduleID = ?"),
                                    QVariantList{early});
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), true, 0, true, false));
    // Now 101 comes before 301 although that game starts later, so rotation and not time decides.
    EXPECT_EQ(order(), (QList<int>{late, early}));
    // A rotation text that is no number sorts as 0 on both back-ends instead of failing the read.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE LinesOdds SET RotAway = '9a' WHERE ScheduleID = ?"),
                                    QVariantList{early});
    ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), true, 0, true, false));
    // As 0 the early game goes ahead of 101. Sorted as plain text, "9a" would have come after
    // "101".
    EXPECT_EQ(order(), (QList<int>{early, late}));

    // Import needs the flag and a game date inside the season's dates.
    FixedClock clock(QDateTime(day, QTime(12, 0)));
    // The season is opened for import from 1 September to 31 December 2026, both flag and dates in
    // one update.
    Platform::Command(db()).Execute(
        QStringLiteral("UPDATE Season SET Import = ?, StartDate = ?, EndDate = ? WHERE SeasonID = ?"),
        QVariantList{1, QDate(2026, 9, 1), QDate(2026, 12, 31), sea});
    EXPECT_TRUE(games.AllowImport(sea, day));
    // The end date itself still belongs to the window; the day after it and the day before the
    // start do not.
    EXPECT_TRUE(games.AllowImport(sea, QDate(2026, 12, 31)));
    EXPECT_FALSE(games.AllowImport(sea, QDate(2027, 1, 1)));
    EXPECT_FALSE(games.AllowImport(sea, QDate(2026, 8, 31)));
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Season SET Import = 0 WHERE SeasonID = ?"), QVariantList{sea});
    // The date is inside the window as before, so the flag alone now stops the import.
    EXPECT_FALSE(games.AllowImport(sea, day));
    // A season that does not exist gives false rather than an error.
    EXPECT_FALSE(games.AllowImport(0, day));
}

TEST_P(GamesTest, CancelledWarningSavesNothing)
{
    const int s = sport();
    const int sea = season(s);
    const int a = team(s, QStringLiteral("Bears")), b = team(s, QStringLiteral("Lions")),
              c = team(s, QStringLiteral("Packers"));
    const int id = game(sea, a, b, day);
    // The handler's answer 1 stops the save and 0 lets it go on. The stopping pass has to run
    // first: it leaves the old home team stored, so the second pass makes the same change again.
    // In the other order there would be no change left to warn about.
    for (const short answer : {short(1), short(0)}) {
        CSchedules games;
        games.SetActiveConnection(db());
        int warned = 0;
        // The signal passes cancel by reference and Save reads it once the handler has returned,
        // so the handler must answer before it ends.
        QObject::connect(&games, &CSchedules::Warning, [&](short &cancel) {
            ++warned;
            cancel = answer;
        });
        ASSERT_TRUE(games.GetSchedules(sea, id, false, 0));
        set(games.Item(QString::number(id)), QStringLiteral("HomeTeamID"), QString::number(c));
        // The save returns true even when the handler stopped it. The return value tells of errors
        // only, and a caller who needs to know about a stop must remember the answer.
        EXPECT_TRUE(games.Save(false, 0)) << games.Errors().join(u';').toStdString();
        EXPECT_EQ(warned, 1);
        // Stopped, the row keeps Lions as home team; otherwise it has Packers.
        EXPECT_EQ(key(QStringLiteral("SELECT HomeTeamID FROM Schedule WHERE ScheduleID = ?"), {id}), answer == 1 ? b : c);
    }
}

// A period's score above the game's final score can be typed, never played: a warning the handler
// may stop the save on, whichever of the two scores comes second.
TEST_P(GamesTest, APeriodScoreAboveTheFinalScoreIsAWarning)
{
    const int s = sport();
    const int sea = season(s);
    const int id = game(sea, team(s, QStringLiteral("Bears")), team(s, QStringLiteral("Lions")), day);
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET AwayScore = 20, HomeScore = 17 WHERE ScheduleID = ?"),
                                    QVariantList{id});
    // This name hides the fixture's key() helper for the rest of the test, which is why the
    // inserts below go through a command directly.
    const QString key = QString::number(id);
    struct Case
    {
        const char *name;
        const char *away, *home;
        // An equal score is no warning: a game may end with the score it had at the half. One side
        // above its final score is enough, and the text then shows both scores in full.
        QStringList warnings;
    } cases[] = {
        {"a half below the final", "10", "7", {}},
        {"a half equal to the final", "20", "17", {}},
        {"the away half above", "1010", "7", {QStringLiteral("The score of period 1, 1010 - 7, is above the final score 20 - 17")}},
        {"the home half above", "3", "18", {QStringLiteral("The score of period 1, 3 - 18, is above the final score 20 - 17")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CSchedules games;
        games.SetActiveConnection(db());
        QList<QStringList> warned;
        // The warnings are collected while the save is still waiting for the answer, which is when
        // a real handler would show them.
        QObject::connect(&games, &CSchedules::Warning, [&](short &cancel) {
            warned << games.Item(key)->Warnings();
            cancel = 1;
        });
        ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), false, 1, false, false));
        // A reference into the collection, used while games is alive and before the save.
        CFields &half = games.Item(key)->PeriodScores().Item(QStringLiteral("1"))->Fields();
        half.Item(QStringLiteral("AwayScore"))->SetValue(QString::fromLatin1(c.away));
        half.Item(QStringLiteral("HomeScore"))->SetValue(QString::fromLatin1(c.home));
        EXPECT_TRUE(games.Save(true, 1));
        // Without a warning the signal is not sent at all, so the list has no entry, rather than
        // one empty entry.
        EXPECT_EQ(warned, c.warnings.isEmpty() ? QList<QStringList>() : QList<QStringList>{c.warnings});
        // A stopped save writes nothing; one without a warning writes the half.
        EXPECT_EQ(count(QStringLiteral("PeriodScore"), QStringLiteral("ScheduleID = ? AND AwayScore = ?"),
                        {id, QString::fromLatin1(c.away).toInt()}),
                  c.warnings.isEmpty() ? 1 : 0);
        // Clears the half written by a case without warnings, so the next case again begins with a
        // game that has no stored score for the period.
        Platform::Command(db()).Execute(QStringLiteral("DELETE FROM PeriodScore WHERE ScheduleID = ?"), QVariantList{id});
    }

    // The half first, then a final below it: the stored half is read when the final changes.
    Platform::Command(db()).Execute(
        QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, 1, 24, 7)"), QVariantList{id});
    // The final score is emptied so that typing it in below is a change that has to be saved.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Schedule SET AwayScore = NULL, HomeScore = NULL WHERE ScheduleID = ?"),
                                    QVariantList{id});
    // Stopping comes first here too, since a completed save would leave the final score stored and
    // the other pass with nothing to change.
    for (const short answer : {short(1), short(0)}) {
        CSchedules games;
        games.SetActiveConnection(db());
        QStringList warned;
        QObject::connect(&games, &CSchedules::Warning, [&](short &cancel) {
            warned << games.Item(key)->Warnings();
            cancel = answer;
        });
        // Read for period 0, so the final scores are being edited and the half is not on the form.
        // The warning has to come from the row in the table.
        ASSERT_TRUE(games.GetScheduleForDate(sea, QStringLiteral("12/14/2026"), false, 0, false, false));
        set(games.Item(key), QStringLiteral("AwayScore"), QStringLiteral("20"));
        set(games.Item(key), QStringLiteral("HomeScore"), QStringLiteral("17"));
        EXPECT_TRUE(games.Save(true, 0));
        // 24 is above 20, while the home side's 7 is below 17; the away side alone causes the
        // warning.
        EXPECT_EQ(warned, QStringList{QStringLiteral("The score of period 1, 24 - 7, is above the final score 20 - 17")});
        // The final score is written only in the pass that let the save go on.
        EXPECT_EQ(count(QStringLiteral("Schedule"), QStringLiteral("ScheduleID = ? AND AwayScore = 20"), {id}), answer == 1 ? 0 : 1);
    }
}

// The parameterised tests above get their back-end from this line and do not run without it.
CORBALT_INSTANTIATE_BACKENDS(GamesTest);

} // namespace
} // namespace Corbalt::Testing
