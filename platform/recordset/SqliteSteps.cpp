/*
 * Walks the rows of a SELECT directly on the SQLite statement that Qt's driver already ran, and
 * reads its columns through SQLite's own calls. StatementOf finds that statement behind the query,
 * Next moves it from row to row, and the static readers take values from the row it stands on. The
 * driver and the stepper work on one statement, so its position and its reset are shared too. The
 * tuning half sets one process-wide SQLite option, which has to happen before SQLite is first
 * used.
 */
#include "platform/recordset/SqliteSteps.h"

#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlStatements.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace Corbalt::Platform::detail {

bool KeepStatementJournalsInMemory()
{
    // SQLite 3.40 (Debian 12's) fails a statement whose journal spills past a limit above
    // 128 KB with "database or disk is full": a large delete or insert in a transaction broke.
    constexpr int kSavepointJournalInMemory = 128 * 1024;
    const int rc = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSavepointJournalInMemory);
    // Refused, every savepoint's journal goes to a temporary file at once, which makes batches
    // of savepoints slow.
    if (rc != SQLITE_OK)
        qWarning().noquote() << QStringLiteral("SQLite refused to keep savepoint journals in memory (%1): "
                                               "savepoints write them to temporary files")
                                    .arg(QString::fromUtf8(sqlite3_errstr(rc)));
    return rc == SQLITE_OK;
}

void TuneSqliteOnce()
{
    // The function-local static runs the setting once, on the first call, even when several
    // threads arrive together.
    static const bool tuned = KeepStatementJournalsInMemory();
    Q_UNUSED(tuned);
}

sqlite3_stmt *SqliteSteps::StatementOf(const QSqlQuery &query)
{
    if (!query.isSelect())
        return nullptr;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // The handle's type is compared by name before the cast, because the QVariant holds a pointer
    // of whatever type the driver in use defines.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

SqliteSteps::SqliteSteps(sqlite3_stmt *statement, Connection connection, QString source)
    : m_statement(statement)
    , m_connection(std::move(connection))
    , m_source(std::move(source))
{
}

bool SqliteSteps::Next()
{
    int rc = SQLITE_DONE;
    if (!m_started) {
        m_started = true;
        // The driver resets a statement that found no row.
        if (sqlite3_stmt_busy(m_statement) && sqlite3_data_count(m_statement) > 0)
            rc = SQLITE_ROW;
    } else {
        rc = sqlite3_step(m_statement);
    }
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_statement);
        return false;
    }
    sqlite3 *db = sqlite3_db_handle(m_statement);
    // Message and extended code are read before the reset and the failure note, since later SQLite
    // calls can replace what the connection reports.
    const QSqlError error(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db)),
                          QSqlError::ConnectionError, QString::number(sqlite3_extended_errcode(db)));
    sqlite3_reset(m_statement);
    NoteStatementFailure(m_connection);
    ThrowDriverError(error, m_source);
}

QVariant SqliteSteps::Value(sqlite3_stmt *statement, int index)
{
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, index));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, index));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement, index)));
    }
    default:
        return QVariant(Utf16Text(statement, index).toString());
    }
}

QStringView SqliteSteps::Utf16Text(sqlite3_stmt *statement, int index)
{
    const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(statement, index));
    if (!text)
        return {};
    // The size is asked after the text: sqlite3_column_text16 may convert the value, and only then
    // is the byte count that of the UTF-16 form, so 6 bytes make 3 units.
    return QStringView(text, sqlite3_column_bytes16(statement, index) / qsizetype(sizeof(char16_t)));
}

std::optional<QLatin1String> SqliteSteps::AsciiText(sqlite3_stmt *statement, int index)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, index));
    const qsizetype size = sqlite3_column_bytes(statement, index);
    // A null pointer, as a database null gives, reads as an empty text, not as nullopt.
    if (!text)
        return QLatin1String();
    if (!IsAscii(text, size))
        return std::nullopt;
    return QLatin1String(text, size);
}

bool SqliteSteps::IsAscii(const char *bytes, qsizetype size)
{
    return std::all_of(bytes, bytes + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace Corbalt::Platform::detail
