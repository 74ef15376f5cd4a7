// The record screens: the manager's settings with the computer's time-zone difference, and the
// maintenance of one user.

#include "app/screenkit/tests/WindowChecks.h"
#include "app/shell/TimeZoneChoice.h"
#include "app/shell/frmManager.h"
#include "app/shell/frmUserMaint.h"
#include "business/accounts/CPlayer.h"
#include "business/accounts/PasswordHash.h"
#include "testing/QuickHashes.h"
#include "common/CCommon.h"
#include "common/RuntimeErrors.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/TransactionGuard.h"
#include "testing/DbFixture.h"
#include "testing/HeldRows.h"
#include "testing/PromptRecorder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <optional>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Shell::frmManager;
using Shell::frmUserMaint;
namespace TimeZoneChoice = Shell::TimeZoneChoice;

namespace {

// StoredValue and EntryText must undo each other for the whole list, the empty entry included, or
// a saved choice would come back as a different one.
TEST(TimeZoneChoice, EveryEntryRoundTripsThroughItsStoredValue)
{
    const QStringList &entries = TimeZoneChoice::Entries();
    // The list is the empty entry, "IN", the entries behind at 2 to 15 and the entries ahead at 16
    // to 33, which makes 34.
    ASSERT_EQ(entries.size(), 34);
    EXPECT_EQ(entries.at(0), QString());
    EXPECT_EQ(entries.at(1), QStringLiteral("IN"));
    EXPECT_EQ(entries.at(2), QStringLiteral("1.0 hour behind"));
    EXPECT_EQ(entries.at(15), QStringLiteral("13.0 hours behind"));
    EXPECT_EQ(entries.at(16), QStringLiteral("1.0 hour ahead"));
    EXPECT_EQ(entries.at(33), QStringLiteral("13.0 hours ahead"));
    for (const QString &entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        EXPECT_EQ(TimeZoneChoice::EntryText(TimeZoneChoice::StoredValue(entry)), entry);
    }
    const std::pair<const char *, const char *> stored[] = {{"IN", "0"},
                                                            {"3.5 hours behind", "-3.5"},
                                                            {"1.0 hour behind", "-1.0"},
                                                            {"13.0 hours ahead", "13.0"},
                                                            {"5.5 hours ahead", "5.5"}};
    for (const auto &[entry, value] : stored)
        EXPECT_EQ(TimeZoneChoice::StoredValue(QString::fromLatin1(entry)), QString::fromLatin1(value));
    // Written in another form: no entry reads so.
    EXPECT_FALSE(entries.contains(TimeZoneChoice::EntryText(QStringLiteral("-1"))));
    // The list has no quarter hours, and "-1" above lacks the decimal that the stored form "-1.0"
    // has.
    EXPECT_FALSE(entries.contains(TimeZoneChoice::EntryText(QStringLiteral("2.25"))));
}

TEST(BankRollAdjustment, ChecksTheCharactersThenReadsTheLeadingNumber)
{
    // Commas are dropped wherever they stand, so "1,50" reads as 150. Reading then stops at the
    // first character that cannot continue the number: "12-3" gives 12 and "--5" gives 0. No value
    // means that a character was refused, which is different from an accepted text without a
    // number, which gives 0.
    const std::pair<const char *, std::optional<Currency>> cases[] = {
        {"-250", Money("-250")},   {"1,500", Money("1500")}, {"1,000.25", Money("1000.25")},
        {"1,50", Money("150")},    {"12-3", Money("12")},    {"1.2.3", Money("1.2")},
        {"12,", Money("12")},      {"--5", Money("0")},      {"", Money("0")},
        {" 500 ", std::nullopt},   {"abc", std::nullopt},    {"$5", std::nullopt},
        {"1 000", std::nullopt},
    };
    for (const auto &[text, amount] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(frmManager::AdjustmentAmount(QString::fromLatin1(text)), amount);
    }
    // Past the range of money is an error, never 0.
    EXPECT_CORBALT_ERROR(frmManager::AdjustmentAmount(QStringLiteral("999,999,999,999,999")), RuntimeError::Overflow);
}

// Each test runs once for each database backend. The fixture adds a time-zone folder of its own, a
// script of amounts for the manager's adjustment question and a recorder for the message boxes, so
// no test waits for a person or touches the computer's real setting.
class RecordScreensTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip in the base class returns from its SetUp alone, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_zoneFolder.isValid());
        // The folder is a setting for the whole process, so TearDown must put it back before the
        // temporary folder goes away with the fixture.
        CCommon::SetTimeZoneINIFolder(m_zoneFolder.path());
    }
    void TearDown() override
    {
        CCommon::SetTimeZoneINIFolder(QString());
        BackendTest::TearDown();
    }

    // Gives the first field of the first row. No row gives an invalid QVariant, on which toInt()
    // reads 0, so a count or flag of 0 is worth checking with a query that surely has a row.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        Platform::Recordset rst;
        rst.Open(sql, db(), values);
        return rst.IsEOF() ? QVariant() : rst.Field(0).Value();
    }
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }

    // The manager's window on the test's book; adjustments answer from the script.
    std::unique_ptr<frmManager> openManager()
    {
        auto window = std::make_unique<frmManager>(db(), QStringLiteral("Corbalt"), false);
        // Takes the next scripted answer. An exhausted script returns no value, so a question
        // repeated more often than a test expects ends there; an empty QString, by contrast, is an
        // answer with no text.
        window->SetAmountInput([this](const QString &, const QString &) -> std::optional<QString> {
            if (amounts.empty())
                return std::nullopt;
            QString next = amounts.front();
            amounts.pop_front();
            return next;
        });
        window->show();
        // Reads the record into the window, so rows a test prepares must be in place before
        // openManager is called.
        window->GetManager();
        return window;
    }

    QString zoneFile() const { return CCommon::TimeZoneINIFile(); }
    // Reads the file through a CCommon of its own, so the answer does not depend on what an open
    // window holds.
    QString storedZone()
    {
        CCommon common;
        return common.ReadTimeZoneINI();
    }

    std::deque<QString> amounts;
    PromptRecorder prompts;
    QuickHashes quick;
    QTemporaryDir m_zoneFolder;
};

TEST_P(RecordScreensTest, BankRollAdjustsInMoneyAndSaves)
{
    run(QStringLiteral("UPDATE Manager SET Balance = ?"), {QVariant::fromValue(Money("1000"))});
    auto window = openManager();
    // Box 7 shows the balance, with thousands separators and two decimals.
    QLineEdit *balance = window->txtData(7);
    EXPECT_EQ(balance->text(), QStringLiteral("1,000.00"));

    amounts = {QStringLiteral("-250")};
    window->cmdAdjustFunds_Click();
    EXPECT_EQ(balance->text(), QStringLiteral("750.00"));
    // A character other than a digit, ".", "," or "-" is asked for again; an empty answer changes
    // nothing; "12-3" passes the check and adds its leading number.
    amounts = {QStringLiteral("12a"), QStringLiteral("1,500")};
    // One click uses both answers: "12a" is refused with a prompt, then 1,500 is added to 750,
    // giving 2,250.
    window->cmdAdjustFunds_Click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Amount must be numeric."));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid Amount"));
    EXPECT_EQ(balance->text(), QStringLiteral("2,250.00"));
    amounts = {QString()};
    window->cmdAdjustFunds_Click();
    EXPECT_EQ(balance->text(), QStringLiteral("2,250.00"));
    amounts = {QStringLiteral("12-3")};
    window->cmdAdjustFunds_Click();
    // The leading 12 of "12-3" is added: 2,250 + 12 = 2,262.
    EXPECT_EQ(balance->text(), QStringLiteral("2,262.00"));
    // An amount money cannot hold is refused with the error and asked for again.
    amounts = {QStringLiteral("999,999,999,999,999"), QString()};
    // The refusal adds the second prompt, and the empty answer that follows ends the question with
    // the balance unchanged.
    window->cmdAdjustFunds_Click();
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Invalid Amount"));
    EXPECT_EQ(balance->text(), QStringLiteral("2,262.00"));

    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Balance FROM Manager")).value<Currency>(), Money("2262"));

    // Cents add exactly, and a balance below zero shows in red.
    run(QStringLiteral("UPDATE Manager SET Balance = ?"), {QVariant::fromValue(Money("0.10"))});
    // The row was changed behind the window's back. Undo reads it again, so the next adjustment
    // starts from 0.10 and not from 2,262.
    window->ToolButton(QStringLiteral("Undo"))->click();
    amounts = {QStringLiteral("0.20")};
    window->cmdAdjustFunds_Click();
    EXPECT_EQ(balance->text(), QStringLiteral("0.30"));
    window->ToolButton(QStringLiteral("Save"))->click();
    // In binary floating point 0.10 + 0.20 is not exactly 0.3, so this comparison would fail if
    // the sum were made in doubles.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Balance FROM Manager")).value<Currency>(), Money("0.3"));
    amounts = {QStringLiteral("-1")};
    window->cmdAdjustFunds_Click();
    EXPECT_EQ(balance->text(), QStringLiteral("-0.70"));
    // 0.30 - 1 = -0.70, and the colour is read from the box's own palette.
    EXPECT_EQ(balance->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_P(RecordScreensTest, VigTextsAreCheckedAndSignedOnSave)
{
    struct Case
    {
        const char *typed;
        const char *stored; // nullptr: refused
    };
    // A bare number gets a plus sign, a signed one stays as it is, and "even" is taken in either
    // case and stored as typed. The letter o in "11o" and an empty text are refused.
    const Case cases[] = {{"110", "+110"}, {"-115", "-115"}, {"even", "even"}, {"EVEN", "EVEN"}, {"11o", nullptr},
                          {"", nullptr}};
    auto window = openManager();
    // The amount box can be used only while this check box is on, so it has to be clicked before a
    // text is entered.
    window->chkData(1)->click(); // Apply Vig on
    ASSERT_TRUE(window->cboData(1)->isEnabled());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, so that an empty list speaks of this save and not of an earlier
        // one.
        prompts.clear();
        window->cboData(1)->setEditText(QString::fromLatin1(c.typed));
        window->ToolButton(QStringLiteral("Save"))->click();
        if (c.stored) {
            EXPECT_TRUE(prompts.empty());
            EXPECT_EQ(scalar(QStringLiteral("SELECT VigAmt FROM Manager")).toString(), QString::fromLatin1(c.stored));
            // The box takes over the stored form as well: after saving "110" it reads "+110".
            EXPECT_EQ(window->cboData(1)->currentText(), QString::fromLatin1(c.stored));
        } else {
            ASSERT_FALSE(prompts.empty());
            EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Manager Information"));
            EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("   * ")));
        }
    }
    // Turning the vig off empties the amount and stores none.
    window->chkData(1)->click();
    // The last case left an empty text that was refused while the vig was on. With the vig off the
    // same empty amount is allowed, and it is stored as null.
    EXPECT_FALSE(window->cboData(1)->isEnabled());
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT VigAmt FROM Manager"))));
}

TEST_P(RecordScreensTest, VigBoxTakesDigitsAndOneSign)
{
    auto window = openManager();
    window->chkData(1)->click();
    QComboBox *vig = window->cboData(1);
    vig->setFocus();
    // Selecting the old text first makes the typed keys replace it.
    vig->lineEdit()->selectAll();
    // Of the seven keys the "a", the second "+" and the "-" are swallowed, which leaves "+120".
    QTest::keyClicks(vig, QStringLiteral("+1a+2-0"));
    EXPECT_EQ(vig->currentText(), QStringLiteral("+120"));
}

// Debits/credits are cleared only by the save that turns them off, after a question that names
// each player and amount, with No as its default; every later save keeps what deletes and
// regrades move into them.
TEST_P(RecordScreensTest, OnlyTheSaveThatTurnsDebitsCreditsOffClearsThemAfterItsQuestion)
{
    run(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
    run(QStringLiteral("INSERT INTO Player (Alias, OverPayment) VALUES ('Ann', ?), ('Bob', ?)"),
        {QVariant::fromValue(Money("25")), QVariant::fromValue(Money("-52"))});
    // The sum tells the outcomes apart: 25 - 52 = -27 while both stand, -52 if Ann alone were
    // cleared, 25 if Bob alone were, and 0 when both are.
    const QString owed = QStringLiteral("SELECT SUM(OverPayment) FROM Player");
    const QString logged = QStringLiteral("SELECT COUNT(*) FROM PaymentHistory");
    auto window = openManager();

    // Turning the box off warns at once, but the clearing waits for the save.
    window->chkData(5)->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Player Debits/Credits Exist"));
    EXPECT_EQ(scalar(owed).value<Currency>(), Money("-27")); // only a warning

    // A refused save clears nothing.
    window->txtData(0)->setText(QString());
    // The emptied first box makes the save fail its checks, so the box being off must not clear
    // anything yet.
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Manager Information"));
    EXPECT_EQ(scalar(owed).value<Currency>(), Money("-27"));

    // The question names each player and amount; Enter (its default) and No save nothing.
    window->txtData(0)->setText(QStringLiteral("Boss"));
    prompts.clear();
    window->ToolButton(QStringLiteral("Save"))->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Player Debits/Credits Exist"));
    // A positive amount is what the player owes and a negative one what the player is owed, shown
    // without its minus: -52 reads "is owed 52.00".
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Ann owes 25.00"))) << qPrintable(prompts.last().text);
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("Bob is owed 52.00"))) << qPrintable(prompts.last().text);
    EXPECT_EQ(MsgBox::DefaultAnswer(prompts.last().style), MsgBox::No);
    EXPECT_EQ(scalar(owed).value<Currency>(), Money("-27"));
    // The No stops the whole save, so the setting itself is still on in the database.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllowOverPayments FROM Manager")).toInt(), 1);

    prompts.Answer(MsgBox::Yes);
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_EQ(scalar(owed).value<Currency>(), Currency());
    // Ann and Bob each get one row in the payment history, so the clearing can be traced later.
    EXPECT_EQ(scalar(logged).toInt(), 2) << "an adjustment row each";
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllowOverPayments FROM Manager")).toInt(), 0);

    // A delete moves 52 into a debit/credit while the box stays off: a later save (a phone
    // number) asks nothing and keeps it.
    run(QStringLiteral("UPDATE Player SET OverPayment = ? WHERE Alias = 'Bob'"), {QVariant::fromValue(Money("-52"))});
    prompts.clear();
    window->txtData(4)->setText(QStringLiteral("555-0100"));
    window->ToolButton(QStringLiteral("Save"))->click();
    // The stored setting was already off before this save, so it turns nothing off and has nothing
    // to ask.
    EXPECT_TRUE(prompts.empty()) << qPrintable(prompts.last().text);
    EXPECT_EQ(scalar(owed).value<Currency>(), Money("-52"));
    EXPECT_EQ(scalar(logged).toInt(), 2);

    // Allowed again: the debit/credit stays.
    window->chkData(5)->click();
    window->ToolButton(QStringLiteral("Save"))->click();
    // Turning the setting on again changes the permission alone and leaves Bob's 52 untouched.
    EXPECT_EQ(scalar(owed).value<Currency>(), Money("-52"));
}

// Another computer adjusts a debit/credit the question named while the clerk answers Yes: the save
// compares with what it committed (on the server it waits for that adjustment under way) and
// refuses, nothing saved and nothing cleared.
TEST_P(RecordScreensTest, ADebitCreditChangedAsTheClearingIsAnsweredRefusesTheSave)
{
    run(QStringLiteral("UPDATE Manager SET AllowOverPayments = 1"));
    run(QStringLiteral("INSERT INTO Player (Alias, OverPayment) VALUES ('Ann', ?), ('Bob', ?)"),
        {QVariant::fromValue(Money("25")), QVariant::fromValue(Money("-52"))});
    // The id is looked up because the database hands it out.
    const qint32 ann = scalar(QStringLiteral("SELECT PlayerID FROM Player WHERE Alias = 'Ann'")).toInt();
    // The other computer's adjustment of Ann, 25 to 80, with its row.
    const auto adjust = [ann](const Platform::Connection &connection) {
        // Goes through CPlayer instead of a plain UPDATE, so the change also leaves its row in the
        // payment history. The amounts are the old value, the new one and their difference: 80 -
        // 25 = 55.
        CPlayer player;
        player.SetActiveConnection(connection);
        player.TakeReadMark();
        player.AdjustOverPayment(ann, Money("25"), Money("80"), Money("55"), QStringLiteral("Player"),
                                 QDateTime(QDate(2026, 12, 14), QTime(9, 0)), QString());
    };
    auto window = openManager();
    window->chkData(5)->click();
    // Held until the save is seen waiting for it (on SQLite, until the save begins).
    std::optional<Testing::HeldElsewhere> other;
    // The recorder runs the first function when the prompt comes up and answers Yes afterwards,
    // which places the change between the question and the clearing.
    prompts.AnswerAfter(
        [&] {
            other.emplace(backend(), connectionOpener(), adjust);
            other->Saving();
        },
        MsgBox::Yes);
    window->ToolButton(QStringLiteral("Save"))->click();
    // If the question did not come up there is nothing to finish, and using the empty optional
    // would be undefined behaviour.
    if (other)
        other->Done();
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("changed after you were asked"))) << qPrintable(prompts.last().text);
    // Ann keeps the other computer's 80: the clearing agreed to for 25 must not wipe out an amount
    // the clerk has not seen.
    EXPECT_EQ(scalar(QStringLiteral("SELECT OverPayment FROM Player WHERE PlayerID = ?"), {ann}).value<Currency>(), Money("80"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentHistory")).toInt(), 1) << "the adjustment's row alone";
    // The setting stays on as well, because the refusal covers the whole save and not just the
    // clearing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT AllowOverPayments FROM Manager")).toInt(), 1);
}

TEST_P(RecordScreensTest, StoredManagerPasswordIsNeverShownAndKeptUnlessTyped)
{
    // The hash is written straight to the row, so the window meets a password it did not set
    // itself.
    run(QStringLiteral("UPDATE Manager SET PasswordRequired = 1, PasswordHash = ?"),
        {PasswordHash::Make(QStringLiteral("secret"))});
    auto window = openManager();
    // Boxes 6 and 8 take the password and its repetition. They stay empty when a password is
    // stored, and the note is what tells the user that there is one.
    EXPECT_TRUE(window->txtData(6)->text().isEmpty());
    EXPECT_TRUE(window->txtData(8)->text().isEmpty());
    EXPECT_TRUE(window->PasswordNote()->isVisibleTo(window.get()));
    // Changes something else, so that there is a real save during which the empty password boxes
    // must not overwrite the hash.
    window->txtData(1)->setText(QStringLiteral("Pat"));
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(window->Manager().PasswordValid(QStringLiteral("Manager"), QStringLiteral("secret")));

    window->txtData(6)->setText(QStringLiteral("new one"));
    // The repetition differs in case and is still accepted as the same password.
    window->txtData(8)->setText(QStringLiteral("New One"));
    window->ToolButton(QStringLiteral("Save"))->click();
    EXPECT_TRUE(window->Manager().PasswordValid(QStringLiteral("Manager"), QStringLiteral("new one")));
    // Once saved, the new password is stored and no longer shown either.
    EXPECT_TRUE(window->txtData(6)->text().isEmpty());
    EXPECT_TRUE(window->txtData(8)->text().isEmpty());
}

TEST_P(RecordScreensTest, ClosingAsksAboutChangesAndWritesOnlyAChangedTimeZone)
{
    // A stored value no entry reads as is shown as it is and survives a close.
    const QString odd = QStringLiteral("[TimeZone]\r\nEasternTimeDifference=-3\r\n");
    {
        QFile file(zoneFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(odd.toUtf8());
    }
    {
        auto window = openManager();
        // "-3" is not the stored form of any entry, so the box shows the raw text instead of an
        // empty choice, which would lose the value on closing.
        EXPECT_EQ(window->TimeZoneList()->currentText(), QStringLiteral("-3"));
        window->txtData(1)->setText(QStringLiteral("Pat"));
        prompts.Answer(MsgBox::No);
        // Esc goes through the same question as the close box, and No closes without saving.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().title, QStringLiteral("Manager Information Changed"));
        EXPECT_EQ(prompts.last().text,
                  QStringLiteral("The Manager information has changed.\r\n\r\nDo you want to save your changes?"));
    }
    EXPECT_TRUE(Variant::IsNull(scalar(QStringLiteral("SELECT FirstName FROM Manager"))));
    // The time zone was not touched, so closing leaves the odd value as it stood instead of
    // rewriting it as "-3.0".
    EXPECT_EQ(storedZone(), QStringLiteral("-3"));

    // A refused save keeps the window open, and the chosen difference is written all the same.
    {
        prompts.clear();
        auto window = openManager();
        window->TimeZoneList()->setCurrentText(QStringLiteral("3.5 hours behind"));
        // An empty alias makes the save fail, although the question is answered with Yes.
        window->txtData(0)->setText(QString());
        prompts.Answer(MsgBox::Yes);
        window->close();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving Manager Information"));
        // The difference belongs to the computer and not to the manager's record, so it is written
        // even though the record was refused.
        EXPECT_EQ(storedZone(), QStringLiteral("-3.5"));
        window->TimeZoneList()->setCurrentText(QStringLiteral("IN"));
        window->txtData(0)->setText(QStringLiteral("Boss"));
        prompts.Answer(MsgBox::Yes);
        window->close();
        // With the alias filled in, the same close saves and lets the window go.
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Alias FROM Manager")).toString(), QStringLiteral("Boss"));
    EXPECT_EQ(storedZone(), QStringLiteral("0"));
    {
        auto window = openManager();
        EXPECT_EQ(window->TimeZoneList()->currentText(), QStringLiteral("IN"));
        // Index 0 is the empty entry. Choosing it means that no difference is set, and closing
        // then removes the file instead of storing an empty value.
        window->TimeZoneList()->setCurrentIndex(0);
        window->close();
    }
    EXPECT_FALSE(QFile::exists(zoneFile()));

    // A file that cannot be written is reported.
    CCommon::SetTimeZoneINIFolder(QDir(m_zoneFolder.path()).filePath(QStringLiteral("missing/deeper")));
    {
        prompts.clear();
        auto window = openManager();
        window->TimeZoneList()->setCurrentText(QStringLiteral("1.0 hour ahead"));
        window->close();
        // The folder set above does not exist, so the file cannot be created there, and the user
        // has to be told that the choice was not kept.
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ(prompts.last().title, QStringLiteral("Time Zone Not Saved"));
    }
}

TEST_P(RecordScreensTest, UserSavesWithRoleAndPasswordAndKeepsItsHash)
{
    // One active and one inactive role, so that the list can be checked for both.
    run(QStringLiteral("INSERT INTO Role (Role, Active) VALUES ('Clerk', 1), ('Retired', 0)"));
    const qint32 clerk = scalar(QStringLiteral("SELECT RoleID FROM Role WHERE Role = 'Clerk'")).toInt();
    QStringList changes;
    frmUserMaint window(db());
    // Collects the id handed over on each change, so the check below sees both the name and that
    // it came once.
    window.SetOnUsersChanged([&changes](const QString &id) { changes << id; });
    window.show();
    window.AddUser();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("User Maintance"));
    EXPECT_GE(window.cboData(0)->findText(QStringLiteral("Retired")), 0); // inactive roles too
    // A user who is not stored yet cannot be deleted.
    EXPECT_FALSE(window.ToolButton(QStringLiteral("Delete"))->isEnabled());
    EXPECT_EQ(window.StatusPrompt(), QStringLiteral("Add new user information."));
    EXPECT_FALSE(window.chkData(2)->isVisibleTo(&window)); // no alias rule for this book

    window.txtData(0)->setText(QStringLiteral("jdoe"));
    window.txtData(1)->setText(QStringLiteral("Jane Doe"));
    // Finds the role by its id, which the list keeps as the data of each entry, and so does not
    // depend on the order of the names.
    window.cboData(0)->setCurrentIndex(window.cboData(0)->findData(clerk));
    window.chkData(0)->click();
    window.txtData(2)->setText(QStringLiteral("Pass Word"));
    // Differs from the first box in case alone and is accepted. The stored hash is then checked
    // against the first box's text.
    window.txtData(3)->setText(QStringLiteral("pass word"));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(changes, QStringList{QStringLiteral("jdoe")});
    // After the save the window has moved from adding to updating, so a second save changes the
    // same user.
    EXPECT_EQ(window.StatusPrompt(), QStringLiteral("Update user information."));
    // The table name is quoted because user is a reserved word in PostgreSQL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RoleID FROM \"user\" WHERE UserID = 'jdoe'")).toInt(), clerk);
    const QString hash = scalar(QStringLiteral("SELECT Password FROM \"user\" WHERE UserID = 'jdoe'")).toString();
    EXPECT_TRUE(PasswordHash::Matches(hash, QStringLiteral("Pass Word")));

    // A second window has to read everything from the database, so it shows what was really
    // stored.
    frmUserMaint again(db());
    again.show();
    again.GetUser(QStringLiteral("jdoe"));
    EXPECT_EQ(again.txtData(1)->text(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(again.cboData(0)->currentData().toInt(), clerk);
    EXPECT_TRUE(again.chkData(0)->isChecked());
    EXPECT_TRUE(again.txtData(2)->text().isEmpty());
    EXPECT_TRUE(again.txtData(3)->text().isEmpty());
    EXPECT_TRUE(again.PasswordNote()->isVisibleTo(&again));
    again.ToolButton(QStringLiteral("Save"))->click();
    EXPECT_TRUE(prompts.empty());
    // The save with empty password boxes leaves the very same hash. A hash made anew would not
    // count as kept.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Password FROM \"user\" WHERE UserID = 'jdoe'")).toString(), hash);

    // Checking the password anew with nothing stored asks for one.
    again.chkData(0)->click();
    // Saves jdoe with the password requirement off before the window turns to a new user.
    again.ToolButton(QStringLiteral("Save"))->click();
    again.AddUser();
    again.txtData(0)->setText(QStringLiteral("kim"));
    again.cboData(0)->setCurrentIndex(0);
    // The requirement is on and both password boxes are empty. A new user has no stored hash to
    // fall back on, so the save is refused, unlike the one for jdoe above.
    again.chkData(0)->click();
    again.ToolButton(QStringLiteral("Save"))->click();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.last().title, QStringLiteral("Problem Saving User Information"));
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("   * Insufficient password information supplied\r\n")));
    again.ToolButton(QStringLiteral("Undo"))->click();
    // The new user has no stored record to return to, so Undo says so and leaves the typed text
    // alone.
    EXPECT_EQ(prompts.last().text, QStringLiteral("Nothing to undo."));
    EXPECT_EQ(again.txtData(0)->text(), QStringLiteral("kim"));
}

TEST_P(RecordScreensTest, UserCloseQuestionAndDelete)
{
    run(QStringLiteral("INSERT INTO Role (Role, Active) VALUES ('Clerk', 1)"));
    // Takes the role's id from the table itself, so the insert does not rely on a certain number.
    run(QStringLiteral("INSERT INTO \"user\" (UserID, UserName, RoleID, Active) SELECT 'ann', 'Ann', RoleID, 1 FROM Role"));
    // The value carries blanks on both sides and still switches on the check box that the test
    // before this one found hidden.
    run(QStringLiteral("UPDATE AppConfig SET \"value\" = ' kt ' WHERE \"key\" = 'CorbaltCode'"));
    {
        frmUserMaint window(db());
        window.show();
        window.GetUser(QStringLiteral("ann"));
        EXPECT_TRUE(window.chkData(2)->isVisibleTo(&window));
        window.txtData(1)->setText(QStringLiteral("Annie"));
        prompts.Answer(MsgBox::No);
        // Ctrl+Q closes like the close box and so asks about the changed name first.
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(window.isVisible());
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().title, QStringLiteral("User Information Changed"));
        EXPECT_EQ(prompts.last().text,
                  QStringLiteral("The user information has changed.\r\n\r\nDo you want to save your changes?"));
    }
    // Answering No must leave the stored name alone; the next block makes the same change and
    // answers Yes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserName FROM \"user\"")).toString(), QStringLiteral("Ann"));
    {
        prompts.clear();
        frmUserMaint window(db());
        window.show();
        window.GetUser(QStringLiteral("ann"));
        window.txtData(1)->setText(QStringLiteral("Annie"));
        prompts.Answer(MsgBox::Yes);
        window.close();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserName FROM \"user\"")).toString(), QStringLiteral("Annie"));

    prompts.clear();
    bool deleted = false;
    frmUserMaint window(db());
    // The owner of the window is told through this callback, and the flag shows whether it ran.
    window.SetOnRecordsDeleted([&deleted] { deleted = true; });
    window.show();
    window.AddUser();
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier); // nothing to delete yet
    // With no stored user on show, the key does nothing, not even ask.
    EXPECT_TRUE(prompts.empty());
    window.GetUser(QStringLiteral("ann"));
    prompts.Answer(MsgBox::Yes);
    QTest::keyClick(&window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(prompts.last().text, QStringLiteral("Are you sure you want to delete this user?"));
    // After the Yes the user is deleted, the callback runs and the window closes, since it has no
    // record left to show.
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"user\"")).toInt(), 0);
}

TEST_P(RecordScreensTest, TheScreensOpenInTheirFirstFieldAtTheirLayoutsSize)
{
    // The ASSERT_TRUE inside returns from this function alone, so a window that does not become
    // active fails its own part and the test goes on.
    const auto opensInItsFirstField = [](ScreenKit::RecordScreen &window, QLineEdit *first, QLineEdit *second) {
        window.activateWindow();
        // The program has a focus widget only while one of its windows is active, so the focus
        // checks have to wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), second) << "Tab goes on to the next field, not the toolbar";
        EXPECT_TRUE(FitsItsLayout(window));
    };
    auto manager = openManager();
    opensInItsFirstField(*manager, manager->txtData(0), manager->txtData(1));
    // Destroys the manager's window before the next one is opened, so it cannot hold the
    // activation or the focus the user window needs.
    manager.reset();

    frmUserMaint user(db());
    user.show();
    user.AddUser();
    opensInItsFirstField(user, user.txtData(0), user.txtData(1));
}

// The note under the User ID shows while it has the focus; the fields below stay where they are
// when it goes, so that a click aimed at Role lands on Role.
TEST_P(RecordScreensTest, TheUserIDNoteMovesNoField)
{
    frmUserMaint user(db());
    user.show();
    user.AddUser();
    user.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&user));
    // The note depends on the focus, so the test is meaningful only if it starts in the User ID
    // box.
    ASSERT_EQ(QApplication::focusWidget(), user.txtData(0));
    const auto roleAt = [&user] {
        // Hiding a label merely posts a request for a new layout. Delivering it here makes the
        // position the one after that layout; without it the old position would be read and a
        // moved field would go unnoticed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Measured from the corner of the window, so moving the window itself does not count as a
        // moved field.
        return user.cboData(0)->mapTo(&user, QPoint(0, 0));
    };
    const QPoint withNote = roleAt();
    EXPECT_TRUE(user.findChild<QLabel *>(QStringLiteral("lblMessage"))->isVisible());
    QTest::keyClick(user.txtData(0), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), user.txtData(1));
    EXPECT_FALSE(user.findChild<QLabel *>(QStringLiteral("lblMessage"))->isVisible());
    // The note is hidden now, and its space must still be kept, or Role would have jumped up.
    EXPECT_EQ(roleAt(), withNote);
}

// The TEST_P bodies above are patterns that run only through this line, which supplies the
// backends.
CORBALT_INSTANTIATE_BACKENDS(RecordScreensTest);

} // namespace
