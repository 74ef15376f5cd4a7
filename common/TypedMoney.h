#pragma once

#include "common/Currency.h"

#include <QString>

#include <optional>

namespace Corbalt {

// The amount of a box while it is typed: commas removed, the leading number as far as it goes (an
// empty or non-numeric text is 0); nullopt for digits past the range of money, so that a box can
// show no result and its save say why instead of raising from a text-change handler.
std::optional<Currency> TypedMoney(QString text);

} // namespace Corbalt
