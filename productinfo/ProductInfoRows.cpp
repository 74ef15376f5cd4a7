/*
 * Turns single columns of a maker's row into trimmed text or a flag, and a web site into its links
 * address.
 */
#include "productinfo/ProductInfoRows.h"

#include "common/Conversion.h"
#include "common/Variant.h"

namespace Corbalt::ProductInfoRows {

QString Text(const Platform::Recordset &rst, const QString &column)
{
    return Conv::Trim(Variant::Text(rst.Value(column)));
}

bool IsOne(const Platform::Recordset &rst, const QString &column)
{
    const QVariant value = rst.Value(column);
    // Text such as "yes" fails the conversion, so isNumber stays false and the flag counts as not
    // set.
    bool isNumber = false;
    const qint64 number = value.toLongLong(&isNumber);
    return !Variant::IsNull(value) && isNumber && number == 1;
}

QString LinksURL(const QString &webSite)
{
    return webSite + QStringLiteral("/XQBMLinks.htm");
}

} // namespace Corbalt::ProductInfoRows
