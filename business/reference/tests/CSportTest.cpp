/*
 * Exercises CSport against database rows on the back-ends named by the closing instantiation. A
 * test seeds rows with the fixture's helpers or plain SQL, has GetSports load a row into the
 * shared recordset, edits it through rstData and calls Save, Copy or Delete. The outcome is then
 * judged from three sides: the return value or CorbaltError, the signals raised, and SQL queries
 * that bypass CSport. Save answers false and leaves its messages in Errors, while Copy and Delete
 * throw when they fail. GetSports takes a sport's key, 0 for the whole list, or -1 for a new row.
 */
#include "business/reference/CSport.h"
#include "testing/ReferenceFixture.h"
#include "testing/WagerBookRemover.h"

#include "common/Variant.h"

using namespace Corbalt;

namespace {

// GoogleTest builds a fresh fixture for each test and back-end, so neither the loaded row nor the
// signal connections on sports carry over from one test to the next.
class SportTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked about here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        sports.SetActiveConnection(db());
        // The remover is handed over by address, and the delete tests rely on it to take the
        // wagers with the sport.
        sports.SetWagerRemover(&wagerBook);
        sports.TakeReadMark(); // as the screen read what it writes
    }
    QString nameOf(int sportID)
    {
        // Reads the stored name straight from the table, because the recordset in sports may hold
        // an edit that was never written.
        return scalar(QStringLiteral("SELECT Sport FROM Sport WHERE SportID = ?"), {sportID}).toString();
    }
    // Everything a sport has: its own row and each kind of row that hangs on it.
    QStringList holdings(int sportID)
    {
        const QVariantList id{sportID};
        // Each entry carries its label so that a failed comparison shows which kind of row
        // differs; expected lists must keep this order. Games, lines and picks are reached through
        // their season, so these three count just the rows whose season still exists.
        return {
            QStringLiteral("sport %1").arg(count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ?"), id)),
            QStringLiteral("teams %1").arg(count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = ?"), id)),
            QStringLiteral("translations %1")
                .arg(count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE SportID = ?"), id)),
            QStringLiteral("seasons %1").arg(count(QStringLiteral("SELECT COUNT(*) FROM Season WHERE SportID = ?"), id)),
            QStringLiteral("games %1").arg(count(QStringLiteral("SELECT COUNT(*) FROM Schedule Sch INNER JOIN Season Sea "
                                                                "ON Sea.SeasonID = Sch.SeasonID WHERE Sea.SportID = ?"),
                                                 id)),
            QStringLiteral("lines %1").arg(count(QStringLiteral("SELECT COUNT(*) FROM LinesOdds L INNER JOIN Season Sea "
                                                                "ON Sea.SeasonID = L.SeasonID WHERE Sea.SportID = ?"),
                                                 id)),
            QStringLiteral("picks %1").arg(count(QStringLiteral("SELECT COUNT(*) FROM Picks P INNER JOIN Season Sea "
                                                                "ON Sea.SeasonID = P.SeasonID WHERE Sea.SportID = ?"),
                                                 id)),
            QStringLiteral("custom bets %1")
                .arg(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE SportID = ?"), id)),
        };
    }

    // Declared before sports, and so destroyed after it: the object that holds the pointer goes
    // first.
    Testing::WagerBookRemover wagerBook;
    CSport sports;
};

} // namespace

TEST_P(SportTest, ANameDifferingOnlyInCaseOrOuterBlanksIsAlreadyThere)
{
    const int kickball = sport(QStringLiteral("Kick Ball"));
    // The first name differs in case, the second in case and outer blanks, and the third is an
    // exact match.
    for (const char *name : {"kick ball", "  KICK BALL ", "Kick Ball"}) {
        SCOPED_TRACE(name);
        // Starts a new row for each name, so the refused one before it leaves nothing behind.
        ASSERT_TRUE(sports.GetSports(-1));
        sports.rstData().SetValue(QStringLiteral("Sport"), QString::fromLatin1(name));
        EXPECT_FALSE(sports.Save());
        EXPECT_EQ(sports.Errors(), QStringList{QStringLiteral("Sport already exists")});
    }
    // The wildcards on both sides would also catch a row stored with its outer blanks, so 1 means
    // that none of the three attempts was written.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE lower(Sport) LIKE '%kick ball%'")), 1);

    // Its own name, in other letters, is no duplicate; a new name is stored without its blanks.
    ASSERT_TRUE(sports.GetSports(kickball));
    // The row being saved must be left out of the duplicate search, or no sport could be saved
    // under its present name.
    sports.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral(" KICK BALL "));
    EXPECT_TRUE(sports.Save()) << sports.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(nameOf(kickball), QStringLiteral("KICK BALL"));
    ASSERT_TRUE(sports.GetSports(-1));
    // Trimming stops at the outer blanks. The two blanks inside stay, which makes this a different
    // name from the stored "KICK BALL", and the save goes through.
    sports.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("  Kick  Ball  "));
    ASSERT_TRUE(sports.Save());
    // The key is read from the recordset after the save, so Save must have put the new SportID
    // into the current row.
    EXPECT_EQ(nameOf(sports.rstData().Value(QStringLiteral("SportID")).toInt()), QStringLiteral("Kick  Ball"));
}

TEST_P(SportTest, TheRulesOfASaveComeInColumnOrderAndWriteNothing)
{
    const QString price = QStringLiteral("Price per 1/2 point is invalid. Acceptable prices are: -105, -110, etc");
    const QString zero = QStringLiteral("Maximum points to buy cannot be zero. Leave blank if there's no limit.");
    const QString maxHalves =
        QStringLiteral("Maximum buy points must be in increments of 0.5 points (e.g. 0.5, 1.0, 1.5)");
    const QString needsPrice = QStringLiteral("Price per 1/2 point required if maximum buy points specified.");
    const QString lineHalves =
        QStringLiteral("Line inactivation amount must be in increments of 0.5 points (e.g. 28.0, 28.5, 29.0, 29.5)");
    // One save: the three values typed in, the messages expected in order (none means the save
    // succeeds), and the price the recordset shows afterwards, whether or not the save was
    // accepted.
    struct Case
    {
        const char *name;
        QVariant price, maxPoints, lineAmt;
        QStringList errors;
        QString priceAfter;
    };
    const QVariant blank = Variant::Null();
    // The order matters: the accepted cases come first and the last of them stores "-100", the
    // value that each refused case must then find unchanged. The price limit lies between -99,
    // refused, and -100, accepted. Limits go in halves: 1.25 is two and a half steps of 0.5 and is
    // refused, while 2.5 is five steps and passes. In the last case needsPrice stays out because a
    // price was given, although an invalid one.
    const Case cases[] = {
        {"all blank", blank, blank, blank, {}, QString()},
        {"-110 with limits", QStringLiteral("-110"), 2.5, 28.5, {}, QStringLiteral("-110")},
        {"-100 and whole limits", QStringLiteral("-100"), 2.0, 28.0, {}, QStringLiteral("-100")},
        {"unsigned 110 gains its sign", QStringLiteral("110"), blank, blank, {price}, QStringLiteral("+110")},
        {"-99", QStringLiteral("-99"), blank, blank, {price}, QStringLiteral("-99")},
        {"EVEN", QStringLiteral("EVEN"), blank, blank, {price}, QStringLiteral("EVEN")},
        {"zero limit", QStringLiteral("-110"), 0.0, blank, {zero}, QStringLiteral("-110")},
        {"quarter limit", QStringLiteral("-110"), 1.25, blank, {maxHalves}, QStringLiteral("-110")},
        {"limit without price", blank, 2.5, blank, {needsPrice}, QString()},
        {"quarter line", blank, blank, 28.25, {lineHalves}, QString()},
        {"every rule", QStringLiteral("5"), 1.25, -3.3, {price, maxHalves, lineHalves}, QStringLiteral("+5")},
    };
    const int id = sport(QStringLiteral("Rules Ball"));
    QStringList invalid;
    // RecordInvalid passes its list by reference; the copy kept here is compared with Errors() to
    // show that listeners and callers get the same messages.
    QObject::connect(&sports, &CDataEvents::RecordInvalid, &sports, [&](QStringList &errors) { invalid = errors; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted save must leave this empty, so messages from the case before have to go
        // first.
        invalid.clear();
        // Reading the row again drops the values a refused case left in the recordset.
        ASSERT_TRUE(sports.GetSports(id));
        sports.rstData().SetValue(QStringLiteral("BuyPointsPrice"), c.price);
        sports.rstData().SetValue(QStringLiteral("MaxBuyPoints"), c.maxPoints);
        sports.rstData().SetValue(QStringLiteral("LineInactivateAmt"), c.lineAmt);
        EXPECT_EQ(sports.Save(), c.errors.isEmpty());
        EXPECT_EQ(sports.Errors(), c.errors);
        EXPECT_EQ(invalid, c.errors);
        // The sign is added in the recordset even when the price is refused: "110" is shown as
        // "+110" and "5" as "+5", though neither is stored.
        EXPECT_EQ(Variant::Text(sports.rstData().Value(QStringLiteral("BuyPointsPrice"))), c.priceAfter);
        const QVariant stored = scalar(QStringLiteral("SELECT BuyPointsPrice FROM Sport WHERE SportID = ?"), {id});
        if (c.errors.isEmpty())
            EXPECT_EQ(Variant::Text(stored), c.priceAfter);
        else
            EXPECT_EQ(Variant::Text(stored), QStringLiteral("-100")) << "a refused save wrote";
    }
}

TEST_P(SportTest, ASportUsersMayNotRenameStillTakesNewLimits)
{
    // Inserted by SQL so that Editable can be 0 from the start.
    const int fixed = key(QStringLiteral("INSERT INTO Sport (Sport, Editable) VALUES ('Fixed Ball', 0) RETURNING SportID"));
    ASSERT_TRUE(sports.GetSports(fixed));
    sports.rstData().SetValue(QStringLiteral("BuyPointsPrice"), QStringLiteral("-120"));
    EXPECT_TRUE(sports.Save());
    // Reloads the row so that the second save carries the new name as its one change, which ties
    // the refusal to the name.
    ASSERT_TRUE(sports.GetSports(fixed));
    sports.rstData().SetValue(QStringLiteral("Sport"), QStringLiteral("Loose Ball"));
    EXPECT_FALSE(sports.Save());
    EXPECT_EQ(sports.Errors(), QStringList{QStringLiteral("Changes are not permitted")});
    EXPECT_EQ(nameOf(fixed), QStringLiteral("Fixed Ball"));
    // The price from the first save stands, so the refused rename did not undo it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BuyPointsPrice FROM Sport WHERE SportID = ?"), {fixed}).toString(),
              QStringLiteral("-120"));
}

TEST_P(SportTest, ReadsOneEveryOrANewSportAndTheSportOfASeason)
{
    // Plain SQL keeps the outer blanks, which Save would have trimmed, and the reads below differ
    // in how they treat them.
    const int id = key(QStringLiteral("INSERT INTO Sport (Sport, Active) VALUES ('  Aardvark Ball ', 0) RETURNING SportID"));
    // Key 0 reads the whole list. It is compared with a count from the table, not a fixed number,
    // as the database may hold other sports already.
    ASSERT_TRUE(sports.GetSports(0));
    EXPECT_EQ(sports.rstData().RecordCount(),
              count(QStringLiteral("SELECT COUNT(*) FROM Sport")));
    // The list opens on this sport and gives its name as stored, blanks included, and Active as
    // the words shown on screen.
    EXPECT_EQ(sports.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("  Aardvark Ball "));
    EXPECT_EQ(sports.rstData().Value(QStringLiteral("Active")).toString(), QStringLiteral("No"));

    ASSERT_TRUE(sports.GetSports(id));
    // Reading one sport trims the name in the recordset, and that must not count as an edit, or a
    // row merely opened would look changed.
    EXPECT_EQ(sports.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("Aardvark Ball"));
    EXPECT_FALSE(sports.DataChanged());

    short cancel = 1;
    // The handler answers through the reference: 1 cancels the add, 0 lets it go on. It captures
    // cancel by reference, so the later assignment changes the answer without a new connection.
    QObject::connect(&sports, &CDataEvents::BeforeRecordAdd, &sports, [&](short &c) { c = cancel; });
    EXPECT_FALSE(sports.GetSports(-1));
    EXPECT_EQ(sports.rstData().Value(QStringLiteral("SportID")).toInt(), id) << "a cancelled add replaced the row";
    cancel = 0;
    ASSERT_TRUE(sports.GetSports(-1));
    // A new row holds Active as the number 1, where the list above gives a word.
    EXPECT_EQ(sports.rstData().Value(QStringLiteral("Active")).toInt(), 1);
    EXPECT_EQ(sports.rstData().Value(QStringLiteral("Editable")).toInt(), 1);
    EXPECT_TRUE(Variant::IsNull(sports.rstData().Value(QStringLiteral("Sport"))));

    const int seasonID = season(id, 2009);
    // A marker value that no lookup here should produce, which shows whether the call wrote to its
    // output argument.
    qint32 found = 77;
    EXPECT_EQ(sports.GetSportBySeasonID(seasonID, found), QStringLiteral("  Aardvark Ball "));
    EXPECT_EQ(found, id);
    found = 77;
    // An unknown season gives an empty name and leaves the argument alone, so the marker survives;
    // season 0 gives an empty name too but sets the argument to 0.
    EXPECT_EQ(sports.GetSportBySeasonID(seasonID + 1000, found), QString());
    EXPECT_EQ(found, 77);
    EXPECT_EQ(sports.GetSportBySeasonID(0, found), QString());
    EXPECT_EQ(found, 0);
}

TEST_P(SportTest, ACopyTakesTheNameTheBuyPointsAndTheTeams)
{
    // Editable, Active, Reverse and LineInactivateAmt are set to values a new sport would not be
    // expected to have, so the checks below can tell a copied column from one that started afresh.
    const int source = key(QStringLiteral("INSERT INTO Sport (Sport, Editable, Active, BuyPointsPrice, MaxBuyPoints, "
                                          "Reverse, LineInactivateAmt) VALUES ('Bettor''s Ball', 0, 0, '-120', 2.5, 1, "
                                          "28.5) RETURNING SportID"));
    // Not editable here, yet its copy must be: users may change the copied teams.
    const int owls = team(source, QStringLiteral("O'Neil Owls"), 0);
    team(source, QStringLiteral("Bears"));
    const int seasonID = season(source, 2010);
    game(seasonID, owls, owls);
    customBet(source);

    // The name is given with outer blanks and looked up without them, so Copy must trim it before
    // storing.
    ASSERT_TRUE(sports.Copy(source, QStringLiteral(" Bettor's Ball Too ")));

    const int copy = key(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = ?"), {QStringLiteral("Bettor's Ball Too")});
    ASSERT_NE(copy, 0);
    ASSERT_TRUE(sports.GetSports(copy));
    const Platform::Recordset &row = sports.rstData();
    EXPECT_EQ(row.Value(QStringLiteral("Editable")).toInt(), 1);
    EXPECT_EQ(row.Value(QStringLiteral("Active")).toInt(), 1);
    EXPECT_EQ(row.Value(QStringLiteral("BuyPointsPrice")).toString(), QStringLiteral("-120"));
    EXPECT_DOUBLE_EQ(row.Value(QStringLiteral("MaxBuyPoints")).toDouble(), 2.5);
    // Reverse was 1 and the line amount 28.5 in the source; neither is carried over, unlike the
    // two buy-point columns.
    EXPECT_EQ(row.Value(QStringLiteral("Reverse")).toInt(), 0);
    EXPECT_TRUE(Variant::IsNull(row.Value(QStringLiteral("LineInactivateAmt"))));

    Platform::Recordset teams;
    // Ordering by key shows the order in which the copies were inserted, which must follow the
    // source's teams.
    teams.Open(QStringLiteral("SELECT Team, Editable FROM Team WHERE SportID = ? ORDER BY TeamID"), db(), {QVariantList{copy}});
    QStringList copied;
    for (; !teams.IsEOF(); teams.MoveNext())
        copied << QStringLiteral("%1 %2").arg(teams.Value(QStringLiteral("Team")).toString(),
                                              teams.Value(QStringLiteral("Editable")).toString());
    EXPECT_EQ(copied, (QStringList{QStringLiteral("O'Neil Owls 1"), QStringLiteral("Bears 1")}));
    // Seasons, games and custom bets stay with their sport; the source is as it was.
    EXPECT_EQ(holdings(copy), (QStringList{"sport 1", "teams 2", "translations 0", "seasons 0", "games 0", "lines 0",
                                           "picks 0", "custom bets 0"}));
    EXPECT_EQ(holdings(source), (QStringList{"sport 1", "teams 2", "translations 0", "seasons 1", "games 1",
                                             "lines 0", "picks 0", "custom bets 1"}));
    // The source team keeps its own 0, so the change to editable was made on the copy alone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Editable FROM Team WHERE TeamID = ?"), {owls}).toInt(), 0);
}

TEST_P(SportTest, ARefusedCopyWritesNothing)
{
    const int source = sport(QStringLiteral("Bettor's Ball"));
    team(source, QStringLiteral("Bears"));
    // One refused copy with the number and text that the thrown error must carry.
    struct Case
    {
        const char *name;
        qint32 from;
        QString newName;
        std::uint32_t number;
        QString says;
    };
    const Case cases[] = {
        {"empty name", source, QString(), CSport::kSportNameRequired, QStringLiteral("A sport name is required.")},
        {"blank name", source, QStringLiteral("   "), CSport::kSportNameRequired,
         QStringLiteral("A sport name is required.")},
        {"its own name", source, QStringLiteral("Bettor's Ball"), CSport::kSportExists,
         QStringLiteral("This sport already exists.")},
        {"in other letters", source, QStringLiteral(" BETTOR'S BALL "), CSport::kSportExists,
         QStringLiteral("This sport already exists.")},
        {"no such sport", source + 1000, QStringLiteral("Ghost Ball"), CSport::kCopyFailed,
         QStringLiteral("The sport to copy was not found.")},
    };
    const int sportsBefore = count(QStringLiteral("SELECT COUNT(*) FROM Sport"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Copy reports a refusal by throwing, so reaching the line after the call is itself the
        // failure.
        try {
            sports.Copy(c.from, c.newName);
            ADD_FAILURE() << "copied";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Source(), QStringLiteral("Copy Sport"));
            EXPECT_EQ(e.Description(), c.says);
        }
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sport")), sportsBefore);

    // Teams that cannot be copied take the new sport back with them.
    refuse(QStringLiteral("INSERT"), QStringLiteral("Team"));
    try {
        sports.Copy(source, QStringLiteral("Half Ball"));
        ADD_FAILURE() << "copied";
    } catch (const CorbaltError &e) {
        // A database error comes out under the same number as a missing source, with the
        // database's own words kept in the description.
        EXPECT_EQ(e.Number(), CSport::kCopyFailed);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("refused"))) << e.Description().toStdString();
    }
    // The sport's row is written before its teams, so an unchanged count shows that both belong to
    // one transaction.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Sport")), sportsBefore);
}

TEST_P(SportTest, ADeleteTakesTheSportWithEverythingOnIt)
{
    // A sport with teams, a translation, a season whose game has a score, a line and a wager,
    // and a custom bet; beside it another sport with a wager of its own.
    const int doomed = sport(QStringLiteral("Doomed Ball"));
    const int away = team(doomed, QStringLiteral("Away"));
    const int home = team(doomed, QStringLiteral("Home"));
    translation(doomed, away, QStringLiteral("AWY"));
    const int seasonID = season(doomed, 2011);
    const int gameID = game(seasonID, away, home);
    // A score hangs on the game and not on the season, one level deeper than the rows that
    // holdings() counts, which is why it is checked by its game's key below.
    key(QStringLiteral("INSERT INTO PeriodScore (ScheduleID, Period, AwayScore, HomeScore) VALUES (?, 1, 7, 3) "
                       "RETURNING PeriodScoreID"),
        {gameID});
    key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line) VALUES (?, ?, '-3') RETURNING LinesOddsID"),
        {seasonID, gameID});
    const int doomedWager = wager(seasonID, gameID);
    customBet(doomed);
    const int other = sport(QStringLiteral("Lasting Ball"));
    const int otherTeam = team(other, QStringLiteral("Stayers"));
    const int otherSeason = season(other, 2011);
    const int otherWager = wager(otherSeason, game(otherSeason, otherTeam, otherTeam));
    // Taken before the delete, so the comparison at the end covers each kind of row the other
    // sport owns.
    const QStringList otherBefore = holdings(other);

    QStringList events;
    // The handler leaves its argument as it came, which lets the delete go ahead.
    QObject::connect(&sports, &CDataEvents::BeforeRecordDelete, &sports, [&](short &) { events << "Before"; });
    QObject::connect(&sports, &CDataEvents::RecordDeleteComplete, &sports, [&] { events << "Complete"; });
    ASSERT_TRUE(sports.GetSports(0)); // the list the screen deletes from
    ASSERT_TRUE(sports.Delete(doomed));

    EXPECT_EQ(events, (QStringList{"Before", "Complete"}));
    EXPECT_EQ(holdings(doomed), (QStringList{"sport 0", "teams 0", "translations 0", "seasons 0", "games 0", "lines 0",
                                             "picks 0", "custom bets 0"}));
    // holdings() sees picks but not the wagers they belong to, so the wager is looked up by its
    // own key.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {doomedWager}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PeriodScore WHERE ScheduleID = ?"), {gameID}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {otherWager}), 1);
    EXPECT_EQ(holdings(other), otherBefore);
}

TEST_P(SportTest, ADeleteThatFailsPartWayLeavesEverything)
{
    const int doomed = sport(QStringLiteral("Doomed Ball"));
    const int away = team(doomed, QStringLiteral("Away"));
    const int seasonID = season(doomed, 2012);
    const int gameID = game(seasonID, away, away);
    key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line) VALUES (?, ?, '-3') RETURNING LinesOddsID"),
        {seasonID, gameID});
    const int doomedWager = wager(seasonID, gameID);
    // A wager on another sport's game placed as this sport's custom bet: the custom bet cannot
    // go while the wager stands, after the wagers, lines and seasons have gone.
    const int bet = customBet(doomed);
    const int other = sport(QStringLiteral("Lasting Ball"));
    const int otherTeam = team(other, QStringLiteral("Stayers"));
    const int otherSeason = season(other, 2012);
    wager(otherSeason, game(otherSeason, otherTeam, otherTeam), bet);
    const QStringList before = holdings(doomed);
    // Counts wagers of both sports, since the one blocking the delete belongs to a game of the
    // other.
    const int wagersBefore = count(QStringLiteral("SELECT COUNT(*) FROM Wager"));

    bool completed = false;
    QObject::connect(&sports, &CDataEvents::RecordDeleteComplete, &sports, [&] { completed = true; });
    ASSERT_TRUE(sports.GetSports(0));
    try {
        sports.Delete(doomed);
        ADD_FAILURE() << "deleted";
    } catch (const CorbaltError &e) {
        // Just the source is compared, as the description comes from a constraint failure and may
        // be worded differently by each back-end.
        EXPECT_EQ(e.Source(), QStringLiteral("Delete Sport"));
    }
    // Completion may be announced only once the whole delete stands; a listener told earlier would
    // act on rows that came back.
    EXPECT_FALSE(completed);
    // The season, game, line and pick that were removed before the custom bet blocked the delete
    // must all be back.
    EXPECT_EQ(holdings(doomed), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {doomedWager}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager")), wagersBefore);
}

CORBALT_INSTANTIATE_BACKENDS(SportTest);
