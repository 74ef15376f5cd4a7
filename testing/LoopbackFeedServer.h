#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace Corbalt::Testing {

// A small HTTP server on 127.0.0.1 and a free port, in the test's own thread (a fetch waits in an
// event loop, which serves it). It serves the files of a fixture folder by path, answers SOAP
// posts from fixture files after checking their SOAPAction header, and offers:
//   /slow...          never answers (the client's time-out ends it)
//   /redirect?to=X    302 to X (a path on this server or a whole address)
//   ClosedPortUrl()   an address on a port where nothing listens
// Every request is recorded. Nothing here reaches past the loopback address.
class LoopbackFeedServer final : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QString path; // with its query
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit LoopbackFeedServer(QString fixtureFolder, QObject *parent = nullptr);
    ~LoopbackFeedServer() override;

    bool Start();
    quint16 Port() const;
    QString Url(const QString &path) const;
    static QString ClosedPortUrl(const QString &path = QStringLiteral("/"));

    // A POST to path with header SOAPAction equal to action is answered with the fixture file;
    // another action gets a SOAP fault (status 500).
    void AddSoapAnswer(const QString &path, const QByteArray &action, const QString &fixtureFile);
    // The Content-Type sent with a served file, instead of the one its extension gives.
    void SetContentType(const QString &path, const QByteArray &contentType);

    const QList<Request> &Requests() const { return m_requests; }

private:
    struct SoapAnswer
    {
        QByteArray action;
        QString file;
    };
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    static void reply(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body,
                      const QByteArray &extraHeaders = QByteArray());

    QString m_folder;
    QTcpServer *m_server; // owned as a child
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<Request> m_requests;
    QHash<QString, SoapAnswer> m_soap;
    QHash<QString, QByteArray> m_contentTypes;
};

} // namespace Corbalt::Testing
