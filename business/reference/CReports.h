#pragma once

#include "business/datacore/ListBox.h"
#include "common/KeyedCollection.h"
#include "platform/recordset/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace Corbalt {

class CQZV;

// One report of the product's catalogue: the report control that produces it is created by
// its class identifier (ObjectName).
class CReport
{
public:
    qint16 ReportID() const { return m_reportID; }
    const QString &Name() const { return m_name; }
    const QString &Description() const { return m_description; }
    bool Active() const { return m_active; }
    const QString &ObjectName() const { return m_objectName; }

private:
    friend class CReports;
    qint16 m_reportID = 0;
    QString m_name;
    QString m_description;
    bool m_active = false;
    QString m_objectName;
};

// The reports of the running product, read from the catalogue in the maker's database through
// the program's CQZV (its connection and its product's code). A host makes one for each lookup.
class CReports
{
public:
    CReports();

    // Kept for the pattern of the data classes; the catalogue is read on oQZV's connection.
    const Platform::Connection &ActiveConnection() const { return m_connection; }
    void SetActiveConnection(const Platform::Connection &connection) { m_connection = connection; }

    // A CReports starts with a CQZV of its own, which has no connection: callers hand it the
    // program's, already connected, before GetReports.
    const std::shared_ptr<CQZV> &oQZV() const { return m_oQZV; }
    void SetoQZV(std::shared_ptr<CQZV> qzv) { m_oQZV = std::move(qzv); }

    const QStringList &Errors() const { return m_errors; }
    void SetErrors(const QStringList &errors) { m_errors = errors; }

    qint32 Count() const { return static_cast<qint32>(m_items.Count()); }

    // Loads the product's reports in their sort order, keyed by the decimal text of their ID
    // ("12"): all of them, or those named sReport (compared without case and outer blanks), the
    // active ones only when bActiveOnly. A row whose ID is 0 is listed in vBox but not loaded.
    // vBox, when given, is cleared and gets every row's trimmed name with its ID as item data.
    // Returns true, also when nothing matched. A failure (no open connection, a refused
    // statement, an ID beyond 16 bits, a key already loaded by an earlier call) raises
    // ObjectError(2004) "Get Reports" with the cause's text; reports loaded before it stay.
    bool GetReports(const QString &sReport, bool bActiveOnly, ListBox *vBox = nullptr);

    // By key text or by 1-based position; null when there is no such report.
    const CReport *Item(const QString &key) const;
    const CReport *Item(qsizetype position) const;

    KeyedCollection<CReport>::const_iterator begin() const { return m_items.begin(); }
    KeyedCollection<CReport>::const_iterator end() const { return m_items.end(); }

private:
    Platform::Connection m_connection; // not owned: the program's one connection
    std::shared_ptr<CQZV> m_oQZV;      // shared with the program
    QStringList m_errors;
    KeyedCollection<CReport> m_items;
};

} // namespace Corbalt
