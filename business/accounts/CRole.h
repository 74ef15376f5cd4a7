#pragma once

#include "business/accounts/CAccountObject.h"

namespace Corbalt {

class ListBox;

// Roles: named sets of the application functions (the rights the program tests by name) that
// the manager grants to users.
class CRole : public CAccountObject
{
    Q_OBJECT
public:
    explicit CRole(QObject *parent = nullptr);

    Platform::Recordset &rstAppFunctions() { return m_rstAppFunctions; }
    void SetrstAppFunctions(const Platform::Recordset &rst) { m_rstAppFunctions = rst; }
    Platform::Recordset &rstSelectedAppFunctions() { return m_rstSelectedAppFunctions; }
    void SetrstSelectedAppFunctions(const Platform::Recordset &rst) { m_rstSelectedAppFunctions = rst; }

    // 0: every role, active or not, by name; a key: that role, -1 a new one.
    bool GetRoles(qint32 lRoleID = 0, ListBox *vBox = nullptr);
    // Every application function in its order.
    bool GetAppFunctions(ListBox *vBox = nullptr);
    // The functions granted to a stored role; false (nothing opened) for a new one.
    bool GetSelectedAppFunctions(qint32 lRoleID);
    // Writes the role with exactly these grants (an empty list: none), all or nothing.
    bool Save(const QList<qint32> &AppFunctions);
    // The role with its grants and every user of it, all or nothing.
    bool Delete(qint32 lRoleID);

protected:
    // Active is neither required nor checked, so the change test's list serves the validation.
    QString SkipList() const override { return QStringLiteral("*RoleID*"); }
    void ValidateColumn(const Platform::Field &column) override;
    QString DuplicateMessage() const override { return QStringLiteral("Role already exists"); }

private:
    bool RoleExists(qint32 lRoleID, const QString &sRole);
    void SaveRoleAppFunctions(qint32 lRoleID, const QList<qint32> &AppFunctions);

    Platform::Recordset m_rstAppFunctions;
    Platform::Recordset m_rstSelectedAppFunctions;
};

} // namespace Corbalt
