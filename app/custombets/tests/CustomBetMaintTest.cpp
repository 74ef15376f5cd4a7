// The custom bet dialog: its layout per kind, the key filters, new, save, undo and delete with
// the collection's refusals, and closing, on both back-ends.

#include "app/custombets/frmCustomBetMaint.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using CustomBets::frmCustomBetMaint;

namespace {

// Drives the custom bet dialog with key presses, clicks and focus changes, then compares what it
// shows with what the CustomBet table holds. openDialog wires the dialog's saved, deleted and
// problem callbacks to the fixture's lists, so after each step a test can check those lists, the
// recorded message boxes and the stored row. The lists and the prompts keep growing over all the
// dialogs a test opens, so a test clears them before it counts again. Refused saves arrive in the
// problem list; questions and notices arrive as prompts.
class CustomBetMaintTest : public BackendTest
{
protected:
    // Id 0 starts a new custom bet, any other id loads that row. The callbacks capture the fixture
    // and are set before the record is loaded. The caller owns the window and keeps it local to
    // the test, so it is gone before the lists it writes to.
    std::unique_ptr<frmCustomBetMaint> openDialog(GetDataType kind, qint32 id = 0)
    {
        auto window = std::make_unique<frmCustomBetMaint>(db());
        window->SetOnSaved([this](GetDataType k, qint32 saved) { savedRows.append({k, saved}); });
        window->SetOnDeleted([this](GetDataType k) { deletedKinds.append(k); });
        window->SetProblemWindow([this](const QString &caption, const QString &text) { problems.append({caption, text}); });
        // AddCustomBet takes no kind, so the kind has to be set before the record is started or
        // read.
        window->SetCustomBetKind(kind);
        if (id == 0)
            window->AddCustomBet();
        else
            window->GetCustomBet(id);
        window->show();
        window->activateWindow();
        // The tests depend on focus changes, which Qt delivers only in an active window. EXPECT is
        // used because an ASSERT returns without a value and does not compile in a function that
        // returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    // Sends the text key by key, so the key filters see each character, which setText would
    // bypass. The keys go in at the cursor and add to what is there; to replace the text, a caller
    // selects it all first.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    // Reads the column from the table and not from the dialog, so an edit that was not saved does
    // not show. The column name is put into the SQL text because a placeholder can stand only for
    // a value; the id is bound.
    QString stored(const char *column, int id)
    {
        return Platform::Command(db())
            .ExecuteScalar(QStringLiteral("SELECT %1 FROM CustomBet WHERE CustomBetID = ?").arg(QLatin1String(column)),
                           QVariantList{id})
            .toString();
    }
    // The argument is the whole clause with its WHERE, or an empty string to count all the custom
    // bets.
    int count(const QString &where)
    {
        return Platform::Command(db()).ExecuteScalar(QStringLiteral("SELECT COUNT(*) FROM CustomBet ") + where).toInt();
    }

    PromptRecorder prompts;
    // One entry per save that went through, new or edited, with the kind and the id. A refused or
    // declined save adds nothing.
    QList<std::pair<GetDataType, qint32>> savedRows;
    QList<GetDataType> deletedKinds;
    // Caption and text of each problem window, in the order they came up.
    QList<std::pair<QString, QString>> problems;
};

// Works only on a window that is shown, since isVisible is false for the children of a hidden one.
QStringList shownRows(const frmCustomBetMaint &window)
{
    // The visible rows of the frame, top to bottom, by their labels.
    QList<QLabel *> labels;
    for (auto field : {frmCustomBetMaint::Teams, frmCustomBetMaint::Odds, frmCustomBetMaint::Points,
                       frmCustomBetMaint::OUPoints}) {
        if (window.FieldLabel(field)->isVisible())
            labels << window.FieldLabel(field);
    }
    // The fields are gathered in a fixed order, Teams, Odds, Points, OUPoints, which is not the
    // order on screen. Sorting by y gives the real one: a teaser's Odds is gathered second but
    // comes out last, below Spread and O/U.
    std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
    QStringList texts;
    for (QLabel *label : labels)
        texts << label->text();
    return texts;
}

// Lists the object names Tab would reach, beginning with the given widget. Qt's focus chain is a
// ring, so the walk needs a limit; six is exactly the number of stops the teaser layout is
// expected to have.
QStringList tabChain(QWidget *first)
{
    QStringList names;
    QWidget *widget = first;
    for (int i = 0; i < 6 && widget; ++i) {
        names << widget->objectName();
        widget = widget->nextInFocusChain();
        // The chain also holds hidden widgets and ones Tab does not stop at, such as labels, so
        // these are skipped. The start widget is a visible tab stop itself, which ends the
        // skipping at the latest when the ring comes round to it.
        while (widget && (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus)))
            widget = widget->nextInFocusChain();
    }
    return names;
}

TEST_P(CustomBetMaintTest, EachKindShowsItsOwnRowsInItsOwnOrder)
{
    auto teaser = openDialog(Teaser);
    EXPECT_EQ(teaser->windowTitle(), "Teaser Maintenance");
    EXPECT_EQ(teaser->Frame()->title(), "Teaser Information");
    EXPECT_EQ(shownRows(*teaser), (QStringList{"# of Teams:", "Spread +/-:", "O/U +/-:", "Odds:"}));
    EXPECT_TRUE(teaser->cboData(0)->isVisible());
    // The box numbers run 0, 2, 3, 1 because the tab order follows the rows on screen, with Odds
    // after Spread and O/U, and not the numbering of the boxes.
    EXPECT_EQ(tabChain(teaser->txtData(frmCustomBetMaint::Teams)),
              (QStringList{"txtData_0", "txtData_2", "txtData_3", "txtData_1", "cboData_0", "chkData_0"}));
    EXPECT_EQ(teaser->ToolButton("Save")->toolTip(), "Save teaser information (Ctrl+S)");
    EXPECT_EQ(teaser->ToolButton("New")->toolTip(), "Add a teaser (Ctrl+N)");
    EXPECT_EQ(teaser->ToolButton("Delete")->toolTip(), "Delete teaser (Ctrl+D)");
    // The note: the rule, and the O/U explanation while that box has the focus.
    EXPECT_TRUE(teaser->TeaserNote()->isVisible());
    EXPECT_EQ(teaser->TeaserNote()->text(), frmCustomBetMaint::TeaserRule());
    teaser->txtData(frmCustomBetMaint::OUPoints)->setFocus();
    EXPECT_TRUE(teaser->TeaserNote()->text().startsWith("Enter the amount to adjust the Over/Under by. If left blank"));
    EXPECT_EQ(teaser->StatusPrompt(), "Enter the amount to adjust the Over/Under by.");
    teaser->txtData(frmCustomBetMaint::Teams)->setFocus();
    EXPECT_EQ(teaser->TeaserNote()->text(), frmCustomBetMaint::TeaserRule());
    // The sport list's own prompt while it has the focus, the default one after.
    teaser->cboData(0)->setFocus();
    EXPECT_EQ(teaser->StatusPrompt(), "Select the sport.");
    teaser->chkData(0)->setFocus();
    EXPECT_EQ(teaser->StatusPrompt(), "Add a new teaser.");
    // Laid out again (as on every activation): the same rows in the same places.
    const QRect odds = teaser->txtData(frmCustomBetMaint::Odds)->geometry();
    teaser->SetupForm();
    // Lets pending layout events run first, so the geometry compared below is the settled one.
    QApplication::processEvents();
    EXPECT_EQ(shownRows(*teaser), (QStringList{"# of Teams:", "Spread +/-:", "O/U +/-:", "Odds:"}));
    EXPECT_EQ(teaser->txtData(frmCustomBetMaint::Odds)->geometry(), odds);

    auto robin = openDialog(RoundRobin);
    EXPECT_EQ(shownRows(*robin), (QStringList{"# of Teams:", "Ways:"}));
    EXPECT_FALSE(robin->cboData(0)->isVisible());
    EXPECT_FALSE(robin->TeaserNote()->isVisible());
    // A round robin has no points: the same box holds its ways, so both the label and the prompt
    // change with the kind.
    robin->txtData(frmCustomBetMaint::Points)->setFocus();
    EXPECT_EQ(robin->StatusPrompt(), "Enter the number of teams to parlay.");

    auto parlay = openDialog(Parlay);
    EXPECT_EQ(shownRows(*parlay), (QStringList{"# of Teams:", "Odds:"}));
    EXPECT_EQ(parlay->StatusPrompt(), "Enter the number of teams that make up the parlay.");
    // Two rows against the teaser's four must give a lower window. The heights are compared with
    // each other because exact pixels depend on the font and the platform.
    EXPECT_LT(parlay->height(), teaser->height());
}

// Each case opens its own dialog, so the filter starts from an empty box. Refused keys are dropped
// silently and the keys after them still count.
TEST_P(CustomBetMaintTest, KeyFiltersFollowTheBoxAndItsText)
{
    struct Case
    {
        const char *name;
        GetDataType kind;
        int box;
        const char *typed;
        const char *shown;
    };
    // Some cases traced: in "13/5/2x" the second slash and the x are dropped, which leaves 13/52.
    // In "E1xVEN" the E allows only E, V and N after it, so 1 and x go and EVEN stays. In "+-1/"
    // the plus allows only digits, which gives +1. In "6.5.5" the second point is dropped and its
    // 5 stays, which gives 6.55.
    const Case cases[] = {
        {"parlay fraction", Parlay, frmCustomBetMaint::Odds, "5/2", "5/2"},
        {"parlay first slash", Parlay, frmCustomBetMaint::Odds, "/5", "5"},
        {"parlay only digits after slash", Parlay, frmCustomBetMaint::Odds, "13/5/2x", "13/52"},
        {"teaser negative price", Teaser, frmCustomBetMaint::Odds, "-110", "-110"},
        {"teaser positive price", Teaser, frmCustomBetMaint::Odds, "+125", "+125"},
        {"teaser unsigned price", Teaser, frmCustomBetMaint::Odds, "125", "125"},
        {"teaser even any case", Teaser, frmCustomBetMaint::Odds, "eVeN", "eVeN"},
        {"teaser after E only E V N", Teaser, frmCustomBetMaint::Odds, "E1xVEN", "EVEN"},
        {"teaser fraction", Teaser, frmCustomBetMaint::Odds, "13/5", "13/5"},
        {"teaser sign then digits", Teaser, frmCustomBetMaint::Odds, "+-1/", "+1"},
        {"teams digits", Teaser, frmCustomBetMaint::Teams, "1a.2", "12"},
        {"spread one point", Teaser, frmCustomBetMaint::Points, "6.5.5", "6.55"},
        {"over under one point", Teaser, frmCustomBetMaint::OUPoints, "..4", ".4"},
        {"ways digits", RoundRobin, frmCustomBetMaint::Points, "2.5", "25"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = openDialog(c.kind);
        type(window->txtData(c.box), QString::fromLatin1(c.typed));
        EXPECT_EQ(window->txtData(c.box)->text(), c.shown);
        // Backspace reaches the box as a key press too, so the filter has to let it through in
        // each state: 13/52 becomes 13/5.
        QTest::keyClick(window->txtData(c.box), Qt::Key_Backspace);
        EXPECT_EQ(window->txtData(c.box)->text(), QString::fromLatin1(c.shown).chopped(1));
    }
    // With the whole text selected, a key starts a new entry and is filtered as the first key.
    auto window = openDialog(Teaser);
    QLineEdit *odds = window->txtData(frmCustomBetMaint::Odds);
    type(odds, "-110");
    odds->selectAll();
    // A slash may not come first, so it is refused, yet the selected -110 is removed all the same
    // and the box ends up empty.
    QTest::keyClicks(odds, "/");
    EXPECT_EQ(odds->text(), "");
    type(odds, "EVEN");
    odds->selectAll();
    // Judged against the old text EVEN, the 5 would be refused, since only E, V and N may follow
    // an E. Judged as a first key it is accepted.
    QTest::keyClicks(odds, "5");
    EXPECT_EQ(odds->text(), "5");
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetMaintTest, NewParlaySavesThenEditsUndoesAndSays)
{
    auto window = openDialog(Parlay);
    // New and Delete stay off until the record is stored; New comes on after the first save below.
    EXPECT_FALSE(window->ToolButton("New")->isEnabled());
    EXPECT_FALSE(window->ToolButton("Delete")->isEnabled());
    EXPECT_TRUE(window->chkData(0)->isChecked());
    EXPECT_EQ(window->StatusPrompt(), "Enter the number of teams that make up the parlay.");
    // Undo of a record never saved keeps what was typed.
    type(window->txtData(frmCustomBetMaint::Teams), "2");
    window->ToolButton("Undo")->click();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Nothing to undo.");
    EXPECT_EQ(prompts.last().title, "Nothing To Undo");
    EXPECT_EQ(window->txtData(frmCustomBetMaint::Teams)->text(), "2");

    // Enter saves from the odds box with the value still being typed.
    prompts.clear();
    type(window->txtData(frmCustomBetMaint::Odds), "5/2");
    QTest::keyClick(window->txtData(frmCustomBetMaint::Odds), Qt::Key_Return);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(prompts.empty()); // a new one: no notice
    const qint32 id = window->CurrentCustomBetID();
    // The checks below look the row up by this id, so the test stops here if the save gave none.
    ASSERT_GT(id, 0);
    EXPECT_EQ(savedRows, (QList<std::pair<GetDataType, qint32>>{{Parlay, id}}));
    EXPECT_EQ(stored("Odds", id), "5/2");
    // Nobody typed a description: the save builds it from the kind and the number of teams.
    EXPECT_EQ(stored("Description", id), "2 team parlay");
    EXPECT_TRUE(window->ToolButton("New")->isEnabled());
    // The number of teams is fixed once the parlay is stored; only a new one can set it.
    EXPECT_FALSE(window->txtData(frmCustomBetMaint::Teams)->isEnabled());
    EXPECT_EQ(window->StatusPrompt(), "Update parlay information.");

    // An edit saved by the toolbar, the field committed first: the notice about graded wagers.
    window->txtData(frmCustomBetMaint::Odds)->selectAll();
    type(window->txtData(frmCustomBetMaint::Odds), "3/1");
    // Clicking the box takes the focus, which writes the odds; Save writes the box.
    window->chkData(0)->setFocus();
    window->chkData(0)->click();
    window->ToolButton("Save")->click();
    // Only the notice appears. No wager uses this parlay, so the question about wagers is not
    // asked before the save.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "This change won't affect an existing wager result unless it's regenerated.");
    EXPECT_EQ(stored("Odds", id), "3/1");
    // The box shows active while the column stores inactive, so clearing the tick stores 1.
    EXPECT_EQ(stored("Inactive", id).toInt(), 1);

    // Undo brings back what is stored.
    window->txtData(frmCustomBetMaint::Odds)->selectAll();
    type(window->txtData(frmCustomBetMaint::Odds), "7/1");
    QTest::keyClick(window->txtData(frmCustomBetMaint::Odds), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->txtData(frmCustomBetMaint::Odds)->text(), "3/1");
    // Undo returns to the last save and not to the first one: Inactive was stored as 1 along with
    // 3/1, so the box stays cleared.
    EXPECT_FALSE(window->chkData(0)->isChecked());
    // Ctrl with Shift is no command.
    prompts.clear();
    QTest::keyClick(window->txtData(frmCustomBetMaint::Odds), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(prompts.empty());
    // The two entries are the new parlay and its edit. Had Ctrl+Shift+S saved, there would be a
    // third.
    EXPECT_EQ(savedRows.size(), 2);
}

// New odds of a custom parlay that wagers use reprice them at their next grading: the save says
// first how many use it, graded and paid, and No saves nothing. A change that prices nothing, or
// a custom bet no wager uses, is saved without the question.
TEST_P(CustomBetMaintTest, ASaveThatRepricesWagersSaysHowManyGradedAndPaidFirst)
{
    SmallBook book(db());
    const int parlay = book.CustomBet().Parlay(3).Description(QStringLiteral("3 team parlay")).Add();
    const int unused = book.CustomBet().Parlay(2).Description(QStringLiteral("2 team parlay")).Add();
    const int game = book.Game().Add();
    book.Line().Game(game).Add();
    // The part the four wagers share; each line below finishes one. They come to four in use,
    // three graded (two won, one lost) and one paid, the counts the question must give. The
    // winnings match the stored odds: 25 at 6/1 is 150.
    const auto taken = [&] { return book.Wager().Bet(parlay).Amount(QStringLiteral("25")).Pick(game).Spread(Side::Away); };
    taken().Add();
    taken().Won(QStringLiteral("150")).Paid(QStringLiteral("150")).Add();
    taken().Won(QStringLiteral("150")).Add();
    taken().Lost().Add();

    auto window = openDialog(Parlay, parlay);
    // Replaces the odds and saves while the box still has the focus, so the save itself has to
    // take up the text being typed.
    const auto saveOdds = [&](const char *odds) {
        window->txtData(frmCustomBetMaint::Odds)->selectAll();
        type(window->txtData(frmCustomBetMaint::Odds), QString::fromLatin1(odds));
        window->ToolButton("Save")->click();
    };
    // The answer is set before the click because the question comes up while the click is still
    // running.
    prompts.Answer(MsgBox::No);
    saveOdds("5/1");
    ASSERT_FALSE(prompts.prompts().empty());
    EXPECT_EQ(prompts.prompts().first().text,
              "4 wagers use \"3 team parlay\": 3 graded, 1 paid. A graded wager is priced again at the new figures the "
              "next time its games are graded; what was paid on one whose payout changes moves to the player's "
              "debit/credit.\r\n\r\nSave the change?");
    EXPECT_EQ(prompts.prompts().first().title, "Wagers Use This Custom Bet");
    EXPECT_EQ(stored("Odds", parlay), "6/1");

    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    // Nothing is typed again: the refused 5/1 stayed in the box after No, and this second save
    // stores it.
    window->ToolButton("Save")->click();
    EXPECT_EQ(stored("Odds", parlay), "5/1");
    ASSERT_EQ(prompts.prompts().size(), 2); // the question, then the notice after the save
    EXPECT_EQ(prompts.last().text, "This change won't affect an existing wager result unless it's regenerated.");

    // Active cleared prices nothing; the unused parlay's odds reprice nothing either.
    prompts.clear();
    window->chkData(0)->setFocus();
    window->chkData(0)->click();
    window->ToolButton("Save")->click();
    EXPECT_EQ(stored("Inactive", parlay).toInt(), 1);
    auto other = openDialog(Parlay, unused);
    other->txtData(frmCustomBetMaint::Odds)->selectAll();
    type(other->txtData(frmCustomBetMaint::Odds), QStringLiteral("3/1"));
    other->ToolButton("Save")->click();
    EXPECT_EQ(stored("Odds", unused), "3/1");
    // The usual notice may well be among these prompts, so the test rules out only the question,
    // by its title, and does not expect an empty list.
    for (const auto &prompt : prompts.prompts())
        EXPECT_NE(prompt.title, "Wagers Use This Custom Bet");
}

TEST_P(CustomBetMaintTest, ATeaserIsSavedWithItsOddsInTheirStoredForm)
{
    auto window = openDialog(Teaser);
    type(window->txtData(frmCustomBetMaint::Teams), "2");
    type(window->txtData(frmCustomBetMaint::Points), "6.5");
    type(window->txtData(frmCustomBetMaint::Odds), "125");
    // The sport is found by the id kept with the list entry and not by its text. findData returns
    // -1 when there is no such entry, hence the check before the index is used.
    const int nba = window->cboData(0)->findData(SmallBookKeys::kNBA);
    ASSERT_GE(nba, 0);
    window->cboData(0)->setCurrentIndex(nba);
    QTest::keyClick(window->txtData(frmCustomBetMaint::Odds), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(problems.isEmpty()) << problems.value(0).second.toStdString();
    const qint32 id = window->CurrentCustomBetID();
    // The save puts the missing plus sign in front of 125 and shows the result in the box as well,
    // so the screen and the row agree.
    EXPECT_EQ(window->txtData(frmCustomBetMaint::Odds)->text(), "+125");
    EXPECT_EQ(stored("Odds", id), "+125");
    EXPECT_EQ(stored("SportID", id).toInt(), SmallBookKeys::kNBA);
    // Compared as a number, so that it does not matter whether a back-end returns 6.5 or 6.50.
    EXPECT_DOUBLE_EQ(stored("Points", id).toDouble(), 6.5);
    EXPECT_EQ(stored("Description", id), "6.5 point teaser (2 teams)");

    // A stored one shows its values; its key fields are locked.
    auto again = openDialog(Teaser, id);
    EXPECT_EQ(again->txtData(frmCustomBetMaint::Points)->text(), "6.5");
    EXPECT_EQ(again->cboData(0)->currentData().toInt(), SmallBookKeys::kNBA);
    EXPECT_FALSE(again->cboData(0)->isEnabled());
    EXPECT_TRUE(again->txtData(frmCustomBetMaint::Odds)->isEnabled());
}

TEST_P(CustomBetMaintTest, SequenceRefusalsListTheProblemsAndWriteNothing)
{
    // The one stored bet is a 2 team, 6 point NFL teaser. A 4 team teaser with the same points and
    // sport would skip 3, which is the gap. The parlay case has no parlay stored, and the teaser
    // does not count for it, so its first must have 2 teams.
    book().CustomBet().Teaser(2, 6, SmallBookKeys::kNFL).Add();
    struct Case
    {
        const char *name;
        GetDataType kind;
        const char *teams;
        const char *caption;
        const char *problem;
    };
    for (const Case &c : {Case{"first parlay of 3", Parlay, "3", "Problem Saving Parlay",
                               "   * Number of teams must be 2 for the first custom parlay\r\n"},
                          Case{"teaser gap", Teaser, "4", "Problem Saving Teaser",
                               "   * Number of teams is out of sequence with teasers already set-up\r\n"}}) {
        SCOPED_TRACE(c.name);
        problems.clear();
        auto window = openDialog(c.kind);
        type(window->txtData(frmCustomBetMaint::Teams), QString::fromLatin1(c.teams));
        type(window->txtData(frmCustomBetMaint::Odds), c.kind == Parlay ? "5/2" : "-110");
        if (c.kind == Teaser) {
            type(window->txtData(frmCustomBetMaint::Points), "6");
            window->cboData(0)->setCurrentIndex(window->cboData(0)->findData(SmallBookKeys::kNFL));
        }
        // Taken just before the save, so the comparison after it shows that the refusal added no
        // row.
        const int before = count(QString());
        QTest::keyClick(window->txtData(frmCustomBetMaint::Teams), Qt::Key_Return);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems[0].first, c.caption);
        EXPECT_EQ(problems[0].second, QStringLiteral("The following issues need to be corrected:\r\n\r\n") + c.problem);
        EXPECT_EQ(count(QString()), before);
        EXPECT_EQ(window->txtData(frmCustomBetMaint::Teams)->text(), c.teams);
        // The record is still a new, unsaved one after the refusal, with its text left in place
        // for correcting.
        EXPECT_FALSE(window->ToolButton("New")->isEnabled());
    }
}

TEST_P(CustomBetMaintTest, DeleteKeepsTheSequenceAndClosesWhenTheRowIsGone)
{
    const int two = book().CustomBet().Parlay(2).Add();
    const int three = book().CustomBet().Parlay(3).Add();
    // Deleting the 2 team parlay would leave 3 without the 2 it follows on, so that is refused.
    // The 3 team one is the end of the sequence and can go.
    auto window = openDialog(Parlay, two);
    prompts.Answer(MsgBox::Yes);
    QTest::keyClick(window->txtData(frmCustomBetMaint::Odds), Qt::Key_D, Qt::ControlModifier);
    // The first prompt asks for confirmation, and the refusal follows only after the Yes.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[0].text, "Are you sure you want to delete this custom parlay?\r\n\r\nNote: A custom "
                                         "parlay that wagers use cannot be deleted; make it inactive instead.");
    EXPECT_EQ(prompts.prompts()[0].title, "Warning");
    EXPECT_EQ(prompts.last().text, "Cannot delete this custom bet since it will make the remaining parlays out of sequence.");
    EXPECT_EQ(prompts.last().title, "Delete Custom Bet");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(deletedKinds.isEmpty());

    prompts.clear();
    auto largest = openDialog(Parlay, three);
    prompts.Answer(MsgBox::Yes);
    largest->ToolButton("Delete")->click();
    // Only the confirmation this time: a delete that succeeds gives no further message, it closes
    // the dialog and reports the kind.
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_FALSE(largest->isVisible());
    EXPECT_EQ(deletedKinds, QList<GetDataType>{Parlay});
    EXPECT_EQ(count(QStringLiteral("WHERE CustomBetID = %1").arg(three)), 0);
}

TEST_P(CustomBetMaintTest, ClosingAsksAboutAValueStillBeingTyped)
{
    const int id = book().CustomBet().Parlay(2).Add();
    // Nothing changed: no question.
    auto quiet = openDialog(Parlay, id);
    QTest::keyClick(quiet->txtData(frmCustomBetMaint::Odds), Qt::Key_Escape);
    EXPECT_FALSE(quiet->isVisible());
    auto fresh = openDialog(RoundRobin);
    fresh->ToolButton("Exit")->click();
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_TRUE(prompts.empty());

    // Esc right after typing: asked; No closes without saving.
    auto window = openDialog(Parlay, id);
    window->txtData(frmCustomBetMaint::Odds)->selectAll();
    type(window->txtData(frmCustomBetMaint::Odds), "9/1");
    prompts.Answer(MsgBox::No);
    // The focus never leaves the box, so the odds were not yet committed when Esc arrives. Closing
    // has to take up the text first, or the change would go unnoticed.
    QTest::keyClick(window->txtData(frmCustomBetMaint::Odds), Qt::Key_Escape);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "The information has changed.\r\n\r\nDo you want to save your changes?");
    EXPECT_EQ(prompts.last().title, "Information Changed");
    EXPECT_FALSE(window->isVisible());
    // 13/5 is what the row was created with; the typed 9/1 was dropped.
    EXPECT_EQ(stored("Odds", id), "13/5");

    // Yes with a value the save refuses: the problems, and the dialog stays.
    auto refused = openDialog(Parlay, id);
    refused->txtData(frmCustomBetMaint::Odds)->clear();
    prompts.Answer(MsgBox::Yes);
    // The close waits for the save. As the empty odds are refused, the close event is not accepted
    // and the window remains visible with the problem reported.
    refused->close();
    EXPECT_EQ(problems.size(), 1);
    EXPECT_TRUE(refused->isVisible());
}

} // namespace

// A TEST_P runs only where its fixture is instantiated; this runs each test above once per
// back-end.
CORBALT_INSTANTIATE_BACKENDS(CustomBetMaintTest);
