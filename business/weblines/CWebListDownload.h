#pragma once

#include "business/weblines/CWebFrame.h"
#include "common/CorbaltError.h"
#include "platform/web/XmlDocument.h"

#include <functional>
#include <optional>

namespace Corbalt {

// What the two list refreshes (the download sites and the team-name translations) share: the
// sport's name that names its element in the maker's list, addresses used as stored, and the
// walk over the list sites that reads the maker's own list.
class CWebListDownload : public CWebFrame
{
    Q_OBJECT
public:
    // An unexpected failure of the Get method (object error 2002).
    static constexpr std::uint32_t kGetFailed = ObjectError(2002);
    static const QString kSportMissing;  // "Sport ID is missing"
    static const QString kSportNotFound; // "Sport not found in the database"
    // The one site whose list is read.
    static const QString kMakerSite; // "QZV SYSTEMS XML"

    explicit CWebListDownload(QObject *parent = nullptr);

    // The sport's name as stored, trimmed; "NFL Football" for both NFL sports.
    const QString &SportName() const { return m_sportName; }
    void SetSportName(const QString &name) { m_sportName = name; }
    // The address as given: list sites have no placeholders.
    void SetURL(const QString &address) override { StoreURL(address); }

    // Whether an address may be stored and fetched: an http or https address with a host.
    static bool IsWebAddress(const QString &address);
    // The sport's element under the list's root: the root must be named root, and the element
    // is named by SportName with every blank turned into "-". A null element when either is
    // missing. The names are compared here, not put into a query.
    QDomElement SportElement(const Platform::XmlDocument &document, const QString &root) const;

protected:
    struct ListTexts
    {
        QString noSites;   // the message when the sport has no list site
        QString fetching;  // the transfer window's caption ("Downloading Sites")
        QString analyzing; // the progress window's caption while a list is read
        QString source;    // the error source of an unexpected failure
    };

    // The Get method's road: the checks, the list sites of kind siteKind (every period), each
    // fetched; what the maker's site delivered goes to read. A failure inside read ends that
    // list quietly. True when no message was added.
    bool RunListDownload(qint32 lSportID, DownloadType siteKind, const ListTexts &texts,
                         const std::function<void(const Platform::XmlDocument &)> &read);
    // Raised when the walk over the sites reached its end.
    virtual void EmitComplete() = 0;

    void ReadSport(const Platform::Recordset &sport) override;

private:
    bool walkSites(Platform::Recordset &sites, const ListTexts &texts,
                   const std::function<void(const Platform::XmlDocument &)> &read);

    QString m_sportName;
};

} // namespace Corbalt
