#pragma once

// The drivers' failures as the data layer reports them. Internal to platform/recordset.

#include "platform/recordset/Connection.h"

#include <QSqlError>
#include <QString>

namespace Corbalt::Platform::detail {

// The access layer's text for a value, filter or position it cannot take (error 3001).
inline const QString kInvalidArgumentText = QStringLiteral(
    "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.");

// The driver's message: database text and driver text, trimmed.
QString DriverMessage(const QSqlError &error);
// Throws DatabaseError of the failure's kind (KindOfFailure): the driver's message, except for
// HeldElsewhere, which says kHeldElsewhereText whatever the back-end.
[[noreturn]] void ThrowDriverError(const QSqlError &error, const QString &source);
DatabaseError::Kind KindOfFailure(const QSqlError &error);
// A statement of the connection failed: a failure because the server is gone (the connection
// broken off, the server shutting down) notes the connection for reopening and throws the
// ConnectionLost error with its plain text; any other goes as ThrowDriverError.
[[noreturn]] void ThrowStatementFailure(const Connection &connection, const QSqlError &error, const QString &source);
// Takes out a password (and any "password=..." item of a connection string) from a text.
QString ScrubPassword(QString text, const QString &password);

} // namespace Corbalt::Platform::detail
