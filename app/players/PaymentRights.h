#pragma once

#include "business/datacore/WriteGuard.h"

#include <QString>

namespace Corbalt::Players {

// The right to record, correct or delete a player's payments.
inline const QString &kUpdatePayments = WriteGuard::kUpdatePaymentsRight;

} // namespace Corbalt::Players
