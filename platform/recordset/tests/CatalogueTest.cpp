#include "RecordsetTestSupport.h"

#include "platform/recordset/SchemaCatalogue.h"

#include "dbtools/schema/Migrations.h"
#include "testing/DbFixture.h"

namespace Corbalt::Platform {
namespace {

// A small schema that shows every declared type the catalogue tells apart.
SchemaCatalogue sampleCatalogue()
{
    Connection db = Connection::CreateSQLite(QStringLiteral(":memory:"), nullptr);
    Command run(db);
    run.Execute(QStringLiteral(
        "CREATE TABLE Sample (SampleID INTEGER PRIMARY KEY AUTOINCREMENT, Flag SMALLINT, Big BIGINT, "
        "Ratio DOUBLE PRECISION, Weight REAL, Amount MONEY, Points NUMERIC(9,2), Price DECIMAL(5,1), "
        "Stamp TIMESTAMP, Moment DATETIME, Day DATE, Name VARCHAR(50), Code CHAR(3), Notes TEXT, Data BLOB, "
        "Untyped)"));
    run.Execute(QStringLiteral("CREATE TABLE PairKey (A INTEGER, B INTEGER, PRIMARY KEY (A, B))"));
    run.Execute(QStringLiteral("CREATE TABLE TextKey (Code VARCHAR(5) PRIMARY KEY, Label TEXT)"));
    run.Execute(QStringLiteral("CREATE VIEW SampleView AS SELECT SampleID, Name, Amount * 2 AS Doubled FROM Sample"));
    SchemaCatalogue catalogue = SchemaCatalogue::FromSQLite(db.database());
    db.Close();
    return catalogue;
}

TEST(SchemaCatalogueTest, ReadsKindsAndSizesFromTheDeclaredTypes)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    struct Row
    {
        const char *column;
        ColumnKind kind;
        int size;
        int typeCode;
    };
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
        const CatalogueColumn *c = catalogue.Column(QStringLiteral("sample"), QString::fromLatin1(row.column).toUpper());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, QString::fromLatin1(row.column)); // the DDL's spelling, whatever the lookup's
        EXPECT_EQ(c->table, QStringLiteral("Sample"));
        EXPECT_EQ(c->kind, row.kind);
        EXPECT_EQ(c->definedSize, row.size);
        EXPECT_EQ(TypeCode(c->kind), row.typeCode);
    }
}

TEST(SchemaCatalogueTest, KeyIsTheOnlyIntegerPrimaryKeyColumn)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    EXPECT_EQ(catalogue.Table(QStringLiteral("SAMPLE"))->keyColumn, QStringLiteral("SampleID"));
    EXPECT_TRUE(catalogue.Column(QStringLiteral("Sample"), QStringLiteral("sampleid"))->key);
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
    EXPECT_EQ(catalogue.TableNames(),
              (QStringList{QStringLiteral("PairKey"), QStringLiteral("Sample"), QStringLiteral("SampleView"),
                           QStringLiteral("TextKey")}));
    EXPECT_EQ(catalogue.Table(QStringLiteral("sqlite_sequence")), nullptr);
}

TEST(SchemaCatalogueTest, CanonicalNamesIgnoreCase)
{
    const SchemaCatalogue catalogue = sampleCatalogue();
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("sampleid")), QStringLiteral("SampleID"));
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("DOUBLED")), QStringLiteral("Doubled"));
    EXPECT_FALSE(catalogue.CanonicalColumnName(QStringLiteral("Nothing")).has_value());
    EXPECT_EQ(catalogue.ColumnsNamed(QStringLiteral("name")).size(), 2); // Sample and SampleView
    EXPECT_EQ(catalogue.Column(QStringLiteral("Nowhere"), QStringLiteral("Name")), nullptr);
}

TEST(SchemaCatalogueTest, ProductSchemaKeepsTheNamesOfItsDdl)
{
    const SchemaCatalogue &catalogue = Schema::Catalogue();
    EXPECT_EQ(catalogue.Table(QStringLiteral("sport"))->keyColumn, QStringLiteral("SportID"));
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("key")), QStringLiteral("Key"));
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("group")), QStringLiteral("Group"));
    EXPECT_EQ(catalogue.Column(QStringLiteral("Player"), QStringLiteral("creditlimit"))->kind, ColumnKind::Currency);
    EXPECT_EQ(catalogue.Column(QStringLiteral("PaymentHistory"), QStringLiteral("PaymentDate"))->kind,
              ColumnKind::DateTime);
}

} // namespace
} // namespace Corbalt::Platform
