/*
 * Exercises CManager: its static vig check, then loading, saving, deleting and logging in against
 * a test database. In the fixture tests a manager row is loaded with GetManager, edited in memory
 * through set, given whatever travels beside the row (the password confirmation, the
 * debits/credits to clear) and saved. The outcome is then read back with plain SQL, so the
 * expectations rest on what the table holds and not on the object's own copy. A GetManager must
 * come before the edits, and again after a refused save or a direct UPDATE, so that each step
 * starts from the stored row. A last suite builds a database from its first migrations to follow a
 * clear-text password until it becomes a hash.
 */
#include "business/accounts/CManager.h"

#include <gtest/gtest.h>

using namespace Corbalt;

// ValidateVig judges the text exactly as given: "EVEN " with its trailing blank is refused, while
// a text of blanks alone counts as missing and gets the other message. One sign at most is
// accepted, and at least one digit must follow it.
TEST(CManagerValidateVig, AcceptsSignedWholeNumbersAndEven)
{
    struct Case { const char *vig; bool valid; const char *msg; };
    // "11O" ends in the letter O, not a zero, so it stands for a typing slip that looks right on
    // screen.
    const Case cases[] = {
        {"EVEN", true, ""}, {"even", true, ""}, {"110", true, ""}, {"+105", true, ""}, {"-99", true, ""},
        {"", false, "A vig amount is required"}, {"   ", false, "A vig amount is required"},
        {"+-5", false, "Invalid vig amount"}, {"11O", false, "Invalid vig amount"},
        {"EVEN ", false, "Invalid vig amount"}, {"-", false, "Invalid vig amount"},
        {"-110.5", false, "Invalid vig amount"},
    };
    for (const Case &c : cases) {
        // The message starts with a known text because ValidateVig must write to it only when it
        // refuses; an accepted vig leaves "untouched" in place.
        QString msg = QStringLiteral("untouched");
        EXPECT_EQ(CManager::ValidateVig(QString::fromLatin1(c.vig), msg), c.valid) << c.vig;
        EXPECT_EQ(msg, c.valid ? QStringLiteral("untouched") : QString::fromLatin1(c.msg)) << c.vig;
    }
}

#include "business/accounts/CPlayer.h"
#include "business/accounts/PasswordHash.h"
#include "common/MoneyText.h"
#include "platform/recordset/Recordset.h"
#include "testing/QuickHashes.h"
#include "business/datacore/modCorbalt.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

namespace {

// Each test gets a fresh fixture object, and so its own CManager working on the fixture's
// database.
class ManagerTest : public Testing::BackendTest
{
protected:
    // The base class comes first because db() belongs to it. A skip or fatal failure in there
    // returns only from the base SetUp, so it has to be asked for here before the connection is
    // used.
    void SetUp() override
    {
        Testing::BackendTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            manager.SetActiveConnection(db());
    }
    // Goes past the manager's own recordset with a separate command, so a test sees what was
    // really written.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    // The query has no WHERE, so it tells one hash reliably only while the table holds a single
    // manager. A NULL hash also goes through Variant::Text, which lets two results be compared as
    // text.
    QString storedHash() { return Variant::Text(scalar(QStringLiteral("SELECT PasswordHash FROM Manager"))); }
    // Changes the row in memory only; it needs a row loaded by GetManager, and nothing reaches the
    // table before Save.
    void set(const char *column, const QVariant &value) { manager.rstData().SetValue(QString::fromLatin1(column), value); }

    // The manager's login switched on with a password, as the settings screen saves it.
    Testing::QuickHashes quick;

    // Returns void because the ASSERT macros leave the function with a plain return.
    void choosePassword(const QString &typed, const QString &verify)
    {
        ASSERT_TRUE(manager.GetManager());
        set("PasswordRequired", 1);
        set("Password", typed);
        // The confirmation is no column of the row. It is handed to the manager separately and has
        // to be there before Save compares the two.
        manager.SetVerifyPassword(verify);
        ASSERT_TRUE(manager.Save()) << modCorbalt::ErrorListText(manager.Errors()).toStdString();
    }

    CManager manager;
};

} // namespace

TEST_P(ManagerTest, APasswordIsStoredOnlyAsItsHashAndChecksWithoutCaseOrBlanks)
{
    // The two entries differ in case and in outer blanks and still count as the same password.
    choosePassword(QStringLiteral(" Open Sesame "), QStringLiteral("open sesame"));
    const QString hash = storedHash();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2-sha256$"))) << hash.toStdString();
    // Compared without case, since the password could otherwise slip through in the capitals or
    // small letters it was reduced to before hashing.
    EXPECT_FALSE(hash.contains(QStringLiteral("SESAME"), Qt::CaseInsensitive));
    // What the screen typed is gone from the row and from the confirmation once saved.
    EXPECT_TRUE(Variant::TrimmedText(manager.rstData().Value(QStringLiteral("Password"))).isEmpty());
    EXPECT_TRUE(manager.VerifyPassword().isEmpty());
    // Emptying the typed password after the save must not itself count as an edit, or the screen
    // would ask to save again at once.
    EXPECT_FALSE(manager.DataChanged());

    EXPECT_TRUE(manager.PasswordRequired());
    struct Case { const char *login; const char *password; bool valid; };
    // Case and outer blanks are ignored in login and password alike, but the blank inside counts:
    // "OpenSesame" is not "Open Sesame". "Man%" would find Manager if the login were used as a
    // LIKE pattern; it must be compared as plain text.
    const Case cases[] = {
        {"Manager", "Open Sesame", true}, {" MANAGER ", "  OPEN SESAME", true}, {"manager", "open sesame ", true},
        {"Manager", "Open Sesam", false}, {"Manager", "OpenSesame", false}, {"Boss", "Open Sesame", false},
        {"Manager", "   ", false}, {"  ", "Open Sesame", false}, {"Man%", "Open Sesame", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(manager.PasswordValid(QString::fromLatin1(c.login), QString::fromLatin1(c.password)), c.valid)
            << c.login << " / " << c.password;

    // Loading the manager again shows no password and asks for none.
    ASSERT_TRUE(manager.GetManager());
    EXPECT_TRUE(Variant::TrimmedText(manager.rstData().Value(QStringLiteral("Password"))).isEmpty());
    EXPECT_TRUE(manager.VerifyPassword().isEmpty());
    EXPECT_FALSE(manager.DataChanged());
}

// Custom bet setup, the players screen and the wager window save single house rules: with the
// login on and nothing typed, the stored password stays and nothing fails.
TEST_P(ManagerTest, ASaveThatLeavesThePasswordAloneKeepsIt)
{
    // Leaves the row with the login on and a hash stored, the state in which an empty password
    // field means "keep it".
    choosePassword(QStringLiteral("pw1"), QStringLiteral("pw1"));
    const QString hash = storedHash();
    ASSERT_TRUE(manager.GetManager());
    set("AllowOverPayments", 1);
    set("ParlayTiesLose", 1);
    EXPECT_TRUE(manager.DataChanged());
    ASSERT_TRUE(manager.Save()) << modCorbalt::ErrorListText(manager.Errors()).toStdString();
    // The stored text itself must be the same, which asks for more than a hash that still matches
    // pw1.
    EXPECT_EQ(storedHash(), hash);
    // Both switches were set to 1, so a sum of 2 shows in one read that both columns were written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllowOverPayments + ParlayTiesLose FROM Manager")).toInt(), 2);
    EXPECT_TRUE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("PW1")));

    // A new password replaces the old one.
    ASSERT_TRUE(manager.GetManager());
    set("Password", QStringLiteral("pw2"));
    // Typed in capitals against "pw2": the confirmation is compared by the same rule as the login,
    // without case.
    manager.SetVerifyPassword(QStringLiteral("PW2"));
    ASSERT_TRUE(manager.Save());
    EXPECT_FALSE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("pw1")));
    EXPECT_TRUE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("pw2")));
}

// Runs each mix of stored state, typed password and confirmation through one save. Anything typed
// in either field must be confirmed, even with the login off; nothing typed is fine only when a
// password is already stored or the login stays off.
TEST_P(ManagerTest, ATypedPasswordMustBeConfirmed)
{
    struct Case
    {
        const char *name;
        // Also decides the starting switch: true means login on with the hash of "old", false
        // means login off and a NULL hash.
        bool hashStored;
        // The value the save tries to put into PasswordRequired, as opposed to the one the row
        // starts with.
        int required;
        const char *typed;
        const char *verify;
        const char *message; // nullptr: saved
    };
    // The last case has to stay last: it leaves the hash of "old" in the table with the login on,
    // which the checks after the loop build on.
    const Case cases[] = {
        {"login switched on, nothing to keep", false, 1, "", "", "Insufficient password information supplied"},
        {"confirmation missing", true, 1, "new", "", "Insufficient password information supplied"},
        {"only the confirmation typed", true, 1, "", "new", "Insufficient password information supplied"},
        {"mismatch", true, 1, "new", "news", "The two passwords don't match"},
        {"mismatch with the login off", false, 0, "new", "knew", "The two passwords don't match"},
        {"login off, matching", false, 0, "new", " NEW ", nullptr},
        {"login already on, nothing typed", true, 1, "", "", nullptr},
    };
    const QString old = PasswordHash::Make(QStringLiteral("old"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the row into the case's starting state directly, whatever the case before it saved.
        // GetManager has to follow, since the manager's loaded row knows nothing of this UPDATE.
        run(QStringLiteral("UPDATE Manager SET PasswordRequired = ?, PasswordHash = ?"),
            {c.hashStored ? 1 : 0, c.hashStored ? QVariant(old) : Variant::Null()});
        const QString before = storedHash();
        ASSERT_TRUE(manager.GetManager());
        set("PasswordRequired", c.required);
        set("Password", QString::fromLatin1(c.typed));
        manager.SetVerifyPassword(QString::fromLatin1(c.verify));
        QStringList invalid;
        // The handler writes to a list that lives for one pass of the loop, so it is disconnected
        // again below before that list goes out of scope.
        const auto connection =
            QObject::connect(&manager, &CDataEvents::RecordInvalid, [&](QStringList &errors) { invalid = errors; });
        const bool saved = manager.Save();
        QObject::disconnect(connection);
        if (c.message) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(manager.Errors(), QStringList{QString::fromLatin1(c.message)});
            // A listener to RecordInvalid gets the same messages that Errors() holds afterwards.
            EXPECT_EQ(invalid, manager.Errors());
            // A refused save keeps the edits pending, so the user can correct them and save again.
            EXPECT_TRUE(manager.DataChanged());
            EXPECT_EQ(storedHash(), before);
        } else {
            EXPECT_TRUE(saved) << modCorbalt::ErrorListText(manager.Errors()).toStdString();
        }
    }
    // Nothing was typed in the last case, so the password stored before it still opens the book.
    EXPECT_TRUE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("old")));

    // The login already on with a password: a confirmation typed alone is a change to save.
    ASSERT_TRUE(manager.GetManager());
    EXPECT_FALSE(manager.DataChanged());
    // The row itself is unchanged here; the confirmation alone has to make DataChanged true, or
    // the half-typed password would be dropped without a word.
    manager.SetVerifyPassword(QStringLiteral("x"));
    EXPECT_TRUE(manager.DataChanged());
}

// An empty stored password: only an empty entry would match it, and an
// empty entry is refused before anything is compared, so no password opens such a book.
TEST_P(ManagerTest, AnEmptyStoredPasswordAcceptsNoEntry)
{
    run(QStringLiteral("UPDATE Manager SET PasswordRequired = 1, PasswordHash = NULL"));
    // Asked without a GetManager before it: the switch is read from the table and needs no loaded
    // row.
    EXPECT_TRUE(manager.PasswordRequired());
    EXPECT_FALSE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("anything")));
    EXPECT_FALSE(manager.PasswordValid(QStringLiteral("Manager"), QString()));
}

// Save trims the vig, checks it and puts a plus before an unsigned number, but only while ApplyVig
// is on. So " 105 " is stored as "+105" and "-110" stays as it is, while "junk" with the switch
// off is stored as typed.
TEST_P(ManagerTest, TheVigIsCheckedAndSignedOnlyWhenApplied)
{
    struct Case { int apply; const char *vig; const char *stored; const char *message; };
    const Case cases[] = {
        {1, "110", "+110", nullptr}, {1, " 105 ", "+105", nullptr}, {1, "-110", "-110", nullptr},
        {1, "EVEN", "EVEN", nullptr}, {1, "+120", "+120", nullptr}, {1, "", nullptr, "A vig amount is required"},
        {1, "11O", nullptr, "Invalid vig amount"}, {1, "-11O", nullptr, "Invalid vig amount"},
        {0, "junk", "junk", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vig);
        // Reloading drops the vig that a refused case left in the row.
        ASSERT_TRUE(manager.GetManager());
        set("ApplyVig", c.apply);
        set("VigAmt", QString::fromLatin1(c.vig));
        const bool saved = manager.Save();
        EXPECT_EQ(saved, c.message == nullptr);
        if (c.message)
            EXPECT_EQ(manager.Errors(), QStringList{QString::fromLatin1(c.message)});
        else
            EXPECT_EQ(scalar(QStringLiteral("SELECT VigAmt FROM Manager")).toString(), QString::fromLatin1(c.stored));
    }
}

TEST_P(ManagerTest, AnEmptyTableGivesANewManagerWithTheDefaults)
{
    // With no row in the table GetManager starts a new one instead of loading, and the login
    // counts as off.
    run(QStringLiteral("DELETE FROM Manager"));
    EXPECT_FALSE(manager.PasswordRequired());
    // The handler below captures this by reference, so setting it to 0 later lets the same
    // connection allow the add.
    short cancelAdd = 1;
    QStringList events;
    QObject::connect(&manager, &CDataEvents::BeforeRecordAdd, [&](short &cancel) { cancel = cancelAdd; });
    QObject::connect(&manager, &CDataEvents::RecordSaveComplete, [&] { events << "Save"; });
    QObject::connect(&manager, &CDataEvents::RecordAddComplete, [&] { events << "Add"; });
    // A cancel other than 0 stops the new row: GetManager returns false and the recordset has no
    // current row.
    EXPECT_FALSE(manager.GetManager());
    EXPECT_TRUE(manager.rstData().IsEOF());

    cancelAdd = 0;
    ASSERT_TRUE(manager.GetManager());
    // The reference is used across both saves and read again at the end for the new key.
    Platform::Recordset &row = manager.rstData();
    EXPECT_EQ(row.EditMode(), Platform::kEditAdd);
    EXPECT_EQ(row.Value(QStringLiteral("ShowWagerResult")).toInt(), 1);
    EXPECT_EQ(row.Value(QStringLiteral("PasswordRequired")).toInt(), 0);
    EXPECT_EQ(row.Value(QStringLiteral("CurrencyUnit")).toString(), QStringLiteral("Unit"));
    EXPECT_EQ(row.Value(QStringLiteral("Balance")).value<Currency>(), Currency());
    EXPECT_TRUE(manager.VerifyPassword().isEmpty());

    // The refused save keeps the new row in its add state, so the fields below complete it without
    // a second GetManager.
    EXPECT_FALSE(manager.Save());
    EXPECT_EQ(manager.Errors(), QStringList{QStringLiteral("Alias is required")});
    set("Alias", QStringLiteral("Boss"));
    set("Password", QStringLiteral("first"));
    manager.SetVerifyPassword(QStringLiteral("first"));
    ASSERT_TRUE(manager.Save());
    // RecordSaveComplete comes before RecordAddComplete, and neither was raised by the refused
    // save.
    EXPECT_EQ(events, (QStringList{"Save", "Add"}));
    EXPECT_GT(row.Value(QStringLiteral("ManagerID")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Manager")).toInt(), 1);
    EXPECT_TRUE(manager.PasswordValid(QStringLiteral("boss"), QStringLiteral("FIRST")));
}

TEST_P(ManagerTest, ClearPasswordSwitchesTheLoginOffForEveryManager)
{
    choosePassword(QStringLiteral("pw"), QStringLiteral("pw"));
    // A second manager with a hash of his own shows that the clearing is not limited to the first
    // or the loaded row.
    run(QStringLiteral("INSERT INTO Manager (Alias, PasswordRequired, PasswordHash) VALUES ('Second', 1, ?)"),
        {PasswordHash::Make(QStringLiteral("pw"))});
    EXPECT_TRUE(manager.ClearPassword());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Manager WHERE PasswordRequired <> 0 OR PasswordHash IS "
                                    "NOT NULL")).toInt(), 0);
    EXPECT_FALSE(manager.PasswordRequired());
    EXPECT_FALSE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("pw")));
}

// Debits/credits turned off: the save sets exactly those the clerk was shown to 0, each with an
// adjustment row that cancels it, in the manager row's write; a refused save and a save not
// asked to clear nothing; a debit/credit changed since the question refuses the save whole.
TEST_P(ManagerTest, TurningDebitsCreditsOffClearsWhatTheQuestionNamedWithARowEach)
{
    // COALESCE makes a missing debit/credit count as zero, so only real amounts are counted.
    const auto owed = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM Player WHERE COALESCE(OverPayment, 0) <> 0")).toInt(); };
    const auto logged = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")).toInt(); };
    // A negative OverPayment is owed to the player and a positive one by him. Cy stands at 0 and
    // must not turn up in the question.
    run(QStringLiteral("INSERT INTO Player (Alias, OverPayment) VALUES ('bob', ?), ('Ann', ?), ('Cy', 0)"),
        {QVariant::fromValue(*Currency::FromText(QStringLiteral("-10"))), QVariant::fromValue(*Currency::FromText(QStringLiteral("25")))});
    CPlayer players;
    players.SetActiveConnection(db());
    // A snapshot of names and amounts. The later saves are given this same list, so it can fall
    // behind the table.
    const QList<PaymentLedger::DebitCredit> asked = players.DebitsCredits();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].player, QStringLiteral("Ann")) << "by alias, without regard to case";
    EXPECT_EQ(asked[0].overPayment, *Currency::FromText(QStringLiteral("25")));
    EXPECT_EQ(asked[1].player, QStringLiteral("bob"));

    ASSERT_TRUE(manager.GetManager());
    set("ApplyVig", 1);
    set("VigAmt", QStringLiteral("-11O"));
    manager.SetClearDebitsCreditsOnSave(asked);
    // The refusal comes before the clearing, so both amounts are still there.
    EXPECT_FALSE(manager.Save()) << "the vig is refused";
    EXPECT_EQ(owed(), 2);

    ASSERT_TRUE(manager.GetManager());
    set("FirstName", QStringLiteral("Morgan"));
    EXPECT_TRUE(manager.Save()) << "asked once: the refused save used it up";
    EXPECT_EQ(owed(), 2);
    EXPECT_EQ(logged(), 0);

    // A delete moved money into Ann's debit/credit while the question stood.
    ASSERT_TRUE(manager.GetManager());
    set("FirstName", QStringLiteral("Morgan Lee"));
    manager.SetClearDebitsCreditsOnSave(asked);
    // The list still says 25 for Ann while the table now says 77, which is what the save has to
    // notice.
    run(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE Alias = 'Ann'"), {QVariant::fromValue(*Currency::FromText(QStringLiteral("77")))});
    try {
        manager.Save();
        ADD_FAILURE() << "the debits/credits changed after the question";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CPlayer::kOverPaymentChanged);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("Nothing was saved"))) << qPrintable(e.Description());
    }
    EXPECT_EQ(owed(), 2);
    EXPECT_EQ(logged(), 0);
    // The new first name belongs to the same write as the clearing and went back with it, so the
    // name of the earlier save stands.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FirstName FROM Manager")).toString(), QStringLiteral("Morgan"));

    ASSERT_TRUE(manager.GetManager());
    set("FirstName", QStringLiteral("Morgan Lee"));
    // The question is asked afresh, so the list now carries 77 for Ann and agrees with the table.
    manager.SetClearDebitsCreditsOnSave(players.DebitsCredits());
    ASSERT_TRUE(manager.Save());
    EXPECT_EQ(owed(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FirstName FROM Manager")).toString(), QStringLiteral("Morgan Lee"));
    Platform::Recordset rows;
    rows.Open(QStringLiteral("SELECT P.Alias, H.Recipient, H.PaymentAmt, H.PaymentType, H.Comment FROM PaymentHistory H "
                             "INNER JOIN Player P ON P.PlayerID = H.PlayerID ORDER BY P.Alias"),
              db());
    QStringList written;
    for (; !rows.IsEOF(); rows.MoveNext())
        written << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rows.Field(0).Value().toString(), rows.Field(1).Value().toString(),
                            StoredMoney(rows.Field(2).Value()).ToString(), rows.Field(3).Value().toString(),
                            rows.Field(4).Value().toString());
    // The logged amount has no sign; the recipient gives the direction. Ann's 77 goes to the
    // manager, and bob's -10 becomes 10 to the player.
    EXPECT_EQ(written, QStringList({QStringLiteral("Ann Manager 77 A Debits/credits no longer allowed: 77.00 owed by the player set to zero"),
                                    QStringLiteral("bob Player 10 A Debits/credits no longer allowed: 10.00 owed to the player set to zero")}));
}

// A number without a sort order, below or above the known ones, gives an empty text and no error.
TEST_P(ManagerTest, GameSortingNamesTheOrderOrNothing)
{
    EXPECT_EQ(manager.GetGameSorting(0), QString());
    EXPECT_EQ(manager.GetGameSorting(2), QStringLiteral("Rotation #"));
    EXPECT_EQ(manager.GetGameSorting(99), QString());
}

TEST_P(ManagerTest, DeleteRemovesTheRowAndAFailedReadIsRaised)
{
    bool deleted = false;
    QObject::connect(&manager, &CDataEvents::RecordDeleteComplete, [&] { deleted = true; });
    const int id = scalar(QStringLiteral("SELECT ManagerID FROM Manager")).toInt();
    ASSERT_TRUE(manager.GetManager());
    EXPECT_TRUE(manager.Delete(id));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Manager")).toInt(), 0);

    // Never given a connection, so the read has to fail. The error is raised under the operation's
    // name and its text is kept in Errors() as well.
    CManager closed;
    try {
        closed.GetManager();
        FAIL() << "read without a connection";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), modCorbalt::kReadFailed);
        EXPECT_EQ(e.Source(), QStringLiteral("Get Manager"));
        EXPECT_EQ(closed.Errors(), QStringList{e.Description()});
    }
}

// An older book holds a clear-text password: the migration carries it marked, and the first look
// of the program replaces it with its hash.
TEST_P(ManagerTest, ACarriedClearTextPasswordIsHashedAtTheFirstLook)
{
    run(QStringLiteral("UPDATE Manager SET PasswordRequired = 1, PasswordHash = ?"), {QStringLiteral("plain$ Old Pw ")});
    // This call is the first look and does the replacing; the hash read on the next line depends
    // on it having run.
    EXPECT_TRUE(manager.PasswordRequired());
    EXPECT_TRUE(PasswordHash::Matches(storedHash(), QStringLiteral("old pw")));
    EXPECT_TRUE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("OLD PW")));
}

CORBALT_INSTANTIATE_BACKENDS(ManagerTest);

namespace {

// A database of its own from the first script on.
class ManagerUpgradeTest : public Testing::EmptyDatabaseTest
{
protected:
    Testing::QuickHashes m_quick;
};

} // namespace

TEST_P(ManagerUpgradeTest, TheClearTextPasswordOfAnOlderBookEndsAsItsHash)
{
    // Stops at version 3, where the Manager table still has its clear-text Password column.
    QList<Schema::Migration> before;
    for (const Schema::Migration &m : Schema::Migrations(Schema::Database::Product, GetParam()))
        if (m.version <= 3)
            before.append(m);
    ASSERT_EQ(Schema::ApplyMigrations(db(), Schema::Database::Product, before), 3);
    Platform::Command command(db());
    // Has no WHERE and so must run before the next insert, or it would overwrite the blank
    // password of the second manager.
    command.Execute(QStringLiteral("UPDATE Manager SET PasswordRequired = 1, Password = ?"), QVariantList{QStringLiteral("Old Pw")});
    command.Execute(QStringLiteral("INSERT INTO Manager (Alias, Password) VALUES ('Blank', '   ')"));

    Schema::Migrate(db(), Schema::Database::Product);
    EXPECT_EQ(command.ExecuteScalar(QStringLiteral("SELECT PasswordHash FROM Manager WHERE Alias = 'Manager'")).toString(),
              QStringLiteral("plain$Old Pw"));
    // A password of blanks is carried as NULL, not as a marked text, so it leaves nothing to be
    // hashed.
    EXPECT_TRUE(Variant::IsNull(command.ExecuteScalar(QStringLiteral("SELECT PasswordHash FROM Manager WHERE Alias = 'Blank'"))));
    EXPECT_THROW(command.Execute(QStringLiteral("SELECT Password FROM Manager")), CorbaltError);

    CManager manager;
    manager.SetActiveConnection(db());
    // No PasswordRequired call comes first here: checking a login is enough to turn the carried
    // text into its hash.
    EXPECT_TRUE(manager.PasswordValid(QStringLiteral("Manager"), QStringLiteral("old pw")));
    const QString stored =
        command.ExecuteScalar(QStringLiteral("SELECT PasswordHash FROM Manager WHERE Alias = 'Manager'")).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$"))) << stored.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ManagerUpgradeTest,
                         ::testing::Values(Platform::Backend::SQLite, Platform::Backend::PostgreSQL),
                         Testing::BackendParamName);
