#pragma once

#include "business/datacore/WriteGuard.h"
#include "business/weblines/CWebListDownload.h"

namespace Corbalt {

// Refreshes the address and the visiting order of a sport's download sites of one kind (table
// Web) from the maker's list of download sites. It only changes rows that exist: no site is
// added or removed, and a row's name, sport, kind and period never change. An address is stored
// only when it is an http or https address; any other is refused and written to the log, and
// the row keeps the address it had.
class CWebDownloadSites : public CWebListDownload
{
    Q_OBJECT
public:
    static const QString kNoSites; // "Could not find any web sites to download sites from"

    explicit CWebDownloadSites(QObject *parent = nullptr);

    // True when the walk over the list sites ended without any message in Errors.
    bool GetDownloadSites(qint32 lSportID, DownloadType UpdateWhat);

    // The type an entry of the list carries for a kind: "Lines", "Scores", "Schedule", "Archive",
    // "Translation"; empty for a kind the list has no entries of.
    static QString EntryType(DownloadType kind);

Q_SIGNALS:
    void BeforeDownloadSites(short &Cancel); // never raised: a refresh cannot be refused
    void DownloadSitesComplete();

protected:
    QString DownloadName(DownloadType kind) const override;
    void EmitComplete() override { Q_EMIT DownloadSitesComplete(); }

private:
    struct Entry
    {
        QString type;
        QString name;
        QString period;
        QString order;
        QString address;
    };

    void ReadDownloadSites(const Platform::XmlDocument &document, DownloadType UpdateWhat);
    void UpdateWebSite(DownloadType UpdateWhat);

    Entry m_entry;
    // The book's restore mark as the refresh began reading the sites: its writes stand on it.
    WriteGuard::Mark m_readMark;
};

} // namespace Corbalt
