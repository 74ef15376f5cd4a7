/*
 * Pins the exact strings produced for money, counts, percentages, balances and bet type names.
 * Each check passes literal input to one text function and compares the whole result, so a changed
 * separator, sign position or capital letter fails. The cases share no state and can run in any
 * order.
 */
#include "reports/acctsummary/AcctSummaryWriters.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using Corbalt::Testing::Money;

namespace Corbalt::Reports::AcctSummary {
namespace {

TEST(AcctSummaryTexts, MoneyCountsAndRatio)
{
    EXPECT_EQ(MoneyText(Money("1234.5")), QStringLiteral("$1,234.50"));
    EXPECT_EQ(MoneyText(Money("-20")), QStringLiteral("-$20.00"));
    // Half a cent rounds up to a cent; rounding halves to even would give $0.00.
    EXPECT_EQ(MoneyText(Money("0.005")), QStringLiteral("$0.01"));
    EXPECT_EQ(CountText(Money("1234")), QStringLiteral("1,234"));
    // The second argument is the other part, not the whole: 3 / (3 + 1) is 75%.
    EXPECT_EQ(PercentText(Money("3"), Money("1")), QStringLiteral("75.00%"));
    EXPECT_EQ(PercentText(Money("0"), Money("4")), QStringLiteral("0.00%"));
    EXPECT_EQ(PercentText(Money("2"), Money("1")), QStringLiteral("66.67%"));
    EXPECT_EQ(PercentText(Money("0"), Money("0")), QStringLiteral("N/A"));
}

TEST(AcctSummaryTexts, BalanceDue)
{
    EXPECT_EQ(BalanceDueText(Money("0")), QStringLiteral("Paid In Full"));
    EXPECT_EQ(BalanceDueText(Money("150")), QStringLiteral("$150.00 To Manager"));
    // The sign picks who is owed and is then dropped; the suffix goes last.
    EXPECT_EQ(BalanceDueText(Money("-75.5"), QStringLiteral(" *")), QStringLiteral("$75.50 To Player *"));
    // Summed exactly: ten cents and twenty cents less thirty cents is nothing owed.
    EXPECT_EQ(BalanceDueText(Money("0.10") + Money("0.20") - Money("0.30")), QStringLiteral("Paid In Full"));
    // Less than half a cent is still owed by someone.
    EXPECT_EQ(BalanceDueText(Money("-0.004")), QStringLiteral("$0.00 To Player"));
}

TEST(AcctSummaryTexts, BetTypeDisplayNames)
{
    // Round robin is matched by case but the if wagers are not, and IFFY, lacking the word action,
    // becomes If Win.
    const std::pair<const char *, const char *> cases[] = {
        {"6 point teaser (3 teams)", "6p/3t Teaser"},
        {"Teaser Special", "Teaser Special"},
        {"3 way round robin", "3 way RR"},
        {"3 WAY ROUND ROBIN", "3 WAY ROUND ROBIN"},
        {"If Action Wager (2 teams)", "If Action"},
        {"if win wager", "If Win"},
        {"IFFY", "If Win"},
        {"  2 Team Parlay ", "2 Team Parlay"},
    };
    for (const auto &[text, name] : cases)
        EXPECT_EQ(BetTypeDisplayName(QString::fromLatin1(text)), QString::fromLatin1(name)) << text;
}

} // namespace
} // namespace Corbalt::Reports::AcctSummary
