#include "platform/recordset/SqlErrors.h"

#include <QDebug>
#include <QRegularExpression>

namespace Corbalt::Platform::detail {


QString DriverMessage(const QSqlError &error)
{
    const QString database = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    QString text = database;
    if (!driver.isEmpty() && !database.contains(driver))
        text = (text + QLatin1Char(' ') + driver).trimmed();
    return text.isEmpty() ? QStringLiteral("Unknown database error") : text;
}

DatabaseError::Kind KindOfFailure(const QSqlError &error)
{
    // SQLite's extended result codes SQLITE_CONSTRAINT_UNIQUE and SQLITE_CONSTRAINT_PRIMARYKEY;
    // PostgreSQL's SQLSTATE unique_violation.
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("2067") || code == QLatin1String("1555") || code == QLatin1String("23505"))
        return DatabaseError::Kind::UniqueViolation;
    // PostgreSQL's duplicate_table, duplicate_column, duplicate_object; undefined_table,
    // undefined_function, undefined_object.
    if (code == QLatin1String("42P07") || code == QLatin1String("42701") || code == QLatin1String("42710"))
        return DatabaseError::Kind::AlreadyExists;
    if (code == QLatin1String("42P01") || code == QLatin1String("42883") || code == QLatin1String("42704"))
        return DatabaseError::Kind::NoSuchObject;
    // Another connection's write stood in the way: PostgreSQL's deadlock_detected and
    // lock_not_available (lock_timeout); SQLite's SQLITE_BUSY with its extended codes
    // BUSY_RECOVERY, BUSY_SNAPSHOT and BUSY_TIMEOUT ("database is locked").
    if (code == QLatin1String("40P01") || code == QLatin1String("55P03") || code == QLatin1String("5") ||
        code == QLatin1String("261") || code == QLatin1String("517") || code == QLatin1String("773"))
        return DatabaseError::Kind::HeldElsewhere;
    // SQLite gives SQLITE_ERROR (1) for all of these; only its text tells them apart.
    if (code == QLatin1String("1")) {
        const QString text = error.databaseText();
        if (text.contains(QLatin1String("already exists")) || text.contains(QLatin1String("duplicate column")))
            return DatabaseError::Kind::AlreadyExists;
        if (text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("no such view")))
            return DatabaseError::Kind::NoSuchObject;
    }
    return DatabaseError::Kind::Other;
}

void ThrowDriverError(const QSqlError &error, const QString &source)
{
    const DatabaseError::Kind kind = KindOfFailure(error);
    // The clerk reads the program's words; the database's go to the log.
    if (kind == DatabaseError::Kind::HeldElsewhere) {
        qInfo().noquote() << source << "waited for another connection's write:" << DriverMessage(error);
        throw DatabaseError(kind, kDatabaseFailure, source, kHeldElsewhereText);
    }
    throw DatabaseError(kind, kDatabaseFailure, source, DriverMessage(error));
}

namespace {

bool connectionGone(const Connection &connection, const QSqlError &error)
{
    if (connection.backend() != Backend::PostgreSQL)
        return false;
    // The driver reports a connection libpq has given up as closed.
    if (!connection.database().isOpen())
        return true;
    // PostgreSQL's connection_exception class, and admin_shutdown, crash_shutdown and
    // cannot_connect_now (a server going down or still starting).
    const QString code = error.nativeErrorCode();
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") ||
        code == QLatin1String("57P03"))
        return true;
    const QString text = error.databaseText();
    return text.contains(QLatin1String("server closed the connection unexpectedly")) ||
           text.contains(QLatin1String("no connection to the server")) ||
           text.contains(QLatin1String("terminating connection"));
}

} // namespace

void ThrowStatementFailure(const Connection &connection, const QSqlError &error, const QString &source)
{
    if (connectionGone(connection, error)) {
        NoteConnectionLost(connection);
        throw DatabaseError(DatabaseError::Kind::ConnectionLost, kDatabaseFailure, source, kConnectionLostText);
    }
    ThrowDriverError(error, source);
}

QString ScrubPassword(QString text, const QString &password)
{
    static const QRegularExpression item(QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|\\S+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    text.replace(item, QStringLiteral("\\1********"));
    if (!password.isEmpty())
        text.replace(password, QStringLiteral("********"));
    return text;
}

} // namespace Corbalt::Platform::detail
