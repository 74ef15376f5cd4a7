#include "common/PromptService.h"

#include <gtest/gtest.h>

using namespace Corbalt;

TEST(MsgBox, DefaultAnswer)
{
    struct Row
    {
        const char *name;
        int style;
        int expected;
    };
    const Row rows[] = {
        {"ok only", MsgBox::OKOnly, MsgBox::OK},
        {"icon alone", MsgBox::Exclamation, MsgBox::OK},
        {"ok cancel", MsgBox::OKCancel, MsgBox::OK},
        {"ok cancel second", MsgBox::OKCancel | MsgBox::DefaultButton2, MsgBox::Cancel},
        {"yes no question", MsgBox::YesNo | MsgBox::Question, MsgBox::Yes},
        {"yes no second", MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2, MsgBox::No},
        {"yes no cancel third", MsgBox::YesNoCancel | MsgBox::DefaultButton3, MsgBox::Cancel},
        {"abort retry ignore second", MsgBox::AbortRetryIgnore | MsgBox::DefaultButton2, MsgBox::Retry},
        {"retry cancel critical", MsgBox::RetryCancel | MsgBox::Critical, MsgBox::Retry},
        {"unknown buttons", 6, MsgBox::OK},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MsgBox::DefaultAnswer(row.style), row.expected);
    }
}
