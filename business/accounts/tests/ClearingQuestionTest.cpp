// The manager's question before debits/credits are cleared: every player and amount, and what each
// amount is where its parts are known.

#include "business/accounts/PaymentLogRow.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Corbalt::Testing::Money;
using namespace Corbalt::PaymentLedger;

// Builds the parts from decimal texts. Add sums into the part it names, so naming a part twice
// gives one amount.
DebitCreditParts partsOf(std::initializer_list<std::pair<DebitCreditPart, const char *>> amounts)
{
    DebitCreditParts parts;
    for (const auto &[part, amount] : amounts)
        parts.Add(part, Money(amount));
    return parts;
}

TEST(ClearingQuestion, NamesWhatEachAmountIs)
{
    // A negative amount is owed to the player, a positive one by him. The parts add up to the
    // total: -20 - 180 + 50 = -150 for Ann and -40 + 15 = -25 for Cid.
    DebitCredit season{1, QStringLiteral("Ann"), Money("-150"),
                       partsOf({{DebitCreditPart::MovedPayment, "-20"},
                                {DebitCreditPart::DeletedBalance, "-180"},
                                {DebitCreditPart::Netting, "50"}})};
    DebitCredit overpaid{2, QStringLiteral("Bob"), Money("65"), partsOf({{DebitCreditPart::Overpayment, "65"}})};
    DebitCredit adjusted{3, QStringLiteral("Cid"), Money("-25"),
                         partsOf({{DebitCreditPart::Earlier, "-40"}, {DebitCreditPart::Adjustment, "15"}})};
    // Without known parts the line ends after the amount, with no brackets.
    DebitCredit unknown{4, QStringLiteral("Dee"), Money("10"), std::nullopt};
    // The sign is turned into words, "is owed" or "owes", and the figures are printed without it.
    // Players keep the order in which they are passed in.
    EXPECT_EQ(ClearDebitsCreditsQuestion({season, overpaid, adjusted, unknown}),
              QStringLiteral("Payments that exceed the balance due are no longer allowed. Saving sets these players' "
                             "debits/credits to zero, each with an adjustment in the payment history:\r\n\r\n"
                             "   Ann is owed 150.00 (moved payments: 20.00 owed to the player; balances of deleted "
                             "wagers: 180.00 owed to the player; set against open wagers: 50.00 owed by the player)\r\n"
                             "   Bob owes 65.00 (payments beyond the balance due)\r\n"
                             "   Cid is owed 25.00 (earlier amounts: 40.00 owed to the player; adjustments: 15.00 "
                             "owed by the player)\r\n"
                             "   Dee owes 10.00\r\n\r\n"
                             "Do you want to save and set them to zero?"));
}

// Less than a cent is named as it is: the clearing sets it to zero with a row of that amount.
TEST(ClearingQuestion, LessThanACentIsNamedAsItIs)
{
    // Two decimals would show 0.0049 as 0.00, so amounts under a cent are written out in full with
    // a note. From one cent up the usual two decimals apply, and 0.0149 reads 0.01.
    const struct
    {
        const char *name;
        const char *amount;
        const char *line;
    } cases[] = {
        {"owes less than a cent", "0.0049", "   Cal owes 0.0049 (less than a cent)\r\n"},
        {"is owed less than a cent", "-0.0001", "   Cal is owed 0.0001 (less than a cent)\r\n"},
        {"a cent and a bit", "0.0149", "   Cal owes 0.01\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DebitCredit cal{1, QStringLiteral("Cal"), Money(c.amount), std::nullopt};
        EXPECT_TRUE(ClearDebitsCreditsQuestion({cal}).contains(QLatin1String(c.line)))
            << ClearDebitsCreditsQuestion({cal}).toStdString();
    }
    // The history row uses the same wording as the question and keeps the exact amount, not one
    // rounded to cents.
    EXPECT_EQ(ClearingHistory(Money("0.0049")).comment,
              QStringLiteral("Debits/credits no longer allowed: 0.0049 (less than a cent) owed by the player set to zero"));
    EXPECT_EQ(ClearingHistory(Money("0.0049")).amount, Money("0.0049"));
}

TEST(ClearingQuestion, APartBackAtZeroIsNoPart)
{
    DebitCreditParts parts = partsOf({{DebitCreditPart::Adjustment, "15"}, {DebitCreditPart::Overpayment, "-5"}});
    // 15 - 15 leaves zero, and the part disappears altogether. The result equals a set that never
    // had an adjustment, so the question would not list a part of 0.00.
    parts.Add(DebitCreditPart::Adjustment, Money("-15"));
    EXPECT_EQ(parts, partsOf({{DebitCreditPart::Overpayment, "-5"}}));
    EXPECT_EQ(parts.Total(), Money("-5"));
    // Every part must come back from its own code, which fails if two parts share one. A code that
    // belongs to no part gives nullopt instead of a default part.
    for (const DebitCreditPart part : kDebitCreditParts)
        EXPECT_EQ(DebitCreditPartOf(DebitCreditPartCode(part)), part);
    EXPECT_EQ(DebitCreditPartOf(QStringLiteral("P")), std::nullopt);
}

} // namespace
