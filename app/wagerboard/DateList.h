#pragma once

#include "platform/recordset/Recordset.h"

#include <QString>

class QComboBox;

// The date list of the wager entry screen. Each game date shows as "mmmm dd, yyyy" with English
// month names whatever the computer's locale, and keeps its date as the entry's item data; a week
// shows and keeps its name. What the business objects get back is read from the item data, never
// parsed from the shown text.
namespace Corbalt::WagerBoard {

// Fills the list from the game dates (or weeks) of a season, earliest first, with nothing chosen.
void FillDateList(QComboBox &list, Platform::Recordset &dates);
// A list of weeks: its first entry begins with "WEEK" in any case.
bool IsWeekList(const QString &firstEntry);
// What the business objects take for an entry: its date as "mm/dd/yyyy" or the week's name;
// empty for no entry.
QString DateOrWeekOf(const QComboBox &list, int index);
// The entry of a date given as "mm/dd/yyyy", or of a week's name; -1 when the list holds none.
int FindDateOrWeek(const QComboBox &list, const QString &sDateOrWeek);

} // namespace Corbalt::WagerBoard
