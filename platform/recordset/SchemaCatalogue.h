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
    qint64 minValue = 0; // integer columns: the range the type holds on both back-ends
    qint64 maxValue = 0; // (SMALLINT -32768..32767, INTEGER 32-bit, BIGINT 64-bit); 0..0 otherwise
};

// What a declared type text tells of a column: "NUMERIC(9,2)" is numeric with precision 9 and
// scale 2, "VARCHAR(50)" text of at most 50 characters, "SMALLINT" an integer in -32768..32767.
// MONEY is money as PostgreSQL keeps it, NUMERIC(19,4).
struct DeclaredType
{
    ColumnKind kind = ColumnKind::Unknown;
    int definedSize = 0;
    int precision = 0;
    int scale = -1;
    qint64 minValue = 0;
    qint64 maxValue = 0;
};
DeclaredType ReadDeclaredType(const QString &declared);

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
    SchemaCatalogue();
    SchemaCatalogue(const SchemaCatalogue &other);
    SchemaCatalogue(SchemaCatalogue &&other) noexcept;
    SchemaCatalogue &operator=(const SchemaCatalogue &other);
    SchemaCatalogue &operator=(SchemaCatalogue &&other) noexcept;
    ~SchemaCatalogue() = default;

    // Reads every table and view of an SQLite database that holds the migrated schema.
    static SchemaCatalogue FromSQLite(const QSqlDatabase &db);

    // Lookups by case-folded name, by hash; the pointers stay valid until the catalogue changes.
    const CatalogueTable *Table(const QString &name) const;
    const CatalogueColumn *Column(const QString &table, const QString &column) const;
    const CatalogueColumn *Column(const CatalogueTable &table, const QString &column) const; // table: ours
    // A column name's canonical case when any table has it ("sportid" -> "SportID").
    std::optional<QString> CanonicalColumnName(const QString &name) const;
    // Every catalogued column of that name, tables and views, by table name.
    QList<const CatalogueColumn *> ColumnsNamed(const QString &column) const;
    QStringList TableNames() const; // canonical, sorted
    bool IsEmpty() const { return m_tables.isEmpty(); }
    // A number no other catalogue, nor this one before its last change, has had: what caches of
    // statement analyses are keyed by, so that a catalogue made at a freed one's address never
    // finds the old one's pointers.
    quint64 Revision() const { return m_revision; }

    void AddTable(const CatalogueTable &table);
    // Gives a column the kind, size, precision, scale and range its declared type text names
    // ("MONEY", "NUMERIC(9,2)"): SQLite declares no type for a view column computed by an
    // expression, so the schema scripts declare those.
    void DeclareColumnType(const QString &table, const QString &column, const QString &declaredType);

private:
    void index(const CatalogueTable &table);
    void reindex();

    QHash<QString, CatalogueTable> m_tables;                      // by folded name
    QHash<QString, QHash<QString, qsizetype>> m_columnPositions; // folded table -> folded column -> position
    QHash<QString, QStringList> m_tablesWithColumn;              // folded column -> folded tables, sorted
    QHash<QString, QString> m_canonicalColumns;                  // folded -> canonical
    QSet<QString> m_canonicalFromView; // names whose spelling so far comes from a view
    quint64 m_revision;
};

} // namespace Corbalt::Platform
