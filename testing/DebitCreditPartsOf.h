#pragma once

#include "common/Currency.h"
#include "common/Variant.h"
#include "platform/recordset/Recordset.h"

#include <QStringList>

namespace Corbalt::Testing {

// A player's debit/credit parts as the book keeps them, "<code> <amount>" by code, joined by ", "
// ("M 80, N -50"); "" when he has none.
inline QString DebitCreditPartsOf(const Platform::Connection &db, int playerID)
{
    QStringList parts;
    Platform::Recordset rs;
    rs.Open(QStringLiteral("SELECT Part, Amount FROM DebitCreditPart WHERE PlayerID = ? ORDER BY Part"), db,
            QVariantList{playerID}, Platform::ColumnKinds{{QStringLiteral("Amount"), Platform::ColumnKind::Currency}});
    for (; !rs.IsEOF(); rs.MoveNext())
        parts << Variant::TrimmedText(rs.Value(QStringLiteral("Part"))) + u' '
                     + rs.Value(QStringLiteral("Amount")).value<Currency>().ToString();
    return parts.join(QStringLiteral(", "));
}

} // namespace Corbalt::Testing
