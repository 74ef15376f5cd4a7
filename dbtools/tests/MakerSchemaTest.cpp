// The maker's database on both back-ends: the product and its report catalogue with parameters.

#include "dbtools/schema/Migrations.h"
#include "testing/DbFixture.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>

using namespace Corbalt;
using Platform::Backend;
using Platform::ColumnKind;
using Schema::Database;

namespace {

// Binds the values to the question marks in order and returns the executed query, placed before
// its first row. A failure is recorded with ADD_FAILURE, which unlike ASSERT may stand in a
// function that returns a value; the caller then gets a query whose next() is false.
QSqlQuery runPrepared(const Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db.database());
    if (!query.prepare(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return query;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return query;
}

// Gives -1 when there is no row, which no count can be mistaken for. An SQL NULL reads as 0.
int firstInt(const Platform::Connection &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query = runPrepared(db, sql, values);
    return query.next() ? query.value(0).toInt() : -1;
}

// Throws where runPrepared only records a failure, because the database's setup cannot go on
// without its statement. The text runs unprepared, as CREATE DATABASE and DROP DATABASE take no
// bound name.
void exec(const Platform::Connection &db, const QString &sql)
{
    QSqlQuery query(db.database());
    if (!query.exec(sql))
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Maker test database"), query.lastError().text());
}

// A migrated maker's database: an SQLite file, or a database of its own on the test cluster.
class MakerDatabase
{
public:
    explicit MakerDatabase(Backend backend)
        : m_backend(backend)
    {
        if (backend == Backend::SQLite) {
            m_connection = Platform::Connection::CreateSQLite(m_folder.filePath(QStringLiteral("QZV.db")),
                                                              &Schema::MakerCatalogue());
        } else {
            // The counter tells databases of one process apart, the process number those of
            // different processes: process 4711 makes corbalt_qzv_4711_1, then corbalt_qzv_4711_2.
            static std::atomic<int> counter{0};
            m_login = Testing::PostgresAdminLogin();
            m_login.database = QStringLiteral("corbalt_qzv_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
            // Connects to the administrator's database, since the new one cannot be connected to
            // before it exists.
            Platform::Connection admin = Platform::Connection::OpenPostgreSQL(Testing::PostgresAdminLogin(), nullptr);
            exec(admin, QStringLiteral("CREATE DATABASE %1").arg(m_login.database));
            admin.Close();
            m_connection = Platform::Connection::OpenPostgreSQL(m_login, &Schema::MakerCatalogue());
        }
        Schema::Migrate(m_connection, Database::Maker);
    }

    ~MakerDatabase()
    {
        // Closed first, because a plain DROP DATABASE fails while a session is still connected.
        // For SQLite this is all there is to do: the temporary folder takes the file with it.
        m_connection.Close();
        if (m_backend == Backend::PostgreSQL) {
            // An exception leaving a destructor would end the whole test program, so a failed drop
            // is caught and recorded as a test failure instead.
            try {
                Platform::Connection admin = Platform::Connection::OpenPostgreSQL(Testing::PostgresAdminLogin(), nullptr);
                // Without FORCE: a role that is no superuser may not end the server's autovacuum
                // worker, which FORCE tries; a plain drop stops that worker itself.
                exec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_login.database));
                admin.Close();
            } catch (const CorbaltError &e) {
                ADD_FAILURE() << "dropping the maker test database failed: " << e.what();
            }
        }
    }

    Platform::Connection &connection() { return m_connection; }

private:
    Backend m_backend;
    // Declared before the connection, so it is destroyed after it, and the SQLite file is no
    // longer in use when the folder is deleted.
    QTemporaryDir m_folder;
    Platform::ServerLogin m_login;
    Platform::Connection m_connection;
};

// GoogleTest builds a new fixture for each test and back-end, so each starts from a freshly
// migrated database and may delete or add rows freely.
class MakerSchemaTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL)
            CORBALT_REQUIRE_POSTGRES();
        m_database = std::make_unique<MakerDatabase>(GetParam());
    }
    // When SetUp ended before making the database the pointer is still null, and resetting it does
    // nothing.
    void TearDown() override { m_database.reset(); }

    Platform::Connection &db() { return m_database->connection(); }

private:
    std::unique_ptr<MakerDatabase> m_database;
};

} // namespace

// The catalogue queries of the main program and of the reporting program find a product's
// reports and their parameters; a report's parameters go with it.
TEST_P(MakerSchemaTest, TheCatalogueListsAProductsReportsWithTheirParameters)
{
    // This row and the six control kinds below come from the maker's scripts; the test has added
    // nothing yet.
    EXPECT_EQ(firstInt(db(), QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode = ?"), {QStringLiteral("XQB")}), 1);
    for (const char *kind : {"TextBox", "ComboBox", "DatePicker", "LookUp", "MultiValue", "DateRange"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(firstInt(db(), QStringLiteral("SELECT COUNT(*) FROM ControlType WHERE Object = ?"), {QString::fromLatin1(kind)}),
                  1);
    }

    // The installed reports give way to the test's own.
    runPrepared(db(), QStringLiteral("DELETE FROM Report"), {});
    const int product = firstInt(db(), QStringLiteral("SELECT ProductID FROM Product WHERE ProductCode = 'XQB'"));
    // RETURNING hands back the generated key in the same statement on both back-ends, so no
    // back-end's own call for the last key is needed.
    QSqlQuery added = runPrepared(db(),
                          QStringLiteral("INSERT INTO Report (ProductID, Name, Description, Active, Object, SortOrder) "
                                         "VALUES (?, 'Pick Sheet', 'Games and lines', 1, 'QZXBPickSheetRpt.XBPickSheetRpt', 1) "
                                         "RETURNING ReportID"),
                          {product});
    ASSERT_TRUE(added.next());
    const int report = added.value(0).toInt();
    // Looks the control kind up by its Object instead of assuming a key. It has sort order 2 but
    // is inserted before the parameter with 1, so a listing in order of insertion would fail
    // below.
    runPrepared(db(),
        QStringLiteral("INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, Required, DataType, SortOrder) "
                       "SELECT ?, 'Game Date Range', ControlTypeID, 1, 'Date', 2 FROM ControlType WHERE Object = 'DateRange'"),
        {report});
    // No control kind has the key 999, so this insert also shows that the column accepts a kind
    // that does not exist.
    runPrepared(db(),
        QStringLiteral("INSERT INTO ReportParameter (ReportID, Name, ControlTypeID, DataType, SortOrder) "
                       "VALUES (?, 'Seasons', 999, 'Long', 1)"),
        {report});

    QSqlQuery reports = runPrepared(db(),
                            QStringLiteral("SELECT R.ReportID, R.Name, R.Object FROM Report R "
                                           "INNER JOIN Product P ON P.ProductID = R.ProductID AND P.ProductCode = ? "
                                           "WHERE R.Active = 1 ORDER BY R.SortOrder"),
                            {QStringLiteral("XQB")});
    ASSERT_TRUE(reports.next());
    EXPECT_EQ(reports.value(0).toInt(), report);
    EXPECT_EQ(reports.value(2).toString(), QStringLiteral("QZXBPickSheetRpt.XBPickSheetRpt"));

    // A parameter whose control kind is missing is still listed, with no kind.
    QSqlQuery parameters = runPrepared(db(),
                               QStringLiteral("SELECT P.Name, C.Object FROM ReportParameter P "
                                              "LEFT JOIN ControlType C ON C.ControlTypeID = P.ControlTypeID "
                                              "WHERE P.ReportID = ? ORDER BY P.SortOrder"),
                               {report});
    // "Seasons" comes first through its sort order. Its kind is null because of the LEFT JOIN; an
    // inner join would drop the parameter from the list.
    ASSERT_TRUE(parameters.next());
    EXPECT_EQ(parameters.value(0).toString(), QStringLiteral("Seasons"));
    EXPECT_TRUE(parameters.value(1).isNull());
    ASSERT_TRUE(parameters.next());
    EXPECT_EQ(parameters.value(1).toString(), QStringLiteral("DateRange"));

    runPrepared(db(), QStringLiteral("DELETE FROM Report WHERE ReportID = ?"), {report});
    // Counts the whole table, not just this report's rows: the installed reports were deleted at
    // the start, so their parameters must be gone too.
    EXPECT_EQ(firstInt(db(), QStringLiteral("SELECT COUNT(*) FROM ReportParameter")), 0);
    // The scripts leave six kinds, so a generated key must lie above 6. A PostgreSQL sequence left
    // at its start after rows were inserted with explicit keys would hand out 1 again and collide.
    const int next = firstInt(db(), QStringLiteral("INSERT INTO ControlType (Object) VALUES ('Spin') RETURNING ControlTypeID"));
    EXPECT_GT(next, 6);
}

CORBALT_INSTANTIATE_BACKENDS(MakerSchemaTest);

// The maker's catalogue is read from the SQLite scripts; the PostgreSQL scripts must say the same.
TEST(MakerCatalogue, PostgresScriptsMatchTheCatalogue)
{
    CORBALT_REQUIRE_POSTGRES();
    MakerDatabase database(Backend::PostgreSQL);
    const Platform::SchemaCatalogue &catalogue = Schema::MakerCatalogue();
    // Makes sure the catalogue was really read; an empty one would let the loop below pass without
    // comparing anything.
    ASSERT_NE(catalogue.Table(QStringLiteral("ReportParameter")), nullptr);
    for (const QString &tableName : catalogue.TableNames()) {
        SCOPED_TRACE(tableName.toStdString());
        const Platform::CatalogueTable *table = catalogue.Table(tableName);
        // PostgreSQL folds unquoted names to lower case, hence the lowered table name. The ordinal
        // position gives the columns in the order of their declaration, which the last comparison
        // relies on.
        QSqlQuery q = runPrepared(database.connection(),
                          QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM "
                                         "information_schema.columns WHERE table_schema = current_schema() "
                                         "AND table_name = ? ORDER BY ordinal_position"),
                          {tableName.toLower()});
        QStringList names;
        while (q.next()) {
            names << q.value(0).toString();
            const Platform::CatalogueColumn *c = catalogue.Column(tableName, q.value(0).toString());
            // Stops at a column that only PostgreSQL has, before the pointer is used.
            ASSERT_NE(c, nullptr) << "extra column " << q.value(0).toString().toStdString();
            const QString type = q.value(1).toString();
            if (c->kind == ColumnKind::Text) {
                EXPECT_EQ(type, QStringLiteral("character varying"));
                EXPECT_EQ(q.value(2).toInt(), c->definedSize);
            } else if (c->kind == ColumnKind::Integer) {
                // The catalogue has one integer kind for both widths, so either type is right. A
                // kind not named in these branches is compared by column name and position only.
                EXPECT_TRUE(type == QLatin1String("integer") || type == QLatin1String("smallint")) << type.toStdString();
            } else if (c->kind == ColumnKind::LongText) {
                EXPECT_EQ(type, QStringLiteral("text"));
            }
        }
        QStringList expected;
        for (const Platform::CatalogueColumn &c : table->columns)
            expected << c.name.toLower();
        // Comparing whole lists finds a missing column and a different order. A table PostgreSQL
        // lacks gives no rows, so its empty list fails here as well.
        EXPECT_EQ(names, expected);
    }
}
