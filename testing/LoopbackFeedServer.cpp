/*
 * Answers HTTP requests on the loopback address from a folder of files. A socket's bytes collect
 * in m_pending until headers and body are complete. onReadyRead then records the request and hands
 * it to answer(), which chooses by path and method, and reply() writes the response and closes the
 * connection. Start() must come before Url() or Port(), because the system chooses the port when
 * listening begins.
 */
#include "testing/LoopbackFeedServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace Corbalt::Testing {

namespace {

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Endings are matched with case: "/a.xml" gives text/xml, but "/a.XML" gives text/plain.
QByteArray contentTypeFor(const QString &path)
{
    if (path.endsWith(u".xml"))
        return "text/xml";
    if (path.endsWith(u".html") || path.endsWith(u".htm"))
        return "text/html";
    return "text/plain";
}

const QByteArray kFault =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Client</faultcode><faultstring>Unknown SOAPAction</faultstring>"
    "</soap:Fault></soap:Body></soap:Envelope>";

} // namespace

LoopbackFeedServer::LoopbackFeedServer(QString fixtureFolder, QObject *parent)
    : QObject(parent), m_folder(std::move(fixtureFolder)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            // A request cut off half-way is dropped together with its socket.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

LoopbackFeedServer::~LoopbackFeedServer() = default;

bool LoopbackFeedServer::Start()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 LoopbackFeedServer::Port() const
{
    return m_server->serverPort();
}

QString LoopbackFeedServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

QString LoopbackFeedServer::ClosedPortUrl(const QString &path)
{
    // A port the system just handed out and that is closed again: nothing listens there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

void LoopbackFeedServer::AddSoapAnswer(const QString &path, const QByteArray &action, const QString &fixtureFile)
{
    // A path has one action: a second call for the same path replaces the first.
    m_soap.insert(path, {action, fixtureFile});
}

void LoopbackFeedServer::SetContentType(const QString &path, const QByteArray &contentType)
{
    m_contentTypes.insert(path, contentType);
}

void LoopbackFeedServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // The headers are not complete yet, so what has come stays in m_pending for the next
    // readyRead.
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = QString::fromUtf8(first.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Without this header the request counts as having no body. With the headers ending at byte 50
    // and a length of 10, the request is complete at 64 bytes, 4 of them the line ends that close
    // the headers.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return; // the rest of the body is still on its way
    request.body = buffer.mid(headerEnd + 4, length);
    // `buffer` refers into m_pending and is invalid after this line, so the body has to be copied
    // out first.
    m_pending.remove(socket);
    // Recorded before it is answered, so that requests left hanging or refused are listed too.
    m_requests.push_back(request);
    answer(socket, request);
}

void LoopbackFeedServer::answer(QTcpSocket *socket, const Request &request)
{
    const QUrl url(request.path);
    const QString path = url.path();
    if (path.startsWith(u"/slow"))
        return; // held open until the client gives up
    if (path == u"/redirect") {
        // "/redirect?to=/a.xml" sends the client to /a.xml on this server's own port; a whole
        // address goes out as it was given.
        QString target = QUrlQuery(url).queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
        if (target.startsWith(u'/'))
            target = Url(target);
        reply(socket, 302, "text/plain", "moved", "Location: " + target.toUtf8() + "\r\n");
        return;
    }
    if (request.method == "POST" && m_soap.contains(path)) {
        const SoapAnswer &soap = m_soap[path];
        // Compared byte for byte: if the client sends its action in quotation marks, the
        // registered action must have them too.
        if (request.headers.value("soapaction") != soap.action) {
            reply(socket, 500, "text/xml; charset=utf-8", kFault);
            return;
        }
        QFile file(QDir(m_folder).filePath(soap.file));
        if (file.open(QIODevice::ReadOnly))
            reply(socket, 200, "text/xml; charset=utf-8", file.readAll());
        else
            reply(socket, 404, "text/plain", "no such fixture");
        return;
    }
    // Files by path, never above the fixture folder.
    const QString relative = path.mid(1);
    QFile file(QDir(m_folder).filePath(relative));
    // The conditions run left to right, so a path refused by name is never opened. "/" leaves
    // `relative` empty and gets the 404, as does a POST to a path with no SOAP answer.
    if (request.method != "GET" || relative.isEmpty() || relative.contains(QStringLiteral(".."))
        || !file.open(QIODevice::ReadOnly)) {
        reply(socket, 404, "text/html", "<html><body>Not found</body></html>");
        return;
    }
    reply(socket, 200, m_contentTypes.value(path, contentTypeFor(path)), file.readAll());
}

// `extraHeaders` goes in unchanged, so it must consist of whole lines ending in CR LF, as the
// redirect's Location does. An empty content type leaves that header out.
void LoopbackFeedServer::reply(QTcpSocket *socket, int status, const QByteArray &contentType,
                               const QByteArray &body, const QByteArray &extraHeaders)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    if (!contentType.isEmpty())
        response += "Content-Type: " + contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += extraHeaders;
    response += "Connection: close\r\n\r\n";
    response += body;
    socket->write(response);
    // Qt sends the bytes still waiting to be written before it closes the socket, so the response
    // is not cut short.
    socket->disconnectFromHost();
}

} // namespace Corbalt::Testing
