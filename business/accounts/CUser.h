#pragma once

#include "business/accounts/CAccountObject.h"

#include <QHash>
#include <QString>

namespace Corbalt {

class ListBox;

// The people who use the program in multi-user mode, each known by the login name of his
// computer account: his display name, role, password and whether he is tied to the player whose
// alias is his login name.
//
// The stored password is a salted digest that never leaves this class: the Password column of
// rstData reads empty and takes a newly typed password, which VerifyPassword must confirm when
// the user needs one; both left empty keep the stored password.
class CUser : public CAccountObject
{
    Q_OBJECT
public:
    explicit CUser(QObject *parent = nullptr);

    Platform::Recordset &rstAppFunctions() { return m_rstAppFunctions; }
    void SetrstAppFunctions(const Platform::Recordset &rst) { m_rstAppFunctions = rst; }
    const QString &VerifyPassword() const { return m_verifyPassword; }
    void SetVerifyPassword(const QString &sVerifyPassword) { m_verifyPassword = sVerifyPassword; }

    // Empty: every user with his role's name, by login name (the box's item data is the entry's
    // row in rstData, as the key is a text). A login name: that user (compared without regard to
    // case), with bActiveOnly only when he and his role are active; "-1" a new user.
    bool GetUsers(const QString &sUserID = QString(), ListBox *vBox = nullptr, bool bActiveOnly = false);
    // The functions the user's role grants; none when the role is inactive. False for no name.
    bool GetAppFunctions(const QString &sUserID);
    bool Save();
    bool Delete(const QString &sUserID);
    // True when a column other than the key differs from what was read.
    bool DataChanged() const;

    // Whether the user of this computer account is tied to a player. Reloads rstData. A failed
    // look-up answers true: the tie is then enforced rather than waived.
    bool UserMustMatchPlayer();
    // Whether this computer's user may handle the player lCurrentPlayerID (and, for a stored
    // wager, the player it had, lOrigPlayerID; 0 for a new one; -99 when there is none to
    // compare). Always true for a user who is not tied. A failed look-up is raised, never
    // answered true. knownTies, when given, holds whether a login is tied as read before (the
    // setup a connection keeps): its answer is taken, and a login read now is added.
    bool UserMatchesPlayer(qint32 lCurrentPlayerID, qint32 lOrigPlayerID = -99,
                           QHash<QString, bool> *knownTies = nullptr);

    // Whether the typed text is the user's stored password (letter case and outer blanks aside),
    // compared in constant time. An unknown user never passes; an empty stored password accepts
    // only an empty entry.
    bool PasswordValid(const QString &sUserID, const QString &sPassword);
    // Hashes the clear-text passwords an older book holds (any stored text not of the hashed
    // form); the connection's opener calls it, as it does for the manager's.
    static void HashClearPasswords(const Platform::Connection &connection);
    // Whether the user has a password stored; the screen says so without ever showing it.
    bool StoredPasswordExists(const QString &sUserID);

protected:
    QString SkipList() const override { return QStringLiteral("*Active*"); }
    void ValidateColumn(const Platform::Field &column) override;
    QString DuplicateMessage() const override { return QStringLiteral("User already exists"); }

private:
    bool UserExists(const QString &sUserID);
    bool PasswordConfirmed(QString &sMsg);
    void WriteRow();
    bool TiedToPlayer(const QString &sLoginName);

    Platform::Recordset m_rstAppFunctions;
    QString m_verifyPassword;
};

} // namespace Corbalt
