#pragma once

#include "app/screenkit/ScopedGuards.h"
#include "app/wagercommands/picks/PicksLinks.h"
#include "app/wagercommands/picks/PicksPrint.h"
#include "app/wagercommands/picks/SaveChecks.h"
#include "app/wagerboard/IPicksCommands.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace Corbalt {
class CWagers;
}
namespace Corbalt::ScreenKit {
class frmMessage;
}
namespace Corbalt::Printing {
class CPrint;
}
namespace Corbalt::Lines {
class frmLinesOdds;
}
namespace Corbalt::WagerBoard {
class frmPicks;
}

namespace Corbalt::WagerCommands {

class frmTeamSearch;

// The command half of the wager entry screen: the toolbar and its Copy menu, new and copied
// wagers, the Save command with the wager collection's save events, the review, finding a team
// on the board, the return from the lines screen, the invalid-wager report and the save question
// of a changed wager, undo, delete, the lines screen, the multiple straight wagers with their
// checks, and the printouts (the blank pick sheet, the selected picks and the wager result). These
// are procedures of the screen: they read and set its controls and state directly; with them the
// payout box, the teaser choices, the player link, the status bar and the screen's close.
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
    // Shows the shared message window once it is set up (ShowMessage when null; tests read it).
    std::function<void(ScreenKit::frmMessage &)> ShowMessageWindow;
    // Tests make the save of the n-th straight wager of a batch (from 1) fail here.
    std::function<void(int choice)> BeforeSavingChoice;
    // The printer dialog: where a printout goes, nothing when it was cancelled (the platform's
    // dialog over a QPrinter when null; tests hand a recording printer or a PDF file).
    std::function<std::optional<PicksPrinter>()> ChoosePrinter;

    // IPicksCommands
    void ValidateHeaderControls() override;
    void SaveWagerCommand() override;
    void NewWager(bool bCopyMain, const QString &sGameChoice) override;
    void CopyWager(bool bCopyAll) override;
    void UndoWagerChanges() override;
    void DeleteWager() override;
    void PrintMenu() override;
    void OpenLinesOdds() override;
    void LocateTeam(qint32 lScheduleID, qint32 lTeamID) override;
    // bOrdered: the user accepted an order with OK; the picks in memory then carry it.
    void OrderPicks(bool &bOrdered) override;
    // The prompt, the saved wager's date, a pending result and today's date in the status bar; a
    // won, lost or no-action result beside the board.
    void ShowWagerStatus(const QString &sPrompt) override;
    // The wager's type on a board of today's games: the teasers of the board's football and
    // basketball games offered with the other custom bets.
    void LoadCustomBetChoices() override;
    // The payout box of the wager on screen: hidden, empty, "N/A", "UNKNOWN" or the payout.
    void SetComputePayout() override;
    // All three 0 when they cannot be read (the balance labels show no limit then).
    void CheckPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance) override;
    // The chosen player's own parlay vig for a bet type naming a parlay; empty otherwise, without
    // a player, or when it cannot be read.
    QString GetPlayerParlayVig(const QString &sBetType) override;
    void PositionResultButton() override;
    void ResumePicks() override;
    void oWager_RecordChanged() override;
    void tlbSearch_ButtonClick(const QString &key) override;
    void tlbSearch_ButtonMenuClick(const QString &key) override;
    void tlbSearch_ButtonDropDown() override;
    void cmdResult_Click() override;
    // The player's information window; a message when no player is chosen.
    void hlPlayer_Click() override;
    void UnloadWagerSearch() override;

    // True when the chosen spreads and totals mix football and basketball games; sSport gets
    // "Football" or "Basketball" (football when both), empty for neither.
    bool GetPicksSport(QString &sSport);
    // The trimmed key of the custom bet of that description for that sport, empty when none.
    QString GetCustomBetIDForSport(const QString &sSport, const QString &sCustomBetDesc);
    // Tests make the payout fail here, while the wager holds its sport's teaser.
    std::function<void()> WhilePricing;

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
    void oWager_RecordInvalid();
    // A wager with a pick on a game that is over: the clerk is asked, No the default; No stops
    // the save.
    void oWager_GamesFinished(const QStringList &games, short &Cancel);
    // The question itself, for one wager or the batch of straight wagers: true to save anyway.
    bool SaveOnFinishedGames(const QStringList &games, bool severalWagers);

    // The checks of one picked choice of the multiple straight wagers. Each fails closed: a read
    // that fails answers true with the failure's text in sMessage, so the choice is not saved.
    bool CheckLineChanged(bool bIgnoreInactive, qint32 lScheduleID, qint32 lPickedID, const QString &sVigAmt,
                          const QString &sPickType, const QString &sLine, qint16 iMoneyLineTie, QString &sMessage);
    bool IsGameStarted(qint32 lScheduleID, QString &sMessage);
    // The player's limits as CheckPlayerCredit reads them; false with sError when they could not
    // be read (all three then 0).
    bool ReadPlayerCredit(Currency &creditLimit, Currency &wagerLimit, Currency &balance, QString &sError);
    // The board of multiple straight wagers: the checks with their one report, and the save of
    // one straight wager per picked choice.
    bool ValidateMultipleStraightWagers();
    bool SaveMultipleStraightWagers();
    // A new collection holding one new wager for the screen's player, bet type and period, on
    // the game lScheduleID only when it is given.
    void NewWagerCollection(std::unique_ptr<CWagers> &oWagers, std::optional<qint32> lScheduleID = std::nullopt);
    // The choices the last batches of this board saved, by pick: what the combine offer counts
    // and the combined wager carries.
    qint32 SavedChoiceCount() const;

    // The printouts the print menu offers, and the headings they repeat on every page.
    void PrintPickSheet();
    void PrintSelectedPicks();
    void PrintWagerResult();
    void oPrint_NewPageGenerated();
    // The print object of the last printout, kept until the next one (null before the first).
    Printing::CPrint *oPrint() const { return m_oPrint.get(); }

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
    // The state the save's rights and check flags are decided from.
    SaveSituation saveSituation(bool lookForDownloadProgram) const;
    void showMessageWindow(ScreenKit::frmMessage &window);
    QString productName() const;
    bool userMatchesPlayer(qint32 current, qint32 original) const;
    // The board's season, date or week and period onto the lines screen.
    void carryBoardChoices(Lines::frmLinesOdds &lines);
    // A printout under the printer dialog, the busy pointer and the status prompt: `print` fills
    // the new print object, which is then sent; a failure drops what was begun and says so.
    void runPrintout(const std::function<void(Printing::CPrint &)> &print);
    PrintedBoard printedBoard(bool withPicks);

    WagerBoard::frmPicks &m_form;
    PicksEnvironment m_env;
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
    // The saved choices of the board, by PickID: each field of a saved kind with its value.
    QHash<QString, QHash<QString, QVariant>> m_savedChoices;
    // The last printout's printer and print object; the object goes first, as it prints on it.
    std::shared_ptr<void> m_printJob;
    std::unique_ptr<Printing::CPrint> m_oPrint;
};

} // namespace Corbalt::WagerCommands
