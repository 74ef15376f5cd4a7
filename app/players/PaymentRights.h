#pragma once

#include <QString>

namespace Corbalt::Players {

// The right to record, correct or delete a player's payments.
inline const QString kUpdatePayments = QStringLiteral("Update Payments");

} // namespace Corbalt::Players
