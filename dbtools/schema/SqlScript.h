#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Corbalt::Schema {

// One statement of a script. A line "-- @refuse <message>" just before a statement makes it a
// guard: a query that must return no row, or the script is refused with the message.
struct SqlStatement
{
    QString sql;
    QString refusal; // empty: an ordinary statement
};

// Splits a script into its statements at the semicolons that end them: not inside quotes,
// comments or dollar-quoted bodies, nor inside the BEGIN ... END body of a trigger (where a
// CASE ... END may stand before the body's own END).
QList<SqlStatement> ReadSqlScript(const QString &script);
QStringList SplitSqlScript(const QString &script);

} // namespace Corbalt::Schema
