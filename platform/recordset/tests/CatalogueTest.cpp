/*
 * Checks how a schema catalogue is read from a SQLite database and how it answers lookups
 * afterwards: declared types, sizes, ranges, flags, keys, views and names in any case. Most tests
 * call one helper that creates a small schema in memory, reads it into a catalogue and closes the
 * database; they then compare lookups with a table of expected rows. One test fills a catalogue by
 * hand to watch tables being added and replaced, and one reads the product's own schema through a
 * shared reference.
 */
#include "RecordsetTestSupport.h"

#include "platform/recordset/SchemaCatalogue.h"

#include "dbtools/schema/Migrations.h"
#include "testing/DbFixture.h"

#include <limits>

namespace Corbalt::Platform {
namespace {

// A small schema that shows every declared type the catalogue tells apart.
SchemaCatalogue sampleCatalogue()
{
    // An in-memory SQLite database lives and dies with its connection, so the DDL and the reading
    // of the catalogue must share this one.
    Connection db = Connection::CreateSQLite(QStringLiteral(":memory:"), nullptr);
    Command run(db);
    // Untyped has no declared type at all, which SQLite accepts. AUTOINCREMENT also makes SQLite
    // create its own table sqlite_sequence, which the test of views expects to be left out.
    run.Execute(QStringLiteral(
        "CREATE TABLE Sample (SampleID INTEGER PRIMARY KEY AUTOINCREMENT, Flag SMALLINT, Big BIGINT, "
        "Ratio DOUBLE PRECISION, Weight REAL, Amount MONEY, Points NUMERIC(9,2), Price DECIMAL(5,1), "
        "Stamp TIMESTAMP, Moment DATETIME, Day DATE, Name VARCHAR(50), Code CHAR(3), Notes TEXT, Data BLOB, "
        "Untyped, Count INTEGER)"));
    // PairKey and TextKey are the counter-examples for the key column: the first has a key of two
    // integer columns, the second a key of one column that is not an integer.
    run.Execute(QStringLiteral("CREATE TABLE PairKey (A INTEGER, B INTEGER, PRIMARY KEY (A, B))"));
    run.Execute(QStringLiteral("CREATE TABLE TextKey (Code VARCHAR(5) PRIMARY KEY, Label TEXT)"));
    // Doubled is an expression, so SQLite reports no declared type for it. That makes it the
    // column to which a test later gives a type by hand.
    run.Execute(QStringLiteral("CREATE VIEW SampleView AS SELECT SampleID, Name, Amount * 2 AS Doubled FROM Sample"));
    // Each column changes one thing about its check: the order of the values, quotes round the
    // name, a range, other values, another column's name, or a place after the comma as a table
    // constraint.
    run.Execute(QStringLiteral(
        "CREATE TABLE Flags (FlagsID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "Active SMALLINT NOT NULL DEFAULT 1 CHECK (Active IN (0, 1)), "
        "\"Show Result\" SMALLINT CHECK (\"Show Result\" IN (1,0)), "
        "Weeks SMALLINT CHECK (Weeks BETWEEN -32768 AND 32767), "
        "Level SMALLINT CHECK (Level IN (0, 2)), "
        "Borrowed SMALLINT CHECK (Active IN (0, 1)), "
        "Late SMALLINT, CHECK (Late IN (0, 1)))"));
    // The catalogue must be read before the database is closed. The tests use it after that, so
    // they also rely on it needing no connection for its lookups.
    SchemaCatalogue catalogue = SchemaCatalogue::FromSQLite(db.database());
    db.Close();
    return catalogue;
}

TEST(SchemaCatalogueTest, ReadsKindsAndSizesFromTheDeclaredTypes)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    // Several kinds share a type code: Double and Numeric give 5, DateTime and Date give 7, Text
    // and LongText give 8. The kind is therefore checked apart from the code.
    struct Row
    {
        const char *column;
        ColumnKind kind;
        int size;
        int typeCode;
    };
    // A size belongs to text with a declared length: VARCHAR(50) gives 50 and CHAR(3) gives 3. The
    // numbers of NUMERIC(9,2) are precision and scale, so its size stays 0.
    const Row rows[] = {
        {"SampleID", ColumnKind::Integer, 0, 2}, {"Flag", ColumnKind::Integer, 0, 2},
        {"Big", ColumnKind::Integer, 0, 2},      {"Ratio", ColumnKind::Double, 0, 5},
        {"Weight", ColumnKind::Double, 0, 5},    {"Amount", ColumnKind::Currency, 0, 6},
        {"Points", ColumnKind::Numeric, 0, 5},   {"Price", ColumnKind::Numeric, 0, 5},
        {"Stamp", ColumnKind::DateTime, 0, 7},   {"Moment", ColumnKind::DateTime, 0, 7},
        {"Day", ColumnKind::Date, 0, 7},         {"Name", ColumnKind::Text, 50, 8},
        {"Code", ColumnKind::Text, 3, 8},        {"Notes", ColumnKind::LongText, 0, 8},
        {"Data", ColumnKind::Unknown, 0, 0},     {"Untyped", ColumnKind::Unknown, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.column);
        // Both names are passed in a case the DDL does not use, for example "sample" and
        // "SAMPLEID".
        const CatalogueColumn *c = catalogue.Column(QStringLiteral("sample"), QString::fromLatin1(row.column).toUpper());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, QString::fromLatin1(row.column)); // the DDL's spelling, whatever the lookup's
        EXPECT_EQ(c->table, QStringLiteral("Sample"));
        EXPECT_EQ(c->kind, row.kind);
        EXPECT_EQ(c->definedSize, row.size);
        EXPECT_EQ(TypeCode(c->kind), row.typeCode);
    }
}

TEST(SchemaCatalogueTest, KeepsPrecisionScaleAndRanges)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    // The lowest value of each type is written as -max - 1, because its positive counterpart does
    // not fit: 32768 is beyond a 16-bit integer, and the same holds at 64 bits.
    constexpr qint64 i16 = 32767, i32 = 2147483647, i64 = std::numeric_limits<qint64>::max();
    struct Row
    {
        const char *column;
        int precision;
        int scale;
        qint64 min;
        qint64 max;
    };
    // A scale of -1 means that the type has none, which differs from a scale of 0. A range of 0 to
    // 0 means that no range is kept. MONEY gets 19 and 4 although the DDL names no numbers.
    // SampleID and Count are both declared INTEGER, yet the generated key gets the 64-bit range
    // and Count the 32-bit one.
    const Row rows[] = {
        {"Points", 9, 2, 0, 0},         {"Price", 5, 1, 0, 0},
        {"Amount", 19, 4, 0, 0},        {"Flag", 0, -1, -i16 - 1, i16},
        {"SampleID", 0, -1, -i64 - 1, i64}, {"Big", 0, -1, -i64 - 1, i64}, // a generated key: the back-end's own
        {"Count", 0, -1, -i32 - 1, i32},
        {"Name", 0, -1, 0, 0},          {"Ratio", 0, -1, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.column);
        const CatalogueColumn *c = catalogue.Column(QStringLiteral("Sample"), QString::fromLatin1(row.column));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->precision, row.precision);
        EXPECT_EQ(c->scale, row.scale);
        EXPECT_EQ(c->minValue, row.min);
        EXPECT_EQ(c->maxValue, row.max);
        // Sample has no check constraints, so even its SMALLINT column called Flag must not count
        // as a flag: the name decides nothing.
        EXPECT_FALSE(c->flag);
    }
    // A precision given alone means a scale of 0, while a bare NUMERIC reports precision 0. A type
    // the reader does not know gives Unknown instead of an error, and a type name of two words
    // still yields its length.
    const DeclaredType bare = ReadDeclaredType(QStringLiteral("numeric(12)"));
    EXPECT_EQ(bare.kind, ColumnKind::Numeric);
    EXPECT_EQ(bare.precision, 12);
    EXPECT_EQ(bare.scale, 0);
    EXPECT_EQ(ReadDeclaredType(QStringLiteral("NUMERIC")).precision, 0);
    EXPECT_EQ(ReadDeclaredType(QStringLiteral("interval")).kind, ColumnKind::Unknown);
    EXPECT_EQ(ReadDeclaredType(QStringLiteral("character varying(20)")).definedSize, 20);
}

TEST(SchemaCatalogueTest, FlagsAreTheColumnsCheckedToBeZeroOrOne)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    struct Row
    {
        const char *column;
        bool flag;
    };
    // Borrowed carries a zero-or-one check, but the check tests Active, so Borrowed is no flag.
    // Level allows 0 and 2, which is not enough either.
    const Row rows[] = {
        {"Active", true},    {"Show Result", true}, // quoted, either order of the values
        {"Weeks", false},    {"Level", false},      // other checks
        {"Borrowed", false}, {"Late", true},        // a check of another column; a table constraint
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.column);
        const CatalogueColumn *c = catalogue.Column(QStringLiteral("flags"), QString::fromLatin1(row.column));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->flag, row.flag);
        // Being a flag does not narrow the range to 0 and 1: the six columns are all SMALLINT and
        // keep its lowest value.
        EXPECT_EQ(c->minValue, -32768);
    }
}

TEST(SchemaCatalogueTest, DeclaredTypesBringPrecisionAndRange)
{
    SchemaCatalogue catalogue = sampleCatalogue();
    // Only a difference is expected of the revision after a change, not that it grows or by how
    // much.
    const quint64 before = catalogue.Revision();
    catalogue.DeclareColumnType(QStringLiteral("sampleview"), QStringLiteral("DOUBLED"),
                                QStringLiteral("NUMERIC(7,3)"));
    // The pointer is fetched once and read again after the second declaration, so declaring a type
    // must change the column in place and not move it.
    const CatalogueColumn *c = catalogue.Column(QStringLiteral("SampleView"), QStringLiteral("Doubled"));
    EXPECT_EQ(c->kind, ColumnKind::Numeric);
    EXPECT_EQ(c->precision, 7);
    EXPECT_EQ(c->scale, 3);
    catalogue.DeclareColumnType(QStringLiteral("SampleView"), QStringLiteral("Doubled"), QStringLiteral("SMALLINT"));
    EXPECT_EQ(c->kind, ColumnKind::Integer);
    // A new declaration replaces the whole of the old one: the 3 decimals of NUMERIC(7,3) must not
    // linger once the column is a SMALLINT.
    EXPECT_EQ(c->scale, -1);
    EXPECT_EQ(c->maxValue, 32767);
    EXPECT_NE(catalogue.Revision(), before);
}

TEST(SchemaCatalogueTest, TablesAddedOrReplacedAreFoundByName)
{
    SchemaCatalogue catalogue;
    CatalogueTable first{QStringLiteral("Line"), {}, QString(), false};
    first.columns.append({QStringLiteral("Line"), QStringLiteral("LineID"), ColumnKind::Integer});
    first.columns.append({QStringLiteral("Line"), QStringLiteral("Odds"), ColumnKind::Text, 10});
    // Line is added before Alpha so that the two orders differ: ColumnsNamed sorts by table and
    // puts Alpha first, while the canonical spelling comes from Line, the first added.
    catalogue.AddTable(first);
    CatalogueTable other{QStringLiteral("Alpha"), {}, QString(), false};
    other.columns.append({QStringLiteral("Alpha"), QStringLiteral("ODDS"), ColumnKind::Integer});
    catalogue.AddTable(other);
    ASSERT_EQ(catalogue.ColumnsNamed(QStringLiteral("odds")).size(), 2);
    EXPECT_EQ(catalogue.ColumnsNamed(QStringLiteral("odds"))[0]->table, QStringLiteral("Alpha")); // by table name
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("odds")), QStringLiteral("Odds"));       // the first added

    const quint64 before = catalogue.Revision();
    // LINE and Line are the same table to the catalogue, so the old columns go as a whole and are
    // not merged with the new. Odds then exists in Alpha alone, and the canonical spelling turns
    // to ODDS.
    CatalogueTable replacement{QStringLiteral("LINE"), {}, QString(), false};
    replacement.columns.append({QStringLiteral("LINE"), QStringLiteral("Price"), ColumnKind::Currency});
    catalogue.AddTable(replacement);
    EXPECT_NE(catalogue.Revision(), before);
    EXPECT_EQ(catalogue.Column(QStringLiteral("line"), QStringLiteral("Odds")), nullptr);
    EXPECT_EQ(catalogue.Column(QStringLiteral("line"), QStringLiteral("price"))->kind, ColumnKind::Currency);
    EXPECT_EQ(catalogue.ColumnsNamed(QStringLiteral("odds")).size(), 1);
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("odds")), QStringLiteral("ODDS"));
    // A table that is not the catalogue's own is searched by itself.
    EXPECT_EQ(catalogue.Column(replacement, QStringLiteral("PRICE")), &replacement.columns[0]);

    // A copy gets a revision of its own although its content is equal, so one number never stands
    // for both catalogues.
    const SchemaCatalogue copy = catalogue;
    EXPECT_NE(copy.Revision(), catalogue.Revision());
    EXPECT_EQ(copy.Column(QStringLiteral("LINE"), QStringLiteral("PRICE"))->name, QStringLiteral("Price"));
}

TEST(SchemaCatalogueTest, KeyIsTheOnlyIntegerPrimaryKeyColumn)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    EXPECT_EQ(catalogue.Table(QStringLiteral("SAMPLE"))->keyColumn, QStringLiteral("SampleID"));
    EXPECT_TRUE(catalogue.Column(QStringLiteral("Sample"), QStringLiteral("sampleid"))->key);
    // A is an integer and part of the primary key, but a key of two columns names no key column,
    // and A itself is not marked as key.
    EXPECT_TRUE(catalogue.Table(QStringLiteral("PairKey"))->keyColumn.isEmpty());
    EXPECT_FALSE(catalogue.Column(QStringLiteral("PairKey"), QStringLiteral("A"))->key);
    EXPECT_TRUE(catalogue.Table(QStringLiteral("TextKey"))->keyColumn.isEmpty());
}

TEST(SchemaCatalogueTest, ViewsAreCataloguedWithTheirColumns)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    const CatalogueTable *view = catalogue.Table(QStringLiteral("sampleview"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->view);
    ASSERT_EQ(view->columns.size(), 3);
    EXPECT_EQ(view->columns[2].name, QStringLiteral("Doubled"));
    // The names come sorted, with tables and views mixed, although Flags was created last.
    EXPECT_EQ(catalogue.TableNames(),
              (QStringList{QStringLiteral("Flags"), QStringLiteral("PairKey"), QStringLiteral("Sample"),
                           QStringLiteral("SampleView"), QStringLiteral("TextKey")}));
    EXPECT_EQ(catalogue.Table(QStringLiteral("sqlite_sequence")), nullptr);
}

TEST(SchemaCatalogueTest, CanonicalNamesIgnoreCase)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("sampleid")), QStringLiteral("SampleID"));
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("DOUBLED")), QStringLiteral("Doubled"));
    // An unknown column name yields an empty optional, and an unknown table below yields a null
    // pointer: neither lookup throws.
    EXPECT_FALSE(catalogue.CanonicalColumnName(QStringLiteral("Nothing")).has_value());
    EXPECT_EQ(catalogue.ColumnsNamed(QStringLiteral("name")).size(), 2); // Sample and SampleView
    EXPECT_EQ(catalogue.Column(QStringLiteral("Nowhere"), QStringLiteral("Name")), nullptr);
}

TEST(SchemaCatalogueTest, ProductSchemaKeepsTheNamesOfItsDdl)
{
    const SchemaCatalogue &catalogue = Schema::Catalogue();
    EXPECT_EQ(catalogue.Table(QStringLiteral("sport"))->keyColumn, QStringLiteral("SportID"));
    // Key and Group are SQL keywords as well as column names here, and must come back with the
    // DDL's capitals.
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("key")), QStringLiteral("Key"));
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("group")), QStringLiteral("Group"));
    EXPECT_EQ(catalogue.Column(QStringLiteral("Player"), QStringLiteral("creditlimit"))->kind, ColumnKind::Currency);
    EXPECT_EQ(catalogue.Column(QStringLiteral("PaymentHistory"), QStringLiteral("PaymentDate"))->kind,
              ColumnKind::DateTime);
}

} // namespace
} // namespace Corbalt::Platform
