/*
 * Tests the download window against a local feed server, so page, XML and lines-service fetches
 * run over HTTP. The fixture starts the server and makes the window silent; a test then sets an
 * address, fetches, and checks the window's flags, the requests the server received and the calls
 * the recorder noted. Page fetches leave their text in the window, while the XML calls hand back a
 * document and a success flag.
 */
#include "business/weblines/frmWeb.h"

#include "common/CorbaltError.h"
#include "platform/web/XmlDocument.h"
#include "testing/LoopbackFeedServer.h"
#include "testing/WebProgressRecorder.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using Corbalt::Platform::XmlDocument;
using Corbalt::Testing::LoopbackFeedServer;
using Corbalt::Testing::WebProgressRecorder;

namespace {
// This must stay shorter than the server's delay on the /slow/ paths, or the timeout tests would
// receive their page.
constexpr int kShortTimeoutMs = 300;
const QByteArray kNamespace = "http://lines.test/ws";
} // namespace

class frmWebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // server.
        ASSERT_TRUE(server.Start());
        web.SetServiceNamespace(QString::fromLatin1(kNamespace));
        web.SetSilent(true);
    }

    // Returns what the fetch left in the window, which is empty after a missing page, a timeout or
    // a cancel. Errors thrown by GetSource pass through to the test.
    QString fetchPage(const QString &path)
    {
        web.SetURL(server.Url(path));
        web.GetSource();
        return web.Source();
    }

    // Members are destroyed in reverse order, so the window goes first, while the recorder and the
    // server still exist.
    LoopbackFeedServer server{QStringLiteral(CORBALT_FEEDS_DIR)};
    WebProgressRecorder view;
    frmWeb web;
};

TEST_F(frmWebTest, PageTextIsWindows1252UnlessItDeclaresUtf8)
{
    EXPECT_TRUE(fetchPage(QStringLiteral("/lines1252.html")).contains(QStringLiteral("-3\u00BD (-110)")));
    const QString utf8 = fetchPage(QStringLiteral("/linesutf8.html"));
    EXPECT_TRUE(utf8.contains(QStringLiteral("-3\u00BD (-110) \u2013 Caf\u00E9"))) << utf8.toStdString();
    // The header's charset decides over what the page says.
    server.SetContentType(QStringLiteral("/linesutf8.html"), "text/html; charset=windows-1252");
    // In UTF-8 the half sign is the two bytes C2 BD. Read as Windows-1252 they become two
    // characters, so finding both shows that the header won.
    EXPECT_TRUE(fetchPage(QStringLiteral("/linesutf8.html")).contains(QStringLiteral("-3\u00C2\u00BD")));
    EXPECT_FALSE(web.TimedOut());
    EXPECT_FALSE(web.Cancelled());
}

TEST_F(frmWebTest, SilentPageFetchShowsNothingAndResetsSilent)
{
    fetchPage(QStringLiteral("/lines1252.html"));
    EXPECT_TRUE(view.Calls().isEmpty()) << view.Calls().join(u'\n').toStdString();
    // The fetch ends by unloading the window: callers set Silent again for every site.
    EXPECT_FALSE(web.Silent());
}

TEST_F(frmWebTest, AMissingPageLeavesSourceEmptyWithoutError)
{
    // Source is filled first, so that the empty text below shows the failed fetch clearing the
    // earlier page.
    web.SetURL(server.Url(QStringLiteral("/lines1252.html")));
    web.GetSource();
    ASSERT_FALSE(web.Source().isEmpty());
    EXPECT_EQ(fetchPage(QStringLiteral("/gone.html")), QString());
}

TEST_F(frmWebTest, TimeOutSetsTimedOutAndReturnsNormally)
{
    web.SetTimeout(kShortTimeoutMs);
    EXPECT_NO_THROW(fetchPage(QStringLiteral("/slow/lines.html")));
    EXPECT_TRUE(web.TimedOut());
    EXPECT_FALSE(web.Cancelled());
    EXPECT_TRUE(web.Source().isEmpty());
    // The next fetch reports on itself only.
    fetchPage(QStringLiteral("/lines1252.html"));
    EXPECT_FALSE(web.TimedOut());
}

TEST_F(frmWebTest, RefusedConnectionRaisesCouldNotComplete)
{
    web.SetURL(LoopbackFeedServer::ClosedPortUrl(QStringLiteral("/lines.html")));
    // FAIL returns from the test when nothing is thrown, so the checks after the catch run only
    // once the error has been seen.
    try {
        web.GetSource();
        FAIL() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), frmWeb::kCouldNotComplete);
        EXPECT_EQ(e.Source(), QStringLiteral("Downloading"));
        EXPECT_EQ(e.Description(), QStringLiteral("Unable to complete the request. Verify your internet connection."));
    }
    EXPECT_TRUE(web.Source().isEmpty());
    EXPECT_FALSE(web.TimedOut());
}

TEST_F(frmWebTest, AnAddressThatIsNotHttpIsRefusedUnfetched)
{
    web.SetURL(QStringLiteral("file:///etc/hostname"));
    try {
        web.GetSource();
        FAIL() << "no error";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Platform::TransferError::kBadUrl);
        EXPECT_EQ(e.Source(), QStringLiteral("Downloading"));
    }
    std::shared_ptr<XmlDocument> doc;
    // Another test loads lines.xml over HTTP, so the refusal here comes from the scheme and not
    // from the document. GetXML reports it by returning false, where GetSource throws.
    web.SetURL(QStringLiteral("file://") + QStringLiteral(CORBALT_FEEDS_DIR) + QStringLiteral("/lines.xml"));
    EXPECT_FALSE(web.GetXML(doc));
    EXPECT_EQ(doc, nullptr);
}

TEST_F(frmWebTest, ClosingTheWindowCancelsThePageFetch)
{
    web.SetSilent(false);
    web.SetCaption(QStringLiteral("MLB Lines"));
    web.SetHeaderText(QStringLiteral("Downloading lines"));
    web.SetRecordText(QStringLiteral("SLOW SITE"));
    // The close is arranged beforehand because GetSource returns only when the fetch is over.
    view.CloseTransferAfter(2);
    fetchPage(QStringLiteral("/slow/page.html"));
    EXPECT_TRUE(web.Cancelled());
    EXPECT_FALSE(web.TimedOut());
    EXPECT_TRUE(web.Source().isEmpty());
    EXPECT_EQ(view.Calls(), (QStringList{QStringLiteral("ShowTransfer|MLB Lines|Downloading lines|SLOW SITE|bar"),
                                         QStringLiteral("UserClose"), QStringLiteral("HideTransfer")}));
    EXPECT_FALSE(web.StillExecuting());

    // Cleared when the next fetch starts.
    fetchPage(QStringLiteral("/lines1252.html"));
    EXPECT_FALSE(web.Cancelled());
    EXPECT_FALSE(web.Source().isEmpty());
}

TEST_F(frmWebTest, ProgressBarCountsToFortyNineAndStartsAgain)
{
    web.SetSilent(false);
    web.Load();
    QList<int> values;
    // The list holds only values read after a tick, so index 48 is tick 49 with value 49, index 49
    // is the wrap to 0 and index 50 is 1.
    for (int i = 0; i < 51; ++i) {
        web.Timer_Timer();
        values.push_back(web.ProgressValue());
    }
    EXPECT_EQ(values[48], 49);
    EXPECT_EQ(values[49], 0);
    EXPECT_EQ(values[50], 1);
}

TEST_F(frmWebTest, GetXMLLoadsTheDocumentOrReleasesIt)
{
    std::shared_ptr<XmlDocument> doc;
    web.SetURL(server.Url(QStringLiteral("/lines.xml")));
    ASSERT_TRUE(web.GetXML(doc));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Platform::Xml::Text(doc->SelectSingleNode(
                  QStringLiteral("/MLB_Lines/Games[@date='05/07/2009']/Game/Total"))),
              QStringLiteral("8\u00BD"));

    // On the first pass doc still holds the lines loaded above, so the null check shows that a
    // failed load releases the caller's old document.
    for (const char *path : {"/noroot.xml", "/missing.xml", "/lines1252.html"}) {
        web.SetURL(server.Url(QString::fromLatin1(path)));
        EXPECT_FALSE(web.GetXML(doc)) << path;
        EXPECT_EQ(doc, nullptr) << path;
    }
}

TEST_F(frmWebTest, GetXMLShowsTheWindowWithoutBarWhenNotSilent)
{
    web.SetSilent(false);
    std::shared_ptr<XmlDocument> doc;
    web.SetURL(server.Url(QStringLiteral("/lines.xml")));
    ASSERT_TRUE(web.GetXML(doc));
    // The test sets no texts, so the caption and the record line recorded here are the window's
    // own defaults.
    EXPECT_EQ(view.Calls(),
              (QStringList{QStringLiteral("ShowTransfer|Downloading||This may take a few moments|no bar"),
                           QStringLiteral("HideTransfer")}));
}

TEST_F(frmWebTest, AnXmlTimeOutSetsTimedOut)
{
    web.SetTimeout(kShortTimeoutMs);
    std::shared_ptr<XmlDocument> doc;
    web.SetURL(server.Url(QStringLiteral("/slow/lines.xml")));
    // A timeout does not throw here: false tells that there is no document, and the flag tells
    // why.
    EXPECT_FALSE(web.GetXML(doc));
    EXPECT_TRUE(web.TimedOut());
}

TEST_F(frmWebTest, ExternalEntitiesAndDtdsAreNotFetched)
{
    std::shared_ptr<XmlDocument> doc;
    web.SetURL(server.Url(QStringLiteral("/external.xml")));
    // The result is ignored because either outcome is acceptable. What counts is that the server
    // sees no second request, which fetching an external entity or DTD would cause.
    web.GetXML(doc);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].path, QStringLiteral("/external.xml"));
    if (doc) {
        EXPECT_FALSE(doc->Xml().contains(QStringLiteral("TOPSECRET")));
    }
}

TEST_F(frmWebTest, LinesServicePostsTheSoapCallAndReadsTheLinesAheadOfTheEnvelope)
{
    // The answer is registered under the namespace plus the method name, and the request's
    // SOAPAction header must match that text to receive it.
    server.AddSoapAnswer(QStringLiteral("/ws"), kNamespace + "/Load_Latest_Lines", QStringLiteral("wslines.txt"));
    std::shared_ptr<XmlDocument> doc;
    web.SetURL(server.Url(QStringLiteral("/ws")));
    ASSERT_TRUE(web.Get_WS_XML(doc, QStringLiteral("Baseball"), QStringLiteral("MLB & <Minor>"), QStringLiteral("Game")));

    const QList<QDomNode> lines = doc->SelectNodes(QStringLiteral("/lines/line"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(Platform::Xml::Text(Platform::Xml::SelectSingleNode(lines[0], QStringLiteral("@Team2"))),
              QStringLiteral("San Francisco Giants"));

    ASSERT_EQ(server.Requests().size(), 1);
    const LoopbackFeedServer::Request &request = server.Requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("soapaction"), kNamespace + "/Load_Latest_Lines");
    EXPECT_EQ(request.headers.value("content-type"), "text/xml; charset=utf-8");
    // The values are escaped: the sub-type cannot change the request's markup.
    XmlDocument sent;
    ASSERT_TRUE(sent.LoadXml(request.body));
    EXPECT_EQ(Platform::Xml::Text(sent.SelectSingleNode(
                  QStringLiteral("/soap:Envelope/soap:Body/Load_Latest_Lines/SportSubType"))),
              QStringLiteral("MLB & <Minor>"));
    EXPECT_EQ(sent.SelectSingleNode(QStringLiteral("/soap:Envelope/soap:Body/Load_Latest_Lines"))
                  .toElement()
                  .attribute(QStringLiteral("xmlns")),
              QString::fromLatin1(kNamespace));
    // The raw bytes are checked as well, since a CDATA section would parse to the same value. This
    // also fixes the order of the two elements.
    EXPECT_TRUE(request.body.contains("<SportType>Baseball</SportType><SportSubType>MLB &amp; &lt;Minor"));
    EXPECT_TRUE(request.body.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
    EXPECT_FALSE(request.body.contains('\n')); // one line, no blanks between the elements
}

TEST_F(frmWebTest, LinesServiceAnswersWithoutLinesGiveNoDocument)
{
    server.AddSoapAnswer(QStringLiteral("/ws"), kNamespace + "/Load_Latest_Lines", QStringLiteral("wsenvelope.txt"));
    std::shared_ptr<XmlDocument> doc;
    web.SetURL(server.Url(QStringLiteral("/ws")));
    // An answer that begins with the envelope leaves nothing ahead of it.
    EXPECT_FALSE(web.Get_WS_XML(doc, QStringLiteral("Baseball"), QStringLiteral("MLB"), QStringLiteral("Game")));
    EXPECT_EQ(doc, nullptr);

    // Another namespace is another action: the service answers with a fault.
    web.SetServiceNamespace(QStringLiteral("http://other.test/ws"));
    EXPECT_FALSE(web.Get_WS_XML(doc, QStringLiteral("Baseball"), QStringLiteral("MLB"), QStringLiteral("Game")));
    EXPECT_EQ(server.Requests().last().headers.value("soapaction"), "http://other.test/ws/Load_Latest_Lines");

    // No service, no answer.
    web.SetURL(LoopbackFeedServer::ClosedPortUrl(QStringLiteral("/ws")));
    // Unlike GetSource, this call turns a refused connection into false instead of an error, and
    // it does not count as a timeout.
    EXPECT_FALSE(web.Get_WS_XML(doc, QStringLiteral("Baseball"), QStringLiteral("MLB"), QStringLiteral("Game")));
    EXPECT_FALSE(web.TimedOut());
}
