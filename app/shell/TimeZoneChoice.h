#pragma once

#include <QString>
#include <QStringList>

// The computer's hand-set difference to Eastern time, as a list entry and as the value the
// time-zone INI file keeps ("-3.5" for "3.5 hours behind", "0" for "IN", empty for none).
namespace Corbalt::Shell::TimeZoneChoice {

// The 34 entries in list order: empty, "IN", the "behind" entries, then the "ahead" ones.
const QStringList &Entries();
// The entry text a stored value reads as ("-3.5" gives "3.5 hours behind"); a text that is no
// entry when the value was written in another form ("-3", "2.25").
QString EntryText(const QString &stored);
// The value an entry stores.
QString StoredValue(const QString &entry);
// The help message of the frame's "Help" link.
QString HelpText(const QString &productName);

} // namespace Corbalt::Shell::TimeZoneChoice
