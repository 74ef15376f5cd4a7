/*
 * Turns a key that may be missing into a number, and trims text columns in place, writing one only
 * when trimming changes it.
 */
#include "business/reference/ReferenceHelpers.h"

#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt::Reference {

qint32 KeyOf(const QVariant &value)
{
    if (Variant::IsEmpty(value) || Variant::IsNull(value))
        return 0;
    return Conv::CLng(value);
}

void StoreTrimmed(const Platform::Field &column)
{
    const QVariant value = column.Value();
    // Null and other non-text values stay untouched.
    if (value.typeId() != QMetaType::QString)
        return;
    const QString trimmed = value.toString().trimmed();
    if (trimmed != value.toString())
        column.SetValue(trimmed);
}

} // namespace Corbalt::Reference
