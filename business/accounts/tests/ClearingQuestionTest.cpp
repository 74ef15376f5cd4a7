// The manager's question before debits/credits are cleared: every player and amount, and what each
// amount is where the payment log was read for it.

#include "business/accounts/PaymentLogRow.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Corbalt::Testing::Money;
using namespace Corbalt::PaymentLedger;

TEST(ClearingQuestion, NamesWhatEachAmountIs)
{
    DebitCredit season{1, QStringLiteral("Ann"), Money("-150"), DebitCreditParts{Money("-20"), Money("-180"), {}}};
    DebitCredit overpaid{2, QStringLiteral("Bob"), Money("65"), DebitCreditParts{}};
    DebitCredit adjusted{3, QStringLiteral("Cid"), Money("-25"), DebitCreditParts{{}, {}, Money("-25")}};
    DebitCredit unread{4, QStringLiteral("Dee"), Money("10"), std::nullopt};
    EXPECT_EQ(ClearDebitsCreditsQuestion({season, overpaid, adjusted, unread}),
              QStringLiteral("Payments that exceed the balance due are no longer allowed. Saving sets these players' "
                             "debits/credits to zero, each with an adjustment in the payment history:\r\n\r\n"
                             "   Ann is owed 150.00 (20.00 a moved payment owed to the player; 180.00 a delete's "
                             "balance owed to the player; 50.00 an overpayment owed by the player)\r\n"
                             "   Bob owes 65.00 (65.00 an overpayment owed by the player)\r\n"
                             "   Cid is owed 25.00 (25.00 an adjustment owed to the player)\r\n"
                             "   Dee owes 10.00\r\n\r\n"
                             "Do you want to save and set them to zero?"));
}

} // namespace
