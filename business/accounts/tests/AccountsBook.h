/*
 * Gives the account tests short helpers that fill a book with players, wagers, roles and users and
 * read it back by SQL. Each add helper puts its plain arguments on a builder taken from book() and
 * writes the row with the builder's Add(). The optional arguments have defaults, so a test spells
 * out just the values it is about.
 */
#pragma once

#include "common/CCommon.h"
#include "common/Currency.h"
#include "common/Variant.h"
#include "testing/TestSupport.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include <optional>

namespace Corbalt::Testing {

// The few rows the account tests build their books from, written by the small book.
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
        // A missing amount is handed on as a null QString, which keeps it apart from a given
        // amount of 0, handed on as its text.
        auto player = book().Player().Alias(alias).OverPayment(overPayment ? overPayment->ToString() : QString());
        if (active == 0)
            player.Inactive();
        return player.Add();
    }
    void addWager(qint32 player, int result, const char *amount, const char *payout = "0", const char *paid = "0")
    {
        auto wager = book().Wager().Player(player).Amount(amount).Paid(paid);
        // The result decides what becomes of the payout: a won wager takes it through Won, a lost
        // one ignores the argument, and a pending one sets it without a result call. Any result
        // other than the three constants is written as no action, with the payout kept.
        if (result == kWon)
            wager.Won(payout);
        else if (result == kLost)
            wager.Lost();
        else if (result == kPending)
            wager.Payout(payout);
        else
            wager.NoAction().Payout(payout);
        wager.Add();
    }
    qint32 addRole(const QString &name, int active = 1, const QList<int> &functions = {})
    {
        auto role = book().Role().Name(name).Grants(functions);
        if (active == 0)
            role.Inactive();
        return role.Add();
    }
    void addUser(const QString &userID, qint32 role, int active = 1, int tied = 0)
    {
        auto user = book().User().Login(userID).Role(role);
        if (active == 0)
            user.Inactive();
        if (tied != 0)
            user.TiedToAlias();
        user.Add();
    }

    static QString loginName()
    {
        CCommon common;
        return Variant::Text(common.GetUser());
    }
};

} // namespace Corbalt::Testing
