#pragma once

#include "app/screenkit/RecordScreen.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "common/Currency.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace Corbalt::Controls {
class HyperlinkLabel;
}

namespace Corbalt::Shell {

class Application;

// The manager settings screen: the book manager's row (name and contact, the single-user
// password, currency unit and bank roll, the vig rules, the game order and the game, wager and
// payment options) and this computer's difference to Eastern time, which lives in the time-zone
// INI file rather than in the book.
class frmManager final : public ScreenKit::RecordScreen
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 80;

    // connection: the program's one connection; multiUser shows the users frame in place of the
    // password frame.
    frmManager(const Platform::Connection &connection, const QString &productName, bool multiUser,
               QWidget *parent = nullptr);
    ~frmManager() override;

    // The window for the running program, modeless, deleted when it closes.
    static frmManager *Show(Application &application);

    // Reads the manager's row and fills the window. A failed read is shown and leaves the
    // window empty and unable to save.
    void GetManager();

    // What the adjustment asks: the prompt and the title; the typed text, nullopt for Cancel.
    using AmountInput = std::function<std::optional<QString>(const QString &prompt, const QString &title)>;
    void SetAmountInput(AmountInput input) { m_input = std::move(input); }
    // The users and roles list ("Setup" in multi-user mode): the button is enabled once it is set.
    void SetOnSetupUsers(std::function<void()> open);

    // A bank-roll adjustment text: nullopt unless it holds only digits, ".", "," and "-"; then its
    // leading number with the commas removed ("12-3" is 12, "" is 0). Past the range of money it
    // throws CorbaltError 6 "Overflow".
    static std::optional<Currency> AdjustmentAmount(const QString &text);
    // The balance as the screen shows it: "1,000.00".
    static QString BalanceText(Currency balance);

    // The events of the window's controls.
    void cmdAdjustFunds_Click();
    void hlHelp_Click();
    // Opens the installation's shared settings, modal.
    void hlAdvancedSettings_Click();
    void cmdUsers_Click();
    void chkData_Click(int index) override;
    void LoadControls() override;

    void txtData_Validate(int index) override;
    void cboData_Validate(int index) override;

    CManager &Manager() { return *m_manager; }
    qint32 ManagerID() const { return m_managerID; }
    QComboBox *TimeZoneList() const { return m_cboTimeZoneDiff; }
    QLabel *PasswordNote() const { return m_lblPasswordSet; }

protected:
    Platform::Recordset &Row() override { return m_manager->rstData(); }
    bool SaveRecord() override;
    void UndoChanges() override;
    int HelpContext() const override { return kHelpContext; }
    bool RecordChanged() const override { return m_manager->DataChanged(); }
    bool CanClose() override;
    void AfterCloseQuestion(bool closing) override;
    void WriteFailed(const CorbaltError &e) override;
    bool ScreenKey(QObject *watched, QKeyEvent *event) override;
    void TextFocus(int index, bool in, Qt::FocusReason reason) override;

private:
    void buildWindow(const QString &productName);
    void SetPasswordControls();
    void UpdateStatus();
    void ShowBalance();
    void LoadTimeZoneDiff();
    // False when the file could not be written (reported).
    bool SaveTimeZoneDiff();
    bool overpaymentsAllowed() const;
    // The box is off and the stored row has it on: this save turns debits/credits off.
    bool turnedOffOverpayments() const;
    Currency balance() const;

    std::unique_ptr<CManager> m_manager;
    std::unique_ptr<CPlayer> m_player;
    bool m_multiUser;
    qint32 m_managerID = 0;
    AmountInput m_input;
    std::function<void()> m_onSetupUsers;
    QString m_productName;
    QString m_storedTimeZone;
    int m_loadedTimeZone = -1;

    QGroupBox *m_fraSecurity = nullptr;
    QGroupBox *m_fraSecurityMulti = nullptr;
    QLabel *m_lblPasswordSet = nullptr;
    QPushButton *m_cmdAdjustFunds = nullptr;
    QPushButton *m_cmdUsers = nullptr;
    Controls::HyperlinkLabel *m_hlAdvancedSettings = nullptr;
    Controls::HyperlinkLabel *m_hlHelp = nullptr;
    QComboBox *m_cboTimeZoneDiff = nullptr;
};

} // namespace Corbalt::Shell
