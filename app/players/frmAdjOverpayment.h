#pragma once

#include "business/datacore/WriteGuard.h"
#include "common/Currency.h"
#include "platform/recordset/Connection.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace Corbalt::Controls {
class DatePicker;
class HyperlinkLabel;
} // namespace Corbalt::Controls
namespace Corbalt::ScreenKit {
class Navigation;
}

namespace Corbalt::Players {

// What the debit/credit dialog takes from the program.
struct AdjOverpaymentContext
{
    Platform::Connection connection;
    ScreenKit::Navigation *navigation = nullptr; // the payment history screen; not owned
    std::function<void(int contextID)> showHelp;
};

// "Adjust Debits/Credits": one player's debit/credit (OverPayment, greater than 0 owed to the
// manager) reset or adjusted; a non-zero adjustment also goes into his payment log with its own
// date, time and comment. Modal; the payouts screen opens it through Open.
class frmAdjOverpayment final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1840;
    static constexpr int kDesignWidth = 6900; // twips
    static constexpr int kDesignHeight = 5200;
    static constexpr int kCommentLength = 1000;

    explicit frmAdjOverpayment(AdjOverpaymentContext context, QWidget *parent = nullptr);
    ~frmAdjOverpayment() override;

    qint32 lPlayerID = 0;
    // The opener's steps, from the player's stored debit/credit (greater than 0 owed to the
    // manager): the amount unsigned as plain number text and Owed To by its sign. It is also what
    // Save expects to find stored; the save stands on shownMark, the restore mark of the read that
    // showed it.
    void Open(qint32 playerID, Currency storedOverPayment, const WriteGuard::Mark &shownMark);

    // The amounts rewritten as numbers and the focus in Adjustment; each time the dialog becomes
    // active.
    void Form_Activate();
    void cmdButton_Click(int Index); // 0 Save, 1 Cancel
    void cmdPaymentHistory_Click();
    void hlHelp_Click();

    QLineEdit *txtOrig() const { return m_txtOrig; }
    QLineEdit *txtAdjustment() const { return m_txtAdjustment; }
    QLineEdit *txtOverpayment() const { return m_txtOverpayment; }
    QComboBox *cboOwedTo() const { return m_cboOwedTo; }
    Controls::DatePicker *dtpPaymentDate() const { return m_dtpPaymentDate; }
    QTimeEdit *dtpPaymentTime() const { return m_dtpPaymentTime; }
    QPlainTextEdit *txtComment() const { return m_txtComment; }
    QPushButton *cmdButton(int index) const { return m_cmdButton[index]; }
    QLabel *lblMessage2() const { return m_lblMessage2; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void FormatAmounts();
    void FormatBox(QLineEdit *box);
    void AmountChanged();
    void AdjustmentChanged();

    AdjOverpaymentContext m_context;
    Currency m_openedWith; // signed, as stored when the dialog opened
    WriteGuard::Mark m_readMark;

    QLineEdit *m_txtOrig = nullptr;
    QLineEdit *m_txtAdjustment = nullptr;
    QLineEdit *m_txtOverpayment = nullptr;
    QComboBox *m_cboOwedTo = nullptr;
    Controls::DatePicker *m_dtpPaymentDate = nullptr;
    QTimeEdit *m_dtpPaymentTime = nullptr;
    QPlainTextEdit *m_txtComment = nullptr;
    QPushButton *m_cmdButton[2] = {};
    QToolButton *m_cmdPaymentHistory = nullptr;
    Controls::HyperlinkLabel *m_hlHelp = nullptr;
    QLabel *m_lblMessage = nullptr;
    QLabel *m_lblMessage2 = nullptr;
};

} // namespace Corbalt::Players
