#pragma once

#include "common/CCommon.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "common/tests/TestSupport.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include <optional>

namespace Corbalt::Testing {

// Money as written in a test: "150.25".
inline Currency Money(const char *text)
{
    return *Currency::FromText(QString::fromLatin1(text));
}

// The few rows the account tests build their books from.
class AccountsBook : public BackendTest
{
protected:
    static constexpr int kPending = 1;
    static constexpr int kWon = 2;
    static constexpr int kLost = 3;

    Platform::Command sql() { return Platform::Command(db()); }
    QVariant scalar(const QString &statement, const QVariantList &params = {})
    {
        return sql().ExecuteScalar(statement, params);
    }
    int count(const QString &statement, const QVariantList &params = {}) { return scalar(statement, params).toInt(); }

    qint32 addPlayer(const QString &alias, std::optional<Currency> overPayment = std::nullopt, int active = 1)
    {
        sql().Execute(QStringLiteral("INSERT INTO Player (Alias, OverPayment, Active) VALUES (?, ?, ?)"),
                      QVariantList{alias, overPayment ? QVariant::fromValue(*overPayment) : Variant::Null(), active});
        return scalar(QStringLiteral("SELECT PlayerID FROM Player WHERE Alias = ?"), {alias}).toInt();
    }
    void addWager(qint32 player, int result, const char *amount, const char *payout = "0", const char *paid = "0")
    {
        sql().Execute(QStringLiteral("INSERT INTO Wager (PlayerID, WagerResultID, WagerAmt, PayOut, AmtPaid) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      QVariantList{player, result, QVariant::fromValue(Money(amount)), QVariant::fromValue(Money(payout)),
                                   QVariant::fromValue(Money(paid))});
    }
    qint32 addRole(const QString &name, int active = 1, const QList<int> &functions = {})
    {
        sql().Execute(QStringLiteral("INSERT INTO Role (Role, Active) VALUES (?, ?)"), QVariantList{name, active});
        const qint32 id = scalar(QStringLiteral("SELECT RoleID FROM Role WHERE Role = ?"), {name}).toInt();
        for (int function : functions)
            sql().Execute(QStringLiteral("INSERT INTO RoleAppFunction (RoleID, AppFunctionID) VALUES (?, ?)"),
                          QVariantList{id, function});
        return id;
    }
    void addUser(const QString &userID, qint32 role, int active = 1, int tied = 0)
    {
        sql().Execute(QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID, Active, UserIDMatchAlias) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      QVariantList{userID, QStringLiteral("Name of ") + userID, role, active, tied});
    }

    static QString loginName()
    {
        CCommon common;
        return Variant::Text(common.GetUser());
    }
};

} // namespace Corbalt::Testing
