#pragma once

#include "platform/recordset/Recordset.h"

#include <QString>

// Reading the maker's rows the way the product and the company both do.
namespace Corbalt::ProductInfoRows {

// The column's text without leading and trailing spaces (tabs and line breaks stay); a null
// gives the empty string.
QString Text(const Platform::Recordset &rst, const QString &column);

// A flag is set only when the column holds 1; anything else, null included, is not.
bool IsOne(const Platform::Recordset &rst, const QString &column);

// "<web site>/XQBMLinks.htm": the page is appended as it is, whatever the site ends with.
QString LinksURL(const QString &webSite);

} // namespace Corbalt::ProductInfoRows
