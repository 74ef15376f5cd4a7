/*
 * Turns the state of the wager screen into a save verdict and a set of check flags, and holds two
 * small helpers beside them. Rights, started games, files and processes are reached only through
 * callbacks, so the rules keep no state and run on plain values.
 */
#include "app/wagercommands/picks/SaveChecks.h"

#include "business/datacore/WriteGuard.h"
#include "common/CorbaltError.h"

#include <QDir>

namespace Corbalt::WagerCommands {

SaveFlags SaveCheckFlags(const SaveSituation &in)
{
    SaveFlags flags;
    if (in.multiUser) {
        // A changed saved wager keeps the lines it was taken at.
        if (!in.savedWager) {
            flags.verifyLines = true;
            flags.ignoreInactive = in.allGames;
        }
    } else if (in.downloadProgramRuns) {
        flags.verifyLines = true;
    }
    flags.preventInProgressGames = in.iPeriod <= 1 && !in.allGames && in.autoInactivate;
    return flags;
}

SaveRight SaveRightOf(const SaveSituation &in, const std::function<bool(const QString &)> &hasPermission,
                      const std::function<bool()> &startedGames)
{
    if (!in.savedWager)
        return hasPermission(WriteGuard::kAddWagersRight) ? SaveRight::Allowed : SaveRight::Denied;
    // Either right is enough here; Denied means the user holds neither.
    if (!hasPermission(WriteGuard::kModifyWagersRight + QLatin1Char('*') + WriteGuard::kModifyBeforeStartRight))
        return SaveRight::Denied;
    // The narrower right is held to the game start even beside the wider one.
    if (hasPermission(WriteGuard::kModifyBeforeStartRight) && in.iPeriod <= 1 && in.multiUser
        && !in.fullAccess && startedGames())
        return SaveRight::GameStarted;
    return SaveRight::Allowed;
}

bool DownloadProgramRuns(const QString &programFolder, const std::function<bool(const QString &path)> &fileExists,
                         const std::function<bool(const QString &exeName)> &processRunning)
{
    // QDir takes an empty path as the working directory, so a blank folder has to be turned away
    // first.
    if (programFolder.trimmed().isEmpty() || !fileExists || !processRunning)
        return false;
    return fileExists(QDir(programFolder).filePath(kDownloadProgram)) && processRunning(kDownloadProgram);
}

void Quietly(const std::function<void()> &step)
{
    // Only CorbaltError is swallowed; any other exception still reaches the caller.
    try {
        step();
    } catch (const CorbaltError &) {
    }
}

} // namespace Corbalt::WagerCommands
