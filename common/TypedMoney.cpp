/*
 * Reads the amount from its own copy of the text, commas removed, and turns a CorbaltError into
 * nullopt.
 */
#include "common/TypedMoney.h"

#include "common/Conversion.h"
#include "common/CorbaltError.h"

namespace Corbalt {

std::optional<Currency> TypedMoney(QString text)
{
    try {
        return Currency::FromDouble(Conv::Val(text.remove(QLatin1Char(','))));
    } catch (const CorbaltError &) {
        return std::nullopt;
    }
}

} // namespace Corbalt
