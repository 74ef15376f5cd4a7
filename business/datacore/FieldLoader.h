#pragma once

#include "business/datacore/CField.h"
#include "platform/recordset/Recordset.h"

#include <QString>

#include <optional>

namespace Corbalt {

// Whether a column is named in a skip list as the data classes write one ("*SportID*",
// "CustomBetID*", "*SportID*Active*"): the list is split at '*' and the name must equal one of
// its parts whole, without regard to case.
bool InSkipList(const QString &skipList, const QString &name);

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

// A column of a row kept outside a recordset, as a recordset's Field describes it.
struct ColumnShape
{
    QString name;
    Platform::ColumnKind kind = Platform::ColumnKind::Unknown;
    int definedSize = 0;
};
// The same from such a row: values holds one value per column, in column order.
void LoadFields(CFields &fields, const QList<ColumnShape> &columns, const QVariant *values,
                const FieldTypeRules &rules, const QString &keyColumn = QString(),
                const QVariant &keyValue = QVariant());

// True when any field not named in skipList ("CustomBetID*...") has a trimmed Value text that
// differs from the trimmed text of its OriginalValue.
bool FieldsChanged(const CFields &fields, const QString &skipList);

// The value a save writes for a field: an integer (2) or a double (5) as the number its whole
// trimmed text reads as in the C locale (thousands separators allowed), money (6) as Currency
// from its text ("$1,234.50"); an empty text as blankValue; other types as they stand. nullopt
// when a numeric field's text is not a number of its type: the caller reports
// FieldValueError and writes nothing.
std::optional<QVariant> FieldWriteValue(const CField &field, const QVariant &blankValue);

// The validation message for a field whose text FieldWriteValue refused: "<Caption> must be a
// whole number" for an integer field, "<Caption> must be a number" otherwise.
QString FieldValueError(const CField &field);

} // namespace Corbalt
