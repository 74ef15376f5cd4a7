/*
 * Exercises the message window from its mail link and printed pages to its size on screen. Setters
 * fill a frmMessage and ShowMessage returns only after a button has closed it, so checks on the
 * open window run from a zero-delay timer queued before that call. Link, layout and print header
 * are computed by functions that need no window, and PrintOn writes to a recording surface whose
 * pages are read back. The application font and the fixed clock are shared by the whole process,
 * so tests that change them set them again at the end.
 */
#include "app/screenkit/frmMessage.h"
#include "app/screenkit/tests/WindowChecks.h"
#include "common/Clock.h"
#include "printing/print/RecordingSurface.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

using namespace Corbalt;
using ScreenKit::frmMessage;

namespace {

// A long ticket: "Pick 1", "Pick 2", ...
QStringList PickLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Pick %1").arg(i);
    return lines;
}

// Shows the window as its callers do and hands it to look while it waits; then OK.
void WhileShown(frmMessage &window, const std::function<void()> &look)
{
    // Must be queued before ShowMessage, which does not return while the window is open. For the
    // same reason look can be captured by reference: it outlives the wait. Without the click on OK
    // the test would never go on.
    QTimer::singleShot(0, &window, [&window, &look] {
        look();
        window.cmdOK_Click();
    });
    window.ShowMessage();
}

} // namespace

TEST(MessageMail, LinkEncodesEveryCharacterThatNeedsIt)
{
    struct Row
    {
        const char *name;
        QString address;
        QString subject;
        QString prefix;
        QString text;
        QString expected;
    };
    // The prefix goes directly in front of the text, with nothing put between them. In the first
    // row the plus signs must become %2B and each line break %0D%0A. In the third row the text is
    // only blanks and a line break, so the body is left out and the prefix "Dear Ann" goes with
    // it.
    const Row rows[] = {
        {"subject and body", "ann@example.com", "Ticket #12 & more", "Hi,\r\n",
         QString::fromUtf8("Line 1\r\n2+2=4 at 100% caf\u00e9"),
         "mailto:ann@example.com?subject=Ticket%20%2312%20%26%20more&body=Hi%2C%0D%0ALine%201%0D%0A2%2B2%3D4%20at%20100%"
         "25%20caf%C3%A9"},
        {"no subject", "ann@example.com", "", "", "a;b", "mailto:ann@example.com?body=a%3Bb"},
        {"blank text leaves the body out", "ann@example.com", "Results", "Dear Ann", "  \r\n ",
         "mailto:ann@example.com?subject=Results"},
        {"no address", "", "Results", "", "x", "mailto:?subject=Results&body=x"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString link = ScreenKit::MailtoLink(row.address, row.subject, row.prefix, row.text);
        EXPECT_EQ(link, row.expected);
        // What a mail program decodes is exactly what was given.
        const QUrlQuery query(QUrl(link, QUrl::StrictMode));
        // An empty subject leaves no subject item in the link, so there is nothing to decode.
        if (!row.subject.isEmpty()) {
            EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), row.subject);
        }
        // Text of nothing but white space counts as empty, as in the third row.
        if (!row.text.trimmed().isEmpty()) {
            EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), row.prefix + row.text);
        }
    }
}

TEST(MessageWindow, IconFormatAndLeastSizeFollowKindThenStyle)
{
    struct Row
    {
        int kind;
        int style;
        frmMessage::Layout expected;
    };
    // Only kind 0 takes its icon from the style: 16 and 48 give themselves, 0 and 32 give 64. Kind
    // 1 with style 48 keeps icon 1, and kind 4 with style 16 keeps icon 4. Kind 6 gets the same
    // layout as kind 2, and kind 8 the same as kind 0 with style 0.
    const Row rows[] = {
        {0, 0, {64, false, 6000, 4125}},  {0, 32, {64, false, 6000, 4125}},   {0, 16, {16, false, 6000, 4125}},
        {0, 48, {48, false, 6000, 4125}}, {1, 48, {1, true, 7000, 4125}},     {2, 0, {2, true, 7000, 5600}},
        {4, 16, {4, true, 7000, 5600}},   {6, 0, {2, true, 7000, 5600}},      {8, 0, {64, false, 6000, 4125}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind << " style " << row.style);
        const frmMessage::Layout layout = frmMessage::LayoutOf(row.kind, row.style);
        EXPECT_EQ(layout.icon, row.expected.icon);
        EXPECT_EQ(layout.fixedPitch, row.expected.fixedPitch);
        EXPECT_EQ(layout.minWidth, row.expected.minWidth);
        EXPECT_EQ(layout.minHeight, row.expected.minHeight);
    }
}

TEST(MessageWindow, ShowingAndClosingKeepsOnlyWhatOutlivesTheWindow)
{
    frmMessage window;
    // Filled while the window is open, because closing changes the answers: a closed window's
    // buttons are not visible, and its FormWidth is 0 again.
    struct Seen
    {
        bool email = false;
        bool print = false;
        bool cancel = false;
        int width = 0;
        QString link;
    } seen;
    // Shows the window, notes its state and then presses the named button. The click comes last
    // because it ends ShowMessage; when this returns, both seen and the response are ready to
    // check.
    const auto showAndPress = [&](const char *button) {
        QTimer::singleShot(0, [&window, &seen, button] {
            seen.email = window.findChild<QToolButton *>(QStringLiteral("cmdEmail"))->isVisible();
            seen.print = window.findChild<QToolButton *>(QStringLiteral("cmdPrint"))->isVisible();
            seen.cancel = window.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->isVisible();
            seen.width = window.FormWidth();
            seen.link = window.EmailLink();
            window.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        });
        window.ShowMessage();
    };

    // The text is set first: after a close it loads the window again, which would wipe a kind,
    // style or mail subject set before it.
    window.SetText(QStringLiteral("Ticket 1"));
    window.SetMessageKind(frmMessage::kWagerTicket);
    window.SetMessageStyle(1); // OK and Cancel
    window.SetEmailSubject(QStringLiteral("Your ticket"));
    window.SetEmailBodyPrefix(QStringLiteral("Dear Ann, "));
    window.SetWordWrap(true);
    showAndPress("cmdCancel");
    // Cancel answers 2 and OK answers 1.
    EXPECT_EQ(window.Response(), 2);
    EXPECT_TRUE(seen.email && seen.print && seen.cancel);
    // No width was asked for, so this is the least width of a wager ticket.
    EXPECT_EQ(seen.width, 7000);
    // A subject without an address drops the prefix: nobody to greet.
    EXPECT_EQ(seen.link, QStringLiteral("mailto:?subject=Your%20ticket&body=Ticket%201"));
    // The icon shown can still be read after closing, while the width has gone back to 0.
    EXPECT_EQ(window.ShownIcon(), 1);
    EXPECT_EQ(window.FormWidth(), 0);

    // Loading again resets kind, style and mail; the word wrap and the response stay.
    window.SetText(QStringLiteral("Saved."));
    EXPECT_EQ(window.MessageKind(), 0);
    EXPECT_TRUE(window.EmailSubject().isEmpty());
    EXPECT_TRUE(window.WordWrap());
    EXPECT_EQ(window.Response(), 2);
    // Wider than the 6000 a standard message needs at least, so it is used as given.
    window.SetFormWidth(9000);
    showAndPress("cmdOK");
    EXPECT_EQ(window.Response(), 1);
    EXPECT_FALSE(seen.email || seen.print || seen.cancel) << "a standard message has OK alone";
    EXPECT_EQ(seen.width, 9000);
    // Kind and style are both back at 0, which gives icon 64.
    EXPECT_EQ(window.ShownIcon(), 64);
}

TEST(MessageWindow, PrintHeadsTheTextByKindAndRunsOverPages)
{
    struct Row
    {
        int kind;
        QString text;
        QString header;
    };
    // A result ticket's header takes what follows "result:" on that line, trimmed: "  Won " gives
    // "Won". Without that word the header ends after its colon. Kind 2 has no title of its own
    // here and gets the application name passed in.
    const Row rows[] = {
        {1, "Ticket 7", "Wager Ticket"},
        {4, "Wager 7\r\nresult:  Won \r\nPaid $10.00", "Wager Result: Won"},
        {4, "No word here", "Wager Result: "},
        {2, "Balance", "Corbalt"},
    };
    QApplication::setApplicationName(QStringLiteral("Corbalt"));
    // The page footer prints the current time, so the clock is held: 15:05:09 on 4 March 2026 must
    // print as 03:05:09 PM.
    Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(15, 5, 9)));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.header.toStdString());
        EXPECT_EQ(ScreenKit::MessagePrintHeader(row.kind, row.text, QStringLiteral("Corbalt")), row.header);
    }

    // A long ticket: every line is printed, over as many pages as it takes.
    const QStringList lines = PickLines(150);
    frmMessage window;
    window.SetText(lines.join(QStringLiteral("\r\n")));
    window.SetMessageKind(frmMessage::kWagerTicket);
    Printing::RecordingSurface surface;
    window.PrintOn(surface, 2);
    ASSERT_TRUE(surface.Ended());
    EXPECT_EQ(surface.Orientation(), 2);
    EXPECT_GT(surface.Page(), 1);
    QStringList printed;
    // Pages count from 1, and after the end Page() is the number of the last one. The header must
    // open and the date line must close each of them.
    for (int page = 1; page <= surface.Page(); ++page) {
        const QStringList pageLines = surface.Lines(page);
        EXPECT_EQ(pageLines.first().trimmed(), QStringLiteral("Wager Ticket")) << "page " << page;
        EXPECT_TRUE(pageLines.last().trimmed().startsWith(QStringLiteral("Date Printed: 03/04/2026 03:05:09 PM")))
            << pageLines.last().toStdString();
        for (const QString &line : pageLines) {
            // Leaves out header and footer. Comparing what remains with the input, in order, shows
            // that no line is lost or printed twice where a page breaks.
            if (line.startsWith(QStringLiteral("Pick ")))
                printed << line;
        }
    }
    EXPECT_EQ(printed, lines);
    // Replaces the fixed time with a null one, since it would otherwise carry over into later
    // tests.
    Clock::SetFixed(QDateTime());
}

TEST(MessageWindow, ALongUnwrappedTextWidensTheWindowInsteadOfScrollingSideways)
{
    // The housekeeping advice: lines wider than the design width, no word wrap.
    const QString advice = QStringLiteral("\r\n You have more than 15,000 wagers in your sportsbook.\r\n To keep Corbalt "
                                          "running efficiently,\r\n consider deleting old seasons.\r\n\r\n A season can be "
                                          "deleted from the Seasons & Schedules\r\n Maintenance screen.");
    frmMessage window;
    window.SetText(advice);
    window.SetMessageStyle(48);
    window.SetWordWrap(false);
    WhileShown(window, [&window] {
        auto *text = window.findChild<QTextEdit *>(QStringLiteral("txtMessage"));
        // A scroll bar whose maximum is 0 has nothing to scroll, so the whole text is in view.
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
        EXPECT_TRUE(Testing::FitsItsLayout(window));
        // The design size stays at the least size of a standard message, even for lines wider than
        // that.
        EXPECT_EQ(ScreenKit::DesignSize(window), QSize(6000, 4125));
        // The focus starts on OK, not in the text box.
        EXPECT_EQ(window.focusWidget(), window.findChild<QPushButton *>(QStringLiteral("cmdOK")));
    });
}

// The player information's layout: 80-character rules in a fixed-pitch font, wrapped, in a text
// taller than the window, so that the vertical scroll bar takes its room; at sizes whose
// characters are fractions of a pixel wider than their rounded width.
TEST(MessageWindow, AWrappedTextThatScrollsKeepsEightyColumnsOnALine)
{
    const QString rule(80, QLatin1Char('='));
    QStringList lines;
    // Each round adds two lines, so 80 lines make the text taller than the window.
    for (int i = 0; i < 40; ++i)
        lines << rule << QStringLiteral("Line %1 of a block laid out in columns").arg(i);
    const QFont application = QApplication::font();
    for (const qreal points : {8.0, 9.0, 10.0, 10.5}) {
        SCOPED_TRACE(points);
        QFont sized = application;
        sized.setPointSizeF(points);
        // Set before the window is created, so that the window is built and measured with this
        // size.
        QApplication::setFont(sized);
        frmMessage window;
        window.SetText(lines.join(QStringLiteral("\r\n")));
        window.SetMessageStyle(64);
        window.SetMessageFontName(QStringLiteral("Courier New"));
        window.SetFormWidth(8800);
        window.SetWordWrap(true);
        WhileShown(window, [&window] {
            auto *text = window.findChild<QTextEdit *>(QStringLiteral("txtMessage"));
            // QFontInfo describes the font really in use, so a proportional face substituted for
            // the requested one fails here.
            EXPECT_TRUE(QFontInfo(text->font()).fixedPitch()) << QFontInfo(text->font()).family().toStdString();
            // The case depends on this: the scroll bar must be there and take width from the text.
            EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
            // Counts blocks laid out on more than one line. A block is one line of the given text,
            // so any such count means that wrapping broke it.
            int wrapped = 0;
            for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
                wrapped += block.layout()->lineCount() > 1;
            EXPECT_EQ(wrapped, 0);
        });
    }
    // Puts back the font saved before the loop, so later tests do not run at 10.5 points.
    QApplication::setFont(application);
}

TEST(MessageWindow, ATextTallerThanTheScreenScrollsWithinIt)
{
    frmMessage window;
    window.SetText(PickLines(300).join(QStringLiteral("\r\n")));
    window.SetMessageKind(frmMessage::kWagerTicket);
    WhileShown(window, [&window] {
        const QRect area = window.screen()->availableGeometry();
        // The height stops at the screen's available area, and the rest of the 300 lines is
        // reached by scrolling.
        EXPECT_LE(window.height(), area.height());
        EXPECT_GT(window.findChild<QTextEdit *>(QStringLiteral("txtMessage"))->verticalScrollBar()->maximum(), 0);
        // Its buttons keep pictures of their own, not stand-in letters.
        for (const char *button : {"cmdPrint", "cmdEmail"}) {
            auto *tool = window.findChild<QToolButton *>(QString::fromLatin1(button));
            EXPECT_FALSE(tool->icon().isNull()) << button;
            EXPECT_TRUE(tool->text().isEmpty()) << button;
        }
    });
}
