// The available credit the screens show and the view vPlayerCredit, on one book per back-end.

#include "business/wagerbook/PaymentLedger.h"

#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Corbalt;
using namespace Corbalt::Testing;

namespace {

class AvailableCreditTest : public BackendTest
{
};

std::optional<Currency> moneyOrNone(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.value<Currency>();
}

TEST_P(AvailableCreditTest, AsTheViewGivesIt)
{
    const int gameA = book().Game().On(book().Day()).Add();
    const int gameB = book().Game().On(book().Day()).Add();
    book().Line().Game(gameA).Spread("-3.5").Add();
    book().Line().Game(gameB).Spread("-3.5").Add();
    const int reverse = book().CustomBet().Reverse(2).Add();
    const auto straight = [&](int player, const char *amount) {
        return book().Wager().Player(player).Amount(QLatin1String(amount)).Pick(gameA).Spread(Side::Away);
    };

    struct Row
    {
        const char *name;
        const char *creditLimit; // "" stores none
        const char *overPayment;
        std::function<void(int player)> wagers;
        std::optional<Currency> available; // none: unlimited
    };
    const auto units = [](qint64 n) { return std::optional<Currency>(Currency::FromUnits(n)); };
    const Row rows[] = {
        {"no limit", "0", "0", [&](int p) { straight(p, "50").Lost().Add(); }, std::nullopt},
        {"limit never set", "", "0", [&](int p) { straight(p, "50").Lost().Add(); }, std::nullopt},
        {"won less lost", "1000", "0",
         [&](int p) {
             straight(p, "110").Won("100").Add();
             straight(p, "110").Lost().Add();
         },
         units(990)},
        {"lost partly paid", "500", "0", [&](int p) { straight(p, "110").Lost().Paid("60").Add(); }, units(450)},
        // Its stored stake, not the 110 the save's check weighs for a 2-team reverse of 50.
        {"pending 2-team reverse of 50", "500", "0",
         [&](int p) {
             book().Wager().Player(p).Bet(reverse).Amount("50").Pick(gameA).Spread(Side::Away).Pick(gameB).Spread(
                 Side::Home).Add();
         },
         units(450)},
        {"pending partly paid", "300", "0", [&](int p) { straight(p, "100").Paid("40").Add(); }, units(240)},
        {"used up to the cent", "100", "0", [&](int p) { straight(p, "100").Add(); }, units(0)},
        {"exceeded", "100", "0", [&](int p) { straight(p, "150.25").Lost().Add(); },
         std::optional<Currency>(-*Currency::FromText(QStringLiteral("50.25")))},
        {"player debit", "200", "30", [](int) {}, units(170)},
        {"player credit", "200", "-30", [](int) {}, units(230)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int player = book()
                               .Player()
                               .Alias(QLatin1String(row.name))
                               .CreditLimit(QLatin1String(row.creditLimit))
                               .OverPayment(QLatin1String(row.overPayment))
                               .Add();
        row.wagers(player);

        Platform::Recordset view;
        view.Open(QStringLiteral("SELECT * FROM vPlayerCredit WHERE PlayerID = ?"), db(), QVariantList{player});
        ASSERT_FALSE(view.IsEOF());
        const std::optional<Currency> limit = moneyOrNone(view.Value(QStringLiteral("CreditLimit")));
        const std::optional<Currency> balance = moneyOrNone(view.Value(QStringLiteral("Balance Due")));
        ASSERT_TRUE(balance.has_value());
        const std::optional<Currency> byView = moneyOrNone(view.Value(QStringLiteral("Available Credit")));
        const std::optional<Currency> byLedger = PaymentLedger::AvailableCredit(limit.value_or(Currency()), *balance);
        EXPECT_EQ(byLedger, byView);
        EXPECT_EQ(byLedger, row.available);
    }
}

CORBALT_INSTANTIATE_BACKENDS(AvailableCreditTest);

} // namespace
