/*
 * Pins down how a feed's spelling of a team name is resolved, and how the translations behind it
 * are saved, kept from repeating, listed and deleted. Each test seeds sports and teams through the
 * fixture's helpers, then drives the one CTeamTranslate that SetUp has connected to the test
 * database. GetTranslations decides what rstData holds, so it comes before a value is set and
 * saved: its first argument is -1 for a new record, a key for a stored one and 0 for a list.
 * Stored rows are counted with separate SQL, apart from the object under test.
 */
#include "business/reference/CTeamTranslate.h"
#include "testing/ReferenceFixture.h"

#include <tuple>

using namespace Corbalt;

namespace {

class TeamTranslateTest : public Testing::ReferenceTest
{
protected:
    void SetUp() override
    {
        Testing::ReferenceTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so control
        // still arrives here. The check keeps db() from being used after a setup that did not
        // finish.
        if (!IsSkipped() && !HasFatalFailure())
            translations.SetActiveConnection(db());
    }

    CTeamTranslate translations;
};

} // namespace

TEST_P(TeamTranslateTest, TranslatesAFeedsNameIntoTheTeamItStandsFor)
{
    const int sportID = sport(QStringLiteral("Feed Ball"));
    const int otherSport = sport(QStringLiteral("Other Feed Ball"));
    const int blues = team(sportID, QStringLiteral(" St. Louis Blues "));
    const int aggies = team(sportID, QStringLiteral("Texas A&M"));
    const int obrien = team(sportID, QStringLiteral("O'Brien Owls"));
    const int dade = team(sportID, QStringLiteral("Miami-Dade"));
    const int hawks = team(otherSport, QStringLiteral("Hawks"));
    translation(sportID, obrien, QStringLiteral("OBrien Owls"));
    translation(sportID, aggies, QStringLiteral("TAMU"));
    translation(sportID, dade, QStringLiteral("Owls, O'Brien")); // stored with punctuation: never matched
    translation(otherSport, hawks, QStringLiteral("Blues"));
    struct Case
    {
        const char *feed;
        int team;
        const char *actual;
    };
    // Case, blanks and punctuation on the feed's side do not count: "T.A.M.U." comes down to the
    // stored TAMU, and "Texas A^M" finds Texas A&M. "Blues" and "Hawks" are known only under the
    // other sport, so both give 0 here.
    const Case cases[] = {
        {"St. Louis Blues", blues, "St. Louis Blues"},
        {"st louis-blues", blues, "St. Louis Blues"},
        {"Texas A^M", aggies, "Texas A&M"},
        {"TEXAS A & M", aggies, "Texas A&M"},
        {"T.A.M.U.", aggies, "Texas A&M"},
        {"O'Brien Owls", obrien, "O'Brien Owls"},
        {"o'brien, owls", obrien, "O'Brien Owls"},
        {"Owls, O'Brien", 0, ""},
        {"Miami Dade", dade, "Miami-Dade"},
        {"Blues", 0, ""},
        {"Hawks", 0, ""},
    };
    for (const Case &c : cases) {
        // Set afresh for each case, so that a miss has to empty the text itself: a Translate that
        // merely left it alone would show "untouched" where "" is expected.
        QString actual = QStringLiteral("untouched");
        EXPECT_EQ(translations.Translate(sportID, QString::fromLatin1(c.feed), actual), c.team) << c.feed;
        EXPECT_EQ(actual, QString::fromLatin1(c.actual)) << c.feed;
    }

    // A sport key below 1 or a blank text returns 0 before the output is written, unlike a miss,
    // which returns 0 and empties it.
    for (const auto &[sportKey, feed] : {std::pair{0, "Blues"}, std::pair{-1, "Blues"}, std::pair{sportID, "  "}}) {
        QString actual = QStringLiteral("untouched");
        EXPECT_EQ(translations.Translate(sportKey, QString::fromLatin1(feed), actual), 0);
        EXPECT_EQ(actual, QStringLiteral("untouched"));
    }
}

TEST_P(TeamTranslateTest, ATextTheSportAlreadyUsesCannotBeSavedAgain)
{
    const int sportID = sport(QStringLiteral("Feed Ball"));
    const int otherSport = sport(QStringLiteral("Other Feed Ball"));
    const int owls = team(sportID, QStringLiteral("O'Brien Owls"));
    const int bears = team(sportID, QStringLiteral("Bears"));
    const int otherBears = team(otherSport, QStringLiteral("Bears"));
    translation(sportID, owls, QStringLiteral("Big Red"));
    const QStringList taken{QStringLiteral("This translation is already set up for this team")};
    struct Case
    {
        const char *name;
        int sport;
        int team;
        QString text;
        QStringList errors;
    };
    // The cases share one table, so each sees what the earlier ones stored. A text is taken
    // whatever its case or outer blanks, by a translation of any team in the sport or by a team's
    // own name; " BIG red " therefore meets "Big Red". The message speaks of "this team" even when
    // another team holds the text.
    const Case cases[] = {
        {"another team's translation", sportID, bears, QStringLiteral(" BIG red "), taken},
        {"the same team's translation", sportID, owls, QStringLiteral("big red"), taken},
        {"a team name of the sport", sportID, bears, QStringLiteral("  o'brien OWLS"), taken},
        {"blank", sportID, bears, QStringLiteral("  "), {QStringLiteral("Translation is required")}},
        {"another sport", otherSport, otherBears, QStringLiteral("Big Red"), {}},
        {"new in the sport", sportID, bears, QStringLiteral(" Brown Bears "), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(translations.GetTranslations(-1, c.sport, c.team));
        translations.rstData().SetValue(QStringLiteral("Translation"), c.text);
        EXPECT_EQ(translations.Save(), c.errors.isEmpty());
        EXPECT_EQ(translations.Errors(), c.errors);
    }
    // The seeded "Big Red" and the new "Brown Bears" make two: the four refused saves wrote
    // nothing, and the one accepted for the other sport has another SportID.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE SportID = ?"), {sportID}), 2);
    const int brown = key(QStringLiteral("SELECT TranslateID FROM TeamTranslate WHERE Translation = 'Brown Bears'"));
    ASSERT_NE(brown, 0) << "a new translation is stored without its outer blanks";

    // A translation saved again under its own text is no duplicate of itself.
    ASSERT_TRUE(translations.GetTranslations(brown, 0, 0));
    translations.rstData().SetValue(QStringLiteral("Translation"), QStringLiteral("BROWN BEARS"));
    EXPECT_TRUE(translations.Save()) << translations.Errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(translations.Delete(brown));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE TranslateID = ?"), {brown}), 0);
}

// A translation saves as every record does: told before it writes, the screen may stop it, and
// it writes nothing then; told after, the screen hears of the save and of the new record.
TEST_P(TeamTranslateTest, ASaveIsToldBeforeAndAfterAndCanBeStopped)
{
    const int sportID = sport(QStringLiteral("Feed Ball"));
    const int bears = team(sportID, QStringLiteral("Bears"));
    // The handler captures this by reference, so setting it to 0 later lets the same connection
    // pass the second save.
    short stop = 1;
    int told = 0, saved = 0, added = 0;
    QObject::connect(&translations, &CDataObject::BeforeRecordSave, [&](short &cancel) {
        ++told;
        cancel = stop;
    });
    QObject::connect(&translations, &CDataObject::RecordSaveComplete, [&] { ++saved; });
    QObject::connect(&translations, &CDataObject::RecordAddComplete, [&] { ++added; });
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE TeamID = ?");

    ASSERT_TRUE(translations.GetTranslations(-1, sportID, bears));
    translations.rstData().SetValue(QStringLiteral("Translation"), QStringLiteral("Brown Bears"));
    EXPECT_FALSE(translations.Save());
    EXPECT_EQ(count(stored, {bears}), 0);
    EXPECT_EQ(std::tuple(told, saved, added), std::tuple(1, 0, 0));

    stop = 0;
    // GetTranslations is not called again: the stopped record is still held with its text and can
    // be saved as it stands. The count of tellings rises with each attempt, to 2, while the two
    // completion signals come once.
    EXPECT_TRUE(translations.Save()) << translations.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(stored, {bears}), 1);
    EXPECT_EQ(std::tuple(told, saved, added), std::tuple(2, 1, 1));
}

// The insert goes past Save and its check, so the index alone must refuse it. " BIG RED" differs
// from the stored text in case, a leading blank and its team, and still has to collide.
TEST_P(TeamTranslateTest, TwoComputersCannotStoreOneTranslationTwice)
{
    const int sportID = sport(QStringLiteral("Feed Ball"));
    const int owls = team(sportID, QStringLiteral("Owls"));
    const int bears = team(sportID, QStringLiteral("Bears"));
    translation(sportID, owls, QStringLiteral("Big Red"));
    // The save that checked before the other computer's insert meets the index instead.
    EXPECT_THROW(Platform::Command(db()).Execute(QStringLiteral("INSERT INTO TeamTranslate (SportID, TeamID, Translation) VALUES (?, ?, ?)"),
                               QVariantList{sportID, bears, QStringLiteral(" BIG RED")}),
                 Platform::DatabaseError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate WHERE SportID = ?"), {sportID}), 1);
}

TEST_P(TeamTranslateTest, ListsTheTranslationsOfASportOrATeam)
{
    const int sportID = sport(QStringLiteral("Feed Ball"));
    const int zebras = team(sportID, QStringLiteral("Zebras"));
    const int ants = team(sportID, QStringLiteral("Ants"));
    translation(sportID, zebras, QStringLiteral("ZEB"));
    translation(sportID, ants, QStringLiteral("ANT"));
    translation(sportID, ants, QStringLiteral("Anteaters"));
    struct Case
    {
        const char *name;
        int sport, team, rows;
        const char *first;
    };
    // A zero key leaves its filter out, and two keys must both match, so the ants under a sport
    // that is not theirs list nothing. ANT comes first although ZEB was inserted before it: the
    // list has an order of its own.
    const Case cases[] = {
        {"the sport", sportID, 0, 3, "ANT"},
        {"a team", 0, zebras, 1, "ZEB"},
        {"a team of the sport", sportID, ants, 2, "ANT"},
        {"a team of another sport", sportID + 1000, ants, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(translations.GetTranslations(0, c.sport, c.team));
        ASSERT_EQ(translations.rstData().RecordCount(), c.rows);
        if (c.first) {
            EXPECT_EQ(translations.rstData().Value(QStringLiteral("Translation")).toString(), QString::fromLatin1(c.first));
            EXPECT_EQ(translations.rstData().Value(QStringLiteral("Sport")).toString(), QStringLiteral("Feed Ball"));
        }
    }
    // Compared with the table's own count rather than with 3, so rows that were there before the
    // test do not matter.
    ASSERT_TRUE(translations.GetTranslations(0, 0, 0));
    EXPECT_EQ(translations.rstData().RecordCount(), count(QStringLiteral("SELECT COUNT(*) FROM TeamTranslate")));
}

// TEST_P bodies run only for the parameters an instantiation supplies; without this line none of
// the tests above would run.
CORBALT_INSTANTIATE_BACKENDS(TeamTranslateTest);
