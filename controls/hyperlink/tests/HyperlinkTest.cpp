/*
 * Checks the link rule, the single link and the list of links without starting a browser or mail
 * program. The fixture puts a RecordingOpener in place of the desktop and points the help folder
 * at a temporary directory, so a test reads what would have been opened from m_opener.opened. The
 * control tests send mouse events to the inner widgets and compare the signals raised, the colours
 * or rows shown and the links recorded. Both replacements are process-wide and are undone when the
 * test ends.
 */
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/hyperlink/HyperlinkListBox.h"
#include "controls/hyperlink/LinkOpener.h"

#include "common/CorbaltError.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// googletest finds this by argument-dependent lookup, so it must stay in the global namespace,
// where QString lives. It makes a failed comparison print readable text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace Corbalt;
using namespace Corbalt::Controls;

namespace {

// Records what would have gone to the desktop.
class RecordingOpener final : public LinkOpener
{
public:
    // Installing in the constructor and restoring in the destructor ties the global pointer to
    // this object's life, so it cannot outlive the recorder.
    RecordingOpener() { SetLinkOpener(this); }
    ~RecordingOpener() override { SetLinkOpener(nullptr); }
    bool Open(const QUrl &url) override
    {
        // The link is recorded whatever the answer is, so a link the desktop declines still
        // appears in opened.
        opened << url.toString();
        return answer;
    }
    QStringList opened;
    bool answer = true; // false: the desktop cannot take the link
};

// googletest builds a new fixture for each test, so folder, host window and recorded links start
// fresh. m_opener is declared last and therefore destroyed first, while the host widget still
// exists.
class Hyperlinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its files.
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("Help/topics"));
        // The files are empty but must exist, since the rule resolves real paths. secret.txt lies
        // beside Help, not in it.
        for (const char *name : {"Help/index.htm", "Help/topics/lines.htm", "secret.txt"}) {
            QFile file(QDir(m_root.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        SetHelpFolder(Help());
        m_host.resize(300, 300);
    }
    // An empty folder brings back the program's own Help folder for whatever runs next.
    void TearDown() override { SetHelpFolder(QString()); }

    QString Help() const { return QDir(m_root.path()).filePath(QStringLiteral("Help")); }
    void Show()
    {
        m_host.show();
        // Child widgets count as visible only once their window is shown, and the list test checks
        // the overlay's visibility.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }

    QTemporaryDir m_root;
    QWidget m_host;
    RecordingOpener m_opener;
};

// Each row gives a link and the exact URL expected at the opener, with an empty one for a refusal.
TEST_F(Hyperlinks, OnlyWebMailAndHelpLinksOpen)
{
    const QString helpFile = QUrl::fromLocalFile(QDir(Help()).filePath(QStringLiteral("index.htm"))).toString();
    struct Row
    {
        const char *name;
        QString link;
        QString opened; // empty: refused
    };
    // "../secret.txt" names a file that does exist, so its refusal comes from the folder check and
    // not from a missing file; "none.htm" covers the missing one. The mixed case of "MailTo:"
    // shows that the scheme is matched, and handed on, in lower case.
    const Row rows[] = {
        {"http", "http://www.example.com/lines", "http://www.example.com/lines"},
        {"https with blanks around", "  https://example.com/a?b=1 ", "https://example.com/a?b=1"},
        {"mail", "MailTo:book@example.com", "mailto:book@example.com"},
        {"help page by name", "index.htm", helpFile},
        {"help page by path", QDir(Help()).filePath("topics/lines.htm"),
         QUrl::fromLocalFile(QDir(Help()).filePath("topics/lines.htm")).toString()},
        {"help page by file URL", helpFile, helpFile},
        {"file outside Help", QDir(m_root.path()).filePath("secret.txt"), ""},
        {"climbing out of Help", "../secret.txt", ""},
        {"missing help page", "none.htm", ""},
        {"a program", "/bin/sh", ""},
        {"other scheme", "ftp://example.com/file", ""},
        {"script", "javascript:alert(1)", ""},
        {"web link without a host", "http://", ""},
        {"mail without an address", "mailto:", ""},
        {"mail without an address but a subject", "mailto:?subject=Results", "mailto:?subject=Results"},
        {"blank", "   ", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the comparison below sees this row's link alone.
        m_opener.opened.clear();
        EXPECT_EQ(OpenLink(row.link), !row.opened.isEmpty());
        // Checks the record as well as the result: a refused link must not have reached the opener
        // at all.
        EXPECT_EQ(m_opener.opened, row.opened.isEmpty() ? QStringList() : QStringList{row.opened});
    }
}

// A link a clerk asked for says why it did not open: refused by the rule, or not taken by the desktop.
TEST_F(Hyperlinks, ALinkThatDoesNotOpenIsReported)
{
    // Collects the error boxes, so their number, title and text can be compared.
    Testing::PromptRecorder prompts;
    EXPECT_TRUE(OpenLinkOrReport(QStringLiteral("https://example.com/links")));
    EXPECT_TRUE(OpenLinkOrReport(QStringLiteral("mailto:book@example.com")));
    EXPECT_TRUE(prompts.empty());
    EXPECT_FALSE(OpenLinkOrReport(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(OpenLinkOrReport(QStringLiteral("/usr/bin/xterm")));
    EXPECT_EQ(m_opener.opened,
              (QStringList{QStringLiteral("https://example.com/links"), QStringLiteral("mailto:book@example.com")}));
    // From here the link passes the rule but the opener declines it, which leads to the second of
    // the two messages.
    m_opener.answer = false;
    EXPECT_FALSE(OpenLinkOrReport(QStringLiteral("http://example.com")));
    // Two refusals and one failed opening make three. The assertion is fatal because the lines
    // below read the first and last entries.
    ASSERT_EQ(prompts.prompts().size(), 3);
    EXPECT_EQ(prompts.prompts().first().text,
              QStringLiteral("The following error has occurred:\r\n\r\n"
                             "Only web pages, mail addresses and help pages can be opened: file:///etc/passwd"));
    // The title is built from the error's source, "Open URL", and its number, 5.
    EXPECT_EQ(prompts.last().title, QStringLiteral("Open URL (Error: 5)"));
    EXPECT_EQ(prompts.last().style, MsgBox::Critical);
    EXPECT_EQ(prompts.last().text,
              QStringLiteral("The following error has occurred:\r\n\r\nNo program of this computer could open http://example.com"));
}

TEST_F(Hyperlinks, ClickOpensOnlyWhenTheHostSaysSo)
{
    auto *link = new HyperlinkLabel(&m_host);
    link->SetCaption(QStringLiteral("Our web site"));
    link->SetHyperlink(QStringLiteral("https://example.com/"));
    // The handler captures this by reference, so setting it later changes the host's answer
    // without a new connection.
    bool answer = false;
    QStringList clicked;
    QObject::connect(link, &HyperlinkLabel::Click, [&](const QString &hyperlink, bool &open) {
        clicked << hyperlink;
        EXPECT_FALSE(open); // comes in False
        open = answer;
    });
    Show();

    QTest::mouseClick(link->label(), Qt::LeftButton);
    EXPECT_EQ(clicked, QStringList{"https://example.com/"});
    EXPECT_TRUE(m_opener.opened.isEmpty());

    answer = true;
    QTest::mouseClick(link->label(), Qt::LeftButton);
    EXPECT_EQ(m_opener.opened, QStringList{"https://example.com/"});

    // A stored link outside the rule never reaches the desktop, whatever the host says.
    link->SetHyperlink(QStringLiteral("file:///etc/passwd"));
    // The host still answers yes here: the third click is reported, yet the opener's record stays
    // at one link.
    QTest::mouseClick(link->label(), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 3);
    EXPECT_EQ(m_opener.opened.size(), 1);

    // Blank text opens the stored link and hands it back; an address opens itself.
    link->SetHyperlink(QStringLiteral("http://example.com/stored"));
    QString blank = QStringLiteral(" ");
    // A named QString picks the overload that takes a reference and can write the stored link
    // back; the literal further down can only bind to the const one.
    EXPECT_TRUE(link->OpenHyperlink(blank));
    EXPECT_EQ(blank, QStringLiteral("http://example.com/stored"));
    EXPECT_TRUE(link->OpenHyperlink(QStringLiteral("http://example.com/given")));
    // Skips the first entry, which came from the click above.
    EXPECT_EQ(m_opener.opened.mid(1), QStringList({"http://example.com/stored", "http://example.com/given"}));
}

TEST_F(Hyperlinks, LabelStatesFitAndToolTip)
{
    auto *link = new HyperlinkLabel(&m_host);
    // Three different colours, so ShownColor tells which state the link is in.
    link->SetLinkActiveColor(Qt::blue);
    link->SetLinkHotColor(Qt::red);
    link->SetLinkInactiveColor(Qt::black);
    link->SetCaption(QStringLiteral("Help"));
    // Kept to show that the width follows the caption with no layout involved.
    const int shortWidth = link->width();
    link->SetCaption(QStringLiteral("A much longer caption for the link"));
    EXPECT_GT(link->width(), shortWidth);
    EXPECT_EQ(link->width(), link->label()->width() + 2); // 25 twips at 15 a pixel, rounded
    // No hyperlink is stored yet, so there is nothing to show as a tooltip even though tooltips
    // are on.
    EXPECT_TRUE(link->label()->toolTip().isEmpty());
    link->SetHyperlink(QStringLiteral("https://example.com/"));
    EXPECT_EQ(link->label()->toolTip(), QStringLiteral("https://example.com/"));
    link->SetShowToolTip(false);
    EXPECT_TRUE(link->label()->toolTip().isEmpty());
    Show();

    int downs = 0;
    QObject::connect(link, &HyperlinkLabel::MouseDown, [&](short &button, short &, float &, float &) {
        EXPECT_EQ(button, 1);
        ++downs;
    });
    // The event is built by hand, so the test does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(link->label(), &enter);
    EXPECT_EQ(link->ShownColor(), QColor(Qt::blue));
    EXPECT_TRUE(link->label()->font().underline());
    QTest::mousePress(link->label(), Qt::LeftButton);
    EXPECT_EQ(link->ShownColor(), QColor(Qt::red));
    QTest::mouseRelease(link->label(), Qt::LeftButton);
    // Releasing the button goes back to the active colour, not the resting one, as the pointer is
    // still over the link.
    EXPECT_EQ(link->ShownColor(), QColor(Qt::blue));
    QEvent leave(QEvent::Leave);
    // Entering is sent to the inner label but leaving to the control itself, whose leaveEvent puts
    // the link back to rest.
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_EQ(link->ShownColor(), QColor(Qt::black));
    EXPECT_FALSE(link->label()->font().underline());
    EXPECT_EQ(downs, 1);
}

// A layout gives the link the room of its whole caption, also after the caption grows.
TEST_F(Hyperlinks, LayoutGivesTheCaptionItsRoom)
{
    auto *layout = new QHBoxLayout(&m_host);
    auto *link = new HyperlinkLabel(&m_host);
    link->SetCaption(QStringLiteral("Help"));
    layout->addWidget(link);
    // The stretch takes the spare width of the host, so the link can be held to exactly its size
    // hint.
    layout->addStretch();
    Show();
    link->SetCaption(QStringLiteral("Advanced Settings"));
    // Runs the layout at once instead of waiting for the event loop to handle the caption's
    // change.
    layout->activate();
    EXPECT_GE(link->width(), link->label()->sizeHint().width());
    EXPECT_EQ(link->width(), link->sizeHint().width());
}

// Each address stays with its item whatever is inserted or removed.
TEST_F(Hyperlinks, ListKeepsItemsAndLinksAligned)
{
    // Lives on the stack although it has a parent: it is destroyed before m_host and removes
    // itself from the parent's children, so it is not deleted twice.
    HyperlinkListBox box(&m_host);
    // Joins text and address by index through the public getters, so a shift in either store shows
    // up as a wrong pair.
    auto pairs = [&box] {
        QStringList all;
        for (qint16 i = 0; i < box.ListCount(); ++i)
            all << box.List(i) + u'=' + box.Hyperlink(i).toString();
        return all;
    };
    EXPECT_FALSE(box.Hyperlink(0).isValid()); // no store yet: empty, no failure
    box.AddItem(QStringLiteral("Bears"), QStringLiteral("http://b"));
    box.AddItem(QStringLiteral("Lions"), QStringLiteral("http://l"));
    box.AddItem(QStringLiteral("Rams"), QString());
    EXPECT_EQ(pairs(), QStringList({"Bears=http://b", "Lions=http://l", "Rams="}));
    // Inserting at 0 must move all three existing addresses down by one together with their texts.
    box.AddItem(QStringLiteral("Jets"), QStringLiteral("http://j"), 0);
    EXPECT_EQ(pairs(), QStringList({"Jets=http://j", "Bears=http://b", "Lions=http://l", "Rams="}));
    box.RemoveItem(2);
    EXPECT_EQ(pairs(), QStringList({"Jets=http://j", "Bears=http://b", "Rams="}));
    box.SetHyperlink(2, QStringLiteral("http://r"));
    EXPECT_EQ(pairs(), QStringList({"Jets=http://j", "Bears=http://b", "Rams=http://r"}));

    struct Bad
    {
        const char *name;
        std::function<void()> call;
        std::uint32_t number;
    };
    // The list holds three items here, so 3 is already no item for removal or a link, whereas an
    // insert fails only from 4 on.
    const Bad bad[] = {
        {"add beyond the end", [&] { box.AddItem("Colts", "http://c", 4); }, 5},
        {"remove beyond the end", [&] { box.RemoveItem(3); }, 5},
        {"remove below zero", [&] { box.RemoveItem(-1); }, 5},
        {"link of no item", [&] { box.SetHyperlink(3, "http://x"); }, 9},
    };
    for (const Bad &row : bad) {
        SCOPED_TRACE(row.name);
        try {
            row.call();
            // Not fatal, so the remaining rows are still tried when a call fails to throw.
            ADD_FAILURE() << "no error";
        } catch (const CorbaltError &error) {
            EXPECT_EQ(error.Number(), row.number);
            EXPECT_EQ(error.Source(), QStringLiteral("HyperlinkListbox"));
        }
        // Run after each bad call to show that the error came before any change to the texts or
        // addresses.
        EXPECT_EQ(pairs(), QStringList({"Jets=http://j", "Bears=http://b", "Rams=http://r"}));
    }

    // The remaining items move up after each removal, so index 0 empties the list in three calls.
    box.RemoveItem(0);
    box.RemoveItem(0);
    box.RemoveItem(0);
    EXPECT_EQ(box.ListCount(), 0);
    EXPECT_FALSE(box.Hyperlink(0).isValid());
}

TEST_F(Hyperlinks, ListItemLightsUpAndClicks)
{
    auto *box = new HyperlinkListBox(&m_host);
    // Tall enough to leave empty space under the two items, which the last mouse move needs.
    box->setGeometry(0, 0, 200, 200);
    // Without this a click would leave the list's current row alone, and the currentRow checks
    // below rely on it.
    box->SetHighlightAfterClick(true);
    box->AddItem(QStringLiteral("Bears"), QStringLiteral("http://example.com/bears"));
    box->AddItem(QStringLiteral("Lions"), QString());
    QStringList clicked;
    bool answer = true;
    QObject::connect(box, &HyperlinkListBox::Click, [&](const QString &hyperlink, bool &open) {
        clicked << hyperlink;
        open = answer;
    });
    Show();

    QListWidget *list = box->list();
    const QRect first = list->visualItemRect(list->item(0));
    // The move reaches the list's event filter through the viewport and lights the row; the click
    // then has to go to the overlay that now covers it.
    QTest::mouseMove(list->viewport(), first.center());
    ASSERT_TRUE(box->overlay()->isVisible());
    EXPECT_EQ(box->overlay()->Caption(), QStringLiteral("Bears"));
    QTest::mouseClick(box->overlay()->label(), Qt::LeftButton);
    EXPECT_EQ(clicked, QStringList{"http://example.com/bears"});
    EXPECT_EQ(m_opener.opened, QStringList{"http://example.com/bears"});
    EXPECT_EQ(box->Text(), QStringLiteral("Bears"));
    EXPECT_EQ(box->ListIndex(), 0);
    EXPECT_EQ(list->currentRow(), 0);

    // An item without an address clicks with empty text and opens nothing.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseMove(list->viewport(), second.center());
    EXPECT_EQ(box->overlay()->Caption(), QStringLiteral("Lions"));
    // The handler answers yes for this item too, so it is the empty address that keeps the record
    // at one link.
    QTest::mouseClick(box->overlay()->label(), Qt::LeftButton);
    EXPECT_EQ(clicked.last(), QString());
    EXPECT_EQ(m_opener.opened.size(), 1);
    EXPECT_EQ(box->ListIndex(), 1);

    // Below the items the overlay goes away; keys never walk the list.
    QTest::mouseMove(list->viewport(), QPoint(first.center().x(), list->viewport()->height() - 2));
    EXPECT_FALSE(box->overlay()->isVisible());
    // Row 1 is current after the last click, so an Up key that reached the list would move it to
    // row 0.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 1);
}

} // namespace
