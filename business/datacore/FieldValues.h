#pragma once

#include "business/datacore/CField.h"
#include "common/Conversion.h"
#include "common/Currency.h"
#include "common/Variant.h"

#include <QString>
#include <QVariant>

// How the wager classes read a record's fields and stored values: keys, trimmed texts and
// numbers, whatever type the driver or a user's entry gave them (money: StoredMoney).
namespace Corbalt::FieldValues {

// A whole number as a 32-bit key; 0 for one out of range.
inline qint32 KeyOf(double value)
{
    return value >= 2147483647.0 || value <= -2147483648.0 ? 0 : static_cast<qint32>(value);
}

// A stored key: the leading number of its text, as the readers of rows take an ID.
inline qint32 IdOf(const QVariant &value)
{
    return static_cast<qint32>(Conv::Val(Variant::Text(value)));
}

// A field's value; invalid for a field the record lacks.
inline QVariant FieldValue(const CFields &fields, const QString &name)
{
    const CField *field = fields.Item(name);
    return field ? field->Value() : QVariant();
}

// A field's value as trimmed text; empty for Null or a field the record lacks.
inline QString FieldText(const CFields &fields, const QString &name)
{
    return Variant::TrimmedText(FieldValue(fields, name));
}

// A field's value as text as it stands, blanks kept; empty for Null or a field the record
// lacks. The pricing and the wager checks read their texts so.
inline QString UntrimmedFieldText(const CFields &fields, const QString &name)
{
    return Variant::Text(FieldValue(fields, name));
}

// The leading number of a field's text; 0 for none.
inline double FieldNumber(const CFields &fields, const QString &name)
{
    return Conv::Val(FieldText(fields, name));
}

// Sets a field the record has; a field it lacks is passed over.
inline void SetField(CFields &fields, const QString &name, const QVariant &value)
{
    if (CField *field = fields.Item(name))
        field->SetValue(value);
}

} // namespace Corbalt::FieldValues
