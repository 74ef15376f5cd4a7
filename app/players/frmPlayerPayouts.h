#pragma once

#include "app/players/PayoutsLinks.h"
#include "app/screenkit/Navigation.h"
#include "app/screenkit/PermissionCheck.h"
#include "app/search/frmWagerInfo.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "business/wagerbook/CWagers.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimeEdit;

namespace Corbalt {
class CAnchor;
class CQZV;
} // namespace Corbalt
namespace Corbalt::Controls {
class DatePicker;
class HyperlinkLabel;
} // namespace Corbalt::Controls
namespace Corbalt::Platform {
class DataGrid;
}
namespace Corbalt::Reports {
class ReportPresenter;
class SaveFileDialog;
} // namespace Corbalt::Reports
namespace Corbalt::ScreenKit {
class KeyedStatusBar;
}

namespace Corbalt::Players {

// What the payouts screen takes from the program.
struct PayoutsContext
{
    Platform::Connection connection;
    std::shared_ptr<CQZV> qzv; // the maker's database, for the report list; none: the two names alone
    ScreenKit::PermissionCheck permissions; // none: every right
    ScreenKit::Navigation *navigation = nullptr; // not owned; the payment history screen
    bool multiUser = false;
    bool fullAccess = false;
    // The access-denied message with its extra text.
    std::function<void(const QString &extraText)> showAccessDenied;
    // Whether this login may handle the player's wagers (the earlier player -99: none). A failed
    // look-up answers false.
    std::function<bool(qint32 playerID, qint32 origPlayerID)> userMatchesPlayer;
    std::function<QString()> userName;
    std::function<void(int contextID)> showHelp;
    std::function<void()> onRecordsDeleted;
    std::function<void(qint32 playerID, const QString &alias)> showPlayerInformation;
    PayoutsWagerEntry wagerEntry; // empty: New and Edit stay disabled
    // The debit/credit dialog, modal, for the player and his stored debit/credit; empty until
    // that dialog is built (its commands disabled).
    // With the restore mark of the read that showed the debit/credit: the adjustment stands on it.
    std::function<void(qint32 playerID, Currency overPayment, const WriteGuard::Mark &shownMark)> adjustDebitCredit;
    // The wager's result window, modal; empty until it is built (a double-click opens nothing).
    std::function<void(qint32 wagerID)> showWagerResult;
    // Where a report or the wager mail file is saved, and how a report's output is shown; null:
    // the program's own (tests answer them).
    Reports::SaveFileDialog *reportDialog = nullptr; // not owned
    Reports::ReportPresenter *reportPresenter = nullptr; // not owned
};

// Which way the selected player's balance goes: the panels and the payment commands read it.
enum class BalanceDirection { None, ToPlayer, ToManager };

// "Payout Maintenance": a player's graded wagers with what is still owed each way, his balance
// and profit, his notes and the ticket of the chosen wager; the door to the wager screens, the
// debit/credit adjustment, the payment history and the reports. The display mode (debit/credit
// or profit) is fixed when it loads, by the manager's AllowOverPayments.
class frmPlayerPayouts final : public QWidget, public PayoutsRefresh, public Search::WagerResultCaller
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1730;
    static constexpr int kDesignWidth = 12300; // twips
    static constexpr int kDesignHeight = 8700;

    explicit frmPlayerPayouts(PayoutsContext context, QWidget *parent = nullptr);
    ~frmPlayerPayouts() override;

    void Form_Load();

    // The caller whose screen Exit goes back to.
    bool bCalledFromMain = false;
    bool bCalledFromScores = false;
    // Shows the scores screen again when Exit returns there.
    void SetOnReturnToScores(std::function<void()> onReturn) { m_onReturnToScores = std::move(onReturn); }

    CWagers &oWager() { return *m_oWager; }
    void SetColumnWidths();
    void GetPlayerBalance();
    void GetWagerProfitLossInfo(int unused = 0);
    void ResumePayouts();

    // PayoutsRefresh
    bool HasWagerRows() const override;
    void RefreshAfterGrading() override;
    void CloseForScores() override;
    // Search::WagerResultCaller: a payment on a wager of the grid reads it as grading does.
    void RefreshAfterPayment() override { RefreshAfterGrading(); }

    void optPlayers_Click(int Index);
    void optWagers_Click(int Index);
    void lstPlayers_Click();
    void grdSearch_RowColChange();
    void grdSearch_HeadClick(int column);
    void grdSearch_FilterChange();
    void grdSearch_DblClick();
    void cmdSaveNotes_Click();
    void txtAvailableCredit_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void lblOverPayment2_Click();
    void cmdAdjustDebitCredit_Click() { lblOverPayment2_Click(); }
    void cmdPaymentHistory_Click();
    void cmdHelp_Click();
    void cmdExit_Click();
    void SetStatusPrompt(const QString &sPrompt);
    void ShowInitialBalanceHint();
    void SetPaymentDateDefaults();

    // Payment entry and paid in full (frmPlayerPayoutsPayment.cpp). The payment is read from the
    // whole text of the amount box when it is saved, and every write goes through the ledger.
    void txtAmtPaid_Change();
    bool txtAmtPaid_KeyPress(QChar typed); // false: the key is refused
    void txtAmtPaid_LostFocus();
    void chkPaidInFull_Click();
    void cmdSave_Click();
    void cmdPaidInFull_Click(int Index);
    void cmdPaidInFull_MouseMove(int Index);
    void HideHelp();

    // The selected player (0 when none) and his list text.
    qint32 SelectedPlayerID() const;
    QString SelectedAlias() const;
    bool AllowOverPayments() const { return m_bAllowOverPayments; }
    BalanceDirection Direction() const { return m_direction; }
    Currency OverPayment() const { return m_dOverPayment; }
    // The report controls by the text of their ReportID, in the order of cboReport.
    const KeyedCollection<QString> &ReportObjects() const { return m_colReportObjects; }
    // Reports and the wager mail (frmPlayerPayoutsReports.cpp).
    void cboReport_Click();
    void cboReportOptions_DropDown();
    void cmdRunReport_Click();
    void cmdEmail_Click();
    bool IsControlLoaded(const QString &sName) const;
    QString GetExportFileName(const QString &sFileName, const QString &sExt);
    // The "Wager ID" of the grid's rows in grid order: all of them, or the selected ones and the
    // current one.
    QStringList WagerIDList(bool highlightedOnly) const;

    // The text of a status bar panel.
    QString PanelText(const QString &key) const;
    bool PanelVisible(const QString &key) const;

    Platform::DataGrid *grdSearch() const { return m_grdSearch; }
    QListWidget *lstPlayers() const { return m_lstPlayers; }
    QRadioButton *optPlayers(int index) const { return m_optPlayers[index]; }
    QRadioButton *optWagers(int index) const { return m_optWagers[index]; }
    QPushButton *cmdPaidInFull(int index) const { return m_cmdPaidInFull[index]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildPlayers(QWidget *parent);
    QWidget *buildWagers(QWidget *parent);
    QWidget *buildTicket(QWidget *parent);
    QWidget *buildProfit(QWidget *parent);
    QWidget *buildPayables(QWidget *parent);
    QWidget *buildReports(QWidget *parent);
    void ApplyDisplayMode();
    void ClearPlayerInfo();
    void ResetPaymentEntry(const QString &sAmountOwed);
    void LoadPlayerNotes();
    void LoadReportList();
    QComboBox *newReportOptionsBox(QWidget *parent);
    void watchHelpPlacement();
    void placeHelp();
    void showHelp(const QString &text);
    void SizeBalanceDueColumn();
    void AnchorControls();
    void ReturnToScores();
    void ReturnToMain();
    void Form_Unload();
    void bindGrid();
    bool allowed(const QString &functions) const;
    void accessDenied(const QString &extraText = QString()) const;
    qint32 currentWagerID() const;
    QString currentText(const QString &field) const;
    void moveToWager(qint32 wagerID);
    void setSaveDefault(bool isDefault);
    void updateCommands();
    void showError(const CorbaltError &e) const;
    void wirePaymentEntry();
    bool paymentEntryEvent(QObject *watched, QEvent *event);
    PaymentLedger::Input loadShownLedger(qint32 playerID);

    PayoutsContext m_context;
    std::unique_ptr<CWagers> m_oWager;
    std::unique_ptr<CPlayer> m_oPlayer;
    std::unique_ptr<CManager> m_oManager;
    std::unique_ptr<CAnchor> m_oAnchor;
    QSize m_leastSize; // what the layout has needed in the states shown so far
    KeyedCollection<QString> m_colReportObjects;
    bool m_bAllowOverPayments = false;
    QString m_sPayoutMessage;
    Currency m_dOverPayment;
    BalanceDirection m_direction = BalanceDirection::None;
    qint32 m_lCurrentWagerID = 0;
    bool m_bSavingPayment = false;
    bool m_bReloading = false; // input is ignored while the player's rows are read again
    // The book's profit line is read on opening and again after a change to the book (a payment, a
    // grading refresh, a reload), not for every player chosen.
    bool m_bookProfitRead = false;
    bool m_unloaded = false;
    std::function<void()> m_onReturnToScores;

    QGroupBox *m_fraPlayers = nullptr;
    QRadioButton *m_optPlayers[2] = {};
    QListWidget *m_lstPlayers = nullptr;
    QLineEdit *m_lblNoPlayers = nullptr;
    QLabel *m_lblPlayerNotes = nullptr;
    QPlainTextEdit *m_txtPlayerNotes = nullptr;
    QPushButton *m_cmdSaveNotes = nullptr;

    QGroupBox *m_fraWagers = nullptr;
    QRadioButton *m_optWagers[2] = {};
    Platform::DataGrid *m_grdSearch = nullptr;
    QPushButton *m_cmdNew = nullptr;
    QPushButton *m_cmdEdit = nullptr;
    QPushButton *m_cmdDelete = nullptr;
    QPushButton *m_cmdEmail = nullptr;
    QPushButton *m_cmdPaidInFull[3] = {};
    QLabel *m_lblAvailableCredit = nullptr;
    Controls::HyperlinkLabel *m_txtAvailableCredit = nullptr;

    QGroupBox *m_fraWagerTicket = nullptr;
    QTextEdit *m_txtMessage = nullptr;

    QGroupBox *m_fraProfit = nullptr;
    QLabel *m_lblPlayerBalance = nullptr;
    QLineEdit *m_txtPlayerBalance = nullptr;
    QLabel *m_lblPlayerProfit = nullptr;
    QLineEdit *m_txtPlayerProfit = nullptr;
    QLabel *m_lblOAPlayerProfit = nullptr;
    QLineEdit *m_txtOAPlayerProfit = nullptr;
    QLabel *m_lblMessage = nullptr;
    Controls::HyperlinkLabel *m_lblOverPayment2 = nullptr;

    QGroupBox *m_fraPayables = nullptr;
    QLabel *m_lblAmtOwed = nullptr;
    QLineEdit *m_txtAmtOwed = nullptr;
    QLabel *m_lblAmtPaid = nullptr;
    QLineEdit *m_txtAmtPaid = nullptr;
    QLabel *m_lblBalance = nullptr;
    QLineEdit *m_txtBalance = nullptr;
    QCheckBox *m_chkPaidInFull = nullptr;
    QComboBox *m_cboPaymentTo = nullptr;
    Controls::DatePicker *m_dtpPaymentDate = nullptr;
    QTimeEdit *m_dtpPaymentTime = nullptr;
    QLineEdit *m_txtComment = nullptr;
    Controls::HyperlinkLabel *m_lblOverpayment = nullptr;
    QPushButton *m_cmdAdjustDebitCredit = nullptr;
    QPushButton *m_cmdPaymentHistory = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QPushButton *m_cmdExit = nullptr;
    QPushButton *m_cmdHelp = nullptr;

    QGroupBox *m_fraReports = nullptr;
    QComboBox *m_cboReport = nullptr;
    QComboBox *m_cboReportOptions = nullptr;
    QComboBox *m_cboReportOutput = nullptr;
    QPushButton *m_cmdRunReport = nullptr;

    ScreenKit::KeyedStatusBar *m_stbStatus = nullptr;
    QLabel *m_lblHelp = nullptr;
    QFrame *m_shpHelp = nullptr;
};

} // namespace Corbalt::Players
