/*
 * Carries a whole set of rows into an SQLite statement as one bound blob. PackedRows writes the
 * column count and then tagged values one after another; the table function corbalt_rows, once
 * RegisterPackedRows has made it known to a connection, reads them back as rows. SQLite plans
 * through BestIndex, hands the blob to Filter, and then steps with Next and reads cells with
 * Column until Eof. Writer and reader share the byte layout, so a change to one needs the same
 * change in the other.
 */
#include "platform/recordset/PackedRows.h"

#include "common/CorbaltError.h"

#include <QSqlDriver>
#include <QtEndian>

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace Corbalt::Platform::detail {

namespace {

const QString kPackedRowsSource = QStringLiteral("PackedRows");

// Layout: the column count (4 bytes), then each value as a tag and its bytes: nothing for Null,
// 8 for a whole number or a fraction, a 4-byte length and UTF-8 for a text. Little-endian.
enum Tag : char { kNull = 0, kInteger = 1, kReal = 2, kText = 3 };

// Tag and number take nine bytes whatever the machine's byte order: the integer 258 becomes 01 02
// 01 00 00 00 00 00 00. Next relies on that fixed size to step over it.
void AppendNumber(QByteArray &out, Tag tag, quint64 bits)
{
    char bytes[9];
    bytes[0] = tag;
    qToLittleEndian(bits, bytes + 1);
    out.append(bytes, sizeof bytes);
}

// ---- the table function -----------------------------------------------------------------------

struct Cursor : sqlite3_vtab_cursor
{
    QByteArray bytes; // a copy: the bound value is only sure to live while xFilter runs
    // Offset of the first byte not yet read, which is where the following row begins.
    qsizetype next = 0;
    int columns = 0;
    // Offset of each cell's tag in the current row; only the first `columns` entries mean
    // anything.
    std::array<qsizetype, kPackedRowsMaxColumns> cells{};
    sqlite3_int64 row = 0;
    bool eof = true;
};

int Fail(sqlite3_vtab_cursor *cursor, const char *why)
{
    // The message belongs to SQLite's allocator, and an earlier one must be freed before it is
    // replaced. The error code is returned so that callers can pass it straight on.
    sqlite3_free(cursor->pVtab->zErrMsg);
    cursor->pVtab->zErrMsg = sqlite3_mprintf("corbalt_rows: %s", why);
    return SQLITE_ERROR;
}

int Connect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **table, char **)
{
    QByteArray schema("CREATE TABLE x(");
    for (int i = 1; i <= kPackedRowsMaxColumns; ++i)
        schema += "column" + QByteArray::number(i) + ", ";
    // The hidden column is the function's argument. It comes after the visible ones, so its
    // zero-based index is kPackedRowsMaxColumns, which BestIndex looks for.
    schema += "packed HIDDEN)";
    const int rc = sqlite3_declare_vtab(db, schema.constData());
    if (rc != SQLITE_OK)
        return rc;
    *table = static_cast<sqlite3_vtab *>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (*table == nullptr)
        return SQLITE_NOMEM;
    // SQLite expects the base fields cleared, and Fail frees zErrMsg, which must therefore start
    // as null.
    std::memset(*table, 0, sizeof(sqlite3_vtab));
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab *table)
{
    sqlite3_free(table);
    return SQLITE_OK;
}

// Only a plan that hands over the packed value works; the rows are read in one pass.
int BestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (constraint.iColumn != kPackedRowsMaxColumns || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // The argument depends on a table not yet read in this join order; refusing the plan makes
        // SQLite try another order.
        if (!constraint.usable)
            return SQLITE_CONSTRAINT;
        // Makes the packed value argv[0] of Filter.
        info->aConstraintUsage[i].argvIndex = 1;
        // SQLite need not test the equality again. Such a test would fail, since Column gives null
        // for the hidden column.
        info->aConstraintUsage[i].omit = 1;
        info->estimatedCost = 1000;
        info->estimatedRows = 1000;
        info->idxNum = 1;
        return SQLITE_OK;
    }
    return SQLITE_CONSTRAINT;
}

int Open(sqlite3_vtab *, sqlite3_vtab_cursor **cursor)
{
    *cursor = new (std::nothrow) Cursor;
    return *cursor ? SQLITE_OK : SQLITE_NOMEM;
}

int Close(sqlite3_vtab_cursor *cursor)
{
    delete static_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

// Finds the cells of the next row, checking every length against the bytes there are.
int Next(sqlite3_vtab_cursor *base)
{
    auto *cursor = static_cast<Cursor *>(base);
    const qsizetype size = cursor->bytes.size();
    // A blob holding nothing but the count ends here at once and yields no rows.
    if (cursor->next >= size) {
        cursor->eof = true;
        return SQLITE_OK;
    }
    const char *data = cursor->bytes.constData();
    qsizetype at = cursor->next;
    for (int c = 0; c < cursor->columns; ++c) {
        // Checked before the tag is read; values that do not fill the last row end here. With two
        // columns and three values, the first row is given and the second fails.
        if (at >= size)
            return Fail(base, "a row is cut short");
        cursor->cells[static_cast<size_t>(c)] = at;
        switch (data[at]) {
        case kNull:
            at += 1;
            break;
        case kInteger:
        case kReal:
            at += 9;
            break;
        case kText: {
            // The tag and the four length bytes must be there before the length can be read.
            if (size - at < 5)
                return Fail(base, "a text is cut short");
            const quint32 length = qFromLittleEndian<quint32>(data + at + 1);
            // Tag, length and text together: "abc" takes 5 + 3 = 8 bytes.
            at += 5 + static_cast<qsizetype>(length);
            break;
        }
        default:
            return Fail(base, "a value has an unknown kind");
        }
        // Checked after each value, whatever its kind, so that Column can read the cells without
        // testing bounds again.
        if (at > size)
            return Fail(base, "a value is cut short");
    }
    cursor->next = at;
    ++cursor->row;
    cursor->eof = false;
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor *base, int, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = static_cast<Cursor *>(base);
    // SQLite may run Filter again on the same cursor, as for the inner side of a join, so nothing
    // of the previous blob may remain. A null argument then simply gives no rows.
    cursor->eof = true;
    cursor->row = 0;
    cursor->bytes.clear();
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return SQLITE_OK;
    const auto *blob = static_cast<const char *>(sqlite3_value_blob(argv[0]));
    // Asked for after the blob, because fetching the blob may convert the value and change its
    // size.
    const int size = sqlite3_value_bytes(argv[0]);
    if (size < 4 || blob == nullptr)
        return Fail(base, "the rows have no column count");
    cursor->bytes = QByteArray(blob, size);
    const quint32 columns = qFromLittleEndian<quint32>(cursor->bytes.constData());
    // Keeps the cell index in Next within the fixed array, whatever the blob claims.
    if (columns < 1 || columns > kPackedRowsMaxColumns)
        return Fail(base, "the column count is out of range");
    cursor->columns = static_cast<int>(columns);
    cursor->next = 4;
    // SQLite expects Filter to leave the cursor on the first row or at the end, so the first step
    // is taken here.
    return Next(base);
}

int Eof(sqlite3_vtab_cursor *cursor)
{
    return static_cast<Cursor *>(cursor)->eof ? 1 : 0;
}

int Column(sqlite3_vtab_cursor *base, sqlite3_context *context, int column)
{
    const auto *cursor = static_cast<Cursor *>(base);
    // Columns past the packed count read as null: with two packed columns, column3 is null. The
    // hidden column falls under this too.
    if (column < 0 || column >= cursor->columns) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    const char *cell = cursor->bytes.constData() + cursor->cells[static_cast<size_t>(column)];
    switch (cell[0]) {
    case kInteger:
        sqlite3_result_int64(context, qFromLittleEndian<qint64>(cell + 1));
        break;
    case kReal: {
        const quint64 bits = qFromLittleEndian<quint64>(cell + 1);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        sqlite3_result_double(context, value);
        break;
    }
    case kText:
        // SQLite copies the text, since the cursor's bytes can be replaced while the result is
        // still in use.
        sqlite3_result_text(context, cell + 5, static_cast<int>(qFromLittleEndian<quint32>(cell + 1)),
                            SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_result_null(context);
    }
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *rowid)
{
    *rowid = static_cast<Cursor *>(cursor)->row;
    return SQLITE_OK;
}

// SQLite keeps the pointer to the module for as long as the connection has it registered, hence
// one static instance for all connections.
const sqlite3_module &Module()
{
    static const sqlite3_module module = [] {
        sqlite3_module m;
        // Methods not set below stay null, which tells SQLite they are not offered; without
        // xUpdate the table is read-only.
        std::memset(&m, 0, sizeof m);
        // No xCreate: the table exists only as the function, never in a schema.
        m.xConnect = Connect;
        m.xBestIndex = BestIndex;
        m.xDisconnect = Disconnect;
        m.xDestroy = Disconnect;
        m.xOpen = Open;
        m.xClose = Close;
        m.xFilter = Filter;
        m.xNext = Next;
        m.xEof = Eof;
        m.xColumn = Column;
        m.xRowid = Rowid;
        return m;
    }();
    return module;
}

} // namespace

// A variant holding a null QString or QByteArray does not itself count as null in Qt 6, so the
// contents are asked as well. An empty text that is not null stays a text.
bool IsBoundNull(const QVariant &value)
{
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().isNull();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isNull();
    return false;
}

// Writes only the header. Rows have no separator, so the caller must add exactly this many values
// for each row, in column order.
PackedRows::PackedRows(int columns)
{
    if (columns < 1 || columns > kPackedRowsMaxColumns)
        throw CorbaltError(kInvalidArgument, kPackedRowsSource,
                           QStringLiteral("Rows have from 1 to %1 columns, not %2.").arg(kPackedRowsMaxColumns).arg(columns));
    char count[4];
    qToLittleEndian(static_cast<quint32>(columns), count);
    m_bytes.append(count, sizeof count);
}

void PackedRows::Add(const QVariant &value)
{
    if (IsBoundNull(value)) {
        AddNull();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        AppendNumber(m_bytes, kInteger, static_cast<quint64>(value.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        quint64 bits;
        // The bits are copied unchanged, so Column gets back exactly the same double.
        std::memcpy(&bits, &number, sizeof bits);
        AppendNumber(m_bytes, kReal, bits);
        return;
    }
    default:
        break;
    }
    // Bytes are taken as UTF-8 already. Any type without a case above, such as a date, travels as
    // the text toString gives it.
    const QByteArray text = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    char head[5];
    head[0] = kText;
    qToLittleEndian(static_cast<quint32>(text.size()), head + 1);
    m_bytes.append(head, sizeof head);
    m_bytes.append(text);
}

void PackedRows::AddInteger(qint64 number)
{
    AppendNumber(m_bytes, kInteger, static_cast<quint64>(number));
}

void PackedRows::AddNull()
{
    m_bytes.append(kNull);
}

// The registration holds for this one connection, so each newly opened one needs its own call
// before a statement names corbalt_rows.
void RegisterPackedRows(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked first because the cast below reads the variant's data as an sqlite3
    // pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw CorbaltError(kInvalidArgument, kPackedRowsSource, QStringLiteral("The connection is not an SQLite one."));
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (connection == nullptr
        || sqlite3_create_module_v2(connection, "corbalt_rows", &Module(), nullptr, nullptr) != SQLITE_OK)
        throw CorbaltError(kInvalidArgument, kPackedRowsSource,
                           QStringLiteral("SQLite refused the rows function: %1")
                               .arg(connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString()));
}

} // namespace Corbalt::Platform::detail
