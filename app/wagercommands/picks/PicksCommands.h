#pragma once

#include "app/screenkit/ScopedGuards.h"
#include "app/wagercommands/picks/PicksLinks.h"
#include "app/wagerboard/IPicksCommands.h"
#include "app/wagerboard/PicksCommandsStandIn.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace Corbalt::WagerBoard {
class frmPicks;
}

namespace Corbalt::WagerCommands {

class frmTeamSearch;

// The command half of the wager entry screen: the toolbar and its Copy menu, new and copied
// wagers, the Save command with the wager collection's save events, the review, finding a team
// on the board and the return from the lines screen. These are procedures of the screen: they
// read and set its controls and state directly. The commands not built yet (ordering an if-bet,
// the payout preview, the status prompt, undo, delete, printing, the lines screen, the save
// question of a changed wager) are the stand-in's.
class PicksCommands final : public WagerBoard::IPicksCommands
{
public:
    static constexpr qint32 kHighlight = 0xC0E0FF; // light orange, as blue-green-red

    PicksCommands(WagerBoard::frmPicks &form, PicksEnvironment environment);
    ~PicksCommands() override;

    // The search screen and the result window once they exist (not owned; null: none).
    void SetSearchLink(IWagerSearchLink *link);
    void SetResultWindow(IWagerResultWindow *window);
    // Shows a dialog modally and gives its result (exec when null; tests answer it).
    void SetRunDialog(std::function<int(QDialog &)> run) { m_runDialog = std::move(run); }
    // Tests make the display of a saved wager fail here, after the wager was written.
    std::function<void()> BeforeShowingSavedWager;

    // IPicksCommands
    void ValidateHeaderControls() override;
    void SaveWagerCommand() override;
    void NewWager(bool bCopyMain, const QString &sGameChoice) override;
    void CopyWager(bool bCopyAll) override;
    void UndoWagerChanges() override { m_standIn.UndoWagerChanges(); }
    void DeleteWager() override { m_standIn.DeleteWager(); }
    void PrintMenu() override { m_standIn.PrintMenu(); }
    void OpenLinesOdds() override { m_standIn.OpenLinesOdds(); }
    void LocateTeam(qint32 lScheduleID, qint32 lTeamID) override;
    void OrderPicks(bool &bOrdered) override { m_standIn.OrderPicks(bOrdered); }
    void ShowWagerStatus(const QString &sPrompt) override { m_standIn.ShowWagerStatus(sPrompt); }
    void LoadCustomBetChoices() override { m_standIn.LoadCustomBetChoices(); }
    void SetComputePayout() override { m_standIn.SetComputePayout(); }
    void CheckPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance) override
    {
        m_standIn.CheckPlayerCredit(creditLimit, wagerLimit, balance);
    }
    QString GetPlayerParlayVig(const QString &sBetType) override { return m_standIn.GetPlayerParlayVig(sBetType); }
    void PositionResultButton() override;
    void ResumePicks() override;
    void oWager_RecordChanged() override { m_standIn.oWager_RecordChanged(); }
    void tlbSearch_ButtonClick(const QString &key) override;
    void tlbSearch_ButtonMenuClick(const QString &key) override;
    void tlbSearch_ButtonDropDown() override;
    void cmdResult_Click() override;

    // The Find command: the wager search screen, this screen hidden while it is open.
    void OpenWagerSearch();
    // lReviewMode 1 only shows the wager; 0 asks for its confirmation before a save and sets
    // bConfirmed to the answer (left as it was when nothing could be reviewed).
    void ReviewWager(qint32 lReviewMode, bool &bConfirmed);

    // The wager collection's save events.
    void oWager_BeforeRecordSave(short &Cancel);
    void oWager_ConfirmWager(short &Cancel);
    void oWager_RecordSaveComplete();
    void oWager_RecordDeleteComplete();

    // The test wager NewWager queued, while one is waiting.
    bool TestWagerQueued() const { return m_testWagerQueued; }
    // Runs a queued test wager now (tests; the timer runs it otherwise).
    void RunTestWager();

private:
    bool multipleStraightSaved() const;
    bool hasPermission(const QString &functions) const;
    void accessDenied(const QString &extraText);
    void setTool(const char *key, bool enabled);
    void copyButton();
    void queueTestWager();
    void saveCompleteFirstPart(qint32 &lWagerID);
    void saveCompleteSecondPart(qint32 lWagerID);
    int runDialog(QDialog &dialog);

    WagerBoard::frmPicks &m_form;
    PicksEnvironment m_env;
    WagerBoard::PicksCommandsStandIn m_standIn;
    // The wager search the Find command opened, and this screen as the search reaches it.
    class SearchScreen;
    std::unique_ptr<SearchScreen> m_searchScreen;
    QString wagerPanelText() const;
    NoWagerSearch m_noSearch;
    NoResultWindow m_noResult;
    IWagerSearchLink *m_search;
    IWagerResultWindow *m_result;
    std::function<int(QDialog &)> m_runDialog;
    // The hourglass of a save, from its first event to the display of the saved wager.
    std::optional<ScreenKit::BusyCursor> m_busy;
    bool m_testWagerQueued = false;
    QString m_testAmount;
    // The team search of the last search: its team text names a team the review hands in.
    QString m_lastTeam;
};

} // namespace Corbalt::WagerCommands
