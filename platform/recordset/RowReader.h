#pragma once

#include "platform/recordset/Connection.h"
#include "platform/recordset/SchemaCatalogue.h"
#include "platform/recordset/SqlParameters.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace Corbalt::Platform {

// A forward-only pass over a statement's rows, for read-only work over many rows (grading,
// reports, exports): the rows come from the driver one at a time and nothing of them is kept or
// copied. Each field reads as a Recordset reads it: catalogued kinds (typed once at Open),
// Null for a database null, money as Currency, dates as local wall time. A column the catalogue
// does not type takes its kind from the values as they come.
//
// On PostgreSQL the rows stream over the connection: another statement run on the same
// connection before the pass ends cuts the stream, and Next() then throws rather than end
// early. Run such statements on a second connection, or after the pass.
//
//     RowReader rows;
//     rows.Open(sql, db, QVariantList{playerId});
//     const int amount = rows.IndexOf(QStringLiteral("WagerAmt"));
//     while (rows.Next())
//         total += rows.Value(amount).value<Currency>();
class RowReader
{
public:
    RowReader();
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // Runs the statement; the reader stands before the first row. An open reader is closed
    // first. Throws CorbaltError (kDatabaseFailure, the driver's message) on failure.
    void Open(const QString &sql, const Connection &connection, const SqlParameters &params = {});
    bool Next(); // onto the next row; false after the last (and from then on)
    bool IsOpen() const;
    int FieldCount() const;
    QString Name(int index) const;          // as a Recordset names the column
    int IndexOf(const QString &name) const; // without regard to case; -1 when absent
    QVariant Value(int index) const;        // of the current row; kNoCurrentRecord without one
    ColumnKind Kind(int index) const;
    // The same fields for passes over many rows, without a QVariant for each: a whole number of
    // an integer (or untyped) column, false for Null and for any other value (Value reads those);
    // whether the field is Null; a text column's text ("" for Null), any other kind as
    // Variant::Text of its Value.
    bool WholeNumber(int index, qint64 *number) const;
    bool IsNull(int index) const;
    QString Text(int index) const;
    void Close(); // gives the statement back; a reader also closes when it goes

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace Corbalt::Platform
