// The setup screen's house rules and settings: the parlay and teaser tie and vig rules of the
// manager row, the reverse payout table, amounts, sports and bet styles, and the if-wager
// settings, on both back-ends.

#include "app/custombets/IfWagerSettings.h"
#include "app/custombets/ReverseSettings.h"
#include "app/custombets/TieOptions.h"
#include "app/custombets/frmCustomBets.h"
#include "common/Variant.h"
#include "platform/recordset/Command.h"
#include "platform/recordset/Recordset.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace Corbalt;
using namespace Corbalt::Testing;
using CustomBets::frmCustomBets;

namespace {

// Opens the setup screen on a test database and compares what its tie rules, reverse and if-wager
// tabs show with what the tables hold. Tests change rows with run before openScreen, because the
// screen reads them while loading, and read them back with helpers that go straight to the tables.
// Tie rules are saved on the click and payout boxes when they are left, while the reverse amounts,
// sports and styles and the if-wager fields wait for Ctrl+S on their tab. Refusals of these last
// two go to the problem list, those of the tie rules to the prompts.
class CustomBetSettingsTest : public BackendTest
{
protected:
    // Everything the screen calls back to is set before Form_Load, which fills the tabs. Loading
    // ends on the Parlay tab, so a test that needs another tab has to select it afterwards.
    std::unique_ptr<frmCustomBets> openScreen(bool mayChangeRules = true)
    {
        auto window = std::make_unique<frmCustomBets>(db());
        // An editor that does nothing, so no modal dialog can open and hold up a test.
        window->SetCustomBetEditor([](frmCustomBets &, GetDataType, qint32) {});
        // Grants this one right by its exact name; a request for any other right is refused even
        // when mayChangeRules is true.
        window->SetPermissionCheck([mayChangeRules](const QString &rights) {
            return mayChangeRules && rights == QLatin1String("Full Maintenance Access");
        });
        window->SetProductName(QStringLiteral("Corner Book"));
        const auto record = [this](const QString &caption, const QString &text) { problems.append({caption, text}); };
        window->reverseSettings().SetProblemWindow(record);
        window->ifWagerSettings().SetProblemWindow(record);
        window->Form_Load();
        window->show();
        return window;
    }
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        return Platform::Command(db()).ExecuteScalar(sql, values);
    }
    // Changes rows behind the screen's back: a screen that is already open goes on showing what it
    // read.
    void run(const QString &sql, const QVariantList &values = {}) { Platform::Command(db()).Execute(sql, values); }
    // The manager's four rules, as stored ("" for none).
    QStringList rules()
    {
        Platform::Recordset row;
        // The tests compare the list by position, so this column order is part of the contract:
        // parlay ties, teaser push, teaser no action, vig.
        row.Open(QStringLiteral("SELECT ParlayTiesLose, TeaserTiesPush, NoActionTeaser, IgnoreVigOnParlays FROM Manager"), db());
        QStringList texts;
        // Without a manager row the loop does not run and the list stays empty, which differs from
        // a row of four empty values.
        for (int i = 0; i < 4 && !row.IsEOF(); ++i)
            texts << Variant::Text(row.Fields().at(i).Value());
        return texts;
    }
    // Each payout code has two rows in the table, one for Take and one for Pay, so both parts are
    // needed to find a value.
    QString payout(const QString &code, const QString &kind)
    {
        return Variant::Text(scalar(QStringLiteral("SELECT SetupValue FROM ReverseSetup WHERE Category = ? AND SubCategory = ?"),
                                    {code, kind}));
    }
    // The whole table as lines of code, kind and value. Two of these compared show a write to a
    // wrong row, or a row added or lost, as well as a changed value.
    QStringList payoutTable()
    {
        Platform::Recordset rows;
        rows.Open(QStringLiteral("SELECT Category, SubCategory, SetupValue FROM ReverseSetup ORDER BY ReverseSetupID"), db());
        QStringList texts;
        for (; !rows.IsEOF(); rows.MoveNext())
            texts << Variant::Text(rows.Value(QStringLiteral("Category"))) + QLatin1Char(' ') +
                         Variant::Text(rows.Value(QStringLiteral("SubCategory"))) + QLatin1Char('=') +
                         Variant::Text(rows.Value(QStringLiteral("SetupValue")));
        return texts;
    }
    // The custom bets of a bet type: description, teams and amounts.
    QList<QStringList> customBets(int betType)
    {
        Platform::Recordset rows;
        // The fixed order puts the 2 team bet before the 3 team one, so tests can compare the
        // whole list, and a duplicate shows up as an extra entry.
        rows.Open(QStringLiteral("SELECT Description, Teams, WagerAmts FROM CustomBet WHERE BetTypeID = ? ORDER BY Teams, "
                                 "CustomBetID"),
                  db(), QVariantList{betType});
        QList<QStringList> out;
        for (; !rows.IsEOF(); rows.MoveNext())
            out << QStringList{Variant::Text(rows.Value(QStringLiteral("Description"))),
                               Variant::Text(rows.Value(QStringLiteral("Teams"))),
                               Variant::Text(rows.Value(QStringLiteral("WagerAmts")))};
        return out;
    }
    // Types into a box and leaves it, as the user would.
    static void enter(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->setText(text);
        // setText does not emit editingFinished, so it is emitted here; that signal is what makes
        // the box write its value. The text arrives whole and not key by key, so the key filters
        // play no part.
        Q_EMIT box->editingFinished();
    }

    PromptRecorder prompts;
    QList<std::pair<QString, QString>> problems;
};

// Stored rules shown both ways; opening writes nothing. Both teaser columns on show "reduce".
TEST_P(CustomBetSettingsTest, TheStoredTieAndVigRulesAreShownWithoutWriting)
{
    // Each row holds the four stored values, then what must be shown. Teaser option 0 is push, 2
    // is no action and 1 is neither; with push and no action both set, push wins and 0 is shown.
    // Null counts as off, for the parlay rule as for the vig.
    const struct { QVariant parlay, push, noAction, vig; int parlayShown, teaserShown; bool vigShown; } cases[] = {
        {Variant::Null(), 0, 0, 0, 0, 1, false},
        {1, 1, 1, 1, 1, 0, true},
        {0, 0, 1, 0, 0, 2, false},
        {0, 1, 0, Variant::Null(), 0, 0, false},
    };
    for (const auto &c : cases) {
        run(QStringLiteral("UPDATE Manager SET ParlayTiesLose = ?, TeaserTiesPush = ?, NoActionTeaser = ?, "
                           "IgnoreVigOnParlays = ?"),
            {c.parlay, c.push, c.noAction, c.vig});
        // Taken after the update and before the screen opens, so any write by loading, validating
        // or closing shows up in the comparison at the end.
        const QStringList before = rules();
        auto window = openScreen();
        CustomBets::TieOptions &options = window->tieOptions();
        SCOPED_TRACE(before.join(QLatin1Char(',')).toStdString());
        EXPECT_TRUE(options.ManagerCompleted());
        EXPECT_TRUE(options.optParlayTie(c.parlayShown)->isChecked());
        EXPECT_TRUE(options.optTeaserTie(c.teaserShown)->isChecked());
        EXPECT_EQ(options.chkIgnoreVigOnParlays()->isChecked(), c.vigShown);
        EXPECT_TRUE(options.optTeaserTie(2)->isEnabled());
        EXPECT_TRUE(options.lblTiesMsg(0)->isHidden());
        EXPECT_TRUE(options.lblTiesMsg(1)->isHidden());
        // Runs each field check of the screen, the place where an unchanged value could be written
        // back by mistake.
        window->ValidateAllControls();
        window->close();
        EXPECT_EQ(rules(), before);
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetSettingsTest, AChangedRuleIsSavedAndThenNoticed)
{
    run(QStringLiteral("UPDATE Manager SET ParlayTiesLose = 0, TeaserTiesPush = 1, NoActionTeaser = 1, IgnoreVigOnParlays = 0"));
    auto window = openScreen();
    CustomBets::TieOptions &options = window->tieOptions();
    // The screen starts on option 0, since push wins over no action. Choosing 2 has to clear push
    // as well as keep no action set, or the stored pair would still read as push.
    options.optTeaserTie(2)->click();
    EXPECT_EQ(rules(), QStringList({"0", "0", "1", "0"}));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, QStringLiteral("This change won't affect an existing wager result unless it's regenerated."));
    EXPECT_EQ(prompts.last().style & 0x70, MsgBox::Information);

    options.optParlayTie(1)->click();
    options.chkIgnoreVigOnParlays()->click();
    options.optTeaserTie(0)->click();
    // Option 0 sets push and clears no action again, so the two teaser columns are never both on
    // after a save.
    EXPECT_EQ(rules(), QStringList({"1", "1", "0", "1"}));
    options.optTeaserTie(1)->click();
    EXPECT_EQ(rules(), QStringList({"1", "0", "0", "1"}));
    // One notice for each change: one for the first click, three for the next group and one for
    // option 1.
    EXPECT_EQ(prompts.prompts().size(), 5);
    // The choice already made: nothing to save, no notice.
    options.optTeaserTie(1)->click();
    // A radio button that is already checked still emits clicked, so the unchanged count shows
    // that the save depends on the choice being different.
    EXPECT_EQ(prompts.prompts().size(), 5);
}

TEST_P(CustomBetSettingsTest, ARefusedSaveShowsWhyAndPutsTheStoredRuleBack)
{
    // A manager row its own rules refuse: a vig that is no number.
    run(QStringLiteral("UPDATE Manager SET ApplyVig = 1, VigAmt = ?, ParlayTiesLose = 0"), {QStringLiteral("abc")});
    auto window = openScreen();
    CustomBets::TieOptions &options = window->tieOptions();
    options.optParlayTie(1)->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("The following issues need to be corrected:")));
    EXPECT_NE(prompts.last().text, QStringLiteral("This change won't affect an existing wager result unless it's regenerated."));
    // The click had already moved the radio button to 1. After the refusal it goes back to 0, so
    // the screen does not show a rule that was not stored.
    EXPECT_TRUE(options.optParlayTie(0)->isChecked());
    EXPECT_EQ(rules().value(0), QStringLiteral("0"));
}

TEST_P(CustomBetSettingsTest, WithoutAManagerRowOrTheRightNothingCanChange)
{
    run(QStringLiteral("UPDATE Manager SET ParlayTiesLose = 1, NoActionTeaser = 1, TeaserTiesPush = 0"));
    // No right: the stored rules, disabled.
    auto viewer = openScreen(false);
    CustomBets::TieOptions &shown = viewer->tieOptions();
    EXPECT_TRUE(shown.optParlayTie(1)->isChecked());
    EXPECT_TRUE(shown.optTeaserTie(2)->isChecked());
    // These are the buttons that would change a rule if clicked. The casts give the list one
    // element type, as it mixes radio buttons and a check box.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(shown.optParlayTie(0)), static_cast<QAbstractButton *>(shown.optTeaserTie(1)),
                                    static_cast<QAbstractButton *>(shown.chkIgnoreVigOnParlays())})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    viewer->close();

    run(QStringLiteral("DELETE FROM Manager"));
    // Opened with the right this time, so the missing manager row alone is what disables the
    // controls.
    auto window = openScreen();
    CustomBets::TieOptions &options = window->tieOptions();
    EXPECT_FALSE(options.ManagerCompleted());
    EXPECT_FALSE(options.lblTiesMsg(0)->isHidden());
    EXPECT_FALSE(options.lblTiesMsg(1)->isHidden());
    EXPECT_EQ(options.lblTiesMsg(1)->text(), QStringLiteral("To fully activate this section, the manager screen must be completed."));
    // With no row to read, the options fall back to those shown for values that are null or zero:
    // 0 for parlays and 1 for teasers.
    EXPECT_TRUE(options.optParlayTie(0)->isChecked());
    EXPECT_TRUE(options.optTeaserTie(1)->isChecked());
    EXPECT_FALSE(options.optParlayTie(1)->isEnabled());
    EXPECT_FALSE(options.optTeaserTie(2)->isEnabled());
    EXPECT_FALSE(options.chkIgnoreVigOnParlays()->isEnabled());
    // Opening the screen must not create the missing manager row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Manager")).toInt(), 0);
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetSettingsTest, APayoutBoxWritesItsRowWhenItsTextChanged)
{
    // Read before the screen opens, for the check that loading, changing tabs and validating leave
    // the table as it was.
    const QStringList stored = payoutTable();
    auto window = openScreen();
    CustomBets::ReverseSettings &reverse = window->reverseSettings();
    EXPECT_EQ(reverse.TakeBox(QStringLiteral("2-002"))->text(), payout(QStringLiteral("2-002"), QStringLiteral("Take")));
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::ReverseTab);
    window->ValidateAllControls();
    EXPECT_EQ(payoutTable(), stored); // nothing typed, nothing written

    // A Take value zeroes the row's Pay; a zero Take leaves Pay alone; blanks are dropped.
    enter(reverse.TakeBox(QStringLiteral("2-002")), QStringLiteral("2.2"));
    EXPECT_EQ(payout(QStringLiteral("2-002"), QStringLiteral("Take")), QStringLiteral("2.2"));
    // The Take of 2.2 sets Pay to 0 in the table, and the Pay box follows at once without being
    // loaded again.
    EXPECT_EQ(payout(QStringLiteral("2-002"), QStringLiteral("Pay")), QStringLiteral("0"));
    EXPECT_EQ(reverse.PayBox(QStringLiteral("2-002"))->text(), QStringLiteral("0"));
    // Gives 3-300 a Pay that is not zero, so that the next step can show it survives. The screen
    // is already open, so its Pay box still shows the old text.
    run(QStringLiteral("UPDATE ReverseSetup SET SetupValue = ? WHERE Category = ? AND SubCategory = ?"),
        {QStringLiteral("3.5"), QStringLiteral("3-300"), QStringLiteral("Pay")});
    const QString payBefore = reverse.PayBox(QStringLiteral("3-300"))->text();
    enter(reverse.TakeBox(QStringLiteral("3-300")), QStringLiteral("0"));
    EXPECT_EQ(payout(QStringLiteral("3-300"), QStringLiteral("Take")), QStringLiteral("0"));
    EXPECT_EQ(payout(QStringLiteral("3-300"), QStringLiteral("Pay")), QStringLiteral("3.5"));
    // The box was left alone too: had the zero Take touched Pay, either this text or the stored
    // 3.5 would have changed.
    EXPECT_EQ(reverse.PayBox(QStringLiteral("3-300"))->text(), payBefore);
    enter(reverse.PayBox(QStringLiteral("3-111")), QStringLiteral("2 2"));
    // The blank inside "2 2" is taken out and the digits close up, both in the row and in the box.
    EXPECT_EQ(payout(QStringLiteral("3-111"), QStringLiteral("Pay")), QStringLiteral("22"));
    EXPECT_EQ(reverse.PayBox(QStringLiteral("3-111"))->text(), QStringLiteral("22"));
    EXPECT_EQ(payout(QStringLiteral("3-111"), QStringLiteral("Take")), QStringLiteral("0"));
    // The text after the << is evaluated only when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(prompts.empty()) << prompts.last().text.toStdString();
}

TEST_P(CustomBetSettingsTest, APayoutCodeWithoutItsRowWritesNothing)
{
    // Only the Take row of 2-110 goes; its Pay row stays and could still be changed by a Take
    // entry.
    run(QStringLiteral("DELETE FROM ReverseSetup WHERE Category = ? AND SubCategory = ?"),
        {QStringLiteral("2-110"), QStringLiteral("Take")});
    const QStringList stored = payoutTable();
    auto window = openScreen();
    CustomBets::ReverseSettings &reverse = window->reverseSettings();
    enter(reverse.TakeBox(QStringLiteral("2-110")), QStringLiteral("4"));
    // No row is inserted in place of the missing one, and Pay is not set to zero as a stored Take
    // of 4 would have done.
    EXPECT_EQ(payoutTable(), stored);
    EXPECT_EQ(reverse.TakeBox(QStringLiteral("2-110"))->text(), QStringLiteral("4"));
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetSettingsTest, KeysTheBoxesTake)
{
    auto window = openScreen();
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::ReverseTab);
    CustomBets::ReverseSettings &reverse = window->reverseSettings();
    // In ",25,,50 x" the leading comma, the second of the two commas and the x are dropped while
    // the blank is kept, which leaves "25,50 ". The payout boxes take one decimal point, so 1.2.3a
    // becomes 1.23. The maximum teams box takes digits only, so a1,2 becomes 12.
    const struct { QLineEdit *box; const char *typed, *kept; } cases[] = {
        {reverse.txtRevData(), ",25,,50 x", "25,50 "},
        {reverse.TakeBox(QStringLiteral("2-200")), "1.2.3a", "1.23"},
        {reverse.PayBox(QStringLiteral("2-200")), "4..5", "4.5"},
        {window->ifWagerSettings().txtIfData(0), "a1,2", "12"},
        {window->ifWagerSettings().txtIfData(1), ",10,,20", "10,20"},
    };
    for (const auto &c : cases) {
        // The payout boxes come filled from the table, so they are emptied first; otherwise the
        // filter would judge the keys against the stored text.
        c.box->clear();
        c.box->setFocus();
        // The keys are sent straight to the given box, so the if-wager boxes can be tested while
        // the Reverse tab is the current one.
        QTest::keyClicks(c.box, QLatin1String(c.typed));
        EXPECT_EQ(c.box->text(), QLatin1String(c.kept)) << c.box->objectName().toStdString();
        QTest::keyClick(c.box, Qt::Key_Backspace);
        EXPECT_EQ(c.box->text().size(), qsizetype(qstrlen(c.kept)) - 1);
    }
}

TEST_P(CustomBetSettingsTest, TheFirstReverseSaveInsertsBothReversesWithTheirAmountsSportsAndStyles)
{
    auto window = openScreen();
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::ReverseTab);
    CustomBets::ReverseSettings &reverse = window->reverseSettings();
    EXPECT_TRUE(reverse.txtRevData()->text().isEmpty());
    EXPECT_TRUE(reverse.lstRevData(0)->selectedItems().isEmpty());
    // More than one sport is needed: with a single entry, the check after reopening could not tell
    // the chosen sport from all of them.
    ASSERT_GT(reverse.lstRevData(0)->count(), 1);
    ASSERT_GT(reverse.lstRevData(1)->count(), 0);
    reverse.lstRevData(0)->item(0)->setSelected(true);
    reverse.lstRevData(1)->item(0)->setSelected(true);
    const QString sport = reverse.lstRevData(0)->item(0)->text();
    const QString style = reverse.lstRevData(1)->item(0)->text();
    // The trailing comma is there on purpose: it is removed by the save and must not count as an
    // empty amount.
    reverse.txtRevData()->setText(QStringLiteral("25, 50, 75,"));
    // setText does not make the box commit its value, so the save has to write the fields into the
    // records before storing them.
    QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(problems.isEmpty()) << problems.value(0).second.toStdString();
    // One set of fields makes two rows, the 2 team and the 3 team reverse, and both get the same
    // amounts.
    EXPECT_EQ(customBets(SmallBookKeys::kReverse),
              QList<QStringList>({{"2 team reverse", "2", "25, 50, 75"}, {"3 team reverse", "3", "25, 50, 75"}}));
    window->close();

    // A new screen reads everything from the tables, so the selections checked below were stored
    // and not just left over in the lists.
    auto again = openScreen();
    CustomBets::ReverseSettings &shown = again->reverseSettings();
    EXPECT_EQ(shown.txtRevData()->text(), QStringLiteral("25, 50, 75"));
    QStringList sports, styles;
    for (const QListWidgetItem *item : shown.lstRevData(0)->selectedItems())
        sports << item->text();
    for (const QListWidgetItem *item : shown.lstRevData(1)->selectedItems())
        styles << item->text();
    EXPECT_EQ(sports, QStringList{sport});
    EXPECT_EQ(styles, QStringList{style});
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetSettingsTest, AmountsThatAreNotCommaSeparatedNumbersAreRefused)
{
    // Both reverses exist beforehand without amounts, so the save here is a change to stored rows
    // and not the first insert.
    book().CustomBet().Reverse(2).Add();
    book().CustomBet().Reverse(3).Add();
    // Zero is refused although it is a number, and so is an amount with a decimal part.
    for (const char *amounts : {"25,0", "25.5"}) {
        problems.clear();
        auto window = openScreen();
        window->tabCustomBet()->setCurrentIndex(frmCustomBets::ReverseTab);
        window->reverseSettings().txtRevData()->setText(QLatin1String(amounts));
        QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(problems.size(), 1) << amounts;
        EXPECT_EQ(problems[0].first, QStringLiteral("Problem Saving Reverse"));
        EXPECT_TRUE(problems[0].second.startsWith(QStringLiteral("The following issues need to be corrected:\r\n\r\n")));
        EXPECT_TRUE(problems[0].second.contains(
            QStringLiteral("Invalid wager amounts. Amounts must be comma separated, numeric values.")))
            << problems[0].second.toStdString();
        // Value 2 of the first row is its amounts. They are still empty, so the refused text did
        // not reach the table.
        EXPECT_TRUE(customBets(SmallBookKeys::kReverse).value(0).value(2).isEmpty());
    }
}

// Whatever if-wager custom bets are stored, the pair is completed and saved without duplicates.
TEST_P(CustomBetSettingsTest, IfWagerSettingsCompleteThePair)
{
    // action and win say which of the two bets exists before the screen opens. Either one alone is
    // enough to fill the boxes, so both cases show 4 and 10,20.
    const struct { const char *name; bool action, win; const char *teamsShown, *amountsShown; } cases[] = {
        {"none stored", false, false, "", ""},
        {"only If Action", true, false, "4", "10,20"},
        {"only If Win", false, true, "4", "10,20"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the pair saved by the case before has to be removed
        // first.
        run(QStringLiteral("DELETE FROM CustomBet WHERE BetTypeID IN (?, ?)"), {SmallBookKeys::kIfAction, SmallBookKeys::kIfWin});
        if (c.action)
            book().CustomBet().IfAction(4).WagerAmounts(QStringLiteral("10,20")).Add();
        if (c.win)
            book().CustomBet().IfWin(4).WagerAmounts(QStringLiteral("10,20")).Add();
        auto window = openScreen();
        window->tabCustomBet()->setCurrentIndex(frmCustomBets::IfWagerTab);
        CustomBets::IfWagerSettings &ifWager = window->ifWagerSettings();
        EXPECT_EQ(ifWager.txtIfData(0)->text(), QLatin1String(c.teamsShown));
        EXPECT_EQ(ifWager.txtIfData(1)->text(), QLatin1String(c.amountsShown));
        // The explanation begins with the name passed to SetProductName in openScreen.
        EXPECT_TRUE(ifWager.lblIfMessage1()->text().startsWith(QStringLiteral("Corner Book allows for two types of If Wagers: ")));
        ifWager.txtIfData(0)->setText(QStringLiteral("3"));
        ifWager.txtIfData(1)->setText(QStringLiteral("25, 50"));
        QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(problems.isEmpty()) << problems.value(0).second.toStdString();
        // The bet that was there is updated and the absent one added. Each list must hold exactly
        // one entry, so a second insert of the same type would fail here. The description is built
        // again from the new maximum, 3 in place of 4.
        EXPECT_EQ(customBets(SmallBookKeys::kIfAction), QList<QStringList>({{"If Action Wager (3 team max)", "3", "25, 50"}}));
        EXPECT_EQ(customBets(SmallBookKeys::kIfWin), QList<QStringList>({{"If Win Wager (3 team max)", "3", "25, 50"}}));
        window->close();
    }
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetSettingsTest, MaxTeamsEmptyOrOneIsRefused)
{
    // Empty and too small are separate refusals, each with its own text; 2 is the lowest number
    // accepted.
    const struct { const char *teams, *problem; } cases[] = {
        {"", "Number of teams is required."},
        {"1", "Number of teams must be 2 or greater."},
    };
    for (const auto &c : cases) {
        problems.clear();
        auto window = openScreen();
        window->tabCustomBet()->setCurrentIndex(frmCustomBets::IfWagerTab);
        window->ifWagerSettings().txtIfData(0)->setText(QLatin1String(c.teams));
        QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(problems.size(), 1) << c.teams;
        EXPECT_EQ(problems[0].first, QStringLiteral("Problem Saving If Wager"));
        // Looks for the one problem within the text, so others listed beside it do not matter.
        EXPECT_TRUE(problems[0].second.contains(QLatin1String(c.problem))) << problems[0].second.toStdString();
        // The refusal comes before anything is inserted, so the next case starts without a stored
        // pair too.
        EXPECT_TRUE(customBets(SmallBookKeys::kIfAction).isEmpty());
        window->close();
    }
}

// Runs each test of this fixture once per back-end; without it none of them would run.
CORBALT_INSTANTIATE_BACKENDS(CustomBetSettingsTest);

} // namespace
