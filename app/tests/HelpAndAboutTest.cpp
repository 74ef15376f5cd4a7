/*
 * Checks the help pages in the source tree, the way from a help id to a file or web address, and
 * the About box. The page tests read the HTML directly and compare it with the topic table, the
 * links and the picture folder. The others put a recorder in the place of the link opener, so that
 * addresses are noted instead of opened. The help folder, web site, link opener and clock are
 * settings shared by the whole process, so each test that changes one sets it back.
 */
#include "app/shell/HelpContext.h"
#include "app/shell/frmAbout.h"
#include "common/Clock.h"
#include "controls/hyperlink/HyperlinkLabel.h"
#include "controls/hyperlink/LinkOpener.h"
#include "testing/PromptRecorder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace Corbalt;
using Testing::PromptRecorder;

namespace {

// Installs itself as the link opener on construction and clears the opener on destruction, so
// links are recorded for as long as the object lives. Only one should exist at a time: the first
// to go would clear the opener for the other.
class RecordingOpener final : public Controls::LinkOpener
{
public:
    RecordingOpener() { Controls::SetLinkOpener(this); }
    ~RecordingOpener() override { Controls::SetLinkOpener(nullptr); }
    bool Open(const QUrl &url) override
    {
        opened << url;
        // Reports success, so that the caller goes on as if the link had opened.
        return true;
    }
    QList<QUrl> opened;
};

// Gives each test an empty help folder of its own and a known web site, so a local page exists
// only if the test has written it with page().
class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Controls::SetHelpFolder(m_help.path());
        Shell::SetHelpWebSite(QStringLiteral("https://www.example.com"));
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the help folder setting is dropped
        // before the temporary folder is deleted.
        Controls::SetHelpFolder(QString());
        Shell::SetHelpWebSite(QString());
    }
    // Returns void because ASSERT_TRUE can only be used in such a function. The content hardly
    // matters: the tests only need the file to be there.
    void page(const QString &file)
    {
        QFile f(QDir(m_help.path()).filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }

    QTemporaryDir m_help;
    RecordingOpener m_opener;
    PromptRecorder m_prompts;
};

} // namespace

// The pages the program ships: one per local topic, each a page of its own screen.
TEST(HelpPages, EveryLocalTopicHasItsPage)
{
    const QDir pages(QStringLiteral(CORBALT_HELP_SOURCE));
    QStringList expected;
    for (const Shell::HelpTopic &topic : Shell::HelpTopics()) {
        // Online topics are opened from the web site, so the folder owes no page for them.
        if (topic.online)
            continue;
        expected << topic.file;
        QFile f(pages.filePath(topic.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << topic.file.toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        // Asks for a heading with some text and no tags inside it: an empty h1 does not match.
        EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<h1>[^<]+</h1>")))) << topic.file.toStdString();
    }
    // Sorted without regard to case, as the folder is listed below, because the two lists are
    // compared place by place.
    expected.sort(Qt::CaseInsensitive);
    // Equality works in both directions: a topic without a page fails, and so does a page that no
    // topic names.
    EXPECT_EQ(pages.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name | QDir::IgnoreCase), expected);
    // The total has to be changed along with the topic table when a local topic is added or
    // removed.
    EXPECT_EQ(expected.size(), 29);
}

// A page's links reach a page (and the part of it they name); its pictures are ones the build
// copies beside the pages.
TEST(HelpPages, LinksAndPicturesReachWhatTheyName)
{
    const QDir pages(QStringLiteral(CORBALT_HELP_SOURCE));
    const QDir pictures(QStringLiteral(CORBALT_HELP_PICTURES));
    // Captures the page and, if given, the part after #: href="Manager.htm#vig" yields
    // "Manager.htm" and "vig". The colon is excluded so that web addresses do not match, and a
    // link within the same page, which starts with #, does not match either.
    const QRegularExpression link(QStringLiteral(R"re(href="([^"#:]+\.htm)(?:#([^"]+))?")re"));
    const QRegularExpression picture(QStringLiteral(R"re(<img src="([^"]+)")re"));
    // A page that can't be opened is returned as empty text, which the link check below takes for
    // a missing target.
    const auto read = [&pages](const QString &file) {
        QFile f(pages.filePath(file));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    int anchors = 0;
    int images = 0;
    for (const QString &file : pages.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        const QString html = read(file);
        for (const QRegularExpressionMatch &m : link.globalMatch(html)) {
            const QString target = read(m.captured(1));
            EXPECT_FALSE(target.isEmpty()) << file.toStdString() << " links to " << m.captured(1).toStdString();
            if (!m.captured(2).isEmpty()) {
                ++anchors;
                // A link to a part is good only if the target page has an element with that id,
                // such as id="vig".
                EXPECT_TRUE(target.contains(QStringLiteral("id=\"%1\"").arg(m.captured(2))))
                    << file.toStdString() << " links to " << m.captured(0).toStdString();
            }
        }
        for (const QRegularExpressionMatch &m : picture.globalMatch(html)) {
            ++images;
            EXPECT_TRUE(pictures.exists(m.captured(1))) << file.toStdString() << " shows " << m.captured(1).toStdString();
        }
    }
    // Guards the loops above: had the patterns stopped matching the pages' markup, no check would
    // run and the test would pass without testing anything.
    EXPECT_GT(anchors, 0);
    EXPECT_GT(images, 0);
}

// A new book takes no vig: the first thing the getting-started page says, with the way to the setting.
TEST(HelpPages, GettingStartedBeginsWithTheVig)
{
    QFile f(QDir(QStringLiteral(CORBALT_HELP_SOURCE)).filePath(QStringLiteral("GettingStarted.htm")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // Cuts out the first paragraph, from the first <p> to the first </p> after it, so that a
    // mention further down the page doesn't count.
    const QString first = html.mid(html.indexOf(QStringLiteral("<p>")));
    const QString paragraph = first.left(first.indexOf(QStringLiteral("</p>")));
    EXPECT_TRUE(paragraph.contains(QStringLiteral("even money"))) << paragraph.toStdString();
    EXPECT_TRUE(paragraph.contains(QStringLiteral("<b>Apply Vig</b>")));
    EXPECT_TRUE(paragraph.contains(QStringLiteral("href=\"Manager.htm#vig\"")));
}

// Ids 50 and 1850 lead to files in the help folder, 1860 to the web site, though a file of that
// name is in the folder too. The recorder keeps the addresses in the order of the calls.
TEST_F(HelpTest, LocalTopicsOpenWhenPresentAndOnlineOnesAlways)
{
    page(QStringLiteral("LinesOdds.htm"));
    page(QStringLiteral("Security.htm"));
    page(QStringLiteral("AdvancedSettings.htm")); // a local copy of an online topic is not what opens

    Shell::ShowHelp(50);
    Shell::ShowHelp(1850);
    Shell::ShowHelp(1860);
    ASSERT_EQ(m_opener.opened.size(), 3);
    EXPECT_EQ(m_opener.opened[0], QUrl::fromLocalFile(QDir(m_help.path()).filePath(QStringLiteral("LinesOdds.htm"))));
    EXPECT_EQ(m_opener.opened[1], QUrl::fromLocalFile(QDir(m_help.path()).filePath(QStringLiteral("Security.htm"))));
    // An online address is the site, then /XQBMHelp/, then the topic's file.
    EXPECT_EQ(m_opener.opened[2], QUrl(QStringLiteral("https://www.example.com/XQBMHelp/AdvancedSettings.htm")));
    EXPECT_TRUE(m_prompts.empty());
}

// No page is written here, so the help folder is empty and none of these ids can open anything.
// Each must give one message and leave the opener unused.
TEST_F(HelpTest, AMissingPageOrUnknownIdIsNotFound)
{
    for (const qint32 id : {60, 0, 9999, -1}) {
        SCOPED_TRACE(id);
        m_prompts.clear();
        Shell::ShowHelp(id);
        ASSERT_EQ(m_prompts.prompts().size(), 1);
        EXPECT_EQ(m_prompts.last().title, QStringLiteral("Help Topic Not Found"));
        EXPECT_EQ(m_prompts.last().text, QStringLiteral("Could not find help topic."));
    }
    EXPECT_TRUE(m_opener.opened.isEmpty());
    EXPECT_EQ(Shell::HelpTopicFile(1640), QStringLiteral("DBMaint.htm"));
    // These calls only put an address together: /h need not exist, and with an empty web site just
    // the path is left.
    EXPECT_EQ(Shell::HelpTopicLocation(1860, QStringLiteral("/h"), QString()), QStringLiteral("/XQBMHelp/AdvancedSettings.htm"));
    EXPECT_EQ(Shell::HelpTopicLocation(1850, QStringLiteral("/h"), QString()), QStringLiteral("/h/Security.htm"));
}

TEST(AboutBox, ShowsTheProductVersionDataSourceAndLinks)
{
    RecordingOpener opener;
    Clock::SetFixed(QDateTime(QDate(2031, 5, 6), QTime(9, 0)));
    Shell::AboutInfo info;
    info.productName = QStringLiteral("Corbalt");
    info.description = QStringLiteral("Sports book 1.0");
    info.version = QStringLiteral("1.0.0");
    info.dataSource = QStringLiteral("dbserver:5432");
    info.companyName = QStringLiteral("QZV Systems");
    info.webSite = QStringLiteral("https://www.example.com");
    info.emailGeneral = QStringLiteral("info@example.com");
    // No such file exists: the box must still open, with an empty picture.
    info.pictureFile = QStringLiteral("/nonexistent/Corbalt_About.bmp");
    Shell::frmAbout about(info);
    about.show();

    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Corbalt"));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Corbalt"));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 1.0.0"));
    // The data source is added to the description after a blank line.
    EXPECT_EQ(about.findChild<QTextEdit *>(QStringLiteral("txtDescription"))->toPlainText(),
              QStringLiteral("Sports book 1.0\n\nData Source: dbserver:5432"));
    auto *copyright = about.findChild<QLabel *>(QStringLiteral("lblCompanyInfo"));
    EXPECT_EQ(copyright->text(), QStringLiteral("Copyright © 2003-2031 "));
    EXPECT_TRUE(about.findChild<QLabel *>(QStringLiteral("imgImage"))->pixmap().isNull());
    auto *company = about.findChild<Controls::HyperlinkLabel *>(QStringLiteral("hlInternet"));
    auto *mail = about.findChild<Controls::HyperlinkLabel *>(QStringLiteral("hlEmail"));
    EXPECT_EQ(company->Caption(), QStringLiteral("QZV Systems"));
    // The company link continues the copyright line right where its text ends.
    EXPECT_EQ(company->geometry().left(), copyright->geometry().right() + 1);
    EXPECT_GE(company->width(), company->label()->sizeHint().width()) << "the whole company name shows";

    // The clicks go to the label inside each link control. The mail address must reach the opener
    // with mailto: in front.
    QTest::mouseClick(company->label(), Qt::LeftButton);
    QTest::mouseClick(mail->label(), Qt::LeftButton);
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.com")),
                                          QUrl(QStringLiteral("mailto:info@example.com"))}));
    Clock::SetFixed(QDateTime());
}
