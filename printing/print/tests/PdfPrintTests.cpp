#include "printing/print/CPrint.h"
#include "printing/print/PainterSurface.h"

#include <gtest/gtest.h>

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
    ASSERT_GT(pages, 1);

    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // pdftotext ends every page with a form feed.
    EXPECT_EQ(text.count(u'\f'), pages);
    const QStringList pageTexts = text.split(u'\f');
    for (int page = 1; page <= pages; ++page) {
        EXPECT_TRUE(pageTexts[page - 1].contains(QStringLiteral("Wager Sheet"))) << page;
        EXPECT_TRUE(pageTexts[page - 1].contains(QStringLiteral("Page %1").arg(page))) << page;
    }
    for (int i : {1, 60, 120})
        EXPECT_TRUE(text.contains(QStringLiteral("Game %1 Over 7.5").arg(i))) << i;
    EXPECT_TRUE(pageTexts[pages - 1].contains(QStringLiteral("Wrapped closing words")));
}

} // namespace
