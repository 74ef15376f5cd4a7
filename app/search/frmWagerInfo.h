#pragma once

#include "app/screenkit/PermissionCheck.h"
#include "business/wagerbook/CWagers.h"
#include "common/Currency.h"
#include "platform/recordset/Connection.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTextEdit;
class QTimeEdit;
class QToolButton;

namespace Corbalt::Controls {
class DatePicker;
}
namespace Corbalt::Printing {
class PrintSurface;
}
namespace Corbalt::ScreenKit {
class Navigation;
}

namespace Corbalt::Search {

// A screen with a wager grid that opens the result window ("frmFindPicks", "frmPlayerPayouts"):
// after a payment it reads its rows again, stays on the wager it was on and lays the grid out
// again (the search also totals again). Nothing happens while its grid is empty.
class WagerResultCaller
{
public:
    virtual ~WagerResultCaller() = default;
    virtual void RefreshAfterPayment() = 0;
};

// What the result window takes from the program.
struct WagerResultContext
{
    Platform::Connection connection;
    ScreenKit::PermissionCheck permissions;                          // none: every right
    std::function<void(const QString &extraText)> showAccessDenied; // the access-denied message
    ScreenKit::Navigation *navigation = nullptr;                     // the payment history; not owned
    WagerResultCaller *caller = nullptr;                             // refreshed after a payment; not owned
    QWidget *parent = nullptr;                                       // the window over which it opens
    // The print dialog: true when a printer was chosen (QPrintDialog when null).
    std::function<bool(QPrinter &printer)> choosePrinter;
    // Runs the modal window (exec when null; tests drive it instead).
    std::function<void(QDialog &window)> runDialog;
};

// One amount line of the printout and the mail: the caption in 25 characters, then "$" and the
// amount right-aligned in ten characters, or wider when the amount needs it.
QString AmountLine(const QString &caption, const QString &amount);

// "Wager Result: ...": one wager's ticket in the colour of its result, the amounts owed, paid
// and still due on it, and the payment on it (Save Payment). Opened modally, always through
// modPicks::DisplayWagerResult.
class frmWagerInfo final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 7800; // twips
    static constexpr int kHeightWithOption = 7560;
    static constexpr int kHeightWithoutOption = 7060;

    explicit frmWagerInfo(WagerResultContext context, QWidget *parent = nullptr);
    ~frmWagerInfo() override;

    // Set by DisplayWagerResult before the window shows.
    qint32 WagerID = 0;
    qint32 PlayerID = 0;
    QString WagerResult;
    QString AmountOwed;
    QString PlayerEmail;
    QString EmailSubject;
    QString EmailBody;
    QString CallingForm;
    bool ShowDontShowOption = false;
    // The standard ticket text.
    void SetTicket(const QString &text);

    // Offers Email when there is a subject (without the greeting when there is no address), then
    // runs the window modally; returns when it has closed.
    void ShowMessage();
    // The layout by result, from the stored paid amount; run when the window first becomes active
    // and when the payment history opened from it closes. Running it again changes nothing.
    void Form_Activate();

    void cmdSwitchView_Click();
    void cmdPrint_Click();
    void cmdEmail_Click();
    void cmdPaymentHistory_Click();
    void chkDontShow_Click();
    void txtAmtPaid_Change();
    void txtAmtPaid_LostFocus();
    void chkPaidInFull_Click();
    void cmdSave_Click();

    // The mail link of the ticket shown, with the amount lines.
    QString EmailLink() const;
    // The three amount lines (none for the customer tickets' books).
    QStringList AmountLines() const;
    // Prints the ticket shown as Print does, on any surface.
    void PrintOn(Printing::PrintSurface &surface);
    bool CustomTicketShown() const { return m_bCustomShown; }
    QString BookCode() const { return m_sBookCode; }

    QTextEdit *txtMessage() const { return m_txtMessage; }
    QLabel *lblAmtOwed() const { return m_lblAmtOwed; }
    QLabel *lblAmtPaid() const { return m_lblAmtPaid; }
    QLabel *lblBalance() const { return m_lblBalance; }
    QLineEdit *txtAmtOwed() const { return m_txtAmtOwed; }
    QLineEdit *txtAmtPaid() const { return m_txtAmtPaid; }
    QLineEdit *txtBalance() const { return m_txtBalance; }
    QCheckBox *chkPaidInFull() const { return m_chkPaidInFull; }
    Controls::DatePicker *dtpPaymentDate() const { return m_dtpPaymentDate; }
    QTimeEdit *dtpPaymentTime() const { return m_dtpPaymentTime; }
    QPushButton *cmdSave() const { return m_cmdSave; }
    QToolButton *cmdSwitchView() const { return m_cmdSwitchView; }
    QToolButton *cmdEmail() const { return m_cmdEmail; }
    QCheckBox *chkDontShow() const { return m_chkDontShow; }
    QPushButton *cmdExit() const { return m_cmdExit; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void LoadAmountPaid();
    void SetPaymentDateState();
    void ShowTicket(const QString &text);
    bool PaymentResult() const;
    // Who a payment on the wager goes to, by its result.
    PaymentLedger::Direction PaymentDirection() const;
    Currency OwedAmount() const;
    Currency PaidAmount() const;

    WagerResultContext m_context;
    QString m_sBookCode;
    QString m_sBookName;
    QString m_sStandardTicket;
    QString m_sCustomTicket;
    bool m_bCustomShown = false;
    bool m_bActivatePending = true; // the first activation lays the window out
    Currency m_loadedPaid;
    // The wager's result and amounts as read at the last activation; none when the read failed.
    std::optional<CWagers::PaymentBasis> m_paymentBasis;

    QTextEdit *m_txtMessage = nullptr;
    QLabel *m_lblAmtOwed = nullptr;
    QLabel *m_lblAmtPaid = nullptr;
    QLabel *m_lblBalance = nullptr;
    QLineEdit *m_txtAmtOwed = nullptr;
    QLineEdit *m_txtAmtPaid = nullptr;
    QLineEdit *m_txtBalance = nullptr;
    QCheckBox *m_chkPaidInFull = nullptr;
    Controls::DatePicker *m_dtpPaymentDate = nullptr;
    QTimeEdit *m_dtpPaymentTime = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QToolButton *m_cmdPaymentHistory = nullptr;
    QToolButton *m_cmdSwitchView = nullptr;
    QToolButton *m_cmdPrint = nullptr;
    QToolButton *m_cmdEmail = nullptr;
    QCheckBox *m_chkDontShow = nullptr;
    QPushButton *m_cmdExit = nullptr;
};

} // namespace Corbalt::Search
