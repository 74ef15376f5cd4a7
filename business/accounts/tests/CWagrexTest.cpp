/*
 * Tests the Wagrex settings from reading quoted category lists through loading, editing and saving
 * rows. GetConfigInfo loads the rows of the categories and codes asked for, edit changes them in
 * the loaded recordset, and Save checks the whole set before writing it. Results are compared in
 * three places: the return value, the error list with its RecordInvalid event, and the table
 * itself. A test that saves several sets puts the installed values back before each load, because
 * a good save changes the rows the next one would start from.
 */
#include "business/accounts/CWagrex.h"

#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

using namespace Corbalt;

namespace {

class WagrexTest : public Testing::BackendTest
{
protected:
    void SetUp() override
    {
        Testing::BackendTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            config.SetActiveConnection(db());
    }
    // Walks the whole recordset and leaves it past the last row, so a caller has to move again
    // before reading a value.
    QStringList column(const char *name)
    {
        QStringList values;
        Platform::Recordset &rst = config.rstData();
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext())
            values << Variant::Text(rst.Value(QString::fromLatin1(name)));
        return values;
    }
    // Sets a column of the loaded row of that category and code.
    void edit(const QString &category, const QString &code, const char *name, const QVariant &value)
    {
        Platform::Recordset &rst = config.rstData();
        // Drops any filter first, since a filtered-out row would look as if it had not been
        // loaded. The search then uses the values as edited so far: a button whose Code was
        // changed can be found only under its new code.
        rst.SetFilter(QString());
        for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
            if (rst.Value(QStringLiteral("Category")).toString() == category
                && rst.Value(QStringLiteral("Code")).toString() == code) {
                rst.SetValue(QString::fromLatin1(name), value);
                return;
            }
        }
        ADD_FAILURE() << "no row " << category.toStdString() << " " << code.toStdString();
    }

    int count(const QString &sql, const QVariantList &values)
    {
        return Platform::Command(db()).ExecuteScalar(sql, values).toInt();
    }
    // The rows as the installation writes them: buttons 1 to 10 under their keys, the amount
    // meaning the payout to win, the instruction shown.
    void reinstall()
    {
        Platform::Command command(db());
        // Needed after a good save has changed a code, such as 10 to 25. The key does not change,
        // so it can restore the code.
        command.Execute(QStringLiteral("UPDATE Wagrex SET Code = CAST(WagrexID AS VARCHAR(10)) WHERE Category = 'BTN'"));
        command.Execute(QStringLiteral("UPDATE Wagrex SET \"value\" = CASE Code WHEN 'PW' THEN '1' ELSE '0' END "
                                       "WHERE Category IN ('SWBF', 'AOBF')"));
        command.Execute(QStringLiteral("UPDATE Wagrex SET \"value\" = '1' WHERE Category = 'INST'"));
    }

    CWagrex config;
};

} // namespace

TEST(CWagrex, QuotedListsReadAsTheirValues)
{
    struct Case
    {
        const char *text;
        bool ok;
        QStringList values;
    };
    // Every value needs its own quotes, and a comma must separate two values and be followed by
    // another. A doubled quote stands for one, so 'it''s' gives it's. A quoted empty text is one
    // empty value, whereas an empty input is refused.
    const Case cases[] = {
        {"'BTN'", true, {"BTN"}},
        {" 'SWBF' ,'AOBF' ", true, {"SWBF", "AOBF"}},
        {"'it''s'", true, {"it's"}},
        {"''", true, {""}},
        {"BTN", false, {}},
        {"'BTN", false, {}},
        {"'BTN',", false, {}},
        {"'A' 'B'", false, {}},
        {"'A'; DROP TABLE Wagrex", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QStringList values;
        EXPECT_EQ(CWagrex::ParseQuotedList(QString::fromLatin1(c.text), values), c.ok);
        // The values are compared only on success; what the list holds after a refusal is left
        // open.
        if (c.ok) {
            EXPECT_EQ(values, c.values);
        }
    }
}

TEST_P(WagrexTest, TheRowsOfTheCategoriesAndCodesAsked)
{
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wagrex SET Active = 0 WHERE Category = 'BTN' AND Code = '10'"));
    // Blank codes mean no limit by code. With both flags set the deactivated button 10 is left
    // out; with both clear, all ten are counted.
    ASSERT_TRUE(config.GetConfigInfo(QStringLiteral("'BTN'"), QStringLiteral("   "), true, true));
    EXPECT_EQ(column("Code"), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    ASSERT_TRUE(config.GetConfigInfo(QStringLiteral("'BTN'"), QString(), false, false));
    EXPECT_EQ(config.rstData().RecordCount(), 10);

    // The rows do not follow the order of the list passed in: AOBF is named first, but SWBF comes
    // first.
    ASSERT_TRUE(config.GetConfigInfo(QStringLiteral("'AOBF', 'SWBF'"), QStringLiteral("'TL'"), true, false));
    EXPECT_EQ(column("Category"), (QStringList{"SWBF", "AOBF"})); // by place, then by key
    EXPECT_EQ(column("Value"), (QStringList{"0", "0"}));

    ASSERT_TRUE(config.GetConfigInfo(QStringLiteral("'AOBF', 'SWBF'"), QString(), true, false));
    // Without codes the rows come grouped by category, AOBF before SWBF, the reverse of the order
    // just above.
    EXPECT_EQ(column("Category"), (QStringList{"AOBF", "AOBF", "SWBF", "SWBF"}));

    try {
        config.GetConfigInfo(QStringLiteral("BTN"), QString(), false, false);
        ADD_FAILURE() << "read";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("Get Config Info"));
        EXPECT_TRUE(e.Description().contains(QLatin1String("quoted"))) << e.what();
    }
    EXPECT_FALSE(config.Errors().isEmpty());
    // The rows loaded before the refused call are gone too, so a caller cannot go on working with
    // an earlier result after the error.
    EXPECT_FALSE(config.rstData().IsOpen());
}

TEST_P(WagrexTest, SaveChecksTheSetAndNamesEachFault)
{
    const QString functionality = QStringLiteral("Invalid Straight Wager button functionality");
    const QString instruction = QStringLiteral("First Time Instrunction");
    struct Edit
    {
        const char *category, *code, *column;
        QVariant value;
    };
    struct Case
    {
        const char *name;
        QList<Edit> edits;
        QStringList errors;
    };
    const QVariant null = Variant::Null();
    // Buttons run from 1 to 25, so 0 and 26 are refused while 1 and 25 pass. In SWBF and in AOBF
    // exactly one of PW and TL must be 1: the installed 1 and 0 are good, 1 and 1 or 0 and 0 are
    // not. Faults are listed in row order, which is why button 2, edited first, is reported
    // second.
    const QList<Case> cases = {
        {"as installed", {}, {}},
        {"buttons 0, 26 and x in row order",
         {{"BTN", "2", "Code", "26"}, {"BTN", "1", "Code", "0"}, {"BTN", "3", "Code", "x"}},
         {"Invalid button number: 0", "Invalid button number: 26", "Invalid button number: x"}},
        {"buttons 1 and 25", {{"BTN", "10", "Code", "25"}}, {}},
        {"straight PW and TL both 1", {{"SWBF", "TL", "Value", "1"}}, {functionality}},
        {"straight both 0", {{"SWBF", "PW", "Value", "0"}}, {functionality}},
        {"straight TL alone", {{"SWBF", "PW", "Value", "0"}, {"SWBF", "TL", "Value", "1"}}, {}},
        {"other wagers both 1 and a bad instruction",
         {{"AOBF", "TL", "Value", "1"}, {"INST", "FST", "Value", "2"}},
         {functionality, instruction}},
        {"PW 1.4 rounds to 1", {{"SWBF", "PW", "Value", " 1.4 "}}, {}},
        {"an empty instruction reads 0", {{"INST", "FST", "Value", null}}, {}},
    };
    QStringList invalid;
    QObject::connect(&config, &CDataEvents::RecordInvalid, [&](QStringList &errors) { invalid = errors; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The event does not fire for a good set, so messages left from the previous case would
        // otherwise be compared again.
        invalid.clear();
        // Must come before the load: the recordset would otherwise hold what an earlier good case
        // wrote.
        reinstall();
        ASSERT_TRUE(config.GetConfigInfo(QStringLiteral("'BTN', 'SWBF', 'AOBF', 'INST'"), QString(), true, false));
        for (const Edit &e : c.edits)
            edit(QString::fromLatin1(e.category), QString::fromLatin1(e.code), e.column, e.value);
        EXPECT_EQ(config.Save(), c.errors.isEmpty());
        EXPECT_EQ(config.Errors(), c.errors);
        EXPECT_EQ(invalid, c.errors);
        // Every edit of a good set is written.
        for (const Edit &e : c.errors.isEmpty() ? c.edits : QList<Edit>()) {
            // An edited Code is looked up under its new value, an edited Value under its unchanged
            // code. The value is compared as typed, so " 1.4 " is stored with its blanks although
            // the check rounds it to 1. COALESCE lets a null match the empty text.
            const bool code = e.column == QLatin1String("Code");
            EXPECT_EQ(count(code ? QStringLiteral("SELECT COUNT(*) FROM Wagrex WHERE Category = ? AND Code = ?")
                                 : QStringLiteral("SELECT COUNT(*) FROM Wagrex WHERE Category = ? AND Code = ? "
                                                  "AND COALESCE(\"value\", '') = COALESCE(?, '')"),
                            code ? QVariantList{e.category, e.value}
                                 : QVariantList{e.category, e.code, Variant::Text(e.value)}),
                      1)
                << e.category << " " << e.code;
        }
    }
}

TEST_P(WagrexTest, OnlyTheLoadedCategoriesAreCheckedAndAVetoKeepsTheMessages)
{
    // Gives both SWBF rows a 1, which Save would refuse if they were loaded. Only BTN is loaded
    // next, so the save goes through.
    Platform::Command(db()).Execute(QStringLiteral("UPDATE Wagrex SET \"value\" = '1' WHERE Category = 'SWBF'"));
    ASSERT_TRUE(config.GetConfigInfo(QStringLiteral("'BTN'")));
    edit(QStringLiteral("BTN"), QStringLiteral("1"), "Value", QStringLiteral("7"));
    EXPECT_TRUE(config.DataChanged());
    QStringList heard;
    QObject::connect(&config, &CDataEvents::RecordSaveComplete, [&] { heard << QStringLiteral("saved"); });
    ASSERT_TRUE(config.Save()) << config.Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(heard, QStringList{QStringLiteral("saved")});
    EXPECT_EQ(Platform::Command(db())
                  .ExecuteScalar(QStringLiteral("SELECT \"value\" FROM Wagrex WHERE Category = 'BTN' AND Code = '1'"))
                  .toString(),
              QStringLiteral("7"));

    // A vetoed Save stops before its checks and returns false. It must neither clear this message
    // nor add one, so an empty or old error list does not explain the refusal.
    config.SetErrors({QStringLiteral("earlier")});
    QObject::connect(&config, &CDataEvents::BeforeRecordSave, [](short &cancel) { cancel = 1; });
    EXPECT_FALSE(config.Save());
    EXPECT_EQ(config.Errors(), QStringList{QStringLiteral("earlier")});
    EXPECT_FALSE(config.Delete());
}

TEST_P(WagrexTest, NothingLoadedIsAnInvalidSave)
{
    QStringList invalid;
    QObject::connect(&config, &CDataEvents::RecordInvalid, [&](QStringList &errors) { invalid = errors; });
    // Saving before any load counts as invalid, with one message and the event, rather than as a
    // save with nothing to do.
    EXPECT_FALSE(config.Save());
    ASSERT_EQ(invalid.size(), 1);
    EXPECT_EQ(config.Errors(), invalid);
    // A category without rows loads successfully, yet the empty set still cannot be saved.
    ASSERT_TRUE(config.GetConfigInfo(QStringLiteral("'NONE'")));
    EXPECT_FALSE(config.Save());
}

CORBALT_INSTANTIATE_BACKENDS(WagrexTest);
