// The wager search's exports and print on both back-ends: the save dialog per kind, the files
// read back, the comma-delimited money, the messages, and the printed pages.

#include "app/search/frmFindPicks.h"

#include "common/PromptService.h"
#include "platform/grid/DataGrid.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Corbalt;
using namespace Corbalt::Testing;
using Search::frmFindPicks;

namespace {

// Runs the search form against a small book of two players and one game, with every save dialog,
// page setup and message box answered by the test. A test adds its wagers first, then calls
// open(), then mnuSearch(), because the grid holds only what the search found. The form asks the
// replaced dialog for a path, which answers with whatever `chosen` holds at that moment and keeps
// the request for the checks. What the form wrote is then read back from a temporary folder.
class SearchExportTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The base SetUp can skip or fail, and its return does not end this method, so the book
        // must not be touched after that.
        if (IsSkipped() || HasFatalFailure())
            return;
        day = book().Day();
        clock = std::make_unique<FixedClock>(QDateTime(day, QTime(8, 0)));
        // The alias holds a comma on purpose: in the comma-delimited file the field has to be
        // quoted, in the tab-delimited one it must not be.
        ann = book().Player().Alias("Smith, J").Add();
        bob = book().Player().Alias("Bob").Add();
        season = book().Season().Add();
        game = book().Game().Season(season).On(day).Add();
        book().Line().Game(game).Spread("-3.5").MoneyLines("+150", "-170").Add();
    }
    void TearDown() override
    {
        // The form goes first, while the clock and the database it was given still exist; the base
        // class is torn down last.
        window.reset();
        clock.reset();
        BackendTest::TearDown();
    }
    int wager(int player, const QString &amount)
    {
        return book().Wager().Player(player).Amount(amount).Pick(game).Spread(Side::Home).Add();
    }
    frmFindPicks &open()
    {
        window = std::make_unique<frmFindPicks>(Search::SearchContext{db(), {}, {}, &suppress});
        window->Form_Load();
        // Set before any export runs, so no real dialog waits for a user. The lambda keeps `this`,
        // so the form must not outlive the fixture.
        window->SetExportFileDialog([this](QWidget *, const ScreenKit::ExportDialogRequest &request) {
            requests << request;
            return chosen;
        });
        return *window;
    }
    QString readBack(const QString &path) const
    {
        QFile file(path);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a method that returns a value. A
        // file that won't open fails the test here and reads as an empty text. It is opened
        // without the Text flag, so the \r\n line ends stay as written.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    QDate day;
    std::unique_ptr<FixedClock> clock;
    int ann = 0, bob = 0, season = 0, game = 0;
    // The form gets the address of this flag, so it must live as long as the window does.
    bool suppress = false;
    // Left empty, it stands for a cancelled dialog.
    QString chosen; // what the save dialog answers
    QList<ScreenKit::ExportDialogRequest> requests;
    PromptRecorder prompts;
    std::unique_ptr<frmFindPicks> window;
};

TEST_P(SearchExportTest, AnEmptyGridHasNothingToExportOrPrint)
{
    // No search is run, so the grid stays empty through the whole test.
    frmFindPicks &w = open();
    for (const char *name : {"mnuExcel", "mnuTabDelimitted", "mnuCommaDelimitted", "mnuHTML"}) {
        SCOPED_TRACE(name);
        // Cleared for each kind, so the count of one below belongs to this menu item alone.
        prompts.clear();
        w.MenuItem(QLatin1String(name))->trigger();
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().text, "Nothing to export.");
        EXPECT_EQ(prompts.last().title, "Nothing To Export");
        EXPECT_EQ(prompts.last().style, MsgBox::Exclamation);
    }
    EXPECT_TRUE(requests.isEmpty()) << "no dialog";
    bool asked = false;
    // The assignment is also the return value: the callback notes that it was asked and accepts
    // the setup.
    w.SetPageSetup([&asked](QPrinter &, QWidget *) { return asked = true; });
    w.MenuItem("mnuPrint")->trigger();
    EXPECT_FALSE(asked);
    EXPECT_FALSE(w.cmdButton(frmFindPicks::btnPrint)->isEnabled());
    EXPECT_FALSE(w.cmdButton(frmFindPicks::btnDelete)->isEnabled());
}

TEST_P(SearchExportTest, EachKindWritesTheRowsShownAndTheCsvDropsTheSeparators)
{
    // 1234.5 is over a thousand, so it shows whether a file keeps the separator; Bob's wager is
    // there to be filtered out.
    wager(ann, "1234.5");
    wager(bob, "20");
    wager(ann, "7");
    frmFindPicks &w = open();
    w.mnuSearch();
    // The filter leaves Smith's two wagers.
    auto *cell = w.grdSearch()->findChild<QLineEdit *>(QStringLiteral("filter%1").arg(frmFindPicks::colPlayer));
    ASSERT_NE(cell, nullptr);
    // Typed as key events, so the grid's own filtering runs as it does for a user. The exports
    // below must follow the rows it leaves.
    QTest::keyClicks(cell, "Smith");
    ASSERT_EQ(w.grdSearch()->RowCount(), 2);

    QTemporaryDir dir;
    struct Case
    {
        const char *menu;
        const char *file;
        const char *title;
        const char *filter;
    };
    // The file name serves twice: as the name the dialog must propose and as the name chosen in
    // the temporary folder. The order matters as well: the HTML export comes after the csv, so its
    // "$1,234.50" also shows that the csv's money format did not stay behind.
    const Case cases[] = {
        {"mnuExcel", "Payouts.xls", "Export To Excel File", "Excel File (*.xls)"},
        {"mnuTabDelimitted", "Payouts.txt", "Export To Tab Delimited File", "Text File (*.txt)"},
        {"mnuCommaDelimitted", "Payouts.csv", "Export To Comma Delimited File", "Comma Delimited File (*.csv)"},
        {"mnuHTML", "Payouts.html", "Export To HTML File", "HTML File (*.html)"},
    };
    // The documents folder where there is one, else the home folder.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation can name a folder that does not exist, so the path is tested as well as the
    // empty answer.
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::homePath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        requests.clear();
        prompts.clear();
        // The proposed folder is only checked; the file itself goes to the temporary folder, so
        // nothing is written among the user's documents.
        chosen = dir.filePath(QLatin1String(c.file));
        w.MenuItem(QLatin1String(c.menu))->trigger();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].title, QLatin1String(c.title));
        EXPECT_EQ(requests[0].filter, QLatin1String(c.filter));
        EXPECT_EQ(QFileInfo(requests[0].defaultPath).fileName(), QLatin1String(c.file));
        EXPECT_EQ(QFileInfo(requests[0].defaultPath).absolutePath(), QDir(documents).absolutePath());
        ASSERT_EQ(prompts.prompts().size(), 1);
        EXPECT_EQ(prompts.last().text, "Your file has been successfully exported to:\r\n\r\n" + chosen);
        EXPECT_EQ(prompts.last().title, "File Exported");
        EXPECT_EQ(prompts.last().style, MsgBox::Information);
    }
    // Each line ends in \r\n, so the headings and two rows split into four parts, the last one
    // empty.
    const QStringList csv = readBack(dir.filePath("Payouts.csv")).split("\r\n");
    ASSERT_EQ(csv.size(), 4) << "headings, the two rows shown, the last line's end";
    EXPECT_TRUE(csv[0].startsWith("Wager ID,Wager Date,Wager Result,Player,Bet Type,Wager Amt,"));
    // Both rows left are Smith's, so this holds whichever of them comes first. The amount below is
    // looked for in the whole file for the same reason.
    EXPECT_TRUE(csv[1].contains(",\"Smith, J\",")) << csv[1].toStdString();
    EXPECT_TRUE(csv.join("\n").contains(",$1234.50,")) << "no thousands separator in the csv";
    const QString tsv = readBack(dir.filePath("Payouts.txt"));
    EXPECT_TRUE(tsv.contains("\tSmith, J\t"));
    EXPECT_TRUE(tsv.contains("\t$1,234.50\t")) << "the tab-delimited file as the grid shows it";
    EXPECT_FALSE(tsv.contains("Bob"));
    const QString html = readBack(dir.filePath("Payouts.html"));
    EXPECT_TRUE(html.contains("<td>$1,234.50</td>"));
    EXPECT_EQ(readBack(dir.filePath("Payouts.xls")), html) << "Excel is the same HTML table";
    // The grid kept its own format.
    bool shownWithSeparator = false;
    // Every row is looked at, since the test does not rely on where the large wager stands.
    for (int row = 0; row < w.grdSearch()->RowCount(); ++row)
        shownWithSeparator |= w.grdSearch()->model()->index(row, frmFindPicks::colWagerAmt).data().toString() == "$1,234.50";
    EXPECT_TRUE(shownWithSeparator);
}

TEST_P(SearchExportTest, CancelWritesNothingAndAFailedWriteSaysSo)
{
    wager(ann, "10");
    frmFindPicks &w = open();
    w.mnuSearch();
    prompts.clear();
    // An empty path is the dialog's cancel: it was asked once, and no message may follow.
    chosen.clear();
    w.mnuHTML();
    EXPECT_EQ(requests.size(), 1);
    EXPECT_TRUE(prompts.empty()) << "a cancel says nothing";

    QTemporaryDir dir;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    chosen = dir.filePath("missing/Payouts.csv");
    w.mnuCommaDelimitted();
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith("The following error has occurred. The file may be in use.\r\n\r\n"));
    // The fixed opening is 61 characters with its line ends, so more than 70 means at least 10
    // characters of description follow it.
    EXPECT_GT(prompts.last().text.size(), 70) << "with the system's description";
    EXPECT_TRUE(prompts.last().title.startsWith("Error: "));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(w.grdSearch()->model()->index(0, frmFindPicks::colWagerAmt).data().toString(), "$10.00");
}

// The page setup chose a PDF file; its pages as pdftotext reads them.
QStringList printedPages(const QString &pdf)
{
    // An outside program, looked up on the PATH; without it the test fails here with the package
    // to install.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess process;
    // "-layout" keeps text that stands side by side on one line, and the last "-" sends the text
    // to standard output instead of a file.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000));
    // pdftotext ends each page with a form feed, so two pages split into three parts and the empty
    // last one is dropped. With no output at all the split still gives one empty part, so
    // removeLast has something to take and the list comes back empty.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    pages.removeLast();
    return pages;
}

TEST_P(SearchExportTest, PrintsTheWagersUnderTheirHeadingsOnEveryPage)
{
    // Odd amounts are Ann's and even ones Bob's; 70 rows are more than one page holds.
    for (int i = 1; i <= 70; ++i)
        wager(i % 2 ? ann : bob, QStringLiteral("%1").arg(i));
    frmFindPicks &w = open();
    w.mnuSearch();
    ASSERT_EQ(w.grdSearch()->RowCount(), 70);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("wagers.pdf");
    // Starts as Portrait, so the check for Landscape also fails if the page setup is never asked.
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    // The orientation is read before anything is changed, so it is the one the form offered. The
    // paper is fixed to Letter so that the page count does not depend on the default printer.
    w.SetPageSetup([&pdf, &offered](QPrinter &printer, QWidget *) {
        offered = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    });
    // click() does nothing on a disabled button, so this also needs the search to have enabled
    // Print.
    w.cmdButton(frmFindPicks::btnPrint)->click();
    EXPECT_EQ(offered, QPageLayout::Landscape) << "the search's columns are wider than an upright page";
    const QStringList pages = printedPages(pdf);
    ASSERT_EQ(pages.size(), 2) << pages.join("\f").toStdString();
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pages[page - 1].contains(QStringLiteral("Page %1 of 2").arg(page)));
        EXPECT_TRUE(pages[page - 1].contains("Wagers"));
        EXPECT_TRUE(pages[page - 1].contains("Wager ID")) << "the headings on every page";
        EXPECT_TRUE(pages[page - 1].contains("Total Payout"));
    }

    // The first print's file is removed, so finding one afterwards could only come from the
    // cancelled print.
    QFile::remove(pdf);
    w.SetPageSetup([](QPrinter &, QWidget *) { return false; });
    w.mnuPrint();
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled page setup prints nothing";
    EXPECT_TRUE(prompts.empty());
}

} // namespace

CORBALT_INSTANTIATE_BACKENDS(SearchExportTest);
