/*
 * Moves column values into a record's fields, tells whether they were edited, and turns the edited
 * texts back into values to write. Loading keeps a trimmed text for editing beside the value as
 * read; the change test compares the two. The data type chosen at load decides later how
 * FieldWriteValue parses the text, so the type rules affect saving as well as loading.
 */
#include "business/datacore/FieldLoader.h"

#include "business/datacore/TableRules.h"
#include "common/CorbaltError.h"
#include "common/Currency.h"
#include "common/Variant.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace Corbalt {

bool InSkipList(const QString &skipList, const QString &name)
{
    if (name.isEmpty())
        return false;
    // Whole parts are compared, so "*SportID*Active*" matches "active" but not "Sport". Empty
    // parts from leading, trailing or doubled stars are dropped.
    for (QStringView part : QStringView(skipList).split(QLatin1Char('*'), Qt::SkipEmptyParts)) {
        if (part.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

using Platform::ColumnKind;

// Empty means the kind gets no type under these rules. Such a field is later written back as it
// stands, without number parsing.
int FieldDataType(ColumnKind kind, const FieldTypeRules &rules)
{
    switch (kind) {
    case ColumnKind::Integer:
        return VarType::Integer;
    case ColumnKind::Double:
        return VarType::Double;
    case ColumnKind::Numeric:
        return rules.numericAsDouble ? VarType::Double : VarType::Empty;
    case ColumnKind::Currency:
        return rules.currencyAsCurrency ? VarType::Currency : VarType::Empty;
    case ColumnKind::Date:
        return VarType::Date;
    case ColumnKind::DateTime:
        return rules.dateTimeAsDate ? VarType::Date : VarType::Empty;
    case ColumnKind::Text:
        return VarType::String;
    case ColumnKind::LongText:
    case ColumnKind::Unknown:
        return VarType::Empty;
    }
    return VarType::Empty;
}

namespace {

void loadField(CFields &fields, const QString &name, Platform::ColumnKind kind, int definedSize, const QVariant &value,
               const FieldTypeRules &rules, const QString &keyColumn, const QVariant &keyValue)
{
    // Add ignores a repeated name, so Item then finds the first field and the later column
    // overwrites its values.
    fields.Add(name);
    CField *field = fields.Item(name);
    if (!field)
        return;
    const bool isKey = !keyColumn.isEmpty() && name.compare(keyColumn, Qt::CaseInsensitive) == 0;
    // Only Value takes the caller's key; OriginalValue below still gets what the column held.
    // Where the two differ, FieldsChanged reports a change unless the skip list names the key.
    field->SetValue(isKey ? keyValue : QVariant(Variant::TrimmedText(value)));
    const int dataType = FieldDataType(kind, rules);
    if (dataType != VarType::Empty)
        field->SetDataType(dataType);
    // The suffix test is case-sensitive: "TeamID" gets no length here, while "Paid" does.
    if (!name.endsWith(QLatin1String("ID")))
        field->SetLength(definedSize);
    field->SetOriginalValue(value);
}

} // namespace

void LoadFields(CFields &fields, const Platform::Recordset &rst, const FieldTypeRules &rules,
                const QString &keyColumn, const QVariant &keyValue)
{
    for (const Platform::Field &column : rst.Fields())
        loadField(fields, column.Name(), column.Kind(), column.DefinedSize(), column.Value(), rules, keyColumn,
                  keyValue);
}

void LoadFields(CFields &fields, const QList<ColumnShape> &columns, const QVariant *values,
                const FieldTypeRules &rules, const QString &keyColumn, const QVariant &keyValue)
{
    // No bounds check is made on values, so the array must hold at least columns.size() entries.
    for (qsizetype i = 0; i < columns.size(); ++i)
        loadField(fields, columns[i].name, columns[i].kind, columns[i].definedSize, values[i], rules, keyColumn,
                  keyValue);
}

bool FieldsChanged(const CFields &fields, const QString &skipList)
{
    for (const auto &field : fields) {
        if (InSkipList(skipList, field->Name()))
            continue;
        // Texts are compared, not numbers: "07" against "7" counts as a change, while added outer
        // spaces do not.
        if (Variant::TrimmedText(field->Value()) != Variant::TrimmedText(field->OriginalValue()))
            return true;
    }
    return false;
}

std::optional<QVariant> FieldWriteValue(const CField &field, const QVariant &blankValue)
{
    const int type = field.DataType();
    // Dates, texts and untyped fields leave here untouched, without even a trim.
    if (type != VarType::Integer && type != VarType::Double && type != VarType::Currency)
        return field.Value();
    const QString text = Variant::TrimmedText(field.Value());
    // A null blankValue still comes back as a filled optional, so callers can tell a blank field
    // from refused text, which gives nullopt.
    if (text.isEmpty())
        return blankValue;
    // The C locale whatever the user's: a text typed "1,234.50" means the same on every computer.
    const QLocale c = QLocale::c();
    bool ok = false;
    switch (type) {
    case VarType::Integer: {
        const qlonglong number = c.toLongLong(text, &ok);
        if (!ok)
            return std::nullopt;
        // Numbers that fit go out as int and larger ones as 64-bit: 5 becomes an int, 3000000000 a
        // qlonglong.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return QVariant(static_cast<int>(number));
        return QVariant(number);
    }
    case VarType::Double: {
        const double number = c.toDouble(text, &ok);
        // The locale parser accepts "inf" and "nan" as doubles, so the finite test is what turns
        // them away.
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        return QVariant(number);
    }
    // Only currency gets this far, because the type test at the top returned for everything else.
    default:
        try {
            const std::optional<Currency> amount = Currency::FromText(text);
            if (!amount)
                return std::nullopt;
            return QVariant::fromValue(*amount);
        } catch (const CorbaltError &) {
            return std::nullopt; // beyond the range of money: not an amount anyone can store
        }
    }
}

QString FieldValueError(const CField &field)
{
    return modCorbalt::FieldCaption(field.Name()) +
        (field.DataType() == VarType::Integer ? QStringLiteral(" must be a whole number")
                                              : QStringLiteral(" must be a number"));
}

} // namespace Corbalt
