#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace Corbalt::Platform {

// The column kinds the data layer tells apart. TypeCode() gives the variant type codes that
// callers compare with: 2 integer, 5 double or numeric, 6 currency, 7 date, 8 text.
enum class ColumnKind {
    Unknown,
    Integer,   // INTEGER, SMALLINT, BIGINT
    Double,    // DOUBLE PRECISION, REAL
    Numeric,   // NUMERIC(p,s) other than money
    Currency,  // MONEY in SQLite DDL, NUMERIC(19,4) in PostgreSQL
    Date,      // DATE
    DateTime,  // TIMESTAMP
    Text,      // VARCHAR(n)
    LongText,  // TEXT
};

int TypeCode(ColumnKind kind);

struct CatalogueColumn
{
    QString table;      // canonical table name, e.g. "Sport"
    QString name;       // canonical column name, e.g. "SportID"
    ColumnKind kind = ColumnKind::Unknown;
    int definedSize = 0; // VARCHAR length; 0 where the type has none
    bool key = false;    // the table's generated primary key
    bool notNull = false;
    int precision = 0;   // NUMERIC(p,s): p; 0 where the type has none
    int scale = -1;      // NUMERIC(p,s): s; -1 where the type has none
    bool flag = false;   // a 0/1 flag (CHECK (Name IN (0, 1)) in the DDL)
    qint64 minValue = 0; // integer columns: the range the type holds (SMALLINT -32768..32767)
    qint64 maxValue = 0;
};

struct CatalogueTable
{
    QString name;                   // canonical
    QList<CatalogueColumn> columns; // in table order
    QString keyColumn;              // empty when the table has no single generated key
    bool view = false;
};

// What the data layer knows of the schema: canonical names, kinds and sizes. It is read from the
// SQLite form of the DDL (which keeps names and declared types as written), so it cannot drift
// from the migrations; a test compares it with the PostgreSQL form.
class SchemaCatalogue
{
public:
    // Reads every table and view of an SQLite database that holds the migrated schema.
    static SchemaCatalogue FromSQLite(const QSqlDatabase &db);

    const CatalogueTable *Table(const QString &name) const;          // case-insensitive
    const CatalogueColumn *Column(const QString &table, const QString &column) const;
    // A column name's canonical case when any table has it ("sportid" -> "SportID").
    std::optional<QString> CanonicalColumnName(const QString &name) const;
    // Every catalogued column of that name, tables and views, by table name.
    QList<const CatalogueColumn *> ColumnsNamed(const QString &column) const;
    QStringList TableNames() const; // canonical, sorted
    bool IsEmpty() const { return m_tables.isEmpty(); }

    void AddTable(const CatalogueTable &table);
    // Gives a column the kind its declared type text names ("MONEY", "NUMERIC(9,2)"): SQLite
    // declares no type for a view column computed by an expression, so the schema scripts
    // declare those.
    void DeclareColumnType(const QString &table, const QString &column, const QString &declaredType);

private:
    QHash<QString, CatalogueTable> m_tables; // by lower-case name
    QHash<QString, QString> m_canonicalColumns; // lower-case -> canonical
    QSet<QString> m_canonicalFromView;          // names whose spelling so far comes from a view
};

} // namespace Corbalt::Platform
