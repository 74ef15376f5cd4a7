#pragma once

#include <QString>

#include <functional>

// What the Save command of the wager entry screen decides before the wager collection saves: may
// the user save this wager, and which checks the collection runs on it.
namespace Corbalt::WagerCommands {

struct SaveSituation
{
    bool savedWager = false;          // the wager on the screen was saved before
    qint32 iPeriod = 0;               // 0 full game, 1 first half, 2 and more later periods
    bool multiUser = false;
    bool fullAccess = false;
    bool allGames = false;            // "All Games" rather than "Active Games"
    bool downloadProgramRuns = false; // the download program lies in the program folder and runs
    bool autoInactivate = false;      // the setting "AutoInactivateInProgressGames"
};

struct SaveFlags
{
    bool verifyLines = false;            // picks compared with the current lines
    bool ignoreInactive = false;         // a game taken off the board is not held against a pick
    bool preventInProgressGames = false; // a started game makes the wager invalid
};

SaveFlags SaveCheckFlags(const SaveSituation &in);

// One step of the screen's tidying after a save: a step that raises does not stop the others,
// as the wager is written already.
void Quietly(const std::function<void()> &step);

enum class SaveRight { Allowed, Denied, GameStarted };

// hasPermission: the user holds one of the functions joined by "*" (always in single-user mode
// and with full access). startedGames is asked only where the game-start rule applies: a saved
// wager of the full game or first half, a user holding "Modify Wagers Before Game Start", in
// multi-user mode without full access.
SaveRight SaveRightOf(const SaveSituation &in, const std::function<bool(const QString &)> &hasPermission,
                      const std::function<bool()> &startedGames);

// The download program's executable name, and whether it lies in the folder and runs.
inline const QString kDownloadProgram = QStringLiteral("Tamborel.exe");
bool DownloadProgramRuns(const QString &programFolder, const std::function<bool(const QString &path)> &fileExists,
                         const std::function<bool(const QString &exeName)> &processRunning);

} // namespace Corbalt::WagerCommands
