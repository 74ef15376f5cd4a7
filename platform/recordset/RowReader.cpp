/*
 * Reads the rows of a statement once, forwards, and converts a field only when it is asked for;
 * chosen fields can be copied into compact storage and read again later. Open runs the statement
 * and sets up a converter per column, Next moves on, and the reading methods then work on the
 * current row. When a SQLite statement handle is available, fields are taken straight from it;
 * otherwise they come through QSqlQuery. CopiedRows is built from an open reader and filled by
 * calling Copy after a successful Next. Live and copied SQLite fields go through the same two
 * templates for whole numbers and texts, so both read alike.
 */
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

#include <algorithm>
#include <optional>

namespace Corbalt::Platform {

namespace {

const QString kReaderSource = QStringLiteral("RowReader");

[[noreturn]] void raiseReader(std::uint32_t number, const QString &description)
{
    throw CorbaltError(number, kReaderSource, description);
}

// An Unknown column qualifies because nothing has typed it yet; the type of the stored value then
// decides.
bool ReadsWhole(ColumnKind kind)
{
    return kind == ColumnKind::Integer || kind == ColumnKind::Unknown;
}

// A whole number from a field's value: only an integer value of a column that may hold one.
bool WholeOfValue(const QVariant &value, ColumnKind kind, qint64 *number)
{
    // Goes by the type of the value and converts nothing: a double 3.0 or a text "3" is refused.
    // On false the caller's number is left as it was.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        if (!ReadsWhole(kind))
            return false;
        *number = value.toLongLong();
        return true;
    default:
        return false;
    }
}

// A field of SQLite's current row, read on the statement itself.
struct LiveField
{
    sqlite3_stmt *statement;
    int index;

    int Type() const { return sqlite3_column_type(statement, index); }
    // Asked only after Type() has said SQLITE_INTEGER, since SQLite would turn any other value
    // into a number without complaint.
    qint64 Whole() const { return sqlite3_column_int64(statement, index); }
    QVariant Raw() const { return detail::SqliteSteps::Value(statement, index); }
    // A TEXT field: plain ASCII without SQLite's UTF-16 copy; any other byte as the driver reads it.
    QString TextOf() const
    {
        if (const std::optional<QLatin1String> ascii = detail::SqliteSteps::AsciiText(statement, index))
            return QString(*ascii);
        return detail::SqliteSteps::Utf16Text(statement, index).toString();
    }
};

// How a SQLite field reads, the same whether it is live on the statement or copied from it.
template <typename Field>
bool SqliteWholeNumber(const Field &field, const detail::ColumnReader &reader, qint64 *number)
{
    // Answers from the storage without building a QVariant. A FLOAT of 3.0 or a TEXT of '3' gives
    // false, and so does Null.
    if (ReadsWhole(reader.kind)) {
        if (field.Type() != SQLITE_INTEGER)
            return false;
        *number = field.Whole();
        return true;
    }
    return WholeOfValue(reader.Convert(field.Raw()), reader.kind, number);
}

template <typename Field>
QString SqliteText(const Field &field, const detail::ColumnReader &reader)
{
    // Taken before the field is read, because SQLite does not define the type of a field after it
    // has been converted.
    const int type = field.Type();
    // Null reads as no text whatever the column's kind, without a value to convert.
    if (type == SQLITE_NULL)
        return QString();
    // The short way is for text columns only. A text stored in a column of another kind, such as a
    // date, has to pass through Convert to read as that kind.
    if (type == SQLITE_TEXT && (reader.kind == ColumnKind::Text || reader.kind == ColumnKind::LongText))
        return field.TextOf();
    return Variant::Text(reader.Convert(field.Raw()));
}

} // namespace

// What belongs to one open statement; a reader without a State is closed. Members are destroyed
// from the last to the first, so steps goes before the statement it works on, and the statement
// before the connection.
struct RowReader::State
{
    Connection connection;
    std::unique_ptr<detail::Statement> statement;
    QStringList names;
    // Keep the kind found by Open. A kind learnt later goes into kinds alone, so a column's
    // conversion does not change in the middle of a pass.
    QList<detail::ColumnReader> readers;
    mutable QList<ColumnKind> kinds; // Unknown ones are learnt from the first value
    QHash<QString, int> byName;      // lower-case name -> first column of that name
    // SQLite: the rows are stepped and read on the driver's statement itself.
    std::optional<detail::SqliteSteps> steps;
    // Borrowed from the query, not finalized here. When set, it sends the reading methods to
    // SQLite directly; when null, they go through the query.
    sqlite3_stmt *native = nullptr;
    // True only from a successful Next until the following call.
    bool onRow = false;
    // Once set, Next answers false without touching the statement again.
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

// Static so that it can take the null state of a closed reader, which is then reported as having
// no current record. The row is checked before the index.
int RowReader::State::current(const State *state, int index)
{
    if (!state || !state->onRow)
        raiseReader(kNoCurrentRecord,
              QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                             "requires a current record."));
    return state->checked(index);
}

RowReader::RowReader() = default;

// Defined here, where State is a complete type.
RowReader::~RowReader() = default;

// Builds the new state aside and hands it over in the last step. Since the old one is closed
// first, a failure on the way leaves the reader closed, never half open.
void RowReader::Open(const QString &sql, const Connection &connection, const SqlParameters &params)
{
    Close();
    detail::ReviveConnection(connection);
    if (!connection.IsOpen())
        raiseReader(kConnectionClosed, QStringLiteral("The connection cannot be used to perform this operation. It is "
                                                "either closed or invalid in this context."));
    auto state = std::make_unique<State>();
    state->connection = connection;
    // Used twice: for the placeholders when the statement runs, and for the names and kinds of the
    // result columns below.
    const auto analysis = detail::StatementAnalysis::Of(sql, connection.catalogue());
    state->statement = std::make_unique<detail::Statement>(connection);
    state->statement->Run(sql, params, kReaderSource, &analysis->Placeholders());

    if (connection.backend() == Backend::SQLite) {
        state->native = detail::SqliteSteps::StatementOf(state->statement->query());
        // Without a handle, steps stays empty and the rows are read through QSqlQuery, as for
        // PostgreSQL.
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
        // The first column of a name wins: with "ID" at 0 and "id" at 3, IndexOf gives 0, and the
        // other can be read by its index only.
        if (!state->byName.contains(lower))
            state->byName.insert(lower, i);
    }
    d = std::move(state);
}

bool RowReader::Next()
{
    if (!d)
        raiseReader(kObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    // Keeps a finished statement from being stepped again, which in SQLite could run it from the
    // start.
    if (d->ended)
        return false;
    if (d->native) {
        // Cleared before the step, so that after a failure the previous row no longer counts as
        // current.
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
    // next() gives false both at the end of the rows and on a failure; only the error tells them
    // apart. The failure is noted on the connection before the throw, as nothing after it would
    // run.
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

// A closed reader gives an empty name, but an index out of range on an open one throws
// kItemNotFound.
QString RowReader::Name(int index) const
{
    if (!d)
        return QString();
    return d->names[d->checked(index)];
}

// Ignores case, and gives -1 for an unknown name as well as for a closed reader.
int RowReader::IndexOf(const QString &name) const
{
    return d ? d->byName.value(name.toLower(), -1) : -1;
}

// Converts anew on each call; nothing is cached for the row.
QVariant RowReader::Value(int index) const
{
    const int i = State::current(d.get(), index);
    QVariant value = d->native ? d->readers[i].Convert(detail::SqliteSteps::Value(d->native, i))
                               : d->readers[i].Read(d->statement->query(), i);
    // A Null teaches nothing, so a column whose first rows are Null stays Unknown until a value
    // turns up.
    if (d->kinds[i] == ColumnKind::Unknown && !Variant::IsNull(value))
        d->kinds[i] = detail::KindOfValue(value);
    return value;
}

// False means that the field does not hold a plain whole number, Null included; the caller can
// still use Value or Text.
bool RowReader::WholeNumber(int index, qint64 *number) const
{
    const int i = State::current(d.get(), index);
    const detail::ColumnReader &reader = d->readers[i];
    if (d->native) {
        if (!SqliteWholeNumber(LiveField{d->native, i}, reader, number))
            return false;
        // Does here what Value does for the other path, since no QVariant is made from which to
        // learn the kind.
        if (d->kinds[i] == ColumnKind::Unknown)
            d->kinds[i] = ColumnKind::Integer;
        return true;
    }
    return WholeOfValue(Value(i), reader.kind, number);
}

bool RowReader::IsNull(int index) const
{
    const int i = State::current(d.get(), index);
    // Looks at the storage type only, with no conversion.
    if (d->native)
        return sqlite3_column_type(d->native, i) == SQLITE_NULL;
    return Variant::IsNull(Value(i));
}

// On the SQLite path this does not teach an Unknown column its kind; Value and WholeNumber do.
QString RowReader::Text(int index) const
{
    const int i = State::current(d.get(), index);
    if (d->native)
        return SqliteText(LiveField{d->native, i}, d->readers[i]);
    return Variant::Text(Value(i));
}

// Needs no current row. For a column nothing has typed, the answer can change from Unknown once a
// value has been read.
ColumnKind RowReader::Kind(int index) const
{
    if (!d)
        return ColumnKind::Unknown;
    return d->kinds[d->checked(index)];
}

// Releases the statement together with the kinds learnt; on a closed reader it does nothing.
void RowReader::Close()
{
    d.reset();
}

// Rows lie one after another in a single list: cells for SQLite, values otherwise, never both.
struct CopiedRows::Store
{
    // SQLite: each field as stored; its texts and bytes in the arenas below.
    enum class Stored : quint8 { Null, Whole, Fraction, Ascii, Wide, Bytes };
    // Texts and bytes are held as an offset instead of a pointer, because the arenas may move as
    // they grow. A new cell is Null.
    struct Cell
    {
        Stored stored = Stored::Null;
        quint32 size = 0; // of a text or bytes, in its arena's units
        union {
            qint64 whole = 0;
            double fraction;
            quint64 at; // where a text or bytes begins in its arena
        };
    };

    // Column numbers of the reader, in the order asked for. The field argument of the reading
    // methods is a place in this list: with fields {4, 0}, field 0 is the reader's column 4.
    QList<int> fields;
    int widest = 0; // the highest of them
    // In step with fields, one converter for each.
    QList<detail::ColumnReader> readers;
    bool native = false;
    std::vector<Cell> cells;
    QByteArray bytes;   // ASCII texts and bytes
    std::u16string wide; // any other text, as SQLite's UTF-16 gives it
    QVariantList values; // PostgreSQL: the reader's values

    // Checks both numbers and gives the place in the flat list: with 3 fields, row 2 and field 1
    // give 2 * 3 + 1 = 7.
    qsizetype at(qsizetype row, int field) const
    {
        if (row < 0 || row >= rows() || field < 0 || field >= fields.size())
            raiseReader(kItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                      "requested name or ordinal."));
        return row * fields.size() + field;
    }
    // Worked out from the list instead of counted: 12 cells with 4 fields are 3 rows. Without
    // fields the answer is 0, which also avoids dividing by zero.
    qsizetype rows() const
    {
        const auto count = native ? qsizetype(cells.size()) : values.size();
        return fields.isEmpty() ? 0 : count / fields.size();
    }
};

namespace {

// A copied SQLite field, read as LiveField reads the statement.
struct CopiedField
{
    using Stored = CopiedRows::Store;
    // References into the store, so a CopiedField is only for use within the call that makes it.
    const Stored::Cell &cell;
    const Stored &store;

    int Type() const
    {
        switch (cell.stored) {
        case Stored::Stored::Null: return SQLITE_NULL;
        case Stored::Stored::Whole: return SQLITE_INTEGER;
        case Stored::Stored::Fraction: return SQLITE_FLOAT;
        case Stored::Stored::Bytes: return SQLITE_BLOB;
        // Ascii and Wide differ in how they are kept, but both are TEXT to the templates.
        default: return SQLITE_TEXT;
        }
    }
    // Valid only for a Whole cell, as the union holds something else otherwise; SqliteWholeNumber
    // asks for Type() first.
    qint64 Whole() const { return cell.whole; }
    // Gives the stored value unconverted, as input for the column's Convert. Bytes and texts are
    // copied out, so the result does not depend on the arenas.
    QVariant Raw() const
    {
        switch (cell.stored) {
        case Stored::Stored::Null: return QVariant();
        case Stored::Stored::Whole: return QVariant(cell.whole);
        case Stored::Stored::Fraction: return QVariant(cell.fraction);
        case Stored::Stored::Bytes: return QVariant(store.bytes.mid(qsizetype(cell.at), cell.size));
        default: return QVariant(TextOf());
        }
    }
    QString TextOf() const
    {
        // The offset and size count UTF-16 units in wide but bytes in bytes, so the two arenas
        // must not be mixed up. ASCII is a part of Latin-1, which makes the plain widening below
        // exact.
        if (cell.stored == Stored::Stored::Wide)
            return QStringView(store.wide.data() + cell.at, qsizetype(cell.size)).toString();
        return QString(QLatin1String(store.bytes.constData() + cell.at, qsizetype(cell.size)));
    }
};

} // namespace

// Has no store, as is the case after being moved from; Rows then gives 0, while the other methods
// need the constructor that takes a reader.
CopiedRows::CopiedRows() = default;
CopiedRows::~CopiedRows() = default;
CopiedRows::CopiedRows(CopiedRows &&) noexcept = default;
CopiedRows &CopiedRows::operator=(CopiedRows &&) noexcept = default;

// The reader has to be open but need not be on a row, and no row is copied yet. The converters are
// copied, and an index out of range throws here instead of at the first row.
CopiedRows::CopiedRows(const RowReader &reader, QList<int> fields) : d(std::make_unique<Store>())
{
    if (!reader.d)
        raiseReader(kObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    for (const int field : fields) {
        d->readers.append(reader.d->readers[reader.d->checked(field)]);
        d->widest = std::max(d->widest, field);
    }
    // Moved only after the loop above has read the list.
    d->fields = std::move(fields);
    d->native = reader.d->native != nullptr;
}

// Sets room aside for the cells or values only; Rows does not change, and the arenas still grow as
// texts arrive.
void CopiedRows::Reserve(qsizetype rows)
{
    if (d->native)
        d->cells.reserve(size_t(rows * d->fields.size()));
    else
        d->values.reserve(rows * d->fields.size());
}

void CopiedRows::Copy(const RowReader &reader)
{
    // A current row with every field, checked once for the row.
    const RowReader::State *state = reader.d.get();
    // The highest index stands for the rest, since the constructor has refused negative ones.
    RowReader::State::current(state, d->widest);
    if ((state->native != nullptr) != d->native)
        raiseReader(kObjectClosed, QStringLiteral("The rows were copied from another statement."));
    if (!d->native) {
        // Stored already converted, so reading them later needs no Convert.
        for (const int field : d->fields)
            d->values.append(reader.Value(field));
        return;
    }
    // The index is taken before the list grows and the pointer after it, because growing may move
    // the cells.
    const size_t first = d->cells.size();
    d->cells.resize(first + size_t(d->fields.size()));
    Store::Cell *next = d->cells.data() + first;
    for (const int field : d->fields) {
        // The field's value read once (the statement's calls look the column up each time);
        // only this thread uses the connection meanwhile.
        sqlite3_value *value = sqlite3_column_value(state->native, field);
        Store::Cell &cell = *next++;
        switch (sqlite3_value_type(value)) {
        // Nothing to store: the cell was created as Null.
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            cell.stored = Store::Stored::Whole;
            cell.whole = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            cell.stored = Store::Stored::Fraction;
            cell.fraction = sqlite3_value_double(value);
            break;
        case SQLITE_BLOB: {
            const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
            cell.stored = Store::Stored::Bytes;
            cell.size = quint32(sqlite3_value_bytes(value));
            // The offset is the arena's length before the append. For "abc" and then "de" in an
            // empty arena, the cells get 0 with size 3 and 3 with size 2.
            cell.at = quint64(d->bytes.size());
            d->bytes.append(bytes, cell.size);
            break;
        }
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
            // The length must be asked after sqlite3_value_text, as it counts the bytes of the
            // form the value was last given.
            const int size = text ? sqlite3_value_bytes(value) : 0;
            if (detail::SqliteSteps::IsAscii(text, size)) {
                cell.stored = Store::Stored::Ascii;
                cell.size = quint32(size);
                cell.at = quint64(d->bytes.size());
                d->bytes.append(text, size);
            } else {
                // As the reader reads it: SQLite's own UTF-16 (see SqliteSteps::Utf16Text).
                const auto *wide = static_cast<const char16_t *>(sqlite3_value_text16(value));
                cell.stored = Store::Stored::Wide;
                // SQLite counts bytes while the arena counts units of two bytes: a text of 10
                // bytes has size 5.
                cell.size = quint32(wide ? sqlite3_value_bytes16(value) / int(sizeof(char16_t)) : 0);
                cell.at = quint64(d->wide.size());
                if (wide)
                    d->wide.append(wide, cell.size);
            }
            break;
        }
        }
    }
}

// Gives 0 for an empty field list, however many times Copy ran.
qsizetype CopiedRows::Rows() const
{
    return d ? d->rows() : 0;
}

// A SQLite field is kept raw and converted on each call.
QVariant CopiedRows::Value(qsizetype row, int field) const
{
    const qsizetype at = d->at(row, field);
    if (!d->native)
        return d->values[at];
    return d->readers[field].Convert(CopiedField{d->cells[size_t(at)], *d}.Raw());
}

bool CopiedRows::WholeNumber(qsizetype row, int field, qint64 *number) const
{
    const qsizetype at = d->at(row, field);
    // Tests the kept value with the same rule as the reader uses off the SQLite path.
    if (!d->native)
        return WholeOfValue(d->values[at], d->readers[field].kind, number);
    return SqliteWholeNumber(CopiedField{d->cells[size_t(at)], *d}, d->readers[field], number);
}

bool CopiedRows::IsNull(qsizetype row, int field) const
{
    const qsizetype at = d->at(row, field);
    if (!d->native)
        return Variant::IsNull(d->values[at]);
    // Answers from the cell alone, without a conversion.
    return d->cells[size_t(at)].stored == Store::Stored::Null;
}

QString CopiedRows::Text(qsizetype row, int field) const
{
    const qsizetype at = d->at(row, field);
    if (!d->native)
        return Variant::Text(d->values[at]);
    // For a text column this builds the string straight from the arena, with no QVariant between.
    return SqliteText(CopiedField{d->cells[size_t(at)], *d}, d->readers[field]);
}

} // namespace Corbalt::Platform
