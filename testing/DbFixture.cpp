#include "testing/DbFixture.h"

#include "dbtools/schema/Migrations.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <unistd.h>

namespace Corbalt::Testing {

using Platform::Backend;
using Platform::Connection;
using Platform::ServerLogin;

namespace {

// Any fixed key: serialises template creation among the test processes that ctest runs at once.
constexpr qint64 kTemplateLock = 0x436F7262616C74; // "Corbalt"

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

void exec(const Connection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    if (!query.exec(sql))
        throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                           QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
}

bool databaseExists(const Connection &admin, const QString &name)
{
    QSqlQuery query(admin.database());
    query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    query.addBindValue(name);
    return query.exec() && query.next();
}

// The SQLite template of this process: migrated once, copied for every test.
QString sqliteTemplate()
{
    static QTemporaryDir folder;
    static QString file;
    if (file.isEmpty()) {
        const QString path = folder.filePath(QStringLiteral("template.db"));
        {
            Connection connection = Connection::CreateSQLite(path, &Schema::Catalogue());
            Schema::Migrate(connection, Schema::Database::Product);
            connection.Close();
        }
        file = path;
    }
    return file;
}

QString uniqueDatabaseName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("corbalt_t_%1_%2").arg(::getpid()).arg(++counter);
}

} // namespace

bool PostgresConfigured()
{
    return !env("CORBALT_TEST_PGHOST").isEmpty() && !env("CORBALT_TEST_PGPORT").isEmpty();
}

ServerLogin PostgresAdminLogin()
{
    ServerLogin login;
    login.host = env("CORBALT_TEST_PGHOST");
    login.port = env("CORBALT_TEST_PGPORT").toInt();
    login.user = env("CORBALT_TEST_PGUSER");
    login.password = env("CORBALT_TEST_PGPASSWORD");
    login.database = QStringLiteral("postgres");
    return login;
}

std::unique_ptr<TestDatabase> TestDatabase::Create(Backend backend)
{
    std::unique_ptr<TestDatabase> db(new TestDatabase);
    db->m_backend = backend;
    if (backend == Backend::SQLite) {
        db->m_folder = std::make_unique<QTemporaryDir>();
        db->m_sqliteFile = db->m_folder->filePath(QStringLiteral("Corbalt.db"));
        if (!QFile::copy(sqliteTemplate(), db->m_sqliteFile))
            throw CorbaltError(Platform::kDatabaseFailure, QStringLiteral("Test database"),
                               QStringLiteral("cannot copy the SQLite template"));
        QFile::setPermissions(db->m_sqliteFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db->m_connection = Connection::OpenSQLite(db->m_sqliteFile, &Schema::Catalogue());
        return db;
    }

    // Template databases are keyed by the scripts, so a changed script never meets a stale one.
    const QString templateName =
        QStringLiteral("corbalt_tmpl_") +
        QString::fromLatin1(Schema::MigrationsDigest(Schema::Database::Product, Backend::PostgreSQL).left(16));
    db->m_login = PostgresAdminLogin();
    db->m_login.database = uniqueDatabaseName();
    {
        Connection admin = Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
        exec(admin, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kTemplateLock));
        try {
            if (!databaseExists(admin, templateName)) {
                exec(admin, QStringLiteral("CREATE DATABASE %1").arg(templateName));
                ServerLogin templateLogin = PostgresAdminLogin();
                templateLogin.database = templateName;
                Connection t = Connection::OpenPostgreSQL(templateLogin, &Schema::Catalogue());
                Schema::Migrate(t, Schema::Database::Product);
                t.Close();
            }
            exec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(db->m_login.database, templateName));
        } catch (...) {
            exec(admin, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
            throw;
        }
        exec(admin, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLock));
        admin.Close();
    }
    db->m_connection = Connection::OpenPostgreSQL(db->m_login, &Schema::Catalogue());
    return db;
}

TestDatabase::~TestDatabase()
{
    m_connection.Close();
    if (m_backend == Backend::PostgreSQL && !m_login.database.isEmpty()) {
        try {
            Connection admin = Connection::OpenPostgreSQL(PostgresAdminLogin(), nullptr);
            // Without FORCE: a role that is no superuser may not end the server's autovacuum
            // worker, which FORCE would try; a plain drop stops that worker itself and waits for
            // the test's own session to finish leaving.
            exec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_login.database));
            admin.Close();
        } catch (const CorbaltError &e) {
            ADD_FAILURE() << "dropping the test database failed: " << e.what();
        }
    }
}

bool InCI()
{
    return !env("CI").isEmpty();
}

void BackendTest::SetUp()
{
    if (GetParam() == Backend::PostgreSQL)
        CORBALT_REQUIRE_POSTGRES();
    m_database = TestDatabase::Create(GetParam());
}

void BackendTest::TearDown()
{
    m_database.reset();
}

const Platform::SchemaCatalogue &BackendTest::catalogue()
{
    return Schema::Catalogue();
}

std::string BackendParamName(const ::testing::TestParamInfo<Backend> &info)
{
    return Platform::BackendName(info.param).toStdString();
}

} // namespace Corbalt::Testing
