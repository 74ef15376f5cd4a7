#pragma once

#include "business/datacore/CField.h"
#include "platform/recordset/Recordset.h"

#include <QString>

namespace Corbalt {

// How one record class's loader maps column kinds to field data types. The loaders agree on
// integers, doubles, dates and texts; they differ on money, date-times and numerics.
struct FieldTypeRules
{
    bool currencyAsCurrency = false; // money columns typed 6 (the wager loader)
    bool dateTimeAsDate = false;     // date-time columns typed 7 (the schedule loader)
    bool numericAsDouble = true;     // numeric columns typed 5 (all but the period score loader)
};

int FieldDataType(Platform::ColumnKind kind, const FieldTypeRules &rules);

// Fills a record's fields from the current row of a recordset, in column order: Value the
// trimmed text (Null gives ""), OriginalValue the value as read, DataType by the rules, Length
// the defined size unless the name ends in "ID". The record's own key column gets keyValue.
void LoadFields(CFields &fields, const Platform::Recordset &rst, const FieldTypeRules &rules,
                const QString &keyColumn = QString(), const QVariant &keyValue = QVariant());

// True when any field not named in skipList ("CustomBetID*...") has a trimmed Value text that
// differs from the trimmed text of its OriginalValue.
bool FieldsChanged(const CFields &fields, const QString &skipList);

// The value a save writes for a field: numeric types (2, 5, 6) as the number the text reads as,
// an empty text as blankValue; other types as they stand.
QVariant FieldWriteValue(const CField &field, const QVariant &blankValue);

} // namespace Corbalt
