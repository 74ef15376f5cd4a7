/*
 * Runs an HTTP request to its end before returning, by sending it through QNetworkAccessManager
 * and waiting in a local event loop. Get and Post both go through run, which checks the address,
 * waits, and sorts the ending into one outcome. Events are still handled during the wait: Tick
 * fires at intervals, and a slot may call Cancel. m_reply marks a request as running, and
 * m_cancelRequested tells run why the reply was aborted.
 */
#include "platform/web/WebTransfer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace Corbalt::Platform {

namespace {

constexpr int kMaximumRedirects = 10;

TransferResult failure(std::uint32_t number, const QString &text)
{
    TransferResult result;
    result.outcome = TransferResult::Outcome::Failed;
    result.errorNumber = number;
    result.errorText = text;
    return result;
}

} // namespace

WebTransfer::WebTransfer(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // Each redirect is checked by hand below, so a site can never send a fetch to a file or
    // another scheme.
    m_manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

WebTransfer::~WebTransfer()
{
    if (m_reply)
        m_reply->abort();
}

bool WebTransfer::IsFetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

TransferResult WebTransfer::Get(const QString &url)
{
    return run(url, "GET", QByteArray(), {});
}

TransferResult WebTransfer::Post(const QString &url, const QByteArray &body, const QList<Header> &headers)
{
    return run(url, "POST", body, headers);
}

void WebTransfer::Cancel()
{
    if (!m_reply)
        return;
    // Set before the abort, which makes the reply finish and run's loop quit; run reads the flag
    // to tell this from other aborts.
    m_cancelRequested = true;
    m_reply->abort();
}

TransferResult WebTransfer::run(const QString &url, const QByteArray &verb, const QByteArray &body,
                                const QList<Header> &headers)
{
    // The event loop below lets other code run, so a handler can get here while a request is under
    // way; it is turned away, since m_reply holds one request only.
    if (m_reply)
        return failure(TransferError::kStillExecuting, QStringLiteral("Still executing last request"));
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!IsFetchable(address))
        return failure(TransferError::kBadUrl,
                       QStringLiteral("Only http and https addresses can be downloaded: \"%1\"").arg(url));

    QNetworkRequest request(address);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    m_cancelRequested = false;
    bool timedOut = false;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QTimer tick;

    QNetworkReply *reply = m_manager->sendCustomRequest(request, verb, body);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (IsFetchable(target))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&timeout, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    connect(&tick, &QTimer::timeout, this, &WebTransfer::Tick);
    // Started once and not restarted by arriving data, so it limits the whole transfer, redirects
    // included.
    timeout.start(m_timeoutMs);
    tick.start(m_tickMs);
    // A reply that has finished already would not emit finished again, and the loop would wait
    // with nothing to end it.
    if (!reply->isFinished())
        loop.exec();
    timeout.stop();
    tick.stop();
    m_reply = nullptr;

    TransferResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->rawHeader("Content-Type");
    const QNetworkReply::NetworkError error = reply->error();
    // The order matters: the timeout, Cancel and a refused redirect all end in abort() and look
    // alike as network errors, so the two flags are tested before the error code.
    if (timedOut) {
        result.outcome = TransferResult::Outcome::TimedOut;
        result.errorNumber = TransferError::kTimedOut;
        result.errorText = QStringLiteral("Request timed out");
    } else if (m_cancelRequested) {
        result.outcome = TransferResult::Outcome::Cancelled;
    } else if (result.httpStatus >= 400) {
        // A status of 400 or more comes with a network error too, so it is caught before the error
        // tests to keep the status and the site's error page in the result.
        result.outcome = TransferResult::Outcome::HttpError;
        result.body = reply->readAll();
    } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::ProtocolUnknownError) {
        // A redirect refused above, or one to a scheme the network layer does not know.
        result = failure(TransferError::kBadUrl,
                         QStringLiteral("The site sent the request on to an address that is not http or https"));
    } else if (error != QNetworkReply::NoError) {
        result = failure(TransferError::kCouldNotComplete, reply->errorString());
    } else {
        result.outcome = TransferResult::Outcome::Completed;
        result.body = reply->readAll();
    }
    m_cancelRequested = false;
    // The reply is freed later, from an event loop; what the caller needs is already copied into
    // result.
    reply->deleteLater();
    return result;
}

} // namespace Corbalt::Platform
