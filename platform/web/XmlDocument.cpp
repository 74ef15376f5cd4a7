/*
 * Loads XML into a Qt DOM tree under limits of size and depth, and answers a small XPath subset
 * over it. A load first scans the input with a stream reader, builds the tree only when the scan
 * finds no excess, and then strips the blank text; a refused or failed load leaves an empty
 * document and a message. A query is parsed into steps before a node is visited, and each step
 * turns the current list of nodes into the next one. The streaming append works on tokens and
 * builds no tree.
 */
#include "platform/web/XmlDocument.h"

#include "common/CorbaltError.h"

#include <QDomNamedNodeMap>
#include <QXmlStreamReader>

#include <utility>

namespace Corbalt::Platform {

namespace {

// The node after this one and its subtree in document order, never leaving root's subtree.
QDomNode following(QDomNode node, const QDomNode &root)
{
    // Climbs until a node has a next sibling. In <a><b>x</b><c/></a> the text x has none, so the
    // walk climbs to b and returns c. Reaching root ends it, so a sibling of root itself is never
    // returned.
    while (node != root) {
        const QDomNode sibling = node.nextSibling();
        if (!sibling.isNull())
            return sibling;
        node = node.parentNode();
    }
    return QDomNode();
}

// A walk without recursion: a document's depth must not decide the depth of the stack.
void dropBlankText(const QDomNode &root)
{
    QDomNode node = root.firstChild();
    while (!node.isNull()) {
        // A CDATA section has a node type of its own, so a blank one stays in the tree.
        if (node.nodeType() == QDomNode::TextNode && node.nodeValue().trimmed().isEmpty()) {
            // The successor is found before the removal, because a removed node has no parent or
            // sibling left to go on from.
            const QDomNode next = following(node, root);
            node.parentNode().removeChild(node);
            node = next;
        } else if (node.hasChildNodes()) {
            node = node.firstChild();
        } else {
            node = following(node, root);
        }
    }
}

// Why a document is refused before a tree is built for it; empty when it may be parsed. Text
// that is not well-formed is left to the parser, which says where.
template <typename Input>
QString refusal(const Input &input)
{
    // The size is tested first because it costs nothing, while the depth scan reads the input
    // through. A document of exactly kMaxXmlSize passes.
    if (input.size() > kMaxXmlSize)
        return QStringLiteral("The document is larger than %1 MB.").arg(kMaxXmlSize / (1024 * 1024));
    QXmlStreamReader scan(input);
    int depth = 0;
    while (!scan.atEnd()) {
        const QXmlStreamReader::TokenType token = scan.readNext();
        // The root counts as depth 1, so 256 nested elements pass and the 257th start tag is
        // refused. An empty element counts up and down again, since the reader reports an end for
        // it too.
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxXmlDepth)
            return QStringLiteral("The document is nested deeper than %1 levels (line %2).")
                .arg(kMaxXmlDepth)
                .arg(scan.lineNumber());
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return QString();
}

// The one exit for a query outside the subset. It throws, so the code after a failed check may
// rely on the check having passed.
[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw CorbaltError(kXPathUnsupported, QStringLiteral("XPath"),
                       QStringLiteral("Unsupported query \"%1\": %2").arg(path, why));
}

// One step of a parsed path: the text between two slashes, and how it is reached.
struct Step
{
    bool descendant = false; // reached through "//"
    bool attribute = false;
    // A plain "."; the step keeps the current nodes as they are.
    bool self = false;
    QString name; // "*" for any
    // Held without the "@" and, for the value, without its quotes; both count only when
    // hasPredicate is set.
    QString predicateAttribute;
    QString predicateValue;
    bool hasPredicate = false;
};

// Reads the path from left to right. "/R/G[@d='1']//@x" sets absolute and gives three steps: R,
// then G with the condition d equal to 1, then the attribute x with descendant set. An empty path
// gives no steps, and neither does "/".
QList<Step> parse(const QString &path, bool &absolute)
{
    QList<Step> steps;
    qsizetype at = 0;
    const qsizetype size = path.size();
    absolute = path.startsWith(u'/');
    bool descendant = false;
    // A leading "//" also begins with "/", so absolute is set as well and the first step searches
    // the whole document.
    if (path.startsWith(u"//")) {
        descendant = true;
        at = 2;
    } else if (absolute) {
        at = 1;
    }
    while (at < size) {
        Step step;
        step.descendant = descendant;
        if (path[at] == u'@') {
            step.attribute = true;
            ++at;
        }
        const qsizetype nameStart = at;
        while (at < size && path[at] != u'/' && path[at] != u'[')
            ++at;
        // Outer blanks are dropped, so "a / b" reads like "a/b".
        step.name = path.mid(nameStart, at - nameStart).trimmed();
        if (step.name.isEmpty())
            refuse(path, QStringLiteral("a step without a name"));
        if (step.name == u"." && !step.attribute) {
            // Only the exact "." gets here. The next branch refuses "..", so no step climbs to a
            // parent.
            step.self = true;
        } else if (step.name.startsWith(u'.') || step.name.startsWith(u'-')) {
            refuse(path, QStringLiteral("the step \"%1\"").arg(step.name));
        } else if (step.name != u"*") {
            // The colon is let through for prefixed names, which are compared as written. A
            // function such as "text()" fails here on its parenthesis.
            for (const QChar c : step.name) {
                if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.' || c == u':'))
                    refuse(path, QStringLiteral("the name \"%1\"").arg(step.name));
            }
        }
        if (at < size && path[at] == u'[') {
            // [@attr='literal'] only
            const qsizetype close = path.indexOf(u']', at);
            // Only an element step takes a condition. The first "]" ends it, so a literal cannot
            // contain one.
            if (close < 0 || step.attribute || step.self)
                refuse(path, QStringLiteral("a condition"));
            const QString inside = path.mid(at + 1, close - at - 1).trimmed();
            const qsizetype equals = inside.indexOf(u'=');
            if (!inside.startsWith(u'@') || equals < 0)
                refuse(path, QStringLiteral("the condition [%1]").arg(inside));
            const QString literal = inside.mid(equals + 1).trimmed();
            // The same quote must stand at both ends and nowhere between. In [@date='x' and
            // @week='5'] everything behind the first "=" is taken as the literal, and its inner
            // quotes get it refused.
            if (literal.size() < 2 || literal.front() != literal.back()
                || (literal.front() != u'\'' && literal.front() != u'"')
                || literal.mid(1, literal.size() - 2).contains(literal.front()))
                refuse(path, QStringLiteral("the condition [%1]").arg(inside));
            step.hasPredicate = true;
            // For "@date='x'" the "=" is at index 5, so four characters from index 1 give "date".
            step.predicateAttribute = inside.mid(1, equals - 1).trimmed();
            step.predicateValue = literal.mid(1, literal.size() - 2);
            at = close + 1;
        }
        steps.push_back(step);
        if (at >= size)
            break;
        // A second condition on the same step, as in a[@x='1'][@y='2'], is refused here.
        if (path[at] != u'/')
            refuse(path, QStringLiteral("text after a condition"));
        // The slashes behind a step decide how the next one is reached, so the flag is carried
        // into the next turn of the loop.
        if (at + 1 < size && path[at + 1] == u'/') {
            descendant = true;
            at += 2;
        } else {
            descendant = false;
            at += 1;
        }
        if (at >= size)
            refuse(path, QStringLiteral("a path ending in \"/\""));
    }
    return steps;
}

// Compares the full name with its prefix: x:Note is matched by "x:Note" or "*", not by "Note".
bool matches(const QDomNode &node, const Step &step)
{
    if (!node.isElement())
        return false;
    if (step.name != u"*" && node.nodeName() != step.name)
        return false;
    if (step.hasPredicate) {
        // The attribute node tells a missing attribute from an empty one: [@a=''] needs the
        // attribute to be there.
        const QDomAttr attribute = node.toElement().attributeNode(step.predicateAttribute);
        return !attribute.isNull() && attribute.value() == step.predicateValue;
    }
    return true;
}

void appendAttributes(const QDomNode &node, const Step &step, QList<QDomNode> &out)
{
    if (!node.isElement())
        return;
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (step.name == u"*" || attribute.nodeName() == step.name)
            out.push_back(attribute);
    }
}

// Adds a child before the nodes below it, which gives document order. It recurses once per level
// of nesting, which the depth limit on loading keeps bounded.
void appendDescendants(const QDomNode &node, const Step &step, QList<QDomNode> &out)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (step.attribute)
            appendAttributes(child, step, out);
        else if (matches(child, step))
            out.push_back(child);
        appendDescendants(child, step, out);
    }
}

} // namespace

// Replaces the tree as well, so that a document loaded earlier cannot be taken for the one that
// failed. The false is there for callers to return directly.
bool XmlDocument::failLoad(const QString &why)
{
    m_document = QDomDocument();
    m_error = why;
    return false;
}

// The common end of both overloads: a parse error becomes the message with its position, and a
// good tree loses its blank text before a caller sees it.
bool XmlDocument::finishLoad(bool parsed, const QString &message, int line, int column)
{
    if (!parsed)
        return failLoad(QStringLiteral("%1 (line %2, column %3)").arg(message).arg(line).arg(column));
    m_error.clear();
    dropBlankText(m_document);
    return HasRoot();
}

// The bytes reach the parser undecoded, so the document's own encoding declaration counts.
bool XmlDocument::LoadXml(const QByteArray &bytes)
{
    if (const QString why = refusal(bytes); !why.isEmpty())
        return failLoad(why);
    QString message;
    int line = 0;
    int column = 0;
    m_document = QDomDocument();
    const bool parsed = m_document.setContent(bytes, &message, &line, &column);
    return finishLoad(parsed, message, line, column);
}

bool XmlDocument::LoadXml(const QString &text)
{
    if (const QString why = refusal(text); !why.isEmpty())
        return failLoad(why);
    QString message;
    int line = 0;
    int column = 0;
    m_document = QDomDocument();
    const bool parsed = m_document.setContent(text, &message, &line, &column);
    return finishLoad(parsed, message, line, column);
}

QString XmlDocument::Xml() const
{
    // An indent of -1 makes Qt add no white space at all.
    return m_document.toString(-1);
}

QDomNode XmlDocument::SelectSingleNode(const QString &path) const
{
    return Xml::SelectSingleNode(m_document, path);
}

QList<QDomNode> XmlDocument::SelectNodes(const QString &path) const
{
    return Xml::SelectNodes(m_document, path);
}

namespace Xml {

// Runs the steps over a list that starts with one node. An absolute path starts at the document
// node, above the root element, whichever node is the context; that is why its first step names
// the root. A path without steps returns the starting node.
QList<QDomNode> SelectNodes(const QDomNode &context, const QString &path)
{
    bool absolute = false;
    const QList<Step> steps = parse(path.trimmed(), absolute);
    QList<QDomNode> current;
    if (absolute)
        current.push_back(context.isDocument() ? context : QDomNode(context.ownerDocument()));
    else
        current.push_back(context);

    for (const Step &step : steps) {
        QList<QDomNode> next;
        for (const QDomNode &node : std::as_const(current)) {
            if (step.self) {
                if (step.descendant)
                    refuse(path, QStringLiteral("\"//.\""));
                next.push_back(node);
            } else if (step.descendant) {
                appendDescendants(node, step, next);
            } else if (step.attribute) {
                appendAttributes(node, step, next);
            } else {
                for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
                    if (matches(child, step))
                        next.push_back(child);
                }
            }
        }
        // Overlapping subtrees reached through "//" from several nodes give a node more than once.
        if (step.descendant && current.size() > 1) {
            QList<QDomNode> unique;
            for (const QDomNode &node : std::as_const(next)) {
                // For <a><a><b/></a></a> the path "//a//b" finds b from both a elements. Nodes
                // compare by identity, and the first find keeps its place.
                if (!unique.contains(node))
                    unique.push_back(node);
            }
            next = unique;
        }
        current = next;
    }
    return current;
}

QDomNode SelectSingleNode(const QDomNode &context, const QString &path)
{
    // Runs the whole query, so it refuses the same paths as SelectNodes and costs as much.
    const QList<QDomNode> nodes = SelectNodes(context, path);
    return nodes.isEmpty() ? QDomNode() : nodes.front();
}

namespace {
// Comments and processing instructions add nothing. Blanks inside the pieces are kept, so <a>x
// <b>y</b></a> gives "x y"; Text() trims only the joined result.
void appendText(const QDomNode &node, QString &out)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection())
            out += child.nodeValue();
        else if (child.isElement() || child.isEntityReference())
            appendText(child, out);
    }
}
} // namespace

QString Text(const QDomNode &node)
{
    // A query that found nothing can be passed straight in and reads as empty text.
    if (node.isNull())
        return QString();
    if (node.isAttr() || node.isText() || node.isCDATASection())
        return node.nodeValue().trimmed();
    QString text;
    appendText(node, text);
    return text.trimmed();
}

QString BaseName(const QDomNode &node)
{
    const QString name = node.nodeName();
    const qsizetype colon = name.indexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

bool HasChildNodes(const QDomNode &node)
{
    return !node.isNull() && node.hasChildNodes();
}

// Counts the depth to find the root's end tag: for <r><e/></r> it goes 1, 2, 1, 0. At 0
// writeChildren runs before that tag is copied, so its output lands inside the root. It shares the
// writer with the copy and must close each element it opens.
QString AppendToRoot(const QByteArray &document, QByteArray &merged,
                     const std::function<void(QXmlStreamWriter &)> &writeChildren)
{
    QXmlStreamWriter out(&merged);
    QXmlStreamReader in(document);
    QString root;
    int depth = 0;
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        // The XML declaration is not copied. Invalid stands for a read error and has nothing to
        // write; atEnd() then ends the loop.
        if (token == QXmlStreamReader::StartDocument || token == QXmlStreamReader::EndDocument
            || token == QXmlStreamReader::Invalid)
            continue;
        if (token == QXmlStreamReader::StartElement) {
            if (root.isEmpty())
                root = in.name().toString();
            ++depth;
        } else if (token == QXmlStreamReader::EndElement && --depth == 0) {
            writeChildren(out);
        }
        out.writeCurrentToken(in);
    }
    return root;
}

} // namespace Xml

} // namespace Corbalt::Platform
