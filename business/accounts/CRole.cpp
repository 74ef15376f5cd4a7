/*
 * Reads, saves and deletes roles together with the application functions granted to them. GetRoles
 * loads rstData and, for stored roles, takes the read mark; Save then writes the current row and
 * replaces the role's grants as one change. Delete works from a key alone and needs no loaded row.
 * The full function list and the grants of one role sit in two further recordsets, each renewed by
 * its own read.
 */
#include "business/accounts/CRole.h"

#include "business/datacore/ListBox.h"
#include "business/datacore/modCorbalt.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

#include <QSet>

namespace Corbalt {

namespace {

// Active comes out here as the word Yes or No, and any value but 1, null included, reads No. The
// one-role query below keeps the stored value, which is what an edited row has to write back.
const QString kRoleList = QStringLiteral(
    "SELECT R.RoleID, CASE R.Active WHEN 1 THEN 'Yes' ELSE 'No' END AS \"Active\", R.Role, R.Description "
    "FROM Role R ORDER BY R.Role NULLS FIRST, R.RoleID");

const QString kOneRole =
    QStringLiteral("SELECT R.RoleID, R.Role, R.Description, R.Active FROM Role R WHERE R.RoleID = ?");

} // namespace

CRole::CRole(QObject *parent)
    : CAccountObject(QStringLiteral("Role"), parent)
{
}

bool CRole::GetRoles(qint32 lRoleID, ListBox *vBox)
{
    try {
        if (lRoleID == -1) {
            // Uses the same query as a stored role, so the new row has the same columns. No read
            // mark is taken on this path.
            OpenNewRow(kOneRole, QVariantList{lRoleID});
        } else {
            // The role's screen saves and deletes the role it read, the list screen the roles it
            // lists: both stand on this read.
            TakeReadMark();
            if (lRoleID != 0)
                OpenRows(lRoleID, kOneRole, QVariantList{lRoleID}, false);
            else
                OpenRows(0, kRoleList, {}, false);
        }
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Roles"));
    }
    // The name is the third column in the list query and the second in the one-role query, so its
    // position has to be looked up each time.
    FillBox(vBox, rstData(), ColumnIndex(QStringLiteral("Role")), 0);
    return true;
}

bool CRole::GetAppFunctions(ListBox *vBox)
{
    try {
        modCorbalt::NewRecordset(m_rstAppFunctions, ActiveConnection());
        m_rstAppFunctions.Open(QStringLiteral("SELECT A.AppFunctionID, A.AppFunction, A.Description FROM AppFunction A "
                                              "ORDER BY A.SortOrder NULLS FIRST, A.AppFunctionID"),
                               ActiveConnection());
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        m_rstAppFunctions = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get App Functions"));
    }
    // Column 1 is the function's name and column 0 its key, so the order of the SELECT above must
    // not change without this line.
    FillBox(vBox, m_rstAppFunctions, 1, 0);
    return true;
}

bool CRole::GetSelectedAppFunctions(qint32 lRoleID)
{
    try {
        // Renewed before the key is tested, so a new role does not go on showing the grants of the
        // role read before it.
        modCorbalt::NewRecordset(m_rstSelectedAppFunctions, ActiveConnection());
        // A new role has no grants to show.
        if (lRoleID <= 0)
            return false;
        m_rstSelectedAppFunctions.Open(
            QStringLiteral("SELECT R.RoleID, R.Role, AF.AppFunctionID, AF.AppFunction, AF.Description "
                           "FROM RoleAppFunction RAF INNER JOIN Role R ON R.RoleID = RAF.RoleID "
                           "INNER JOIN AppFunction AF ON AF.AppFunctionID = RAF.AppFunctionID "
                           "WHERE R.RoleID = ? ORDER BY AF.SortOrder NULLS FIRST, AF.AppFunctionID"),
            ActiveConnection(), QVariantList{lRoleID});
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        m_rstSelectedAppFunctions = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Selected App Functions"));
    }
    return true;
}

bool CRole::Save(const QList<qint32> &AppFunctions)
{
    // The role and its grants are one change: a grant that cannot be written takes the role's
    // write back with it.
    return SaveCurrentRow(
        QStringLiteral("Save Role"),
        [this, &AppFunctions] {
            // Roles are the manager's: a role screen opened before his right was taken saves nothing.
            WriteGuard::RequireRight(ActiveConnection(), QStringLiteral("Save Role"), WriteGuard::kFullMaintenanceRight);
            // The row is written before its grants because they need its RoleID, which for a new
            // role is read from the row only after the update.
            rstData().Update();
            SaveRoleAppFunctions(rstData().Value(QStringLiteral("RoleID")).toInt(), AppFunctions);
        },
        true);
}

// Removes the users and the grants before the role, so no row in those two tables still refers to
// the role when it goes. The users' own rows are deleted, not just their link to the role. "user"
// is quoted because it is a reserved word in SQL.
bool CRole::Delete(qint32 lRoleID)
{
    const QVariantList key{lRoleID};
    ExecuteInTransaction({{QStringLiteral("DELETE FROM \"user\" WHERE RoleID = ?"), key},
                          {QStringLiteral("DELETE FROM RoleAppFunction WHERE RoleID = ?"), key},
                          {QStringLiteral("DELETE FROM Role WHERE RoleID = ?"), key}},
                         QStringLiteral("Delete Role"), WriteGuard::kFullMaintenanceRight);
    Q_EMIT RecordDeleteComplete();
    return true;
}

// Looks at the Role column alone and reports a name that another role already has. An empty name
// brings no message from here.
void CRole::ValidateColumn(const Platform::Field &column)
{
    if (column.Name() != QLatin1String("Role"))
        return;
    if (RoleExists(rstData().Value(QStringLiteral("RoleID")).toInt(), Variant::Text(column.Value())))
        AddError(QStringLiteral("Role already exists"));
}

// Compares names without case or outer blanks, so "Clerk" and " clerk " clash. The role's own key
// is left out of the search, or saving a role under its present name would collide with itself.
bool CRole::RoleExists(qint32 lRoleID, const QString &sRole)
{
    if (sRole.trimmed().isEmpty())
        return false;
    try {
        return !Variant::IsEmpty(
            Platform::Command(ActiveConnection())
                .ExecuteScalar(QStringLiteral("SELECT 1 FROM Role WHERE RoleID <> ? AND lower(trim(Role)) = lower(trim(?))"),
                               QVariantList{lRoleID, sRole}));
    } catch (const CorbaltError &e) {
        // No value is returned after this line, so the method depends on Raise throwing.
        Raise(e, QStringLiteral("Role Exists"));
    }
}

// Replaces the grants as a whole: all rows of the role are deleted and the given list is inserted,
// so a function left out is a right taken away. It opens no transaction itself and counts on
// running inside Save's, where an error raised here also undoes the delete.
void CRole::SaveRoleAppFunctions(qint32 lRoleID, const QList<qint32> &AppFunctions)
{
    const QString source = QStringLiteral("Save Role App Functions");
    try {
        const Platform::Command command(ActiveConnection());
        command.Execute(QStringLiteral("DELETE FROM RoleAppFunction WHERE RoleID = ?"), QVariantList{lRoleID},
                        QStringLiteral("Delete Role App Functions"));
        // A function listed twice is granted once.
        QSet<qint32> granted;
        for (const qint32 function : AppFunctions) {
            if (granted.contains(function))
                continue;
            granted.insert(function);
            command.Execute(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"),
                            QVariantList{lRoleID, function}, source);
        }
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

} // namespace Corbalt
