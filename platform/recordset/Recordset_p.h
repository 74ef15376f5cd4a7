#pragma once

// Small helpers shared by the recordset layer's sources; not for use elsewhere.

#include "platform/recordset/SchemaCatalogue.h"

#include "common/Currency.h"

#include <QString>
#include <QVariant>

#include <limits>

namespace Corbalt::Platform::detail {

inline const QString kConnectionClosedText = QStringLiteral(
    "The connection cannot be used to perform this operation. It is either closed or invalid in this context.");

// Integers that fit in 32 bits travel as int, as the drivers give them.
inline QVariant integerValue(qint64 n)
{
    if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
        return QVariant(static_cast<int>(n));
    return QVariant(static_cast<qlonglong>(n));
}

inline bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

inline bool isDateKind(ColumnKind k)
{
    return k == ColumnKind::Date || k == ColumnKind::DateTime;
}

} // namespace Corbalt::Platform::detail
