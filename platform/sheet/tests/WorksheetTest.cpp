/*
 * Exercises Worksheet in memory, with no file involved: how typed text turns into values and
 * number formats, how R1C1 formulas become A1, and how formats, borders, merges and widths follow
 * when a column is deleted. Rows and columns count from 1, and a range is written as top, left,
 * bottom, right. Several tests turn on the order of calls, since a column's format reaches cells
 * that exist already as well as those made later, and emptying a cell leaves its look alone.
 * Refused input shows as a CorbaltError.
 */
#include "platform/sheet/Worksheet.h"

#include "common/CorbaltError.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

namespace Corbalt::Sheet {
namespace {

// One typed text with the value and number format it must produce; an empty format means the cell
// stays without one.
struct TypedCase
{
    const char *name;
    const char *typed;
    QVariant value;
    const char *format; // the number format the cell gets
};

TEST(WorksheetTest, TypedInputBecomesTheValueItReadsAs)
{
    // What does not read as a number, date or time stays text as typed: 1,23 has only two digits
    // after the comma, and 13/45/2024 has no such month or day. A percentage is divided by 100,
    // and its format depends on the typed decimals: 50% gives 0.5 with 0%, 12.5% gives 0.125 with
    // 0.00%. The year 99 reads as 1999.
    const TypedCase cases[] = {
        {"whole", "42", 42.0, ""},
        {"negative decimal", "-3.5", -3.5, ""},
        {"thousands", "1,234.50", 1234.5, ""},
        {"currency", "$12.50", 12.5, "\"$\"#,##0.00"},
        {"percentage", "12.5%", 0.125, "0.00%"},
        {"whole percentage", "50%", 0.5, "0%"},
        {"date", "3/7/2024", QDate(2024, 3, 7), "m/d/yyyy"},
        {"two-digit year", "12/31/99", QDate(1999, 12, 31), "m/d/yyyy"},
        {"time", "7:30 PM", QTime(19, 30), "h:mm AM/PM"},
        {"date and time", "1/2/2025 13:05", QDateTime(QDate(2025, 1, 2), QTime(13, 5)), "m/d/yyyy h:mm"},
        {"not a date", "13/45/2024", QStringLiteral("13/45/2024"), ""},
        {"text", "Bears -3", QStringLiteral("Bears -3"), ""},
        {"misplaced comma", "1,23", QStringLiteral("1,23"), ""},
        {"sign alone", "-", QStringLiteral("-"), ""},
        {"rotation with letter", "101A", QStringLiteral("101A"), ""},
    };
    for (const TypedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case, so that a format left by one input cannot carry over to the
        // next in the same cell.
        Worksheet sheet;
        sheet.SetInput(2, 3, QString::fromUtf8(c.typed));
        EXPECT_EQ(sheet.Value(2, 3), c.value);
        EXPECT_EQ(sheet.Format(2, 3).numberFormat, QString::fromUtf8(c.format));
    }
}

TEST(WorksheetTest, TextFormatKeepsTypedInputAsText)
{
    Worksheet sheet;
    // The text format must be there before the input, because it decides how the input is read:
    // column 1 keeps 0101 with its zero, column 2 turns the same text into the number 101.
    sheet.SetColumnNumberFormat(1, 1, QStringLiteral("@"));
    sheet.SetInput(1, 1, QStringLiteral("0101"));
    sheet.SetInput(1, 2, QStringLiteral("0101"));
    EXPECT_EQ(sheet.Value(1, 1), QVariant(QStringLiteral("0101")));
    EXPECT_EQ(sheet.Value(1, 2), QVariant(101.0));
}

TEST(WorksheetTest, BlankInputEmptiesTheCellButKeepsItsFormat)
{
    Worksheet sheet;
    sheet.SetInput(1, 1, QStringLiteral("x"));
    sheet.FormatRange({1, 1, 1, 1}, [](CellFormat &f) { f.font.bold = true; });
    // Only spaces, which counts as blank: the value becomes an invalid QVariant while the bold
    // stays.
    sheet.SetInput(1, 1, QStringLiteral("   "));
    EXPECT_FALSE(sheet.Value(1, 1).isValid());
    EXPECT_TRUE(sheet.Format(1, 1).font.bold);
}

// Brackets are offsets from the formula's own cell and bare numbers are fixed: at row 10, column
// 4, R2C gives D$2 and R[-1]C gives D9. The R of ROUND and a quoted "RC" are not references and
// pass through unchanged.
TEST(WorksheetTest, R1C1FormulasBecomeA1RelativeToTheirCell)
{
    struct Case
    {
        const char *r1c1;
        int row, column;
        const char *a1;
    } cases[] = {
        {"=R[-1]C+RC[2]", 5, 1, "=A4+C5"},
        {"=SUM(R2C:R[-1]C)", 10, 4, "=SUM(D$2:D9)"},
        {"=R1C1*2", 3, 3, "=$A$1*2"},
        {"=ROUND(RC[-1],2)", 2, 2, "=ROUND(A2,2)"},
        {"=\"RC\"&R[0]C[-1]", 1, 2, "=\"RC\"&A1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.r1c1);
        EXPECT_EQ(FormulaR1C1ToA1(QString::fromUtf8(c.r1c1), c.row, c.column), QString::fromUtf8(c.a1));
    }
    // From row 1 an offset of -1 points at row 0, which does not exist.
    EXPECT_THROW(FormulaR1C1ToA1(QStringLiteral("=R[-1]C"), 1, 1), CorbaltError);
}

TEST(WorksheetTest, DeletingAColumnMovesEverythingToItsRightLeft)
{
    Worksheet sheet;
    // Puts the letters a to e into columns 1 to 5, so each value tells which column it came from.
    for (int c = 1; c <= 5; ++c)
        sheet.SetInput(1, c, QString(QChar(u'a' + c - 1)));
    sheet.SetColumnWidth(4, 20);
    // D2 must end up as C2 with its left border, just as the width of column 4 ends up on column
    // 3.
    sheet.SetBorder({2, 4, 2, 4}, kEdgeLeft);
    sheet.Merge({3, 1, 3, 3}); // covers the deleted column: shrinks
    sheet.Merge({4, 4, 4, 5}); // right of it: moves
    sheet.Merge({5, 2, 5, 3}); // half in it: leaves one cell, no merge
    sheet.DeleteColumns(2, 2);

    EXPECT_EQ(sheet.Value(1, 1).toString(), QStringLiteral("a"));
    EXPECT_EQ(sheet.Value(1, 2).toString(), QStringLiteral("c"));
    EXPECT_EQ(sheet.Value(1, 4).toString(), QStringLiteral("e"));
    EXPECT_FALSE(sheet.Value(1, 5).isValid());
    EXPECT_EQ(sheet.ColumnWidth(3), 20.0);
    EXPECT_TRUE(sheet.Format(2, 3).borderLeft);
    // The merges that remain keep the order they were made in: columns 1-3 shrink to 1-2, columns
    // 4-5 move to 3-4, and the one in row 5 is dropped.
    EXPECT_EQ(sheet.Merges(), (QList<CellRange>{{3, 1, 3, 2}, {4, 3, 4, 4}}));
}

// A formatted block of blank cells: every cell of it is a cell with its look (its column's look
// from when the block made it, then the block's), through later writes, number formats and a
// deleted column; cells outside it stay missing.
TEST(WorksheetTest, AFormattedBlockOfBlankCellsKeepsEachCellsLook)
{
    Worksheet sheet;
    // Set before the block, so the block's new cells in column 2 start from this format.
    sheet.SetColumnNumberFormat(2, 2, QStringLiteral("$#,##0.00"));
    sheet.FormatRange({1, 1, 3, 4}, [](CellFormat &f) { f.interiorColourIndex = 15; });
    sheet.SetColumnNumberFormat(1, 1, QStringLiteral("@")); // after the block: its cells take it too
    sheet.SetInput(2, 3, QStringLiteral("5"));
    sheet.FormatRange({2, 2, 2, 3}, [](CellFormat &f) { f.font.bold = true; });
    sheet.SetColumnNumberFormat(4, 4, QStringLiteral("0%"));

    // For a cell that does not exist, Format() still answers with its column's look, so 4,2 has
    // the currency format though exists is false.
    struct Expected
    {
        int row, column;
        bool exists;
        int fill;
        bool bold;
        const char *numberFormat;
    };
    const Expected before[] = {
        {1, 1, true, 15, false, "@"},        {1, 2, true, 15, false, "$#,##0.00"}, {2, 2, true, 15, true, "$#,##0.00"},
        {2, 3, true, 15, true, ""},          {2, 4, true, 15, false, "0%"},        {3, 4, true, 15, false, "0%"},
        {4, 2, false, 0, false, "$#,##0.00"}, {1, 5, false, 0, false, ""},
    };
    const auto check = [&sheet](const Expected &e) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(e.row).arg(e.column).toStdString());
        EXPECT_EQ(sheet.HasCell(e.row, e.column), e.exists);
        const CellFormat f = sheet.Format(e.row, e.column);
        EXPECT_EQ(f.interiorColourIndex, e.fill);
        EXPECT_EQ(f.font.bold, e.bold);
        EXPECT_EQ(f.numberFormat, QString::fromLatin1(e.numberFormat));
    };
    for (const Expected &e : before)
        check(e);
    EXPECT_EQ(sheet.Value(2, 3).toDouble(), 5.0);
    // 3 rows by 4 columns; the input in between fell on a cell of the block and added none.
    EXPECT_EQ(sheet.CellCount(), 12);

    // The second column goes: the third and fourth move left with their looks and values.
    sheet.DeleteColumns(2, 2);
    // Old column 3 had no number format and is column 2 now, so 2,2 shows none; old column 4
    // brings its 0% to column 3, and column 4 has nothing left.
    const Expected after[] = {
        {1, 1, true, 15, false, "@"}, {2, 2, true, 15, true, ""}, {2, 3, true, 15, false, "0%"},
        {3, 3, true, 15, false, "0%"}, {1, 4, false, 0, false, ""},
    };
    for (const Expected &e : after)
        check(e);
    EXPECT_EQ(sheet.Value(2, 2).toDouble(), 5.0);
    EXPECT_FALSE(sheet.Value(2, 3).isValid());
    // 3 rows by the 3 columns that remain.
    EXPECT_EQ(sheet.CellCount(), 9);
    // Cells come in row, then column order.
    const auto cells = sheet.Cells();
    ASSERT_EQ(cells.size(), 9);
    // Row 1 fills indexes 0 to 2 and row 2 starts at 3, so index 4 is row 2, column 2.
    EXPECT_EQ(cells.at(4).first, std::pair(2, 2));
    EXPECT_TRUE(cells.at(4).second.format.font.bold);
}

// A look for each column in one walk gives what a block format per column gives, holes and
// values included; the cells beside the block keep theirs.
TEST(WorksheetTest, ALookForEachColumnOfABlockMatchesABlockPerColumn)
{
    // Gives both sheets the same start: a filled block in rows 2 and 3 with one bold cell, and a
    // lone text at 4,4. Rows 1 and 5 stay empty, so the formats below also have to make cells.
    const auto start = [](Worksheet &sheet) {
        sheet.SetColumnNumberFormat(3, 3, QStringLiteral("0.0"));
        sheet.FormatRange({2, 1, 3, 5}, [](CellFormat &f) { f.interiorColourIndex = 6; });
        sheet.SetInput(2, 2, QStringLiteral("12.5"));
        sheet.SetValue(4, 4, QStringLiteral("text"));
        sheet.FormatRange({3, 4, 3, 4}, [](CellFormat &f) { f.font.bold = true; });
    };
    const auto look = [](int column, CellFormat &f) {
        if (column == 2)
            f.numberFormat = QStringLiteral("$#,##0.00");
        if (column == 4)
            f.horizontalAlignment = kAlignRight;
    };
    Worksheet perColumn, oneWalk;
    start(perColumn);
    start(oneWalk);
    // The result to compare with: one block format per column over the same rows 1 to 5 and
    // columns 2 to 4.
    for (int c = 2; c <= 4; ++c)
        perColumn.FormatRange({1, c, 5, c}, [&](CellFormat &f) { look(c, f); });
    oneWalk.FormatRangeByColumn({1, 2, 5, 4}, look);

    // Cells() gives row, then column order, so equal sheets give equal lists, and a failed
    // comparison prints readable lines.
    const auto cells = [](const Worksheet &sheet) {
        QStringList shown;
        for (const auto &[at, cell] : sheet.Cells())
            shown << QStringLiteral("%1,%2 %3 %4 fill %5 bold %6 align %7")
                         .arg(at.first).arg(at.second).arg(cell.value.toString(), cell.format.numberFormat)
                         .arg(cell.format.interiorColourIndex).arg(cell.format.font.bold).arg(cell.format.horizontalAlignment);
        return shown;
    };
    EXPECT_EQ(cells(oneWalk), cells(perColumn));
    EXPECT_EQ(oneWalk.Format(5, 3).numberFormat, QStringLiteral("0.0")); // made with its column's look
    EXPECT_EQ(oneWalk.Format(2, 2).numberFormat, QStringLiteral("$#,##0.00"));
    EXPECT_EQ(oneWalk.Value(2, 2).toDouble(), 12.5);
    EXPECT_TRUE(oneWalk.Format(3, 4).font.bold);
    EXPECT_EQ(oneWalk.Format(3, 4).horizontalAlignment, kAlignRight);
    EXPECT_EQ(oneWalk.Format(2, 5).interiorColourIndex, 6); // beside the block
    EXPECT_FALSE(oneWalk.HasCell(1, 5));
}

// Rows far apart, the first and the sheet's last, keep their order and their columns' moves.
TEST(WorksheetTest, RowsFarApartComeInRowOrder)
{
    Worksheet sheet;
    // Written last row first, so the order checked below cannot come from the order of writing.
    sheet.SetValue(kMaxRows, 3, QStringLiteral("last"));
    sheet.SetValue(1, 3, QStringLiteral("first"));
    sheet.SetValue(1025, 1, QStringLiteral("middle"));
    // Column 2 is empty; deleting it moves column 3 to 2 and leaves the middle row's cell in
    // column 1 where it is.
    sheet.DeleteColumns(2, 2);
    const auto cells = sheet.Cells();
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells.at(0).first, std::pair(1, 2));
    EXPECT_EQ(cells.at(1).first, std::pair(1025, 1));
    EXPECT_EQ(cells.at(2).first, std::pair(kMaxRows, 2));
    EXPECT_EQ(sheet.Value(kMaxRows, 2).toString(), QStringLiteral("last"));
    EXPECT_FALSE(sheet.HasCell(1024, 1));
}

TEST(WorksheetTest, AMergeTakesInTheMergesItOverlapsAndUnmergeTakesThemApart)
{
    Worksheet sheet;
    sheet.Merge({1, 1, 2, 2});
    sheet.Merge({5, 1, 5, 3});
    // Shares cell 2,2 with the first merge, so the two become the range around both, 1,1 to 3,3,
    // listed after the untouched merge in row 5.
    sheet.Merge({2, 2, 3, 3});
    EXPECT_EQ(sheet.Merges(), (QList<CellRange>{{5, 1, 5, 3}, {1, 1, 3, 3}}));
    // One cell inside a merge is enough to undo all of it.
    sheet.Unmerge({3, 3, 3, 3});
    EXPECT_EQ(sheet.Merges(), (QList<CellRange>{{5, 1, 5, 3}}));
}

TEST(WorksheetTest, EdgeBordersFallOnTheBlocksOuterCells)
{
    Worksheet sheet;
    const CellRange block{2, 2, 4, 3};
    sheet.SetBorder(block, kEdgeBottom);
    // Kept as the right border of the inner column: column 2 gets it, while column 3, the block's
    // outer edge, does not.
    sheet.SetBorder(block, kInsideVertical);
    EXPECT_TRUE(sheet.Format(4, 2).borderBottom);
    EXPECT_FALSE(sheet.Format(3, 2).borderBottom);
    EXPECT_TRUE(sheet.Format(3, 2).borderRight);
    EXPECT_FALSE(sheet.Format(3, 3).borderRight);
    // A border number that is not accepted throws instead of being ignored.
    EXPECT_THROW(sheet.SetBorder(block, 5), CorbaltError);
}

TEST(WorksheetTest, AutoFitMeasuresTextAtItsFont)
{
    Worksheet sheet;
    sheet.SetFont(QStringLiteral("Arial"), 10);
    sheet.SetInput(1, 1, QStringLiteral("Short"));
    sheet.SetInput(2, 1, QStringLiteral("A much longer heading"));
    sheet.SetInput(1, 2, QStringLiteral("A much longer heading"));
    sheet.FormatRange({1, 2, 1, 2}, [](CellFormat &f) { f.font.size = 20; });
    sheet.SetInput(1, 3, QStringLiteral("Merged text that is long"));
    sheet.Merge({1, 3, 1, 4});
    sheet.AutoFitColumns(1, 4);
    // Stops the test before a width that was not set is dereferenced below.
    ASSERT_TRUE(sheet.ColumnWidth(1) && sheet.ColumnWidth(2));
    EXPECT_GT(*sheet.ColumnWidth(1), Worksheet::TextWidth(QStringLiteral("Short"), QStringLiteral("Arial"), 10, false));
    // The same text at size 20 instead of 10 should come out about twice as wide; 1.8 leaves room
    // for any part of the width that does not double.
    EXPECT_GT(*sheet.ColumnWidth(2), 1.8 * *sheet.ColumnWidth(1));
    EXPECT_FALSE(sheet.ColumnWidth(3)); // merged cells do not count
}

TEST(WorksheetTest, RefusesWhatTheSpreadsheetRefuses)
{
    Worksheet sheet;
    EXPECT_THROW(sheet.SetName(QStringLiteral("a/b")), CorbaltError);
    // One character over the 31 a sheet name may have.
    EXPECT_THROW(sheet.SetName(QString(32, QLatin1Char('x'))), CorbaltError);
    // Rows start at 1, so row 0 is refused; the A0 below fails for the same reason.
    EXPECT_THROW(sheet.SetInput(0, 1, QStringLiteral("x")), CorbaltError);
    EXPECT_THROW(ParseRange(QStringLiteral("A0")), CorbaltError);
    // Dollar signs and case do not matter, and corners given in the wrong order are sorted: C4 to
    // A1 becomes rows 1 to 4, columns 1 to 3.
    EXPECT_EQ(ParseRange(QStringLiteral("$C$4:a1")), (CellRange{1, 1, 4, 3}));
}

} // namespace
} // namespace Corbalt::Sheet
