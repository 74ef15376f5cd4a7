#pragma once

#include "app/screenkit/BoardPaging.h"
#include "app/screenkit/Navigation.h"
#include "app/screenkit/PermissionCheck.h"
#include "app/wagerboard/IPicksView.h"
#include "app/wagerboard/LinePickEntry.h"
#include "app/wagerboard/PicksController.h"
#include "app/wagerboard/PicksState.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/datacore/CCorbalt.h"
#include "business/games/CLinesOdds.h"
#include "business/games/CSchedules.h"
#include "business/reference/CSeason.h"
#include "business/wagerbook/CWagers.h"
#include "common/CorbaltError.h"
#include "platform/recordset/Recordset.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCalendarWidget;
class QCheckBox;
class QColor;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace Corbalt::Controls {
class HyperlinkLabel;
class Lookup;
class WinScroll;
} // namespace Corbalt::Controls
namespace Corbalt::Platform {
class XBLinesPick;
class XBOddsPick;
class XBWagrex;
} // namespace Corbalt::Platform
namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::WagerCommands {
class PicksCommands;
}

namespace Corbalt {
class CPick;
class CPicks;
class CWager;
} // namespace Corbalt

namespace Corbalt::WagerBoard {

class PicksCommandsStandIn;
class frmPicks;
struct BookLines;

using ScreenKit::SelectByText;

// What the wager entry screen gets from the program that opens it.
struct PicksContext
{
    Platform::Connection connection;
    ScreenKit::PermissionCheck permissions;
    ScreenKit::Navigation *navigation = nullptr; // not owned; opens the screens this one calls
    // The product INI file (sections with their brackets), the user's tie to a player, the
    // operating-system user and the help topics.
    std::function<QString(const QString &section, const QString &key, const QString &defaultValue)> iniString;
    std::function<bool()> userMustMatchPlayer;
    std::function<QString()> userName;
    std::function<void(int contextID)> showHelp;
    bool *loading = nullptr; // the program's bLoading; not owned (a flag of the screen's own when null)
    // The access-denied message (extra text after the standard one).
    std::function<void(const QString &extraText)> showAccessDenied;
    // Shows a dialog modally and gives its result (exec when null; tests answer it).
    std::function<int(QDialog &dialog)> runDialog;
    // Makes the command half, which the screen then owns (the stand-in when null).
    std::function<std::unique_ptr<IPicksCommands>(frmPicks &screen)> makeCommands;
};

// "Picks & Wagers", the wager entry screen: the header (player, game choice, date, period, wager
// type, amounts), the lines board and the odds board in one place, each a page of pick rows with
// its column headers, messages and paging line, and the commands' toolbar and status bar. The
// window sees every key first. Its handlers live on the controller; its commands come from the
// command half, WagerCommands::PicksCommands in app/wagercommands/picks/ (a stand-in until one
// is given).
class frmPicks final : public QWidget, public IPicksView
{
    Q_OBJECT
    // The command half's procedures work on the screen's controls as its own do.
    friend class WagerCommands::PicksCommands;

public:
    static constexpr int kDesignWidth = 11400; // twips
    static constexpr int kDesignHeight = 8400;

    explicit frmPicks(PicksContext context, QWidget *parent = nullptr);
    ~frmPicks() override;

    // The command half; the stand-in until one is given (not owned).
    void SetCommands(IPicksCommands *commands);
    PicksController &Controller() { return m_controller; }
    PicksState &State() { return m_state; }

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_Click();

    void LoadPicksSettings();
    void ArrangeBoard();
    void SetColumnHeaders(int iMode);
    void ShowLoadingMessage();
    void ShowNoLinesMessage();
    void ShowNoScheduleMessage();
    void HideLoadingMessage();
    void HideNoLinesMessage();
    void HideNoScheduleMessage();
    void HideBoardMessages();
    void ResetBoardScroll();

    // The board a choice shows, with its column headers; the wheel follows the shown board.
    void ShowLinesBoard();
    void ShowOddsBoard();
    // The wager and payout boxes with their labels (hidden for multiple straight wagers).
    void ShowAmountControls(bool bShow);

    // The game choice (Index 0: a season or collective entry, 1: a date or week) and the period
    // choice: each reloads the board after the save question of a changed wager.
    void cboData_Click(int Index);
    void cboPeriod_Click();
    // Puts the current choice (season, period, date, wager type) back into the boxes without
    // running their handlers, and sets bChoiceRestored: the save question's failed save.
    void ShowGameDateCaption();
    // Fills the period list for lSeasonID and shows it for seasons with period wagering.
    void LoadPeriodList();
    // Before the wager under entry is replaced: lets the wager collection test it for changes,
    // which may ask whether to save it; callers then test bChoiceRestored. On closing, a test
    // that cannot answer is asked about as a change.
    void WagerHasEntries(bool closing = false);
    // Empties the board before a load: whole rows in the window, paging and scroll bar hidden,
    // the loading message (or none with bHideMessages), the wager taken off the rows.
    void LoadScheduleForDate(bool bHideMessages);
    // Puts the current wager on the page just loaded: creates or loads it the first time, sizes
    // the scrolled board and shows it.
    void LoadWagerOnLinesBoard();
    void LoadWagerOnOddsBoard();
    // The wager header. Each Validate handler writes its field of the current wager; RunValidate
    // runs the one of a header control by the control's name (false for no such handler).
    void luPlayer_LostFocus();
    void luPlayer_Validate();
    void ShowPlayerBalance();
    void txtOrigWagerAmt_Validate();
    void txtWager_Validate();
    void cboPeriod_Validate();
    void cboCustomBet_Click();
    void cboCustomBet_Validate();
    bool RunValidate(const QString &controlName);
    void txtWager_BeforeCalculate();
    void txtWager_AmountCalculated();
    // The payout box for an amount typed but not yet written into the wager.
    void PreviewPayoutFor(const QString &amount);
    // A label's text colour (the balance figures, the wager's result).
    static void PaintLabel(QLabel &label, const QColor &colour);
    // The payout area for the wager's kind and result, and its payout and total boxes.
    void SetPayoutLabels();
    void ShowTotalPayout();
    // The picks on the lines rows (bCopy: also into the current wager's picks of the same keys).
    void ShowWagerPicks(CPicks &oPicks, bool bCopy);
    // A row's changed lines into its pick, for this wager's player or for all players.
    void xbLinesPick_LinesUpdated(int Index, bool bAllPlayers);

    // The lines rows' pick entry: a click on one of the seven cells, a part's amount or order
    // number, dropping or buying the points of the spread or the total.
    void xbLinesPick_CellClick(int Index, LineCell cell);
    void xbLinesPick_WagerAmtValidate(int Index, Platform::PickPart part);
    void xbLinesPick_OrderChange(int Index, Platform::PickPart part);
    void xbLinesPick_ClearBuyPoints(int Index, Platform::PickPart part);
    void xbLinesPick_BuyPointsClick(int Index, Platform::PickPart part);
    // An odds row chosen or let go: the wager's one selection.
    void xbOddsPick_OddsClick(int Index);

    // The calendar under the date list, and a date clicked on it.
    void cmdGameDate_Click();
    void mvGameDate_DateClick(const QDate &date);
    QCalendarWidget *Calendar() const { return m_mvGameDate; }
    // The board filters: each reloads the current choice's games with the wager.
    void chkShow1HGames_Click();
    void chkTodaysGames_Click();
    void optDisplay_Click(int Index);

    // The close: the header validated (the close box, or bCloseRequested), then the save question
    // of a changed wager; Cancel 1 keeps the screen open when the save asked for there failed.
    // UnloadMode 0 is the window's close box. The unload lets go of the wager and the board and
    // closes the wager search; the opener's resume (the menu or the payouts screen) runs once
    // the window has gone.
    void Form_QueryUnload(int &Cancel, int UnloadMode);
    void Form_Unload();

    // Opens a saved wager on the screen (the wager search and payouts screens call it).
    void GetWager(qint32 lWagerID, qint32 iGamePeriod);

    // The program's bLoading (or the screen's own): while set, the choice handlers do nothing.
    bool &Loading() { return m_context.loading ? *m_context.loading : m_ownLoading; }

    // The pages of the boards: the current page's rows from oLinesOdds (lines or odds), the
    // paging line and its links, and the scroll bar and wheel over the shown board.
    void LoadLinesPage();
    void LoadOddsPage();
    bool StartPage(qint32 count);
    // The page's last position for iCount loaded lines; writes the current board's paging tags
    // and caption.
    qint32 SetPageLinks(qint32 iCount);
    void ShowPageLinks(bool bHideAll);
    void hlPrev_Click(int index);
    void hlNext_Click(int index);
    void vsrScroll_Change();
    void vsrScroll_Scroll();
    // One wheel step over the board: negative (towards the user) moves down a row.
    void MWheel1_Rotate(int rotation);
    void fraLines_Click();
    void fraOdds_Click();
    // The paging controls of board i as the tags hold them.
    enum PageControl { PagePrev, PagePrevOff, PageNext, PageNextOff, PageCaption, PageControls };
    bool PageLinkTag(int i, PageControl control) const { return m_pageTags[i][control]; }
    QWidget *PageLinkWidget(int i, PageControl control) const;
    int LinesRowCount() const { return int(m_linesRows.size()); }
    int OddsRowCount() const { return int(m_oddsRows.size()); }
    CLinesOdds &oLinesOdds() { return *m_oLinesOdds; }
    Controls::WinScroll &ScrollBar() { return *m_vsrScroll; }

    // The board's geometry in twips, as the procedures above leave it (element 0 lines, 1 odds).
    int PicOutterHeight(int i) const { return m_outerHeight[i]; }
    int PicOutterWidth(int i) const { return m_outerWidth[i]; }
    int PicInnerHeight(int i) const { return m_innerHeight[i]; }
    int PicInnerWidth(int i) const { return m_innerWidth[i]; }
    int PicInnerTop(int i) const { return m_innerTop[i]; }
    int FrameHeight(int i) const { return m_frameHeight[i]; }
    int FrameWidth(int i) const { return m_frameWidth[i]; }
    int FrameTop() const;
    int ScrollLeft() const { return m_scrollLeft; }
    // Where the last message shown on board i stands (left, top, width, height).
    QRect MessageTwips(int i) const { return m_messageTwips[i]; }

    // The board's rows: element 1 of each array exists from the start.
    Platform::XBLinesPick *LinesPick(int index) const;
    Platform::XBOddsPick *OddsPick(int index) const;

    // IPicksView
    bool ToolbarButtonEnabled(const QString &key) const override;
    bool ToolbarButtonVisible(const QString &key) const override;
    void HideCalendar() override;
    void CloseScreen() override;
    void ShowHelp(int contextID) override;
    void SetStatusText(const QString &panel, const QString &text) override;
    void SetComputePayoutText(const QString &text) override;
    qint32 WagerNumber() const override;
    void ShowTestMode(const QString &sTestPlayer) override;

    // The business objects of the screen.
    CWagers &oWager() { return *m_oWager; }
    CManager &oManager() { return *m_oManager; }

protected:
    // The payouts screen marks the screen it opens with the property "bCalledFromPayouts".
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildHeader(QWidget *header);
    void buildBoards();
    QGroupBox *buildBoard(int i);
    void watchKeys();
    QToolButton *addTool(const QString &key, const QString &caption, const QString &icon, const QString &tip);
    void placeTwips(QWidget *widget, int left, int top, int width, int height) const;
    void applyBoardGeometry(int i);
    void placeScrollBar();
    void showMessage(QLabel *const (&message)[2], bool disableFindTeam);
    void loadWagerOnBoard(int board);
    // The page from iFirstGame on board index, with the wager placed on it again.
    void showPage(int index);
    // The lines of the chosen date (or week) and period into oLinesOdds.
    void readBoardLines(qint16 iDaysToShow);
    // With the book's player vigs on, a player chosen after the board was read: the board is read
    // again with his vigs, its rows show them and the wager's chosen parts take them.
    void takePlayersLines();
    CWager *currentWager() const;
    bool setWagerField(const QString &name, const QVariant &value);
    void placeAmounts(bool owed);
    bool mayModifyLines() const;
    CPick &currentPick(qint32 pickID);
    // The lines collection's line of the row's game; none when the board does not hold it.
    CLineOdd *bookLineOf(const Platform::XBLinesPick &row, int *position = nullptr) const;
    // True when the book stored the row's lines; on a refusal the clerk is told why.
    bool saveBookLine(const Platform::XBLinesPick &row, CLineOdd &line, const BookLines &book);
    void showOddsPicks();
    void focusBoard();
    void choiceFailed(const CorbaltError &e, bool periodTitle);
    qint16 checkValue(const QCheckBox *box) const;
    Platform::XBLinesPick *newLinesRow(int index);
    Platform::XBOddsPick *newOddsRow(int index);
    void placeInner(int i);
    Platform::XBLinesPick *pickRow(int Index, bool skipWhileLoading);
    // The frame of the lines rows' handlers: the row's pick handed to `write`, a fault shown.
    void writeRowPick(int Index, bool skipWhileLoading,
                      const std::function<void(Platform::XBLinesPick &, CPick &)> &write);
    // A check box filter: asks before `askWhen` takes away games, sets the box back on No.
    void checkBoxFilter(QCheckBox *box, qint16 askWhen, bool reportFailure);
    void showFailure(const CorbaltError &e);
    bool multipleStraight() const;
    bool resetPicksAgreed();
    void reloadFilteredBoard();
    void wagerNotFound(qint32 lWagerID);
    qint32 CountFirstHalfPicks(qint32 lWagerID);

    PicksContext m_context;
    PicksState m_state;
    std::unique_ptr<PicksCommandsStandIn> m_standIn;
    PicksController m_controller;

    std::unique_ptr<CWagers> m_oWager;
    std::unique_ptr<CPlayer> m_oPlayer;
    std::unique_ptr<CLinesOdds> m_oLinesOdds;
    std::unique_ptr<CSeason> m_oSeason;
    std::unique_ptr<CSchedules> m_oSchedules;
    std::unique_ptr<CManager> m_oManager;
    std::unique_ptr<CCorbalt> m_lookups;
    std::unique_ptr<IPicksCommands> m_commands; // made by the context; gone before the objects above
    Platform::Recordset m_rstOverUnder;
    QString m_standardVig; // the manager's vig, for a row's part without one

    // Widgets, owned by the window.
    QToolBar *m_tlbSearch;
    QHash<QString, QToolButton *> m_tools;
    QHash<QString, QAction *> m_toolActions;
    ScreenKit::KeyedStatusBar *m_stbStatus;
    Controls::Lookup *m_luPlayer;
    Controls::HyperlinkLabel *m_hlPlayer;
    QComboBox *m_cboData[2];
    QLabel *m_lblGameDate;
    QPushButton *m_cmdGameDate;
    QCalendarWidget *m_mvGameDate;
    QComboBox *m_cboPeriod;
    QComboBox *m_cboCustomBet;
    Platform::XBWagrex *m_txtWager;
    QLineEdit *m_txtOrigWagerAmt;
    QLineEdit *m_txtComputePayout;
    QLineEdit *m_txtPayout;
    QLineEdit *m_txtTotalPaid;
    QHBoxLayout *m_amountsRow;
    QWidget *m_payoutBoxes;
    QLabel *m_lblPayout;
    QLabel *m_lblEqual;
    QLabel *m_lblWagerDollar;
    QLabel *m_lblPayoutDollar;
    QLabel *m_lblResult;
    QLabel *m_lblBalance;
    QLabel *m_lblWagerLimt;
    QLabel *m_lblAvailCredit;
    QLabel *m_panWagerID;
    QPushButton *m_cmdResult;
    QRadioButton *m_optDisplay[2];
    QCheckBox *m_chkAutoCopy;
    QCheckBox *m_chkShow1HGames;
    QCheckBox *m_chkTodaysGames;
    QFrame *m_linSeperator;
    QFrame *m_Line1[2];
    QWidget *m_boardHost;
    QGroupBox *m_fra[2];
    QLabel *m_lblMoneyHeader;
    QLabel *m_lblLinesHeader;
    QLabel *m_lblOUHeader;
    QLabel *m_Text41;
    QLabel *m_Text42;
    QLabel *m_lblOddsHeader;
    QLabel *m_lblOddsTeamsHeader;
    QLabel *m_lblOddsGameDateHeader;
    QFrame *m_picOutter[2];
    QWidget *m_picInner[2];
    QLabel *m_lblLoadingLines[2];
    QLabel *m_lblNoLines[2];
    QLabel *m_lblNoSchedule[2];
    Controls::HyperlinkLabel *m_hlPrev[2];
    Controls::HyperlinkLabel *m_hlNext[2];
    QLabel *m_lblPrev[2];
    QLabel *m_lblNext[2];
    QLabel *m_lblPage[2];
    QWidget *m_scrollHost;
    Controls::WinScroll *m_vsrScroll;
    QList<Platform::XBLinesPick *> m_linesRows; // element 0 is row 1
    QList<Platform::XBOddsPick *> m_oddsRows;

    // Twips of the board's controls, which the layout procedures read back.
    int m_outerLeft = 120;
    int m_outerTop = 600;
    int m_outerHeight[2] = {0, 0};
    int m_outerWidth[2] = {10670, 5030};
    int m_innerHeight[2] = {0, 0};
    int m_innerWidth[2] = {10670, 5030};
    int m_innerTop[2] = {0, 0};
    int m_frameHeight[2] = {0, 0};
    int m_frameWidth[2] = {11095, 5460};
    int m_moneyHeaderWidth = 1185;
    int m_scrollLeft = 10830;
    int m_scrollWidth = 235;
    int m_linksTop[2] = {0, 0};
    QRect m_messageTwips[2];
    bool m_pageTags[2][PageControls] = {};
    bool m_ownLoading = false;
    qint32 m_boardPlayer = 0;     // the player whose vigs oLinesOdds holds (0: the book's)
    qint16 m_boardDaysToShow = 0; // and the days it was read for
    bool m_activatedByShowing = false; // the showing did the activation's set-up
    bool m_unloaded = false;
};

} // namespace Corbalt::WagerBoard
