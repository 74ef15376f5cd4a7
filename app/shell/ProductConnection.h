#pragma once

#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt::Shell {

// Opens the product database the company INI file names: the embedded file of the program's
// Data folder when "[Corbalt]" DataPath is empty, otherwise the PostgreSQL server it names
// ("host" or "host:port", database "corbalt").
Platform::Connection OpenProductDatabase(const QString &programFolder);

} // namespace Corbalt::Shell
