#include "common/PromptService.h"
#include "common/UserAction.h"

#include <gtest/gtest.h>

#include <QStringList>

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

// Every box passes the program's prompt service: a Yes/No warning (a delete, a move of money)
// reaches the screen with No as its default button, whatever its caller wrote; other boxes keep theirs.
TEST(MsgBox, AWarningQuestionDefaultsToNo)
{
    struct Row
    {
        const char *name;
        int given;
        int shown;
        int defaultAnswer;
    };
    const Row rows[] = {
        {"yes no warning", MsgBox::YesNo | MsgBox::Exclamation, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2,
         MsgBox::No},
        {"already no", MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2,
         MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, MsgBox::No},
        {"third button asked", MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton3,
         MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, MsgBox::No},
        {"yes no question", MsgBox::YesNo | MsgBox::Question, MsgBox::YesNo | MsgBox::Question, MsgBox::Yes},
        {"yes no critical", MsgBox::YesNo | MsgBox::Critical, MsgBox::YesNo | MsgBox::Critical, MsgBox::Yes},
        {"ok warning", MsgBox::OKOnly | MsgBox::Exclamation, MsgBox::Exclamation, MsgBox::OK},
        {"yes no cancel warning", MsgBox::YesNoCancel | MsgBox::Exclamation, MsgBox::YesNoCancel | MsgBox::Exclamation,
         MsgBox::Yes},
    };
    struct Recorded final : PromptService
    {
        Recorded() { SetPromptService(this); }
        ~Recorded() override { SetPromptService(nullptr); }
        int Show(const QString &, int s, const QString &) override
        {
            style = s;
            return MsgBox::DefaultAnswer(s);
        }
        int style = -1;
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MsgBox::WithSafeDefault(row.given), row.shown);
        Recorded recorded;
        EXPECT_EQ(Prompts().Show(QStringLiteral("Delete?"), row.given, QStringLiteral("Warning")), row.defaultAnswer);
        EXPECT_EQ(recorded.style, row.shown);
    }
}

namespace {

class ShownBoxes final : public PromptService
{
public:
    ShownBoxes() { SetPromptService(this); }
    ~ShownBoxes() override { SetPromptService(nullptr); }
    int Show(const QString &, int style, const QString &title) override
    {
        titles << title;
        return MsgBox::DefaultAnswer(style);
    }
    QStringList titles;
};

} // namespace

// A failed action tells its failure once: the error boxes that follow in the same action (a
// second read failing for the same lost server) are not shown, other boxes are, an action of its
// own inside it (a window it opened) shows its own first error, and its failure is the outer one's.
TEST(UserAction, AnActionShowsItsFirstErrorBoxOnly)
{
    ShownBoxes shown;
    {
        UserAction save;
        EXPECT_FALSE(UserAction::Failed());
        Prompts().Show("The following error has occurred:\r\n\r\nno server", MsgBox::Critical, "Get Players (Error: -1)");
        EXPECT_TRUE(UserAction::Failed());
        EXPECT_EQ(Prompts().Show("again", MsgBox::Critical, "Custom Bet ID (Error: -1)"), MsgBox::OK);
        Prompts().Show("Lookup Error\n-2147467259\nno server", MsgBox::OKOnly, "Lookup");
        Prompts().Show("Saved.", MsgBox::Information, "Note");
    }
    EXPECT_EQ(shown.titles, QStringList({"Get Players (Error: -1)", "Note"}));

    shown.titles.clear();
    {
        UserAction search;
        {
            UserAction inWindow;
            Prompts().Show("Lookup Error\n1\nfirst", MsgBox::OKOnly, "Lookup");
        }
        {
            UserAction again;
            Prompts().Show("second", MsgBox::Critical, "Get Wagers (Error: 1)");
        }
        EXPECT_TRUE(UserAction::Failed());
        Prompts().Show("third", MsgBox::Critical, "Get Wagers (Error: 1)");
    }
    EXPECT_EQ(shown.titles, QStringList({"Lookup", "Get Wagers (Error: 1)"}));

    // Outside any action every box is shown.
    shown.titles.clear();
    Prompts().Show("one", MsgBox::Critical, "A");
    Prompts().Show("two", MsgBox::Critical, "B");
    EXPECT_EQ(shown.titles, QStringList({"A", "B"}));
}
