/*
 * Tests the XPath subset and the loading rules of XmlDocument on small documents held in the code.
 * The path tests share one feed and compare whole result lists as text, while the refusal test
 * expects an exception for each path. The loading tests look at the tree itself: which blank text
 * goes, what a failed load leaves behind, and what happens at the depth limit and one level past
 * it.
 */
#include "platform/web/XmlDocument.h"

#include "common/CorbaltError.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace Corbalt;
using namespace Corbalt::Platform;

namespace {

// The literal opens directly with the XML declaration, which must be the very start of a document.
// The blanks around Reds test the trimming, and the Note mixes text with an element and has a
// prefix.
const char *const kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<MLB_Lines>
  <Games date="05/06/2009">
    <Game><Away>Cubs</Away><Home>Mets</Home></Game>
  </Games>
  <Games date="05/07/2009" week="5">
    <Game rot="901"><Away> Reds </Away><Home>Giants</Home><Odds><Total>8½</Total></Odds></Game>
    <Game rot="903"><Away>Twins</Away><Home>Royals</Home></Game>
  </Games>
  <x:Note xmlns:x="urn:note">two <b>parts</b></x:Note>
</MLB_Lines>)";

// Puts a result into one string, so that one comparison covers number, order, names and texts. Two
// nodes read "Away=Reds;Away=Twins", an empty list reads "".
QString describe(const QList<QDomNode> &nodes)
{
    QStringList parts;
    for (const QDomNode &node : nodes)
        parts.push_back(Xml::BaseName(node) + u'=' + Xml::Text(node));
    return parts.join(u';');
}

} // namespace

TEST(XPathSubset, SelectsThePathsTheReadersUse)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kFeed)));
    // The relative paths below start from this element, the second Games, which holds two Game
    // elements.
    const QDomNode games = doc.SelectSingleNode(QStringLiteral("/MLB_Lines/Games[@date='05/07/2009']"));
    ASSERT_FALSE(games.isNull());

    struct Case
    {
        QDomNode context;
        const char *path;
        const char *expected;
    };
    // For "*" a Game's text is " Reds ", "Giants" and "8½" joined and trimmed only at the ends,
    // hence "Reds Giants8½". The x:Note row starts from games to show that an absolute path
    // ignores its context.
    const Case cases[] = {
        {doc.Dom(), "/MLB_Lines/Games[@date='05/06/2009']/Game/Home", "Home=Mets"},
        {doc.Dom(), "/MLB_Lines/Games[@week=\"5\"]/Game/@rot", "rot=901;rot=903"},
        {doc.Dom(), "/MLB_Lines/Games[@date='01/01/2000']", ""},
        {doc.Dom(), "/Other/Games", ""},
        {games, "Game/Away", "Away=Reds;Away=Twins"},
        {games, "./Game/Home", "Home=Giants;Home=Royals"},
        {games, ".//Total", "Total=8\u00BD"},
        {games, "*", "Game=Reds Giants8\u00BD;Game=TwinsRoyals"},
        {games, "*/@rot", "rot=901;rot=903"},
        {games, "@date", "date=05/07/2009"},
        {games, "./@week", "week=5"},
        {games, "@missing", ""},
        {games, "/MLB_Lines/x:Note", "Note=two parts"},
        {doc.Dom(), "//Away", "Away=Cubs;Away=Reds;Away=Twins"},
        {doc.Dom(), "/MLB_Lines//Game[@rot='903']/Home", "Home=Royals"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(Xml::SelectNodes(c.context, QString::fromUtf8(c.path))), QString::fromUtf8(c.expected))
            << c.path;
}

TEST(XPathSubset, RefusesWhatItDoesNotKnow)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QString::fromUtf8(kFeed)));
    // Refused for a position, function calls, a trailing slash, a literal without quotes, two
    // conditions in one and a parent step.
    for (const char *path : {"/MLB_Lines/Games[1]", "count(//Game)", "/MLB_Lines/", "Games[@date=05]",
                             "Games[@date='x' and @week='5']", "//Game/..", "text()"}) {
        try {
            doc.SelectNodes(QString::fromUtf8(path));
            // Reached only when nothing was thrown.
            ADD_FAILURE() << path << " was accepted";
        } catch (const CorbaltError &e) {
            EXPECT_EQ(e.Number(), kXPathUnsupported) << path;
            EXPECT_EQ(e.Source(), QStringLiteral("XPath"));
        }
    }
}

TEST(XmlDocument, DropsBlankTextAndKeepsTheRestOfTheTree)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QByteArray("<a>\n  <b> x </b>\n  <c/>\n</a>")));
    const QDomElement root = doc.DocumentElement();
    EXPECT_EQ(root.childNodes().count(), 2); // b and c, no blank text between them
    EXPECT_EQ(root.firstChild().firstChild().nodeValue(), QStringLiteral(" x ")); // text with content stays whole
    EXPECT_TRUE(Xml::HasChildNodes(root.firstChild()));
    EXPECT_FALSE(Xml::HasChildNodes(root.lastChild()));
    EXPECT_EQ(doc.Xml(), QStringLiteral("<a><b> x </b><c/></a>"));
}

TEST(XmlDocument, TextThatIsNoXmlLeavesNoRoot)
{
    // Empty text, plain text, a missing end tag and two roots. A query on the empty document must
    // find nothing rather than throw.
    for (const char *text : {"", "Error: 35756 - refused", "<a><b></a>", "<a/><b/>"}) {
        XmlDocument doc;
        EXPECT_FALSE(doc.LoadXml(QString::fromUtf8(text))) << text;
        EXPECT_FALSE(doc.HasRoot()) << text;
        EXPECT_TRUE(doc.SelectSingleNode(QStringLiteral("/a")).isNull()) << text;
    }
}

namespace {

// Elements nested depth deep, with blank text between every level.
QByteArray nested(int depth)
{
    QByteArray text;
    // Ten bytes a level: five for the start tag with its line break and blank, five for the end
    // tag with its line break.
    text.reserve(depth * 10);
    for (int i = 0; i < depth; ++i)
        text += "<a>\n ";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</a>\n";
    return text;
}

} // namespace

TEST(XmlDocument, ADocumentOverTheLimitsIsRefusedLikeOneThatIsNoXml)
{
    struct Row
    {
        const char *name;
        QByteArray bytes;
        const char *error;
    };
    // The second row is the smallest depth that is refused; the test below loads one level less.
    // In the third row the blanks alone fill the limit and the tags push it over.
    const Row rows[] = {
        {"nested 100,000 deep", nested(100000), "nested deeper than 256 levels"},
        {"nested one level too deep", nested(kMaxXmlDepth + 1), "nested deeper than 256 levels"},
        {"larger than the limit", "<a>" + QByteArray(kMaxXmlSize, ' ') + "</a>", "larger than 32 MB"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each overload of LoadXml makes its own call of the limit check, so each row goes through
        // both.
        for (const bool asText : {false, true}) {
            XmlDocument doc;
            // A good load comes first, so that the HasRoot check proves that the refusal clears
            // it.
            ASSERT_TRUE(doc.LoadXml(QByteArray("<ok/>")));
            EXPECT_FALSE(asText ? doc.LoadXml(QString::fromLatin1(row.bytes)) : doc.LoadXml(row.bytes));
            EXPECT_FALSE(doc.HasRoot()) << "the document loaded before is gone too";
            EXPECT_TRUE(doc.ParseError().contains(QLatin1String(row.error))) << doc.ParseError().toStdString();
        }
    }
}

TEST(XmlDocument, TheDeepestDocumentAllowedLosesItsBlankTextAtEveryLevel)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(nested(kMaxXmlDepth)));
    int depth = 0;
    QDomNode node = doc.DocumentElement();
    // Stops at the first node that is no element, the innermost text, which is checked after the
    // loop.
    for (; node.isElement(); node = node.firstChild()) {
        ++depth;
        ASSERT_EQ(node.childNodes().count(), 1) << "at level " << depth;
    }
    EXPECT_EQ(depth, kMaxXmlDepth);
    // The line break and blank behind the innermost start tag share a text node with x, so they
    // are kept.
    EXPECT_EQ(node.nodeValue(), QStringLiteral("\n x"));
}
