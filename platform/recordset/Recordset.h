#pragma once

#include "platform/recordset/Connection.h"
#include "platform/recordset/FilterConditions.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "platform/recordset/SqlParameters.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

namespace Corbalt::Platform {

// Error numbers and texts of the recordset, with the numbers callers test for.
inline constexpr std::uint32_t kInvalidArgument = 0x800A0BB9u;    // 3001
inline constexpr std::uint32_t kNoCurrentRecord = 0x800A0BCDu;    // 3021
inline constexpr std::uint32_t kItemNotFound = 0x800A0CC1u;       // 3265
inline constexpr std::uint32_t kObjectClosed = 0x800A0E78u;       // 3704
inline constexpr std::uint32_t kConnectionClosed = 0x800A0E7Du;   // 3709
inline constexpr std::uint32_t kValueNotAccepted = 0x80040E21u;   // a value the column cannot hold
inline constexpr std::uint32_t kRowNotFound = 0x80040E38u;        // the row went away under an edit

// Edit modes of the current row.
inline constexpr int kEditNone = 0;
inline constexpr int kEditInProgress = 1;
inline constexpr int kEditAdd = 2;

// AbsolutePosition when there is no current row.
inline constexpr int kPositionUnknown = -1;
inline constexpr int kPositionBOF = -2;
inline constexpr int kPositionEOF = -3;

// The value a flag column (SMALLINT 0/1) stores: 1 for any true value (a True of
// -1; bool true; any non-zero number or number text; "True"), 0 for false, zero, "False", Null
// and Empty. Any other value throws CorbaltError 13 (type mismatch). Field::SetValue and the
// binding of statements convert flag columns with it.
int FlagValue(const QVariant &value);

// How a stored flag that reads as neither on nor off (2, "yes": a damaged or hand-edited row)
// counts. Each reader names the way that never widens a right or a money option.
enum class UnreadableFlag { CountsAsOff, CountsAsOn };

// Whether a flag a row holds is on: 1, true and "True" are on; 0, false, "False", "", Null and
// Empty are off; any other value counts as `unreadable` says. The one reader of stored flags.
bool StoredFlagOn(const QVariant &value, UnreadableFlag unreadable);

// Kinds a caller declares for result columns, by name (without regard to case). A declared kind
// wins over what the reading of the statement found: it types the computed columns of statements
// that reading gives up on (window functions, unions of unlike columns; see StatementAnalysis.h),
// so that a report's query reads money as money and dates as dates without the reader learning
// its SQL.
using ColumnKinds = QHash<QString, ColumnKind>;

namespace detail {
struct RecordsetState;
}

// One column of a recordset. Value and SetValue work on the recordset's current row.
class Field
{
public:
    QString Name() const;
    QVariant Value() const;         // throws kNoCurrentRecord when there is no current row
    QVariant OriginalValue() const; // as read from the database; Empty on a new row
    int Type() const;               // 2 integer, 5 double or numeric, 6 currency, 7 date, 8 text, 0 other
    ColumnKind Kind() const;
    int DefinedSize() const;        // VARCHAR length from the catalogue; 0 otherwise
    void SetValue(const QVariant &value) const; // a handle: the row changes, not the handle

private:
    friend class Recordset;
    Field(std::shared_ptr<detail::RecordsetState> state, int index);
    std::shared_ptr<detail::RecordsetState> m_state;
    int m_index;
};

// A client-side static recordset: Open reads every row into memory; navigation, Filter and Sort
// work on those rows; edits are written back to the base table by key with bound statements.
// A value type whose copies share one set of rows and one cursor, so recordset
// objects were shared references.
//
// Column names are the catalogue's canonical names ("SportID" on both back-ends); other columns
// keep the name the statement gives them (an alias with blanks: exactly as written). Database
// nulls read as Variant::Null(), never as an empty text. Dates and date-times read as QDate and
// QDateTime (local wall time), money columns as Corbalt::Currency, numeric columns as double
// rounded to four places, integer columns as int (qint64 when the value needs it).
//
// Edits stay pending on their rows until Update (the current row) or UpdateBatch (every row, in
// one transaction); moving to another row does not write.
class Recordset
{
public:
    Recordset();

    // Runs the statement and reads all its rows; the cursor is on the first. An open recordset
    // is closed first. Throws CorbaltError (kDatabaseFailure, the driver's message) on failure.
    // kinds, when given, type the columns they name (Requery keeps them).
    void Open(const QString &sql, const Connection &connection, const SqlParameters &params = {},
              const ColumnKinds &kinds = {});
    // Opens with the columns "SELECT * FROM table" gives and no rows, for AddNew: no statement
    // reaches the database when the catalogue has the table.
    void OpenEmpty(const QString &table, const Connection &connection);
    void Requery(); // the same statement and values again; Filter and Sort stay
    void Close();
    bool IsOpen() const;
    QString Source() const;
    Connection ActiveConnection() const;

    int RecordCount() const; // rows that pass the filter
    // BOF and EOF. (EOF itself is a macro of the C library.)
    bool IsBOF() const;
    bool IsEOF() const;
    void MoveFirst();    // on an empty recordset nothing happens
    void MoveLast();
    void MoveNext();     // throws kNoCurrentRecord at EOF
    void MovePrevious(); // throws kNoCurrentRecord at BOF
    int AbsolutePosition() const; // 1-based; kPositionBOF / kPositionEOF / kPositionUnknown
    void SetAbsolutePosition(int position); // 1..RecordCount, else kInvalidArgument

    int FieldCount() const;
    // (Qualified: inside the class the member names the function.)
    Platform::Field Field(const QString &name) const; // case-insensitive; kItemNotFound when absent
    Platform::Field Field(int index) const;           // 0-based; kItemNotFound when out of range
    QList<Platform::Field> Fields() const;
    QVariant Value(const QString &name) const;
    void SetValue(const QString &name, const QVariant &value);
    // The value of a column in the row at a 1-based position (pending edits included), without
    // moving the cursor: a view reads the rows it shows this way while the screen keeps its
    // place. kInvalidArgument outside 1..RecordCount, kItemNotFound for a column out of range.
    QVariant ValueAt(int position, int column) const;
    // A column of the current row (Text) or of the row at a position (TextAt) as Variant::Text
    // reads its value, Null as "": passes over many rows read texts and whole numbers this way
    // without a QVariant for each.
    QString Text(int column) const;
    QString TextAt(int position, int column) const;

    // The table that edits are written to: the first table after FROM when the catalogue has
    // it, unless set here (joins). Its key column comes from the catalogue.
    QString BaseTable() const;
    void SetBaseTable(const QString &table);
    QString KeyColumn() const;

    void AddNew();       // a new row at the end, every column Null; the cursor moves onto it
    void Update();       // writes the current row's pending edit or new row
    void CancelUpdate(); // drops the current row's pending edit (a new row goes away)
    void Delete();       // deletes the current row from the base table and from the recordset
    void UpdateBatch();  // writes every pending edit and new row in one transaction
    void CancelBatch();  // drops every pending edit and new row
    int EditMode() const; // of the current row: kEditNone, kEditInProgress, kEditAdd

    // Filter texts: [Field] = value, <>, <, >, <=, >=, LIKE 'a%' (also *),
    // IS [NOT] NULL, = Null, joined with AND / OR and parentheses; values are numbers,
    // 'texts' ('' for a quote) and #dates#. Texts compare without case. An empty text removes
    // the filter. A filter that cannot be read throws kInvalidArgument and the old one stays.
    QString Filter() const;
    void SetFilter(const QString &filter);
    // A grid's filter row, taken as it was typed (FilterConditions.h); it replaces a filter text,
    // as a filter text replaces it. No condition left removes the filter; an unknown column
    // throws kInvalidArgument and the old filter stays.
    FilterConditions Conditions() const;
    void SetFilter(const FilterConditions &conditions);
    // "Col1 ASC, [Col 2] DESC": a stable sort (numbers by value, texts without case, Null first).
    QString Sort() const;
    void SetSort(const QString &sort);
    // Puts the rows as read into another order: order[i] is the 0-based place, as read, of the row
    // that comes i-th (an order a caller worked out from the rows' values, which SQL cannot give).
    // A list that is not a rearrangement of every row throws kInvalidArgument. Filter and Sort stay;
    // Requery reads the rows in the statement's order again.
    void ArrangeRows(const std::vector<int> &order);

private:
    std::shared_ptr<detail::RecordsetState> d;
};

} // namespace Corbalt::Platform
