#pragma once

#include "common/Currency.h"

#include <QString>

namespace Corbalt::WagerBoard {

// The command half of the wager entry screen (saving, commands, printing, dialogs) as the board
// half calls it. The screen is built with a stand-in (PicksCommandsStandIn) until those commands
// exist; tests hand in a recorder.
class IPicksCommands
{
public:
    virtual ~IPicksCommands() = default;

    // Runs the Validate handlers of the header boxes, so a pending entry takes effect.
    virtual void ValidateHeaderControls() = 0;
    virtual void SaveWagerCommand() = 0;
    // bCopy: a copy of the current wager; sGameChoice: the choice to select (empty: today's games).
    virtual void NewWager(bool bCopy, const QString &sGameChoice) = 0;
    // bCopyAll: the header and every pick of the wager; false: the board's picks combined into one
    // new wager after multiple straight wagers were saved.
    virtual void CopyWager(bool bCopyAll) = 0;
    virtual void UndoWagerChanges() = 0;
    virtual void DeleteWager() = 0;
    virtual void PrintMenu() = 0;
    virtual void OpenLinesOdds() = 0;
    // Both 0: asks for a team and shows it on the board.
    virtual void LocateTeam(qint32 lScheduleID, qint32 lTeamID) = 0;
    virtual void OrderPicks(bool &bOrdered) = 0;
    // A non-blank prompt goes into the status bar; empty restores the standard prompt.
    virtual void ShowWagerStatus(const QString &sPrompt) = 0;
    virtual void LoadCustomBetChoices() = 0;
    virtual void SetComputePayout() = 0;
    // The chosen player's credit limit, wager limit and balance (pending wagers included; 0 unless
    // the credit limit is above 0), each 0 without a player. Money stays exact.
    virtual void CheckPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance) = 0;
    virtual QString GetPlayerParlayVig(const QString &sBetType) = 0;
    virtual void PositionResultButton() = 0;
    virtual void ResumePicks() = 0;
    // The wager collection's RecordChanged handler: while bCheckEntries is set, asks whether to
    // save the changed wager. No clears bChoiceRestored and bCheckEntries; Yes saves, and a save
    // that fails puts the wager's own choice back (frmPicks::ShowGameDateCaption).
    virtual void oWager_RecordChanged() = 0;

    // The toolbar: a button by its key ("New", "Copy", ...), an entry of the Copy button's menu
    // ("CopyMain", "CopyAll"), and the menu about to open.
    virtual void tlbSearch_ButtonClick(const QString &key) = 0;
    virtual void tlbSearch_ButtonMenuClick(const QString &key) = 0;
    virtual void tlbSearch_ButtonDropDown() = 0;
    // The result button of a saved wager.
    virtual void cmdResult_Click() = 0;
    // The link beside the player: the chosen player's account.
    virtual void hlPlayer_Click() = 0;
    // Closes the wager search window the screen opened, as the screen unloads.
    virtual void UnloadWagerSearch() {}
};

} // namespace Corbalt::WagerBoard
