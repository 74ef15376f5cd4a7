#include "business/accounts/CManager.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(CManagerValidateVig, AcceptsSignedWholeNumbersAndEven)
{
    struct Case { const char *vig; bool valid; const char *msg; };
    const Case cases[] = {
        {"EVEN", true, ""}, {"even", true, ""}, {"110", true, ""}, {"+105", true, ""}, {"-99", true, ""},
        {"", false, "A vig amount is required"}, {"   ", false, "A vig amount is required"},
        {"+-5", false, "Invalid vig amount"}, {"11O", false, "Invalid vig amount"},
        {"EVEN ", false, "Invalid vig amount"}, {"-", false, "Invalid vig amount"},
        {"-110.5", false, "Invalid vig amount"},
    };
    for (const Case &c : cases) {
        QString msg = QStringLiteral("untouched");
        EXPECT_EQ(CManager::ValidateVig(QString::fromLatin1(c.vig), msg), c.valid) << c.vig;
        EXPECT_EQ(msg, c.valid ? QStringLiteral("untouched") : QString::fromLatin1(c.msg)) << c.vig;
    }
}
