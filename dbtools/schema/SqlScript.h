#pragma once

#include <QString>
#include <QStringList>

namespace Corbalt::Schema {

// Splits a script into its statements at the semicolons that end them: not inside quotes,
// comments or dollar-quoted bodies, nor inside the BEGIN ... END body of a trigger.
QStringList SplitSqlScript(const QString &script);

} // namespace Corbalt::Schema
