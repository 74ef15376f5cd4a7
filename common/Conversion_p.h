#pragma once

// Shared between the conversion module's source files; not for use elsewhere.

#include "common/Decimal.h"
#include "common/RuntimeErrors.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

namespace Corbalt::detail {

inline const QString ConvSource = QStringLiteral("Conversion");

[[noreturn]] inline void raise(std::uint32_t number) { RuntimeError::Raise(number, ConvSource); }

bool IsCurrency(const QVariant &value);
// Numbers, booleans (-1/0) and Currency.
bool IsNumberType(const QVariant &value);
// The decimal value of a number type or of numeric text; doubles to `significant` digits
// (0: shortest round trip).
std::optional<Decimal> NumberDecimal(const QVariant &value, int significant);

bool IsDateType(const QVariant &value);
QDateTime DateOfType(const QVariant &value); // QDate at midnight, QTime on day 0
std::optional<QDateTime> ParseDateText(const QString &text);

} // namespace Corbalt::detail
