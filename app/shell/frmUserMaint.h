#pragma once

#include "app/screenkit/RecordScreen.h"
#include "business/accounts/CRole.h"
#include "business/accounts/CUser.h"

#include <functional>
#include <memory>

class QLabel;

namespace Corbalt::Shell {

// One user of multi-user mode: login name, full name, role, the active switch, the password
// asked at start-up and, for the book that needs it, whether the login name must be a player's
// alias. The users and roles list opens it for a new user (AddUser) or a stored one (GetUser)
// and hears of every save and delete.
class frmUserMaint final : public ScreenKit::RecordScreen
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1850;
    // The book code under which the alias box shows.
    static constexpr const char *kAliasBookCode = "KT";

    explicit frmUserMaint(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmUserMaint() override;

    // A new, empty user.
    void AddUser();
    // The stored user of this login name, active or not.
    void GetUser(const QString &sUserID);

    // The list reloads and moves to this user after a save, and reloads after a delete (empty).
    void SetOnUsersChanged(std::function<void(const QString &userID)> changed) { m_onUsersChanged = std::move(changed); }
    // A user was deleted (the book is packed at exit).
    void SetOnRecordsDeleted(std::function<void()> deleted) { m_onRecordsDeleted = std::move(deleted); }

    QString CurrentUserID() const { return m_currentUserID; }
    CUser &User() { return *m_user; }
    QLabel *PasswordNote() const { return m_lblPasswordSet; }
    QLabel *LoginHint() const { return m_lblMessage; }

    void chkData_Click(int index) override;
    void txtData_Validate(int index) override;
    void LoadControls() override;

protected:
    Platform::Recordset &Row() override { return m_user->rstData(); }
    bool SaveRecord() override;
    void UndoChanges() override;
    void NewRecord() override { AddUser(); }
    void DeleteRecord() override;
    int HelpContext() const override { return kHelpContext; }
    bool RecordChanged() const override { return m_user->DataChanged(); }
    void TextFocus(int index, bool in, Qt::FocusReason reason) override;

private:
    void SetPasswordControls();
    void UpdateStatus();
    void setSavedButtons(bool saved);

    std::unique_ptr<CUser> m_user;
    std::unique_ptr<CRole> m_role;
    QString m_currentUserID;
    QString m_bookCode;
    std::function<void(const QString &)> m_onUsersChanged;
    std::function<void()> m_onRecordsDeleted;
    QLabel *m_lblMessage = nullptr;
    QLabel *m_lblPasswordSet = nullptr;
};

} // namespace Corbalt::Shell
