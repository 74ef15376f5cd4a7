/*
 * Checks that a balance-due text becomes the right signed amount and that a total is worded with
 * the right direction; the SQL that produces the text is not run here.
 */
#include "reports/filters/BalanceDue.h"

#include <gtest/gtest.h>

namespace Corbalt::Reports {
namespace {

TEST(BalanceDue, ReadsTheTextBackAsAnAmount)
{
    // "$-5.00 To Player" gives 5 because the player's side is negated. The last cases show that a
    // trailing " *" is ignored and a blank between digits does not end the amount.
    const std::pair<const char *, const char *> cases[] = {
        {"$25.00 To Manager", "25"},   {"$1,234.50 To Player", "-1234.5"}, {"$-5.00 To Manager", "-5"},
        {"$-5.00 To Player", "5"},     {"Paid In Full", "0"},              {"N/A", "0"},
        {"", "0"},                     {"$0.10 To Manager *", "0.1"},
        {"$1 000.00 To Manager", "1000"},
    };
    for (const auto &[text, amount] : cases)
        EXPECT_EQ(BalanceDueValue(QString::fromLatin1(text)), *Currency::FromText(QString::fromLatin1(amount))) << text;
}

TEST(BalanceDue, ShowsATotalWithoutItsSign)
{
    EXPECT_EQ(BalanceDueTotalText(Currency()), QStringLiteral("Paid In Full"));
    // The sign shows up as the direction, not as a minus.
    EXPECT_EQ(BalanceDueTotalText(*Currency::FromText(QStringLiteral("-1234.5"))), QStringLiteral("$1,234.50 To Player"));
    EXPECT_EQ(BalanceDueTotalText(*Currency::FromText(QStringLiteral("25"))), QStringLiteral("$25.00 To Manager"));
    // Sums stay exact: ten dimes are a dollar.
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += BalanceDueValue(QStringLiteral("$0.10 To Manager"));
    EXPECT_EQ(BalanceDueTotalText(sum), QStringLiteral("$1.00 To Manager"));
}

} // namespace
} // namespace Corbalt::Reports
