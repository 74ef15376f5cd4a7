/*
 * Runs CPrint against a RecordingSurface, which records the printed pieces with their page,
 * position and font flags, so that layout can be checked as exact twip values. Tests build their
 * own surface and CPrint, set the printable height, header and footer first, and then print lines
 * or wrapped text. The page-break checks rest on one sum: the body may use the printable height
 * less two lines kept for the footer. Printer failures are provoked with FailOn and must come back
 * as CorbaltError carrying the number and source of the CPrint operation that was called.
 */
#include "printing/print/CPrint.h"
#include "printing/print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <functional>

using Corbalt::CorbaltError;
using Corbalt::Printing::CPrint;
using Corbalt::Printing::RecordingSurface;

namespace {

// At 10 points the recording surface has 120-twip characters and 240-twip lines.
constexpr double kChar = 120;
constexpr double kLine = 240;

// Keeps the recorded order, so first() is the piece printed first on that page and last() the
// piece printed last; the footer checks depend on this.
QList<RecordingSurface::Item> OnPage(const RecordingSurface &surface, int page)
{
    QList<RecordingSurface::Item> items;
    for (const auto &item : surface.Items())
        if (item.page == page)
            items << item;
    return items;
}

// The surface starts with a font and orientation that differ from the defaults, so the first
// checks prove that constructing CPrint resets them rather than finding them already right.
TEST(CPrint, CreationAndPropertyRules)
{
    RecordingSurface surface;
    surface.SetFontName(QStringLiteral("Courier New"));
    surface.SetOrientation(2);
    CPrint print(surface);
    EXPECT_EQ(surface.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(surface.FontSize(), 10);
    EXPECT_EQ(surface.Orientation(), 1);
    EXPECT_EQ(print.HeaderStyle(), 41);
    EXPECT_EQ(print.FooterFontSize(), 10);

    print.SetFontName(QStringLiteral("   "));
    EXPECT_EQ(print.FontName(), QStringLiteral("Arial"));
    print.SetFontSize(0);
    EXPECT_EQ(print.FontSize(), 10);
    // The body size moves to 12 first so that the next check can tell two rules apart: a header
    // size of 0 takes the current body size, 12, and not the default 10.
    print.SetFontSize(12);
    print.SetHeaderFontSize(0);
    EXPECT_EQ(print.HeaderFontSize(), 12);
    print.SetFooterFontName(QStringLiteral(" "));
    EXPECT_EQ(print.FooterFontName(), QStringLiteral("Arial"));
    // Header fonts were copied at creation and do not follow FontName.
    print.SetFontName(QStringLiteral("Courier New"));
    EXPECT_EQ(print.HeaderFontName(), QStringLiteral("Arial"));

    // An orientation that is neither 1 nor 2 is remembered by CPrint but not passed on, so the
    // surface stays at 1 until a valid value arrives.
    print.SetOrientation(3);
    EXPECT_EQ(print.Orientation(), 3);
    EXPECT_EQ(surface.Orientation(), 1);
    print.SetOrientation(2);
    EXPECT_EQ(surface.Orientation(), 2);
}

// Four lines of height less the two footer lines leave room for two, so L3 opens page 2. The
// signal count of 1 shows that NewPageGenerated is raised for the break and not for the first
// page.
TEST(CPrint, NoHeaderOrFooterPrintsNothingOfThem)
{
    RecordingSurface surface;
    surface.SetPrintableHeight(4 * kLine);
    CPrint print(surface);
    int newPages = 0;
    QObject::connect(&print, &CPrint::NewPageGenerated, [&] { ++newPages; });
    print.InitializePrint(true);
    for (int i = 1; i <= 3; ++i)
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("L%1").arg(i), 1, 0);
    print.EndDoc();
    EXPECT_EQ(surface.Lines(1), QStringList({QStringLiteral("L1"), QStringLiteral("L2")}));
    EXPECT_EQ(surface.Lines(2), QStringList({QStringLiteral("L3")}));
    EXPECT_EQ(newPages, 1);
    EXPECT_TRUE(surface.Ended());
}

// NewPage skips a header made of blanks, while a direct PrintHeader call prints it as one item and
// still moves down past the blank line that follows a header.
TEST(CPrint, BlankHeaderOnlyPrintedWhenAskedDirectly)
{
    RecordingSurface surface;
    CPrint print(surface);
    print.SetHeader(QStringLiteral("   "));
    print.InitializePrint(true);
    print.NewPage();
    EXPECT_TRUE(surface.Items().isEmpty());
    print.PrintHeader(0);
    ASSERT_EQ(surface.Items().size(), 1);
    // The header and the blank line after it.
    EXPECT_EQ(surface.CurrentY(), 2 * kLine);
}

TEST(CPrint, PageBreaksAtTheExactBoundary)
{
    // Room for ten lines: printable height less two footer lines.
    RecordingSurface surface;
    surface.SetPrintableHeight(12 * kLine);
    CPrint print(surface);
    print.InitializePrint(true);
    // The limit is 12 * 240 - 480 = 2400 twips. The tenth line ends at exactly 2400 and still
    // fits; the eleventh would end at 2640 and goes to page 2.
    for (int i = 1; i <= 11; ++i)
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("L%1").arg(i), 1, 0);
    EXPECT_EQ(surface.Lines(1).size(), 10);
    EXPECT_EQ(surface.Lines(2), QStringList({QStringLiteral("L11")}));

    // Three lines kept together need the room of three.
    RecordingSurface block;
    block.SetPrintableHeight(12 * kLine);
    CPrint blockPrint(block);
    // Eight lines bring the position to 1920. Two more end at 2400 and stay on the page, but three
    // would end at 2640, so only the second request breaks it.
    for (int i = 1; i <= 8; ++i)
        blockPrint.BuildLine(CPrint::aAppendPrint, QStringLiteral("x"), 1, 0);
    blockPrint.IsThereEnoughRoom(QStringLiteral("x"), 2);
    EXPECT_EQ(block.Page(), 1);
    blockPrint.IsThereEnoughRoom(QStringLiteral("x"), 3);
    EXPECT_EQ(block.Page(), 2);
}

// Room is 10 - 2 = 8 lines and the header with its blank line takes two of them. Page 1 holds L1
// to L6, page 2 holds the sub-header and L7 to L11, and L12 lands on page 3.
TEST(CPrint, FooterWithPageNumberOnEveryPageBeforeTheNextStarts)
{
    RecordingSurface surface;
    surface.SetPrintableHeight(10 * kLine);
    CPrint print(surface);
    print.SetHeader(QStringLiteral("Sheet"));
    print.SetHeaderStyle(CPrint::fsBold + CPrint::fsUnderline);
    // The placeholder is replaced wherever it occurs but is case-sensitive, so the lower-case
    // %page% must come out unchanged.
    print.SetFooter(QStringLiteral("Page %Page% (%Page%) %page%"));
    print.SetFooterStyle(CPrint::fsCenter);
    QStringList order;
    // The handler prints from inside the page break, while the outer BuildLine is still waiting to
    // print its own line. CPrint must therefore accept a nested BuildLine and give the outer line
    // back its own font.
    QObject::connect(&print, &CPrint::NewPageGenerated, [&] {
        order << QStringLiteral("new page %1").arg(surface.Page());
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("Sub"), 1, CPrint::fsBold);
    });
    print.InitializePrint(true);
    for (int i = 1; i <= 12; ++i)
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("L%1").arg(i), 1, 0);
    print.EndDoc();

    ASSERT_EQ(surface.Page(), 3);
    EXPECT_EQ(order, QStringList({QStringLiteral("new page 2"), QStringLiteral("new page 3")}));
    // This is 15840 - 1044 = 14796 twips, measured from the page height and not from the printable
    // height, so the footer's place does not depend on how full the page is.
    const double footerY = 15840 - 4.35 * kLine;
    for (int page = 1; page <= 3; ++page) {
        const auto items = OnPage(surface, page);
        ASSERT_FALSE(items.isEmpty());
        // The header first: bold, underlined, at the left edge (no position bit).
        EXPECT_EQ(items.first().text, QStringLiteral("Sheet"));
        EXPECT_TRUE(items.first().bold && items.first().underline);
        EXPECT_EQ(items.first().x, 0);
        // The footer last, on its own page, centred by the stored text's width.
        const auto &footer = items.last();
        EXPECT_EQ(footer.text, QStringLiteral("Page %1 (%1) %page%").arg(page));
        EXPECT_DOUBLE_EQ(footer.y, footerY);
        // The width is that of the footer as set, with its placeholders: 27 characters, or 3240
        // twips, which puts x at 4500. The text really printed is shorter, so x would differ if it
        // were measured after the replacement.
        EXPECT_DOUBLE_EQ(footer.x, (12240 - 27 * kChar) / 2);
        EXPECT_FALSE(footer.bold);
    }
    // The caller's bold sub-header did not leave the body bold.
    EXPECT_FALSE(OnPage(surface, 2).at(2).bold);
    // The order on page 2 is header, sub-header, then the line that caused the break. The blank
    // line after the header records no item, which is why the sub-header has index 1 and the body
    // line index 2.
    EXPECT_EQ(OnPage(surface, 2).at(1).text, QStringLiteral("Sub"));
}

// aAppend leaves the line open for the next piece, and aAppendPrint finishes it. Columns count
// from 1, so column 30 starts at 29 * 120 = 3480 twips.
TEST(CPrint, BuildLinePiecesAtTabColumnsAndJustified)
{
    RecordingSurface surface;
    CPrint print(surface);
    print.BuildLine(CPrint::aAppend, QStringLiteral("Left"), 1, 0);
    print.BuildLine(CPrint::aAppendPrint, QStringLiteral("Col30"), 30, 0);
    // Starting at 1080, this piece of 15 characters ends at 2880. Column 5 lies at 480, already
    // passed, so the next piece has to drop down one line.
    print.BuildLine(CPrint::aAppend, QStringLiteral("Long piece here"), 10, 0);
    print.BuildLine(CPrint::aAppendPrint, QStringLiteral("Back"), 5, CPrint::fsUnderline);
    print.BuildLine(CPrint::aPrintCenter, QStringLiteral("Mid"), 0, 0);
    print.BuildLine(CPrint::aPrintRightJustified, QStringLiteral("Right"), 0, 0);

    const auto &items = surface.Items();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[1].y, items[0].y);
    EXPECT_EQ(items[1].x, 29 * kChar);
    // A column before the current position goes to the next line.
    EXPECT_EQ(items[3].y, items[2].y + kLine);
    EXPECT_EQ(items[3].x, 4 * kChar);
    EXPECT_TRUE(items[3].underline);
    EXPECT_DOUBLE_EQ(items[4].x, (12240 - 3 * kChar) / 2);
    // Right-justified text ends 900 twips before the page edge: 12240 - 600 - 900 = 10740.
    EXPECT_DOUBLE_EQ(items[5].x, 12240 - 5 * kChar - 900);
    // The underline was asked for by one piece only, so it must be gone again from the surface's
    // font.
    EXPECT_FALSE(surface.FontUnderline());
}

// Bold is requested together with the bad action so that the last check can show the font being
// put back on the error path too.
TEST(CPrint, InvalidActionPrintsNothingAndRestoresTheFont)
{
    RecordingSurface surface;
    CPrint print(surface);
    try {
        print.BuildLine(7, QStringLiteral("never"), 1, CPrint::fsBold);
        FAIL() << "expected an error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), 0x800403EBu);
        EXPECT_EQ(e.Source(), QStringLiteral("BuildLine"));
        EXPECT_EQ(e.Description(), QStringLiteral("Invalid action passed."));
    }
    EXPECT_TRUE(surface.Items().isEmpty());
    EXPECT_FALSE(surface.FontBold());
}

TEST(CPrint, PrinterFailuresBecomeTheOperationsErrors)
{
    // One row is one operation: the surface call that fails, the CPrint call that reaches it, and
    // the number and source expected. The description stays the printer's own text, while number
    // and source are those of the operation.
    struct Case
    {
        const char *failOn;
        std::function<void(CPrint &)> call;
        std::uint32_t number;
        const char *source;
    };
    const QList<Case> cases = {
        {"Print", [](CPrint &p) { p.PrintHeader(0); }, 0x800403E8u, "PrintHeader"},
        {"Print", [](CPrint &p) { p.PrintFooter(); }, 0x800403E9u, "PrintFooter"},
        {"NewPage", [](CPrint &p) { p.NewPage(); }, 0x800403EAu, "NewPage"},
        {"TabTo", [](CPrint &p) { p.BuildLine(CPrint::aAppend, QStringLiteral("x"), 3, 0); }, 0x800403ECu, "BuildLine"},
        {"Print", [](CPrint &p) { p.PrintWrappedText(QStringLiteral("a b"), 0, 0); }, 0x800403EDu, "PrintWrappedText"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        RecordingSurface surface;
        CPrint print(surface);
        print.SetHeader(QStringLiteral("H"));
        print.SetFooter(QStringLiteral("F"));
        // The failure is armed only after construction and the property calls, so that nothing but
        // the call under test can run into it.
        surface.FailOn(QString::fromLatin1(c.failOn), QStringLiteral("Out of paper"));
        try {
            c.call(print);
            ADD_FAILURE() << "expected an error";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), c.number);
            EXPECT_EQ(e.Source(), QString::fromLatin1(c.source));
            EXPECT_EQ(e.Description(), QStringLiteral("Out of paper"));
        }
    }

    // A page break inside a line becomes the line's error; EndDoc passes over a failing footer
    // but not a document the printer refuses, which would otherwise read as printed.
    RecordingSurface surface;
    // Three lines less the two for the footer leave room for one. The first line fills it and the
    // second needs a new page, which fails; the number expected is the one for BuildLine, not the
    // one NewPage gives when called directly.
    surface.SetPrintableHeight(3 * kLine);
    CPrint print(surface);
    print.BuildLine(CPrint::aAppendPrint, QStringLiteral("one"), 1, 0);
    surface.FailOn(QStringLiteral("NewPage"), QStringLiteral("Offline"));
    try {
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("two"), 1, 0);
        ADD_FAILURE() << "expected an error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), 0x800403ECu);
        EXPECT_EQ(e.Description(), QStringLiteral("Offline"));
    }
    // With a footer set and Print failing, EndDoc has to meet the error while printing the footer,
    // swallow it and still end the document on the surface.
    print.SetFooter(QStringLiteral("F"));
    surface.FailOn(QStringLiteral("Print"), QStringLiteral("Offline"));
    EXPECT_NO_THROW(print.EndDoc());
    EXPECT_TRUE(surface.Ended());

    RecordingSurface refusing;
    CPrint refused(refusing);
    refused.BuildLine(CPrint::aAppendPrint, QStringLiteral("one"), 1, 0);
    refusing.FailOn(QStringLiteral("EndDoc"), QStringLiteral("The printer could not be started."));
    try {
        refused.EndDoc();
        ADD_FAILURE() << "expected an error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), CPrint::kErrEndDoc);
        EXPECT_EQ(e.Source(), QStringLiteral("EndDoc"));
    }
}

// Covers three reasons for a new position: a word that passes the right margin, a line feed, and a
// tab.
TEST(CPrint, WrappedTextAtTheMarginLineFeedsAndTabStops)
{
    RecordingSurface surface;
    CPrint print(surface);
    // Margins leaving exactly nine characters from x = 240: "aaaa bbbb" fits to the twip.
    const double ltMar = 240;
    // The right limit works out at 240 + 1080 = 1320 twips. "aaaa bbbb" ends exactly there and
    // stays on one line, so a comparison that broke on equality would show up here.
    const double rtMar = 11520 - (ltMar + 9 * kChar);
    print.PrintWrappedText(QStringLiteral("aaaa bbbb cccc\ndd"), ltMar, rtMar);
    const auto &items = surface.Items();
    // Blanks between words are recorded as pieces of their own, so the words sit at indexes 0, 2
    // and 4.
    ASSERT_EQ(items.size(), 6); // aaaa, blank, bbbb, blank, cccc, dd
    EXPECT_EQ(items[2].text, QStringLiteral("bbbb"));
    EXPECT_EQ(items[2].y, 0);
    EXPECT_EQ(items[4].text, QStringLiteral("cccc"));
    EXPECT_EQ(items[4].y, kLine);
    EXPECT_EQ(items[4].x, ltMar);
    EXPECT_EQ(items[5].text, QStringLiteral("dd"));
    EXPECT_EQ(items[5].y, 2 * kLine);
    EXPECT_EQ(items[5].x, ltMar);

    // Tab stops every ten digit widths; a position on a stop moves to the next one.
    RecordingSurface tabs;
    CPrint tabPrint(tabs);
    // The first tab goes from 0 to 1200. The ten digits end at 1200, already on a stop, so that
    // tab goes on to 2400. After "xy" the position is 240 and the tab leads to 1200 again.
    tabPrint.PrintWrappedText(QStringLiteral("\tA\n0123456789\tB\nxy\tC"), 0, 0);
    QList<double> xs;
    // Length 1 picks out the letters A, B and C and leaves the digits and "xy" aside.
    for (const auto &item : tabs.Items())
        if (item.text.size() == 1)
            xs << item.x;
    EXPECT_EQ(xs, QList<double>({10 * kChar, 20 * kChar, 10 * kChar}));
}

// A word of 200 characters is 24000 twips wide, about twice the page, so no line can hold it. It
// is printed whole on a line of its own, and the text after it starts on a fresh line.
TEST(CPrint, WordWiderThanTheLineGetsALineOfItsOwn)
{
    RecordingSurface surface;
    CPrint print(surface);
    const QString wide(200, u'w');
    print.PrintWrappedText(QStringLiteral("a ") + wide + QStringLiteral(" b"), 0, 0);
    const QStringList lines = surface.Lines(1);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("a"));
    EXPECT_EQ(lines[1].trimmed(), wide);
    EXPECT_EQ(lines[2], QStringLiteral("b"));

    // At the start of the text there is no empty line before it.
    RecordingSurface first;
    CPrint firstPrint(first);
    firstPrint.PrintWrappedText(wide, 0, 0);
    EXPECT_EQ(first.Items().first().y, 0);
}

// Ten lines of room less two for the header leave eight for each page, so 25 lines split as 8, 8,
// 8 and 1 over four pages. Both ways of printing must give the same split and lose or repeat no
// line.
TEST(CPrint, TextLongerThanAPageContinuesOnTheNextPages)
{
    QStringList lines;
    for (int i = 1; i <= 25; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    const QString text = lines.join(QStringLiteral("\r\n"));

    for (bool wrapped : {false, true}) {
        SCOPED_TRACE(wrapped ? "PrintWrappedText" : "BuildLine");
        RecordingSurface surface;
        surface.SetPrintableHeight(12 * kLine);
        CPrint print(surface);
        print.SetHeader(QStringLiteral("Head"));
        print.SetFooter(QStringLiteral("p%Page%"));
        print.InitializePrint(true);
        // BuildLine gets the text with its carriage returns, the wrapped variant with bare line
        // feeds.
        if (wrapped)
            print.PrintWrappedText(QString(text).remove(u'\r'), 0, 0);
        else
            print.BuildLine(CPrint::aAppendPrint, text, 1, 0);
        print.EndDoc();
        QStringList printed;
        for (int page = 1; page <= surface.Page(); ++page) {
            for (const QString &line : surface.Lines(page))
                if (line.startsWith(u"Line"))
                    printed << line.trimmed();
            for (const auto &item : OnPage(surface, page)) {
                if (item.text.startsWith(u"Line")) { // above the footer's room
                    EXPECT_LE(item.y + kLine, 10 * kLine) << item.text.toStdString();
                }
            }
            EXPECT_EQ(OnPage(surface, page).last().text, QStringLiteral("p%1").arg(page));
        }
        EXPECT_EQ(printed, lines);
        EXPECT_EQ(surface.Page(), 4);
    }

    // A block that fits on a page is kept together: the break comes before it.
    RecordingSurface surface;
    surface.SetPrintableHeight(12 * kLine);
    CPrint print(surface);
    // Eight lines are used and three more would need eleven where ten fit. The block is smaller
    // than a page, so it moves to page 2 as a whole, unlike the 25-line text above, which has to
    // be split.
    for (int i = 0; i < 8; ++i)
        print.BuildLine(CPrint::aAppendPrint, QStringLiteral("x"), 1, 0);
    print.BuildLine(CPrint::aAppendPrint, QStringLiteral("a\r\nb\r\nc"), 1, 0);
    EXPECT_EQ(surface.Lines(2), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

} // namespace
