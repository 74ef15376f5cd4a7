#pragma once

#include "app/screenkit/RecordScreen.h"
#include "business/accounts/CRole.h"

#include <QHash>

#include <functional>
#include <memory>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace Corbalt::Shell {

// One role: its name, description and active switch, and the application functions it grants,
// moved between the available and the selected list (>, <, >>, <<, or a double click). The
// grants are written with the role, exactly as the selected list holds them. The users and
// roles list opens it for a new role (AddRole) or a stored one (GetRole) and hears of every save
// and delete.
class frmRoleMaint final : public ScreenKit::RecordScreen
{
    Q_OBJECT

public:
    static constexpr int kHelpContext = 1850;

    explicit frmRoleMaint(const Platform::Connection &connection, QWidget *parent = nullptr);
    ~frmRoleMaint() override;

    void AddRole();
    void GetRole(qint32 lRoleID);

    // The list reloads its roles and moves to this one after a save.
    void SetOnRoleSaved(std::function<void(qint32 roleID)> saved) { m_onRoleSaved = std::move(saved); }
    // The role and its users are gone: the list reloads both grids, the book is packed at exit.
    void SetOnRoleDeleted(std::function<void()> deleted) { m_onRoleDeleted = std::move(deleted); }

    qint32 RoleID() const { return m_roleID; }
    CRole &Role() { return *m_role; }
    QListWidget *lstAvailable() const { return m_lstAvailable; }
    QListWidget *lstSelected() const { return m_lstSelected; }
    QPlainTextEdit *FunctionDescription() const { return m_txtFunctionDesc; }
    QPlainTextEdit *txtDescription() const { return m_txtDescription; }
    QPushButton *MoveButton(const QString &caption) const; // ">", "<", ">>", "<<"

    void LoadControls() override;
    void cmdSelect_Click();
    void cmdDeselect_Click();
    void cmdSelectAll_Click();
    void cmdDeselectAll_Click();
    // The identifiers of the selected functions, in list order.
    QList<qint32> GetSelectedFunctionIDs() const;

protected:
    Platform::Recordset &Row() override { return m_role->rstData(); }
    bool SaveRecord() override;
    void UndoChanges() override;
    void NewRecord() override { AddRole(); }
    void DeleteRecord() override;
    int HelpContext() const override { return kHelpContext; }
    bool RecordChanged() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReadFunctions();
    void ShowRoleFunctions();
    void move(QListWidget *from, QListWidget *to);
    void moveAll(QListWidget *from, QListWidget *to);
    void ShowFunctionDescription(QListWidget *list);
    void ShowStatusPrompt();
    void setSavedButtons(bool saved);
    void DescriptionChanged();

    std::unique_ptr<CRole> m_role;
    qint32 m_roleID = 0;
    bool m_loading = false;
    bool m_functionsMoved = false;
    bool m_deleted = false;
    QPlainTextEdit *m_txtDescription = nullptr;
    int m_descriptionLength = 0; // the column's size; 0 unknown
    QHash<qint32, QString> m_descriptions; // function -> its description, read once
    std::function<void(qint32)> m_onRoleSaved;
    std::function<void()> m_onRoleDeleted;
    QListWidget *m_lstAvailable = nullptr;
    QListWidget *m_lstSelected = nullptr;
    QPlainTextEdit *m_txtFunctionDesc = nullptr;
    QHash<QString, QPushButton *> m_moveButtons;
};

} // namespace Corbalt::Shell
