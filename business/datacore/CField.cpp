/*
 * Adds fields to a record's collection and finds them again by name or position. The shared
 * pointers stay in the collection, so the raw pointers handed out are borrowed from it.
 */
#include "business/datacore/CField.h"

#include "common/Variant.h"

namespace Corbalt {

void CFields::Add(const QVariant &vFieldName)
{
    const QString name = Variant::Text(vFieldName);
    if (name.isEmpty())
        return;
    auto field = std::make_shared<CField>();
    field->SetName(name);
    m_fields.Add(field, field->Name());
}

const CField *CFields::Item(const QVariant &vIndex) const
{
    const int type = vIndex.typeId();
    // The variant's type decides, not its content: an int 3 asks for the third field, while the
    // text "3" asks for a field of that name.
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short ||
        type == QMetaType::UInt || type == QMetaType::ULongLong) {
        const qlonglong position = vIndex.toLongLong();
        if (position < 1 || position > m_fields.Count())
            return nullptr;
        return m_fields.Item(static_cast<qsizetype>(position)).get();
    }
    const std::shared_ptr<CField> *found = m_fields.Find(Variant::Text(vIndex));
    return found ? found->get() : nullptr;
}

const CField *CFields::Item(const QString &name) const
{
    const std::shared_ptr<CField> *found = m_fields.Find(name);
    return found ? found->get() : nullptr;
}

CField *CFields::Item(const QString &name)
{
    // The static_cast selects the const overload; without it this function would call itself
    // without end.
    return const_cast<CField *>(static_cast<const CFields *>(this)->Item(name));
}

CField *CFields::Item(const QVariant &vIndex)
{
    return const_cast<CField *>(static_cast<const CFields *>(this)->Item(vIndex));
}

} // namespace Corbalt
