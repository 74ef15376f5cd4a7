#pragma once

// What the parameter inputs share: the program-wide values they read and the reading of a
// catalogue's list query (into the screen kit's list boxes).

#include "business/datacore/ListBox.h"
#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt::Reporting {

// The program-wide values of the reporting program that the inputs read (its product code and
// the two connections). The product connection is open only for the product "XQB".
struct ParameterSources
{
    QString productCode;
    Platform::Connection product; // oCorbalt's
    Platform::Connection maker;   // oQZV's

    bool IsXQB() const { return productCode == QLatin1String("XQB"); }
};

inline const QString kReportIDMarker = QStringLiteral("{{ReportID}}");

// The query with every "{{ReportID}}" (exact case) replaced by the report's key in digits.
QString WithReportID(const QString &sql, qint32 reportID);

// Fills a list from a catalogue's query: the trimmed second column as each entry's text, the
// first, a whole number, as its item data. The query is the catalogue's text, not the program's:
// it must be one SELECT (or WITH) statement and runs in a read-only transaction. Any failure (a
// refused or failing statement, a first column that is not a 32-bit whole number, more than
// 32,767 entries) is shown critical, titled "Error: " and its number, and leaves the list empty.
// False after a failure.
bool FillOptionList(ListBox &list, const QString &sql, const Platform::Connection &connection);

} // namespace Corbalt::Reporting
