#pragma once

#include "platform/recordset/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace Corbalt::Platform {

// Sets a setting of the server session (set_config) for as long as the caller holds it (a
// statement time limit, a report's planning). The connection keeps it: a session opened again
// after the server broke one off gets it back before any statement runs there, so a statement run
// again runs under the settings it started with. Nothing on SQLite.
void SetSessionSetting(const Connection &connection, const QString &name, const QString &value, const QString &source);

// Settings by name and value, in order.
using SessionSettingValues = QList<std::pair<QString, QString>>;
// Several settings as SetSessionSetting sets one, in one round trip; gives back the value each had
// before, in the same order, for the caller to put back. Nothing on SQLite (and nothing back).
QStringList SetSessionSettings(const Connection &connection, const SessionSettingValues &settings,
                               const QString &source);

// Runs `handler` after a server connection the server broke off was opened again (a new session:
// what the old one saw of the database may no longer hold). It runs inside the operation that
// reopened the connection, before that operation's statement, so it only takes note and never
// queries. The copies of the connection share it; an empty handler removes it.
void SetReopenedHandler(const Connection &connection, std::function<void()> handler);

} // namespace Corbalt::Platform
