#pragma once

#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt::Platform {

// Sets a setting of the server session (set_config) for as long as the caller holds it (a
// statement time limit, a report's planning). The connection keeps it: a session opened again
// after the server broke one off gets it back before any statement runs there, so a statement run
// again runs under the settings it started with. Nothing on SQLite.
void SetSessionSetting(const Connection &connection, const QString &name, const QString &value, const QString &source);

} // namespace Corbalt::Platform
