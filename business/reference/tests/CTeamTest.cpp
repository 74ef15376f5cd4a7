/*
 * Exercises CTeam the way the sport tests exercise CSport: rows are seeded through the fixture,
 * GetTeams loads the recordset, Save or Delete acts on it, and SQL queries confirm what was
 * stored. GetTeams takes a sport and a team, where team 0 lists the sport's teams and -1 starts a
 * new one. Names are matched within one sport, without regard to case, accents or outer blanks,
 * and the duplicate check and GetTeamID are both held to that. Deleting a team must also take its
 * games with their lines and wagers.
 */
#include "business/reference/CTeam.h"
#include "testing/ReferenceFixture.h"
#include "testing/WagerBookRemover.h"

#include "common/Variant.h"

using namespace Corbalt;

namespace {

// Holds one CTeam for each test; as members are destroyed in reverse order, the remover outlives
// the object that was given its address.
class TeamTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        // The base SetUp may have ended early without stopping this one, in which case there may
        // be no connection to hand over.
        if (IsSkipped() || HasFatalFailure())
            return;
        teams.SetActiveConnection(db());
        teams.SetWagerRemover(&wagerBook);
        teams.TakeReadMark(); // as the screen read what it writes
    }
    // A new team of the sport, saved; the messages when it was refused.
    QStringList add(int sportID, const QString &name)
    {
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a list.
        EXPECT_TRUE(teams.GetTeams(sportID, -1));
        teams.rstData().SetValue(QStringLiteral("Team"), name);
        return teams.Save() ? QStringList() : teams.Errors();
    }

    Testing::WagerBookRemover wagerBook;
    CTeam teams;
};

} // namespace

TEST_P(TeamTest, ANameOfTheSameSportDifferingOnlyInCaseOrOuterBlanksIsAlreadyThere)
{
    const int sportID = sport(QStringLiteral("Team Ball"));
    const int otherSport = sport(QStringLiteral("Other Ball"));
    const int owls = team(sportID, QStringLiteral("Owls"));
    const QStringList member{QStringLiteral("This team is already a member of this sport")};
    struct Case
    {
        const char *name;
        int sport;
        QStringList errors;
    };
    // The third case is accepted and stores "Owls" in the other sport, which shows that a name
    // need be unique only within its sport. A name of blanks counts as missing, not as a
    // duplicate.
    const Case cases[] = {
        {"owls", sportID, member},
        {"  OWLS ", sportID, member},
        {"Owls", otherSport, {}},
        {"  ", sportID, {QStringLiteral("Team is required")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(add(c.sport, QString::fromLatin1(c.name)), c.errors);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = ?"), {sportID}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Team FROM Team WHERE SportID = ?"), {otherSport}).toString(),
              QStringLiteral("Owls"));

    // The team itself under its own name in other letters.
    ASSERT_TRUE(teams.GetTeams(0, owls));
    // Saved under its own key, the team must not be found as its own duplicate; the trailing blank
    // is dropped and the new letters are kept.
    teams.rstData().SetValue(QStringLiteral("Team"), QStringLiteral("OWLS "));
    EXPECT_TRUE(teams.Save()) << teams.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Team FROM Team WHERE TeamID = ?"), {owls}).toString(), QStringLiteral("OWLS"));
}

TEST_P(TeamTest, ATeamUsersMayNotChangeRefusesEverySave)
{
    const int sportID = sport(QStringLiteral("Team Ball"));
    const int fixed = team(sportID, QStringLiteral("Fixed"), 0);
    ASSERT_TRUE(teams.GetTeams(sportID, fixed));
    // Nothing was edited, so the refusal that follows comes from the team's Editable value of 0
    // and not from a particular change. This is stricter than for a sport, where a locked row
    // still takes new limits.
    EXPECT_FALSE(teams.DataChanged());
    EXPECT_FALSE(teams.Save());
    EXPECT_EQ(teams.Errors(), QStringList{QStringLiteral("Changes are not permitted")});
}

TEST_P(TeamTest, ReadsTheTeamsOfASportOneTeamOrANewOne)
{
    const int sportID = sport(QStringLiteral("Team Ball"));
    const int zebras = team(sportID, QStringLiteral("Zebras "));
    // Added second but expected first, so the list cannot simply follow the order of insertion.
    team(sportID, QStringLiteral("Ants"));
    ASSERT_TRUE(teams.GetTeams(sportID, 0));
    ASSERT_EQ(teams.rstData().RecordCount(), 2);
    EXPECT_EQ(teams.rstData().Value(QStringLiteral("Team")).toString(), QStringLiteral("Ants"));
    EXPECT_EQ(teams.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("Team Ball"));
    // With neither a sport nor a team the read still succeeds, and gives an empty list rather than
    // the teams of every sport.
    ASSERT_TRUE(teams.GetTeams(0, 0));
    EXPECT_EQ(teams.rstData().RecordCount(), 0);

    ASSERT_TRUE(teams.GetTeams(sportID + 1000, zebras));
    EXPECT_TRUE(teams.rstData().IsEOF()) << "a team is read only with its own sport";
    // Sport 0 with a team's key reads that team whatever its sport is, and the name arrives
    // without its trailing blank.
    ASSERT_TRUE(teams.GetTeams(0, zebras));
    EXPECT_EQ(teams.rstData().Value(QStringLiteral("Team")).toString(), QStringLiteral("Zebras"));

    ASSERT_TRUE(teams.GetTeams(sportID, -1));
    // A new row already carries its sport, which the later save needs in order to place the team.
    EXPECT_EQ(teams.rstData().Value(QStringLiteral("SportID")).toInt(), sportID);
    EXPECT_EQ(teams.rstData().Value(QStringLiteral("Editable")).toInt(), 1);
}

// A sport's teams stand in the book's one order of names on both back-ends.
TEST_P(TeamTest, ASportsTeamsStandInTheOneOrderOfNames)
{
    const int sportID = sport(QStringLiteral("Team Ball"));
    // Case and accents are ignored: "bea" stands between "ABE" and "Cal", and "Émile" between
    // "DOT" and "eve". Sorting by character code would put the capitals first and "Émile" last.
    const QStringList ordered = {QStringLiteral("ABE"), QStringLiteral("bea"), QStringLiteral("Cal"),
                                 QStringLiteral("DOT"), QStringLiteral("\u00c9mile"), QStringLiteral("eve"),
                                 QStringLiteral("FAY"), QStringLiteral("gus"), QStringLiteral("hal")};
    // Each index from 0 to 8 appears once, in a mixed order, so neither the keys nor the order of
    // insertion matches the expected list.
    for (const int i : {4, 8, 1, 6, 0, 3, 7, 2, 5})
        team(sportID, ordered[i]);
    ASSERT_TRUE(teams.GetTeams(sportID, 0));
    QStringList names;
    for (Platform::Recordset &rst = teams.rstData(); !rst.IsEOF(); rst.MoveNext())
        names << rst.Value(QStringLiteral("Team")).toString();
    EXPECT_EQ(names, ordered);
    // A name that reads as another's is that team.
    EXPECT_EQ(add(sportID, QStringLiteral("EMILE")), QStringList{QStringLiteral("This team is already a member of this sport")});
}

TEST_P(TeamTest, FindsATeamsKeyByNameWithoutRegardToCaseAccentsOrOuterBlanks)
{
    const int sportID = sport(QStringLiteral("Team Ball"));
    const int otherSport = sport(QStringLiteral("Other Ball"));
    const int oneil = team(sportID, QStringLiteral("O'Neil Owls"));
    const int montreal = team(sportID, QStringLiteral("Montr\u00e9al"));
    team(otherSport, QStringLiteral("Bears"));
    struct Case
    {
        const char *name;
        int sport;
        QString team;
        int expected;
    };
    // An expected 0 means that no team was found. "Owls" fails because the whole name must match,
    // not a part of it. The last case spells the accented letter as a plain e followed by a
    // combining accent, which must match the single stored character.
    const Case cases[] = {
        {"exact", sportID, QStringLiteral("O'Neil Owls"), oneil},
        {"other case and blanks", sportID, QStringLiteral("  o'neil OWLS "), oneil},
        {"another sport's team", sportID, QStringLiteral("Bears"), 0},
        {"unknown", sportID, QStringLiteral("Owls"), 0},
        {"blank", sportID, QStringLiteral("   "), 0},
        {"sport 0", 0, QStringLiteral("O'Neil Owls"), 0},
        {"without its accent", sportID, QStringLiteral("MONTREAL"), montreal},
        {"accent decomposed", sportID, QStringLiteral("montre\u0301al"), montreal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(teams.GetTeamID(c.sport, c.team), c.expected) << c.name;
}

TEST_P(TeamTest, ADeleteTakesTheTeamsGamesTheirLinesAndTheirWagers)
{
    const int sportID = sport(QStringLiteral("Team Ball"));
    const int doomed = team(sportID, QStringLiteral("Doomed"));
    const int rival = team(sportID, QStringLiteral("Rival"));
    translation(sportID, doomed, QStringLiteral("DMD"));
    const int seasonID = season(sportID, 2013);
    // The doomed team plays once at home and once away, so the delete has to look at both sides of
    // a game.
    const int homeGame = game(seasonID, rival, doomed);
    const int awayGame = game(seasonID, doomed, rival);
    const int otherGame = game(seasonID, rival, rival);
    for (const int g : {homeGame, otherGame})
        key(QStringLiteral("INSERT INTO LinesOdds (SeasonID, ScheduleID, Line) VALUES (?, ?, '-3') RETURNING LinesOddsID"),
            {seasonID, g});
    const int onDoomed = wager(seasonID, awayGame);
    // A wager with picks on both kinds of game goes whole.
    const int mixed = wager(seasonID, otherGame);
    // The wager's first pick is on a game that stays and this second one on a game that goes, so
    // removing picks alone would leave a wager with part of its bet.
    key(QStringLiteral("INSERT INTO Picks (WagerID, SeasonID, ScheduleID) VALUES (?, ?, ?) RETURNING PickID"),
        {mixed, seasonID, homeGame});
    const int kept = wager(seasonID, otherGame);

    ASSERT_TRUE(teams.GetTeams(sportID, 0)); // the list the screen deletes from
    ASSERT_TRUE(teams.Delete(doomed));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE TeamID = ?"), {doomed}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE TeamID = ?"), {doomed}), 0);
    // Of three games the one between rivals remains, and of the two lines the one on that game.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {seasonID}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LinesOdds WHERE SeasonID = ?"), {seasonID}), 1);
    // Counting the three wagers together gives 1, and the next check shows that the survivor is
    // the one with no pick on the team's games.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID IN (?, ?, ?)"), {onDoomed, mixed, kept}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {kept}), 1);
}

CORBALT_INSTANTIATE_BACKENDS(TeamTest);
