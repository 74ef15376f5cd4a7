#pragma once

// SQLite: a SELECT's rows stepped and read on the driver's own statement, without the copy of
// the whole row Qt's driver makes for every step. Readers over many rows (RowReader, a
// Recordset's load) take them this way; the values are the ones the driver would give.

#include "platform/recordset/Connection.h"

#include <QSqlQuery>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

struct sqlite3_stmt;

namespace Corbalt::Platform::detail {

class SqliteSteps
{
public:
    // The SQLite statement behind a query that ran a SELECT, or null (another driver, or no rows
    // to read).
    static sqlite3_stmt *StatementOf(const QSqlQuery &query);

    // Over the statement of a query that has run: running stepped it onto its first row
    // already, which the first Next() takes.
    SqliteSteps(sqlite3_stmt *statement, Connection connection, QString source);

    // Onto the next row; false after the last, the statement then reset (it holds no read lock
    // from there, as the driver leaves it). A failed step throws as a failed statement does.
    bool Next();
    sqlite3_stmt *Statement() const { return m_statement; }

    // A column of the current row as the driver gives it (fractions as double, as the
    // statements ask).
    static QVariant Value(sqlite3_stmt *statement, int index);
    // A text column of the current row as the driver reads it: SQLite's own UTF-16, which reads
    // a byte that is not valid UTF-8 as a character of its own (X'41A942' is "A\u00A9B"). Valid
    // until the statement steps.
    static QStringView Utf16Text(sqlite3_stmt *statement, int index);
    // The stored bytes of a text column when all are ASCII, which read the same either way
    // without SQLite's UTF-16 copy; nullopt for any other byte (read Utf16Text then).
    static std::optional<QLatin1String> AsciiText(sqlite3_stmt *statement, int index);
    // Whether stored bytes are all ASCII (and so read the same as Latin-1 as through UTF-16).
    static bool IsAscii(const char *bytes, qsizetype size);

private:
    sqlite3_stmt *m_statement;
    Connection m_connection;
    QString m_source;
    bool m_started = false;
};

// Once, before the process's first SQLite book opens: a savepoint's journal (a batch's row, a
// grading run's wager) stays in memory up to 128 KB instead of going to a temporary file at
// 64 KB. A large one (a restore's, an upgrade's) still goes to the file: held in memory it made a
// restore several times slower. Past 128 KB, SQLite 3.40 fails the spill itself ("database or
// disk is full"). Without effect when SQLite was started already.
void TuneSqliteOnce();
// What TuneSqliteOnce applies: false, with SQLite's reason in the log, when SQLite refused it
// (it takes the setting only before its first use in the process).
bool KeepStatementJournalsInMemory();

} // namespace Corbalt::Platform::detail
