// The Save command's decisions: the user's rights for a new and a saved wager, the game-start
// rule, the three check flags, and the download program.

#include "app/wagercommands/picks/SaveChecks.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Corbalt::WagerCommands;

namespace {

TEST(SaveChecks, RightsForNewAndSavedWagers)
{
    const QString add = QStringLiteral("Add Wagers"), modify = QStringLiteral("Modify Wagers"),
                  beforeStart = QStringLiteral("Modify Wagers Before Game Start");
    struct Case
    {
        const char *name;
        bool saved;
        QStringList rights; // empty and all: single-user mode and full access grant every name
        bool all;
        bool multiUser, fullAccess;
        // Periods 0 and 1 fall under the game-start rule. With period 2 the same right to modify
        // before the start is enough, even though the game has started.
        qint32 period;
        bool started;
        // The right to modify before the start is the stricter one and wins: a user holding it
        // together with "Modify Wagers" still gets GameStarted once a game has begun. "Modify
        // Wagers" alone is allowed at that point.
        SaveRight right;
        // The lookup is expected just where the answer hangs on it: a saved wager, the
        // before-start right, and period 0 or 1. In the other cases the decision has to be made
        // without it.
        bool asked; // the started games were looked up
    } cases[] = {
        {"new, may add", false, {add}, false, true, false, 0, true, SaveRight::Allowed, false},
        {"new, may only modify", false, {modify}, false, true, false, 0, false, SaveRight::Denied, false},
        {"saved, may only add", true, {add}, false, true, false, 0, false, SaveRight::Denied, false},
        {"saved, may modify, game started", true, {modify}, false, true, false, 0, true, SaveRight::Allowed, false},
        {"saved, before start, started", true, {beforeStart}, false, true, false, 1, true, SaveRight::GameStarted, true},
        {"saved, both rights, started", true, {modify, beforeStart}, false, true, false, 0, true, SaveRight::GameStarted, true},
        {"saved, before start, not started", true, {beforeStart}, false, true, false, 0, false, SaveRight::Allowed, true},
        {"saved, before start, second half", true, {beforeStart}, false, true, false, 2, true, SaveRight::Allowed, false},
        {"saved, single user", true, {}, true, false, false, 0, true, SaveRight::Allowed, false},
        {"saved, full access", true, {}, true, true, true, 0, true, SaveRight::Allowed, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh situation for each case, so no value is carried over from the one before.
        SaveSituation in;
        in.savedWager = c.saved;
        in.iPeriod = c.period;
        in.multiUser = c.multiUser;
        in.fullAccess = c.fullAccess;
        bool asked = false;
        const SaveRight right = SaveRightOf(
            in,
            [&c](const QString &functions) {
                if (c.all)
                    return true;
                // One question may name several rights joined by a star, and holding one of them
                // is enough. "Add Wagers*Modify Wagers" is split into two names, and a user with
                // just the second gets a yes. Empty parts from a star at either end are dropped.
                for (const QString &name : functions.split(QLatin1Char('*'), Qt::SkipEmptyParts))
                    if (c.rights.contains(name))
                        return true;
                return false;
            },
            [&] {
                // Notes that the lookup was made, whatever it answers, so a needless call is
                // caught even when the result would be the same.
                asked = true;
                return c.started;
            });
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(SaveChecks, TheCheckFlags)
{
    struct Case
    {
        const char *name;
        // The first two cases differ just in allGames: setting it turns ignoreInactive on and
        // preventInProgressGames off. It has no such effect in the single-user case with the
        // download program, where ignoreInactive stays off.
        bool multiUser, saved, allGames, download, autoInactivate;
        // preventInProgressGames needs autoInactivate and period 0 or 1. The second-half case has
        // the setting on but period 2, and the last case has period 0 but the setting off, so both
        // expect false.
        qint32 period;
        // verifyLines is expected for a new multi-user wager and wherever the download program
        // runs, also for a saved single-user wager. A saved multi-user wager without that program
        // is not verified.
        bool verify, ignoreInactive, prevent;
    } cases[] = {
        {"multi-user new, active games", true, false, false, false, true, 0, true, false, true},
        {"multi-user new, all games", true, false, true, false, true, 0, true, true, false},
        {"multi-user saved", true, true, true, false, false, 0, false, false, false},
        {"single user, download program", false, false, true, true, false, 0, true, false, false},
        {"single user saved, download program", false, true, false, true, false, 1, true, false, false},
        {"single user, no download program", false, false, false, false, true, 1, false, false, true},
        {"second half", true, false, false, false, true, 2, true, false, false},
        {"setting off", true, false, false, false, false, 0, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaveSituation in;
        in.multiUser = c.multiUser;
        in.savedWager = c.saved;
        in.allGames = c.allGames;
        in.downloadProgramRuns = c.download;
        in.autoInactivate = c.autoInactivate;
        in.iPeriod = c.period;
        const SaveFlags flags = SaveCheckFlags(in);
        EXPECT_EQ(flags.verifyLines, c.verify);
        EXPECT_EQ(flags.ignoreInactive, c.ignoreInactive);
        EXPECT_EQ(flags.preventInProgressGames, c.prevent);
    }
}

TEST(SaveChecks, TheDownloadProgramMustLieInTheProgramFolderAndRun)
{
    const QString folder = QStringLiteral("/opt/corbalt");
    const struct
    {
        // The four cases cover each combination of the two conditions. Just the one with the file
        // in the folder and the process running gives true.
        bool inFolder, running, runs;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto &c : cases) {
        QStringList looked;
        const bool runs = DownloadProgramRuns(
            folder,
            [&](const QString &path) {
                // Each path asked for is recorded, so the check after the call can prove that
                // there was exactly one file lookup, for the program's full path. This holds also
                // when the process is not running.
                looked << path;
                return c.inFolder && path == QStringLiteral("/opt/corbalt/Tamborel.exe");
            },
            [&](const QString &name) { return c.running && name == QStringLiteral("Tamborel.exe"); });
        // The file is looked up by its path in the folder, but the running process by its bare
        // name, so the two callbacks compare against different strings.
        EXPECT_EQ(runs, c.runs) << c.inFolder << c.running;
        EXPECT_EQ(looked, QStringList{QStringLiteral("/opt/corbalt/Tamborel.exe")});
    }
    // Both lookups answer yes here, so the missing folder alone must make the result false.
    EXPECT_FALSE(DownloadProgramRuns(QString(), [](const QString &) { return true; }, [](const QString &) { return true; }));
}

} // namespace
