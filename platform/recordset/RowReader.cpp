#include "platform/recordset/RowReader.h"

#include "platform/recordset/Recordset.h"
#include "platform/recordset/SqlErrors.h"
#include "platform/recordset/SqlStatements.h"
#include "platform/recordset/SqlValues.h"
#include "platform/recordset/SqliteSteps.h"
#include "platform/recordset/StatementAnalysis.h"

#include "common/Variant.h"

#include <QHash>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <optional>

namespace Corbalt::Platform {

namespace {

const QString kReaderSource = QStringLiteral("RowReader");

[[noreturn]] void raiseReader(std::uint32_t number, const QString &description)
{
    throw CorbaltError(number, kReaderSource, description);
}

} // namespace

struct RowReader::State
{
    Connection connection;
    std::unique_ptr<detail::Statement> statement;
    QStringList names;
    QList<detail::ColumnReader> readers;
    mutable QList<ColumnKind> kinds; // Unknown ones are learnt from the first value
    QHash<QString, int> byName;      // lower-case name -> first column of that name
    // SQLite: the rows are stepped and read on the driver's statement itself.
    std::optional<detail::SqliteSteps> steps;
    sqlite3_stmt *native = nullptr;
    bool onRow = false;
    bool ended = false;

    // The current row's column index, checked.
    static int current(const State *state, int index);

    int checked(int index) const
    {
        if (index < 0 || index >= names.size())
            raiseReader(kItemNotFound,
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                                 "ordinal."));
        return index;
    }
};

int RowReader::State::current(const State *state, int index)
{
    if (!state || !state->onRow)
        raiseReader(kNoCurrentRecord,
              QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                             "requires a current record."));
    return state->checked(index);
}

RowReader::RowReader() = default;

RowReader::~RowReader() = default;

void RowReader::Open(const QString &sql, const Connection &connection, const SqlParameters &params)
{
    Close();
    detail::ReviveConnection(connection);
    if (!connection.IsOpen())
        raiseReader(kConnectionClosed, QStringLiteral("The connection cannot be used to perform this operation. It is "
                                                "either closed or invalid in this context."));
    auto state = std::make_unique<State>();
    state->connection = connection;
    const auto analysis = detail::StatementAnalysis::Of(sql, connection.catalogue());
    state->statement = std::make_unique<detail::Statement>(connection);
    state->statement->Run(sql, params, kReaderSource, &analysis->Placeholders());

    if (connection.backend() == Backend::SQLite) {
        state->native = detail::SqliteSteps::StatementOf(state->statement->query());
        if (state->native)
            state->steps.emplace(state->native, connection, kReaderSource);
    }
    const QSqlRecord record = state->statement->query().record();
    QStringList driverNames;
    for (int i = 0; i < record.count(); ++i)
        driverNames.append(record.fieldName(i));
    const QList<detail::ResultColumn> columns = analysis->ResultColumns(driverNames);
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnKind kind = detail::ResultKind(columns[i].kind, columns[i].definedSize);
        state->names.append(columns[i].name);
        state->readers.append(detail::ColumnReader::For(kind, record, i, connection.backend()));
        state->kinds.append(kind);
        const QString lower = columns[i].name.toLower();
        if (!state->byName.contains(lower))
            state->byName.insert(lower, i);
    }
    d = std::move(state);
}

bool RowReader::Next()
{
    if (!d)
        raiseReader(kObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    if (d->ended)
        return false;
    if (d->native) {
        d->onRow = false;
        d->ended = true; // until the step below finds a row: a failure ends the pass
        if (!d->steps->Next())
            return false;
        d->onRow = true;
        d->ended = false;
        return true;
    }
    QSqlQuery &query = d->statement->query();
    if (query.next()) {
        d->onRow = true;
        return true;
    }
    d->onRow = false;
    d->ended = true;
    if (query.lastError().isValid()) {
        // PostgreSQL: another statement on the connection took the rest of the rows away.
        detail::NoteStatementFailure(d->connection);
        detail::ThrowStatementFailure(d->connection, query.lastError(), kReaderSource);
    }
    return false;
}

bool RowReader::IsOpen() const
{
    return d != nullptr;
}

int RowReader::FieldCount() const
{
    return d ? d->names.size() : 0;
}

QString RowReader::Name(int index) const
{
    if (!d)
        return QString();
    return d->names[d->checked(index)];
}

int RowReader::IndexOf(const QString &name) const
{
    return d ? d->byName.value(name.toLower(), -1) : -1;
}

QVariant RowReader::Value(int index) const
{
    const int i = State::current(d.get(), index);
    QVariant value = d->native ? d->readers[i].Convert(detail::SqliteSteps::Value(d->native, i))
                               : d->readers[i].Read(d->statement->query(), i);
    if (d->kinds[i] == ColumnKind::Unknown && !Variant::IsNull(value))
        d->kinds[i] = detail::KindOfValue(value);
    return value;
}

bool RowReader::WholeNumber(int index, qint64 *number) const
{
    const int i = State::current(d.get(), index);
    const ColumnKind kind = d->readers[i].kind;
    if (d->native && (kind == ColumnKind::Integer || kind == ColumnKind::Unknown)) {
        if (sqlite3_column_type(d->native, i) != SQLITE_INTEGER)
            return false;
        *number = sqlite3_column_int64(d->native, i);
        if (d->kinds[i] == ColumnKind::Unknown)
            d->kinds[i] = ColumnKind::Integer;
        return true;
    }
    const QVariant value = Value(i);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        if (kind != ColumnKind::Integer && kind != ColumnKind::Unknown)
            return false;
        *number = value.toLongLong();
        return true;
    default:
        return false;
    }
}

bool RowReader::IsNull(int index) const
{
    const int i = State::current(d.get(), index);
    if (d->native)
        return sqlite3_column_type(d->native, i) == SQLITE_NULL;
    return Variant::IsNull(Value(i));
}

QString RowReader::Text(int index) const
{
    const int i = State::current(d.get(), index);
    const ColumnKind kind = d->readers[i].kind;
    // Null reads as no text whatever the column's kind, without a value to convert.
    if (d->native && sqlite3_column_type(d->native, i) == SQLITE_NULL)
        return QString();
    if (d->native && (kind == ColumnKind::Text || kind == ColumnKind::LongText)) {
        switch (sqlite3_column_type(d->native, i)) {
        case SQLITE_TEXT:
            // Plain ASCII without SQLite's UTF-16 copy; any other byte as the driver reads it.
            if (const std::optional<QLatin1String> ascii = detail::SqliteSteps::AsciiText(d->native, i))
                return QString(*ascii);
            return detail::SqliteSteps::Utf16Text(d->native, i).toString();
        default:
            break;
        }
    }
    return Variant::Text(Value(i));
}

ColumnKind RowReader::Kind(int index) const
{
    if (!d)
        return ColumnKind::Unknown;
    return d->kinds[d->checked(index)];
}

void RowReader::Close()
{
    d.reset();
}

} // namespace Corbalt::Platform
