#pragma once

#include "common/KeyedCollection.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace Corbalt {

// One column of one record: the value read from the database beside the value being edited, so
// the record can tell whether it changed and how to write it back.
class CField
{
public:
    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    const QString &Description() const { return m_description; }
    void SetDescription(const QString &description) { m_description = description; }
    const QVariant &Default() const { return m_default; }
    void SetDefault(const QVariant &value) { m_default = value; }
    const QVariant &OriginalValue() const { return m_originalValue; }
    void SetOriginalValue(const QVariant &value) { m_originalValue = value; }
    const QVariant &Value() const { return m_value; }
    void SetValue(const QVariant &value) { m_value = value; }
    // A variant type code: 2 integer, 5 double, 6 currency, 7 date, 8 text; 0 unrecognised.
    int DataType() const { return m_dataType; }
    void SetDataType(int dataType) { m_dataType = dataType; }
    int Length() const { return m_length; }
    void SetLength(int length) { m_length = length; }

private:
    QString m_name;
    QString m_description;
    QVariant m_default;
    QVariant m_originalValue;
    QVariant m_value;
    int m_dataType = 0;
    int m_length = 0;
};

// The fields of a record in column order, keyed by name without regard to case.
class CFields
{
public:
    int Count() const { return static_cast<int>(m_fields.Count()); }
    // A blank or repeated name is ignored: the first field of a name stays.
    void Add(const QVariant &vFieldName);
    // By name, or by position counted from 1; nullptr when there is none.
    CField *Item(const QVariant &vIndex);
    const CField *Item(const QVariant &vIndex) const;
    // By name only: the look-up the records make most, without a variant to read the name from.
    CField *Item(const QString &name);
    const CField *Item(const QString &name) const;
    CField *Item(QLatin1StringView name) { return Item(QString(name)); }
    const CField *Item(QLatin1StringView name) const { return Item(QString(name)); }
    CField *Item(int position) { return Item(QVariant(position)); }
    const CField *Item(int position) const { return Item(QVariant(position)); }

    auto begin() { return m_fields.begin(); }
    auto end() { return m_fields.end(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    KeyedCollection<std::shared_ptr<CField>> m_fields;
};

} // namespace Corbalt
