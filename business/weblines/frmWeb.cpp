// Not a window: the downloads' headless fetcher (see frmWeb.h).
#include "business/weblines/frmWeb.h"

#include "common/CorbaltError.h"

namespace Corbalt {

namespace {

const QString kDownloadingSource = QStringLiteral("Downloading");
const QString kDefaultCaption = QStringLiteral("Downloading");
const QString kFewMoments = QStringLiteral("This may take a few moments");

// The service answers with its lines ahead of an envelope; what follows that declaration is not
// the document.
const QString kEnvelopeStart =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=");

QString escaped(const QString &text)
{
    return text.toHtmlEscaped(); // & < > " as entities: safe in text and in attributes
}

} // namespace

frmWeb::frmWeb(QObject *parent)
    : QObject(parent), m_transfer(std::make_unique<Platform::WebTransfer>()),
      m_serviceNamespace(DefaultServiceNamespace())
{
    m_text.caption = kDefaultCaption;
    connect(m_transfer.get(), &Platform::WebTransfer::Tick, this, &frmWeb::Timer_Timer);
}

frmWeb::~frmWeb() = default;

frmWeb &frmWeb::Default()
{
    // Kept to the end of the process: the network and timer objects must not outlive the
    // application object in a static destructor.
    static auto *instance = new frmWeb();
    return *instance;
}

QString frmWeb::DefaultServiceNamespace()
{
    return QStringLiteral("http://tempuri.org");
}

void frmWeb::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_progress = 0;
}

void frmWeb::Unload()
{
    if (m_shown) {
        WebProgress().HideTransfer();
        m_shown = false;
    }
    m_loaded = false;
    m_silent = false;
}

void frmWeb::CancelRequest()
{
    if (!m_transfer->StillExecuting())
        return;
    m_cancelled = true;
    m_transfer->Cancel();
}

void frmWeb::Timer_Timer()
{
    if (m_silent)
        return;
    m_progress = (m_progress + 1) % kProgressMaximum;
    if (m_shown)
        WebProgress().SetTransferProgress(m_progress, kProgressMaximum);
}

void frmWeb::startFetch(bool pageFetch)
{
    Load();
    // Each fetch reports on itself only: flags from an earlier fetch never carry over.
    m_timedOut = false;
    m_cancelled = false;
    if (m_silent)
        return;
    WebProgressView::WindowText text = m_text;
    if (!pageFetch)
        text.record = kFewMoments;
    m_shown = true;
    WebProgress().ShowTransfer(text, pageFetch, [this] { CancelRequest(); });
}

void frmWeb::endFetch()
{
    if (m_shown) {
        WebProgress().HideTransfer();
        m_shown = false;
    }
}

void frmWeb::noteOutcome(const Platform::TransferResult &result)
{
    if (result.outcome == Platform::TransferResult::Outcome::TimedOut)
        m_timedOut = true;
    else if (result.outcome == Platform::TransferResult::Outcome::Cancelled)
        m_cancelled = true;
}

bool frmWeb::loadInto(std::shared_ptr<Platform::XmlDocument> &oDoc, const QString &text)
{
    oDoc = std::make_shared<Platform::XmlDocument>();
    if (!oDoc->LoadXml(text))
        oDoc.reset();
    return oDoc != nullptr;
}

bool frmWeb::GetXML(std::shared_ptr<Platform::XmlDocument> &oDoc)
{
    startFetch(false);
    const Platform::TransferResult result = m_transfer->Get(m_url);
    noteOutcome(result);
    endFetch();
    oDoc = std::make_shared<Platform::XmlDocument>();
    // The parser reads the document's own encoding declaration.
    if (!result.Completed() || !oDoc->LoadXml(result.body))
        oDoc.reset();
    return oDoc != nullptr;
}

QString frmWeb::LinesServiceEnvelope(const QString &serviceNamespace, const QString &SportType,
                                     const QString &SportSubType, const QString &GameType)
{
    QString envelope = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soap:Body><Load_Latest_Lines xmlns=\"~Namespace\">"
        "<SportType>~Parm1</SportType><SportSubType>~Parm2</SportSubType><GameType>~Parm3</GameType>"
        "</Load_Latest_Lines></soap:Body></soap:Envelope>");
    // Values are escaped, so a value can never change the request's markup.
    envelope.replace(QStringLiteral("~Namespace"), escaped(serviceNamespace));
    envelope.replace(QStringLiteral("~Parm1"), escaped(SportType));
    envelope.replace(QStringLiteral("~Parm2"), escaped(SportSubType));
    envelope.replace(QStringLiteral("~Parm3"), escaped(GameType));
    return envelope;
}

bool frmWeb::Get_WS_XML(std::shared_ptr<Platform::XmlDocument> &oDoc, const QString &SportType,
                        const QString &SportSubType, const QString &GameType)
{
    startFetch(false);
    QString action;
    QString envelope;
    if (m_webService == 0) {
        action = m_serviceNamespace + QStringLiteral("/Load_Latest_Lines");
        envelope = LinesServiceEnvelope(m_serviceNamespace, SportType, SportSubType, GameType);
    }
    const QString text = PostSoapRequest(m_url, action, envelope);
    endFetch();
    return loadInto(oDoc, text);
}

QString frmWeb::PostSoapRequest(const QString &sURL, const QString &sAction, const QString &sEnvelope)
{
    // The envelope must be XML; it goes out as written, one line with its declaration.
    Platform::XmlDocument request;
    if (!request.LoadXml(sEnvelope))
        return QStringLiteral("Error: %1 - %2").arg(Platform::kXPathUnsupported).arg(request.ParseError());
    const Platform::TransferResult result = m_transfer->Post(
        sURL, sEnvelope.toUtf8(),
        {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", sAction.toUtf8()}});
    noteOutcome(result);
    if (result.outcome == Platform::TransferResult::Outcome::TimedOut
        || result.outcome == Platform::TransferResult::Outcome::Cancelled
        || result.outcome == Platform::TransferResult::Outcome::Failed)
        return QStringLiteral("Error: %1 - %2").arg(result.errorNumber).arg(result.errorText);

    // A fault (status 500) is read like any answer: it is no lines document.
    QString answer = result.Text();
    const qsizetype envelopeAt = answer.indexOf(kEnvelopeStart);
    if (envelopeAt >= 0)
        answer.truncate(envelopeAt);
    return answer;
}

void frmWeb::GetSource()
{
    m_source.clear();
    startFetch(true);
    const Platform::TransferResult result = m_transfer->Get(m_url);
    noteOutcome(result);
    // A page fetch ends by unloading the window, so callers set Silent again for every site.
    Unload();

    using Outcome = Platform::TransferResult::Outcome;
    switch (result.outcome) {
    case Outcome::Completed:
        m_source = result.Text();
        return;
    case Outcome::HttpError: // an error page is no content: the site is read as empty
    case Outcome::TimedOut:
    case Outcome::Cancelled:
        return;
    case Outcome::Failed:
        break;
    }
    switch (result.errorNumber) {
    case kCouldNotComplete:
        throw CorbaltError(kCouldNotComplete, kDownloadingSource,
                           QStringLiteral("Unable to complete the request. Verify your internet connection."));
    case kStillExecuting:
        throw CorbaltError(kStillExecuting, kDownloadingSource,
                           QStringLiteral("Still executing last request. Verify your internet connection, "
                                          "then close & restart this application."));
    default:
        throw CorbaltError(result.errorNumber, kDownloadingSource, result.errorText);
    }
}

} // namespace Corbalt
