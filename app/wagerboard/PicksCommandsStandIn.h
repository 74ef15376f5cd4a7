#pragma once

#include "app/wagerboard/IPicksCommands.h"

namespace Corbalt::WagerBoard {

class IPicksView;

// The command half until it is built: the least the board half relies on. The status prompt
// shows, the payout preview is empty, and every command does nothing.
class PicksCommandsStandIn final : public IPicksCommands
{
public:
    explicit PicksCommandsStandIn(IPicksView &view) : m_view(view) {}

    void ValidateHeaderControls() override {}
    void SaveWagerCommand() override {}
    void NewWager(bool, const QString &) override {}
    void CopyWager() override {}
    void WagerHeaderToFields() override {}
    void DeleteWager() override {}
    void PrintMenu() override {}
    void OpenLinesOdds() override {}
    void LocateTeam(qint32, qint32) override {}
    void OrderPicks(bool &bOrdered) override { bOrdered = false; }
    void ShowWagerStatus(const QString &sPrompt) override;
    void LoadCustomBetChoices() override {}
    void SetComputePayout() override;
    void CheckPlayerCredit(double &dCreditLimit, double &dWagerLimit, double &dBalance) override;
    QString GetPlayerParlayVig(const QString &) override { return QString(); }
    void PositionResultButton() override {}
    void ResumePicks() override {}

private:
    IPicksView &m_view; // not owned: the screen
};

} // namespace Corbalt::WagerBoard
