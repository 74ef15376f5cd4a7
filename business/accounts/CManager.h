#pragma once

#include "business/datacore/CDataObject.h"
#include "business/accounts/PaymentLogRow.h"

#include <QString>

#include <optional>

namespace Corbalt {

// The book manager's row and the house rules it holds (vig, ties, game order, wager entry
// prompts, overpayments), the login questions of single-user mode, and the vig text check.
//
// The password is kept only as a salted hash (PasswordHash.h) and never read into rstData: its
// Password column and VerifyPassword start empty. Both left empty keep the stored password; a
// typed password must match VerifyPassword and is stored hashed by Save.
class CManager : public CDataObject
{
    Q_OBJECT
public:
    explicit CManager(QObject *parent = nullptr);

    const QString &VerifyPassword() const { return m_verifyPassword; }
    void SetVerifyPassword(const QString &sVerifyPassword) { m_verifyPassword = sVerifyPassword; }

    // Loads the manager (the first row by alias) into rstData; an empty table gives a new row
    // with the manager's defaults, after BeforeRecordAdd (a cancel leaves rstData empty).
    bool GetManager();
    // The name of a game sort order; empty for 0 or a key without a row.
    QString GetGameSorting(qint32 lGameSortID);
    // Switches the login off and forgets every manager's password.
    bool ClearPassword();
    bool Save();
    // The save's checks alone (RecordInvalid tells what fails), so that a screen asks its question
    // only before a save that can be made.
    bool ValidRow() { return Validate(); }
    // The next Save also sets the debits/credits named to 0, each with its adjustment row, in its
    // own write, and refuses when they are no longer what the book holds (none named: when one was
    // made meanwhile): the manager's screen asks it once, when the clerk turns debits/credits off
    // (and agrees to the question that names them, when there are any).
    void SetClearDebitsCreditsOnSave(const QList<PaymentLedger::DebitCredit> &named) { m_clearDebitsCredits = named; }
    bool Delete(qint32 lManagerID);
    // A change of any column but the key; also true while a required password is not confirmed,
    // so that the screen saves and hears why.
    bool DataChanged() const;
    bool PasswordRequired();
    // The alias (without regard to case and surrounding blanks) and the password as the login
    // compares it. A blank alias or password is refused without a query.
    bool PasswordValid(const QString &sLogin, const QString &sPassword);

    // A vig or price text: a whole number with an optional sign, or "EVEN" in any case. The
    // message is written only on failure. No range test: callers that need one add it.
    static bool ValidateVig(const QString &sVig, QString &sMsg);

    // Hashes a clear-text password that an older database carried over; the connection's opener
    // calls it so that the clear text does not outlive the program's first look at the book.
    static void HashCarriedPasswords(const Platform::Connection &connection);

    // Whether the loaded row has a password stored (a new row has none); the screen says so
    // without ever showing it.
    bool HasStoredPassword() const;

protected:
    QString SkipList() const override { return QStringLiteral("*ManagerID*"); }
    bool ReadsColumnsBeyondTable() const override { return true; }
    void ValidateColumn(const Platform::Field &column) override;

private:
    bool PasswordConfirmed(QString &sMsg) const;

    QString m_verifyPassword;
    std::optional<QList<PaymentLedger::DebitCredit>> m_clearDebitsCredits;
};

} // namespace Corbalt
