/*
 * Tests the AppConfig key and value store through CAppConfig, and GetDaysToShow, which reads one
 * of its settings, on the back-ends the suite is instantiated for. The fixture binds one
 * CAppConfig to the test database and takes its read mark before a test saves anything. Tests then
 * write either through SaveValue, to check events, errors and trimming, or straight through SQL
 * with store, to set up values as they might lie in the table. Results are checked by reading back
 * through the object and by counting rows with separate statements.
 */
#include "business/datacore/CAppConfig.h"
#include "business/datacore/modCorbalt.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

using namespace Corbalt;

namespace {

class AppConfigTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        Testing::BackendTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so this one
        // has to stop by itself before it uses db().
        if (IsSkipped() || HasFatalFailure())
            return;
        config.SetActiveConnection(db());
        // As the settings screen reads the values it saves.
        config.TakeReadMark();
    }
    // Writes past CAppConfig, so the value lands untrimmed and no event is raised. Deleting first
    // leaves a single row for the key however often a test stores it.
    void store(const QString &key, const QVariant &value)
    {
        Platform::Command command(db());
        command.Execute(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" = ?"), QVariantList{key});
        command.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\") VALUES (?, ?)"),
                        QVariantList{key, value});
    }
    int rowsOf(const QString &key)
    {
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig WHERE \"key\" = ?"), QVariantList{key})
            .toInt();
    }

    CAppConfig config;
};

} // namespace

TEST_P(AppConfigTest, GetValueFallsBackToTheTrimmedDefault)
{
    EXPECT_EQ(config.GetValue(QStringLiteral("NoSuchKey"), QStringLiteral(" 5 ")), QStringLiteral("5"));
    // A stored value of blanks counts as missing: the default is given, or an empty text when the
    // caller names none.
    store(QStringLiteral("Blank"), QStringLiteral("   "));
    EXPECT_EQ(config.GetValue(QStringLiteral("Blank"), QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_EQ(config.GetValue(QStringLiteral("Blank")), QString());
    store(QStringLiteral("Name"), QStringLiteral(" Book "));
    EXPECT_EQ(config.GetValue(QStringLiteral("Name"), QStringLiteral("x")), QStringLiteral("Book"));
}

TEST_P(AppConfigTest, SaveValueUpdatesInPlaceOrAddsOneRow)
{
    QStringList events;
    QObject::connect(&config, &CDataEvents::RecordSaveComplete, [&] { events << "Save"; });
    QObject::connect(&config, &CDataEvents::RecordAddComplete, [&] { events << "Add"; });

    ASSERT_TRUE(config.SaveValue(QStringLiteral(" NewKey "), QStringLiteral(" on ")));
    // The lists are compared in order: a new key raises Save and then Add, a changed one Save
    // alone.
    EXPECT_EQ(events, (QStringList{"Save", "Add"}));
    EXPECT_EQ(rowsOf(QStringLiteral("NewKey")), 1);
    EXPECT_EQ(config.GetValue(QStringLiteral("NewKey")), QStringLiteral("on"));

    events.clear();
    ASSERT_TRUE(config.SaveValue(QStringLiteral("NewKey"), QStringLiteral("off")));
    EXPECT_EQ(events, QStringList{"Save"});
    EXPECT_EQ(rowsOf(QStringLiteral("NewKey")), 1);
    EXPECT_EQ(config.GetValue(QStringLiteral("NewKey")), QStringLiteral("off"));
}

TEST_P(AppConfigTest, ABlankKeyIsInvalidAndWritesNothing)
{
    QStringList invalid;
    QObject::connect(&config, &CDataEvents::RecordInvalid, [&](QStringList &errors) { invalid = errors; });
    // The whole table is counted, since a row written under a blank or any other key would escape
    // a count by key.
    const int before =
        Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig")).toInt();
    EXPECT_FALSE(config.SaveValue(QStringLiteral("   "), QStringLiteral("x")));
    EXPECT_EQ(config.Errors(), QStringList{QStringLiteral("Key is required")});
    EXPECT_EQ(invalid, config.Errors());
    EXPECT_EQ(Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig")).toInt(), before);
}

// Fails until the data layer reports a unique-index violation as DatabaseError::UniqueViolation.
TEST_P(AppConfigTest, AKeyAnotherRowHoldsInOtherCaseIsAlreadyThere)
{
    // The index the schema keeps on the case-folded key, made here so the test stands alone.
    Platform::Command(db()).Execute(
        QStringLiteral("CREATE UNIQUE INDEX ux_TestAppConfigKey ON AppConfig (lower(\"key\"))"));
    ASSERT_TRUE(config.SaveValue(QStringLiteral("Colour"), QStringLiteral("red")));
    QStringList events;
    QStringList invalid;
    QObject::connect(&config, &CDataEvents::RecordSaveComplete, [&] { events << "Save"; });
    QObject::connect(&config, &CDataEvents::RecordInvalid, [&](QStringList &errors) { invalid = errors; });

    // "COLOUR" and "Colour" are different texts but fold to the same "colour" in the index, so
    // adding a second row breaks its uniqueness.
    EXPECT_FALSE(config.SaveValue(QStringLiteral("COLOUR"), QStringLiteral("blue")));
    EXPECT_EQ(config.Errors(), QStringList{QStringLiteral("Key already exists")});
    EXPECT_EQ(invalid, config.Errors());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(config.GetValue(QStringLiteral("Colour")), QStringLiteral("red"));
    // rowsOf compares by exact case, so the surviving "Colour" row is not counted here.
    EXPECT_EQ(rowsOf(QStringLiteral("COLOUR")), 0);
}

TEST_P(AppConfigTest, GroupValuesInOrderAndABlankGroupReadsEveryRow)
{
    Platform::Command command(db());
    // B goes in before A, so rows returned in order of insertion would fail the test; SortOrder
    // has to put A first.
    command.Execute(QStringLiteral("INSERT INTO AppConfig (\"key\", \"value\", \"group\", SortOrder) VALUES "
                                   "('B', '2', 'Colours', 2), ('A', '1', 'Colours', 1)"));
    ASSERT_TRUE(config.GetGroupValues(QStringLiteral("Colours")));
    ASSERT_EQ(config.rstData().RecordCount(), 2);
    EXPECT_EQ(config.rstData().Value(QStringLiteral("Key")).toString(), QStringLiteral("A"));
    ASSERT_TRUE(config.GetGroupValues(QStringLiteral("  ")));
    EXPECT_EQ(config.rstData().RecordCount(),
              command.ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM AppConfig")).toInt());
}

TEST_P(AppConfigTest, DeleteRemovesTheRow)
{
    ASSERT_TRUE(config.SaveValue(QStringLiteral("Gone"), QStringLiteral("1")));
    // SaveValue leaves the saved row current in rstData, which is where the new row's ID comes
    // from.
    const qint32 id = config.rstData().Value(QStringLiteral("AppConfigID")).toInt();
    ASSERT_TRUE(config.Delete(id));
    EXPECT_EQ(rowsOf(QStringLiteral("Gone")), 0);
}

TEST_P(AppConfigTest, DaysToShowRoundsHalfToEvenAndFallsBackToThree)
{
    // "0", "-2" and "abc" (read as 0) fall below 1 and give 3. Halves go to the even neighbour, so
    // 2.5 gives 2 and 3.5 gives 4. 99999 is beyond the 32767 a qint16 holds, so the conversion
    // raises and the catch gives 3.
    const std::pair<const char *, int> rows[] = {
        {"0", 3}, {"-2", 3}, {"abc", 3}, {"7", 7}, {"2.4", 2}, {"2.5", 2}, {"3.5", 4}, {"0.6", 1}, {"99999", 3},
    };
    for (const auto &[stored, expected] : rows) {
        store(QStringLiteral("DaysToShow"), QString::fromLatin1(stored));
        EXPECT_EQ(modCorbalt::GetDaysToShow(db()), expected) << stored;
    }
    // With no row at all, the 3 comes from the default passed to GetValue, not from the check for
    // numbers below 1.
    Platform::Command(db()).Execute(QStringLiteral("DELETE FROM AppConfig WHERE \"key\" = 'DaysToShow'"));
    EXPECT_EQ(modCorbalt::GetDaysToShow(db()), 3);
}

CORBALT_INSTANTIATE_BACKENDS(AppConfigTest);
