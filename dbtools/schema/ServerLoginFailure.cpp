/*
 * Sorts the error text of libpq into a LoginFailure and words a message for the user from it.
 * LoginFailureOf searches the text for known English phrases, LoginFailureText turns the result
 * and the login into advice, and LogLoginFailure writes the raw text to the log. They share no
 * state, so a caller passes the result of the first to the second.
 */
#include "dbtools/schema/ServerLoginFailure.h"

#include "common/LineBreak.h"

#include <QDebug>

namespace Corbalt::Schema {

LoginFailure LoginFailureOf(const QString &text)
{
    const auto has = [&text](const char *words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    // The first match wins, so the order is part of the rule: a text that holds both "connection
    // refused" for one address and this phrase for another counts as WrongPassword.
    if (has("password authentication failed"))
        return LoginFailure::WrongPassword;
    if (has("no password supplied") || has("password file") || has("fe_sendauth"))
        return LoginFailure::NoPassword;
    if (has("no pg_hba.conf entry"))
        return LoginFailure::NotAdmitted;
    // Both phrases are needed: a missing database also "does not exist", and that text must fall
    // through to None.
    if (has("role \"") && has("does not exist"))
        return LoginFailure::NoSuchRole;
    if (has("connection refused") || has("could not translate host name") || has("timeout expired")
        || has("no route to host") || has("network is unreachable") || has("is the server running")
        || has("could not connect to server") || has("the database system is starting up")
        || has("the database system is shutting down") || has("the database system is in recovery mode")
        || has("server closed the connection unexpectedly"))
        return LoginFailure::Unreachable;
    return LoginFailure::None;
}

QString LoginFailureText(LoginFailure failure, const Platform::ServerLogin &login)
{
    const QString server = QStringLiteral("%1:%2").arg(login.host).arg(login.port);
    // The fields follow the ~/.pgpass format, with * for any database: host db1, port 5432 and
    // user sa give "db1:5432:*:sa:<password>". The last field stays a placeholder for the user to
    // fill in.
    const QString pgpassLine = QStringLiteral("%1:%2:*:%3:<password>").arg(login.host).arg(login.port).arg(login.user);
    // With no password in the login, libpq looks for one itself, so the message points there
    // instead of at the settings.
    const QString whence = login.password.isEmpty()
        ? QStringLiteral("~/.pgpass of this computer account (or PGPASSWORD)")
        : QStringLiteral("the program's settings");
    const QString para = kCrLf + kCrLf;
    switch (failure) {
    case LoginFailure::None:
        return QString();
    case LoginFailure::Unreachable:
        return QStringLiteral("The database server at %1 cannot be reached.").arg(server)
            + para
            + QStringLiteral("Check that the server computer is on and its PostgreSQL service is running, and that "
                             "QZVSystems.ini names it rightly (DataPath: host, or host:port); then try again. "
                             "The details are in the program's log (standard error).");
    case LoginFailure::WrongPassword:
        // The three values go into one arg call, which replaces them in a single pass; a "%2"
        // inside a host name is not expanded again.
        return QStringLiteral("The server at %1 refused the login \"%2\" named in %3: its password is wrong.")
                   .arg(server, login.user, whence)
            + para
            + QStringLiteral("Ask the administrator for the login's password and correct the line %1 in ~/.pgpass "
                             "(readable by you alone: chmod 600 ~/.pgpass); then try again.")
                  .arg(pgpassLine);
    case LoginFailure::NoPassword:
        return QStringLiteral("The server at %1 asks for the password of the login \"%2\", and this computer account "
                              "has none that libpq may read.")
                   .arg(server, login.user)
            + para
            + QStringLiteral("Add the line %1 to ~/.pgpass and make the file readable by you alone "
                             "(chmod 600 ~/.pgpass: libpq ignores a file others can read); then try again.")
                  .arg(pgpassLine);
    case LoginFailure::NotAdmitted:
        return QStringLiteral("The server at %1 does not let this computer log in as \"%2\": no line of its "
                              "pg_hba.conf admits this computer's address.")
                   .arg(server, login.user)
            + para + QStringLiteral("Ask the administrator to add one; then try again.");
    case LoginFailure::NoSuchRole:
        return QStringLiteral("The server at %1 has no login \"%2\".").arg(server, login.user) + para
            + QStringLiteral("Ask the administrator which login the book uses: it is \"sa\" unless ServerLogin in "
                             "section [Database] of ~/.config/QZV Systems/Corbalt.conf names another.");
    }
    // Reached only by a value that is no enumerator. Without a default label, compilers can warn
    // when a new one lacks a case.
    return QString();
}

void LogLoginFailure(const Platform::ServerLogin &login, const QString &libpqText)
{
    // simplified() folds the line breaks of libpq's text into spaces, giving one log line. The
    // password of the login is not among the arguments.
    qWarning().noquote() << QStringLiteral("Corbalt: logging in to the database server at %1:%2 as \"%3\" failed: %4")
                                .arg(login.host)
                                .arg(login.port)
                                .arg(login.user, libpqText.simplified());
}

} // namespace Corbalt::Schema
