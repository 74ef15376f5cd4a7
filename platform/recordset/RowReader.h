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
    friend class CopiedRows;
    struct State;
    std::unique_ptr<State> d;
};

// Rows copied off a reader field by field, to be read later as the reader read them (Value,
// WholeNumber, IsNull, Text), on any thread and after the reader has gone. A pass over many rows
// then spends on the connection's thread only the copy; what is made of the fields is made
// elsewhere. On SQLite a field is copied as stored (a number, the text's bytes); on PostgreSQL as
// the reader's value.
//
//     CopiedRows picks(rows, {cLine, cPrice});
//     while (rows.Next())
//         picks.Copy(rows);
//     ... later, on another thread: picks.Text(row, 0)
class CopiedRows
{
public:
    // The reader's fields to copy, by their indexes: a field below is a place in this list. The
    // reader must be open.
    CopiedRows(const RowReader &reader, QList<int> fields);
    CopiedRows();
    ~CopiedRows();
    CopiedRows(CopiedRows &&) noexcept;
    CopiedRows &operator=(CopiedRows &&) noexcept;

    void Reserve(qsizetype rows);
    // The reader's current row; kNoCurrentRecord without one.
    void Copy(const RowReader &reader);
    qsizetype Rows() const;

    QVariant Value(qsizetype row, int field) const;
    bool WholeNumber(qsizetype row, int field, qint64 *number) const;
    bool IsNull(qsizetype row, int field) const;
    QString Text(qsizetype row, int field) const;

    // One copied row, read with the reader's own calls: code that reads a row reads either.
    class Row
    {
    public:
        Row(const CopiedRows &rows, qsizetype row) : m_rows(&rows), m_row(row) {}
        QVariant Value(int field) const { return m_rows->Value(m_row, field); }
        bool WholeNumber(int field, qint64 *number) const { return m_rows->WholeNumber(m_row, field, number); }
        bool IsNull(int field) const { return m_rows->IsNull(m_row, field); }
        QString Text(int field) const { return m_rows->Text(m_row, field); }

    private:
        const CopiedRows *m_rows;
        qsizetype m_row;
    };
    Row At(qsizetype row) const { return Row(*this, row); }

    struct Store; // the reader's own code reads it

private:
    std::unique_ptr<Store> d;
};

} // namespace Corbalt::Platform
