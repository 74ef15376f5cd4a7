/*
 * Fills a combo box with dates or week names and translates between its entries and the text form
 * of a choice. Each entry carries its value as item data, a QDate for a day or a trimmed string
 * for a week. DateOrWeekOf turns that data into text and FindDateOrWeek finds the entry again, so
 * both must keep to one date format.
 */
#include "app/wagerboard/DateList.h"

#include "common/Conversion.h"
#include "common/Variant.h"

#include <QComboBox>
#include <QDate>
#include <QSignalBlocker>

namespace Corbalt::WagerBoard {

namespace {
const QString kDateOrWeekFormat = QStringLiteral("MM/dd/yyyy");
}

void FillDateList(QComboBox &list, Platform::Recordset &dates)
{
    // Filling chooses nothing: only a chosen entry loads a board.
    const QSignalBlocker quiet(&list);
    list.clear();
    if (dates.IsOpen() && dates.RecordCount() > 0) {
        for (dates.MoveFirst(); !dates.IsEOF(); dates.MoveNext()) {
            const QVariant value = dates.Field(0).Value();
            if (Conv::IsDate(value)) {
                const QDate day = Conv::CDate(value).date();
                list.addItem(Conv::Format(day, QStringLiteral("mmmm dd, yyyy")), day);
            } else {
                const QString week = Variant::TrimmedText(value);
                list.addItem(week, week);
            }
        }
        dates.MoveFirst();
    }
    // Qt makes the first item added to an empty combo box current, so the choice is cleared after
    // filling.
    list.setCurrentIndex(-1);
}

bool IsWeekList(const QString &firstEntry)
{
    return firstEntry.toUpper().startsWith(QLatin1String("WEEK"));
}

QString DateOrWeekOf(const QComboBox &list, int index)
{
    if (index < 0 || index >= list.count())
        return QString();
    const QVariant data = list.itemData(index);
    if (data.typeId() == QMetaType::QDate)
        return data.toDate().toString(kDateOrWeekFormat);
    return data.toString();
}

int FindDateOrWeek(const QComboBox &list, const QString &sDateOrWeek)
{
    // "07/04/2024" parses and is matched as a date; "week 3" does not, and is matched as text
    // ignoring case.
    const QDate day = QDate::fromString(sDateOrWeek.trimmed(), kDateOrWeekFormat);
    if (day.isValid())
        return list.findData(day);
    return list.findData(sDateOrWeek.trimmed(), Qt::UserRole, Qt::MatchFixedString);
}

} // namespace Corbalt::WagerBoard
