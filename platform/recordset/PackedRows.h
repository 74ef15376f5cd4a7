#pragma once

// Rows of values packed into one byte array, and the SQLite table function that reads them back:
// "corbalt_rows(?) AS V" gives one row per packed row, as V.column1, V.column2, ... A bound array
// of thousands of rows then costs one bind and a walk over bytes, where JSON text cost building,
// escaping and parsing every value again for each column read.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace Corbalt::Platform::detail {

// Null as the drivers bind it: a null text or byte array is Null too, not an empty one.
bool IsBoundNull(const QVariant &value);

// The most columns a packed row may have (the table function declares that many).
inline constexpr int kPackedRowsMaxColumns = 64;

class PackedRows
{
public:
    explicit PackedRows(int columns);

    // The next value, in row order; a value that is not Null, a whole number or a fraction is
    // packed as its text (values are in their stored form already).
    void Add(const QVariant &value);
    // A whole number, as Add packs one, without a value to look at.
    void AddInteger(qint64 number);
    void AddNull();
    // The packed rows, to be bound as one value.
    QByteArray Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Makes corbalt_rows(?) known to one open SQLite connection. Throws when SQLite refuses it.
void RegisterPackedRows(const QSqlDatabase &db);

} // namespace Corbalt::Platform::detail
