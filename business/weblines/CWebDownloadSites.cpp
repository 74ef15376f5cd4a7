/*
 * Brings the address and sort order of existing site rows up to date from a downloaded list.
 * GetDownloadSites takes the book's restore mark and then gives RunListDownload a callback; the
 * callback walks the sport's entries, copies each wanted one into m_entry, and UpdateWebSite looks
 * for the row to change. m_entry and m_readMark carry the state between these steps, so the mark
 * has to be taken before the list is read. A malformed entry ends the walk, while a failed write
 * costs just its own entry, unless the write was refused, which ends the run.
 */
#include "business/weblines/CWebDownloadSites.h"

#include "business/weblines/WebDownloadShared.h"
#include "business/weblines/frmStatus.h"
#include "common/Conversion.h"
#include "platform/web/XmlDocument.h"

#include <exception>

namespace Corbalt {

using WebDownload::TextOf;

using Platform::Xml::RequiredAttribute;

const QString CWebDownloadSites::kNoSites = QStringLiteral("Could not find any web sites to download sites from");

namespace {

// An entry that lacks one of these ends the reading of the list.
struct MissingAttribute : std::exception
{
    const char *what() const noexcept override { return "a download site entry lacks an attribute"; }
};

} // namespace

CWebDownloadSites::CWebDownloadSites(QObject *parent) : CWebListDownload(parent) {}

QString CWebDownloadSites::DownloadName(DownloadType kind) const
{
    // The list of sites is itself a download kind but has no entry type, so its name is given
    // here. For the other kinds the entry type doubles as the name that GetDownloadID looks up in
    // the Download list, so changing a text in EntryType changes both.
    return kind == DownloadType::DownloadSites ? QStringLiteral("DownloadSites") : EntryType(kind);
}

QString CWebDownloadSites::EntryType(DownloadType kind)
{
    switch (kind) {
    case DownloadType::Lines:
        return QStringLiteral("Lines");
    case DownloadType::Scores:
        return QStringLiteral("Scores");
    case DownloadType::Schedule:
        return QStringLiteral("Schedule");
    case DownloadType::ArchivedSchedule:
        return QStringLiteral("Archive");
    case DownloadType::Translations:
        return QStringLiteral("Translation");
    // Both kinds end in the empty string, which ReadDownloadSites takes as nothing to read. There
    // is no default label, so a compiler can warn when a new kind is not handled.
    case DownloadType::AvailableGameDates:
    case DownloadType::DownloadSites:
        break;
    }
    return QString();
}

bool CWebDownloadSites::GetDownloadSites(qint32 lSportID, DownloadType UpdateWhat)
{
    const ListTexts texts{kNoSites, QStringLiteral("Downloading Sites"), QStringLiteral("Analyzing Sites"),
                          QStringLiteral("Get Download Sites")};
    // A run with no screen: its writes stand on the book as the run begins.
    try {
        // Taken before the fetch, because each BookWrite later compares against this mark; taken
        // after it, a restore during the download would go unnoticed. A failure is raised again
        // under this download's own source name.
        m_readMark = WriteGuard::ReadMark(ActiveConnection());
    } catch (const CorbaltError &e) {
        throw e.withSource(texts.source);
    }
    // Two kinds are in play: DownloadSites is what gets fetched, UpdateWhat picks the entries and
    // rows to refresh.
    return RunListDownload(lSportID, DownloadType::DownloadSites, texts,
                           [this, UpdateWhat](const Platform::XmlDocument &document) {
                               m_entry = Entry();
                               ReadDownloadSites(document, UpdateWhat);
                           });
}

void CWebDownloadSites::ReadDownloadSites(const Platform::XmlDocument &document, DownloadType UpdateWhat)
{
    const QString type = EntryType(UpdateWhat);
    if (type.isEmpty())
        return;
    const QDomElement sport = SportElement(document, QStringLiteral("DownloadSites"));
    if (sport.isNull())
        return;
    // Walks nodes rather than elements, so a comment or stray text met between entries ends the
    // reading. Entries before it have already gone to UpdateWebSite and stay written.
    for (QDomNode node = sport.firstChild(); !node.isNull(); node = node.nextSibling()) {
        frmStatus::Default().Timer_Timer();
        if (!node.isElement())
            return; // the list is not what it should be from here on
        const QDomElement site = node.toElement();
        // A missing type reads as empty and the entry is skipped like one of another kind. Only
        // entries of the wanted kind must carry name, period and order; there a missing one throws
        // and ends the walk.
        m_entry.type = site.attribute(QStringLiteral("type")).trimmed();
        if (m_entry.type.compare(type, Qt::CaseInsensitive) != 0)
            continue;
        m_entry.name = RequiredAttribute<MissingAttribute>(site, QStringLiteral("name"));
        m_entry.period = RequiredAttribute<MissingAttribute>(site, QStringLiteral("period"));
        m_entry.order = RequiredAttribute<MissingAttribute>(site, QStringLiteral("order"));
        m_entry.address = Platform::Xml::Text(site);
        UpdateWebSite(UpdateWhat);
    }
}

void CWebDownloadSites::UpdateWebSite(DownloadType UpdateWhat)
{
    // The list writes "^" where the address has "&": "a=1^b=2" becomes "a=1&b=2". The replacement
    // works on a copy, so m_entry keeps the text as read.
    const QString address = QString(m_entry.address).replace(QLatin1Char('^'), QLatin1Char('&')).trimmed();
    const QString name = m_entry.name.trimmed();
    if (name.isEmpty() || m_entry.order.trimmed().isEmpty())
        return;
    const int period = Conv::CInt(Conv::Val(m_entry.period));
    try {
        // A negative period takes the rows of every period.
        Platform::Recordset sites =
            QuerySites(GetDownloadID(UpdateWhat), period < 0 ? std::nullopt : std::optional<int>(period));
        for (sites.MoveFirst(); !sites.IsEOF(); sites.MoveNext()) {
            if (TextOf(sites.Value(QStringLiteral("SiteName"))).trimmed().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // An empty address leaves the URL alone and a refused one is logged; in both cases the
            // sort order below is still written.
            if (!address.isEmpty()) {
                if (IsWebAddress(address))
                    sites.SetValue(QStringLiteral("URL"), address);
                else
                    AddLog(QStringLiteral("The address of the %1 site \"%2\" was not changed: \"%3\" is not an "
                                          "http or https address.")
                               .arg(EntryType(UpdateWhat), TextOf(sites.Value(QStringLiteral("SiteName"))),
                                    address));
            }
            sites.SetValue(QStringLiteral("SortOrder"), Conv::CLng(Conv::Val(m_entry.order)));
            // The right is checked inside the write and before Update, so one withdrawn since the
            // run began still stops it. If the check or the update throws, Commit is not reached.
            // Each entry has its own transaction, so earlier entries stay committed.
            BookWrite transaction(ActiveConnection(), QStringLiteral("Get Download Sites"), m_readMark);
            WriteGuard::RequireRight(ActiveConnection(), QStringLiteral("Get Download Sites"), WriteRight());
            sites.Update();
            transaction.Commit();
            return;
        }
    } catch (const CorbaltError &e) {
        // A user the manager disabled, or a book restored since the run began, ends the run.
        if (e.Number() == WriteGuard::kWriteRefused)
            throw;
        // Any other failure passes this entry over; the list goes on with the next.
    } catch (const std::exception &) {
    }
}

} // namespace Corbalt
