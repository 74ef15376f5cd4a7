// The existing-data dialog on its own: its answers, the proposed new name and its refusals.

#include "dbtools/loader/frmOptions.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace Corbalt::Testing {
namespace {

// Builds the question for a name that is already in the book. The order of the options fixes the
// answers' numbers: 0 overwrites, 1 renames and 2 leaves the data alone.
Loader::OptionsQuestion Question(const QString &name, bool renaming = true)
{
    Loader::OptionsQuestion q;
    q.sName = name;
    q.caption = name + QStringLiteral(" Exists In Your Corbalt");
    q.message = QStringLiteral("You currently have %1 set-up in your sports book.").arg(name);
    q.options = {QStringLiteral("Overwrite"), QStringLiteral("Rename"), QStringLiteral("Leave")};
    q.sOverwriteMsg = QStringLiteral("By overwritting ") + name + QStringLiteral(", you will lose it.");
    q.bRenamingAllowed = renaming;
    return q;
}

TEST(OptionsDialog, EnterLeavesAndEscapeCancelAndTheCloseBoxAllGiveTwo)
{
    // Return is among them because Leave is the choice a fresh dialog starts with, so confirming
    // without choosing changes nothing.
    const std::function<void(Loader::frmOptions &)> ways[] = {
        [](Loader::frmOptions &d) { QTest::keyClick(&d, Qt::Key_Return); },
        [](Loader::frmOptions &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](Loader::frmOptions &d) { d.CancelButton()->click(); },
        [](Loader::frmOptions &d) { d.close(); },
    };
    for (const auto &way : ways) {
        // Each way closes its dialog, so each one gets a new one.
        Loader::frmOptions dialog;
        dialog.Apply(Question(QStringLiteral("NFL")));
        dialog.OptionSelected = 0; // what a caller might have left: never taken as an overwrite
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        way(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.OptionSelected, 2);
    }
}

TEST(OptionsDialog, RenameProposesTheFirst24CharactersAndRefusesABlankName)
{
    PromptRecorder prompts;
    Loader::frmOptions dialog;
    dialog.Apply(Question(QStringLiteral("Intercontinental Rugby League")));
    dialog.show();
    EXPECT_FALSE(dialog.RenameBox()->isEnabled());
    dialog.Option(1)->click();
    // "Intercontinental Rugby L" is exactly 24 characters, and " (old)" adds 6, which fills the
    // box's limit of 30. A longer cut would not fit.
    EXPECT_EQ(dialog.RenameBox()->text(), "Intercontinental Rugby L (old)");
    EXPECT_EQ(dialog.RenameBox()->maxLength(), 30);
    EXPECT_TRUE(dialog.RenameBox()->isEnabled());

    // Blanks alone count as no name: OK shows the box and leaves the dialog open for another try.
    dialog.RenameBox()->setText(QStringLiteral("   "));
    dialog.cmdOK_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, "How To Rename");
    EXPECT_EQ(prompts.last().text, "Please indicate how to rename Intercontinental Rugby League that's currently in your "
                                   "sports book.");
    EXPECT_TRUE(dialog.isVisible());

    dialog.RenameBox()->setText(QStringLiteral("  Old League  "));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.OptionSelected, 1);
    // The blanks around the typed name are cut off before it is handed back.
    EXPECT_EQ(dialog.sRename, "Old League");
    EXPECT_FALSE(dialog.isVisible());
}

TEST(OptionsDialog, AnOverwriteNeedsItsYes)
{
    PromptRecorder prompts;
    // The answers are used in this order: No for the first OK, Yes for the second.
    prompts.Answer(MsgBox::No);
    prompts.Answer(MsgBox::Yes);
    Loader::frmOptions dialog;
    dialog.Apply(Question(QStringLiteral("NFL")));
    dialog.show();
    dialog.Option(0)->click();
    dialog.cmdOK_Click();
    // A No only takes back the OK: the dialog stays open with Overwrite still chosen, so the user
    // can confirm again or choose something else.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Option(0)->isChecked());
    EXPECT_EQ(prompts.last().title, "Overwrite Data");
    EXPECT_EQ(prompts.last().text, "By overwritting NFL, you will lose it.\r\n\r\nDo you want to proceed?");
    // Its Yes deletes: Enter answers No.
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation | MsgBox::YesNo | MsgBox::DefaultButton2);
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.OptionSelected, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(OptionsDialog, WithoutRenamingTheBoxIsNeverShownAndTheSecondChoiceStillAnswers)
{
    Loader::frmOptions dialog;
    dialog.Apply(Question(QStringLiteral("2030 NFL"), false));
    dialog.show();
    dialog.Option(1)->click();
    EXPECT_FALSE(dialog.RenameBox()->isVisible());
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.OptionSelected, 1);
    // The proposed name is handed back although its box was never shown. "2030 NFL" is shorter
    // than 24 characters, so it is kept whole before " (old)".
    EXPECT_EQ(dialog.sRename, "2030 NFL (old)");
}

} // namespace
} // namespace Corbalt::Testing
