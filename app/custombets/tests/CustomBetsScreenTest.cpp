// The custom bet setup screen: its three lists, the toolbar and keys per tab, the deletes with
// their refusals, printing, and closing, on both back-ends.

#include "app/custombets/frmCustomBets.h"
#include "platform/grid/DataGrid.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Corbalt;
using namespace Corbalt::Testing;
using CustomBets::frmCustomBets;

namespace {

// Counted from zero, the position of the description in a list's model. The text reads, the
// caption and width checks and the double-click target share it, so a column put in front of it
// moves them together.
constexpr int kDescriptionColumn = 2;

// gtest builds a new fixture object for every test and back-end, so the recorded openings, the
// prompts and the ids below start fresh and no test depends on another.
class CustomBetsScreenTest : public BackendTest
{
protected:
    // The editor callback is set before Form_Load, so a request to edit is recorded in opened
    // instead of bringing up a dialog. The window is shown because Qt reports children of a hidden
    // window as not visible, and several tests check isVisible. The callback captures the fixture,
    // so the window must not outlive the test.
    std::unique_ptr<frmCustomBets> openScreen()
    {
        auto window = std::make_unique<frmCustomBets>(db());
        window->SetCustomBetEditor([this](frmCustomBets &, GetDataType kind, qint32 id) { opened.append({kind, id}); });
        window->Form_Load();
        window->show();
        return window;
    }
    // Reads the model rather than the painted cells, so a list can be checked while another tab is
    // in front. The texts keep row order, which lets a caller check sorting as well as content.
    static QStringList descriptions(const frmCustomBets &window, GetDataType kind)
    {
        QStringList texts;
        const Platform::DataGrid *grid = window.Grid(kind);
        for (int row = 0; row < grid->RowCount(); ++row)
            texts << grid->model()->index(row, kDescriptionColumn).data().toString();
        return texts;
    }
    // Asks the database directly, so a deletion is confirmed in the table and not just in the list
    // on screen.
    int count(const QString &sql) { return Platform::Command(db()).ExecuteScalar(sql).toInt(); }
    // Call it before openScreen, so that loading the form finds these rows. Two parlays of
    // neighbouring sizes give the sequence rule something to refuse, while the single teaser and
    // single round robin have no larger one depending on them.
    void fullBook()
    {
        parlay2 = book().CustomBet().Parlay(2).Add();
        parlay3 = book().CustomBet().Parlay(3).Add();
        teaser = book().CustomBet().Teaser(2, 6).Add();
        robin = book().CustomBet().RoundRobin(3, 2).Add();
    }

    PromptRecorder prompts;
    // One entry per request to open the dialog, in order: the kind of bet and its id, where id 0
    // means a new one.
    QList<std::pair<GetDataType, qint32>> opened;
    // Ids returned by Add. They stay 0 until fullBook has run.
    int parlay2 = 0, parlay3 = 0, teaser = 0, robin = 0;
};

TEST_P(CustomBetsScreenTest, OpensOnTheParlayTabWithTheThreeListsLaidOut)
{
    fullBook();
    auto window = openScreen();
    EXPECT_EQ(window->windowTitle(), "Custom Wagers");
    EXPECT_EQ(window->tabCustomBet()->currentIndex(), frmCustomBets::ParlayTab);
    // The comparison is ordered: the 2 team parlay comes before the 3 team one. Later tests rely
    // on this when they pick a row by its bookmark.
    EXPECT_EQ(descriptions(*window, Parlay), (QStringList{"2 team parlay", "3 team parlay"}));
    EXPECT_EQ(descriptions(*window, RoundRobin).size(), 1);
    EXPECT_EQ(window->PanelText("Prompt"), "Add or edit a customized parlay.");
    // Just the padding of two spaces on either side is checked, since the date between them
    // changes from day to day.
    EXPECT_TRUE(window->PanelText("Date").startsWith("  ") && window->PanelText("Date").endsWith("  "));

    // The columns each list shows: hidden by name, the sized ones by position.
    const Platform::DataGrid *parlays = window->Grid(Parlay);
    const Platform::DataGrid *teasers = window->Grid(Teaser);
    const Platform::DataGrid *robins = window->Grid(RoundRobin);
    EXPECT_FALSE(parlays->ColumnVisible(0));
    // The same position is hidden for parlays and shown for teasers, so visibility has to be set
    // per list, not once for all three.
    EXPECT_FALSE(parlays->ColumnVisible(1)); // Sport
    EXPECT_TRUE(teasers->ColumnVisible(1));
    EXPECT_TRUE(parlays->ColumnVisible(5)); // Odds
    EXPECT_FALSE(robins->ColumnVisible(5));
    EXPECT_TRUE(robins->ColumnVisible(16)); // Inactive
    EXPECT_EQ(teasers->ColumnWidth(1), 2010);
    EXPECT_EQ(robins->ColumnWidth(kDescriptionColumn), 6090);
    EXPECT_EQ(teasers->ColumnCaption(kDescriptionColumn), "Description");
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetsScreenTest, ToolbarFollowsTheTabAndItsRows)
{
    // With a single parlay and nothing else, the parlay tab is the one case with rows. The teaser
    // and round robin tabs show what an empty list does to the toolbar.
    book().CustomBet().Parlay(2).Add();
    auto window = openScreen();
    struct Case
    {
        int tab;
        bool rows;
        const char *newTip, *editTip, *deleteTip, *printTip, *prompt;
    };
    // An empty list keeps its tooltips though its row buttons are disabled, whereas the reverse
    // and If Wager tabs blank four of them.
    const Case cases[] = {
        {frmCustomBets::ParlayTab, true, "Add custom parlay (Ctrl+N)", "Edit selected parlay (Ctrl+E)",
         "Delete parlay (Ctrl+D)", "Print parlays (Ctrl+P)", "Add or edit a customized parlay."},
        {frmCustomBets::TeaserTab, false, "Add custom teaser (Ctrl+N)", "Edit selected teaser (Ctrl+E)",
         "Delete teaser (Ctrl+D)", "Print teasers (Ctrl+P)", "Add or edit a customized teaser."},
        {frmCustomBets::ReverseTab, false, "", "", "", "", "Edit reverse information."},
        {frmCustomBets::IfWagerTab, false, "", "", "", "", "Edit If Wager information."},
        {frmCustomBets::RoundRobinTab, false, "Add custom round robin (Ctrl+N)", "Edit selected round robin (Ctrl+E)",
         "Delete round robin (Ctrl+D)", "Print round robin (Ctrl+P)", "Add or edit a customized round robin."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        // The window already stands on the parlay tab, and QTabWidget signals no change for the
        // same index. The first case therefore checks the toolbar as loading left it, and the
        // later ones check the update made on a tab change.
        window->tabCustomBet()->setCurrentIndex(c.tab);
        const bool gridTab = c.tab != frmCustomBets::ReverseTab && c.tab != frmCustomBets::IfWagerTab;
        // New depends on the kind of tab alone, while the four buttons below also need a row. On
        // the empty teaser tab New is enabled and Edit is not.
        EXPECT_EQ(window->ToolButton("New")->isEnabled(), gridTab);
        for (const char *key : {"Edit", "Delete", "Print", "Preview"})
            EXPECT_EQ(window->ToolButton(key)->isEnabled(), c.rows) << key;
        for (const char *key : {"About", "Help", "Exit"})
            EXPECT_TRUE(window->ToolButton(key)->isEnabled()) << key;
        EXPECT_EQ(window->ToolButton("New")->toolTip(), c.newTip);
        EXPECT_EQ(window->ToolButton("Edit")->toolTip(), c.editTip);
        EXPECT_EQ(window->ToolButton("Delete")->toolTip(), c.deleteTip);
        EXPECT_EQ(window->ToolButton("Print")->toolTip(), c.printTip);
        EXPECT_EQ(window->ToolButton("Preview")->toolTip(), "Print preview (Ctrl+V)");
        EXPECT_EQ(window->PanelText("Prompt"), c.prompt);
    }
}

TEST_P(CustomBetsScreenTest, AnEmptyListShowsItsLabelAndTheRowCommandsDoNothing)
{
    auto window = openScreen();
    struct Case
    {
        int tab;
        GetDataType kind;
        const char *label;
    };
    for (const Case &c : {Case{frmCustomBets::ParlayTab, Parlay, "No Parlays Setup"},
                          Case{frmCustomBets::TeaserTab, Teaser, "No Teasers Setup"},
                          Case{frmCustomBets::RoundRobinTab, RoundRobin, "No Round Robins Setup"}}) {
        SCOPED_TRACE(c.label);
        // The tab must be in front before visibility is checked: a widget on a page at the back is
        // not visible, whatever its own state.
        window->tabCustomBet()->setCurrentIndex(c.tab);
        EXPECT_TRUE(window->NoRowsLabel(c.kind)->isVisible());
        EXPECT_EQ(window->NoRowsLabel(c.kind)->text(), c.label);
        EXPECT_FALSE(window->Grid(c.kind)->isVisible());
        // The previous pass ended with Ctrl+N and left one entry, which would otherwise fail the
        // check that the row keys open nothing.
        opened.clear();
        for (Qt::Key key : {Qt::Key_E, Qt::Key_D, Qt::Key_P, Qt::Key_V})
            QTest::keyClick(window->tabCustomBet(), key, Qt::ControlModifier);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(prompts.empty());
        // New still works: the dialog opens for the tab's kind.
        QTest::keyClick(window->tabCustomBet(), Qt::Key_N, Qt::ControlModifier);
        // A hard stop, because the next line reads the first entry and an empty list has none.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0], std::make_pair(c.kind, 0));
    }
}

TEST_P(CustomBetsScreenTest, EditOpensTheDialogOnTheCurrentRowByKeyAndDoubleClick)
{
    fullBook();
    auto window = openScreen();
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::TeaserTab);
    Platform::DataGrid *grid = window->Grid(Teaser);
    // Taken after the switch to the teaser tab, with its page in front. visualRect gives viewport
    // coordinates, which is why the double click is sent to the viewport and not to the view.
    const QRect cell = grid->view()->visualRect(grid->model()->index(0, kDescriptionColumn));
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::ParlayTab);
    // Bookmarks count from one, unlike model rows: 2 is the second row, the 3 team parlay, as the
    // id expected below shows.
    window->Grid(Parlay)->SetBookmark(2);
    QTest::keyClick(window->tabCustomBet(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(opened, (QList<std::pair<GetDataType, qint32>>{{Teaser, teaser}, {Parlay, parlay3}}));

    // After the dialog saved one, its list is read again and put on its row.
    window->LoadParlayGrid();
    // Before the reload the current row was the second. Reading the list again puts it back on the
    // first, so the row has to be found again by its id.
    EXPECT_EQ(window->CurrentCustomBetID(Parlay), parlay2);
    window->ShowCustomBet(Parlay, parlay3);
    EXPECT_EQ(window->CurrentCustomBetID(Parlay), parlay3);
}

TEST_P(CustomBetsScreenTest, ReverseAndIfWagerFieldsAreWrittenBeforeLeavingTheirTabsAndCtrlSSavesOnlyThere)
{
    auto window = openScreen();
    int validations = 0;
    QList<int> saves;
    // Three checks are registered: the first and third count, the second throws. A full run
    // therefore adds 2 to validations, and a run cut short by the error would add just 1.
    window->AddFieldValidation([&validations] { ++validations; });
    window->AddFieldValidation([] { throw CorbaltError(5, "Field", "refused"); });
    window->AddFieldValidation([&validations] { ++validations; });
    window->SetTabSave(frmCustomBets::ReverseTab, [&saves] { saves << frmCustomBets::ReverseTab; });
    window->SetTabSave(frmCustomBets::IfWagerTab, [&saves] { saves << frmCustomBets::IfWagerTab; });

    // On the parlay tab Ctrl+S neither saves nor runs the checks, and leaving that tab runs none
    // either, so validations is still 0 below.
    QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier);
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::ReverseTab);
    EXPECT_EQ(validations, 0);
    // With Shift held the key is a different one and must not save. The total of 2 after the plain
    // Ctrl+S also shows that this press ran no checks.
    QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(saves.isEmpty());
    // Runs the checks first, taking validations from 0 to 2, and the error thrown by the second
    // one does not hold back the save.
    QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier);
    // A failing check does not stop the next one.
    EXPECT_EQ(validations, 2);
    EXPECT_EQ(saves, QList<int>{frmCustomBets::ReverseTab});
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::IfWagerTab);
    // Leaving the reverse tab ran the checks again, from 2 to 4.
    EXPECT_EQ(validations, 4);
    QTest::keyClick(window->tabCustomBet(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, (QList<int>{frmCustomBets::ReverseTab, frmCustomBets::IfWagerTab}));
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::ParlayTab);
    // Two more runs since the last count: Ctrl+S on the If Wager tab took it from 4 to 6, and
    // leaving that tab from 6 to 8.
    EXPECT_EQ(validations, 8);
    // The error thrown in every run brought up no message.
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetsScreenTest, DeleteAsksThenKeepsTheSequenceOfTeams)
{
    fullBook();
    auto window = openScreen();
    // No: nothing deleted.
    prompts.Answer(MsgBox::No);
    window->ToolButton("Delete")->click();
    // The question alone: after No there is no second message. The hard stop protects the reads of
    // the last prompt.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "Are you sure you want to delete this parlay?\r\n\r\nNote: A custom parlay that "
                                   "wagers use cannot be deleted; make it inactive instead.");
    EXPECT_EQ(prompts.last().title, "Warning");
    // DefaultButton2 puts the default on No, so pressing Enter without reading does not delete.
    EXPECT_EQ(prompts.last().style, MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2);

    // The 2 team parlay while a 3 team one exists: refused, the list as it was.
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    window->Grid(Parlay)->SetBookmark(1);
    window->ToolButton("Delete")->click();
    // Two prompts are expected although one answer was given: the question, then the refusal. The
    // sequence is thus checked after the user has said Yes.
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.last().text, "Cannot delete this custom bet since it will make the remaining parlays out of sequence.");
    EXPECT_EQ(prompts.last().title, "Delete Custom Bet");
    EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);
    EXPECT_EQ(descriptions(*window, Parlay).size(), 2);

    // The largest goes.
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    // The row is chosen anew rather than assumed, and the deletion goes through the key this time,
    // so both the button and Ctrl+D are covered.
    window->Grid(Parlay)->SetBookmark(2);
    QTest::keyClick(window->tabCustomBet(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(descriptions(*window, Parlay), QStringList{"2 team parlay"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE CustomBetID = %1").arg(parlay3)), 0);

    // A teaser's refusal gives the example of its rule.
    const int teaser3 = book().CustomBet().Teaser(3, 6).Add();
    window->LoadTeaserGrid();
    ASSERT_EQ(descriptions(*window, Teaser).size(), 2);
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    window->Grid(Teaser)->SetBookmark(1);
    window->ToolButton("Delete")->click();
    EXPECT_EQ(prompts.last().text, "Cannot delete this custom bet since it will make the remaining teasers out of "
                                   "sequence.\r\n\r\nFor example, if you have a 4 team 3 point NBA teaser, you must also "
                                   "have a 3 team 3 point NBA teaser \r\nand a 2 team 3 point NBA teaser.");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE CustomBetID IN (%1, %2)").arg(teaser).arg(teaser3)),
              2);

    // The only round robin: never refused for the sequence, and the tab is then empty.
    prompts.clear();
    prompts.Answer(MsgBox::Yes);
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::RoundRobinTab);
    window->ToolButton("Delete")->click();
    EXPECT_TRUE(prompts.last().text.startsWith("Are you sure you want to delete this round robin?"));
    // The label and the disabled button must follow from the deletion itself, as no tab change
    // comes after it.
    EXPECT_TRUE(window->NoRowsLabel(RoundRobin)->isVisible());
    EXPECT_FALSE(window->ToolButton("Delete")->isEnabled());
    EXPECT_EQ(window->PanelText("Prompt"), "Add or edit a customized round robin.");
}

TEST_P(CustomBetsScreenTest, ACustomBetThatWagersUseIsNotDeleted)
{
    fullBook();
    const int game = book().Game().Teams("Dallas", "Miami").Add();
    book().Line().Game(game).Spread("-3.5").Add();
    // The wager is tied to the teaser by its id and picks the game, so the game and its line are
    // set up first. As this is the only teaser, the sequence rule has nothing to object to, and
    // the refusal must come from the wager.
    book().Wager().Player(book().DefaultPlayer()).Bet(teaser).Amount("110").Pick(game).Spread(Side::Away).Add();
    auto window = openScreen();
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::TeaserTab);
    prompts.Answer(MsgBox::Yes);
    window->ToolButton("Delete")->click();
    ASSERT_EQ(prompts.prompts().size(), 2);
    EXPECT_EQ(prompts.prompts()[0].text, "Are you sure you want to delete this teaser?\r\n\r\nNote: A custom teaser "
                                         "that wagers use cannot be deleted; make it inactive instead.");
    // Matched by its key words, not in full, with the whole text printed on failure.
    EXPECT_TRUE(prompts.last().text.contains("wagers use it")) << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains("inactive"));
    EXPECT_EQ(prompts.last().title, "Delete Custom Bet");
    EXPECT_EQ(descriptions(*window, Teaser).size(), 1);
    // The row must still be in the table, not merely in the list.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CustomBet WHERE CustomBetID = %1").arg(teaser)), 1);
}

// The page setup chose a PDF file; its text as pdftotext reads it.
QString pdfText(const QString &pdf)
{
    // Empty when the tool is not on the path. The check below does not stop the function, since
    // gtest's hard stops need a void return; the text then comes back empty and the caller's
    // searches fail too.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess process;
    // The final dash sends the text to standard output, and -layout keeps words printed on one
    // line together, so that phrases can be searched for.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds. The output is complete once the process has ended, so it is read
    // after this.
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_P(CustomBetsScreenTest, PrintsAndPreviewsTheActiveListUnderItsHeader)
{
    fullBook();
    auto window = openScreen();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("teasers.pdf");
    // Takes the place of the page setup dialog: it directs the printer to a file in the temporary
    // folder and returns true to let the printing go on.
    window->SetPageSetup([&pdf](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::TeaserTab);
    QTest::keyClick(window->tabCustomBet(), Qt::Key_P, Qt::ControlModifier);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Custom Teasers")) << text.toStdString();
    // The description built from the teaser's 2 teams and 6 points.
    EXPECT_TRUE(text.contains("6 point teaser (2 teams)"));
    EXPECT_TRUE(text.contains("Page 1 of 1"));
    // The parlays exist in the book, so their absence shows that just the list of the active tab
    // is printed.
    EXPECT_FALSE(text.contains("team parlay"));

    QString caption;
    // Receives the dialog instead of running it, so the test is not held up by a modal window. The
    // title is copied inside the callback, and nothing keeps a reference to the dialog afterwards.
    window->SetPreviewOpener([&caption](QPrintPreviewDialog &preview) { caption = preview.windowTitle(); });
    window->tabCustomBet()->setCurrentIndex(frmCustomBets::ParlayTab);
    QTest::keyClick(window->tabCustomBet(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(caption, "Custom Parlay");
    EXPECT_TRUE(prompts.empty());
}

TEST_P(CustomBetsScreenTest, EscClosesAfterTheFieldsAreWrittenAndAnEditIsAskedAbout)
{
    fullBook();
    auto window = openScreen();
    int validations = 0;
    window->AddFieldValidation([&validations] { ++validations; });
    // Exit writes no fields.
    QTest::keyClick(window->tabCustomBet(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(validations, 0);

    window->show();
    // An edit of a listed custom bet (none of the screen's own): the usual question, and No closes.
    window->oCustomBets().Item(1)->Fields().Item(QStringLiteral("Odds"))->SetValue(QStringLiteral("9/1"));
    prompts.Answer(MsgBox::No);
    QTest::keyClick(window->tabCustomBet(), Qt::Key_Escape);
    // Esc runs the field checks once even on the parlay tab, where changing tabs runs none. Ctrl+Q
    // above left the count at 0.
    EXPECT_EQ(validations, 1);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().text, "The information has changed.\r\n\r\nDo you want to save your changes?");
    EXPECT_EQ(prompts.last().title, "Information Changed");
    EXPECT_FALSE(window->isVisible());
}

} // namespace

// Tests written with TEST_P do not run until they are instantiated; this supplies the back-ends to
// run them on. A new test in the fixture needs no entry here.
CORBALT_INSTANTIATE_BACKENDS(CustomBetsScreenTest);
