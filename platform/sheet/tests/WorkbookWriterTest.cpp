/*
 * Builds worksheets in memory, saves them with SaveWorkbook as real xlsx files and checks the
 * result on disk. Some tests read the file back through WorkbookReader and compare cell text,
 * styles, merges and page attributes; others look at the bytes and permissions of the file, or let
 * LibreOffice convert it to csv. The fixture gives each test its own temporary folder, so the
 * tests share no files. Where a WorkbookReader is used, its Error() is asserted empty first,
 * because the later checks mean nothing for a file that did not open.
 */
#include "platform/sheet/WorkbookWriter.h"

#include "common/CorbaltError.h"
#include "testing/WorkbookReader.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

namespace Corbalt::Sheet {
namespace {

using Testing::WorkbookReader;

class WorkbookWriterTest : public ::testing::Test
{
protected:
    // Only joins the name to the folder; nothing is created, so a test that needs an earlier file
    // at this path writes it itself.
    QString path(const QString &name = QStringLiteral("out.xlsx")) const { return m_dir.filePath(name); }
    // Destroyed with the fixture after each test, which deletes the folder and what the test left
    // in it.
    QTemporaryDir m_dir;
};

TEST_F(WorkbookWriterTest, WritesValuesFormatsAndLayoutThatReadBack)
{
    Worksheet sheet;
    sheet.SetName(QStringLiteral("Summary"));
    sheet.SetFont(QStringLiteral("Arial"), 9);
    // The column's format comes first and the input after it; B2 must read back with this format
    // and the plain number 1234.5.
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
    // Seen from row 4, column 2, R2C is the fixed row 2 and R[-1]C is row 4 - 1 = 3, so the file
    // must hold SUM(B$2:B3), without the leading equals sign.
    sheet.SetFormulaR1C1(4, 2, QStringLiteral("=SUM(R2C:R[-1]C)"));
    sheet.SetInput(2, 1, QStringLiteral("3/7/2024"));
    sheet.SetInput(3, 1, QStringLiteral("Text & <tags>"));
    sheet.FormatRange({3, 1, 3, 1}, [](CellFormat &f) {
        f.font.colourIndex = 3;
        f.font.italic = true;
        f.wrapText = true;
    });
    // Ranges are given as top, left, bottom, right. The top edge belongs to row 2 alone, so A2 has
    // it and A3 does not; the right edge belongs to column 3, which C4 shows.
    sheet.SetBorder({2, 1, 4, 3}, kEdgeTop);
    sheet.SetBorder({2, 1, 4, 3}, kEdgeRight);
    sheet.SetColumnWidth(1, 14.5);
    sheet.SetRowHeight(1, 24);
    sheet.SetPrintTitleRows(1, 1);
    // The arguments name the first cell that still scrolls, row 2 and column 1, and come back as
    // topLeftCell A2: row 1 stays in view and no column is frozen.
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
    // C1 got no value of its own; it is in the file for its format, and colour index 15 comes out
    // as this grey.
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
    // &R marks the right-hand section of the footer and stands in front of the text set in
    // rightFooter.
    EXPECT_EQ(book.Footer(), QStringLiteral("&R&9Page &P of &N"));
}

// Column 2 is taken out before the save, so what stood in column 3 must turn up in B, both the
// text and the width of 30, and C1 must not be in the file at all.
TEST_F(WorkbookWriterTest, ADeletedColumnIsGoneFromTheFile)
{
    Worksheet sheet;
    sheet.SetInput(1, 1, QStringLiteral("keep"));
    sheet.SetInput(1, 2, QStringLiteral("drop"));
    sheet.SetInput(1, 3, QStringLiteral("moved"));
    sheet.SetColumnWidth(3, 30);
    // Spans B2:D2, three columns; losing column B leaves two, and the merge closes up to B2:C2.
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
    // Covers two rows by three columns, but only A1 has a value: the other five cells exist for
    // their look alone.
    sheet.FormatRange({1, 1, 2, 3}, [](CellFormat &f) { f.interiorColourIndex = 6; });
    // A second format on one of those cells adds to the first: B2 must be bold and still have the
    // fill.
    sheet.FormatRange({2, 2, 2, 2}, [](CellFormat &f) { f.font.bold = true; });
    SaveWorkbook(sheet, path());
    const WorkbookReader book(path());
    ASSERT_EQ(book.Error(), QString());
    QStringList addresses = book.Addresses();
    // Sorted so that the comparison does not depend on the order in which the reader lists the
    // cells.
    addresses.sort();
    EXPECT_EQ(addresses, QStringList({"A1", "A2", "B1", "B2", "C1", "C2"}));
    for (const QString &address : addresses)
        EXPECT_EQ(book.Cell(address).fillColour, QStringLiteral("FFFFFF00")) << address.toStdString();
    EXPECT_EQ(book.Cell(QStringLiteral("A1")).value, QStringLiteral("Ann"));
    EXPECT_TRUE(book.Cell(QStringLiteral("B2")).bold);
    EXPECT_FALSE(book.Cell(QStringLiteral("C2")).bold);
    EXPECT_TRUE(book.Cell(QStringLiteral("C2")).value.isEmpty());
}

// The old file must survive byte for byte, which rules out writing straight into it, and the
// folder must list nothing beside it after the exception.
TEST_F(WorkbookWriterTest, AFailedSaveLeavesTheOldFileAndNoTemporaryOne)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing flushes the three bytes to disk before SaveWorkbook runs.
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

TEST_F(WorkbookWriterTest, AFormulaCarriesItsResultForProgramsThatDoNotCalculate)
{
    Worksheet sheet;
    // Column B is empty, so calculating this would give N/A; reading 0.1759 back shows that the
    // result given here was stored, not a computed one.
    sheet.SetFormulaR1C1(1, 1, QStringLiteral("=IF(RC[1]<>0,RC[1]/2,\"N/A\")"), 0.1759);
    sheet.SetFormulaR1C1(2, 1, QStringLiteral("=IF(RC[1]<>0,RC[1]/2,\"N/A\")"), QStringLiteral("N/A"));
    // No result is given here, and the cell reads back as 0.
    sheet.SetFormulaR1C1(3, 1, QStringLiteral("=SUM(R1C:R2C)"));
    EXPECT_EQ(sheet.Value(1, 1), QVariant(0.1759));
    SaveWorkbook(sheet, path());
    const WorkbookReader book(path());
    ASSERT_EQ(book.Error(), QString());
    struct Expected
    {
        const char *cell, *value, *type;
    };
    // A numeric result has no cell type; a text result is marked str, without which a reader would
    // take N/A for a number.
    for (const Expected &e : {Expected{"A1", "0.1759", ""}, Expected{"A2", "N/A", "str"}, Expected{"A3", "0", ""}}) {
        SCOPED_TRACE(e.cell);
        EXPECT_EQ(book.Cell(QString::fromLatin1(e.cell)).value, QString::fromLatin1(e.value));
        EXPECT_EQ(book.Cell(QString::fromLatin1(e.cell)).type, QString::fromLatin1(e.type));
        EXPECT_FALSE(book.Cell(QString::fromLatin1(e.cell)).formula.isEmpty());
    }
}

// LibreOffice shows an xlsx as stored, without calculating it again: a formula's cell reads as
// the result the file carries.
TEST_F(WorkbookWriterTest, LibreOfficeShowsTheResultAFormulaCarries)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed here: the conversion to csv is not tried";
    Worksheet sheet;
    const QString ratio = QStringLiteral("=IF(SUM(RC[1]+RC[2])<>0,SUM(RC[1]/(RC[1]+RC[2])),\"N/A\")");
    sheet.SetValue(1, 2, 19.0);
    sheet.SetValue(1, 3, 89.0);
    // 19 / (19 + 89) = 0.17593, so the carried 0.1759 shows as 17.59% under the format set below.
    // In row 2 the sum is 0, which is the formula's other branch, and the carried result is the
    // text N/A.
    sheet.SetFormulaR1C1(1, 1, ratio, 0.1759);
    sheet.SetValue(2, 2, 0.0);
    sheet.SetValue(2, 3, 0.0);
    sheet.SetFormulaR1C1(2, 1, ratio, QStringLiteral("N/A"));
    sheet.FormatRange({1, 1, 2, 1}, [](CellFormat &f) { f.numberFormat = QStringLiteral("0.00%"); });
    SaveWorkbook(sheet, path());

    QProcess convert;
    // Puts error output in with the normal output, so that the readAll() of the failed assertion
    // below shows both.
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // A profile inside the temporary folder keeps the run apart from the user's own LibreOffice
    // settings and from an instance already open on them, and it goes away with the folder.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                            QStringLiteral("--outdir"), m_dir.path(), path()});
    // Two minutes, since a start with an empty profile has to set the profile up first.
    ASSERT_TRUE(convert.waitForFinished(120000)) << "soffice did not finish";
    // The converter names its output after the input, so out.xlsx becomes out.csv in the folder
    // given as outdir.
    QFile csv(path(QStringLiteral("out.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << convert.readAll().toStdString();
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
    // A line break at the end of the csv yields an extra empty entry, so the count is a lower
    // bound.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("17.59%,19,89"));
    EXPECT_EQ(lines.at(1), QStringLiteral("N/A,0,0"));
}

// The mask of the test process, set for one test and given back.
class UmaskScope
{
public:
    // umask() sets the new mask and returns the one before it, so a single call does both.
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    // Runs on an early return from a failed ASSERT too, so later tests do not inherit the mask.
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

// The expected mode is 0666 without the bits of the mask: 022 gives 0644, 027 gives 0640 and 077
// gives 0600. A save that left the file with the private mode 0600 would fail for the first two.
TEST_F(WorkbookWriterTest, TheSavedWorkbookIsOpenAsTheUsersMaskAllows)
{
    Worksheet sheet;
    sheet.SetInput(1, 1, QStringLiteral("shared"));
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const UmaskScope scope(mask);
        // A new file, and one that replaces an earlier file.
        for (int pass = 0; pass < 2; ++pass) {
            SaveWorkbook(sheet, path());
            struct stat info{};
            ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
        }
        // Makes the first pass under the next mask create the file again instead of replacing it.
        QFile::remove(path());
    }
}

TEST_F(WorkbookWriterTest, AMissingFolderIsAnError)
{
    Worksheet sheet;
    // Neither folder level exists, and the save reports that by throwing.
    EXPECT_THROW(SaveWorkbook(sheet, m_dir.filePath(QStringLiteral("no/such/out.xlsx"))), CorbaltError);
}

} // namespace
} // namespace Corbalt::Sheet
