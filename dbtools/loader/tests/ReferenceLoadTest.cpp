// The reference-data load: sports, teams, translations, web sites, seasons and their games from
// the staging tables into the book, on both back-ends.

#include "dbtools/install/Installer.h"
#include "dbtools/loader/ReferenceLoad.h"
#include "dbtools/loader/tests/LoaderFixture.h"
#include "platform/recordset/Recordset.h"
#include "business/accounts/CPlayer.h"
#include "common/MoneyText.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <functional>

namespace Corbalt::Testing {
namespace {

using Platform::Backend;

// The dialogs' answers, in order; leave when the script has run out.
class ScriptedDialogs final : public Loader::LoadDialogs
{
public:
    // Hands out the next scripted answer and keeps the question as it stood. The order of the
    // steps matters: whileShown runs before OverwriteMessage() makes its text, so what it changes
    // in the book can still be counted there, while whileAsked runs after it, so its changes come
    // too late for the text.
    Loader::OptionsAnswer AskOptions(const Loader::OptionsQuestion &question) override
    {
        if (whileShown)
            whileShown();
        const Loader::OptionsAnswer answer = answers.isEmpty() ? Loader::OptionsAnswer{} : answers.takeFirst();
        // An overwrite is confirmed as the dialog confirms it, its text made then.
        Loader::OptionsQuestion asked = question;
        // Option 0 is the overwrite. For another answer the text is not made, and sOverwriteMsg is
        // recorded as the load passed it.
        if (answer.OptionSelected == 0)
            asked.sOverwriteMsg = question.OverwriteMessage();
        asked.overwriteMessage = nullptr; // it holds the load's connection, which the test's book outlives
        questions << asked;
        if (whileAsked)
            whileAsked();
        return answer;
    }
    // The caption and text are stored before the hook runs, so a hook can read captions.last() to
    // learn which window it stands in.
    void ShowIssues(const QString &caption, const QString &text) override
    {
        captions << caption;
        issues << text;
        if (whileIssues)
            whileIssues();
    }

    QList<Loader::OptionsAnswer> answers;
    QList<Loader::OptionsQuestion> questions;
    std::function<void()> whileShown; // what another computer does before the overwrite's confirmation
    std::function<void()> whileAsked; // what another computer does once it was confirmed
    std::function<void()> whileIssues; // what is done while an issues window stands
    QStringList captions;
    QStringList issues;
};

// Runs the load on a book whose staging tables are attached. A test stages rows with the Stage
// helpers, runs a command line with Load, and reads the outcome with Count and the key lookups,
// all through the product connection. What the load shows ends up in dialogs, view and prompts.
class ReferenceLoadTest : public LoaderTest
{
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        // GoogleTest does not leave this method when the base's SetUp fails or skips, so it
        // returns by itself before it uses the book.
        if (HasFailure() || IsSkipped())
            return;
        // Under SQLite the staging tables live in a database file of their own, which must be
        // installed before it can be attached. For the other back-end stagingFile stays empty.
        if (GetParam() == Backend::SQLite) {
            stagingFile = QDir(book->dataFolder).filePath(Loader::kStagingFile);
            Install::InstallLocal(stagingFile, Schema::Database::Staging);
        }
        Write(QStringLiteral("Install.ini"), "[Restore Point]\r\nComments=Before the reference data\r\n");
        // Attached here already, because the tests insert into staging.* before their first load.
        Attach();
    }

    // Curling in the book with a season, a game with its line, and the player Ann.
    struct Curling
    {
        // Callers unpack this with structured bindings as sport, game, ann. All three are int, so
        // a changed order of the fields would still compile and mix up the keys.
        int sport = 0, game = 0, ann = 0;
    };
    // Builds from the sport downwards, since each row needs the key of the one before: the season
    // and both teams take the sport, the game takes the season and the teams, the line takes the
    // game. The rows go through whichever connection the caller's SmallBook was made with.
    static Curling curlingInTheBook(SmallBook &here)
    {
        Curling c;
        c.sport = here.Sport().Name(QStringLiteral("Curling")).Add();
        const int season = here.Season().Sport(c.sport).Add();
        c.game = here.Game().Season(season).Teams(here.Team().Sport(c.sport).Add(), here.Team().Sport(c.sport).Add())
                     .On(here.Day()).Add();
        here.Line().Game(c.game).Add();
        c.ann = here.Player().Alias(QStringLiteral("Ann")).Add();
        return c;
    }

    // The staging tables reachable through the product connection, as the load has them.
    void Attach()
    {
        // The ReferenceLoad below is a temporary that does nothing but attach. The attachment
        // belongs to the connection and outlives it, which is why later inserts and later loads
        // find the staging tables.
        Loader::CLoader &l = loader(QStringLiteral("/SPORT"));
        Loader::ReferenceLoad(Loader::ReadSwitches(QStringLiteral("/SPORT")), *book->link, l, view, dialogs, stagingFile,
                              QStringLiteral("Corbalt"))
            .AttachStaging();
    }

    // One load of the command line's steps; true when it did not fail.
    bool Load(const QString &commandLine)
    {
        // Each call makes a new ReferenceLoad, so a test that loads twice checks what the book and
        // the staging tables keep between runs. The dialogs, view and prompts are shared and go on
        // collecting, so a test that needs them empty clears them itself.
        Loader::LoaderSwitches switches = Loader::ReadSwitches(commandLine);
        Loader::ReferenceLoad load(switches, *book->link, loader(commandLine), view, dialogs, stagingFile,
                                   QStringLiteral("Corbalt"));
        load.LoadData();
        return !load.LoadFailed();
    }

    // A staged row; the names and values are bound.
    void Stage(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        // One mark for each column, so three columns give VALUES (?, ?, ?). The values must match
        // the columns in number and order.
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // Table and column names cannot be bound and go into the SQL as text, so they have to be
        // the tests' own literals.
        Platform::Command(product()).Execute(QStringLiteral("INSERT INTO staging.%1 (%2) VALUES (%3)")
                                                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                             values);
    }
    // Editable is the staged line's own flag. Whether the user is asked about a sport depends on
    // the flag the book holds, which AddSport sets.
    void StageSport(const QString &sport, int editable = 1) { Stage("SportStaging", {"Sport", "Editable", "Active"}, {sport, editable, 1}); }
    // The team names its sport by text. SportID is left null in the staged row, and the load has
    // to find the key.
    void StageTeam(const QString &team, const QString &sport) { Stage("TeamStaging", {"Team", "Sport", "Editable"}, {team, sport, 1}); }
    void StageTranslation(const QString &team, const QString &sport, const QString &translation)
    {
        // The columns begin with the sport while the parameters begin with the team, so the values
        // are put in the order of the columns.
        Stage("TeamTranslateStaging", {"Sport", "Team", "Translation"}, {sport, team, translation});
    }
    // The season is given by name, year first, as in "2030 NFL Football", and the away team comes
    // before the home team. Every game is staged for the same time, so tests tell games apart by
    // their day and teams.
    void StageGame(const QString &season, const QDate &day, const QString &away, const QString &home,
                   const QString &week = QString())
    {
        Stage("ScheduleStaging", {"Season", "Week", "GameDate", "GameTime", "AwayTeam", "HomeTeam", "Web", "IgnoreWeb"},
              {season, week, day, QStringLiteral("1:00 PM"), away, home, 0, 0});
    }

    // Reads one integer of whatever kind: the key lookups below use it, and some tests read flags
    // such as Editable with it.
    int Count(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(product()).ExecuteScalar(sql, values).toInt();
    }
    int SportID(const QString &name) { return Count(QStringLiteral("SELECT SportID FROM Sport WHERE Sport = ?"), {name}); }
    int TeamID(const QString &name, int sportID)
    {
        return Count(QStringLiteral("SELECT TeamID FROM Team WHERE Team = ? AND SportID = ?"), QVariantList{name, sportID});
    }
    int AddSport(const QString &name, int editable) { return AddSportOn(product(), name, editable); }
    // Takes the connection as a parameter so that a test can insert the way another computer
    // would, over a second connection. RETURNING gives back the new key from the same statement.
    static int AddSportOn(const Platform::Connection &on, const QString &name, int editable = 1)
    {
        return Platform::Command(on)
            .ExecuteScalar(QStringLiteral("INSERT INTO Sport (Sport, Editable, Active) VALUES (?, ?, 1) RETURNING SportID"),
                           QVariantList{name, editable})
            .toInt();
    }
    // The team gets Editable 1, as one entered in the book by hand, so a test can see whether a
    // load has taken it over.
    int AddTeam(const QString &name, int sportID)
    {
        return Platform::Command(product())
            .ExecuteScalar(QStringLiteral("INSERT INTO Team (Team, SportID, Editable) VALUES (?, ?, 1) RETURNING TeamID"),
                           QVariantList{name, sportID})
            .toInt();
    }

    QString stagingFile;
    ScriptedDialogs dialogs;
};

constexpr int kNFL = 1; // "NFL Football", installed with Editable 0

// Both branches make 40001 the next key: sqlite_sequence holds the last key given out, hence
// 40000, while RESTART WITH names the next one itself. That is above 32767, the largest signed
// 16-bit number.
TEST_P(ReferenceLoadTest, ANewSportComesWithItsTeamsTranslationsAndUsableWebSites)
{
    // Keys past 16 bits must reach the teams as they are.
    if (GetParam() == Backend::SQLite)
        Exec(product(), QStringLiteral("UPDATE sqlite_sequence SET seq = 40000 WHERE name = 'Sport'"));
    else
        Exec(product(), QStringLiteral("ALTER TABLE Sport ALTER COLUMN SportID RESTART WITH 40001"));
    StageSport(QStringLiteral("Rugby League"));
    StageTeam(QStringLiteral("St. John's"), QStringLiteral("Rugby League"));
    // The blanks and the small letters must not matter: Leeds is expected under the same sport as
    // St. John's, which makes two teams.
    StageTeam(QStringLiteral("Leeds"), QStringLiteral(" rugby league "));
    StageTeam(QStringLiteral("Dallas"), QStringLiteral("NFL Football")); // another sport's team stays out
    StageTranslation(QStringLiteral("St. John's"), QStringLiteral("Rugby League"), QStringLiteral("St Johns"));
    // No team Nobody is staged or in the book, so this translation has nothing to belong to and
    // only one of the two is expected in TeamTranslate.
    StageTranslation(QStringLiteral("Nobody"), QStringLiteral("Rugby League"), QStringLiteral("No team"));
    Stage("WebStaging", {"Sport", "Download", "SiteName", "URL", "SortOrder", "Period"},
          {"Rugby League", "Scores", "Scores Site", "http://scores.example/", 1, 0});
    // Unusable because the book knows no such download. The next row is unusable for its blank
    // site name, so of three staged web rows only the first is expected in the book.
    Stage("WebStaging", {"Sport", "Download", "SiteName", "URL", "SortOrder", "Period"},
          {"Rugby League", "No Such Download", "Lost Site", "http://lost.example/", 2, 0});
    Stage("WebStaging", {"Sport", "Download", "SiteName", "URL", "SortOrder", "Period"},
          {"Rugby League", "Lines", "", "http://blank.example/", 3, 0});

    ASSERT_TRUE(Load(QStringLiteral("/SPORT")));
    const int sport = SportID(QStringLiteral("Rugby League"));
    EXPECT_GT(sport, 40000);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = ?"), {sport}), 2);
    const int saints = TeamID(QStringLiteral("St. John's"), sport);
    EXPECT_GT(saints, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE SportID = ? AND TeamID = ? AND Translation = ?"),
                    {sport, saints, QStringLiteral("St Johns")}),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE SportID = ?"), {sport}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Web WHERE SportID = ?"), {sport}), 1);
    // The download's name must have been resolved to its key, which is 2 for Scores.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Web WHERE SportID = ? AND SiteName = ? AND DownloadID = 2"),
                    {sport, QStringLiteral("Scores Site")}),
              1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staging.WebStaging")), 1) << "unusable rows leave staging";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = 'Dallas'")), 0);
    // The book had no Rugby League before, so there is nothing to overwrite or rename and nothing
    // to ask.
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(view.messages.contains(QStringLiteral("Loading Rugby League")));
    // A failed load writes Fail.txt, so its absence is part of a successful run.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("Fail.txt"))));
}

TEST_P(ReferenceLoadTest, ASportTheBookKeepsIsReusedWithoutAQuestionAndASecondLoadAddsNothing)
{
    const int dallas = AddTeam(QStringLiteral("Dallas"), kNFL);
    // The staged line says Editable 1 but the book's own row has 0. The book's flag decides, so no
    // question comes.
    StageSport(QStringLiteral("NFL Football"), 1);
    StageTeam(QStringLiteral("Dallas"), QStringLiteral("NFL Football"));
    StageTeam(QStringLiteral("Houston"), QStringLiteral("NFL Football"));
    StageTranslation(QStringLiteral("Dallas"), QStringLiteral("NFL Football"), QStringLiteral("DAL"));
    // The command line has no /DELETE STAGING, so the second run meets the same staged rows and
    // must recognise what the first one loaded.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Load(QStringLiteral("/SPORT")));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE Sport = 'NFL Football'")), 1);
        // Dallas, which was there before, and Houston from the load. Staging Dallas must not make
        // a third.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = ?"), QVariantList{kNFL}), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE TeamID = ?"), {dallas}), 1);
    }
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

// What the dialog answers for a sport the book edits itself.
TEST_P(ReferenceLoadTest, AnEditableSportIsOverwrittenRenamedOrLeftAsTheUserAnswers)
{
    struct Row
    {
        const char *name;
        // Each answer is an option and a new name: 0 overwrites, 1 renames the book's sport to
        // that name, 2 leaves it alone.
        QList<Loader::OptionsAnswer> answers;
        int oldSports;     // sports still named "Curling" with the old key
        int renamed;       // sports named "Curling (old)"
        int newTeams;      // teams of a newly inserted "Curling"
        int cannotRename;  // "Cannot Rename" boxes
    };
    // In the rename row "nfl football" differs from the book's NFL Football only in case and still
    // counts as taken. That brings one "Cannot Rename" box and the question again, so the row has
    // two answers but one box.
    const QList<Row> rows = {
        {"overwrite", {{0, {}}}, 0, 0, 1, 0},
        {"rename onto a name the book has, then a free one",
         {{1, QStringLiteral("nfl football")}, {1, QStringLiteral("Curling (old)")}}, 0, 1, 1, 1},
        {"leave, cancel or the close box", {{2, {}}}, 1, 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Staged rows outlast a load, so those of the previous row are removed here or Curling
        // would be staged twice.
        Exec(product(), QStringLiteral("DELETE FROM staging.SportStaging"));
        Exec(product(), QStringLiteral("DELETE FROM staging.TeamStaging"));
        // The pattern also takes "Curling (old)", which the rename row leaves behind. Without
        // this, the next insert or rename could meet a name already in use.
        Exec(product(), QStringLiteral("DELETE FROM Sport WHERE Sport LIKE 'Curling%'"));
        // This key tells the cases apart later: a renamed or kept sport still has it, an
        // overwritten one does not.
        const int old = AddSport(QStringLiteral("Curling"), 1);
        StageSport(QStringLiteral("Curling"));
        StageTeam(QStringLiteral("Perth"), QStringLiteral("Curling"));
        dialogs.answers = row.answers;
        dialogs.questions.clear();
        prompts.clear();

        ASSERT_TRUE(Load(QStringLiteral("/SPORT")));
        // One question for each scripted answer: a refused name is asked about again, and nothing
        // is asked once an answer has been accepted.
        EXPECT_EQ(dialogs.questions.size(), row.answers.size());
        const Loader::OptionsQuestion &q = dialogs.questions.first();
        EXPECT_EQ(q.caption, "Curling Exists In Your Corbalt");
        EXPECT_EQ(q.options[1], "Rename the Curling that already exists in my sports book before loading the new data.");
        EXPECT_EQ(q.sOverwriteMsg, "By overwriting Curling, its teams, seasons and games are deleted from your sports "
                                   "book with the wagers on them.");
        EXPECT_TRUE(q.bRenamingAllowed);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ? AND Sport = 'Curling'"), {old}),
                  row.oldSports);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ? AND Sport = 'Curling (old)'"), {old}),
                  row.renamed);
        // Counts teams only under a Curling with a new key, that is, one the load inserted. Perth
        // makes 1 after an overwrite or a rename, and 0 when the sport is left alone, since then
        // no new Curling exists.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team T JOIN Sport S ON S.SportID = T.SportID "
                                       "WHERE S.Sport = 'Curling' AND S.SportID <> ?"),
                        {old}),
                  row.newTeams);
        int boxes = 0;
        for (const PromptRecorder::Prompt &p : prompts.prompts())
            boxes += p.title == QStringLiteral("Cannot Rename") ? 1 : 0;
        EXPECT_EQ(boxes, row.cannotRename);
        if (row.cannotRename) {
            // The box repeats the name as the user typed it, not as the book spells it.
            EXPECT_EQ(prompts.prompts().first().text,
                      "Curling cannot be renamed to nfl football because \r\nyou already have nfl football in your sports "
                      "book.");
        }
    }
}

// Overwriting a sport with a graded wager partly paid: the question names the wager and what
// moves in the player's balance, and is asked with no write of the book open, so another computer
// saves a wager meanwhile; the load then refuses, names it and changes nothing. Asked again, the
// overwrite takes the wagers and leaves the balance as it stood.
TEST_P(ReferenceLoadTest, AnOverwriteIsAskedBeforeTheWriteAndTakesOnlyWhatItNamed)
{
    // Added through the product connection, so these rows are in the book before the load starts
    // its own work.
    SmallBook here(product());
    const auto [sport, game, ann] = curlingInTheBook(here);
    // A win of 100 with 60 paid leaves 40 due to the player. That 40 is the figure expected in the
    // balance before the load, in the question's text, and in the balance after the overwrite.
    const int won = here.Wager().Player(ann).Amount("110").Pick(game).Spread(Side::Home).Won("100").Paid("60").Add();
    // Reads with a new CPlayer at each call, so the two comparisons see what the book holds at
    // that moment and not a recordset kept from before.
    const auto balance = [&] {
        CPlayer player;
        player.SetActiveConnection(product());
        EXPECT_TRUE(player.GetPlayerBalance(ann));
        return player.rstData().Value(QStringLiteral("Balance Due")).value<Currency>();
    };
    ASSERT_EQ(balance(), Money("40"));
    StageSport(QStringLiteral("Curling"));

    // A second connection to the same book plays the other computer.
    const Platform::Connection other = book->link->OpenAnother();
    int added = 0;
    dialogs.answers = {{0, {}}};
    // This runs after the text has been made, so the wager it adds is not among those the user
    // agreed to delete. That is what makes the first load fail.
    dialogs.whileAsked = [&] {
        SmallBook there(other);
        added = there.Wager().Player(ann).Amount("20").Pick(game).Spread(Side::Away).Add();
    };
    EXPECT_FALSE(Load(QStringLiteral("/SPORT")));
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions.first().sOverwriteMsg,
              QStringLiteral("This deletes 1 wager, graded. Every balance stays as it stands: what is still owed on it "
                             "moves to the debit/credit, what was paid stays paid.\r\n    Ann: 40.00 (the manager owes "
                             "it to the player)\r\n\r\nBy overwriting Curling, its teams, seasons and games are deleted from "
                             "your sports book with the wagers on them."));
    ASSERT_GT(added, 0);
    // Looks through all prompts, as the test fixes only that one of them names the new wager by
    // its key, not which one.
    bool named = false;
    for (const PromptRecorder::Prompt &p : prompts.prompts())
        named = named || p.text.contains(QStringLiteral("wager %1 was added").arg(added));
    EXPECT_TRUE(named);
    // Both wagers must be there still: the one the question named and the one added after it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID IN (?, ?)"), {won, added}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ?"), {sport}), 1);

    // With the hook left in place the second load would get yet another unnamed wager and be
    // refused again. Without it, both wagers exist before the question is made, so both are
    // covered by the answer.
    dialogs.whileAsked = nullptr;
    dialogs.questions.clear();
    dialogs.answers = {{0, {}}};
    EXPECT_TRUE(Load(QStringLiteral("/SPORT")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID IN (?, ?)"), {won, added}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ?"), {sport}), 0);
    // The graded wager that produced the 40 is gone, so the amount must now stand in the player's
    // debit/credit. The ungraded wager of 20 had no part in it.
    EXPECT_EQ(balance(), Money("40"));
}

// The overwrite's confirmation counts what goes when it is shown: a wager saved on another
// computer while the dialog stood is named and taken, not refused as a change since.
TEST_P(ReferenceLoadTest, AnOverwriteCountsItsWagersWhenItsConfirmationIsShown)
{
    SmallBook here(product());
    const auto [sport, game, ann] = curlingInTheBook(here);
    StageSport(QStringLiteral("Curling"));

    const Platform::Connection other = book->link->OpenAnother();
    int added = 0;
    dialogs.answers = {{0, {}}};
    // The same save as in the test above, one step earlier: whileShown runs before the overwrite's
    // text is made, so the wager is counted in the text and the load goes through.
    dialogs.whileShown = [&] {
        SmallBook there(other);
        added = there.Wager().Player(ann).Amount("20").Pick(game).Spread(Side::Away).Add();
    };
    EXPECT_TRUE(Load(QStringLiteral("/SPORT")));
    ASSERT_EQ(dialogs.questions.size(), 1);
    // Only the start is compared, since it holds the count that this test is about.
    EXPECT_TRUE(dialogs.questions.first().sOverwriteMsg.startsWith(QStringLiteral("This deletes 1 wager")))
        << dialogs.questions.first().sOverwriteMsg.toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Wager WHERE WagerID = ?"), {added}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE SportID = ?"), {sport}), 0);
}

// No box of the load stands while its write holds the book: the issues, a season it could not
// load, a refusal and "Problems Encountered" come once the load has rolled back, and another
// computer saves meanwhile.
TEST_P(ReferenceLoadTest, TheLoadsMessagesComeOnceItsWriteHasEnded)
{
    SmallBook here(product());
    const int sport = here.Sport().Name(QStringLiteral("Curling")).Add();
    StageSport(QStringLiteral("Curling"));
    // The book has no Quidditch, so this team leads to an issues window and the season below to a
    // box of its own. With the refused sport and the closing box, one run shows four messages.
    StageTeam(QStringLiteral("Ghosts"), QStringLiteral("Quidditch"));
    Stage("SeasonStaging", {"Year", "Sport", "BetStyle", "Weeks", "Editable", "Active", "StartDate", "EndDate"},
          {"2030", "Quidditch", "Point Spread", 0, 1, 1, QDate(2030, 9, 1), QDate(2031, 2, 1)});
    const Platform::Connection other = book->link->OpenAnother();
    QStringList shown; // each box and window as it stood: its title, whether the load held the book, the save
    const auto meanwhile = [&](const QString &title) {
        // A depth above 0 means that the load's transaction is still open on the product
        // connection.
        const bool held = product().TransactionDepth() > 0;
        int saved = 0;
        try {
            // Tries a real save over the second connection. If it throws, saved stays 0 and the
            // entry reads "not saved". The alias takes the number of entries so far, which gives
            // each walk-in a different name.
            SmallBook there(other);
            saved = there.Player().Alias(QStringLiteral("Walk-in %1").arg(shown.size())).Add();
        } catch (const CorbaltError &) {
            // the book held by the load: "database is locked"
        }
        shown << QStringLiteral("%1 %2 %3").arg(title, held ? "held" : "free", saved > 0 ? "saved" : "not saved");
    };
    dialogs.answers = {{0, {}}};
    // The sport changes on another computer after its overwrite was confirmed: the load is refused.
    dialogs.whileAsked = [&] {
        // Deleting and inserting leaves a sport of the same name under another key, so the row
        // that the user agreed to overwrite no longer exists although Curling still does.
        Platform::Command(other).Execute(QStringLiteral("DELETE FROM Sport WHERE SportID = ?"), QVariantList{sport});
        AddSportOn(other, QStringLiteral("Curling"));
    };
    dialogs.whileIssues = [&] { meanwhile(dialogs.captions.last()); };
    // One answer for each of the three message boxes. The issues window is not a prompt and
    // reports through whileIssues instead.
    for (int i = 0; i < 3; ++i)
        prompts.AnswerAfter([&] { meanwhile(prompts.last().title); }, MsgBox::OK);

    EXPECT_FALSE(Load(QStringLiteral("/SPORT /TEAMS /SEASON")));

    // The messages keep the order of the steps, sport, teams, season, with the closing box last,
    // although they are held back until the transaction has ended.
    EXPECT_EQ(shown, (QStringList{"Load Data free saved", "Problem Loading Teams free saved",
                                  "Could Not Load Season free saved", "Problems Encountered free saved"}));
    ASSERT_FALSE(prompts.empty());
    EXPECT_TRUE(prompts.prompts().first().text.startsWith("Curling changed in your sports book on another computer"))
        << prompts.prompts().first().text.toStdString();
}

// A load file that names one sport on two lines, in two spellings, loads it once with the teams
// of both lines.
TEST_P(ReferenceLoadTest, ASportNamedOnTwoLinesIsOneSport)
{
    // Editable in the book, so the load has to ask about it, and the number of questions shows how
    // many sports it took the two lines for.
    const int old = AddSport(QStringLiteral("Curling"), 1);
    StageSport(QStringLiteral("Curling"));
    StageSport(QStringLiteral("curling "));
    StageTeam(QStringLiteral("Perth"), QStringLiteral("Curling"));
    StageTeam(QStringLiteral("Oslo"), QStringLiteral("curling "));
    // A single answer for the two lines: the rename must settle both.
    dialogs.answers = {{1, QStringLiteral("Curling (old)")}};

    ASSERT_TRUE(Load(QStringLiteral("/SPORT")));
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport WHERE lower(Sport) = 'curling'")), 1);
    const int sport = SportID(QStringLiteral("Curling"));
    // The renamed sport keeps its key, so the loaded Curling has to have another.
    EXPECT_NE(sport, old);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = ?"), {sport}), 2);
    // The streamed text is evaluated only when the expectation fails, which means there is a
    // prompt, so last() is never called on an empty list.
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
}

TEST_P(ReferenceLoadTest, TeamsLoadOnceAndATeamOfAnUnknownSportIsListed)
{
    const int dallas = AddTeam(QStringLiteral("Dallas"), kNFL);
    StageTeam(QStringLiteral("Dallas"), QStringLiteral("NFL Football"));
    // No sport is staged in this test: /TEAMS finds the sport of a team among those the book
    // already has.
    StageTeam(QStringLiteral("St. John's"), QStringLiteral("NCAA Basketball"));
    StageTeam(QStringLiteral("Ghosts"), QStringLiteral("Quidditch"));
    StageTranslation(QStringLiteral("St. John's"), QStringLiteral("NCAA Basketball"), QStringLiteral("St John's Red Storm"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Load(QStringLiteral("/TEAMS")));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = ?"), {QStringLiteral("St. John's")}), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = 'Dallas'")), 1);
        // AddTeam wrote 1. A team that the load finds under its own name is kept and marked as the
        // loader's, with its key unchanged.
        EXPECT_EQ(Count(QStringLiteral("SELECT Editable FROM Team WHERE TeamID = ?"), {dallas}), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = 'Ghosts'")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE Translation = ?"),
                        {QStringLiteral("St John's Red Storm")}),
                  1);
    }
    // One issues window for each run: the unresolved team stays in staging and is reported again.
    ASSERT_EQ(dialogs.captions.size(), 2);
    EXPECT_EQ(dialogs.captions.first(), "Problem Loading Teams");
    EXPECT_TRUE(dialogs.issues.first().contains(QStringLiteral("Could not find the sport of the team Ghosts (Quidditch)")));
}

// Adds the season's staging helper to the fixture. As a fixture with its own name it is a test
// suite of its own and has to be instantiated separately at the end.
class ReferenceSeasons : public ReferenceLoadTest
{
protected:
    // Period wagering and periods are staged as 0, so other values in the book come from the load.
    // The start and end dates are the same whatever year is passed.
    void StageSeason(const QString &year, const QString &sport, int weeks, int editable)
    {
        Stage("SeasonStaging",
              {"Year", "Sport", "BetStyle", "Weeks", "Editable", "Active", "PeriodWagering", "Periods", "StartDate", "EndDate"},
              {year, sport, "Point Spread", weeks, editable, 1, 0, 0, QDate(2030, 9, 1), QDate(2031, 2, 1)});
    }
};

// Two lines of one season, in two spellings: one season, loaded once.
TEST_P(ReferenceSeasons, ASeasonNamedOnTwoLinesIsOneSeason)
{
    StageSeason(QStringLiteral("2030"), QStringLiteral("NFL Football"), 0, 1);
    StageSeason(QStringLiteral("2030"), QStringLiteral("nfl football "), 0, 1);
    ASSERT_TRUE(Load(QStringLiteral("/SEASON")));
    // The year and the sport together make the season, so a second line that differs only in case
    // and a trailing blank must not add a row.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Season WHERE Year = 2030 AND SportID = ?"), {kNFL}), 1);
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
}

// The names of one sport, its teams and its season as load files spell them (case, accents, a
// tab or a no-break space at an end): each line reaches the same rows, alike on both back-ends
// (SQLite's own lower() folds ASCII only), and every staged game of the season is loaded.
TEST_P(ReferenceSeasons, EverySpellingOfANameReachesItsRows)
{
    // Each row spells the sport separately in its sport line, its teams, its season and its games,
    // so every lookup has to match a name written differently elsewhere.
    struct Row
    {
        const char *sportLine, *teamSport, *seasonSport;
        const char *gameSeasons[2];
        const char *away, *home;
    };
    // The first row is the one that creates the sport and the teams; the other two must find them
    // again. Since "curling" without the accent has to reach "Cúrling", accents are folded as well
    // as case.
    const Row rows[] = {
        {"Cúrling", "CÚRLING", "cúrling", {"2030 Cúrling", "2030 CÚRLING"}, "Perth", "Oslo"},
        {"CÚRLING\t", "curling", "Cúrling\t", {"2031 curling", "2031 Cúrling\u00a0"}, "PERTH\u00a0", "oslo"},
        {"cúrling ", "Cúrling\u00a0", "CURLING", {"\t2032 cúrling", "2032 CURLING "}, "perth", "\tOSLO"},
    };
    const int sportsBefore = Count(QStringLiteral("SELECT COUNT(*) FROM Sport"));
    int year = 2030;
    for (const Row &row : rows) {
        SCOPED_TRACE(year);
        StageSport(QString::fromUtf8(row.sportLine), 0);
        StageTeam(QString::fromUtf8(row.away), QString::fromUtf8(row.teamSport));
        StageTeam(QString::fromUtf8(row.home), QString::fromUtf8(row.teamSport));
        StageSeason(QString::number(year), QString::fromUtf8(row.seasonSport), 0, 0);
        // The two games have the same teams, so they are put on different days, 1 and 2 October,
        // and count as two games.
        for (int g = 0; g < 2; ++g)
            StageGame(QString::fromUtf8(row.gameSeasons[g]), QDate(year, 10, 1 + g), QString::fromUtf8(row.away),
                      QString::fromUtf8(row.home));

        // /DELETE STAGING empties the tables for the next row, which is staged on its own and not
        // on top of the previous one.
        ASSERT_TRUE(Load(QStringLiteral("/SPORT /SEASON /DELETE STAGING")));
        EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
        // value(0) gives an empty string for an empty list, unlike first().
        EXPECT_TRUE(dialogs.issues.isEmpty()) << dialogs.issues.value(0).toStdString();
        // The count was taken before the loop, so it must be one higher after the first row and
        // stay there.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sport")), sportsBefore + 1);
        const int sport = SportID(QStringLiteral("Cúrling"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE SportID = ?"), {sport}), 2);
        // Counted by year, and each row has its own, so the games of earlier rows do not enter
        // into it.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Schedule S INNER JOIN Season Sea ON Sea.SeasonID = S.SeasonID "
                                       "WHERE Sea.Year = ? AND Sea.SportID = ?"),
                        {year, sport}),
                  2);
        ++year;
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team IN (?, ?)"),
                    {QStringLiteral("Perth"), QStringLiteral("Oslo")}),
              2)
        << "the first spelling stands, without blanks";
}

TEST_P(ReferenceSeasons, ANewSeasonTakesTheEditionsHalvesAndTheImportSwitch)
{
    // Staged with a blank after the year, yet the message below is expected without it.
    StageSeason(QStringLiteral("2030 "), QStringLiteral("NFL Football"), 0, 0);
    ASSERT_TRUE(Load(QStringLiteral("/SEASON /VELMAR /NO_IMPORT")));
    Platform::Recordset season;
    season.Open(QStringLiteral("SELECT * FROM Season WHERE Year = 2030 AND SportID = ?"), product(), QVariantList{kNFL});
    ASSERT_FALSE(season.IsEOF());
    // The staged row has 0 for both period wagering and periods, so the values 1 and 2 here come
    // from /VELMAR. The season of 2031, loaded without that switch, keeps its 0.
    EXPECT_EQ(season.Value("PeriodWagering").toInt(), 1);
    EXPECT_EQ(season.Value("Periods").toInt(), 2);
    EXPECT_EQ(season.Value("PeriodTypeID").toInt(), 1);
    // /NO_IMPORT sets this to 0. The 2031 season, loaded without it, gets 1.
    EXPECT_EQ(season.Value("Import").toInt(), 0);
    EXPECT_EQ(season.Value("StartDate").toDate(), QDate(2030, 9, 1));
    EXPECT_TRUE(view.messages.contains(QStringLiteral("Loading 2030 NFL Football Season")));

    // The line for 2030 is still staged, so this load meets a season it has already inserted next
    // to a new one.
    StageSeason(QStringLiteral("2031"), QStringLiteral("NFL Football"), 0, 0);
    ASSERT_TRUE(Load(QStringLiteral("/SEASON")));
    season.Open(QStringLiteral("SELECT * FROM Season WHERE Year = 2031 AND SportID = ?"), product(), QVariantList{kNFL});
    ASSERT_FALSE(season.IsEOF());
    EXPECT_EQ(season.Value("PeriodWagering").toInt(), 0);
    EXPECT_EQ(season.Value("Import").toInt(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Season WHERE Year = 2030")), 1) << "kept, not inserted twice";
    EXPECT_TRUE(dialogs.questions.isEmpty());
}

TEST_P(ReferenceSeasons, StagedGamesAreResolvedCheckedAndInsertedOnce)
{
    for (const char *team : {"Dallas", "Miami", "Boston", "Chicago"})
        AddTeam(QLatin1String(team), kNFL);
    const int dallas = TeamID(QStringLiteral("Dallas"), kNFL);
    const int miami = TeamID(QStringLiteral("Miami"), kNFL);
    // Inserted with Editable 0, as a season the loader keeps, so the load updates it without a
    // question.
    const int season = Platform::Command(product())
                           .ExecuteScalar(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, Editable) "
                                                         "VALUES (2030, ?, 1, 0, 0) RETURNING SeasonID"),
                                          QVariantList{kNFL})
                           .toInt();
    const QDate day(2030, 10, 4);
    // The game starts with Web 0, so the later count of two games with Web 1 shows that the load
    // has marked it.
    Platform::Command(product()).Execute(
        QStringLiteral("INSERT INTO Schedule (SeasonID, GameDate, AwayTeamID, HomeTeamID, Web) VALUES (?, ?, ?, ?, 0)"),
        QVariantList{season, day, miami, dallas});
    StageSeason(QStringLiteral("2030"), QStringLiteral("NFL Football"), 0, 0);
    const QString name = QStringLiteral("2030 NFL Football");
    StageGame(name, day, QStringLiteral("Miami"), QStringLiteral("Dallas"));   // the book's game: marked web
    StageGame(name, day, QStringLiteral("Dallas"), QStringLiteral("Miami"));   // reversed: a conflict
    StageGame(name, day, QStringLiteral("Boston"), QStringLiteral("Chicago")); // new
    StageGame(name, day, QStringLiteral("Nowhere"), QStringLiteral("Chicago"));
    // Belongs to a season of another sport that is not staged, so it must show up neither in this
    // season's games nor in its issues.
    StageGame(QStringLiteral("2030 NBA Basketball"), day, QStringLiteral("Boston"), QStringLiteral("Miami"));

    ASSERT_TRUE(Load(QStringLiteral("/SEASON")));
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "a season the loader keeps is not asked about";
    // The book's own game and Boston @ Chicago. The reversed game and the one with an unknown team
    // stay out.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {season}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ? AND Web = 1"), {season}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staging.ScheduleStaging WHERE AwayTeam = 'Dallas'")), 0)
        << "the conflict leaves staging";
    ASSERT_EQ(dialogs.issues.size(), 1);
    EXPECT_EQ(dialogs.captions.first(), "Problem Loading 2030 NFL Football Season");
    // The comparison below uses this same line and would pass at whatever length, so the length is
    // checked by itself.
    const QString rule = Loader::IssuesRuleLine();
    EXPECT_EQ(rule.size(), 68);
    // The whole text is compared, which fixes the order of the groups too: first the teams that
    // could not be resolved, then the conflicts. Games are written away team first, with the month
    // before the day and no leading zeros.
    EXPECT_EQ(dialogs.issues.first(),
              QStringLiteral("The following issues were encountered:\r\n\r\n"
                             "These games weren't loaded since the away or home team could not be resolved: \r\n") +
                  rule +
                  QStringLiteral("\r\nCould not set away team info for the Nowhere @ Chicago (10/4/2030) game\r\n\r\n\r\n"
                                 "These games weren't loaded since the away or home team is playing a different\r\n"
                                 "oppenent on the game date. You may have entered these in error in your sports book. \r\n") +
                  rule + QStringLiteral("\r\nDallas @ Miami (10/4/2030)\r\n"));

    // The new game is now in the book and the reversed one has left staging. The unknown team is
    // still staged, so an issues window comes again, this time without the conflicts.
    ASSERT_TRUE(Load(QStringLiteral("/SEASON")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE SeasonID = ?"), {season}), 2) << "nothing twice";
    ASSERT_EQ(dialogs.issues.size(), 2);
    EXPECT_FALSE(dialogs.issues.last().contains(QStringLiteral("playing a different")));
}

TEST_P(ReferenceSeasons, AWeeklySeasonWithoutItsWeekKeepsTheGameOut)
{
    for (const char *team : {"Boston", "Chicago"})
        AddTeam(QLatin1String(team), kNFL);
    // Weeks is 1 here, which makes the season a weekly one: each of its games needs a week that
    // the book knows.
    StageSeason(QStringLiteral("2032"), QStringLiteral("NFL Football"), 1, 0);
    const QString name = QStringLiteral("2032 NFL Football");
    StageGame(name, QDate(2032, 9, 9), QStringLiteral("Boston"), QStringLiteral("Chicago"), QStringLiteral("Week 1"));
    // The book has no Week 99, so this game is kept out and listed, although both of its teams are
    // found.
    StageGame(name, QDate(2032, 9, 16), QStringLiteral("Chicago"), QStringLiteral("Boston"), QStringLiteral("Week 99"));
    ASSERT_TRUE(Load(QStringLiteral("/SEASON /NO_WEB")));
    // "Week 1" must have become the key 1, and /NO_WEB leaves Web at 0, where a load without that
    // switch sets it to 1.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Schedule S JOIN Season Sea ON Sea.SeasonID = S.SeasonID "
                                   "WHERE Sea.Year = 2032 AND S.WeekID = 1 AND S.Web = 0")),
              1);
    ASSERT_EQ(dialogs.issues.size(), 1);
    EXPECT_TRUE(dialogs.issues.first().contains(QStringLiteral("Could not week info for the Chicago @ Boston (9/16/2032) game")));
}

TEST_P(ReferenceSeasons, AnEditableSeasonIsUpdatedAndThenKeptByTheLoader)
{
    // Bet style 2, Editable 1 and Import 0 all differ from what the load should leave, so each of
    // the three checks below shows a real change.
    const int season = Platform::Command(product())
                           .ExecuteScalar(QStringLiteral("INSERT INTO Season (Year, SportID, BetStyleID, Weeks, Editable, "
                                                         "Import) VALUES (2033, ?, 2, 0, 1, 0) RETURNING SeasonID"),
                                          QVariantList{kNFL})
                           .toInt();
    StageSeason(QStringLiteral("2033"), QStringLiteral("NFL Football"), 0, 1);
    // For a season option 1 means updating it with the missing games. There is no renaming, so the
    // answer carries no name.
    dialogs.answers = {{1, {}}};
    ASSERT_TRUE(Load(QStringLiteral("/SEASON")));
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_FALSE(dialogs.questions.first().bRenamingAllowed);
    EXPECT_EQ(dialogs.questions.first().options[1],
              "Update the 2033 NFL Football season in my sports book with any games that may be missing.");
    // The staged "Point Spread" is resolved to the bet style with key 1.
    EXPECT_EQ(Count(QStringLiteral("SELECT BetStyleID FROM Season WHERE SeasonID = ?"), {season}), 1);
    // 0 although the staged line says 1: once updated, the season is the loader's, and that is why
    // the second load asks nothing.
    EXPECT_EQ(Count(QStringLiteral("SELECT Editable FROM Season WHERE SeasonID = ?"), {season}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Import FROM Season WHERE SeasonID = ?"), {season}), 1);
    ASSERT_TRUE(Load(QStringLiteral("/SEASON")));
    EXPECT_EQ(dialogs.questions.size(), 1) << "no question the second time";
}

// A failing step: the later steps still run, then the whole load, staging included, is undone.
TEST_P(ReferenceLoadTest, AFailingStepLeavesTheBookAndTheStagingRowsAsBefore)
{
    StageTeam(QStringLiteral("St. John's"), QStringLiteral("NCAA Basketball"));
    Stage("WebStaging", {"Sport", "Download", "SiteName", "URL", "SortOrder", "Period"},
          {"NFL Football", "Scores", "Scores Site", "http://scores.example/", 1, 0});
    // With the table gone the web step fails when it comes to write. The teams step has nothing to
    // do with that table and can still run.
    Exec(product(), QStringLiteral("DROP TABLE Web"));
    // Taken before the load, so the comparison shows that the team loaded by the later step was
    // rolled back.
    const int teams = Count(QStringLiteral("SELECT COUNT(*) FROM Team"));

    EXPECT_FALSE(Load(QStringLiteral("/WEB /TEAMS /DELETE STAGING")));
    EXPECT_TRUE(view.messages.contains(QStringLiteral("Loading Teams"))) << "the later steps still ran";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team")), teams);
    // The row is still there, so /DELETE STAGING took no effect, and its SportID is null as it was
    // staged.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staging.TeamStaging WHERE SportID IS NULL")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staging.WebStaging WHERE SportID IS NULL")), 1);
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "Database modifications failed.\r\n");
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.prompts().first().title, "Load Data") << "the web step's own error, titled by its action";
    EXPECT_TRUE(prompts.prompts().first().text.endsWith("\r\n\r\nNothing was loaded: run the load again."))
        << prompts.prompts().first().text.toStdString();
    // The closing box comes after the error of the step itself, so the user sees the cause first
    // and then the result.
    EXPECT_EQ(prompts.last().title, "Problems Encountered");
    EXPECT_EQ(prompts.last().text,
              "Problems were encountered while updating your sports book. No changes have been made.");
}

TEST_P(ReferenceLoadTest, DeleteStagingEmptiesEveryStagingTableAfterASuccessfulLoad)
{
    StageSport(QStringLiteral("NFL Football"), 0);
    // /SPORT does not load games, and neither A nor B is a team of the book. The row is staged to
    // show that the clean-up covers tables the run did not use.
    StageGame(QStringLiteral("2030 NFL Football"), QDate(2030, 9, 9), QStringLiteral("A"), QStringLiteral("B"));
    ASSERT_TRUE(Load(QStringLiteral("/SPORT /DELETE STAGING")));
    EXPECT_EQ(view.messages.last(), "Finalizing Updates");
    for (const QString &table : Loader::kStagingTables)
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staging.") + table), 0) << table.toStdString();
}

// A book whose restore point cannot be taken.
class NoRestorePoints final : public Backup::DbMaintenanceService
{
public:
    NoRestorePoints()
        : DbMaintenanceService(QStringLiteral("Corbalt"))
    {
    }
    QString BackupFolder() const override { return QStringLiteral("/nowhere"); }
    // The one method that matters here: it fails as a full disk would. The others only complete
    // the interface, with empty results or the point they were given.
    Backup::RestorePoint Backup(const Backup::BackupRequest &) override
    {
        throw CorbaltError(Platform::kDatabaseFailure, Backup::kRestoreSource, QStringLiteral("The disk is full."));
    }
    QList<Backup::RestorePoint> RestorePoints() const override { return {}; }
    bool Exists(const Backup::RestorePoint &) const override { return false; }
    QString Comment(const Backup::RestorePoint &) const override { return {}; }
    Backup::RestorePoint Restore(const Backup::RestorePoint &point, const Backup::BackupRequest &,
                                 const Backup::RestoreOutlook *) override
    {
        return point;
    }
    Backup::RestorePoint PutBack(const Backup::RestorePoint &point, const Backup::BackupRequest &) override { return point; }
    void Delete(const Backup::RestorePoint &) override {}
    Backup::RestoreOutlook Outlook(const Backup::RestorePoint &) const override { return {}; }
    QStringList RemoveLeftovers() const override { return {}; }
};

TEST_P(ReferenceLoadTest, WithoutARestorePointNothingIsLoadedAndTheRunFails)
{
    StageTeam(QStringLiteral("St. John's"), QStringLiteral("NCAA Basketball"));
    NoRestorePoints backups;
    const Loader::LoaderSwitches switches = Loader::ReadSwitches(QStringLiteral("/TEAMS"));
    // Built by hand, not with the fixture's loader(), so that the failing service takes the place
    // of the usual one.
    Loader::CLoader l(folder, switches, *qzv, *book->link, backups, view);
    Loader::ReferenceLoad load(switches, *book->link, l, view, dialogs, stagingFile, QStringLiteral("Corbalt"));
    load.LoadData();
    EXPECT_TRUE(load.LoadFailed());
    // Without a restore point the load must stop before its first step, so that step's message
    // never appears.
    EXPECT_FALSE(view.messages.contains(QStringLiteral("Loading Teams")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Team WHERE Team = ?"), QVariantList{QStringLiteral("St. John's")}), 0);
    // The same text as after a failed step, so whoever reads the file sees one kind of failure.
    EXPECT_EQ(Read(QStringLiteral("Fail.txt")), "Database modifications failed.\r\n");
    // A failed step also brings the "Problems Encountered" box. Here the restore point's box has
    // already told the user.
    ASSERT_EQ(prompts.prompts().size(), 1) << "the restore point's own box, no other";
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("The disk is full.")));
}

// TEST_P tests run only for the parameters their suite is instantiated with. The derived fixture
// does not share its base's instantiation, so each of the two has its own line.
CORBALT_INSTANTIATE_BACKENDS(ReferenceLoadTest);
CORBALT_INSTANTIATE_BACKENDS(ReferenceSeasons);

} // namespace
} // namespace Corbalt::Testing
