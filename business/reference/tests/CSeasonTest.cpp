/*
 * Checks how seasons are validated, saved, listed, copied and deleted, working on a test database
 * with the backends named by the closing macro. Edits follow one path: GetSeasons loads a row into
 * rstData, the test sets columns there, and Save judges and writes it. The fixture's helpers write
 * straight to the tables, past the rules of CSeason, and the results are read back from the tables
 * as well as from the object. SetUp has to hand over the connection and the wager remover before a
 * test uses the shared seasons object.
 */
#include "business/reference/CSeason.h"
#include "testing/ReferenceFixture.h"
#include "testing/WagerBookRemover.h"

#include "common/Conversion.h"
#include "common/Variant.h"
#include "testing/ListBoxRecorder.h"
#include "testing/StatementLog.h"

using namespace Corbalt;

namespace {

class SeasonTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        // A failed assertion in the base SetUp, like a skip, returns only from that function, so
        // both are tested before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        seasons.SetActiveConnection(db());
        seasons.SetWagerRemover(&wagerBook);
        seasons.TakeReadMark(); // as the screen read what it writes
    }
    // Writes one column directly, so a test can bring about states that Save would refuse. The
    // column name goes into the text because SQL cannot bind names; the value is bound.
    void set(int seasonID, const QString &column, const QVariant &value)
    {
        Platform::Command(db()).Execute(QStringLiteral("UPDATE Season SET %1 = ? WHERE SeasonID = ?").arg(column),
                                        QVariantList{value, seasonID});
    }
    int seasonCount(int sportID)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Season WHERE SportID = ?"), {sportID});
    }
    // A game with its date, time, week and odds.
    int datedGame(int seasonID, int away, int home, const QDate &date, const QString &time, int week = 0)
    {
        // Week 0 means no week and is stored as Null. Web and IgnoreWeb start as 1 so that the
        // copy test can see them fall back to 0.
        return key(QStringLiteral("INSERT INTO Schedule (SeasonID, AwayTeamID, HomeTeamID, GameDate, GameTime, WeekID, "
                                  "Odds, Web, IgnoreWeb) VALUES (?, ?, ?, ?, ?, ?, '+150', 1, 1) RETURNING ScheduleID"),
                   {seasonID, away, home, date, time, week == 0 ? Variant::Null() : QVariant(week)});
    }

    // Declared before seasons, hence destroyed after it: the pointer handed over in SetUp stays
    // valid for as long as seasons lives.
    Testing::WagerBookRemover wagerBook;
    CSeason seasons;
};

} // namespace

// Each case fills a new row and compares the whole list of messages, so their order counts too:
// the year's come before the bet style's.
TEST_P(SeasonTest, ANewSeasonsRulesComeInColumnOrder)
{
    const int darts = sport(QStringLiteral("Darts"));
    // Takes the year 2010 for this sport, which the duplicate case then runs into.
    season(darts, 2010);
    const QString early = QStringLiteral("Year must be 2004 or later");
    struct Case
    {
        const char *name;
        QVariant year, betStyle;
        QStringList errors;
    };
    // A Null year gives two messages, required and too early, while a year of 0 gives only the
    // first. 2004 itself is accepted, which fixes the lower limit as inclusive.
    const Case cases[] = {
        {"2004 is the first year", 2004, 1, {}},
        {"2003", 2003, 1, {early}},
        {"no year", Variant::Null(), 1, {QStringLiteral("Year is required"), early}},
        {"year 0", 0, 1, {QStringLiteral("Year is required")}},
        {"bet style 0", 2011, 0, {QStringLiteral("Bet Style is required")}},
        {"the sport has the year", 2010, 1, {QStringLiteral("This season has already been set up")}},
        {"all at once", 2003, 0, {early, QStringLiteral("Bet Style is required")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Counted afresh for each case, because the accepted 2004 season stays in the table for
        // the cases after it.
        const int before = seasonCount(darts);
        // -1 asks for a new row, so nothing a refused case typed in carries over.
        ASSERT_TRUE(seasons.GetSeasons(-1));
        seasons.rstData().SetValue(QStringLiteral("Year"), c.year);
        seasons.rstData().SetValue(QStringLiteral("SportID"), darts);
        seasons.rstData().SetValue(QStringLiteral("BetStyleID"), c.betStyle);
        EXPECT_EQ(seasons.Save(), c.errors.isEmpty());
        EXPECT_EQ(seasons.Errors(), c.errors);
        // A refused row must not reach the table; an accepted one adds exactly one.
        EXPECT_EQ(seasonCount(darts), before + (c.errors.isEmpty() ? 1 : 0));
    }
}

TEST_P(SeasonTest, ASavedNewSeasonHoldsItsKeyAndIsAnnouncedAsAnAdd)
{
    const int darts = sport(QStringLiteral("Darts"));
    QStringList heard;
    // Both handlers write to one list, so the test sees the order of the signals: save first, then
    // add.
    QObject::connect(&seasons, &CDataEvents::RecordSaveComplete, [&] { heard << QStringLiteral("save"); });
    QObject::connect(&seasons, &CDataEvents::RecordAddComplete, [&] { heard << QStringLiteral("add"); });
    ASSERT_TRUE(seasons.GetSeasons(-1));
    // A new row starts out editable and active before anything is typed into it.
    EXPECT_EQ(seasons.rstData().Value(QStringLiteral("Editable")).toInt(), 1);
    EXPECT_EQ(seasons.rstData().Value(QStringLiteral("Active")).toInt(), 1);
    seasons.rstData().SetValue(QStringLiteral("Year"), 2012);
    seasons.rstData().SetValue(QStringLiteral("SportID"), darts);
    seasons.rstData().SetValue(QStringLiteral("BetStyleID"), 3);
    ASSERT_TRUE(seasons.Save()) << seasons.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(heard, (QStringList{QStringLiteral("save"), QStringLiteral("add")}));
    // The key the database gave must be in the row after Save; it is compared with the one found
    // by sport and year.
    const int id = seasons.rstData().Value(QStringLiteral("SeasonID")).toInt();
    EXPECT_EQ(id, key(QStringLiteral("SELECT SeasonID FROM Season WHERE SportID = ? AND Year = 2012"), {darts}));
    EXPECT_EQ(seasons.SeasonDesc(id), QStringLiteral("2012 Darts"));
    EXPECT_EQ(seasons.SeasonBetStyle(id), QStringLiteral("Point Spread & Money Line"));

    // A vetoed add leaves rstData as it was.
    QObject::connect(&seasons, &CDataEvents::BeforeRecordAdd, [](short &cancel) { cancel = 1; });
    // The handler is connected only now, so the add above went through. With cancel set to 1,
    // GetSeasons(-1) returns false and the saved season is still the current row.
    EXPECT_FALSE(seasons.GetSeasons(-1));
    EXPECT_EQ(seasons.rstData().Value(QStringLiteral("SeasonID")).toInt(), id);
}

// On a season marked as not editable, Save refuses a new year, sport, bet style or weeks setting
// but still takes the active mark, ties and the two dates.
TEST_P(SeasonTest, ASeasonNotEditableKeepsWhatItsGamesWereSetUpUnder)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int pool = sport(QStringLiteral("Pool"));
    const int id = season(darts, 2010);
    set(id, QStringLiteral("Editable"), 0);
    struct Case
    {
        const char *column;
        QVariant value;
        bool accepted;
    };
    const Case cases[] = {
        {"Year", 2011, false},
        {"SportID", pool, false},
        {"BetStyleID", 2, false},
        {"Weeks", 1, false},
        {"Active", 0, true},
        {"Ties", 1, true},
        {"StartDate", QDate(2010, 9, 1), true},
        {"EndDate", QDate(2011, 2, 1), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        // Reloading for each case drops the value that was refused before it; otherwise that value
        // would make the next Save fail as well.
        ASSERT_TRUE(seasons.GetSeasons(id));
        seasons.rstData().SetValue(QString::fromLatin1(c.column), c.value);
        // The edit counts as a change even where Save will refuse it, so the refusal comes from
        // the rule and not from a row that looks untouched.
        EXPECT_TRUE(seasons.DataChanged());
        EXPECT_EQ(seasons.Save(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(seasons.Errors().isEmpty());
            const QVariant stored =
                scalar(QStringLiteral("SELECT %1 FROM Season WHERE SeasonID = ?").arg(QLatin1String(c.column)), {id});
            // Dates are brought to a QDate before comparing, as a backend may return them in
            // another form; the other columns compare as numbers.
            if (c.value.typeId() == QMetaType::QDate)
                EXPECT_EQ(Conv::DateValue(stored), c.value.toDate());
            else
                EXPECT_EQ(stored.toInt(), c.value.toInt());
        } else {
            EXPECT_EQ(seasons.Errors(), QStringList{QStringLiteral("Changes are not permitted")});
        }
    }
    // After the eight cases the row must still hold its first year, sport, bet style and weeks;
    // the count is 1 only if all four are unchanged.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Season WHERE SeasonID = ? AND Year = 2010 AND SportID = ? "
                                   "AND BetStyleID = 1 AND Weeks = 0"),
                    {id, darts}),
              1);
}

TEST_P(SeasonTest, AYearOrBetStyleOfZeroCountsAsAChange)
{
    const int id = season(sport(QStringLiteral("Darts")), 2010);
    ASSERT_TRUE(seasons.GetSeasons(id));
    // A row just loaded and left alone has no changes.
    EXPECT_FALSE(seasons.DataChanged());
    set(id, QStringLiteral("BetStyleID"), Variant::Null());
    set(id, QStringLiteral("Year"), 0);
    ASSERT_TRUE(seasons.GetSeasons(id));
    // Nothing was edited after this second load: with a Null bet style and a year of 0 in the
    // stored row, it already reads as changed.
    EXPECT_TRUE(seasons.DataChanged());
}

// The box starts with the extra entries, under negative numbers instead of season keys, followed
// by the active seasons and then the inactive ones. Within 2009, Archery stands before Darts.
TEST_P(SeasonTest, TheSeasonBoxOffersTheCardsFirstAndActiveSeasonsBeforeInactive)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int archery = sport(QStringLiteral("Archery"));
    const int old = season(darts, 2008);
    const int dartsNow = season(darts, 2009);
    const int archeryNow = season(archery, 2009);
    set(old, QStringLiteral("Active"), 0);

    // Without a parlay custom bet there is no parlay card; the teaser card needs a teaser.
    customBet(darts); // a teaser
    Testing::ListBoxRecorder box;
    // The fourth argument keeps the list to active seasons, which is why 2008 Darts is missing
    // here and appears in the next call, where it is false.
    ASSERT_TRUE(seasons.GetSeasons(0, &box, true, true, true, true, true));
    EXPECT_EQ(box.items, (QStringList{"Todays Games", "Multiple Straight Wagers", "Teaser Card", "2009 Archery",
                                      "2009 Darts"}));
    // The extra entries carry -98, -97 and -96; real seasons carry their own keys.
    EXPECT_EQ(box.data, (QList<qint32>{-98, -97, -96, archeryNow, dartsNow}));

    // A custom bet of the parlay kind is what brings in the Parlay Card entry.
    key(QStringLiteral("INSERT INTO CustomBet (Teams, BetTypeID, Description) VALUES (2, 2, 'Two team parlay') "
                       "RETURNING CustomBetID"));
    Testing::ListBoxRecorder all;
    ASSERT_TRUE(seasons.GetSeasons(0, &all, true, false, true, true, true));
    EXPECT_EQ(all.items, (QStringList{"Todays Games", "Multiple Straight Wagers", "Parlay Card", "Teaser Card",
                                      "2009 Archery", "2009 Darts", "2008 Darts"}));
    // Two entries from index 2 on are the parlay and teaser cards, so -99 stands before -96: the
    // order is not by number.
    EXPECT_EQ(all.data.mid(2, 2), (QList<qint32>{-99, -96}));
    // The inactive season is the last row. In the list its columns are made for reading: Active
    // holds the word No and the bet style its name.
    seasons.rstData().MoveLast();
    EXPECT_EQ(seasons.rstData().Value(QStringLiteral("Active")).toString(), QStringLiteral("No"));
    EXPECT_EQ(seasons.rstData().Value(QStringLiteral("Bet Style")).toString(), QStringLiteral("Point Spread"));

    // Extra entries only on request.
    Testing::ListBoxRecorder plain;
    ASSERT_TRUE(seasons.GetSeasons(0, &plain, false, true));
    EXPECT_EQ(plain.items, (QStringList{"2009 Archery", "2009 Darts"}));
}

TEST_P(SeasonTest, QuestionsAboutASeasonAndTheExtraEntries)
{
    const int id = season(sport(QStringLiteral("Darts")), 2010);
    set(id, QStringLiteral("Weeks"), 1);
    set(id, QStringLiteral("Ties"), 1);
    // The extra entries have no row in Season, yet the questions must answer for them: both bet
    // styles together, no weeks and no ties.
    for (qint32 pseudo : {CSeason::kTeaserCard, CSeason::kMultipleStraightWagers, CSeason::kTodaysGames,
                          CSeason::kParlayCard}) {
        SCOPED_TRACE(pseudo);
        EXPECT_EQ(seasons.SeasonBetStyle(pseudo), QStringLiteral("Point Spread & Money Line"));
        EXPECT_FALSE(seasons.Weeks(pseudo));
        EXPECT_FALSE(seasons.AllowTies(pseudo));
    }
    EXPECT_EQ(seasons.SeasonBetStyle(0), QString());
    EXPECT_EQ(seasons.SeasonDesc(0), QString());
    EXPECT_EQ(seasons.SeasonBetStyle(id), QStringLiteral("Point Spread"));
    // A key that no season has gives an empty text or false, not an error.
    EXPECT_EQ(seasons.SeasonDesc(id + 100), QString());
    // Weeks and Ties were set to 1 above, so a true here can only come from this season's row.
    EXPECT_TRUE(seasons.Weeks(id));
    EXPECT_TRUE(seasons.AllowTies(id));
    EXPECT_FALSE(seasons.Weeks(id + 100));
}

// Full Game is offered whenever there is period wagering, the two halves only when the season is
// played in halves. Without period wagering, or without such a season, the result is false and the
// box ends up empty.
TEST_P(SeasonTest, ThePeriodBoxOffersHalvesOnlyWithPeriodWagering)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int halves = season(darts, 2010);
    set(halves, QStringLiteral("PeriodWagering"), 1);
    set(halves, QStringLiteral("Periods"), 2);
    set(halves, QStringLiteral("PeriodTypeID"), 1);
    const int quarters = season(darts, 2011);
    // A period type of its own, so that this season differs from the halves season in type as well
    // as in number.
    const int quarterType = key(QStringLiteral("INSERT INTO PeriodType (PeriodName) VALUES ('Quarter') "
                                               "RETURNING PeriodTypeID"));
    set(quarters, QStringLiteral("PeriodWagering"), 1);
    set(quarters, QStringLiteral("Periods"), 4);
    set(quarters, QStringLiteral("PeriodTypeID"), quarterType);
    // Has two periods like the first season but no PeriodWagering, so the number of periods alone
    // must not be enough.
    const int none = season(darts, 2012);
    set(none, QStringLiteral("Periods"), 2);
    set(none, QStringLiteral("PeriodTypeID"), 1);

    struct Case
    {
        const char *name;
        qint32 season;
        bool result;
        QStringList items;
        QList<qint32> data;
    };
    // The parlay card gets the halves without any season behind it.
    const Case cases[] = {
        {"parlay card", CSeason::kParlayCard, true, {"Full Game", "1st Half", "2nd Half"}, {0, 1, 2}},
        {"halves", halves, true, {"Full Game", "1st Half", "2nd Half"}, {0, 1, 2}},
        {"quarters", quarters, true, {"Full Game"}, {0}},
        {"no period wagering", none, false, {}, {}},
        {"no such season", none + 100, false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Testing::ListBoxRecorder box;
        // The stale entry shows that the box is emptied even when the result is false.
        box.AddItem(QStringLiteral("stale"));
        EXPECT_EQ(seasons.PeriodWagering(c.season, &box), c.result);
        EXPECT_EQ(box.items, c.items);
        // As texts: an empty QList<int> compared with == trips the sanitizer inside Qt.
        const auto texts = [](const QList<qint32> &data) {
            QStringList list;
            for (qint32 value : data)
                list << QString::number(value);
            return list;
        };
        EXPECT_EQ(texts(box.data), texts(c.data));
    }
    Testing::ListBoxRecorder untouched;
    untouched.AddItem(QStringLiteral("kept"));
    // Season 0 is turned away before the box is touched: the entry stays and no clear is counted,
    // unlike an unknown key, which empties the box.
    EXPECT_FALSE(seasons.PeriodWagering(0, &untouched));
    EXPECT_EQ(untouched.items, QStringList{QStringLiteral("kept")});
    EXPECT_EQ(untouched.clears, 0);
}

// The source season holds a value to look for in each column checked, so the test can tell what is
// carried over, what is shifted and what starts again. Its start date is 29 February, a day the
// target year lacks.
TEST_P(SeasonTest, ACopyTakesTheGamesAsTheyAreAndMovesTheSeasonDatesByTheYears)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int a = team(darts, QStringLiteral("Arrows"));
    const int b = team(darts, QStringLiteral("Bulls"));
    const int from = season(darts, 2008);
    set(from, QStringLiteral("StartDate"), QDate(2008, 2, 29));
    set(from, QStringLiteral("EndDate"), QDate(2008, 12, 31));
    set(from, QStringLiteral("Import"), 1);
    set(from, QStringLiteral("Ties"), 1);
    set(from, QStringLiteral("Weeks"), 1);
    set(from, QStringLiteral("Editable"), 0);
    set(from, QStringLiteral("PeriodWagering"), 1);
    set(from, QStringLiteral("Periods"), 2);
    set(from, QStringLiteral("PeriodTypeID"), 1);
    // Two games on different dates, so that ordering by date pairs each copy with its original.
    datedGame(from, a, b, QDate(2008, 9, 7), QStringLiteral("1:00 PM ET"), 1);
    datedGame(from, b, a, QDate(2008, 9, 14), QStringLiteral("4:15 PM ET"), 2);

    ASSERT_TRUE(seasons.Copy(from, darts, 2009));
    const int copy = key(QStringLiteral("SELECT SeasonID FROM Season WHERE SportID = ? AND Year = 2009"), {darts});
    // A copy that was not found would make the checks below read an empty row.
    ASSERT_NE(copy, 0);
    Platform::Recordset row;
    row.Open(QStringLiteral("SELECT * FROM Season WHERE SeasonID = ?"), db(), QVariantList{copy});
    // One year on from 29 February 2008 there is no such day, so the start becomes 28 February
    // 2009; the end date simply moves to 31 December 2009.
    EXPECT_EQ(Conv::DateValue(row.Value(QStringLiteral("StartDate"))), QDate(2009, 2, 28));
    EXPECT_EQ(Conv::DateValue(row.Value(QStringLiteral("EndDate"))), QDate(2009, 12, 31));
    // Import, Ties and Weeks come over as 1. Editable was 0 in the source, so its 1 shows that a
    // copy can be edited again.
    for (const char *one : {"Import", "Ties", "Weeks", "Editable", "Active"})
        EXPECT_EQ(row.Value(QString::fromLatin1(one)).toInt(), 1) << one;
    // The period settings are not carried over: the source had 1, 2 and 1 here.
    for (const char *zero : {"PeriodWagering", "Periods", "PeriodTypeID"})
        EXPECT_EQ(row.Value(QString::fromLatin1(zero)).toInt(), 0) << zero;
    EXPECT_EQ(row.Value(QStringLiteral("BetStyleID")).toInt(), 1);

    // The same games, dates and all; only the web marks start afresh.
    const QString games = QStringLiteral("SELECT WeekID, GameDate, GameTime, AwayTeamID, HomeTeamID, Odds, Web, IgnoreWeb "
                                         "FROM Schedule WHERE SeasonID = ? ORDER BY GameDate");
    Platform::Recordset original, copied;
    original.Open(games, db(), QVariantList{from});
    copied.Open(games, db(), QVariantList{copy});
    // The loop below watches only the original for its end and moves both along, so the copy must
    // have the same number of rows.
    ASSERT_EQ(copied.RecordCount(), 2);
    for (; !original.IsEOF(); original.MoveNext(), copied.MoveNext()) {
        // Compared as text, so Null values and the types a backend returns need no separate
        // handling.
        for (const char *column : {"WeekID", "GameDate", "GameTime", "AwayTeamID", "HomeTeamID", "Odds"})
            EXPECT_EQ(Variant::Text(copied.Value(QString::fromLatin1(column))),
                      Variant::Text(original.Value(QString::fromLatin1(column))))
                << column;
        EXPECT_EQ(copied.Value(QStringLiteral("Web")).toInt(), 0);
        EXPECT_EQ(copied.Value(QStringLiteral("IgnoreWeb")).toInt(), 0);
    }

    // A season without games gives one without games.
    const int empty = season(sport(QStringLiteral("Pool")), 2010);
    // Sport 0 is accepted here and the copy is made; 2011 is used by no other season in this test,
    // so the year alone finds it.
    ASSERT_TRUE(seasons.Copy(empty, 0, 2011));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Schedule S INNER JOIN Season Sea ON Sea.SeasonID = S.SeasonID "
                                   "WHERE Sea.Year = 2011")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Season WHERE Year = 2011")), 1);
}

// The first two refusals come from rules on the year, the third from the database while the games
// are being copied. After them the tables must hold what they held before.
TEST_P(SeasonTest, ACopyThatCannotBeMadeWritesNothing)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int from = season(darts, 2008);
    season(darts, 2009);
    game(from, team(darts, QStringLiteral("Arrows")), team(darts, QStringLiteral("Bulls")));
    struct Case
    {
        const char *name;
        qint16 year;
        std::uint32_t number;
        QString description;
    };
    // 2003 lies just below the first allowed year, and 2009 was set up above for the same sport;
    // each has its own error number.
    const Case cases[] = {
        {"before 2004", 2003, CSeason::kYearTooEarly, QStringLiteral("Season year cannot be prior to 2004.")},
        {"a year the sport has", 2009, CSeason::kSeasonExists, QStringLiteral("This season already exists.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            seasons.Copy(from, darts, c.year);
            // Reports a copy that went through; the catch below does not take it, as it is not an
            // exception.
            ADD_FAILURE() << "copied";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Source(), QStringLiteral("Copy Season"));
            EXPECT_EQ(e.Description(), c.description);
        }
    }
    // A failure among the games takes the new season back with it.
    refuse(QStringLiteral("INSERT"), QStringLiteral("Schedule"));
    try {
        // 2010 passes both year rules, so the copy gets as far as the games, where the refused
        // insert stops it.
        seasons.Copy(from, darts, 2010);
        ADD_FAILURE() << "copied";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CSeason::kCopyFailed);
        // The database's own message must reach the caller inside the description.
        EXPECT_TRUE(e.Description().contains(QLatin1String("refused"))) << e.what();
    }
    // Still only 2008 and 2009, and one game: the 2010 season written before its games was rolled
    // back.
    EXPECT_EQ(seasonCount(darts), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Schedule")), 1);
}

TEST_P(SeasonTest, DeleteTakesEveryWagerWithAPickOnTheSeasonWithItsGamesLinesAndScores)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int a = team(darts, QStringLiteral("Arrows"));
    const int b = team(darts, QStringLiteral("Bulls"));
    const int gone = season(darts, 2008);
    const int kept = season(darts, 2009);
    const int goneGame = game(gone, a, b);
    const int keptGame = game(kept, b, a);
    // Both seasons get one line and one period score, so the same tables show what is deleted and
    // what is kept.
    for (int g : {goneGame, keptGame}) {
        const int s = g == goneGame ? gone : kept;
        key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line) VALUES (?, ?, '-3') RETURNING LinesOddsID"),
            {s, g});
        key(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, 1, 7, 3) "
                           "RETURNING PeriodScoreID"),
            {g});
    }
    // A parlay with a pick in each season goes as a whole; a wager on the other season alone stays.
    const int spanning = wager(gone, goneGame);
    key(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID) VALUES (?, ?, ?) RETURNING PickID"),
        {spanning, kept, keptGame});
    const int other = wager(kept, keptGame);

    // The handler reads veto by reference, so one connection first refuses the delete and later
    // lets it through.
    short veto = 1;
    QObject::connect(&seasons, &CDataEvents::BeforeRecordDelete, [&](short &cancel) { cancel = veto; });
    ASSERT_TRUE(seasons.GetSeasons(0)); // the list the screen deletes from
    EXPECT_FALSE(seasons.Delete(gone));
    // Both wagers are still there, so the veto took effect before any of them was removed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), 2);
    veto = 0;
    ASSERT_TRUE(seasons.Delete(gone));

    // Counts the rows of a table that still point to the given key; the names go into the text
    // because they cannot be bound.
    const auto left = [&](const char *table, const char *column, int id) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(column)),
                     {id});
    };
    EXPECT_EQ(left("Season", "SeasonID", gone), 0);
    EXPECT_EQ(left("Schedule", "SeasonID", gone), 0);
    EXPECT_EQ(left("LinesOdds", "SeasonID", gone), 0);
    EXPECT_EQ(left("LinesOddsH", "SeasonID", gone), 0);
    // Period scores carry no season, only the game, so they are looked up by the deleted game's
    // key.
    EXPECT_EQ(left("PeriodScore", "ScheduleID", goneGame), 0);
    // This wager also had a pick in the kept season. It goes with both its picks, as a parlay with
    // one pick taken out would be a different bet.
    EXPECT_EQ(left("Wager", "WagerID", spanning), 0);
    EXPECT_EQ(left("Picks", "WagerID", spanning), 0);
    EXPECT_EQ(left("Wager", "WagerID", other), 1);
    EXPECT_EQ(left("Season", "SeasonID", kept), 1);
    EXPECT_EQ(left("LinesOdds", "SeasonID", kept), 1);
    EXPECT_EQ(left("PeriodScore", "ScheduleID", keptGame), 1);
}

TEST_P(SeasonTest, AFailedDeleteLeavesTheSeasonWhole)
{
    const int darts = sport(QStringLiteral("Darts"));
    const int id = season(darts, 2008);
    const int g = game(id, team(darts, QStringLiteral("Arrows")), team(darts, QStringLiteral("Bulls")));
    const int w = wager(id, g);
    // Makes the database refuse to delete from Season, so Delete fails on the season row itself.
    refuse(QStringLiteral("DELETE"), QStringLiteral("Season"));
    ASSERT_TRUE(seasons.GetSeasons(0));
    try {
        seasons.Delete(id);
        ADD_FAILURE() << "deleted";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Delete Season"));
    }
    // The wager and the game must still be there: anything Delete had removed before the refusal
    // has to come back with the rollback.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {w}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {id}), 1);
}


// A list of seasons stands on one read of the book's mark, whoever reads it.
TEST_P(SeasonTest, AListOfSeasonsReadsTheMarkOnce)
{
    Testing::ListBoxRecorder box;
    // The casts give both entries the same pointer type, which the braced list needs: one pass
    // without a box, one with.
    for (ListBox *to : {static_cast<ListBox *>(nullptr), static_cast<ListBox *>(&box)}) {
        // A new log for each pass, so the statements of the first do not count in the second.
        Testing::StatementLog log;
        ASSERT_TRUE(seasons.GetSeasons(0, to));
        // Counts the statements that mention SetupMark. Exactly one is expected: none would leave
        // the list without its mark, and a second could see a later one than the list stands on.
        EXPECT_EQ(log.Take().filter(QStringLiteral("SetupMark")).size(), 1) << (to ? "into a box" : "a list");
    }
}

// Gives the TEST_P bodies above their backends; they run only once instantiated.
CORBALT_INSTANTIATE_BACKENDS(SeasonTest);
