#pragma once

#include "business/datacore/CCorbalt.h"

#include <QString>

namespace Corbalt::Shell {

// Where the company INI file puts the product database: the program folder's Data folder
// (embedded) when "[Corbalt]" DataPath is empty or the file is missing, otherwise the server it
// names ("host", "host:port", "[v6addr]:port" or "SERVER\INSTANCE").
struct ProductDataSource
{
    QString dataSource;
    bool clientServer = false;
};
ProductDataSource ProductSource(const QString &programFolder);

// Opens the installation's product database through corbalt (CCorbalt::OpenConnection), with
// no password of its own: a server's comes from ~/.pgpass or PGPASSWORD. Raises CCorbalt's
// errors, and the company INI file's when it cannot be read.
void OpenProductDatabase(CCorbalt &corbalt, const QString &programFolder);

} // namespace Corbalt::Shell
