#include "dbtools/schema/Migrations.h"
#include "platform/recordset/Command.h"
#include "testing/DbFixture.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Corbalt;
using Platform::Backend;
using Platform::ColumnKind;
using Schema::Database;

namespace {

class MigrationsTest : public Testing::BackendTest
{
};

bool tableExists(const Platform::Connection &db, const QString &lowerName)
{
    const QString sql = db.backend() == Backend::SQLite
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE lower(name) = ?")
        : QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_name = ?");
    QSqlQuery q(db.database());
    q.prepare(sql);
    q.addBindValue(lowerName);
    return q.exec() && q.next();
}

} // namespace

TEST_P(MigrationsTest, FreshDatabaseIsAtTheLatestVersionAndMigratingAgainDoesNothing)
{
    EXPECT_EQ(Schema::CurrentVersion(db()), Schema::LatestVersion(Database::Product));
    EXPECT_EQ(Schema::Migrate(db()), 0);
    EXPECT_EQ(Schema::CurrentVersion(db()), Schema::LatestVersion(Database::Product));
}

TEST_P(MigrationsTest, RefusesADatabaseNewerThanTheProgram)
{
    Platform::Command(db()).Execute(QStringLiteral("INSERT INTO SchemaVersion (Version, AppliedAt) VALUES (?, ?)"),
                                    QVariantList{Schema::LatestVersion(Database::Product) + 1,
                                                 QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
    try {
        Schema::Migrate(db());
        FAIL() << "a newer database was accepted";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kSchemaTooNew);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("newer than this program")));
    }
}

TEST_P(MigrationsTest, AFailingScriptLeavesTheDatabaseAsItWas)
{
    const int latest = Schema::CurrentVersion(db());
    QList<Schema::Migration> scripts = Schema::Migrations(Database::Product, backend());
    scripts.append({latest + 1, QStringLiteral("9999_broken.sql"),
                    QStringLiteral("CREATE TABLE Scratch (ScratchID INTEGER);\nINSERT INTO NoSuchTable VALUES (1);")});
    EXPECT_THROW(Schema::ApplyMigrations(db(), Database::Product, scripts), CorbaltError);
    EXPECT_EQ(Schema::CurrentVersion(db()), latest);
    EXPECT_FALSE(tableExists(db(), QStringLiteral("scratch")));
}

// The version row tells when a script ran in this computer's local time on both back-ends, as
// every other stamp of the book does.
TEST_P(MigrationsTest, AVersionIsStampedWithTheLocalClock)
{
    const int latest = Schema::CurrentVersion(db());
    QList<Schema::Migration> scripts = Schema::Migrations(Database::Product, backend());
    scripts.append({latest + 1, QStringLiteral("9999_nothing.sql"), QStringLiteral("SELECT 1;")});
    ASSERT_EQ(Schema::ApplyMigrations(db(), Database::Product, scripts), 1);
    const QDateTime applied = Platform::Command(db())
                                  .ExecuteScalar(QStringLiteral("SELECT AppliedAt FROM SchemaVersion WHERE Version = ?"),
                                                 QVariantList{latest + 1})
                                  .toDateTime();
    EXPECT_LT(std::llabs(applied.secsTo(QDateTime::currentDateTime())), 120) << applied.toString().toStdString();
}

CORBALT_INSTANTIATE_BACKENDS(MigrationsTest);

TEST(SchemaCatalogue, KnowsCanonicalNamesKindsSizesAndKeys)
{
    const Platform::SchemaCatalogue &catalogue = Schema::Catalogue();
    ASSERT_NE(catalogue.Table(QStringLiteral("sport")), nullptr);
    EXPECT_EQ(catalogue.Table(QStringLiteral("sport"))->name, QStringLiteral("Sport"));
    EXPECT_EQ(catalogue.Table(QStringLiteral("Sport"))->keyColumn, QStringLiteral("SportID"));

    struct Row
    {
        const char *table;
        const char *column;
        ColumnKind kind;
        int typeCode;
        int size;
    };
    const Row rows[] = {
        {"Sport", "SportID", ColumnKind::Integer, 2, 0},
        {"Sport", "Sport", ColumnKind::Text, 8, 50},
        {"Sport", "MaxBuyPoints", ColumnKind::Numeric, 5, 0},
        {"AppConfig", "Key", ColumnKind::Text, 8, 50},
        {"Player", "OverPayment", ColumnKind::Currency, 6, 0},
        {"Player", "Notes", ColumnKind::LongText, 8, 0},
        {"PaymentHistory", "PaymentDate", ColumnKind::DateTime, 7, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.table) + "." + row.column);
        const Platform::CatalogueColumn *c =
            catalogue.Column(QString::fromLatin1(row.table), QString::fromLatin1(row.column).toLower());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, QString::fromLatin1(row.column));
        EXPECT_EQ(c->kind, row.kind);
        EXPECT_EQ(Platform::TypeCode(c->kind), row.typeCode);
        EXPECT_EQ(c->definedSize, row.size);
    }
    EXPECT_EQ(catalogue.CanonicalColumnName(QStringLiteral("paymenthistoryid")), QStringLiteral("PaymentHistoryID"));
}

// The catalogue is read from the SQLite scripts; the PostgreSQL scripts must say the same.
TEST(SchemaCatalogue, PostgresScriptsMatchTheCatalogue)
{
    CORBALT_REQUIRE_POSTGRES();
    auto database = Testing::TestDatabase::Create(Backend::PostgreSQL);
    const Platform::SchemaCatalogue &catalogue = Schema::Catalogue();
    for (const QString &tableName : catalogue.TableNames()) {
        SCOPED_TRACE(tableName.toStdString());
        const Platform::CatalogueTable *table = catalogue.Table(tableName);
        QSqlQuery q(database->connection().database());
        q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, "
                                 "numeric_scale FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
        q.addBindValue(tableName.toLower());
        ASSERT_TRUE(q.exec());
        int index = 0;
        while (q.next()) {
            ASSERT_LT(index, table->columns.size()) << "extra column " << q.value(0).toString().toStdString();
            const Platform::CatalogueColumn &c = table->columns.at(index++);
            SCOPED_TRACE(c.name.toStdString());
            EXPECT_EQ(q.value(0).toString(), c.name.toLower());
            if (table->view)
                continue;
            const QString type = q.value(1).toString();
            ColumnKind kind = ColumnKind::Unknown;
            if (type == QLatin1String("integer") || type == QLatin1String("smallint") || type == QLatin1String("bigint"))
                kind = ColumnKind::Integer;
            else if (type == QLatin1String("double precision") || type == QLatin1String("real"))
                kind = ColumnKind::Double;
            else if (type == QLatin1String("numeric"))
                kind = q.value(3).toInt() == 19 && q.value(4).toInt() == 4 ? ColumnKind::Currency : ColumnKind::Numeric;
            else if (type == QLatin1String("date"))
                kind = ColumnKind::Date;
            else if (type.startsWith(QLatin1String("timestamp")))
                kind = ColumnKind::DateTime;
            else if (type == QLatin1String("character varying") || type == QLatin1String("character"))
                kind = ColumnKind::Text;
            else if (type == QLatin1String("text"))
                kind = ColumnKind::LongText;
            EXPECT_EQ(kind, c.kind) << type.toStdString();
            if (kind == ColumnKind::Text) {
                EXPECT_EQ(q.value(2).toInt(), c.definedSize);
            }
        }
        EXPECT_EQ(index, table->columns.size()) << "missing columns on PostgreSQL";
    }
}

TEST(ApplicationId, RefusesAnotherProgramsSQLiteFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("other.db"));
    {
        Platform::Connection other = Platform::Connection::CreateSQLite(file, nullptr);
        Platform::Command(other).Execute(QStringLiteral("PRAGMA application_id = 12345"));
        Platform::Command(other).Execute(QStringLiteral("CREATE TABLE Foreign1 (x INTEGER)"));
        other.Close();
    }
    Platform::Connection connection = Platform::Connection::OpenSQLite(file, &Schema::Catalogue());
    try {
        Schema::Migrate(connection);
        FAIL() << "another program's file was migrated";
    } catch (const CorbaltError &e) {
        EXPECT_EQ(e.Number(), Schema::kNotOurDatabase);
    }
    EXPECT_EQ(Schema::CurrentVersion(connection), 0);
}
