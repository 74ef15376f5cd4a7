#pragma once

// Pieces of SQL text that read the same on both back-ends. The connection's dialect gives them
// too (SqlDialect.h), beside the pieces that differ.

#include <QString>

namespace Corbalt::Platform {

// A LIKE that ignores case on both back-ends: SQLite's LIKE ignores the case of ASCII letters,
// PostgreSQL's does not (and ILIKE is PostgreSQL's alone). Both sides go through lower(), and the
// escape character is spelled out because PostgreSQL escapes with a backslash by default and
// SQLite has none: "\%" and "\_" match a literal % and _ on both. expression is code, never input;
// the pattern is bound to placeholder.
inline QString LikeNoCase(const QString &expression, const QString &placeholder = QStringLiteral("?"))
{
    return QStringLiteral("lower(%1) LIKE lower(%2) ESCAPE '\\'").arg(expression, placeholder);
}

} // namespace Corbalt::Platform
