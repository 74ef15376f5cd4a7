#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Corbalt::Backup {

// A short-lived connection of the maintenance services to one SQLite file, apart from the
// program's connection. Raises CorbaltError (kRestoreFailed) with SQLite's own text.
class SqliteFile
{
public:
    SqliteFile(const QString &file, bool readOnly);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    QSqlDatabase database() const;
    // What PRAGMA integrity_check finds; empty when the file is sound.
    QStringList IntegrityProblems();
    // A consistent copy into a new file, taken in one read transaction.
    void VacuumInto(const QString &target);

    // Replaces the content of the database file live with that of source through SQLite's
    // online backup API, in one write transaction on live: every connection open on live sees
    // either the old book or the new one, and a failure leaves live as it was.
    static void WriteInto(const QString &source, const QString &live);

private:
    QString m_name;
    QString m_file;
};

} // namespace Corbalt::Backup
