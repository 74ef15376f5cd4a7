#pragma once

#include "platform/web/TextDecoding.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace Corbalt::Platform {

// The transfer errors, with the numbers the downloads test for.
namespace TransferError {
inline constexpr std::uint32_t kBadUrl = 35752;           // not an http or https address
inline constexpr std::uint32_t kCouldNotComplete = 35756; // no connection, refused, reset, DNS
inline constexpr std::uint32_t kTimedOut = 35761;
inline constexpr std::uint32_t kStillExecuting = 35764;   // a second request while one runs
} // namespace TransferError

struct TransferResult
{
    enum class Outcome {
        Completed, // a 2xx answer; body holds it
        HttpError, // the server answered with a status of 400 or more; body holds its page
        TimedOut,
        Cancelled,
        Failed, // errorNumber and errorText tell why
    };

    Outcome outcome = Outcome::Failed;
    std::uint32_t errorNumber = 0;
    QString errorText;
    int httpStatus = 0;
    QByteArray contentType;
    QByteArray body;

    bool Completed() const { return outcome == Outcome::Completed; }
    // The body as text by the page decoding rule.
    QString Text() const { return DecodePage(body, contentType); }
};

// One request at a time, synchronous from the caller's view: the call runs a local event loop
// until the answer is in, the time-out passes or Cancel is called (from a handler that runs
// inside that loop, such as a window's close button). Only http and https addresses are fetched;
// redirects are followed only to http or https addresses.
class WebTransfer final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60000;
    static constexpr int kDefaultTickMs = 25;

    explicit WebTransfer(QObject *parent = nullptr);
    ~WebTransfer() override;

    int Timeout() const { return m_timeoutMs; }
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    void SetTickInterval(int milliseconds) { m_tickMs = milliseconds; }

    static bool IsFetchable(const QUrl &url);

    TransferResult Get(const QString &url);
    using Header = std::pair<QByteArray, QByteArray>;
    TransferResult Post(const QString &url, const QByteArray &body, const QList<Header> &headers);

    bool StillExecuting() const { return m_reply != nullptr; }
    // Aborts the running request; its call returns Cancelled. Nothing when none runs.
    void Cancel();

Q_SIGNALS:
    // Every tick interval while a request waits, so that a caller can move a progress bar.
    void Tick();

private:
    TransferResult run(const QString &url, const QByteArray &verb, const QByteArray &body,
                       const QList<Header> &headers);

    QNetworkAccessManager *m_manager; // owned as a child
    QNetworkReply *m_reply = nullptr; // the running request, owned by the manager until it ends
    bool m_cancelRequested = false;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_tickMs = kDefaultTickMs;
};

} // namespace Corbalt::Platform
