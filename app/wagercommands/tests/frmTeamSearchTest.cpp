/*
 * Tests the team search dialog, where typing in the text box completes a name from a sorted list
 * and moves the grid to its row. Rows go in through InitArray, AddRow and FormatGrid before the
 * dialog is shown. The result comes back in Team, TeamID and ScheduleID, with -99 in both IDs when
 * no listed team was chosen. Closing frees TeamArray, so row checks come before the exit, and a
 * dialog used again has to be filled again.
 */
#include "app/wagercommands/frmTeamSearch.h"

#include "platform/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "testing/TestSupport.h"

namespace Corbalt::WagerCommands {
namespace {

// Baltimore, Boston and Chicago, added out of order; their IDs are 1, 2, 3 and their games 11,
// 12, 13.
class TeamSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the sport, the date and sport columns stay hidden and the team column takes the
        // full width.
        dialog.ShowSport = false;
        dialog.InitArray(3);
        dialog.AddRow(3, QStringLiteral("Chicago"), 13, QString(), QString());
        dialog.AddRow(1, QStringLiteral("Baltimore"), 11, QString(), QString());
        dialog.AddRow(2, QStringLiteral("Boston"), 12, QString(), QString());
        dialog.FormatGrid();
        dialog.show();
        dialog.activateWindow();
        dialog.txtTeam()->setFocus();
    }

    QLineEdit *box() { return dialog.txtTeam(); }
    void type(const QString &keys) { QTest::keyClicks(box(), keys); }
    QString currentTeam() { return dialog.grdTeam()->ColumnText(1); }
    // A table view receives its mouse events in the viewport, so the click goes there. Column 1 is
    // the one to aim at because a hidden column has no rectangle to click.
    void clickRow(int row)
    {
        QTableView *view = dialog.grdTeam()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 1)).center());
    }

    frmTeamSearch dialog;
};

TEST_F(TeamSearchTest, OpensOnTheSortedTeamsWithTheTextBoxFocused)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search For Team"));
    EXPECT_EQ(dialog.focusWidget(), box());
    ASSERT_EQ(dialog.grdTeam()->RowCount(), 3);
    EXPECT_EQ(dialog.TeamArray->Value(0, 1), QStringLiteral("Baltimore"));
    EXPECT_EQ(dialog.TeamArray->Value(2, 1), QStringLiteral("Chicago"));
    const QTableView *view = dialog.grdTeam()->view();
    for (int hidden : {0, 2, 3, 4})
        EXPECT_TRUE(view->isColumnHidden(hidden)) << hidden;
    EXPECT_EQ(dialog.grdTeam()->ColumnWidth(1), 6100);
}

TEST_F(TeamSearchTest, TypingCompletesFromTheListAndSelectsWhatItAdded)
{
    // One letter lands on Baltimore, the first team with a B, and the added part is selected. The
    // next key replaces that selection: "B" plus "o" gives "Bo", which completes to Boston.
    type(QStringLiteral("B"));
    EXPECT_EQ(box()->text(), QStringLiteral("Baltimore"));
    EXPECT_EQ(box()->selectedText(), QStringLiteral("altimore"));
    type(QStringLiteral("o"));
    EXPECT_EQ(box()->text(), QStringLiteral("Boston"));
    EXPECT_EQ(box()->selectedText(), QStringLiteral("ston"));
    EXPECT_EQ(currentTeam(), QStringLiteral("Boston"));
    // Return in the text box acts as OK, closing the dialog with the IDs of the row found.
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Team, QStringLiteral("Boston"));
    EXPECT_EQ(dialog.TeamID, 2);
    EXPECT_EQ(dialog.ScheduleID, 12);
    EXPECT_EQ(dialog.TeamArray, nullptr) << "closing releases the rows";
}

TEST_F(TeamSearchTest, LowerCaseTypingFindsTheTeamInItsOwnCase)
{
    // The typed "bo" is replaced by the list's spelling, so the box ends up with a capital B.
    type(QStringLiteral("bo"));
    EXPECT_EQ(box()->text(), QStringLiteral("Boston"));
    EXPECT_EQ(box()->selectedText(), QStringLiteral("ston"));
}

TEST_F(TeamSearchTest, ATextNoTeamStartsWithKeepsTheTextAndGivesNoIDs)
{
    // The "B" first completes to Baltimore, then "x" replaces the selected rest and leaves "Bx".
    // The grid still stands on Baltimore, yet OK must not return that row's IDs, because the text
    // is not its team.
    type(QStringLiteral("Bx"));
    EXPECT_EQ(box()->text(), QStringLiteral("Bx"));
    EXPECT_EQ(box()->cursorPosition(), 2);
    EXPECT_EQ(currentTeam(), QStringLiteral("Baltimore")) << "the row of the text without its last letter";
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Team, QStringLiteral("Bx"));
    EXPECT_EQ(dialog.TeamID, -99);
    EXPECT_EQ(dialog.ScheduleID, -99);
}

TEST_F(TeamSearchTest, ATextAfterEveryTeamChangesNothing)
{
    // "Z" sorts after Chicago, so there is no row to land on and the current row is -1.
    type(QStringLiteral("Z"));
    EXPECT_EQ(box()->text(), QStringLiteral("Z"));
    EXPECT_EQ(dialog.grdTeam()->CurrentRow(), -1);
}

TEST_F(TeamSearchTest, BackspaceAndDeleteNeverCompleteAgain)
{
    type(QStringLiteral("Bo"));
    ASSERT_EQ(box()->text(), QStringLiteral("Boston"));
    // The box holds "Bo" plus the selected "ston". If Backspace ran the search, the box would fill
    // up with Boston again and the user could not shorten the text.
    QTest::keyClick(box(), Qt::Key_Backspace); // the selection goes
    EXPECT_EQ(box()->text(), QStringLiteral("Bo"));
    QTest::keyClick(box(), Qt::Key_Backspace);
    EXPECT_EQ(box()->text(), QStringLiteral("B"));
    // Home puts the cursor before the "B", since Delete removes what follows the cursor.
    QTest::keyClick(box(), Qt::Key_Home);
    QTest::keyClick(box(), Qt::Key_Delete);
    EXPECT_EQ(box()->text(), QString());
    // Any other key runs the search on the whole text, an empty one too.
    QTest::keyClick(box(), Qt::Key_End);
    EXPECT_EQ(box()->text(), QStringLiteral("Baltimore"));
    EXPECT_EQ(box()->selectedText(), QStringLiteral("Baltimore"));
}

TEST_F(TeamSearchTest, AfterAClickRowsCopyTheirTeamAndTheChosenRowIsReturned)
{
    // Starts from a text that matches no team, so the names that follow can come only from the
    // rows. The click copies Chicago from row 2, and Up then copies Boston from row 1.
    type(QStringLiteral("Bx"));
    clickRow(2);
    EXPECT_EQ(box()->text(), QStringLiteral("Chicago"));
    QTest::keyClick(dialog.grdTeam()->view(), Qt::Key_Up);
    EXPECT_EQ(box()->text(), QStringLiteral("Boston"));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Team, QStringLiteral("Boston"));
    EXPECT_EQ(dialog.TeamID, 2);
    EXPECT_EQ(dialog.ScheduleID, 12);
}

TEST_F(TeamSearchTest, DoubleClickOnARowActsAsOK)
{
    QTableView *view = dialog.grdTeam()->view();
    // A double-click begins with a click, which copies the row's team.
    clickRow(2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 1)).center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Team, QStringLiteral("Chicago"));
    EXPECT_EQ(dialog.TeamID, 3);
    EXPECT_EQ(dialog.ScheduleID, 13);
}

TEST_F(TeamSearchTest, CancelEscAndTheCloseBoxLeaveTheTeamEmpty)
{
    type(QStringLiteral("Bo"));
    dialog.cmdCancel_Click();
    EXPECT_EQ(dialog.Team, QString());
    EXPECT_EQ(dialog.TeamID, -99);

    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "Esc" : "close box");
        // Closing released the rows, so the same dialog is filled and shown again before the next
        // way out.
        SetUp();
        type(QStringLiteral("Bo"));
        if (way == 0)
            QTest::keyClick(box(), Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Team, QString());
        EXPECT_EQ(dialog.TeamID, -99);
        EXPECT_EQ(dialog.ScheduleID, -99);
    }
}

TEST(TeamSearch, TheSameTeamTwiceLandsOnTheFirstAndAClickPicksTheOtherGame)
{
    frmTeamSearch dialog;
    dialog.ShowSport = true;
    dialog.InitArray(3);
    // Both Boston rows share team ID 5 and differ in game and date, so the ID alone cannot tell
    // which game was meant. Sorted, Atlanta comes first and the Bostons follow in the order they
    // were added.
    dialog.AddRow(5, QStringLiteral("Boston"), 21, QStringLiteral("NBA"), QStringLiteral("12/14/2026"));
    dialog.AddRow(5, QStringLiteral("Boston"), 22, QStringLiteral("NBA"), QStringLiteral("12/5/2026"));
    dialog.AddRow(6, QStringLiteral("Atlanta"), 23, QStringLiteral("  "), QStringLiteral("12/14/2026"));
    dialog.FormatGrid();
    dialog.show();
    const QTableView *view = dialog.grdTeam()->view();
    EXPECT_FALSE(view->isColumnHidden(2));
    EXPECT_FALSE(view->isColumnHidden(3));
    // The three visible columns share the 6100 that the team column has to itself when the sport
    // is hidden.
    EXPECT_EQ(dialog.grdTeam()->ColumnWidth(1) + dialog.grdTeam()->ColumnWidth(2) + dialog.grdTeam()->ColumnWidth(3), 6100);
    EXPECT_EQ(dialog.TeamArray->Value(0, 3), QString()) << "a blank sport shows neither sport nor date";
    EXPECT_EQ(dialog.TeamArray->Value(0, 2), QString());
    // The day is padded to two digits: 12/5/2026 is stored as 12/05/2026.
    EXPECT_EQ(dialog.TeamArray->Value(2, 2), QStringLiteral("12/05/2026"));

    QTest::keyClicks(dialog.txtTeam(), QStringLiteral("bos"));
    EXPECT_EQ(dialog.grdTeam()->CurrentRow(), 1);
    EXPECT_EQ(dialog.grdTeam()->ColumnText(4), QStringLiteral("21")) << "the first Boston of the sorted list";
    // Typing stopped at game 21 in row 1; the click moves to row 2, so OK returns game 22 for the
    // same team.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 1)).center());
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Team, QStringLiteral("Boston"));
    EXPECT_EQ(dialog.TeamID, 5);
    EXPECT_EQ(dialog.ScheduleID, 22);
}

TEST(TeamSearch, AnEmptyListReturnsTheTypedText)
{
    frmTeamSearch dialog;
    // With no rows there is nothing to complete from, so the text stays as typed and both IDs are
    // -99.
    dialog.InitArray(0);
    dialog.FormatGrid();
    dialog.show();
    QTest::keyClicks(dialog.txtTeam(), QStringLiteral("Ace"));
    EXPECT_EQ(dialog.txtTeam()->text(), QStringLiteral("Ace"));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Team, QStringLiteral("Ace"));
    EXPECT_EQ(dialog.TeamID, -99);
    EXPECT_EQ(dialog.ScheduleID, -99);
}

} // namespace
} // namespace Corbalt::WagerCommands
