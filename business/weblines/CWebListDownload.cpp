/*
 * Runs a list download for one sport over the sites stored for it and hands the fetched XML to a
 * reader supplied by the caller. RunListDownload checks the preconditions, then walkSites fetches
 * site by site through the shared web and status windows. Problems reach the caller in two ways:
 * collected errors with the DownloadErrors signal and a false result, or a thrown CorbaltError.
 * The sport name set by ReadSport is needed both for the check before the download and for finding
 * the sport's element in a document.
 */
#include "business/weblines/CWebListDownload.h"

#include "business/datacore/WriteGuard.h"
#include "business/weblines/WebDownloadShared.h"
#include "business/weblines/frmStatus.h"
#include "business/weblines/frmWeb.h"
#include "common/CCommon.h"
#include "common/CorbaltError.h"

#include <QRegularExpression>

#include <exception>

namespace Corbalt {

using WebDownload::TextOf;
using WebDownload::UnloadWindows;

const QString CWebListDownload::kSportMissing = QStringLiteral("Sport ID is missing");
const QString CWebListDownload::kSportNotFound = QStringLiteral("Sport not found in the database");
// Compared with the upper-cased site name in walkSites, so it must stay in upper case.
const QString CWebListDownload::kMakerSite = QStringLiteral("QZV SYSTEMS XML");

namespace {

} // namespace

CWebListDownload::CWebListDownload(QObject *parent) : CWebFrame(parent) {}

// Needs http or https in any letter case and at least one host character after the slashes. What
// follows the host is not checked.
bool CWebListDownload::IsWebAddress(const QString &address)
{
    static const QRegularExpression web(QStringLiteral("^https?://[^/\\s?#]+"),
                                        QRegularExpression::CaseInsensitiveOption);
    return web.match(address).hasMatch();
}

// A null name becomes an empty one, which RunListDownload reports as kSportNotFound.
void CWebListDownload::ReadSport(const Platform::Recordset &sport)
{
    const QVariant name = sport.Value(QStringLiteral("Sport"));
    m_sportName = name.isNull() ? QString() : name.toString().trimmed();
    // The pre-season reads the list of the season's sport.
    if (SportTypeOf(m_sportName) == SportType::NFL)
        m_sportName = QStringLiteral("NFL Football");
}

QDomElement CWebListDownload::SportElement(const Platform::XmlDocument &document, const QString &root) const
{
    const QDomElement top = document.DocumentElement();
    if (top.isNull() || top.tagName() != root)
        return {};
    QString name = m_sportName;
    // XML element names cannot hold blanks, so "NFL Football" is looked up as "NFL-Football". A
    // wrong root or a missing child gives a null element.
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return top.firstChildElement(name);
}

bool CWebListDownload::RunListDownload(qint32 lSportID, DownloadType siteKind, const ListTexts &texts,
                                       const std::function<void(const Platform::XmlDocument &)> &read)
{
    ClearErrors();
    ClearLog();
    try {
        QString refusal;
        Platform::Recordset sites;
        if (!CCommon().ActiveInternetConnection()) {
            refusal = kNotConnected;
        } else if (lSportID == 0) {
            refusal = kSportMissing;
        } else {
            // Has to come before the test of m_sportName, which is about the sport just set.
            SetSportID(lSportID);
            if (m_sportName.isEmpty()) {
                refusal = kSportNotFound;
            } else {
                sites = QuerySites(GetDownloadID(siteKind), std::nullopt);
                if (sites.RecordCount() == 0)
                    refusal = texts.noSites;
            }
        }
        if (!refusal.isEmpty()) {
            AddError(refusal);
            Q_EMIT DownloadErrors();
            return false;
        }
        // After a cancel walkSites returns false, so no completion is signalled. The error it left
        // then leads to DownloadErrors and false below.
        if (walkSites(sites, texts, read))
            EmitComplete();
    } catch (const CorbaltError &e) {
        frmWeb::Default().CancelRequest();
        UnloadWindows();
        // The write guard's refusal is told as it is.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw e.withSource(texts.source);
        // Other failures go out under the one number kGetFailed, with the description kept.
        throw CorbaltError(kGetFailed, texts.source, e.Description());
    } catch (const std::exception &e) {
        frmWeb::Default().CancelRequest();
        UnloadWindows();
        throw CorbaltError(kGetFailed, texts.source, QString::fromUtf8(e.what()));
    }
    UnloadWindows();
    if (Errors().isEmpty())
        return true;
    Q_EMIT DownloadErrors();
    return false;
}

bool CWebListDownload::walkSites(Platform::Recordset &sites, const ListTexts &texts,
                                 const std::function<void(const Platform::XmlDocument &)> &read)
{
    frmStatus &status = frmStatus::Default();
    frmWeb &web = frmWeb::Default();
    status.SetShowProgress(true);
    status.SetSilent(Silent());
    status.SetTimerEnabled(false);
    status.Load();

    // The step to the next site is at the bottom of the loop, because the time-out check there
    // needs to know whether this was the last one.
    for (sites.MoveFirst(); !sites.IsEOF();) {
        SetSiteName(TextOf(sites.Value(QStringLiteral("SiteName"))));
        SetURL(TextOf(sites.Value(QStringLiteral("URL"))));
        if (Silent()) {
            web.SetSilent(true);
        } else {
            web.SetCaption(texts.fetching);
            web.SetHeaderText(texts.fetching + QStringLiteral("..."));
            web.SetRecordText(QString());
        }
        web.SetURL(URL());
        // The last three letters of the site's name decide how it is fetched: "QZV SYSTEMS XML" as
        // a document, "BODOG" as page source.
        const bool xmlSite = SiteName().right(3).toUpper() == QLatin1String("XML");
        std::shared_ptr<Platform::XmlDocument> document;
        if (xmlSite)
            web.GetXML(document);
        else
            web.GetSource();
        if (web.Cancelled()) {
            // Replaces the errors collected so far, so a cancelled run reports the cancel alone.
            SetErrors({kUserCancelled});
            return false;
        }
        const bool delivered = xmlSite ? document != nullptr : !web.Source().isEmpty();
        if (delivered) {
            if (!Silent()) {
                status.SetCaption(texts.analyzing);
                status.SetHeaderText(texts.analyzing);
                status.Show();
                status.SetTimerEnabled(true);
            }
            // Documents of other sites are fetched but not passed to the reader.
            if (document && SiteName().toUpper() == kMakerSite) {
                try {
                    read(*document);
                } catch (const CorbaltError &e) {
                    // The write guard's refusal ends the run; a list that cannot be read to its
                    // end keeps what it applied.
                    if (e.Number() == WriteGuard::kWriteRefused)
                        throw;
                } catch (const std::exception &) {
                }
            }
        }
        status.SetTimerEnabled(false);
        status.Hide();
        sites.MoveNext();
        // Asked only after the last site, so the time-out text is added at most once. The run
        // still counts as walked to its end and returns true.
        if (sites.IsEOF() && web.TimedOut())
            AddError(kTimedOutText + QStringLiteral("\r\n"));
    }
    return true;
}

} // namespace Corbalt
