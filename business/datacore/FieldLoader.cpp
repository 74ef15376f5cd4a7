#include "business/datacore/FieldLoader.h"

#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt {

using Platform::ColumnKind;

int FieldDataType(ColumnKind kind, const FieldTypeRules &rules)
{
    switch (kind) {
    case ColumnKind::Integer:
        return 2;
    case ColumnKind::Double:
        return 5;
    case ColumnKind::Numeric:
        return rules.numericAsDouble ? 5 : 0;
    case ColumnKind::Currency:
        return rules.currencyAsCurrency ? 6 : 0;
    case ColumnKind::Date:
        return 7;
    case ColumnKind::DateTime:
        return rules.dateTimeAsDate ? 7 : 0;
    case ColumnKind::Text:
        return 8;
    case ColumnKind::LongText:
    case ColumnKind::Unknown:
        return 0;
    }
    return 0;
}

void LoadFields(CFields &fields, const Platform::Recordset &rst, const FieldTypeRules &rules,
                const QString &keyColumn, const QVariant &keyValue)
{
    for (const Platform::Field &column : rst.Fields()) {
        const QString name = column.Name();
        fields.Add(name);
        CField *field = fields.Item(name);
        if (!field)
            continue;
        const bool isKey = !keyColumn.isEmpty() && name.compare(keyColumn, Qt::CaseInsensitive) == 0;
        field->SetValue(isKey ? keyValue : QVariant(Variant::TrimmedText(column.Value())));
        const int dataType = FieldDataType(column.Kind(), rules);
        if (dataType != 0)
            field->SetDataType(dataType);
        if (!name.endsWith(QLatin1String("ID")))
            field->SetLength(column.DefinedSize());
        field->SetOriginalValue(column.Value());
    }
}

bool FieldsChanged(const CFields &fields, const QString &skipList)
{
    for (const auto &field : fields) {
        if (skipList.contains(field->Name()))
            continue;
        if (Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue()))
            return true;
    }
    return false;
}

QVariant FieldWriteValue(const CField &field, const QVariant &blankValue)
{
    switch (field.DataType()) {
    case 2:
    case 5:
    case 6: {
        const QString text = Variant::TrimmedText(field.Value());
        if (text.isEmpty())
            return blankValue;
        return Conv::Val(text);
    }
    default:
        return field.Value();
    }
}

} // namespace Corbalt
