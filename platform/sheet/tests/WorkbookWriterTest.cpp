#include "platform/sheet/WorkbookWriter.h"

#include "common/CorbaltError.h"
#include "testing/WorkbookReader.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Corbalt::Sheet {
namespace {

using Testing::WorkbookReader;

class WorkbookWriterTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("out.xlsx")) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(WorkbookWriterTest, WritesValuesFormatsAndLayoutThatReadBack)
{
    Worksheet sheet;
    sheet.SetName(QStringLiteral("Summary"));
    sheet.SetFont(QStringLiteral("Arial"), 9);
    sheet.SetColumnNumberFormat(2, 2, QStringLiteral("$#,##0.00"));
    sheet.SetInput(1, 1, QStringLiteral("Totals For: Ann"));
    sheet.Merge({1, 1, 1, 3});
    sheet.FormatRange({1, 1, 1, 3}, [](CellFormat &f) {
        f.font.bold = true;
        f.horizontalAlignment = kAlignCentre;
        f.interiorColourIndex = 15;
    });
    sheet.SetInput(2, 2, QStringLiteral("1,234.5"));
    sheet.SetInput(3, 2, QStringLiteral("-10"));
    sheet.SetFormulaR1C1(4, 2, QStringLiteral("=SUM(R2C:R[-1]C)"));
    sheet.SetInput(2, 1, QStringLiteral("3/7/2024"));
    sheet.SetInput(3, 1, QStringLiteral("Text & <tags>"));
    sheet.FormatRange({3, 1, 3, 1}, [](CellFormat &f) {
        f.font.colourIndex = 3;
        f.font.italic = true;
        f.wrapText = true;
    });
    sheet.SetBorder({2, 1, 4, 3}, kEdgeTop);
    sheet.SetBorder({2, 1, 4, 3}, kEdgeRight);
    sheet.SetColumnWidth(1, 14.5);
    sheet.SetRowHeight(1, 24);
    sheet.SetPrintTitleRows(1, 1);
    sheet.FreezePanes(2, 1);
    sheet.Select({2, 2, 2, 2});
    PageSetup &page = sheet.Page();
    page.orientation = kLandscape;
    page.rightFooter = QStringLiteral("&9Page &P of &N");
    page.leftMargin = page.rightMargin = page.topMargin = 0.25;
    page.bottomMargin = 0.5;
    page.zoom = 70;

    SaveWorkbook(sheet, path());
    const WorkbookReader book(path());
    ASSERT_EQ(book.Error(), QString());

    EXPECT_EQ(book.SheetName(), QStringLiteral("Summary"));
    EXPECT_EQ(book.Cell(QStringLiteral("A1")).value, QStringLiteral("Totals For: Ann"));
    EXPECT_TRUE(book.Cell(QStringLiteral("A1")).bold);
    EXPECT_EQ(book.Cell(QStringLiteral("A1")).alignment, QStringLiteral("center"));
    EXPECT_EQ(book.Cell(QStringLiteral("C1")).fillColour, QStringLiteral("FFC0C0C0"));
    EXPECT_EQ(book.Merges(), QStringList{QStringLiteral("A1:C1")});
    EXPECT_EQ(book.Cell(QStringLiteral("B2")).value, QStringLiteral("1234.5"));
    EXPECT_EQ(book.Cell(QStringLiteral("B2")).numberFormat, QStringLiteral("$#,##0.00"));
    EXPECT_EQ(book.Cell(QStringLiteral("B2")).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(book.Cell(QStringLiteral("B2")).fontSize, 9);
    EXPECT_EQ(book.Cell(QStringLiteral("B4")).formula, QStringLiteral("SUM(B$2:B3)"));
    EXPECT_EQ(book.Cell(QStringLiteral("A2")).value, QStringLiteral("45358")); // 3/7/2024 as a serial
    EXPECT_EQ(book.Cell(QStringLiteral("A2")).numberFormat, QStringLiteral("m/d/yyyy"));
    EXPECT_EQ(book.Cell(QStringLiteral("A3")).value, QStringLiteral("Text & <tags>"));
    EXPECT_EQ(book.Cell(QStringLiteral("A3")).fontColour, QStringLiteral("FFFF0000"));
    EXPECT_TRUE(book.Cell(QStringLiteral("A3")).italic && book.Cell(QStringLiteral("A3")).wrap);
    EXPECT_TRUE(book.Cell(QStringLiteral("A2")).borderTop);
    EXPECT_FALSE(book.Cell(QStringLiteral("A3")).borderTop);
    EXPECT_TRUE(book.Cell(QStringLiteral("C4")).borderRight);
    EXPECT_NEAR(book.ColumnWidths().value(1), 14.5, 1.0); // stored with the cell margins
    EXPECT_EQ(book.RowHeights().value(1), 24);
    EXPECT_EQ(book.PrintTitles(), QStringLiteral("Summary!$1:$1"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pane.topLeftCell")), QStringLiteral("A2"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pane.state")), QStringLiteral("frozen"));
    EXPECT_EQ(book.Attribute(QStringLiteral("selection.sqref")), QStringLiteral("B2"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageSetup.orientation")), QStringLiteral("landscape"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageSetup.scale")), QStringLiteral("70"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageMargins.left")), QStringLiteral("0.25"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageMargins.bottom")), QStringLiteral("0.5"));
    EXPECT_EQ(book.Footer(), QStringLiteral("&R&9Page &P of &N"));
}

TEST_F(WorkbookWriterTest, ADeletedColumnIsGoneFromTheFile)
{
    Worksheet sheet;
    sheet.SetInput(1, 1, QStringLiteral("keep"));
    sheet.SetInput(1, 2, QStringLiteral("drop"));
    sheet.SetInput(1, 3, QStringLiteral("moved"));
    sheet.SetColumnWidth(3, 30);
    sheet.Merge({2, 2, 2, 4});
    sheet.DeleteColumns(2, 2);
    SaveWorkbook(sheet, path());
    const WorkbookReader book(path());
    ASSERT_EQ(book.Error(), QString());
    EXPECT_EQ(book.Cell(QStringLiteral("B1")).value, QStringLiteral("moved"));
    EXPECT_FALSE(book.Has(QStringLiteral("C1")));
    EXPECT_NEAR(book.ColumnWidths().value(2), 30, 1.0);
    EXPECT_EQ(book.Merges(), QStringList{QStringLiteral("B2:C2")});
}

TEST_F(WorkbookWriterTest, BlankCellsOfAFilledBlockAreWrittenWithTheirFill)
{
    Worksheet sheet;
    sheet.SetInput(1, 1, QStringLiteral("Ann"));
    sheet.FormatRange({1, 1, 2, 3}, [](CellFormat &f) { f.interiorColourIndex = 6; });
    sheet.FormatRange({2, 2, 2, 2}, [](CellFormat &f) { f.font.bold = true; });
    SaveWorkbook(sheet, path());
    const WorkbookReader book(path());
    ASSERT_EQ(book.Error(), QString());
    QStringList addresses = book.Addresses();
    addresses.sort();
    EXPECT_EQ(addresses, QStringList({"A1", "A2", "B1", "B2", "C1", "C2"}));
    for (const QString &address : addresses)
        EXPECT_EQ(book.Cell(address).fillColour, QStringLiteral("FFFFFF00")) << address.toStdString();
    EXPECT_EQ(book.Cell(QStringLiteral("A1")).value, QStringLiteral("Ann"));
    EXPECT_TRUE(book.Cell(QStringLiteral("B2")).bold);
    EXPECT_FALSE(book.Cell(QStringLiteral("C2")).bold);
    EXPECT_TRUE(book.Cell(QStringLiteral("C2")).value.isEmpty());
}

TEST_F(WorkbookWriterTest, AFailedSaveLeavesTheOldFileAndNoTemporaryOne)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    Worksheet sheet;
    // A text longer than a cell may hold fails the save.
    sheet.SetValue(1, 1, QString(40000, QLatin1Char('x')));
    EXPECT_THROW(SaveWorkbook(sheet, path()), CorbaltError);
    QFile again(path());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.xlsx")});
}

TEST_F(WorkbookWriterTest, AMissingFolderIsAnError)
{
    Worksheet sheet;
    EXPECT_THROW(SaveWorkbook(sheet, m_dir.filePath(QStringLiteral("no/such/out.xlsx"))), CorbaltError);
}

} // namespace
} // namespace Corbalt::Sheet
