#include "business/accounts/CUser.h"

#include "business/accounts/CPlayer.h"
#include "business/accounts/PasswordHash.h"
#include "business/datacore/FieldLoader.h"
#include "business/datacore/ListBox.h"
#include "business/datacore/modCorbalt.h"
#include "common/CCommon.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"

namespace Corbalt {

namespace {

// The stored digest is never read into the row: its column reads empty, ready for a new entry.
const QString kOneUser = QStringLiteral(
    "SELECT U.UserID, '' AS \"Password\", U.UserName, U.RoleID, U.Active, U.PasswordRequired, U.UserIDMatchAlias "
    "FROM \"user\" U INNER JOIN Role R ON R.RoleID = U.RoleID WHERE lower(U.UserID) = lower(trim(?))");
const QString kActiveOnly = QStringLiteral(" AND U.Active = 1 AND R.Active = 1");
const QString kOneUserEnd = QStringLiteral(" ORDER BY U.UserID LIMIT 1");

const QString kUserList = QStringLiteral(
    "SELECT U.UserID, CASE U.Active WHEN 1 THEN 'Yes' ELSE 'No' END AS \"Active\", U.UserName, R.Role, U.RoleID "
    "FROM \"user\" U INNER JOIN Role R ON R.RoleID = U.RoleID ORDER BY U.UserID");


QString LoginName()
{
    CCommon common;
    return Variant::Text(common.GetUser());
}

} // namespace

CUser::CUser(QObject *parent)
    : CAccountObject(QStringLiteral("[User]"), parent)
{
}

bool CUser::GetUsers(const QString &sUserID, ListBox *vBox, bool bActiveOnly)
{
    try {
        if (sUserID == QLatin1String("-1")) {
            OpenNewRow(kOneUser + kOneUserEnd, QVariantList{Variant::Null()});
        } else {
            // The user's screen saves and deletes the user it read, the list screen the users it
            // lists: both stand on this read.
            TakeReadMark();
            if (!sUserID.isEmpty())
                // The login name is bound: a name with an apostrophe is a name like any other.
                OpenRows(0, kOneUser + (bActiveOnly ? kActiveOnly : QString()) + kOneUserEnd, QVariantList{sUserID},
                         false);
            else
                OpenRows(0, kUserList, {}, false);
        }
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        rstData() = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Users"));
    }
    if (vBox) {
        vBox->Clear();
        Platform::Recordset &rst = rstData();
        if (rst.RecordCount() > 0) {
            int row = 0;
            for (rst.MoveFirst(); !rst.IsEOF(); rst.MoveNext()) {
                vBox->AddItem(Variant::TrimmedText(rst.Value(QStringLiteral("UserName"))));
                vBox->SetItemData(vBox->ListCount() - 1, row++);
            }
            rst.MoveFirst();
        }
    }
    return true;
}

bool CUser::GetAppFunctions(const QString &sUserID)
{
    try {
        modCorbalt::NewRecordset(m_rstAppFunctions, ActiveConnection());
        if (sUserID.isEmpty())
            return false;
        m_rstAppFunctions.Open(
            QStringLiteral("SELECT R.Role, AF.AppFunction, AF.Description FROM \"user\" U "
                           "INNER JOIN Role R ON R.RoleID = U.RoleID "
                           "INNER JOIN RoleAppFunction RAF ON R.RoleID = RAF.RoleID "
                           "INNER JOIN AppFunction AF ON AF.AppFunctionID = RAF.AppFunctionID "
                           "WHERE lower(U.UserID) = lower(trim(?)) AND R.Active = 1 "
                           "ORDER BY AF.SortOrder NULLS FIRST, AF.AppFunctionID"),
            ActiveConnection(), QVariantList{sUserID});
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        m_rstAppFunctions = Platform::Recordset();
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get User App Functions"));
    }
    return true;
}

bool CUser::Save()
{
    // The key is what the caller typed, so a new user is no add the screens must hear of.
    // Users are the manager's: his right as the role holds it at the write, so that a screen
    // opened before the right was taken saves nothing.
    const bool saved = SaveCurrentRow(
        QStringLiteral("Save User"),
        [this] {
            WriteGuard::RequireRight(ActiveConnection(), QStringLiteral("Save User"), WriteGuard::kFullMaintenanceRight);
            WriteRow();
        },
        false);
    if (saved)
        m_verifyPassword.clear();
    return saved;
}

void CUser::WriteRow()
{
    // The user table's key is the login name, which no generated key stands for: the row is
    // written here rather than by the recordset.
    Platform::Recordset &rst = rstData();
    const bool isNew = rst.EditMode() == Platform::kEditAdd;
    const QString key = Variant::TrimmedText(rst.Value(QStringLiteral("UserID")));
    const QString typed = Variant::Text(rst.Value(QStringLiteral("Password")));
    // A flag left empty on a new row is off, as the table's default would have it.
    QVariantList values{key,
                        rst.Value(QStringLiteral("UserName")),
                        rst.Value(QStringLiteral("RoleID")),
                        Platform::FlagValue(rst.Value(QStringLiteral("Active"))),
                        Platform::FlagValue(rst.Value(QStringLiteral("PasswordRequired"))),
                        Platform::FlagValue(rst.Value(QStringLiteral("UserIDMatchAlias")))};
    const Platform::Command command(ActiveConnection());
    if (isNew) {
        values << PasswordHash::Make(typed);
        command.Execute(QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID, Active, PasswordRequired, "
                                       "UserIDMatchAlias, Password) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        values, QStringLiteral("Save User"));
    } else {
        QString sql = QStringLiteral("UPDATE \"user\" SET UserID = ?, UserName = ?, RoleID = ?, Active = ?, "
                                     "PasswordRequired = ?, UserIDMatchAlias = ?");
        // An empty entry keeps the stored password.
        if (!PasswordHash::Normalized(typed).isEmpty()) {
            sql += QStringLiteral(", Password = ?");
            values << PasswordHash::Make(typed);
        }
        sql += QStringLiteral(" WHERE UserID = ?");
        values << rst.Field(QStringLiteral("UserID")).OriginalValue();
        if (command.Execute(sql, values, QStringLiteral("Save User")) == 0)
            throw CorbaltError(Platform::kRowNotFound, QStringLiteral("Save User"),
                               QStringLiteral("The user \"%1\" no longer exists; another computer deleted or "
                                              "renamed him.")
                                   .arg(Variant::Text(rst.Field(QStringLiteral("UserID")).OriginalValue())));
    }
    // The row as stored, in the same recordset (a screen's copy sees it too), the password
    // column empty again.
    rst.Open(kOneUser + kOneUserEnd, ActiveConnection(), QVariantList{key});
}

bool CUser::Delete(const QString &sUserID)
{
    const QString source = QStringLiteral("Delete User");
    try {
        BookWrite transaction(ActiveConnection(), source, ReadMark());
        WriteGuard::RequireRight(ActiveConnection(), source, WriteGuard::kFullMaintenanceRight);
        Platform::Command(ActiveConnection())
            .Execute(QStringLiteral("DELETE FROM \"user\" WHERE lower(UserID) = lower(trim(?))"),
                     QVariantList{sUserID}, source);
        transaction.Commit();
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
    Q_EMIT RecordDeleteComplete();
    return true;
}

bool CUser::DataChanged() const
{
    // The validation walks the key too (it is required and unique); the change test does not.
    const Platform::Recordset &rst = rstData();
    if (!rst.IsOpen() || rst.IsEOF() || rst.IsBOF())
        return false;
    for (const Platform::Field &column : rst.Fields()) {
        if (InSkipList(QStringLiteral("*UserID*"), column.Name()))
            continue;
        if (Variant::TrimmedText(column.Value()) != Variant::TrimmedText(column.OriginalValue()))
            return true;
    }
    return false;
}

void CUser::ValidateColumn(const Platform::Field &column)
{
    const QString name = column.Name();
    if (name == QLatin1String("PasswordRequired")) {
        QString message;
        // A damaged flag asks for the password rather than waive it.
        if (Platform::StoredFlagOn(column.Value(), Platform::UnreadableFlag::CountsAsOn) && !PasswordConfirmed(message))
            AddError(message);
    } else if (name == QLatin1String("UserID")) {
        if (UserExists(Variant::TrimmedText(column.Value())))
            AddError(QStringLiteral("User already exists"));
    }
}

bool CUser::UserExists(const QString &sUserID)
{
    if (sUserID.isEmpty())
        return false;
    // Another row under the same login name (case and outer blanks aside); the row's own stored
    // key does not count, so an unchanged or re-cased key passes.
    const QVariant original = rstData().Field(QStringLiteral("UserID")).OriginalValue();
    const QString own = Variant::IsNull(original) || Variant::IsEmpty(original) ? QString() : original.toString();
    const QString source = QStringLiteral("User Exists");
    try {
        return !Variant::IsEmpty(Platform::Command(ActiveConnection())
                                     .ExecuteScalar(QStringLiteral("SELECT 1 FROM \"user\" WHERE "
                                                                   "lower(trim(UserID)) = lower(trim(?)) AND UserID <> ?"),
                                                    QVariantList{sUserID, own.isNull() ? QStringLiteral("") : own},
                                                    source));
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

bool CUser::PasswordConfirmed(QString &sMsg)
{
    const QString typed = PasswordHash::Normalized(Variant::Text(rstData().Value(QStringLiteral("Password"))));
    const QString verify = PasswordHash::Normalized(m_verifyPassword);
    if (typed.isEmpty() && verify.isEmpty()) {
        // Nothing typed keeps the stored password, when there is one.
        const QVariant original = rstData().Field(QStringLiteral("UserID")).OriginalValue();
        if (!Variant::IsNull(original) && !Variant::IsEmpty(original) && StoredPasswordExists(original.toString()))
            return true;
    }
    if (typed.isEmpty() || verify.isEmpty()) {
        sMsg = QStringLiteral("Insufficient password information supplied");
        return false;
    }
    if (typed != verify) {
        sMsg = QStringLiteral("The two passwords don't match");
        return false;
    }
    return true;
}

bool CUser::StoredPasswordExists(const QString &sUserID)
{
    const QString source = QStringLiteral("Password Confirmed");
    try {
        return !Variant::IsEmpty(Platform::Command(ActiveConnection())
                                     .ExecuteScalar(QStringLiteral("SELECT 1 FROM \"user\" WHERE UserID = ? "
                                                                   "AND COALESCE(Password, '') <> ''"),
                                                    QVariantList{sUserID}, source));
    } catch (const CorbaltError &e) {
        Raise(e, source);
    }
}

void CUser::HashClearPasswords(const Platform::Connection &connection)
{
    const QString hashed = QStringLiteral("pbkdf2-sha256$");
    Platform::Recordset clear;
    clear.Open(QStringLiteral("SELECT UserID, Password FROM \"user\" WHERE trim(Password) <> '' "
                              "AND substr(Password, 1, 14) <> ?"),
               connection, QVariantList{hashed});
    QList<QVariantList> updates;
    for (; !clear.IsEOF(); clear.MoveNext()) {
        const QString text = Variant::Text(clear.Value(QStringLiteral("Password")));
        // A password another computer set in the meantime is not overwritten.
        updates.append({PasswordHash::Make(text), clear.Value(QStringLiteral("UserID")), text});
    }
    if (updates.isEmpty())
        return;
    // The book's upkeep, not a user's edit: its mark is the one the book holds now, and each row
    // is found by the text read.
    BookWrite transaction(connection, QStringLiteral("Hash Passwords"), WriteGuard::ReadMark(connection));
    const Platform::Command command(connection);
    for (const QVariantList &values : updates)
        command.Execute(QStringLiteral("UPDATE \"user\" SET Password = ? WHERE UserID = ? AND Password = ?"), values);
    transaction.Commit();
}

bool CUser::PasswordValid(const QString &sUserID, const QString &sPassword)
{
    const QString source = QStringLiteral("Password Valid");
    QVariant stored;
    try {
        stored = Platform::Command(ActiveConnection())
                     .ExecuteScalar(QStringLiteral("SELECT COALESCE(Password, '') FROM \"user\" "
                                                   "WHERE lower(UserID) = lower(trim(?))"),
                                    QVariantList{sUserID}, source);
    } catch (const CorbaltError &e) {
        Raise(e, modCorbalt::kReadFailed, source);
    }
    if (Variant::IsEmpty(stored))
        return false;
    const QString hash = Variant::Text(stored);
    // A user without a password is let in only by an empty entry.
    if (hash.isEmpty())
        return PasswordHash::Normalized(sPassword).isEmpty();
    return PasswordHash::Matches(hash, sPassword);
}

bool CUser::TiedToPlayer(const QString &sLoginName)
{
    // No name to look up is a failed look-up, not an untied user.
    if (sLoginName.trimmed().isEmpty())
        throw CorbaltError(modCorbalt::kReadFailed, QStringLiteral("Get Users"),
                           QStringLiteral("The login name of this computer's user could not be read."));
    // A lookup of a save's checks: the user's own row, without the mark a screen's read takes.
    Platform::Recordset user;
    try {
        user.Open(kOneUser + kOneUserEnd, ActiveConnection(), QVariantList{sLoginName});
    } catch (const CorbaltError &e) {
        AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("Get Users"));
    }
    if (user.IsEOF())
        return false;
    const QVariant tie = user.Value(QStringLiteral("UserIDMatchAlias"));
    return Platform::StoredFlagOn(tie, Platform::UnreadableFlag::CountsAsOn);
}

bool CUser::UserMustMatchPlayer()
{
    try {
        return TiedToPlayer(LoginName());
    } catch (const CorbaltError &) {
        // Fail closed: a user whose tie cannot be read is held to it.
        return true;
    }
}

bool CUser::UserMatchesPlayer(qint32 lCurrentPlayerID, qint32 lOrigPlayerID, QHash<QString, bool> *knownTies)
{
    qint32 own = 0;
    try {
        const QString login = LoginName();
        const auto known = knownTies ? knownTies->constFind(login) : QHash<QString, bool>::const_iterator();
        const bool tied = knownTies && known != knownTies->cend() ? *known : TiedToPlayer(login);
        if (knownTies)
            knownTies->insert(login, tied);
        if (!tied)
            return true;
        CPlayer player;
        player.SetActiveConnection(ActiveConnection());
        own = player.GetPlayerIDByAlias(login);
    } catch (const CorbaltError &e) {
        // Raised, never answered: no caller can read a failure as leave to go on.
        if (Errors().isEmpty() || Errors().constLast() != e.Description())
            AddError(e.Description());
        Raise(e, modCorbalt::kReadFailed, QStringLiteral("User Matches Player"));
    }
    if (lOrigPlayerID == -99)
        return own == lCurrentPlayerID;
    // A tied user creates wagers for his own player only (a stored player of 0: a new wager)
    // and changes a stored wager only when it was and stays his player's.
    return own == lCurrentPlayerID && (lOrigPlayerID == 0 || lOrigPlayerID == own);
}

} // namespace Corbalt
