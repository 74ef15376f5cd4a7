/*
 * Exercises the user record from listing and editing to password checks and the tie between a user
 * and his player. Most tests load rows with GetUsers, change them through rstData and call Save,
 * then compare the object's errors and events with what SQL finds in the table. Loading "-1" gives
 * an empty row for a new user. Passwords go in as text and are read back as a digest straight from
 * the table, because the loaded row shows them blank. The last tests cover the tie, including a
 * look-up that cannot be made.
 */
#include "business/accounts/CUser.h"
#include "business/accounts/PasswordHash.h"
#include "business/accounts/tests/AccountsBook.h"
#include "business/datacore/modCorbalt.h"
#include "testing/ListBoxRecorder.h"

using namespace Corbalt;

namespace {

class UserTest : public Testing::AccountsBook
{
protected:
    void SetUp() override
    {
        // The setting is static, so it applies beyond this one object. It has to be in place
        // before a test hashes anything, since the iteration count decides how long each digest
        // and each check takes.
        PasswordHash::SetIterations(500);
        AccountsBook::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        user.SetActiveConnection(db());
        clerk = addRole(QStringLiteral("Clerk"), 1, {1, 17});
    }

    // Goes to the table directly, because rstData gives an empty Password even when a digest is
    // stored.
    QString storedPassword(const QString &userID)
    {
        return Variant::Text(scalar(QStringLiteral("SELECT Password FROM \"user\" WHERE UserID = ?"), {userID}));
    }

    // A new user with the required columns filled in.
    void startUser(const QString &userID)
    {
        // ASSERT_TRUE leaves just this helper, which must therefore return void. The calling test
        // carries on after a failure here.
        ASSERT_TRUE(user.GetUsers(QStringLiteral("-1")));
        user.rstData().SetValue(QStringLiteral("UserID"), userID);
        user.rstData().SetValue(QStringLiteral("UserName"), QStringLiteral("Someone"));
        user.rstData().SetValue(QStringLiteral("RoleID"), clerk);
    }

    CUser user;
    qint32 clerk = 0;
};

} // namespace

TEST_P(UserTest, ListsEveryUserWithHisRoleByLoginName)
{
    const qint32 old = addRole(QStringLiteral("Old"), 0);
    addUser(QStringLiteral("zoe"), clerk, 0);
    // "al" is added after "zoe" but expected first, so the order comes from the login name. His
    // role is inactive and zoe herself is inactive, yet both are listed because no active-only
    // filter was asked for.
    addUser(QStringLiteral("al"), old);
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(user.GetUsers(QString(), &box));
    EXPECT_EQ(box.items, (QStringList{"Name of al", "Name of zoe"}));
    // A login name is text and the box keeps numbers, so each entry carries its row position: 0
    // for al, 1 for zoe.
    EXPECT_EQ(box.data, (QList<qint32>{0, 1})) << "the entry's row in rstData";
    Platform::Recordset &rst = user.rstData();
    EXPECT_EQ(rst.Value(QStringLiteral("Role")).toString(), QStringLiteral("Old"));
    // Relies on GetUsers leaving the recordset on its first row; the values for al were read
    // without moving.
    rst.MoveNext();
    EXPECT_EQ(rst.Value(QStringLiteral("UserID")).toString(), QStringLiteral("zoe"));
    EXPECT_EQ(rst.Value(QStringLiteral("Active")).toString(), QStringLiteral("No"));
}

TEST_P(UserTest, ActiveOnlyFindsAnActiveUserOfAnActiveRole)
{
    const qint32 old = addRole(QStringLiteral("Old"), 0);
    addUser(QStringLiteral("on"), clerk);
    addUser(QStringLiteral("off"), clerk, 0);
    // This user is active himself, but his role is not. That is enough to hide him when activeOnly
    // is set. The apostrophe in the name also has to survive the look-up.
    addUser(QStringLiteral("o'old"), old);
    const struct
    {
        const char *login;
        bool activeOnly;
        int rows;
    } cases[] = {
        {"ON", true, 1}, {"off", true, 0}, {"off", false, 1}, {"O'Old", true, 0}, {"o'old", false, 1}, {"nobody", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        ASSERT_TRUE(user.GetUsers(QString::fromLatin1(c.login), nullptr, c.activeOnly));
        EXPECT_EQ(user.rstData().RecordCount(), c.rows);
    }
    EXPECT_FALSE(user.GetAppFunctions(QString()));
    ASSERT_TRUE(user.GetAppFunctions(QStringLiteral("on")));
    EXPECT_EQ(user.rstAppFunctions().Value(QStringLiteral("AppFunction")).toString(), QStringLiteral("Add Wagers"));
}

TEST_P(UserTest, ANewUserNeedsLoginNameNameAndRoleInThatOrder)
{
    QStringList events;
    // Cancelling every add must not keep GetUsers("-1") from giving a new row, as the next
    // assertion shows.
    QObject::connect(&user, &CDataEvents::BeforeRecordAdd, [&](short &cancel) { cancel = 1; });
    QObject::connect(&user, &CDataEvents::RecordSaveComplete, [&] { events << "Save"; });
    QObject::connect(&user, &CDataEvents::RecordAddComplete, [&] { events << "Add"; });
    ASSERT_TRUE(user.GetUsers(QStringLiteral("-1")));
    EXPECT_EQ(user.rstData().Value(QStringLiteral("Active")).toInt(), 1);
    EXPECT_FALSE(user.Save());
    // All missing fields are reported by one Save, in the order login name, name, role, rather
    // than stopping at the first.
    EXPECT_EQ(user.Errors(), (QStringList{"User is required", "User Name is required", "Role is required"}));

    // Loads a fresh empty row in place of the one that was refused. The blanks around the name are
    // there to be trimmed: the table and the record must both hold "Dana" afterwards.
    startUser(QStringLiteral(" Dana "));
    ASSERT_TRUE(user.Save());
    EXPECT_EQ(events, QStringList{"Save"}) << "the key was typed: no add to announce";
    EXPECT_EQ(user.rstData().Value(QStringLiteral("UserID")).toString(), QStringLiteral("Dana"));
    EXPECT_FALSE(user.DataChanged());
    // These columns were not filled in by startUser, so their values come from the defaults of a
    // new row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"user\" WHERE UserID = 'Dana' AND Active = 1 "
                                   "AND PasswordRequired = 0 AND UserIDMatchAlias = 0")),
              1);
}

TEST_P(UserTest, ALoginNameIsUniqueWithoutRegardToCase)
{
    addUser(QStringLiteral("ann"), clerk);
    // "ANN " differs from the stored "ann" in case and by a trailing blank. It counts as the same
    // name only if both are ignored.
    startUser(QStringLiteral("ANN "));
    EXPECT_FALSE(user.Save());
    EXPECT_EQ(user.Errors(), QStringList{"User already exists"});

    // The user himself may be saved again, and re-cased or renamed.
    ASSERT_TRUE(user.GetUsers(QStringLiteral("ann")));
    // "Ann" equals the stored "ann" when case is ignored, so the uniqueness test must leave out
    // the user's own row or this save would be refused.
    user.rstData().SetValue(QStringLiteral("UserID"), QStringLiteral("Ann"));
    ASSERT_TRUE(user.Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM \"user\"")).toString(), QStringLiteral("Ann"));
    user.rstData().SetValue(QStringLiteral("UserID"), QStringLiteral("anne"));
    // Changing the login name alone does not mark the record as changed. A caller that saves only
    // when DataChanged is true would miss a pure rename; here the changed UserName makes it true.
    EXPECT_FALSE(user.DataChanged()) << "the key is left out of the change test";
    user.rstData().SetValue(QStringLiteral("UserName"), QStringLiteral("Anne B."));
    EXPECT_TRUE(user.DataChanged());
    ASSERT_TRUE(user.Save());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"user\" WHERE UserID = 'anne' AND UserName = 'Anne B.'")), 1);
    // Still one row after two renames: Save finds the row by the name it was loaded with and
    // updates it, instead of inserting another.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"user\"")), 1);
}

TEST_P(UserTest, ThePasswordIsConfirmedAndStoredAsADigestOnly)
{
    // Password and confirmation are compared without case or outer blanks, so " secret " and
    // "SECRET" agree. A new user who needs a password must supply both halves. With
    // PasswordRequired at 0, "Other" is saved although no confirmation was given.
    const struct
    {
        const char *name;
        int required;
        const char *password, *verify;
        const char *error; // empty: saved
    } cases[] = {
        {"no confirmation", 1, "Secret", "", "Insufficient password information supplied"},
        {"no password", 1, "", "Secret", "Insufficient password information supplied"},
        {"nothing at all for a new user", 1, "", "", "Insufficient password information supplied"},
        {"a letter differs", 1, "Secret", "Secrat", "The two passwords don't match"},
        {"case and outer blanks aside", 1, " secret ", "SECRET", ""},
        {"not required: not tested", 0, "Other", "", ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Counts u1, u2 and so on, so a case that was saved cannot make the next one fail as an
        // existing user.
        const QString id = QStringLiteral("u%1").arg(++n);
        startUser(id);
        user.rstData().SetValue(QStringLiteral("PasswordRequired"), c.required);
        user.rstData().SetValue(QStringLiteral("Password"), QString::fromLatin1(c.password));
        user.SetVerifyPassword(QString::fromLatin1(c.verify));
        const bool saved = user.Save();
        // An empty error text starts with the terminating zero, so *c.error == 0 means the case is
        // expected to save.
        EXPECT_EQ(saved, *c.error == 0);
        EXPECT_EQ(user.Errors(), *c.error ? QStringList{QString::fromLatin1(c.error)} : QStringList{});
        if (!saved)
            continue;
        const QString stored = storedPassword(id);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$"))) << stored.toStdString();
        // Saving clears the typed password and its confirmation from memory, so a later Save of
        // the same record does not take them for a new entry.
        EXPECT_EQ(user.rstData().Value(QStringLiteral("Password")).toString(), QString()) << "never shown";
        EXPECT_TRUE(user.VerifyPassword().isEmpty());
        // The login in upper case and the password in lower case must still pass, which shows that
        // neither is compared by case even though only a digest is stored.
        EXPECT_TRUE(user.PasswordValid(id.toUpper(), QString::fromLatin1(c.password).toLower()));
        EXPECT_FALSE(user.PasswordValid(id, QStringLiteral("wrong")));
    }
}

TEST_P(UserTest, AnUntouchedPasswordStaysAsStored)
{
    startUser(QStringLiteral("kim"));
    user.rstData().SetValue(QStringLiteral("PasswordRequired"), 1);
    user.rstData().SetValue(QStringLiteral("Password"), QStringLiteral("First"));
    user.SetVerifyPassword(QStringLiteral("first"));
    ASSERT_TRUE(user.Save());
    const QString digest = storedPassword(QStringLiteral("kim"));

    ASSERT_TRUE(user.GetUsers(QStringLiteral("kim")));
    // The stored password loads as blank. Save must read a blank on an existing user as
    // "unchanged", although the same blank is an error for a new user with PasswordRequired set.
    EXPECT_EQ(user.rstData().Value(QStringLiteral("Password")).toString(), QString());
    user.rstData().SetValue(QStringLiteral("UserName"), QStringLiteral("Kim K."));
    ASSERT_TRUE(user.Save()) << user.Errors().join(QLatin1Char(';')).toStdString();
    // Comparing the whole digest shows that the column was left alone, not hashed again from an
    // empty text.
    EXPECT_EQ(storedPassword(QStringLiteral("kim")), digest);

    user.rstData().SetValue(QStringLiteral("Password"), QStringLiteral("Second"));
    user.SetVerifyPassword(QStringLiteral("Second"));
    ASSERT_TRUE(user.Save());
    EXPECT_TRUE(user.PasswordValid(QStringLiteral("kim"), QStringLiteral("second")));
    EXPECT_FALSE(user.PasswordValid(QStringLiteral("kim"), QStringLiteral("first")));
    // An unknown login fails even with an empty password, unlike a known user who has none.
    EXPECT_FALSE(user.PasswordValid(QStringLiteral("nobody"), QString()));
    // A user without a password passes an empty entry only.
    addUser(QStringLiteral("lee"), clerk);
    // Two blanks trim to nothing and so count as an empty entry.
    EXPECT_TRUE(user.PasswordValid(QStringLiteral("lee"), QStringLiteral("  ")));
    EXPECT_FALSE(user.PasswordValid(QStringLiteral("lee"), QStringLiteral("x")));
}

TEST_P(UserTest, AClearTextPasswordOfAnOlderBookIsHashedInPlace)
{
    addUser(QStringLiteral("kim"), clerk);
    addUser(QStringLiteral("lee"), clerk);
    // Written by SQL to get round the hashing in Save. The capitals and outer blanks matter: "old
    // secret" can match later only if the text is normalised before it is hashed.
    sql().Execute(QStringLiteral("UPDATE \"user\" SET Password = ? WHERE UserID = ?"),
                  QVariantList{QStringLiteral(" Old Secret "), QStringLiteral("kim")});
    EXPECT_FALSE(user.PasswordValid(QStringLiteral("kim"), QStringLiteral("old secret"))) << "clear text never matches";

    CUser::HashClearPasswords(db());
    const QString stored = storedPassword(QStringLiteral("kim"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(user.PasswordValid(QStringLiteral("kim"), QStringLiteral("old secret")));
    EXPECT_TRUE(storedPassword(QStringLiteral("lee")).isEmpty()) << "no password stays none";
    // The call may be repeated. It has to recognise values that are digests already, since hashing
    // one again would replace the string and lock the user out.
    CUser::HashClearPasswords(db());
    EXPECT_EQ(storedPassword(QStringLiteral("kim")), stored) << "a hash is not hashed again";
}

TEST_P(UserTest, DeleteRemovesTheUserByLoginName)
{
    addUser(QStringLiteral("o'hara"), clerk);
    addUser(QStringLiteral("pat"), clerk);
    int deleted = 0;
    QObject::connect(&user, &CDataEvents::RecordDeleteComplete, [&] { ++deleted; });
    ASSERT_TRUE(user.GetUsers(QString())); // the list the user is deleted from
    // The name is given in another case than stored and contains an apostrophe. Exactly this row
    // must go, with one event, and "pat" must remain.
    ASSERT_TRUE(user.Delete(QStringLiteral("O'Hara")));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM \"user\"")).toString(), QStringLiteral("pat"));
}

// The login name is this computer's user, whoever runs the tests.
TEST_P(UserTest, ATiedUserHandlesHisOwnPlayerOnly)
{
    const QString login = loginName();
    ASSERT_FALSE(login.isEmpty());
    // The player carries the login in upper case, so the match with the user's name has to ignore
    // case.
    const qint32 own = addPlayer(login.toUpper());
    const qint32 other = addPlayer(QStringLiteral("Someone else"));
    addUser(login, clerk, 1, 1);
    ASSERT_TRUE(user.UserMustMatchPlayer());

    // The tied user passes only when the current player is his own and the original is his own too
    // or no player at all (0 or -99). So {own, other} is refused, as he would take over someone
    // else's record, and {other, own} because he would give his away.
    const struct
    {
        qint32 current, original;
        bool allowed;
    } cases[] = {
        {own, -99, true},  {own, 0, true},    {own, own, true},    {own, other, false},
        {other, own, false}, {other, -99, false}, {0, -99, false}, {other, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " / " << c.original);
        EXPECT_EQ(user.UserMatchesPlayer(c.current, c.original), c.allowed);
    }

    // Without a player of his name he matches no player at all.
    sql().Execute(QStringLiteral("DELETE FROM Player WHERE PlayerID = ?"), QVariantList{own});
    // Player 0 was refused above while he had a player of his own. With that player deleted, 0 is
    // the value that agrees with having none.
    EXPECT_TRUE(user.UserMatchesPlayer(0));
    EXPECT_FALSE(user.UserMatchesPlayer(other));

    // Untied, or unknown, he may handle anyone.
    sql().Execute(QStringLiteral("UPDATE \"user\" SET UserIDMatchAlias = 0"));
    EXPECT_FALSE(user.UserMustMatchPlayer());
    EXPECT_TRUE(user.UserMatchesPlayer(other, own));
    sql().Execute(QStringLiteral("DELETE FROM \"user\""));
    EXPECT_FALSE(user.UserMustMatchPlayer());
    EXPECT_TRUE(user.UserMatchesPlayer(other));
}

TEST_P(UserTest, AFailedLookUpNeverLetsATiedUserThrough)
{
    addUser(loginName(), clerk, 1, 1);
    // An empty connection makes every read fail, although the tied user does exist in the table.
    user.SetActiveConnection(Platform::Connection());
    // The two methods fail differently: this one answers true, the stricter result, while
    // UserMatchesPlayer raises an error. Neither may turn a failed read into permission.
    EXPECT_TRUE(user.UserMustMatchPlayer()) << "held to the tie when it cannot be read";
    try {
        user.UserMatchesPlayer(5);
        ADD_FAILURE() << "a failed look-up must be raised";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Source(), QStringLiteral("User Matches Player"));
        EXPECT_EQ(e.Number(), modCorbalt::kReadFailed);
    }
    // The failure is also kept in the error list, besides being thrown.
    EXPECT_FALSE(user.Errors().isEmpty());
}

CORBALT_INSTANTIATE_BACKENDS(UserTest);
