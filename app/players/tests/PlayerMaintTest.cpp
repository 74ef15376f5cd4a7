// The player maintenance window: adding, editing, saving, undoing and deleting a player, its key
// rules, the initial balance and the manager's overpayment setting, on both back-ends.

#include "app/players/frmPlayerMaint.h"
#include "app/players/frmPlayers.h"
#include "common/PromptService.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/RowlessDebitCredit.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Players::frmPlayerMaint;

namespace {

// Drives the window that adds and edits one player, mostly by key presses and clicks, and compares
// its boxes with the stored row. A test seeds players and the Manager settings, opens the window
// through openMaint, changes something, saves with Ctrl+S and reads the columns back with scalar.
// The window's callbacks fill saved and deletes, which show whether a save or delete really went
// through, while prompts holds what the user would have been told. Settings are changed before the
// window opens, as it takes them up then.
class PlayerMaintTest : public BackendTest
{
protected:
    // Returns the QVariant itself, so a test can tell a NULL column from a zero or an empty text.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    void run(const QString &sql) { Platform::Command(db()).Execute(sql); }
    // A PlayerID of 0 opens the window for a new player; another number loads that player, who has
    // to be stored already.
    std::unique_ptr<frmPlayerMaint> openMaint(qint32 playerID = 0)
    {
        auto window = std::make_unique<frmPlayerMaint>(db());
        // Collects the PlayerID of each save reported, which is how a test learns the number of a
        // new player.
        window->SetOnPlayerSaved([this](qint32 id) { saved << id; });
        window->SetOnPlayerDeleted([this] { ++deletes; });
        window->show();
        if (playerID == 0)
            window->AddPlayer();
        else
            window->GetPlayer(playerID);
        return window;
    }
    // The stored amount carries a sign: negative is owed to the player, positive is owed by him.
    Currency overPayment(qint32 playerID)
    {
        return scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {playerID}).value<Currency>();
    }
    // Reads 1 once payments above the balance due are allowed and 0 before; setting up an initial
    // balance is what switches it.
    int allowOverPayments() { return scalar(QStringLiteral("SELECT AllowOverPayments FROM Manager")).toInt(); }
    // Saves through the shortcut, so the key handling is covered along with the save.
    static void save(frmPlayerMaint &window) { QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier); }

    PromptRecorder prompts;
    QList<qint32> saved;
    // Counts the deletes the window reports, so a declined question must leave it as it was.
    int deletes = 0;
};

TEST_P(PlayerMaintTest, AddSaveEditUndoAndDelete)
{
    book().Player().Alias("Taken").Add();
    auto window = openMaint();
    EXPECT_EQ(window->windowTitle(), "Player Maintenance");
    EXPECT_EQ(window->StatusPrompt(), "Add new player information.");
    // New and Delete are off because no stored player is loaded yet.
    EXPECT_FALSE(window->ToolButton("New")->isEnabled());
    EXPECT_FALSE(window->ToolButton("Delete")->isEnabled());
    EXPECT_EQ(window->focusWidget(), window->txtData(frmPlayerMaint::Alias));
    // Ctrl+D does nothing while adding; Undo has nothing to undo.
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(prompts.empty());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Nothing to undo.");
    EXPECT_EQ(prompts.last().title, "Nothing To Undo");

    // A taken alias is refused with the list of problems.
    QTest::keyClicks(window->txtData(frmPlayerMaint::Alias), "taken");
    // The stored alias is "Taken" and the typed one "taken", so the check for duplicates has to
    // ignore case on both back-ends.
    save(*window);
    EXPECT_EQ(prompts.last().title, "Problem Saving Player Information");
    EXPECT_EQ(prompts.last().text, "The following issues need to be corrected:\r\n\r\n   * Alias already exists\r\n\r\n"
                                   "These problems must be corrected before you can proceed.");
    EXPECT_TRUE(saved.isEmpty());

    // Corrects the refused entry in the same window, which stayed in adding mode.
    window->txtData(frmPlayerMaint::Alias)->setText("Newman");
    window->txtData(frmPlayerMaint::FirstName)->setText("Nora");
    // The thousands separator is for reading; the column must hold 1234.5.
    window->txtData(frmPlayerMaint::CreditLimit)->setText("1,234.50");
    window->txtNotes()->setPlainText("Pays late\non Fridays");
    save(*window);
    ASSERT_EQ(saved.size(), 1);
    const qint32 newman = saved.first();
    // The callback and the window must agree on the new number, as later edits and the delete go
    // by it.
    EXPECT_EQ(window->PlayerID(), newman);
    EXPECT_EQ(scalar("SELECT Alias FROM Player WHERE PlayerID = ?", {newman}).toString(), "Newman");
    EXPECT_EQ(scalar("SELECT CreditLimit FROM Player WHERE PlayerID = ?", {newman}).value<Currency>(), Money("1234.5"));
    // A limit left blank is stored as NULL, which is not the same as a limit of zero.
    EXPECT_TRUE(Variant::IsNull(scalar("SELECT WagerLimit FROM Player WHERE PlayerID = ?", {newman})));
    EXPECT_EQ(scalar("SELECT Notes FROM Player WHERE PlayerID = ?", {newman}).toString(), "Pays late\non Fridays");
    // The save turned adding into editing, so the prompt changes and Delete comes on.
    EXPECT_EQ(window->StatusPrompt(), "Update player information.");
    EXPECT_TRUE(window->ToolButton("Delete")->isEnabled());

    // Undo reads the stored player again.
    window->txtData(frmPlayerMaint::FirstName)->setText("Nell");
    window->ToolButton("Undo")->click();
    // Nell was never saved, so the stored Nora comes back.
    EXPECT_EQ(window->txtData(frmPlayerMaint::FirstName)->text(), "Nora");

    // The first question is declined and the window must stay open; the second is accepted and
    // closes it.
    prompts.Answer(MsgBox::No);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    // No note of wagers above a count of none.
    EXPECT_EQ(prompts.last().text, "Are you sure you want to delete this player?\r\n\r\n"
                                   "This deletes the player with no wagers, no payment history. "
                                   "The player's balance due is 0.00.");
    EXPECT_EQ(prompts.last().title, "Warning");
    EXPECT_TRUE(window->isVisible());
    prompts.Answer(MsgBox::Yes);
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    // Two questions, but one delete carried out.
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Player WHERE PlayerID = ?", {newman}).toInt(), 0);
}

TEST_P(PlayerMaintTest, EnterSavesExceptInTheNotes)
{
    auto window = openMaint();
    window->txtData(frmPlayerMaint::Alias)->setText("Enid");
    window->txtNotes()->setFocus();
    QTest::keyClicks(window->txtNotes(), "one");
    // In this box Return is a line break and must not reach the save.
    QTest::keyClick(window->txtNotes(), Qt::Key_Return);
    QTest::keyClicks(window->txtNotes(), "two");
    EXPECT_EQ(window->txtNotes()->toPlainText(), "one\ntwo");
    EXPECT_TRUE(saved.isEmpty());
    window->txtData(frmPlayerMaint::Phone)->setFocus();
    // The same key in a one-line box saves the player, with the notes typed before.
    QTest::keyClick(window->txtData(frmPlayerMaint::Phone), Qt::Key_Return);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(scalar("SELECT Notes FROM Player WHERE PlayerID = ?", {saved.first()}).toString(), "one\ntwo");
}

TEST_P(PlayerMaintTest, AmountAndVigBoxesTakeOnlyTheirKeys)
{
    // Set before the window opens, because the vig boxes are shown just when this is on and a
    // hidden box can't take the focus.
    run("UPDATE Manager SET PlayerVigs = 1");
    auto window = openMaint();
    QLineEdit *limit = window->txtData(frmPlayerMaint::WagerLimit);
    limit->setFocus();
    // The letters and the second point are dropped as they are typed: 1, 2, point, 5 and 0 remain.
    QTest::keyClicks(limit, "1a2.5.0x");
    EXPECT_EQ(limit->text(), "12.50");
    // The key filter has to let editing keys through as well as digits.
    QTest::keyClick(limit, Qt::Key_Backspace);
    EXPECT_EQ(limit->text(), "12.5");
    EXPECT_EQ(limit->maxLength(), frmPlayerMaint::kAmountLength);

    QComboBox *vig = window->cboData(frmPlayerMaint::StraightVig);
    vig->setFocus();
    // A sign is taken at the start alone: the minus stays, the letter and the later plus are
    // dropped, and -110 is left.
    QTest::keyClicks(vig, "-1a1+0");
    EXPECT_EQ(vig->currentText(), "-110");
    // Moves the text of the boxes into the player's record, where the next line reads it.
    window->ValidateAllControls();
    EXPECT_EQ(window->Player().rstData().Value("StraightVig").toString(), "-110");
    // The whole text selected: a sign first empties the box and its column, then is taken.
    vig->lineEdit()->selectAll();
    QTest::keyClick(vig, Qt::Key_Plus);
    EXPECT_EQ(vig->currentText(), "+");
    // Already NULL with no validation in between, so it was the key press that emptied the column.
    EXPECT_TRUE(Variant::IsNull(window->Player().rstData().Value("StraightVig")));
    // The box already holds "+", so the typed minus is refused and 105 follows the plus.
    QTest::keyClicks(vig, "-105");
    EXPECT_EQ(vig->currentText(), "+105");
}

// The three choices run in turn on one database, so a setting switched by one case is still on for
// the next.
TEST_P(PlayerMaintTest, InitialBalanceIsWrittenAsChosen)
{
    struct Case
    {
        const char *name;
        int option;
        const char *amount;
        // No value means that the column has to be NULL, not zero.
        std::optional<Currency> stored;
    };
    // Paid In Full first: it leaves the manager's setting alone.
    const Case cases[] = {{"PaidInFull", frmPlayerMaint::PaidInFull, "", std::nullopt},
                          {"ManagerOwes", frmPlayerMaint::ManagerOwesPlayer, "250", Money("-250")},
                          {"PlayerOwes", frmPlayerMaint::PlayerOwesManager, "1,250.75", Money("1250.75")}};
    // Makes each alias unique and doubles as the number of saves expected so far.
    int alias = 0;
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        auto window = openMaint();
        ASSERT_TRUE(window->InitialBalanceAllowed());
        EXPECT_EQ(window->fraBalance()->title(), "Initial Balance");
        EXPECT_TRUE(window->optBalance(frmPlayerMaint::PaidInFull)->isChecked());
        // The amount box stays hidden until a choice that needs an amount is clicked, which also
        // moves the focus there.
        EXPECT_FALSE(window->txtData(frmPlayerMaint::Overpayment)->isVisibleTo(window.get()));
        window->txtData(frmPlayerMaint::Alias)->setText(QStringLiteral("Init%1").arg(++alias));
        window->optBalance(row.option)->click();
        if (row.option != frmPlayerMaint::PaidInFull) {
            EXPECT_TRUE(window->txtData(frmPlayerMaint::Overpayment)->isVisibleTo(window.get()));
            EXPECT_EQ(window->focusWidget(), window->txtData(frmPlayerMaint::Overpayment));
        }
        // The amount for Paid In Full is empty, so nothing is typed in that case.
        QTest::keyClicks(window->txtData(frmPlayerMaint::Overpayment), row.amount);
        save(*window);
        // The list runs on across the windows: 1, 2 and then 3 saves, with the newest PlayerID
        // last.
        ASSERT_EQ(saved.size(), alias);
        // The box takes a plain amount and the choice gives the sign: 250 that the manager owes is
        // stored as -250, and 1,250.75 that the player owes as 1250.75.
        const QVariant stored = scalar("SELECT OverPayment FROM Player WHERE PlayerID = ?", {saved.last()});
        if (row.stored)
            EXPECT_EQ(stored.value<Currency>(), *row.stored);
        else
            EXPECT_TRUE(Variant::IsNull(stored));
        // Still 0 after Paid In Full, then 1 after ManagerOwes, and it stays 1 for PlayerOwes.
        EXPECT_EQ(allowOverPayments(), row.stored ? 1 : 0);
    }
    // The setting was switched, and said so, once.
    int told = 0;
    for (const auto &prompt : prompts.prompts())
        told += prompt.title == QStringLiteral("Manager Updated") ? 1 : 0;
    // Two cases need the setting, but the second finds it on already, so one message is right.
    EXPECT_EQ(told, 1);
    // The first prompt of the whole test is this one, so the Paid In Full save before it raised
    // none.
    EXPECT_EQ(prompts.prompts().first().text,
              "The Manager information was changed to allow payments that exceed the balance due.\r\n"
              "This is necessary in order to set-up an initial balance.");
}

TEST_P(PlayerMaintTest, AStoredBalanceOpensAsItIsAndStaysOnAnUnchangedSave)
{
    const qint32 kay = book().Player().Alias("Kay").OverPayment("-1234.5").Add();
    auto window = openMaint(kay);
    // The minus sign becomes the choice, and the box shows the amount without it.
    EXPECT_TRUE(window->optBalance(frmPlayerMaint::ManagerOwesPlayer)->isChecked());
    EXPECT_EQ(window->txtData(frmPlayerMaint::Overpayment)->text(), "1,234.50");
    // Loading a balance checks the same button as a click does, but must not pull the focus to the
    // amount.
    EXPECT_NE(window->focusWidget(), window->txtData(frmPlayerMaint::Overpayment));
    window->ValidateAllControls();
    // Reading "1,234.50" back together with the choice has to give -1234.5 again, or an untouched
    // player would count as changed.
    EXPECT_FALSE(window->Player().DataChanged());
    save(*window);
    EXPECT_EQ(overPayment(kay), Money("-1234.5"));
    // The save set up no initial balance: the manager's setting stays as it was, and nothing is said.
    EXPECT_EQ(allowOverPayments(), 0);
    EXPECT_TRUE(prompts.empty());

    // Paid In Full empties the box and the column at once.
    window->optBalance(frmPlayerMaint::PaidInFull)->click();
    EXPECT_EQ(window->txtData(frmPlayerMaint::Overpayment)->text(), QString());
    // The record is NULL before any save, so the change doesn't wait for the box to be left.
    EXPECT_TRUE(Variant::IsNull(window->Player().rstData().Value("OverPayment")));
}

TEST_P(PlayerMaintTest, WithoutASavedManagerNoBalanceCanBeGiven)
{
    // Removed before the window opens, so it finds no manager and turns the balance section off.
    run("DELETE FROM Manager");
    const qint32 kay = book().Player().Alias("Kay").OverPayment("40").Add();
    auto window = openMaint(kay);
    EXPECT_FALSE(window->InitialBalanceAllowed());
    EXPECT_TRUE(window->lblBalanceMsg()->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblBalanceMsg()->text(), "To activate this section, the manager screen must be completed.");
    for (int option : {1, 2, 3})
        EXPECT_FALSE(window->optBalance(option)->isEnabled()) << option;
    // setText gets round what a user could type; the save has to leave the balance out by itself.
    window->txtData(frmPlayerMaint::Overpayment)->setText("99");
    window->txtData(frmPlayerMaint::FirstName)->setText("Kate");
    save(*window);
    // The stored 40 stays and the 99 is ignored, while the name in the same save is taken.
    EXPECT_EQ(overPayment(kay), Money("40"));
    EXPECT_EQ(scalar("SELECT FirstName FROM Player WHERE PlayerID = ?", {kay}).toString(), "Kate");
}

TEST_P(PlayerMaintTest, APlayerWithWagersShowsHisBalanceDue)
{
    // A won wager shows its whole return of 1,909.09 as due to the player, in green; a lost one
    // shows its amount of 1,210 as due to the manager, in red.
    struct Case
    {
        const char *name;
        bool won;
        const char *amount;
        QString text;
        QColor colour;
    };
    const Case cases[] = {
        {"Won", true, "1000", "Balance Due To Player: $1,909.09", QColor(0, 128, 0)},
        {"Lost", false, "1210", "Balance Due To Manager: $1,210.00", QColor(255, 0, 0)},
    };
    // One game serves both cases, since the balance follows the player's own wager.
    const int game = book().Game().Teams("Dallas", "Miami").Add();
    book().Line().Game(game).Spread("-3.5").Add();
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const qint32 player = book().Player().Alias(row.name).Add();
        // Kept in a variable so that the result can be chosen by case; it has to be set before Add
        // stores the wager.
        auto wager = book().Wager().Player(player).Amount(row.amount).Pick(game).Spread(Side::Away);
        if (row.won)
            wager.Won("1909.09");
        else
            wager.Lost();
        wager.Add();
        auto window = openMaint(player);
        EXPECT_FALSE(window->InitialBalanceAllowed());
        EXPECT_EQ(window->fraBalance()->title(), "Balance Information");
        EXPECT_FALSE(window->optBalance(frmPlayerMaint::PaidInFull)->isVisibleTo(window.get()));
        EXPECT_EQ(window->lblBalance()->text(), row.text);
        // WindowText is the palette role a label draws its text with.
        EXPECT_EQ(window->lblBalance()->palette().color(QPalette::WindowText), row.colour);
        EXPECT_TRUE(window->lblNote()->isVisibleTo(window.get()));
    }
}

TEST_P(PlayerMaintTest, DeletingHisWagersOpensTheInitialBalanceAgain)
{
    const int game = book().Game().Teams("Dallas", "Miami").Add();
    book().Line().Game(game).Spread("-3.5").Add();
    const qint32 ann = book().Player().Alias("Ann").OverPayment("15").Add();
    book().Wager().Player(ann).Amount("110").Pick(game).Spread(Side::Away).Lost().Add();
    auto window = openMaint(ann);
    ASSERT_FALSE(window->InitialBalanceAllowed());
    prompts.Answer(MsgBox::Yes);
    window->DeletePlayerWagers();
    // The 125.00 is the lost 110 and the 15 he already owed. The message names the 15 apart,
    // because this delete clears it as well.
    EXPECT_EQ(prompts.last().text,
              "Are you sure you want to delete all the wagers for this player?\r\n\r\nThis deletes 1 wager, no payment "
              "history, the debit/credit (15.00 owed by the player). The player's balance due of "
              "125.00, owed by the player to the manager, goes with them: nobody owes it afterwards.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Wager WHERE PlayerID = ?", {ann}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Picks").toInt(), 0);
    // Without wagers the balance can be set up from the start again, in the same window and
    // without loading the player anew.
    EXPECT_TRUE(window->InitialBalanceAllowed());
    EXPECT_EQ(window->fraBalance()->title(), "Initial Balance");
    EXPECT_TRUE(window->optBalance(frmPlayerMaint::PaidInFull)->isChecked());
    // Deleting the player closes the window; deleting his wagers leaves it open, as there is still
    // a player to edit.
    EXPECT_TRUE(window->isVisible());
}

// A player with no wager and no row of payment history now, owed what a delete moved into his
// debit/credit (its row deleted since), has no initial balance: his debit/credit shows as his
// balance due, a phone number saved leaves it and the manager's setting alone, and closing
// unchanged asks nothing.
TEST_P(PlayerMaintTest, APlayerOwedWhatADeleteMovedHasNoInitialBalance)
{
    const qint32 eve = book().Player().Alias("eve").Add();
    OwedAfterItsRowWent(book(), db(), eve, QStringLiteral("6"));
    // Makes sure of the starting point: with a payment row left, the lack of an initial balance
    // would have another cause.
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM PaymentHistory", {}).toInt(), 0);
    auto window = openMaint(eve);
    EXPECT_FALSE(window->InitialBalanceAllowed());
    EXPECT_EQ(window->fraBalance()->title(), "Balance Information");
    EXPECT_FALSE(window->optBalance(frmPlayerMaint::PaidInFull)->isVisibleTo(window.get()));
    // Stored as -6; the direction is told in words, so the amount shows no minus.
    EXPECT_EQ(window->lblBalance()->text(), "Balance Due To Player: $6.00");
    window->txtData(frmPlayerMaint::Phone)->setText("555-0100");
    save(*window);
    EXPECT_EQ(scalar("SELECT Phone FROM Player WHERE PlayerID = ?", {eve}).toString(), "555-0100");
    // A save of other boxes must not write the balance, which isn't open to editing here.
    EXPECT_EQ(overPayment(eve), Money("-6"));
    EXPECT_EQ(allowOverPayments(), 0);
    EXPECT_TRUE(prompts.empty());
    window->close();
    EXPECT_TRUE(prompts.empty()) << "nothing was typed since the save";
}

TEST_P(PlayerMaintTest, ClosingUnchangedAsksNothing)
{
    const qint32 kay = book().Player().Alias("Kay").Add();
    const qint32 lee = book().Player().Alias("Lee").OverPayment("-20").Add();
    // Kay has no balance set and Lee has one with a sign and formatting; neither may look like an
    // edit.
    for (const qint32 player : {kay, lee}) {
        auto window = openMaint(player);
        // Reads every box back into the record first, the step where a mere difference in format
        // could pass for a change.
        window->ValidateAllControls();
        window->close();
        EXPECT_FALSE(window->isVisible());
        // The last prompt is read just when there is one, so the failure text shows which question
        // came up.
        EXPECT_TRUE(prompts.empty()) << player << ": " << (prompts.empty() ? std::string() : prompts.last().text.toStdString());
        // Gives the next player an empty record.
        prompts.clear();
    }
}

TEST_P(PlayerMaintTest, ClosingAsksOnceAndARefusedSaveKeepsTheWindow)
{
    book().Player().Alias("Taken").Add();
    const qint32 kay = book().Player().Alias("Kay").Add();
    auto window = openMaint(kay);
    window->txtData(frmPlayerMaint::Alias)->setText("Taken");
    prompts.Answer(MsgBox::Yes);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // Yes to the question starts the save, the taken alias refuses it, and the refusal is the
    // second prompt; the question isn't asked again.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts().at(0).title, "Player Information Changed");
    EXPECT_EQ(prompts.prompts().at(0).text,
              "The player information has changed.\r\n\r\nDo you want to save your changes?");
    EXPECT_EQ(prompts.last().title, "Problem Saving Player Information");
    EXPECT_TRUE(window->isVisible());
    // Declining the save lets the window close and drops the typed alias.
    prompts.Answer(MsgBox::No);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(scalar("SELECT Alias FROM Player WHERE PlayerID = ?", {kay}).toString(), "Kay");
}

TEST_P(PlayerMaintTest, TheVigsFrameShowsOnlyWithPlayerVigs)
{
    // Stays open with the setting off, so its height can be compared with that of the second
    // window.
    auto without = openMaint();
    EXPECT_FALSE(without->fraVigs()->isVisibleTo(without.get()));
    run("UPDATE Manager SET PlayerVigs = 1");
    auto with = openMaint();
    EXPECT_TRUE(with->fraVigs()->isVisibleTo(with.get()));
    EXPECT_GT(with->cboData(frmPlayerMaint::StraightVig)->count(), 0);
    // The frame takes up room of its own, so the window has to grow with it.
    EXPECT_GT(with->height(), without->height());
}

// The list's New opens the window modally; a save there shows the new player on the list.
TEST_P(PlayerMaintTest, TheListOpensItAndShowsTheSavedPlayer)
{
    book().Player().Alias("Abe").Add();
    Players::frmPlayers list(db());
    list.LoadGrid();
    list.show();
    bool seen = false;
    // Queued before the shortcut is pressed: the window opens modally and holds up the keyClick
    // below, so this has to run from inside its event loop.
    QTimer::singleShot(0, [&seen] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *maint = qobject_cast<frmPlayerMaint *>(widget);
            // Other top-level widgets, the list among them, are passed over.
            if (!maint || !maint->isVisible())
                continue;
            seen = true;
            maint->txtData(frmPlayerMaint::Alias)->setText("Zed");
            QTest::keyClick(maint, Qt::Key_S, Qt::ControlModifier);
            // Closing ends the modal loop; without it the keyClick below would not return.
            maint->close();
        }
    });
    QTest::keyClick(&list, Qt::Key_N, Qt::ControlModifier);
    // Shows that the timer really found the window, since its steps would otherwise be skipped
    // without a word.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(list.isEnabled());
    // The list has moved to the new player, not stayed on Abe.
    EXPECT_EQ(list.CurrentPlayerID(), scalar("SELECT PlayerID FROM Player WHERE Alias = 'Zed'").toInt());
    EXPECT_EQ(list.PanelText("PlayerCount"), "Total Players: 2");
}

} // namespace

// Supplies the back-ends as the suite's parameters, which the TEST_P tests need in order to run.
CORBALT_INSTANTIATE_BACKENDS(PlayerMaintTest);
