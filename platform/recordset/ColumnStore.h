#pragma once

// The values of one recordset column as read, held compactly: a cell of 8 bytes per row for
// integers, numbers, money and dates (dates as wall times, so that reading them needs no zone),
// texts in one buffer per column, anything else as QVariant. Internal to platform/recordset.

#include "platform/recordset/SqlValues.h"

#include "common/Currency.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

struct sqlite3_stmt;

namespace Corbalt::Platform::detail {

// What a sort compares of one value, taken out once per row: its class and the number, wall
// time or text it holds. Values of different classes compare as CompareForSort does.
struct SortValue
{
    enum Class : quint8 { Null, Number, Date, Text, Other } cls = Null;
    double number = 0;
    qint64 when = 0;  // julian day * 86400000 + milliseconds of the day
    QStringView text; // into the store or into owned
    QString owned;
    QVariant value; // Other, and the value itself for comparisons across classes
};

// Ascending order: Null first, numbers by value, dates by wall time, texts without case.
int CompareSortValues(const SortValue &a, const SortValue &b);
SortValue SortValueOf(const QVariant &value);

class ColumnStore
{
public:
    explicit ColumnStore(const ColumnReader &reader);

    int size() const { return static_cast<int>(m_null.size()); }
    ColumnKind kind() const { return m_reader.kind; }
    const ColumnReader &reader() const { return m_reader; }

    // Appends the value of the query's current row, read as ColumnReader::Read reads it.
    void appendRead(const QSqlQuery &query, int index);
    // The same from the SQLite statement's current row (SqliteSteps).
    void appendSqlite(sqlite3_stmt *statement, int index);
    // Appends a value as the driver gives it (ColumnReader::Raw).
    void appendRaw(const QVariant &raw);
    // Appends a value in the form Value() gives back.
    void append(const QVariant &value);
    QVariant value(int row) const;
    // Variant::Text of value(row), without a QVariant for texts and whole numbers.
    QString text(int row) const;
    bool isNull(int row) const { return m_null[static_cast<std::size_t>(row)]; }
    SortValue sortValue(int row) const;

    // For a column the catalogue does not type: its values, to be retyped after reading, and
    // the kind they turned out to have.
    bool holdsVariants() const { return m_cells == Cells::Variant; }
    QList<QVariant> &variants() { return m_variants; }
    void setKind(ColumnKind kind) { m_reader.kind = kind; }

private:
    enum class Cells : quint8 { Integer, Double, Currency, Date, DateTime, Text, Variant };

    // The text a Text cell points to in the buffer ("" for an empty one).
    QString storedText(qint64 cell) const;
    void appendNull();
    void appendCell(qint64 cell);
    void appendText(QStringView text);
    void appendAscii(QLatin1String text);
    void appendDateTime(const QDateTime &value);
    bool tryAppend(const QVariant &value);
    void toVariants(); // a value that fits no cell: the column keeps QVariants from then on

    ColumnReader m_reader;
    Cells m_cells = Cells::Variant;
    std::vector<qint64> m_values;   // doubles bit for bit; texts as offset << 24 | length
    std::vector<bool> m_null;
    std::vector<char16_t> m_text;
    QList<QVariant> m_variants;
};

} // namespace Corbalt::Platform::detail
