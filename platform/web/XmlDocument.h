#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomNode>
#include <QList>
#include <QString>
#include <QXmlStreamWriter>

#include <cstdint>
#include <functional>
#include <type_traits>

namespace Corbalt::Platform {

// A query outside the supported subset is refused with this number (the XML parser's own).
inline constexpr std::uint32_t kXPathUnsupported = 0x80004005u;

// The largest document loaded, in bytes (characters for text), and the deepest nesting of
// elements: far beyond any feed or wager file, and small enough that no hostile file can
// exhaust the memory or the stack of the program.
inline constexpr qsizetype kMaxXmlSize = 32 * 1024 * 1024;
inline constexpr int kMaxXmlDepth = 256;

// An XML document as the feed readers use it. Loading never fetches anything: a DTD, external
// entities and schema references in a document are not followed. A document over the limits
// above is refused like one that is not well-formed. Text nodes of blanks only are dropped, so
// child node lists hold the elements as the readers count them.
class XmlDocument
{
public:
    // False, and a document without root, for text that is not well-formed XML.
    bool LoadXml(const QByteArray &bytes);
    bool LoadXml(const QString &text);

    bool HasRoot() const { return !m_document.documentElement().isNull(); }
    QDomElement DocumentElement() const { return m_document.documentElement(); }
    // The document as one line of XML text.
    QString Xml() const;
    QString ParseError() const { return m_error; }
    const QDomDocument &Dom() const { return m_document; }

    QDomNode SelectSingleNode(const QString &path) const;
    QList<QDomNode> SelectNodes(const QString &path) const;

private:
    bool failLoad(const QString &why);
    bool finishLoad(bool parsed, const QString &message, int line, int column);

    QDomDocument m_document;
    QString m_error;
};

namespace Xml {

// The XPath subset of the readers, from a context node:
//   /Root/child       absolute from the document; steps of element names, '*' or '.'
//   child/grandchild  relative child steps
//   .//name, a//b     any depth below (document order)
//   @attr, ./@attr    attributes
//   name[@attr='v']   an element whose attribute equals the literal (also "v")
// Anything else is refused (CorbaltError kXPathUnsupported, source "XPath").
QList<QDomNode> SelectNodes(const QDomNode &context, const QString &path);
// The first node of SelectNodes; a null node when there is none.
QDomNode SelectSingleNode(const QDomNode &context, const QString &path);

// The node's text as the readers read it: an attribute's value, or every text below an element
// joined in document order, with outer blanks removed.
QString Text(const QDomNode &node);
// The attribute's text. An element without it throws Missing: made from "<tag> without <name>"
// when Missing takes a text, else default-made (each reader names its own fault).
template<typename Missing>
QString RequiredAttribute(const QDomElement &element, const QString &name)
{
    if (!element.hasAttribute(name)) {
        if constexpr (std::is_constructible_v<Missing, QString>)
            throw Missing(element.tagName() + QStringLiteral(" without ") + name);
        else
            throw Missing();
    }
    return element.attribute(name);
}
// The node's name without its namespace prefix.
QString BaseName(const QDomNode &node);
// Whether the node has element or text children.
bool HasChildNodes(const QDomNode &node);

// Copies a document token for token into merged, with what writeChildren writes behind the
// root's last child: a file that collects entries grows without being rebuilt. Returns the root's
// name; empty when the text holds no element (merged is then of no use).
QString AppendToRoot(const QByteArray &document, QByteArray &merged,
                     const std::function<void(QXmlStreamWriter &)> &writeChildren);

} // namespace Xml

} // namespace Corbalt::Platform
