/*
 * Checks which message boxes CMessages shows, with what title, text and style number, and how the
 * user's answer reaches the caller. A PromptRecorder collects the prompts made during a test and
 * supplies the answers. Two settings steer the object: a set of style flags that chooses the kinds
 * of message to show, and a description that is worked into titles and texts. The tests create the
 * recorder, set the style, make their calls and then read back what was recorded.
 */
#include "common/CMessages.h"

#include "common/PromptService.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Corbalt;

namespace {

// Makes one call of each kind, with arguments under which each can appear: RecordChanged stays
// silent on Normal and RecordDidNotChange on Exiting, so they get the opposite actions. The order
// of the calls fixes the order of the titles that StyleChoosesTheKindsShown expects.
void showEverything(CMessages &messages)
{
    qint16 cancel = 0;
    messages.RecordChanged(cancel, FormActionType::Exiting);
    messages.BeforeRecordCancel(cancel);
    messages.BeforeRecordDelete(cancel);
    messages.RecordDeleteComplete();
    messages.RecordSaveComplete();
    messages.RecordDidNotChange(FormActionType::Normal);
    messages.RecordInvalid({QStringLiteral("A")});
    messages.CriticalError(QStringLiteral("E"));
    messages.GenericMessage(QStringLiteral("M"), MsgBox::Information, QStringLiteral("T"));
}

} // namespace

// A caller has to set a style before anything appears, since StyleType::None holds back all nine
// calls.
TEST(CMessages, ANewObjectShowsNothing)
{
    Testing::PromptRecorder prompts;
    CMessages messages;
    EXPECT_EQ(messages.Style(), StyleType::None);
    EXPECT_EQ(messages.Description(), QStringLiteral("record"));
    showEverything(messages);
    EXPECT_TRUE(prompts.empty());
}

TEST(CMessages, TextsTitlesAndStyles)
{
    struct Row
    {
        const char *name;
        std::function<void(CMessages &)> call;
        QString title;
        QString text;
        // Buttons, icon and default button added together, numbered as in the Visual Basic MsgBox.
        // 36 is a question icon (32) with Yes and No (4); 52 is an exclamation (48) with Yes and
        // No, and 256 more makes the second button, No, the default.
        int style;
    };
    const Row rows[] = {
        {"save changes on exit",
         [](CMessages &m) {
             qint16 cancel = 0;
             m.RecordChanged(cancel, FormActionType::Exiting);
         },
         QStringLiteral("Save Changes"), QStringLiteral("Do you want to save your changes?"), 36},
        {"undo changes",
         [](CMessages &m) {
             qint16 cancel = 0;
             m.BeforeRecordCancel(cancel);
         },
         QStringLiteral("Undo Changes"), QStringLiteral("Are you sure you want to undo your changes?"), 52 + 256},
        {"delete",
         [](CMessages &m) {
             qint16 cancel = 0;
             m.BeforeRecordDelete(cancel);
         },
         QStringLiteral("Delete Custom Bet"), QStringLiteral("Are you sure you want to delete this custom bet."), 52 + 256},
        {"deleted", [](CMessages &m) { m.RecordDeleteComplete(); }, QStringLiteral("Custom Bet Deleted"),
         QStringLiteral("Custom Bet has been successfully deleted."), 64},
        {"saved", [](CMessages &m) { m.RecordSaveComplete(); }, QStringLiteral("Custom Bet Saved"),
         QStringLiteral("Custom Bet has been successfully saved."), 64},
        {"nothing changed", [](CMessages &m) { m.RecordDidNotChange(FormActionType::Normal); },
         QStringLiteral("Nothing Has Changed"), QStringLiteral("No changes have been made."), 48},
        {"invalid data", [](CMessages &m) { m.RecordInvalid({QStringLiteral("A"), QStringLiteral("B")}); },
         QStringLiteral("Invalid custom bet"),
         QStringLiteral("Invalid custom bet information:\r\n\r\n* A\r\n* B\r\n"), 48},
        {"invalid data without messages", [](CMessages &m) { m.RecordInvalid({}); },
         QStringLiteral("Invalid custom bet"), QStringLiteral("Invalid custom bet information:\r\n\r\n"), 48},
        {"critical error", [](CMessages &m) { m.CriticalError(QStringLiteral("Disk full")); },
         QStringLiteral("Critical Error"),
         QStringLiteral("The following error has occurred: \r\n\r\nDisk full\r\n\r\nPlease contact your System "
                        "Administrator."),
         16},
        {"generic", [](CMessages &m) { m.GenericMessage(QStringLiteral("Hello"), 64 + 4, QStringLiteral("Title")); },
         QStringLiteral("Title"), QStringLiteral("Hello"), 68},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new recorder for each row, so the count of one below belongs to this call alone.
        Testing::PromptRecorder prompts;
        CMessages messages;
        messages.SetStyle(StyleType::All);
        // Given in lower case to show how each message treats it: "Custom Bet Deleted" capitalises
        // the words, while "Invalid custom bet" takes the text as set.
        messages.SetDescription(QStringLiteral("custom bet"));
        row.call(messages);
        // Stops the test when nothing was shown, because last() needs a recorded prompt.
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().title, row.title);
        EXPECT_EQ(prompts.last().text, row.text);
        EXPECT_EQ(prompts.last().style, row.style);
    }
}

TEST(CMessages, TheDefaultDescriptionInTheInvalidDataList)
{
    Testing::PromptRecorder prompts;
    CMessages messages;
    // One flag is enough for RecordInvalid, and with no description set the default "record" goes
    // into both title and text.
    messages.SetStyle(StyleType::InvalidData);
    messages.RecordInvalid({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Invalid record information:\r\n\r\n* A\r\n* B\r\n"));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid record"));
}

TEST(CMessages, NoToAQuestionCancels)
{
    // The three questions share one contract: No writes 1 to cancel, and Yes does not touch it. A
    // caller must therefore set cancel before asking.
    const std::function<void(CMessages &, qint16 &)> questions[] = {
        [](CMessages &m, qint16 &cancel) { m.RecordChanged(cancel, FormActionType::Exiting); },
        [](CMessages &m, qint16 &cancel) { m.BeforeRecordCancel(cancel); },
        [](CMessages &m, qint16 &cancel) { m.BeforeRecordDelete(cancel); },
    };
    for (const auto &ask : questions) {
        Testing::PromptRecorder prompts;
        CMessages messages;
        messages.SetStyle(StyleType::Warning);

        qint16 cancel = 0;
        // The answer has to be in place before the question is asked, as the call returns with the
        // answer already applied.
        prompts.Answer(MsgBox::No);
        ask(messages, cancel);
        EXPECT_EQ(cancel, 1);

        // 3 is a value the methods do not write themselves, so finding it afterwards shows that
        // Yes left the variable alone, where a reset to 0 would fail.
        cancel = 3;
        prompts.Answer(MsgBox::Yes);
        ask(messages, cancel);
        EXPECT_EQ(cancel, 3) << "Yes keeps the caller's value";

        // Questions belong to the Warning kind, so under this style none is shown and the No
        // prepared below has no effect.
        messages.SetStyle(StyleType::Informational);
        cancel = 0;
        prompts.Answer(MsgBox::No);
        ask(messages, cancel);
        EXPECT_EQ(cancel, 0) << "nothing shown, nothing changed";
        // Counts the No and Yes rounds above; the third call added no prompt.
        EXPECT_EQ(prompts.prompts().size(), 2);
    }
}

TEST(CMessages, TheFormActionDecides)
{
    Testing::PromptRecorder prompts;
    CMessages messages;
    messages.SetStyle(StyleType::All);
    qint16 cancel = 0;
    // StyleType::All does not override the form action: with these two arguments both calls stay
    // silent.
    messages.RecordChanged(cancel, FormActionType::Normal);
    messages.RecordDidNotChange(FormActionType::Exiting);
    EXPECT_TRUE(prompts.empty());
}

TEST(CMessages, StyleChoosesTheKindsShown)
{
    struct Row
    {
        const char *name;
        StyleType style;
        QStringList titles;
    };
    // Between them the three rows account for each of the nine calls in showEverything once. The
    // generic message has an information icon, so its title "T" falls under Informational.
    const Row rows[] = {
        {"warning and critical", StyleType::Warning | StyleType::Critical,
         {QStringLiteral("Save Changes"), QStringLiteral("Undo Changes"), QStringLiteral("Delete Record"),
          QStringLiteral("Critical Error")}},
        {"informational", StyleType::Informational,
         {QStringLiteral("Record Deleted"), QStringLiteral("Record Saved"), QStringLiteral("Nothing Has Changed"),
          QStringLiteral("T")}},
        {"invalid data", StyleType::InvalidData, {QStringLiteral("Invalid record")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Testing::PromptRecorder prompts;
        CMessages messages;
        messages.SetStyle(row.style);
        showEverything(messages);
        // Comparing the whole list of titles catches a missing, extra or reordered prompt.
        QStringList titles;
        for (const auto &prompt : prompts.prompts())
            titles << prompt.title;
        EXPECT_EQ(titles, row.titles);
    }
}

TEST(CMessages, GenericMessageByIcon)
{
    struct Row
    {
        const char *name;
        // Icon and buttons in one number. The row with YesNo shows that the buttons play no part
        // in the choice.
        int msgStyle;
        StyleType style;
        bool shown;
    };
    // The icon's bits decide. Exclamation is 48, that is 32 + 16, and so contains Critical, 16,
    // and passes under that style too. The reverse fails: 16 lacks the 32 needed for Warning.
    // Question, 32, and no icon, 0, belong to no kind, so even StyleType::All does not show them.
    const Row rows[] = {
        {"information, informational", MsgBox::Information, StyleType::Informational, true},
        {"information, warning", MsgBox::Information, StyleType::Warning, false},
        {"exclamation, warning", MsgBox::Exclamation | MsgBox::YesNo, StyleType::Warning, true},
        {"exclamation carries the critical bit", MsgBox::Exclamation, StyleType::Critical, true},
        {"exclamation, informational", MsgBox::Exclamation, StyleType::Informational, false},
        {"critical, critical", MsgBox::Critical, StyleType::Critical, true},
        {"critical, warning", MsgBox::Critical, StyleType::Warning, false},
        {"question never", MsgBox::Question, StyleType::All, false},
        {"no icon never", MsgBox::OKOnly, StyleType::All, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Testing::PromptRecorder prompts;
        CMessages messages;
        messages.SetStyle(row.style);
        messages.GenericMessage(QStringLiteral("M"), row.msgStyle, QStringLiteral("T"));
        EXPECT_EQ(!prompts.empty(), row.shown);
    }
}
