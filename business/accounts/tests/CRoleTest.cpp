/*
 * Tests how CRole lists, saves and deletes roles together with their function grants, and what
 * CUser then gives a user of the role. Helpers from the base fixture seed roles and users, while
 * the work under test goes through one CRole. GetRoles picks its mode by the argument: 0 loads the
 * list, -1 starts a new role, and a role's key loads that role for editing. Save takes the
 * complete set of grants along with the edited row, so the row has to be loaded first. Grants sit
 * in a recordset of their own, so reading them back leaves the role row in place.
 */
#include "business/accounts/CRole.h"
#include "business/accounts/CUser.h"
#include "business/accounts/tests/AccountsBook.h"
#include "testing/ListBoxRecorder.h"

using namespace Corbalt;

namespace {

// These keys must match the seeded function rows; the list test ties 17 to the last entry,
// Reporting.
constexpr int kAddWagers = 1;
constexpr int kUpdateScores = 11;
constexpr int kReporting = 17;

class RoleTest : public Testing::AccountsBook
{
protected:
    void SetUp() override
    {
        AccountsBook::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            role.SetActiveConnection(db());
    }

    // Loads the grants anew on each call, so it shows what is stored. The return value is ignored
    // because a role without grants should simply give an empty list. The order is the one the
    // load gives, and the tests compare against it.
    QList<int> grants(qint32 roleID)
    {
        QList<int> list;
        role.GetSelectedAppFunctions(roleID);
        Platform::Recordset &rst = role.rstSelectedAppFunctions();
        for (; !rst.IsEOF(); rst.MoveNext())
            list << rst.Value(QStringLiteral("AppFunctionID")).toInt();
        return list;
    }

    CRole role;
};

} // namespace

TEST_P(RoleTest, ListsEveryRoleByNameAndEveryFunctionInItsOrder)
{
    // Sales is added first, so the expected Clerk, Sales cannot be the order of insertion.
    const qint32 sales = addRole(QStringLiteral("Sales"), 0);
    const qint32 clerk = addRole(QStringLiteral("Clerk"));
    Testing::ListBoxRecorder box;
    ASSERT_TRUE(role.GetRoles(0, &box));
    EXPECT_EQ(box.items, (QStringList{"Clerk", "Sales"}));
    EXPECT_EQ(box.data, (QList<qint32>{clerk, sales}));
    role.rstData().MoveLast();
    // The list gives Active as the text "No", while a role opened for editing gives a number, as
    // the new role in the next test does with 1.
    EXPECT_EQ(role.rstData().Value(QStringLiteral("Active")).toString(), QStringLiteral("No"));

    ASSERT_TRUE(role.GetAppFunctions(&box));
    // The box still held the two roles, so 17 entries and not 19 show that it is cleared before it
    // is filled.
    EXPECT_EQ(box.items.size(), 17);
    EXPECT_EQ(box.items.first(), QStringLiteral("Add Wagers"));
    EXPECT_EQ(box.items.last(), QStringLiteral("Reporting"));
    EXPECT_EQ(box.data.last(), kReporting);
}

TEST_P(RoleTest, ANewRoleIsSavedWithExactlyItsGrants)
{
    QStringList events;
    QObject::connect(&role, &CDataEvents::BeforeRecordAdd, [&](short &cancel) { cancel = 1; });
    QObject::connect(&role, &CDataEvents::RecordSaveComplete, [&] { events << "Save"; });
    QObject::connect(&role, &CDataEvents::RecordAddComplete, [&] { events << "Add"; });

    ASSERT_TRUE(role.GetRoles(-1));
    EXPECT_EQ(role.rstData().Value(QStringLiteral("Active")).toInt(), 1) << "added whatever the handler says";
    // A role not yet saved has no grants to look up, and key 0 gives false. A saved role without
    // grants gives true and an empty recordset, as checked further down.
    EXPECT_FALSE(role.GetSelectedAppFunctions(0));
    role.rstData().SetValue(QStringLiteral("Role"), QStringLiteral("Clerk"));
    // Reporting is passed twice but must be granted once: 17, 1, 17 is read back as 1, 17.
    ASSERT_TRUE(role.Save({kReporting, kAddWagers, kReporting}));
    EXPECT_EQ(events, (QStringList{"Save", "Add"}));
    // The save puts the new key into the current row, and the second save below then updates this
    // role instead of adding another.
    const qint32 id = role.rstData().Value(QStringLiteral("RoleID")).toInt();
    EXPECT_EQ(grants(id), (QList<int>{kAddWagers, kReporting}));

    // Saved again with no functions, the role keeps no grant at all.
    events.clear();
    role.rstData().SetValue(QStringLiteral("Description"), QStringLiteral("Counter staff"));
    ASSERT_TRUE(role.Save({}));
    EXPECT_EQ(events, QStringList{"Save"});
    EXPECT_TRUE(role.GetSelectedAppFunctions(id));
    EXPECT_EQ(role.rstSelectedAppFunctions().RecordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Role")), 1);
}

TEST_P(RoleTest, NameIsRequiredAndUnique)
{
    addRole(QStringLiteral("Clerk"));
    const qint32 boss = addRole(QStringLiteral("Boss"));
    // Names are trimmed and compared without regard to case: " clerk " collides with Clerk, and
    // three blanks count as no name. A role does not collide with itself, so Boss may become BOSS.
    const struct
    {
        qint32 key;
        const char *name;
        QStringList errors;
    } cases[] = {
        {-1, "   ", {"Role is required"}},
        {-1, " clerk ", {"Role already exists"}},
        {boss, "CLERK", {"Role already exists"}},
        {boss, "Boss", {}},
        {boss, "BOSS", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again on each pass keeps a name refused in one case from being carried into the
        // next.
        ASSERT_TRUE(role.GetRoles(c.key));
        role.rstData().SetValue(QStringLiteral("Role"), QString::fromLatin1(c.name));
        EXPECT_EQ(role.Save({kAddWagers}), c.errors.isEmpty());
        EXPECT_EQ(role.Errors(), c.errors);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Role")), 2);
}

TEST_P(RoleTest, AGrantThatCannotBeWrittenTakesTheRoleWithIt)
{
    const qint32 clerk = addRole(QStringLiteral("Clerk"), 1, {kUpdateScores});
    ASSERT_TRUE(role.GetRoles(clerk));
    role.rstData().SetValue(QStringLiteral("Role"), QStringLiteral("Counter"));
    EXPECT_THROW(
        {
            try {
                // The first grant can be written and the second cannot, so a save that was not one
                // transaction could leave the new name or grant 1 behind. The inner handler checks
                // the source and rethrows, so that EXPECT_THROW still sees the exception.
                role.Save({kAddWagers, 9999});
            } catch (const CorbaltError &e) {
                EXPECT_EQ(e.Source(), QStringLiteral("Save Role"));
                throw;
            }
        },
        CorbaltError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Role FROM Role WHERE RoleID = ?"), {clerk}).toString(),
              QStringLiteral("Clerk"));
    EXPECT_EQ(grants(clerk), QList<int>{kUpdateScores});

    // A new role is not left behind either.
    ASSERT_TRUE(role.GetRoles(-1));
    role.rstData().SetValue(QStringLiteral("Role"), QStringLiteral("Ghost"));
    EXPECT_THROW(role.Save({9999}), CorbaltError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Role")), 1);
}

TEST_P(RoleTest, DeleteTakesTheGrantsAndTheUsersOfTheRole)
{
    const qint32 clerk = addRole(QStringLiteral("Clerk"), 1, {kAddWagers, kReporting});
    const qint32 boss = addRole(QStringLiteral("Boss"), 1, {kReporting});
    addUser(QStringLiteral("ann"), clerk);
    addUser(QStringLiteral("bob"), boss);
    int deleted = 0;
    QObject::connect(&role, &CDataEvents::RecordDeleteComplete, [&] { ++deleted; });
    ASSERT_TRUE(role.GetRoles(0)); // the list the role is deleted from
    // The role is found by the key passed, not by list position: sorted by name, Boss comes before
    // Clerk.
    ASSERT_TRUE(role.Delete(clerk));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Role")), 1);
    // Of three grants, the two of Clerk go and the one of Boss stays, although both roles held
    // Reporting.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RoleAppFunction")), 1);
    // The table name is quoted because USER is a reserved word in SQL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM \"user\"")).toString(), QStringLiteral("bob"));
}

TEST_P(RoleTest, AnInactiveRoleKeepsItsGrantsButGivesThemToNobody)
{
    const qint32 clerk = addRole(QStringLiteral("Clerk"), 1, {kAddWagers, kReporting});
    addUser(QStringLiteral("ann"), clerk);
    CUser user;
    user.SetActiveConnection(db());
    // The user was added as "ann", so this also shows that the lookup ignores case.
    ASSERT_TRUE(user.GetAppFunctions(QStringLiteral("ANN")));
    EXPECT_EQ(user.rstAppFunctions().RecordCount(), 2);

    ASSERT_TRUE(role.GetRoles(clerk));
    role.rstData().SetValue(QStringLiteral("Active"), 0);
    // The grants are passed again because Save replaces the whole set. With an empty list here
    // they would be removed, and the zero below would say nothing about Active.
    ASSERT_TRUE(role.Save({kAddWagers, kReporting}));
    EXPECT_EQ(grants(clerk), (QList<int>{kAddWagers, kReporting}));
    // The call still returns true: a user left with no functions is a valid result, not a failure.
    ASSERT_TRUE(user.GetAppFunctions(QStringLiteral("ann")));
    EXPECT_EQ(user.rstAppFunctions().RecordCount(), 0);
}

CORBALT_INSTANTIATE_BACKENDS(RoleTest);
