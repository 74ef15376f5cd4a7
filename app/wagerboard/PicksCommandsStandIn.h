#pragma once

#include "app/wagerboard/IPicksCommands.h"

namespace Corbalt::WagerBoard {

class IPicksView;
struct PicksState;

// The command half until it is built: the least the board half relies on. The status prompt
// shows, the payout preview is empty, the save question of a changed wager is answered No, and
// every command but Help and Exit does nothing.
class PicksCommandsStandIn final : public IPicksCommands
{
public:
    PicksCommandsStandIn(IPicksView &view, PicksState &state) : m_view(view), m_state(state) {}

    void ValidateHeaderControls() override {}
    void SaveWagerCommand() override {}
    void NewWager(bool, const QString &) override {}
    void CopyWager(bool) override {}
    void UndoWagerChanges() override {}
    void DeleteWager() override {}
    void PrintMenu() override {}
    void OpenLinesOdds() override {}
    void LocateTeam(qint32, qint32) override {}
    void OrderPicks(bool &bOrdered) override { bOrdered = false; }
    void ShowWagerStatus(const QString &sPrompt) override;
    void LoadCustomBetChoices() override {}
    void SetComputePayout() override;
    void CheckPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance) override;
    QString GetPlayerParlayVig(const QString &) override { return QString(); }
    void PositionResultButton() override {}
    void ResumePicks() override {}
    void oWager_RecordChanged() override;
    // Help and Exit work; the other buttons do nothing.
    void tlbSearch_ButtonClick(const QString &key) override;
    void tlbSearch_ButtonMenuClick(const QString &) override {}
    void tlbSearch_ButtonDropDown() override {}
    void cmdResult_Click() override {}
    void hlPlayer_Click() override {}

private:
    IPicksView &m_view; // not owned: the screen
    PicksState &m_state;
};

} // namespace Corbalt::WagerBoard
