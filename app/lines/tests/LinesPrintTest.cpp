// The printed lines: the columns of each bet style on a recording printer, page breaks that
// keep a game's block together, and the Print command on a small book to a PDF file read back.

#include "app/lines/LinesPrint.h"
#include "app/lines/frmLinesOdds.h"
#include "app/screenkit/KeyedStatusBar.h"
#include "common/CCommon.h"
#include "common/CorbaltError.h"
#include "common/widgets/Twips.h"
#include "printing/print/RecordingSurface.h"
#include "testing/DbFixture.h"
#include "testing/PromptRecorder.h"
#include "testing/SmallBook.h"
#include "testing/TestClock.h"
#include "testing/TestSupport.h"

#include <QComboBox>
#include <QDialog>
#include <QMap>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Lines;
using namespace Corbalt::Testing;

namespace {

const QDate kPrintDay(2026, 12, 14); // a Monday

// A page as characters: each piece at the column its position gives in its own font, and an
// empty line wherever the body font left one out.
QStringList pageText(const Printing::RecordingSurface &surface, int page)
{
    struct Line
    {
        QString text;
        double fontSize = 0;
    };
    // Keyed by height on the page, so the lines come out from top to bottom whatever order they
    // were printed in. Pieces share a line only when their heights are exactly equal.
    QMap<double, Line> lines;
    for (const auto &item : surface.Items()) {
        if (item.page != page)
            continue;
        Line &line = lines[item.y];
        // The first piece on a line sets its font size, which the gap calculation below uses.
        if (line.fontSize == 0)
            line.fontSize = item.fontSize;
        // A character of the fixed-width font is 12 twips wide per point of size, so at 10 points
        // a column is 120 twips and x = 2280 gives column 19, counted from 0. The half rounds to
        // the nearest column.
        const int column = int(item.x / (12 * item.fontSize) + 0.5);
        if (line.text.size() < column)
            line.text = line.text.leftJustified(column);
        // Text already standing at or after this column is cut off, so a piece printed over
        // another replaces it.
        line.text = line.text.left(column) + item.text;
    }
    QStringList result;
    double previousY = -1;
    double previousSize = 0;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        // Gaps are measured only after a 10-point line, the size of the body font. What follows a
        // line in another size gets no empty lines.
        if (previousSize == 10) {
            // A body line is 240 twips high. The next line at +240 is adjacent and adds nothing;
            // one at +480 means a single line was left out, so the search starts there.
            for (double y = previousY + 2 * 24 * previousSize; y <= it.key(); y += 24 * previousSize)
                result.append(QString());
        }
        result.append(it->text);
        previousY = it.key();
        previousSize = it->fontSize;
    }
    return result;
}

// A line of pieces at their 1-based columns.
QString at(const QList<QPair<int, QString>> &pieces)
{
    QString line;
    // Columns here count from 1, as in the expected tables, so a piece at column 20 follows 19
    // characters. leftJustified does not shorten, so a piece that runs too long pushes the next
    // one to the right.
    for (const auto &[column, text] : pieces)
        line = line.leftJustified(column - 1) + text;
    return line;
}

// Fills the columns of all the line styles at once, so a bet style that prints a column it should
// leave out shows up in the comparison.
LinesOutputRow game(const QString &away, const QString &home)
{
    LinesOutputRow row;
    row.gameDate = QStringLiteral("12/14/2026");
    row.gameTime = QStringLiteral("7:30 PM");
    row.rotAway = QStringLiteral("101");
    row.rotHome = QStringLiteral("102");
    row.awayTeam = away;
    row.homeTeam = home;
    row.moneyLineAway = QStringLiteral("+150");
    row.moneyLineHome = QStringLiteral("-170");
    row.moneyLineTie = QStringLiteral("+250");
    row.line = QStringLiteral("-3");
    row.vigLineAway = QStringLiteral("-105");
    row.vigLineHome = QStringLiteral("-115");
    row.overUnder = QStringLiteral("45.5");
    row.vigOver = QStringLiteral("-110");
    row.vigUnder = QStringLiteral("EVEN MONEY");
    return row;
}

// One game with the style and vig flag to be tested. The footer's time comes from asOf in this
// structure, so these tests need no fixed clock.
LinesOutput day(const QString &betStyle, bool applyVig)
{
    LinesOutput output;
    output.seasonText = QStringLiteral("2026 NFL Football");
    output.dateOrWeekText = QStringLiteral("December 14, 2026");
    output.betStyle = betStyle;
    output.applyVig = applyVig;
    output.allowTies = true; // the tie's money line never prints
    output.asOf = QDateTime(kPrintDay, QTime(21, 4, 5));
    output.rows.append(game(QStringLiteral("Dallas"), QStringLiteral("Miami")));
    return output;
}

// A game takes four lines: day and away team, date and "@", time and home team, then a rule. The
// over/under stands beside the away team and the spread beside the home team. With both money line
// and spread the money line keeps column 50 and the spread moves to 65.
TEST(LinesPrint, ColumnsOfEachBetStyle)
{
    using Pieces = QList<QPair<int, QString>>;
    struct Row
    {
        const char *betStyle;
        bool applyVig;
        Pieces headings, away, home;
    } rows[] = {
        {"Point Spread", false,
         {{1, "Game Date"}, {20, "Teams"}, {50, "Over/Under & Line"}},
         {{1, "Monday"}, {20, "101 Dallas"}, {50, "O/U:  45.5"}},
         {{1, "7:30 PM"}, {20, "102 Miami"}, {50, "Line: -3"}}},
        {"Money Line", false,
         {{1, "Game Date"}, {20, "Teams"}, {50, "Money Line"}},
         {{1, "Monday"}, {20, "101 Dallas"}, {50, "+150"}},
         {{1, "7:30 PM"}, {20, "102 Miami"}, {50, "-170"}}},
        // Vigs go with spreads only.
        {"Money Line", true,
         {{1, "Game Date"}, {20, "Teams"}, {50, "Money Line"}},
         {{1, "Monday"}, {20, "101 Dallas"}, {50, "+150"}},
         {{1, "7:30 PM"}, {20, "102 Miami"}, {50, "-170"}}},
        {"Point Spread", true,
         {{1, "Game Date"}, {20, "Teams"}, {50, "Over/Under & Line"}, {85, "Vig (ATS)"}, {105, "Vig (O/U)"}},
         {{1, "Monday"}, {20, "101 Dallas"}, {50, "O/U:  45.5"}, {85, "-105"}, {105, "-110"}},
         {{1, "7:30 PM"}, {20, "102 Miami"}, {50, "Line: -3"}, {85, "-115"}, {105, "EVEN MONEY"}}},
        {"Point Spread & Money Line", true,
         {{1, "Game Date"}, {20, "Teams"}, {50, "Money Line"}, {65, "Over/Under & Line"}, {85, "Vig (ATS)"}, {105, "Vig (O/U)"}},
         {{1, "Monday"}, {20, "101 Dallas"}, {50, "+150"}, {65, "O/U:  45.5"}, {85, "-105"}, {105, "-110"}},
         {{1, "7:30 PM"}, {20, "102 Miami"}, {50, "-170"}, {65, "Line: -3"}, {85, "-115"}, {105, "EVEN MONEY"}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.betStyle) + (row.applyVig ? " with vigs" : ""));
        Printing::RecordingSurface surface;
        // The last argument is the page orientation.
        PrintLinesOn(surface, day(QString::fromLatin1(row.betStyle), row.applyVig), 1);
        const QStringList page = pageText(surface, 1);
        // Ten lines are needed before the fixed indexes below can be used.
        ASSERT_GE(page.size(), 10);
        EXPECT_EQ(page[9], QString()); // nothing more until the footer
        // Trimmed, because the title is set in from the left and its exact indent is not what is
        // tested here.
        EXPECT_EQ(page[0].trimmed(), QStringLiteral("Lines"));
        EXPECT_EQ(page[1], QStringLiteral("Season:    2026 NFL Football"));
        EXPECT_EQ(page[2], QStringLiteral("Game Date: December 14, 2026"));
        EXPECT_EQ(page[3], QString());
        EXPECT_EQ(page[4], at(row.headings));
        EXPECT_EQ(page[5], at(row.away));
        EXPECT_EQ(page[6], at({{1, "12/14/2026"}, {20, "@"}}));
        EXPECT_EQ(page[7], at(row.home));
        EXPECT_EQ(page[8], QString(96, QChar(0x00AF))); // the rule, as wide as the paper
        EXPECT_EQ(page.last().trimmed(), QStringLiteral("Date Printed: 12/14/2026 09:04:05 PM"));
        // The headings are bold and underlined, the rows plain.
        for (const auto &item : surface.Items()) {
            // The check on fonts needs the recorded pieces, since the text lines made from them no
            // longer hold bold or underline.
            if (item.text == QLatin1String("Teams"))
                EXPECT_TRUE(item.bold && item.underline);
            if (item.text == QLatin1String("101 Dallas"))
                EXPECT_FALSE(item.bold || item.underline);
        }
    }
}

TEST(LinesPrint, TeamNamesWeeksPeriodsAndFutures)
{
    // At most 22 characters of a name; no rotation, no blank before it.
    LinesOutput output = day(QStringLiteral("Money Line"), false);
    // Without a rotation number the name has to start right at column 20.
    output.rows[0].rotAway.clear();
    output.rows[0].awayTeam = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The weeks flag changes the label from "Game Date:" to "Week:", and the period adds a line of
    // its own below it.
    output.weeks = true;
    output.dateOrWeekText = QStringLiteral("Week 7");
    output.period = 1;
    output.periodText = QStringLiteral("1st Half");
    Printing::RecordingSurface surface;
    PrintLinesOn(surface, output, 1);
    QStringList page = pageText(surface, 1);
    ASSERT_GE(page.size(), 8);
    // With a period there are two empty lines before the headings, where the day without one has a
    // single line. The headings therefore stand at index 6 and the first game at 7.
    EXPECT_EQ(page.mid(2, 4), (QStringList{QStringLiteral("Week:      Week 7"), QStringLiteral("Period:    1st Half"),
                                           QString(), QString()}));
    EXPECT_EQ(page[7], at({{1, "Monday"}, {20, "ABCDEFGHIJKLMNOPQRSTUV"}, {50, "+150"}}));

    // Vig is switched on here on purpose: it must not add columns to a futures page.
    LinesOutput odds = day(QStringLiteral("Future"), true);
    // A futures row prints this name in place of the two teams, still with the away rotation
    // number in front when there is one.
    odds.rows[0].entity = QStringLiteral("Kansas City");
    // The blanks around the odds must be gone in print, or the comparison with "5/1" below fails.
    odds.rows[0].line = QStringLiteral(" 5/1 ");
    // A copy that then loses its rotation number and gets another date, so both forms of a row
    // stand on the same page.
    odds.rows.append(odds.rows[0]);
    odds.rows[1].rotAway.clear();
    odds.rows[1].gameDate = QStringLiteral("12/21/2026");
    Printing::RecordingSurface futures;
    PrintLinesOn(futures, odds, 2);
    EXPECT_EQ(futures.Orientation(), 2);
    page = pageText(futures, 1);
    ASSERT_GE(page.size(), 7);
    EXPECT_EQ(page[0].trimmed(), QStringLiteral("Odds"));
    EXPECT_EQ(page.mid(1, 5), (QStringList{QStringLiteral("Season:     2026 NFL Football"),
                                           QStringLiteral("Event Date: December 14, 2026"), QString(),
                                           at({{1, "Event Date"}, {20, "Proposition"}, {50, "Odds"}}),
                                           at({{1, "12/14/2026"}, {20, "101 Kansas City"}, {50, "5/1"}})}));
    // The second row follows directly on the first: a proposition takes one line, without a rule
    // or a gap between.
    EXPECT_EQ(page[6], at({{1, "12/21/2026"}, {20, "Kansas City"}, {50, "5/1"}}));
}

TEST(LinesPrint, UnknownBetStylePrintsNothing)
{
    Printing::RecordingSurface surface;
    PrintLinesOn(surface, day(QStringLiteral("Teaser Card"), true), 1);
    EXPECT_TRUE(surface.Items().isEmpty());
    // The document is still closed although nothing was printed, so the surface is not left open.
    EXPECT_TRUE(surface.Ended());
}

// A printer that fails mid-page reports it as the command's error.
TEST(LinesPrint, PrinterFailureIsReported)
{
    Printing::RecordingSurface surface;
    // The failure is set for the tab movement, which comes after printing has begun, so it strikes
    // in the middle of a page.
    surface.FailOn(QStringLiteral("TabTo"), QStringLiteral("Paper jam"));
    EXPECT_THROW(PrintLinesOn(surface, day(QStringLiteral("Money Line"), false), 1), CorbaltError);
}

// Every page repeats the title, sub-headers and headings; a game's four lines are never split
// across pages; every page carries the footer.
TEST(LinesPrint, PagesKeepEachGameWhole)
{
    LinesOutput output = day(QStringLiteral("Point Spread"), false);
    // Starts at 2 because the output already holds Dallas and Miami, which makes twelve games.
    for (int i = 2; i <= 12; ++i)
        output.rows.append(game(QStringLiteral("Away %1").arg(i), QStringLiteral("Home %1").arg(i)));
    Printing::RecordingSurface surface;
    // Room for the headings and three games and a half between header and footer.
    surface.SetPrintableHeight(surface.LineHeight() * 24);
    PrintLinesOn(surface, output, 1);
    // Fewer pages would leave the page break rules hardly tested. At three games to a page, twelve
    // games fill four.
    ASSERT_GE(surface.Page(), 3);
    int games = 0;
    for (int page = 1; page <= surface.Page(); ++page) {
        SCOPED_TRACE(page);
        const QStringList lines = pageText(surface, page);
        ASSERT_GE(lines.size(), 7);
        EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Lines"));
        EXPECT_EQ(lines[1], QStringLiteral("Season:    2026 NFL Football"));
        EXPECT_EQ(lines[4], at({{1, "Game Date"}, {20, "Teams"}, {50, "Over/Under & Line"}}));
        EXPECT_EQ(lines.last().trimmed(), QStringLiteral("Date Printed: 12/14/2026 09:04:05 PM"));
        // Drops the five lines of title, sub-headers, empty line and headings at the top, and the
        // footer at the end.
        QStringList body = lines.mid(5, lines.size() - 6);
        while (!body.isEmpty() && body.last().isEmpty())
            body.removeLast(); // the space left above the footer
        // A remainder would mean a game was cut by the page break or something else got in among
        // the games.
        EXPECT_EQ(body.size() % 4, 0) << body.join(u'|').toStdString();
        for (int b = 0; b + 3 < body.size(); b += 4) {
            EXPECT_TRUE(body[b].startsWith(QStringLiteral("Monday")));
            // The fourth line of each block must be the rule, which shows that the blocks are in
            // step and not merely right in number.
            EXPECT_TRUE(body[b + 3].startsWith(QChar(0x00AF)));
            ++games;
        }
    }
    // The count over all the pages shows that no game was dropped or printed twice at a break.
    EXPECT_EQ(games, 12);
}

// The Print command on a small book, to a PDF file.
class LinesPrintCommandTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Points the zone data at an empty temporary folder and clears what was loaded, so the
        // time conversion does not depend on earlier tests.
        CCommon::SetTimeZoneINIFolder(m_folder.path());
        CCommon().ClearTimeZones();
    }
    void TearDown() override
    {
        CCommon().ClearTimeZones();
        CCommon::SetTimeZoneINIFolder(QString());
        BackendTest::TearDown();
    }
    // Like a user's session, but with dialogs that return at once. The printer choice reads pdf
    // when it is called, so a test decides between cancelling and printing after the screen is
    // open.
    std::unique_ptr<frmLinesOdds> openScreen()
    {
        LinesContext context;
        context.connection = db();
        context.permissions = [](const QString &) { return true; };
        context.loading = &loading;
        context.runDialog = [](QDialog &) { return int(QDialog::Rejected); };
        context.popupMenu = [](QMenu &, const QPoint &) {};
        context.choosePrinter = [this](QPrinter &printer) {
            ++printerDialogs;
            // An empty file name plays the user who cancels. The call has been counted by then, so
            // a cancelled dialog can be told from one that never came up.
            if (pdf.isEmpty())
                return false;
            // Sending the output to a PDF file lets the test run without a printer and leaves
            // something that can be read back.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        auto window = std::make_unique<frmLinesOdds>(std::move(context));
        window->resize(window->width(), Widgets::TwipsToPixelsY(10000, window.get()));
        window->Form_Load();
        return window;
    }

    QTemporaryDir m_folder;
    ScopedTimeZone zone{"America/Chicago"};
    FixedClock clock{QDateTime(kPrintDay, QTime(9, 5, 7))};
    PromptRecorder prompts;
    bool loading = false;
    // Counts the times the printer dialog was asked for, cancelled ones included.
    int printerDialogs = 0;
    QString pdf;
};

TEST_P(LinesPrintCommandTest, PrintsTheLoadedLinesToThePrinterChosen)
{
    // Spread and money line together, so that the printed page holds the money line, the spread
    // and the vig columns in one run.
    const int season = book().Season().BetStyle(SmallBookKeys::kSpreadAndMoneyLine).Add();
    book().Line().Game(book().Game().Season(season).On(kPrintDay).Teams("Dallas", "Miami").At("1:00 PM ET").Add())
        .Rotation("101", "102").Spread("-7").MoneyLines("+240", "-280").Total("45.5").Add();
    auto window = openScreen();

    // Nothing chosen: the message, no printer dialog.
    window->tlbSearch_ButtonClick(QStringLiteral("Print"));
    // The check for loaded lines must come before the printer dialog, so there is one message and
    // a dialog count of zero.
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Nothing To Print"));
    EXPECT_EQ(prompts.last().text, QStringLiteral("A season and game date must be selected."));
    EXPECT_EQ(printerDialogs, 0);

    auto *seasons = window->findChild<QComboBox *>(QStringLiteral("cboData_0"));
    seasons->setCurrentIndex(seasons->findData(season));
    // Forgets the message from the first attempt, so the next checks see only what the later
    // commands say.
    prompts.clear();
    // Cancelled: nothing said.
    window->PrintLinesOdds();
    EXPECT_EQ(printerDialogs, 1);
    EXPECT_TRUE(prompts.empty());

    pdf = m_folder.filePath(QStringLiteral("lines.pdf"));
    // Set after the season is loaded and before printing. The "Vig (O/U)" heading expected below
    // depends on it.
    window->bApplyVig = true;
    // Goes through the keyboard shortcut, so the test covers Ctrl+P as well as the toolbar button
    // and the direct call above.
    window->Form_KeyDown(Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Printing Completed"));
    // The message names the file as the destination because the chosen printer writes to one.
    EXPECT_EQ(prompts.last().text, QStringLiteral("Output has been sent to ") + pdf);
    EXPECT_EQ(window->StatusBar().Text(QStringLiteral("Prompt")), QStringLiteral("Update lines."));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Fails instead of skipping when the tool is absent, so a machine without it cannot pass with
    // the PDF unread.
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess process;
    // The layout option keeps pieces on the same printed line together with their spacing, and the
    // final hyphen sends the text to standard output instead of a file.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 30 seconds and reports a tool that hangs as a failure.
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The game is entered as 1:00 PM Eastern and must print as 12:00 PM in the Central zone set by
    // the fixture. The footer's 09:05:07 AM is the fixed clock's time, so here it comes from the
    // screen and not from hand-made output.
    for (const char *expected : {"Lines", "Season:    2026 NFL Football", "Game Date: December 14, 2026", "Vig (O/U)",
                                 "Monday", "101 Dallas", "+240", "45.5", "12:00 PM", "102 Miami", "Line: -7",
                                 "Date Printed: 12/14/2026 09:05:07 AM"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

CORBALT_INSTANTIATE_BACKENDS(LinesPrintCommandTest);

} // namespace
