#include "reports/acctsummary/AcctSummaryWriters.h"

#include <gtest/gtest.h>

namespace Corbalt::Reports::AcctSummary {
namespace {

Currency money(const char *text) { return *Currency::FromText(QString::fromLatin1(text)); }

TEST(AcctSummaryTexts, MoneyCountsAndRatio)
{
    EXPECT_EQ(MoneyText(money("1234.5")), QStringLiteral("$1,234.50"));
    EXPECT_EQ(MoneyText(money("-20")), QStringLiteral("-$20.00"));
    EXPECT_EQ(MoneyText(money("0.005")), QStringLiteral("$0.01"));
    EXPECT_EQ(CountText(money("1234")), QStringLiteral("1,234"));
    EXPECT_EQ(PercentText(money("3"), money("1")), QStringLiteral("75.00%"));
    EXPECT_EQ(PercentText(money("0"), money("4")), QStringLiteral("0.00%"));
    EXPECT_EQ(PercentText(money("2"), money("1")), QStringLiteral("66.67%"));
    EXPECT_EQ(PercentText(money("0"), money("0")), QStringLiteral("N/A"));
}

TEST(AcctSummaryTexts, BalanceDue)
{
    EXPECT_EQ(BalanceDueText(money("0")), QStringLiteral("Paid In Full"));
    EXPECT_EQ(BalanceDueText(money("150")), QStringLiteral("$150.00 To Manager"));
    EXPECT_EQ(BalanceDueText(money("-75.5"), QStringLiteral(" *")), QStringLiteral("$75.50 To Player *"));
    // Summed exactly: ten cents and twenty cents less thirty cents is nothing owed.
    EXPECT_EQ(BalanceDueText(money("0.10") + money("0.20") - money("0.30")), QStringLiteral("Paid In Full"));
    // Less than half a cent is still owed by someone.
    EXPECT_EQ(BalanceDueText(money("-0.004")), QStringLiteral("$0.00 To Player"));
}

TEST(AcctSummaryTexts, BetTypeDisplayNames)
{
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
