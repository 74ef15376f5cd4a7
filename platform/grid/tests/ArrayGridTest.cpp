/*
 * Tests ArrayRows, a table of texts in memory, and the DataGrid when it shows such a table instead
 * of a recordset. The first tests use ArrayRows alone for its bounds, sorting and finding. The
 * fixture then binds a shown grid to three rows and checks what the view's model, header and
 * signals give back. The grid is handed a pointer to the rows, and a test that changes a cell
 * calls ReBind before it reads the view again. Sizes are set in twips, 1440 to the inch, and
 * compared in pixels.
 */
#include "platform/grid/ArrayRows.h"
#include "platform/grid/DataGrid.h"

#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace Corbalt::Platform {
namespace {

ArrayRows teams(const QStringList &names)
{
    ArrayRows rows(static_cast<int>(names.size()), 2);
    for (int r = 0; r < names.size(); ++r) {
        // Column 0 keeps the row's first place, counted from 1, so a test can tell where each row
        // went after a sort.
        rows.SetValue(r, 0, QString::number(r + 1));
        rows.SetValue(r, 1, names.at(r));
    }
    return rows;
}

QStringList column(const ArrayRows &rows, int c)
{
    QStringList out;
    for (int r = 0; r < rows.RowCount(); ++r)
        out << rows.Value(r, c);
    return out;
}

TEST(ArrayRows, CellsStartEmptyAndOutOfRangeRaisesSubscript)
{
    ArrayRows rows(2, 3);
    EXPECT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.ColumnCount(), 3);
    EXPECT_EQ(rows.Value(1, 2), QString());
    rows.SetValue(1, 2, QStringLiteral("x"));
    EXPECT_EQ(rows.Value(1, 2), QStringLiteral("x"));
    // One step past the last row, one past the last column, and a negative row. ADD_FAILURE is
    // reached only when nothing is raised.
    for (const auto &[r, c] : {std::pair{2, 0}, std::pair{0, 3}, std::pair{-1, 0}}) {
        try {
            rows.SetValue(r, c, QStringLiteral("y"));
            ADD_FAILURE() << r << "," << c;
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), 9u);
        }
    }
    rows.ReDim(1, 1);
    EXPECT_EQ(rows.Value(0, 0), QString()) << "ReDim empties every cell";
}

TEST(ArrayRows, SortsWithoutRegardToCaseKeepingEqualRowsInOrder)
{
    ArrayRows rows = teams({"chicago", "Boston", "baltimore", "Boston", "", "ATLANTA"});
    rows.Sort(1);
    EXPECT_EQ(column(rows, 1), (QStringList{"", "ATLANTA", "baltimore", "Boston", "Boston", "chicago"}));
    // Boston stood in rows 2 and 4 and comes out as 2, 4; an unstable sort could swap them.
    EXPECT_EQ(column(rows, 0), (QStringList{"5", "6", "3", "2", "4", "1"})) << "the rows move whole; ties stay in order";
    rows.Sort(1, Qt::CaseSensitive);
    // Capitals have lower character codes than small letters, so Boston now goes before baltimore.
    EXPECT_EQ(column(rows, 1), (QStringList{"", "ATLANTA", "Boston", "Boston", "baltimore", "chicago"}));
}

TEST(ArrayRows, FindsTheFirstRowNotLessThanTheText)
{
    ArrayRows rows = teams({"Baltimore", "Boston", "Boston", "Chicago"});
    struct Case
    {
        const char *text;
        int row;
    };
    // The names are given in ascending order. "bo" sorts after Baltimore and before Boston, so the
    // answer is 1, the first of the two Bostons; "Bx" passes both and gives 3; "Chicagoz" is
    // beyond the last row and gives -1.
    for (const Case &c : {Case{"", 0}, Case{"A", 0}, Case{"b", 0}, Case{"B", 0}, Case{"bo", 1}, Case{"BOSTON", 1},
                          Case{"Bx", 3}, Case{"chicago", 3}, Case{"Chicagoz", -1}, Case{"Z", -1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rows.Find(1, QString::fromLatin1(c.text)), c.row);
    }
    // An empty table has no column 0 either, yet the search answers -1 and does not raise.
    EXPECT_EQ(ArrayRows().Find(0, QStringLiteral("a")), -1) << "no rows";
}

// A grid over three rows of id, name and a two-line note.
class ArrayGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows.ReDim(3, 3);
        for (int r = 0; r < 3; ++r) {
            rows.SetValue(r, 0, QString::number(10 + r));
            rows.SetValue(r, 1, QStringLiteral("Name %1").arg(r));
            rows.SetValue(r, 2, QStringLiteral("\r\nnote %1").arg(r));
        }
        // The null array already switches the grid to array mode, so the caption is set while
        // there are no columns to hold it. The first test checks that it survives the binding.
        grid.SetArray(nullptr); // array mode, before there are rows
        grid.SetColumnCaption(0, QStringLiteral("ID"));
        grid.SetArray(&rows);
        grid.resize(400, 300);
        grid.show();
    }

    // Declared before the grid, so it is destroyed after it and the grid's pointer stays good to
    // the end.
    ArrayRows rows;
    DataGrid grid;
};

TEST_F(ArrayGridTest, ShowsTheRowsWithTheirColumnLook)
{
    EXPECT_TRUE(grid.ArrayMode());
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColumnCount(), 3);
    EXPECT_FALSE(grid.FilterBarVisible());
    EXPECT_EQ(grid.ColumnCaption(0), QStringLiteral("ID")) << "a caption set before the rows came";
    EXPECT_EQ(grid.ColumnCaption(1), QStringLiteral("1"));
    const QAbstractItemModel *model = grid.view()->model();
    // The view's text has a plain line feed where the array holds CR LF; ColumnText, tested
    // further down, gives the stored form.
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("\nnote 1")) << "CR LF breaks the line";

    grid.SetColumnWidth(1, 1500);
    grid.SetColumnVisible(0, false);
    grid.SetColumnAlignment(1, Qt::AlignHCenter);
    grid.SetColumnHeadAlignment(1, Qt::AlignHCenter);
    EXPECT_EQ(grid.ColumnWidth(1), 1500);
    rows.SetValue(0, 1, QStringLiteral("Changed"));
    grid.ReBind();
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("Changed"));
    EXPECT_TRUE(grid.view()->isColumnHidden(0)) << "a rebind keeps the hidden columns";
    // At 96 dots per inch, 1500 twips are 100 pixels. The width was set before ReBind, so this
    // also shows that it is kept.
    EXPECT_EQ(grid.view()->columnWidth(1), Widgets::TwipsToPixelsX(1500, grid.view()));
    EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    grid.SetHeadLines(2);
    // The alignment and the wrap flag share one number, so only the flag's bit is tested.
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::TextWordWrap);
}

TEST_F(ArrayGridTest, SettingTheCurrentRowRaisesRowColChangeAndNamesTheCells)
{
    QSignalSpy changes(&grid, &DataGrid::RowColChange);
    grid.SetColumnVisible(0, false);
    grid.SetCurrentRow(2);
    ASSERT_EQ(changes.count(), 1);
    // The signal's first argument is the row left, not the row entered; the next move, from 2 to
    // 0, gives 2.
    EXPECT_EQ(changes.at(0).at(0).toInt(), -1) << "no row was current before";
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.view()->currentIndex().column(), 1) << "entered at the first column in sight";
    EXPECT_EQ(grid.ColumnText(0), QStringLiteral("12")) << "a hidden column is read all the same";
    EXPECT_EQ(grid.ColumnText(2), QStringLiteral("\r\nnote 2")) << "as stored";
    grid.SetCurrentRow(0);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(0).toInt(), 2);
    // The rows are 0 to 2, so 3 is the first one out of range.
    EXPECT_THROW(grid.SetCurrentRow(3), CorbaltError);
}

TEST_F(ArrayGridTest, ClickComesBeforeTheRowMovesAndDoubleClickIsSignalled)
{
    QStringList order;
    // The three slots append to one list, which keeps the order across different signals; separate
    // spies would only count them.
    QObject::connect(&grid, &DataGrid::Click, [&] { order << QStringLiteral("Click"); });
    QObject::connect(&grid, &DataGrid::RowColChange, [&] { order << QStringLiteral("RowColChange"); });
    QObject::connect(&grid, &DataGrid::DblClick, [&] { order << QStringLiteral("DblClick"); });
    QWidget *rowsArea = grid.view()->viewport();
    const QPoint second = grid.view()->visualRect(grid.view()->model()->index(1, 1)).center();
    QTest::mouseClick(rowsArea, Qt::LeftButton, {}, second);
    EXPECT_EQ(order, (QStringList{"Click", "RowColChange"}));
    EXPECT_EQ(grid.CurrentRow(), 1);
    order.clear();
    QTest::mouseDClick(rowsArea, Qt::LeftButton, {}, second);
    // A simulated double click also sends ordinary presses, which may add a Click, so only the
    // presence of DblClick is checked.
    EXPECT_TRUE(order.contains(QStringLiteral("DblClick")));
}

TEST_F(ArrayGridTest, UnboundItShowsNoRowsAndARecordsetTakesItBack)
{
    grid.SetArray(nullptr);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.CurrentRow(), -1);
    EXPECT_EQ(grid.ColumnText(0), QString());
    // Even a recordset that was never opened ends array mode and brings the grid's own model back
    // to the view.
    grid.SetRecordset(Recordset());
    EXPECT_FALSE(grid.ArrayMode());
    EXPECT_EQ(grid.view()->model(), grid.model());
}

TEST_F(ArrayGridTest, RowHeightIsTheLeastAndFitsItsLinesInTheFont)
{
    grid.SetFontSize(8.25);
    grid.SetRowHeight(675);
    const int lineSpacing = QFontMetrics(grid.view()->font()).lineSpacing();
    const int height = grid.view()->verticalHeader()->defaultSectionSize();
    EXPECT_GE(height, Widgets::TwipsToPixelsY(675, grid.view()));
    // At 96 dots per inch 675 twips are 45 pixels, but a font with taller lines needs more. The
    // row must satisfy both this and the bound above.
    EXPECT_GE(height, 3 * lineSpacing);
    grid.SetFontSize(9);
    // About 15 pixels at 96 dots per inch, room for a single line; the leading line break would
    // otherwise leave the cell looking blank.
    grid.SetRowHeight(225.5);
    EXPECT_GE(grid.view()->verticalHeader()->defaultSectionSize(), QFontMetrics(grid.view()->font()).lineSpacing());
    EXPECT_DOUBLE_EQ(grid.FontSize(), 9);
    EXPECT_EQ(grid.view()->model()->index(1, 2).data().toString(), QStringLiteral("note 1"))
        << "one-line rows show a text that begins with a line break";
}

TEST_F(ArrayGridTest, AColumnTooNarrowForItsTextsIsWidenedOnlyWhenAsked)
{
    // About 10 pixels at 96 dots per inch, too narrow for "Name 0".
    grid.SetColumnWidth(1, 150);
    const int narrow = grid.view()->columnWidth(1);
    const int before = grid.FittingWidth();
    grid.FitColumnToContents(1);
    EXPECT_GT(grid.view()->columnWidth(1), narrow);
    // QTableView makes sizeHintForColumn protected while its base class has it public, hence the
    // cast.
    EXPECT_GE(grid.view()->columnWidth(1), static_cast<const QAbstractItemView *>(grid.view())->sizeHintForColumn(1));
    // The fitting width must grow by exactly the pixels the column gained.
    EXPECT_EQ(grid.FittingWidth() - before, grid.view()->columnWidth(1) - narrow);
    grid.SetColumnWidth(2, 9000);
    grid.FitColumnToContents(2);
    EXPECT_EQ(grid.view()->columnWidth(2), Widgets::TwipsToPixelsX(9000, grid.view())) << "a wide column stays";
}

// A grid asked to: its width hint is the room for every shown column beside the scroll bar, and it
// follows a column that widens; otherwise the usual hint of a widget.
TEST_F(ArrayGridTest, AskedToItsWidthHintShowsEveryColumn)
{
    const int usual = grid.sizeHint().width();
    grid.SetColumnWidth(1, 9000);
    EXPECT_EQ(grid.sizeHint().width(), usual);
    grid.SetWidthHintFromColumns(true);
    EXPECT_EQ(grid.sizeHint().width(), grid.FittingWidth());
    EXPECT_GT(grid.FittingWidth(), Widgets::TwipsToPixelsX(9000, grid.view()));
    grid.SetColumnVisible(1, false);
    // With the wide column hidden, the hint does not sink below the usual one.
    EXPECT_EQ(grid.sizeHint().width(), std::max(usual, grid.FittingWidth()));
}

} // namespace
} // namespace Corbalt::Platform
