/*
 * Drives frmIfWager the way a caller would: announce the rows, add them, format the grid, show the
 * dialog, reorder picks and leave. The rows live in the dialog's TeamArray, which the checks read
 * directly, while the grid supplies the current row, the column layout and the keyboard focus.
 * PicksOrdered is the answer: true after OK, false after Cancel, Esc or the close box. The fixture
 * fills one dialog per test, and the last test builds its own without rows.
 */
#include "app/wagercommands/frmIfWager.h"

#include "platform/grid/DataGrid.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "testing/TestSupport.h"

namespace Corbalt::WagerCommands {
namespace {

// Saved orders 7, 1 and 3, a part never ordered (1000) and a row announced but never added.
class IfWagerTest : public ::testing::Test
{
protected:
    // gtest runs this before each test of the fixture. The row count has to be announced before
    // the rows are added, and the rows have to be in before FormatGrid prepares them for display.
    void SetUp() override
    {
        dialog.InitArray(5);
        // The first argument is the saved order, which decides the sorting: 7 is added first yet
        // lands third, after 1 and 3 and before 1000. This date is written year first, and the
        // dialog hands it back as 12/14/2026.
        dialog.AddRow(7, 41, QStringLiteral("2026-12-14"), QStringLiteral("Dallas @ Miami"), QStringLiteral("Miami (-2)"),
                      QStringLiteral("Line"));
        dialog.AddRow(1000, 41, QStringLiteral("12/14/2026"), QStringLiteral("Dallas @ Miami"), QStringLiteral("Over 43.5"),
                      QStringLiteral("OU"));
        dialog.AddRow(1, 42, QStringLiteral("12/15/2026"), QStringLiteral("Boston @ Denver"), QStringLiteral("Boston (+7)"),
                      QStringLiteral("Line"));
        dialog.AddRow(3, 42, QStringLiteral("12/15/2026"), QStringLiteral("Boston @ Denver"), QStringLiteral("Tie (+$220)"),
                      QStringLiteral("Money"));
        dialog.FormatGrid();
        dialog.show();
        dialog.activateWindow();
    }

    // Reads from TeamArray rather than from the grid, so columns the grid hides can be compared
    // too.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < dialog.TeamArray.RowCount(); ++r)
            cells << dialog.TeamArray.Value(r, c);
        return cells;
    }
    QStringList picks() const { return column(frmIfWager::kPick); }

    frmIfWager dialog;
};

TEST_F(IfWagerTest, ListsTheAddedRowsInOrderNumberedFromOne)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("If Wager Order"));
    EXPECT_EQ(dialog.grdTeam()->RowCount(), 4) << "the row never added is dropped";
    // The saved orders 1, 3, 7 and 1000 give way to plain positions, so the gaps are gone.
    EXPECT_EQ(column(frmIfWager::kOrder), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(picks(), (QStringList{"Boston (+7)", "Tie (+$220)", "Miami (-2)", "Over 43.5"}));
    EXPECT_EQ(column(frmIfWager::kPickType), (QStringList{"Line", "Money", "Line", "OU"}));
    EXPECT_EQ(dialog.TeamArray.Value(2, frmIfWager::kDate), QStringLiteral("12/14/2026"));
    EXPECT_EQ(dialog.TeamArray.Value(2, frmIfWager::kScheduleID), QStringLiteral("41"));
    const QTableView *view = dialog.grdTeam()->view();
    EXPECT_TRUE(view->isColumnHidden(frmIfWager::kPickType));
    EXPECT_TRUE(view->isColumnHidden(frmIfWager::kScheduleID));
    EXPECT_GE(dialog.grdTeam()->ColumnWidth(frmIfWager::kOrder), 600);
    EXPECT_GE(dialog.grdTeam()->ColumnWidth(frmIfWager::kGame), 3800);
    EXPECT_EQ(dialog.grdTeam()->CurrentRow(), 0);
    EXPECT_EQ(dialog.focusWidget(), view);
    EXPECT_FALSE(dialog.PicksOrdered);
}

TEST_F(IfWagerTest, UpAndDownMoveTheSelectedPickAndTheSelectionFollows)
{
    // Row 2 is Miami (-2), and one step up swaps it with Tie (+$220). The order column still reads
    // 1 to 4 because the numbers belong to the positions, not to the picks.
    dialog.grdTeam()->SetCurrentRow(2);
    dialog.cmdUp_Click();
    EXPECT_EQ(picks(), (QStringList{"Boston (+7)", "Miami (-2)", "Tie (+$220)", "Over 43.5"}));
    EXPECT_EQ(column(frmIfWager::kOrder), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(dialog.grdTeam()->CurrentRow(), 1);
    EXPECT_EQ(dialog.grdTeam()->ColumnText(frmIfWager::kPick), QStringLiteral("Miami (-2)"));
    dialog.cmdUp_Click();
    dialog.cmdUp_Click(); // already first: nothing moves
    EXPECT_EQ(picks(), (QStringList{"Miami (-2)", "Boston (+7)", "Tie (+$220)", "Over 43.5"}));
    EXPECT_EQ(dialog.grdTeam()->CurrentRow(), 0);

    // Row 2 now holds Tie (+$220), which one step down puts last.
    dialog.grdTeam()->SetCurrentRow(2);
    // Clicking the real button also covers its connection to the handler; the lookup depends on
    // the object name cmdDown.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdDown")), Qt::LeftButton);
    dialog.cmdDown_Click(); // already last
    EXPECT_EQ(picks(), (QStringList{"Miami (-2)", "Boston (+7)", "Over 43.5", "Tie (+$220)"}));
    EXPECT_EQ(dialog.grdTeam()->CurrentRow(), 3);
    EXPECT_EQ(dialog.focusWidget(), dialog.grdTeam()->view());
}

TEST_F(IfWagerTest, OkAcceptsTheOrderAndTheRowsOutliveTheClose)
{
    dialog.grdTeam()->SetCurrentRow(3);
    dialog.cmdUp_Click();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.PicksOrdered);
    // The caller reads the new order once the dialog is gone, so closing must leave TeamArray
    // filled.
    EXPECT_EQ(picks(), (QStringList{"Boston (+7)", "Tie (+$220)", "Over 43.5", "Miami (-2)"}));
}

TEST_F(IfWagerTest, CancelEscAndTheCloseBoxLeaveTheOrderRefused)
{
    for (const char *way : {"Cancel", "Esc", "close box"}) {
        // The way out tried before has closed the dialog, so it is filled and shown again.
        SetUp();
        dialog.PicksOrdered = true; // as if accepted before: each way out clears it
        const QString how = QLatin1String(way);
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        else if (how == QLatin1String("Esc"))
            QTest::keyClick(dialog.grdTeam()->view(), Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible()) << way;
        EXPECT_FALSE(dialog.PicksOrdered) << way;
    }
}

TEST(IfWager, UpAndDownOnNoRowsDoNothing)
{
    frmIfWager dialog;
    // With zero rows there is no pick to move, and both handlers must cope with that.
    dialog.InitArray(0);
    dialog.FormatGrid();
    dialog.cmdUp_Click();
    dialog.cmdDown_Click();
    EXPECT_EQ(dialog.TeamArray.RowCount(), 0);
    // indexOf gives -1 for a missing phrase, so this asks that the message contain it, braces
    // included.
    EXPECT_NE(dialog.lblMessage()->text().indexOf(QLatin1String("after the first {xxx} wager.")), -1);
}

} // namespace
} // namespace Corbalt::WagerCommands
