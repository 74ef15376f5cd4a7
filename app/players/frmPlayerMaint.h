#pragma once

#include "app/screenkit/Navigation.h"
#include "app/screenkit/PermissionCheck.h"
#include "app/screenkit/RecordScreen.h"
#include "business/accounts/CManager.h"
#include "business/accounts/CPlayer.h"
#include "platform/recordset/Connection.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Corbalt::Players {

// One player, added or edited: contact data, the Active flag, limits, his own vigs (when the
// manager keeps player vigs), notes, and his initial balance: what he and the book owe each other
// before his first wager. A player with wagers shows his balance due instead. The player list
// opens it modally for a new player (AddPlayer) or a stored one (GetPlayer) and hears of every
// save and delete.
class frmPlayerMaint final : public ScreenKit::RecordScreen
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1690;
    enum Text { Alias = 0, FirstName, LastName, Email, Phone, Fax, Overpayment, CreditLimit, WagerLimit, Notes = 10 };
    enum Combo { StraightVig = 0, ParlayVig, ReverseVig };
    enum Balance { PaidInFull = 1, PlayerOwesManager = 2, ManagerOwesPlayer = 3 };
    // Money and number boxes: a whole text Currency reads without loss.
    static constexpr int kAmountLength = 15;

    explicit frmPlayerMaint(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmPlayerMaint() override;

    // A new player, the focus in the alias box.
    void AddPlayer();
    // The stored player.
    void GetPlayer(qint32 lPlayerID);

    // The list reloads on the player after a save, and reloads after a delete.
    void SetOnPlayerSaved(std::function<void(qint32 playerID)> saved) { m_onPlayerSaved = std::move(saved); }
    void SetOnPlayerDeleted(std::function<void()> deleted) { m_onPlayerDeleted = std::move(deleted); }
    // Rows were deleted (the book is packed at exit).
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }
    void SetPermissions(ScreenKit::PermissionCheck permissions) { m_permissions = std::move(permissions); }
    // The payment history screen; "View Payment History" stays disabled until it is registered.
    void SetNavigation(ScreenKit::Navigation *navigation);

    void LoadControls() override;
    void txtData_Validate(int index) override;
    void cboData_Validate(int index) override;

    // The frames as the manager row calls for: the balance frame's state, the vigs frame.
    void ArrangeFrames();
    // The balance frame for the current player: his initial balance, or his balance due when he
    // has wagers.
    void LoadInitialBalance();
    void GetPlayerBalance();
    // The user chose a balance option.
    void optBalance_Click(int index);
    void DeletePlayer();
    void DeletePlayerWagers();
    void cmdPaymentHistory_Click();

    qint32 PlayerID() const { return m_lPlayerID; }
    bool InitialBalanceAllowed() const { return m_bInitialBalanceAllowed; }
    CPlayer &Player() { return *m_player; }
    QRadioButton *optBalance(int index) const { return m_optBalance.value(index); }
    QGroupBox *fraBalance() const { return m_fraBalance; }
    QGroupBox *fraVigs() const { return m_fraVigs; }
    QLabel *lblBalance() const { return m_lblBalance; }
    QLabel *lblNote() const { return m_lblNote; }
    QLabel *lblBalanceMsg() const { return m_lblBalanceMsg; }
    QLabel *lblDollar() const { return m_lblDollar; }
    QPlainTextEdit *txtNotes() const { return m_txtNotes; }
    QPushButton *cmdPaymentHistory() const { return m_cmdPaymentHistory; }
    QMenu *DeleteMenu() const { return m_deleteMenu; }

protected:
    Platform::Recordset &Row() override { return m_player->rstData(); }
    bool SaveRecord() override;
    void UndoChanges() override;
    void NewRecord() override { AddPlayer(); }
    void DeleteRecord() override { DeletePlayer(); }
    int HelpContext() const override { return kHelpContext; }
    bool RecordChanged() const override;
    bool CanClose() override;
    bool ScreenKey(QObject *watched, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void ShowStatus();
    void setSavedButtons(bool saved);
    void commitNotes();
    void placeAmount(int option);
    int chosenBalance() const;
    bool managerSaved() const;
    bool refusedAmountKey(const QLineEdit *box, QChar typed) const;
    bool refusedVigKey(int index, QChar typed);
    // The amount box's text as money: empty gives nullopt; a text that is no amount is raised.
    std::optional<Currency> amountOf(const QString &text) const;
    // Writes the value into the control's column; a refused value is shown.
    void writeValue(const QWidget *control, const std::function<QVariant()> &value);

    std::unique_ptr<CPlayer> m_player;
    std::unique_ptr<CManager> m_manager;
    Platform::Connection m_connection;
    qint32 m_lPlayerID = 0;
    bool m_bInitialBalanceAllowed = false;
    bool m_bPlayerVigs = false;
    bool m_bLoadingControls = false;
    bool m_vigListsFilled = false;
    bool m_switchingManager = false;
    std::function<void(qint32)> m_onPlayerSaved;
    std::function<void()> m_onPlayerDeleted;
    std::function<void()> m_onRecordsDeleted;
    ScreenKit::PermissionCheck m_permissions;
    ScreenKit::Navigation *m_navigation = nullptr;

    QGroupBox *m_fraBalance = nullptr;
    QGridLayout *m_balanceLayout = nullptr;
    QGroupBox *m_fraVigs = nullptr;
    QHash<int, QRadioButton *> m_optBalance;
    QLabel *m_lblDollar = nullptr;
    QLabel *m_lblBalanceMsg = nullptr;
    QLabel *m_lblBalance = nullptr;
    QLabel *m_lblNote = nullptr;
    QPlainTextEdit *m_txtNotes = nullptr;
    QPushButton *m_cmdPaymentHistory = nullptr;
    QMenu *m_deleteMenu = nullptr;
};

} // namespace Corbalt::Players
