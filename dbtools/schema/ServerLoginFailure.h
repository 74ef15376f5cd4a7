#pragma once

#include "platform/recordset/Connection.h"

#include <QString>

namespace Corbalt::Schema {

// Why a login to the database server failed, read from the text of libpq (the driver's, or
// pg_dump's and pg_restore's, which are libpq's too).
enum class LoginFailure {
    None,         // the text tells of no failure to reach or log in to the server
    Unreachable,  // nothing answers at host:port (down, wrong name or port, no route, time-out)
    WrongPassword,
    NoPassword,   // the server asks for a password and this account has none (or an unreadable ~/.pgpass)
    NotAdmitted,  // the server's pg_hba.conf admits no such login from this computer
    NoSuchRole,
};

LoginFailure LoginFailureOf(const QString &libpqText);

// What the program says of such a failure: what happened and what to do, in its own words, naming
// the server (host:port) and the login role. Empty for LoginFailure::None. The tool's text is for
// the log (standard error), never for the clerk: LogLoginFailure writes it there.
QString LoginFailureText(LoginFailure failure, const Platform::ServerLogin &login);
void LogLoginFailure(const Platform::ServerLogin &login, const QString &libpqText);

} // namespace Corbalt::Schema
