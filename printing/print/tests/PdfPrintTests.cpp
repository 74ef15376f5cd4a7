/*
 * Checks the whole path from CPrint through PainterSurface and QPrinter to a real PDF file in a
 * temporary directory. One test prints several pages, lets the surface and printer go out of
 * scope, and reads the text back with the external pdftotext program. The other leaves documents
 * unfinished and expects no file, then expects an exception when the file cannot be created.
 */
#include "printing/print/CPrint.h"
#include "printing/print/PainterSurface.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using Corbalt::Printing::CPrint;
using Corbalt::Printing::PainterSurface;

namespace {

TEST(PdfPrint, TextAndPagesReadBackFromTheFile)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));

    // Kept outside the block because the surface is gone by the time the count is compared. The
    // block ends before pdftotext starts, so the file is read only after surface and printer have
    // been destroyed.
    int pages = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        PainterSurface surface(printer);
        CPrint print(surface);
        print.SetFontName(QStringLiteral("Courier New"));
        print.SetHeader(QStringLiteral("Wager Sheet"));
        print.SetFooter(QStringLiteral("Page %Page%"));
        print.SetFooterStyle(CPrint::fsRightJustify);
        print.InitializePrint(true);
        for (int i = 1; i <= 120; ++i)
            print.BuildLine(CPrint::aAppendPrint, QStringLiteral("Game %1 Over 7.5").arg(i), 1, 0);
        print.PrintWrappedText(QStringLiteral("Wrapped closing words"), 0, 0);
        print.EndDoc();
        pages = surface.Page();
    }
    // With a single page, the checks for a header and footer on later pages would prove nothing.
    ASSERT_GT(pages, 1);

    QProcess process;
    // The final "-" sends the extracted text to standard output, where the test reads it, and
    // -layout keeps it arranged as on the page.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // pdftotext ends every page with a form feed.
    EXPECT_EQ(text.count(u'\f'), pages);
    // The text after the last form feed makes one extra element at the end, so page n is element n
    // - 1 and the last page is pages - 1.
    const QStringList pageTexts = text.split(u'\f');
    for (int page = 1; page <= pages; ++page) {
        EXPECT_TRUE(pageTexts[page - 1].contains(QStringLiteral("Wager Sheet"))) << page;
        EXPECT_TRUE(pageTexts[page - 1].contains(QStringLiteral("Page %1").arg(page))) << page;
    }
    // The first, a middle and the last line stand for the run, showing that text survives on early
    // and late pages alike.
    for (int i : {1, 60, 120})
        EXPECT_TRUE(text.contains(QStringLiteral("Game %1 Over 7.5").arg(i))) << i;
    EXPECT_TRUE(pageTexts[pages - 1].contains(QStringLiteral("Wrapped closing words")));
}

} // namespace

namespace {

// A document that fails half-way is dropped whole: nothing of it reaches the file, whether it
// was aborted or its surface went without ending it; a file that cannot be written fails at the
// first text, where the failure can still be reported.
TEST(PdfPrint, NothingOfAnUnfinishedDocumentIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The printer lives outside the inner block and the surface inside it, so the surface is
    // destroyed first, and with it the unfinished document; the file is looked for only after
    // that.
    for (const bool abort : {true, false}) {
        SCOPED_TRACE(abort ? "aborted" : "never ended");
        const QString pdf = dir.filePath(abort ? QStringLiteral("aborted.pdf") : QStringLiteral("dropped.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        {
            PainterSurface surface(printer);
            CPrint print(surface);
            print.SetHeader(QStringLiteral("Pick Sheet"));
            print.InitializePrint(true);
            for (int i = 1; i <= 80; ++i)
                print.BuildLine(CPrint::aAppendPrint, QStringLiteral("Game %1").arg(i), 1, 0);
            // The document must already be past its first page, otherwise the test would not show
            // that finished pages are dropped as well.
            ASSERT_GT(surface.Page(), 1);
            if (abort) {
                surface.Abort();
                // An aborted surface refuses further text instead of quietly starting a new
                // document.
                EXPECT_THROW(surface.Print(QStringLiteral("more"), true), std::runtime_error);
            }
        }
        EXPECT_FALSE(QFile::exists(pdf));
    }

    QPrinter unwritable(QPrinter::HighResolution);
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the file cannot be created there.
    unwritable.setOutputFileName(dir.filePath(QStringLiteral("no such folder/sheet.pdf")));
    PainterSurface surface(unwritable);
    EXPECT_THROW(surface.Print(QStringLiteral("Game 1"), true), std::runtime_error);
}

} // namespace
