/*
 * Runs the shared close question through a table of change-test results and user answers, then
 * checks the plain close of a list screen. Each row scripts its answer in a PromptRecorder, hands
 * AskAboutChanges one callback that tests for changes and one that saves, and compares the
 * outcome, the number of saves and the recorded prompt. The second test passes one flag through
 * two closes to show that the unload callback runs once.
 */
#include "app/screenkit/CloseQuestion.h"

#include "common/CorbaltError.h"
#include "common/PromptService.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QCloseEvent>

#include <optional>

using namespace Corbalt;
using ScreenKit::ChangesOutcome;

// One question for every close path; a change test that cannot answer is asked about as a change.
TEST(CloseQuestion, UnknownCountsAsChanged)
{
    enum class Test { Unchanged, Changed, CannotAnswer };
    struct Row
    {
        const char *name;
        Test test;
        std::optional<int> answer; // none: no question
        // What the save callback returns; it matters only in the rows answered Yes, since no other
        // row may reach the callback.
        bool saves;
        ChangesOutcome outcome;
    };
    const Row rows[] = {
        {"unchanged: no question", Test::Unchanged, std::nullopt, true, ChangesOutcome::Unchanged},
        {"changed, No", Test::Changed, MsgBox::No, true, ChangesOutcome::Discarded},
        {"changed, Yes, saved", Test::Changed, MsgBox::Yes, true, ChangesOutcome::Saved},
        {"changed, Yes, save refused", Test::Changed, MsgBox::Yes, false, ChangesOutcome::Kept},
        {"unknown, No", Test::CannotAnswer, MsgBox::No, true, ChangesOutcome::Discarded},
        {"unknown, Yes, saved", Test::CannotAnswer, MsgBox::Yes, true, ChangesOutcome::Saved},
    };
    const ScreenKit::SaveQuestion question{QStringLiteral("Information has changed.\r\n\r\nSave?"),
                                           QStringLiteral("Information Changed")};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Testing::PromptRecorder prompts;
        // The answer must be in place before the question is asked. The unchanged row sets none,
        // because it expects no prompt.
        if (row.answer)
            prompts.Answer(*row.answer);
        int saves = 0;
        const ChangesOutcome outcome = ScreenKit::AskAboutChanges(
            [&row] {
                // The exception must not escape AskAboutChanges: these rows expect the same
                // question and outcomes as Changed.
                if (row.test == Test::CannotAnswer)
                    throw CorbaltError(ObjectError(2001), QStringLiteral("Data Changed"), QStringLiteral("unreadable"));
                return row.test == Test::Changed;
            },
            question,
            [&] {
                ++saves;
                return row.saves;
            });
        EXPECT_EQ(outcome, row.outcome);
        // Only Kept, the result of a refused save, holds the screen open.
        EXPECT_EQ(ScreenKit::MayClose(outcome), row.outcome != ChangesOutcome::Kept);
        // An empty optional never equals Yes, so the unchanged row expects no save; a refused save
        // still counts as one call.
        EXPECT_EQ(saves, row.answer == MsgBox::Yes ? 1 : 0);
        // Asserted, because last() below needs a recorded prompt.
        ASSERT_EQ(prompts.prompts().size(), row.answer ? 1 : 0);
        if (row.answer) {
            EXPECT_EQ(prompts.last().text, question.text);
            EXPECT_EQ(prompts.last().title, question.caption);
            EXPECT_EQ(prompts.last().style, MsgBox::YesNo | MsgBox::Question);
        }
    }
}

TEST(CloseQuestion, AListScreenTellsItsUnloadOnce)
{
    // Lives outside the loop, so the second close finds it already set and must not call the
    // callback again.
    bool unloaded = false;
    int told = 0;
    for (int i = 0; i < 2; ++i) {
        QCloseEvent event;
        // A new QCloseEvent starts out accepted, so it is ignored first; otherwise the check below
        // would pass without CloseListScreen doing anything.
        event.ignore();
        ScreenKit::CloseListScreen(&event, unloaded, [&told] { ++told; });
        EXPECT_TRUE(event.isAccepted());
    }
    EXPECT_EQ(told, 1);
    QCloseEvent event;
    bool other = false;
    ScreenKit::CloseListScreen(&event, other, {}); // no unload handler
    EXPECT_TRUE(other);
}
