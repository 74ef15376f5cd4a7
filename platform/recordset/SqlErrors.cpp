#include "platform/recordset/SqlErrors.h"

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
    return DatabaseError::Kind::Other;
}

void ThrowDriverError(const QSqlError &error, const QString &source)
{
    throw DatabaseError(KindOfFailure(error), kDatabaseFailure, source, DriverMessage(error));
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
