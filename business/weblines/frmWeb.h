// Not a window: the downloads' headless fetcher; what a transfer window would show goes to WebProgressView.
#pragma once

#include "business/weblines/WebProgress.h"
#include "platform/web/WebTransfer.h"
#include "platform/web/XmlDocument.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Corbalt {

// The downloads' transfer, under the name the downloads call it by: it fetches one site,
// an XML document (GetXML), the answer of the lines service (Get_WS_XML) or a page as text
// (GetSource). What it shows goes to the progress view; it never blocks on a window. Every fetch
// is synchronous for its caller.
class frmWeb final : public QObject
{
    Q_OBJECT
public:
    // Error numbers and texts of a page fetch that fails (source "Downloading").
    static constexpr std::uint32_t kCouldNotComplete = Platform::TransferError::kCouldNotComplete;
    static constexpr std::uint32_t kTimedOut = Platform::TransferError::kTimedOut;
    static constexpr std::uint32_t kStillExecuting = Platform::TransferError::kStillExecuting;
    static constexpr int kProgressMaximum = 50;

    explicit frmWeb(QObject *parent = nullptr);
    ~frmWeb() override;

    // The library's one transfer, shared by every download class.
    static frmWeb &Default();

    const QString &URL() const { return m_url; }
    void SetURL(const QString &url) { m_url = url; }
    const QString &Source() const { return m_source; }
    bool TimedOut() const { return m_timedOut; }
    bool Cancelled() const { return m_cancelled; }
    bool Silent() const { return m_silent; }
    void SetSilent(bool silent) { m_silent = silent; }
    qint32 WebService() const { return m_webService; }
    void SetWebService(qint32 service) { m_webService = service; }

    // The namespace of the lines service, in its SOAPAction header and its method element.
    const QString &ServiceNamespace() const { return m_serviceNamespace; }
    void SetServiceNamespace(const QString &ns) { m_serviceNamespace = ns; }
    static QString DefaultServiceNamespace();

    // How long a fetch may take before it ends as timed out.
    int Timeout() const { return m_transfer->Timeout(); }
    void SetTimeout(int milliseconds) { m_transfer->SetTimeout(milliseconds); }

    // The window's caption and labels, which callers set when it is not silent.
    void SetCaption(const QString &caption) { m_text.caption = caption; }
    void SetHeaderText(const QString &text) { m_text.header = text; }
    void SetRecordText(const QString &text) { m_text.record = text; }
    const WebProgressView::WindowText &Text() const { return m_text; }

    bool GetXML(std::shared_ptr<Platform::XmlDocument> &oDoc);
    bool Get_WS_XML(std::shared_ptr<Platform::XmlDocument> &oDoc, const QString &SportType,
                    const QString &SportSubType, const QString &GameType);
    // The page at URL into Source. A time-out sets TimedOut and a closed window Cancelled, both
    // without error; other failures raise CorbaltError with source "Downloading".
    void GetSource();

    void Load();
    void Unload(); // Silent goes back to False
    bool IsLoaded() const { return m_loaded; }
    bool StillExecuting() const { return m_transfer->StillExecuting(); }
    // Cancels a running fetch, as closing the window does.
    void CancelRequest();

    // One step of the progress bar: 0 to 49, then 0 again.
    void Timer_Timer();
    int ProgressValue() const { return m_progress; }

    // The SOAP body of the lines service with the three values in place, XML-escaped.
    static QString LinesServiceEnvelope(const QString &serviceNamespace, const QString &SportType,
                                        const QString &SportSubType, const QString &GameType);

private:
    QString PostSoapRequest(const QString &sURL, const QString &sAction, const QString &sEnvelope);
    void startFetch(bool pageFetch);
    void endFetch();
    bool loadInto(std::shared_ptr<Platform::XmlDocument> &oDoc, const QString &text);
    void noteOutcome(const Platform::TransferResult &result);

    std::unique_ptr<Platform::WebTransfer> m_transfer;
    QString m_url;
    QString m_source;
    bool m_timedOut = false;
    bool m_cancelled = false;
    bool m_silent = false;
    qint32 m_webService = 0;
    QString m_serviceNamespace;
    WebProgressView::WindowText m_text;
    bool m_loaded = false;
    bool m_shown = false;
    int m_progress = 0;
};

} // namespace Corbalt
