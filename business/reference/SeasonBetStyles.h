#pragma once

#include "platform/recordset/Connection.h"

#include <QString>

#include <optional>

// The bet style names of seasons as this program last read them, for the board of lines, which
// would otherwise read its season's style again on every refresh. A season saved, copied or
// deleted here drops them all. Another computer's change is not seen here: a reader checks a
// remembered style against the book (the board's own query does).
namespace Corbalt::SeasonBetStyles {

std::optional<QString> Remembered(const Platform::Connection &connection, qint32 seasonId);
void Remember(const Platform::Connection &connection, qint32 seasonId, const QString &betStyle);
void Forget(const Platform::Connection &connection, qint32 seasonId);
void ForgetAll();

} // namespace Corbalt::SeasonBetStyles
