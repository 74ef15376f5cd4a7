/*
 * Checks the helpers that write, format and set up a report sheet, and the one that finds a
 * field's place in a recordset. The sheet tests start from a new sheet with the dummy kind's
 * defaults, call a helper and read the sheet object back; the page test also saves a workbook and
 * reads the file. The optional-step test puts its own Qt message handler in place to collect
 * warnings in a global list, which it clears before each case. The field test needs a database and
 * is run as a parameterized test over the backends.
 */
#include "reports/SpreadsheetHelpers.h"

#include "DummyReport.h"
#include "platform/sheet/WorkbookWriter.h"
#include "testing/DbFixture.h"
#include "testing/TestSupport.h"
#include "testing/WorkbookReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace Corbalt::Reports {
namespace {

ReportSheet dummySheet() { return ReportSheet(Testing::DummyKind().sheet); }

TEST(SpreadsheetHelpersTest, ColumnLettersAndNumbers)
{
    // The pairs stand where the letters grow or carry: Z to AA at 26 and 27, AZ to BA at 52 and
    // 53, and ZZ at 26 * 26 + 26 = 702, the last with two letters.
    const std::pair<int, const char *> letters[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"},
                                                    {53, "BA"}, {256, "IV"}, {702, "ZZ"}};
    for (const auto &[number, text] : letters) {
        EXPECT_EQ(ColumnLetters(qint16(number)), QString::fromUtf8(text)) << number;
        EXPECT_EQ(ColumnNumber(QString::fromUtf8(text)), number) << text;
    }
    // "a" is character 97 and "A" is 65, so counting from 64 gives 33 where "A" gives 1.
    EXPECT_EQ(ColumnNumber(QStringLiteral("a")), 33); // not folded
    // 0 is the answer for a text that gives no column, here three letters and then an empty text.
    EXPECT_EQ(ColumnNumber(QStringLiteral("ABC")), 0);
    EXPECT_EQ(ColumnNumber(QString()), 0);
    EXPECT_EQ(ColumnLetters(-100), QString());
}

TEST(SpreadsheetHelpersTest, WriteExcelCellWritesAndFormatsTheBlock)
{
    ReportSheet sheet = dummySheet();
    // Row 2 from column C (3) to 5 is one block: the value goes in its first cell, the format on
    // all three cells.
    WriteExcelCell(QStringLiteral("Title"), sheet, 2, 2, QStringLiteral("C"), 5, kStyleMerge | kStyleBold);
    EXPECT_EQ(sheet.Value(2, 3).toString(), QStringLiteral("Title"));
    EXPECT_EQ(sheet.Merges(), (QList<Sheet::CellRange>{{2, 3, 2, 5}}));
    for (int c = 3; c <= 5; ++c) {
        EXPECT_TRUE(sheet.Format(2, c).font.bold) << c;
        EXPECT_EQ(sheet.Format(2, c).font.size, 10) << c; // the kind's default
        EXPECT_EQ(sheet.Format(2, c).horizontalAlignment, Sheet::kAlignLeft) << c;
    }
    EXPECT_FALSE(sheet.HasCell(2, 6));

    // Style 0 leaves merge and bold; a blank value only formats.
    WriteExcelCell(QStringLiteral("   "), sheet, 2, 2, 3, 5, 0, Sheet::kAlignRight, 0, 12, QString(), 3);
    // The blanks did not replace the title, so a second call can restyle a block without losing
    // its content.
    EXPECT_EQ(sheet.Value(2, 3).toString(), QStringLiteral("Title"));
    EXPECT_TRUE(sheet.Format(2, 4).font.bold);
    EXPECT_EQ(sheet.Merges().size(), 1);
    EXPECT_EQ(sheet.Format(2, 4).horizontalAlignment, Sheet::kAlignRight);
    EXPECT_EQ(sheet.Format(2, 4).font.size, 12);
    EXPECT_EQ(sheet.Format(2, 4).font.colourIndex, 3);

    // A formula in R1C1; a number format and a fill.
    WriteExcelCell(QStringLiteral("=SUM(R1C:R[-1]C)"), sheet, 4, 4, 2, 2, kStyleItalic, 0, 6, 0,
                   QStringLiteral("$#,##0.00"));
    // Seen from row 4, column 2, R1C is a fixed row in the cell's own column (B$1) and R[-1]C is
    // the row above (B3).
    EXPECT_EQ(sheet.Formula(4, 2), QStringLiteral("=SUM(B$1:B3)"));
    EXPECT_TRUE(sheet.Format(4, 2).font.italic);
    EXPECT_FALSE(sheet.Format(4, 2).font.bold);
    EXPECT_EQ(sheet.Format(4, 2).numberFormat, QStringLiteral("$#,##0.00"));
    // The 6 stands between the alignment and the font size in the call, both 0 here.
    EXPECT_EQ(sheet.Format(4, 2).interiorColourIndex, 6);

    // Text format first: typed digits stay text.
    WriteExcelCell(QStringLiteral("0101"), sheet, 5, 5, 1, 1, 0, 0, 0, 0, QStringLiteral("@"));
    // Read as a number this would be 101, without its leading zero.
    EXPECT_EQ(sheet.Value(5, 1), QVariant(QStringLiteral("0101")));
    WriteExcelCell(QStringLiteral("1,250"), sheet, 6, 6, 1, 1);
    // With no text format the typed text becomes a number, its comma taken as a thousands
    // separator.
    EXPECT_EQ(sheet.Value(6, 1), QVariant(1250.0));
}

TEST(SpreadsheetHelpersTest, WriteExcelCellAtRowOrColumnZeroDoesNothing)
{
    ReportSheet sheet = dummySheet();
    WriteExcelCell(QStringLiteral("x"), sheet, 0, 0, 1, 1, kStyleBold);
    WriteExcelCell(QStringLiteral("x"), sheet, 1, 1, 0, 1, kStyleBold);
    WriteExcelCell(QStringLiteral("x"), sheet, 1, 1, QStringLiteral("@@@"), 1, kStyleBold);
    // No cell at all shows that the bold format was not applied either.
    EXPECT_TRUE(sheet.Cells().isEmpty());
}

TEST(SpreadsheetHelpersTest, InteriorZeroIsLightGreyAndBordersTakeRangesOrCells)
{
    ReportSheet sheet = dummySheet();
    SetRangeInterior(sheet, 1, 2, 1, 1, 0);
    EXPECT_EQ(sheet.Format(2, 1).interiorColourIndex, 15);
    // The edge is that of the whole block, not of its cells: B3 on the last row gets the border,
    // B2 above it none.
    SetRangeBorders(sheet, Sheet::kEdgeBottom, QStringLiteral(" B2 : C3 "), 0, 0, 0, 0);
    EXPECT_TRUE(sheet.Format(3, 2).borderBottom);
    EXPECT_FALSE(sheet.Format(2, 2).borderBottom);
    // With an empty text the numbers name the range: rows 5 to 6 of column 4.
    SetRangeBorders(sheet, Sheet::kEdgeLeft, QString(), 5, 6, 4, 4);
    EXPECT_TRUE(sheet.Format(6, 4).borderLeft);
    EXPECT_THROW(SetRangeBorders(sheet, Sheet::kEdgeLeft, QStringLiteral("nowhere"), 0, 0, 0, 0), CorbaltError);
}

QStringList g_warnings;
// A Qt message handler is a plain function pointer and cannot capture a test's local list, hence
// the global one.
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// A refused step leaves the sheet as it was, says which step it was and why, and the run goes on.
TEST(SpreadsheetHelpersTest, OptionalStepLeavesOutWhatTheSheetRefusesAndSaysSo)
{
    struct Case
    {
        const char *name;
        std::function<void(ReportSheet &)> step;
        QString warning; // empty: none
    } cases[] = {
        {"done", [](ReportSheet &sheet) { sheet.SetName(QStringLiteral("Exposure")); }, QString()},
        {"refused by the sheet", [](ReportSheet &sheet) { sheet.SetName(QStringLiteral("Sheet/With:Bad")); },
         QStringLiteral("Report workbook: left out the step: \"Sheet/With:Bad\" cannot name a sheet.")},
        {"another failure", [](ReportSheet &) { throw std::runtime_error("no room"); },
         QStringLiteral("Report workbook: left out the step: no room")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportSheet sheet = dummySheet();
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        OptionalStep("step", [&] { c.step(sheet); }); // never throws
        // Put back before the expectations, so that the recorder hears the step alone and no later
        // test inherits it.
        qInstallMessageHandler(previous);
        EXPECT_EQ(g_warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        // The case without a warning is the one that renames the sheet; both failures must leave
        // the starting name.
        EXPECT_EQ(sheet.Name(), c.warning.isEmpty() ? QStringLiteral("Exposure") : QStringLiteral("Sheet1"));
    }
}

TEST(SpreadsheetHelpersTest, SetupExcelPageWritesTheReportsPage)
{
    // A zoom of 0 or -5 falls back to 70, and 100 is kept. The bad name passed with them must not
    // cost the page its zoom.
    for (const auto &[zoom, expected] : {std::pair(0, 70), std::pair(-5, 70), std::pair(100, 100)}) {
        ReportSheet sheet = dummySheet();
        SetupExcelPage(sheet, QStringLiteral("Sheet/With:Bad"), zoom);
        EXPECT_EQ(sheet.Page().zoom, expected);
        EXPECT_EQ(sheet.Name(), QStringLiteral("Sheet1")); // the refused name is left out
    }

    QTemporaryDir dir;
    ReportSheet sheet = dummySheet();
    SetupExcelPage(sheet, QStringLiteral("Exposure"), 0);
    WriteExcelCell(QStringLiteral("x"), sheet, 1, 1, 1, 1);
    Sheet::SaveWorkbook(sheet, dir.filePath(QStringLiteral("page.xlsx")));
    const Corbalt::Testing::WorkbookReader book(dir.filePath(QStringLiteral("page.xlsx")));
    // Stops here if the file cannot be read, as the checks below would then fail for that reason
    // alone.
    ASSERT_EQ(book.Error(), QString());
    EXPECT_EQ(book.SheetName(), QStringLiteral("Exposure"));
    EXPECT_EQ(book.Cell(QStringLiteral("A1")).fontName, QStringLiteral("Arial"));
    // In a workbook's footer codes &R is the right-hand section, &9 the font size, &P the page and
    // &N the number of pages.
    EXPECT_EQ(book.Footer(), QStringLiteral("&R&9Page &P of &N"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageMargins.top")), QStringLiteral("0.25"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageMargins.bottom")), QStringLiteral("0.5"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageMargins.footer")), QStringLiteral("0.25"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageSetup.paperSize")), QStringLiteral("1"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageSetup.orientation")), QStringLiteral("portrait"));
    EXPECT_EQ(book.Attribute(QStringLiteral("pageSetup.scale")), QStringLiteral("70"));
}

class FieldPositionTest : public Corbalt::Testing::BackendTest
{
};

TEST_P(FieldPositionTest, CountsFromOneLessTheOffsetAndZeroWhenAbsent)
{
    Platform::Recordset rows;
    rows.Open(QStringLiteral("SELECT PlayerID, Alias, CreditLimit FROM Player"), db());
    EXPECT_EQ(FieldPosition(rows, QStringLiteral("PlayerID"), 0), 1);
    // CreditLimit is the third field selected, and 3 less the offset 1 is 2.
    EXPECT_EQ(FieldPosition(rows, QStringLiteral("CreditLimit"), 1), 2);
    EXPECT_EQ(FieldPosition(rows, QStringLiteral("alias"), 0), 0); // case matters
    // The offset is not taken from an absent field's 0, which would give -5.
    EXPECT_EQ(FieldPosition(rows, QStringLiteral("Nothing"), 5), 0);
}

CORBALT_INSTANTIATE_BACKENDS(FieldPositionTest);

} // namespace
} // namespace Corbalt::Reports
